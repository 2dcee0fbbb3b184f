// Frame of the map content, separator margins, clearing and filling boxes, frame lines along areas.
#include "frames.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "line_scan.h"
#include "page_map.h"
#include "text_picture.h"

namespace {

// Bits run from the most significant end: x = 10 lies in byte 1 of the row, shifted right by 7 - 2
// = 5. There is no range check, so x and y must already lie inside the map.
inline int Bit(const MAPINFO* m, int x, int y) { return (m->bits[(size_t)y * m->lineBytes + x / 8] >> (7 - x % 8)) & 1; }

// Ink pixels of row y between columns l and r (inclusive), l <= r.
int RowInk(_doc* doc, const MAPINFO* m, int y, int l, int r) {
  int64_t base = (int64_t)y * m->lineBytes;
  return Doc_h_len(doc, m, base + l / 8, base + r / 8, l % 8, r % 8);
}

// Rows t to b are both counted; t > b gives 0. Each pixel is read separately, because the bits of
// a column lie in different bytes.
int ColumnInk(const MAPINFO* m, int x, int t, int b) {
  int n = 0;
  for (int y = t; y <= b; ++y) n += Bit(m, x, y);
  return n;
}

// One side of the frame: scans counts from `from` by `step`; returns the stopping index or -1.
template <typename Count>
int ScanSide(int from, int to, int step, int limit, int k, int32_t* profile, Count count) {
  // Counts dense lines in a row. Entries of profile beyond the stopping index are not written, so
  // callers may look back only over the lines already passed.
  int inRow = 0;
  for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
    int c = count(i);
    profile[i] = c;
    // A line with more than a quarter of its length in ink ends the scan at once. With limit 600
    // that means 151 pixels or more.
    if (4 * c > limit) return i;
    // Thinner print needs k lines in succession, each above 1/150 of the length: with limit 600,
    // at least 5 pixels. The index returned is then the last of the k, so the print begins before
    // it.
    if (150 * c > limit) {
      if (++inRow >= k) return i;
    } else {
      inRow = 0;
    }
  }
  return -1;
}

// Both ends are inclusive and left must not exceed right; the callers check this. For left 3 and
// right 20, byte 0 changes from bit 3 on, byte 1 is written whole and byte 2 changes up to bit 4.
void SetBits(uint8_t* row, int left, int right, bool set) {
  int lb = left / 8, rb = right / 8;
  // Within a single byte both masks must be joined, or pixels outside left to right would change
  // too.
  if (lb == rb) {
    uint8_t mask = (uint8_t)(kDocKeepFrom[left % 8] & kDocKeepTo[right % 8]);
    row[lb] = set ? (uint8_t)(row[lb] | mask) : (uint8_t)(row[lb] & ~mask);
    return;
  }
  if (set) {
    row[lb] |= kDocKeepFrom[left % 8];
    row[rb] |= kDocKeepTo[right % 8];
  } else {
    row[lb] &= (uint8_t)~kDocKeepFrom[left % 8];
    row[rb] &= (uint8_t)~kDocKeepTo[right % 8];
  }
  if (rb - lb > 1) memset(row + lb + 1, set ? 0xFF : 0, (size_t)(rb - lb - 1));
}

// Past a side of the frame, a character or short number standing alone in the margin belongs to the
// page: a page number of thin strokes puts less ink in each line than the frame asks of print, while
// specks stay lower and edge shadows longer than a character. edge is the first blank line outside the
// frame (or the map's border); it moves out over each such glyph, the next one looked for beyond it.
template <typename Ink, typename Box>
void TakeInLoneGlyphs(_doc* doc, const MAPINFO* map, int* edge, int step, int border, Ink ink, Box box) {
  // A glyph may contain blank lines, as between two digits, so only this many blank lines in
  // succession end it.
  const int gap = std::max(1, doc->mapFont / 2);
  while (*edge != border) {
    int i = *edge;
    while (i != border && !ink(i)) i += step;
    // The border was reached without meeting ink, so the edge stays where it is.
    if (!ink(i)) return;
    const int first = i;
    int last = i;
    for (int blank = 0; i != border && blank < gap;) {
      i += step;
      if (ink(i)) {
        last = i;
        blank = 0;
      } else {
        ++blank;
      }
    }
    // The box spans the map's full extent in the other direction, so anything else in these lines
    // is judged along with the glyph. The first group that fails ends the search on this side.
    if (!Doc_is_LoneGlyph(doc, map, box(std::min(first, last), std::max(first, last)))) return;
    *edge = last == border ? border : last + step;
  }
}

}  // namespace

// Adds table counts for whole bytes and masks only the two end bytes. firstByte must not exceed
// lastByte, and both are offsets from the start of the map, not of a row.
int32_t Doc_h_len(_doc* doc, const MAPINFO* map, int64_t firstByte, int64_t lastByte, int firstBit, int lastBit) {
  const uint8_t* b = map->bits;
  // One byte holds both ends here; treating it as two end bytes would count its pixels twice.
  if (firstByte == lastByte) return doc->bitCount[b[firstByte] & kDocKeepFrom[firstBit] & kDocKeepTo[lastBit]];
  int32_t n = doc->bitCount[b[firstByte] & kDocKeepFrom[firstBit]] + doc->bitCount[b[lastByte] & kDocKeepTo[lastBit]];
  for (int64_t j = firstByte + 1; j < lastByte; ++j) n += doc->bitCount[b[j]];
  return n;
}

// Goes down one bit column, advancing lineBytes per row from firstByte. The caller must keep all
// the rows inside the map; rows of 0 or less gives 0.
int32_t Doc_v_len(_doc* doc, const MAPINFO* map, int64_t firstByte, int bit, int rows) {
  int32_t n = 0;
  for (int i = 0; i < rows; ++i) n += doc->bitTab[map->bits[firstByte + (int64_t)i * map->lineBytes]][bit];
  return n;
}

// Finds each side by scanning inward to dense print, then going back out to the nearest blank
// line, so that faint lines joined to the print stay inside. A side with no dense print or no
// blank line stays at the map's border. Rows and columns are measured over the whole map, not
// within the sides already found.
uint32_t Doc_GetFrame(_doc* doc, MAPINFO* map, int k) {
  if (map->size == 0 || !map->bits) return DOC_BAD_PAGE;
  const int W = map->width, H = map->height;
  // One buffer serves both directions, hence the larger of the two dimensions.
  int32_t* profile = (int32_t*)calloc((size_t)std::max(W, H) + 1, sizeof(int32_t));
  if (!profile) return DOC_FAILED;
  int left = 0, top = 0, right = W - 1, bottom = H - 1;
  auto rowCount = [&](int y) { return RowInk(doc, map, y, 0, W - 1); };
  int stop = ScanSide(0, H - 1, 1, W, k, profile, rowCount);
  if (stop >= 0 && profile[stop] != 0) {
    top = 0;
    // If k = 3 and rows 50 to 52 stop the scan at 52, with row 49 blank, top becomes 49: the blank
    // row itself, not the first inked one.
    for (int y = stop - 1; y >= 0; --y)
      if (profile[y] == 0) {
        top = y;
        break;
      }
  }
  // This scan rewrites the profile from the bottom up to its stop, and the walk back reads only
  // those entries, so counts left by the first scan do no harm.
  stop = ScanSide(H - 1, 0, -1, W, k, profile, rowCount);
  if (stop >= 0 && profile[stop] != 0) {
    bottom = H - 1;
    for (int y = stop + 1; y < H; ++y)
      if (profile[y] == 0) {
        bottom = y;
        break;
      }
  }
  memset(profile, 0, sizeof(int32_t) * ((size_t)std::max(W, H) + 1));
  auto columnCount = [&](int x) { return ColumnInk(map, x, 0, H - 1); };
  stop = ScanSide(0, W - 1, 1, H, k, profile, columnCount);
  if (stop >= 0 && profile[stop] != 0) {
    left = 0;
    for (int x = stop - 1; x >= 0; --x)
      if (profile[x] == 0) {
        left = x;
        break;
      }
  }
  stop = ScanSide(W - 1, 0, -1, H, k, profile, columnCount);
  if (stop >= 0 && profile[stop] != 0) {
    right = W - 1;
    for (int x = stop + 1; x < W; ++x)
      if (profile[x] == 0) {
        right = x;
        break;
      }
  }
  free(profile);
  // Runs after all four sides are known and the profile is freed; the ink tests count the pixels
  // afresh.
  TakeInLoneGlyphs(doc, map, &left, -1, 0, columnCount, [&](int a, int b) { return rect_str{a, 0, b, H - 1, 0, 0, 0}; });
  TakeInLoneGlyphs(doc, map, &right, 1, W - 1, columnCount,
                   [&](int a, int b) { return rect_str{a, 0, b, H - 1, 0, 0, 0}; });
  TakeInLoneGlyphs(doc, map, &top, -1, 0, rowCount, [&](int a, int b) { return rect_str{0, a, W - 1, b, 0, 0, 0}; });
  TakeInLoneGlyphs(doc, map, &bottom, 1, H - 1, rowCount, [&](int a, int b) { return rect_str{0, a, W - 1, b, 0, 0, 0}; });
  map->left = left;
  map->right = right;
  map->top = top;
  map->bottom = bottom;
  // The four sides are already stored in the map when this error is returned.
  if (right < left || top > bottom) return DOC_BAD_PAGE;
  return 0;
}

// Makes four bands of nearly blank map around each box: top and bottom go to hLines, left and
// right to vLines. step is how far from the box the search starts, and d is how near the content
// frame a band's end must come to be drawn onto it. The frame in doc->map must be set beforehand.
uint32_t Doc_ExpandRect(_doc* doc, const rectARRAY* boxes, int step, lineARRAY* hLines, lineARRAY* vLines, int d) {
  const MAPINFO& m = doc->map;
  uint8_t* rowMark = (uint8_t*)calloc((size_t)m.height + 1, 1);
  uint8_t* colMark = (uint8_t*)calloc((size_t)m.width + 1, 1);
  if (!rowMark || !colMark) {
    free(rowMark);
    free(colMark);
    return DOC_FAILED;
  }
  const int mapTop = m.top, mapBottom = m.bottom, mapLeft = m.left, mapRight = m.right;
  for (int i = 0; i < boxes->count; ++i) {
    const rect_str& bx = boxes->items[i];
    const int L = std::max(bx.left, 0), R = std::min(bx.right, m.width - 1);
    const int T = std::max(bx.top, 0), B = std::min(bx.bottom, m.height - 1);
    const int w = R - L + 1;
    // The marks belong to one box; those of an earlier box would make blank rows look inked.
    memset(rowMark, 0, (size_t)m.height + 1);
    memset(colMark, 0, (size_t)m.width + 1);
    auto rowInk = [&](int y) { return L <= R ? RowInk(doc, &m, y, L, R) : 0; };
    line_str top = {}, bottom = {}, left = {}, right = {};
    // Top margin: scan upward from y0 over quiet rows.
    auto margin = [&](int y0, int dir, int limit, bool strictStart, int* lo, int* hi) -> bool {
      int c = rowInk(y0);
      // The starting row may hold ink up to a twentieth of the box's width. For w = 100, 5 pixels
      // fail the strict first try but pass the second.
      if (strictStart ? !(20 * c < w) : !(20 * c <= w)) return false;
      int y = y0 + dir;
      while ((dir < 0 ? y > limit : y < limit) && y >= 0 && y < m.height) {
        int cy = rowInk(y);
        if (!(20 * cy <= w)) break;
        // Marks rows that are quiet but not blank, such as those with specks; the scan passes
        // them, but the band should not end on one.
        if (cy) rowMark[y] = 1;
        y += dir;
      }
      // The first unmarked row on the box's side of the stopping row.
      int e = y - dir;
      int firstUnmarked = y0;
      // Searches back from the far end for a blank row. With y0 = 40, print stopping the scan at
      // row 30 and specks in rows 31 and 32, the band becomes 33 to 40. If nothing else is blank
      // it shrinks to y0.
      for (int r = y - dir; dir < 0 ? r <= y0 : r >= y0; r -= dir)
        if (!rowMark[r]) {
          firstUnmarked = r;
          break;
        }
      (void)e;
      if (dir < 0) {
        *lo = firstUnmarked;
        *hi = y0;
      } else {
        *lo = y0;
        *hi = firstUnmarked;
      }
      return true;
    };
    int lo, hi;
    int y0 = std::max(T - step, mapTop);
    // When print lies too close at the first distance, the search starts again one step further
    // out. If both tries fail, the band collapses onto the box's own edge.
    if (margin(y0, -1, mapTop, true, &lo, &hi) || margin(std::max(y0 - step, mapTop), -1, mapTop, false, &lo, &hi)) {
      top.top = lo;
      top.bottom = hi;
    } else {
      top.top = top.bottom = T;
    }
    y0 = std::min(B + step, mapBottom - 1);
    if (margin(y0, 1, mapBottom, true, &lo, &hi) || margin(std::min(y0 + step, mapBottom - 1), 1, mapBottom, false, &lo, &hi)) {
      bottom.top = lo;
      bottom.bottom = hi;
    } else {
      bottom.top = bottom.bottom = B;
    }
    // Columns are measured over the height including the top and bottom bands, so those must be
    // found first.
    const int rt = std::max(top.top, 0), rb = std::min(bottom.bottom, m.height - 1);
    const int h = rb - rt + 1;
    if (h < 1) {
      left.left = left.right = L;
      right.left = right.right = R;
    } else {
      auto colInk = [&](int x) { return ColumnInk(&m, x, rt, rb); };
      auto vmargin = [&](int x0, int dir, int limit, int* lo, int* hi) -> bool {
        if (x0 < 0 || x0 >= m.width || !(20 * colInk(x0) < h)) return false;
        int x = x0 + dir;
        while ((dir < 0 ? x > limit : x < limit) && x >= 0 && x < m.width) {
          int cx = colInk(x);
          if (!(20 * cx < h)) break;
          if (cx) colMark[x] = 1;
          x += dir;
        }
        int firstUnmarked = x0;
        for (int c = x - dir; dir < 0 ? c <= x0 : c >= x0; c -= dir)
          if (!colMark[c]) {
            firstUnmarked = c;
            break;
          }
        if (dir < 0) {
          *lo = firstUnmarked;
          *hi = x0;
        } else {
          *lo = x0;
          *hi = firstUnmarked;
        }
        return true;
      };
      int x0 = std::max(L - step, mapLeft);
      if (vmargin(x0, -1, mapLeft, &lo, &hi) || vmargin(std::max(x0 - step, mapLeft), -1, mapLeft, &lo, &hi)) {
        left.left = lo;
        left.right = hi;
      } else {
        left.left = left.right = L;
      }
      x0 = std::min(R + step, mapRight - 1);
      if (vmargin(x0, 1, mapRight, &lo, &hi) || vmargin(std::min(x0 + step, mapRight), 1, mapRight, &lo, &hi)) {
        right.left = lo;
        right.right = hi;
      } else {
        right.left = right.right = R;
      }
    }
    for (line_str* l : {&left, &right})
      if (l->right < l->left) l->left = l->right;
    int spanL = left.left, spanR = right.right, spanT = top.top, spanB = bottom.bottom;
    // With d = 10 and the frame at 20, a span starting at 28 is drawn to 20, since 28 - 10 does
    // not exceed 20. This closes slivers between a band's end and the frame.
    if (spanL - d <= mapLeft) spanL = mapLeft;
    if (spanR + d >= mapRight) spanR = mapRight;
    if (spanT - d <= mapTop) spanT = mapTop;
    if (spanB + d >= mapBottom) spanB = mapBottom;
    // Horizontal bands reach the outer edges of the vertical ones and the reverse, so the four
    // meet at the corners.
    top.left = bottom.left = spanL;
    top.right = bottom.right = spanR;
    left.top = right.top = spanT;
    left.bottom = right.bottom = spanB;
    top.mid = (top.top + top.bottom) / 2;
    bottom.mid = (bottom.top + bottom.bottom) / 2;
    left.mid = (left.left + left.right) / 2;
    right.mid = (right.left + right.right) / 2;
    top.flag = bottom.flag = left.flag = right.flag = 0;
    // The counts stay unchanged until the loop ends, because each box derives its slots from them:
    // with count 4, box 3 takes items 10 and 11.
    int hc = hLines->count + 2 * i, vc = vLines->count + 2 * i;
    if (hc + 1 < hLines->capacity && vc + 1 < vLines->capacity) {
      hLines->items[hc] = top;
      hLines->items[hc + 1] = bottom;
      vLines->items[vc] = left;
      vLines->items[vc + 1] = right;
    }
  }
  hLines->count = std::min(hLines->count + 2 * boxes->count, hLines->capacity);
  vLines->count = std::min(vLines->count + 2 * boxes->count, vLines->capacity);
  free(rowMark);
  free(colMark);
  return 0;
}

// A rectangle that is inverted or reaches outside the map is ignored whole, not clipped, and still
// returns 0. Right and bottom are included.
uint32_t Doc_ClearRect(MAPINFO* map, const line_str* line) {
  if (line->right < line->left || line->bottom < line->top || line->left < 0 || line->top < 0 ||
      line->right >= map->width || line->bottom >= map->height)
    return 0;
  for (int y = line->top; y <= line->bottom; ++y)
    SetBits(map->bits + (size_t)y * map->lineBytes, line->left, line->right, false);
  return 0;
}

uint32_t Doc_ClearLine(MAPINFO* map, const lineARRAY* lines) {
  for (int i = 0; i < lines->count; ++i) Doc_ClearRect(map, &lines->items[i]);
  return 0;
}

uint32_t Doc_FillRect(MAPINFO* map, const rectARRAY* boxes) {
  for (int i = 0; i < boxes->count; ++i) {
    const rect_str& b = boxes->items[i];
    // Boxes come from the map itself; clip anyway so that a stray one cannot write outside it.
    int l = std::max(b.left, 0), r = std::min(b.right, map->width - 1);
    int t = std::max(b.top, 0), btm = std::min(b.bottom, map->height - 1);
    // Boxes that are inverted or lie wholly outside have nothing left after clipping.
    if (r < l || btm < t) continue;
    for (int y = t; y <= btm; ++y) SetBits(map->bits + (size_t)y * map->lineBytes, l, r, true);
  }
  return 0;
}

// Tightens the stored edges of areas of type 2 and 3 onto their long ink runs. The page window is
// overwritten on the way and keeps the span of the last area handled, so a caller needing the
// whole page must set it again. Without memory for the runs, the areas stay as they were.
void Doc_ClearFram(_doc* doc, MAPINFO* page, rectARRAY* areas) {
  line_str* runs = (line_str*)malloc(sizeof(line_str) * DOC_RUN_BUFFER);
  if (!runs) return;
  const int H = doc->fontHeight;
  // Moves one edge inward, from `from` towards `limit`, to the last row (column) that holds a long
  // ink run; stops after 6 rows without one or when the next row would reach the opposite edge.
  auto pull = [&](bool columns, int from, int limit, int step, int32_t* edge, int minLength) {
    int misses = 0, count = 0;
    // A hit resets the misses, so a broken or doubled rule is followed inward. From 100 with runs
    // in rows 101 and 102 only, the scan ends after row 108 and the edge is 102; with no run at
    // all the edge does not move.
    for (int pos = from; misses < 6; pos += step) {
      if (columns) Doc_v_GetLine(doc, page, runs, DOC_RUN_BUFFER, &count, pos, 1, minLength);
      else Doc_h_GetLine(doc, page, runs, DOC_RUN_BUFFER, &count, pos, 1, minLength);
      if (count > 0) {
        *edge = pos;
        misses = 0;
      } else {
        ++misses;
      }
      if (step > 0 ? pos + step >= limit : pos + step <= limit) break;
    }
  };
  for (int i = 0; i < areas->count; ++i) {
    rect_str& a = areas->items[i];
    if ((a.type != 2 && a.type != 3) || a.mark == -2) continue;
    if (a.right - a.left > 5 * H) {
      page->left = a.left;
      page->right = a.right;
      // Two character heights usually decide: with H = 40 and a page 5000 wide, the minimum is 80,
      // not 5.
      const int minLength = std::max(2 * H, page->width / 1000);
      pull(false, a.top, a.bottom, 1, &a.top, minLength);
      // The limit is the top as just moved, which keeps the two edges from passing each other.
      pull(false, a.bottom, a.top, -1, &a.bottom, minLength);
    }
    // Tested with the new top and bottom, so an area that the row pass made too low skips the
    // column pass.
    if (a.bottom - a.top > 5 * H) {
      page->top = a.top;
      page->bottom = a.bottom;
      const int minLength = std::max(2 * H, page->height / 1000);
      pull(true, a.left, a.right, 1, &a.left, minLength);
      pull(true, a.right, a.left, -1, &a.right, minLength);
    }
  }
  free(runs);
}
