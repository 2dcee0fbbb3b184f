// Punctuation settled at hand-out by its ink against the line. Quotes and dashes leave as the code
// page 1252 marks their ink shows: the English templates know only the ASCII ' " ` and -, so a typeset
// ‘ ’ “ ” – — would otherwise leave the engine as ASCII and a reader searching the text for the
// printed mark would not find it. Tall periods that reach below the baseline leave as commas.
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>

#include "eng20_engine.h"
#include "line_finding.h"
#include "post_process.h"

namespace {

const uint16_t kLeftSingle = 0x91, kRightSingle = 0x92, kLeftDouble = 0x93, kRightDouble = 0x94, kEnDash = 0x96,
               kEmDash = 0x97, kBullet = 0x95;

// One stroke of a quote: the ink of one run of inked columns of the character's box.
struct QuoteStroke {
  int height = 0, width = 0;
  long upper = 0, lower = 0;  // ink of the upper and the lower half of its rows (the middle row of an odd height in neither)
  // Column sums and pixel counts of the ink in the top and the bottom quarter of its rows.
  long topX = 0, topInk = 0, bottomX = 0, bottomInk = 0;
  // The same of the middle and the lowest third of its rows, and the most ink of one row of the upper
  // half (the head).
  long middleX = 0, middleInk = 0, lowX = 0, lowInk = 0;
  int headWidth = 0;
  // How many columns the left and the right edge of the lowest row lie left of those of the neck, the
  // row of the lower half whose left edge lies furthest right (the highest of them); 0 when a row of
  // the stroke holds no ink.
  int turnLeft = 0, turnRight = 0;

  // How much heavier the lower half is: above 1 for a head low, below 1 for a head high.
  double Weight() const { return upper > 0 ? (double)lower / (double)upper : 0.0; }
  // How far the top quarter's ink lies right of the bottom quarter's, in widths: the head and tail
  // of a comma shape lean so (turned or not), the bar or wedge of a straight quote stands upright.
  double Curl() const {
    if (!topInk || !bottomInk || width <= 0) return 0.0;
    return ((double)topX / (double)topInk - (double)bottomX / (double)bottomInk) / width;
  }
  // How far the lowest third's ink lies left of the middle third's, in widths: the tail of a comma
  // shape hangs from the right of its head and turns left at its end, which small print keeps when
  // the head and the tail's end stand over one another (a Times mark at 10 pt); a straight quote's
  // bar or wedge narrows about its middle.
  double Lean() const {
    if (!middleInk || !lowInk || width <= 0) return 0.0;
    return ((double)middleX / (double)middleInk - (double)lowX / (double)lowInk) / width;
  }
  // How many columns a row the top quarter's ink lies right of the bottom quarter's: the slant of
  // the stroke's axis, measured between the middle rows of the two quarters.
  double Slope() const {
    const int quarter = height / 4 > 0 ? height / 4 : 1;
    if (!topInk || !bottomInk || height - quarter <= 0) return 0.0;
    return ((double)topX / (double)topInk - (double)bottomX / (double)bottomInk) / (height - quarter);
  }
  // The lower half's mean ink a row against the head's widest row: a comma's tail is thin under its
  // round head.
  double Narrowing() const {
    const int half = height / 2;
    return half > 0 && headWidth > 0 ? (double)lower / half / headWidth : 1.0;
  }
};

// The strokes of the box, left to right; -1 when there are more than `most`.
int QuoteStrokes(const uint8_t* page, int16_t width, int16_t height, const _engrect& box, QuoteStroke* strokes, int most) {
  auto columnInk = [&](int cx) {
    for (int y = box.top; y <= box.bottom; ++y)
      if (ENG20GetImgPixel(page, width, height, cx, y)) return true;
    return false;
  };
  int count = 0;
  int x = box.left;
  while (x <= box.right) {
    if (!columnInk(x)) {
      ++x;
      continue;
    }
    const int left = x;
    while (x <= box.right && columnInk(x)) ++x;
    const int right = x - 1;
    if (count == most) return -1;
    int top = -1, bottom = -1;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int cx = left; cx <= right; ++cx)
        if (ENG20GetImgPixel(page, width, height, cx, y)) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    QuoteStroke& s = strokes[count++];
    s = QuoteStroke();
    s.height = bottom - top + 1;
    s.width = right - left + 1;
    const int half = s.height / 2, quarter = s.height / 4 > 0 ? s.height / 4 : 1,
              third = s.height / 3 > 0 ? s.height / 3 : 1;
    int neckLeft = -1, neckRight = -1, lastLeft = -1, lastRight = -1;
    bool everyRow = true;
    for (int y = top; y <= bottom; ++y) {
      int rowInk = 0, rowLeft = -1, rowRight = -1;
      for (int cx = left; cx <= right; ++cx)
        if (ENG20GetImgPixel(page, width, height, cx, y)) {
          ++rowInk;
          if (rowLeft < 0) rowLeft = cx;
          rowRight = cx;
          if (y < top + half) ++s.upper;
          else if (y > bottom - half) ++s.lower;
          if (y < top + quarter) {
            s.topX += cx;
            ++s.topInk;
          } else if (y > bottom - quarter) {
            s.bottomX += cx;
            ++s.bottomInk;
          }
          if (y > bottom - third) {
            s.lowX += cx;
            ++s.lowInk;
          } else if (y >= top + third) {
            s.middleX += cx;
            ++s.middleInk;
          }
        }
      if (y < top + (half > 0 ? half : 1) && rowInk > s.headWidth) s.headWidth = rowInk;
      everyRow = everyRow && rowInk > 0;
      if (y >= top + half && rowLeft > neckLeft) {
        neckLeft = rowLeft;
        neckRight = rowRight;
      }
      lastLeft = rowLeft;
      lastRight = rowRight;
    }
    if (everyRow && neckLeft >= 0) {
      s.turnLeft = neckLeft - lastLeft;
      s.turnRight = neckRight - lastRight;
    }
  }
  return count;
}

// A quote is read as one stroke (' `) or two ("; sloped faces overlap the columns of the two).
int MostStrokesOf(uint16_t code) { return code == '"' ? 2 : code == '\'' || code == '`' ? 1 : 0; }

// Below 4 rows the halves say nothing about the shape.
const int kLeastStrokeHeight = 4;

// The opening marks of the page: the weight of all their strokes together and their mean curl.
struct OpeningShape {
  int strokes = 0;
  long upper = 0, lower = 0;
  double weight = 0, curl = 0;
};

// An opening mark is a turned comma, its head low: every straight quote of the training faces is at
// least as heavy above as below (a bar or a wedge narrowing downwards), every opening mark heavier
// below, mostly by 1.1 times or more. A small mark's halves differ by a pixel or two, so each stroke
// needs 1.05 and the quote as a whole 1.1.
bool OpeningStroke(const QuoteStroke& s) { return s.height >= kLeastStrokeHeight && 20 * s.lower >= 21 * s.upper; }
bool OpeningQuote(long upper, long lower) { return 10 * lower >= 11 * upper; }

// A closing mark is the opening one turned: on a page that prints opening marks, a stroke closes
// when its weight times theirs is 0.5 to 1.45 (a turned mark gives 0.6 to 1.35 on the validation
// pages; the bars of straight quotes, as in code set in a fixed-pitch face, 1.6 and more) and it
// curls as they do (within 0.2 widths; most faces whose straight quotes are wedges as heavy above as
// their closing marks lean the marks and stand the wedges upright). Without opening marks on the page a stroke needs a head high (0.92 or less) and a curl of a
// fifth of its width, and only on upright lines, where straight quotes do not lean. At small sizes a
// comma's curl can vanish in the pixels; its tail still leans (a sixth of its width or more from the
// middle third to the lowest), thin (at most 0.6 of the head's width) under a head at least half as
// heavy again as the tail's half (weight 0.65 or less). Straight quotes of the training and
// validation faces at 8 to 14 pt lean at most 0.14 where they narrow so, and mostly not at all.
// Where the tail is as wide as the head's neck (a sans mark at 10 pt, a pixel from its straight
// wedge in every measure above), its end still steps back left of the neck with both its edges, and
// its lowest third lies no further right than its middle one: the edges of a straight bar or wedge
// stand still or close in towards its foot, and none of the straight quotes of those faces has its
// lowest row left of its neck so, where 3,500 of 4,000 closing strokes do (a scan's ragged straight
// stroke can, leaning the other way).
// A fixed-pitch face's closing mark at 12 pt sweeps a long tail down to the left that weighs as much as
// its head (0.97): it curls, its tail leans a third of its width or more, and its end steps back two
// columns or more left of its neck with both edges (5 and 4 in Latin Modern Mono), where a straight
// quote's edges stand still.
bool SweptTail(const QuoteStroke& s) {
  return s.Curl() >= 0.2 && s.Lean() >= 0.3 && s.turnLeft >= 2 && s.turnRight >= 2;
}

bool ClosingStroke(const QuoteStroke& s, const OpeningShape& page) {
  if (s.height < kLeastStrokeHeight || s.lower > s.upper || s.upper <= 0) return false;
  if (page.strokes == 0)
    return (25 * s.lower <= 23 * s.upper &&
            (s.Curl() >= 0.2 || (s.turnLeft >= 1 && s.turnRight >= 1 && s.Lean() >= 0))) ||
           (20 * s.lower <= 13 * s.upper && s.Lean() >= 0.15 && s.Narrowing() <= 0.6) || SweptTail(s);
  const double turned = s.Weight() * page.weight, curl = s.Curl() - page.curl;
  return turned >= 0.5 && turned <= 1.45 && curl >= -0.2 && curl <= 0.2;
}

// The strokes of a quote character when every one has the shape asked for (an opening one with
// `opening` set, else a closing one against the page's openings); 0 otherwise.
int QuoteShape(const uint8_t* page, int16_t width, int16_t height, const _charinfo* c, bool opening,
               const OpeningShape& openings, QuoteStroke* strokes) {
  const int most = MostStrokesOf(c->code[0]);
  const int count = most ? QuoteStrokes(page, width, height, c->box, strokes, most) : 0;
  if (count <= 0) return 0;
  long upper = 0, lower = 0;
  for (int i = 0; i < count; ++i) {
    upper += strokes[i].upper;
    lower += strokes[i].lower;
    if (opening ? !OpeningStroke(strokes[i]) : !ClosingStroke(strokes[i], openings)) return 0;
  }
  return !opening || OpeningQuote(upper, lower) ? count : 0;
}

// The x-height rows of a line: the median height and the median bottom row of its x-height letters;
// false with fewer than 3 of them.
bool LineXRows(const _lineinfo* line, int* xHeight, int* baseline) {
  static const char kXHeightLetters[] = "acemnorsuvwxz";
  int heights[64], bottoms[64];
  int n = 0;
  for (const _wordinfo* w = line->words; w && n < 64; w = w->next)
    for (const _charinfo* c = w->chars; c && n < 64; c = c->next)
      if (c->count > 0 && c->code[0] < 128 && c->code[0] && strchr(kXHeightLetters, c->code[0])) {
        heights[n] = c->box.bottom - c->box.top + 1;
        bottoms[n++] = c->box.bottom;
      }
  if (n < 3) return false;
  for (int* v : {heights, bottoms})
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && v[j - 1] > v[j]; --j) {
        const int t = v[j];
        v[j] = v[j - 1];
        v[j - 1] = t;
      }
  *xHeight = heights[n / 2];
  *baseline = bottoms[n / 2];
  return true;
}

// Some sloped sans faces draw their curly quotes as wedges without a head, slanted apart: the opening
// marks lean back against the line's slant, the closing ones lean forward well past it, and the
// straight quotes lean with the letters (0.19 to 0.2 columns a row in Adventor Italic at 10 and 12 pt,
// where its opening strokes lean back by 0.2 to 0.26 and its closing ones forward by 0.62 to 0.67).
// On a mostly italic line an opening stroke so leans back by a tenth of a column a row or more, a
// closing one forward by 0.45 or more, more than twice the slant of the sloped faces' straight quotes.
const double kLeastBackLean = 0.1, kLeastForwardLean = 0.45;

bool LeaningWedge(const QuoteStroke& s, bool opening) {
  if (s.height < kLeastStrokeHeight) return false;
  return opening ? s.Slope() <= -kLeastBackLean : s.Slope() >= kLeastForwardLean;
}

// Ink whose lowest row lies above the upper half of the x-height: no letter ends there, a quote does.
bool FloatsHigh(int bottom, int xHeight, int baseline) { return bottom >= 0 && 20 * (baseline - bottom) >= 11 * xHeight; }

// The strokes of a quote character of a mostly italic line when it floats high on the line and every
// one leans as the opening (with `opening` set) or the closing wedge does; 0 otherwise. A letter's
// sloped stem read as a quote (the first stroke of an italic w) reaches down to the baseline.
int WedgeShape(const uint8_t* page, int16_t width, int16_t height, const _lineinfo* l, const _charinfo* c,
               bool opening, QuoteStroke* strokes) {
  const int most = MostStrokesOf(c->code[0]);
  int xHeight = 0, baseline = 0;
  if (!most || !LineXRows(l, &xHeight, &baseline) || !FloatsHigh(c->box.bottom, xHeight, baseline)) return 0;
  const int count = QuoteStrokes(page, width, height, c->box, strokes, most);
  for (int i = 0; i < count; ++i)
    if (!LeaningWedge(strokes[i], opening)) return 0;
  return count > 0 ? count : 0;
}

// Whether a letter or a digit stands before `c` in its word: an opening mark has none.
bool AfterAlnum(const _wordinfo* w, const _charinfo* c) {
  for (const _charinfo* b = w->chars; b && b != c; b = b->next)
    if (b->count > 0 && b->code[0] < 0x80 && isalnum(b->code[0])) return true;
  return false;
}

}  // namespace

// 1 when at least a third of the line's characters were read as italic (quotes carry no slant of
// their own, so the letters around them tell).
bool MostlyItalic(const _lineinfo* line) {
  int n = 0, italic = 0;
  for (const _wordinfo* w = line->words; w; w = w->next)
    for (const _charinfo* c = w->chars; c; c = c->next) {
      ++n;
      italic += (c->flags & 1) != 0;
    }
  return 3 * italic >= n && n > 0;
}

namespace {

// Hyphens of the training faces are at most 0.80 x-heights wide, en dashes 0.67 to 1.15 and em dashes
// 1.30 to 2.22 (fixed-pitch faces draw both dashes alike, as wide as their en dash); a bar wider than
// 2.6 x-heights is a rule, not a dash.
// On a line set in cells (`pitch` twice the cell, 0 for a proportional line) the hyphens of the
// monospaced faces are 0.44 to 0.77 cells wide and their dashes 0.68 to 1.0, many of them wider than
// the x-height: a bar narrower than 0.8 cells is the hyphen.
uint16_t DashOf(int barWidth, int xHeight, int32_t pitch) {
  if (pitch > 0 && 10 * 2 * barWidth < 8 * pitch) return '-';
  if (20 * barWidth < 17 * xHeight || 10 * barWidth > 26 * xHeight) return '-';
  return 4 * barWidth >= 5 * xHeight ? kEmDash : kEnDash;
}

// A tilde of a small face is a flat wave that the templates take for a hyphen, and the dash rule then
// for an en dash by its width ("~/bin" read "–/bin"). Along its columns the ink rises to a crest in the
// left half and falls to a trough in the right half, by a third of its height and two rows at least,
// and its ends turn back (the first column lower than the crest or the last one higher than the
// trough, by a row); it fills three quarters of its box at most. A dash is a bar whose columns all hold
// the same rows, and a dash on a turned page climbs or falls all along.
bool TildeWave(const uint8_t* page, int16_t width, int16_t height, const _engrect& box) {
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  const int kWidest = 256;
  if (h < 4 || 2 * h > w || w > kWidest) return false;
  double middle[kWidest];  // mean inked row of each column; -1 for an empty one
  long ink = 0;
  for (int x = box.left; x <= box.right; ++x) {
    long rows = 0, n = 0;
    for (int y = box.top; y <= box.bottom; ++y)
      if (ENG20GetImgPixel(page, width, height, x, y)) {
        rows += y - box.top;
        ++n;
      }
    ink += n;
    middle[x - box.left] = n ? (double)rows / (double)n : -1;
  }
  if (4 * ink > 3 * (long)w * h || middle[0] < 0 || middle[w - 1] < 0) return false;
  double crest = 1e9, trough = -1;
  for (int i = 0; i < w; ++i) {
    if (middle[i] < 0) continue;
    if (2 * i < w && middle[i] < crest) crest = middle[i];
    if (2 * i >= w && middle[i] > trough) trough = middle[i];
  }
  const double rise = trough - crest;
  if (trough < 0 || crest > h || rise < 2 || 3 * rise < h) return false;
  return middle[0] >= crest + 1 || middle[w - 1] <= trough - 1;
}

// An arrow to the right has no code in code page 1252; read whole, its nearest template is the division
// sign, and it leaves the engine as the two characters it stands for, "->". Its ink is a thin shaft
// across the box (rows whose ink spans three quarters of the width or more, a third of the height at
// most) with the arms of its head above and below it in the right two fifths of the box only. A
// division sign's dots stand over the middle of its bar. Returns the head's first column, or -1.
int RightArrowHead(const uint8_t* page, int16_t width, int16_t height, const _engrect& box) {
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  if (h < 5 || w < 2 * h) return -1;
  const int headFrom = box.right + 1 - (2 * w) / 5;
  int shaftTop = -1, shaftBottom = -1, head = box.right + 1;
  bool above = false, below = false;
  for (int y = box.top; y <= box.bottom; ++y) {
    int first = -1, last = -1;
    for (int x = box.left; x <= box.right; ++x)
      if (ENG20GetImgPixel(page, width, height, x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    if (4 * (last - first + 1) >= 3 * w) {
      if (shaftTop < 0) shaftTop = y;
      else if (shaftBottom != y - 1) return -1;  // one shaft
      shaftBottom = y;
      continue;
    }
    if (first < headFrom) return -1;
    if (first < head) head = first;
    (shaftTop < 0 ? above : below) = true;
  }
  if (shaftTop < 0 || !above || !below || 3 * (shaftBottom - shaftTop + 1) > h) return -1;
  return head;
}

// Splits such a character into its two: '-' over the shaft up to the head, '>' over the head. False when
// memory runs out (the character is left as it was).
bool SplitRightArrow(_wordinfo* w, _charinfo* c, int head) {
  _charinfo* tip = (_charinfo*)malloc(sizeof(_charinfo));
  if (!tip) return false;
  *tip = *c;
  memset(c->code, 0, sizeof(c->code));
  memset(c->dist, 0, sizeof(c->dist));
  c->code[0] = '-';
  c->count = 1;
  c->box.right = (int16_t)(head - 1);
  memcpy(tip->code, c->code, sizeof(c->code));
  memcpy(tip->dist, c->dist, sizeof(c->dist));
  tip->code[0] = '>';
  tip->box.left = (int16_t)head;
  tip->next = c->next;
  c->next = tip;
  ++w->charCount;
  return true;
}

void SplitRightArrows(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo* c = w->chars; c; c = c->next) {
          if (c->count <= 0 || (c->code[0] != 0xF7 && c->dist[0] <= 200)) continue;
          const int head = RightArrowHead(page, width, height, c->box);
          if (head > c->box.left && SplitRightArrow(w, c, head)) c = c->next;
        }
}

// A dot that stands alone as a word, at least a quarter x-height tall (a speck of a scan is smaller),
// with its middle at least a quarter x-height above the baseline (a period's middle is a tenth above
// it), is the bullet of a list item.
bool RaisedDot(const _engrect& box, int xHeight, int baseline) {
  return 4 * (box.bottom - box.top + 1) >= xHeight && 4 * (2 * baseline - box.top - box.bottom) >= 2 * xHeight;
}

// The column runs of ink of a box, left to right, into lefts and rights; their number, or -1 when
// there are more than `most`.
int ColumnRuns(const uint8_t* page, int16_t width, int16_t height, const _engrect& box, int* lefts, int* rights,
               int most) {
  int count = 0;
  bool inRun = false;
  for (int x = box.left; x <= box.right; ++x) {
    bool ink = false;
    for (int y = box.top; y <= box.bottom && !ink; ++y) ink = ENG20GetImgPixel(page, width, height, x, y) != 0;
    if (ink && !inRun) {
      if (count == most) return -1;
      lefts[count] = x;
      ++count;
    }
    if (ink) rights[count - 1] = x;
    inRun = ink;
  }
  return count;
}

// The lowest inked row of the columns left..right of a box; -1 for none.
int InkBottom(const uint8_t* page, int16_t width, int16_t height, const _engrect& box, int left, int right) {
  for (int y = box.bottom; y >= box.top; --y)
    for (int x = left; x <= right; ++x)
      if (ENG20GetImgPixel(page, width, height, x, y)) return y;
  return -1;
}

// The readings a quote's strokes take as one piece: letters, angle brackets, parentheses, and the at
// sign (a serif face's opening double quote read '@').
bool IsLetterLike(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '<' || c == '>' || c == '(' || c == ')' || c == '@';
}

// The signs a double quote's two strokes take as one piece (a fixed-pitch or a sloped serif face's
// opening mark read '#', a serif face's '&' or '9'). These stand on the baseline; read for a piece of
// two strokes that float, they are the quote, and a piece of one floating stroke read so is the
// cut-off top of a letter.
bool IsSignOfTwoStrokes(int c) { return c == '#' || c == '&' || c == '9'; }

template <typename Visit>
void ForEachWordChar(_regioninfo* regions, Visit visit) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo* c = w->chars; c; c = c->next)
          if (c->count > 0) visit(l, w, c);
}

template <typename Visit>
void ForEachChar(_regioninfo* regions, Visit visit) {
  ForEachWordChar(regions, [&](_lineinfo* l, _wordinfo*, _charinfo* c) { visit(l, c); });
}

// A list's bullet: a round blob of ink as wide as tall, each at least half the x-height, lying in the
// line's x-height rows and filling two thirds of its box or more. Its nearest template is a quote's
// (the bullets of a brochure scan read as "'"), and as a quote it counted among the page's opening
// marks, whose shape then refused the page's closing ones.
bool BulletBlob(const uint8_t* page, int16_t width, int16_t height, const _engrect& box, int xHeight, int baseline) {
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  if (2 * w < xHeight || 2 * h < xHeight || 4 * w < 3 * h || 4 * h < 3 * w) return false;
  const int tolerance = xHeight / 4;
  if (box.top < baseline - xHeight - tolerance || box.bottom > baseline + tolerance) return false;
  long ink = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) ink += ENG20GetImgPixel(page, width, height, x, y) != 0;
  return 3 * ink >= 2 * (long)w * h;
}

// Marks standing alone as a word (read as a quote, a comma, a period, or not read) that are a list's
// bullet leave as the bullet. So do the letters and digits that reach above the x-height or below the
// baseline, or are a stem never as wide as it is tall (a disc has taken the templates of 'K' and 'i'):
// the blob keeps to the x-height rows. So does a plus sign: its two strokes cross in its box and fill
// well under two thirds of it, as a disc's ink never does. The other small letters of the x-height
// keep their reading (see SolidBlob for the three with a counter).
bool MayBeBullet(uint16_t code) {
  if (code == 0 || code > 0xFF) return false;
  return strchr("'`\",.~+!bdfhijklqgpty", code) != nullptr || (code >= 'A' && code <= 'Z') ||
         (code >= '0' && code <= '9');
}

// The small letters of the x-height with a closed counter, 'a', 'e' and 'o', whose template a disc
// takes (an 'e', in serif faces from 8 to 14 pt), leave as the bullet where the blob has no hole:
// every white pixel of its box reaches the box's side through white. The eye of an 'e', the bowl of
// an 'a' and the counter of an 'o' are holes; a disc's rough edge is not. A single white pixel
// enclosed in the ink is a speck of the print, no counter.
bool SolidBlob(const uint8_t* page, int16_t width, int16_t height, const _engrect& box) {
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  if (w <= 2 || h <= 2) return true;
  // 1 ink, 2 white reached from the side; the stack holds each white pixel once at most.
  uint8_t* seen = (uint8_t*)calloc((size_t)w * h, 1);
  int* stack = (int*)malloc(sizeof(int) * (size_t)w * h);
  if (!seen || !stack) {  // no memory: the reading stays
    free(seen);
    free(stack);
    return false;
  }
  int top = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool ink = ENG20GetImgPixel(page, width, height, box.left + x, box.top + y) != 0;
      seen[y * w + x] = ink ? 1 : 0;
      if (!ink && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) {
        seen[y * w + x] = 2;
        stack[top++] = y * w + x;
      }
    }
  while (top > 0) {
    const int at = stack[--top];
    const int x = at % w, y = at / w;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h || seen[n[1] * w + n[0]] != 0) continue;
      seen[n[1] * w + n[0]] = 2;
      stack[top++] = n[1] * w + n[0];
    }
  }
  int enclosed = 0;
  for (int k = 0; k < w * h; ++k) enclosed += seen[k] == 0;
  free(seen);
  free(stack);
  return enclosed <= 1;
}

bool SmallLetter(uint16_t code) { return code == 'a' || code == 'e' || code == 'o'; }

// The first character of a word becomes a word of its own in front of the rest (false, the word left
// whole, when no memory is left for the new word).
bool SplitOffFirst(_lineinfo* l, _wordinfo* w) {
  _charinfo* first = w->chars;
  _wordinfo* rest = (_wordinfo*)malloc(sizeof(_wordinfo));
  if (!rest) return false;
  *rest = *w;
  rest->chars = first->next;
  rest->charCount = (int16_t)(w->charCount - 1);
  rest->spaceCount = 1;
  rest->box = rest->chars->box;
  for (const _charinfo* c = rest->chars->next; c; c = c->next) {
    rest->box.left = std::min(rest->box.left, c->box.left);
    rest->box.right = std::max(rest->box.right, c->box.right);
    rest->box.top = std::min(rest->box.top, c->box.top);
    rest->box.bottom = std::max(rest->box.bottom, c->box.bottom);
  }
  first->next = nullptr;
  w->charCount = 1;
  w->box = first->box;
  w->next = rest;
  ++l->wordCount;
  return true;
}

// A bullet that the word spacing joined to the first word of its item (a disc read '+', whose side
// bearings the spacing allows for, came out "+One") leaves as a word of its own.
void MarkBullets(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) {
      int xHeight = 0, baseline = 0;
      bool rows = false, measured = false;
      for (_wordinfo* w = l->words; w; w = w->next) {
        _charinfo* c = w->chars;
        const bool leading = w == l->words && w->charCount > 1 && c && c->next;
        if ((w->charCount != 1 && !leading) || !c || c->count <= 0) continue;
        const bool small = SmallLetter(c->code[0]);
        if (!small && !MayBeBullet(c->code[0])) continue;
        if (!measured) {
          rows = LineXRows(l, &xHeight, &baseline);
          measured = true;
        }
        if (!rows || !BulletBlob(page, width, height, c->box, xHeight, baseline)) continue;
        if (small && !SolidBlob(page, width, height, c->box)) continue;
        if (w->charCount == 1 || SplitOffFirst(l, w)) c->code[0] = kBullet;
      }
    }
}

}  // namespace

int PostProc_MedianOf(int* values, int n) {
  if (n <= 0) return 0;
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && values[j - 1] > values[j]; --j) {
      const int t = values[j];
      values[j] = values[j - 1];
      values[j - 1] = t;
    }
  return values[n / 2];
}

// The two strokes of a double quote that the segmentation handed over one by one, each read as a single
// quote: one-stroke quotes side by side in a word, on the same rows (within a pixel or two), with less
// than half a stroke's width between them, or less than a whole one where both are the turned commas of
// an opening mark (a sans face's at 10 pt leaves 3 columns between strokes 5 wide). A quote typed twice
// stands a letter gap apart, at least a stroke's width even in a fixed-pitch cell (in proportional
// faces at 8 to 14 pt, 1.75 strokes and more).
bool SingleStroke(const _charinfo* c) { return c->count > 0 && (c->code[0] == '\'' || c->code[0] == '`'); }

// A slash and the brackets rise above the x-height from the baseline or below it; a stroke read '/', '('
// or ')' shorter than three quarters of the x-height whose ink ends above its upper half is a quote's
// stroke (the first stroke of a fixed-pitch opening double quote came as a slash, a serif face's
// opening quote as a bracket). The shortness keeps the slashes and brackets of a turned line, whose
// ends stand above or below the line's middle rows, as they are.
void HighSlashesAreQuoteStrokes(_lineinfo* l) {
  int xHeight = 0, baseline = 0;
  bool measured = false, rows = false;
  for (_wordinfo* w = l->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next) {
      if (c->count <= 0 || (c->code[0] != '/' && c->code[0] != '(' && c->code[0] != ')')) continue;
      if (!measured) {
        rows = LineXRows(l, &xHeight, &baseline);
        measured = true;
      }
      const int h = c->box.bottom - c->box.top + 1;
      if (rows && 4 * h <= 3 * xHeight && FloatsHigh(c->box.bottom, xHeight, baseline)) c->code[0] = '\'';
    }
}

bool OpeningStrokeAt(const uint8_t* page, int16_t width, int16_t height, const _charinfo* c) {
  QuoteStroke stroke;
  return QuoteStrokes(page, width, height, c->box, &stroke, 1) == 1 && OpeningStroke(stroke);
}

void JoinDoubleQuotes(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) {
      HighSlashesAreQuoteStrokes(l);
      int32_t pitch = -1;  // twice the line's cell pitch, 0 for a proportional line; measured when needed
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo* c = w->chars; c && c->next; c = c->next) {
          _charinfo* d = c->next;
          if (!SingleStroke(c) || !SingleStroke(d)) continue;
          const int gap = d->box.left - c->box.right - 1;
          const int stroke = std::min(c->box.right - c->box.left + 1, d->box.right - d->box.left + 1);
          if (gap < 0 || abs(c->box.top - d->box.top) > 2 || abs(c->box.bottom - d->box.bottom) > 2) continue;
          const bool opening = 2 * gap >= stroke && gap < stroke && OpeningStrokeAt(page, width, height, c) &&
                               OpeningStrokeAt(page, width, height, d);
          if (2 * gap >= stroke && !opening) {
            // In a line set in cells a quote typed twice stands a cell from the other; the strokes of
            // one double quote share a cell, however wide the face leaves the gap between them.
            if (pitch < 0) pitch = WordsCellPitch(l);
            const int step = (d->box.left + d->box.right) - (c->box.left + c->box.right);
            if (pitch == 0 || 2 * step >= pitch) continue;
          }
          memset(c->code, 0, sizeof(c->code));
          c->code[0] = '"';
          c->count = 1;
          c->box.right = d->box.right;
          c->box.top = std::min(c->box.top, d->box.top);
          c->box.bottom = std::max(c->box.bottom, d->box.bottom);
          c->next = d->next;
          free(d);
          --w->charCount;
        }
    }
}

void PostProc_TypographicMarks(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height) {
  if (!regions || !page || width <= 0 || height <= 0) return;
  MarkBullets(regions, page, width, height);
  JoinDoubleQuotes(regions, page, width, height);
  const OpeningShape none;
  OpeningShape openings;
  int quotes = 0, opened = 0;
  QuoteStroke strokes[2];
  const _lineinfo* slanted = nullptr;  // the line whose slant is held
  bool italic = false;
  ForEachWordChar(regions, [&](_lineinfo* l, _wordinfo* w, _charinfo* c) {
    const bool quote = MostStrokesOf(c->code[0]) > 0;
    quotes += quote;
    if (!quote) return;
    const int n = QuoteShape(page, width, height, c, true, none, strokes);
    if (!n) {
      if (l != slanted) {
        slanted = l;
        italic = MostlyItalic(l);
      }
      // A wedge leaning back is no turned comma: it opens, but neither counts among nor shapes the
      // page's opening marks.
      if (italic && !AfterAlnum(w, c) && WedgeShape(page, width, height, l, c, true, strokes)) {
        c->code[0] = c->code[0] == '"' ? kLeftDouble : kLeftSingle;
      }
      return;
    }
    c->code[0] = c->code[0] == '"' ? kLeftDouble : kLeftSingle;
    ++opened;
    for (int i = 0; i < n; ++i) {
      openings.upper += strokes[i].upper;
      openings.lower += strokes[i].lower;
      openings.curl += strokes[i].Curl();
      ++openings.strokes;
    }
  });
  // Typeset text opens about as many quotes as it closes; a stray opening shape among many straight
  // quotes (a blurred or specked scan) makes no page of opening marks.
  if (opened > 0 && 8 * opened >= quotes) {
    openings.weight = (double)openings.lower / (double)openings.upper;
    openings.curl /= openings.strokes;
  } else {
    openings = none;
  }
  const _lineinfo* weighed = nullptr;  // the line whose slant is held
  bool sloped = false;
  ForEachChar(regions, [&](_lineinfo* l, _charinfo* c) {
    if (!MostStrokesOf(c->code[0])) return;
    if (l != weighed) {
      weighed = l;
      sloped = MostlyItalic(l);
    }
    if (((openings.strokes || !sloped) && QuoteShape(page, width, height, c, false, openings, strokes)) ||
        (sloped && WedgeShape(page, width, height, l, c, false, strokes)))
      c->code[0] = c->code[0] == '"' ? kRightDouble : kRightSingle;
  });
  const _lineinfo* measured = nullptr;  // the line whose x-height rows are held
  bool rows = false;
  int xHeight = 0, baseline = 0;
  int32_t pitch = 0;
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo* c = w->chars; c; c = c->next) {
          if (c->count <= 0 || (c->code[0] != '-' && c->code[0] != '.')) continue;
          if (l != measured) {
            measured = l;
            rows = LineXRows(l, &xHeight, &baseline);
            pitch = WordsCellPitch(l);
          }
          if (!rows) continue;
          if (c->code[0] == '-' && TildeWave(page, width, height, c->box)) c->code[0] = '~';
          else if (c->code[0] == '-') c->code[0] = DashOf(c->box.right - c->box.left + 1, xHeight, pitch);
          else if (w->charCount == 1 && RaisedDot(c->box, xHeight, baseline)) c->code[0] = kBullet;
        }
  // After the dashes: the arrow's shaft is a hyphen however long.
  SplitRightArrows(regions, page, width, height);
}

// The bottom row of a word's letters and digits other than `skip` (and the ligature's partner), their
// median: the baseline where the word stands, which on a turned page the line's median is not. -1
// with fewer than two of them.
int WordBaseline(const _wordinfo* w, const _charinfo* skip, const _charinfo* partner) {
  int bottoms[64], n = 0;
  for (const _charinfo* c = w->chars; c && n < 64; c = c->next) {
    const int code = c->code[0];
    if (c == skip || c == partner || c->count <= 0) continue;
    if ((code >= 'a' && code <= 'z' && !strchr("gjpqy", code)) || (code >= 'A' && code <= 'Z' && code != 'Q') ||
        (code >= '0' && code <= '9'))
      bottoms[n++] = c->box.bottom;
  }
  return n < 2 ? -1 : PostProc_MedianOf(bottoms, n);
}

void PostProc_RaisedQuotes(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height) {
  if (!regions || !page || width <= 0 || height <= 0) return;
  const _lineinfo* measured = nullptr;
  bool rows = false;
  int xHeight = 0, lineBaseline = 0;
  ForEachWordChar(regions, [&](_lineinfo* l, _wordinfo* w, _charinfo* c) {
    const int code = c->code[0];
    const bool ligature = code == 'f' && c->next && c->next->code[0] == 'f' && c->next->box.left == c->box.left &&
                          c->next->box.right == c->box.right;
    if (!IsLetterLike(code) && !IsSignOfTwoStrokes(code) && !ligature) return;
    if (l != measured) {
      measured = l;
      rows = LineXRows(l, &xHeight, &lineBaseline);
    }
    if (!rows || xHeight <= 0) return;
    const int baseline = WordBaseline(w, c, ligature ? c->next : nullptr);
    if (baseline < 0) return;
    int lefts[4], rights[4];
    const int runs = ColumnRuns(page, width, height, c->box, lefts, rights, 4);
    if (runs <= 0) return;
    // One or two strokes before the letter, high on the line, and the rest of the piece.
    int strokes = 0;
    while (strokes < 2 && strokes < runs &&
           FloatsHigh(InkBottom(page, width, height, c->box, lefts[strokes], rights[strokes]), xHeight, baseline))
      ++strokes;
    if (strokes == 0) return;
    const uint16_t quote = strokes == 2 ? '"' : '\'';
    if (!ligature) {
      // A letter read for the whole piece: all of it must float.
      if (strokes != runs || c->box.bottom - c->box.top + 1 > xHeight) return;
      if (IsSignOfTwoStrokes(code) && strokes != 2) return;
      memset(c->code, 0, sizeof(c->code));
      c->code[0] = quote;
      c->count = 1;
      return;
    }
    // The ligature read for a quote before an 'f': the quote's strokes and the letter part.
    if (strokes == runs) return;
    _charinfo* letter = c->next;
    memset(c->code, 0, sizeof(c->code));
    c->code[0] = quote;
    c->count = 1;
    c->box.right = (int16_t)rights[strokes - 1];
    c->box.bottom = (int16_t)InkBottom(page, width, height, c->box, lefts[0], rights[strokes - 1]);
    letter->box.left = (int16_t)lefts[strokes];
  });
}

void PostProc_DropSpecks(_regioninfo* regions) {
  for (_regioninfo* r = regions; r; r = r->next) {
    bool dropped = false;
    for (_lineinfo* l = r->lines; l; l = l->next) {
      int xHeight = 0, baseline = 0;
      if (!LineXRows(l, &xHeight, &baseline)) continue;
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo** at = &w->chars; *at;) {
          _charinfo* c = *at;
          const int across = c->box.right - c->box.left + 1, down = c->box.bottom - c->box.top + 1;
          // A period at most a column before the lower-case letter after it in its word is a piece
          // of that letter that a scan's threshold broke off (the tail of an 's'); the letter reads
          // without it, and a period before a letter stands a letter gap away.
          const _charinfo* next = c->next;
          const bool broken = c->count > 0 && c->code[0] == '.' && next && next->count > 0 &&
                              next->code[0] >= 'a' && next->code[0] <= 'z' && next->box.left - c->box.right <= 2 &&
                              next->box.top <= c->box.top && next->box.bottom >= c->box.bottom;
          if (!broken && (c->count <= 0 || 8 * (across > down ? across : down) > xHeight)) {
            at = &c->next;
            continue;
          }
          *at = c->next;
          free(c);
          w->charCount--;
          dropped = true;
        }
    }
    if (dropped) PostProc_DropEmpty(r);
  }
}

void PostProc_TallPeriods(_regioninfo* regions) {
  const _lineinfo* measured = nullptr;
  bool rows = false;
  int xHeight = 0, baseline = 0;
  ForEachWordChar(regions, [&](_lineinfo* l, _wordinfo* w, _charinfo* c) {
    if (c->code[0] != '.') return;
    int comma = -1;
    for (int k = 1; k < c->count && k < 10; ++k)
      if (c->code[k] == ',') comma = k;
    if (l != measured) {
      measured = l;
      rows = LineXRows(l, &xHeight, &baseline);
    }
    // Periods of the training faces are at most 0.38 x-heights tall and commas at least 0.33, and
    // only a comma reaches below the baseline; both signs are asked.
    if (!rows || 5 * (c->box.bottom - c->box.top + 1) < 2 * xHeight || c->box.bottom <= baseline + 1) return;
    if (comma < 0) {
      // The comma of a sloped serif face can match the period's template so closely that the comma is
      // no candidate at all: then its tail must reach an eighth of an x-height (two rows at least) below
      // the baseline of its own word, and its top stand in the lower half of the x-height.
      const int own = WordBaseline(w, c, nullptr), depth = xHeight / 8 > 2 ? xHeight / 8 : 2;
      if (own < 0 || c->box.bottom < own + depth || 2 * (own - c->box.top) > xHeight) return;
      comma = c->count < 10 ? c->count : 9;
      if (c->count < 10) ++c->count;
    }
    const uint16_t d = c->dist[0];
    c->code[comma] = '.';
    c->dist[comma] = c->dist[0];
    c->code[0] = ',';
    c->dist[0] = d;
  });
}
