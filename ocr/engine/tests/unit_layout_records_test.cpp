// Layout arrays, rectangles and the working record.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "layout_doc.h"

namespace {

// Checks the memory and geometry helpers that layout analysis rests on: growable arrays,
// rectangles and the document record. The array test takes its arrays from initialisation through
// growth to release, and reuses one after it was freed. The document test keeps one record through
// several Doc_Create calls, so a page buffer left by one call is the input of the next.
TEST(LayoutArrays, IncreaseKeepsItemsAndFailsCleanly) {
  rectARRAY a;
  rectARRAYInit(&a);
  rectARRAY_Increase(&a, 5);  // from nothing: a fresh buffer of 5
  ASSERT_NE(nullptr, a.items);
  EXPECT_EQ(5, a.capacity);
  EXPECT_EQ(0, a.count);
  for (int i = 0; i < 5; ++i) a.items[a.count++] = rect_str{i, i, i + 1, i + 1, -1, 0, 2};
  // The second argument is an amount to add, not a new capacity: 5 + 3 gives 8.
  rectARRAY_Increase(&a, 3);
  EXPECT_EQ(8, a.capacity);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, a.items[i].left);
  rectARRAYFree(&a);
  EXPECT_EQ(nullptr, a.items);
  EXPECT_EQ(8, a.capacity) << "free keeps the counts";

  rect_str* r = rectARRAY_SetSize(&a, 4);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0, a.count);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, r[i].left + r[i].top + r[i].type) << "zero-filled";
  rectARRAYFree(&a);

  intARRAY ia;
  intARRAYInit(&ia);
  ASSERT_NE(nullptr, intARRAY_SetSize(&ia, 6));
  // An int whose four bytes are all 0xFF is -1, hence the value expected in all six items.
  intARRAY_SetValue(&ia, (char)0xFF);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(-1, ia.items[i]);
  intARRAYFree(&ia);

  lineARRAY la;
  lineARRAYInit(&la);
  lineARRAY_Increase(&la, 2);
  la.items[la.count++] = line_str{1, 2, 3, 4, 2, 1};
  lineARRAY_Increase(&la, 10);
  EXPECT_EQ(2, la.items[0].top);
  lineARRAYFree(&la);
}

TEST(LayoutArrays, RectangleOperations) {
  _crect r;
  CRectInit(&r, 0, 0, 9, 9);
  // Height is bottom minus top without adding one, so edges 0 and 9 give 9, although ten pixel
  // rows lie between them inclusively.
  EXPECT_EQ(9, CRectHeight(r));
  EXPECT_EQ(9, CRectWidth(r));
  // Starts inverted, with left and top beyond right and bottom, so no 10 or 0 may survive in the
  // result.
  CRectInit(&r, 10, 10, 0, 0);
  CRectoperator(&r, tagRECT{2, 2, 5, 5});
  EXPECT_EQ(2, r.left);
  EXPECT_EQ(2, r.top);
  EXPECT_EQ(5, r.right);
  EXPECT_EQ(5, r.bottom);
  rect_str s = {};
  Rect_strInit(&s);
  EXPECT_EQ(2, s.type);
}

TEST(LayoutDoc, TablesAndCreate) {
  _doc* doc = (_doc*)calloc(1, sizeof(_doc));
  Doc_Init(doc);
  EXPECT_EQ(1, doc->direction);
  EXPECT_EQ(8, doc->bitCount[255]);
  // The second index counts from the most significant bit: 0x80 sets entry 0 and 0x01 sets entry
  // 7.
  EXPECT_EQ(1, doc->bitTab[0x80][0]);
  EXPECT_EQ(0, doc->bitTab[0x80][1]);
  EXPECT_EQ(1, doc->bitTab[0x01][7]);
  EXPECT_EQ(4, doc->bitCount[0x5A]);

  const int w = 37, h = 20;
  std::vector<uint8_t> page(((w + 7) / 8) * h, 0xFF);
  for (int y = 0; y < h; ++y) page[y * 5 + 4] = 0xE0;  // padding clear
  std::vector<uint8_t> original = page;
  _crect whole = {0, 0, w - 1, h - 1};
  EXPECT_EQ(DOC_OK, Doc_Create(doc, page.data(), w, h, 300, 0, &whole));
  EXPECT_EQ(original, page) << "the whole page as window changes nothing";
  EXPECT_EQ(5, doc->page.lineBytes);
  EXPECT_EQ(100, doc->page.size);

  // Doc_Create clears pixels outside the window in the caller's own buffer. Both window edges are
  // inclusive: columns 3 and 29 stay, 2 and 30 go.
  _crect window = {3, 2, 29, 17};
  EXPECT_EQ(DOC_OK, Doc_Create(doc, page.data(), w, h, 300, 0, &window));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool inside = x >= 3 && x <= 29 && y >= 2 && y <= 17;
      ASSERT_EQ(inside, ((page[y * 5 + x / 8] >> (7 - x % 8)) & 1) == 1) << x << "," << y;
    }

  // One byte stands in for a whole page, so the size must be refused before any pixel is read.
  uint8_t dummy = 0;
  _crect big = {0, 0, 7999, 7};
  EXPECT_EQ(DOC_BAD_PAGE, Doc_Create(doc, &dummy, 8001, 8, 300, 0, &big));
  EXPECT_EQ(DOC_BAD_PAGE, Doc_Create(doc, &dummy, 8, 8001, 300, 0, &big));
  std::vector<uint8_t> wide(1000 * 8, 0);
  _crect wideWindow = {0, 0, 7999, 7};
  EXPECT_EQ(DOC_OK, Doc_Create(doc, wide.data(), 8000, 8, 300, 0, &wideWindow));
  DocFree(doc);
  DelDocAreaLink(nullptr);
}

}  // namespace
