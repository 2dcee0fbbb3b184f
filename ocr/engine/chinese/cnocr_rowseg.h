// Text lines of a block: the pieces of the band division clustered into lines, the whole-block
// division for large text, the line records handed to the word-index drivers, the line images and
// the drivers themselves.
#ifndef CNOCR_ROWSEG_H
#define CNOCR_ROWSEG_H

#include <stddef.h>
#include <stdint.h>

#include "block_cleanup.h"  // _shortrect
#include "cn_records.h"
#include "imagebin.h"    // tagRECT
#include "row_divide.h"  // _crowdivide, _rownode

struct tagocrhandle;

// Masks of a packed byte: pixel k to the end of the byte, and the start of the byte up to pixel k.
inline constexpr uint8_t kCnMaskFrom[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
inline constexpr uint8_t kCnMaskTo[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// ---- Row clustering -------------------------------------------------------------------------------
// One piece of a band division is the chain's _shortrect (block_cleanup.h) read in line terms:
// top/bottom = across-start/end (y for horizontal text, x for vertical text), left/right =
// along-start/end (the direction of the text).

// One line being built: its pieces in the order added (owned), and the union of them as
// {left = along-start, top = across-start, right = along-end, bottom = across-end}.
struct _crowarea {
  _shortrect** items;
  int16_t grow, count, capacity;
  int16_t centre;  // across centre of the latest band of the line; -200 until first computed
  tagRECT box;
};

// The lines of a block in across order (owned areas).
struct _crowcluster {
  _crowarea** items;
  int16_t grow, count, capacity;
  int32_t layoutType;  // 1 vertical, 0 horizontal
};

enum { CN_CLUSTER_GROW = 50, CN_CENTRE_UNSET = -200 };

void UnionRect(tagRECT* a, const tagRECT* b);
void CMyRectAssign(tagRECT* r, int left, int top, int right, int bottom);
int GetRectWidth(tagRECT r);
int GetRectHeight(tagRECT r);
void CopyRect(tagRECT* dst, const tagRECT* src);

void CRowAreaInit(_crowarea* area);
void CRowAreaFree(_crowarea* area);
int CRowAreaArrayIncrease(_crowarea* area, int n);
int CRowAreaArrayAdd(_crowarea* area, _shortrect* item);
void CRowAreaArrayRemoveAt(_crowarea* area, int i);
void CRowAreaArrayCompressMem(_crowarea* area);
_shortrect* CRowAreaArrayGetAt(_crowarea* area, int i);

void CRowClusterInit(_crowcluster* cluster);
void CRowClusterFree(_crowcluster* cluster);
int CRowClusterArrayIncrease(_crowcluster* cluster, int n);
int CRowClusterAdd(_crowcluster* cluster, _crowarea* item);
int CRowClusterInsertAt(_crowcluster* cluster, int i, _crowarea* item);
void CRowClusterRemoveAt(_crowcluster* cluster, int i);
void CRowClusterArrayCompressMem(_crowcluster* cluster);
void CRowClusterCompressMem(_crowcluster* cluster);
void CRowClusterSetLayoutType(_crowcluster* cluster, int vertical);
// Places r (malloc'ed; the cluster owns it from then on, also when it is freed here). 0 when memory
// ran out before r was stored (r is then still the caller's), else 1. The fourth argument is not read.
int CRowClusterAddSort(_crowcluster* cluster, _shortrect* r, int centre, int spare);
void CRowClusterCalcuRightCenter(_crowcluster* cluster);
int MV_MemoryRead(const void* src, size_t offset, void* dst, size_t n);
// Big-character eraser over the page (not on the engine's path); 1 when something was erased.
int CRowClusterHandleBigChar(_crowcluster* cluster, uint8_t* image, int width, int height);
// Copies page rows r.top..r.bottom, bytes of columns r.left..r.right in the page's
// byte alignment, into out ((r.right + 8) / 8 - r.left / 8 bytes a row).
void GetImageRgn(const uint8_t* image, int width, int height, _shortrect r, uint8_t* out);
// Clears rows r.top..r.bottom, columns r.left..r.right (clipped to the page).
void EraseImage(uint8_t* image, int width, int height, _shortrect r);

// ---- Whole-block division ------------------------------------------------------------------------
// 0 nothing usable (or no memory), 1 runs in out, 2 one column of regular large characters, 3 a run
// was split (without strict). Positions relative to the rectangle's top (columns: left).
int CRowDivide_DoDivideWhole(_crowdivide* d, _rownode** out, int strict);
int CRowDivide_WholeRowDivide(_crowdivide* d, tagRECT* r, _rownode** out, int spare, int strict);
int CRowDivide_WholeColDivide(_crowdivide* d, tagRECT* r, _rownode** out, int spare, int strict);

// ---- Line records --------------------------------------------------------------------------------
struct _reccnblock {
  int32_t type;  // 0 horizontal, 1 vertical
  int64_t left, top, right, bottom;
  _reccnblock* next;
};

struct _sliceinfo_t {
  int16_t top, bottom, left, right;
  _sliceinfo_t* next;
};
struct _lineinfo_t {
  uint16_t count;
  _sliceinfo_t* slices;
  int16_t top, bottom, left, right;
  _lineinfo_t* next;
};
struct _regioninfo_t {
  uint16_t count;
  _lineinfo_t* lines;
  int16_t top, bottom, left, right;
  _regioninfo_t* next;
};

enum { CN_LINE_RECTS = 40 };

// One text line: its rectangle and up to 40 component rectangles covering its ink.
struct _line {
  int64_t left, top, right, bottom;
  tagRECT rects[CN_LINE_RECTS];
  int32_t count;
  _line* next;
};

// The lines of one block, top to bottom (rows) or left to right (columns).
struct _blockline {
  uint16_t index;     // position of the block in the LABlock list, skipped blocks counted
  uint16_t vertical;
  int64_t left, top, right, bottom;
  _line* lines;
  _blockline* next;
};

void SSLICEINFOInit(_sliceinfo_t* s);
void LINEINFOInit(_lineinfo_t* l);
void RGNINFOInit(_regioninfo_t* r);
void LINEINFOFree(_lineinfo_t* list);
void RGNINFOFree(_regioninfo_t* list);
void LINEInit(_line* l);
void BLOCKLINEInit(_blockline* b);
void FreeBLOCKLine(_blockline* list);
void BLOCKLINEFree(_blockline* list);

// The lines of every text block of a packed page; *out (owned by the caller, FreeBLOCKLine) gets the
// blocks that gave a result. Always 0.
int GetRowSegment(uint8_t* image, int width, int height, LABlock* blocks, _blockline** out);
// 0 (null output when the block gave nothing) or 1 when memory ran out (null output).
int DoLongRowSegment(uint8_t* image, int width, int height, _reccnblock block, _blockline** out);
_regioninfo_t* LineSeg(uint8_t* image, int16_t width, int16_t height, _reccnblock* blocks);
tagRECT MiniImgRgn(const uint8_t* image, tagRECT rect, int height, int width);
void DelNoiseLine(_regioninfo_t** regions, int meanThickness, int type);
void CmbnShortLine(_regioninfo_t* regions, int vertical);
int GetLineSliceHei(_lineinfo_t* line, int vertical, int* thickness, int* meanSliceThickness);

// ---- Line images ---------------------------------------------------------------------------------
// Strip of a horizontal line (freed by the caller with free); *strip null on failure.
void GetImgRowBlock(const uint8_t* page, int width, int height, tagRECT line, const tagRECT* rects, int n,
                    uint8_t** strip, tagRECT* stripRect);
int GetImage(const uint8_t* page, int width, int height, tagRECT r, uint8_t* out);
void MoveImage(const uint8_t* src, int srcWidth, int srcHeight, tagRECT s, uint8_t* dst, int dstWidth,
               int dstHeight, tagRECT d);
// Column image of a vertical line (freed by the caller); 0 ok, 1 no page or no memory.
int GetVerLine(const uint8_t* page, int width, int height, const _line* line, uint8_t** out, int* cw, int* ch);
int TransToVerImg(const uint8_t* page, int width, int height, const _line* line, uint8_t* out);
void GetImgCol(const uint8_t* page, int width, int height, tagRECT r, uint8_t* out);
void EraseSurplusImage(uint8_t* image, int cw, int ch, const _line* line);
void EraseSpeImage(uint8_t* image, int bytesPerRow, tagRECT r);
int GetImgPixel(const uint8_t* image, int width, int x, int y);
void SetImgPixel(uint8_t* image, int width, int x, int y);
int SetImage(uint8_t* page, int width, int height, tagRECT r, const uint8_t* src);
int SetVerImage(uint8_t* page, int width, int height, tagRECT r, const uint8_t* src);
void FreeImgLine(uint8_t* image);

// ---- Word-index drivers --------------------------------------------------------------------------
// Longest line (pixels along the text) that word segmentation takes in one piece.
enum { CN_LINE_PIECE_MAX = 5992 };
// The characters of the lines in order with page boxes and line numbers; the caller owns the chain
// (FreeChainIdx). Null when nothing was read, on cancel (*status 0) and when memory ran out
// (*status -1004, nothing kept). status may be null.
_indexchar* GetHorWordIdx(tagocrhandle* engine, uint8_t* page, int width, int height, _line* lines,
                          __pGlobal_var* work, int* status = nullptr);
_indexchar* GetVerWordIdx(tagocrhandle* engine, uint8_t* page, int width, int height, _line* lines,
                          __pGlobal_var* work, int* status = nullptr);
void FreeChainIdx(_indexchar* chain);
// Latin runs of a line through the Western engine (mixenglish.h).
int RecgEngInLine(tagocrhandle* engine, uint8_t* image, int width, int height, tagRECT rect, INDEX* records,
                  int* count, __pGlobal_var* work);

#endif
