// Line finding, row division, the packed-image helpers and the line strip, coarse word pieces and the
// word spacing passes of the Western engine.
#ifndef ENG20_LINE_FINDING_H
#define ENG20_LINE_FINDING_H

#include <stdint.h>

#include "eng20_records.h"

struct TGlobalData;

// ---- Packed 1-bit images (rows of (width + 7) / 8 bytes, most significant bit first, 1 = ink) ----
// Every helper reads and writes only inside the image it is given: parts of a rectangle outside it
// read as blank and are not written.

// Non-zero when (x, y) is ink; 0 outside the image.
int ENG20GetImgPixel(const uint8_t* image, int width, int height, int x, int y);
void ENG20SetImgPixel(uint8_t* image, int width, int height, int x, int y);
// Copies r into out, ((r.right + 8) / 8 - r.left / 8) bytes per row starting at column r.left rounded
// down to a multiple of 8; columns outside r cleared in the edge bytes.
void ENG20_GetImage(const uint8_t* page, int width, int height, _engrect r, uint8_t* out);
void ENG20_EraseImage(uint8_t* page, int width, int height, _engrect r);
// Destination row d.top + i, columns d.left..d.right, receives source row s.top + i from column s.left
// on; inner bytes are overwritten, the edge bytes OR-ed. Needs s.left >= d.left (else nothing moves).
void ENG20_MoveImage(const uint8_t* src, int srcWidth, int srcHeight, _engrect s, uint8_t* dst, int dstWidth,
                     int dstHeight, _engrect d);
// out[x - r.left] = ink pixels of column x over rows r.top..r.bottom; 0 (out cleared) for an empty r.
int ENG20_ProjectionOntoXAxis(const uint8_t* image, int16_t width, int16_t height, tagENG20RECT r, int16_t* out);
// Column occupancy from the byte-aligned left of r, gaps under height / 4 bridged. out holds
// r.right - (r.left / 8) * 8 + 1 entries rounded up to a multiple of 8.
int GetProj2X(const uint8_t* image, int width, int height, _engrect r, uint8_t* out);
// New image (caller frees) of the strip's columns start..end widened to whole bytes; null without memory.
uint8_t* GetWordImg(const uint8_t* strip, int width, int height, int& start, int& end);
// out (rows of (r.right - r.left + 8) / 8 bytes) receives the pixels of r, column x at x - r.left.
void GetPNTImg(uint8_t* out, const uint8_t* src, int16_t srcBytesPerRow, int16_t srcHeight, _engrect r);
void CheckLimtBoundery(int16_t* first, int16_t* last, _lineinfo* previous, _lineinfo* line, int pageHeight,
                       int pageWidth);
// Follows the stroke that leaves row `from` at column x into the rows beyond it (step -1 upwards, +1
// downwards): at most `rows` rows, never past row `limit`; on each row the first ink within one column
// of the run so far, widened along its row by at most `reach` columns within leftCol..rightCol.
// Returns the last row reached (`from` when none); [a, b] is the overall run and firstRight the right
// end of the run on the first row traced.
int ENG20_TraceStroke(const uint8_t* page, int width, int height, int x, int from, int step, int rows, int limit,
                      int reach, int leftCol, int rightCol, int& a, int& b, int& firstRight);
// Cuts the strip of one line out of the page (the strip, zeroed and owned by the caller, is null
// without memory); the limit arrays are accepted and not read.
void ENG20_GetImgRowBlock(const uint8_t* page, int width, int height, _engrect lineBox, _wordinfo* pieces,
                          uint8_t*& strip, _engrect& stripBox, int16_t* first, int16_t* last, _engrect blockBox);
int hasDash(const uint8_t* page, int width, int height, _engrect& r);
void GetCenterPnt(const uint8_t* image, int16_t width, int16_t height, tagENG20RECT r, int& leftY, int& rightY);
// Alpha-trimmed mean filter of an 8-bit grey image; 1, or 0 when refused or out of memory. A null
// destination writes the result back into the source.
int alphatrimmedmeanfilter(uint8_t* src, uint8_t* dst, int width, int height, int trim, int radius);
void _alphatrimmedmeanfilter(const uint8_t* padded, uint8_t* dst, int width, int height, int trim, int radius);

// ---- Row division of one band ----
struct CRowDivideEng {
  _engrect box;  // band box (page coordinates)
  const uint8_t* image;
  int32_t width;
  int32_t height;
  _engrect inkBox;
};

struct ENG20RowNode {
  int32_t start;   // first row, relative to the band's top
  int32_t end;     // last row, inclusive
  int32_t centre;  // ink centre row, -1 until set
  int32_t merged;  // 1 once the row absorbed a smaller row above it
  ENG20RowNode* next;
};

int DoDivide(CRowDivideEng* band, ENG20RowNode** out);
int ENG20_RowDivide(CRowDivideEng* band, tagENG20RECT& rect, ENG20RowNode** out, int flag);
int RoughRowDivide(int16_t* projection, int16_t* sorted, int n, ENG20RowNode** out, int* count);
int ENG20_ProjectionOntoYAxis(CRowDivideEng* band, tagENG20RECT rect, int16_t* out);
int ENG20_GetIntesityOnYAxis(CRowDivideEng* band, tagENG20RECT rect, int16_t* out);
int ENG20_CalcuRowHeightMean(ENG20RowNode* rows, int count, int16_t* scratch);
int ENG20_CalcuMeanRowHeight(CRowDivideEng* band, ENG20RowNode** rows, tagENG20RECT rect, int* count, int flag,
                             int16_t* scratch);
void ENG20_CombineShortLine(CRowDivideEng* band, ENG20RowNode** rows, int* count, int minHeight, tagENG20RECT rect);
int ENG20_CombineDisconnet(CRowDivideEng* band, ENG20RowNode** rows, int* count, int meanHeight, int unused,
                           tagENG20RECT rect, int trace);
int Check_DotRgn(CRowDivideEng* band, ENG20RowNode* upper, ENG20RowNode* lower, tagENG20RECT rect, int meanHeight);
int Adjust_Top(const uint8_t* page, int16_t width, int16_t height, ENG20RowNode* row, tagENG20RECT rect, int allowed);
int Adjust_Bottom(const uint8_t* page, int16_t width, int16_t height, ENG20RowNode* row, tagENG20RECT rect,
                  int allowed);
void FreeRow(ENG20RowNode* rows);

// ---- Line finding ----
// One row piece of one band (page coordinates).
struct _ccolarea {
  int16_t top;
  int16_t bottom;
  int16_t left;
  int16_t right;
  int16_t centre;
};

// One row cluster: a future text line. Owns its pieces and its item buffer.
struct CRowArea {
  _ccolarea** items;
  int32_t growBy;
  int32_t size;
  int32_t capacity;
  tagENG20RECT box;
  int32_t centre;  // centre row in the rightmost band, -200 until set
};

_regioninfo* ENG20_LineSeg(uint8_t* page, int16_t width, int16_t height, _recblock* blocks, TGlobalData* g);
void GetMinBox(const uint8_t* page, int16_t width, int16_t height, _engrect rect, _engrect& out);
int ENG20_CRowClusterAddSort(ENG20Array* clusters, _ccolarea* piece, int centre, int unused);
void CalcuRightCenter(ENG20Array* clusters);
int HandleBigChar(ENG20Array* clusters, uint8_t* page, int16_t width, int16_t height);
void ENG20_DelNoiseLine(_regioninfo** region, int meanRowHeight);
void ENG20_GetLineSliceHei(_lineinfo* line, int* lineHeight, int* meanWordHeight);
void ENG20_CmbnShortLine(_regioninfo* region);
_ccolarea** ENG20_CRowAreaInit(CRowArea* area, int capacity, int growBy);
int ENG20_CRowAreaArrayIncrease(CRowArea* area, int n);
int ENG20_CRowAreaArrayAdd(CRowArea* area, _ccolarea* piece);
void CRowAreaFreeItem(CRowArea* area);
void CRowClusterFreeItem(ENG20Array* clusters);
void DeleteCRowCluster(ENG20Array* clusters);

// ---- Coarse word pieces of a strip and word spacing ----
struct _engword {
  int16_t top;
  int16_t bottom;
  int16_t left;
  int16_t right;
  _engword* next;
};

_engword* ENG20_WordSeg(const uint8_t* strip, int16_t width, int16_t height);
void DeleteEngWord(_engword* pieces);
int GetBlockRealHeight(const uint8_t* strip, int16_t bytesPerRow, int16_t height, _engword* piece);
void PostWordSeg(_regioninfo* regions);
void Seg2Word2(_lineinfo* line, _charinfo* chars, int regionLeft);
int AdjustSpace(int gap, _charinfo* right, _charinfo* left, int n, int w, int italicCount, int digitCount);
int FindSpace(int32_t* gaps, int32_t* marks, int n, int threshold);
// Twice the pitch of a line whose n characters (left to right) stand in the cells of a fixed-pitch
// face; 0 for a line set proportionally (or of fewer than 4 characters, or without memory).
int32_t LineCellPitch(_charinfo* const* order, int n);
// The same for the characters of a line's words, in their order.
int32_t WordsCellPitch(const _lineinfo* line);
void PostWordReSeg(const uint8_t* page, int16_t width, int16_t height, _regioninfo* regions);
_regioninfo* MakeCopy(_regioninfo* regions);
void TightRgn(const uint8_t* page, int16_t width, int16_t height, _regioninfo* regions);
void TightChar(const uint8_t* page, int16_t width, int16_t height, _charinfo* ch);
void FatRgn(_regioninfo* regions, _regioninfo* copy);
void FatChar(_charinfo* to, _charinfo* from);
void PostWordSegRound2(_regioninfo* regions);
void Seg2Word2Round2(_lineinfo* line, _charinfo* chars, int regionLeft);
// Candidate clean-up of post-processing (its own stage); counts words and marked words.
void PostProc_CandiInChar(_lineinfo* line, int* words, int* markedWords);

#endif
