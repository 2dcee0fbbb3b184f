// Projection division into text rows and columns: ink and intensity profiles, a trimmed mean of the
// piece heights, a search for missed rows in wide gaps, merging of close pieces; and the slant of a
// rectangle's text from the divisions of its two halves.
#include "RowDivide.h"

#include <stdlib.h>
#include <string.h>

#include "alloc.h"
#include "bittables.h"

namespace {

using docseg_tables::kMasks;

// Bytes first .. last of row y with the bits outside columns left .. right cleared, handed to f.
template <class F>
inline void ForRowBytes(const unsigned char* row, int left, int right, F f) {
  const int b0 = left / 8, b1 = right / 8;
  for (int k = b0; k <= b1; k++) {
    uint8_t v = row[k];
    if (k == b0) v &= kMasks.keep_from[left % 8];
    if (k == b1) v &= kMasks.keep_first[right % 8];
    f(k, v);
  }
}

inline bool Empty(const tagRECT& r) { return r.right < r.left || r.bottom < r.top; }

}  // namespace

int ProjectionOntoYAxis(unsigned char* bits, int w, int, tagRECT r, short* out) {
  if (Empty(r)) return 0;
  const size_t lb = (size_t)(w + 7) / 8;
  for (int y = r.top; y <= r.bottom; y++) {
    int n = 0;
    ForRowBytes(bits + (size_t)y * lb, r.left, r.right, [&](int, uint8_t v) { n += tab256[v]; });
    out[y - r.top] = (short)n;
  }
  return 1;
}

int ProjectionOntoXAxis(unsigned char* bits, int w, int, tagRECT r, short* out) {
  if (Empty(r)) return 0;
  const size_t lb = (size_t)(w + 7) / 8;
  memset(out, 0, sizeof(short) * (size_t)(r.right - r.left + 1));
  for (int y = r.top; y <= r.bottom; y++)
    ForRowBytes(bits + (size_t)y * lb, r.left, r.right, [&](int k, uint8_t v) {
      for (; v; v &= (uint8_t)(v - 1)) out[k * 8 + (7 - (31 - __builtin_clz(v & -v))) - r.left]++;
    });
  return 1;
}

int GetIntesityOnYAxis(unsigned char* bits, int w, int, tagRECT r, short* out) {
  if (Empty(r)) return 1;
  const size_t lb = (size_t)(w + 7) / 8;
  for (int y = r.top; y <= r.bottom; y++) {
    int n = 0, cells = 0;
    ForRowBytes(bits + (size_t)y * lb, r.left, r.right, [&](int, uint8_t v) {
      n += tab256[v];
      cells += v != 0;
    });
    out[y - r.top] = (short)(cells ? n / cells : 0);
  }
  return 1;
}

int GetIntesityOnXAxis(unsigned char* bits, int w, int, tagRECT r, short* out) {
  if (Empty(r)) return 1;
  const int n = r.right - r.left + 1;
  const size_t lb = (size_t)(w + 7) / 8;
  // Per column: its ink count in the current block of 8 rows, and its totals of ink and inked
  // blocks. The counts stay below 8 per block and the totals within the rectangle's height.
  int32_t* ink = (int32_t*)docseg_calloc((size_t)n * 3, sizeof(int32_t));
  if (!ink) {
    memset(out, 0, sizeof(short) * (size_t)n);
    return 1;
  }
  int32_t* block = ink + n;
  int32_t* cells = block + n;
  for (int y0 = r.top; y0 <= r.bottom; y0 += 8) {
    memset(block, 0, sizeof(int32_t) * (size_t)n);
    for (int y = y0; y <= r.bottom && y < y0 + 8; y++)
      ForRowBytes(bits + (size_t)y * lb, r.left, r.right, [&](int k, uint8_t v) {
        for (; v; v &= (uint8_t)(v - 1)) block[k * 8 + (7 - (31 - __builtin_clz(v & -v))) - r.left]++;
      });
    for (int i = 0; i < n; i++)
      if (block[i]) {
        ink[i] += block[i];
        cells[i]++;
      }
  }
  for (int i = 0; i < n; i++) out[i] = (short)(cells[i] ? ink[i] / cells[i] : 0);
  docseg_free(ink);
  return 1;
}

namespace {

// Hoare's selection of position k within a[l .. r].
void SelectAt(short* a, int l, int r, int k) {
  while (l < r) {
    const short x = a[k];
    int i = l, j = r;
    do {
      while (a[i] < x) i++;
      while (x < a[j]) j--;
      if (i <= j) {
        const short t = a[i];
        a[i] = a[j];
        a[j] = t;
        i++;
        j--;
      }
    } while (i <= j);
    if (j < k) l = i;
    if (k < i) r = j;
  }
}

}  // namespace

void qpsort(short* a, int n, int lo, int hi) {
  if (n <= 0 || lo < 0 || hi >= n || lo > hi) return;
  // The second selection runs inside the part the first one bounded, so it keeps the first one's
  // order.
  if (lo <= n - hi) {
    SelectAt(a, 0, n - 1, hi);
    SelectAt(a, 0, hi, lo);
  } else {
    SelectAt(a, 0, n - 1, lo);
    SelectAt(a, lo, n - 1, hi);
  }
}

void DelRowNode(RowNode* list) {
  while (list) {
    RowNode* next = list->pNext;
    docseg_free(list);
    list = next;
  }
}

namespace {

// A division under construction; the destructor frees what was not handed out.
struct Division {
  RowNode* head = nullptr;
  bool failed = false;
  ~Division() { DelRowNode(head); }

  RowNode* NewNode(int s, int e, RowNode* next) {
    RowNode* n = (RowNode*)docseg_malloc(sizeof(RowNode));
    if (!n) {
      failed = true;
      return nullptr;
    }
    n->nStart = s;
    n->nEnd = e;
    n->pNext = next;
    return n;
  }
  // Appends the maximal runs of p[0 .. n-1] that pass keep, offset by base, after *tail (the list
  // head when tail is null), shorter ones than minLen dropped; the number appended, or -1.
  template <class Keep>
  int Runs(const short* p, int n, int base, Keep keep, int minLen, RowNode*& tail) {
    int count = 0;
    for (int i = 0; i < n;) {
      if (!keep(p[i])) {
        i++;
        continue;
      }
      int e = i;
      while (e < n && keep(p[e])) e++;
      if (e - i >= minLen) {
        RowNode* next = tail ? tail->pNext : head;
        RowNode* node = NewNode(base + i, base + e, next);
        if (!node) return -1;
        if (tail) tail->pNext = node;
        else head = node;
        tail = node;
        count++;
      }
      i = e;
    }
    return count;
  }
  void Drop(int minLen) {
    RowNode** link = &head;
    while (*link) {
      RowNode* n = *link;
      if (n->nEnd - n->nStart < minLen) {
        *link = n->pNext;
        docseg_free(n);
      } else {
        link = &n->pNext;
      }
    }
  }
  int Count() const {
    int c = 0;
    for (RowNode* n = head; n; n = n->pNext) c++;
    return c;
  }
  RowNode* Release() {
    RowNode* h = head;
    head = nullptr;
    return h;
  }
};

// The mean of the values of ranks from .. from + count - 1 of the heights in a (n of them).
int RankMean(short* a, int n, int from, int count) {
  qpsort(a, n, from, from + count - 1);
  long sum = 0;
  for (int i = from; i < from + count; i++) sum += a[i];
  return (int)(sum / count);
}

// The typical piece height from the pieces at least 17 long: 40 when none, the first when one or
// two, else the trimmed mean of ranks k/2 .. k/2 + k/3 - 1. heights has room for every piece.
int TypicalHeight(const Division& d, short* heights) {
  int k = 0;
  for (RowNode* n = d.head; n; n = n->pNext)
    if (n->nEnd - n->nStart >= 17) heights[k++] = (short)(n->nEnd - n->nStart);
  if (k == 0) return -1;
  if (k < 3) return heights[0];
  return RankMean(heights, k, k / 2, k / 3);
}

// The division of r along rows (true) or columns.
RowNode* Divide(unsigned char* bits, int w, int h, tagRECT r, bool rows) {
  if (r.left < 0 || r.top < 0 || r.right >= w || r.bottom >= h) return nullptr;
  const int n = rows ? r.bottom - r.top + 1 : r.right - r.left + 1;
  const int across = rows ? r.right - r.left : r.bottom - r.top;
  if (n < 3) return nullptr;
  // Profile, its copy for the selections, and room for the piece heights (at most n / 2 + 1).
  short* p = (short*)docseg_malloc(sizeof(short) * (size_t)n * 3);
  if (!p) return nullptr;
  short* sel = p + n;
  short* heights = sel + n;
  Division d;
  auto project = rows ? ProjectionOntoYAxis : ProjectionOntoXAxis;
  auto intensity = rows ? GetIntesityOnYAxis : GetIntesityOnXAxis;
  project(bits, w, h, r, p);
  memcpy(sel, p, sizeof(short) * (size_t)n);
  const int third = n / 3;
  const int m = RankMean(sel, n, third, third);
  p[n - 1] = 0;
  const int t = m / 4;
  RowNode* tail = nullptr;
  int c = d.Runs(p, n, 0, [t](short v) { return v > t; }, 8, tail);
  int H = 40, G = 5;
  // The share of H that a piece must keep, and G's share, by direction.
  auto gapOf = [rows](int H) { return rows ? H - 7 * H / 8 : H - 8 * H / 9; };
  auto keepOf = [rows](int H) { return rows ? 7 * H / 8 : 8 * H / 9; };
  bool refine = c >= 6 && across >= 200;
  if (c < 0) {
    docseg_free(p);
    return nullptr;
  }
  if (!refine && rows) {
    // Too few rows, or too narrow a rectangle: the intensity profile divides it.
    DelRowNode(d.Release());
    intensity(bits, w, h, r, p);
    p[n - 1] = 0;
    tail = nullptr;
    c = d.Runs(p, n, 0, [](short v) { return v >= 2; }, 0, tail);
    if (c <= 0) {
      docseg_free(p);
      return nullptr;
    }
    if (tail->nEnd - d.head->nStart < 24) {
      const int s = d.head->nStart, e = tail->nEnd;
      DelRowNode(d.Release());
      d.head = d.NewNode(s, e, nullptr);
      if (!d.head) {
        docseg_free(p);
        return nullptr;
      }
    } else if (c >= 5) {
      const int k = TypicalHeight(d, heights);
      if (k >= 0) {
        H = k;
        G = gapOf(H);
      }
    }
  } else if (!refine) {
    // Columns: the first division stays; with five pieces or more its widths give H.
    if (c >= 5) {
      const int k = TypicalHeight(d, heights);
      if (k >= 0) {
        H = k;
        G = gapOf(H);
      }
    }
  } else {
    int i = 0;
    for (RowNode* q = d.head; q; q = q->pNext) heights[i++] = (short)(q->nEnd - q->nStart);
    H = RankMean(heights, c, c / 2, c / 3);
    G = gapOf(H);
    d.Drop(keepOf(H));
    // Rows the ink profile missed: every gap wider than H is searched by intensity, its edges
    // trimmed by H/6 so that the neighbouring pieces' ascenders and descenders stay out.
    RowNode* prev = nullptr;
    while (true) {
      RowNode* next = prev ? prev->pNext : d.head;
      const int gs = prev ? prev->nEnd : 0, ge = next ? next->nStart : n;
      if (ge - gs > H) {
        const int b0 = gs + H / 6, b1 = ge - H / 6 - 1;
        if (b1 >= b0) {
          tagRECT band = r;
          if (rows) {
            band.top = r.top + b0;
            band.bottom = r.top + b1;
          } else {
            band.left = r.left + b0;
            band.right = r.left + b1;
          }
          const int bn = b1 - b0 + 1;
          intensity(bits, w, h, band, p);
          p[bn - 1] = 0;
          RowNode* at = prev;
          if (d.Runs(p, bn, b0, [](short v) { return v >= 2; }, 0, at) < 0) {
            docseg_free(p);
            return nullptr;
          }
        }
      }
      if (!next) break;
      prev = next;
    }
  }
  docseg_free(p);
  // Merging close pieces whose union stays within one typical row.
  int M = 0;
  for (RowNode* q = d.head; q; q = q->pNext) {
    while (q->pNext && q->pNext->nStart - q->nEnd < H / 5 && q->pNext->nEnd - q->nStart < G + H) {
      RowNode* s = q->pNext;
      q->nEnd = s->nEnd;
      q->pNext = s->pNext;
      docseg_free(s);
    }
    if (q->nEnd - q->nStart > M) M = q->nEnd - q->nStart;
  }
  d.Drop(rows ? (M / 4 > 8 ? M / 4 : 8) : M / 4);
  return d.Release();
}

}  // namespace

RowNode* RowDivide(unsigned char* bits, int w, int h, tagRECT r) { return Divide(bits, w, h, r, true); }

RowNode* ColDivide(unsigned char* bits, int w, int h, tagRECT r) { return Divide(bits, w, h, r, false); }

RowNode* RowSegment(unsigned char* bits, int w, int h, tagRECT r, bool rows) {
  return rows ? RowDivide(bits, w, h, r) : ColDivide(bits, w, h, r);
}

namespace {

// The pieces of a division as centres and half-sizes; the list is freed. Null when it is empty or
// memory runs out.
int32_t* Pieces(RowNode* list, int& count) {
  count = 0;
  for (RowNode* q = list; q; q = q->pNext) count++;
  int32_t* a = count ? (int32_t*)docseg_malloc(sizeof(int32_t) * 2 * (size_t)count) : nullptr;
  int i = 0;
  for (RowNode* q = list; q; q = q->pNext, i++)
    if (a) {
      a[2 * i] = (q->nStart + q->nEnd) / 2;
      a[2 * i + 1] = (q->nEnd - q->nStart) / 2;
    }
  DelRowNode(list);
  return a;
}

}  // namespace

void GetSlantXY(unsigned char* bits, tagSIZE size, tagRECT r, bool rows, int& x, int& y) {
  y = -1;
  x = 250;
  tagRECT a = r, b = r;
  if (rows) {
    a.right = b.left = (r.left + r.right) / 2;
  } else {
    a.bottom = b.top = (r.top + r.bottom) / 2;
  }
  const int w = (int)size.cx, h = (int)size.cy;
  RowNode* la = RowSegment(bits, w, h, a, rows);
  if (!la) return;
  RowNode* lb = RowSegment(bits, w, h, b, rows);
  if (!lb) {
    DelRowNode(la);
    return;
  }
  // The arrays are sized from the divisions, so no piece is left out.
  int N = 0, K = 0;
  int32_t* A = Pieces(la, N);
  int32_t* B = Pieces(lb, K);
  // Per pairing: partner j (-1 dropped) and offset, for the pieces 1 .. N - 2 of the first half.
  int32_t* pair = (A && B && N >= 3) ? (int32_t*)docseg_malloc(sizeof(int32_t) * 2 * (size_t)N) : nullptr;
  if (!pair) {
    docseg_free(A);
    docseg_free(B);
    return;
  }
  for (int i = 0; i < N; i++) {
    pair[2 * i] = -1;
    if (i == 0 || i == N - 1) continue;
    const int ci = A[2 * i], hi = A[2 * i + 1];
    int best = -1, diff = 20000;
    for (int j = 0; j < K; j++) {
      const int dj = abs(B[2 * j] - ci);
      if (dj < diff) {
        diff = dj;
        best = j;
      }
    }
    if (best < 0) continue;
    const int cj = B[2 * best], hj = B[2 * best + 1];
    if (ci + hi < cj - hj || cj + hj < ci - hi) continue;
    pair[2 * i] = best;
    pair[2 * i + 1] = cj - ci;
  }
  // One pairing per partner: the smaller offset stays (the later one on equal magnitude).
  int dropped = 0;
  for (int i = 0; i < N; i++) {
    for (int k = i + 1; k < N && pair[2 * i] >= 0; k++) {
      if (pair[2 * k] != pair[2 * i]) continue;
      if (abs(pair[2 * k + 1]) > abs(pair[2 * i + 1])) {
        pair[2 * k] = -1;
      } else {
        pair[2 * i] = -1;
      }
      dropped++;
    }
  }
  const int q = (N - dropped) / 2;
  if (q < 1) {
    y = 0;
    x = rows ? r.right - r.left + 1 : r.bottom - r.top + 1;
  } else {
    // q rounds of trimming the extreme offsets; the last round that found any gives the median.
    int lo = 20000, hi = -20000;
    for (int round = 0; round < q; round++) {
      int mi = -1, ma = -1;
      for (int i = 0; i < N; i++) {
        if (pair[2 * i] < 0) continue;
        if (mi < 0 || pair[2 * i + 1] < pair[2 * mi + 1]) mi = i;
        if (ma < 0 || pair[2 * i + 1] > pair[2 * ma + 1]) ma = i;
      }
      if (mi < 0) break;
      lo = pair[2 * mi + 1];
      hi = pair[2 * ma + 1];
      pair[2 * mi] = -1;
      pair[2 * ma] = -1;
    }
    // y is twice the median offset: the sum of the two middle ones, which halving and doubling
    // again would truncate toward 0 (by half a row, a third of a degree on a tile of 176).
    const int twice = lo + hi;
    y = abs(twice);
    if (rows) x = twice > 0 ? -(r.right - r.left + 1) : r.right - r.left + 1;
    else x = twice >= 0 ? r.bottom - r.top + 1 : -(r.bottom - r.top + 1);
  }
  docseg_free(pair);
  docseg_free(A);
  docseg_free(B);
}
