// Rendered test pages: paper, text lines in a small bitmap font, specks, dark scanner edges and
// pages turned on a dark background, read back through plain pixel loops.
#ifndef IMGPROC_PAGE_DRAWING_H
#define IMGPROC_PAGE_DRAWING_H

#include <cstdint>
#include <memory>
#include <string>

#include "ZtImage.h"

namespace drawing {

struct ImageDeleter {
  void operator()(ZtImage image) const { ZtBase_DestroyImage(image); }
};
using ImagePtr = std::unique_ptr<ZtImage__, ImageDeleter>;

struct Colour {
  std::uint8_t r, g, b;
};

ImagePtr NewPage(std::uint32_t width, std::uint32_t height, std::uint32_t type, std::uint32_t dpi, Colour paper,
                 std::uint32_t origin = ZTBASE_IMGORIGIN_TOP);
void SetPixel(ZtImage image, int x, int y, Colour c);
Colour GetPixel(ZtImage image, int x, int y);
void FillRect(ZtImage image, int x, int y, int w, int h, Colour c);
// Capitals, digits and spaces, 5 × 7 cells scaled by `scale` pixels.
void DrawText(ZtImage image, int x, int y, int scale, const std::string& text, Colour ink);
// Isolated dots of `size` pixels at fixed-seed positions.
void Speckle(ZtImage image, int count, int size, Colour c, std::uint32_t seed);
// Paper that darkens by up to `depth` grey levels from left to right.
void Gradient(ZtImage image, int depth);

// A `pageW` × `pageH` white page with text lines and one black bar, turned by `degrees`
// (anticlockwise) about the centre of a `width` × `height` picture of dark background.
ImagePtr TurnedPageOnDark(std::uint32_t width, std::uint32_t height, std::uint32_t pageW, std::uint32_t pageH,
                          double degrees, std::uint32_t type);
// Slope of the top edge of the first long dark bar below row `fromY`, in degrees (positive:
// the bar rises to the right); NaN when none is found.
double BarAngle(ZtImage image, int fromY);

}  // namespace drawing

#endif
