// One ink segment re-cut as the third round re-cuts a word's suspect character: the segment stands as a
// word of one character marked suspect, and the block of candidate cuts comes back with its lines.
#ifndef ENG20_THIRD_ROUND_RECUT_H
#define ENG20_THIRD_ROUND_RECUT_H

#include <string.h>

#include <algorithm>
#include <vector>

#include "eng20_engine.h"
#include "third_round.h"

namespace eng20pages {

// The engine as the third round meets a word whose own reference lines were not found.
inline void ResetForThirdRound(TGlobalData* g) {
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  g->lineMetricState = 0;
  g->regionStyleFlags = 0;  // the style record post-processing hands the round
  g->thirdRoundMode = 1;
  g->italicLine = 0;
}

// An empty component record of a word; false when its arrays cannot be had.
inline bool InitWordRec(ENG20CNCRec* rec) {
  memset(rec, 0, sizeof(*rec));
  return ArrayInit(&rec->components, 50, 50) && ArrayInit(&rec->marks, 50, 50) && ArrayInit(&rec->spare, 50, 50);
}

// pixels: 0 / 255, rows of width bytes; wordHeight: the height of its line. The block (the caller's to
// delete) or null. The reference lines are left unset, as for a word whose own lines were not found.
inline CSegData* RecutAsSuspect(TGlobalData* g, const std::vector<uint8_t>& pixels, int W, int H, int wordHeight) {
  ResetForThirdRound(g);
  const int rowBytes = (W + 7) / 8;
  std::vector<uint8_t> packed((size_t)rowBytes * H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (pixels[(size_t)y * W + x]) packed[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x & 7));
  ENG20CNCRec rec;
  CSegData* block = nullptr;
  std::vector<uint8_t> copy(pixels), scratch((size_t)W * H, 0);
  if (InitWordRec(&rec) && GetBlocks(&rec, packed.data(), W, H, H / 4 + 1, g, 0) && rec.components.nSize > 0) {
    g->wordPixels = copy.data();
    g->wordPixelsWidth = W;
    g->wordPixelsHeight = H;
    g->wordTop = 0;
    g->wordBottom = wordHeight;
    g->wordComponents = &rec.marks;
    _charinfo ch;
    memset(&ch, 0, sizeof(ch));
    ch.count = 1;
    ch.code[0] = '~';
    ch.dist[0] = 200;
    ch.box = _engrect{rec.box.top, rec.box.bottom, rec.box.left, rec.box.right};
    ch.flags = kCharSuspect;
    _wordinfo word;
    WORDINFOInit(&word);
    word.chars = &ch;
    word.charCount = 1;
    word.box = _engrect{0, (int16_t)(H - 1), 0, (int16_t)(W - 1)};
    _charPosinfo recs[2];
    WordRec3_InitCharPos(recs, &word, g);
    block = WordRec3_SearchSplitPaths(&rec, &word, recs, scratch.data(), g);
  }
  g->wordPixels = nullptr;
  g->wordComponents = nullptr;
  FreeCNCRec(&rec);
  return block;
}

// A line of the block comes within 2 columns of the boundary columns [a, b] at both ends of its cut.
inline bool LineNearBoundary(const CSplitLine* l, int a, int b) {
  for (int row : {(int)l->upperY, (int)l->lowerY}) {
    if (row < 0) return false;
    const int lo = std::min(l->leftEdge[row], l->rightEdge[row]), hi = std::max(l->leftEdge[row], l->rightEdge[row]);
    if (hi < a - 2 || lo > b + 2) return false;
  }
  return true;
}

inline bool BlockNearBoundary(CSegData* block, int a, int b) {
  for (int k = 0; block && block->splitLines && k < block->splitLines->nSize; ++k)
    if (LineNearBoundary(GetSplitLine(block, k), a, b)) return true;
  return false;
}

}  // namespace eng20pages

#endif
