// Taking the drawn rules out of the tables of a page, so that their cells are read as text.
#include "table_rules.h"

#include <stdlib.h>
#include <string.h>

namespace {

inline bool Ink(const uint8_t* bits, int lineBytes, int x, int y) {
  return (bits[(size_t)y * lineBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
}

inline void Clear(uint8_t* bits, int lineBytes, int x, int y) {
  bits[(size_t)y * lineBytes + (x >> 3)] &= (uint8_t) ~(0x80 >> (x & 7));
}

// Clears on the page the runs of the copy's ink of at least minRun pixels along row `line` from
// `from` to `to` (horizontal) or along that column.
void ClearLongRuns(const uint8_t* copy, MAPINFO* page, int line, int from, int to, bool horizontal, int minRun) {
  const int lb = page->lineBytes;
  auto ink = [&](int k) { return horizontal ? Ink(copy, lb, k, line) : Ink(copy, lb, line, k); };
  for (int k = from; k <= to;) {
    if (!ink(k)) {
      ++k;
      continue;
    }
    int end = k;
    while (end + 1 <= to && ink(end + 1)) ++end;
    if (end - k + 1 >= minRun)
      for (int j = k; j <= end; ++j) horizontal ? Clear(page->bits, lb, j, line) : Clear(page->bits, lb, line, j);
    k = end + 1;
  }
}

}  // namespace

uint32_t Doc_ClearTableRules(_doc* doc, MAPINFO* page, const rectARRAY* areas) {
  // A character's strokes are shorter than its height; a rule runs along a cell or the whole table.
  const int minRun = 2 * (doc->fontHeight > 0 ? doc->fontHeight : 1);
  uint8_t* copy = nullptr;
  for (int i = 0; i < areas->count; ++i) {
    const rect_str& r = areas->items[i];
    if (r.type != 4) continue;
    const int left = (int)(r.left < 0 ? 0 : r.left), top = (int)(r.top < 0 ? 0 : r.top);
    const int right = (int)(r.right >= page->width ? page->width - 1 : r.right);
    const int bottom = (int)(r.bottom >= page->height ? page->height - 1 : r.bottom);
    if (right < left || bottom < top) continue;
    // Runs are found on a copy, so that a vertical rule still runs through the horizontal ones it
    // crosses when those are cleared first.
    if (!copy) copy = (uint8_t*)malloc((size_t)page->size);
    if (!copy) return DOC_FAILED;
    memcpy(copy, page->bits, (size_t)page->size);
    for (int y = top; y <= bottom; ++y) ClearLongRuns(copy, page, y, left, right, true, minRun);
    for (int x = left; x <= right; ++x) ClearLongRuns(copy, page, x, top, bottom, false, minRun);
  }
  free(copy);
  return 0;
}
