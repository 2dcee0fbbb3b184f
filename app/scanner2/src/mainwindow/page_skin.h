// The scroll-bar skin that the image view and the page list share: one set of images, one place.
#ifndef PAGE_SKIN_H
#define PAGE_SKIN_H

#include <QImage>
#include <QString>

#include "ZtBaseDef.h"

// Images under ":images/image_rsc/scroll/", loaded once per call of loadPageSkin.
struct PageSkin {
  QImage corner, hTrack, vTrack;
  QImage left[3], right[3], top[3], bottom[3];  // normal, hot, push
  QImage hSlider[3], vSlider[3];
  ZtRect hSliderCentre{4, 0, 196, 16};
  ZtRect vSliderCentre{0, 4, 16, 196};
};

PageSkin loadPageSkin();

// Scroll bars of 16 pixels, sliders of at least 20, and the skin; the results are not examined, as the
// widget is new and empty.
template <class Widget>
void applyPageSkin(Widget* widget, const PageSkin& skin) {
  widget->setScrollSize(16);
  widget->setMinScrollSliderSize(20);
  widget->setNullScrollImage(&skin.corner);
  widget->setHScrollImage(&skin.hTrack, nullptr);
  widget->setVScrollImage(&skin.vTrack, nullptr);
  widget->setHScrollLeftImage(&skin.left[0], &skin.left[1], &skin.left[2]);
  widget->setHScrollRightImage(&skin.right[0], &skin.right[1], &skin.right[2]);
  widget->setVScrollTopImage(&skin.top[0], &skin.top[1], &skin.top[2]);
  widget->setVScrollBottomImage(&skin.bottom[0], &skin.bottom[1], &skin.bottom[2]);
  widget->setHScrollSliderImage(&skin.hSlider[0], &skin.hSliderCentre, &skin.hSlider[1], &skin.hSliderCentre,
                                &skin.hSlider[2], &skin.hSliderCentre);
  widget->setVScrollSliderImage(&skin.vSlider[0], &skin.vSliderCentre, &skin.vSlider[1], &skin.vSliderCentre,
                                &skin.vSlider[2], &skin.vSliderCentre);
}

#endif
