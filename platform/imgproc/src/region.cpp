// Row access to an image's region of interest, and leptonica's message level.
#include <mutex>

#include "imgproc_ops.h"

namespace imgproc {

bool RegionOf(ZtImage image, Region* r) {
  ZtImageInfo info;
  ZtImageRoi roi;
  ZtByte* data = nullptr;
  if (!image || ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || ZtBase_GetImageROI(image, &roi) != ZTBASE_ERR_OK ||
      ZtBase_GetImageData(image, &data) != ZTBASE_ERR_OK || !data || roi.right <= roi.left || roi.bottom <= roi.top)
    return false;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(info.widthStep);
  const bool bottom = info.origin == ZTBASE_IMGORIGIN_BOTTOM;
  r->first = data + static_cast<std::size_t>(bottom ? info.height - 1 - roi.top : roi.top) * info.widthStep;
  r->step = bottom ? -step : step;
  r->left = roi.left;
  r->width = roi.right - roi.left;
  r->height = roi.bottom - roi.top;
  r->type = info.type;
  return true;
}

void QuietLeptonica() {
  static std::once_flag once;
  // Failures are answered through result codes; leptonica's notes would only reach stderr.
  std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

}  // namespace imgproc
