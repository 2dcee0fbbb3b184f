// Titles: the orientation from the page map at the limits of its rules, the gathering, clustering
// and hand-back of title candidates, the line count, the slot clustering against the table it
// stands for, and the clustering under every allocation failed in turn.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "Region.h"
#include "Title.h"
#include "alloc.h"
#include "cluster_table.h"
#include "page_util.h"

namespace {

const STRU_FONTTYPE kFont = MakeFontType(20);  // h/2 10, 2h/3 13, 3h/2 30, 2h 40, 4h 80, 8h 160, 10h 200

// Glyphs drawn into a page and made components; the regions belong to the arrays they are made in.
struct TitleScene {
  Page page{900, 700};
  std::deque<BlockIndex> comps;
  CRegionArray source, hlist, vlist, pictures, obstacles1, obstacles2;

  CRegion* Region(CRegionArray& into, CRegion::ATTRIBUTE kind = CRegion::PLAIN) {
    CRegion* r = NewRegion(CRect(0, 0, 0, 0), kind);
    into.Add(r);
    return r;
  }
  void Glyph(CRegion* r, int x, int y, int w, int h) {
    page.Fill(x, y, x + w - 1, y + h - 1);
    comps.push_back(BlockIndex{CRect(x, y, x + w - 1, y + h - 1), (int64_t)w * h, nullptr});
    if (r->Count() == 0) r->rect = comps.back().rect;
    r->AddCnc(&comps.back());
    r->UnionRect();
  }
  // n glyphs of w x h in a row from (x, y), gap apart.
  void Row(CRegion* r, int x, int y, int n, int w = 20, int h = 20, int gap = 8) {
    for (int k = 0; k < n; k++) Glyph(r, x + k * (w + gap), y, w, h);
  }
  // A capital, three x-height glyphs, a piece 90 wide and pieceHeight tall from the capital's
  // top, a descender and two x-height glyphs.
  void TitleLine(CRegion* r, int pieceHeight) {
    Glyph(r, 100, 100, 20, 30);
    Row(r, 128, 110, 3);
    Glyph(r, 212, 100, 90, pieceHeight);
    Glyph(r, 310, 110, 20, 30);
    Row(r, 338, 110, 2);
  }
  void Column(CRegion* r, int x, int y, int n, int w = 20, int h = 20, int gap = 10) {
    for (int k = 0; k < n; k++) Glyph(r, x, y + k * (h + gap), w, h);
  }
};

struct Orientation {
  int attribute, lines, lineGap, crossGap;
};

Orientation Orient(TitleScene& s, CRegion* r, int direction) {
  TestDoc d(s.page);
  r->nLineGap = 7;
  r->nCrossGap = 9;
  EXPECT_EQ(1, r->GetTitleOrientationByMap(d.doc, kFont, direction));
  return {r->attribute, r->nLineNum, r->nLineGap, r->nCrossGap};
}

TEST(Title, OrientationFromThePageMap) {
  struct Case {
    const char* name;
    void (*draw)(TitleScene&, CRegion*);
    int direction;
    Orientation want;
  } cases[] = {
      // Glyphs edge to edge leave no white row or column: picture-like, one line when narrow.
      {"gapless narrow", [](TitleScene& s, CRegion* r) { s.Row(r, 100, 100, 2, 20, 20, 0); }, 0, {3, 1, 7, 9}},
      {"gapless block",
       [](TitleScene& s, CRegion* r) {
         for (int k = 0; k < 5; k++) s.Row(r, 100, 100 + 20 * k, 5, 20, 20, 0);
       },
       0,
       {3, 0, 7, 9}},
      // Five glyphs down a narrow column, 10 white rows apart (9 = bottom - top of a gap).
      {"five glyphs down", [](TitleScene& s, CRegion* r) { s.Column(r, 100, 100, 5); }, 0, {2, 1, 0, 9}},
      {"five glyphs down, horizontal page", [](TitleScene& s, CRegion* r) { s.Column(r, 100, 100, 5); }, 1,
       {1, 5, 9, 0}},
      // Two lines of spaced glyphs, the second shifted so that no white column crosses both.
      {"two-line title",
       [](TitleScene& s, CRegion* r) {
         s.Row(r, 100, 100, 6);
         s.Row(r, 114, 132, 6);
       },
       0,
       {1, 2, 11, 0}},
      {"two solid lines",
       [](TitleScene& s, CRegion* r) {
         s.Row(r, 100, 100, 6, 20, 20, 0);
         s.Row(r, 100, 132, 6, 20, 20, 0);
       },
       0,
       {2, 1, 0, 11}},
      // One line of a title: x-height glyphs (the region's character height, 20), a capital and a
      // descender (30 tall), and a kerned pair as one piece 90 wide, thicker than max(5c/2, 4h) =
      // 80 but 30 of the line's 40 rows: a line, read across. A block as wide filling the line's
      // height makes it picture-like.
      {"title line with a wide kerned pair", [](TitleScene& s, CRegion* r) { s.TitleLine(r, 30); }, 0, {1, 1, 0, 7}},
      {"title line with a block across it", [](TitleScene& s, CRegion* r) { s.TitleLine(r, 40); }, 0, {3, 0, 7, 9}},
      // A grid of glyphs with equal gaps both ways reads across.
      {"equal gaps",
       [](TitleScene& s, CRegion* r) {
         for (int k = 0; k < 3; k++) s.Row(r, 100, 100 + 30 * k, 3, 20, 20, 10);
       },
       0,
       {1, 3, 9, 9}},
  };
  for (const Case& c : cases) {
    TitleScene s;
    CRegion* r = s.Region(s.source);
    c.draw(s, r);
    const Orientation got = Orient(s, r, c.direction);
    EXPECT_EQ(c.want.attribute, got.attribute) << c.name;
    EXPECT_EQ(c.want.lines, got.lines) << c.name;
    EXPECT_EQ(c.want.lineGap, got.lineGap) << c.name;
    EXPECT_EQ(c.want.crossGap, got.crossGap) << c.name;
  }
}

TEST(Title, TooSmallToTell) {
  TitleScene s;
  CRegion* r = s.Region(s.source, CRegion::HTEXT);
  s.Glyph(r, 100, 100, 9, 40);
  EXPECT_EQ(0, Orient(s, r, 0).attribute);
}

TEST(Title, LineCount) {
  TitleScene s;
  CRegion* plain = s.Region(s.source);
  s.Row(plain, 100, 100, 3);
  s.Row(plain, 100, 140, 3);
  plain->nLineNum = 5;
  plain->nLineGap = 6;
  EXPECT_EQ(1, plain->GetLineNum(kFont));
  EXPECT_EQ(5, plain->nLineNum);  // attribute 0: nothing changes
  EXPECT_EQ(6, plain->nLineGap);
  plain->attribute = CRegion::HTEXT;
  EXPECT_EQ(1, plain->GetLineNum(kFont));
  EXPECT_EQ(2, plain->nLineNum);
  EXPECT_EQ(19, plain->nLineGap);
  plain->attribute = CRegion::VTEXT;
  EXPECT_EQ(1, plain->GetLineNum(kFont));
  EXPECT_EQ(3, plain->nLineNum);
  EXPECT_EQ(7, plain->nLineGap);
}

TEST(Title, CombineInItLetsTheLaterOfTwoIdenticalBoxesAbsorb) {
  TitleScene s;
  CTitleArray t;
  CRegion* a = s.Region(t);
  CRegion* b = s.Region(t);
  s.Glyph(a, 100, 100, 30, 30);
  s.Glyph(b, 100, 100, 30, 30);
  CRegion* inner = s.Region(t);
  s.Glyph(inner, 90, 90, 10, 10);  // starts left of a, holds neither
  s.Glyph(inner, 95, 300, 10, 10);
  EXPECT_EQ(1, t.CombineInIt());
  ASSERT_EQ(2, t.GetSize());
  EXPECT_EQ(b, t.At(0));
  EXPECT_EQ(2, b->Count());
  EXPECT_EQ(inner, t.At(1));
}

TEST(Title, CombineRectLimitsAndObstacles) {
  struct Case {
    const char* name;
    int width;     // of each of the two pieces, 40 high, 20 apart
    bool ruling;   // a vertical rule between them
    int regions;   // left afterwards
  } cases[] = {
      {"two pieces of one heading", 100, false, 1},
      {"a ruling line between", 100, true, 2},
      {"at the 1.5-inch limit", 450, false, 1},
      {"beyond it", 451, false, 2},
  };
  for (const Case& c : cases) {
    TitleScene s;
    CTitleArray t;
    t.nDpi = 300;
    s.Glyph(s.Region(t), 10, 100, c.width, 40);
    s.Glyph(s.Region(t), 30 + c.width, 100, c.width, 40);
    if (c.ruling) s.Glyph(s.Region(s.obstacles2, CRegion::VRULE), 15 + c.width, 50, 2, 140);
    const int r = t.CombineRect(t.nDpi / 15, 0, s.obstacles1, s.obstacles2);
    t.PickRegions();
    EXPECT_EQ(c.regions == 1 ? 1 : 0, r) << c.name;
    EXPECT_EQ(c.regions, t.GetSize()) << c.name;
  }
}

TEST(Title, CombineNearJoinsSingleLinePiecesOnly) {
  struct Case {
    const char* name;
    int gap;        // between the two words
    bool twoLines;  // the second piece holds two lines
    int regions;
  } cases[] = {
      {"a word space", 8, false, 1},
      {"beyond half a character", 12, false, 2},
      {"a two-line piece", 8, true, 2},
  };
  for (const Case& c : cases) {
    TitleScene s;
    CTitleArray t;
    t.nDpi = 300;
    CRegion* a = s.Region(t);
    CRegion* b = s.Region(t);
    s.Row(a, 100, 100, 3, 20, 20, 3);
    s.Row(b, 100 + 3 * 23 - 3 + c.gap, 100, 3, 20, 20, 3);
    if (c.twoLines) s.Row(b, 100 + 3 * 23 - 3 + c.gap, 130, 3, 20, 20, 3);
    TestDoc d(s.page);
    int direction = 0;
    EXPECT_EQ(c.regions == 1 ? 1 : 0, t.CombineNear(d.doc, kFont, direction)) << c.name;
    EXPECT_EQ(c.regions, t.GetSize()) << c.name;
  }
}

TEST(Title, PickTitleHandsBackByAttribute) {
  TitleScene s;
  CTitleArray t;
  CRegion* h = s.Region(t, CRegion::HTEXT);
  CRegion* v = s.Region(t, CRegion::VTEXT);
  CRegion* small = s.Region(t, CRegion::PICTURE);
  CRegion* large = s.Region(t, CRegion::PICTURE);
  CRegion* plain = s.Region(t, CRegion::PLAIN);
  s.Glyph(h, 10, 10, 100, 20);
  s.Glyph(v, 200, 10, 20, 100);
  s.Glyph(small, 300, 10, 29, 29);  // 1.4h each way
  s.Glyph(large, 400, 10, 41, 41);  // 2h each way
  s.Glyph(plain, 500, 10, 41, 41);
  EXPECT_EQ(0, t.PickTitle(s.hlist, s.vlist, s.pictures, kFont));
  ASSERT_EQ(2, t.GetSize());
  EXPECT_EQ(small, t.At(0));
  EXPECT_EQ(plain, t.At(1));
  ASSERT_EQ(1, s.hlist.GetSize());
  EXPECT_EQ(h, s.hlist.At(0));
  ASSERT_EQ(1, s.vlist.GetSize());
  EXPECT_EQ(v, s.vlist.At(0));
  ASSERT_EQ(1, s.pictures.GetSize());
  EXPECT_EQ(large, s.pictures.At(0));
}

TEST(Title, PickComponentCutsLargeTypeAndLeavesBodyText) {
  TitleScene s;
  CRegion* body = s.Region(s.source, CRegion::HTEXT);
  s.Row(body, 100, 400, 10, 14, 20, 4);
  body->SetRegionFont(kFont);
  body->nLineNum = 3;
  // Two lines of a heading set at 2.5 times the body size, with a word space in each.
  CRegion* heading = s.Region(s.source, CRegion::HTEXT);
  s.Row(heading, 100, 100, 4, 40, 50, 6);
  s.Row(heading, 300, 100, 4, 40, 50, 6);
  s.Row(heading, 100, 190, 4, 40, 50, 6);
  heading->SetRegionFont(kFont);
  CTitleArray t;
  t.nDpi = 300;
  int direction = 0;
  EXPECT_EQ(0, t.PickComponent(s.source, kFont, direction));
  ASSERT_EQ(1, s.source.GetSize());
  EXPECT_EQ(body, s.source.At(0));
  int comps = 0;
  for (int i = 0; i < t.GetSize(); i++) comps += t.At(i)->Count();
  EXPECT_EQ(12, comps);
  EXPECT_GE(t.GetSize(), 3);  // cut at the line gap and the word space
}

TEST(Title, SlotListsClusterAsTheTable) {
  std::mt19937 rng(65);
  for (int round = 0; round < 300; round++) {
    const int n = 1 + (int)(rng() % 40);
    const int density = 1 + (int)(rng() % 30);
    std::vector<std::vector<bool>> link(n, std::vector<bool>(n, false));
    std::vector<unsigned char> active(n);
    for (int i = 0; i < n; i++) {
      active[i] = rng() % 8 != 0;
      for (int j = 0; j < i; j++) link[i][j] = link[j][i] = (int)(rng() % 100) < density;
    }
    std::vector<int> slotOf(n);
    std::vector<unsigned char> inUse(n), linked(n);
    ClusterSlots(n, active.data(), [&](int i, int j) { return (bool)link[i][j]; }, slotOf.data(), inUse.data(),
                 linked.data());
    EXPECT_EQ(TableClusters(n, active, [&](int i, int j) { return (bool)link[i][j]; }), slotOf) << "round " << round;
  }
}

// A page of title pieces: a heading in three pieces, a vertical heading in two, a line of two
// lines and a picture-like block.
void TitlePage(TitleScene& s, CTitleArray& t) {
  t.nDpi = 300;
  s.Row(s.Region(t), 100, 100, 3, 40, 40, 6);
  s.Row(s.Region(t), 250, 100, 3, 40, 40, 6);
  s.Row(s.Region(t), 400, 100, 2, 40, 40, 6);
  s.Column(s.Region(t), 700, 100, 3, 40, 40, 6);
  s.Column(s.Region(t), 700, 250, 3, 40, 40, 6);
  CRegion* two = s.Region(t);
  s.Row(two, 100, 400, 4, 30, 30, 5);
  s.Row(two, 100, 440, 4, 30, 30, 5);
  // Glyphs edge to edge: too many pieces to be asked of the recogniser as one character.
  CRegion* block = s.Region(t);
  for (int k = 0; k < 4; k++) s.Row(block, 500, 450 + 30 * k, 4, 30, 30, 0);
}

TEST(Title, ClusteringAPageOfTitles) {
  TitleScene s;
  CTitleArray t;
  TitlePage(s, t);
  TestDoc d(s.page);
  int direction = 0;
  EXPECT_EQ(1, t.Cluster(d.doc, s.obstacles1, s.obstacles2, kFont, direction));
  EXPECT_EQ(0, t.PickTitle(s.hlist, s.vlist, s.pictures, kFont));
  ASSERT_EQ(2, s.hlist.GetSize());
  ASSERT_EQ(1, s.vlist.GetSize());
  ASSERT_EQ(1, s.pictures.GetSize());
  EXPECT_EQ(0, t.GetSize());
  EXPECT_EQ(6, s.vlist.At(0)->Count());
}

TEST(Title, ClusteringUnderEveryAllocationFailure) {
  for (long n = 1;; n++) {
    TitleScene s;
    CTitleArray t;
    TitlePage(s, t);
    TestDoc d(s.page);
    int direction = 0;
    docseg_alloc_fail_at(n);
    const int r = t.Cluster(d.doc, s.obstacles1, s.obstacles2, kFont, direction);
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    // Every component stays in exactly one region of the array, whatever failed.
    int comps = 0;
    for (int i = 0; i < t.GetSize(); i++) comps += t.At(i)->Count();
    EXPECT_EQ((int)s.comps.size(), comps) << n;
    if (asked < n) {
      EXPECT_EQ(1, r);
      break;
    }
    EXPECT_TRUE(r == 1 || r == (int)DOCSEG_FAILED) << "allocation " << n << " gave " << r;
  }
}

}  // namespace
