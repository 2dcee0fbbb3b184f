// Look-alike glyphs on rendered lines, some of them drawn again as a page prints them (at the size of
// another class of letters, or with a stroke come apart), read end to end by the Western engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng20_engine.h"
#include "page_score.h"
#include "region_text.h"
#include "test_pages.h"

using eng20pages::Box;
using eng20pages::RenderOptions;
using eng20pages::TestPage;

namespace {

const char* kTermes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";

void SetInk(TestPage& p, int x, int y, bool ink) {
  uint8_t& byte = p.bits[(size_t)y * ((p.width + 7) / 8) + x / 8];
  const uint8_t bit = (uint8_t)(0x80 >> (x & 7));
  byte = ink ? (uint8_t)(byte | bit) : (uint8_t)(byte & ~bit);
}

// Draws every glyph of code `code` again, shrunk to the height of the line's 'e' and standing on the
// 'e's base line: an '8' or '&' of the height and place of a small letter.
void ShrinkToXHeight(TestPage& page, uint8_t code) {
  for (eng20pages::TruthLine& line : page.lines) {
    int eTop = -1, eBottom = -1;
    for (const eng20pages::TruthWord& w : line.words)
      for (const eng20pages::TruthChar& c : w.chars)
        if (c.code == 'e' && eTop < 0) {
          eTop = c.ink.top;
          eBottom = c.ink.bottom;
        }
    ASSERT_GE(eTop, 0) << "the line needs an 'e'";
    for (eng20pages::TruthWord& w : line.words)
      for (eng20pages::TruthChar& c : w.chars) {
        if (c.code != code) continue;
        const Box b = c.ink;
        const int h = b.bottom - b.top + 1, w0 = b.right - b.left + 1, nh = eBottom - eTop + 1;
        std::vector<uint8_t> glyph((size_t)h * w0);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w0; ++x) {
            glyph[(size_t)y * w0 + x] = page.Ink(b.left + x, b.top + y) ? 1 : 0;
            SetInk(page, b.left + x, b.top + y, false);
          }
        const int nw = std::max(1, w0 * nh / h), left = b.left + (w0 - nw) / 2;
        for (int y = 0; y < nh; ++y)
          for (int x = 0; x < nw; ++x)
            SetInk(page, left + x, eTop + y, glyph[(size_t)(y * h / nh) * w0 + x * w0 / nw] != 0);
        c.ink = {eTop, eBottom, left, left + nw - 1};
      }
  }
}

// Renders the text in Termes at 12 pt, lets `draw` change the page, and checks that each of `words`
// comes out whole as a word of the reading.
template <typename Draw>
void ExpectWords(TGlobalData* g, const char* text, Draw draw, const std::vector<const char*>& words) {
  RenderOptions o;
  o.fontFile = kTermes;
  o.pointSize = 12;
  o.pageWidthPt = 500;
  o.pageHeightPt = 80;
  o.marginPt = 24;
  TestPage page;
  std::string error;
  ASSERT_TRUE(eng20pages::RenderTestPage(text, o, &page, &error)) << error;
  draw(page);
  const std::string read = eng20pages::ReadBlock(g, page.bits.data(), page.width, page.height, page.block.top,
                                                 page.block.bottom, page.block.left, page.block.right);
  const std::vector<std::string> got = eng20pages::Words(read);
  for (const char* w : words)
    EXPECT_NE(got.end(), std::find(got.begin(), got.end(), std::string(w))) << w << " in \"" << read << "\"";
}

// Cuts the foot of every 'E' off its stem: paper through the lowest fifth of its rows, two columns
// wide, just right of the stem (nine twentieths of its width from its left).
void CutFootOfE(TestPage& page) {
  for (eng20pages::TruthLine& line : page.lines)
    for (eng20pages::TruthWord& w : line.words)
      for (eng20pages::TruthChar& c : w.chars) {
        if (c.code != 'E') continue;
        const Box& b = c.ink;
        const int x = b.left + 9 * (b.right - b.left + 1) / 20, h = b.bottom - b.top + 1;
        for (int y = b.bottom - h / 5; y <= b.bottom; ++y)
          for (int dx = 0; dx < 2; ++dx) SetInk(page, x + dx, y, false);
      }
}

}  // namespace

// An '8', '&' or 'B' no taller than the x-height and standing on the base line is a small letter (an
// old face's 's' and 'a' with heavy round ends): it reads 's' or 'a' as the word list knows the word,
// and a lone one is the word "a"; such a '0' among letters is an 'o'. Digits, ampersands and capitals
// of their own height stay as printed.
TEST(Eng20LookAlike, EightAndAmpersandOfXHeight) {
  struct Case {
    const char* name;
    const char* text;
    bool shrink;
    std::vector<const char*> words;
  } cases[] = {
      {"x-height glyphs", "The tree8 went 8long the p8th &mong 8 few ca8e at the end, s0 to Bleep.", true,
       {"trees", "along", "path", "among", "a", "case", "so", "sleep."}},
      {"digits and ampersand as printed", "See tree8 and p8th, 8 of 48 & more at the end, s0 Bob.", false,
       {"tree8", "p8th,", "8", "48", "&", "s0", "Bob."}},
  };
  eng20pages::EnglishEngine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWords(e.g, c.text, [&](TestPage& page) {
      if (!c.shrink) return;
      ShrinkToXHeight(page, '8');
      ShrinkToXHeight(page, '&');
      ShrinkToXHeight(page, 'B');
      ShrinkToXHeight(page, '0');
    }, c.words);
  }
}

// An 'F' with a mark at its foot, under its arms, is an 'E' whose foot came apart from the stem; an
// 'F' with its period beside it stays.
TEST(Eng20LookAlike, FootOfE) {
  eng20pages::EnglishEngine e;
  ASSERT_NE(nullptr, e.g);
  ExpectWords(e.g, "Hold ERASE or DELETE, then Editing ends; see F. Scott and the SINGLE STEP key.", CutFootOfE,
              {"ERASE", "DELETE,", "Editing", "F.", "SINGLE", "STEP"});
}
