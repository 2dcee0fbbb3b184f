// ZtImgView: the single-page view widget, zoomed, fitted, panned and rotated, with skinned scrollbars.
#ifndef ZTIMGVIEW_H
#define ZTIMGVIEW_H

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include "ZtBaseDef.h"
#include "ZtImage.h"
#include "ZtImgViewDef.h"
#include "ZtScrollBars.h"

class QImage;

// Shows one page. The view works on its own copy of the page (made with ZtBase_CloneImage), so the
// caller keeps and frees the image it hands over; getImage lends the copy, which stays the view's.
// All operations run on the GUI thread. Setters and display operations return ZtResult: 0 done,
// 1 refused (a mouse operation in progress, or no page for the display operations, or a page shown
// for the scrollbar setters), 3 bad argument, other codes from the base library.
class ZTIMGVIEW_API ZtImgView : public QWidget {
  Q_OBJECT

 public:
  using MouseStatus = ZtScrollBars::MouseStatus;

  explicit ZtImgView(QWidget* parent = nullptr);
  ~ZtImgView() override;

  // Scrollbar skin and sizes; refused while busy or while a page is shown.
  ZtResult setScrollSize(int size);
  ZtResult setMinScrollSliderSize(int size);
  ZtResult setHScrollLeftImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setHScrollRightImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setVScrollTopImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setVScrollBottomImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setHScrollImage(const QImage* image, const ZtRect* centre);
  ZtResult setVScrollImage(const QImage* image, const ZtRect* centre);
  ZtResult setHScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                 const ZtRect* hoverCentre, const QImage* pressed, const ZtRect* pressedCentre);
  ZtResult setVScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                 const ZtRect* hoverCentre, const QImage* pressed, const ZtRect* pressedCentre);
  ZtResult setNullScrollImage(const QImage* image);
  // Whether the bars may be shown at all (off by default, so embedded views never show bars).
  ZtResult enableScroll(bool enable);

  // The page. addImage copies the page (BGR as RGB, BGRA as RGBA, top row first); a page too large
  // to show is refused with ZTBASE_ERR_NOTSUPPORT and a warning, and a failed copy leaves the
  // previous page shown. getImage stores the view's copy (null when empty), still owned by the view.
  ZtResult addImage(ZtImage image);
  // The same for a page the caller hands over: an image already as the view keeps its copy (RGB, RGBA,
  // grey or 1-bit, top row first, its whole area) is kept itself, without a copy; any other is copied
  // as addImage does. The view owns `image` afterwards, whatever the result. It is painted with the next
  // pass of the event loop, not at once.
  ZtResult takeImage(ZtImage image);
  ZtResult clearImage();
  ZtResult getImage(ZtImage* image);

  // Display operations.
  ZtResult realSize();
  ZtResult fitWndSize();
  ZtResult fitWndWidth();
  // The pivot (widget pixels) stays over the same page pixel; null zooms about the display's centre.
  ZtResult zoomIn(const ZtPoint* pivot);
  ZtResult zoomOut(const ZtPoint* pivot);
  ZtResult rotateLeft();
  ZtResult rotateRight();
  ZtResult rotate180();
  ZtResult enableHighQuality(bool enable);
  void Show();
  // Ends a drag over the view and a panning operation, without repainting.
  void reset();
  // Pixel position and colour tooltip under the mouse.
  ZtResult showColorInfo(bool show);

  // Smallest display rectangle of a width x height page in the window: real size when it fits,
  // else the whole-page fit. valid is false (rect all zeros) when anything is not positive.
  static void GetMinShowImageRect(const ZtRect* window, int width, int height, bool& valid, ZtRectF& rect);
  // Gives the rectangle a new size, keeping the pivot (or, when null, the centre) in place.
  static void ResizeShowImageRect(bool& valid, ZtRectF& rect, float width, float height, const ZtPoint* pivot);
  // Centres the rectangle along an axis where it is smaller than the area left free by the shown
  // bars, else pulls it so that it leaves no gap at either side.
  static void recalcShowRect(int width, int height, int scrollSize, bool hScroll, bool vScroll, bool valid,
                             ZtRectF& rect);

  // Scrollbar part under a widget point; None while busy or while the mouse is outside the view.
  MouseStatus getMouseStatus(const QPoint& pos) const;
  // Part rectangles of the shown bars (each needs its bar shown, the corner both).
  QRect getHScrollLeftPos() const;
  QRect getHScrollRightPos() const;
  QRect getHScrollPos() const;
  QRect getHScrollSliderPos() const;
  QRect getVScrollTopPos() const;
  QRect getVScrollBottomPos() const;
  QRect getVScrollPos() const;
  QRect getVScrollSliderPos() const;
  QRect getNullScrollPos() const;

 signals:
  void escape();
  void doubleClicked();
  void mousePos(int x, int y);
  void scaleChanged(double scale);
  void drop(const QObject* source, const QStringList& fileNames);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend struct ZtImgViewProbe;  // white-box access for the tests

  // Qt image over a page copy (a Grayscale8 copy for 1-bit pages); null for other types or no memory.
  static QImage* createQImage(ZtImage image);
  // addImage and takeImage: `take` hands the page over.
  ZtResult showPage(ZtImage image, bool take);

  bool busy() const;
  ZtResult refuseDisplayOperation() const;
  ZtScrollBars::Content content() const;
  double scale() const;
  void endMouseOperations();
  void showMinRect();
  void applyScrollNeed(float width, float height);
  void resizeShowImage(float w, float h, const ZtPoint* pivot);
  void updateMoveStatusAndCursor();
  bool pagePixelAt(const QPoint& pos, int* x, int* y) const;
  ZtResult rotateQuarter(bool left);
  void scrollByTenth(MouseStatus arrow);
  void dragSlider(const QPoint& pos);

  // Page and display (the zoom is not stored: it is the shown width over the page width).
  ZtImage m_image = nullptr;
  QImage* m_qImage = nullptr;
  bool m_showImage = false;
  ZtRectF m_showRect{0, 0, 0, 0};
  bool m_highQuality = true;

  // Scrollbars.
  ZtScrollBars m_scroll;
  bool m_enableScroll = false;

  // Input.
  int m_operate = 0;             // 1 while the page is panned with the left button
  QPoint m_operatePos{-1, -1};   // mouse position at the last panning step
  bool m_mouseIn = false;
  bool m_dragEnter = false;      // a drag carrying URLs is over the view
  bool m_showColorInfo = false;
};

#endif
