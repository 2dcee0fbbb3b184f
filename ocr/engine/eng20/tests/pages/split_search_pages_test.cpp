// The cut-line search on rendered touching letters: pairs and English words in three fonts, regular and
// bold, 8 to 12 pt, 200 and 300 dpi, tracked together by 1 and 2 pixels. A touching pair counts as
// found when some proposed line has both ends within 2 columns of the true boundary (the columns
// between the left glyph's last and the right glyph's first ink column).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_engine.h"
#include "split_line_search.h"
#include "test_pages.h"
#include "touching_set.h"

namespace {

using eng20pages::TouchingSeg;

struct Tally {
  int pairs = 0, found = 0;
};

struct SetResult {
  std::map<std::string, Tally> byFace, byPair;
  Tally all, named;  // named: the pairs of the set's first line (rn mm oo ri ct cl ll tt ff fi)
  long maxMatrixBytes = 0;
  int segments = 0, lines = 0;
};

// Runs the search over the touching set with the given options.
SetResult RunTouchingSet(const std::vector<TouchingSeg>& set, const SplitSearchOptions& options) {
  SetResult res;
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  for (const TouchingSeg& ts : set) {
    g->wordTop = 0;
    g->wordBottom = ts.wordHeight;
    DrawnSeg d(ts.width, ts.height, ts.left, ts.top);
    memcpy(d.seg.pixels, ts.pixels.data(), ts.pixels.size());
    d.SetPointsFromInk();
    d.AllocOutlines(7000);
    d.seg.splitLines = NewSplitLineArray();
    std::vector<int> hit(ts.boundaries.size(), 0);
    if (GetLeftRightSide(&d.seg) && GetContour(&d.seg)) {
      SplitSearchStats stats;
      SearchSplitLineWith(&d.seg, g, 1, options, &stats);
      res.maxMatrixBytes = std::max(res.maxMatrixBytes, stats.pairMatrixBytes);
      ++res.segments;
      res.lines += d.seg.splitLines->nSize;
      for (int k = 0; k < d.seg.splitLines->nSize; ++k) {
        CSplitLine* sl = GetSplitLine(&d.seg, k);
        int ux = d.seg.upperContour->points[sl->upperIndex].x;
        int lx = d.seg.lowerContour->points[sl->lowerIndex].x;
        for (size_t q = 0; q < ts.boundaries.size(); ++q)
          if (ux >= ts.boundaries[q].first - 2 && ux <= ts.boundaries[q].second + 2 &&
              lx >= ts.boundaries[q].first - 2 && lx <= ts.boundaries[q].second + 2)
            hit[q] = 1;
      }
    }
    if (getenv("SPLIT_SEARCH_MISSES"))
      for (size_t q = 0; q < ts.boundaries.size(); ++q)
        if (!hit[q]) {
          printf("MISS %s %s w=%d h=%d wh=%d b=%d..%d lines:", ts.face.c_str(), ts.names[q].c_str(), ts.width, ts.height,
                 ts.wordHeight, ts.boundaries[q].first, ts.boundaries[q].second);
          for (int k = 0; d.seg.splitLines && k < d.seg.splitLines->nSize; ++k) {
            CSplitLine* sl = GetSplitLine(&d.seg, k);
            printf(" %d/%d(%x)", d.seg.upperContour->points[sl->upperIndex].x, d.seg.lowerContour->points[sl->lowerIndex].x,
                   sl->flags);
          }
          printf("\n");
        }
    for (size_t q = 0; q < ts.boundaries.size(); ++q)
      for (Tally* tl : {&res.byFace[ts.face], &res.byPair[ts.names[q]], &res.all}) {
        ++tl->pairs;
        tl->found += hit[q];
      }
    for (size_t q = 0; q < ts.boundaries.size(); ++q)
      if (std::string(" rn mm oo ri ct cl ll tt ff fi ").find(" " + ts.names[q] + " ") != std::string::npos) {
        ++res.named.pairs;
        res.named.found += hit[q];
      }
  }
  free(g);
  return res;
}

void Print(const char* title, const SetResult& r) {
  printf("%s: %d of %d touching pairs found (%.1f%%), %d segments, %d lines, largest tried-pair matrix %ld bytes\n",
         title, r.all.found, r.all.pairs, r.all.pairs ? 100.0 * r.all.found / r.all.pairs : 0.0, r.segments, r.lines,
         r.maxMatrixBytes);
  printf("  the set's named pairs: %d of %d (%.1f%%)\n", r.named.found, r.named.pairs,
         r.named.pairs ? 100.0 * r.named.found / r.named.pairs : 0.0);
  for (auto& f : r.byFace) printf("  %-22s %4d / %4d  %5.1f%%\n", f.first.c_str(), f.second.found, f.second.pairs,
                                  100.0 * f.second.found / f.second.pairs);
  for (auto& p : r.byPair)
    if (p.second.pairs >= 20)
      printf("  pair %-4s %4d / %4d  %5.1f%%\n", p.first.c_str(), p.second.found, p.second.pairs,
             100.0 * p.second.found / p.second.pairs);
}

TEST(TouchingSet, SearchProposesALineAtTheTrueBoundary) {
  std::string error;
  const std::vector<TouchingSeg> set = eng20pages::TouchingSegments(&error);
  ASSERT_EQ(error, "");
  SplitSearchOptions kept;
  SetResult r = RunTouchingSet(set, kept);
  Print("search", r);
  ASSERT_GT(r.all.pairs, 800);
  // Found now: 80 % (the goal is 90 %). Serif pairs whose outline trace does not close (ll, li, fi in
  // DejaVu Serif) get no line at all; this floor keeps the rate from falling.
  EXPECT_GE(r.all.found * 100, r.all.pairs * 78);
  // The byte matrix gives the same lines (on the first 150 segments, to keep the test short).
  SplitSearchOptions bytes;
  bytes.bitMatrix = 0;
  std::vector<TouchingSeg> part(set.begin(), set.begin() + std::min<size_t>(150, set.size()));
  SetResult b = RunTouchingSet(part, bytes), bb = RunTouchingSet(part, kept);
  EXPECT_EQ(b.all.found, bb.all.found);
  EXPECT_EQ(b.lines, bb.lines);
  EXPECT_GE(b.maxMatrixBytes, bb.maxMatrixBytes * 8 - 7);
  printf("byte matrix on %zu segments: largest %ld bytes (bits: %ld)\n", part.size(), b.maxMatrixBytes,
         bb.maxMatrixBytes);
  // The other reading of pass 7's right-hand check.
  SplitSearchOptions single;
  single.ownRightPartner = 0;
  Print("single right partner", RunTouchingSet(set, single));
}

}  // namespace
