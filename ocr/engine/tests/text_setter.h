// Test and benchmark text setter of the Chinese chain: sets UTF-8 text in a font at a pixel size
// into a horizontal line or a vertical column (letter spacing, shear, bold, underline) with the
// model builder's FreeType renderer, and keeps every character's true ink box; also the fixed
// sentence lists it sets (Chinese manual pages and the Debian reference, read at run time).
#ifndef TEXT_SETTER_H
#define TEXT_SETTER_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

namespace mkmodels {
class FontFace;
}

struct SetChar {
  uint32_t unicode = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // ink box, inclusive; right < left when inkless
};

struct SetLine {
  int width = 0, height = 0;
  std::vector<uint8_t> grey;  // ink coverage 0 (paper) .. 255, rows of width bytes
  std::vector<SetChar> chars;
  int underlineTop = -1, underlineBottom = -1;  // rows of the rule, -1 without one
  // Ink as 0/1 bytes at coverage >= 128, rows of stride bytes (stride >= width).
  std::vector<uint8_t> Ink(int stride) const;
};

struct SetOptions {
  int pixels = 44;           // em size
  bool vertical = false;     // a column, characters from top to bottom
  int spacing = 0;           // extra pixels between characters (may be negative)
  double shearDegrees = 0;   // positive: tops lean right
  bool bold = false;         // strokes thickened by em / 24 pixels
  int underline = 0;         // thickness in pixels of a rule under the text, 0 for none
  int margin = -1;           // paper around the text; -1: em / 4
};

class TextSetter {
 public:
  ~TextSetter();
  // Opens a face by file and family (empty: the first face); null with a message on failure.
  static std::unique_ptr<TextSetter> Open(const std::string& path, const std::string& family, std::string* error);
  // Sets the text; false when it is not UTF-8 or no character can be drawn. Characters the font
  // lacks are skipped.
  bool Set(const std::string& utf8, const SetOptions& options, SetLine* out) const;
  bool HasChar(uint32_t unicode) const;
  const std::string& name() const;

 private:
  TextSetter() = default;
  std::unique_ptr<mkmodels::FontFace> face_;
};

// A held-out test font: file, family and the script its texts are in.
struct TestFont {
  const char* path;
  const char* family;
  bool traditional;
};
// The fonts that model training holds out (fonts-arphic-ukai, -uming, -cwtex-ming, -hanazono).
const std::vector<TestFont>& HeldOutFonts();

// Sentences of the fixed text lists: simplified (manpages-zh zh_CN through groff, and the
// zh-cn Debian reference) or traditional (zh_TW, zh-tw), in file order, cut at sentence marks to
// at most maxChars characters, keeping only characters for which keep() holds; pieces shorter than
// minChars are dropped. Empty when the packages are missing.
std::vector<std::u32string> ChineseSentences(bool traditional, size_t count, size_t minChars, size_t maxChars,
                                             bool (*keep)(uint32_t));
// One line of a set block: its true ink box on the block's page and its characters there.
struct SetBlockLine {
  int left = 0, top = 0, right = -1, bottom = -1;
  std::vector<SetChar> chars;
};
// A block of text lines on a page of its own: horizontal lines top to bottom, or vertical columns
// set right to left.
struct SetBlock {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;      // 0/1, rows of width bytes
  std::vector<int16_t> owner;    // line index of each ink pixel, -1 for paper
  std::vector<SetBlockLine> lines;
  // The ink as a packed 1-bit page: rows of (width + 7) / 8 bytes, most significant bit leftmost.
  std::vector<uint8_t> Packed() const;
};
// Sets each text as one line, lines lineSpacing x the em size apart, with paper of half an em around
// the block; false when a line cannot be set.
bool SetBlockText(const TextSetter& setter, const std::vector<std::string>& lines, const SetOptions& options,
                  double lineSpacing, SetBlock* out);

std::string Utf8(const std::u32string& text);

#endif
