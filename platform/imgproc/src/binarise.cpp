// Binarisation of a page into black text on white: Sauvola's local thresholds (leptonica) joined
// with a global level, so that large dark areas, which a local method turns hollow, stay black.
#include "imgproc_ops.h"

namespace imgproc {

ZtResult Binarise(ZtImage source, ZtImage destination, ZtUInt method, ZtUInt threshold, ZtUInt windowSize,
                  ZtUInt factor) {
  if (method != ZTIMGPROC_BINARIZE_SAUVOLA) return ZTBASE_ERR_NOTSUPPORT;
  if (threshold > 256 || windowSize > 4095 || factor > 100) return ZTBASE_ERR_INVALIDARG;
  ZtUInt sw = 0, sh = 0, dw = 0, dh = 0;
  if (!RegionSize(source, &sw, &sh) || !RegionSize(destination, &dw, &dh) || sw != dw || sh != dh)
    return ZTBASE_ERR_INVALIDARG;
  QuietLeptonica();
  PixHolder grey(GreyPixOf(source));
  if (!grey) return ZTBASE_ERR_OUTOFMEMORY;

  // pixThresholdToBinary marks pixels below the level as black (1).
  PixHolder black(pixThresholdToBinary(grey.get(), static_cast<l_int32>(threshold)));
  if (!black) return ZTIMGPROC_ERR_FAIL;
  // The window's half size must leave leptonica room inside the picture.
  l_int32 half = static_cast<l_int32>(windowSize / 2);
  const l_int32 fit = (static_cast<l_int32>(sw < sh ? sw : sh) - 3) / 2;
  if (half > fit) half = fit;
  if (half >= 2) {
    PIX* local = nullptr;
    if (pixSauvolaBinarize(grey.get(), half, factor / 100.0f, 1, nullptr, nullptr, nullptr, &local) != 0 || !local)
      return ZTIMGPROC_ERR_FAIL;
    PixHolder localHolder(local);
    pixOr(black.get(), black.get(), local);
  }
  return StorePixInto(black.get(), destination);
}

}  // namespace imgproc
