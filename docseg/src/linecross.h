// Line arrays of the run and band scans and of the grid trace: bands of equal pixels grown row by
// row (or column by column), the crossing table of a set of ruling lines and the cells traced as
// closed walks from crossing to crossing.
#ifndef DOCSEG_LINECROSS_H
#define DOCSEG_LINECROSS_H

#include <stdint.h>

#include "docseg.h"
#include "line_str.h"

// A block of line_str records from the library's allocation pair; nNum in use, nMaxNum held.
struct lineARRAY {
  int32_t nNum;
  int32_t nMaxNum;
  line_str* pLine;

  // Grows nMaxNum by n records. On failure the block is released and the array left empty (all
  // zero, null block); 0 then, else 1.
  BOOL Increase(int n);
  // Releases the block; the array is empty afterwards.
  void Release();
};

// An empty array with room for n records; 0 (and an empty array) when the block cannot be had.
BOOL lineARRAY_Init(lineARRAY& a, int n);

// Capacity of a run buffer for a row or column of len pixels: maximal runs of one value number at
// most half the length plus one.
inline int RunBufferSize(int len) { return len > 0 ? len / 2 + 1 : 1; }

struct cross_str {
  int32_t x;      // the vertical line's nCenter
  int32_t y;      // the horizontal line's nCenter
  int32_t nRow;   // index of the horizontal line
  int32_t nCol;   // index of the vertical line
  uint8_t cState; // 0 no crossing, 1 crossing, 2 start of a traced block
};

// nRowNum x nColNum entries, row-major; the caller owns pCross.
struct cross_TAB {
  int32_t nRowNum;
  int32_t nColNum;
  cross_str* pCross;
};

struct corner_str {
  int32_t x, y, nRow, nCol;
  int32_t nDir;  // direction index by which the walk reached the corner; 1 for the first corner
};

struct block_str {
  int32_t nNum;
  int32_t nMaxNum;
  corner_str* pCorner;
};

// Traced cells. Records from nNum to nMaxNum hold null corner lists; the destructor frees every
// corner list up to nMaxNum, then the block.
struct blockARRAY {
  int32_t nNum = 0;
  int32_t nMaxNum = 0;
  block_str* pBlock = nullptr;

  blockARRAY() = default;
  ~blockARRAY();
  blockARRAY(const blockARRAY&) = delete;
  blockARRAY& operator=(const blockARRAY&) = delete;
  // Frees every corner list and the block; the array is empty afterwards.
  void Release();
};

// 1 when the horizontal line h and the vertical line v cross: an edge row of h lies within v's
// rows and an edge column of v within h's columns (bounds inclusive).
BOOL LinesCross(const line_str& h, const line_str& v);

#endif
