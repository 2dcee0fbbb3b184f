// Drives the skew export with random sides (up to 16,100 x 10,100, so that the size limits are
// crossed), resolution, null outputs and bytes, the bytes repeated over the page so that a short
// input can cut a text-like page: the result is one of the four codes, run 2000 and rise 0 on any
// non-zero result, the rise within -250 .. 250 and the third output 0. Every tenth input fails one
// allocation, chosen by the input: the run must then give 0x0FFFFFFF, 1 or its normal result code.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "alloc.h"
#include "docseg.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  // Sides: mostly small pages; a flag byte picks the limits.
  int w = 1 + ((data[0] | (data[1] << 8)) % 1200), h = 1 + ((data[2] | (data[3] << 8)) % 1200);
  const uint8_t flags = data[4];
  if (flags & 0x80) w = 15990 + data[0] % 20;
  if (flags & 0x40) h = 9990 + data[2] % 20;
  if (flags & 0x20) w = -w;
  static const int kOddDpi[] = {-1, 0, 1, 3, 18, 49, 2401, 715827883};
  const int dpi = (flags & 0x10) ? kOddDpi[data[5] % 8] : 50 + data[5] * 3;
  const bool nullRun = flags & 0x08, nullRise = flags & 0x04, nullThird = (flags & 0x03) == 3;
  const uint8_t* ink = data + 6;
  const size_t inkSize = size - 6;
  // The large pages stay thin, so that each input remains quick.
  if ((flags & 0x80) && h > 64) h = 64;
  if ((flags & 0x40) && w > 0 && w > 64) w = 64;
  const size_t lb = (size_t)((w > 0 ? w : 1) + 7) / 8;
  std::vector<uint8_t> page(lb * (size_t)(h > 0 ? h : 1));
  for (size_t i = 0; i < page.size(); i++) page[i] = ink[i % inkSize];
  int run = 7, rise = 7, third = 7;
  int r = skew(page.data(), nullptr, w, h, dpi, nullRun ? nullptr : &run, nullRise ? nullptr : &rise,
               nullThird ? nullptr : &third);
  Check(r == 0 || r == 1 || r == 0x0FFFFFFE || r == 0x0FFFFFFF);
  // A resolution the steps cannot measure is a bad argument.
  if (dpi < 50 || dpi > 2400) Check(r == 0x0FFFFFFE);
  if (!nullRun && r != 0) Check(run == 2000);
  if (!nullRise) Check(r != 0 ? rise == 0 : rise >= -250 && rise <= 250);
  if (r != 0x0FFFFFFE) Check(third == 0);
  if (size % 10 == 0 && r != 0x0FFFFFFE) {
    const int normal = r;
    docseg_alloc_fail_at(1 + (long)(data[size - 1] * 7));
    r = skew(page.data(), nullptr, w, h, dpi, &run, &rise, &third);
    docseg_alloc_fail_at(0);
    Check(r == 0x0FFFFFFF || r == 1 || r == normal);
    if (r != 0) Check(run == 2000 && rise == 0);
  }
  return 0;
}
