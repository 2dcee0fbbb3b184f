// Wrappers of the OCR SDK entry points: each resolves its entry point by name from the library
// handle on every call and answers 9 when the library or the entry point is missing.
#ifndef MVOCR_OPERATE_H
#define MVOCR_OPERATE_H

#include "mvocrdetect.h"

// The bridge's own result codes; any other value is the SDK's.
enum {
  MVOCR_BRIDGE_DONE = 0,
  MVOCR_BRIDGE_NO_SOURCE = 7,       // the source file (the first of a batch) does not exist
  MVOCR_BRIDGE_NO_JAVA_FIELD = 8,   // the block class or one of its fields is missing
  MVOCR_BRIDGE_NO_SDK = 9,          // libmvocrdetect or the entry point is missing
  MVOCR_BRIDGE_NOT_CONVERTED = 10,  // a Java string or array could not be converted
};

// Loads libmvocrdetect from the folder of the bridge itself; *lib is null on failure.
int SDKInitialize(void** lib);
void SDKExit(void* lib);

int OCRInitialize(void** engine, void* lib);
int OCRExit(void* engine, void* lib);

int RecognizeFile(char* source, char* destination, int format, char* reserved, char* folder, void* engine,
                  void* lib);
int RecognizePDF(char* source, char* destination, int format, char* reserved, char* folder, void* engine,
                 void* lib);
int RecognizeOFD(char* source, char* destination, int format, char* reserved, char* folder, void* engine,
                 void* lib);
int RecognizeFileBatch(char** sources, char* destination, int format, char* reserved, char* folder, void* engine,
                       void* lib);

// *text is the SDK's GBK text (null when there is none); it goes back to the SDK with FreeRecoRst.
int RecognizeFileStr(char* source, char** text, int* length, void* engine, void* lib);
int FreeRecoRst(char* text, void* lib);

int RecognizeImgBlock(unsigned char* image, int width, int height, TOCRLayoutBlockInfo block, TColorType colorType,
                      char* output, int format, char* reserved, void* engine, void* lib);

// 9 when the entry point is missing, else the SDK's answer (an exit without an open bracket is refused).
int InitPDF(void* lib);
int ExitPDF(void* lib);

#endif
