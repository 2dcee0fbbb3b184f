// Text orientation and line cutting: the projection of a region onto its rows and columns (from its
// components or from the page map), the white gaps of that projection, the decision whether the
// region's text runs across or down, the cutting of the region into line regions along the gaps,
// and the size test of a region about four characters by two.
#include "Split.h"

#include <stdlib.h>
#include <string.h>

#include "Region.h"
#include "alloc.h"
#include "contract.h"

namespace {

const char kSource[] = "docseg/Split";

inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

const unsigned char kInk = 0xFF;

// Appends the white runs of marks (n bytes, index 0 at coordinate o) to gaps as row gaps (rows set)
// or column gaps over the region's box. The first entry of an empty array takes the cut position o,
// a run ending within 2 pixels of the far edge f takes f, any other run is kept only when it is wide
// enough and is cut in its middle. A run that is not kept is overwritten by the next one. The scan
// stops when the array is full: the title code projects rectangles other than the region's own, so
// the runs are not bounded by the array's room for the region.
void GapScan(const unsigned char* marks, int n, int o, int f, const CRect& region, bool rows, lineARRAY& gaps,
             int minGap, bool strict) {
  const int wide = strict ? minGap : Max(minGap, 1);
  int i = 0;
  while (i < n) {
    if (marks[i]) {
      i++;
      continue;
    }
    int j = i;
    while (j < n && !marks[j]) j++;
    if (gaps.nNum >= gaps.nMaxNum) return;
    const int start = o + i, end = o + j - 1;
    line_str& e = gaps.pLine[gaps.nNum];
    if (rows) {
      e.left = region.left;
      e.top = start;
      e.right = region.right;
      e.bottom = end;
    } else {
      e.left = start;
      e.top = region.top;
      e.right = end;
      e.bottom = region.bottom;
    }
    if (gaps.nNum == 0) {
      e.nCenter = o;
      gaps.nNum++;
    } else if (end - f >= -2 && end - f <= 2) {
      e.nCenter = f;
      gaps.nNum++;
    } else if (strict ? end - start > wide : end - start >= wide) {
      e.nCenter = start + (end - start) / 2;
      gaps.nNum++;
    }
    i = j + 1;
  }
}

// Merges gaps along one axis; first and last name the start and end fields of an entry.
BOOL CombineNear(lineARRAY& gaps, int gap, int32_t line_str::*first, int32_t line_str::*last) {
  if (gaps.nNum < 3) return 0;
  // Each entry is compared with the last kept one: an entry absorbed into its predecessor would
  // only absorb entries that the predecessor takes as well.
  BOOL merged = 0;
  int kept = 0;
  for (int i = 1; i < gaps.nNum; i++) {
    line_str& k = gaps.pLine[kept];
    const line_str& e = gaps.pLine[i];
    if ((long long)(e.*first) - (k.*last) < gap) {
      k.*last = e.*last;
      k.nCenter = (int)(((long long)(k.*first) + (k.*last)) / 2);
      merged = 1;
    } else {
      gaps.pLine[++kept] = e;
    }
  }
  gaps.nNum = kept + 1;
  return merged;
}

// Ink pixels of row y over columns l..r and of column x over the count rows from t, in the page map
// (0 where the map has no such pixels).
int MapRowInk(Doc& doc, int y, int l, int r) {
  MAPINFO& m = doc.PageMap;
  if (!m.pBits || y < 0 || y >= m.nHeight) return 0;
  l = Max(l, 0);
  r = Min(r, m.nWidth - 1);
  if (l > r) return 0;
  const int row = y * m.nLineBytes;
  return doc.h_len(m, row + l / 8, row + r / 8, l % 8, r % 8);
}

int MapColumnInk(Doc& doc, int x, int t, int count) {
  MAPINFO& m = doc.PageMap;
  if (!m.pBits || x < 0 || x >= m.nWidth) return 0;
  if (t < 0) {
    count += t;
    t = 0;
  }
  count = Min(count, m.nHeight - t);
  if (count <= 0) return 0;
  return doc.v_len(m, t * m.nLineBytes + x / 8, x % 8, count);
}

// The first band (i, i + 1) of the cut positions pos[0..n-1] that reaches lo: the band of a
// component starting at lo in the cell order of the cutting.
int FirstBand(const int* pos, int n, int lo) {
  int a = 0, b = n - 2;
  while (a < b) {
    const int mid = (a + b) / 2;
    if (pos[mid + 1] >= lo)
      b = mid;
    else
      a = mid + 1;
  }
  return a;
}

struct CellOf {
  long long cell;  // row band x (column bands) + column band
  int index;       // the component's place in the region
};

int CompareCells(const void* a, const void* b) {
  const CellOf& x = *(const CellOf*)a;
  const CellOf& y = *(const CellOf*)b;
  if (x.cell != y.cell) return x.cell < y.cell ? -1 : 1;
  return y.index - x.index;
}

}  // namespace

BOOL CombineNearHLines(lineARRAY& gaps, int gap) { return CombineNear(gaps, gap, &line_str::top, &line_str::bottom); }

BOOL CombineNearVLines(lineARRAY& gaps, int gap) { return CombineNear(gaps, gap, &line_str::left, &line_str::right); }

int CRegion::ProjectLine(lineARRAY& rows, lineARRAY& cols, int minGap, STRU_FONTTYPE font, BOOL combine,
                         CRect* filter) {
  DOCSEG_CHECK((rect.Height() + 1) > 0, "(rect.Height()+1)>0", kSource,
               "int CRegion::ProjectLine(lineARRAY&, lineARRAY&, int, STRU_FONTTYPE, BOOL, CRect*)");
  DOCSEG_CHECK((rect.Width() + 1) > 0, "(rect.Width()+1)>0", kSource,
               "int CRegion::ProjectLine(lineARRAY&, lineARRAY&, int, STRU_FONTTYPE, BOOL, CRect*)");
  const int nRows = rect.Height() + 1, nCols = rect.Width() + 1;
  unsigned char* rowMarks = (unsigned char*)docseg_calloc((size_t)nRows, 1);
  unsigned char* colMarks = (unsigned char*)docseg_calloc((size_t)nCols, 1);
  if (!rowMarks || !colMarks) {
    docseg_free(rowMarks);
    docseg_free(colMarks);
    return DOCSEG_FAILED;
  }
  for (int k = 0; k < Count(); k++) {
    const BlockIndex* c = Cnc(k);
    const CRect& b = c->rect;
    if (b.Height() < 5 || b.Width() < 5) continue;
    if (b.Height() < font.nH1_3 && b.Width() < font.nH1_3 && c->nPixelNum < 50) continue;
    if (filter && !filter->PtInRect(b.CenterPoint())) continue;
    if (!rect.ContainRect(&b)) continue;
    memset(rowMarks + (b.top - rect.top), kInk, (size_t)Min(b.Height() + 1, nRows - (b.top - rect.top)));
    memset(colMarks + (b.left - rect.left), kInk, (size_t)Min(b.Width() + 1, nCols - (b.left - rect.left)));
  }
  rowMarks[0] = rowMarks[nRows - 1] = 0;
  colMarks[0] = colMarks[nCols - 1] = 0;
  GapScan(rowMarks, nRows, rect.top, rect.bottom, rect, true, rows, minGap, false);
  GapScan(colMarks, nCols, rect.left, rect.right, rect, false, cols, minGap, false);
  docseg_free(rowMarks);
  docseg_free(colMarks);
  if (combine) {
    CombineNearHLines(rows, font.nH1_2);
    CombineNearVLines(cols, font.nH1_2);
  }
  return 1;
}

void CRegion::ProjectLineByMap(Doc& doc, lineARRAY& rows, lineARRAY& cols, int minGap, unsigned char* rowMarks,
                               unsigned char* colMarks, STRU_FONTTYPE font, int& direction, int combine, int mark,
                               CRect* r, int combineGap) {
  const CRect s = r ? *r : rect;
  const int nRows = s.Height() + 1, nCols = s.Width() + 1;
  if (nRows <= 0 || nCols <= 0) return;
  const int gap = combineGap ? combineGap : direction == 1 ? font.nH1_4 : font.nH1_2;
  if (mark) {
    if (rows.nNum > 0 && cols.nNum > 0) return;
    if (rows.nNum == 0) {
      memset(rowMarks, 0, (size_t)nRows);
      for (int y = 0; y < nRows; y++)
        if (MapRowInk(doc, s.top + y, s.left, s.right) >= 3) rowMarks[y] = kInk;
      rowMarks[0] = rowMarks[nRows - 1] = 0;
    }
    if (cols.nNum == 0) {
      memset(colMarks, 0, (size_t)nCols);
      for (int x = 0; x < nCols; x++)
        if (MapColumnInk(doc, s.left + x, s.top, s.Height()) >= 3) colMarks[x] = kInk;
      colMarks[0] = colMarks[nCols - 1] = 0;
    }
  }
  if (rows.nNum == 0) {
    GapScan(rowMarks, nRows, rect.top, rect.bottom, rect, true, rows, minGap, true);
    if (combine) CombineNearHLines(rows, gap);
  }
  if (cols.nNum == 0) {
    GapScan(colMarks, nCols, rect.left, rect.right, rect, false, cols, minGap, true);
    if (combine) CombineNearVLines(cols, gap);
  }
}

int CRegion::GetTextOrientation(lineARRAY& rows, lineARRAY& cols, STRU_FONTTYPE font) {
  if (Count() == 0) return 0;
  const int h = font.nH1, W = rect.Width(), H = rect.Height(), c = nCharHeight, m = Max(c, h);
  // Narrow or flat regions of a few components decide without a projection.
  auto narrowTest = [&]() {
    if (H > 4 * W && Count() >= 4) attribute = VTEXT;
  };
  auto flatTest = [&]() {
    if (W > 4 * H && Count() >= 4) attribute = HTEXT;
  };
  if (W < font.nH2) {
    narrowTest();
    return 0;
  }
  if (H < font.nH2) {
    flatTest();
    return 0;
  }
  const int r = ProjectLine(rows, cols, 1, font, 0, nullptr);
  if (r == DOCSEG_FAILED) return r;
  if (cols.nNum == 2 && W < 1.5 * c) {
    narrowTest();
    return 0;
  }
  if (rows.nNum == 2 && H < 1.5 * c) {
    flatTest();
    return 0;
  }

  // Horizontal evidence: enough row gaps over a wide enough region, without bands of ink taller
  // than about three lines.
  bool horizontal = false;
  int hMean = 0;
  const int n = rows.nNum;
  if (n >= 3 && (W > 5 * m || (n >= 6 && W > 2 * m))) {
    int tall = 0;
    for (int i = 1; i < n; i++) tall += rows.pLine[i].bottom - rows.pLine[i - 1].top > 3.1 * h;
    long long sum = 0;
    for (int i = 1; i <= n - 2; i++) sum += rows.pLine[i].bottom - rows.pLine[i].top;
    hMean = (int)(sum / (n - 2));
    horizontal = tall == 0 || (tall == 1 && n >= 20 && cols.nNum < 4);
  }

  // Vertical evidence, the same over the columns; 0 none, 1 horizontal, 2 vertical.
  int decided = horizontal ? 1 : 0;
  int vMean = 0;
  const int nc = cols.nNum;
  if (nc >= 3 && H > 5 * m) {
    bool tallPair = false;
    for (int i = 0; i <= nc - 2 && !tallPair; i++) tallPair = cols.pLine[i + 1].right - cols.pLine[i].left > 3.1 * h;
    if (!tallPair) {
      long long sum = 0;
      for (int i = 1; i <= nc - 2; i++) sum += cols.pLine[i].right - cols.pLine[i].left;
      vMean = (int)(sum / (nc - 2));
      decided = horizontal && hMean >= vMean ? 1 : 2;
    }
  }
  if (decided == 1) {
    attribute = HTEXT;
    nLineGap = hMean;
    if (cols.nNum >= 2) {
      cols.pLine[1] = cols.pLine[cols.nNum - 1];
      cols.nNum = 2;
    }
  } else if (decided == 2) {
    attribute = VTEXT;
    nLineGap = vMean;
    if (rows.nNum >= 2) {
      rows.pLine[1] = rows.pLine[rows.nNum - 1];
      rows.nNum = 2;
    }
  }
  return rows.nNum >= 3 || cols.nNum >= 3 ? 1 : 0;
}

int CRegion::CutToTextLine(CRegionArray& out, STRU_FONTTYPE font) {
  lineARRAY rows = {0, 0, nullptr}, cols = {0, 0, nullptr};
  if (!lineARRAY_Init(rows, rect.Height() + 1) || !lineARRAY_Init(cols, rect.Width() + 1)) {
    rows.Release();
    cols.Release();
    return DOCSEG_FAILED;
  }
  int result = GetTextOrientation(rows, cols, font);
  if (result != 1 || rows.nNum < 2 || cols.nNum < 2) {
    rows.Release();
    cols.Release();
    return result == DOCSEG_FAILED ? result : 0;
  }

  // The cells run row band by row band, column band by column band; a component goes to the first
  // cell it overlaps, which is the cell of the first row band and the first column band reaching
  // its top and its left. The outer bands reach the components' own box should any stick out of
  // the region's rect, so that every component finds a cell.
  const int nr = rows.nNum, nc = cols.nNum, n = Count();
  int* pos = (int*)docseg_malloc(sizeof(int) * ((size_t)nr + nc));
  CellOf* order = (CellOf*)docseg_malloc(sizeof(CellOf) * (size_t)(n > 0 ? n : 1));
  if (!pos || !order) {
    docseg_free(pos);
    docseg_free(order);
    rows.Release();
    cols.Release();
    return DOCSEG_FAILED;
  }
  int* rowPos = pos;
  int* colPos = pos + nr;
  for (int i = 0; i < nr; i++) rowPos[i] = rows.pLine[i].nCenter;
  for (int j = 0; j < nc; j++) colPos[j] = cols.pLine[j].nCenter;
  rows.Release();
  cols.Release();
  const CRect all = CalRect();
  rowPos[0] = Min(rowPos[0], all.top);
  rowPos[nr - 1] = Max(rowPos[nr - 1], all.bottom);
  colPos[0] = Min(colPos[0], all.left);
  colPos[nc - 1] = Max(colPos[nc - 1], all.right);
  for (int k = 0; k < n; k++) {
    const long long band = FirstBand(rowPos, nr, Cnc(k)->rect.top);
    order[k].cell = band * (nc - 1) + FirstBand(colPos, nc, Cnc(k)->rect.left);
    order[k].index = k;
  }
  docseg_free(pos);
  // By cell, and inside a cell from the last component to the first, as a move of the components
  // overlapping the cell would take them.
  qsort(order, (size_t)n, sizeof(CellOf), CompareCells);

  int done = 0;  // components of order[] already moved
  while (done < n) {
    int end = done;
    while (end < n && order[end].cell == order[done].cell) end++;
    CRegion* piece = nullptr;
    if ((out.nSize == out.nMaxSize && !out.Increase(0)) || !(piece = NewRegion(CRect(0, 0, 0, 0), PLAIN)) ||
        (piece->CNCNoArray.nMaxSize < end - done &&
         !piece->CNCNoArray.Increase(end - done - piece->CNCNoArray.nMaxSize))) {
      docseg_delete(piece);
      result = DOCSEG_FAILED;
      break;
    }
    piece->rect = Cnc(order[done].index)->rect;
    for (int k = done; k < end; k++) {
      BlockIndex* c = Cnc(order[k].index);
      ::UnionRect(&piece->rect, &c->rect);
      piece->AddCnc(c);
    }
    piece->ReadAttr(*this);
    out.Add(piece);
    done = end;
  }
  // The components that found no cell stay (none, unless memory ran out); the array keeps them in
  // their order.
  for (int k = 0; k < done; k++) CNCNoArray.pData[order[k].index] = nullptr;
  int kept = 0;
  for (int k = 0; k < n; k++)
    if (CNCNoArray.pData[k]) CNCNoArray.pData[kept++] = CNCNoArray.pData[k];
  CNCNoArray.nSize = kept;
  CNCNoArray.CompressMem();
  docseg_free(order);
  if (result == 1)
    DOCSEG_CHECK(CNCNoArray.GetSize() == 0, "CNCNoArray.GetSize() == 0", kSource,
                 "int CRegion::CutToTextLine(CRegionArray&, STRU_FONTTYPE)");
  return result;
}

BOOL CRegion::IsLittleRegion(STRU_FONTTYPE font) {
  const int w = rect.Width(), h = rect.Height();
  return (w < font.nH4 && h < font.nH2) || (h < font.nH4 && w < font.nH2) ? 1 : 0;
}
