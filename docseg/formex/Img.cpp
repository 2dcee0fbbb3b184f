// Ink projections, rectangle erasing and two-rank selection of the unruled-form path.
#include "Img.h"

#include <string.h>

#include "alloc.h"

namespace formex {

// Measures and erases ink in rectangles of a packed 1-bit image, and selects middle-ranked values
// for a robust mean. Row measurements go through RowInk, which masks the edge bytes and adds up
// numof1, the number of set bits for each byte value; column measurements test one pixel at a
// time. The image functions do not check rect against the image's size, so callers must clip it
// first. RobustMean works on a scratch copy because qpsort reorders its input.
const unsigned char numof1[256] = {
#define B2(n) n, n + 1, n + 1, n + 2
#define B4(n) B2(n), B2(n + 1), B2(n + 1), B2(n + 2)
#define B6(n) B4(n), B4(n + 1), B4(n + 1), B4(n + 2)
    B6(0), B6(1), B6(1), B6(2)
#undef B6
#undef B4
#undef B2
};

namespace {

const unsigned char kBit[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
const unsigned char kLeftMask[8] = {0xff, 0x7f, 0x3f, 0x1f, 0x0f, 0x07, 0x03, 0x01};
const unsigned char kRightMask[8] = {0x80, 0xc0, 0xe0, 0xf0, 0xf8, 0xfc, 0xfe, 0xff};

inline int Bpr(int w) { return (w + 7) / 8; }

// Rows ink counts of one row between columns l and r under the edge masks; bytesInked, when not
// null, receives the number of masked bytes that hold ink.
int RowInk(const unsigned char* row, int l, int r, int* bytesInked) {
  // For l = 10 and r = 29, byte 1 is masked with 0x3f, byte 2 counts whole and byte 3 is masked
  // with 0xfc; a fully inked row gives 6 + 8 + 6 = 20.
  int b0 = l / 8, b1 = r / 8, n = 0, inked = 0;
  if (b0 == b1) {
    unsigned char v = row[b0] & kLeftMask[l % 8] & kRightMask[r % 8];
    n = numof1[v];
    inked = v != 0;
  } else {
    unsigned char v = row[b0] & kLeftMask[l % 8];
    n = numof1[v];
    inked = v != 0;
    for (int b = b0 + 1; b < b1; ++b) {
      n += numof1[row[b]];
      inked += row[b] != 0;
    }
    v = row[b1] & kRightMask[r % 8];
    n += numof1[v];
    inked += v != 0;
  }
  if (bytesInked) *bytesInked = inked;
  return n;
}

// One selection pass: brings the value of rank k into a[k] within lo..hi.
void Select(short* a, int lo, int hi, int k) {
  while (lo < hi) {
    // The pivot is a value inside the range and both scans stop on equal values, so neither index
    // runs out of lo..hi without a bounds test.
    short pivot = a[k];
    int i = lo, j = hi;
    while (i <= j) {
      while (a[i] < pivot) ++i;
      while (a[j] > pivot) --j;
      if (i <= j) {
        short t = a[i];
        a[i] = a[j];
        a[j] = t;
        ++i;
        --j;
      }
    }
    // Now lo..j holds values up to the pivot and i..hi values from it upward. Only the side
    // containing k is searched further; if k lies between j and i, both bounds move and the loop
    // ends.
    if (j < k) lo = i;
    if (k < i) hi = j;
  }
}

}  // namespace

int ProjectionOntoXAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out) {
  (void)h;
  // Zeroing comes before the check on bits, so a null image still leaves a blank projection along
  // with the result 0.
  if (rect.right >= rect.left) memset(out, 0, sizeof(short) * (rect.right - rect.left + 1));
  if (rect.right < rect.left || rect.bottom < rect.top || !bits) return 0;
  int bpr = Bpr(w);
  for (int y = rect.top; y <= rect.bottom; ++y) {
    const unsigned char* row = bits + (size_t)y * bpr;
    for (int x = rect.left; x <= rect.right; ++x)
      out[x - rect.left] += (row[x >> 3] & kBit[x & 7]) != 0;
  }
  return 1;
}

int ProjectionOntoYAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out) {
  (void)h;
  if (rect.bottom >= rect.top) memset(out, 0, sizeof(short) * (rect.bottom - rect.top + 1));
  if (rect.right < rect.left || rect.bottom < rect.top || !bits) return 0;
  int bpr = Bpr(w);
  for (int y = rect.top; y <= rect.bottom; ++y)
    out[y - rect.top] = (short)RowInk(bits + (size_t)y * bpr, rect.left, rect.right, nullptr);
  return 1;
}

int GetIntesityOnXAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out) {
  (void)h;
  int n = rect.right - rect.left + 1;
  if (n <= 0) return 0;
  // Cleared before the allocations, so out holds zeros if one of them fails. The last entry stays
  // 0 because the column loop stops short of rect.right.
  memset(out, 0, sizeof(short) * n);
  int* ink = (int*)docseg_calloc(n, sizeof(int));
  int* blocks = (int*)docseg_calloc(n, sizeof(int));
  unsigned char* seen = (unsigned char*)docseg_calloc(n, 1);
  if (!ink || !blocks || !seen) {
    docseg_free(ink);
    docseg_free(blocks);
    docseg_free(seen);
    return 0;
  }
  int bpr = Bpr(w);
  for (int y = rect.top; y < rect.bottom; ++y) {
    const unsigned char* row = bits + (size_t)y * bpr;
    // Blocks are counted from rect.top, not from the image's top. Resetting seen here lets a
    // column count each block once: 5 inked rows in one block and 7 in another give 12 / 2 = 6.
    if ((y - rect.top) % 8 == 0) memset(seen, 0, n);
    for (int x = rect.left; x < rect.right; ++x) {
      if (row[x >> 3] & kBit[x & 7]) {
        int i = x - rect.left;
        ++ink[i];
        if (!seen[i]) {
          seen[i] = 1;
          ++blocks[i];
        }
      }
    }
  }
  for (int i = 0; i < n; ++i) out[i] = (short)(blocks[i] ? ink[i] / blocks[i] : ink[i]);
  docseg_free(ink);
  docseg_free(blocks);
  docseg_free(seen);
  return 1;
}

int GetIntesityOnYAxis(unsigned char* bits, short w, short h, tagRECT rect, short* out) {
  (void)h;
  int bpr = Bpr(w);
  for (int y = rect.top; y <= rect.bottom; ++y) {
    int inked = 0;
    int n = RowInk(bits + (size_t)y * bpr, rect.left, rect.right, &inked);
    // The result is the average ink of the inked bytes, rounded down: 20 pixels over 3 bytes give
    // 6, and a solid stretch of whole bytes gives 8.
    out[y - rect.top] = (short)(inked ? n / inked : 0);
  }
  return 1;
}

void EraseImage(unsigned char* bits, int w, int h, tagRECT rect) {
  (void)h;
  if (rect.bottom < rect.top || rect.right < rect.left) return;
  int bpr = Bpr(w), b0 = rect.left / 8, b1 = rect.right / 8;
  unsigned char lm = kLeftMask[rect.left % 8], rm = kRightMask[rect.right % 8];
  for (int y = rect.top; y <= rect.bottom; ++y) {
    unsigned char* row = bits + (size_t)y * bpr;
    if (b0 == b1) {
      // The masks must be combined before clearing: for columns 10 to 13, 0x3f and 0xfc meet in
      // 0x3c, so the pixels on either side survive.
      row[b0] &= (unsigned char)~(lm & rm);
      continue;
    }
    row[b0] &= (unsigned char)~lm;
    if (b1 > b0 + 1) memset(row + b0 + 1, 0, b1 - b0 - 1);
    row[b1] &= (unsigned char)~rm;
  }
}

int qpsort(short* a, int n, int k1, int k2) {
  if (n <= 0) return 1;
  if (k2 >= n) k2 = n - 1;
  if (k1 < 0) k1 = 0;
  if (k1 > k2) k1 = k2;
  // The rank selected first is the one that leaves the shorter range for the second pass. That
  // pass stays on one side of the settled rank and cannot disturb it. Values strictly between the
  // two ranks are the right ones but in no particular order, which is enough for a sum.
  if (k1 <= n - k2) {
    Select(a, 0, n - 1, k2);
    Select(a, 0, k2, k1);
  } else {
    Select(a, 0, n - 1, k1);
    Select(a, k1, n - 1, k2);
  }
  return 1;
}

int CheckGapSplit(_rownode gap, _rownode* runs) {
  for (_rownode* r = runs; r; r = r->next) {
    // Stopping here relies on runs being ordered by start, since later runs are not looked at.
    if (r->start > gap.end) return 1;
    int hi = r->end < gap.end ? r->end : gap.end;
    int lo = gap.start > r->start ? gap.start : r->start;
    // Each run is judged alone and small overlaps are not added up. With a gap of 10 to 20, a run
    // of 5 to 13 overlaps by 3 and gives 0, while one of 5 to 12 passes.
    if (hi - lo >= 3) return 0;
  }
  return 1;
}

unsigned long MV_MemoryRead(void* src, unsigned long offset, void* dst, unsigned long n) {
  memmove(dst, (char*)src + offset, n);
  return n;
}

int RobustMean(const short* values, int n, short* scratch) {
  // k is also the divisor below, so it must not be zero. For n = 10, k is 3 and the mean is taken
  // over ranks 3 to 5, leaving out three low and four high values.
  int k = n / 3;
  memcpy(scratch, values, sizeof(short) * n);
  qpsort(scratch, n, k, 2 * k - 1 < n ? 2 * k - 1 : n - 1);
  int sum = 0;
  for (int i = k; i < 2 * k; ++i) sum += scratch[i];
  return sum / k;
}

}  // namespace formex
