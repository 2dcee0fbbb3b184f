// Page images for ocrcore-cli: read through leptonica into the engine's input formats, PBM and PNG out.
#ifndef PAGE_IMAGE_H
#define PAGE_IMAGE_H

#include <stdint.h>

#include <string>
#include <vector>

struct CliPage {
  int width = 0, height = 0;
  int colour = 1;              // 0 packed 1-bit (0 = ink), 1 grey
  std::vector<uint8_t> data;   // rows as the engine reads them
};

// Reads PNG, PNM or TIFF; 1-bit pages stay 1-bit, everything else becomes grey.
bool ReadPage(const std::string& path, CliPage* page, std::string* error);
// Writes a packed page (1 = ink, MSB first) as a binary PBM.
bool WritePbm(const std::string& path, const uint8_t* bits, int width, int height);

// Writes the packed page (1 = ink) as a colour PNG with each block's rectangle and its reading-order
// number drawn on it; when lines is not null, also each line's rectangle and its component rectangles.
struct TOCRBlockInfo;
struct _blockline;
bool WriteLayoutPng(const std::string& path, const uint8_t* bits, int width, int height, const TOCRBlockInfo* blocks,
                    int count, const _blockline* lines);

#endif
