// Draws the administrator picture of the sign-in dialog into a PNG file (run by the build).
//
// Usage: make_admin_icon <output file>
// A 40 x 40 figure with a key, shown scaled in the dialog's 20 x 20 label. Fixed drawing (no fonts, no
// randomness), so the file is the same on every run with the same Qt.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_admin_icon <output file>\n");
    return 2;
  }
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(45, 105, 190));
  p.drawEllipse(QRectF(12, 3, 16, 16));  // head
  QPainterPath body;
  body.moveTo(4, 38);
  body.cubicTo(4, 24, 36, 24, 36, 38);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(235, 175, 40));  // the key of the administrator
  p.drawEllipse(QRectF(25, 22, 10, 10));
  p.drawRect(QRectF(31, 30, 3, 9));
  p.end();
  image.setText("Description", "make_admin_icon <output file> (app/scanner2/src/admin/tools)");
  return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
