// Short rendered lines of the validation faces read through the interface as the program's Chinese
// sessions read them (English active beside Chinese): the misreadings that used to recur on every
// page, each held at the sizes of 200 and 300 dpi scans.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>

#include "rendered_session.h"

namespace {

size_t Count(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
  return n;
}

struct Case {
  size_t font;
  int pixels;
};

const Case kSizes[] = {{0, 29}, {0, 38}, {0, 44}, {1, 29}, {1, 44}, {3, 29}, {3, 44}, {5, 44}};

}  // namespace

// 一 between characters is a flat stroke as long as a character: never a tilde, however the face bends it.
TEST(RenderedReadings, OneBetweenCharactersStaysOne) {
  const std::string line = "这是一个测试，看一看统一的文件";
  for (const Case& c : kSizes) {
    std::string got;
    if (!ReadRenderedLine(c.font, line, c.pixels, &got)) GTEST_SKIP() << "validation face missing";
    const std::string where = std::string(HeldOutFonts()[c.font].family) + " " + std::to_string(c.pixels) + " px: " + got;
    EXPECT_EQ(Count(got, "~"), 0u) << where;
    EXPECT_EQ(Count(got, "一"), Count(line, "一")) << where;
  }
}

// A tilde after a Chinese character is half a character long and stays a tilde.
TEST(RenderedReadings, TildeBesideChineseStaysTilde) {
  std::string got;
  if (!ReadRenderedLine(0, "统一的~/.bashrc文件", 44, &got)) GTEST_SKIP() << "validation face missing";
  EXPECT_NE(got.find("~/"), std::string::npos) << got;
}

// Marks of scanned lines keep their reading: the dots of a full-width colon spread to 10 pixels and
// more on a dark 400 dpi scan (lines of 54 to 66 pixels) and are not taken for 二; on a light 200 dpi
// scan a comma's head and tail come apart, one above the other, and are not read as a colon.
TEST(RenderedReadings, MarksOfScannedLinesKeepTheirReading) {
  const struct {
    PageLook look;
    std::vector<size_t> fonts;
    std::vector<int> pixels;
    const char* simplified;
    const char* traditional;
    const char* mark;  // a mark and how often the reading holds it
    size_t count;
    std::vector<const char*> never;
  } cases[] = {
      {DarkBlurredScan, {0, 3}, {54, 58, 62, 66}, "如下：将字符放在单引号之中，例如：这个",
       "如下：將字符放在單引號之中，例如：這個", "：", 2, {"二"}},
      {LightScan200, {1, 4}, {38, 44, 50}, "如果扩展失败，这个词将不会变化，程序信息，命令替换",
       "如果擴展失敗，這個詞將不會變化，程序信息，命令替換", "：", 0, {":"}},
  };
  for (const auto& c : cases)
    for (size_t font : c.fonts)
      for (int pixels : c.pixels) {
        const bool traditional = HeldOutFonts()[font].traditional;
        std::string got;
        if (!ReadRenderedLine(font, traditional ? c.traditional : c.simplified, pixels, &got, c.look))
          GTEST_SKIP() << "validation face missing";
        const std::string where = std::string(HeldOutFonts()[font].family) + " " + std::to_string(pixels) + " px: " + got;
        EXPECT_EQ(Count(got, c.mark), c.count) << where;
        for (const char* wrong : c.never) EXPECT_EQ(Count(got, wrong), 0u) << where;
      }
}

// 冻 and 测 have a narrow left part (冫, 氵) that a cut may take for a semicolon; the whole glyph reads
// better, so the character comes back whole.
TEST(RenderedReadings, NarrowLeftPartsStayWithTheirCharacter) {
  for (const Case& c : kSizes) {
    const bool traditional = HeldOutFonts()[c.font].traditional;
    std::string got;
    if (!ReadRenderedLine(c.font, traditional ? "凍結測量，沖突" : "冻结测量，冲突", c.pixels, &got))
      GTEST_SKIP() << "validation face missing";
    const std::string where = std::string(HeldOutFonts()[c.font].family) + " " + std::to_string(c.pixels) + " px: " + got;
    EXPECT_EQ(Count(got, ";"), 0u) << where;
    EXPECT_EQ(Count(got, traditional ? "凍" : "冻"), 1u) << where;
    EXPECT_EQ(Count(got, traditional ? "測" : "测"), 1u) << where;
  }
}

// 冫 of 冲 cut off, and the rest of 冲 cut again inside 突 (a Kai face: "；业尖", "柑哭", "粑美"): the
// line is cut once more between the two characters, and both come back whole.
TEST(RenderedReadings, CharacterCutInsideItsNeighbourComesBackWhole) {
  int read = 0;
  for (const char* line : {"测试冻结冲突", "扩展冲突的版本"})
    for (int pixels : {29, 31, 33, 38, 44, 58}) {
      std::string got;
      if (!ReadRenderedLine(0, line, pixels, &got)) continue;
      ++read;
      const std::string where = std::to_string(pixels) + " px: " + got;
      EXPECT_EQ(Count(got, "冲突"), 1u) << where;
      EXPECT_EQ(Count(got, ";") + Count(got, "；"), 0u) << where;
    }
  if (read == 0) GTEST_SKIP() << "validation face missing";
}

// A character whose left part reads as a sign on its own (川 of 順 as ')') comes back whole, though
// its right part (頂) is a character too and reads about as well as the whole.
TEST(RenderedReadings, LeftPartsReadAsSignsStayWithTheirCharacter) {
  const struct {
    size_t font;
    const char* line;
    const char* whole;
  } cases[] = {{3, "按順序排列", "順"}, {5, "按順序排列", "順"}};
  for (const auto& c : cases)
    for (int pixels : {29, 38, 44}) {
      std::string got;
      if (!ReadRenderedLine(c.font, c.line, pixels, &got)) GTEST_SKIP() << "validation face missing";
      const std::string where = std::string(HeldOutFonts()[c.font].family) + " " + std::to_string(pixels) + " px: " + got;
      EXPECT_EQ(Count(got, c.whole), 1u) << where;
    }
}

// A full-width mark in a Chinese line goes out as its full-width GBK or Big5 code, a half-width one
// between Chinese characters as its byte.
TEST(RenderedReadings, MarksKeepThePrintedWidth) {
  const std::vector<std::string> full = {"，", "：", "；", "（", "）", "！"};
  // (UMing at 200 dpi reads the marks themselves as others: ，as ？, （ as 〔.)
  for (const Case& c : kSizes) {
    if (c.font == 1 && c.pixels == 29) continue;
    std::string got;
    if (!ReadRenderedLine(c.font, "例如（一二）：好；对，是！吗", c.pixels, &got)) GTEST_SKIP() << "validation face missing";
    const std::string where = std::string(HeldOutFonts()[c.font].family) + " " + std::to_string(c.pixels) + " px: " + got;
    for (const std::string& mark : full) EXPECT_EQ(Count(got, mark), 1u) << mark << " in " << where;
    for (const char* half : {",", ":", ";", "(", ")", "!"}) EXPECT_EQ(Count(got, half), 0u) << half << " in " << where;
  }
  for (size_t font : {0u, 3u}) {
    std::string got;
    if (!ReadRenderedLine(font, "标准的(通常为美国英语)手册页", 44, &got)) GTEST_SKIP() << "validation face missing";
    EXPECT_EQ(Count(got, "("), 1u) << got;
    EXPECT_EQ(Count(got, ")"), 1u) << got;
  }
}


// A line that opens with the comma or colon the line above wrapped over gives it back full-width.
TEST(RenderedReadings, MarkOpeningALineStaysFullWidth) {
  for (const Case& c : kSizes) {
    if (c.font == 1 && c.pixels == 29) continue;  // (UMing at 200 dpi reads the comma itself as ？)
    for (const char* line : {"，得出的正则表达式", "：如下所示的命令"}) {
      std::string got;
      if (!ReadRenderedLine(c.font, line, c.pixels, &got)) GTEST_SKIP() << "validation face missing";
      const std::string where = std::string(HeldOutFonts()[c.font].family) + " " + std::to_string(c.pixels) + " px: " + got;
      EXPECT_EQ(Count(got, ","), 0u) << where;
      EXPECT_EQ(Count(got, ":"), 0u) << where;
      EXPECT_EQ(Count(got, "，") + Count(got, "："), 1u) << where;
    }
  }
}


// Beside a Latin word the room a full-width mark leaves blank is measured against the characters'
// size: the line is taller than they are, by the Latin letters' ascenders and descenders, and a
// bracket before "BTS" that leaves half a character blank went out half-width.
TEST(RenderedReadings, FullWidthMarksBesideLatinWords) {
  const TestFont hei = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", false};
  const std::vector<TestFont> faces = {hei, HeldOutFonts()[0], HeldOutFonts()[1]};
  int read = 0;
  for (const TestFont& face : faces)
    for (int pixels : {29, 38, 44}) {
      // (UMing at 200 dpi reads the opening bracket itself as 〔.)
      if (&face == &faces[2] && pixels == 29) continue;
      std::string got;
      if (!ReadRenderedLine(face, "检查系统（BTS）的信息，比如：Debian 持续集成", pixels, &got)) continue;
      ++read;
      const std::string where = std::string(face.family) + " " + std::to_string(pixels) + " px: " + got;
      for (const char* mark : {"（", "）", "："}) EXPECT_EQ(Count(got, mark), 1u) << mark << " in " << where;
      for (const char* half : {"(", ")", ":"}) EXPECT_EQ(Count(got, half), 0u) << half << " in " << where;
    }
  if (read == 0) GTEST_SKIP() << "faces missing";
}

// A comma is a sign at every resolution: at 400 dpi its box passes the pixel bounds of the sign test,
// and the character classifier read it as 乡 or 事.
TEST(RenderedReadings, CommaStaysASignAtEverySize) {
  int read = 0;
  for (size_t font : {0u, 1u, 3u, 4u})
    for (int pixels : {44, 50, 58, 66, 75, 88}) {
      std::string got;
      if (!ReadRenderedLine(font, "自己评估了形势后，才手动更新，例如", pixels, &got)) continue;
      ++read;
      const std::string where = std::string(HeldOutFonts()[font].family) + " " + std::to_string(pixels) + " px: " + got;
      EXPECT_EQ(Count(got, "，"), 2u) << where;
      EXPECT_EQ(Count(got, "乡") + Count(got, "事") + Count(got, "鄉"), 0u) << where;
    }
  if (read == 0) GTEST_SKIP() << "validation faces missing";
}

// The left dot of 忄, cut off the rest of 情 or 快 in the Hei face the Debian manuals are set in, comes
// back with its character instead of standing before it as 'I', '!' or '，'.
TEST(RenderedReadings, HeartRadicalDotStaysWithItsCharacter) {
  const TestFont hei = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", false};
  for (int pixels : {33, 42, 44, 58}) {
    std::string got;
    if (!ReadRenderedLine(hei, "问题的情况下，提供特快，非常旧的方法", pixels, &got)) GTEST_SKIP() << "Hei face missing";
    const std::string where = std::to_string(pixels) + " px: " + got;
    EXPECT_EQ(Count(got, "情"), 1u) << where;
    EXPECT_EQ(Count(got, "快"), 1u) << where;
    EXPECT_EQ(Count(got, "，"), 2u) << where;
  }
}

// The left dot of 心 (息, 粗心) cut off its character and read as a comma before it, in a Kai face
// already on a clean line, in the Ming faces on a dark scan: the dot nearly touches its character
// and comes back to it; the line's own commas stand half a character before the next one and stay.
TEST(RenderedReadings, LeftDotOfHeartStaysWithItsCharacter) {
  const struct {
    PageLook look;
    std::vector<size_t> fonts;
    std::vector<int> pixels;
  } cases[] = {
      {nullptr, {0, 3}, {29, 33, 38, 44, 50}},
      {nullptr, {5}, {44}},
      {LightScan200, {0, 3}, {50, 58}},
      {DarkBlurredScan, {0, 1, 3, 4}, {58}},
      {DarkBlurredScan, {1, 4}, {38}},
      {DarkBlurredScan, {2, 6}, {29, 33}},
  };
  for (const auto& c : cases)
    for (size_t font : c.fonts)
      for (int pixels : c.pixels) {
        const bool traditional = HeldOutFonts()[font].traditional;
        std::string got;
        if (!ReadRenderedLine(font, traditional ? "程序信息不要粗心，這是硬性規定，速度較慢的思想"
                                                : "程序信息不要粗心，这是硬性规定，速度较慢的思想",
                              pixels, &got, c.look))
          GTEST_SKIP() << "validation face missing";
        const std::string where = std::string(HeldOutFonts()[font].family) + " " + std::to_string(pixels) + " px: " + got;
        EXPECT_EQ(Count(got, "，"), 2u) << where;
        EXPECT_EQ(Count(got, "息"), 1u) << where;
        EXPECT_EQ(Count(got, "心"), 1u) << where;
      }
}

// The narrow right part of a character (刂 of 別, the stroke of 引) cut off the rest of it in an option
// list and read as a bracket, a letter or a digit ("備份型另]", "类另1", "操作弓[數"); the whole glyph
// reads as the character, and a closing bracket after it stays a bracket. In a Ming face the stroke
// of 引 stands a quarter of a character right of 弓, further from it than the next character stands
// from the stroke.
TEST(RenderedReadings, RightPartOfCharacterStaysWithIt) {
  const char* const backup[2] = {"[ --backup[=备份类别] ] [ --block ]", "[ --backup[=備份型別] ] [ --block ]"};
  const char* const options[2] = {
      "操作引数: [-]A --catenate --concatenate [-]c --create [-]d --diff --compare [-]r --append [-]t --list",
      "操作引數: [-]A --catenate --concatenate [-]c --create [-]d --diff --compare [-]r --append [-]t --list"};
  const struct {
    PageLook look;
    std::vector<size_t> fonts;
    std::vector<int> pixels;
    const char* const* text;  // simplified, traditional
    const char* whole[2];     // what the reading must hold once
    const char* piece;        // the left part read alone, never
  } cases[] = {
      {nullptr, {0, 3}, {38, 44}, backup, {"别]", "別]"}, "另"},
      {nullptr, {1, 4, 5}, {44}, backup, {"别]", "別]"}, "另"},
      {nullptr, {5}, {50}, backup, {"别]", "別]"}, "另"},
      {DarkBlurredScan, {0}, {44, 58}, backup, {"别]", "別]"}, "另"},
      {LightScan200, {0}, {58}, backup, {"别]", "別]"}, "另"},
      {nullptr, {4, 5}, {40, 42, 44}, options, {"引", "引"}, "弓"},
      {nullptr, {3, 5}, {46}, options, {"引", "引"}, "弓"},
  };
  for (const auto& c : cases)
    for (size_t font : c.fonts)
      for (int pixels : c.pixels) {
        const bool traditional = HeldOutFonts()[font].traditional;
        std::string got;
        if (!ReadRenderedLine(font, c.text[traditional], pixels, &got, c.look)) GTEST_SKIP() << "validation face missing";
        const std::string where = std::string(HeldOutFonts()[font].family) + " " + std::to_string(pixels) + " px: " + got;
        EXPECT_EQ(Count(got, c.whole[traditional]), 1u) << where;
        EXPECT_EQ(Count(got, c.piece), 0u) << where;
      }
}

// The left part of a character cut into more than one piece: in an option list set in a Kai face the
// dot of 忄 of 快 comes apart from its stroke, and the stroke from the rest ("Ip{照"), or 日 of 照 in
// two ("快‖:["), so no single piece with the rest reads as the character; the whole from the first
// piece does.
TEST(RenderedReadings, LeftPartInPiecesStaysWithItsCharacter) {
  const struct {
    PageLook look;
    std::vector<size_t> fonts;
    std::vector<int> pixels;
  } cases[] = {
      {nullptr, {0, 3}, {40, 43}},
      {DarkBlurredScan, {0, 3}, {44}},
      {DarkBlurredScan, {2}, {40}},
      {DarkBlurredScan, {5}, {42}},
  };
  for (const auto& c : cases)
    for (size_t font : c.fonts)
      for (int pixels : c.pixels) {
        std::string got;
        if (!ReadRenderedLine(font, "[ -g, --listed-incremental 快照] [ -G, --incremental ]", pixels, &got, c.look))
          GTEST_SKIP() << "validation face missing";
        const std::string where = std::string(HeldOutFonts()[font].family) + " " + std::to_string(pixels) + " px: " + got;
        EXPECT_EQ(Count(got, "快照"), 1u) << where;
      }
}

// A 1-bit image (PBM, P4) as a grey page, ink 0 and paper 255, with `margin` blank pixels around it;
// false when it cannot be read.
static bool GreyFromPbm(const std::string& path, int margin, std::vector<uint8_t>* grey, int* width, int* height) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  int w = 0, h = 0;
  const bool header = fscanf(f, "P4 %d %d", &w, &h) == 2 && fgetc(f) != EOF && w > 0 && h > 0;
  const size_t stride = ((size_t)w + 7) / 8;
  std::vector<uint8_t> bits(header ? stride * h : 0);
  const bool ok = header && fread(bits.data(), 1, bits.size(), f) == bits.size();
  fclose(f);
  if (!ok) return false;
  *width = w + 2 * margin;
  *height = h + 2 * margin;
  grey->assign((size_t)*width * *height, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (bits[(size_t)y * stride + x / 8] & (0x80 >> (x & 7))) (*grey)[(size_t)(y + margin) * *width + x + margin] = 0;
  return true;
}

// On a page of an option list in a Kai face (300 dpi) 忄 of 快 comes out in three pieces, its dot
// and its stroke cut in two ("I", "]", "["); the two halves of the stroke, together narrower than a
// third of the line height, read as a character (上) and were taken as one, and the rest of 快 read
// 臭 ("I上臭照"). The strokes stay pieces and the whole from the dot reads as 快.
TEST(RenderedReadings, StrokeInTwoPiecesStaysWithItsCharacter) {
  std::vector<uint8_t> grey;
  int width = 0, height = 0;
  ASSERT_TRUE(GreyFromPbm(std::string(CHINESE_FIXTURES) + "/kai_option_line.pbm", 40, &grey, &width, &height));
  void* engine = SessionEngine(false);
  ASSERT_NE(engine, nullptr);
  const PageReading r = ReadGreyBlock(engine, grey, width, height, TOCRRECT{20, 20, width - 21, height - 21});
  MVOCR_ExitEngine(engine);
  ASSERT_EQ(r.recogniseResult, OCR_OK);
  std::string got;
  ASSERT_TRUE(DecodeBytes(r.bytes, "GBK", &got));
  EXPECT_EQ(Count(got, "快照"), 1u) << got;
  EXPECT_EQ(Count(got, "臭"), 0u) << got;
}
