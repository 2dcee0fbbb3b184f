// Evaluation of the built model with the engine's own classifier on fonts held out of training:
// top-1 and top-10 per font and script, recall of the 24 chosen clusters, and where the distances of
// correct readings, half glyphs and two-glyph merges land.
#include <cmath>
#include <string.h>

#include <algorithm>
#include <set>

#include "augment.h"
#include "chrec_cnrecog.h"
#include "glyph_features.h"
#include "mp50_tables.h"
#include "parallel.h"
#include "train.h"

namespace mkmodels {

namespace {

bool TestFont(FontRole r) { return r == kTestSimplified || r == kTestTraditional; }

// Joins little-endian bytes through unsigned values, so neither alignment nor a set top bit
// matters; four bytes must be readable from at.
int32_t ReadI32(const std::vector<uint8_t>& b, size_t at) {
  return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

// Sorts a copy, so the caller's order stays. The index is p times the count, rounded down and held
// inside the list: ten values at 0.5 give the sixth smallest, at 0.95 the largest.
double Percentile(std::vector<int> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, (size_t)(p * v.size()))];
}

struct Glyph {
  bool ok = false;
  uint8_t feature[64];
};

// The clean 300 dpi, 10.5 pt render (44 pixels to the em) of a glyph, or an ink image given.
bool FeatureOf(const Bitmap& ink, const BuiltModel& m, uint8_t* out) {
  uint8_t raw[kRawFeature];
  if (!RawFeatureOfGlyph(ink, raw)) return false;
  CompressFeature(raw, m.compression.matrix.data(), out);
  return true;
}

// The default Degradation and a generator seeded afresh make each call repeatable, whichever
// thread runs it.
bool CleanInk(const FontFace* face, uint32_t ch, Bitmap* ink) {
  Bitmap grey;
  Degradation d;
  Rng rng(1);
  return face->RenderGrey(ch, 44, 0, &grey) && Degrade(grey, d, &rng, ink);
}

}  // namespace

void EvaluateModel(const std::vector<ClassInfo>& classes, const TrainSettings& settings, const BuiltModel& m,
                   Report* report) {
  // A view of the built model for the engine's classifier: its pointers lead into m's own vectors,
  // so those must not be resized while model is in use.
  Mp30Model model = {};
  model.classIndex = m.templateClass.data();
  model.templates = m.templates.data();
  model.templateCount = (int)m.templateClass.size();
  model.firstLevel = m.firstLevel.data();
  model.firstLevelMap = m.firstLevelMap.data();
  model.clusterCount = (int)m.firstLevelMap.size();
  model.symbolTemplates = m.symbolTemplates.data();
  model.symbolCodes = m.symbolCodes.data();
  model.symbolCount = (int)m.symbolCodes.size();
  model.symbolAddTemplates = m.symbolAddTemplates.data();
  model.symbolAddCodes = m.symbolAddCodes.data();
  model.symbolAddCount = (int)m.symbolAddCodes.size();
  model.fold = contCode;
  const std::vector<uint8_t>& s = m.screenModel;
  const int n = ReadI32(s, 20);
  // Byte 20 holds the template count n, and 64-byte templates start at 24. Then come n two-byte
  // codes padded to a multiple of four, a four-byte cluster count, 64 bytes per cluster and the
  // 32-bit map. With n = 3 the codes start at 216, take 8 bytes with padding, and the clusters
  // start at 228. The padding keeps the map aligned for its cast.
  const size_t codes = 24 + (size_t)n * 64, clusters = codes + (((size_t)n * 2 + 3) & ~(size_t)3) + 4;
  model.screenTemplates = &s[24];
  model.screenCodes = (const uint16_t*)&s[codes];
  model.screenCount = n;
  model.screenClusterCount = ReadI32(s, clusters - 4);
  model.screenClusters = &s[clusters];
  model.screenMap = (const uint32_t*)&s[clusters + (size_t)model.screenClusterCount * 64];

  std::set<int> trained(m.templateClass.begin(), m.templateClass.end());
  // firstLevelMap holds the end, exclusive, of each cluster's run of templates, so t carries on
  // from one cluster to the next: ends 3 and 5 put templates 0 to 2 in cluster 0 and 3 to 4 in
  // cluster 1.
  std::vector<int> clusterOf(model.templateCount);
  for (int c = 0, t = 0; c < model.clusterCount; ++c)
    for (; t < m.firstLevelMap[c]; ++t) clusterOf[t] = c;

  std::vector<FontSet> fonts = OpenFontsPerThread(TestFont, settings.threads);
  std::vector<int> allCorrect;
  for (int f = 0; f < kFontCount; ++f) {
    if (!TestFont(kFonts[f].role)) continue;
    const bool traditional = kFonts[f].role == kTestTraditional;
    std::vector<int> which;
    // A traditional face is tested on classes with a Big5 code. A simplified one skips 6722 to
    // 8794, the characters taken from Big5 alone, and later classes that have a Big5 code.
    for (int c : trained)
      if (traditional ? classes[c].big5 != 0 : (c < 6722 || (c >= 8795 && classes[c].big5 == 0))) which.push_back(c);
    struct Result {
      bool tested = false, top1 = false, top10 = false, recall = false, reported = false;
      int record = 0;
    };
    // One slot per class, written by the worker that handles it, so no lock is needed. Glyphs the
    // face lacks stay untested and count in no percentage.
    std::vector<Result> res(which.size());
    ParallelFor(settings.threads, (int)which.size(), [&](int t, int i) {
      const FontFace* face = fonts[t][f].get();
      Bitmap ink;
      uint8_t feat[64];
      if (!face->HasChar(classes[which[i]].unicode) || !CleanInk(face, classes[which[i]].unicode, &ink) || !FeatureOf(ink, m, feat)) return;
      uint16_t code[10], score[10], raw[10];
      Mp30RecoSingleChar(&model, feat, 10, code, score, raw);
      Result& r = res[i];
      r.tested = true;
      r.top1 = raw[0] == which[i];
      // What the caller sees: the class after the traditional fold.
      const int c = which[i];
      // The expected class is folded too, so confusing a traditional character with its simplified
      // form is no error here, though it is one for top1.
      r.reported = code[0] == (c >= MP50_FOLD_FIRST && c < MP50_FOLD_FIRST + MP50_FOLD_COUNT ? contCode[c - MP50_FOLD_FIRST] : c);
      for (int k = 0; k < 10; ++k) r.top10 |= raw[k] == which[i];
      r.record = score[0] / 4;
      // Recall of the first level: is a template of the class in the 24 nearest clusters?
      std::vector<std::pair<int32_t, int>> d;
      for (int c = 0; c < model.clusterCount; ++c) d.push_back({Mp30Distance64(feat, &m.firstLevel[(size_t)c * 64], 0x7FFFFFFF), c});
      // Equal distances order by cluster index. The loop below needs at least 24 clusters.
      std::stable_sort(d.begin(), d.end());
      std::set<int> chosen;
      for (int k = 0; k < 24; ++k) chosen.insert(d[k].second);
      // One template in a chosen cluster is enough, even if the class has others elsewhere. A miss
      // here means the first level lost the class before its templates could be compared.
      for (int tpl = 0; tpl < model.templateCount && !r.recall; ++tpl)
        r.recall = m.templateClass[tpl] == which[i] && chosen.count(clusterOf[tpl]);
    });
    int tested = 0, top1 = 0, top10 = 0, recall = 0, reported = 0;
    std::vector<int> correct;
    for (const Result& r : res) {
      if (!r.tested) continue;
      ++tested, top1 += r.top1, top10 += r.top10, recall += r.recall, reported += r.reported;
      if (r.top1) correct.push_back(r.record);
    }
    allCorrect.insert(allCorrect.end(), correct.begin(), correct.end());
    report->Add("held out %s %s: %d glyphs, top-1 %.2f %% (%.2f %% after the traditional fold), top-10 %.2f %%, cluster recall %.2f %%; record distance of correct top-1 median %.0f, 95th percentile %.0f",
                fonts[0][f]->name().c_str(), traditional ? "traditional" : "simplified", tested, 100.0 * top1 / std::max(1, tested),
                100.0 * reported / std::max(1, tested),
                100.0 * top10 / std::max(1, tested), 100.0 * recall / std::max(1, tested), Percentile(correct, 0.5), Percentile(correct, 0.95));
  }
  report->Add("distance calibration: correct top-1 over all held-out fonts: median %.0f, 95th percentile %.0f (targets 20..35, under 60)",
              Percentile(allCorrect, 0.5), Percentile(allCorrect, 0.95));

  // Half glyphs and two-glyph merges of the first held-out simplified face.
  int face = -1;
  for (int f = 0; f < kFontCount && face < 0; ++f)
    if (kFonts[f].role == kTestSimplified) face = f;
  std::vector<int> halves, merges;
  // Every tenth level-1 class, paired with its successor: 0 and 1 up to 3750 and 3751.
  for (int c = 0; c + 1 < 3755; c += 10) {
    Bitmap a, b;
    uint8_t feat[64];
    uint16_t code[10], score[10], raw[10];
    if (!CleanInk(fonts[0][face].get(), classes[c].unicode, &a) || !CleanInk(fonts[0][face].get(), classes[c + 1].unicode, &b)) continue;
    for (int part = 0; part < 2; ++part) {
      Bitmap h = CutPart(a, 0, 0, part == 0 ? a.width / 2 : a.width, part == 0 ? a.height : a.height / 2);
      // Cutting can leave blank margins, or no ink at all, in which case the half is not counted.
      if (CropToInk(&h) && FeatureOf(h, m, feat)) {
        Mp30RecoSingleChar(&model, feat, 10, code, score, raw);
        halves.push_back(score[0] / 4);
      }
    }
    Bitmap two;
    const int gap = 3;
    // Both glyphs stand side by side, the shorter centred in height: 40 x 38 and 36 x 42 give 79 x
    // 42, the first starting at row 2, the second at column 43. No crop is needed, since two ink
    // boxes already reach all four edges.
    two.width = a.width + gap + b.width;
    two.height = std::max(a.height, b.height);
    two.pixels.assign((size_t)two.width * two.height, 0);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) two.pixels[(size_t)(y + (two.height - a.height) / 2) * two.width + x] = a.at(x, y);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) two.pixels[(size_t)(y + (two.height - b.height) / 2) * two.width + a.width + gap + x] = b.at(x, y);
    if (FeatureOf(two, m, feat)) {
      Mp30RecoSingleChar(&model, feat, 10, code, score, raw);
      merges.push_back(score[0] / 4);
    }
  }
  // Strictly above the limit, in percent; an empty list gives 0 rather than a division by zero.
  auto above = [](const std::vector<int>& v, int limit) {
    return 100.0 * std::count_if(v.begin(), v.end(), [&](int x) { return x > limit; }) / std::max<size_t>(1, v.size());
  };
  report->Add("distance calibration: half glyphs (left and top halves, %zu): median %.0f, above 90: %.1f %%; two-glyph merges (%zu): median %.0f, above 90: %.1f %%",
              halves.size(), Percentile(halves, 0.5), above(halves, 90), merges.size(), Percentile(merges, 0.5), above(merges, 90));
  // These figures were gathered in training. The product sum is set against the largest signed
  // 32-bit value, beyond which such a sum would overflow.
  report->Add("compression: %.3f %% of training outputs clamp; the mean maps to %.3f..%.3f; largest product sum %lld (limit 2147483647)",
              100.0 * m.compression.clampRate, *std::min_element(m.compression.rowMeanOut.begin(), m.compression.rowMeanOut.end()),
              *std::max_element(m.compression.rowMeanOut.begin(), m.compression.rowMeanOut.end()), (long long)m.compression.worstDot);
}

}  // namespace mkmodels
