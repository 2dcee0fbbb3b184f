// The cut-line search from below and from corners: runs of lower extremum points with their upper
// partners (and the corner marks they leave), flat lower runs, and single corner points of the upper
// and the lower outline.
#include <stdlib.h>

#include "split_line_search.h"

namespace {

int Abs(int v) { return v < 0 ? -v : v; }

int Upper(SplitSearch& s, int l, int range) { return SearchUpperSplitPoint(s.seg, l, range); }

// Proposes the lower-outline cut (l, u) unless its pair was tried; -1 after a failure.
int ProposeUntried(SplitSearch& s, int l, int u, uint32_t flags = 0x20) {
  if (u < 0 || Tried(s, u, l)) return 0;
  return ProposeLine(s, l, u, flags, false) < 0 ? -1 : 0;
}

// Runs of lower points with a property, skipping runs more than q5 columns left of the rightmost lower point
// scanned outside runs.
template <typename Has, typename Fn>
bool LowerRuns(SplitSearch& s, Has has, Fn fn) {
  return ScanRuns(s.L, s.nLo, 1, s.q5, has, fn);
}

// Pass 7, a run with inner entries: the block is widened as on the upper outline (bit 2 of a lower point
// stops it, inner bottoms extend it); a run whose straight pairs were tried already is given up.
int LowerRunInner(SplitSearch& s, int st, int e) {
  const CContourPoint* L = s.L;
  int b0 = st;
  while (b0 <= e && !HasLI(s, b0)) ++b0;
  if (b0 > e) return e + 2;
  int b1 = b0;
  while (b1 + 1 <= e && HasLI(s, b1 + 1)) ++b1;
  const bool earlyEnd = b1 < e;
  const int resumeRun = e + 2;

  int a = b0, p = b0 - 1;
  if (p >= 1 && L[p].direction != 6 && HasLI(s, p)) {
    int k = b0;
    if (p - 1 >= 0 && L[p - 1].x < L[p].x && !(L[p].extremum & 2)) k = p;
    while (k - 1 >= 1 && L[k - 1].y == L[k].y && HasLI(s, k - 1) && !(L[k - 1].extremum & 2) && L[k - 1].kind != 1)
      --k;
    a = k;
  }
  int c = b0;
  while (c - 1 >= 0 && HasLI(s, c - 1) && (s.LI[c - 1].extremum & 2)) {
    --c;
    if (Tried(s, Upper(s, c, 0), c)) return resumeRun;
  }
  const int Lb = a < c ? a : c;

  a = b1;
  p = b1 + 1;
  if (p <= s.nLo - 2 && L[p].direction != 2 && HasLI(s, p)) {
    int k = b1;
    if (p + 1 <= s.nLo - 1 && L[p + 1].x > L[p].x && !(L[p].extremum & 2)) k = p;
    while (k + 1 <= s.nLo - 2 && L[k + 1].y == L[k].y && HasLI(s, k + 1) && !(L[k + 1].extremum & 2) &&
           L[k + 1].kind != 1)
      ++k;
    a = k;
  }
  const int single = Upper(s, Lb + 1, 0);
  c = b1;
  while (c + 1 <= s.nLo - 1 && HasLI(s, c + 1) && (s.LI[c + 1].extremum & 2)) {
    ++c;
    if (Tried(s, s.ownRightPartner ? Upper(s, c, 0) : single, c)) return resumeRun;
  }
  const int Rb = a > c ? a : c;
  const int resume = resumeRun > Rb + 1 ? resumeRun : Rb + 1;

  const int mid = (st + e) / 2;
  if (earlyEnd) {
    int u = Upper(s, mid, 0);
    if (u > 0) {
      int d, k = GetUppMinDistRightSkew(s.seg, &s.L[mid], u, d);
      if (k >= 0 && k < s.nUp && !HasUI(s, k) && s.L[mid].y - s.U[k].y < s.h3 &&
          ProposeLine(s, mid, k, 0x20, false) < 0)
        return -1;
    }
  }
  // Candidates: the middles of inner tops or of upper extrema with inner entries, walking right along the
  // upper outline inside the slant window of the widened block's right end.
  int cands[9], n = 0;
  int k = Upper(s, Lb, 0);
  if (k >= 0 && k < s.nUp) {
    const CContourPoint ref = L[Rb];
    while (k < s.nUp - 1 && n < 9) {
      if (s.U[k].x - ref.x > DeltaX20(Abs(s.U[k].y - ref.y))) break;
      int x = k, z = k;
      if (HasUI(s, k) && (s.UI[k].extremum & 1)) {
        while (x - 1 >= 0 && HasUI(s, x - 1) && (s.UI[x - 1].extremum & 1)) --x;
        while (z + 1 < s.nUp && HasUI(s, z + 1) && (s.UI[z + 1].extremum & 1)) ++z;
      } else if (HasUI(s, k) && (s.U[k].extremum & 2)) {
        while (x - 1 >= 0 && HasUI(s, x - 1) && (s.U[x - 1].extremum & 2)) --x;
        while (z + 1 < s.nUp && HasUI(s, z + 1) && (s.U[z + 1].extremum & 2)) ++z;
      } else {
        ++k;
        continue;
      }
      cands[n++] = (x + z) / 2;
      k = z + 2;
    }
  }
  if (n > 0) {
    int ls[9];
    for (int t = 0; t < n; ++t) ls[t] = mid;
    int l, u, r = LeastInkChoice(s, ls, cands, n, l, u);
    if (r < 0 || (r > 0 && ProposeUntried(s, l, u) < 0)) return -1;
  } else {
    int u = Upper(s, mid, 0);
    if (HasUI(s, u) && ProposeUntried(s, mid, u) < 0) return -1;
  }
  return resume;
}

// The upper point of each column around Q that lies farthest above it, kept when it is an upper
// extremum; at most 10.
int FarthestMarkedUpper(SplitSearch& s, const CContourPoint& Q, int* out) {
  const int M = s.q5 > 2 ? s.q5 : 2;
  int n = 0;
  for (int c = 0; c < M && Q.x - c >= 0 && n < 10; ++c) {
    int k = SearchMaxDisUpperSplitPoint(s.seg, Q.x - c, Q.y);
    if (k >= 0 && (s.U[k].extremum & 2)) out[n++] = k;
  }
  if (Q.x + 1 < s.nLo)
    for (int c = 1; c <= M && Q.x + c <= s.nLo - 1 && Q.x + c < s.seg->width && n < 10; ++c) {
      int k = SearchMaxDisUpperSplitPoint(s.seg, Q.x + c, Q.y);
      if (k >= 0 && (s.U[k].extremum & 2)) out[n++] = k;
    }
  return n;
}

// Pass 7's skew choice from the lower point mid with straight partner u; *last receives the lower index
// chosen. -1 after a failure.
int LowerSkewChoice(SplitSearch& s, int st, int e, int mid, int u, int* last) {
  int dRS;
  int rs = GetUppMinDistRightSkew(s.seg, &s.L[mid], u, dRS);
  ENG20Array sectors;
  if (!ArrayInit(&sectors, 50, 50)) return -1;
  for (int k = st; k <= e; ++k) {
    int c = Upper(s, k, 1);
    if (c >= 0 && c < s.nUp && !AddSector(&sectors, k, c, s.L[k].y - s.U[c].y)) break;
  }
  int r = 0;
  *last = mid;
  if (sectors.nSize == 0) {
    r = ProposeUntried(s, mid, rs);
  } else {
    long long m = CSplitSectorArrayPickMin(&sectors, 0);
    if (m * m < dRS) {
      CSplitSector* pick = (CSplitSector*)sectors.pData[sectors.nSize / 2];
      *last = pick->lowerIndex;
      r = ProposeUntried(s, pick->lowerIndex, pick->upperIndex);
    } else {
      r = ProposeUntried(s, mid, rs);
      if (r >= 0 && (Abs(rs - u) > 4 || (s.U[u].extremum & 1))) r = ProposeUntried(s, mid, u);
    }
  }
  CSplitSectorArrayFreeItem(&sectors);
  ArrayTerm(&sectors);
  return r;
}

// Pass 7, a run without inner entries.
int LowerRunPlain(SplitSearch& s, int st, int e) {
  const CContourPoint* L = s.L;
  const bool firstMulti = MultiStroke(s, L[st].x);
  int k = st + 1;
  while (k <= e && MultiStroke(s, L[k].x) == firstMulti) ++k;
  if (k <= e) {
    const int j = k - 1;
    int u = Upper(s, j, 0);
    if (u < 0) return e + 2;
    if (!Tried(s, u, j)) {
      int l = j;
      if (InkRows(s, j, u) > s.h12 || s.h < 3 * (s.U[u].y - s.g->wordTop)) {
        int best = 1000;
        for (int k2 = st; k2 <= e; ++k2) {
          int u2 = Upper(s, k2, 0);
          if (u2 < 0) continue;
          int rows = InkRows(s, k2, u2);
          if (rows < best) {
            best = rows;
            l = k2;
            u = u2;
          }
        }
      }
      if (ProposeLine(s, l, u, 0x20, false) < 0) return -1;
    }
    // Widen the run over flat lower points without inner entries.
    int R = e, p = e + 1;
    if (p <= s.nLo - 2 && !HasLI(s, p) && L[p].direction != 6 && L[p].kind != 1) {
      int t = p + 1 <= s.nLo - 1 && L[p + 1].x > L[p].x ? p : e;
      while (t + 1 <= s.nLo - 2 && L[t + 1].y == L[t].y && !HasLI(s, t + 1) && L[t + 1].direction != 6 &&
             L[t + 1].kind != 1)
        ++t;
      R = t;
    }
    int Lw = st;
    p = st - 1;
    if (p >= 1 && !HasLI(s, p) && L[p].direction != 2 && L[p].kind != 1) {
      int t = p - 1 >= 0 && L[p - 1].x < L[p].x ? p : st;
      while (t - 1 >= 1 && L[t - 1].y == L[t].y && !HasLI(s, t - 1) && L[t - 1].direction != 2 && L[t - 1].kind != 1)
        --t;
      Lw = t;
    }
    const int W = R - Lw;
    if (W >= 5 && (W + 1) * 5 > s.h) {
      int pt = j - st <= e - j ? R - 1 : Lw + 1;
      int u2 = Upper(s, pt, 0);
      if (u2 >= 0 && !Tried(s, u2, pt) && InkRows(s, pt, u2) < s.h / 4 && ProposeLine(s, pt, u2, 0x20, false) < 0)
        return -1;
    }
    return e + 2 > R + 1 ? e + 2 : R + 1;
  }
  if (!firstMulti && L[st].kind != 0) {
    const int pts[3] = {(st + e + 1) / 2, st, e};
    for (int t = 0; t < 3; ++t) {
      int u = Upper(s, pts[t], 0);
      if (u >= 0 && !Tried(s, u, pts[t]) && ProposeLine(s, pts[t], u, 0x20, true) < 0) return -1;
    }
    return e + 2;
  }
  const int mid = (st + e) / 2;
  const int u = Upper(s, mid, 0);
  if (u < 0) return e + 2;
  const int gap = L[mid].y - s.U[u].y;
  int last = mid;
  if (gap <= 2) {
    if (ProposeUntried(s, mid, u) < 0) return -1;
  } else {
    bool skew = !firstMulti;
    if (!skew) {
      int r = ColumnRuns(s, s.U[u].x, s.U[u].y, L[mid].y);
      if (r > 2) return e + 2;
      if (r == 2) {
        int pts[10];
        int n = FarthestMarkedUpper(s, L[mid], pts);
        if (n > 0) {
          int ls[10];
          for (int t = 0; t < n; ++t) ls[t] = mid;
          int l, u2, c = LeastInkChoice(s, ls, pts, n, l, u2);
          if (c < 0 || (c > 0 && ProposeUntried(s, l, u2, 0x8000) < 0)) return -1;
        }
        return e + 2;
      }
      skew = true;
    }
    if (LowerSkewChoice(s, st, e, mid, u, &last) < 0) return -1;
  }
  if (last - st > s.q5) s.L[st].extremum |= 0x10;
  if (e - last > 0) s.L[e].extremum |= 0x10;
  return e + 2;
}

}  // namespace

bool SplitPass7(SplitSearch& s) {
  return LowerRuns(
      s, [&](int i) { return (s.L[i].extremum & 1) != 0; },
      [&](int st, int e) {
        for (int k = st; k <= e; ++k)
          if (HasLI(s, k)) return LowerRunInner(s, st, e);
        return LowerRunPlain(s, st, e);
      });
}

bool SplitPass8(SplitSearch& s) {
  if (s.nLo - 1 < 2) return true;
  // Outside the third round the extremum marks leave out a dip of the upper outline that has ink under
  // it, so two letters whose feet run together along the bottom rows (the a and m of "same" in a mono
  // face) show their join only as a thin place in a flat lower run. There the run's cut is taken when
  // the upper outline comes down to it, so that it crosses that one stroke and nothing else.
  const bool thirdRound = s.g->thirdRoundMode != 0;
  bool lastProposed = false;
  return LowerRuns(
      s, [&](int i) { return s.L[i].kind == 1; },
      [&](int st, int e) {
        const int mid = (st + e) / 2, u = Upper(s, mid, 0);
        if (u < 0 || Tried(s, u, mid)) return e + 2;
        if (!thirdRound && Strokes(s, mid, u) != 1) return e + 2;
        const int b = InkRows(s, mid, u);
        if (e - st + 1 < 4 * b) return e + 2;
        auto sideHolds = [&](int from, int to, int step) {
          for (int k = from; step < 0 ? k >= to : k <= to; k += step) {
            int uk = Upper(s, k, 0);
            if (uk >= 0 && InkRows(s, k, uk) > 4 * b) return true;
          }
          return false;
        };
        if (!(lastProposed || sideHolds(mid - 1, st, -1))) return e + 2;
        if (sideHolds(mid + 1, e, 1)) {
          if (ProposeLine(s, mid, u, 0x20, false) < 0) return -1;
          lastProposed = true;
        } else {
          lastProposed = false;
        }
        return e + 2;
      });
}

bool SplitPass9(SplitSearch& s) {
  if (s.nUp - 1 < 2) return true;
  const CContourPoint* U = s.U;
  int maxX = -1, maxY = 0, i = 1;
  while (i <= s.nUp - 2) {
    if (!(U[i].extremum & 0x10)) {
      if (U[i].x > maxX) maxX = U[i].x, maxY = U[i].y;
      ++i;
      continue;
    }
    if (U[i].x < maxX - s.q) {
      ++i;
      continue;
    }
    int c = i;
    if (U[i].x - 1 == maxX && U[i].y == maxY - 1 && i + 1 < s.nUp && U[i + 1].x == U[i].x && U[i + 1].y == U[i].y - 1)
      c = i - 1;
    else if (U[i].x == maxX && U[i].y == maxY + 1 && i + 1 < s.nUp && U[i + 1].x == U[i].x + 1 &&
             U[i + 1].y == U[i].y + 1)
      c = i + 1;
    if (HasUI(s, c)) {
      int next = UpperInnerChoice(s, c, c, true);
      if (next < 0) return false;
      i = next > i + 1 ? next : i + 1;
      continue;
    }
    i = i + 1;
    const int lo = SearchLowerSplitPoint(s.seg, c, 0);
    if (lo < 0) continue;
    const int a = Strokes(s, lo, c), G = s.L[lo].y - U[c].y;
    if (G > s.q && a >= 2) continue;
    int l = -1;
    if (G < 3) {
      l = lo;
    } else {
      int dRS, rs = GetLowMinDistRightSkew(s.seg, &s.U[c], lo, dRS);
      int sl = SearchLowerSplitPoint(s.seg, c, 1);
      long long m = sl >= 0 ? s.L[sl].y - U[c].y : 2147483647LL;
      if (m * m < dRS) {
        if (m <= s.q) l = sl;
      } else if (dRS <= s.q * s.q) {
        l = rs;
      }
    }
    if (l < 0 || Tried(s, c, l)) continue;
    bool near = false;
    ENG20Array* lines = s.seg->splitLines;
    for (int k = 0; k < lines->nSize && !near; ++k) {
      CSplitLine* line = (CSplitLine*)lines->pData[k];
      near = Abs(line->upperIndex - c) < s.q / 2 && Abs(line->lowerIndex - l) < s.q / 2;
    }
    if (!near && ProposeLine(s, l, c, 0, false) < 0) return false;
  }
  return true;
}

bool SplitPass10(SplitSearch& s) {
  const CContourPoint* L = s.L;
  int maxX = -1, maxY = 0;
  for (int i = 1; i <= s.nLo - 2; ++i) {
    if (!(L[i].extremum & 0x10)) {
      if (L[i].x > maxX) maxX = L[i].x, maxY = L[i].y;
      continue;
    }
    if (L[i].x < maxX - s.q5) continue;
    int c = i;
    if (L[i].x - 1 == maxX && L[i].y == maxY + 1 && i + 1 < s.nLo && L[i + 1].x == L[i].x && L[i + 1].y == L[i].y + 1)
      c = i - 1;
    else if (L[i].x == maxX && L[i].y == maxY - 1 && i + 1 < s.nLo && L[i + 1].x == L[i].x + 1 &&
             L[i + 1].y == L[i].y - 1)
      c = i + 1;
    if (HasLI(s, c)) continue;
    const int u = Upper(s, c, 0);
    if (u < 0) continue;
    int l = c;
    if (l - 1 >= 0 && L[l - 1].x == L[l].x) {
      while (l - 1 >= 0 && L[l - 1].x == L[l].x) --l;
    } else {
      while (l + 1 <= s.nLo - 1 && L[l + 1].x == L[l].x) ++l;
    }
    const int a = Strokes(s, l, u), G = L[l].y - s.U[u].y;
    if (G > s.q5 && a >= 2) continue;
    int up = -1;
    if (G < 3) {
      up = u;
    } else {
      int dRS, rs = GetUppMinDistRightSkew(s.seg, const_cast<CContourPoint*>(&L[l]), u, dRS);
      int su = Upper(s, l, 1);
      long long m = su >= 0 ? L[l].y - s.U[su].y : 2147483647LL;
      if (m * m < dRS) {
        if (m <= s.q5) up = su;
      } else if (dRS <= s.q5 * s.q5) {
        up = rs;
      }
    }
    if (up >= 0 && ProposeUntried(s, l, up) < 0) return false;
  }
  return true;
}
