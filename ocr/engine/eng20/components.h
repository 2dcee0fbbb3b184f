// Connected components of a word image: run-length labelling, underline separation, noise and mark
// handling, joining of broken characters, and the tallest-component box of line finding.
#ifndef ENG20_COMPONENTS_H
#define ENG20_COMPONENTS_H

#include "eng20_records.h"

struct TGlobalData;

// One run of ink in the run buffer: columns first..last of a row, and the component it belongs to.
//
// Rule for every reader of runs: the one-pixel link runs that CombineSameChar draws between two pieces
// keep the order in which the link was walked, so a link running leftwards has first > last. A reader
// takes the run's columns as min(first, last) .. max(first, last), never as first .. last.
struct RL {
  int16_t first;
  int16_t last;
  int16_t row;
  ENG20BlockIndex* block;  // null when the run belongs to no component
};

// Leftmost and rightmost column of a run, whatever the direction it was drawn in.
inline int RunMin(const RL* r) { return r->first < r->last ? r->first : r->last; }
inline int RunMax(const RL* r) { return r->first < r->last ? r->last : r->first; }

// The first column from x on, below width, whose pixel is ink (background when ink is false), or width
// when there is none, in a row packed most significant bit first; bits past width do not count. A
// byte at a time: the bits before x are masked off and the leading zeros give the column.
inline int NextPixel(const uint8_t* row, int width, int x, bool ink) {
  while (x < width) {
    const uint8_t byte = ink ? row[x >> 3] : (uint8_t)~row[x >> 3];
    const unsigned bits = byte & (0xFFu >> (x & 7));
    if (bits) {
      const int found = (x & ~7) + __builtin_clz(bits) - 24;
      return found < width ? found : width;
    }
    x = (x & ~7) + 8;
  }
  return width;
}

// One component. Its runs point into the run buffer of the ENG20CNCRec that made it.
struct ENG20BlockIndex {
  tagENG20RECT box;
  uint16_t pixels;  // ink pixels added to it (16-bit, wraps like the stored count always has)
  int used;         // set by the segment code once the component is taken into a segment
  ENG20Array* runs;
  tagENG20POINT leftTop, rightTop, leftBottom, rightBottom;  // leftTop.x is -1 on a merged component
};

// The component set of one image. The caller initialises the three arrays (50, 50) before GetBlocks
// and releases everything with FreeCNCRec.
struct ENG20CNCRec {
  uint8_t* image;  // copy of the packed image, dropped once labelling completes
  int16_t width;
  int16_t height;
  int16_t bytesPerRow;
  int32_t runCount;  // up to 80,000 entries, so wider than a row count
  ENG20Array components;  // sorted by left edge after GetBlocks
  ENG20Array marks;       // little marks set aside by PickLittle, left to right
  ENG20Array spare;
  RL* runs;
  int runCapacity;
  tagENG20RECT box;  // union of all component boxes
};

void RLInit(RL& run);

int GetBlocks(ENG20CNCRec* rec, uint8_t* image, int width, int height, int minSize, TGlobalData* g, int markLimit);
int GetRunLength(ENG20CNCRec* rec, TGlobalData* g);
void Sort(ENG20CNCRec* rec);
void PickLittle(ENG20CNCRec* rec, int maxWidth, int maxHeight, int markLimit);
void RemoveNoise(ENG20CNCRec* rec, int row, TGlobalData* g);
// Erases the component's runs from the image copy and takes it out of the list; the caller owns it.
ENG20BlockIndex* RemoveBlock(ENG20CNCRec* rec, int index);
void AdjustBlockIndex(ENG20CNCRec* rec, short row, short unused);
void SearchStartEndPoint(ENG20BlockIndex& block);
// Squared distance of the nearest run pair of a and b and its two points (x1, y1 on a); the first
// pair in a's and then b's run order wins a tie. MinDisExhaustive walks every pair, MinDis only the
// rows that can be nearer, with the same answer.
int MinDis(ENG20BlockIndex& a, ENG20BlockIndex& b, int& x1, int& y1, int& x2, int& y2);
int MinDisExhaustive(ENG20BlockIndex& a, ENG20BlockIndex& b, int& x1, int& y1, int& x2, int& y2);
int CombineSameChar(ENG20CNCRec* rec, TGlobalData* g);
void DelBlocks(ENG20CNCRec* rec, ENG20Array* list, int row, int size);
int GetBigChar(ENG20CNCRec* rec, uint8_t* image, int width, int height, _engrect& box);
int GetRunLengthforBigChar(ENG20CNCRec* rec, _engrect& box);
void FreeCNCRec(ENG20CNCRec* rec);
// Sets the record's size and copies the packed image into it; 0 for a bad size or without memory.
int CopyImage(ENG20CNCRec* rec, const uint8_t* image, int width, int height);

#endif
