// Glyph normalisation to 64 x 64 and the 768-byte raw feature with its compression to 64 bytes.
// The model builder links exactly these functions, so training features equal run-time ones.
#ifndef CHREC_FTR_H
#define CHREC_FTR_H

#include <stdint.h>

struct tagocrhandle;

// Results of the normalisation and feature steps.
enum : uint32_t {
  MP30_OK = 0,
  MP30_ERR_NO_MEMORY = 0x80000001u,
  MP30_ERR_ARGUMENT = 0x80000002u,
  MP30_ERR_DEGENERATE = 0x8000FFFFu,
};

enum { MP30_NORM_SIDE = 64, MP30_RAW_FEATURE = 768, MP30_FEATURE = 64, MP30_MAX_BOX = 256 };

// Ink box of a glyph inside its source image, inclusive coordinates.
struct STRUCT_IMG_BOUND {
  int16_t left, right, top, bottom, width, height;
};

// Area of the 64 x 64 image that the box is mapped into.
struct STRUCTMAPSIZE {
  int32_t mappedWidth, mappedHeight, xOffset, yOffset;
};

// Positions in 1/1024 of the box side.
struct STRUCTCENTROID {
  int64_t x, xLeft, xRight, y, yUpper, yLower;
};

// u(x) = a x^2 + b x on [0, 1], a and b in 1/1024.
struct STRUCTQUADRATICPARA {
  int32_t a, b;
};

// Normalises a 0/1 byte image (rows of width bytes) into dst (64 x 64, 0/1, outer ring clear).
// Returns 1 when dst holds ink, else 0 (no glyph).
int MVMP30_Normal_64Ex(uint8_t* dst, const uint8_t* src, int width, int height);
// The same for a packed image (most significant bit first, set bit = ink).
int MVMP30_Normal_64(uint8_t* dst, const uint8_t* packed, int width, int height);

uint32_t GetImgBorder(const uint8_t* img, int width, int height, STRUCT_IMG_BOUND* bound);
uint32_t Initialize(const uint8_t* img, int width, int height, STRUCT_IMG_BOUND* bound);
uint32_t GetMapSize(const STRUCT_IMG_BOUND* bound, int side, STRUCTMAPSIZE* map);
uint32_t GetCentroid(const uint8_t* src, int stride, const STRUCT_IMG_BOUND* bound, STRUCTCENTROID* centroid);
uint32_t GetMapParameters(int64_t centroid, STRUCTQUADRATICPARA* quad);
int32_t GetETAValue(int64_t lower, int64_t upper, const STRUCTQUADRATICPARA* quad);
int32_t SineAmp(int32_t d);
int32_t IntSin(int32_t angle);
uint32_t _sqrt(uint32_t value);
int32_t GetMapCoordinate(int32_t x, int32_t size, const STRUCTQUADRATICPARA* quad, int32_t eta);
uint32_t TransformCoordinate(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int srcHeight,
                             const STRUCT_IMG_BOUND* bound, const STRUCTMAPSIZE* map,
                             const STRUCTQUADRATICPARA* quadX, const STRUCTQUADRATICPARA* quadY, int32_t etaX,
                             int32_t etaY);
void LinearNormalize(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, const STRUCT_IMG_BOUND* bound,
                     const STRUCTMAPSIZE* map);
uint32_t MCBANormalize(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int srcStride, int srcHeight,
                       const STRUCT_IMG_BOUND* bound);
// Unpacks a packed image into 0/1 bytes (rows of width bytes).
void ExtractCharImg(const uint8_t* packed, int width, int height, uint8_t* out);
// Removes isolated corner pixels of a byte image in place; not used by the recognition chain.
void smooth_image(uint8_t* img, int width, int height);

// Raw feature of a normalised glyph (needs its clear outer ring): 512 Kirsch bytes, 256 mesh counts.
void Get512KirschFtr(const uint8_t* glyph64, uint8_t* raw768);
void Scan2Layers_8D(const uint8_t* glyph64, int start, int step, uint8_t* raw768, int side, int line);
void Get_8Direct_KirshFtr(const uint8_t* glyph64, int at, int* values8);
void Extract_256MeshFtr_64Img(const uint8_t* glyph64, uint8_t* raw768);
// Both raw steps: clears raw768 and fills it.
void MVMP30_RawFeature768(const uint8_t* glyph64, uint8_t* raw768);

// Dot product of the raw feature with one matrix row, as a wrapping 32-bit signed sum.
int32_t mp_MMXArrayMulti(const uint8_t* raw, const int16_t* row, int count);
// Compresses a raw feature with a 64 x 768 matrix: out[k] = clamp((dot_k >> 15) + 128, 0, 255).
void Transform(const uint8_t* raw768, const int16_t* matrix, uint8_t* out64);

// Raw feature of a normalised glyph compressed with the engine's matrix; 0 or MP30_ERR_ARGUMENT.
uint32_t MVMP30_EXTRACTFTR_CN(const tagocrhandle* engine, const uint8_t* glyph64, uint8_t* out64);

#endif
