/* Public interface of libocrcore: the nine MVOCR_ functions, their records, codes and callbacks. */
#ifndef EM_OCRAPI_H
#define EM_OCRAPI_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MVOCR_API __attribute__((visibility("default")))
#else
#define MVOCR_API
#endif

/* Result codes (TOCRErrorCode). 0 is success, also for a call stopped through the cancel callback. */
enum TOCRErrorCode {
  OCR_OK = 0,
  OCR_ERR_IMAGE = -1001,       /* side outside 8..32767 (or over 8000 to lay out), unknown colour, bad header */
  OCR_ERR_LANGUAGE = -1002,    /* bad language list */
  OCR_ERR_NO_BLOCK = -1003,    /* layout found no text block */
  OCR_ERR_MEMORY = -1004,      /* out of memory */
  OCR_ERR_ARGUMENT = -1005,    /* null pointer, count not positive, rectangle under 6 pixels */
  OCR_ERR_NO_DATABASE = -1007, /* no language set, or a built-in language database is not there */
  OCR_ERR_HANDLE = -1100       /* no engine handle (also: no language for MVOCR_RecognizeBlock) */
};

/* Language codes (TOCRLanguage): at most one Chinese and one Western code per list, list ended by -1. */
enum TOCRLanguage {
  OCR_LANG_CHINESE_SIMPLIFIED = 1,  /* output in GBK */
  OCR_LANG_CHINESE_TRADITIONAL = 2, /* output in Big5 */
  OCR_LANG_ENGLISH = 101,
  OCR_LANG_FINNISH = 102,
  OCR_LANG_FRENCH = 103,
  OCR_LANG_GERMAN = 104,
  OCR_LANG_SPANISH = 105,
  OCR_LANG_ITALIAN = 106,
  OCR_LANG_SWEDISH = 107,
  OCR_LANG_DANISH = 108,
  OCR_LANG_NORWEGIAN = 109,
  OCR_LANG_DUTCH = 110,
  OCR_LANG_PORTUGUESE = 111,
  OCR_LANG_PINYIN = 112,
  OCR_LANG_END = -1
};

/* Input pixel formats, top row first, rows packed without padding. */
typedef int TColorType;
enum {
  OCR_COLOR_BINARY = 0, /* 1 bit per pixel, rows of (width + 7) / 8 bytes, MSB first, a 0 bit is ink */
  OCR_COLOR_GRAY = 1,   /* 8 bits per pixel, rows of width bytes, 0 is black */
  OCR_COLOR_RGB = 2     /* 24 bits per pixel, rows of 3 * width bytes, channels averaged */
};

/* What happened to the page before recognition (ROTATETYPE). */
enum {
  OCR_ROTATE_NONE = 0,
  OCR_ROTATE_180 = 1,
  OCR_ROTATE_90_CCW = 2,
  OCR_ROTATE_90_CW = 3
};

/* Non-zero asks the running call to stop; polled between steps and after each text line. */
typedef int (*TOCRCancelFunc)(void);
/* Percent done of the running recognition call; the result is ignored. */
typedef int (*TOCRProgressFunc)(int percent);

/* Inclusive rectangle in pixels. */
typedef struct TOCRRECT {
  int left;
  int top;
  int right;
  int bottom;
} TOCRRECT;

/* One text block of a laid-out page. */
typedef struct TOCRBlockInfo {
  TOCRRECT iRect;  /* page pixels of the binary image */
  int nLayoutType; /* 0 horizontal, 1 vertical text */
  int nIndex;      /* position in reading order, from 0 */
} TOCRBlockInfo;

/* One block of a raw image handed to MVOCR_RecognizeBlock. */
typedef struct TOCRLayoutBlockInfo {
  TOCRRECT iRect;       /* pixels of the raw image */
  int nLayoutType;      /* 0 horizontal, 1 vertical */
  int nTextType;        /* 1: the block is a single text line */
  int nImageBackground; /* carried, not read */
} TOCRLayoutBlockInfo;

typedef struct TOCRRecognizeSetting {
  int nAutoRotate; /* 1: find the page orientation first */
  int nReserved1;
  int nReserved2;
  int nReserved3;
} TOCRRecognizeSetting;

/* One recognised line: nCharNum codes followed by a 0, one distance per code (0 for inserted spaces). */
typedef struct TOCRTextLine {
  unsigned short* pCodes;
  unsigned short* pDistances;
  TOCRRECT iRect;
  TOCRRECT* pCharRects; /* nCharNum boxes in page pixels */
  int nCharNum;
} TOCRTextLine;

/* One recognised block. */
typedef struct TOCRTextRgn {
  TOCRRECT iRect;
  int nLayoutType;
  int nIndex;
  TOCRTextLine* pLines; /* nLineNum lines, null when there are none */
  int nLineNum;
} TOCRTextRgn;

/*
 * Ownership: everything the engine hands out is allocated with malloc and must go back through the
 * matching free function below (binary images: MVOCR_FreeBinImage, block arrays: MVOCR_FreeBlocks,
 * region arrays with their lines: MVOCR_FreeTextRgns). Input images and blocks stay the caller's.
 * One engine serves one caller at a time; callbacks run on the caller's thread inside the call.
 */

/* Creates an engine; *handle is null on failure (-1004). cancel may be null. */
MVOCR_API int MVOCR_InitializeEngine(void** handle, TOCRCancelFunc cancel);

/* Chooses the languages from a list ended by -1 (at most one Chinese and one Western code). A bad list
 * (-1002) changes nothing. */
MVOCR_API int MVOCR_SetActiveLanguage(void* handle, const int* languages);

/* Binarises a 1-bit (colour 0) or grey (colour 1) page of 8..32767 pixels a side, deskews it when deskew
 * is non-zero, and returns the binary page (4-byte header: width and height as big-endian u16, then
 * packed rows, 1 = ink) and its text blocks in reading order. */
MVOCR_API int MVOCR_LayoutAnalyze(void* handle, const unsigned char* image, int width, int height,
                                  TColorType colour, int deskew, unsigned char** binImage,
                                  TOCRBlockInfo** blocks, int* blockCount);
/* Page sides: every call takes 8..32767 pixels a side (the binary image's header holds 16-bit sides).
 * MVOCR_LayoutAnalyze lays out at most 8000 pixels a side: a page 200 pixels high or more with a
 * side above 8000 is refused with -1001 before its pixels are read (a lower page is one text block,
 * whatever its width). A page that deskew would turn into one above that stays as it is. Recognition
 * (MVOCR_Recognize, MVOCR_RecognizeBlock) takes the whole 8..32767. */

/* Recognises the blocks of a page returned by MVOCR_LayoutAnalyze. binImage must hold
 * 4 + H * ((W + 7) / 8) bytes: the 4-byte header with the sides W and H (each 8..32767, else -1001)
 * followed by the packed rows. Its length is not passed, so the caller vouches for it (pass the image
 * MVOCR_LayoutAnalyze returned). *regions receives *blockCount regions. With nAutoRotate 1 and a page
 * found turned, *rotation tells the turn, *blockCount the new count, and the regions refer to the
 * turned page laid out again.
 * Codes: simplified Chinese lines hold CP936 (GBK) codes, traditional ones Big5 (CP950) codes, a
 * two-byte code with its lead byte in the low byte, a one-byte code as it is. Western lines hold code
 * page 1252 bytes except four Unicode values (0x20AC euro, 0x2030 per mille, 0xFFE5 fullwidth yen,
 * 0x2116 numero), so a code from 0x82 to 0x9F is a code page 1252 byte that cannot be told from a
 * Unicode value. */
MVOCR_API int MVOCR_Recognize(void* handle, unsigned char* binImage, TOCRRecognizeSetting setting,
                              TOCRBlockInfo* blocks, int* blockCount, TOCRTextRgn** regions, int* rotation,
                              TOCRProgressFunc progress);

/* Binarises and recognises one block of a raw image; *region receives one region. Its line and
 * character boxes are on the caller's image, also when nAutoRotate 1 found the block turned (*rotation
 * then tells the turn, nLayoutType the direction of the text as read). */
MVOCR_API int MVOCR_RecognizeBlock(void* handle, const unsigned char* image, int width, int height,
                                   TColorType colour, TOCRLayoutBlockInfo block, int nAutoRotate,
                                   TOCRTextRgn** region, int* rotation, TOCRProgressFunc progress);

MVOCR_API void MVOCR_FreeBlocks(void* blocks);
MVOCR_API void MVOCR_FreeBinImage(unsigned char* image);
/* Frees count regions with their lines; count 0 frees only the array; null does nothing. */
MVOCR_API void MVOCR_FreeTextRgns(TOCRTextRgn* regions, int count);
/* Releases the engine and its languages; null does nothing. */
MVOCR_API void MVOCR_ExitEngine(void* handle);

#ifdef __cplusplus
}
#endif

#endif
