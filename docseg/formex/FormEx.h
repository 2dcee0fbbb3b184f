// The work context that one form extraction carries through every stage, with its preparation and
// release, and the extractor's warning hook.
#ifndef DOCSEG_FORMEX_FORMEX_H
#define DOCSEG_FORMEX_FORMEX_H

#include <stdint.h>

#include "Slist.h"
#include "docseg.h"

namespace formex {

// Table lines of one direction: at most this many; the ruled path gives up when it is reached.
constexpr int kMaxTableLines = 200;
// Positions: one per table line plus the two frame positions that GenerateLinesXY may add, and
// one zeroed spare that the band walks may look at.
constexpr int kPosSlots = kMaxTableLines + 3;
constexpr int kWorkRows = 500;

// One per extraction; created zeroed by its owner, prepared by initial and released by end_process
// (the line lists are the ruled path's to clear, see OverflowHandle).
struct FormexWork {
  int stride;   // bytes of one work row: ((w + 31) / 32) * 4
  int rowSize;  // allocation size of a work row (same value)
  // Rotation that removes the page skew, 16 fraction bits, about (cx, cy).
  int64_t cosv, sinv;
  int cx, cy;
  // Candidate line lists (slists of list_line) of the ruled path.
  slist* hSolid;
  slist* vSolid;
  slist* hThin;
  slist* vThin;
  slist* hPending;
  slist* vPending;
  // Table lines, each an slist of list_line, ordered by rising rotated height (position).
  slist* hLines[kMaxTableLines];
  slist* vLines[kMaxTableLines];
  int hPos[kPosSlots];  // y of each horizontal table line after GenerateLinesXY, rising
  int vPos[kPosSlots];  // x of each vertical table line, rising
  int* gridH;
  int* gridV;
  int nHLines, nVLines, nHPos, nVPos;
  unsigned char* workRows[kWorkRows];
  // Set by every stage that loses work to exhausted memory (a piece not joined, a line not filed);
  // the ruled path then answers 0 instead of a form built from part of the page.
  int outOfMemory;
  // Lines looked at by the walks that join pieces into candidate lines: the cost of the joining,
  // which the hints keep in proportion to the pieces.
  long long joinSteps;
};

// Resets the context (identity rotation, no lists, no counts) and allocates the zeroed work rows;
// 1, or 0 with Warn(4) when memory runs out (the rows obtained stay for end_process).
int initial(void* ctx);
// Frees the work rows and clears their pointers.
void end_process(void* ctx);
// Warning hook of the extractor; 4 means out of memory. It does nothing.
void Warn(int code);

// Records exhausted memory in the context and warns.
void out_of_memory(FormexWork* w);

}  // namespace formex

#endif
