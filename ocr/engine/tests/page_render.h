// Test pages: grey images drawn in memory or rendered from a small PDF by Debian's pdftoppm.
#ifndef PAGE_RENDER_H
#define PAGE_RENDER_H

#include <stdint.h>

#include <string>
#include <vector>

struct GreyPage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows of width bytes, 0 black
};

// A fresh folder under the system temporary folder for this test process; removed by the caller.
std::string MakeTempDir();
void RemoveTree(const std::string& dir);

// Writes a one-page PDF (A4 unless sized) whose content stream is `content` (PDF operators; fonts F1
// Helvetica, F2 Times-Roman, F3 Courier and F4 Helvetica-Bold are available) and renders it grey at dpi
// with pdftoppm.
bool RenderPdfPage(const std::string& content, int dpi, GreyPage* out, double widthPt = 595, double heightPt = 842);
// Reads a binary PGM (P5, maxval 255).
bool ReadPgm(const std::string& path, GreyPage* out);
// PDF content that sets text lines: lines of text at (x, y) points with a font and size.
std::string PdfTextLines(const std::vector<std::string>& lines, double x, double y, double size,
                         const char* font = "F1", double leading = 0);
// PDF content of a field of random grey 4-point squares at (x, y) points, w by h: a photograph's
// halftone for the layout.
std::string PdfPhoto(int x, int y, int w, int h, unsigned seed = 3);

// Renders text (lines split by \n) with ImageMagick in a font file at a point size and density.
bool RenderLabel(const std::string& text, const std::string& fontFile, int pointSize, int dpi, GreyPage* out);
// Packs a grey page into 1-bit rows (1 = ink where the grey value is below 128).
std::vector<uint8_t> PackInk(const GreyPage& p);
#endif
