// Projection and intensity profiles of a band, and their division into rows or columns of text.
#include "projection.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

const uint8_t kPrefix[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
const uint8_t kSuffix[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

inline int Bits(uint8_t v) { return __builtin_popcount(v); }

// Ink of row y between columns l and r (inclusive), and the number of its bytes holding ink.
void RowCount(const uint8_t* page, size_t rb, int64_t y, int64_t l, int64_t r, int* ink, int* bytes) {
  const uint8_t* row = page + (size_t)y * rb;
  const int64_t lb = l / 8, rbyte = r / 8;
  *ink = 0;
  *bytes = 0;
  for (int64_t j = lb; j <= rbyte; ++j) {
    uint8_t v = row[j];
    if (j == lb) v &= kSuffix[l % 8];
    if (j == rbyte) v &= kPrefix[r % 8];
    *ink += Bits(v);
    *bytes += v != 0;
  }
}

bool Empty(const tagRECT& b) { return b.right < b.left || b.bottom < b.top; }

// The run list of a profile: runs of entries `above` the threshold (strictly or not).
bool Runs(const int16_t* p, int n, int threshold, bool strict, int offset, std::vector<std::pair<int, int>>* out) {
  int start = -1;
  for (int i = 0; i < n; ++i) {
    bool on = strict ? p[i] > threshold : p[i] >= threshold;
    if (on && start < 0) start = i;
    if (!on && start >= 0) {
      out->push_back({start + offset, i + offset});
      start = -1;
    }
  }
  return true;
}

// Trimmed mean of the values at positions c/2 .. c/2 + c/3 - 1 after a partial sort.
int TrimmedMean(std::vector<int16_t> v) {
  const int c = (int)v.size();
  if (c / 3 == 0) return v.empty() ? 0 : v[0];
  qpsort(v.data(), c, c / 2, std::max(c / 2 + c / 3, 1) - 1);
  int64_t sum = 0;
  for (int i = c / 2; i < c / 2 + c / 3; ++i) sum += v[i];
  return (int)(sum / (c / 3));
}

_rownode* ToList(const std::vector<std::pair<int, int>>& runs) {
  _rownode* head = nullptr;
  _rownode** tail = &head;
  for (auto& r : runs) {
    _rownode* n = (_rownode*)malloc(sizeof(_rownode));
    if (!n) {
      DelRowNode(head);
      return nullptr;
    }
    n->start = (int16_t)r.first;
    n->end = (int16_t)r.second;
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

void RemoveShort(std::vector<std::pair<int, int>>* runs, int minimum) {
  runs->erase(std::remove_if(runs->begin(), runs->end(),
                             [&](const std::pair<int, int>& r) { return r.second - r.first < minimum; }),
              runs->end());
}

void Merge(std::vector<std::pair<int, int>>* runs, int mean, int tol) {
  for (size_t i = 0; i + 1 < runs->size();) {
    auto& cur = (*runs)[i];
    const auto& nxt = (*runs)[i + 1];
    if (nxt.first - cur.second < mean / 5 && nxt.second - cur.first < mean + tol) {
      cur.second = nxt.second;
      runs->erase(runs->begin() + (long)i + 1);
    } else {
      ++i;
    }
  }
}

// The division of both directions. `columns` exchanges rows and columns.
_rownode* Divide(const uint8_t* page, int width, int height, tagRECT band, bool columns) {
  const int n = (int)(columns ? band.right - band.left + 1 : band.bottom - band.top + 1);
  if (n < 3 || Empty(band)) return nullptr;
  std::vector<int16_t> P((size_t)n + 1, 0);
  if (columns) ProjectionOntoXAxis(page, width, height, band, P.data());
  else ProjectionOntoYAxis(page, width, height, band, P.data());
  std::vector<int16_t> S(P.begin(), P.begin() + n);
  const int t = n / 3;
  qpsort(S.data(), n, t, std::max(2 * t - 1, t));
  int64_t sum = 0;
  for (int i = t; i <= 2 * t - 1; ++i) sum += S[i];
  const int mean = t ? (int)(sum / t) : 0, T = mean / 4;
  P[n - 1] = 0;
  std::vector<std::pair<int, int>> runs;
  Runs(P.data(), n, T, true, 0, &runs);
  RemoveShort(&runs, 8);
  const int64_t across = columns ? band.bottom - band.top : band.right - band.left;
  int meanH = 40, tol = 5;
  auto intensity = [&](tagRECT r, int16_t* out) {
    if (columns) return GetIntesityOnXAxis(page, width, height, r, out);
    return GetIntesityOnYAxis(page, width, height, r, out);
  };
  auto collected = [&](const std::vector<std::pair<int, int>>& rs) {
    std::vector<int16_t> hs;
    for (auto& r : rs)
      if (r.second - r.first >= 17) hs.push_back((int16_t)(r.second - r.first));
    if (hs.empty()) {
      meanH = 40;
      tol = 5;
    } else {
      meanH = hs.size() < 3 ? hs[0] : TrimmedMean(hs);
      tol = columns ? meanH - 8 * meanH / 9 : meanH - 7 * meanH / 8;
    }
  };
  const bool pathA = runs.size() >= 6 && across >= 200;
  if (pathA) {
    std::vector<int16_t> hs;
    for (auto& r : runs) hs.push_back((int16_t)(r.second - r.first));
    meanH = TrimmedMean(hs);
    const int minH = columns ? 8 * meanH / 9 : 7 * meanH / 8;
    tol = meanH - minH;
    RemoveShort(&runs, minH);
    // Faint rows in wide gaps, found by their intensity.
    std::vector<std::pair<int, int>> withGaps;
    int prevEnd = 0;
    for (size_t i = 0; i <= runs.size(); ++i) {
      int gapEnd = i < runs.size() ? runs[i].first : n;
      if (gapEnd - prevEnd > meanH) {
        int lo = prevEnd + meanH / 6, hi = gapEnd - meanH / 6;
        if (hi > lo) {
          tagRECT r = band;
          if (columns) {
            r.left = band.left + lo;
            r.right = band.left + hi;
          } else {
            r.top = band.top + lo;
            r.bottom = band.top + hi;
          }
          std::vector<int16_t> q((size_t)(hi - lo + 2), 0);
          intensity(r, q.data());
          q[hi - lo] = 0;
          Runs(q.data(), hi - lo + 1, 2, false, lo, &withGaps);
        }
      }
      if (i < runs.size()) {
        withGaps.push_back(runs[i]);
        prevEnd = runs[i].second;
      }
    }
    runs.swap(withGaps);
  } else if (!columns) {
    runs.clear();
    std::fill(P.begin(), P.end(), 0);
    intensity(band, P.data());
    P[n - 1] = 0;
    Runs(P.data(), n, 2, false, 0, &runs);
    if (runs.empty()) return nullptr;
    if (runs.back().second - runs.front().first < 24) {
      runs = {{runs.front().first, runs.back().second}};
      meanH = 40;
      tol = 5;
    } else if (runs.size() < 5) {
      meanH = 40;
      tol = 5;
    } else {
      collected(runs);
    }
  } else {
    // Columns keep the projection runs; five of them, or six and more in a low band, give their
    // typical width from the collected widths.
    if (runs.size() == 5 || (runs.size() >= 6 && across < 200)) collected(runs);
  }
  Merge(&runs, meanH, tol);
  int maxH = 0;
  for (auto& r : runs) maxH = std::max(maxH, r.second - r.first);
  RemoveShort(&runs, columns ? maxH >> 2 : std::max(8, maxH >> 2));
  return ToList(runs);
}

}  // namespace

void RowNodeInit(_rownode* node) { node->next = nullptr; }

void DelRowNode(_rownode* head) {
  while (head) {
    _rownode* n = head->next;
    free(head);
    head = n;
  }
}

int ProjectionOntoXAxis(const uint8_t* page, unsigned long width, unsigned long height, tagRECT band, int16_t* out) {
  if (band.right >= band.left) memset(out, 0, sizeof(int16_t) * (size_t)(band.right - band.left + 1));
  if (Empty(band)) return 0;
  const size_t rb = (width + 7) / 8;
  for (int64_t y = band.top; y <= band.bottom; ++y) {
    const uint8_t* row = page + (size_t)y * rb;
    for (int64_t x = band.left; x <= band.right; ++x) out[x - band.left] += (row[x / 8] >> (7 - x % 8)) & 1;
  }
  return 1;
}

namespace {

// Row ink of the band, or ink per inked byte (the intensity) when `perByte`.
void RowProfile(const uint8_t* page, unsigned long width, tagRECT band, int16_t* out, bool perByte) {
  const size_t rb = (width + 7) / 8;
  for (int64_t y = band.top; y <= band.bottom; ++y) {
    int ink, bytes;
    RowCount(page, rb, y, band.left, band.right, &ink, &bytes);
    out[y - band.top] = (int16_t)(perByte ? (bytes ? ink / bytes : 0) : ink);
  }
}

}  // namespace

int ProjectionOntoYAxis(const uint8_t* page, unsigned long width, unsigned long height, tagRECT band, int16_t* out) {
  if (band.bottom >= band.top) memset(out, 0, sizeof(int16_t) * (size_t)(band.bottom - band.top + 1));
  if (Empty(band)) return 0;
  RowProfile(page, width, band, out, false);
  return 1;
}

int GetIntesityOnYAxis(const uint8_t* page, unsigned long width, unsigned long height, tagRECT band, int16_t* out) {
  if (band.bottom >= band.top) memset(out, 0, sizeof(int16_t) * (size_t)(band.bottom - band.top + 1));
  if (Empty(band)) return 1;
  RowProfile(page, width, band, out, true);
  return 1;
}

int GetIntesityOnXAxis(const uint8_t* page, int width, int height, tagRECT band, int16_t* out) {
  if (Empty(band)) return 1;
  const int64_t n = band.right - band.left + 1;
  std::vector<int> ink((size_t)n, 0), blocks((size_t)n, 0);
  std::vector<uint8_t> inBlock((size_t)n, 0);
  const size_t rb = ((size_t)width + 7) / 8;
  for (int64_t y = band.top; y <= band.bottom; ++y) {
    if ((y - band.top) % 8 == 0) std::fill(inBlock.begin(), inBlock.end(), 0);
    const uint8_t* row = page + (size_t)y * rb;
    for (int64_t x = band.left; x <= band.right; ++x)
      if ((row[x / 8] >> (7 - x % 8)) & 1) {
        ++ink[x - band.left];
        if (!inBlock[x - band.left]) {
          inBlock[x - band.left] = 1;
          ++blocks[x - band.left];
        }
      }
  }
  for (int64_t i = 0; i < n; ++i) out[i] = (int16_t)(blocks[i] ? ink[i] / blocks[i] : 0);
  return 1;
}

namespace {

// Hoare's FIND: places the value of rank k at position k within [lo, hi].
void Find(int16_t* a, long lo, long hi, long k) {
  while (lo < hi) {
    int16_t pivot = a[k];
    long i = lo, j = hi;
    while (i <= j) {
      while (a[i] < pivot) ++i;
      while (pivot < a[j]) --j;
      if (i <= j) {
        std::swap(a[i], a[j]);
        ++i;
        --j;
      }
    }
    if (j < k) lo = i;
    if (k < i) hi = j;
  }
}

}  // namespace

int qpsort(int16_t* a, long n, long lo, long hi) {
  if (n <= 0 || lo < 0 || hi >= n || lo > hi) return 1;
  if (lo <= n - hi) {
    Find(a, 0, n - 1, hi);
    Find(a, 0, hi, lo);
  } else {
    Find(a, 0, n - 1, lo);
    Find(a, lo, n - 1, hi);
  }
  return 1;
}

_rownode* RowDivide(const uint8_t* page, int width, int height, tagRECT band) {
  return Divide(page, width, height, band, false);
}

_rownode* ColDivide(const uint8_t* page, int width, int height, tagRECT band) {
  return Divide(page, width, height, band, true);
}

_rownode* RowSegment(const uint8_t* page, int width, int height, tagRECT band, bool horizontal) {
  return horizontal ? RowDivide(page, width, height, band) : ColDivide(page, width, height, band);
}
