// The glyph feature chain of the Western engine: a packed glyph is cleaned, normalised to 64 x 64,
// turned into 260 raw values (mesh and directional counts) and compressed to 64 bytes by the transform
// matrix. The model builder links this same code, so training features equal the run-time ones.
#ifndef ENG20_FEATURES_H
#define ENG20_FEATURES_H

#include <stdint.h>

struct TGlobalData;

const int ENG20_RAW_FEATURE = 260;
const int ENG20_FEATURE = 64;

// Direction mask of a contour pixel by the 8-neighbour code of its contour neighbours.
extern const uint32_t Dot_Orientation[256];
// The built-in transform matrix, 64 rows of 260 coefficients (row k gives output byte k).
extern const int16_t pKlTrArray[ENG20_FEATURE * ENG20_RAW_FEATURE];

// Whole chain: the 64-byte feature and the ink box size of the glyph. Uses the record's normGlyph,
// contourImage, plainSampling and klMatrix.
void ExtractFtr(uint8_t* glyph, int16_t width, int16_t height, uint8_t* feature, int& inkWidth, int& inkHeight,
                TGlobalData* g);
// The 260 raw values of a glyph (the chain before the transform); smooths the glyph in place.
void ExtractRawFtr(uint8_t* glyph, int16_t width, int16_t height, uint8_t* raw, int& inkWidth, int& inkHeight,
                   TGlobalData* g);
void ENG20_smooth_image(uint8_t* glyph, int width, int height);
int LCP_Normal64(uint8_t* glyph, uint8_t* out, int width, int height, int& inkWidth, int& inkHeight,
                 TGlobalData* g);
void GetMeshFtr(uint8_t* norm, uint8_t* out);
void GetDEF_Ftr(uint8_t* norm, uint8_t* out, TGlobalData* g);
void KL_Transform(uint8_t* out, const int16_t* matrix, const uint8_t* feature, int16_t n, int16_t m);
// Dot product of 260 feature bytes with 260 coefficients, summed in 64 bits (no row can overflow it).
int64_t FeatureDot260(const uint8_t* a, const int16_t* b, int n);

// Morphology on byte images (0 background, 255 ink); nothing in the engine calls them.
int Erosion(uint8_t* dst, uint8_t* src, int width, int height, int direction);
int Dilation(uint8_t* dst, uint8_t* src, int width, int height, int direction);
int Erosion_2D(uint8_t* dst, uint8_t* src, int width, int height);
int Dilation_2D(uint8_t* dst, uint8_t* src, int width, int height);
void OPEN(uint8_t* image, int width, int height);

#endif
