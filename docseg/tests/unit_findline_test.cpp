// The ruling-line search: the line map and its block reads, the joining of runs, the groups and
// grid positions, the ordered output, the search on small drawn rectangles (grids, single and
// paired rules, dotted and broken rules, rules near the edges, too narrow a rectangle) and every
// allocation of a search failed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "Doc.h"
#include "linesearch.h"
#include "alloc.h"
#include "alloc_failure.h"
#include "page_util.h"

namespace {

struct Found {
  std::vector<line_str> h, v;
  int result = 0;
};

// Runs LFindLine over rect of the page.
Found Search(const Page& p, CRect rect, int minLength = 40, int maxThickness = 12) {
  Found out;
  MAPINFO m = MapOf(p);
  void* map = nullptr;
  int width = 0;
  EXPECT_EQ(1, Create_hMem(m, map, width));
  lineARRAY h{0, 0, nullptr}, v{0, 0, nullptr};
  EXPECT_TRUE(lineARRAY_Init(h, 4) && lineARRAY_Init(v, 4));
  out.result = LFindLine(rect, h, v, minLength, maxThickness, map, width);
  for (int i = 0; i < h.nNum; i++) out.h.push_back(h.pLine[i]);
  for (int i = 0; i < v.nNum; i++) out.v.push_back(v.pLine[i]);
  h.Release();
  v.Release();
  delete_hMem(map);
  docseg_free(m.pBits);
  return out;
}

CRect Whole(const Page& p) { return CRect(0, 0, p.width - 1, p.height - 1); }

// A grid of rules of the given thickness at the row and column positions (centres).
Page Grid(int w, int hgt, const std::vector<int>& rows, const std::vector<int>& cols, int thick) {
  Page p(w, hgt);
  const int lo = cols.front(), hi = cols.back(), top = rows.front(), bottom = rows.back();
  for (int y : rows) p.Fill(lo, y - thick / 2, hi, y - thick / 2 + thick - 1);
  for (int x : cols) p.Fill(x - thick / 2, top, x - thick / 2 + thick - 1, bottom);
  return p;
}

// Whether a line lies at the centre c (within 2 pixels).
bool NearCentre(const std::vector<line_str>& lines, int c) {
  for (const line_str& l : lines)
    if (l.nCenter >= c - 2 && l.nCenter <= c + 2) return true;
  return false;
}

list_line* Cand(int x0, int y0, int x1, int y1, int spread = 1) {
  list_line* l = init_list_line();
  l->x0 = x0;
  l->y0 = y0;
  l->x1 = x1;
  l->y1 = y1;
  l->spread = spread;
  init_listline_line(l);
  return l;
}

int Pieces(const list_line* l) {
  int n = 0;
  for (line_piece* p = l->head; p; p = p->next) n++;
  return n;
}

TEST(LineMap, RowsPadToWordsAndBlockReadsClearOutsidePixels) {
  Page p(21, 3);  // 3 bytes a row: padded to 4
  p.Fill(0, 1, 20, 1);
  MAPINFO m = MapOf(p);
  void* map = nullptr;
  int width = 0;
  ASSERT_EQ(1, Create_hMem(m, map, width));
  EXPECT_EQ(32, width);
  unsigned char buf[8] = {};
  ImgBlkInfo info;
  // Bytes 0 .. 1 of row 1, pixels left of 3 and right of 12 cleared.
  EXPECT_EQ(2, GetImgBlock(3, 1, 12, 2, (char*)buf, &info, 0, map, width));
  EXPECT_EQ(0x1F, buf[0]);
  EXPECT_EQ(0xF8, buf[1]);
  EXPECT_EQ(0, info.x);
  EXPECT_EQ(16, info.width);
  EXPECT_EQ(1, info.height);
  // Inverted, and rows outside the map read blank (inverted: full where the span is).
  EXPECT_EQ(2, GetImgBlock(8, 0, 15, 2, (char*)buf, nullptr, 1, map, width));
  EXPECT_EQ(0xFF, buf[0]);
  EXPECT_EQ(0x00, buf[1]);
  EXPECT_EQ(2, GetImgBlock(0, 5, 15, 6, (char*)buf, nullptr, 0, map, width));
  EXPECT_EQ(0, buf[0] | buf[1]);
  // Nothing is copied for y1 <= y0.
  EXPECT_EQ(0, GetImgBlock(0, 1, 15, 1, (char*)buf, nullptr, 0, map, width));
  delete_hMem(map);
  EXPECT_EQ(nullptr, map);
  docseg_free(m.pBits);
}

TEST(Candidates, HorizontalRunsMergeUntilTheSpreadReachesEight) {
  slist* list = slist_init();
  ASSERT_EQ(1, ConnectHorizontalLine(list, Cand(0, 10, 100, 10)));
  // Overlapping at the same height: merged, both runs in the chain.
  list_line* r = Cand(50, 11, 200, 11);
  ASSERT_EQ(0, ConnectHorizontalLine(list, r));
  free_list_line(r);
  list_line* e = (list_line*)item_at_head(list);
  EXPECT_EQ(0, e->x0);
  EXPECT_EQ(200, e->x1);
  EXPECT_EQ(11, e->y1);
  EXPECT_EQ(2, Pieces(e));
  // A run three rows below a line of spread 1 is beyond its reach: a new candidate.
  ASSERT_EQ(1, ConnectHorizontalLine(list, Cand(0, 14, 100, 14)));
  // A line whose spread has reached 8 takes nothing.
  e->spread = 8;
  ASSERT_EQ(1, ConnectHorizontalLine(list, Cand(0, 10, 100, 10)));
  int n = 0;
  for (slink* s = list->head; s; s = s->next == list->head ? nullptr : s->next) n++;
  EXPECT_EQ(3, n);
  slist_delete(list);
}

TEST(Candidates, VerticalRunsMergeOnlyOnStrictOverlap) {
  slist* list = slist_init();
  ASSERT_EQ(1, ConnectVerticalLine(list, Cand(40, 0, 40, 100)));
  list_line* r = Cand(40, 100, 40, 200);  // touches end to end: no strict overlap
  ASSERT_EQ(1, ConnectVerticalLine(list, r));
  r = Cand(41, 50, 41, 150);
  ASSERT_EQ(0, ConnectVerticalLine(list, r));
  free_list_line(r);
  // Placed by x order: a line left of both goes to the head.
  ASSERT_EQ(1, ConnectVerticalLine(list, Cand(10, 0, 10, 100)));
  EXPECT_EQ(10, ((list_line*)item_at_head(list))->x0);
  slist_delete(list);
}

TEST(Groups, CloseRowPositionsMergeAndBordersComeFromTheOtherDirection) {
  slist* h[kMaxLineGroups] = {};
  slist* v[kMaxLineGroups] = {};
  int hn = 0, vn = 0, rows[kMaxLinePositions] = {}, cols[kMaxLinePositions] = {}, rn = 0, cn = 0;
  // Two rules 20 rows apart make two groups but one row position.
  ASSERT_EQ(1, CreateHorTableLine(h, Cand(10, 100, 400, 100), hn));
  ASSERT_EQ(1, CreateHorTableLine(h, Cand(10, 120, 400, 120), hn));
  EXPECT_EQ(2, hn);
  GenerateLinesXY(h, v, rows, cols, hn, vn, rn, cn);
  EXPECT_EQ(1, rn);
  EXPECT_EQ(110, rows[0]);
  // Horizontal lines alone: column positions 0 and their right end.
  ASSERT_EQ(2, cn);
  EXPECT_EQ(0, cols[0]);
  EXPECT_EQ(400, cols[1]);
  // A third rule 60 below: a second row position. A line within 14 of a group joins it.
  ASSERT_EQ(1, CreateHorTableLine(h, Cand(410, 181, 600, 181), hn));
  ASSERT_EQ(1, CreateHorTableLine(h, Cand(10, 180, 400, 180), hn));
  EXPECT_EQ(3, hn);
  EXPECT_EQ(10, ((list_line*)item_at_head(h[2]))->x0);
  EXPECT_EQ(600, ((list_line*)item_at_head(h[2]))->x1);
  GenerateLinesXY(h, v, rows, cols, hn, vn, rn, cn);
  EXPECT_EQ(2, rn);
  for (int i = 0; i < hn; i++) slist_delete(h[i]);
}

TEST(Groups, ShortLinesAttachByTheirShareOfAColumnInterval) {
  slist* h[kMaxLineGroups] = {};
  int hn = 0, cols[kMaxLinePositions] = {100, 300, 500}, cn = 3;
  struct Case {
    int x0, x1, y;
    int want;
  } cases[] = {
      {120, 260, 50, 1},  // 140 of 200: share 11 >= 10, a new group
      {320, 380, 90, 0},  // 60 of 200: share 4
      {20, 90, 130, 0},   // centre left of the first position
      {310, 390, 52, 1},  // joins the first group's position: absorbed within 32
  };
  for (const Case& c : cases) {
    list_line* l = Cand(c.x0, c.y, c.x1, c.y);
    const int r = AddSmallHorTableLine(h, l, cols, hn, cn);
    EXPECT_EQ(c.want, r) << c.x0;
    if (r != 1) free_list_line(l);
  }
  EXPECT_EQ(1, hn);
  for (int i = 0; i < hn; i++) slist_delete(h[i]);
}

TEST(Groups, LinesBeyondTheGroupLimitAreIgnored) {
  slist* h[kMaxLineGroups] = {};
  int hn = 0;
  for (int k = 0; k < kMaxLineGroups; k++) ASSERT_EQ(1, CreateHorTableLine(h, Cand(0, 40 * k, 300, 40 * k), hn));
  list_line* extra = Cand(0, 40 * kMaxLineGroups, 300, 40 * kMaxLineGroups);
  EXPECT_EQ(0, CreateHorTableLine(h, extra, hn));
  EXPECT_EQ(kMaxLineGroups, hn);
  free_list_line(extra);
  // A line at an existing position still joins its group.
  list_line* joining = Cand(250, 40, 500, 40);
  EXPECT_EQ(1, CreateHorTableLine(h, joining, hn));
  int rows[kMaxLinePositions], cols[kMaxLinePositions] = {}, rn = 0, cn = 0, vn = 0;
  slist* v[kMaxLineGroups] = {};
  GenerateLinesXY(h, v, rows, cols, hn, vn, rn, cn);
  EXPECT_EQ(kMaxLineGroups, rn);
  for (int i = 0; i < hn; i++) slist_delete(h[i]);
}

TEST(Output, LongerLinesFirstAndEqualOnesInReverseInsertionOrder) {
  line_node head = {0, 0, 0, 0, nullptr};
  const int lens[] = {100, 300, 100, 200};
  for (int i = 0; i < 4; i++) {
    line_node* n = (line_node*)docseg_malloc(sizeof(line_node));
    *n = line_node{0, i, lens[i], i, nullptr};
    InsertHLine(&head, n);
  }
  std::vector<int> order;
  for (line_node* n = head.next; n; n = n->next) order.push_back(n->y0);
  EXPECT_EQ((std::vector<int>{1, 3, 2, 0}), order);
  Free_Line(head.next);
}

TEST(SearchLine, GridRulesOfOneToFivePixelsAreFoundAtTheirPositions) {
  const std::vector<int> rows = {20, 140, 260}, cols = {20, 170, 320, 470};
  for (int thick = 1; thick <= 5; thick++) {
    const Page p = Grid(500, 290, rows, cols, thick);
    const Found f = Search(p, Whole(p));
    EXPECT_EQ(0, f.result);
    for (int y : rows) EXPECT_TRUE(NearCentre(f.h, y)) << "thickness " << thick << " row " << y;
    for (int x : cols) EXPECT_TRUE(NearCentre(f.v, x)) << "thickness " << thick << " column " << x;
  }
}

TEST(SearchLine, DottedAndBrokenRulesComeOutWhole) {
  Page p(500, 290);
  for (int x = 20; x <= 470; x += 4) p.Fill(x, 20, x + 1, 21);        // dotted, 2 rows
  for (int x = 20; x <= 470; x += 12) p.Fill(x, 140, x + 7, 142);     // dashed, 3 rows
  for (int x = 20; x <= 470; x += 3) p.Set(x, 260);                   // dots, 1 row
  for (int y = 20; y <= 260; y += 4) p.Fill(20, y, 22, y + 1);        // dotted vertical, 3 wide
  p.Fill(470, 20, 472, 260);
  const Found f = Search(p, Whole(p));
  for (int y : {20, 141, 260}) {
    bool whole = false;
    for (const line_str& l : f.h) whole |= l.nCenter >= y - 2 && l.nCenter <= y + 2 && l.right - l.left > 400;
    EXPECT_TRUE(whole) << "row " << y;
  }
  bool dottedVertical = false;
  for (const line_str& l : f.v) dottedVertical |= l.nCenter >= 19 && l.nCenter <= 23 && l.bottom - l.top > 200;
  EXPECT_TRUE(dottedVertical);
}

TEST(SearchLine, EndsNearTheRectangleSidesAreClampedToThem) {
  const Page p = Grid(500, 290, {20, 140, 260}, {20, 170, 320, 470}, 2);
  const CRect r(18, 18, 473, 262);
  const Found f = Search(p, r, 40, 16);
  ASSERT_FALSE(f.h.empty());
  ASSERT_FALSE(f.v.empty());
  for (const line_str& l : f.h) {
    EXPECT_EQ(r.left, l.left);
    EXPECT_EQ(r.right, l.right);
  }
  for (const line_str& l : f.v) {
    EXPECT_EQ(r.top, l.top);
    EXPECT_EQ(r.bottom, l.bottom);
  }
}

TEST(SearchLine, RuleCasesWithoutAndWithAGrid) {
  struct Case {
    const char* what;
    std::vector<int> rows;  // horizontal rules 300 pixels long at these rows
    int rectWidth;
    size_t wantH;
  } cases[] = {
      {"a rectangle 19 pixels wide", {50}, 19, 0},
      {"a single rule", {50}, 400, 0},
      {"two rules 40 apart", {50, 90}, 400, 2},
      {"two rules 20 apart share one row position", {50, 70}, 400, 0},
  };
  for (const Case& c : cases) {
    Page p(400, 200);
    for (int y : c.rows) p.Fill(40, y, 340, y + 1);
    const Found f = Search(p, CRect(0, 0, c.rectWidth - 1, 199));
    EXPECT_EQ(0, f.result) << c.what;
    EXPECT_EQ(c.wantH, f.h.size()) << c.what;
    EXPECT_TRUE(f.v.empty()) << c.what;
  }
}

TEST(SearchLine, NarrowRectanglesAnswerMinusOne) {
  Page p(100, 100);
  MAPINFO m = MapOf(p);
  void* map = nullptr;
  int width = 0;
  ASSERT_EQ(1, Create_hMem(m, map, width));
  line_node hh = {}, vh = {};
  line_node* hp = &hh;
  line_node* vp = &vh;
  unsigned char* rows[kLineWindowRows];
  unsigned char* block = nullptr;
  int bs = 0, rs = 0;
  ASSERT_EQ(1, MemoryAlloc(10, 28, bs, rs, block, rows));
  EXPECT_EQ(-1, SearchLine(10, 0, 28, 99, hp, vp, bs, rs, rows, map, width));
  // Wider than the window rows: refused, not overrun.
  EXPECT_EQ(-1, SearchLine(0, 0, 99, 99, hp, vp, bs, rs, rows, map, width));
  EXPECT_EQ(1, SearchLine(8, 0, 31, 99, hp, vp, bs, rs, rows, map, width));
  MemoryFree(block, rows);
  delete_hMem(map);
  docseg_free(m.pBits);
}

TEST(SearchLine, EveryAllocationFailedInTurn) {
  const Page p = Grid(500, 290, {20, 140, 260}, {20, 170, 320, 470}, 3);
  const Found normal = Search(p, Whole(p));
  ASSERT_EQ(3u, normal.h.size());
  MAPINFO m = MapOf(p);
  FailEachAllocation(
      [&] {
        void* map = nullptr;
        int width = 0;
        lineARRAY h{0, 0, nullptr}, v{0, 0, nullptr};
        int r = DOCSEG_FAILED;
        if (Create_hMem(m, map, width) && lineARRAY_Init(h, 4) && lineARRAY_Init(v, 4)) {
          CRect rect = Whole(p);
          r = LFindLine(rect, h, v, 40, 12, map, width);
          if (r == DOCSEG_OK) r = h.nNum * 10 + v.nNum;
        }
        h.Release();
        v.Release();
        delete_hMem(map);
        return r;
      },
      (int)(normal.h.size() * 10 + normal.v.size()));
  docseg_free(m.pBits);
}

}  // namespace
