// A short run of characters rendered as HarfBuzz shapes it (ligatures on), for the builder's samples
// of ligatures a face lacks; apart from the single-glyph renderer so that its other users need no
// HarfBuzz.
#include <math.h>

#include <algorithm>

#include <hb-ft.h>
#include <hb.h>

#include "render_face.h"

namespace mkmodels {

bool FontFace::RenderGreyShaped(const std::vector<uint32_t>& text, int pixels, double degrees, Bitmap* out,
                                int* glyphs) const {
  FT_Face face = impl_->face;
  if (text.empty() || FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels) != 0) return false;
  // The font functions stay on this face (hb_ft_font_set_funcs would open the file again in a library
  // HarfBuzz shares between threads).
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, text.data(), (int)text.size(), 0, (int)text.size());
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
  hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
  hb_feature_t liga;
  hb_feature_from_string("liga", -1, &liga);
  hb_shape(font, buffer, &liga, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  // Each glyph rendered at its pen position (26.6 pixels, turned with the run) into a shared canvas
  // whose origin is the run's start on the base line; coverage of overlapping glyphs takes the larger.
  struct Placed {
    int left, top;
    Bitmap coverage;
  };
  std::vector<Placed> placed;
  const double a = degrees * M_PI / 180.0;
  FT_Matrix m = Turn(degrees);
  long penX = 0, penY = 0;
  bool ok = count > 0;
  for (unsigned i = 0; i < count && ok; ++i) {
    const double x = (double)(penX + pos[i].x_offset), y = (double)(penY + pos[i].y_offset);
    FT_Vector delta;
    delta.x = (FT_Pos)lround(cos(a) * x - sin(a) * y);
    delta.y = (FT_Pos)lround(sin(a) * x + cos(a) * y);
    FT_Set_Transform(face, &m, &delta);
    ok = FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
         face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (ok) {
      const FT_Bitmap& b = face->glyph->bitmap;
      Placed p{face->glyph->bitmap_left, -face->glyph->bitmap_top, Bitmap()};
      p.coverage.width = (int)b.width;
      p.coverage.height = (int)b.rows;
      p.coverage.pixels.resize((size_t)b.width * b.rows);
      for (int r = 0; r < (int)b.rows; ++r)
        std::copy(b.buffer + (ptrdiff_t)r * b.pitch, b.buffer + (ptrdiff_t)r * b.pitch + b.width,
                  p.coverage.pixels.begin() + (ptrdiff_t)r * b.width);
      placed.push_back(std::move(p));
    }
    penX += pos[i].x_advance;
    penY += pos[i].y_advance;
  }
  FT_Set_Transform(face, nullptr, nullptr);
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  if (!ok) return false;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const Placed& p : placed) {
    if (!p.coverage.width || !p.coverage.height) continue;
    left = any ? std::min(left, p.left) : p.left;
    top = any ? std::min(top, p.top) : p.top;
    right = any ? std::max(right, p.left + p.coverage.width) : p.left + p.coverage.width;
    bottom = any ? std::max(bottom, p.top + p.coverage.height) : p.top + p.coverage.height;
    any = true;
  }
  if (!any) return false;
  Bitmap canvas;
  canvas.width = right - left;
  canvas.height = bottom - top;
  canvas.pixels.assign((size_t)canvas.width * canvas.height, 0);
  for (const Placed& p : placed)
    for (int y = 0; y < p.coverage.height; ++y)
      for (int x = 0; x < p.coverage.width; ++x) {
        uint8_t& c = canvas.pixels[(size_t)(p.top - top + y) * canvas.width + (p.left - left + x)];
        c = std::max(c, p.coverage.at(x, y));
      }
  if (glyphs) *glyphs = (int)count;
  *out = std::move(canvas);
  return true;
}

}  // namespace mkmodels
