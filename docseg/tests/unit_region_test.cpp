// Regions: rule boxes trimmed to their ink, characters cut off an underline, moves between
// regions, overlap settling, same-line merges, character merges, gathering components into a
// region, the region's character height, the shape tests, the links of destroyed regions, and the
// region operations under every allocation failed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "alloc_failure.h"
#include "page_util.h"

namespace {

BlockIndex Comp(int l, int t, int r, int b, long long px = 1) { return BlockIndex{CRect(l, t, r, b), px, nullptr}; }

// A region of the given components, appended to the array.
CRegion* Region(CRegionArray& a, std::vector<BlockIndex*> comps, CRegion::ATTRIBUTE kind = CRegion::HTEXT) {
  CRegion* r = NewRegion(comps.empty() ? CRect(0, 0, 0, 0) : comps[0]->rect, kind);
  for (BlockIndex* c : comps) r->AddCnc(c);
  r->UnionRect();
  a.Add(r);
  return r;
}

bool Same(const CRect& a, const CRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
#define EXPECT_RECT(l, t, r, b, rect) EXPECT_TRUE(Same(CRect(l, t, r, b), rect)) << (rect).left << "," << (rect).top << "," << (rect).right << "," << (rect).bottom

TEST(Regions, AddBlockTrimsRulesToTheirInk) {
  Page p(60, 40);
  p.Fill(10, 14, 49, 16);  // the rule: rows 14..16 inked over the whole width
  p.Fill(10, 0, 12, 19);   // a stroke through the box's full height
  p.Fill(30, 5, 32, 35);   // a vertical rule's ink: columns 30..32
  TestDoc d(p);
  CRegionArray a;
  struct Case {
    CRect box;
    CRegion::ATTRIBUTE kind;
    CRect want;
  } cases[] = {
      {CRect(10, 0, 49, 19), CRegion::HRULE, CRect(10, 14, 49, 16)},
      {CRect(10, 12, 49, 16), CRegion::HRULE, CRect(10, 12, 49, 16)},  // 5 rows tall: kept
      {CRect(25, 5, 37, 35), CRegion::VRULE, CRect(30, 5, 32, 35)},
      {CRect(10, 0, 49, 19), CRegion::PICTURE, CRect(10, 0, 49, 19)},
  };
  std::vector<BlockIndex> comps;
  for (const Case& c : cases) comps.push_back(BlockIndex{c.box, 100, nullptr});
  for (size_t i = 0; i < comps.size(); i++) {
    ASSERT_EQ((int)i, a.AddBlock(comps[i], cases[i].kind, d.doc));
    EXPECT_RECT(cases[i].want.left, cases[i].want.top, cases[i].want.right, cases[i].want.bottom, a.At((int)i)->rect);
    EXPECT_EQ(a.At((int)i), comps[i].pRegion);
    EXPECT_EQ(cases[i].kind, a.At((int)i)->attribute);
    EXPECT_EQ(1, a.At((int)i)->nLineNum);
  }
}

// A 100-column underline (rows 37..39) with two hollow characters standing on it, as one component.
Page Underlined() {
  Page p(120, 45);
  p.Fill(0, 37, 99, 39);
  for (int x : {10, 50}) {
    p.Fill(x, 12, x + 13, 13);
    p.Fill(x, 12, x + 1, 36);
    p.Fill(x + 12, 12, x + 13, 36);
  }
  return p;
}

TEST(Regions, CharactersAreCutOffAnUnderline) {
  TestDoc d(Underlined());
  const STRU_FONTTYPE f = MakeFontType(30);
  CRegionArray a;
  BlockIndex c = Comp(0, 12, 99, 39, 600);
  BlockIndex* pieces = nullptr;
  int n = 0;
  ASSERT_EQ(0, a.AddUnderLineBlock(c, CRegion::HRULE, d.doc, pieces, n, f));
  EXPECT_RECT(0, 37, 99, 39, a.At(0)->rect);
  EXPECT_EQ(1, a.At(0)->nFlag);
  ASSERT_EQ(2, n);
  EXPECT_RECT(10, 12, 23, 34, pieces[0].rect);
  EXPECT_RECT(50, 12, 63, 34, pieces[1].rect);
  EXPECT_EQ(nullptr, pieces[0].pRegion);
  // The pieces go to the component record, which adopts the block.
  CNCRec rec;
  rec.AddCNCs(pieces, n);
  // A solid component is no underline with characters: nothing is cut.
  BlockIndex solid = Comp(0, 12, 99, 39, 4000);
  BlockIndex* none = nullptr;
  int m = 0;
  ASSERT_EQ(1, a.AddUnderLineBlock(solid, CRegion::HRULE, d.doc, none, m, f));
  EXPECT_EQ(0, m);
  EXPECT_EQ(0, a.At(1)->nFlag);
}

TEST(Regions, MovesKeepTheOwnersInStep) {
  CRegionArray a;
  BlockIndex c[3] = {Comp(0, 0, 9, 9), Comp(20, 0, 29, 9), Comp(40, 0, 49, 9)};
  CRegion* r = Region(a, {&c[0], &c[1], &c[2]});
  CRegion* empty = NewRegion(CRect(500, 500, 600, 600), CRegion::HTEXT);
  a.Add(empty);
  CRect cut(15, 0, 60, 5);
  EXPECT_EQ(1, r->SubtractToOther(*empty, cut, 1));
  EXPECT_EQ(1, r->Count());
  EXPECT_RECT(0, 0, 9, 9, r->rect);
  // The empty region takes the first moved component's box exactly (the last one first), then grows.
  EXPECT_RECT(20, 0, 49, 9, empty->rect);
  EXPECT_EQ(&c[2], empty->Cnc(0));
  EXPECT_EQ(empty, c[1].pRegion);
  // Without recomputing: 0 once the region is empty.
  CRect all(0, 0, 100, 100);
  EXPECT_EQ(0, r->SubtractToOther(*empty, all, 0));
  EXPECT_EQ(3, empty->Count());
  EXPECT_EQ(0, empty->MergeRegion(*r));
  EXPECT_EQ(1, r->MergeRegion(*empty));
  EXPECT_EQ(r, c[0].pRegion);
  EXPECT_EQ(0, empty->Count());
  a.PickRegions();
  EXPECT_EQ(1, a.GetSize());
}

TEST(Regions, OverlapsAreSettledByTheThinnerCut) {
  // Two 11 x 21 regions overlapping in columns 10..12: equal cuts.
  struct Case {
    int mode, result;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}};
  for (const Case& k : cases) {
    CRegionArray a;
    BlockIndex ca[2] = {Comp(0, 0, 5, 20), Comp(8, 0, 12, 20)};
    BlockIndex cb[2] = {Comp(10, 0, 14, 20), Comp(18, 0, 22, 20)};
    CRegion* ra = Region(a, {&ca[0], &ca[1]});
    CRegion* rb = Region(a, {&cb[0], &cb[1]});
    ASSERT_EQ(k.result, ra->CombineInterText(*rb, k.mode)) << k.mode;
    if (k.result == 1) {
      EXPECT_EQ(ra, cb[0].pRegion);
      EXPECT_EQ(rb, cb[1].pRegion);
    } else {
      EXPECT_EQ(rb, ca[1].pRegion);
      EXPECT_EQ(ra, ca[0].pRegion);
    }
    BlockIndex far = Comp(100, 100, 110, 110);
    CRegion* rc = Region(a, {&far});
    EXPECT_EQ(0, ra->CombineInterText(*rc, k.mode));
  }
  // The arrays: every pair, then the emptied regions deleted.
  CRegionArray h, v;
  BlockIndex x[3] = {Comp(0, 0, 30, 10), Comp(20, 0, 50, 10), Comp(25, 5, 28, 40)};
  Region(h, {&x[0]});
  Region(h, {&x[1]});
  Region(v, {&x[2]});
  EXPECT_EQ(1, h.CombineInterText(v, 0));
  int owned = 0;
  for (CRegionArray* arr : {&h, &v})
    for (int i = 0; i < arr->GetSize(); i++) {
      EXPECT_GT(arr->At(i)->Count(), 0);  // the emptied regions are gone
      for (int k = 0; k < arr->At(i)->Count(); k++) owned += arr->At(i)->Cnc(k)->pRegion == arr->At(i);
    }
  EXPECT_EQ(3, owned);
}

TEST(Regions, SameLineMergesUnlessAPictureCoversTheRows) {
  for (bool picture : {false, true}) {
    CRegionArray text, pictures, tables, unused;
    BlockIndex c[2] = {Comp(0, 10, 40, 30), Comp(100, 15, 140, 35)};
    Region(text, {&c[0]});
    Region(text, {&c[1]});
    BlockIndex pic = Comp(500, 0, 600, 12);  // far to the right, but on the rows
    if (picture) Region(pictures, {&pic}, CRegion::PICTURE);
    EXPECT_EQ(picture ? 0 : 1, text.CombineSameLine(pictures, tables, unused));
    EXPECT_EQ(picture ? 2 : 1, text.GetSize());
  }
  CRegionArray a;
  BlockIndex c[3] = {Comp(0, 0, 10, 10), Comp(5, 5, 15, 15), Comp(14, 14, 30, 30)};
  Region(a, {&c[0]});
  Region(a, {&c[1]});
  Region(a, {&c[2]});
  EXPECT_EQ(1, a.CombineIntersect());  // the grown box takes in the third
  EXPECT_EQ(3, a.At(0)->Count());
  EXPECT_RECT(0, 0, 30, 30, a.At(0)->rect);
}

class MergeCharacterTest : public ::testing::Test {
 protected:
  TestDoc d{Page(8, 8)};
  void SetUp() override { d->SetFontHeight(30); }
};

TEST_F(MergeCharacterTest, DotsStackIntoOneRegion) {
  CRegionArray a;
  BlockIndex dot = Comp(10, 0, 14, 4), stem = Comp(10, 8, 14, 30);
  EXPECT_EQ(1, d->MergeCharacter(dot, stem, a, 1, 3, 1, 5));
  ASSERT_EQ(1, a.GetSize());
  EXPECT_EQ(CRegion::PLAIN, a.At(0)->attribute);
  EXPECT_EQ(&dot, a.At(0)->Cnc(0));
  EXPECT_EQ(&stem, a.At(0)->Cnc(1));
  EXPECT_RECT(10, 0, 14, 30, a.At(0)->rect);
  EXPECT_EQ(0, d->MergeCharacter(dot, stem, a, 1, 3, 1, 5));  // already one owner
  // A free component joins the owner of the other.
  BlockIndex third = Comp(11, 31, 13, 33);
  EXPECT_EQ(1, d->MergeCharacter(third, stem, a, 1, 3, 1, 5));
  EXPECT_EQ(3, a.At(0)->Count());
  EXPECT_EQ(33, a.At(0)->rect.bottom);
}

TEST_F(MergeCharacterTest, RefusalsAndRegionMerges) {
  CRegionArray a;
  // A vertical stroke: narrower than h/2 and taller than 3h.
  BlockIndex stroke = Comp(10, 0, 14, 100), dot = Comp(10, 102, 14, 106);
  EXPECT_EQ(0, d->MergeCharacter(dot, stroke, a, 1, 3, 1, 5));
  // Too far apart.
  BlockIndex p = Comp(0, 0, 5, 5), q = Comp(0, 50, 5, 55);
  EXPECT_EQ(0, d->MergeCharacter(p, q, a, 1, 3, 1, 5));
  // A picture's component never merges.
  BlockIndex pic = Comp(0, 7, 5, 12);
  Region(a, {&pic}, CRegion::PICTURE);
  EXPECT_EQ(0, d->MergeCharacter(p, pic, a, 1, 3, 1, 5));
  // Two owners: the smaller (the first on equal counts) is absorbed and stays, empty.
  BlockIndex x = Comp(0, 20, 5, 25), y = Comp(0, 27, 5, 32), z = Comp(0, 34, 5, 38);
  CRegion* rx = Region(a, {&x});
  CRegion* ry = Region(a, {&y, &z});
  EXPECT_EQ(1, d->MergeCharacter(x, y, a, 1, 3, 1, 5));
  EXPECT_EQ(0, rx->Count());
  EXPECT_EQ(3, ry->Count());
  EXPECT_EQ(ry, x.pRegion);
}

TEST(Regions, PickCNCToRegionWholeOrPartial) {
  TestDoc d(Page(8, 8));
  d->SetFontHeight(20);
  for (int partial : {0, 1}) {
    CNCRec rec;
    rec.nCNCNum = 4;
    rec.pCNCs = (BlockIndex*)docseg_calloc(4, sizeof(BlockIndex));
    rec.pCNCs[0] = Comp(10, 10, 20, 20);     // the region's own
    rec.pCNCs[1] = Comp(30, 12, 40, 22);     // inside
    rec.pCNCs[2] = Comp(45, 14, 51, 24);     // one pixel beyond the region's right
    rec.pCNCs[3] = Comp(10, 500, 20, 510);   // far below: the walk stops
    CRegionArray a;
    CRegion* r = Region(a, {&rec.pCNCs[0]});
    r->rect = CRect(10, 10, 50, 30);
    EXPECT_EQ(partial ? 2 : 1, d->PickCNCToRegion(*r, rec, partial, 0)) << partial;
    EXPECT_EQ(r, rec.pCNCs[1].pRegion);
    EXPECT_EQ(partial ? r : nullptr, rec.pCNCs[2].pRegion);
    EXPECT_EQ(nullptr, rec.pCNCs[3].pRegion);
    // The gathered components leave the free list.
    CCNCArray free(16, 16);
    for (int i = 0; i < 4; i++) free.Add(&rec.pCNCs[i]);
    d->PickCNCs(free);
    EXPECT_EQ(partial ? 1 : 2, free.GetSize());
  }
  // Owners by kind: tables are never taken, pictures and rules only with takeNonText.
  CNCRec rec;
  rec.nCNCNum = 3;
  rec.pCNCs = (BlockIndex*)docseg_calloc(3, sizeof(BlockIndex));
  rec.pCNCs[0] = Comp(0, 0, 100, 100);
  rec.pCNCs[1] = Comp(10, 10, 20, 20);
  rec.pCNCs[2] = Comp(30, 30, 40, 40);
  CRegionArray a;
  CRegion* r = Region(a, {&rec.pCNCs[0]});
  CRegion* table = Region(a, {&rec.pCNCs[1]}, CRegion::TABLE);
  CRegion* pic = Region(a, {&rec.pCNCs[2]}, CRegion::PICTURE);
  EXPECT_EQ(1, d->PickCNCToRegion(*r, rec, 0, 0));
  EXPECT_EQ(1, pic->Count());
  EXPECT_EQ(1, d->PickCNCToRegion(*r, rec, 0, 1));
  EXPECT_EQ(0, pic->Count());
  EXPECT_EQ(1, table->Count());
  EXPECT_EQ(r, rec.pCNCs[2].pRegion);
}

TEST(Regions, RegionFontFromTheComponentHeights) {
  const STRU_FONTTYPE f = MakeFontType(30);
  struct Case {
    const char* what;
    std::vector<int> heights;
    int want;
  } cases[] = {
      {"ten of 30 and one of 300", [] {
         std::vector<int> v(10, 30);
         v.push_back(300);
         return v;
       }(), 30},
      {"all below h/2: the tallest", {3, 7, 12, 9}, 12},
      {"40 components", std::vector<int>(40, 25), 25},
      {"200 components", std::vector<int>(200, 33), 33},
      {"200 components out of range", std::vector<int>(200, 5), 147},
  };
  for (const Case& c : cases) {
    std::vector<BlockIndex> comps;
    for (int h : c.heights) comps.push_back(Comp(0, 0, 5, h));
    CRegion r(CRect(0, 0, 5, 5), CRegion::HTEXT);
    for (BlockIndex& b : comps) r.AddCnc(&b);
    EXPECT_EQ(1, r.SetRegionFont(f)) << c.what;
    EXPECT_EQ(c.want, r.nCharHeight) << c.what;
  }
  CRegion empty(CRect(0, 0, 5, 5), CRegion::HTEXT);
  EXPECT_EQ(0, empty.SetRegionFont(f));
}

TEST(Regions, ShapeTests) {
  const STRU_FONTTYPE f = MakeFontType(30);
  CRegion r(CRect(0, 0, 600, 200), CRegion::HTEXT);
  r.nCharHeight = 30;
  EXPECT_EQ(1, r.IsRegularText(f, 1));   // 200 / 54 = 3 lines, 600 > 150
  EXPECT_EQ(1, r.IsRegularText(f, 2));   // 11 columns across 600, 200 > 150 long
  CRegion flat(CRect(0, 0, 600, 100), CRegion::HTEXT);
  flat.nCharHeight = 30;
  EXPECT_EQ(1, flat.IsRegularText(f, 1));  // one line, but longer than min(2 x 10h, 15c)
  EXPECT_EQ(0, flat.IsRegularText(f, 2));  // 11 columns only 100 long
  EXPECT_EQ(0, r.IsRegularText(f, 3));
  r.nCharHeight = 0;
  EXPECT_EQ(1, r.IsRegularText(f, 1));   // no lines: the length alone decides
  EXPECT_EQ(0, r.IsSingleLine(1, f));
  CRegion line(CRect(0, 0, 600, 40), CRegion::HTEXT);
  EXPECT_EQ(1, line.IsSingleLine(1, f));
  CRect page(0, 0, 1000, 1000);
  CRegion edge(CRect(1, 100, 30, 140), CRegion::PLAIN);
  EXPECT_EQ(1, edge.IsCornerDust(1, page, f));
  EXPECT_EQ(0, edge.IsCornerDust(2, page, f));
  CRegion strip(CRect(100, 999, 400, 1000), CRegion::PLAIN);
  EXPECT_EQ(1, strip.IsCornerDust(2, page, f));
  CRegion tileA(CRect(0, 0, 100, 300), CRegion::HTEXT), tileB(CRect(200, 0, 300, 290), CRegion::HTEXT);
  tileA.nCharHeight = 30;
  EXPECT_EQ(1, tileA.IsHTileBlock(tileB, f));
  CRegion other(CRect(200, 400, 900, 450), CRegion::HTEXT);
  EXPECT_EQ(0, tileA.IsHTileBlock(other, f));
}

TEST(Regions, LittleNoiseAndText) {
  const STRU_FONTTYPE f = MakeFontType(30);
  BlockIndex specks[3] = {Comp(0, 0, 3, 3), Comp(10, 0, 20, 5), Comp(30, 0, 33, 14)};
  CRegion r(CRect(0, 0, 33, 14), CRegion::PLAIN);
  for (BlockIndex& b : specks) r.AddCnc(&b);
  EXPECT_EQ(1, r.IsLittleNoise(f));
  r.attribute = CRegion::HRULE;
  EXPECT_EQ(0, r.IsLittleNoise(f));
  r.attribute = CRegion::PLAIN;
  BlockIndex big = Comp(0, 0, 16, 11);
  r.AddCnc(&big);
  EXPECT_EQ(0, r.IsLittleNoise(f));
  // Four components: no text, and the recogniser is not asked (this page has none).
  TestDoc d(Page(8, 8));
  EXPECT_EQ(0, r.IsText(d.doc, f));
  // Too small to be a character.
  CRegion tiny(CRect(0, 0, 3, 3), CRegion::PLAIN);
  BlockIndex t = Comp(0, 0, 3, 3);
  tiny.AddCnc(&t);
  EXPECT_EQ(0, tiny.IsText(d.doc, f));
}

TEST(Regions, DestroyedAndDroppedComponentsAreFreed) {
  const STRU_FONTTYPE f = MakeFontType(30);
  CRegionArray a;
  BlockIndex speck = Comp(0, 0, 2, 2), word = Comp(100, 0, 160, 30);
  Region(a, {&speck});
  Region(a, {&word});
  EXPECT_EQ(1, a.PickLittleNoise(f));
  EXPECT_EQ(1, a.GetSize());
  EXPECT_EQ(nullptr, speck.pRegion);
  EXPECT_EQ(a.At(0), word.pRegion);
  // Overlapping components merge into the first; the dropped one is free.
  BlockIndex x = Comp(0, 0, 10, 10, 50), y = Comp(5, 5, 20, 20, 80), z = Comp(40, 40, 50, 50);
  CRegion* r = Region(a, {&x, &y, &z});
  EXPECT_EQ(0, r->CombineInterCNC());
  EXPECT_EQ(2, r->Count());
  EXPECT_RECT(0, 0, 20, 20, x.rect);
  EXPECT_EQ(80, x.nPixelNum);
  EXPECT_EQ(nullptr, y.pRegion);
}

TEST(RegionsFailure, EveryAllocationFailedInTurn) {
  TestDoc d(Underlined());
  d->SetFontHeight(30);
  const STRU_FONTTYPE f = MakeFontType(30);
  // Making regions: -1 and the component left free, or the normal index.
  FailEachAllocation(
      [&]() {
        CRegionArray a;
        BlockIndex c = Comp(0, 12, 99, 39, 600);
        BlockIndex* pieces = nullptr;
        int n = 0;
        const int r = a.AddUnderLineBlock(c, CRegion::HRULE, d.doc, pieces, n, f);
        docseg_free(pieces);
        if (r < 0) return c.pRegion ? -2 : (int)DOCSEG_FAILED;
        BlockIndex e = Comp(0, 0, 5, 5);
        const int s = a.AddBlock(e, CRegion::HRULE, d.doc);
        if (s < 0) return e.pRegion ? -2 : (int)DOCSEG_FAILED;
        // A cut whose labelling ran out of memory cuts nothing: the characters stay in the rule.
        const bool cut = n == 2 && a.At(0)->nFlag == 1, uncut = n == 0 && a.At(0)->nFlag == 0;
        return cut || uncut ? r + s : -3;
      },
      1);
  // Merges and moves of many components: failure or the normal result, nothing half moved.
  FailEachAllocation(
      [&]() {
        std::vector<BlockIndex> comps;
        for (int i = 0; i < 40; i++) comps.push_back(Comp(i * 10, 0, i * 10 + 5, 20));
        CRegionArray a;
        int r = 0;
        for (int i = 0; i + 1 < 40 && r != (int)DOCSEG_FAILED; i += 2)
          r = d->MergeCharacter(comps[i], comps[i + 1], a, 1, 10, 1, 5);
        if (r == (int)DOCSEG_FAILED) return r;
        if (a.GetSize() != 20) return -5;
        for (int i = 1; i < a.GetSize(); i++)
          if (a.At(0)->MergeRegion(*a.At(i)) == (int)DOCSEG_FAILED) return (int)DOCSEG_FAILED;
        CRegion* other = NewRegion(CRect(0, 0, 0, 0), CRegion::HTEXT);
        if (!other || a.Add(other) < 0) {
          docseg_delete(other);
          return (int)DOCSEG_FAILED;
        }
        CRect half(0, 0, 195, 20);
        r = a.At(0)->SubtractToOther(*other, half, 1);
        if (r == (int)DOCSEG_FAILED) return a.At(0)->Count() == 40 ? r : -2;
        for (BlockIndex& c : comps)
          if (c.pRegion != (c.rect.left <= 195 ? other : a.At(0))) return -3;
        return other->Count() == 20 ? r : -4;
      },
      1);
  // Gathering many free components and a whole region into one: all of them or a failure.
  FailEachAllocation(
      [&]() {
        CNCRec rec;
        rec.nCNCNum = 60;
        rec.pCNCs = (BlockIndex*)docseg_calloc(60, sizeof(BlockIndex));
        if (!rec.pCNCs) return (int)DOCSEG_FAILED;
        for (int i = 0; i < 60; i++) rec.pCNCs[i] = Comp(i * 10, 0, i * 10 + 5, 20);
        CRegionArray a;
        CRegion* r = NewRegion(CRect(0, 0, 1000, 30), CRegion::HTEXT);
        if (!r || a.Add(r) < 0 || !r->AddCnc(&rec.pCNCs[0])) {
          if (r && (a.GetSize() == 0 || a.At(0) != r)) DestroyRegion(r);
          return (int)DOCSEG_FAILED;
        }
        CRegion* other = NewRegion(CRect(400, 0, 455, 20), CRegion::PLAIN);
        if (!other || a.Add(other) < 0) {
          DestroyRegion(other);
          return (int)DOCSEG_FAILED;
        }
        for (int i = 40; i < 46; i++)
          if (!other->AddCnc(&rec.pCNCs[i])) return (int)DOCSEG_FAILED;
        const int res = d->PickCNCToRegion(*r, rec, 0, 0);
        if (res == (int)DOCSEG_FAILED) return res;
        for (int i = 0; i < 60; i++)
          if (rec.pCNCs[i].pRegion != r) return -2;
        return r->Count() == 60 ? res : -3;
      },
      1);
}

}  // namespace
