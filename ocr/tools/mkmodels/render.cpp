// FreeType rendering of one character into a tight ink-box bitmap (grey, hinted mono, or a strike).
#include "render.h"

#include <math.h>

#include "render_face.h"

namespace mkmodels {

// Opens one face of a font file and turns single characters into bitmaps. Open has to succeed
// first, since the other methods use the face unchecked. A render looks up the glyph, sets a size
// and loads into the face's single glyph slot, which SlotToBitmap copies out before the next load
// overwrites it. Size, transform and slot belong to the face, so even the const renders change it
// and two threads must not share a FontFace.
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
  // Index -1 opens no particular face; the probe serves only to read num_faces.
  FT_Face probe = nullptr;
  if (FT_New_Face(f->library, path.c_str(), -1, &probe) != 0) {
    *error = "cannot open font " + path;
    return nullptr;
  }
  const long faces = probe->num_faces;
  FT_Done_Face(probe);
  for (long i = 0; i < faces; ++i) {
    FT_Face face = nullptr;
    // A face that fails to load is passed over, so one bad entry does not hide a later match.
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
    // Mono rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads bit 5 of byte 1.
    return mono ? (uint8_t)((row[x >> 3] >> (7 - (x & 7))) & 1) : row[x];
  };
  // The box starts inside out, so the first ink pixel sets all four edges; with no ink, right
  // stays -1 and the glyph counts as drawing nothing.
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
  // Blank rows cut from the top no longer count: bitmap_top 12 with top 2 gives ascent 10.
  out->ascent = slot->bitmap_top - top;
  out->pixels.assign((size_t)out->width * out->height, 0);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out->pixels[(size_t)(y - top) * out->width + (x - left)] = value(x, y);
  return true;
}

}  // namespace

FT_Matrix Turn(double degrees) {
  const double a = degrees * M_PI / 180.0;
  FT_Matrix m;
  // In 16.16 fixed point 65536 is 1.0, so 90 degrees gives xx 0, xy -65536 and yx 65536.
  m.xx = (FT_Fixed)lround(cos(a) * 65536.0);
  m.xy = (FT_Fixed)lround(-sin(a) * 65536.0);
  m.yx = (FT_Fixed)lround(sin(a) * 65536.0);
  m.yy = m.xx;
  return m;
}

bool FontFace::RenderGrey(uint32_t unicode, int pixels, double degrees, Bitmap* out) const {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0 || FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels) != 0) return false;
  FT_Matrix m = Turn(degrees);
  FT_Set_Transform(face, &m, nullptr);
  const FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  // The transform stays on the face until replaced, so it is reset before the error is looked at;
  // otherwise later mono renders would come out turned.
  FT_Set_Transform(face, nullptr, nullptr);
  return e == 0 && SlotToBitmap(face->glyph, out);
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
  // Keeps FreeType's order, so a position in this list is the strike index RenderStrike takes; a
  // face without strikes gives an empty list.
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
