// Chinese characters the segmentation cut apart, read again as one character by the Chinese
// classifier: short runs of doubtful half-width pieces in the Latin-run pass, and in every horizontal
// line a narrow left part (冫 of 冻, 氵 of 测) or right part (刂 of 別) cut off the rest of its
// character.
#include <stdlib.h>
#include <string.h>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "mixenglish.h"

namespace {

enum { GLYPH_BYTES = 64 * 64, MAX_RUN = 5, DOUBT_DIST = 70, NEIGHBOUR_DIST = 60 };

bool IsRunCode(uint16_t code) {
  return code >= CN_SINGLE_BYTE || (code > CN_ASCII_FIRST && code <= CN_ASCII_LAST && !InAsciiSpec(code));
}

bool Acceptable(uint16_t code) {
  return code < CN_ASCII_FIRST || (code >= CN_SYMBOL_FIRST && code <= CN_SYMBOL_LAST) || code == CN_ASCII_FIRST ||
         InAsciiSpec(code);
}

// The line's character at position i of the region's list.
_charinfocn* At(_regioninfocn* region, int i) {
  _charinfocn* c = region->lines ? region->lines->chars : nullptr;
  while (c && i-- > 0) c = c->next;
  return c;
}

// Cuts the window out of the strip and normalises it; 1 with the glyph, 0 when the window gives no
// glyph, -1004 when memory ran out.
int CutGlyph(const uint8_t* image, int width, int height, tagRECT win, uint8_t* glyph) {
  const int64_t B = (win.right + 8) / 8 - win.left / 8, rows = win.bottom - win.top + 1;
  uint8_t* packed = (uint8_t*)calloc((size_t)(B * rows), 1);
  uint8_t* bytes = (uint8_t*)calloc((size_t)(B * 8 * rows), 1);
  if (!packed || !bytes) {
    free(packed), free(bytes);
    return -1004;
  }
  GetImage(image, width, height, win, packed);
  for (int64_t y = 0; y < rows; ++y)
    for (int64_t x = 0; x < B * 8; ++x) bytes[y * B * 8 + x] = (packed[y * B + x / 8] >> (7 - x % 8)) & 1;
  const int ok = MVMP30_Normal_64Ex(glyph, bytes, (int)(B * 8), (int)rows);
  free(packed), free(bytes);
  return ok == 1 ? 1 : 0;
}

// Reads the window as one character: the number of candidates in *result, their distances rescaled
// to the scale of the line's records; 0 when the window gives no glyph, -1004 when memory ran out.
int ReadWindow(tagocrhandle* engine, const uint8_t* image, int width, int height, tagRECT win, uint8_t* glyph,
               MP30_CHAR_RESULT* result) {
  if (win.left < 0) win.left = 0;
  if (win.top < 0) win.top = 0;
  if (win.right > width - 1) win.right = width - 1;
  if (win.bottom > height - 1) win.bottom = height - 1;
  if (win.right < win.left || win.bottom < win.top) return 0;
  const int cut = CutGlyph(image, width, height, win, glyph);
  if (cut <= 0) return cut;
  uint8_t feature[64];
  MVMP30_EXTRACTFTR_CN(engine, glyph, feature);
  MVMP30_CHAR_RECG_64_EDOC(engine, feature, result);
  int k = 0;
  for (; k < CN_CANDIDATES && k < MP30_CANDIDATES && result->code[k] != 0xFFFF; ++k)
    result->distance[k] = (uint16_t)(result->code[k] >= 9578 && result->code[k] <= 9827 ? result->distance[k] / 5
                                                                                       : result->distance[k] / 4);
  return k;
}

// Radical pairs: the left piece at most this share of the line height wide (冫, 氵, 讠 and 彳 are a
// third of a character, 口 and 日 of 时 and 吗 under a half), at least half the line height tall
// (commas, full stops and quotation marks are not), the two pieces together at most this share of the
// character height wide with less than a sixth of the line height between them. The character height
// is the line height (the ink's, a little less than a character is wide), or the right part's height
// where that is taller: the short letters of a Latin word in the line lower the line height below
// its characters' (冻 after "Debian" in a Kai face, 31 pixels wide, beside a line height of 21 and
// characters 23 tall). The pieces of a Kai or Ming character on a scan (将, 個) often come out up to
// 1.4 times as wide as tall; wider pairs are mostly a letter and a whole character.
// A whole read at DOUBTFUL_WHOLE or more is no character (half glyphs and two-glyph merges read at a
// median of 63 to 65 on the model's scale, few above 90); one read below WELL_READ is read well.
enum {
  RADICAL_WIDTH_PCT = 55,
  PAIR_WIDTH_PCT = 140,
  PAIR_DIST = 60,
  SIGN_SLACK = 10,
  DOUBTFUL_WHOLE = 75,
  WELL_READ = 45
};

// `before` is the blank between the left piece and the record before it (the line height for the
// line's first record).
bool RadicalPair(const INDEX& a, const INDEX& b, int H, int before) {
  const int aw = a.sWidth, gap = b.wLeft - (a.wLeft + a.sWidth);
  const int span = b.wLeft + b.sWidth - a.wLeft;
  if (100 * aw > RADICAL_WIDTH_PCT * H || gap < 0 || 6 * gap >= H) return false;
  // A short piece may be the left dot of 忄 (情, 快 in a Hei face), cut off and read as 'I' or '，': a
  // stroke twice as tall as wide that nearly touches a Chinese character and ends above the foot of
  // the line, where a comma or full stop sits (a hyphen is wider than tall).
  // The left dot of 心 (息, 粗心 in a Kai face) sits lower, down to the foot, and is only about as
  // tall as wide (no less); it stands closer to its character than to the record before it. A comma
  // keeps to the character it follows: a full-width one stands half a character before the next, a
  // Latin one right behind its word. A letter ('c' of "cache" before an 'h' read as a Chinese class)
  // is no dot.
  const bool lowDot = 8 * gap <= H && a.sHeight >= aw && gap < before && !IsEngLetSn(a.code[0]) &&
                      !IsNumberSn(a.code[0]);
  const bool tallDot = 12 * gap <= H && a.sHeight >= 2 * aw && 4 * ((int)a.wTop + a.sHeight - (int)a.wLineTop) <= 3 * H;
  const bool dot = b.code[0] < CN_ASCII_FIRST && (tallDot || lowDot);
  if (2 * a.sHeight < H && !dot) return false;
  const int tall = b.sHeight > H ? b.sHeight : H;
  if (100 * span > PAIR_WIDTH_PCT * tall) return false;
  // Two strokes together narrower than a third of the line height (the stroke of 忄 cut in two) are
  // no character but a part of the next one; they are joined with it then.
  if (b.code[0] >= CN_ASCII_FIRST && 3 * span < H) return false;
  // The left piece was read as something no Chinese character is made of alone: a sign, a letter
  // or a Chinese class at a doubtful distance.
  return a.code[0] >= CN_ASCII_FIRST || a.dist[0] >= DOUBT_DIST;
}

// The mirror case: a narrow right part (刂 of 別, the stroke of 引) cut off the rest of its character
// and read as a bracket, a letter or a digit ("另]", "弓1"). The right piece is a stroke as tall as
// the line's characters, about a third of a character wide, it stands closer to the record before
// it than to the record after it (a closing bracket after a character keeps a blank before it as
// wide as the one after it, or wider) or the two fit in one character's place, and the left
// record, read as a Chinese class, is no whole character's width but nearly a character's height
// (另 of 別, 弓 of 引; a Latin letter read as a Chinese class beside a capital is shorter). `after`
// is the blank between the right piece and the record after it (the line height for the line's
// last record).
enum { RIGHT_PART_WIDTH_PCT = 80, RIGHT_PIECE_HEIGHT_PCT = 75 };

bool RightRadicalPair(const INDEX& a, const INDEX& b, int H, int after) {
  const int bw = b.sWidth, gap = b.wLeft - (a.wLeft + a.sWidth);
  const int span = b.wLeft + b.sWidth - a.wLeft;
  if (a.code[0] >= CN_ASCII_FIRST || 100 * a.sWidth > RIGHT_PART_WIDTH_PCT * H ||
      100 * a.sHeight < RIGHT_PIECE_HEIGHT_PCT * H)
    return false;
  if (100 * bw > RADICAL_WIDTH_PCT * H || 100 * b.sHeight < RIGHT_PIECE_HEIGHT_PCT * H) return false;
  // Some faces leave a wide blank inside such a character (the stroke of 引 a quarter of a character
  // right of 弓 in a Ming face, wider than the blank to the next character): the two then still fit
  // in one character's width, and the next record starts about a character's pitch after the left
  // part (a bracket takes a place of its own after its character).
  const bool close = 6 * gap < H && gap < after;
  const bool oneCell = span <= H && 3 * gap <= H && 4 * (span + after) <= 5 * H;
  if (gap < 0 || (!close && !oneCell)) return false;
  const int tall = a.sHeight > H ? a.sHeight : H;
  if (100 * span > PAIR_WIDTH_PCT * tall) return false;
  return b.code[0] >= CN_ASCII_FIRST || b.dist[0] >= DOUBT_DIST;
}

// A character cut down its middle into two touching halves, neither a narrow part (式 of a Ming face
// after a Latin run, cut into 工 with the foot of 弋 and the rest of 弋, read "i" and "V" or 爹 and 弋):
// both pieces stand nearly as tall as the line's characters, with next to no blank between them, they
// fit in one character's place together, and each reads as a sign, a letter or a Chinese class not
// read well. The whole is taken only when it reads well (under WELL_READ) and better than the left
// half.
bool HalvesPair(const INDEX& a, const INDEX& b, int H) {
  const int gap = b.wLeft - (a.wLeft + a.sWidth), span = b.wLeft + b.sWidth - a.wLeft;
  if (gap < 0 || 12 * gap > H) return false;
  if (100 * a.sHeight < RIGHT_PIECE_HEIGHT_PCT * H || 100 * b.sHeight < RIGHT_PIECE_HEIGHT_PCT * H) return false;
  const int tall = a.sHeight > b.sHeight ? a.sHeight : b.sHeight;
  if (4 * span < 3 * H || 100 * span > PAIR_WIDTH_PCT * (tall > H ? tall : H)) return false;
  // Brackets and bars stand as tall as the characters beside the signs between them ("[-]" before an
  // option, read as 囗 together).
  const auto bracket = [](const INDEX& r) {
    const int c = r.code[0];
    return c >= CN_ASCII_FIRST && c <= CN_ASCII_LAST && strchr("[](){}|", '!' + (c - CN_ASCII_FIRST)) != nullptr;
  };
  const auto doubtful = [](const INDEX& r) { return r.code[0] >= CN_ASCII_FIRST || r.dist[0] >= WELL_READ; };
  return doubtful(a) && doubtful(b) && !bracket(a) && !bracket(b);
}

// Whether column x of the packed strip has ink in rows y0..y1.
bool ColumnInk(const uint8_t* image, int width, int height, int x, int y0, int y1) {
  if (x < 0 || x >= width) return false;
  const size_t stride = ((size_t)width + 7) / 8;
  for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < height; ++y)
    if (image[(size_t)y * stride + (size_t)x / 8] & (0x80 >> (x & 7))) return true;
  return false;
}

// The first and last rows of ink in columns x0..x1 (rows y0..y1); false when there is none.
bool InkRows(const uint8_t* image, int width, int height, int x0, int x1, int y0, int y1, int* top, int* bottom) {
  *top = -1;
  for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < height; ++y)
    for (int x = x0; x <= x1; ++x)
      if (ColumnInk(image, width, height, x, y, y)) {
        if (*top < 0) *top = y;
        *bottom = y;
        break;
      }
  return *top >= 0;
}

// Gives a record the box left..right, top..bottom and the k candidates of a window's reading.
void SetRecord(INDEX* r, int left, int right, int top, int bottom, const MP30_CHAR_RESULT& read, int k) {
  r->wLeft = (uint16_t)left;
  r->sWidth = (int16_t)(right - left + 1);
  r->wTop = (uint16_t)top;
  r->sHeight = (int16_t)(bottom - top + 1);
  for (int j = 0; j < CN_CANDIDATES; ++j) {
    r->code[j] = j < k ? read.code[j] : (uint16_t)CN_CODE_END;
    r->dist[j] = j < k ? read.distance[j] : 0;
  }
}

// A record read as a Latin letter, or as small as a lower-case letter (no Chinese character but 一
// is under half the line height, and 一 is wider than a letter).
bool LetterBefore(const INDEX& r, int H) {
  return IsEngLetSn(r.code[0]) || (2 * r.sHeight <= H && 5 * r.sWidth <= 3 * H);
}

// A Latin letter and the narrow left part of the Chinese character after it, taken by the
// segmentation as one character ("r" and 氵 of 河 after "ba" read 诊, "n" and 氵 of 沖 read 吋): the
// record follows a letter, its ink ends in a narrow piece as tall as a character, apart from the
// rest by blank columns, the rest is no larger than a letter, and the next record lies close behind.
// The two read better apart when the narrow piece with the next record reads as one Chinese
// character well, better than the record did and not clearly worse than the next record alone
// (中 of 沖 reads as a character itself). The record is then the letter and the next record the
// whole character; the Latin-run pass reads the letter with its word. A line of two text rows run
// together makes letter-sized pieces of everything; its wholes read no better than doubtfully.
void SplitLetterFromRadical(tagocrhandle* engine, const uint8_t* image, int width, int height, INDEX* records,
                            int count, uint8_t* glyph, int* rc) {
  MP30_CHAR_RESULT left, whole;
  for (int i = 1; i + 1 < count && *rc == 0; ++i) {
    INDEX& a = records[i];
    INDEX& b = records[i + 1];
    const int H = a.wLineHeight;
    if (H <= 0 || !LetterBefore(records[i - 1], H) || a.code[0] >= CN_ASCII_FIRST || b.code[0] >= CN_ASCII_FIRST)
      continue;
    const int x0 = a.wLeft, x1 = a.wLeft + a.sWidth - 1, y0 = a.wTop, y1 = a.wTop + a.sHeight - 1;
    const int gapAfter = b.wLeft - (x1 + 1);
    if (gapAfter < 0 || 6 * gapAfter >= H) continue;
    // The last blank columns inside the record part the letter from the radical.
    int cut = x1;
    while (cut > x0 && ColumnInk(image, width, height, cut, y0, y1)) --cut;
    if (cut <= x0) continue;
    int letterEnd = cut;
    while (letterEnd > x0 && !ColumnInk(image, width, height, letterEnd, y0, y1)) --letterEnd;
    if (letterEnd <= x0 && !ColumnInk(image, width, height, x0, y0, y1)) continue;
    const int radLeft = cut + 1, radWidth = x1 - cut;
    int rt = 0, rb = 0, lt = 0, lb = 0;
    if (!InkRows(image, width, height, radLeft, x1, y0, y1, &rt, &rb) ||
        !InkRows(image, width, height, x0, letterEnd, y0, y1, &lt, &lb))
      continue;
    if (100 * radWidth > RADICAL_WIDTH_PCT * H || 2 * (rb - rt + 1) < H || lb - lt + 1 > H || letterEnd - x0 + 1 > H)
      continue;
    const int top = rt < b.wTop ? rt : b.wTop;
    const int bottom = rb > b.wTop + b.sHeight - 1 ? rb : b.wTop + b.sHeight - 1;
    memset(&whole, 0xFF, sizeof(whole));
    const int k =
        ReadWindow(engine, image, width, height, tagRECT{radLeft, top, b.wLeft + b.sWidth - 1, bottom}, glyph, &whole);
    if (k < 0) *rc = -1004;
    if (k <= 0 || whole.code[0] >= CN_ASCII_FIRST || whole.distance[0] >= WELL_READ ||
        whole.distance[0] >= b.dist[0] + SIGN_SLACK || whole.distance[0] >= a.dist[0])
      continue;
    memset(&left, 0xFF, sizeof(left));
    const int kl = ReadWindow(engine, image, width, height, tagRECT{x0, lt, letterEnd, lb}, glyph, &left);
    if (kl < 0) *rc = -1004;
    if (kl <= 0) continue;
    SetRecord(&b, radLeft, b.wLeft + b.sWidth - 1, top, bottom, whole, k);
    SetRecord(&a, x0, letterEnd, lt, lb, left, kl);
    b.wMark |= CN_WHOLE_GLYPH;
  }
}

// A narrow left part cut off, and the rest of its character cut again inside the next character
// (冫 | 中 and the top left of 突 | the rest of 突, in a Kai face: "；业尖", "柑哭"): the left part
// reads as a sign or doubtfully, the middle record doubtfully, and the pair of them is no character
// though it may read as one (粑). The line is cut once more where the fewest pixels stand in a column
// between RECUT_FROM_PCT and RECUT_TO_PCT of the line height from the left part's start (the nearest
// to one line height on a tie); the two windows are taken when each reads as a Chinese character
// and the right one better than the record it replaces. Tried before the radical pairs, which would
// otherwise join the left part with the middle record.
// The record after the middle one may itself hold the rest of the next character and the left part
// of the one after it (the rest of 突 and 白 of 的 read 颠, then 勺 read ')'): the right window is
// then more than a character wide. It is cut again the same way, a character's width after the
// first cut, and the rest is read with a narrow sign or doubtful piece right behind it; the three
// windows are taken when each reads as a Chinese character and the last one better than the
// record it replaces. Otherwise the two windows are tried as before.
enum { RECUT_FROM_PCT = 90, RECUT_TO_PCT = 125 };

int ColumnInkCount(const uint8_t* image, int width, int height, int x, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) n += ColumnInk(image, width, height, x, y, y) ? 1 : 0;
  return n;
}

// The column in from..to (before `before`) with the fewest ink pixels in rows y0..y1, the nearest to
// `aim` on a tie; -1 when the range is empty.
int FewestInkColumn(const uint8_t* image, int width, int height, int from, int to, int before, int after, int aim,
                    int y0, int y1) {
  int best = -1, bestInk = 1 << 30;
  for (int x = from; x <= to && x < before; ++x) {
    if (x <= after) continue;
    const int ink = ColumnInkCount(image, width, height, x, y0, y1);
    const int off = x < aim ? aim - x : x - aim;
    const int bestOff = best < aim ? aim - best : best - aim;
    if (ink < bestInk || (ink == bestInk && off < bestOff)) best = x, bestInk = ink;
  }
  return best;
}

// The three windows of a re-cut whose right window is more than a character wide (above); true
// when they were taken, the records a, b and c then holding them and the piece after c, when it
// joined the last window, removed.
bool RecutThreeWays(tagocrhandle* engine, const uint8_t* image, int width, int height, INDEX* records, int* count,
                    int i, int best, const MP30_CHAR_RESULT& first, int k1, int t1, int b1, uint8_t* glyph, int* rc) {
  INDEX& a = records[i];
  INDEX& b = records[i + 1];
  INDEX& c = records[i + 2];
  const int H = a.wLineHeight;
  const int cRight = c.wLeft + c.sWidth - 1;
  if (100 * (cRight - best) <= RECUT_TO_PCT * H) return false;
  int right = cRight, joined = 0, top3 = c.wTop, bottom3 = c.wTop + c.sHeight - 1;
  if (i + 3 < *count) {
    const INDEX& d = records[i + 3];
    const int gap = d.wLeft - (c.wLeft + c.sWidth);
    if (gap >= 0 && 6 * gap < H && 100 * d.sWidth <= RADICAL_WIDTH_PCT * H &&
        (d.code[0] >= CN_ASCII_FIRST || d.dist[0] >= DOUBT_DIST)) {
      right = d.wLeft + d.sWidth - 1, joined = 1;
      if (d.wTop < top3) top3 = d.wTop;
      if (d.wTop + d.sHeight - 1 > bottom3) bottom3 = d.wTop + d.sHeight - 1;
    }
  }
  const int y0 = a.wLineTop, y1 = a.wLineTop + H - 1;
  const int start = best + 1;
  const int cut = FewestInkColumn(image, width, height, start + RECUT_FROM_PCT * H / 100, start + RECUT_TO_PCT * H / 100,
                                  cRight, c.wLeft, start + H, y0 - H / 4, y1 + H / 4);
  if (cut < 0) return false;
  const int top2 = b.wTop < c.wTop ? b.wTop : c.wTop;
  const int bottom2 = b.wTop + b.sHeight > c.wTop + c.sHeight ? b.wTop + b.sHeight - 1 : c.wTop + c.sHeight - 1;
  int t2 = 0, b2 = 0, t3 = 0, b3 = 0;
  if (!InkRows(image, width, height, start, cut - 1, top2, bottom2, &t2, &b2) ||
      !InkRows(image, width, height, cut + 1, right, top3, bottom3, &t3, &b3))
    return false;
  int left3 = cut + 1;
  while (left3 < right && !ColumnInk(image, width, height, left3, t3, b3)) ++left3;
  MP30_CHAR_RESULT second, third;
  memset(&second, 0xFF, sizeof(second));
  memset(&third, 0xFF, sizeof(third));
  const int k2 = ReadWindow(engine, image, width, height, tagRECT{start, t2, cut - 1, b2}, glyph, &second);
  if (k2 < 0) *rc = -1004;
  if (k2 <= 0 || second.code[0] >= CN_ASCII_FIRST || second.distance[0] >= PAIR_DIST) return false;
  const int k3 = ReadWindow(engine, image, width, height, tagRECT{left3, t3, right, b3}, glyph, &third);
  if (k3 < 0) *rc = -1004;
  if (k3 <= 0 || third.code[0] >= CN_ASCII_FIRST || third.distance[0] >= PAIR_DIST || third.distance[0] >= c.dist[0])
    return false;
  SetRecord(&c, left3, right, t3, b3, third, k3);
  SetRecord(&b, start, cut - 1, t2, b2, second, k2);
  SetRecord(&a, a.wLeft, best - 1, t1, b1, first, k1);
  a.wMark |= CN_WHOLE_GLYPH;
  b.wMark |= CN_WHOLE_GLYPH;
  c.wMark |= CN_WHOLE_GLYPH;
  if (joined) {
    memmove(&records[i + 3], &records[i + 4], (size_t)(*count - i - 4) * sizeof(INDEX));
    --*count;
  }
  for (int j = 0; j < *count; ++j) records[j].bIndexInLine = (uint8_t)j;
  return true;
}

void RecutAfterRadical(tagocrhandle* engine, const uint8_t* image, int width, int height, INDEX* records, int* count,
                       uint8_t* glyph, int* rc) {
  MP30_CHAR_RESULT first, second;
  for (int i = 0; i + 2 < *count && *rc == 0; ++i) {
    INDEX& a = records[i];
    INDEX& b = records[i + 1];
    const INDEX& c = records[i + 2];
    const int H = a.wLineHeight;
    if (H <= 0) continue;
    const int aw = a.sWidth, gap = b.wLeft - (a.wLeft + a.sWidth), gap2 = c.wLeft - (b.wLeft + b.sWidth);
    if (100 * aw > RADICAL_WIDTH_PCT * H || 2 * a.sHeight < H || gap < 0 || 6 * gap >= H || gap2 < 0 || 6 * gap2 >= H)
      continue;
    if (!(a.code[0] >= CN_ASCII_FIRST || a.dist[0] >= DOUBT_DIST) || b.code[0] >= CN_ASCII_FIRST ||
        b.dist[0] < PAIR_DIST || c.code[0] >= CN_ASCII_FIRST)
      continue;
    const int bRight = b.wLeft + b.sWidth - 1;
    const int from = a.wLeft + RECUT_FROM_PCT * H / 100, to = a.wLeft + RECUT_TO_PCT * H / 100;
    // The cut must fall inside the middle record: a cut at its end is the segmentation's own.
    if (bRight <= from) continue;
    const int y0 = a.wLineTop, y1 = a.wLineTop + H - 1;
    const int best = FewestInkColumn(image, width, height, from, to, bRight, b.wLeft, a.wLeft + H, y0 - H / 4, y1 + H / 4);
    if (best < 0) continue;
    const int top = a.wTop < b.wTop ? a.wTop : b.wTop;
    const int bottom1 = a.wTop + a.sHeight > b.wTop + b.sHeight ? a.wTop + a.sHeight - 1 : b.wTop + b.sHeight - 1;
    const int top2 = b.wTop < c.wTop ? b.wTop : c.wTop;
    const int bottom2 = b.wTop + b.sHeight > c.wTop + c.sHeight ? b.wTop + b.sHeight - 1 : c.wTop + c.sHeight - 1;
    memset(&first, 0xFF, sizeof(first));
    memset(&second, 0xFF, sizeof(second));
    const int k1 = ReadWindow(engine, image, width, height, tagRECT{a.wLeft, top, best - 1, bottom1}, glyph, &first);
    if (k1 < 0) *rc = -1004;
    if (k1 <= 0 || first.code[0] >= CN_ASCII_FIRST || first.distance[0] >= PAIR_DIST) continue;
    int t1 = 0, b1 = 0;
    if (!InkRows(image, width, height, a.wLeft, best - 1, top, bottom1, &t1, &b1)) continue;
    if (RecutThreeWays(engine, image, width, height, records, count, i, best, first, k1, t1, b1, glyph, rc)) continue;
    if (*rc != 0) continue;
    const int k2 = ReadWindow(engine, image, width, height, tagRECT{best + 1, top2, c.wLeft + c.sWidth - 1, bottom2},
                              glyph, &second);
    if (k2 < 0) *rc = -1004;
    if (k2 <= 0 || second.code[0] >= CN_ASCII_FIRST || second.distance[0] >= PAIR_DIST ||
        second.distance[0] >= c.dist[0])
      continue;
    // Rows of each window as the ink gives them.
    int t2 = 0, b2 = 0;
    if (!InkRows(image, width, height, best + 1, c.wLeft + c.sWidth - 1, top2, bottom2, &t2, &b2)) continue;
    SetRecord(&b, best + 1, c.wLeft + c.sWidth - 1, t2, b2, second, k2);
    SetRecord(&a, a.wLeft, best - 1, t1, b1, first, k1);
    a.wMark |= CN_WHOLE_GLYPH;
    b.wMark |= CN_WHOLE_GLYPH;
    memmove(&records[i + 2], &records[i + 3], (size_t)(*count - i - 3) * sizeof(INDEX));
    --*count;
    for (int j = 0; j < *count; ++j) records[j].bIndexInLine = (uint8_t)j;
  }
}

// A record whose rows leave out ink of its own columns within the line (the dot on top of 突 taken
// for a speck: the rest reads 哭), at least an eighth of the line height of it, and that reads only
// doubtfully is read again with that ink; the reading is taken when it is a Chinese character read
// well and clearly better than the record's.
void ReadWithOwnInk(tagocrhandle* engine, const uint8_t* image, int width, int height, INDEX* records, int count,
                    uint8_t* glyph, int* rc) {
  MP30_CHAR_RESULT read;
  for (int i = 0; i < count && *rc == 0; ++i) {
    INDEX& r = records[i];
    const int H = r.wLineHeight;
    if (H <= 0 || r.code[0] >= CN_ASCII_FIRST || r.dist[0] < WELL_READ) continue;
    const int left = r.wLeft, right = r.wLeft + r.sWidth - 1, bottom = r.wTop + r.sHeight - 1;
    int t = 0, b = 0;
    if (!InkRows(image, width, height, left, right, r.wLineTop, r.wLineTop + H - 1, &t, &b)) continue;
    // A row or two of a scan's ragged edge is no left-out part.
    const int above = r.wTop - t, below = b - bottom;
    if (8 * ((above > 0 ? above : 0) + (below > 0 ? below : 0)) < H) continue;
    if (t > r.wTop) t = r.wTop;
    if (b < bottom) b = bottom;
    memset(&read, 0xFF, sizeof(read));
    const int k = ReadWindow(engine, image, width, height, tagRECT{left, t, right, b}, glyph, &read);
    if (k < 0) *rc = -1004;
    if (k <= 0 || read.code[0] >= CN_ASCII_FIRST || read.distance[0] >= WELL_READ ||
        read.distance[0] + SIGN_SLACK > r.dist[0])
      continue;
    SetRecord(&r, left, right, t, b, read, k);
  }
}

}  // namespace

int MergeSplitRadicals(tagocrhandle* engine, const uint8_t* image, int width, int height, INDEX* records,
                       int* count) {
  if (!engine || !image || !records || !count || width <= 0 || height <= 0) return -1005;
  uint8_t* glyph = (uint8_t*)malloc(GLYPH_BYTES);
  if (!glyph) return -1004;
  MP30_CHAR_RESULT result;
  int rc = 0;
  ReadWithOwnInk(engine, image, width, height, records, *count, glyph, &rc);
  if (rc != 0) {
    free(glyph);
    return rc;
  }
  SplitLetterFromRadical(engine, image, width, height, records, *count, glyph, &rc);
  if (rc != 0) {
    free(glyph);
    return rc;
  }
  RecutAfterRadical(engine, image, width, height, records, count, glyph, &rc);
  if (rc != 0) {
    free(glyph);
    return rc;
  }
  for (int i = 0; i + 1 < *count; ++i) {
    INDEX& a = records[i];
    const INDEX& b = records[i + 1];
    const int H = a.wLineHeight;
    const int before = i > 0 ? a.wLeft - (records[i - 1].wLeft + records[i - 1].sWidth) : H;
    const int after = i + 2 < *count ? records[i + 2].wLeft - (b.wLeft + b.sWidth) : H;
    if (H <= 0) continue;
    // The piece cut off its character and the part it belongs to: the left piece of a radical pair,
    // or the right piece of the mirror case.
    const bool leftPiece = RadicalPair(a, b, H, before);
    const bool rightPiece = !leftPiece && RightRadicalPair(a, b, H, after);
    const bool halves = !leftPiece && !rightPiece && HalvesPair(a, b, H);
    if (!leftPiece && !rightPiece && !halves) continue;
    const INDEX& piece = leftPiece ? a : b;
    const INDEX& part = leftPiece ? b : a;
    const int top = a.wTop < b.wTop ? a.wTop : b.wTop;
    const int bottom = a.wTop + a.sHeight > b.wTop + b.sHeight ? a.wTop + a.sHeight - 1 : b.wTop + b.sHeight - 1;
    memset(&result, 0xFF, sizeof(result));
    int k =
        ReadWindow(engine, image, width, height, tagRECT{a.wLeft, top, b.wLeft + b.sWidth - 1, bottom}, glyph, &result);
    if (k < 0) {
      free(glyph);
      return -1004;
    }
    // The whole glyph must read as a Chinese character, well, and better than the part (the right
    // part of a left piece, the left part of a right piece) did.
    // A piece read as a sign or a letter stands beside a Chinese character only when it is part
    // of it, so the whole may read a little worse than a part that is a character itself; the
    // more so when nearly no blank lies between them.
    // When the part itself reads no better than a doubtful whole would, the choice is between
    // a sign beside a doubtful character and one character read about as well: the whole is taken up
    // to the part's distance and the slack (順 in a Kai face: ')' and 頂 at 60, the whole at 62).
    const int gap = b.wLeft - (a.wLeft + a.sWidth);
    const int slack = piece.code[0] < CN_ASCII_FIRST ? 0 : 12 * gap <= H ? 2 * SIGN_SLACK : SIGN_SLACK;
    int limit = PAIR_DIST;
    if (halves)
      limit = WELL_READ;
    else if (piece.code[0] >= CN_ASCII_FIRST && part.code[0] < CN_ASCII_FIRST && part.dist[0] >= PAIR_DIST)
      limit = part.dist[0] + slack < DOUBTFUL_WHOLE ? part.dist[0] + slack : DOUBTFUL_WHOLE;
    auto whole = [&](int kk, const MP30_CHAR_RESULT& r) {
      return kk > 0 && r.code[0] < CN_ASCII_FIRST && r.distance[0] < limit &&
             (part.code[0] >= CN_ASCII_FIRST || r.distance[0] < part.dist[0] + slack);
    };
    // A left part cut into more than one piece (the dot of 忄 of 快 apart from its stroke, the stroke
    // apart from the rest in a Kai face: "I" "p" "{" or "I" "]" "[" before 夬): the whole is tried
    // again from the first of up to two narrow pieces that stand before the piece with next to no
    // blank between them, a sign or a letter each, and no wider together than a pair may be; that
    // whole must read well (three letters of a Latin word may read as a character doubtfully).
    int first = i, wholeTop = top, wholeBottom = bottom;
    if (leftPiece && (!whole(k, result) || result.distance[0] >= WELL_READ)) {
      int j = i;
      while (j > 0 && i - j < 2) {
        const INDEX& p = records[j - 1];
        const int pg = records[j].wLeft - (p.wLeft + p.sWidth);
        const int tall = b.sHeight > H ? b.sHeight : H;
        if (pg < 0 || 12 * pg > H || 100 * p.sWidth > RADICAL_WIDTH_PCT * H || p.code[0] < CN_ASCII_FIRST ||
            100 * (b.wLeft + b.sWidth - p.wLeft) > PAIR_WIDTH_PCT * tall)
          break;
        --j;
      }
      for (int s = i - 1; s >= j && first == i; --s) {
        const INDEX& p = records[s];
        const int t = p.wTop < top ? p.wTop : top;
        const int bt = p.wTop + p.sHeight - 1 > bottom ? p.wTop + p.sHeight - 1 : bottom;
        MP30_CHAR_RESULT wider;
        memset(&wider, 0xFF, sizeof(wider));
        const int kw =
            ReadWindow(engine, image, width, height, tagRECT{p.wLeft, t, b.wLeft + b.sWidth - 1, bt}, glyph, &wider);
        if (kw < 0) {
          free(glyph);
          return -1004;
        }
        if (whole(kw, wider) && wider.distance[0] < WELL_READ &&
            (!whole(k, result) || wider.distance[0] < result.distance[0]))
          result = wider, k = kw, first = s, wholeTop = t, wholeBottom = bt;
      }
    }
    if (!whole(k, result)) continue;
    const bool chinesePart = part.code[0] < CN_ASCII_FIRST;
    const bool latinPiece = IsEngLetSn(piece.code[0]) || IsNumberSn(piece.code[0]);
    const int left = records[first].wLeft, right = b.wLeft + b.sWidth;
    if (first < i) {
      memmove(&records[first], &records[i], (size_t)(*count - i) * sizeof(INDEX));
      *count -= i - first;
      i = first;
    }
    INDEX& w = records[i];
    w.wLeft = (uint16_t)left;
    w.sWidth = (int16_t)(right - left);
    w.wTop = (uint16_t)wholeTop;
    w.sHeight = (int16_t)(wholeBottom - wholeTop + 1);
    // A whole made of a sign or a doubtful piece and a Chinese part is a Chinese character; a letter
    // or a digit read together with its neighbours ("r.g" of "foo.tar.gz" as 壓) may still be Latin.
    if (chinesePart && !latinPiece) w.wMark |= CN_WHOLE_GLYPH;
    for (int j = 0; j < CN_CANDIDATES; ++j) {
      w.code[j] = j < k ? result.code[j] : (uint16_t)CN_CODE_END;
      w.dist[j] = j < k ? result.distance[j] : 0;
    }
    memmove(&records[i + 1], &records[i + 2], (size_t)(*count - i - 2) * sizeof(INDEX));
    --*count;
    for (int j = 0; j < *count; ++j) records[j].bIndexInLine = (uint8_t)j;
  }
  free(glyph);
  return 0;
}

int FindSplitRuns(const _charproperty* props, const uint8_t* west, int n, int64_t lineHeight, SplitRun* runs) {
  int found = 0;
  int s = -1, L = 0, m = 400;
  bool note = false;
  for (int i = 0; i <= n; ++i) {
    if (i < n && IsRunCode(props[i].code)) {
      if (s < 0) s = i, L = 0, m = 400, note = false;
      if (props[i].dist >= DOUBT_DIST) ++L;
      if (west[i]) note = true;
      if (props[i].dist < m) m = props[i].dist;
      continue;
    }
    if (s < 0) continue;
    const int first = s, e = i - 1, r = e - s + 1;
    const bool endsLine = i == n;
    s = -1;
    if (r > MAX_RUN || note) continue;
    if (first > 0 && props[first - 1].dist >= NEIGHBOUR_DIST && !endsLine && props[e + 1].dist >= NEIGHBOUR_DIST)
      continue;
    if (!(L >= 1 && (r - L <= 1 || 2 * L >= r))) continue;
    if (r == 1 && 3 * (props[first].box.right - props[first].box.left + 1) < lineHeight) continue;
    runs[found++] = {first, e, m};
  }
  return found;
}

int ReRecgIdx(tagocrhandle* engine, unsigned char* image, int width, int height, tagRECT, INDEX* records,
              int* count, __pGlobal_var* work) {
  if (!engine || !image || !records || !count || !work || width < 0 || height < 0) return -1005;
  const int N = *count < CN_PASS_CHARS ? (*count > 0 ? *count : 0) : CN_PASS_CHARS;
  if (N == 0 || width == 0 || height == 0) return 0;
  uint8_t* glyph = (uint8_t*)malloc(GLYPH_BYTES);
  if (!glyph) return -1004;
  _regioninfocn* region = nullptr;
  if (TransINDEX2RgnInfo(records, N, &region, work) != 0 || !region) {
    free(glyph);
    return -1004;
  }
  region->vertical = 0;
  _charproperty props[CN_PASS_CHARS];
  uint8_t west[CN_PASS_CHARS];
  int i = 0;
  for (_charinfocn* c = region->lines->chars; c && i < N; c = c->next, ++i) {
    props[i].box = {c->left, c->top, c->right, c->bottom};
    props[i].dist = c->dist[0];
    props[i].code = c->code[0];
    west[i] = (c->flags & CN_WESTERN_READ) ? 1 : 0;
  }
  const int n = i;
  MP30_CHAR_RESULT result;
  memset(&result, 0xFF, sizeof(result));
  SplitRun runs[CN_PASS_CHARS];
  const int found = FindSplitRuns(props, west, n, records[0].wLineHeight, runs);
  int removed = 0, rc = 0;
  for (int q = 0; q < found && rc == 0; ++q) {
    const int first = runs[q].first, e = runs[q].last, r = e - first + 1, m = runs[q].minDist;
    const bool endsLine = e == n - 1;
    int64_t top = props[first].box.top, bottom = props[first].box.bottom;
    for (int k = first; k <= e; ++k) {
      if (props[k].box.top < top) top = props[k].box.top;
      if (props[k].box.bottom > bottom) bottom = props[k].box.bottom;
    }
    // The pieces of one cut-apart character lie within one character's width: a run wider than the
    // radical pairs' bound (the line height, or the run's own height where taller) holds several
    // glyphs, and the classifier squeezes any window into its square and answers with a character
    // ("v2" of a vertical column read as one character at 41). The strip is as high as the line
    // or higher; a column's records keep its length as their line height.
    const int64_t span = props[e].box.right - props[first].box.left + 1;
    const int64_t lineHeight = records[0].wLineHeight < height ? records[0].wLineHeight : height;
    const int64_t tall = bottom - top + 1 > lineHeight ? bottom - top + 1 : lineHeight;
    if (100 * span > PAIR_WIDTH_PCT * tall) continue;
    // The cut window comes from the records: ReadWindow keeps it inside the strip.
    const tagRECT win = {props[first].box.left, top, endsLine ? width - 1 : props[e + 1].box.left, bottom};
    const int k = ReadWindow(engine, image, width, height, win, glyph, &result);
    if (k < 0) rc = -1004;
    if (k <= 0) continue;  // a window that gives no glyph leaves only its own run unread
    if (k == 0 || result.distance[0] >= (m > 60 ? m : 60) || !Acceptable(result.code[0])) continue;
    _charinfocn* head = At(region, first - removed);
    if (!head) continue;
    head->right = props[e].box.right;
    head->top = top;
    head->bottom = bottom;
    head->count = (uint16_t)k;
    for (int j = 0; j < CN_CANDIDATES; ++j) {
      head->code[j] = j < k ? result.code[j] : (uint16_t)CN_CODE_END;
      head->dist[j] = j < k ? result.distance[j] : 0;
    }
    for (int j = 0; j < r - 1 && head->next; ++j) {
      _charinfocn* gone = head->next;
      head->next = gone->next;
      FreeChar(gone);
    }
    removed += r - 1;
  }
  free(glyph);
  if (rc != 0) {
    DeleteRgn_Cn(region);
    return rc;
  }
  region->vertical = work->nMode == CN_MODE_HORIZONTAL ? 0 : 1;
  region->lines->count = (int16_t)CountCharNum(region->lines->chars);
  rc = TransRgn2INDEX(region, records, count);
  DeleteRgn_Cn(region);
  return rc;
}
