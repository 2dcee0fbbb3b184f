// The unruled form path piece by piece: slot arrays, projections and selection, row and column
// division, the table-line search, ruling snapping, the driver's small cases, the entry points'
// argument checks, every allocation failure of one call, and eight calls at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Division.h"
#include "Findline.h"
#include "FormStructure.h"
#include "Img.h"
#include "Snapping.h"
#include "TabColCluster.h"
#include "UnruledForm.h"
#include "formex_util.h"

using namespace formex;

namespace {

// "Text": a row of glyph-like strokes (5 pixels on, 2 off) between x0 and x1, rows y0..y1.
void Words(FormPage& p, int x0, int x1, int y0, int y1) {
  for (int x = x0; x <= x1; x += 7) p.fill(x, y0, std::min(x + 4, x1), y1);
}

// A table of rows x cols blocks of strokes: column c spans [xs[c], xs[c] + widths[c]].
FormPage TextTable(int w, int h, const std::vector<int>& xs, int width, int rows, int top = 40,
                   int pitch = 60, int height = 24) {
  FormPage p = BlankFormPage(w, h);
  for (int r = 0; r < rows; ++r)
    for (int x : xs) Words(p, x, x + width, top + r * pitch, top + r * pitch + height);
  return p;
}

struct Extraction {
  int result = 0;
  SForm* form = nullptr;
  ~Extraction() { FreeFormStructure(&form); }
};

void Extract(FormPage& p, Extraction* e) {
  e->result = GetFormStructure(p.bits.data(), p.width, p.height, 0, &e->form);
}

TEST(FormexUnruledRecords, SlotArrays) {
  _tabcoline c;
  TABCOLINEInit(&c);
  ASSERT_EQ(50, c.capacity);
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(i, TABCOLINEArrayAdd(&c, docseg_calloc(1, sizeof(_tabcolgap))));
  EXPECT_EQ(50, TABCOLINEArrayAdd(&c, docseg_calloc(1, sizeof(_tabcolgap))));
  EXPECT_EQ(100, c.capacity);
  // Beyond the count: null slots between, count = index + 1.
  ASSERT_EQ(1, TABCOLINEArrayInsertAt(&c, 120, docseg_calloc(1, sizeof(_tabcolgap))));
  EXPECT_EQ(121, c.count);
  EXPECT_GE(c.capacity, 121);
  for (int i = 51; i < 120; ++i) EXPECT_EQ(nullptr, c.gaps[i]);
  // Inside: one slot more, the rest moved up.
  _tabcolgap* g = (_tabcolgap*)docseg_calloc(1, sizeof(_tabcolgap));
  _tabcolgap* old = c.gaps[3];
  int cap = c.capacity;
  ASSERT_EQ(1, TABCOLINEArrayInsertAt(&c, 3, g));
  EXPECT_EQ(g, c.gaps[3]);
  EXPECT_EQ(old, c.gaps[4]);
  EXPECT_EQ(cap + 1, c.capacity);
  TABCOLINEArrayRemoveAt(&c, 3);
  EXPECT_EQ(old, c.gaps[3]);
  docseg_free(g);
  TABCOLINEFree(&c);
  // A growth that fails leaves the array as it was.
  _tabcolcluster a;
  TABCOLCLUSTERInit(&a);
  for (int i = 0; i < 50; ++i) TABCOLCLUSTERAdd(&a, nullptr);
  docseg_alloc_fail_at(1);
  EXPECT_EQ(-1, TABCOLCLUSTERAdd(&a, nullptr));
  docseg_alloc_fail_at(0);
  EXPECT_EQ(50, a.count);
  EXPECT_EQ(50, a.capacity);
  a.count = 0;
  TABCOLCLUSTERFree(&a);
}

_tabcolgap* Gap(int row, int l, int r) {
  _tabcolgap* g = (_tabcolgap*)docseg_calloc(1, sizeof(_tabcolgap));
  g->row = (int16_t)row;
  g->left = (int16_t)l;
  g->right = (int16_t)r;
  g->center = (int16_t)((l + r) / 2);
  g->attr = 1;
  return g;
}

TEST(FormexUnruledRecords, ClusteringAndPruning) {
  _tabcolcluster a;
  TABCOLCLUSTERInit(&a);
  // Six rows: a gap at 300..340 in every row, one at 600..610 in two rows, one far left at
  // 100..160 in row 0 only.
  for (int r = 0; r < 6; ++r) {
    _tabcolgap* g = Gap(r, 300 + r % 2, 340 - r % 3);
    ASSERT_EQ(1, TABCOLCLUSTERAddSort(&a, g, nullptr, 30));
    TABCOLCLUSTERCalcCenter(&a);
  }
  ASSERT_EQ(1, a.count);
  EXPECT_EQ(6, a.lines[0]->count);
  EXPECT_EQ(301, a.lines[0]->left);   // the largest left
  EXPECT_EQ(338, a.lines[0]->right);  // the smallest right
  for (int r = 0; r < 2; ++r) {
    _tabcolgap* g = Gap(r, 600, 610);
    ASSERT_EQ(1, TABCOLCLUSTERAddSort(&a, g, nullptr, 30));
  }
  _tabcolgap* far = Gap(0, 100, 160);
  ASSERT_EQ(1, TABCOLCLUSTERAddSort(&a, far, nullptr, 30));
  TABCOLCLUSTERCalcCenter(&a);
  ASSERT_EQ(3, a.count);
  EXPECT_EQ(130, a.lines[0]->center);  // kept in x order
  EXPECT_EQ(605, a.lines[2]->center);
  // R = 6: at most 3 gaps is weak; the narrow pair goes, the wide gap of row 0 stays.
  EXPECT_NE(0, TABCOLCLUSTERDelRect(&a, 6, 30));
  ASSERT_EQ(2, a.count);
  EXPECT_EQ(130, a.lines[0]->center);
  EXPECT_EQ(6, a.lines[1]->count);
  TABCOLCLUSTERFree(&a);
}

TEST(FormexUnruledRecords, ProjectionsAndSelection) {
  FormPage p = BlankFormPage(40, 20);
  for (int y = 2; y < 18; y += 3) p.fill(5, y, 13, y);
  p.fill(11, 0, 11, 19);
  // One column: the x projection equals the sum of the y projection of its rows.
  for (int x : {5, 11, 12}) {
    tagRECT col = {x, 0, x, 19};
    short px[1], py[20];
    ASSERT_EQ(1, ProjectionOntoXAxis(p.bits.data(), 40, 20, col, px));
    ASSERT_EQ(1, ProjectionOntoYAxis(p.bits.data(), 40, 20, col, py));
    int sum = 0;
    for (short v : py) sum += v;
    EXPECT_EQ(sum, px[0]) << x;
  }
  tagRECT empty = {5, 3, 4, 8};
  short out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(0, ProjectionOntoYAxis(p.bits.data(), 40, 20, empty, out));
  EXPECT_EQ(0, out[0]);
  // The x intensity leaves out the last row and column.
  tagRECT r = {11, 0, 12, 19};
  short in[2];
  ASSERT_EQ(1, GetIntesityOnXAxis(p.bits.data(), 40, 20, r, in));
  EXPECT_EQ(19 / 3, in[0]);  // 19 ink rows in 3 blocks of 8
  EXPECT_EQ(0, in[1]);
  // The erased rectangle keeps its byte neighbours.
  EraseImage(p.bits.data(), 40, 20, tagRECT{6, 2, 12, 2});
  EXPECT_TRUE(p.ink(5, 2));
  EXPECT_FALSE(p.ink(6, 2));
  EXPECT_TRUE(p.ink(13, 2));

  struct Case {
    std::vector<short> in;
    int k1, k2;
  } cases[] = {{{5, 1, 4, 2, 3}, 1, 3},
               {{9, 9, 1, 1, 5, 5, 0}, 2, 4},
               {{3, 2, 1}, 0, 2},
               {{7, 3, 9, 1, 1, 8, 2, 6, 5, 4}, 6, 8}};
  for (auto& c : cases) {
    std::vector<short> a = c.in, sorted = c.in;
    std::sort(sorted.begin(), sorted.end());
    qpsort(a.data(), (int)a.size(), c.k1, c.k2);
    for (int i = c.k1; i <= c.k2; ++i) EXPECT_EQ(sorted[i], a[i]);
    for (int i = 0; i < c.k1; ++i) EXPECT_LE(a[i], a[c.k1]);
    for (int i = c.k2 + 1; i < (int)a.size(); ++i) EXPECT_GE(a[i], a[c.k2]);
  }
}

TEST(FormexUnruledDivision, RunsAndRowHeight) {
  short prof[] = {0, 5, 5, 0, 0, 7, 7, 7};  // ink to the end: closed once the last entry is 0
  prof[7] = 0;
  _rownode* runs = nullptr;
  int n = 0;
  ASSERT_EQ(1, InsertRowFromProjection(prof, 8, 2, &n, &runs));
  ASSERT_EQ(2, n);
  EXPECT_EQ(5, runs->next->start);
  EXPECT_EQ(7, runs->next->end);
  FreeRow(runs);
  // Rows all lower than 9: H = 40.
  FormPage low = BlankFormPage(200, 200);
  for (int r = 0; r < 6; ++r) Words(low, 20, 180, 10 + 30 * r, 17 + 30 * r);
  _rownode* rows = nullptr;
  int count = 0, H = 0;
  ASSERT_EQ(1,
            TableRowDivide(low.bits.data(), 200, 200, tagRECT{0, 0, 199, 199}, &rows, &count, &H));
  EXPECT_EQ(0, count);
  EXPECT_EQ(40, H);
  FreeRow(rows);
  // Four and five rows, 20 high.
  for (int k : {4, 5}) {
    FormPage p = BlankFormPage(200, 400);
    for (int r = 0; r < k; ++r) Words(p, 20, 180, 10 + 50 * r, 29 + 50 * r);
    rows = nullptr;
    ASSERT_EQ(1,
              TableRowDivide(p.bits.data(), 200, 400, tagRECT{0, 0, 199, 399}, &rows, &count, &H));
    EXPECT_EQ(k, count);
    EXPECT_EQ(20, H);
    _tabrowline* lines = nullptr;
    ASSERT_EQ(1, GetTabRowList(rows, tagRECT{0, 0, 199, 399}, H, &lines));
    EXPECT_EQ(10 - 20 / 3, lines->y);
    EXPECT_EQ((30 + 60) >> 1, lines->next->y);
    TABROWLINEFree(lines);
    FreeRow(rows);
  }
}

TEST(FormexUnruledDivision, GapFilledByThePageProfile) {
  // Row 0 has a blank gap at 100..130 that the other rows fill with ink: the gap goes.
  FormPage p = BlankFormPage(400, 300);
  Words(p, 20, 99, 20, 44);
  Words(p, 131, 380, 20, 44);
  for (int r = 1; r < 4; ++r) Words(p, 20, 380, 20 + 60 * r, 44 + 60 * r);
  _rownode* rows = nullptr;
  int R = 0, H = 0;
  ASSERT_EQ(1, TableRowDivide(p.bits.data(), 400, 300, tagRECT{0, 0, 399, 299}, &rows, &R, &H));
  _tabrowline* lines = nullptr;
  ASSERT_EQ(1, GetTabRowList(rows, tagRECT{0, 0, 399, 299}, H, &lines));
  FreeRow(rows);
  std::vector<short> profile(400);
  _tabcolinenode* perRow = nullptr;
  _rownode* bands = nullptr;
  int mean = 0;
  ASSERT_EQ(1, GetColineGap(p.bits.data(), 400, 300, lines, &R, H, &perRow, &bands, profile.data(),
                            &mean));
  ASSERT_NE(nullptr, perRow);
  EXPECT_EQ(0, perRow->count);
  EXPECT_EQ(nullptr, perRow->runs->next);
  EXPECT_EQ(0,
            GetColineGap(p.bits.data(), 400, 300, lines, &R, H, &perRow, &bands, nullptr, &mean));
  TABCOLINENODE_Free(perRow);
  FreeRow(bands);
  TABROWLINEFree(lines);
}

// The table-line search on one drawn stroke at a time: the pieces it files and what it erases.
struct SearchResult {
  int ret = 0, nH = 0, nV = 0;
};

SearchResult Search(FormPage& p, int left, int top, int right, int bottom) {
  FormexWork* w = (FormexWork*)docseg_calloc(1, sizeof(FormexWork));
  w->stride = w->rowSize = ((p.width + 31) / 32) * 4;
  SearchResult r;
  if (initial(w)) {
    r.ret = SearchTabLine(w, p.bits.data(), p.width, p.height, left, top, right, bottom);
    r.nH = w->nHLines;
    r.nV = w->nVLines;
  }
  OverflowHandle(w);
  end_process(w);
  docseg_free(w);
  return r;
}

TEST(FormexUnruledSearch, StrokesFoundAndErased) {
  FormPage narrow = BlankFormPage(100, 100);
  narrow.fill(0, 50, 99, 50);
  FormPage before = narrow;
  EXPECT_EQ(-1, Search(narrow, 10, 0, 29, 99).ret);  // 19 wide
  EXPECT_EQ(before.bits, narrow.bits);
  EXPECT_EQ(0, Search(narrow, 10, 0, 30, 99).ret);  // 20 wide

  struct Case {
    const char* name;
    int x0, y0, x1, y1;  // drawn stroke, inclusive
    int nH, nV;
  } cases[] = {
      {"rule of 400", 40, 100, 439, 100, 1, 0},   {"thick rule of 400", 40, 100, 439, 103, 1, 0},
      {"rule of 40", 40, 100, 79, 100, 0, 0},     {"vertical of 300", 200, 20, 201, 319, 0, 1},
      {"vertical of 30", 200, 20, 201, 49, 0, 0},
  };
  for (const Case& c : cases) {
    FormPage p = BlankFormPage(480, 360);
    p.fill(c.x0, c.y0, c.x1, c.y1);
    SearchResult r = Search(p, 0, 0, 479, 359);
    EXPECT_EQ(0, r.ret) << c.name;
    EXPECT_EQ(c.nH, r.nH) << c.name;
    EXPECT_EQ(c.nV, r.nV) << c.name;
    if (c.nH + c.nV > 0)
      EXPECT_FALSE(p.ink((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2)) << c.name;
    else
      EXPECT_TRUE(p.ink(c.x0, c.y0)) << c.name;
  }
  // A blank rectangle: nothing found, nothing changed.
  FormPage blank = BlankFormPage(300, 300);
  SearchResult r = Search(blank, 0, 0, 299, 299);
  EXPECT_EQ(0, r.ret);
  EXPECT_EQ(0, r.nH + r.nV);
}

TEST(FormexUnruledSearch, EraseOnTheEdgesAndAccurateEnds) {
  FormPage p = BlankFormPage(64, 64);
  p.fill(0, 0, 63, 3);
  p.fill(0, 0, 3, 63);
  list_line* h = init_list_line();
  h->x0 = 10, h->y0 = 0, h->x1 = 50, h->y1 = 0;
  ASSERT_EQ(1, init_listline_line(h));
  EliminateVerHorLine(p.bits.data(), h, 64, 64);
  EXPECT_FALSE(p.ink(30, 0));
  EXPECT_FALSE(p.ink(30, 1));
  EXPECT_TRUE(p.ink(30, 2));
  EXPECT_EQ(nullptr, GetFirstLine(h));
  free_list_line(h);
  list_line* v = init_list_line();
  v->x0 = 0, v->y0 = 10, v->x1 = 0, v->y1 = 50;
  ASSERT_EQ(1, init_listline_line(v));
  EliminateVerHorLine(p.bits.data(), v, 64, 64);
  EXPECT_FALSE(p.ink(0, 30));
  EXPECT_FALSE(p.ink(1, 30));
  EXPECT_TRUE(p.ink(2, 30));
  free_list_line(v);
  // Ink from pixel 13 to pixel 42 of a row, bytes 2..4 full: the ends are found to 2-pixel
  // columns, x0 left of the column 12..13 and x1 the end of the column 42..43.
  unsigned char row[8] = {0x00, 0x07, 0xff, 0xff, 0xff, 0xe0, 0x00, 0x00};
  list_line l = {};
  GetAccurateX(row, 2, 4, 0, &l);
  EXPECT_EQ(11, l.x0);
  EXPECT_EQ(43, l.x1);
  unsigned char full[4] = {0xff, 0xff, 0xff, 0xff};
  GetAccurateX(full, 0, 2, 16, &l);  // no blank column: the byte ends
  EXPECT_EQ(15, l.x0);
  EXPECT_EQ(16 + 16 + 15, l.x1);
}

TEST(FormexUnruledSnapping, LogicalPositions) {
  // Column lines at 0, 100, 200, 300: cells 0..2.
  _colineposi e[4];
  for (int i = 0; i < 4; ++i) {
    COLINEPOSIInit(&e[i]);
    e[i].index = (int16_t)i;
    e[i].x = (int16_t)(100 * i);
    e[i].next = i < 3 ? &e[i + 1] : nullptr;
  }
  _tabcolist L = {e, 4, nullptr};
  struct Case {
    int x1, x2, first, last;
  } cases[] = {{0, 300, 0, 2}, {0, 30, 0, -1}, {50, 150, 0, 1}, {70, 250, 1, 2}, {180, 340, 2, 2}};
  for (const Case& c : cases) {
    _rowposi s;
    ROWPOSInit(&s);
    s.x1 = (int16_t)c.x1;
    s.x2 = (int16_t)c.x2;
    GetLineLogPosi(&s, &L);
    EXPECT_EQ(c.first, s.firstCol) << c.x1 << ".." << c.x2;
    EXPECT_EQ(c.last, s.lastCol) << c.x1 << ".." << c.x2;
  }
}

// Snapping fixtures: row lines at the given heights, ruling-line lists of one piece each.
_tabrowline* RowLines(const std::vector<int>& ys) {
  _tabrowline* head = nullptr;
  _tabrowline** t = &head;
  for (int y : ys) {
    _tabrowline* l = (_tabrowline*)docseg_malloc(sizeof(_tabrowline));
    TABROWLINEInit(l);
    l->y = l->ymin = l->ymax = (int16_t)y;
    l->flag = 1;
    *t = l;
    t = &l->next;
  }
  return head;
}

slist* OnePiece(int x0, int y0, int x1, int y1, int dev) {
  slist* s = slist_init();
  list_line* l = init_list_line();
  l->x0 = x0, l->y0 = y0, l->x1 = x1, l->y1 = y1, l->dev = dev;
  add_at_tail(s, l);
  return s;
}

FormexWork* SnapWork() { return (FormexWork*)docseg_calloc(1, sizeof(FormexWork)); }

int CountLines(_tabrowline* l) {
  int n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

TEST(FormexUnruledSnapping, VerticalRules) {
  // Six rows of 40 between y = 0 and 240 on a page 1000 wide; one column line at 300.
  struct Case {
    const char* name;
    int x, y0, y1;
    int columns;  // column lines afterwards
    int ruledGaps;
  } cases[] = {
      {"near the left edge", 60, 0, 240, 1, 0},
      {"near the right edge", 950, 0, 240, 1, 0},
      {"far from the column line", 700, 0, 240, 2, 6},
      {"pieces no longer than 2H", 700, 100, 180, 1, 0},
  };
  for (const Case& c : cases) {
    FormexWork* w = SnapWork();
    _tabrowline* lines = RowLines({0, 40, 80, 120, 160, 200, 240});
    _tabcolcluster a;
    TABCOLCLUSTERInit(&a);
    _tabcoline* col = (_tabcoline*)docseg_malloc(sizeof(_tabcoline));
    TABCOLINEInit(col);
    col->center = 300, col->left = 295, col->right = 305;
    TABCOLCLUSTERAdd(&a, col);
    w->vLines[0] = OnePiece(c.x, c.y0, c.x, c.y1, 3);
    w->nVLines = 1;
    GenerateXY(w);
    EXPECT_EQ(c.x, w->vPos[0]);
    AddFindColine(w, &a, lines, 6, 40, 1000, 300);
    EXPECT_EQ(nullptr, w->vLines[0]) << c.name;
    ASSERT_EQ(c.columns, a.count) << c.name;
    int ruled = 0;
    for (int i = 0; i < a.count; ++i)
      for (int k = 0; k < a.lines[i]->count; ++k) ruled += a.lines[i]->gaps[k]->ruled == 1;
    EXPECT_EQ(c.ruledGaps, ruled) << c.name;
    if (c.columns == 2) {
      EXPECT_EQ(700, a.lines[1]->center);
      EXPECT_EQ(3, a.lines[1]->gaps[0]->attr);
    }
    TABCOLCLUSTERFree(&a);
    TABROWLINEFree(lines);
    docseg_free(w);
  }
  // More lists than max(w / 3H, 30): none is used.
  FormexWork* w = SnapWork();
  _tabrowline* lines = RowLines({0, 40, 80});
  _tabcolcluster a;
  TABCOLCLUSTERInit(&a);
  for (int i = 0; i < 31; ++i) w->vLines[i] = OnePiece(200 + 20 * i, 0, 200 + 20 * i, 80, 1);
  w->nVLines = 31;
  GenerateXY(w);
  AddFindColine(w, &a, lines, 2, 40, 1000, 100);  // max(1000 / 120, 30) = 30
  EXPECT_EQ(0, a.count);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(nullptr, w->vLines[i]);
  TABCOLCLUSTERFree(&a);
  TABROWLINEFree(lines);
  docseg_free(w);
}

TEST(FormexUnruledSnapping, HorizontalRules) {
  struct Case {
    const char* name;
    int x0, x1, y;
    int lines;  // row lines afterwards
    int firstY;
  } cases[] = {
      {"top rule moves row line 0 and merges rows 0 and 1", 0, 900, 38, 6, 38},
      {"a new row line from a long piece", 100, 800, 180, 8, 10},
      {"a piece under 51 inserts nothing", 100, 149, 180, 7, 10},
      {"a short piece near a row line does not widen it", 100, 200, 135, 7, 10},
  };
  for (const Case& c : cases) {
    FormexWork* w = SnapWork();
    // Rows of 100 from y = 130; H = 40.
    _tabrowline* lines = RowLines({10, 70, 130, 230, 330, 430, 530});
    for (_tabrowline* l = lines; l; l = l->next) {
      l->ymin = (int16_t)(l->y - 5);
      l->ymax = (int16_t)(l->y + 5);
    }
    lines->next->y = 45;  // row 0 is low: its second line comes close to a rule at the top
    _tabcolist* lists = nullptr;
    for (int r = 0; r < 6; ++r) {
      _tabcolist* L = (_tabcolist*)docseg_calloc(1, sizeof(_tabcolist));
      L->next = lists;
      lists = L;
    }
    int R = 6;
    w->hLines[0] = OnePiece(c.x0, c.y, c.x1, c.y, 2);
    w->nHLines = 1;
    GenerateXY(w);
    SnapRowLines(w, lines, &lists, &R, 40, 1000, 600);
    EXPECT_EQ(c.lines, CountLines(lines)) << c.name;
    int spans = 0;
    for (_tabrowline* l = lines; l; l = l->next)
      for (_rowposi* r = l->rulings; r; r = r->next) ++spans;
    EXPECT_EQ(c.lines == 8 ? 1 : 0, spans) << c.name;
    EXPECT_EQ(c.lines - 1, R) << c.name;
    EXPECT_EQ(c.firstY, lines->y) << c.name;
    EXPECT_EQ(nullptr, w->hLines[0]);
    TABCOLISTFree(lists);
    TABROWLINEFree(lines);
    docseg_free(w);
  }
  // 101 lists: none is used and close row lines stay.
  FormexWork* w = SnapWork();
  _tabrowline* lines = RowLines({10, 20, 200});
  int R = 2;
  for (int i = 0; i < 101; ++i) w->hLines[i] = OnePiece(0, 100, 900, 100, 1);
  w->nHLines = 101;
  _tabcolist* lists = nullptr;
  SnapRowLines(w, lines, &lists, &R, 40, 1000, 400);
  EXPECT_EQ(3, CountLines(lines));
  EXPECT_EQ(2, R);
  TABROWLINEFree(lines);
  docseg_free(w);
}

TEST(FormexUnruledForm, SmallPagesAndArguments) {
  SForm* untouched = (SForm*)0x1;
  EXPECT_EQ(0, GetFormStructure(nullptr, 100, 100, 0, &untouched));
  EXPECT_EQ(nullptr, untouched);
  FormPage p = BlankFormPage(100, 100);
  EXPECT_EQ(0, GetFormStructure(p.bits.data(), 100, 100, 0, nullptr));
  for (auto wh : {std::pair<int, int>{0, 10}, {10, -1}, {32768, 10}, {10, 32768}}) {
    SForm* f = (SForm*)0x1;
    EXPECT_EQ(0, GetFormStructure(p.bits.data(), wh.first, wh.second, 0, &f));
    EXPECT_EQ(nullptr, f);
  }
  // w = 19 or h = 9: refused before any work. 20 x 10 passes the size test but the line search
  // needs right - left of at least 20, so the first page that is worked on is 21 wide.
  struct Case {
    int w, h;
    bool processed;
  } cases[] = {{19, 40, false}, {40, 9, false}, {20, 10, false}, {21, 10, true}, {40, 10, true}};
  for (const Case& c : cases) {
    FormPage q = BlankFormPage(c.w, c.h);
    Words(q, 2, c.w - 3, 1, c.h - 2);
    FormexWork* w = (FormexWork*)docseg_calloc(1, sizeof(FormexWork));
    w->stride = w->rowSize = ((c.w + 31) / 32) * 4;
    ASSERT_EQ(1, initial(w));
    SForm* f = nullptr;
    docseg_alloc_fail_at(0);
    EXPECT_EQ(0, GetFormStructure_NL(w, q.bits.data(), c.w, c.h, 0, f)) << c.w << "x" << c.h;
    EXPECT_EQ(c.processed, docseg_alloc_count() > 0) << c.w << "x" << c.h;
    end_process(w);
    docseg_free(w);
  }
  FormPage tall = BlankFormPage(24, 40);
  Words(tall, 2, 21, 10, 30);
  Extraction small;
  Extract(tall, &small);
  EXPECT_EQ(1, small.result);
  EXPECT_EQ(1, FreeFormStructure(nullptr));
  SForm* none = nullptr;
  EXPECT_EQ(1, FreeFormStructure(&none));
  // The rectangle of the ruled path alone must lie inside the image.
  SForm* f = nullptr;
  tagRECT outside = {0, 0, 100, 99};
  EXPECT_EQ(0, GetSpecifiedFormStructure(p.bits.data(), 100, 100, 0, &outside, f));
  EXPECT_EQ(nullptr, f);
}

TEST(FormexUnruledForm, RowsAndColumns) {
  // One text row: one row; a single run: one cell over the full width.
  FormPage one = TextTable(600, 200, {40}, 500, 1, 80);
  Extraction e1;
  Extract(one, &e1);
  ASSERT_EQ(1, e1.result);
  ASSERT_EQ(1, e1.form->rowCount);
  ASSERT_EQ(1, e1.form->cellCounts[0]);
  EXPECT_EQ(0, e1.form->cells[0][0].left);
  EXPECT_EQ(599, e1.form->cells[0][0].right);
  // Two text columns with a blank band through every row: one column line, two cells a row.
  FormPage two = TextTable(800, 600, {60, 460}, 280, 8);
  Extraction e2;
  Extract(two, &e2);
  ASSERT_EQ(1, e2.result);
  ASSERT_EQ(8, e2.form->rowCount) << FormText(*e2.form);
  EXPECT_EQ(2, e2.form->colCount);
  for (int r = 0; r < 8; ++r) {
    ASSERT_EQ(2, e2.form->cellCounts[r]);
    int x = e2.form->cells[r][0].right;
    EXPECT_GT(x, 340);
    EXPECT_LT(x, 460);
    EXPECT_EQ(r, e2.form->cells[r][0].row0);
  }
  // The fifth argument changes nothing.
  FormPage again = TextTable(800, 600, {60, 460}, 280, 8);
  SForm* f = nullptr;
  ASSERT_EQ(1, GetFormStructure(again.bits.data(), 800, 600, 12345, &f));
  EXPECT_EQ(FormValues(*e2.form), FormValues(*f));
  FreeFormStructure(&f);
  EXPECT_EQ(nullptr, f);
}

TEST(FormexUnruledForm, PartialRulesSnapped) {
  // Three columns, ten rows, a rule under the first row and one between columns 1 and 2.
  FormPage p = TextTable(1200, 800, {80, 480, 880}, 250, 10);
  p.fill(40, 80, 1160, 81);  // between rows 0 and 1 (text rows at 40..64, 100..124)
  p.fill(805, 30, 806, 660);
  Extraction e;
  Extract(p, &e);
  ASSERT_EQ(1, e.result);
  ASSERT_EQ(10, e.form->rowCount) << FormText(*e.form);
  EXPECT_EQ(3, e.form->colCount) << FormText(*e.form);
  const SFormCell& c = e.form->cells[1][1];
  EXPECT_NEAR(805, c.right, 2) << FormText(*e.form);
  EXPECT_EQ(1, c.ruledRight);
  EXPECT_EQ(1, c.ruledTop);
  EXPECT_NEAR(80, c.top, 2);
  EXPECT_EQ(0, e.form->cells[1][0].ruledRight);
  EXPECT_FALSE(p.ink(805, 300));  // rules erased on success
  EXPECT_FALSE(p.ink(600, 80));
}

// Every allocation of one call fails in turn: 0 with the image unchanged, or a valid form.
TEST(FormexUnruledForm, EveryAllocationFailure) {
  FormPage p = TextTable(600, 400, {40, 330}, 200, 5);
  p.fill(20, 90, 580, 91);
  p.fill(300, 20, 301, 330);
  FormPage original = p;
  Extraction ref;
  Extract(p, &ref);
  ASSERT_EQ(1, ref.result);
  std::vector<std::vector<int>> want = FormValues(*ref.form);
  for (long n = 1;; ++n) {
    FormPage q = original;
    SForm* f = nullptr;
    docseg_alloc_fail_at(n);
    int r = GetFormStructure(q.bits.data(), q.width, q.height, 0, &f);
    long used = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    if (r) {
      ASSERT_NE(nullptr, f);
      for (int row = 0; row < f->rowCount; ++row)
        for (int k = 0; k < f->cellCounts[row]; ++k) {
          EXPECT_GE(f->cells[row][k].left, 0);
          EXPECT_LT(f->cells[row][k].right, q.width);
        }
      FreeFormStructure(&f);
    } else {
      EXPECT_EQ(nullptr, f) << n;
      EXPECT_EQ(original.bits, q.bits) << "failure " << n;
    }
    if (used < n) {
      EXPECT_EQ(1, r);
      break;
    }
  }
}

TEST(FormexUnruledForm, EightCallsAtOnce) {
  std::vector<FormPage> pages;
  for (int i = 0; i < 8; ++i)
    pages.push_back(TextTable(700, 500, {40, 260 + 10 * i, 500}, 150, 4 + i % 4));
  std::vector<std::vector<std::vector<int>>> seq(8), par(8);
  for (int i = 0; i < 8; ++i) {
    FormPage q = pages[i];
    Extraction e;
    Extract(q, &e);
    ASSERT_EQ(1, e.result);
    seq[i] = FormValues(*e.form);
  }
  std::vector<std::thread> t;
  for (int i = 0; i < 8; ++i)
    t.emplace_back([&, i] {
      Extraction e;
      Extract(pages[i], &e);
      if (e.result) par[i] = FormValues(*e.form);
    });
  for (auto& th : t) th.join();
  EXPECT_EQ(seq, par);
}

// The allocation drill beside the entry points: Mymalloc fails at either count of its drill and
// nowhere else, and GetFormStructure1 leaves the caller's form null and answers 0.
TEST(FormexDrill, MallocFailsAtItsCountsAndTheDrillLeavesNothing) {
  formex::MallocDrill drill = {0, 2, 4};
  for (int call = 1; call <= 5; ++call) {
    void* p = formex::Mymalloc(drill, 16);
    EXPECT_EQ(call == 2 || call == 4, p == nullptr) << call;
    docseg_free(p);
  }
  EXPECT_EQ(5, drill.calls);
  FormPage page = BlankFormPage(24, 24);
  SForm* form = reinterpret_cast<SForm*>(&page);
  EXPECT_EQ(0, formex::GetFormStructure1(page.bits.data(), page.width, page.height, 0, &form));
  EXPECT_EQ(nullptr, form);
}

}  // namespace
