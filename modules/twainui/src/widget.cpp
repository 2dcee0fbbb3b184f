// Tone-curve editor: five channels of key points, their polynomial curves and lookup vectors.
#include "widget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "gaosixy.h"
#include "ui_widget.h"
#include "twainui_log.h"

namespace {

// Turns two to four key points per channel into a polynomial curve and a 256-entry table, and lets
// the user drag the points. Mouse handlers and coordinate setters change m_curKeys and ask for a
// repaint; paintEvent copies that list into the shown channel's own list and recomputes the lookup
// vector from it. Key lists and lookups therefore follow an edit at the next paint, not at once.
// drawLineFromPoint also overwrites one shared set of samples and bytes, which mousePressEvent
// hit-tests, so each paint has to finish with the list being edited. m_selected is an index into
// m_curKeys, or -1.
const QList<QPoint> kIdentityKeys = {QPoint(0, 0), QPoint(255, 255)};

// Pixels of a press within which a curve sample or a key point counts as hit.
const int kHitLevels = 7;

// Both heads break off after "stop:1 " so that setRampEndStop can append the channel's colour and
// the closing brackets. This one runs from black at the left to the colour at the right.
const char kBottomRampHead[] =
    "QWidget{background-color:qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
    "stop:0 rgba(0, 0, 0, 255), stop:1 ";
// y1 is 1 and y2 is 0, so black sits at the bottom and the ramp brightens upward, in the direction
// in which the plot's levels grow.
const char kLeftRampHead[] =
    "QWidget{background-color:qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, "
    "stop:0 rgba(0, 0, 0, 255), stop:1 ";
const char kWhiteStop[] = "rgba(255, 255, 255, 255)";

// Compares the points, not the curve: a list with an extra point at (128,128) gives the same
// diagonal but is not an identity list here.
bool isIdentityList(const QList<QPoint>& keys) {
  return keys.size() == 2 && keys[0] == QPoint(0, 0) && keys[1] == QPoint(255, 255);
}

// The comparison is strict and made per axis, so d = 7 accepts differences up to 6 in a square
// around the point, not in a circle.
bool within(const QPoint& a, const QPoint& b, int d) {
  return std::abs(a.x() - b.x()) < d && std::abs(a.y() - b.y()) < d;
}

// x raised to `exponent` (0 to 3) as an exact integer product where one fits in 64 bits.
double integerPower(int x, int exponent) {
  // One more would not do: 2^21 cubed is 2^63, just past the largest signed 64-bit value. Widening
  // x before llabs keeps the most negative int defined too.
  if (std::llabs(static_cast<long long>(x)) <= 2097151) {  // 2^21 - 1: a cube still fits
    long long p = 1;
    // Exponent 0 skips the loop and gives 1 even for x = 0, which the constant term of the
    // polynomial relies on.
    for (int i = 0; i < exponent; ++i) {
      p *= x;
    }
    return static_cast<double>(p);
  }
  double p = 1.0;
  for (int i = 0; i < exponent; ++i) {
    p *= static_cast<double>(x);
  }
  return p;
}

// Two points with one x ask the polynomial for two values at the same place, which makes the
// equation system singular. drawLineFromPoint tests this before it tries to solve.
bool hasDuplicateX(const QList<QPoint>& keys) {
  for (int i = 0; i < keys.size(); ++i) {
    for (int j = i + 1; j < keys.size(); ++j) {
      if (keys[i].x() == keys[j].x()) {
        return true;
      }
    }
  }
  return false;
}

// Coefficients (highest power first) of the polynomial through all points; false when the
// solve gave a non-finite coefficient.
bool fitPolynomial(const QList<QPoint>& keys, std::vector<double>& coeffs) {
  const int n = keys.size();
  // One row per point: descending powers of x, then y as the right-hand side. The points (0,0) and
  // (255,255) give the rows 0 1 | 0 and 255 1 | 255, solved by the coefficients 1 and 0, which is
  // y = x.
  std::vector<std::vector<double>> rows(n, std::vector<double>(n + 1, 0.0));
  std::vector<double*> matrix(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      rows[i][j] = integerPower(keys[i].x(), n - 1 - j);
    }
    rows[i][n] = static_cast<double>(keys[i].y());
    // The solver takes an array of row pointers. They point into `rows`, so `rows` must not be
    // resized before solve() has returned.
    matrix[i] = rows[i].data();
  }
  coeffs.assign(n, 0.0);
  GaoSiXY().solve(matrix.data(), n, coeffs.data());
  // A nearly singular system can end in inf or NaN instead of an error, so the result itself is
  // tested.
  return std::all_of(coeffs.begin(), coeffs.end(), [](double c) { return std::isfinite(c); });
}

// The straight line that replaces a curve whose system is singular: through the two end
// points, or, when they share an x, flat at the left one's level (the end-point rules then
// step to the right one's level past that x). No points at all give the identity.
std::vector<double> fallbackLine(const QList<QPoint>& keys) {
  // Coefficients stand highest power first, so {1, 0} reads as 1 * x + 0.
  if (keys.isEmpty()) {
    return {1.0, 0.0};
  }
  if (keys.size() >= 2 && keys[0].x() != keys[1].x()) {
    std::vector<double> coeffs;
    if (fitPolynomial(keys.mid(0, 2), coeffs)) {
      return coeffs;
    }
  }
  // Example: (100,40) and (100,200) give a flat 40 here. drawLineFromPoint then puts 200 at each x
  // above 100, which makes a step.
  return {0.0, static_cast<double>(keys[0].y())};
}

// Sum in the order the curve is defined, s = c_k * x^(n-1-k) + s, each step rounded to double.
double evaluate(const std::vector<double>& coeffs, int x) {
  const int n = static_cast<int>(coeffs.size());
  double s = 0.0;
  for (int k = 0; k < n; ++k) {
    // The powers must match the columns of fitPolynomial: index 0 belongs to x^(n-1), the last
    // index to the constant.
    const double product = coeffs[k] * integerPower(x, n - 1 - k);
    s = product + s;
  }
  return s;
}

// Truncates toward zero; values past the level range collapse to just outside it, so the
// conversion to int is always defined.
int truncatedLevel(double s) {
  // 127.9 becomes 127 and -0.5 becomes 0. A sum of 1e12 would not fit an int, so it comes back as
  // 256 and the caller clamps it to 255.
  const double t = std::trunc(s);
  if (t >= 256.0) {
    return 256;
  }
  if (t <= -1.0) {
    return -1;
  }
  return static_cast<int>(t);
}

}  // namespace

// setupUi has to come first, because initInterface ends by styling the form's ramp widgets.
Widget::Widget(QWidget* parent) : QWidget(parent), ui(new Ui::Widget) {
  ui->setupUi(this);
  setWindowTitle(tr("zuobiaozhou"));
  initAllLstPnt();
  initInterface();
}

Widget::~Widget() { delete ui; }

// Resets the interaction state and the look, not the key lists. Mouse tracking is on so that moves
// without a pressed button also reach mouseMoveEvent and report a position.
void Widget::initInterface() {
  m_channelColor = QColor(Qt::gray);
  m_selected = -1;
  m_channel = 0;
  m_pressed = false;
  m_nearCurve = false;
  m_held = false;
  setMouseTracking(true);
  setRampEndStop(kWhiteStop);
}

// Resets the key lists and the lookup vectors together, so the lookups are valid before the first
// paint. The channel on display is not changed.
void Widget::initAllLstPnt() {
  m_keysGreen = kIdentityKeys;
  m_keysRed = kIdentityKeys;
  m_keysBlue = kIdentityKeys;
  m_keysRgb = kIdentityKeys;
  m_keysGray = kIdentityKeys;
  m_curKeys = kIdentityKeys;
  drawLineFromPoint(m_keysRed, 2);
  drawLineFromPoint(m_keysRgb, 0);
  drawLineFromPoint(m_keysGreen, 4);
  drawLineFromPoint(m_keysBlue, 3);
  drawLineFromPoint(m_keysGray, 1);
}

void Widget::setRampEndStop(const char* endStop) {
  // The form's ramps end "<stop>)}": the stop closes its rgba, one parenthesis the gradient.
  ui->widget_2->setStyleSheet(QString::fromLatin1(kBottomRampHead) + QLatin1String(endStop) + QLatin1String(")}"));
  ui->widget->setStyleSheet(QString::fromLatin1(kLeftRampHead) + QLatin1String(endStop) + QLatin1String(")}"));
}

// Loads the stored list of the new channel into m_curKeys. Since m_curKeys is written back in
// paintEvent, under the channel number valid at that moment, number and list have to change
// together here. The curve itself is recomputed by the paint that update() asks for.
void Widget::updateCurLinePnt(const int& channel) {
  m_selected = -1;
  m_channel = channel;
  struct Look {
    QColor color;
    const char* endStop;
  };
  Look look;
  switch (channel) {
    case 0:
      look = {QColor(Qt::gray), kWhiteStop};
      m_curKeys = m_keysRgb;
      break;
    case 1:
      look = {QColor(Qt::gray), kWhiteStop};
      m_curKeys = m_keysGray;
      break;
    case 2:
      look = {QColor(255, 160, 122), "rgba(255, 0, 0, 255)"};
      m_curKeys = m_keysRed;
      break;
    case 3:
      look = {QColor(131, 111, 255), "rgba(0, 0, 255, 255)"};
      m_curKeys = m_keysBlue;
      break;
    case 4:
      look = {QColor(202, 255, 112), "rgba(0, 255, 0, 255)"};
      m_curKeys = m_keysGreen;
      break;
    // For an unknown number m_curKeys and the colours stay as they were. keyListOf gives null for
    // it, so the paint stores the list nowhere.
    default: update(); return;
  }
  m_channelColor = look.color;
  setRampEndStop(look.endStop);
  update();
}

// Channel 0 is the master curve, so resetting it resets the other four as well; another channel
// resets just its own list.
void Widget::initSelectColLine(const int& channel) {
  m_curKeys = kIdentityKeys;
  if (channel == 0) {
    initAllLstPnt();
  } else if (QList<QPoint>* keys = keyListOf(channel)) {
    *keys = kIdentityKeys;
  }
  // Ends a drag that may be in progress, since its point may no longer exist in the two-point
  // list.
  m_selected = -1;
  m_pressed = false;
  m_nearCurve = false;
  m_held = false;
  setMouseTracking(true);
  qCDebug(lcWexaTwainUi) << "init";
  // Has to come last: it reloads m_curKeys from the list reset above and schedules the repaint
  // that refreshes the lookup.
  updateCurLinePnt(channel);
}

// Null for an unknown channel is part of the contract: paintEvent tests for it. drawCurveByColor
// dereferences the result untested, because it passes just the numbers 0 to 4.
QList<QPoint>* Widget::keyListOf(int channel) {
  switch (channel) {
    case 0: return &m_keysRgb;
    case 1: return &m_keysGray;
    case 2: return &m_keysRed;
    case 3: return &m_keysBlue;
    case 4: return &m_keysGreen;
    default: return nullptr;
  }
}

// drawCurveByColor passes -1 through drawLineFromPoint on purpose; the null returned for it keeps
// the channel lookups untouched.
QVector<int>* Widget::lookupOf(int channel) {
  switch (channel) {
    case 0: return &m_lutRgb;
    case 1: return &m_lutGray;
    case 2: return &m_lutRed;
    case 3: return &m_lutBlue;
    case 4: return &m_lutGreen;
    default: return nullptr;
  }
}

QVector<int>* Widget::histOf(int channel) {
  switch (channel) {
    case 0: return &m_histRgb;
    case 1: return &m_histGray;
    case 2: return &m_histRed;
    case 3: return &m_histBlue;
    case 4: return &m_histGreen;
    default: return nullptr;
  }
}

// A selection index can outlive its list when a setter replaces the list being edited.
bool Widget::hasSelection() const { return m_selected >= 0 && m_selected < m_curKeys.size(); }

void Widget::setRgbKeyPoint(const QList<QPoint>& points) {
  if (points.size() > 4) {
    return;
  }
  m_keysRgb = points;
  // The next paint stores m_curKeys under the channel on display, so this setter belongs with
  // channel 0 being shown. The gray setter needs channel 1 in the same way.
  m_curKeys = points;
  drawLineFromPoint(m_keysRgb, 0);
  update();
}

void Widget::setGrayKeyPoint(const QList<QPoint>& points) {
  if (points.size() > 4) {
    return;
  }
  m_keysGray = points;
  m_curKeys = points;
  drawLineFromPoint(m_keysGray, 1);
  update();
}

void Widget::setRedKeyPoint(const QList<QPoint>& points) {
  if (points.size() > 4) {
    return;
  }
  // m_curKeys is left alone. If red is on display, updateCurLinePnt(2) has to follow before the
  // next paint, or paintEvent writes the old m_curKeys back over this list. The same holds for
  // green and blue.
  m_keysRed = points;
  drawLineFromPoint(m_keysRed, 2);
  update();
}

void Widget::setGreenKeyPoint(const QList<QPoint>& points) {
  if (points.size() > 4) {
    return;
  }
  m_keysGreen = points;
  drawLineFromPoint(m_keysGreen, 4);
  update();
}

void Widget::setBlueKeyPoint(const QList<QPoint>& points) {
  if (points.size() > 4) {
    return;
  }
  m_keysBlue = points;
  drawLineFromPoint(m_keysBlue, 3);
  update();
}

// The channel's lookup vector is current as soon as this returns, with no paint needed. m_curKeys
// does not change, so a list set for the channel on display needs updateCurLinePnt before the next
// paint to survive it.
void Widget::setLstPnt_RGB(const QList<QPoint>& points) {
  m_keysRgb = points;
  drawLineFromPoint(m_keysRgb, 0);
}

void Widget::setLstPnt_RED(const QList<QPoint>& points) {
  m_keysRed = points;
  drawLineFromPoint(m_keysRed, 2);
}

void Widget::setLstPnt_GREEN(const QList<QPoint>& points) {
  m_keysGreen = points;
  drawLineFromPoint(m_keysGreen, 4);
}

void Widget::setLstPnt_BLUE(const QList<QPoint>& points) {
  m_keysBlue = points;
  drawLineFromPoint(m_keysBlue, 3);
}

void Widget::setLstPnt_GRAY(const QList<QPoint>& points) {
  m_keysGray = points;
  drawLineFromPoint(m_keysGray, 1);
}

// These return the stored lists. During a drag they lag behind m_curKeys until the next paint has
// copied it.
QList<QPoint> Widget::getRgbKeyPoint() const { return m_keysRgb; }
QList<QPoint> Widget::getRedKeyPoint() const { return m_keysRed; }
QList<QPoint> Widget::getGreenKeyPoint() const { return m_keysGreen; }
QList<QPoint> Widget::getBlueKeyPoint() const { return m_keysBlue; }
QList<QPoint> Widget::getGrayKeyPoint() const { return m_keysGray; }
QList<QPoint> Widget::getLstPnt_RGB() const { return m_keysRgb; }
QList<QPoint> Widget::getLstPnt_GREEN() const { return m_keysGreen; }
QList<QPoint> Widget::getLstPnt_BLUE() const { return m_keysBlue; }
QList<QPoint> Widget::getLstPnt_GRAY() const { return m_keysGray; }

// Filled by drawLineFromPoint, so after a mouse edit the new levels appear here once the widget
// has painted.
QVector<int> Widget::getRgbALLPoint() { return m_lutRgb; }
QVector<int> Widget::getRedALLPoint() { return m_lutRed; }
QVector<int> Widget::getGreenALLPoint() { return m_lutGreen; }
QVector<int> Widget::getBlueALLPoint() { return m_lutBlue; }
QVector<int> Widget::getGrayALLPoint() { return m_lutGray; }

// No repaint is requested; a new histogram shows up with the next one.
void Widget::setHist_RGB(const QVector<int>& hist) { m_histRgb = hist; }
void Widget::setHist_RED(const QVector<int>& hist) { m_histRed = hist; }
void Widget::setHist_GREEN(const QVector<int>& hist) { m_histGreen = hist; }
void Widget::setHist_BLUE(const QVector<int>& hist) { m_histBlue = hist; }
void Widget::setHist_GRAY(const QVector<int>& hist) { m_histGray = hist; }
QVector<int> Widget::getHist_RGB() const { return m_histRgb; }
QVector<int> Widget::getHist_RED() const { return m_histRed; }
QVector<int> Widget::getHist_GREEN() const { return m_histGreen; }
QVector<int> Widget::getHist_BLUE() const { return m_histBlue; }
QVector<int> Widget::getHist_GRAY() const { return m_histGray; }

void Widget::setXCoorVal(const int& level) {
  if (!hasSelection()) {
    return;
  }
  const int count = m_curKeys.size();
  QPoint& s = m_curKeys[m_selected];
  bool keepsOrder = false;
  if (m_selected == 0) {
    // 999 lies above the level range, so a list without other points sets no limit in practice.
    int bound = 999;
    for (int i = 1; i < count; ++i) {
      bound = std::min(bound, m_curKeys[i].x());
    }
    keepsOrder = level < bound;
  } else if (m_selected == 1) {
    if (count == 2) {
      keepsOrder = level > m_curKeys[0].x();
    } else {
      // With inner points present, the right end has to stay beyond the rightmost of them. For x
      // values 0, 255, 100 and 180 the level must exceed 180.
      int bound = 0;
      for (int i = 2; i < count; ++i) {
        bound = std::max(bound, m_curKeys[i].x());
      }
      keepsOrder = level > bound;
    }
  } else if (count == 3) {
    keepsOrder = m_curKeys[0].x() < level && level < m_curKeys[1].x();
  } else {
    // Inner points are stored in the order of adding, not by x, so the present positions tell
    // which gap is free. With ends 0 and 255 and inner points 100 and 180, the point at 180 may
    // take 101 to 254, the one at 100 may take 1 to 179.
    const QPoint& other = m_curKeys[m_selected == 2 ? 3 : 2];
    if (s.x() > other.x()) {
      keepsOrder = other.x() < level && level < m_curKeys[1].x();
    } else {
      keepsOrder = m_curKeys[0].x() < level && level < other.x();
    }
  }
  // A level that would reach or pass a neighbour is refused, not clamped as in mouseMoveEvent.
  // Distinct x values are what keeps the curve solvable.
  if (keepsOrder) {
    s.setX(level);
  }
  update();
}

void Widget::setYCoorVal(const int& level) {
  if (!hasSelection()) {
    return;
  }
  // Height has no order to keep, and the value is stored as given; drawLineFromPoint limits the
  // resulting curve to 0 to 255.
  m_curKeys[m_selected].setY(level);
  update();
}

void Widget::drawLineFromPoint(QList<QPoint>& points, const int& channel) {
  const int n = points.size();
  std::vector<double> coeffs;
  // The order of the tests matters: an empty list or a repeated x must not reach the solver. One
  // point is solvable and gives a constant.
  const bool solvable = n >= 1 && !hasDuplicateX(points) && fitPolynomial(points, coeffs);
  if (!solvable) {
    coeffs = fallbackLine(points);
  }
  bool fellBack = !solvable;
  int levels[256];
  for (int x = 0; x < 256; ++x) {
    double s = evaluate(coeffs, x);
    if (std::isnan(s) && !fellBack) {
      // Extreme but finite coefficients can still overflow to inf - inf: start over.
      coeffs = fallbackLine(points);
      // The flag allows a single restart. x = -1 becomes 0 through the loop's increment, so levels
      // already written from the old coefficients are replaced.
      fellBack = true;
      x = -1;
      continue;
    }
    int y = std::isnan(s) ? 0 : truncatedLevel(s);
    // Outside the end points the curve is held flat instead of following the polynomial. With ends
    // (50,20) and (200,240), input 10 gives 20 and input 230 gives 240.
    if (n >= 1 && x < points[0].x()) {
      y = points[0].y();
    }
    if (n >= 2 && x > points[1].x()) {
      y = points[1].y();
    }
    // Between its points a cubic can swing past either limit; the clamp also covers key points
    // whose own y is out of range.
    levels[x] = std::min(255, std::max(0, y));
  }

  // Samples, bytes and table hold the same 256 levels in three forms: for hit-testing, for
  // getCurLinePntVec and for getCurLineLUT. They describe the last list passed in, whichever
  // channel it belongs to.
  m_curveSamples.clear();
  m_curveBytes.clear();
  for (int x = 0; x < 256; ++x) {
    m_curveTable[x] = static_cast<unsigned char>(levels[x]);
    m_curveBytes.append(static_cast<unsigned char>(levels[x]));
    m_curveSamples.append(QPoint(x, levels[x]));
  }
  if (QVector<int>* lookup = lookupOf(channel)) {
    lookup->resize(256);
    std::copy(levels, levels + 256, lookup->begin());
  }
}

void Widget::getCurLineLUT(unsigned char* buffer, unsigned long count) {
  if (buffer == nullptr) {
    return;
  }
  // A count above 256 copies 256 bytes and leaves the rest of the buffer as it was.
  std::memcpy(buffer, m_curveTable, std::min<unsigned long>(count, sizeof m_curveTable));
}

QVector<unsigned char> Widget::getCurLinePntVec() { return m_curveBytes; }

void Widget::SetAllLinePnt(QVector<int>& points) { m_spare = points; }

int Widget::caculateAllMi(int base, int exponent) {
  // Wrapping 32-bit product, computed unsigned so that the overflow is defined.
  unsigned int result = 1;
  // An exponent of zero or less gives 1. Wrapping example: base 2 with exponent 32 gives 0.
  for (int i = 0; i < exponent; ++i) {
    result *= static_cast<unsigned int>(base);
  }
  return static_cast<int>(result);
}

// Coordinates are levels, not pixels, in this and the other drawing methods: they rely on the
// transform set up in paintEvent. The axis lines are far longer than the plot and get clipped.
void Widget::drawCoordinate(QPainter& painter) {
  painter.setPen(QPen());
  painter.setBrush(QBrush(QColor(79, 79, 79), Qt::SolidPattern));
  painter.drawRect(QRect(QPoint(0, 0), QPoint(259, 259)));
  painter.drawLine(QPoint(-2000, 0), QPoint(2000, 0));
  painter.drawLine(QPoint(0, 1500), QPoint(0, -1500));
}

void Widget::drawBackColorBySlc(QPainter& painter) {
  if (QVector<int>* hist = histOf(m_channel)) {
    drawBackgroudColor(painter, *hist);
  }
}

void Widget::drawBackgroudColor(QPainter& painter, QVector<int>& hist) {
  int largest = 0;
  for (int count : hist) {
    largest = std::max(largest, count);
  }
  // Without a positive maximum there is no scale: draw nothing.
  if (largest <= 0) {
    return;
  }
  painter.setPen(QPen(m_channelColor, 1));
  painter.setBrush(QBrush(m_channelColor, Qt::SolidPattern));
  for (int i = 0; i < hist.size(); ++i) {
    if (hist[i] <= 0) {
      continue;
    }
    // Scales the tallest bar to 255: a count of 300 with a maximum of 1200 gives 63. The product
    // is widened first, since 10,000,000 * 255 no longer fits an int.
    const int height = static_cast<int>(static_cast<long long>(hist[i]) * 255 / largest);
    painter.drawRect(QRect(i, 0, 1, height));
  }
}

void Widget::drawCoorScale(QPainter& painter) {
  QPen pen(QColor(Qt::black), 1);
  pen.setDashPattern({5, 3, 5, 3});
  painter.setPen(pen);
  for (int v = 50; v <= 250; v += 50) {
    painter.drawLine(QPoint(v, 300), QPoint(v, 0));
    painter.drawLine(QPoint(0, v), QPoint(300, v));
  }
  painter.drawLine(QPoint(0, 0), QPoint(255, 255));
}

void Widget::drawCurveByColor(QPainter& painter) {
  // Recomputes before drawing, so this is the place where a channel's lookup vector catches up
  // with its key list.
  auto drawChannel = [&](Qt::GlobalColor color, int channel) {
    drawLineFromPoint(*keyListOf(channel), channel);
    painter.setPen(QPen(QColor(color), 1, Qt::SolidLine));
    drawLineByVector(painter, *lookupOf(channel));
  };
  switch (m_channel) {
    case 0:
      drawChannel(Qt::white, 0);
      // The master view adds colour curves just where they differ from the diagonal. A channel
      // skipped here does not have its lookup refreshed.
      if (!isIdentityList(m_keysRed)) {
        drawChannel(Qt::red, 2);
      }
      if (!isIdentityList(m_keysBlue)) {
        drawChannel(Qt::blue, 3);
      }
      if (!isIdentityList(m_keysGreen)) {
        drawChannel(Qt::green, 4);
      }
      break;
    case 1: drawChannel(Qt::white, 1); break;
    case 2: drawChannel(Qt::red, 2); break;
    case 3: drawChannel(Qt::blue, 3); break;
    case 4: drawChannel(Qt::green, 4); break;
    default: break;
  }
  // Must stay last. The channels drawn above left their own samples behind, and mousePressEvent
  // needs those of the list being edited; -1 leaves the lookup vectors alone.
  drawLineFromPoint(m_curKeys, -1);
}

void Widget::drawLineByVector(QPainter& painter, QVector<int>& levels) {
  // 256 levels make 255 segments; written as i + 1 < size, an empty vector draws nothing.
  for (int i = 0; i + 1 < levels.size(); ++i) {
    painter.drawLine(QPoint(i, levels[i]), QPoint(i + 1, levels[i + 1]));
  }
}

void Widget::drawAllPoint(QPainter& painter) {
  if (m_curKeys.isEmpty()) {
    return;
  }
  painter.setPen(QPen(QColor(Qt::white), 1));
  painter.setBrush(QBrush(QColor(Qt::white)));
  for (const QPoint& k : m_curKeys) {
    painter.drawEllipse(QRect(QPoint(k.x() - 3, k.y() - 3), QPoint(k.x() + 2, k.y() + 2)));
  }
  // The selected point gets a wider ring around its dot, drawn after the loop so that no other
  // point covers it.
  if (hasSelection()) {
    const QPoint s = m_curKeys[m_selected];
    painter.setPen(QPen(QColor(0, 245, 255), 2));
    painter.drawEllipse(QRect(QPoint(s.x() - 4, s.y() - 4), QPoint(s.x() + 3, s.y() + 3)));
  }
}

void Widget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // 258 levels span the plot area; the origin is its bottom-left corner, y grows upward.
  painter.translate(ui->widget->width(), ui->widget->height());
  painter.scale(ui->table->width() / 258.0, ui->table->height() / 258.0);
  // Flips the y axis, so larger levels are drawn higher.
  painter.scale(1, -1);

  // Stores the edit before drawing, because drawCurveByColor computes from the channel lists and
  // not from m_curKeys.
  if (QList<QPoint>* keys = keyListOf(m_channel)) {
    *keys = m_curKeys;
  }
  drawCoordinate(painter);
  drawBackColorBySlc(painter);
  drawCoorScale(painter);
  drawCurveByColor(painter);
  drawAllPoint(painter);
  // A press on a point switched tracking off. Without a selection it is turned on again, and
  // listeners hear that no point is chosen, at each such paint.
  if (!hasSelection()) {
    setMouseTracking(true);
    emit dragPointChecked(false);
  }
}

// The inverse of the transform in paintEvent. Results are not limited: a position over the left
// ramp gives a negative x, so callers clamp where they need to.
QPoint Widget::levelsAt(const QPointF& localPos) const {
  // Adding 0.5 and flooring rounds the same way on both sides of zero, where a plain cast would
  // pull negative values toward zero.
  const int px = static_cast<int>(std::floor(localPos.x() + 0.5));
  const int py = static_cast<int>(std::floor(localPos.y() + 0.5));
  // A collapsed plot area has no scale; one pixel keeps the division defined.
  const int plotWidth = std::max(1, ui->table->width());
  const int plotHeight = std::max(1, ui->table->height());
  // Example: with a ramp 10 pixels wide and a plot of 516, pixel 110 gives (110 - 10) * 258 / 516
  // = 50.
  const int x = ((px - ui->widget->width()) * 258) / plotWidth;
  const int y = ((height() - py - ui->widget_2->height()) * 258) / plotHeight;
  return QPoint(x, y);
}

void Widget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = levelsAt(event->localPos());
  if (event->button() == Qt::LeftButton) {
    m_selected = -1;
    m_nearCurve = false;
    m_held = false;
    // A press has to land near the curve first. Just then is it matched to an existing key point,
    // or turned into a new one.
    for (const QPoint& sample : m_curveSamples) {
      if (!within(sample, at, kHitLevels)) {
        continue;
      }
      m_nearCurve = true;
      int hit = -1;
      for (int i = 0; i < m_curKeys.size(); ++i) {
        if (within(m_curKeys[i], at, kHitLevels)) {
          hit = i;
          break;
        }
      }
      // A new point needs room in the list, four being the limit, and an x strictly between the
      // end points. The samples also run flat beyond the ends, and a press there must add nothing.
      if (hit < 0 && m_curKeys.size() >= 2 && m_curKeys.size() < 4 && at.x() > m_curKeys[0].x() &&
          at.x() < m_curKeys[1].x()) {
        // Appending keeps the end points at indices 0 and 1, on which the rest of the class
        // depends.
        m_curKeys.append(at);
        hit = m_curKeys.size() - 1;
      }
      if (hit >= 0) {
        m_selected = hit;
        m_held = true;
        m_pressed = true;
        m_nearCurve = false;
        emit dragPointChecked(true);
        // With tracking off, moves arrive only while a button is down, so the reported position
        // stays at the chosen point after release.
        setMouseTracking(false);
        update();
      }
      // Later samples only find the same point again.
      break;
    }
  } else if (event->button() == Qt::RightButton) {
    int hit = -1;
    for (int i = 0; i < m_curKeys.size(); ++i) {
      if (std::abs(m_curKeys[i].x() - at.x()) < 8 && std::abs(m_curKeys[i].y() - at.y()) < 6) {
        hit = i;
        break;
      }
    }
    // Indices 0 and 1 are the end points and cannot be removed, so a list keeps at least those
    // two.
    if (hit >= 2) {
      m_curKeys.removeAt(hit);
      if (m_selected == hit) {
        m_selected = -1;
        emit dragPointChecked(false);
      } else if (m_selected > hit) {
        // Removing an earlier element shifts the later ones down: with index 3 selected and 2
        // removed, the same point is now index 2.
        --m_selected;
      }
    }
    if (hit >= 0) {
      update();
    }
  }

  // m_held stays set after the button is released, so a later right press that hits nothing does
  // not drop the selection.
  if (m_held) {
    emit mouseCoordSig(at);
  } else {
    m_selected = -1;
    emit dragPointChecked(false);
    setMouseTracking(true);
    update();
    emit mouseCoordSig(at);
  }
}

// Ends the drag but keeps m_selected, so setXCoorVal and setYCoorVal can still move the point
// afterwards.
void Widget::mouseReleaseEvent(QMouseEvent*) { m_pressed = false; }

void Widget::mouseMoveEvent(QMouseEvent* event) {
  QPoint at = levelsAt(event->localPos());
  int x = std::min(255, std::max(0, at.x()));
  const int y = std::min(255, std::max(0, at.y()));
  // Not dragging: only the position is reported, limited to the level range.
  if (!m_pressed || !hasSelection()) {
    emit mouseCoordSig(QPoint(x, y));
    return;
  }
  const int count = m_curKeys.size();
  const QPoint before = m_curKeys[m_selected];
  if (m_selected == 0) {
    int smallest = 999;
    for (int i = 1; i < count; ++i) {
      smallest = std::min(smallest, m_curKeys[i].x());
    }
    if (x >= smallest) {
      // Unlike setXCoorVal, a drag is stopped one level before the neighbour instead of being
      // refused: with the nearest point at 100, dragging to 120 gives 99.
      x = smallest - 1;
    }
  } else if (m_selected == 1) {
    if (count == 2) {
      if (x <= m_curKeys[0].x()) {
        x = m_curKeys[0].x() + 1;
      }
    } else {
      int largest = 0;
      for (int i = 2; i < count; ++i) {
        largest = std::max(largest, m_curKeys[i].x());
      }
      if (x <= largest) {
        x = largest + 1;
      }
    }
  } else {
    // Keeps one level free to each end point; ends at 0 and 255 leave 1 to 254.
    x = std::max(m_curKeys[0].x() + 1, std::min(x, m_curKeys[1].x() - 1));
    if (count == 4) {
      const QPoint other = m_curKeys[m_selected == 2 ? 3 : 2];
      // The side is judged from the position before this move, so a fast drag cannot jump over the
      // other inner point.
      if (before.x() > other.x()) {
        if (x <= other.x()) {
          x = other.x() + 1;
        }
      } else if (x >= other.x()) {
        x = other.x() - 1;
      }
    }
  }
  m_curKeys[m_selected] = QPoint(x, y);
  // Sent before the repaint, so a directly connected slot that reads the stored lists or lookups
  // still gets the previous state.
  emit lineChangeSig();
  update();
  emit mouseCoordSig(QPoint(x, y));
}

void Widget::enterEvent(QEvent*) { setFocus(Qt::MouseFocusReason); }

void Widget::leaveEvent(QEvent*) {
  // With a point selected, leaving stays silent.
  if (!hasSelection()) {
    emit mouseLeaveSig();
  }
}
