// The discrete pass of the horizontal text lines: the direction's early left join, the upward join
// at its limit and its admission of regular lines, the second-line exception, and the strips taken
// into tall blocks on pages of many rules.
#include <gtest/gtest.h>

#include "Region.h"
#include "hText.h"
#include "textline_scene.h"

namespace {

const STRU_FONTTYPE kFont = MakeFontType(20);  // h/3 6, h/2 10, 3h/2 30, 2h 40, 3h 60

int Discrete(LineScene& s, CHTextRegionArray& h, int io, int manyRules = 0) {
  for (int i = 0; i < s.text.GetSize(); i++) {
    s.text.At(i)->SetRegionFont(kFont);
    h.AddRegion(*s.text.At(i), 2);
  }
  return h.CombineDiscrete(20, s.drawings, s.tables, s.pictures, s.hrules, s.vrules, s.hlist, s.vlist, manyRules,
                           kFont, io);
}

TEST(Discrete, TheDirectionJoinsOnTheLeftBeforeTheBandTest) {
  for (int io : {0, 1, 2}) {
    LineScene s;
    CRegion* left = s.Row(s.text, 183, 93, 4, 33);  // taller than the line it stands beside
    CRegion* line = s.Row(s.text, 300, 100, 5);     // 50 to its right
    s.Row(s.text, 270, 75, 8);                        // right above the line only, 6 away
    CHTextRegionArray h;
    const int r = Discrete(s, h, io);
    EXPECT_EQ(io == 0 ? 0 : 1, r) << io;
    EXPECT_EQ(io == 0 ? 4 : 0, left->Count()) << io;
    EXPECT_GE(line->Count(), io == 0 ? 5 : 9) << io;
    EXPECT_TRUE(s.Consistent());
  }
}

TEST(Discrete, UpwardJoinLimitAndAdmission) {
  struct Case {
    const char* name;
    int glyphs;  // per line: 5 short, 20 regular
    int gap, io, joined;
  } cases[] = {
      {"short lines below two characters", 5, kFont.nH2 - 1, 0, 1},
      {"short lines at two characters", 5, kFont.nH2, 0, 0},
      {"regular lines", 20, 35, 0, 0},
      {"regular lines, io 1", 20, 35, 1, 0},
      {"regular lines, io 2", 20, 35, 2, 1},
  };
  for (const Case& c : cases) {
    LineScene s;
    CRegion* above = s.Row(s.text, 100, 100, c.glyphs);
    CRegion* below = s.Row(s.text, 100, 119 + c.gap, c.glyphs);
    ASSERT_EQ(c.gap, below->rect.top - above->rect.bottom);
    CHTextRegionArray h;
    int io = c.io;
    EXPECT_EQ(c.joined, Discrete(s, h, io)) << c.name;
    EXPECT_EQ(c.joined ? 2 * c.glyphs : c.glyphs, below->Count()) << c.name;
    if (c.joined) {
      EXPECT_EQ(2, below->nLineNum) << c.name;
    }
  }
}

TEST(Discrete, SecondLineExceptionOnHorizontalPages) {
  for (int io : {0, 1}) {
    LineScene s;
    CRegion* first = s.Row(s.text, 800, 100, 5, 29);              // a short line, 28 high
    CRegion* second = s.Row(s.text, 100, 153, 21, 37, 30, 6);     // a heading well to its left
    ASSERT_LT(second->rect.CenterPoint().x, first->rect.left - 300);
    CHTextRegionArray h;
    EXPECT_EQ(io == 1 ? 0 : 1, Discrete(s, h, io)) << io;
    EXPECT_EQ(io == 1 ? 5 : 0, first->Count()) << io;
  }
}

TEST(Discrete, StripsBesideTallBlocksOnPagesOfManyRules) {
  struct Case {
    int lines, manyRules;
    bool taken;
  } cases[] = {{4, 1, true}, {3, 1, false}, {4, 0, false}};
  for (const Case& c : cases) {
    LineScene s;
    CRegion* block = s.Glyphs(s.text, 100, 100, 20, c.lines, 14, 20, 4, 10, CRegion::HTEXT);
    block->nLineNum = c.lines;
    const int stripTop = 105, stripHeight = c.lines * 30 - 20;
    CRegion* strip = s.Glyphs(s.vlist, 470, stripTop, 1, 3, 20, stripHeight / 3 - 2, 0, 2, CRegion::VTEXT);
    strip->nLineNum = 1;
    CHTextRegionArray h;
    // Nothing joined: the result stays 0 also when the strip is taken in.
    EXPECT_EQ(0, Discrete(s, h, 0, c.manyRules)) << c.lines << " " << c.manyRules;
    EXPECT_EQ(c.taken ? 0 : 1, s.vlist.GetSize()) << c.lines << " " << c.manyRules;
    EXPECT_EQ(20 * c.lines + (c.taken ? 3 : 0), block->Count());
    EXPECT_TRUE(s.Consistent());
  }
}

}  // namespace
