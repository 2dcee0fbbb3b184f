// Segmentation measures over the line work record: column and run measures of the line image,
// appending character records, the recognition primitive GetRecogDisEx and the common width.
#include "exnewcut.h"

#include <stdlib.h>
#include <string.h>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"

namespace {

const uint16_t kFlatClass = 0x71e;  // the one class that wide low pieces may be read as

inline uint8_t Pixel(const __pGlobal_var* w, int x, int y) { return w->pLineImage[(size_t)y * w->nStride + x]; }

// The image stride and the fixed column tables limit x separately, so code that passes this test
// may index both the pixel rows and the sCol arrays.
bool ColumnInLine(const __pGlobal_var* w, int x) { return x >= 0 && x < w->nStride && x < CN_LINE_COLUMNS; }

// Rows y0..y1 cut to the line image; false when nothing is left.
bool ClampRows(const __pGlobal_var* w, int* y0, int* y1) {
  if (*y0 < 0) *y0 = 0;
  if (*y1 > w->nImageHeight - 1) *y1 = w->nImageHeight - 1;
  return *y0 <= *y1;
}

int RowInk(const __pGlobal_var* w, int y, int x0, int x1) {
  const uint8_t* row = w->pLineImage + (size_t)y * w->nStride;
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += row[x] != 0;
  return n;
}

bool ValidRun(int k) { return k >= 0 && k < CN_LINE_RUNS; }

// The slot after the last record: count + 1, with the last two slots reused past 255.
void Append(__pGlobal_var* w) {
  // A count that would reach CN_LINE_CHARS falls back by two, so nCharCount stays a valid index
  // for the next append.
  if (++w->nCharCount >= CN_LINE_CHARS) w->nCharCount = CN_LINE_CHARS - 2;
}

// Takes the box left in w by BlockSizeGetNewEx, whose edges are inclusive, hence the + 1 in both
// sizes. The end code in the first slot leaves the record with an empty candidate list until
// SetRecResult fills it.
void FillRecord(tagINDEX* r, const __pGlobal_var* w, uint8_t flags) {
  r->wTop = (uint16_t)w->nBoxTop;
  r->wLeft = (uint16_t)w->nBoxLeft;
  r->sHeight = (int16_t)(w->nBoxBottom - w->nBoxTop + 1);
  r->sWidth = (int16_t)(w->nBoxRight - w->nBoxLeft + 1);
  r->wLineHeight = (uint16_t)w->nImageHeight;
  r->code[0] = CN_CODE_END;
  r->bFlags = flags;
}

// Window sums are only built for widths 10 to CN_WIDTH_BINS - 11. Widths outside that range count
// as having no support, which also keeps an odd index from reading past the table.
int SumAt(const int* sum, int x) { return x >= 10 && x < CN_WIDTH_BINS - 10 ? sum[x] : 0; }

// The x in [from, to) with hist[x] > 0 and the largest window sum, later x on ties; 0 for none.
int Peak(const int* hist, const int* sum, int from, int to) {
  int best = 0, value = 0;
  bool found = false;
  if (from < 0) from = 0;
  if (to > CN_WIDTH_BINS) to = CN_WIDTH_BINS;
  for (int x = from; x < to; ++x)
    if (hist[x] > 0 && (!found || SumAt(sum, x) >= value)) {
      best = x;
      value = SumAt(sum, x);
      found = true;
    }
  return best;
}

}  // namespace

// Leaves its result in nBoxLeft, nBoxRight, nBoxTop and nBoxBottom. Top and bottom stay -1 when
// the columns or rows are empty or hold fewer than four ink pixels. The column edges are stored
// before clamping, so a caller can still see a negative x0 and refuse it.
void BlockSizeGetNewEx(int x0, int x1, int y0, int y1, __pGlobal_var* w) {
  w->nBoxLeft = x0;
  w->nBoxRight = x1;
  w->nBoxTop = w->nBoxBottom = -1;
  if (x0 < 0) x0 = 0;
  if (x1 > w->nStride - 1) x1 = w->nStride - 1;
  if (x1 < x0 || !ClampRows(w, &y0, &y1)) return;
  // Up to three stray pixels above or below the ink do not set its top or bottom.
  int total = 0, lastEmpty = -1, y;
  // Walks down until four ink pixels are seen, and the top is the row after the last blank row
  // passed. With row counts 0, 2, 0, 0, 5 the total reaches 7 in row 4, the last blank row is 3
  // and the top is 4. Without a blank row on the way, y0 itself is the top.
  for (y = y0; y <= y1 && total < 4; ++y) {
    const int n = RowInk(w, y, x0, x1);
    if (n == 0) lastEmpty = y;
    total += n;
  }
  if (total < 4) return;
  w->nScratchTop = lastEmpty >= 0 ? lastEmpty + 1 : y0;
  total = 0;
  lastEmpty = -1;
  for (y = y1; y >= y0 && total < 4; --y) {
    const int n = RowInk(w, y, x0, x1);
    if (n == 0) lastEmpty = y;
    total += n;
  }
  w->nScratchBottom = lastEmpty >= 0 ? lastEmpty - 1 : y1;
  w->nBoxTop = w->nScratchTop;
  w->nBoxBottom = w->nScratchBottom;
}

// The slot at nCharCount is written before the box is tested. On a refusal the count does not
// move, so the next attempt overwrites the same slot.
int Process1(int x0, int x1, int rule, int y0, int y1, __pGlobal_var* w) {
  if (w->nCharCount < 0 || w->nCharCount >= CN_LINE_CHARS) return 0;
  tagINDEX* r = &w->chars[w->nCharCount];
  r->wRuleNo = (uint16_t)rule;
  r->bIndexInLine = (uint8_t)w->nCharCount;
  r->bFlags = 0;
  BlockSizeGetNewEx(x0, x1, y0, y1, w);
  const int width = w->nBoxRight - w->nBoxLeft + 1, height = w->nBoxBottom - w->nBoxTop + 1;
  if (w->nBoxRight < 0 || w->nBoxLeft < 0 || w->nBoxBottom < 1 || w->nBoxTop < 0 || width < 1) return 0;
  // Sparse ink can cross the two scans: 3 pixels, a blank row and 1 pixel give top 2 and bottom 0,
  // a height of -1. A one-row piece needs at least three columns.
  if (height < 1 || (height == 1 && width < 3)) return 0;
  FillRecord(r, w, w->bSkewMark);
  Append(w);
  return 1;
}

int Process2(int k0, int k1, int, int y0, int y1, __pGlobal_var* w) {
  if (w->nCharCount < 0 || w->nCharCount >= CN_LINE_CHARS || !ValidRun(k0) || !ValidRun(k1) || k1 < k0) return 0;
  // Trailing dots (a stop after the character) stay out of its box.
  int last = k1;
  // Uses the run heights that CommWidthGetChecked stores, so the widths must have been measured
  // first. At most two dots are dropped, and the run k0 is kept in every case.
  if (k0 < k1 && w->sRunWidth[k1] < 3 && w->sRunHeight[k1] < 4) {
    last = k1 - 1;
    if (k1 - 1 > k0 && w->sRunWidth[k1 - 1] < 3 && w->sRunHeight[k1 - 1] < 4) last = k1 - 2;
  }
  tagINDEX* r = &w->chars[w->nCharCount];
  r->bIndexInLine = (uint8_t)w->nCharCount;
  BlockSizeGetNewEx(w->sRunStart[k0], w->sRunEnd[last], y0, y1, w);
  const int width = w->nBoxRight - w->nBoxLeft + 1;
  if (w->nBoxRight < 0 || w->nBoxLeft < 0 || w->nBoxBottom < 1 || w->nBoxTop < 0 || width < 1) return 0;
  if (w->nBoxBottom - w->nBoxTop < 1) return 0;
  int runs = last - k0 + 1;
  // The low bits of the flags hold the number of runs in the box, without the dropped dots, and 3
  // stands for three or more.
  if (runs >= 4) runs = 3;
  FillRecord(r, w, (uint8_t)(w->bSkewMark | runs));
  Append(w);
  return 1;
}

// Fills record nCharCount - 1, so the piece has to be appended first. The area holds CN_CANDIDATES
// codes followed by as many distances, the layout GetRecogDisEx leaves in wRecogArea.
void SetRecResult(const unsigned short* area, __pGlobal_var* w) {
  if (area == NULL || w->nCharCount < 1 || w->nCharCount > CN_LINE_CHARS) return;
  tagINDEX* r = &w->chars[w->nCharCount - 1];
  memcpy(r->code, area, sizeof r->code);
  memcpy(r->dist, area + CN_CANDIDATES, sizeof r->dist);
}

int BlockHeightGetNewEx(int k, int x0, int x1, __pGlobal_var* w) {
  if (!ValidRun(k)) return 0;
  // Cleared first, so that a refused or nearly blank run does not keep the rows of an earlier
  // measurement.
  w->sRunTop[k] = w->sRunBottom[k] = 0;
  if (!ColumnInLine(w, x0) || !ColumnInLine(w, x1)) return 0;
  int wt = w->nWindowTop, wb = w->nWindowBottom;
  if (!ClampRows(w, &wt, &wb)) return 0;
  int columnInk = 0;
  // Reads the column ink counts, so ContourHeightGetEx must already have covered these columns.
  for (int x = x0; x <= x1; ++x) columnInk += w->sColInk[x];
  // A few stray pixels above or below a run do not count as its height.
  const int threshold = x1 < x0 || columnInk < 10 ? 2 : 6;
  int total = 0, lastEmpty = -1, y;
  for (y = wt; y <= wb && total < threshold; ++y) {
    const int n = RowInk(w, y, x0, x1);
    if (n == 0) lastEmpty = y;
    total += n;
  }
  if (total < threshold) return 0;
  const int top = lastEmpty >= 0 ? lastEmpty + 1 : wt;
  total = 0;
  lastEmpty = -1;
  for (y = wb; y >= wt && total < threshold; --y) {
    const int n = RowInk(w, y, x0, x1);
    if (n == 0) lastEmpty = y;
    total += n;
  }
  const int bottom = lastEmpty >= 0 ? lastEmpty - 1 : wb;
  w->sRunTop[k] = (int16_t)top;
  w->sRunBottom[k] = (int16_t)bottom;
  return bottom - top + 1;
}

// Besides returning the extent, it fills the three column tables. Gaps count towards the extent
// but not the ink: ink in rows 4, 5 and 9 stores 3 and returns 6. A blank column stores 0 as its
// first and last row, which only sColInk tells apart from ink in row 0.
int ContourHeightGetEx(int x, int y0, int y1, __pGlobal_var* w) {
  if (!ColumnInLine(w, x)) return 0;
  int first = -1, last = -1, ink = 0;
  if (ClampRows(w, &y0, &y1))
    for (int y = y0; y <= y1; ++y)
      if (Pixel(w, x, y)) {
        if (first < 0) first = y;
        last = y;
        ++ink;
      }
  if (first < 0) {
    w->sColInk[x] = 0;
    w->sColFirst[x] = w->sColLast[x] = 0;
    return 0;
  }
  w->sColInk[x] = (int16_t)ink;
  w->sColFirst[x] = (int16_t)first;
  w->sColLast[x] = (int16_t)last;
  return last - first + 1;
}

int VertProject1GetEx(int x, __pGlobal_var* w) {
  int y0 = w->nWindowTop, y1 = w->nWindowBottom, n = 0;
  if (!ColumnInLine(w, x) || !ClampRows(w, &y0, &y1)) return 0;
  for (int y = y0; y <= y1; ++y) n += Pixel(w, x, y) != 0;
  return n;
}

// Counts the changes from blank to ink going down the window. The state starts as blank, so a
// stroke touching the top row is counted too; 0 1 1 0 1 gives 2.
int VertStrokeNumGetEx(int x, __pGlobal_var* w) {
  int y0 = w->nWindowTop, y1 = w->nWindowBottom, n = 0;
  if (!ColumnInLine(w, x) || !ClampRows(w, &y0, &y1)) return 0;
  bool ink = false;
  for (int y = y0; y <= y1; ++y) {
    const bool now = Pixel(w, x, y) != 0;
    n += now && !ink;
    ink = now;
  }
  return n;
}

int VertProject0GetUpperLowerEx(int x, int y0, int y1, __pGlobal_var* w) {
  if (!ColumnInLine(w, x) || y1 < y0 || !ClampRows(w, &y0, &y1)) return 0;
  for (int y = y0; y <= y1; ++y)
    if (Pixel(w, x, y)) return 1;
  return 0;
}

int GetBlackTotalEx(int x0, int x1, int y0, int y1, __pGlobal_var* w) {
  if (y1 < y0 || !ClampRows(w, &y0, &y1)) return 0;
  if (x0 < 0) x0 = 0;
  if (x1 > w->nStride - 1) x1 = w->nStride - 1;
  int n = 0;
  for (int y = y0; y <= y1; ++y) n += x1 >= x0 ? RowInk(w, y, x0, x1) : 0;
  return n;
}

// Returns 1 for blank, the opposite sense to VertProject0GetUpperLowerEx. A column or row range
// outside the image, or a null image, also counts as blank.
int CheckZeroVEx(const unsigned char* image, int x, int y0, int y1, int stride, int height) {
  if (y0 < 0) y0 = 0;
  if (y1 > height - 1) y1 = height - 1;
  if (image == NULL || y1 < y0 || x < 0 || x >= stride) return 1;
  for (int y = y0; y <= y1; ++y)
    if (image[(size_t)y * stride + x]) return 0;
  return 1;
}

// Starts at the middle column and searches right, then left from whatever column the first pass
// chose. With value 8 at column 10, column 16 wins only below 8 - 6 / 2 = 5. Each win moves the
// point from which distance is measured.
int GetMinContourPosition(int x0, int x1, __pGlobal_var* w) {
  const int s = x0 > 0 ? x0 : 0;
  if (x1 < s || x1 >= 8 * (int)w->nPackedRowBytes || x1 >= CN_LINE_COLUMNS) return s;
  // A farther column must be thinner by half its distance, so the cut stays near the middle.
  int best = s + (x1 - s + 1) / 2, v = w->sColContour[best];
  for (int p = best + 1; p <= x1 - 1; ++p)
    if (w->sColContour[p] < v - (p - best) / 2) {
      best = p;
      v = w->sColContour[p];
    }
  for (int p = best - 1; p >= s; --p)
    if (w->sColContour[p] < v - (best - p) / 2) {
      best = p;
      v = w->sColContour[p];
    }
  return best;
}

// Finds valleys of the column profile between its outermost peaks and writes the usable ones to
// out, lowest profile value first. For the profile 2 5 9 4 1 6 8 3 from x0 = 0, the outer peaks
// are columns 2 and 6, and column 4 is the one cut.
int GetSplitParts(int x0, int x1, int* out, __pGlobal_var* w) {
  if (out == NULL || x0 < 0 || x1 >= CN_LINE_COLUMNS || x1 <= x0) return 0;
  const int16_t* P = w->sColContour;
  int s = x0;
  {
    int i = x0;
    while (i < x1 && P[i + 1] >= P[i]) ++i;
    if (i < x1) s = i;  // P falls after i; a profile that never falls keeps x0
  }
  // The mirror of the search above: e becomes the first peak met from the right, so the outer
  // slopes of the piece cannot pass for valleys.
  int e = x1;
  {
    int j = x1;
    while (j > x0 && P[j - 1] >= P[j]) --j;
    if (j > x0) e = j;
  }
  if (e <= s) return 0;
  int valleys[CN_SPLIT_MAX], peaks[CN_SPLIT_MAX + 2];
  int nv = 0, np = 0, highest = P[s];
  peaks[np++] = s;
  int i = s;
  while (i < e) {
    while (i < e && P[i + 1] <= P[i]) ++i;  // descent: a flat bottom reports its right end
    if (i >= e) break;
    if (nv == CN_SPLIT_MAX) return 0;
    valleys[nv++] = i;
    while (i < e && P[i + 1] >= P[i]) ++i;  // rise to the next peak
    peaks[np++] = i;
    if (P[i] > highest) highest = P[i];
  }
  if (nv == CN_SPLIT_MAX) return 0;
  // A profile this ragged gives no cut at all, so a successful call writes at most seven columns.
  if (nv >= 8) return 0;
  peaks[np - 1] = e;
  // The depth a valley must have is the highest peak, capped at 5. On a profile no higher than 3,
  // a valley must therefore drop from 3 to 0.
  int depth = highest > P[e] ? highest : P[e];
  if (depth > 5) depth = 5;
  int kept = 0;
  for (int k = 0; k < nv; ++k) {
    // Valley k lies between peaks k and k + 1. The drop from the right peak is tested every time,
    // the drop from the left one only with three or more valleys.
    const int p = valleys[k], v = P[p], L = peaks[k], R = peaks[k + 1];
    if (!(x0 + 2 < p && p < x1 - 2)) continue;
    if (nv >= 3 && P[L] - v < depth) continue;
    if (P[R] - v < depth) continue;
    // Counts the neighbouring columns within 2 of the valley's value. A bottom three or more
    // columns wide is accepted only when its value is 0 or 1.
    int flat = 1;
    for (int q = p - 1; q > L && P[q] >= v - 2 && P[q] <= v + 2; --q) ++flat;
    for (int q = p + 1; q < R && P[q] >= v - 2 && P[q] <= v + 2; ++q) ++flat;
    if (!(v < 2 || flat < 3)) continue;
    out[kept++] = p;
  }
  // Sorted by profile value; equal values keep their order.
  for (int a = 1; a < kept; ++a)
    for (int b = a; b > 0 && P[out[b]] < P[out[b - 1]]; --b) {
      const int t = out[b];
      out[b] = out[b - 1];
      out[b - 1] = t;
    }
  return kept;
}

// Crops the piece, normalises it, extracts features and runs either the symbol or the character
// classifier. Candidates stay in wRecogArea, which the next call overwrites, so SetRecResult has
// to run before that. The call counter rises even when no distance comes back.
int GetRecogDisEx(const tagocrhandle* engine, int, int x0, int x1, int y0, int y1, __pGlobal_var* w) {
  ++w->nClassifierCalls;
  if (x0 < 0) x0 = 0;
  if (x1 > w->nStride - 1) x1 = w->nStride - 1;
  if (!ClampRows(w, &y0, &y1)) return CN_NO_DISTANCE;
  if (x0 <= x1) {
    // The piece's rows shrink to its ink when that is much shorter than the rows asked for.
    int first = y1, last = y0;
    for (int x = x0; x <= x1; ++x) {
      int y = y0;
      while (y <= y1 && !Pixel(w, x, y)) ++y;
      if (y > y1) continue;
      if (y < first) first = y;
      int b = y1;
      while (!Pixel(w, x, b)) --b;
      if (b > last) last = b;
    }
    if (first < y0) first = y0;
    if (last > y1) last = y1;
    // Rows 0 to 39 with ink in 10 to 30 leave 39 - 20 = 19 spare rows, so the piece is cut to 10
    // to 30. With ten or fewer spare rows the requested range stays, margins included.
    if (last >= first && (y1 - y0) - (last - first) > 10) {
      y0 = first;
      y1 = last;
    }
  }
  const int width = x1 - x0 + 1, height = y1 - y0 + 1;
  if (width < 1 || height < 1) return CN_NO_DISTANCE;
  uint8_t* glyph = (uint8_t*)calloc((size_t)width, (size_t)height);
  if (glyph == NULL) return CN_NO_DISTANCE;
  uint16_t* area = w->wRecogArea;
  bool symbol = false;
  int gw = width, gh = height;
  if (w->nMode != CN_MODE_VERTICAL) {
    // Half the common width, rounded up, is the yardstick for small pieces, so nCommonWidth has to
    // be set before this call in horizontal mode.
    const int half = (w->nCommonWidth + 1) / 2;
    if (width < 21 && height >= (5 * width) / 2) symbol = true;
    if (height >= 2 * (width - 1) && width < 21 && width < half) symbol = true;
    if (width < 8 && height < 8) symbol = true;
    if (1.15 * height < half + 1 && height < 20) symbol = true;
  } else if (2 * width < height) {
    symbol = true;
  } else {
    gw = height;
    gh = width;
  }
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const uint8_t v = Pixel(w, x0 + c, y0 + r) != 0;
      if (gw == width) glyph[(size_t)r * width + c] = v;
      else glyph[(size_t)c * height + (height - 1 - r)] = v;
    }
  // These four rows are what the area holds if normalisation fails; classifier output is later
  // written over the same slots.
  area[0] = (uint16_t)w->nRealTop;
  area[1] = (uint16_t)w->nRealBottom;
  area[2] = (uint16_t)y0;
  area[3] = (uint16_t)y1;
  uint8_t* norm = (uint8_t*)malloc(MP30_NORM_SIDE * MP30_NORM_SIDE);
  if (norm == NULL || MVMP30_Normal_64Ex(norm, glyph, gw, gh) != 1) {
    free(norm);
    free(glyph);
    return CN_NO_DISTANCE;
  }
  uint8_t feature[MP30_FEATURE];
  MVMP30_EXTRACTFTR_CN(engine, norm, feature);
  free(norm);
  free(glyph);
  int n;
  if (symbol) {
    MP30_SYMBOL_RESULT r;
    // The size of the piece goes in through the first two code slots, because normalisation has
    // removed it from the feature.
    r.code[0] = (uint16_t)width;
    r.code[1] = (uint16_t)height;
    n = MVMP30_Symbol_RECG_EDOC(engine, feature, &r);
    memcpy(area, r.code, sizeof r.code);
    memcpy(area + CN_CANDIDATES, r.distance, sizeof r.distance);
  } else {
    MP30_CHAR_RESULT r;
    n = MVMP30_CHAR_RECG_64_EDOC(engine, feature, &r);
    memcpy(area + CN_CANDIDATES, r.distance, sizeof r.distance);
    memcpy(area + 2 * CN_CANDIDATES, r.rawClass, sizeof r.rawClass);
    if (n > 0) memcpy(area, r.rawClass, (size_t)(n > CN_CANDIDATES ? CN_CANDIDATES : n) * sizeof *area);
  }
  if (n >= 0 && n < CN_CANDIDATES) area[n] = CN_CODE_END;
  const int c = area[0];
  // The two class ranges are scaled differently: a raw distance of 400 becomes 100 below
  // CN_SYMBOL_CLASS_FIRST and 80 from there on.
  int d = c < CN_SYMBOL_CLASS_FIRST ? area[CN_CANDIDATES] / 4 : area[CN_CANDIDATES] / 5;
  // Narrow pieces only pass as symbols, very flat ones by their aspect, wide low ones as 0x71e.
  if (c < CN_SYMBOL_CLASS_FIRST && width < 4 * height && 3 * width <= 2 * height) d = 80;
  // The flatter the piece, the smaller the distance: 40 by 8 gives 50 / 5 = 10, and 80 by 4 gives
  // 50 / 20 = 2.
  if (width >= 4 * height && height < 10) d = 50 / (width / height);
  if (width > 1.8 * height + 2.0 && height >= 26) d = c == kFlatClass ? 79 : 100;
  else if (c == kFlatClass && d < 110) d = 79;
  // Set again because the 0x71e case just above may have replaced the aspect distance with 79.
  if (width >= 4 * height && height < 10) d = 50 / (width / height);
  return d;
}

int WKRecognizeNC(int k0, int k1, __pGlobal_var* w) {
  if (!ValidRun(k0) || !ValidRun(k1)) return 0;
  // The rows come from run k0 alone, so BlockHeightGetNewEx must have measured it before this
  // call.
  BlockSizeGetNewEx(w->sRunStart[k0], w->sRunEnd[k1], w->sRunTop[k0], w->sRunBottom[k0], w);
  const int top = w->nBoxTop, bottom = w->nBoxBottom, left = w->nBoxLeft, right = w->nBoxRight;
  // Accepts 3 to 128 rows and at most 128 columns. A box without enough ink has top and bottom
  // both -1 and is refused here as well.
  if (bottom - top < 2 || bottom - top > 127 || right - left + 1 > 128) return 0;
  if (left < 0 || right >= w->nStride || top < 0 || bottom >= w->nImageHeight) return 0;
  const int bw = right - left + 1, bh = bottom - top + 1;
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) {
      // Nearest-pixel sampling to 32 by 32: in a box 48 wide, sample 10 reads column 15. Boxes
      // smaller than 32 repeat pixels.
      int x = left + (i * bw) / 32;
      if (x > right) x = right;
      w->bHalfSample[j * 32 + i] = Pixel(w, x, top + (j * bh) / 32) != 0;
    }
  return Half_Rec(w->bHalfSample, bw, bh, w->sRunTop[k0], w->sRunBottom[k0], w->nRealHeightCopy, w->nMode, w);
}

int CommWidthGet(int runs, __pGlobal_var* w) { return CommWidthGetChecked(runs, 1, w); }

// Estimates the common character width from a histogram of run widths. On the way it fills
// sRunTop, sRunBottom, sRunHeight and sRunHalfCode for each run, which Process2 and WKRecognizeNC
// read.
int CommWidthGetChecked(int runs, int checkHalfWidth, __pGlobal_var* w) {
  int hist[CN_WIDTH_BINS] = {0}, sum[CN_WIDTH_BINS] = {0}, halfHist[CN_WIDTH_BINS] = {0};
  int maxw = 0;
  const int rh = w->nRealHeight;
  if (runs > CN_LINE_RUNS) runs = CN_LINE_RUNS;
  for (int k = 0; k < runs; ++k) {
    const int height = BlockHeightGetNewEx(k, w->sRunStart[k], w->sRunEnd[k], w);
    w->sRunHeight[k] = (int16_t)height;
    const int width = w->sRunWidth[k];
    // Remembers the widest run that is still narrower than 1.2 times its height, so wide joined
    // pieces do not count: at height 30 the width must be below 36.
    if (maxw < width && width < (12 * height) / 10) maxw = width;
    w->sRunHalfCode[k] = 0;
    // Only plausible half-width shapes go to the recogniser. For a real height of 40 that means a
    // width up to 32, a height of at least 7, and a height below seven times the width.
    if (width <= (3 * rh) / 4 + 2 && height >= (rh + 3) / 6 && height < 7 * width)
      w->sRunHalfCode[k] = (int16_t)WKRecognizeNC(k, k, w);
    if (width >= 0 && width < CN_WIDTH_BINS && w->sRunHalfCode[k] != 0) ++halfHist[width];
    // Runs read as half-width are kept out of this histogram, since they would pull the common
    // width down. Tall narrow runs below 24 columns are left out too.
    if ((width > height / 2 || width >= 24) && width >= 0 && width < CN_WIDTH_BINS && w->sRunHalfCode[k] == 0)
      ++hist[width];
  }
  // Each sum gathers the widths within a tenth of x, for example 36 to 44 for x = 40, so slightly
  // varying widths support one peak.
  for (int x = 10; x < CN_WIDTH_BINS - 10; ++x)
    for (int j = x - x / 10; j <= x + x / 10 && j < CN_WIDTH_BINS; ++j) sum[x] += hist[j];
  const int hi = (18 * rh) / 10, lo = rh < 34 ? 16 : rh / 2;
  int p1 = 0;
  if (!(rh < 34 && hi < 17)) p1 = Peak(hist, sum, lo, hi);
  if (hi >= 6) {
    if (hi > 12) {
      const int p2 = Peak(hist, sum, 12, hi);
      // The narrower peak needs more support and a clear gap: against p1 = 40, p2 = 30 passes
      // because 30 < 40 - 6, while 34 does not.
      if (SumAt(sum, p2) > SumAt(sum, p1) && p2 > 10 && p2 < p1 - p2 / 5) {
        // Half-width runs found near the narrower peak's width keep the first peak.
        int halfRuns = 0;
        if (checkHalfWidth)
          for (int x = p2 - p2 / 10; x < p2 + p2 / 10 && x < CN_WIDTH_BINS; ++x) halfRuns += x >= 0 ? halfHist[x] : 0;
        if (halfRuns == 0) p1 = p2;
      }
    }
    if (p1 + 5 < hi) {
      const int p3 = Peak(hist, sum, p1 + 5, hi);
      // A wider peak takes over when it is at least 1.3 times p1 and has half its support or more,
      // with a sum of at least 3. From p1 = 20 it must be 26 or wider.
      if (p3 >= (13 * p1) / 10 && SumAt(sum, p3) >= SumAt(sum, p1) / 2 && SumAt(sum, p3) > 2) p1 = p3;
    }
  } else {
    p1 = 0;
  }
  // The window sum only locates the peak; the answer is the most frequent single width from p1 - 2
  // to p1 + 5, the wider one on ties.
  int best = p1, count = p1 < CN_WIDTH_BINS ? hist[p1] : 0;
  for (int x = p1 - 2 < 0 ? 0 : p1 - 2; x <= p1 + 5 && x < CN_WIDTH_BINS; ++x)
    if (hist[x] > count || (hist[x] == count && x > best)) {
      best = x;
      count = hist[x];
    }
  // With fewer than three runs behind the peak, a width more than 5 away from the line's real
  // height is replaced by that height.
  if (SumAt(sum, p1) < 3 && abs(rh - best) > 5) best = rh;
  if (best <= 5) best = rh;
  int result = best;
  // The widest well-shaped run replaces the estimate only when its own window sum is at least 8
  // and within 3 of the peak's.
  if (best < maxw && SumAt(sum, maxw) >= SumAt(sum, p1) - 3 && SumAt(sum, maxw) >= 8) result = maxw;
  return result;
}
