/* An SDK with only some entry points, whose engine start fails: shows how the bridge answers an
   older or broken libmvocrdetect. */
__attribute__((visibility("default"))) int MVOCR_SDKInitialize(void** engine) {
  (void)engine;
  return 5;
}

__attribute__((visibility("default"))) int MVOCR_ExitPDF(void) { return 0; }
