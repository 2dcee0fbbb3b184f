// Row division of one column band of a text block: inked row runs of the vertical projection, then
// repaired (widened to faint stroke tails, missed rows looked for in wide gaps, thin rows joined to the
// neighbour their strokes reach, dot rows joined to their letters, rules dropped) and centred.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "projection.h"  // qpsort, shared with the Chinese chain
#include "line_finding.h"

namespace {

const uint8_t kLeftMask[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
const uint8_t kRightMask[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
const int kDefaultRowHeight = 40;  // what a band without any row of 18 or more rows is taken to hold

ENG20RowNode* NewRow(int start, int end) {
  ENG20RowNode* r = (ENG20RowNode*)malloc(sizeof(ENG20RowNode));
  if (!r) return nullptr;
  r->start = start;
  r->end = end;
  r->centre = -1;
  r->merged = 0;
  r->next = nullptr;
  return r;
}

// Unlinks and frees k, whose predecessor is prev (null when k is the head).
void RemoveRow(ENG20RowNode** head, ENG20RowNode* prev, ENG20RowNode* k, int* count) {
  if (prev)
    prev->next = k->next;
  else
    *head = k->next;
  free(k);
  if (count) --*count;
}

inline int H1(const ENG20RowNode* r) { return r->end - r->start; }

// Clipped byte range and masks of the columns left..right of a packed row.
struct ColumnSpan {
  int first, last;
  uint8_t firstMask, lastMask;
};

bool SpanOf(const CRowDivideEng* band, const tagENG20RECT& rect, ColumnSpan* s) {
  int left = max(rect.left, 0), right = min(rect.right, band->width - 1);
  if (right < left) return false;
  s->first = left / 8;
  s->last = right / 8;
  s->firstMask = kLeftMask[left & 7];
  s->lastMask = kRightMask[right & 7];
  if (s->first == s->last) s->firstMask = s->lastMask = (uint8_t)(s->firstMask & s->lastMask);
  return true;
}

inline uint8_t MaskedByte(const uint8_t* row, const ColumnSpan& s, int b) {
  uint8_t v = row[b];
  if (b == s.first) v &= s.firstMask;
  if (b == s.last) v &= s.lastMask;
  return v;
}

// The statistic both mean-height functions share over the collected heights of rows 18 rows or taller.
int MeanOfUpperThird(int16_t* heights, int k) {
  if (k == 0) return kDefaultRowHeight;
  if (k == 1) return heights[0];
  if (k == 2) return heights[1];
  int lo = k / 2, hi = min(max(1, k / 3 + k / 2) - 1, k - 1);
  qpsort(heights, k, lo, hi);
  int sum = 0;
  for (int i = lo; i <= hi; ++i) sum += heights[i];
  return sum / (k / 3);
}

int CollectTallHeights(ENG20RowNode* rows, int16_t* out, int capacity) {
  int k = 0;
  for (ENG20RowNode* r = rows; r && k < capacity; r = r->next)
    if (H1(r) >= 17) out[k++] = (int16_t)(H1(r) + 1);
  return k;
}

// Widens every row to the faint tails of its strokes; with takeBlank, a blank row next to the ink is
// taken as well.
void WidenRows(ENG20RowNode* rows, const int16_t* P, int n, bool takeBlank) {
  int prevEnd = 0;
  for (ENG20RowNode* r = rows; r; r = r->next) {
    int t = max(8, 2 * P[r->start]);
    int limit = max(prevEnd, r->start - H1(r) / 4);
    int ns = r->start;
    int y = r->start - 1;
    for (; y > limit && P[y] != 0; --y)
      if (P[y] < t) ns = y;
    if (takeBlank && y > limit && y >= 0 && P[y] == 0) ns = y;
    r->start = ns;
    t = max(8, 2 * P[r->end]);
    int stop = min(r->next ? r->next->start : n - 1, r->end + H1(r) / 4);
    int ne = r->end;
    y = r->end + 1;
    for (; y < stop && P[y] != 0; ++y)
      if (P[y] < t) ne = y;
    if (takeBlank && y < stop && y < n && P[y] == 0) ne = y;
    r->end = ne;
    prevEnd = r->end;
  }
}

// The stroke trace of Adjust_Top / Adjust_Bottom: step -1 upwards from row y0, +1 downwards.
int AdjustRow(const uint8_t* page, int16_t width, int16_t height, int y0, tagENG20RECT rect, int allowed, int step) {
  int best = y0;
  if (!page || y0 < 0 || y0 >= height) return best;
  int y1 = y0 + step;
  if (y1 < 0 || y1 >= height) return best;
  for (int x = max(rect.left, 0); x <= min(rect.right, width - 1);) {
    if (!ENG20GetImgPixel(page, width, height, x, y0) ||
        !(ENG20GetImgPixel(page, width, height, x - 1, y1) || ENG20GetImgPixel(page, width, height, x, y1) ||
          ENG20GetImgPixel(page, width, height, x + 1, y1))) {
      ++x;
      continue;
    }
    if (allowed < 1) {
      best = step < 0 ? min(best, y1) : max(best, y1);
      ++x;
      continue;
    }
    int a, b, firstRight;
    int reached = ENG20_TraceStroke(page, width, height, x, y0, step, allowed, step < 0 ? 0 : height - 1, 1 << 20,
                                    rect.left, rect.right - 1, a, b, firstRight);
    best = step < 0 ? min(best, reached) : max(best, reached);
    x = max(x + 1, firstRight + 1);
  }
  return best;
}

}  // namespace

void FreeRow(ENG20RowNode* rows) {
  while (rows) {
    ENG20RowNode* next = rows->next;
    free(rows);
    rows = next;
  }
}

int ENG20_ProjectionOntoYAxis(CRowDivideEng* band, tagENG20RECT rect, int16_t* out) {
  if (!out) return 0;
  if (rect.bottom >= rect.top) memset(out, 0, sizeof(int16_t) * (size_t)(rect.bottom - rect.top + 1));
  ColumnSpan s;
  if (!band || !band->image || rect.right < rect.left || rect.bottom < rect.top || !SpanOf(band, rect, &s)) return 0;
  int bpr = (band->width + 7) / 8;
  int top = rect.top, bottom = rect.bottom;
  for (int y = max(top, 0); y <= min(bottom, band->height - 1); ++y) {
    const uint8_t* row = band->image + (size_t)y * bpr;
    // Inner rows count only the pixels also inked in the rows above and below.
    bool erode = y > top && y < bottom;
    const uint8_t* above = y > 0 ? row - bpr : nullptr;
    const uint8_t* below = y + 1 < band->height ? row + bpr : nullptr;
    int sum = 0;
    for (int b = s.first; b <= s.last; ++b) {
      uint8_t v = MaskedByte(row, s, b);
      if (erode) v &= (uint8_t)((above ? above[b] : 0) & (below ? below[b] : 0));
      sum += __builtin_popcount(v);
    }
    out[y - top] = (int16_t)sum;
  }
  return 1;
}

int ENG20_GetIntesityOnYAxis(CRowDivideEng* band, tagENG20RECT rect, int16_t* out) {
  if (!out || rect.bottom < rect.top) return 1;
  memset(out, 0, sizeof(int16_t) * (size_t)(rect.bottom - rect.top + 1));
  ColumnSpan s;
  if (!band || !band->image || !SpanOf(band, rect, &s)) return 1;
  int bpr = (band->width + 7) / 8;
  for (int y = max((int)rect.top, 0); y <= min((int)rect.bottom, band->height - 1); ++y) {
    const uint8_t* row = band->image + (size_t)y * bpr;
    int sum = 0, bytes = 0;
    for (int b = s.first; b <= s.last; ++b) {
      uint8_t v = MaskedByte(row, s, b);
      if (!v) continue;
      sum += __builtin_popcount(v);
      ++bytes;
    }
    out[y - rect.top] = (int16_t)(bytes ? sum / bytes : 0);
  }
  return 1;
}

int RoughRowDivide(int16_t* P, int16_t* S, int n, ENG20RowNode** out, int* count) {
  *out = nullptr;
  *count = 0;
  if (n < 0 || !P) return 0;
  int T = 0;
  if (S && n >= 3) {
    int k = n / 3;
    int sum = 0;
    for (int i = k; i < 2 * k; ++i) sum += S[i];
    T = min(10, (sum / k) / 5);
  }
  ENG20RowNode* head = nullptr;
  ENG20RowNode** tail = &head;
  int rows = 0;
  for (int i = 0; i < n;) {
    if (P[i] <= T) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && P[j + 1] > T) ++j;
    ENG20RowNode* r = NewRow(i, j);
    if (!r) {
      FreeRow(head);
      return -1004;
    }
    *tail = r;
    tail = &r->next;
    ++rows;
    i = j + 1;
  }
  // Faint runs count only where they touch no strong row.
  for (int i = 0; i < n && T >= 2;) {
    if (P[i] < 2 || P[i] > T) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < n && P[j + 1] >= 2 && P[j + 1] <= T) ++j;
    ENG20RowNode* prev = nullptr;
    ENG20RowNode* R = head;
    while (R && R->start < j) {
      prev = R;
      R = R->next;
    }
    bool insert;
    if (R && !prev)
      insert = R->start - 1 > j;
    else if (!prev)
      insert = true;  // no strong row at all
    else
      insert = prev->end + 1 < i && (!prev->next || j < prev->next->start - 1);
    if (insert) {
      ENG20RowNode* r = NewRow(i, j);
      if (!r) {
        FreeRow(head);
        return -1004;
      }
      if (prev) {
        r->next = prev->next;
        prev->next = r;
      } else {
        r->next = head;
        head = r;
      }
      ++rows;
    }
    i = j + 1;
  }
  *out = head;
  *count = rows;
  return 0;
}

int ENG20_CalcuRowHeightMean(ENG20RowNode* rows, int count, int16_t* scratch) {
  if (!scratch) return kDefaultRowHeight;
  int k = CollectTallHeights(rows, scratch, count);
  if (count >= 5) return MeanOfUpperThird(scratch, k);
  if (k == 0) return kDefaultRowHeight;
  int largest = 0;
  for (int i = 0; i < k; ++i) largest = max(largest, scratch[i]);
  int sum = 0, m = 0;
  for (int i = 0; i < k; ++i)
    if (3 * scratch[i] >= 2 * largest) {
      sum += scratch[i];
      ++m;
    }
  return sum / m;
}

int ENG20_CalcuMeanRowHeight(CRowDivideEng* band, ENG20RowNode** rows, tagENG20RECT rect, int* count, int,
                             int16_t* scratch) {
  int n = rect.bottom - rect.top + 1;
  if (*count < 6 || rect.right - rect.left < 199) return ENG20_CalcuRowHeightMean(*rows, *count, scratch);
  if (!scratch) return kDefaultRowHeight;
  int k = CollectTallHeights(*rows, scratch, n);
  int M = MeanOfUpperThird(scratch, k);
  int16_t* intensity = (int16_t*)malloc(sizeof(int16_t) * (size_t)(n + 1));
  if (!intensity) return kDefaultRowHeight;
  // Gaps: above the first row, between rows, below the last row.
  ENG20RowNode* prev = nullptr;
  ENG20RowNode* next = *rows;
  for (;;) {
    int a = prev ? prev->end : 0;
    int b = next ? next->start : (prev ? n : 0);
    int g = b - a;
    if (g > M) {
      int from = a + M / 6, to = a + g - M / 6;
      if (to >= from) {
        tagENG20RECT r = rect;
        r.top = (int16_t)(rect.top + from);
        r.bottom = (int16_t)(rect.top + to);
        ENG20_GetIntesityOnYAxis(band, r, intensity);
        int len = to - from + 1;
        intensity[len - 1] = 0;
        ENG20RowNode* at = prev;  // new rows go after this one
        for (int i = 0; i < len;) {
          if (intensity[i] < 2) {
            ++i;
            continue;
          }
          int j = i;
          while (j < len && intensity[j] >= 2) ++j;
          ENG20RowNode* r2 = NewRow(from + i, from + j);
          if (!r2) break;
          if (at) {
            r2->next = at->next;
            at->next = r2;
          } else {
            r2->next = *rows;
            *rows = r2;
          }
          at = r2;
          ++*count;
          i = j;
        }
      }
    }
    if (!next) break;
    prev = next;
    next = next->next;
  }
  free(intensity);
  return M;
}

int Adjust_Top(const uint8_t* page, int16_t width, int16_t height, ENG20RowNode* row, tagENG20RECT rect, int allowed) {
  return AdjustRow(page, width, height, rect.top + row->start, rect, allowed, -1) - rect.top;
}

int Adjust_Bottom(const uint8_t* page, int16_t width, int16_t height, ENG20RowNode* row, tagENG20RECT rect,
                  int allowed) {
  return AdjustRow(page, width, height, rect.top + row->end, rect, allowed, 1) - rect.top;
}

void ENG20_CombineShortLine(CRowDivideEng* band, ENG20RowNode** rows, int* count, int minHeight, tagENG20RECT rect) {
  int bandHeight = rect.bottom - rect.top + 1;
  ENG20RowNode* U = nullptr;
  ENG20RowNode* K = *rows;
  while (K) {
    if (K->end - K->start + 1 < minHeight) {
      if (U && Adjust_Top(band->image, (int16_t)band->width, (int16_t)band->height, K, rect, K->start) <= U->end) {
        U->end = K->end;
        ENG20RowNode* after = K->next;
        RemoveRow(rows, U, K, count);
        K = after;
        continue;
      }
      ENG20RowNode* N = K->next;
      if (N && Adjust_Bottom(band->image, (int16_t)band->width, (int16_t)band->height, K, rect,
                             bandHeight - 1 - K->end) >= N->start) {
        K->end = N->end;
        RemoveRow(rows, K, N, count);
      }
    }
    U = K;
    K = K->next;
  }
}

int Check_DotRgn(CRowDivideEng* band, ENG20RowNode* A, ENG20RowNode* B, tagENG20RECT rect, int M) {
  int W = rect.right - rect.left + 1;
  int n = rect.bottom - rect.top + 1;
  if (W <= 0 || n <= 0) return 0;
  int16_t* cols = (int16_t*)malloc(sizeof(int16_t) * (size_t)W);
  int16_t* inten = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
  if (!cols || !inten) {
    free(cols);
    free(inten);
    return 0;
  }
  tagENG20RECT ar = rect;
  ar.top = (int16_t)(rect.top + A->start);
  ar.bottom = (int16_t)(rect.top + A->end);
  ENG20_ProjectionOntoXAxis(band->image, (int16_t)band->width, (int16_t)band->height, ar, cols);
  ENG20RowNode* blobs = nullptr;
  int blobCount = 0;
  int result = 0;
  bool failed = false;
  if (RoughRowDivide(cols, nullptr, W, &blobs, &blobCount) != 0) failed = true;
  int hAOwn = A->end - A->start + 1;
  // A mark is at most twice as wide as it is tall, or, flat as a tilde or macron is, no wider than the
  // letters' row below is tall: a row of such marks over letters of x-height alone was otherwise left
  // out of its line and the marks were lost.
  const int hB = B->end - B->start + 1;
  auto tooWide = [&](int width, int height) { return width > 2 * height && width > hB; };
  for (ENG20RowNode* blob = blobs; blob && !failed; blob = blob->next) {
    int c0 = blob->start, c1 = blob->end;
    bool atLeft = c0 == 0, atRight = c1 == W - 1;
    if ((atLeft && band->inkBox.left < rect.left) || (atRight && band->inkBox.right > rect.right)) continue;
    int bw = c1 - c0 + 1;
    if (tooWide(bw, hAOwn)) {
      failed = true;
      break;
    }
    tagENG20RECT br = rect;
    br.left = (int16_t)(rect.left + c0);
    br.right = (int16_t)(rect.left + c1);
    ENG20_GetIntesityOnYAxis(band, br, inten);
    ENG20RowNode* runs = nullptr;
    int runCount = 0;
    if (RoughRowDivide(inten, nullptr, n, &runs, &runCount) != 0) {
      failed = true;
      break;
    }
    bool inner = !atLeft && !atRight;
    int overB = 0;
    ENG20RowNode* lastA = nullptr;
    for (ENG20RowNode* r = runs; r; r = r->next) {
      if (r->start <= B->end && r->end >= B->start) ++overB;
      if (r->start <= A->end && r->end >= A->start) lastA = r;
    }
    int aTop = lastA ? lastA->start : A->start, aBottom = lastA ? lastA->end : A->end;
    ENG20RowNode* reachB = nullptr;
    for (ENG20RowNode* r = lastA ? lastA->next : runs; r && !reachB; r = r->next)
      if (r->start <= B->end && r->end >= B->start) reachB = r;
    int gap = reachB ? reachB->start - aBottom - 1 : B->start - A->end - 1;
    int hA = aBottom - aTop + 1;
    bool ok = true;
    if (inner && (overB < 1 || overB > 2)) ok = false;
    if (tooWide(bw, hA)) ok = false;
    if (ok && inner) {
      if (!(gap < M / 2 && 2 * gap < 5 * hA)) ok = false;
      if (reachB && !(5 * hA < 2 * (B->end - reachB->start + 1))) ok = false;
      if (ok) result = 1;
    }
    FreeRow(runs);
    if (!ok) failed = true;
  }
  FreeRow(blobs);
  free(cols);
  free(inten);
  return failed ? 0 : result;
}

int ENG20_CombineDisconnet(CRowDivideEng* band, ENG20RowNode** rows, int* count, int M, int, tagENG20RECT rect, int) {
  if (!band || !rows || !*rows) return 0;
  ENG20RowNode* U = nullptr;
  ENG20RowNode* K = *rows;
  int L = K->start;
  while (K && K->next) {
    ENG20RowNode* N = K->next;
    int gap = N->start - K->end;
    int hN = N->end - N->start + 1;
    bool merge = false;
    if (gap <= max(M / 3, hN / 2) && 5 * (K->end - K->start + 1) < 2 * hN && 3 * (N->end - K->start + 1) > 2 * M &&
        2 * hN > M) {
      int s = Adjust_Top(band->image, (int16_t)band->width, (int16_t)band->height, K, rect, L + 2);
      int e = Adjust_Bottom(band->image, (int16_t)band->width, (int16_t)band->height, K, rect, gap + 1);
      if (U && s < U->end) {
        N->merged = 1;
      } else if (rect.top + s > 0 && N->start - e <= max(M / 3, hN / 2) &&
                 (5 * (e - s + 1) < 2 * hN || N->start - e == 1)) {
        ENG20RowNode traced = *K;
        traced.start = s;
        traced.end = e;
        merge = Check_DotRgn(band, &traced, N, rect, M) != 0;
      }
    }
    if (merge) {
      K->end = N->end;
      K->merged = 1;
      RemoveRow(rows, K, N, count);
      U = K;
      continue;
    }
    L = gap - 1;
    U = K;
    K = N;
  }
  return 1;
}

namespace {

// Whether row K of the strip is one solid bar drawn along it, as a typed or drawn underline is: 1 when
// it is, 0 when its ink is typed marks, -1 when out of memory. A row of '=' is two bars with blank
// rows between them, a row of '-' is dashes apart by a gap of at least half their thickness; both are
// printed characters and stay a line.
int IsSolidBar(CRowDivideEng* band, const tagENG20RECT& rect, const int16_t* P, const ENG20RowNode* K) {
  int peak = 0;
  for (int y = K->start; y <= K->end; ++y) peak = max(peak, (int)P[y]);
  int top = K->start, bottom = K->end;
  while (top < bottom && 2 * P[top] < peak) ++top;
  while (bottom > top && 2 * P[bottom] < peak) --bottom;
  for (int y = top; y <= bottom; ++y)
    if (4 * P[y] < peak) return 0;
  const int W = rect.right - rect.left + 1;
  int16_t* cols = (int16_t*)malloc(sizeof(int16_t) * (size_t)W);
  if (!cols) return -1;
  tagENG20RECT r = rect;
  r.top = (int16_t)(rect.top + K->start);
  r.bottom = (int16_t)(rect.top + K->end);
  ENG20_ProjectionOntoXAxis(band->image, (int16_t)band->width, (int16_t)band->height, r, cols);
  int first = 0, last = W - 1;
  while (first < W && cols[first] == 0) ++first;
  while (last > first && cols[last] == 0) --last;
  int widest = 0;
  for (int x = first, blank = 0; x <= last; ++x) {
    blank = cols[x] ? 0 : blank + 1;
    widest = max(widest, blank);
  }
  free(cols);
  // The gaps are weighed against the rows that hold ink: a row of typed marks given the height of a
  // small letter is no thicker than its bars.
  int16_t* inked = (int16_t*)malloc(sizeof(int16_t) * (size_t)(H1(K) + 1));
  if (!inked) return -1;
  ENG20_GetIntesityOnYAxis(band, r, inked);
  int thickness = 0;
  for (int y = 0; y <= H1(K); ++y) thickness += inked[y] != 0;
  free(inked);
  return 2 * widest < thickness ? 1 : 0;
}


// The pieces of ink along rows top..bottom of the strip (runs of inked columns, `cols` a buffer of one
// entry per column): those standing clear of both ends of the strip (the band may cut a glyph at its
// edges) are counted as bars when more than twice as wide as their own ink is tall, as specks when
// they fit in 3 x 3 pixels (a scan's noise), and as other ink otherwise.
struct InkPieces {
  int bars, others, narrowest, widest;
};

void PiecesAlong(CRowDivideEng* band, const tagENG20RECT& rect, int top, int bottom, int16_t* cols, InkPieces* p) {
  const int W = rect.right - rect.left + 1;
  tagENG20RECT r = rect;
  r.top = (int16_t)(rect.top + top);
  r.bottom = (int16_t)(rect.top + bottom);
  ENG20_ProjectionOntoXAxis(band->image, (int16_t)band->width, (int16_t)band->height, r, cols);
  *p = {0, 0, W, 0};
  for (int x = 0; x < W;) {
    if (!cols[x]) {
      ++x;
      continue;
    }
    int e = x;
    while (e + 1 < W && cols[e + 1]) ++e;
    if (x > 0 && e < W - 1) {
      int inkTop = bottom, inkBottom = top;
      for (int y = top; y <= bottom; ++y)
        for (int c = x; c <= e; ++c)
          if (ENG20GetImgPixel(band->image, band->width, band->height, rect.left + c, rect.top + y)) {
            inkTop = min(inkTop, y);
            inkBottom = max(inkBottom, y);
            break;
          }
      const int w = e - x + 1, h = inkBottom - inkTop + 1;
      if (w <= 3 && h <= 3) {
        // a speck
      } else if (w > 2 * h) {
        ++p->bars;
        p->narrowest = min(p->narrowest, w);
        p->widest = max(p->widest, w);
      } else {
        ++p->others;
      }
    }
    x = e + 1;
  }
}

// Rows of typed dashes or equals signs. The eroded projection takes away strokes of one to three rows,
// so where a band holds nothing else at the height of a run of '-' or '=' typed after a word, the run's
// bars leave at most a trace one row thick, which the merge step drops as a rule or a weak row, and the
// marks are lost from the line. Ink standing apart from the rest of the band in one thin run of rows, or
// in two (an '='), that breaks along the band into three or more bars of about one width and nothing
// else but specks, is a run of typed marks: it becomes one row over its bars, widened into the blank
// rows around it to the height of a small letter. The run of rows may be several rows thicker than a
// bar where the page is turned a little and specks of a scan touch it; its pieces are what tell. A drawn
// rule is one piece and stays as the merge step takes it.
// 0, or -1 when out of memory.
int TypedMarkRows(CRowDivideEng* band, const tagENG20RECT& rect, int n, ENG20RowNode** rows, int* count) {
  const int kThinRun = 12;     // rows: two bars of three, the drift of a page turned by a degree, specks
  const int kLetterRows = 9;   // the height given to the run's row, a small letter's at body sizes
  const int W = rect.right - rect.left + 1;
  if (n < 3 || W < 3) return 0;
  int16_t* inked = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
  int16_t* cols = (int16_t*)malloc(sizeof(int16_t) * (size_t)W);
  if (!inked || !cols) {
    free(inked);
    free(cols);
    return -1;
  }
  ENG20_GetIntesityOnYAxis(band, rect, inked);
  // The next run of inked rows at or after row `from`.
  auto runAt = [&](int from, int* s, int* e) {
    while (from < n && !inked[from]) ++from;
    if (from >= n) return false;
    *s = from;
    while (from + 1 < n && inked[from + 1]) ++from;
    *e = from;
    return true;
  };
  // The next run that is more than specks (a scan's noise neither makes nor parts a run of marks).
  auto solidRunAt = [&](int from, int* s, int* e) {
    while (runAt(from, s, e)) {
      InkPieces p;
      if (*e - *s + 1 > 3) return true;
      PiecesAlong(band, rect, *s, *e, cols, &p);
      if (p.bars + p.others > 0) return true;
      from = *e + 1;
    }
    return false;
  };
  // The projection kept no more than traces of rows s..e: every listed row overlapping them lies inside
  // them and is at most three rows (bars of large print are rows of their own already).
  auto onlyTraces = [&](int s, int e) {
    for (ENG20RowNode* r = *rows; r; r = r->next)
      if (r->end >= s && r->start <= e && (r->start < s || r->end > e || H1(r) > 2)) return false;
    return true;
  };
  auto typed = [&](int s, int e, int* bars) {
    if (e - s + 1 > kThinRun || !onlyTraces(s, e)) return false;
    InkPieces p;
    PiecesAlong(band, rect, s, e, cols, &p);
    *bars = p.bars;
    return p.bars >= 3 && p.others == 0 && p.widest <= 2 * p.narrowest;
  };
  int prevEnd = -2, s = 0, e = 0;
  bool have = solidRunAt(0, &s, &e);
  while (have) {
    int s2 = 0, e2 = 0;
    bool haveNext = solidRunAt(e + 1, &s2, &e2);
    int top = s, bottom = e, bars = 0;
    const bool found = typed(s, e, &bars);
    if (found) {
      // The second bar of an '=': close below, over the same columns (the pieces of both runs together
      // are as many as the bars of each).
      int bars2 = 0;
      InkPieces both;
      if (haveNext && s2 - e - 1 <= 2 * (e - s + 1) + 2 && typed(s2, e2, &bars2) && abs(bars2 - bars) <= 1) {
        PiecesAlong(band, rect, s, e2, cols, &both);
        if (abs(both.bars + both.others - bars) <= 1) {
          bottom = e2;
          haveNext = solidRunAt(e2 + 1, &s2, &e2);
        }
      }
    }
    if (found) {
      // Widen into the blank rows, keeping one blank row to the ink above and below.
      int lowest = prevEnd + 2, highest = haveNext ? s2 - 2 : n - 1;
      int need = max(0, kLetterRows - (bottom - top + 1));
      int newTop = max(max(lowest, 0), top - (need + 1) / 2);
      int newBottom = min(highest, bottom + need / 2);
      newTop = max(max(lowest, 0), min(newTop, newBottom - kLetterRows + 1));
      // The row takes the place of every listed row it covers: traces of its bars, and rows of the
      // specks in the blank rows it widens into (kept, they overlapped it and broke the list's order).
      ENG20RowNode* prev = nullptr;
      for (ENG20RowNode* r = *rows; r;) {
        ENG20RowNode* next = r->next;
        if (r->end >= newTop && r->start <= newBottom)
          RemoveRow(rows, prev, r, count);
        else if (r->end < newTop)
          prev = r;
        r = next;
      }
      ENG20RowNode* row = NewRow(newTop, newBottom);
      if (!row) {
        free(inked);
        free(cols);
        return -1;
      }
      row->next = prev ? prev->next : *rows;
      if (prev)
        prev->next = row;
      else
        *rows = row;
      ++*count;
    }
    prevEnd = bottom;
    have = haveNext;
    s = s2;
    e = e2;
  }
  free(inked);
  free(cols);
  return 0;
}

}  // namespace

int ENG20_RowDivide(CRowDivideEng* band, tagENG20RECT& rect, ENG20RowNode** out, int flag) {
  *out = nullptr;
  int n = rect.bottom - rect.top + 1;
  if (n <= 0) return 1;
  int16_t* P = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
  int16_t* S = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
  int16_t* scratch = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
  if (!P || !S || !scratch) {
    free(P);
    free(S);
    free(scratch);
    return 0;
  }
  ENG20_ProjectionOntoYAxis(band, rect, P);
  memcpy(S, P, sizeof(int16_t) * (size_t)n);
  qpsort(S, n, n / 3, max(n / 3, 2 * (n / 3) - 1));
  ENG20RowNode* rows = nullptr;
  int count = 0;
  if (RoughRowDivide(P, S, n, &rows, &count) != 0) {
    free(P);
    free(S);
    free(scratch);
    return 0;
  }
  if (TypedMarkRows(band, rect, n, &rows, &count) < 0) {
    FreeRow(rows);
    free(P);
    free(S);
    free(scratch);
    return 0;
  }
  WidenRows(rows, P, n, false);
  int M1 = ENG20_CalcuMeanRowHeight(band, &rows, rect, &count, flag, scratch);
  ENG20_CombineShortLine(band, &rows, &count, min(M1 / 4, 8), rect);
  ENG20_CombineDisconnet(band, &rows, &count, M1, 0, rect, 1);
  int M = ENG20_CalcuMeanRowHeight(band, &rows, rect, &count, flag, scratch);

  // Merge step: thin rows go to the neighbour they belong to, rules are dropped.
  int16_t* inked = scratch;  // rows holding any ink at all
  ENG20_GetIntesityOnYAxis(band, rect, inked);
  ENG20RowNode* U = nullptr;
  ENG20RowNode* K = rows;
  const int width = rect.right - rect.left + 1;
  while (K) {
    ENG20RowNode* N = K->next;
    if (H1(K) >= 8) {
      // A row thinner than half a line of text with ink across nearly the whole strip in one solid bar is
      // a rule, such as the typed underline set apart below a title: it is no line of its own.
      bool across = false;
      for (int y = K->start; y <= K->end && !across; ++y) across = 5 * P[y] >= 4 * width;
      int solid = across && 2 * (H1(K) + 1) < M ? IsSolidBar(band, rect, P, K) : 0;
      if (solid < 0) {
        FreeRow(rows);
        free(P);
        free(S);
        free(scratch);
        return 0;
      }
      if (solid) {
        RemoveRow(&rows, U, K, &count);
        K = N;
        continue;
      }
      if (!N) break;
      if (!N->merged && K->end - K->start + 1 < M / 2 && K->end - K->start + 1 < max(13, (H1(N) + 2) / 2) &&
          N->start - K->end < max(3, (H1(N) + 3) / 4)) {
        N->start = K->start;
        N->merged = 1;
        RemoveRow(&rows, U, K, &count);
      } else {
        U = K;
      }
      K = N;
      continue;
    }
    bool strong = false;
    for (int y = K->start; y <= K->end && !strong; ++y) strong = P[y] >= 21;
    if (strong && H1(K) > 0 && (!N || N->start - K->end >= max(2, (H1(N) + 3) / 4))) {
      RemoveRow(&rows, U, K, &count);  // a rule line
      K = N;
      continue;
    }
    // The eroded projection keeps no more than a trace of the heads of quotes standing over a stretch
    // of x-height letters, too far above them to join them by its own rows. Its ink, traced through the
    // rows of any ink, coming down to a blank row or two (a sixth of the letters' row at larger sizes)
    // over a row of letters (at least half a line tall; a row of typed marks is not) and nearer to it
    // than to the row above, is marks over those letters, and the row below takes them in.
    if (N && !N->merged) {
      int s = K->start, e = K->end;
      while (s - 1 > (U ? U->end : -1) && inked[s - 1]) --s;
      while (e + 1 < N->start && inked[e + 1]) ++e;
      if (N->start - e - 1 <= max(2, H1(N) / 6) && e - s >= 2 && e - s <= H1(N) && 2 * (H1(N) + 1) >= M &&
          (!U || s - U->end > N->start - e)) {
        N->start = s;
        N->merged = 1;
        RemoveRow(&rows, U, K, &count);
        K = N;
        continue;
      }
    }
    if (!N) {
      if (U && K->start - U->start < (U->end - U->start) / 2) U->end = K->end;
    } else if (!U) {
      if (!N->merged && N->start - K->start < (N->end - N->start) / 2) {
        N->start = K->start;
        N->merged = 1;
      }
    } else if (N->merged) {
      if ((H1(U) + 1) / 2 >= K->end - U->end && K->start - U->end < N->start - K->end) U->end = K->end;
    } else if ((N->end - N->start) / 2 >= N->start - K->start && N->start - K->end < K->start - U->end) {
      N->start = K->start;
      N->merged = 1;
    } else if ((H1(U) + 1) / 2 >= K->end - U->end && K->start - U->end < N->start - K->end) {
      U->end = K->end;
    } else if (H1(N) < 8 && N->start - K->end < 4) {
      N->start = K->start;
      N->merged = 1;
    }
    RemoveRow(&rows, U, K, &count);
    K = N;
  }

  // Pair merge of rows close enough to be one.
  for (ENG20RowNode* A = rows; A && A->next;) {
    ENG20RowNode* B = A->next;
    int hi = max(H1(A), H1(B)), lo = min(H1(A), H1(B));
    if (B->start - A->end <= hi / 5 && lo < min(hi / 3, 2 * M / 3) && B->end - A->start <= 4 * hi / 3 &&
        B->end - A->start < 250) {
      A->end = B->end;
      RemoveRow(&rows, A, B, &count);
    } else {
      A = B;
    }
  }
  ENG20RowNode* prev = nullptr;
  for (ENG20RowNode* r = rows; r;) {
    ENG20RowNode* next = r->next;
    if (H1(r) < 5)
      RemoveRow(&rows, prev, r, &count);
    else
      prev = r;
    r = next;
  }
  WidenRows(rows, P, n, true);
  // Centre: the row where the ink above and below balance.
  for (ENG20RowNode* r = rows; r; r = r->next) {
    int i = r->start, j = r->end;
    long top = 0, bottom = 0;
    while (i <= j) {
      if (top < bottom) {
        top += P[i++];
      } else if (bottom < top) {
        bottom += P[j--];
      } else {
        top += P[i++];
        bottom += P[j--];
      }
    }
    r->centre = i;
  }
  free(P);
  free(S);
  free(scratch);
  *out = rows;
  return 1;
}

int DoDivide(CRowDivideEng* band, ENG20RowNode** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!band) return 0;
  tagENG20RECT rect;
  CMyRectAssign(rect, band->box.left, band->box.top, band->box.right, band->box.bottom);
  return ENG20_RowDivide(band, rect, out, 1);
}
