// The banded ruling-stroke scan and the form skew. Both read the page a row at a time through the
// image view; horizontal tests work on whole bytes, vertical ones on 2-pixel columns.
#include "Line.h"

#include <limits.h>
#include <math.h>
#include <string.h>

#include "alloc.h"
#include "tableline.h"

namespace formex {

namespace {

const unsigned char kPair[4] = {0xc0, 0x30, 0x0c, 0x03};  // 2-pixel columns of a byte, left first

inline int Min(int a, int b) { return a < b ? a : b; }

// Buffers of one scan; every pointer null or owned.
struct ScanBuffers {
  unsigned char* rt[8] = {};    // R[k] then T[k], nb bytes each
  unsigned char* kn = nullptr;  // K then N
  int* pq = nullptr;            // P then Q, 4 nb ints each
  ~ScanBuffers() {
    for (auto* p : rt) docseg_free(p);
    docseg_free(kn);
    docseg_free(pq);
  }
};

// The 2-pixel column c of a row is inked.
inline bool Inked(const unsigned char* row, int c) { return row[c >> 2] & kPair[c & 3]; }

// A row of the rectangle into a work row, or a blank row beyond y1 or when the copy fails.
void LoadRow(CImage* img, unsigned char* dst, int y, int x0, int x1, int y1, int nb) {
  if (y > y1 || img->GetImgBlock(x0, y, x1, y, (char*)dst, nullptr, 0) != nb) memset(dst, 0, nb);
}

// Makes a one-piece line and joins it; false when memory runs out (the piece is not kept).
bool AddPiece(FormexWork* w, slist* list, JoinHint* hint, int x0, int y0, int x1, int y1, bool vertical) {
  list_line* l = init_list_line();
  if (!l) {
    out_of_memory(w);
    return false;
  }
  l->x0 = x0, l->y0 = y0, l->x1 = x1, l->y1 = y1, l->dev = 1;
  if (!init_listline_line(l)) {
    free_list_line(l);
    w->outOfMemory = 1;
    return false;
  }
  int linked = vertical ? ConnectVerticalLine(w, list, l, hint) : ConnectHorizontalLine(w, list, l, hint);
  if (!linked) free_list_line(l);
  return !w->outOfMemory;
}

// Left end of a run starting at byte s of an image row: the first pixel right of the last blank
// 2-pixel column in byte s (or byte s - 1).
int RunLeft(const unsigned char* row, int s, int xa) {
  for (int m = 3; m >= 0; --m)
    if (!(row[s] & kPair[m])) return xa + 8 * s + 2 * (m + 1);
  if (s == 0) return xa;
  for (int m = 3; m >= 0; --m)
    if (!(row[s - 1] & kPair[m])) return xa + 8 * (s - 1) + 2 * (m + 1);
  return xa + 8 * (s - 1);
}

// Right end of a run ending at byte e: the first pixel of the last inked 2-pixel column.
int RunRight(const unsigned char* row, int e, int xa) {
  for (int m = 0; m < 4; ++m)
    if (!(row[e] & kPair[m])) return xa + 8 * e + 2 * (m - 1);
  for (int m = 0; m < 4; ++m)
    if (!(row[e + 1] & kPair[m])) return xa + 8 * e + 2 * (m + 3);
  return xa + 8 * e + 14;
}

// Horizontal pieces of one band row: runs of at least 6 bytes of 0xff in bytes 0 .. nb - 2.
bool HorizontalPieces(FormexWork* w, slist* list, JoinHint* hint, const unsigned char* marks,
                      const unsigned char* image, int y, int nb, int xa) {
  int s = -1;
  for (int i = 0; i <= nb - 1; ++i) {
    bool full = i < nb - 1 && marks[i] == 0xff;
    if (full) {
      if (s < 0) s = i;
      continue;
    }
    if (s >= 0 && i - 1 - s >= 5 &&
        !AddPiece(w, list, hint, RunLeft(image, s, xa), y, RunRight(image, i - 1, xa), y, false))
      return false;
    s = -1;
  }
  return true;
}

// Width test of the upward trace: the inked 2-pixel columns around c (at most 7 each side; the
// rectangle's edges count as the column beyond them) span fewer than 5.
bool NarrowAt(const unsigned char* row, int c, int cols) {
  int first = c, last = c;
  for (int j = c - 1; j >= c - 7; --j) {
    if (j < 0) {
      first = -1;
      break;
    }
    if (!Inked(row, j)) break;
    first = j;
  }
  for (int j = c + 1; j <= c + 7; ++j) {
    if (j >= cols) {
      last = cols;
      break;
    }
    if (!Inked(row, j)) break;
    last = j;
  }
  return last - first < 5;
}

}  // namespace

int ScanRulingStrokes(void* ctx, CImage* img, int x0, int y0, int x1, int y1) {
  FormexWork* w = (FormexWork*)ctx;
  const int nb = x1 / 8 - x0 / 8 + 1;
  const int cols = 4 * nb;
  const int xa = x0 - x0 % 8;
  if (nb < 1 || nb > w->stride) return 0;
  ScanBuffers b;
  for (auto*& p : b.rt)
    if (!(p = (unsigned char*)docseg_malloc(2 * (size_t)nb))) return out_of_memory(w), 0;
  if (!(b.kn = (unsigned char*)docseg_malloc(2 * (size_t)nb))) return out_of_memory(w), 0;
  if (!(b.pq = (int*)docseg_malloc(2 * (size_t)cols * sizeof(int)))) return out_of_memory(w), 0;
  unsigned char* K = b.kn;
  unsigned char* N = b.kn + nb;
  int* P = b.pq;
  int* Q = b.pq + cols;
  for (int c = 0; c < 2 * cols; ++c) b.pq[c] = y0;
  slist** lists[4] = {&w->hSolid, &w->hThin, &w->vSolid, &w->vThin};
  for (slist** l : lists)
    if (!*l && !(*l = slist_init())) return out_of_memory(w), 0;
  JoinHint hints[4] = {{nullptr, INT_MIN}, {nullptr, INT_MIN}, {nullptr, INT_MIN}, {nullptr, INT_MIN}};

  unsigned char** rows = w->workRows;  // 0..7 previous band, 8..15 current, 16..23 next
  for (int r = 8; r < 16; ++r) memset(rows[r], 0, nb);
  for (int r = 16; r < 24; ++r) LoadRow(img, rows[r], y0 + r - 16, x0, x1, y1, nb);

  for (int y = y0; y <= y1 + 9; y += 8) {
    unsigned char* old[8];
    memcpy(old, rows, sizeof old);
    memmove(rows, rows + 8, 16 * sizeof *rows);
    memcpy(rows + 16, old, sizeof old);
    for (int r = 16; r < 24; ++r) LoadRow(img, rows[r], y + r - 8, x0, x1, y1, nb);

    unsigned char* R[8];
    unsigned char* T[8];
    for (int k = 0; k < 8; ++k) {
      R[k] = b.rt[k];
      T[k] = b.rt[k] + nb;
      memcpy(R[k], rows[8 + k], nb);
      memset(T[k], 0, nb);
    }
    // Row pass: a run of 1 to 6 inked rows between blank rows is a thin horizontal stroke; 7 or 8
    // rows a thick one, made solid across its height.
    for (int i = 0; i < nb; ++i) {
      int prev = -100;
      for (int r = 0; r < 24; ++r) {
        if (rows[r][i]) continue;
        int g = r - prev;
        if (g >= 2 && g <= 9) {
          unsigned char ored = 0;
          if (g >= 8)
            for (int q = prev + 1; q < r; ++q) ored |= rows[q][i];
          for (int q = prev + 1; q < r; ++q) {
            if (q < 8 || q > 15) continue;
            if (g <= 7) {
              R[q - 8][i] = 0xff;
              T[q - 8][i] = 0xff;
            } else {
              R[q - 8][i] = ored;
            }
          }
        }
        prev = r;
      }
    }
    // Column pass: K marks 2-pixel columns inked in every band row, and with N the thin strokes
    // (1 to 4 inked columns between blank ones).
    int prevEmpty = -100;
    for (int i = 0; i < nb; ++i) {
      unsigned char a = 0xff;
      for (int k = 0; k < 8; ++k) a &= rows[8 + k][i];
      K[i] = a;
      N[i] = 0;
    }
    unsigned char o = 0;
    for (int c = 0; c < cols; ++c) {
      if ((c & 3) == 0) {
        o = 0;
        for (int k = 0; k < 8; ++k) o |= rows[8 + k][c >> 2];
      }
      if (o & kPair[c & 3]) continue;
      int g = c - prevEmpty;
      if (g >= 2 && g <= 5)
        for (int q = prevEmpty + 1; q < c; ++q) {
          K[q >> 2] |= kPair[q & 3];
          N[q >> 2] |= kPair[q & 3];
        }
      prevEmpty = c;
    }
    // Horizontal pieces: thin strokes first, then solid ones.
    for (int k = 0; k < 8; ++k)
      if (!HorizontalPieces(w, w->hThin, &hints[1], T[k], rows[8 + k], y + k, nb, xa)) return 0;
    for (int k = 0; k < 8; ++k)
      if (!HorizontalPieces(w, w->hSolid, &hints[0], R[k], rows[8 + k], y + k, nb, xa)) return 0;
    // Vertical pieces: a run is reported in the first band where its column is no longer marked.
    for (int c = 0; c < cols; ++c) {
      if (K[c >> 2] & kPair[c & 3]) continue;
      if (y - P[c] >= 41 && !AddPiece(w, w->vSolid, &hints[2], xa + 2 * c, P[c] + 8, xa + 2 * c, y - 1, true))
        return 0;
      P[c] = y;
    }
    for (int c = 0; c < cols; ++c) {
      bool thin = N[c >> 2] & kPair[c & 3];
      if (!thin) {
        if (y - Q[c] >= 31) {
          int end = y - 9;
          for (int t = 1; t <= 8; ++t)
            if (Inked(rows[8 - t], c)) {
              end = y - t;
              break;
            }
          if (!AddPiece(w, w->vThin, &hints[3], xa + 2 * c, Q[c] + 8, xa + 2 * c, end, true)) return 0;
        }
        Q[c] = y;
        continue;
      }
      if (y - Q[c] != 8) continue;
      // The stroke starts in this band: find its first row, tracing it upward when it comes in
      // from the band above while it stays narrow.
      int s = -1, blank = 0;
      for (int r = 0; r < 8; ++r) {
        if (Inked(rows[8 + r], c)) {
          if (s < 0 || blank >= 5) s = r;
          blank = 0;
        } else {
          ++blank;
        }
      }
      if (blank >= 5) {
        Q[c] = y;
      } else if (s > 0) {
        Q[c] = y + s - 8;
      } else {
        Q[c] = y - 16;
        for (int t = 1; t <= 8; ++t) {
          const unsigned char* row = rows[8 - t];
          if (!Inked(row, c) || !NarrowAt(row, c, cols)) {
            Q[c] = (y - t + 1) - 8;
            break;
          }
        }
      }
    }
  }
  return 1;
}

namespace {

// The rise of a line fitted over the middles of its pieces (each weighted by its length) rather
// than read from its two ends: on a turned rule a few pixels thick the end pieces lie a row or two
// off the rule's middle line, always the same way (a rule of 2000 pixels turned 3 degrees read
// 2.91). Only the pieces clear of both ends have their middles on that line (a row's stretch cut
// by an end is not), so the fit needs three of them; a nearly level rule, whose rows run from
// end to end, keeps the rise of its ends. The run stays the line's.
void FitRise(const list_line* l, int end[4]) {
  double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  int pieces = 0;
  const line_node* n = l->first;
  if (!n) return;
  do {
    if (n->x0 > l->x0 + 8 && n->x1 < l->x1 - 8) {
      const double wgt = n->x1 - n->x0 + 1, x = 0.5 * (n->x0 + n->x1), y = n->y0;
      sw += wgt, sx += wgt * x, sy += wgt * y, sxx += wgt * x * x, sxy += wgt * x * y;
      ++pieces;
    }
    n = n->next;
  } while (n && n != l->first);
  const double den = sw * sxx - sx * sx;
  if (pieces < 3 || den <= 0) return;
  const double b = (sw * sxy - sx * sy) / den, a = (sy - b * sx) / sw;
  end[1] = (int)lround(a + b * end[0]);
  end[3] = end[1] + (int)lround(b * (end[2] - end[0]));
}

// The solid stretches of rows y0 .. y1 (runs of at least 4 pairs of full bytes) joined into a new
// hSolid under the context's rotation, and the longest line's end points (the first of equal
// ones); false when there is none or memory ran out.
bool LongestSolidLine(FormexWork* w, CImage* img, int x0, int y0, int x1, int y1, unsigned char* buf,
                      int end[4]) {
  drop_line_list(&w->hSolid);
  w->hSolid = slist_init();
  const int nb = x1 / 8 - x0 / 8;
  const int xa = x0 - x0 % 8;
  if (!w->hSolid) {
    out_of_memory(w);
  } else if (nb + 1 <= w->stride) {
    JoinHint hint = {nullptr, INT_MIN};
    for (int y = y0; y <= y1 && !w->outOfMemory; ++y) {
      img->GetImgBlock(x0, y, x1, y, (char*)buf, nullptr, 0);
      int first = -10, last = -10;
      for (int k = 0; k < nb && !w->outOfMemory; k += 2) {
        if (buf[k] != 0xff || buf[k + 1] != 0xff) continue;
        if (k - last < 3) {
          last = k;
          continue;
        }
        if (last - first >= 5)
          AddPiece(w, w->hSolid, &hint, xa + 8 * first + 4, y, xa + 8 * last + 4, y, false);
        first = last = k;
      }
      if (last - first >= 5 && !w->outOfMemory)
        AddPiece(w, w->hSolid, &hint, xa + 8 * first + 4, y, xa + 8 * last + 4, y, false);
    }
  }
  int best = 0;
  while (w->hSolid && w->hSolid->head) {
    list_line* l = (list_line*)get_from_head(w->hSolid);
    if (l->x1 - l->x0 > best) {
      best = l->x1 - l->x0;
      end[0] = l->x0, end[1] = l->y0, end[2] = l->x1, end[3] = l->y1;
      FitRise(l, end);
    }
    free_list_line(l);
  }
  drop_line_list(&w->hSolid);
  return best > 0 && !w->outOfMemory;
}

// The rotation that levels a line of run dx and rise dy, about the image's centre.
void SetRotation(FormexWork* w, CImage* img, int dx, int dy) {
  double len = sqrt((double)dx * dx + (double)dy * dy);
  w->cosv = (int64_t)(65536.0 * dx / len);
  w->sinv = (int64_t)(-65536.0 * dy / len);
  w->cx = img->width / 2;
  w->cy = img->height / 2;
}

}  // namespace

int GetmySkew(void* ctx, int x0, int y0, int x1, int y1, CImage* img, int& dx, int& dy) {
  FormexWork* w = (FormexWork*)ctx;
  w->cosv = 65536;
  w->sinv = 0;
  drop_line_list(&w->hSolid);
  if (x1 - x0 < 20) return 0;
  int memBefore = w->outOfMemory;
  w->outOfMemory = 0;
  const int cx = w->cx, cy = w->cy;
  unsigned char* buf = (unsigned char*)docseg_calloc(1, w->stride > 0 ? w->stride : 1);
  int end[4] = {0, 0, 0, 0};
  bool found = false;
  if (!buf) {
    out_of_memory(w);
  } else if (LongestSolidLine(w, img, x0, y0, x1, y1, buf, end) && end[1] != end[3]) {
    found = true;
    // Level, the joining compares a piece with the height of a line's centre, so a turned rule
    // breaks into stretches of a few rows each and its slope is read over a fraction of it from
    // two ends a row thick. Joined again under the rotation that levels the longest stretch, the
    // rule joins over a longer stretch, whose rotation joins more of it: three rounds join a
    // rule of a page's width turned by 3 degrees.
    for (int round = 0; round < 3; ++round) {
      SetRotation(w, img, end[2] - end[0], end[3] - end[1]);
      int longer[4];
      if (!LongestSolidLine(w, img, x0, y0, x1, y1, buf, longer) || longer[2] - longer[0] <= end[2] - end[0] ||
          longer[1] == longer[3])
        break;
      memcpy(end, longer, sizeof end);
    }
  }
  docseg_free(buf);
  bool failed = w->outOfMemory;
  w->outOfMemory = memBefore || failed;
  w->cosv = 65536;
  w->sinv = 0;
  w->cx = cx, w->cy = cy;
  if (failed || !found) return 0;
  dx = end[2] - end[0];
  dy = end[3] - end[1];
  SetRotation(w, img, dx, dy);
  return 1;
}

int GetFormSkew(unsigned char* bits, int width, int height, int, int& dx, int& dy) {
  FormexWork* w = (FormexWork*)docseg_calloc(1, sizeof(FormexWork));
  if (!w) {
    Warn(4);
    return 0;
  }
  w->stride = w->rowSize = ((width + 31) / 32) * 4;
  w->cosv = 65536;
  CImage img(bits, width, height);
  int r = GetmySkew(w, 0, 0, width - 2, height - 2, &img, dx, dy);
  docseg_free(w);
  return r;
}

}  // namespace formex
