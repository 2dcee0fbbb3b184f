// Row and column division of an unruled form by ink projections.
#include "Division.h"

#include <stdlib.h>
#include <string.h>

#include "Img.h"
#include "alloc.h"

namespace formex {

namespace {

// Turns ink counts into text rows, row lines and column runs. Profiles are cut into runs,
// stretches above a threshold whose end is exclusive, which are then filtered by width and merged
// across small gaps. TableRowDivide yields the rows and their typical height H, GetTabRowList
// places lines around them, and GetColineGap walks such lines, has TableColDivide split each band
// and checks the gaps against the whole page's column profile. The later stages depend on H and
// the lists of the earlier ones. Counts passed along must match their lists, because each merge or
// removal lowers them in step.
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Merges q (p's successor) into p.
void MergeNext(_rownode* p, int* count) {
  // p must have a successor. The node q is freed here, so callers may not hold on to it.
  _rownode* q = p->next;
  p->end = q->end;
  p->next = q->next;
  docseg_free(q);
  --*count;
}

// Merges every neighbouring pair whose gap is below (or, with inclusive, at most) limit.
void MergeGapsBelow(_rownode* list, int* count, int limit, bool inclusive) {
  for (_rownode* p = list; p && p->next;) {
    // p stays where it is after a merge, so one pass also closes a whole chain of small gaps.
    int gap = p->next->start - p->end;
    if (gap < limit || (inclusive && gap == limit))
      MergeNext(p, count);
    else
      p = p->next;
  }
}

// Gaps between neighbouring runs into a fresh buffer; null when memory ran out.
short* ListGaps(_rownode* list, int m) {
  short* g = (short*)docseg_malloc(sizeof(short) * (m > 0 ? m : 1));
  if (!g) return nullptr;
  int i = 0;
  for (_rownode* p = list; p && p->next && i < m; p = p->next)
    g[i++] = (short)(p->next->start - p->end);
  return g;
}

// Runs of a profile above max(robust mean / div, 2): the profile's last entry is cleared first.
int ProfileRuns(short* profile, int n, int div, _rownode** list, int* count, int* mean) {
  int t = 2;
  *mean = 0;
  if (n >= 4) {
    short* s = (short*)docseg_malloc(sizeof(short) * n);
    if (!s) return 0;
    *mean = RobustMean(profile, n, s);
    docseg_free(s);
    // An entry has to exceed t to count as ink. With div 10, a mean of 50 gives 5, while a mean of
    // 12 gives 1 and is raised to 2.
    t = Max(*mean / div, 2);
  }
  // A run is recorded only once an entry at or below t follows it, so this zero closes ink that
  // reaches the edge. The caller's profile stays changed.
  profile[n - 1] = 0;
  return InsertRowFromProjection(profile, n, t, count, list);
}

}  // namespace

int InsertRowFromProjection(short* profile, int n, int t, int* count, _rownode** list) {
  _rownode** tail = list;
  while (*tail) tail = &(*tail)->next;
  int start = -1;
  for (int i = 0; i < n; ++i) {
    if (profile[i] > t) {
      if (start < 0) start = i;
    } else if (start >= 0) {
      _rownode* r = (_rownode*)docseg_malloc(sizeof(_rownode));
      if (!r) return 0;
      r->start = (int16_t)start;
      // end is the first entry not above t, so end - start is the width: with t = 2, the profile 0
      // 5 6 1 gives start 1 and end 3.
      r->end = (int16_t)i;
      r->next = nullptr;
      *tail = r;
      tail = &r->next;
      ++*count;
      start = -1;
    }
  }
  return 1;
}

int FilterNarrLine(_rownode** list, int* count, int minWidth) {
  // p addresses the link and not the node, so the first run can be removed like a later one.
  for (_rownode** p = list; *p;) {
    if ((*p)->end - (*p)->start < minWidth) {
      _rownode* d = *p;
      *p = d->next;
      docseg_free(d);
      --*count;
    } else {
      p = &(*p)->next;
    }
  }
  return 1;
}

int CombineDisconnet(_rownode** list, int* count, int M, int M2) {
  for (_rownode* p = *list; p && p->next;) {
    _rownode* q = p->next;
    // Both limits are strict. With M = 30 and M2 = 15, runs 100..116 and 122..138 join, as the gap
    // 6 is below 10 and the joined height 38 is below 40.
    if (q->start - p->end < M / 3 && q->end - p->start < Min(M + M2, 40))
      MergeNext(p, count);
    else
      p = q;
  }
  return 1;
}

int CalcuMeanRowHeight(_rownode* rows, int n, short* buffer) {
  int m = 0, listed = 0;
  for (_rownode* r = rows; r; r = r->next) {
    ++listed;
    // Runs lower than 9 do not enter the mean but still count in listed, which chooses the method
    // below.
    if (r->end - r->start >= 9 && m < n) buffer[m++] = (short)(r->end - r->start);
  }
  if (m == 0) return 40;
  if (listed < 5) {
    int sum = 0;
    for (int i = 0; i < m; ++i) sum += buffer[i];
    return Min(sum / m, 40);
  }
  // With five or more runs listed but only one or two usable, the first usable height is returned,
  // without the cap of 40.
  if (m < 3) return buffer[0];
  int half = m / 2, third = m / 3;
  // Only the ranks averaged below are asked for. They start at the middle, so extreme heights have
  // little pull: m = 10 uses ranks 5, 6 and 7.
  qpsort(buffer, m, half, half + third - 1);
  int sum = 0;
  for (int i = half; i < half + third; ++i) sum += buffer[i];
  return sum / third;
}

int TableRowDivide(unsigned char* bits, short w, short h, tagRECT rect, _rownode** rows, int* count,
                   int* H) {
  int n = rect.bottom - rect.top + 1;
  *count = 0;
  *H = 40;
  if (n <= 0) return 1;
  short* p = (short*)docseg_malloc(sizeof(short) * n);
  if (!p) return 0;
  ProjectionOntoYAxis(bits, w, h, rect, p);
  int mean;
  int ok = ProfileRuns(p, n, 10, rows, count, &mean);
  docseg_free(p);
  // Runs already appended stay in rows on failure and remain the caller's to free.
  if (!ok) return 0;
  FilterNarrLine(rows, count, 8);
  short* buf = (short*)docseg_malloc(sizeof(short) * (*count > 0 ? *count : 1));
  if (!buf) return 0;
  int hh = CalcuMeanRowHeight(*rows, *count, buf);
  docseg_free(buf);
  int half = hh / 2;
  FilterNarrLine(rows, count, Min(half, 16));
  CombineDisconnet(rows, count, hh, hh - half);
  FilterNarrLine(rows, count, Min((hh + (hh - half)) / 4, 16));
  if (*count >= 5) {
    int m = *count - 1;
    short* g = ListGaps(*rows, m);
    if (!g) return 0;
    int q1 = m / 4, q3 = 3 * m / 4;
    qpsort(g, m, q1, Max(q3 - 1, q1));
    int sum = 0;
    for (int i = q1; i <= q3 && i < m; ++i) sum += g[i];
    // Both ends of the index range are included, hence the + 1: nine runs give m = 8, q1 = 2 and
    // q3 = 6, which is five gaps.
    int gm = sum / (q3 - q1 + 1);
    docseg_free(g);
    MergeGapsBelow(*rows, count, Min(half, gm / 2), false);
  }
  *H = hh;
  return 1;
}

int GetTabRowList(_rownode* rows, tagRECT rect, int H, _tabrowline** lines) {
  if (!rows) return 1;
  _tabrowline** tail = lines;
  while (*tail) tail = &(*tail)->next;
  auto add = [&](int y, int ymin, int ymax) {
    _tabrowline* l = (_tabrowline*)docseg_malloc(sizeof(_tabrowline));
    if (!l) return false;
    TABROWLINEInit(l);
    l->y = (int16_t)y;
    l->flag = 1;
    l->ymin = (int16_t)ymin;
    l->ymax = (int16_t)ymax;
    *tail = l;
    tail = &l->next;
    return true;
  };
  // A list of n rows gives n + 1 lines. Rows 10..30 and 50..70 with H = 21, well inside rect, give
  // lines at 3, 40 and 77; ymin and ymax bound the blank strip around each.
  int y = Max(rows->start - H / 3, rect.top);
  if (!add(y, y, rows->start)) return 0;
  _rownode* r = rows;
  for (; r->next; r = r->next)
    if (!add((r->end + r->next->start) >> 1, r->end, r->next->start)) return 0;
  y = Min(r->end + H / 3, rect.bottom);
  return add(y, r->end, y) ? 1 : 0;
}

int TableColDivide(unsigned char* bits, short w, short h, tagRECT rect, int H, _rownode** runs,
                   int* gapCount) {
  int n = rect.right - rect.left + 1;
  *gapCount = 0;
  if (n <= 0) return 1;
  short* p = (short*)docseg_malloc(sizeof(short) * n);
  if (!p) return 0;
  ProjectionOntoXAxis(bits, w, h, rect, p);
  int count = 0, mean;
  int ok = ProfileRuns(p, n, 8, runs, &count, &mean);
  docseg_free(p);
  if (!ok) {
    // Unlike TableRowDivide, a failure here leaves the caller no runs to free.
    FreeRow(*runs);
    *runs = nullptr;
    return 0;
  }
  // Runs one column wide go before the gaps are measured, since each would split one gap into two.
  FilterNarrLine(runs, &count, 2);
  int g0 = 0;
  if (count >= 5) {  // at least 2 runs and at least 4 gaps
    int largest = -1;
    for (_rownode* a = *runs; a && a->next; a = a->next) {
      int gap = a->next->start - a->end;
      if (gap < Min(H, 20) && gap > largest) largest = gap;
    }
    // For H = 30 and gaps of 4, 7, 25 and 40, the largest below 20 is 7, so g0 becomes 9.
    g0 = (largest < 0 ? 0 : largest) + 2;
  }
  if (H >= 55) {
    MergeGapsBelow(*runs, &count, Min(Max(g0, 8), 40), false);
  } else {
    // Merging changes widths and neighbours, so the pairs are looked at twice; the second sweep
    // drops the test on small gaps alone.
    for (int sweep = 0; sweep < 2; ++sweep) {
      for (_rownode* a = *runs; a && a->next;) {
        _rownode* b = a->next;
        int gap = b->start - a->end;
        bool narrowPair =
            gap < H && ((b->end - b->start) < 3 * H / 2 || (a->end - a->start) < 3 * H / 2);
        bool cand = narrowPair || (sweep == 0 && gap < Max(H / 6, g0));
        if (cand) {
          // Leave the pair alone when a wide run follows close after b across a wide gap.
          _rownode* f = b->next;
          if (f && f->end - f->start <= H / 2) f = f->next;
          // With H = 30, a ending at 100, b = 120..130 and f = 135..200, the gap 20 exceeds 15 and
          // f is only 5 away from b. So b is not joined to a, and is compared with f on the next
          // step.
          bool keep = f && f->end - f->start > H / 2 && f->start - b->end <= gap / 2 && gap > H / 2;
          if (!keep) {
            MergeNext(a, &count);
            continue;
          }
        }
        a = b;
      }
    }
  }
  if (count >= 5) {
    int m = count - 1;
    short* g = ListGaps(*runs, m);
    if (!g) {
      FreeRow(*runs);
      *runs = nullptr;
      return 0;
    }
    int q = m / 4;
    qpsort(g, m, q, m - q < m ? m - q : m - 1);
    int sum = 0;
    for (int i = q; i < m - q; ++i) sum += g[i];
    int gm = m - 2 * q > 0 ? sum / (m - 2 * q) : 0;
    docseg_free(g);
    MergeGapsBelow(*runs, &count, Min(H, gm / 2), false);
  }
  FilterNarrLine(runs, &count, 6);
  *gapCount = count > 0 ? count - 1 : 0;
  return 1;
}

int GetColineGap(unsigned char* bits, short w, short h, _tabrowline* lines, int* R, int H,
                 _tabcolinenode** perRow, _rownode** bands, short* profile, int* meanInk) {
  if (!profile) return 0;
  tagRECT page = {0, 0, w - 1, h - 1};
  // The page and every band start at column 0, so run positions and profile indices can be
  // compared directly.
  ProjectionOntoXAxis(bits, w, h, page, profile);
  int nb = 0;
  if (!ProfileRuns(profile, w, 8, bands, &nb, meanInk)) return 0;
  FilterNarrLine(bands, &nb, 4);
  MergeGapsBelow(*bands, &nb, H >= 126 ? 20 : H / 6, true);
  if (*R < 1) return 1;
  int bandGap = H >= 30 ? H / 5 : 6;
  _tabcolinenode** tail = perRow;
  while (*tail) tail = &(*tail)->next;
  _tabcolinenode* above = nullptr;
  _tabrowline* prevLine = lines;  // row line r
  // lines must not be null once *R is 1 or more.
  int top = lines->y;
  for (int r = 0; prevLine && prevLine->next; ++r) {
    _tabrowline* below = prevLine->next;
    tagRECT band = {0, top, w - 1, below->y};
    _tabcolinenode* node = (_tabcolinenode*)docseg_malloc(sizeof(_tabcolinenode));
    if (!node) return 0;
    TABCOLINENODE_Init(node);
    int gaps = 0;
    if (band.bottom >= band.top && !TableColDivide(bits, w, h, band, H, &node->runs, &gaps)) {
      // TableColDivide has already freed the runs when it fails, so only the node itself is left
      // to release.
      docseg_free(node);
      return 0;
    }
    node->count = gaps;
    for (_rownode* a = node->runs; a && a->next;) {
      _rownode* b = a->next;
      bool kept = false;
      for (_rownode* p = *bands; p && p->next && !kept; p = p->next) {
        _rownode* q = p->next;
        // The row's gap is kept when it overlaps a page-wide gap wider than bandGap. With H = 30
        // the limit is 6, so a row gap 100..112 is kept by a page gap 95..105.
        if (p->end < b->start && a->end < q->start && q->start - p->end > bandGap) kept = true;
      }
      if (!kept && b->start >= a->end) {
        int inked = 0;
        for (int x = a->end; x <= b->start && x < w; ++x)
          if (profile[x] >= *meanInk / 2) ++inked;
        // Without such a page gap, the two runs join if more than half as many columns as the gap
        // is wide carry at least half the mean ink.
        if (inked > (b->start - a->end) / 2) {
          int c = node->count;
          MergeNext(a, &c);
          // This count holds gaps, not runs, but a merge removes one of each, so MergeNext's
          // decrement fits.
          node->count = c;
          continue;
        }
      }
      a = b;
    }
    top = band.bottom + 1;
    bool merged = false;
    // r > 0 also ensures that prevLine is not the head of lines, so the walk to its predecessor
    // below finds one.
    if (r > 0 && node->count == 0 && above) {
      if (!node->runs)
        merged = true;
      else if (above->runs && node->runs->start > above->runs->end + 5)
        merged = true;
    }
    if (merged) {
      // Row line r goes: the row joins the one above, which keeps its runs; the next band
      // still starts under this one.
      _tabrowline* pred = lines;
      while (pred->next != prevLine) pred = pred->next;
      pred->next = below;
      // Detached first, so that the free call is handed a single line and not the rest of the live
      // list.
      prevLine->next = nullptr;
      TABROWLINEFree(prevLine);
      --*R;
      TABCOLINENODE_Free(node);
      prevLine = below;
      // Cancels the loop's increment, so that r keeps counting the rows that remain.
      --r;
      continue;
    }
    *tail = node;
    tail = &node->next;
    above = node;
    prevLine = below;
  }
  return 1;
}

}  // namespace formex
