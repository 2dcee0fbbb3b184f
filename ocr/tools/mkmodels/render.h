// Glyph rendering for the model builder: outline fonts through FreeType (grey coverage or hinted
// monochrome) and the strikes of bitmap fonts, each glyph cut to its ink box; short runs shaped by HarfBuzz
// (render_shaped.cpp, in the builder's library only).
#ifndef MKMODELS_RENDER_H
#define MKMODELS_RENDER_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

namespace mkmodels {

// A glyph image, one byte per pixel, rows of width bytes: grey coverage 0..255 or ink 0/1.
struct Bitmap {
  int width = 0;
  int height = 0;
  // Rows from the ink box's top up to the baseline, as the font places the glyph (renders only;
  // degraded and cut bitmaps keep their source's value).
  int ascent = 0;
  std::vector<uint8_t> pixels;
  uint8_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// One face of a font file, chosen by its family name (collections hold several faces).
class FontFace {
 public:
  ~FontFace();
  // Opens the face of path whose family name is family (empty: the first face); null with a
  // message when the file or the family is missing.
  static std::unique_ptr<FontFace> Open(const std::string& path, const std::string& family, std::string* error);
  bool HasChar(uint32_t unicode) const;
  // Anti-aliased coverage at an em size of pixels, turned by degrees (counter-clockwise); false when
  // the character has no glyph or draws nothing.
  bool RenderGrey(uint32_t unicode, int pixels, double degrees, Bitmap* out) const;
  // A run of characters shaped with ligatures on (one glyph where the face has the ligature, else the
  // letters as set, kerned), as grey coverage over the run's whole box (not cut to ink: Degrade cuts);
  // glyphs gets the number of glyphs shaped. False when a glyph draws nothing or fails to load.
  bool RenderGreyShaped(const std::vector<uint32_t>& text, int pixels, double degrees, Bitmap* out, int* glyphs) const;
  // Hinted monochrome render (0/1) at an em size of pixels, as screen text is drawn.
  bool RenderMono(uint32_t unicode, int pixels, Bitmap* out) const;
  // Bitmap fonts: the pixel heights of the strikes, and a render (0/1) from strike index.
  std::vector<int> StrikeHeights() const;
  bool RenderStrike(uint32_t unicode, int strike, Bitmap* out) const;
  const std::string& name() const { return name_; }

 private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

}  // namespace mkmodels

#endif
