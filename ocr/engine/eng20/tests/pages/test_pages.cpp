// The test-page renderer: text converted to code page 1252 with iconv, broken into lines, shaped with
// HarfBuzz, drawn with FreeType into a grey page that remembers which glyph inked every pixel, then
// rotated, blurred, speckled and thresholded; the truth boxes are taken from the final ink.
#include "test_pages.h"

#include <errno.h>
#include <iconv.h>
#include <math.h>
#include <string.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace eng20pages {

// Renders text to a black-and-white page together with its truth boxes, and offers helpers that
// dump, label and convert such a page. RenderTestPage first filters the text into a list of kept
// characters; words, lines and glyphs then refer to characters by their index in that list, which
// is how the final boxes find their way back. The grey image and the owner map, which holds a
// glyph index per pixel, have the same size and pass through the distortions together. Only after
// the last distortion are the bits packed and the boxes measured, so the truth describes the ink a
// recogniser sees.
void Box::Add(const Box& b) {
  // A character whose ink is entirely gone has an empty box and must not stretch the box of its
  // word or line.
  if (b.Empty()) return;
  if (Empty()) {
    *this = b;
    return;
  }
  top = std::min(top, b.top);
  bottom = std::max(bottom, b.bottom);
  left = std::min(left, b.left);
  right = std::max(right, b.right);
}

// Edges are inclusive: adding x = 5 and then x = 7 gives left 5 and right 7, a width of 3.
void Box::Add(int x, int y) {
  Box b;
  b.top = b.bottom = y;
  b.left = b.right = x;
  Add(b);
}

namespace {

// Letters each language adds to printable ASCII.
const std::map<std::string, const char*>& LanguageLetters() {
  // The keys are the names accepted in RenderOptions::languages. The values are UTF-8 and are
  // decoded when a page is rendered.
  static const std::map<std::string, const char*> letters = {
      {"en", ""},
      {"fr", "àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ«»"},
      {"de", "äöüßÄÖÜ"},
      {"es", "áéíóúñüÁÉÍÓÚÑÜ¿¡"},
      {"it", "àèéìíòóùúÀÈÉÌÍÒÓÙÚ"},
      {"pt", "áâãàçéêíóôõúÁÂÃÀÇÉÊÍÓÔÕÚ"},
      {"nl", "ëïéËÏÉ"},
      {"sv", "åäöÅÄÖ"},
      {"da", "æøåÆØÅ"},
      {"no", "æøåÆØÅ"},
      {"fi", "äöåÄÖÅ"},
      {"pinyin", "āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜü"},
      // The typographic quotes and dashes of code page 1252, kept apart so that pages of plain text keep
      // their ASCII truth.
      {"marks", "‘’“”–—•"},
  };
  return letters;
}

// Fails on malformed input and then leaves *out as it was.
bool DecodeUtf8(const std::string& in, std::u32string* out) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == (iconv_t)-1) return false;
  // A UTF-8 byte yields at most one character of four bytes, so this cannot run short. The extra
  // four keep the buffer non-empty for an empty text.
  std::vector<char> buf(in.size() * 4 + 4);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (r == (size_t)-1) return false;
  size_t n = (buf.size() - dstLeft) / 4;
  out->clear();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = (const unsigned char*)buf.data() + 4 * i;
    // Puts the character together from its little-endian bytes, so the result does not depend on
    // the byte order of the machine.
    out->push_back((char32_t)(p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24)));
  }
  return true;
}

// Code page 1252 byte of a character, 0 when it has none.
uint8_t ToCp1252(iconv_t cd, char32_t c) {
  // The bytes are laid out lowest first because the converter was opened for UTF-32LE.
  uint8_t in[4] = {(uint8_t)c, (uint8_t)(c >> 8), (uint8_t)(c >> 16), (uint8_t)(c >> 24)};
  char* src = (char*)in;
  size_t srcLeft = 4;
  char out[4];
  char* dst = out;
  size_t dstLeft = sizeof(out);
  // Returns the converter to its initial state, as the same descriptor serves one character after
  // another and an earlier one may have failed.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1 || dst - out != 1) return 0;
  return (uint8_t)out[0];
}

// Tone letters by vowel (a o e i u u-umlaut) and tone (macron, acute, caron, grave).
const char32_t kToned[6][4] = {{0x101, 0xE1, 0x1CE, 0xE0}, {0x14D, 0xF3, 0x1D2, 0xF2}, {0x113, 0xE9, 0x11B, 0xE8},
                               {0x12B, 0xED, 0x1D0, 0xEC}, {0x16B, 0xFA, 0x1D4, 0xF9}, {0x1D6, 0x1D8, 0x1DA, 0x1DC}};

// A small deterministic generator: the same seed gives the same page everywhere.
struct Random {
  uint64_t s;
  // The added 1 gives seed 0 the state 1. A state of 0 would stay 0 through all the shifts in
  // Next.
  explicit Random(uint32_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  double Unit() { return (double)(Next() >> 11) / 9007199254740992.0; }
};

// One drawn glyph. A ligature lists several characters here, and its position in the glyph list is
// the number stored in the owner map.
struct Glyph {
  int line;
  std::vector<int> chars;  // indexes into the kept characters
  // The glyph's own ink in page coordinates, taken while drawing, before overlaps, rotation, blur
  // and specks can change it.
  Box alone;
};

// A character that passed the filter: unicode goes to the shaper and code goes to the truth.
struct Kept {
  char32_t unicode;
  uint8_t code;
};

struct Layout {
  std::vector<std::vector<std::vector<int>>> lines;  // line > word > kept-character index
};

}  // namespace

// The first five vowels take 4 * vowel + tone, that is 0 to 19, the toned u-umlaut takes 26 to 29
// and the plain one 30. For example 0x1D2 is vowel 1, tone 2 and gives 6. Anything else gives
// 0xFF, because 0 is a real class.
uint8_t PinyinClass(char32_t c) {
  for (int v = 0; v < 6; ++v)
    for (int t = 0; t < 4; ++t)
      if (kToned[v][t] == c) return (uint8_t)(v < 5 ? 4 * v + t : 26 + t);
  return c == 0xFC ? 30 : 0xFF;
}

// The inverse of PinyinClass: class 6 is row 1, column 2 and gives 0x1D2. The gap from 20 to 25
// and other numbers outside the classes give 0.
char32_t PinyinLetter(int cls) {
  if (cls >= 0 && cls < 20) return kToned[cls / 4][cls % 4];
  if (cls >= 26 && cls <= 29) return kToned[5][cls - 26];
  return cls == 30 ? 0xFC : 0;
}

// Failures return false and put their message in *error when it is given. The steps depend on
// their order: ownership must be spread before specks are added, and boxes are taken last.
bool RenderTestPage(const std::string& utf8, const RenderOptions& o, TestPage* page, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  std::u32string text;
  if (!DecodeUtf8(utf8, &text)) return fail("the text is not UTF-8");
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return fail("FreeType cannot start");
  FT_Face face;
  if (FT_New_Face(lib, o.fontFile.c_str(), o.faceIndex, &face)) {
    FT_Done_FreeType(lib);
    return fail("cannot open font " + o.fontFile);
  }
  // FreeType takes the size in 64ths of a point, so 12 pt is passed as 768. The width of 0 means
  // the same as the height.
  FT_Set_Char_Size(face, 0, (FT_F26Dot6)lround(o.pointSize * 64), (FT_UInt)o.dpi, (FT_UInt)o.dpi);
  hb_font_t* hbFont = hb_ft_font_create_referenced(face);
  hb_ft_font_set_funcs(hbFont);

  // Characters kept: in the code sets of the languages, in code page 1252 and in the font.
  std::set<char32_t> allowed;
  // Starts after the space, which separates words and is not kept as a character.
  for (char32_t c = 0x21; c <= 0x7E; ++c) allowed.insert(c);
  for (const std::string& lang : o.languages) {
    auto it = LanguageLetters().find(lang);
    // An unknown language name adds no letters and is not an error.
    if (it == LanguageLetters().end()) continue;
    std::u32string extra;
    if (DecodeUtf8(it->second, &extra)) allowed.insert(extra.begin(), extra.end());
  }
  const bool pinyin = std::find(o.languages.begin(), o.languages.end(), "pinyin") != o.languages.end();
  iconv_t toCp = iconv_open("CP1252", "UTF-32LE");
  if (toCp == (iconv_t)-1) {
    hb_font_destroy(hbFont);
    FT_Done_FreeType(lib);
    return fail("iconv knows no CP1252");
  }
  std::vector<Kept> kept;
  // Paragraphs > words > kept characters.
  std::vector<std::vector<std::vector<int>>> paragraphs(1);
  bool inWord = false;
  for (char32_t c : text) {
    if (c == '\n') {
      paragraphs.emplace_back();
      inWord = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      inWord = false;
      continue;
    }
    // A Pinyin class may be 0, so it is told apart from "no code" by its own test.
    const uint8_t pinyinClass = pinyin ? PinyinClass(c) : 0xFF;
    // With Pinyin on, its class goes before the code page: e-acute becomes 9 instead of 233.
    const uint8_t code = pinyinClass != 0xFF ? pinyinClass : allowed.count(c) ? ToCp1252(toCp, c) : 0;
    // A dropped character does not end the word, so the letters on both sides of it stay together
    // in one word.
    if ((!code && pinyinClass == 0xFF) || !FT_Get_Char_Index(face, c)) continue;
    // The word is opened only when a character is really kept, so no empty words arise.
    if (!inWord) paragraphs.back().emplace_back();
    inWord = true;
    paragraphs.back().back().push_back((int)kept.size());
    kept.push_back({c, code});
  }
  iconv_close(toCp);

  const double scale = o.dpi / 72.0;
  int W = (int)lround(o.pageWidthPt * scale), H = (int)lround(o.pageHeightPt * scale);
  int margin = (int)lround(o.marginPt * scale);
  int emPx = (int)lround(o.pointSize * scale);
  // Tracking is in thousandths of the type size and becomes 64ths of a pixel. At 12 pt and 300 dpi
  // the em is 50 pixels, so a tracking of -20 gives -64, one pixel closer.
  int trackPx26 = (int)lround(o.tracking / 1000.0 * o.pointSize * scale * 64);
  std::vector<hb_feature_t> features;
  for (const char* f : {"liga", "clig", "dlig"}) {
    hb_feature_t ft;
    hb_feature_from_string(f, -1, &ft);
    ft.value = o.ligatures ? 1 : 0;
    // Discretionary ligatures stay off even when the other two kinds are asked for.
    if (strcmp(f, "dlig") == 0) ft.value = 0;
    features.push_back(ft);
  }
  // Shapes a run of kept characters (words joined by spaces); the advance in 26.6 pixels.
  auto shape = [&](const std::vector<std::vector<int>>& words, hb_buffer_t* buf) {
    hb_buffer_clear_contents(buf);
    std::u32string run;
    for (size_t w = 0; w < words.size(); ++w) {
      if (w) run.push_back(' ');
      for (int k : words[w]) run.push_back(kept[k].unicode);
    }
    // The shaper numbers its clusters by position in this array, and the drawing loop relies on
    // that to get from glyphs back to characters.
    hb_buffer_add_utf32(buf, (const uint32_t*)run.data(), (int)run.size(), 0, (int)run.size());
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buf, hb_language_from_string("en", -1));
    hb_shape(hbFont, buf, features.data(), (unsigned)features.size());
    unsigned n = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    long adv = 0;
    // Tracking is added once per glyph, so a ligature gets it once. The pen in the drawing loop
    // moves by the same sum, which keeps measured and drawn widths equal.
    for (unsigned i = 0; i < n; ++i) adv += pos[i].x_advance + trackPx26;
    return adv;
  };
  hb_buffer_t* buf = hb_buffer_create();
  // Lines by greedy filling of the text width.
  long textWidth26 = (long)(W - 2 * margin) * 64;
  Layout layout;
  for (auto& para : paragraphs) {
    std::vector<std::vector<int>> line;
    for (auto& word : para) {
      line.push_back(word);
      // The whole line is shaped again with each new word, so kerning and spaces count. A single
      // word is accepted even if it is too wide, otherwise it could never be placed.
      if (line.size() > 1 && shape(line, buf) > textWidth26) {
        line.pop_back();
        layout.lines.push_back(line);
        line.assign(1, word);
      }
    }
    if (!line.empty()) layout.lines.push_back(line);
  }
  // Drawing: grey coverage and the glyph that inked each pixel.
  std::vector<uint8_t> grey((size_t)W * H, 0);
  std::vector<int32_t> owner((size_t)W * H, -1);
  std::vector<Glyph> glyphs;
  int baseline = margin + (int)lround(face->size->metrics.ascender / 64.0);
  int lineStep = (int)lround(o.leading * o.pointSize * scale);
  for (size_t li = 0; li < layout.lines.size(); ++li, baseline += lineStep) {
    // Half an em is kept free below the baseline for descenders. Lines from here on are not drawn
    // and are also left out of the truth.
    if (baseline + emPx / 2 >= H - margin / 2) break;  // the page is full
    auto& words = layout.lines[li];
    // Shaped again because the buffer still holds the last run that was measured or drawn.
    shape(words, buf);
    // Kept-character index of each position of the shaped run (-1 for the spaces).
    std::vector<int> runChar;
    // Built in the same order as the run inside shape, spaces included, so a cluster number
    // indexes it directly.
    for (size_t w = 0; w < words.size(); ++w) {
      if (w) runChar.push_back(-1);
      for (int k : words[w]) runChar.push_back(k);
    }
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    long pen = (long)margin * 64;
    for (unsigned i = 0; i < n; ++i) {
      unsigned first = info[i].cluster;
      unsigned last = (unsigned)runChar.size();
      // Finds where the glyph's characters end: at the nearest larger cluster, or at the end of
      // the run. If "fin" is shaped with an fi ligature, the clusters are 0 and 2, so the first
      // glyph covers positions 0 and 1.
      for (unsigned j = 0; j < n; ++j)
        if (info[j].cluster > first && info[j].cluster < last) last = info[j].cluster;
      Glyph g;
      g.line = (int)li;
      for (unsigned c = first; c < last; ++c)
        if (runChar[c] >= 0) g.chars.push_back(runChar[c]);
      long x26 = pen + pos[i].x_offset;
      // The pen moves before anything is skipped, so spaces and glyphs that fail to load still
      // take up their width.
      pen += pos[i].x_advance + trackPx26;
      if (g.chars.empty()) continue;
      if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_DEFAULT) ||
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        continue;
      FT_Bitmap& bm = face->glyph->bitmap;
      // Adding 32 before the shift rounds to the nearest pixel: 100 is 1.56 pixels and becomes 2.
      int gx = (int)((x26 + 32) >> 6) + face->glyph->bitmap_left;
      // Font offsets grow upwards and page rows grow downwards, hence the subtractions.
      int gy = baseline - (int)((pos[i].y_offset + 32) >> 6) - face->glyph->bitmap_top;
      // Read before the glyph is appended, so it is the index the glyph will have at the end of
      // this pass.
      int index = (int)glyphs.size();
      for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned c = 0; c < bm.width; ++c) {
          int x = gx + (int)c, y = gy + (int)r;
          uint8_t v = bm.buffer[r * bm.pitch + c];
          if (!v || x < 0 || y < 0 || x >= W || y >= H) continue;
          if (v >= o.threshold) g.alone.Add(x, y);
          size_t at = (size_t)y * W + x;
          // Where glyphs overlap, the stronger coverage gives both the grey value and the owner.
          // On a tie the glyph drawn first keeps the pixel.
          if (v > grey[at]) {
            grey[at] = v;
            owner[at] = index;
          }
        }
      glyphs.push_back(g);
    }
  }
  hb_buffer_destroy(buf);
  // The style is read from the face here because the face goes away with the library below.
  page->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  page->fixedPitch = FT_IS_FIXED_WIDTH(face) != 0;
  hb_font_destroy(hbFont);
  FT_Done_FreeType(lib);
  if (glyphs.empty()) return fail("nothing could be drawn");

  // Rotation about the page centre (bilinear grey, nearest owner).
  double angle = std::max(-1.0, std::min(1.0, o.rotation)) * M_PI / 180.0;
  if (angle != 0) {
    std::vector<uint8_t> g2((size_t)W * H, 0);
    std::vector<int32_t> o2((size_t)W * H, -1);
    double cs = cos(angle), sn = sin(angle), cx = W / 2.0, cy = H / 2.0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Works backwards from each target pixel to its source point, so the rotated page has no
        // gaps.
        double sx = cs * (x - cx) + sn * (y - cy) + cx, sy = -sn * (x - cx) + cs * (y - cy) + cy;
        int x0 = (int)floor(sx), y0 = (int)floor(sy);
        // The blend needs the right and lower neighbours as well. Points without them stay white
        // and without an owner, and the rounded owner lookup below stays inside the page.
        if (x0 < 0 || y0 < 0 || x0 + 1 >= W || y0 + 1 >= H) continue;
        double fx = sx - x0, fy = sy - y0;
        auto at = [&](int xx, int yy) { return (double)grey[(size_t)yy * W + xx]; };
        double v = at(x0, y0) * (1 - fx) * (1 - fy) + at(x0 + 1, y0) * fx * (1 - fy) + at(x0, y0 + 1) * (1 - fx) * fy +
                   at(x0 + 1, y0 + 1) * fx * fy;
        g2[(size_t)y * W + x] = (uint8_t)lround(v);
        // Owners are glyph numbers and cannot be blended, so the nearest one is taken.
        o2[(size_t)y * W + x] = owner[(size_t)lround(sy) * W + lround(sx)];
      }
    grey.swap(g2);
    owner.swap(o2);
  }
  // Blur: separable Gaussian.
  if (o.blur > 0) {
    // The kernel is cut off at 2.5 times the blur: a blur of 0.8 gives a radius of 2 and five
    // weights.
    int r = (int)ceil(2.5 * o.blur);
    std::vector<double> k(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[i + r] = exp(-(i * i) / (2 * o.blur * o.blur));
    // The weights are scaled to a sum of 1, so a plain area keeps its grey level.
    for (double& v : k) v /= sum;
    std::vector<double> tmp((size_t)W * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double v = 0;
        // Beyond the edge the border pixel is repeated, so the margin does not darken or fade.
        for (int i = -r; i <= r; ++i) v += k[i + r] * grey[(size_t)y * W + std::min(W - 1, std::max(0, x + i))];
        tmp[(size_t)y * W + x] = v;
      }
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        double v = 0;
        for (int i = -r; i <= r; ++i) v += k[i + r] * tmp[(size_t)std::min(H - 1, std::max(0, y + i)) * W + x];
        grey[(size_t)y * W + x] = (uint8_t)std::min(255.0, lround(v) * 1.0);
      }
  }
  // Pixels that blur or rotation inked take the glyph of an inked neighbour.
  for (int pass = 0; pass < 1 + (int)ceil(2.5 * o.blur) + (angle != 0 ? 1 : 0); ++pass) {
    // Writing to a copy lets ownership advance only one pixel per pass. Otherwise the scan order
    // would carry one glyph far to the right and down. With a blur of 0.8 and no rotation there
    // are three passes.
    std::vector<int32_t> o2 = owner;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        size_t at = (size_t)y * W + x;
        // Only ink needs an owner. Pixels below the threshold do not enter a box later.
        if (owner[at] >= 0 || grey[at] < o.threshold) continue;
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int d = 0; d < 4; ++d) {
          int xx = x + dx[d], yy = y + dy[d];
          if (xx >= 0 && yy >= 0 && xx < W && yy < H && owner[(size_t)yy * W + xx] >= 0) {
            o2[at] = owner[(size_t)yy * W + xx];
            break;
          }
        }
      }
    owner.swap(o2);
  }
  // Speckles: ink specks belong to no glyph; holes clear ink.
  Random rnd(o.seed);
  if (o.speckle > 0) {
    // The share is of the whole page area: 0.001 of a page of 1000 by 1000 pixels gives 1000
    // flips. The same pixel can be drawn twice, and the second flip then undoes the first.
    size_t flips = (size_t)(o.speckle * W * H);
    for (size_t i = 0; i < flips; ++i) {
      size_t at = (size_t)(rnd.Next() % ((uint64_t)W * H));
      if (grey[at] >= o.threshold) {
        // The owner can stay, since the pixel is now below the threshold and is skipped when the
        // boxes are taken.
        grey[at] = 0;
      } else {
        grey[at] = 255;
        // A faint pixel at a glyph's edge may already have an owner. Without this reset the speck
        // would count as that glyph's ink and could stretch its box.
        owner[at] = -1;
      }
    }
  }
  // Threshold, pack, and take every glyph's box from the final ink.
  page->width = W;
  page->height = H;
  int bpr = (W + 7) / 8;
  page->bits.assign((size_t)bpr * H, 0);
  page->lineOfPixel.assign((size_t)W * H, -1);
  std::vector<Box> glyphBox(glyphs.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      size_t at = (size_t)y * W + x;
      if (grey[at] < o.threshold) continue;
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte. WritePbm
      // writes these bytes out unchanged.
      page->bits[(size_t)y * bpr + x / 8] |= (uint8_t)(0x80 >> (x & 7));
      // Specks without an owner are on the page but belong to no box and no line.
      if (owner[at] >= 0) {
        glyphBox[owner[at]].Add(x, y);
        page->lineOfPixel[at] = (int16_t)glyphs[owner[at]].line;
      }
    }
  std::vector<Box> charBox(kept.size()), charAlone(kept.size());
  for (size_t g = 0; g < glyphs.size(); ++g)
    for (int c : glyphs[g].chars) {
      // Each character of a ligature gets the box of the whole glyph, as its ink is not divided
      // among them.
      charBox[c] = glyphBox[g];
      charAlone[c] = glyphs[g].alone;
    }
  page->lines.clear();
  page->block = Box();
  // Glyphs are appended line by line, so the last one carries the highest line number drawn.
  int drawnLines = glyphs.back().line + 1;
  for (int li = 0; li < drawnLines; ++li) {
    TruthLine line;
    for (auto& word : layout.lines[li]) {
      TruthWord tw;
      for (int k : word) {
        TruthChar tc;
        tc.code = kept[k].code;
        tc.ink = charBox[k];
        tc.alone = charAlone[k];
        tw.box.Add(tc.ink);
        tw.chars.push_back(tc);
      }
      line.box.Add(tw.box);
      line.words.push_back(tw);
    }
    page->block.Add(line.box);
    page->lines.push_back(line);
  }
  return true;
}

// One record per line, indented by level: page, block, line, word and char. Boxes are written as
// top, bottom, left, right, and a char record has its final box followed by the one measured
// alone.
std::string TestPage::TruthText() const {
  std::string s;
  char b[160];
  auto box = [&](const char* tag, const Box& x) {
    snprintf(b, sizeof(b), "%s %d %d %d %d", tag, x.top, x.bottom, x.left, x.right);
    s += b;
  };
  snprintf(b, sizeof(b), "page %d %d italic %d fixed %d\n", width, height, italic ? 1 : 0, fixedPitch ? 1 : 0);
  s += b;
  box("block", block);
  s += "\n";
  for (const TruthLine& l : lines) {
    box("line", l.box);
    s += "\n";
    for (const TruthWord& w : l.words) {
      box(" word", w.box);
      s += "\n";
      for (const TruthChar& c : w.chars) {
        snprintf(b, sizeof(b), "  char %d", c.code);
        s += b;
        box("", c.ink);
        box(" alone", c.alone);
        s += "\n";
      }
    }
  }
  return s;
}

bool TestPage::WritePbm(const std::string& path) const {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fprintf(f, "P4\n%d %d\n", width, height);
  bool ok = fwrite(bits.data(), 1, bits.size(), f) == bits.size();
  // The file is closed first, even after a short write, and an error while closing also makes the
  // result false.
  return fclose(f) == 0 && ok;
}

bool TestPage::WriteTruth(const std::string& path) const {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  std::string t = TruthText();
  bool ok = fwrite(t.data(), 1, t.size(), f) == t.size();
  return fclose(f) == 0 && ok;
}

// Ink becomes 0 and paper 255, the reverse of the coverage values used while rendering.
std::vector<uint8_t> GreyPage(const TestPage& page) {
  std::vector<uint8_t> grey((size_t)page.width * page.height, 255);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.Ink(x, y)) grey[(size_t)y * page.width + x] = 0;
  return grey;
}

// Labels are numbered from 1 in the order the row scan meets them, and sizes is indexed by label.
// Diagonal neighbours count as connected. Parts that join only outside the box get separate
// labels.
std::vector<int> LabelInk(const TestPage& page, const Box& b, std::vector<int>* sizes) {
  const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
  // An empty box gives an empty result, and the loops below do not run.
  std::vector<int> label(w > 0 && h > 0 ? (size_t)w * h : 0, 0);
  sizes->assign(1, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (label[y * w + x] || !page.Ink(b.left + x, b.top + y)) continue;
      int id = (int)sizes->size(), size = 0;
      std::vector<int> stack{y * w + x};
      // A pixel is labelled when it is pushed, not when it is popped, so it enters the stack once
      // and is counted once.
      label[y * w + x] = id;
      while (!stack.empty()) {
        int p = stack.back();
        stack.pop_back();
        ++size;
        int px = p % w, py = p / w;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int qx = px + dx, qy = py + dy;
            if (qx < 0 || qy < 0 || qx >= w || qy >= h || label[qy * w + qx] || !page.Ink(b.left + qx, b.top + qy))
              continue;
            label[qy * w + qx] = id;
            stack.push_back(qy * w + qx);
          }
      }
      sizes->push_back(size);
    }
  return label;
}

// The samples repeat in turn: five paragraphs use 0, 1, 2, 3 and 0 again. They are joined by a
// newline, which RenderTestPage takes as a paragraph break. A count of zero or less gives an empty
// string.
std::string SampleText(int paragraphs) {
  static const char* kParagraphs[] = {
      "The scanner feeds each sheet past the sensor, and the driver hands every page to the program as soon as it "
      "arrives. Pages that come out crooked are straightened before the text on them is read, so that the lines run "
      "level and the words keep their order.",
      "Quality checks look at brightness, contrast and the share of blank paper. A page of forms with thin ruled "
      "lines needs a finer threshold than a page of printed letters; the default profile handles both for most "
      "offices (invoices, contracts, delivery notes).",
      "When recognition finishes, the words are written into a searchable document: each one keeps its position, "
      "height and width, which lets a reader select a sentence, copy a figure like 1,250.75 or search for a name.",
      "Jump quickly over the fence, brave fox; lazy dogs sleep by the wall while the office staff archive their "
      "old files, fix the shelves and affix fresh labels to every binder.",
  };
  std::string s;
  for (int i = 0; i < paragraphs; ++i) {
    if (i) s += "\n";
    s += kParagraphs[i % 4];
  }
  return s;
}

}  // namespace eng20pages
