// The FreeType face behind a FontFace and the glyph transform, shared by the single-glyph renderer and
// the shaped-run renderer (which alone needs HarfBuzz).
#ifndef MKMODELS_RENDER_FACE_H
#define MKMODELS_RENDER_FACE_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render.h"

namespace mkmodels {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// The counter-clockwise turn by degrees as FreeType's 16.16 matrix.
FT_Matrix Turn(double degrees);

}  // namespace mkmodels

#endif
