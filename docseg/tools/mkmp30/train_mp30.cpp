// The training run: glyphs of every class from the training faces, the compression by regularised
// LDA that also keeps blobs apart from characters, scaled to the character check's limit, templates
// and cluster members by per-class k-means, templates among the blobs replaced, the clusters of the
// two-level classifiers balanced to the recogniser's bounds, and the model.
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <queue>
#include <set>

#include "augment.h"
#include "kmeans.h"
#include "lda.h"
#include "mkmp30.h"
#include "mp30.h"
#include "mp30_transform.h"
#include "parallel.h"
#include "text_data.h"

namespace mkmp30 {

namespace {

using mkmodels::Bitmap;
using mkmodels::Rng;
using mkmodels::ParallelFor;

const int kClassCount = 9578;                  // character classes 0..9577
const int kGroups = kClassCount + 173;         // labels: characters, then the 173 symbol groups
const double kShrinkage = 0.05;
// Training sizes; below 16 pixels a degraded glyph is mostly a blot (the evaluation still runs
// from 12).
const int kMinSize = 16, kMaxSize = 150;
// Latin letters and digits keep their shape smaller, and small Latin text is common: they get
// templates from renders of 12 to 15 pixels too, this many per training face. Those renders train
// no compression (with them the compression's directions shift and specks reach Chinese classes),
// and punctuation, quotes, dots and dashes get none (at that size they normalise as specks do).
const int kMinLatinSize = 12, kSmallLatinRenders = 3;
// A training glyph whose feature lies this near the feature of a solid box (twice the limit, in
// squared distance) trains no template.
const int32_t kSolidMargin = 2 * 6000;
const int kNegativesPerKind = 5000;
// Members a Chinese cluster may hold: the classifier reads every member of its five nearest
// clusters, so the largest clusters set the cost of a check.
const int kClusterCap = 800;
// Weight of the negatives' spread (about their nearest class) in the compression's between-class
// scatter: heavier, and the directions go to the blobs at the cost of telling classes apart.
const double kNegativeWeight = 0.3;
// Within that spread, touching pairs count this many times as much as one other blob: they lie
// nearest the characters (among left-right characters, whose templates must stay, so no pruning
// can refuse them). Specks count as much again, or the directions the pairs take come from them.
const double kPairScatterWeight = 1.5, kSpeckScatterWeight = 1.5;
// A character template with this many training negatives (touching pairs aside) within this
// squared distance, half the limit, gives way; at the limit itself the blobs' shell meets too many
// templates of dense characters.
const int kPruneCount = 2;
const int32_t kPruneMargin = 3000;
// Symbols that blobs reach inside the limit itself give way: few symbols are dense, and a quote
// mark or a diamond normalises as a speck does.
const int32_t kSymbolPruneMargin = 6000;
// Photograph and halftone crops spread thinly over many classes, two or three blobs each, a little
// beyond kPruneMargin: for them a template gives way at this squared distance (at the limit itself
// the templates of dense characters give way too and their held-out top-1 falls).
const int32_t kCropPruneMargin = 5250;
// Rule crossings of one-pixel lines normalise to much the same glyph whatever their arms, and the
// nearest templates lie a little beyond kPruneMargin: crossings make a template give way at this
// squared distance (wider, and the simple characters' templates go and their held-out top-1 falls).
const int32_t kCrossingPruneMargin = 4000;

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Bank {
  std::vector<uint8_t> raw;  // count x 768
  std::vector<int> label;
  std::vector<uint8_t> clean;
  size_t size() const { return label.size(); }
  void Append(const Bank& b) {
    raw.insert(raw.end(), b.raw.begin(), b.raw.end());
    label.insert(label.end(), b.label.begin(), b.label.end());
    clean.insert(clean.end(), b.clean.begin(), b.clean.end());
  }
};

bool SymbolRole(FontRole r) { return r == kTrainLatin || r == kTrainCjk || r == kTrainItalic; }

// Renders first..first+variants-1 of one label (render 0 is the clean one) from the faces its
// role allows, sized minSize..maxSize.
void DrawLabel(int label, uint32_t unicode, const FontSet& fonts, bool (*use)(int font), int first, int variants,
               int minSize, int maxSize, const Settings& s, Bank* out, int* nearSolid) {
  uint8_t glyph[64 * 64], raw[kRaw];
  for (int f = 0; f < kFontCount; ++f) {
    const mkmodels::FontFace* face = fonts[f].get();
    if (!face || !use(f) || !face->HasChar(unicode)) continue;
    for (int v = first; v < first + variants; ++v) {
      Rng rng(mkmodels::SampleSeed(s.seed, label, f, v));
      const mkmodels::Degradation d = DrawSampleDegradation(&rng, v, minSize, maxSize);
      Bitmap ink;
      if (!RenderSample(*face, unicode, d, &rng, &ink)) continue;
      NormaliseBlob(ink, glyph);
      // No template may be a near-solid box: those renders train nothing.
      if (InkShare(glyph) >= kNearSolidShare) {
        ++*nearSolid;
        continue;
      }
      RawOfGlyph(glyph, raw);
      out->raw.insert(out->raw.end(), raw, raw + kRaw);
      out->label.push_back(label);
      out->clean.push_back(v == 0);
    }
  }
}

// The faces that draw the upright symbols (the Latin and the Chinese training faces).
bool UprightSymbolFace(int f) { return kFonts[f].role == kTrainLatin || kFonts[f].role == kTrainCjk; }

bool LatinLetterOrDigit(uint32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The small renders of the Latin letters and digits from the faces of the upright symbols.
Bank DrawSmallLatin(const ClassSetList& list, const Settings& s, int* nearSolid) {
  std::vector<FontSet> fonts;
  for (int t = 0; t < s.threads; ++t) fonts.push_back(OpenFonts(SymbolRole));
  const int symbols = kGroups - kClassCount;
  std::vector<Bank> per(symbols);
  std::vector<int> solid(symbols, 0);
  ParallelFor(s.threads, symbols, [&](int t, int index) {
    const uint32_t c = list.symbolChars[index];
    if (index == 172 || !LatinLetterOrDigit(c)) return;
    // Render numbers past the ordinary ones', so their seeds are their own.
    DrawLabel(kClassCount + index, c, fonts[t], UprightSymbolFace, s.variants * 3, kSmallLatinRenders, kMinLatinSize,
              kMinSize - 1, s, &per[index], &solid[index]);
  });
  Bank bank;
  for (const Bank& b : per) bank.Append(b);
  *nearSolid = std::accumulate(solid.begin(), solid.end(), 0);
  return bank;
}

Bank DrawBank(const ClassSetList& list, const Settings& s, Report* report) {
  std::vector<FontSet> fonts;
  for (int t = 0; t < s.threads; ++t) fonts.push_back(OpenFonts(SymbolRole));
  std::vector<Bank> per(kGroups);
  std::vector<int> solid(kGroups, 0);
  ParallelFor(s.threads, kGroups, [&](int t, int g) {
    if (g < kClassCount) {
      DrawLabel(g, list.classes[g].unicode, fonts[t], [](int f) { return kFonts[f].role == kTrainCjk; }, 0, s.variants,
                kMinSize, kMaxSize, s, &per[g], &solid[g]);
    } else {
      const int index = g - kClassCount;
      // Symbols are few: three times the renders. Index 172 is the italic form of index 5.
      auto italic = [](int f) { return kFonts[f].role == kTrainItalic; };
      DrawLabel(g, list.symbolChars[index], fonts[t], index == 172 ? +italic : UprightSymbolFace, 0, s.variants * 3, kMinSize,
                kMaxSize, s, &per[g], &solid[g]);
    }
  });
  Bank bank;
  int empty = 0, solidTotal = 0;
  std::string emptyList;
  for (int g = 0; g < kGroups; ++g) {
    bank.Append(per[g]);
    solidTotal += solid[g];
    if (per[g].label.empty()) {
      ++empty;
      char u[16];
      snprintf(u, sizeof u, " U+%04X", g < kClassCount ? list.classes[g].unicode : list.symbolChars[g - kClassCount]);
      emptyList += u;
    }
  }
  report->Add("training glyphs: %zu from %d labels; %d renders left out as near-solid boxes (ink share >= %.2f)",
              bank.size(), kGroups, solidTotal, kNearSolidShare);
  report->Add("labels without a training glyph (their templates lie far from every glyph): %d%s", empty, emptyList.c_str());
  return bank;
}

// Projections of every sample onto the LDA directions (float, unit within-class variance).
std::vector<float> Project(const mkmodels::LdaResult& lda, const Bank& bank, int threads) {
  const size_t n = bank.size();
  std::vector<float> y(n * kFeat);
  ParallelFor(threads, (int)((n + 1023) / 1024), [&](int, int b) {
    for (size_t i = (size_t)b * 1024; i < std::min(n, (size_t)b * 1024 + 1024); ++i)
      for (int k = 0; k < kFeat; ++k) {
        double s = 0;
        const double* w = &lda.directions[(size_t)k * kRaw];
        for (int j = 0; j < kRaw; ++j) s += w[j] * bank.raw[i * kRaw + j];
        y[i * kFeat + k] = (float)s;
      }
  });
  return y;
}

// Sample indexes of each label.
std::vector<std::vector<int>> ByLabel(const Bank& bank) {
  std::vector<std::vector<int>> by(kGroups);
  for (size_t i = 0; i < bank.size(); ++i) by[bank.label[i]].push_back((int)i);
  return by;
}

std::vector<float> Points(const std::vector<float>& y, const std::vector<int>& which) {
  std::vector<float> p;
  p.reserve(which.size() * kFeat);
  for (int i : which) p.insert(p.end(), &y[(size_t)i * kFeat], &y[(size_t)i * kFeat] + kFeat);
  return p;
}

// k centres of a label's points; with fewer points than k the points repeat.
mkmodels::KMeansResult Centres(const std::vector<float>& points, int k, uint64_t seed) {
  const int n = (int)(points.size() / kFeat);
  if (n >= k) return mkmodels::KMeans(points, k, seed, 15, 1);
  mkmodels::KMeansResult r;
  r.centres.resize((size_t)k * kFeat);
  for (int c = 0; c < k; ++c)
    std::copy(&points[(size_t)(c % n) * kFeat], &points[(size_t)(c % n) * kFeat] + kFeat, &r.centres[(size_t)c * kFeat]);
  r.assignment.assign(n, 0);
  return r;
}

// The scale of the compression: output units per whitened unit, from the training glyphs'
// distances to their own class's nearest template (8 templates, every seventh class).
double CalibrateScale(const std::vector<float>& y, const std::vector<std::vector<int>>& by, const Settings& s,
                      Report* report) {
  std::vector<int> chosen;
  for (int g = 0; g < kClassCount; g += 7) chosen.push_back(g);
  std::vector<std::vector<double>> d(chosen.size());
  ParallelFor(s.threads, (int)chosen.size(), [&](int, int i) {
    const std::vector<int>& which = by[chosen[i]];
    if (which.empty()) return;
    const std::vector<float> p = Points(y, which);
    const mkmodels::KMeansResult r = Centres(p, 8, s.seed + (uint64_t)chosen[i]);
    for (size_t j = 0; j < which.size(); ++j) {
      double best = 1e300;
      for (int c = 0; c < 8; ++c) best = std::min(best, mkmodels::SquaredDistance64(&p[j * kFeat], &r.centres[(size_t)c * kFeat]));
      d[i].push_back(best);
    }
  });
  std::vector<double> all;
  for (const auto& v : d) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  const double q99 = all.empty() ? 64 : all[all.size() * 99 / 100];
  const double scale = sqrt(kCalibrationShare * 6000.0 / q99);
  report->Add("compression scale: %.3f output units per within-class deviation (99th percentile of training glyphs to "
              "their class: %.1f whitened, %.0f in output units)",
              scale, q99, q99 * scale * scale);
  return scale;
}

// The i16 matrix: rows scaled, the global mean mapped to 128, every product sum inside 32 bits.
std::vector<int16_t> Quantise(const mkmodels::LdaResult& lda, double scale, Report* report) {
  std::vector<int16_t> matrix((size_t)kFeat * kRaw);
  double mu2 = 0;
  for (int j = 0; j < kRaw; ++j) mu2 += lda.mean[j] * lda.mean[j];
  int64_t worst = 0;
  int narrowed = 0;
  double meanLow = 1e9, meanHigh = -1e9;
  for (int k = 0; k < kFeat; ++k) {
    double factor = scale * 16384.0;  // the recogniser shifts by 14
    double peak = 0;
    for (int j = 0; j < kRaw; ++j) peak = std::max(peak, fabs(lda.directions[(size_t)k * kRaw + j] * factor));
    if (peak > 32000) {
      factor *= 32000 / peak;
      ++narrowed;
    }
    std::vector<double> w(kRaw);
    for (int j = 0; j < kRaw; ++j) w[j] = lda.directions[(size_t)k * kRaw + j] * factor;
    int16_t* row = &matrix[(size_t)k * kRaw];
    // Rounding moves the mean's product off 0; bring it to the middle of [0, 16384), where the
    // shift gives exactly 128, by adding a multiple of the mean before rounding again.
    for (int pass = 0; pass < 4; ++pass) {
      double r = 0;
      for (int j = 0; j < kRaw; ++j) {
        row[j] = (int16_t)std::max(-32767.0, std::min(32767.0, std::round(w[j])));
        r += row[j] * lda.mean[j];
      }
      if (r >= 2048 && r < 14336) break;
      const double t = (8192.0 - r) / mu2;
      for (int j = 0; j < kRaw; ++j) w[j] = row[j] + t * lda.mean[j];
    }
    double r = 0;
    int64_t bound = 0;
    for (int j = 0; j < kRaw; ++j) {
      r += row[j] * lda.mean[j];
      // Directional bytes reach 32, mesh counts 16.
      bound += (int64_t)(j < 512 ? 32 : 16) * std::abs((int)row[j]);
    }
    meanLow = std::min(meanLow, r / 16384.0 + 128);
    meanHigh = std::max(meanHigh, r / 16384.0 + 128);
    worst = std::max(worst, bound);
  }
  report->Add("compression: 64 directions orthogonal to the mean, %d rows narrowed to keep 16 bits; the mean maps to "
              "%.3f..%.3f; largest possible product sum %lld (limit 2147483647)",
              narrowed, meanLow, meanHigh, (long long)worst);
  if (worst >= 2147483647LL) {
    fprintf(stderr, "mkmp30: the matrix can overflow 32 bits\n");
    exit(1);
  }
  return matrix;
}

std::vector<uint8_t> Features(const Bank& bank, const std::vector<int16_t>& matrix, int threads) {
  std::vector<uint8_t> f(bank.size() * kFeat);
  ParallelFor(threads, (int)((bank.size() + 1023) / 1024), [&](int, int b) {
    for (size_t i = (size_t)b * 1024; i < std::min(bank.size(), (size_t)b * 1024 + 1024); ++i)
      mvmp30::Transform(&bank.raw[i * kRaw], matrix.data(), &f[i * kFeat], kRaw, kFeat, 14);
  });
  return f;
}

std::vector<float> FloatPoints(const std::vector<uint8_t>& f, const std::vector<int>& which) {
  std::vector<float> p;
  p.reserve(which.size() * kFeat);
  for (int i : which)
    for (int k = 0; k < kFeat; ++k) p.push_back(f[(size_t)i * kFeat + k]);
  return p;
}

void PutBytes(const std::vector<float>& centres, int k, uint8_t* out) {
  for (int j = 0; j < k * kFeat; ++j) out[j] = (uint8_t)std::max(0.0, std::min(255.0, std::round((double)centres[j])));
}

// Far from every glyph: the templates of a label that no face draws without a near-solid box.
void PutFar(int k, uint8_t* out) { memset(out, 0, (size_t)k * kFeat); }

// Templates of one label with kmin..kmax centres, and the distortion of each count.
struct LabelFit {
  std::vector<std::vector<uint8_t>> centres;  // by count
  std::vector<double> distortion;
};

LabelFit FitLabel(const std::vector<uint8_t>& f, const std::vector<int>& which, int kmin, int kmax, uint64_t seed) {
  LabelFit fit;
  fit.centres.resize(kmax + 1);
  fit.distortion.assign(kmax + 1, 0);
  const std::vector<float> p = FloatPoints(f, which);
  for (int k = kmin; k <= kmax; ++k) {
    fit.centres[k].resize((size_t)k * kFeat);
    if (which.empty()) {
      PutFar(k, fit.centres[k].data());
      continue;
    }
    const mkmodels::KMeansResult r = Centres(p, k, seed + (uint64_t)k);
    fit.distortion[k] = r.distortion;
    PutBytes(r.centres, k, fit.centres[k].data());
  }
  return fit;
}

// Counts per label between kmin and kmax summing to total, the extra ones where they cut the
// distortion most (larger gain first, then the lower label).
std::vector<int> SpreadCounts(const std::vector<LabelFit>& fits, int kmin, int kmax, int total) {
  const int n = (int)fits.size();
  std::vector<int> have(n, kmin);
  int sum = n * kmin;
  using Gain = std::pair<double, int>;
  auto cmp = [](const Gain& a, const Gain& b) { return a.first < b.first || (a.first == b.first && a.second > b.second); };
  std::priority_queue<Gain, std::vector<Gain>, decltype(cmp)> q(cmp);
  auto push = [&](int i) {
    if (have[i] < kmax) q.push({fits[i].distortion[have[i]] - fits[i].distortion[have[i] + 1], i});
  };
  for (int i = 0; i < n; ++i) push(i);
  while (sum < total && !q.empty()) {
    const int i = q.top().second;
    q.pop();
    ++have[i];
    ++sum;
    push(i);
  }
  return have;
}

// Clusters of member vectors with the recogniser's bounds: k-means, then every member to its
// nearest cluster with room (members with most to lose first), then small clusters take the
// nearest members of new classes from clusters that can spare them.
std::vector<int> BalancedClusters(const std::vector<uint8_t>& members, const std::vector<int>& memberClass, int k,
                                  int minMembers, int minClasses, int cap, const Settings& s, std::vector<float>* centres) {
  const int n = (int)memberClass.size();
  std::vector<float> p(members.begin(), members.end());
  const mkmodels::KMeansResult r = mkmodels::KMeans(p, k, s.seed ^ 0x5eed, 25, s.threads);
  *centres = r.centres;
  std::vector<float> d((size_t)n * k);
  ParallelFor(s.threads, n, [&](int, int i) {
    for (int c = 0; c < k; ++c) d[(size_t)i * k + c] = (float)mkmodels::SquaredDistance64(&p[(size_t)i * kFeat], &(*centres)[(size_t)c * kFeat]);
  });
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::vector<float> regret(n);
  for (int i = 0; i < n; ++i) {
    std::vector<float> row(&d[(size_t)i * k], &d[(size_t)i * k] + k);
    std::partial_sort(row.begin(), row.begin() + 2, row.end());
    regret[i] = row[1] - row[0];
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return regret[a] > regret[b]; });
  std::vector<int> assign(n, -1), count(k, 0);
  for (int i : order) {
    int best = -1;
    for (int c = 0; c < k; ++c)
      if (count[c] < cap && (best < 0 || d[(size_t)i * k + c] < d[(size_t)i * k + best])) best = c;
    assign[i] = best;
    ++count[best];
  }
  // Members of each class in each cluster: a move may not take a source below the bounds.
  std::vector<std::map<int, int>> classCount(k);
  for (int i = 0; i < n; ++i) ++classCount[assign[i]][memberClass[i]];
  auto short_of = [&](int c) { return count[c] < minMembers || (int)classCount[c].size() < minClasses; };
  for (int pass = 0; pass < 20; ++pass) {
    bool moved = false;
    for (int c = 0; c < k; ++c) {
      while (short_of(c)) {
        int pick = -1;
        for (int i = 0; i < n; ++i) {
          const int from = assign[i];
          if (from == c || count[from] <= minMembers || classCount[c].count(memberClass[i])) continue;
          if (classCount[from][memberClass[i]] == 1 && (int)classCount[from].size() <= minClasses) continue;
          if (pick < 0 || d[(size_t)i * k + c] < d[(size_t)pick * k + c]) pick = i;
        }
        if (pick < 0) break;
        const int from = assign[pick];
        --count[from];
        if (--classCount[from][memberClass[pick]] == 0) classCount[from].erase(memberClass[pick]);
        assign[pick] = c;
        ++count[c];
        ++classCount[c][memberClass[pick]];
        moved = true;
      }
    }
    if (!moved) break;
  }
  // Centres: the mean of each cluster's members.
  for (int c = 0; c < k; ++c) {
    std::vector<double> sum(kFeat, 0);
    for (int i = 0; i < n; ++i)
      if (assign[i] == c)
        for (int j = 0; j < kFeat; ++j) sum[j] += p[(size_t)i * kFeat + j];
    for (int j = 0; j < kFeat; ++j) (*centres)[(size_t)c * kFeat + j] = count[c] ? (float)(sum[j] / count[c]) : 0.f;
  }
  return assign;
}

// Members grouped by cluster (clusters in order, members in their order): the vectors, their
// codes and the cumulative sizes.
void Grouped(const std::vector<uint8_t>& members, const std::vector<int>& memberClass, const std::vector<int>& assign,
             int k, uint8_t* vectors, std::vector<uint16_t>* code, std::vector<uint32_t>* ends) {
  code->clear();
  ends->assign(1, 0);
  size_t at = 0;
  for (int c = 0; c < k; ++c) {
    for (size_t i = 0; i < assign.size(); ++i)
      if (assign[i] == c) {
        memcpy(vectors + at * kFeat, &members[i * kFeat], kFeat);
        code->push_back((uint16_t)memberClass[i]);
        ++at;
      }
    ends->push_back((uint32_t)at);
  }
}

// The training negatives' kinds. Touching pairs (drawn from the training faces) only shape the
// compression: they look like left-right characters, whose templates must stay.
const int kNegativeKindsTrained[] = {kSpeck, kRuleEnd, kCrossing, kPhoto, kHalftone, kTouchingPair};
const int kNegativeKindsTrainedCount = (int)(sizeof kNegativeKindsTrained / sizeof kNegativeKindsTrained[0]);

// Raw features of the training negatives, kNegativesPerKind of each kind (their own seeds, apart
// from the evaluation's); label is the kind.
Bank NegativeBank(const ClassSetList& list, const Settings& s) {
  const int n = kNegativeKindsTrainedCount * kNegativesPerKind;
  std::vector<uint32_t> pairChars;
  for (int c = 1; c < 3755; c += 3) pairChars.push_back(list.classes[c].unicode);
  std::vector<FontSet> fonts;
  for (int t = 0; t < s.threads; ++t) fonts.push_back(OpenFonts([](FontRole r) { return r == kTrainCjk; }));
  Bank bank;
  bank.raw.resize((size_t)n * kRaw);
  bank.label.resize(n);
  bank.clean.assign(n, 0);
  ParallelFor(s.threads, n, [&](int t, int i) {
    Bitmap ink;
    uint8_t glyph[64 * 64];
    const int kind = kNegativeKindsTrained[i / kNegativesPerKind];
    if (!MakeNegative(kind, mkmodels::SampleSeed(s.seed ^ 0x7a11, kind, i, 1), fonts[t], pairChars, &ink)) {
      ink.width = ink.height = 1;
      ink.pixels.assign(1, 1);
    }
    NormaliseBlob(ink, glyph);
    RawOfGlyph(glyph, &bank.raw[(size_t)i * kRaw]);
    bank.label[i] = kind;
  });
  return bank;
}

// The spread of the training negatives about the nearest class mean in the first compression, per
// negative: added to the between-class scatter with the given weight, it turns the directions
// toward what sets blobs apart from characters as well as characters from one another.
std::vector<double> NegativeScatter(const mkmodels::LdaResult& lda, const Bank& bank, const std::vector<std::vector<int>>& by,
                                    const Bank& negatives, double weight, const Settings& s) {
  std::vector<double> means((size_t)kGroups * kRaw, 0.0);
  for (int g = 0; g < kGroups; ++g) {
    for (int i : by[g])
      for (int j = 0; j < kRaw; ++j) means[(size_t)g * kRaw + j] += bank.raw[(size_t)i * kRaw + j];
    if (!by[g].empty())
      for (int j = 0; j < kRaw; ++j) means[(size_t)g * kRaw + j] /= (double)by[g].size();
  }
  auto project = [&](const double* x, float* y) {
    for (int k = 0; k < kFeat; ++k) {
      double v = 0;
      const double* w = &lda.directions[(size_t)k * kRaw];
      for (int j = 0; j < kRaw; ++j) v += w[j] * x[j];
      y[k] = (float)v;
    }
  };
  std::vector<float> meanY((size_t)kGroups * kFeat);
  ParallelFor(s.threads, kGroups, [&](int, int g) { project(&means[(size_t)g * kRaw], &meanY[(size_t)g * kFeat]); });
  std::vector<int> use(negatives.size());
  std::iota(use.begin(), use.end(), 0);
  std::vector<int> nearest(use.size(), 0);
  ParallelFor(s.threads, (int)use.size(), [&](int, int u) {
    double x[kRaw];
    float y[kFeat];
    for (int j = 0; j < kRaw; ++j) x[j] = negatives.raw[(size_t)use[u] * kRaw + j];
    project(x, y);
    double best = 1e300;
    for (int g = 0; g < kGroups; ++g) {
      if (by[g].empty()) continue;
      const double d = mkmodels::SquaredDistance64(y, &meanY[(size_t)g * kFeat]);
      if (d < best) best = d, nearest[u] = g;
    }
  });
  // Summed in fixed chunks, in chunk order, so the threads do not change the result.
  const int chunk = 512, chunks = (int)((use.size() + chunk - 1) / chunk);
  std::vector<std::vector<double>> part(chunks);
  ParallelFor(s.threads, chunks, [&](int, int c) {
    std::vector<double>& p = part[c];
    p.assign((size_t)kRaw * kRaw, 0.0);
    double r[kRaw];
    for (int u = c * chunk; u < std::min((int)use.size(), (c + 1) * chunk); ++u) {
      const int kind = negatives.label[use[u]];
      const double scale = sqrt(kind == kTouchingPair ? kPairScatterWeight : kind == kSpeck ? kSpeckScatterWeight : 1.0);
      for (int j = 0; j < kRaw; ++j)
        r[j] = scale * (negatives.raw[(size_t)use[u] * kRaw + j] - means[(size_t)nearest[u] * kRaw + j]);
      for (int a = 0; a < kRaw; ++a)
        for (int b = 0; b <= a; ++b) p[(size_t)a * kRaw + b] += r[a] * r[b];
    }
  });
  std::vector<double> scatter((size_t)kRaw * kRaw, 0.0);
  for (const auto& p : part)
    for (size_t j = 0; j < p.size(); ++j) scatter[j] += p[j];
  const double f = weight / (double)std::max<size_t>(1, use.size());
  for (int a = 0; a < kRaw; ++a)
    for (int b = 0; b <= a; ++b) {
      const double v = scatter[(size_t)a * kRaw + b] * f;
      scatter[(size_t)a * kRaw + b] = scatter[(size_t)b * kRaw + a] = v;
    }
  return scatter;
}

// Templates that training negatives come near: where the check would take those blobs for
// characters. Each such template of a class gives way to a copy of the class's nearest other
// template that stays clear (a class with none keeps far templates: it looks like the blobs).
// Only the vectors whose distances are reported count: Chinese, additional and symbol templates
// and the second set's members.
struct PruneCount {
  int replaced = 0, emptied = 0;
  std::string emptiedList;
};
// own[n] is negative n's own margin (photograph and halftone crops, crossings), which counts where
// it is wider than the given one.
void PruneNearNegatives(const std::vector<uint8_t>& negatives, const std::vector<int32_t>& own, uint8_t* first, int count,
                        uint32_t unicode, int32_t margin, PruneCount* tally) {
  std::vector<uint8_t> bad(count, 0);
  int good = 0;
  for (int t = 0; t < count; ++t) {
    int near = 0;
    const uint8_t* v = first + (size_t)t * kFeat;
    for (size_t n = 0; n * kFeat < negatives.size() && near < kPruneCount; ++n)
      near += mvmp30::Distance64(v, &negatives[n * kFeat]) < std::max(margin, own[n]);
    bad[t] = near >= kPruneCount;
    good += !bad[t];
  }
  if (good == count) return;
  for (int t = 0; t < count; ++t) {
    if (!bad[t]) continue;
    ++tally->replaced;
    uint8_t* v = first + (size_t)t * kFeat;
    int best = -1;
    int32_t bestD = 0;
    for (int o = 0; o < count; ++o) {
      if (bad[o]) continue;
      const int32_t d = mvmp30::Distance64(v, first + (size_t)o * kFeat);
      if (best < 0 || d < bestD) best = o, bestD = d;
    }
    if (best >= 0)
      memcpy(v, first + (size_t)best * kFeat, kFeat);
    else
      PutFar(1, v);
  }
  if (good == 0) {
    ++tally->emptied;
    char u[16];
    snprintf(u, sizeof u, " U+%04X", unicode);
    tally->emptiedList += u;
  }
}

}  // namespace

void Report::Add(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  lines.emplace_back(buf);
  fprintf(stderr, "mkmp30: %s\n", buf);
}

int RunTrain(const Settings& s) {
  using namespace mvmp30;
  const double start = Seconds();
  Report report;
  ClassSetList list;
  std::string error;
  if (!BuildClasses(s.root + "/ocr/tools/mkmodels/data", &list, &error)) {
    fprintf(stderr, "mkmp30: %s\n", error.c_str());
    return 1;
  }
  report.Add("seed %llu, %d threads, %d renders per class and training face (symbols %d), sizes %d to %d pixels",
             (unsigned long long)s.seed, s.threads, s.variants, s.variants * 3, kMinSize, kMaxSize);
  Bank bank = DrawBank(list, s, &report);
  int smallSolid = 0;
  const Bank smallLatin = DrawSmallLatin(list, s, &smallSolid);
  report.Add("Latin letters and digits, for their templates only (not the compression): %zu further renders of %d to %d "
             "pixels (%d per training face); %d more left out as near-solid boxes",
             smallLatin.size(), kMinLatinSize, kMinSize - 1, kSmallLatinRenders, smallSolid);
  report.Add("time: glyphs drawn after %.0f s", Seconds() - start);

  const Bank negatives = NegativeBank(list, s);
  std::vector<std::vector<int>> by = ByLabel(bank);
  mkmodels::LdaResult lda;
  if (!mkmodels::TrainLda(bank.raw, bank.label, kGroups, kFeat, kShrinkage, s.threads, &lda)) {
    fprintf(stderr, "mkmp30: the LDA did not solve\n");
    return 1;
  }
  {
    const std::vector<double> extra = NegativeScatter(lda, bank, by, negatives, kNegativeWeight, s);
    if (!mkmodels::TrainLda(bank.raw, bank.label, kGroups, kFeat, kShrinkage, s.threads, &lda, kRaw, &extra)) {
      fprintf(stderr, "mkmp30: the LDA with the negatives did not solve\n");
      return 1;
    }
  }
  report.Add("lda: shrinkage %.2f, negatives' spread about their nearest class weighted %.2f (touching pairs %.2f times "
             "and specks %.2f times as much as the other blobs); between-class variance of the directions %.2f (first) .. "
             "%.2f (64th)",
             kShrinkage, kNegativeWeight, kPairScatterWeight, kSpeckScatterWeight, lda.eigenvalues[0],
             lda.eigenvalues[kFeat - 1]);
  double scale;
  {
    const std::vector<float> y = Project(lda, bank, s.threads);
    scale = CalibrateScale(y, by, s, &report);
  }
  const std::vector<int16_t> matrix = Quantise(lda, scale, &report);
  bank.Append(smallLatin);
  by = ByLabel(bank);
  const std::vector<uint8_t> f = Features(bank, matrix, s.threads);
  {
    size_t clamped = 0;
    for (uint8_t v : f) clamped += v == 0 || v == 255;
    report.Add("compression: %.3f %% of training outputs clamp", 100.0 * clamped / std::max<size_t>(1, f.size()));
  }
  report.Add("time: compression after %.0f s", Seconds() - start);
  // The feature every solid box has (each axis is stretched to the box), and the glyphs near it.
  uint8_t solid[kFeat];
  {
    Bitmap box;
    box.width = box.height = 10;
    box.pixels.assign(100, 1);
    uint8_t glyph[64 * 64], raw[kRaw];
    NormaliseBlob(box, glyph);
    RawOfGlyph(glyph, raw);
    mvmp30::Transform(raw, matrix.data(), solid, kRaw, kFeat, 14);
  }
  std::vector<std::vector<int>> kept(kGroups);
  std::vector<uint8_t> drop(bank.size(), 0);
  ParallelFor(s.threads, (int)((bank.size() + 1023) / 1024), [&](int, int b) {
    for (size_t i = (size_t)b * 1024; i < std::min(bank.size(), (size_t)b * 1024 + 1024); ++i)
      drop[i] = mvmp30::Distance64(&f[i * kFeat], solid) < kSolidMargin;
  });
  size_t nearSolid = 0;
  for (int g = 0; g < kGroups; ++g)
    for (int i : by[g]) {
      nearSolid += drop[i];
      if (!drop[i]) kept[g].push_back(i);
    }
  int emptied = 0;
  std::string emptiedList;
  for (int g = 0; g < kGroups; ++g)
    if (!by[g].empty() && kept[g].empty()) {
      ++emptied;
      char u[16];
      snprintf(u, sizeof u, " U+%04X", g < kClassCount ? list.classes[g].unicode : list.symbolChars[g - kClassCount]);
      emptiedList += u;
    }
  report.Add("training glyphs left out of the templates: %zu within a squared distance of %d of a solid box's feature; "
             "%d labels keep no glyph and get far templates (they look like solid boxes):%s",
             nearSolid, kSolidMargin, emptied, emptiedList.c_str());

  Model m;
  m.db.assign(kModelBytes, 0);
  memcpy(m.db.data(), matrix.data(), kMatrixBytes);  // little-endian, as the recogniser reads it

  // Chinese classes: 8 to 13 templates (96,712 in all), 3 or 4 cluster members (26,517 in all).
  std::vector<LabelFit> tpl(kChineseClasses), mem(kChineseClasses);
  ParallelFor(s.threads, kChineseClasses, [&](int, int c) {
    tpl[c] = FitLabel(f, kept[c], 8, 13, s.seed + (uint64_t)c * 31);
    mem[c] = FitLabel(f, kept[c], 3, 4, s.seed + (uint64_t)c * 31 + 17);
  });
  const std::vector<int> tplCount = SpreadCounts(tpl, 8, 13, (int)kChineseTemplates);
  const std::vector<int> memCount = SpreadCounts(mem, 3, 4, (int)kChineseMembers);
  m.hzfontSize.resize(kChineseClasses);
  m.hzfcntPos.resize(kChineseClasses);
  uint32_t at = 0;
  int histogram[14] = {0};
  for (int c = 0; c < kChineseClasses; ++c) {
    m.hzfontSize[c] = (uint8_t)tplCount[c];
    m.hzfcntPos[c] = at;
    memcpy(&m.db[kChineseTemplateOffset + (size_t)at * kFeat], tpl[c].centres[tplCount[c]].data(), (size_t)tplCount[c] * kFeat);
    at += tplCount[c];
    ++histogram[tplCount[c]];
  }
  report.Add("Chinese templates: %u over 8795 classes (8: %d, 9: %d, 10: %d, 11: %d, 12: %d, 13: %d classes)", at, histogram[8],
             histogram[9], histogram[10], histogram[11], histogram[12], histogram[13]);
  std::vector<uint8_t> members;
  std::vector<int> memberClass;
  for (int c = 0; c < kChineseClasses; ++c) {
    members.insert(members.end(), mem[c].centres[memCount[c]].begin(), mem[c].centres[memCount[c]].end());
    memberClass.insert(memberClass.end(), memCount[c], c);
  }
  std::vector<float> centres;
  const std::vector<int> assign = BalancedClusters(members, memberClass, (int)kChineseClusters, 70, 70, kClusterCap, s, &centres);
  PutBytes(centres, (int)kChineseClusters, &m.db[kChineseCentreOffset]);
  Grouped(members, memberClass, assign, (int)kChineseClusters, &m.db[kChineseMemberOffset], &m.pfcod, &m.hzcclSize);
  {
    std::vector<uint32_t> sizes;
    for (size_t c = 0; c < kChineseClusters; ++c) sizes.push_back(m.hzcclSize[c + 1] - m.hzcclSize[c]);
    std::sort(sizes.begin(), sizes.end());
    report.Add("Chinese clusters: 96 of %u..%u members (median %u); the five largest hold %u", sizes.front(), sizes.back(),
               sizes[48], sizes[95] + sizes[94] + sizes[93] + sizes[92] + sizes[91]);
  }
  report.Add("time: Chinese model after %.0f s", Seconds() - start);

  // Second set: 749 classes, 864 members (1 or 2 a class) in 16 clusters.
  std::vector<LabelFit> hk(kSecondSetClasses);
  ParallelFor(s.threads, kSecondSetClasses, [&](int, int c) {
    hk[c] = FitLabel(f, kept[kSecondSetFirst + c], 1, 2, s.seed + (uint64_t)(kSecondSetFirst + c) * 31);
  });
  const std::vector<int> hkCount = SpreadCounts(hk, 1, 2, (int)kSecondSetMembers);
  std::vector<uint8_t> hkMembers;
  std::vector<int> hkClass;
  for (int c = 0; c < kSecondSetClasses; ++c) {
    hkMembers.insert(hkMembers.end(), hk[c].centres[hkCount[c]].begin(), hk[c].centres[hkCount[c]].end());
    hkClass.insert(hkClass.end(), hkCount[c], c);
  }
  std::vector<float> hkCentres;
  const std::vector<int> hkAssign = BalancedClusters(hkMembers, hkClass, (int)kSecondSetClusters, 12, 1, 160, s, &hkCentres);
  PutBytes(hkCentres, (int)kSecondSetClusters, &m.db[kSecondSetOffset]);
  Grouped(hkMembers, hkClass, hkAssign, (int)kSecondSetClusters, &m.db[kSecondSetOffset + kSecondSetClusters * kFeat],
          &m.hkcode, &m.hkcclSize);

  // Additional characters: a centre and 5 templates; symbols: a centre and 8 templates.
  auto centreAndTemplates = [&](int label, int k, uint8_t* centre, uint8_t* templates) {
    const LabelFit one = FitLabel(f, kept[label], 1, 1, s.seed + (uint64_t)label * 31);
    const LabelFit many = FitLabel(f, kept[label], k, k, s.seed + (uint64_t)label * 31 + 5);
    memcpy(centre, one.centres[1].data(), kFeat);
    memcpy(templates, many.centres[k].data(), (size_t)k * kFeat);
  };
  for (int c = 0; c < kAdditionalClasses; ++c)
    centreAndTemplates(kAdditionalFirst + c, 5, &m.db[kAdditionalOffset + (size_t)c * kFeat],
                       &m.db[kAdditionalOffset + (kAdditionalClasses + (size_t)c * 5) * kFeat]);
  for (int g = 0; g < kSymbolClasses; ++g)
    centreAndTemplates(kClassCount + g, 8, &m.db[kSymbolOffset + (size_t)g * kFeat],
                       &m.db[kSymbolOffset + (kSymbolClasses + (size_t)g * 8) * kFeat]);
  {
    // The trained kinds' features but the touching pairs'.
    std::vector<uint8_t> nf;
    std::vector<int32_t> own;
    for (size_t i = 0; i < negatives.size(); ++i) {
      const int kind = negatives.label[i];
      if (kind == kTouchingPair) continue;
      uint8_t feature[kFeat];
      mvmp30::Transform(&negatives.raw[i * kRaw], matrix.data(), feature, kRaw, kFeat, 14);
      nf.insert(nf.end(), feature, feature + kFeat);
      own.push_back(kind == kPhoto || kind == kHalftone ? kCropPruneMargin : kind == kCrossing ? kCrossingPruneMargin : 0);
    }
    std::vector<PruneCount> tally(kGroups);
    ParallelFor(s.threads, kGroups, [&](int, int g) {
      if (g < kChineseClasses) {
        PruneNearNegatives(nf, own, &m.db[kChineseTemplateOffset + (size_t)m.hzfcntPos[g] * kFeat], m.hzfontSize[g],
                           list.classes[g].unicode, kPruneMargin, &tally[g]);
      } else if (g < kAdditionalFirst) {
        // A second-set class's members, wherever their clusters put them.
        for (uint32_t i = 0; i < kSecondSetMembers; ++i)
          if (kSecondSetFirst + m.hkcode[i] == g)
            PruneNearNegatives(nf, own, &m.db[kSecondSetOffset + (kSecondSetClusters + (size_t)i) * kFeat], 1,
                               list.classes[g].unicode, kPruneMargin, &tally[g]);
      } else if (g < kClassCount) {
        PruneNearNegatives(nf, own, &m.db[kAdditionalOffset + (kAdditionalClasses + (size_t)(g - kAdditionalFirst) * 5) * kFeat], 5,
                           list.classes[g].unicode, kPruneMargin, &tally[g]);
      } else {
        PruneNearNegatives(nf, own, &m.db[kSymbolOffset + (kSymbolClasses + (size_t)(g - kClassCount) * 8) * kFeat], 8,
                           list.symbolChars[g - kClassCount], kSymbolPruneMargin, &tally[g]);
      }
    });
    PruneCount all;
    for (const PruneCount& t : tally) {
      all.replaced += t.replaced;
      all.emptied += t.emptied;
      all.emptiedList += t.emptiedList;
    }
    report.Add("templates near training negatives (%d within a squared distance of %d, of symbols %d, photograph and "
               "halftone crops within %d, rule crossings within %d): %d replaced by a clear template of their class; %d "
               "labels keep only far ones:%s",
               kPruneCount, kPruneMargin, kSymbolPruneMargin, kCropPruneMargin, kCrossingPruneMargin, all.replaced,
               all.emptied, all.emptiedList.c_str());
  }
  report.Add("time: all templates after %.0f s", Seconds() - start);

  const std::vector<std::string> failures = CheckInvariants(m);
  for (const std::string& line : failures) fprintf(stderr, "mkmp30: invariant: %s\n", line.c_str());
  if (!failures.empty()) return 1;
  report.Add("invariants: every Chinese cluster holds at least 67 members of 67 classes, five clusters at most 4,095 "
             "members, the two smallest second-set clusters at least 10; every class has members; 96,712 templates");

  Evaluate(list, m, s, &report);
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  report.Add("build time %.0f s on %d threads (%.0f s of processor time); peak memory %ld MB", Seconds() - start, s.threads,
             usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6, usage.ru_maxrss / 1024);
  if (!WriteOutputs(s, list, m, &report, &error)) {
    fprintf(stderr, "mkmp30: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace mkmp30
