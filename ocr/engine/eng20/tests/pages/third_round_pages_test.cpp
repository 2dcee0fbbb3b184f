// The third round's re-cut on rendered touching letters: each word of a small tracked page re-cut as one
// suspect character, with a line of its block at every boundary between touching glyphs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_pages.h"
#include "third_round_recut.h"
#include "touching_set.h"

namespace {

using namespace eng20pages;

// Sets four two-letter words so tightly that their letters run together, hands each word's ink to
// RecutAsSuspect, and asks BlockNearBoundary for a cut at each truth boundary. One engine record
// serves all the words, so it is initialised before the first and ended after the last.
TEST(ThirdRoundPages, ReCutHasALineAtEveryTouchingBoundary) {
  const Face* termes = nullptr;
  for (const Face& face : TouchingFaces())
    if (std::string(face.name) == "TeX Gyre Termes") termes = &face;
  ASSERT_NE(termes, nullptr) << "the touching set has no TeX Gyre Termes";
  if (access(termes->file, R_OK) != 0)
    GTEST_SKIP() << termes->file << " is not installed (fonts-texgyre, scripts/install-deps.sh)";
  TGlobalData* g = nullptr;
  ASSERT_EQ(MV_ENG20_Init(&g, ENG20LangList{{0, 0, 0}, 0}), 0);
  {
    const Face& face = *termes;
    RenderOptions o;
    o.fontFile = face.file;
    o.pointSize = 12;
    o.pageWidthPt = 200;
    o.pageHeightPt = 40;
    o.marginPt = 8;
    // A ligature glyph gives its letters one shared ink box, which would leave no boundary between
    // them to look for.
    o.ligatures = false;
    // Tracking counts in 1/1000 em: at 12 pt and 300 dpi an em is 50 pixels, so -40 pulls glyphs
    // together by 2 pixels.
    o.tracking = -1000.0 * 2 / (12 * 300 / 72.0);
    TestPage page;
    std::string error;
    ASSERT_TRUE(RenderTestPage("rn mm ct cl", o, &page, &error)) << error;
    int boundaries = 0, found = 0;
    for (const TruthLine& line : page.lines)
      for (const TruthWord& w : line.words) {
        const int W = w.box.right - w.box.left + 1, H = w.box.bottom - w.box.top + 1;
        std::vector<uint8_t> pixels((size_t)W * H, 0);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) pixels[(size_t)y * W + x] = page.Ink(w.box.left + x, w.box.top + y) ? 255 : 0;
        CSegData* block = RecutAsSuspect(g, pixels, W, H, line.box.bottom - line.box.top);
        ASSERT_NE(block, nullptr);
        for (size_t i = 0; i + 1 < w.chars.size(); ++i) {
          const int a = w.chars[i].ink.right - w.box.left, b = w.chars[i + 1].ink.left - w.box.left;
          ++boundaries;
          found += BlockNearBoundary(block, std::min(a, b), std::max(a, b));
        }
        DeleteCSegData(block);
      }
    // One boundary each from rn, mm, ct and cl; without this count, letters missing from the truth
    // would lower both totals unnoticed.
    EXPECT_EQ(boundaries, 4);
    EXPECT_EQ(found, boundaries);
  }
  MV_ENG20_Term(g);
}

}  // namespace
