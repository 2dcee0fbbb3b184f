// Degradations of rendered glyphs for training: every parameter drawn from a seeded generator.
#include "augment.h"

#include <jpeglib.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

Degradation DrawScanDegradation(Rng* rng) {
  Degradation d;
  d.pixels = 28 + rng->Below(23);
  d.degrees = (rng->Unit() * 2.0) - 1.0;
  d.sigma = 0.3 + rng->Unit() * 0.6;
  // A light scan drops faint coverage (thin strokes fade), a dark one fills it in.
  const int kind = rng->Below(3);
  d.levelLow = kind == 0 ? 20 + rng->Below(30) : 0;
  d.levelHigh = kind == 1 ? 180 + rng->Below(50) : 255;
  d.noise = 8 + rng->Below(17);
  d.threshold = 0;  // Otsu
  d.oversample = 1.5;
  d.jpegQuality = 75 + rng->Below(11);
  d.jpegPhaseX = rng->Below(8);
  d.jpegPhaseY = rng->Below(8);
  d.tileCut = true;
  return d;
}

Bitmap AreaResample(const Bitmap& g, double factor) {
  Bitmap out;
  out.width = std::max(1, (int)std::ceil(g.width / factor));
  out.height = std::max(1, (int)std::ceil(g.height / factor));
  out.ascent = (int)std::lround(g.ascent / factor);
  // Weights of the source columns (rows) over each output column (row): the overlap of
  // [o f, (o + 1) f) with [s, s + 1).
  auto spans = [factor](int outN, int inN) {
    std::vector<std::vector<std::pair<int, double>>> w((size_t)outN);
    for (int o = 0; o < outN; ++o) {
      const double a = o * factor, b = (o + 1) * factor;
      for (int s = (int)std::floor(a); s < (int)std::ceil(b) && s < inN; ++s) {
        const double cover = std::min(b, s + 1.0) - std::max(a, (double)s);
        if (cover > 0) w[(size_t)o].push_back({s, cover / factor});
      }
    }
    return w;
  };
  const auto wx = spans(out.width, g.width), wy = spans(out.height, g.height);
  std::vector<double> rows((size_t)out.width * g.height, 0.0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double s = 0;
      for (const auto& p : wx[(size_t)x]) s += p.second * g.at(p.first, y);
      rows[(size_t)y * out.width + x] = s;
    }
  out.pixels.assign((size_t)out.width * out.height, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double s = 0;
      for (const auto& p : wy[(size_t)y]) s += p.second * rows[(size_t)p.first * out.width + x];
      out.pixels[(size_t)y * out.width + x] = (uint8_t)std::min(255.0, std::max(0.0, std::round(s)));
    }
  return out;
}

namespace {

struct JpegFailure {
  jpeg_error_mgr mgr;
  jmp_buf back;
};

void OnJpegFailure(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->back, 1); }

void NoJpegMessage(j_common_ptr) {}

// libjpeg's grey encoding of the page at this quality and its decoding; false where the library
// fails (out of memory), the page then left as it was.
bool ThroughJpeg(std::vector<uint8_t>* page, int width, int height, int quality) {
  jpeg_compress_struct enc{};
  jpeg_decompress_struct dec{};
  JpegFailure failure;
  unsigned char* coded = nullptr;
  unsigned long codedSize = 0;
  enc.err = dec.err = jpeg_std_error(&failure.mgr);
  failure.mgr.error_exit = OnJpegFailure;
  failure.mgr.output_message = NoJpegMessage;
  if (setjmp(failure.back)) {
    jpeg_destroy_compress(&enc);
    jpeg_destroy_decompress(&dec);
    free(coded);
    return false;
  }
  jpeg_create_compress(&enc);
  jpeg_mem_dest(&enc, &coded, &codedSize);
  enc.image_width = (JDIMENSION)width;
  enc.image_height = (JDIMENSION)height;
  enc.input_components = 1;
  enc.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&enc);
  jpeg_set_quality(&enc, quality, TRUE);
  jpeg_start_compress(&enc, TRUE);
  while (enc.next_scanline < enc.image_height) {
    JSAMPROW row = page->data() + (size_t)enc.next_scanline * width;
    jpeg_write_scanlines(&enc, &row, 1);
  }
  jpeg_finish_compress(&enc);
  jpeg_destroy_compress(&enc);
  jpeg_create_decompress(&dec);
  jpeg_mem_src(&dec, coded, codedSize);
  jpeg_read_header(&dec, TRUE);
  dec.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&dec);
  while (dec.output_scanline < dec.output_height) {
    JSAMPROW row = page->data() + (size_t)dec.output_scanline * width;
    jpeg_read_scanlines(&dec, &row, 1);
  }
  jpeg_finish_decompress(&dec);
  jpeg_destroy_decompress(&dec);
  free(coded);
  return true;
}

}  // namespace

void JpegRoundTrip(Bitmap* g, int quality, int phaseX, int phaseY) {
  // The glyph is set phase pixels into the first block on paper, and the page is paper to whole
  // blocks on the right and below, as a glyph inside a scanned page is.
  quality = std::max(1, std::min(100, quality));
  const int width = (phaseX + g->width + 7) / 8 * 8, height = (phaseY + g->height + 7) / 8 * 8;
  std::vector<uint8_t> page((size_t)width * height, 255);
  for (int y = 0; y < g->height; ++y)
    for (int x = 0; x < g->width; ++x) page[(size_t)(y + phaseY) * width + x + phaseX] = 255 - g->at(x, y);
  if (!ThroughJpeg(&page, width, height, quality)) return;
  for (int y = 0; y < g->height; ++y)
    for (int x = 0; x < g->width; ++x)
      g->pixels[(size_t)y * g->width + x] = 255 - page[(size_t)(y + phaseY) * width + x + phaseX];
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

// Blurs grey coverage in place by a Gaussian of sigma pixels (separable, edges as paper).
void GaussianBlur(Bitmap* g, double sigma) {
  const int r = (int)(sigma * 3 + 0.999);
  std::vector<double> k((size_t)(2 * r + 1));
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[(size_t)(i + r)] = std::exp(-0.5 * i * i / (sigma * sigma));
  for (double& v : k) v /= sum;
  std::vector<double> a((size_t)g->width * g->height), b(a.size());
  for (size_t i = 0; i < a.size(); ++i) a[i] = g->pixels[i];
  for (int y = 0; y < g->height; ++y)
    for (int x = 0; x < g->width; ++x) {
      double s = 0;
      for (int i = -r; i <= r; ++i) {
        const int xx = x + i;
        if (xx >= 0 && xx < g->width) s += k[(size_t)(i + r)] * a[(size_t)y * g->width + xx];
      }
      b[(size_t)y * g->width + x] = s;
    }
  for (int y = 0; y < g->height; ++y)
    for (int x = 0; x < g->width; ++x) {
      double s = 0;
      for (int i = -r; i <= r; ++i) {
        const int yy = y + i;
        if (yy >= 0 && yy < g->height) s += k[(size_t)(i + r)] * b[(size_t)yy * g->width + x];
      }
      g->pixels[(size_t)y * g->width + x] = (uint8_t)std::min(255.0, s + 0.5);
    }
}

// Otsu's split of 0..255 values: values above it are the darker class (ink coverage).
int OtsuSplit(const std::vector<uint8_t>& v) {
  double h[256] = {0};
  for (uint8_t p : v) h[p] += 1;
  double total = (double)v.size(), sumAll = 0;
  for (int i = 0; i < 256; ++i) sumAll += i * h[i];
  double w0 = 0, sum0 = 0, best = -1;
  int split = 128;
  for (int t = 0; t < 255; ++t) {
    w0 += h[t];
    sum0 += t * h[t];
    const double w1 = total - w0;
    if (w0 == 0 || w1 == 0) continue;
    const double m0 = sum0 / w0, m1 = (sumAll - sum0) / w1, between = w0 * w1 * (m0 - m1) * (m0 - m1);
    if (between > best) {
      best = between;
      split = t;
    }
  }
  return split;
}

// The scanned look of grey coverage (d.sigma > 0): blur, levels, noise, and the Otsu cut.
Bitmap ScanInk(const Bitmap& g0, const Degradation& d, Rng* rng) {
  Bitmap g = g0;
  GaussianBlur(&g, d.sigma);
  const int span = std::max(1, d.levelHigh - d.levelLow);
  for (uint8_t& p : g.pixels) {
    double v = (double)(p - d.levelLow) * 255.0 / span;
    // Noise: the sum of two uniform draws, a rough bell of the given amplitude.
    v += (rng->Unit() + rng->Unit() - 1.0) * d.noise;
    p = (uint8_t)std::max(0.0, std::min(255.0, v));
  }
  if (d.jpegQuality > 0) JpegRoundTrip(&g, d.jpegQuality, d.jpegPhaseX, d.jpegPhaseY);
  std::vector<uint8_t> tile = g.pixels;
  if (d.tileCut) {
    // The tile around a glyph of running text: its own cell, the gaps to its neighbours and the
    // line gap, about three times its area of paper (with the scan's noise on it).
    const size_t paper = 3 * g.pixels.size();
    for (size_t i = 0; i < paper; ++i) {
      const double v = (double)(0 - d.levelLow) * 255.0 / span + (rng->Unit() + rng->Unit() - 1.0) * d.noise;
      tile.push_back((uint8_t)std::max(0.0, std::min(255.0, v)));
    }
  }
  const int split = OtsuSplit(tile);
  Bitmap ink = g;
  for (uint8_t& p : ink.pixels) p = p > split ? 1 : 0;
  return ink;
}

}  // namespace

bool Degrade(const Bitmap& grey0, const Degradation& d, Rng* rng, Bitmap* out) {
  const Bitmap grey = d.oversample > 1 ? AreaResample(grey0, d.oversample) : grey0;
  // A two-pixel frame leaves room for dilation and speckle beside the strokes (and the blur's reach,
  // which gives the Otsu cut its paper).
  const int pad = d.sigma > 0 ? 3 + (int)(d.sigma * 3 + 0.999) : 2;
  Bitmap g;
  g.width = grey.width + 2 * pad;
  g.height = grey.height + 2 * pad;
  g.pixels.assign((size_t)g.width * g.height, 0);
  for (int y = 0; y < grey.height; ++y)
    for (int x = 0; x < grey.width; ++x) g.pixels[(size_t)(y + pad) * g.width + x + pad] = grey.at(x, y);
  if (d.sigma > 0) {
    Bitmap scanned = ScanInk(g, d, rng);
    if (!CropToInk(&scanned)) return false;
    *out = std::move(scanned);
    return true;
  }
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
