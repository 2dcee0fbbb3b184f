// Text that is no text goes to pictures; thin titles and cut strips come back to text.
#include "text_picture.h"

#include <stdlib.h>

#include <algorithm>

#include "block_attr.h"
#include "frames.h"
#include "profile_runs.h"

int DocRowInk(_doc* doc, const MAPINFO* m, int y, int left, int right) {
  if (right < left || y < 0 || y >= m->height) return 0;
  left = std::max(left, 0);
  right = std::min(right, m->width - 1);
  if (right < left) return 0;
  int64_t base = (int64_t)y * m->lineBytes;
  return Doc_h_len(doc, m, base + left / 8, base + right / 8, left % 8, right % 8);
}

int DocColumnInk(_doc* doc, const MAPINFO* m, int x, int top, int bottom) {
  if (x < 0 || x >= m->width) return 0;
  top = std::max(top, 0);
  bottom = std::min(bottom, m->height - 1);
  if (bottom < top) return 0;
  return Doc_v_len(doc, m, (int64_t)top * m->lineBytes + x / 8, x % 8, bottom - top + 1);
}

bool DocAppendRect(rectARRAY* a, const rect_str& r, int grow) {
  if (a->count >= a->capacity) {
    rectARRAY_Increase(a, grow);
    if (!a->items) return false;
  }
  a->items[a->count++] = r;
  return true;
}

namespace {

// One pixel for every 25 dpi, 12 at 300 dpi: the median ink run of a line of small Latin print.
const int kLetterDpiPerPixel = 25;

void KeepUnflagged(rectARRAY* a, const int* moved) {
  int n = 0;
  for (int i = 0; i < a->count; ++i)
    if (!moved[i]) a->items[n++] = a->items[i];
  a->count = n;
}

}  // namespace

uint32_t Doc_MovetoLarge(_doc* doc, rectARRAY* pictures, rectARRAY* text) {
  if (text->count == 0) return 0;
  const int F = doc->mapFont;
  int* moved = (int*)calloc((size_t)text->count, sizeof(int));
  if (!moved) return DOC_FAILED;
  for (int i = 0; i < text->count; ++i) {
    const rect_str r = text->items[i];
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    bool move = false;
    if ((w < 4 * F && h < 4 * F) || (int64_t)w * h < 16LL * F * F) {
      move = true;
    } else {
      const bool horizontal = r.type == 2;
      const int across = horizontal ? h : w;
      if (across < 6 * F && across > doc->dpi / 60 + F) {
        int* flags = (int*)calloc((size_t)across, sizeof(int));
        if (!flags) {
          free(moved);
          return DOC_FAILED;
        }
        for (int k = 0; k < across; ++k) {
          int ink;
          if (horizontal) {
            int l = r.left, rr = r.right;
            if (r.right - r.left >= 201) {
              int mid = (r.left + r.right) / 2;
              l = mid - 100;
              rr = mid + 100;
            }
            ink = DocRowInk(doc, &doc->map, r.top + k, l, rr);
            flags[k] = ink >= 6 && 20 * ink > w;
          } else {
            ink = DocColumnInk(doc, &doc->map, r.left + k, r.top, r.bottom);
            flags[k] = ink >= 6 && 20 * ink > h;
          }
        }
        uint32_t rc = Doc_AnalysisCol(flags, across, F);
        free(flags);
        if (rc == DOC_FAILED) {
          free(moved);
          return DOC_FAILED;
        }
        move = rc == 0;
      }
    }
    if (move) {
      if (!DocAppendRect(pictures, r, 10)) {
        free(moved);
        return DOC_FAILED;
      }
      moved[i] = 1;
    }
  }
  KeepUnflagged(text, moved);
  free(moved);
  return 0;
}

uint32_t Doc_is_oneline_text(_doc* doc, const int* flags, int n) {
  intARRAY values, lengths;
  if (Doc_ProfileRuns(flags, n, &values, &lengths) != 0) {
    intARRAYFree(&values);
    intARRAYFree(&lengths);
    return DOC_FAILED;
  }
  uint32_t result = 0;
  const int runs = values.count;
  if (runs > 0) {
    int s = values.items[0] == 0 ? 1 : 0;
    int e = runs - 1;
    if (values.items[e] == 0) --e;
    if (s <= e) {
      int32_t* len = lengths.items;
      Doc_SortEvery(len, s, e, 2);
      const int F = doc->fontHeight, lim = doc->dpi / 15 + F, m = e - s;
      if (len[e] <= 10 * F) {
        int q = m / 2;
        if (q % 2) ++q;
        int med = s + q <= e ? len[s + q] : len[e];
        // The runs of a Latin line are letters, narrower than a third of the height of the Chinese
        // characters that set the page's font height; on such a page a caption went to the pictures.
        // Its least median is that of Latin letters, which are as wide as a quarter of that height:
        // the layout counts 300 dpi, and at 200 dpi a line of mostly Latin words among Chinese ones
        // fell under the pixel for every 25 dpi.
        int least = std::min(F / 4, doc->dpi / kLetterDpiPerPixel);
        // A line that mixes full-width characters with Latin words is text when a third of its ink
        // runs are as wide as characters, however narrow its letters.
        int characters = 0;
        for (int k = s; k <= e; k += 2) characters += len[k] > F / 2 && len[k] <= lim;
        if (3 * characters >= m / 2 + 1) least = 0;
        if (!(med > lim || med <= least)) {
          q = m / 6;
          if (q % 2) ++q;
          int up = len[e - q >= s ? e - q : s];
          if (up > lim) result = m >= 4 ? 1 : 0;
          else result = (up > F / 2 || m >= 4) ? 1 : 0;
        }
      }
    }
  }
  intARRAYFree(&values);
  intARRAYFree(&lengths);
  return result;
}

uint32_t Doc_is_Text(_doc* doc, MAPINFO* page, rect_str box, int dir) {
  const int x0 = 4 * box.left, x1 = std::min(4 * box.right, page->width - 1);
  const int y0 = 4 * box.top, y1 = std::min(4 * box.bottom, page->height - 1);
  if (x1 < x0 || y1 < y0) return 0;
  const int n = dir == 1 ? x1 - x0 + 1 : y1 - y0 + 1;
  int* p = (int*)malloc(sizeof(int) * (size_t)n);
  if (!p) return DOC_FAILED;
  int t;
  if (dir == 1) {
    for (int k = 0; k < n; ++k) p[k] = DocColumnInk(doc, page, x0 + k, y0, y1);
    t = y1 - y0 < 60 ? (y1 - y0) / 10 : 5;
  } else {
    for (int k = 0; k < n; ++k) p[k] = DocRowInk(doc, page, y0 + k, x0, x1);
    t = x1 - x0 < 60 ? (x1 - x0) / 10 : 5;
  }
  // A line counts ink where it holds more than the least of its middle half, the ink of the gaps
  // between its letters. The mean of the lines within three of that least took in the hairlines of a
  // 1-bit serif face (one or two pixels a line), cut its letters into stems as narrow as the least
  // median run of a letter, and sent the heading line of a manual page to the pictures.
  for (int k = n / 4; k < 3 * n / 4; ++k) t = std::min(t, p[k]);
  for (int k = 0; k < n; ++k) p[k] = p[k] > t;
  uint32_t rc = Doc_is_oneline_text(doc, p, n);
  free(p);
  return rc;
}

bool Doc_is_LoneGlyph(_doc* doc, const MAPINFO* map, rect_str box, rect_str* ink) {
  int top = -1, bottom = -1;
  for (int y = box.top; y <= box.bottom; ++y) {
    if (!DocRowInk(doc, map, y, box.left, box.right)) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  if (top < 0) return false;
  int left = -1, right = -1;
  for (int x = box.left; x <= box.right; ++x) {
    if (!DocColumnInk(doc, map, x, top, bottom)) continue;
    if (left < 0) left = x;
    right = x;
  }
  const int h = bottom - top + 1, w = right - left + 1, F = doc->mapFont;
  if (ink) *ink = rect_str{left, top, right, bottom, box.mark, box.extra, box.type};
  return 2 * h >= F && h <= 2 * F && w <= 3 * h;
}

bool Doc_is_LoneGlyphBlock(_doc* doc, rect_str r) {
  // The shrunk sides of a block lie on the white next to its ink, or on the ink of a one-column one.
  r.left = std::max(0, r.left - 1);
  r.right = std::min((int)doc->map.width - 1, r.right + 1);
  return Doc_is_LoneGlyph(doc, &doc->map, r);
}

void Doc_WidenLoneGlyphs(_doc* doc, rectARRAY* text) {
  for (int i = 0; i < text->count; ++i) {
    rect_str& r = text->items[i];
    rect_str around = r, ink;
    around.left = std::max(0, r.left - 1);
    around.right = std::min((int)doc->map.width - 1, r.right + 1);
    if (!Doc_is_LoneGlyph(doc, &doc->map, around, &ink)) continue;
    const int w = ink.right - ink.left + 1, h = ink.bottom - ink.top + 1;
    if (r.right - r.left + 1 >= h) continue;
    r.left = std::max(0, ink.left - (h - w) / 2);
    r.right = std::min((int)doc->map.width - 1, r.left + h - 1);
  }
}

namespace {

// True when row y of the page has ink in columns left..right.
bool PageRowHasInk(const MAPINFO& page, int y, int left, int right) {
  const uint8_t* row = page.bits + (size_t)y * (size_t)page.lineBytes;
  const int first = left >> 3, last = right >> 3;
  const uint8_t head = (uint8_t)(0xFF >> (left & 7)), tail = (uint8_t)(0xFF << (7 - (right & 7)));
  if (first == last) return (row[first] & head & tail) != 0;
  if (row[first] & head || row[last] & tail) return true;
  for (int j = first + 1; j < last; ++j)
    if (row[j]) return true;
  return false;
}

}  // namespace

void Doc_HoldEdgeMarks(_doc* doc, rectARRAY* areas) {
  const MAPINFO& page = doc->page;
  if (!page.bits || doc->fontHeight < 4) return;
  const int reach = doc->fontHeight / 2, gap = std::max(2, doc->fontHeight / 4);
  for (int i = 0; i < areas->count; ++i) {
    rect_str& r = areas->items[i];
    if (r.type != 2) continue;
    const int left = std::max(0, r.left), right = std::min((int)page.width - 1, r.right);
    if (right < left) continue;
    // The rows between this area and its neighbours above and below in the same columns.
    int above = std::max(0, r.top - reach), below = std::min((int)page.height - 1, r.bottom + reach);
    for (int j = 0; j < areas->count; ++j) {
      const rect_str& o = areas->items[j];
      if (j == i || o.right < r.left || o.left > r.right) continue;
      // An area reaching further up (down) stops the growth up (down) at its side, also when the
      // two already touch or overlap: the side grows over marks, never into its neighbour, nor into
      // an area that spans its rows.
      if (o.top < r.top) above = std::max(above, o.bottom + 1);
      if (o.bottom > r.bottom) below = std::min(below, o.top - 1);
    }
    int top = r.top, blank = 0;
    for (int y = r.top - 1; y >= above && blank < gap; --y) {
      if (PageRowHasInk(page, y, left, right)) {
        top = y;
        blank = 0;
      } else {
        ++blank;
      }
    }
    int bottom = r.bottom;
    blank = 0;
    for (int y = r.bottom + 1; y <= below && blank < gap; ++y) {
      if (PageRowHasInk(page, y, left, right)) {
        bottom = y;
        blank = 0;
      } else {
        ++blank;
      }
    }
    r.top = top;
    r.bottom = bottom;
  }
}

namespace {

bool PagePixel(const MAPINFO& page, int x, int y) {
  return (page.bits[(size_t)y * (size_t)page.lineBytes + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

// A rule's ink: a row's run of ink through (x, y) that reaches rule.length columns, on a column run of
// ink no longer than rule.thickness (a rule under or through a line, not the solid ink of a picture).
struct RuleShape {
  int length, thickness;
};

bool RulePixel(const MAPINFO& page, int x, int y, RuleShape rule) {
  int run = 1;
  for (int l = x - 1; l >= 0 && run < rule.length && PagePixel(page, l, y); --l) ++run;
  for (int r = x + 1; r < (int)page.width && run < rule.length && PagePixel(page, r, y); ++r) ++run;
  if (run < rule.length) return false;
  int column = 1;
  for (int u = y - 1; u >= 0 && column <= rule.thickness && PagePixel(page, x, u); --u) ++column;
  for (int d = y + 1; d < (int)page.height && column <= rule.thickness && PagePixel(page, x, d); ++d) ++column;
  return column <= rule.thickness;
}

// Ink of column x of the page in rows top..bottom, leaving out the ink of rules.
bool PageColumnHasInk(const MAPINFO& page, int x, int top, int bottom, RuleShape rule) {
  for (int y = top; y <= bottom; ++y)
    if (PagePixel(page, x, y) && !RulePixel(page, x, y, rule)) return true;
  return false;
}

// The last column, going from `from` by `step`, over which the ink of rows top..bottom runs on across
// ink-free runs under `gap` columns, never past `limit`; from - step when it holds none. A column with
// ink in the `gap` rows above or below (a rule, a picture's edge or its grain) is no part of the line.
int InkRunEnd(const MAPINFO& page, int from, int step, int limit, int gap, RuleShape rule, int top, int bottom) {
  const int above = std::max(0, top - gap), below = std::min((int)page.height - 1, bottom + gap);
  int end = from - step, blank = 0;
  for (int x = from; (step > 0 ? x <= limit : x >= limit) && blank < gap; x += step) {
    if (!PageColumnHasInk(page, x, top, bottom, rule)) {
      ++blank;
      continue;
    }
    if ((above < top && PageColumnHasInk(page, x, above, top - 1, rule)) ||
        (below > bottom && PageColumnHasInk(page, x, bottom + 1, below, rule)))
      break;
    end = x;
    blank = 0;
  }
  return end;
}

// Ink of column x of the page in rows top..bottom, rules included.
bool ColumnHasAnyInk(const MAPINFO& page, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (PagePixel(page, x, y)) return true;
  return false;
}

// The left end of a list's dash before the first character (column `first`) of the line in rows
// top..bottom, or -1. The dash is a flat mark inside the line's rows, no longer than an em dash, within `space` columns of the character, with no ink for `space` columns on its left (it
// ends nothing of its own there) and none of another area (`neighbour` is that area's first free
// column, or -1).
int LeadingDashLeft(const MAPINFO& page, int top, int bottom, int first, int space, int fontHeight, int neighbour) {
  int x = first - 1;
  while (x >= 0 && first - 1 - x < space && !ColumnHasAnyInk(page, x, top, bottom)) --x;
  if (x < 0 || first - 1 - x >= space || x < neighbour) return -1;
  const int right = x;
  const int longest = fontHeight * 3 / 2;
  while (x >= 0 && right - x <= longest && ColumnHasAnyInk(page, x, top, bottom)) --x;
  const int left = x + 1, width = right - left + 1;
  if (width > longest || width < std::max(2, fontHeight / 8) || left < neighbour) return -1;
  // Its rows: flat, inside the line, with nothing of it over or under the line.
  const int above = std::max(0, top - space), below = std::min((int)page.height - 1, bottom + space);
  int inkTop = below + 1, inkBottom = above - 1;
  for (int y = above; y <= below; ++y) {
    if (!PageRowHasInk(page, y, left, right)) continue;
    inkTop = std::min(inkTop, y);
    inkBottom = std::max(inkBottom, y);
  }
  const int thickness = inkBottom - inkTop + 1;
  if (inkTop < top || inkBottom > bottom || 2 * thickness > width || thickness > std::max(2, fontHeight / 6)) return -1;
  for (int c = left - 1; c >= std::max(0, left - space); --c)
    if (c < neighbour || ColumnHasAnyInk(page, c, top, bottom)) return -1;
  return left;
}

// The leftmost dash of a list held before the first characters of the area's lines, or r.left.
int HoldLeadingDashes(const MAPINFO& page, const rect_str& r, int top, int bottom, int fontHeight, int neighbour) {
  // A word space or two: a list sets its dash about half an em before the item, and the character
  // height is some three quarters of an em.
  const int space = fontHeight;
  int left = r.left;
  for (int y = top; y <= bottom;) {
    if (!PageRowHasInk(page, y, r.left, r.right)) {
      ++y;
      continue;
    }
    const int lineTop = y;
    while (y <= bottom && PageRowHasInk(page, y, r.left, r.right)) ++y;
    const int lineBottom = y - 1;
    if (lineBottom - lineTop + 1 < fontHeight / 3) continue;
    int first = r.left;
    while (first <= r.right && !ColumnHasAnyInk(page, first, lineTop, lineBottom)) ++first;
    // Only a line that starts at the area's side: a dash before an indented line is the area's own ink.
    if (first - r.left > space) continue;
    const int dash = LeadingDashLeft(page, lineTop, lineBottom, first, space, fontHeight, neighbour);
    if (dash >= 0) left = std::min(left, dash);
  }
  return left;
}

}  // namespace

void Doc_HoldCutWords(_doc* doc, rectARRAY* areas) {
  const MAPINFO& page = doc->page;
  if (!page.bits || doc->fontHeight < 4) return;
  // No letter is as wide as two character heights: a thin run of ink that long is a rule.
  const int reach = 4 * doc->fontHeight, gap = std::max(2, doc->fontHeight / 4);
  const RuleShape rule = {2 * doc->fontHeight, std::max(2, doc->fontHeight / 8)};
  for (int i = 0; i < areas->count; ++i) {
    rect_str& r = areas->items[i];
    if (r.type != 2) continue;
    const int top = std::max(0, r.top), bottom = std::min((int)page.height - 1, r.bottom);
    if (bottom < top || r.left < 0 || r.right >= (int)page.width || r.right < r.left) continue;
    // The columns between this area and its neighbours on the left and right in the same rows.
    int leftmost = std::max(0, r.left - reach), rightmost = std::min((int)page.width - 1, r.right + reach);
    int neighbour = -1;  // the first column right of an area on the left in the same rows
    for (int j = 0; j < areas->count; ++j) {
      const rect_str& o = areas->items[j];
      if (j == i || o.bottom < r.top || o.top > r.bottom) continue;
      if (o.right < r.left) neighbour = std::max(neighbour, o.right + 1);
      if (o.left > r.right) rightmost = std::min(rightmost, o.left - 1);
    }
    leftmost = std::max(leftmost, neighbour);
    r.right = InkRunEnd(page, r.right + 1, 1, rightmost, gap, rule, top, bottom);
    r.left = InkRunEnd(page, r.left - 1, -1, leftmost, gap, rule, top, bottom);
    // A list's dashes stand further from their items than the gaps the side grows over.
    r.left = HoldLeadingDashes(page, r, top, bottom, doc->fontHeight, neighbour);
  }
}

namespace {

// The run of rows with ink in columns left..right around row y (within top..bottom); false when row y
// has none.
bool InkRowsAround(const MAPINFO& page, int y, int left, int right, int top, int bottom, int* first, int* last) {
  if (!PageRowHasInk(page, y, left, right)) return false;
  *first = *last = y;
  while (*first > top && PageRowHasInk(page, *first - 1, left, right)) --*first;
  while (*last < bottom && PageRowHasInk(page, *last + 1, left, right)) ++*last;
  return true;
}

// Whether the horizontal text area b is the far part of one line of the area a on its left: b holds
// one line, which has a's lines above and below it, and the row run of a's ink at b's line is b's
// line (within a third of the character height at either end).
bool FarPartOfLine(const MAPINFO& page, const rect_str& a, const rect_str& b, int fontHeight) {
  if (b.left <= a.right || b.bottom - b.top + 1 > 2 * fontHeight) return false;
  if (b.top - a.top < fontHeight || a.bottom - b.bottom < fontHeight) return false;
  const int top = std::max(0, b.top), bottom = std::min((int)page.height - 1, b.bottom);
  int inkTop = -1, inkBottom = -1;
  for (int y = top; y <= bottom; ++y)
    if (PageRowHasInk(page, y, b.left, b.right)) {
      if (inkTop < 0) inkTop = y;
      inkBottom = y;
    }
  if (inkTop < 0) return false;
  for (int y = inkTop; y <= inkBottom; ++y)
    if (!PageRowHasInk(page, y, b.left, b.right)) return false;  // two lines
  int first = 0, last = 0;
  const int aTop = std::max(0, a.top), aBottom = std::min((int)page.height - 1, a.bottom);
  if (!InkRowsAround(page, (inkTop + inkBottom) / 2, a.left, a.right, aTop, aBottom, &first, &last)) return false;
  const int slack = fontHeight / 3;
  return abs(first - inkTop) <= slack && abs(last - inkBottom) <= slack && first > aTop && last < aBottom;
}

}  // namespace

void Doc_JoinLineEnds(_doc* doc, rectARRAY* areas) {
  const MAPINFO& page = doc->page;
  if (!page.bits || doc->fontHeight < 4) return;
  for (int i = 0; i < areas->count; ++i) {
    if (areas->items[i].type != 2 || areas->items[i].left < 0 || areas->items[i].right >= (int)page.width) continue;
    for (int j = 0; j < areas->count; ++j) {
      const rect_str& a = areas->items[i];
      const rect_str& b = areas->items[j];
      if (j == i || b.type != 2 || b.right >= (int)page.width || !FarPartOfLine(page, a, b, doc->fontHeight)) continue;
      // a grown over b's columns takes in no other area.
      bool clear = true;
      for (int k = 0; k < areas->count && clear; ++k) {
        const rect_str& o = areas->items[k];
        clear = k == i || k == j || o.bottom < a.top || o.top > a.bottom || o.right < a.left || o.left > b.right;
      }
      if (!clear) continue;
      areas->items[i].right = b.right;
      for (int k = j + 1; k < areas->count; ++k) areas->items[k - 1] = areas->items[k];
      --areas->count;
      if (j < i) --i;
      j = -1;  // the grown area may hold the far part of another of its lines
    }
  }
}

uint32_t Doc_KickText(_doc* doc, rectARRAY* text, int minSide) {
  int n = 0;
  for (int i = 0; i < text->count; ++i) {
    const rect_str& r = text->items[i];
    const bool small = r.right - r.left + 1 < minSide || r.bottom - r.top + 1 < minSide;
    if (!small || Doc_is_LoneGlyphBlock(doc, r)) text->items[n++] = r;
  }
  text->count = n;
  return 0;
}

uint32_t Doc_TexttoPic(_doc* doc, rectARRAY* text, rectARRAY* pictures) {
  if (text->count == 0) return 0;
  const int F = doc->mapFont;
  int* moved = (int*)calloc((size_t)text->count, sizeof(int));
  if (!moved) return DOC_FAILED;
  for (int i = 0; i < text->count; ++i) {
    const rect_str& r = text->items[i];
    if (doc->direction == 1 ? r.bottom - r.top >= 2 * F : r.right - r.left >= 2 * F) continue;
    // One character has no row of letters to show; standing alone it is still text.
    if (Doc_is_LoneGlyphBlock(doc, r)) continue;
    uint32_t rc = Doc_is_Text(doc, &doc->page, r, doc->direction);
    if (rc == DOC_FAILED) {
      free(moved);
      return DOC_FAILED;
    }
    if (rc == 0) {
      if (!DocAppendRect(pictures, r, 5)) {
        free(moved);
        return DOC_FAILED;
      }
      moved[i] = 1;
    }
  }
  KeepUnflagged(text, moved);
  free(moved);
  return 0;
}

uint32_t Doc_BackToText(_doc* doc, rectARRAY* src, rectARRAY* text) {
  if (src->count == 0) return 0;
  const int lim = doc->mapFont + 1 + doc->dpi / 72;
  int* moved = (int*)calloc((size_t)src->count, sizeof(int));
  if (!moved) return DOC_FAILED;
  for (int i = 0; i < src->count; ++i) {
    rect_str r = src->items[i];
    bool horizontal = doc->direction == 1;
    bool thin = horizontal ? r.bottom - r.top < lim : r.right - r.left < lim;
    if (!thin && r.mark != -1) continue;
    if (horizontal) r.type = r.type == 3 ? 3 : 2;
    else r.type = r.type == 2 ? 2 : 3;
    if (!DocAppendRect(text, r, 10)) {
      free(moved);
      return DOC_FAILED;
    }
    moved[i] = 1;
  }
  KeepUnflagged(src, moved);
  free(moved);
  return 0;
}

uint32_t Doc_TitleToText(_doc* doc, rectARRAY* titles, rectARRAY* text, int horizontal) {
  if (titles->count == 0) return 0;
  const int F = doc->mapFont;
  int* moved = (int*)calloc((size_t)titles->count, sizeof(int));
  if (!moved) return DOC_FAILED;
  for (int i = 0; i < titles->count; ++i) {
    rect_str r = titles->items[i];
    if (horizontal ? r.bottom - r.top >= 2 * F : r.right - r.left >= 2 * F) continue;
    r.type = horizontal ? 2 : 3;
    if (!DocAppendRect(text, r, 10)) {
      free(moved);
      return DOC_FAILED;
    }
    moved[i] = 1;
  }
  KeepUnflagged(titles, moved);
  free(moved);
  return 0;
}
