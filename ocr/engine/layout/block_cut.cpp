// Block cutters: inner edges extended across the block at the least-inked row, cells traced again.
#include "block_cut.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "block_measure.h"
#include "doc_buffer.h"
#include "line_scan.h"
#include "text_picture.h"

namespace {

// Cuts along the primary edges (horizontal for horizontal text). `ink(at, lo, hi)` counts the ink of
// the primary line `at` between lo and hi; [clampLo, clampHi] bounds the cut position.
template <typename Ink>
uint32_t CutBlock(_doc* doc, block_str* block, rectARRAY* rects, int index, bool vertical, Ink ink, int clampLo,
                  int clampHi) {
  // The work is done on copies of the outline's edges: each primary edge whose end points into the
  // block is lengthened to the opposite wall. For an L with corners (0,0) (100,0) (100,50) (60,50)
  // (60,100) (0,100), the horizontal edge 60..100 at 50 grows to 0..100 and splits the L into two
  // strips.
  const int F = doc->mapFont;
  if (!block->points || block->count == 0) {
    block_strFree(block);
    block->count = 0;
    return 0;
  }
  const int type = vertical ? 3 : 2;
  if (block->count == 4) {
    const corner_str &a = block->points[0], &c = block->points[2];
    // Corners 0 and 2 are opposite, so min and max give the rectangle whichever corner the outline
    // starts from. a and c refer into the block's points, so r has to be complete before they are
    // freed.
    rect_str r = {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y), index, 0, type};
    block_strFree(block);
    block->count = 0;
    return DocAppendRect(rects, r, 10) ? 0u : (uint32_t)DOC_FAILED;
  }
  int k = 0;
  DocBuffer<DocEdge> h, v;
  if (!h.Assign(block->count / 2 + 1) || !v.Assign(block->count / 2 + 1)) {
    block_strFree(block);
    block->count = 0;
    return DOC_FAILED;
  }
  // An outline with an odd number of corners or fewer than four is refused here; it yields no
  // rectangle and is not reported as a failure.
  if (!DocSplitEdges(block, h.data(), v.data(), (int)h.size(), &k)) {
    block_strFree(block);
    block->count = 0;
    return 0;
  }
  // The buffers were made one entry longer than the edge count. Loops over sec run to its size, so
  // a leftover entry would be counted as an edge.
  h.Truncate(k);
  v.Truncate(k);
  DocBuffer<DocEdge>& pri = vertical ? v : h;
  DocBuffer<DocEdge>& sec = vertical ? h : v;
  // Neighbours in the outline: primary edge j meets secondary edges j - 1 and j (horizontal
  // primaries) or j and j + 1 (vertical primaries).
  auto neighbours = [&](int j, int* s0, int* s1) {
    if (!vertical) {
      *s0 = (j + k - 1) % k;
      *s1 = j;
    } else {
      *s0 = j;
      *s1 = (j + 1) % k;
    }
  };
  // Moves are collected in a copy, so every edge is judged against the outline as it was, whatever
  // happened to the edges before it.
  DocBuffer<DocEdge> moved;
  DocBuffer<int> dropped;
  if (!moved.AssignCopy(pri.data(), pri.size()) || !dropped.Assign(k, 0)) {
    block_strFree(block);
    block->count = 0;
    return DOC_FAILED;
  }
  for (int j = 0; j < k; ++j) {
    DocEdge& e = moved[j];
    const int at = pri[j].at;
    bool changed = false;
    for (int side = 0; side < 2; ++side) {
      const int end = side == 0 ? pri[j].lo : pri[j].hi;
      int n = 0, a = 0, b = 0, nearest = 0;
      bool any = false;
      for (const DocEdge& s : sec) {
        // Only secondary edges that reach the line and lie strictly beyond this end count; the one
        // meeting the edge at its own corner is left out.
        if (!(s.lo <= at && at <= s.hi)) continue;
        if (side == 0 ? s.at >= end : s.at <= end) continue;
        ++n;
        a += s.lo == at;
        b += s.hi == at;
        if (!any || (side == 0 ? s.at > nearest : s.at < nearest)) nearest = s.at;
        any = true;
      }
      // An odd number of walls beyond the end means the end faces the inside of the block. Where a
      // small step in a wall lies on this very line, one edge ends at it and another starts there:
      // n = 2, a = 1, b = 1, and 2 - 1 counts them as the single wall they form.
      if (any && (n - std::min(a, b)) % 2 == 1) {
        (side == 0 ? e.lo : e.hi) = nearest;
        changed = true;
      }
    }
    if (!changed) continue;
    // The least-inked line within F of the edge, searched outwards, first towards smaller positions.
    int best = at, bestInk = -1;
    bool bestCounted = false;
    // With F = 2 the steps 0 to 4 visit at, at - 1, at + 1, at - 2 and at + 2.
    for (int step = 0; step <= 2 * F; ++step) {
      int d = (step + 1) / 2;
      int pos = step == 0 ? at : (step % 2 ? at - d : at + d);
      bool counted = pos >= clampLo && pos <= clampHi;
      if (!counted) continue;
      int n = ink(pos, e.lo, e.hi);
      // The strict comparison keeps the earlier candidate on a tie, so the cut stays as near to
      // the original edge as the ink allows.
      if (!bestCounted || n < bestInk) {
        best = pos;
        bestInk = n;
        bestCounted = true;
      }
    }
    // When no candidate was within the bounds, best is still the old position and is brought to
    // the nearer bound here.
    e.at = std::max(clampLo, std::min(clampHi, best));
  }
  // Move the edges and the ends of the secondary edges that met them.
  for (int j = 0; j < k; ++j) {
    // The old position in pri identifies which end of a neighbour met the edge, so pri must stay
    // unchanged until this loop is done.
    if (moved[j].at == pri[j].at) continue;
    int s0, s1;
    neighbours(j, &s0, &s1);
    for (int s : {s0, s1}) {
      if (sec[s].lo == pri[j].at) sec[s].lo = moved[j].at;
      else if (sec[s].hi == pri[j].at) sec[s].hi = moved[j].at;
      // An edge moved past the far end of its neighbour turns the extent round; later steps need
      // lo <= hi.
      if (sec[s].lo > sec[s].hi) std::swap(sec[s].lo, sec[s].hi);
    }
  }
  // Merge primary edges on one line that overlap.
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j) {
      if (dropped[i] || dropped[j] || moved[i].at != moved[j].at) continue;
      // Touching ends count as overlap: 0..60 and 60..100 on one line become 0..100, with j
      // dropped.
      bool contains = (moved[j].lo <= moved[i].lo && moved[i].lo <= moved[j].hi) ||
                      (moved[j].lo <= moved[i].hi && moved[i].hi <= moved[j].hi);
      if (!contains) continue;
      moved[i].lo = std::min(moved[i].lo, moved[j].lo);
      moved[i].hi = std::max(moved[i].hi, moved[j].hi);
      dropped[j] = 1;
    }
  block_strFree(block);
  block->count = 0;
  // Trace the cells between the edges.
  lineARRAY hl, vl;
  lineARRAYInit(&hl);
  lineARRAYInit(&vl);
  // Failure is the result until all cells have been boxed and merged, so each break below reaches
  // the clean-up with the right code.
  uint32_t rc = DOC_FAILED;
  cross_TAB tab;
  cross_TABInit(&tab);
  blockARRAY cells;
  blockARRAYInit(&cells);
  DocBuffer<rect_str> boxes;
  DocBuffer<int> gone;
  do {
    if (!lineARRAY_SetSize(&hl, k) || !lineARRAY_SetSize(&vl, k)) break;
    for (int j = 0; j < k; ++j) {
      if (dropped[j]) continue;
      const DocEdge& e = moved[j];
      if (vertical) vl.items[vl.count++] = line_str{e.at, e.lo, e.at, e.hi, e.at, 0};
      else hl.items[hl.count++] = line_str{e.lo, e.at, e.hi, e.at, e.at, 0};
    }
    for (const DocEdge& e : sec) {
      if (vertical) hl.items[hl.count++] = line_str{e.lo, e.at, e.hi, e.at, e.at, 0};
      else vl.items[vl.count++] = line_str{e.at, e.lo, e.at, e.hi, e.at, 0};
    }
    Doc_sort(&hl);
    Doc_sort(&vl);
    if (!cross_TAB_SetSize(&tab, hl.count, vl.count)) break;
    Doc_GetCross(&hl, &vl, &tab);
    if (!blockARRAY_SetSize(&cells, 20)) break;
    if (Doc_GetBlock(doc, &tab, &cells) != 0) break;
    // Rectangular cells that hold next to no ink disappear here, before the merge, so they neither
    // become strips nor join two others.
    if (Doc_PickBlock(doc, &doc->map, &cells) != 0) break;
    bool boxed = true;
    for (int i = 0; i < cells.count && boxed; ++i) {
      const block_str& c = cells.items[i];
      if (!c.points || c.count == 0) continue;
      // A cell with more than four corners is reduced to its bounding box.
      rect_str r = {c.points[0].x, c.points[0].y, c.points[0].x, c.points[0].y, index, 0, type};
      for (int p = 1; p < c.count; ++p) {
        r.left = std::min(r.left, c.points[p].x);
        r.right = std::max(r.right, c.points[p].x);
        r.top = std::min(r.top, c.points[p].y);
        r.bottom = std::max(r.bottom, c.points[p].y);
      }
      boxed = boxes.Append(r);
    }
    // Merge stacked (side-by-side) neighbours whose ends agree within F.
    if (!boxed || !gone.Assign(boxes.size(), 0)) break;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        if (gone[i] || gone[j]) continue;
        rect_str &a = boxes[i], &b = boxes[j];
        bool aligned = vertical ? abs(a.top - b.top) < F && abs(a.bottom - b.bottom) < F
                                : abs(a.left - b.left) < F && abs(a.right - b.right) < F;
        // The shared side must match exactly; only the ends have the tolerance of F. With F = 20,
        // strips starting at 10 and 25 and ending alike merge if one's bottom is the other's top.
        bool touching = vertical ? (a.left == b.right || b.left == a.right) : (a.top == b.bottom || b.top == a.bottom);
        if (!aligned || !touching) continue;
        // The grown box is what later candidates are compared with, so a run of strips can
        // collapse into one.
        a.left = std::min(a.left, b.left);
        a.top = std::min(a.top, b.top);
        a.right = std::max(a.right, b.right);
        a.bottom = std::max(a.bottom, b.bottom);
        gone[j] = 1;
      }
    rc = 0;
    for (size_t i = 0; i < boxes.size() && rc == 0; ++i)
      if (!gone[i] && !DocAppendRect(rects, boxes[i], (int)boxes.size())) rc = DOC_FAILED;
  } while (false);
  lineARRAYFree(&hl);
  lineARRAYFree(&vl);
  cross_TABFree(&tab);
  blockARRAYFree(&cells);
  return rc;
}

}  // namespace

uint32_t Doc_hCutBlock(_doc* doc, block_str* block, rectARRAY* rects, int index) {
  auto ink = [&](int row, int lo, int hi) { return DocRowInk(doc, &doc->map, row, lo, hi); };
  return CutBlock(doc, block, rects, index, false, ink, doc->map.top, doc->map.bottom);
}

uint32_t Doc_vCutBlock(_doc* doc, block_str* block, rectARRAY* rects, int index) {
  auto ink = [&](int column, int lo, int hi) { return DocColumnInk(doc, &doc->map, column, lo, hi); };
  return CutBlock(doc, block, rects, index, true, ink, 0, doc->map.right);
}

uint32_t Doc_CompressRect(_doc* doc, const MAPINFO* map, rectARRAY* rects) {
  for (int i = 0; i < rects->count; ++i) {
    rect_str& r = rects->items[i];
    // A side moves inward to the first line (after its own) with more ink than the threshold, then
    // back out over the lines before it that had ink, across gaps narrower than half a character
    // (the space before the last word of one long line, the leading above a short last line).
    const int gap = std::max(1, doc->mapFont / 2);
    // The scan starts one line inside the side and includes the far limit. With gap 10, if row 30
    // is the first over the threshold, 29 to 24 are blank and 23 has a little ink, the walk back
    // takes 23, gives up at 13 if 22 to 13 are blank, and the result is 22, one line outside the
    // ink.
    auto shrink = [&](int from, int to, int step, int threshold, auto ink, int* result) -> bool {
      for (int p = from + step; step > 0 ? p <= to : p >= to; p += step) {
        int n = ink(p);
        // The second test matters only when the rectangle's sides are reversed and the threshold
        // comes out negative: a blank line must still not pass.
        if (n > threshold && n > 0) {
          int last = p;
          for (int q = p - step; q != from; q -= step) {
            if (ink(q) > 0) last = q;
            else if ((last - q) * step >= gap) break;
          }
          *result = last - step;
          return true;
        }
      }
      return false;
    };
    // About one fiftieth of the width: 400 gives 426 / 50 = 8, so a row needs at least 9 ink
    // pixels, while widths up to 23 give 0 and a single pixel is enough.
    int tR = (r.right - r.left + 26) / 50;
    // In mode 1 any ink stops the two sides at the ends of a strip's length: top and bottom for
    // vertical strips here, left and right for horizontal ones below.
    if (doc->mode == 1 && r.type == 3) tR = 0;
    auto rowInk = [&](int y) { return DocRowInk(doc, map, y, r.left, r.right); };
    int top = r.top, bottom = r.bottom;
    // When no row passes, the rectangle collapses to zero height at its bottom. It stays in the
    // list, so the caller's indices keep their meaning.
    if (!shrink(r.top, r.bottom, 1, tR, rowInk, &top)) {
      top = r.bottom;
    } else if (!shrink(r.bottom, top, -1, tR, rowInk, &bottom)) {
      bottom = top;
    }
    // The columns come second because their threshold and their counts both use the rows just
    // found, not the original height.
    int tC = (bottom - top + 26) / 50;
    if (doc->mode == 1 && r.type == 2) tC = 0;
    auto colInk = [&](int x) { return DocColumnInk(doc, map, x, top, bottom); };
    int left = r.left, right = r.right;
    if (!shrink(r.left, r.right, 1, tC, colInk, &left)) {
      left = r.right;
    } else if (!shrink(r.right, left, -1, tC, colInk, &right)) {
      right = left;
    }
    // The sides are stored only now, since the row and column scans above still read the old ones
    // from r.
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
  }
  return 0;
}
