// The screen-font model SCRCHAR10.db: one template per class from screen renders (the strikes of
// Debian's bitmap CJK fonts and hinted monochrome renders at 12 to 16 pixels), 128 clusters, and the
// header the engine reads.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "glyph_features.h"
#include "kmeans.h"
#include "parallel.h"
#include "train.h"

namespace mkmodels {

namespace {

const int kScreenTemplates = 9636;
const int kScreenClusters = 128;
const int kLastScreenClass = 9761;
const int kMonoSizes[] = {12, 13, 14, 15, 16};

bool ScreenSource(FontRole r) { return r == kScreenBitmap || r == kTrainSimplified || r == kTrainTraditional || r == kTrainLatin; }

void PutI32(std::vector<uint8_t>* b, int32_t v) {
  for (int k = 0; k < 4; ++k) b->push_back((uint8_t)((uint32_t)v >> (8 * k)));
}

}  // namespace

void BuildScreenModel(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                      Report* report) {
  std::vector<FontSet> fonts = OpenFontsPerThread(ScreenSource, settings.threads);
  const int n = kLastScreenClass + 1;
  std::vector<std::vector<double>> mean(n);
  std::vector<int> renders(n, 0);
  ParallelFor(settings.threads, n, [&](int t, int c) {
    if (classes[c].unicode == 0) return;
    // Symbols and letters are drawn by the Latin faces, characters by the Chinese ones; bitmap
    // strikes draw what they have.
    const bool latin = c >= 9578 && c <= 9671;
    std::vector<double> sum(kFeature, 0.0);
    uint8_t raw[kRawFeature], out[kFeature];
    auto add = [&](const Bitmap& ink) {
      if (!RawFeatureOfGlyph(ink, raw)) return;
      CompressFeature(raw, model->compression.matrix.data(), out);
      for (int k = 0; k < kFeature; ++k) sum[k] += out[k];
      ++renders[c];
    };
    for (int f = 0; f < kFontCount; ++f) {
      const FontFace* face = fonts[t][f].get();
      if (!face || !face->HasChar(classes[c].unicode)) continue;
      Bitmap ink;
      if (kFonts[f].role == kScreenBitmap) {
        const std::vector<int> strikes = face->StrikeHeights();
        for (size_t s = 0; s < strikes.size(); ++s)
          if (strikes[s] >= 12 && strikes[s] <= 16 && face->RenderStrike(classes[c].unicode, (int)s, &ink)) add(ink);
        continue;
      }
      if (latin != (kFonts[f].role == kTrainLatin)) continue;
      for (int px : kMonoSizes)
        if (face->RenderMono(classes[c].unicode, px, &ink)) add(ink);
    }
    if (renders[c] > 0) {
      mean[c] = sum;
      for (double& v : mean[c]) v /= renders[c];
    }
  });
  // 9,636 classes: all drawable ones up to class 9761 when there are that many (the ones with the
  // fewest renders dropped, ties: the later class); a class list still being completed leaves
  // fewer, and the places left repeat the best-drawn classes so that the model keeps its size.
  std::vector<int> chosen;
  for (int c = 0; c < n; ++c)
    if (renders[c] > 0) chosen.push_back(c);
  if ((int)chosen.size() > kScreenTemplates) {
    std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) { return renders[a] > renders[b] || (renders[a] == renders[b] && a < b); });
    chosen.resize(kScreenTemplates);
    std::sort(chosen.begin(), chosen.end());
  }
  const size_t distinct = chosen.size();
  for (size_t i = 0; chosen.size() < (size_t)kScreenTemplates; ++i) chosen.push_back(chosen[i % distinct]);
  std::vector<float> pts;
  for (int c : chosen)
    for (int k = 0; k < kFeature; ++k) pts.push_back((float)mean[c][k]);
  const KMeansResult km = KMeans(pts, kScreenClusters, settings.seed + 128, 30, settings.threads);

  std::vector<uint8_t>& b = model->screenModel;
  b.clear();
  const char name[] = "SCRCHAR10.db";
  PutI32(&b, (int32_t)sizeof name);
  for (size_t i = 0; i < 16; ++i) b.push_back(i < sizeof name ? (uint8_t)name[i] : 0xCD);
  PutI32(&b, kScreenTemplates);
  std::vector<uint16_t> codes;
  std::vector<int32_t> ends;
  std::vector<uint8_t> clusterBytes;
  for (int c = 0; c < kScreenClusters; ++c) {
    std::vector<double> cm(kFeature, 0.0);
    int members = 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
      if (km.assignment[i] != c) continue;
      for (int k = 0; k < kFeature; ++k) {
        b.push_back((uint8_t)std::min(230.0, std::max(10.0, std::round((double)pts[i * kFeature + k]))));
        cm[k] += pts[i * kFeature + k];
      }
      codes.push_back((uint16_t)chosen[i]);
      ++members;
    }
    for (int k = 0; k < kFeature; ++k) clusterBytes.push_back((uint8_t)std::min(230.0, std::max(10.0, std::round(cm[k] / std::max(1, members)))));
    ends.push_back((int32_t)codes.size());
  }
  for (uint16_t v : codes) b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8));
  while (b.size() % 4) b.push_back(0);
  PutI32(&b, kScreenClusters);
  b.insert(b.end(), clusterBytes.begin(), clusterBytes.end());
  for (int32_t e : ends) PutI32(&b, e);
  report->Add("screen model: %d templates of %zu distinct classes (up to class %d), %d clusters, %zu bytes", kScreenTemplates,
              distinct, chosen.empty() ? 0 : *std::max_element(chosen.begin(), chosen.end()), kScreenClusters, b.size());
}

}  // namespace mkmodels
