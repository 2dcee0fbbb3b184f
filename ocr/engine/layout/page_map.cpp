// The reduced page map, the smeared copy for labelling, noise-dot removal and window copies.
#include "page_map.h"

#include <stdlib.h>
#include <string.h>

// Works on one-bit pixel maps whose rows are whole bytes, the leftmost pixel in the highest bit.
// Doc_CompressMap builds the reduced map in the document from its page, and Doc_AdjustMap spreads
// ink in a copy while reading neighbouring rows from the page. Doc_DelPot strips thin ink from a
// map in place, and the two window functions move byte-aligned rectangles between a map and a
// plain buffer.
const uint8_t kDocKeepFrom[8] = {255, 127, 63, 31, 15, 7, 3, 1};
const uint8_t kDocKeepTo[8] = {128, 192, 224, 240, 248, 252, 254, 255};
const uint8_t kDocClearBit[8] = {127, 191, 223, 239, 247, 251, 253, 254};

// The results for an empty byte make the gap test in Doc_AdjustMap fail: with either byte empty
// the difference is at most 0.
int DocFirstInk(uint8_t b) {
  if (!b) return 7;
  int k = 0;
  while (!(b & (0x80 >> k))) ++k;
  return k;
}

int DocLastInk(uint8_t b) {
  if (!b) return 0;
  int k = 7;
  while (!(b & (0x80 >> k))) --k;
  return k;
}

namespace {

// Clips a window to the map; false when nothing of it is inside.
bool ClipWindow(const MAPINFO& map, _crect* w) {
  if (w->left < 0) w->left = 0;
  if (w->top < 0) w->top = 0;
  // Right and bottom are inclusive, so the last valid values are width - 1 and height - 1.
  if (w->right >= map.width) w->right = map.width - 1;
  if (w->bottom >= map.height) w->bottom = map.height - 1;
  return w->left <= w->right && w->top <= w->bottom;
}

}  // namespace

uint32_t Doc_GetImage(_crect window, MAPINFO map, uint8_t* out) {
  // The row length of out is fixed by the window as given; clipping only skips what lies outside.
  const int64_t outBytes = window.right / 8 - window.left / 8 + 1;
  // Taken before clipping, so rows and bytes keep their place in the buffer: with left = -16,
  // left0 is -2 and the first byte copied lands at offset 2. Parts outside the map leave the
  // buffer untouched.
  const int64_t top0 = window.top, left0 = window.left / 8;
  if (window.bottom < window.top || !map.bits || !ClipWindow(map, &window)) return 0;
  for (int64_t y = window.top; y <= window.bottom; ++y)
    memcpy(out + (y - top0) * outBytes + (window.left / 8 - left0), map.bits + y * map.lineBytes + window.left / 8,
           (size_t)(window.right / 8 - window.left / 8 + 1));
  return 0;
}

// Whole bytes are written, so pixels beside the window that share its border bytes are overwritten
// too.
uint32_t Doc_PutImage(_crect window, MAPINFO map, const uint8_t* in) {
  const int64_t inBytes = window.right / 8 - window.left / 8 + 1;
  const int64_t top0 = window.top, left0 = window.left / 8;
  if (window.bottom < window.top || !map.bits || !ClipWindow(map, &window)) return 0;
  for (int64_t y = window.top; y <= window.bottom; ++y)
    memcpy(map.bits + y * map.lineBytes + window.left / 8, in + (y - top0) * inBytes + (window.left / 8 - left0),
           (size_t)(window.right / 8 - window.left / 8 + 1));
  return 0;
}

uint32_t Doc_CompressMap(_doc* doc) {
  const MAPINFO& page = doc->page;
  MAPINFO& map = doc->map;
  // Rounded up, so a partial cell at the edge still gets a pixel: a width of 10 gives 3.
  map.width = (page.width + 3) / 4;
  map.height = (page.height + 3) / 4;
  map.lineBytes = (map.width + 7) / 8;
  map.size = map.height * map.lineBytes;
  if ((int64_t)map.height * page.lineBytes == 0 || map.size == 0) return 0;
  uint8_t* work = (uint8_t*)calloc((size_t)map.height * page.lineBytes, 1);
  uint8_t* bits = (uint8_t*)calloc((size_t)map.size, 1);
  if (!work || !bits) {
    free(work);
    free(bits);
    return DOC_FAILED;
  }
  const size_t lb = (size_t)page.lineBytes;
  for (int y = 0; y < page.height; ++y) {
    // Each work row gathers the ink of four page rows by OR, so one ink pixel is enough to mark a
    // cell.
    uint8_t* w = work + (size_t)(y / 4) * lb;
    const uint8_t* p = page.bits + (size_t)y * lb;
    for (size_t j = 0; j < lb; ++j) w[j] |= p[j];
  }
  for (int k = 0; k < map.height; ++k) {
    const uint8_t* w = work + (size_t)k * lb;
    uint8_t* m = bits + (size_t)k * map.lineBytes;
    for (size_t j = 0; j < lb; ++j) {
      uint8_t b = 0;
      // Each half byte is four pixels and becomes one map pixel; byte 5 fills bits 2 and 3 of map
      // byte 1.
      if (w[j] & 0xF0) b |= (uint8_t)(0x80 >> (2 * (j % 4)));
      if (w[j] & 0x0F) b |= (uint8_t)(0x80 >> (2 * (j % 4) + 1));
      m[j / 4] |= b;
    }
  }
  free(work);
  free(map.bits);
  map.bits = bits;
  return 0;
}

uint32_t Doc_AdjustMap(_doc* doc, MAPINFO* copy) {
  const MAPINFO& page = doc->page;
  const int lb = copy->lineBytes;
  if (lb >= 2) {
    for (int y = 0; y < copy->height; ++y) {
      uint8_t* row = copy->bits + (size_t)y * lb;
      for (int j = 0; j + 1 < lb; ++j) {
        // A white gap of at most 3 pixels across the byte border is bridged at its two ends.
        if (DocLastInk(row[j]) - DocFirstInk(row[j + 1]) >= 4) {
          row[j] |= 0x01;
          row[j + 1] |= 0x80;
        }
      }
    }
  }
  if (copy->height >= 3) {
    // The rows above and below come from the page, not from the copy, so ink spreads by one row
    // only instead of running down the map. The page must have at least the copy's rows and row
    // bytes.
    for (int y = 1; y <= copy->height - 2; ++y) {
      uint8_t* row = copy->bits + (size_t)y * lb;
      const uint8_t* up = page.bits + (size_t)(y - 1) * page.lineBytes;
      const uint8_t* down = page.bits + (size_t)(y + 1) * page.lineBytes;
      for (int j = 0; j < lb; ++j) row[j] |= up[j] | down[j];
    }
  }
  return 0;
}

uint32_t Doc_DelPot(_doc* doc, MAPINFO* map) {
  if (map->width < 3 || map->height < 3) return DOC_BAD_PAGE;
  const size_t lb = (size_t)map->lineBytes;
  uint8_t* copy = (uint8_t*)malloc((size_t)map->size);
  if (!copy) return DOC_FAILED;
  // Neighbours are tested in this unchanged copy, so clearing one pixel can't affect the verdict
  // on the next.
  memcpy(copy, map->bits, (size_t)map->size);
  auto bit = [](const uint8_t* row, size_t byte, int k) { return (row[byte] >> (7 - k)) & 1; };
  for (int y = 1; y <= map->height - 2; ++y) {
    const uint8_t* up = copy + (size_t)(y - 1) * lb;
    const uint8_t* row = copy + (size_t)y * lb;
    const uint8_t* down = copy + (size_t)(y + 1) * lb;
    for (int x = 1; x <= map->width - 2; ++x) {
      size_t j = (size_t)x / 8;
      int k = x % 8;
      if (!bit(row, j, k)) continue;
      // Neighbours left and right wrap inside the byte.
      int l = (k + 7) % 8, r = (k + 1) % 8;
      // A pixel stays only if two opposite neighbours are ink, in one of four directions. A lone
      // horizontal run at x = 10 to 12 thus keeps only 11. Pixels on the map's border are never
      // tested.
      bool keep = (bit(row, j, l) && bit(row, j, r)) || (bit(up, j, r) && bit(down, j, l)) ||
                  (bit(up, j, k) && bit(down, j, k)) || (bit(up, j, l) && bit(down, j, r));
      if (!keep) map->bits[(size_t)y * lb + j] &= kDocClearBit[k];
    }
  }
  free(copy);
  return 0;
}
