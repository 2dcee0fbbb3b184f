// Discriminative refinement of the character templates (batch LVQ 2.1): for every training glyph
// that lies near the border of its class, the nearest template of its class moves toward it and the
// nearest template of another class moves away. Updates are gathered per glyph and applied in glyph
// order, so the result does not depend on the threads.
#include <math.h>

#include <algorithm>
#include <map>

#include "glyph_features.h"
#include "kmeans.h"
#include "parallel.h"
#include "train.h"

namespace mkmodels {

namespace {

const int kShortlistClusters = 12;
// A glyph takes part when the nearest other class is closer than this share of its own distance.
const double kWindow = 1.3;
const double kAttract = 0.3, kRepel = 0.15;
// Squared distance under which the recogniser takes a character template's class without asking
// the screen model (its letters); a rival letter pushes every template within this reach and a
// third more (pushing only the nearest one left more letters within the bound and cost more readings).
const double kScreenMergeFrom = 4801, kRivalReach = 1.3 * kScreenMergeFrom;
// A glyph of a look-alike class pushes the nearest template of its partner when that lies within
// this share of its own distance.
const double kLookAlikeWindow = 1.6;

}  // namespace

void RefineTemplates(const std::vector<int>& templateClasses, const SampleBank& bank, const std::vector<uint8_t>& feat,
                     const Rivals& rivals, const TrainSettings& settings, int epochs,
                     std::vector<std::vector<uint8_t>>* perClass, Report* report) {
  if (epochs <= 0) return;
  const int C = (int)templateClasses.size();
  std::vector<float> t;
  std::vector<int> owner, first(C + 1, 0);
  for (int i = 0; i < C; ++i) {
    first[i] = (int)owner.size();
    for (size_t k = 0; k * kFeature < (*perClass)[i].size(); ++k) {
      owner.push_back(i);
      for (int j = 0; j < kFeature; ++j) t.push_back((*perClass)[i][k * kFeature + j]);
    }
  }
  first[C] = (int)owner.size();
  const int T = (int)owner.size();
  std::map<int, int> slot;
  for (int i = 0; i < C; ++i) slot[templateClasses[i]] = i;
  std::vector<int> sampleSlot(bank.size(), -1);
  for (size_t i = 0; i < bank.size(); ++i) {
    auto it = slot.find(bank.cls[i]);
    if (it != slot.end()) sampleSlot[i] = it->second;
  }
  std::vector<int> partner(C, -1);
  for (const auto& p : rivals.lookAlikes) {
    auto a = slot.find(p.first), b = slot.find(p.second);
    if (a == slot.end() || b == slot.end()) continue;
    partner[a->second] = b->second;
    partner[b->second] = a->second;
  }
  const size_t letters = rivals.letters.size() / kFeature;
  // The shortlist of other-class templates: the templates of the clusters nearest to the glyph.
  const KMeansResult km = KMeans(t, 320, settings.seed + 2100, 10, settings.threads);
  std::vector<std::vector<int>> members(320);
  for (int k = 0; k < T; ++k) members[km.assignment[k]].push_back(k);
  const size_t n = bank.size();
  std::vector<int> w1(n), w2(n), w3(n);
  std::vector<float> d1(n), d2(n), d3(n);
  std::vector<std::vector<std::pair<int, float>>> reached(letters);
  for (int epoch = 0; epoch < epochs; ++epoch) {
    std::vector<float> centre(320 * kFeature, 0.f);
    for (int c = 0; c < 320; ++c) {
      for (int k : members[c])
        for (int j = 0; j < kFeature; ++j) centre[c * kFeature + j] += t[(size_t)k * kFeature + j] / members[c].size();
    }
    const int blocks = (int)((n + 1023) / 1024);
    ParallelFor(settings.threads, blocks, [&](int, int b) {
      float x[kFeature];
      std::vector<std::pair<double, int>> cd(320);
      for (size_t i = (size_t)b * 1024; i < std::min(n, (size_t)b * 1024 + 1024); ++i) {
        w1[i] = -1;
        const int own = sampleSlot[i];
        if (own < 0) continue;
        for (int j = 0; j < kFeature; ++j) x[j] = feat[i * kFeature + j];
        double best1 = 1e300, best2 = 1e300;
        for (int k = first[own]; k < first[own + 1]; ++k) {
          const double d = SquaredDistance64(x, &t[(size_t)k * kFeature]);
          if (d < best1) best1 = d, w1[i] = k;
        }
        for (int c = 0; c < 320; ++c) cd[c] = {SquaredDistance64(x, &centre[c * kFeature]), c};
        std::partial_sort(cd.begin(), cd.begin() + kShortlistClusters, cd.end());
        w2[i] = -1;
        for (int q = 0; q < kShortlistClusters; ++q)
          for (int k : members[cd[q].second]) {
            if (owner[k] == own) continue;
            const double d = SquaredDistance64(x, &t[(size_t)k * kFeature]);
            if (d < best2) best2 = d, w2[i] = k;
          }
        d1[i] = (float)best1;
        d2[i] = (float)best2;
        w3[i] = -1;
        if (partner[own] >= 0) {
          double best3 = 1e300;
          for (int k = first[partner[own]]; k < first[partner[own] + 1]; ++k) {
            const double d = SquaredDistance64(x, &t[(size_t)k * kFeature]);
            if (d < best3) best3 = d, w3[i] = k;
          }
          d3[i] = (float)best3;
        }
      }
    });
    const int letterBlocks = (int)((letters + 63) / 64);
    ParallelFor(settings.threads, letterBlocks, [&](int, int b) {
      float x[kFeature];
      std::vector<std::pair<double, int>> cd(320);
      for (size_t i = (size_t)b * 64; i < std::min(letters, (size_t)b * 64 + 64); ++i) {
        reached[i].clear();
        for (int j = 0; j < kFeature; ++j) x[j] = rivals.letters[i * kFeature + j];
        for (int c = 0; c < 320; ++c) cd[c] = {SquaredDistance64(x, &centre[c * kFeature]), c};
        std::partial_sort(cd.begin(), cd.begin() + kShortlistClusters, cd.end());
        for (int q = 0; q < kShortlistClusters; ++q)
          for (int k : members[cd[q].second]) {
            const double d = SquaredDistance64(x, &t[(size_t)k * kFeature]);
            if (d < kRivalReach) reached[i].push_back({k, (float)d});
          }
        std::sort(reached[i].begin(), reached[i].end(),
                  [](const std::pair<int, float>& a, const std::pair<int, float>& b) {
                    return a.second < b.second || (a.second == b.second && a.first < b.first);
                  });
      }
    });
    // Voronoi counts within each class, then the updates in glyph order.
    std::vector<int> count(T, 0);
    for (size_t i = 0; i < n; ++i)
      if (w1[i] >= 0) ++count[w1[i]];
    // The templates a clean render of their own class is nearest to, which the scanned renders
    // leave where they are when guarded.
    std::vector<uint8_t> held(T, 0);
    if (settings.scanPushes == TrainSettings::kScanPushesGuarded)
      for (size_t i = 0; i < std::min(n, bank.scannedFrom); ++i)
        if (w1[i] >= 0 && bank.clean[i]) held[w1[i]] = 1;
    std::vector<double> pull((size_t)T * kFeature, 0.0), push((size_t)T * kFeature, 0.0);
    std::vector<int> pushed(T, 0);
    size_t wrong = 0, used = 0, tested = 0, alike = 0, alikeWrong = 0, scanHeld = 0;
    auto pushFrom = [&](const double* x, int k) {
      ++pushed[k];
      for (int j = 0; j < kFeature; ++j) push[(size_t)k * kFeature + j] += x[j] - t[(size_t)k * kFeature + j];
    };
    double x[kFeature];
    for (size_t i = 0; i < n; ++i) {
      if (w1[i] < 0) continue;
      ++tested;
      if (w2[i] >= 0 && d2[i] < d1[i]) ++wrong;
      for (int j = 0; j < kFeature; ++j) x[j] = feat[i * kFeature + j];
      const bool near = w2[i] >= 0 && d2[i] < kWindow * d1[i];
      const bool nearPartner = w3[i] >= 0 && w3[i] != w2[i] && d3[i] < kLookAlikeWindow * d1[i];
      if (w3[i] >= 0 && d3[i] < d1[i]) ++alikeWrong;
      if (!near && !nearPartner) continue;
      ++used;
      for (int j = 0; j < kFeature; ++j) pull[(size_t)w1[i] * kFeature + j] += x[j] - t[(size_t)w1[i] * kFeature + j];
      // A scanned render pushes only where its settings let it.
      bool pushNear = near, pushPartner = nearPartner;
      if (i >= bank.scannedFrom && settings.scanPushes != TrainSettings::kScanPushesAll) {
        const bool all = settings.scanPushes == TrainSettings::kScanPushesNone;
        if (pushNear && (all || held[w2[i]])) pushNear = false, ++scanHeld;
        if (pushPartner && (all || held[w3[i]])) pushPartner = false, ++scanHeld;
      }
      if (pushNear) pushFrom(x, w2[i]);
      if (pushPartner) pushFrom(x, w3[i]), ++alike;
    }
    // A rival letter pushes every template within its reach (nearest first).
    size_t letterPushes = 0, lettersWithin = 0;
    for (size_t i = 0; i < letters; ++i) {
      if (reached[i].empty()) continue;
      for (int j = 0; j < kFeature; ++j) x[j] = rivals.letters[i * kFeature + j];
      if (reached[i][0].second < kScreenMergeFrom) ++lettersWithin;
      for (const auto& r : reached[i]) pushFrom(x, r.first), ++letterPushes;
    }
    // Each template moves by the mean of its pulls over its own glyphs and by the mean of its pushes
    // over its own glyphs and the pushing ones, so that no template runs off.
    for (int k = 0; k < T; ++k)
      for (int j = 0; j < kFeature; ++j) {
        double v = t[(size_t)k * kFeature + j];
        if (count[k]) v += kAttract * pull[(size_t)k * kFeature + j] / count[k];
        if (pushed[k]) v -= kRepel * push[(size_t)k * kFeature + j] / (count[k] + pushed[k]);
        t[(size_t)k * kFeature + j] = (float)std::min(230.0, std::max(10.0, v));
      }
    report->Add("lvq epoch %d: %.2f %% of training glyphs nearer to another class; %zu glyphs moved templates", epoch + 1,
                100.0 * wrong / std::max<size_t>(1, tested), used);
    if (letters || !rivals.lookAlikes.empty())
      report->Add("lvq epoch %d: %zu of %zu rival letters within the screen bound of a template, %zu pushes; look-alike "
                  "partners pushed %zu times, %zu glyphs nearer to their partner",
                  epoch + 1, lettersWithin, letters, letterPushes, alike, alikeWrong);
    if (settings.scanPushes != TrainSettings::kScanPushesAll)
      report->Add("lvq epoch %d: %zu pushes of scanned renders left out (%s)", epoch + 1, scanHeld,
                  settings.scanPushes == TrainSettings::kScanPushesNone ? "they only attract"
                                                                        : "templates nearest to a clean render");
  }
  for (int i = 0; i < C; ++i)
    for (int k = first[i]; k < first[i + 1]; ++k)
      for (int j = 0; j < kFeature; ++j)
        (*perClass)[i][(size_t)(k - first[i]) * kFeature + j] = (uint8_t)std::lround(t[(size_t)k * kFeature + j]);
}

}  // namespace mkmodels
