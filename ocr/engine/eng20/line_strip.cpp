// The strip of one text line: its row pieces copied out of the page, with the ascenders, descenders,
// accents and dashes that row division left outside the line's rows brought back.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "line_finding.h"

namespace {

inline int Ink(const uint8_t* page, int width, int height, int x, int y) {
  return ENG20GetImgPixel(page, width, height, x, y);
}

// The stroke of a piece's edge row traced into the margin rows: its run may reach a third of the
// strip's height to each side.
int TraceStroke(const uint8_t* page, int width, int height, int x, int from, int step, int rows, int limit, int S,
                int& a, int& b, int& firstRight) {
  return ENG20_TraceStroke(page, width, height, x, from, step, rows, limit, S / 3, 0, width - 1, a, b, firstRight);
}

// Copies page rectangle r to the same place in the strip.
void CopyToStrip(const uint8_t* page, int width, int height, _engrect r, uint8_t* strip, int stripWidth,
                 int stripHeight, int rowOffset, int colOffset) {
  // An inside-out rectangle holds no pixels. One that starts left of the strip is dropped whole,
  // not clipped, so callers clamp the left side first.
  if (r.bottom < r.top || r.right < r.left) return;
  _engrect d = {(int16_t)(r.top - rowOffset), (int16_t)(r.bottom - rowOffset), (int16_t)(r.left - colOffset),
                (int16_t)(r.right - colOffset)};
  if (d.left < 0) return;
  ENG20_MoveImage(page, width, height, r, strip, stripWidth, stripHeight, d);
}

inline int PopCount(uint8_t v) { return __builtin_popcount(v); }

// Length in columns of the stroke that leaves the rectangle sideways at row y (step -1 leftwards from
// column x0, +1 rightwards); rows covered by the stroke are reported through coveredBottom.
int SideStroke(const uint8_t* page, int width, int height, int x0, int y, int step, int& coveredBottom) {
  // The window y0..y1 only grows: a column continues the stroke if it has ink inside the window,
  // and ink touching the window's ends widens it. That is how a slanting stroke is followed.
  int y0 = y, y1 = y, length = 0;
  for (int x = x0; x >= 0 && x < width; x += step) {
    int hit = -1;
    for (int r = y0; r <= y1; ++r)
      if (Ink(page, width, height, x, r)) {
        hit = r;
        break;
      }
    if (hit < 0) break;
    while (y0 - 1 >= 0 && Ink(page, width, height, x, y0 - 1)) --y0;
    while (y1 + 1 < height && Ink(page, width, height, x, y1 + 1)) ++y1;
    ++length;
  }
  coveredBottom = y1;
  return length;
}

}  // namespace

// ORs the rows into a column mask and tests it for a solid bar. rect.bottom is written only after
// the shape tests pass, but then even if the side strokes turn the answer to 0.
int hasDash(const uint8_t* page, int width, int height, _engrect& rect) {
  int t = rect.top, b = rect.bottom, l = rect.left, r = rect.right;
  if (!page || l < 0 || r >= width || t < 0 || b >= height || b < t || r < l) return 0;
  int bl = l / 8, br = r / 8;
  // The tests work on whole bytes, so a rectangle inside one byte is turned down: l = 17 and r =
  // 23 both give byte 2.
  if (bl == br) return 0;
  int bpr = (width + 7) / 8;
  // The edge bytes also hold pixels outside the rectangle, which these masks cut off: l & 7 = 3
  // gives 0x1F, r & 7 = 3 gives 0xF0.
  const uint8_t lm = (uint8_t)(0xFF >> (l & 7)), rm = (uint8_t)(0xFF << (7 - (r & 7)));
  auto innerInk = [&](int y) {
    const uint8_t* row = page + (size_t)y * bpr;
    for (int k = bl + 1; k < br; ++k)
      if (row[k]) return true;
    return false;
  };
  // Ink in the bottom row may belong to something under the dash, so the bottom climbs to the
  // nearest row with blank inner bytes; without one, b stays.
  if (innerInk(b)) {
    int y = b;
    while (y >= t && innerInk(y)) --y;
    if (y >= t) b = y;
  } else {
    const uint8_t* row = page + (size_t)b * bpr;
    if ((row[bl] & lm) || (row[br] & rm)) return 0;
  }
  int nb = br - bl + 1;
  uint8_t mask[4096 / 8 + 1];
  if (nb > (int)sizeof(mask)) return 0;
  memset(mask, 0, (size_t)nb);
  int firstFlag = -1, lastFlag = -1;
  for (int y = t; y <= b; ++y) {
    const uint8_t* row = page + (size_t)y * bpr;
    bool flag = false;
    for (int k = bl; k <= br; ++k) {
      uint8_t v = row[k];
      if (k == bl) v &= lm;
      if (k == br) v &= rm;
      mask[k - bl] |= v;
      if (PopCount(v) >= 3) flag = true;
    }
    if (flag) {
      if (firstFlag < 0) firstFlag = y;
      lastFlag = y;
    }
  }
  // The bar must end above the last row, otherwise its ink may run on below the rectangle.
  if (firstFlag < 0 || lastFlag == b) return 0;
  int c0 = -1, c1 = -1;
  for (int c = 0; c < nb * 8; ++c)
    if (mask[c / 8] & (0x80 >> (c & 7))) {
      if (c0 < 0) c0 = c;
      c1 = c;
    }
  if (c0 < 0) return 0;
  int i0 = c0 / 8, i1 = c1 / 8;
  if (i0 + 1 < i1 - 1)
    for (int k = i0 + 1; k <= i1 - 2; ++k)
      if (mask[k] != 0xFF) return 0;
  // The ends must be solid too. With c0 & 7 = 5 the first byte needs its 3 remaining pixels; with
  // c1 & 7 = 5 the last needs 5 of 6, so one may be missing.
  if (PopCount(mask[i0]) < 8 - (c0 & 7) || PopCount(mask[i1]) < (c1 & 7)) return 0;
  int length = c1 - c0 + 1, thickness = lastFlag - firstFlag + 1;
  if (!(1.5 * thickness < length)) return 0;
  int leftSide = 0, rightSide = 0;
  for (int y = t; y <= b; ++y) {
    if (Ink(page, width, height, l, y) && Ink(page, width, height, l - 1, y)) {
      int covered;
      leftSide = SideStroke(page, width, height, l - 1, y, -1, covered);
      // Skips the rows this stroke covers, or it would be measured again from its next row.
      y = max(y, covered);
    }
  }
  for (int y = t; y <= b; ++y) {
    if (Ink(page, width, height, r, y) && Ink(page, width, height, r + 1, y)) {
      int covered;
      rightSide = SideStroke(page, width, height, r + 1, y, 1, covered);
      y = max(y, covered);
    }
  }
  rect.bottom = (int16_t)b;
  // The part inside must be at least as long as what runs out at both sides: 12 columns inside
  // with 5 and 8 outside give 0.
  return length >= leftSide + rightSide ? 1 : 0;
}

void ENG20_GetImgRowBlock(const uint8_t* page, int width, int height, _engrect lineBox, _wordinfo* pieces,
                          uint8_t*& strip, _engrect& stripBox, int16_t*, int16_t*, _engrect blockBox) {
  // The strip is null after each early return, so callers can test for it. A strip handed out
  // belongs to the caller, as nothing here frees it.
  strip = nullptr;
  int T = lineBox.top, B = lineBox.bottom, L = lineBox.left, R = lineBox.right;
  int bt = blockBox.top, bb = blockBox.bottom;
  if (!page || B < T || R < L || L < 0) return;
  // The margins are a quarter of the line height, cut at the block's edge: 40 rows starting 6
  // below the block's top get up = 6, not 10.
  int q = (B - T + 1) / 4;
  int up = max(0, min(q, T - bt)), down = max(0, min(q, bb - B));
  int S = (B - T + 1) + up + down;
  // The strip begins and ends on byte boundaries: L = 13 and R = 42 give L8 = 8, nb = 5 and a
  // right side of 47.
  int nb = (R + 8) / 8 - L / 8;
  int L8 = L / 8 * 8;
  stripBox.top = (int16_t)(T - up);
  stripBox.bottom = (int16_t)(B + down);
  stripBox.left = (int16_t)L8;
  stripBox.right = (int16_t)((R + 8) / 8 * 8 - 1);
  strip = (uint8_t*)calloc((size_t)nb * (size_t)S, 1);
  if (!strip) return;
  int sw = nb * 8;
  int rowOffset = T - up;  // strip row = page row - rowOffset
  for (_wordinfo* p = pieces; p; p = p->next) {
    int pt = max(p->box.top, 0), pb = min(p->box.bottom, height - 1);
    int pl = max(p->box.left, L8), pr = min(p->box.right, width - 1);
    if (pb < pt || pr < pl) continue;
    _engrect pr8 = {(int16_t)pt, (int16_t)pb, (int16_t)pl, (int16_t)pr};
    CopyToStrip(page, width, height, pr8, strip, sw, S, rowOffset, L8);
    int bufLen = (pr - L8) - ((pl - L8) / 8) * 8 + 9;
    uint8_t* occ = (uint8_t*)calloc((size_t)bufLen, 1);
    if (!occ) continue;
    _engrect inStrip = {(int16_t)(pt - rowOffset), (int16_t)(pb - rowOffset), (int16_t)(pl - L8),
                        (int16_t)(pr - L8)};
    GetProj2X(strip, sw, S, inStrip, occ);
    // The projection is read from the start of pl's byte: pl - L8 = 13 puts column pl at occ[5].
    int occBase = (pl - L8) % 8;  // entry of page column x: x - pl + occBase
    if (q >= 1) {
      // Strokes leaving the piece upwards.
      for (int x = pl; x <= pr;) {
        if (pt > bt && Ink(page, width, height, x, pt) &&
            (Ink(page, width, height, x, pt - 1) || Ink(page, width, height, x - 1, pt - 1) ||
             Ink(page, width, height, x + 1, pt - 1))) {
          int a, b, firstRight;
          int top = TraceStroke(page, width, height, x, pt, -1, q, bt, S, a, b, firstRight);
          // Widened by a quarter of the strip height so that ink close to the stroke comes along,
          // but kept within L and R.
          _engrect box = {(int16_t)top, (int16_t)(pt - 1), (int16_t)max(a - S / 4, max(0, L)),
                          (int16_t)min(b + S / 4, min(width - 1, R))};
          CopyToStrip(page, width, height, box, strip, sw, S, rowOffset, L8);
          // Continues right of the traced run, and by at least one column so that the loop ends.
          x = max(x + 1, firstRight + 1);
        } else {
          ++x;
        }
      }
      // Strokes leaving it downwards, and dashes in its blank stretches just under it.
      for (int x = pl; x <= pr;) {
        if (!Ink(page, width, height, x, pb)) {
          if (occ[x - pl + occBase]) {
            ++x;
            continue;
          }
          int e = x;
          while (e + 1 <= pr && !occ[e + 1 - pl + occBase]) ++e;
          int bottom = min(pb + (pb - pt + 2) / 3, min(pb + up, bb));
          _engrect dash = {(int16_t)pb, (int16_t)bottom, (int16_t)x, (int16_t)e};
          // With pb - pt = 20 the blank stretch may have e - x up to 29. hasDash has to run before
          // the copy, which uses the bottom it writes into dash.
          if (2 * (e - x) < 3 * (pb - pt) && hasDash(page, width, height, dash))
            CopyToStrip(page, width, height, dash, strip, sw, S, rowOffset, L8);
          x = e + 1;
          continue;
        }
        if (pb < bb && (Ink(page, width, height, x, pb + 1) || Ink(page, width, height, x - 1, pb + 1) ||
                        Ink(page, width, height, x + 1, pb + 1))) {
          int a, b, firstRight;
          int bottom = TraceStroke(page, width, height, x, pb, 1, q, bb, S, a, b, firstRight);
          _engrect box = {(int16_t)(pb + 1), (int16_t)bottom, (int16_t)max(a - S / 4, max(0, L)),
                          (int16_t)min(b + S / 4, min(width - 1, R))};
          CopyToStrip(page, width, height, box, strip, sw, S, rowOffset, L8);
          x = max(x + 1, firstRight + 1);
        } else {
          ++x;
        }
      }
    }
    free(occ);
  }
}
