// Dropping empty blocks, moving outlines onto the inner edges of their bands and onto their ink.
#include "block_measure.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "doc_buffer.h"
#include "frames.h"
#include "text_picture.h"

namespace {
const int kMinInk = 61;          // a rectangle with fewer ink pixels is empty
const int kReduceEdges = 100;    // work arrays of the band reduction
const int kShortLinePieces = 64;  // pieces of ink a short line of words may have
}  // namespace

bool DocSplitEdges(const block_str* b, DocEdge* h, DocEdge* v, int maxEdges, int* k) {
  if (!b->points || b->count < 4 || b->count % 2) return false;
  const int n = b->count, kk = n / 2;
  if (kk > maxEdges) return false;
  const corner_str* p = b->points;
  for (int j = 0; j < kk; ++j) {
    const corner_str &a = p[2 * j], &c = p[2 * j + 1], &d = p[(2 * j + 2) % n];
    h[j] = DocEdge{std::min(a.x, c.x), std::max(a.x, c.x), a.y, a.row};
    v[j] = DocEdge{std::min(c.y, d.y), std::max(c.y, d.y), c.x, c.column};
  }
  *k = kk;
  return true;
}

void DocApplyEdges(block_str* b, const DocEdge* h, const DocEdge* v, int k) {
  for (int j = 0; j < k; ++j) {
    corner_str& a = b->points[2 * j];
    corner_str& c = b->points[2 * j + 1];
    a.y = c.y = h[j].at;
    c.x = v[j].at;
    a.x = v[(j + k - 1) % k].at;
  }
}

int Doc_bw_rate(_doc* doc, const MAPINFO* map, const block_str* block) {
  if (!block->points || block->count < 3) return 0;
  int l = block->points[0].x, r = l, t = block->points[0].y, btm = t;
  for (int i = 1; i < 3; ++i) {
    l = std::min(l, block->points[i].x);
    r = std::max(r, block->points[i].x);
    t = std::min(t, block->points[i].y);
    btm = std::max(btm, block->points[i].y);
  }
  if (l / 8 == r / 8 || btm < t) return 0;
  int64_t sum = 0;
  for (int y = t; y <= btm && sum < kMinInk; ++y) sum += DocRowInk(doc, map, y, l, r);
  return sum >= kMinInk ? 1 : 0;
}

namespace {

bool LoneGlyph(_doc* doc, const MAPINFO* map, const block_str& b) {
  rect_str box = {b.points[0].x, b.points[0].y, b.points[0].x, b.points[0].y, 0, 0, 0};
  for (int i = 1; i < b.count; ++i) {
    box.left = std::min(box.left, b.points[i].x);
    box.right = std::max(box.right, b.points[i].x);
    box.top = std::min(box.top, b.points[i].y);
    box.bottom = std::max(box.bottom, b.points[i].y);
  }
  return Doc_is_LoneGlyph(doc, map, box);
}

// A rectangle whose ink is one short line of print: rows of ink one character high (half a character
// size to two), wider than a lone glyph, with three or more pieces side by side that stand on one
// baseline and are a third of a character high or more (the letters of a word or two). The few
// characters that a listing's line runs on with past a white band down the page, alone between two
// lines of the column beside the band, are text however little ink they have; a speck, a piece of a
// rule or the dashes of a drawn border (flat, or climbing across the rows) are not.
bool ShortTextLine(_doc* doc, const MAPINFO* map, const block_str& b) {
  int left = b.points[0].x, right = left, top = b.points[0].y, bottom = top;
  for (int i = 1; i < b.count; ++i) {
    left = std::min(left, b.points[i].x);
    right = std::max(right, b.points[i].x);
    top = std::min(top, b.points[i].y);
    bottom = std::max(bottom, b.points[i].y);
  }
  int first = -1, last = -1;
  for (int y = top; y <= bottom; ++y) {
    if (!DocRowInk(doc, map, y, left, right)) {
      if (first >= 0 && last < 0) last = y - 1;
      continue;
    }
    if (last >= 0) return false;  // a second line of ink
    if (first < 0) first = y;
  }
  if (first < 0) return false;
  if (last < 0) last = bottom;
  const int h = last - first + 1, F = doc->mapFont;
  if (2 * h < F || h > 2 * F) return false;
  // Pieces: runs of columns with ink, each with its top and bottom row. Letters stand on one baseline:
  // the most pieces a third of a character high or more end within a quarter of a character of one
  // another (a descender's piece ends below them).
  const int tolerance = std::max(1, F / 4);
  int tops[kShortLinePieces], bottoms[kShortLinePieces], pieces = 0, inkLeft = -1, inkRight = -1;
  bool inPiece = false;
  for (int x = left; x <= right; ++x) {
    int colTop = -1, colBottom = -1;
    for (int y = first; y <= last; ++y)
      if (DocRowInk(doc, map, y, x, x)) {
        if (colTop < 0) colTop = y;
        colBottom = y;
      }
    if (colTop < 0) {
      inPiece = false;
      continue;
    }
    if (inkLeft < 0) inkLeft = x;
    inkRight = x;
    if (!inPiece) {
      if (pieces == kShortLinePieces) return false;  // more than a few words
      tops[pieces] = colTop;
      bottoms[pieces++] = colBottom;
    }
    tops[pieces - 1] = std::min(tops[pieces - 1], colTop);
    bottoms[pieces - 1] = std::max(bottoms[pieces - 1], colBottom);
    inPiece = true;
  }
  int letters = 0;
  for (int i = 0; i < pieces; ++i) {
    if (3 * (bottoms[i] - tops[i] + 1) < F) continue;
    int onLine = 0;
    for (int j = 0; j < pieces; ++j)
      onLine += 3 * (bottoms[j] - tops[j] + 1) >= F && std::abs(bottoms[j] - bottoms[i]) <= tolerance;
    letters = std::max(letters, onLine);
  }
  return letters >= 3 && inkRight - inkLeft + 1 > 3 * h;
}

}  // namespace

uint32_t Doc_PickBlock(_doc* doc, const MAPINFO* map, blockARRAY* blocks) {
  int n = 0;
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    // A rectangle with little ink that holds one character alone (a page number) or a few words on
    // one line is not empty.
    bool drop = b.count == 0 || !b.points ||
                (b.count == 4 && !Doc_bw_rate(doc, map, &b) && !LoneGlyph(doc, map, b) && !ShortTextLine(doc, map, b));
    if (drop) {
      block_strFree(&b);
      b.count = b.capacity = 0;
      continue;
    }
    if (n != i) {
      blocks->items[n] = b;
      b.points = nullptr;
      b.count = b.capacity = 0;
    }
    ++n;
  }
  blocks->count = n;
  return 0;
}

uint32_t Doc_ReduceBlock(const MAPINFO* map, blockARRAY* blocks, const lineARRAY* hlines, const lineARRAY* vlines) {
  DocEdge h[kReduceEdges], v[kReduceEdges];
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    if (!b.points || b.count < 4) continue;
    // An outline whose first edge is vertical: the same split with the roles exchanged (rotate once).
    bool rotated = b.points[0].y != b.points[1].y;
    if (rotated) std::rotate(b.points, b.points + 1, b.points + b.count);
    int k = 0;
    if (!DocSplitEdges(&b, h, v, kReduceEdges, &k)) continue;
    DocEdge nh[kReduceEdges], nv[kReduceEdges];
    memcpy(nh, h, sizeof(DocEdge) * k);
    memcpy(nv, v, sizeof(DocEdge) * k);
    for (int e = 0; e < k; ++e) {
      int mid = (h[e].lo + h[e].hi) / 2, count = 0;
      for (int f = 0; f < k; ++f) count += h[f].lo <= mid && mid <= h[f].hi && h[f].at <= h[e].at + 1;
      if (h[e].line >= 0 && h[e].line < hlines->count) {
        const line_str& l = hlines->items[h[e].line];
        nh[e].at = count % 2 ? l.bottom : l.top;
      }
      mid = (v[e].lo + v[e].hi) / 2;
      count = 0;
      for (int f = 0; f < k; ++f) count += v[f].lo <= mid && mid <= v[f].hi && v[f].at <= v[e].at + 1;
      if (v[e].line >= 0 && v[e].line < vlines->count) {
        const line_str& l = vlines->items[v[e].line];
        nv[e].at = count % 2 ? l.right : l.left;
      }
    }
    DocApplyEdges(&b, nh, nv, k);
    if (rotated) std::rotate(b.points, b.points + b.count - 1, b.points + b.count);
  }
  return 0;
}

namespace {

// New position of one edge when it shrinks onto the ink. `ink(c)` counts the ink of column (row) c
// over the edge; `size` is the edge's extent across the scan (h or w). The walk back from the first
// column that passes the 1 % test crosses ink-free runs narrower than `gap`: the end of one long line
// in a tall block stays under 1 % of its height, and the walk stopped at the space before its last
// words, which then lay outside every block.
template <typename Ink>
int ShrinkEdge(int x, bool towardsLower, int limit, int size, int gap, Ink ink) {
  if (towardsLower) {  // a right (bottom) side moving towards smaller columns (rows)
    if (limit + 1 >= x - 1) return x - 1;
    int stop = -1;
    for (int c = x - 1; c >= limit + 2; --c) {
      int n = ink(c);
      if (100 * n > size) {
        stop = c;
        break;
      }
    }
    if (stop < 0) return limit + 1;
    // Back towards x over columns that had ink: the first ink-free one that starts a gap is the new
    // side (the counts are taken again rather than kept: the walk back is short and needs no buffer).
    int last = stop;
    for (int c = stop + 1; c < x; ++c) {
      if (ink(c) > 0) last = c;
      else if (c - last >= gap) return last + 1;
    }
    return last + 1;
  }
  if (limit - 1 <= x + 1) return x + 1;
  int stop = -1;
  for (int c = x + 1; c <= limit - 2; ++c) {
    int n = ink(c);
    if (100 * n > size) {
      stop = c;
      break;
    }
  }
  if (stop < 0) return limit - 1;
  int last = stop;
  for (int c = stop - 1; c > x; --c) {
    if (ink(c) > 0) last = c;
    else if (last - c >= gap) return last - 1;
  }
  return last - 1;
}

}  // namespace

namespace {

// New positions of all edges of one direction: a side is the lower one when an odd number of edges
// at or before it span its middle; it shrinks away from it towards the nearest edge that spans one
// of its ends (`farLimit` when there is none on the far side). inkOf(edge, position) counts ink.
// False when memory is exhausted.
template <typename InkOf>
bool ShrinkSides(const DocBuffer<DocEdge>& edges, int farLimit, int gap, InkOf inkOf, DocBuffer<DocEdge>* out) {
  const int k = (int)edges.size();
  if (!out->AssignCopy(edges.data(), edges.size())) return false;
  DocBuffer<DocEdge>& moved = *out;
  for (int e = 0; e < k; ++e) {
    const DocEdge& E = edges[e];
    const int mid = (E.lo + E.hi) / 2, size = E.hi - E.lo + 1;
    int count = 0;
    for (int f = 0; f < k; ++f) count += edges[f].at <= E.at + 1 && edges[f].lo <= mid && mid < edges[f].hi;
    const bool lowerSide = count % 2 == 1;  // a left (top) side: the block lies beyond it
    auto spansAnEnd = [&](const DocEdge& f) {
      return (f.lo <= E.lo && E.lo < f.hi) || (f.lo <= E.hi && E.hi < f.hi);
    };
    int limit = lowerSide ? farLimit : 0;
    bool any = false;
    for (int f = 0; f < k; ++f) {
      if (f == e || !spansAnEnd(edges[f])) continue;
      const int at = edges[f].at;
      if (lowerSide ? (at >= E.at + 1 && (!any || at < limit)) : (at <= E.at - 1 && (!any || at > limit))) {
        limit = at;
        any = true;
      }
    }
    moved[e].at = ShrinkEdge(E.at, !lowerSide, limit, size, gap, [&](int pos) { return inkOf(E, pos); });
  }
  return true;
}

}  // namespace

uint32_t Doc_CompressBlock(_doc* doc, const MAPINFO* map, blockARRAY* blocks) {
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    if (!b.points || b.count < 4 || b.count % 2) continue;
    int k = b.count / 2;
    DocBuffer<DocEdge> h, v, nv, nh;
    if (!h.Assign(k) || !v.Assign(k)) return DOC_FAILED;
    if (!DocSplitEdges(&b, h.data(), v.data(), k, &k)) continue;
    // Vertical edges first, all on the outline as it was at the start; then the horizontal ones.
    // A word space is under half the map's character size; white bands between blocks are wider.
    const int gap = std::max(1, doc->mapFont / 2);
    if (!ShrinkSides(v, map->right, gap, [&](const DocEdge& E, int c) { return DocColumnInk(doc, map, c, E.lo, E.hi); },
                     &nv))
      return DOC_FAILED;
    DocApplyEdges(&b, h.data(), nv.data(), k);
    DocSplitEdges(&b, h.data(), v.data(), k, &k);
    if (!ShrinkSides(h, map->bottom, gap, [&](const DocEdge& E, int y) { return DocRowInk(doc, map, y, E.lo, E.hi); },
                     &nh))
      return DOC_FAILED;
    DocApplyEdges(&b, nh.data(), v.data(), k);
    if (Doc_del_samedot(&b) != 0) return DOC_FAILED;
    if (b.count == 0) {
      block_strFree(&b);
      b.capacity = 0;
    }
  }
  return 0;
}

uint32_t Doc_del_samedot(block_str* block) {
  const int n = block->count;
  if (!block->points || n == 0) return 0;
  DocBuffer<corner_str> p;
  DocBuffer<int> mark;
  if (!p.AssignCopy(block->points, n) || !p.Append(p[0]) || !mark.Assign(n + 1, 0)) return DOC_FAILED;
  bool any = false;
  for (int i = 0; i < n;) {
    if (p[i].x == p[i + 1].x && p[i].y == p[i + 1].y) {
      mark[i] = mark[i + 1] = 1;
      any = true;
      i += 2;
    } else {
      ++i;
    }
  }
  if (!any) return 0;
  if (mark[n]) mark[0] = 1;
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!mark[i]) block->points[kept++] = p[i];
  block->count = kept;
  if (kept >= 2 && block->points[0].y != block->points[1].y)
    std::rotate(block->points, block->points + 1, block->points + kept);
  return 0;
}

void Doc_interArray(_doc* doc, blockARRAY* blocks, const rectARRAY* rects, int* marks) {
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    if (marks[i] || !b.points || b.count < 4) continue;
    int l, t, r, btm;
    if (b.count == 4) {
      l = std::min(b.points[0].x, b.points[2].x);
      r = std::max(b.points[0].x, b.points[2].x);
      t = std::min(b.points[0].y, b.points[2].y);
      btm = std::max(b.points[0].y, b.points[2].y);
    } else {
      l = doc->map.right;
      t = doc->map.bottom;
      r = btm = 0;
      for (int k = 0; k < b.count; k += 2) {
        l = std::min(l, b.points[k].x);
        r = std::max(r, b.points[k].x);
        t = std::min(t, b.points[k].y);
        btm = std::max(btm, b.points[k].y);
      }
    }
    const int64_t area = (int64_t)(r - l) * (btm - t);
    for (int j = 0; j < rects->count; ++j) {
      const rect_str& q = rects->items[j];
      bool inside = q.left >= l && q.right <= r && q.top >= t && q.bottom <= btm;
      bool covers = inside && area < 2 * (int64_t)(q.right - q.left) * (q.bottom - q.top);
      bool within = l >= q.left - 4 && r <= q.right + 4 && t >= q.top - 4 && btm <= q.bottom + 4;
      if (covers || within) {
        marks[i] = 1;
        block_strFree(&b);
        break;
      }
    }
  }
}
