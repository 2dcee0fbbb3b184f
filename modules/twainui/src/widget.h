// Tone-curve editor: five channels of key points, their polynomial curves and lookup vectors.
#ifndef WIDGET_H
#define WIDGET_H

#include <QColor>
#include <QList>
#include <QPoint>
#include <QVector>
#include <QWidget>

class QPainter;

namespace Ui {
class Widget;
}

// Channels are numbered as the tone-curve dialog's channel box lists them:
// 0 RGB (master curve), 1 gray, 2 red, 3 blue, 4 green.
// A key list holds 2 to 4 points: element 0 the left end point, element 1 the right end point,
// elements 2 and 3 inner points in the order they were added. Levels are nominally 0 to 255.
class Widget : public QWidget {
  Q_OBJECT

 public:
  explicit Widget(QWidget* parent = nullptr);
  ~Widget() override;

  void initInterface();
  void initAllLstPnt();
  void updateCurLinePnt(const int& channel);
  void initSelectColLine(const int& channel);

  // Lists of more than four points are ignored. The RGB and gray setters also replace the
  // key list being edited; all of them recompute the channel's curve and repaint.
  void setRgbKeyPoint(const QList<QPoint>& points);
  void setGrayKeyPoint(const QList<QPoint>& points);
  void setRedKeyPoint(const QList<QPoint>& points);
  void setGreenKeyPoint(const QList<QPoint>& points);
  void setBlueKeyPoint(const QList<QPoint>& points);

  // Store a channel's key list and compute its curve; no repaint, no size check.
  void setLstPnt_RGB(const QList<QPoint>& points);
  void setLstPnt_RED(const QList<QPoint>& points);
  void setLstPnt_GREEN(const QList<QPoint>& points);
  void setLstPnt_BLUE(const QList<QPoint>& points);
  void setLstPnt_GRAY(const QList<QPoint>& points);

  QList<QPoint> getRgbKeyPoint() const;
  QList<QPoint> getRedKeyPoint() const;
  QList<QPoint> getGreenKeyPoint() const;
  QList<QPoint> getBlueKeyPoint() const;
  QList<QPoint> getGrayKeyPoint() const;
  QList<QPoint> getLstPnt_RGB() const;
  QList<QPoint> getLstPnt_GREEN() const;
  QList<QPoint> getLstPnt_BLUE() const;
  QList<QPoint> getLstPnt_GRAY() const;

  // A channel's lookup vector: 256 output levels indexed by input level.
  QVector<int> getRgbALLPoint();
  QVector<int> getRedALLPoint();
  QVector<int> getGreenALLPoint();
  QVector<int> getBlueALLPoint();
  QVector<int> getGrayALLPoint();

  // Histograms drawn behind a channel's curve (counts indexed by level).
  void setHist_RGB(const QVector<int>& hist);
  void setHist_RED(const QVector<int>& hist);
  void setHist_GREEN(const QVector<int>& hist);
  void setHist_BLUE(const QVector<int>& hist);
  void setHist_GRAY(const QVector<int>& hist);
  QVector<int> getHist_RGB() const;
  QVector<int> getHist_RED() const;
  QVector<int> getHist_GREEN() const;
  QVector<int> getHist_BLUE() const;
  QVector<int> getHist_GRAY() const;

  // Move the selected key point, keeping the order of the points.
  void setXCoorVal(const int& level);
  void setYCoorVal(const int& level);

  // Computes the curve of `points` into the last curve samples and table; channel 0 to 4 also
  // refreshes that channel's lookup vector, any other value (-1) none.
  void drawLineFromPoint(QList<QPoint>& points, const int& channel);
  // Copies at most 256 bytes of the last curve table into `buffer` (count bytes are asked for).
  void getCurLineLUT(unsigned char* buffer, unsigned long count);
  QVector<unsigned char> getCurLinePntVec();
  void SetAllLinePnt(QVector<int>& points);
  int caculateAllMi(int base, int exponent);

  void drawCoordinate(QPainter& painter);
  void drawBackColorBySlc(QPainter& painter);
  void drawCoorScale(QPainter& painter);
  void drawCurveByColor(QPainter& painter);
  void drawAllPoint(QPainter& painter);
  void drawBackgroudColor(QPainter& painter, QVector<int>& hist);
  void drawLineByVector(QPainter& painter, QVector<int>& levels);

 signals:
  void dragPointChecked(bool checked);
  void mouseLeaveSig();
  void mouseCoordSig(QPoint pos);
  void lineChangeSig();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QPoint>* keyListOf(int channel);
  QVector<int>* lookupOf(int channel);
  QVector<int>* histOf(int channel);
  bool hasSelection() const;
  QPoint levelsAt(const QPointF& localPos) const;
  void setRampEndStop(const char* endStop);

  Ui::Widget* ui;
  QVector<int> m_histRgb, m_histRed, m_histBlue, m_histGreen, m_histGray;
  QVector<int> m_lutRgb, m_lutRed, m_lutBlue, m_lutGreen, m_lutGray;
  QVector<int> m_spare;
  QVector<unsigned char> m_curveBytes;
  QList<QPoint> m_curKeys;
  QList<QPoint> m_curveSamples;
  QList<QPoint> m_keysGreen, m_keysRed, m_keysBlue, m_keysRgb, m_keysGray;
  QColor m_channelColor;
  unsigned char m_curveTable[256] = {};
  bool m_pressed = false;
  bool m_nearCurve = false;
  bool m_held = false;
  int m_selected = -1;
  int m_channel = 0;
};

#endif
