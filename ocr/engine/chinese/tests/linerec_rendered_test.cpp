// The line recogniser and the segmentation measures on rendered lines of the held-out fonts, cut at
// their true boxes: accuracy per font, the distances the cutting rules compare, the common width.
// The benchmark (bench/chinese_line_bench) runs the same on many more lines and prints the tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "cnrecog_linerec.h"
#include "exnewcut.h"
#include "rendered_lines.h"

namespace {

// Each font gets this many lines at every acceptance size, as long as its sentences last.
const size_t kLinesPerFont = 3;  // per size; the benchmark reads hundreds

struct FontLines {
  std::string name;
  std::vector<RenderedLine> lines;
};

// Fonts that are not installed or cannot be opened are passed over, and so is a font for which no
// line could be rendered. An empty result therefore means there is nothing to test, and the
// callers skip.
std::vector<FontLines> LoadLines() {
  std::vector<FontLines> out;
  for (const TestFont& f : HeldOutFonts()) {
    if (access(f.path, R_OK) != 0) continue;
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    const std::vector<std::u32string> sentences = ChineseSentences(f.traditional, 40, 12, 24, ChineseLineChar);
    FontLines fl;
    fl.name = setter->name() + (f.traditional ? " traditional" : " simplified");
    // Counts on across the sizes, so no sentence is used twice for a font. A sentence whose
    // rendering fails is used up as well and leaves its size one line short.
    size_t next = 0;
    for (const LineSize& size : AcceptanceSizes())
      for (size_t i = 0; i < kLinesPerFont && next < sentences.size(); ++i) {
        SetOptions o;
        o.pixels = size.pixels;
        // A tenth of the character size, rounded down: 4 pixels at 44.
        o.spacing = size.pixels / 10;
        RenderedLine r;
        if (RenderLine(*setter, sentences[next++], o, &r)) fl.lines.push_back(std::move(r));
      }
    if (!fl.lines.empty()) out.push_back(std::move(fl));
  }
  return out;
}

// Rendering is slow, so the lines are made at the first call and then shared by the tests. The
// reference is const; a test that needs to change records has to copy them.
const std::vector<FontLines>& Lines() {
  static const std::vector<FontLines> lines = LoadLines();
  return lines;
}


}  // namespace

TEST(LineRecogniserRendered, ReadsHeldOutFontsAtTrueBoxes) {
  if (Lines().empty()) GTEST_SKIP() << "no held-out fonts or texts installed";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  for (const FontLines& f : Lines()) {
    int total = 0, right = 0;
    for (const RenderedLine& line : f.lines) {
      // The recogniser writes its candidates into the records, and the originals are shared with
      // other tests.
      std::vector<tagINDEX> rec = line.records;
      const int n = MVMP50_CHAR_LINE_RECG_RowPntEx(engine, rec.data(), line.ink.data(), line.stride,
                                                   line.line.height, (int)rec.size(), 0, nullptr, 0, 0, nullptr);
      // A smaller result would mean that the line was refused or ended early, and the comparison
      // with the truth would then count boxes that were never read.
      ASSERT_EQ(n, (int)rec.size());
      for (size_t i = 0; i < rec.size(); ++i) {
        ++total;
        right += SameCharacter(rec[i].code[0], line.truth[i]);
      }
    }
    // A few lines per font and size here; the benchmark measures the 96 % goal on hundreds.
    EXPECT_GE(right * 100, total * 94) << f.name << ": " << right << " of " << total;
  }
  free(engine);
}

TEST(SegmentationMeasuresRendered, WholeCharactersScoreBelowHalvesAndMerges) {
  if (Lines().empty()) GTEST_SKIP() << "no held-out fonts or texts installed";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  std::vector<int> whole;
  int compared = 0, belowHalf = 0, belowMerge = 0;
  for (const FontLines& f : Lines())
    for (const RenderedLine& line : f.lines) {
      // The work record is allocated anew for each line and released with free after the pairs.
      // The common width has to be set before the first distance is taken, because the size rules
      // compare pieces with it.
      __pGlobal_var* w = LineWorkRecord(line);
      w->nCommonWidth = MedianChineseWidth(line);
      const int y0 = line.realTop, y1 = line.realBottom;
      // The last character of a line serves only as the right-hand partner of a merge.
      for (size_t i = 0; i + 1 < line.records.size(); ++i) {
        const tagINDEX& a = line.records[i];
        const tagINDEX& b = line.records[i + 1];
        // Both ends are inclusive: left 10 and width 20 give columns 10 to 29.
        const int x0 = a.wLeft, x1 = a.wLeft + a.sWidth - 1;
        const int d = GetRecogDisEx(engine, 0, x0, x1, y0, y1, w);
        // For a width of 41 this is the left 20 columns; the merge below runs from the left edge
        // of this character to the right edge of the next, including the gap.
        const int half = GetRecogDisEx(engine, 0, x0, x0 + a.sWidth / 2 - 1, y0, y1, w);
        const int merge = GetRecogDisEx(engine, 0, x0, b.wLeft + b.sWidth - 1, y0, y1, w);
        whole.push_back(d);
        ++compared;
        belowHalf += d < half;
        belowMerge += d < merge;
      }
      free(w);
    }
  free(engine);
  ASSERT_GT(compared, 0);
  std::sort(whole.begin(), whole.end());
  // The 95th percentile: with 200 distances the one at index 190 has to be below 80.
  EXPECT_LT(whole[(whole.size() * 95) / 100], 80);
  // Narrow characters (目, 日) get 80 as whole pieces while their left halves pass as symbols, so the
  // halves' comparison holds on about nine cases in ten.
  EXPECT_GE(belowHalf * 100, compared * 85) << belowHalf << " of " << compared;
  EXPECT_GE(belowMerge * 100, compared * 95) << belowMerge << " of " << compared;
}

TEST(LineRecogniserRendered, ReadsVerticalColumnsTurnedIntoRows) {
  // Relies on the order of HeldOutFonts(), where this font has to stay the second entry.
  const TestFont& f = HeldOutFonts()[1];  // AR PL UMing CN
  if (access(f.path, R_OK) != 0) GTEST_SKIP() << "no " << f.path;
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  ASSERT_TRUE(setter) << error;
  const std::vector<std::u32string> sentences = ChineseSentences(false, 4, 10, 16, ChineseLineChar);
  if (sentences.empty()) GTEST_SKIP() << "no texts installed";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  int total = 0, right = 0;
  for (const std::u32string& text : sentences) {
    SetOptions o;
    o.pixels = 44;
    o.vertical = true;
    RenderedLine column;
    ASSERT_TRUE(RenderLine(*setter, text, o, &column));
    // The column turned a quarter counter-clockwise into a row, as the line cutter hands it over.
    const int rowW = column.line.height, rowH = column.line.width, stride = (rowW + 7) / 8 * 8;
    // Pixel (x, y) of the column lands in row rowH - 1 - x at position y. The top of the column
    // becomes the left end of the row and its right edge becomes the upper edge.
    std::vector<uint8_t> row((size_t)stride * rowH, 0);
    for (int y = 0; y < column.line.height; ++y)
      for (int x = 0; x < column.line.width; ++x)
        row[(size_t)(rowH - 1 - x) * stride + y] = column.ink[(size_t)y * column.stride + x];
    std::vector<tagINDEX> rec = column.records;
    for (size_t i = 0; i < rec.size(); ++i) {
      const SetChar& c = column.line.chars[i];
      // The boxes take the same turn as the pixels. In a column 60 wide, a character in columns 10
      // to 49 gets wTop = 59 - 49 = 10 and height 40.
      rec[i].wLeft = (uint16_t)c.top;
      rec[i].wTop = (uint16_t)(rowH - 1 - c.right);
      rec[i].sWidth = (int16_t)(c.bottom - c.top + 1);
      rec[i].sHeight = (int16_t)(c.right - c.left + 1);
      rec[i].wLineTop = 0;
      rec[i].wLineHeight = (uint16_t)rowH;
      rec[i].bFlags = CN_FLAG_VERTICAL;
    }
    // The 1 after the record count selects vertical mode, matching the flag set in the records.
    ASSERT_EQ(MVMP50_CHAR_LINE_RECG_RowPntEx(engine, rec.data(), row.data(), stride, rowH, (int)rec.size(), 1, nullptr,
                                             0, 0, nullptr),
              (int)rec.size());
    for (size_t i = 0; i < rec.size(); ++i) {
      ++total;
      right += SameCharacter(rec[i].code[0], column.truth[i]);
    }
  }
  free(engine);
  EXPECT_GE(right * 100, total * 94) << right << " of " << total;
}

TEST(SegmentationMeasuresRendered, CommonWidthNearTheMedianChineseWidth) {
  if (Lines().empty()) GTEST_SKIP() << "no held-out fonts or texts installed";
  int lines = 0, within = 0;
  for (const FontLines& f : Lines())
    for (const RenderedLine& line : f.lines) {
      const int median = MedianChineseWidth(line);
      // Without a median Chinese width there is nothing to compare with, so the line is not
      // counted.
      if (median == 0) continue;
      __pGlobal_var* w = LineWorkRecord(line);
      // ColumnRuns is evaluated first, as an argument: it prepares the runs in the work record and
      // passes their number on.
      const int cw = CommWidthGet(ColumnRuns(w, line.line.width), w);
      free(w);
      ++lines;
      // Within a tenth of the median, in whole numbers: for 40 the range is 36 to 44.
      within += abs(cw - median) * 10 <= median;
    }
  // With no lines the percentage check below would hold as 0 >= 0.
  ASSERT_GT(lines, 0);
  EXPECT_GE(within * 100, lines * 90) << within << " of " << lines;
}
