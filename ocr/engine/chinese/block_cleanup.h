// Block clean-up components: run-length labelling of a packed 1-bit block image into connected
// components (8-connectivity), the erasing of components far taller than the text, and the light
// labeller that finds the biggest component of a piece of a line.
#ifndef BLOCK_CLEANUP_H
#define BLOCK_CLEANUP_H

#include <stddef.h>
#include <stdint.h>

enum {
  CN_ARRAY_GROW = 50,
  CN_RUNS_PER_ROW = 512,
  CN_RUNS_MAX = 80000,
  CN_COMPONENTS_MAX = 2001,
  CN_NOISE_PRUNE_AT = 71,
  CN_BIGCHAR_RUNS_PER_ROW = 505,
  CN_BIGCHAR_COMPONENTS_MAX = 1001,
  CN_SIDE_MAX = 32767,  // sides are kept in 16 bits
};

// One piece of a line: across-start, across-end, along-start, along-end (horizontal text: top,
// bottom, left, right).
struct _shortrect {
  int16_t top, bottom, left, right;
};

// Growable array of pointers.
struct _CnArray {
  void** items;
  int32_t grow;
  int32_t count;
  int32_t capacity;
};

struct EnBlockIndex;

// One run of ink in a row, inclusive columns.
struct CnRun {
  uint16_t first, last, row;
  EnBlockIndex* block;
};

// A connected component; the light labeller leaves runs null and pixels 0.
struct EnBlockIndex {
  int64_t left, top, right, bottom;
  int32_t pixels;
  _CnArray* runs;  // CnRun* into the set's run buffer
  int32_t merged;  // -1 once merged into another component
};

// A component set over one copy of a block image; owns the copy, the runs and the components.
struct _eng20cncrec {
  uint8_t* image;
  int16_t width, height, bytesPerRow;
  CnRun* runBuffer;
  size_t runCapacity;  // in runs
  size_t runsUsed;     // runs of the finished rows (more than 16 bits can count)
  _CnArray blocks;  // EnBlockIndex*
};

int CnArrayInit(_CnArray* a);
int CnArrayIncrease(_CnArray* a, int by);
int CnArrayAdd(_CnArray* a, void* item);
void CnArrayRemoveAt(_CnArray* a, int index);
void* CnArrayGetAt(const _CnArray* a, int index);
void CnArrayFree(_CnArray* a);  // frees every item with free() and the storage
void CnArrayTerm(_CnArray* a);  // frees the storage only
int CRLArrayMerge(_CnArray* target, const _CnArray* source);

int EnBlockIndexInit(EnBlockIndex* b);
void EnBlockIndexTerm(EnBlockIndex* b);
void DeleteEnBlockIndex(EnBlockIndex* b);

void ENG20CNCRecInit_E(_eng20cncrec* set);
int ENG20CNCRec_CreateNCRec(_eng20cncrec* set, const uint8_t* image, int width, int height);
int ENG20CNCRec_GetRunLength(_eng20cncrec* set);
int ENG20CNCRec_GetRunLengthforBigChar(_eng20cncrec* set, _shortrect* box, int flag);
int ENG20CNCRec_GetImage(const _eng20cncrec* set, uint8_t* out);
int RemovePixInBlock(_eng20cncrec* set);
void RemoveBlockPix(_eng20cncrec* set, int index);
void RemoveNoise_Cn(_eng20cncrec* set, int row);
void ENG20CNCRecFree(_eng20cncrec* set);

// Erases from a packed block image (in place) the components far taller than its text.
void RemoveNonChar(uint8_t* image, int width, int height);

#endif
