// The cut-line search on rendered touching letters: pairs and English words in three fonts, regular and
// bold, 8 to 12 pt, 200 and 300 dpi, tracked together by 1 and 2 pixels. A touching pair counts as
// found when some proposed line has both ends within 2 columns of the true boundary (the columns
// between the left glyph's last and the right glyph's first ink column).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_engine.h"
#include "split_line_search.h"
#include "test_pages.h"

namespace {

using eng20pages::Box;
using eng20pages::RenderOptions;
using eng20pages::TestPage;

struct Face {
  const char* name;
  const char* file;
};

const Face kFaces[] = {
    {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"DejaVu Serif Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"Liberation Sans Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"TeX Gyre Termes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
    {"TeX Gyre Termes Bold", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-bold.otf"},
};

const char* kPairs = "rn mm oo ri ct cl ll tt ffi";

// Every 4000th lower-case word of 4 to 7 letters of the word list (wamerican), in file order.
std::string DictionaryWords() {
  std::ifstream in("/usr/share/dict/american-english");
  std::string w, out;
  int n = 0;
  while (std::getline(in, w)) {
    if (w.size() < 4 || w.size() > 7) continue;
    bool plain = true;
    for (char c : w) plain = plain && c >= 'a' && c <= 'z';
    if (!plain || n++ % 4000) continue;
    out += " " + w;
  }
  return out;
}

struct Tally {
  int pairs = 0, found = 0;
};

// One segment of touching letters: its pixels, its word height and its true boundaries.
struct TouchingSeg {
  std::string face;
  int left, top, width, height, wordHeight;
  std::vector<uint8_t> pixels;
  std::vector<std::pair<int, int>> boundaries;  // columns from the segment's left
  std::vector<std::string> names;
};

struct SetResult {
  std::map<std::string, Tally> byFace, byPair;
  Tally all;
  long maxMatrixBytes = 0;
  int segments = 0, lines = 0;
};

// Renders the touching set and cuts it into segments of touching letters.
std::vector<TouchingSeg> TouchingSet() {
  std::vector<TouchingSeg> set;
  const std::string text = std::string(kPairs) + DictionaryWords();
  for (const Face& face : kFaces)
    for (double size : {8.0, 10.0, 12.0})
      for (int dpi : {200, 300})
        for (int px : {1, 2}) {
          RenderOptions o;
          o.fontFile = face.file;
          o.pointSize = size;
          o.dpi = dpi;
          o.pageWidthPt = 400;
          o.pageHeightPt = 300;
          o.marginPt = 10;
          o.tracking = -1000.0 * px / (size * dpi / 72.0);
          o.ligatures = false;
          TestPage page;
          std::string error;
          if (!eng20pages::RenderTestPage(text, o, &page, &error)) {
            ADD_FAILURE() << face.file << ": " << error;
            continue;
          }
          for (const auto& line : page.lines)
            for (const auto& word : line.words) {
              const Box& wb = word.box;
              const int w = wb.right - wb.left + 1, h = wb.bottom - wb.top + 1;
              std::vector<int> sizes;
              std::vector<int> label = eng20pages::LabelInk(page, wb, &sizes);
              for (int id = 1; id < (int)sizes.size(); ++id) {
                // The component's box and the touching letter pairs inside it.
                int l = w, r = -1, t = h, bt = -1;
                for (int y = 0; y < h; ++y)
                  for (int x = 0; x < w; ++x)
                    if (label[y * w + x] == id) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), bt = std::max(bt, y);
                TouchingSeg ts;
                for (size_t c = 0; c + 1 < word.chars.size(); ++c) {
                  const Box &a = word.chars[c].alone, &b = word.chars[c + 1].alone;
                  if (a.Empty() || b.Empty() || b.left > a.right + 1) continue;
                  int ca = (a.left + a.right) / 2 - wb.left, cb = (b.left + b.right) / 2 - wb.left;
                  if (ca < l || ca > r || cb < l || cb > r) continue;
                  // Both glyph bodies in this component: their centre columns hold its ink.
                  ts.boundaries.push_back({std::min(a.right, b.left) - wb.left - l, std::max(a.right, b.left) - wb.left - l});
                  ts.names.push_back(std::string(1, (char)word.chars[c].code) + std::string(1, (char)word.chars[c + 1].code));
                }
                if (ts.boundaries.empty()) continue;
                ts.face = face.name;
                ts.left = wb.left + l;
                ts.top = wb.top + t;
                ts.width = r - l + 1;
                ts.height = bt - t + 1;
                ts.wordHeight = line.box.bottom - line.box.top;
                for (int y = t; y <= bt; ++y)
                  for (int x = l; x <= r; ++x) ts.pixels.push_back(label[y * w + x] == id ? 255 : 0);
                set.push_back(ts);
              }
            }
        }
  return set;
}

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
  }
  free(g);
  return res;
}

void Print(const char* title, const SetResult& r) {
  printf("%s: %d of %d touching pairs found (%.1f%%), %d segments, %d lines, largest tried-pair matrix %ld bytes\n",
         title, r.all.found, r.all.pairs, r.all.pairs ? 100.0 * r.all.found / r.all.pairs : 0.0, r.segments, r.lines,
         r.maxMatrixBytes);
  for (auto& f : r.byFace) printf("  %-22s %4d / %4d  %5.1f%%\n", f.first.c_str(), f.second.found, f.second.pairs,
                                  100.0 * f.second.found / f.second.pairs);
  for (auto& p : r.byPair)
    if (p.second.pairs >= 20)
      printf("  pair %-4s %4d / %4d  %5.1f%%\n", p.first.c_str(), p.second.found, p.second.pairs,
             100.0 * p.second.found / p.second.pairs);
}

TEST(TouchingSet, SearchProposesALineAtTheTrueBoundary) {
  const std::vector<TouchingSeg> set = TouchingSet();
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
