// Rendered test pages: paper, text lines in a small bitmap font, specks, dark scanner edges and
// pages turned on a dark background, read back through plain pixel loops.
#include "page_drawing.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace drawing {

namespace {

// Rows of a 5 × 7 glyph, bit 4 leftmost.
struct Glyph {
  char c;
  // Each row is a 5-bit number: 17 is 10001, the two outer columns, and 14 is 01110, the three
  // middle ones.
  std::uint8_t rows[7];
};

// DrawText searches this table from the start for each character; one without an entry leaves a
// gap as wide as a glyph.
const Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}},
    {'N', {17, 25, 21, 19, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},     {'4', {2, 6, 10, 18, 31, 2, 2}},
    {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
};

// Gives the first byte of picture row y, counted from the top, and fills info for the caller on
// the way. Rows are widthStep bytes apart in memory. When the origin is not the top, they are
// counted from the other end: in a picture 100 high, y = 0 is stored row 99.
ZtByte* Row(ZtImage image, int y, ZtImageInfo* info) {
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, info);
  ZtBase_GetImageData(image, &data);
  const std::uint32_t stored = info->origin == ZTBASE_IMGORIGIN_TOP ? y : info->height - 1 - y;
  return data + static_cast<std::size_t>(stored) * info->widthStep;
}

}  // namespace

ImagePtr NewPage(std::uint32_t width, std::uint32_t height, std::uint32_t type, std::uint32_t dpi, Colour paper,
                 std::uint32_t origin) {
  ZtImage raw = nullptr;
  ZtBase_CreateImage(width, height, type, origin, &raw);
  // The owner takes the handle before anything is drawn, so the image is destroyed on every way
  // out.
  ImagePtr image(raw);
  ZtBase_SetImageDpi(raw, dpi, dpi);
  // The paper goes through SetPixel, so the colour is converted to the page's type: on a 1-bit
  // page it becomes all black or all white.
  FillRect(raw, 0, 0, static_cast<int>(width), static_cast<int>(height), paper);
  return image;
}

void SetPixel(ZtImage image, int x, int y, Colour c) {
  ZtImageInfo info;
  ZtByte* row = Row(image, y, &info);
  // Pixels outside the picture are dropped, which lets FillRect, DrawText and Speckle run over an
  // edge.
  if (x < 0 || y < 0 || x >= static_cast<int>(info.width) || y >= static_cast<int>(info.height)) return;
  // The weights add up to 256, so the shift keeps the full range: white gives 255 and black 0.
  const int grey = (76 * c.r + 150 * c.g + 30 * c.b) >> 8;
  switch (info.type) {
    case ZTBASE_IMGTYPE_BINARY: {
      // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, mask 0x20. A set bit
      // is light, a clear one dark.
      const ZtByte mask = static_cast<ZtByte>(0x80u >> (x & 7));
      if (grey >= 128) row[x >> 3] |= mask;
      else row[x >> 3] &= static_cast<ZtByte>(~mask);
      break;
    }
    case ZTBASE_IMGTYPE_GRAY: row[x] = static_cast<ZtByte>(grey); break;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_BGRA: {
      ZtByte* p = row + x * (info.type == ZTBASE_IMGTYPE_BGR ? 3 : 4);
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      if (info.type == ZTBASE_IMGTYPE_BGRA) p[3] = 255;
      break;
    }
    default: {
      ZtByte* p = row + x * (info.type == ZTBASE_IMGTYPE_RGB ? 3 : 4);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      if (info.type == ZTBASE_IMGTYPE_RGBA) p[3] = 255;
      break;
    }
  }
}

Colour GetPixel(ZtImage image, int x, int y) {
  ZtImagePixel p = {};
  ZtBase_GetImagePixel(image, static_cast<ZtUInt>(x), static_cast<ZtUInt>(y), &p);
  return Colour{p.r, p.g, p.b};
}

// Covers x to x + w - 1 and y to y + h - 1; a width or height of zero or less draws nothing.
void FillRect(ZtImage image, int x, int y, int w, int h, Colour c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) SetPixel(image, i, j, c);
}

void DrawText(ZtImage image, int x, int y, int scale, const std::string& text, Colour ink) {
  for (char ch : text) {
    for (const Glyph& g : kFont) {
      if (g.c != ch) continue;
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
          if (g.rows[r] & (16 >> col)) FillRect(image, x + col * scale, y + r * scale, scale, scale, ink);
    }
    // Five columns and one blank one: at scale 8 the next character starts 48 pixels on.
    x += 6 * scale;
  }
}

void Speckle(ZtImage image, int count, int size, Colour c, std::uint32_t seed) {
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  // The positions follow from the seed and the picture's size alone, so a test sees the same
  // specks on each run.
  std::uint32_t s = seed * 2654435761u + 1;
  for (int i = 0; i < count; ++i) {
    s = s * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a few steps, so they are shifted out before
    // the remainder is taken.
    const int x = static_cast<int>((s >> 8) % info.width);
    s = s * 1664525u + 1013904223u;
    const int y = static_cast<int>((s >> 8) % info.height);
    FillRect(image, x, y, size, size, c);
  }
}

void Gradient(ZtImage image, int depth) {
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  for (std::uint32_t y = 0; y < info.height; ++y)
    for (std::uint32_t x = 0; x < info.width; ++x) {
      const Colour c = GetPixel(image, static_cast<int>(x), static_cast<int>(y));
      // The loss grows with the column and stays just under depth: at depth 120 and width 700,
      // column 350 loses 60 and column 699 loses 119. The subtraction below stops at 0 instead of
      // wrapping round.
      const int d = static_cast<int>(depth * x / info.width);
      SetPixel(image, static_cast<int>(x), static_cast<int>(y),
               Colour{static_cast<std::uint8_t>(c.r > d ? c.r - d : 0), static_cast<std::uint8_t>(c.g > d ? c.g - d : 0),
                      static_cast<std::uint8_t>(c.b > d ? c.b - d : 0)});
    }
}

ImagePtr TurnedPageOnDark(std::uint32_t width, std::uint32_t height, std::uint32_t pageW, std::uint32_t pageH,
                          double degrees, std::uint32_t type) {
  // The page itself, upright.
  ImagePtr page = NewPage(pageW, pageH, ZTBASE_IMGTYPE_RGB, 100, Colour{250, 250, 245});
  // The bar lies above the text, so it is the first dark run below the page's top edge, the one
  // BarAngle looks for. On a page 1200 high it starts at row 120 and is 30 high; the lines start
  // at row 240, 100 apart.
  FillRect(page.get(), static_cast<int>(pageW / 10), static_cast<int>(pageH / 10), static_cast<int>(pageW * 8 / 10),
           static_cast<int>(pageH / 40), Colour{0, 0, 0});
  for (int line = 0; line < 8; ++line)
    DrawText(page.get(), static_cast<int>(pageW / 10), static_cast<int>(pageH / 5 + line * pageH / 12), 3,
             "THE QUICK BROWN FOX 1234", Colour{20, 20, 20});

  ImagePtr out = NewPage(width, height, type, 100, Colour{18, 18, 22});
  const double a = degrees * 3.14159265358979 / 180.0, ca = std::cos(a), sa = std::sin(a);
  const double cx = width / 2.0, cy = height / 2.0;
  std::vector<Colour> row(width);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // Picture y grows downwards, so an anticlockwise turn maps back with these signs.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      // Each output pixel looks up its source on the upright page, so the turned page has no
      // holes. At 90 degrees px = pageW / 2 - dy and py = pageH / 2 + dx: the page's top edge
      // comes to lie on the left.
      const double px = ca * dx - sa * dy + pageW / 2.0, py = sa * dx + ca * dy + pageH / 2.0;
      if (px < 0 || py < 0 || px >= pageW || py >= pageH) continue;
      // The nearest source pixel is taken unblended, so the bar's edge stays hard for BarAngle's
      // threshold.
      SetPixel(out.get(), static_cast<int>(x), static_cast<int>(y), GetPixel(page.get(), static_cast<int>(px), static_cast<int>(py)));
    }
  return out;
}

// Finds the bar's upper edge in many columns, then fits a straight line through those points.
double BarAngle(ZtImage image, int fromY) {
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  const int w = static_cast<int>(info.width), h = static_cast<int>(info.height);
  // Columns across the middle 40 % of the width; in each, below fromY, past any dark background
  // and at least five bright page pixels, the first pixel of a run of three dark ones.
  std::vector<double> xs, ys;
  for (int x = w * 3 / 10; x < w * 7 / 10; x += 2) {
    auto dark = [&](int yy) {
      const Colour c = GetPixel(image, x, yy);
      return c.r + c.g + c.b < 3 * 100;
    };
    int bright = 0;
    // The bound keeps the two pixels looked at below y inside the picture.
    for (int y = fromY; y + 3 < h; ++y) {
      if (!dark(y)) {
        ++bright;
        continue;
      }
      // Both conditions are needed: the dark background has no bright pixels before it, and a
      // speck one or two pixels high is not three dark ones.
      if (bright >= 5 && dark(y + 1) && dark(y + 2)) {
        xs.push_back(x);
        ys.push_back(y);
        break;
      }
      // Only bright pixels directly above count, so any dark pixel that is not the edge starts the
      // count again.
      bright = 0;
    }
  }
  // Too few columns make no reliable line. A picture 100 wide offers just 20, columns 30 to 68, so
  // each of them must find the edge.
  if (xs.size() < 20) return std::nan("");
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    mx += xs[i];
    my += ys[i];
  }
  mx /= xs.size();
  my /= ys.size();
  // Least squares: the slope is sxy / sxx, and sxx is above zero because the columns differ. An
  // edge that climbs one row in 20 columns has slope -0.05 and gives about +2.86 degrees.
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) * (xs[i] - mx);
  }
  // Rows grow downwards: a bar rising to the right has a negative slope.
  return -std::atan(sxy / sxx) * 180.0 / 3.14159265358979;
}

}  // namespace drawing
