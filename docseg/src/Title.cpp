// Titles: the orientation of a title region from the page map, the gathering of title candidates,
// their clustering into whole headings and their hand-back to the page's lists.
#include "Title.h"

#include <string.h>

#include "Split.h"
#include "alloc.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

// The resolution as a divisor: the entry points refuse pages without one, so a value below 1 only
// reaches here from a caller that skipped them.
inline int Dpi(int dpi) { return dpi > 0 ? dpi : 1; }

// Mean extent of the inner gaps 1 .. n - 2 along rows (bottom - top) or columns (right - left).
int MeanInnerGap(const lineARRAY& a, bool rows) {
  if (a.nNum < 3) return 0;
  long long sum = 0;
  for (int i = 1; i <= a.nNum - 2; i++)
    sum += rows ? a.pLine[i].bottom - a.pLine[i].top : a.pLine[i].right - a.pLine[i].left;
  return (int)(sum / (a.nNum - 2));
}

// Extent of the ink band i (1 .. n - 1) between gaps i - 1 and i.
inline int Band(const lineARRAY& a, int i, bool rows) {
  return rows ? a.pLine[i].top - a.pLine[i - 1].bottom : a.pLine[i].left - a.pLine[i - 1].right;
}

}  // namespace

int CRegion::GetTitleOrientationByMap(Doc* doc, STRU_FONTTYPE font, int& direction) {
  const int W = rect.Width(), H = rect.Height();
  if (W < font.nH1_2 || H < font.nH1_2) {
    attribute = PLAIN;
    return 1;
  }
  SetRegionFont(font);
  const int h = font.nH1, c = nCharHeight, m = Max(c, h);
  lineARRAY rows = {0, 0, nullptr}, cols = {0, 0, nullptr}, bandRows = {0, 0, nullptr}, bandCols = {0, 0, nullptr};
  unsigned char* rowMarks = (unsigned char*)docseg_calloc((size_t)H + 1, 1);
  unsigned char* colMarks = (unsigned char*)docseg_calloc((size_t)W + 1, 1);
  auto release = [&]() {
    docseg_free(rowMarks);
    docseg_free(colMarks);
    rows.Release();
    cols.Release();
    bandRows.Release();
    bandCols.Release();
  };
  if (!rowMarks || !colMarks || !lineARRAY_Init(rows, H + 1) || !lineARRAY_Init(cols, W + 1) ||
      !lineARRAY_Init(bandRows, H + 1) || !lineARRAY_Init(bandCols, W + 1)) {
    release();
    return DOCSEG_FAILED;
  }
  ProjectLineByMap(*doc, rows, cols, font.nH1_10, rowMarks, colMarks, font, direction, 1, 1, nullptr, 0);
  if (rows.nNum < 3 || cols.nNum < 3) {
    rows.nNum = cols.nNum = 0;
    ProjectLineByMap(*doc, rows, cols, 1, rowMarks, colMarks, font, direction, 1, 0, nullptr, 0);
  }

  nLineNum = 0;
  const int nR = rows.nNum, nC = cols.nNum;
  int rowMean = MeanInnerGap(rows, true), colMean = MeanInnerGap(cols, false);
  // 1 horizontal, 2 vertical, 3 picture-like (the line count as set).
  int verdict = 0;
  // Counts the line bands along one axis that look like a single line (or too narrow to be one);
  // a band too thick for a line makes the region picture-like. Each band is projected across on
  // its own, from the page map.
  auto countBands = [&](bool rowBands) -> int {
    const int n = rowBands ? nR : nC;
    int counted = 0;
    for (int i = 0; i + 1 < n; i++) {
      const lineARRAY& g = rowBands ? rows : cols;
      CRect band = rowBands ? CRect(rect.left, g.pLine[i].nCenter, rect.right, g.pLine[i + 1].nCenter)
                            : CRect(g.pLine[i].nCenter, rect.top, g.pLine[i + 1].nCenter, rect.bottom);
      if (band.Width() < 0 || band.Height() < 0) continue;
      // The band's own direction is preset with its two edges, so only the cross direction is
      // scanned.
      bandRows.nNum = rowBands ? 2 : 0;
      bandCols.nNum = rowBands ? 0 : 2;
      ProjectLineByMap(*doc, bandRows, bandCols, 1, rowMarks, colMarks, font, direction, 1, 1, &band, 0);
      const lineARRAY& across = rowBands ? bandCols : bandRows;
      if (across.nNum >= 3) continue;
      if (across.nNum < 2) {
        counted++;
        continue;
      }
      const int extent = rowBands ? across.pLine[across.nNum - 1].left - across.pLine[0].right
                                  : across.pLine[across.nNum - 1].top - across.pLine[0].bottom;
      const int size = rowBands ? W : H;
      const int thick = rowBands ? g.pLine[i + 1].top - g.pLine[i].bottom : g.pLine[i + 1].left - g.pLine[i].right;
      // A band too thick for a line is a block when it also fills the region across. The glyphs
      // of a line of Latin leave the room of its ascenders or of its descenders: a kerned pair of
      // a bold title ("Ta", one component 86 pixels wide at 300 dpi against a limit
      // of 82) reaches 50 of the 66 rows of "Package Tables", and made the title a picture.
      if ((long long)extent * 10 < 6LL * (size + 1)) {
        counted++;
      } else if (thick > Max(5 * c / 2, font.nH4) && (long long)extent * 10 >= 9LL * (size + 1)) {
        attribute = PICTURE;
        return -1;
      } else {
        counted++;
      }
    }
    return counted;
  };
  if (nR < 3 && nC < 3) {
    attribute = PICTURE;
    if (W < 3 * m / 2 || H < 3 * m / 2) nLineNum = 1;
    verdict = 3;
  } else if (nC < 3) {
    if (W < 3 * m / 2) {
      bool tall = false;
      for (int i = 1; i < nR; i++) tall |= Band(rows, i, true) >= 3 * m;
      if (tall && nR < 10) {
        attribute = PICTURE;
        nLineNum = 1;
        verdict = 3;
      } else {
        verdict = 2;
      }
    } else {
      attribute = HTEXT;
      const int counted = countBands(true);
      if (counted >= 0 && counted > (nR - 1) / 2)
        verdict = 2;
      else
        verdict = attribute == PICTURE ? 3 : 1;
    }
  } else if (nR < 3) {
    if (H < 3 * m / 2) {
      bool wide = false;
      for (int j = 1; j < nC; j++) wide |= Band(cols, j, false) >= 3 * m;
      if (wide && nC < 10) {
        attribute = PICTURE;
        nLineNum = 1;
        verdict = 3;
      } else {
        rowMean = 0;
        verdict = 1;
      }
    } else {
      attribute = VTEXT;
      const int counted = countBands(false);
      rowMean = 0;
      if (counted >= 0 && counted > (nC - 1) / 2)
        verdict = 1;
      else
        verdict = attribute == PICTURE ? 3 : 2;
    }
  } else {
    int rS = 0, rB = 0, cS = 0, cB = 0;
    for (int i = 1; i < nR; i++) {
      rS += Band(rows, i, true) < m / 2;
      rB += Band(rows, i, true) > 5 * m / 2;
    }
    for (int j = 1; j < nC; j++) {
      cS += Band(cols, j, false) < m / 2;
      cB += Band(cols, j, false) > 5 * m / 2;
    }
    if ((rS && cB) || (cS && rB) || (rB && cB))
      verdict = 3;
    else if (cB)
      verdict = c < font.nH1_2 ? 3 : 1;
    else if (c < font.nH1_2)
      verdict = 3;
    else if (rB || rowMean < colMean)
      verdict = 2;
    else
      verdict = 1;
    if (verdict == 3) attribute = PICTURE;
  }
  if (verdict == 2 && direction == 1) verdict = 1;
  if (verdict == 1) {
    attribute = HTEXT;
    nLineGap = rowMean;
    nLineNum = Max(nR - 1, 1);
    nCrossGap = colMean;
  } else if (verdict == 2) {
    attribute = VTEXT;
    nLineGap = colMean;
    nLineNum = Max(nC - 1, 1);
    nCrossGap = rowMean;
  }
  release();
  return 1;
}

int CRegion::GetLineNum(STRU_FONTTYPE font) {
  if (attribute != HTEXT && attribute != VTEXT) return 1;
  lineARRAY rows = {0, 0, nullptr}, cols = {0, 0, nullptr};
  int r = DOCSEG_FAILED;
  if (lineARRAY_Init(rows, rect.Height() + 1) && lineARRAY_Init(cols, rect.Width() + 1))
    r = ProjectLine(rows, cols, font.nH1_10, font, 1, nullptr);
  if (r == 1) {
    const bool byRows = attribute == HTEXT;
    const lineARRAY& g = byRows ? rows : cols;
    if (g.nNum < 2) {
      nLineNum = 1;
      nLineGap = 0;
    } else {
      nLineNum = g.nNum - 1;
      nLineGap = MeanInnerGap(g, byRows);
    }
  }
  rows.Release();
  cols.Release();
  return r;
}

int CTitleArray::PickComponent(CRegionArray& source, STRU_FONTTYPE font, int& direction) {
  const int T = (int)(440LL * nDpi / 300), h = font.nH1;
  for (int k = source.nSize - 1; k >= 0; k--) {
    CRegion& A = *source.At(k);
    const int W = A.rect.Width(), H = A.rect.Height();
    bool cut = false;
    if (A.attribute == CRegion::PICTURE) {
      if (A.nFlag || (W >= 2 * T / 3 && H >= T)) continue;
      A.SetRegionFont(font);
      long long ink = 0;
      for (int i = 0; i < A.Count(); i++) ink += A.Cnc(i)->nPixelNum;
      const int c = A.nCharHeight;
      const long long area = (long long)W * H;
      const bool whole = direction == 1 || c < 147 ||
                         (c < T && 10 * ink > area && (10 * ink < 9 * area || (2 * H / 3 < W && W < 3 * H / 2)));
      if (!whole) continue;
    } else {
      const int c = A.nCharHeight;
      cut = c >= font.nH2 || (A.Count() == 1 && W > h) || (c > h && A.nLineNum == 1) ||
            (W > font.nH5 && font.nH3_2 < H && H < font.nH2 && c >= h - 3 && A.nLineNum == 1);
      if (!cut) continue;
    }
    lineARRAY rows = {0, 0, nullptr}, cols = {0, 0, nullptr};
    if (cut) {
      int r = DOCSEG_FAILED;
      if (lineARRAY_Init(rows, H + 1) && lineARRAY_Init(cols, W + 1))
        r = A.ProjectLine(rows, cols, font.nH1_2, font, 1, nullptr);
      if (r != 1) {
        rows.Release();
        cols.Release();
        return DOCSEG_FAILED;
      }
      cut = rows.nNum >= 3 || cols.nNum >= 3;
    }
    if (!cut) {
      rows.Release();
      cols.Release();
      if (!source.MoveTo(k, *this)) return DOCSEG_FAILED;
      continue;
    }
    // Cells between the outer edges of neighbouring gaps, so that two cells share the gap between
    // them; a component overlapping several cells goes to the first.
    for (int i = 0; i + 1 < rows.nNum; i++) {
      for (int j = 0; j + 1 < cols.nNum; j++) {
        CRect cell(cols.pLine[j].left, rows.pLine[i].top, cols.pLine[j + 1].right, rows.pLine[i + 1].bottom);
        CRegion* piece = nullptr;
        if ((nSize == nMaxSize && !Increase(0)) || !(piece = NewRegion(CRect(0, 0, 0, 0), CRegion::PLAIN)) ||
            A.SubtractToOther(*piece, cell, 1) == DOCSEG_FAILED) {
          // What was cut so far is in this array, the rest of A stays in the source.
          docseg_delete(piece);
          rows.Release();
          cols.Release();
          return DOCSEG_FAILED;
        }
        if (piece->Count() == 0) {
          DestroyRegion(piece);
          continue;
        }
        piece->ReadAttr(A);
        Add(piece);
      }
    }
    rows.Release();
    cols.Release();
    // Components outside every cell (none but those sticking out of the region's box) go with the
    // region into the title array rather than be lost.
    if (A.Count() > 0) {
      if (!source.MoveTo(k, *this)) return DOCSEG_FAILED;
      continue;
    }
    DestroyRegion(&A);
    source.RemoveAt(k);
  }
  return 0;
}

int CTitleArray::CombineRect(int maxSizeDiff, int sizeMode, CRegionArray& obstacles1, CRegionArray& obstacles2) {
  const int n = nSize;
  if (n == 0) return 0;
  struct Sizes {
    int rw, rh, ew, eh;
    long long cx, cy;
  };
  Sizes* sz = (Sizes*)docseg_calloc((size_t)n, sizeof(Sizes));
  int* slotOf = (int*)docseg_calloc((size_t)n, sizeof(int));
  int* member = (int*)docseg_calloc((size_t)n, sizeof(int));
  unsigned char* flags = (unsigned char*)docseg_calloc((size_t)n, 3);
  if (!sz || !slotOf || !member || !flags) {
    docseg_free(sz);
    docseg_free(slotOf);
    docseg_free(member);
    docseg_free(flags);
    return DOCSEG_FAILED;
  }
  unsigned char* active = flags;
  unsigned char* inUse = flags + n;
  unsigned char* linked = flags + 2 * n;
  const long long limit = sizeMode == 0 ? 450LL * nDpi / 300 : 450LL * nDpi / 1200;
  for (int i = 0; i < n; i++) {
    const CRect& r = At(i)->rect;
    Sizes& s = sz[i];
    s.rw = r.Width() + 1;
    s.rh = r.Height() + 1;
    s.ew = s.rw > limit ? 0 : s.rw;
    s.eh = s.rh > limit ? 0 : s.rh;
    s.cx = ((long long)r.left + r.right) / 2;
    s.cy = ((long long)r.top + r.bottom) / 2;
    active[i] = s.ew > 0 && s.eh > 0;
  }
  auto clear = [&](CRect u) {
    for (CRegionArray* obs : {&obstacles1, &obstacles2})
      for (int k = 0; k < obs->nSize; k++)
        if (IntersectRect(u, obs->At(k)->rect)) return false;
    return true;
  };
  const int g = maxSizeDiff;
  auto link = [&](int i, int j) {
    const Sizes &a = sz[i], &b = sz[j];
    const int Hm = Max(a.eh, b.eh), Wm = Max(a.ew, b.ew);
    const int dh = Abs(a.eh - b.eh), dw = Abs(a.ew - b.ew);
    const bool similar = (dh <= Hm / 3 && dw <= Wm / 3) || dh <= g || dw <= g;
    if (!similar) return false;
    const long long dx = a.cx > b.cx ? a.cx - b.cx : b.cx - a.cx, dy = a.cy > b.cy ? a.cy - b.cy : b.cy - a.cy;
    const bool nearBy = (dx < Wm / 2 && dy < (a.rh + b.rh) / 2 + 3 * Hm / 2) ||
                        (dy < Hm / 2 && dx < (a.rw + b.rw) / 2 + 3 * Wm / 2);
    if (!nearBy) return false;
    CRect u = At(i)->rect;
    CRect other = At(j)->rect;
    ::UnionRect(&u, &other);
    return clear(u);
  };
  ClusterSlots(n, active, link, slotOf, inUse, linked);
  BOOL any = 0;
  for (int s = 0; s < n; s++) {
    if (!inUse[s]) continue;
    for (int i = 0; i < n; i++) member[i] = slotOf[i] == s;
    any |= GetRect(member);
  }
  docseg_free(sz);
  docseg_free(slotOf);
  docseg_free(member);
  docseg_free(flags);
  return any ? 1 : 0;
}

BOOL CTitleArray::GetRect(int* member) {
  CRect box(32767, 32767, 0, 0);
  for (int k = 0; k < nSize; k++) {
    if (!member[k]) continue;
    const CRect& r = At(k)->rect;
    box.left = Min(box.left, r.left);
    box.top = Min(box.top, r.top);
    box.right = Max(box.right, r.right);
    box.bottom = Max(box.bottom, r.bottom);
  }
  const bool alongRow = box.Height() < box.Width();
  auto belongs = [&](const CRect& b, const CRect& r) {
    if (alongRow)
      return Max(Abs(r.top - b.bottom), Abs(r.bottom - b.top)) < r.Height() + b.Height();
    return Max(Abs(r.left - b.right), Abs(r.right - b.left)) < r.Width() + b.Width();
  };
  BOOL any = 0;
  for (int base = 0; base < nSize; base++) {
    if (!member[base]) continue;
    member[base] = 0;
    CRegion& b = *At(base);
    for (bool absorbed = true; absorbed;) {
      absorbed = false;
      for (int k = 0; k < nSize; k++) {
        if (!member[k] || !belongs(b.rect, At(k)->rect)) continue;
        // A piece that cannot be taken (no memory) stays a region of its own.
        if (b.MergeRegion(*At(k)) == 1) {
          absorbed = true;
          any = 1;
        }
        member[k] = 0;
      }
    }
  }
  return any;
}

BOOL CTitleArray::CombineInIt() {
  BOOL any = 0;
  for (int i = 0; i < nSize; i++) {
    CRegion& a = *At(i);
    for (int j = i + 1; j < nSize && a.Count() > 0; j++) {
      CRegion& b = *At(j);
      if (b.Count() == 0) continue;
      const bool aInB = b.rect.ContainRect(&a.rect), bInA = a.rect.ContainRect(&b.rect);
      if (a.rect.left < b.rect.left) {
        if (bInA && a.MergeRegion(b) == 1) any = 1;
      } else if (a.rect.left > b.rect.left) {
        if (aInB && b.MergeRegion(a) == 1) {
          any = 1;
          break;
        }
      } else if (aInB) {
        // Of two identical boxes the later region takes the earlier one.
        if (b.MergeRegion(a) == 1) {
          any = 1;
          break;
        }
      } else if (bInA && a.MergeRegion(b) == 1) {
        any = 1;
      }
    }
  }
  if (any) PickRegions();
  return any;
}

int CTitleArray::CombineNear(Doc* doc, STRU_FONTTYPE font, int& direction) {
  for (int i = nSize - 1; i >= 0; i--)
    if (At(i)->GetTitleOrientationByMap(doc, font, direction) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
  const int dpi = Dpi(nDpi);
  int any = 0;
  for (int sweep = 0; sweep < 30; sweep++) {
    bool merged = false;
    for (int i = 0; i < nSize; i++) {
      for (int j = 0; j < nSize; j++) {
        CRegion& A = *At(i);
        CRegion& B = *At(j);
        if (i == j || A.Count() == 0 || B.Count() == 0) continue;
        const int ka = A.attribute, kb = B.attribute;
        const bool h = ka == CRegion::HTEXT || kb == CRegion::HTEXT, v = ka == CRegion::VTEXT || kb == CRegion::VTEXT;
        if (h == v) continue;  // a horizontal with a vertical piece, or neither
        if (A.nLineNum >= 2 || B.nLineNum >= 2) continue;
        const CRect &a = A.rect, &b = B.rect;
        const int cross = Max(A.nCrossGap, B.nCrossGap);
        bool join;
        if (h) {
          const int gap = Min(Abs(a.left - b.right), Abs(b.left - a.right));
          const long long limit = Max(2 * cross, font.nH1_2);
          const int dt = Abs(a.top - b.top), db = Abs(a.bottom - b.bottom);
          join = dt < font.nH2_3 && db < font.nH2_3 && gap < limit;
          // A large heading near the top of a horizontal page may have its pieces less well aligned.
          if (!join && direction == 1)
            join = a.top < doc->PageMap.nHeight / 4 && a.Height() > 60000 / dpi && dt < font.nH3_2 &&
                   db < font.nH3_2 && gap < limit;
        } else {
          const bool edges = Abs(a.left - b.left) < font.nH1_2 && Abs(a.right - b.right) < font.nH1_2;
          auto nested = [&](const CRect& in, const CRect& out) {
            return out.left < in.left && in.right < out.right && in.left - out.left < font.nH2_3 &&
                   out.right - in.right < font.nH2_3;
          };
          join = (edges || nested(a, b) || nested(b, a)) &&
                 (long long)Max(Abs(a.top - b.bottom), Abs(a.bottom - b.top)) <=
                     (long long)a.Height() + b.Height() + cross + font.nH1_2;
        }
        if (!join) continue;
        const int r = A.MergeRegion(B);
        if (r == (int)DOCSEG_FAILED) return r;
        if (r != 1) continue;
        merged = true;
        if (A.GetTitleOrientationByMap(doc, font, direction) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      }
    }
    if (!merged) break;
    any = 1;
    PickRegions();
  }
  // Small pieces of no orientation that the recogniser reads as a character are horizontal text.
  for (int i = nSize - 1; i >= 0; i--) {
    CRegion& r = *At(i);
    const int W = r.rect.Width(), H = r.rect.Height();
    if (r.attribute == CRegion::HTEXT || r.attribute == CRegion::VTEXT) continue;
    if (dpi / 40 < H && H < 440LL * dpi / 300 && r.Count() < 6 && W < 2 * H && H / 2 < W &&
        doc->CheckIfChar(r.rect) == 1)
      r.attribute = CRegion::HTEXT;
  }
  return any;
}

int CTitleArray::Cluster(Doc* doc, CRegionArray& obstacles1, CRegionArray& obstacles2, STRU_FONTTYPE font,
                         int& direction) {
  const int r = CombineRect(Dpi(nDpi) / 15, 0, obstacles1, obstacles2);
  if (r == (int)DOCSEG_FAILED) return r;
  if (r == 1) PickRegions();
  const BOOL inner = CombineInIt();
  const int nearBy = CombineNear(doc, font, direction);
  if (nearBy == (int)DOCSEG_FAILED) return nearBy;
  return r == 1 || inner || nearBy == 1 ? 1 : 0;
}

int CTitleArray::PickTitle(CRegionArray& h, CRegionArray& v, CRegionArray& p, STRU_FONTTYPE font) {
  for (int k = nSize - 1; k >= 0; k--) {
    CRegion& r = *At(k);
    const int W = r.rect.Width(), H = r.rect.Height();
    CRegionArray* to = nullptr;
    if (r.attribute == CRegion::VTEXT)
      to = &v;
    else if (r.attribute == CRegion::HTEXT)
      to = &h;
    else if (r.attribute == CRegion::PICTURE &&
             ((W > font.nH3_2 && H > font.nH3_2 && (long long)W * H > font.nH8) || (W > font.nH10 && H > font.nH1)))
      to = &p;
    if (to && !MoveTo(k, *to)) return DOCSEG_FAILED;
  }
  return 0;
}
