// Tile-by-tile Otsu binarisation of grey and colour images, and the 1-bit copy with inversion.
#include "imagebin.h"

#include <stdlib.h>
#include <string.h>

namespace {

const int kMaxTiles = 20;       // grid of at most 20 x 20 tiles
const int kTileTarget = 65;     // a tile side is about 65 pixels when the page is small enough
const uint8_t kRowEndMask[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

}  // namespace

// The first (n mod count, or all) spans are ceil(n / count) wide, the rest one less.
int BinTileSpans(int n, int* start) {
  int count = (n + kTileTarget - 1) / kTileTarget;
  if (count > kMaxTiles) count = kMaxTiles;
  int wide = (n + count - 1) / count;
  int full = n % count == 0 ? count : n % count;
  for (int i = 0; i <= count; ++i) start[i] = i * wide - (i > full ? i - full : 0);
  return count;
}

namespace {

inline uint8_t GreyOf(const uint8_t* p) { return (uint8_t)((p[0] + p[1] + p[2]) / 3); }

// Converts pixels [x0, x0 + n) of a colour row into grey bytes.
void ColourRowToGrey(const uint8_t* p, int n, uint8_t* grey) {
  for (int i = 0; i < n; ++i, p += 3) grey[i] = GreyOf(p);
}

// Packs n grey pixels into MSB-first bits: a pixel is ink when it is <= its column's threshold.
// The compare loop vectorises; eight 0/1 bytes are then gathered into one byte by one multiplication
// (every partial product lands on its own bit, so nothing carries).
void PackRow(const uint8_t* grey, const uint8_t* thr, int n, uint8_t* ones, uint8_t* out) {
  for (int x = 0; x < n; ++x) ones[x] = grey[x] <= thr[x];
  int full = n / 8;
  for (int j = 0; j < full; ++j) {
    uint64_t v;
    memcpy(&v, ones + 8 * j, 8);
    out[j] = (uint8_t)((v * 0x8040201008040201ULL) >> 56);
  }
  if (n % 8) {
    uint8_t b = 0;
    for (int i = 0; i < n % 8; ++i) b |= (uint8_t)(ones[8 * full + i] << (7 - i));
    out[full] = b;
  }
}

// Counts the grey row into the per-tile sub-histograms of one band (4 interleaved copies per tile so
// that runs of equal pixels do not stall on one counter).
void CountRow(const uint8_t* grey, const int* colStart, int nx, uint32_t* bandHist) {
  for (int tx = 0; tx < nx; ++tx) {
    uint32_t* h = bandHist + (size_t)tx * 1024;
    const uint8_t* p = grey + colStart[tx];
    int n = colStart[tx + 1] - colStart[tx];
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      ++h[p[i]];
      ++h[256 + p[i + 1]];
      ++h[512 + p[i + 2]];
      ++h[768 + p[i + 3]];
    }
    for (; i < n; ++i) ++h[p[i]];
  }
}

void InvertPacked(uint8_t* out, size_t rowBytes, size_t rows, int outWidth) {
  uint8_t mask = kRowEndMask[outWidth % 8];
  for (size_t y = 0; y < rows; ++y) {
    uint8_t* r = out + y * rowBytes;
    for (size_t j = 0; j < rowBytes; ++j) r[j] = (uint8_t)~r[j];
    r[rowBytes - 1] &= mask;
  }
}

// White text on a dark ground: the page is mostly full bytes.
bool MostlyInk(const uint8_t* out, size_t bytes) {
  uint64_t full = 0, empty = 0, mixed = 0;
  for (size_t i = 0; i < bytes; ++i) {
    if (out[i] == 0xFF) ++full;
    else if (out[i] == 0) ++empty;
    else ++mixed;
  }
  return (empty + mixed) / 9 < full && (double)empty * 1.5 < (double)full;
}

bool StopAsked(TOCRCancelFunc cancel) { return cancel && cancel(); }

void BinariseOneBit(const uint8_t* image, int width, tagRECT rect, int outWidth, int outHeight,
                    uint8_t* out) {
  size_t inRowBytes = ((size_t)width + 7) / 8;
  size_t rowBytes = ((size_t)outWidth + 7) / 8;
  int s = (int)(rect.left % 8);
  size_t first = (size_t)rect.left / 8;
  uint8_t mask = kRowEndMask[outWidth % 8];
  for (int y = 0; y < outHeight; ++y) {
    const uint8_t* in = image + (size_t)(rect.top + y) * inRowBytes;
    uint8_t* o = out + (size_t)y * rowBytes;
    for (size_t j = 0; j < rowBytes; ++j) {
      unsigned a = (uint8_t)~in[first + j];
      unsigned b = first + j + 1 < inRowBytes ? (uint8_t)~in[first + j + 1] : 0;
      o[j] = (uint8_t)((a << s) | (b >> (8 - s)));
    }
    o[rowBytes - 1] &= mask;
  }
}

}  // namespace

size_t PackedImageBytes(size_t width, size_t height) {
  size_t rowBytes = width / 8 + (width % 8 != 0);
  if (height != 0 && rowBytes > SIZE_MAX / height) return 0;
  return rowBytes * height;
}

void DelPnt(void* buffer) {
  if (buffer) free(buffer);
}

int EOCR_Get_GlobleBlack_Threshold(const int64_t hist[256]) {
  double n = 0, s = 0;
  for (int i = 0; i < 256; ++i) {
    n += (double)hist[i];
    s += (double)i * (double)hist[i];
  }
  double nLow = 0, sumLow = 0, score = 0, best = 0;
  int answer = 0;
  for (int t = 0; t < 256; ++t) {
    nLow += (double)hist[t];
    sumLow += (double)t * (double)hist[t];
    if (nLow > 0 && n - nLow > 0) {
      double d = sumLow / nLow - (s - sumLow) / (n - nLow);
      score = d * d * nLow * (n - nLow);
    }
    if (score > best) {
      best = score;
      answer = t;
    }
  }
  return answer;
}

uint16_t TileThresholdFromHist(const uint64_t h[256], uint16_t g, int* distinctOut) {
  uint64_t total = 0, totalSum = 0;
  int distinct = 0;
  for (int i = 0; i < 256; ++i) {
    total += h[i];
    totalSum += (uint64_t)i * h[i];
    distinct += h[i] != 0;
  }
  // Otsu over even split levels: the lower class grows two bins at a time.
  uint64_t nLow = h[0], sumLow = 0;
  auto scoreOf = [&](uint64_t nl, uint64_t sl) -> int64_t {
    uint64_t nh = total - nl;
    double ml = nl >= 1 ? (double)sl / (double)nl : 0.0;
    double mh = nh >= 1 ? (double)(totalSum - sl) / (double)nh : 0.0;
    double d = ml - mh;
    return (int64_t)((double)(nl * nh) * d * d);
  };
  int64_t bestScore = scoreOf(nLow, sumLow), score = bestScore;
  int best = 0;
  for (int t = 2; t <= 254; t += 2) {
    uint64_t a = h[t - 1], b = h[t];
    if (a || b) {
      nLow += a + b;
      sumLow += (uint64_t)(t - 1) * a + (uint64_t)t * b;
      score = scoreOf(nLow, sumLow);
    }
    if (score > bestScore) {
      bestScore = score;
      best = t;
    }
  }
  uint64_t nl = 0, sl = 0;
  for (int i = 0; i <= best; ++i) {
    nl += h[i];
    sl += (uint64_t)i * h[i];
  }
  uint64_t nh = total - nl;
  double meanLow = nl >= 1 ? (double)sl / (double)nl : 0.0;
  double meanHigh = nh >= 1 ? (double)(totalSum - sl) / (double)nh : 0.0;
  double mean = total >= 1 ? (double)totalSum / (double)total : 0.0;
  if (distinctOut) *distinctOut = distinct;
  // A flat tile: all ink when it is clearly darker than the page's split, else paper. A tile of one
  // level leaves one class empty; it counts as flat too (else an all-dark tile would read as paper).
  if (nl == 0 || nh == 0 || meanHigh - meanLow < 16) {
    return (mean < g / 2 || mean < (double)g - 64) ? 255 : 0;
  }
  // A light tile that Otsu split inside its background.
  if (nh * 10 < nl && distinct > 10 && mean > (double)g - 16) return 0;
  // Two shades of paper (the edge of a shaded box, a band of grey beside white): the darker class is
  // lighter than the page's split between ink and paper, so only what is darker than that split is
  // ink. Otsu's split between the shades made the whole shaded part of the tile ink.
  if (meanLow > (double)g) return g;
  return (uint16_t)best;
}

int16_t histogram(uint64_t tileWidth, uint64_t tileHeight, const uint8_t* pixels, uint16_t* threshold,
                  uint16_t globalThreshold) {
  uint64_t h[256] = {0};
  for (uint64_t i = 0; i < tileWidth * tileHeight; ++i) ++h[pixels[i]];
  int distinct = 0;
  uint16_t t = TileThresholdFromHist(h, globalThreshold, &distinct);
  if (threshold) *threshold = t;
  return (int16_t)distinct;
}

int FbsBtMp2BinFastBlock(tagocrhandle* engine, const uint8_t* image, int width, int height,
                         TColorType colour, tagRECT rect, TImageBackground background, uint8_t** out,
                         uint16_t* outWidthOut, uint16_t* outHeightOut) {
  TOCRCancelFunc cancel = engine ? engine->pfnCancel : nullptr;
  if (!image || !out || !outWidthOut || !outHeightOut) return OCR_ERR_ARGUMENT;
  *out = nullptr;
  if (rect.right - rect.left < 5 || rect.bottom - rect.top < 5) return OCR_ERR_ARGUMENT;
  if (width < OCR_MIN_SIDE || height < OCR_MIN_SIDE || width > OCR_MAX_SIDE || height > OCR_MAX_SIDE)
    return OCR_ERR_IMAGE;
  if (rect.left < 0 || rect.top < 0 || rect.right >= width || rect.bottom >= height) return OCR_ERR_ARGUMENT;

  const int outWidth = (int)(rect.right - rect.left + 1);
  const int outHeight = (int)(rect.bottom - rect.top + 1);
  *outWidthOut = (uint16_t)outWidth;
  *outHeightOut = (uint16_t)outHeight;
  const size_t rowBytes = ((size_t)outWidth + 7) / 8;
  const bool grey = colour == OCR_COLOR_GRAY, rgb = colour == OCR_COLOR_RGB;

  int colStart[kMaxTiles + 1], rowStart[kMaxTiles + 1];
  const int nx = BinTileSpans(outWidth, colStart);
  const int ny = BinTileSpans(outHeight, rowStart);
  uint8_t* result = (uint8_t*)calloc(rowBytes * (size_t)outHeight, 1);
  uint8_t* band = rgb ? (uint8_t*)malloc((size_t)outWidth) : nullptr;  // one converted row
  uint8_t* rowThr = (uint8_t*)malloc((size_t)outWidth);
  uint8_t* ones = (uint8_t*)malloc((size_t)outWidth + 8);
  uint32_t* tileHist = (uint32_t*)calloc((size_t)nx * ny * 256, sizeof(uint32_t));
  uint32_t* bandHist = (uint32_t*)malloc((size_t)nx * 1024 * sizeof(uint32_t));
  auto release = [&]() {
    free(band);
    free(rowThr);
    free(ones);
    free(tileHist);
    free(bandHist);
  };
  if (!result || (rgb && !band) || !rowThr || !ones || !tileHist || !bandHist) {
    release();
    free(result);
    return OCR_ERR_MEMORY;
  }

  const uint8_t* base = image + (size_t)rect.left * (rgb ? 3 : 1);
  const size_t stride = (size_t)width * (rgb ? 3 : 1);
  // Grey row y of the rectangle: the image itself, or the row buffer filled for colour input.
  auto greyRow = [&](int y) -> const uint8_t* {
    const uint8_t* src = base + (size_t)(rect.top + y) * stride;
    if (!rgb) return src;
    ColourRowToGrey(src, outWidth, band);
    return band;
  };

  uint16_t global = 0;
  bool common = true;
  if (grey || rgb) {
    // One pass gives every tile's histogram; their sum is the global histogram.
    for (int ty = 0; ty < ny; ++ty) {
      memset(bandHist, 0, (size_t)nx * 1024 * sizeof(uint32_t));
      for (int y = rowStart[ty]; y < rowStart[ty + 1]; ++y)
        CountRow(greyRow(y), colStart, nx, bandHist);
      for (int tx = 0; tx < nx; ++tx) {
        uint32_t* dst = tileHist + ((size_t)ty * nx + tx) * 256;
        const uint32_t* src = bandHist + (size_t)tx * 1024;
        for (int v = 0; v < 256; ++v) dst[v] = src[v] + src[256 + v] + src[512 + v] + src[768 + v];
      }
    }
    int64_t hist[256] = {0};
    for (size_t t = 0; t < (size_t)nx * ny; ++t)
      for (int v = 0; v < 256; ++v) hist[v] += tileHist[t * 256 + v];
    int levels = 0;
    for (int v = 0; v < 256; ++v) levels += hist[v] != 0;
    if (hist[0] + hist[255] == (int64_t)outWidth * outHeight) {
      global = 128;  // already two-level
    } else {
      global = (uint16_t)EOCR_Get_GlobleBlack_Threshold(hist);
      common = levels < 80;
    }
  }

  if (StopAsked(cancel)) {
    release();
    free(result);
    return OCR_STATUS_CANCELLED;
  }

  if (grey || rgb) {
    for (int ty = 0; ty < ny; ++ty) {
      for (int tx = 0; tx < nx; ++tx) {
        uint16_t t = global;
        if (!common) {
          uint64_t h[256];
          const uint32_t* src = tileHist + ((size_t)ty * nx + tx) * 256;
          for (int v = 0; v < 256; ++v) h[v] = src[v];
          t = TileThresholdFromHist(h, global, nullptr);
        }
        memset(rowThr + colStart[tx], t > 255 ? 255 : t, (size_t)(colStart[tx + 1] - colStart[tx]));
      }
      for (int y = rowStart[ty]; y < rowStart[ty + 1]; ++y)
        PackRow(greyRow(y), rowThr, outWidth, ones, result + (size_t)y * rowBytes);
      if (ty == ny / 2 && StopAsked(cancel)) {
        release();
        free(result);
        return OCR_STATUS_CANCELLED;
      }
    }
  } else if (colour == OCR_COLOR_BINARY) {
    BinariseOneBit(image, width, rect, outWidth, outHeight, result);
  }
  release();

  if (StopAsked(cancel)) {
    free(result);
    return OCR_STATUS_CANCELLED;
  }
  if (background == OCR_BACKGROUND_INVERT ||
      (background == OCR_BACKGROUND_AUTO && MostlyInk(result, rowBytes * (size_t)outHeight)))
    InvertPacked(result, rowBytes, (size_t)outHeight, outWidth);
  *out = result;
  return OCR_OK;
}

int FbsBtMp2BinFast(tagocrhandle* engine, const uint8_t* image, int width, int height, TColorType colour,
                    uint8_t** out) {
  if (!image) return OCR_ERR_ARGUMENT;
  if (!out) return OCR_ERR_ARGUMENT;
  *out = nullptr;
  tagRECT whole = {0, 0, (int64_t)width - 1, (int64_t)height - 1};
  uint16_t w = 0, h = 0;
  return FbsBtMp2BinFastBlock(engine, image, width, height, colour, whole, OCR_BACKGROUND_AUTO, out, &w, &h);
}
