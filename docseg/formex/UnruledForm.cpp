// The unruled-form driver: projection division, gap clustering and pruning, ruling snapping and
// the cells.
#include "UnruledForm.h"

#include <stdlib.h>
#include <string.h>

#include "Division.h"
#include "Findline.h"
#include "FormEx.h"
#include "Img.h"
#include "RecForm.h"
#include "Snapping.h"
#include "TabColCluster.h"
#include "alloc.h"

namespace formex {

namespace {

// A page without a ruled grid is turned into rows of cells by GetFormStructure_NL, which the small
// helpers here serve. Rows are divided first, then the blank gaps between ink runs are clustered
// into column lines, pruned and completed for rows that lack one. Only then do the ruling lines,
// gathered in the context at the very start, correct columns and afterwards rows. The final column
// lists and row lines are combined into cells. Each stage reads what the previous one left in the
// cluster, the row lines and R, so their order is fixed.
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Row r lies between YAt(r) and YAt(r + 1); past the last row line the answer is 0.
int YAt(_tabrowline* l, int k) {
  while (l && k-- > 0) l = l->next;
  return l ? l->y : 0;
}

// A new gap counts as unruled with attr 1. It belongs to the caller until a column line accepts
// it.
_tabcolgap* MakeGap(int index, int l, int r, int row, int ytop, int ybottom) {
  _tabcolgap* g = (_tabcolgap*)docseg_malloc(sizeof(_tabcolgap));
  if (!g) return nullptr;
  g->index = (int16_t)index;
  g->center = (int16_t)((l + r) >> 1);
  g->row = (int16_t)row;
  g->ytop = (int16_t)ytop;
  g->ybottom = (int16_t)ybottom;
  g->left = (int16_t)l;
  g->right = (int16_t)r;
  g->ruled = 0;
  g->attr = 1;
  return g;
}

// A window 45..55 against a run 52..80 gives 3, just enough for the hit tests in the row filling.
int Overlap(int l0, int r0, int l1, int r1) { return Min(r0, r1) - Max(l0, l1); }

// A repeated row breaks the sequence as well as a skipped one; lines with fewer than two gaps
// pass.
bool ConsecutiveRows(const _tabcoline* c) {
  for (int i = 1; i < c->count; ++i)
    if (c->gaps[i]->row != c->gaps[i - 1]->row + 1) return false;
  return true;
}

// Numbers the gaps of each row from 1, left to right, since lines are visited by x. It has to run
// again after lines are removed or added: a row with gaps in the first and third line only gets 1
// and 2.
void NumberGaps(_tabcolcluster* a, int R) {
  int* counter = (int*)docseg_calloc(R > 0 ? R : 1, sizeof(int));
  // Without the counters the indexes keep their ordinals; nothing reads them past the column lists.
  if (!counter) return;
  for (int i = 0; i < a->count; ++i)
    for (int k = 0; k < a->lines[i]->count; ++k) {
      _tabcolgap* g = a->lines[i]->gaps[k];
      if (g->row >= 0 && g->row < R) g->index = (int16_t)++counter[g->row];
    }
  docseg_free(counter);
}

// The last stretch of at least 8 columns with counts below 2 in p[0 .. n - 1] (p[0] is column
// base); 1 with [*s, *e] set, 0 when none.
int BlankStretch(const short* p, int n, int base, int* s, int* e, bool growing) {
  int found = 0, best = 0;
  for (int i = 0; i < n;) {
    if (p[i] >= 2) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && p[j] < 2) ++j;
    int len = j - i;
    // With growing set, a later stretch must be at least as long as the best so far; otherwise the
    // last one simply wins. Stretches of 12 and then 9 columns give the 12 in the first case and
    // the 9 in the second.
    if (len >= 8 && (!growing || len >= best)) {
      best = len;
      *s = i == 0 ? base : base + i - 1;
      *e = j >= n ? base + n - 1 : base + j - 1;
      found = 1;
    }
    i = j;
  }
  return found;
}

_tabcolinenode* NodeAt(_tabcolinenode* l, int k) {
  while (l && k-- > 0) l = l->next;
  return l;
}

}  // namespace

// Returns 1 with the form handed to the caller in out, or 0 with out null. Once the size check and
// line search have passed, success and failure both leave through done.
int GetFormStructure_NL(void* ctx, unsigned char* bits, int w, int h, int x, SForm*& out) {
  (void)x;
  FormexWork* fw = (FormexWork*)ctx;
  out = nullptr;
  fw->cosv = 65536;
  fw->sinv = 0;
  fw->cx = fw->cy = 0;
  // Coordinates are stored in 16 bits, so the size is narrowed before it is checked; a width of
  // 40000 turns negative and is refused.
  w = (int16_t)w;
  h = (int16_t)h;
  if (w < 20 || h < 10) return 0;
  if (SearchTabLine(ctx, bits, w, h, 0, 0, w - 1, h - 1) < 0 || fw->outOfMemory) return 0;
  tagRECT page = {0, 0, w - 1, h - 1};
  // Everything that done releases starts out null or empty, because the first goto can come before
  // any of it is allocated.
  _rownode* rows = nullptr;
  _tabrowline* lines = nullptr;
  _tabcolinenode* perRow = nullptr;
  _rownode* bands = nullptr;
  short* profile = nullptr;
  _tabcolcluster clusters = {};
  _tabcolist* colLists = nullptr;
  SForm* form = nullptr;
  unsigned char* marks = nullptr;
  int R = 0, H = 40, result = 0, nCol = 0;
  int meanInk = 0;
  if (!TableRowDivide(bits, (short)w, (short)h, page, &rows, &R, &H)) goto done;
  if (R == 0) goto done;
  if (!GetTabRowList(rows, page, H, &lines)) goto done;
  FreeRow(rows);
  // Cleared so that done does not free the runs a second time.
  rows = nullptr;
  TABCOLCLUSTERInit(&clusters);
  if (!clusters.lines) goto done;
  profile = (short*)docseg_calloc(w, sizeof(short));
  if (!profile) goto done;
  if (!GetColineGap(bits, (short)w, (short)h, lines, &R, H, &perRow, &bands, profile, &meanInk))
    goto done;
  // Gap collection.
  {
    int r = 0;
    for (_tabcolinenode* node = perRow; node; node = node->next, ++r) {
      int yt = YAt(lines, r), yb = YAt(lines, r + 1), ord = 0;
      // Each pair of neighbouring runs A and B yields a gap, so the margins outside the first and
      // last run yield none. D is the run after B and bounds the alternative gap g2.
      for (_rownode* A = node->runs; A && A->next;) {
        _rownode* B = A->next;
        _rownode* D = B->next;
        ++ord;
        _tabcolgap* g = MakeGap(ord, A->end + 1, B->start - 1, r, yt, yb);
        if (!g) goto done;
        g->center = (int16_t)((A->end + B->start) >> 1);
        _tabcolgap* g2 = nullptr;
        // A wide gap followed by a long run is judged alone, without an alternative. For H 30 that
        // means a gap spanning 40 and a run of 30.
        bool wide = (B->start - 1) - (A->end + 1) >= 4 * H / 3 && B->end - B->start >= H;
        if (D && !wide) {
          g2 = MakeGap(ord + 1, B->end + 1, D->start - 1, r, yt, yb);
          if (!g2) {
            docseg_free(g);
            goto done;
          }
          g2->center = (int16_t)((B->end + D->start) >> 1);
        }
        int res = TABCOLCLUSTERAddSort(&clusters, g, g2, H);
        TABCOLCLUSTERCalcCenter(&clusters);
        // The gaps are still ours here; if the failed call already released g, it has set it to
        // null.
        if (res == 0) {
          docseg_free(g);
          docseg_free(g2);
          goto done;
        }
        if (res == 1) {
          docseg_free(g2);
          A = B;
        } else {
          // g2 was filed in place of g, so the scan jumps past B and continues from D.
          docseg_free(g);
          A = D;
        }
      }
    }
  }
  // Close column lines merged: the one with fewer gaps goes.
  for (int i = 0; i + 1 < clusters.count;) {
    _tabcoline* a = clusters.lines[i];
    _tabcoline* b = clusters.lines[i + 1];
    // The loser's gaps are freed, not moved over; rows the survivor lacks are filled in later. On
    // a tie the left line goes. The index stays put so that the survivor is compared with its next
    // neighbour. For H 30, centres 100 and 112 are closer than 20 and count as one.
    if (abs(a->center - b->center) < Min(H, 20))
      DeleteColine(&clusters, b->count > a->count ? i : (a->count > b->count ? i + 1 : i));
    else
      ++i;
  }
  TABCOLCLUSTERCalcCenter(&clusters);
  TABCOLCLUSTERDelRect(&clusters, R, H);
  // Border column lines.
  for (int pass = 0; pass < 2 && clusters.count > 0; ++pass) {
    int i = pass == 0 ? 0 : clusters.count - 1;
    _tabcoline* c = clusters.lines[i];
    if (c->count > R / 2) continue;
    // The page edges are added later as border columns, so a weak line close to an edge would only
    // cut off a sliver. The right margin is 3H / 2 capped at 50: H 20 gives 30.
    bool drop = pass == 0 ? abs(c->left) < Min(H, 40)
                          : abs(c->right - (w - 1)) < (3 * H >= 102 ? 50 : 3 * H / 2);
    if (drop) DeleteColine(&clusters, i);
  }
  for (int i = 0; i < clusters.count;) {
    _tabcoline* c = clusters.lines[i];
    bool drop = false;
    if (c->count == 1 && c->gaps[0]->row == 0 && R >= 4 && perRow) {
      int wideRun = 3 * H >= 102 ? 50 : 3 * H / 2;
      // Finds the run bordering the gap on its left, allowing 4 columns of slack. A gap seen only
      // in row 0 is kept when the runs on both sides are wide, or when no such pair exists.
      _rownode* a = perRow->runs;
      while (a && a->end + 4 < c->gaps[0]->left) a = a->next;
      if (a && a->next)
        drop = !(a->end - a->start >= wideRun && a->next->end - a->next->start >= wideRun);
    }
    if (drop)
      DeleteColine(&clusters, i);
    else
      ++i;
  }
  NumberGaps(&clusters, R);
  TABCOLCLUSTERCalcCenter(&clusters);
  // Rows without a gap in a column line.
  for (int i = 0; i < clusters.count; ++i) {
    _tabcoline* c = clusters.lines[i];
    if (c->count >= R) continue;
    for (int r = 0; r < R; ++r) {
      if (ColineHasRow(c, r)) continue;
      _tabcolinenode* node = NodeAt(perRow, r);
      _rownode* runs = node ? node->runs : nullptr;
      int ws = Max(c->center - 5, 0), we = Min(c->center + 5, w - 1);
      // The row holds a single run that ends inside the strip, so the strip is cut to the blank
      // part behind it. A strip 100..140 with a run ending at 120 becomes 120..140, centre 130,
      // window 125..135. The cut also applies to the rows that follow.
      if (node && node->count == 0 && runs && runs->end > c->left && runs->end < c->right) {
        c->left = runs->end;
        c->center = (int16_t)((runs->end + c->right) / 2);
        ws = Max(c->center - 5, 0);
        we = Min(c->center + 5, w - 1);
      }
      bool make = true;
      bool bandHit = false;
      for (_rownode* b = bands; b; b = b->next)
        if (Overlap(ws, we, b->start, b->end) >= 3) bandHit = true;
      // A window clear of all bands is used as it is. Otherwise the row's own runs decide, and a
      // gap made despite a band counts as inserted, which the second pruning holds against the
      // line.
      if (bandHit) {
        bool runHit = false;
        for (_rownode* a = runs; a; a = a->next)
          if (Overlap(ws, we, a->start, a->end) >= 3) runHit = true;
        if (!runHit) {
          c->inserted++;
        } else if (c->right < c->left) {
          // The line's gaps share no common strip, so there is nothing to search and the row stays
          // without a gap.
          make = false;
        } else {
          int s, e;
          // The profile from GetColineGap is searched first; only if it has no blank stretch is
          // this row projected on its own. If that fails too, no gap is made.
          if (BlankStretch(profile + c->left, c->right - c->left + 1, c->left, &s, &e, true)) {
            ws = s;
            we = e;
          } else {
            tagRECT band = {c->left, YAt(lines, r), c->right, YAt(lines, r + 1)};
            int n = c->right - c->left + 1;
            short* p = (short*)docseg_malloc(sizeof(short) * n);
            if (!p) goto done;
            ProjectionOntoXAxis(bits, (short)w, (short)h, band, p);
            make = BlankStretch(p, n, c->left, &s, &e, false);
            docseg_free(p);
            if (make) {
              c->inserted++;
              ws = s;
              we = e;
            }
          }
        }
      }
      if (!make) continue;
      _tabcolgap* g = MakeGap(1, ws, we, r, YAt(lines, r), YAt(lines, r + 1));
      if (!g) goto done;
      if (!InsertGapByRow(c, g)) {
        docseg_free(g);
        goto done;
      }
      // Later rows centre their default window on the gap just made, so the line can drift down
      // the page.
      c->center = g->center;
    }
  }
  FreeRow(bands);
  bands = nullptr;
  TABCOLINENODE_Free(perRow);
  perRow = nullptr;
  // Second pruning.
  for (int i = 0; i < clusters.count;) {
    _tabcoline* c = clusters.lines[i];
    bool keep;
    // For R 9, fewer than 4 gaps drop the line, 4 to 6 must lie in consecutive rows and 7 or more
    // pass. If 4 or more were inserted and another line exists, an incomplete line needs
    // consecutive rows even with 7.
    if (c->count < R / 2)
      keep = false;
    else if (clusters.count >= 2 && c->count < R && c->inserted >= R / 2 && c->count >= 2)
      keep = ConsecutiveRows(c);
    else
      keep = c->count > 2 * R / 3 || c->count < 2 || ConsecutiveRows(c);
    if (keep)
      ++i;
    else
      DeleteColine(&clusters, i);
  }
  // The centres have to be taken before AddFindColine consumes the vertical lists.
  GenerateXY(ctx);
  AddFindColine(ctx, &clusters, lines, R, H, w, h);
  docseg_free(profile);
  profile = nullptr;
  for (int i = 0; i < clusters.count;) {
    // Stricter than the pruning before the ruling lines: with R 8, a line of 4 gaps now goes.
    if (clusters.lines[i]->count <= R / 2)
      DeleteColine(&clusters, i);
    else
      ++i;
  }
  NumberGaps(&clusters, R);
  // Column lists.
  nCol = clusters.count;
  {
    _tabcolist** tail = &colLists;
    for (int r = 0; r < R; ++r) {
      _tabcolist* L = (_tabcolist*)docseg_malloc(sizeof(_tabcolist));
      if (!L) goto done;
      TABCOLISTInit(L);
      *tail = L;
      // The list is already linked in before it is filled, so done can free it if a later
      // allocation fails.
      tail = &L->next;
      _colineposi** et = &L->lines;
      int yt = YAt(lines, r), yb = YAt(lines, r + 1);
      for (int k = 0; k <= nCol + 1; ++k) {
        _tabcolgap* g = nullptr;
        if (k >= 1 && k <= nCol) {
          _tabcoline* c = clusters.lines[k - 1];
          for (int q = 0; q < c->count && !g; ++q)
            if (c->gaps[q]->row == r) g = c->gaps[q];
          if (!g) continue;
        }
        _colineposi* e = (_colineposi*)docseg_malloc(sizeof(_colineposi));
        if (!e) goto done;
        COLINEPOSIInit(e);
        e->index = (int16_t)k;
        e->x = (int16_t)(k == 0 ? 0 : (k > nCol ? w - 1 : clusters.lines[k - 1]->center));
        e->ytop = (int16_t)yt;
        e->ybottom = (int16_t)yb;
        e->ruled = g ? g->ruled : 1;
        e->attr = g ? g->attr : 1;
        *et = e;
        et = &e->next;
        ++L->count;
      }
    }
  }
  TABCOLCLUSTERFree(&clusters);
  for (_tabrowline* l = lines; l; l = l->next) {
    _rowposi* s = (_rowposi*)docseg_malloc(sizeof(_rowposi));
    if (!s) goto done;
    ROWPOSInit(s);
    s->x1 = 0;
    s->x2 = (int16_t)(w - 1);
    s->attr = 1;
    s->next = l->segments;
    l->segments = s;
  }
  // Must precede SnapRowLines, whose merge distance depends on H. The value falls back to 40 and
  // is not clipped: 60 stays 60, 61 becomes 40.
  if (H >= 61) H = 40;
  // Rows can be inserted or merged here, so R and the lists are passed by address and the output
  // is sized only afterwards.
  SnapRowLines(ctx, lines, &colLists, &R, H, w, h);
  {
    _tabcolist* L = colLists;
    _tabrowline* l = lines;
    for (int r = 0; r < R && L && l; ++r, L = L->next, l = l->next) GetLineLogPosi(l->segments, L);
  }
  // Output.
  form = (SForm*)docseg_calloc(1, sizeof(SForm));
  if (!form) goto done;
  form->rowCount = R;
  form->colCount = nCol + 1;
  form->cellCounts = (int32_t*)docseg_calloc(R > 0 ? R : 1, sizeof(int32_t));
  form->cells = (SFormCell**)docseg_calloc(R > 0 ? R : 1, sizeof(SFormCell*));
  marks = (unsigned char*)docseg_malloc(nCol + 2);
  if (!form->cellCounts || !form->cells || !marks) goto done;
  {
    _tabcolist* L = colLists;
    _tabrowline* top = lines;
    for (int r = 0; r < R; ++r, L = L ? L->next : nullptr, top = top ? top->next : nullptr) {
      // A row needs a column list and a row line below it; if either runs out, the form is
      // shortened to the rows already built.
      if (!L || !top || !top->next) {
        form->rowCount = r;
        break;
      }
      _tabrowline* bottom = top->next;
      int n = L->count - 1;
      if (n < 0) n = 0;
      form->cells[r] = (SFormCell*)docseg_calloc(n > 0 ? n : 1, sizeof(SFormCell));
      if (!form->cells[r]) goto done;
      form->cellCounts[r] = n;
      memset(marks, 0, nCol + 2);
      // A span with no cells has lastCol -1, so the loop body never runs for it.
      for (_rowposi* s = top->segments; s; s = s->next)
        for (int k = Max(s->firstCol, 0); k <= s->lastCol && k < nCol + 2; ++k) marks[k] = 1;
      // Four values per cell: top ruled, top attr, bottom ruled, bottom attr. The bottom of cell 2
      // is therefore at 10 and 11.
      int* edge = (int*)docseg_malloc(sizeof(int) * 4 * (n > 0 ? n : 1));
      if (!edge) goto done;
      for (int k = 0; k < n; ++k) {
        edge[4 * k] = 0;
        edge[4 * k + 1] = 1;
        edge[4 * k + 2] = 0;
        edge[4 * k + 3] = 1;
      }
      for (int side = 0; side < 2; ++side) {
        _rowposi* rl = side == 0 ? top->rulings : bottom->rulings;
        if (!rl) continue;
        // One rulings list is the bottom of a row and the top of the next, whose column entries
        // may differ, so its cell ranges are recomputed for this row.
        GetLineLogPosi(rl, L);
        for (_rowposi* s = rl; s; s = s->next)
          for (int k = Max(s->firstCol, 0); k <= s->lastCol && k < n; ++k) {
            edge[4 * k + 2 * side] = 1;
            edge[4 * k + 2 * side + 1] = s->attr;
          }
      }
      _colineposi* a = L->lines;
      for (int k = 0; k < n && a && a->next; ++k, a = a->next) {
        _colineposi* b = a->next;
        SFormCell& c = form->cells[r][k];
        c.col0 = a->index;
        c.row0 = r;
        c.col1 = b->index;
        c.row1 = r + 1;
        c.left = a->x;
        c.top = top->y;
        c.right = b->x;
        c.bottom = bottom->y;
        c.ruledLeft = a->ruled;
        c.ruledTop = edge[4 * k];
        c.ruledRight = b->ruled;
        c.ruledBottom = edge[4 * k + 2];
        c.attrLeft = a->attr;
        c.attrTop = edge[4 * k + 1];
        c.attrRight = b->attr;
        c.attrBottom = edge[4 * k + 3];
        c.reserved = 0;
        c.cellStart = marks[k];
      }
      docseg_free(edge);
    }
  }
  out = form;
  // Ownership has passed to out; clearing form keeps done from freeing it.
  form = nullptr;
  result = 1;
done:
  if (form) {
    free_form_rows(form);
    docseg_free(form);
  }
  docseg_free(marks);
  FreeRow(rows);
  FreeRow(bands);
  TABCOLINENODE_Free(perRow);
  TABROWLINEFree(lines);
  TABCOLISTFree(colLists);
  TABCOLCLUSTERFree(&clusters);
  docseg_free(profile);
  for (int i = 0; i < kMaxTableLines; ++i) {
    slist_delete(fw->hLines[i]);
    slist_delete(fw->vLines[i]);
    fw->hLines[i] = fw->vLines[i] = nullptr;
  }
  fw->nHLines = fw->nVLines = 0;
  return result;
}

}  // namespace formex
