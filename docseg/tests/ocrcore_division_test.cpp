// libdocseg's projection division, selection and slant beside the OCR engine's on the same bands: the
// two are built from one description where their limits agree, so they must answer alike.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <vector>

#include "RowDivide.h"
#include "page_util.h"

std::vector<int> OcrDivide(const unsigned char* page, int w, int h, int l, int t, int r, int b, bool rows);
void OcrSelect(short* a, int n, int lo, int hi);
void OcrSlant(const unsigned char* page, int w, int h, int l, int t, int r, int b, bool rows, long& x, long& y);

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

// Rows of word blocks with a seeded pattern of word lengths, heights and gaps; each row descends by
// rise pixels per 1000 to the right.
Page Words(int w, int h, unsigned seed, int pitch, int height, int rise = 0) {
  Page pg(w, h);
  const int drop = std::max(0, rise * w / 1000), lift = std::max(0, -rise * w / 1000);
  for (int y = 10 + lift; y + height + drop < h - 10; y += pitch) {
    int x = 5 + (int)(seed % 13);
    while (x < w - 40) {
      seed = seed * 1103515245u + 12345u;
      const int len = 10 + (int)((seed >> 16) % 50), dh = (int)((seed >> 8) % 5);
      for (int c = x; c <= std::min(x + len, w - 6); c++) {
        const int dy = (int)std::floor(c * rise / 1000.0);
        pg.Fill(c, y + dh + dy, c, y + height - 1 + dy);
      }
      x += len + 6 + (int)((seed >> 20) % 12);
    }
  }
  return pg;
}

// The page turned about its diagonal: rows become columns (vertical text).
Page Turned(const Page& pg) {
  Page t(pg.height, pg.width);
  for (int y = 0; y < pg.height; y++)
    for (int x = 0; x < pg.width; x++)
      if (pg.Get(x, y)) t.Set(y, x);
  return t;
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
    if (!c.rows) pg = Turned(pg);  // columns: the page's words turned into vertical strokes
    tagRECT r = {0, 0, pg.width - 1, pg.height - 1};
    EXPECT_EQ(OcrDivide(pg.bits.data(), pg.width, pg.height, 0, 0, pg.width - 1, pg.height - 1, c.rows),
              Ours(pg, r, c.rows))
        << c.w << "x" << c.h << (c.rows ? " rows" : " columns");
  }
}

// Rows 18 high every 24 rows over the band's width; from row `from` on the right half of each row
// lies `shift` rows lower.
Page LevelRows(int w, int count, int from, int shift) {
  Page pg(w, 24 * count + 20);
  for (int i = 0; i < count; i++) {
    const int y = 8 + 24 * i;
    pg.Fill(4, y, w / 2, y + 17);
    pg.Fill(w / 2 + 1, y + (i >= from ? shift : 0), w - 5, y + 17 + (i >= from ? shift : 0));
  }
  return pg;
}

// Rows 18 high every 24 rows whose right halves lie 1 row lower in the even rows and 2 in the odd
// ones: the two middle offsets are 1 and 2.
Page AlternatingRows(int w, int count) {
  Page pg(w, 24 * count + 20);
  for (int i = 0; i < count; i++) {
    const int y = 8 + 24 * i, shift = 1 + i % 2;
    pg.Fill(4, y, w / 2, y + 17);
    pg.Fill(w / 2 + 1, y + shift, w - 5, y + 17 + shift);
  }
  return pg;
}

struct Slant {
  long x = 0, y = -1;
};

Slant OursSlant(Page& pg, tagRECT r, bool rows) {
  int x = 0, y = 0;
  GetSlantXY(pg.bits.data(), tagSIZE{pg.width, pg.height}, r, rows, x, y);
  return {x, y};
}

Slant OcrSlantOf(const Page& pg, tagRECT r, bool rows) {
  Slant s;
  OcrSlant(pg.bits.data(), pg.width, pg.height, (int)r.left, (int)r.top, (int)r.right, (int)r.bottom, rows, s.x, s.y);
  return s;
}

TEST(OcrcoreDivision, SlantAndDivisionOfTheSameBands) {
  struct Case {
    const char* name;
    Page page;
    tagRECT band;  // right or bottom -1: to the page's edge
    bool rows;
    long ourY, ocrY;  // -2: a slope (y > 0) that both measure alike; -1: no measure
  };
  const Page blank(300, 300);
  Page one(300, 60);
  one.Fill(10, 20, 290, 39);
  Case cases[] = {
      {"level rows", Words(320, 300, 5u, 40, 24), {0, 0, -1, -1}, true, 0, 0},
      {"rows down 1/100", Words(320, 300, 6u, 40, 24, 10), {0, 0, -1, -1}, true, -2, -2},
      {"rows up 2/100", Words(320, 300, 7u, 40, 24, -20), {0, 0, -1, -1}, true, -2, -2},
      {"rows down 4/100", Words(320, 320, 8u, 40, 24, 40), {0, 0, -1, -1}, true, -2, -2},
      {"narrow rows down 3/100", Words(180, 300, 9u, 36, 22, 30), {0, 0, -1, -1}, true, -2, -2},
      {"inner band of rows", Words(400, 360, 10u, 36, 22, 15), {37, 21, 351, 330}, true, -2, -2},
      {"level columns", Turned(Words(300, 300, 11u, 40, 24)), {0, 0, -1, -1}, false, 0, 0},
      {"columns 2/100", Turned(Words(300, 300, 12u, 40, 24, 20)), {0, 0, -1, -1}, false, -2, -2},
      {"columns -3/100", Turned(Words(320, 260, 13u, 44, 28, -30)), {0, 0, -1, -1}, false, -2, -2},
      {"blank rows", blank, {0, 0, -1, -1}, true, -1, -1},
      {"blank columns", blank, {0, 0, -1, -1}, false, -1, -1},
      {"a single row", one, {0, 0, -1, -1}, true, -1, -1},
      {"two rows high", Words(320, 300, 5u, 40, 24), {0, 40, -1, 41}, true, -1, -1},
      {"two columns wide", Turned(Words(320, 300, 5u, 40, 24)), {40, 0, 41, -1}, false, -1, -1},
      // Both halves of a band six pixels wide still divide into rows: a level measure.
      {"inside one byte", Words(320, 300, 5u, 40, 24), {17, 0, 22, -1}, true, 0, 0},
      // The engine keeps 64 rows per half and ignores the rest; ours sizes its tables from the
      // divisions. 64 level rows then 100 whose right halves lie 4 rows lower: the engine sees only
      // level rows, ours the trimmed offset 4 (y = 2 * 4). The divisions themselves still agree.
      {"more than 64 rows", LevelRows(240, 164, 64, 4), {0, 0, -1, -1}, true, 8, 0},
      // y is twice the median offset: ours adds the two middle offsets, the engine halves their
      // sum first and loses the half row.
      {"middle offsets 1 and 2", AlternatingRows(240, 8), {0, 0, -1, -1}, true, 3, 2},
  };
  for (Case& c : cases) {
    Page& pg = c.page;
    tagRECT r = c.band;
    if (r.right < 0) r.right = pg.width - 1;
    if (r.bottom < 0) r.bottom = pg.height - 1;
    EXPECT_EQ(
        OcrDivide(pg.bits.data(), pg.width, pg.height, (int)r.left, (int)r.top, (int)r.right, (int)r.bottom, c.rows),
        Ours(pg, r, c.rows))
        << c.name;
    const Slant ours = OursSlant(pg, r, c.rows), ocr = OcrSlantOf(pg, r, c.rows);
    if (c.ourY == -2) {
      // Alike but for the half row the engine truncates away.
      EXPECT_GT(ours.y, 0) << c.name;
      EXPECT_GE(ours.y, ocr.y) << c.name;
      EXPECT_LE(ours.y, ocr.y + 1) << c.name;
      EXPECT_EQ(ocr.x, ours.x) << c.name;
    } else {
      EXPECT_EQ(c.ourY, ours.y) << c.name;
      EXPECT_EQ(c.ocrY, ocr.y) << c.name;
      // Without a measure ours writes x = 250 and the engine leaves x alone, so only y compares.
      if (c.ourY >= 0 && (c.ourY == c.ocrY || c.ocrY > 0)) {
        EXPECT_EQ(ocr.x, ours.x) << c.name;
      }
    }
  }
}

}  // namespace
