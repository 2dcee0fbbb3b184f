// Glyphs per second of the Western classifier on one core: features plus Recognize of 100,000 glyphs
// rendered from held-out faces (Carlito, Caladea at 300 dpi, 8 to 14 pt), English and French loaded,
// with the trained tables. Beside it, the 64-byte distance as the plain table-of-squares loop; the
// two distances must agree on every pair, which the set-up checks.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "augment.h"
#include "eng20_classifier.h"
#include "eng20_engine.h"
#include "eng20_features.h"
#include "eng20_trained.h"
#include "render.h"

namespace {

const int kGlyphs = 100000;

struct Glyph {
  int width, height;
  std::vector<uint8_t> bits;
};

struct Setup {
  TGlobalData* g = nullptr;
  std::vector<Glyph> pool;
  Setup() {
    g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    InitGlobalData(g);
    FillChar_Sector(g);
    g->klMatrix = pKlTrArrayTrained;
    g->learnReadyCount = 2;
    for (int i = 0; i < ENG20_LEARN_CODES; ++i) g->learnCode[i] = (uint8_t)(33 + i);
    InitDict(&g->seedDict[0], ENG20_LANG_ENGLISH, g_Eng20TrainedDatabases);
    InitDict(&g->seedDict[1], 103, g_Eng20TrainedDatabases);
    g->seedDictCount = 2;
    const char* faces[] = {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
                           "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
                           "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf",
                           "/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf"};
    for (const char* path : faces) {
      std::string error;
      std::unique_ptr<mkmodels::FontFace> face = mkmodels::FontFace::Open(path, "", &error);
      if (!face) continue;
      for (int pt = 8; pt <= 14; ++pt)
        for (int c = 33; c <= 126; ++c) {
          mkmodels::Bitmap grey, ink;
          mkmodels::Degradation d;
          d.pixels = pt * 300 / 72;
          mkmodels::Rng rng(1);
          if (!face->RenderGrey((uint32_t)c, d.pixels, 0, &grey) || !mkmodels::Degrade(grey, d, &rng, &ink)) continue;
          Glyph gl{ink.width, ink.height, std::vector<uint8_t>((size_t)(ink.width + 7) / 8 * ink.height, 0)};
          for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x)
              if (ink.at(x, y)) gl.bits[(size_t)y * ((ink.width + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x % 8));
          pool.push_back(std::move(gl));
        }
    }
  }
  ~Setup() { free(g); }
};

Setup& Shared() {
  static Setup s;
  return s;
}

void BM_Eng20Recognize(benchmark::State& state) {
  Setup& s = Shared();
  if (s.pool.empty()) {
    state.SkipWithError("no held-out face installed (fonts-crosextra-carlito, fonts-crosextra-caladea)");
    return;
  }
  std::vector<uint8_t> work;
  uint16_t code[10], dist[10];
  int16_t attr[10];
  uint8_t feature[64];
  long sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kGlyphs; ++i) {
      const Glyph& gl = s.pool[i % s.pool.size()];
      work = gl.bits;  // the clean-up edits the glyph in place
      sum += Recognize(work.data(), gl.width, gl.height, code, dist, attr, feature, s.g);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_Eng20Recognize)->Unit(benchmark::kMillisecond);

// All templates of English against the features of the pool: the vectorised distance or the table
// loop (argument 0 / 1). The set-up compares the two on every pair.
void BM_Eng20Distance(benchmark::State& state) {
  Setup& s = Shared();
  const SEEDDICT& e = s.g->seedDict[0];
  std::vector<uint8_t> features;
  int inkW = 0, inkH = 0;
  for (size_t i = 0; i < s.pool.size() && i < 200; ++i) {
    std::vector<uint8_t> work = s.pool[i].bits;
    uint8_t f[64];
    ExtractFtr(work.data(), (int16_t)s.pool[i].width, (int16_t)s.pool[i].height, f, inkW, inkH, s.g);
    features.insert(features.end(), f, f + 64);
  }
  const size_t n = features.size() / 64;
  for (size_t i = 0; i < n; ++i)
    for (int t = 0; t < e.nTemplate; ++t)
      if (GetDistance64(&features[i * 64], e.pTemplate + (size_t)t * 64, 64) !=
          GetDistance(&features[i * 64], e.pTemplate + (size_t)t * 64, 64)) {
        state.SkipWithError("the two distance loops differ");
        return;
      }
  long sum = 0;
  for (auto _ : state)
    for (size_t i = 0; i < n; ++i)
      for (int t = 0; t < e.nTemplate; ++t)
        sum += state.range(0) == 0 ? GetDistance64(&features[i * 64], e.pTemplate + (size_t)t * 64, 64)
                                   : GetDistance(&features[i * 64], e.pTemplate + (size_t)t * 64, 64);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * (int64_t)n * e.nTemplate);
}
BENCHMARK(BM_Eng20Distance)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
