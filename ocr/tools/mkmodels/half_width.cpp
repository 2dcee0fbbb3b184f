// The half-width templates `eeelib`: 67 profile templates in the order of `half_str`, trained from
// 32 x 32 samples of rendered Latin glyphs through the engine's own features and Half_Rec decision
// (shape and size tests included), with the hit rate on held-out faces and how often the decision
// gives a code for halves of Chinese characters.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "augment.h"
#include "exnewcut.h"
#include "half_width_templates.h"
#include "kmeans.h"
#include "parallel.h"
#include "train.h"

namespace mkmodels {

namespace {

const int kAccept = 60;  // the classifier gives up on a best score of 61 or more
// Weights of the halves of Chinese glyphs against the character's own samples when a template
// nibble is first chosen: a nibble takes the value that fits the character's samples at least cost
// while keeping the halves far, or 15 (any) when no value does better than matching anything.
const double kNegativeWeights[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2};
const int kWeightCount = (int)(sizeof kNegativeWeights / sizeof kNegativeWeights[0]);
// Share of the training halves that the first templates may still match.
const double kMaxHalfMatches = 0.05;
// The score-level tuning of single nibbles: what a matched half costs against a matched own sample
// (a half matched by each of the 67 templates would add up), and the margin on both sides of the
// acceptance.
const double kHalfPenalty = 40.0;
const int kMargin = 3;
// The decision-level tuning: what a code given to a half of a Chinese glyph and a wrong code given
// to a Latin glyph cost, each against one more right code, in shares of their sample sets.
const double kDecidedHalfCost = 1.0;
const double kDecidedWrongCost = 1.0;
const int kDecisionSweeps = 1;
// Characters the classifier never returns (their templates only keep other characters away).
const char kNever[] = "&*kfJ'pj";
// Em sizes of the held-out renders, as the line benchmark sets them.
const int kTestPixels[] = {24, 29, 34, 39, 44};

int Distw(int a, int b) { return distw[(a << 4) | b]; }

// One glyph as Half_Rec sees it: the engine's profile and stroke features of its 32 x 32 sample,
// the 128 clipped side distances the templates match, its size and rows in its line.
struct HalfSample {
  HalfWidthArea features;
  uint8_t nib[128];
  int16_t width, height, top, bottom, realHeight;
  char ch;  // the character drawn, 0 for a half of a Chinese glyph
};

// The 32 x 32 sample of a glyph's ink box as WKRecognizeNC takes it (column i from left + i w / 32,
// row j from top + j h / 32), through the engine's feature code.
void Describe(const Bitmap& ink, __pGlobal_var* work, HalfSample* out) {
  unsigned char s[1024];
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) s[j * 32 + i] = ink.at(std::min(i * ink.width / 32, ink.width - 1), j * ink.height / 32) ? 1 : 0;
  WKFeatureGet(s, work);
  StrokeNumFeatureGet(s, work);
  out->features = work->half;
  for (int k = 0; k < 64; ++k) {
    out->nib[2 * k] = (uint8_t)(work->half.high[k] >> 4);
    out->nib[2 * k + 1] = (uint8_t)(work->half.low[k] >> 4);
  }
  out->width = (int16_t)ink.width;
  out->height = (int16_t)ink.height;
}

int Decide(const HalfSample& s, const int* scores) {
  return HalfRecDecide(scores, &s.features, s.width, s.height, s.top, s.bottom, s.realHeight, CN_MODE_HORIZONTAL);
}

// A work record per thread for the engine's feature code (only its half-width area is used).
struct WorkRecords {
  std::vector<__pGlobal_var*> records;
  explicit WorkRecords(int n) {
    for (int i = 0; i < n; ++i) {
      __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
      if (!w) {
        fprintf(stderr, "mkmodels: out of memory\n");
        exit(1);
      }
      records.push_back(w);
    }
  }
  ~WorkRecords() {
    for (__pGlobal_var* w : records) free(w);
  }
};

// The line a Latin glyph sits in, as in a line "Hg" + ch: the glyph's rows in it and its height.
void PlaceInLine(const FontFace& face, int pixels, int ascent, HalfSample* s) {
  Bitmap h, g;
  int above = ascent, below = s->height - ascent;
  if (face.RenderGrey('H', pixels, 0, &h)) above = std::max(above, h.ascent), below = std::max(below, h.height - h.ascent);
  if (face.RenderGrey('g', pixels, 0, &g)) above = std::max(above, g.ascent), below = std::max(below, g.height - g.ascent);
  s->top = (int16_t)(above - ascent);
  s->bottom = (int16_t)(s->top + s->height - 1);
  s->realHeight = (int16_t)(above + below);
}

bool LatinTrain(FontRole r) { return r == kTrainLatin; }
bool ChineseTrain(FontRole r) { return r == kTrainSimplified || r == kTrainTraditional; }

// Samples of ch from the fonts of a role: degraded renders of the training faces, or clean renders
// at the test sizes.
std::vector<HalfSample> LatinSamples(uint32_t ch, const FontSet& fonts, int variants, bool clean, const TrainSettings& settings,
                                     __pGlobal_var* work) {
  std::vector<HalfSample> out;
  for (int f = 0; f < kFontCount; ++f) {
    if (!fonts[f] || !fonts[f]->HasChar(ch)) continue;
    for (int v = 0; v < variants; ++v) {
      Rng rng(SampleSeed(settings.seed + 31, (int)ch, f, v));
      Degradation d = DrawDegradation(&rng, clean ? 0 : v);
      if (clean) d.pixels = kTestPixels[v];
      Bitmap grey, ink;
      if (!fonts[f]->RenderGrey(ch, d.pixels, d.degrees, &grey) || !Degrade(grey, d, &rng, &ink)) continue;
      if (ink.height < 3) continue;
      HalfSample s;
      Describe(ink, work, &s);
      PlaceInLine(*fonts[f], d.pixels, grey.ascent, &s);
      s.ch = (char)ch;
      out.push_back(s);
    }
  }
  return out;
}

// Left and right halves of Chinese glyphs (every step-th class below 6722) drawn by one font at the
// given em sizes; a half keeps its rows within the glyph, whose height is the line's.
void AddHalves(const std::vector<ClassInfo>& classes, const FontFace& font, int step, const std::vector<int>& sizes,
               __pGlobal_var* work, std::vector<HalfSample>* out) {
  for (int c = 0; c < 6722; c += step)
    for (int px : sizes) {
      Bitmap grey, ink;
      Degradation d;
      Rng rng(1);
      if (!font.RenderGrey(classes[c].unicode, px, 0, &grey) || !Degrade(grey, d, &rng, &ink)) continue;
      for (int side = 0; side < 2; ++side) {
        Bitmap half;
        half.width = ink.width / 2;
        half.height = ink.height;
        if (half.width < 1) continue;
        half.pixels.resize((size_t)half.width * half.height);
        int first = -1;
        for (int y = 0; y < half.height; ++y)
          for (int x = 0; x < half.width; ++x) {
            const uint8_t p = ink.at(x + side * (ink.width - half.width), y);
            half.pixels[(size_t)y * half.width + x] = p;
            if (p && first < 0) first = y;
          }
        if (!CropToInk(&half) || half.height < 3) continue;
        HalfSample s;
        Describe(half, work, &s);
        s.top = (int16_t)first;
        s.bottom = (int16_t)(first + half.height - 1);
        s.realHeight = (int16_t)ink.height;
        s.ch = 0;
        out->push_back(s);
      }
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
  for (int t = 0; t < HALF_TEMPLATES; ++t) {
    if (t == 41 || t == 42) continue;
    const int s = Score(&lib[(size_t)t * 64], nib);
    if (s < bs) bs = s, best = t;
  }
  *score = bs;
  return best;
}

int Nibble(const uint8_t* tmpl, int p) { return p % 2 == 0 ? tmpl[p / 2] >> 4 : tmpl[p / 2] & 15; }
void SetNibble(uint8_t* tmpl, int p, int v) {
  if (p % 2 == 0) tmpl[p / 2] = (uint8_t)(v << 4 | (tmpl[p / 2] & 15));
  else tmpl[p / 2] = (uint8_t)((tmpl[p / 2] & 0xF0) | v);
}

// What the decision on a sample is worth: a right code on a returnable Latin glyph, against a code
// on a half or a wrong code.
struct Worth {
  double right, half, wrong;
  double Of(const HalfSample& s, int code) const {
    if (code == 0) return 0;
    if (s.ch == 0) return -half;
    return code == (uint8_t)s.ch ? (strchr(kNever, s.ch) ? 0 : right) : -wrong;
  }
};

// Tunes single nibbles for what Half_Rec decides: each template in turn, each nibble to the value
// whose decisions over all samples are worth most. Only samples whose score of the template is near
// the acceptance are decided again (the template cannot change the others' codes).
void TuneDecisions(const std::vector<HalfSample>& samples, const Worth& worth, int threads, std::vector<uint8_t>* lib) {
  const size_t n = samples.size();
  std::vector<int> scores(n * HALF_TEMPLATES);
  std::vector<int> code(n);
  ParallelFor(threads, (int)n, [&](int, int s) {
    HalfTemplateScores(lib->data(), &samples[s].features, &scores[(size_t)s * HALF_TEMPLATES]);
    code[s] = Decide(samples[s], &scores[(size_t)s * HALF_TEMPLATES]);
  });
  for (int sweep = 0; sweep < kDecisionSweeps; ++sweep)
    for (int t = 0; t < HALF_TEMPLATES; ++t) {
      if (t == 41 || t == 42) continue;
      const char c = half_str[t];
      // Score-lowering rules look at the colon, semicolon, slash and grave accent above the limit.
      const int reach = strchr(":;/`", c) ? 100 : kAccept + 2;
      uint8_t* tmpl = &(*lib)[(size_t)t * 64];
      std::vector<int> near;
      auto gather = [&] {
        near.clear();
        for (size_t s = 0; s < n; ++s)
          if (scores[s * HALF_TEMPLATES + t] <= reach) near.push_back((int)s);
      };
      gather();
      for (int p = 0; p < 128; ++p) {
        const int cur = Nibble(tmpl, p);
        double gain[16] = {0};
        ParallelFor(threads, 16, [&](int, int v) {
          if (v == cur) return;
          double g = 0;
          int local[HALF_TEMPLATES];
          for (int s : near) {
            const HalfSample& x = samples[s];
            const int d = Distw(v, x.nib[p]) - Distw(cur, x.nib[p]);
            if (d == 0) continue;
            const int* row = &scores[(size_t)s * HALF_TEMPLATES];
            memcpy(local, row, sizeof local);
            local[t] += d;
            const int now = Decide(x, local);
            if (now != code[s]) g += worth.Of(x, now) - worth.Of(x, code[s]);
          }
          gain[v] = g;
        });
        int bestV = cur;
        for (int v = 0; v < 16; ++v)
          if (gain[v] > gain[bestV] + 1e-9) bestV = v;
        if (bestV == cur) continue;
        SetNibble(tmpl, p, bestV);
        for (size_t s = 0; s < n; ++s) {
          const int d = Distw(bestV, samples[s].nib[p]) - Distw(cur, samples[s].nib[p]);
          if (d == 0) continue;
          int* row = &scores[s * HALF_TEMPLATES];
          row[t] += d;
          if (std::min(row[t], row[t] - d) <= reach) code[s] = Decide(samples[s], row);
        }
        gather();
      }
    }
}

// Codes that the templates give a set of samples: right, other and those on halves.
struct Tally {
  int tried = 0, right = 0, wrong = 0, halves = 0, fires = 0;
  std::map<char, int> misses;
  int ownAbove = 0, ownRejected = 0;  // misses: own best score above the limit, or within it
};

Tally Count(const std::vector<HalfSample>& samples, const std::vector<uint8_t>& lib) {
  Tally t;
  int scores[HALF_TEMPLATES];
  for (const HalfSample& s : samples) {
    HalfTemplateScores(lib.data(), &s.features, scores);
    const int code = Decide(s, scores);
    if (s.ch == 0) {
      ++t.halves;
      t.fires += code != 0;
      continue;
    }
    if (strchr(kNever, s.ch)) continue;
    ++t.tried;
    if (code == (uint8_t)s.ch) ++t.right;
    else {
      t.wrong += code != 0;
      ++t.misses[s.ch];
      int own = 1 << 30;
      for (int k = 0; k < HALF_TEMPLATES; ++k)
        if (half_str[k] == s.ch) own = std::min(own, scores[k]);
      if (own > kAccept) ++t.ownAbove;
      else ++t.ownRejected;
    }
  }
  return t;
}

// The code a sample would get if the templates of its own character matched it perfectly and every
// other template failed: what the shape and size tests let through at best.
bool Reachable(const HalfSample& s) {
  int scores[HALF_TEMPLATES];
  for (int t = 0; t < HALF_TEMPLATES; ++t) scores[t] = half_str[t] == s.ch ? 0 : 200;
  return Decide(s, scores) == (uint8_t)s.ch;
}

}  // namespace

void BuildHalfWidthTemplates(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                             Report* report) {
  std::map<char, std::vector<int>> positions;
  for (int t = 0; t < HALF_TEMPLATES; ++t) positions[half_str[t]].push_back(t);
  std::vector<uint8_t>& lib = model->halfTemplates;
  lib.assign((size_t)HALF_TEMPLATES * 64, 0xFF);
  std::vector<char> chars;
  for (auto& kv : positions) chars.push_back(kv.first);
  const int threads = std::max(1, settings.threads);
  WorkRecords work(threads);

  std::vector<HalfSample> neg;
  {
    const FontSet fonts = std::move(OpenFontsPerThread(ChineseTrain, 1)[0]);
    std::vector<std::vector<HalfSample>> perFont(kFontCount);
    ParallelFor(threads, kFontCount, [&](int worker, int f) {
      if (fonts[f]) AddHalves(classes, *fonts[f], 13, {30, 44}, work.records[worker], &perFont[f]);
    });
    for (auto& v : perFont) neg.insert(neg.end(), v.begin(), v.end());
  }
  const int negatives = (int)neg.size();
  // Per nibble place and value, the mean nibble distance of the halves.
  std::vector<double> negCost(128 * 15, 0.0);
  for (int p = 0; p < 128; ++p)
    for (int v = 0; v < 15; ++v) {
      double c = 0;
      for (const HalfSample& s : neg) c += Distw(v, s.nib[p]);
      negCost[p * 15 + v] = c / std::max(1, negatives);
    }
  // The samples of each character's training renders, grouped when it has several templates.
  std::vector<std::vector<HalfSample>> prof(chars.size());
  std::vector<std::vector<int>> member(chars.size());
  const std::vector<FontSet> latinFonts = OpenFontsPerThread(LatinTrain, threads);
  ParallelFor(threads, (int)chars.size(), [&](int worker, int i) {
    const char ch = chars[i];
    const size_t places = positions[ch].size();
    prof[i] = LatinSamples((uint8_t)ch, latinFonts[worker], settings.variants * 4, false, settings, work.records[worker]);
    const int n = (int)prof[i].size();
    member[i].assign(n, 0);
    if (places > 1 && n > 0) {
      // KMeans works on 64-vectors: fold the 128 nibbles into 64 pairs for the grouping only.
      std::vector<float> folded((size_t)n * 64);
      for (int s = 0; s < n; ++s)
        for (int p = 0; p < 64; ++p) folded[(size_t)s * 64 + p] = prof[i][s].nib[2 * p] * 16.f + prof[i][s].nib[2 * p + 1];
      member[i] = KMeans(folded, std::min((int)places, n), settings.seed + 67 + ch, 15, 1).assignment;
    }
  });
  // Templates for one weight of the halves.
  auto train = [&](double weight) {
    std::vector<uint8_t> out((size_t)HALF_TEMPLATES * 64, 0xFF);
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
              if (member[i][s] == group) cost += Distw(v, prof[i][s].nib[p]), ++count;
            if (count == 0) break;
            cost = cost / count - weight * negCost[p * 15 + v];
            if (cost < bestCost) bestCost = cost, bestV = v;
          }
          SetNibble(tmpl, p, bestV);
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
    for (const HalfSample& h : neg) {
      int score = 0;
      BestTemplate(lib, h.nib, &score);
      fires += score <= kAccept;
    }
    if (fires <= kMaxHalfMatches * negatives) {
      chosen = weight;
      break;
    }
  }
  lib = train(chosen);

  // Then each template's nibbles are tuned one at a time for its score: as many of the character's
  // samples as possible within the acceptance score, as few halves, each side with a margin of
  // kMargin.
  std::vector<std::pair<int, int>> placeOf(HALF_TEMPLATES);  // (character, group) of each template
  for (size_t i = 0; i < chars.size(); ++i) {
    const std::vector<int>& pos = positions[chars[i]];
    for (size_t k = 0; k < pos.size(); ++k) placeOf[pos[k]] = {(int)i, (int)(k % std::max<size_t>(1, std::min(pos.size(), member[i].size())))};
  }
  ParallelFor(threads, HALF_TEMPLATES, [&](int, int t) {
    const int i = placeOf[t].first, group = placeOf[t].second;
    std::vector<const uint8_t*> own;
    for (size_t s = 0; s < member[i].size(); ++s)
      if (member[i][s] == group) own.push_back(prof[i][s].nib);
    if (own.empty()) return;
    uint8_t* tmpl = &lib[(size_t)t * 64];
    std::vector<int> ownScore(own.size()), negScore(negatives);
    for (size_t s = 0; s < own.size(); ++s) ownScore[s] = Score(tmpl, own[s]);
    for (int h = 0; h < negatives; ++h) negScore[h] = Score(tmpl, neg[h].nib);
    auto gain = [&](int ownHits, int negFires) { return (double)ownHits / own.size() - kHalfPenalty * negFires / std::max(1, negatives); };
    for (int sweep = 0; sweep < 3; ++sweep)
      for (int p = 0; p < 128; ++p) {
        const int cur = Nibble(tmpl, p);
        int bestV = cur;
        double best = -1e300;
        for (int v = 0; v < 16; ++v) {
          int hits = 0, fires = 0;
          for (size_t s = 0; s < own.size(); ++s)
            hits += ownScore[s] + Distw(v, own[s][p]) - Distw(cur, own[s][p]) <= kAccept - kMargin;
          for (int h = 0; h < negatives; ++h) {
            const uint8_t x = neg[h].nib[p];
            fires += negScore[h] + Distw(v, x) - Distw(cur, x) <= kAccept + kMargin;
          }
          const double g = gain(hits, fires);
          if (g > best + 1e-12) best = g, bestV = v;
        }
        if (bestV == cur) continue;
        for (size_t s = 0; s < own.size(); ++s) ownScore[s] += Distw(bestV, own[s][p]) - Distw(cur, own[s][p]);
        for (int h = 0; h < negatives; ++h) negScore[h] += Distw(bestV, neg[h].nib[p]) - Distw(cur, neg[h].nib[p]);
        SetNibble(tmpl, p, bestV);
      }
  });

  // Last, the nibbles are tuned for what Half_Rec decides after its shape and size tests.
  std::vector<HalfSample> all;
  int latin = 0;
  for (const auto& v : prof) all.insert(all.end(), v.begin(), v.end()), latin += (int)v.size();
  all.insert(all.end(), neg.begin(), neg.end());
  const Tally before = Count(all, lib);
  const Worth worth = {1.0 / std::max(1, latin), kDecidedHalfCost / std::max(1, negatives), kDecidedWrongCost / std::max(1, latin)};
  TuneDecisions(all, worth, threads, &lib);
  const Tally after = Count(all, lib);
  report->Add("half-width templates: %d, trained against %d halves of Chinese glyphs with weight %.1f, then for Half_Rec's"
              " decisions: training renders of the characters it may return %.1f %% right codes (%.1f %% before), halves %.2f %% codes (%.2f %% before)",
              HALF_TEMPLATES, negatives, chosen, 100.0 * after.right / std::max(1, after.tried),
              100.0 * before.right / std::max(1, before.tried), 100.0 * after.fires / std::max(1, after.halves),
              100.0 * before.fires / std::max(1, before.halves));

  // Held-out Latin faces, per face, over the characters the classifier may return, and halves of
  // held-out Chinese glyphs (every 7th class below 6722, 44 pixels) in the faces that have them.
  const FontSet test = std::move(OpenFontsPerThread([](FontRole r) { return r == kTestLatin; }, 1)[0]);
  for (int f = 0; f < kFontCount; ++f) {
    if (!test[f]) continue;
    FontSet one(kFontCount);
    std::string error;
    one[f] = FontFace::Open(kFonts[f].path, kFonts[f].family, &error);
    if (!one[f]) continue;
    std::vector<HalfSample> samples;
    int reachable = 0;
    std::string refused;
    for (char ch : chars) {
      if (strchr(kNever, ch)) continue;
      std::vector<HalfSample> s = LatinSamples((uint8_t)ch, one, 5, true, settings, work.records[0]);
      int r = 0;
      for (const HalfSample& x : s) r += Reachable(x);
      reachable += r;
      if ((int)s.size() - r >= 3) refused += ch;
      samples.insert(samples.end(), s.begin(), s.end());
    }
    AddHalves(classes, *one[f], 7, {44}, work.records[0], &samples);
    const Tally t = Count(samples, lib);
    std::string missed;
    for (const auto& e : t.misses)
      if (e.second >= 3) missed += e.first;
    report->Add("half-width held out %s (%d renders of 24 to 44 px): %.1f %% right codes, %.1f %% other codes; the shape and"
                " size tests let %.1f %% through at best and refuse in 3 sizes or more %s; misses with the own templates above"
                " the limit %d, within it %d; halves of Chinese glyphs %.2f %% codes (%d of %d); missed in 3 sizes or more: %s",
                test[f]->name().c_str(), t.tried, 100.0 * t.right / std::max(1, t.tried), 100.0 * t.wrong / std::max(1, t.tried),
                100.0 * reachable / std::max(1, t.tried), refused.empty() ? "none" : refused.c_str(), t.ownAbove, t.ownRejected,
                100.0 * t.fires / std::max(1, t.halves), t.fires, t.halves, missed.empty() ? "none" : missed.c_str());
  }
}

}  // namespace mkmodels
