// Moment-based nonlinear normalisation of a glyph into 64 x 64 (centroid and boundary alignment with
// a quadratic mapping and a sine refinement), with its linear fallback for thin or tiny boxes.
#include <stdlib.h>
#include <string.h>

#include "chrec_ftr.h"

namespace {

// floor(1024 sin(90 degrees x k / 128)), k = 0..128.
const int64_t sinlist[129] = {
    0,    12,   25,   37,   50,   62,   75,   87,   100,  112,  125,  137,  150,  162,  175,  187,  199,
    212,  224,  236,  248,  260,  273,  285,  297,  309,  321,  333,  344,  356,  368,  380,  391,  403,
    414,  426,  437,  449,  460,  471,  482,  493,  504,  515,  526,  537,  547,  558,  568,  579,  589,
    599,  609,  620,  629,  639,  649,  659,  668,  678,  687,  696,  706,  715,  724,  732,  741,  750,
    758,  767,  775,  783,  791,  799,  807,  814,  822,  829,  837,  844,  851,  858,  865,  871,  878,
    884,  890,  897,  903,  908,  914,  920,  925,  930,  936,  941,  946,  950,  955,  959,  964,  968,
    972,  976,  979,  983,  986,  990,  993,  996,  999,  1001, 1004, 1006, 1008, 1010, 1012, 1014, 1016,
    1017, 1019, 1020, 1021, 1022, 1022, 1023, 1023, 1023, 1024};

// u(v) = a v^2 + b v in 1/2^20 for v in 1/1024.
int64_t Quadratic(const STRUCTQUADRATICPARA* q, int64_t v) { return ((q->a * v * v) >> 10) + q->b * v; }

// Any nonzero byte counts, so the same test serves byte images, with the width as length, and
// packed rows, with the row's byte count as length.
bool RowHasInk(const uint8_t* row, int width) {
  for (int x = 0; x < width; ++x)
    if (row[x] != 0) return true;
  return false;
}

bool GlyphHasInk(const uint8_t* glyph) {
  for (int i = 0; i < MP30_NORM_SIDE * MP30_NORM_SIDE; ++i)
    if (glyph[i] != 0) return true;
  return false;
}

// Copies a byte image into a buffer of at least 64 x 64 and normalises it; 1 when ink remains.
int NormaliseCopy(uint8_t* dst, uint8_t* copy, int width, int height) {
  // Both a refused box and a failed mapping end as 0, so the callers cannot tell an empty glyph
  // from one that is too large.
  STRUCT_IMG_BOUND bound;
  if (Initialize(copy, width, height, &bound) != MP30_OK) return 0;
  if (MCBANormalize(dst, MP30_NORM_SIDE, MP30_NORM_SIDE, copy, width, height, &bound) != MP30_OK) return 0;
  // The mapping can succeed and still draw nothing, because shrinking skips source pixels; the
  // result is therefore checked as well as the return code.
  return GlyphHasInk(dst) ? 1 : 0;
}

// The buffer is zeroed and belongs to the caller. Only its size is raised to 64 x 64; the image
// inside keeps its own width as stride.
uint8_t* AllocateCopy(int width, int height) {
  const size_t rows = height > MP30_NORM_SIDE ? (size_t)height : (size_t)MP30_NORM_SIDE;
  const size_t cols = width > MP30_NORM_SIDE ? (size_t)width : (size_t)MP30_NORM_SIDE;
  return (uint8_t*)calloc(rows * cols, 1);
}

}  // namespace

// Scans inwards from each side and stores inclusive coordinates. Columns are searched only between
// the top and bottom ink rows. The width and height fields are left unset here; Initialize derives
// them.
uint32_t GetImgBorder(const uint8_t* img, int width, int height, STRUCT_IMG_BOUND* bound) {
  if (img == NULL || bound == NULL || width <= 0 || height <= 0) return MP30_ERR_ARGUMENT;
  int top = -1, bottom = -1;
  for (int y = 0; y < height && top < 0; ++y)
    if (RowHasInk(img + (size_t)y * width, width)) top = y;
  if (top < 0) return MP30_ERR_DEGENERATE;
  for (int y = height - 1; y >= top && bottom < 0; --y)
    if (RowHasInk(img + (size_t)y * width, width)) bottom = y;
  int left = -1, right = -1;
  for (int x = 0; x < width && left < 0; ++x)
    for (int y = top; y <= bottom; ++y)
      if (img[(size_t)y * width + x] != 0) {
        left = x;
        break;
      }
  for (int x = width - 1; x >= 0 && right < 0; --x)
    for (int y = top; y <= bottom; ++y)
      if (img[(size_t)y * width + x] != 0) {
        right = x;
        break;
      }
  // A single ink pixel has no extent to map and is refused. A stroke one pixel thick passes, and
  // later takes the linear path because GetCentroid refuses sides below 2.
  if (right < left || bottom < top || (left == right && top == bottom)) return MP30_ERR_DEGENERATE;
  // Sides beyond 16 bits cannot be stored; Initialize refuses anything over 256 anyway.
  if (right > 32767 || bottom > 32767) return MP30_ERR_DEGENERATE;
  bound->left = (int16_t)left;
  bound->right = (int16_t)right;
  bound->top = (int16_t)top;
  bound->bottom = (int16_t)bottom;
  return MP30_OK;
}

// Must run before MCBANormalize, which reads the width and height set here. Both edges are
// inclusive, so columns 3 to 7 give a width of 5.
uint32_t Initialize(const uint8_t* img, int width, int height, STRUCT_IMG_BOUND* bound) {
  const uint32_t rc = GetImgBorder(img, width, height, bound);
  if (rc != MP30_OK) return rc;
  const int w = bound->right - bound->left + 1;
  const int h = bound->bottom - bound->top + 1;
  if (w > MP30_MAX_BOX || h > MP30_MAX_BOX) return MP30_ERR_DEGENERATE;
  bound->width = (int16_t)w;
  bound->height = (int16_t)h;
  return MP30_OK;
}

// Floor of the square root, built bit by bit from the top: a bit stays if the square of the trial
// root does not exceed the value. For 10 the trials 2 and 3 hold, giving 3. The largest trial,
// 65535, still squares within 32 bits.
uint32_t _sqrt(uint32_t value) {
  uint32_t root = 0;
  for (uint32_t bit = 1u << 15; bit != 0; bit >>= 1) {
    const uint32_t trial = root | bit;
    if (trial * trial <= value) root = trial;
  }
  return root;
}

// The longer side fills the target less a margin of one pixel at each end; the shorter one is
// scaled by the square root of the aspect ratio, which keeps narrow glyphs wider than true
// proportion would. For a 20 x 80 box and side 64 the ratio is 256, its root 16, so the width
// becomes 16 * 62 >> 5 = 31 at offset 16.
uint32_t GetMapSize(const STRUCT_IMG_BOUND* bound, int side, STRUCTMAPSIZE* map) {
  if (bound == NULL || map == NULL || bound->width <= 0 || bound->height <= 0 || side < 4) return MP30_ERR_ARGUMENT;
  const int longSide = bound->width > bound->height ? bound->width : bound->height;
  const int shortSide = bound->width > bound->height ? bound->height : bound->width;
  const int full = side - 2;
  const int ratioRoot = (int)_sqrt(((uint32_t)shortSide << 10) / (uint32_t)longSide);  // root scaled by 32
  int shortMapped = (ratioRoot * full) >> 5;
  if (shortMapped < 2) shortMapped = 2;
  if (bound->height >= bound->width) {
    map->mappedHeight = full;
    map->yOffset = 1;
    map->mappedWidth = shortMapped;
    map->xOffset = (side - shortMapped) >> 1;
  } else {
    map->mappedWidth = full;
    map->xOffset = 1;
    map->mappedHeight = shortMapped;
    map->yOffset = (side - shortMapped) >> 1;
  }
  return MP30_OK;
}

// Gives the ink centroid and the centroids of the parts on either side of it, in 1/1024 of the box
// side. Only bytes equal to 1 are counted, so the nonlinear mapping needs a 0/1 image. Any refusal
// here makes MCBANormalize use the linear path.
uint32_t GetCentroid(const uint8_t* src, int stride, const STRUCT_IMG_BOUND* bound, STRUCTCENTROID* c) {
  if (src == NULL || bound == NULL || c == NULL || bound->width < 2 || bound->height < 2) return MP30_ERR_ARGUMENT;
  const int w = bound->width, h = bound->height;
  const uint8_t* box = src + (size_t)bound->top * stride + bound->left;
  // Counts start at 1, here and for the parts below, so no division can hit zero; the means come
  // out slightly low in exchange. The test for fewer than 4 thus refuses boxes with fewer than
  // three ink pixels.
  int64_t count = 1, sumX = 0, sumY = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (box[(size_t)y * stride + x] == 1) {
        ++count;
        sumX += x;
        sumY += y;
      }
  if (count < 4) return MP30_ERR_DEGENERATE;
  // The split is a whole pixel column and row, moved off 0 to 1. In a box two pixels wide no
  // column is then left on the right, xRight becomes 0 and the box is refused below.
  int64_t xc = sumX / count, yc = sumY / count;
  if (xc == 0) xc = 1;
  if (yc == 0) yc = 1;
  c->x = (sumX << 10) / count / w;
  c->y = (sumY << 10) / count / h;

  int64_t leftCount = 1, leftSum = 0, rightCount = 1, rightSum = 0;
  int64_t upperCount = 1, upperSum = 0, lowerCount = 1, lowerSum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (box[(size_t)y * stride + x] != 1) continue;
      if (x <= xc) {
        ++leftCount;
        leftSum += x;
      } else {
        ++rightCount;
        rightSum += x;
      }
      if (y <= yc) {
        ++upperCount;
        upperSum += y;
      } else {
        ++lowerCount;
        lowerSum += y;
      }
    }
  c->xLeft = ((leftSum << 10) / leftCount) / w;
  c->xRight = xc + 1 <= w - 1 ? ((rightSum << 10) / rightCount) / w : 0;
  c->yUpper = ((upperSum << 10) / upperCount) / h;
  c->yLower = yc + 1 <= h - 1 ? ((lowerSum << 10) / lowerCount) / h : 0;
  // GetETAValue needs the parts in order and apart, since it works from the distance between them.
  if (c->xRight <= c->xLeft || c->yLower <= c->yUpper) return MP30_ERR_DEGENERATE;
  return MP30_OK;
}

// Picks the curve through 0 and 1024 (a + b = 1024) that carries the centroid to about the middle,
// 512. A centroid of 400 gives a = -112 * 1024 / 244 = -470 and b = 1494, which maps 400 to just
// under 512.
uint32_t GetMapParameters(int64_t centroid, STRUCTQUADRATICPARA* quad) {
  if (quad == NULL || centroid < 1 || centroid > 1023) return MP30_ERR_ARGUMENT;
  // Outside 300 to 724 the exact solution would bend so far that the curve turns back near one
  // end: 299 would give a = -1028 and a falling slope at 1024. The fixed pairs are the steepest
  // curves that still never decrease.
  if (centroid >= 725) {
    quad->a = 1024;
    quad->b = 0;
  } else if (centroid < 300) {
    quad->a = -1024;
    quad->b = 2048;
  } else {
    const int64_t c = centroid;
    quad->a = (int32_t)((c - 512) * 1024 / (c - ((c * c) >> 10)));
    quad->b = 1024 - quad->a;
  }
  return MP30_OK;
}

// Angles run 2048 to the full turn and the result is scaled by 1024. The angle is folded into the
// first quarter, 0 to 512, with the sign kept apart.
int32_t IntSin(int32_t angle) {
  angle %= 2048;
  // The remainder of a negative angle is negative in C++, so it is lifted into 0 to 2047 before
  // the quarter is chosen.
  if (angle < 0) angle += 2048;
  int32_t v = angle, sign = 1;
  if (angle > 512 && angle <= 1024) {
    v = 1024 - angle;
  } else if (angle > 1024 && angle <= 1536) {
    v = angle - 1024;
    sign = -1;
  } else if (angle > 1536) {
    v = 2048 - angle;
    sign = -1;
  }
  if (v == 512) return 1024 * sign;
  // The table holds every fourth angle; those between are interpolated. Angle 6 gives k = 1, f = 2
  // and (2 * 12 + 2 * 25) >> 2 = 18. With 512 handled above, k + 1 stays inside the table.
  const int k = v >> 2, f = v & 3;
  if (f == 0) return (int32_t)sinlist[k] * sign;
  return (int32_t)((((4 - f) * sinlist[k] + f * sinlist[k + 1]) >> 2) * sign);
}

// The amplitude of a sine term that moves the mapped part centroids towards a quarter of the side
// from each other; a zero sine (coinciding or opposite centroids) leaves the mapping unchanged.
int32_t SineAmp(int32_t d) {
  // Here d is 512 for the whole mapped side, so 256, half the side, needs no correction. Parts
  // closer than that get a negative amplitude, which spreads them: d = 200 gives s = 964 and -56 *
  // 1024 / 964 = -59.
  const int32_t s = IntSin(2 * d);
  if (s == 0) return 0;
  int32_t eta = (int32_t)(((int64_t)(d - 256) * 1024) / s);
  // The limit keeps the mapping increasing: the slope of the sine term is at most 2 * pi * 162 /
  // 1024, about 0.99, so it cannot outweigh the slope 1 it is added to.
  if (eta > 162) eta = 162;
  if (eta < -162) eta = -162;
  return eta;
}

// Measures the distance between the part centroids after the quadratic mapping, since the sine is
// applied on top of that. The shift by 11 turns 1/2^20 units into the 512 per side that SineAmp
// expects.
int32_t GetETAValue(int64_t lower, int64_t upper, const STRUCTQUADRATICPARA* quad) {
  const int32_t diff = (int32_t)(Quadratic(quad, upper) - Quadratic(quad, lower));
  return SineAmp(diff >> 11);
}

// Takes x in 1/1024 of the box and returns a target position from 0 to size inclusive. The shift
// by 9 makes the whole side one full sine turn. With a = 0, b = 1024, eta = -59 and size 62, x =
// 256 lands on 11 instead of 15.
int32_t GetMapCoordinate(int32_t x, int32_t size, const STRUCTQUADRATICPARA* quad, int32_t eta) {
  const int32_t u = (int32_t)Quadratic(quad, x);
  const int32_t s = IntSin(u >> 9);
  int64_t r = (((int64_t)eta * s + u) * size) >> 20;
  if (r < 0) r = 0;
  if (r > size) r = size;
  return (int32_t)r;
}

// Maps forward from source to target and writes ink only, so the destination must be cleared
// beforehand.
uint32_t TransformCoordinate(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int srcHeight,
                             const STRUCT_IMG_BOUND* bound, const STRUCTMAPSIZE* map,
                             const STRUCTQUADRATICPARA* quadX, const STRUCTQUADRATICPARA* quadY, int32_t etaX,
                             int32_t etaY) {
  if (dst == NULL || src == NULL || bound == NULL || map == NULL || quadX == NULL || quadY == NULL ||
      srcStride <= 0 || srcHeight <= 0 || bound->width > MP30_MAX_BOX || bound->height > MP30_MAX_BOX ||
      bound->width <= 0 || bound->height <= 0)
    return MP30_ERR_ARGUMENT;
  // One block holds both tables, rows first, so the single free of its start releases both.
  int32_t* tables = (int32_t*)calloc(2 * MP30_MAX_BOX, sizeof(int32_t));
  if (tables == NULL) return MP30_ERR_NO_MEMORY;
  int32_t* rowMap = tables;
  int32_t* colMap = tables + MP30_MAX_BOX;
  const int w = bound->width, h = bound->height;
  const int32_t rowStep = 1024 / h, colStep = 1024 / w;
  for (int k = 0; k < h; ++k) {
    int32_t m = GetMapCoordinate(k * rowStep, map->mappedHeight, quadY, etaY);
    // GetMapCoordinate may return the size itself, one past the last target row.
    rowMap[k] = m >= map->mappedHeight ? map->mappedHeight - 1 : m;
  }
  for (int j = 0; j < w; ++j) {
    int32_t m = GetMapCoordinate(j * colStep, map->mappedWidth, quadX, etaX);
    colMap[j] = m >= map->mappedWidth ? map->mappedWidth - 1 : m;
  }
  const uint8_t* box = src + (size_t)bound->top * srcStride + bound->left;
  for (int k = 0; k < h; ++k) {
    // Each source row covers the targets after its predecessor's up to its own, which leaves no
    // gaps when enlarging. When shrinking, rows that share a target give an empty range after the
    // first, so the first one is drawn.
    const int r0 = k == 0 ? 0 : rowMap[k - 1] + 1;
    for (int j = 0; j < w; ++j) {
      const uint8_t v = box[(size_t)k * srcStride + j];
      if (v == 0) continue;
      const int c0 = j == 0 ? 0 : colMap[j - 1] + 1;
      for (int r = r0; r <= rowMap[k]; ++r)
        for (int c = c0; c <= colMap[j]; ++c) dst[(map->yOffset + r) * dstStride + map->xOffset + c] = v;
    }
  }
  free(tables);
  return MP30_OK;
}

// Works backwards, unlike TransformCoordinate: each target pixel reads one source pixel, so
// enlarging leaves no holes and shrinking skips pixels. With a box 31 high mapped to 62, target
// row 5 reads box row 2.
void LinearNormalize(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, const STRUCT_IMG_BOUND* bound,
                     const STRUCTMAPSIZE* map) {
  memset(dst, 0, (size_t)dstStride * MP30_NORM_SIDE);
  for (int r = 0; r < map->mappedHeight; ++r) {
    const uint8_t* row = src + (size_t)(bound->top + r * bound->height / map->mappedHeight) * srcStride + bound->left;
    uint8_t* out = dst + (size_t)(map->yOffset + r) * dstStride + map->xOffset;
    for (int c = 0; c < map->mappedWidth; ++c) out[c] = row[c * bound->width / map->mappedWidth];
  }
}

uint32_t MCBANormalize(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int srcStride, int srcHeight,
                       const STRUCT_IMG_BOUND* bound) {
  if (dst == NULL || src == NULL || bound == NULL || dstWidth <= 0 || dstHeight <= 0 || bound->width >= 257 ||
      bound->height >= 257 || bound->width <= 0 || bound->height <= 0)
    return MP30_ERR_ARGUMENT;
  // The mapping targets a 64 x 64 glyph whatever the destination claims; a smaller one cannot hold it.
  if (dstWidth < MP30_NORM_SIDE || dstHeight < MP30_NORM_SIDE) return MP30_ERR_ARGUMENT;
  STRUCTMAPSIZE map;
  STRUCTCENTROID centroid;
  const uint32_t mapRc = GetMapSize(bound, MP30_NORM_SIDE, &map);
  if (mapRc != MP30_OK) return mapRc;
  const int w = bound->width, h = bound->height;
  // A refused centroid is not an error here, just a reason to scale linearly. So is a side ratio
  // beyond 4 to 1: a 15 x 64 box goes linear, a 16 x 64 box does not.
  const bool linear = GetCentroid(src, srcStride, bound, &centroid) != MP30_OK || w * 4 < h || h * 4 < w ||
                      (w < 4 && h < 4);
  if (linear) {
    LinearNormalize(dst, dstWidth, src, srcStride, bound, &map);
    return MP30_OK;
  }
  STRUCTQUADRATICPARA quadX, quadY;
  uint32_t rc = GetMapParameters(centroid.x, &quadX);
  if (rc != MP30_OK) return rc;
  rc = GetMapParameters(centroid.y, &quadY);
  if (rc != MP30_OK) return rc;
  const int32_t etaX = GetETAValue(centroid.xLeft, centroid.xRight, &quadX);
  const int32_t etaY = GetETAValue(centroid.yUpper, centroid.yLower, &quadY);
  // Clearing has to come before TransformCoordinate, which skips background pixels. Exactly 64
  // rows are cleared, at the destination's own stride.
  memset(dst, 0, (size_t)dstWidth * MP30_NORM_SIDE);
  return TransformCoordinate(dst, dstWidth, src, srcStride, srcHeight, bound, &map, &quadX, &quadY, etaX, etaY);
}

// Rows are padded to whole bytes and the leftmost pixel is the highest bit: x = 10 is bit 0x20 of
// the row's second byte. The output has no padding and holds the 0/1 values that GetCentroid
// counts.
void ExtractCharImg(const uint8_t* packed, int width, int height, uint8_t* out) {
  static const uint8_t g_bByteMask70[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[(size_t)y * width + x] = (packed[(size_t)y * rowBytes + x / 8] & g_bByteMask70[x & 7]) ? 1 : 0;
}

// Returns 1 when dst holds a glyph and 0 on bad arguments, no ink, a refused box or lack of
// memory. The source is left unchanged.
int MVMP30_Normal_64Ex(uint8_t* dst, const uint8_t* src, int width, int height) {
  if (dst == NULL || src == NULL || width <= 0 || height <= 0) return 0;
  bool any = false;
  for (int y = 0; y < height && !any; ++y) any = RowHasInk(src + (size_t)y * width, width);
  if (!any) return 0;
  uint8_t* copy = AllocateCopy(width, height);
  if (copy == NULL) return 0;
  memcpy(copy, src, (size_t)width * height);
  const int result = NormaliseCopy(dst, copy, width, height);
  free(copy);
  return result;
}

int MVMP30_Normal_64(uint8_t* dst, const uint8_t* packed, int width, int height) {
  if (dst == NULL || packed == NULL || width <= 0 || height <= 0) return 0;
  const int rowBytes = (width + 7) / 8;
  int first = -1, last = -1;
  for (int y = 0; y < height && first < 0; ++y)
    if (RowHasInk(packed + (size_t)y * rowBytes, rowBytes)) first = y;
  for (int y = height - 1; y >= 0 && last < 0; --y)
    if (RowHasInk(packed + (size_t)y * rowBytes, rowBytes)) last = y;
  // Besides blank glyphs, this refuses ink confined to one row or starting in the last two rows;
  // at height 10 a first row of 8 is refused. MVMP30_Normal_64Ex has no such limit.
  if (first < 0 || first >= height - 2 || first >= last) return 0;
  uint8_t* copy = AllocateCopy(width, height);
  if (copy == NULL) return 0;
  ExtractCharImg(packed, width, height, copy);
  const int result = NormaliseCopy(dst, copy, width, height);
  free(copy);
  return result;
}

// Removes one-pixel bumps from straight edges. Decisions read the original image and go to a
// second buffer, so one removal cannot trigger the next. The outermost rows and columns are not
// visited and come out as 0; if memory runs out the image stays as it was.
void smooth_image(uint8_t* img, int width, int height) {
  if (img == NULL || width <= 0 || height <= 0) return;
  uint8_t* out = (uint8_t*)calloc((size_t)width * height, 1);
  if (out == NULL) return;
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) {
      const uint8_t* p = img + (size_t)y * width + x;
      uint8_t v = *p;
      if (v != 0) {
        const int ul = p[-width - 1] != 0, u = p[-width] != 0, ur = p[-width + 1] != 0;
        const int l = p[-1] != 0, r = p[1] != 0;
        const int dl = p[width - 1] != 0, d = p[width] != 0, dr = p[width + 1] != 0;
        const int total = ul + u + ur + l + r + dl + d + dr;
        // A pixel goes only if its three ink neighbours are exactly one full side of the 3 x 3
        // window. Isolated pixels and line ends with one or two neighbours stay.
        if (total == 3 && ((ul && u && ur) || (dl && d && dr) || (ul && l && dl) || (ur && r && dr))) v = 0;
      }
      out[(size_t)y * width + x] = v;
    }
  memcpy(img, out, (size_t)width * height);
  free(out);
}
