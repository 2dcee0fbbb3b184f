// The Latin-run pass on rendered lines read by the line finder and the word segmentation: the line
// statistics tell a Latin line from a Chinese one, the Latin block detection finds an English word
// set into Chinese text, and the re-reading of split pieces joins only pieces of one character. The
// benchmark (bench/chinese_latin_bench) measures the first two on many lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include "mixed_lines.h"

namespace {

struct Faces {
  std::unique_ptr<TextSetter> chinese, latin;
};

Faces OpenFaces() {
  Faces f;
  for (const TestFont& t : HeldOutFonts()) {
    if (t.traditional || access(t.path, R_OK) != 0) continue;
    std::string error;
    f.chinese = TextSetter::Open(t.path, t.family, &error);
    if (f.chinese) break;
  }
  std::string error;
  if (access(LatinFacePath(), R_OK) == 0) f.latin = TextSetter::Open(LatinFacePath(), "", &error);
  return f;
}

}  // namespace

TEST(LatinRunsRendered, StatisticsAndBlocksOnReadLines) {
  Faces faces = OpenFaces();
  if (!faces.chinese) GTEST_SKIP() << "no held-out Chinese font installed";
  const std::vector<std::u32string> s = ChineseSentences(false, 4, 16, 24, ChineseLineChar);
  if (s.size() < 2) GTEST_SKIP() << "no Chinese texts installed";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  const int pixels = 44;
  const std::u32string half1 = s[1].substr(0, 8), half2 = s[1].substr(8);
  for (const TextSetter* latinFace : {(const TextSetter*)nullptr, (const TextSetter*)faces.latin.get()}) {
    std::vector<SetLine> lines(3);
    ASSERT_TRUE(ComposeLine(*faces.chinese, latinFace, {{s[0], false}}, pixels, &lines[0]));
    ASSERT_TRUE(ComposeLine(*faces.chinese, latinFace, {{U32("free software license"), true}}, pixels, &lines[1]));
    ASSERT_TRUE(ComposeLine(*faces.chinese, latinFace,
                            {{half1, false}, {U32("Linux"), true}, {half2, false}}, pixels, &lines[2]));
    const SetBlock block = StackLines(lines, pixels);
    std::vector<PassLine> read = ReadBlockLines(engine, block);
    ASSERT_EQ(read.size(), 3u);
    std::vector<PassView> views;
    for (PassLine& p : read) views.push_back(ViewPass(p));
    const char* face = latinFace ? "Latin face" : "Chinese face";
    EXPECT_TRUE(views[0].lineClass == 2 || views[0].lineClass == 3) << face << ": " << views[0].lineClass;
    // The Latin line: class 0 needs 90 % ASCII readings in a line this short, and the Chinese
    // recogniser reads a few DejaVu letters as Chinese classes ('f', 'n'): Latin-rich at least.
    if (latinFace) {
      EXPECT_LE(views[1].lineClass, 1) << face;
    } else {
      EXPECT_EQ(views[1].lineClass, 0) << face;
      EXPECT_EQ(views[1].referenceSize, views[1].meanHeight);
    }
    // The English word: blocks cover at least 90 % of its columns, and no Chinese character lies
    // half inside a block.
    const SetBlockLine& truth = block.lines[2];
    const int64_t dx = read[2].onPage.left;
    int64_t wordL = INT64_MAX, wordR = -1;
    for (size_t i = half1.size(); i < half1.size() + 5; ++i) {
      wordL = std::min<int64_t>(wordL, truth.chars[i].left - dx);
      wordR = std::max<int64_t>(wordR, truth.chars[i].right - dx);
    }
    EXPECT_NE(views[2].lineClass, 0) << face;
    EXPECT_GE(10 * CoveredColumns(views[2].blocks, wordL, wordR), 9 * (wordR - wordL + 1)) << face;
    int chineseInside = 0;
    for (size_t i = 0; i < truth.chars.size(); ++i) {
      const SetChar& c = truth.chars[i];
      if (c.unicode < 0x3400 || c.right < c.left) continue;
      chineseInside += 2 * CoveredColumns(views[2].blocks, c.left - dx, c.right - dx) > c.right - c.left + 1;
    }
    EXPECT_EQ(chineseInside, 0) << face;
  }
  free(engine);
}

// The re-reading of split pieces as one character: the three strokes of 川 read as doubtful letters
// are one character again; the same strokes drawn three times as far apart are three glyphs side by
// side and stay apart, although the classifier, squeezing the window into its square, still reads
// them as 川.
TEST(SplitPiecesRendered, PiecesWithinOneCharacterWidthAreReadAgain) {
  const TestFont& f = HeldOutFonts()[1];
  if (access(f.path, R_OK) != 0) GTEST_SKIP() << "held-out font missing";
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  ASSERT_TRUE(setter) << error;
  SetOptions o;
  o.pixels = 40;
  RenderedLine r;
  ASSERT_TRUE(RenderLine(*setter, U"川", o, &r));
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  for (int stretch : {1, 3}) {
    // The glyph drawn stretch times as wide, packed as the line strip, one record per stroke.
    const int width = r.line.width * stretch, height = r.line.height;
    std::vector<uint8_t> strip((size_t)((width + 7) / 8) * height, 0);
    std::vector<bool> column(width, false);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (r.ink[(size_t)y * r.stride + x / stretch]) {
          strip[(size_t)y * ((width + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x & 7));
          column[x] = true;
        }
    std::vector<INDEX> records(8);
    int count = 0;
    for (int x = 0; x < width && count < 8;) {
      if (!column[x]) {
        ++x;
        continue;
      }
      const int left = x;
      while (x < width && column[x]) ++x;
      INDEX& p = records[count];
      p = INDEX();
      p.wLeft = (uint16_t)left;
      p.sWidth = (int16_t)(x - left);
      p.wTop = (uint16_t)r.realTop;
      p.sHeight = (int16_t)(r.realBottom - r.realTop + 1);
      p.wLineTop = (uint16_t)r.realTop;
      p.wLineHeight = (uint16_t)(r.realBottom - r.realTop + 1);
      p.bLineChars = 3;
      p.bIndexInLine = (uint8_t)count;
      p.code[0] = (uint16_t)(CN_SINGLE_BYTE + 'l');
      p.dist[0] = 80;
      p.code[1] = CN_CODE_END;
      p.nSpaceMark = -1;
      ++count;
    }
    ASSERT_EQ(count, 3) << "strokes of 川 at " << stretch << " times the width";
    __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
    ASSERT_NE(work, nullptr);
    work->nMode = CN_MODE_HORIZONTAL;
    const tagRECT line = {0, 0, width - 1, height - 1};
    EXPECT_EQ(ReRecgIdx(engine, strip.data(), width, height, line, records.data(), &count, work), 0);
    free(work);
    if (stretch == 1) {
      ASSERT_EQ(count, 1) << "the strokes of one character";
      EXPECT_EQ(records[0].code[0], ClassOfUnicode().at(U'川'));
    } else {
      EXPECT_EQ(count, 3) << "three glyphs side by side";
    }
  }
  free(engine);
}

namespace {

// The Kai validation face; null when it is missing.
std::unique_ptr<TextSetter> KaiSetter() {
  const TestFont& f = HeldOutFonts()[0];
  if (access(f.path, R_OK) != 0) return nullptr;
  std::string error;
  return TextSetter::Open(f.path, f.family, &error);
}

bool SetKaiLine(const TextSetter& setter, const std::u32string& text, int pixels, RenderedLine* r) {
  SetOptions o;
  o.pixels = pixels;
  return RenderLine(setter, text, o, r);
}

}  // namespace

// 冲突的 cut as the segmentation may cut it in a Kai face: 冫 apart (read ';'), 中 with the top left of
// 突 (read 业, doubtfully), the rest of 突 together with 白 of 的 (read 颠, doubtfully) and 勺 of 的
// (read ')'). Re-cutting after the radical only once leaves a window of one and a half characters
// that reads as some character (面) and 勺 apart; cut a character's width further, the three come
// back whole.
TEST(SplitPiecesRendered, CharacterCutIntoTheNextTwoComesBackWhole) {
  std::unique_ptr<TextSetter> setter = KaiSetter();
  if (!setter) GTEST_SKIP() << "held-out font missing";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  for (int pixels : {33, 40}) {
    RenderedLine r;
    ASSERT_TRUE(SetKaiLine(*setter, U"冲突的", pixels, &r));
    ASSERT_EQ(r.records.size(), 3u);
    const std::vector<char> strip = PackedStrip(r);
    const uint8_t* image = (const uint8_t*)strip.data();
    const int width = r.line.width, height = r.line.height;
    auto inked = [&](int x) {
      for (int y = 0; y < height; ++y)
        if (r.ink[(size_t)y * r.stride + x]) return true;
      return false;
    };
    // The end of the first run of inked columns from x on.
    auto runEnd = [&](int x) {
      while (!inked(x)) ++x;
      while (x + 1 < width && inked(x + 1)) ++x;
      return x;
    };
    const tagINDEX &chong = r.records[0], &tu = r.records[1], &de = r.records[2];
    const int a1 = runEnd(chong.wLeft), b1 = tu.wLeft + tu.sWidth / 3, c1 = runEnd(de.wLeft);
    const int cuts[4][2] = {{chong.wLeft, a1}, {a1 + 1, b1}, {b1 + 1, c1}, {c1 + 1, de.wLeft + de.sWidth - 1}};
    const int reads[4][2] = {{CN_ASCII_FIRST + (';' - '!'), 33},
                             {ClassOfUnicode().at(U'业'), 61},
                             {ClassOfUnicode().at(U'颠'), 70},
                             {CN_ASCII_FIRST + (')' - '!'), 59}};
    std::vector<INDEX> records(4);
    for (int i = 0; i < 4; ++i) {
      int left = cuts[i][0], right = cuts[i][1];
      while (left < right && !inked(left)) ++left;
      int top = height, bottom = -1;
      for (int y = 0; y < height; ++y)
        for (int x = left; x <= right; ++x)
          if (r.ink[(size_t)y * r.stride + x]) {
            if (y < top) top = y;
            bottom = y;
          }
      ASSERT_LE(top, bottom) << pixels << " px, piece " << i;
      INDEX& p = records[i];
      p = INDEX();
      p.wLeft = (uint16_t)left;
      p.sWidth = (int16_t)(right - left + 1);
      p.wTop = (uint16_t)top;
      p.sHeight = (int16_t)(bottom - top + 1);
      p.wLineTop = (uint16_t)r.realTop;
      p.wLineHeight = (uint16_t)(r.realBottom - r.realTop + 1);
      p.bLineChars = 4;
      p.bIndexInLine = (uint8_t)i;
      p.code[0] = (uint16_t)reads[i][0];
      p.dist[0] = (uint16_t)reads[i][1];
      p.code[1] = CN_CODE_END;
      p.nSpaceMark = -1;
    }
    int count = 4;
    ASSERT_EQ(MergeSplitRadicals(engine, image, width, height, records.data(), &count), 0);
    std::vector<int> got;
    for (int i = 0; i < count; ++i) got.push_back(records[i].code[0]);
    ASSERT_EQ(count, 3) << pixels << " px";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameCharacter(got[i], r.truth[i])) << pixels << " px, character " << i;
  }
  free(engine);
}

// 突 whose dot on top was screened off as a speck: the record's rows leave out ink of its own
// columns, and the rest reads as another character (哭, doubtfully). Read again with that ink, the
// record is 突.
TEST(SplitPiecesRendered, RecordReadWithTheInkItsRowsLeftOut) {
  std::unique_ptr<TextSetter> setter = KaiSetter();
  if (!setter) GTEST_SKIP() << "held-out font missing";
  tagocrhandle* engine = ChineseEngine();
  ASSERT_NE(engine, nullptr);
  for (int pixels : {29, 38}) {
    RenderedLine r;
    ASSERT_TRUE(SetKaiLine(*setter, U"冲突", pixels, &r));
    ASSERT_EQ(r.records.size(), 2u);
    const std::vector<char> strip = PackedStrip(r);
    std::vector<INDEX> records(r.records.begin(), r.records.end());
    records[0].code[0] = (uint16_t)ClassOfUnicode().at(U'冲');
    records[0].dist[0] = 26;
    // The rows of 突 below its dot: from the first row that the top stroke of 穴 inks a third wide.
    INDEX& tu = records[1];
    auto rowInk = [&](int y) {
      int n = 0;
      for (int x = tu.wLeft; x < tu.wLeft + tu.sWidth; ++x) n += r.ink[(size_t)y * r.stride + x] ? 1 : 0;
      return n;
    };
    const int bottom = tu.wTop + tu.sHeight - 1;
    int y = tu.wTop;
    while (y <= bottom && 3 * rowInk(y) < tu.sWidth) ++y;
    ASSERT_GT(y, tu.wTop) << pixels << " px";
    ASSERT_LT(y, tu.wTop + tu.sHeight / 3) << pixels << " px";
    tu.sHeight = (int16_t)(bottom - y + 1);
    tu.wTop = (uint16_t)y;
    tu.code[0] = (uint16_t)ClassOfUnicode().at(U'哭');
    tu.dist[0] = 48;
    for (INDEX& p : records) p.code[1] = CN_CODE_END, p.bLineChars = 2;
    int count = 2;
    ASSERT_EQ(MergeSplitRadicals(engine, (const uint8_t*)strip.data(), r.line.width, r.line.height, records.data(),
                                 &count),
              0);
    ASSERT_EQ(count, 2) << pixels << " px";
    EXPECT_EQ(records[1].code[0], ClassOfUnicode().at(U'突')) << pixels << " px, read at " << records[1].dist[0];
    EXPECT_LE(records[1].wTop, r.records[1].wTop) << pixels << " px";
  }
  free(engine);
}
