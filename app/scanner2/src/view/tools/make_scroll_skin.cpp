// Draws the scrollbar skin of the page widgets into PNG files (run by the build; see usage below).
//
// Usage: make_scroll_skin <output folder>
// Writes the 24 images that the main window installs from ":images/image_rsc/scroll/": arrows of
// 16 x 16 in three states, tracks of 16 x 16 (stretched whole), sliders of 204 x 16 and 16 x 204 in
// three states whose stretchable middle is (4, 0, 196, 16) and (0, 4, 16, 196), and the corner.
// The drawing is fixed (no randomness, no fonts, no time), so the files are the same on every run
// with the same Qt; each carries the command that made it in its "Description" text.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cstdio>

namespace {

const char* const kDescription =
    "Scrollbar skin of the page widgets. Made by app/scanner2/src/view/tools/make_scroll_skin.cpp; "
    "regenerate with: cmake --build <build folder> --target ZtImgViewSkin";

// Colours of the three states: normal, hover ("Hot"), pressed ("Push").
const char* const kStateNames[3] = {"Normal", "Hot", "Push"};
const QColor kTrack(238, 238, 238);
const QColor kTrackEdge(218, 218, 218);
const QColor kArrowFace[3] = {QColor(238, 238, 238), QColor(218, 224, 232), QColor(190, 202, 218)};
const QColor kArrowGlyph[3] = {QColor(120, 120, 120), QColor(70, 80, 96), QColor(40, 48, 64)};
const QColor kSliderFace[3] = {QColor(196, 196, 196), QColor(160, 168, 180), QColor(122, 134, 152)};
const QColor kSliderEdge[3] = {QColor(176, 176, 176), QColor(140, 148, 160), QColor(102, 114, 132)};

bool Save(QImage image, const QString& folder, const QString& name) {
  image.setText("Description", kDescription);
  const QString path = QDir(folder).filePath(name);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "make_scroll_skin: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Arrow square with a triangle pointing left, right, up or down (direction 0..3).
QImage Arrow(int direction, int state) {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  p.fillRect(image.rect(), kArrowFace[state]);
  // The track's edge toward the page runs on through the arrows.
  p.fillRect(direction < 2 ? QRect(0, 0, 16, 1) : QRect(0, 0, 1, 16), kTrackEdge);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPolygonF triangle;
  switch (direction) {
    case 0:
      triangle << QPointF(5, 8) << QPointF(10, 4) << QPointF(10, 12);
      break;
    case 1:
      triangle << QPointF(11, 8) << QPointF(6, 4) << QPointF(6, 12);
      break;
    case 2:
      triangle << QPointF(8, 5) << QPointF(4, 10) << QPointF(12, 10);
      break;
    default:
      triangle << QPointF(8, 11) << QPointF(4, 6) << QPointF(12, 6);
      break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kArrowGlyph[state]);
  p.drawPolygon(triangle);
  return image;
}

// Track square with a thin edge toward the page (top for the horizontal bar, left for the vertical).
QImage Track(bool horizontal) {
  QImage image = Blank(16, 16);
  QPainter p(&image);
  p.fillRect(image.rect(), kTrack);
  p.fillRect(horizontal ? QRect(0, 0, 16, 1) : QRect(0, 0, 1, 16), kTrackEdge);
  return image;
}

// Slider of 204 x 16 (or 16 x 204): a rounded bar inset by 3 pixels across its thickness. Its left
// (top) end lies inside the first 4 pixels and its right (bottom) end inside the last 8, the parts
// that the nine-patch drawing keeps unscaled, so any slider length shows round ends.
QImage Slider(bool horizontal, int state) {
  QImage image = horizontal ? Blank(204, 16) : Blank(16, 204);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF body = horizontal ? QRectF(0.5, 3.5, 200, 9) : QRectF(3.5, 0.5, 9, 200);
  QPainterPath path;
  path.addRoundedRect(body, 3.5, 3.5);
  p.setPen(QPen(kSliderEdge[state], 1));
  p.setBrush(kSliderFace[state]);
  p.drawPath(path);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_scroll_skin <output folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "make_scroll_skin: cannot create %s\n", argv[1]);
    return 1;
  }
  bool ok = true;
  const char* const arrowNames[4] = {"left", "right", "top", "bottom"};
  for (int direction = 0; direction < 4; ++direction)
    for (int state = 0; state < 3; ++state)
      ok &= Save(Arrow(direction, state), folder,
                 QString("%1_%2.png").arg(arrowNames[direction]).arg(kStateNames[state]));
  for (int state = 0; state < 3; ++state) {
    ok &= Save(Slider(true, state), folder, QString("hScrollSlider_%1.png").arg(kStateNames[state]));
    ok &= Save(Slider(false, state), folder, QString("vScrollSlider_%1.png").arg(kStateNames[state]));
  }
  ok &= Save(Track(true), folder, "hScrollImage.png");
  ok &= Save(Track(false), folder, "vScrollImage.png");
  QImage corner = Blank(16, 16);
  corner.fill(kTrack);
  corner.setPixelColor(0, 0, kTrackEdge);  // where the edges of the two tracks meet
  ok &= Save(corner, folder, "nullScrollImage.png");
  return ok ? 0 : 1;
}
