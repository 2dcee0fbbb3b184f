// Binarisation of 1-bit, grey and colour images into packed 1-bit pages (1 = ink).
#ifndef IMAGEBIN_H
#define IMAGEBIN_H

#include <stdint.h>

#include "em_ocrapi.h"
#include "ocr_handle.h"

// Inclusive rectangle of the layout and binarisation code.
struct tagRECT {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};

// 0 keep, 1 invert, 2 invert when the result is mostly ink.
typedef int TImageBackground;
enum { OCR_BACKGROUND_KEEP = 0, OCR_BACKGROUND_INVERT = 1, OCR_BACKGROUND_AUTO = 2 };

// Binarises rect of the image into *out (outWidth x outHeight, zero-filled rows of (outWidth + 7) / 8
// bytes, freed by the caller). Returns 0, -1001, -1004, -1005 or OCR_STATUS_CANCELLED (nothing returned:
// a half-binarised page never goes on).
int FbsBtMp2BinFastBlock(tagocrhandle* engine, const uint8_t* image, int width, int height,
                         TColorType colour, tagRECT rect, TImageBackground background, uint8_t** out,
                         uint16_t* outWidth, uint16_t* outHeight);
// The whole image with background 2.
int FbsBtMp2BinFast(tagocrhandle* engine, const uint8_t* image, int width, int height, TColorType colour,
                    uint8_t** out);
// Otsu threshold over all 256 levels.
int EOCR_Get_GlobleBlack_Threshold(const int64_t hist[256]);
// Threshold of one tile of grey bytes; returns the number of distinct levels.
int16_t histogram(uint64_t tileWidth, uint64_t tileHeight, const uint8_t* pixels, uint16_t* threshold,
                  uint16_t globalThreshold);
// Tile threshold from the tile's histogram (the rule of histogram()).
uint16_t TileThresholdFromHist(const uint64_t hist[256], uint16_t globalThreshold, int* distinct);
void DelPnt(void* buffer);

// Cuts n pixels into the tile spans of the binariser (at most 20); start[i] is the first pixel of span i,
// start[count] == n. Returns count.
int BinTileSpans(int n, int* start);

// Bytes of a packed page, or 0 when it would not fit in size_t.
size_t PackedImageBytes(size_t width, size_t height);

#endif
