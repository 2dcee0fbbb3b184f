// The per-letter splitting services in the form the rounds can already rely on: the tests on cut lines
// and small pieces are final, while the right-to-left split and the mark merging still leave every
// segment whole (the split frees the cut lines and reports no split; the mark merging returns the
// piece's reading and attaches nothing). The letter rules replace this file.
#include <string.h>

#include "eng20_engine.h"
#include "letter_split.h"
#include "word_recognition.h"

int SplitSegR2L(CSegData* segment, ENG20Array&, TGlobalData*) {
  if (!segment) return 0;
  DeleteCSplitLineArray(segment->splitLines);
  segment->splitLines = nullptr;
  return 0;
}

int IsConnectedSegPoint(CSegData* seg, int k) {
  if (!seg || !seg->splitLines || k < 0 || k >= seg->splitLines->nSize) return 0;
  return (GetSplitLine(seg, k)->flags & 0x40) ? 0 : 1;
}

int GetSplitUpperY(CSegData* seg, int k) { return GetSplitLine(seg, k)->upperY; }

int GetSplitLowerY(CSegData* seg, int k) { return GetSplitLine(seg, k)->lowerY; }

int IsSmallDot(CSegData* seg, TGlobalData* g) {
  const int w = seg->box.right - seg->box.left, ih = seg->inkBottom - seg->inkTop;
  const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
  if (g->thirdRoundMode && mean != -2 && base != -2) {
    const int x = max(6, (base - mean + 1) / 2);
    if (w >= x || ih >= x) return 0;
  }
  const int y = max(6, (g->wordBottom - g->wordTop + 1) / 4);
  if (w >= y) return 0;
  return ih < y ? 1 : 0;
}

int IsSmallStickedSeg(CSegData* block, CSegData* piece, int i, int j) {
  if (!IsConnectedSegPoint(block, j) || !IsConnectedSegPoint(block, i)) return 0;
  const int H = block->inkBottom - block->inkTop;
  const int inkH = piece->inkBottom - piece->inkTop + 1, w = piece->box.right - piece->box.left + 1;
  // Rows of both inks on the word: a piece keeps its block's box top, so this is the plain difference.
  const int blockBottom = block->box.top + block->inkBottom, pieceTop = piece->box.top + piece->inkTop;
  return 4 * inkH < H && 4 * w < H && 3 * (blockBottom - pieceTop) < H ? 1 : 0;
}

void SetTouchFlag(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g) {
  int16_t bits = 0;
  if (IsConnectedSegPoint(block, i)) bits |= 0x10;
  if (IsConnectedSegPoint(block, j)) bits |= 0x20;
  for (int k = (i < j ? i : j) + 1; k < (i < j ? j : i); ++k)
    if (!IsConnectedSegPoint(block, k)) bits |= 0x40;
  if (piece->markMerged && !(piece->code[0] < 256 && g->dottedClass[piece->code[0]])) bits |= 0x40;
  piece->attr[0] = (int16_t)(piece->attr[0] | bits);
}

int HandleSmallSeg(CSegData*, CSegData* piece, int, int, TGlobalData*) {
  const int w = piece->box.right - piece->box.left + 1, inkH = piece->inkBottom - piece->inkTop + 1;
  const bool dot = w <= inkH + 1;
  piece->code[0] = dot ? (Is_Comma(piece) ? ',' : '.') : '-';
  piece->dist[0] = 2;
  piece->attr[0] = 0;
  piece->count = 1;
  piece->measure = 1;
  return dot ? 0 : 1;
}

void Dist_a_o(CSegData*, CSegData*, int, TGlobalData*) {}

OUT_PUT CombineDot(CSegData*, CSegData* piece, int, int, TGlobalData*) {
  OUT_PUT reading;
  memcpy(&reading, static_cast<OUT_PUT*>(piece), sizeof(reading));
  reading.markList = nullptr;
  return reading;
}

OUT_PUT Other_CombineDot(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g) {
  return CombineDot(block, piece, i, j, g);
}

void Europe_CandiCheck(CSegData* block, CSegData* piece, int i, int) {
  if (piece->code[0] != 204 && piece->code[0] != 236) return;
  if (!IsConnectedSegPoint(block, i)) return;
  const int lowerY = block->box.top + GetSplitLowerY(block, i);
  if (lowerY < piece->box.top + piece->inkBottom - 2 * RealHeight(piece) / 3) piece->code[0] = 'i';
}
