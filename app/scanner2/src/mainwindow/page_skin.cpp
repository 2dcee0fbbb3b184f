// Loads the scroll-bar skin images from the program's resources.
#include "mainwindow/page_skin.h"

namespace {
// Builds the shared skin from resource images by file name; loadStates fills each button and
// slider in the order normal, hot, push, which applyPageSkin relies on when it passes entries 0, 1
// and 2 to a widget.
QImage skinImage(const QString& name) { return QImage(":images/image_rsc/scroll/" + name); }

void loadStates(QImage (&states)[3], const QString& part) {
  states[0] = skinImage(part + "_Normal.png");
  states[1] = skinImage(part + "_Hot.png");
  states[2] = skinImage(part + "_Push.png");
}
}  // namespace

PageSkin loadPageSkin() {
  PageSkin skin;
  skin.corner = skinImage("nullScrollImage.png");
  skin.hTrack = skinImage("hScrollImage.png");
  skin.vTrack = skinImage("vScrollImage.png");
  loadStates(skin.left, "left");
  loadStates(skin.right, "right");
  loadStates(skin.top, "top");
  loadStates(skin.bottom, "bottom");
  loadStates(skin.hSlider, "hScrollSlider");
  loadStates(skin.vSlider, "vScrollSlider");
  return skin;
}
