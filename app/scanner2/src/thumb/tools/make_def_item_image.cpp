// Draws the default item image of the thumbnail list (the cell picture of a page whose thumbnail is not
// made yet) into a PNG file; run by the build.
//
// Usage: make_def_item_image <output file>
// The picture is 261 x 196 pixels: a sheet of paper with a folded corner and grey lines of text on a
// transparent ground. The drawing is fixed (no randomness, no fonts, no time), so the file is the same
// on every run with the same Qt; it carries the command that made it in its "Description" text.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_def_item_image <output file>\n");
    return 2;
  }
  const int w = 261;
  const int h = 196;
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A portrait sheet in the middle, its top right corner folded over.
    const double sw = 132;
    const double sh = 176;
    const double x = (w - sw) / 2;
    const double y = (h - sh) / 2;
    const double fold = 30;
    QPainterPath sheet;
    sheet.moveTo(x, y);
    sheet.lineTo(x + sw - fold, y);
    sheet.lineTo(x + sw, y + fold);
    sheet.lineTo(x + sw, y + sh);
    sheet.lineTo(x, y + sh);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(176, 182, 190), 2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(x + sw - fold, y);
    corner.lineTo(x + sw - fold, y + fold);
    corner.lineTo(x + sw, y + fold);
    corner.closeSubpath();
    p.setBrush(QColor(222, 226, 232));
    p.drawPath(corner);
    // Lines of text: a heading, then body lines of varying length.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 158, 170));
    p.drawRoundedRect(QRectF(x + 16, y + 20, 64, 8), 3, 3);
    p.setBrush(QColor(204, 208, 214));
    const double lengths[] = {100, 92, 100, 76, 100, 96, 100, 60, 88, 100, 70};
    for (int i = 0; i < 11; ++i) p.drawRoundedRect(QRectF(x + 16, y + 44 + i * 11, lengths[i], 5), 2, 2);
  }
  image.setText("Description",
                "Default item image of the thumbnail list. Made by "
                "app/scanner2/src/thumb/tools/make_def_item_image.cpp; regenerate with: "
                "cmake --build <build folder> --target WexaScanResources");
  if (!image.save(argv[1], "PNG")) {
    std::fprintf(stderr, "make_def_item_image: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
