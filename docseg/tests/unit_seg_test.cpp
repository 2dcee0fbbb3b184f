// The segmentation entry points and the pipeline's thresholds: the short-page rule, the size limits,
// the arguments no call can work with, the pad bits, the caller's buffer, DelLink, the path
// argument, the frame mode, the speck removal's smallest maps, the character height estimates, the
// book and single-list modes' pictures and rules, the working rectangle, every allocation failed
// in turn, many calls and calls on several threads at once.
#include <gtest/gtest.h>
#include <limits.h>

#include <random>
#include <thread>
#include <vector>

#include "alloc.h"
#include "docseg.h"
#include "page_util.h"
#include "seg.h"

namespace {

struct Found {
  int left, top, right, bottom, type;
  bool operator==(const Found& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom && type == o.type;
  }
};

std::vector<Found> ListOf(CArea* list) {
  std::vector<Found> out;
  for (CArea* a = list; a; a = a->next) out.push_back(Found{a->left, a->top, a->right, a->bottom, a->type});
  DelLink(list);
  return out;
}

std::vector<Found> Seg(Page& p, int dpi = 300, int mode = 0) {
  int io = -1;
  return ListOf(seg(p.bits.data(), p.width, p.height, dpi, mode, io));
}

std::vector<Found> SegRect(Page& p, tagRECT r, int dpi = 300, int mode = 0) {
  int io = -1;
  return ListOf(segRect(p.bits.data(), p.width, p.height, dpi, mode, r, io));
}

// Lines of word-like runs of glyph boxes (h rows high, strokes of 3 pixels around a hole, so no
// box is solid) from (x, y): n lines at the pitch 1.6 h, each of words of 5 glyphs.
void Text(Page& p, int x, int y, int lines, int words, int h = 30) {
  const int w = h * 2 / 3, gap = h / 6, space = h / 2;
  for (int l = 0; l < lines; l++) {
    int cx = x;
    for (int k = 0; k < words; k++) {
      for (int g = 0; g < 5; g++) {
        const int t = y + l * h * 8 / 5;
        p.Fill(cx, t, cx + w - 1, t + 2);
        p.Fill(cx, t + h - 3, cx + w - 1, t + h - 1);
        p.Fill(cx, t, cx + 2, t + h - 1);
        p.Fill(cx + w - 3, t, cx + w - 1, t + h - 1);
        cx += w + gap;
      }
      cx += space;
    }
  }
}

// A dithered block, as a binarised photograph comes out: one component of about half ink.
void Photo(Page& p, int l, int t, int r, int b) {
  for (int y = t; y <= b; y++)
    for (int x = l; x <= r; x++)
      if ((x + y) % 2 == 0 || (x / 7 + y / 5) % 3 == 0) p.Set(x, y);
}

TEST(SegEntry, AShortPageIsOneWholeTextAreaWhateverTheRectangle) {
  Page p(20000, 199);
  const Found whole{0, 0, 19999, 198, 2};
  EXPECT_EQ(std::vector<Found>{whole}, Seg(p));
  int io = 0;
  EXPECT_EQ(std::vector<Found>{whole}, ListOf(segPath(p.bits.data(), p.width, p.height, 300, 0, nullptr, io)));
  const tagRECT rects[] = {{10, 10, 100, 100}, {-50, -50, 30000, 500}, {500, 100, 20, 10}, {30000, 300, 40000, 400}};
  for (const tagRECT& r : rects) EXPECT_EQ(std::vector<Found>{whole}, SegRect(p, r));
}

TEST(SegEntry, ArgumentsAndSizes) {
  Page small(300, 300), tall(16000, 200);
  tall.Fill(100, 50, 15000, 150);
  struct Case {
    const char* what;
    unsigned char* bits;
    unsigned w, h;
    int dpi;
    bool some;
  } cases[] = {
      {"null bits", nullptr, 300, 300, 300, false},
      {"null bits of a short page", nullptr, 300, 100, 300, false},
      {"zero width", small.bits.data(), 0, 300, 300, false},
      {"zero height", small.bits.data(), 300, 0, 300, false},
      {"dpi 0", small.bits.data(), 300, 300, 0, false},
      {"dpi -300", small.bits.data(), 300, 300, -300, false},
      {"dpi 0, short page", small.bits.data(), 300, 150, 0, false},
      // Resolutions the steps cannot measure: at 1 to 18 dpi every component is a character and
      // the line searches cost their square; above 715,827,882 a product overflowed.
      {"dpi 1", small.bits.data(), 300, 300, 1, false},
      {"dpi 18", small.bits.data(), 300, 300, 18, false},
      {"dpi 49", small.bits.data(), 300, 300, 49, false},
      {"dpi 2401", small.bits.data(), 300, 300, 2401, false},
      {"dpi 715,827,883", small.bits.data(), 300, 300, 715827883, false},
      {"dpi INT_MAX, short page", small.bits.data(), 300, 150, INT_MAX, false},
      {"dpi 50", tall.bits.data(), 16000, 200, 50, true},
      {"dpi 2400, short page", small.bits.data(), 300, 150, 2400, true},
      {"200 rows: the frame mode runs", tall.bits.data(), 16000, 200, 300, true},
  };
  for (const Case& c : cases) {
    int io = -1;
    CArea* list = seg(c.bits, c.w, c.h, c.dpi, 4, io);
    EXPECT_EQ(c.some, list != nullptr) << c.what;
    if (list) {
      // A short page is one text area; the frame mode gives the frame.
      EXPECT_EQ(c.h < 200 ? 2 : 0, list->type) << c.what;
    }
    DelLink(list);
  }
}

TEST(SegEntry, TheLargestPages) {
  struct Case {
    unsigned w, h;
    bool accepted;
  } cases[] = {{16000, 10000, true}, {16001, 10000, false}, {16000, 10001, false}};
  for (const Case& c : cases) {
    Page p(c.w, c.h);
    p.Fill(1000, 1000, 3000, 2000);
    EXPECT_EQ(c.accepted ? 1u : 0u, Seg(p, 300, 4).size()) << c.w << " x " << c.h;
  }
}

TEST(SegEntry, PadBitsAreNoInkAndTheCallersPageStaysAsItWas) {
  for (int width : {13, 16}) {
    Page clean(width, 400);
    clean.Fill(2, 20, 6, 380);
    Page stray = clean;
    // Every bit of the last byte past the width set.
    for (int y = 0; y < stray.height; y++) stray.bits[(size_t)y * stray.lineBytes + stray.lineBytes - 1] |= 0x07;
    if (width == 16) stray = clean;  // 16 columns have no pad bits
    const std::vector<uint8_t> before = stray.bits;
    for (int mode : {0, 4}) EXPECT_EQ(Seg(clean, 100, mode), Seg(stray, 100, mode)) << width << " mode " << mode;
    EXPECT_EQ(before, stray.bits);
  }
}

TEST(SegEntry, DelLinkFreesEveryNode) {
  DelLink(nullptr);
  CArea* list = nullptr;
  for (int i = 0; i < 5; i++) {
    CArea* a = (CArea*)docseg_malloc(sizeof(CArea));
    *a = CArea{i, i, i, i, 2, list};
    list = a;
  }
  DelLink(list);  // the leak check of the sanitizer build finds none of the five
}

TEST(SegEntry, ThePathIsNeverRead) {
  Page p(1200, 800);
  Text(p, 100, 100, 6, 5);
  const std::vector<Found> plain = Seg(p);
  EXPECT_FALSE(plain.empty());
  char path[] = "/no/such/file";
  for (char* s : {(char*)nullptr, path}) {
    int io = 0;
    EXPECT_EQ(plain, ListOf(segPath(p.bits.data(), p.width, p.height, 300, 0, s, io)));
    EXPECT_EQ(plain, ListOf(segRectPath(p.bits.data(), p.width, p.height, 300, 0, tagRECT{0, 0, 1199, 799}, s, io)));
  }
}

TEST(SegEntry, TheFrameMode) {
  // The frame of a block within the working rectangle, and none when it is not wider than dpi / 10
  // (30 at 300 dpi): the frame keeps one blank column on each side of the ink.
  struct Case {
    int blockWidth;
    tagRECT rect;
    size_t areas;
  } cases[] = {
      {400, {0, 0, 999, 599}, 1},
      {400, {150, 0, 400, 599}, 1},
      {29, {0, 0, 999, 599}, 0},
      {30, {0, 0, 999, 599}, 1},
  };
  for (const Case& c : cases) {
    Page p(1000, 600);
    p.Fill(100, 100, 100 + c.blockWidth - 1, 300);
    int io = -1;
    const std::vector<Found> f = ListOf(segRect(p.bits.data(), p.width, p.height, 300, 4, c.rect, io));
    EXPECT_EQ(4, io);
    ASSERT_EQ(c.areas, f.size()) << c.blockWidth;
    if (f.empty()) continue;
    EXPECT_EQ(0, f[0].type);
    EXPECT_GE(f[0].left, c.rect.left);
    EXPECT_LE(f[0].right, c.rect.right);
    EXPECT_GE(f[0].left, 100 - 1);
    EXPECT_LE(f[0].right, 100 + c.blockWidth);
  }
}

TEST(SegPipelineSteps, TheSmallestMapsOfTheSpeckRemoval) {
  // 8 columns give a quarter-scale map 2 wide, 9 columns one 3 wide.
  for (int width : {8, 9}) {
    Page p(width, 200);
    p.Fill(2, 20, 5, 180);
    CArea* list = nullptr;
    CRect r(0, 0, width - 1, 199);
    int io = 0;
    EXPECT_EQ(width == 8 ? (int)DOCSEG_TOO_LARGE : 0, ::Seg(p.bits.data(), width, 200, 300, 0, list, r, io)) << width;
    DelLink(list);
  }
}

// A page record of a page, for the steps one by one.
struct Steps {
  TestDoc page;
  Doc* doc;
  SegPipeline pipeline;
  SegPipeline* run = &pipeline;
  explicit Steps(const Page& p) : page(p), doc(page.doc), pipeline(*doc) {}
};

TEST(SegPipelineSteps, AWeakHeightEstimateGivesThirty) {
  Page p(600, 400);
  p.Fill(100, 100, 115, 125);
  p.Fill(200, 100, 215, 125);
  Steps s(p);
  ASSERT_EQ(0, s.run->Prepare());
  EXPECT_EQ(30, s.doc->nFontHeight);
  EXPECT_EQ(60, s.doc->Font.nH2);
  EXPECT_EQ(90, s.doc->Font.nH3);
  EXPECT_EQ(7, s.doc->nSmallFontHeight);
}

TEST(SegPipelineSteps, TheSecondEstimateReplacesTheFirstFrom101) {
  // n boxes 26 rows high (smoothed count 4 n) and one 28 high (adds 1 at 26): 25 + 1 give 101.
  for (int extra : {0, 1}) {
    Page p(2000, 600);
    for (int k = 0; k < 25; k++) p.Fill(50 + k * 60, 100, 50 + k * 60 + 14, 100 + 24);
    if (extra) p.Fill(50, 300, 64, 300 + 26);
    Steps s(p);
    ASSERT_EQ(0, s.run->Prepare());
    int h = 0;
    ASSERT_EQ(100 + extra, s.doc->GetFont(s.run->cnc, h));
    s.doc->SetFontHeight(77);
    ASSERT_EQ(0, s.run->CutLarge());
    s.run->Recount();
    EXPECT_EQ(extra ? h : 77, s.doc->nFontHeight) << extra;
  }
}

TEST(SegModes, PicturesNearTheEdgeInTheBookAndSingleListModes) {
  // A photograph whose box lies 19 or 20 pixels inside the working rectangle, beside a few lines of
  // text (the thickening of the labelled copy adds a row above the ink).
  for (int margin : {19, 20}) {
    Page p(2400, 1600);
    Photo(p, margin, margin + 1, 900, 900);
    Text(p, 1100, 200, 8, 4);
    for (int mode : {0, 1, 2}) {
      int pictures = 0;
      for (const Found& f : Seg(p, 300, mode)) pictures += f.type == 1;
      EXPECT_EQ(mode == 0 || margin == 20 ? 1 : 0, pictures) << "margin " << margin << " mode " << mode;
    }
  }
}

TEST(SegModes, WideRulesArePicturesOnlyInTheBookMode) {
  Page p(2400, 1600);
  Text(p, 200, 200, 6, 8);
  p.Fill(200, 700, 2200, 703);
  for (int mode : {0, 1, 2}) {
    int rules = 0;
    for (const Found& f : Seg(p, 300, mode)) rules += f.type == 1 && f.bottom - f.top < 10;
    EXPECT_EQ(mode == 1 ? 1 : 0, rules) << mode;
  }
}

TEST(SegModes, AreasStayInsideTheWorkingRectangle) {
  Page p(2400, 1600);
  Text(p, 100, 100, 10, 8);
  Photo(p, 1500, 900, 2200, 1500);
  const tagRECT rects[] = {{0, 0, 2399, 1599}, {300, 250, 1800, 1200}, {-100, -100, 1000, 5000}};
  for (const tagRECT& r : rects) {
    const std::vector<Found> f = SegRect(p, r);
    EXPECT_FALSE(f.empty());
    for (const Found& a : f) {
      EXPECT_GE(a.left, std::max(0, r.left));
      EXPECT_GE(a.top, std::max(0, r.top));
      EXPECT_LE(a.right, std::min(2399, r.right));
      EXPECT_LE(a.bottom, std::min(1599, r.bottom));
      EXPECT_LE(a.left, a.right);
      EXPECT_LE(a.top, a.bottom);
    }
  }
  // A rectangle with nothing of the page inside gives no area.
  EXPECT_TRUE(SegRect(p, tagRECT{3000, 0, 4000, 100}).empty());
  EXPECT_TRUE(SegRect(p, tagRECT{500, 500, 100, 100}).empty());
}

TEST(SegModes, APageOfSpecksGivesNoArea) {
  Page p(1000, 1000);
  std::mt19937 rng(7);
  for (int k = 0; k < 300; k++) p.Set(rng() % 1000, rng() % 1000);
  CArea* list = reinterpret_cast<CArea*>(&p);  // Doc::Seg writes the list only on success
  Doc* d = static_cast<Doc*>(operator new(sizeof(Doc)));
  DocInit(*d);
  ASSERT_TRUE(DocCopyPage(*d, p.bits.data(), p.width, p.height));
  d->nDpi = 300;
  int io = 0;
  EXPECT_EQ(0, d->Seg(list, io));
  EXPECT_EQ(nullptr, list);
  d->~Doc();
  operator delete(d);
  EXPECT_TRUE(Seg(p).empty());
}

TEST(SegRobustness, EveryAllocationOfOneCallFailedInTurn) {
  Page p(640, 480);
  Text(p, 30, 30, 3, 2, 24);
  Photo(p, 420, 300, 610, 450);
  const std::vector<Found> normal = Seg(p);
  ASSERT_FALSE(normal.empty());
  for (long n = 1;; n++) {
    docseg_alloc_fail_at(n);
    int io = 0;
    CArea* list = seg(p.bits.data(), p.width, p.height, 300, 0, io);
    const long asked = docseg_alloc_count();
    docseg_alloc_fail_at(0);
    const std::vector<Found> got = ListOf(list);
    if (asked < n) {
      EXPECT_EQ(normal, got);
      break;
    }
    EXPECT_TRUE(got.empty() || got == normal) << "allocation " << n;
  }
}

TEST(SegRobustness, ManyCallsAndCallsOnEightThreads) {
  std::vector<Page> pages;
  for (int k = 0; k < 8; k++) {
    Page p(560, 400);
    Text(p, 20 + 10 * k, 20, 2 + k % 3, 1 + k % 2, 20 + 2 * k);
    if (k % 2) Photo(p, 380, 250, 540, 380);
    pages.push_back(p);
  }
  std::vector<std::vector<Found>> sequential;
  for (Page& p : pages) sequential.push_back(Seg(p));
  // 200 calls in all, the leak check of the sanitizer build seeing every one of them (each call
  // copies the recogniser's model: a thousand are run by hand with --gtest_repeat=5).
  for (int round = 0; round < 184; round++) EXPECT_EQ(sequential[round % 8], Seg(pages[round % 8]));
  std::vector<std::vector<Found>> parallel(8);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; k++) threads.emplace_back([&, k]() { parallel[k] = Seg(pages[k]); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(sequential, parallel);
}

}  // namespace
