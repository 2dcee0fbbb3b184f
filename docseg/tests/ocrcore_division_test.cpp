// libdocseg's projection division and selection beside the OCR engine's on the same bands: the two
// are built from one description where their limits agree, so they must divide alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RowDivide.h"
#include "page_util.h"

std::vector<int> OcrDivide(const unsigned char* page, int w, int h, int l, int t, int r, int b, bool rows);
void OcrSelect(short* a, int n, int lo, int hi);

namespace {

std::vector<int> Ours(Page& pg, tagRECT r, bool rows) {
  std::vector<int> v;
  RowNode* l = RowSegment(pg.bits.data(), pg.width, pg.height, r, rows);
  for (RowNode* q = l; q; q = q->pNext) {
    v.push_back(q->nStart);
    v.push_back(q->nEnd);
  }
  DelRowNode(l);
  return v;
}

// Rows of word blocks with a seeded pattern of word lengths, heights and gaps.
Page Words(int w, int h, unsigned seed, int pitch, int height) {
  Page pg(w, h);
  for (int y = 10; y + height < h - 10; y += pitch) {
    int x = 5 + (int)(seed % 13);
    while (x < w - 40) {
      seed = seed * 1103515245u + 12345u;
      const int len = 10 + (int)((seed >> 16) % 50), dh = (int)((seed >> 8) % 5);
      pg.Fill(x, y + dh, std::min(x + len, w - 6), y + height - 1);
      x += len + 6 + (int)((seed >> 20) % 12);
    }
  }
  return pg;
}

TEST(OcrcoreDivision, SelectionRanksAgree) {
  unsigned s = 9;
  for (int n : {3, 10, 57, 300}) {
    std::vector<short> a(n);
    for (short& v : a) v = (short)((s = s * 69069u + 1u) >> 20) % 200;
    std::vector<short> b = a;
    qpsort(a.data(), n, n / 3, 2 * (n / 3) - 1 < n / 3 ? n / 3 : 2 * (n / 3) - 1);
    OcrSelect(b.data(), n, n / 3, 2 * (n / 3) - 1 < n / 3 ? n / 3 : 2 * (n / 3) - 1);
    long sa = 0, sb = 0;
    for (int i = n / 3; i <= std::max(2 * (n / 3) - 1, n / 3); i++) {
      sa += a[i];
      sb += b[i];
    }
    EXPECT_EQ(sb, sa) << n;
  }
}

TEST(OcrcoreDivision, RowsAndColumnsOfTheSameBands) {
  struct Case {
    int w, h, pitch, height;
    bool rows;
  } cases[] = {{300, 300, 40, 24, true}, {150, 300, 36, 22, true}, {400, 260, 30, 18, true},
               {300, 300, 40, 24, false}, {250, 150, 44, 30, false}};
  for (const Case& c : cases) {
    Page pg = Words(c.w, c.h, 77u + c.w, c.pitch, c.height);
    if (!c.rows) {
      // Columns: the page's words turned into vertical strokes.
      Page t(c.h, c.w);
      for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
          if (pg.Get(x, y)) t.Set(y, x);
      pg = t;
    }
    tagRECT r = {0, 0, pg.width - 1, pg.height - 1};
    EXPECT_EQ(OcrDivide(pg.bits.data(), pg.width, pg.height, 0, 0, pg.width - 1, pg.height - 1, c.rows),
              Ours(pg, r, c.rows))
        << c.w << "x" << c.h << (c.rows ? " rows" : " columns");
  }
}

}  // namespace
