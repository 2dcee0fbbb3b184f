// Lookup vectors of the tone-curve editor: exact polynomial curves, singular key lists, histograms.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "gaosixy.h"
#include "widget.h"

namespace {

using Keys = QList<QPoint>;

// Curve of a key list through the editor (gray channel), as a plain vector.
std::vector<int> curveOf(Widget& editor, const Keys& keys) {
  // The order matters: the gray lookup vector read on the next line is the one these tests expect
  // to follow from the list set here.
  editor.setLstPnt_GRAY(keys);
  const QVector<int> lut = editor.getGrayALLPoint();
  return std::vector<int>(lut.begin(), lut.end());
}

// The same curve by Lagrange interpolation in long double, flat outside the end points and
// limited to 0..255: an independent reference for lists with distinct x.
long double referenceLevel(const Keys& keys, int x) {
  // The first two keys are the end points, left then right, and keys from index 2 on are inner
  // points in any order. The list therefore needs at least two keys. The result is not limited to
  // 0..255 here; the comparing loop does that.
  if (x < keys[0].x()) return keys[0].y();
  if (x > keys[1].x()) return keys[1].y();
  long double sum = 0;
  for (int i = 0; i < keys.size(); ++i) {
    // Each term starts at its key's y and is scaled by one factor per other key. At another key's
    // x one factor is zero, so the sum there is exactly that key's y.
    long double term = keys[i].y();
    for (int j = 0; j < keys.size(); ++j) {
      // The cast comes before the division, otherwise the int quotient would lose its fraction.
      // Two keys with equal x would divide by zero, hence the need for distinct x. For the
      // "darker" list at x = 2 the inner key gives about 3.145 and the right end about -2.048,
      // together 1.097, which truncates to the expected 1.
      if (j != i) term *= static_cast<long double>(x - keys[j].x()) / (keys[i].x() - keys[j].x());
    }
    sum += term;
  }
  return sum;
}

struct CurveCase {
  const char* name;
  Keys keys;
  std::map<int, int> expected;  // input level -> output level
};

TEST(ToneCurve, LookupVectorsOfTheEdgeCaseAndPresetListsAreExact) {
  const std::vector<CurveCase> cases = {
      {"identity", {{0, 0}, {255, 255}}, {{0, 0}, {1, 1}, {128, 128}, {255, 255}}},
      {"negative", {{0, 255}, {255, 0}}, {{0, 255}, {1, 254}, {128, 127}, {255, 0}}},
      {"darker", {{0, 0}, {255, 255}, {130, 101}},
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {64, 42}, {130, 101}, {255, 255}}},
      {"lighter", {{0, 0}, {255, 255}, {103, 125}}, {{0, 0}, {103, 125}, {255, 255}}},
      {"colour negative red", {{33, 255}, {185, 0}, {119, 127}},
       {{0, 255}, {20, 255}, {33, 255}, {34, 253}, {119, 127}, {185, 0}, {200, 0}, {255, 0}}},
      {"colour negative green", {{28, 255}, {132, 0}, {77, 127}}, {{0, 255}, {28, 255}, {77, 127}, {132, 0}, {255, 0}}},
      {"colour negative blue", {{25, 255}, {108, 0}, {60, 127}}, {{0, 255}, {25, 255}, {60, 127}, {108, 0}, {255, 0}}},
      {"cubic, inner points in added order", {{0, 0}, {255, 255}, {192, 64}, {64, 192}},
       {{0, 0}, {255, 255}}},
  };
  Widget editor;
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> curve = curveOf(editor, c.keys);
    ASSERT_EQ(curve.size(), 256u);
    // These two names select the full check below, so renaming a case silently drops it. The first
    // letter then tells the rising line from the falling one.
    if (std::string(c.name) == "identity" || std::string(c.name) == "negative") {
      for (int x = 0; x < 256; ++x) {
        EXPECT_EQ(curve[x], c.name[0] == 'i' ? x : 255 - x) << "x=" << x;
      }
    }
    for (const auto& [x, y] : c.expected) {
      EXPECT_EQ(curve[x], y) << "x=" << x;
    }
    // Every level is the truncated exact value, up to one level where the exact value is so
    // close to a whole number that double rounding decides.
    for (int x = 0; x < 256; ++x) {
      // Clamp first, then truncate, so that a polynomial running past 0 or 255 between its keys is
      // compared with the limited level.
      long double exact = referenceLevel(c.keys, x);
      exact = std::min<long double>(255.0L, std::max<long double>(0.0L, exact));
      const long double truncated = std::trunc(exact);
      // Both sides are tested because the reference itself may land just below or just above the
      // whole number.
      const bool nearWhole = exact - std::floor(exact) < 1e-9L || std::ceil(exact) - exact < 1e-9L;
      if (nearWhole) {
        // At a key point such as (119, 127) the exact value is whole, and a double result of
        // 126.9999999 would truncate to 126. Rounding the reference and allowing a difference of
        // one accepts that. The expected map above still pins selected levels exactly.
        EXPECT_LE(std::fabs(curve[x] - static_cast<double>(std::round(exact))), 1.0) << "x=" << x;
      } else {
        EXPECT_EQ(curve[x], static_cast<int>(truncated)) << "x=" << x;
      }
    }
  }
}

TEST(ToneCurve, SingularAndShortListsFallBackToAStraightLine) {
  struct SingularCase {
    const char* name;
    Keys keys;
    std::map<int, int> expected;
  };
  // With two inner points on x = 100 both are dropped and the line runs from (0, 0) to (200, 255):
  // level 100 gives 127.5, cut to 127, and levels right of 200 stay at 255. With both end points
  // on x = 100, levels up to 100 take the first y and levels from 101 take the second.
  const std::vector<SingularCase> cases = {
      {"no points: identity", {}, {{0, 0}, {77, 77}, {255, 255}}},
      {"one point: flat at its level", {{50, 80}}, {{0, 80}, {50, 80}, {255, 80}}},
      {"inner point on the right end's x: line through the end points", {{0, 0}, {255, 255}, {255, 100}},
       {{0, 0}, {100, 100}, {254, 254}, {255, 255}}},
      {"two inner points share an x", {{0, 0}, {200, 255}, {100, 50}, {100, 60}},
       {{0, 0}, {100, 127}, {199, 253}, {201, 255}, {255, 255}}},
      {"end points share an x: a step there", {{100, 0}, {100, 255}}, {{0, 0}, {100, 0}, {101, 255}, {255, 255}}},
      {"the same point twice", {{0, 10}, {0, 10}}, {{0, 10}, {128, 10}, {255, 10}}},
  };
  Widget editor;
  for (const SingularCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> curve = curveOf(editor, c.keys);
    ASSERT_EQ(curve.size(), 256u);
    for (const auto& [x, y] : c.expected) {
      EXPECT_EQ(curve[x], y) << "x=" << x;
    }
    // rfind with position 0 works as a "starts with" test. The empty list and the list whose inner
    // point sits on the right end must both give the identity at every level, not just at the
    // sampled ones.
    if (c.keys.isEmpty() || std::string(c.name).rfind("inner point on", 0) == 0) {
      for (int x = 0; x < 256; ++x) EXPECT_EQ(curve[x], x) << "x=" << x;
    }
  }
}

TEST(ToneCurve, ExtremeCoordinatesStayWithinTheLevelRange) {
  // Key lists from outside data may hold any 32-bit coordinates.
  const std::vector<Keys> lists = {
      {{0, 0}, {1, 255}, {2, 0}, {3, 255}},
      {{-2147483647, -2147483647}, {2147483647, 2147483647}, {0, 2147483647}, {1, -2147483647}},
      {{0, 0}, {2000000000, 5}, {1000000000, 2000000000}},
      {{-300, 400}, {600, -700}},
  };
  Widget editor;
  for (const Keys& keys : lists) {
    const std::vector<int> curve = curveOf(editor, keys);
    ASSERT_EQ(curve.size(), 256u);
    // Only the range is checked, since referenceLevel cannot serve here: its int differences, such
    // as 1 - (-2147483647), would overflow.
    for (int y : curve) {
      EXPECT_GE(y, 0);
      EXPECT_LE(y, 255);
    }
  }
}

TEST(ToneCurve, SolverReturnsTheSolutionAndLeavesXAloneForAnEmptySystem) {
  // a - b = 1, 2a + b = 5: the larger pivot lies in the second row, so the rows are exchanged.
  // a = 2, b = 1.
  double r0[] = {1, -1, 1};
  double r1[] = {2, 1, 5};
  // Each row holds the coefficients followed by the right-hand side, and the solver gets an array
  // of row pointers.
  double* a[] = {r0, r1};
  // The start values differ from the solution, so an entry the solver failed to write would show.
  double x[2] = {-7, -7};
  GaoSiXY().solve(a, 2, x);
  EXPECT_DOUBLE_EQ(x[0], 2.0);
  EXPECT_DOUBLE_EQ(x[1], 1.0);

  double untouched[1] = {42};
  GaoSiXY().solve(a, 0, untouched);
  EXPECT_EQ(untouched[0], 42);

  // A singular system yields non-finite values, which the curve must not pass on.
  double s0[] = {1, 1, 2};
  // The two equations demand a + b = 2 and a + b = 3. Elimination leaves 0 * b = 1, which has no
  // finite answer.
  double s1[] = {1, 1, 3};
  double* singular[] = {s0, s1};
  double y[2];
  GaoSiXY().solve(singular, 2, y);
  EXPECT_FALSE(std::isfinite(y[0]) && std::isfinite(y[1]));
}

TEST(ToneCurve, KeyListSettersIgnoreMoreThanFourPoints) {
  Widget editor;
  // Five points are one too many, and the list is refused as a whole: the getters must still
  // return the two-point identity of a new editor, not the first four points.
  const Keys five = {{0, 0}, {255, 255}, {10, 20}, {30, 40}, {50, 60}};
  editor.setRgbKeyPoint(five);
  editor.setGrayKeyPoint(five);
  editor.setRedKeyPoint(five);
  editor.setGreenKeyPoint(five);
  editor.setBlueKeyPoint(five);
  const Keys identity = {{0, 0}, {255, 255}};
  EXPECT_EQ(editor.getRgbKeyPoint(), identity);
  EXPECT_EQ(editor.getGrayKeyPoint(), identity);
  EXPECT_EQ(editor.getRedKeyPoint(), identity);
  EXPECT_EQ(editor.getGreenKeyPoint(), identity);
  EXPECT_EQ(editor.getBlueKeyPoint(), identity);

  // A list of valid length is accepted and changes its own channel's lookup vector, while red
  // keeps the identity.
  const Keys negative = {{0, 255}, {255, 0}};
  editor.setBlueKeyPoint(negative);
  EXPECT_EQ(editor.getBlueALLPoint().at(0), 255);
  EXPECT_EQ(editor.getBlueALLPoint().at(255), 0);
  EXPECT_EQ(editor.getRedALLPoint().at(0), 0);
}

TEST(ToneCurve, CurveTableCopiesAtMost256Bytes) {
  Widget editor;
  Keys negative = {{0, 255}, {255, 0}};
  editor.drawLineFromPoint(negative, -1);
  unsigned char buffer[300];
  // The filler makes a write past the 256th byte visible, although the call below names a length
  // of 300.
  std::fill(buffer, buffer + 300, 0xAB);
  editor.getCurLineLUT(buffer, 300);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(buffer[i], 255 - i);
  for (int i = 256; i < 300; ++i) EXPECT_EQ(buffer[i], 0xAB);
  const QVector<unsigned char> bytes = editor.getCurLinePntVec();
  ASSERT_EQ(bytes.size(), 256);
  EXPECT_EQ(bytes[10], 245);
  // A computation for channel -1 leaves every lookup vector alone.
  EXPECT_EQ(editor.getRgbALLPoint().at(10), 10);
}

TEST(ToneCurve, PowerWrapsLikeA32BitProduct) {
  Widget editor;
  // Exponents of zero and below give 1. 255 cubed still fits into 32 bits, while 65536 squared is
  // 2^32 and wraps to 0.
  EXPECT_EQ(editor.caculateAllMi(7, 0), 1);
  EXPECT_EQ(editor.caculateAllMi(7, -3), 1);
  EXPECT_EQ(editor.caculateAllMi(255, 3), 16581375);
  EXPECT_EQ(editor.caculateAllMi(65536, 2), 0);
}

QImage render(Widget& editor) { return editor.grab().toImage(); }

TEST(ToneCurve, HistogramWithoutPositiveMaximumDrawsNothing) {
  Widget editor;
  editor.resize(300, 300);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  const QImage empty = render(editor);
  // The lists cover an all-zero maximum, a negative one, and a vector much shorter than 256
  // entries. Each picture must equal the one taken before any histogram was set.
  for (const QVector<int>& hist : {QVector<int>(256, 0), QVector<int>(256, -5), QVector<int>{0, -1, 0}}) {
    editor.setHist_RGB(hist);
    EXPECT_EQ(render(editor), empty);
  }
  QVector<int> counts(256, 0);
  counts[128] = 1000;
  counts[10] = -20;  // a bogus count among real ones is skipped, not drawn downward
  editor.setHist_RGB(counts);
  EXPECT_NE(render(editor), empty);
  // The negative count is left out when drawing but stays in the stored histogram, so the getter
  // returns the list unchanged.
  EXPECT_EQ(editor.getHist_RGB(), counts);
}

}  // namespace
