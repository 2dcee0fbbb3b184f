// The shared records: the pointer array, rectangles and points, and the release of result lists.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "eng20_fixtures.h"

namespace {

// Makes a small integer pass for a pointer, with 0 as the null slot. The value points at nothing,
// so arrays filled this way may only be released with ArrayTerm, which frees the slots and not
// what they hold.
void* Item(intptr_t i) { return (void*)i; }

struct ArrayState {
  int size, capacity;
  std::vector<intptr_t> items;  // 0 = null slot
};

// Reads only the first nSize slots; spare capacity beyond them has no defined content to compare.
ArrayState StateOf(const ENG20Array& a) {
  ArrayState s{a.nSize, a.nMaxSize, {}};
  for (int i = 0; i < a.nSize; ++i) s.items.push_back((intptr_t)a.pData[i]);
  return s;
}

// Each case starts from an array of `start` items 1..start with the given capacity and grow step.
struct ArrayCase {
  const char* what;
  int start, capacity, growBy;
  void (*act)(ENG20Array*);
  int result;  // of the last operation, where it has one
  ArrayState expected;
};

// Carries the result out of the case's action: a lambda that captures nothing converts to the
// plain function pointer in ArrayCase, one with captures would not. Each action must set it, even
// to 0, or the previous case's value is compared.
int g_result;

TEST(Eng20Records, ArrayOperations) {
  std::vector<intptr_t> fifty;
  for (int i = 1; i <= 50; ++i) fifty.push_back(i);
  std::vector<intptr_t> fiftyOne = fifty;
  fiftyOne.push_back(99);
  // Growth takes the step or the size needed, whichever is larger: index 9 at capacity 4 with step
  // 2 needs 10 slots, not 6. Compressing leaves at most one step of surplus, so 5 items in 100
  // slots with step 10 shrink to 15, while 12 slots stay.
  const std::vector<ArrayCase> cases = {
      {"insert past the end leaves null slots", 2, 10, 50,
       [](ENG20Array* a) { g_result = ArrayInsertAt(a, 5, Item(9)); }, 1, {6, 10, {1, 2, 0, 0, 0, 9}}},
      {"insert inside shifts", 3, 3, 5, [](ENG20Array* a) { g_result = ArrayInsertAt(a, 1, Item(7)); }, 1,
       {4, 8, {1, 7, 2, 3}}},
      {"insert far past the capacity grows by what it needs", 1, 4, 2,
       [](ENG20Array* a) { g_result = ArrayInsertAt(a, 9, Item(5)); }, 1,
       {10, 10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 5}}},
      {"add into a full array grows by the step", 50, 50, 50, [](ENG20Array* a) { g_result = ArrayAdd(a, Item(99)); },
       50, {51, 100, fiftyOne}},
      {"remove all shrinks to the step", 3, 200, 50, [](ENG20Array* a) { ArrayRemoveAll(a); g_result = 0; }, 0,
       {0, 50, {}}},
      {"remove at closes the gap", 4, 10, 10, [](ENG20Array* a) { g_result = ArrayRemoveAt(a, 1); }, 1,
       {3, 10, {1, 3, 4}}},
      {"remove the last", 2, 10, 10, [](ENG20Array* a) { g_result = ArrayRemoveAt(a, 1); }, 1, {1, 10, {1}}},
      {"compress keeps a small surplus", 5, 12, 10, [](ENG20Array* a) { ArrayCompressMem(a); g_result = 0; }, 0,
       {5, 12, {1, 2, 3, 4, 5}}},
      {"compress a large surplus", 5, 100, 10, [](ENG20Array* a) { ArrayCompressMem(a); g_result = 0; }, 0,
       {5, 15, {1, 2, 3, 4, 5}}},
      {"increase by n", 2, 2, 7, [](ENG20Array* a) { g_result = ArrayIncrease(a, 3); }, 1, {2, 5, {1, 2}}},
      {"increase by the step", 2, 2, 7, [](ENG20Array* a) { g_result = ArrayIncrease(a, 0); }, 1, {2, 9, {1, 2}}},
      {"merge appends in order", 2, 2, 2,
       [](ENG20Array* a) {
         // The merge copies the pointers 8 and 9, so b's storage can go right after it. The full
         // target grows from 2 slots to 4.
         ENG20Array b;
         ArrayInit(&b, 3, 3);
         ArrayAdd(&b, Item(8));
         ArrayAdd(&b, Item(9));
         ArrayMerge(a, &b);
         ArrayTerm(&b);
         g_result = 0;
       },
       0, {4, 4, {1, 2, 8, 9}}},
  };
  for (const ArrayCase& c : cases) {
    SCOPED_TRACE(c.what);
    ENG20Array a;
    ASSERT_EQ(1, ArrayInit(&a, c.capacity, c.growBy));
    // ArrayAdd returns the new item's index, or -1 when it cannot store it. Start never exceeds
    // the capacity in the table, so this filling does not grow the array before the action runs.
    for (int i = 1; i <= c.start; ++i) ASSERT_GE(ArrayAdd(&a, Item(i)), 0);
    c.act(&a);
    ArrayState s = StateOf(a);
    EXPECT_EQ(c.result, g_result);
    EXPECT_EQ(c.expected.size, s.size);
    EXPECT_EQ(c.expected.capacity, s.capacity);
    EXPECT_EQ(c.expected.items, s.items);
    ArrayTerm(&a);
    EXPECT_EQ(nullptr, a.pData);
  }
}

// A capacity of 0 still initialises and records the step, but without storage later growth is
// refused rather than started from nothing.
TEST(Eng20Records, ArrayWithoutStorageRefusesToGrow) {
  ENG20Array a;
  ASSERT_EQ(1, ArrayInit(&a, 0, 50));
  EXPECT_EQ(50, a.nGrowBy);
  EXPECT_EQ(0, ArrayIncrease(&a, 0));
  EXPECT_EQ(-1, ArrayAdd(&a, Item(1)));
  EXPECT_EQ(0, a.nSize);
}

// A bad index is the caller's fault: debug builds stop with the check's text, release builds refuse
// and leave the array as it was.
TEST(Eng20Records, BadIndexIsRefused) {
  ENG20Array a;
  ArrayInit(&a, 4, 4);
  ArrayAdd(&a, Item(1));
#ifdef NDEBUG
  // Index 1 equals nSize, the first value past the last item.
  EXPECT_EQ(0, ArrayRemoveAt(&a, 1));
  EXPECT_EQ(0, ArrayRemoveAt(&a, -1));
  // Only a negative index is refused here, since inserting past the end is legal and pads with
  // null slots.
  EXPECT_EQ(0, ArrayInsertAt(&a, -1, Item(2)));
  EXPECT_EQ(1, a.nSize);
  EXPECT_EQ(Item(1), a.pData[0]);
#else
  // The death check runs the call in a child process and matches the text against its error
  // output, so the parent's array survives for ArrayTerm below.
  EXPECT_DEATH(ArrayRemoveAt(&a, 1), "nIndex>=0 && nIndex<pArray->nSize");
  EXPECT_DEATH(ArrayInsertAt(&a, -1, Item(2)), "nIndex>=0");
#endif
  ArrayTerm(&a);
}

// Takes left, top, right, bottom, unlike _engrect, whose fields run top, bottom, left, right.
tagENG20RECT Rect(int l, int t, int r, int b) {
  tagENG20RECT x;
  CMyRectAssign(x, l, t, r, b);
  return x;
}

TEST(Eng20Records, RectanglesAndPoints) {
  tagENG20RECT a = Rect(0, 0, 5, 5), b = Rect(3, 4, 9, 6);
  UnionRect(&a, &b);
  EXPECT_EQ(0, memcmp(&a, &(const tagENG20RECT&)Rect(0, 0, 9, 6), sizeof(a)));
  // Edges are inclusive: rectangles meeting at column 5 and row 5 share that one pixel, while one
  // starting at column 6 shares nothing.
  struct {
    tagENG20RECT a, b;
    int shares;
    tagENG20RECT common;
  } cases[] = {
      {Rect(0, 0, 5, 5), Rect(5, 5, 8, 8), 1, Rect(5, 5, 5, 5)},
      {Rect(0, 0, 5, 5), Rect(6, 0, 8, 8), 0, Rect(0, 0, 0, 0)},
      {Rect(0, 0, 5, 5), Rect(2, 6, 3, 8), 0, Rect(0, 0, 0, 0)},
      {Rect(0, 0, 9, 9), Rect(2, 3, 4, 5), 1, Rect(2, 3, 4, 5)},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.shares, IntersectRect(c.a, c.b));
    tagENG20RECT out = Rect(0, 0, 0, 0);
    EXPECT_EQ(c.shares, IntersectRect(out, c.a, c.b));
    EXPECT_EQ(0, memcmp(&out, &c.common, sizeof(out)));
  }
  tagENG20RECT copy;
  CopyRect(&copy, &b);
  EXPECT_EQ(0, memcmp(&copy, &b, sizeof(b)));
  // The column is (-3 + 0) / 2 = -1.5, cut to -1; a right shift would round down to -2.
  tagENG20POINT p = GetRectCenterPoint(Rect(-3, 1, 0, 4));
  EXPECT_EQ(-1, p.x);  // toward zero
  EXPECT_EQ(2, p.y);
  tagENG20POINT q;
  PointAssign(q, -1, 2);
  EXPECT_EQ(1, IsPointEqual(p, q));
  PointAssign(q, -1, 3);
  EXPECT_EQ(0, IsPointEqual(p, q));
  EXPECT_EQ(3, max(-2, 3));
  EXPECT_EQ(-2, min(-2, 3));
}

_charinfo* Chars(int n) {
  _charinfo* head = nullptr;
  for (int i = 0; i < n; ++i) {
    _charinfo* c = (_charinfo*)calloc(1, sizeof(_charinfo));
    c->next = head;
    head = c;
  }
  return head;
}

// Builds a full tree, so Region(2, 3, 4) holds 2 lines, 6 words and 24 characters. Nodes are
// pushed at the head of their lists, and the line and word counts are not filled in.
_regioninfo* Region(int lines, int words, int chars) {
  _regioninfo* r = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  RGNINFOInit(r);
  for (int l = 0; l < lines; ++l) {
    _lineinfo* line = (_lineinfo*)calloc(1, sizeof(_lineinfo));
    LINEINFOInit(line);
    for (int w = 0; w < words; ++w) {
      _wordinfo* word = (_wordinfo*)calloc(1, sizeof(_wordinfo));
      WORDINFOInit(word);
      word->chars = Chars(chars);
      word->charCount = (int16_t)chars;
      word->next = line->words;
      line->words = word;
    }
    line->next = r->lines;
    r->lines = line;
  }
  return r;
}

// Leaks would show under LeakSanitizer.
TEST(Eng20Records, ResultListsAreReleasedWhole) {
  _regioninfo* two = Region(2, 3, 4);
  two->next = Region(1, 2, 5);
  DeleteRgn(two);
  DeleteRgn(nullptr);
  MV_ENG20_FREERGNINFO_ENGSTR(Region(1, 1, 1));
  DeleteLine(nullptr);
  DeleteWord(nullptr);

  // The Term functions release what a record owns but not the record, so the caller still frees
  // it, or keeps it on the stack as with w below.
  _regioninfo* r = Region(2, 1, 2);
  RGNINFOTerm(r);
  EXPECT_EQ(nullptr, r->lines);
  free(r);

  _wordinfo w;
  WORDINFOInit(&w);
  w.chars = Chars(3);
  WORDINFOTerm(&w);
  EXPECT_EQ(nullptr, w.chars);

  _charinfo* c = Chars(4);
  CHARINFOTerm(c);
  EXPECT_EQ(nullptr, c->next);
  free(c);

  _regionstyle* s = (_regionstyle*)malloc(sizeof(_regionstyle));
  // The record comes from malloc, so a zero in the last counter shows that the initialiser clears
  // the table to its end.
  RGNSTYLEInit(s);
  EXPECT_EQ(0, s->codeCount[255]);
  s->next = (_regionstyle*)calloc(1, sizeof(_regionstyle));
  DeleteRGNSTYLE(s);
}

TEST(Eng20Records, OwnedWorkRecords) {
  CContourPointArray* contour = (CContourPointArray*)malloc(sizeof(CContourPointArray));
  EXPECT_EQ(0, ContourPointArrayInit(nullptr, 4));
  ASSERT_EQ(1, ContourPointArrayInit(contour, 8));
  EXPECT_EQ(8, contour->capacity);
  EXPECT_EQ(0, contour->count);
  DeleteContourPointArray(contour);

  ENG20Array* sectors = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(sectors, 50, 50);
  for (int i = 0; i < 3; ++i) ArrayAdd(sectors, calloc(1, sizeof(CSplitSector)));
  DeleteCSplitSectorArray(sectors);

  ENG20Array* images = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(images, 50, 50);
  // Sixty images push the capacity past the first 50 slots, so the flush has to shrink the array
  // as well as free the images.
  for (int i = 0; i < 60; ++i) ArrayAdd(images, malloc(10));
  FlushImgArray(images);
  EXPECT_EQ(0, images->nSize);
  EXPECT_EQ(50, images->nMaxSize);
  ArrayAdd(images, malloc(3));
  DeleteCSuspectImgArray(images);

  ENG20BlockIndex* b = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
  ASSERT_EQ(1, BlockIndexInit(b));
  EXPECT_EQ(50, b->runs->nMaxSize);
  EXPECT_EQ(50, b->runs->nGrowBy);
  EXPECT_EQ(0, b->used);
  ENG20Array blocks;
  ArrayInit(&blocks, 50, 50);
  ArrayAdd(&blocks, b);
  // The blocks must be released before ArrayTerm, which drops the only pointers to them.
  CNCArrayTerm(&blocks);
  ArrayTerm(&blocks);

  CSplitLine* line = (CSplitLine*)malloc(sizeof(CSplitLine));
  ASSERT_EQ(1, CSplitLineInit(line, 12));
  EXPECT_EQ(0u, line->flags);
  // Row 11 is the last of the 12 asked for, so this write touches the end of the edge table.
  line->leftEdge[11] = 3;
  DeleteCSplitLine(line);
}

}  // namespace
