// ocrcore-cli: binarises a page image with the engine and writes the result as PBM.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "em_ocrapi.h"
#include "imagebin.h"
#include "page_image.h"

namespace {

int Usage() {
  fprintf(stderr,
          "usage: ocrcore-cli binarise <page.png|pnm|tif> <out.pbm>\n"
          "       ocrcore-cli layout [--deskew] <page.png|pnm|tif> <out.png>\n"
          "  binarise  write the engine's 1-bit page (ink black) as PBM\n"
          "  layout    print the text blocks in reading order and draw them, numbered, on the page\n");
  return 2;
}

int Binarise(const char* in, const char* out) {
  CliPage page;
  std::string error;
  if (!ReadPage(in, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  uint8_t* bits = nullptr;
  int rc = FbsBtMp2BinFast(nullptr, page.data.data(), page.width, page.height, page.colour, &bits);
  if (rc != 0) {
    fprintf(stderr, "ocrcore-cli: binarisation of %s (%dx%d) failed with %d\n", in, page.width, page.height, rc);
    return 1;
  }
  bool ok = WritePbm(out, bits, page.width, page.height);
  free(bits);
  if (!ok) {
    fprintf(stderr, "ocrcore-cli: cannot write %s\n", out);
    return 1;
  }
  printf("%s: %d x %d binarised into %s\n", in, page.width, page.height, out);
  return 0;
}

int Layout(const char* in, const char* out, bool deskew) {
  CliPage page;
  std::string error;
  if (!ReadPage(in, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != 0) {
    fprintf(stderr, "ocrcore-cli: cannot create the engine\n");
    return 1;
  }
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  int rc = MVOCR_LayoutAnalyze(engine, page.data.data(), page.width, page.height, page.colour, deskew ? 1 : 0, &bin,
                               &blocks, &count);
  if (rc != 0) {
    fprintf(stderr, "ocrcore-cli: layout of %s failed with %d\n", in, rc);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  int w = (bin[0] << 8) | bin[1], h = (bin[2] << 8) | bin[3];
  printf("%s: %d x %d, %d text blocks\n", in, w, h, count);
  for (int i = 0; i < count; ++i)
    printf("%d %s %d %d %d %d\n", blocks[i].nIndex, blocks[i].nLayoutType ? "vertical" : "horizontal",
           blocks[i].iRect.left, blocks[i].iRect.top, blocks[i].iRect.right, blocks[i].iRect.bottom);
  bool ok = WriteLayoutPng(out, bin + 4, w, h, blocks, count);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
  if (!ok) {
    fprintf(stderr, "ocrcore-cli: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "binarise") == 0) return Binarise(argv[2], argv[3]);
  if (argc == 4 && strcmp(argv[1], "layout") == 0) return Layout(argv[2], argv[3], false);
  if (argc == 5 && strcmp(argv[1], "layout") == 0 && strcmp(argv[2], "--deskew") == 0)
    return Layout(argv[3], argv[4], true);
  return Usage();
}
