// The built model on glyphs it never saw: held-out faces at 10.5 pt and 300 dpi through the page's
// normalisation, accept rates at the character check's limit over sizes 12 to 150 pixels, and the
// refusal of every kind of negative.
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <initializer_list>
#include <map>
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
  int n = 0, top1 = 0, top10 = 0, accepted = 0, outsideClusters = 0;
  void Add(const Tally& t) {
    n += t.n;
    outsideClusters += t.outsideClusters;
    top1 += t.top1;
    top10 += t.top10;
    accepted += t.accepted;
  }
};

// Whether a Chinese class has a member in the five clusters nearest the feature, as the first
// level of the Chinese classifier picks them: a class outside them cannot be a candidate.
bool InNearestClusters(const Model& m, const uint8_t* feature, int cls) {
  std::vector<std::pair<int32_t, int>> d;
  for (int c = 0; c < (int)mvmp30::kChineseClusters; ++c)
    d.push_back({mvmp30::Distance64(feature, &m.db[mvmp30::kChineseCentreOffset + (size_t)c * kFeat]), c});
  std::partial_sort(d.begin(), d.begin() + 5, d.end());
  for (int k = 0; k < 5; ++k)
    for (uint32_t i = m.hzcclSize[d[k].second]; i < m.hzcclSize[d[k].second + 1]; ++i)
      if (m.pfcod[i] == cls) return true;
  return false;
}

double Pct(int a, int n) { return n ? 100.0 * a / n : 0.0; }

uint64_t GlyphHash(const uint8_t* glyph) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < 64 * 64; ++i) h = (h ^ glyph[i]) * 1099511628211ull;
  return h;
}

// A held-out character render as the page would hand it over: its normalised glyph (by hash) and
// its feature, for telling which negatives the normalisation makes into real characters.
struct Render {
  uint64_t glyph = 0;
  uint8_t feature[kFeat];
};

// A template that accepts a character within the training glyphs' own distance to their templates
// (their 99th percentile, which the compression's scale sets) accepts every blob within this
// squared distance of that character too: (sqrt(6000) - sqrt(training distance))^2, rounded down.
int32_t ForcedRadius() {
  const double r = sqrt(6000.0) - sqrt(kTrainingDistance);
  return (int32_t)(r * r);
}

// The recogniser's answer for a blob, as the character check asks it, with the blob's normalised
// glyph (by hash) and feature kept in *render; true when the glyph is no near-solid box.
bool Recognise(void* handle, const Bitmap& ink, Render* render, unsigned short* result) {
  uint8_t glyph[64 * 64];
  NormaliseBlob(ink, glyph);
  render->glyph = GlyphHash(glyph);
  const bool shaped = InkShare(glyph) < kNearSolidShare;  // before the extraction thickens its strokes
  MVMP30_EXTRACTFTR(handle, glyph, render->feature);
  MVMP30_CHAR_RECG_64(handle, render->feature, result);
  return shaped;
}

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

// Of the accepted negatives of a kind, those that the page's normalisation makes into a held-out
// character: the same normalised glyph, or a feature so near one that any template set serving
// that character as it serves its training glyphs accepts them too, or within the training
// glyphs' distance of one.
void ReportForced(int kind, const std::vector<int>& made, const std::vector<int>& refused, const std::vector<Render>& blob,
                  const std::vector<Render>& heldOut, int threads, Report* report) {
  const int count = (int)made.size();
  std::vector<int32_t> nearestD(count, -1);
  std::vector<uint8_t> same(count, 0);
  ParallelFor(threads, count, [&](int, int i) {
    if (!made[i] || refused[i]) return;
    int32_t d = INT32_MAX;
    for (const Render& r : heldOut) {
      d = std::min(d, mvmp30::Distance64(blob[i].feature, r.feature));
      same[i] |= r.glyph == blob[i].glyph;
    }
    nearestD[i] = d;
  });
  const int32_t forced = ForcedRadius();
  int accepted = 0, sameGlyph = 0, inForced = 0, inTraining = 0;
  std::vector<int> d;
  for (int i = 0; i < count; ++i) {
    if (nearestD[i] < 0) continue;
    ++accepted;
    sameGlyph += same[i];
    inForced += same[i] || nearestD[i] <= forced;
    inTraining += nearestD[i] <= (int32_t)kTrainingDistance;
    d.push_back(nearestD[i]);
  }
  const int n = (int)std::count(made.begin(), made.end(), 1);
  report->Add("  %s accepted, against %zu held-out character renders (no near-solid box): %d the same normalised glyph "
              "as one, %d within a squared distance of %d of one (forced: every template that accepts that character "
              "within the training distance %.0f accepts them), %d within the training distance; refusal without the "
              "forced ones at most %.2f %%, without those within the training distance %.2f %% (nearest character %s)",
              NegativeName(kind), heldOut.size(), sameGlyph, inForced, forced, kTrainingDistance, inTraining,
              Pct(n - inForced, n), Pct(n - inTraining, n), Percentiles(d, {10, 50, 90}).c_str());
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
  std::vector<Render> heldOut;  // every held-out render below that is no near-solid box
  for (int f = 0; f < kFontCount; ++f) {
    if (kFonts[f].role != kTestCjk) continue;
    std::vector<Tally> per(classCount);
    std::vector<Render> clean(9578);
    std::vector<uint8_t> have(9578, 0);
    ParallelFor(s.threads, 9578, [&](int t, int c) {
      const mkmodels::FontFace* face = fonts[t][f].get();
      if (!face->HasChar(list.classes[c].unicode)) return;
      Rng rng(1);
      Bitmap ink;
      if (!RenderSample(*face, list.classes[c].unicode, DrawSampleDegradation(&rng, 0, 44, 44), &rng, &ink)) return;
      unsigned short r[30];
      have[c] = Recognise(handles[t], ink, &clean[c], r);
      const uint8_t* feature = clean[c].feature;
      Tally& y = per[c];
      y.n = 1;
      y.top1 = r[0] == c;
      for (int k = 0; k < 10; ++k) y.top10 |= r[k] == c;
      y.accepted = r[20] < kLimit;
      y.outsideClusters = !y.top10 && c < (int)mvmp30::kChineseClasses && !InNearestClusters(model, feature, c);
    });
    for (int c = 0; c < 9578; ++c)
      if (have[c]) heldOut.push_back(clean[c]);
    std::string line = std::string("held out ") + fonts[0][f]->name() + ":";
    for (const Range& range : ranges) {
      Tally t;
      for (int c = range.first; c <= range.last; ++c) t.Add(per[c]);
      if (t.n < 50) continue;
      char part[240];
      snprintf(part, sizeof part, " %s %d glyphs, top-1 %.2f %%, top-10 %.2f %% (%d of the misses outside the five nearest clusters), accepted %.2f %%;", range.name, t.n,
               Pct(t.top1, t.n), Pct(t.top10, t.n), t.outsideClusters, Pct(t.accepted, t.n));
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
    std::vector<int> seen(chars.size() * sizes, 0), ok(chars.size() * sizes, 0), solid(chars.size() * sizes, 0),
        okSolid(chars.size() * sizes, 0);
    std::vector<std::vector<int>> best(chars.size() * sizes);
    std::vector<std::vector<Render>> renders(chars.size() * sizes);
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
        Render one;
        const bool nearSolid = !Recognise(handles[t], ink, &one, r);
        solid[i] += nearSolid;
        ++seen[i];
        ok[i] += r[20] < kLimit;
        okSolid[i] += nearSolid && r[20] < kLimit;
        best[i].push_back(r[20]);
        // Near-solid renders must be refused (solid boxes are), so they make no negative a character.
        if (!nearSolid) renders[i].push_back(one);
      }
    });
    int n = 0, a = 0, boxes = 0, boxesAccepted = 0;
    std::vector<int> all;
    for (size_t i = 0; i < seen.size(); ++i) {
      n += seen[i], a += ok[i], boxes += solid[i], boxesAccepted += okSolid[i];
      all.insert(all.end(), best[i].begin(), best[i].end());
      heldOut.insert(heldOut.end(), renders[i].begin(), renders[i].end());
    }
    report->Add("accepted at the limit %d: %s of held-out faces, heights 12 to 150 pixels: %.2f %% of %d (best distance %s); "
                "%d of them normalise to near-solid boxes",
                kLimit, kind == 0 ? "CJK characters" : "Latin letters and digits", Pct(a, n), n,
                Percentiles(all, {50, 90, 95, 98, 99}).c_str(), boxes);
    if (kind == 1) {
      // Which letters are refused, most refused first, and which normalise to near-solid boxes
      // (those the model must refuse, as it refuses solid boxes).
      auto byLetter = [&](auto count) {
        std::vector<std::pair<int, uint32_t>> list;
        for (size_t c = 0; c < chars.size(); ++c) {
          int m = 0;
          for (int k = 0; k < sizes; ++k) m += count(c * sizes + k);
          if (m) list.push_back({-m, chars[c]});
        }
        std::sort(list.begin(), list.end());
        std::string text;
        for (const auto& m : list) text += " " + std::string(1, (char)m.second) + ":" + std::to_string(-m.first);
        return text;
      };
      report->Add("Latin letters and digits refused (of %d renders each):%s", sizes * 4,
                  byLetter([&](size_t i) { return seen[i] - ok[i]; }).c_str());
      report->Add("Latin letters and digits that normalise to near-solid boxes (must be refused; %d of them accepted):%s",
                  boxesAccepted, byLetter([&](size_t i) { return solid[i]; }).c_str());
      report->Add("accepted at the limit %d: Latin letters and digits that do not normalise to near-solid boxes: %.2f %% "
                  "of %d; refused among them:%s",
                  kLimit, Pct(a - boxesAccepted, n - boxes), n - boxes,
                  byLetter([&](size_t i) { return seen[i] - ok[i] - (solid[i] - okSolid[i]); }).c_str());
    }
  }

  // Negatives, 2,000 of each kind; touching pairs are drawn from held-out faces.
  std::vector<uint32_t> pairChars;
  for (int c = 0; c < 3755; c += 3) pairChars.push_back(list.classes[c].unicode);
  // The pairs' faces: the held-out CJK ones of each worker (a set holds only those).
  std::vector<FontSet> cjkFaces;
  for (int t = 0; t < s.threads; ++t) cjkFaces.push_back(OpenFonts([](FontRole r) { return r == kTestCjk; }));
  for (int kind = 0; kind < kNegativeKinds; ++kind) {
    const int count = 2000;
    std::vector<int> made(count, 0), refused(count, 0), best(count, -1), nearest(count, -1);
    std::vector<Render> blob(count);
    ParallelFor(s.threads, count, [&](int t, int i) {
      Bitmap ink;
      if (!MakeNegative(kind, mkmodels::SampleSeed(s.seed ^ 0x4e47, kind, i, 0), cjkFaces[t], pairChars, &ink)) return;
      unsigned short r[30];
      Recognise(handles[t], ink, &blob[i], r);
      made[i] = 1;
      refused[i] = r[20] >= kLimit;
      best[i] = r[20];
      nearest[i] = r[0];
    });
    int n = 0, a = 0;
    std::vector<int> all;
    for (int i = 0; i < count; ++i) {
      n += made[i], a += refused[i];
      if (made[i]) all.push_back(best[i]);
    }
    report->Add("refused at the limit %d: %s %.2f %% of %d (best distance %s)%s", kLimit, NegativeName(kind), Pct(a, n), n,
                Percentiles(all, {1, 2, 5, 10, 50}).c_str(), kind == kSolidBox && a < n ? "; the rest of the solid boxes are accepted" : "");
    // The classes that accept them: where the templates lie among the blobs.
    std::map<int, int> by;
    for (int i = 0; i < count; ++i)
      if (made[i] && !refused[i]) ++by[nearest[i]];
    std::vector<std::pair<int, int>> top;
    for (const auto& b : by) top.push_back({-b.second, b.first});
    std::sort(top.begin(), top.end());
    std::string text;
    for (size_t i = 0; i < top.size() && i < 12; ++i) {
      char part[40];
      const int c = top[i].second;
      const uint32_t u = c < classCount ? list.classes[c].unicode : 0;
      snprintf(part, sizeof part, " U+%04X:%d", u, -top[i].first);
      text += part;
    }
    if (!top.empty()) report->Add("  %s accepted as (class: count, of %zu classes):%s", NegativeName(kind), top.size(), text.c_str());
    if (n > a) ReportForced(kind, made, refused, blob, heldOut, s.threads, report);
  }
  for (void*& h : handles) MVMP30_Exit(&h);
}

int EvaluateBuiltin(const Settings& s) {
  ClassSetList list;
  std::string error;
  if (!BuildClasses(s.root + "/ocr/tools/mkmodels/data", &list, &error)) {
    fprintf(stderr, "mkmp30: %s\n", error.c_str());
    return 1;
  }
  const mvmp30::CodeTables& c = mvmp30::BuiltinCodeTables();
  Model m;
  m.db.assign(mvmp30::BuiltinModel(), mvmp30::BuiltinModel() + mvmp30::kModelBytes);
  m.hzcclSize.assign(c.hzcclSize, c.hzcclSize + mvmp30::kChineseClusters + 1);
  m.pfcod.assign(c.pfcod, c.pfcod + mvmp30::kChineseMembers);
  m.hzfontSize.assign(c.hzfontSize, c.hzfontSize + mvmp30::kChineseClasses);
  m.hzfcntPos.assign(c.hzfcntPos, c.hzfcntPos + mvmp30::kChineseClasses);
  m.hkcclSize.assign(c.hkcclSize, c.hkcclSize + mvmp30::kSecondSetClusters + 1);
  m.hkcode.assign(c.hkcode, c.hkcode + mvmp30::kSecondSetMembers);
  Report report;
  Evaluate(list, m, s, &report);
  return 0;
}

}  // namespace mkmp30
