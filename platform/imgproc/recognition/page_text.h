// What recognition found on a page: regions in reading order, their lines and words, each with its
// box in pixels of the page as it was handed in, the text in Unicode.
#ifndef IMGPROC_PAGE_TEXT_H
#define IMGPROC_PAGE_TEXT_H

#include <string>
#include <vector>

namespace imgproc {

// Pixels, right and bottom inclusive, as the engine gives them.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

struct TextWord {
  std::u32string text;
  PixelBox box;
  // Each character's own box, one per character of `text`, where the engine gave them; empty
  // otherwise (the characters then share the word's box evenly).
  std::vector<PixelBox> chars;
};

struct TextLine {
  std::vector<TextWord> words;  // a vertical line holds one character a word, top to bottom
  PixelBox box;
  bool vertical = false;
};

struct TextRegion {
  std::vector<TextLine> lines;
};

struct PageText {
  std::vector<TextRegion> regions;
  bool Empty() const;
  // The text by lines ("\n" after each), regions separated by an empty line.
  std::u32string Plain() const;
};

std::string Utf8Of(const std::u32string& text);
// UTF-8 decoded; a byte that starts no valid sequence stands for itself (as Latin-1).
std::u32string Utf32Of(const std::string& text);

}  // namespace imgproc

#endif
