// Notched stroke edges of scanned glyphs. A scanner that thresholds a stem's edge on its own grain
// leaves the edge one pixel in and out from row to row; read so, a serif 'l' of a 300 dpi brochure
// matched no 'l' template at all ('E', 'i' and 't' came first) and its neighbours took it in ("played"
// read "pbyed", "also" "aWo"). Filling each such notch gives the stroke back its straight edge.
#include "stroke_notches.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Three rows of an image unpacked to one byte a pixel (0 or 1), with a white pixel beyond each end.
struct RowWindow {
  uint8_t* buffer = nullptr;
  int width = 0;
  uint8_t* rows[3] = {nullptr, nullptr, nullptr};  // above, the row, below

  bool Open(int w) {
    width = w;
    buffer = (uint8_t*)calloc(3, (size_t)w + 2);
    if (!buffer) return false;
    for (int k = 0; k < 3; ++k) rows[k] = buffer + (size_t)k * ((size_t)w + 2) + 1;
    return true;
  }
  void Close() { free(buffer); }
  static void Unpack(const uint8_t* packed, int w, uint8_t* out) {
    for (int x = 0; x < w; ++x) out[x] = (uint8_t)((packed[x >> 3] >> (7 - (x & 7))) & 1);
  }
  // Moves the window down to row y (rows outside the image are white); rows are read before they are
  // written, so the window sees the image as it was.
  void Load(const uint8_t* image, int height, int y) {
    const size_t stride = ((size_t)width + 7) / 8;
    if (y == 0) {
      memset(rows[0], 0, (size_t)width);
      Unpack(image, width, rows[1]);
    } else {
      uint8_t* t = rows[0];
      rows[0] = rows[1];
      rows[1] = rows[2];
      rows[2] = t;
    }
    if (y + 1 < height) Unpack(image + (size_t)(y + 1) * stride, width, rows[2]);
    else memset(rows[2], 0, (size_t)width);
  }
  // Whether x of the row is a notch. Its white neighbour is no notch itself (it has no ink both above
  // and below), so two notches never face each other across a gap and close it.
  bool Notch(int x) const {
    const uint8_t* up = rows[0];
    const uint8_t* at = rows[1];
    const uint8_t* down = rows[2];
    if (at[x] || !up[x] || !down[x]) return false;
    for (int side = -1; side <= 1; side += 2) {
      const int outer = x - side;
      if (at[x + side] && !at[outer] && !(up[outer] && down[outer])) return true;
    }
    return false;
  }
};

}  // namespace

int FillStrokeNotches(uint8_t* image, int width, int height) {
  if (!image || width < 3 || height < 3) return 0;
  RowWindow w;
  if (!w.Open(width)) return -1;
  const size_t stride = ((size_t)width + 7) / 8;
  int filled = 0;
  for (int y = 0; y < height; ++y) {
    w.Load(image, height, y);
    uint8_t* row = image + (size_t)y * stride;
    for (int x = 0; x < width; ++x)
      if (w.Notch(x)) {
        row[x >> 3] = (uint8_t)(row[x >> 3] | (0x80 >> (x & 7)));
        ++filled;
      }
  }
  w.Close();
  return filled;
}
