// The builder's fonts and glyph samples: a render degraded as a scan would be, cut to its ink box
// and put through the page's own normalisation and the recogniser's raw feature code.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "lcp_normal64.h"
#include "mkmp30.h"
#include "mp30.h"

namespace mkmp30 {

#define NOTO "/usr/share/fonts/opentype/noto/"
#define TT "/usr/share/fonts/truetype/"
#define URW "/usr/share/fonts/opentype/urw-base35/"

const FontSpec kFonts[] = {
    // fonts-noto-cjk (SC, TC and HK faces, two weights), fonts-wqy-zenhei, fonts-wqy-microhei,
    // fonts-arphic-gbsn00lp, -gkai00mp, -bsmi00lp, -bkai00mp
    {NOTO "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC", kTrainCjk},
    {NOTO "NotoSansCJK-Bold.ttc", "Noto Sans CJK SC", kTrainCjk},
    {NOTO "NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC", kTrainCjk},
    {NOTO "NotoSerifCJK-Bold.ttc", "Noto Serif CJK SC", kTrainCjk},
    {NOTO "NotoSansCJK-Regular.ttc", "Noto Sans CJK TC", kTrainCjk},
    {NOTO "NotoSerifCJK-Regular.ttc", "Noto Serif CJK TC", kTrainCjk},
    {NOTO "NotoSansCJK-Regular.ttc", "Noto Sans CJK HK", kTrainCjk},
    {NOTO "NotoSansCJK-Bold.ttc", "Noto Sans CJK HK", kTrainCjk},
    {NOTO "NotoSerifCJK-Regular.ttc", "Noto Serif CJK HK", kTrainCjk},
    {TT "wqy/wqy-zenhei.ttc", "WenQuanYi Zen Hei", kTrainCjk},
    {TT "wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", kTrainCjk},
    {TT "arphic-gbsn00lp/gbsn00lp.ttf", "", kTrainCjk},
    {TT "arphic-gkai00mp/gkai00mp.ttf", "", kTrainCjk},
    {TT "arphic-bsmi00lp/bsmi00lp.ttf", "", kTrainCjk},
    {TT "arphic-bkai00mp/bkai00mp.ttf", "", kTrainCjk},
    // Latin and digits: fonts-dejavu, fonts-liberation, fonts-urw-base35
    {TT "dejavu/DejaVuSans.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSans-Bold.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSerif.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSansMono.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSans-Regular.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSerif-Regular.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSerif-Bold.ttf", "", kTrainLatin},
    {TT "liberation/LiberationMono-Regular.ttf", "", kTrainLatin},
    {URW "NimbusSans-Regular.otf", "", kTrainLatin},
    {URW "NimbusRoman-Regular.otf", "", kTrainLatin},
    {URW "NimbusRoman-Bold.otf", "", kTrainLatin},
    {URW "C059-Roman.otf", "", kTrainLatin},
    {URW "P052-Roman.otf", "", kTrainLatin},
    {URW "URWGothic-Book.otf", "", kTrainLatin},
    // the second form of symbol 5: italic faces
    {TT "dejavu/DejaVuSerif-Italic.ttf", "", kTrainItalic},
    {TT "liberation/LiberationSerif-Italic.ttf", "", kTrainItalic},
    {URW "NimbusRoman-Italic.otf", "", kTrainItalic},
    {URW "C059-Italic.otf", "", kTrainItalic},
    {URW "P052-Italic.otf", "", kTrainItalic},
    {URW "URWBookman-LightItalic.otf", "", kTrainItalic},
    // held out for the tests only: fonts-arphic-ukai, -uming, fonts-cwtex-ming, fonts-hanazono,
    // fonts-freefont-ttf
    {TT "arphic/ukai.ttc", "AR PL UKai CN", kTestCjk},
    {TT "arphic/uming.ttc", "AR PL UMing CN", kTestCjk},
    {TT "arphic/ukai.ttc", "AR PL UKai TW", kTestCjk},
    {TT "arphic/uming.ttc", "AR PL UMing TW", kTestCjk},
    {TT "arphic/uming.ttc", "AR PL UMing HK", kTestCjk},
    {TT "cwtex/cwming.ttf", "", kTestCjk},
    {TT "hanazono/HanaMinA.ttf", "", kTestCjk},
    {TT "freefont/FreeSans.ttf", "", kTestLatin},
    {TT "freefont/FreeSerif.ttf", "", kTestLatin},
    {TT "freefont/FreeMono.ttf", "", kTestLatin},
    {TT "freefont/FreeSansBold.ttf", "", kTestLatin},
};
const int kFontCount = (int)(sizeof kFonts / sizeof kFonts[0]);

FontSet OpenFonts(bool (*wanted)(FontRole)) {
  FontSet fonts(kFontCount);
  for (int f = 0; f < kFontCount; ++f) {
    if (!wanted(kFonts[f].role)) continue;
    std::string error;
    fonts[f] = mkmodels::FontFace::Open(kFonts[f].path, kFonts[f].family, &error);
    if (!fonts[f]) {
      fprintf(stderr, "mkmp30: %s (scripts/install-deps.sh --models installs the fonts)\n", error.c_str());
      exit(1);
    }
  }
  return fonts;
}

void NormaliseBlob(const mkmodels::Bitmap& ink, uint8_t* glyph64) {
  // Packed as the page map holds it: rows of (width + 7) / 8 bytes, most significant bit first.
  const int stride = (ink.width + 7) / 8;
  std::vector<unsigned char> bits((size_t)stride * std::max(1, ink.height), 0);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x)
      if (ink.at(x, y)) bits[(size_t)y * stride + x / 8] |= (unsigned char)(0x80 >> (x % 8));
  LCP_Normal64(bits.data(), glyph64, ink.width, ink.height);
}

double InkShare(const uint8_t* g) {
  int ink = 0;
  for (int y = 1; y < 63; ++y)
    for (int x = 1; x < 63; ++x) ink += g[y * 64 + x];
  return ink / (62.0 * 62.0);
}

void RawOfGlyph(uint8_t* glyph64, uint8_t* raw768) { mvmp30::RawFeature(glyph64, raw768); }

mkmodels::Degradation DrawSampleDegradation(mkmodels::Rng* rng, int variant, int minPixels, int maxPixels) {
  mkmodels::Degradation d;
  if (variant == 0) {
    d.pixels = std::max(minPixels, std::min(maxPixels, 44));  // 10.5 pt at 300 dpi, clean
    return d;
  }
  d = mkmodels::DrawDegradation(rng, variant);
  // Sizes spread over minPixels..maxPixels, evenly on a logarithmic scale.
  const double t = rng->Unit();
  d.pixels = (int)lround(minPixels * pow((double)maxPixels / minPixels, t));
  if (d.pixels < 30) d.morph = 0;  // small glyphs would lose whole strokes or close their counters
  d.speckle = d.speckle ? rng->Below(d.pixels / 4 + 1) : 0;
  return d;
}

bool RenderSample(const mkmodels::FontFace& face, uint32_t unicode, const mkmodels::Degradation& d, mkmodels::Rng* rng,
                  mkmodels::Bitmap* ink) {
  mkmodels::Bitmap grey;
  if (!face.RenderGrey(unicode, d.pixels, d.degrees, &grey)) return false;
  return mkmodels::Degrade(grey, d, rng, ink);
}

}  // namespace mkmp30
