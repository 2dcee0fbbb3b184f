// Word skew: the page cut into overlapping tiles of plain text, the direction of each tile's text
// read from how its word blobs neighbour each other, the slant of its rows or columns measured
// from the divisions of its two halves, and the tiles' slants pooled. Also the whole-area fit of
// chains of word boxes, kept beside it.
#include <math.h>
#include <string.h>

#include "Doc.h"
#include "NCRec.h"
#include "alloc.h"
#include "RowDivide.h"
#include "linecross.h"
#include "TextSkew.h"

namespace {

// A tile's slant nothing measured; any value from 251 on in magnitude is out of range.
constexpr int kNoSlant = 2000;
constexpr int kPoolSize = 1000;

inline bool Usable(int v) { return v >= -249 && v <= 249; }

// The tile of width x height pixels spread to one byte a pixel (0xff ink) as a packed image of
// 8 x width columns, labelled; the components' boxes wider than minW or higher than minH in spread
// columns go to boxes in pixel columns. false when memory runs out.
bool SpreadBoxes(const unsigned char* bytes, int width, int height, int minW, int minH, rectARRAY& boxes) {
  CNCRec cnc;
  if (!cnc.CreateNCRec(const_cast<unsigned char*>(bytes), 8 * width, height) || !cnc.RecNameCard()) return false;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const CRect& r = cnc.pCNCs[i].rect;
    if (r.Width() < minW && r.Height() < minH) continue;
    if (!AppendRect(boxes, CRect(r.left / 8, r.top, r.right / 8, r.bottom), 100)) return false;
  }
  return true;
}

// Pool statistics in single precision: mean and standard deviation (10000 for an empty pool).
void PoolStats(const int* v, int n, float& m, float& d) {
  if (n <= 0) {
    m = 0;
    d = 10000;
    return;
  }
  long long sum = 0;
  for (int i = 0; i < n; i++) sum += v[i];
  m = (float)sum / (float)n;
  float s = 0;
  for (int i = 0; i < n; i++) s += ((float)v[i] - m) * ((float)v[i] - m);
  d = sqrtf(s / (float)n);
}

}  // namespace

// Grows a box list by step records; 0 (the list released) when the block cannot be had.
bool GrowRects(rectARRAY& a, int step) {
  rect_str* p = (rect_str*)docseg_realloc(a.pRect, sizeof(rect_str) * (size_t)(a.nMaxNum + step));
  if (!p) {
    docseg_free(a.pRect);
    a = rectARRAY{0, 0, nullptr};
    return false;
  }
  a.pRect = p;
  a.nMaxNum += step;
  return true;
}

// Appends a box, growing by step; false when the list could not grow (and was released).
bool AppendRect(rectARRAY& a, const CRect& r, int step) {
  if (a.nNum >= a.nMaxNum && !GrowRects(a, step)) return false;
  a.pRect[a.nNum++] = rect_str{r.left, r.top, r.right, r.bottom, {0, 0, 0}};
  return true;
}

int WordTileSize(int mode, int font, int dpi) {
  if (mode == 1) return 300;
  if (mode == 2) return 8LL * font < dpi ? 8 * font : dpi;
  return 0;
}

int PoolRise(const int* poolA, int nA, const int* poolB, int nB, int& rise, bool* vertical) {
  float mA, dA, mB, dB;
  PoolStats(poolA, nA, mA, dA);
  PoolStats(poolB, nB, mB, dB);
  bool useB = dB < dA;
  const int nUse = useB ? nB : nA, nOther = useB ? nA : nB;
  if (nUse < 10 && 5 * nUse < nOther) useB = !useB;
  const int* v = useB ? poolB : poolA;
  const int n = useB ? nB : nA;
  const float m = useB ? mB : mA, d = useB ? dB : dA;
  if (n == 0) return 1;
  if (vertical) *vertical = useB;
  long long sum = 0;
  int c = 0;
  for (int i = 0; i < n; i++)
    if (fabsf((float)v[i] - m) < d) {
      sum += v[i];
      c++;
    }
  if (c > 5 || (c > 2 && d <= 0.1f)) {
    // Rounded to the nearest, halves away from zero: adding c/2 alone would pull every negative
    // mean up by one (-70 / 10 would give -6).
    rise = (int)((sum + (sum < 0 ? -(c / 2) : c / 2)) / c);
    return 0;
  }
  return 1;
}

int ClassifySlants(int row, int col) {
  const bool r = Usable(row), c = Usable(col);
  if (r && c) return 3;
  if (r && (col >= 251 || col <= -251)) return 1;
  if (c && (row >= 251 || row <= -251)) return 2;
  return 0;
}

int Doc::WordSkew(MAPINFO& map, rectARRAY& large, int font, int& rise, void* reserved, int mode, bool* vertical) {
  const int s = WordTileSize(mode, font, nDpi);
  // Tiles of under 2 pixels would never advance.
  if (s < 2) return 1;
  int poolA[kPoolSize], poolB[kPoolSize];
  int nA = 0, nB = 0;
  const tagSIZE size = {PageMap.nWidth, PageMap.nHeight};
  for (long long ye = (long long)map.nTop + s; ye < map.nBottom; ye += s / 2) {
    for (long long xe = (long long)map.nLeft + s; xe < map.nRight; xe += s / 2) {
      rect_str tile = {(int)(xe - s), (int)(ye - s), (int)xe - 1, (int)ye - 1, {0, 0, 0}};
      int row = kNoSlant, col = kNoSlant;
      const int r = Rect_WordSkew(tile, large, row, col, reserved, size);
      if (r < 0 || r > 3) return r;
      if ((r & 1) && nA < kPoolSize) poolA[nA++] = row;
      if ((r & 2) && nB < kPoolSize) poolB[nB++] = col;
    }
  }
  return PoolRise(poolA, nA, poolB, nB, rise, vertical);
}

int Doc::Rect_WordSkew(rect_str& tile, rectARRAY& large, int& nRowSlant, int& nColSlant, void*, tagSIZE size) {
  nRowSlant = nColSlant = kNoSlant;
  const int L = tile.left, T = tile.top, R = tile.right, B = tile.bottom;
  tagRECT t = {L, T, R, B};
  for (int i = 0; i < large.nNum; i++) {
    tagRECT b = {large.pRect[i].left, large.pRect[i].top, large.pRect[i].right, large.pRect[i].bottom};
    if (IntersectRect(t, b)) return 0;
  }
  if (!SmallMap.pBits || !PageMap.pBits || L < 0 || T < 0 || R >= PageMap.nWidth || B >= PageMap.nHeight)
    return DOCSEG_FAILED;
  const int fc = nSmallFontHeight;
  MAPINFO small = SmallMap;
  small.nLeft = L / 4;
  small.nRight = R / 4 < small.nWidth - 1 ? R / 4 : small.nWidth - 1;
  small.nTop = T / 4;
  small.nBottom = B / 4 < small.nHeight - 1 ? B / 4 : small.nHeight - 1;
  const int L4 = small.nLeft, R4 = small.nRight, T4 = small.nTop, B4 = small.nBottom;
  // The run buffer is sized for the tile: a row or column holds at most half its length in runs.
  const int cap = RunBufferSize((R4 - L4 > B4 - T4 ? R4 - L4 : B4 - T4) + 1);
  line_str* runs = (line_str*)docseg_calloc((size_t)cap, sizeof(line_str));
  lineARRAY hb, vb;
  bool okH = runs && lineARRAY_Init(hb, 100);
  bool okV = okH && lineARRAY_Init(vb, 100);
  struct Release {
    line_str* runs;
    lineARRAY *h, *v;
    bool hv, vv;
    ~Release() {
      docseg_free(runs);
      if (hv) h->Release();
      if (vv) v->Release();
    }
  } release{runs, &hb, &vb, okH, okV};
  if (!okV) return DOCSEG_FAILED;
  // Wide blank bands mark a tile that is not plain text (a gap between columns or paragraphs):
  // 1 such a band, 0 none, DOCSEG_FAILED. Along rows first, then along columns.
  auto wideBand = [&](bool vertical) {
    lineARRAY& bands = vertical ? vb : hb;
    const int from = vertical ? L4 : T4, to = vertical ? R4 : B4;
    int count = 0;
    for (int p = from; p <= to; p++) {
      if (vertical) v_GetLine(small, runs, cap, count, p, 0, 3 * fc);
      else h_GetLine(small, runs, cap, count, p, 0, 3 * fc);
      if (vertical ? v_Combine(bands, runs, count, p, 2, fc / 2) : h_Combine(bands, runs, count, p, 2, fc / 2))
        return (int)DOCSEG_FAILED;
    }
    if (vertical ? v_adjust(bands, 2, fc / 2) : h_adjust(bands, 2, fc / 2)) return (int)DOCSEG_FAILED;
    for (int i = 0; i < bands.nNum; i++) {
      const line_str& l = bands.pLine[i];
      const int len = vertical ? l.bottom - l.top : l.right - l.left;
      const int thick = vertical ? l.right - l.left : l.bottom - l.top;
      if (len > (vertical ? B4 - T4 : R4 - L4) / 2 && thick >= 2 * fc - 1) return 1;
    }
    return 0;
  };
  for (bool vertical : {false, true}) {
    const int r = wideBand(vertical);
    if (r == 1) return 0;
    if (r != 0) return DOCSEG_FAILED;
  }
  // The tile's bytes at full resolution; the byte past the last one a row holds reads blank.
  const int b0 = L / 8, b = (R + 7) / 8 - b0 + 1, rows = B - T + 1;
  unsigned char* buf = (unsigned char*)docseg_calloc((size_t)b * rows, 1);
  if (!buf) return DOCSEG_FAILED;
  const int nb = b0 + b <= PageMap.nLineBytes ? b : PageMap.nLineBytes - b0;
  for (int y = 0; y < rows; y++)
    memcpy(buf + (size_t)y * b, PageMap.pBits + (size_t)(T + y) * PageMap.nLineBytes + b0, (size_t)nb);
  int nSide = 0, nStack = 0;
  const int dir = Word_Dir(buf, 8 * b, rows, nFontHeight, 5, nSide, nStack);
  docseg_free(buf);
  const int q = ((R + 7) / 8 - L / 8) / 2;
  bool split = false;
  for (int i = 0; i < hb.nNum; i++) {
    const line_str& l = hb.pLine[i];
    if (l.right - l.left > q && l.bottom - l.top >= fc - 1) split = true;
  }
  auto measure = [&](bool byRows, int& out) {
    int x = 0, y = 0;
    GetSlantXY(PageMap.pBits, size, t, byRows, x, y);
    if (y != -1) out = (int)(-2000LL * y / x);
  };
  if (dir == 0) {
    measure(true, nRowSlant);
    if (!split) measure(false, nColSlant);
  } else if (dir == 1) {
    measure(true, nRowSlant);
  } else if (dir == 2) {
    if (split) return 0;
    measure(false, nColSlant);
  }
  return ClassifySlants(nRowSlant, nColSlant);
}

int Doc::Word_Dir(unsigned char* bits, int width, int height, int font, int k, int& nSide, int& nStack) {
  const int bpr = width / 8;
  if (bpr <= 0 || height <= 0) return 0;
  unsigned char* spread = (unsigned char*)docseg_malloc((size_t)width * height);
  if (!spread) return 0;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      spread[(size_t)y * width + x] = ((bits[(size_t)y * bpr + x / 8] >> (7 - x % 8)) & 1) ? 0xff : 0;
  rectARRAY boxes = {0, 0, nullptr};
  const bool ok = GrowRects(boxes, 100) && SpreadBoxes(spread, width, height, 80, 10, boxes);
  docseg_free(spread);
  if (!ok || CombineSelf(boxes, 3, 3) != 0) {
    docseg_free(boxes.pRect);
    return 0;
  }
  int n = 0;
  for (int i = 0; i < boxes.nNum; i++) {
    const rect_str& r = boxes.pRect[i];
    if (r.bottom - r.top > font / 2 || r.right - r.left > font / 2) boxes.pRect[n++] = r;
  }
  boxes.nNum = n;
  nSide = nStack = 0;
  if (n == 0) {
    docseg_free(boxes.pRect);
    return 0;
  }
  for (int i = 0; i < n; i++) {
    const rect_str& a = boxes.pRect[i];
    const long long ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2, aw = a.right - a.left,
                    ah = a.bottom - a.top;
    long long best = 2147483647;
    int dir = 0;  // 1 horizontal neighbour, 2 vertical
    for (int j = 0; j < n; j++) {
      if (j == i) continue;
      const rect_str& c = boxes.pRect[j];
      const long long cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
      const long long gx = llabs(ax - cx) - (aw + c.right - c.left) / 2;
      long long gy = llabs(ay - cy) - (ah + c.bottom - c.top) / 2;
      if (gy < 0) gy = 0;
      const long long dist = gx < 0 ? gy * gy : gx * gx + gy * gy;
      if (dist >= best) continue;
      best = dist;
      if (gx < 0) {
        if (gy > 0) dir = 2;
      } else if (gx > gy) {
        dir = 1;
      } else if (gx < gy) {
        dir = 2;
      }
    }
    if (dir == 1) nSide++;
    else if (dir == 2) nStack++;
  }
  docseg_free(boxes.pRect);
  if ((long long)k * nStack < nSide) return 1;
  if ((long long)k * nSide < nStack) return 2;
  return 0;
}

// Adds to the chain every box reachable from its members through links not yet used; each link is
// used once (marked 2). group holds count members; the new count is returned.
int Search(int* group, int n, int* adjacency, int& count) {
  for (int m = 0; m < count; m++) {
    const int a = group[m];
    for (int j = 0; j < n; j++) {
      if (adjacency[(size_t)a * n + j] != 1) continue;
      adjacency[(size_t)a * n + j] = adjacency[(size_t)j * n + a] = 2;
      bool in = false;
      for (int q = 0; q < count && !in; q++) in = group[q] == j;
      if (!in) group[count++] = j;
    }
  }
  return count;
}

// Least-squares slope through the centres of the chain's boxes (group ends with -1), as a rise
// per 2000; 1 when it was written.
int SlantAngle(int* group, rectARRAY& boxes, int&, int& rise) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (int i = 0; group[i] >= 0; i++) {
    const rect_str& r = boxes.pRect[group[i]];
    const double x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    n++;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
  }
  const double den = n * sxx - sx * sx;
  if ((long long)den == 0 || (long long)(n * sqrt(sxx * syy)) == 0) return 0;
  rise = (int)((n * sxy - sx * sy) / den * 2000);
  return 1;
}

// The slant of the longest chain of neighbouring boxes of height about h.
void GetSlant(rectARRAY& boxes, int& run, int& rise, int h) {
  const int n = boxes.nNum;
  if (n < 2) return;
  int* adj = (int*)docseg_calloc((size_t)n * n, sizeof(int));
  int* group = (int*)docseg_malloc(sizeof(int) * (size_t)(n + 1));
  int* best = (int*)docseg_malloc(sizeof(int) * (size_t)(n + 1));
  if (adj && group && best) {
    for (int i = 0; i < n; i++) {
      const rect_str& a = boxes.pRect[i];
      for (int j = 0; j < n; j++) {
        if (j == i) continue;
        const rect_str& b = boxes.pRect[j];
        const bool meets = b.left <= a.right + h && a.left - h <= b.right && b.top <= a.bottom && a.top <= b.bottom;
        if (meets && llabs((long long)a.top + a.bottom - b.top - b.bottom) < h / 2) adj[(size_t)i * n + j] = 1;
      }
    }
    int bestCount = 0, chains = 0;
    for (int i = 0; i < n && chains < 50; i++)
      for (int j = 0; j < n && chains < 50; j++) {
        if (adj[(size_t)i * n + j] != 1) continue;
        int count = 1;
        group[0] = i;
        Search(group, n, adj, count);
        chains++;
        if (count > bestCount) {
          bestCount = count;
          memcpy(best, group, sizeof(int) * (size_t)count);
        }
      }
    if (bestCount >= 5) {
      best[bestCount] = -1;
      SlantAngle(best, boxes, run, rise);
    }
  }
  docseg_free(adj);
  docseg_free(group);
  docseg_free(best);
}

int Doc::Area_WordSkew(MAPINFO& map) {
  const int w = map.nWidth, h = map.nHeight;
  if (!map.pBits || w <= 0 || h <= 0) return 0;
  const size_t npix = (size_t)w * h;
  unsigned char* a = (unsigned char*)docseg_malloc(npix);
  unsigned char* b = (unsigned char*)docseg_malloc(npix);
  rectARRAY boxes = {0, 0, nullptr};
  int rise = 0, run = 2000;
  bool ok = a && b;
  if (ok) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) a[(size_t)y * w + x] = (map.pBits[(size_t)y * map.nLineBytes + x / 8] >> (7 - x % 8)) & 1;
    dilate(a, w, h, b);
    for (size_t i = 0; i < npix; i++) b[i] = b[i] ? 0xff : 0;
    docseg_free(a);
    a = nullptr;
    ok = GrowRects(boxes, 100) && SpreadBoxes(b, w, h, 41, 6, boxes);
  }
  docseg_free(a);
  docseg_free(b);
  if (ok) {
    rect_str* p = boxes.pRect;
    // Tallest first (a stable insertion order; the lists are a page's word boxes).
    for (int i = 1; i < boxes.nNum; i++) {
      const rect_str v = p[i];
      int j = i;
      for (; j > 0 && p[j - 1].bottom - p[j - 1].top < v.bottom - v.top; j--) p[j] = p[j - 1];
      p[j] = v;
    }
    int k = 0;
    while (k < boxes.nNum && p[k].bottom - p[k].top >= 10) k++;
    long long sum = 0;
    int cnt = 0;
    for (int i = k / 3; i < 2 * k / 3; i++, cnt++) sum += p[i].bottom - p[i].top;
    const int H = cnt ? (int)(2 * sum / cnt) : 0;
    int n = 0;
    for (int i = 0; i < boxes.nNum; i++)
      if (p[i].bottom - p[i].top <= H && p[i].right - p[i].left <= H) p[n++] = p[i];
    boxes.nNum = n;
    if (CombineSelf_dis(boxes, 0, 0) == 0) {
      n = 0;
      for (int i = 0; i < boxes.nNum; i++)
        if (p[i].bottom - p[i].top >= H / 4) p[n++] = p[i];
      boxes.nNum = n;
      GetSlant(boxes, run, rise, H);
    }
  }
  docseg_free(boxes.pRect);
  return rise;
}
