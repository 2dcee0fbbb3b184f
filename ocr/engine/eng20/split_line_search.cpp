// The cut-line search on the traced outlines of a segment: its frame, the proposal of one line, the
// least-ink, gap and inner-boundary choices between partner points, the passes over upper extremum
// runs, flat runs, doubling-back outlines and flat top strokes, and the kind bits and line-metric
// rejection of a line.
#include <stdlib.h>
#include <string.h>

#include "split_line_search.h"

namespace {

// Entry d: the sideways offset a cut may take over d rows, round(d x tan 20 degrees).
struct DeltaTable {
  uint8_t v[256];
  constexpr DeltaTable() : v() {
    // tan 20 degrees as 1/1,000,000,000; no entry lies within a rounding step of a half.
    for (int d = 0; d < 256; ++d) v[d] = (uint8_t)((d * 363970234LL + 500000000LL) / 1000000000LL);
  }
};
constexpr DeltaTable ENG20DeltaX20{};

int Abs(int v) { return v < 0 ? -v : v; }

// A run of upper points from s to e, with the block of points that have inner entries.
struct InnerBlock {
  int b0, b1;     // the block of points with inner entries
  int Lb, Rb;     // its widened ends
  bool earlyEnd;  // a point without an inner entry follows the block inside the run
};

// Step 1 of the inner-boundary choice: the block of run points with inner entries; false when none.
bool FindUpperBlock(const SplitSearch& s, int st, int e, InnerBlock& b) {
  int k = st;
  while (k <= e && !HasUI(s, k)) ++k;
  if (k > e) return false;
  b.b0 = k;
  while (b.b0 - 1 >= st && HasUI(s, b.b0 - 1)) --b.b0;
  b.b1 = k;
  while (b.b1 + 1 <= e && HasUI(s, b.b1 + 1)) ++b.b1;
  b.earlyEnd = b.b1 < e;
  return true;
}

// Steps 2 and 3: widening over points on one row with inner entries (flag bit 1 and flat kind 1 stop
// it, so does a turn of the outline), and separately over inner entries that are tops (bit 1).
void WidenUpperBlock(const SplitSearch& s, InnerBlock& b) {
  const CContourPoint* U = s.U;
  int a = b.b0, p = b.b0 - 1;
  if (p >= 1 && U[p].direction != 6 && HasUI(s, p)) {
    int k = b.b0;
    if (p - 1 >= 0 && U[p - 1].x < U[p].x && !(U[p].extremum & 1)) k = p;
    while (k - 1 >= 1 && U[k - 1].y == U[k].y && HasUI(s, k - 1) && !(U[k - 1].extremum & 1) && U[k - 1].kind != 1)
      --k;
    a = k;
  }
  int c = b.b0;
  while (c - 1 >= 0 && HasUI(s, c - 1) && (s.UI[c - 1].extremum & 1)) --c;
  b.Lb = a < c ? a : c;

  a = b.b1;
  p = b.b1 + 1;
  if (p <= s.nUp - 2 && U[p].direction != 2 && HasUI(s, p)) {
    int k = b.b1;
    if (p + 1 <= s.nUp - 1 && U[p + 1].x > U[p].x && !(U[p].extremum & 1)) k = p;
    while (k + 1 <= s.nUp - 2 && U[k + 1].y == U[k].y && HasUI(s, k + 1) && !(U[k + 1].extremum & 1) &&
           U[k + 1].kind != 1)
      ++k;
    a = k;
  }
  c = b.b1;
  while (c + 1 <= s.nUp - 1 && HasUI(s, c + 1) && (s.UI[c + 1].extremum & 1)) ++c;
  b.Rb = a > c ? a : c;
}

// Step 5: the middles of the marked lower stretches met walking down the lower outline from lo inside
// the slant window of (x0, y0); at most 9.
int CollectLowerCandidates(const SplitSearch& s, int lo, int x0, int y0, int* out) {
  int n = 0;
  if (lo <= 0 || lo >= s.nLo) return 0;
  const CContourPoint* L = s.L;
  int k = lo;
  while (k > 0 && n < 9) {
    if (x0 - L[k].x > DeltaX20(Abs(L[k].y - y0))) break;
    int a = k, b = k;
    if (HasLI(s, k) && (s.LI[k].extremum & 2)) {
      while (a - 1 >= 0 && HasLI(s, a - 1) && (s.LI[a - 1].extremum & 2)) --a;
      while (b + 1 < s.nLo && HasLI(s, b + 1) && (s.LI[b + 1].extremum & 2)) ++b;
    } else if (HasLI(s, k) && ((L[k].extremum & 0x11) || (k + 1 < s.nLo && (L[k + 1].extremum & 1)))) {
      while (a - 1 >= 0 && HasLI(s, a - 1) && (L[a - 1].extremum & 1)) --a;
      while (b + 1 < s.nLo && HasLI(s, b + 1) && (L[b + 1].extremum & 1)) ++b;
    } else {
      --k;
      continue;
    }
    out[n++] = (a + b) / 2;
    k = a - 2;
  }
  return n;
}

// The straight cut under the block middle, when its lower point lies on an inner boundary.
int StraightInnerCut(SplitSearch& s, int mid2) {
  int lo2 = SearchLowerSplitPoint(s.seg, mid2, 0);
  if (lo2 >= 0 && HasLI(s, lo2) && !Tried(s, mid2, lo2)) return ProposeLine(s, lo2, mid2, 0, true);
  return 0;
}

// Step 6: the least-ink line to the candidates, then the straight cut; -1 after a failure.
int ProposeFromCandidates(SplitSearch& s, const int* cands, int n, int mid2) {
  if (n > 0) {
    int us[9];
    for (int k = 0; k < n; ++k) us[k] = mid2;
    int l, u, r = LeastInkChoice(s, cands, us, n, l, u);
    if (r < 0) return -1;
    if (r > 0 && ProposeLine(s, l, u, 0, true) < 0) return -1;
  }
  return StraightInnerCut(s, mid2) < 0 ? -1 : 0;
}

// Gap choice for the run st..e of upper points with middle mid and straight partner lo.
int GapChoice(SplitSearch& s, int st, int e, int mid, int lo) {
  int dRS;
  int rs = GetLowMinDistRightSkew(s.seg, &s.U[mid], lo, dRS);
  ENG20Array sectors;
  if (!ArrayInit(&sectors, 50, 50)) return -1;
  for (int k = st; k <= e; ++k) {
    int c = SearchLowerSplitPoint(s.seg, k, 1);
    if (c >= 0 && c < s.nLo && !AddSector(&sectors, c, k, s.L[c].y - s.U[k].y)) break;
  }
  int r;
  if (sectors.nSize == 0) {
    r = ProposeLine(s, lo, mid, 0, true);
  } else {
    long long m = CSplitSectorArrayPickMin(&sectors, 0);
    if (m * m < dRS || (long long)s.hh3 < dRS) {
      CSplitSector* pick = (CSplitSector*)sectors.pData[sectors.nSize / 2];
      r = ProposeLine(s, pick->lowerIndex, pick->upperIndex, 0, true);
    } else {
      r = ProposeLine(s, rs, mid, 0, true);
      if (r >= 0) r = ProposeLine(s, lo, mid, 0, true);
    }
  }
  CSplitSectorArrayFreeItem(&sectors);
  ArrayTerm(&sectors);
  return r < 0 ? -1 : 0;
}

// The lower point of each column around P that lies farthest below it, kept when it is a lower extremum;
// at most 10. bound: the column index the right-hand walk may not pass.
int FarthestMarkedLower(SplitSearch& s, const CContourPoint& P, int bound, int* out) {
  const int M = s.q > 2 ? s.q : 2;
  int n = 0;
  for (int c = 0; c < M && P.x - c >= 0 && n < 10; ++c) {
    int k = SearchMaxDisLowerSplitPoint(s.seg, P.x - c, P.y);
    if (k >= 0 && (s.L[k].extremum & 1)) out[n++] = k;
  }
  if (P.x + 1 < bound)
    for (int c = 1; c <= M && P.x + c <= bound - 1 && P.x + c < s.seg->width && n < 10; ++c) {
      int k = SearchMaxDisLowerSplitPoint(s.seg, P.x + c, P.y);
      if (k >= 0 && (s.L[k].extremum & 1)) out[n++] = k;
    }
  return n;
}

// Pass 1 on a run without inner entries; -1 after a failure.
int UpperRunWithoutInner(SplitSearch& s, int st, int e) {
  const CContourPoint* U = s.U;
  const bool firstMulti = MultiStroke(s, U[st].x);
  for (int k = st + 1; k <= e; ++k) {
    if (MultiStroke(s, U[k].x) == firstMulti) continue;
    int j = k - 1, lo = SearchLowerSplitPoint(s.seg, j, 0);
    if (lo < 0) return 0;
    if (InkRows(s, lo, j) > s.h12 || s.h < 3 * (s.g->wordBottom - s.L[lo].y)) {
      int best = 1000;
      for (int k2 = st; k2 <= e; ++k2) {
        int l2 = SearchLowerSplitPoint(s.seg, k2, 0);
        if (l2 < 0) continue;
        int rows = InkRows(s, l2, k2);
        if (rows < best) {
          best = rows;
          lo = l2;
          j = k2;
        }
      }
    }
    return ProposeLine(s, lo, j, 0, true) < 0 ? -1 : 0;
  }
  const int mid = (st + e) / 2;
  const CContourPoint P = U[mid];
  const int lo = SearchLowerSplitPoint(s.seg, mid, 0);
  if (lo < 0) return 0;
  if (s.L[lo].y - P.y < 3) return ProposeLine(s, lo, mid, 0, true) < 0 ? -1 : 0;
  if (!firstMulti) return GapChoice(s, st, e, mid, lo);
  const int r = ColumnRuns(s, P.x, P.y, s.L[lo].y);
  if (r > 2) return 0;
  if (r < 2) return GapChoice(s, st, e, mid, lo);
  int pts[10];
  int n = FarthestMarkedLower(s, P, s.nUp, pts);
  if (n == 0) return 0;
  int us[10];
  for (int k = 0; k < n; ++k) us[k] = mid;
  int l, u, c = LeastInkChoice(s, pts, us, n, l, u);
  if (c < 0) return -1;
  if (c > 0 && !Tried(s, u, l) && ProposeLine(s, l, u, 0x8000, false) < 0) return -1;
  return 0;
}

}  // namespace

int DeltaX20(int d) {
  if (d < 0) d = -d;
  if (d > 255) d = 255;
  return ENG20DeltaX20.v[d];
}

bool HasUI(const SplitSearch& s, int i) { return i >= 0 && i < s.nUp && s.UI[i].x != -1; }
bool HasLI(const SplitSearch& s, int i) { return i >= 0 && i < s.nLo && s.LI[i].x != -1; }

bool Tried(const SplitSearch& s, int u, int l) {
  if (u < 0 || l < 0 || u >= s.nUp || l >= s.nLo) return false;
  long k = (long)u * s.nLo + l;
  return s.bitMatrix ? (s.tried[k >> 3] >> (k & 7)) & 1 : s.tried[k] != 0;
}

void MarkTried(SplitSearch& s, int u, int l) {
  if (u < 0 || l < 0 || u >= s.nUp || l >= s.nLo) return;
  long k = (long)u * s.nLo + l;
  if (s.bitMatrix)
    s.tried[k >> 3] = (uint8_t)(s.tried[k >> 3] | (1 << (k & 7)));
  else
    s.tried[k] = 1;
}

int ProposeLine(SplitSearch& s, int l, int u, uint32_t flags, bool mark) {
  if (l < 0 || u < 0 || l >= s.nLo || u >= s.nUp) return 0;
  CSplitLine* line = (CSplitLine*)malloc(sizeof(CSplitLine));
  if (!line) return -1;
  memset(line, 0, sizeof(*line));
  if (!CSplitLineInit(line, s.h)) {
    free(line);
    return -1;
  }
  line->lowerIndex = (int16_t)l;
  line->upperIndex = (int16_t)u;
  line->upperY = s.U[u].y;
  line->lowerY = s.L[l].y;
  line->flags |= flags;
  GetSplitLineStatus(s.seg, line, s.scale, s.g);
  ++s.stats.proposed;
  if (!SearchSplitPath(s.seg, *line, s.scale, s.g, 1)) {
    DeleteCSplitLine(line);
    return 0;
  }
  if (CSplitLineArrayAddSort(s.seg->splitLines, line) < 0) {
    DeleteCSplitLine(line);
    return -1;
  }
  ++s.stats.kept;
  ++s.stats.keptByPass[s.pass];
  if (mark) MarkTried(s, u, l);
  return 1;
}

int InkRows(SplitSearch& s, int l, int u) {
  int strokes, rows;
  GetBlackInfo(s.seg, l, u, strokes, rows);
  return rows;
}

int Strokes(SplitSearch& s, int l, int u) {
  int strokes, rows;
  GetBlackInfo(s.seg, l, u, strokes, rows);
  return strokes;
}

int ColumnRuns(const SplitSearch& s, int x, int y0, int y1) {
  if (x < 0 || x >= s.seg->width || y1 < y0) return 0;
  if (y0 < 0) y0 = 0;
  if (y1 >= s.h) y1 = s.h - 1;
  int runs = 0;
  for (int y = y0; y <= y1; ++y)
    if (s.seg->pixels[y * s.seg->width + x] && (y == y0 || !s.seg->pixels[(y - 1) * s.seg->width + x])) ++runs;
  return runs;
}

bool MultiStroke(SplitSearch& s, int x) {
  return x >= 0 && x < s.seg->width && IsMultiStroke(s.seg, x) != 0;
}

bool UpperIndexNear(const SplitSearch& s, int i, int dist) {
  ENG20Array* lines = s.seg->splitLines;
  for (int k = 0; k < lines->nSize; ++k)
    if (Abs(((CSplitLine*)lines->pData[k])->upperIndex - i) <= dist) return true;
  return false;
}

bool AddSector(ENG20Array* sectors, int l, int u, int cost) {
  CSplitSector* sec = (CSplitSector*)malloc(sizeof(CSplitSector));
  if (!sec) return false;
  sec->lowerIndex = (int16_t)l;
  sec->upperIndex = (int16_t)u;
  sec->cost = (int16_t)cost;
  if (ArrayAdd(sectors, sec) < 0) {
    free(sec);
    return false;
  }
  return true;
}

int LeastInkChoice(SplitSearch& s, const int* ls, const int* us, int n, int& l, int& u) {
  ENG20Array sectors;
  if (!ArrayInit(&sectors, 50, 50)) return -1;
  for (int k = 0; k < n; ++k)
    if (!AddSector(&sectors, ls[k], us[k], Strokes(s, ls[k], us[k]))) break;
  int found = 0;
  if (sectors.nSize > 0) {
    CSplitSectorArrayPickMin(&sectors, 0);
    if (sectors.nSize > 1) {
      for (int k = 0; k < sectors.nSize; ++k) {
        CSplitSector* sec = (CSplitSector*)sectors.pData[k];
        sec->cost = (int16_t)InkRows(s, sec->lowerIndex, sec->upperIndex);
      }
      CSplitSectorArrayPickMin(&sectors, 0);
    }
    CSplitSector* pick = (CSplitSector*)sectors.pData[0];
    l = pick->lowerIndex;
    u = pick->upperIndex;
    found = 1;
  }
  CSplitSectorArrayFreeItem(&sectors);
  ArrayTerm(&sectors);
  return found;
}

// The inner-boundary choice for the upper run st..e (pass 1), or for the single corner point st = e
// (pass 9, no skew cut): the scan position to resume at, or -1 after a failure.
int UpperInnerChoice(SplitSearch& s, int st, int e, bool corner) {
  InnerBlock b;
  if (corner) {
    b.b0 = b.b1 = st;
    b.earlyEnd = false;
  } else if (!FindUpperBlock(s, st, e, b)) {
    return e + 2;
  }
  WidenUpperBlock(s, b);
  const int resume = corner ? (st + 1 > b.Rb + 1 ? st + 1 : b.Rb + 1) : (e + 2 > b.Rb + 1 ? e + 2 : b.Rb + 1);
  if (b.earlyEnd) {
    int mid = (st + e) / 2, lo = SearchLowerSplitPoint(s.seg, mid, 0);
    if (lo > 0) {
      int d, c = GetLowMinDistRightSkew(s.seg, &s.U[mid], lo, d);
      if (c >= 0 && c < s.nLo && !HasLI(s, c) && s.L[c].y - s.U[mid].y < s.h3 && ProposeLine(s, c, mid, 0, true) < 0)
        return -1;
    }
  }
  int cands[9];
  int n = CollectLowerCandidates(s, SearchLowerSplitPoint(s.seg, b.Rb, 0), s.U[b.Lb].x, s.U[b.Lb].y, cands);
  const int mid2 = corner ? st : (b.b0 + b.b1) / 2;
  if (ProposeFromCandidates(s, cands, n, mid2) < 0) return -1;
  return resume;
}

namespace {

// Pass 1: runs of upper extremum points.
bool Pass1(SplitSearch& s) {
  return ScanRuns(
      s.U, s.nUp, 1, -1, [&](int i) { return (s.U[i].extremum & 2) != 0; },
      [&](int st, int e) {
        for (int k = st; k <= e; ++k)
          if (HasUI(s, k)) return UpperInnerChoice(s, st, e, false);
        return UpperRunWithoutInner(s, st, e) < 0 ? -1 : e + 2;
      });
}

// Runs of upper points of flat kind `kind` from index `first`, skipping runs that lie more than q columns
// left of the rightmost point seen outside runs.
template <typename Fn>
bool FlatRuns(SplitSearch& s, int kind, int first, Fn fn) {
  return ScanRuns(s.U, s.nUp, first, s.q, [&](int i) { return s.U[i].kind == kind; }, fn);
}

// Pass 2, a run with inner entries: one line from each stretch of inner tops inside the widened block.
int FlatRunInner(SplitSearch& s, int st, int e) {
  InnerBlock b;
  if (!FindUpperBlock(s, st, e, b)) return e + 2;
  WidenUpperBlock(s, b);
  const int resume = e + 2 > b.Rb + 1 ? e + 2 : b.Rb + 1;
  if (b.Lb == 0 || b.Rb >= s.nUp - 1) return resume;
  int k = b.Lb;
  while (k <= b.Rb) {
    if (!(HasUI(s, k) && (s.UI[k].extremum & 1))) {
      ++k;
      continue;
    }
    int a = k, z = k;
    while (z + 1 <= b.Rb && HasUI(s, z + 1) && (s.UI[z + 1].extremum & 1)) ++z;
    while (a - 1 >= 0 && HasUI(s, a - 1) && s.UI[a - 1].y == s.UI[a].y) --a;
    while (z + 1 < s.nUp && HasUI(s, z + 1) && s.UI[z + 1].y == s.UI[z].y) ++z;
    int cands[9];
    int n = CollectLowerCandidates(s, SearchLowerSplitPoint(s.seg, z, 0), s.U[a].x, s.U[a].y, cands);
    const int mid = (a + z) / 2;
    if (n > 0) {
      int us[9];
      for (int c = 0; c < n; ++c) us[c] = mid;
      int l, u, r = LeastInkChoice(s, cands, us, n, l, u);
      if (r < 0 || (r > 0 && ProposeLine(s, l, u, 0, true) < 0)) return -1;
    } else if (StraightInnerCut(s, mid) < 0) {
      return -1;
    }
    k = z + 2;
  }
  return resume;
}

// Pass 2, a run without inner entries (third round only): the cut before the deepest jump of the far
// lower partners after a change from one stroke to several.
int FlatRunPlain(SplitSearch& s, int st, int e) {
  if (MultiStroke(s, s.U[st].x)) return e + 2;
  int k = st + 1;
  while (k <= e && !MultiStroke(s, s.U[k].x)) ++k;
  if (k > e) return e + 2;
  int p = k - 1, best = 0;
  int prev = SearchMaxDisLowerSplitPoint(s.seg, st);
  for (int k2 = k; k2 <= e; ++k2) {
    int cur = SearchMaxDisLowerSplitPoint(s.seg, k2);
    if (cur >= 0 && prev >= 0) {
      int jump = s.L[cur].y - s.L[prev].y;
      if (jump > best) {
        best = jump;
        p = k2 - 1;
      }
    }
    prev = cur;
  }
  int lo = SearchLowerSplitPoint(s.seg, p, 0);
  if (lo >= 0 && ProposeLine(s, lo, p, 0, true) < 0) return -1;
  return e + 2;
}

bool Pass2(SplitSearch& s) {
  if (s.nUp - 1 < 2) return true;
  return FlatRuns(s, 1, 1, [&](int st, int e) {
    bool inner = false;
    for (int k = st; k <= e && !inner; ++k) inner = HasUI(s, k);
    if (inner) return FlatRunInner(s, st, e);
    if (!s.g->thirdRoundMode) return e + 2;
    return FlatRunPlain(s, st, e);
  });
}

// Pass 3: the two ends of runs of the second flat kind.
bool Pass3(SplitSearch& s) {
  return FlatRuns(s, 2, 0, [&](int st, int e) {
    int mid = (st + e) / 2, lo = SearchLowerSplitPoint(s.seg, mid, 0);
    if (lo < 0 || InkRows(s, lo, mid) >= s.h3) return e + 2;
    int lo2 = SearchLowerSplitPoint(s.seg, st, 0);
    if (lo2 >= 0) {
      bool skip = false;
      if (s.g->thirdRoundMode) {
        ENG20Array* lines = s.seg->splitLines;
        for (int k = 0; k < lines->nSize && !skip; ++k)
          skip = Abs(((CSplitLine*)lines->pData[k])->upperIndex - (e + 1)) <= 2;
      }
      if (!skip && ProposeLine(s, lo2, st, 8, true) < 0) return -1;
    }
    if (e < s.nUp - 2) {
      int lo3 = SearchLowerSplitPoint(s.seg, e, 0);
      if (lo3 >= 0 && !Tried(s, e, lo3) && ProposeLine(s, lo3, e, 0x10, true) < 0) return -1;
    }
    return e + 2;
  });
}

// Passes 4 and 5: where the upper outline doubles back under itself by more than m columns.
bool DoublingBack(SplitSearch& s, int m, bool leftToRight) {
  int ref = leftToRight ? -1 : 25000, since = leftToRight ? 25000 : -1, refY = 0;
  for (int step = 0; step < (leftToRight ? s.nUp - 2 : s.nUp); ++step) {
    int i = leftToRight ? 1 + step : s.nUp - 1 - step;
    int x = s.U[i].x;
    bool beyond = leftToRight ? x > ref : x < ref;
    bool back = leftToRight ? x < ref : x > ref;
    if (beyond) {
      ref = x;
      since = x;
      refY = s.U[i].y;
    }
    if (back) since = leftToRight ? (x < since ? x : since) : (x > since ? x : since);
    if (x == ref && m < i && i < s.nUp - m) {
      if (Abs(ref - since) > m && s.U[i].y > refY && s.U[i].y > s.h2 && !UpperIndexNear(s, i, 2)) {
        int lo = SearchLowerSplitPoint(s.seg, i, 0);
        if (m < lo && lo < s.nLo - m && ProposeLine(s, lo, i, 0, false) < 0) return false;
      }
      since = x;
    }
  }
  return true;
}

// Pass 6: a stroke that hangs from a flat top bar (the bar of a T or the arm of an r against its
// neighbour) is cut horizontally.
bool Pass6(SplitSearch& s) {
  if (s.nUp - 1 < 2) return true;
  const int Lmin = s.h3 > 8 ? s.h3 : 8;
  const CContourPoint* U = s.U;
  int i = 1;
  while (i < s.nUp - 1) {
    if (HasUI(s, i) || U[i].y > 2) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < s.nUp - 1 && !HasUI(s, j) && Abs(U[j].y - U[i].y) <= 1) ++j;
    if (j - i > Lmin) {
      const int x0 = U[j - 1].x, y0 = U[j - 1].y;
      for (int k = j; k < s.nUp && U[k].x >= x0 - 2 && U[k].x <= x0 + 4 && U[k].y <= s.h2 && !(U[k].extremum & 2);
           ++k) {
        if (U[k].y - y0 < s.h / 5 || k - 1 < 0 || U[k].y != U[k - 1].y) continue;
        const int a = k - 1;
        int flat = 0;
        for (int t = a; t < s.nUp && Abs(U[t].y - U[a].y) <= 1; ++t) ++flat;
        if (flat <= 3) continue;
        int lo = SearchLowerSplitPoint(s.seg, a, 0);
        if (lo <= 0) continue;
        int d, c = GetLowMinDistHortCut(s.seg, const_cast<CContourPoint*>(&U[a]), lo, d);
        if (c >= 0 && c < s.nLo && ProposeLine(s, c, a, 0, false) < 0) return false;
        break;
      }
    }
    i = j;
  }
  return true;
}

}  // namespace

void GetSplitLineStatus(CSegData* seg, CSplitLine* line, int scale, TGlobalData* g) {
  const CContourPointArray* up = seg->upperContour;
  const CContourPointArray* lo = seg->lowerContour;
  const int u = line->upperIndex, l = line->lowerIndex;
  if (!up || !lo || u < 0 || l < 0 || u >= up->count || l >= lo->count) return;
  const CContourPoint* U = up->points;
  const CContourPoint P = U[u], Q = lo->points[l];
  if (u - 1 >= 0 && (U[u - 1].extremum & 4)) return;
  if (u + 1 < up->count && (U[u + 1].extremum & 4)) return;
  if ((P.extremum & 8) && u - 1 >= 0 && u + 1 < up->count && (U[u - 1].extremum & 1) && (U[u + 1].extremum & 1))
    return;
  bool neither = false;
  if (P.extremum & 2)
    line->flags |= (Q.extremum & 1) ? 0x80 : 0x100;
  else if (Q.extremum & 1)
    line->flags |= 0x200;
  else {
    neither = true;
    if ((P.extremum & 0x10) || (Q.extremum & 0x10)) line->flags |= 0x400;
  }
  if (!g->thirdRoundMode) return;
  auto Y = [&](int y) { return y * scale + seg->box.top + g->wordRect[1]; };
  const int A = g->lineMetrics[0], M = g->lineMetrics[1], B = g->lineMetrics[2], D = g->lineMetrics[3];
  const bool hasA = A != -2, hasM = M != -2, hasB = B != -2, hasD = D != -2;
  if (neither && P.y == Q.y && P.x != Q.x && hasM && hasB && M < Y(Q.y) && Y(Q.y) < B) line->flags |= 2;
  if (hasA) {
    int top = Y(P.y > Q.y ? P.y : Q.y);
    if ((hasM && top < 2 * A - M) || (hasB && top < A - (B - A) / 3)) line->flags |= 2;
  }
  if (hasD) {
    int bottom = Y(P.y < Q.y ? P.y : Q.y);
    if ((hasM && bottom > D + (D - M) / 3) || (hasB && bottom > 2 * D - B)) line->flags |= 2;
  }
}

void SearchSplitLineWith(CSegData* seg, TGlobalData* g, int scale, const SplitSearchOptions& options,
                         SplitSearchStats* stats) {
  if (stats) memset(stats, 0, sizeof(*stats));
  if (!seg || !g || !seg->upperContour || !seg->lowerContour || !seg->upperInner || !seg->lowerInner ||
      !seg->splitLines || !seg->pixels)
    return;
  if (!g->thirdRoundMode) SearchExtremum(seg, g);
  SplitSearch s;
  memset(&s, 0, sizeof(s));
  s.seg = seg;
  s.g = g;
  s.scale = scale;
  s.U = seg->upperContour->points;
  s.L = seg->lowerContour->points;
  s.UI = seg->upperInner->points;
  s.LI = seg->lowerInner->points;
  s.nUp = seg->upperContour->count;
  s.nLo = seg->lowerContour->count;
  // Inner arrays run beside their outlines; a shorter one would be read past its end.
  if (seg->upperInner->count < s.nUp || seg->lowerInner->count < s.nLo) return;
  s.bitMatrix = options.bitMatrix;
  s.ownRightPartner = options.ownRightPartner;
  const long pairs = (long)s.nUp * s.nLo;
  s.stats.pairMatrixBytes = s.bitMatrix ? (pairs + 7) / 8 : pairs;
  s.tried = (uint8_t*)calloc((size_t)(s.stats.pairMatrixBytes > 0 ? s.stats.pairMatrixBytes : 1), 1);
  if (!s.tried) {
    if (stats) *stats = s.stats;
    return;
  }
  s.wordH = g->wordBottom - g->wordTop;
  s.q = g->italicLine ? s.wordH / 4 : s.wordH / 5;
  s.q5 = s.wordH / 5;
  s.h = seg->box.bottom - seg->box.top + 1;
  s.h3 = s.h / 3;
  s.h12 = s.h / 12;
  s.h2 = s.h / 2;
  s.hh3 = s.h * s.h / 3;

  s.stats.partnerWidth = s.q;

  // A failure ends only the pass it happened in.
  s.pass = 1;
  Pass1(s);
  s.pass = 2;
  Pass2(s);
  s.pass = 3;
  Pass3(s);
  s.pass = 4;
  if (s.nUp - 1 >= 2) DoublingBack(s, s.wordH / 6 > 4 ? s.wordH / 6 : 4, true);
  s.pass = 5;
  DoublingBack(s, s.wordH / 5, false);
  s.pass = 6;
  Pass6(s);
  s.pass = 7;
  SplitPass7(s);
  s.pass = 8;
  SplitPass8(s);
  s.pass = 9;
  SplitPass9(s);
  s.pass = 10;
  SplitPass10(s);

  free(s.tried);
  if (stats) *stats = s.stats;
  if (seg->splitLines->nSize > 0 && !g->italicLine && !g->thirdRoundMode) CombineLittleSplitLine(seg);
}

void SearchSplitLine(CSegData* seg, TGlobalData* g, int scale) {
  SearchSplitLineWith(seg, g, scale, SplitSearchOptions(), nullptr);
}
