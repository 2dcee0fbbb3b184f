// Skinned scrollbars that a page widget draws inside its own client area: skin, geometry, hit test, drag.
#ifndef ZTSCROLLBARS_H
#define ZTSCROLLBARS_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

#include "ZtBaseDef.h"
#include "ZtImgViewDef.h"

class QPainter;

// One horizontal bar along the bottom edge and one vertical bar along the right edge, each with two
// arrows, a track and a proportional slider, and a corner square where both meet. The owner widget
// supplies its size and its content rectangle and decides which bars are shown (m_hScroll, m_vScroll);
// this component answers where every part lies, which part is under a point, how a slider drag moves
// the content, and paints the bars. Every skin image is a copy owned here.
class ZTIMGVIEW_API ZtScrollBars {
 public:
  // Part of the bars under a point; 1 to 4 form the horizontal bar, 5 to 8 the vertical one.
  enum MouseStatus {
    None = 0,
    HScroll = 1,
    HScrollSlider = 2,
    HScrollLeft = 3,
    HScrollRight = 4,
    VScroll = 5,
    VScrollSlider = 6,
    VScrollTop = 7,
    VScrollBottom = 8,
    NullScroll = 9,
  };

  // Where the owner's whole content lies, in widget pixels (right and bottom exclusive), possibly
  // beyond the widget's edges; -left and -top are the scroll offsets.
  struct Content {
    double left;
    double top;
    double right;
    double bottom;
  };

  // Whether a part is one of the four arrow buttons (they scroll in steps and repeat while held).
  static bool isArrow(MouseStatus part) {
    return part == HScrollLeft || part == HScrollRight || part == VScrollTop || part == VScrollBottom;
  }

  // Ranges of the two sizes, in pixels.
  static constexpr int kMinScrollSize = 10;
  static constexpr int kMaxScrollSize = 20;
  static constexpr int kMinSliderSize = 8;
  static constexpr int kMaxSliderSize = 64;

  ZtScrollBars();
  ~ZtScrollBars();
  ZtScrollBars(const ZtScrollBars&) = delete;
  ZtScrollBars& operator=(const ZtScrollBars&) = delete;

  // Skin setters. A null image clears its slot; an image whose copy is null is ignored (the slot keeps
  // its image and centre); otherwise the copy replaces the slot's image. A centre (right and bottom
  // exclusive) is applied with its image and must lie inside it with positive extents, else the
  // whole image is the centre. The owner decides beforehand whether the call is refused.
  void setHScrollLeftImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  void setHScrollRightImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  void setVScrollTopImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  void setVScrollBottomImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  void setHScrollImage(const QImage* image, const ZtRect* centre);
  void setVScrollImage(const QImage* image, const ZtRect* centre);
  void setHScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                             const ZtRect* hoverCentre, const QImage* pressed, const ZtRect* pressedCentre);
  void setVScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                             const ZtRect* hoverCentre, const QImage* pressed, const ZtRect* pressedCentre);
  void setNullScrollImage(const QImage* image);

  // Part rectangles (x, y, width, height) in a widget of the given size. Each needs its own bar shown;
  // getNullScrollPos needs both.
  QRect getHScrollLeftPos(const QSize& widget) const;
  QRect getHScrollRightPos(const QSize& widget) const;
  QRect getHScrollPos(const QSize& widget) const;
  QRect getVScrollTopPos(const QSize& widget) const;
  QRect getVScrollBottomPos(const QSize& widget) const;
  QRect getVScrollPos(const QSize& widget) const;
  QRect getNullScrollPos(const QSize& widget) const;
  // Slider rectangles; an empty QRect when the bar has no room for a slider or the content is empty.
  QRect getHScrollSliderPos(const QSize& widget, const Content& content) const;
  QRect getVScrollSliderPos(const QSize& widget, const Content& content) const;

  // The part under a widget point (edges count as inside), or None.
  MouseStatus hitTest(const QPoint& pos, const QSize& widget, const Content& content) const;

  // How far the content moves (its left and right, or top and bottom, decrease by the result) when
  // the pressed slider is dragged by `offset` pixels along its bar. False, with nothing to move, when
  // the bar is too short for a slider or the content is empty.
  bool sliderDragDelta(bool horizontal, int offset, const QSize& widget, const Content& content, float* delta) const;

  // Paints the shown bars and the corner over the content; the owner calls it last.
  void DrawScroll(QPainter& painter, const QSize& widget, const Content& content) const;

  // Nine-patch drawing: corners keep their pixel size, edges stretch along one axis, the centre along
  // both; a target smaller than the borders gets the whole image scaled. Does nothing for a null image.
  static void DrawImage(QPainter& painter, const QRect& target, const QImage* image, const QRect& centre);

  // Thickness S of both bars (10..20) and minimum slider length M (8..64), in pixels.
  int m_scrollSize = 10;
  int m_minScrollSliderSize = 8;
  // Bars currently shown; the owner sets them whenever it lays out its content.
  bool m_hScroll = false;
  bool m_vScroll = false;
  // Part pressed with the left button and not yet released, part under the mouse, and the mouse
  // position of the press (moved along while a slider is dragged; (-1, -1) when nothing is pressed).
  MouseStatus m_pressStatus = None;
  MouseStatus m_moveStatus = None;
  QPoint m_pressPos{-1, -1};

 private:
  // One skin image with the stretchable middle used by the nine-patch drawing (tracks and sliders).
  struct Slot {
    std::unique_ptr<QImage> image;
    QRect centre;
  };
  struct SliderSpan;

  static bool StoreImage(Slot& slot, const QImage* image);
  static void StoreImageWithCentre(Slot& slot, const QImage* image, const ZtRect* centre);
  bool sliderSpan(bool horizontal, const QSize& widget, const Content& content, SliderSpan* span) const;
  MouseStatus hitTestH(const QPoint& pos, const QSize& widget, const Content& content) const;
  MouseStatus hitTestV(const QPoint& pos, const QSize& widget, const Content& content) const;
  void drawBar(QPainter& painter, bool horizontal, const QSize& widget, const Content& content) const;

  // Arrays of three are the normal, hover and pressed states.
  Slot m_leftImages[3];
  Slot m_rightImages[3];
  Slot m_topImages[3];
  Slot m_bottomImages[3];
  Slot m_hTrackImage;
  Slot m_vTrackImage;
  Slot m_hSliderImages[3];
  Slot m_vSliderImages[3];
  Slot m_cornerImage;
};

#endif
