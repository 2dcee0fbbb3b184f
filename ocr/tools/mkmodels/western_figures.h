// Figures of the Western classifier on isolated glyphs: top-1 by representative class and by exact
// code, top-10, and where the distances of the right class and of the nearest other class lie.
#ifndef MKMODELS_WESTERN_FIGURES_H
#define MKMODELS_WESTERN_FIGURES_H

#include <stdint.h>

#include <algorithm>
#include <vector>

namespace mkmodels {

struct WesternFigures {
  int glyphs = 0, top1 = 0, exact = 0, top10 = 0;
  std::vector<int> correct;  // first distance of the right class among the candidates
  std::vector<int> other;    // first distance of another class

  // One glyph of code truth read as n candidates; repr maps a code to its representative class.
  // True when the first candidate is of the right class.
  bool Add(const uint16_t* code, const uint16_t* dist, int n, int truth, const uint8_t* repr) {
    ++glyphs;
    const int cls = repr[truth & 0xFF];
    const bool right = n > 0 && repr[code[0] & 0xFF] == cls;
    top1 += right;
    exact += n > 0 && code[0] == truth;
    bool found = false;
    int nearest = -1;
    for (int k = 0; k < n; ++k)
      if (repr[code[k] & 0xFF] == cls) {
        if (!found) correct.push_back(dist[k]);
        found = true;
      } else if (nearest < 0) {
        nearest = dist[k];
      }
    top10 += found;
    if (nearest >= 0) other.push_back(nearest);
    return right;
  }
  void Add(const WesternFigures& f) {
    glyphs += f.glyphs, top1 += f.top1, exact += f.exact, top10 += f.top10;
    correct.insert(correct.end(), f.correct.begin(), f.correct.end());
    other.insert(other.end(), f.other.begin(), f.other.end());
  }
  // The p-th fraction of a list of distances; -1 for none.
  static int Percentile(std::vector<int> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[(size_t)((v.size() - 1) * p)];
  }
};

}  // namespace mkmodels

#endif
