/* Entry points of the OCR SDK library libmvocrdetect, as its callers (the Java bridge) resolve them. */
#ifndef MVOCRDETECT_H
#define MVOCRDETECT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Layout block handed to MVOCR_RecognizeImgBlock by value; pixel coordinates, right and bottom
   exclusive. */
typedef struct {
  int left;
  int top;
  int right;
  int bottom;
  int nLayoutType;
  int nTextType;
  int nImageBackground;
} TOCRLayoutBlockInfo;

/* Pixel layout of an image block: 1 packed 1-bit (most significant bit first, 1 is white),
   2 grey, 3 BGR, 4 RGB; rows are not padded. */
typedef int TColorType;

/* Results of the SDK. Negative so that they never collide with the bridge's own codes 7..10. */
enum {
  MVOCR_SDK_OK = 0,
  MVOCR_SDK_BAD_ARGUMENT = -1,      /* null or malformed argument */
  MVOCR_SDK_BAD_ENGINE = -2,        /* engine handle not made by MVOCR_SDKInitialize */
  MVOCR_SDK_CANNOT_READ = -3,       /* a source file does not exist or cannot be read */
  MVOCR_SDK_UNKNOWN_FORMAT = -4,    /* the source is not of the kind the call recognises */
  MVOCR_SDK_NOT_AVAILABLE = -5,     /* the recognition engine could not start */
  MVOCR_SDK_OUT_OF_MEMORY = -6,
  MVOCR_SDK_CANNOT_WRITE = -7       /* the destination could not be written */
};

/* Makes an engine and writes it through engine; 0 on success. The engine is released by
   MVOCR_SDKExit. */
__attribute__((visibility("default"))) int MVOCR_SDKInitialize(void** engine);
__attribute__((visibility("default"))) int MVOCR_SDKExit(void* engine);

/* Recognise a file (an image, a PDF, an OFD package) into destination: the recognised text of
   every page in GBK, a line a text line, an empty line between regions and pages. reserved must be
   null; folder is a work folder the caller has created (OFD page images pass through it); format
   is accepted whatever its value. A file of the right kind whose pages cannot be decoded answers
   MVOCR_SDK_CANNOT_READ; a page on which nothing is read adds no text. */
__attribute__((visibility("default"))) int MVOCR_RecognizeFile(const char* source, const char* destination, int format,
                                                               void* engine, const char* reserved, const char* folder);
__attribute__((visibility("default"))) int MVOCR_RecognizePDF(const char* source, const char* destination, int format,
                                                              void* engine, const char* reserved, const char* folder);
__attribute__((visibility("default"))) int MVOCR_RecognizeOFD(const char* source, const char* destination, int format,
                                                              void* engine, const char* reserved, const char* folder);
/* sources is a null-terminated array of paths. */
__attribute__((visibility("default"))) int MVOCR_RecognizeFileBatch(char** sources, const char* destination, int format,
                                                                    void* engine, const char* reserved,
                                                                    const char* folder);

/* Recognised text of a file (as MVOCR_RecognizeFile reads it; a .txt file gives its content) in GBK, written through text (null when there is none) with its length
   in bytes; the caller hands the text back with MVOCR_FreeStrRst(&text), which also nulls it. */
__attribute__((visibility("default"))) int MVOCR_RecognizeFile2Str(const char* source, void* engine, char** text,
                                                                   int* length);
__attribute__((visibility("default"))) int MVOCR_FreeStrRst(char** text);

/* Recognise one block of an image held in memory (width x height pixels of the given colour type)
   into output, as MVOCR_RecognizeFile writes its text. */
__attribute__((visibility("default"))) int MVOCR_RecognizeImgBlock(const unsigned char* image, int width, int height,
                                                                   TOCRLayoutBlockInfo block, TColorType colorType,
                                                                   const char* output, int format, void* engine,
                                                                   const char* reserved);

/* Bracket PDF work; nested brackets are counted, and an exit without an open bracket is refused. */
__attribute__((visibility("default"))) int MVOCR_InitPdf(void);
__attribute__((visibility("default"))) int MVOCR_ExitPDF(void);

#ifdef __cplusplus
}
#endif

#endif
