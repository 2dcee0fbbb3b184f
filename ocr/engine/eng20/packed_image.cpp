// Operations on packed 1-bit images shared by the engine's stages: pixel access, rectangle copy, erase
// and shifted move, column projections and occupancy, word cut-outs, column limits and the ink centre.
#include <assert.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "line_finding.h"

namespace {

// Keep columns at or right of (left mod 8), and at or left of (right mod 8).
const uint8_t kLeftMask[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
const uint8_t kRightMask[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// Rows start on byte boundaries, so 9 columns take 2 bytes. Source and destination strides in this
// file are worked out this way, and a buffer built with another row length would be read askew.
inline int RowBytes(int width) { return (width + 7) / 8; }

// Mask of byte b for the columns left..right (both inclusive) of the row.
inline uint8_t SpanMask(int b, int left, int right) {
  // Both masks can apply to one byte: columns 2..5 give 0x3F & 0xFC = 0x3C. Left and right must
  // not be negative, so callers clip or reject first.
  uint8_t m = 0xFF;
  if (b == left / 8) m &= kLeftMask[left & 7];
  if (b == right / 8) m &= kRightMask[right & 7];
  return m;
}

}  // namespace

// Returns the bit in place, not 1: column 2 yields 0x20, so test for non-zero. Outside coordinates
// read as blank, which lets callers probe past an edge.
int ENG20GetImgPixel(const uint8_t* image, int width, int height, int x, int y) {
  if (!image || x < 0 || x >= width || y < 0 || y >= height) return 0;
  return image[(size_t)y * RowBytes(width) + x / 8] & (0x80 >> (x & 7));
}

void ENG20SetImgPixel(uint8_t* image, int width, int height, int x, int y) {
  if (!image || x < 0 || x >= width || y < 0 || y >= height) return;
  image[(size_t)y * RowBytes(width) + x / 8] |= (uint8_t)(0x80 >> (x & 7));
}

// Keeps each column's position within its byte, so column 10 lands on bit 2 of the first output
// byte. The caller supplies outBytes times the number of rows; a rejected rectangle leaves out
// untouched.
void ENG20_GetImage(const uint8_t* page, int width, int height, _engrect r, uint8_t* out) {
  if (!page || !out || r.bottom < r.top || r.right < r.left || r.left < 0) return;
  int first = r.left / 8, last = r.right / 8;
  // Equals last - first + 1: columns 10..20 touch bytes 1 and 2, giving 28 / 8 - 1 = 2.
  int outBytes = (r.right + 8) / 8 - r.left / 8;
  int bpr = RowBytes(width);
  for (int y = r.top; y <= r.bottom; ++y) {
    uint8_t* o = out + (size_t)(y - r.top) * outBytes;
    if (y < 0 || y >= height) {
      // Rows off the page are blanked rather than skipped, so the caller need not clear the buffer
      // beforehand.
      memset(o, 0, (size_t)outBytes);
      continue;
    }
    const uint8_t* row = page + (size_t)y * bpr;
    for (int b = first; b <= last; ++b) o[b - first] = b < bpr ? (uint8_t)(row[b] & SpanMask(b, r.left, r.right)) : 0;
  }
}

void ENG20_EraseImage(uint8_t* page, int width, int height, _engrect r) {
  if (!page) return;
  // Clipping keeps SpanMask's columns non-negative and leaves the padding bits past the last
  // column as they were.
  int top = max(r.top, 0), bottom = min(r.bottom, height - 1);
  int left = max(r.left, 0), right = min(r.right, width - 1);
  if (bottom < top || right < left) return;
  int bpr = RowBytes(width);
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = page + (size_t)y * bpr;
    for (int b = left / 8; b <= right / 8; ++b) row[b] &= (uint8_t)~SpanMask(b, left, right);
  }
}

void ENG20_MoveImage(const uint8_t* src, int srcWidth, int srcHeight, _engrect s, uint8_t* dst, int dstWidth,
                     int dstHeight, _engrect d) {
  // Every caller moves ink leftwards or in place; a rightward move is a caller's fault.
  assert(s.left >= d.left && "s.left >= d.left");
  // Repeats the assertion's test so that a build with NDEBUG returns without copying.
  if (!src || !dst || s.left < d.left || d.left < 0) return;
  // The destination's left and right set the columns copied and the source's top and bottom set
  // the row count; s.right and d.bottom are not consulted.
  int right = min(d.right, dstWidth - 1);
  if (right < d.left) return;
  int offset = s.left - d.left;  // source column = destination column + offset
  int srcBpr = RowBytes(srcWidth), dstBpr = RowBytes(dstWidth);
  int shift = offset & 7;
  for (int i = 0; i <= s.bottom - s.top; ++i) {
    int sy = s.top + i, dy = d.top + i;
    if (sy < 0 || sy >= srcHeight || dy < 0 || dy >= dstHeight) continue;
    const uint8_t* srow = src + (size_t)sy * srcBpr;
    uint8_t* drow = dst + (size_t)dy * dstBpr;
    for (int b = d.left / 8; b <= right / 8; ++b) {
      // With s.left 13 and d.left 2 the offset is 11 and the shift 3: byte 0 takes the low five
      // bits of source byte 1 and the top three of byte 2. As the offset is never negative, bytes
      // are read at or right of the one being written.
      int p = b * 8 + offset;  // source column of the byte's first bit
      int sb = p / 8;
      uint8_t hi = sb < srcBpr ? srow[sb] : 0;
      uint8_t lo = sb + 1 < srcBpr ? srow[sb + 1] : 0;
      uint8_t bits = shift ? (uint8_t)((hi << shift) | (lo >> (8 - shift))) : hi;
      uint8_t mask = SpanMask(b, d.left, right);
      // Whole bytes replace what was there, while partly covered edge bytes only gain ink. A
      // destination that must match the source exactly has to be blank first, as GetPNTImg
      // arranges.
      if (mask == 0xFF)
        drow[b] = bits;
      else
        drow[b] |= (uint8_t)(bits & mask);
    }
  }
}

int ENG20_ProjectionOntoXAxis(const uint8_t* image, int16_t width, int16_t height, tagENG20RECT r, int16_t* out) {
  if (!out) return 0;
  // Cleared before the image is checked, so a return of 0 for a missing image still leaves zero
  // counts. Columns clipped off the page also stay zero.
  if (r.right >= r.left) memset(out, 0, sizeof(int16_t) * (size_t)(r.right - r.left + 1));
  if (!image || r.right < r.left || r.bottom < r.top) return 0;
  int bpr = RowBytes(width);
  int top = max(r.top, 0), bottom = min(r.bottom, height - 1);
  int left = max(r.left, 0), right = min(r.right, width - 1);
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* row = image + (size_t)y * bpr;
    for (int b = left / 8; b <= right / 8; ++b) {
      // Masking also guards the index below: a surviving bit lies within left..right, so b * 8 + k
      // - r.left stays inside out.
      uint8_t v = (uint8_t)(row[b] & SpanMask(b, left, right));
      if (!v) continue;
      for (int k = 0; k < 8; ++k)
        if (v & (0x80 >> k)) ++out[b * 8 + k - r.left];
    }
  }
  return 1;
}

int GetProj2X(const uint8_t* image, int width, int height, _engrect r, uint8_t* out) {
  if (!image || !out || r.right < r.left || r.bottom < r.top || r.left < 0) return 0;
  // out[0] stands for column base * 8, not r.left, and whole bytes are written. For columns
  // 10..20, out needs 16 entries although n is 13.
  int base = r.left / 8;
  int n = r.right - base * 8 + 1;
  int bpr = RowBytes(width);
  int top = max(r.top, 0), bottom = min(r.bottom, height - 1);
  for (int b = base; b <= r.right / 8; ++b) {
    uint8_t v = 0;
    if (b < bpr)
      for (int y = top; y <= bottom; ++y) v |= image[(size_t)y * bpr + b];
    for (int k = 0; k < 8; ++k) out[(b - base) * 8 + k] = (v & (0x80 >> k)) ? 1 : 0;
  }
  // Bridge gaps narrower than a quarter of the height.
  for (int j = 0; j < n;) {
    if (out[j]) {
      ++j;
      continue;
    }
    int e = j;
    while (e < n && !out[e]) ++e;
    // A run touching either end of the span is filled too. The height is the image's, not the
    // rectangle's: at 40, gaps of up to 9 columns close; below 8, none do.
    if (e - j < height / 4) memset(out + j, 1, (size_t)(e - j));
    j = e;
  }
  return 1;
}

uint8_t* GetWordImg(const uint8_t* strip, int width, int height, int& start, int& end) {
  if (!strip || height <= 0 || start < 0 || end < start) return nullptr;
  int oldStart = start, oldEnd = end;
  // start and end are widened to byte bounds for the caller: 10..20 becomes 8..23, two bytes per
  // row. They stay widened even if the allocation below fails.
  start = start / 8 * 8;
  end = (end + 8) / 8 * 8 - 1;
  int bytes = (end - start + 1) / 8;
  uint8_t* out = (uint8_t*)malloc((size_t)bytes * (size_t)height);
  if (!out) return nullptr;
  int bpr = RowBytes(width);
  for (int y = 0; y < height; ++y) {
    uint8_t* o = out + (size_t)y * bytes;
    for (int b = 0; b < bytes; ++b) {
      int sb = start / 8 + b;
      o[b] = sb < bpr ? strip[(size_t)y * bpr + sb] : 0;
    }
    // The columns gained by widening are blanked using the old limits, so ink of neighbouring
    // words stays out. With a single byte per row both masks act on it.
    o[0] &= kLeftMask[oldStart & 7];
    o[bytes - 1] &= kRightMask[oldEnd & 7];
  }
  // The caller owns the block and releases it with free.
  return out;
}

void GetPNTImg(uint8_t* out, const uint8_t* src, int16_t srcBytesPerRow, int16_t srcHeight, _engrect r) {
  if (!out || r.right < r.left || r.bottom < r.top) return;
  int outBytes = (r.right - r.left + 8) / 8;
  int rows = r.bottom - r.top + 1;
  // Needed because ENG20_MoveImage only adds ink in partly covered bytes. Unlike ENG20_GetImage,
  // the result is shifted so that r.left becomes bit 0.
  memset(out, 0, (size_t)outBytes * (size_t)rows);
  if (!src || r.left < 0) return;
  _engrect s = r;
  _engrect d = {0, (int16_t)(rows - 1), 0, (int16_t)(r.right - r.left)};
  // The source width only bounds the rows' bytes; MoveImage treats bytes past it as blank.
  ENG20_MoveImage(src, srcBytesPerRow * 8, srcHeight, s, out, outBytes * 8, rows, d);
}

void CheckLimtBoundery(int16_t* first, int16_t* last, _lineinfo* previous, _lineinfo* line, int pageHeight,
                       int pageWidth) {
  if (!first || !last || pageWidth <= 0) return;
  // Both arrays need pageWidth entries. first ends up as the row just under the lowest character
  // box of the previous line in that column, or 0 where no box covers it.
  memset(first, 0, sizeof(int16_t) * (size_t)pageWidth);
  if (previous)
    for (_wordinfo* w = previous->words; w; w = w->next)
      for (_charinfo* c = w->chars; c; c = c->next)
        for (int x = max(c->box.left, 0); x <= min(c->box.right, pageWidth - 1); ++x)
          first[x] = (int16_t)max(first[x], c->box.bottom + 1);
  // Columns under no word of the next line keep the page's last row. The next line is measured by
  // word boxes, the previous one by character boxes.
  for (int x = 0; x < pageWidth; ++x) last[x] = (int16_t)(pageHeight - 1);
  if (line && line->next)
    for (_wordinfo* w = line->next->words; w; w = w->next)
      for (int x = max(w->box.left, 0); x <= min(w->box.right, pageWidth - 1); ++x)
        last[x] = (int16_t)min(last[x], w->box.top - 1);
}

void GetCenterPnt(const uint8_t* image, int16_t width, int16_t height, tagENG20RECT r, int& leftY, int& rightY) {
  // The rectangle's middle row is the answer for each early return and for a rectangle without
  // ink.
  leftY = rightY = (r.top + r.bottom) / 2;
  if (!image || r.right < r.left) return;
  int n = r.right - r.left + 1;
  int16_t* proj = (int16_t*)malloc(sizeof(int16_t) * (size_t)n);
  if (!proj) return;
  if (ENG20_ProjectionOntoXAxis(image, width, height, r, proj)) {
    int a = 0, b = n - 1;
    while (a < n && !proj[a]) ++a;
    while (b >= 0 && !proj[b]) --b;
    // Fails only when no column has ink. Otherwise columns a and b each hold ink, so f and l are
    // both set below; ink from row 12 to row 17 gives 14.
    if (a <= b) {
      for (int pass = 0; pass < 2; ++pass) {
        int x = r.left + (pass ? b : a), f = -1, l = -1;
        for (int y = r.top; y <= r.bottom; ++y)
          if (ENG20GetImgPixel(image, width, height, x, y)) {
            if (f < 0) f = y;
            l = y;
          }
        (pass ? rightY : leftY) = (f + l) / 2;
      }
    }
  }
  free(proj);
}

// Reflects k columns at each side (edge pixel included), then k rows at top and bottom.
int alphatrimmedmeanfilter(uint8_t* src, uint8_t* dst, int width, int height, int trim, int radius) {
  if (!src || width <= 0 || height <= 0 || radius < 0) return 0;
  int window = (2 * radius + 1) * (2 * radius + 1);
  // Half of trim goes from each end, hence it must be even; keeping it below the window size
  // leaves at least one value to average.
  if (trim < 0 || trim >= window || (trim & 1)) return 0;
  // A reflection reaches at most one image width or height back.
  if (radius > width || radius > height) return 0;
  int pw = width + 2 * radius, ph = height + 2 * radius;
  uint8_t* padded = (uint8_t*)malloc((size_t)pw * (size_t)ph);
  if (!padded) return 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* p = padded + (size_t)(y + radius) * pw;
    const uint8_t* s = src + (size_t)y * width;
    memcpy(p + radius, s, (size_t)width);
    for (int k = 0; k < radius; ++k) {
      // With radius 2, a row starting a, b is preceded by b, a.
      p[radius - 1 - k] = s[k];
      p[radius + width + k] = s[width - 1 - k];
    }
  }
  // Runs after the sides are filled: whole padded rows are copied, which fills the corners as
  // well.
  for (int k = 0; k < radius; ++k) {
    memcpy(padded + (size_t)(radius - 1 - k) * pw, padded + (size_t)(radius + k) * pw, (size_t)pw);
    memcpy(padded + (size_t)(radius + height + k) * pw, padded + (size_t)(radius + height - 1 - k) * pw, (size_t)pw);
  }
  // Without dst the result overwrites src, which works because the filter reads only the padded
  // copy.
  _alphatrimmedmeanfilter(padded, dst ? dst : src, width, height, trim, radius);
  free(padded);
  return 1;
}

void _alphatrimmedmeanfilter(const uint8_t* padded, uint8_t* dst, int width, int height, int trim, int radius) {
  int pw = width + 2 * radius;
  int window = (2 * radius + 1) * (2 * radius + 1);
  int drop = trim / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A histogram of the window: the d/2 smallest and largest values are skipped from each end.
      int hist[256] = {0};
      for (int j = 0; j <= 2 * radius; ++j) {
        // The padding shifts the image by radius, so a window starting at padded (x, y) is centred
        // on image pixel (x, y).
        const uint8_t* p = padded + (size_t)(y + j) * pw + x;
        for (int i = 0; i <= 2 * radius; ++i) ++hist[p[i]];
      }
      int lowLeft = drop, highLeft = drop;
      for (int v = 0; v < 256 && lowLeft; ++v) {
        int t = min(hist[v], lowLeft);
        hist[v] -= t;
        lowLeft -= t;
      }
      for (int v = 255; v >= 0 && highLeft; --v) {
        // The two passes cannot run short of values, since trim is below the window size. With
        // radius 1 and trim 2, one value goes at each end and the remaining 7 are averaged,
        // rounding down.
        int t = min(hist[v], highLeft);
        hist[v] -= t;
        highLeft -= t;
      }
      long sum = 0;
      for (int v = 0; v < 256; ++v) sum += (long)v * hist[v];
      dst[(size_t)y * width + x] = (uint8_t)(sum / (window - trim));
    }
}

int ENG20_TraceStroke(const uint8_t* page, int width, int height, int x, int from, int step, int rows, int limit,
                      int reach, int leftCol, int rightCol, int& a, int& b, int& firstRight) {
  // Row from is not tested itself; if the first row tried has no ink near x, the outputs stay at x
  // and from is returned.
  a = b = firstRight = x;
  int reached = from;
  for (int k = 1; k <= rows; ++k) {
    int y = from + step * k;
    if ((step < 0 && y < limit) || (step > 0 && y > limit) || y < 0 || y >= height) break;
    int f = -1;
    // The search spans all columns gathered so far plus one either side, not just the previous
    // row's run. Where the stroke forks, the leftmost ink found is followed.
    for (int c = a - 1; c <= b + 1; ++c)
      if (ENG20GetImgPixel(page, width, height, c, y)) {
        f = c;
        break;
      }
    if (f < 0) break;
    int lo = f, hi = f;
    // Caps the run's growth so a crossing bar does not widen the stroke without bound: with f 50
    // and reach 4 it stays within 46..53, narrowed further by leftCol and rightCol.
    int leftStop = max(leftCol, f - reach), rightStop = min(rightCol, f + reach - 1);
    while (lo - 1 >= leftStop && ENG20GetImgPixel(page, width, height, lo - 1, y)) --lo;
    while (hi + 1 <= rightStop && ENG20GetImgPixel(page, width, height, hi + 1, y)) ++hi;
    if (k == 1) firstRight = hi;
    a = min(a, lo);
    b = max(b, hi);
    reached = y;
  }
  return reached;
}
