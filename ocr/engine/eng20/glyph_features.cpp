// Glyph normalisation and features: the clean-up of a glyph's edge columns, the 64 x 64 normalisation,
// the mesh and directional counts, and the transform to the 64-byte feature vector.
#include <string.h>

#include "eng20_engine.h"
#include "eng20_features.h"

namespace {

const uint8_t anti_bit[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
const uint8_t smooth_bit[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

inline int Ink(const uint8_t* glyph, int rowBytes, int x, int y) {
  return (glyph[(size_t)y * rowBytes + (x >> 3)] & anti_bit[x & 7]) != 0;
}

// Rows with ink in a column and the number of vertical ink runs in it.
void CountColumn(const uint8_t* glyph, int rowBytes, int height, int x, int& rows, int& runs) {
  rows = runs = 0;
  int previous = 0;
  for (int y = 0; y < height; ++y) {
    int v = Ink(glyph, rowBytes, x, y);
    rows += v;
    if (v && !previous) ++runs;
    previous = v;
  }
}

void ClearColumn(uint8_t* glyph, int rowBytes, int x, int fromRow, int toRow) {
  for (int y = fromRow; y <= toRow; ++y) glyph[(size_t)y * rowBytes + (x >> 3)] &= (uint8_t)~smooth_bit[x & 7];
}

// Rule of a very narrow glyph for one edge column.
void ClearNarrowEdge(uint8_t* glyph, int rowBytes, int height, int x, int rows, int runs) {
  if (2 * rows < height) {
    ClearColumn(glyph, rowBytes, x, 0, height - 3);
    if (runs >= 3) ClearColumn(glyph, rowBytes, x, height - 2, height - 1);
  } else if (runs >= 3) {
    ClearColumn(glyph, rowBytes, x, 0, height - 1);
  }
}

// The code weights of the row below by its bits (lower-left, below, lower-right): 8, 4, 2.
const uint8_t kBelowWeights[8] = {0, 8, 4, 12, 2, 10, 6, 14};
// A direction mask (bit d for direction d) as one byte a direction, so four counts add in one word.
const uint32_t kDirectionBytes[16] = {
    0x00000000, 0x00000001, 0x00000100, 0x00000101, 0x00010000, 0x00010001, 0x00010100, 0x00010101,
    0x01000000, 0x01000001, 0x01000100, 0x01000101, 0x01010000, 0x01010001, 0x01010100, 0x01010101};

// Ink in the edge columns of a normalised row moves one column in; the edge columns stay empty.
inline void FoldBorders(uint8_t* o) {
  if (o[0]) o[1] = 1;
  if (o[63]) o[62] = 1;
  o[0] = o[63] = 0;
}

// A row of 64 pixels of 0 or 1 as a bit mask, column x in bit x. Eight bytes at a time: the product
// moves byte i of the word to bit 56 + i, and its partial products never overlap, so nothing carries.
inline uint64_t RowBits(const uint8_t* row) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= (uint64_t)row[8 * i + b] << (8 * b);
    bits |= (((word & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56) << (8 * i);
  }
  return bits;
}

// Eight pixels of a bit row as eight bytes of 0 or 1, by the value of the eight bits.
struct SpreadBitsTable {
  uint8_t bytes[256][8];
  constexpr SpreadBitsTable() : bytes() {
    for (int v = 0; v < 256; ++v)
      for (int i = 0; i < 8; ++i) bytes[v][i] = (uint8_t)((v >> i) & 1);
  }
};
constexpr SpreadBitsTable kSpreadBits;

}  // namespace

const uint32_t Dot_Orientation[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 3, 0, 3,
    0, 1, 9, 1, 0, 1, 9, 1, 0, 1, 9, 1, 0, 1, 9, 1,
    0, 9, 8, 8, 12, 13, 8, 8, 0, 11, 8, 8, 12, 13, 8, 8,
    0, 1, 8, 9, 12, 1, 8, 9, 0, 1, 8, 9, 12, 1, 8, 9,
    0, 0, 12, 12, 4, 4, 4, 4, 6, 7, 14, 0, 4, 4, 4, 4,
    0, 1, 13, 1, 4, 5, 4, 5, 6, 1, 0, 1, 4, 5, 5, 0,
    0, 9, 8, 8, 4, 4, 12, 12, 6, 0, 8, 8, 4, 4, 12, 0,
    0, 1, 8, 9, 4, 5, 12, 0, 6, 1, 0, 0, 4, 0, 0, 0,
    0, 0, 0, 0, 6, 6, 6, 6, 2, 2, 2, 2, 2, 2, 2, 2,
    3, 1, 11, 1, 13, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 0,
    0, 9, 8, 8, 14, 0, 8, 8, 2, 2, 10, 10, 2, 2, 10, 0,
    3, 1, 8, 9, 0, 1, 8, 0, 2, 3, 10, 0, 2, 0, 0, 0,
    0, 0, 12, 12, 4, 4, 4, 4, 2, 2, 2, 2, 3, 3, 3, 0,
    3, 1, 0, 1, 4, 1, 4, 0, 2, 3, 2, 0, 6, 0, 0, 0,
    0, 9, 8, 8, 4, 4, 12, 0, 2, 2, 10, 0, 6, 0, 0, 0,
    0, 1, 8, 0, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
};

void ENG20_smooth_image(uint8_t* glyph, int width, int height) {
  if (!glyph || width < 3 || width > 3999 || height < 1 || height > 1999 || height <= 2 * width) return;
  int rowBytes = (width + 7) / 8;
  int a, aRuns, b, bRuns, z, zRuns, y, yRuns;
  CountColumn(glyph, rowBytes, height, 0, a, aRuns);
  CountColumn(glyph, rowBytes, height, 1, b, bRuns);
  CountColumn(glyph, rowBytes, height, width - 1, z, zRuns);
  CountColumn(glyph, rowBytes, height, width - 2, y, yRuns);
  if (height > 4 * width && width < 7 && (2 * height < 3 * b || 2 * height < 3 * y)) {
    ClearNarrowEdge(glyph, rowBytes, height, 0, a, aRuns);
    ClearNarrowEdge(glyph, rowBytes, height, width - 1, z, zRuns);
    return;
  }
  if (aRuns >= 3 && b >= height - 2) {
    ClearColumn(glyph, rowBytes, 0, 0, height - 3);
    if (2 * a > height) ClearColumn(glyph, rowBytes, 0, height - 2, height - 1);
  }
  if (!(zRuns >= 3 || (zRuns <= 1 && 2 * z < height))) return;
  if (y < height - 2) return;
  ClearColumn(glyph, rowBytes, width - 1, 0, height - 3);
  if (2 * z > height) ClearColumn(glyph, rowBytes, width - 1, height - 2, height - 1);
  if (2 * a < height && b >= height - 2 && aRuns >= 2) ClearColumn(glyph, rowBytes, 0, 0, height - 3);
}

int LCP_Normal64(uint8_t* glyph, uint8_t* out, int width, int height, int& inkWidth, int& inkHeight,
                 TGlobalData* g) {
  memset(out, 0, 64 * 64);
  inkWidth = inkHeight = 0;
  if (!glyph || width <= 0 || height <= 0) return 0;
  int rowBytes = (width + 7) / 8;
  auto rowHasInk = [&](int y) {
    const uint8_t* row = glyph + (size_t)y * rowBytes;
    for (int i = 0; i < rowBytes; ++i)
      if (row[i]) return true;
    return false;
  };
  int top = 0;
  for (int y = 0; y < height; ++y)
    if (rowHasInk(y)) {
      top = y;
      break;
    }
  int bottom = height - 1;
  for (int y = height - 1; y >= height / 2 + 1; --y)
    if (rowHasInk(y)) {
      bottom = y;
      break;
    }
  if (bottom < top) bottom = height - 1;  // unreachable for ordinary input; keeps the box non-empty
  auto columnHasInk = [&](int x) {
    for (int y = top; y <= bottom; ++y)
      if (Ink(glyph, rowBytes, x, y)) return true;
    return false;
  };
  int left = 0;
  for (int x = 0; x < width; ++x)
    if (columnHasInk(x)) {
      left = x;
      break;
    }
  int right = width - 1;
  for (int x = width - 1; x >= 1; --x)
    if (columnHasInk(x)) {
      right = x;
      break;
    }
  if (right < left) right = width - 1;
  inkWidth = right - left + 1;
  inkHeight = bottom - top + 1;

  int columns[64];
  for (int k = 0; k < 64; ++k) columns[k] = left + (k * inkWidth) / 64;
  int s = (inkHeight + 15) / 30;
  bool point = inkWidth < inkHeight / 3 || (g && g->plainSampling) || s < 2;
  // An output row depends only on the source row it samples (or, in blocks, that row's block), and a
  // glyph shorter than 62 rows samples rows twice: such a row is the copy of the one before.
  int sampled = -1;
  if (point) {
    int columnByte[64];
    uint8_t columnBit[64];
    for (int k = 0; k < 64; ++k) {
      columnByte[k] = columns[k] >> 3;
      columnBit[k] = anti_bit[columns[k] & 7];
    }
    for (int r = 1; r <= 62; ++r) {
      int sy = top + ((r - 1) * inkHeight) / 62;
      uint8_t* o = out + r * 64;
      if (sy == sampled) {
        memcpy(o, o - 64, 64);
        continue;
      }
      sampled = sy;
      const uint8_t* row = glyph + (size_t)sy * rowBytes;
      for (int k = 0; k < 64; ++k) o[k] = (uint8_t)((row[columnByte[k]] & columnBit[k]) != 0);
      FoldBorders(o);
    }
    return 0;
  }
  for (int r = 1; r <= 62; ++r) {
    int sy = top + ((r - 1) * inkHeight) / 62;
    uint8_t* o = out + r * 64;
    int y0 = sy / s * s, y1 = y0 + s < height ? y0 + s : height;
    if (y0 == sampled) {
      memcpy(o, o - 64, 64);
      continue;
    }
    sampled = y0;
    int previousX0 = -1;
    for (int k = 0; k < 64; ++k) {
      int x0 = columns[k] / s * s, x1 = x0 + s < width ? x0 + s : width;
      if (x0 == previousX0) {  // the same block as the column before
        o[k] = o[k - 1];
        continue;
      }
      previousX0 = x0;
      int count = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += Ink(glyph, rowBytes, x, y);
      o[k] = (uint8_t)(count > s * s / 2);
    }
    FoldBorders(o);
  }
  return 0;
}

void GetMeshFtr(uint8_t* norm, uint8_t* out) {
  // Each block is summed in a register: adding into the output byte pixel by pixel chains every add
  // through memory.
  for (int by = 0; by < 8; ++by)
    for (int bx = 0; bx < 8; ++bx) {
      const uint8_t* block = norm + by * 8 * 64 + bx * 8;
      unsigned sum = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) sum += block[y * 64 + x];
      out[by * 8 + bx] = (uint8_t)sum;
    }
}

void GetDEF_Ftr(uint8_t* norm, uint8_t* out, TGlobalData* g) {
  memset(out, 0, 196);
  // The image as one 64-bit row per image row (column x in bit x): the contour test is a few word
  // operations a row, only contour pixels are visited, and their neighbour codes come from bits.
  uint64_t ink[64], rows[64];
  for (int y = 0; y < 64; ++y) ink[y] = RowBits(norm + y * 64);
  // Columns 1..62 of rows 1..62 are tested; the others stay 0, so every neighbour of a tested pixel
  // lies inside the image.
  const uint64_t tested = 0x7FFFFFFFFFFFFFFEull;
  rows[0] = rows[63] = 0;
  for (int y = 1; y < 63; ++y) {
    const uint64_t p = ink[y], up = ink[y - 1], down = ink[y + 1];
    const uint64_t left = p << 1, right = p >> 1;  // bit x holds the pixel left / right of x
    const uint64_t interior = left & right & up & down;
    const uint64_t neighbour = left | right | up | down | up << 1 | up >> 1 | down << 1 | down >> 1;
    rows[y] = p & ~interior & neighbour & tested;
  }
  uint8_t* contour = g->contourImage;
  for (int y = 0; y < 64; ++y)
    for (int b = 0; b < 8; ++b) memcpy(contour + y * 64 + b * 8, kSpreadBits.bytes[(rows[y] >> (8 * b)) & 0xFF], 8);
  // Counts per 8 x 8 block, one byte a direction (a block has 64 pixels, so a byte never wraps),
  // gathered in a register while the pixels stay in one block.
  uint32_t blocks[8][8];
  memset(blocks, 0, sizeof(blocks));
  for (int y = 1; y < 63; ++y) {
    const uint64_t up = rows[y - 1], here = rows[y], down = rows[y + 1];
    for (int bx = 0; bx < 8; ++bx) {
      uint64_t pending = here & (0xFFull << (8 * bx));
      if (!pending) continue;
      uint32_t counts = 0;
      for (; pending; pending &= pending - 1) {
        const int x = __builtin_ctzll(pending);
        // Bits x - 1, x, x + 1 of the three rows; the code weighs the row above 32, 64, 128 from
        // left to right, the row below 8, 4, 2, and the left and right neighbours 16 and 1.
        const unsigned above = (unsigned)(up >> (x - 1)) & 7, beside = (unsigned)(here >> (x - 1)) & 5,
                       below = (unsigned)(down >> (x - 1)) & 7;
        const unsigned code = above << 5 | (beside & 1) << 4 | beside >> 2 | kBelowWeights[below];
        counts += kDirectionBytes[Dot_Orientation[code]];
      }
      blocks[bx][y >> 3] += counts;
    }
  }
  // Zone (zx, zy) covers blocks zx..zx + 1 by zy..zy + 1, and every pixel of a zone adds 4 to an 8-bit
  // counter, so the byte is 4 x the count, wrapped.
  for (int d = 0; d < 4; ++d)
    for (int zx = 0; zx < 7; ++zx)
      for (int zy = 0; zy < 7; ++zy) {
        const int shift = 8 * d;
        const unsigned count = (blocks[zx][zy] >> shift & 0xFF) + (blocks[zx + 1][zy] >> shift & 0xFF) +
                               (blocks[zx][zy + 1] >> shift & 0xFF) + (blocks[zx + 1][zy + 1] >> shift & 0xFF);
        out[d * 49 + zx * 7 + zy] = (uint8_t)(4 * count);
      }
}

int64_t FeatureDot260(const uint8_t* a, const int16_t* b, int) {
  int32_t low = 0, high = 0;
  for (int i = 0; i < 130; ++i) low += (int32_t)a[i] * (int32_t)b[i];
  for (int i = 130; i < 260; ++i) high += (int32_t)a[i] * (int32_t)b[i];
  return (int64_t)low + high;
}

void KL_Transform(uint8_t* out, const int16_t* matrix, const uint8_t* feature, int16_t n, int16_t m) {
  for (int k = 0; k < m; ++k) {
    const int16_t* row = matrix + (size_t)k * n;
    int64_t v = 0;
    if (n == ENG20_RAW_FEATURE) {
      v = FeatureDot260(feature, row, n);
    } else {
      for (int i = 0; i < n; ++i) v += (int32_t)feature[i] * (int32_t)row[i];
    }
    int64_t o = (v >> 17) + 127;
    out[k] = (uint8_t)(o < 0 ? 0 : (o > 255 ? 255 : o));
  }
}

void ExtractRawFtr(uint8_t* glyph, int16_t width, int16_t height, uint8_t* raw, int& inkWidth, int& inkHeight,
                   TGlobalData* g) {
  memset(raw, 0, ENG20_RAW_FEATURE);
  ENG20_smooth_image(glyph, width, height);
  if (LCP_Normal64(glyph, g->normGlyph, width, height, inkWidth, inkHeight, g) == 0) {
    GetMeshFtr(g->normGlyph, raw);
    GetDEF_Ftr(g->normGlyph, raw + 64, g);
  }
}

void ExtractFtr(uint8_t* glyph, int16_t width, int16_t height, uint8_t* feature, int& inkWidth, int& inkHeight,
                TGlobalData* g) {
  uint8_t raw[ENG20_RAW_FEATURE];
  ExtractRawFtr(glyph, width, height, raw, inkWidth, inkHeight, g);
  KL_Transform(feature, g->klMatrix ? g->klMatrix : pKlTrArray, raw, ENG20_RAW_FEATURE, ENG20_FEATURE);
}
