// Degradations of rendered glyphs for training: every parameter drawn from a seeded generator.
#include "augment.h"

#include <algorithm>

namespace mkmodels {

uint64_t SampleSeed(uint64_t seed, int classIndex, int font, int variant) {
  Rng r(seed ^ ((uint64_t)classIndex << 32) ^ ((uint64_t)font << 16) ^ (uint64_t)variant);
  r.Next();
  return r.Next();
}

Degradation DrawDegradation(Rng* rng, int variant) {
  Degradation d;
  if (variant == 0) return d;
  static const int kThresholds[] = {80, 112, 128, 144, 176};
  d.pixels = 20 + rng->Below(61);
  d.degrees = (rng->Unit() * 4.0) - 2.0;
  d.blur = rng->Below(3) == 0;
  d.threshold = kThresholds[rng->Below(5)];
  const int m = rng->Below(6);
  d.morph = m == 0 ? -1 : m == 1 ? 1 : 0;
  if (d.morph == -1 && d.pixels < 30) d.morph = 0;  // small glyphs would lose whole strokes
  d.speckle = rng->Below(3) == 0 ? rng->Below(d.pixels / 4 + 1) : 0;
  if (rng->Below(5) == 0) {
    d.cutSide = rng->Below(4);
    d.cutPixels = 1 + rng->Below(2);
  }
  return d;
}

bool CropToInk(Bitmap* b) {
  int left = b->width, right = -1, top = b->height, bottom = -1;
  for (int y = 0; y < b->height; ++y)
    for (int x = 0; x < b->width; ++x)
      if (b->at(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return false;
  *b = CutPart(*b, left, top, right - left + 1, bottom - top + 1);
  return true;
}

Bitmap CutPart(const Bitmap& b, int x0, int y0, int width, int height) {
  Bitmap c;
  c.width = width;
  c.height = height;
  c.pixels.resize((size_t)c.width * c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) c.pixels[(size_t)y * c.width + x] = b.at(x0 + x, y0 + y);
  return c;
}

namespace {

// Four-neighbourhood erosion (grow = false) or dilation of a 0/1 image with a one-pixel frame.
Bitmap Morph(const Bitmap& in, bool grow) {
  Bitmap out = in;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      auto v = [&](int xx, int yy) -> int {
        return xx < 0 || yy < 0 || xx >= in.width || yy >= in.height ? 0 : in.at(xx, yy);
      };
      const int n = v(x - 1, y) + v(x + 1, y) + v(x, y - 1) + v(x, y + 1);
      if (grow && !in.at(x, y) && n > 0) out.pixels[(size_t)y * in.width + x] = 1;
      if (!grow && in.at(x, y) && n < 4) out.pixels[(size_t)y * in.width + x] = 0;
    }
  return out;
}

}  // namespace

bool Degrade(const Bitmap& grey, const Degradation& d, Rng* rng, Bitmap* out) {
  // A two-pixel frame leaves room for dilation and speckle beside the strokes.
  const int pad = 2;
  Bitmap g;
  g.width = grey.width + 2 * pad;
  g.height = grey.height + 2 * pad;
  g.pixels.assign((size_t)g.width * g.height, 0);
  for (int y = 0; y < grey.height; ++y)
    for (int x = 0; x < grey.width; ++x) g.pixels[(size_t)(y + pad) * g.width + x + pad] = grey.at(x, y);
  if (d.blur) {
    Bitmap b = g;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx >= 0 && yy >= 0 && xx < g.width && yy < g.height) sum += g.at(xx, yy);
          }
        b.pixels[(size_t)y * g.width + x] = (uint8_t)(sum / 9);
      }
    g = std::move(b);
  }
  Bitmap ink = g;
  for (uint8_t& p : ink.pixels) p = p >= d.threshold ? 1 : 0;
  if (d.morph != 0) ink = Morph(ink, d.morph > 0);
  for (int k = 0; k < d.speckle; ++k) {
    // Flip a pixel that touches the strokes: noise on scans sits on and beside the ink.
    for (int tries = 0; tries < 8; ++tries) {
      const int x = 1 + rng->Below(std::max(1, ink.width - 2)), y = 1 + rng->Below(std::max(1, ink.height - 2));
      if (x >= ink.width - 1 || y >= ink.height - 1) break;
      const int n = ink.at(x - 1, y) + ink.at(x + 1, y) + ink.at(x, y - 1) + ink.at(x, y + 1);
      if (n == 0 && !ink.at(x, y)) continue;
      ink.pixels[(size_t)y * ink.width + x] ^= 1;
      break;
    }
  }
  if (!CropToInk(&ink)) return false;
  if (d.cutSide >= 0) {
    const bool horizontal = d.cutSide == 0 || d.cutSide == 2;
    const int side = horizontal ? ink.width : ink.height;
    if (side > 4 * d.cutPixels) {
      Bitmap c;
      c.width = horizontal ? ink.width - d.cutPixels : ink.width;
      c.height = horizontal ? ink.height : ink.height - d.cutPixels;
      c.pixels.resize((size_t)c.width * c.height);
      const int x0 = d.cutSide == 0 ? d.cutPixels : 0, y0 = d.cutSide == 1 ? d.cutPixels : 0;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.pixels[(size_t)y * c.width + x] = ink.at(x + x0, y + y0);
      ink = std::move(c);
      if (!CropToInk(&ink)) return false;
    }
  }
  *out = std::move(ink);
  return true;
}

}  // namespace mkmodels
