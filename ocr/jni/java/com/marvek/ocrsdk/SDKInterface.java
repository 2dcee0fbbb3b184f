// Native interface of the OCR SDK: libmvocrjni implements these methods and forwards them to
// libmvocrdetect, which it loads from its own folder. Load libmvocrjni first (System.load).
//
// Handles travel as long values: MVOCR_SDKInitialize gives the library handle, MVOCR_OCRInitialize
// the engine; both are 0 on failure. The bridge's own codes: 7 missing source file, 8 missing Java
// class or field, 9 SDK library or entry point missing, 10 string or array not converted
// (also strings over 512 bytes and destination or output paths of 256 bytes or more); any other
// value is the SDK's own result.
package com.marvek.ocrsdk;

public class SDKInterface {
    public static native long MVOCR_SDKInitialize();

    public static native void MVOCR_SDKExit(long lib);

    public static native long MVOCR_OCRInitialize(long lib);

    public static native int MVOCR_OCRExit(long engine, long lib);

    // reserved is not used; the SDK receives null in its place.
    public static native int MVOCR_RecognizeFile(String source, String destination, int format, String reserved,
                                                 String folder, long engine, long lib);

    public static native int MVOCR_RecognizePDF(String source, String destination, int format, String reserved,
                                                String folder, long engine, long lib);

    public static native int MVOCR_RecognizeOFD(String source, String destination, int format, String reserved,
                                                String folder, long engine, long lib);

    public static native int MVOCR_RecognizeFileBatch(String[] sources, String destination, int format,
                                                      String reserved, String folder, long engine, long lib);

    // The recognised text, or null when there is none or it could not be converted.
    public static native String MVOCR_RecognizeFile2Str(String source, long engine, long lib);

    // The SDK's answer; 8 for a block class the bridge cannot read, 9 without the SDK, 10 for an image
    // array shorter than width x height pixels or arguments the bridge cannot convert.
    public static native int MVOCR_RecognizeImgBlock(byte[] image, int width, int height, OCRLayoutBlockInfo block,
                                                     int colorType, String output, int format, String reserved,
                                                     long engine, long lib);

    // The SDK's answer (an exit without an open bracket is refused), or 9 without the SDK.
    public static native int MVOCR_InitPDF(long lib);

    public static native int MVOCR_ExitPDF(long lib);
}
