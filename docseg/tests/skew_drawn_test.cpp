// The skew export on ruled forms drawn with ImageMagick (3-pixel rules) and turned by a known angle
// (positive is clockwise): gently turned forms are measured from their rules through table skew,
// within 1/800 (0.07 degrees).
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

TEST(SkewDrawn, RuledFormsTurnedGently) {
  const std::vector<double> angles = {0.5, 1.0, -1.0};
  std::vector<FormDrawingOps> drawings;
  for (double a : angles) drawings.push_back({2050, 1050, FormOps(a)});
  std::vector<FormPage> pages = DrawFormPages(drawings);
  for (size_t i = 0; i < angles.size(); i++) {
    FormPage& p = pages[i];
    ASSERT_GT(p.width, 0);
    int run = 0, rise = 0, third = 9;
    const int r = skew(p.bits.data(), nullptr, p.width, p.height, 300, &run, &rise, &third);
    const double deg = atan2(rise, run) * 180 / M_PI;
    printf("form at %.2f deg: result %d run %d rise %d -> %.3f deg\n", angles[i], r, run, rise, deg);
    // Measured along the longest rule, not with word skew's run of 2000, within 1/800.
    EXPECT_EQ(0, r);
    EXPECT_NE(2000, run);
    EXPECT_GT(run, 1500);
    EXPECT_NEAR(angles[i], deg, 0.07);
    EXPECT_EQ(0, third);
  }
}

}  // namespace
