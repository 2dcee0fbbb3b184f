// The touching set of the Western engine's tests and benchmarks: letter pairs and English words set in
// three fonts, regular and bold, at 8, 10 and 12 pt, 200 and 300 dpi, with glyphs tracked together by 1
// and 2 pixels so that neighbours touch; and its segments of touching letters with their true
// boundaries.
#ifndef ENG20_TOUCHING_SET_H
#define ENG20_TOUCHING_SET_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "test_pages.h"

namespace eng20pages {

struct Face {
  const char* name;
  const char* file;
};
const std::vector<Face>& TouchingFaces();

// The set's text: the pairs rn mm oo ri ct cl ll tt ffi, then every 4000th lower-case word of 4 to 7
// letters of the word list (wamerican) in file order.
std::string TouchingText();

// One page of the set and how it was set.
struct TouchingPage {
  const Face* face;
  double pointSize;
  int dpi, trackingPixels;
  TestPage page;
};
// Renders every page of the set in turn; false when a page cannot be rendered (error says why).
bool ForEachTouchingPage(const std::function<void(const TouchingPage&)>& fn, std::string* error);

// One 8-connected component of touching letters: its pixels (0 / 255, rows of width bytes), its place,
// the height of its line, and the column ranges (from its left) between each touching pair's glyphs.
struct TouchingSeg {
  std::string face;
  int left, top, width, height, wordHeight;
  std::vector<uint8_t> pixels;
  std::vector<std::pair<int, int>> boundaries;
  std::vector<std::string> names;  // the pair of letters of each boundary
};
std::vector<TouchingSeg> TouchingSegments(std::string* error);

}  // namespace eng20pages

#endif
