// FreeType rendering of one character into a tight ink-box bitmap (grey, hinted mono, or a strike), and
// of a short run of characters as HarfBuzz shapes it (ligatures on).
#include "render.h"

#include <math.h>

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace mkmodels {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

FontFace::~FontFace() {
  if (impl_) {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
  }
}

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, const std::string& family, std::string* error) {
  std::unique_ptr<FontFace> font(new FontFace());
  font->impl_.reset(new Impl());
  Impl* f = font->impl_.get();
  if (FT_Init_FreeType(&f->library) != 0) {
    *error = "FreeType does not start";
    return nullptr;
  }
  FT_Face probe = nullptr;
  if (FT_New_Face(f->library, path.c_str(), -1, &probe) != 0) {
    *error = "cannot open font " + path;
    return nullptr;
  }
  const long faces = probe->num_faces;
  FT_Done_Face(probe);
  for (long i = 0; i < faces; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(f->library, path.c_str(), i, &face) != 0) continue;
    if (family.empty() || (face->family_name && family == face->family_name)) {
      f->face = face;
      break;
    }
    FT_Done_Face(face);
  }
  if (!f->face) {
    *error = "font " + path + " has no face of family '" + family + "'";
    return nullptr;
  }
  FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
  font->name_ = family.empty() ? std::string(f->face->family_name ? f->face->family_name : path) : family;
  if (f->face->style_name && std::string(f->face->style_name) != "Regular") font->name_ += std::string(" ") + f->face->style_name;
  return font;
}

bool FontFace::HasChar(uint32_t unicode) const { return FT_Get_Char_Index(impl_->face, unicode) != 0; }

namespace {

// Copies the rendered glyph slot into a bitmap cut to its ink box; mono slots become 0/1.
bool SlotToBitmap(FT_GlyphSlot slot, Bitmap* out) {
  const FT_Bitmap& b = slot->bitmap;
  const bool mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  const int w = (int)b.width, h = (int)b.rows;
  auto value = [&](int x, int y) -> uint8_t {
    const uint8_t* row = b.buffer + (ptrdiff_t)y * b.pitch;
    return mono ? (uint8_t)((row[x >> 3] >> (7 - (x & 7))) & 1) : row[x];
  };
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (value(x, y)) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
      }
  if (right < 0) return false;
  out->width = right - left + 1;
  out->height = bottom - top + 1;
  out->ascent = slot->bitmap_top - top;
  out->pixels.assign((size_t)out->width * out->height, 0);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out->pixels[(size_t)(y - top) * out->width + (x - left)] = value(x, y);
  return true;
}

// The counter-clockwise turn by degrees as FreeType's 16.16 matrix.
FT_Matrix Turn(double degrees) {
  const double a = degrees * M_PI / 180.0;
  FT_Matrix m;
  m.xx = (FT_Fixed)lround(cos(a) * 65536.0);
  m.xy = (FT_Fixed)lround(-sin(a) * 65536.0);
  m.yx = (FT_Fixed)lround(sin(a) * 65536.0);
  m.yy = m.xx;
  return m;
}

}  // namespace

bool FontFace::RenderGrey(uint32_t unicode, int pixels, double degrees, Bitmap* out) const {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0 || FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels) != 0) return false;
  FT_Matrix m = Turn(degrees);
  FT_Set_Transform(face, &m, nullptr);
  const FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  FT_Set_Transform(face, nullptr, nullptr);
  return e == 0 && SlotToBitmap(face->glyph, out);
}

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

bool FontFace::RenderMono(uint32_t unicode, int pixels, Bitmap* out) const {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0 || FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels) != 0) return false;
  return FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0 &&
         SlotToBitmap(face->glyph, out);
}

std::vector<int> FontFace::StrikeHeights() const {
  std::vector<int> heights;
  for (int i = 0; i < impl_->face->num_fixed_sizes; ++i) heights.push_back(impl_->face->available_sizes[i].height);
  return heights;
}

bool FontFace::RenderStrike(uint32_t unicode, int strike, Bitmap* out) const {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0 || strike < 0 || strike >= face->num_fixed_sizes || FT_Select_Size(face, strike) != 0) return false;
  return FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0 &&
         SlotToBitmap(face->glyph, out);
}

}  // namespace mkmodels
