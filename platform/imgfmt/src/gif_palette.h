// Palette frames for GIF: 1-bit and grey pages exactly, colour pages exactly when they hold at
// most 256 colours, otherwise through a median-cut palette of 256 colours.
#ifndef IMGFMT_GIF_PALETTE_H
#define IMGFMT_GIF_PALETTE_H

#include <cstdint>
#include <vector>

#include "image_rows.h"

namespace imgfmt {

struct PaletteColour {
  std::uint8_t r, g, b;
};

struct IndexedFrame {
  std::vector<PaletteColour> palette;  // 2 to 256 entries, a power of two
  std::vector<std::uint8_t> indices;   // width × height, rows from the top
};

ZtResult MakeIndexedFrame(const ImageView& image, IndexedFrame* frame);

}  // namespace imgfmt

#endif
