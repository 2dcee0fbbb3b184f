// Ruling-line snapping of the unruled-form path.
#include "Snapping.h"

#include <stdlib.h>

#include "alloc.h"

namespace formex {

namespace {

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

FormexWork* W(void* ctx) { return (FormexWork*)ctx; }

_tabrowline* LineAt(_tabrowline* l, int k) {
  while (l && k-- > 0) l = l->next;
  return l;
}

// Past the end of the chain this reads as 0, so a row k has meaningful edges only while lines k
// and k + 1 both exist.
int YAt(_tabrowline* lines, int k) {
  _tabrowline* l = LineAt(lines, k);
  return l ? l->y : 0;
}

// Clearing the slot lets the closing sweeps over kMaxTableLines slots run after single lists were
// dropped, without deleting one twice.
void DropList(slist** slot) {
  slist_delete(*slot);
  *slot = nullptr;
}

// Merges [x1, x2] into a span list as the snapping does: the first span holding x1 reaches to x2,
// else the first holding x2 reaches back to x1, else a new span with attr is appended.
int MergeSpan(_rowposi** list, int x1, int x2, int attr) {
  // A span that is extended keeps its own attr; the one passed in is not used. With [10, 50] in
  // the list, merging [30, 80] gives [10, 80].
  for (_rowposi* s = *list; s; s = s->next)
    if (s->x1 <= x1 && x1 <= s->x2) {
      s->x2 = (int16_t)Max(x2, s->x2);
      return 1;
    }
  for (_rowposi* s = *list; s; s = s->next)
    if (s->x1 <= x2 && x2 <= s->x2) {
      s->x1 = (int16_t)Min(x1, s->x1);
      return 1;
    }
  // Reached also when the new span encloses an old one, since neither new end then lies inside it:
  // [5, 90] is appended beside [10, 50]. A failed allocation returns 0 with the list unchanged.
  _rowposi* n = (_rowposi*)docseg_malloc(sizeof(_rowposi));
  if (!n) return 0;
  ROWPOSInit(n);
  n->x1 = (int16_t)x1;
  n->x2 = (int16_t)x2;
  n->attr = attr;
  _rowposi** t = list;
  while (*t) t = &(*t)->next;
  *t = n;
  return 1;
}

// The y edges are copied from the lines now, so a gap does not follow a line that moves later. The
// caller owns the result until InsertGapByRow accepts it; null means no memory.
_tabcolgap* NewGap(int x, int row, _tabrowline* lines, int l, int r, int ruled, int attr) {
  _tabcolgap* g = (_tabcolgap*)docseg_malloc(sizeof(_tabcolgap));
  if (!g) return nullptr;
  g->index = 1;
  g->center = (int16_t)x;
  g->row = (int16_t)row;
  g->ytop = (int16_t)YAt(lines, row);
  g->ybottom = (int16_t)YAt(lines, row + 1);
  g->left = (int16_t)l;
  g->right = (int16_t)r;
  g->ruled = ruled;
  g->attr = attr;
  return g;
}

}  // namespace

// Takes the middle between the outermost piece ends, in unrotated coordinates: pieces spanning x
// 98 to 101 and 100 to 104 give (98 + 104) / 2 = 101. AddFindColine and SnapRowLines read vPos and
// hPos by list index, so positions and lists must match when they run.
void GenerateXY(void* ctx) {
  FormexWork* w = W(ctx);
  for (int pass = 0; pass < 2; ++pass) {
    slist** lists = pass == 0 ? w->vLines : w->hLines;
    int n = pass == 0 ? w->nVLines : w->nHLines;
    int* pos = pass == 0 ? w->vPos : w->hPos;
    for (int i = 0; i < n && i < kMaxTableLines; ++i) {
      int lo = 30000, hi = -30000;
      if (lists[i] && lists[i]->head) {
        slink* s = lists[i]->head;
        do {
          list_line* l = (list_line*)s->item;
          int a = pass == 0 ? l->x0 : l->y0, b = pass == 0 ? l->x1 : l->y1;
          lo = Min(lo, Min(a, b));
          hi = Max(hi, Max(a, b));
          s = s->next;
        } while (s != lists[i]->head);
      }
      // For an empty or absent list the two start values cancel out and the position becomes 0.
      pos[i] = (lo + hi) / 2;
    }
  }
}

// Works in two steps: rows the column lacks get a gap if the piece covers their middle, then gaps
// whose middle it covers become ruled and take its dev. New gaps go through the second step too,
// so their 0 and 1 are provisional. Expects p->y0 <= p->y1. A return of 0 comes before the centre
// moves, but gaps already inserted stay.
int AddGapandAjustColine(list_line* p, int x, int R, _tabcoline* c, _tabrowline* lines) {
  if (c->count < R) {
    for (int k = 0; k < R; ++k) {
      if (ColineHasRow(c, k)) continue;
      // Between lines at 100 and 140 the middle is 120: a piece from 110 to 130 takes the row, one
      // from 125 to 200 does not.
      int mid = (YAt(lines, k) + YAt(lines, k + 1)) / 2;
      if (mid < p->y0 || mid > p->y1) continue;
      _tabcolgap* g = NewGap(x, k, lines, 0, 0, 0, 1);
      if (!g) return 0;
      if (!InsertGapByRow(c, g)) {
        docseg_free(g);
        return 0;
      }
    }
  }
  c->center = (int16_t)x;
  c->left = (int16_t)Min(x, c->left);
  c->right = (int16_t)Max(x, c->right);
  for (int i = 0; i < c->count; ++i) {
    _tabcolgap* g = c->gaps[i];
    int mid = (g->ytop + g->ybottom) / 2;
    if (mid >= p->y0 && mid <= p->y1) {
      g->ruled = 1;
      g->attr = p->dev;
    }
  }
  return 1;
}

// Empties the list and frees its pieces whatever the outcome. The result is 1 even when no piece
// was long enough to make a column; 0 means that a gap or the column could not be created or
// stored.
int InsertTabCol(_tabcolcluster* clusters, slist* list, int x, _tabrowline* lines, int R, int w,
                 int H) {
  _tabcoline* c = (_tabcoline*)docseg_malloc(sizeof(_tabcoline));
  if (!c) return 0;
  TABCOLINEInit(c);
  if (!c->gaps) {
    docseg_free(c);
    return 0;
  }
  // Five pixels to either side, held within 0 and w - 1: x = 3 gives 0 and 8.
  int wl = x < 6 ? 0 : x - 5, wr = x + 4 >= w - 1 ? w - 1 : x + 5;
  int limit = Min(2 * H, 80), ok = 1;
  list_line* p;
  while ((p = (list_line*)get_from_head(list)) != nullptr) {
    if (ok && abs(p->y1 - p->y0) > limit && R > 0) {
      int first = R - 1, last = R - 1;
      if (p->y0 < YAt(lines, 0)) {
        first = 0;
      } else {
        // A piece starts in the first row whose upper two thirds hold its top or lie below it. For
        // a row from 100 to 130, a top at 120 takes that row and a top at 121 moves on to the
        // next.
        for (int k = 0; k < R; ++k) {
          int a = YAt(lines, k), b = YAt(lines, k + 1);
          if (p->y0 <= a + 2 * (b - a) / 3) {
            first = k;
            break;
          }
        }
      }
      int a0 = YAt(lines, 0), b0 = YAt(lines, 1);
      if (p->y1 < a0 || p->y1 <= a0 + (b0 - a0) / 3) {
        last = 0;
      } else {
        // The bottom must pass the first third of a row to include it: for a row from 100 to 130,
        // 110 stops at the row above and 111 does not. If last comes out smaller than first, the
        // loop below adds nothing.
        for (int k = 1; k < R; ++k) {
          int a = YAt(lines, k), b = YAt(lines, k + 1);
          if (p->y1 <= a + (b - a) / 3) {
            last = k - 1;
            break;
          }
        }
      }
      for (int r = first; r <= last && ok; ++r) {
        // Where several pieces cross one row, the first decides the gap and its attr.
        if (ColineHasRow(c, r)) continue;
        _tabcolgap* g = NewGap(x, r, lines, wl, wr, 1, p->dev);
        if (!g || !InsertGapByRow(c, g)) {
          docseg_free(g);
          ok = 0;
        }
      }
    }
    free_list_line(p);
  }
  if (!ok || c->count == 0) {
    TABCOLINEFree(c);
    docseg_free(c);
    return ok;
  }
  c->center = (int16_t)x;
  c->left = (int16_t)wl;
  c->right = (int16_t)wr;
  // Keeps the columns ordered by centre, which AddFindColine relies on when it treats column ci +
  // 1 as the neighbour to the right.
  int at = clusters->count;
  if (clusters->count > 0 && x < clusters->lines[0]->center) {
    at = 0;
  } else {
    for (int i = 0; i + 1 < clusters->count; ++i)
      if (clusters->lines[i]->center <= x && x <= clusters->lines[i + 1]->center) {
        at = i + 1;
        break;
      }
  }
  int done = at >= clusters->count ? TABCOLCLUSTERAdd(clusters, c) >= 0
                                   : TABCOLCLUSTERInsertAt(clusters, at, c);
  if (!done) {
    TABCOLINEFree(c);
    docseg_free(c);
    return 0;
  }
  return 1;
}

int AddFindColine(void* ctx, _tabcolcluster* clusters, _tabrowline* lines, int R, int H, int w,
                  int h) {
  FormexWork* fw = W(ctx);
  int n = fw->nVLines;
  if (H <= 0) H = 1;
  // With w = 1700 and H = 20 the quotient is 28, so the floor of 30 applies: 31 lines are dropped
  // unread and the columns stay as they are.
  if (n > Max(w / (3 * H), 30)) {
    for (int i = 0; i < kMaxTableLines; ++i) DropList(&fw->vLines[i]);
    return 1;
  }
  int limit = Min(2 * H, 80);
  // Both limits grow with their input up to a cap: H = 20 gives near 30, capped at 70; h = 240
  // gives longSum 160, capped at 200.
  int near = 3 * H >= 142 ? 70 : 3 * H / 2;
  int longSum = 2 * h >= 603 ? 200 : 2 * h / 3;
  for (int i = 0; i < n; ++i) {
    slist* list = fw->vLines[i];
    if (!list) continue;
    int x = fw->vPos[i];
    if (x < limit || abs(x - w) < limit) {
      DropList(&fw->vLines[i]);
      continue;
    }
    int ci = -1;
    // The first matching column wins. The count is read afresh for every line because insertions
    // and deletions below change it.
    for (int k = 0; k < clusters->count; ++k) {
      _tabcoline* c = clusters->lines[k];
      if ((c->left - 14 <= x && x <= c->right + 14) || abs(x - c->center) < near) {
        ci = k;
        break;
      }
    }
    if (ci < 0) {
      InsertTabCol(clusters, list, x, lines, R, w, H);
    } else {
      int sum = 0;
      if (list->head) {
        slink* s = list->head;
        do {
          list_line* l = (list_line*)s->item;
          sum += l->y1 - l->y0;
          s = s->next;
        } while (s != list->head);
      }
      // The pieces must be long enough together before one of them may change the column; each
      // must then also pass its own length test.
      if (sum >= longSum) {
        list_line* p;
        while ((p = (list_line*)get_from_head(list)) != nullptr) {
          if (p->y1 - p->y0 > Min(2 * H, h / 2) && ci < clusters->count) {
            _tabcoline* c = clusters->lines[ci];
            if (ci + 1 < clusters->count) {
              _tabcoline* d = clusters->lines[ci + 1];
              // With a right-hand neighbour, the piece counts only while x is left of that
              // neighbour's centre. If x also touches the neighbour's span, with 4 pixels of
              // slack, the neighbour is deleted, since column ci has just been moved to x.
              if (x < d->center) {
                AddGapandAjustColine(p, x, R, c, lines);
                if (d->left - 4 <= x && x <= d->right + 4) DeleteColine(clusters, ci + 1);
              }
            } else {
              AddGapandAjustColine(p, x, R, c, lines);
            }
          }
          free_list_line(p);
        }
      }
    }
    DropList(&fw->vLines[i]);
  }
  for (int i = 0; i < kMaxTableLines; ++i) DropList(&fw->vLines[i]);
  return 1;
}

int AddandAjustRow(list_line* p, int y, _tabrowline* L, int w) {
  int x1 = Max(p->x0, 0), x2 = Min(p->x1, w - 1);
  // The span goes into segments with attr 1 and into rulings with the piece's dev. If the second
  // merge fails, the line has already moved.
  if (!MergeSpan(&L->segments, x1, x2, 1)) return 0;
  L->y = (int16_t)y;
  L->ymin = (int16_t)Min(y, L->ymin);
  L->ymax = (int16_t)Max(y, L->ymax);
  return MergeSpan(&L->rulings, x1, x2, p->dev);
}

int InsertTabRow(slist* list, int y, _tabcolist* columnLists, int* R, _tabrowline* lines) {
  list_line* p = (list_line*)get_from_head(list);
  if (!p) return 1;
  // The first piece alone decides; the remaining ones stay in the list for the caller to drop.
  if (abs(p->x1 - p->x0) < 51) {
    free_list_line(p);
    return 1;
  }
  _tabrowline* N = (_tabrowline*)docseg_malloc(sizeof(_tabrowline));
  _rowposi* s = (_rowposi*)docseg_malloc(sizeof(_rowposi));
  if (!N || !s) {
    docseg_free(N);
    docseg_free(s);
    free_list_line(p);
    return 0;
  }
  TABROWLINEInit(N);
  N->y = (int16_t)y;
  N->flag = 1;
  N->ymin = (int16_t)(y - 3);
  N->ymax = (int16_t)(y + 3);
  ROWPOSInit(s);
  s->x1 = (int16_t)p->x0;
  s->x2 = (int16_t)p->x1;
  s->attr = p->dev;
  N->segments = s;
  free_list_line(p);
  _tabrowline* a = lines;
  int i = 0, pos = 0;
  bool placed = false;
  for (; a && a->next; a = a->next, ++pos)
    if (a->y < y && y < a->next->y) {
      placed = true;
      break;
    }
  if (placed) {
    // With lines at 100, 200 and 300 and y = 240, pos is 1: row 1 is split at 240.
    i = pos;
  } else {
    i = pos - 1;  // appended: the row above the last old line is split
  }
  N->next = a->next;
  a->next = N;
  ++*R;
  int ok = 1;
  while ((p = (list_line*)get_from_head(list)) != nullptr) {
    if (ok && !MergeSpan(&N->segments, p->x0, p->x1, p->dev)) ok = 0;
    free_list_line(p);
  }
  _tabcolist* L = columnLists;
  for (int k = 0; L && k < i; ++k) L = L->next;
  // Both halves of the split row need the same column edges, so its entry is duplicated right
  // behind itself, keeping the entries in step with the rows.
  if (ok && L) {
    _tabcolist* copy = (_tabcolist*)docseg_malloc(sizeof(_tabcolist));
    if (!copy) {
      ok = 0;
    } else {
      TABCOLISTInit(copy);
      _colineposi** t = &copy->lines;
      for (_colineposi* e = L->lines; e && ok; e = e->next) {
        _colineposi* c = (_colineposi*)docseg_malloc(sizeof(_colineposi));
        if (!c) {
          ok = 0;
          break;
        }
        *c = *e;
        c->next = nullptr;
        *t = c;
        t = &c->next;
        ++copy->count;
      }
      copy->next = L->next;
      L->next = copy;
    }
  }
  for (_rowposi* e = N->segments; e && ok; e = e->next) {
    _rowposi* r = (_rowposi*)docseg_malloc(sizeof(_rowposi));
    if (!r) {
      ok = 0;
      break;
    }
    *r = *e;
    r->next = N->rulings;
    N->rulings = r;
  }
  return ok;
}

// With edges 0, 90 and 180, a span from 60 to 121 gets columns 0 to 1, while 61 to 120 gets first
// 1 and last 0, meaning it covers no column. An end at 30 or less gives last -1.
void GetLineLogPosi(_rowposi* spans, _tabcolist* L) {
  int n = 0;
  for (_colineposi* e = L ? L->lines : nullptr; e; e = e->next) ++n;
  short xs[1024];
  int m = 0;
  for (_colineposi* e = L ? L->lines : nullptr; e && m < 1024; e = e->next) xs[m++] = e->x;
  n = m;
  for (_rowposi* s = spans; s; s = s->next) {
    int x1 = Max(s->x1, 0), x2 = Max(s->x2, 0);
    if (n < 2) {
      // Without two edges there is no column: one edge gives -1, none gives -2.
      s->firstCol = s->lastCol = (int16_t)(n - 2);
      continue;
    }
    int f = n - 2;
    for (int k = 0; k <= n - 2; ++k)
      if (x1 <= xs[k] + 2 * (xs[k + 1] - xs[k]) / 3) {
        f = k;
        break;
      }
    int l = n - 2;
    if (x2 <= xs[0] + (xs[1] - xs[0]) / 3) {
      l = -1;
    } else {
      for (int k = 1; k <= n - 2; ++k)
        if (x2 <= xs[k] + (xs[k + 1] - xs[k]) / 3) {
          l = k - 1;
          break;
        }
    }
    s->firstCol = (int16_t)f;
    s->lastCol = (int16_t)l;
  }
}

void SnapRowLines(void* ctx, _tabrowline* lines, _tabcolist** columnLists, int* R, int H, int w,
                  int h) {
  FormexWork* fw = W(ctx);
  int n = fw->nHLines;
  if (n >= 101) {
    for (int i = 0; i < kMaxTableLines; ++i) DropList(&fw->hLines[i]);
    return;
  }
  int lengthLimit = w >= 400 ? 200 : w / 2;
  // Seven eighths of H, but at least 16: H = 20 gives 17.
  int near = 7 * H < 128 ? 16 : 7 * H / 8;
  for (int i = 0; i < n; ++i) {
    slist* list = fw->hLines[i];
    if (!list) continue;
    int y = fw->hPos[i];
    _tabrowline* last = lines;
    while (last->next) last = last->next;
    if (y < 2 * H && y < lines->y + H) {
      lines->y = (int16_t)y;
      lines->ymin = (int16_t)Min(y < 3 ? 0 : y - 3, lines->ymin);
      lines->ymax = (int16_t)Max(y + 3, lines->ymax);
      _tabrowline* l1 = lines->next;
      // The top line has moved to within H of the next one, so the row between them collapses; its
      // line and its column entry go together. The test on R keeps at least one row.
      if (l1 && *R >= 2 && abs(l1->y - y) < H) {
        lines->next = l1->next;
        l1->next = nullptr;
        TABROWLINEFree(l1);
        _tabcolist* c0 = *columnLists;
        if (c0) {
          *columnLists = c0->next;
          c0->next = nullptr;
          TABCOLISTFree(c0);
        }
        --*R;
      }
    } else if (y > last->y - H) {
      last->y = (int16_t)y;
      last->ymin = (int16_t)Min(last->ymin, y - 3);
      last->ymax = (int16_t)Max(last->ymax, y + 2 >= h - 1 ? h - 1 : y + 3);
      _tabrowline* p = lines;
      while (p->next && p->next != last) p = p->next;
      // Here p is the line before the last. The top line is exempt, so the form keeps both its
      // outer lines.
      if (p != last && p != lines && abs(p->y - y) < H && *R >= 2) {
        _tabrowline* pp = lines;
        while (pp->next != p) pp = pp->next;
        pp->next = last;
        p->next = nullptr;
        TABROWLINEFree(p);
        --*R;
      }
    } else {
      _tabrowline* L = lines;
      for (; L; L = L->next)
        if (abs(L->y - y) < near || (L->ymin - 5 <= y && y <= L->ymax + 5)) break;
      if (L) {
        list_line* p;
        while ((p = (list_line*)get_from_head(list)) != nullptr) {
          // A piece moves L only if the next line is more than near below y; with y = 100 and near
          // = 17, a next line at 117 blocks it.
          if (abs(p->x1 - p->x0) > lengthLimit && (!L->next || L->next->y > y + near))
            AddandAjustRow(p, y, L, w);
          free_list_line(p);
        }
      } else {
        InsertTabRow(list, y, *columnLists, R, lines);
      }
    }
    DropList(&fw->hLines[i]);
  }
  for (int i = 0; i < kMaxTableLines; ++i) DropList(&fw->hLines[i]);
  int close = 2 * H >= 63 ? 20 : 2 * H / 3;
  for (_tabrowline* a = lines; a && a->next;) {
    _tabrowline* b = a->next;
    // Of two lines closer than two thirds of H (at most 20) the upper one stays, as long as more
    // than one row is left.
    if (abs(a->y - b->y) < close && *R > 1) {
      a->next = b->next;
      b->next = nullptr;
      TABROWLINEFree(b);
      --*R;
      a = a->next;
    } else {
      a = b;
    }
  }
}

}  // namespace formex
