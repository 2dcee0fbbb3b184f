// Feeds the third round's dynamic programme random blocks with random cut lines: random blobs, lines
// at random columns with random ends, kinds and boundary flags, random reference lines and marks.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "fuzz_eng20_segments.h"
#include "segment_cut.h"
#include "third_round.h"

namespace {

// Picked by three input bits. The 0x40 bit is in four of the eight choices, twice alone and twice
// with a higher bit.
const uint32_t kFlagChoices[8] = {0, 0x40, 0x40, 8, 0x10, 0x1000 | 0x40, 0x2000 | 0x40, 0x80 | 0x100};

// Starts over at the first byte when the input ends, so a short input still fills a whole block
// with varied values. Empty input reads as zeros.
struct Bytes {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t Next() { return size ? data[at++ % size] : 0; }
};

}  // namespace

// The engine data is built once and kept between runs, so each run sets the metric and word fields
// again and puts the borrowed mark list back before it returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGlobalData* g = nullptr;
  if (!g && MV_ENG20_Init(&g, ENG20LangList{{0, 0, 0}, 0}) != 0) return 0;
  if (size < 8) return 0;
  Bytes in{data, size};
  const int w = (in.Next() & 127) + 2, h = (in.Next() & 63) + 2;
  const uint8_t mode = in.Next();
  const int mean = in.Next() & 63, xh = in.Next() & 63;
  const int lines = 2 + in.Next() % 14;
  CSegData* block = (CSegData*)malloc(sizeof(CSegData));
  if (!block) return 0;
  CSegDataInit(block);
  block->box = tagENG20RECT{0, 0, (int16_t)(w - 1), (int16_t)(h - 1)};
  block->width = (int16_t)w;
  block->pixels = (uint8_t*)calloc((size_t)(w * h), 1);
  block->ownsPixels = 1;
  block->splitLines = NewSplitLineArray();
  if (!block->pixels || !block->splitLines) {
    DeleteCSegData(block);
    return 0;
  }
  // Either of two bits makes ink, so three out of four byte values give a dark pixel.
  for (int i = 0; i < w * h; ++i)
    if (in.Next() & 0x81) block->pixels[i] = 255;
  GetRealHeight(block);
  InkPoints(block, w, h);
  // Lines at non-decreasing columns from the left edge to the right edge.
  int col = 0;
  for (int k = 0; k < lines; ++k) {
    CSplitLine* line = NewCSplitLine(h);
    if (!line) break;
    // The step runs from 0 to w / lines + 1, so lines may share a column. With w = 128 and 4 lines
    // it is at most 33. The last line is put on the right edge wherever the steps have led.
    if (k > 0) col += in.Next() % (w / lines + 2);
    if (k == lines - 1 || col > w - 1) col = w - 1;
    for (int r = 0; r < h; ++r) {
      // Shifts the edge by -1 to 2 columns in each row. After clamping, the left edge stays within
      // 0 to w - 1, while the right edge may be w, one past the last column.
      const int jitter = (in.Next() & 3) - 1;
      int c = col + jitter;
      if (c < 0) c = 0;
      if (c > w - 1) c = w - 1;
      line->leftEdge[r] = (int16_t)c;
      line->rightEdge[r] = (int16_t)(c + 1);
    }
    // Needs both edge arrays filled for all rows, so it follows the loop.
    SetLineExtents(line, h);
    line->upperY = (int16_t)(in.Next() % h);
    // Keeps upperY <= lowerY <= h - 1. With h = 10 and upperY = 7 the remainder is taken by 3,
    // giving 7 to 9.
    line->lowerY = (int16_t)(line->upperY + in.Next() % (h - line->upperY));
    line->flags = kFlagChoices[in.Next() & 7];
    line->pathCount = (int16_t)(in.Next() % h);
    // The outermost lines carry 0x40 whatever flags were drawn for them.
    if (k == 0 || k == lines - 1) line->flags |= 0x40;
    if (ArrayAdd(block->splitLines, line) < 0) DeleteCSplitLine(line);
  }
  // Entries not chosen by the mode stay at -2, and the last one does so in every run. Those that
  // are set never decrease: mean / 2, mean, mean + xh.
  for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
  if (mode & 1) g->lineMetrics[0] = mean / 2;
  if (mode & 2) g->lineMetrics[1] = mean;
  if (mode & 4) g->lineMetrics[2] = mean + xh;
  // Mode bits 3, 4, 5 and 7 become state bits 0, 1, 2 and 4. The mask leaves out mode bit 6, which
  // picks the case class below.
  g->lineMetricState = (mode >> 3) & 0x17;
  g->wordCaseClass = (mode & 0x40) ? 32 : 0;
  g->wordTop = 0;
  g->wordBottom = h - 1;
  g->wordRect[0] = (int16_t)(in.Next() * 4);
  g->wordRect[1] = (int16_t)(in.Next() * 4);
  g->thirdRoundMode = 1;
  // Up to three marks, without runs of their own.
  ENG20Array marks{};
  ENG20BlockIndex mark[3] = {};
  ENG20Array runs[3] = {};
  const int markCount = (mode & 0x80) ? 1 + in.Next() % 3 : 0;
  ArrayInit(&marks, 4, 4);
  for (int k = 0; k < markCount; ++k) {
    ArrayInit(&runs[k], 1, 1);
    const int l = in.Next() % w, t = in.Next() % h;
    // The corner lies inside the block, but the far sides may reach up to three pixels beyond it.
    mark[k].box = tagENG20RECT{(int16_t)l, (int16_t)t, (int16_t)(l + in.Next() % 4), (int16_t)(t + in.Next() % 4)};
    mark[k].runs = &runs[k];
    ArrayAdd(&marks, &mark[k]);
  }
  // The marks live on this call's stack while g outlives it, so the old pointer has to be back in
  // place before the return.
  ENG20Array* savedMarks = g->wordComponents;
  g->wordComponents = markCount ? &marks : nullptr;
  _charinfo* out = (_charinfo*)calloc(128, sizeof(_charinfo));
  if (out) {
    const int n = WordRec3_DynamicRec(out, block, g);
    // The result must fit the 128 records allocated above, and each record may hold at most ten
    // candidates.
    if (n < 0 || n > 128) abort();
    for (int k = 0; k < n; ++k)
      if (out[k].count < 0 || out[k].count > 10) abort();
  }
  free(out);
  g->wordComponents = savedMarks;
  for (int k = 0; k < markCount; ++k) ArrayTerm(&runs[k]);
  ArrayTerm(&marks);
  DeleteCSegData(block);
  return 0;
}
