// Table-line construction: joining pieces, filing long and short lines into table lines, and the
// positions of the table grid. Heights and positions are compared after the skew rotation; the
// pieces keep their image coordinates.
#include "tableline.h"

#include <stdlib.h>

#include "alloc.h"

namespace formex {

namespace {

inline FormexWork* W(void* ctx) { return (FormexWork*)ctx; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline list_line* Item(slink* n) { return (list_line*)n->item; }

int Height(void* ctx, list_line* l) {
  return RotateY(ctx, (l->x0 + l->x1) / 2, (l->y0 + l->y1) / 2);
}
int Position(void* ctx, list_line* l) {
  return RotateX(ctx, (l->x0 + l->x1) / 2, (l->y0 + l->y1) / 2);
}

// Where a line goes among the table lines of one direction: a matching table line (-match ..
// match) or the slot of a new one (d >= 16 before table line i; otherwise after all of them).
struct Slot {
  int index;
  bool matches;
};

Slot FindTableLine(void* ctx, slist** lines, int n, int s, bool vertical, int match) {
  for (int i = 0; i < n; ++i) {
    list_line* first = (list_line*)item_at_head(lines[i]);
    int d = (vertical ? Position(ctx, first) : Height(ctx, first)) - s;
    if (d >= -match && d <= match) return {i, true};
    if (d >= 16) return {i, false};
  }
  return {n, false};
}

// Puts the one-line list tmp into slot i as a new table line; false when the direction is full.
bool OpenTableLine(slist** lines, int* n, int i, slist* tmp) {
  if (*n >= kMaxTableLines) return false;
  for (int k = *n; k > i; --k) lines[k] = lines[k - 1];
  lines[i] = tmp;
  ++*n;
  return true;
}

// Moves the one node of tmp (holding the filed line) to the head of table line t and frees tmp.
void FileFirst(slist* t, slist* tmp) {
  splice_at_head(t, tmp);
  docseg_free(tmp);
}

// Merges into line every line of table line t that touches it within tol; the others keep their
// places. A short vertical line (tol 32) is refused by the three tests below. Returns the number
// merged.
int JoinTableLine(void* ctx, slist* t, list_line* line, int s, bool vertical, int tol, int d) {
  const bool shortVertical = vertical && tol == 32;
  int merged = 0;
  slink* n = t->head;
  if (!n) return 0;
  slink* stop = t->tail;
  for (;;) {
    slink* next = n->next;
    bool last = (n == stop);
    list_line* e = Item(n);
    bool touch;
    if (!vertical)
      touch = line->x0 < e->x0 ? line->x1 >= e->x0 - tol : e->x1 + tol >= line->x0;
    else
      touch = line->y0 < e->y0 ? line->y1 >= e->y0 - tol : e->y1 + tol >= line->y0;
    if (touch && shortVertical) {
      // Short vertical lines: a short piece inside a line that lies off its axis, or a
      // continuation whose facing ends are 4 or more pixels apart, is not the same rule.
      if (line->y0 >= e->y0 && line->y1 < e->y1 && abs(d) + 2 >= line->dev + e->dev &&
          line->y1 - line->y0 < 30)
        touch = false;
      else if (line->y1 < e->y0 && abs(e->x0 - line->x1) >= 4)
        touch = false;
      else if (e->y1 < line->y0 && abs(e->x1 - line->x0) >= 4)
        touch = false;
    }
    if (touch) {
      if (!vertical) {
        if (e->x0 < line->x0) line->x0 = e->x0, line->y0 = e->y0;
        if (line->x1 < e->x1) line->x1 = e->x1, line->y1 = e->y1;
      } else {
        if (e->y0 < line->y0) line->x0 = e->x0, line->y0 = e->y0;
        if (line->y1 < e->y1) line->x1 = e->x1, line->y1 = e->y1;
      }
      int off = abs(s - (vertical ? Position(ctx, e) : Height(ctx, e)));
      line->dev = Max(line->dev, Max(e->dev, off));
      move_single_line(e, line);
      free_list_line(e);
      delete_one_item(t, e);
      ++merged;
    }
    if (last) break;
    n = next;
  }
  return merged;
}

// A one-line temporary list, or null (exhausted memory recorded) when it cannot be had.
slist* OneLineList(FormexWork* w, list_line* line) {
  slist* tmp = slist_init();
  if (tmp && add_at_tail(tmp, line)) return tmp;
  docseg_free(tmp);
  out_of_memory(w);
  return nullptr;
}

void CreateTableLine(void* ctx, slist** lines, int* n, list_line* line, bool vertical) {
  int s = vertical ? Position(ctx, line) : Height(ctx, line);
  slist* tmp = OneLineList(W(ctx), line);
  if (!tmp) {
    free_list_line(line);  // a long line is always consumed
    return;
  }
  Slot slot = FindTableLine(ctx, lines, *n, s, vertical, 14);
  if (slot.matches) {
    JoinTableLine(ctx, lines[slot.index], line, s, vertical, 16, 0);
    FileFirst(lines[slot.index], tmp);
    return;
  }
  if (!OpenTableLine(lines, n, slot.index, tmp)) slist_delete(tmp);
}

// The band of the known positions pos[0 .. count - 1] that holds c: k with pos[k - 1] .. pos[k],
// or 0 when there is none (or it has no width, which no short line can be measured against).
int BandOf(const int* pos, int count, int c) {
  if (count < 2) return 0;
  int k = 0;
  if (c < pos[1]) {
    k = 1;
  } else {
    for (int j = 2; j < count; ++j)
      if (pos[j] > c) {
        k = j;
        break;
      }
  }
  if (k == 0 || pos[k] - pos[k - 1] == 0) return 0;
  return k;
}

}  // namespace

int RotateX(void* ctx, int x, int y) {
  FormexWork* w = W(ctx);
  int64_t v = ((int64_t)(x - w->cx) * w->cosv - (int64_t)(y - w->cy) * w->sinv) >> 16;
  return (int)v + w->cx;
}

int RotateY(void* ctx, int x, int y) {
  FormexWork* w = W(ctx);
  int64_t v = ((int64_t)(x - w->cx) * w->sinv + (int64_t)(y - w->cy) * w->cosv) >> 16;
  return (int)v + w->cy;
}

int RecorrectX(void* ctx, list_line* l) { return Position(ctx, l); }
int RecorrectY(void* ctx, list_line* l) { return Height(ctx, l); }

namespace {

// A line that every join walk from a piece at s or beyond passes by: straight enough (spread under
// 8) and lying more than its spread plus 2 before the piece.
inline bool PassedBy(int at, int dev, int s) { return dev < 8 && at - s < -(dev + 2); }

inline slink* After(slist* lines, slink* n) { return n == lines->tail ? nullptr : n->next; }

// Links p behind node after (at the head when null) and returns its node; null when memory runs
// out.
slink* LinkBehind(void* ctx, slist* lines, list_line* p, slink* after) {
  slink* n = insert_after_link(lines, p, after);
  if (!n) out_of_memory(W(ctx));
  return n;
}

// The hint for a piece at s: kept when it was made for s or before, else emptied.
void Refresh(JoinHint* hint, int s) {
  if (s < hint->s) *hint = JoinHint{nullptr, s};
}

// Merges piece p into line l (the outer ends win, ties keep the line's), grows the spread to the
// largest distance across the line of the four old ends from the new end on their side, and moves
// p's pieces to l.
void MergeInto(list_line* l, list_line* p, bool vertical) {
  auto along = [vertical](int x, int y) { return vertical ? y : x; };
  auto across = [vertical](int x, int y) { return vertical ? x : y; };
  int ax = l->x0, ay = l->y0, bx = l->x1, by = l->y1;
  if (along(p->x0, p->y0) < along(l->x0, l->y0)) ax = p->x0, ay = p->y0;
  if (along(l->x1, l->y1) < along(p->x1, p->y1)) bx = p->x1, by = p->y1;
  int m = (along(ax, ay) + along(bx, by)) / 2;
  const int ends[4][2] = {{l->x0, l->y0}, {l->x1, l->y1}, {p->x0, p->y0}, {p->x1, p->y1}};
  int dev = l->dev;
  for (const auto& e : ends)
    dev = Max(dev, abs(across(e[0], e[1]) - (along(e[0], e[1]) < m ? across(ax, ay) : across(bx, by))));
  l->x0 = ax, l->y0 = ay, l->x1 = bx, l->y1 = by, l->dev = dev;
  move_single_line(p, l);
}

}  // namespace

int ConnectHorizontalLine(void* ctx, slist* lines, list_line* p, JoinHint* hint) {
  int s = Height(ctx, p);
  // The walk goes back from the last line; the lines the hint covers would all be passed by, so
  // it ends where they end. Pieces come down the page, so the hint grows over the lines that are
  // now passed by.
  slink* covered = nullptr;
  if (hint) {
    Refresh(hint, s);
    for (slink* n = hint->last ? After(lines, hint->last) : lines->head; n; n = After(lines, n)) {
      ++W(ctx)->joinSteps;
      if (!PassedBy(Height(ctx, Item(n)), Item(n)->dev, s)) break;
      hint->last = n;
    }
    hint->s = s;
    covered = hint->last;
  }
  for (slink* n = lines->tail; n && n != covered; n = (n == lines->head) ? nullptr : n->prev) {
    ++W(ctx)->joinSteps;
    list_line* l = Item(n);
    int d = Height(ctx, l) - s;
    if (l->dev >= 8 || d > l->dev + 2) return LinkBehind(ctx, lines, p, n) ? 1 : 0;
    if (d < -(l->dev + 2)) continue;
    if (l->x1 < p->x0 || p->x1 < l->x0) continue;
    MergeInto(l, p, false);
    return 0;
  }
  return LinkBehind(ctx, lines, p, lines->tail) ? 1 : 0;
}

namespace {
// Places a vertical piece by a backward walk from node start (null: at the head): after the
// first line whose both x lie at or left of the piece's x0. A piece placed among the lines the
// hint covers ends them just before itself.
int PlaceVertical(void* ctx, slist* lines, slink* start, list_line* p, JoinHint* hint) {
  slink* after = nullptr;
  bool amongCovered = false;
  for (slink* n = start; n; n = (n == lines->head) ? nullptr : n->prev) {
    ++W(ctx)->joinSteps;
    if (hint && n == hint->last) amongCovered = true;
    list_line* q = Item(n);
    if (p->x0 >= q->x0 && p->x0 >= q->x1) {
      after = n;
      break;
    }
  }
  if (!LinkBehind(ctx, lines, p, after)) return 0;
  if (hint && (amongCovered || !after)) hint->last = after;
  return 1;
}
}  // namespace

int ConnectVerticalLine(void* ctx, slist* lines, list_line* p, JoinHint* hint) {
  int s = Position(ctx, p);
  // The walk from the first line on starts behind the lines the hint covers; the lines it passes
  // by before it meets one it does not join the hint (pieces of a band come from left to right).
  slink* first = lines->head;
  bool growing = hint != nullptr;
  if (hint) {
    Refresh(hint, s);
    hint->s = s;
    if (hint->last) first = After(lines, hint->last);
  }
  for (slink* n = first; n; n = After(lines, n)) {
    ++W(ctx)->joinSteps;
    list_line* l = Item(n);
    int d = Position(ctx, l) - s;
    if (growing && PassedBy(Position(ctx, l), l->dev, s))
      hint->last = n;
    else
      growing = false;
    if (l->dev >= 8 || d > l->dev + 2)
      return PlaceVertical(ctx, lines, n == lines->head ? nullptr : n->prev, p, hint);
    if (d < -(l->dev + 2)) continue;
    if (!(l->y1 + 1 >= p->y0 && l->y0 + 2 < p->y1)) continue;
    MergeInto(l, p, true);
    return 0;
  }
  return PlaceVertical(ctx, lines, lines->tail, p, hint);
}

void CreateHorTableLine(void* ctx, slist** hLines, list_line* line) {
  CreateTableLine(ctx, hLines, &W(ctx)->nHLines, line, false);
}

void CreateVertTableLine(void* ctx, slist** vLines, list_line* line) {
  CreateTableLine(ctx, vLines, &W(ctx)->nVLines, line, true);
}

int AddSmallHorTableLine(void* ctx, slist** hLines, list_line* line) {
  FormexWork* w = W(ctx);
  int s = Height(ctx, line);
  slist* tmp = OneLineList(w, line);
  if (!tmp) return 0;
  Slot slot = FindTableLine(ctx, hLines, w->nHLines, s, false, 14);
  int X0 = RotateX(ctx, line->x0, line->y0), X1 = RotateX(ctx, line->x1, line->y1);
  int k = BandOf(w->vPos, w->nVPos, (X0 + X1) / 2);
  int width = k ? w->vPos[k] - w->vPos[k - 1] : 0;
  bool keep = false;
  if (slot.matches) {
    slist* t = hLines[slot.index];
    // Kept when it joins a line of its table line, or else spans five sixteenths of its column.
    keep = JoinTableLine(ctx, t, line, s, false, 32, 0) > 0 || (k && (X1 - X0) * 16 / width >= 5);
    if (keep) {
      FileFirst(t, tmp);
      return 1;
    }
  } else if (k) {
    int o = Min(w->vPos[k], X1) - Max(w->vPos[k - 1], X0);
    // A new table line only for a line that covers ten sixteenths of its column.
    if (o * 16 / width >= 10 && OpenTableLine(hLines, &w->nHLines, slot.index, tmp)) return 1;
  }
  get_from_head(tmp);
  docseg_free(tmp);
  return 0;
}

int AddSmallVertTableLine(void* ctx, slist** vLines, list_line* line) {
  FormexWork* w = W(ctx);
  int s = Position(ctx, line);
  slist* tmp = OneLineList(w, line);
  if (!tmp) return 0;
  Slot slot = FindTableLine(ctx, vLines, w->nVLines, s, true, 9);
  int Y0 = RotateY(ctx, line->x0, line->y0), Y1 = RotateY(ctx, line->x1, line->y1);
  int k = BandOf(w->hPos, w->nHPos, (Y0 + Y1) / 2);
  int height = k ? w->hPos[k] - w->hPos[k - 1] : 0;
  if (slot.matches) {
    slist* t = vLines[slot.index];
    int d = Position(ctx, (list_line*)item_at_head(t)) - s;
    // Kept when it joins a line of its table line, or else runs from the top quarter of its row
    // band past the three-quarter mark over at least five sixteenths of it.
    bool keep = JoinTableLine(ctx, t, line, s, true, 32, d) > 0 ||
                (k && (Y1 - Y0) * 16 / height >= 5 && Y0 < (4 * w->hPos[k - 1] + height) / 4 &&
                 Y1 > (3 * w->hPos[k] + w->hPos[k - 1]) / 4);
    if (keep) {
      FileFirst(t, tmp);
      return 1;
    }
  } else if (k) {
    int o = Min(w->hPos[k], Y1) - Max(w->hPos[k - 1], Y0);
    int share = o * 16 / height;
    if (share >= 11 && (o >= 91 || share >= 13) &&
        OpenTableLine(vLines, &w->nVLines, slot.index, tmp))
      return 1;
  }
  get_from_head(tmp);
  docseg_free(tmp);
  return 0;
}

namespace {
// Positions of one direction from its table lines: each table line's middle of the rotated
// coordinate (x for vertical lines) over all end points; neighbours closer than gap are combined
// pairwise into the middle of both. Also the extremes of the other coordinate over first ends
// (low) and second ends (high), for the frame of the other direction.
int Positions(void* ctx, slist** lines, int n, bool vertical, int gap, int* pos, int* low,
              int* high) {
  int lo[kMaxTableLines], hi[kMaxTableLines], mid[kMaxTableLines];
  *low = 30000;
  *high = -30000;
  for (int j = 0; j < n; ++j) {
    lo[j] = 30000;
    hi[j] = -30000;
    slink* node = lines[j] ? lines[j]->head : nullptr;
    for (slink* q = node; q; q = (q == lines[j]->tail) ? nullptr : q->next) {
      list_line* l = Item(q);
      int a = vertical ? RotateX(ctx, l->x0, l->y0) : RotateY(ctx, l->x0, l->y0);
      int b = vertical ? RotateX(ctx, l->x1, l->y1) : RotateY(ctx, l->x1, l->y1);
      lo[j] = Min(lo[j], Min(a, b));
      hi[j] = Max(hi[j], Max(a, b));
      int first = vertical ? RotateY(ctx, l->x0, l->y0) : RotateX(ctx, l->x0, l->y0);
      int second = vertical ? RotateY(ctx, l->x1, l->y1) : RotateX(ctx, l->x1, l->y1);
      *low = Min(*low, first);
      *high = Max(*high, second);
    }
    mid[j] = (lo[j] + hi[j]) / 2;
  }
  if (n == 0) return 0;
  int count = 1;
  pos[0] = mid[0];
  for (int j = 1; j < n; ++j) {
    if (mid[j] - mid[j - 1] < gap)
      pos[count - 1] = (Min(lo[j - 1], lo[j]) + Max(hi[j - 1], hi[j])) / 2;
    else
      pos[count++] = mid[j];
  }
  return count;
}

// Adds the frame: a first position when low lies more than 40 before the first one, a last one
// when high lies more than 40 after the last.
int Frame(int* pos, int count, int low, int high) {
  if (count == 0) return 0;
  if (low < pos[0] - 40) {
    for (int k = count; k > 0; --k) pos[k] = pos[k - 1];
    pos[0] = low;
    ++count;
  }
  if (high > pos[count - 1] + 40) pos[count++] = high;
  return count;
}
}  // namespace

void GenerateLinesXY(void* ctx) {
  FormexWork* w = W(ctx);
  int top, bottom, left, right;
  int nv = Positions(ctx, w->vLines, w->nVLines, true, 25, w->vPos, &top, &bottom);
  int nh = Positions(ctx, w->hLines, w->nHLines, false, 30, w->hPos, &left, &right);
  w->nVPos = Frame(w->vPos, nv, left, right);
  w->nHPos = Frame(w->hPos, nh, top, bottom);
}

}  // namespace formex
