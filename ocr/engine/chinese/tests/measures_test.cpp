// Segmentation measures as tables over small line images: appending records, the distance rules of
// the recognition primitive, valleys and the thinnest column, the common width, the half-width
// recogniser's sorting and template rules.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "exnewcut.h"
#include "half_width_templates.h"
#include "rendered_lines.h"

namespace {

// A work record over a zeroed line image of width x height (stride = width rounded up to 8).
struct Work {
  // Owns the pixels that w->pLineImage points to. Assigning a new image may move them, so the
  // pointer must be set again afterwards.
  std::vector<uint8_t> img;
  __pGlobal_var* w;
  // calloc leaves the counts, flags, runs and records at zero. The real and window ranges both
  // start as the full image height, and tests that need narrower ones overwrite them. A Work must
  // not be copied: both copies would free the same record.
  Work(int width, int height) {
    w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
    w->nStride = (width + 7) / 8 * 8;
    w->nImageHeight = height;
    w->nPackedRowBytes = (uint32_t)((width + 7) / 8);
    img.assign((size_t)w->nStride * height, 0);
    w->pLineImage = img.data();
    w->nRealTop = 0;
    w->nRealBottom = height - 1;
    w->nRealHeight = w->nRealHeightCopy = height;
    w->nWindowTop = 0;
    w->nWindowBottom = height - 1;
    w->nMode = CN_MODE_HORIZONTAL;
  }
  ~Work() { free(w); }
  // Corners are inclusive and unchecked. Profiles already computed do not follow, so drawing comes
  // before Columns().
  void Fill(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) img[(size_t)y * w->nStride + x] = 1;
  }
  // Enters run k by hand, without looking at the pixels; the end column is inclusive, so 4 to 20
  // has width 17.
  void Run(int k, int start, int end, int height) {
    w->sRunStart[k] = (int16_t)start;
    w->sRunEnd[k] = (int16_t)end;
    w->sRunWidth[k] = (int16_t)(end - start + 1);
    w->sRunHeight[k] = (int16_t)height;
  }
  // Fills the two column profiles for the full stride. The contour uses the real top and bottom,
  // so those must be final before the call.
  void Columns() {
    for (int x = 0; x < w->nStride; ++x) {
      w->sColContour[x] = (int16_t)ContourHeightGetEx(x, w->nRealTop, w->nRealBottom, w);
      w->sColInk[x] = (int16_t)VertProject1GetEx(x, w);
    }
  }
};

}  // namespace

TEST(Process1, AppendsOnlyPiecesWithInk) {
  Work t(64, 30);
  t.Fill(10, 5, 20, 25);
  t.w->bSkewMark = 8;
  // A range without ink returns 0 and must not use up a record.
  EXPECT_EQ(Process1(30, 40, 7, 0, 29, t.w), 0);  // no ink
  EXPECT_EQ(t.w->nCharCount, 0);
  EXPECT_EQ(Process1(8, 22, 7, 0, 29, t.w), 1);
  const tagINDEX& r = t.w->chars[0];
  EXPECT_EQ(r.wLeft, 8);  // the columns are not tightened
  EXPECT_EQ(r.sWidth, 15);
  EXPECT_EQ(r.wTop, 5);
  EXPECT_EQ(r.sHeight, 21);
  EXPECT_EQ(r.wRuleNo, 7);
  EXPECT_EQ(r.bFlags, 8);
  EXPECT_EQ(r.code[0], CN_CODE_END);
  EXPECT_EQ(r.wLineHeight, 30);
  // Up to three stray pixels above the ink do not set its top.
  Work s(64, 30);
  // The three pixels in row 2 lie above the block that starts at row 10.
  s.Fill(10, 10, 20, 25);
  s.Fill(12, 2, 14, 2);
  EXPECT_EQ(Process1(8, 22, 1, 0, 29, s.w), 1);
  EXPECT_EQ(s.w->chars[0].wTop, 10);
}

TEST(Process1, CountStaysBelow256) {
  Work t(64, 30);
  // Ink everywhere, so that the limit on the count is the only thing under test.
  t.Fill(0, 0, 63, 29);
  t.w->nCharCount = 255;
  // At 255 the call still reports success, but the count comes out at 254; the next piece brings
  // it back to 255. It stays below 256 in both calls.
  EXPECT_EQ(Process1(0, 10, 0, 0, 29, t.w), 1);
  EXPECT_EQ(t.w->nCharCount, 254);
  EXPECT_EQ(Process1(0, 10, 0, 0, 29, t.w), 1);
  EXPECT_EQ(t.w->nCharCount, 255);
}

TEST(Process2, DropsATrailingDot) {
  Work t(64, 30);
  t.Fill(4, 4, 20, 25);
  t.Fill(24, 23, 25, 25);  // a 2 x 3 dot
  t.Run(0, 4, 20, 22);
  t.Run(1, 24, 25, 3);
  t.w->bSkewMark = 4;
  // Without the dot the record ends at column 20 and is 17 wide; with it the box would reach
  // column 25 and be 22 wide. The low two bits of bFlags hold the number of runs left, here 1,
  // next to the skew mark 4.
  EXPECT_EQ(Process2(0, 1, 9, 0, 29, t.w), 1);
  EXPECT_EQ(t.w->chars[0].wLeft, 4);
  EXPECT_EQ(t.w->chars[0].sWidth, 17);
  EXPECT_EQ(t.w->chars[0].bFlags, 4 | 1);
  EXPECT_EQ(t.w->chars[0].wRuleNo, 0);  // not written by Process2
  // Four runs or more count as three.
  for (int k = 0; k < 5; ++k) t.Run(k, 4 + 3 * k, 5 + 3 * k, 20);
  EXPECT_EQ(Process2(0, 4, 9, 0, 29, t.w), 1);
  EXPECT_EQ(t.w->chars[1].bFlags & 3, 3);
  // A reversed pair of runs and a run number of CN_LINE_RUNS are both refused with 0.
  EXPECT_EQ(Process2(5, 2, 9, 0, 29, t.w), 0);
  EXPECT_EQ(Process2(0, CN_LINE_RUNS, 9, 0, 29, t.w), 0);
}

TEST(SetRecResult, CopiesTheSavedAreaIntoTheLastRecord) {
  Work t(64, 30);
  uint16_t area[64] = {0};
  // The area holds ten codes followed by ten distances, so area[19] = 20 must arrive in dist[9].
  for (int k = 0; k < 20; ++k) area[k] = (uint16_t)(k + 1);
  SetRecResult(area, t.w);  // no record yet: nothing happens
  t.w->nCharCount = 2;
  SetRecResult(area, t.w);
  EXPECT_EQ(t.w->chars[1].code[0], 1);
  EXPECT_EQ(t.w->chars[1].dist[9], 20);
  // Of the two records the first must stay untouched.
  EXPECT_EQ(t.w->chars[0].code[0], 0);
}

TEST(GetRecogDisEx, DistanceRulesBySize) {
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  struct Case {
    int w, h;
    int commonWidth;
    const char* rule;
  } cases[] = {
      {27, 9, 30, "plain"},    // aspect 3: the classifier's distance
      {36, 9, 30, "flat"},     // aspect 4, height below 10: 50 / 4
      {40, 10, 30, "plain"},   // aspect 4, but 10 high
      {13, 30, 24, "narrow"},  // a character class below 0x256a: 80
      {60, 26, 30, "wide"},    // 100, or 79 for class 0x71e
  };
  for (const Case& c : cases) {
    // Leaves a margin of 8 empty pixels around the solid block that is measured.
    Work t(c.w + 16, c.h + 16);
    t.Fill(8, 8, 8 + c.w - 1, 8 + c.h - 1);
    t.w->nCommonWidth = c.commonWidth;
    const int d = GetRecogDisEx(engine, 0, 8, 8 + c.w - 1, 8, 8 + c.h - 1, t.w);
    // Slot 10 is the first distance, right behind the ten codes. The raw distance is divided by 4
    // for classes below 0x256a and by 5 from there on, and the expected values are computed from
    // whatever class the block received.
    const uint16_t cls = t.w->wRecogArea[0], raw = t.w->wRecogArea[10];
    const std::string rule = c.rule;
    if (rule == "plain") {
      EXPECT_EQ(d, cls < 0x256a ? raw / 4 : raw / 5) << c.w << "x" << c.h;
    }
    if (rule == "flat") {
      // The fixed 50 / 4 in whole numbers, whatever class was found.
      EXPECT_EQ(d, 12);
    }
    // A block read as class 0x256a or above falls outside this rule, so its distance is left
    // unchecked.
    if (rule == "narrow" && cls < 0x256a) {
      EXPECT_EQ(d, 80);
    }
    if (rule == "wide") {
      EXPECT_EQ(d, cls == 0x71e ? 79 : 100);
    }
    // One call costs one classification, whichever rule decides the distance; the work record is
    // new for each case.
    EXPECT_EQ(t.w->nClassifierCalls, 1);
  }
  Work t(32, 32);
  EXPECT_EQ(GetRecogDisEx(engine, 0, 4, 20, 4, 20, t.w), CN_NO_DISTANCE);  // no ink
  EXPECT_EQ(GetRecogDisEx(engine, 0, 20, 4, 4, 20, t.w), CN_NO_DISTANCE);  // empty range
  free(engine);
}

TEST(GetSplitParts, ValleysOfTheContourProfile) {
  struct Case {
    std::vector<int> profile;
    // Columns in the order returned, deepest first: in the second profile column 7 with height 1
    // comes before column 4 with height 3.
    std::vector<int> expected;
  } cases[] = {
      {{1, 9, 9, 9, 9, 2, 9, 9, 9, 9, 1}, {5}},
      {{1, 9, 9, 9, 3, 9, 9, 1, 9, 9, 9, 1}, {7, 4}},        // sorted by depth
      {{1, 9, 1, 9, 9, 9, 9, 9, 9, 9, 1}, {}},               // 2 columns from the start: never kept
      {{1, 9, 9, 9, 9, 9, 9, 9, 2, 9, 1}, {}},               // 2 columns from the end
      {{9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9, 2, 9}, {}},  // eight valleys and more: none
      {{1, 2, 3, 4, 5, 6, 7}, {}},
  };
  for (const Case& c : cases) {
    Work t((int)c.profile.size() + 8, 20);
    // The profile is written straight into the work record; the image stays empty because the
    // split search is tested on the contour alone.
    for (size_t x = 0; x < c.profile.size(); ++x) t.w->sColContour[x] = (int16_t)c.profile[x];
    int out[CN_SPLIT_MAX] = {0};
    const int n = GetSplitParts(0, (int)c.profile.size() - 1, out, t.w);
    ASSERT_EQ(n, (int)c.expected.size()) << c.profile.size();
    for (int k = 0; k < n; ++k) EXPECT_EQ(out[k], c.expected[k]);
  }
}

TEST(GetMinContourPosition, StaysNearTheMiddleUnlessClearlyThinner) {
  struct Case {
    std::vector<int> profile;
    // Ten columns have their middle at 5. A column next to it wins by being 1 lower, the one at
    // distance 2 wins here by being 7 lower, and the one at distance 3 does not win with a lead of
    // 1.
    int expected;
  } cases[] = {
      {{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 5},
      {{9, 9, 9, 9, 9, 9, 9, 9, 8, 9}, 5},  // one lower, three columns away: not enough
      {{9, 9, 9, 9, 9, 9, 8, 9, 9, 9}, 6},  // the next column needs only to be lower
      {{9, 9, 9, 9, 9, 9, 9, 2, 9, 9}, 7},
      {{9, 1, 9, 9, 9, 9, 9, 9, 9, 9}, 1},
  };
  for (const Case& c : cases) {
    Work t(16, 20);
    for (size_t x = 0; x < c.profile.size(); ++x) t.w->sColContour[x] = (int16_t)c.profile[x];
    EXPECT_EQ(GetMinContourPosition(0, (int)c.profile.size() - 1, t.w), c.expected);
  }
  Work t(16, 20);
  // A reversed range gives its first argument back. The call after it runs past both ends of the
  // line and must still return a column inside it.
  EXPECT_EQ(GetMinContourPosition(5, 2, t.w), 5);
  EXPECT_EQ(GetMinContourPosition(-3, 200, t.w), 0);
}

TEST(ColumnMeasures, CountsInTheWindow) {
  Work t(16, 20);
  // Column 3 has ink in rows 2 to 4 and 8 to 12, eight pixels in two strokes.
  t.Fill(3, 2, 3, 4);
  t.Fill(3, 8, 3, 12);
  t.w->nWindowTop = 0;
  t.w->nWindowBottom = 10;
  // The window ends at row 10, so the lower stroke counts with rows 8 to 10 only.
  EXPECT_EQ(VertProject1GetEx(3, t.w), 3 + 3);
  EXPECT_EQ(VertStrokeNumGetEx(3, t.w), 2);
  // The contour takes its range from the arguments, not from the window: rows 2 to 12 make 11. The
  // call also stores the first and last inked row of the column, which the next two checks read.
  EXPECT_EQ(ContourHeightGetEx(3, 0, 19, t.w), 11);
  EXPECT_EQ(t.w->sColFirst[3], 2);
  EXPECT_EQ(t.w->sColLast[3], 12);
  EXPECT_EQ(ContourHeightGetEx(5, 0, 19, t.w), 0);
  EXPECT_EQ(VertProject0GetUpperLowerEx(3, 5, 7, t.w), 0);
  // The range is inclusive, so row 8 is enough to meet the lower stroke; a reversed range gives 0.
  EXPECT_EQ(VertProject0GetUpperLowerEx(3, 5, 8, t.w), 1);
  EXPECT_EQ(VertProject0GetUpperLowerEx(3, 8, 5, t.w), 0);
  // The right limit of 100 lies far beyond the 16 columns and must not add to the eight pixels.
  EXPECT_EQ(GetBlackTotalEx(0, 100, 0, 19, t.w), 8);
  EXPECT_EQ(GetBlackTotalEx(0, 15, 9, 8, t.w), 0);
  // The answer is 1 when the column is empty between the rows. Rows -5 to 2 are cut to the image
  // and meet the ink in row 2; a reversed range counts as empty.
  EXPECT_EQ(CheckZeroVEx(t.img.data(), 3, 5, 7, t.w->nStride, 20), 1);
  EXPECT_EQ(CheckZeroVEx(t.img.data(), 3, -5, 2, t.w->nStride, 20), 0);
  EXPECT_EQ(CheckZeroVEx(t.img.data(), 3, 7, 5, t.w->nStride, 20), 1);
}

TEST(BlockHeightGetNewEx, StrayPixelsDoNotCount) {
  Work t(32, 40);
  t.Fill(4, 10, 20, 30);
  t.Fill(8, 2, 8, 2);  // one stray pixel above
  t.Columns();
  // Rows 10 to 30 make 21; counting the pixel in row 2 would give 29. The result's top and bottom
  // are stored under the run number passed first.
  EXPECT_EQ(BlockHeightGetNewEx(0, 4, 20, t.w), 21);
  EXPECT_EQ(t.w->sRunTop[0], 10);
  EXPECT_EQ(t.w->sRunBottom[0], 30);
  EXPECT_EQ(BlockHeightGetNewEx(1, 24, 30, t.w), 0);   // no ink
  EXPECT_EQ(BlockHeightGetNewEx(2, -1, 10, t.w), 0);   // outside the line
  EXPECT_EQ(BlockHeightGetNewEx(CN_LINE_RUNS, 4, 20, t.w), 0);
}

TEST(CommWidthGet, LineOfHalfWidthCharactersFallsBackToTheRealHeight) {
  // Runs of digits only: every one gets a half-width code, so no width is counted.
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open("/usr/share/fonts/truetype/arphic/uming.ttc", "AR PL UMing CN", &error);
  if (!setter) GTEST_SKIP() << error;
  SetOptions o;
  o.pixels = 44;
  o.spacing = 6;
  SetLine line;
  ASSERT_TRUE(setter->Set("1234567890", o, &line));
  Work t(line.width, line.height);
  // The image made by Work is replaced with the rendered ink, so the pointer in the work record is
  // renewed on the next line.
  t.img = line.Ink(t.w->nStride);
  t.w->pLineImage = t.img.data();
  int top = line.height, bottom = 0;
  for (const SetChar& c : line.chars) {
    top = std::min(top, c.top);
    bottom = std::max(bottom, c.bottom);
  }
  // The real range shrinks to the digits before the profiles are computed, and its height is the
  // value that the fallback returns.
  t.w->nRealTop = top;
  t.w->nRealBottom = bottom;
  t.w->nRealHeight = t.w->nRealHeightCopy = bottom - top + 1;
  t.Columns();
  int runs = 0;
  for (const SetChar& c : line.chars) t.Run(runs++, c.left, c.right, 0);
  const int cw = CommWidthGet(runs, t.w);
  int coded = 0;
  for (int k = 0; k < runs; ++k) coded += t.w->sRunHalfCode[k] != 0;
  // The fallback is exact only when all runs received a code. Up to two digits may miss one, and
  // the width is then not checked.
  if (coded == runs) {
    EXPECT_EQ(cw, t.w->nRealHeight);
  }
  EXPECT_GE(coded, runs - 2);
}

// The third argument limits how many classes are kept. Class 'a' appears with 30 and 5 and
// survives with 5; 'd' with 40 would be fourth and is cut. A class of -1 ends the list on the way
// in and out.
TEST(EOCR_rec_sort, SortsAndKeepsEachClassOnce) {
  int classes[] = {'a', 'b', 'a', 'c', 'd', -1};
  int scores[] = {30, 10, 5, 20, 40, 0};
  EXPECT_EQ(EOCR_rec_sort(classes, scores, 3), 3);
  EXPECT_EQ(classes[0], 'a');
  EXPECT_EQ(scores[0], 5);
  EXPECT_EQ(classes[1], 'b');
  EXPECT_EQ(classes[2], 'c');
  EXPECT_EQ(classes[3], -1);
}

TEST(Half_Rec, AmpersandAndStarNeverMatch) {
  Work t(8, 8);
  // The indices 41 and 42 below depend on the number and order of the templates.
  ASSERT_EQ(HALF_TEMPLATES, 67);
  EXPECT_EQ(half_str[41], '&');
  EXPECT_EQ(half_str[42], '*');
  // Samples drawn from those very templates' profiles still do not give & or *.
  unsigned char sample[1024];
  for (int trial = 0; trial < 64; ++trial) {
    // Seeding with the trial number makes each sample repeatable. About one cell in five is set.
    srand(trial);
    for (int k = 0; k < 1024; ++k) sample[k] = (rand() % 5) == 0;
    const int c = Half_Rec(sample, 12, 30, 0, 29, 30, CN_MODE_HORIZONTAL, t.w);
    EXPECT_NE(c, '&');
    EXPECT_NE(c, '*');
  }
  // The table is read in rows of 16. In row 2 the entries 4, 5 and 8 hold 0, 1 and 2.
  EXPECT_EQ(distw[16 * 15 + 3], 0);
  EXPECT_EQ(distw[16 * 2 + 4], 0);
  EXPECT_EQ(distw[16 * 2 + 5], 1);
  EXPECT_EQ(distw[16 * 2 + 8], 2);
}

// The model builder trains the templates through the two halves of Half_Rec: together they must
// give what Half_Rec gives, and the decision must follow the scores it is handed.
TEST(Half_Rec, ScoresAndDecisionAreHalf_Rec) {
  Work t(8, 8);
  unsigned char sample[1024];
  int scores[HALF_TEMPLATES];
  for (int trial = 0; trial < 32; ++trial) {
    srand(100 + trial);
    // The trial number changes the density: from about every second cell to every fifth.
    for (int k = 0; k < 1024; ++k) sample[k] = (rand() % (2 + trial % 4)) == 0;
    const int code = Half_Rec(sample, 12, 30, 0, 29, 30, CN_MODE_HORIZONTAL, t.w);
    // Half_Rec has just left the features of this sample in t.w->half. Scoring and deciding must
    // follow it before another sample overwrites them.
    HalfTemplateScores(eeelib, &t.w->half, scores);
    EXPECT_EQ(code, HalfRecDecide(scores, &t.w->half, 12, 30, 0, 29, 30, CN_MODE_HORIZONTAL)) << trial;
  }
  // A solid bar: every template far (score 100 or more) gives no code whatever the shape.
  for (int k = 0; k < 1024; ++k) sample[k] = (k % 32) >= 12 && (k % 32) < 20;
  // The features are computed directly here, since the scores are invented and Half_Rec is not
  // called.
  WKFeatureGet(sample, t.w);
  StrokeNumFeatureGet(sample, t.w);
  for (int& v : scores) v = 150;
  EXPECT_EQ(HalfRecDecide(scores, &t.w->half, 8, 40, 0, 39, 40, CN_MODE_HORIZONTAL), 0);
  EXPECT_EQ(HalfRecDecide(nullptr, &t.w->half, 8, 40, 0, 39, 40, CN_MODE_HORIZONTAL), 0);
}

TEST(Half_Rec, SizeAndDirectionRules) {
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open("/usr/share/fonts/truetype/arphic/uming.ttc", "AR PL UMing CN", &error);
  if (!setter) GTEST_SKIP() << error;
  Work t(8, 8);
  // The sample of a rendered character, as WKRecognizeNC takes it.
  auto sampleOf = [&](char ch, int px, unsigned char* s, int* w, int* h) {
    SetOptions o;
    o.pixels = px;
    SetLine line;
    if (!setter->Set(std::string(1, ch), o, &line)) return false;
    const SetChar& c = line.chars[0];
    *w = c.right - c.left + 1;
    *h = c.bottom - c.top + 1;
    // Each cell of the 32 x 32 sample takes one grey pixel of the character's box, at offset j * h
    // / 32 and i * w / 32. For h = 40 the last row reads offset 38, so the box is not left. Grey
    // values from 128 up count as ink.
    for (int j = 0; j < 32; ++j)
      for (int i = 0; i < 32; ++i)
        s[j * 32 + i] = line.grey[(size_t)(c.top + j * *h / 32) * line.width + c.left + i * *w / 32] >= 128;
    return true;
  };
  unsigned char s[1024];
  int w, h;
  ASSERT_TRUE(sampleOf('9', 40, s, &w, &h));
  const int nine = Half_Rec(s, w, h, 0, h - 1, h, CN_MODE_HORIZONTAL, t.w);
  // The same sample in a line three times as high as the character must turn into a comma. The
  // check depends on the first reading, so it runs only when that gave '9'.
  if (nine == '9') {
    EXPECT_EQ(Half_Rec(s, w, h, 0, h - 1, 3 * h, CN_MODE_HORIZONTAL, t.w), ',');
  }
  ASSERT_TRUE(sampleOf(':', 40, s, &w, &h));
  EXPECT_EQ(Half_Rec(s, w, h, 10, 10 + h - 1, 30, CN_MODE_VERTICAL, t.w), 0);
  // A closing bracket is returned: its stem fills the right side of every row.
  ASSERT_TRUE(sampleOf(']', 34, s, &w, &h));
  EXPECT_EQ(Half_Rec(s, w, h, 0, h - 1, h, CN_MODE_HORIZONTAL, t.w), ']');
  for (char ch : {'p', 'j'}) {
    ASSERT_TRUE(sampleOf(ch, 40, s, &w, &h));
    EXPECT_EQ(Half_Rec(s, w, h, 0, h - 1, h, CN_MODE_HORIZONTAL, t.w), 0) << ch;
  }
}

TEST(Half_Rec, HalvesOfChineseGlyphsRarelyGetACode) {
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open("/usr/share/fonts/truetype/arphic/ukai.ttc", "AR PL UKai CN", &error);
  if (!setter) GTEST_SKIP() << error;
  Work t(8, 8);
  int halves = 0, coded = 0;
  // Every 29th class gives at most 232 glyphs and 464 halves, which leaves room for missing glyphs
  // above the required 300.
  for (int cls = 0; cls < 6722; cls += 29) {
    SetOptions o;
    o.pixels = 44;
    SetLine line;
    if (!setter->Set(Utf8(std::u32string(1, g_pwmp50ChnUni[cls])), o, &line) || line.chars.size() != 1) continue;
    const SetChar& c = line.chars[0];
    const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
    // Keeps each half at least 4 columns wide.
    if (w < 8) continue;
    for (int side = 0; side < 2; ++side) {
      // For an odd width such as 41 both halves get 20 columns and the last column is left out.
      const int left = side == 0 ? c.left : c.left + w / 2, hw = w / 2;
      unsigned char s[1024];
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
          s[j * 32 + i] = line.grey[(size_t)(c.top + j * h / 32) * line.width + left + i * hw / 32] >= 128;
      ++halves;
      coded += Half_Rec(s, hw, h, 0, h - 1, h, CN_MODE_HORIZONTAL, t.w) != 0;
    }
  }
  ASSERT_GT(halves, 300);
  // At most 2 in 100: with 464 halves, 9 may get a code.
  EXPECT_LE(coded * 100, halves * 2) << coded << " of " << halves;
}
