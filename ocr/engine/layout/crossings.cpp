// Crossings of separator lines, traced into clockwise block outlines reduced to their corners.
#include "crossings.h"

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

namespace {
const int kMaxPoints = 201;   // outlines with this many points or more are emptied
// A trace of more steps is abandoned. Every crossing on an edge is a step, also where the trace goes
// straight on: the white bands between the paragraphs of a long text column cross its edges, and
// the body of a manual page passes 32 to 42 of them. The trace may therefore hold every outline that
// Doc_adjust keeps, up to 200 points.
const int kMaxDepth = kMaxPoints - 1;
}  // namespace

void cross_TABInit(cross_TAB* tab) {
  tab->rows = tab->columns = 0;
  tab->cells = nullptr;
}

// Zeroed cells mean no crossing. At least one cell is allocated, so null can only mean that memory
// ran out. Cells already held are not freed here.
cross_str* cross_TAB_SetSize(cross_TAB* tab, int rows, int columns) {
  tab->rows = rows;
  tab->columns = columns;
  size_t n = (size_t)(rows > 0 ? rows : 0) * (size_t)(columns > 0 ? columns : 0);
  tab->cells = (cross_str*)calloc(n ? n : 1, sizeof(cross_str));
  return tab->cells;
}

void cross_TABFree(cross_TAB* tab) {
  free(tab->cells);
  tab->cells = nullptr;
}

void block_strInit(block_str* b) {
  b->count = b->capacity = b->kind = 0;
  b->points = nullptr;
}

// Starts with room for the four corners of a plain rectangle. Points already held are not freed,
// so the caller does that first.
uint32_t block_str_Create(block_str* b) {
  b->count = 0;
  b->capacity = 4;
  b->kind = 0;
  b->points = (corner_str*)malloc(sizeof(corner_str) * 4);
  return b->points ? 0u : (uint32_t)DOC_FAILED;
}

// Reports failure by leaving points null with the old buffer freed; callers must test points
// afterwards. Success moves the buffer, so pointers into it go stale.
void block_str_Increase(block_str* b, int k) {
  corner_str* p = (corner_str*)malloc(sizeof(corner_str) * (size_t)(b->capacity + k));
  if (!p) {
    free(b->points);
    b->points = nullptr;
    return;
  }
  if (b->points && b->count) memcpy(p, b->points, sizeof(corner_str) * (size_t)b->count);
  free(b->points);
  b->points = p;
  b->capacity += k;
}

void block_strFree(block_str* b) {
  free(b->points);
  b->points = nullptr;
}

void blockARRAYInit(blockARRAY* a) {
  a->count = a->capacity = 0;
  a->items = nullptr;
}

block_str* blockARRAY_SetSize(blockARRAY* a, int k) {
  a->count = 0;
  a->capacity = k;
  a->items = (block_str*)calloc((size_t)(k > 0 ? k : 1), sizeof(block_str));
  return a->items;
}

// The blocks move with their point buffers, whose ownership passes to the new array, and pointers
// to items go stale. On failure the whole array is freed and items is null.
void blockARRAY_Increase(blockARRAY* a, int k) {
  block_str* p = (block_str*)calloc((size_t)(a->capacity + k), sizeof(block_str));
  if (!p) {
    blockARRAYFree(a);
    return;
  }
  if (a->items) memcpy(p, a->items, sizeof(block_str) * (size_t)a->capacity);
  free(a->items);
  a->items = p;
  a->capacity += k;
}

void blockARRAYFree(blockARRAY* a) {
  // Walks the capacity and not the count. Unused slots are zeroed or have null points, so freeing
  // them does nothing.
  if (a->items)
    for (int i = 0; i < a->capacity; ++i) block_strFree(&a->items[i]);
  free(a->items);
  a->items = nullptr;
}

// Tests edges, not overlap: a horizontal line with rows 10..30 does not cross a vertical one with
// rows 15..20, because neither 10 nor 30 lies within 15..20.
bool DocLinesCross(const line_str& h, const line_str& v) {
  bool rows = (h.top >= v.top && h.top <= v.bottom) || (h.bottom >= v.top && h.bottom <= v.bottom);
  bool cols = (v.left >= h.left && v.left <= h.right) || (v.right >= h.left && v.right <= h.right);
  return rows && cols;
}

// Removes lines with fewer than two crossings, which cannot form a side of a block. Dropping one
// line can leave another with a single crossing, so it counts again until a pass removes nothing.
// Each other pass removes at least one line, so the loop ends.
uint32_t Doc_Pre_GetCross(lineARRAY* hlines, lineARRAY* vlines) {
  while (true) {
    // Having no lines left in one direction is a success; the other array then stays as it is.
    if (hlines->count == 0 || vlines->count == 0) return 0;
    int* hc = (int*)calloc((size_t)hlines->count, sizeof(int));
    int* vc = (int*)calloc((size_t)vlines->count, sizeof(int));
    if (!hc || !vc) {
      free(hc);
      free(vc);
      return DOC_FAILED;
    }
    for (int i = 0; i < hlines->count; ++i)
      for (int j = 0; j < vlines->count; ++j)
        if (DocLinesCross(hlines->items[i], vlines->items[j])) {
          ++hc[i];
          ++vc[j];
        }
    bool allKept = true;
    for (int i = 0; i < hlines->count; ++i) allKept &= hc[i] >= 2;
    for (int j = 0; j < vlines->count; ++j) allKept &= vc[j] >= 2;
    if (allKept) {
      free(hc);
      free(vc);
      // Shrinks both arrays to their exact size. If that fails, the array concerned is freed
      // before the error is returned.
      for (lineARRAY* a : {hlines, vlines}) {
        line_str* exact = (line_str*)malloc(sizeof(line_str) * (size_t)a->count);
        if (!exact) {
          lineARRAYFree(a);
          return DOC_FAILED;
        }
        memcpy(exact, a->items, sizeof(line_str) * (size_t)a->count);
        free(a->items);
        a->items = exact;
        a->capacity = a->count;
      }
      return 0;
    }
    int n = 0;
    for (int i = 0; i < hlines->count; ++i)
      if (hc[i] >= 2) hlines->items[n++] = hlines->items[i];
    hlines->count = n;
    n = 0;
    for (int j = 0; j < vlines->count; ++j)
      if (vc[j] >= 2) vlines->items[n++] = vlines->items[j];
    vlines->count = n;
    free(hc);
    free(vc);
  }
}

// The table must already be sized to no more rows and columns than there are lines. Coordinates
// are set only where lines cross.
void Doc_GetCross(const lineARRAY* hlines, const lineARRAY* vlines, cross_TAB* tab) {
  for (int r = 0; r < tab->rows; ++r)
    for (int c = 0; c < tab->columns; ++c) {
      cross_str& cell = tab->cells[(size_t)r * tab->columns + c];
      const line_str& h = hlines->items[r];
      const line_str& v = vlines->items[c];
      if (DocLinesCross(h, v)) cell = cross_str{v.mid, h.mid, r, c, 1};
      else cell.state = 0;
    }
}

// Extends the outline by one crossing and recurses from there. Only a dead end makes the caller
// try its next direction; closing, meeting another block's first corner, excess depth and lack of
// memory all go straight back up.
uint32_t Doc_search(_doc* doc, block_str* block, cross_TAB* tab, int d, int r, int c, int depth) {
  if (depth >= kMaxDepth) return DOC_TRACE_TOO_DEEP;
  const int n = block->count;
  // Copied, not referenced, because growing the block deeper in the recursion replaces the points.
  const corner_str first = block->points[0];
  const bool atFirst = r == first.row && c == first.column;
  // Right turn first, then straight on, then left, which keeps the trace clockwise around the
  // smallest block. Arriving in direction 0 (next column), it tries 3 (next row), 0, then 1
  // (previous row).
  const int tries[3] = {(d + 3) % 4, d, (d + 1) % 4};
  for (int e : tries) {
    const int dc = doc->stepTab[e][0], dr = doc->stepTab[e][1];
    int rr = r + dr, cc = c + dc;
    // Passes over lines that do not cross here, so an edge can span several table columns or rows.
    while (rr >= 0 && rr < tab->rows && cc >= 0 && cc < tab->columns &&
           tab->cells[(size_t)rr * tab->columns + cc].state == 0) {
      rr += dr;
      cc += dc;
    }
    if (rr < 0 || rr >= tab->rows || cc < 0 || cc >= tab->columns) {
      // The first corner gets one attempt only, direction 0, so each outline begins with a
      // horizontal edge.
      if (atFirst) return DOC_TRACE_DEAD_END;
      block->count = n;
      continue;
    }
    const cross_str& cell = tab->cells[(size_t)rr * tab->columns + cc];
    if (cell.state == 2) return cell.x == first.x && cell.y == first.y ? DOC_TRACE_CLOSED : DOC_TRACE_OTHER_BLOCK;
    // Meeting a point already on the outline would loop forever. The search starts at 1 because
    // point 0 has state 2 and was handled above.
    for (int k = 1; k < block->count; ++k)
      if (block->points[k].row == cell.row && block->points[k].column == cell.column) return DOC_TRACE_DEAD_END;
    if (block->count >= block->capacity) {
      block_str_Increase(block, 2);
      if (!block->points) return DOC_FAILED;
    }
    block->points[block->count++] = corner_str{cell.x, cell.y, cell.row, cell.column, e};
    uint32_t rc = Doc_search(doc, block, tab, e, cell.row, cell.column, depth + 1);
    if (rc == DOC_FAILED) return rc;
    if (atFirst) return rc;
    if (rc == DOC_TRACE_DEAD_END) {
      // Drops the points added along the failed branch before the next direction is tried.
      block->count = n;
      continue;
    }
    return rc;
  }
  return DOC_TRACE_DEAD_END;
}

uint32_t Doc_GetBlock(_doc* doc, cross_TAB* tab, blockARRAY* blocks) {
  const int steps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  memcpy(doc->stepTab, steps, sizeof steps);
  if (tab->rows >= 2) {
    // The last row is left out, as no block can have its top edge there.
    for (int r = 0; r <= tab->rows - 2; ++r)
      for (int c = 0; c < tab->columns; ++c) {
        cross_str& cell = tab->cells[(size_t)r * tab->columns + c];
        if (cell.state == 0) continue;
        if (blocks->count >= blocks->capacity) {
          blockARRAY_Increase(blocks, 10);
          if (!blocks->items) return DOC_FAILED;
        }
        // Taken after the growth above, which moves the items.
        block_str* b = &blocks->items[blocks->count];
        free(b->points);
        if (block_str_Create(b) != 0) return DOC_FAILED;
        b->points[0] = corner_str{cell.x, cell.y, cell.row, cell.column, 1};
        b->count = 1;
        ++blocks->count;
        // Must be set before the trace, which recognises its own start by state 2. It stays set
        // for a finished block, so later traces stop there.
        cell.state = 2;
        uint32_t rc = Doc_search(doc, b, tab, 1, r, c, 0);
        if (rc == DOC_FAILED) return rc;
        if (rc != DOC_TRACE_CLOSED) {
          // Also a trace deeper than the limit: only this block is given up.
          cell.state = 1;
          // The slot is emptied and the count taken back, so the next block reuses it.
          block_strFree(b);
          b->count = b->capacity = 0;
          --blocks->count;
        }
      }
  }
  return Doc_adjust(blocks);
}

// Reduces each outline to the points where it turns. Marks are computed first, because the
// comparison needs the original neighbours that the compaction overwrites.
uint32_t Doc_adjust(blockARRAY* blocks) {
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    if (b.count >= kMaxPoints) {
      block_strFree(&b);
      b.count = b.capacity = 0;
      continue;
    }
    int kept = 0;
    corner_str* p = b.points;
    int* mark = (int*)calloc((size_t)(b.count ? b.count : 1), sizeof(int));
    if (!mark) return DOC_FAILED;
    // A point is dropped when the edge leaving it has the direction of the edge reaching it.
    // Directions 1, 0, 3, 3, 2 lose the third point, a band crossing the right side, and four
    // corners remain. Point 0 is not marked.
    for (int k = 1; k <= b.count - 2; ++k) mark[k] = p[k + 1].direction == p[k].direction;
    // The last point has no successor. Its closing edge is taken to run in direction 1, so a last
    // point also reached in direction 1 lies on a straight side.
    if (b.count > 0 && p[b.count - 1].direction == 1) mark[b.count - 1] = 1;
    for (int k = 0; k < b.count; ++k)
      if (!mark[k]) p[kept++] = p[k];
    free(mark);
    if (kept == 0) {
      block_strFree(&b);
    } else {
      corner_str* exact = (corner_str*)realloc(b.points, sizeof(corner_str) * (size_t)kept);
      if (exact) b.points = exact;
    }
    b.count = b.capacity = kept;
  }
  return 0;
}
