// Word segmentation: strip limits, spur removal, text rows, runs and thin joins, the screening and
// the rules of the character segmentation on drawn strips with a stand-in classifier, termination
// over random strips, and whole lines through the real classifier.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "cnrecog_linerec.h"
#include "exnewcut.h"
#include "ocr_handle.h"

namespace {

// A strip drawn as 0/1 bytes, packed on demand.
struct Strip {
  int width, height;
  std::vector<uint8_t> px;
  Strip(int w, int h) : width(w), height(h), px((size_t)w * h, 0) {}
  void Box(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (x >= 0 && x < width && y >= 0 && y < height) px[(size_t)y * width + x] = 1;
  }
  std::vector<unsigned char> Packed() const {
    const int bytes = (width + 7) / 8;
    std::vector<unsigned char> out((size_t)bytes * height, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (px[(size_t)y * width + x]) out[(size_t)y * bytes + x / 8] |= (unsigned char)(0x80 >> (x & 7));
    return out;
  }
};

int PackedBit(const std::vector<unsigned char>& p, int width, int x, int y) {
  return (p[(size_t)y * ((width + 7) / 8) + x / 8] >> (7 - (x & 7))) & 1;
}

struct Work {
  __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  ~Work() {
    if (w != nullptr) free(w->pLineImage);
    free(w);
  }
};

// A stand-in classifier: distances and first candidates by column range, logged.
struct FakeClassifier {
  std::map<std::pair<int, int>, std::pair<int, int>> pieces;  // (x0, x1) -> (distance, first code)
  int fallback = CN_NO_DISTANCE;
  std::vector<std::pair<int, int>> asked;
  void Set(int x0, int x1, int d, int code = 100) { pieces[{x0, x1}] = {d, code}; }
  bool Asked(int x0, int x1) const {
    for (const auto& a : asked)
      if (a.first == x0 && a.second == x1) return true;
    return false;
  }
  static int Recognise(void* ctx, int, int x0, int x1, int, int, __pGlobal_var* w) {
    FakeClassifier* f = (FakeClassifier*)ctx;
    f->asked.push_back({x0, x1});
    auto it = f->pieces.find({x0, x1});
    const int d = it != f->pieces.end() ? it->second.first : f->fallback;
    const int code = it != f->pieces.end() ? it->second.second : 100;
    for (int i = 0; i < CN_CANDIDATES; ++i) {
      w->wRecogArea[i] = (uint16_t)(i == 0 ? code : CN_CODE_END);
      w->wRecogArea[CN_CANDIDATES + i] = (uint16_t)(i == 0 ? d : 0);
    }
    return d;
  }
};

struct Segmented {
  std::vector<tagINDEX> records;
  std::vector<int> rules;
  CharSegTrace trace;
  int runs = 0;
};

// Prepares the strip as the word segmentation does and cuts it with the stand-in classifier.
Segmented Segment(const Strip& s, FakeClassifier* f, int mode = CN_MODE_HORIZONTAL) {
  Segmented out;
  Work work;
  std::vector<unsigned char> packed = s.Packed();
  out.runs = PrepareLineRuns(packed.data(), s.width, s.height, mode, work.w);
  if (out.runs < 0) return out;
  memset(&out.trace, 0, sizeof out.trace);
  out.trace.recognise = FakeClassifier::Recognise;
  out.trace.context = f;
  CharSegmentTraced(nullptr, out.runs, work.w, &out.trace);
  for (int i = 0; i < work.w->nCharCount; ++i) {
    out.records.push_back(work.w->chars[i]);
    out.rules.push_back(out.trace.rule[i]);
  }
  return out;
}

// A line of 40 rows whose common width is 30: squares of 30 x 30 (rows 5..34) with gaps of 8.
const int kRows = 40, kCw = 30, kTop = 5, kBottom = 34;
int Squares(Strip* s, int x, int count) {
  for (int i = 0; i < count; ++i, x += kCw + 8) s->Box(x, kTop, x + kCw - 1, kBottom);
  return x;
}

int RecordAt(const Segmented& s, int left) {
  for (size_t i = 0; i < s.records.size(); ++i)
    if (s.records[i].wLeft == left) return (int)i;
  return -1;
}

}  // namespace

TEST(WordSeg, RefusesStripsOutsideItsLimits) {
  struct Case {
    int width, height;
  } cases[] = {{1, 40}, {5993, 40}, {8000, 40}, {100, 500}, {100, 1}};
  for (const Case& c : cases) {
    Work work;
    std::vector<char> strip((size_t)((c.width + 7) / 8) * c.height, (char)0xFF);
    EXPECT_EQ(WordSeg(nullptr, strip.data(), c.width, c.height, nullptr, CN_MODE_HORIZONTAL, work.w), 0)
        << c.width << " x " << c.height;
    EXPECT_EQ(work.w->nStride, 0) << "the record stays untouched";
  }
  Work work;
  std::vector<char> blank((size_t)((CN_SEG_MAX_WIDTH + 7) / 8) * 30, 0);
  EXPECT_EQ(WordSeg(nullptr, blank.data(), CN_SEG_MAX_WIDTH, 30, nullptr, CN_MODE_HORIZONTAL, work.w), 0);
  EXPECT_EQ(work.w->nStride, 5992) << "the widest strip is taken";
  EXPECT_EQ(work.w->pLineImage, nullptr);
}

TEST(WordSeg, SmoothImageRemovesSpursAndSkipsLargeStrips) {
  // A spur on top of a bar (three ink neighbours below it), and a lone pixel in the last row at
  // column 0.
  auto picture = [](int w, int h) {
    Strip s(w, h);
    s.Box(2, 5, 12, 7);
    s.Box(6, 4, 6, 4);
    s.Box(0, h - 1, 0, h - 1);
    return s;
  };
  struct Case {
    int width, height;
    bool smoothed;
  } cases[] = {{20, 10, true}, {20, 199, true}, {20, 200, false}, {3999, 10, true}, {4000, 10, false}};
  for (const Case& c : cases) {
    const Strip s = picture(c.width, c.height);
    std::vector<unsigned char> p = s.Packed();
    SmoothImage(p.data(), c.width, c.height, 2);
    EXPECT_EQ(PackedBit(p, c.width, 6, 4), c.smoothed ? 0 : 1) << c.width << " x " << c.height;
    EXPECT_EQ(PackedBit(p, c.width, 0, c.height - 1), c.smoothed ? 0 : 1) << c.width << " x " << c.height;
    EXPECT_EQ(PackedBit(p, c.width, 6, 5), 1) << "the bar stays";
  }
}

TEST(WordSeg, TextRowsNeedHalfTheMeanInk) {
  Work work;
  Strip s(40, 30);
  s.Box(0, 8, 39, 20);  // the body
  s.Box(3, 2, 3, 2);    // a stray pixel above
  s.Box(10, 25, 14, 25);  // five pixels of a thin foot
  std::vector<uint8_t> bytes(s.px);
  int top = -1, bottom = -1;
  const int total = RealHeightGetEx(bytes.data(), 40, 30, &top, &bottom, work.w);
  EXPECT_EQ(total, 40 * 13 + 1 + 5);
  EXPECT_EQ(top, 8);
  EXPECT_EQ(bottom, 25);
}

TEST(WordSeg, RunsStopAt251AndEndInSentinels) {
  Work work;
  work.w->nImageHeight = 10;
  for (int x = 0; x < 520; ++x) work.w->sColInk[x] = (int16_t)(x % 2 == 1);  // 260 inked columns
  EXPECT_EQ(BlockSegmentNew(520, work.w), 251);
  EXPECT_EQ(work.w->sRunGap[0], 1);
  EXPECT_EQ(work.w->sRunStart[250], 501);
  for (int i = 251; i < 254; ++i) {
    EXPECT_EQ(work.w->sRunWidth[i], 255);
    EXPECT_EQ(work.w->sRunGap[i], 60);
  }
  // A run still open at the end closes at the last column.
  for (int x = 0; x < 20; ++x) work.w->sColInk[x] = x >= 15;
  EXPECT_EQ(BlockSegmentNew(20, work.w), 1);
  EXPECT_EQ(work.w->sRunEnd[0], 19);
  EXPECT_EQ(work.w->sRunGap[0], 15);
}

TEST(WordSeg, ThinJoinsSplitOnlyWideRuns) {
  // Two blocks joined by one pixel whose neighbours have no ink near its row.
  struct Case {
    int width;
    int rows;
    int runs;
  } cases[] = {{36, 20, 2}, {35, 20, 1}, {36, 26, 1}};
  for (const Case& c : cases) {
    Strip s(c.width + 10, c.rows + 6);
    const int mid = 5 + c.width / 2;
    s.Box(5, 3, mid - 1, 3 + c.rows - 1);
    s.Box(mid + 1, 3, 5 + c.width - 1, 3 + c.rows - 1);
    s.Box(mid - 1, 3, mid + 1, 3 + c.rows - 1);                 // join the halves...
    for (int y = 3; y < 3 + c.rows; ++y) s.px[(size_t)y * s.width + mid] = 0;
    s.Box(mid, 3 + c.rows - 1, mid, 3 + c.rows - 1);            // ...by one pixel at the foot
    for (int y = 3 + c.rows - 3; y < 3 + c.rows; ++y) s.px[(size_t)y * s.width + mid - 1] = 0;
    for (int y = 3 + c.rows - 3; y < 3 + c.rows; ++y) s.px[(size_t)y * s.width + mid + 1] = 0;
    Work work;
    std::vector<unsigned char> p = s.Packed();
    EXPECT_EQ(PrepareLineRuns(p.data(), s.width, s.height, CN_MODE_VERTICAL, work.w), c.runs)
        << c.width << " wide, " << c.rows << " rows";
  }
}

TEST(CharSegment, ScreeningAndShortLines) {
  FakeClassifier f;
  {
    Strip s(40, kRows);
    s.Box(10, kTop, 24, kBottom);
    Segmented g = Segment(s, &f);
    ASSERT_EQ(g.records.size(), 1u);
    EXPECT_EQ(g.rules[0], 901) << "a short line is one character";
  }
  {
    Strip s(620, kRows);
    s.Box(10, kTop, 609, kBottom);
    EXPECT_TRUE(Segment(s, &f).records.empty()) << "one run of 600 columns";
  }
  // Dots in a line of 48 rows: three 3 x 3 dots keep each other (and make one ellipsis), a lone
  // dot and 2 x 2 dots go.
  struct Case {
    int dots, side;
    size_t kept;
  } cases[] = {{3, 3, 1}, {1, 3, 0}, {3, 2, 0}};
  for (const Case& c : cases) {
    Strip s(200, 48);
    s.Box(10, 8, 39, 40);
    for (int i = 0; i < c.dots; ++i) s.Box(60 + 8 * i, 36, 60 + 8 * i + c.side - 1, 36 + c.side - 1);
    s.Box(120, 8, 149, 40);
    const Segmented g = Segment(s, &f);
    size_t dots = 0;
    for (const tagINDEX& r : g.records) dots += r.wLeft >= 60 && r.wLeft < 100;
    EXPECT_EQ(dots, c.kept) << c.dots << " dots of " << c.side;
  }
}

TEST(CharSegment, Rule999TakesAWidthFollowedBySpace) {
  FakeClassifier f;
  Strip s(600, kRows);
  int x = Squares(&s, 5, 6);
  s.Box(x, kTop, x + kCw - 1, kBottom);  // exactly cw, then a gap of 5
  s.Box(x + kCw + 5, kTop, x + kCw + 5 + 12, kBottom);
  const Segmented g = Segment(s, &f);
  const int i = RecordAt(g, x);
  ASSERT_GE(i, 0);
  EXPECT_EQ(g.rules[i], 999);
  EXPECT_EQ(g.records[i].sWidth, kCw);
  EXPECT_TRUE(f.asked.empty() || !f.Asked(x, x + kCw - 1)) << "no reading needed";
}

TEST(CharSegment, ManyRunsOfANarrowLineStopAfterTwenty) {
  FakeClassifier f;
  Strip s(251 * 8, 20);
  for (int i = 0; i < 251; ++i) s.Box(8 * i + 1, 4, 8 * i + 6, 13);  // cw = 6 blocks 2 apart
  const Segmented g = Segment(s, &f);
  EXPECT_EQ(g.runs, 251);
  EXPECT_EQ(g.trace.runsProcessed, 20);
  for (const tagINDEX& r : g.records) EXPECT_LT(r.wLeft, 20 * 8);
}

// Two halves of a character (13 + 3 + 13 columns) between squares: the pair test.
struct PairLine {
  Strip s{600, kRows};
  int a = 0, b = 0;
  PairLine() {
    a = Squares(&s, 5, 5);
    s.Box(a, kTop, a + 12, kBottom);
    s.Box(a + 4, kTop + 10, a + 8, kTop + 12);
    for (int y = kTop + 2; y < kBottom - 1; ++y) s.px[(size_t)y * s.width + a + 2] = 0;  // not a bar
    b = a + 16;
    s.Box(b, kTop, b + 12, kBottom);
    for (int y = kTop + 2; y < kBottom - 1; ++y) s.px[(size_t)y * s.width + b + 9] = 0;
    Squares(&s, b + 13 + 8, 5);
  }
};

TEST(CharSegment, PairDistanceAnchorsAndLimits) {
  struct Case {
    int pair, code, single;
    bool merged, singleAsked;
  } cases[] = {
      {55, 100, 40, true, false},   // below 56: merged at once
      {56, 100, 40, false, true},   // the left half alone reads better
      {56, 100, 70, true, true},
      {70, 0x71e, 40, true, false},  // an anchor class merges without the single reading
      {80, 0x71e, 40, false, false},
  };
  for (const Case& c : cases) {
    PairLine line;
    FakeClassifier f;
    f.Set(line.a, line.b + 12, c.pair, c.code);
    f.Set(line.a, line.a + 12, c.single);
    const Segmented g = Segment(line.s, &f);
    const int i = RecordAt(g, line.a);
    ASSERT_GE(i, 0) << c.pair;
    if (c.merged) {
      EXPECT_EQ(g.rules[i], 795) << c.pair;
      EXPECT_EQ(g.records[i].sWidth, 29) << c.pair;
      EXPECT_EQ(g.records[i].dist[0], c.pair) << "the pair's reading is kept";
    } else {
      EXPECT_FALSE(g.rules[i] == 795 && g.records[i].sWidth == 29) << c.pair;
    }
    if (c.merged) {
      EXPECT_EQ(f.Asked(line.a, line.a + 12), c.singleAsked) << c.pair;
    }
  }
}

TEST(CharSegment, ThreeSmallRunsMergeWhenTheClassifierAgrees) {
  // Three runs of 6 columns, 2 apart (span 22 <= cw + 4): rule 780 at 84 only with class 0xbc0.
  struct Case {
    int d, code;
    bool merged;
  } cases[] = {{79, 100, true}, {84, 0xbc0, true}, {84, 100, false}, {85, 0xbc0, false}};
  for (const Case& c : cases) {
    Strip s(600, kRows);
    const int x = Squares(&s, 5, 5);
    for (int i = 0; i < 3; ++i) s.Box(x + 8 * i, kTop + 3 * i, x + 8 * i + 5, kBottom - 8 + 3 * i);
    Squares(&s, x + 22 + 9, 5);
    FakeClassifier f;
    f.Set(x, x + 21, c.d, c.code);
    const Segmented g = Segment(s, &f);
    const int i = RecordAt(g, x);
    ASSERT_GE(i, 0);
    EXPECT_EQ(g.rules[i] == 780 && g.records[i].sWidth == 22, c.merged) << c.d << " " << c.code;
  }
}

TEST(CharSegment, TwoWideRunCutAtEightyButNotEightyOne) {
  // A run of two common widths whose halves touch: rule 703 accepts a left piece of 80.
  for (int d : {79, 80, 81}) {
    Strip s(600, kRows);
    const int x = Squares(&s, 5, 5);
    s.Box(x, kTop, x + 2 * kCw - 1, kBottom);
    for (int y = kTop; y <= kBottom - 3; ++y) s.px[(size_t)y * s.width + x + kCw - 1] = 0;  // a thin waist
    Squares(&s, x + 2 * kCw + 8, 5);
    FakeClassifier f;
    f.fallback = 300;
    Segmented probe = Segment(s, &f);  // learn the cut column the rule chose
    int cut = -1;
    for (const auto& a : f.asked)
      if (a.first == x && a.second > x + kCw - 6 && a.second < x + kCw + 3) cut = a.second;
    ASSERT_GE(cut, 0);
    FakeClassifier f2;
    f2.fallback = 300;
    f2.Set(x, cut, d);
    const Segmented g = Segment(s, &f2);
    const int i = RecordAt(g, x);
    ASSERT_GE(i, 0);
    EXPECT_EQ(g.rules[i] == 703, d <= 80) << d;
    if (d <= 80) {
      EXPECT_EQ(g.records[i].sWidth, cut - x + 1);
    }
  }
}

TEST(CharSegment, VeryWideRunIsCutWithoutAnyReading) {
  // 3.5 common widths, as high as the line, no valley: rule 905 cuts one width at a time.
  Strip s(600, kRows);
  const int x = Squares(&s, 5, 5);
  const int W = 7 * kCw / 2;
  s.Box(x, kTop, x + W - 1, kBottom);
  Squares(&s, x + W + 8, 5);
  FakeClassifier f;  // every reading fails
  const Segmented g = Segment(s, &f);
  const int i = RecordAt(g, x);
  ASSERT_GE(i, 0);
  EXPECT_EQ(g.rules[i], 905);
  EXPECT_NEAR(g.records[i].sWidth, kCw, 4);
  int covered = 0, pieces = 0;
  for (const tagINDEX& r : g.records)
    if (r.wLeft >= x && r.wLeft < x + W) {
      covered += r.sWidth;
      ++pieces;
    }
  EXPECT_GE(pieces, 3) << "the rest is cut again";
  EXPECT_GE(covered, W - 4);
  EXPECT_FALSE(g.trace.stepLimitHit);
}

TEST(CharSegment, LongDashBecomesTwoRecordsSharingTheMiddle) {
  Strip s(600, kRows + 8);
  const int x = Squares(&s, 5, 5);
  s.Box(x, 20, x + 2 * kCw - 1, 22);  // a dash 2 cw wide, 3 rows high, in a 48-row line
  Squares(&s, x + 2 * kCw + 8, 5);
  FakeClassifier f;
  const Segmented g = Segment(s, &f);
  const int a = RecordAt(g, x);
  ASSERT_GE(a, 0);
  ASSERT_LT(a + 1, (int)g.records.size());
  EXPECT_EQ(g.rules[a], 430);
  EXPECT_EQ(g.rules[a + 1], 431);
  const int m = x + (2 * kCw + 1) / 2;
  EXPECT_EQ(g.records[a].wLeft + g.records[a].sWidth - 1, m);
  EXPECT_EQ(g.records[a + 1].wLeft, m);
}

TEST(CharSegment, Rule727KeepsTheCutColumnInBothPieces) {
  // A narrow run, a small one, then a run that starts before one common width from the first.
  Strip s(600, kRows);
  const int x = Squares(&s, 5, 5);
  s.Box(x, kTop, x + 7, kBottom);           // run k: 8 columns
  s.Box(x + 10, kTop + 5, x + 15, kTop + 12);  // run k+1: 6 columns (S2 = 16 < 2 cw / 3)
  s.Box(x + 18, kTop, x + 45, kBottom);     // run k+2 from x + 18
  Squares(&s, x + 54, 5);
  FakeClassifier f;
  const int p = x + kCw;
  f.Set(x, p, 60);
  f.Set(x, x + 7, 90);
  const Segmented g = Segment(s, &f);
  const int i = RecordAt(g, x);
  ASSERT_GE(i, 0);
  EXPECT_EQ(g.rules[i], 727);
  EXPECT_EQ(g.records[i].wLeft + g.records[i].sWidth - 1, p);
  ASSERT_LT(i + 1, (int)g.records.size());
  EXPECT_EQ(g.records[i + 1].wLeft, p) << "the rest of run k+2 starts at the cut column";
}

TEST(CharSegment, EveryStepAdvancesOverRandomStrips) {
  std::mt19937 rng(46);
  for (int round = 0; round < 150; ++round) {
    const int h = 12 + (int)(rng() % 60), width = 60 + (int)(rng() % 900);
    Strip s(width, h);
    for (int x = (int)(rng() % 6); x < width;) {
      const int w = 1 + (int)(rng() % (3 * h)), t = (int)(rng() % (h / 2)), b = h / 2 + (int)(rng() % (h / 2));
      s.Box(x, t, x + w - 1, b);
      if (rng() % 3 == 0) s.Box(x + w / 2, 0, x + w / 2, h - 1);
      x += w + (int)(rng() % 8);
    }
    FakeClassifier f;
    for (int i = 0; i < 400; ++i) {
      const int a = (int)(rng() % width);
      f.Set(a, a + (int)(rng() % (2 * h)), (int)(rng() % 120), rng() % 4 == 0 ? 0x71e : 100);
    }
    f.fallback = (int)(rng() % 2) ? 60 : CN_NO_DISTANCE;
    const int mode = rng() % 2 ? CN_MODE_HORIZONTAL : CN_MODE_VERTICAL;
    const Segmented g = Segment(s, &f, mode);
    ASSERT_GE(g.runs, 0);
    EXPECT_FALSE(g.trace.stepLimitHit) << "round " << round;
    // Each step advances the run index or shortens the run: at most one step per column and run.
    EXPECT_LE(g.trace.steps, width + g.runs + 1) << "round " << round;
    for (const tagINDEX& r : g.records) {
      EXPECT_GE(r.sWidth, 1);
      EXPECT_LE(r.wLeft + r.sWidth, width + 8);
    }
  }
}
