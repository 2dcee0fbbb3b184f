// The built model on glyphs it never saw: held-out faces at 10.5 pt and 300 dpi through the page's
// normalisation, accept rates at the character check's limit over sizes 12 to 150 pixels, and the
// refusal of every kind of negative.
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "augment.h"
#include "mkmp30.h"
#include "mp30.h"
#include "parallel.h"

namespace mkmp30 {

namespace {

using mkmodels::Bitmap;
using mkmodels::Rng;
using mkmodels::ParallelFor;

const int kLimit = 375;  // the character check accepts a best distance below this

struct Tally {
  int n = 0, top1 = 0, top10 = 0, accepted = 0;
  void Add(const Tally& t) {
    n += t.n;
    top1 += t.top1;
    top10 += t.top10;
    accepted += t.accepted;
  }
};

// The recogniser's answer for a blob, as the character check asks it.
void Recognise(void* handle, const Bitmap& ink, unsigned short* result) {
  uint8_t glyph[64 * 64];
  NormaliseBlob(ink, glyph);
  MVMP30_CHAR_RECG_BITMAP64(handle, glyph, result);
}

double Pct(int a, int n) { return n ? 100.0 * a / n : 0.0; }

// Percentiles of best reported distances, for placing the limit.
std::string Percentiles(std::vector<int> d, std::initializer_list<int> at) {
  std::string s;
  if (d.empty()) return s;
  std::sort(d.begin(), d.end());
  for (int p : at) {
    char part[48];
    snprintf(part, sizeof part, "%s%d%%: %d", s.empty() ? "" : ", ", p, d[std::min(d.size() - 1, d.size() * p / 100)]);
    s += part;
  }
  return s;
}

}  // namespace

void Evaluate(const ClassSetList& list, const Model& model, const Settings& s, Report* report) {
  const mvmp30::CodeTables codes = {model.hzcclSize.data(), model.pfcod.data(), model.hzfontSize.data(),
                                    model.hzfcntPos.data(), model.hkcclSize.data(), model.hkcode.data()};
  std::vector<void*> handles(s.threads, nullptr);
  for (void*& h : handles)
    if (!mvmp30::InitialWithModel(&h, model.db.data(), &codes)) {
      fprintf(stderr, "mkmp30: no memory for the evaluation\n");
      return;
    }
  std::vector<FontSet> fonts;
  for (int t = 0; t < s.threads; ++t) fonts.push_back(OpenFonts([](FontRole r) { return r == kTestCjk || r == kTestLatin; }));
  const int classCount = (int)list.classes.size();

  // Held-out CJK faces, clean renders at 44 pixels (10.5 pt at 300 dpi), by class range.
  struct Range {
    const char* name;
    int first, last;
  } ranges[] = {{"GB 2312", 0, 6762}, {"traditional", 6763, 8794}, {"second set", 8795, 9543}};
  for (int f = 0; f < kFontCount; ++f) {
    if (kFonts[f].role != kTestCjk) continue;
    std::vector<Tally> per(classCount);
    ParallelFor(s.threads, 9578, [&](int t, int c) {
      const mkmodels::FontFace* face = fonts[t][f].get();
      if (!face->HasChar(list.classes[c].unicode)) return;
      Rng rng(1);
      Bitmap ink;
      if (!RenderSample(*face, list.classes[c].unicode, DrawSampleDegradation(&rng, 0, 44, 44), &rng, &ink)) return;
      unsigned short r[30];
      Recognise(handles[t], ink, r);
      Tally& y = per[c];
      y.n = 1;
      y.top1 = r[0] == c;
      for (int k = 0; k < 10; ++k) y.top10 |= r[k] == c;
      y.accepted = r[20] < kLimit;
    });
    std::string line = std::string("held out ") + fonts[0][f]->name() + ":";
    for (const Range& range : ranges) {
      Tally t;
      for (int c = range.first; c <= range.last; ++c) t.Add(per[c]);
      if (t.n < 50) continue;
      char part[160];
      snprintf(part, sizeof part, " %s %d glyphs, top-1 %.2f %%, top-10 %.2f %%, accepted %.2f %%;", range.name, t.n,
               Pct(t.top1, t.n), Pct(t.top10, t.n), Pct(t.accepted, t.n));
      line += part;
    }
    line.pop_back();
    report->Add("%s", line.c_str());
  }

  // Acceptance over sizes: every 11th character class and the Latin letters and digits of the
  // held-out faces, heights 12 to 150 pixels, thresholded as a scan would be.
  std::vector<uint32_t> latin;
  for (uint32_t c = '0'; c <= '9'; ++c) latin.push_back(c);
  for (uint32_t c = 'A'; c <= 'Z'; ++c) latin.push_back(c);
  for (uint32_t c = 'a'; c <= 'z'; ++c) latin.push_back(c);
  const int sizes = 8;
  for (int kind = 0; kind < 2; ++kind) {
    std::vector<uint32_t> chars;
    if (kind == 0)
      for (int c = 0; c < 9578; c += 11) chars.push_back(list.classes[c].unicode);
    else
      chars = latin;
    std::vector<int> seen(chars.size() * sizes, 0), ok(chars.size() * sizes, 0);
    std::vector<std::vector<int>> best(chars.size() * sizes);
    ParallelFor(s.threads, (int)(chars.size() * sizes), [&](int t, int i) {
      const uint32_t u = chars[i / sizes];
      Rng rng(mkmodels::SampleSeed(s.seed ^ 0xe7a1, (int)u, i % sizes, kind));
      const int px = (int)(12 * pow(150.0 / 12, (i % sizes) / (double)(sizes - 1)) + 0.5);
      for (int f = 0; f < kFontCount; ++f) {
        if (kFonts[f].role != (kind == 0 ? kTestCjk : kTestLatin)) continue;
        const mkmodels::FontFace* face = fonts[t][f].get();
        mkmodels::Degradation d;
        d.pixels = px;
        d.threshold = 96 + rng.Below(64);
        Bitmap ink;
        if (!face->HasChar(u) || !RenderSample(*face, u, d, &rng, &ink)) continue;
        unsigned short r[30];
        Recognise(handles[t], ink, r);
        ++seen[i];
        ok[i] += r[20] < kLimit;
        best[i].push_back(r[20]);
      }
    });
    int n = 0, a = 0;
    std::vector<int> all;
    for (size_t i = 0; i < seen.size(); ++i) n += seen[i], a += ok[i], all.insert(all.end(), best[i].begin(), best[i].end());
    report->Add("accepted at the limit %d: %s of held-out faces, heights 12 to 150 pixels: %.2f %% of %d (best distance %s)",
                kLimit, kind == 0 ? "CJK characters" : "Latin letters and digits", Pct(a, n), n,
                Percentiles(all, {50, 90, 95, 98, 99}).c_str());
  }

  // Negatives, 2,000 of each kind; touching pairs are drawn from held-out faces.
  std::vector<uint32_t> pairChars;
  for (int c = 0; c < 3755; c += 3) pairChars.push_back(list.classes[c].unicode);
  // The pairs' faces: the held-out CJK ones of each worker (a set holds only those).
  std::vector<FontSet> cjkFaces;
  for (int t = 0; t < s.threads; ++t) cjkFaces.push_back(OpenFonts([](FontRole r) { return r == kTestCjk; }));
  for (int kind = 0; kind < kNegativeKinds; ++kind) {
    const int count = 2000;
    std::vector<int> made(count, 0), refused(count, 0), best(count, -1);
    ParallelFor(s.threads, count, [&](int t, int i) {
      Bitmap ink;
      if (!MakeNegative(kind, mkmodels::SampleSeed(s.seed ^ 0x4e47, kind, i, 0), cjkFaces[t], pairChars, &ink)) return;
      unsigned short r[30];
      Recognise(handles[t], ink, r);
      made[i] = 1;
      refused[i] = r[20] >= kLimit;
      best[i] = r[20];
    });
    int n = 0, a = 0;
    std::vector<int> all;
    for (int i = 0; i < count; ++i) {
      n += made[i], a += refused[i];
      if (made[i]) all.push_back(best[i]);
    }
    report->Add("refused at the limit %d: %s %.2f %% of %d (best distance %s)%s", kLimit, NegativeName(kind), Pct(a, n), n,
                Percentiles(all, {1, 2, 5, 10, 50}).c_str(), kind == kSolidBox ? "; the rest of the solid boxes are accepted" : "");
  }
  for (void*& h : handles) MVMP30_Exit(&h);
}

}  // namespace mkmp30
