// Line images on packed 1-bit pages: the strip of a horizontal line with strokes carried into its
// margins, rectangle copies in the page's byte alignment, a vertical line turned into a column image,
// erasing, and writing strips back.
#include <stdlib.h>
#include <string.h>

#include <cassert>

#include "cnocr_rowseg.h"


// Pixels are packed eight to a byte, leftmost in the high bit, with each row padded to whole
// bytes, and rectangle edges are inclusive. For horizontal text GetImgRowBlock cuts a strip with
// MoveImage, and SetImage writes such a layout back. For vertical text GetVerLine clips the line,
// GetImgCol turns it so that page columns become rows, and EraseSurplusImage blanks what lies
// outside the line's rectangles. The pixel and erase helpers check no bounds, so their callers
// clip first.
static size_t Stride(int width) { return ((size_t)width + 7) / 8; }

// r clipped to [0, w-1] x [0, h-1]; false when nothing is left.
static bool Clip(tagRECT* r, int64_t w, int64_t h) {
  // The rectangle is changed even when the result is false, so it must not be used after that.
  if (r->left < 0) r->left = 0;
  if (r->top < 0) r->top = 0;
  if (r->right > w - 1) r->right = w - 1;
  if (r->bottom > h - 1) r->bottom = h - 1;
  return r->left <= r->right && r->top <= r->bottom;
}

// The result is the masked bit, such as 0x80 or 0x01, so test it against zero and not against 1.
int GetImgPixel(const uint8_t* image, int width, int x, int y) {
  return image[(size_t)y * Stride(width) + (size_t)x / 8] & (0x80 >> (x & 7));
}

void SetImgPixel(uint8_t* image, int width, int x, int y) {
  image[(size_t)y * Stride(width) + (size_t)x / 8] |= (uint8_t)(0x80 >> (x & 7));
}

// Copies bits only towards lower or equal columns, so s.left must be at least d.left. The row
// count comes from s alone; d.bottom plays no part.
void MoveImage(const uint8_t* src, int srcWidth, int srcHeight, tagRECT s, uint8_t* dst, int dstWidth,
               int dstHeight, tagRECT d) {
  int64_t shift = s.left - d.left;
  assert(shift >= 0);
  if (shift < 0) return;
  size_t ss = Stride(srcWidth), ds = Stride(dstWidth);
  int64_t rows = s.bottom - s.top + 1;
  int64_t cols = s.right - s.left + 1;
  if (d.right - d.left + 1 < cols) cols = d.right - d.left + 1;
  if (rows <= 0 || cols <= 0) return;
  int64_t dl = d.left, dr = d.left + cols - 1;
  // A column range that does not fit drops the whole copy, while rows outside either image are
  // skipped one at a time.
  if (dl < 0 || dr >= (int64_t)ds * 8) return;
  // From column 13 to column 3 the shift is 10, that is 1 byte and 2 bits: destination bit 3 comes
  // from bit 5 of source byte 1.
  int64_t byteShift = shift / 8;
  int bitShift = (int)(shift % 8);
  for (int64_t i = 0; i < rows; i++) {
    int64_t sy = s.top + i, dy = d.top + i;
    if (sy < 0 || sy >= srcHeight || dy < 0 || dy >= dstHeight) continue;
    const uint8_t* srow = src + (size_t)sy * ss;
    uint8_t* drow = dst + (size_t)dy * ds;
    for (int64_t b = dl / 8; b <= dr / 8; b++) {
      // Destination byte b holds source bits from source byte b + byteShift shifted by bitShift.
      int64_t sb = b + byteShift;
      unsigned hi = (sb >= 0 && (size_t)sb < ss) ? srow[sb] : 0;
      unsigned lo = (sb + 1 >= 0 && (size_t)(sb + 1) < ss) ? srow[sb + 1] : 0;
      // Two neighbouring source bytes form a 16-bit window, and its top byte after the shift is
      // the result: 0x3F and 0xC0 shifted by 2 give 0xFF.
      uint8_t v = (uint8_t)(((hi << 8 | lo) << bitShift) >> 8);
      uint8_t m = 0xFF;
      if (b == dl / 8) m &= kCnMaskFrom[dl & 7];
      if (b == dr / 8) m &= kCnMaskTo[dr & 7];
      // Full bytes are replaced, but partly covered edge bytes are merged by OR so that adjoining
      // pixels survive; old ink there is not cleared, so the target should start blank.
      if (m == 0xFF)
        drow[b] = v;
      else
        drow[b] |= (uint8_t)(v & m);
    }
  }
}

// On success the caller owns *strip and releases it with FreeImgLine; on failure *strip is null.
void GetImgRowBlock(const uint8_t* page, int width, int height, tagRECT line, const tagRECT* rects, int n,
                    uint8_t** strip, tagRECT* stripRect) {
  *strip = nullptr;
  // The rectangles come from the line finder; clip them all the same before bytes are computed.
  if (!page || !Clip(&line, width, height)) return;
  // The margins are a tenth of the line height, cut off at the page edge: rows 100..139 give 4 on
  // each side, so the strip covers rows 96..143.
  int64_t H = line.bottom - line.top + 1, m = H / 10;
  int64_t mt = m < line.top ? m : line.top;
  int64_t mb = m < height - 1 - line.bottom ? m : height - 1 - line.bottom;
  // Counts the bytes touched, not the width divided by 8: columns 10..70 lie in bytes 1..8, hence
  // 8 bytes. Since the strip starts on a byte boundary, MoveImage needs no bit shift.
  int64_t B = (line.right + 8) / 8 - line.left / 8, R = mt + H + mb;
  *stripRect = tagRECT{(line.left / 8) * 8, line.top - mt, line.right, line.bottom + mb};
  uint8_t* out = (uint8_t*)calloc((size_t)(B * R), 1);
  if (!out) return;
  const tagRECT sr = *stripRect;
  for (int i = 0; i < n; i++) {
    tagRECT r = rects[i];
    if (!Clip(&r, width, height) || !Clip(&r, line.right + 1, line.bottom + 1)) continue;
    if (r.left < line.left) r.left = line.left;
    if (r.top < line.top) r.top = line.top;
    if (r.left > r.right || r.top > r.bottom) continue;
    tagRECT d = {r.left - sr.left, r.top - sr.top, r.right - sr.left, r.bottom - sr.top};
    MoveImage(page, width, height, r, out, (int)(8 * B), (int)R, d);
    // Ink on the rectangle's top or bottom row is followed outwards until the first blank pixel or
    // the margin's depth, so cut strokes are completed without taking in separate marks from
    // neighbouring lines.
    for (int64_t x = r.left; x <= r.right; x++) {
      if (GetImgPixel(page, width, (int)x, (int)r.top) && mt > 0 && line.top > 0)
        for (int64_t j = 1; j <= mt && GetImgPixel(page, width, (int)x, (int)(r.top - j)); j++)
          SetImgPixel(out, (int)(8 * B), (int)(x - sr.left), (int)(r.top - j - sr.top));
      if (GetImgPixel(page, width, (int)x, (int)r.bottom) && mb > 0 && line.bottom < height - 1)
        for (int64_t j = 1; j <= mb && GetImgPixel(page, width, (int)x, (int)(r.bottom + j)); j++)
          SetImgPixel(out, (int)(8 * B), (int)(x - sr.left), (int)(r.bottom + j - sr.top));
    }
  }
  *strip = out;
}

// Returns the bytes per row, and out must hold that many for each row of r. The bits keep their
// place within the byte, so the first output bit is page column (r.left / 8) * 8; whatever lies
// off the page comes out blank.
int GetImage(const uint8_t* page, int width, int height, tagRECT r, uint8_t* out) {
  int64_t B = (r.right + 8) / 8 - r.left / 8;
  if (r.bottom < r.top || B <= 0) return (int)(B > 0 ? B : 0);
  size_t ps = Stride(width);
  int64_t fb = r.left / 8, lb = r.right / 8;
  for (int64_t y = r.top; y <= r.bottom; y++) {
    uint8_t* o = out + (size_t)((y - r.top) * B);
    memset(o, 0, (size_t)B);
    if (y < 0 || y >= height) continue;
    const uint8_t* row = page + (size_t)y * ps;
    for (int64_t b = fb; b <= lb; b++) {
      if (b < 0 || (size_t)b >= ps) continue;
      uint8_t m = 0xFF;
      if (b == fb) m &= kCnMaskFrom[r.left & 7];
      if (b == lb) m &= kCnMaskTo[r.right & 7];
      o[b - fb] = row[b] & m;
    }
  }
  return (int)B;
}

void GetImgCol(const uint8_t* page, int width, int height, tagRECT r, uint8_t* out) {
  if (r.right < r.left) return;
  int64_t rowBytes = (r.bottom - r.top + 8) / 8;
  int64_t cw = r.bottom - r.top + 1;
  memset(out, 0, (size_t)(rowBytes * (r.right - r.left + 1)));
  for (int64_t k = 0; k <= r.right - r.left; k++) {
    int64_t x = r.right - k;
    if (x < 0 || x >= width) continue;
    uint8_t* o = out + (size_t)(k * rowBytes);
    for (int64_t c = 0; c < cw; c++) {
      int64_t y = r.top + c;
      if (y < 0 || y >= height) continue;
      if (GetImgPixel(page, width, (int)x, (int)y)) o[c / 8] |= (uint8_t)(0x80 >> (c & 7));
    }
  }
}

void EraseSpeImage(uint8_t* image, int bytesPerRow, tagRECT r) {
  if (r.right < r.left || r.bottom < r.top) return;
  for (int64_t y = r.top; y <= r.bottom; y++) {
    uint8_t* row = image + (size_t)(y * bytesPerRow);
    for (int64_t b = r.left / 8; b <= r.right / 8; b++) {
      uint8_t m = 0xFF;
      if (b == r.left / 8) m &= kCnMaskFrom[r.left & 7];
      if (b == r.right / 8) m &= kCnMaskTo[r.right & 7];
      row[b] &= (uint8_t)~m;
    }
  }
}

void EraseSurplusImage(uint8_t* image, int cw, int ch, const _line* line) {
  int bpr = (cw + 7) / 8;
  int64_t lt = line->top, lr = line->right;
  // Works in column-image coordinates: x is the page row minus lt, y is lr minus the page column.
  // Clipping also drops inverted ranges, so overlapping rectangles erase nothing between them.
  auto erase = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
    tagRECT e = {l, t, r, b};
    if (Clip(&e, cw, ch)) EraseSpeImage(image, bpr, e);
  };
  for (int i = 0; i < line->count; i++) {
    tagRECT c = line->rects[i];
    if (i == 0 && c.top > lt) erase(0, 0, c.top - lt - 1 < cw - 1 ? c.top - lt - 1 : cw - 1, ch - 1);
    // Assumes the rectangles are ordered from top to bottom, and blanks the band between two that
    // do not adjoin.
    if (i > 0 && line->rects[i - 1].bottom + 1 != c.top) erase(line->rects[i - 1].bottom - lt + 1, 0, c.top - lt - 1, ch - 1);
    int64_t x0 = c.top - lt > 0 ? c.top - lt : 0, x1 = c.bottom - lt < cw - 1 ? c.bottom - lt : cw - 1;
    // Page columns to the right of the rectangle are the first image rows: a right edge 5 short of
    // the line's clears rows 0..4. Those to its left are the last rows.
    if (c.right != lr) erase(x0, 0, x1, lr - c.right - 1 < ch - 1 ? lr - c.right - 1 : ch - 1);
    if (c.left != line->left) erase(x0, lr - c.left + 1 > 0 ? lr - c.left + 1 : 0, x1, ch - 1);
    if (i == line->count - 1 && c.bottom != line->bottom) erase(c.bottom - lt + 1, 0, cw - 1, ch - 1);
  }
}

int TransToVerImg(const uint8_t* page, int width, int height, const _line* line, uint8_t* out) {
  GetImgCol(page, width, height, tagRECT{line->left, line->top, line->right, line->bottom}, out);
  EraseSurplusImage(out, (int)(line->bottom - line->top + 1), (int)(line->right - line->left + 1), line);
  return 0;
}

// Returns 0 on success, with *out to be released through FreeImgLine. On failure it returns 1 with
// *out null and the sizes unset. *cw is the line's height on the page and *ch its width.
int GetVerLine(const uint8_t* page, int width, int height, const _line* line, uint8_t** out, int* cw, int* ch) {
  *out = nullptr;
  if (!page || !line) return 1;
  // The erasing step measures from the line's own top and right edges, so these must match the
  // clipped box that sized the image; the caller's line stays unchanged.
  _line clipped = *line;
  tagRECT box = {line->left, line->top, line->right, line->bottom};
  if (!Clip(&box, width, height)) return 1;
  clipped.left = box.left;
  clipped.top = box.top;
  clipped.right = box.right;
  clipped.bottom = box.bottom;
  int w = (int)(box.bottom - box.top + 1), h = (int)(box.right - box.left + 1);
  uint8_t* img = (uint8_t*)calloc((size_t)((w + 7) / 8) * (size_t)h, 1);
  if (!img) return 1;
  TransToVerImg(page, width, height, &clipped, img);
  *out = img;
  *cw = w;
  *ch = h;
  return 0;
}

// src must start with H / 10 margin rows, which are skipped: for H = 40, page row r.top comes from
// source row 4. Whole bytes are replaced, including pixels beside r in the first and last byte.
int SetImage(uint8_t* page, int width, int height, tagRECT r, const uint8_t* src) {
  int64_t H = r.bottom - r.top + 1, B = (r.right + 8) / 8 - r.left / 8;
  size_t ps = Stride(width);
  for (int64_t i = 0; i < H; i++) {
    int64_t y = r.top + i;
    if (y < 0 || y >= height) continue;
    // The cast turns a negative byte index into a huge one, so a single comparison drops bytes off
    // either side of the page.
    for (int64_t b = 0; b < B; b++)
      if ((size_t)(r.left / 8 + b) < ps) page[(size_t)y * ps + (size_t)(r.left / 8 + b)] = src[(size_t)((H / 10 + i) * B + b)];
  }
  return (int)B;
}

// A column image written back: column-image row k is page column r.right - k, its bits page rows.
int SetVerImage(uint8_t* page, int width, int height, tagRECT r, const uint8_t* src) {
  int64_t rows = r.right - r.left + 1, B = (r.bottom - r.top + 8) / 8, skip = rows / 10;
  for (int64_t k = 0; k + skip < rows; k++) {
    int64_t x = r.right - k;
    if (x < 0 || x >= width) continue;
    const uint8_t* s = src + (size_t)((k + skip) * B);
    for (int64_t c = 0; c <= r.bottom - r.top; c++) {
      int64_t y = r.top + c;
      if (y < 0 || y >= height) continue;
      // Only ink is written: page pixels that are blank in src keep their value, unlike in
      // SetImage.
      if (s[c / 8] & (0x80 >> (c & 7))) SetImgPixel(page, width, (int)x, (int)y);
    }
  }
  return (int)B;
}

void FreeImgLine(uint8_t* image) { free(image); }
