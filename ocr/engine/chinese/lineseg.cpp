// Text lines of a block: ink box, overlapping bands divided by projection, their pieces clustered
// into lines, the whole-block division for large text, thin noise lines folded in and split lines
// joined; the result as line records with their component rectangles.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cassert>

#include "cnocr_rowseg.h"

void SSLICEINFOInit(_sliceinfo_t* s) { s->next = nullptr; }
void LINEINFOInit(_lineinfo_t* l) {
  l->count = 0;
  l->slices = nullptr;
  l->next = nullptr;
}
void RGNINFOInit(_regioninfo_t* r) {
  r->count = 0;
  r->lines = nullptr;
  r->next = nullptr;
}

static void FreeSlices(_sliceinfo_t* s) {
  while (s) {
    _sliceinfo_t* n = s->next;
    free(s);
    s = n;
  }
}

void LINEINFOFree(_lineinfo_t* list) {
  while (list) {
    _lineinfo_t* n = list->next;
    FreeSlices(list->slices);
    free(list);
    list = n;
  }
}

void RGNINFOFree(_regioninfo_t* list) {
  while (list) {
    _regioninfo_t* n = list->next;
    LINEINFOFree(list->lines);
    free(list);
    list = n;
  }
}

void LINEInit(_line* l) { l->next = nullptr; }
void BLOCKLINEInit(_blockline* b) {
  b->lines = nullptr;
  b->next = nullptr;
}

void FreeBLOCKLine(_blockline* list) {
  while (list) {
    _blockline* n = list->next;
    for (_line* l = list->lines; l;) {
      _line* ln = l->next;
      free(l);
      l = ln;
    }
    free(list);
    list = n;
  }
}
void BLOCKLINEFree(_blockline* list) { FreeBLOCKLine(list); }


static bool RowHasInk(const uint8_t* row, int64_t left, int64_t right) {
  int64_t fb = left / 8, lb = right / 8;
  for (int64_t b = fb; b <= lb; b++) {
    uint8_t m = 0xFF;
    if (b == fb) m &= kCnMaskFrom[left & 7];
    if (b == lb) m &= kCnMaskTo[right & 7];
    if (row[b] & m) return true;
  }
  return false;
}

static bool ColHasInk(const uint8_t* image, size_t stride, int64_t x, int64_t top, int64_t bottom) {
  uint8_t bit = (uint8_t)(0x80 >> (x & 7));
  for (int64_t y = top; y <= bottom; y++)
    if (image[(size_t)y * stride + (size_t)(x / 8)] & bit) return true;
  return false;
}

tagRECT MiniImgRgn(const uint8_t* image, tagRECT rect, int height, int width) {
  if (rect.right < rect.left || rect.bottom < rect.top) return rect;
  // The caller's rectangle lies on the page; clip all the same so a stray block reads no foreign bytes.
  if (rect.left < 0) rect.left = 0;
  if (rect.top < 0) rect.top = 0;
  if (rect.right > width - 1) rect.right = width - 1;
  if (rect.bottom > height - 1) rect.bottom = height - 1;
  tagRECT none = {0, 0, 0, 0};
  if (rect.right < rect.left || rect.bottom < rect.top) return none;
  size_t stride = ((size_t)width + 7) / 8;
  int64_t top = rect.top, bottom = rect.bottom;
  while (top <= rect.bottom && !RowHasInk(image + (size_t)top * stride, rect.left, rect.right)) top++;
  if (top > rect.bottom) return none;
  while (!RowHasInk(image + (size_t)bottom * stride, rect.left, rect.right)) bottom--;
  int64_t left = rect.left, right = rect.right;
  while (!ColHasInk(image, stride, left, top, bottom)) left++;
  while (!ColHasInk(image, stride, right, top, bottom)) right--;
  return tagRECT{left, top, right, bottom};
}

// Across extent of a line or slice: top/bottom for rows, left/right for columns.
static int AcrossStart(const _lineinfo_t* l, bool v) { return v ? l->left : l->top; }
static int AcrossEnd(const _lineinfo_t* l, bool v) { return v ? l->right : l->bottom; }
static int SAcrossStart(const _sliceinfo_t* s, bool v) { return v ? s->left : s->top; }
static int SAcrossEnd(const _sliceinfo_t* s, bool v) { return v ? s->right : s->bottom; }

int GetLineSliceHei(_lineinfo_t* line, int vertical, int* thickness, int* meanSliceThickness) {
  int t = vertical ? line->right - line->left : line->bottom - line->top;
  int sum = 0, n = 0;
  for (_sliceinfo_t* s = line->slices; s; s = s->next) {
    if (s->bottom - s->top > (2 * t) / 3) {
      sum += vertical ? s->right - s->left : s->bottom - s->top;
      n++;
    }
  }
  int mean = n ? sum / n : t;
  if (thickness) *thickness = t;
  if (meanSliceThickness) *meanSliceThickness = mean;
  return mean;
}

static bool Contained(const _lineinfo_t* k, const _lineinfo_t* p, bool v) {
  return AcrossStart(k, v) >= AcrossStart(p, v) - 2 && AcrossEnd(k, v) <= AcrossEnd(p, v) + 2;
}

// Whether thin line k may be folded into target (the refusals of the noise-line rule).
static bool MayFold(const _lineinfo_t* k, const _lineinfo_t* target, bool v) {
  int kt = AcrossEnd(k, v) - AcrossStart(k, v);
  int t = AcrossEnd(target, v) - AcrossStart(target, v);
  if (k->count != 1 && k->count > target->count / 3) return false;
  if (kt >= (2 * t) / 3) return false;
  int m = t < 40 ? 10 : t / 4;
  int off = 0;
  for (const _sliceinfo_t* s = target->slices; s; s = s->next)
    if (SAcrossStart(s, v) - AcrossStart(target, v) > m || AcrossEnd(target, v) - SAcrossEnd(s, v) > m) off++;
  int limit = target->count / 3 > k->count ? target->count / 3 : k->count;
  return off <= limit;
}

static void FoldInto(_lineinfo_t* k, _lineinfo_t* target, bool v) {
  for (_sliceinfo_t* ks = k->slices; ks; ks = ks->next) {
    int kAlong = v ? ks->top : ks->left;
    for (_sliceinfo_t* ts = target->slices; ts; ts = ts->next) {
      int tAlong = v ? ts->top : ts->left;
      if (tAlong < kAlong) continue;
      if (v) {
        if (ks->left < ts->left) ts->left = ks->left;
        if (ks->right > ts->right) ts->right = ks->right;
        if (ts->left < target->left) target->left = ts->left;
        if (ts->right > target->right) target->right = ts->right;
      } else {
        if (ks->top < ts->top) ts->top = ks->top;
        if (ks->bottom > ts->bottom) ts->bottom = ks->bottom;
        if (ts->top < target->top) target->top = ts->top;
        if (ts->bottom > target->bottom) target->bottom = ts->bottom;
      }
      break;
    }
  }
}

void DelNoiseLine(_regioninfo_t** regions, int meanThickness, int type) {
  bool v = (type & 1) != 0;
  int t0 = (2 * meanThickness) / 3;
  for (_regioninfo_t* rg = regions ? *regions : nullptr; rg; rg = rg->next) {
    int along = v ? rg->bottom - rg->top : rg->right - rg->left;
    if (along < 401 || rg->count < 2) continue;
    _lineinfo_t* prev = nullptr;
    _lineinfo_t** link = &rg->lines;
    while (*link) {
      _lineinfo_t* k = *link;
      if (AcrossEnd(k, v) - AcrossStart(k, v) >= t0) {
        prev = k;
        link = &k->next;
        continue;
      }
      _lineinfo_t* target = nullptr;
      if (prev && Contained(k, prev, v)) {
        target = prev;
      } else {
        if (!k->next) break;
        if (Contained(k, k->next, v)) target = k->next;
      }
      if (!target || !MayFold(k, target, v)) {
        prev = k;
        link = &k->next;
        continue;
      }
      FoldInto(k, target, v);
      *link = k->next;
      k->next = nullptr;
      LINEINFOFree(k);
      rg->count--;
    }
  }
}

void CmbnShortLine(_regioninfo_t* regions, int vertical) {
  bool v = vertical != 0;
  for (_regioninfo_t* rg = regions; rg; rg = rg->next) {
    _lineinfo_t* p = rg->lines;
    while (p && p->next && p->next->next) {
      _lineinfo_t* k = p->next;
      _lineinfo_t* n = k->next;
      int s = GetLineSliceHei(p, vertical, nullptr, nullptr);
      int tol = s < 30 ? 5 : s / 6;
      if (p->count >= 2 && k->count == 1 && n->count == 1 && abs((AcrossEnd(n, v) - AcrossStart(k, v)) - s) <= tol) {
        if (v) {
          k->right = n->right;
          k->slices->right = n->right;
        } else {
          k->bottom = n->bottom;
          k->slices->bottom = n->bottom;
        }
        k->next = n->next;
        n->next = nullptr;
        LINEINFOFree(n);
        rg->count--;
        p = k;
      } else {
        p = k;
      }
    }
  }
}

// Adds the row nodes of one division as pieces spanning [alongStart, alongEnd] across the given offset.
static void AddPieces(_crowcluster* c, _rownode* rows, int offset, int alongStart, int alongEnd) {
  for (_rownode* n = rows; n; n = n->next) {
    _shortrect* r = (_shortrect*)malloc(sizeof(_shortrect));
    if (!r) break;
    *r = _shortrect{(int16_t)(n->start + offset), (int16_t)(n->end + offset), (int16_t)alongStart,
                    (int16_t)alongEnd};
    if (!CRowClusterAddSort(c, r, (r->top + r->bottom) / 2, (r->top + r->bottom) / 2)) {
      free(r);
      break;
    }
  }
  CRowClusterCalcuRightCenter(c);
}

static int AreaMeanThickness(const _crowarea* a) {
  int sum = 0, n = 0;
  for (int i = 0; i < a->count; i++) {
    sum += a->items[i]->bottom - a->items[i]->top;
    n++;
  }
  return n ? sum / n : 0;
}

// Lines of the cluster into the region; false when a record could not be allocated.
static void ClusterToLines(const _crowcluster* c, const _reccnblock* b, _regioninfo_t* rg) {
  bool v = b->type != 0;
  _lineinfo_t** tail = &rg->lines;
  for (int i = 0; i < c->count; i++) {
    const _crowarea* a = c->items[i];
    if (!a || a->count == 0) continue;
    _lineinfo_t* l = (_lineinfo_t*)malloc(sizeof(_lineinfo_t));
    if (!l) return;
    LINEINFOInit(l);
    if (v) {
      l->left = (int16_t)a->box.top;
      l->right = (int16_t)a->box.bottom;
      l->top = (int16_t)b->top;
      l->bottom = (int16_t)b->bottom;
    } else {
      l->top = (int16_t)a->box.top;
      l->bottom = (int16_t)a->box.bottom;
      l->left = (int16_t)b->left;
      l->right = (int16_t)b->right;
    }
    *tail = l;
    tail = &l->next;
    rg->count++;
    _sliceinfo_t** stail = &l->slices;
    _sliceinfo_t* last = nullptr;
    for (int k = 0; k < a->count; k++) {
      const _shortrect* r = a->items[k];
      if (last && r->right == last->right) {
        last->bottom = r->bottom;
        continue;
      }
      _sliceinfo_t* s = (_sliceinfo_t*)malloc(sizeof(_sliceinfo_t));
      if (!s) break;
      SSLICEINFOInit(s);
      // Slices are built in (across-start, across-end, along-start, along-end) order in the
      // top/bottom/left/right fields and turned for columns below.
      s->top = r->top;
      s->bottom = r->bottom;
      s->left = (int16_t)(last ? r->left + 50 : r->left);
      s->right = r->right;
      *stail = s;
      stail = &s->next;
      last = s;
      l->count++;
    }
    if (v)
      for (_sliceinfo_t* s = l->slices; s; s = s->next) {
        _sliceinfo_t t = *s;
        s->top = t.left;
        s->bottom = t.right;
        s->left = t.top;
        s->right = t.bottom;
      }
  }
}

// Band division of the ink box m into the cluster.
static void DivideBands(uint8_t* image, int16_t width, int16_t height, const tagRECT& m, bool v, _crowcluster* c) {
  int64_t extent = v ? m.bottom - m.top + 1 : m.right - m.left + 1;
  int64_t len = 200, o = 0;
  for (;;) {
    if (extent - o - len < 100) len += 100;
    int64_t s = (v ? m.top : m.left) + o;
    int64_t far = v ? m.bottom : m.right;
    int64_t e = s + len - 1 < far ? s + len - 1 : far;
    _crowdivide d;
    d.image = image;
    d.width = width;
    d.height = height;
    if (v) {
      d = _crowdivide{(int16_t)s, (int16_t)e, (int16_t)m.left, (int16_t)m.right, 0, image, width, height};
    } else {
      d = _crowdivide{(int16_t)m.top, (int16_t)m.bottom, (int16_t)s, (int16_t)e, 1, image, width, height};
    }
    _rownode* rows = nullptr;
    if (CRowDivide_DoDivide(&d, &rows)) AddPieces(c, rows, (int)(v ? m.left : m.top), (int)s, (int)e);
    CRowDivide_FreeRow(rows);
    o += len - 50;
    if (e >= far || o >= extent) break;
  }
}

// The whole-block division finds its rows in the projection of the whole width, so a short row (a word
// alone on its line) between full rows can stay under its threshold and fall into the gap between two
// rows. A band piece that lies in such a gap (no row of the whole division over more than a quarter of
// its thickness) is that row; it is kept in the division as a piece of its own.
static void KeepRowsBetweenWholeRows(const _crowcluster* bands, _crowcluster* whole) {
  int added = 0;
  for (int i = 0; i < bands->count; i++) {
    const _crowarea* a = bands->items[i];
    for (int k = 0; a && k < a->count; k++) {
      const _shortrect* p = a->items[k];
      int thick = p->bottom - p->top;
      if (thick < 8) continue;
      bool covered = false;  // a piece kept before covers the same row's pieces of the next bands
      for (int j = 0; j < whole->count && !covered; j++) {
        const _crowarea* w = whole->items[j];
        for (int q = 0; w && q < w->count && !covered; q++) {
          const _shortrect* r = w->items[q];
          if (r->left > p->right || r->right < p->left) continue;
          int over = (r->bottom < p->bottom ? r->bottom : p->bottom) - (r->top > p->top ? r->top : p->top);
          covered = 4 * over > thick;
        }
      }
      if (covered) continue;
      _shortrect* copy = (_shortrect*)malloc(sizeof(_shortrect));
      if (!copy) break;
      *copy = *p;
      if (!CRowClusterAddSort(whole, copy, (copy->top + copy->bottom) / 2, (copy->top + copy->bottom) / 2)) {
        free(copy);
        break;
      }
      added++;
    }
  }
  if (added) CRowClusterCalcuRightCenter(whole);
}

// The whole-block division of the ink box, replacing the band cluster when it holds more lines.
static void WholeFallback(uint8_t* image, int16_t width, int16_t height, const tagRECT& m, bool v,
                          _crowcluster* c) {
  _crowdivide d = {(int16_t)m.top, (int16_t)m.bottom, (int16_t)m.left, (int16_t)m.right, v ? 0 : 1,
                   image, width, height};
  _rownode* rows = nullptr;
  int res = CRowDivide_DoDivideWhole(&d, &rows, 1);
  if (res == 0) {
    CRowDivide_FreeRow(rows);
    return;
  }
  _crowcluster second;
  CRowClusterInit(&second);
  CRowClusterSetLayoutType(&second, v);
  if (second.items)
    AddPieces(&second, rows, (int)(v ? m.left : m.top), (int)(v ? m.top : m.left), (int)(v ? m.bottom : m.right));
  CRowDivide_FreeRow(rows);
  bool take = second.count > 0 && ((!v && second.count >= (2 * c->count) / 3) || (v && second.count > c->count) ||
                                   res == 2);
  if (take) {
    KeepRowsBetweenWholeRows(c, &second);
    CRowClusterFree(c);
    *c = second;
  } else {
    CRowClusterFree(&second);
  }
}

// A band in which the rows touch (tall brackets or bars standing over each other, descenders on the
// ascenders of the next row) divides into a piece spanning two or more rows, and the area it joins
// then makes one line over several rows, whose image holds parts of its neighbours; the clustering
// then also leaves row pieces in the area beside their row, a row in two areas, or a short row in
// the area of the row it touches. The row height is the median piece thickness, and each area's
// core rows are the medians of its pieces no thicker than 1.3 row heights (one such piece of half a
// row or more counts). A short row hidden in an area gets an area of its own (OpenHiddenRow); a
// piece more than one and a half row heights thick whose extent is the core rows of two or more
// consecutive areas is cut between them, each part going to the area of its row; a row piece
// outside its area's core rows and inside those of a near area above or below moves there; and two
// consecutive areas whose core rows overlap by more than half become one.
static int MedianOf(int* v, int n) {
  std::nth_element(v, v + n / 2, v + n);
  return v[n / 2];
}

// Adds r to the area among its pieces in along order (by across-start within a band); false when the
// area could not grow (r is then not taken).
static bool InsertInAlongOrder(_crowarea* a, _shortrect* r) {
  if (CRowAreaArrayAdd(a, r) < 0) return false;
  int k = a->count - 1;
  while (k > 0 &&
         (a->items[k - 1]->left > r->left || (a->items[k - 1]->left == r->left && a->items[k - 1]->top > r->top))) {
    a->items[k] = a->items[k - 1];
    k--;
  }
  a->items[k] = r;
  return true;
}

static void AreaBoxFromPieces(_crowarea* a) {
  for (int k = 0; k < a->count; k++) {
    tagRECT b = {a->items[k]->left, a->items[k]->top, a->items[k]->right, a->items[k]->bottom};
    if (k == 0)
      a->box = b;
    else
      UnionRect(&a->box, &b);
  }
}

// How far along the text the area's pieces other than p come to p (a large value for none).
static int AlongDistance(const _crowarea* a, const _shortrect* p) {
  int best = 1 << 30;
  for (int k = 0; k < a->count; k++) {
    const _shortrect* q = a->items[k];
    if (q == p) continue;
    const int d = abs(q->left - p->left);
    if (d < best) best = d;
  }
  return best;
}

// Takes piece k out of the area's list (the caller keeps or frees it).
static void DropPiece(_crowarea* a, int k) {
  for (int q = k + 1; q < a->count; q++) a->items[q - 1] = a->items[q];
  a->count--;
}

// Whether the core rows of areas i and j overlap by more than half the thinner of the two.
static bool SameRow(const int* coreTop, const int* coreBottom, int i, int j) {
  const int lo = coreTop[j] > coreTop[i] ? coreTop[j] : coreTop[i];
  const int hi = coreBottom[j] < coreBottom[i] ? coreBottom[j] : coreBottom[i];
  const int hj = coreBottom[j] - coreTop[j], hk = coreBottom[i] - coreTop[i];
  return 2 * (hi - lo) > (hj < hk ? hj : hk);
}

// The core rows of every area: the medians of its pieces no thicker than 1.3 row heights h; a single
// such piece counts when it is at least half a row thick (a row of one band beside merged ones); -1
// for an area without.
static void Cores(const _crowcluster* c, int h, int* coreTop, int* coreBottom) {
  for (int i = 0; i < c->count; i++) {
    coreTop[i] = coreBottom[i] = -1;
    const _crowarea* a = c->items[i];
    if (!a) continue;
    int m = 0;
    int tops[64], bottoms[64];
    for (int k = 0; k < a->count && m < 64; k++) {
      const _shortrect* p = a->items[k];
      if (10 * (p->bottom - p->top + 1) > 13 * h) continue;
      tops[m] = p->top;
      bottoms[m++] = p->bottom;
    }
    if (m == 0 || (m == 1 && 2 * (bottoms[0] - tops[0] + 1) < h)) continue;
    coreTop[i] = MedianOf(tops, m);
    coreBottom[i] = MedianOf(bottoms, m);
  }
}

// The area among the two nearest cored rows before and the two after area i within whose core
// rows (widened by a quarter row) piece p lies, or -1; consecutive areas of one row count as one.
static int NeighbourRow(const _crowcluster* c, const int* coreTop, const int* coreBottom, int i, int h,
                        const _shortrect* p) {
  for (int step = -1; step <= 1; step += 2)
    for (int j = i + step, seen = 0, last = -1; j >= 0 && j < c->count && seen < 2; j += step) {
      if (!c->items[j] || coreTop[j] < 0) continue;
      if (p->top >= coreTop[j] - h / 4 && p->bottom <= coreBottom[j] + h / 4) return j;
      // Two areas of one row (parts of it the clustering left apart) count as one.
      if (last < 0 || !SameRow(coreTop, coreBottom, last, j)) seen++;
      last = j;
    }
  return -1;
}

// A short row between two long ones has no area of its own when its pieces joined the next row's
// area: two or more row pieces of different bands on one side of an area's core rows, fitting no
// neighbour's and lying over each other, become an area of their own beside it when a piece of the
// area runs over both rows (they touch; the cells of a table row standing lower do not). True when
// one was opened; one at a time, the cores of the areas after it having moved (at most `slots` areas
// in all).
static bool OpenHiddenRow(_crowcluster* c, int h, const int* coreTop, const int* coreBottom, int slots) {
  if (c->count >= slots) return false;
  for (int i = 0; i < c->count; i++) {
    _crowarea* a = c->items[i];
    if (!a || coreTop[i] < 0) continue;
    for (int side = -1; side <= 1; side += 2) {
      int idx[64], m = 0, tops[64], bottoms[64];
      for (int k = 0; k < a->count && m < 64; k++) {
        const _shortrect* p = a->items[k];
        if (10 * (p->bottom - p->top + 1) > 13 * h) continue;
        const int centre = (p->top + p->bottom) / 2;
        const bool out = side < 0 ? centre < coreTop[i] - h / 4 : centre > coreBottom[i] + h / 4;
        if (!out || NeighbourRow(c, coreTop, coreBottom, i, h, p) >= 0) continue;
        idx[m] = k;
        tops[m] = p->top;
        bottoms[m++] = p->bottom;
      }
      if (m < 2) continue;
      const int t = MedianOf(tops, m), b = MedianOf(bottoms, m);
      // Every piece at least half a row thick and over the group's rows by more than half its
      // thickness, two bands at least, and the group's rows apart from the area's (a quarter row of
      // overlap at most).
      bool over = true, bands = false;
      for (int q = 0; q < m; q++) {
        const _shortrect* p = a->items[idx[q]];
        const int lo = p->top > t ? p->top : t, hi = p->bottom < b ? p->bottom : b;
        if (2 * (hi - lo) <= p->bottom - p->top || 2 * (p->bottom - p->top + 1) < h) over = false;
        if (p->left != a->items[idx[0]]->left) bands = true;
      }
      const bool apart = side < 0 ? b <= coreTop[i] + h / 4 : t >= coreBottom[i] - h / 4;
      // The rows touch: a piece of the area runs over both.
      const int from = side < 0 ? t : coreTop[i], to = side < 0 ? coreBottom[i] : b;
      bool touching = false;
      for (int k = 0; k < a->count; k++) {
        const _shortrect* p = a->items[k];
        if (2 * (p->bottom - p->top + 1) > 3 * h && p->top <= from + h / 4 && p->bottom >= to - h / 4) touching = true;
      }
      if (!over || !bands || !apart || !touching) continue;
      _crowarea* row = (_crowarea*)malloc(sizeof(_crowarea));
      if (!row) return false;
      CRowAreaInit(row);
      if (!row->items || !CRowClusterInsertAt(c, side < 0 ? i : i + 1, row)) {
        CRowAreaFree(row);
        free(row);
        return false;
      }
      for (int q = m - 1; q >= 0; q--) {
        _shortrect* p = a->items[idx[q]];
        if (!InsertInAlongOrder(row, p)) break;
        DropPiece(a, idx[q]);
      }
      return true;
    }
  }
  return false;
}

// The slope of the rows of a turned page, in 1/8192 across per pixel along: the median, over the
// pairs of row pieces (half a row to 1.3 rows thick) of one area and of different bands whose centres
// lie within a third of a row of each other, of their centres' rise over their distance along (a pair
// of pieces of two rows the clustering chained into one area lies a row apart and does not count).
// 0 when fewer than eight pairs are found or memory runs out.
static int RowSlope(const _crowcluster* c, int h) {
  size_t pairs = 0;
  for (int i = 0; i < c->count; i++)
    if (c->items[i]) pairs += (size_t)c->items[i]->count * (size_t)(c->items[i]->count - 1) / 2;
  if (pairs < 8) return 0;
  int* s = (int*)malloc(sizeof(int) * pairs);
  if (!s) return 0;
  int n = 0;
  for (int i = 0; i < c->count; i++) {
    const _crowarea* a = c->items[i];
    for (int k = 0; a && k < a->count; k++) {
      const _shortrect* p = a->items[k];
      const int tp = p->bottom - p->top + 1;
      if (10 * tp > 13 * h || 2 * tp < h) continue;
      for (int q = k + 1; q < a->count; q++) {
        const _shortrect* r = a->items[q];
        const int tr = r->bottom - r->top + 1;
        if (10 * tr > 13 * h || 2 * tr < h || r->left == p->left) continue;
        const int rise = (r->top + r->bottom) - (p->top + p->bottom);  // twice the centres' rise
        const int along = (r->left + r->right) / 2 - (p->left + p->right) / 2;
        if (3 * abs(rise) >= 2 * h || along == 0) continue;
        s[n++] = (int)((int64_t)rise * 4096 / along);
      }
    }
  }
  const int slope = n >= 8 ? MedianOf(s, n) : 0;
  free(s);
  return slope;
}

// How far a piece lies across off the rows' course at the block's start `ref` along the text.
static int Drift(const _shortrect* p, int slope, int ref) {
  const int64_t d = (int64_t)slope * ((p->left + p->right) / 2 - ref);
  return (int)(d >= 0 ? (d + 4096) / 8192 : -((-d + 4096) / 8192));
}

// The largest drift of the cluster's pieces, 0 when none is positive.
static int MostDrift(const _crowcluster* c, int slope, int ref) {
  int most = 0;
  for (int i = 0; i < c->count; i++)
    for (int k = 0; c->items[i] && k < c->items[i]->count; k++)
      most = std::max(most, Drift(c->items[i]->items[k], slope, ref));
  return most;
}

// Moves every piece across: for sign -1 onto the course of the rows at `ref`, then down by `lift`
// (the most drift, so that no position becomes negative, which the cores keep for "none"); +1 back.
static void ShiftPieces(_crowcluster* c, int slope, int ref, int lift, int sign) {
  for (int i = 0; i < c->count; i++)
    for (int k = 0; c->items[i] && k < c->items[i]->count; k++) {
      _shortrect* p = c->items[i]->items[k];
      const int d = sign * (Drift(p, slope, ref) - lift);
      p->top = (int16_t)(p->top + d);
      p->bottom = (int16_t)(p->bottom + d);
    }
}

// Orders the areas by their core rows (by their pieces' extent where they have none); the areas of
// one row that the clustering left apart, with another row's between them, then stand side by side.
static bool SortAreasByRows(_crowcluster* c, const int* coreTop, const int* coreBottom, int* keys) {
  int n = 0;
  for (int i = 0; i < c->count; i++) {
    const _crowarea* a = c->items[i];
    if (!a || !a->count) continue;
    int key = coreTop[i] + coreBottom[i];
    if (coreTop[i] < 0) {
      int lo = a->items[0]->top, hi = a->items[0]->bottom;
      for (int k = 1; k < a->count; k++) {
        lo = std::min(lo, (int)a->items[k]->top);
        hi = std::max(hi, (int)a->items[k]->bottom);
      }
      key = lo + hi;
    }
    keys[n++] = key;
  }
  // Insertion sort of the areas in use, each keeping its key beside it; empty areas stay in place.
  bool moved = false;
  for (int i = 0, m = 0; i < c->count; i++) {
    if (!c->items[i] || !c->items[i]->count) continue;
    _crowarea* a = c->items[i];
    const int key = keys[m];
    int j = i, q = m;
    for (int prev = i - 1; prev >= 0; prev--) {
      if (!c->items[prev] || !c->items[prev]->count) continue;
      if (keys[q - 1] <= key) break;
      c->items[j] = c->items[prev];
      keys[q] = keys[q - 1];
      j = prev;
      q--;
    }
    c->items[j] = a;
    keys[q] = key;
    moved = moved || j != i;
    m++;
  }
  return moved;
}

// The rows whose cores lie inside piece p, in order, into rows (at most 16); consecutive areas whose
// cores overlap by more than half are one row (a row the clustering left in two areas along the
// text), whose part goes to the area with a piece nearest along the text. Their number when the
// piece is nothing but two or more such rows, else 0.
static int RowsOfPiece(const _crowcluster* c, const int* coreTop, const int* coreBottom, int h, const _shortrect* p,
                       int* rows) {
  int nrows = 0;
  for (int j = 0; j < c->count; j++) {
    if (coreTop[j] < 0) continue;
    const bool inside = coreTop[j] >= p->top - h / 4 && coreBottom[j] <= p->bottom + h / 4;
    if (!inside) {
      if (nrows) break;
      continue;
    }
    if (nrows && SameRow(coreTop, coreBottom, rows[nrows - 1], j)) {
      if (AlongDistance(c->items[j], p) < AlongDistance(c->items[rows[nrows - 1]], p)) rows[nrows - 1] = j;
      continue;
    }
    if (nrows == 16) return 0;
    rows[nrows++] = j;
  }
  if (nrows < 2) return 0;
  if (p->top < coreTop[rows[0]] - h / 4 || p->bottom > coreBottom[rows[nrows - 1]] + h / 4) return 0;
  return nrows;
}

// How many pieces more than one and a half row heights thick are nothing but two or more rows.
static int PiecesOverRows(const _crowcluster* c, const int* coreTop, const int* coreBottom, int h) {
  int n = 0, rows[16];
  for (int i = 0; i < c->count; i++)
    for (int k = 0; c->items[i] && k < c->items[i]->count; k++) {
      const _shortrect* p = c->items[i]->items[k];
      if (2 * (p->bottom - p->top + 1) > 3 * h && RowsOfPiece(c, coreTop, coreBottom, h, p, rows) >= 2) n++;
    }
  return n;
}

static void CutPiecesOverRows(_crowcluster* c) {
  int total = 0;
  for (int i = 0; i < c->count; i++)
    if (c->items[i]) total += c->items[i]->count;
  if (c->count < 3 || total < 6) return;
  // Room for the cores of the areas and of the hidden rows opened below (at most one per two pieces),
  // and for the areas' keys of the row order.
  const int slots = c->count + total / 2 + 1;
  int* v = (int*)malloc(sizeof(int) * ((size_t)total + 3 * (size_t)slots));
  if (!v) return;
  int n = 0, ref = 1 << 30;
  for (int i = 0; i < c->count; i++)
    for (int k = 0; c->items[i] && k < c->items[i]->count; k++) {
      v[n++] = c->items[i]->items[k]->bottom - c->items[i]->items[k]->top + 1;
      ref = std::min(ref, (int)c->items[i]->items[k]->left);
    }
  const int h = MedianOf(v, n);
  int* coreTop = v + total;
  int* coreBottom = coreTop + slots;
  // On a turned page a row runs across by the slope over the block: the clustering may leave its
  // parts in areas with another row's between them, and a piece over two rows near the block's ends
  // lies off the core rows, which stand for the rows in the middle. When the pieces moved onto the
  // rows' course put the areas in another order or leave more pieces over rows to cut, the steps
  // below work on the moved pieces (the areas in the order of their rows); else nothing moves.
  int slope = RowSlope(c, h);
  const int lift = slope ? MostDrift(c, slope, ref) : 0;
  if (slope) {
    Cores(c, h, coreTop, coreBottom);
    const int over = PiecesOverRows(c, coreTop, coreBottom, h);
    ShiftPieces(c, slope, ref, lift, -1);
    Cores(c, h, coreTop, coreBottom);
    const bool sorted = SortAreasByRows(c, coreTop, coreBottom, coreBottom + slots);
    if (sorted) Cores(c, h, coreTop, coreBottom);
    if (!sorted && PiecesOverRows(c, coreTop, coreBottom, h) <= over) {
      ShiftPieces(c, slope, ref, lift, 1);
      slope = 0;
    }
  }
  Cores(c, h, coreTop, coreBottom);
  bool changed = false;
  while (OpenHiddenRow(c, h, coreTop, coreBottom, slots)) {
    Cores(c, h, coreTop, coreBottom);
    changed = true;
  }
  for (int i = 0; i < c->count; i++) {
    _crowarea* a = c->items[i];
    if (!a) continue;
    for (int k = 0; k < a->count; k++) {
      _shortrect* p = a->items[k];
      if (2 * (p->bottom - p->top + 1) <= 3 * h) continue;
      int rows[16];
      const int nrows = RowsOfPiece(c, coreTop, coreBottom, h, p, rows);
      if (nrows < 2) continue;
      const _shortrect whole = *p;
      bool own = false;
      for (int r = 0; r < nrows; r++) {
        const int j = rows[r];
        const int from = r == 0 ? whole.top : (coreBottom[rows[r - 1]] + coreTop[j]) / 2 + 1;
        const int to = r == nrows - 1 ? whole.bottom : (coreBottom[j] + coreTop[rows[r + 1]]) / 2;
        if (to < from) continue;
        if (j == i) {
          p->top = (int16_t)from;
          p->bottom = (int16_t)to;
          own = true;
          continue;
        }
        _shortrect* part = (_shortrect*)malloc(sizeof(_shortrect));
        if (!part) continue;
        *part = _shortrect{(int16_t)from, (int16_t)to, whole.left, whole.right};
        if (!InsertInAlongOrder(c->items[j], part)) free(part);
      }
      if (!own) {
        // The piece's own area is none of the rows: its parts went to them.
        free(p);
        DropPiece(a, k--);
      }
      changed = true;
    }
  }
  // A row piece the clustering gave to the area next to its row: its centre lies outside its own
  // area's core rows and it lies inside a neighbour's.
  for (int i = 0; i < c->count; i++) {
    _crowarea* a = c->items[i];
    if (!a || coreTop[i] < 0) continue;
    for (int k = 0; k < a->count; k++) {
      _shortrect* p = a->items[k];
      if (10 * (p->bottom - p->top + 1) > 13 * h) continue;
      const int centre = (p->top + p->bottom) / 2;
      if (centre >= coreTop[i] - h / 4 && centre <= coreBottom[i] + h / 4) continue;
      const int to = NeighbourRow(c, coreTop, coreBottom, i, h, p);
      if (to < 0 || !InsertInAlongOrder(c->items[to], p)) continue;
      DropPiece(a, k--);
      changed = true;
    }
  }
  // One row the clustering left in two consecutive areas (each part then reads as a line of its own
  // over the same rows): the later area's pieces join the earlier.
  for (int i = 0; i < c->count; i++) {
    _crowarea* a = c->items[i];
    if (!a || !a->count || coreTop[i] < 0) continue;
    int j = i + 1;
    while (j < c->count && (!c->items[j] || !c->items[j]->count)) j++;
    if (j >= c->count || coreTop[j] < 0 || !SameRow(coreTop, coreBottom, i, j)) continue;
    _crowarea* b = c->items[j];
    while (b->count && InsertInAlongOrder(a, b->items[b->count - 1])) b->count--;
    changed = true;
    if (!b->count) i--;  // the joined area may continue in the area after
  }
  if (slope) ShiftPieces(c, slope, ref, lift, 1);
  if (changed)
    for (int i = 0; i < c->count; i++)
      if (c->items[i] && c->items[i]->count) AreaBoxFromPieces(c->items[i]);
  free(v);
}

_regioninfo_t* LineSeg(uint8_t* image, int16_t width, int16_t height, _reccnblock* blocks) {
  _regioninfo_t* head = nullptr;
  _regioninfo_t** tail = &head;
  int largest = 40;
  for (_reccnblock* b = blocks; b; b = b->next) {
    bool v = b->type != 0;
    _regioninfo_t* rg = (_regioninfo_t*)malloc(sizeof(_regioninfo_t));
    if (!rg) return head;
    RGNINFOInit(rg);
    rg->left = (int16_t)b->left;
    rg->top = (int16_t)b->top;
    rg->right = (int16_t)b->right;
    rg->bottom = (int16_t)b->bottom;
    *tail = rg;
    tail = &rg->next;

    tagRECT m = MiniImgRgn(image, tagRECT{b->left, b->top, b->right, b->bottom}, height, width);
    bool empty = m.left == 0 && m.top == 0 && m.right == 0 && m.bottom == 0;
    if (empty || (v ? m.right - m.left : m.bottom - m.top) < 3) continue;

    int64_t h = m.bottom - m.top, w = m.right - m.left;
    bool margin = m.top - b->top >= 6 || b->bottom - m.bottom >= 6 || m.left - b->left >= 6 || b->right - m.right >= 6;
    if (margin && h < 40 && w < 40 && llabs(h - w) < h / 4) {
      _lineinfo_t* l = (_lineinfo_t*)malloc(sizeof(_lineinfo_t));
      _sliceinfo_t* s = (_sliceinfo_t*)malloc(sizeof(_sliceinfo_t));
      if (!l || !s) {
        free(l);
        free(s);
        return head;
      }
      LINEINFOInit(l);
      SSLICEINFOInit(s);
      l->top = rg->top;
      l->bottom = rg->bottom;
      l->left = rg->left;
      l->right = rg->right;
      *s = _sliceinfo_t{(int16_t)m.top, (int16_t)m.bottom, (int16_t)m.left, (int16_t)m.right, nullptr};
      l->slices = s;
      l->count = 1;
      rg->lines = l;
      rg->count = 1;
      continue;
    }

    _crowcluster c;
    CRowClusterInit(&c);
    if (!c.items) continue;
    CRowClusterSetLayoutType(&c, v);
    DivideBands(image, width, height, m, v, &c);
    if (c.count == 0) {
      CRowClusterFree(&c);
      continue;
    }
    int* means = (int*)malloc((size_t)c.count * sizeof(int));
    if (!means) {
      largest = 0;
    } else {
      int best = 0;
      for (int i = 0; i < c.count; i++) {
        means[i] = c.items[i] ? AreaMeanThickness(c.items[i]) : 0;
        if (means[i] > best) best = means[i];
      }
      largest = best;
      free(means);
    }
    if (largest >= 46) WholeFallback(image, width, height, m, v, &c);
    CutPiecesOverRows(&c);
    ClusterToLines(&c, b, rg);
    CRowClusterFree(&c);
    _regioninfo_t* one = rg;
    DelNoiseLine(&one, largest, b->type);
    CmbnShortLine(rg, b->type);
  }
  return head;
}

int DoLongRowSegment(uint8_t* image, int width, int height, _reccnblock block, _blockline** out) {
  *out = nullptr;
  block.next = nullptr;
  _regioninfo_t* rg = LineSeg(image, (int16_t)width, (int16_t)height, &block);
  if (!rg) return 0;
  _blockline* bl = (_blockline*)malloc(sizeof(_blockline));
  if (!bl) {
    RGNINFOFree(rg);
    return 1;
  }
  BLOCKLINEInit(bl);
  bl->index = 0;
  bl->vertical = (uint16_t)block.type;
  bl->left = block.left;
  bl->top = block.top;
  bl->right = block.right;
  bl->bottom = block.bottom;
  _line** tail = &bl->lines;
  for (_lineinfo_t* l = rg->lines; l; l = l->next) {
    _line* ln = (_line*)malloc(sizeof(_line));
    if (!ln) {
      RGNINFOFree(rg);
      FreeBLOCKLine(bl);
      return 1;
    }
    LINEInit(ln);
    ln->left = l->left;
    ln->top = l->top;
    ln->right = l->right;
    ln->bottom = l->bottom;
    ln->count = 0;
    // 40 rectangles cover about 6,000 pixels of 200-pixel bands overlapping by 50; slices of a longer
    // line beyond the fortieth are not carried over.
    for (_sliceinfo_t* s = l->slices; s && ln->count < CN_LINE_RECTS; s = s->next)
      ln->rects[ln->count++] = tagRECT{s->left, s->top, s->right, s->bottom};
    assert(ln->count <= CN_LINE_RECTS);
    *tail = ln;
    tail = &ln->next;
  }
  RGNINFOFree(rg);
  *out = bl;
  return 0;
}

int GetRowSegment(uint8_t* image, int width, int height, LABlock* blocks, _blockline** out) {
  *out = nullptr;
  _blockline** tail = out;
  int pos = 0;
  for (LABlock* b = blocks; b; b = b->next, pos++) {
    if (b->bottom - b->top < 3) continue;
    _reccnblock rb = {b->layout, b->left, b->top, b->right, b->bottom, nullptr};
    _blockline* bl = nullptr;
    if (DoLongRowSegment(image, width, height, rb, &bl) != 0 || !bl) continue;
    bl->index = (uint16_t)pos;
    bl->vertical = (uint16_t)b->layout;
    *tail = bl;
    tail = &bl->next;
  }
  return 0;
}
