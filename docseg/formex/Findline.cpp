// Table-line search of the unruled-form path: band scan, filing into table lines, erasing.
#include "Findline.h"

#include <limits.h>
#include <string.h>

#include "alloc.h"
#include "tableline.h"

namespace formex {

namespace {

// Finds ruling in a rectangle and removes it from the bitmap. SearchTabLine slides a 24-row window
// down in steps of 8, so each band is judged together with its neighbours, and offers solid and
// thin strokes to four candidate lists. After the scan, long solid pieces found the table lines,
// and shorter or thin ones are then offered to those lines in two rounds. Only then are the filed
// pieces erased, so the scan always sees untouched ink. Vertical strokes are tracked in columns 2
// pixels wide, which these masks select within a byte, leftmost first.
const unsigned char kPair[4] = {0xc0, 0x30, 0x0c, 0x03};
const unsigned char kClear[8] = {0x7f, 0xbf, 0xdf, 0xef, 0xf7, 0xfb, 0xfd, 0xfe};

inline bool PairInk(const unsigned char* row, int c) { return (row[c >> 2] & kPair[c & 3]) != 0; }

// A one-piece line from (x0, y0) to (x1, y1) with dev 1, or null when memory runs out.
list_line* NewPiece(int x0, int y0, int x1, int y1) {
  list_line* l = init_list_line();
  if (!l) return nullptr;
  l->x0 = x0;
  l->y0 = y0;
  l->x1 = x1;
  l->y1 = y1;
  l->dev = 1;
  if (!init_listline_line(l)) {
    free_list_line(l);
    return nullptr;
  }
  return l;
}

typedef int (*ConnectFn)(void*, slist*, list_line*, JoinHint*);

void Offer(FormexWork* w, slist* list, JoinHint* hint, ConnectFn connect, int x0, int y0, int x1, int y1) {
  list_line* l = NewPiece(x0, y0, x1, y1);
  if (!l) {
    out_of_memory(w);
    return;
  }
  // A nonzero answer means that connect has taken the piece over; otherwise it is still ours to
  // free.
  if (!connect(w, list, l, hint)) free_list_line(l);
}

// The last row of the previous band (window rows 7 .. 0) with ink in column c, y - 9 for none.
int LastInkAbove(unsigned char* const* win, int y, int c) {
  // Window row 8 - j holds image row y - j, so the search runs upward from just above the band.
  for (int j = 1; j <= 8; ++j)
    if (PairInk(win[8 - j], c)) return y - j;
  return y - 9;
}

// Width test of the upward trace: the run of inked columns through c is narrower than 5.
bool NarrowAt(const unsigned char* row, int c, int cols) {
  int first = c, last = c;
  for (int k = 1; k <= 7; ++k) {
    if (c - k < 0) {
      // Ink that reaches the edge counts as one column longer, which makes it less likely to pass
      // as narrow.
      first = -1;
      break;
    }
    if (!PairInk(row, c - k)) break;
    first = c - k;
  }
  for (int k = 1; k <= 7; ++k) {
    if (c + k >= cols) {
      last = cols;
      break;
    }
    if (!PairInk(row, c + k)) break;
    last = c + k;
  }
  // The difference is one less than the width, so inked columns 10..14 give 4 and still pass.
  return last - first < 5;
}

void DrainFiled(slist* from, slist* pending, FormexWork* w, bool vertical, int longT, int shortT) {
  list_line* l;
  while ((l = (list_line*)get_from_head(from)) != nullptr) {
    int len = vertical ? l->y1 - l->y0 : l->x1 - l->x0;
    if (len >= longT) {
      if (vertical)
        CreateVertTableLine(w, w->vLines, l);
      else
        CreateHorTableLine(w, w->hLines, l);
    } else if (len < shortT) {
      // Pieces below shortT are dropped for good; those between the two limits wait in pending for
      // a second stage.
      free_list_line(l);
    } else if (!pending || !add_at_tail(pending, l)) {
      free_list_line(l);
      out_of_memory(w);
    }
  }
}

void OfferSmall(slist* from, slist* pending, FormexWork* w, bool vertical, int minLen) {
  if (!from) return;  // a pending list that could not be had (already recorded)
  list_line* l;
  while ((l = (list_line*)get_from_head(from)) != nullptr) {
    if (vertical && l->y1 - l->y0 < minLen) {
      free_list_line(l);
      continue;
    }
    // The length test above applies to vertical pieces only. A piece no table line accepts moves
    // to pending, or is freed when this is the last round.
    int kept =
        vertical ? AddSmallVertTableLine(w, w->vLines, l) : AddSmallHorTableLine(w, w->hLines, l);
    if (kept) continue;
    if (!pending) {
      free_list_line(l);
    } else if (!add_at_tail(pending, l)) {
      free_list_line(l);
      out_of_memory(w);
    }
  }
}

void ClearPixel(unsigned char* bits, int bpr, int x, int y) {
  unsigned char* b = bits + (size_t)y * bpr + x / 8;
  if (*b) *b &= kClear[x & 7];
}

}  // namespace

int GetImgBlock(unsigned char* bits, int width, int height, int x0, int y0, int x1, int y1,
                char* dst, ImgBlkInfo* info, int inv) {
  (void)height;
  int bpr = (width + 7) / 8;
  // x1 is inclusive but y1 is not. For x0 = 10 and x1 = 29, b0 is 1 and n is 3, and the end masks
  // below are 0x3f and 0xfc.
  int b0 = x0 / 8, n = x1 / 8 - b0 + 1, rows = y1 - y0;
  if (info) {
    info->x = x0 - x0 % 8;
    info->y = y0;
    info->width = n * 8;
    info->height = rows;
  }
  if (dst && rows >= 1 && n >= 1) {
    for (int y = y0; y < y1; ++y) {
      unsigned char* d = (unsigned char*)dst + (size_t)(y - y0) * n;
      memcpy(d, bits + (size_t)y * bpr + b0, n);
      if (inv)
        for (int i = 0; i < n; ++i) d[i] = (unsigned char)~d[i];
      // The masks come after the complement, otherwise inverting would turn the pixels outside
      // x0..x1 into ink.
      d[0] &= (unsigned char)(0xff >> (x0 % 8));
      d[n - 1] &= (unsigned char)(0xff << (7 - x1 % 8));
    }
  }
  return n * rows;
}

void GetAccurateX(unsigned char* row, int s, int e, int left, list_line* line) {
  int xa = left - left % 8;
  int m;
  // The run was found in a repaired row, so its end bytes may have holes in the real one. This
  // looks for the last empty pair in byte s: if pair 1 is empty and 2 and 3 are inked, with xa = 0
  // and s = 2, x0 becomes 19.
  for (m = 3; m >= 0 && (row[s] & kPair[m]); --m) {
  }
  if (m >= 0) {
    line->x0 = xa + 8 * s + 2 * (m + 1) - 1;
  } else if (s == 0) {
    // There is no byte further left to look at. This can give -1 when the rectangle starts in the
    // first byte of a row; EliminateVerHorLine clamps it.
    line->x0 = xa + 8 * s - 1;
  } else {
    for (m = 3; m >= 0 && (row[s - 1] & kPair[m]); --m) {
    }
    line->x0 = m >= 0 ? xa + 8 * s - 1 - 2 * (3 - m) : xa + 8 * s - 9;
  }
  for (m = 0; m < 4 && (row[e] & kPair[m]); ++m) {
  }
  if (m < 4) {
    line->x1 = xa + 8 * e + 2 * (m - 1) + 1;
  } else {
    // Reads one byte past the run, so e + 1 must lie inside row. SearchTabLine ensures this by
    // ending its runs before the last byte.
    for (m = 0; m < 4 && (row[e + 1] & kPair[m]); ++m) {
    }
    line->x1 = m < 4 ? xa + 8 * e + 2 * (m + 3) + 1 : xa + 8 * e + 15;
  }
}

void EliminateVerHorLine(unsigned char* bits, list_line* line, int height, int width) {
  int bpr = (width + 7) / 8;
  line_node* p;
  // get_line hands over one piece at a time, and it is freed as soon as its coordinates are
  // copied. Only exactly level or upright pieces clear pixels; a slanted one is just discarded.
  while ((p = get_line(line)) != nullptr) {
    int ya = p->y0 < 0 ? 0 : (p->y0 > height - 1 ? height - 1 : p->y0);
    int yb = p->y1 < height - 1 ? p->y1 : height - 1;
    int xa = p->x0 > 0 ? p->x0 : 0;
    int xb = p->x1 < width - 1 ? p->x1 : width - 1;
    docseg_free(p);
    if (ya == yb) {
      for (int y : {ya, ya + 1, ya - 1}) {
        if (y < 0 || y >= height) continue;
        for (int x = xa; x <= xb; ++x) ClearPixel(bits, bpr, x, y);
      }
    }
    if (xa == xb && yb >= ya) {
      for (int x : {xa, xa + 1, xa - 1}) {
        if (x < 0 || x >= width) continue;
        for (int y = ya; y <= yb; ++y) ClearPixel(bits, bpr, x, y);
      }
    }
  }
}

void InsertHLine(line_node* head, line_node* node) {
  int n = node->x1 - node->x0;
  // head serves as an anchor and its own length is not compared. A node goes in front of others of
  // equal length.
  line_node** at = &head->prev;
  while (*at && (*at)->x1 - (*at)->x0 > n) at = &(*at)->prev;
  node->prev = *at;
  *at = node;
}

void InsertVLine(line_node* head, line_node* node) {
  int n = node->y1 - node->y0;
  line_node** at = &head->prev;
  while (*at && (*at)->y1 - (*at)->y0 > n) at = &(*at)->prev;
  node->prev = *at;
  *at = node;
}

int SearchTabLine(void* ctx, unsigned char* bits, int width, int height, int left, int top,
                  int right, int bottom) {
  FormexWork* w = (FormexWork*)ctx;
  if (right - left < 20) return -1;
  // left and right are not clamped to the image here, so the caller must keep them within its
  // width.
  const int nb = right / 8 - left / 8 + 1, xa = left - left % 8, cols = 4 * nb;
  unsigned char* R[8] = {};
  unsigned char* T[8];
  unsigned char* win[24] = {};
  unsigned char *K = nullptr, *N = nullptr, *O = nullptr;
  int *P = nullptr, *Q = nullptr;
  slist *hSolid = nullptr, *hThin = nullptr, *vSolid = nullptr, *vThin = nullptr;
  bool ok = true;
  // The pointer arrays start out null, so release can run after an allocation fails partway. T[k]
  // is the second half of R[k]'s block and is not freed separately.
  for (int k = 0; k < 8 && ok; ++k) {
    R[k] = (unsigned char*)docseg_malloc(2 * nb);
    ok = R[k] != nullptr;
    if (ok) T[k] = R[k] + nb;
  }
  if (ok) ok = (K = (unsigned char*)docseg_malloc(3 * nb)) != nullptr;
  if (ok) {
    N = K + nb;
    O = N + nb;
    ok = (P = (int*)docseg_malloc(sizeof(int) * 2 * cols)) != nullptr;
  }
  if (ok) {
    Q = P + cols;
    for (int c = 0; c < cols; ++c) P[c] = Q[c] = top;
  }
  for (int k = 0; k < 24 && ok; ++k)
    ok = (win[k] = (unsigned char*)docseg_calloc(2, nb)) != nullptr;
  if (ok)
    ok = (hSolid = slist_init()) && (hThin = slist_init()) && (vSolid = slist_init()) &&
         (vThin = slist_init());
  // One hint per candidate list: hThin, hSolid, vSolid, vThin.
  JoinHint hints[4] = {{nullptr, INT_MIN}, {nullptr, INT_MIN}, {nullptr, INT_MIN}, {nullptr, INT_MIN}};
  auto release = [&] {
    for (int k = 0; k < 8; ++k) docseg_free(R[k]);
    docseg_free(K);
    docseg_free(P);
    for (int k = 0; k < 24; ++k) docseg_free(win[k]);
  };
  if (!ok) {
    release();
    slist_delete(hSolid);
    slist_delete(hThin);
    slist_delete(vSolid);
    slist_delete(vThin);
    Warn(4);
    return -1;
  }
  auto loadRow = [&](unsigned char* dst, int row) {
    // Rows outside the rectangle or the image read as blank, which gives strokes at the border an
    // empty neighbour.
    if (row > bottom || row < 0 || row >= height ||
        GetImgBlock(bits, width, height, left, row, right, row + 1, (char*)dst, nullptr, 0) != nb)
      memset(dst, 0, nb);
  };
  for (int k = 0; k < 8; ++k) loadRow(win[16 + k], top + k);
  // The window holds rows y - 8 to y + 15, with the current band at indices 8 to 15. Running to
  // bottom + 9 makes the final band lie wholly below the rectangle; being blank, it closes every
  // vertical stroke still open.
  for (int y = top; y <= bottom + 9; y += 8) {
    unsigned char* old[8];
    for (int k = 0; k < 8; ++k) old[k] = win[k];
    for (int k = 0; k < 16; ++k) win[k] = win[k + 8];
    for (int k = 0; k < 8; ++k) {
      win[16 + k] = old[k];
      loadRow(win[16 + k], y + 8 + k);
    }
    for (int k = 0; k < 8; ++k) {
      memcpy(R[k], win[8 + k], nb);
      memset(T[k], 0, nb);
    }
    for (int i = 0; i < nb; ++i) {
      unsigned char kv = 0, ov = 0;
      for (int b = 0; b < 8; ++b) {
        unsigned char bit = (unsigned char)(0x80 >> b);
        int n = 0;
        for (int k = 0; k < 8; ++k) n += (win[8 + k][i] & bit) != 0;
        // Six of eight rows are enough, so small breaks do not end a solid vertical stroke.
        if (n >= 6) kv |= bit;
      }
      for (int k = 0; k < 8; ++k) ov |= win[8 + k][i];
      K[i] = kv;
      O[i] = ov;
      N[i] = 0;
    }
    // Thin vertical strokes: 1 to 4 inked 2-pixel columns between two empty ones.
    for (int c = 0, prev = -100; c < cols; ++c) {
      if (O[c >> 2] & kPair[c & 3]) continue;
      if (c - prev >= 2 && c - prev <= 5)
        for (int m = prev + 1; m < c; ++m) N[m >> 2] |= kPair[m & 3];
      prev = c;
    }
    // Thin horizontal strokes: 1 to 6 inked rows between two empty ones become solid bytes.
    for (int i = 0; i < nb; ++i) {
      for (int r = 0, prev = -100; r < 24; ++r) {
        if (win[r][i]) continue;
        if (r - prev >= 2 && r - prev <= 7)
          for (int m = prev + 1; m < r; ++m)
            if (m >= 8 && m < 16) R[m - 8][i] = T[m - 8][i] = 0xff;
        prev = r;
      }
    }
    for (int pass = 0; pass < 2; ++pass) {
      unsigned char** rows = pass == 0 ? T : R;
      slist* list = pass == 0 ? hThin : hSolid;
      for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < nb - 1;) {
          if (rows[k][i] != 0xff) {
            ++i;
            continue;
          }
          int s = i;
          while (i < nb - 1 && rows[k][i] == 0xff) ++i;
          int e = i - 1;
          // At least six solid bytes, or 48 pixels, are needed. T holds only the thin strokes,
          // while R holds all the ink with thin strokes filled in.
          if (e - s < 5) continue;
          list_line* l = NewPiece(0, y + k, 0, y + k);
          if (!l) {
            out_of_memory(w);
            continue;
          }
          GetAccurateX(win[8 + k], s, e, left, l);
          // The chained piece was created with x of 0, so it needs the measured ends as well;
          // erasing goes by the pieces.
          l->first->x0 = l->x0;
          l->first->x1 = l->x1;
          if (!ConnectHorizontalLine(w, list, l, &hints[pass])) free_list_line(l);
        }
      }
    }
    for (int c = 0; c < cols; ++c) {
      if (K[c >> 2] & kPair[c & 3]) continue;
      // P[c] is the last band where the column was not solid. If that is 100 and the column next
      // fails at 148, the difference 48 passes and the piece starts at 108.
      if (y - P[c] >= 41)
        Offer(w, vSolid, &hints[2], ConnectVerticalLine, xa + 2 * c, P[c] + 8, xa + 2 * c,
              LastInkAbove(win, y, c));
      P[c] = y;
    }
    for (int c = 0; c < cols; ++c) {
      if (!(N[c >> 2] & kPair[c & 3])) {
        if (y - Q[c] >= 31)
          Offer(w, vThin, &hints[3], ConnectVerticalLine, xa + 2 * c, Q[c] + 8, xa + 2 * c,
                LastInkAbove(win, y, c));
        Q[c] = y;
        continue;
      }
      // A difference of 8 means the stroke has just begun, so its true first row is sought once.
      // Q[c] is then set to 8 less than that row, to suit the + 8 used when the piece is offered.
      if (y - Q[c] != 8) continue;
      int s = -1, empty = 0;
      for (int k = 0; k < 8; ++k) {
        if (PairInk(win[8 + k], c)) {
          // Five blank rows in a column break the stroke, so the start moves to the ink after
          // them.
          if (s < 0 || empty >= 5) s = k;
          empty = 0;
        } else {
          ++empty;
        }
      }
      if (empty >= 5) {
        Q[c] = y;
      } else if (s > 0) {
        // For y = 200 and s = 3, Q becomes 195 and the piece will start at row 203.
        Q[c] = y + s - 8;
      } else {
        int j = 1;
        for (; j <= 8; ++j) {
          const unsigned char* row = win[8 - j];
          if (!PairInk(row, c) || !NarrowAt(row, c, cols)) break;
        }
        // Ink in the band's first row may continue upward, so the start is traced through the
        // previous band while the column stays inked and narrow, by 8 rows at most.
        Q[c] = j > 8 ? y - 16 : (y - j + 1) - 8;
      }
    }
  }
  release();
  slist* hPending = slist_init();
  slist* vPending = slist_init();
  if (!hPending || !vPending) out_of_memory(w);
  // Results of an earlier search in this context are released before new lines are filed.
  for (int i = 0; i < kMaxTableLines; ++i) {
    slist_delete(w->hLines[i]);
    slist_delete(w->vLines[i]);
    w->hLines[i] = w->vLines[i] = nullptr;
  }
  for (int i = 0; i < kPosSlots; ++i) w->hPos[i] = w->vPos[i] = 0;
  w->nHLines = w->nVLines = 0;
  int wd = right - left, ht = bottom - top;
  // For a width of 150, solid pieces of 100 or more start table lines, those below 75 are dropped
  // and the rest wait.
  int longH = 2 * wd >= 600 ? 200 : 2 * wd / 3, shortH = wd >= 200 ? 100 : wd / 2;
  int longV = 2 * ht >= 600 ? 200 : 2 * ht / 3, shortV = ht >= 480 ? 160 : ht / 3;
  DrainFiled(hSolid, hPending, w, false, longH, shortH);
  DrainFiled(vSolid, vPending, w, true, longV, shortV);
  // Positions are refreshed after each round of filing, before further pieces are offered to the
  // lines.
  GenerateLinesXY(w);
  OfferSmall(hThin, hPending, w, false, 0);
  OfferSmall(vThin, vPending, w, true, 51);
  GenerateLinesXY(w);
  // Last chance for the waiting pieces: with no pending list, those refused again are freed.
  OfferSmall(hPending, nullptr, w, false, 0);
  OfferSmall(vPending, nullptr, w, true, 0);
  slist_delete(hPending);
  slist_delete(vPending);
  slist_delete(hThin);
  slist_delete(vThin);
  GenerateLinesXY(w);
  for (int pass = 0; pass < 2; ++pass) {
    slist** lines = pass == 0 ? w->hLines : w->vLines;
    int n = pass == 0 ? w->nHLines : w->nVLines;
    for (int i = 0; i < n; ++i) {
      if (!lines[i]) continue;
      // The list is circular, so the walk ends when next comes back to the head.
      for (slink* s = lines[i]->head; s; s = s->next == lines[i]->head ? nullptr : s->next)
        EliminateVerHorLine(bits, (list_line*)s->item, height, width);
    }
  }
  slist_delete(hSolid);
  slist_delete(vSolid);
  return 0;
}

}  // namespace formex
