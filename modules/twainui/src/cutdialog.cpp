// Crop-area widget: a sheet drawn to scale with rulers, and the crop rectangle dragged on it.
#include "cutdialog.h"

#include <climits>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "app_string.h"
#include "number_convert.h"
#include "paper_sizes.h"
#include "ui_cutdialog.h"

namespace {

// Inches per millimetre as the scanner's settings use it (not 1/25.4).
const double kInchPerMm = 0.03937;

// Pixels around an edge line within which the pointer grabs that edge.
const double kGrabPixels = 5.0;

// Smallest width or height, in widget pixels, that a drag leaves the rectangle.
const double kMinSidePixels = 10.0;

// Mouse positions are whole pixels, halves rounded up.
QPoint wholePixels(const QPointF& p) {
  // Adding 0.5 before floor sends halves upward on both sides of zero: 2.5 becomes 3 and -2.5
  // becomes -2, where std::round would give -3.
  return QPoint(saturatingInt(std::floor(p.x() + 0.5)), saturatingInt(std::floor(p.y() + 0.5)));
}

// Goes through text, so the result is the same double that the two printed decimals would parse
// to: 12.3456 becomes "12.35" and then 12.35.
double twoDecimals(double v) { return QString::number(v, 'f', 2).toDouble(); }

}  // namespace

cutDialog::cutDialog(QWidget* parent) : QWidget(parent), ui(new Ui::cutDialog) {
  ui->setupUi(this);
  // Matches the initial m_width and m_height. m_paper is still empty here, so toUnitX and toUnitY
  // return 0 until setPaperSize or the first paint fills it.
  setFixedSize(185, 260);
  // Without tracking, move events arrive only while a button is held. mousePosition needs them
  // earlier, to choose the grabbed part before the press.
  setMouseTracking(true);
}

cutDialog::~cutDialog() { delete ui; }

// Scan pixels per millimetre: 200 dpi gives 200 x 0.03937 = 7.874. At 0 dpi the factor is 0, which
// makes toWidgetX and toWidgetY refuse pixel values.
double cutDialog::pixelFactor() const { return m_dpi * kInchPerMm; }

double cutDialog::toUnitX(double d, double g) const {
  const double v = d * m_width * m_scale * g / m_paper.width();
  return std::isfinite(v) ? v : 0.0;
}

// m_paper is half a pixel taller than m_height, so the two don't cancel as they do for the width.
// An edge at the bottom of m_paper therefore maps to exactly the full paper height.
double cutDialog::toUnitY(double d, double g) const {
  const double v = d * m_height * m_scale * g / m_paper.height();
  return std::isfinite(v) ? v : 0.0;
}

// Inverse of toUnitX. On failure *out is not written, so callers must test the result before they
// use it.
bool cutDialog::toWidgetX(double u, double g, double* out) const {
  const double denominator = m_width * m_scale * g;
  const double v = u * m_paper.width() / denominator;
  if (denominator == 0.0 || !std::isfinite(v)) {
    return false;
  }
  *out = v;
  return true;
}

bool cutDialog::toWidgetY(double u, double g, double* out) const {
  const double denominator = m_height * m_scale * g;
  const double v = u * m_paper.height() / denominator;
  if (denominator == 0.0 || !std::isfinite(v)) {
    return false;
  }
  *out = v;
  return true;
}

// The four edge values are the master and m_rect is derived from them. The size getters and the
// hit test read m_rect, so a changed edge needs this call. The rectangle isn't normalized: an end
// before its start gives a negative size.
void cutDialog::rebuildRect() { m_rect = QRectF(m_x1, m_y1, m_x2 - m_x1, m_y2 - m_y1); }

void cutDialog::setDpiValue(double dpi) {
  m_dpi = dpi;
  // Only the pixel factor depends on the resolution. setPaperSize also hands m_dpi to the table
  // lookup, so the resolution has to be set before the paper.
  if (m_unit == SIZE_PIXEL) {
    m_factor = pixelFactor();
  }
  update();
}

void cutDialog::setSizeType(const SIZETYPE& type) {
  // The crop rectangle is kept in widget pixels, so a new unit changes what the getters report but
  // moves nothing on screen. No values are emitted here; the caller follows up with refreshView.
  m_unit = type;
  switch (type) {
    case SIZE_MM: m_factor = 1.0; break;
    case SIZE_INCH: m_factor = kInchPerMm; break;
    case SIZE_PIXEL: m_factor = pixelFactor(); break;
    default: break;
  }
  update();
}

void cutDialog::setPaperSize(QString name, int width) {
  m_paperName = name;
  PaperSize paper{};
  // For an unknown name the old ratio and scale stay in force, while the tick step and the drawn
  // size are still updated.
  const bool known = lookupPaperSize(name, m_dpi, &paper);
  if (known) {
    m_ratio = paper.ratio;
  }
  // Finer ticks for larger sheets: the digit in the name tells the size.
  if (name.contains(QLatin1Char('3'))) {
    // The digits are tested in this order, so a name holding both 3 and 4 gets step 2.
    m_tickStep = 2;
  } else if (name.contains(QLatin1Char('4'))) {
    m_tickStep = 4;
  } else if (name.contains(QLatin1Char('5'))) {
    m_tickStep = 6;
  } else if (name.contains(QLatin1Char('6'))) {
    m_tickStep = 8;
  } else {
    m_tickStep = 4;
  }
  m_width = width;
  const std::string landscape = StdStringToUtf8(u8"横向");
  if (name.contains(QString::fromUtf8(landscape.data(), static_cast<int>(landscape.size())))) {
    // m_ratio is height over width. With width 200 and ratio 0.7 the sheet becomes 210 wide and,
    // further down, 147 high. This must come before the scale, which is taken from the widened
    // width.
    m_width = m_width * m_ratio * 1.5;
  }
  // A paper drawn zero pixels wide has no scale; keep the previous one.
  if (known && m_width != 0.0) {
    // A 210 mm paper drawn 185 pixels wide gives about 1.135 mm per pixel. The same scale serves
    // both axes.
    m_scale = paper.widthMm / m_width;
  }
  m_height = m_width * m_ratio;
  // Four spare pixels keep the right and bottom outline inside the widget. The bounds hold the
  // size within what QWidget accepts.
  setFixedSize(qBound(0, saturatingInt(m_width + 4), QWIDGETSIZE_MAX),
               qBound(0, saturatingInt(m_height + 4), QWIDGETSIZE_MAX));
  // Same rectangle as in paintEvent, set here as well because the conversions divide by it and may
  // run before a paint.
  m_paper = QRectF(0, 0, m_width, m_height + 0.5);
  rebuildRect();
  update();
  // The edges keep their widget pixels across a paper change, so their values in units differ now
  // and listeners need them again.
  refreshView();
}

void cutDialog::setCutRectStartX(double x) {
  double v;
  // Only the left edge moves; the right edge stays, so the width changes too. With edges 10 and
  // 50, a start at 20 leaves a width of 30. The range isn't checked here.
  if (toWidgetX(x, m_factor, &v)) {
    m_x1 = v;
    rebuildRect();
  }
  update();
}

void cutDialog::setCutRectStartY(double y) {
  double v;
  if (toWidgetY(y, m_factor, &v)) {
    m_y1 = v;
    rebuildRect();
  }
  update();
}

void cutDialog::setCutRectWidth(double width) {
  double v;
  if (toWidgetX(width, m_factor, &v)) {
    // The width is measured from the current left edge, so a caller setting both has to set the
    // start first.
    m_x2 = m_x1 + v;
    rebuildRect();
  }
  update();
}

void cutDialog::setCutRectHeight(double height) {
  double v;
  if (toWidgetY(height, m_factor, &v)) {
    m_y2 = m_y1 + v;
    rebuildRect();
  }
  update();
}

void cutDialog::setCutRectMM(QRectF& rect) {
  double x, y, w, h;
  // All four values are converted before an edge is touched, so one failure leaves the whole
  // rectangle as it was. The factor 1.0 means millimetres whatever unit is displayed.
  if (toWidgetX(rect.x(), 1.0, &x) && toWidgetY(rect.y(), 1.0, &y) && toWidgetX(rect.width(), 1.0, &w) &&
      toWidgetY(rect.height(), 1.0, &h)) {
    m_x1 = x;
    m_y1 = y;
    m_x2 = x + w;
    m_y2 = y + h;
    rebuildRect();
  }
  update();
}

void cutDialog::setCutRectPixel(QRectF& rect) {
  // Taken fresh instead of from m_factor, which holds the display unit's factor and may be
  // millimetres or inches.
  const double g = pixelFactor();
  double x, y, w, h;
  if (toWidgetX(rect.x(), g, &x) && toWidgetY(rect.y(), g, &y) && toWidgetX(rect.width(), g, &w) &&
      toWidgetY(rect.height(), g, &h)) {
    m_x1 = x;
    m_y1 = y;
    m_x2 = x + w;
    m_y2 = y + h;
    rebuildRect();
  }
  update();
}

// Uses m_width and m_height directly, so it doesn't depend on m_paper having been filled.
QSizeF cutDialog::getPaperSize() const { return QSizeF(m_width * m_scale * m_factor, m_height * m_scale * m_factor); }

QSizeF cutDialog::getCutRectSize() const {
  return QSizeF(toUnitX(m_rect.width(), m_factor), toUnitY(m_rect.height(), m_factor));
}

QPointF cutDialog::getCutRectStartPos() const { return QPointF(toUnitX(m_x1, m_factor), toUnitY(m_y1, m_factor)); }

QRectF cutDialog::getCutRectMM() const {
  return QRectF(toUnitX(m_x1, 1.0), toUnitY(m_y1, 1.0), toUnitX(m_rect.width(), 1.0), toUnitY(m_rect.height(), 1.0));
}

QRectF cutDialog::getCutRectPixel() const {
  const double g = pixelFactor();
  return QRectF(toUnitX(m_x1, g), toUnitY(m_y1, g), toUnitX(m_rect.width(), g), toUnitY(m_rect.height(), g));
}

int cutDialog::getCutRectRight() const { return saturatingInt(toUnitX(m_rect.x() + m_rect.width(), m_factor)); }

int cutDialog::getCutRectBottom() const { return saturatingInt(toUnitY(m_rect.y() + m_rect.height(), m_factor)); }

void cutDialog::emitValues(bool refresh) {
  double x = toUnitX(m_x1, m_factor);
  double y = toUnitY(m_y1, m_factor);
  double w = toUnitX(m_rect.width(), m_factor);
  double h = toUnitY(m_rect.height(), m_factor);
  if (m_unit == SIZE_PIXEL) {
    // In pixels, a refresh rounds the start, so that 100 set by a caller and converted back as
    // 99.9996 still reads 100. During a drag the same value reads 99. The size is truncated in
    // both cases.
    if (refresh) {
      x = QString::number(x, 'f', 0).toDouble();
      y = QString::number(y, 'f', 0).toDouble();
    } else {
      x = std::trunc(x);
      y = std::trunc(y);
    }
    w = std::trunc(w);
    h = std::trunc(h);
  } else {
    x = twoDecimals(x);
    y = twoDecimals(y);
    w = twoDecimals(w);
    h = twoDecimals(h);
  }
  emit cutRectX(x);
  emit cutRectY(y);
  emit cutRectWidth(w);
  emit cutRectHeight(h);
}

void cutDialog::refreshView() { emitValues(true); }

// m_outside is left alone. With no part flagged and m_outside false, dragTo moves the whole
// rectangle.
void cutDialog::initAllCorner() {
  m_nearLeft = m_nearRight = m_nearBottom = m_nearTop = false;
  m_leftEdge = m_rightEdge = m_topEdge = m_bottomEdge = false;
  m_topLeft = m_topRight = m_bottomLeft = m_bottomRight = false;
}

void cutDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen pen(QColor(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  painter.setPen(pen);

  // Ruler: paper outline, gray guides at a quarter, half and three quarters, ticks every t
  // pixels (longer every 5 t) along all four edges.
  m_paper = QRectF(0, 0, m_width, m_height + 0.5);
  painter.drawRect(m_paper);
  // The step is a divisor in the modulo tests below, so it must not be zero.
  const int t = m_tickStep > 0 ? m_tickStep : 4;
  const int w = saturatingInt(m_width);
  const int h = saturatingInt(m_height);
  // Puts the pen back to black afterwards, because the ticks drawn in the same loop pass rely on
  // it.
  auto guide = [&](const QLine& line) {
    pen.setColor(QColor(Qt::gray));
    painter.setPen(pen);
    painter.drawLine(line);
    pen.setColor(QColor(Qt::black));
    painter.setPen(pen);
  };
  for (int i = 6; i <= m_width - 6; ++i) {
    // The guide positions are cut to whole pixels to be comparable with i: a width of 185 puts
    // them at 46, 92 and 138.
    if (i == saturatingInt(m_width * 0.5) || i == saturatingInt(m_width * 0.25) ||
        i == saturatingInt(m_width * 3 * 0.25)) {
      guide(QLine(i, 0, i, h));
    }
    if (i % t == 0) {
      painter.drawLine(i, saturatingInt(m_height - 4), i, h);
      painter.drawLine(i, 0, i, 4);
    }
    // With t = 4 the short ticks fall on 8, 12, 16 and so on, and at 20, 40 and 60 a long tick is
    // drawn over the short one.
    if (i % (5 * t) == 0) {
      painter.drawLine(i, saturatingInt(m_height - 8), i, h);
      painter.drawLine(i, 0, i, 8);
    }
  }
  for (int j = 6; j <= m_height - 6; ++j) {
    if (j == saturatingInt(m_height * 0.5) || j == saturatingInt(m_height * 0.25) ||
        j == saturatingInt(m_height * 3 * 0.25)) {
      guide(QLine(0, j, w, j));
    }
    if (j % t == 0) {
      painter.drawLine(0, j, 4, j);
      painter.drawLine(w, j, saturatingInt(m_width - 4), j);
    }
    if (j % (5 * t) == 0) {
      painter.drawLine(0, j, 8, j);
      painter.drawLine(w, j, saturatingInt(m_width - 8), j);
    }
  }

  // Crop rectangle, its outline pulled in at the far edges so that it stays visible.
  rebuildRect();
  // A copy, so that pulling in the outline doesn't change the values that the getters and signals
  // report.
  QRectF d = m_rect;
  if (m_width < d.x() + d.width() + 6) {
    // On a sheet 185 wide, a crop from 10 to 185 is drawn 169 wide and ends at 179.
    d.setWidth(m_width - 6 - d.x());
  }
  if (m_height < d.y() + d.height() + 2) {
    d.setHeight(m_height - 2 - d.y());
  }
  pen.setColor(QColor(Qt::green));
  painter.setPen(pen);
  painter.drawRect(d);
  pen.setColor(QColor(Qt::red));
  painter.setPen(pen);
  painter.setBrush(QBrush(QColor(Qt::red)));
  const double left = d.x(), top = d.y(), right = d.x() + d.width(), bottom = d.y() + d.height();
  const double midX = d.x() + d.width() / 2, midY = d.y() + d.height() / 2;
  const QPointF handles[8] = {{left, midY},    {left, top},   {left, bottom}, {right, top},
                              {right, bottom}, {right, midY}, {midX, top},    {midX, bottom}};
  for (const QPointF& p : handles) {
    painter.drawEllipse(QRect(saturatingInt(p.x() - 2), saturatingInt(p.y() - 2), 4, 4));
  }

  // Shade the paper outside the crop rectangle.
  QPainterPath sheet;
  sheet.addRect(m_paper);
  QPainterPath crop;
  // Typed values can leave m_rect with a negative size. The real rectangle is used here, not the
  // pulled-in copy, so the shading shows the true crop.
  crop.addRect(m_rect.normalized());
  painter.setOpacity(0.7);
  painter.fillPath(sheet.subtracted(crop), QColor(Qt::gray));
  painter.setOpacity(1.0);

  if (m_pressed) {
    // Drag values are sent from the paint, so several moves merged into one repaint send one set.
    // A left press also repaints and therefore emits even without movement.
    emitValues(false);
  }
}

// Runs only while no drag is on. It leaves at most one edge or corner flag set, and dragTo keeps
// using that choice until the drag ends.
void cutDialog::mousePosition(const QPoint& pos) {
  m_leftEdge = m_rightEdge = m_topEdge = m_bottomEdge = false;
  m_topLeft = m_topRight = m_bottomLeft = m_bottomRight = false;
  const double px = pos.x(), py = pos.y();
  const double right = m_rect.x() + m_rect.width();
  const double bottom = m_rect.y() + m_rect.height();
  // Each test looks at the whole edge line, whatever the other coordinate.
  m_nearLeft = std::fabs(px - m_rect.x()) < kGrabPixels;
  m_nearRight = std::fabs(px - right) < kGrabPixels;
  m_nearBottom = std::fabs(py - bottom) < kGrabPixels;
  m_nearTop = std::fabs(py - m_rect.y()) < kGrabPixels;
  // With a left edge at 10, pointer x = 6 is near it and x = 5 is already outside. A pointer close
  // to the line of an edge but far along it is both near and outside; the edge flag wins in
  // dragTo.
  m_outside = m_rect.x() - px >= kGrabPixels || px - right >= kGrabPixels || m_rect.y() - py >= kGrabPixels ||
              py - bottom >= kGrabPixels;

  const bool nearSide = m_nearLeft || m_nearRight;
  const bool nearEnd = m_nearTop || m_nearBottom;
  if (nearSide && !nearEnd) {
    setCursor(Qt::SizeHorCursor);
  } else if (nearEnd && !nearSide) {
    setCursor(Qt::SizeVerCursor);
  } else if (nearSide && nearEnd) {
    const bool falling = (m_nearLeft && m_nearTop) || (m_nearRight && m_nearBottom);
    setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
  } else {
    setCursor(m_outside ? Qt::ArrowCursor : Qt::SizeAllCursor);
    m_nearLeft = m_nearRight = m_nearBottom = m_nearTop = false;
  }

  // Left and right can both be near only when the rectangle is under 10 pixels wide, which set
  // values allow. Left then wins, and top wins over bottom.
  if (m_nearLeft) {
    m_topLeft = m_nearTop;
    m_bottomLeft = !m_nearTop && m_nearBottom;
    m_leftEdge = !m_nearTop && !m_nearBottom;
  } else if (m_nearRight) {
    m_topRight = m_nearTop;
    m_bottomRight = !m_nearTop && m_nearBottom;
    m_rightEdge = !m_nearTop && !m_nearBottom;
  } else if (m_nearTop) {
    m_topEdge = true;
  } else if (m_nearBottom) {
    m_bottomEdge = true;
  }
}

// Applies the step to the edges, clamps them to the sheet, then checks the minimum size. m_rect
// still holds the previous step throughout and serves as the fallback, so it must not be rebuilt
// earlier.
void cutDialog::dragTo(const QPoint& pos) {
  const double px = pos.x(), py = pos.y();
  if (m_leftEdge) {
    m_x1 = px;
  } else if (m_rightEdge) {
    m_x2 = px;
  } else if (m_topEdge) {
    m_y1 = py;
  } else if (m_bottomEdge) {
    m_y2 = py;
  } else if (m_topLeft) {
    m_x1 = px;
    m_y1 = py;
  } else if (m_bottomLeft) {
    m_y2 = py;
    m_x1 = px;
  } else if (m_topRight) {
    m_x2 = px;
    m_y1 = py;
  } else if (m_bottomRight) {
    m_x2 = px;
    m_y2 = py;
  } else if (!m_outside) {
    // Move the whole rectangle; a step that would leave the paper is dropped for that axis.
    int dx = saturatingInt(m_lastX - px);
    int dy = saturatingInt(m_lastY - py);
    if (m_x1 - dx < 0 || m_paper.x() + m_paper.width() < m_x2 - dx) {
      dx = 0;
    }
    if (m_y1 - dy < 0 || m_paper.y() + m_paper.height() < m_y2 - dy) {
      dy = 0;
    }
    m_x1 = m_rect.x() - dx;
    m_x2 = m_rect.x() + m_rect.width() - dx;
    m_y1 = m_rect.y() - dy;
    m_y2 = m_rect.y() + m_rect.height() - dy;
  }
  // Updated even when the step was dropped, so after pushing against the paper's border the
  // rectangle follows as soon as the pointer turns back.
  m_lastX = px;
  m_lastY = py;

  if (m_x1 <= 0) {
    m_x1 = 0;
  }
  if (m_y1 <= 0) {
    m_y1 = 0;
  }
  if (m_x2 >= m_paper.width()) {
    m_x2 = m_paper.x() + m_paper.width();
  }
  if (m_y2 >= m_paper.height()) {
    m_y2 = m_paper.y() + m_paper.height();
  }
  // Never 10 pixels or less wide or high, never turned over: such a step is undone.
  if (std::fabs(m_x1 - m_x2) <= kMinSidePixels || m_x2 < m_x1) {
    // With the right edge at 50, a left edge dragged to 39 stays, while 40 leaves exactly 10
    // pixels and is undone. Both x edges go back together; the y edges are judged separately.
    m_x1 = m_rect.x();
    m_x2 = m_rect.x() + m_rect.width();
  }
  if (std::fabs(m_y1 - m_y2) <= kMinSidePixels || m_y2 < m_y1) {
    m_y1 = m_rect.y();
    m_y2 = m_rect.y() + m_rect.height();
  }
  // The next step measures from this one even when no paint comes in between.
  rebuildRect();
  update();
}

void cutDialog::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = wholePixels(event->localPos());
  m_lastX = pos.x();
  m_lastY = pos.y();
  // Pressing another button during a left drag sets this to false and so ends the drag. Which part
  // is grabbed was settled by the last move before the press.
  m_pressed = event->button() == Qt::LeftButton;
  update();
}

void cutDialog::mouseReleaseEvent(QMouseEvent*) {
  m_pressed = false;
  update();
}

void cutDialog::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = wholePixels(event->localPos());
  // The hit test is skipped during a drag. Otherwise a fast pointer could leave the grabbed edge
  // and switch to another part halfway.
  if (m_pressed) {
    dragTo(pos);
  } else {
    mousePosition(pos);
  }
}

void cutDialog::enterEvent(QEvent*) { emit lineEditEnable(false); }

void cutDialog::leaveEvent(QEvent*) { emit lineEditEnable(true); }
