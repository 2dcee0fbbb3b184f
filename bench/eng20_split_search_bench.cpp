// The Western engine's cut-line search over the touching set, as the preparation of a segment for
// cutting runs it (outlines traced, lines searched, outlines dropped): segments per second, lines per
// segment and the peak heap above the start of one preparation, for the tried-pair matrix as one bit
// per pair (the engine's) and as one byte per pair. The heap is counted by wrapping the C allocator.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "eng20_engine.h"
#include "heap_count.h"
#include "segment_cut.h"
#include "split_line_search.h"
#include "touching_set.h"

namespace {

struct Figures {
  double seconds = 0;
  long lines = 0;
  size_t peak = 0;
};

// The preparation of a segment for cutting with the search's options (GetSplitPoint's steps).
Figures Run(const std::vector<eng20pages::TouchingSeg>& set, const SplitSearchOptions& options, int rounds) {
  Figures f;
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  auto t0 = std::chrono::steady_clock::now();
  for (int round = 0; round < rounds; ++round)
    for (const auto& ts : set) {
      g->wordTop = 0;
      g->wordBottom = ts.wordHeight;
      CSegData seg;
      CSegDataInit(&seg);
      seg.box = tagENG20RECT{(int16_t)ts.left, (int16_t)ts.top, (int16_t)(ts.left + ts.width - 1),
                             (int16_t)(ts.top + ts.height - 1)};
      seg.width = (int16_t)ts.width;
      seg.pixels = (uint8_t*)malloc(ts.pixels.size());
      memcpy(seg.pixels, ts.pixels.data(), ts.pixels.size());
      // Characteristic points from the ink: first and last ink column at their first and last rows.
      int l = ts.width, r = -1;
      for (int y = 0; y < ts.height; ++y)
        for (int x = 0; x < ts.width; ++x)
          if (ts.pixels[y * ts.width + x]) l = std::min(l, x), r = std::max(r, x);
      int lt = -1, lb = -1, rt = -1, rb = -1;
      for (int y = 0; y < ts.height; ++y) {
        if (ts.pixels[y * ts.width + l]) lt = lt < 0 ? y : lt, lb = y;
        if (ts.pixels[y * ts.width + r]) rt = rt < 0 ? y : rt, rb = y;
      }
      seg.charPoint[0] = {(int16_t)l, (int16_t)lt};
      seg.charPoint[2] = {(int16_t)r, (int16_t)rt};
      seg.charPoint[4] = {(int16_t)l, (int16_t)lb};
      seg.charPoint[6] = {(int16_t)r, (int16_t)rb};
      seg.charSetCount = 1;
      const size_t base = heapcount::Start();
      CContourPointArray* arrays[4];
      bool ok = GetLeftRightSide(&seg) != 0;
      for (int k = 0; k < 4; ++k) {
        arrays[k] = (CContourPointArray*)malloc(sizeof(CContourPointArray));
        ok = ok && arrays[k] && ContourPointArrayInit(arrays[k], std::min(ts.width * ts.height, 7000));
      }
      seg.upperContour = arrays[0];
      seg.lowerContour = arrays[1];
      seg.upperInner = arrays[2];
      seg.lowerInner = arrays[3];
      seg.splitLines = NewSplitLineArray();
      if (ok && seg.splitLines && GetContour(&seg)) SearchSplitLineWith(&seg, g, 1, options, nullptr);
      if (seg.splitLines) f.lines += seg.splitLines->nSize;
      f.peak = std::max(f.peak, heapcount::PeakSince(base));
      CSegDataTerm(&seg);
    }
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  free(g);
  return f;
}

}  // namespace

int main() {
  std::string error;
  const std::vector<eng20pages::TouchingSeg> set = eng20pages::TouchingSegments(&error);
  if (!error.empty() || set.empty()) {
    fprintf(stderr, "touching set: %s\n", error.empty() ? "no segments" : error.c_str());
    return 1;
  }
  const int rounds = 5;
  SplitSearchOptions bits, bytes;
  bytes.bitMatrix = 0;
  Figures b = Run(set, bits, rounds), y = Run(set, bytes, rounds);
  const double n = (double)set.size() * rounds;
  printf("touching set: %zu segments, %d rounds\n", set.size(), rounds);
  printf("bit matrix:  %8.0f segments/s, %.2f lines per segment, peak heap of one preparation %zu bytes\n",
         n / b.seconds, b.lines / n, b.peak);
  printf("byte matrix: %8.0f segments/s, %.2f lines per segment, peak heap of one preparation %zu bytes\n",
         n / y.seconds, y.lines / n, y.peak);
  return b.lines == y.lines ? 0 : 2;
}
