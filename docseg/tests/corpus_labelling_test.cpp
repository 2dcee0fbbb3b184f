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
#include "vertical_page.h"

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

// Labels the (gap-filled) page and checks the components against leptonica's and, with flood, a
// flood fill's; the components are left in cnc.
void ExpectSameComponents(const CorpusPage& page, bool flood, CNCRec& cnc) {
  ASSERT_EQ(1, cnc.CreateNCRec(const_cast<uint8_t*>(page.bits.data()), page.width, page.height));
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
  if (!flood) return;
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

TEST(CorpusLabelling, SameComponentsAsLeptonicaAndAFloodFill) {
  std::vector<std::string> files = CorpusPageFiles(DOCSEG_TEST_PAGES);
  ASSERT_FALSE(files.empty()) << DOCSEG_TEST_PAGES;
  for (const std::string& file : files) {
    CorpusPage page;
    ASSERT_TRUE(ReadCorpusPage(file, &page)) << file;
    for (uint8_t& v : page.bits) v = FillByteGaps(v);
    // The flood fill walks every pixel: it checks the pages up to 300 dpi, leptonica all of them.
    CNCRec cnc;
    ExpectSameComponents(page, file.find("-600dpi") == std::string::npos, cnc);
  }
}

// Chinese text of the vertical pages.
const char kVerticalText[] =
    "文档分割库把一页二值图像分成文字、标题、图片和表格区域，并按阅读顺序交给调用者。"
    "它先清理页面：去掉书脊阴影和扫描仪的黑边，把工作矩形以外的像素涂白，做出四分之一大小的缩略图，"
    "再把笔画加粗，使同一个字的各个部分连在一起，最后去掉孤立的小点。"
    "接着它把墨迹标记成连通分量，每个分量记下外框、像素数和所属的区域。"
    "竖排的页面从右向左排列各列，每列从上到下书写，这一页就是这样排出来的。";

TEST(CorpusLabelling, VerticalChinesePagesGiveOneComponentSetPerCharacter) {
  for (int dpi : {200, 300}) {
    VerticalPage v;
    std::string text;
    for (int i = 0; i < 4; i++) text += kVerticalText;
    std::string error;
    ASSERT_TRUE(MakeVerticalPage("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC",
                                 text, dpi, &v, &error))
        << error;
    ASSERT_GT(v.columns.size(), 4u);
    // Columns run from right to left.
    for (size_t i = 1; i < v.columns.size(); i++) EXPECT_LT(v.columns[i].right, v.columns[i - 1].left);
    for (uint8_t& b : v.page.bits) b = FillByteGaps(b);
    CNCRec cnc;
    ExpectSameComponents(v.page, true, cnc);
    // Every component lies in exactly one character, and each character is the union of its own.
    std::vector<CRect> unions(v.glyphs.size(), CRect(0, 0, -1, -1));
    for (int i = 0; i < cnc.nCNCNum; i++) {
      const CRect& r = cnc.pCNCs[i].rect;
      int owner = -1;
      for (size_t g = 0; g < v.glyphs.size(); g++) {
        if (!v.glyphs[g].ContainRect(&r)) continue;
        ASSERT_EQ(-1, owner) << "component " << i << " in two characters";
        owner = (int)g;
      }
      ASSERT_NE(-1, owner) << "component " << i << " outside every character";
      CRect& u = unions[owner];
      if (u.right < u.left) u = r;
      else u.UnionRect(&u, &r);
    }
    for (size_t g = 0; g < v.glyphs.size(); g++)
      EXPECT_EQ(0, unions[g] != v.glyphs[g]) << "character " << g << " at " << dpi << " dpi";
  }
}

}  // namespace
