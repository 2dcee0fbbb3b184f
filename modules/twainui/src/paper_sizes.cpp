// Paper-size table of the crop-area tool: height-to-width ratio and width in millimetres by name.
#include "paper_sizes.h"

namespace {

// Looks up a paper's proportions and width by scanning a constant table from the top and copying
// out the first row whose name and resolution both fit. A row with resolution 0 fits every
// resolution, so a name listed once per resolution must not also have such a row above the others.
struct PaperRow {
  const char* name;  // UTF-8
  double dpi;        // 0: any resolution
  // The ratio follows the orientation: A4 is 297 / 210 = 1.414 with width 210, its landscape row
  // 210 / 297 = 0.707 with width 297.
  PaperSize size;
};

// "匹配原始尺寸" widths are fractions of a millimetre, as the device reports them.
const PaperRow kPaperRows[] = {
    {"A3", 0, {1.4141414141414141, 297}},
    {"8开", 0, {1.4444444444444444, 270}},
    {"16开", 0, {1.4210526315789473, 190}},
    {"16开横向", 0, {0.7037037037037037, 270}},
    {"A4", 0, {1.4142857142857144, 210}},
    {"A4横向", 0, {0.7070707070707071, 297}},
    {"A5", 0, {1.4189189189189189, 148}},
    {"A5横向", 0, {0.7047619047619048, 210}},
    {"A6", 0, {1.4095238095238096, 105}},
    {"A6横向", 0, {0.7094594594594594, 148}},
    {"B4", 0, {1.412, 250}},
    {"B5", 0, {1.4204545454545454, 176}},
    {"B5横向", 0, {0.704, 250}},
    {"B6", 0, {1.408, 125}},
    {"B6横向", 0, {0.7102272727272727, 176}},
    {"Letter", 0, {1.2916666666666667, 216}},
    {"Letter横向", 0, {0.7741935483870968, 279}},
    {"Double Letter", 0, {2.587962962962963, 216}},
    {"LEGAL", 0, {1.6481481481481481, 216}},
    {"三联试卷", 0, {2.074074074074074, 270}},
    {"最大扫描尺寸", 0, {2.8289136013686913, 297}},
    {"匹配原始尺寸", 100, {1.509671993271657, 0.46819253000000005}},
    {"匹配原始尺寸", 150, {1.0061659192825112, 0.4683237866666667}},
    {"匹配原始尺寸", 200, {1.509671993271657, 0.7022887950000001}},
    {"匹配原始尺寸", 240, {1.5094604064470918, 0.4682581583333334}},
};

}  // namespace

bool lookupPaperSize(const QString& name, double dpi, PaperSize* size) {
  for (const PaperRow& row : kPaperRows) {
    if (name == QString::fromUtf8(row.name) && (row.dpi == 0 || row.dpi == dpi)) {
      // A null size turns the call into a plain test of whether the paper is known.
      if (size != nullptr) {
        *size = row.size;
      }
      return true;
    }
  }
  return false;
}
