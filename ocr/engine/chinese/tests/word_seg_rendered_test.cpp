// The word segmentation on rendered lines of the held-out fonts: the line's reading after WordSeg
// against the reading at the true boxes, box overlap, and vertical, sheared and underlined lines.
// The benchmark (bench/chinese_line_bench) runs the same on many more lines and prints the tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "rendered_lines.h"

namespace {

// Renders known sentences in held-out fonts, segments the line images and counts reading errors as
// edit distance from the rendered text. One test sums a Score per font and holds the segmented
// reading against the reading at the true boxes, which separates segmentation errors from the
// classifier's own. Another compares altered lines with the plain rendering of the same sentences.
// The last calls WordSeg directly to inspect the flags it leaves in its work state.
struct Score {
  int chars = 0, segErrors = 0, boxErrors = 0, boxes = 0, matched = 0;
  void Add(tagocrhandle* engine, const RenderedLine& r) {
    const SegmentedLine s = SegmentRendered(engine, r);
    chars += (int)r.truth.size();
    segErrors += ReadingEditDistance(s.codes, r.truth);
    boxErrors += ReadingEditDistance(ReadAtTrueBoxes(engine, r), r.truth);
    boxes += (int)r.records.size();
    matched += BoxesMatched(r.records, s.records, 0.8);
  }
  // An error rate in percent of the true characters, 0 when nothing was added. Extra characters in
  // the reading count as errors too, so it can exceed 100.
  double SegCer() const { return chars ? 100.0 * segErrors / chars : 0; }
  double BoxCer() const { return chars ? 100.0 * boxErrors / chars : 0; }
};

// Returns null when the font file can't be read, which callers take as a reason to leave the font
// out or skip. The error text is dropped.
std::unique_ptr<TextSetter> OpenFont(const TestFont& f) {
  if (access(f.path, R_OK) != 0) return nullptr;
  std::string error;
  return TextSetter::Open(f.path, f.family, &error);
}

}  // namespace

TEST(WordSegRendered, SegmentedLinesReadNearlyAsWellAsTrueBoxes) {
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  int fonts = 0;
  for (const TestFont& f : HeldOutFonts()) {
    std::unique_ptr<TextSetter> setter = OpenFont(f);
    if (!setter) continue;
    const std::vector<std::u32string> sentences = ChineseSentences(f.traditional, 8, 12, 20, ChineseLineChar);
    if (sentences.empty()) continue;
    ++fonts;
    Score score;
    // Runs on across sizes and styles, so successive renderings take successive sentences and wrap
    // round at the end of the list.
    size_t next = 0;
    for (const LineSize& size : AcceptanceSizes())
      for (int style = 0; style < 3; ++style) {
        SetOptions o;
        o.pixels = size.pixels;
        // Style 1 sets the characters closer by 8 % of their size, cut towards zero: at 44 pixels
        // -352 / 100 gives -3. Style 0 is plain and style 2 bold.
        o.spacing = style == 1 ? -(8 * size.pixels) / 100 : 0;
        o.bold = style == 2;
        RenderedLine r;
        if (RenderLine(*setter, sentences[next++ % sentences.size()], o, &r)) score.Add(engine, r);
      }
    printf("%s: CER %.1f %% segmented, %.1f %% at true boxes; %d of %d boxes matched\n", setter->name().c_str(),
           score.SegCer(), score.BoxCer(), score.matched, score.boxes);
    // A regression guard on a few lines; the benchmark measures the goals (2 points, 97 %) on many.
    EXPECT_LE(score.SegCer(), score.BoxCer() + 5.0) << setter->name();
    // Compares in whole numbers to avoid rounding: of 200 boxes, 190 matched passes (19000 against
    // 19000) and 189 fails.
    EXPECT_GE(score.matched * 100, score.boxes * 95) << setter->name();
  }
  free(engine);
  if (fonts == 0) GTEST_SKIP() << "no held-out fonts or texts installed";
}

// Each variant starts from the plain options and changes one of them, so a difference in its error
// rate comes from that change alone. All four rates are divided by the character count of the
// plain lines.
TEST(WordSegRendered, VerticalShearedAndUnderlinedLines) {
  const TestFont& f = HeldOutFonts()[1];  // AR PL UMing CN
  std::unique_ptr<TextSetter> setter = OpenFont(f);
  const std::vector<std::u32string> sentences = ChineseSentences(false, 6, 12, 18, ChineseLineChar);
  if (!setter || sentences.empty()) GTEST_SKIP() << "no held-out font or texts installed";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  int chars = 0, plain = 0, vertical = 0, sheared = 0, underlined = 0;
  for (const std::u32string& text : sentences) {
    SetOptions o;
    o.pixels = 44;
    RenderedLine r;
    ASSERT_TRUE(RenderLine(*setter, text, o, &r));
    chars += (int)r.truth.size();
    plain += ReadingEditDistance(SegmentRendered(engine, r).codes, r.truth);
    SetOptions v = o;
    v.vertical = true;
    RenderedLine column;
    ASSERT_TRUE(RenderLine(*setter, text, v, &column));
    // The column is turned into a row before segmentation, and its truth is taken from the turned
    // line. The mode argument is what tells the segmentation that the characters came from a
    // vertical line.
    const RenderedLine turned = TurnColumnIntoRow(column);
    const SegmentedLine sv = SegmentRendered(engine, turned, CN_MODE_VERTICAL);
    for (const tagINDEX& x : sv.records) EXPECT_TRUE(x.bFlags & CN_FLAG_VERTICAL);
    vertical += ReadingEditDistance(sv.codes, turned.truth);
    SetOptions s = o;
    s.shearDegrees = 12;
    RenderedLine shear;
    ASSERT_TRUE(RenderLine(*setter, text, s, &shear));
    sheared += ReadingEditDistance(SegmentRendered(engine, shear).codes, shear.truth);
    SetOptions u = o;
    u.underline = 3;
    RenderedLine under;
    ASSERT_TRUE(RenderLine(*setter, text, u, &under));
    underlined += ReadingEditDistance(SegmentRendered(engine, under).codes, under.truth);
  }
  free(engine);
  const double p = 100.0 * plain / chars, vcer = 100.0 * vertical / chars, scer = 100.0 * sheared / chars,
               ucer = 100.0 * underlined / chars;
  printf("CER over %d characters: plain %.1f %%, vertical %.1f %%, sheared 12 degrees %.1f %%, underlined %.1f %%\n",
         chars, p, vcer, scer, ucer);
  // Regression guards; the benchmark measures the goals (2, 5 and 3 points) on many lines.
  EXPECT_LE(vcer, p + 6.0);
  // The limits are percentage points above the plain rate, not ratios: with 2 % on plain lines,
  // sheared lines may reach 12 % and the other two 8 %.
  EXPECT_LE(scer, p + 10.0);
  EXPECT_LE(ucer, p + 6.0);
}

// Sends the same sheared line through both modes, so the mode alone decides whether a skew mark is
// set.
TEST(WordSegRendered, OnlyHorizontalLinesAreStraightened) {
  const TestFont& f = HeldOutFonts()[1];
  std::unique_ptr<TextSetter> setter = OpenFont(f);
  const std::vector<std::u32string> sentences = ChineseSentences(false, 1, 12, 18, ChineseLineChar);
  if (!setter || sentences.empty()) GTEST_SKIP() << "no held-out font or texts installed";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  SetOptions o;
  o.pixels = 44;
  o.shearDegrees = 12;
  RenderedLine r;
  ASSERT_TRUE(RenderLine(*setter, sentences[0], o, &r));
  for (int mode : {CN_MODE_HORIZONTAL, CN_MODE_VERTICAL}) {
    // A zeroed state for each mode: a nonzero bSkewMark must then come from this call, not from
    // the pass before.
    __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
    ASSERT_NE(w, nullptr);
    // Packed afresh for each mode, because WordSeg gets a writable pointer and the second pass
    // must not depend on what the first left in the buffer.
    std::vector<char> strip = PackedStrip(r);
    const int n = WordSeg(engine, strip.data(), r.line.width, r.line.height, nullptr, mode, w);
    EXPECT_GT(n, 0);
    if (mode == CN_MODE_HORIZONTAL) {
      EXPECT_NE(w->bSkewMark, 0) << "a sheared line is straightened";
      // The mask 0x1C keeps bits 2 to 4, which each character must share with the line's mark;
      // other flag bits may differ.
      for (int i = 0; i < n; ++i) EXPECT_EQ(w->chars[i].bFlags & 0x1C, w->bSkewMark & 0x1C);
    } else {
      EXPECT_EQ(w->bSkewMark, 0);
      for (int i = 0; i < n; ++i) EXPECT_TRUE(w->chars[i].bFlags & CN_FLAG_VERTICAL);
    }
    free(w);
  }
  free(engine);
}
