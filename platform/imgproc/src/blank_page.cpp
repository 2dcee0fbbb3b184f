// Blank-page check: ink left after flattening the paper's background, dropping specks and the
// dark edges of the scan, measured against the page's area.
#include "imgproc_ops.h"

namespace imgproc {

namespace {

// A margin of this share of each side is not looked at: scanner shadows and punch holes.
constexpr double kMarginShare = 0.04;
// After normalisation the paper is grey 200; ink is clearly darker.
constexpr l_int32 kPaperLevel = 200;
constexpr l_int32 kInkLevel = 140;
// Marks smaller than 1/50 inch both ways are dust, not writing.
constexpr double kSpeckInches = 1.0 / 50.0;
// A page is blank below this share of ink: one short line of text is well above it.
constexpr double kBlankInkShare = 0.00005;

}  // namespace

ZtResult CheckBlank(ZtImage image, bool* blank) {
  QuietLeptonica();
  PixHolder grey(GreyPixOf(image));
  if (!grey) return ZTBASE_ERR_INVALIDARG;
  const l_int32 w = pixGetWidth(grey.get()), h = pixGetHeight(grey.get());
  const l_int32 mx = static_cast<l_int32>(w * kMarginShare), my = static_cast<l_int32>(h * kMarginShare);
  if (w - 2 * mx < 8 || h - 2 * my < 8) return ZTBASE_ERR_INVALIDARG;  // too small to judge
  BOX* inner = boxCreate(mx, my, w - 2 * mx, h - 2 * my);
  PixHolder area(pixClipRectangle(grey.get(), inner, nullptr));
  boxDestroy(&inner);
  if (!area) return ZTIMGPROC_ERR_FAIL;

  // Background normalisation needs room for its tiles; small pictures are thresholded as they are.
  PixHolder flat;
  if (pixGetWidth(area.get()) >= 100 && pixGetHeight(area.get()) >= 100)
    flat.reset(pixBackgroundNorm(area.get(), nullptr, nullptr, 10, 15, 100, 50, kPaperLevel, 2, 1));
  PIX* levelled = flat ? flat.get() : area.get();
  PixHolder ink(pixThresholdToBinary(levelled, flat ? kInkLevel : 128));
  if (!ink) return ZTIMGPROC_ERR_FAIL;
  // Dark edges of the scan reach the border of the looked-at area; writing does not.
  PixHolder inside(pixRemoveBorderConnComps(ink.get(), 8));
  if (!inside) return ZTIMGPROC_ERR_FAIL;
  ZtUInt xDpi = 0, yDpi = 0;
  ZtBase_GetImageDpi(image, &xDpi, &yDpi);
  l_int32 speck = static_cast<l_int32>((xDpi > yDpi ? xDpi : yDpi) * kSpeckInches + 0.5);
  if (speck < 2) speck = 2;
  PixHolder marks(pixSelectBySize(inside.get(), speck, speck, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr));
  if (!marks) return ZTIMGPROC_ERR_FAIL;
  l_int32 count = 0;
  if (pixCountPixels(marks.get(), &count, nullptr) != 0) return ZTIMGPROC_ERR_FAIL;
  const double share = static_cast<double>(count) / (static_cast<double>(pixGetWidth(area.get())) * pixGetHeight(area.get()));
  *blank = share < kBlankInkShare;
  return ZTBASE_ERR_OK;
}

}  // namespace imgproc
