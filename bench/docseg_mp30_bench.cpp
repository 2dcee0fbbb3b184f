// Character checks a second on one core: libdocseg's blob normalisation and MP30 recognition over
// 100,000 glyphs of faces that training never saw, beside libocrcore's MP30 classifier (its own
// normalisation, features and RecoSingleChar) on the same glyphs; and the recogniser's creation
// with its model copy and release. Run with taskset -c 0.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "lcp_normal64.h"
#include "mp30.h"
#include "ocr_handle.h"

namespace {

// Both the size of the glyph set and the fixed iteration count, so each recognition run visits
// every entry once.
const int kGlyphs = 100000;

// Both forms come from the same thresholded bitmap, so the two recognisers see identical pixels. A
// glyph 10 pixels wide takes 10 bytes a row in one and 2 in the other.
struct Glyph {
  int width, height;
  std::vector<uint8_t> bytes;   // 0/1, rows of width bytes (the engine's input)
  std::vector<uint8_t> packed;  // rows of (width + 7) / 8 bytes (the page's form)
};

// GB 2312 characters through iconv, in code order.
std::vector<uint32_t> Gb2312() {
  // A pair is kept only if it converts and fills all four output bytes, that is, exactly one code
  // point; unassigned pairs fail and are passed over. The four bytes are stored straight into a
  // uint32_t, which relies on a little-endian host.
  std::vector<uint32_t> out;
  iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  for (int lead = 0xB0; lead <= 0xF7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      char in[2] = {(char)lead, (char)trail};
      uint32_t u = 0;
      char* ip = in;
      char* op = (char*)&u;
      size_t il = 2, ol = 4;
      if (iconv(cd, &ip, &il, &op, &ol) != (size_t)-1 && ol == 0) out.push_back(u);
      // Returns the converter to its initial state, so a failed pair cannot affect the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  iconv_close(cd);
  return out;
}

struct Glyphs {
  std::vector<Glyph> all;
  // Glyphs are gathered face by face, then size by size. Four faces at four sizes with at most 72
  // x 94 characters give up to 108,288, so the cap can only cut into the last face.
  Glyphs() {
    static const struct {
      const char* path;
      int face;
    } kFaces[] = {{"/usr/share/fonts/truetype/arphic/uming.ttc", 0},
                  {"/usr/share/fonts/truetype/arphic/ukai.ttc", 0},
                  {"/usr/share/fonts/truetype/cwtex/cwming.ttf", 0},
                  {"/usr/share/fonts/truetype/hanazono/HanaMinA.ttf", 0}};
    const int kSizes[] = {24, 32, 44, 60};
    const std::vector<uint32_t> chars = Gb2312();
    FT_Library lib;
    FT_Init_FreeType(&lib);
    for (const auto& f : kFaces) {
      FT_Face face;
      // A face that is not installed is skipped.
      if (FT_New_Face(lib, f.path, f.face, &face) != 0) continue;
      for (int px : kSizes) {
        FT_Set_Pixel_Sizes(face, 0, px);
        for (uint32_t u : chars) {
          // This leaves only the character loop; later sizes and faces stop here at their first
          // character.
          if ((int)all.size() == kGlyphs) break;
          // Index 0 is the font's missing-glyph shape, which would otherwise enter the set as a
          // character.
          if (FT_Get_Char_Index(face, u) == 0 || FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
          const FT_Bitmap& b = face->glyph->bitmap;
          if (b.width < 2 || b.rows < 2 || b.width > 256 || b.rows > 256) continue;
          Glyph g;
          g.width = (int)b.width;
          g.height = (int)b.rows;
          g.bytes.resize((size_t)g.width * g.height);
          g.packed.assign((size_t)((g.width + 7) / 8) * g.height, 0);
          // Grey levels from 128 up become ink. Source rows advance by the bitmap's pitch, which
          // can exceed its width. In the packed form the leftmost pixel is the high bit: x = 10
          // sets 0x20 in byte 1 of its row.
          for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
              if (b.buffer[y * b.pitch + x] >= 128) {
                g.bytes[(size_t)y * g.width + x] = 1;
                g.packed[(size_t)y * ((g.width + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x % 8));
              }
          all.push_back(std::move(g));
        }
      }
      FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    // Fewer faces at hand: the glyphs repeat up to the count.
    for (size_t i = 0; all.size() < (size_t)kGlyphs && i < all.size(); ++i) all.push_back(all[i]);
  }
};

// Built on the first call, before any timed loop. It stays empty when no face opens, which the
// callers test.
Glyphs& TheGlyphs() {
  static Glyphs g;
  return g;
}

void BM_DocsegCharacterCheck(benchmark::State& state) {
  const std::vector<Glyph>& glyphs = TheGlyphs().all;
  void* h = nullptr;
  // The glyph test comes first, so no handle is created when there is nothing to check.
  if (glyphs.empty() || MVMP30_Initial(&h) != 1) {
    state.SkipWithError("no glyphs or no recogniser");
    return;
  }
  size_t i = 0;
  int accepted = 0;
  for (auto _ : state) {
    const Glyph& g = glyphs[i];
    uint8_t norm[64 * 64];
    unsigned short result[30];
    LCP_Normal64(g.packed.data(), norm, g.width, g.height);
    // Adds 1 only when the call returns a positive value and result[20] is below 375; result is
    // not read otherwise.
    accepted += MVMP30_CHAR_RECG_BITMAP64(h, norm, result) > 0 && result[20] < 375;
    i = (i + 1) % glyphs.size();
  }
  MVMP30_Exit(&h);
  state.counters["checks/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  // The floor of 1 avoids a division by zero when no iteration ran.
  state.counters["accepted %"] = 100.0 * accepted / std::max<int64_t>(1, state.iterations());
}
BENCHMARK(BM_DocsegCharacterCheck)->Iterations(kGlyphs)->Unit(benchmark::kMicrosecond);

void BM_OcrcoreMp30(benchmark::State& state) {
  const std::vector<Glyph>& glyphs = TheGlyphs().all;
  // The handle starts zeroed, and its tables are bound once, outside the timing.
  tagocrhandle* engine = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
  if (glyphs.empty() || BindChineseTables(engine) != OCR_OK) {
    free(engine);
    state.SkipWithError("no glyphs or no engine tables");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    const Glyph& g = glyphs[i];
    uint8_t norm[64 * 64], feature[64];
    uint16_t code[10], score[10], raw[10];
    // A glyph that fails normalisation skips recognition but still counts in glyphs/s.
    if (MVMP30_Normal_64Ex(norm, g.bytes.data(), g.width, g.height) == 1) {
      MVMP30_EXTRACTFTR_CN(engine, norm, feature);
      // The 10 asked for matches the length of the three result arrays.
      RecoSingleChar(engine, feature, 10, code, score, raw);
      benchmark::DoNotOptimize(code[0]);
    }
    i = (i + 1) % glyphs.size();
  }
  free(engine);
  state.counters["glyphs/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OcrcoreMp30)->Iterations(kGlyphs)->Unit(benchmark::kMicrosecond);

// Once per segmentation run: the handle with its 8,160,128-byte model copy, and its release.
void BM_Mp30InitialExit(benchmark::State& state) {
  // Creation and release are timed together, and each round starts from a null handle.
  for (auto _ : state) {
    void* h = nullptr;
    if (MVMP30_Initial(&h) != 1) {
      state.SkipWithError("no memory");
      return;
    }
    benchmark::DoNotOptimize(h);
    MVMP30_Exit(&h);
  }
}
BENCHMARK(BM_Mp30InitialExit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
