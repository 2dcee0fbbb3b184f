// Text lines of a block on synthetic pages: the cluster's insert places and centres, skipped and
// small-character blocks, bands, slices, noise lines, whole-block division, line images and erasing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "cnocr_rowseg.h"

namespace {

struct Page {
  int w, h;
  std::vector<uint8_t> bits;
  Page(int w_, int h_) : w(w_), h(h_), bits((size_t)((w_ + 7) / 8) * h_, 0) {}
  void Fill(int l, int t, int r, int b) {
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++) bits[(size_t)y * ((w + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x & 7));
  }
  bool At(int x, int y) const { return bits[(size_t)y * ((w + 7) / 8) + x / 8] & (0x80 >> (x & 7)); }
  uint8_t* data() { return bits.data(); }
};

_shortrect* Piece(int a0, int a1, int l0, int l1) {
  _shortrect* r = (_shortrect*)malloc(sizeof(_shortrect));
  *r = _shortrect{(int16_t)a0, (int16_t)a1, (int16_t)l0, (int16_t)l1};
  return r;
}

void Add(_crowcluster* c, int a0, int a1, int l0, int l1) {
  ASSERT_EQ(1, CRowClusterAddSort(c, Piece(a0, a1, l0, l1), (a0 + a1) / 2, 0));
}

int Lines(const _blockline* b) {
  int n = 0;
  for (const _line* l = b ? b->lines : nullptr; l; l = l->next) n++;
  return n;
}

}  // namespace

TEST(RowCluster, InsertPlacesAndCentres) {
  _crowcluster c;
  CRowClusterInit(&c);
  Add(&c, 100, 120, 0, 199);  // empty cluster: area 0
  ASSERT_EQ(1, c.count);
  CRowClusterCalcuRightCenter(&c);
  Add(&c, 200, 220, 0, 199);  // beyond every reference: a new area at the end
  ASSERT_EQ(2, c.count);
  EXPECT_EQ(200, c.items[1]->items[0]->top);
  Add(&c, 40, 60, 0, 199);  // above all areas, ends before the middle of area 0: inserted before it
  ASSERT_EQ(3, c.count);
  EXPECT_EQ(40, c.items[0]->items[0]->top);
  CRowClusterCalcuRightCenter(&c);
  Add(&c, 101, 121, 150, 349);  // the next band continues the line at 100..120
  EXPECT_EQ(2, c.items[1]->count);
  EXPECT_EQ(349, c.items[1]->box.right);
  CRowClusterFree(&c);

  // The last band of an area holds 100..120 and 118..140: centre (100 + 140) / 2.
  CRowClusterInit(&c);
  Add(&c, 60, 80, 0, 199);
  _crowarea* a = c.items[0];
  CRowAreaArrayAdd(a, Piece(100, 120, 150, 349));
  CRowAreaArrayAdd(a, Piece(118, 140, 150, 349));
  CRowClusterCalcuRightCenter(&c);
  EXPECT_EQ(120, a->centre);
  CRowClusterFree(&c);
}

TEST(RowCluster, NearerNextAreaTakesThePiece) {
  _crowcluster c;
  CRowClusterInit(&c);
  Add(&c, 100, 140, 0, 199);
  Add(&c, 130, 170, 0, 199);  // overlapping lines of one band: a new area (centre not yet set)
  ASSERT_EQ(2, c.count);
  CRowClusterCalcuRightCenter(&c);  // centres 120 and 150
  Add(&c, 128, 168, 150, 349);      // centre 148: within T of area 0 but nearer area 1
  EXPECT_EQ(1, c.items[0]->count);
  EXPECT_EQ(2, c.items[1]->count);
  CRowClusterFree(&c);
}

TEST(RowCluster, InsertAtBeyondCountLeavesNullSlots) {
  _crowcluster c;
  CRowClusterInit(&c);
  _crowarea* a = (_crowarea*)malloc(sizeof(_crowarea));
  CRowAreaInit(a);
  ASSERT_EQ(1, CRowClusterInsertAt(&c, 3, a));
  EXPECT_EQ(4, c.count);
  for (int i = 0; i < 3; i++) EXPECT_EQ(nullptr, c.items[i]);
  EXPECT_EQ(a, c.items[3]);
  _crowarea* b = (_crowarea*)malloc(sizeof(_crowarea));
  CRowAreaInit(b);
  ASSERT_EQ(1, CRowClusterInsertAt(&c, 80, b));  // beyond the capacity: grows first
  EXPECT_GE(c.capacity, 81);
  EXPECT_EQ(81, c.count);
  CRowClusterFree(&c);
}

TEST(RowCluster, ErasingAndCuttingWithinOneByte) {
  struct Case {
    int left, right;
  } cases[] = {{3, 6}, {5, 12}, {0, 7}, {9, 30}};
  for (const Case& k : cases) {
    Page p(40, 4);
    p.Fill(0, 0, 39, 3);
    EraseImage(p.data(), p.w, p.h, _shortrect{1, 2, (int16_t)k.left, (int16_t)k.right});
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 40; x++)
        EXPECT_EQ(!(y >= 1 && y <= 2 && x >= k.left && x <= k.right), p.At(x, y)) << k.left << " " << x << "," << y;
    Page q(40, 2);
    q.Fill(0, 0, 39, 1);
    uint8_t out[16] = {0};
    GetImageRgn(q.data(), q.w, q.h, _shortrect{0, 1, (int16_t)k.left, (int16_t)k.right}, out);
    int bytes = (k.right + 8) / 8 - k.left / 8;
    for (int x = (k.left / 8) * 8; x < (k.left / 8 + bytes) * 8; x++)
      EXPECT_EQ(x >= k.left && x <= k.right, (out[(x - (k.left / 8) * 8) / 8] & (0x80 >> (x & 7))) != 0) << x;
  }
}

TEST(LineSeg, SkippedLowBlockStillCountsAndEmptyBlockHasNoLines) {
  Page p(300, 200);
  p.Fill(20, 120, 250, 150);
  LABlock low = {0, 10, 299, 13, 0, 0, nullptr};     // bottom - top = 3: kept, holds no ink
  LABlock lower = {0, 0, 299, 2, 0, 0, &low};        // bottom - top = 2: skipped
  LABlock text = {0, 100, 299, 170, 0, 0, nullptr};  // the bar
  low.next = &text;
  _blockline* out = nullptr;
  EXPECT_EQ(0, GetRowSegment(p.data(), p.w, p.h, &lower, &out));
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(1, out->index);
  EXPECT_EQ(0, Lines(out));
  ASSERT_NE(nullptr, out->next);
  EXPECT_EQ(2, out->next->index);
  EXPECT_EQ(1, Lines(out->next));
  FreeBLOCKLine(out);
  EXPECT_EQ(0, GetRowSegment(p.data(), p.w, p.h, nullptr, &out));
  EXPECT_EQ(nullptr, out);
}

TEST(LineSeg, SmallCharacterBlock) {
  struct Case {
    int margin;
    bool single;
  } cases[] = {{6, true}, {10, true}, {5, false}};
  for (const Case& k : cases) {
    Page p(200, 200);
    p.Fill(50, 50, 79, 81);  // 30 x 32
    _reccnblock b = {0, 50 - k.margin, 50 - k.margin, 79 + k.margin, 81 + k.margin, nullptr};
    _regioninfo_t* rg = LineSeg(p.data(), (int16_t)p.w, (int16_t)p.h, &b);
    ASSERT_NE(nullptr, rg);
    ASSERT_EQ(1, rg->count) << k.margin;
    const _lineinfo_t* l = rg->lines;
    if (k.single) {
      EXPECT_EQ(b.top, l->top);
      EXPECT_EQ(b.right, l->right);
      ASSERT_EQ(1, l->count);
      EXPECT_EQ(50, l->slices->left);
      EXPECT_EQ(81, l->slices->bottom);
    } else {
      EXPECT_EQ(50, l->top);  // band division: the line is the area's extent
    }
    RGNINFOFree(rg);
  }
}

TEST(LineSeg, BandsAlongTheText) {
  struct Case {
    int length;
    std::vector<std::pair<int, int>> slices;  // along ranges relative to the ink's left
  } cases[] = {{200, {{0, 199}}}, {420, {{0, 199}, {200, 419}}}, {450, {{0, 199}, {200, 349}, {350, 449}}}};
  for (const Case& k : cases) {
    Page p(k.length + 40, 100);
    p.Fill(20, 40, 20 + k.length - 1, 59);
    _reccnblock b = {0, 0, 0, p.w - 1, p.h - 1, nullptr};
    _regioninfo_t* rg = LineSeg(p.data(), (int16_t)p.w, (int16_t)p.h, &b);
    ASSERT_NE(nullptr, rg);
    ASSERT_EQ(1, rg->count) << k.length;
    const _sliceinfo_t* s = rg->lines->slices;
    for (const auto& want : k.slices) {
      ASSERT_NE(nullptr, s) << k.length;
      EXPECT_EQ(want.first + 20, s->left) << k.length;
      EXPECT_EQ(want.second + 20, s->right) << k.length;
      s = s->next;
    }
    EXPECT_EQ(nullptr, s) << k.length;
    RGNINFOFree(rg);
  }
}

TEST(LineSeg, VerticalBlockGivesColumnsLeftToRight) {
  Page p(200, 600);
  p.Fill(120, 20, 149, 560);
  p.Fill(40, 20, 69, 560);
  LABlock b = {0, 0, 199, 599, 1, 0, nullptr};
  _blockline* out = nullptr;
  GetRowSegment(p.data(), p.w, p.h, &b, &out);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(1, out->vertical);
  ASSERT_EQ(2, Lines(out));
  EXPECT_EQ(40, out->lines->left);
  EXPECT_EQ(120, out->lines->next->left);
  EXPECT_EQ(0, out->lines->top);
  EXPECT_EQ(599, out->lines->bottom);
  EXPECT_EQ(20, out->lines->rects[0].top);
  FreeBLOCKLine(out);
}

TEST(LineSeg, ALongLineKeepsFortyRectangles) {
  Page p(7000, 60);
  p.Fill(10, 20, 6989, 39);
  LABlock b = {0, 0, 6999, 59, 0, 0, nullptr};
  _blockline* out = nullptr;
  GetRowSegment(p.data(), p.w, p.h, &b, &out);
  ASSERT_EQ(1, Lines(out));
  EXPECT_EQ(CN_LINE_RECTS, out->lines->count);
  FreeBLOCKLine(out);
}

TEST(LineSeg, NoiseLineFoldedOnlyOnWideRegions) {
  // A thin line within 2 pixels of the line above it is folded in from 401 pixels along on; at 3
  // pixels outside it is tested against the line below, which does not hold it.
  struct Case {
    int along, outside;
    int lines;
  } cases[] = {{400, 0, 3}, {401, 0, 2}, {401, 2, 2}, {401, 3, 3}};
  for (const Case& k : cases) {
    auto slice = [](int t, int b, int l, int r) {
      _sliceinfo_t* s = (_sliceinfo_t*)malloc(sizeof(_sliceinfo_t));
      *s = _sliceinfo_t{(int16_t)t, (int16_t)b, (int16_t)l, (int16_t)r, nullptr};
      return s;
    };
    auto line = [&](int t, int b, int slices) {
      _lineinfo_t* l = (_lineinfo_t*)malloc(sizeof(_lineinfo_t));
      LINEINFOInit(l);
      l->top = (int16_t)t;
      l->bottom = (int16_t)b;
      l->left = 0;
      l->right = (int16_t)k.along;
      _sliceinfo_t** tail = &l->slices;
      for (int i = 0; i < slices; i++) {
        *tail = slice(t, b, i * 100, i * 100 + 99);
        tail = &(*tail)->next;
        l->count++;
      }
      return l;
    };
    _regioninfo_t* rg = (_regioninfo_t*)malloc(sizeof(_regioninfo_t));
    RGNINFOInit(rg);
    rg->left = 0;
    rg->right = (int16_t)k.along;
    rg->top = 0;
    rg->bottom = 400;
    _lineinfo_t* a = line(100, 140, 4);
    _lineinfo_t* thin = line(130 + k.outside, 140 + k.outside, 1);
    _lineinfo_t* c = line(200, 240, 4);
    a->next = thin;
    thin->next = c;
    rg->lines = a;
    rg->count = 3;
    DelNoiseLine(&rg, 40, 0);
    EXPECT_EQ(k.lines, rg->count) << k.along << " " << k.outside;
    if (k.lines == 2) {
      EXPECT_EQ(140 + k.outside, a->bottom);
      EXPECT_EQ(c, a->next);
    }
    RGNINFOFree(rg);
  }
}

TEST(LineSeg, SplitLineJoined) {
  // A line of several slices, then a line cut into two single-slice pieces that together are as
  // thick as the slices of the first.
  _regioninfo_t* rg = (_regioninfo_t*)calloc(1, sizeof(_regioninfo_t));
  auto line = [](int t, int b, int slices) {
    _lineinfo_t* l = (_lineinfo_t*)calloc(1, sizeof(_lineinfo_t));
    l->top = (int16_t)t;
    l->bottom = (int16_t)b;
    l->right = 399;
    for (int i = 0; i < slices; i++) {
      _sliceinfo_t* s = (_sliceinfo_t*)calloc(1, sizeof(_sliceinfo_t));
      *s = _sliceinfo_t{(int16_t)t, (int16_t)b, (int16_t)(i * 200), (int16_t)(i * 200 + 199), l->slices};
      l->slices = s;
      l->count++;
    }
    return l;
  };
  rg->lines = line(0, 20, 2);
  rg->lines->next = line(40, 49, 1);
  rg->lines->next->next = line(51, 60, 1);
  rg->count = 3;
  CmbnShortLine(rg, 0);
  EXPECT_EQ(2, rg->count);
  EXPECT_EQ(60, rg->lines->next->bottom);
  EXPECT_EQ(60, rg->lines->next->slices->bottom);
  RGNINFOFree(rg);
}

TEST(WholeDivide, ResultsAndTolerances) {
  // Rows of ink of the given thicknesses (touching when the gap is 0) across a wide band.
  struct Case {
    const char* name;
    std::vector<int> rows;  // thickness, then gap before the next, alternating
    int strict;
    int result;
    int runs;
  } cases[] = {
      {"one run of 39 is never split", {39}, 1, 0, 0},
      {"two touching lines cut at the valley", {30, 1, 30}, 1, 1, 2},
      {"the same without strict", {30, 1, 30}, 0, 3, 2},
      {"pieces 50 and 58 differ beyond 6", {50, 1, 57}, 1, 0, 0},
      {"pieces 50 and 55 are within 6", {50, 1, 54}, 1, 1, 2},
  };
  for (const Case& k : cases) {
    Page p(400, 300);
    int y = 20;
    for (size_t i = 0; i < k.rows.size(); i++) {
      if (i % 2 == 0) {
        // Each line is densest in its middle, as a line of text is.
        for (int j = 0; j < k.rows[i]; j++) {
          int half = 190 - 4 * abs(j - k.rows[i] / 2);
          p.Fill(200 - half, y + j, 199 + half, y + j);
        }
        y += k.rows[i];
      } else {
        // A valley: a thin bridge keeps the lines one run at the threshold of base / 4.
        for (int x = 10; x < 390; x += 8) p.Fill(x, y, x, y + k.rows[i] - 1);
        y += k.rows[i];
      }
    }
    _crowdivide d = {0, 299, 0, 399, 1, p.data(), (int16_t)p.w, (int16_t)p.h};
    _rownode* out = nullptr;
    int res = CRowDivide_DoDivideWhole(&d, &out, k.strict);
    EXPECT_EQ(k.result, res) << k.name;
    int n = 0;
    for (_rownode* r = out; r; r = r->next) n++;
    if (res) {
      EXPECT_EQ(k.runs, n) << k.name;
    }
    CRowDivide_FreeRow(out);
  }
}

TEST(LineImages, MarginsAndCarriedStrokes) {
  struct Case {
    int top, height, mt, mb;
  } cases[] = {{0, 25, 0, 2}, {50, 9, 0, 0}, {50, 30, 3, 3}, {5, 40, 4, 4}};
  for (const Case& k : cases) {
    Page p(100, 120);
    tagRECT line = {10, k.top, 89, k.top + k.height - 1};
    p.Fill(20, (int)line.top, 30, (int)line.bottom);
    uint8_t* strip = nullptr;
    tagRECT sr;
    GetImgRowBlock(p.data(), p.w, p.h, line, &line, 1, &strip, &sr);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(k.top - k.mt, sr.top) << k.top;
    EXPECT_EQ(line.bottom + k.mb, sr.bottom) << k.top;
    EXPECT_EQ(8, sr.left);
    free(strip);
  }
  // A stroke crossing the rectangle's top runs 4 pixels up; the margin is 3. A stroke with a white
  // pixel above the edge stops there. A descender leaves through the bottom.
  Page p(100, 120);
  tagRECT line = {0, 50, 99, 79};  // 30 high: margins 3
  tagRECT rect = {0, 50, 99, 79};
  p.Fill(20, 46, 20, 60);  // up 4
  p.Fill(30, 48, 30, 48);  // one white pixel (row 49) between it and the rectangle
  p.Fill(30, 50, 30, 60);
  p.Fill(40, 70, 40, 82);  // down 3
  p.Fill(60, 45, 62, 47);  // a neighbour's ink that does not touch the rectangle
  uint8_t* strip = nullptr;
  tagRECT sr;
  GetImgRowBlock(p.data(), p.w, p.h, line, &rect, 1, &strip, &sr);
  ASSERT_NE(nullptr, strip);
  int bpr = (int)((sr.right - sr.left + 8) / 8);
  auto at = [&](int x, int y) { return (strip[(size_t)(y - sr.top) * bpr + (x - sr.left) / 8] & (0x80 >> ((x - sr.left) & 7))) != 0; };
  EXPECT_TRUE(at(20, 47));
  EXPECT_FALSE(at(30, 48));
  EXPECT_TRUE(at(40, 82));
  EXPECT_FALSE(at(61, 47));
  free(strip);
}

TEST(LineImages, CopiesWithinOneByteAndErasing) {
  Page p(32, 4);
  p.Fill(0, 0, 31, 3);
  uint8_t out[16];
  int b = GetImage(p.data(), p.w, p.h, tagRECT{3, 0, 6, 3}, out);
  EXPECT_EQ(1, b);
  EXPECT_EQ(0x1E, out[0]);
  uint8_t dst[4 * 4] = {0};
  MoveImage(p.data(), p.w, p.h, tagRECT{3, 0, 6, 3}, dst, 32, 4, tagRECT{3, 0, 6, 3});
  EXPECT_EQ(0x1E, dst[0]);
  EXPECT_EQ(0, dst[1]);
  MoveImage(p.data(), p.w, p.h, tagRECT{11, 0, 14, 3}, dst, 32, 4, tagRECT{1, 0, 4, 3});
  EXPECT_EQ(0x7E, dst[0]);  // columns 1..6 set

  struct Case {
    int left, right;
  } cases[] = {{5, 12}, {2, 4}, {0, 31}};
  for (const Case& k : cases) {
    Page q(32, 3);
    q.Fill(0, 0, 31, 2);
    EraseSpeImage(q.data(), 4, tagRECT{k.left, 1, k.right, 1});
    for (int x = 0; x < 32; x++) {
      EXPECT_TRUE(q.At(x, 0));
      EXPECT_EQ(x < k.left || x > k.right, q.At(x, 1)) << k.left << " " << x;
    }
  }
}

TEST(LineImages, ColumnImageTurnsAndKeepsOnlyComponents) {
  Page p(64, 64);
  p.Fill(40, 10, 40, 10);  // top of the column, rightmost page column of the line at 44
  p.Fill(44, 20, 44, 20);
  p.Fill(30, 30, 30, 30);  // outside the component rectangle below
  _line l;
  LINEInit(&l);
  l.left = 30;
  l.top = 10;
  l.right = 44;
  l.bottom = 40;
  l.count = 1;
  l.rects[0] = tagRECT{32, 10, 44, 40};
  uint8_t* img = nullptr;
  int cw = 0, ch = 0;
  ASSERT_EQ(0, GetVerLine(p.data(), p.w, p.h, &l, &img, &cw, &ch));
  EXPECT_EQ(31, cw);
  EXPECT_EQ(15, ch);
  auto at = [&](int c, int k) { return (img[(size_t)k * ((cw + 7) / 8) + c / 8] & (0x80 >> (c & 7))) != 0; };
  EXPECT_TRUE(at(0, 44 - 40));   // page (40, 10)
  EXPECT_TRUE(at(10, 0));        // page (44, 20): top row
  EXPECT_FALSE(at(20, 44 - 30)); // erased: left of the component rectangle
  free(img);
  EXPECT_EQ(1, GetVerLine(nullptr, 64, 64, &l, &img, &cw, &ch));
}

TEST(RowCluster, BigCharacterCutByTheBandsIsErased) {
  // An area of a line 40 rows thick whose second band holds one piece 90 rows thick: a big
  // character of 90 x 90 beside the text is erased from the page, the text stays.
  Page p(400, 200);
  p.Fill(20, 60, 180, 99);    // text
  p.Fill(220, 30, 309, 119);  // the big character
  _crowcluster c;
  CRowClusterInit(&c);
  _crowarea* a = (_crowarea*)malloc(sizeof(_crowarea));
  CRowAreaInit(a);
  CRowAreaArrayAdd(a, Piece(60, 99, 0, 199));
  CRowAreaArrayAdd(a, Piece(30, 119, 200, 399));
  a->box = tagRECT{0, 30, 399, 119};
  CRowClusterAdd(&c, a);
  EXPECT_EQ(1, CRowClusterHandleBigChar(&c, p.data(), p.w, p.h));
  EXPECT_FALSE(p.At(250, 70));
  EXPECT_TRUE(p.At(100, 70));
  EXPECT_EQ(0, CRowClusterHandleBigChar(&c, p.data(), p.w, p.h));  // nothing left to erase
  CRowClusterFree(&c);
}
