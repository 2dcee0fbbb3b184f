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
// Cost of a template nibble over its samples above which it matches any value (15).
const double kAnyCost = 0.5;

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
  FontSet fonts;
  std::string error;
  if (!OpenFonts(wanted, &fonts, &error)) {
    fprintf(stderr, "mkmodels: %s\n", error.c_str());
    exit(1);
  }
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

}  // namespace

void BuildHalfWidthTemplates(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                             Report* report) {
  std::map<char, std::vector<int>> positions;
  for (int t = 0; t < kHalfTemplates; ++t) positions[kHalfStr[t]].push_back(t);
  std::vector<uint8_t>& lib = model->halfTemplates;
  lib.assign((size_t)kHalfTemplates * 64, 0xFF);
  std::vector<char> chars;
  for (auto& kv : positions) chars.push_back(kv.first);
  ParallelFor(settings.threads, (int)chars.size(), [&](int, int i) {
    const char ch = chars[i];
    const std::vector<int>& pos = positions[ch];
    const std::vector<uint8_t> prof = Profiles((uint8_t)ch, LatinTrain, settings.variants * 4, false, settings);
    const int n = (int)(prof.size() / 128);
    if (n == 0) return;
    // Several templates of one character: k-means of its profiles, one template per centre.
    std::vector<float> pts(prof.begin(), prof.end());
    std::vector<int> member(n, 0);
    if (pos.size() > 1) {
      // KMeans works on 64-vectors: fold the 128 nibbles into 64 pairs for the grouping only.
      std::vector<float> folded((size_t)n * 64);
      for (int s = 0; s < n; ++s)
        for (int p = 0; p < 64; ++p) folded[(size_t)s * 64 + p] = pts[(size_t)s * 128 + 2 * p] * 16.f + pts[(size_t)s * 128 + 2 * p + 1];
      member = KMeans(folded, std::min((int)pos.size(), n), settings.seed + 67 + ch, 15, 1).assignment;
    }
    for (size_t k = 0; k < pos.size(); ++k) {
      uint8_t* tmpl = &lib[(size_t)pos[k] * 64];
      const int group = (int)(k % std::max(1, std::min((int)pos.size(), n)));
      for (int p = 0; p < 128; ++p) {
        int bestV = 15;
        double bestCost = 1e300;
        int count = 0;
        for (int v = 0; v < 15; ++v) {
          double cost = 0;
          count = 0;
          for (int s = 0; s < n; ++s)
            if (member[s] == group) cost += Distw(v, prof[(size_t)s * 128 + p]), ++count;
          if (cost < bestCost) bestCost = cost, bestV = v;
        }
        if (count == 0 || bestCost / count > kAnyCost) bestV = 15;
        if (p % 2 == 0) tmpl[p / 2] = (uint8_t)(bestV << 4 | (tmpl[p / 2] & 15));
        else tmpl[p / 2] = (uint8_t)((tmpl[p / 2] & 0xF0) | bestV);
      }
    }
  });

  // Hit rate on held-out Latin faces over the characters the classifier may return.
  const char* never = "&*kfJ'pj";
  int hits = 0, tried = 0;
  for (char ch : chars) {
    if (strchr(never, ch)) continue;
    const std::vector<uint8_t> prof = Profiles((uint8_t)ch, LatinTest, 3, true, settings);
    for (size_t s = 0; s * 128 < prof.size(); ++s) {
      int score = 0;
      const int t = BestTemplate(lib, &prof[s * 128], &score);
      ++tried;
      if (t >= 0 && kHalfStr[t] == ch && score <= kAccept) ++hits;
    }
  }
  // False fires: left and right halves of held-out Chinese glyphs (every 7th level-1 class).
  FontSet fonts;
  std::string error;
  OpenFonts(ChineseTest, &fonts, &error);
  int fires = 0, halves = 0;
  uint8_t smp[1024], nib[128];
  for (int f = 0; f < kFontCount; ++f) {
    if (!fonts[f]) continue;
    for (int c = 0; c < 3755; c += 7) {
      Bitmap grey, ink;
      if (!fonts[f]->RenderGrey(classes[c].unicode, 44, 0, &grey)) continue;
      Degradation d;
      Rng rng(1);
      if (!Degrade(grey, d, &rng, &ink)) continue;
      for (int side = 0; side < 2; ++side) {
        Bitmap half;
        half.width = ink.width / 2;
        half.height = ink.height;
        half.pixels.resize((size_t)half.width * half.height);
        for (int y = 0; y < half.height; ++y)
          for (int x = 0; x < half.width; ++x) half.pixels[(size_t)y * half.width + x] = ink.at(x + side * (ink.width - half.width), y);
        if (!CropToInk(&half) || half.height < 3) continue;
        Sample32(half, smp);
        Profile(smp, nib);
        int score = 0;
        BestTemplate(lib, nib, &score);
        ++halves;
        if (score <= kAccept) ++fires;
      }
    }
  }
  report->Add("half-width templates: %d; template hit rate on held-out Latin faces %.1f %% (%d of %d renders of 24, 34, 44 px);"
              " fire rate on halves of held-out Chinese glyphs %.1f %% (%d of %d); before the classifier's shape and size tests",
              kHalfTemplates, 100.0 * hits / std::max(1, tried), hits, tried, 100.0 * fires / std::max(1, halves), fires, halves);
}

}  // namespace mkmodels
