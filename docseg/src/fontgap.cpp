// The page's dominant character height from the component heights, and the typical white gap
// between horizontal and between vertical text lines from the blank bands of the quarter-scale map.
#include "Doc.h"
#include "NCRec.h"
#include "alloc.h"
#include "linecross.h"

namespace {

// Adds the height of every free component of n to the histogram of 150 bins (from m up).
void CountHeights(const BlockIndex* c, int n, int m, int* bins) {
  for (int i = 0; i < n; i++) {
    if (c[i].pRegion) continue;
    const int height = c[i].rect.Height();
    if (height >= m && height < 150) bins[height]++;
  }
}

inline int Smooth(const int* c, int k) { return c[k - 2] + 2 * c[k - 1] + 4 * c[k] + 2 * c[k + 1] + c[k + 2]; }

// Gap between text lines of the bands at least minLen long. along/across pick the band's length
// and gap size, extent the rectangle's lines counted in the frequency test, area its pixels, and
// cover the factor of the coverage test.
int LineGap(const lineARRAY& bands, int minLen, int fc, bool horizontal, const MAPINFO& m, int cover) {
  const int base = (int)(fc * 0.1 + 1.0);
  int count[100] = {0};
  long long sum[100] = {0};
  for (int i = 0; i < bands.nNum; i++) {
    const line_str& b = bands.pLine[i];
    const int length = horizontal ? b.right - b.left : b.bottom - b.top;
    if (length < minLen) continue;
    const int size = horizontal ? b.bottom - b.top + 1 : b.right - b.left + 1;
    const int d = size - base;
    if (d < 0 || d >= 100) continue;
    count[d]++;
    sum[d] += length + 1;
  }
  int d = 0;
  for (int k = 1; k < 10; k++)
    if (count[k] >= count[d]) d = k;
  const long long width = (long long)m.nRight - m.nLeft + 1, height = (long long)m.nBottom - m.nTop + 1;
  const long long extent = horizontal ? height : width;
  const int div = fc > 1 ? fc : 1;
  if (4LL * count[d] > extent / div && width * height < cover * sum[d] * (d + base)) return d + base;
  return base + 1;
}

}  // namespace

int Doc::GetFont(CNCRec& cnc, int& h) {
  int m = (int)(nDpi * 0.06);
  // Entry points reject dpi <= 0; the floor keeps the smoothing inside the histogram regardless.
  if (m < 0) m = 0;
  if (m + 2 >= 148) {
    h = m + 2;
    return 0;
  }
  int bins[150] = {0};
  CountHeights(cnc.pCNCs, cnc.nCNCNum, m, bins);
  CountHeights(cnc.pAddCNCs, cnc.nAddNum, m, bins);
  int best = m + 2, bestS = Smooth(bins, m + 2);
  for (int k = m + 3; k <= 147; k++) {
    const int s = Smooth(bins, k);
    if (s > bestS) {
      best = k;
      bestS = s;
    }
  }
  h = best;
  return bestS;
}

int Doc::GetHLineGap(lineARRAY& bands, int minLen, int& gap) {
  gap = LineGap(bands, minLen, nSmallFontHeight, true, SmallMap, 8);
  return gap;
}

int Doc::GetVLineGap(lineARRAY& bands, int minLen, int& gap) {
  gap = LineGap(bands, minLen, nSmallFontHeight, false, SmallMap, 6);
  return gap;
}

int Doc::GetLineGap(MAPINFO& map) {
  const int fc = nSmallFontHeight;
  lineARRAY hb, vb;
  if (!lineARRAY_Init(hb, 4000)) return DOCSEG_FAILED;
  if (!lineARRAY_Init(vb, 4000)) {
    hb.Release();
    return DOCSEG_FAILED;
  }
  // One run buffer for the longer of a row and a column of the working rectangle.
  const int rowLen = map.nRight - map.nLeft + 1, colLen = map.nBottom - map.nTop + 1;
  const int cap = RunBufferSize(rowLen > colLen ? rowLen : colLen);
  line_str* runs = (line_str*)docseg_calloc((size_t)cap, sizeof(line_str));
  int result = runs ? DOCSEG_OK : DOCSEG_FAILED;
  int count = 0;
  for (int y = map.nTop; result == DOCSEG_OK && y <= map.nBottom; y++) {
    h_GetLine(map, runs, cap, count, y, 0, 10 * fc);
    result = h_Combine(hb, runs, count, y, 1, fc / 2);
  }
  if (result == DOCSEG_OK) result = h_adjust(hb, 1, fc / 2);
  if (result == DOCSEG_OK) {
    GetHLineGap(hb, 10 * fc, nHLineGap);
    nHLineGap *= 4;
  }
  for (int x = map.nLeft; result == DOCSEG_OK && x <= map.nRight; x++) {
    v_GetLine(map, runs, cap, count, x, 0, 10 * fc);
    result = v_Combine(vb, runs, count, x, 1, fc / 2);
  }
  if (result == DOCSEG_OK) result = v_adjust(vb, 1, fc / 2);
  if (result == DOCSEG_OK) {
    GetVLineGap(vb, 10 * fc, nVLineGap);
    nVLineGap *= 4;
  }
  docseg_free(runs);
  hb.Release();
  vb.Release();
  return result == DOCSEG_OK ? DOCSEG_OK : DOCSEG_FAILED;
}
