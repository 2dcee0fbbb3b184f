// Look-alike rules settled on the normalised 64 x 64 glyph right after classification: 2 and ？,
// 7 and ？, … and 一, ． and o, 『 and quotation marks, 】 and 1, by runs and projections of ink.
#include <stdlib.h>

#include "line_postproc.h"

namespace {

// The glyph has one byte per pixel here, not packed bits. A run starts at ink with no ink to its
// left, so 0 1 1 0 1 gives 2.
int RowRuns(const uint8_t* img, int width, int y) {
  int runs = 0;
  for (int x = 0; x < width; ++x)
    if (img[(size_t)y * width + x] != 0 && (x == 0 || img[(size_t)y * width + x - 1] == 0)) ++runs;
  return runs;
}

// Counts pixels equal to 1, while RowRuns takes any nonzero value as ink; the two agree on a 0/1
// glyph.
int RowCount(const uint8_t* img, int width, int y) {
  int n = 0;
  for (int x = 0; x < width; ++x) n += img[(size_t)y * width + x] == 1;
  return n;
}

int ColumnCount(const uint8_t* img, int width, int height, int x, int fromRow) {
  int n = 0;
  for (int y = fromRow; y < height; ++y) n += img[(size_t)y * width + x] == 1;
  return n;
}

// New best from slot `slot`: the old best takes that slot, and the distances follow the rule that a
// promoted candidate gets the old second distance.
void Promote(tagINDEX* r, int slot) {
  const uint16_t old = r->code[0];
  r->code[0] = r->code[slot];
  r->code[slot] = old;
  const uint16_t second = r->dist[1];
  r->dist[0] = second;
  // Keeps the new second at least 20 behind: an old second distance of 30 gives 30 and 59, one of
  // 50 gives 50 and 70. The sum is capped to fit 16 bits.
  r->dist[1] = second < 40 ? 59 : (uint16_t)(second + 20 > 65535 ? 65535 : second + 20);
}

// New best class that may not be among the candidates: the old best goes to slot 1.
void PromoteNew(tagINDEX* r, uint16_t cls, bool keepEmptySlot) {
  const uint16_t old = r->code[0];
  r->code[0] = cls;
  // With keepEmptySlot an end code in slot 1 stays, so the old best is dropped rather than listed;
  // the distances change either way.
  if (!(keepEmptySlot && r->code[1] == CN_CODE_END)) r->code[1] = old;
  const uint16_t second = r->dist[1];
  r->dist[0] = second;
  r->dist[1] = second < 40 ? 59 : (uint16_t)(second + 20 > 65535 ? 65535 : second + 20);
}

void TopSwapWithDistances(tagINDEX* r, uint16_t best, uint16_t second) {
  r->code[0] = best;
  r->code[1] = second;
  // Must run before dist[0] is lowered, as the old best distance becomes the second: 50 turns into
  // 30 and 50, 15 into 0 and 15.
  r->dist[1] = r->dist[0];
  r->dist[0] = r->dist[0] > 20 ? (uint16_t)(r->dist[0] - 20) : 0;
}

}  // namespace

// Width of the span from the first to the last inked column in the lower half (rows 32 to 63 of
// 64), gaps included. A blank lower half gives 1, bad input -1.
int ProjectXHalf(const uint8_t* img, int width, int height) {
  if (img == NULL || width <= 0 || height <= 0) return -1;
  int first = -1, last = 0;
  for (int x = 0; x < width; ++x)
    if (ColumnCount(img, width, height, x, (height + 1) / 2) > 0) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0) first = 0;
  return last - first + 1;
}

// Counts bands of inked rows parted by blank rows; exactly two bands, such as a stroke above a
// separate dot, give 9608.
int Is7torQ(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int groups = 0;
  bool inGroup = false;
  for (int y = 0; y < height; ++y) {
    const bool ink = RowCount(img, width, y) > 0;
    if (ink && !inGroup) ++groups;
    inGroup = ink;
  }
  return groups == 2 ? 9608 : 9600;
}

int IsDotorYi(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  if (width <= 0) return 9673;
  int empty = 0;
  for (int x = 0; x < width; ++x) empty += ColumnCount(img, width, height, x, 0) == 0;
  // Ink that reaches nearly every column is one stroke: at width 64, up to 7 empty columns give
  // 3222, 8 or more give 9673.
  return empty < width / 8 ? 3222 : 9673;
}

int IsPointorFullstop(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int twoRuns = 0;
  for (int y = 0; y < height; ++y) twoRuns += RowRuns(img, width, y) == 2;
  // A ring shows two runs in the rows through its hole, a solid dot one; 8 such rows decide for
  // 9656.
  return twoRuns < 8 ? 9591 : 9656;
}

int IsYiorBracket(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int full = 0;
  for (int y = 0; y < height; ++y) full += RowCount(img, width, y) >= 30;
  // A wide body needs at least 18 rows with 30 or more ink pixels to stay 9755; a thin stroke
  // falls short.
  return full < 18 ? 9594 : 9755;
}

int IsDQuoaorSQout(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int split = 0;
  for (int y = 0; y < height; ++y) split += RowRuns(img, width, y) >= 2;
  return split >= 25 ? 2 : 1;
}

// The row is not checked against the height, so the caller must keep it inside the glyph.
int GetHorStrokeNum(const uint8_t* img, int row, int width, int) {
  if (img == NULL || width <= 0 || row < 0) return 0;
  return RowRuns(img, width, row);
}

int GetVertStrokeNum(const uint8_t* img, int column, int stride, int height) {
  if (img == NULL || stride <= 0 || column < 0 || column >= stride) return 0;
  int runs = 0;
  for (int y = 0; y < height; ++y)
    if (img[(size_t)y * stride + column] != 0 && (y == 0 || img[(size_t)(y - 1) * stride + column] == 0)) ++runs;
  return runs;
}

void ProcessDistance(tagINDEX* r) {
  if (r == NULL) return;
  // Limits the lead over a second candidate 657 to 20: distances 30 and 70 become 30 and 50.
  if ((r->code[0] == 9606 || r->code[0] == 9754) && r->code[1] == 657 && r->dist[1] - r->dist[0] >= 21)
    r->dist[1] = (uint16_t)(r->dist[0] + 20);
}

int CharPostProcess(const uint8_t* img, int width, int height, tagINDEX* r) {
  if (img == NULL || r == NULL) return 0;
  // The first two rules test the codes as they came in; the later ones read the record again and
  // so see earlier swaps.
  const uint16_t entry0 = r->code[0], entry1 = r->code[1];
  if (entry0 == 9595 && entry1 == 9608) {
    const int half = ProjectXHalf(img, width, height);
    // At width 64 the lower half must span fewer than 42 columns for 9608 to win.
    if (half >= 0 && half < (2 * width) / 3) TopSwapWithDistances(r, 9608, 9595);
  }
  if (entry0 == 9600 && Is7torQ(img, width, height) == 9608) TopSwapWithDistances(r, 9608, 9600);

  // Quotation marks ranked behind other symbols, for a small box at the top of the line.
  const int offset = (int)r->wTop - (int)r->wLineTop;
  // The box must start within 4 rows of the line top and be about a third of its height at most:
  // up to 21 rows in a line of 60.
  if (offset >= -4 && offset <= 4 && 3 * r->sHeight <= r->wLineHeight + 3)
    for (int slot = 1; slot <= 3; ++slot)
      if (r->code[slot] == 9674 || r->code[slot] == 9675) {
        // Just the codes trade places; the distances stay with their slots.
        const uint16_t t = r->code[0];
        r->code[0] = r->code[slot];
        r->code[slot] = t;
        break;
      }

  if (r->code[0] == 9673 && r->code[1] == 3222 && IsDotorYi(img, width, height) == 3222) Promote(r, 1);
  if (r->code[0] == 9591 && IsPointorFullstop(img, width, height) == 9656) PromoteNew(r, 9656, true);
  if ((r->code[1] == 9678 || r->code[2] == 9678) && r->code[0] != 9678 && IsDQuoaorSQout(img, width, height) == 2)
    PromoteNew(r, 9678, false);
  // Replaces the best code alone, leaving the distances and the other candidates as they are.
  if ((r->code[0] == 9755 || r->code[0] == 9733) && IsYiorBracket(img, width, height) == 9594) r->code[0] = 9594;
  return 0;
}
