// Ruled-form cells: the line grids, the cells with their merges across and down, and the clearing
// of the context's line lists.
#include "RecForm.h"

#include <stdlib.h>
#include <string.h>

#include "Line.h"
#include "alloc.h"
#include "tableline.h"

namespace formex {

namespace {

inline FormexWork* W(void* ctx) { return (FormexWork*)ctx; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Each piece of the line's circular chain once.
template <class F>
void ForEachPiece(list_line* l, F f) {
  line_node* n = l->first;
  if (!n) return;
  do {
    f(n);
    n = n->next;
  } while (n != l->first);
}

// Position and thickness per band of pos[0 .. count - 1]: a piece belongs to every band from the
// one that holds its first end (a fifth of a band's width of slack) to the one that holds its
// second end; the band collects the piece's other coordinate (ys for a horizontal line).
void BandExtent(const int* bounds, int count, list_line* line, void* ctx, bool vertical, int* pos,
                int* width) {
  int bands = count - 1;
  for (int k = 0; k < bands; ++k) pos[k] = 30000, width[k] = -30000;  // smallest, largest
  ForEachPiece(line, [&](line_node* p) {
    int a = vertical ? RotateY(ctx, p->x0, p->y0) : RotateX(ctx, p->x0, p->y0);
    int b = vertical ? RotateY(ctx, p->x1, p->y1) : RotateX(ctx, p->x1, p->y1);
    int lo = vertical ? Min(p->x0, p->x1) : Min(p->y0, p->y1);
    int hi = vertical ? Max(p->x0, p->x1) : Max(p->y0, p->y1);
    for (int k = 0; k < bands; ++k) {
      if (a < bounds[k + 1] - (bounds[k + 1] - bounds[k]) / 5) {
        pos[k] = Min(pos[k], lo);
        width[k] = Max(width[k], hi);
      }
      // The last band ends the walk anyway; there is no band beyond it to look at.
      if (k + 2 >= count || b < bounds[k + 1] + (bounds[k + 2] - bounds[k + 1]) / 5) break;
    }
  });
  for (int k = 0; k < bands; ++k) {
    int lo = pos[k], hi = width[k];
    pos[k] = (lo + hi) / 2;
    width[k] = pos[k] == 0 ? 0 : hi - lo + 1;
  }
}

// The two grids of one extraction: plane 0 thickness, plane 1 position.
struct Grids {
  int nH, nV;
  int* h;  // (k, i) = k * nH + i: horizontal line at row position i in column band k
  int* v;  // (k, j) = k * nV + j: vertical line at column position j in row band k
  int plane() const { return nH * nV; }
  int& hw(int k, int i) { return h[k * nH + i]; }
  int& hp(int k, int i) { return h[plane() + k * nH + i]; }
  int& vw(int k, int j) { return v[k * nV + j]; }
  int& vp(int k, int j) { return v[plane() + k * nV + j]; }
};

// Per-extraction buffers of the cell building; every pointer null or owned.
struct CellBuffers {
  int* pos = nullptr;
  int* width = nullptr;
  unsigned char* absorbed = nullptr;
  SFormCell* row = nullptr;
  ~CellBuffers() {
    docseg_free(pos);
    docseg_free(width);
    docseg_free(absorbed);
    docseg_free(row);
  }
};

void DeleteTableLines(slist** lines, int* n) {
  for (int i = 0; i < *n; ++i) drop_line_list(&lines[i]);
  *n = 0;
}

// Enters the lines of every vertical table line into the vertical grid and moves them to vSolid.
void EnterVerticalLines(FormexWork* w, Grids& g, CellBuffers& b) {
  for (int t = 0; t < w->nVLines; ++t) {
    slist* table = w->vLines[t];
    while (table && table->head) {
      list_line* l = (list_line*)table->head->item;
      move_head_to_tail(table, w->vSolid);
      int top = RotateX(w, l->x0, l->y0);
      int j = -1, prevD = 0;
      for (int q = 0; q < w->nVPos; ++q) {
        int d = abs(w->vPos[q] - top);
        if (d < 17) {
          j = q;
          break;
        }
        if (q > 0 && d > prevD && prevD < 40) {
          j = q - 1;
          break;
        }
        prevD = d;
      }
      if (j < 0) continue;
      l->dev = Max(l->dev, Max(abs(w->vPos[j] - top), abs(w->vPos[j] - RotateX(w, l->x1, l->y1))));
      GetVListLinePos(w, l, b.pos, b.width);
      int T = RotateY(w, l->x0, l->y0), B = RotateY(w, l->x1, l->y1);
      const int* hp = w->hPos;
      for (int k = 0; k <= w->nHPos - 2; ++k) {
        if (T < hp[k + 1] - (hp[k + 1] - hp[k]) / 4) {
          g.vw(k, j) = b.width[k];
          g.vp(k, j) = b.pos[k];
        }
        if (k + 2 >= w->nHPos || B < hp[k + 1] + (hp[k + 2] - hp[k + 1]) / 4) break;
      }
    }
    drop_line_list(&w->vLines[t]);
  }
}

// Enters the lines of every horizontal table line into the horizontal grid, leaving out a line
// that meets no vertical line at any inner boundary and stops short of the lines at its sides;
// the lines move to hSolid.
void EnterHorizontalLines(FormexWork* w, Grids& g, CellBuffers& b) {
  const int* vp = w->vPos;
  const int lastBand = w->nVPos - 2;
  for (int t = 0; t < w->nHLines; ++t) {
    slist* table = w->hLines[t];
    while (table && table->head) {
      list_line* l = (list_line*)table->head->item;
      move_head_to_tail(table, w->hSolid);
      int left = RotateY(w, l->x0, l->y0);
      int i = -1;
      for (int q = 0; q < w->nHPos; ++q)
        if (abs(w->hPos[q] - left) <= 16) {
          i = q;
          break;
        }
      if (i < 0) continue;
      l->dev = Max(l->dev, Max(abs(w->hPos[i] - left), abs(w->hPos[i] - RotateY(w, l->x1, l->y1))));
      GetHListLinePos(w, l, b.pos, b.width);
      int Lx = RotateX(w, l->x0, l->y0), Rx = RotateX(w, l->x1, l->y1);
      int a = -1, z = -1;
      for (int k = 0; k <= lastBand; ++k) {
        if (Lx < vp[k + 1] - (vp[k + 1] - vp[k]) / 4) {
          g.hw(k, i) = b.width[k];
          g.hp(k, i) = b.pos[k];
          if (a < 0) a = k;
          z = k;
        }
        if (k + 2 >= w->nVPos || Rx < vp[k + 1] + (vp[k + 2] - vp[k + 1]) / 4) break;
      }
      if (a < 0) continue;
      int u = 0;
      if (i > 0)
        for (int k = a; k < z; ++k)
          if (g.hw(k, i) != 0 && g.vw(i - 1, k + 1) == 0 && g.vw(i, k + 1) == 0) ++u;
      if (u != z - a) continue;
      // The side tests look at the row band below the line; the bottom line of the table has
      // none, so it is judged against the last row band, which it closes.
      int band = Min(i, w->nHPos - 2);
      bool out = (a > 0 && g.vw(band, a) == 0) || (z < lastBand && g.vw(band, z + 1) == 0) ||
                 g.vp(band, a) + 2 * g.vw(band, a) + 1 < Lx ||
                 g.vp(band, z + 1) - 2 * g.vw(band, z + 1) - 1 > Rx;
      if (out)
        for (int k = a; k <= z; ++k) g.hw(k, i) = g.hp(k, i) = 0;
    }
    drop_line_list(&w->hLines[t]);
  }
}

// One row of cells into buf; returns the count.
int BuildRow(FormexWork* w, Grids& g, SForm* form, int r, int x1, int y1, CellBuffers& b) {
  int cols = form->colCount, n = 0;
  memset(b.absorbed, 0, cols);
  for (int c = 0; c < cols; ++c) {
    if (b.absorbed[c]) continue;
    SFormCell cell = {};
    int W = g.vw(r, c), X = g.vp(r, c) ? g.vp(r, c) : w->vPos[c];
    cell.left = X + (W + 1) / 2;
    if (cell.left <= 0) cell.left = 1;
    cell.ruledLeft = W != 0;
    cell.attrLeft = W;
    W = g.hw(c, r);
    int Y = g.hp(c, r) ? g.hp(c, r) : w->hPos[r];
    cell.top = Y + (W + 1) / 2;
    cell.ruledTop = W != 0;
    cell.attrTop = W;
    W = g.hw(c, r + 1);
    Y = g.hp(c, r + 1) ? g.hp(c, r + 1) : w->hPos[r + 1];
    cell.bottom = Y - (W + 1) / 2;
    cell.ruledBottom = W != 0;
    cell.attrBottom = W;
    int e = c + 1;
    for (; e < cols && g.vw(r, e) == 0; ++e) {
      b.absorbed[e] = 1;
      W = g.hw(e, r);
      int t = g.hp(e, r) + (W + 1) / 2;
      if (cell.top < t) cell.top = t, cell.attrTop = W;
      W = g.hw(e, r + 1);
      Y = g.hp(e, r + 1);
      if (Y > 0 && Y - (W + 1) / 2 < cell.bottom)
        cell.bottom = Y - (W + 1) / 2, cell.attrBottom = W;
    }
    W = g.vw(r, e);
    X = g.vp(r, e) ? g.vp(r, e) : w->vPos[e];
    cell.right = Max(Min(X - (W + 1) / 2, x1), cell.left);
    cell.ruledRight = W != 0;
    cell.attrRight = W;
    if (cell.top <= 0) cell.top = 1;
    if (cell.bottom > y1) cell.bottom = y1;
    if (cell.bottom <= cell.top) cell.bottom = cell.top;
    cell.col0 = c;
    cell.row0 = r;
    cell.col1 = e;
    cell.row1 = r + 1;
    cell.cellStart = 1;
    if (r > 0 && g.hw(c, r) == 0 && IsSameCell(form, r - 1, tagRECT{c, 0, e, 0}))
      cell.cellStart = 0;
    b.row[n++] = cell;
  }
  return n;
}

// AdjustForm with its outcome: 0 when its arrays cannot be had (the form is left as it was).
int MergeRows(SForm* form) {
  int rows = form->rowCount;
  int* counts = (int*)docseg_calloc(rows, sizeof(int));
  SFormCell** cells = (SFormCell**)docseg_calloc(rows, sizeof(SFormCell*));
  if (!counts || !cells) {
    docseg_free(counts);
    docseg_free(cells);
    return 0;
  }
  int o = 0;
  for (int i = 0; i < rows; ++i) {
    int n = form->cellCounts[i];
    SFormCell* row = form->cells[i];
    bool merge = n > 0 && i > 0 && o > 0;
    for (int k = 0; merge && k < n; ++k) {
      tagRECT span = {row[k].col0, 0, row[k].col1, 0};
      merge = row[k].ruledTop == 0 && IsSameCell(form, i - 1, span);
    }
    if (n == 0) continue;
    if (merge) {
      SFormCell* into = cells[o - 1];
      for (int k = 0; k < n && k < counts[o - 1]; ++k) {
        // Rules thicker than the row below them can leave its bottom above the top of the cell
        // it continues; the cell keeps at least its own height.
        into[k].bottom = row[k].bottom > into[k].top ? row[k].bottom : into[k].top;
        into[k].ruledBottom = row[k].ruledBottom;
        into[k].attrBottom = row[k].attrBottom;
      }
      continue;
    }
    for (int k = 0; k < n; ++k) row[k].row0 = o, row[k].row1 = o + 1;
    counts[o] = n;
    cells[o++] = row;
  }
  // Rows that were dropped or merged are freed once nothing compares against them any more.
  for (int i = 0; i < rows; ++i) {
    bool kept = false;
    for (int q = 0; q < o && !kept; ++q) kept = cells[q] == form->cells[i];
    if (!kept) docseg_free(form->cells[i]);
  }
  docseg_free(form->cellCounts);
  docseg_free(form->cells);
  form->cellCounts = counts;
  form->cells = cells;
  form->rowCount = o;
  return 1;
}

// Files the candidate lines by length (steps of the long, thin and pending lines) and computes
// the positions; false when a direction filled up or memory ran out.
bool FileLines(FormexWork* w) {
  auto full = [w] { return w->nHLines >= kMaxTableLines || w->nVLines >= kMaxTableLines; };
  auto pend = [w](slist* to, list_line* l) {
    if (!add_at_tail(to, l)) {
      free_list_line(l);
      out_of_memory(w);
    }
  };
  while (list_line* l = (list_line*)get_from_head(w->hSolid)) {
    int len = l->x1 - l->x0;
    if (len >= 200)
      CreateHorTableLine(w, w->hLines, l);
    else if (len >= 100)
      pend(w->hPending, l);
    else
      free_list_line(l);
    if (full()) return false;
  }
  while (list_line* l = (list_line*)get_from_head(w->vSolid)) {
    int len = l->y1 - l->y0;
    if (len >= 200)
      CreateVertTableLine(w, w->vLines, l);
    else if (len >= 160)
      pend(w->vPending, l);
    else
      free_list_line(l);
    if (full()) return false;
  }
  GenerateLinesXY(w);
  while (list_line* l = (list_line*)get_from_head(w->hThin)) {
    if (!AddSmallHorTableLine(w, w->hLines, l)) pend(w->hPending, l);
    if (full()) return false;
  }
  while (list_line* l = (list_line*)get_from_head(w->vThin)) {
    if (!AddSmallVertTableLine(w, w->vLines, l)) pend(w->vPending, l);
    if (full()) return false;
  }
  GenerateLinesXY(w);
  while (list_line* l = (list_line*)get_from_head(w->hPending)) {
    if (!AddSmallHorTableLine(w, w->hLines, l)) free_list_line(l);
    if (full()) return false;
  }
  while (list_line* l = (list_line*)get_from_head(w->vPending)) {
    if (!AddSmallVertTableLine(w, w->vLines, l)) free_list_line(l);
    if (full()) return false;
  }
  drop_line_list(&w->hPending);
  drop_line_list(&w->vPending);
  drop_line_list(&w->hThin);
  drop_line_list(&w->vThin);
  GenerateLinesXY(w);
  return !w->outOfMemory;
}

}  // namespace

void GetHListLinePos(void* ctx, list_line* line, int* pos, int* width) {
  BandExtent(W(ctx)->vPos, W(ctx)->nVPos, line, ctx, false, pos, width);
}

void GetVListLinePos(void* ctx, list_line* line, int* pos, int* width) {
  if (line->x1 < line->x0) {
    int t = line->x0;
    line->x0 = line->x1;
    line->x1 = t;
  }
  BandExtent(W(ctx)->hPos, W(ctx)->nHPos, line, ctx, true, pos, width);
}

void OverflowHandle(void* ctx) {
  FormexWork* w = W(ctx);
  drop_line_list(&w->hPending);
  drop_line_list(&w->vPending);
  drop_line_list(&w->hThin);
  drop_line_list(&w->vThin);
  DeleteTableLines(w->hLines, &w->nHLines);
  DeleteTableLines(w->vLines, &w->nVLines);
  drop_line_list(&w->hSolid);
  drop_line_list(&w->vSolid);
}

int IsSameCell(SForm* form, int row, tagRECT rect) {
  if (row < 0 || row >= form->rowCount || !form->cells || !form->cells[row]) return 0;
  for (int k = 0; k < form->cellCounts[row]; ++k)
    if (form->cells[row][k].col0 == rect.left && form->cells[row][k].col1 == rect.right) return 1;
  return 0;
}

void AdjustForm(SForm* form) { MergeRows(form); }

void free_form_rows(SForm* form) {
  if (form->cells)
    for (int r = 0; r < form->rowCount; ++r) docseg_free(form->cells[r]);
  docseg_free(form->cells);
  docseg_free(form->cellCounts);
  form->cells = nullptr;
  form->cellCounts = nullptr;
  form->rowCount = 0;
}

int ListCut(void* ctx, int x0, int y0, int x1, int y1, CImage* img, SForm* form) {
  FormexWork* w = W(ctx);
  int dx = 0, dy = 0;
  GetmySkew(ctx, x0, y0, x1, y1, img, dx, dy);
  if (w->outOfMemory) return 0;
  if (x1 - x0 < 20) return 0;
  // A rectangle reaching outside the image has nothing to say about it.
  if (x0 < 0 || y0 < 0 || x1 >= img->width || y1 >= img->height || y1 < y0) return 0;
  if (!ScanRulingStrokes(ctx, img, x0, y0, x1, y1)) return 0;
  w->hPending = slist_init();
  w->vPending = slist_init();
  if (!w->hPending || !w->vPending) {
    Warn(4);
    OverflowHandle(ctx);
    return 0;
  }
  for (int i = 0; i < kMaxTableLines; ++i) w->hLines[i] = w->vLines[i] = nullptr;
  w->nHLines = w->nVLines = 0;
  if (!FileLines(w)) {
    OverflowHandle(ctx);
    return 0;
  }
  if (w->nVPos < 2 || w->nHPos < 2 || w->nVLines < 2 || w->nHLines < 2) {
    DeleteTableLines(w->hLines, &w->nHLines);
    DeleteTableLines(w->vLines, &w->nVLines);
    drop_line_list(&w->hSolid);
    drop_line_list(&w->vSolid);
    return 0;
  }
  Grids g = {w->nHPos, w->nVPos, nullptr, nullptr};
  CellBuffers b;
  int bands = Max(w->nHPos, w->nVPos);
  g.h = (int*)docseg_calloc(2 * (size_t)g.plane(), sizeof(int));
  g.v = (int*)docseg_calloc(2 * (size_t)g.plane(), sizeof(int));
  b.pos = (int*)docseg_calloc(bands, sizeof(int));
  b.width = (int*)docseg_calloc(bands, sizeof(int));
  b.absorbed = (unsigned char*)docseg_calloc(w->nVPos, 1);
  b.row = (SFormCell*)docseg_calloc(w->nVPos, sizeof(SFormCell));
  bool ok = g.h && g.v && b.pos && b.width && b.absorbed && b.row;
  if (ok) {
    EnterVerticalLines(w, g, b);
    EnterHorizontalLines(w, g, b);
    form->rowCount = w->nHPos - 1;
    form->colCount = w->nVPos - 1;
    form->cellCounts = (int*)docseg_calloc(form->rowCount, sizeof(int));
    form->cells = (SFormCell**)docseg_calloc(form->rowCount, sizeof(SFormCell*));
    ok = form->cellCounts && form->cells;
    if (!ok) {
      // Nothing of the frame to keep: a form without arrays has no rows.
      docseg_free(form->cellCounts);
      docseg_free(form->cells);
      form->cellCounts = nullptr;
      form->cells = nullptr;
      form->rowCount = 0;
    }
  }
  for (int r = 0; ok && r < form->rowCount; ++r) {
    int n = BuildRow(w, g, form, r, x1, y1, b);
    SFormCell* row = (SFormCell*)docseg_malloc((size_t)n * sizeof(SFormCell));
    if (!row) {
      ok = false;
      break;
    }
    memcpy(row, b.row, (size_t)n * sizeof(SFormCell));
    form->cells[r] = row;
    form->cellCounts[r] = n;
  }
  ok = ok && MergeRows(form);
  docseg_free(g.h);
  docseg_free(g.v);
  if (!ok) {
    Warn(4);
    return 0;
  }
  // The form is complete: only now is the ruling taken out of the caller's image.
  for (slist** lines : {&w->hSolid, &w->vSolid}) {
    while (list_line* l = (list_line*)get_from_head(*lines)) {
      EliminateFormLine(img, l);
      free_list_line(l);
    }
    drop_line_list(lines);
  }
  return 1;
}

}  // namespace formex
