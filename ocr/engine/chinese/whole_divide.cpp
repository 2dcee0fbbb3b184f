// Whole-block division for large text: the rows (columns) of the whole ink box by projection, runs
// holding touching lines cut at their valleys, lines of square large characters kept whole, and one
// column of regular large characters recognised as such.
#include <stdlib.h>
#include <string.h>

#include "cnocr_rowseg.h"

namespace {

// Owns the scratch buffers and the run list of one division, so each early return in WholeDivide
// frees them. Code that hands runs to a caller must null the pointer first, or the destructor
// frees the list the caller now holds.
struct Work {
  int16_t* profile = nullptr;
  int16_t* sorted = nullptr;
  int16_t* aux = nullptr;
  _rownode* runs = nullptr;
  ~Work() {
    free(profile);
    free(sorted);
    free(aux);
    CRowDivide_FreeRow(runs);
  }
};

// Projection of r along the division's direction (rows: one value a row).
int Project(_crowdivide* d, tagRECT r, bool rows, int16_t* out) {
  return rows ? CRowDivide_ProjectionOntoYAxis(d, r, out) : CRowDivide_ProjectionOntoXAxis(d, r, out);
}

// Mean of the middle third of the sorted values.
int MiddleThirdMean(const int16_t* p, int n, int16_t* buf, bool lowerLimit) {
  // Sorting a copy keeps p in position order, which the later steps need. With n = 10, k1 is 3 and
  // k2 is 5, so the mean covers buf[3] to buf[5]. Fewer than 3 values give 0.
  memcpy(buf, p, (size_t)n * sizeof(int16_t));
  int k1 = n / 3, k2 = 2 * (n / 3) - 1;
  if (lowerLimit && k2 < k1) k2 = k1;
  if (k1 < 1) return 0;
  if (k2 < k1) k2 = k1;
  qpsort(buf, n, k1, k2);
  long sum = 0;
  for (int i = k1; i <= 2 * (n / 3) - 1; i++) sum += buf[i];
  return (int)(sum / k1);
}

// First confirmed peak walking from p towards stop (step -1 left, +1 right); -1 when there is none.
int PeakWalk(const int16_t* P, int p, int stop, int step) {
  int cand = -1;
  for (int x = p + step; step < 0 ? x > stop : x < stop; x += step) {
    // The last position before the profile falls is a candidate. Stepping right from the 10 in 10,
    // 40, 30, 35, 80, 20, 10, the 40 is discarded because the minimum 30 lies 1 beyond it; the
    // walk goes on and returns the position of 80, as no strict minimum follows.
    if (P[x + step] < P[x]) {
      // A strict local minimum closer than 3 beyond the candidate discards it.
      bool discard = false;
      for (int y = x + step; step < 0 ? y > stop : y < stop; y += step) {
        if (P[y] < P[y - step] && P[y] < P[y + step]) {
          discard = abs(y - x) < 3;
          break;
        }
      }
      // A discarded candidate is still remembered: a walk that reaches stop without a confirmed
      // peak returns the last one.
      cand = x;
      if (!discard) return cand;
    }
  }
  return cand;
}

// Characters along a run: their sizes must be like s and spaced by 3; true when the run stays whole.
bool OneLineOfLargeCharacters(_crowdivide* d, const tagRECT& r, const _rownode* run, bool rows, int s) {
  tagRECT band = rows ? tagRECT{r.left, run->start + r.top, r.right, run->end + r.top}
                      : tagRECT{run->start + r.left, r.top, run->end + r.left, r.bottom};
  int n = rows ? (int)(r.right - r.left + 1) : (int)(r.bottom - r.top + 1);
  int16_t* v = (int16_t*)calloc((size_t)n + 1, sizeof(int16_t));
  int16_t* buf = (int16_t*)calloc((size_t)n + 1, sizeof(int16_t));
  _rownode* chars = nullptr;
  int count = 0;
  // Stays false when memory, the projection or the character list fails, so the caller then goes
  // on to cut the run.
  bool whole = false;
  if (v && buf && Project(d, band, !rows, v)) {
    // The zero makes a character touching the border end inside the profile.
    v[n - 1] = 0;
    if (InsertRowFromProjection(v, n, 2, &count, &chars)) {
      FilterNarrLine(&chars, &count, 8);
      int cw = 16, b = 2;
      if (count >= 5) {
        cw = CalcuMeanRowHeight(chars, count, buf);
        b = rows ? cw - 7 * cw / 8 : cw - 8 * cw / 9;
      }
      CombineDisconnet(&chars, &count, cw, b);
      if (count >= 4) GetMeanRowList(&chars, &count, buf);
      if (chars) {
        whole = true;
        for (const _rownode* c = chars; c && whole; c = c->next) {
          int w = c->end - c->start, mx = w > s ? w : s;
          // A difference above 35 percent of the larger size fails: with s = 60, a width of 39
          // passes (21000 against 21000) and 38 does not (22000).
          if (1000 * abs(w - s) > 350 * mx) whole = false;
        }
        for (const _rownode* c = chars; c && c->next && whole; c = c->next)
          if (c->next->start - c->end < 3) whole = false;
      }
    }
  }
  CRowDivide_FreeRow(chars);
  free(v);
  free(buf);
  return whole;
}

// Largest difference in length allowed between two pieces, x being the shorter. In rows a length
// of 80 allows 10; in columns 8 allows 4.
int Tol(int x, bool rows) {
  if (rows) return x < 48 ? 6 : x / 8;
  return x < 14 ? x / 2 : 6;
}

// Cuts one run at its valleys; returns the number of pieces it became (1 when it stays), -1 on no memory.
int SplitRun(_crowdivide* d, const tagRECT& r, const int16_t* P, _rownode* run, bool rows, int16_t* buf) {
  int h = run->end - run->start;
  if (h < 40) return 1;
  int k = (h + 1) / 3;
  memcpy(buf, P + run->start, (size_t)(h + 1) * sizeof(int16_t));
  if (2 * k - 1 <= k) return 1;
  qpsort(buf, h + 1, k, 2 * k - 1);
  long sum = 0;
  for (int i = k; i <= 2 * k - 2; i++) sum += buf[i];
  int density = (int)(sum / k);
  if (density < 101) return 1;
  // Holds the run's start, the valleys and the run's end. The search stops at 62 entries, so the
  // end still fits.
  int cuts[64], nc = 0;
  cuts[nc++] = run->start;
  int p = rows ? run->start + 2 : run->start + 1;
  int stop = rows ? run->end - 2 : run->end;
  while (p < stop && nc < 62) {
    // A valley must be below two thirds of the density and more than a third of it below the peak
    // on either side. With density 150, a value of 60 between peaks of 120 and 140 is cut: 60 <
    // 100, and the rises of 60 and 80 exceed 50.
    if (P[p - 1] >= P[p] && P[p] <= P[p + 1] && P[p] < (2 * density) / 3) {
      int L = PeakWalk(P, p, run->start, -1);
      int Q = PeakWalk(P, p, run->end, +1);
      // A walk that finds no peak means the profile never rises on that side: no valley.
      if (L >= 0 && Q >= 0 && P[L] - P[p] > density / 3 && P[Q] - P[p] > density / 3) {
        cuts[nc++] = p;
        // Resuming past the right-hand peak gives each valley a single cut.
        p = Q + 1;
        continue;
      }
    }
    p++;
  }
  if (nc == 1) return 1;
  cuts[nc++] = run->end;
  for (int i = 0; i + 1 < nc; i++)
    if (cuts[i + 1] - cuts[i] < 8) return 1;
  for (int i = 0; i + 1 < nc; i++)
    for (int j = i + 1; j + 1 < nc; j++) {
      int a = cuts[i + 1] - cuts[i], b = cuts[j + 1] - cuts[j];
      int small = a < b ? a : b;
      // One uneven pair keeps the whole run uncut: row pieces of 50 and 57 differ by 7, over the 6
      // allowed.
      if (abs(a - b) > Tol(small, rows)) return 1;
    }
  if (OneLineOfLargeCharacters(d, r, run, rows, h + 1)) return 1;
  // Replace the run by its pieces.
  _rownode* after = run->next;
  // The existing node becomes the first piece, so pointers to it stay valid. Neighbouring pieces
  // share the cut position.
  run->end = (int16_t)cuts[1];
  _rownode* last = run;
  for (int i = 1; i + 1 < nc; i++) {
    _rownode* n = (_rownode*)malloc(sizeof(_rownode));
    if (!n) {
      // Relinks the tail so that the owner of the list can still free all of it.
      last->next = after;
      return -1;
    }
    n->start = (int16_t)cuts[i];
    n->end = (int16_t)cuts[i + 1];
    last->next = n;
    last = n;
  }
  last->next = after;
  return nc - 1;
}

// One column of regular large characters: 2 with the list kept, 0 to go on, -1 on no memory.
int SingleColumn(_crowdivide* d, const tagRECT& r, _rownode* col) {
  // The characters found here only decide the answer and are freed; the caller keeps the column's
  // own run.
  int w1 = col->end - col->start;
  if (w1 < 91 || w1 > 499) return 0;
  tagRECT band = {col->start + r.left, r.top, col->end + r.left, r.bottom};
  int H = (int)(r.bottom - r.top + 1);
  int16_t* v = (int16_t*)calloc((size_t)H + 1, sizeof(int16_t));
  int16_t* buf = (int16_t*)calloc((size_t)H + 1, sizeof(int16_t));
  _rownode* chars = nullptr;
  int n = 0, res = 0;
  if (!v || !buf) res = -1;
  if (res == 0 && CRowDivide_ProjectionOntoYAxis(d, band, v)) {
    v[H - 1] = 0;
    if (!InsertRowFromProjection(v, H, 2, &n, &chars)) res = -1;
    if (res == 0) {
      FilterNarrLine(&chars, &n, 8);
      int ch = 16, b = 2;
      if (n >= 5) {
        ch = CalcuMeanRowHeight(chars, n, buf);
        b = ch - 8 * ch / 9;
      }
      CombineDisconnet(&chars, &n, ch, b);
      int m = n >= 4 ? GetMeanRowList(&chars, &n, buf) : 0;
      int deviants = 0, smallGaps = 0;
      for (_rownode* c = chars; c; c = c->next) {
        int hh = c->end - c->start, mx = hh > m ? hh : m;
        // Below 4 characters m is 0, so each of 3 characters counts as a deviant and the column is
        // not accepted.
        if (n >= 3 && 1000 * abs(hh - m) > 350 * mx) deviants++;
        if (c->next && c->next->start - c->end < 9) smallGaps++;
      }
      // With 8 characters of like size one small gap is allowed. From 11 characters on, gaps no
      // longer matter if deviants are few: at most 1 for 11 to 14, at most 2 above that.
      if (n >= 3 && ((deviants == 0 && n >= 4 && smallGaps < n / 4) || (n >= 20 && deviants < 3) ||
                     (n >= 11 && n < 20 && deviants < n / 5)))
        res = 2;
    }
  }
  CRowDivide_FreeRow(chars);
  free(v);
  free(buf);
  return res;
}

// Gaps taller than h between the runs: the faint lines in them by the intensity profile.
int FillGaps(_crowdivide* d, const tagRECT& r, bool rows, _rownode** list, int* count, int h, int16_t* buf) {
  int margin = h / 6;
  int total = rows ? (int)(r.bottom - r.top + 1) : (int)(r.right - r.left + 1);
  _rownode* prev = nullptr;
  _rownode* next = *list;
  for (;;) {
    int gapStart = prev ? prev->end : 0, gapEnd = next ? next->start : total;
    if (gapEnd - gapStart > h) {
      // With h = 48 the margin is 8: a gap from 100 to 200 is searched from 108 to 192, away from
      // the edges of its neighbours. The last gap runs to the end of the box.
      int from = gapStart + margin, to = next ? next->start - margin : total - 1;
      if (to - from >= 1) {
        tagRECT g = rows ? tagRECT{r.left, from + r.top, r.right, to + r.top}
                         : tagRECT{from + r.left, r.top, to + r.left, r.bottom};
        int G = to - from;
        memset(buf, 0, (size_t)(G + 2) * sizeof(int16_t));
        int ok = rows ? CRowDivide_GetIntesityOnYAxis(d, g, buf) : CRowDivide_GetIntesityOnXAxis(d, g, buf);
        if (!ok) return 0;
        // Ends a faint line that reaches the end of the gap, so x stays within G.
        buf[G] = 0;
        // New nodes go in through link, in position order between prev and next. As next was taken
        // beforehand, the outer loop does not visit them.
        _rownode** link = prev ? &prev->next : list;
        for (int x = 0; x <= G; x++) {
          if (buf[x] < 2) continue;
          int s = x;
          while (x <= G && buf[x] >= 2) x++;
          _rownode* n = (_rownode*)malloc(sizeof(_rownode));
          if (!n) return 0;
          n->start = (int16_t)(s + from);
          n->end = (int16_t)(x + from);
          n->next = *link;
          *link = n;
          link = &n->next;
          (*count)++;
        }
      }
    }
    if (!next) break;
    prev = next;
    next = next->next;
  }
  return 1;
}

// Returns 0 on failure or when strict rejects the result, 1 for a plain division, 2 for a single
// column of large characters and 3 when runs were split without strict. The caller owns *out,
// which can be null even with 1.
int WholeDivide(_crowdivide* d, tagRECT* rp, _rownode** out, int strict, bool rows) {
  *out = nullptr;
  tagRECT r = *rp;
  int n = rows ? (int)(r.bottom - r.top + 1) : (int)(r.right - r.left + 1);
  if (n < 3) return 0;
  Work w;
  w.profile = (int16_t*)calloc((size_t)n + 2, sizeof(int16_t));
  w.sorted = (int16_t*)calloc((size_t)n + 2, sizeof(int16_t));
  w.aux = (int16_t*)calloc((size_t)n + 2, sizeof(int16_t));
  if (!w.profile || !w.sorted || !w.aux) return 0;
  if (!Project(d, r, rows, w.profile)) return 0;
  int base = MiddleThirdMean(w.profile, n, w.sorted, rows);
  // Cleared only after the mean is taken, so that the last run closes inside the profile.
  w.profile[n - 1] = 0;
  int count = 0;
  if (!InsertRowFromProjection(w.profile, n, rows ? base / 4 : base / 5, &count, &w.runs)) return 0;
  FilterNarrLine(&w.runs, &count, 8);
  if (!w.runs && strict) return 0;
  if (!rows && count == 1) {
    int sc = SingleColumn(d, r, w.runs);
    if (sc < 0) return 0;
    if (sc == 2) {
      *out = w.runs;
      w.runs = nullptr;
      return 2;
    }
  }
  bool split = false;
  for (_rownode* run = w.runs; run;) {
    int pieces = SplitRun(d, r, w.profile, run, rows, w.sorted);
    if (pieces < 0) return 0;
    if (pieces > 1) split = true;
    count += pieces - 1;
    // Steps over all the pieces, so a piece is not split again.
    for (int i = 0; i < pieces; i++) run = run->next;
  }
  if (strict) {
    // Strict accepts only a division that cut something and left each run shorter than 91. The
    // single column above returns before this test.
    if (!split) return 0;
    for (_rownode* run = w.runs; run; run = run->next)
      if (run->end - run->start >= 91) return 0;
  }
  // Defaults for fewer than 5 runs, too few for a mean. For rows with h = 40, minimum becomes 35
  // and b 5, and the last filter gets (40 + 5) / 4 = 11.
  int h = 16, minimum = 14, b = 2;
  if (count >= 5) {
    h = CalcuMeanRowHeight(w.runs, count, w.sorted);
    if (rows) {
      minimum = 7 * h / 8 > 8 ? 7 * h / 8 : 8;
      b = h - 7 * h / 8;
    } else {
      minimum = 8 * h / 9;
      b = h - 8 * h / 9;
    }
  }
  FilterNarrLine(&w.runs, &count, minimum);
  if (!FillGaps(d, r, rows, &w.runs, &count, h, w.aux)) return 0;
  CombineDisconnet(&w.runs, &count, h, b);
  FilterNarrLine(&w.runs, &count, (h + b) / 4 > 8 ? (h + b) / 4 : 8);
  *out = w.runs;
  w.runs = nullptr;
  if (!split) return 1;
  return strict ? 1 : 3;
}

}  // namespace

int CRowDivide_WholeRowDivide(_crowdivide* d, tagRECT* r, _rownode** out, int, int strict) {
  return WholeDivide(d, r, out, strict, true);
}

int CRowDivide_WholeColDivide(_crowdivide* d, tagRECT* r, _rownode** out, int, int strict) {
  return WholeDivide(d, r, out, strict, false);
}

// A nonzero mode divides into rows, zero into columns. The box is copied, so d's own limits are
// not changed through r.
int CRowDivide_DoDivideWhole(_crowdivide* d, _rownode** out, int strict) {
  tagRECT r = {d->left, d->top, d->right, d->bottom};
  return d->mode != 0 ? CRowDivide_WholeRowDivide(d, &r, out, 1, strict) : CRowDivide_WholeColDivide(d, &r, out, 1, strict);
}
