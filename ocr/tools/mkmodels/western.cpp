// The Western builder. Every class of the thirteen databases is rendered from the training fonts at
// several sizes and degradations (a ligature a face lacks as the face sets its letters, where they
// join), cut to its ink box as a segment is, and measured by the engine's own
// feature chain; a regularised LDA of the 260 raw values gives the transform matrix, per-code k-means
// of the transformed features the class templates, and k-means over the templates the clusters.
#include "western.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "augment.h"
#include "eng20_classifier.h"
#include "eng20_engine.h"
#include "eng20_features.h"
#include "kmeans.h"
#include "lda.h"
#include "parallel.h"
#include "render.h"
#include "sha256.h"

namespace mkmodels {
namespace {

const uint64_t kSeed = 0x57455354454e3230ull;  // "WESTEN20"
const int kRounds = 20;
// Feature spread: the 99.9th percentile of the projections is mapped onto this many output units. It
// sets the engine's distance scale, which its fixed acceptance bounds (first distance below 100, a
// measure below 60) were made for; tuned by page CER on validation pages (the Noto faces; 10 to 22
// tried, with the English template count).
const double kFeatureSpread = 15.0;
// A feature within this squared distance of a solid box's is near-solid: at this spread the renders
// that lost their shape lie within 4 of it and the other shapes of their classes mostly beyond 160 (the
// distance grows with the square of the spread). A class with at least this share of near-solid
// samples is one its faces draw so ("'", '-', '.', 'I', '_' and 'l' have 12 to 48 %, the next, '`', 4 %).
const int32_t kSolidMargin = 40;
const double kSolidClassShare = 0.10;

#define TT "/usr/share/fonts/truetype/"
#define OT "/usr/share/fonts/opentype/"
// Training faces with their style class (1 italic, 2 bold, 4 fixed pitch; a semibold counts as bold)
// and their package: every face of the training packages (DejaVu's math face is left out, being drawn
// from TeX Gyre), since a design seen in one face only, as the single-storey italic a, is read no
// better than its nearest stranger. Open Sans, Gentium and EB Garamond bring the humanist, lightly
// sloped italics whose thin l the other families lack.
struct WesternFont {
  const char* path;
  int style;
  const char* package;
  const char* only = nullptr;  // when set, the face gives only these ASCII characters
};
const WesternFont kTrainFonts[] = {
    {TT "dejavu/DejaVuSans.ttf", 0, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSans-Bold.ttf", 2, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSans-Oblique.ttf", 1, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSans-BoldOblique.ttf", 3, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSans-ExtraLight.ttf", 0, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSansCondensed.ttf", 0, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSansCondensed-Bold.ttf", 2, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSansCondensed-Oblique.ttf", 1, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSansCondensed-BoldOblique.ttf", 3, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSerif.ttf", 0, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSerif-Bold.ttf", 2, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSerif-Italic.ttf", 1, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSerif-BoldItalic.ttf", 3, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSerifCondensed.ttf", 0, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSerifCondensed-Bold.ttf", 2, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSerifCondensed-Italic.ttf", 1, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSerifCondensed-BoldItalic.ttf", 3, "fonts-dejavu-extra"},
    {TT "dejavu/DejaVuSansMono.ttf", 4, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSansMono-Bold.ttf", 6, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSansMono-Oblique.ttf", 5, "fonts-dejavu-core"},
    {TT "dejavu/DejaVuSansMono-BoldOblique.ttf", 7, "fonts-dejavu-core"},
    {TT "liberation2/LiberationSans-Regular.ttf", 0, "fonts-liberation2"},
    {TT "liberation2/LiberationSans-Bold.ttf", 2, "fonts-liberation2"},
    {TT "liberation2/LiberationSans-Italic.ttf", 1, "fonts-liberation2"},
    {TT "liberation2/LiberationSans-BoldItalic.ttf", 3, "fonts-liberation2"},
    {TT "liberation2/LiberationSerif-Regular.ttf", 0, "fonts-liberation2"},
    {TT "liberation2/LiberationSerif-Bold.ttf", 2, "fonts-liberation2"},
    {TT "liberation2/LiberationSerif-Italic.ttf", 1, "fonts-liberation2"},
    {TT "liberation2/LiberationSerif-BoldItalic.ttf", 3, "fonts-liberation2"},
    {TT "liberation2/LiberationMono-Regular.ttf", 4, "fonts-liberation2"},
    {TT "liberation2/LiberationMono-Bold.ttf", 6, "fonts-liberation2"},
    {TT "liberation2/LiberationMono-Italic.ttf", 5, "fonts-liberation2"},
    {TT "liberation2/LiberationMono-BoldItalic.ttf", 7, "fonts-liberation2"},
    {TT "croscore/Arimo-Regular.ttf", 0, "fonts-croscore"},
    {TT "croscore/Arimo-Bold.ttf", 2, "fonts-croscore"},
    {TT "croscore/Arimo-Italic.ttf", 1, "fonts-croscore"},
    {TT "croscore/Arimo-BoldItalic.ttf", 3, "fonts-croscore"},
    {TT "croscore/Tinos-Regular.ttf", 0, "fonts-croscore"},
    {TT "croscore/Tinos-Bold.ttf", 2, "fonts-croscore"},
    {TT "croscore/Tinos-Italic.ttf", 1, "fonts-croscore"},
    {TT "croscore/Tinos-BoldItalic.ttf", 3, "fonts-croscore"},
    {TT "croscore/Cousine-Regular.ttf", 4, "fonts-croscore"},
    {TT "croscore/Cousine-Bold.ttf", 6, "fonts-croscore"},
    {TT "croscore/Cousine-Italic.ttf", 5, "fonts-croscore"},
    {TT "croscore/Cousine-BoldItalic.ttf", 7, "fonts-croscore"},
    {TT "open-sans/OpenSans-Regular.ttf", 0, "fonts-open-sans"},
    {TT "open-sans/OpenSans-Bold.ttf", 2, "fonts-open-sans"},
    {TT "open-sans/OpenSans-Italic.ttf", 1, "fonts-open-sans"},
    {TT "open-sans/OpenSans-BoldItalic.ttf", 3, "fonts-open-sans"},
    {TT "open-sans/OpenSans-Light.ttf", 0, "fonts-open-sans"},
    {TT "open-sans/OpenSans-LightItalic.ttf", 1, "fonts-open-sans"},
    {TT "open-sans/OpenSans-Semibold.ttf", 2, "fonts-open-sans"},
    {TT "open-sans/OpenSans-SemiboldItalic.ttf", 3, "fonts-open-sans"},
    {TT "open-sans/OpenSans-ExtraBold.ttf", 2, "fonts-open-sans"},
    {TT "open-sans/OpenSans-ExtraBoldItalic.ttf", 3, "fonts-open-sans"},
    {TT "open-sans/OpenSans-CondLight.ttf", 0, "fonts-open-sans"},
    {TT "open-sans/OpenSans-CondLightItalic.ttf", 1, "fonts-open-sans"},
    {TT "open-sans/OpenSans-CondBold.ttf", 2, "fonts-open-sans"},
    {TT "gentium/Gentium-R.ttf", 0, "fonts-sil-gentium"},
    {TT "gentium/Gentium-I.ttf", 1, "fonts-sil-gentium"},
    {TT "gentium/GentiumAlt-R.ttf", 0, "fonts-sil-gentium"},
    {TT "gentium/GentiumAlt-I.ttf", 1, "fonts-sil-gentium"},
    {OT "ebgaramond/EBGaramond08-Regular.otf", 0, "fonts-ebgaramond"},
    {OT "ebgaramond/EBGaramond08-Italic.otf", 1, "fonts-ebgaramond"},
    {OT "ebgaramond/EBGaramond12-Regular.otf", 0, "fonts-ebgaramond"},
    {OT "ebgaramond/EBGaramond12-Italic.otf", 1, "fonts-ebgaramond"},
    {OT "ebgaramond/EBGaramond12-Bold.otf", 2, "fonts-ebgaramond"},
};
#define T1 "/usr/share/fonts/type1/texlive-fonts-recommended/"
#define NT "/usr/share/fonts/truetype/noto/"
// A set of faces beside kTrainFonts, with the templates an English code. A full set joins every step; in
// a templates-only set the faces join only the templates of their own style: the matrix, the solid
// classes, each style's share of a code's templates and the databases' clusters are those of kTrainFonts
// alone, so every template the training faces make stays, in its cluster, and only the added faces'
// style and characters move (a new template joins its nearest cluster). A face with `only` gives those
// characters alone.
struct WesternTrial {
  const char* name;
  std::vector<WesternFont> faces;
  int perCode;
  bool templatesOnly;
};
// The Charter and Utopia italics with their bold forms, limited to only's characters when it is set.
std::vector<WesternFont> BookItalics(const char* only) {
  return {{T1 "bchri8a.pfb", 1, "texlive-fonts-recommended", only},
          {T1 "bchbi8a.pfb", 3, "texlive-fonts-recommended", only},
          {T1 "putri8a.pfb", 1, "texlive-fonts-recommended", only},
          {T1 "putbi8a.pfb", 3, "texlive-fonts-recommended", only}};
}
// The committed tables: the small letters c e f j m n p q r s v w x z of the sloped book italics, for
// the italic templates only. They bring the wide italic w and x and other letters the training italics
// lack (Latin Modern Roman Italic's w read "vo" or "uo"). Their a, b, d, g, h, i, k, l, o, t, u and y
// moved the readings of other faces (a joined "ti" read "ta", Caladea Italic's l taught as I, Termes'
// "ar" read u, Carlito Italic's scanned g, zeros read O, a scan's speck before a y read as a letter), so
// they are left out. Chosen on the validation faces (every small letter, all but those, with and without
// g and o, and the w alone were tried).
const WesternTrial kCommitted = {"", BookItalics("cefjmnpqrsvwxz"), 20, true};
// Trial sets: "training-faces" makes the tables of kTrainFonts alone (the tables before kCommitted);
// "book-italics" adds the four italics to the matrix too, at 35 templates (it reads the validation
// italics better, but many rendered lines read worse with it); "serif-italic" adds Noto Serif Italic
// (round-bowled y, hooked-foot l), in full or for the italic templates (its y, l or l alone: each read
// the validation italics worse); "book-italics-no-r" is the committed set without the r.
const char kSmall[] = "abcdefghijklmnopqrstuvwxyz";
const WesternTrial kTrials[] = {
    {"training-faces", {}, 20, false},
    {"book-italics", BookItalics(nullptr), 35, false},
    {"book-italics-templates", BookItalics(nullptr), 20, true},
    {"book-italics-small", BookItalics(kSmall), 20, true},
    {"book-italics-w", BookItalics("w"), 20, true},
    {"book-italics-no-r", BookItalics("cefjmnpqsvwxz"), 20, true},
    {"serif-italic", {{NT "NotoSerif-Italic.ttf", 1, "fonts-noto-core"}}, 20, false},
    {"serif-italic-templates", {{NT "NotoSerif-Italic.ttf", 1, "fonts-noto-core"}}, 20, true},
    {"serif-italic-yl", {{NT "NotoSerif-Italic.ttf", 1, "fonts-noto-core", "yl"}}, 20, true},
    {"serif-italic-l", {{NT "NotoSerif-Italic.ttf", 1, "fonts-noto-core", "l"}}, 20, true},
};
const int kPerCode = 20;
#undef TT
#undef OT
#undef T1
#undef NT

const WesternTrial* FindTrial(const char* name) {
  if (!name) return &kCommitted;
  for (const WesternTrial& t : kTrials)
    if (strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

// Em sizes in pixels: 6 to 16 pt at 150 to 600 dpi (pt x dpi / 72).
const int kPixelSizes[] = {13, 17, 21, 25, 29, 33, 42, 50, 58, 67, 83, 100, 133};
// Renders per class and face: 20 read the validation pages better than 10.
const int kVariants = 20;

// One database: its code, template count per code, cluster slots and letters.
struct DatabasePlan {
  int code;
  int perCode;
  int clusters;
  std::vector<int> codes;  // code page 1252 (or internal) codes
};

// Code page 1252 bytes 0x80..0x9F as Unicode (the engine's 0x81 yen and 0x8D numero signs).
const uint32_t kHigh1252[32] = {0x20AC, 0x00A5, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x2116, 0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
const uint32_t kLigatures[5] = {0xFB00, 0xFB02, 0xFB01, 0xFB04, 0xFB03};  // codes 20..24
const uint32_t kPinyin[31] = {0x0101, 0x00E1, 0x01CE, 0x00E0, 0x014D, 0x00F3, 0x01D2, 0x00F2, 0x0113, 0x00E9, 0x011B,
                              0x00E8, 0x012B, 0x00ED, 0x01D0, 0x00EC, 0x016B, 0x00FA, 0x01D4, 0x00F9, 0,      0,
                              0,      0,      0,      0,      0x01D6, 0x01D8, 0x01DA, 0x01DC, 0x00FC};

// Code page 1252 codes of a UTF-8 list of Latin letters.
std::vector<int> Letters(const char* utf8) {
  std::vector<int> out;
  for (const unsigned char* p = (const unsigned char*)utf8; *p;) {
    uint32_t u = *p++;
    if (u >= 0xC0) {
      u = ((u & 0x1F) << 6) | (*p++ & 0x3F);
    }
    if (u == ' ') continue;
    int code = (int)u;
    for (int i = 0; i < 32; ++i)
      if (kHigh1252[i] == u) code = 0x80 + i;
    out.push_back(code);
  }
  return out;
}

std::vector<DatabasePlan> Plans(int englishPerCode) {
  std::vector<DatabasePlan> plans;
  // Templates per English code: 20 read the validation pages best with the humanist families added
  // (15 to 40 tried; 30 had been best without them, of 20 to 60); with more, the walk's 300 listed
  // templates cover fewer clusters.
  DatabasePlan english{101, englishPerCode, 128, {}};
  for (int c = 33; c <= 126; ++c)
    if (c != 124) english.codes.push_back(c);
  for (int c = 20; c <= 24; ++c) english.codes.push_back(c);
  for (int c : {0x80, 0x81, 0x89, 0x8D, 0xA3, 0xA7, 0xA9, 0xAE, 0xF7}) english.codes.push_back(c);
  plans.push_back(english);
  // A further language's cluster slots all cover templates, and its clusters hold about as many
  // templates as the English ones (15 to 18): the classifier expands the 20 nearest clusters of all
  // loaded databases up to 300 templates, and a language's clusters of 45 accented templates each
  // (10 clusters for 15 letters at 30 templates) filled that walk before the English clusters of a
  // plain letter were reached (an italic a read as u with Spanish loaded). Templates per letter: 30,
  // fewer where the slots would hold more than 18 each; French 15, chosen on the validation faces
  // (0.86 % CER with 15 a letter, 1.87 % with 18, 1.88 % with 20, 1.91 % with 30 in 62 clusters: the
  // more templates of its 31 accented letters, the more plain glyphs of a mono face find one nearest),
  // where Finnish read best with 30 (0.87 % against 1.01 % with 25) and Norwegian with 27 (0.69 %
  // against 0.78 % with 22).
  struct Other {
    int code, clusters, perCode;
    const char* letters;
  } others[] = {
      {102, 10, 30, "Ä Å Ö ä å ö"},
      {103, 31, 15, "œ À Â Ç È É Ê Ë Î Ï Ô Ù Û Ü à â ç è é ê ë î ï ô ù û ü"},
      {104, 30, 30, "Ä Ö Ü ß ä ö ü"},
      {105, 30, 30, "¿ Á É Í Ñ Ó Ú Ü á é í ñ ó ú ü"},
      {106, 30, 27, "À È É Ì Í Î Ò Ó Ù Ú à è é ì í î ò ó ù ú"},
      {107, 30, 30, "À Ä Å É Ö à ä å é ö"},
      {108, 30, 30, "Å Æ Ø å æ ø"},
      {109, 30, 27, "Â Å Æ È É Ê Ò Ó Ô Ø â å æ è é ê ò ó ô ø"},
      {110, 30, 30, "Ä Ë Ï Ö Ü ä ë ï ö ü"},
      {111, 30, 19, "À Á Â Ã Ç É Ê Í Ó Ô Õ Ú Ü à á â ã ç é ê í ó ô õ ú ü"},
  };
  for (const Other& o : others) plans.push_back({o.code, o.perCode, o.clusters, Letters(o.letters)});
  DatabasePlan pinyin{112, 10, 25, {}};
  for (int c = 0; c <= 30; ++c)
    if (c < 20 || c > 25) pinyin.codes.push_back(c);
  plans.push_back(pinyin);
  return plans;
}

// Samples of the whole run: raw features, the class (plan, code) and its style and ink shape.
struct Samples {
  std::vector<uint8_t> raw;  // count x 260
  std::vector<int> label;    // global class index
  std::vector<uint8_t> style;
  std::vector<uint8_t> narrow;  // ink more than 4 x as tall as wide
  int shaped = 0;               // of them drawn as a shaped letter pair
};

// Packs a 0/1 bitmap into MSB-first rows.
std::vector<uint8_t> Pack(const Bitmap& b) {
  const int rowBytes = (b.width + 7) / 8;
  std::vector<uint8_t> out((size_t)rowBytes * b.height, 0);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.at(x, y)) out[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  return out;
}

Degradation Variant(Rng* rng, int variant) {
  Degradation d;
  d.pixels = kPixelSizes[rng->Below((int)(sizeof(kPixelSizes) / sizeof(kPixelSizes[0])))];
  d.threshold = variant == 0 ? 128 : 80 + rng->Below(100);
  d.blur = variant > 0 && rng->Below(3) == 0;
  d.speckle = variant > 0 && rng->Below(3) == 0 ? 1 + rng->Below(3) : 0;
  d.degrees = variant > 0 ? (rng->Unit() - 0.5) * 2.0 : 0;  // sub-pixel placement and slight skew
  return d;
}

// The letters of ligature code 20..24 (ff, fl, fi, ffl, ffi).
std::vector<uint32_t> LigatureLetters(int code) {
  static const char* const kLetters[5] = {"ff", "fl", "fi", "ffl", "ffi"};
  std::vector<uint32_t> out;
  for (const char* p = kLetters[code - 20]; *p; ++p) out.push_back((uint8_t)*p);
  return out;
}

// Whether the letters' ink is one eight-connected piece: pieces no taller than a quarter of the ink
// (the dot of an i, which the word recogniser joins to its stem) do not count.
bool OnePiece(const Bitmap& ink) {
  std::vector<uint8_t> seen(ink.pixels.size(), 0);
  std::vector<int> stack;
  int bodies = 0;
  for (int start = 0; start < (int)ink.pixels.size(); ++start) {
    if (!ink.pixels[start] || seen[start]) continue;
    seen[start] = 1;
    stack.push_back(start);
    int top = ink.height, bottom = -1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % ink.width, y = at / ink.width;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= ink.width || yy >= ink.height) continue;
          const int next = yy * ink.width + xx;
          if (ink.pixels[next] && !seen[next]) {
            seen[next] = 1;
            stack.push_back(next);
          }
        }
    }
    if (4 * (bottom - top + 1) > ink.height && ++bodies > 1) return false;
  }
  return bodies == 1;
}

struct ClassRef {
  int plan;
  int code;
};

// Shares k templates among the eight style classes in proportion to their sample counts (largest
// remainder, ties to the lower class), with one for every class that has samples while k allows.
void StyleShares(const int sizes[8], int k, int shares[8]) {
  int total = 0, present = 0;
  for (int st = 0; st < 8; ++st) {
    total += sizes[st];
    present += sizes[st] > 0;
    shares[st] = 0;
  }
  if (total == 0 || k <= 0) return;
  int left = k;
  if (k >= present)
    for (int st = 0; st < 8; ++st)
      if (sizes[st] > 0) shares[st] = 1, --left;
  const int spread = left;
  std::vector<std::pair<long, int>> remainder;
  for (int st = 0; st < 8; ++st) {
    if (sizes[st] == 0) continue;
    const long exact = (long)spread * sizes[st];
    const int whole = std::min((int)(exact / total), sizes[st] - shares[st]);
    shares[st] += whole;
    left -= whole;
    remainder.push_back({-(exact % total), st});
  }
  std::stable_sort(remainder.begin(), remainder.end());
  for (size_t r = 0; left > 0 && r < remainder.size(); ++r) {
    const int st = remainder[r].second;
    if (shares[st] < sizes[st]) ++shares[st], --left;
  }
}

// Renders every class in every face; a face's renders are seeded by its place in the whole list of faces,
// firstFace being the place of fonts[0].
void Render(const std::vector<ClassRef>& classes, const std::vector<DatabasePlan>& plans,
            const std::vector<WesternFont>& fonts, int firstFace, int threads, Samples* out, std::vector<int>* perClass,
            std::vector<int>* perClassShaped) {
  const int fontCount = (int)fonts.size();
  std::vector<std::vector<std::unique_ptr<FontFace>>> faces(threads);
  for (int t = 0; t < threads; ++t)
    for (const WesternFont& f : fonts) {
      std::string error;
      faces[t].push_back(FontFace::Open(f.path, "", &error));
      if (!faces[t].back()) fprintf(stderr, "mkmodels: %s\n", error.c_str());
    }
  std::vector<Samples> parts(classes.size());
  std::vector<TGlobalData*> records(threads);
  for (int t = 0; t < threads; ++t) {
    records[t] = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(records[t]);
  }
  ParallelFor(threads, (int)classes.size(), [&](int worker, int c) {
    Samples& s = parts[c];
    const uint32_t unicode = WesternUnicode(plans[classes[c].plan].code, classes[c].code);
    const bool ligature =
        plans[classes[c].plan].code == ENG20_LANG_ENGLISH && classes[c].code >= 20 && classes[c].code <= 24;
    for (int f = 0; f < fontCount; ++f) {
      const FontFace* face = faces[worker][f].get();
      if (!face || !unicode) continue;
      if (fonts[f].only && (unicode > 127 || !strchr(fonts[f].only, (int)unicode))) continue;
      // A face without the ligature's code point gives the letters as it sets them.
      const bool shaped = ligature && !face->HasChar(unicode);
      if (!shaped && !face->HasChar(unicode)) continue;
      for (int v = 0; v < kVariants; ++v) {
        Rng rng(SampleSeed(kSeed, c, firstFace + f, v));
        Degradation d = Variant(&rng, v);
        Bitmap grey, ink;
        int glyphs = 1;
        const bool drawn =
            shaped ? face->RenderGreyShaped(LigatureLetters(classes[c].code), d.pixels, d.degrees, &grey, &glyphs)
                   : face->RenderGrey(unicode, d.pixels, d.degrees, &grey);
        if (!drawn || !Degrade(grey, d, &rng, &ink)) continue;
        // Letters that stay apart are separate pieces on a page and never reach the classifier as one.
        if (glyphs > 1 && !OnePiece(ink)) continue;
        if (ink.width > 32767 || ink.height > 32767) continue;
        std::vector<uint8_t> packed = Pack(ink);
        uint8_t raw[ENG20_RAW_FEATURE];
        int w = 0, h = 0;
        ExtractRawFtr(packed.data(), (int16_t)ink.width, (int16_t)ink.height, raw, w, h, records[worker]);
        s.raw.insert(s.raw.end(), raw, raw + ENG20_RAW_FEATURE);
        s.label.push_back(c);
        s.style.push_back((uint8_t)fonts[f].style);
        s.narrow.push_back(h > 4 * w);
        s.shaped += shaped;
      }
    }
  });
  for (TGlobalData* g : records) free(g);
  perClass->assign(classes.size(), 0);
  perClassShaped->assign(classes.size(), 0);
  for (size_t c = 0; c < classes.size(); ++c) {
    out->raw.insert(out->raw.end(), parts[c].raw.begin(), parts[c].raw.end());
    out->label.insert(out->label.end(), parts[c].label.begin(), parts[c].label.end());
    out->style.insert(out->style.end(), parts[c].style.begin(), parts[c].style.end());
    out->narrow.insert(out->narrow.end(), parts[c].narrow.begin(), parts[c].narrow.end());
    (*perClass)[c] = (int)parts[c].label.size();
    (*perClassShaped)[c] = parts[c].shaped;
  }
}

// The integer matrix: LDA rows under one global scale that maps the spread of the projections onto
// the byte range, bounded so no 260-term sum leaves 32 bits.
std::vector<int16_t> Matrix(const LdaResult& lda, const Samples& s, int* clamped) {
  const size_t n = s.label.size();
  std::vector<double> magnitudes;
  magnitudes.reserve(n / 7 + 1);
  for (size_t i = 0; i < n; i += 7)
    for (int k = 0; k < ENG20_FEATURE; ++k) {
      double v = 0;
      for (int j = 0; j < ENG20_RAW_FEATURE; ++j)
        v += lda.directions[(size_t)k * ENG20_RAW_FEATURE + j] * s.raw[i * ENG20_RAW_FEATURE + j];
      magnitudes.push_back(std::fabs(v));
    }
  std::sort(magnitudes.begin(), magnitudes.end());
  const double p999 = magnitudes[(size_t)((magnitudes.size() - 1) * 0.999)];
  double scale = kFeatureSpread * 131072.0 / p999;
  double largest = 0, rowSum = 0;
  for (int k = 0; k < ENG20_FEATURE; ++k) {
    double sum = 0;
    for (int j = 0; j < ENG20_RAW_FEATURE; ++j) {
      const double w = std::fabs(lda.directions[(size_t)k * ENG20_RAW_FEATURE + j]);
      largest = std::max(largest, w);
      sum += w;
    }
    rowSum = std::max(rowSum, sum);
  }
  scale = std::min(scale, 32767.0 / largest);
  scale = std::min(scale, 2147483000.0 / (255.0 * rowSum));
  std::vector<int16_t> m((size_t)ENG20_FEATURE * ENG20_RAW_FEATURE);
  for (size_t i = 0; i < m.size(); ++i) m[i] = (int16_t)std::lround(lda.directions[i] * scale);
  // Outputs clamped to 0 or 255 over the samples.
  *clamped = 0;
  std::vector<uint8_t> out(ENG20_FEATURE);
  for (size_t i = 0; i < n; i += 7) {
    KL_Transform(out.data(), m.data(), &s.raw[i * ENG20_RAW_FEATURE], ENG20_RAW_FEATURE, ENG20_FEATURE);
    for (uint8_t b : out) *clamped += b == 0 || b == 255;
  }
  return m;
}

struct Template {
  uint8_t vector[64];
  int code;
  int style;
  bool narrow;
};

void PutI32(std::vector<uint8_t>& out, int32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back((uint8_t)((uint32_t)v >> (8 * b)));
}
void Pad(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

std::vector<uint8_t> ToBytes(const float* v) {
  std::vector<uint8_t> out(64);
  for (int j = 0; j < 64; ++j) out[j] = (uint8_t)std::max(0.0f, std::min(255.0f, std::round(v[j])));
  return out;
}

// One database image: templates grouped by their cluster, in the engine's layout.
// With clusterOn, the clusters are those of clusterOn's templates: a template found there keeps its
// cluster, any other goes to the nearest centre.
std::vector<uint8_t> Database(const char* name, const std::vector<Template>& templates, int clusters, int threads,
                              uint64_t seed, const std::vector<Template>* clusterOn = nullptr) {
  const std::vector<Template>& on = clusterOn ? *clusterOn : templates;
  const int n = (int)templates.size();
  const int m = std::min(clusters, (int)on.size());
  std::vector<float> points(on.size() * 64);
  for (size_t i = 0; i < on.size(); ++i)
    for (int j = 0; j < 64; ++j) points[i * 64 + j] = on[i].vector[j];
  KMeansResult km = KMeans(points, m, seed, kRounds, threads);
  std::vector<int> assignment = km.assignment;
  if (clusterOn) {
    auto key = [](const Template& t) { return std::string((const char*)t.vector, 64) + (char)t.code + (char)t.style; };
    std::map<std::string, int> known;
    for (size_t i = 0; i < on.size(); ++i) known.emplace(key(on[i]), km.assignment[i]);
    assignment.assign(n, 0);
    for (int i = 0; i < n; ++i) {
      auto found = known.find(key(templates[i]));
      if (found != known.end()) {
        assignment[i] = found->second;
        continue;
      }
      double best = 1e300;
      for (int c = 0; c < m; ++c) {
        double d = 0;
        for (int j = 0; j < 64; ++j) {
          const double e = templates[i].vector[j] - km.centres[(size_t)c * 64 + j];
          d += e * e;
        }
        if (d < best) best = d, assignment[i] = c;
      }
    }
  }
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return assignment[a] < assignment[b]; });
  std::vector<uint8_t> out;
  PutI32(out, (int32_t)strlen(name));
  out.insert(out.end(), name, name + strlen(name));
  Pad(out);
  PutI32(out, n);
  for (int i : order) out.insert(out.end(), templates[i].vector, templates[i].vector + 64);
  for (int i : order) out.push_back((uint8_t)templates[i].code);
  Pad(out);
  for (int i : order) PutI32(out, templates[i].style << 16);
  PutI32(out, m);
  for (int c = 0; c < m; ++c) {
    std::vector<uint8_t> v = ToBytes(&km.centres[(size_t)c * 64]);
    out.insert(out.end(), v.begin(), v.end());
  }
  std::vector<int> ends(m, 0);
  for (int i = 0; i < n; ++i) ends[assignment[i]]++;
  int running = 0;
  for (int c = 0; c < m; ++c) {
    running += ends[c];
    PutI32(out, running);
  }
  std::vector<uint16_t> narrow;
  for (int k = 0; k < n; ++k)
    if (templates[order[k]].narrow) narrow.push_back((uint16_t)k);
  PutI32(out, (int32_t)narrow.size());
  for (uint16_t v : narrow) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
  }
  Pad(out);
  return out;
}

// Database 113: two marked all-zero templates of codes 31 and 32, each its own cluster.
std::vector<uint8_t> SymbolPlaceholder() {
  std::vector<Template> t(2);
  for (int i = 0; i < 2; ++i) {
    memset(t[i].vector, 0, 64);
    t[i].code = 31 + i;
    t[i].style = 0;
    t[i].narrow = false;
  }
  std::vector<uint8_t> out;
  const char* name = g_pDictName[ENG20_LANG_SYMBOL - 99];
  PutI32(out, (int32_t)strlen(name));
  out.insert(out.end(), name, name + strlen(name));
  Pad(out);
  PutI32(out, 2);
  out.insert(out.end(), 128, 0);
  out.push_back(31);
  out.push_back(32);
  Pad(out);
  PutI32(out, 0);
  PutI32(out, 0);
  PutI32(out, 2);
  out.insert(out.end(), 128, 0);
  PutI32(out, 1);
  PutI32(out, 2);
  PutI32(out, 0);
  return out;
}

std::string HexArray(const char* declaration, const std::vector<uint8_t>& bytes) {
  std::string s = std::string(declaration) + " = {\n";
  char buf[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    snprintf(buf, sizeof buf, "%u,", bytes[i]);
    s += buf;
    if (i % 32 == 31) s += "\n";
  }
  s += "\n};\n";
  return s;
}

std::string PackageVersion(const char* package) {
  std::string cmd = std::string("dpkg-query -W -f='${Version}' ") + package + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "?";
  char buf[128] = {0};
  size_t got = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  buf[got] = 0;
  return got ? buf : "?";
}

bool WriteText(const std::string& path, const std::string& text) {
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  bool ok = f && fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) ok = fclose(f) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "mkmodels: cannot write %s\n", path.c_str());
    remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

uint32_t WesternUnicode(int database, int code) {
  if (database == ENG20_LANG_PINYIN) return code >= 0 && code < 31 ? kPinyin[code] : 0;
  if (code >= 20 && code <= 24) return kLigatures[code - 20];
  if (code >= 0x80 && code < 0xA0) return kHigh1252[code - 0x80];
  return (uint32_t)code;
}

namespace {

// Class by class, the samples of a and then those of b.
Samples Interleave(const Samples& a, const std::vector<int>& perA, const Samples& b, const std::vector<int>& perB) {
  Samples out;
  size_t atA = 0, atB = 0;
  auto take = [&out](const Samples& s, size_t from, int count) {
    out.raw.insert(out.raw.end(), s.raw.begin() + from * ENG20_RAW_FEATURE,
                   s.raw.begin() + (from + count) * ENG20_RAW_FEATURE);
    out.label.insert(out.label.end(), s.label.begin() + from, s.label.begin() + from + count);
    out.style.insert(out.style.end(), s.style.begin() + from, s.style.begin() + from + count);
    out.narrow.insert(out.narrow.end(), s.narrow.begin() + from, s.narrow.begin() + from + count);
  };
  for (size_t c = 0; c < perA.size(); ++c) {
    take(a, atA, perA[c]);
    take(b, atB, perB[c]);
    atA += perA[c];
    atB += perB[c];
  }
  out.shaped = a.shaped + b.shaped;
  return out;
}

}  // namespace

bool IsWesternTrial(const char* name) { return name && FindTrial(name) != nullptr; }

int RunWestern(const char* root, int threads, const char* trialName) {
  const time_t started = time(nullptr);
  threads = std::max(1, std::min(threads, 8));
  const WesternTrial* trial = FindTrial(trialName);
  if (trialName && !trial) {
    fprintf(stderr, "mkmodels: no trial set %s\n", trialName);
    return 2;
  }
  const std::vector<DatabasePlan> plans = Plans(trial ? trial->perCode : kPerCode);
  std::vector<WesternFont> fonts(std::begin(kTrainFonts), std::end(kTrainFonts));
  if (trial && !trial->templatesOnly) fonts.insert(fonts.end(), trial->faces.begin(), trial->faces.end());
  std::vector<ClassRef> classes;
  for (size_t p = 0; p < plans.size(); ++p)
    for (int c : plans[p].codes) classes.push_back({(int)p, c});
  Samples samples;
  std::vector<int> perClass, perClassShaped;
  Render(classes, plans, fonts, 0, threads, &samples, &perClass, &perClassShaped);
  for (size_t c = 0; c < classes.size(); ++c)
    if (perClass[c] == 0) {
      fprintf(stderr, "mkmodels: no font draws code %d of database %d\n", classes[c].code, plans[classes[c].plan].code);
      return 1;
    }
  printf("western: %zu samples of %zu classes\n", samples.label.size(), classes.size());

  // LDA over class-balanced samples: every class gives as many samples as the smallest one has.
  int balanced = *std::min_element(perClass.begin(), perClass.end());
  std::vector<uint8_t> braw;
  std::vector<int> blabel;
  {
    size_t at = 0;
    for (size_t c = 0; c < classes.size(); ++c) {
      for (int k = 0; k < balanced; ++k) {
        const size_t i = at + (size_t)k * perClass[c] / balanced;
        braw.insert(braw.end(), &samples.raw[i * ENG20_RAW_FEATURE], &samples.raw[(i + 1) * ENG20_RAW_FEATURE]);
        blabel.push_back((int)c);
      }
      at += perClass[c];
    }
  }
  LdaResult lda;
  if (!TrainLda(braw, blabel, (int)classes.size(), ENG20_FEATURE, 0.05, threads, &lda, ENG20_RAW_FEATURE)) {
    fprintf(stderr, "mkmodels: LDA failed\n");
    return 1;
  }
  int clamped = 0;
  const std::vector<int16_t> matrix = Matrix(lda, samples, &clamped);

  // A templates-only trial's faces join the samples once the matrix is made, after the training faces'
  // own samples in each class; the solid classes and the style shares are counted over those alone.
  const std::vector<int> ownPerClass = perClass;
  if (trial && trial->templatesOnly) {
    Samples added;
    std::vector<int> addedPerClass, addedShaped;
    Render(classes, plans, trial->faces, (int)fonts.size(), threads, &added, &addedPerClass, &addedShaped);
    samples = Interleave(samples, perClass, added, addedPerClass);
    for (size_t c = 0; c < classes.size(); ++c) {
      perClass[c] += addedPerClass[c];
      perClassShaped[c] += addedShaped[c];
    }
  }

  // Features of every sample by the engine's own transform.
  const size_t n = samples.label.size();
  std::vector<uint8_t> feat(n * 64);
  ParallelFor(threads, (int)((n + 1023) / 1024), [&](int, int block) {
    for (size_t i = (size_t)block * 1024; i < std::min(n, (size_t)(block + 1) * 1024); ++i)
      KL_Transform(&feat[i * 64], matrix.data(), &samples.raw[i * ENG20_RAW_FEATURE], ENG20_RAW_FEATURE, ENG20_FEATURE);
  });

  // The feature every solid box has: each axis is stretched to the normalised square, so a bar, a dot
  // and a blot of any shape give it. Classes whose own shapes normalise so (bars, dots, quotes, the
  // plain I and l) keep such templates; any other class's template there stands for renders that lost
  // their shape (a faint or blurred small glyph reduced to one blot) and would take every bar, so it
  // is dropped and its samples are left to the class's other templates.
  uint8_t box[ENG20_FEATURE];
  {
    TGlobalData* record = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    if (!record) return 1;
    InitGlobalData(record);
    uint8_t glyph[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, raw[ENG20_RAW_FEATURE];
    int w = 0, h = 0;
    ExtractRawFtr(glyph, 8, 8, raw, w, h, record);
    free(record);
    KL_Transform(box, matrix.data(), raw, ENG20_RAW_FEATURE, ENG20_FEATURE);
  }
  std::vector<uint8_t> solidClass(classes.size(), 0);
  std::string solidList;
  for (size_t c = 0, at = 0; c < classes.size(); at += perClass[c], ++c) {
    int near = 0;
    for (int i = 0; i < ownPerClass[c]; ++i) near += GetDistance64(&feat[(at + i) * 64], box, 64) < kSolidMargin;
    solidClass[c] = near >= kSolidClassShare * ownPerClass[c];
    if (solidClass[c])
      solidList += " " + std::to_string(plans[classes[c].plan].code) + ":" + std::to_string(classes[c].code);
  }
  std::vector<int> dropped(classes.size(), 0);

  // Templates per code and style class: the code's templates are shared among its style classes by
  // their samples (every class present keeps one), so a style drawn by few faces is not left to the
  // k-means of the many; narrowness by the members' majority.
  // take[c] of the class's samples join (the first ones).
  std::vector<size_t> first(classes.size() + 1, 0);
  for (size_t c = 0; c < classes.size(); ++c) first[c + 1] = first[c] + perClass[c];
  auto makeTemplates = [&](const std::vector<int>& take, std::vector<int>* droppedNow) {
    std::vector<std::vector<Template>> perPlan(plans.size());
    std::vector<std::vector<Template>> perClassTemplates(classes.size());
    ParallelFor(threads, (int)classes.size(), [&](int, int c) {
      const int count = take[c];
      std::vector<int> members[8];
      for (int i = 0; i < count; ++i) members[samples.style[first[c] + i] & 7].push_back(i);
      int sizes[8] = {0}, shares[8];
      for (int i = 0; i < ownPerClass[c]; ++i) ++sizes[samples.style[first[c] + i] & 7];
      StyleShares(sizes, std::min(plans[classes[c].plan].perCode, ownPerClass[c]), shares);
      for (int st = 0; st < 8; ++st) {
        const int k = shares[st];
        if (k == 0) continue;
        const std::vector<int>& group = members[st];
        std::vector<float> points(group.size() * 64);
        for (size_t i = 0; i < group.size(); ++i)
          for (int j = 0; j < 64; ++j) points[i * 64 + j] = feat[(first[c] + group[i]) * 64 + j];
        KMeansResult km = KMeans(points, k, kSeed + (uint64_t)c * 16 + (uint64_t)st, kRounds, 1);
        for (int t = 0; t < k; ++t) {
          Template tp;
          std::vector<uint8_t> v = ToBytes(&km.centres[(size_t)t * 64]);
          memcpy(tp.vector, v.data(), 64);
          tp.code = classes[c].code;
          tp.style = st;
          int inCluster = 0, narrow = 0;
          for (size_t i = 0; i < group.size(); ++i)
            if (km.assignment[i] == t) {
              ++inCluster;
              narrow += samples.narrow[first[c] + group[i]];
            }
          if (inCluster == 0) continue;
          if (!solidClass[c] && GetDistance64(tp.vector, box, 64) < kSolidMargin) {
            ++(*droppedNow)[c];
            continue;
          }
          tp.narrow = 2 * narrow > inCluster;
          perClassTemplates[c].push_back(tp);
        }
      }
    });
    for (size_t c = 0; c < classes.size(); ++c)
      perPlan[classes[c].plan].insert(perPlan[classes[c].plan].end(), perClassTemplates[c].begin(),
                                      perClassTemplates[c].end());
    return perPlan;
  };
  const std::vector<std::vector<Template>> perPlan = makeTemplates(perClass, &dropped);
  // A templates-only trial's databases keep the clusters of the training faces' own templates.
  std::vector<std::vector<Template>> ownPerPlan;
  if (trial && trial->templatesOnly) {
    std::vector<int> ownDropped(classes.size(), 0);
    ownPerPlan = makeTemplates(ownPerClass, &ownDropped);
  }

  std::vector<std::vector<uint8_t>> images(ENG20_LANG_COUNT);
  for (size_t p = 0; p < plans.size(); ++p)
    images[plans[p].code - ENG20_LANG_FIRST] =
        Database(g_pDictName[plans[p].code - 99], perPlan[p], plans[p].clusters, threads,
                 kSeed ^ (uint64_t)plans[p].code, ownPerPlan.empty() ? nullptr : &ownPerPlan[p]);
  images[ENG20_LANG_SYMBOL - ENG20_LANG_FIRST] = SymbolPlaceholder();

  // The generated source and the report.
  static const char* kNames[ENG20_LANG_COUNT] = {
      "g_pTrainedEng20db", "g_pTrainedFinn20db", "g_pTrainedFrn20db", "g_pTrainedGrn20db", "g_pTrainedEsp20db",
      "g_pTrainedIta20db", "g_pTrainedSwe20db",  "g_pTrainedDan20db", "g_pTrainedNor20db", "g_pTrainedDut20db",
      "g_pTrainedPor20db", "g_pTrainedPinyindb", "g_pTrainedSymboldb"};
  std::string src =
      "// Trained tables of the Western engine, made by the model builder; do not edit. Regenerate from the\n"
      "// repository root (with the packages of scripts/install-deps.sh --models) with:\n"
      "// cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_TESTS=OFF && cmake --build "
      "build/release --target mkmodels && build/release/bin/mkmodels western .\n"
      "// The transform matrix of the feature chain and the thirteen template databases built with it.\n"
      "#include \"eng20_engine.h\"\n#include \"eng20_trained.h\"\n\n";
  std::vector<uint8_t> matrixBytes(matrix.size() * 2);
  memcpy(matrixBytes.data(), matrix.data(), matrixBytes.size());
  src += "const int16_t pKlTrArrayTrained[64 * 260] = {\n";
  for (size_t i = 0; i < matrix.size(); ++i) {
    src += std::to_string(matrix[i]) + ",";
    if (i % 20 == 19) src += "\n";
  }
  src += "};\n\nnamespace {\n\n";
  for (int i = 0; i < ENG20_LANG_COUNT; ++i)
    src += HexArray((std::string("alignas(4) const uint8_t ") + kNames[i] + "[]").c_str(), images[i]);
  src += "\n}  // namespace\n\nconst ENG20Database g_Eng20TrainedDatabases[ENG20_LANG_COUNT] = {\n";
  for (int i = 0; i < ENG20_LANG_COUNT; ++i)
    src += std::string("    {") + kNames[i] + ", sizeof(" + kNames[i] + ")},\n";
  src += "};\n";

  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::string report = "# Western engine tables (mkmodels western); the CI test holds the tables to these lines.\n";
  // The three face sets of the tables' measurements, kept apart (the page sets of the engine's tests
  // and benchmarks, eng20pages::ValidationFaces and TestFaces, hold the last two).
  report +=
      "# faces, training: the faces of the packages below (kTrainFonts), and for the italic templates only the\n"
      "#   small letters c e f j m n p q r s v w x z of the Charter and Utopia italics (kCommitted)\n"
      "# faces, validation (every choice and threshold is made on these): Noto Sans CJK and Noto Serif CJK (their\n"
      "#   Latin letters), Noto Sans Italic, Noto Sans Mono, TeX Gyre Termes, Carlito, Caladea and Linux Libertine\n"
      "#   with their italics (earlier choices were measured on the last three, which makes them validation faces),\n"
      "#   Latin Modern Mono and Mono Light, Linux Libertine Mono, TeX Gyre Termes Italic, Latin Modern Roman\n"
      "#   Italic and TeX Gyre Adventor Italic\n"
      "# faces, test (read once for a build's figures, never to choose): TeX Gyre Pagella and Pagella Italic,\n"
      "#   Schola, Bonum, Heros and Cursor\n";
  char line[256];
  snprintf(line, sizeof line, "seed %016llx\nthreads %d\nsamples %zu\nclasses %zu\nvariants %d\n",
           (unsigned long long)kSeed, threads, n, classes.size(), kVariants);
  report += line;
  if (trialName) report += std::string("trial ") + trial->name + "\n";
  std::map<std::string, std::string> packages;
  for (const WesternFont& f : fonts) packages[f.package] = PackageVersion(f.package);
  if (trial)
    for (const WesternFont& f : trial->faces) packages[f.package] = PackageVersion(f.package);
  packages["libfreetype6"] = PackageVersion("libfreetype6");
  packages["libeigen3-dev"] = PackageVersion("libeigen3-dev");
  for (const auto& p : packages) report += "package " + p.first + " " + p.second + "\n";
  snprintf(line, sizeof line, "matrix-clamped %d\n", clamped);
  report += line;
  report += "solid classes (database:code)" + solidList + "\n";
  std::string droppedList;
  int droppedTotal = 0;
  for (size_t c = 0; c < classes.size(); ++c)
    if (dropped[c]) {
      droppedTotal += dropped[c];
      droppedList += " " + std::to_string(plans[classes[c].plan].code) + ":" + std::to_string(classes[c].code) + "x" +
                     std::to_string(dropped[c]);
    }
  snprintf(line, sizeof line,
           "near-solid templates dropped %d (squared distance to a solid box below %d):", droppedTotal,
           (int)kSolidMargin);
  report += line + droppedList + "\n";
  for (size_t c = 0; c < classes.size(); ++c)
    if (plans[classes[c].plan].code == ENG20_LANG_ENGLISH && classes[c].code >= 20 && classes[c].code <= 24) {
      std::string letters;
      for (uint32_t u : LigatureLetters(classes[c].code)) letters += (char)u;
      snprintf(line, sizeof line, "ligature %d %s samples %d, as shaped pairs %d\n", classes[c].code, letters.c_str(),
               perClass[c], perClassShaped[c]);
      report += line;
    }
  report += "sha256 pKlTrArray " + Sha256Hex(matrixBytes.data(), matrixBytes.size()) + "\n";
  for (int i = 0; i < ENG20_LANG_COUNT; ++i) {
    snprintf(line, sizeof line, "sha256 database-%d %s\nsize database-%d %zu\n", ENG20_LANG_FIRST + i,
             Sha256Hex(images[i].data(), images[i].size()).c_str(), ENG20_LANG_FIRST + i, images[i].size());
    report += line;
  }
  snprintf(line, sizeof line, "# time %ld s, peak memory %ld MiB\n", (long)(time(nullptr) - started),
           usage.ru_maxrss / 1024);
  report += line;
  const std::string base(root);
  if (!WriteText(base + "/ocr/engine/eng20/trained_tables.cpp", src) ||
      !WriteText(base + "/ocr/tools/mkmodels/western_report.txt", report))
    return 1;
  printf("%s", report.c_str());
  return 0;
}

}  // namespace mkmodels
