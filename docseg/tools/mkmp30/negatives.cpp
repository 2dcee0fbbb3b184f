// Blobs that are no character, as a page shows them beside its text: specks, rule ends, rule
// crossings, crops of binarised photographs and halftones, touching character pairs, solid boxes.
#include <math.h>

#include <algorithm>

#include "augment.h"
#include "mkmp30.h"

namespace mkmp30 {

namespace {

using mkmodels::Bitmap;
using mkmodels::Rng;

Bitmap Blank(int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign((size_t)w * h, 0);
  return b;
}

void Fill(Bitmap* b, int x0, int y0, int x1, int y1) {
  for (int y = std::max(0, y0); y <= std::min(b->height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(b->width - 1, x1); ++x) b->pixels[(size_t)y * b->width + x] = 1;
}

// A smooth random field in 0..1 from a few random waves.
struct Field {
  double fx[6], fy[6], ph[6];
  explicit Field(Rng* r, double scale) {
    for (int i = 0; i < 6; ++i) {
      fx[i] = (r->Unit() - 0.5) * scale;
      fy[i] = (r->Unit() - 0.5) * scale;
      ph[i] = r->Unit() * 6.283;
    }
  }
  double At(int x, int y) const {
    double s = 0;
    for (int i = 0; i < 6; ++i) s += sin(fx[i] * x + fy[i] * y + ph[i]);
    return 0.5 + s / 12.0;
  }
};

}  // namespace

const char* NegativeName(int kind) {
  static const char* const kNames[] = {"specks", "rule ends", "rule crossings", "photograph crops", "halftone crops",
                                       "touching character pairs", "solid boxes"};
  return kind >= 0 && kind < kNegativeKinds ? kNames[kind] : "?";
}

bool MakeNegative(int kind, uint64_t seed, const FontSet& fonts, const std::vector<uint32_t>& chars, Bitmap* ink) {
  Rng r(seed);
  r.Next();
  switch (kind) {
    case kSpeck: {
      // A blot of 1 to 12 pixels a side, ragged.
      const int w = 1 + r.Below(12), h = std::max(1, std::min(12, w + r.Below(5) - 2));
      Bitmap b = Blank(w + 2, h + 2);
      const double cx = (w + 1) / 2.0, cy = (h + 1) / 2.0;
      for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
          const double dx = (x - cx) / (w / 2.0 + 0.5), dy = (y - cy) / (h / 2.0 + 0.5);
          if (dx * dx + dy * dy <= 1.0 + (r.Unit() - 0.5) * 0.6) b.pixels[(size_t)y * b.width + x] = 1;
        }
      *ink = std::move(b);
      break;
    }
    case kRuleEnd: {
      // The end of a ruled line cut off by its neighbour: 1 to 5 pixels thick, ragged edges.
      const int thick = 1 + r.Below(5), len = 8 + r.Below(190);
      const bool vertical = r.Below(2) == 1;
      Bitmap b = Blank(len, thick + 2);
      for (int x = 0; x < len; ++x) {
        const int top = 1 - (r.Below(6) == 0), bottom = thick + (r.Below(6) == 0);
        Fill(&b, x, top, x, bottom);
      }
      if (vertical) {
        Bitmap t = Blank(b.height, b.width);
        for (int y = 0; y < b.height; ++y)
          for (int x = 0; x < b.width; ++x) t.pixels[(size_t)x * t.width + y] = b.at(x, y);
        b = std::move(t);
      }
      *ink = std::move(b);
      break;
    }
    case kCrossing: {
      // Two ruled lines crossing (a table's corner, T or cross), arms of 10 to 120 pixels.
      const int thick = 1 + r.Below(3);
      const int left = 10 + r.Below(110), right = r.Below(3) == 0 ? 0 : 10 + r.Below(110);
      const int up = r.Below(3) == 0 ? 0 : 10 + r.Below(110), down = 10 + r.Below(110);
      Bitmap b = Blank(left + right + thick, up + down + thick);
      Fill(&b, 0, up, left + right + thick - 1, up + thick - 1);
      Fill(&b, left, 0, left + thick - 1, up + down + thick - 1);
      *ink = std::move(b);
      break;
    }
    case kPhoto:
    case kHalftone: {
      // A crop of a binarised photograph (smooth field at a threshold) or of a halftone screen
      // (the field through an ordered dither).
      const int w = 12 + r.Below(110), h = 12 + r.Below(110);
      Field f(&r, kind == kPhoto ? 0.25 : 0.08);
      static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
      const int cell = 1 + r.Below(3);
      Bitmap b = Blank(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double v = f.At(x, y);
          const bool on = kind == kPhoto ? v > 0.5 : v * 16 > kBayer[(y / cell) % 4][(x / cell) % 4] + 0.5;
          b.pixels[(size_t)y * w + x] = on;
        }
      *ink = std::move(b);
      break;
    }
    case kTouchingPair: {
      // Two characters of one face side by side, touching.
      std::vector<int> faces;
      for (int i = 0; i < (int)fonts.size(); ++i)
        if (fonts[i]) faces.push_back(i);
      if (faces.empty() || chars.empty()) return false;
      const mkmodels::FontFace& face = *fonts[faces[r.Below((int)faces.size())]];
      const int px = 16 + r.Below(60);
      Bitmap a, c;
      if (!face.RenderGrey(chars[r.Below((int)chars.size())], px, 0, &a) ||
          !face.RenderGrey(chars[r.Below((int)chars.size())], px, 0, &c))
        return false;
      const int overlap = 1 + r.Below(3);
      const int w = a.width + c.width - overlap, h = std::max(a.height, c.height);
      Bitmap b = Blank(w, h);
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
          if (a.at(x, y) >= 128) b.pixels[(size_t)y * w + x] = 1;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          if (c.at(x, y) >= 128) b.pixels[(size_t)y * w + x + a.width - overlap] = 1;
      // A bridge where they meet, as ink spread on paper joins them.
      Fill(&b, a.width - overlap - 1, h / 2 - 1, a.width, h / 2 + 1);
      *ink = std::move(b);
      break;
    }
    case kSolidBox: {
      const int w = 1 + r.Below(100), h = 1 + r.Below(100);
      Bitmap b = Blank(w, h);
      Fill(&b, 0, 0, w - 1, h - 1);
      *ink = std::move(b);
      break;
    }
    default:
      return false;
  }
  return mkmodels::CropToInk(ink);
}

}  // namespace mkmp30
