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
inline std::vector<uint8_t> DarkBlurredScan(const std::vector<uint8_t>& grey, int width, int height) {
  std::vector<uint8_t> a = grey, b = grey;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 1; y + 1 < height; ++y)
      for (int x = 1; x + 1 < width; ++x) {
        auto at = [&](int dx, int dy) { return (int)a[(size_t)(y + dy) * width + x + dx]; };
        const int sum = 4 * at(0, 0) + 2 * (at(0, -1) + at(0, 1) + at(-1, 0) + at(1, 0)) + at(-1, -1) + at(1, -1) +
                        at(-1, 1) + at(1, 1);
        b[(size_t)y * width + x] = (uint8_t)(sum / 16);
      }
    a = b;
  }
  uint32_t seed = 13;
  for (uint8_t& v : a) {
    seed = seed * 1103515245u + 12345u;
    const double dark = 255.0 * std::pow(v / 255.0, 1 / 0.7) + (double)((seed >> 16) % 21) - 10.0;
    v = (uint8_t)std::max(0.0, std::min(255.0, dark));
  }
  return a;
}

typedef std::vector<uint8_t> (*PageLook)(const std::vector<uint8_t>& grey, int width, int height);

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
  if (look) grey = look(grey, width, height);
  void* engine = SessionEngine(f.traditional);
  if (!engine) return false;
  const PageReading r = ReadGreyBlock(engine, grey, width, height, TOCRRECT{80, 80, width - 81, height - 81});
  MVOCR_ExitEngine(engine);
  if (r.recogniseResult != OCR_OK) return false;
  return DecodeBytes(r.bytes, f.traditional ? "CP950" : "GBK", utf8);
}

inline bool ReadRenderedLine(size_t font, const std::string& text, int pixels, std::string* utf8,
                             PageLook look = nullptr) {
  return ReadRenderedLine(HeldOutFonts()[font], text, pixels, utf8, look);
}

#endif
