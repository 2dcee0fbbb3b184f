// Line finding: each block is cut into overlapping bands of about 200 columns, each band divided into
// rows, and the rows of all bands chained from left to right into row clusters, one per text line.
// In page calls characters taller than their line are erased and the block clustered again; short
// fragment lines are folded into their neighbours at the end.
#include <stdlib.h>
#include <string.h>

#include "components.h"
#include "eng20_engine.h"
#include "line_finding.h"

namespace {

// Serves both as the first capacity and as the growth step of the cluster arrays.
const int kClusterCapacity = 50;
const int kBandWidth = 200;   // columns of a band
const int kBandOverlap = 50;  // columns two neighbouring bands share

const uint8_t kLeftMask[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
const uint8_t kRightMask[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

inline int Abs(int v) { return v < 0 ? -v : v; }
// One less than the number of rows, because both edges are inclusive; where exact row counts
// matter the code adds 1 itself.
inline int Height(const _ccolarea* c) { return c->bottom - c->top; }

void BoxOf(const _ccolarea* c, tagENG20RECT* r) { CMyRectAssign(*r, c->left, c->top, c->right, c->bottom); }

// On failure the cluster is freed but not the piece, which still belongs to the caller.
CRowArea* NewCluster(_ccolarea* piece) {
  CRowArea* k = (CRowArea*)calloc(1, sizeof(CRowArea));
  if (!k) return nullptr;
  if (!ENG20_CRowAreaInit(k, kClusterCapacity, kClusterCapacity) || ENG20_CRowAreaArrayAdd(k, piece) < 0) {
    free(k->items);
    free(k);
    return nullptr;
  }
  tagENG20RECT r;
  BoxOf(piece, &r);
  CopyRect(&k->box, &r);
  // No centre is known until CalcuRightCenter runs. The value lies far above the page, so a piece
  // at row 50 is 250 rows away and ordinary row heights do not match it.
  k->centre = -200;
  return k;
}

// A return of 0 means that the piece was not taken and the caller must free it.
int AddToCluster(CRowArea* k, _ccolarea* piece) {
  if (ENG20_CRowAreaArrayAdd(k, piece) < 0) return 0;
  tagENG20RECT r;
  BoxOf(piece, &r);
  UnionRect(&k->box, &r);
  return 1;
}

// Inserts a new cluster holding the piece at index (the array's end when index is its size). A
// cluster the array refuses is freed with its piece; the piece counts as stored either way.
int InsertCluster(ENG20Array* clusters, int index, _ccolarea* piece) {
  CRowArea* k = NewCluster(piece);
  if (!k) return 0;
  int ok = index >= clusters->nSize ? ArrayAdd(clusters, k) >= 0 : ArrayInsertAt(clusters, index, k);
  if (!ok) CRowAreaFreeItem(k), free(k);
  return 1;
}

// The piece of a cluster that its next piece is compared with: the last one from an earlier band.
_ccolarea* ReferencePiece(CRowArea* k, int left) {
  // Pieces of one band share their left edge, so a different left edge marks an earlier band. When
  // there is none the first piece serves.
  for (int i = k->size - 1; i >= 1; --i)
    if (k->items[i]->left != left) return k->items[i];
  return k->items[0];
}

// Goes through the block from left to right, divides each band into rows and hands every row to
// the clusters. Centres are renewed only after a whole band, so its rows are all measured against
// the bands before it.
void BandScan(uint8_t* page, int16_t width, int16_t height, const _engrect& B, ENG20Array* clusters) {
  int W = B.right - B.left;
  int b = kBandWidth;
  for (int p = 0;;) {
    if (W < p) break;
    // With 400 columns the first band takes 0 to 199. The second starts at 150, would leave 50
    // columns over, and is widened to 300, so it runs to column 399.
    if ((W + 1) - p - b < 100) b += 100;  // the last band takes a remainder under 100 columns
    int bl = max(B.left, B.left + p), br = min(B.right, bl + b - 1);
    _engrect band = {B.top, B.bottom, (int16_t)bl, (int16_t)br};
    _engrect I;
    GetMinBox(page, width, height, band, I);
    // A band with next to no ink is divided over its full height and width instead of its ink box.
    _engrect R = I.bottom - I.top < 3 ? band : I;
    CRowDivideEng* rd = (CRowDivideEng*)malloc(sizeof(CRowDivideEng));
    if (!rd) break;
    rd->box = R;
    rd->image = page;
    rd->width = width;
    rd->height = height;
    rd->inkBox = I;
    ENG20RowNode* rows = nullptr;
    if (DoDivide(rd, &rows)) {
      for (ENG20RowNode* r = rows; r; r = r->next) {
        _ccolarea* c = (_ccolarea*)malloc(sizeof(_ccolarea));
        if (!c) break;
        // Row positions count from the top of R and are moved to page rows here.
        c->top = (int16_t)(r->start + R.top);
        c->bottom = (int16_t)(r->end + R.top);
        // Every row gets the left and right edge of the whole box, not of its own ink. The
        // clustering relies on this equal left edge to recognise pieces of one band.
        c->left = R.left;
        c->right = R.right;
        c->centre = (int16_t)(r->centre + R.top);
        // A refused piece still belongs to this loop and is freed here; the remaining rows of the
        // band are given up.
        if (!ENG20_CRowClusterAddSort(clusters, c, (c->top + c->bottom) / 2, 0)) {
          free(c);
          break;
        }
      }
      CalcuRightCenter(clusters);
      FreeRow(rows);
    }
    free(rd);
    p += b - kBandOverlap;
    // Ends the scan once the ink reaches the right edge of the block.
    if (!(R.right < B.right)) break;
  }
}

ENG20Array* NewClusterArray() {
  ENG20Array* a = (ENG20Array*)malloc(sizeof(ENG20Array));
  if (!a) return nullptr;
  if (!ArrayInit(a, kClusterCapacity, kClusterCapacity)) {
    free(a);
    return nullptr;
  }
  return a;
}

// Lines of the region from the clusters, one word per piece carrying its centre row in its flags.
int BuildLines(_regioninfo* region, ENG20Array* clusters) {
  // The largest mean piece height of any cluster, which the caller passes on as the measure for
  // fragment lines.
  int largest = 0;
  for (int i = 0; i < clusters->nSize; ++i) {
    CRowArea* k = (CRowArea*)clusters->pData[i];
    if (k->size > 0) {
      int sum = 0;
      for (int j = 0; j < k->size; ++j) sum += Height(k->items[j]);
      largest = max(largest, sum / k->size);
    }
  }
  _lineinfo** lineTail = &region->lines;
  for (int i = 0; i < clusters->nSize; ++i) {
    CRowArea* k = (CRowArea*)clusters->pData[i];
    _lineinfo* line = (_lineinfo*)calloc(1, sizeof(_lineinfo));
    if (!line) break;
    LINEINFOInit(line);
    line->box.top = k->box.top;
    line->box.bottom = k->box.bottom;
    // Lines span the full width of the region; only their top and bottom come from the cluster.
    line->box.left = region->box.left;
    line->box.right = region->box.right;
    _wordinfo** wordTail = &line->words;
    for (int j = 0; j < k->size; ++j) {
      _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
      if (!w) break;
      WORDINFOInit(w);
      _ccolarea* c = k->items[j];
      w->box.top = c->top;
      w->box.bottom = c->bottom;
      w->box.left = c->left;
      w->box.right = c->right;
      // ENG20_DelNoiseLine reads the centre back from the low 16 bits as a signed value, so the
      // flags must not be changed before it has run.
      w->flags = (uint32_t)(int32_t)c->centre;
      *wordTail = w;
      wordTail = &w->next;
      ++line->wordCount;
    }
    *lineTail = line;
    lineTail = &line->next;
    ++region->lineCount;
  }
  return largest;
}

// Copies a window of the page and returns the box of its big character in page coordinates.
// -1 when the window cannot be allocated, 0 when nothing is found.
int FindBigChar(uint8_t* page, int16_t width, int16_t height, int top, int bottom, int left, int right, _engrect* out) {
  if (right < left || bottom < top || left < 0) return 0;
  // Counts whole bytes from the one holding left to the one holding right: columns 16 to 99 take
  // 13 - 2 = 11. Both callers round left down to a multiple of 8, so the window starts on a byte
  // border.
  int bytes = (right + 8) / 8 - left / 8;
  int rows = bottom - top + 1;
  uint8_t* window = (uint8_t*)malloc((size_t)bytes * (size_t)rows);
  if (!window) return -1;
  _engrect r = {(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
  ENG20_GetImage(page, width, height, r, window);
  ENG20CNCRec rec;
  // The chain of ArrayInit calls may stop early; clearing the record first gives FreeCNCRec
  // defined fields for arrays that were not reached.
  memset(&rec, 0, sizeof(rec));
  int found = 0;
  if (ArrayInit(&rec.components, 50, 50) && ArrayInit(&rec.marks, 50, 50) && ArrayInit(&rec.spare, 50, 50)) {
    _engrect box;
    if (GetBigChar(&rec, window, right - left + 1, rows, box)) {
      out->top = (int16_t)(box.top + top);
      out->bottom = (int16_t)(box.bottom + top);
      out->left = (int16_t)(box.left + left);
      out->right = (int16_t)(box.right + left);
      found = 1;
    }
  } else {
    found = -1;
  }
  FreeCNCRec(&rec);
  free(window);
  return found;
}

}  // namespace

// Shrinks rect to the ink inside it. Without a page, with rows in the wrong order, or with fewer
// than three bytes across, rect comes back unchanged; columns 0 to 15 span two bytes and are not
// shrunk, 0 to 16 span three.
void GetMinBox(const uint8_t* page, int16_t width, int16_t height, _engrect rect, _engrect& out) {
  out = rect;
  int n = (rect.right + 8) / 8 - rect.left / 8;
  if (!page || n < 3 || rect.bottom < rect.top) return;
  // Only the part of the rectangle on the page is read.
  int top = max(rect.top, 0), bottom = min(rect.bottom, height - 1);
  int left = max(rect.left, 0), right = min(rect.right, width - 1);
  if (bottom < top || right < left) {
    // A rectangle wholly off the page collapses to the point at its top left corner.
    out.bottom = out.top;
    out.right = out.left;
    return;
  }
  int bpr = (width + 7) / 8;
  int first = left / 8, last = right / 8;
  // Eight pixels share a byte with the leftmost in the highest bit. The masks remove the columns
  // of the edge bytes that lie outside the range, so that foreign ink does not widen the box.
  uint8_t lm = kLeftMask[left & 7], rm = kRightMask[right & 7];
  if (first == last) lm = rm = (uint8_t)(lm & rm);
  auto masked = [&](const uint8_t* row, int b) -> uint8_t {
    uint8_t v = row[b];
    if (b == first) v &= lm;
    if (b == last) v &= rm;
    return v;
  };
  // Starts with left beyond right, which stands for no ink; the test after the loop relies on it.
  int inkLeft = right + 1, inkRight = left - 1;
  {
    // OR of all rows, byte by byte.
    for (int b = first; b <= last; ++b) {
      uint8_t v = 0;
      for (int y = top; y <= bottom; ++y) v |= page[(size_t)y * bpr + b];
      v = (uint8_t)(v & (b == first ? lm : 0xFF) & (b == last ? rm : 0xFF));
      // Besides skipping empty columns this protects the bit counts below, which are undefined for
      // 0.
      if (!v) continue;
      // The byte is widened to 32 bits, hence the 24. For 0x2C there are 26 leading zeros, giving
      // column 2, and 2 trailing zeros, giving column 5.
      int hiBit = __builtin_clz((unsigned)v) - 24;      // first set column in the byte
      int loBit = 7 - __builtin_ctz((unsigned)v);       // last set column in the byte
      if (inkLeft > right) inkLeft = b * 8 + hiBit;
      inkRight = b * 8 + loBit;
    }
  }
  if (inkLeft > inkRight) {
    // No ink gives a single point, so bottom - top is 0 and callers see it as too low to hold
    // rows.
    out.top = out.bottom = rect.top;
    out.left = out.right = rect.left;
    return;
  }
  int inkTop = top, inkBottom = bottom;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* row = page + (size_t)y * bpr;
    bool any = false;
    for (int b = first; b <= last && !any; ++b) any = masked(row, b) != 0;
    if (any) {
      inkTop = y;
      break;
    }
  }
  // Needs no test for failure, since row inkTop is known to hold ink.
  for (int y = bottom; y >= inkTop; --y) {
    const uint8_t* row = page + (size_t)y * bpr;
    bool any = false;
    for (int b = first; b <= last && !any; ++b) any = masked(row, b) != 0;
    if (any) {
      inkBottom = y;
      break;
    }
  }
  out.top = (int16_t)inkTop;
  out.bottom = (int16_t)inkBottom;
  out.left = (int16_t)inkLeft;
  out.right = (int16_t)inkRight;
}

// Returns null when the storage cannot be had or the capacity is 0; the area is then empty with
// capacity 0 and can still grow on the first add.
_ccolarea** ENG20_CRowAreaInit(CRowArea* area, int capacity, int growBy) {
  area->growBy = growBy;
  area->size = 0;
  area->capacity = 0;
  area->items = capacity > 0 ? (_ccolarea**)malloc(sizeof(_ccolarea*) * (size_t)capacity) : nullptr;
  if (area->items) area->capacity = capacity;
  CMyRectAssign(area->box, 0, 0, 0, 0);
  area->centre = -200;
  return area->items;
}

// Grows by n, or by growBy when n is not positive. The old storage is released only after the
// copy, so a failure leaves the area as it was.
int ENG20_CRowAreaArrayIncrease(CRowArea* area, int n) {
  int step = n > 0 ? n : area->growBy;
  if (step <= 0) return 0;
  _ccolarea** grown = (_ccolarea**)malloc(sizeof(_ccolarea*) * ((size_t)area->capacity + (size_t)step));
  if (!grown) return 0;
  if (area->size > 0) memcpy(grown, area->items, sizeof(_ccolarea*) * (size_t)area->size);
  free(area->items);
  area->items = grown;
  area->capacity += step;
  return 1;
}

// Returns the index of the stored piece, or -1 when the area cannot grow. From then on the area
// owns the piece.
int ENG20_CRowAreaArrayAdd(CRowArea* area, _ccolarea* piece) {
  if (area->size >= area->capacity && !ENG20_CRowAreaArrayIncrease(area, 0)) return -1;
  area->items[area->size] = piece;
  return area->size++;
}

// Frees the pieces and their array but not the CRowArea itself, which the caller releases.
void CRowAreaFreeItem(CRowArea* area) {
  if (!area) return;
  for (int i = 0; i < area->size; ++i) free(area->items[i]);
  free(area->items);
  area->items = nullptr;
  area->size = 0;
  area->capacity = 0;
}

// Empties the array but keeps its storage, while DeleteCRowCluster gives up that and the array
// too.
void CRowClusterFreeItem(ENG20Array* clusters) {
  if (!clusters) return;
  for (int i = 0; i < clusters->nSize; ++i) {
    CRowArea* k = (CRowArea*)clusters->pData[i];
    CRowAreaFreeItem(k);
    free(k);
  }
  clusters->nSize = 0;
}

void DeleteCRowCluster(ENG20Array* clusters) {
  if (!clusters) return;
  CRowClusterFreeItem(clusters);
  ArrayTerm(clusters);
  free(clusters);
}

// Puts a row into the cluster it continues or opens a new one in top-to-bottom order. The return
// is 0 only when the piece was not taken and remains the caller's.
int ENG20_CRowClusterAddSort(ENG20Array* clusters, _ccolarea* c, int m, int) {
  if (clusters->nSize == 0) return InsertCluster(clusters, 0, c);
  int T = c->top, Bt = c->bottom, L = c->left;
  int index = -1;
  _ccolarea* ref = nullptr;
  for (int i = 0; i < clusters->nSize; ++i) {
    _ccolarea* r = ReferencePiece((CRowArea*)clusters->pData[i], L);
    // Stops at the first cluster whose reference piece reaches down to the top of the new one.
    // Only this cluster K and the one below it, S, are considered further.
    if (r->bottom >= T) {
      index = i;
      ref = r;
      break;
    }
  }
  // The piece lies below all reference pieces and becomes the last line.
  if (index < 0) return InsertCluster(clusters, clusters->nSize, c);
  CRowArea* K = (CRowArea*)clusters->pData[index];
  CRowArea* S = index + 1 < clusters->nSize ? (CRowArea*)clusters->pData[index + 1] : nullptr;
  int hN = Bt - T + 1, hRef = ref->bottom - ref->top + 1;
  int d = Abs(m - K->centre);
  _ccolarea* s = S ? S->items[S->size - 1] : nullptr;
  int hS = s ? s->bottom - s->top + 1 : 0;
  int gap = s ? s->top - ref->bottom + 1 : 0;
  int dS = S ? Abs(m - S->centre) : 0;
  // Near means within half the larger height: with heights 30 and 40 the middle of the piece must
  // be less than 20 rows from the centre of K.
  if (d < max(hN, hRef) / 2) {
    if (!S || dS >= max(hN, hS) / 2) return AddToCluster(K, c);
    // K and S lie so close that they may be parts of one line, and the piece is under two thirds
    // of the taller one, so the nearer centre decides.
    if (Abs(K->centre - S->centre) < max(hRef, hS) / 2 && 3 * hN < 2 * max(hRef, hS))
      return AddToCluster(dS < d ? S : K, c);
    // Both clusters are near. One whose piece still reaches past the left edge of the new piece
    // overlaps it and is preferred to one that ended before; if that does not decide, the piece's
    // own centre row does.
    if (L < ref->right && L >= s->right) return AddToCluster(K, c);
    if (L >= ref->right && L < s->right) return AddToCluster(S, c);
    int x = c->centre;
    return AddToCluster(Abs(x - S->centre) < Abs(x - K->centre) ? S : K, c);
  }
  // Not near K, but too tall to fit between K and S as a line of its own. With ref ending at row
  // 100 and s starting at 110 the gap is 11, so a piece with bottom - top of 20 joins the nearer
  // one (11 < 18).
  if (S && gap < (Bt - T) - 2 && ref->top < Bt) return AddToCluster(dS < d ? S : K, c);
  // The new line goes below K if the middle of ref lies above the bottom of the piece, otherwise
  // before K.
  return InsertCluster(clusters, (ref->top + ref->bottom) / 2 < Bt ? index + 1 : index, c);
}

// Sets each centre from the pieces of its last band only, so that the clusters can follow a
// sloping line. Two pieces of one band at rows 40 to 52 and 56 to 70 give (40 + 70) / 2 = 55.
void CalcuRightCenter(ENG20Array* clusters) {
  for (int i = 0; i < clusters->nSize; ++i) {
    CRowArea* k = (CRowArea*)clusters->pData[i];
    if (k->size == 0) continue;
    _ccolarea* last = k->items[k->size - 1];
    int j = k->size - 1;
    while (j > 0 && k->items[j - 1]->left == last->left) --j;
    k->centre = (k->items[j]->top + last->bottom) / 2;
  }
}

// Erases large characters from the page image itself. A return of 1 means that the clusters no
// longer match the page and must be built again.
int HandleBigChar(ENG20Array* clusters, uint8_t* page, int16_t width, int16_t height) {
  int erased = 0;
  for (int ci = 0; ci < clusters->nSize; ++ci) {
    CRowArea* K = (CRowArea*)clusters->pData[ci];
    if (K->size < 3) continue;
    int rowH = K->box.bottom - K->box.top;
    int left0 = K->box.left / 8 * 8;
    // Pair search: two tall pieces of one band in the line mean a character spanning both.
    for (int i = 1; i < K->size - 1;) {
      _ccolarea* a = K->items[i];
      int ha = Height(a);
      if (ha < 15) {
        ++i;
        continue;
      }
      // Steps over low pieces of the same band to the next tall one; if the band ends first, j
      // stops at the next band.
      int j = i + 1;
      while (j < K->size && K->items[j]->left == a->left && Height(K->items[j]) < 16) ++j;
      if (j < K->size && K->items[j]->left == a->left) {
        int hb = Height(K->items[j]);
        // The two pieces count as a pair only if their heights differ by less than half of the
        // taller one.
        if (Abs(hb - ha) < max(ha, hb) / 2) {
          int right = a->left;
          // Near the line start the window is widened to two line heights, as far as the line
          // reaches, so that a wide character fits in.
          if (a->left < left0 + 2 * rowH) right = min(K->box.right, left0 + 2 * rowH);
          _engrect box;
          int found = FindBigChar(page, width, height, K->box.top, K->box.bottom, left0, right, &box);
          if (found > 0) {
            if (rowH / 2 < box.bottom - box.top) {
              ENG20_EraseImage(page, width, height, box);
              erased = 1;
            }
            break;
          }
        }
      }
      // The piece that ended the search becomes the next first piece, so each tall piece can also
      // pair with the one after it.
      i = j;
    }
    // Last-item test: a last piece as tall as the whole line and much taller than the others.
    _ccolarea* z = K->items[K->size - 1];
    int hz = Height(z);
    if (hz >= rowH - 1) {
      int hm = 0;
      for (int i = 0; i < K->size - 1; ++i) hm = max(hm, Height(K->items[i]));
      // Small lines are left out, and the last piece must exceed one and a half times the tallest
      // other: at hm = 30 it takes 46 rows.
      if (hm >= 21 && (3 * hm) / 2 < hz) {
        int start = z->left / 8 * 8;
        // A narrow last piece gets a window two line heights wide: with rowH = 50 and a piece at
        // 400 to 460 the start moves to 360, but not left of the line.
        if (z->right - 2 * rowH < start) start = max(K->box.left, z->right - 2 * rowH) / 8 * 8;
        _engrect box;
        int found = FindBigChar(page, width, height, K->box.top, K->box.bottom, start, z->right, &box);
        if (found < 0) return erased;
        // Requires more than five sixths of the line height, so over 50 rows at rowH = 60.
        if (found > 0 && 5 * rowH < 6 * (box.bottom - box.top)) {
          ENG20_EraseImage(page, width, height, box);
          erased = 1;
        }
      }
    }
  }
  return erased;
}

// Folds a low line into the line before or after it when it lies inside that one. H is the largest
// mean piece height, and lines of at least two thirds of it stay: 30 rows at H = 45. Regions up to
// 400 columns wide are not touched.
void ENG20_DelNoiseLine(_regioninfo** regionRef, int H) {
  if (!regionRef) return;
  int thr = (2 * H) / 3;
  for (_regioninfo* region = *regionRef; region; region = region->next) {
    if (region->box.right - region->box.left < 401 || region->lineCount < 2) continue;
    _lineinfo* prev = nullptr;
    for (_lineinfo* L = region->lines; L;) {
      _lineinfo* next = L->next;
      if (L->box.bottom - L->box.top >= thr) {
        prev = L;
        L = next;
        continue;
      }
      _lineinfo* host = nullptr;
      _lineinfo* candidates[2] = {prev, next};
      // The line before is tried first, and the one after only if that does not fit.
      for (_lineinfo* Q : candidates) {
        if (!Q || host) continue;
        if (!(Q->box.top - 2 <= L->box.top && L->box.bottom <= Q->box.bottom + 2)) continue;
        for (_wordinfo* w = Q->words; w; w = w->next) {
          int c = (int16_t)(w->flags & 0xFFFF);
          // One word of the host must cover the fragment within 2 rows, and its centre row must
          // fall inside the fragment or lie within a quarter of the word's height from the word's
          // middle.
          if (w->box.top - 2 <= L->box.top && L->box.bottom <= w->box.bottom + 2 &&
              ((L->box.top < c && c < L->box.bottom) ||
               (w->box.bottom - w->box.top) >= 4 * Abs(c - (w->box.top + w->box.bottom) / 2))) {
            host = Q;
            break;
          }
        }
      }
      bool folded = false;
      // A fragment of several words must not have more than a third of the host's words, or it
      // counts as a line of its own.
      if (host && !(L->wordCount > 1 && L->wordCount > host->wordCount / 3)) {
        int qh = host->box.bottom - host->box.top;
        if (L->box.bottom - L->box.top < 2 * qh / 3) {
          int g = max(qh / 4, 10);
          // Counts host words set well in from the host's top or bottom, by more than a quarter of
          // its height and at least 10 rows. Too many of them prevent the folding: a one-word
          // fragment in a host of 9 words allows 3.
          int offset = 0;
          for (_wordinfo* w = host->words; w; w = w->next)
            if (w->box.top - host->box.top > g || host->box.bottom - w->box.bottom > g) ++offset;
          if (max(L->wordCount, host->wordCount / 3) >= offset) {
            for (_wordinfo* lw = L->words; lw; lw = lw->next)
              for (_wordinfo* w = host->words; w; w = w->next)
                if (w->box.left >= lw->box.left) {
                  // Each fragment word stretches the first host word that starts at or right of
                  // it, upwards and downwards only. A fragment word with no such partner is
                  // dropped with its line.
                  w->box.top = (int16_t)min(w->box.top, lw->box.top);
                  w->box.bottom = (int16_t)max(w->box.bottom, lw->box.bottom);
                  host->box.top = (int16_t)min(host->box.top, w->box.top);
                  host->box.bottom = (int16_t)max(host->box.bottom, w->box.bottom);
                  break;
                }
            if (prev)
              prev->next = next;
            else
              region->lines = next;
            LINEINFOTerm(L);
            free(L);
            --region->lineCount;
            folded = true;
          }
        }
      }
      // After a fold prev stays where it is, because L has been freed.
      if (!folded) prev = L;
      L = next;
    }
  }
}

// Averages only the words taller than two thirds of the line, so that low pieces do not pull the
// mean down; without such words the line height stands in.
void ENG20_GetLineSliceHei(_lineinfo* line, int* lineHeight, int* meanWordHeight) {
  int h = line->box.bottom - line->box.top;
  *lineHeight = h;
  int sum = 0, n = 0;
  for (_wordinfo* w = line->words; w; w = w->next)
    if (w->box.bottom - w->box.top > (2 * h) / 3) {
      sum += w->box.bottom - w->box.top;
      ++n;
    }
  *meanWordHeight = n ? sum / n : h;
}

// Joins two successive one-word lines when together they are about as tall as the words of the
// line above, as happens when one short line was split across its height.
void ENG20_CmbnShortLine(_regioninfo* region) {
  for (; region; region = region->next) {
    if (region->lineCount < 3 || !region->lines) continue;
    _lineinfo* prev = region->lines;
    for (_lineinfo* cur = prev->next; cur && cur->next; prev = cur, cur = cur->next) {
      _lineinfo* next = cur->next;
      if (prev->wordCount < 2 || cur->wordCount != 1 || next->wordCount != 1) continue;
      int lineH, h;
      ENG20_GetLineSliceHei(prev, &lineH, &h);
      // The tolerance is a sixth of h but at least 5 rows: at h = 42 a joint height of 35 to 49 is
      // accepted.
      if (Abs(next->box.bottom - cur->box.top - h) > max(h / 6, 5)) continue;
      cur->box.bottom = next->box.bottom;
      if (cur->words) cur->words->box.bottom = next->box.bottom;
      cur->next = next->next;
      LINEINFOTerm(next);
      free(next);
      --region->lineCount;
    }
  }
}

// Gives one region per block in the order of the blocks, also for blocks without lines. If a
// region cannot be allocated, those built so far are returned.
_regioninfo* ENG20_LineSeg(uint8_t* page, int16_t width, int16_t height, _recblock* blocks, TGlobalData* g) {
  if (!blocks || !page || width <= 0 || height <= 0) return nullptr;
  _regioninfo* head = nullptr;
  _regioninfo** tail = &head;
  for (_recblock* blk = blocks; blk; blk = blk->next) {
    _regioninfo* region = (_regioninfo*)calloc(1, sizeof(_regioninfo));
    if (!region) break;
    RGNINFOInit(region);
    // Blocks come from outside: only their part on the page is read.
    _engrect box = {(int16_t)max(blk->box.top, 0), (int16_t)min(blk->box.bottom, height - 1),
                    (int16_t)max(blk->box.left, 0), (int16_t)min(blk->box.right, width - 1)};
    if (box.bottom < box.top || box.right < box.left) {
      region->box = {box.top, box.top, box.left, box.left};
      *tail = region;
      tail = &region->next;
      continue;
    }
    _engrect B;
    GetMinBox(page, width, height, box, B);
    region->box = B;
    if (B.bottom - B.top < 3) {
      *tail = region;
      tail = &region->next;
      continue;
    }
    ENG20Array* clusters = NewClusterArray();
    int largest = 0;
    if (clusters) {
      BandScan(page, width, height, B, clusters);
      // The second scan uses the same box B on the changed page and is not checked for large
      // characters again.
      if (g && g->lineMode == 0 && HandleBigChar(clusters, page, width, height)) {
        DeleteCRowCluster(clusters);
        clusters = NewClusterArray();
        if (clusters) BandScan(page, width, height, B, clusters);
      }
      if (clusters) largest = BuildLines(region, clusters);
    }
    *tail = region;
    tail = &region->next;
    // The new region is still the last of the list, so both passes, which follow next, work on it
    // alone.
    ENG20_DelNoiseLine(&region, largest);
    ENG20_CmbnShortLine(region);
    // BuildLines copied all positions into words, so the pieces can go; a null array from a failed
    // allocation is accepted as well.
    DeleteCRowCluster(clusters);
  }
  return head;
}
