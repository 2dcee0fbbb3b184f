// Tables from ruling lines: the ruled-component test with its grid, cell and density tests, the
// test of a region framed by rules through the white gaps between its components, and the line
// operations the large-component step shares with them.
#include <stdint.h>
#include <string.h>

#include "Doc.h"
#include "linesearch.h"
#include "LineTable.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "linecross.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Copies src into dst (dst released first); 0 when the block cannot be had.
BOOL CopyLines(const lineARRAY& src, lineARRAY& dst) {
  dst.Release();
  if (!lineARRAY_Init(dst, src.nNum)) return 0;
  if (src.nNum > 0) memcpy(dst.pLine, src.pLine, sizeof(line_str) * (size_t)src.nNum);
  dst.nNum = src.nNum;
  return 1;
}

// Ink pixels of the map inside r, both edges included (0 outside the map).
long long InkIn(Doc* doc, MAPINFO& m, const CRect& r) {
  const int l = Max(r.left, 0), rr = Min(r.right, m.nWidth - 1);
  if (!m.pBits || l > rr) return 0;
  long long n = 0;
  for (int y = Max(r.top, 0); y <= Min(r.bottom, m.nHeight - 1); y++) {
    const int at = y * m.nLineBytes;
    n += doc->h_len(m, at + (l >> 3), at + (rr >> 3), l & 7, rr & 7);
  }
  return n;
}

inline BOOL Meets(const CRect& a, const CRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The cells of a set of ruling lines: the lines outside the grid dropped, the crossings traced
// into blocks, and every four-cornered block's box, small ones kicked and overlapping ones joined.
// DOCSEG_OK, or DOCSEG_FAILED; cells is released by the caller.
int TraceCells(Doc* doc, const lineARRAY& h, const lineARRAY& v, rectARRAY& cells, int minArea, int minSide) {
  LinePair copy;
  if (!CopyLines(h, copy.h) || !CopyLines(v, copy.v)) return DOCSEG_FAILED;
  if (doc->Pre_GetCross(copy.h, copy.v) != DOCSEG_OK) return DOCSEG_FAILED;
  cross_TAB t = {copy.h.nNum, copy.v.nNum, nullptr};
  t.pCross = (cross_str*)docseg_calloc((size_t)t.nRowNum * t.nColNum + 1, sizeof(cross_str));
  if (!t.pCross) return DOCSEG_FAILED;
  doc->GetCross(copy.h, copy.v, t);
  blockARRAY blocks;
  const int r = doc->GetBlock(t, blocks);
  docseg_free(t.pCross);
  if (r != DOCSEG_OK) return DOCSEG_FAILED;
  cells.pRect = (rect_str*)docseg_calloc((size_t)blocks.nNum + 1, sizeof(rect_str));
  if (!cells.pRect) return DOCSEG_FAILED;
  cells.nMaxNum = blocks.nNum + 1;
  cells.nNum = 0;
  for (int i = 0; i < blocks.nNum; i++) {
    const block_str& b = blocks.pBlock[i];
    if (b.nNum != 4) continue;
    const corner_str& a = b.pCorner[0];
    const corner_str& c = b.pCorner[2];
    cells.pRect[cells.nNum++] = rect_str{Min(a.x, c.x), Min(a.y, c.y), Max(a.x, c.x), Max(a.y, c.y), {0, 0, 0}};
  }
  if (doc->KickRect(cells, minArea, minSide) != 0 || doc->CombineSelf(cells, 0, 0) != 0) return DOCSEG_FAILED;
  return DOCSEG_OK;
}

struct Cells {
  rectARRAY a{0, 0, nullptr};
  ~Cells() { docseg_free(a.pRect); }
};

inline CRect BoxOf(const rect_str& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// The four cleaning calls of the ruled test; 0, or DOCSEG_FAILED.
int CleanLines(Doc* doc, lineARRAY& h, lineARRAY& v, int hdx, int hdy, int vdx, int vdy) {
  const int f = doc->nFontHeight;
  if (doc->CombineBlackLine(h, hdx, hdy) || doc->CombineBlackLine(v, vdx, vdy) || doc->kick_bold_line(h, f, 0) ||
      doc->kick_bold_line(v, f, 1))
    return DOCSEG_FAILED;
  return DOCSEG_OK;
}

// Step 12 of the ruled test: the mix of ink and text-sized components inside the box.
int DensityTest(Doc* doc, const BlockIndex& block, CNCRec& cnc, const lineARRAY& h, const lineARRAY& v, int nH,
                int NH, int NV) {
  if (h.nNum == 0 || v.nNum == 0) return 2;
  CRect R = block.rect;
  const long long W = R.Width(), H = R.Height(), P = block.nPixelNum;
  const int f = Max(doc->nFontHeight, 1);
  MAPINFO& page = doc->PageMap;
  const long long B = InkIn(doc, page, R);
  const long long A = (W + 1) * (H + 1);
  int n = 0;
  const long long t = doc->GetTextCNCNum(cnc, R, &n);
  const long long c = (W / f) * (H / f);
  if (10 * B < A && R.left >= 31 && page.nWidth - R.right >= 31 && R.top >= 31 && page.nHeight - R.bottom >= 31) {
    if (!(t >= 50 && (t >= 9LL * n / 10 || t >= 200))) return 2;
    if (t < c / 10) return 2;
    if (doc->nMode == 1) return NH >= 9 ? 1 : 0;
    if (nH < 9) return 0;
    return NV >= 16 ? 1 : 0;
  }
  const long long T = c < 150 ? 25 : c < 1206 ? c / 6 : 200;
  if (A < 6 * P) {
    if (t < T || W < doc->Font.nH5 || H < doc->Font.nH5) return 2;
    if (doc->nMode != 1) return 0;
    return NH >= 9 ? 1 : 2;
  }
  return t >= T ? 0 : 2;
}

// Step 11 of the ruled test; -1 when it leaves the verdict to the density test.
int CellTest(Doc* doc, const BlockIndex& block, CNCRec& cnc, const lineARRAY& h, const lineARRAY& v, int n0H, int n0V,
             int NH, int NV) {
  const STRU_FONTTYPE& F = doc->Font;
  const int f = doc->nFontHeight;
  Cells cells;
  if (TraceCells(doc, h, v, cells.a, f * F.nH4, F.nH4_5) != DOCSEG_OK) return DOCSEG_FAILED;
  if (cells.a.nNum < 5) return -1;
  const long long pageArea = (long long)doc->PageMap.nWidth * doc->PageMap.nHeight;
  int textCells = 0;
  long long sum = 0, largest = 0;
  for (int i = 0; i < cells.a.nNum; i++) {
    CRect c = BoxOf(cells.a.pRect[i]);
    const long long k = doc->GetTextCNCNum(cnc, c, nullptr);
    const long long area = (long long)c.Width() * c.Height();
    if (k >= 1 && k <= 20) {
      textCells++;
    } else if (k >= 21) {
      if (k >= 801 || (area > pageArea / 9 && doc->nMode != 1)) {
        if (!(n0H >= 8 && n0V >= 2 && NV >= 10 && k < 200 && area < pageArea / 6)) return 0;
      }
      textCells++;
    }
    sum += k;
    if (k > largest) largest = k;
  }
  if (textCells < 4 && (double)largest > 0.9 * (double)sum) return 0;
  const CRect R = block.rect;
  const long long W = R.Width(), H = R.Height();
  if (sum < cells.a.nNum / 2 && doc->nMode != 1 && W * H > pageArea / 2) return 0;
  CRect box = R;
  const long long t = doc->GetTextCNCNum(cnc, box, nullptr);
  if (NH >= 7 || NV >= 7) return 1;
  const long long m = ((W / Max(f + doc->nVLineGap, 1)) * H) / Max(f + doc->nHLineGap, 1);
  const long long T = m < 160 ? 20 : m < 1288 ? m / 8 : 160;
  return t < T ? 2 : 1;
}

}  // namespace

// ---- line operations ----

int Doc::long_hline(lineARRAY& lines, MAPINFO& map) {
  int n = 0;
  for (int i = 0; i < lines.nNum; i++)
    if (lines.pLine[i].right - lines.pLine[i].left > (map.nRight - map.nLeft) * 4 / 5) n++;
  return n;
}

int Doc::long_vline(lineARRAY& lines, MAPINFO& map) {
  int n = 0;
  for (int i = 0; i < lines.nNum; i++)
    if (lines.pLine[i].bottom - lines.pLine[i].top > (map.nBottom - map.nTop) * 4 / 5) n++;
  return n;
}

int Doc::long_vline_font(lineARRAY& lines, MAPINFO& map) {
  (void)map;
  int n = 0;
  for (int i = 0; i < lines.nNum; i++)
    if (lines.pLine[i].bottom - lines.pLine[i].top > Font.nH8) n++;
  return n;
}

int Doc::stick_long_vline(lineARRAY& lines, MAPINFO& map) {
  if (lines.nNum <= 0) return 0;
  const int limit = (map.nBottom - map.nTop) * 4 / 5;
  int n = 0;
  line_str joined = lines.pLine[0];
  for (int i = 1; i <= lines.nNum; i++) {
    if (i < lines.nNum) {
      const line_str& l = lines.pLine[i];
      if (l.nCenter - joined.nCenter <= Font.nH1_2 &&
          Min(Abs(l.bottom - joined.top), Abs(l.top - joined.bottom)) < Font.nH5) {
        joined.top = Min(joined.top, l.top);
        joined.bottom = Max(joined.bottom, l.bottom);
        continue;
      }
    }
    if (joined.bottom - joined.top > limit) n++;
    if (i < lines.nNum) joined = lines.pLine[i];
  }
  return n;
}

int Doc::CombineBlackLine(lineARRAY& lines, int dx, int dy) {
  if (lines.nNum <= 1) return 0;
  uint8_t* marked = (uint8_t*)docseg_malloc((size_t)lines.nNum);
  if (!marked) return DOCSEG_FAILED;
  // Every pass that merges removes a line, so the passes end.
  for (bool any = true; any;) {
    any = false;
    memset(marked, 0, (size_t)lines.nNum);
    for (int i = 0; i < lines.nNum; i++) {
      if (marked[i]) continue;
      line_str& a = lines.pLine[i];
      for (int j = i + 1; j < lines.nNum; j++) {
        const line_str& b = lines.pLine[j];
        if (marked[j] || b.bottom < a.top - dy || b.top > a.bottom + dy || b.right < a.left - dx ||
            b.left > a.right + dx)
          continue;
        a.left = Min(a.left, b.left);
        a.top = Min(a.top, b.top);
        a.right = Max(a.right, b.right);
        a.bottom = Max(a.bottom, b.bottom);
        marked[j] = 1;
        any = true;
      }
    }
    int kept = 0;
    for (int i = 0; i < lines.nNum; i++)
      if (!marked[i]) lines.pLine[kept++] = lines.pLine[i];
    lines.nNum = kept;
  }
  docseg_free(marked);
  return 0;
}

int Doc::kick_bold_line(lineARRAY& lines, int limit, int vertical) {
  int kept = 0;
  for (int i = 0; i < lines.nNum; i++) {
    const line_str& l = lines.pLine[i];
    const int thick = vertical ? l.right - l.left : l.bottom - l.top;
    if (thick <= limit) lines.pLine[kept++] = l;
  }
  lines.nNum = kept;
  return 0;
}

// ---- the grid test ----

int lineComposeTable(const CRect& R, const lineARRAY& hl, const lineARRAY& vl, int f, CNCRec& cnc, int frameOnly) {
  const int nh = hl.nNum, nv = vl.nNum;
  if (nh < 2 || nv < 2 || nh + nv == 4 || nh + nv > 140) return 0;
  const line_str* h = hl.pLine;
  const line_str* v = vl.pLine;
  const line_str &h0 = h[0], &hn = h[nh - 1], &v0 = v[0], &vn = v[nv - 1];
  const int Wmax = Max(h0.right - h0.left, hn.right - hn.left);
  if (!(Abs(h0.left - hn.left) < Wmax / 20 && Abs(h0.right - hn.right) < Wmax / 20)) return 0;
  const int Hmax = Max(v0.bottom - v0.top, vn.bottom - vn.top);
  if (!(Abs(v0.top - vn.top) < Hmax / 20 && Abs(v0.bottom - vn.bottom) < Hmax / 20)) return 0;
  if (!(Abs(v0.top - h0.nCenter) < Hmax / 20 && Abs(vn.top - h0.nCenter) < Hmax / 20 &&
        Abs(v0.bottom - hn.nCenter) < Hmax / 20))
    return 0;
  if (frameOnly == 1) return 1;

  const int L3 = Min(3 * f, 100), L2 = Min(2 * f, 100);
  int bent = 0, spanning = 0;
  for (int i = 0; i < nh; i++) {
    const line_str& l = h[i];
    const int w = l.right - l.left, t = l.bottom - l.top;
    if ((t == 0 ? 10 * L3 : w / t) < L3) bent++;
    if (i == 0 || i == nh - 1) continue;
    if (Abs(l.nCenter - h0.nCenter) > 2 * f && Abs(l.nCenter - hn.nCenter) > 2 * f &&
        Abs(v0.nCenter - l.left) < (v0.bottom - v0.top) / 20 && Abs(vn.nCenter - l.right) < (vn.bottom - vn.top) / 20)
      spanning++;
  }
  for (int i = 0; i < nv; i++) {
    const line_str& l = v[i];
    const int t = l.bottom - l.top, w = l.right - l.left;
    // A line of zero thickness counts as 10 x L3, as on the horizontal side.
    if ((w == 0 ? 10 * L3 : t / w) < L2) bent++;
    if (i == 0 || i == nv - 1) continue;
    if (Abs(l.nCenter - v0.nCenter) > 2 * f && Abs(l.nCenter - vn.nCenter) > 2 * f &&
        Abs(h0.nCenter - l.top) < (h0.right - h0.left) / 20 && Abs(hn.nCenter - l.bottom) < (hn.right - hn.left) / 20)
      spanning++;
  }
  if (bent >= (nh * nv < 80 ? 3 : 5)) return 0;
  if (spanning < 2 && 100 * spanning / (nh + nv - 4) < 30) return 0;

  if (cnc.nCNCNum == 0) return 1;
  const long long T = Min(10 * f * f, 10000);
  long long blobArea = 0;
  int blobs = 0;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const BlockIndex& c = cnc.pCNCs[i];
    const CRect& r = c.rect;
    if (r.left == R.left && r.top == R.top && r.right == R.right && r.bottom == R.bottom) continue;
    if (!R.ContainRect(&r)) continue;
    const long long w = r.Width(), ht = r.Height();
    if (w <= 10 || ht <= 10 || w * ht <= T || c.nPixelNum * 100 / (w * ht) < 61) continue;
    blobs++;
    blobArea += w * ht;
  }
  const long long WH = (long long)R.Width() * R.Height();
  if (WH > 0 && blobArea * 100 / WH >= 21) return 0;
  return blobs < 4 ? 1 : 0;
}

// ---- the ruled-component test ----

int Doc::GetTable_FromDrawing(BlockIndex block, CNCRec& cnc, lineARRAY& hRules, lineARRAY& vRules, int frameOnly) {
  CRect R = block.rect;
  const long long W = R.Width(), H = R.Height(), P = block.nPixelNum;
  const STRU_FONTTYPE& F = Font;
  const int f = nFontHeight;
  LinePair local;
  if (!local.Init(100)) return DOCSEG_FAILED;
  MAPINFO blockMap = PageMap;
  blockMap.nLeft = R.left;
  blockMap.nRight = R.right;
  blockMap.nTop = R.top;
  blockMap.nBottom = R.bottom;

  if (LFindLine(R, local.h, local.v, Min((R.bottom - R.top) / 2, F.nH3), f + 5, pLineMap, nLineMapWidth) !=
      DOCSEG_OK)
    return DOCSEG_FAILED;
  for (int i = 0; i < local.h.nNum; i++) {
    const line_str& l = local.h.pLine[i];
    if ((Abs(l.top - R.top) < F.nH2 || Abs(l.bottom - R.bottom) < F.nH2 || l.right - l.left > F.nH8) &&
        !AppendLineGrowing(hRules, l))
      return DOCSEG_FAILED;
  }
  for (int i = 0; i < local.v.nNum; i++) {
    const line_str& l = local.v.pLine[i];
    if ((Abs(l.left - R.left) < F.nH2 || Abs(l.right - R.right) < F.nH2 || l.bottom - l.top > F.nH8) &&
        !AppendLineGrowing(vRules, l))
      return DOCSEG_FAILED;
  }
  if (CleanLines(this, local.h, local.v, F.nH2, F.nH1_3, F.nH1_3, F.nH1_2) != DOCSEG_OK) return DOCSEG_FAILED;
  const int n0H = long_hline(local.h, blockMap), n0V = long_vline(local.v, blockMap);

  // The box itself as rules.
  if ((local.h.nMaxNum - local.h.nNum <= 2 && !local.h.Increase(2)) ||
      (local.v.nMaxNum - local.v.nNum <= 2 && !local.v.Increase(2)))
    return DOCSEG_FAILED;
  local.h.pLine[local.h.nNum++] = line_str{R.left, R.top, R.right, R.top, R.top, 0};
  local.h.pLine[local.h.nNum++] = line_str{R.left, R.bottom, R.right, R.bottom, R.bottom, 0};
  local.v.pLine[local.v.nNum++] = line_str{R.left, R.top, R.left, R.bottom, R.left, 0};
  local.v.pLine[local.v.nNum++] = line_str{R.right, R.top, R.right, R.bottom, R.right, 0};
  if (CleanLines(this, local.h, local.v, F.nH2, F.nH1_3, F.nH1_3, F.nH1_2) != DOCSEG_OK) return DOCSEG_FAILED;
  for (int i = 0; i < local.h.nNum; i++) local.h.pLine[i].nCenter = (local.h.pLine[i].top + local.h.pLine[i].bottom) / 2;
  for (int i = 0; i < local.v.nNum; i++) local.v.pLine[i].nCenter = (local.v.pLine[i].left + local.v.pLine[i].right) / 2;
  sort(local.h);
  sort(local.v);

  if (nMode == 1) {
    const long long Wp = PageMap.nRight - PageMap.nLeft, Hp = PageMap.nBottom - PageMap.nTop;
    const bool large = Wp * 2 / 3 < W || Hp * 2 / 3 < H;
    const bool touching = R.left - PageMap.nLeft < 20 || R.top - PageMap.nTop < 20 || PageMap.nRight - R.right < 20 ||
                          PageMap.nBottom - R.bottom < 20;
    if (large && touching) return 0;
  }
  if (lineComposeTable(R, local.h, local.v, f, cnc, frameOnly) == 1) return 1;

  const int nH = long_hline(local.h, blockMap), nV = long_vline(local.v, blockMap);
  const bool ruled = nH >= 3 && (nV >= 3 || (nH >= 5 && long_vline_font(local.v, blockMap) >= 4 &&
                                             (n0V >= 2 || stick_long_vline(local.v, blockMap) >= 3)));
  const int NH = local.h.nNum, NV = local.v.nNum;
  if (ruled) {
    if (nMode == 3) return 1;
    if (NH + NV >= 101 || (NH >= 31 && NV >= 31)) return P > W * H / 10 ? 2 : 0;
    const int r = CellTest(this, block, cnc, local.h, local.v, n0H, n0V, NH, NV);
    if (r != -1) return r;
  }
  return DensityTest(this, block, cnc, local.h, local.v, nH, NH, NV);
}

// ---- the test of a region framed by rules ----

namespace {

// Rules capacity of the unruled test: every rule is counted, the first ones stored; a count of
// 101 or more decides before any stored rule is used.
constexpr int kFramedRules = 1000;

// Virtual rules from the unmarked runs of a profile of len entries starting at page coordinate
// lo (the box spans lo .. hi across, a0 .. a1 along). Returns the count, or -1 when a middle run
// wider than tooWide makes the region no table.
int ProfileRules(const uint8_t* marks, int len, int lo, int hi, int minRun, int tooWide, int a0, int a1,
                 bool vertical, lineARRAY& out) {
  int count = 0;
  bool first = true;
  for (int i = 0; i < len;) {
    if (marks[i]) {
      i++;
      continue;
    }
    const int s = lo + i;
    while (i < len && !marks[i]) i++;
    const int e = lo + i - 1;
    int at;
    if (first) at = lo;
    else if (e >= hi - 2) at = hi;
    else if (tooWide >= 0 && e - s > tooWide) return -1;
    else if (e - s > minRun) at = (s + e) / 2;
    else continue;
    first = false;
    if (out.nNum < out.nMaxNum)
      out.pLine[out.nNum++] = vertical ? line_str{at, a0, at, a1, at, 0} : line_str{a0, at, a1, at, at, 0};
    count++;
  }
  return count;
}

// Clears the first three entries and the three before the last one.
void ClearEnds(uint8_t* marks, int len) {
  for (int i = 0; i < 3 && i < len; i++) marks[i] = 0;
  for (int i = Max(len - 4, 0); i < len - 1; i++) marks[i] = 0;
}

// Whether the component takes part in the profiles of the region R framed by rules.
inline bool InFramedRegion(const BlockIndex& c, const CRect& R) {
  const CRegion* owner = c.pRegion;
  if (owner && owner->attribute != CRegion::PICTURE) return false;
  if (c.rect.Width() < 5 && c.rect.Height() < 5) return false;
  if (!Meets(c.rect, R)) return false;
  return !owner || R.ContainRect(&c.rect);
}

// Keeps the inner column rules that part ink in two row bands or more (a band lies between two
// row rules; a component belongs to the band of its middle row). A white gap that parts the words
// of a single line is a word space of prose, not a column: a framed note of one or two lines
// would otherwise come out as a table of its words. Returns the count kept, or -1 when memory
// runs out.
int KeepPartingColumns(const CNCRec& cnc, const CRect& R, const lineARRAY& rows, lineARRAY& cols) {
  const int bands = rows.nNum - 1;
  if (cols.nNum <= 2 || bands <= 0) return cols.nNum;
  // Per band: bit 1 ink left of the rule, bit 2 ink right of it.
  uint8_t* sides = (uint8_t*)docseg_malloc((size_t)bands);
  if (!sides) return -1;
  int kept = 1;
  for (int k = 1; k + 1 < cols.nNum; k++) {
    const int x = cols.pLine[k].left;
    memset(sides, 0, (size_t)bands);
    for (int i = 0; i < cnc.nCNCNum; i++) {
      const BlockIndex& c = cnc.pCNCs[i];
      if (c.rect.top > R.bottom) break;
      if (!InFramedRegion(c, R)) continue;
      const int mid = (Max(c.rect.top, R.top) + Min(c.rect.bottom, R.bottom)) / 2;
      int b = 0;
      while (b + 1 < bands && mid >= rows.pLine[b + 1].top) b++;
      if (c.rect.right < x) sides[b] |= 1;
      if (c.rect.left > x) sides[b] |= 2;
    }
    int parted = 0;
    for (int b = 0; b < bands; b++) parted += sides[b] == 3;
    if (parted >= 2) cols.pLine[kept++] = cols.pLine[k];
  }
  docseg_free(sides);
  cols.pLine[kept++] = cols.pLine[cols.nNum - 1];
  cols.nNum = kept;
  return kept;
}

}  // namespace

int Doc::GetTable_FromLine(CNCRec& cnc, BlockIndex block, int skipTextLimit) {
  CRect R = block.rect;
  const STRU_FONTTYPE& F = Font;
  const int f = nFontHeight;
  const int rowsLen = R.Height() + 1, colsLen = R.Width() + 1;
  if (rowsLen <= 0 || colsLen <= 0) return 0;
  uint8_t* profile = (uint8_t*)docseg_calloc((size_t)rowsLen + colsLen, 1);
  if (!profile) return DOCSEG_FAILED;
  uint8_t* rowMarks = profile;
  uint8_t* colMarks = profile + rowsLen;
  LinePair rules;
  if (!rules.Init(kFramedRules)) {
    docseg_free(profile);
    return DOCSEG_FAILED;
  }
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const BlockIndex& c = cnc.pCNCs[i];
    if (c.rect.top > R.bottom) break;
    if (!InFramedRegion(c, R)) continue;
    const CRect I(Max(c.rect.left, R.left), Max(c.rect.top, R.top), Min(c.rect.right, R.right),
                  Min(c.rect.bottom, R.bottom));
    if (I.Height() >= 4) memset(rowMarks + (I.top - R.top), 1, (size_t)I.Height() + 1);
    if (I.Width() >= 4) memset(colMarks + (I.left - R.left), 1, (size_t)I.Width() + 1);
  }
  ClearEnds(rowMarks, rowsLen);
  ClearEnds(colMarks, colsLen);
  const int nRows = ProfileRules(rowMarks, rowsLen, R.top, R.bottom, F.nH1_10, F.nH3, R.left, R.right, false, rules.h);
  int nCols =
      nRows < 0 ? 0 : ProfileRules(colMarks, colsLen, R.left, R.right, F.nH3_4, -1, R.top, R.bottom, true, rules.v);
  docseg_free(profile);
  if (nRows >= 3 && nCols >= 4 && nCols == rules.v.nNum) {
    nCols = KeepPartingColumns(cnc, R, rules.h, rules.v);
    if (nCols < 0) return DOCSEG_FAILED;
  }
  if (nRows < 3 || nCols < 4) return 0;
  if (nMode == 3) return 1;
  if (nRows + nCols >= 101) return 2;

  Cells cells;
  if (TraceCells(this, rules.h, rules.v, cells.a, F.nH6 * f, f) != DOCSEG_OK) return DOCSEG_FAILED;
  const int N = cells.a.nNum;
  if (N < 6) return 0;
  int empty = 0;
  for (int k = 0; k < N; k++) {
    const CRect cell = BoxOf(cells.a.pRect[k]);
    int count = 0;
    for (int i = 0; i < cnc.nCNCNum; i++) {
      const BlockIndex& c = cnc.pCNCs[i];
      if (c.rect.top > cell.bottom) break;
      if (c.pRegion || c.rect.Width() < F.nH2_5 || c.rect.Height() < F.nH2_5 || !Meets(c.rect, cell)) continue;
      if (++count >= 101) return 0;
    }
    if (count == 0) empty++;
  }
  if (skipTextLimit == 0 && GetTextCNCNum(cnc, R, nullptr) > 1000) return 0;
  return empty < ((N / nRows) + (N / nCols)) * 5 / 2 ? 1 : 0;
}
