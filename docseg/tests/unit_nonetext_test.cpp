// Classification of large components on small drawn pages of character height 20: the page-sized
// drawing, solid and empty blocks, rules, the dense bar, the table framed by two rules, the rules
// collected from a text-like ruled component, the free components handed on, and every allocation
// of one classification failed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "alloc_failure.h"
#include "large_cnc_harness.h"
#include "page_util.h"

namespace {

constexpr int kH = 20;  // character height of the drawn pages

// Regions of each array after the classification. A component added to Pictures k times ends in
// one picture region that holds it k times (the gathering of step 3 merges the regions in turn),
// so pictureEntries counts the additions.
struct Counts {
  int tables, pictures, pictureEntries, hrules, vrules, drawings, free;
  bool operator==(const Counts& o) const {
    return tables == o.tables && pictures == o.pictures && pictureEntries == o.pictureEntries &&
           hrules == o.hrules && vrules == o.vrules && drawings == o.drawings && free == o.free;
  }
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{tables " << c.tables << ", pictures " << c.pictures << " (entries " << c.pictureEntries
            << "), hrules " << c.hrules << ", vrules " << c.vrules << ", drawings " << c.drawings << ", free "
            << c.free << "}";
}

Counts CountsOf(const LargeCNCRun& r) {
  int entries = 0;
  for (int i = 0; i < r.Pictures.nSize; i++) entries += r.Pictures.At(i)->Count();
  return Counts{r.Tables.nSize, r.Pictures.nSize, entries, r.HRules.nSize, r.VRules.nSize, r.Drawings.nSize,
                r.FreeCNCs.nSize};
}

// Character-sized blocks, 12 x 18, in a row from x0 to x1 at top y.
void Words(Page& p, int x0, int x1, int y) {
  for (int x = x0; x + 12 <= x1; x += 16) p.Fill(x, y, x + 11, y + 17);
}

// A box outline of the given stroke.
void Box(Page& p, int l, int t, int r, int b, int stroke) {
  p.Fill(l, t, r, t + stroke - 1);
  p.Fill(l, b - stroke + 1, r, b);
  p.Fill(l, t, l + stroke - 1, b);
  p.Fill(r - stroke + 1, t, r, b);
}

TEST(CutLargeCNC, ShapeCasesGiveTheirRegions) {
  struct Case {
    const char* what;
    int w, h;
    void (*draw)(Page&);
    Counts want;
  } cases[] = {
      {"a page covered with ink is a drawing", 400, 300, [](Page& p) { p.Fill(0, 0, 399, 299); },
       {0, 0, 0, 0, 0, 1, 0}},
      {"a solid block 4h x 4h is a picture twice", 400, 300, [](Page& p) { p.Fill(100, 100, 180, 180); },
       {0, 1, 2, 0, 0, 0, 0}},
      {"a solid block 6h x 6h is a picture four times", 400, 300, [](Page& p) { p.Fill(100, 100, 220, 220); },
       {0, 1, 4, 0, 0, 0, 0}},
      {"a line 12h wide and 1 pixel high is a horizontal rule", 400, 300,
       [](Page& p) { p.Fill(50, 100, 290, 100); }, {0, 0, 0, 1, 0, 0, 0}},
      {"a line 12h high and 1 pixel wide is a vertical rule", 400, 300,
       [](Page& p) { p.Fill(100, 20, 100, 260); }, {0, 0, 0, 0, 1, 0, 0}},
      {"a dense bar 15h x 2.5h is a picture twice", 400, 300, [](Page& p) { p.Fill(50, 100, 350, 150); },
       {0, 1, 2, 0, 0, 0, 0}},
      {"character-sized blocks stay free", 400, 300, [](Page& p) { Words(p, 50, 200, 100); },
       {0, 0, 0, 0, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    Page p(c.w, c.h);
    c.draw(p);
    LargeCNCRun run(p, 100);
    ASSERT_EQ(0, run.PrepareAsDrawn(kH)) << c.what;
    EXPECT_EQ(0, run.Cut()) << c.what;
    EXPECT_EQ(c.want, CountsOf(run)) << c.what;
    EXPECT_EQ(nullptr, run.doc->pLineMap) << c.what;
  }
}

// An empty box is too sparse for a picture by its ink alone: only the ruled test makes it one
// (picture-like, 2). Its rules are found once they are long enough for a grid (200 pixels after
// the byte rounding of the scan), and then they box the picture in (flag 1).
TEST(CutLargeCNC, EmptyBoxesGoToTheTableTestAndComeOutPictures) {
  struct Case {
    int side, flag;
  } cases[] = {{200, 0}, {400, 1}};
  for (const Case& c : cases) {
    Page p(600, 600);
    Box(p, 100, 100, 100 + c.side, 100 + c.side, 2);
    LargeCNCRun run(p, 100);
    ASSERT_EQ(0, run.PrepareAsDrawn(kH));
    ASSERT_EQ(0, run.Cut());
    ASSERT_EQ(1, run.Pictures.nSize) << c.side;
    EXPECT_EQ(c.flag, run.Pictures.At(0)->nFlag) << c.side;
  }
}

// A table without inner rules between two rules 600 wide and 200 apart: four rows of words in
// three columns.
Page RulePairPage(bool ruleBetweenInArray) {
  Page p(1100, 420);
  p.Fill(100, 100, 700, 101);
  p.Fill(100, 300, 700, 301);
  for (int y : {120, 160, 200, 240})
    for (int x : {150, 350, 550}) Words(p, x, x + 100, y);
  // A rule elsewhere, between the two in the order of tops but not aligned with them.
  if (ruleBetweenInArray) p.Fill(760, 200, 1060, 201);
  return p;
}

TEST(CutLargeCNC, TwoAlignedRulesFrameATableHoldingBoth) {
  for (bool between : {false, true}) {
    LargeCNCRun run(RulePairPage(between), 100);
    ASSERT_EQ(0, run.PrepareAsDrawn(kH));
    ASSERT_EQ(0, run.Cut());
    ASSERT_EQ(1, run.Tables.nSize) << between;
    CRegion* t = run.Tables.At(0);
    EXPECT_EQ(CRegion::TABLE, t->attribute);
    EXPECT_EQ(100, t->rect.left);
    EXPECT_EQ(100, t->rect.top);
    EXPECT_EQ(301, t->rect.bottom);
    // Both rules and every word went into the table; the rule elsewhere stays a rule.
    EXPECT_EQ(2 + 12 * 6, t->Count()) << between;
    EXPECT_EQ(between ? 1 : 0, run.HRules.nSize);
    EXPECT_EQ(0, run.FreeCNCs.nSize);
  }
}

TEST(CutLargeCNC, FreeComponentsAreHandedOnInOrderOfTheirTops) {
  Page p(400, 300);
  Words(p, 50, 120, 200);
  Words(p, 50, 120, 40);
  p.Fill(50, 100, 290, 100);
  LargeCNCRun run(p, 100);
  ASSERT_EQ(0, run.PrepareAsDrawn(kH));
  ASSERT_EQ(0, run.Cut());
  ASSERT_EQ(8, run.FreeCNCs.nSize);
  for (int i = 1; i < run.FreeCNCs.nSize; i++)
    EXPECT_LE(((BlockIndex*)run.FreeCNCs.pData[i - 1])->rect.top, ((BlockIndex*)run.FreeCNCs.pData[i])->rect.top);
}

// A table framed by two rules, and across it the top rule of a frame around many words: the
// frame is text-like (a drawing), its rules are collected, and in mode 1 those meeting the table
// are dropped.
TEST(CutLargeCNC, Mode1DropsCollectedRulesThatMeetATable) {
  Page p(1100, 900);
  p.Fill(100, 100, 700, 100);
  p.Fill(100, 300, 700, 300);
  for (int y : {120, 160, 230, 260})
    for (int x : {150, 350, 550}) Words(p, x, x + 100, y);
  Box(p, 50, 200, 1000, 800, 2);
  for (int y : {420, 500, 580, 660}) Words(p, 70, 980, y);
  for (int mode : {0, 1}) {
    LargeCNCRun run(p, 100, mode);
    ASSERT_EQ(0, run.PrepareAsDrawn(kH));
    ASSERT_EQ(0, run.Cut());
    ASSERT_EQ(1, run.Tables.nSize) << mode;
    EXPECT_EQ(1, run.Drawings.nSize) << mode;
    EXPECT_EQ(2, run.VRules.nSize) << mode;
    // The frame's top and bottom and the table's lower rule as the frame's search saw it; in
    // mode 1 only the bottom, which lies below the table.
    EXPECT_EQ(mode == 1 ? 1 : 3, run.HRules.nSize) << mode;
    if (mode == 1 && run.HRules.nSize == 1) {
      EXPECT_GE(run.HRules.At(0)->rect.top, 790);
    }
  }
}

// Two rules at the same height far apart across the page, with a word in the gap: in mode 1 they
// become one rule that takes the word.
TEST(CutLargeCNC, Mode1JoinsARuleSplitAcrossThePage) {
  Page p(1200, 600);
  p.Fill(20, 100, 300, 101);
  p.Fill(900, 100, 1180, 101);
  Words(p, 500, 560, 90);
  for (int mode : {0, 1}) {
    LargeCNCRun run(p, 100, mode);
    ASSERT_EQ(0, run.PrepareAsDrawn(kH));
    ASSERT_EQ(0, run.Cut());
    if (mode == 0) {
      EXPECT_EQ(2, run.HRules.nSize);
      EXPECT_EQ(4, run.FreeCNCs.nSize);
    } else {
      ASSERT_EQ(1, run.HRules.nSize);
      EXPECT_EQ(2 + 4, run.HRules.At(0)->Count());
      EXPECT_EQ(0, run.FreeCNCs.nSize);
      EXPECT_EQ(20, run.HRules.At(0)->rect.left);
      EXPECT_EQ(1180, run.HRules.At(0)->rect.right);
    }
  }
}

// A page of 16,000 x 10,000 pixels (wider than any fixed row buffer of the search would hold)
// with a ruled table 15,000 pixels wide: the search, the tests and the classification stay on
// their buffers (the sanitizers watch) and find the table.
TEST(CutLargeCNC, APage16000By10000WithAWideTable) {
  Page p(16000, 10000);
  const int left = 400, right = 15400, top = 1000, bottom = 9000;
  for (int k = 0; k <= 8; k++) p.Fill(left, top + k * 1000, right, top + k * 1000 + 2);
  for (int k = 0; k <= 6; k++) p.Fill(left + k * 2500, top, left + k * 2500 + 2, bottom);
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 6; c++) Words(p, left + c * 2500 + 200, left + c * 2500 + 600, top + r * 1000 + 400);
  LargeCNCRun run(p, 300);
  ASSERT_EQ(0, run.PrepareAsDrawn(kH));
  ASSERT_EQ(0, run.Cut());
  ASSERT_EQ(1, run.Tables.nSize);
  EXPECT_EQ(left, run.Tables.At(0)->rect.left);
  EXPECT_EQ(right + 2, run.Tables.At(0)->rect.right);
  EXPECT_EQ(0, run.FreeCNCs.nSize);
}

// The verdicts as one number: tables, pictures and horizontal rules.
int Summary(const LargeCNCRun& run) { return run.Tables.nSize * 100 + run.Pictures.nSize * 10 + run.HRules.nSize; }

// Each allocation of the classification (the page prepared without failures) failed in turn.
TEST(CutLargeCNC, EveryAllocationFailedInTurn) {
  Page boxed(400, 400);
  Box(boxed, 100, 100, 300, 300, 2);
  boxed.Fill(20, 350, 300, 350);
  Words(boxed, 20, 90, 20);
  for (const Page& p : {RulePairPage(true), boxed}) {
    int normal;
    {
      LargeCNCRun run(p, 100);
      ASSERT_EQ(0, run.PrepareAsDrawn(kH));
      ASSERT_EQ(0, run.Cut());
      normal = Summary(run);
    }
    for (long n = 1;; n++) {
      LargeCNCRun run(p, 100);
      ASSERT_EQ(0, run.PrepareAsDrawn(kH));
      docseg_alloc_fail_at(n);
      const int r = run.Cut();
      const long asked = docseg_alloc_count();
      docseg_alloc_fail_at(0);
      EXPECT_EQ(nullptr, run.doc->pLineMap);
      if (asked < n) {
        EXPECT_EQ(0, r);
        EXPECT_EQ(normal, Summary(run));
        break;
      }
      EXPECT_TRUE(r == 0 || r == (int)DOCSEG_FAILED) << "allocation " << n << " gave " << r;
      if (r == 0) {
        EXPECT_EQ(normal, Summary(run)) << "allocation " << n;
      }
    }
  }
}

}  // namespace
