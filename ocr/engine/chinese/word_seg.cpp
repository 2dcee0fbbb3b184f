// Word segmentation of one line strip: spur removal, one byte per pixel, the text body's rows, the
// shear correction, column measures, runs of inked columns with thin joins cut and form lines
// erased, then the character segmentation and the MP50 line recogniser over its boxes.
#include <stdlib.h>
#include <string.h>

#include "cnrecog_linerec.h"
#include "exnewcut.h"

namespace {

const uint8_t g_bByteMask70[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

// Pixel x sits in byte x / 8 with the leftmost pixel in the high bit, so x = 10 tests byte 1
// against mask 0x20. The result is exactly 0 or 1, which lets SmoothImage and RealHeightGetEx
// count ink by adding.
inline int PackedBit(const unsigned char* row, int x) { return (row[x >> 3] & g_bByteMask70[x & 7]) != 0; }
inline void ClearPackedBit(unsigned char* row, int x) { row[x >> 3] &= (unsigned char)~g_bByteMask70[x & 7]; }

void UnpackRow(const unsigned char* packed, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x) out[x] = (uint8_t)PackedBit(packed, x);
}

// BlockSegmentNew does not refresh the heights of the runs it finds, so this has to follow it, or
// a change of the window rows, before sRunHeight is read.
void RunHeights(int runs, __pGlobal_var* w) {
  for (int k = 0; k < runs; ++k)
    w->sRunHeight[k] = (int16_t)BlockHeightGetNewEx(k, w->sRunStart[k], w->sRunEnd[k], w);
}

// Whether column c has ink in rows y0..y1 of the line image.
bool InkInRows(const __pGlobal_var* w, int c, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    if (w->pLineImage[(size_t)y * w->nStride + c]) return true;
  return false;
}

// Thin joins inside runs that are much wider than the line is high: lone pixels between inked
// columns are cleared from the column counts, so the next run pass cuts there.
void CutThinJoins(int runs, __pGlobal_var* w) {
  for (int k = 0; k < runs; ++k) {
    const int s = w->sRunStart[k], e = w->sRunEnd[k], width = w->sRunWidth[k];
    // The run must reach both 36 columns and one and a half line heights. With nRealHeight 30 the
    // limit is 45, so a run of 40 is left whole; with 20 the limit would be 30 and the 36 decides.
    if (width < 36 || width < (3 * w->nRealHeight) / 2) continue;
    // The margin of six columns also keeps the reads at x - 2 and x + 2 inside the run.
    for (int x = s + 6; x < e - 6; ++x) {
      // This is the same array that is being cleared, so a cut at x counts as blank for the
      // columns after it. Along a bar one pixel thick, the first cut makes the next column fail
      // the keep test too.
      const int16_t* ink = w->sColInk;
      if (ink[x] >= 3) continue;
      if (ink[x] == 2) {
        if (ink[x - 1] == 0 && ink[x + 1] == 0) w->sColInk[x] = 0;
        continue;
      }
      if (ink[x] != 1) continue;
      // A lone pixel stays only as part of a continuing stroke: two inked columns on each side,
      // and a next column that does not end above this one.
      bool keep = ink[x - 2] != 0 && ink[x - 1] != 0 && ink[x + 1] != 0 && ink[x + 2] != 0 &&
                  !(w->sColLast[x + 1] < w->sColFirst[x]);
      if (keep) {
        // The stroke may climb or fall by one row: with first and last row both 10, rows 9 to 11
        // of all four neighbours must show ink. The limits are held inside the image.
        const int y0 = w->sColFirst[x] - 1 > 0 ? w->sColFirst[x] - 1 : 0;
        const int y1 = w->sColLast[x] + 1 < w->nImageHeight - 1 ? w->sColLast[x] + 1 : w->nImageHeight - 1;
        keep = InkInRows(w, x + 1, y0, y1) && InkInRows(w, x - 1, y0, y1) && InkInRows(w, x - 2, y0, y1) &&
               InkInRows(w, x + 2, y0, y1);
      }
      if (!keep) w->sColInk[x] = 0;
    }
  }
}

}  // namespace

// Works in place on the packed bits, holding three unpacked rows at a time. Sizes outside the
// accepted range, or a failed allocation, leave the image as it was. The limit applies only to the
// leftmost pixel of the last row.
void SmoothImage(unsigned char* image, int width, int height, int limit) {
  if (image == NULL) return;
  if (width < 3 && (height < 3 || width < 1)) return;
  if (height < 1 || height > 199 || width >= 4000 || width < 1) return;
  const int bytes = (width + 7) / 8;
  uint8_t* rows = (uint8_t*)calloc(3, (size_t)width);
  if (rows == NULL) return;
  uint8_t *above = rows, *cur = rows + width, *below = rows + 2 * width;
  UnpackRow(image, width, cur);
  for (int r = 0; r + 1 < height; ++r) {
    unsigned char* row = image + (size_t)r * bytes;
    UnpackRow(image + (size_t)(r + 1) * bytes, width, below);
    for (int x = 1; x + 1 < width; ++x) {
      if (!cur[x]) continue;
      const int up = above[x - 1] + above[x] + above[x + 1], down = below[x - 1] + below[x] + below[x + 1];
      const int left = above[x - 1] + cur[x - 1] + below[x - 1], right = above[x + 1] + cur[x + 1] + below[x + 1];
      const int n = up + down + cur[x - 1] + cur[x + 1];
      // Exactly three inked neighbours, all on one side, mean a single pixel standing on a flat
      // edge. Only the packed row is changed; cur keeps the old values, so the next pixel of this
      // row is judged by the row as it was.
      if (n == 3 && (up == 3 || down == 3 || left == 3 || right == 3)) ClearPackedBit(row, x);
    }
    // The row above the next one is this row as it now stands.
    UnpackRow(row, width, above);
    // The buffers trade places instead of being copied; the old cur is overwritten in full by the
    // next UnpackRow into below.
    uint8_t* t = cur;
    cur = below;
    below = t;
  }
  // Last row: cur holds it, above the row before (all paper when the strip has one row).
  if (height == 1) memset(above, 0, (size_t)width);
  unsigned char* last = image + (size_t)(height - 1) * bytes;
  if (cur[0]) {
    const int n = cur[1] + above[0] + above[1];
    if (n < limit) ClearPackedBit(last, 0);
  }
  for (int x = 1; x + 1 < width; ++x) {
    if (!cur[x]) continue;
    if (above[x - 1] && above[x] && above[x + 1] && !cur[x - 1] && !cur[x + 1]) ClearPackedBit(last, x);
  }
  free(rows);
}

// Finds the text body's rows by comparing each row's ink with half the average row. For 40 rows
// holding 2000 pixels the threshold is 2000 / 40 / 2 = 25. Without ink no row passes, and top and
// bottom keep the full height.
int RealHeightGetEx(unsigned char* bytes, int stride, int height, int* top, int* bottom, __pGlobal_var* w) {
  *top = 0;
  *bottom = height - 1;
  if (bytes == NULL || stride < 1 || height < 1 || height > CN_LINE_ROWS) return 0;
  int total = 0;
  for (int r = 0; r < height; ++r) {
    int n = 0;
    const unsigned char* row = bytes + (size_t)r * stride;
    for (int x = 0; x < stride; ++x) n += row[x];
    w->sRowInk[r] = (int16_t)(n > 32767 ? 32767 : n);
    total += n;
  }
  const int threshold = total / height / 2;
  for (int r = 0; r < height; ++r)
    if (w->sRowInk[r] > threshold) {
      *top = r;
      break;
    }
  // The foot is more lenient than the head: five pixels are enough for a bottom row even under a
  // higher threshold.
  for (int r = height - 1; r >= 0; --r)
    if (w->sRowInk[r] > threshold || w->sRowInk[r] >= 5) {
      *bottom = r;
      break;
    }
  return total;
}

// Turns the column counts into runs of inked columns and returns their number. The gap of a run
// counts the blank columns before it: counts 0 0 3 4 0 5 give run 0 from 2 to 3 with gap 2, and
// run 1 from 5 to 5 with gap 1.
int BlockSegmentNew(int width, __pGlobal_var* w) {
  for (int i = 0; i < 256; ++i) {
    w->sRunStart[i] = w->sRunEnd[i] = w->sRunGap[i] = w->sRunWidth[i] = 0;
    w->sRunTop[i] = 0;
    w->sRunBottom[i] = (int16_t)(w->nImageHeight - 1);
  }
  if (width > CN_LINE_COLUMNS) width = CN_LINE_COLUMNS;
  int n = 0, x = 0;
  bool open = false;
  for (; x < width; ++x) {
    if (w->sColInk[x] > 0) {
      if (!open) {
        w->sRunStart[n] = (int16_t)x;
        open = true;
      }
      ++w->sRunWidth[n];
    } else {
      if (open) {
        w->sRunEnd[n] = (int16_t)(x - 1);
        open = false;
        if (++n == CN_SEG_MAX_RUNS) break;
      }
      ++w->sRunGap[n];
    }
  }
  if (open) {
    w->sRunEnd[n] = (int16_t)(width - 1);
    ++n;
  }
  // Three closing entries follow the last run, so the run arrays need room for CN_SEG_MAX_RUNS +
  // 3. The fixed gap replaces the count of trailing blank columns that the loop left in entry n.
  for (int i = n; i < n + 3; ++i) {
    w->sRunStart[i] = w->sRunEnd[i] = 0;
    w->sRunWidth[i] = 255;
    w->sRunGap[i] = 60;
    w->sRunTop[i] = 0;
    w->sRunBottom[i] = (int16_t)(w->nImageHeight - 1);
    w->sRunHeight[i] = 0;
    w->sRunHalfCode[i] = 0;
  }
  return n;
}

// Returns the number of runs, or -1 on a bad size or failed allocation. On success w->pLineImage
// owns a new byte image that the caller must free. The packed input is smoothed in place.
int PrepareLineRuns(unsigned char* packed, int width, int height, int mode, __pGlobal_var* w) {
  if (packed == NULL || w == NULL || width < 2 || width > CN_SEG_MAX_WIDTH || height < 2 ||
      height > CN_SEG_MAX_HEIGHT)
    return -1;
  SmoothImage(packed, width, height, 2);
  w->nPackedRowBytes = (uint32_t)((width + 7) / 8);
  // The stride is the width rounded up to a multiple of eight, so 61 columns give 64. calloc
  // leaves the padding columns blank.
  w->nStride = (width + 7) / 8 * 8;
  w->nImageHeight = height;
  uint8_t* bytes = (uint8_t*)calloc((size_t)height, (size_t)w->nStride);
  if (bytes == NULL) return -1;
  for (int r = 0; r < height; ++r) UnpackRow(packed + (size_t)r * w->nPackedRowBytes, width, bytes + (size_t)r * w->nStride);
  w->pLineImage = bytes;
  w->nMode = mode;
  w->nWindowTop = 0;
  w->nWindowBottom = height - 1;
  w->nRealTop = 0;
  w->nRealBottom = height - 1;
  w->nCharCount = 0;
  w->bSkewMark = 0;
  int top = 0, bottom = height - 1;
  RealHeightGetEx(bytes, w->nStride, height, &top, &bottom, w);
  w->nRealTop = top;
  w->nRealBottom = bottom;
  w->nRealHeight = w->nRealHeightCopy = bottom - top + 1;
  // This gets the byte image that the column measures below read, so it has to run before them.
  // Only the low byte of four times the result is kept: 3 gives 12 and -1 gives 252.
  if (mode == CN_MODE_HORIZONTAL) w->bSkewMark = (uint8_t)((SkewLineProcessEx(bytes, w->nStride, height) * 4) & 255);
  for (int x = 0; x < width; ++x) {
    w->sColMark[x] = 0;
    w->sColContour[x] = (int16_t)ContourHeightGetEx(x, w->nRealTop, w->nRealBottom, w);
    w->sColInk[x] = (int16_t)VertProject1GetEx(x, w);
  }
  int runs = BlockSegmentNew(width, w);
  RunHeights(runs, w);
  runs = BlockSegmentNew(width, w);
  CutThinJoins(runs, w);
  // CutThinJoins edits only the column counts, so the runs are stale until they are built again.
  runs = BlockSegmentNew(width, w);
  RunHeights(runs, w);
  // The form line test needs heights taken within the text body, so the window is narrowed and the
  // heights are measured again.
  w->nWindowTop = w->nRealTop;
  w->nWindowBottom = w->nRealBottom;
  RunHeights(runs, w);
  // Only runs at least 20 rows high and more than three times as wide are searched: at height 25,
  // a width of 76 qualifies and 75 does not.
  for (int k = 0; k < runs; ++k)
    if (3 * w->sRunHeight[k] < w->sRunWidth[k] && w->sRunHeight[k] >= 20)
      FindFormLineEx(w->sRunStart[k], w->sRunEnd[k], w->nStride, height, w);
  w->nWindowTop = 0;
  w->nWindowBottom = w->nRealBottom;
  runs = BlockSegmentNew(width, w);
  RunHeights(runs, w);
  return runs;
}

// Returns the number of characters the recogniser reports, or 0 when the line cannot be prepared.
// The image must be packed bits and is altered on the way.
int WordSeg(tagocrhandle* engine, char* image, int width, int height, char* aux, int mode, __pGlobal_var* w) {
  (void)aux;
  const int runs = PrepareLineRuns((unsigned char*)image, width, height, mode, w);
  if (runs < 0) return 0;
  uint8_t* bytes = w->pLineImage;
  CharSegment(engine, runs, w);
  int count = w->nCharCount;
  if (count >= 1) {
    for (int i = 0; i < count; ++i) {
      w->chars[i].wLineTop = (uint16_t)w->nRealTop;
      w->chars[i].wLineHeight = (uint16_t)w->nRealHeight;
      w->chars[i].nSpaceMark = -1;
      if (mode != CN_MODE_HORIZONTAL) w->chars[i].bFlags |= CN_FLAG_VERTICAL;
    }
    // In vertical mode the entry after the last box is marked as well, provided the array has room
    // for it.
    if (mode != CN_MODE_HORIZONTAL && count < CN_LINE_CHARS) w->chars[count].nSpaceMark = -1;
  }
  const int result = MVMP50_CHAR_LINE_RECG_RowPntEx(engine, w->chars, bytes, w->nStride, height, count,
                                                    mode == CN_MODE_HORIZONTAL ? CN_LINE_MODE_HORIZONTAL
                                                                               : CN_LINE_MODE_VERTICAL,
                                                    NULL, w->nCheckFlag, w->nClassifierCalls, &w->nBadFlag);
  // The recogniser's count replaces the one from segmentation, and a negative result becomes 0.
  count = result > 0 ? result : 0;
  w->nCharCount = count;
  // The work area outlives this call, so its pointer is cleared before the image is freed.
  w->pLineImage = NULL;
  free(bytes);
  return count;
}

void CharSegment(tagocrhandle* engine, int runs, __pGlobal_var* work) { CharSegmentTraced(engine, runs, work, NULL); }
