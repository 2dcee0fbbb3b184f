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
// The two halves of Half_Rec, apart so that the model builder can score its own templates with the
// engine's decision: the 67 template scores of filled profile features, and the code those scores
// give after the shape and size tests (features filled by WKFeatureGet and StrokeNumFeatureGet).
void HalfTemplateScores(const uint8_t* templates, const HalfWidthArea* features, int* scores);
int HalfRecDecide(const int* templateScores, const HalfWidthArea* features, int width, int height, int top, int bottom,
                  int realHeight, int mode);

// Word segmentation of one line strip (packed 1-bit, rows of (width + 7) / 8 bytes, set bit ink;
// spurs are removed in place): the character records with candidates land in work; returns their
// count, 0 for nothing or failure. mode 72 horizontal, 86 a vertical column turned into a row; aux
// is not read. Widths above CN_SEG_MAX_WIDTH or heights outside 2..CN_SEG_MAX_HEIGHT give 0.
int WordSeg(tagocrhandle* engine, char* image, int width, int height, char* aux, int mode, __pGlobal_var* work);
// The preparation of WordSeg up to the character segmentation: spur removal, the byte image in
// work->pLineImage (the caller frees it), the text rows, shear correction, column measures, runs with
// thin joins cut and form lines erased. Returns the number of runs, -1 for a refused strip or no memory.
int PrepareLineRuns(unsigned char* packed, int width, int height, int mode, __pGlobal_var* work);
// Spur removal on a packed image in place.
void SmoothImage(unsigned char* image, int width, int height, int limit);
// Rows of the text body of a byte image: fills the row table, returns the total ink.
int RealHeightGetEx(unsigned char* bytes, int stride, int height, int* top, int* bottom, __pGlobal_var* work);
// Runs of inked columns from the column ink counts; returns their number (at most 251), with three
// sentinel entries after the last.
int BlockSegmentNew(int width, __pGlobal_var* work);

// What the character segmentation did, for tests and measurements: the rule behind each record
// (0 for the closing default) and the number of cascade steps. A test may replace the classifier:
// recognise then fills work->wRecogArea and returns the distance of the piece.
struct CharSegTrace {
  int (*recognise)(void* context, int rule, int x0, int x1, int y0, int y1, __pGlobal_var* work);
  void* context;
  int rule[CN_LINE_CHARS];  // by record index
  int steps;                // applications of the cascade
  int stepLimitHit;         // 1 when the per-line step bound stopped the loop
  int runsProcessed;        // runs the loop was allowed to walk (after the run limits)
};
// Cuts the runs of the prepared line into character records (work->nCharCount of them).
void CharSegment(tagocrhandle* engine, int runs, __pGlobal_var* work);
void CharSegmentTraced(const tagocrhandle* engine, int runs, __pGlobal_var* work, CharSegTrace* trace);

enum {
  CN_SEG_MAX_WIDTH = 5992,  // the column tables hold 6000 entries
  CN_SEG_MAX_HEIGHT = 499,
  CN_SEG_MAX_RUNS = 251,
};

#endif
