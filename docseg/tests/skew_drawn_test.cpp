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

std::string Turn(double deg) {
  char rot[64];
  snprintf(rot, sizeof rot, " -background white -rotate %.2f", deg);
  return rot;
}

std::string FormOps(double deg) {
  std::string ops = "-stroke black -strokewidth 3 -fill none";
  for (int y = 150; y <= 900; y += 125) ops += " -draw \"line 200," + std::to_string(y) + " 1850," + std::to_string(y) + "\"";
  for (int x = 200; x <= 1850; x += 330) ops += " -draw \"line " + std::to_string(x) + ",150 " + std::to_string(x) + ",900\"";
  return ops + Turn(deg);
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

// ImageMagick drawing of lines of text in a 10-point serif face at 300 dpi: count lines of at
// least chars characters from (x, top), 62 pixels apart, their words drawn from pick.
std::string LinesOps(int x, int top, int count, size_t chars, unsigned& pick) {
  static const char* const kWords[] = {"the", "scanner", "feeds", "each", "sheet", "past", "a", "row", "of",
                                       "sensors", "and", "every", "page", "arrives", "as", "an", "image", "whose",
                                       "lines", "may", "lean", "by", "some", "tenths", "of", "degree"};
  std::string ops;
  for (int line = 0; line < count; line++) {
    std::string text;
    while (text.size() < chars) {
      pick = pick * 1103515245u + 12345u;
      text += std::string(text.empty() ? "" : " ") + kWords[(pick >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    ops += " -draw \"text " + std::to_string(x) + "," + std::to_string(top + 62 * line) + " '" + text + "'\"";
  }
  return ops;
}

const char kSerif[] = "-font /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf -pointsize 40 -fill black";

// Thirty lines of a paragraph, then the turn.
std::string ParagraphOps(double deg) {
  unsigned pick = 7;
  return kSerif + LinesOps(160, 220, 30, 60, pick) + Turn(deg);
}

// Two columns of thirty lines whose rows are out of step by half a line (as the columns of a
// page are where a heading or a formula stands in one of them), then the turn.
std::string TwoColumnOps(double deg) {
  unsigned pick = 7;
  const std::string left = LinesOps(160, 220, 30, 34, pick);
  return kSerif + left + LinesOps(1310, 251, 30, 34, pick) + Turn(deg);
}

TEST(SkewDrawn, ParagraphsTurnedByTenthsAndByDegrees) {
  // A page of two columns out of step: at 6.5 degrees the coarse search once took the slope at
  // which their rows fall into step (read as 5.4 and -4.9 degrees).
  struct Case {
    const char* what;
    double deg;
    FormDrawingOps drawing;
  };
  std::vector<Case> cases;
  for (double a : {0.0, 0.3, -0.2, 6.5, -6.5}) cases.push_back({"paragraph", a, {1900, 2300, ParagraphOps(a)}});
  for (double a : {6.5, -6.5}) cases.push_back({"two columns", a, {2500, 2400, TwoColumnOps(a)}});
  std::vector<FormDrawingOps> drawings;
  for (const Case& c : cases) drawings.push_back(c.drawing);
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (size_t i = 0; i < cases.size(); i++) {
    FormPage& p = pages[i];
    ASSERT_GT(p.width, 0);
    const double angle = cases[i].deg;
    const SkewReading got = ReadSkew(p, cases[i].what, angle);
    EXPECT_EQ(0, got.result) << cases[i].what << " " << angle;
    EXPECT_EQ(2000, got.run) << cases[i].what << " " << angle;
    EXPECT_NEAR(angle, got.deg, 0.1) << cases[i].what << " " << angle;
    if (angle == 0) {
      EXPECT_EQ(0, got.rise);
    }
  }
}

}  // namespace
