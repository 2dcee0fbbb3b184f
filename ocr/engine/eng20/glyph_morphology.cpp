// Erosion and dilation of byte images (0 background, 255 ink) and the opening built from them. Nothing
// in the recognition road uses them; they are kept beside the feature code they belong to.
#include <stdlib.h>
#include <string.h>

#include "eng20_features.h"

// Thins and thickens byte images over three-pixel neighbourhoods, writing 0 or 255 into a separate
// destination. OPEN chains the two-dimensional pair, erosion then dilation, through a scratch
// copy. The filters return 1 even when they refuse their input, and they leave the outer pixels
// they do not test unwritten, so the caller fills the destination beforehand.
int Erosion(uint8_t* dst, uint8_t* src, int width, int height, int direction) {
  if (!dst || !src || width <= 0 || height <= 0) return 1;
  // Direction 0 tests the rows above and below, any other value the columns left and right.
  if (direction == 0) {
    if (height < 3) return 1;
    for (int y = 1; y < height - 1; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = src + (size_t)y * width + x;
        dst[(size_t)y * width + x] = (p[0] == 255 && p[-width] && p[width]) ? 255 : 0;
      }
  } else {
    if (width < 3) return 1;
    for (int y = 0; y < height; ++y)
      for (int x = 1; x < width - 1; ++x) {
        const uint8_t* p = src + (size_t)y * width + x;
        dst[(size_t)y * width + x] = (p[0] == 255 && p[-1] && p[1]) ? 255 : 0;
      }
  }
  return 1;
}

int Dilation(uint8_t* dst, uint8_t* src, int width, int height, int direction) {
  if (!dst || !src || width <= 0 || height <= 0) return 1;
  if (direction == 0) {
    if (height < 3) return 1;
    for (int y = 1; y < height - 1; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = src + (size_t)y * width + x;
        // A neighbour counts only at exactly 255: a blank between 0 and 200 stays blank, between 0
        // and 255 it turns to ink.
        dst[(size_t)y * width + x] = (p[0] || p[-width] == 255 || p[width] == 255) ? 255 : 0;
      }
  } else {
    if (width < 3) return 1;
    for (int y = 0; y < height; ++y)
      for (int x = 1; x < width - 1; ++x) {
        const uint8_t* p = src + (size_t)y * width + x;
        dst[(size_t)y * width + x] = (p[0] || p[-1] == 255 || p[1] == 255) ? 255 : 0;
      }
  }
  return 1;
}

int Erosion_2D(uint8_t* dst, uint8_t* src, int width, int height) {
  if (!dst || !src || width < 3 || height < 3) return 1;
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) {
      const uint8_t* p = src + (size_t)y * width + x;
      bool across = p[-1] && p[0] && p[1], down = p[-width] && p[0] && p[width];
      // One unbroken run of three is enough, so a stroke one pixel thick survives but loses its
      // end pixels.
      dst[(size_t)y * width + x] = (p[0] == 255 && (across || down)) ? 255 : 0;
    }
  return 1;
}

int Dilation_2D(uint8_t* dst, uint8_t* src, int width, int height) {
  if (!dst || !src || width < 3 || height < 3) return 1;
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) {
      const uint8_t* p = src + (size_t)y * width + x;
      bool across = p[-1] == 255 || p[0] == 255 || p[1] == 255;
      bool down = p[-width] == 255 || p[0] == 255 || p[width] == 255;
      // A blank needs ink both beside it and above or below it: inner corners fill, straight edges
      // do not grow.
      dst[(size_t)y * width + x] = (p[0] || (across && down)) ? 255 : 0;
    }
  return 1;
}

void OPEN(uint8_t* image, int width, int height) {
  if (!image || width <= 0 || height <= 0) return;
  size_t bytes = (size_t)width * (size_t)height;
  uint8_t* copy = (uint8_t*)malloc(bytes);
  if (!copy) return;
  // Seeds the border, which the filters skip; otherwise uninitialised bytes would reach the image.
  memcpy(copy, image, bytes);
  Erosion_2D(copy, image, width, height);
  memcpy(image, copy, bytes);
  memcpy(copy, image, bytes);
  Dilation_2D(copy, image, width, height);
  memcpy(image, copy, bytes);
  free(copy);
}
