// The compiled-in models read clean glyphs of a font that training never saw (AR PL UMing, drawn
// with FreeType at 300 dpi and 10.5 pt) through the engine's own normalisation, features and
// classifier.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

const char kFont[] = "/usr/share/fonts/truetype/arphic/uming.ttc";

// The ink box of a character as a 0/1 byte image, 44 pixels to the em; empty when not drawable.
std::vector<uint8_t> Draw(FT_Face face, uint32_t unicode, int* width, int* height) {
  std::vector<uint8_t> img;
  if (FT_Load_Char(face, unicode, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return img;
  const FT_Bitmap& b = face->glyph->bitmap;
  *width = (int)b.width;
  *height = (int)b.rows;
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x) img.push_back(b.buffer[y * b.pitch + x] >= 128 ? 1 : 0);
  return img;
}

TEST(TrainedRecognition, ReadsHeldOutGlyphs) {
  if (access(kFont, R_OK) != 0) GTEST_SKIP() << "no " << kFont;
  FT_Library library;
  ASSERT_EQ(0, FT_Init_FreeType(&library));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(library, kFont, 0, &face));  // face 0: AR PL UMing CN
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 44));
  tagocrhandle* engine = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
  ASSERT_EQ(OCR_OK, BindChineseTables(engine));
  int tried = 0, top1 = 0, top10 = 0;
  // Every 13th character of GB 2312 level 1, and of the traditional range.
  std::vector<int> classes;
  for (int c = 0; c < 3755; c += 13) classes.push_back(c);
  for (int c = 6722; c < 8795; c += 29) classes.push_back(c);
  for (int c : classes) {
    int w = 0, h = 0;
    std::vector<uint8_t> img = Draw(face, g_pwmp50ChnUni[c], &w, &h);
    if (img.empty()) continue;
    uint8_t glyph[64 * 64], feature[64];
    ASSERT_EQ(1, MVMP30_Normal_64Ex(glyph, img.data(), w, h)) << c;
    ASSERT_EQ(0u, MVMP30_EXTRACTFTR_CN(engine, glyph, feature));
    MP30_CHAR_RESULT r;
    ASSERT_EQ(10, MVMP30_CHAR_RECG_64_EDOC(engine, feature, &r));
    ++tried;
    top1 += r.rawClass[0] == c;
    for (int k = 0; k < 10; ++k)
      if (r.rawClass[k] == c) {
        ++top10;
        break;
      }
  }
  free(engine);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  ASSERT_GT(tried, 300);
  EXPECT_GE(top1 * 100, tried * 97) << top1 << " of " << tried;
  EXPECT_GE(top10 * 1000, tried * 995) << top10 << " of " << tried;
}

}  // namespace
