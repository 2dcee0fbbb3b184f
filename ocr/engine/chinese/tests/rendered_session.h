// Short rendered lines read through the interface as one block by an engine with the languages of a
// Chinese session (Chinese and English).
#ifndef RENDERED_SESSION_H
#define RENDERED_SESSION_H

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "page_reading.h"

inline void* SessionEngine(bool traditional) {
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) return nullptr;
  const int list[] = {traditional ? OCR_LANG_CHINESE_TRADITIONAL : OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH,
                      OCR_LANG_END};
  if (MVOCR_SetActiveLanguage(engine, list) != OCR_OK) {
    MVOCR_ExitEngine(engine);
    return nullptr;
  }
  return engine;
}

// A grey page as a dark, blurred 400 dpi scan shows it: the ink spread by three passes of a 3 x 3
// blur, darkened (gamma 0.7) and a little noise, the same on every run.
// Three passes of a 3 x 3 blur.
inline std::vector<uint8_t> Blurred(const std::vector<uint8_t>& grey, int width, int height, int passes) {
  std::vector<uint8_t> a = grey, b = grey;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 1; y + 1 < height; ++y)
      for (int x = 1; x + 1 < width; ++x) {
        auto at = [&](int dx, int dy) { return (int)a[(size_t)(y + dy) * width + x + dx]; };
        const int sum = 4 * at(0, 0) + 2 * (at(0, -1) + at(0, 1) + at(-1, 0) + at(1, 0)) + at(-1, -1) + at(1, -1) +
                        at(-1, 1) + at(1, 1);
        b[(size_t)y * width + x] = (uint8_t)(sum / 16);
      }
    a = b;
  }
  return a;
}

inline void DarkBlurredScan(std::vector<uint8_t>* grey, int* width, int* height) {
  std::vector<uint8_t> a = Blurred(*grey, *width, *height, 3);
  uint32_t seed = 13;
  for (uint8_t& v : a) {
    seed = seed * 1103515245u + 12345u;
    const double dark = 255.0 * std::pow(v / 255.0, 1 / 0.7) + (double)((seed >> 16) % 21) - 10.0;
    v = (uint8_t)std::max(0.0, std::min(255.0, dark));
  }
  *grey = a;
}

// A grey page as a light 200 dpi scan of a 300 dpi print shows it: two thirds of the size (each pixel
// the mean of the 1.5 x 1.5 source pixels under it), one blur pass, lightened so that 88 % grey is paper,
// and a little noise, the same on every run.
inline void LightScan200(std::vector<uint8_t>* grey, int* width, int* height) {
  const int w = *width, h = *height, W = w * 2 / 3, H = h * 2 / 3;
  std::vector<uint8_t> small((size_t)W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Source pixels 3y/2 .. 3y/2 + 1 (halves where the cell covers half of one).
      double sum = 0, area = 0;
      for (int sy = 3 * y / 2; sy <= (3 * y + 2) / 2 && sy < h; ++sy)
        for (int sx = 3 * x / 2; sx <= (3 * x + 2) / 2 && sx < w; ++sx) {
          const double wy = (sy == 3 * y / 2) == (y % 2 == 0) ? 1.0 : 0.5;
          const double wx = (sx == 3 * x / 2) == (x % 2 == 0) ? 1.0 : 0.5;
          sum += wx * wy * (*grey)[(size_t)sy * w + sx];
          area += wx * wy;
        }
      small[(size_t)y * W + x] = (uint8_t)(sum / area + 0.5);
    }
  std::vector<uint8_t> a = Blurred(small, W, H, 1);
  uint32_t seed = 11;
  for (uint8_t& v : a) {
    seed = seed * 1103515245u + 12345u;
    const int light = v * 100 / 88 + (int)((seed >> 16) % 25) - 12;
    v = (uint8_t)std::max(0, std::min(255, light));
  }
  *grey = a;
  *width = W;
  *height = H;
}

// A scanner's look of a grey page: the page, its width and height (which it may change) in place.
typedef void (*PageLook)(std::vector<uint8_t>* grey, int* width, int* height);

// The line set in held-out face `font` at `pixels` per em, read as one block (after `look` when one
// is given); false when the face is missing.
inline bool ReadRenderedLine(const TestFont& f, const std::string& text, int pixels, std::string* utf8,
                             PageLook look = nullptr) {
  if (access(f.path, R_OK) != 0) return false;
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  if (!setter) return false;
  SetOptions o;
  o.pixels = pixels;
  SetBlock block;
  if (!SetBlockText(*setter, {text}, o, 1.6, &block)) return false;
  const int width = block.width + 200, height = block.height + 200;
  std::vector<uint8_t> grey = GreyPageWith(block, width, height, 100, 100);
  int w = width, h = height;
  if (look) look(&grey, &w, &h);
  const int margin = 80 * w / width;  // the text stays 100 pixels (as scaled) inside the page
  void* engine = SessionEngine(f.traditional);
  if (!engine) return false;
  const PageReading r = ReadGreyBlock(engine, grey, w, h, TOCRRECT{margin, margin, w - 1 - margin, h - 1 - margin});
  MVOCR_ExitEngine(engine);
  if (r.recogniseResult != OCR_OK) return false;
  return DecodeBytes(r.bytes, f.traditional ? "CP950" : "GBK", utf8);
}

inline bool ReadRenderedLine(size_t font, const std::string& text, int pixels, std::string* utf8,
                             PageLook look = nullptr) {
  return ReadRenderedLine(HeldOutFonts()[font], text, pixels, utf8, look);
}

#endif
