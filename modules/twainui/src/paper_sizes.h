// Paper-size table of the crop-area tool: height-to-width ratio and width in millimetres by name.
#ifndef PAPER_SIZES_H
#define PAPER_SIZES_H

#include <QString>

struct PaperSize {
  double ratio;    // height / width
  double widthMm;  // the paper width the drawing's scale is derived from
};

// Exact, case-sensitive lookup of a paper name in the language pack's default language
// ("A4", "A4横向", ...). "匹配原始尺寸" depends on the resolution, compared exactly with 100,
// 150, 200 and 240 dpi. Returns false, leaving `size` alone, for a name (or resolution) not
// in the table.
bool lookupPaperSize(const QString& name, double dpi, PaperSize* size);

#endif
