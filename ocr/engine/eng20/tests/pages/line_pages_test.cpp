// Line finding, line strips, word pieces and word spacing of the Western engine measured on rendered
// pages against their truth, and the renderer's own promises (tight boxes that hold every ink pixel).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng20_engine.h"
#include "line_finding.h"
#include "test_pages.h"

using eng20pages::Box;
using eng20pages::RenderOptions;
using eng20pages::TestPage;

namespace {

// Measures line finding, strip cutting, word pieces and word spacing against rendered pages whose
// lines, words and character boxes are known. PageRun runs line finding on its own copy of a page
// and matches found lines to true ones by shared rows; strips and word pieces are then cut from
// those lines. Spacing is tested apart from recognition: SpaceTruth hands the true characters to
// the spacing passes and counts the gaps they find. Further tests hold the renderer to tight boxes
// and shared ligature boxes, on which the other measurements rest, and repeat line finding on
// blurred, speckled and rotated pages.
const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char* kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
const char* kTermes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
const char* kTermesItalic = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-italic.otf";
const char* kLibertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";
const char* kLibertineItalic = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf";
const char* kLatinModernMono = "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf";

const double kSizes[] = {8, 10, 12, 14};
const int kDpis[] = {200, 300, 400};

TestPage Render(const char* font, double size, int dpi, double tracking = 0, bool ligatures = true) {
  RenderOptions o;
  o.fontFile = font;
  o.pointSize = size;
  o.dpi = dpi;
  o.pageWidthPt = 360;
  o.pageHeightPt = 190;
  o.marginPt = 18;
  o.tracking = tracking;
  o.ligatures = ligatures;
  TestPage page;
  std::string error;
  EXPECT_TRUE(eng20pages::RenderTestPage(eng20pages::SampleText(4), o, &page, &error)) << font << ": " << error;
  return page;
}

// Gives, for example, "LiberationSans-Regular.ttf 8pt 200dpi". The line test looks for " 8pt
// 200dpi" in this string to pick its looser floor, so the wording matters beyond the trace output.
std::string Name(const char* font, double size, int dpi) {
  std::string f = font;
  return f.substr(f.rfind('/') + 1) + " " + std::to_string((int)size) + "pt " + std::to_string(dpi) + "dpi";
}

// Shared rows over covered rows, both ends inclusive. Rows 10..29 against 12..31 share 18 and
// cover 22, which gives 0.82; ranges that do not meet give 0.
double RowIoU(int t1, int b1, int t2, int b2) {
  int inter = std::min(b1, b2) - std::max(t1, t2) + 1;
  int uni = std::max(b1, b2) - std::min(t1, t2) + 1;
  return inter <= 0 ? 0 : (double)inter / uni;
}

// Owns the engine data and the found regions and releases both in its destructor, so an object
// must not be copied. The untouched page stays beside the working copy as the truth.
struct PageRun {
  TestPage page;
  std::vector<uint8_t> bits;  // the engine's copy (line finding may erase in it)
  TGlobalData* g = nullptr;
  _regioninfo* regions = nullptr;
  // Members are initialised in the order they are declared, so bits copies from page after p has
  // been moved into it.
  explicit PageRun(TestPage p) : page(std::move(p)), bits(page.bits) {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    _recblock block;
    block.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left,
                 (int16_t)page.block.right};
    block.next = nullptr;
    regions = ENG20_LineSeg(bits.data(), (int16_t)page.width, (int16_t)page.height, &block, g);
  }
  ~PageRun() {
    DeleteRgn(regions);
    free(g);
  }
  // The truth line that a found line overlaps most in rows, -1 when none.
  int TruthLineOf(const _lineinfo* l) const {
    int best = -1;
    double bestIoU = 0;
    for (size_t i = 0; i < page.lines.size(); ++i) {
      double iou = RowIoU(l->box.top, l->box.bottom, page.lines[i].box.top, page.lines[i].box.bottom);
      // Strictly greater, so a line that shares no row with the truth stays at -1, and on a tie
      // the earlier true line wins.
      if (iou > bestIoU) {
        bestIoU = iou;
        best = (int)i;
      }
    }
    return best;
  }
};

// Every page of the line set: five faces, four sizes, three resolutions.
std::vector<std::pair<std::string, TestPage>> LinePages() {
  std::vector<std::pair<std::string, TestPage>> pages;
  // 5 * 4 * 3 = 60 pages, all held in memory together.
  for (const char* font : {kDejaVuSerif, kLiberationSans, kTermes, kLibertine, kLatinModernMono})
    for (double size : kSizes)
      for (int dpi : kDpis) pages.emplace_back(Name(font, size, dpi), Render(font, size, dpi));
  return pages;
}

}  // namespace

TEST(Eng20Pages, LinesStripsAndWordPiecesFollowTheTruth) {
  long inkTotal = 0, inkKept = 0, words = 0, split = 0;
  double worstStrip = 1, worstIoU = 1;
  long forcedCuts = 0;
  for (auto& [name, page] : LinePages()) {
    SCOPED_TRACE(name);
    bool smallPrint = name.find(" 8pt 200dpi") != std::string::npos;
    PageRun run(page);
    ASSERT_NE(nullptr, run.regions);
    _regioninfo* rg = run.regions;
    ASSERT_EQ((int)page.lines.size(), rg->lineCount);
    // Counts the found lines that fall on each true line. The totals can agree while one line was
    // split and two others merged; requiring exactly one hit for each line catches that.
    std::vector<int> taken(page.lines.size(), 0);
    _engrect blockBox = rg->box;
    for (_lineinfo* l = rg->lines; l; l = l->next) {
      int t = run.TruthLineOf(l);
      ASSERT_GE(t, 0);
      ++taken[t];
      const Box& tb = page.lines[t].box;
      double iou = RowIoU(l->box.top, l->box.bottom, tb.top, tb.bottom);
      worstIoU = std::min(worstIoU, iou);
      EXPECT_GE(iou, 0.8) << "line rows " << l->box.top << ".." << l->box.bottom << " truth " << tb.top << ".."
                          << tb.bottom;
      // The strip holds the line's ink, margins included.
      uint8_t* strip = nullptr;
      _engrect sb;
      ENG20_GetImgRowBlock(run.bits.data(), page.width, page.height, l->box, l->words, strip, sb, nullptr, nullptr,
                           blockBox);
      ASSERT_NE(nullptr, strip);
      // Strips hold one bit per pixel in rows of whole bytes, leftmost pixel in the highest bit. A
      // strip 10 columns wide takes 2 bytes a row, and column 10 of a wider one is bit 0x20 of
      // byte 1.
      int sw = sb.right - sb.left + 1, sh = sb.bottom - sb.top + 1, sbpr = (sw + 7) / 8;
      long total = 0, kept = 0;
      for (int y = tb.top; y <= tb.bottom; ++y)
        for (int x = tb.left; x <= tb.right; ++x) {
          // Only ink that belongs to this line counts; a neighbour's descender reaching into the
          // box must not lower the share.
          if (page.lineOfPixel[(size_t)y * page.width + x] != t) continue;
          ++total;
          int sx = x - sb.left, sy = y - sb.top;
          // Ink outside the strip counts as lost, and the range tests must come first to keep the
          // bit lookup inside the buffer.
          if (sx >= 0 && sy >= 0 && sx < sw && sy < sh && (strip[(size_t)sy * sbpr + sx / 8] & (0x80 >> (sx & 7))))
            ++kept;
        }
      inkTotal += total;
      inkKept += kept;
      double share = total ? (double)kept / total : 1;
      worstStrip = std::min(worstStrip, share);
      // At 8 pt and 200 dpi a short word of x-height letters alone in a band erodes to a row under 8
      // rows, which row division drops as weak ink; its line then loses that band.
      EXPECT_GE(share, smallPrint ? 0.9 : 0.995) << "line " << t;
      // No coarse piece splits a word.
      _engword* pieces = ENG20_WordSeg(strip, (int16_t)sw, (int16_t)sh);
      ASSERT_NE(nullptr, pieces);
      for (const auto& w : page.lines[t].words) {
        if (w.box.Empty()) continue;
        // A piece ends inside a word only where a piece of 603 columns or more was cut at one column.
        int n = 0, cuts = 0;
        _engword* before = nullptr;
        for (_engword* p = pieces; p; before = p, p = p->next)
          if (p->left <= w.box.right - sb.left && p->right >= w.box.left - sb.left) {
            // A forced cut leaves out just one column: a piece ending at 602 is followed by one
            // starting at 604. It counts only when an earlier piece already met this word.
            if (n && before && p->left == before->right + 2) ++cuts;
            ++n;
          }
        ++words;
        forcedCuts += cuts;
        // Two pieces joined by one forced cut still give 1. A word that no piece reaches gives 0
        // and is counted as split too.
        if (n - cuts != 1) ++split;
        EXPECT_EQ(1, n - cuts) << "word at column " << w.box.left;
      }
      DeleteEngWord(pieces);
      free(strip);
    }
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(1, taken[i]) << "truth line " << i;
  }
  printf("line set: worst row IoU %.3f, strip ink %.5f (worst line %.4f), words split at gaps %ld of %ld, "
         "long-piece cuts inside words %ld\n",
         worstIoU, inkTotal ? (double)inkKept / inkTotal : 1.0, worstStrip, split, words, forcedCuts);
  // The floor over the ink of all pages stays at 0.995, so the looser floor for single lines of
  // small print cannot hide a general loss.
  EXPECT_GE((double)inkKept / inkTotal, 0.995);
}

namespace {

// Spaces the truth characters of every line, as recognition would hand them over (one word per
// line), with the first spacing pass alone or followed by the second, trimmed pass; counts the truth
// word gaps found and the extra ones.
struct GapCount {
  long gaps = 0, found = 0, extra = 0;
};

// Builds a region by hand with all characters of a line in one word, lets the passes divide it in
// place, then turns the resulting words back into one break flag per character and compares these
// with the truth. The counts add to what count already holds.
void SpaceTruth(TestPage& page, bool secondPass, GapCount* count) {
  _regioninfo* region = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  region->box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left,
                 (int16_t)page.block.right};
  std::vector<std::vector<bool>> truthBreaks;
  // ltail points at the link to fill next, so lines, and likewise characters through tail, are
  // appended in order without a special case for the first.
  _lineinfo** ltail = &region->lines;
  for (const auto& line : page.lines) {
    _lineinfo* l = (_lineinfo*)calloc(1, sizeof(_lineinfo));
    l->box = {(int16_t)line.box.top, (int16_t)line.box.bottom, (int16_t)line.box.left, (int16_t)line.box.right};
    _wordinfo* word = (_wordinfo*)calloc(1, sizeof(_wordinfo));
    word->spaceCount = 1;
    l->words = word;
    l->wordCount = 1;
    _charinfo** tail = &word->chars;
    std::vector<bool> breaks;
    for (size_t w = 0; w < line.words.size(); ++w) {
      bool first = true;
      for (const auto& c : line.words[w].chars) {
        // Characters without ink are left out of both the list and the break flags, which keeps
        // the two aligned.
        if (c.ink.Empty()) continue;
        _charinfo* ch = (_charinfo*)calloc(1, sizeof(_charinfo));
        ch->count = 1;
        ch->code[0] = c.code;
        ch->box = {(int16_t)c.ink.top, (int16_t)c.ink.bottom, (int16_t)c.ink.left, (int16_t)c.ink.right};
        // Bit 0 marks italic and bit 2 fixed pitch; both are taken from the page, so every
        // character carries the same style.
        ch->flags = (page.italic ? 1u : 0u) | (page.fixedPitch ? 4u : 0u);
        *tail = ch;
        tail = &ch->next;
        // The break falls on the first inked character of a word, never on the first of a line. If
        // a word opens with a blank character, first is still true and the next inked one carries
        // the break.
        breaks.push_back(first && w > 0 && !breaks.empty());
        first = false;
        ++word->charCount;
      }
    }
    truthBreaks.push_back(breaks);
    *ltail = l;
    ltail = &l->next;
    ++region->lineCount;
  }
  PostWordSeg(region);
  if (secondPass) PostWordReSeg(page.bits.data(), (int16_t)page.width, (int16_t)page.height, region);
  size_t li = 0;
  for (_lineinfo* l = region->lines; l; l = l->next, ++li) {
    std::vector<bool> made;
    for (_wordinfo* w = l->words; w; w = w->next)
      for (int i = 0; i < w->charCount; ++i) made.push_back(i == 0 && w != l->words);
    const std::vector<bool>& breaks = truthBreaks[li];
    // A lost or added character is reported here, and the shorter length then keeps the comparison
    // in range.
    EXPECT_EQ(breaks.size(), made.size());
    for (size_t i = 0; i < std::min(made.size(), breaks.size()); ++i) {
      if (breaks[i]) ++count->gaps;
      if (breaks[i] && made[i]) ++count->found;
      if (!breaks[i] && made[i]) ++count->extra;
    }
  }
  DeleteRgn(region);
}

}  // namespace

TEST(Eng20Pages, SpacingOfTruthCharactersReproducesTheWordGaps) {
  struct Style {
    const char* name;
    std::vector<const char*> fonts;
  } styles[] = {
      {"roman", {kDejaVuSerif, kLiberationSans, kTermes, kLibertine}},
      {"italic", {kTermesItalic, kLibertineItalic}},
      {"monospace", {kLatinModernMono, kLiberationMono}},
  };
  for (const Style& s : styles) {
    // Both counts run over every font, size and resolution of the style, so the floors below hold
    // for the style as a whole and not for each page.
    GapCount first, both;
    for (const char* font : s.fonts)
      for (double size : kSizes)
        for (int dpi : kDpis) {
          SCOPED_TRACE(Name(font, size, dpi));
          TestPage page = Render(font, size, dpi);
          if (s.name == std::string("italic")) {
            EXPECT_TRUE(page.italic);
          }
          if (s.name == std::string("monospace")) {
            EXPECT_TRUE(page.fixedPitch);
          }
          SpaceTruth(page, false, &first);
          // The region is built afresh in each call, so this run repeats the first pass on the
          // same truth and then adds the second.
          SpaceTruth(page, true, &both);
        }
    // Stops before the shares below would divide by zero.
    ASSERT_GT(first.gaps, 0);
    printf("%s: first pass %ld of %ld word gaps, %ld extra; with the trimmed pass %ld of %ld, %ld extra\n", s.name,
           first.found, first.gaps, first.extra, both.found, both.gaps, both.extra);
    // Italic descenders of p and f reach under the next word; the trimmed pass settles them.
    if (s.name != std::string("italic")) {
      EXPECT_GE((double)first.found / first.gaps, 0.98) << s.name;
    }
    EXPECT_GE((double)both.found / both.gaps, 0.98) << s.name;
    // Extra breaks are measured against the number of true gaps: with 500 gaps, at most 10 false
    // ones pass.
    EXPECT_LE((double)both.extra / both.gaps, 0.02) << s.name;
  }
}

TEST(Eng20Pages, RendererBoxesAreTightAndHoldEveryInkPixel) {
  struct Case {
    const char* font;
    double tracking;
    bool ligatures;
  } cases[] = {{kTermes, 0, true}, {kLibertine, -60, true}, {kDejaVuSerif, 0, false}, {kLatinModernMono, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    TestPage page = Render(c.font, 10, 300, c.tracking, c.ligatures);
    std::vector<Box> boxes;
    for (const auto& l : page.lines)
      for (const auto& w : l.words)
        for (const auto& ch : w.chars)
          if (!ch.ink.Empty()) boxes.push_back(ch.ink);
    ASSERT_FALSE(boxes.empty());
    long outside = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        if (!page.Ink(x, y)) continue;
        bool in = false;
        // Boxes may overlap, as with the tightened tracking of the second case, so one box that
        // holds the pixel is enough.
        for (const Box& b : boxes)
          if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) {
            in = true;
            break;
          }
        if (!in) ++outside;
      }
    EXPECT_EQ(0, outside);
    // Tight: every edge of every box touches ink.
    for (const Box& b : boxes) {
      bool top = false, bottom = false, left = false, right = false;
      // One ink pixel in each edge row and column is enough. A box one row too tall would leave
      // top or bottom false.
      for (int x = b.left; x <= b.right; ++x) top |= page.Ink(x, b.top), bottom |= page.Ink(x, b.bottom);
      for (int y = b.top; y <= b.bottom; ++y) left |= page.Ink(b.left, y), right |= page.Ink(b.right, y);
      EXPECT_TRUE(top && bottom && left && right) << b.top << " " << b.bottom << " " << b.left << " " << b.right;
    }
  }
}

TEST(Eng20Pages, LigatureLettersShareTheirGlyphBox) {
  for (bool ligatures : {true, false}) {
    TestPage page = Render(kTermes, 12, 300, 0, ligatures);
    int shared = 0, pairs = 0;
    for (const auto& l : page.lines)
      for (const auto& w : l.words)
        for (size_t i = 0; i + 1 < w.chars.size(); ++i)
          if (w.chars[i].code == 'f' && (w.chars[i + 1].code == 'f' || w.chars[i + 1].code == 'i')) {
            ++pairs;
            const Box &a = w.chars[i].ink, &b = w.chars[i + 1].ink;
            if (a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom) ++shared;
          }
    ASSERT_GT(pairs, 0);
    if (ligatures)
      EXPECT_EQ(pairs, shared);
    else
      EXPECT_EQ(0, shared);
  }
}

TEST(Eng20Pages, DegradedPagesKeepTheirLines) {
  struct Case {
    const char* font;
    double size;
    int dpi;
    double blur, speckle, rotation;
  } cases[] = {{kTermes, 10, 300, 0.8, 0.0003, 0.3}, {kLiberationSans, 12, 200, 0.5, 0.0005, -0.5},
               {kLibertine, 10, 400, 1.0, 0.0002, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.font, c.size, c.dpi));
    RenderOptions o;
    o.fontFile = c.font;
    o.pointSize = c.size;
    o.dpi = c.dpi;
    o.pageWidthPt = 360;
    o.pageHeightPt = 190;
    o.marginPt = 18;
    o.seed = 5;
    o.blur = c.blur;
    o.speckle = c.speckle;
    o.rotation = c.rotation;
    TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage(eng20pages::SampleText(4), o, &page, &error)) << error;
    PageRun run(page);
    ASSERT_NE(nullptr, run.regions);
    // A wrong count is recorded without ending the case, so the rows of the lines that were found
    // are still checked.
    EXPECT_EQ((int)page.lines.size(), run.regions->lineCount);
    for (_lineinfo* l = run.regions->lines; l; l = l->next) {
      int t = run.TruthLineOf(l);
      ASSERT_GE(t, 0);
      // For a line of 40 rows, a shift of 4 rows passes with 36 / 44 = 0.82, while 5 rows fail
      // with 35 / 45 = 0.78.
      EXPECT_GE(RowIoU(l->box.top, l->box.bottom, page.lines[t].box.top, page.lines[t].box.bottom), 0.8);
    }
  }
}
