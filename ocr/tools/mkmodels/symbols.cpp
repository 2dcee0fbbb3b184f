// Symbol templates of the MP50 model: 370 templates of the ASCII classes '!'..'z', placed so that the
// recogniser's fixed lists of tall and of wide template indices name tall and wide glyphs, and the
// 77 add-on templates with their classes; measured against halves of Chinese glyphs, and on request
// moved away from them.
#include <cmath>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <queue>
#include <set>

#include "chrec_cnrecog.h"
#include "glyph_features.h"
#include "kmeans.h"
#include "parallel.h"
#include "train.h"

namespace mkmodels {

namespace {

const int kSymbolTemplates = 370;
const int kAddTemplates = 77;
const int kFirstSymbol = 9578, kLastSymbol = 9667;
const int kMaxPerSymbol = 8;

bool LatinFont(FontRole r) { return r == kTrainLatin; }
bool ChineseFont(FontRole r) { return r == kTrainSimplified || r == kTrainTraditional; }

// The slots that the tall and the wide lists reach, as main and add-on indices.
void ListedSlots(std::set<int>* tallMain, std::set<int>* tallAdd, std::set<int>* wideMain, std::set<int>* wideAdd) {
  for (int i = 0; h_list[i] >= 0; ++i)
    (h_list[i] < kSymbolTemplates ? tallMain : tallAdd)->insert(h_list[i] < kSymbolTemplates ? h_list[i] : h_list[i] - kSymbolTemplates);
  for (int i = 0; w_list[i] >= 0; ++i)
    (w_list[i] < kSymbolTemplates ? wideMain : wideAdd)->insert(w_list[i] < kSymbolTemplates ? w_list[i] : w_list[i] - kSymbolTemplates);
}

struct ClassSamples {
  std::vector<float> points;
  int tall = 0, wide = 0, count = 0;
};

std::map<int, ClassSamples> Gather(const SampleBank& bank, const std::vector<uint8_t>& feat) {
  std::map<int, ClassSamples> out;
  for (size_t i = 0; i < bank.size(); ++i) {
    ClassSamples& s = out[bank.cls[i]];
    for (int k = 0; k < kFeature; ++k) s.points.push_back(feat[i * kFeature + k]);
    s.tall += bank.tall[i];
    s.wide += bank.wide[i];
    ++s.count;
  }
  return out;
}

// The segmentation reads a narrow piece of a Chinese line with the symbol templates and divides the
// distance by 5, so a half of a Chinese glyph near a symbol template scores below the whole glyph
// and the cut through the character wins. Halves closer than kRivalReach (the recogniser's 80 after
// that division) push the template they are nearest to away, at a cost of kRivalWeight own samples
// each: the templates settle where sum |t - own|^2 + w * sum max(0, reach - |t - half|^2) is least.
const double kRivalReach = 80.0 * 5 * 24;
const double kRivalWeight = 1.0;
const int kRivalRounds = 12;
const double kRivalSlack = 1.0;

// Only the punctuation and sign templates of the main set move. Letters and digits keep their
// centres, since the Chinese recogniser reads the Latin runs of mixed lines with them when no Western
// pass does; the add-on templates too, since the line rules tell full-width marks from half-width
// ones by them; moving either cost those readings more than it gained.
bool MovesFromHalves(int cls, bool addOn) {
  if (addOn || cls < kFirstSymbol || cls > kLastSymbol) return false;
  const char ch = (char)(cls - kFirstSymbol + '!');
  return !((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'));
}

struct RivalFit {
  int halves = 0, halvesNear = 0;      // halves within reach of their nearest template
  int samples = 0, samplesOwn = 0;     // symbol samples whose nearest template is of their class
  double ownDistance = 0;              // mean squared distance of a sample to its nearest own template
};

RivalFit MeasureRivals(const std::vector<float>& t, const std::vector<int>& tClass, const std::map<int, ClassSamples>& samples,
                       const std::vector<float>& halves, int threads, std::vector<int>* nearestOfHalf) {
  const int nt = (int)tClass.size();
  const int nh = (int)(halves.size() / kFeature);
  std::vector<double> hd(nh);
  nearestOfHalf->assign(nh, -1);
  ParallelFor(threads, nh, [&](int, int h) {
    double best = 1e300;
    for (int j = 0; j < nt; ++j) {
      const double d = SquaredDistance64(&halves[(size_t)h * kFeature], &t[(size_t)j * kFeature]);
      if (d < best) best = d, (*nearestOfHalf)[h] = j;
    }
    hd[h] = best;
  });
  RivalFit fit;
  fit.halves = nh;
  for (double d : hd) fit.halvesNear += d < kRivalReach;
  for (const auto& kv : samples) {
    const ClassSamples& s = kv.second;
    for (int i = 0; i < s.count; ++i) {
      double best = 1e300, own = 1e300;
      int bestClass = -1;
      for (int j = 0; j < nt; ++j) {
        const double d = SquaredDistance64(&s.points[(size_t)i * kFeature], &t[(size_t)j * kFeature]);
        if (d < best) best = d, bestClass = tClass[j];
        if (tClass[j] == kv.first && d < own) own = d;
      }
      ++fit.samples;
      fit.samplesOwn += bestClass == kv.first;
      fit.ownDistance += own;
    }
  }
  fit.ownDistance /= std::max(1, fit.samples);
  return fit;
}

// Moves the templates t (classes tClass) by the rule above: each round every own sample goes to its
// class's nearest template, and each template is set to its samples' mean plus the push of the
// halves within reach of it (halved, so the rounds settle); templates not marked to move stay.
void KeepAwayFromHalves(std::vector<float>* t, const std::vector<int>& tClass, const std::vector<bool>& moves,
                        const std::map<int, ClassSamples>& samples, const std::vector<float>& halves, int threads) {
  const int nt = (int)tClass.size();
  std::vector<int> nearest;
  for (int round = 0; round < kRivalRounds; ++round) {
    std::vector<double> sum((size_t)nt * kFeature, 0.0), push((size_t)nt * kFeature, 0.0), square(nt, 0.0);
    std::vector<int> count(nt, 0);
    for (const auto& kv : samples) {
      const ClassSamples& s = kv.second;
      for (int i = 0; i < s.count; ++i) {
        const float* x = &s.points[(size_t)i * kFeature];
        double best = 1e300;
        int bj = -1;
        for (int j = 0; j < nt; ++j) {
          if (tClass[j] != kv.first) continue;
          const double d = SquaredDistance64(x, &(*t)[(size_t)j * kFeature]);
          if (d < best) best = d, bj = j;
        }
        if (bj < 0) continue;
        ++count[bj];
        for (int k = 0; k < kFeature; ++k) sum[(size_t)bj * kFeature + k] += x[k], square[bj] += (double)x[k] * x[k];
      }
    }
    MeasureRivals(*t, tClass, samples, halves, threads, &nearest);
    for (size_t h = 0; h < nearest.size(); ++h) {
      const int j = nearest[h];
      const float* x = &halves[h * kFeature];
      const float* c = &(*t)[(size_t)j * kFeature];
      if (SquaredDistance64(x, c) >= kRivalReach) continue;
      for (int k = 0; k < kFeature; ++k) push[(size_t)j * kFeature + k] += (double)c[k] - x[k];
    }
    for (int j = 0; j < nt; ++j) {
      if (count[j] == 0 || !moves[j]) continue;
      // The push moves a template at most so far from its samples' mean that their mean squared
      // distance to it grows by kRivalSlack times their spread about that mean.
      double spread = square[j] / count[j], shift = 0;
      for (int k = 0; k < kFeature; ++k) {
        const double mean = sum[(size_t)j * kFeature + k] / count[j], p = kRivalWeight * push[(size_t)j * kFeature + k] / count[j];
        spread -= mean * mean;
        shift += p * p;
      }
      const double scale = shift > kRivalSlack * spread ? std::sqrt(kRivalSlack * spread / shift) : 1.0;
      for (int k = 0; k < kFeature; ++k) {
        const size_t at = (size_t)j * kFeature + k;
        const double target = sum[at] / count[j] + scale * kRivalWeight * push[at] / count[j];
        (*t)[at] = (float)std::min(230.0, std::max(10.0, 0.5 * (*t)[at] + 0.5 * target));
      }
    }
  }
}

// Left and right halves of the commonest Chinese characters in the training faces, clean and once
// degraded.
std::vector<float> ChineseHalves(const std::vector<ClassInfo>& classes, const TrainSettings& settings,
                                 const std::vector<int16_t>& matrix) {
  std::vector<int> which;
  for (int c = 0; c < 3755; c += 5)
    if (classes[c].unicode != 0) which.push_back(c);
  SampleBank bank;
  DrawSamples(classes, which, ChineseFont, 2, settings, &bank, kGlyphHalves);
  const std::vector<uint8_t> feat = CompressBank(bank, matrix, settings.threads);
  return std::vector<float>(feat.begin(), feat.end());
}

}  // namespace

void BuildSymbolTemplates(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                          Report* report) {
  std::set<int> tallMain, tallAdd, wideMain, wideAdd;
  ListedSlots(&tallMain, &tallAdd, &wideMain, &wideAdd);

  std::vector<int> ascii;
  for (int c = kFirstSymbol; c <= kLastSymbol; ++c) ascii.push_back(c);
  SampleBank bank;
  DrawSamples(classes, ascii, LatinFont, settings.variants * 2, settings, &bank);
  std::map<int, ClassSamples> samples = Gather(bank, CompressBank(bank, model->compression.matrix, settings.threads));

  // Per class up to eight templates; the 370 go where they cut the distortion most.
  struct Candidate {
    std::vector<std::vector<uint8_t>> centres;
    std::vector<double> distortion;
  };
  std::vector<Candidate> cand(ascii.size());
  for (size_t i = 0; i < ascii.size(); ++i) {
    const ClassSamples& s = samples[ascii[i]];
    cand[i].centres.resize(kMaxPerSymbol + 1);
    cand[i].distortion.assign(kMaxPerSymbol + 1, 0.0);
    for (int k = 1; k <= kMaxPerSymbol && k <= s.count; ++k)
      cand[i].centres[k] = ClassCentres(s.points, k, settings.seed + 9000 + ascii[i] * 11 + k, &cand[i].distortion[k]);
  }
  // Tall classes (most cuts taller than three widths) first get enough templates to fill the
  // places of the tall list; the rest go by distortion.
  std::vector<int> have(ascii.size(), 1);
  std::vector<int> tallClasses;
  for (size_t i = 0; i < ascii.size(); ++i) {
    const ClassSamples& s = samples[ascii[i]];
    if (s.count && s.tall * 2 > s.count) tallClasses.push_back((int)i);
  }
  if (!tallClasses.empty()) {
    const int each = std::min(kMaxPerSymbol, (int)((tallMain.size() + tallClasses.size() - 1) / tallClasses.size()));
    for (int i : tallClasses)
      while (have[i] < each && !cand[i].centres[have[i] + 1].empty()) ++have[i];
  }
  int total = 0;
  for (int h : have) total += h;
  std::priority_queue<std::pair<double, int>> queue;
  for (size_t i = 0; i < ascii.size(); ++i)
    if (have[i] < kMaxPerSymbol && !cand[i].centres[have[i] + 1].empty())
      queue.push({cand[i].distortion[have[i]] - cand[i].distortion[have[i] + 1], -(int)i});
  while (total < kSymbolTemplates && !queue.empty()) {
    const int i = -queue.top().second;
    queue.pop();
    ++have[i], ++total;
    if (have[i] < kMaxPerSymbol && !cand[i].centres[have[i] + 1].empty())
      queue.push({cand[i].distortion[have[i]] - cand[i].distortion[have[i] + 1], -i});
  }
  // Add-on templates: fixed classes at the places the recogniser knows, wide and tall glyphs at the
  // places its lists name, and the further symbols of the class list (rows 1 and 2 of GB 2312)
  // in the remaining places.
  std::vector<int> add(kAddTemplates, -1);
  const int fixedAt[][2] = {{0, 9581}, {1, 9582}, {2, 9583}, {3, 3222}, {4, 3222}, {5, 9605}, {76, 9606}};
  for (const auto& f : fixedAt) add[f[0]] = f[1];
  // Wide: '-', '_', '~'; tall: '|', '{', '}' and then the tall further symbols.
  const int wideClasses[] = {9590, 9640, 9671};
  const int tallAddClasses[] = {9669, 9668, 9670};
  int wi = 0, tiAdd = 0;
  for (int slot : wideAdd)
    if (add[slot] < 0) add[slot] = wideClasses[wi++ % 3];
  std::vector<int> furtherTall, furtherOther;
  for (int c = 9672; c < 9828; ++c) {
    if (classes[c].unicode == 0) continue;
    furtherOther.push_back(c);
  }
  // Shapes of the further symbols decide which are tall.
  SampleBank further;
  DrawSamples(classes, furtherOther, ChineseFont, 2, settings, &further);
  std::map<int, ClassSamples> furtherSamples = Gather(further, CompressBank(further, model->compression.matrix, settings.threads));
  furtherOther.clear();
  for (auto& kv : furtherSamples) (kv.second.tall * 2 > kv.second.count ? furtherTall : furtherOther).push_back(kv.first);
  // The symbols that the line recogniser's rules expect from the symbol matcher come first:
  // corner brackets, lenticular brackets, the reference mark and the white corner bracket.
  const int named[] = {9760, 9761, 9762, 9754, 9678, 9732, 9733};
  for (std::vector<int>* list : {&furtherTall, &furtherOther})
    std::stable_partition(list->begin(), list->end(), [&](int c) { return std::find(std::begin(named), std::end(named), c) != std::end(named); });
  size_t ft = 0, fo = 0;
  for (int slot : tallAdd) {
    if (add[slot] >= 0) continue;
    add[slot] = tiAdd < 3 ? tallAddClasses[tiAdd++] : ft < furtherTall.size() ? furtherTall[ft++] : tallAddClasses[tiAdd++ % 3];
  }
  int fallback = 0;
  for (int slot = 0; slot < kAddTemplates; ++slot) {
    if (add[slot] >= 0) continue;
    if (fo < furtherOther.size()) add[slot] = furtherOther[fo++];
    else if (ft < furtherTall.size()) add[slot] = furtherTall[ft++];
    else add[slot] = 9578 + (fallback++ % 94);  // class list without further symbols yet
  }
  // Templates: a class listed r times gets r k-means centres of its samples.
  std::map<int, int> times;
  for (int c : add) ++times[c];
  std::vector<int> latin, cjk;
  for (auto& kv : times) (kv.first >= 9578 && kv.first <= 9671 ? latin : cjk).push_back(kv.first);
  SampleBank addLatin, addCjk;
  DrawSamples(classes, latin, LatinFont, settings.variants * 2, settings, &addLatin);
  DrawSamples(classes, cjk, ChineseFont, settings.variants, settings, &addCjk);
  std::map<int, ClassSamples> addSamples = Gather(addLatin, CompressBank(addLatin, model->compression.matrix, settings.threads));
  for (auto& kv : Gather(addCjk, CompressBank(addCjk, model->compression.matrix, settings.threads))) addSamples[kv.first] = kv.second;
  std::map<int, std::vector<uint8_t>> addCentres;
  std::map<int, int> used;
  for (auto& kv : times) {
    const ClassSamples& s = addSamples[kv.first];
    const int k = std::max(1, std::min(kv.second, s.count));
    addCentres[kv.first] = ClassCentres(s.points, k, settings.seed + 12000 + kv.first, nullptr);
  }
  // The chosen main and add-on centres; those that move, move away from the halves nearest to them
  // among all, since the recogniser reads a piece with both sets.
  std::vector<float> chosen;
  std::vector<int> chosenClass;
  std::vector<bool> moves;
  for (size_t i = 0; i < ascii.size(); ++i)
    for (int t = 0; t < have[i]; ++t) {
      chosen.insert(chosen.end(), &cand[i].centres[have[i]][(size_t)t * kFeature], &cand[i].centres[have[i]][(size_t)(t + 1) * kFeature]);
      chosenClass.push_back(ascii[i]);
      moves.push_back(MovesFromHalves(ascii[i], false));
    }
  const size_t mainBytes = chosen.size();
  for (auto& kv : addCentres)
    for (size_t t = 0; t < kv.second.size() / kFeature; ++t) {
      chosen.insert(chosen.end(), &kv.second[t * kFeature], &kv.second[(t + 1) * kFeature]);
      chosenClass.push_back(kv.first);
      moves.push_back(MovesFromHalves(kv.first, true));
    }
  std::map<int, ClassSamples> everyClass = samples;
  for (auto& kv : addSamples) everyClass[kv.first] = kv.second;
  const std::vector<float> halves = ChineseHalves(classes, settings, model->compression.matrix);
  std::vector<int> nearest;
  const RivalFit before = MeasureRivals(chosen, chosenClass, everyClass, halves, settings.threads, &nearest);
  if (settings.symbolsAwayFromHalves) KeepAwayFromHalves(&chosen, chosenClass, moves, everyClass, halves, settings.threads);
  std::vector<uint8_t> kept(chosen.size());
  for (size_t k = 0; k < chosen.size(); ++k) kept[k] = (uint8_t)std::lround(chosen[k]);
  const RivalFit after = MeasureRivals(std::vector<float>(kept.begin(), kept.end()), chosenClass, everyClass, halves, settings.threads, &nearest);
  report->Add("symbol templates against %d halves of Chinese glyphs (%s; reach %.0f, weight %.2f, %d rounds): halves within"
              " reach %.2f -> %.2f %%; symbol samples nearest to their own class %.2f -> %.2f %%, mean distance to it %.0f -> %.0f",
              before.halves, settings.symbolsAwayFromHalves ? "moved away" : "not moved", kRivalReach, kRivalWeight, kRivalRounds, 100.0 * before.halvesNear / std::max(1, before.halves),
              100.0 * after.halvesNear / std::max(1, after.halves), 100.0 * before.samplesOwn / std::max(1, before.samples),
              100.0 * after.samplesOwn / std::max(1, after.samples), before.ownDistance, after.ownDistance);
  for (size_t k = mainBytes, t = 0; k < kept.size(); k += kFeature) {
    std::vector<uint8_t>& c = addCentres[chosenClass[k / kFeature]];
    if (k == mainBytes || chosenClass[k / kFeature] != chosenClass[k / kFeature - 1]) t = 0;
    std::copy(&kept[k], &kept[k] + kFeature, &c[t++ * kFeature]);
  }

  // Tall templates (most cuts taller than three widths) go to the slots the tall list names, the
  // tallest classes first; the rest fill the other slots in class order.
  struct Tmpl {
    int cls;
    double tallShare;
    const uint8_t* bytes;
  };
  std::vector<Tmpl> all;
  for (size_t i = 0, next = 0; i < ascii.size(); ++i) {
    const ClassSamples& s = samples[ascii[i]];
    for (int t = 0; t < have[i]; ++t, ++next) all.push_back({ascii[i], s.count ? (double)s.tall / s.count : 0.0, &kept[next * kFeature]});
  }
  std::vector<Tmpl> byTall = all;
  std::stable_sort(byTall.begin(), byTall.end(), [](const Tmpl& a, const Tmpl& b) { return a.tallShare > b.tallShare; });
  std::vector<Tmpl> tall(byTall.begin(), byTall.begin() + std::min(tallMain.size(), byTall.size()));
  std::vector<Tmpl> rest(byTall.begin() + tall.size(), byTall.end());
  auto byClass = [](const Tmpl& a, const Tmpl& b) { return a.cls < b.cls; };
  std::stable_sort(tall.begin(), tall.end(), byClass);
  std::stable_sort(rest.begin(), rest.end(), byClass);
  model->symbolTemplates.assign((size_t)kSymbolTemplates * kFeature, 0);
  model->symbolCodes.assign(kSymbolTemplates, 0);
  size_t ti = 0, ri = 0;
  int tallOk = 0;
  for (int slot = 0; slot < kSymbolTemplates; ++slot) {
    const Tmpl& t = tallMain.count(slot) ? tall[ti++] : rest[ri++];
    model->symbolCodes[slot] = (uint16_t)t.cls;
    std::copy(t.bytes, t.bytes + kFeature, &model->symbolTemplates[(size_t)slot * kFeature]);
    if (tallMain.count(slot) && t.tallShare >= 0.5) ++tallOk;
  }
  std::string tallNames;
  for (int i : tallClasses) tallNames += (char)(ascii[i] - kFirstSymbol + '!');
  report->Add("symbol templates: %d over %zu classes; tall classes %s; %d of the %zu places of the tall list hold mostly tall glyphs",
              kSymbolTemplates, ascii.size(), tallNames.c_str(), tallOk, tallMain.size());

  model->symbolAddTemplates.assign((size_t)kAddTemplates * kFeature, 0);
  model->symbolAddCodes.assign(kAddTemplates, 0);
  for (int slot = 0; slot < kAddTemplates; ++slot) {
    const std::vector<uint8_t>& c = addCentres[add[slot]];
    const size_t k = c.size() / kFeature;
    const size_t t = k ? (size_t)(used[add[slot]]++) % k : 0;
    model->symbolAddCodes[slot] = (uint16_t)add[slot];
    if (k) std::copy(&c[t * kFeature], &c[t * kFeature] + kFeature, &model->symbolAddTemplates[(size_t)slot * kFeature]);
  }
  report->Add("add-on symbol templates: %d (%zu further symbols of the class list, %d places repeat ASCII classes)", kAddTemplates,
              fo + ft, fallback);
}

}  // namespace mkmodels
