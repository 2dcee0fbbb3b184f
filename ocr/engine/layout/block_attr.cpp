// Block direction from shape, line pattern and sampled writing direction; staircase clean-up.
#include "block_attr.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "block_cut.h"
#include "block_measure.h"
#include "doc_buffer.h"
#include "font_direction.h"
#include "page_map.h"
#include "profile_runs.h"
#include "text_picture.h"

uint32_t Doc_AnalysisCol(const int* profile, int n, int F) {
  intARRAY values, lengths;
  if (Doc_ProfileRuns(profile, n, &values, &lengths) != 0) {
    intARRAYFree(&values);
    intARRAYFree(&lengths);
    return DOC_FAILED;
  }
  uint32_t result = 0;
  const int runs = values.count;
  int32_t* len = lengths.items;
  do {
    if (runs == 0) break;
    int s = values.items[0] == 0 ? 1 : 0;
    int m = runs - 1;
    if (values.items[m] == 0) --m;
    if (m < s) break;
    if (s < m) Doc_SortEvery(len, s, m, 2);
    if (len[m] > 5 * F) break;
    int a = s;
    while (a < m && len[a] <= F / 3) a += 2;
    if (a > m) a = m;
    int d = m - a;
    if (F > 0 && 3 * (d + 1) / 2 < n / F) break;
    if (m == a) break;
    int t = d / 3;
    if (t % 2) --t;
    int lo = a + t, hi = m - t;
    if (hi < lo) break;
    if (len[a] > 4 * F / 3) break;
    result = len[hi] - len[lo] < 4 ? 1 : 0;
  } while (false);
  intARRAYFree(&values);
  intARRAYFree(&lengths);
  return result;
}

namespace {

struct Box {
  int l, t, r, b;
};

Box BlockBox(const block_str& b) {
  Box x = {b.points[0].x, b.points[0].y, b.points[0].x, b.points[0].y};
  for (int i = 1; i < b.count; ++i) {
    x.l = std::min(x.l, b.points[i].x);
    x.r = std::max(x.r, b.points[i].x);
    x.t = std::min(x.t, b.points[i].y);
    x.b = std::max(x.b, b.points[i].y);
  }
  return x;
}

// The block's page pixels: its box times 4, cut from the page; for an outline that is no rectangle,
// assembled from the strips into which a copy of it is cut, so that only its own pixels are there.
struct PageImage {
  DocBuffer<uint8_t> bits;
  int width = 0, height = 0;  // width a multiple of 8
};

bool BlockPageImage(_doc* doc, const block_str& b, PageImage* out) {
  const MAPINFO& page = doc->page;
  Box box = BlockBox(b);
  _crect w = {std::max(0, 4 * box.l), std::max(0, 4 * box.t), std::min(page.width - 1, 4 * box.r),
              std::min(page.height - 1, 4 * box.b)};
  if (w.right < w.left || w.bottom < w.top) return true;
  const int rowBytes = (int)(w.right / 8 - w.left / 8 + 1);
  out->width = rowBytes * 8;
  out->height = (int)(w.bottom - w.top + 1);
  if (!out->bits.Assign((size_t)rowBytes * out->height, 0)) return false;
  if (b.count == 4) {
    Doc_GetImage(w, page, out->bits.data());
    return true;
  }
  block_str copy;
  block_strInit(&copy);
  copy.points = (corner_str*)malloc(sizeof(corner_str) * (size_t)b.count);
  if (!copy.points) return false;
  memcpy(copy.points, b.points, sizeof(corner_str) * (size_t)b.count);
  copy.count = copy.capacity = b.count;
  rectARRAY pieces;
  rectARRAYInit(&pieces);
  if (!rectARRAY_SetSize(&pieces, 10)) {
    block_strFree(&copy);
    return false;
  }
  uint32_t rc = Doc_hCutBlock(doc, &copy, &pieces, 0);
  block_strFree(&copy);
  if (rc != 0) {
    rectARRAYFree(&pieces);
    return false;
  }
  MAPINFO target = {};
  target.width = out->width;
  target.height = out->height;
  target.lineBytes = rowBytes;
  target.bits = out->bits.data();
  target.size = rowBytes * out->height;
  const int64_t shiftX = (w.left / 8) * 8, shiftY = w.top;
  for (int i = 0; i < pieces.count; ++i) {
    const rect_str& p = pieces.items[i];
    _crect pw = {std::max<int64_t>(4 * p.left, w.left), std::max<int64_t>(4 * p.top, w.top),
                 std::min<int64_t>(4 * p.right, w.right), std::min<int64_t>(4 * p.bottom, w.bottom)};
    if (pw.right < pw.left || pw.bottom < pw.top) continue;
    DocBuffer<uint8_t> tmp;
    if (!tmp.Assign((size_t)(pw.right / 8 - pw.left / 8 + 1) * (pw.bottom - pw.top + 1))) {
      rectARRAYFree(&pieces);
      return false;
    }
    Doc_GetImage(pw, page, tmp.data());
    _crect tw = {pw.left - shiftX, pw.top - shiftY, pw.right - shiftX, pw.bottom - shiftY};
    Doc_PutImage(tw, target, tmp.data());
  }
  rectARRAYFree(&pieces);
  return true;
}

int WordDir(_doc* doc, const PageImage& img, int* h, int* v) {
  *h = *v = 0;
  if (img.width < 8 || img.height < 1) return 0;
  return Doc_Word_Dir(doc, img.bits.data(), img.width, img.height, doc->fontHeight, 1, h, v);
}

}  // namespace

uint32_t Doc_GetAttr1(_doc* doc, const MAPINFO* map, blockARRAY* blocks) {
  const int F = doc->mapFont;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < blocks->count; ++i) {
      block_str& b = blocks->items[i];
      if (!b.points || b.count == 0) continue;
      const bool rect = b.count == 4;
      if (rect != (pass == 0)) continue;
      Box box = BlockBox(b);
      int W = rect ? abs(b.points[0].x - b.points[1].x) : box.r - box.l;
      int H = rect ? abs(b.points[1].y - b.points[2].y) : box.b - box.t;
      if (W < 3 * F && H < 3 * F) {
        b.kind = 0;
        continue;
      }
      if (W < 3 * F && H > 3 * F) {
        b.kind = 2;
        continue;
      }
      if (W > 3 * F && H < 3 * F) {
        b.kind = 1;
        continue;
      }
      const int w = box.r - box.l, h = box.b - box.t;
      if (rect) {
        if (w < 6 * F || h < 6 * F) {
          PageImage img;
          if (!BlockPageImage(doc, b, &img)) return DOC_FAILED;
          int hv, vv;
          b.kind = WordDir(doc, img, &hv, &vv);
          if (b.kind < 0) return DOC_FAILED;
          continue;
        }
        DocBuffer<int> marks;
        if (!marks.Assign((size_t)h + 1, 0)) return DOC_FAILED;
        for (int y = box.t; y <= box.b; ++y) {
          int ink = DocRowInk(doc, map, y, box.l, box.r);
          marks[y - box.t] = 40 * ink > w + 1 && ink > 5;
        }
        uint32_t rc = Doc_AnalysisCol(marks.data(), h + 1, F);
        if (rc == DOC_FAILED) return rc;
        b.kind = rc == 1 ? 1 : 0;
        continue;
      }
      if (W >= 6 * F && H >= 6 * F) {
        int k = 0;
        DocBuffer<DocEdge> he, ve;
        if (!he.Assign(b.count / 2 + 1) || !ve.Assign(b.count / 2 + 1)) return DOC_FAILED;
        if (!DocSplitEdges(&b, he.data(), ve.data(), (int)he.size(), &k)) continue;
        DocBuffer<int> marks, cols;
        if (!marks.Assign((size_t)h + 1, 0)) return DOC_FAILED;
        for (int y = box.t; y <= box.b; ++y) {
          cols.Clear();
          for (int e = 0; e < k; ++e)
            if (ve[e].lo < y && y < ve[e].hi && !cols.Append(ve[e].at)) return DOC_FAILED;
          if (cols.size() % 2) continue;
          std::sort(cols.begin(), cols.end());
          int64_t ink = 0, width = 0;
          for (size_t c = 0; c + 1 < cols.size(); c += 2) {
            if (cols[c + 1] - cols[c] <= 7) continue;
            ink += DocRowInk(doc, map, y, cols[c], cols[c + 1]);
            width += cols[c + 1] - cols[c] + 1;
          }
          marks[y - box.t] = 20 * ink > width && ink > 5;
        }
        uint32_t rc = Doc_AnalysisCol(marks.data(), h + 1, F);
        if (rc == DOC_FAILED) return rc;
        b.kind = rc == 1 ? 1 : 0;
      } else {
        PageImage img;
        if (!BlockPageImage(doc, b, &img)) return DOC_FAILED;
        int hv, vv;
        b.kind = WordDir(doc, img, &hv, &vv);
        if (b.kind < 0) return DOC_FAILED;
      }
    }
  return 0;
}

uint32_t Doc_GetAttr2(_doc* doc, const MAPINFO* map, blockARRAY* blocks) {
  const int F = doc->mapFont, tile = 6 * doc->fontHeight;
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    if (b.kind != 0 || !b.points || b.count == 0) continue;
    Box box = BlockBox(b);
    int W = box.r - box.l, H = box.b - box.t;
    if (W < 3 * F && H > 3 * F) {
      b.kind = 2;
      continue;
    }
    if (W > 3 * F && H < 3 * F) {
      b.kind = 1;
      continue;
    }
    PageImage img;
    if (!BlockPageImage(doc, b, &img)) return DOC_FAILED;
    int64_t hTotal = 0, vTotal = 0;
    if (img.width >= 8 && tile > 0) {
      const int rowBytes = img.width / 8;
      for (int y0 = 0; y0 < img.height; y0 += tile)
        for (int x0 = 0; x0 < img.width; x0 += tile) {
          // A tile starts on a byte (6 x P is a multiple of 8 only by chance: round the start down).
          int bx0 = x0 / 8, bx1 = std::min(rowBytes, (x0 + tile + 7) / 8);
          int th = std::min(tile, img.height - y0), tb = bx1 - bx0;
          if (tb <= 0 || th <= 0) continue;
          DocBuffer<uint8_t> t;
          if (!t.Assign((size_t)tb * th)) return DOC_FAILED;
          for (int y = 0; y < th; ++y) memcpy(&t[(size_t)y * tb], &img.bits[(size_t)(y0 + y) * rowBytes + bx0], tb);
          int hv = 0, vv = 0;
          if (Doc_Word_Dir(doc, t.data(), tb * 8, th, doc->fontHeight, 1, &hv, &vv) < 0) return DOC_FAILED;
          hTotal += hv;
          vTotal += vv;
        }
    }
    b.kind = hTotal < vTotal ? 2 : 1;
  }
  int n1 = 0, n2 = 0;
  for (int i = 0; i < blocks->count; ++i) {
    n1 += blocks->items[i].kind == 1;
    n2 += blocks->items[i].kind == 2;
  }
  doc->direction = n2 > n1 ? 2 : 1;
  for (int i = 0; i < blocks->count; ++i)
    if (blocks->items[i].kind == 0) blocks->items[i].kind = doc->direction;
  return 0;
}

namespace {

// Whether moving the outline's edge from..to (on one line across the writing direction) onto the line
// `across` leaves ink of the block outside it: the strip between the two lines lies inside the outline
// and holds ink on the map.
bool CutsInkAway(_doc* doc, const DocBuffer<corner_str>& p, bool horizontal, const corner_str& from,
                 const corner_str& to, int across) {
  const int at = horizontal ? from.y : from.x;
  const int lo = std::min(horizontal ? from.x : from.y, horizontal ? to.x : to.y);
  const int hi = std::max(horizontal ? from.x : from.y, horizontal ? to.x : to.y);
  const int a0 = std::min(at, across), a1 = std::max(at, across);
  if (a1 - a0 < 2 || hi <= lo) return false;
  // Even-odd test of the strip's middle (doubled coordinates keep it off every edge's line).
  const int m2 = lo + hi, n2 = a0 + a1;
  int crossings = 0;
  const int n = (int)p.size();
  for (int t = 0; t < n; ++t) {
    const corner_str &u = p[t], &w = p[(t + 1) % n];
    const int uAlong = horizontal ? u.x : u.y, wAlong = horizontal ? w.x : w.y;
    const int uAcross = horizontal ? u.y : u.x, wAcross = horizontal ? w.y : w.x;
    if (uAlong != wAlong || 2 * uAlong <= m2) continue;
    if (2 * std::min(uAcross, wAcross) < n2 && n2 < 2 * std::max(uAcross, wAcross)) ++crossings;
  }
  if (crossings % 2 == 0) return false;
  for (int q = a0 + 1; q < a1; ++q)
    if ((horizontal ? DocRowInk(doc, &doc->map, q, lo, hi) : DocColumnInk(doc, &doc->map, q, lo, hi)) > 0)
      return true;
  return false;
}

}  // namespace

uint32_t Doc_adjustBlock(_doc* doc, blockARRAY* blocks) {
  const int F = doc->mapFont;
  for (int i = 0; i < blocks->count; ++i) {
    block_str& b = blocks->items[i];
    if (!b.points || b.count == 0 || b.count == 4) continue;
    const bool horizontal = b.kind == 1;
    // Work on (along, across) coordinates: for horizontal text the steps are vertical edges.
    int k = 0;
    DocBuffer<DocEdge> he, ve;
    if (!he.Assign(b.count / 2 + 1) || !ve.Assign(b.count / 2 + 1)) return DOC_FAILED;
    if (!DocSplitEdges(&b, he.data(), ve.data(), (int)he.size(), &k)) continue;
    he.Truncate(k);
    ve.Truncate(k);
    const int limit = F + (horizontal ? doc->hLineWidth : doc->vLineWidth);
    // Outline as a cyclic list of corners (x, y); a step is a vertical edge (horizontal text) between
    // two horizontal edges, or the mirror.
    DocBuffer<corner_str> p, q;
    if (!p.AssignCopy(b.points, b.count)) return DOC_FAILED;
    bool removed = true;
    while (removed && p.size() > 4) {
      removed = false;
      const int n = (int)p.size();
      for (int s = 0; s < n && !removed; ++s) {
        // Step from corner s to s + 1.
        const corner_str &a = p[s], &c = p[(s + 1) % n];
        const corner_str &before = p[(s + n - 1) % n], &after = p[(s + 2) % n];
        const bool isStep = horizontal ? a.x == c.x : a.y == c.y;
        if (!isStep) continue;
        const int len = horizontal ? abs(c.y - a.y) : abs(c.x - a.x);
        if (len > limit) continue;
        // A staircase: the edges before and after run the same way.
        int d0 = horizontal ? a.x - before.x : a.y - before.y, d1 = horizontal ? after.x - c.x : after.y - c.y;
        if ((d0 > 0) != (d1 > 0) || d0 == 0 || d1 == 0) continue;
        const int mid = horizontal ? (a.y + c.y) / 2 : (a.x + c.x) / 2, pos = horizontal ? a.x : a.y;
        int beyond = 0, behind = 0;
        const DocBuffer<DocEdge>& steps = horizontal ? ve : he;
        for (const DocEdge& e : steps) {
          if (!(e.lo <= mid && mid <= e.hi)) continue;
          if (e.at > pos + 1) ++beyond;
          else if (e.at < pos - 1) ++behind;
        }
        bool remove = beyond == 0 || (beyond % 2 == 1 && behind == 0);
        if (!remove) continue;
        // The two edges become one on the line of the part beyond the step (right of it for
        // horizontal text, below it otherwise), unless that takes ink out of the block: a line of
        // text beside a picture's margin ends in such a step, and the line was lost with the part.
        // The edges then meet on the other line, the block taking in the notch.
        int keepAcross, otherAcross;
        const bool beyondAfter = horizontal ? after.x > c.x : after.y > c.y;
        if (horizontal) {
          keepAcross = beyondAfter ? c.y : a.y;
          otherAcross = beyondAfter ? a.y : c.y;
        } else {
          keepAcross = beyondAfter ? c.x : a.x;
          otherAcross = beyondAfter ? a.x : c.x;
        }
        const corner_str &movedFrom = beyondAfter ? before : c, &movedTo = beyondAfter ? a : after;
        if (CutsInkAway(doc, p, horizontal, movedFrom, movedTo, keepAcross)) keepAcross = otherAcross;
        q.Clear();
        for (int t = 0; t < n; ++t) {
          if (t == s || t == (s + 1) % n) continue;
          corner_str pt = p[t];
          if (t == (s + n - 1) % n || t == (s + 2) % n) {
            if (horizontal) pt.y = keepAcross;
            else pt.x = keepAcross;
          }
          if (!q.Append(pt)) return DOC_FAILED;
        }
        p.Swap(q);
        removed = true;
      }
    }
    // Rebuild: keep an outline starting with a horizontal edge.
    if (p.size() >= 2 && p[0].y != p[1].y) std::rotate(p.begin(), p.begin() + 1, p.end());
    memcpy(b.points, p.data(), sizeof(corner_str) * p.size());
    b.count = (int)p.size();
  }
  return 0;
}
