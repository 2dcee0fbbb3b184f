// Line and block clean-up: straightening of sheared lines, underline removal and the block
// component clean-up, as tables on small images and on rendered lines of the held-out fonts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "block_cleanup.h"
#include "exnewcut.h"
#include "rendered_lines.h"

namespace {

// Opens the held-out faces, leaving out those marked traditional, those whose file can't be read
// and those that fail to open. The list can be empty on a machine without the fonts, which is why
// each rendered test skips itself on an empty result.
std::vector<std::unique_ptr<TextSetter>> Setters() {
  std::vector<std::unique_ptr<TextSetter>> out;
  for (const TestFont& f : HeldOutFonts()) {
    if (f.traditional || access(f.path, R_OK) != 0) continue;
    std::string error;
    std::unique_ptr<TextSetter> s = TextSetter::Open(f.path, f.family, &error);
    if (s) out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::u32string> Sentences() { return ChineseSentences(false, 12, 8, 14, ChineseLineChar); }

// Sets the characters of text that the face has.
bool SetKnown(const TextSetter& setter, const std::u32string& text, const SetOptions& o, SetLine* line) {
  // Characters the face lacks are dropped, so the line can be shorter than the text; callers
  // measure by the boxes in line.chars, not by positions in the text.
  std::u32string s;
  for (uint32_t u : text)
    if (setter.HasChar(u)) s += u;
  return setter.Set(Utf8(s), o, line);
}

// One byte per pixel in, one bit per pixel out, any nonzero byte counting as ink. Rows start on a
// byte boundary and the leftmost pixel is the highest bit: x = 9 goes to byte 1 of its row with
// mask 0x40.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& bytes, int width, int height) {
  const int rowBytes = (width + 7) / 8;
  std::vector<uint8_t> p((size_t)rowBytes * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bytes[(size_t)y * width + x]) p[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  return p;
}

// Reads with the same layout as Pack, so width must be the one the image was packed with,
// otherwise the row offset is wrong. For x = 10 it takes byte 1 and shifts by 5. Coordinates are
// not checked.
bool PackedBit(const std::vector<uint8_t>& p, int width, int x, int y) {
  return (p[(size_t)y * ((width + 7) / 8) + x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace

// An entry is the sideways shift in whole pixels at a given row distance. DeltaX20 follows the
// tangent of 20 degrees: 100 rows give 36.4, stored as 36, and 255 rows give 92.8, stored as 93.
TEST(DeltaX, RoundedShiftsOfTheThreeAngles) {
  struct Case {
    const uint8_t* table;
    int i, expected;
  } cases[] = {{DeltaX10, 0, 0}, {DeltaX10, 4, 1}, {DeltaX10, 100, 22}, {DeltaX15, 100, 27},
               {DeltaX20, 100, 36}, {DeltaX20, 255, 93}, {DeltaX15, 2, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.table[c.i], c.expected) << c.i;
}

TEST(SkewLineProcessEx, SizeLimitsAndShifts) {
  std::vector<uint8_t> img(7 * 40, 1);
  EXPECT_EQ(SkewLineProcessEx(img.data(), 7, 40), 0);
  std::vector<uint8_t> tall(64 * 250, 0);
  // The stroke moves one column every 4 rows, from column 0 to 62, so it leans clearly. A result
  // of 0 with the pixels untouched therefore comes from the height of 250, not from the line
  // looking upright.
  for (int y = 0; y < 250; ++y) tall[(size_t)y * 64 + y / 4] = 1;
  const std::vector<uint8_t> before = tall;
  EXPECT_EQ(SkewLineProcessEx(tall.data(), 64, 250), 0);
  EXPECT_EQ(tall, before);
  unsigned char row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The byte form moves whole pixels and fills the freed end with zeros. The next shift works on
  // this result, so its expected row starts from 4, not from 1.
  EOCR_LeftShiftLineImageEx(row, 8, 3);
  EXPECT_EQ(0, memcmp(row, "\x04\x05\x06\x07\x08\x00\x00\x00", 8));
  EOCR_RightShiftLineImageEx(row, 8, 2);
  EXPECT_EQ(0, memcmp(row, "\x00\x00\x04\x05\x06\x07\x08\x00", 8));
  // The return value is 1 although the row stays as it was, so it can't be used to tell whether
  // pixels moved.
  EXPECT_EQ(EOCR_RightShiftLineImageEx(row, 8, 9), 1);  // longer than the row: nothing
  EXPECT_EQ(0, memcmp(row, "\x00\x00\x04\x05\x06\x07\x08\x00", 8));
  // Packed rows carry bits across bytes.
  unsigned char packed[2] = {0x01, 0x80};  // pixels 7 and 8
  // Pixels 7 and 8 move to 10 and 11, which are bits 0x20 and 0x10 of the second byte, hence 0x30.
  // The left shift by 5 then takes them to pixels 5 and 6, 0x04 and 0x02 of the first byte, hence
  // 0x06.
  EOCR_RightShiftLineImage(packed, 16, 3);
  EXPECT_EQ(packed[0], 0x00);
  EXPECT_EQ(packed[1], 0x30);
  EOCR_LeftShiftLineImage(packed, 16, 5);
  EXPECT_EQ(packed[0], 0x06);
  EXPECT_EQ(packed[1], 0x00);
  // Correction 1 moves the top row left and the bottom row right; packed and byte forms agree.
  std::vector<uint8_t> b(32 * 20, 0), bp(4 * 20, 0);
  // The same upright stroke at column 16 in both forms: byte 2 of a 4-byte row, highest bit.
  for (int y = 0; y < 20; ++y) {
    b[(size_t)y * 32 + 16] = 1;
    bp[(size_t)y * 4 + 2] = 0x80;
  }
  EOCR_DoSkewLineProcessEx(b.data(), 32, 20, 3);
  EOCR_DoSkewLineProcess(bp.data(), 32, 20, 3);
  for (int y = 0; y < 20; ++y) {
    // The rows pivot about the middle of the 20: rows 9 and 10 both use entry 0, rows 0 and 19
    // both use entry 9. Correction 3 reads its shifts from DeltaX20, the upper half going left and
    // the lower half right.
    const int x = y < 10 ? 16 - DeltaX20[9 - y] : 16 + DeltaX20[y - 10];
    EXPECT_EQ(b[(size_t)y * 32 + x], 1) << y;
    EXPECT_EQ((bp[(size_t)y * 4 + x / 8] >> (7 - x % 8)) & 1, 1) << y;
  }
  EOCR_DoSkewLineProcessEx(b.data(), 32, 20, 6);  // no such correction: unchanged
}

// Only the direction of the correction is judged, not its size: 1 to 3 answers a positive shear, 4
// and above a negative one, and 0 means the line was left alone. A share of misjudged lines is
// allowed, as the result depends on the faces and texts at hand.
TEST(SkewLineProcessEx, RenderedLinesGetACorrectionOfTheRightSign) {
  std::vector<std::unique_ptr<TextSetter>> setters = Setters();
  const std::vector<std::u32string> text = Sentences();
  if (setters.empty() || text.empty()) GTEST_SKIP() << "no held-out fonts or texts installed";
  int sheared = 0, rightSign = 0, upright = 0, kept = 0;
  for (const auto& setter : setters)
    for (size_t i = 0; i < text.size(); ++i) {
      for (double degrees : {0.0, 12.0, -12.0, 16.0, -16.0, 20.0, -20.0}) {
        SetOptions o;
        o.pixels = i % 2 ? 44 : 30;
        o.shearDegrees = degrees;
        // Set solid, as body text is: the fonts' own side bearings make the gaps.
        SetLine line;
        if (!SetKnown(*setter, text[i], o, &line)) continue;
        // The width is rounded up to a multiple of 8, for example 100 to 104, and this stride is
        // then passed as the image width.
        const int stride = (line.width + 7) / 8 * 8;
        std::vector<uint8_t> ink = line.Ink(stride);
        const int c = SkewLineProcessEx(ink.data(), stride, line.height);
        if (degrees == 0) {
          ++upright;
          kept += c == 0;
        } else {
          ++sheared;
          rightSign += degrees > 0 ? (c >= 1 && c <= 3) : (c >= 4);
        }
      }
    }
  // Without any sheared line the percentage check below would compare 0 with 0 and pass.
  ASSERT_GT(sheared, 0);
  RecordProperty("right_sign", std::to_string(rightSign) + " of " + std::to_string(sheared));
  RecordProperty("upright_kept", std::to_string(kept) + " of " + std::to_string(upright));
  // Cross-multiplied to stay in integers without rounding: 45 of 50 gives 4500 against 4500 and
  // just passes.
  EXPECT_GE(rightSign * 100, sheared * 90) << rightSign << " of " << sheared;
  EXPECT_GE(kept * 100, upright * 95) << kept << " of " << upright;
}

// The work structure is filled by hand: image, stride and window first, because the column
// measurements are taken through it, then the column arrays, then the call under test. It only
// borrows the pixels, which stay with the vector, so freeing it leaves the image readable.
TEST(FindFormLineEx, ErasesAThinRuleUnderTheRun) {
  struct Case {
    int thinColumns;  // columns of contour height 2 (the rule alone)
    bool erased;
  } cases[] = {{40, true}, {7, false}};
  for (const Case& c : cases) {
    const int width = 80, height = 24;
    std::vector<uint8_t> img((size_t)width * height, 0);
    __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
    w->pLineImage = img.data();
    w->nStride = width;
    w->nImageHeight = height;
    w->nWindowTop = 0;
    // The window bottom is the last row itself, not one past it.
    w->nWindowBottom = height - 1;
    // A rule of 2 rows at the foot, under c.thinColumns columns; tall strokes elsewhere, and a thin
    // stroke high in the text.
    for (int x = 0; x < width; ++x) {
      const bool rule = x < c.thinColumns;
      for (int y = 0; y < height; ++y) {
        if (rule && y >= 21 && y <= 22) img[(size_t)y * width + x] = 1;
        if (!rule && x % 2 == 0 && y >= 2 && y <= 22) img[(size_t)y * width + x] = 1;
      }
      // Column 11 is odd, so no tall stroke covers it and its pixel at row 3 comes from here
      // alone. In the first case these columns hold ink far above the rule, so they interrupt the
      // thin run and test that only the foot is erased.
      if (x >= 10 && x < 14) img[(size_t)3 * width + x] = 1;
    }
    for (int x = 0; x < width; ++x) {
      w->sColContour[x] = (int16_t)ContourHeightGetEx(x, 0, height - 1, w);
      // Columns without a contour get no ink count; in the stroke area these are the empty odd
      // columns.
      w->sColInk[x] = (int16_t)(w->sColContour[x] > 0 ? VertProject1GetEx(x, w) : 0);
    }
    // The result is 1 in both cases, so whether the rule went can be seen only in the image.
    EXPECT_EQ(FindFormLineEx(0, width, width, height, w), 1);
    int left = 0;
    // With 40 thin columns this span holds 20 rule pixels before the call. With 7 it lies wholly
    // among the tall strokes, so what must survive there is the feet of the strokes in the even
    // columns.
    for (int x = 20; x < 30; ++x) left += img[(size_t)21 * width + x] + img[(size_t)22 * width + x];
    if (c.erased) EXPECT_EQ(left, 0);
    else EXPECT_GT(left, 0);
    EXPECT_EQ(img[(size_t)3 * width + 11], 1);  // the high stroke stays
    free(w);
  }
}

// Clearing starts at column 10, whose foot is row 18, and the reach of 64 columns ends at 74.
// Column 50 lies within reach but ends at row 15, so it shows that a foot too far from the
// starting one is passed over.
TEST(ClearFormLine, ReachAndFootDistance) {
  const int width = 200, height = 20;
  std::vector<uint8_t> img((size_t)width * height, 0);
  __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  w->pLineImage = img.data();
  w->nStride = width;
  w->nImageHeight = height;
  for (int x = 0; x < width; ++x) {
    const int foot = x == 50 ? 15 : 18;  // column 50 ends three rows higher
    img[(size_t)foot * width + x] = 1;
    w->sColInk[x] = 1;
    w->sColLast[x] = (int16_t)foot;
  }
  ClearFormLine(10, width, height, 1, w);
  EXPECT_EQ(img[(size_t)18 * width + 11], 0);
  EXPECT_EQ(img[(size_t)18 * width + 74], 0);   // 64 columns to the right
  EXPECT_EQ(img[(size_t)18 * width + 75], 1);   // never farther
  EXPECT_EQ(img[(size_t)15 * width + 50], 1);   // 3 rows off the start column's foot
  // Cleared columns are also recorded in the structure, not just wiped in the image.
  EXPECT_EQ(w->sColMark[20], 1);
  // Column 120 is beyond the reach of the call above, so its pixel is still set and this direct
  // call is what removes it.
  ClearBitDownUp(120, 18, 0, 0, w);
  EXPECT_EQ(img[(size_t)18 * width + 120], 0);
  free(w);
}

TEST(FindFormLineEx, RenderedUnderlinedLinesLoseTheRule) {
  std::vector<std::unique_ptr<TextSetter>> setters = Setters();
  const std::vector<std::u32string> text = Sentences();
  if (setters.empty() || text.empty()) GTEST_SKIP() << "no held-out fonts or texts installed";
  int gapColumns = 0, gapCleared = 0;
  int64_t inkBefore = 0, inkAfter = 0;
  for (const auto& setter : setters)
    for (size_t i = 0; i < text.size(); ++i) {
      SetOptions o;
      o.pixels = i % 2 ? 44 : 32;
      // Extra spacing opens columns between characters that only the underline crosses; the
      // clearing rate is measured there.
      o.spacing = o.pixels / 8;
      // Size alternates by 2 and underline by 3, so six successive sentences go through all six
      // pairs.
      o.underline = 1 + (int)(i % 3);
      SetLine line;
      if (!SetKnown(*setter, text[i], o, &line)) continue;
      const int stride = (line.width + 7) / 8 * 8;
      std::vector<uint8_t> ink = line.Ink(stride);
      std::vector<uint8_t> before = ink;
      // The window runs from the highest character top to the last underline row. Both ends are
      // included, hence the + 1 in the height passed to FindFormLineEx.
      int top = line.height;
      for (const SetChar& c : line.chars) top = std::min(top, c.top);
      __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
      w->pLineImage = ink.data();
      w->nStride = stride;
      w->nImageHeight = line.height;
      w->nWindowTop = top;
      w->nWindowBottom = line.underlineBottom;
      for (int x = 0; x < stride; ++x) {
        w->sColContour[x] = (int16_t)ContourHeightGetEx(x, top, line.underlineBottom, w);
        w->sColInk[x] = (int16_t)VertProject1GetEx(x, w);
      }
      FindFormLineEx(0, stride, stride, line.underlineBottom - top + 1, w);
      free(w);
      // Writing k + 1 < size() keeps the unsigned count from wrapping when the line has no
      // characters. Boxes that touch or overlap give no gap columns.
      for (size_t k = 0; k + 1 < line.chars.size(); ++k)
        for (int x = line.chars[k].right + 1; x < line.chars[k + 1].left; ++x) {
          ++gapColumns;
          bool clear = true;
          // A gap column counts as cleared only if every row of the underline is empty in it; one
          // leftover pixel fails it.
          for (int y = line.underlineTop; y <= line.underlineBottom; ++y) clear = clear && !ink[(size_t)y * stride + x];
          gapCleared += clear;
        }
      // Character ink is compared only above the underline, since where a stroke runs into the
      // rule the two can't be told apart.
      for (const SetChar& c : line.chars)
        for (int y = c.top; y <= c.bottom && y < line.underlineTop; ++y)
          for (int x = c.left; x <= c.right; ++x) {
            inkBefore += before[(size_t)y * stride + x];
            inkAfter += ink[(size_t)y * stride + x];
          }
    }
  ASSERT_GT(gapColumns, 0);
  RecordProperty("gap_columns_cleared", std::to_string(gapCleared) + " of " + std::to_string(gapColumns));
  RecordProperty("character_ink_kept", std::to_string(inkAfter) + " of " + std::to_string(inkBefore));
  EXPECT_GE(gapCleared * 100, gapColumns * 90) << gapCleared << " of " << gapColumns;
  EXPECT_GE(inkAfter * 100, inkBefore * 99) << inkAfter << " of " << inkBefore;
}

// Squares are 5 pixels wide at a pitch of 8, so 3 empty columns keep them separate components. The
// tall stroke goes at 20 components and stays at 19, while the first square stays in both cases.
TEST(RemoveNonChar, ComponentCountsAndTheTallOnes) {
  // n small squares in a row and one component of 60 rows.
  auto block = [](int squares, bool tall, int* width, int* height) {
    *width = 8 + squares * 8 + 16;
    *height = 70;
    std::vector<uint8_t> b((size_t)*width * *height, 0);
    for (int i = 0; i < squares; ++i)
      for (int y = 20; y < 26; ++y)
        for (int x = 4 + 8 * i; x < 9 + 8 * i; ++x) b[(size_t)y * *width + x] = 1;
    if (tall)
      for (int y = 4; y < 64; ++y) b[(size_t)y * *width + *width - 6] = 1;
    return b;
  };
  struct Case {
    int squares;
    bool erased;
  } cases[] = {{18, false}, {19, true}};  // 19 or 20 components with the tall one
  for (const Case& c : cases) {
    int w, h;
    std::vector<uint8_t> packed;
    {
      std::vector<uint8_t> b = block(c.squares, true, &w, &h);
      packed = Pack(b, w, h);
    }
    const std::vector<uint8_t> before = packed;
    RemoveNonChar(packed.data(), w, h);
    EXPECT_EQ(!PackedBit(packed, w, w - 6, 30), c.erased) << c.squares;
    EXPECT_TRUE(PackedBit(packed, w, 4, 20));
  }
  // Over 32,767 on a side: left as it is.
  std::vector<uint8_t> wide((32768 + 7) / 8, 0xFF);
  RemoveNonChar(wide.data(), 32768, 1);
  EXPECT_EQ(wide[0], 0xFF);
  // Nothing to compare here: the call must simply return on a null image.
  RemoveNonChar(nullptr, 10, 10);
}

// The calls go in a fixed order: init, create from the packed image, label, read the blocks, free.
// The same set is initialised again before its next use.
TEST(ComponentLabelling, DiagonalsJoinAndSmallFinishedComponentsArePruned) {
  const int width = 40, height = 40;
  std::vector<uint8_t> b((size_t)width * height, 0);
  // Successive pixels touch only at their corners, so a single component of 30 pixels shows that
  // diagonal neighbours are joined.
  for (int i = 0; i < 30; ++i) b[(size_t)(i + 2) * width + i + 3] = 1;
  std::vector<uint8_t> packed = Pack(b, width, height);
  _eng20cncrec set;
  ENG20CNCRecInit_E(&set);
  ASSERT_EQ(ENG20CNCRec_CreateNCRec(&set, packed.data(), width, height), 1);
  ASSERT_EQ(ENG20CNCRec_GetRunLength(&set), 1);
  EXPECT_EQ(set.blocks.count, 1);
  EXPECT_EQ(((EnBlockIndex*)set.blocks.items[0])->pixels, 30);
  ENG20CNCRecFree(&set);

  // A 5 x 4 component at the top, then 80 single dots further down: once the set holds 71
  // components the finished small ones leave the list, their pixels stay.
  const int w2 = 400, h2 = 60;
  std::vector<uint8_t> c((size_t)w2 * h2, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) c[(size_t)y * w2 + x] = 1;
  // The dots sit 4 columns apart on row 30, so none of them join, and the 5 x 4 component is the
  // only one with top 0. That makes top enough to look it up in the list.
  for (int i = 0; i < 80; ++i) c[(size_t)30 * w2 + 4 * i + 2] = 1;
  std::vector<uint8_t> p2 = Pack(c, w2, h2);
  ENG20CNCRecInit_E(&set);
  ASSERT_EQ(ENG20CNCRec_CreateNCRec(&set, p2.data(), w2, h2), 1);
  ASSERT_EQ(ENG20CNCRec_GetRunLength(&set), 1);
  bool found = false;
  for (int i = 0; i < set.blocks.count; ++i) found = found || ((EnBlockIndex*)set.blocks.items[i])->top == 0;
  EXPECT_FALSE(found);
  // The copy starts out all zero, so the pixel found in it must have been written by
  // ENG20CNCRec_GetImage.
  std::vector<uint8_t> copy(p2.size());
  ENG20CNCRec_GetImage(&set, copy.data());
  EXPECT_TRUE(PackedBit(copy, w2, 2, 2));
  ENG20CNCRecFree(&set);
}

TEST(ComponentLabelling, BiggestComponentOfAPiece) {
  _eng20cncrec set;
  _shortrect box;
  std::vector<uint8_t> empty(8 * 20, 0);
  ENG20CNCRecInit_E(&set);
  ASSERT_EQ(ENG20CNCRec_CreateNCRec(&set, empty.data(), 64, 20), 1);
  EXPECT_EQ(ENG20CNCRec_GetRunLengthforBigChar(&set, &box, 1), 0);
  ENG20CNCRecFree(&set);
  std::vector<uint8_t> b(64 * 20, 0);
  for (int x = 2; x < 30; ++x) b[(size_t)5 * 64 + x] = 1;  // wide
  for (int y = 1; y < 19; ++y) b[(size_t)y * 64 + 50] = 1;  // tall
  std::vector<uint8_t> packed = Pack(b, 64, 20);
  // The flag chooses the measure: 1 picks the stroke 28 columns wide at column 2, 0 the stroke 18
  // rows high at column 50, although that one has fewer pixels. The set is built afresh for each
  // flag.
  for (int flag : {1, 0}) {
    ENG20CNCRecInit_E(&set);
    ASSERT_EQ(ENG20CNCRec_CreateNCRec(&set, packed.data(), 64, 20), 1);
    ASSERT_EQ(ENG20CNCRec_GetRunLengthforBigChar(&set, &box, flag), 1);
    EXPECT_EQ(box.left, flag ? 2 : 50);
    ENG20CNCRecFree(&set);
  }
}

// The result must equal the page as it was before the frame was drawn, bit for bit, so a leftover
// frame pixel and a lost dot of a character both fail.
TEST(RemoveNonChar, RenderedBlockLosesItsFrameAndKeepsItsText) {
  std::vector<std::unique_ptr<TextSetter>> setters = Setters();
  const std::vector<std::u32string> text = Sentences();
  if (setters.empty() || text.size() < 3) GTEST_SKIP() << "no held-out fonts or texts installed";
  for (const auto& setter : setters) {
    // Three lines set one under the other, a frame of 2 pixels around them.
    std::vector<SetLine> lines(3);
    int width = 0, height = 0;
    for (int i = 0; i < 3; ++i) {
      SetOptions o;
      o.pixels = 40;
      ASSERT_TRUE(SetKnown(*setter, text[i], o, &lines[i]));
      width = std::max(width, lines[i].width);
      height += lines[i].height;
    }
    // The extra 20 leaves a margin of 10 on each side. The frame takes pixels 2 and 3 of it, so 6
    // empty pixels separate it from the text area and it can't join a character.
    width += 20;
    height += 20;
    std::vector<uint8_t> bytes((size_t)width * height, 0);
    int y0 = 10;
    for (const SetLine& l : lines) {
      for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) bytes[(size_t)(y0 + y) * width + 10 + x] = l.grey[(size_t)y * l.width + x] >= 128;
      y0 += l.height;
    }
    // Packed before the frame goes in; taken later, the reference would contain the frame.
    const std::vector<uint8_t> text0 = Pack(bytes, width, height);
    for (int x = 2; x < width - 2; ++x)
      for (int t = 0; t < 2; ++t) bytes[(size_t)(2 + t) * width + x] = bytes[(size_t)(height - 3 - t) * width + x] = 1;
    for (int y = 2; y < height - 2; ++y)
      for (int t = 0; t < 2; ++t) bytes[(size_t)y * width + 2 + t] = bytes[(size_t)y * width + width - 3 - t] = 1;
    std::vector<uint8_t> packed = Pack(bytes, width, height);
    RemoveNonChar(packed.data(), width, height);
    EXPECT_EQ(packed, text0) << setter->name();
  }
}
