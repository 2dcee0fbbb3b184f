// Raw glyph features (eight-direction Kirsch edges of the first two ink layers seen from each border,
// and 4 x 4 mesh counts) and their compression to 64 bytes.
#include <string.h>

#include "chrec_ftr.h"
#include "mp30_transform.h"
#include "ocr_handle.h"

namespace {

const int kSide = MP30_NORM_SIDE;
const int kHalf = MP30_NORM_SIDE / 2;  // each border scan covers half the glyph

}  // namespace

void Get_8Direct_KirshFtr(const uint8_t* g, int at, int* values8) {
  const int ul = g[at - kSide - 1], u = g[at - kSide], ur = g[at - kSide + 1];
  const int l = g[at - 1], r = g[at + 1];
  const int dl = g[at + kSide - 1], d = g[at + kSide], dr = g[at + kSide + 1];
  const int total = ul + u + ur + l + r + dl + d + dr;
  // |5 S3 - 3 S5| with S5 = total - S3.
  const int s3[8] = {ul + u + ur, ul + l + dl, ul + u + l, u + ur + r, dl + d + dr, ur + r + dr, r + d + dr, l + dl + d};
  for (int k = 0; k < 8; ++k) {
    const int v = 8 * s3[k] - 3 * total;
    values8[k] = v < 0 ? -v : v;
  }
}

void Scan2Layers_8D(const uint8_t* g, int start, int step, uint8_t* raw, int side, int line) {
  const int slot = side * 8 + line / 8;
  int layer = 0;
  int values[8];
  for (int i = 0; i < kHalf && layer < 2; ++i) {
    const int at = start + i * step;
    if (g[at] == 0) continue;
    // Layer 1 starts where ink follows background again after the first ink pixel.
    if (layer == 1 && g[at - step] != 0) continue;
    Get_8Direct_KirshFtr(g, at, values);
    for (int d = 0; d < 8; ++d) raw[layer * 256 + d * 32 + slot] += (uint8_t)values[d];
    ++layer;
  }
}

void Get512KirschFtr(const uint8_t* glyph64, uint8_t* raw768) {
  memset(raw768, 0, MP30_RAW_FEATURE);
  for (int i = 0; i < kSide; ++i) {
    Scan2Layers_8D(glyph64, i * kSide, 1, raw768, 0, i);
    Scan2Layers_8D(glyph64, i, kSide, raw768, 1, i);
    Scan2Layers_8D(glyph64, i * kSide + kSide - 1, -1, raw768, 2, i);
    Scan2Layers_8D(glyph64, (kSide - 1) * kSide + i, -kSide, raw768, 3, i);
  }
}

void Extract_256MeshFtr_64Img(const uint8_t* glyph64, uint8_t* raw768) {
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) raw768[512 + (y / 4) * 16 + x / 4] += glyph64[y * kSide + x];
}

void MVMP30_RawFeature768(const uint8_t* glyph64, uint8_t* raw768) {
  Get512KirschFtr(glyph64, raw768);
  Extract_256MeshFtr_64Img(glyph64, raw768);
}

// The engine's compression is the shared routine with its own sizes and a shift of 15.
int32_t mp_MMXArrayMulti(const uint8_t* raw, const int16_t* row, int count) { return mvmp30::MMXArrayMulti(raw, row, count); }

void Transform(const uint8_t* raw768, const int16_t* matrix, uint8_t* out64) {
  mvmp30::Transform(raw768, matrix, out64, MP30_RAW_FEATURE, MP30_FEATURE, 15);
}

uint32_t MVMP30_EXTRACTFTR_CN(const tagocrhandle* engine, const uint8_t* glyph64, uint8_t* out64) {
  if (engine == NULL || glyph64 == NULL || out64 == NULL || engine->pCompressMatrix == NULL) return MP30_ERR_ARGUMENT;
  uint8_t raw[MP30_RAW_FEATURE];
  MVMP30_RawFeature768(glyph64, raw);
  Transform(raw, engine->pCompressMatrix, out64);
  return MP30_OK;
}
