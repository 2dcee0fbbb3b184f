// The skew export on pages drawn with ImageMagick and turned by a known angle (positive is
// clockwise): ruled forms (3-pixel rules), measured from their rules through table skew within
// 1/800 (0.07 degrees), and paragraphs of text, measured within a tenth of a degree, a level one
// as level.
#include <gtest/gtest.h>
#include <math.h>

#include <string>
#include <vector>

#include "docseg.h"
#include "formex_util.h"

namespace {

std::string FormOps(double deg) {
  std::string ops = "-stroke black -strokewidth 3 -fill none";
  for (int y = 150; y <= 900; y += 125) ops += " -draw \"line 200," + std::to_string(y) + " 1850," + std::to_string(y) + "\"";
  for (int x = 200; x <= 1850; x += 330) ops += " -draw \"line " + std::to_string(x) + ",150 " + std::to_string(x) + ",900\"";
  char rot[64];
  snprintf(rot, sizeof rot, " -background white -rotate %.2f", deg);
  return ops + rot;
}

// What skew answers for a drawn page, and the turn in degrees it stands for.
struct SkewReading {
  int result = 0, run = 0, rise = 0, third = 9;
  double deg = 0;
};

SkewReading ReadSkew(FormPage& p, const char* what, double angle) {
  SkewReading s;
  s.result = skew(p.bits.data(), nullptr, p.width, p.height, 300, &s.run, &s.rise, &s.third);
  s.deg = atan2(s.rise, s.run) * 180 / M_PI;
  printf("%s at %.2f deg: result %d run %d rise %d -> %.3f deg\n", what, angle, s.result, s.run, s.rise, s.deg);
  return s;
}

TEST(SkewDrawn, RuledFormsTurnedGently) {
  const std::vector<double> angles = {0.5, 1.0, -1.0, 2.0, -2.5, 3.0};
  std::vector<FormDrawingOps> drawings;
  for (double a : angles) drawings.push_back({2050, 1050, FormOps(a)});
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (size_t i = 0; i < angles.size(); i++) {
    FormPage& p = pages[i];
    ASSERT_GT(p.width, 0);
    const SkewReading got = ReadSkew(p, "form", angles[i]);
    // Within 1/800; up to a degree measured along the longest rule, not with the run of 2000 of
    // the rows' projection (which may settle steeper turns, where a pixel of the rule's rise is
    // more than the rows tell).
    EXPECT_EQ(0, got.result);
    if (fabs(angles[i]) <= 1) {
      EXPECT_NE(2000, got.run);
      EXPECT_GT(got.run, 1500);
    }
    EXPECT_NEAR(angles[i], got.deg, 0.07);
    EXPECT_EQ(0, got.third);
  }
}

// Thirty lines of a paragraph in a 10-point serif face at 300 dpi, then the turn.
std::string ParagraphOps(double deg) {
  static const char* const kWords[] = {"the", "scanner", "feeds", "each", "sheet", "past", "a", "row", "of",
                                       "sensors", "and", "every", "page", "arrives", "as", "an", "image", "whose",
                                       "lines", "may", "lean", "by", "some", "tenths", "of", "degree"};
  std::string ops = "-font /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf -pointsize 40 -fill black";
  unsigned pick = 7;
  for (int line = 0; line < 30; line++) {
    std::string text;
    while (text.size() < 60) {
      pick = pick * 1103515245u + 12345u;
      text += std::string(text.empty() ? "" : " ") + kWords[(pick >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    ops += " -draw \"text 160," + std::to_string(220 + 62 * line) + " '" + text + "'\"";
  }
  char rot[64];
  snprintf(rot, sizeof rot, " -background white -rotate %.2f", deg);
  return ops + rot;
}

TEST(SkewDrawn, ParagraphsTurnedByTenthsAndByDegrees) {
  const std::vector<double> angles = {0, 0.3, -0.2, 6.5, -6.5};
  std::vector<FormDrawingOps> drawings;
  for (double a : angles) drawings.push_back({1900, 2300, ParagraphOps(a)});
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (size_t i = 0; i < angles.size(); i++) {
    FormPage& p = pages[i];
    ASSERT_GT(p.width, 0);
    const SkewReading got = ReadSkew(p, "paragraph", angles[i]);
    EXPECT_EQ(0, got.result) << angles[i];
    EXPECT_EQ(2000, got.run) << angles[i];
    EXPECT_NEAR(angles[i], got.deg, 0.1) << angles[i];
    if (angles[i] == 0) {
      EXPECT_EQ(0, got.rise);
    }
  }
}

}  // namespace
