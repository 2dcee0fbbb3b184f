// The labelling on the corpus pages against leptonica's pixConnCompBB (8-connected) and a flood fill
// written here, all three on the page whose white gaps of one or two pixels inside a byte are
// filled (which turns the labelling's byte rule into plain 8-connectivity): the same components with
// the same boxes in the same order, and pixel counts that equal the ink of each component.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <string.h>

#include <string>
#include <vector>

#include "NCRec.h"
#include "corpus_pages.h"

namespace {

struct Comp {
  int l, t, r, b;
  long long px;
};

// Ink one or two white pixels apart inside a byte is joined.
uint8_t FillByteGaps(uint8_t v) {
  uint8_t out = v;
  int last = -1;
  for (int k = 0; k < 8; k++) {
    if (!((v >> (7 - k)) & 1)) continue;
    if (last >= 0 && k - last <= 3)
      for (int g = last + 1; g < k; g++) out |= (uint8_t)(0x80 >> g);
    last = k;
  }
  return out;
}

std::vector<Comp> FloodFill(const CorpusPage& p) {
  std::vector<Comp> out;
  std::vector<uint8_t> seen((size_t)p.width * p.height, 0);
  std::vector<int> stack;
  auto ink = [&](int x, int y) { return (p.bits[(size_t)y * p.lineBytes + x / 8] >> (7 - x % 8)) & 1; };
  for (int y = 0; y < p.height; y++) {
    for (int x = 0; x < p.width; x++) {
      if (!ink(x, y) || seen[(size_t)y * p.width + x]) continue;
      Comp c = {x, y, x, y, 0};
      seen[(size_t)y * p.width + x] = 1;
      stack.assign(1, y * p.width + x);
      while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        int cx = at % p.width, cy = at / p.width;
        c.px++;
        c.l = std::min(c.l, cx);
        c.r = std::max(c.r, cx);
        c.t = std::min(c.t, cy);
        c.b = std::max(c.b, cy);
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
            size_t n = (size_t)ny * p.width + nx;
            if (seen[n] || !ink(nx, ny)) continue;
            seen[n] = 1;
            stack.push_back((int)n);
          }
      }
      out.push_back(c);
    }
  }
  return out;
}

std::vector<Comp> Leptonica(const CorpusPage& p) {
  std::vector<Comp> out;
  // The filled rows as a PBM in memory.
  std::string head = "P4\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
  std::vector<uint8_t> pbm(head.begin(), head.end());
  pbm.insert(pbm.end(), p.bits.begin(), p.bits.end());
  PIX* pix = pixReadMemPnm(pbm.data(), pbm.size());
  if (!pix) return out;
  BOXA* boxa = pixConnCompBB(pix, 8);
  for (int i = 0; boxa && i < boxaGetCount(boxa); i++) {
    l_int32 x, y, w, h;
    boxaGetBoxGeometry(boxa, i, &x, &y, &w, &h);
    out.push_back({x, y, x + w - 1, y + h - 1, -1});
  }
  boxaDestroy(&boxa);
  pixDestroy(&pix);
  return out;
}

TEST(CorpusLabelling, SameComponentsAsLeptonicaAndAFloodFill) {
  std::vector<std::string> files = CorpusPageFiles(DOCSEG_TEST_PAGES);
  ASSERT_FALSE(files.empty()) << DOCSEG_TEST_PAGES;
  for (const std::string& file : files) {
    // The flood fill walks every pixel: it checks the pages up to 300 dpi, leptonica all of them.
    const bool flood = file.find("-600dpi") == std::string::npos;
    CorpusPage page;
    ASSERT_TRUE(ReadCorpusPage(file, &page)) << file;
    for (uint8_t& v : page.bits) v = FillByteGaps(v);
    CNCRec cnc;
    ASSERT_EQ(1, cnc.CreateNCRec(page.bits.data(), page.width, page.height));
    ASSERT_EQ(1, cnc.RecNameCard());
    std::vector<Comp> lept = Leptonica(page);
    ASSERT_EQ(lept.size(), (size_t)cnc.nCNCNum) << page.name;
    ASSERT_GT(cnc.nCNCNum, 100) << page.name;
    for (int i = 0; i < cnc.nCNCNum; i++) {
      const CRect& r = cnc.pCNCs[i].rect;
      ASSERT_TRUE(r.left == lept[i].l && r.top == lept[i].t && r.right == lept[i].r && r.bottom == lept[i].b)
          << page.name << " component " << i << ": (" << r.left << "," << r.top << "," << r.right << ","
          << r.bottom << ") against leptonica's (" << lept[i].l << "," << lept[i].t << "," << lept[i].r << ","
          << lept[i].b << ")";
    }
    if (!flood) continue;
    // The flood fill starts its components in raster order, which is the order of their first runs:
    // the comparison one by one checks the order too.
    std::vector<Comp> fill = FloodFill(page);
    ASSERT_EQ(fill.size(), (size_t)cnc.nCNCNum) << page.name;
    long long ink = 0;
    for (uint8_t v : page.bits) ink += __builtin_popcount(v);
    long long sum = 0;
    for (int i = 0; i < cnc.nCNCNum; i++) {
      const BlockIndex& b = cnc.pCNCs[i];
      ASSERT_TRUE(b.rect.left == fill[i].l && b.rect.top == fill[i].t && b.rect.right == fill[i].r &&
                  b.rect.bottom == fill[i].b && b.nPixelNum == fill[i].px)
          << page.name << " component " << i;
      sum += b.nPixelNum;
    }
    EXPECT_EQ(ink, sum) << page.name;
  }
}

}  // namespace
