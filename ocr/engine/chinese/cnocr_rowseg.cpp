// Row clustering: the growable pointer arrays of lines and pieces, the placing of each band piece in
// the line it continues, the rectangle helpers, and the big-character eraser over the page.
#include <stdlib.h>
#include <string.h>

#include "cnocr_rowseg.h"

void UnionRect(tagRECT* a, const tagRECT* b) {
  if (b->left < a->left) a->left = b->left;
  if (b->top < a->top) a->top = b->top;
  if (b->right > a->right) a->right = b->right;
  if (b->bottom > a->bottom) a->bottom = b->bottom;
}

void CMyRectAssign(tagRECT* r, int left, int top, int right, int bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

// Both edges belong to the rectangle, hence the + 1: left 0 and right 9 give a width of 10.
int GetRectWidth(tagRECT r) { return (int)(r.right - r.left + 1); }
int GetRectHeight(tagRECT r) { return (int)(r.bottom - r.top + 1); }
void CopyRect(tagRECT* dst, const tagRECT* src) { *dst = *src; }

// The two arrays share their shape: slots, growth step, count, capacity.
template <typename T>
static int ArrayIncrease(T*** items, int16_t* capacity, int16_t grow, int n) {
  int add = n > 0 ? n : grow;
  long want = (long)*capacity + add;
  // Count and capacity are int16_t, so growth past 32767 slots is refused. On this or a failed
  // realloc the old array and its capacity stay as they were.
  if (want > INT16_MAX) return 0;
  T** grown = (T**)realloc(*items, (size_t)want * sizeof(T*));
  if (!grown) return 0;
  *items = grown;
  *capacity = (int16_t)want;
  return 1;
}

template <typename T>
static void ArrayCompress(T*** items, int16_t count, int16_t* capacity, int16_t grow) {
  // Keeps up to one growth step of spare slots: with a step of 50 and 100 slots, 50 items change
  // nothing, while 49 items shrink the array to 99. If the shrink fails, the larger array simply
  // stays in use.
  if (*capacity - count <= grow) return;
  int want = count + grow;
  T** shrunk = (T**)realloc(*items, (size_t)want * sizeof(T*));
  if (!shrunk) return;
  *items = shrunk;
  *capacity = (int16_t)want;
}

template <typename T>
static int ArrayAdd(T*** items, int16_t* count, int16_t* capacity, int16_t grow, T* item) {
  // The result is the index of the new item, or -1 when the slots could not grow; the item then
  // still belongs to the caller.
  if (*count >= *capacity && !ArrayIncrease(items, capacity, grow, 0)) return -1;
  (*items)[*count] = item;
  return (*count)++;
}

template <typename T>
static void ArrayRemoveAt(T** items, int16_t* count, int i) {
  // Closes the gap by moving pointers only. The removed item is not freed, so its pointer must be
  // fetched beforehand if it is still needed; i must lie in 0..count-1.
  memmove(items + i, items + i + 1, (size_t)(*count - i - 1) * sizeof(T*));
  (*count)--;
}

void CRowAreaInit(_crowarea* area) {
  area->grow = CN_CLUSTER_GROW;
  area->count = 0;
  area->items = (_shortrect**)malloc(CN_CLUSTER_GROW * sizeof(_shortrect*));
  area->capacity = area->items ? CN_CLUSTER_GROW : 0;
  area->centre = CN_CENTRE_UNSET;
  memset(&area->box, 0, sizeof area->box);
}

// Frees the pieces and the slot array but not the _crowarea itself, which its holder frees
// separately.
void CRowAreaFree(_crowarea* area) {
  if (!area) return;
  for (int i = 0; i < area->count; i++) free(area->items[i]);
  free(area->items);
  area->items = nullptr;
  area->count = 0;
  area->capacity = 0;
}

int CRowAreaArrayIncrease(_crowarea* a, int n) { return ArrayIncrease(&a->items, &a->capacity, a->grow, n); }
int CRowAreaArrayAdd(_crowarea* a, _shortrect* item) {
  return ArrayAdd(&a->items, &a->count, &a->capacity, a->grow, item);
}
void CRowAreaArrayCompressMem(_crowarea* a) { ArrayCompress(&a->items, a->count, &a->capacity, a->grow); }
void CRowAreaArrayRemoveAt(_crowarea* a, int i) {
  ArrayRemoveAt(a->items, &a->count, i);
  CRowAreaArrayCompressMem(a);
}
_shortrect* CRowAreaArrayGetAt(_crowarea* a, int i) { return a->items[i]; }

void CRowClusterInit(_crowcluster* c) {
  c->grow = CN_CLUSTER_GROW;
  c->count = 0;
  c->items = (_crowarea**)malloc(CN_CLUSTER_GROW * sizeof(_crowarea*));
  c->capacity = c->items ? CN_CLUSTER_GROW : 0;
  c->layoutType = 0;
}

void CRowClusterFree(_crowcluster* c) {
  if (!c) return;
  for (int i = 0; i < c->count; i++) {
    // CRowClusterInsertAt can leave null slots, so walks over the lines must test for them.
    if (!c->items[i]) continue;
    CRowAreaFree(c->items[i]);
    free(c->items[i]);
  }
  free(c->items);
  c->items = nullptr;
  c->count = 0;
  c->capacity = 0;
}

int CRowClusterArrayIncrease(_crowcluster* c, int n) { return ArrayIncrease(&c->items, &c->capacity, c->grow, n); }
int CRowClusterAdd(_crowcluster* c, _crowarea* item) {
  return ArrayAdd(&c->items, &c->count, &c->capacity, c->grow, item);
}
void CRowClusterArrayCompressMem(_crowcluster* c) { ArrayCompress(&c->items, c->count, &c->capacity, c->grow); }
void CRowClusterCompressMem(_crowcluster* c) { CRowClusterArrayCompressMem(c); }
void CRowClusterRemoveAt(_crowcluster* c, int i) {
  ArrayRemoveAt(c->items, &c->count, i);
  CRowClusterArrayCompressMem(c);
}
void CRowClusterSetLayoutType(_crowcluster* c, int vertical) { c->layoutType = vertical ? 1 : 0; }

int CRowClusterInsertAt(_crowcluster* c, int i, _crowarea* item) {
  if (i < 0) return 0;
  if (i >= c->capacity) {
    // An index past the capacity grows the array at least far enough to hold it: with 50 slots and
    // i = 120, need is 71 and the capacity becomes 121. For i = 50 need is only 1, so the usual
    // step of 50 applies.
    int need = i - c->capacity + 1;
    if (!CRowClusterArrayIncrease(c, need > c->grow ? need : c->grow)) return 0;
  } else if (c->count >= c->capacity) {
    if (!CRowClusterArrayIncrease(c, 0)) return 0;
  }
  if (i >= c->count) {
    // Slots skipped over are nulled, as realloc leaves them undefined and later loops read them.
    for (int k = c->count; k < i; k++) c->items[k] = nullptr;
    c->items[i] = item;
    c->count = (int16_t)(i + 1);
  } else {
    memmove(c->items + i + 1, c->items + i, (size_t)(c->count - i) * sizeof(_crowarea*));
    c->items[i] = item;
    c->count++;
  }
  return 1;
}

static tagRECT PieceBox(const _shortrect* r) {
  return tagRECT{r->left, r->top, r->right, r->bottom};
}

// Appends a piece and widens the area's box; 0 when the slot array could not grow.
static int AreaTake(_crowarea* a, _shortrect* r) {
  if (CRowAreaArrayAdd(a, r) < 0) return 0;
  tagRECT b = PieceBox(r);
  // The first piece sets the box outright; a union with the zeroed box from CRowAreaInit would
  // stretch it to the origin.
  if (a->count == 1)
    a->box = b;
  else
    UnionRect(&a->box, &b);
  return 1;
}

// The latest piece of the area from a band other than r's (r's band shares its along-start).
static const _shortrect* ReferencePiece(const _crowarea* a, const _shortrect* r) {
  // Steps back over pieces with the same along-start as r, since those lie beside it in its own
  // band and do not show where the line ran before. Index 0 is the fallback even if it shares that
  // start, so the area must hold at least one piece.
  int k = a->count - 1;
  while (k > 0 && a->items[k]->left == r->left) k--;
  return a->items[k];
}

// A new area holding r at position pos (append when pos < 0). 0 when memory ran out before r was stored.
static int OpenArea(_crowcluster* c, _shortrect* r, int pos) {
  _crowarea* a = (_crowarea*)malloc(sizeof(_crowarea));
  if (!a) return 0;
  CRowAreaInit(a);
  // If AreaTake fails here the area is still empty, so freeing it leaves r untouched and the 0
  // returned tells the caller to keep it.
  if (!a->items || !AreaTake(a, r)) {
    CRowAreaFree(a);
    free(a);
    return 0;
  }
  int ok = pos < 0 ? CRowClusterAdd(c, a) >= 0 : CRowClusterInsertAt(c, pos, a);
  if (!ok) {
    CRowAreaFree(a);  // frees r with it: the cluster had taken it
    free(a);
  }
  // Still 1 when the cluster refused the area: r is already freed by then, and a 0 would hand the
  // caller a dead pointer.
  return 1;
}

// Finds the first line whose reference piece reaches r's across-start or beyond, then compares
// across centres to choose that line, the following one or a new line. A line's centre stays at
// -200 until CRowClusterCalcuRightCenter runs, so that call belongs after the pieces of one band
// and before those of the next.
int CRowClusterAddSort(_crowcluster* c, _shortrect* r, int centre, int /*spare*/) {
  if (c->count == 0) return OpenArea(c, r, -1);
  int i = 0;
  const _shortrect* ref = nullptr;
  for (; i < c->count; i++) {
    if (!c->items[i] || c->items[i]->count == 0) continue;
    ref = ReferencePiece(c->items[i], r);
    if (ref->bottom >= r->top) break;
  }
  // Every line ends before r starts, so r opens a new last line.
  if (i >= c->count) return OpenArea(c, r, -1);
  _crowarea* area = c->items[i];
  _crowarea* next = (i + 1 < c->count && c->items[i + 1] && c->items[i + 1]->count) ? c->items[i + 1] : nullptr;
  int hr = r->bottom - r->top + 1;
  int hp = ref->bottom - ref->top + 1;
  int di = abs(centre - area->centre);
  // The tolerance is half the larger thickness. A piece on 14..43 against a reference on 10..39
  // gives 30 and 30, so t is 15; centres 28 and 24 differ by 4 and the piece joins.
  int t = (hr > hp ? hr : hp) / 2;
  if (di < t) {
    // The following line wins only when strictly nearer; a tie stays with the earlier line.
    if (next && abs(centre - next->centre) < di) return AreaTake(next, r);
    return AreaTake(area, r);
  }
  if (next) {
    const _shortrect* nl = next->items[next->count - 1];
    // Too far from the centre, but the space up to the next line cannot hold r either, so r joins
    // the nearer of the two instead of opening a line between them. With ref ending at 40 and nl
    // starting at 50 the left side is 11, which holds for pieces of 15 rows or more.
    if (nl->top - ref->bottom + 1 < r->bottom - r->top - 2 &&
        ref->top < r->bottom) {
      if (abs(centre - next->centre) < di) return AreaTake(next, r);
      return AreaTake(area, r);
    }
  }
  // The new line goes after the found one when the reference's middle lies above r's end,
  // otherwise before it, which keeps the cluster in across order.
  int pos = (ref->top + ref->bottom) / 2 < r->bottom ? i + 1 : i;
  return OpenArea(c, r, pos);
}

void CRowClusterCalcuRightCenter(_crowcluster* c) {
  for (int i = 0; i < c->count; i++) {
    _crowarea* a = c->items[i];
    if (!a || a->count == 0) continue;
    int k = a->count - 1;
    const _shortrect* last = a->items[k];
    int s = last->top;
    // Pieces with the same along-start form one band, so the centre spans the whole latest band:
    // pieces on 10..19 and 25..39 give (10 + 39) / 2 = 24. This relies on a band's pieces having
    // been added in across order.
    while (k > 0 && a->items[k - 1]->left == last->left) {
      k--;
      s = a->items[k]->top;
    }
    a->centre = (int16_t)((s + last->bottom) / 2);
  }
}

int MV_MemoryRead(const void* src, size_t offset, void* dst, size_t n) {
  memmove(dst, (const uint8_t*)src + offset, n);
  return (int)n;
}


void GetImageRgn(const uint8_t* image, int width, int height, _shortrect r, uint8_t* out) {
  // An empty rectangle or a negative left column returns with out unwritten.
  if (r.bottom < r.top || r.right < r.left || r.left < 0) return;
  size_t stride = ((size_t)width + 7) / 8;
  int first = r.left / 8, last = r.right / 8;
  size_t outStride = (size_t)(last - first + 1);
  memset(out, 0, outStride * (size_t)(r.bottom - r.top + 1));
  for (int y = r.top; y <= r.bottom; y++) {
    // Rows outside the page, like bytes past the row end below, stay at the zeros set above.
    if (y < 0 || y >= height) continue;
    const uint8_t* row = image + (size_t)y * stride;
    uint8_t* o = out + (size_t)(y - r.top) * outStride;
    for (int b = first; b <= last && (size_t)b < stride; b++) {
      uint8_t m = 0xFF;
      // Both masks apply when the first and last byte coincide. Columns 10..20 take byte 1 with
      // mask 0x3F and byte 2 with 0xF8, and the pixels keep their bit positions.
      if (b == first) m &= kCnMaskFrom[r.left & 7];
      if (b == last) m &= kCnMaskTo[r.right & 7];
      o[b - first] |= row[b] & m;
    }
  }
}

void EraseImage(uint8_t* image, int width, int height, _shortrect r) {
  int top = r.top < 0 ? 0 : r.top, bottom = r.bottom >= height ? height - 1 : r.bottom;
  int left = r.left < 0 ? 0 : r.left, right = r.right >= width ? width - 1 : r.right;
  if (bottom < top || right < left) return;
  size_t stride = ((size_t)width + 7) / 8;
  for (int y = top; y <= bottom; y++) {
    uint8_t* row = image + (size_t)y * stride;
    for (int b = left / 8; b <= right / 8; b++) {
      uint8_t m = 0xFF;
      if (b == left / 8) m &= kCnMaskFrom[left & 7];
      if (b == right / 8) m &= kCnMaskTo[right & 7];
      row[b] &= (uint8_t)~m;
    }
  }
}

// The box of the biggest character in a window of the page (page coordinates: top/bottom rows,
// left/right columns); false when nothing was found or memory ran out.
static bool BigCharBox(const uint8_t* image, int width, int height, _shortrect win, int layout, _shortrect* box) {
  if (win.left < 0) win.left = 0;
  if (win.top < 0) win.top = 0;
  if (win.right > width - 1) win.right = (int16_t)(width - 1);
  if (win.bottom > height - 1) win.bottom = (int16_t)(height - 1);
  if (win.right < win.left || win.bottom < win.top) return false;
  // Must equal the row size GetImageRgn writes, since the buffer is sized from it.
  const int bytes = (win.right + 8) / 8 - win.left / 8, rows = win.bottom - win.top + 1;
  uint8_t* cut = (uint8_t*)malloc((size_t)bytes * (size_t)rows);
  if (!cut) return false;
  GetImageRgn(image, width, height, win, cut);
  _eng20cncrec set;
  ENG20CNCRecInit_E(&set);
  bool found = ENG20CNCRec_CreateNCRec(&set, cut, 8 * bytes, rows) && ENG20CNCRec_GetRunLengthforBigChar(&set, box, layout);
  ENG20CNCRecFree(&set);
  free(cut);
  if (!found) return false;
  // The cut starts on a byte boundary, so found columns count from there and not from win.left:
  // with win.left 13, x0 is 8 and column 7 of the cut is page column 15.
  const int x0 = (win.left / 8) * 8;
  box->left = (int16_t)(box->left + x0);
  box->right = (int16_t)(box->right + x0);
  box->top = (int16_t)(box->top + win.top);
  box->bottom = (int16_t)(box->bottom + win.top);
  return true;
}

int CRowClusterHandleBigChar(_crowcluster* c, uint8_t* image, int width, int height) {
  if (!c || !image) return 0;
  const bool v = c->layoutType != 0;
  int erased = 0;
  for (int i = 0; i < c->count; i++) {
    _crowarea* a = c->items[i];
    if (!a || a->count < 2) continue;
    const int t = (int)(a->box.bottom - a->box.top);
    // The across size a box must exceed to count as big: 60 for lines with t below 120, else half
    // of t, so 100 for t = 200.
    const int large = t < 120 ? 60 : t / 2;
    const int areaAlong0 = (int)a->box.left, areaAlong1 = (int)a->box.right;
    for (int k = 1; k < a->count; k++) {
      const _shortrect* p = a->items[k];
      const int tp = p->bottom - p->top;
      bool pair = false, tall = false;
      const _shortrect* q = nullptr;
      if (a->count >= 3 && tp >= 15)
        for (int j = k + 1; j < a->count && a->items[j]->left == p->left; j++) {
          const int tq = a->items[j]->bottom - a->items[j]->top;
          // Thin pieces are passed over; the first thicker one in the same band alone decides,
          // because of the break below. Sizes 30 and 40 differ by 10, under half of 40, and make a
          // pair.
          if (tq < 16) continue;
          if (abs(tq - tp) < (tq > tp ? tq : tp) / 2) {
            pair = true;
            q = a->items[j];
          }
          break;
        }
      const int tPrev = a->items[k - 1]->bottom - a->items[k - 1]->top;
      // A tall piece fills nearly the whole thickness of the line and is over one and a half times
      // its predecessor: after tPrev = 30 it needs tp of at least 46.
      if (!pair && tp >= t + 1 - 2 && tPrev >= 21 && (3 * tPrev) / 2 < tp) tall = true;
      if (!pair && !tall) continue;
      // The window along the text next to the piece (about 2 x T), across the whole area.
      int along0, along1;
      if (pair) {
        along0 = areaAlong0;
        // Runs to the pair's start if that lies beyond two thicknesses, otherwise two thicknesses
        // far but not past the line's end. With t = 60 and a line on 0..500, a pair at 80 gives
        // 0..120.
        along1 = p->left > along0 + 2 * t ? p->left : (along0 + 2 * t < areaAlong1 ? along0 + 2 * t : areaAlong1);
      } else {
        along1 = p->right;
        const int back = areaAlong0 > p->right - 2 * t ? areaAlong0 : p->right - 2 * t;
        // Looks back two thicknesses from the piece's end without leaving the line, yet always
        // covers the whole piece.
        along0 = p->left < back ? p->left : back;
      }
      _shortrect win;  // page rows top..bottom, columns left..right
      if (v)
        win = _shortrect{(int16_t)along0, (int16_t)along1, (int16_t)((a->box.top / 8) * 8), (int16_t)a->box.bottom};
      else
        win = _shortrect{(int16_t)a->box.top, (int16_t)a->box.bottom, (int16_t)((along0 / 8) * 8), (int16_t)along1};
      _shortrect box;
      if (!BigCharBox(image, width, height, win, c->layoutType, &box)) continue;
      const int across = v ? box.right - box.left : box.bottom - box.top;
      const int along = v ? box.bottom - box.top : box.right - box.left;
      if (across <= large) continue;
      if (pair) {
        // A pair that is one regular character beside the first piece is left alone.
        const _shortrect* first = a->items[0];
        const int boxAlong0 = v ? box.top : box.left;
        const int joint = (q->bottom > p->bottom ? q->bottom : p->bottom) - (q->top < p->top ? q->top : p->top);
        const int after = p->left - first->right;
        // With a joint size of 100 the box may differ by up to 20, and with after = 120 it must be
        // shorter than 60 along the text.
        if (first->right < boxAlong0 && abs(across - joint) <= joint / 5 && along < (after < 80 ? 40 : after / 2))
          continue;
      }
      // Changes the page itself, so later windows are cut from the erased image; the pieces and
      // boxes of the cluster stay as they were.
      EraseImage(image, width, height, box);
      erased = 1;
    }
  }
  return erased;
}
