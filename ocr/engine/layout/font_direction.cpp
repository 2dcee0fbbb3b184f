// Font size from component heights, and block direction from the shapes and gaps of its components.
#include "font_direction.h"

#include <stdlib.h>
#include <string.h>

#include "rect_combine.h"

namespace {
const int kHeights = 150;  // heights 0..149 are counted
}

// Picks the range of five adjacent heights that holds the most components and returns its upper
// end. At 300 dpi heights below 18 are ignored, the first range is 18..22, and 22 is also the
// answer when nothing was counted.
uint32_t Doc_GetFont(_doc* doc, const DocCNCRec* components, int* height) {
  const int minimum = (int)(doc->dpi * 0.06);
  if (minimum + 5 >= kHeights) {
    *height = minimum + 4;
    return 0;
  }
  int64_t hist[kHeights] = {0}, window[kHeights] = {0};
  for (int i = 0; i < components->count; ++i) {
    int h = components->comps[i].bottom - components->comps[i].top + 1;
    if (h >= minimum && h < kHeights) ++hist[h];
  }
  if (minimum < 0) {
    *height = minimum + 4;
    return 0;
  }
  for (int k = minimum; k <= minimum + 4; ++k) window[minimum + 4] += hist[k];
  // window[k] is the sum of hist[k - 4] to hist[k], updated by adding one height and dropping
  // another.
  for (int k = minimum + 5; k < kHeights; ++k) window[k] = window[k - 1] + hist[k] - hist[k - 5];
  int best = minimum + 4;
  for (int k = minimum + 5; k < kHeights; ++k)
    if (window[k] > window[best]) best = k;
  *height = best;
  return 0;
}

// Each remaining box votes horizontal or vertical by its own shape or by the side on which its
// nearest neighbour lies. The two counts are not written for an empty window or when memory runs
// out.
int Doc_Word_Dir(_doc* doc, const uint8_t* image, int width, int height, int font, int ratio, int* horizontal,
                 int* vertical) {
  if (width <= 0 || height <= 0) return 0;
  const int rowBytes = width / 8;
  // Every window pixel becomes one byte, so that labelling by bytes follows every pixel exactly.
  uint8_t* stretched = (uint8_t*)malloc((size_t)width * height);
  if (!stretched) return -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Columns beyond the last whole byte count as white: for a width of 20 these are columns 16
      // to 19.
      int bit = x < rowBytes * 8 ? (image[(size_t)y * rowBytes + x / 8] >> (7 - x % 8)) & 1 : 0;
      stretched[(size_t)y * width + x] = bit ? 255 : 0;
    }
  DocCNCRec rec;
  CNCRecInit(&rec);
  CNCRec_CreateNCRec(&rec, stretched, width * 8, height);
  int ok = CNCRec_RecNameCard(&rec);
  // The components hold only coordinates, so the pixels can go before they are read.
  free(stretched);
  if (!ok) {
    CNCRecFree(&rec);
    return -1;
  }
  rectARRAY boxes;
  rectARRAYInit(&boxes);
  if (!rectARRAY_SetSize(&boxes, 100)) {
    CNCRecFree(&rec);
    return -1;
  }
  for (int i = 0; i < rec.count; ++i) {
    const DocBlockIndex& c = rec.comps[i];
    // Skips specks of at most 10 by 10 window pixels. Widths are still stretched 8-fold here, so
    // 10 pixels give right - left = 79.
    if (c.right - c.left < 80 && c.bottom - c.top < 10) continue;
    if (boxes.count >= boxes.capacity) {
      rectARRAY_Increase(&boxes, 100);
      if (!boxes.items) {
        CNCRecFree(&rec);
        return -1;
      }
    }
    boxes.items[boxes.count++] = rect_str{c.left / 8, c.top, c.right / 8, c.bottom, 0, 0, 2};
  }
  CNCRecFree(&rec);
  if (Doc_CombineSelf(&boxes, 3, 3) != 0) {
    rectARRAYFree(&boxes);
    return -1;
  }
  int kept = 0;
  for (int i = 0; i < boxes.count; ++i) {
    const rect_str& b = boxes.items[i];
    if (b.bottom - b.top > font / 2 || b.right - b.left > font / 2) boxes.items[kept++] = b;
  }
  boxes.count = kept;
  int h = 0, v = 0;
  if (kept == 0) {
    *horizontal = *vertical = 0;
    rectARRAYFree(&boxes);
    return 0;
  }
  for (int i = 0; i < kept; ++i) {
    const rect_str& a = boxes.items[i];
    int wi = a.right - a.left, hi = a.bottom - a.top;
    // A box over three times as long as it is thick is its own evidence, such as letters merged
    // into a word, and needs no neighbour.
    if (3 * hi < wi) {
      ++h;
      continue;
    }
    if (3 * wi < hi) {
      ++v;
      continue;
    }
    int64_t best = 2147483647;
    int dir = 0;  // 0 none, 1 horizontal, 2 vertical
    for (int j = 0; j < kept; ++j) {
      if (j == i) continue;
      const rect_str& b = boxes.items[j];
      int wj = b.right - b.left, hj = b.bottom - b.top;
      // Very elongated boxes are no use as neighbours.
      if (wj > 6 * hj || hj > 6 * wj) continue;
      // Gap between the facing sides: the distance of the centres less half of both extents. Spans
      // 0..20 and 25..45 give 25 - 20 = 5; a negative value means overlap.
      int64_t gy = llabs((int64_t)(a.top + a.bottom) / 2 - (b.top + b.bottom) / 2) - (hi + hj) / 2;
      int64_t gx = llabs((int64_t)(a.left + a.right) / 2 - (b.left + b.right) / 2) - (wi + wj) / 2;
      int64_t g = gy > 0 ? gy : 0;
      if (gx < 0) {
        if (g * g < best) {
          best = g * g;
          if (g > 0) dir = 2;
        }
      } else if (g * g + gx * gx < best) {
        best = g * g + gx * gx;
        if (g < gx) dir = 1;
        else if (gx < g) dir = 2;
      }
    }
    if (dir == 1) ++h;
    else if (dir == 2) ++v;
  }
  rectARRAYFree(&boxes);
  *horizontal = h;
  *vertical = v;
  // One direction must outnumber the other by more than ratio. With ratio 2, 9 against 4 is
  // decided (8 < 9), while 9 against 5 is not (10 >= 9).
  if ((int64_t)v * ratio < h) return 1;
  if ((int64_t)h * ratio >= v) return 0;
  return 2;
}
