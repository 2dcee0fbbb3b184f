// The half-width templates `eeelib`: 67 profile templates in the order of `half_str`, trained from
// 32 x 32 samples of rendered Latin glyphs, with their hit rate on held-out fonts and how often they
// fire on halves of Chinese characters.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "augment.h"
#include "kmeans.h"
#include "parallel.h"
#include "train.h"

namespace mkmodels {

namespace {

const int kHalfTemplates = 67;
const char kHalfStr[] = "0123456789abcdefghijklmnopqrstuvwxyzIJ!#%&*()[]:;<>,?/`'`[]4,715,{}";
const int kAccept = 60;  // the classifier gives up on a best score of 61 or more
// Weights of the halves of Chinese glyphs against the character's own samples when a template
// nibble is chosen: a nibble takes the value that fits the character's samples at least cost while
// keeping the halves far, or 15 (any) when no value does better than matching anything.
const double kNegativeWeights[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2};
const int kWeightCount = (int)(sizeof kNegativeWeights / sizeof kNegativeWeights[0]);
// Share of the training halves that the chosen templates may still match.
const double kMaxHalfMatches = 0.05;
// The tuning of single nibbles: what a matched half costs against a matched own sample (a half
// matched by each of the 67 templates would add up), and the margin on both sides of the acceptance.
const double kHalfPenalty = 40.0;
const int kMargin = 3;

int Distw(int a, int b) {
  if (a == 15 || b == 15) return 0;
  const int d = abs(a - b);
  return d <= 2 ? 0 : d <= 5 ? 1 : 2;
}

// The 32 x 32 sample of a glyph's ink box, column i from left + i w / 32, row j from top + j h / 32.
void Sample32(const Bitmap& ink, uint8_t* s) {
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) s[j * 32 + i] = ink.at(std::min(i * ink.width / 32, ink.width - 1), j * ink.height / 32) ? 1 : 0;
}

// 128 nibbles of the profile codes: per row (min(L,14), min(R,14)), per column (min(T,14), min(B,14)).
void Profile(const uint8_t* s, uint8_t* nib) {
  for (int y = 0; y < 32; ++y) {
    int l = 0, r = 0;
    while (l < 32 && !s[y * 32 + l]) ++l;
    while (r < 31 && !s[y * 32 + 31 - r]) ++r;
    nib[2 * y] = (uint8_t)std::min(l, 14);
    nib[2 * y + 1] = (uint8_t)std::min(r, 14);
  }
  for (int x = 0; x < 32; ++x) {
    int t = 0, b = 0;
    while (t < 32 && !s[t * 32 + x]) ++t;
    while (b < 31 && !s[(31 - b) * 32 + x]) ++b;
    nib[64 + 2 * x] = (uint8_t)std::min(t, 14);
    nib[64 + 2 * x + 1] = (uint8_t)std::min(b, 14);
  }
}

int Score(const uint8_t* tmpl, const uint8_t* nib) {
  int s = 0;
  for (int p = 0; p < 64; ++p) s += Distw(tmpl[p] >> 4, nib[2 * p]) + Distw(tmpl[p] & 15, nib[2 * p + 1]);
  return s;
}

// Best template as the classifier ranks them (first lowest score; & and * never take part).
int BestTemplate(const std::vector<uint8_t>& lib, const uint8_t* nib, int* score) {
  int best = -1, bs = 1 << 30;
  for (int t = 0; t < kHalfTemplates; ++t) {
    if (t == 41 || t == 42) continue;
    const int s = Score(&lib[(size_t)t * 64], nib);
    if (s < bs) bs = s, best = t;
  }
  *score = bs;
  return best;
}

bool LatinTrain(FontRole r) { return r == kTrainLatin; }
bool LatinTest(FontRole r) { return r == kTestLatin; }
bool ChineseTest(FontRole r) { return r == kTestSimplified; }

// Nibble profiles of renders of ch from the fonts of a role, degraded unless clean.
std::vector<uint8_t> Profiles(uint32_t ch, bool (*wanted)(FontRole), int variants, bool clean, const TrainSettings& settings) {
  const FontSet fonts = std::move(OpenFontsPerThread(wanted, 1)[0]);
  std::vector<uint8_t> out;
  uint8_t s[1024], nib[128];
  for (int f = 0; f < kFontCount; ++f) {
    if (!fonts[f] || !fonts[f]->HasChar(ch)) continue;
    for (int v = 0; v < variants; ++v) {
      Rng rng(SampleSeed(settings.seed + 31, (int)ch, f, v));
      Degradation d = DrawDegradation(&rng, clean ? 0 : v);
      if (clean) d.pixels = 24 + 10 * v;
      Bitmap grey, ink;
      if (!fonts[f]->RenderGrey(ch, d.pixels, d.degrees, &grey) || !Degrade(grey, d, &rng, &ink)) continue;
      if (ink.height < 3) continue;
      Sample32(ink, s);
      Profile(s, nib);
      out.insert(out.end(), nib, nib + 128);
    }
  }
  return out;
}

// Profiles of the left and right halves of Chinese glyphs (every step-th class below 6722) drawn
// by the fonts of a role at the given em sizes.
std::vector<uint8_t> HalfProfiles(const std::vector<ClassInfo>& classes, bool (*wanted)(FontRole), int step,
                                  const std::vector<int>& sizes, int* count) {
  const FontSet fonts = std::move(OpenFontsPerThread(wanted, 1)[0]);
  std::vector<uint8_t> out;
  uint8_t smp[1024], nib[128];
  for (int f = 0; f < kFontCount; ++f) {
    if (!fonts[f]) continue;
    for (int c = 0; c < 6722; c += step)
      for (int px : sizes) {
        Bitmap grey, ink;
        Degradation d;
        Rng rng(1);
        if (!fonts[f]->RenderGrey(classes[c].unicode, px, 0, &grey) || !Degrade(grey, d, &rng, &ink)) continue;
        for (int side = 0; side < 2; ++side) {
          Bitmap half;
          half.width = ink.width / 2;
          half.height = ink.height;
          if (half.width < 1) continue;
          half.pixels.resize((size_t)half.width * half.height);
          for (int y = 0; y < half.height; ++y)
            for (int x = 0; x < half.width; ++x) half.pixels[(size_t)y * half.width + x] = ink.at(x + side * (ink.width - half.width), y);
          if (!CropToInk(&half) || half.height < 3) continue;
          Sample32(half, smp);
          Profile(smp, nib);
          out.insert(out.end(), nib, nib + 128);
        }
      }
  }
  *count = (int)(out.size() / 128);
  return out;
}

bool ChineseTrain(FontRole r) { return r == kTrainSimplified || r == kTrainTraditional; }

}  // namespace

void BuildHalfWidthTemplates(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                             Report* report) {
  std::map<char, std::vector<int>> positions;
  for (int t = 0; t < kHalfTemplates; ++t) positions[kHalfStr[t]].push_back(t);
  std::vector<uint8_t>& lib = model->halfTemplates;
  lib.assign((size_t)kHalfTemplates * 64, 0xFF);
  std::vector<char> chars;
  for (auto& kv : positions) chars.push_back(kv.first);
  int negatives = 0;
  const std::vector<uint8_t> neg = HalfProfiles(classes, ChineseTrain, 13, {30, 44}, &negatives);
  // Per nibble place and value, the mean nibble distance of the halves.
  std::vector<double> negCost(128 * 15, 0.0);
  for (int p = 0; p < 128; ++p)
    for (int v = 0; v < 15; ++v) {
      double c = 0;
      for (int s = 0; s < negatives; ++s) c += Distw(v, neg[(size_t)s * 128 + p]);
      negCost[p * 15 + v] = c / std::max(1, negatives);
    }
  // The profiles of each character's training renders, grouped when it has several templates.
  std::vector<std::vector<uint8_t>> prof(chars.size());
  std::vector<std::vector<int>> member(chars.size());
  ParallelFor(settings.threads, (int)chars.size(), [&](int, int i) {
    const char ch = chars[i];
    const size_t places = positions[ch].size();
    prof[i] = Profiles((uint8_t)ch, LatinTrain, settings.variants * 4, false, settings);
    const int n = (int)(prof[i].size() / 128);
    member[i].assign(n, 0);
    if (places > 1 && n > 0) {
      // KMeans works on 64-vectors: fold the 128 nibbles into 64 pairs for the grouping only.
      std::vector<float> folded((size_t)n * 64);
      for (int s = 0; s < n; ++s)
        for (int p = 0; p < 64; ++p) folded[(size_t)s * 64 + p] = prof[i][(size_t)s * 128 + 2 * p] * 16.f + prof[i][(size_t)s * 128 + 2 * p + 1];
      member[i] = KMeans(folded, std::min((int)places, n), settings.seed + 67 + ch, 15, 1).assignment;
    }
  });
  // Templates for one weight of the halves.
  auto train = [&](double weight) {
    std::vector<uint8_t> out((size_t)kHalfTemplates * 64, 0xFF);
    for (size_t i = 0; i < chars.size(); ++i) {
      const std::vector<int>& pos = positions[chars[i]];
      const int n = (int)member[i].size();
      if (n == 0) continue;
      for (size_t k = 0; k < pos.size(); ++k) {
        uint8_t* tmpl = &out[(size_t)pos[k] * 64];
        const int group = (int)(k % std::min(pos.size(), (size_t)n));
        for (int p = 0; p < 128; ++p) {
          int bestV = 15;
          double bestCost = 0;  // the cost of 15: it matches the samples and the halves alike
          for (int v = 0; v < 15; ++v) {
            double cost = 0;
            int count = 0;
            for (int s = 0; s < n; ++s)
              if (member[i][s] == group) cost += Distw(v, prof[i][(size_t)s * 128 + p]), ++count;
            if (count == 0) break;
            cost = cost / count - weight * negCost[p * 15 + v];
            if (cost < bestCost) bestCost = cost, bestV = v;
          }
          if (p % 2 == 0) tmpl[p / 2] = (uint8_t)(bestV << 4 | (tmpl[p / 2] & 15));
          else tmpl[p / 2] = (uint8_t)((tmpl[p / 2] & 0xF0) | bestV);
        }
      }
    }
    return out;
  };
  // The lightest weight whose templates match at most kMaxHalfMatches of the training halves.
  double chosen = kNegativeWeights[kWeightCount - 1];
  for (double weight : kNegativeWeights) {
    lib = train(weight);
    int fires = 0;
    for (int h = 0; h < negatives; ++h) {
      int score = 0;
      BestTemplate(lib, &neg[(size_t)h * 128], &score);
      fires += score <= kAccept;
    }
    if (fires <= kMaxHalfMatches * negatives) {
      chosen = weight;
      break;
    }
  }
  lib = train(chosen);

  // Then each template's nibbles are tuned one at a time for what the classifier decides: as many
  // of the character's samples as possible within the acceptance score, as few halves, each side
  // with a margin of kMargin.
  std::vector<std::pair<int, int>> placeOf(kHalfTemplates);  // (character, group) of each template
  for (size_t i = 0; i < chars.size(); ++i) {
    const std::vector<int>& pos = positions[chars[i]];
    for (size_t k = 0; k < pos.size(); ++k) placeOf[pos[k]] = {(int)i, (int)(k % std::max<size_t>(1, std::min(pos.size(), member[i].size())))};
  }
  ParallelFor(settings.threads, kHalfTemplates, [&](int, int t) {
    const int i = placeOf[t].first, group = placeOf[t].second;
    std::vector<const uint8_t*> own;
    for (size_t s = 0; s < member[i].size(); ++s)
      if (member[i][s] == group) own.push_back(&prof[i][s * 128]);
    if (own.empty()) return;
    uint8_t* tmpl = &lib[(size_t)t * 64];
    auto nibble = [&](int p) { return p % 2 == 0 ? tmpl[p / 2] >> 4 : tmpl[p / 2] & 15; };
    std::vector<int> ownScore(own.size()), negScore(negatives);
    for (size_t s = 0; s < own.size(); ++s) ownScore[s] = Score(tmpl, own[s]);
    for (int h = 0; h < negatives; ++h) negScore[h] = Score(tmpl, &neg[(size_t)h * 128]);
    auto gain = [&](int ownHits, int negFires) { return (double)ownHits / own.size() - kHalfPenalty * negFires / std::max(1, negatives); };
    for (int sweep = 0; sweep < 3; ++sweep)
      for (int p = 0; p < 128; ++p) {
        const int cur = nibble(p);
        int bestV = cur;
        double best = -1e300;
        for (int v = 0; v < 16; ++v) {
          int hits = 0, fires = 0;
          for (size_t s = 0; s < own.size(); ++s)
            hits += ownScore[s] + Distw(v, own[s][p]) - Distw(cur, own[s][p]) <= kAccept - kMargin;
          for (int h = 0; h < negatives; ++h) {
            const uint8_t x = neg[(size_t)h * 128 + p];
            fires += negScore[h] + Distw(v, x) - Distw(cur, x) <= kAccept + kMargin;
          }
          const double g = gain(hits, fires);
          if (g > best + 1e-12) best = g, bestV = v;
        }
        if (bestV == cur) continue;
        for (size_t s = 0; s < own.size(); ++s) ownScore[s] += Distw(bestV, own[s][p]) - Distw(cur, own[s][p]);
        for (int h = 0; h < negatives; ++h) negScore[h] += Distw(bestV, neg[(size_t)h * 128 + p]) - Distw(cur, neg[(size_t)h * 128 + p]);
        if (p % 2 == 0) tmpl[p / 2] = (uint8_t)(bestV << 4 | (tmpl[p / 2] & 15));
        else tmpl[p / 2] = (uint8_t)((tmpl[p / 2] & 0xF0) | bestV);
      }
  });

  // Hit rate on held-out Latin faces over the characters the classifier may return.
  const char* never = "&*kfJ'pj";
  int hits = 0, fired = 0, tried = 0;
  for (char ch : chars) {
    if (strchr(never, ch)) continue;
    const std::vector<uint8_t> prof = Profiles((uint8_t)ch, LatinTest, 3, true, settings);
    for (size_t s = 0; s * 128 < prof.size(); ++s) {
      int score = 0;
      const int t = BestTemplate(lib, &prof[s * 128], &score);
      ++tried;
      if (t >= 0 && score <= kAccept) ++fired;
      if (t >= 0 && kHalfStr[t] == ch && score <= kAccept) ++hits;
    }
  }
  // False fires: left and right halves of held-out Chinese glyphs (every 7th class below 6722).
  int halves = 0, fires = 0;
  const std::vector<uint8_t> test = HalfProfiles(classes, ChineseTest, 7, {44}, &halves);
  for (int h = 0; h < halves; ++h) {
    int score = 0;
    BestTemplate(lib, &test[(size_t)h * 128], &score);
    if (score <= kAccept) ++fires;
  }
  report->Add("half-width templates: %d, trained against %d halves of Chinese glyphs with weight %.1f; on held-out Latin faces (%d renders of 24, 34, 44 px)"
              " %.1f %% get a half-width match and %.1f %% the right character; halves of held-out Chinese glyphs match %.1f %% (%d of %d);"
              " before the classifier's shape and size tests",
              kHalfTemplates, negatives, chosen, tried, 100.0 * fired / std::max(1, tried), 100.0 * hits / std::max(1, tried),
              100.0 * fires / std::max(1, halves), fires, halves);
}

}  // namespace mkmodels
