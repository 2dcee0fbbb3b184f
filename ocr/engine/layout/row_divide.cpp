// Band division into rows (columns): projection runs, typical height, faint rows in wide gaps, joins.
#include "row_divide.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "doc_buffer.h"

namespace {

// Cuts a rectangle of a 1-bit page into text rows or columns, returned as a linked list of
// half-open ranges counted from the rectangle's top or left edge. Both directions run through
// Divide, which thresholds an ink profile, estimates a typical height, searches wide gaps again on
// their own, then joins and filters. Helpers that edit the list also update its count, so the two
// must agree on entry. The caller owns the result and releases it with CRowDivide_FreeRow.
bool NoImage(const _crowdivide* d, const tagRECT& r) { return !d->image || r.right < r.left || r.bottom < r.top; }

// Nodes come from malloc because the list helpers drop them with free. Positions are narrowed to
// 16 bits, so they must not exceed 32767.
_rownode* NewNode(int start, int end) {
  _rownode* n = (_rownode*)malloc(sizeof(_rownode));
  if (!n) return nullptr;
  RowNodeInit(n);
  n->start = (int16_t)start;
  n->end = (int16_t)end;
  return n;
}

// Runs of entries >= threshold (a run ends at the first entry below it), appended to out; false when
// memory is exhausted.
bool RunsAtLeast(const int16_t* p, int n, int threshold, int offset, DocBuffer<DocRun>* out) {
  int start = -1;
  for (int i = 0; i < n; ++i) {
    bool on = p[i] >= threshold;
    if (on && start < 0) start = i;
    if (!on && start >= 0) {
      if (!out->Append({start + offset, i + offset})) return false;
      start = -1;
    }
  }
  return true;
}

// Answers 0 when memory or a measurement fails, leaving *out null; an extent under 3 pixels
// answers 1 with no rows.
int Divide(_crowdivide* d, tagRECT r, _rownode** out, bool columns) {
  *out = nullptr;
  const int H = (int)(columns ? r.right - r.left + 1 : r.bottom - r.top + 1);
  if (H < 3) return 1;
  DocBuffer<int16_t> P, S, buffer, q, c;
  DocBuffer<DocRun> runs;
  if (!P.Assign((size_t)H + 1, 0)) return 0;
  if (columns) CRowDivide_ProjectionOntoXAxis(d, r, P.data());
  else CRowDivide_ProjectionOntoYAxis(d, r, P.data());
  if (!S.AssignCopy(P.data(), H)) return 0;
  // The mean of the middle third of the sorted profile stands for ordinary ink, so blank lines and
  // solid bars hardly move it. A base of 60 gives a row threshold of 10.
  const int third = H / 3;
  int k2 = 2 * third - 1;
  if (!columns && k2 < third) k2 = third;
  if (third > 0 && k2 >= third) qpsort(S.data(), H, third, k2);
  int64_t sum = 0;
  for (int i = third; i <= 2 * third - 1; ++i) sum += S[i];
  const int base = third ? (int)(sum / third) : 0;
  // InsertRowFromProjection closes a run only at a low entry; this zero closes one that reaches
  // the edge.
  P[H - 1] = 0;
  _rownode* list = nullptr;
  int count = 0;
  if (!InsertRowFromProjection(P.data(), H, base / 6, &count, &list)) {
    CRowDivide_FreeRow(list);
    return 0;
  }
  FilterNarrLine(&list, &count, 8);
  int h, b;
  if (!buffer.Assign((size_t)std::max(count, 1) + 1)) {
    CRowDivide_FreeRow(list);
    return 0;
  }
  // Fewer than five rows give no reliable height, so 16 with a tolerance of 2 is used. Otherwise
  // rows shorter than 7/8 of the mean (8/9 for columns) go: a mean of 32 keeps heights from 28 and
  // sets b to 4.
  if (count < 5) {
    h = 16;
    b = 2;
    FilterNarrLine(&list, &count, 14);
  } else {
    h = CalcuMeanRowHeight(list, count, buffer.data());
    const int minimum = columns ? h * 8 / 9 : h * 7 / 8;
    b = h - minimum;
    FilterNarrLine(&list, &count, minimum);
  }
  if (list) {
    // Gaps taller than a row: faint rows found in them.
    const int margin = h / 6;
    _rownode* prev = nullptr;
    _rownode* next = list;
    while (true) {
      // With h = 30, a row ending at 100 and the next starting at 160 leave a gap of 60, so 105 to
      // 155 is searched; the margin of 5 keeps the edges of the known rows out of the measure.
      const int gapStart = prev ? prev->end : 0, gapEnd = next ? next->start : H;
      const bool examine = !prev ? next && next->start > h : (next ? next->start - prev->end > h : H - prev->end > h);
      if (examine) {
        const int64_t origin = columns ? r.left : r.top;
        int64_t lo = (prev && prev->end != 0) ? origin + gapStart + margin : origin;
        int64_t hi = next ? origin + gapEnd - margin : (columns ? r.right : r.bottom);
        if (hi > lo) {
          tagRECT g = r;
          if (columns) {
            g.left = lo;
            g.right = hi;
          } else {
            g.top = lo;
            g.bottom = hi;
          }
          const int G = (int)(hi - lo);
          if (!q.Assign((size_t)G + 2, 0)) {
            CRowDivide_FreeRow(list);
            return 0;
          }
          int threshold = 2;
          bool dense = false;
          if (!columns) {
            CRowDivide_ProjectionOntoYAxis(d, g, q.data());
            // When sorted entries 2G/3 to G - 2 average about 15 or more, the plain projection is
            // kept with a threshold taken from base; otherwise, and for columns, the intensity
            // measure replaces it with threshold 2.
            if (G > 3 && 2 * G / 3 < G - 1) {
              if (!c.AssignCopy(q.data(), G)) {
                CRowDivide_FreeRow(list);
                return 0;
              }
              qpsort(c.data(), G, 2 * G / 3, G - 1);
              int64_t s2 = 0;
              for (int i = 2 * G / 3; i <= G - 2; ++i) s2 += c[i];
              dense = G / 3 > 0 && s2 / (G / 3) >= 15;
            }
            if (dense) threshold = std::max(base / 6, 2);
          }
          if (!dense) {
            memset(q.data(), 0, sizeof(int16_t) * q.size());
            const int measured = columns ? CRowDivide_GetIntesityOnXAxis(d, g, q.data())
                                         : CRowDivide_GetIntesityOnYAxis(d, g, q.data());
            if (!measured) {
              CRowDivide_FreeRow(list);
              return 0;
            }
          }
          q[G] = 0;
          runs.Clear();
          if (!RunsAtLeast(q.data(), G + 1, threshold, (int)(lo - origin), &runs)) {
            CRowDivide_FreeRow(list);
            return 0;
          }
          // New rows go between prev and next, which keeps the list in order; next is already
          // chosen, so the walk does not search around the inserted rows.
          _rownode** link = prev ? &prev->next : &list;
          for (const DocRun& run : runs) {
            _rownode* n = NewNode(run.first, run.second);
            if (!n) {
              CRowDivide_FreeRow(list);
              return 0;
            }
            n->next = *link;
            *link = n;
            link = &n->next;
            ++count;
          }
        }
      }
      if (!next) break;
      prev = next;
      next = next->next;
    }
  }
  CombineDisconnet(&list, &count, h, b);
  FilterNarrLine(&list, &count, std::max((h + b) / 4, 8));
  *out = list;
  return 1;
}

}  // namespace

void CRowDivide_FreeRow(_rownode* list) { DelRowNode(list); }

// Clears out before the image test, so a missing image reads as a blank profile and Divide, which
// ignores the result, finds no rows. out needs bottom - top + 1 entries.
int CRowDivide_ProjectionOntoYAxis(_crowdivide* d, tagRECT r, int16_t* out) {
  if (r.bottom >= r.top) memset(out, 0, sizeof(int16_t) * (size_t)(r.bottom - r.top + 1));
  if (NoImage(d, r)) return 0;
  return ProjectionOntoYAxis(d->image, (unsigned long)d->width, (unsigned long)d->height, r, out);
}

int CRowDivide_ProjectionOntoXAxis(_crowdivide* d, tagRECT r, int16_t* out) {
  if (r.right >= r.left) memset(out, 0, sizeof(int16_t) * (size_t)(r.right - r.left + 1));
  if (NoImage(d, r)) return 0;
  return ProjectionOntoXAxis(d->image, (unsigned long)d->width, (unsigned long)d->height, r, out);
}

// Answers 1 without an image because Divide takes 0 as failure; out then keeps the zeros Divide
// put there.
int CRowDivide_GetIntesityOnYAxis(_crowdivide* d, tagRECT r, int16_t* out) {
  if (NoImage(d, r)) return 1;
  return GetIntesityOnYAxis(d->image, (unsigned long)d->width, (unsigned long)d->height, r, out);
}

int CRowDivide_GetIntesityOnXAxis(_crowdivide* d, tagRECT r, int16_t* out) {
  if (NoImage(d, r)) return 1;
  // Columns left .. right - 1 over rows top .. bottom - 1; the entry of column right is 0.
  tagRECT inner = {r.left, r.top, r.right - 1, r.bottom - 1};
  memset(out, 0, sizeof(int16_t) * (size_t)(r.right - r.left + 1));
  if (inner.right < inner.left || inner.bottom < inner.top) return 1;
  return GetIntesityOnXAxis(d->image, d->width, d->height, inner, out);
}

int InsertRowFromProjection(const int16_t* profile, int n, int threshold, int* count, _rownode** list) {
  _rownode** tail = list;
  while (*tail) tail = &(*tail)->next;
  int start = -1;
  for (int i = 0; i < n; ++i) {
    if (start < 0 && profile[i] > threshold) start = i;
    else if (start >= 0 && profile[i] <= threshold) {
      _rownode* node = NewNode(start, i);
      if (!node) return 0;
      *tail = node;
      tail = &node->next;
      ++*count;
      start = -1;
    }
  }
  return 1;
}

int FilterNarrLine(_rownode** list, int* count, int minimum) {
  for (_rownode** p = list; *p;) {
    if ((*p)->end - (*p)->start < minimum) {
      _rownode* gone = *p;
      *p = gone->next;
      free(gone);
      --*count;
    } else {
      p = &(*p)->next;
    }
  }
  return 1;
}

// With a = 30 and b = 4, rows 0-12 and 18-30 merge: the gap of 6 is under 10 and the joined height
// of 30 under 34. p stays put after a join, so it can take in a third piece.
int CombineDisconnet(_rownode** list, int* count, int a, int b) {
  for (_rownode* p = *list; p && p->next;) {
    _rownode* n = p->next;
    if (n->start - p->end < a / 3 && n->end - p->start < a + b) {
      p->end = n->end;
      p->next = n->next;
      free(n);
      --*count;
    } else {
      p = n;
    }
  }
  return 1;
}

// Heights 60, 32, 31, 30, 30, 29, 20, 8 give high 32, low 29 and a mean of 30 over the middle
// four. Both limits lie within 6 of the mean and widen to 38 and 23, so 60, 20 and 8 are removed.
// Under four rows nothing changes.
int GetMeanRowList(_rownode** list, int* count, int16_t* buffer) {
  if (*count < 4) return 0;
  int m = 0;
  for (_rownode* p = *list; p; p = p->next) buffer[m++] = (int16_t)(p->end - p->start);
  std::sort(buffer, buffer + m, [](int16_t x, int16_t y) { return x > y; });
  const int q = m / 4;
  int high = q > 0 ? buffer[q - 1] : buffer[0], low = buffer[m - q - 1];
  int64_t sum = 0;
  for (int i = q; i <= m - q - 1; ++i) sum += buffer[i];
  const int mean = (int)(sum / (m - 2 * q)), d = mean / 5;
  if (abs(mean - high) < d) high += d;
  if (abs(mean - low) < d) low -= d;
  for (_rownode** p = list; *p;) {
    int h = (*p)->end - (*p)->start;
    if (h > high || h < low) {
      _rownode* gone = *p;
      *p = gone->next;
      free(gone);
      --*count;
    } else {
      p = &(*p)->next;
    }
  }
  return mean;
}

// Rows under 9 high are ignored. Of 9 heights, sorted entries 4 to 6 are averaged; one or two give
// the first height, none gives 40. buffer needs room for count values.
int CalcuMeanRowHeight(_rownode* list, int count, int16_t* buffer) {
  if (count < 5) return 16;
  int m = 0;
  for (_rownode* p = list; p; p = p->next)
    if (p->end - p->start >= 9) buffer[m++] = (int16_t)(p->end - p->start);
  if (m == 0) return 40;
  if (m < 3) return buffer[0];
  const int k = m / 2, t = m / 3;
  qpsort(buffer, m, k, std::min(m, std::max(k + t, 1) - 1));
  int64_t sum = 0;
  for (int i = k; i < k + t; ++i) sum += buffer[i];
  return (int)(sum / t);
}

int CRowDivide_RowDivide(_crowdivide* d, tagRECT r, _rownode** out, int) { return Divide(d, r, out, false); }
int CRowDivide_ColDivide(_crowdivide* d, tagRECT r, _rownode** out, int) { return Divide(d, r, out, true); }

int CRowDivide_DoDivide(_crowdivide* d, _rownode** out) {
  tagRECT r = {d->left, d->top, d->right, d->bottom};
  return d->mode == 0 ? CRowDivide_ColDivide(d, r, out, 0) : CRowDivide_RowDivide(d, r, out, 0);
}
