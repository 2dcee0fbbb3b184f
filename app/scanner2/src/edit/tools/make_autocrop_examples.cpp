// Draws the before and after example pictures of the auto-crop options dialog into PNG files.
//
// Usage: make_autocrop_examples <output folder>
// Writes the twelve pictures that the dialog loads from ":images/image_rsc/example/": a page lying
// skewed on the black scanner background, the same page cut out, straightened, with its black frame
// filled (along the convex outline, along the exact outline, in the paper's colour or in white), and
// the arrow between the two. The drawing is fixed (no randomness, no fonts, no time), so the files are
// the same on every run with the same Qt; each carries the command that made it in its "Description".
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <cstdio>

namespace {

const char* const kDescription = "make_autocrop_examples <output folder> (app/scanner2/src/edit/tools)";
constexpr int kSize = 100;  // the dialog's picture labels are 100 x 100
const QColor kBackground(18, 18, 18);
const QColor kWhitePaper(250, 250, 248);
const QColor kCreamPaper(238, 226, 190);
const QColor kInk(70, 70, 90);

QImage canvas(const QColor& fill) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// A page of `w` x `h` with a title bar and text lines, centred at `centre`, turned by `degrees`.
QPolygonF pageOutline(QPointF centre, double w, double h, double degrees) {
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.rotate(degrees);
  return t.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h)));
}

void drawText(QPainter& p, QPointF centre, double w, double h, double degrees) {
  p.save();
  p.translate(centre);
  p.rotate(degrees);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRect(QRectF(-w / 2 + 6, -h / 2 + 6, w * 0.5, 4));
  for (int i = 0; i < 6; ++i) {
    const double width = (i % 3 == 2) ? w * 0.45 : w - 12;
    p.drawRect(QRectF(-w / 2 + 6, -h / 2 + 16 + i * 7, width, 2.5));
  }
  p.restore();
}

void drawPage(QPainter& p, const QPolygonF& outline, const QColor& paper, QPointF centre, double w, double h,
              double degrees) {
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  p.drawPolygon(outline);
  drawText(p, centre, w, h, degrees);
}

// A page with a torn corner: its outline is concave, so the convex fill leaves black in the notch.
QPolygonF tornOutline() {
  QPolygonF outline;
  outline << QPointF(18, 14) << QPointF(84, 12) << QPointF(86, 60) << QPointF(70, 66) << QPointF(84, 88)
          << QPointF(16, 88);
  return outline;
}

const QPointF kCentre(50, 50);
constexpr double kPageW = 62, kPageH = 76, kSkew = -9;

QImage skewedOnBlack(const QColor& paper) {
  QImage image = canvas(kBackground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  drawPage(p, pageOutline(kCentre, kPageW, kPageH, kSkew), paper, kCentre, kPageW, kPageH, kSkew);
  return image;
}

QImage cropped() {
  // The bounding box of the skewed page, cut out and scaled to the picture: black corners remain.
  const QRect box = pageOutline(kCentre, kPageW, kPageH, kSkew).boundingRect().toAlignedRect();
  return skewedOnBlack(kWhitePaper).copy(box).scaled(kSize, kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage straightened(bool onBlack) {
  QImage image = canvas(onBlack ? kBackground : kWhitePaper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  drawPage(p, pageOutline(kCentre, kPageW, kPageH, 0), kWhitePaper, kCentre, kPageW, kPageH, 0);
  return image;
}

QImage filledFrame() {
  QImage image = canvas(kWhitePaper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  drawPage(p, pageOutline(kCentre, kPageW, kPageH, kSkew), kWhitePaper, kCentre, kPageW, kPageH, kSkew);
  return image;
}

QImage torn(bool convexFill, bool fill) {
  QImage image = canvas(fill ? kWhitePaper : kBackground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygonF outline = tornOutline();
  if (fill && convexFill) {
    // Outside the convex hull is filled; the notch inside the hull keeps the background.
    QPolygonF hull;
    hull << QPointF(18, 14) << QPointF(84, 12) << QPointF(86, 60) << QPointF(84, 88) << QPointF(16, 88);
    p.setPen(Qt::NoPen);
    p.setBrush(kBackground);
    p.drawPolygon(hull);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kWhitePaper);
  p.drawPolygon(outline);
  drawText(p, QPointF(50, 50), 60, 70, 0);
  return image;
}

QImage colourFill(const QColor& frame) {
  QImage image = canvas(frame);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  drawPage(p, pageOutline(kCentre, kPageW, kPageH, kSkew), kCreamPaper, kCentre, kPageW, kPageH, kSkew);
  return image;
}

QImage arrow() {
  QImage image(30, 30, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.moveTo(3, 11);
  path.lineTo(16, 11);
  path.lineTo(16, 5);
  path.lineTo(27, 15);
  path.lineTo(16, 25);
  path.lineTo(16, 19);
  path.lineTo(3, 19);
  path.closeSubpath();
  p.fillPath(path, QColor(40, 120, 215));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_autocrop_examples <output folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  struct Picture {
    const char* name;
    QImage image;
  } pictures[] = {
      {"example_arrow", arrow()},
      {"example_black_before", skewedOnBlack(kWhitePaper)},
      {"example_crop_after", cropped()},
      {"example_deskew_before", skewedOnBlack(kWhitePaper)},
      {"example_deskew_after", straightened(true)},
      {"example_black_after", filledFrame()},
      {"example_fillblack_before", torn(false, false)},
      {"example_fillblack_convex", torn(true, true)},
      {"example_fillblack_concave", torn(false, true)},
      {"example_fillcolor_before", colourFill(kBackground)},
      {"example_fillcolor_auto", colourFill(kCreamPaper)},
      {"example_fillcolor_default", colourFill(kWhitePaper)},
  };
  for (Picture& picture : pictures) {
    picture.image.setText("Description", kDescription);
    const QString path = folder + "/" + picture.name + ".png";
    if (!picture.image.save(path, "PNG")) {
      std::fprintf(stderr, "make_autocrop_examples: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
