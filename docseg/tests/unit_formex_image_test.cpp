// Form extractor records: block copies and erasing of the image view, the piece chains of ruling
// lines, and the work context's preparation and release.
#include <gtest/gtest.h>
#include <string.h>

#include "FormEx.h"
#include "Image.h"
#include "alloc.h"

using namespace formex;

namespace {

TEST(FormexImage, EraseCases) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<int> clearedBytes;  // of row 1 in a 64 x 3 image full of ink
    int clearedPixelsRow1;
  } cases[] = {
      {10, 1, 20, 1, {0, 1, 2, 3}, 32},  // whole bytes, one byte beyond each end
      {0, 1, 5, 1, {0, 1}, 16},
      {60, 1, 63, 1, {6, 7}, 16},
      {10, 2, 20, 1, {}, 0},   // y1 < y0: nothing
      {13, 0, 13, 2, {1}, 1},  // vertical: pixel 13 of every row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    std::vector<unsigned char> bits(8 * 3, 0xff);
    CImage img(bits.data(), 64, 3);
    img.Erase(c.x0, c.y0, c.x1, c.y1);
    int cleared = 0;
    for (int x = 0; x < 64; ++x) cleared += !(bits[8 + x / 8] & (0x80 >> (x % 8)));
    EXPECT_EQ(c.clearedPixelsRow1, cleared);
    for (int b : c.clearedBytes) {
      if (c.y0 == c.y1) {
        EXPECT_EQ(0, bits[8 + b]) << b;
      }
    }
    if (c.y1 > c.y0) {
      EXPECT_EQ(0xfb, bits[1]);  // 13 % 8 = 5: mask 0xfb
    }
  }
}

TEST(FormexImage, GetImgBlockClearsOutsideTheColumns) {
  std::vector<unsigned char> bits(4 * 4, 0xff);  // 32 x 4
  CImage img(bits.data(), 30, 4);
  EXPECT_EQ(32, img.width);
  char dst[16] = {};
  ImgBlkInfo info;
  // x1 on a byte boundary: the last byte keeps only its first pixel.
  EXPECT_EQ(3 * 3, img.GetImgBlock(3, 1, 16, 3, dst, &info, 0));
  EXPECT_EQ(0x1f, (unsigned char)dst[0]);
  EXPECT_EQ(0xff, (unsigned char)dst[1]);
  EXPECT_EQ(0x80, (unsigned char)dst[2]);
  EXPECT_EQ(0x80, (unsigned char)dst[8]);
  EXPECT_EQ(0, info.x);
  EXPECT_EQ(1, info.y);
  EXPECT_EQ(24, info.width);
  EXPECT_EQ(3, info.height);
  // x0 = 13: the first byte keeps pixels 13, 14 and 15.
  memset(dst, 0, sizeof dst);
  EXPECT_EQ(2, img.GetImgBlock(13, 0, 23, 0, dst, &info, 0));
  EXPECT_EQ(0x07, (unsigned char)dst[0]);
  EXPECT_EQ(0xff, (unsigned char)dst[1]);
  EXPECT_EQ(8, info.x);
  // y1 < y0 copies nothing; a null destination neither.
  memset(dst, 0x5a, sizeof dst);
  EXPECT_LE(img.GetImgBlock(0, 3, 31, 1, dst, nullptr, 0), 0);
  EXPECT_EQ(0x5a, (unsigned char)dst[0]);
  EXPECT_EQ(4, img.GetImgBlock(0, 0, 31, 0, nullptr, nullptr, 0));
  // Rows below the image come back blank.
  EXPECT_EQ(8, img.GetImgBlock(0, 3, 31, 4, dst, nullptr, 0));
  EXPECT_EQ(0xff, (unsigned char)dst[0]);
  EXPECT_EQ(0, (unsigned char)dst[4]);
}

list_line* Line(int x0, int y0, int x1, int y1) {
  list_line* l = init_list_line();
  l->x0 = x0, l->y0 = y0, l->x1 = x1, l->y1 = y1, l->dev = 1;
  EXPECT_EQ(1, init_listline_line(l));
  return l;
}

int ChainLength(list_line* l) {
  if (!l->first) return 0;
  int n = 0;
  line_node* p = l->first;
  do {
    EXPECT_EQ(p, p->next->prev);
    ++n;
    p = p->next;
  } while (p != l->first && n < 100);
  EXPECT_EQ(l->last, l->first->prev);
  return n;
}

TEST(FormexImage, PieceChains) {
  list_line* a = Line(1, 2, 3, 4);
  EXPECT_EQ(1, init_listline_line(a));  // already has its piece
  EXPECT_EQ(1, ChainLength(a));
  EXPECT_EQ(a->first, a->first->next);
  line_node* n = get_line(a);
  ASSERT_TRUE(n);
  EXPECT_EQ(3, n->x1);
  EXPECT_EQ(nullptr, a->first);
  EXPECT_EQ(nullptr, get_line(a));
  docseg_free(n);

  // Into an empty chain the source chain comes over unchanged.
  list_line* b = Line(5, 6, 7, 8);
  line_node* only = b->first;
  EXPECT_EQ(1, move_single_line(b, a));
  EXPECT_EQ(only, a->first);
  EXPECT_EQ(only, a->last);
  EXPECT_EQ(nullptr, b->first);
  EXPECT_EQ(1, a->x0);  // coordinates untouched
  list_line* c = Line(9, 9, 9, 9);
  move_single_line(c, a);
  EXPECT_EQ(2, ChainLength(a));
  EXPECT_EQ(9, a->last->x0);
  EXPECT_EQ(a->first, GetFirstLine(a));
  free_list_line(a);
  free_list_line(b);
  free_list_line(c);
}

TEST(FormexImage, EliminateFormLineErasesAroundEachPiece) {
  std::vector<unsigned char> bits(4 * 20, 0xff);  // 32 x 20
  CImage img(bits.data(), 32, 20);
  list_line* v = Line(0, 2, 0, 5);  // vertical piece at column 0: columns 0, 1, 0, 1, 2, 3
  EliminateFormLine(&img, v);
  EXPECT_EQ(nullptr, v->first);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(y >= 2 && y <= 5 ? 0x0f : 0xff, bits[y * 4]) << y;
  free_list_line(v);
  list_line* h = Line(12, 10, 14, 10);  // horizontal: rows 8..12, bytes 0..2
  EliminateFormLine(&img, h);
  for (int y = 8; y <= 12; ++y) {
    EXPECT_EQ(0, bits[y * 4]);
    EXPECT_EQ(0, bits[y * 4 + 2]);
    EXPECT_EQ(0xff, bits[y * 4 + 3]);
  }
  EXPECT_EQ(0xff, bits[7 * 4 + 1]);
  EXPECT_EQ(0xff, bits[13 * 4 + 1]);
  free_list_line(h);
}

TEST(FormexImage, LineListsFreeTheirLines) {
  slist* l = slist_init();
  add_at_tail(l, Line(0, 0, 10, 0));
  add_at_tail(l, Line(0, 5, 10, 5));
  formex::slist_delete(l);  // the leak checker sees any line left
  formex::slist_delete(nullptr);
}

TEST(FormexWorkContext, InitialAndEndProcess) {
  FormexWork* w = (FormexWork*)calloc(1, sizeof(FormexWork));
  w->stride = w->rowSize = 40;
  w->cosv = 7;
  w->hPos[5] = 99;
  ASSERT_EQ(1, initial(w));
  EXPECT_EQ(65536, w->cosv);
  EXPECT_EQ(0, w->sinv);
  EXPECT_EQ(0, w->cx);
  EXPECT_EQ(0, w->cy);
  EXPECT_EQ(99, w->hPos[5]);  // the table-line positions are not touched
  for (slist* l : {w->hSolid, w->vSolid, w->hThin, w->vThin, w->hPending, w->vPending})
    EXPECT_EQ(nullptr, l);
  EXPECT_EQ(nullptr, w->gridH);
  for (int i = 0; i < kWorkRows; ++i) {
    ASSERT_TRUE(w->workRows[i]);
    for (int k = 0; k < 40; ++k) ASSERT_EQ(0, w->workRows[i][k]);
  }
  end_process(w);
  for (int i = 0; i < kWorkRows; ++i) EXPECT_EQ(nullptr, w->workRows[i]);

  // A failure at the fourth row keeps the three rows obtained, which end_process frees.
  docseg_alloc_fail_at(4);
  EXPECT_EQ(0, initial(w));
  docseg_alloc_fail_at(0);
  for (int i = 0; i < kWorkRows; ++i) EXPECT_EQ(i < 3, w->workRows[i] != nullptr) << i;
  end_process(w);
  for (int i = 0; i < kWorkRows; ++i) EXPECT_EQ(nullptr, w->workRows[i]);
  free(w);
}

}  // namespace
