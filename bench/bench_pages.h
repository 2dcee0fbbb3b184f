// What the page benchmarks share: a scan-like A4 300 dpi colour page written through the image-file
// library, and the resident memory of the process.
#ifndef BENCH_PAGES_H
#define BENCH_PAGES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "ZtBase.h"
#include "ZtImgFmt.h"

namespace bench_pages {

constexpr ZtUInt kWidth = 2480, kHeight = 3508;  // A4 at 300 dpi

// Paper with grain from `seed`, lines of text strokes (their pattern moved by `strokeShift`) and a
// photograph, saved in the format of the name's extension; false when the page cannot be written.
inline bool WritePage(const std::string& path, std::uint32_t seed = 12345u, std::uint32_t strokeShift = 0) {
  ZtImage image = nullptr;
  if (ZtBase_CreateImage(kWidth, kHeight, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &image) != 0) return false;
  ZtBase_SetImageDpi(image, 300, 300);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  std::uint32_t s = seed;
  for (ZtUInt y = 0; y < kHeight; ++y) {
    ZtByte* row = data + static_cast<std::size_t>(y) * info.widthStep;
    for (ZtUInt x = 0; x < kWidth; ++x) {
      s = s * 1664525u + 1013904223u;
      int r = 246, g = 244, b = 238;
      const int grain = static_cast<int>((s >> 24) % 7) - 3;
      if (y > 300 && y < 2200 && (y % 60) < 28 && x > 250 && x < 2230 && ((x / 3 + y / 5 + strokeShift) % 11 < 3))
        r = g = b = 35;
      if (y >= 2400 && y < 3200 && x >= 400 && x < 2080) {
        r = static_cast<int>(x * 255 / kWidth);
        g = static_cast<int>((y - 2400) * 255 / 800);
        b = static_cast<int>((x + y) % 256);
      }
      ZtByte* p = row + 3 * static_cast<std::size_t>(x);
      p[0] = static_cast<ZtByte>(std::clamp(r + grain, 0, 255));
      p[1] = static_cast<ZtByte>(std::clamp(g + grain, 0, 255));
      p[2] = static_cast<ZtByte>(std::clamp(b + grain, 0, 255));
    }
  }
  const ZtImgFmtSaveInfo save{80, 5, 80};
  const ZtResult r = ZtImgFmt_SaveImage(image, 0, &save, path.c_str());
  ZtBase_DestroyImage(image);
  return r == 0;
}

// The process's resident memory in KiB (VmRSS), 0 when it cannot be read.
inline long RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

}  // namespace bench_pages

#endif
