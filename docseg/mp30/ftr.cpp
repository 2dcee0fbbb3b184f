// Raw glyph features (directional responses at the first two stroke entries of 744 scan lines, and
// 4 x 4 mesh counts) and their compression to the 64-byte feature.
#include <string.h>

#include "mp30.h"
#include "mp30_transform.h"

namespace mvmp30 {

namespace {

// Steps through the glyph image, in bytes.
enum {
  kRight = 1,
  kLeft = -1,
  kDown = kSide,
  kUp = -kSide,
  kDownLeft = kSide - 1,
  kUpRight = -(kSide - 1),
  kDownRight = kSide + 1,
  kUpLeft = -(kSide + 1),
};

inline int At(int row, int column) { return row * kSide + column; }

// Pixel of the glyph, white outside the image.
inline int Pixel(const uint8_t* glyph, int row, int column) {
  return row < 0 || column < 0 || row >= kSide || column >= kSide ? 0 : glyph[At(row, column)] != 0;
}

}  // namespace

void Get_KirshGrad_64Img(const uint8_t* glyph, int at, uint8_t* cell) {
  const int row = at / kSide, column = at % kSide;
  int pattern;
  if (row > 0 && row < kSide - 1 && column > 0 && column < kSide - 1) {
    const uint8_t* p = glyph + at;
    pattern = (p[-kSide - 1] != 0) << 7 | (p[-kSide] != 0) << 6 | (p[-kSide + 1] != 0) << 5 | (p[1] != 0) << 4 |
              (p[kSide + 1] != 0) << 3 | (p[kSide] != 0) << 2 | (p[kSide - 1] != 0) << 1 | (p[-1] != 0);
  } else {
    pattern = Pixel(glyph, row - 1, column - 1) << 7 | Pixel(glyph, row - 1, column) << 6 |
              Pixel(glyph, row - 1, column + 1) << 5 | Pixel(glyph, row, column + 1) << 4 |
              Pixel(glyph, row + 1, column + 1) << 3 | Pixel(glyph, row + 1, column) << 2 |
              Pixel(glyph, row + 1, column - 1) << 1 | Pixel(glyph, row, column - 1);
  }
  cell[0] = (uint8_t)(cell[0] + Kirsch0[pattern]);
  cell[64] = (uint8_t)(cell[64] + Kirsch1[pattern]);
  cell[128] = (uint8_t)(cell[128] + Kirsch2[pattern]);
  cell[192] = (uint8_t)(cell[192] + Kirsch3[pattern]);
}

void Scan2Layers64Img(const uint8_t* glyph, int start, int count, int step, uint8_t* cell) {
  int i = 0;
  int at = start;
  for (; i < count; ++i, at += step)
    if (glyph[at]) break;
  if (i >= count) return;
  Get_KirshGrad_64Img(glyph, at, cell);
  // The second stroke entry: ink after white, among the rest of the count.
  for (++i, at += step; i < count; ++i, at += step)
    if (glyph[at] && !glyph[at - step]) {
      Get_KirshGrad_64Img(glyph, at, cell + 256);
      return;
    }
}

int Extract_512KirschFtr_64Img(const uint8_t* glyph, uint8_t* out512) {
  memset(out512, 0, 512);
  const int last = kSide - 1;
  for (int r = 1; r <= kSide - 2; ++r) {
    Scan2Layers64Img(glyph, At(r, 0), last, kRight, out512 + r / 8);
    Scan2Layers64Img(glyph, At(r, last), last, kLeft, out512 + 8 + r / 8);
    Scan2Layers64Img(glyph, At(0, r), last, kDown, out512 + 16 + r / 8);
    Scan2Layers64Img(glyph, At(last, r), last, kUp, out512 + 24 + r / 8);
    Scan2Layers64Img(glyph, At(r, last), last - r, kDownLeft, out512 + 32 + r / 16);
    Scan2Layers64Img(glyph, At(0, r), r, kDownLeft, out512 + 36 + r / 16);
    Scan2Layers64Img(glyph, At(r, 0), r, kUpRight, out512 + 40 + r / 16);
    Scan2Layers64Img(glyph, At(last, r), last - r, kUpRight, out512 + 44 + r / 16);
    Scan2Layers64Img(glyph, At(r, 0), last - r, kDownRight, out512 + 48 + r / 16);
    Scan2Layers64Img(glyph, At(0, r), last - r, kDownRight, out512 + 52 + r / 16);
    Scan2Layers64Img(glyph, At(r, last), r, kUpLeft, out512 + 56 + r / 16);
    Scan2Layers64Img(glyph, At(last, r), r, kUpLeft, out512 + 60 + r / 16);
  }
  // A row or column cell gathers up to 8 scan lines, a diagonal cell up to 16: weigh them alike.
  for (int q = 0; q < 8; ++q)
    for (int c = 0; c < 32; ++c) out512[64 * q + c] = (uint8_t)(out512[64 * q + c] * 2);
  return 1;
}

void Extract_256MeshFtr_64Img(const uint8_t* glyph, uint8_t* out256) {
  memset(out256, 0, 256);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) out256[16 * (y / 4) + x / 4] = (uint8_t)(out256[16 * (y / 4) + x / 4] + glyph[At(y, x)]);
}

void RawFeature(uint8_t* glyph, uint8_t* raw768) {
  PreImg(glyph, kSide, kSide);
  Extract_512KirschFtr_64Img(glyph, raw768);
  Extract_256MeshFtr_64Img(glyph, raw768 + 512);
  for (int i = 0; i < 512; ++i) raw768[i] = (uint8_t)(raw768[i] * 2);
}

void ComputeFeature(const uint8_t* model, uint8_t* glyph, uint8_t* raw768, uint8_t* feature64) {
  RawFeature(glyph, raw768);
  // Block 1 of the model is the matrix: 64 rows of 768 little-endian 16-bit coefficients.
  Transform(raw768, reinterpret_cast<const int16_t*>(model + kMatrixOffset), feature64, kRawFeature, kFeature, 14);
}

}  // namespace mvmp30
