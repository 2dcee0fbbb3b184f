// Text regions against pictures and tables: the overlap handed over, the band of a line cut away
// over a picture, and small plain pieces near a picture absorbed.
#include <gtest/gtest.h>

#include "Region.h"
#include "alloc.h"
#include "textline_scene.h"

namespace {

const STRU_FONTTYPE kFont = MakeFontType(20);

// A picture region of one component over box.
CRegion* Picture(LineScene& s, const CRect& box) {
  return s.Glyphs(s.pictures, box.left, box.top, 1, 1, box.Width() + 1, box.Height() + 1, 0, 0, CRegion::PICTURE);
}

TEST(SubtractInterNoneText, WhatTheNonTextRegionTakes) {
  // A line of 20 glyphs 14 wide at pitch 18: columns 0 .. 355.
  struct Case {
    const char* what;
    CRect picture;
    CRegion::ATTRIBUTE kind;
    int kept;  // glyphs left in the line
    int result;
  } cases[] = {
      {"inside the line, touching neither end: the whole line", {100, 5, 200, 15}, CRegion::HTEXT, 0, 1},
      {"over the right end: the glyphs under it", {300, 5, 400, 15}, CRegion::HTEXT, 16, 1},
      {"over the left end", {-10, 0, 40, 30}, CRegion::HTEXT, 17, 1},
      {"a plain region: all of it", {300, 5, 400, 15}, CRegion::PLAIN, 0, 1},
      {"apart from the line: nothing", {100, 40, 200, 60}, CRegion::HTEXT, 20, 0},
  };
  for (const Case& c : cases) {
    LineScene s;
    CRegion* line = s.Glyphs(s.text, 0, 0, 20, 1, 14, 20, 4, 0, c.kind);
    CRegion* pic = Picture(s, c.picture);
    EXPECT_EQ(c.result, line->SubtractInterNoneText(*pic)) << c.what;
    EXPECT_EQ(c.kept, line->Count()) << c.what;
    EXPECT_EQ(21 - c.kept, pic->Count()) << c.what;
    for (int i = 0; i < pic->Count(); i++) EXPECT_EQ(pic, pic->Cnc(i)->pRegion) << c.what;
  }
}

TEST(SubtractInterNoneText, AColumnAgainstAPictureAtItsFoot) {
  LineScene s;
  CRegion* column = s.Column(s.text, 0, 0, 10);  // rows 0 .. 235
  CRegion* pic = Picture(s, CRect(5, 200, 60, 300));
  EXPECT_EQ(1, column->SubtractInterNoneText(*pic));
  EXPECT_EQ(8, column->Count());
  EXPECT_EQ(187, column->rect.bottom);
  // An empty region is ordinary input.
  CRegion* empty = NewRegion(CRect(0, 0, 400, 400), CRegion::HTEXT);
  s.text.Add(empty);
  EXPECT_EQ(0, empty->SubtractInterNoneText(*pic));
  EXPECT_EQ(0, pic->SubtractInterNoneText(*empty));
}

TEST(PickNearToNoneText, LittlePlainRegionsNearANonTextRegion) {
  // h = 20: a piece 3h x h lying h/2 to the left of the picture.
  struct Case {
    const char* what;
    int width;
    CRegion::ATTRIBUTE kind;
    int gap;
    int result;
  } cases[] = {
      {"3h wide, h/2 away", 60, CRegion::PLAIN, 10, 1},
      {"3h wide, h/2 + 1 away", 60, CRegion::PLAIN, 11, 0},
      {"horizontal text", 60, CRegion::HTEXT, 10, 0},
      {"4h wide (right - left): not little", 81, CRegion::PLAIN, 10, 0},
  };
  for (const Case& c : cases) {
    LineScene s;
    const int right = 500 - c.gap;  // gap: picture left - piece right
    CRegion* piece = s.Glyphs(s.text, right - c.width + 1, 100, 1, 1, c.width, 20, 0, 0, c.kind);
    CRegion* pic = Picture(s, CRect(500, 50, 700, 250));
    EXPECT_EQ(c.result, piece->PickNearToNoneText(*pic, kFont)) << c.what;
    EXPECT_EQ(c.result ? 2 : 1, pic->Count()) << c.what;
  }
}

TEST(IntersectPicture, TheBandOverThePictureBecomesARegionOfItsOwn) {
  LineScene s;
  // Two lines of a paragraph stacked, a picture reaching into the lower one from below; the band
  // runs from the overlap to the line's bottom and its glyphs go to the picture.
  CRegion* upper = s.Row(s.hlist, 0, 0, 20);
  CRegion* lower = s.Row(s.hlist, 0, 30, 20);
  CRegion* pic = Picture(s, CRect(100, 45, 220, 200));
  EXPECT_EQ(1, s.hlist.IntersectPicture(*pic, kFont));
  EXPECT_EQ(20, upper->Count());
  EXPECT_EQ(0, lower->Count());  // every glyph of the lower line overlaps the band
  EXPECT_EQ(21, pic->Count());
  // A picture that misses every line changes nothing.
  CRegion* far = Picture(s, CRect(1000, 1000, 1100, 1100));
  const int n = s.hlist.nSize;
  EXPECT_EQ(0, s.hlist.IntersectPicture(*far, kFont));
  EXPECT_EQ(n, s.hlist.nSize);
}

TEST(IntersectPicture, AColumnLosesTheSideOverThePicture) {
  LineScene s;
  CRegion* block = s.Glyphs(s.vlist, 0, 0, 3, 10, 20, 20, 10, 4, CRegion::VTEXT);  // columns 0..79
  CRegion* pic = Picture(s, CRect(70, 100, 200, 130));
  EXPECT_EQ(1, block->IntersectPicture(*pic, s.vlist, kFont));
  // The right column went to the picture; the two left columns stay with the block or its pieces.
  int text = 0;
  for (int i = 0; i < s.vlist.nSize; i++) text += s.vlist.At(i)->Count();
  EXPECT_EQ(20, text);
  EXPECT_EQ(11, pic->Count());
}

TEST(IntersectPicture, EveryAllocationFailedInTurn) {
  // The scene is built with every allocation granted; only the cut's own allocations fail.
  for (long n = 1;; n++) {
    LineScene s;
    s.Row(s.hlist, 0, 0, 20);
    s.Glyphs(s.hlist, 0, 30, 20, 3, 14, 20, 4, 10, CRegion::HTEXT);
    CRegion* pic = Picture(s, CRect(100, 60, 220, 200));
    docseg_alloc_fail_at(n);
    const int r = s.hlist.IntersectPicture(*pic, kFont);
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    // However far it got, every glyph has exactly one owner that holds it.
    int held = pic->Count();
    for (int i = 0; i < s.hlist.nSize; i++) held += s.hlist.At(i)->Count();
    EXPECT_EQ(81, held) << n;
    EXPECT_TRUE(s.Consistent()) << n;
    if (asked < n) {
      EXPECT_EQ(1, r);
      break;
    }
    EXPECT_TRUE(r == 1 || r == (int)DOCSEG_FAILED) << n;
  }
}

}  // namespace
