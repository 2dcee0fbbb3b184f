// Projection and intensity profiles of a band, and their division into rows or columns of text.
#include "projection.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "doc_buffer.h"

namespace {

// Finds the rows or columns of text in a band by measuring ink along one direction and cutting the
// profile into runs. Divide serves both directions: it thresholds a projection, filters the runs
// by typical length, looks again by intensity (ink per inked byte or block) where the projection
// says little, then merges fragments and drops leftovers. Runs are half-open pairs inside and
// leave as a malloc'd _rownode list, which DelRowNode frees. Of the public wrappers, only
// RowSegment can tell an empty result from exhausted memory.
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
    // The leftmost pixel is a byte's highest bit. Both masks apply when l and r fall in one byte:
    // columns 2 to 5 give 0x3F & 0xFC = 0x3C.
    if (j == lb) v &= kSuffix[l % 8];
    if (j == rbyte) v &= kPrefix[r % 8];
    *ink += Bits(v);
    *bytes += v != 0;
  }
}

bool Empty(const tagRECT& b) { return b.right < b.left || b.bottom < b.top; }

// The run list of a profile: runs of entries `above` the threshold (strictly or not), appended to
// out; false when memory is exhausted.
bool Runs(const int16_t* p, int n, int threshold, bool strict, int offset, DocBuffer<DocRun>* out) {
  // A run still open after the last entry is not emitted, so callers set that entry to 0 first,
  // which fails the thresholds they pass.
  int start = -1;
  for (int i = 0; i < n; ++i) {
    bool on = strict ? p[i] > threshold : p[i] >= threshold;
    if (on && start < 0) start = i;
    if (!on && start >= 0) {
      if (!out->Append({start + offset, i + offset})) return false;
      start = -1;
    }
  }
  return true;
}

// Trimmed mean of the values at positions c/2 .. c/2 + c/3 - 1 after a partial sort (of v itself).
int TrimmedMean(DocBuffer<int16_t>* v) {
  const int c = (int)v->size();
  if (c / 3 == 0) return v->empty() ? 0 : (*v)[0];
  // With 9 values this averages sorted positions 4 to 6, just above the middle, so the shortest
  // and longest runs do not count. The original order of v is lost.
  qpsort(v->data(), c, c / 2, std::max(c / 2 + c / 3, 1) - 1);
  int64_t sum = 0;
  for (int i = c / 2; i < c / 2 + c / 3; ++i) sum += (*v)[i];
  return (int)(sum / (c / 3));
}

_rownode* ToList(const DocBuffer<DocRun>& runs) {
  _rownode* head = nullptr;
  _rownode** tail = &head;
  for (auto& r : runs) {
    _rownode* n = (_rownode*)malloc(sizeof(_rownode));
    if (!n) {
      // The partial list is freed, so null stands for failure as well as for no runs; Divide tells
      // them apart by whether runs is empty.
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

void RemoveShort(DocBuffer<DocRun>* runs, int minimum) {
  size_t kept = 0;
  for (const DocRun& r : *runs)
    if (r.second - r.first >= minimum) (*runs)[kept++] = r;
  runs->Truncate(kept);
}

void Merge(DocBuffer<DocRun>* runs, int mean, int tol) {
  for (size_t i = 0; i + 1 < runs->size();) {
    DocRun& cur = (*runs)[i];
    const DocRun& nxt = (*runs)[i + 1];
    // With mean 40 and tol 5, runs 0-15 and 20-42 join: the gap 5 is under 8 and the span 42 under
    // 45. The index then stays put, so the grown run is tested against its next neighbour.
    if (nxt.first - cur.second < mean / 5 && nxt.second - cur.first < mean + tol) {
      cur.second = nxt.second;
      memmove(&(*runs)[i + 1], &(*runs)[i + 2], sizeof(DocRun) * (runs->size() - i - 2));
      runs->Truncate(runs->size() - 1);
    } else {
      ++i;
    }
  }
}

// The division of both directions. `columns` exchanges rows and columns. Null with *noMemory set
// when memory ran out.
_rownode* Divide(const uint8_t* page, int width, int height, tagRECT band, bool columns, bool* noMemory) {
  *noMemory = false;
  const int n = (int)(columns ? band.right - band.left + 1 : band.bottom - band.top + 1);
  if (n < 3 || Empty(band)) return nullptr;
  auto exhausted = [&]() -> _rownode* {
    *noMemory = true;
    return nullptr;
  };
  DocBuffer<int16_t> P, S, hs, q;
  DocBuffer<DocRun> runs, withGaps;
  if (!P.Assign((size_t)n + 1, 0)) return exhausted();
  if (columns) ProjectionOntoXAxis(page, width, height, band, P.data());
  else ProjectionOntoYAxis(page, width, height, band, P.data());
  if (!S.AssignCopy(P.data(), n)) return exhausted();
  const int t = n / 3;
  qpsort(S.data(), n, t, std::max(2 * t - 1, t));
  int64_t sum = 0;
  // The mean of the middle third of the sorted profile is the typical ink, and a quarter of it the
  // threshold. For n = 9 it averages positions 3 to 5.
  for (int i = t; i <= 2 * t - 1; ++i) sum += S[i];
  const int mean = t ? (int)(sum / t) : 0, T = mean / 4;
  P[n - 1] = 0;
  if (!Runs(P.data(), n, T, true, 0, &runs)) return exhausted();
  RemoveShort(&runs, 8);
  const int64_t across = columns ? band.bottom - band.top : band.right - band.left;
  int meanH = 40, tol = 5;
  auto intensity = [&](tagRECT r, int16_t* out) {
    if (columns) return GetIntesityOnXAxis(page, width, height, r, out);
    return GetIntesityOnYAxis(page, width, height, r, out);
  };
  // False when memory ran out.
  auto collected = [&](const DocBuffer<DocRun>& rs) {
    hs.Clear();
    for (const DocRun& r : rs)
      if (r.second - r.first >= 17 && !hs.Append((int16_t)(r.second - r.first))) return false;
    if (hs.empty()) {
      meanH = 40;
      tol = 5;
    } else {
      meanH = hs.size() < 3 ? hs[0] : TrimmedMean(&hs);
      tol = columns ? meanH - 8 * meanH / 9 : meanH - 7 * meanH / 8;
    }
    return true;
  };
  const bool pathA = runs.size() >= 6 && across >= 200;
  if (pathA) {
    for (const DocRun& r : runs)
      if (!hs.Append((int16_t)(r.second - r.first))) return exhausted();
    meanH = TrimmedMean(&hs);
    // A typical length of 72 gives rows a minimum of 63 and a tolerance of 9, columns 64 and 8.
    const int minH = columns ? 8 * meanH / 9 : 7 * meanH / 8;
    tol = meanH - minH;
    RemoveShort(&runs, minH);
    // Faint rows in wide gaps, found by their intensity.
    int prevEnd = 0;
    // The extra turn at i == runs.size() examines the gap after the last run, which ends at n.
    for (size_t i = 0; i <= runs.size(); ++i) {
      int gapEnd = i < runs.size() ? runs[i].first : n;
      if (gapEnd - prevEnd > meanH) {
        // A sixth of the typical length is left out at each side of the gap. No run measured was
        // shorter than 8, so this margin is at least 1 and hi stays inside the band.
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
          if (!q.Assign((size_t)(hi - lo + 2), 0) || !intensity(r, q.data())) return exhausted();
          q[hi - lo] = 0;
          // Adding lo turns positions within the gap into positions within the band. Gap runs and
          // kept runs are appended in turn, so withGaps stays in ascending order.
          if (!Runs(q.data(), hi - lo + 1, 2, false, lo, &withGaps)) return exhausted();
        }
      }
      if (i < runs.size()) {
        if (!withGaps.Append(runs[i])) return exhausted();
        prevEnd = runs[i].second;
      }
    }
    runs.Swap(withGaps);
  } else if (!columns) {
    runs.Clear();
    memset(P.data(), 0, sizeof(int16_t) * P.size());
    // Rows with too few projection runs, or in a narrow band, are searched again by intensity.
    // GetIntesityOnYAxis allocates nothing and cannot fail, so its result is not tested.
    intensity(band, P.data());
    P[n - 1] = 0;
    if (!Runs(P.data(), n, 2, false, 0, &runs)) return exhausted();
    if (runs.empty()) return nullptr;
    if (runs[runs.size() - 1].second - runs[0].first < 24) {
      const DocRun whole = {runs[0].first, runs[runs.size() - 1].second};
      runs.Truncate(1);
      runs[0] = whole;
      meanH = 40;
      tol = 5;
    } else if (runs.size() < 5) {
      meanH = 40;
      tol = 5;
    } else if (!collected(runs)) {
      return exhausted();
    }
  } else {
    // Columns keep the projection runs; five of them, or six and more in a low band, give their
    // typical width from the collected widths.
    if ((runs.size() == 5 || (runs.size() >= 6 && across < 200)) && !collected(runs)) return exhausted();
  }
  Merge(&runs, meanH, tol);
  int maxH = 0;
  for (const DocRun& r : runs) maxH = std::max(maxH, r.second - r.first);
  // Runs under a quarter of the longest go: with a longest of 20, rows must still reach 8 while
  // columns need only 5.
  RemoveShort(&runs, columns ? maxH >> 2 : std::max(8, maxH >> 2));
  _rownode* list = ToList(runs);
  if (!list && !runs.empty()) return exhausted();
  return list;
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
    // A row with 12 ink pixels in 4 inked bytes has intensity 3, however wide the band is; a blank
    // row gets 0 instead of a division by zero.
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
  // Divide reads 0 from the intensity functions as exhausted memory, so an empty band returns 1.
  if (Empty(band)) return 1;
  const int64_t n = band.right - band.left + 1;
  DocBuffer<int> ink, blocks;
  DocBuffer<uint8_t> inBlock;
  if (!ink.Assign((size_t)n, 0) || !blocks.Assign((size_t)n, 0) || !inBlock.Assign((size_t)n, 0)) return 0;
  const size_t rb = ((size_t)width + 7) / 8;
  for (int64_t y = band.top; y <= band.bottom; ++y) {
    // Blocks are 8 rows high, counted from the band's top, the vertical counterpart of a byte.
    // inBlock lets a column count each block once: 10 ink pixels spread over 4 blocks give 10 / 4
    // = 2.
    if ((y - band.top) % 8 == 0) memset(inBlock.data(), 0, inBlock.size());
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
    // Entries up to j are now at most the pivot and those from i on at least it, so only the side
    // holding k goes on. When k lies between them both bounds move and cross, which ends the loop.
    if (j < k) lo = i;
    if (k < i) hi = j;
  }
}

}  // namespace

int qpsort(int16_t* a, long n, long lo, long hi) {
  if (n <= 0 || lo < 0 || hi >= n || lo > hi) return 1;
  // Once rank hi is in place nothing before it is larger, so rank lo needs a search only in 0 to
  // hi; the other branch mirrors this.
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
  bool noMemory;
  return Divide(page, width, height, band, false, &noMemory);
}

_rownode* ColDivide(const uint8_t* page, int width, int height, tagRECT band) {
  bool noMemory;
  return Divide(page, width, height, band, true, &noMemory);
}

_rownode* RowSegment(const uint8_t* page, int width, int height, tagRECT band, bool horizontal, bool* noMemory) {
  bool exhausted;
  _rownode* list = Divide(page, width, height, band, !horizontal, &exhausted);
  if (noMemory) *noMemory = exhausted;
  return list;
}
