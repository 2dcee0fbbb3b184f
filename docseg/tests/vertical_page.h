// Vertical Chinese pages set in the tests with FreeType: characters top to bottom in columns that
// run from right to left, with the ink box of every character and the box of every column known
// exactly by construction.
#ifndef DOCSEG_TESTS_VERTICAL_PAGE_H
#define DOCSEG_TESTS_VERTICAL_PAGE_H

#include <string>
#include <vector>

#include "corpus_pages.h"
#include "rect.h"

struct VerticalPage {
  CorpusPage page;
  std::vector<CRect> glyphs;   // ink box of every character, in reading order
  std::vector<CRect> columns;  // ink box of every column, right to left
};

// An A4 page at dpi with the UTF-8 text set in 12-point characters of the font; false with a
// message when the font cannot be opened.
bool MakeVerticalPage(const std::string& fontPath, const std::string& family, const std::string& text, int dpi,
                      VerticalPage* out, std::string* error);

#endif
