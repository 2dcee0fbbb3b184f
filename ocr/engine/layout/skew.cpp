// Skew of a page from the drift of text rows between the two halves of overlapping windows.
#include "skew.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "components.h"
#include "doc_buffer.h"
#include "projection.h"
#include "rect_combine.h"

namespace {

// Estimates page skew as a tangent times 2000. PageSkew finds the inked box and WordSkew covers it
// with half-overlapping windows; for each one Word_Dir picks the text direction, then WindowSkew
// checks the ink profile and GetSlantXY compares the rows found in its two halves. Horizontal and
// vertical windows feed separate lists, and the list with the smaller spread supplies the slope. A
// window without a usable measure is skipped, while exhausted memory travels up as its own code
// and ends the estimate.
const int kMaxMeasures = 50;
const int kMaxRows = 64;       // rows per half of a window
const int kUnusable = 65535;   // offset of a match that takes no part

int NonZeroBytes(const uint8_t* row, size_t rb) {
  int n = 0;
  for (size_t j = 0; j < rb; ++j) n += row[j] != 0;
  return n;
}

struct RowEntry {
  int centre, half;
};

// False when memory is exhausted.
bool RowTable(const _rownode* list, DocBuffer<RowEntry>* t) {
  for (const _rownode* r = list; r && (int)t->size() < kMaxRows; r = r->next)
    if (!t->Append({(r->start + r->end) / 2, (r->end - r->start) / 2})) return false;
  return true;
}

// Measures of the skew estimate: a window without one, and exhausted memory.
const int kNoMeasure = -1, kSkewNoMemory = -2;

}  // namespace

// Starts from the whole page, so a side where no dense row or column turns up keeps the page edge.
int GetRect(const uint8_t* page, unsigned long width, unsigned long height, tagRECT* box) {
  *box = tagRECT{0, 0, (int64_t)width - 1, (int64_t)height - 1};
  const size_t bpl = (width + 7) / 8;
  DocBuffer<int> counts;
  if (!counts.Assign(height, -1)) return 0;
  auto count = [&](unsigned long y) {
    if (counts[y] < 0) counts[y] = NonZeroBytes(page + y * bpl, bpl);
    return counts[y];
  };
  // A row is dense when more than a sixteenth of its bytes are non-zero: 2480 pixels make 310
  // bytes, so it takes 20. From there the edge moves out to the nearest blank row, which keeps the
  // faint parts of that line inside.
  const int dense = (int)(bpl / 16);
  for (unsigned long y = 0; y + 1 < height; ++y)
    if (count(y) > dense) {
      int64_t top = 0;
      for (int64_t k = (int64_t)y - 1; k >= 0; --k)
        if (count((unsigned long)k) == 0) {
          top = k;
          break;
        }
      box->top = top;
      break;
    }
  for (int64_t y = (int64_t)height - 1; y > box->top; --y)
    if (count((unsigned long)y) > dense) {
      int64_t bottom = (int64_t)height - 1;
      for (int64_t k = y + 1; k < (int64_t)height; ++k)
        if (count((unsigned long)k) == 0) {
          bottom = k;
          break;
        }
      box->bottom = bottom;
      break;
    }
  const int64_t rows = box->bottom - box->top + 1;
  // Columns are tested a byte, or 8 pixels, at a time. In a box under 128 rows one non-zero byte
  // is enough; at 1280 rows it takes 11.
  auto denseColumn = [&](int64_t x) {
    int64_t n = 0;
    for (int64_t y = box->top; y <= box->bottom; ++y) n += page[(size_t)y * bpl + (size_t)x] != 0;
    return n > rows / 128;
  };
  const int64_t lastByte = ((int64_t)width - 1) / 8;
  for (int64_t x = 0; x <= lastByte - 1; ++x)
    if (denseColumn(x)) {
      box->left = 8 * x;
      break;
    }
  for (int64_t x = lastByte; 8 * x > box->left; --x)
    if (denseColumn(x)) {
      box->right = std::min<int64_t>(8 * x + 7, (int64_t)width - 1);
      break;
    }
  return 1;
}

// Copies the window into its own bitmap, merges near components and lets each box that is large
// enough vote by the side its nearest neighbour lies on. A window with nothing to judge counts as
// horizontal.
int Word_Dir(const uint8_t* page, tagRECT w, int width, int height, int minSize) {
  const size_t rb = ((size_t)width + 7) / 8;
  // The copy starts on a byte boundary: left 13 and right 40 take bytes 1 to 5 and a width of 33,
  // counted from pixel 8. Later steps use only sizes and distances, so the shift needs no
  // correction.
  const int64_t b0 = w.left / 8, b1 = w.right / 8;
  const int subW = (int)(w.right - 8 * b0 + 1), subH = (int)(w.bottom - w.top + 1);
  if (subW <= 0 || subH <= 0) return 1;
  const size_t subRb = (size_t)(b1 - b0 + 1);
  DocBuffer<uint8_t> sub;
  if (!sub.Assign(subRb * subH)) return 0;
  // Pixels right of the window in its last byte are not the window's.
  const uint8_t lastMask = (uint8_t)(0xFF << (7 - w.right % 8));
  for (int y = 0; y < subH; ++y) {
    memcpy(&sub[y * subRb], page + (size_t)(w.top + y) * rb + b0, subRb);
    sub[y * subRb + subRb - 1] &= lastMask;
  }
  DocCNCRec rec;
  CNCRecInit(&rec);
  CNCRec_CreateNCRec(&rec, sub.data(), subW, subH);
  if (!CNCRec_RecNameCard(&rec)) {
    CNCRecFree(&rec);
    return 0;
  }
  rectARRAY boxes;
  rectARRAYInit(&boxes);
  if (!rectARRAY_SetSize(&boxes, 100)) {
    CNCRecFree(&rec);
    return 0;
  }
  for (int i = 0; i < rec.count; ++i) {
    const DocBlockIndex& c = rec.comps[i];
    // Specks under 10 pixels both ways are dropped; a long thin stroke stays.
    if (c.right - c.left < 10 && c.bottom - c.top < 10) continue;
    if (boxes.count >= boxes.capacity) {
      rectARRAY_Increase(&boxes, 100);
      if (!boxes.items) {
        CNCRecFree(&rec);
        return 0;
      }
    }
    boxes.items[boxes.count++] = rect_str{c.left, c.top, c.right, c.bottom, 0, 0, 2};
  }
  CNCRecFree(&rec);
  if (Doc_CombineSelf_dis(&boxes, 1, 3) != 0) {
    rectARRAYFree(&boxes);
    return 0;
  }
  if (boxes.count == 0) {
    rectARRAYFree(&boxes);
    return 1;
  }
  DocBuffer<rect_str> kept;
  for (int i = 0; i < boxes.count; ++i) {
    const rect_str& b = boxes.items[i];
    if ((b.bottom - b.top > minSize / 2 || b.right - b.left > minSize / 2) && !kept.Append(b)) {
      rectARRAYFree(&boxes);
      return 0;
    }
  }
  rectARRAYFree(&boxes);
  if (kept.empty()) return 1;
  int count1 = 0, count2 = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    const rect_str& a = kept[i];
    const int wi = a.right - a.left, hi = a.bottom - a.top;
    int64_t best = (int64_t)subH * subH + (int64_t)subW * subW;
    int dir = 0;
    for (size_t j = 0; j < kept.size(); ++j) {
      if (j == i) continue;
      const rect_str& b = kept[j];
      const int wj = b.right - b.left, hj = b.bottom - b.top;
      // gx and gy are gaps between box edges, negative on overlap. Boxes spanning 0-20 and 26-46
      // on one line give gx = 26 - 20 = 6 and gy = 0, so the neighbour lies beside and the vote is
      // horizontal.
      int64_t gx = llabs((int64_t)(a.left + a.right) / 2 - (b.left + b.right) / 2) - (wi + wj) / 2;
      int64_t gy = llabs((int64_t)(a.top + a.bottom) / 2 - (b.top + b.bottom) / 2) - (hi + hj) / 2;
      if (gy < 0) gy = 0;
      int64_t d = gx < 0 ? gy * gy : gx * gx + gy * gy;
      if (d < best) {
        best = d;
        if (gy < gx) dir = 1;
        else if (gx < gy) dir = 2;
      }
    }
    count1 += dir == 1;
    count2 += dir == 2;
  }
  // Vertical needs more than twice the horizontal votes: 5 against 2 wins, 4 against 2 does not.
  return count2 > 2 * count1 ? 2 : 1;
}

// dy starts at -1, no measure, so the early returns for too few rows need not set it. A real
// measure is never negative; its sign is carried by dx.
void GetSlantXY(const uint8_t* page, unsigned long width, unsigned long height, tagRECT w, bool horizontal, long* dx,
                long* dy) {
  *dy = -1;
  tagRECT a = w, b = w;
  if (horizontal) {
    int64_t mid = (w.left + w.right) / 2;
    a.right = mid;
    b.left = mid;
  } else {
    int64_t mid = (w.top + w.bottom) / 2;
    a.bottom = mid;
    b.top = mid;
  }
  bool noMemoryA = false, noMemoryB = false;
  _rownode* la = RowSegment(page, (int)width, (int)height, a, horizontal, &noMemoryA);
  _rownode* lb = la ? RowSegment(page, (int)width, (int)height, b, horizontal, &noMemoryB) : nullptr;
  if (!la || !lb) {
    DelRowNode(la);
    DelRowNode(lb);
    if (noMemoryA || noMemoryB) *dy = kSkewNoMemory;
    return;
  }
  DocBuffer<RowEntry> A, B;
  const bool tabled = RowTable(la, &A) && RowTable(lb, &B);
  DelRowNode(la);
  DelRowNode(lb);
  if (!tabled) {
    *dy = kSkewNoMemory;
    return;
  }
  const int n = (int)A.size();
  if (n < 3) return;
  DocBuffer<int> match, offset;
  if (!match.Assign(n, -1) || !offset.Assign(n, kUnusable)) {
    *dy = kSkewNoMemory;
    return;
  }
  // The first and last rows stay unusable, since the window edge may cut them and shift their
  // centres.
  for (int k = 1; k + 1 < n; ++k) {
    int best = 20000, j = -1;
    for (int q = 0; q < (int)B.size(); ++q) {
      int d = abs(B[q].centre - A[k].centre);
      if (d < best) {
        best = d;
        j = q;
      }
    }
    if (j < 0) continue;
    bool meet = A[k].centre - A[k].half <= B[j].centre + B[j].half && B[j].centre - B[j].half <= A[k].centre + A[k].half;
    match[k] = j;
    offset[k] = meet ? B[j].centre - A[k].centre : kUnusable;
  }
  int removed = 0;
  for (int k = 0; k < n; ++k)
    for (int q = k + 1; q < n; ++q) {
      if (offset[k] == kUnusable || offset[q] == kUnusable || match[k] != match[q]) continue;
      // Two rows of one half cannot both continue in the same row of the other; the one with the
      // larger shift gives way, the earlier one on a tie.
      int drop = abs(offset[k]) > abs(offset[q]) ? k : (abs(offset[q]) > abs(offset[k]) ? q : k);
      offset[drop] = kUnusable;
      ++removed;
    }
  const int passes = (n - removed) / 2;
  const long W = (long)(w.right - w.left + 1), H = (long)(w.bottom - w.top + 1);
  if (passes < 1) {
    *dy = 0;
    *dx = horizontal ? W : H;
    return;
  }
  int lo = 20000, hi = -20000;
  // Each pass strips the smallest and largest offset, so lo and hi end as the middle pair: 2, 3,
  // 3, 9 first loses 2 and 9, leaving 3 and 3. One mismatched row therefore cannot carry the
  // result.
  for (int p = 0; p < passes; ++p) {
    int iMin = -1, iMax = -1;
    for (int k = 0; k < n; ++k) {
      if (offset[k] == kUnusable) continue;
      if (iMin < 0 || offset[k] < offset[iMin]) iMin = k;
      if (iMax < 0 || offset[k] > offset[iMax]) iMax = k;
    }
    if (iMin < 0) break;
    lo = offset[iMin];
    hi = offset[iMax];
    offset[iMin] = offset[iMax] = kUnusable;
  }
  if (lo == 20000) {  // no usable entry: measure 0
    *dy = 0;
    *dx = horizontal ? W : H;
    return;
  }
  // The halves' centres lie half a window apart, so m is doubled to match the full extent. With W
  // = 400 and m = 4, dy = 8 and dx = -400, which WindowSkew turns into 40, a tangent of 0.02. The
  // vertical case flips the sign so that one page rotation reads the same in both directions.
  const int m = (lo + hi) / 2;
  *dy = 2 * abs(m);
  if (horizontal) *dx = m > 0 ? -W : W;
  else *dx = m < 0 ? -H : H;
}

namespace {

int WindowSkew(const uint8_t* page, unsigned long width, unsigned long height, tagRECT w, long* value, bool horizontal) {
  *value = 2000;
  const int64_t n = horizontal ? w.right - w.left + 1 : w.bottom - w.top + 1;
  if (n <= 0) return -1;
  DocBuffer<int16_t> p;
  if (!p.Assign((size_t)n, 0)) return kSkewNoMemory;
  if (horizontal) ProjectionOntoXAxis(page, width, height, w, p.data());
  else ProjectionOntoYAxis(page, width, height, w, p.data());
  p[n - 1] = 0;
  // A wide empty stretch between inked parts: the window holds two separate things.
  int64_t lastInk = -1;
  // Ink at 100 and next at 152 leaves 51 blank entries and rejects the window; blank ends do not
  // count.
  for (int64_t i = 0; i < n; ++i) {
    if (!p[i]) continue;
    if (lastInk >= 0 && i - lastInk - 1 >= 51) return -1;
    lastInk = i;
  }
  long dx = 0, dy = 0;
  GetSlantXY(page, width, height, w, horizontal, &dx, &dy);
  if (dy == kSkewNoMemory) return kSkewNoMemory;
  if (dy == kNoMeasure || dx == 0) return -1;
  *value = -(2000 * dy) / dx;
  return 0;
}

}  // namespace

int Rect_WordSkew_H(const uint8_t* page, unsigned long width, unsigned long height, tagRECT w, long* value) {
  return WindowSkew(page, width, height, w, value, true);
}

int Rect_WordSkew_V(const uint8_t* page, unsigned long width, unsigned long height, tagRECT w, long* value) {
  return WindowSkew(page, width, height, w, value, false);
}

// Windows are a quarter of the box each way and advance by half their size. *slope is written only
// with answer 0, so the caller must preset it.
int WordSkew(const uint8_t* page, unsigned long width, unsigned long height, long* slope, tagRECT box) {
  int64_t stepY = (box.bottom - box.top + 1) / 4;
  if (box.bottom - box.top < stepY) stepY = box.bottom - box.top;
  const int64_t stepX = (box.right - box.left + 1) / 4;
  // A text box under 8 rows (or a grid step of 0) is not walked: it would never advance.
  if (stepY / 2 < 1 || stepX / 2 < 1) return 1;
  DocBuffer<int16_t> hv, vv;
  for (int64_t y = box.top; y + stepY <= box.bottom; y += stepY / 2)
    for (int64_t x = box.left; x + stepX < box.right; x += stepX / 2) {
      tagRECT w = {x, y, x + stepX - 1, y + stepY - 1};
      long value = 0;
      const int dir = Word_Dir(page, w, (int)width, (int)height, 30);
      if (dir == 0) return -1;
      const bool horizontal = dir == 1;
      const int rc = horizontal ? Rect_WordSkew_H(page, width, height, w, &value)
                                : Rect_WordSkew_V(page, width, height, w, &value);
      if (rc == kSkewNoMemory) return -1;
      DocBuffer<int16_t>& list = horizontal ? hv : vv;
      if (rc == 0 && (int)list.size() < kMaxMeasures && !list.Append((int16_t)value)) return -1;
    }
  auto stats = [](const DocBuffer<int16_t>& v, float* mean, float* std) {
    // Fewer than four measures get a spread of 3000, above the limit of 200 below, so such a list
    // is not accepted.
    if (v.size() < 4) {
      *mean = 0;
      *std = 3000.0f;
      return;
    }
    float s = 0;
    for (int16_t x : v) s += x;
    *mean = s / (float)v.size();
    float q = 0;
    for (int16_t x : v) q += ((float)x - *mean) * ((float)x - *mean);
    *std = sqrtf(q / (float)v.size());
  };
  float mh, sh, mv, sv;
  stats(hv, &mh, &sh);
  stats(vv, &mv, &sv);
  const bool useV = sv < sh;
  const DocBuffer<int16_t>& list = useV ? vv : hv;
  const float mean = useV ? mv : mh, std = useV ? sv : sh;
  if (std > 200.0f || list.empty()) return 1;
  // Averages again without the values a full deviation or more from the mean. Seven 40s and one
  // 120 have mean 50 and deviation about 26, so 120 drops out and the slope is (280 + 3) / 7 = 40.
  int64_t k = 0, s = 0;
  for (int16_t x : list)
    if (fabsf((float)x - mean) < std) {
      ++k;
      s += x;
    }
  if (k >= 6 || (k >= 3 && (double)std <= 0.1)) {
    *slope = (long)((s + k / 2) / k);
    return 0;
  }
  return 1;
}

int PageSkew(const uint8_t* page, void*, unsigned long width, unsigned long height, long, long* scale, long* slope) {
  *scale = 2000;
  *slope = 0;
  if (width < 100 || height < 50) return 0;
  tagRECT box;
  if (!GetRect(page, width, height, &box) || WordSkew(page, width, height, slope, box) < 0) {
    *slope = 0;
    return -1;
  }
  // Slopes under 6 (a tangent of 0.003) or over 250 (about 7 degrees) are reported as 0, the same
  // value that stays when WordSkew is unsure.
  if (labs(*slope) < 6 || labs(*slope) > 250) *slope = 0;
  return 0;
}
