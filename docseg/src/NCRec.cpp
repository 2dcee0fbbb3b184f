// Connected components: the run-length labelling of a packed page into 8-connected components,
// tiny-component removal, counting text-sized components, and the filtering and merging of
// rectangle lists.
#include "NCRec.h"

#include <string.h>

#include "Doc.h"
#include "alloc.h"
#include "bittables.h"

namespace {

const int kGrowRecords = 1000;     // the component array grows by this many records
const int kCompactEvery = 10000;   // merged-away records are squeezed out after this many new ones

struct Run {
  int32_t start, end;  // inclusive columns
  int32_t label;       // component index
};

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }
int Abs(int a) { return a < 0 ? -a : a; }

// Cuts one row into runs with the byte table: inside a byte ink one or two pixels apart joins,
// across a byte border only adjacent ink does. Returns the number of runs (at most 2 per byte).
int CutRow(const uint8_t* row, int lb, Run* runs) {
  int n = 0;
  bool open = false;
  int openStart = 0;
  for (int b = 0; b < lb; b++) {
    uint8_t v = row[b];
    if (!open) {
      // Blank stretches are skipped eight bytes at a time.
      if (!v) {
        while (b + 9 <= lb) {
          uint64_t w;
          memcpy(&w, row + b + 1, 8);
          if (w) break;
          b += 8;
        }
        continue;
      }
    }
    const docseg_tables::SegIndex& e = n_pSegIndexOfByte[v];
    const int x0 = 8 * b;
    int j = 0;
    if (open) {
      if (!e.bLeft) {
        runs[n].start = openStart;
        runs[n].end = x0 - 1;
        n++;
        open = false;
      } else if (e.nRuns == 1 && e.bRight) {
        continue;  // the whole byte is one run from its left edge to its right edge
      } else {
        runs[n].start = openStart;
        runs[n].end = x0 + e.run[0][1];
        n++;
        open = false;
        j = 1;
      }
    }
    for (; j < e.nRuns; j++) {
      if (j == e.nRuns - 1 && e.bRight) {
        open = true;
        openStart = x0 + e.run[j][0];
      } else {
        runs[n].start = x0 + e.run[j][0];
        runs[n].end = x0 + e.run[j][1];
        n++;
      }
    }
  }
  if (open) {
    runs[n].start = openStart;
    runs[n].end = 8 * lb - 1;
    n++;
  }
  return n;
}

// Working storage of one labelling; everything it holds is freed by Release.
struct Labelling {
  BlockIndex* comps = nullptr;
  uint8_t* merged = nullptr;  // 1 for a record merged into an older one
  int32_t* renumber = nullptr;
  Run* prev = nullptr;
  Run* cur = nullptr;
  int32_t* labels = nullptr;
  int count = 0;     // records in comps
  int capacity = 0;  // records comps holds

  void Release() {
    docseg_free(comps);
    docseg_free(merged);
    docseg_free(renumber);
    docseg_free(prev);
    docseg_free(cur);
    docseg_free(labels);
    comps = nullptr;
    merged = nullptr;
    renumber = nullptr;
    prev = cur = nullptr;
    labels = nullptr;
  }

  bool Grow() {
    if (capacity > INT32_MAX - kGrowRecords) return false;
    int n = capacity + kGrowRecords;
    BlockIndex* c = (BlockIndex*)docseg_realloc(comps, (size_t)n * sizeof(BlockIndex));
    if (!c) return false;
    comps = c;
    uint8_t* m = (uint8_t*)docseg_realloc(merged, (size_t)n);
    if (!m) return false;  // comps stays valid and larger; Release frees it
    merged = m;
    memset(comps + capacity, 0, (size_t)kGrowRecords * sizeof(BlockIndex));
    memset(merged + capacity, 0, (size_t)kGrowRecords);
    capacity = n;
    return true;
  }

  // Squeezes out the merged-away records, keeping the order, and rewrites the labels of the given
  // runs; false when the renumbering map cannot be had.
  bool Compact(Run* runs, int nRuns) {
    docseg_free(renumber);
    if (count < 0) return false;
    renumber = (int32_t*)docseg_malloc((size_t)(count ? count : 1) * sizeof(int32_t));
    if (!renumber) return false;
    int kept = 0;
    for (int i = 0; i < count; i++) {
      if (merged[i]) {
        renumber[i] = -1;
        continue;
      }
      renumber[i] = kept;
      if (kept != i) comps[kept] = comps[i];
      kept++;
    }
    for (int i = 0; i < nRuns; i++) runs[i].label = renumber[runs[i].label];
    memset(merged, 0, (size_t)count);
    count = kept;
    docseg_free(renumber);
    renumber = nullptr;
    return true;
  }
};

void Absorb(BlockIndex& c, const Run& r, int y) {
  c.rect.bottom = y;
  c.rect.left = Min(c.rect.left, r.start);
  c.rect.right = Max(c.rect.right, r.end);
  c.nPixelNum += r.end - r.start + 1;
}

}  // namespace

CNCRec::CNCRec()
    : pImage(nullptr), nWidth(0), nHeight(0), nLineBytes(0), nCNCNum(0), pCNCs(nullptr), nAddNum(0), pAddCNCs(nullptr), nLineCNCNum(0),
      pLineCNCs(nullptr) {}

CNCRec::~CNCRec() {
  docseg_free(pImage);
  docseg_free(pAddCNCs);
  docseg_free(pLineCNCs);
  docseg_free(pCNCs);
}

int CNCRec::CreateNCRec(uint8_t* bits, int width, int height) {
  if (width < 0 || height < 0 || (!bits && width > 0 && height > 0)) return 0;
  const int lb = (int)(((long long)width + 7) / 8);
  const size_t bytes = (size_t)height * (size_t)lb;
  uint8_t* copy = (uint8_t*)docseg_malloc(bytes);
  if (!copy) return 0;
  if (bytes) memcpy(copy, bits, bytes);
  // Pixels beyond the width are white, whatever the caller left in them.
  if (width % 8 && lb > 0) {
    const uint8_t pad = (uint8_t)(0xFF00 >> (width % 8));
    for (int y = 0; y < height; y++) copy[(size_t)y * lb + lb - 1] &= pad;
  }
  docseg_free(pImage);
  pImage = copy;
  nWidth = width;
  nHeight = height;
  nLineBytes = lb;
  return 1;
}

int CNCRec::RecNameCard() {
  int r = pImage ? GetRunLength() : 0;
  docseg_free(pImage);
  pImage = nullptr;
  return r > 0 ? 1 : 0;
}

int CNCRec::GetRunLength() {
  docseg_free(pCNCs);
  pCNCs = nullptr;
  nCNCNum = 0;
  Labelling L;
  L.comps = (BlockIndex*)docseg_calloc(kGrowRecords, sizeof(BlockIndex));
  L.merged = (uint8_t*)docseg_calloc(kGrowRecords, 1);
  if (!L.comps || !L.merged) {
    L.Release();
    return 0;
  }
  L.capacity = kGrowRecords;
  if (nHeight < 1 || nLineBytes < 1 || !pImage) {
    L.Release();
    return 1;
  }
  // At most two runs a byte; a run touches at most every run of the row above.
  const size_t maxRuns = 2 * (size_t)nLineBytes + 1;
  L.prev = (Run*)docseg_malloc(maxRuns * sizeof(Run));
  L.cur = (Run*)docseg_malloc(maxRuns * sizeof(Run));
  L.labels = (int32_t*)docseg_malloc(maxRuns * sizeof(int32_t));
  if (!L.prev || !L.cur || !L.labels) {
    L.Release();
    return 0;
  }
  int nPrev = 0;
  int compactAt = kCompactEvery;
  for (int y = 0; y < nHeight; y++) {
    const int nCur = CutRow(pImage + (size_t)y * nLineBytes, nLineBytes, L.cur);
    Run* prev = L.prev;
    Run* cur = L.cur;
    int from = 0;  // where the search for the next run starts in the row above
    for (int i = 0; i < nCur; i++) {
      Run& r = cur[i];
      int j = from;
      while (j < nPrev && prev[j].end < r.start - 1) j++;
      int nLabels = 0, lastTouch = -1;
      for (int k = j; k < nPrev && prev[k].start <= r.end + 1; k++) {
        L.labels[nLabels++] = prev[k].label;
        lastTouch = k;
      }
      from = lastTouch >= 0 ? lastTouch : j;
      if (nLabels == 0) {
        if (L.count == L.capacity && !L.Grow()) {
          L.Release();
          return 0;
        }
        BlockIndex& c = L.comps[L.count];
        c.rect = CRect(r.start, y, r.end, y);
        c.nPixelNum = r.end - r.start + 1;
        r.label = L.count++;
        continue;
      }
      int b = L.labels[0];
      for (int k = 1; k < nLabels; k++) b = Min(b, L.labels[k]);
      Absorb(L.comps[b], r, y);
      r.label = b;
      for (int k = 0; k < nLabels; k++) {
        const int other = L.labels[k];
        if (other == b || L.merged[other]) continue;
        BlockIndex& s = L.comps[b];
        const BlockIndex& o = L.comps[other];
        s.rect.top = Min(s.rect.top, o.rect.top);
        s.rect.left = Min(s.rect.left, o.rect.left);
        s.rect.right = Max(s.rect.right, o.rect.right);
        s.nPixelNum += o.nPixelNum;
        L.merged[other] = 1;
        for (int q = 0; q < i; q++)
          if (cur[q].label == other) cur[q].label = b;
        for (int q = lastTouch + 1; q < nPrev; q++)
          if (prev[q].label == other) prev[q].label = b;
      }
      prev[lastTouch].label = b;
    }
    if (L.count >= compactAt) {
      if (!L.Compact(cur, nCur)) {
        L.Release();
        return 0;
      }
      compactAt = L.count + kCompactEvery;
    }
    // The row just labelled is the row above of the next one.
    L.cur = L.prev;
    L.prev = cur;
    nPrev = nCur;
  }
  if (!L.Compact(L.prev, 0)) {
    L.Release();
    return 0;
  }
  if (L.count == 0) {
    L.Release();
    return 1;
  }
  BlockIndex* shrunk = (BlockIndex*)docseg_realloc(L.comps, (size_t)L.count * sizeof(BlockIndex));
  if (!shrunk) {
    L.Release();
    return 0;
  }
  L.comps = nullptr;
  pCNCs = shrunk;
  nCNCNum = L.count;
  L.Release();
  return 1;
}

int CNCRec::AddCNCs(BlockIndex* pieces, int n) {
  if (!pieces || n < 0) n = 0;
  for (int i = 0; i < n; i++) pieces[i].pRegion = nullptr;
  pAddCNCs = pieces;
  nAddNum = n;
  // Neighbouring exchanges until ordered by top; equal tops keep their order.
  for (int i = 1; i < n; i++) {
    for (int k = i; k > 0 && pieces[k].rect.top < pieces[k - 1].rect.top; k--) {
      BlockIndex t = pieces[k];
      pieces[k] = pieces[k - 1];
      pieces[k - 1] = t;
    }
  }
  return 0;
}

BlockIndex* CNCRec::NewLineCNCs(int n) {
  docseg_free(pLineCNCs);
  nLineCNCNum = 0;
  pLineCNCs = (BlockIndex*)docseg_calloc(n > 0 ? (size_t)n : 1, sizeof(BlockIndex));
  if (pLineCNCs) nLineCNCNum = n > 0 ? n : 0;
  return pLineCNCs;
}

int Doc::PickTinyBlocks(CNCRec& cnc) {
  // Products of the resolution in 64 bits: d * d leaves 32 bits above 46,340 dpi.
  const long long d = nDpi;
  const long long t = d / 10, s = 8 * d / 300, a = d * d / 3600;
  int kept = 0;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const BlockIndex& c = cnc.pCNCs[i];
    const long long w = c.rect.Width(), h = c.rect.Height();
    if ((w < 4 && h < t) || (h < 4 && w < t) || (w < s && h < s && c.nPixelNum < a)) continue;
    if (kept != i) cnc.pCNCs[kept] = c;
    kept++;
  }
  cnc.nCNCNum = kept;
  return 0;
}

int Doc::GetTextCNCNum(CNCRec& cnc, CRect& r, int* pAll) {
  if (pAll) *pAll = 0;
  int n = 0;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const CRect& c = cnc.pCNCs[i].rect;
    if (!r.PtInRect(c.CenterPoint())) continue;
    if (pAll) ++*pAll;
    if (Font.nH1_2 < c.Height() && c.Height() < Font.nH3_2) n++;
  }
  return n;
}

int Doc::KickRect(rectARRAY& a, int minArea, int minSide) {
  if (a.nNum <= 0 || !a.pRect) return 0;
  int kept = 0;
  for (int i = 0; i < a.nNum; i++) {
    const rect_str& r = a.pRect[i];
    const long long w = (long long)r.right - r.left + 1, h = (long long)r.bottom - r.top + 1;
    if (w < minSide || h < minSide || w * h < minArea) continue;
    if (kept != i) a.pRect[kept] = r;
    kept++;
  }
  a.nNum = kept;
  return 0;
}

namespace {

void UnionInto(rect_str& a, const rect_str& b) {
  a.left = Min(a.left, b.left);
  a.top = Min(a.top, b.top);
  a.right = Max(a.right, b.right);
  a.bottom = Max(a.bottom, b.bottom);
}

// Moves the unmarked records down in order; the number kept.
int Squeeze(rectARRAY& a, const uint8_t* merged) {
  int kept = 0;
  for (int i = 0; i < a.nNum; i++) {
    if (merged[i]) continue;
    if (kept != i) a.pRect[kept] = a.pRect[i];
    kept++;
  }
  return kept;
}

// a <= x < b: the right bound is exclusive.
inline bool InHalfOpen(int x, int a, int b) { return a <= x && x < b; }

}  // namespace

namespace {

// Passes over the records until one merges nothing: each later record B that merges(i, A, k, B)
// accepts joins the earlier record A (A becomes the union, its further values stay). sizes, when
// given, receives every record's width and height at the start of each pass. Every pass that merges
// removes a record, so the passes end.
template <class Merges>
void MergePasses(rectARRAY& a, uint8_t* merged, int32_t* sizes, Merges merges) {
  for (;;) {
    const int num = a.nNum;
    for (int i = 0; i < num; i++) {
      merged[i] = 0;
      if (sizes) {
        sizes[2 * i] = a.pRect[i].right - a.pRect[i].left + 1;
        sizes[2 * i + 1] = a.pRect[i].bottom - a.pRect[i].top + 1;
      }
    }
    bool any = false;
    for (int i = 0; i < num; i++) {
      if (merged[i]) continue;
      rect_str& A = a.pRect[i];
      for (int k = i + 1; k < num; k++) {
        if (merged[k] || !merges(i, A, k, a.pRect[k])) continue;
        UnionInto(A, a.pRect[k]);
        merged[k] = 1;
        any = true;
      }
    }
    if (!any) return;
    a.nNum = Squeeze(a, merged);
  }
}

}  // namespace

int Doc::CombineSelf(rectARRAY& a, int dx, int dy) {
  if (a.nNum <= 1 || !a.pRect) return 0;
  const size_t n = (size_t)a.nNum;
  int32_t* sizes = (int32_t*)docseg_malloc(2 * n * sizeof(int32_t));
  uint8_t* merged = (uint8_t*)docseg_malloc(n);
  if (!sizes || !merged) {
    docseg_free(sizes);
    docseg_free(merged);
    return DOCSEG_FAILED;
  }
  MergePasses(a, merged, sizes, [&](int i, const rect_str& A, int k, const rect_str& B) {
    // Overlap with rights and bottoms exclusive, or stacked or side by side with matching sides
    // within the noted sizes.
    bool overlap = (InHalfOpen(A.left, B.left, B.right) || InHalfOpen(B.left, A.left, A.right)) &&
                   (InHalfOpen(A.top, B.top, B.bottom) || InHalfOpen(B.top, A.top, A.bottom));
    const int tx = Min(dx, Max(sizes[2 * i], sizes[2 * k]) / 2);
    const int ty = Min(dy, Max(sizes[2 * i + 1], sizes[2 * k + 1]) / 2);
    bool stacked = Abs(A.left - B.left) < tx && Abs(A.right - B.right) < tx &&
                   (Abs(A.top - B.bottom) < ty || Abs(A.bottom - B.top) < ty);
    bool beside = Abs(A.top - B.top) < ty && Abs(A.bottom - B.bottom) < ty &&
                  (Abs(A.left - B.right) < tx || Abs(A.right - B.left) < tx);
    return overlap || stacked || beside;
  });
  docseg_free(sizes);
  docseg_free(merged);
  return 0;
}

int Doc::CombineSelf_dis(rectARRAY& a, int dx, int dy) {
  if (a.nNum <= 1 || !a.pRect) return 0;
  uint8_t* merged = (uint8_t*)docseg_malloc((size_t)a.nNum);
  if (!merged) return DOCSEG_FAILED;
  MergePasses(a, merged, nullptr, [&](int, const rect_str& A, int, const rect_str& B) {
    // B meets A grown by dx and dy, rights and bottoms exclusive.
    const int gl = A.left - dx, gr = A.right + dx, gt = A.top - dy, gb = A.bottom + dy;
    bool across = InHalfOpen(B.left, gl, gr) || (B.left < gl && gl < B.right);
    bool down = InHalfOpen(B.top, gt, gb) || (B.top < gt && gt < B.bottom);
    return across && down;
  });
  docseg_free(merged);
  return 0;
}
