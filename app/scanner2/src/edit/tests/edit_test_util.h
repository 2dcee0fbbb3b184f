// Test helpers of the editing dialogs: scene mouse events, test pages and readable Qt values.
#ifndef EDIT_TEST_UTIL_H
#define EDIT_TEST_UTIL_H

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <ostream>

#include <QMetaType>

#include "ZtImage.h"

Q_DECLARE_OPAQUE_POINTER(ZtImage__*)
Q_DECLARE_METATYPE(ZtImage__*)
// Signal spies look the page handle up by its name in the signals.
inline const int kZtImageMetaType = qRegisterMetaType<ZtImage>("ZtImage");

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }

namespace edit_test {

inline void mouse(QGraphicsScene& scene, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  QGraphicsSceneMouseEvent event(type);
  event.setScenePos(at);
  event.setButton(button);
  event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
  QApplication::sendEvent(&scene, &event);
}
inline void press(QGraphicsScene& s, QPointF p, Qt::MouseButton b = Qt::LeftButton) {
  mouse(s, QEvent::GraphicsSceneMousePress, p, b);
}
inline void move(QGraphicsScene& s, QPointF p) { mouse(s, QEvent::GraphicsSceneMouseMove, p); }
inline void release(QGraphicsScene& s, QPointF p, Qt::MouseButton b = Qt::LeftButton) {
  mouse(s, QEvent::GraphicsSceneMouseRelease, p, b);
}
inline void drag(QGraphicsScene& s, QPointF from, QPointF to) {
  press(s, from);
  move(s, to);
  release(s, to);
}

// An RGB page of the given size whose pixel (x, y) is (x % 256, y % 256, 128), as a base-library image
// (the caller destroys it).
inline ZtImage gradientPage(unsigned width, unsigned height) {
  ZtImage image = nullptr;
  ZtBase_CreateImage(width, height, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &image);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(image, &data);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      ZtByte* p = data + static_cast<size_t>(y) * info.widthStep + x * 3;
      p[0] = static_cast<ZtByte>(x % 256);
      p[1] = static_cast<ZtByte>(y % 256);
      p[2] = 128;
    }
  return image;
}

inline int pixelRed(ZtImage image, unsigned x, unsigned y) {
  ZtImagePixel pixel{};
  ZtBase_GetImagePixel(image, x, y, &pixel);
  return pixel.r;
}

}  // namespace edit_test

#endif
