// The committed Western tables read isolated glyphs of faces they were not trained on (Carlito,
// Caladea, Linux Libertine; 300 dpi, 8 to 14 pt, regular, italic and bold), through the engine's own
// classifier with English loaded. Prints the figures per face; holds the accuracy to what the
// committed tables reach.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "augment.h"
#include "eng20_classifier.h"
#include "eng20_engine.h"
#include "eng20_features.h"
#include "eng20_trained.h"
#include "render.h"
#include "western_figures.h"

namespace {

// Adjacent string literals join at compile time, so each macro followed by a file name yields one
// complete path; both macros are undefined again right after the table.
#define TT "/usr/share/fonts/truetype/"
#define OT "/usr/share/fonts/opentype/linux-libertine/"
const char* const kTestFaces[] = {
    TT "crosextra/Carlito-Regular.ttf", TT "crosextra/Carlito-Italic.ttf", TT "crosextra/Carlito-Bold.ttf",
    TT "crosextra/Caladea-Regular.ttf", TT "crosextra/Caladea-Italic.ttf", TT "crosextra/Caladea-Bold.ttf",
    OT "LinLibertine_R.otf",            OT "LinLibertine_I.otf",          OT "LinLibertine_RB.otf",
};
#undef TT
#undef OT

// Letters, digits and the common marks of English text (the unambiguous ASCII set).
const char kCodes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?()-'\"&%$#@/";

// Packs a bitmap into rows of whole bytes with the leftmost pixel in the highest bit. A glyph 10
// pixels wide takes (10 + 7) / 8 = 2 bytes a row, and its pixel at x = 9 sets 0x80 >> 1 = 0x40 in
// the second byte. The unused low bits of a row's last byte stay 0.
std::vector<uint8_t> Pack(const mkmodels::Bitmap& b) {
  const int rowBytes = (b.width + 7) / 8;
  std::vector<uint8_t> out((size_t)rowBytes * b.height, 0);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.at(x, y)) out[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  return out;
}

}  // namespace

TEST(WesternRecognition, HeldOutFaces) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  InitGlobalData(g);
  FillChar_Sector(g);
  // The databases below belong to the trained matrix, so it must be in place before the first
  // Recognize call.
  g->klMatrix = pKlTrArrayTrained;
  g->learnReadyCount = 2;
  for (int i = 0; i < ENG20_LEARN_CODES; ++i) g->learnCode[i] = (uint8_t)(33 + i);
  ASSERT_EQ(0, InitDict(&g->seedDict[0], ENG20_LANG_ENGLISH, g_Eng20TrainedDatabases));
  // Database 103 holds accented Latin letters and œ, none of which is in kCodes, so here it can
  // only add rivals to the English templates.
  ASSERT_EQ(0, InitDict(&g->seedDict[1], 103, g_Eng20TrainedDatabases));
  g->seedDictCount = 2;
  mkmodels::WesternFigures all;
  int faces = 0;
  for (const char* path : kTestFaces) {
    std::string error;
    std::unique_ptr<mkmodels::FontFace> face = mkmodels::FontFace::Open(path, "", &error);
    // A face that does not open is passed over, so the test runs with whichever of the fonts are
    // installed.
    if (!face) continue;
    ++faces;
    mkmodels::WesternFigures f;
    for (int pt = 8; pt <= 14; pt += 2)
      for (const char* c = kCodes; *c; ++c) {
        mkmodels::Bitmap grey, ink;
        mkmodels::Degradation d;
        // Points become pixels at 300 dpi, multiplied before the integer division: 8, 10, 12 and
        // 14 pt give 33, 41, 50 and 58 pixels.
        d.pixels = pt * 300 / 72;
        // A fresh generator with the same seed for each glyph keeps its degradation independent of
        // the glyphs before it, including skipped ones.
        mkmodels::Rng rng(1);
        if (!face->RenderGrey((uint8_t)*c, d.pixels, 0, &grey) || !mkmodels::Degrade(grey, d, &rng, &ink)) continue;
        std::vector<uint8_t> packed = Pack(ink);
        uint16_t code[10], dist[10];
        int16_t attr[10];
        uint8_t feature[64];
        int n = Recognize(packed.data(), ink.width, ink.height, code, dist, attr, feature, g);
        f.Add(code, dist, n, (uint8_t)*c, g->representativeChar);
      }
    printf(
        "%s: %d glyphs, top-1 %.1f %% (exact code %.1f %%), top-10 %.1f %%; correct distance median %d, "
        "90 %% %d, 99 %% %d; nearest other median %d\n",
        strrchr(path, '/') + 1, f.glyphs, 100.0 * f.top1 / f.glyphs, 100.0 * f.exact / f.glyphs,
        100.0 * f.top10 / f.glyphs, f.Percentile(f.correct, 0.5), f.Percentile(f.correct, 0.9),
        f.Percentile(f.correct, 0.99), f.Percentile(f.other, 0.5));
    all.Add(f);
  }
  free(g);
  // This has to come before the totals, which divide by the glyph count.
  if (faces == 0) GTEST_SKIP() << "no held-out face installed (fonts-crosextra-carlito, fonts-crosextra-caladea)";
  printf("all: top-1 %.1f %%, exact %.1f %%, top-10 %.1f %%\n", 100.0 * all.top1 / all.glyphs,
         100.0 * all.exact / all.glyphs, 100.0 * all.top10 / all.glyphs);
  // What the committed tables reach (98.4 % and 99.9 %), with a margin.
  EXPECT_GE(all.top1 * 1000, 945 * all.glyphs);
  // Compared in integers without dividing: with nine faces, four sizes and 79 characters all
  // drawn, 2844 glyphs need at least 2788 hits.
  EXPECT_GE(all.top10 * 1000, 980 * all.glyphs);
}
