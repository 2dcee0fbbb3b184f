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
  for (int r = 1; r <= 62; ++r) {
    int sy = top + ((r - 1) * inkHeight) / 62;
    uint8_t* o = out + r * 64;
    if (point) {
      for (int k = 0; k < 64; ++k) o[k] = (uint8_t)Ink(glyph, rowBytes, columns[k], sy);
    } else {
      int y0 = sy / s * s, y1 = y0 + s < height ? y0 + s : height;
      for (int k = 0; k < 64; ++k) {
        int x0 = columns[k] / s * s, x1 = x0 + s < width ? x0 + s : width;
        int count = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) count += Ink(glyph, rowBytes, x, y);
        o[k] = (uint8_t)(count > s * s / 2);
      }
    }
    if (o[0]) o[1] = 1;
    if (o[63]) o[62] = 1;
    o[0] = o[63] = 0;
  }
  return 0;
}

void GetMeshFtr(uint8_t* norm, uint8_t* out) {
  memset(out, 0, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) out[(y >> 3) * 8 + (x >> 3)] = (uint8_t)(out[(y >> 3) * 8 + (x >> 3)] + norm[y * 64 + x]);
}

void GetDEF_Ftr(uint8_t* norm, uint8_t* out, TGlobalData* g) {
  uint8_t* contour = g->contourImage;
  memset(contour, 0, 64 * 64);
  memset(out, 0, 196);
  // Pixels are 0 or 1, so the tests are bit operations the compiler can vectorise.
  for (int y = 1; y < 63; ++y)
    for (int x = 1; x < 63; ++x) {
      const uint8_t* p = norm + y * 64 + x;
      int interior = p[-1] & p[1] & p[-64] & p[64];
      int neighbour = p[-1] | p[1] | p[-64] | p[64] | p[-65] | p[-63] | p[63] | p[65];
      contour[y * 64 + x] = (uint8_t)(p[0] & (interior ^ 1) & neighbour);
    }
  // Counts per direction and 8 x 8 block; zone (zx, zy) covers blocks zx..zx + 1 by zy..zy + 1, and
  // every pixel of a zone adds 4 to an 8-bit counter, so the byte is 4 x the count, wrapped.
  int blocks[4][8][8];
  memset(blocks, 0, sizeof(blocks));
  for (int y = 1; y < 63; ++y)
    for (int x = 1; x < 63; ++x) {
      const uint8_t* c = contour + y * 64 + x;
      if (!c[0]) continue;
      int code = c[-63] << 7 | c[-64] << 6 | c[-65] << 5 | c[-1] << 4 | c[63] << 3 | c[64] << 2 | c[65] << 1 | c[1];
      uint32_t mask = Dot_Orientation[code];
      for (int d = 0; d < 4; ++d) blocks[d][x >> 3][y >> 3] += (mask >> d) & 1;
    }
  for (int d = 0; d < 4; ++d)
    for (int zx = 0; zx < 7; ++zx)
      for (int zy = 0; zy < 7; ++zy) {
        int count = blocks[d][zx][zy] + blocks[d][zx + 1][zy] + blocks[d][zx][zy + 1] + blocks[d][zx + 1][zy + 1];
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
