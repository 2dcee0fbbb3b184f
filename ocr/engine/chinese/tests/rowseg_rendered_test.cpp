// Text lines of rendered blocks (held-out fonts, real sentences, several sizes and line spacings):
// the number of lines, the ink each line's image holds, and the drivers' chain over those lines.
#include <gtest/gtest.h>
#include <stdio.h>

#include <vector>

#include "cnocr_rowseg.h"
#include "rendered_lines.h"

namespace {

std::unique_ptr<TextSetter> Font(int i) {
  std::string error;
  if ((size_t)i >= HeldOutFonts().size()) return nullptr;
  return TextSetter::Open(HeldOutFonts()[i].path, HeldOutFonts()[i].family, &error);
}

std::vector<std::string> Texts(bool traditional, size_t n, size_t from) {
  std::vector<std::u32string> s = ChineseSentences(traditional, from + n, 14, 20, ChineseLineChar);
  std::vector<std::string> out;
  for (size_t i = 0; i < n && !s.empty(); ++i) out.push_back(Utf8(s[(from + i) % s.size()]));
  return out;
}

struct InkScore {
  long own = 0, ownIn = 0, neighbour = 0, neighbourIn = 0;
};

// Ink of the block's true lines that the image of found line k holds (truth index t).
void ScoreLine(const SetBlock& b, const std::vector<uint8_t>& page, const _line* l, bool vertical, int t,
               InkScore* s) {
  std::vector<uint8_t> in((size_t)b.width * b.height, 0);
  if (vertical) {
    uint8_t* img = nullptr;
    int cw = 0, ch = 0;
    ASSERT_EQ(0, GetVerLine(page.data(), b.width, b.height, l, &img, &cw, &ch));
    for (int k = 0; k < ch; ++k)
      for (int c = 0; c < cw; ++c)
        if (img[(size_t)k * ((cw + 7) / 8) + c / 8] & (0x80 >> (c & 7)))
          in[(size_t)(l->top + c) * b.width + (l->right - k)] = 1;
    free(img);
  } else {
    uint8_t* strip = nullptr;
    tagRECT sr;
    GetImgRowBlock(page.data(), b.width, b.height, tagRECT{l->left, l->top, l->right, l->bottom}, l->rects, l->count,
                   &strip, &sr);
    ASSERT_NE(nullptr, strip);
    const int bpr = (int)((sr.right - sr.left + 8) / 8);
    for (int64_t y = sr.top; y <= sr.bottom; ++y)
      for (int64_t x = sr.left; x <= sr.right; ++x)
        if (strip[(size_t)(y - sr.top) * bpr + (x - sr.left) / 8] & (0x80 >> ((x - sr.left) & 7)))
          in[(size_t)y * b.width + x] = 1;
    free(strip);
  }
  for (size_t i = 0; i < in.size(); ++i) {
    const int o = b.owner[i];
    if (o < 0) continue;
    if (o == t) {
      s->own++;
      s->ownIn += in[i];
    } else if (o == t - 1 || o == t + 1) {
      s->neighbour++;
      s->neighbourIn += in[i];
    }
  }
}

_blockline* Lines(SetBlock& b, std::vector<uint8_t>& page, bool vertical) {
  LABlock block = {0, 0, b.width - 1, b.height - 1, (int16_t)(vertical ? 1 : 0), 0, nullptr};
  _blockline* out = nullptr;
  GetRowSegment(page.data(), b.width, b.height, &block, &out);
  return out;
}

int Count(const _blockline* b) {
  int n = 0;
  for (const _line* l = b ? b->lines : nullptr; l; l = l->next) ++n;
  return n;
}

// Each true row of the block is one line holding its own ink and not its neighbours'. Where glyphs
// of two rows touch, a cut between them leaves a few pixels on the wrong side; a line over two rows
// holds a tenth of its neighbours' ink.
void ExpectRowsAreLines(SetBlock b, const std::string& where) {
  std::vector<uint8_t> page = b.Packed();
  _blockline* bl = Lines(b, page, false);
  EXPECT_EQ((int)b.lines.size(), Count(bl)) << where;
  if (Count(bl) == (int)b.lines.size()) {
    InkScore ink;
    int i = 0;
    for (const _line* l = bl->lines; l; l = l->next, ++i) ScoreLine(b, page, l, false, i, &ink);
    EXPECT_GE(100.0 * ink.ownIn / ink.own, 90.0) << where;
    EXPECT_LT(100.0 * ink.neighbourIn / ink.neighbour, 7.0) << where;
  }
  FreeBLOCKLine(bl);
}

// The block as a page turned by a small angle: each column moved down by rise / run of its distance
// from the left, up for a negative rise (for such angles a turn is this shear), the page growing by
// the rise.
SetBlock Turned(const SetBlock& b, int rise, int run) {
  const int total = (b.width * abs(rise) + run / 2) / run;
  SetBlock t;
  t.width = b.width;
  t.height = b.height + total;
  t.ink.assign((size_t)t.width * t.height, 0);
  t.owner.assign((size_t)t.width * t.height, -1);
  t.lines = b.lines;
  for (int x = 0; x < b.width; ++x) {
    const int down = (x * abs(rise) + run / 2) / run;
    const int d = rise < 0 ? total - down : down;
    for (int y = 0; y < b.height; ++y) {
      t.ink[(size_t)(y + d) * t.width + x] = b.ink[(size_t)y * b.width + x];
      t.owner[(size_t)(y + d) * t.width + x] = b.owner[(size_t)y * b.width + x];
    }
  }
  return t;
}

// The fixture page (PBM, 1 bit) taken as one horizontal block: each row centre lies in a line, no
// line is as tall as tallest (one over two rows), and there are count lines (any number for -1).
void ExpectFixtureRowsApart(const char* name, std::initializer_list<int> centres, int tallest, int count) {
  FILE* f = fopen((std::string(CHINESE_FIXTURES "/") + name).c_str(), "rb");
  ASSERT_NE(nullptr, f) << name;
  int w = 0, h = 0;
  const bool header = fscanf(f, "P4 %d %d", &w, &h) == 2 && fgetc(f) != EOF && w > 0 && h > 0;
  std::vector<uint8_t> page(header ? ((size_t)w + 7) / 8 * h : 0);
  const bool read = header && fread(page.data(), 1, page.size(), f) == page.size();
  fclose(f);
  ASSERT_TRUE(read) << name;
  LABlock block = {0, 0, w - 1, h - 1, 0, 0, nullptr};
  _blockline* bl = nullptr;
  GetRowSegment(page.data(), w, h, &block, &bl);
  ASSERT_NE(nullptr, bl) << name;
  if (count >= 0) {
    EXPECT_EQ(count, Count(bl)) << name;
  }
  for (const _line* l = bl->lines; l; l = l->next) EXPECT_LT(l->bottom - l->top, tallest) << l->top << "-" << l->bottom;
  for (int centre : centres) {
    bool covered = false;
    for (const _line* l = bl->lines; l; l = l->next) covered = covered || (l->top <= centre && centre <= l->bottom);
    EXPECT_TRUE(covered) << "row at " << centre;
  }
  FreeBLOCKLine(bl);
}

}  // namespace

TEST(RowSegRendered, BlocksGiveTheirTrueLines) {
  // 9, 12 and 16 pt at 300 dpi, 10.5 pt at 200 dpi and 12 pt at 400 dpi.
  const int sizes[] = {38, 50, 67, 29, 67};
  const double spacings[] = {1.0, 1.25, 1.5};
  int fonts = 0;
  for (int f = 0; f < 2; ++f) {
    std::unique_ptr<TextSetter> setter = Font(f);
    if (!setter) continue;
    ++fonts;
    for (int vertical = 0; vertical < 2; ++vertical) {
      int blocks = 0, right = 0;
      InkScore ink;
      size_t from = 0;
      for (int px : sizes)
        for (double sp : spacings) {
          std::vector<std::string> texts = Texts(HeldOutFonts()[f].traditional, 5, from);
          from += 5;
          if (texts.empty()) GTEST_SKIP() << "no texts installed";
          SetOptions o;
          o.pixels = px;
          o.vertical = vertical != 0;
          SetBlock b;
          ASSERT_TRUE(SetBlockText(*setter, texts, o, sp, &b));
          std::vector<uint8_t> page = b.Packed();
          _blockline* bl = Lines(b, page, vertical != 0);
          ++blocks;
          const int n = (int)b.lines.size();
          if (Count(bl) == n) {
            ++right;
            int i = 0;
            for (const _line* l = bl->lines; l; l = l->next, ++i) ScoreLine(b, page, l, vertical != 0, vertical ? n - 1 - i : i, &ink);
          } else {
            printf("  %s %s %d px spacing %.2f: %d lines of %d\n", setter->name().c_str(), vertical ? "vertical" : "horizontal",
                   px, sp, Count(bl), n);
          }
          FreeBLOCKLine(bl);
        }
      const double ownPct = ink.own ? 100.0 * ink.ownIn / ink.own : 0, nbPct = ink.neighbour ? 100.0 * ink.neighbourIn / ink.neighbour : 0;
      printf("%s %s: %d of %d blocks with the true line count; own ink %.2f %%, neighbours' ink %.2f %%\n",
             setter->name().c_str(), vertical ? "vertical" : "horizontal", right, blocks, ownPct, nbPct);
      EXPECT_GE(right * 100, blocks * 90) << setter->name() << (vertical ? " vertical" : " horizontal");
      EXPECT_GE(ownPct, 99.0);
      EXPECT_LT(nbPct, 2.0);
    }
  }
  if (fonts == 0) GTEST_SKIP() << "no held-out fonts installed";
}

// Option lists set without leading in a Ming face: the brackets and bars are as tall as the row
// pitch and stand over each other, descenders touch the next row's ascenders, so a band of the
// division finds no gap between rows and gives one piece over two or three of them. Each row must
// still be a line of its own, holding its own ink and not its neighbours' (42 px at spacing 1.05,
// with a little leading, has gaps everywhere and is the control).
TEST(RowSegRendered, TouchingRowsOfAnOptionListStayApart) {
  std::unique_ptr<TextSetter> setter = Font(5);  // cwTeXMing
  if (!setter) GTEST_SKIP() << "validation face missing";
  const std::vector<std::string> list = {
      "N ] [ -B, --read-full-records ] [ --backup[=備份型別] ] [ --block",
      "int ] [ --delay-directory-restore ] [ --exclude 檔案或目錄 ] [ --exclu",
      "de-caches-under ] [ --exclude-tag 檔案 ] [ --exclude-tag-all 檔案 ] [",
      "名:]檔案 ] [ -F, --info-script 檔案, --new- volume-script 檔案 ] [",
      "cremental 快照 ] [ -G, --incremental ] [ --group 組 ] [ -h, --de",
  };
  // A row a third as long as the others: its pieces joined the area of the row below.
  const std::vector<std::string> shortRow = {
      "[-]d --diff --compare [-]r --append [-]t --list [-]u --u-",
      "pdate [-]x --extract --g",
      "常用選項: -C, --directory 目錄 -f, --file 檔案 -j, --bzi-",
      "p2 -J, --xz -p --preserve-permissions -v, --verbose",
  };
  // A row of one or two bands: one piece of it stands apart in the band after the merged ones.
  const std::vector<std::string> shorter = {
      "[-]d --diff --compare [-]r --append [-]t --list [-]u --u-",
      "pdate [-]x --extract",
      "常用選項: -C, --directory 目錄 -f, --file 檔案 -j, --bzi-",
      "p2 -J, --xz -p --preserve-permissions -v, --verbose",
  };
  const struct {
    const std::vector<std::string>* texts;
    int pixels;
    double spacing;
  } cases[] = {{&list, 38, 1.0},     {&list, 42, 1.0},     {&list, 46, 1.0},     {&list, 42, 1.05},  {&list, 58, 1.0},
               {&shortRow, 40, 1.0}, {&shortRow, 42, 1.0}, {&shortRow, 44, 1.0}, {&shorter, 36, 1.0}};
  for (const auto& c : cases) {
    SetOptions o;
    o.pixels = c.pixels;
    SetBlock b;
    ASSERT_TRUE(SetBlockText(*setter, *c.texts, o, c.spacing, &b));
    ExpectRowsAreLines(b, std::to_string(c.texts->size()) + " rows, " + std::to_string(c.pixels) + " px, spacing " +
                              std::to_string(c.spacing));
  }
}

// The same option list on a page turned so that its rows run down (or up) by a quarter of a row
// to more than half a row over their length: the clustering chained the pieces of a row into the
// area of the row below once a piece over both rows led it there, and the row's other part became
// an area after it; or the areas kept their order, but a piece over two rows near the block's edge
// lay off their core rows (which stand for the rows in the middle) and was not cut. Each row must
// still be a line of its own.
TEST(RowSegRendered, TouchingRowsOfATurnedOptionListStayApart) {
  std::unique_ptr<TextSetter> setter = Font(5);  // cwTeXMing
  if (!setter) GTEST_SKIP() << "validation face missing";
  const std::vector<std::string> list = {
      "N ] [ -B, --read-full-records ] [ --backup[=備份型別] ] [ --block-compress ] [ -C, --directory",
      "int ] [ --delay-directory-restore ] [ --exclude 檔案或目錄 ] [ --exclude-caches ] [ --exclu",
      "de-caches-under ] [ --exclude-tag 檔案 ] [ --exclude-tag-all 檔案 ] [ --exclude-tag-under",
      "名:]檔案 ] [ -F, --info-script 檔案, --new- volume-script 檔案 ] [ --force-local ] [ --for",
      "cremental 快照 ] [ -G, --incremental ] [ --group 組 ] [ -h, --dereference ] [ --help ] [ -i,",
      "se-compress- program 程式 ] [ --ignore-case ] [ --ignore-command-error ] [ --ignore- failed",
  };
  // The first eight leave a row's parts in areas with another row's between them; in the last eight
  // the areas keep their order, but a piece over two rows lies off their cores where it stands.
  const struct {
    int pixels, rise, run;
  } cases[] = {{36, 1, 80}, {38, -1, 80},  {40, 1, 70},  {42, -1, 90}, {42, -1, 140}, {44, -1, 80},
               {46, 1, 70}, {46, -1, 170}, {36, -1, 70}, {38, 1, 80},  {40, -1, 60},  {42, 1, 80},
               {44, 1, 80}, {46, -1, 90},  {50, -1, 80}, {58, 1, 120}};
  for (const auto& c : cases) {
    SetOptions o;
    o.pixels = c.pixels;
    SetBlock set;
    ASSERT_TRUE(SetBlockText(*setter, list, o, 1.0, &set));
    ExpectRowsAreLines(Turned(set, c.rise, c.run), std::to_string(c.pixels) + " px, turned " + std::to_string(c.rise) +
                                                       "/" + std::to_string(c.run));
  }
}

// Four rows of the option list of a validation page in that face (300 dpi, 1 bit, our render; row
// pitch 44 pixels): bands through the stacked brackets gave lines over rows 2-3 and 3-4.
TEST(RowSegRendered, TouchingRowsOfAPageStripStayApart) {
  ExpectFixtureRowsApart("ming_option_rows.pbm", {25, 69, 113, 157}, 60, -1);
}

// Six rows of the option list of a validation page in that face scanned at 200 dpi (1 bit, our
// render through our binarisation; 1337 x 182): the second row is "zip" alone. The rows below touch,
// their pieces are thick, and the division for large text takes over; the word stays under that
// division's row threshold and no line held it.
TEST(RowSegRendered, WordAloneOnItsRowKeepsItsLine) {
  ExpectFixtureRowsApart("ming_word_row_200dpi.pbm", {17, 44, 76, 105, 134, 166}, 40, 6);
}

// The six rows of the option list of a validation page in that face scanned at 300 dpi (1 bit, our
// render through our binarisation; 2006 x 280, the rows running up by a third of a row over the
// block): pieces over two rows led the area of row 4 on into row 6, and row 4's right part became
// an area of its own. With the areas in the order of the rows, row 6's right part must still move
// out of that area, past the two areas row 5 lay in.
TEST(RowSegRendered, TurnedRowsOfAPageStripStayApart) {
  ExpectFixtureRowsApart("ming_turned_option_rows.pbm", {36, 80, 120, 167, 210, 260}, 70, 6);
}

namespace {
std::vector<int> g_progress;
int g_cancelAfter = -1, g_cancelCalls = 0;
int RecordProgress(int p) {
  g_progress.push_back(p);
  return 0;
}
int CancelAt() { return ++g_cancelCalls == g_cancelAfter; }
}  // namespace

TEST(RowSegRendered, DriversNumberLinesAndPlaceBoxesOnThePage) {
  std::unique_ptr<TextSetter> setter = Font(1);
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(nullptr, engine);
  if (!setter) {
    free(engine);
    GTEST_SKIP() << "no held-out font installed";
  }
  for (int vertical = 0; vertical < 2; ++vertical)
    for (int lines : {3, 10}) {
      std::vector<std::string> texts = Texts(false, lines, 0);
      if (texts.empty()) GTEST_SKIP() << "no texts installed";
      SetOptions o;
      o.pixels = 44;
      o.vertical = vertical != 0;
      SetBlock b;
      ASSERT_TRUE(SetBlockText(*setter, texts, o, 1.3, &b));
      std::vector<uint8_t> page = b.Packed();
      _blockline* bl = Lines(b, page, vertical != 0);
      ASSERT_EQ(lines, Count(bl));
      __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
      work->nLineTotal = lines;
      engine->pfnProgress = RecordProgress;
      engine->pfnCancel = nullptr;
      g_progress.clear();
      int status = 1;
      _indexchar* chain = vertical ? GetVerWordIdx(engine, page.data(), b.width, b.height, bl->lines, work, &status)
                                   : GetHorWordIdx(engine, page.data(), b.width, b.height, bl->lines, work, &status);
      EXPECT_EQ(0, status);
      ASSERT_NE(nullptr, chain);
      if (lines == 3) EXPECT_EQ((std::vector<int>{50, 70, 90}), g_progress);
      else EXPECT_EQ((std::vector<int>{50, 60, 70, 80, 90}), g_progress);
      // Line numbers from 0 without gaps, counts per line, positions in line.
      int expectLine = 0, inLine = 0, near = 0, total = 0;
      for (_indexchar* c = chain; c; c = c->next) {
        if (c->idx.bLineNo != expectLine) {
          EXPECT_EQ(expectLine + 1, c->idx.bLineNo);
          expectLine = c->idx.bLineNo;
          inLine = 0;
        }
        EXPECT_EQ(inLine, c->idx.bIndexInLine);
        ++inLine;
        int count = 0;
        for (_indexchar* d = chain; d; d = d->next) count += d->idx.bLineNo == c->idx.bLineNo;
        EXPECT_EQ(count, c->idx.bLineChars);
        // The page box lies within 2 pixels of a true character box of its line.
        const int t = vertical ? lines - 1 - c->idx.bLineNo : c->idx.bLineNo;
        // Vertical records: wLeft is the page row of the character's top, wTop its rightmost page
        // column, the width runs down the page and the height leftwards.
        int left, top, right, bottom;
        if (vertical) {
          top = c->idx.wLeft;
          bottom = top + c->idx.sWidth - 1;
          right = c->idx.wTop;
          left = right - c->idx.sHeight + 1;
        } else {
          left = c->idx.wLeft;
          top = c->idx.wTop;
          right = left + c->idx.sWidth - 1;
          bottom = top + c->idx.sHeight - 1;
        }
        ++total;
        for (const SetChar& s : b.lines[t].chars) {
          const bool ok = abs(s.left - left) <= 2 && abs(s.right - right) <= 2 && abs(s.top - top) <= 2 &&
                          abs(s.bottom - bottom) <= 2;
          if (ok) {
            ++near;
            break;
          }
        }
      }
      EXPECT_EQ(lines - 1, expectLine);
      printf("%s %d lines: %d of %d page boxes within 2 pixels of a true box\n", vertical ? "vertical" : "horizontal",
             lines, near, total);
      EXPECT_GE(near * 100, total * 80);
      // The block's reading against each line read alone by WordSeg (the line CER of the same text).
      {
        int blockEdits = 0, lineEdits = 0, chars = 0;
        for (int t = 0; t < lines; ++t) {
          const int lineNo = vertical ? lines - 1 - t : t;
          std::vector<int> got, truth;
          for (_indexchar* c = chain; c; c = c->next)
            if (c->idx.bLineNo == lineNo) got.push_back(c->idx.code[0]);
          for (const SetChar& sc : b.lines[t].chars) {
            auto it = ClassOfUnicode().find(sc.unicode);
            if (it != ClassOfUnicode().end()) truth.push_back(it->second);
          }
          RenderedLine alone;
          std::u32string text;
          for (const SetChar& sc : b.lines[t].chars) text += sc.unicode;
          ASSERT_TRUE(RenderLine(*setter, text, o, &alone));
          const SegmentedLine seg = vertical ? SegmentRendered(engine, TurnColumnIntoRow(alone), CN_MODE_VERTICAL)
                                             : SegmentRendered(engine, alone);
          blockEdits += ReadingEditDistance(got, truth);
          lineEdits += ReadingEditDistance(seg.codes, alone.truth);
          chars += (int)truth.size();
        }
        const double blockCer = 100.0 * blockEdits / std::max(1, chars), lineCer = 100.0 * lineEdits / std::max(1, chars);
        printf("%s %d lines: block CER %.2f %%, the same lines alone %.2f %%\n", vertical ? "vertical" : "horizontal",
               lines, blockCer, lineCer);
        EXPECT_LE(blockCer, lineCer + 1.0);
      }
      FreeChainIdx(chain);

      // A cancel after the second line releases everything.
      engine->pfnCancel = CancelAt;
      g_cancelAfter = 2;
      g_cancelCalls = 0;
      work->nLineCounter = 0;
      chain = vertical ? GetVerWordIdx(engine, page.data(), b.width, b.height, bl->lines, work, &status)
                       : GetHorWordIdx(engine, page.data(), b.width, b.height, bl->lines, work, &status);
      EXPECT_EQ(nullptr, chain);
      EXPECT_EQ(2, g_cancelCalls);
      engine->pfnCancel = nullptr;
      free(work);
      FreeBLOCKLine(bl);
    }
  free(engine);
}

TEST(RowSegRendered, LineWithoutCharactersNeitherAdvancesNorPolls) {
  // An empty line rectangle between two real ones: no progress step, no cancel call for it.
  std::unique_ptr<TextSetter> setter = Font(1);
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(nullptr, engine);
  std::vector<std::string> texts = Texts(false, 2, 3);
  if (!setter || texts.empty()) {
    free(engine);
    GTEST_SKIP() << "no held-out font or texts installed";
  }
  SetOptions o;
  o.pixels = 44;
  SetBlock b;
  ASSERT_TRUE(SetBlockText(*setter, texts, o, 3.0, &b));
  std::vector<uint8_t> page = b.Packed();
  _blockline* bl = Lines(b, page, false);
  ASSERT_EQ(2, Count(bl));
  _line* blank = (_line*)calloc(1, sizeof(_line));
  *blank = *bl->lines;
  blank->top = bl->lines->bottom + 30;
  blank->bottom = blank->top + 40;
  blank->count = 1;
  blank->rects[0] = tagRECT{blank->left, blank->top, blank->right, blank->bottom};
  blank->next = bl->lines->next;
  bl->lines->next = blank;
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  work->nLineTotal = 2;
  engine->pfnProgress = RecordProgress;
  engine->pfnCancel = CancelAt;
  g_cancelAfter = -1;
  g_cancelCalls = 0;
  g_progress.clear();
  _indexchar* chain = GetHorWordIdx(engine, page.data(), b.width, b.height, bl->lines, work, nullptr);
  ASSERT_NE(nullptr, chain);
  EXPECT_EQ(2, work->nLineCounter);
  EXPECT_EQ(2, g_cancelCalls);
  EXPECT_EQ((std::vector<int>{60, 90}), g_progress);
  int last = 0;
  for (_indexchar* c = chain; c; c = c->next) last = c->idx.bLineNo;
  EXPECT_EQ(1, last);  // the blank line takes no number
  FreeChainIdx(chain);
  free(work);
  FreeBLOCKLine(bl);
  free(engine);
}

TEST(RowSegRendered, LargeTitles) {
  std::unique_ptr<TextSetter> setter = Font(1);
  std::vector<std::u32string> s = ChineseSentences(false, 8, 14, 20, ChineseLineChar);
  if (!setter || s.size() < 3) GTEST_SKIP() << "no held-out font or texts installed";
  const std::vector<std::string> texts = {Utf8(s[0].substr(0, 6)), Utf8(s[1].substr(0, 6))};
  for (int px : {200, 267, 300}) {  // 48, 64 and 72 pt at 300 dpi
    SetOptions o;
    o.pixels = px;
    // Two title lines set one em apart, then one line alone.
    SetBlock two, one;
    ASSERT_TRUE(SetBlockText(*setter, texts, o, 1.0, &two));
    ASSERT_TRUE(SetBlockText(*setter, {texts[0]}, o, 1.0, &one));
    std::vector<uint8_t> p2 = two.Packed(), p1 = one.Packed();
    _blockline* b2 = Lines(two, p2, false);
    _blockline* b1 = Lines(one, p1, false);
    EXPECT_EQ(2, Count(b2)) << px;
    EXPECT_EQ(1, Count(b1)) << px;
    FreeBLOCKLine(b2);
    FreeBLOCKLine(b1);
  }
  // One vertical column of 12 regular large characters: the whole division keeps it as one column.
  std::u32string column = s[2].substr(0, 12);
  SetOptions o;
  o.pixels = 120;
  o.vertical = true;
  SetBlock b;
  ASSERT_TRUE(SetBlockText(*setter, {Utf8(column)}, o, 1.0, &b));
  std::vector<uint8_t> page = b.Packed();
  tagRECT ink = MiniImgRgn(page.data(), tagRECT{0, 0, b.width - 1, b.height - 1}, b.height, b.width);
  _crowdivide d = {(int16_t)ink.top, (int16_t)ink.bottom, (int16_t)ink.left, (int16_t)ink.right, 0, page.data(),
                   (int16_t)b.width, (int16_t)b.height};
  _rownode* out = nullptr;
  EXPECT_EQ(2, CRowDivide_DoDivideWhole(&d, &out, 1));
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(nullptr, out->next);
  CRowDivide_FreeRow(out);
}

TEST(RowSegRendered, ColumnOfA4PageAt600DpiIsReadInPieces) {
  // About 6,500 rows: longer than word segmentation takes in one piece.
  std::unique_ptr<TextSetter> setter = Font(1);
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(nullptr, engine);
  std::vector<std::u32string> s = ChineseSentences(false, 12, 14, 20, ChineseLineChar);
  if (!setter || s.empty()) {
    free(engine);
    GTEST_SKIP() << "no held-out font or texts installed";
  }
  std::u32string text;
  for (size_t i = 0; text.size() < 72; ++i) text += s[i % s.size()];
  text.resize(72);
  SetOptions o;
  o.pixels = 88;  // 10.5 pt at 600 dpi
  o.vertical = true;
  SetBlock b;
  ASSERT_TRUE(SetBlockText(*setter, {Utf8(text)}, o, 1.0, &b));
  ASSERT_GT(b.height, 6000);
  std::vector<uint8_t> page = b.Packed();
  _blockline* bl = Lines(b, page, true);
  ASSERT_EQ(1, Count(bl));
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  int status = 1;
  _indexchar* chain = GetVerWordIdx(engine, page.data(), b.width, b.height, bl->lines, work, &status);
  EXPECT_EQ(0, status);
  int n = 0, lastTop = -1, beyond = 0;
  for (_indexchar* c = chain; c; c = c->next, ++n) {
    EXPECT_GT((int)c->idx.wLeft, lastTop);  // in reading order down the page
    lastTop = c->idx.wLeft;
    beyond += c->idx.wLeft > CN_LINE_PIECE_MAX;
    EXPECT_EQ(0, c->idx.bLineNo);
  }
  printf("600 dpi column of %d rows: %d characters of %zu, %d below row %d\n", b.height, n, text.size(), beyond,
         (int)CN_LINE_PIECE_MAX);
  EXPECT_GE(n, 64);
  EXPECT_GT(beyond, 0);
  if (chain) {
    EXPECT_EQ(n, chain->idx.bLineChars);
  }
  FreeChainIdx(chain);
  free(work);
  FreeBLOCKLine(bl);
  free(engine);
}
