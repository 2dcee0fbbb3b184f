// White-band line scan of the reduced map: runs, bands, thickness, classification, joining, refining.
#include "line_scan.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// Character heights a white band down the page must run to be taken as the gap between columns.
const int kColumnGapLength = 12;
// Text lines a white band down the page may pass between the words of and still be no gap between
// columns.
const int kWordChannelLines = 3;
// Character heights a white band down the page may be wide and still be the space between the words
// of lines that line up (a listing in a fixed-width face leaves one character cell blank in every
// line), not the gutter between two columns set close.
const int kWordSpaceWidth = 1;

// The mirror operations see a vertical line through this view: "along" is the line's length
// (columns of a horizontal line, rows of a vertical one), "across" its thickness.
struct Axis {
  bool vertical;
  int32_t& aLo(line_str& l) const { return vertical ? l.top : l.left; }
  int32_t& aHi(line_str& l) const { return vertical ? l.bottom : l.right; }
  int32_t& xLo(line_str& l) const { return vertical ? l.left : l.top; }
  int32_t& xHi(line_str& l) const { return vertical ? l.right : l.bottom; }
  int32_t aLo(const line_str& l) const { return vertical ? l.top : l.left; }
  int32_t aHi(const line_str& l) const { return vertical ? l.bottom : l.right; }
  int32_t xLo(const line_str& l) const { return vertical ? l.left : l.top; }
  int32_t xHi(const line_str& l) const { return vertical ? l.right : l.bottom; }
  void SetMid(line_str& l) const { l.mid = vertical ? (l.left + l.right) / 2 : (l.top + l.bottom) / 2; }
};

bool Append(lineARRAY* lines, const line_str& l, int grow) {
  if (lines->count >= lines->capacity) {
    lineARRAY_Increase(lines, grow);
    if (!lines->items) return false;
  }
  lines->items[lines->count++] = l;
  return true;
}

inline int Pixel(const _doc* doc, const MAPINFO* map, int x, int y) {
  return doc->bitTab[map->bits[(size_t)y * map->lineBytes + x / 8]][x % 8];
}

uint32_t GetRuns(_doc* doc, const MAPINFO* map, line_str* runs, int capacity, int* count, int fixed, int value,
                 int minLength, bool vertical) {
  *count = 0;
  const int lo = vertical ? map->top : map->left, hi = vertical ? map->bottom : map->right;
  int x = lo;
  while (x <= hi) {
    int e = x;
    while (e <= hi && Pixel(doc, map, vertical ? fixed : e, vertical ? e : fixed) == value) ++e;
    if (e - x >= minLength) {
      if (*count >= capacity) return 0;  // the buffer is full: the row keeps what it has
      line_str& r = runs[(*count)++];
      memset(&r, 0, sizeof r);
      if (vertical) {
        r.top = x;
        r.bottom = e - 1;
      } else {
        r.left = x;
        r.right = e - 1;
      }
    }
    x = e + 1;
  }
  return 0;
}

uint32_t Combine(lineARRAY* lines, const line_str* runs, int count, int at, int tolerance, int endTolerance,
                 const Axis& ax, int grow) {
  const int existing = lines->count;
  for (int i = 0; i < count; ++i) {
    const line_str& r = runs[i];
    bool taken = false;
    for (int k = existing - 1; k >= 0; --k) {
      line_str& l = lines->items[k];
      if (ax.xHi(l) + tolerance >= at && abs(ax.aLo(l) - ax.aLo(r)) <= endTolerance &&
          abs(ax.aHi(l) - ax.aHi(r)) <= endTolerance) {
        ax.xHi(l) = at;
        ax.aLo(l) = std::max(ax.aLo(l), ax.aLo(r));
        ax.aHi(l) = std::min(ax.aHi(l), ax.aHi(r));
        taken = true;
        break;
      }
    }
    if (taken) continue;
    line_str n = {};
    ax.aLo(n) = ax.aLo(r);
    ax.aHi(n) = ax.aHi(r);
    ax.xLo(n) = at;
    ax.xHi(n) = at;
    if (!Append(lines, n, grow)) return DOC_FAILED;
  }
  return 0;
}

uint32_t Adjust(lineARRAY* lines, int tolerance, int gap, const Axis& ax) {
  for (int i = 1; i < lines->count; ++i) {
    for (int j = i - 1; j >= 0; --j) {
      line_str& A = lines->items[i];
      line_str& B = lines->items[j];
      bool overlap = ax.xLo(A) <= ax.xHi(B) && ax.xLo(B) <= ax.xHi(A);
      bool near = abs(ax.xLo(A) - ax.xHi(B)) <= tolerance || abs(ax.xLo(B) - ax.xHi(A)) <= tolerance;
      if (!overlap && !near) continue;
      line_str* to = nullptr;
      if (ax.aLo(B) >= ax.aLo(A) - gap && ax.aHi(B) <= ax.aHi(A) + gap) to = &B;
      else if (ax.aLo(A) >= ax.aLo(B) - gap && ax.aHi(A) <= ax.aHi(B) + gap) to = &A;
      if (!to) continue;
      int32_t xlo = std::min(ax.xLo(A), ax.xLo(B)), xhi = std::max(ax.xHi(A), ax.xHi(B));
      int32_t alo = std::max(ax.aLo(A), ax.aLo(B)), ahi = std::min(ax.aHi(A), ax.aHi(B));
      ax.xLo(*to) = xlo;
      ax.xHi(*to) = xhi;
      ax.aLo(*to) = alo;
      ax.aHi(*to) = ahi;
    }
  }
  return 0;
}

int LineWidth(_doc* doc, const lineARRAY* lines, int minLength, int32_t* thickness, int base, const Axis& ax) {
  const int F = doc->mapFont;
  int64_t counter[10] = {0}, sum[10] = {0};
  for (int i = 0; i < lines->count; ++i) {
    const line_str& l = lines->items[i];
    int length = ax.aHi(l) - ax.aLo(l);
    if (length < minLength) continue;
    int k = (ax.xHi(l) - ax.xLo(l) + 1) - (base - 2);
    if (k >= 0 && k < 10) {
      ++counter[k];
      sum[k] += length + 1;
    }
  }
  int k = 0;
  for (int i = 1; i < 10; ++i)
    if (counter[i] >= counter[k]) k = i;
  const int64_t H = doc->map.bottom - doc->map.top + 1, W = doc->map.right - doc->map.left + 1;
  const int64_t side = ax.vertical ? W : H;
  const int64_t factor = ax.vertical ? 6 : 8;
  if (F > 0 && side / F < 4 * counter[k] && W * H < factor * sum[k] * (k + base - 2)) {
    *thickness = k + base - 2;
    return *thickness + 4;
  }
  *thickness = F / 2;
  return base - 1;
}

uint32_t Connect(lineARRAY* lines, int gapX, int gapY, const Axis& ax) {
  if (lines->count == 0) return 0;
  int* marked = (int*)calloc((size_t)lines->count, sizeof(int));
  if (!marked) return DOC_FAILED;
  const int gapAlong = ax.vertical ? gapY : gapX, gapAcross = ax.vertical ? gapX : gapY;
  while (lines->count > 0) {
    const int n = lines->count;
    memset(marked, 0, sizeof(int) * (size_t)n);
    bool removed = false;
    for (int i = 0; i < n; ++i) {
      if (marked[i]) continue;
      for (int j = i + 1; j < n; ++j) {
        if (marked[j]) continue;
        line_str& A = lines->items[i];
        const line_str& B = lines->items[j];
        int aLo = ax.aLo(A) - gapAlong, aHi = ax.aHi(A) + gapAlong;
        int xLo = ax.xLo(A) - gapAcross, xHi = ax.xHi(A) + gapAcross;
        if (!(ax.aLo(B) <= aHi && aLo <= ax.aHi(B))) continue;
        if (!(ax.xLo(B) <= xHi && xLo <= ax.xHi(B))) continue;
        bool pass = ax.vertical && (A.flag == 0 || B.flag == 0);
        if (!pass) {
          int overlap;
          if (ax.xLo(B) > xLo) overlap = xHi - ax.xLo(B);
          else if (ax.xLo(B) < xLo) overlap = ax.xHi(B) - xLo;
          else overlap = std::max(xHi - ax.xLo(B), ax.xHi(B) - xLo);
          pass = overlap > (xHi - xLo) / 2 || overlap > (ax.xHi(B) - ax.xLo(B)) / 2;
        }
        if (!pass) continue;
        marked[j] = 1;
        removed = true;
        ax.aLo(A) = std::min(ax.aLo(A), ax.aLo(B));
        ax.aHi(A) = std::max(ax.aHi(A), ax.aHi(B));
        ax.xLo(A) = std::max(ax.xLo(A), ax.xLo(B));
        ax.xHi(A) = std::min(ax.xHi(A), ax.xHi(B));
        ax.SetMid(A);
        if (B.flag == 0) A.flag = 0;
      }
    }
    int k = 0;
    for (int i = 0; i < n; ++i)
      if (!marked[i]) lines->items[k++] = lines->items[i];
    lines->count = k;
    if (!removed) break;
  }
  free(marked);
  return 0;
}

uint32_t Refine(_doc* doc, const MAPINFO* map, lineARRAY* lines, int tolerance, const Axis& ax) {
  const int n = lines->count;
  if (n == 0) return 0;
  int* mark = (int*)calloc((size_t)n, sizeof(int));
  if (!mark) return DOC_FAILED;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const line_str& A = lines->items[i];
      const line_str& B = lines->items[j];
      // Across the line (rows of a horizontal line).
      bool examined;
      if (abs(ax.xLo(A) - ax.xHi(B)) <= tolerance || abs(ax.xLo(B) - ax.xHi(A)) <= tolerance) examined = true;
      else if (ax.xLo(B) < ax.xLo(A)) examined = ax.xHi(B) >= ax.xHi(A);
      else examined = ax.xHi(B) <= ax.xHi(A) || ax.xLo(B) == ax.xLo(A);
      if (!examined) continue;
      // Along the line.
      int bl = ax.aLo(B), br = ax.aHi(B), al = ax.aLo(A), ar = ax.aHi(A);
      if (bl < al && br >= ar) {
        if (A.flag == 1) mark[i] = 1;
      } else if (bl < al && br < ar) {
      } else if (bl == al && br > ar) {
        if (A.flag == 1) mark[i] = 1;
      } else if (bl > al && br > ar) {
      } else if (bl >= al && br <= ar) {
        if (B.flag == 1) mark[j] = 1;
        else if (bl == al && br == ar && A.flag == 1) mark[i] = 1;
      }
    }
  int kept = 0;
  for (int i = 0; i < n; ++i) kept += !mark[i];
  line_str* items = (line_str*)malloc(sizeof(line_str) * (size_t)(kept ? kept : 1));
  if (!items) {
    free(mark);
    return DOC_FAILED;
  }
  int k = 0;
  for (int i = 0; i < n; ++i)
    if (!mark[i]) items[k++] = lines->items[i];
  free(mark);
  free(lines->items);
  lines->items = items;
  lines->count = lines->capacity = kept;
  const int half = doc->mapFont / 2;
  const int lo = ax.vertical ? map->top : map->left, hi = ax.vertical ? map->bottom : map->right;
  for (int i = 0; i < kept; ++i) {
    line_str& l = lines->items[i];
    ax.aLo(l) = lo + half < ax.aLo(l) ? ax.aLo(l) - half : lo;
    ax.aHi(l) = std::min(ax.aHi(l) + half, hi);
  }
  return 0;
}

const Axis kH{false}, kV{true};

}  // namespace

uint32_t Doc_h_GetLine(_doc* doc, const MAPINFO* map, line_str* runs, int capacity, int* count, int row, int value,
                       int minLength) {
  return GetRuns(doc, map, runs, capacity, count, row, value, minLength, false);
}
uint32_t Doc_v_GetLine(_doc* doc, const MAPINFO* map, line_str* runs, int capacity, int* count, int column, int value,
                       int minLength) {
  return GetRuns(doc, map, runs, capacity, count, column, value, minLength, true);
}
uint32_t Doc_h_Combine(lineARRAY* lines, const line_str* runs, int count, int row, int rowTolerance, int endTolerance) {
  return Combine(lines, runs, count, row, rowTolerance, endTolerance, kH, 500);
}
uint32_t Doc_v_Combine(lineARRAY* lines, const line_str* runs, int count, int column, int columnTolerance,
                       int endTolerance) {
  return Combine(lines, runs, count, column, columnTolerance, endTolerance, kV, 100);
}
uint32_t Doc_h_adjust(lineARRAY* lines, int tolerance, int gap) { return Adjust(lines, tolerance, gap, kH); }
uint32_t Doc_v_adjust(lineARRAY* lines, int tolerance, int gap) { return Adjust(lines, tolerance, gap, kV); }
int Doc_h_GetLineWidth(_doc* doc, const lineARRAY* lines, int minLength, int32_t* thickness, int base) {
  return LineWidth(doc, lines, minLength, thickness, base, kH);
}
int Doc_v_GetLineWidth(_doc* doc, const lineARRAY* lines, int minLength, int32_t* thickness, int base) {
  return LineWidth(doc, lines, minLength, thickness, base, kV);
}

uint32_t Doc_h_classify(const lineARRAY* work, lineARRAY* lines, int minLength, int minThickness) {
  for (int i = 0; i < lines->count; ++i) lines->items[i].flag = 0;
  for (int i = 0; i < work->count; ++i) {
    line_str l = work->items[i];
    if (l.right - l.left < minLength || l.bottom - l.top + 1 < minThickness) continue;
    l.mid = (l.top + l.bottom) / 2;
    l.flag = 1;
    if (!Append(lines, l, 100)) return DOC_FAILED;
  }
  return 0;
}

namespace {

// Character heights of text a row holds on each side of a band between two columns: a line of a
// column of prose does; the short options of a manual page's option list, the command name that
// begins its synopsis lines or a ragged line end beside white do not.
const int kColumnTextWidth = 12;

// Whether row y holds text from x0 outwards (dir -1 leftwards, 1 rightwards) over width map pixels:
// ink within four character sizes (a line end short of the band), then no white longer than two (a
// word space).
bool TextBeside(const _doc* doc, const MAPINFO* map, int y, int x0, int dir, int width) {
  const int F = doc->mapFont;
  int white = 0;
  bool ink = false;
  for (int k = 0; k < width; ++k) {
    const int x = x0 + dir * k;
    if (x < map->left || x > map->right) return false;
    if (Pixel(doc, map, x, y)) {
      ink = true;
      white = 0;
    } else if (++white > (ink ? 2 * F : 4 * F)) {
      return false;
    }
  }
  return ink;
}

// A band between two columns has text on both sides in a sixth of its rows or more (lines of text
// with their leading between them). A band that only runs through the word gaps of a few long lines
// beside the white that short lines leave, or between a manual page's short and long options and on
// down the indent of their descriptions, has text on both sides in a few rows only.
// Beside a short column next to a long one of ragged lines the band has text on both sides in few
// rows too: the long column's lines come close only where they run long, and the band runs on down
// it past the short one's end. Such a band is still a gap between columns where it has text beside
// it (on either side) over `length` rows or more, one side meets it in two text lines or more, line
// after line (in a sixth of the rows from its first to its last) and mostly in rows where the other
// side has none, and the other side has a text line of its own as well. The far part of lines whose
// word gaps the band runs through has the near part beside it in every row (the tip of the line that
// ends the band is no line); short options are no column text; and the band through the word gap
// that a synopsis' lines share, past the ends of the headings around it, has text beside it over
// those few lines only.
bool BetweenColumns(const _doc* doc, const MAPINFO* map, const line_str& band, int length) {
  const int F = doc->mapFont, width = kColumnTextWidth * F;
  // Per side (0 left, 1 right): rows with text, those where the other side has none, text lines (runs
  // of such rows half a character high at least: a line's x-height, not the tip of an ascender), those
  // of them beside no text on the other side, and the first and last row with text.
  int both = 0, rows[2] = {0, 0}, own[2] = {0, 0}, lines[2] = {0, 0}, ownLines[2] = {0, 0}, run[2] = {0, 0},
      ownRun[2] = {0, 0}, first[2] = {-1, -1}, last[2] = {-1, -1};
  for (int y = band.top; y <= band.bottom + 1; ++y) {
    const bool inside = y <= band.bottom;
    const bool text[2] = {inside && TextBeside(doc, map, y, band.left - 1, -1, width),
                          inside && TextBeside(doc, map, y, band.right + 1, 1, width)};
    both += text[0] && text[1];
    for (int s = 0; s < 2; ++s) {
      if (!text[s] || text[1 - s]) {
        ownLines[s] += 2 * ownRun[s] >= F;
        ownRun[s] = 0;
      }
      if (!text[s]) {
        lines[s] += 2 * run[s] >= F;
        run[s] = 0;
        continue;
      }
      ++rows[s];
      ++run[s];
      own[s] += !text[1 - s];
      ownRun[s] += !text[1 - s];
      if (first[s] < 0) first[s] = y;
      last[s] = y;
    }
  }
  if (6 * both >= band.bottom - band.top + 1) return true;
  // The stretch of the band with text beside it, on either side.
  const int top = std::min(first[0] < 0 ? INT_MAX : first[0], first[1] < 0 ? INT_MAX : first[1]);
  const int bottom = std::max(last[0], last[1]);
  if (top == INT_MAX || bottom - top < length) return false;
  for (int s = 0; s < 2; ++s)
    if (lines[s] >= 2 && 6 * rows[s] >= last[s] - first[s] + 1 && own[s] > both && ownLines[1 - s] > 0)
      return true;
  return false;
}

// Doc_v_classify, and after it every band at least longLength long and longThickness wide that it
// left out and that runs between two columns of text (such a band keeps the thickness the bands were
// measured at).
uint32_t ClassifyVertical(_doc* doc, const MAPINFO* map, lineARRAY* work, lineARRAY* lines, int minLength,
                          int minThickness, int longLength, int longThickness) {
  lineARRAY longBands;
  lineARRAYInit(&longBands);
  if (longThickness < minThickness) {
    int n = 0;
    for (int i = 0; i < work->count; ++i) {
      const line_str& l = work->items[i];
      n += l.bottom - l.top >= longLength && l.right - l.left + 1 >= longThickness && l.right - l.left + 1 < minThickness;
    }
    if (n > 0 && !lineARRAY_SetSize(&longBands, n)) return DOC_FAILED;
    for (int i = 0; i < work->count; ++i) {
      line_str l = work->items[i];
      const int thickness = l.right - l.left + 1;
      if (l.bottom - l.top < longLength || thickness < longThickness || thickness >= minThickness ||
          thickness <= kWordSpaceWidth * doc->mapFont || !BetweenColumns(doc, map, l, longLength))
        continue;
      l.mid = (l.left + l.right) / 2;
      l.flag = 1;
      longBands.items[longBands.count++] = l;
    }
  }
  uint32_t rc = Doc_v_classify(doc, work, lines, minLength, minThickness);
  for (int i = 0; rc == 0 && i < longBands.count; ++i)
    if (!Append(lines, longBands.items[i], 100)) rc = DOC_FAILED;
  lineARRAYFree(&longBands);
  return rc;
}

// A white band down the page that has ink close on both sides (at most four characters apart) only
// in a few text lines, and passes close beside the end of a line in at most twice as many rows, is
// the spaces of words that happen to line up (options in a fixed-width face, whose dashes the noise
// removal takes from the map), not the gap between two columns, which has text beside it line after
// line, on one side at least: cut there, a line's end words became a block of their own read after
// the paragraph, and the words between two such bands a block too small to keep. A few is three, or
// more where they are at most two of every three lines along the band and it passes the end of a
// line in at most half as many rows as it meets words, or where the band is no wider than one and
// a half characters and every row it crosses has ink within four characters on both sides: a word
// space of the option lines of a manual page passes line ends in more rows than it crosses words
// (the short lines of the list), and a gap between columns that narrow runs along every line of
// both. Ink beside the band down more than two character heights is a column of vertical writing
// or a picture, which the band does separate.
// firstRow and lastRow receive the first and last row with ink on both sides.
bool IsWordChannel(const _doc* doc, const MAPINFO* map, const line_str& band, int* firstRow, int* lastRow) {
  const int F = doc->mapFont, L = map->left, R = map->right;
  // A run of crossed rows is one text line; rows of a line that its letters leave open on one side
  // (under F / 2 of them) do not end it.
  int crossed = 0, tight = 0, oneSided = 0, lines = 0, run = 0, open = 0, longest = 0;
  int start = 0, lastStart = -1, pitch = INT_MAX;
  auto endLine = [&]() {
    ++lines;
    longest = std::max(longest, run);
    if (lastStart >= 0) pitch = std::min(pitch, start - lastStart);
    lastStart = start;
    run = open = 0;
  };
  for (int y = band.top; y <= band.bottom; ++y) {
    int left = -1, right = -1;
    for (int x = band.left - 1; x >= std::max(L, band.left - 3 * F) && left < 0; --x)
      if (Pixel(doc, map, x, y)) left = x;
    for (int x = band.right + 1; x <= std::min(R, band.right + 3 * F) && right < 0; ++x)
      if (Pixel(doc, map, x, y)) right = x;
    if (left < 0 || right < 0) {
      oneSided += left >= 0 || right >= 0;
      if (run > 0 && ++open >= std::max(1, F / 2)) endLine();
      continue;
    }
    if (run == 0) start = y;
    if (crossed == 0) *firstRow = y;
    *lastRow = y;
    ++crossed;
    run += open + 1;
    open = 0;
    tight += right - left - 1 <= 4 * F;
  }
  if (run > 0) endLine();
  // The pitch of the lines is the least step between two of them the band meets.
  const bool sparse = pitch != INT_MAX && 3 * lines * pitch <= 2 * (band.bottom - band.top + 1);
  const bool narrow = 2 * (band.right - band.left + 1) <= 3 * F && tight == crossed;
  const bool few = lines <= kWordChannelLines || (sparse && (2 * oneSided <= crossed || narrow));
  return 2 * crossed >= F && oneSided <= 2 * crossed && longest <= 2 * F && few && 2 * tight > crossed;
}

// Replaces the bands of this scan (flag 1) that are word channels by their ends beyond the lines
// they pass between the words of, where those ends are at least two character heights long: above
// or below those lines the band may still part a caption from a column beside it. The others keep
// their order.
uint32_t DropWordChannels(const _doc* doc, const MAPINFO* map, lineARRAY* vlines) {
  const int F = doc->mapFont;
  lineARRAY kept;
  lineARRAYInit(&kept);
  if (!lineARRAY_SetSize(&kept, 2 * vlines->count + 1)) return DOC_FAILED;
  for (int i = 0; i < vlines->count; ++i) {
    const line_str& l = vlines->items[i];
    int first = 0, last = 0;
    if (l.flag != 1 || !IsWordChannel(doc, map, l, &first, &last)) {
      kept.items[kept.count++] = l;
      continue;
    }
    line_str above = l, below = l;
    above.bottom = first - 1;
    below.top = last + 1;
    if (above.bottom - above.top >= 2 * F) kept.items[kept.count++] = above;
    if (below.bottom - below.top >= 2 * F) kept.items[kept.count++] = below;
  }
  lineARRAYFree(vlines);
  *vlines = kept;
  return 0;
}

}  // namespace

uint32_t Doc_v_classify(_doc* doc, lineARRAY* work, lineARRAY* lines, int minLength, int minThickness) {
  const int F = doc->mapFont;
  int n = 0;
  for (int i = 0; i < work->count; ++i) {
    const line_str& l = work->items[i];
    if (l.bottom - l.top >= minLength && l.right - l.left + 1 >= minThickness) work->items[n++] = l;
  }
  work->count = n;
  if (n > 50) {
    // The 51 widest to the front, widest first (selection; ties keep the earlier line).
    for (int p = 0; p < 51; ++p) {
      int best = p;
      for (int q = p + 1; q < n; ++q)
        if (work->items[q].right - work->items[q].left > work->items[best].right - work->items[best].left) best = q;
      std::swap(work->items[p], work->items[best]);
    }
    if (work->items[49].right - work->items[49].left > 2 * F) minThickness = 2 * F;
    else work->count = 50;
  }
  for (int i = 0; i < lines->count; ++i) lines->items[i].flag = 0;
  for (int i = 0; i < work->count; ++i) {
    line_str l = work->items[i];
    if (l.bottom - l.top < minLength || l.right - l.left + 1 < minThickness) continue;
    l.mid = (l.left + l.right) / 2;
    l.flag = 1;
    if (!Append(lines, l, 100)) return DOC_FAILED;
  }
  return 0;
}

uint32_t Doc_ConnectLine(lineARRAY* lines, int gapX, int gapY, int vertical) {
  return Connect(lines, gapX, gapY, vertical ? kV : kH);
}

uint32_t Doc_KickShortLine(lineARRAY* lines, int minLength, int vertical) {
  int k = 0;
  for (int i = 0; i < lines->count; ++i) {
    const line_str& l = lines->items[i];
    int length = vertical ? l.bottom - l.top : l.right - l.left;
    if (l.flag == 1 && length < minLength) continue;
    lines->items[k++] = l;
  }
  lines->count = k;
  return 0;
}

uint32_t Doc_h_refine(_doc* doc, const MAPINFO* map, lineARRAY* lines, int tolerance) {
  return Refine(doc, map, lines, tolerance, kH);
}
uint32_t Doc_v_refine(_doc* doc, const MAPINFO* map, lineARRAY* lines, int tolerance) {
  return Refine(doc, map, lines, tolerance, kV);
}

void Doc_sort(lineARRAY* lines) {
  for (int p = 0; p < lines->count; ++p) {
    int best = p;
    for (int q = p + 1; q < lines->count; ++q)
      if (lines->items[q].mid < lines->items[best].mid) best = q;
    if (best != p) std::swap(lines->items[p], lines->items[best]);
  }
}

uint32_t Doc_Scan(_doc* doc, MAPINFO* map, lineARRAY* hlines, lineARRAY* vlines, int gap, int hBase, int vBase) {
  const int F = doc->mapFont;
  if (F <= 0) return DOC_FAILED;  // the thickness estimate divides by the character size
  const int L = map->left, R = map->right, T = map->top, B = map->bottom, W = map->width;
  lineARRAY hw, vw;
  lineARRAYInit(&hw);
  lineARRAYInit(&vw);
  line_str* runs = (line_str*)malloc(sizeof(line_str) * DOC_RUN_BUFFER);
  uint32_t rc = DOC_FAILED;
  int32_t hT = 0, vT = 0;
  int count = 0;
  do {
    if (!lineARRAY_SetSize(&hw, 1000) || !lineARRAY_SetSize(&vw, 1000) || !runs) break;
    const int hMinRun = std::max(5 * F, W / 1000);
    bool failed = false;
    for (int y = T; y <= B && !failed; ++y) {
      Doc_h_GetLine(doc, map, runs, DOC_RUN_BUFFER, &count, y, 0, hMinRun);
      failed = Doc_h_Combine(&hw, runs, count, y, 1, gap) != 0;
    }
    if (failed) break;
    Doc_h_adjust(&hw, 1, gap);
    int hMin = Doc_h_GetLineWidth(doc, &hw, 5 * F, &hT, hBase);
    for (int x = L; x <= R && !failed; ++x) {
      Doc_v_GetLine(doc, map, runs, DOC_RUN_BUFFER, &count, x, 0, 5 * F);
      failed = Doc_v_Combine(&vw, runs, count, x, 1, gap) != 0;
    }
    if (failed) break;
    Doc_v_adjust(&vw, 1, gap);
    int vMin = Doc_v_GetLineWidth(doc, &vw, 5 * F, &vT, vBase);
    doc->hLineWidth = hT;
    doc->vLineWidth = vT;
    if (doc->mode == 1) hMin = 2 * F;
    if (Doc_h_classify(&hw, hlines, 4 * (vT + F), hMin)) break;
    const int c = F < 14 ? 6 : F / 2;
    if (Doc_ConnectLine(hlines, c, 0, 0)) break;
    Doc_KickShortLine(hlines, 4 * (F + vT), 0);
    Doc_h_adjust(hlines, 2, gap);
    if (hlines->capacity - hlines->count < 2) {
      lineARRAY_Increase(hlines, 100);
      if (!hlines->items) break;
    }
    hlines->items[hlines->count++] = line_str{L, T, R, T, T, 0};
    hlines->items[hlines->count++] = line_str{L, B, R, B, B, 0};
    if (Doc_h_refine(doc, map, hlines, 2)) break;
    int wide = 0;
    for (int i = 0; i < hlines->count; ++i) {
      const line_str& l = hlines->items[i];
      if (l.bottom - l.top > F && l.right > R - F && l.right - l.left > (R - L) / 2) ++wide;
    }
    // Many wide white bands (a page of many paragraphs) ask more of a white band down the page, but
    // not of one that runs the height of a dozen characters or more between two columns of text: that
    // is the gap between two columns under a wide heading, and the raised width merged the columns
    // line by line.
    const int columnMin = vMin;
    if (wide >= 4) vMin += 2 * F;
    if (doc->mode == 1) vMin = W;
    if (ClassifyVertical(doc, map, &vw, vlines, 4 * (F + hT), vMin, doc->mode == 1 ? INT_MAX : kColumnGapLength * F,
                         columnMin))
      break;
    if (Doc_ConnectLine(vlines, 0, c, 1)) break;
    Doc_KickShortLine(vlines, 4 * (F + hT), 1);
    if (DropWordChannels(doc, map, vlines)) break;
    Doc_v_adjust(vlines, 2, gap);
    if (vlines->capacity - vlines->count < 2) {
      lineARRAY_Increase(vlines, 10);
      if (!vlines->items) break;
    }
    vlines->items[vlines->count++] = line_str{L, T, L, B, L, 0};
    vlines->items[vlines->count++] = line_str{R, T, R, B, R, 0};
    if (Doc_v_refine(doc, map, vlines, 2)) break;
    rc = 0;
  } while (false);
  lineARRAYFree(&hw);
  lineARRAYFree(&vw);
  free(runs);
  return rc;
}
