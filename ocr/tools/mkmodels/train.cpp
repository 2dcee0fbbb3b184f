// The training run of the model builder: Chinese training glyphs, the compression matrix by
// regularised LDA, the character templates by per-class k-means and the first-level clusters; then
// the other stages, the evaluation and the written sources.
#include "train.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <queue>

#include "augment.h"
#include "glyph_features.h"
#include "mp50_tables.h"
#include "ocr_handle.h"
#include "kmeans.h"
#include "lda.h"
#include "parallel.h"
#include "sha256.h"

namespace mkmodels {

namespace {

const int kTemplateCount = 19470;
const int kTemplateClasses = 9528;
const int kClusterCount = 320;
const int kMaxTemplatesPerClass = 4;
// Cumulative ends of the first four clusters that the recogniser's model is known by.
const int kAnchorEnds[] = {45, 139, 163, 216};
// Median record distance (score / 4 = squared distance / 96) that a clean glyph of a training font
// is given to its own class mean. Held-out fonts land a little higher; the value was set once so
// that their median falls in the middle of the rules' 20..35.
const double kCalibrationRecord = 24.0;
// Headroom of the outputs: three total standard deviations of a direction stay within this many
// units of 128.
const double kClampHeadroom = 120.0;
const double kShrinkage = 0.05;
// Rounds of discriminative template refinement after the k-means.
const int kRefineEpochs = 5;

bool IsChineseTraining(FontRole r) { return r == kTrainSimplified || r == kTrainTraditional; }

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

}  // namespace

TrainSettings TrainSettings::FromArguments(int argc, char** argv) {
  TrainSettings s;
  s.root = argv[0];
  for (int i = 1; i < argc; ++i) s.arguments += std::string(i > 1 ? " " : "") + argv[i];
  if (argc >= 2 && atoi(argv[1]) > 0) s.threads = atoi(argv[1]);
  if (argc >= 3 && atoi(argv[2]) > 0) s.variants = atoi(argv[2]);
  bool words = false, scanCount = false;
  if (argc >= 4 && argv[3][0] >= '0' && argv[3][0] <= '9') {
    s.scanVariants = atoi(argv[3]);
    scanCount = true;
  }
  for (int i = 1; i < argc; ++i) {
    const char* w = argv[i];
    bool known = true;
    if (strcmp(w, "rivals") == 0)
      s.rivals = true;
    else if (strcmp(w, "pairs") == 0)
      s.componentPairs = true;
    else if (strcmp(w, "counts") == 0)
      s.scanKeepsCounts = true;
    else if (strcmp(w, "anchored") == 0)
      s.scanAnchored = true;
    else if (strcmp(w, "refineonly") == 0)
      s.scanRefineOnly = true;
    else if (strcmp(w, "guarded") == 0)
      s.scanPushes = kScanPushesGuarded;
    else if (strcmp(w, "pullonly") == 0)
      s.scanPushes = kScanPushesNone;
    else
      known = strcmp(w, "plain") == 0;
    words = words || known;
  }
  // No word names the committed set: one scanned render, rivals pairs anchored pullonly.
  if (!words) {
    if (!scanCount) s.scanVariants = 1;
    s.rivals = s.componentPairs = s.scanAnchored = true;
    s.scanPushes = kScanPushesNone;
  }
  return s;
}

void Report::Add(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  lines.emplace_back(buf);
  fprintf(stderr, "mkmodels: %s\n", buf);
}

bool OpenFonts(bool (*wanted)(FontRole), FontSet* fonts, std::string* error) {
  fonts->clear();
  fonts->resize(kFontCount);
  for (int f = 0; f < kFontCount; ++f) {
    if (!wanted(kFonts[f].role)) continue;
    (*fonts)[f] = FontFace::Open(kFonts[f].path, kFonts[f].family, error);
    if (!(*fonts)[f]) return false;
  }
  return true;
}

std::vector<FontSet> OpenFontsPerThread(bool (*wanted)(FontRole), int threads) {
  std::vector<FontSet> fonts(threads);
  for (FontSet& set : fonts) {
    std::string error;
    if (!OpenFonts(wanted, &set, &error)) {
      fprintf(stderr, "mkmodels: %s\n", error.c_str());
      exit(1);
    }
  }
  return fonts;
}

void DrawSamples(const std::vector<ClassInfo>& classes, const std::vector<int>& which, bool (*wanted)(FontRole),
                 int variants, const TrainSettings& settings, SampleBank* bank, GlyphPieces pieces, int scanVariants,
                 int fromVariant) {
  std::vector<FontSet> fonts = OpenFontsPerThread(wanted, settings.threads);
  std::vector<SampleBank> per(which.size());
  ParallelFor(settings.threads, (int)which.size(), [&](int t, int i) {
    const int c = which[i];
    SampleBank& b = per[i];
    uint8_t raw[kRawFeature];
    auto add = [&](const Bitmap& ink, bool clean) {
      if (!RawFeatureOfGlyph(ink, raw)) return;
      b.raw.insert(b.raw.end(), raw, raw + kRawFeature);
      b.cls.push_back(c);
      b.clean.push_back(clean);
      b.tall.push_back(ink.width * 3 < ink.height);
      b.wide.push_back(ink.height * 3 < ink.width);
    };
    for (int f = 0; f < kFontCount; ++f) {
      const FontFace* face = fonts[t][f].get();
      if (!face || !face->HasChar(classes[c].unicode)) continue;
      for (int v = fromVariant; v < variants + scanVariants; ++v) {
        Rng rng(SampleSeed(settings.seed, c, f, v));
        const Degradation d = v < variants ? DrawDegradation(&rng, v) : DrawScanDegradation(&rng);
        Bitmap grey, ink;
        if (!face->RenderGrey(classes[c].unicode, (int)std::lround(d.pixels * d.oversample), d.degrees, &grey)) break;
        if (!Degrade(grey, d, &rng, &ink)) continue;
        if (pieces == kWholeGlyphs) {
          add(ink, v == 0);
          continue;
        }
        // The left and the right half of the ink box, each cut to its own ink.
        const int left = ink.width / 2;
        for (Bitmap half : {CutPart(ink, 0, 0, left, ink.height), CutPart(ink, left, 0, ink.width - left, ink.height)})
          if (half.width > 0 && CropToInk(&half)) add(half, v == 0);
      }
    }
  });
  for (SampleBank& b : per) {
    bank->raw.insert(bank->raw.end(), b.raw.begin(), b.raw.end());
    bank->cls.insert(bank->cls.end(), b.cls.begin(), b.cls.end());
    bank->clean.insert(bank->clean.end(), b.clean.begin(), b.clean.end());
    bank->tall.insert(bank->tall.end(), b.tall.begin(), b.tall.end());
    bank->wide.insert(bank->wide.end(), b.wide.begin(), b.wide.end());
  }
}

std::vector<uint8_t> CompressBank(const SampleBank& bank, const std::vector<int16_t>& matrix, int threads) {
  std::vector<uint8_t> out(bank.size() * kFeature);
  const int blocks = (int)((bank.size() + 1023) / 1024);
  ParallelFor(threads, blocks, [&](int, int b) {
    for (size_t i = (size_t)b * 1024; i < std::min(bank.size(), (size_t)b * 1024 + 1024); ++i)
      CompressFeature(&bank.raw[i * kRawFeature], matrix.data(), &out[i * kFeature]);
  });
  return out;
}

std::vector<uint8_t> ClassCentres(const std::vector<float>& points, int k, uint64_t seed, double* distortion) {
  const KMeansResult r = KMeans(points, k, seed, 15, 1);
  if (distortion) *distortion = r.distortion;
  std::vector<uint8_t> t((size_t)k * kFeature);
  for (size_t j = 0; j < t.size(); ++j) t[j] = (uint8_t)std::min(230.0, std::max(10.0, std::round((double)r.centres[j])));
  return t;
}

namespace {

// Turns the LDA directions into the engine's i16 matrix: one scale for all directions (capped where a
// direction's spread would clamp), the mean mapped to 128 exactly, and no product sum that can leave
// 32 bits.
Compression Quantise(const LdaResult& lda, const SampleBank& bank, int threads, Report* report) {
  const int D = kRawFeature, K = kFeature;
  const size_t n = bank.size();
  // Whitened projections of every sample.
  std::vector<float> y(n * K);
  const int blocks = (int)((n + 1023) / 1024);
  ParallelFor(threads, blocks, [&](int, int b) {
    for (size_t i = (size_t)b * 1024; i < std::min(n, (size_t)b * 1024 + 1024); ++i)
      for (int k = 0; k < K; ++k) {
        double s = 0;
        const double* w = &lda.directions[(size_t)k * D];
        for (int j = 0; j < D; ++j) s += w[j] * bank.raw[i * D + j];
        y[i * K + k] = (float)s;
      }
  });
  // Class means, then the median squared distance of clean glyphs to their own class mean.
  std::map<int, std::vector<double>> sum;
  std::map<int, int> count;
  for (size_t i = 0; i < n; ++i) {
    std::vector<double>& s = sum[bank.cls[i]];
    s.resize(K, 0.0);
    for (int k = 0; k < K; ++k) s[k] += y[i * K + k];
    ++count[bank.cls[i]];
  }
  std::vector<double> cleanD;
  for (size_t i = 0; i < n; ++i) {
    if (!bank.clean[i]) continue;
    const std::vector<double>& s = sum[bank.cls[i]];
    double d = 0;
    for (int k = 0; k < K; ++k) {
      const double e = y[i * K + k] - s[k] / count[bank.cls[i]];
      d += e * e;
    }
    cleanD.push_back(d);
  }
  std::sort(cleanD.begin(), cleanD.end());
  const double medianWhite = cleanD.empty() ? 64.0 : cleanD[cleanD.size() / 2];
  Compression c;
  c.scale = sqrt(kCalibrationRecord * 96.0 / medianWhite);
  std::vector<double> rowScale(K);
  int capped = 0;
  for (int k = 0; k < K; ++k) {
    double m = 0, m2 = 0;
    for (size_t i = 0; i < n; ++i) {
      m += y[i * K + k];
      m2 += (double)y[i * K + k] * y[i * K + k];
    }
    m /= n;
    const double sd = sqrt(std::max(1e-12, m2 / n - m * m));
    rowScale[k] = std::min(c.scale, kClampHeadroom / (3.0 * sd));
    if (rowScale[k] < c.scale) ++capped;
  }
  c.matrix.assign((size_t)K * D, 0);
  c.rowMeanOut.assign(K, 0);
  double mu2 = 0;
  for (int j = 0; j < D; ++j) mu2 += lda.mean[j] * lda.mean[j];
  for (int k = 0; k < K; ++k) {
    double factor = rowScale[k] * 32768.0;
    double peak = 0;
    for (int j = 0; j < D; ++j) peak = std::max(peak, fabs(lda.directions[(size_t)k * D + j] * factor));
    if (peak > 32000) factor *= 32000 / peak;  // a row that would leave 16 bits is scaled down
    std::vector<double> w(D);
    for (int j = 0; j < D; ++j) w[j] = lda.directions[(size_t)k * D + j] * factor;
    // Rounding moves the mean's product off 0; push it to the middle of [0, 32768), where the
    // engine's shift gives exactly 128, by adding a multiple of the mean before rounding again.
    int16_t* row = &c.matrix[(size_t)k * D];
    for (int pass = 0; pass < 3; ++pass) {
      double r = 0;
      for (int j = 0; j < D; ++j) {
        row[j] = (int16_t)std::max(-32767.0, std::min(32767.0, std::round(w[j])));
        r += row[j] * lda.mean[j];
      }
      if (r >= 4096 && r < 28672) break;
      const double t = (16384.0 - r) / mu2;
      for (int j = 0; j < D; ++j) w[j] = row[j] + t * lda.mean[j];
    }
    double r = 0;
    for (int j = 0; j < D; ++j) r += row[j] * lda.mean[j];
    c.rowMeanOut[k] = r / 32768.0 + 128.0;
    int64_t bound = 0;
    for (int j = 0; j < D; ++j) bound += (int64_t)(j < 512 ? 120 : 16) * std::abs((int)row[j]);
    c.worstDot = std::max(c.worstDot, bound);
  }
  report->Add("compression: %d directions, scale %.3f output units per within-class deviation, %d directions capped to keep 3 deviations within +-%.0f", K,
              c.scale, capped, kClampHeadroom);
  return c;
}

// The k templates of one class from its `counted` renders (the first of `points`) and its scanned ones:
// the k-means of the counted renders, then Lloyd steps over the counted renders and the scanned
// renders that lie farther from every centre than any counted render does. The centre most counted
// renders are nearest to stays where it is. Returns the counted k-means when no scanned render is far.
std::vector<uint8_t> AnchoredCentres(const std::vector<float>& points, size_t counted, int k, uint64_t seed, int* far) {
  const std::vector<float> own(points.begin(), points.begin() + counted * kFeature);
  const std::vector<uint8_t> start = ClassCentres(own, k, seed, nullptr);
  std::vector<double> c(start.begin(), start.end());
  auto nearest = [&](const float* p, double* dist) {
    int best = 0;
    for (int j = 0; j < k; ++j) {
      double d = 0;
      for (int f = 0; f < kFeature; ++f) d += (p[f] - c[(size_t)j * kFeature + f]) * (p[f] - c[(size_t)j * kFeature + f]);
      if (j == 0 || d < *dist) *dist = d, best = j;
    }
    return best;
  };
  std::vector<int> votes(k, 0);
  double reach = 0, d = 0;
  std::vector<const float*> used;
  for (size_t i = 0; i < counted; ++i) {
    ++votes[nearest(&points[i * kFeature], &d)];
    reach = std::max(reach, d);
    used.push_back(&points[i * kFeature]);
  }
  const int anchor = (int)(std::max_element(votes.begin(), votes.end()) - votes.begin());
  *far = 0;
  for (size_t i = counted; i < points.size() / kFeature; ++i) {
    nearest(&points[i * kFeature], &d);
    if (d > reach) used.push_back(&points[i * kFeature]), ++*far;
  }
  if (*far == 0 || k == 1) return start;
  for (int step = 0; step < 15; ++step) {
    std::vector<double> sum((size_t)k * kFeature, 0.0);
    std::vector<int> n(k, 0);
    for (const float* p : used) {
      const int j = nearest(p, &d);
      ++n[j];
      for (int f = 0; f < kFeature; ++f) sum[(size_t)j * kFeature + f] += p[f];
    }
    for (int j = 0; j < k; ++j)
      if (j != anchor && n[j] > 0)
        for (int f = 0; f < kFeature; ++f) c[(size_t)j * kFeature + f] = sum[(size_t)j * kFeature + f] / n[j];
  }
  std::vector<uint8_t> t(c.size());
  for (size_t j = 0; j < t.size(); ++j) t[j] = (uint8_t)std::min(230.0, std::max(10.0, std::round(c[j])));
  return t;
}

// Per-class k-means for 1..4 templates, then the extra templates go where they cut the distortion
// most; the distortion is measured over the bank's first `counted` glyphs (all of them, or the
// renders before the scanned ones, so that these move the templates but do not share them out).
void BuildCharacterTemplates(const std::vector<int>& templateClasses, const SampleBank& bank, size_t counted,
                             const std::vector<uint8_t>& feat, const TrainSettings& settings, BuiltModel* model,
                             std::vector<std::vector<uint8_t>>* perClass, Report* report) {
  const size_t samples = bank.size();
  const int C = (int)templateClasses.size();
  std::map<int, int> slot;
  for (int i = 0; i < C; ++i) slot[templateClasses[i]] = i;
  std::vector<std::vector<float>> points(C), countedPoints(counted < samples ? C : 0);
  for (size_t i = 0; i < samples; ++i) {
    auto it = slot.find(bank.cls[i]);
    if (it == slot.end()) continue;
    std::vector<float>& p = points[it->second];
    for (int k = 0; k < kFeature; ++k) p.push_back(feat[i * kFeature + k]);
    if (i < counted && counted < samples)
      countedPoints[it->second].insert(countedPoints[it->second].end(), p.end() - kFeature, p.end());
  }
  std::vector<std::vector<std::vector<uint8_t>>> centres(C, std::vector<std::vector<uint8_t>>(kMaxTemplatesPerClass + 1));
  std::vector<std::vector<double>> distortion(C, std::vector<double>(kMaxTemplatesPerClass + 1, 0.0));
  ParallelFor(settings.threads, C, [&](int, int i) {
    const int n = (int)(points[i].size() / kFeature);
    for (int k = 1; k <= kMaxTemplatesPerClass && k <= n; ++k) {
      const uint64_t seed = settings.seed + (uint64_t)templateClasses[i] * 7 + k;
      double own = 0;
      centres[i][k] = ClassCentres(points[i], k, seed, &own);
      if (countedPoints.empty()) {
        distortion[i][k] = own;
      } else if (k <= (int)(countedPoints[i].size() / kFeature)) {
        ClassCentres(countedPoints[i], k, seed, &distortion[i][k]);
      } else {
        distortion[i][k] = distortion[i][k - 1];  // no gain: the class keeps fewer templates
      }
    }
  });
  std::vector<int> have(C, 1);
  int total = C;
  using Gain = std::pair<double, int>;  // larger gain first, then lower slot
  auto cmp = [](const Gain& a, const Gain& b) { return a.first < b.first || (a.first == b.first && a.second > b.second); };
  std::priority_queue<Gain, std::vector<Gain>, decltype(cmp)> queue(cmp);
  auto push = [&](int i) {
    const int k = have[i];
    if (k < kMaxTemplatesPerClass && !centres[i][k + 1].empty()) queue.push({distortion[i][k] - distortion[i][k + 1], i});
  };
  for (int i = 0; i < C; ++i) push(i);
  while (total < kTemplateCount && !queue.empty()) {
    const int i = queue.top().second;
    queue.pop();
    ++have[i];
    ++total;
    push(i);
  }
  if (settings.scanRefineOnly && !countedPoints.empty()) {
    ParallelFor(settings.threads, C, [&](int, int i) {
      const int k = have[i];
      double own = 0;
      if (k <= (int)(countedPoints[i].size() / kFeature))
        centres[i][k] = ClassCentres(countedPoints[i], k, settings.seed + (uint64_t)templateClasses[i] * 7 + k, &own);
    });
  } else if (settings.scanAnchored && !countedPoints.empty()) {
    std::vector<int> far(C, 0);
    ParallelFor(settings.threads, C, [&](int, int i) {
      const int k = have[i];
      if (k <= (int)(countedPoints[i].size() / kFeature))
        centres[i][k] = AnchoredCentres(points[i], countedPoints[i].size() / kFeature, k,
                                        settings.seed + (uint64_t)templateClasses[i] * 7 + k, &far[i]);
    });
    int moved = 0, renders = 0;
    for (int i = 0; i < C; ++i) moved += far[i] > 0 && have[i] > 1, renders += far[i];
    report->Add("anchored: %d scanned renders beyond the other renders' reach; %d classes of more than one template moved",
                renders, moved);
  }
  // Too few classes for the template count (a class list still being completed): the remaining
  // templates repeat the classes with the most spread, so the model keeps its size.
  perClass->assign(C, {});
  int repeated = 0;
  for (int i = 0; i < C; ++i) (*perClass)[i] = centres[i][have[i]];
  for (int i = 0; total < kTemplateCount; i = (i + 1) % C, ++total, ++repeated)
    (*perClass)[i].insert((*perClass)[i].end(), centres[i][1].begin(), centres[i][1].end());
  int histogram[kMaxTemplatesPerClass + 1] = {0};
  for (int i = 0; i < C; ++i) ++histogram[std::min(kMaxTemplatesPerClass, have[i])];
  report->Add("character templates: %d over %d classes (1: %d, 2: %d, 3: %d, 4: %d classes)%s", kTemplateCount, C,
              histogram[1], histogram[2], histogram[3], histogram[4], repeated ? " (class list incomplete: some repeated)" : "");
}

// 320 first-level clusters over the character templates, the first four sized to the known ends.
void BuildFirstLevel(const std::vector<int>& templateClasses, const std::vector<std::vector<uint8_t>>& perClass,
                     const TrainSettings& settings, BuiltModel* model, Report* report) {
  std::vector<float> pts;
  std::vector<uint16_t> cls;
  for (size_t i = 0; i < perClass.size(); ++i)
    for (size_t t = 0; t * kFeature < perClass[i].size(); ++t) {
      for (int k = 0; k < kFeature; ++k) pts.push_back(perClass[i][t * kFeature + k]);
      cls.push_back((uint16_t)templateClasses[i]);
    }
  const int n = (int)cls.size();
  KMeansResult km = KMeans(pts, kClusterCount, settings.seed + 320, 30, settings.threads);
  std::vector<int>& a = km.assignment;
  std::vector<int> size(kClusterCount, 0);
  for (int c : a) ++size[c];
  // The anchor clusters: for each known size the unused cluster closest to it, then trimmed or
  // filled to the size with the templates nearest to its centre.
  std::vector<int> anchors;
  std::vector<bool> isAnchor(kClusterCount, false);
  for (int k = 0; k < 4; ++k) {
    const int want = kAnchorEnds[k] - (k ? kAnchorEnds[k - 1] : 0);
    int best = -1;
    for (int c = 0; c < kClusterCount; ++c)
      if (!isAnchor[c] && (best < 0 || abs(size[c] - want) < abs(size[best] - want))) best = c;
    anchors.push_back(best);
    isAnchor[best] = true;
  }
  auto centre = [&](int c) { return &km.centres[(size_t)c * kFeature]; };
  auto nearestOther = [&](int i) {
    int best = -1;
    double bd = 1e300;
    for (int c = 0; c < kClusterCount; ++c) {
      if (isAnchor[c]) continue;
      const double d = SquaredDistance64(&pts[(size_t)i * kFeature], centre(c));
      if (d < bd) bd = d, best = c;
    }
    return best;
  };
  int moved = 0;
  for (int k = 0; k < 4; ++k) {
    const int c = anchors[k];
    const int want = kAnchorEnds[k] - (k ? kAnchorEnds[k - 1] : 0);
    while (size[c] > want) {
      int far = -1;
      double fd = -1;
      for (int i = 0; i < n; ++i)
        if (a[i] == c) {
          const double d = SquaredDistance64(&pts[(size_t)i * kFeature], centre(c));
          if (d > fd) fd = d, far = i;
        }
      const int to = nearestOther(far);
      a[far] = to, --size[c], ++size[to], ++moved;
    }
    while (size[c] < want) {
      int near = -1;
      double nd = 1e300;
      for (int i = 0; i < n; ++i)
        if (!isAnchor[a[i]] && size[a[i]] > 1) {
          const double d = SquaredDistance64(&pts[(size_t)i * kFeature], centre(c));
          if (d < nd) nd = d, near = i;
        }
      --size[a[near]], a[near] = c, ++size[c], ++moved;
    }
  }
  std::vector<int> order = anchors;
  for (int c = 0; c < kClusterCount; ++c)
    if (!isAnchor[c]) order.push_back(c);
  model->templateClass.clear();
  model->templates.clear();
  model->firstLevel.assign((size_t)kClusterCount * kFeature, 0);
  model->firstLevelMap.assign(kClusterCount, 0);
  for (int pos = 0; pos < kClusterCount; ++pos) {
    const int c = order[pos];
    std::vector<double> mean(kFeature, 0.0);
    int members = 0;
    for (int i = 0; i < n; ++i) {
      if (a[i] != c) continue;
      model->templateClass.push_back(cls[i]);
      for (int k = 0; k < kFeature; ++k) {
        model->templates.push_back((uint8_t)pts[(size_t)i * kFeature + k]);
        mean[k] += pts[(size_t)i * kFeature + k];
      }
      ++members;
    }
    for (int k = 0; k < kFeature; ++k)
      model->firstLevel[(size_t)pos * kFeature + k] =
          (uint8_t)std::min(230.0, std::max(10.0, std::round(mean[k] / std::max(1, members))));
    model->firstLevelMap[pos] = (uint16_t)model->templateClass.size();
  }
  int smallest = n, largest = 0;
  for (int c = 0; c < kClusterCount; ++c) smallest = std::min(smallest, size[c]), largest = std::max(largest, size[c]);
  report->Add("first level: %d clusters of %d..%d templates; %d templates moved to size the first four clusters", kClusterCount,
              smallest, largest, moved);
}

bool ChineseTrainingFont(FontRole r) { return IsChineseTraining(r); }
bool LatinTrainingFont(FontRole r) { return r == kTrainLatin; }

// Look-alike pairs of the character templates, whose glyphs differ by one short stroke or its length.
const char32_t kLookAlikes[][2] = {{U'二', U'三'}, {U'未', U'末'}, {U'已', U'己'}, {U'入', U'人'}, {U'目', U'口'}};
// Pairs that differ by one component, which the scanned renders brought together (顺 read 顽 whole).
const char32_t kComponentPairs[][2] = {{U'顺', U'顽'}, {U'順', U'頑'}, {U'突', U'究'}};

// The rivals of the character templates: the letters and digits of the Western training faces, as
// the recogniser's character classifier meets them in Latin words (its screen model is asked only
// when no character template comes near), compressed by the character model's matrix.
Rivals DrawRivals(const std::vector<ClassInfo>& classes, const TrainSettings& settings, const Compression& compression,
                  Report* report) {
  Rivals r;
  std::vector<int> letters;
  for (size_t c = 0; c < classes.size(); ++c) {
    const uint32_t u = classes[c].unicode;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) letters.push_back((int)c);
  }
  SampleBank bank;
  DrawSamples(classes, letters, LatinTrainingFont, settings.variants, settings, &bank);
  r.letters = CompressBank(bank, compression.matrix, settings.threads);
  std::vector<std::pair<char32_t, char32_t>> pairs;
  for (const auto& p : kLookAlikes) pairs.push_back({p[0], p[1]});
  if (settings.componentPairs)
    for (const auto& p : kComponentPairs) pairs.push_back({p[0], p[1]});
  for (const auto& pair : pairs) {
    int a = -1, b = -1;
    for (size_t c = 0; c < classes.size(); ++c) {
      if (classes[c].unicode == pair.first) a = (int)c;
      if (classes[c].unicode == pair.second) b = (int)c;
    }
    if (a >= 0 && b >= 0) r.lookAlikes.push_back({a, b});
  }
  report->Add("rivals: %zu glyphs of %zu letters and digits from the Latin training faces; %zu look-alike pairs",
              bank.size(), letters.size(), r.lookAlikes.size());
  return r;
}

// The class list of the repository; false after printing why.
bool ReadRepositoryClasses(const TrainSettings& settings, std::vector<ClassInfo>* classes) {
  std::string error;
  if (!ReadClassList(settings.root + "/ocr/tools/mkmodels/classes.tsv", classes, &error) || classes->size() != 9828) {
    fprintf(stderr, "mkmodels: %s\n", error.empty() ? "class list has not 9828 classes" : error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunHalfWidth(const TrainSettings& settings) {
  std::vector<ClassInfo> classes;
  if (!ReadRepositoryClasses(settings, &classes)) return 1;
  BuiltModel model;
  Report report;
  BuildHalfWidthTemplates(classes, settings, &model, &report);
  report.Add("sha256 eeelib %s", Sha256Hex(model.halfTemplates.data(), model.halfTemplates.size()).c_str());
  return 0;
}

int RunSymbols(const TrainSettings& settings) {
  std::vector<ClassInfo> classes;
  if (!ReadRepositoryClasses(settings, &classes)) return 1;
  size_t size = 0;
  const uint8_t* blob = GetBuiltinMP50Model(&size);
  BuiltModel model;
  model.mp50Model.assign(blob, blob + size);
  // The block's layout as AssembleMp50 writes it: classes, matrix, templates, first level, symbols.
  const size_t matrixAt = (size_t)MP50_CHARACTER_TEMPLATES * 2;
  const size_t symbolsAt = matrixAt + (size_t)kFeature * kRawFeature * 2 + (size_t)MP50_CHARACTER_TEMPLATES * kFeature +
                           (size_t)MP50_FIRST_LEVEL_CLUSTERS * kFeature;
  if (size != 1566508) {
    fprintf(stderr, "mkmodels: the compiled-in MP50 model has %zu bytes, not 1566508\n", size);
    return 1;
  }
  for (size_t k = 0; k < (size_t)kFeature * kRawFeature; ++k)
    model.compression.matrix.push_back((int16_t)(blob[matrixAt + 2 * k] | blob[matrixAt + 2 * k + 1] << 8));
  model.firstLevelMap.assign(m_pbFirstLevelMapIndex, m_pbFirstLevelMapIndex + MP50_FIRST_LEVEL_CLUSTERS);
  Report report;
  BuildSymbolTemplates(classes, settings, &model, &report);
  std::copy(model.symbolTemplates.begin(), model.symbolTemplates.end(), model.mp50Model.begin() + symbolsAt);
  std::string error;
  if (!WriteMp50Sources(settings, model, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    return 1;
  }
  report.Add("sha256 mp50_model %s", Sha256Hex(model.mp50Model.data(), model.mp50Model.size()).c_str());
  return 0;
}

// The three face sets kept apart: the Chinese faces the templates are trained on, the held-out faces
// every choice is made on (of the builder, and of the chain's thresholds through the page benchmark's
// validation split), and the test faces of the page benchmark, which no model, test or choice uses.
static void ReportFaceSets(Report* report) {
  std::string training, validation;
  for (int i = 0; i < kFontCount; ++i) {
    const FontSpec& f = kFonts[i];
    std::string name = f.family[0] ? f.family : strrchr(f.path, '/') + 1;
    std::string* set = f.role == kTrainSimplified || f.role == kTrainTraditional ? &training
                       : f.role == kTestSimplified || f.role == kTestTraditional ? &validation
                                                                                 : nullptr;
    if (!set || set->find(name) != std::string::npos) continue;
    *set += (set->empty() ? "" : ", ") + name;
  }
  report->Add("face sets: training %s", training.c_str());
  report->Add("face sets: validation %s (held out below; the page benchmark's --split validation)", validation.c_str());
  report->Add("face sets: test TW-Sung, Droid Sans Fallback, LXGW WenKai, cwTeXHeiBold, cwTeXKai, cwTeXFangSong "
              "(the page benchmark's --split test, read once at the end)");
}

int RunTrain(const TrainSettings& settings) {
  const double start = Seconds();
  Report report;
  std::vector<ClassInfo> classes;
  std::string error;
  if (!ReadRepositoryClasses(settings, &classes)) return 1;
  report.Add("command: mkmodels train %s%s%s", settings.root.c_str(), settings.arguments.empty() ? "" : " ",
             settings.arguments.c_str());
  std::string options = std::string(settings.rivals ? " rivals" : "") + (settings.componentPairs ? " pairs" : "") +
                        (settings.scanKeepsCounts ? " counts" : "") + (settings.scanAnchored ? " anchored" : "") +
                        (settings.scanRefineOnly ? " refineonly" : "") +
                        (settings.scanPushes == TrainSettings::kScanPushesGuarded ? " guarded"
                         : settings.scanPushes == TrainSettings::kScanPushesNone  ? " pullonly"
                                                                                  : "");
  report.Add("options:%s", options.empty() ? " none" : options.c_str());
  if (settings.scanVariants > 0)
    report.Add("seed %llu, %d threads, %d renders per class and training font, %d more of Chinese characters as scanned",
               (unsigned long long)settings.seed, settings.threads, settings.variants, settings.scanVariants);
  else
    report.Add("seed %llu, %d threads, %d renders per class and training font", (unsigned long long)settings.seed,
               settings.threads, settings.variants);
  ReportFaceSets(&report);
  // The Debian packages whose files shape the models.
  if (FILE* p = popen("dpkg-query -W -f '${Package} ${Version}\\n' libfreetype6 libeigen3-dev fonts-noto-cjk fonts-wqy-zenhei "
                      "fonts-wqy-microhei fonts-arphic-gbsn00lp fonts-arphic-gkai00mp fonts-arphic-bsmi00lp fonts-arphic-bkai00mp "
                      "fonts-dejavu-core fonts-liberation fonts-arphic-ukai fonts-arphic-uming fonts-cwtex-ming fonts-hanazono "
                      "xfonts-wqy 2>/dev/null", "r")) {
    char line[256];
    while (fgets(line, sizeof line, p)) {
      line[strcspn(line, "\n")] = 0;
      report.Add("package %s", line);
    }
    pclose(p);
  }

  // Chinese classes that the training fonts draw; the character templates cover 9,528 of them. When
  // more are drawable, the classes fewest training fonts draw are left to the screen model
  // (ties: the later class).
  std::vector<int> chinese;
  for (int c = 0; c < 9578; ++c)
    if (classes[c].unicode != 0) chinese.push_back(c);
  // The compression is fitted on the renders of the variants alone; the scanned renders train the
  // templates (drawn after it), so that the letter, symbol and screen templates keep its space.
  SampleBank bank;
  DrawSamples(classes, chinese, ChineseTrainingFont, settings.variants, settings, &bank);
  std::map<int, int> fontsPerClass;
  for (size_t i = 0; i < bank.size(); ++i)
    if (bank.clean[i]) ++fontsPerClass[bank.cls[i]];
  std::vector<int> templateClasses;
  for (int c : chinese)
    if (fontsPerClass[c] > 0) templateClasses.push_back(c);
  if ((int)templateClasses.size() > kTemplateClasses) {
    std::vector<int> rank = templateClasses;
    std::stable_sort(rank.begin(), rank.end(), [&](int x, int y) {
      return fontsPerClass[x] > fontsPerClass[y] || (fontsPerClass[x] == fontsPerClass[y] && x < y);
    });
    rank.resize(kTemplateClasses);
    std::sort(rank.begin(), rank.end());
    templateClasses = rank;
  }
  report.Add("chinese training glyphs: %zu of %zu classes drawn (%zu samples); %zu classes get character templates",
             fontsPerClass.size(), chinese.size(), bank.size(), templateClasses.size());
  report.Add("time: samples drawn after %.0f s", Seconds() - start);

  LdaResult lda;
  std::vector<int> slotOf(9828, -1), label(bank.size());
  for (size_t i = 0; i < chinese.size(); ++i) slotOf[chinese[i]] = (int)i;
  for (size_t i = 0; i < bank.size(); ++i) label[i] = slotOf[bank.cls[i]];
  if (!TrainLda(bank.raw, label, (int)chinese.size(), kFeature, kShrinkage, settings.threads, &lda)) {
    fprintf(stderr, "mkmodels: the discriminant analysis failed\n");
    return 1;
  }
  report.Add("lda: shrinkage %.2f; between-class variance of the directions %.2f (first) .. %.2f (64th)", kShrinkage,
             lda.eigenvalues.front(), lda.eigenvalues.back());
  BuiltModel model;
  model.compression = Quantise(lda, bank, settings.threads, &report);
  report.Add("time: compression after %.0f s", Seconds() - start);
  const size_t unscanned = bank.size();
  if (settings.scanVariants > 0) {
    SampleBank scanned;
    bank.scannedFrom = unscanned;
    DrawSamples(classes, chinese, ChineseTrainingFont, settings.variants, settings, &scanned, kWholeGlyphs,
                settings.scanVariants, settings.variants);
    bank.raw.insert(bank.raw.end(), scanned.raw.begin(), scanned.raw.end());
    bank.cls.insert(bank.cls.end(), scanned.cls.begin(), scanned.cls.end());
    bank.clean.insert(bank.clean.end(), scanned.clean.begin(), scanned.clean.end());
    bank.tall.insert(bank.tall.end(), scanned.tall.begin(), scanned.tall.end());
    bank.wide.insert(bank.wide.end(), scanned.wide.begin(), scanned.wide.end());
    report.Add("scanned renders: %zu samples more for the templates%s", scanned.size(),
               settings.scanRefineOnly   ? " (in the refinement only)"
               : settings.scanAnchored     ? " (anchored to the other renders' templates)"
               : settings.scanKeepsCounts ? " (the template counts per class from the other renders)"
                                          : "");
  }
  const Rivals rivals = settings.rivals ? DrawRivals(classes, settings, model.compression, &report) : Rivals();
  const std::vector<uint8_t> feat = CompressBank(bank, model.compression.matrix, settings.threads);
  size_t clamped = 0;
  for (uint8_t v : feat) clamped += v == 0 || v == 255;
  model.compression.clampRate = (double)clamped / std::max<size_t>(1, feat.size());
  std::vector<std::vector<uint8_t>> perClass;
  const size_t counted =
      settings.scanKeepsCounts || settings.scanAnchored || settings.scanRefineOnly ? unscanned : bank.size();
  BuildCharacterTemplates(templateClasses, bank, counted, feat, settings, &model, &perClass, &report);
  RefineTemplates(templateClasses, bank, feat, rivals, settings, kRefineEpochs, &perClass, &report);
  BuildFirstLevel(templateClasses, perClass, settings, &model, &report);
  report.Add("time: character model after %.0f s", Seconds() - start);
  bank = SampleBank();

  BuildSymbolTemplates(classes, settings, &model, &report);
  BuildScreenModel(classes, settings, &model, &report);
  BuildHalfWidthTemplates(classes, settings, &model, &report);
  AssembleMp50(settings, &model, &report);
  report.Add("time: all tables after %.0f s", Seconds() - start);
  EvaluateModel(classes, settings, model, &report);
  rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  report.Add("build time %.0f s on %d threads (%.0f s of processor time); peak memory %ld MB", Seconds() - start, settings.threads,
             ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + 1e-6 * (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec), ru.ru_maxrss / 1024);
  if (!WriteModelSources(settings, model, &report, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace mkmodels
