// Palette frames for GIF: 1-bit and grey pages exactly, colour pages exactly when they hold at
// most 256 colours, otherwise through a median-cut palette of 256 colours.
#include "gif_palette.h"

#include <algorithm>
#include <array>

namespace imgfmt {

namespace {

// Turns an image into a palette and one index byte per pixel. MakeIndexedFrame chooses the route
// by pixel type: 1-bit and grey pages have fixed palettes, while colour pages go to ExactColours
// first and to MedianCut when that gives up. ExactColours fills the frame only on success, so
// MedianCut starts from an untouched one. MedianCut reads the pixels twice, first to build a
// histogram that Shrink and Split divide into boxes, then to look up each pixel's cell. Both
// colour routes end in PadPalette.
constexpr int kLevels = 32;  // histogram cells per channel (5 bits)
constexpr int kCells = kLevels * kLevels * kLevels;

// Packs the top five bits of each channel into a cell number from 0 to 32767, red highest. For
// example (200, 100, 50) gives 25, 12 and 6, so 25 × 1024 + 12 × 32 + 6 = 25990. HistAt and the
// loops in MedianCut rely on the same layout.
int CellOf(int r, int g, int b) { return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); }

// Channel offsets of red, green and blue inside a pixel of a colour type.
void ChannelOrder(ZtUInt type, int* r, int* b, int* size) {
  // Only red and blue trade places between the orders; green is at offset 1 in both, which is why
  // callers read p[1] directly. The fourth byte of the 32-bit types is stepped over and never
  // read, so alpha has no effect on the result.
  const bool bgr = type == ZTBASE_IMGTYPE_BGR || type == ZTBASE_IMGTYPE_BGRA;
  *r = bgr ? 2 : 0;
  *b = bgr ? 0 : 2;
  *size = (type == ZTBASE_IMGTYPE_BGRA || type == ZTBASE_IMGTYPE_RGBA) ? 4 : 3;
}

// Fills up with black to the next power of two, at least 2: 1 colour becomes 2 entries, 5 become
// 8, and 256 stay as they are. Existing entries keep their positions, so indices made earlier
// remain valid.
void PadPalette(std::vector<PaletteColour>* palette) {
  std::size_t size = 2;
  while (size < palette->size()) size *= 2;
  palette->resize(size, PaletteColour{0, 0, 0});
}

// Tries the page's own colours; false when there are more than 256.
bool ExactColours(const ImageView& v, IndexedFrame* frame) {
  int ro, bo, px;
  ChannelOrder(v.type(), &ro, &bo, &px);
  // Open addressing over 24-bit colours; 1024 slots keep 256 entries sparse.
  std::array<std::uint32_t, 1024> keys;
  std::array<std::uint8_t, 1024> slots;
  // All ones marks a free slot and cannot collide with a colour, since keys use only 24 bits. The
  // slots array needs no initial value because an entry is read only after its key has been
  // stored.
  keys.fill(0xFFFFFFFFu);
  std::vector<PaletteColour> palette;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(v.width()) * v.height());
  for (ZtUInt y = 0; y < v.height(); ++y) {
    const ZtByte* row = v.Row(y);
    std::uint8_t* out = indices.data() + static_cast<std::size_t>(y) * v.width();
    // Runs of one colour skip the hash lookup. The free-slot marker serves as the start value, so
    // the first pixel of a row never matches it.
    std::uint32_t lastKey = 0xFFFFFFFFu;
    std::uint8_t lastIndex = 0;
    for (ZtUInt x = 0; x < v.width(); ++x) {
      const ZtByte* p = row + static_cast<std::size_t>(x) * px;
      const std::uint32_t key = (static_cast<std::uint32_t>(p[ro]) << 16) | (p[1] << 8) | p[bo];
      if (key == lastKey) {
        out[x] = lastIndex;
        continue;
      }
      // The product wraps at 32 bits and its top ten bits give a slot from 0 to 1023. Probing
      // wraps round with the mask and must end, because at most 256 slots are ever taken.
      std::uint32_t h = (key * 2654435761u) >> 22;
      while (keys[h] != 0xFFFFFFFFu && keys[h] != key) h = (h + 1) & 1023;
      if (keys[h] == 0xFFFFFFFFu) {
        // Tested before the insert, so the 257th distinct colour ends the attempt and a stored
        // index never exceeds 255.
        if (palette.size() == 256) return false;
        keys[h] = key;
        slots[h] = static_cast<std::uint8_t>(palette.size());
        palette.push_back(PaletteColour{p[ro], p[1], p[bo]});
      }
      lastKey = key;
      lastIndex = slots[h];
      out[x] = lastIndex;
    }
  }
  // The frame is touched only from here on; an earlier return or a failed allocation leaves it as
  // the caller passed it.
  PadPalette(&palette);
  frame->palette.swap(palette);
  frame->indices.swap(indices);
  return true;
}

struct Box {
  int lo[3], hi[3];  // inclusive cell ranges per channel
  std::uint64_t count;
};

std::uint32_t& HistAt(std::vector<std::uint32_t>& h, int r, int g, int b) { return h[(r << 10) | (g << 5) | b]; }

// Recounts the box and tightens its ranges to the occupied cells, so that side lengths reflect
// colours really present. A box without pixels gets count 0 and keeps its ranges.
void Shrink(Box* box, std::vector<std::uint32_t>& hist) {
  int lo[3] = {kLevels, kLevels, kLevels}, hi[3] = {-1, -1, -1};
  std::uint64_t count = 0;
  for (int r = box->lo[0]; r <= box->hi[0]; ++r)
    for (int g = box->lo[1]; g <= box->hi[1]; ++g)
      for (int b = box->lo[2]; b <= box->hi[2]; ++b) {
        const std::uint32_t n = HistAt(hist, r, g, b);
        if (!n) continue;
        count += n;
        const int c[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min(lo[i], c[i]);
          hi[i] = std::max(hi[i], c[i]);
        }
      }
  box->count = count;
  if (count)
    for (int i = 0; i < 3; ++i) {
      box->lo[i] = lo[i];
      box->hi[i] = hi[i];
    }
}

// Splits at the median of the longest side; false when the box is one cell.
bool Split(Box* box, Box* other, std::vector<std::uint32_t>& hist) {
  // On equal lengths the earlier channel wins, red before green before blue, because a later one
  // must be strictly longer.
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (box->hi[i] - box->lo[i] > box->hi[axis] - box->lo[axis]) axis = i;
  if (box->hi[axis] == box->lo[axis]) return false;
  // Pixel totals per cell position along the chosen axis, summed over the other two.
  std::array<std::uint64_t, kLevels> plane{};
  for (int r = box->lo[0]; r <= box->hi[0]; ++r)
    for (int g = box->lo[1]; g <= box->hi[1]; ++g)
      for (int b = box->lo[2]; b <= box->hi[2]; ++b) {
        const int c[3] = {r, g, b};
        plane[c[axis]] += HistAt(hist, r, g, b);
      }
  std::uint64_t below = 0;
  int cut = box->lo[axis];
  for (; cut < box->hi[axis]; ++cut) {
    below += plane[cut];
    if (below * 2 >= box->count) break;
  }
  *other = *box;
  box->hi[axis] = cut;
  other->lo[axis] = cut + 1;
  Shrink(box, hist);
  Shrink(other, hist);
  return true;
}

void MedianCut(const ImageView& v, IndexedFrame* frame) {
  int ro, bo, px;
  ChannelOrder(v.type(), &ro, &bo, &px);
  std::vector<std::uint32_t> hist(kCells, 0);
  // Sums of the full 8-bit samples, three per cell, let the later means keep the precision that
  // the 5-bit cells lose. They are 64 bits wide so that large pages do not overflow them.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(kCells) * 3, 0);
  for (ZtUInt y = 0; y < v.height(); ++y) {
    const ZtByte* row = v.Row(y);
    for (ZtUInt x = 0; x < v.width(); ++x) {
      const ZtByte* p = row + static_cast<std::size_t>(x) * px;
      const int cell = CellOf(p[ro], p[1], p[bo]);
      ++hist[cell];
      sums[3 * cell] += p[ro];
      sums[3 * cell + 1] += p[1];
      sums[3 * cell + 2] += p[bo];
    }
  }
  std::vector<Box> boxes(1, Box{{0, 0, 0}, {kLevels - 1, kLevels - 1, kLevels - 1}, 0});
  Shrink(&boxes[0], hist);
  while (boxes.size() < 256) {
    // The most populous box that can still be split.
    int best = -1;
    std::uint64_t bestScore = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      const int side = std::max({b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]});
      // Weighting the count by the longest side favours boxes that are both populous and spread
      // out: 100 pixels over a side of 6 score 600 and beat 500 pixels over a side of 1. One-cell
      // and empty boxes score 0 and are never chosen, which ends the loop once nothing else is
      // left.
      const std::uint64_t score = b.count * static_cast<std::uint64_t>(side);
      if (side > 0 && score > bestScore) {
        bestScore = score;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) break;
    // Split writes into a local box because it also holds a pointer into the vector, which
    // push_back may move.
    Box other;
    if (!Split(&boxes[best], &other, hist)) break;
    boxes.push_back(other);
  }
  // Each box's colour is the mean of the pixels it holds.
  std::vector<PaletteColour> palette;
  for (const Box& b : boxes) {
    std::uint64_t s[3] = {0, 0, 0}, n = 0;
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
      for (int g = b.lo[1]; g <= b.hi[1]; ++g)
        for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
          const int cell = (r << 10) | (g << 5) | bl;
          n += hist[cell];
          for (int i = 0; i < 3; ++i) s[i] += sums[3 * cell + i];
        }
    // An empty box has no mean; skipping it also avoids dividing by zero.
    if (!n) continue;
    // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4.
    palette.push_back(PaletteColour{static_cast<std::uint8_t>((s[0] + n / 2) / n),
                                    static_cast<std::uint8_t>((s[1] + n / 2) / n),
                                    static_cast<std::uint8_t>((s[2] + n / 2) / n)});
  }
  // Every occupied cell maps to the palette colour nearest to its own mean.
  std::vector<std::uint8_t> cellIndex(kCells, 0);
  for (int cell = 0; cell < kCells; ++cell) {
    const std::uint32_t n = hist[cell];
    if (!n) continue;
    const int c[3] = {static_cast<int>(sums[3 * cell] / n), static_cast<int>(sums[3 * cell + 1] / n),
                      static_cast<int>(sums[3 * cell + 2] / n)};
    // The largest possible distance is 7 × 255 × 255 = 455175, far below the start value, so the
    // first palette entry is always accepted. Ties keep the lower index.
    int best = 0, bestDist = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const int dr = c[0] - palette[i].r, dg = c[1] - palette[i].g, db = c[2] - palette[i].b;
      const int d = 2 * dr * dr + 4 * dg * dg + db * db;  // green weighs most to the eye
      if (d < bestDist) {
        bestDist = d;
        best = static_cast<int>(i);
      }
    }
    cellIndex[cell] = static_cast<std::uint8_t>(best);
  }
  frame->indices.resize(static_cast<std::size_t>(v.width()) * v.height());
  for (ZtUInt y = 0; y < v.height(); ++y) {
    const ZtByte* row = v.Row(y);
    std::uint8_t* out = frame->indices.data() + static_cast<std::size_t>(y) * v.width();
    for (ZtUInt x = 0; x < v.width(); ++x) {
      const ZtByte* p = row + static_cast<std::size_t>(x) * px;
      // Uses the same cell function as the counting pass, so each pixel lands in an occupied cell
      // whose index has been set.
      out[x] = cellIndex[CellOf(p[ro], p[1], p[bo])];
    }
  }
  PadPalette(&palette);
  frame->palette.swap(palette);
}

}  // namespace

// Allocation failures are turned into a result code here, so callers see no bad_alloc. In that
// case the frame may be partly filled and must not be used.
ZtResult MakeIndexedFrame(const ImageView& v, IndexedFrame* frame) {
  try {
    if (v.type() == ZTBASE_IMGTYPE_BINARY) {
      frame->palette = {PaletteColour{0, 0, 0}, PaletteColour{255, 255, 255}};
      frame->indices.resize(static_cast<std::size_t>(v.width()) * v.height());
      for (ZtUInt y = 0; y < v.height(); ++y) {
        const ZtByte* row = v.Row(y);
        std::uint8_t* out = frame->indices.data() + static_cast<std::size_t>(y) * v.width();
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5. The bit
        // is the index itself, 0 for black and 1 for white.
        for (ZtUInt x = 0; x < v.width(); ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      }
      return ZTBASE_ERR_OK;
    }
    if (v.type() == ZTBASE_IMGTYPE_GRAY) {
      frame->palette.resize(256);
      // Entry i is grey level i, so the samples can be copied unchanged as indices.
      for (int i = 0; i < 256; ++i) {
        const std::uint8_t g = static_cast<std::uint8_t>(i);
        frame->palette[i] = PaletteColour{g, g, g};
      }
      frame->indices.resize(static_cast<std::size_t>(v.width()) * v.height());
      for (ZtUInt y = 0; y < v.height(); ++y)
        std::copy(v.Row(y), v.Row(y) + v.width(), frame->indices.data() + static_cast<std::size_t>(y) * v.width());
      return ZTBASE_ERR_OK;
    }
    if (!ExactColours(v, frame)) MedianCut(v, frame);
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
