// Run and band scans over a map, and the grid of ruling lines: crossings, traced cells and the
// clean-up of their corner lists.
#include "linecross.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "Doc.h"
#include "alloc.h"
#include "contract.h"

namespace {
const char kSource[] = "docseg/linecross";

// Reallocates a block to n records of size bytes; null (block untouched) on failure or overflow.
void* Resize(void* block, long long n, size_t size) {
  if (n < 0 || (unsigned long long)n > SIZE_MAX / size) return nullptr;
  return docseg_realloc(block, (size_t)n * size);
}

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Appends one record, growing by step records when full; 0 when growing failed (array released).
BOOL Append(lineARRAY& a, const line_str& r, int step) {
  if (a.nNum == a.nMaxNum && !a.Increase(step)) return 0;
  a.pLine[a.nNum++] = r;
  return 1;
}

// Shrinks a line array to its records (released when none); 0 when the shrink failed (released).
BOOL Shrink(lineARRAY& a) {
  if (a.nNum == 0) {
    a.Release();
    return 1;
  }
  line_str* p = (line_str*)Resize(a.pLine, a.nNum, sizeof(line_str));
  if (!p) {
    a.Release();
    return 0;
  }
  a.pLine = p;
  a.nMaxNum = a.nNum;
  return 1;
}

// Keeps the lines whose crossing count is at least two, in order.
void KeepCrossing(lineARRAY& a, const int* counts) {
  int n = 0;
  for (int i = 0; i < a.nNum; i++)
    if (counts[i] >= 2) a.pLine[n++] = a.pLine[i];
  a.nNum = n;
}

// The two edges of a band on one axis both lie within [lo, hi]: either edge inside counts.
inline bool EdgeWithin(int e0, int e1, int lo, int hi) { return (e0 >= lo && e0 <= hi) || (e1 >= lo && e1 <= hi); }
}  // namespace

BOOL lineARRAY::Increase(int n) {
  DOCSEG_CHECK(n >= 0, "n>=0", kSource, "BOOL lineARRAY::Increase(int)");
  long long grown = (long long)nMaxNum + n;
  line_str* p = grown <= INT32_MAX ? (line_str*)Resize(pLine, grown, sizeof(line_str)) : nullptr;
  if (!p) {
    Release();
    return 0;
  }
  pLine = p;
  nMaxNum = (int)grown;
  return 1;
}

void lineARRAY::Release() {
  docseg_free(pLine);
  pLine = nullptr;
  nNum = nMaxNum = 0;
}

BOOL lineARRAY_Init(lineARRAY& a, int n) {
  a.nNum = a.nMaxNum = 0;
  a.pLine = nullptr;
  return a.Increase(n < 0 ? 0 : n);
}

void blockARRAY::Release() {
  for (int i = 0; i < nMaxNum; i++) docseg_free(pBlock[i].pCorner);
  docseg_free(pBlock);
  pBlock = nullptr;
  nNum = nMaxNum = 0;
}

blockARRAY::~blockARRAY() { Release(); }

BOOL LinesCross(const line_str& h, const line_str& v) {
  return EdgeWithin(h.top, h.bottom, v.top, v.bottom) && EdgeWithin(v.left, v.right, h.left, h.right) ? 1 : 0;
}

// ---- run and band scans ----

void Doc::h_GetLine(MAPINFO& map, line_str* runs, int capacity, int& count, int& row, int value, int minLen) {
  count = 0;
  if (!map.pBits || row < 0 || row >= map.nHeight) return;
  const uint8_t* line = map.pBits + (size_t)row * map.nLineBytes;
  const int lo = Max(map.nLeft, 0), hi = Min(map.nRight, map.nWidth - 1);
  int x = lo;
  while (x <= hi) {
    const int v = BitTab[line[x >> 3]][x & 7];
    const int s = x;
    while (x <= hi && BitTab[line[x >> 3]][x & 7] == v) x++;
    if (v == value && x - s >= minLen) {
      DOCSEG_CHECK(count < capacity, "count<capacity", kSource, "void Doc::h_GetLine(...)");
      runs[count].left = s;
      runs[count].right = x - 1;
      count++;
    }
  }
}

void Doc::v_GetLine(MAPINFO& map, line_str* runs, int capacity, int& count, int& column, int value, int minLen) {
  count = 0;
  if (!map.pBits || column < 0 || column >= map.nWidth) return;
  const uint8_t* base = map.pBits + (column >> 3);
  const int bit = column & 7;
  const int lo = Max(map.nTop, 0), hi = Min(map.nBottom, map.nHeight - 1);
  int y = lo;
  while (y <= hi) {
    const int v = BitTab[base[(size_t)y * map.nLineBytes]][bit];
    const int s = y;
    while (y <= hi && BitTab[base[(size_t)y * map.nLineBytes]][bit] == v) y++;
    if (v == value && y - s >= minLen) {
      DOCSEG_CHECK(count < capacity, "count<capacity", kSource, "void Doc::v_GetLine(...)");
      runs[count].top = s;
      runs[count].bottom = y - 1;
      count++;
    }
  }
}

namespace {
// Grows the bands by the runs of line `at` (a row for horizontal bands, a column for vertical ones):
// a run joins the newest band that existed before this call, is still open within `gap` lines and
// whose two ends lie within `slack` of the run's; the band keeps the span its lines share.
int CombineRuns(lineARRAY& bands, const line_str* runs, int count, int at, int gap, int slack, bool horizontal,
                int step) {
  const int before = bands.nNum;
  for (int r = 0; r < count; r++) {
    const int s = horizontal ? runs[r].left : runs[r].top, e = horizontal ? runs[r].right : runs[r].bottom;
    int k = before - 1;
    for (; k >= 0; k--) {
      const line_str& b = bands.pLine[k];
      const int last = horizontal ? b.bottom : b.right, bs = horizontal ? b.left : b.top,
                be = horizontal ? b.right : b.bottom;
      if (last + gap >= at && Abs(s - bs) <= slack && Abs(e - be) <= slack) break;
    }
    if (k >= 0) {
      line_str& b = bands.pLine[k];
      (horizontal ? b.bottom : b.right) = at;
      int& bs = horizontal ? b.left : b.top;
      int& be = horizontal ? b.right : b.bottom;
      bs = Max(bs, s);
      be = Min(be, e);
      continue;
    }
    const line_str n = horizontal ? line_str{s, at, e, at, 0, 0} : line_str{at, s, at, e, 0, 0};
    if (!Append(bands, n, step)) return DOCSEG_FAILED;
  }
  return DOCSEG_OK;
}
}  // namespace

int Doc::h_Combine(lineARRAY& bands, line_str* runs, int& count, int& row, int dy, int dx) {
  return CombineRuns(bands, runs, count, row, dy, dx, true, 500);
}

int Doc::v_Combine(lineARRAY& bands, line_str* runs, int& count, int& column, int dx, int dy) {
  const int r = CombineRuns(bands, runs, count, column, dx, dy, false, 100);
  count = 0;
  return r;
}

namespace {
// One merge pass over all pairs; horizontal selects which axis is "across" (rows for h bands).
void AdjustBands(lineARRAY& bands, int nearDist, int slack, bool horizontal) {
  for (int i = 1; i < bands.nNum; i++) {
    for (int j = i - 1; j >= 0; j--) {
      line_str& a = bands.pLine[j];
      line_str& b = bands.pLine[i];
      // Across the lines: rows of horizontal bands, columns of vertical ones.
      int& aLo = horizontal ? a.top : a.left;
      int& aHi = horizontal ? a.bottom : a.right;
      int& bLo = horizontal ? b.top : b.left;
      int& bHi = horizontal ? b.bottom : b.right;
      // Along the lines.
      int& aS = horizontal ? a.left : a.top;
      int& aE = horizontal ? a.right : a.bottom;
      int& bS = horizontal ? b.left : b.top;
      int& bE = horizontal ? b.right : b.bottom;
      const bool close = Abs(bLo - aHi) <= nearDist || Abs(aLo - bHi) <= nearDist || (bLo <= aHi && aLo <= bHi);
      if (!close) continue;
      line_str* keep = nullptr;
      if (bS <= aS + slack && bE >= aE - slack) keep = &a;
      else if (aS <= bS + slack && aE >= bE - slack) keep = &b;
      if (!keep) continue;
      const int lo = Min(aLo, bLo), hi = Max(aHi, bHi), s = Max(aS, bS), e = Min(aE, bE);
      int& kLo = horizontal ? keep->top : keep->left;
      int& kHi = horizontal ? keep->bottom : keep->right;
      int& kS = horizontal ? keep->left : keep->top;
      int& kE = horizontal ? keep->right : keep->bottom;
      kLo = lo;
      kHi = hi;
      kS = s;
      kE = e;
    }
  }
}
}  // namespace

int Doc::h_adjust(lineARRAY& bands, int nearDist, int slack) {
  AdjustBands(bands, nearDist, slack, true);
  return DOCSEG_OK;
}

int Doc::v_adjust(lineARRAY& bands, int nearDist, int slack) {
  AdjustBands(bands, nearDist, slack, false);
  return DOCSEG_OK;
}

int Doc::h_classify(lineARRAY& in, lineARRAY& out, int minLen, int minThick) {
  for (int i = 0; i < out.nNum; i++) out.pLine[i].nMark = 0;
  for (int i = 0; i < in.nNum; i++) {
    const line_str& r = in.pLine[i];
    if (r.right - r.left < minLen || r.bottom - r.top + 1 < minThick) continue;
    line_str n = {r.left, r.top, r.right, r.bottom, (r.top + r.bottom) / 2, 1};
    if (!Append(out, n, 100)) return DOCSEG_FAILED;
  }
  return DOCSEG_OK;
}

void Doc::sort(lineARRAY& lines) {
  for (int i = 0; i < lines.nNum; i++) {
    int m = i;
    for (int j = i + 1; j < lines.nNum; j++)
      if (lines.pLine[j].nCenter < lines.pLine[m].nCenter) m = j;
    if (m != i) {
      line_str t = lines.pLine[i];
      lines.pLine[i] = lines.pLine[m];
      lines.pLine[m] = t;
    }
  }
}

// ---- grid of ruling lines ----

int Doc::Pre_GetCross(lineARRAY& h, lineARRAY& v) {
  // Each round drops at least one line, so the rounds are bounded by the number of lines.
  for (;;) {
    int* hc = (int*)docseg_calloc((size_t)h.nNum + 1, sizeof(int));
    int* vc = (int*)docseg_calloc((size_t)v.nNum + 1, sizeof(int));
    if (!hc || !vc) {
      docseg_free(hc);
      docseg_free(vc);
      return DOCSEG_FAILED;
    }
    bool all = true;
    for (int i = 0; i < h.nNum; i++)
      for (int j = 0; j < v.nNum; j++)
        if (LinesCross(h.pLine[i], v.pLine[j])) {
          hc[i]++;
          vc[j]++;
        }
    for (int i = 0; i < h.nNum && all; i++) all = hc[i] >= 2;
    for (int j = 0; j < v.nNum && all; j++) all = vc[j] >= 2;
    if (!all) {
      KeepCrossing(h, hc);
      KeepCrossing(v, vc);
    }
    docseg_free(hc);
    docseg_free(vc);
    if (all) break;
  }
  const BOOL hs = Shrink(h);
  const BOOL vs = Shrink(v);
  return hs && vs ? DOCSEG_OK : DOCSEG_FAILED;
}

void Doc::GetCross(lineARRAY& h, lineARRAY& v, cross_TAB& t) {
  for (int i = 0; i < t.nRowNum && i < h.nNum; i++) {
    for (int j = 0; j < t.nColNum && j < v.nNum; j++) {
      cross_str& e = t.pCross[(size_t)i * t.nColNum + j];
      if (LinesCross(h.pLine[i], v.pLine[j])) {
        e.x = v.pLine[j].nCenter;
        e.y = h.pLine[i].nCenter;
        e.nRow = i;
        e.nCol = j;
        e.cState = 1;
      } else {
        e.cState = 0;
      }
    }
  }
}

int Doc::GetBlock(cross_TAB& t, blockARRAY& b) {
  static const int32_t kDirs[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  memcpy(SearchDir, kDirs, sizeof SearchDir);
  for (int i = 0; i + 1 < t.nRowNum; i++) {
    for (int j = 0; j < t.nColNum; j++) {
      cross_str& e = t.pCross[(size_t)i * t.nColNum + j];
      if (!e.cState) continue;
      if (b.nNum == b.nMaxNum) {
        block_str* p = (block_str*)Resize(b.pBlock, (long long)b.nMaxNum + 10, sizeof(block_str));
        if (!p) {
          b.Release();
          return DOCSEG_FAILED;
        }
        for (int k = b.nMaxNum; k < b.nMaxNum + 10; k++) p[k] = block_str{0, 0, nullptr};
        b.pBlock = p;
        b.nMaxNum += 10;
      }
      block_str& blk = b.pBlock[b.nNum];
      blk.pCorner = (corner_str*)docseg_malloc(4 * sizeof(corner_str));
      if (!blk.pCorner) {
        b.Release();
        return DOCSEG_FAILED;
      }
      b.nNum++;
      blk.nMaxNum = 4;
      blk.nNum = 1;
      blk.pCorner[0] = corner_str{e.x, e.y, e.nRow, e.nCol, 1};
      e.cState = 2;
      const int r = search(blk, t, 1, i, j, 0);
      if (r == DOCSEG_FAILED) return r;
      if (r == 2 || r == 3) {
        e.cState = 1;
        docseg_free(blk.pCorner);
        blk = block_str{0, 0, nullptr};
        b.nNum--;
      }
    }
  }
  return adjust(b) == DOCSEG_OK ? DOCSEG_OK : DOCSEG_FAILED;
}

namespace {
// Turns one trace may try, backing out of dead ends included. A walk round a cell needs a few per
// corner; without a bound a patch of crossings that no walk can close (too small for the 40
// steps, nothing leading back to the start) is searched over all its self-avoiding walks, some
// 3^40 of them.
constexpr int kTraceTries = 1000;
}  // namespace

int Doc::search(block_str& block, cross_TAB& t, int direction, int row, int column, int depth) {
  int tries = kTraceTries;
  return Trace(block, t, direction, row, column, depth, tries);
}

// The walk of search with the turns left to it; when they run out it ends as a walk gone on too
// long does (4, the block kept with the corners gathered).
int Doc::Trace(block_str& block, cross_TAB& t, int direction, int row, int column, int depth, int& triesLeft) {
  const int entry = block.nNum;
  const corner_str first = block.pCorner[0];
  const bool atFirst = row == first.nRow && column == first.nCol;
  const int tries = atFirst ? 1 : 3;
  for (int n = 0; n < tries; n++) {
    const int k = (direction + 3 + n) % 4;
    block.nNum = entry;
    if (triesLeft-- <= 0) return 4;
    int r = row, c = column;
    const cross_str* e = nullptr;
    for (;;) {
      c += SearchDir[k][0];
      r += SearchDir[k][1];
      if (r < 0 || r >= t.nRowNum || c < 0 || c >= t.nColNum) break;
      const cross_str* at = &t.pCross[(size_t)r * t.nColNum + c];
      if (at->cState) {
        e = at;
        break;
      }
    }
    if (!e) {
      if (atFirst) return 3;
      continue;
    }
    if (e->cState == 2) return e->x == first.x && e->y == first.y ? 0 : 2;
    for (int q = 1; q < block.nNum; q++)
      if (block.pCorner[q].nRow == r && block.pCorner[q].nCol == c) return 3;
    if (block.nNum == block.nMaxNum) {
      corner_str* p = (corner_str*)Resize(block.pCorner, (long long)block.nMaxNum + 2, sizeof(corner_str));
      if (!p) {
        docseg_free(block.pCorner);
        block = block_str{0, 0, nullptr};
        return DOCSEG_FAILED;
      }
      block.pCorner = p;
      block.nMaxNum += 2;
    }
    block.pCorner[block.nNum++] = corner_str{e->x, e->y, e->nRow, e->nCol, k};
    if (depth > 39) return 4;
    const int res = Trace(block, t, k, r, c, depth + 1, triesLeft);
    if (res == DOCSEG_FAILED) return res;
    if (atFirst || res != 3) return res;
  }
  return 3;
}

int Doc::adjust(blockARRAY& b) {
  for (int i = 0; i < b.nNum; i++) {
    block_str& blk = b.pBlock[i];
    const int n = blk.nNum;
    if (n >= 201) {
      docseg_free(blk.pCorner);
      blk = block_str{0, 0, nullptr};
      continue;
    }
    // Corners the walk went straight through, and a last corner reached going up like the first.
    int kept = 0;
    for (int q = 0; q < n; q++) {
      const bool straight = q >= 1 && q <= n - 2 && blk.pCorner[q].nDir == blk.pCorner[q + 1].nDir;
      const bool lastUp = q == n - 1 && blk.pCorner[q].nDir == 1;
      if (!straight && !lastUp) blk.pCorner[kept++] = blk.pCorner[q];
    }
    if (kept == 0) {
      docseg_free(blk.pCorner);
      blk = block_str{0, 0, nullptr};
      continue;
    }
    corner_str* p = (corner_str*)Resize(blk.pCorner, kept, sizeof(corner_str));
    if (!p) {
      docseg_free(blk.pCorner);
      blk = block_str{0, 0, nullptr};
      return DOCSEG_FAILED;
    }
    blk.pCorner = p;
    blk.nNum = blk.nMaxNum = kept;
  }
  return DOCSEG_OK;
}
