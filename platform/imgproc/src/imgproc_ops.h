// The operations behind the ZtImgProc_ functions, and row access to an image's region.
#ifndef IMGPROC_OPS_H
#define IMGPROC_OPS_H

#include <cstddef>

#include "ZtImgProc.h"
#include "pix_convert.h"

namespace imgproc {

// The region of interest of an image, rows counted from the top; `left` is in pixels and
// Row() points at the start of the stored row.
struct Region {
  ZtByte* first = nullptr;
  std::ptrdiff_t step = 0;
  ZtUInt left = 0, width = 0, height = 0, type = 0;
  ZtByte* Row(ZtUInt y) const { return first + static_cast<std::ptrdiff_t>(y) * step; }
};
bool RegionOf(ZtImage image, Region* region);

ZtResult AdjustColours(ZtImage source, ZtImage destination, int brightness, int contrast, float gamma);
ZtResult Binarise(ZtImage source, ZtImage destination, ZtUInt method, ZtUInt threshold, ZtUInt windowSize,
                  ZtUInt factor);
ZtResult CheckBlank(ZtImage image, bool* blank);
ZtResult AutoCrop(ZtImage image, bool crop, bool deskew, bool fill, const ZtImgProcAutoCropOptions& options,
                  ZtUInt origin, ZtImage* result);

// Quiets leptonica's informational messages once per process.
void QuietLeptonica();

}  // namespace imgproc

#endif
