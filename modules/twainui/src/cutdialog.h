// Crop-area widget: a sheet drawn to scale with rulers, and the crop rectangle dragged on it.
#ifndef CUTDIALOG_H
#define CUTDIALOG_H

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace Ui {
class cutDialog;
}

// Display unit of the crop area; pixels are scan pixels at the current resolution.
enum SIZETYPE { SIZE_MM = 0, SIZE_INCH = 1, SIZE_PIXEL = 2 };

// Lengths are stored as widget pixels and converted on the way in and out: millimetres are
// the paper's scale, inches millimetres x 0.03937, scan pixels millimetres x dpi x 0.03937.
class cutDialog : public QWidget {
  Q_OBJECT

 public:
  explicit cutDialog(QWidget* parent = nullptr);
  ~cutDialog() override;

  void setDpiValue(double dpi);
  void setSizeType(const SIZETYPE& type);
  // Looks the name up in the paper-size table and fixes the widget's size; width is the
  // paper's drawn width in widget pixels (widened for landscape names).
  void setPaperSize(QString name, int width);

  // Values in the current unit. A value that cannot be converted (resolution 0 in pixel
  // unit, no paper scale) leaves the rectangle as it is. The getters see a change at once,
  // without waiting for the next paint.
  void setCutRectStartX(double x);
  void setCutRectStartY(double y);
  void setCutRectWidth(double width);
  void setCutRectHeight(double height);
  void setCutRectMM(QRectF& rect);
  void setCutRectPixel(QRectF& rect);

  QSizeF getPaperSize() const;
  QSizeF getCutRectSize() const;
  QPointF getCutRectStartPos() const;
  QRectF getCutRectMM() const;
  QRectF getCutRectPixel() const;
  int getCutRectRight() const;
  int getCutRectBottom() const;

  void refreshView();
  void initAllCorner();

 signals:
  void cutRectX(double x);
  void cutRectY(double y);
  void cutRectWidth(double w);
  void cutRectHeight(double h);
  void lineEditEnable(bool b);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double toUnitX(double d, double g) const;
  double toUnitY(double d, double g) const;
  bool toWidgetX(double u, double g, double* out) const;
  bool toWidgetY(double u, double g, double* out) const;
  double pixelFactor() const;
  void rebuildRect();
  void mousePosition(const QPoint& pos);
  void dragTo(const QPoint& pos);
  void emitValues(bool refresh);

  Ui::cutDialog* ui;
  double m_x1 = 10.0;
  double m_y1 = 10.0;
  double m_x2 = 50.0;
  double m_y2 = 50.0;
  double m_lastX = 0.0;
  double m_lastY = 0.0;
  QRectF m_rect;
  QRectF m_paper;
  QString m_paperName;
  double m_width = 185.0;
  double m_height = 260.0;
  int m_tickStep = 8;
  SIZETYPE m_unit = SIZE_MM;
  double m_dpi = 1.0;
  double m_ratio = 260.0 / 185.0;
  double m_scale = 1.0;  // millimetres per widget pixel; set from the paper table
  double m_factor = 1.0;
  bool m_pressed = false;
  bool m_nearLeft = false;
  bool m_nearRight = false;
  bool m_nearBottom = false;
  bool m_nearTop = false;
  bool m_leftEdge = false;
  bool m_rightEdge = false;
  bool m_topEdge = false;
  bool m_bottomEdge = false;
  bool m_topLeft = false;
  bool m_topRight = false;
  bool m_bottomLeft = false;
  bool m_bottomRight = false;
  bool m_outside = false;
};

#endif
