// Measures of the character segmentation over a line's work record: column and run measures, the
// recognition primitive that turns a classified piece into one distance, the appending of character
// records, the common character width; also the skewed-line straightening, the underline removal
// and the half-width recogniser that the segmentation calls.
#ifndef EXNEWCUT_H
#define EXNEWCUT_H

#include <stdint.h>

#include "cn_records.h"

struct tagocrhandle;

enum {
  CN_NO_DISTANCE = 500,    // GetRecogDisEx: no reading (empty piece, no ink, no memory)
  CN_WIDTH_BINS = 300,     // width histograms of CommWidthGet
  CN_SPLIT_MAX = 11,       // GetSplitParts writes at most this many columns
  CN_SYMBOL_CLASS_FIRST = 0x256a,
};

int Process1(int x0, int x1, int rule, int y0, int y1, __pGlobal_var* work);
int Process2(int k0, int k1, int rule, int y0, int y1, __pGlobal_var* work);
void SetRecResult(const unsigned short* area, __pGlobal_var* work);
int GetRecogDisEx(const tagocrhandle* engine, int rule, int x0, int x1, int y0, int y1, __pGlobal_var* work);
int CommWidthGet(int runs, __pGlobal_var* work);
// CommWidthGet with the choice of its peak replacement: checkHalfWidth non-zero keeps the first
// peak when half-width runs were found at widths near the narrower peak.
int CommWidthGetChecked(int runs, int checkHalfWidth, __pGlobal_var* work);
int WKRecognizeNC(int k0, int k1, __pGlobal_var* work);
int GetSplitParts(int x0, int x1, int* out, __pGlobal_var* work);
int GetMinContourPosition(int x0, int x1, __pGlobal_var* work);
int BlockHeightGetNewEx(int k, int x0, int x1, __pGlobal_var* work);
void BlockSizeGetNewEx(int x0, int x1, int y0, int y1, __pGlobal_var* work);
int ContourHeightGetEx(int x, int y0, int y1, __pGlobal_var* work);
int VertProject1GetEx(int x, __pGlobal_var* work);
int VertStrokeNumGetEx(int x, __pGlobal_var* work);
int VertProject0GetUpperLowerEx(int x, int y0, int y1, __pGlobal_var* work);
int GetBlackTotalEx(int x0, int x1, int y0, int y1, __pGlobal_var* work);
int CheckZeroVEx(const unsigned char* image, int x, int y0, int y1, int stride, int height);

// Skewed lines (byte images, 1 ink, rows of width bytes; packed variants: rows of (width + 7) / 8).
extern const uint8_t DeltaX10[256];  // round(i tan 12.5 degrees)
extern const uint8_t DeltaX15[256];
extern const uint8_t DeltaX20[256];
int SkewLineProcessEx(unsigned char* image, int width, int height);
void EOCR_DoSkewLineProcessEx(unsigned char* image, int width, int height, int correction);
int EOCR_LeftShiftLineImageEx(unsigned char* row, int length, int shift);
int EOCR_RightShiftLineImageEx(unsigned char* row, int length, int shift);
void EOCR_DoSkewLineProcess(unsigned char* image, int width, int height, int correction);
int EOCR_LeftShiftLineImage(unsigned char* row, int length, int shift);
int EOCR_RightShiftLineImage(unsigned char* row, int length, int shift);

// Underlines and form lines under a run.
int FindFormLineEx(int x0, int x1, int limit, int height, __pGlobal_var* work);
int ClearFormLine(int x, int limit, int height, int thickness, __pGlobal_var* work);
int ClearBitDownUp(int x, int y, int top, int n, __pGlobal_var* work);

// Half-width recognition of a 32 x 32 sample (1 ink): the ASCII code, or 0.
int Half_Rec(unsigned char* sample, int width, int height, int top, int bottom, int realHeight, int mode,
             __pGlobal_var* work);
void WKFeatureGet(const unsigned char* sample, __pGlobal_var* work);
void StrokeNumFeatureGet(const unsigned char* sample, __pGlobal_var* work);
int EOCR_rec_sort(int* classes, int* scores, int n);
extern const int32_t distw[256];

#endif
