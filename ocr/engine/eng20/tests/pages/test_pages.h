// Rendered test pages of the Western engine: UTF-8 text set in a font with HarfBuzz and FreeType,
// degraded from one seed, handed out as a packed 1-bit page (1 = ink, the engine's input) with its
// truth: the block, and every line, word and character with its ink box and code page 1252 code.
#ifndef ENG20_TEST_PAGES_H
#define ENG20_TEST_PAGES_H

#include <stdint.h>

#include <string>
#include <vector>

namespace eng20pages {

// Inclusive box; empty when right < left.
struct Box {
  int top = 0, bottom = -1, left = 0, right = -1;
  bool Empty() const { return right < left || bottom < top; }
  void Add(const Box& b);
  void Add(int x, int y);
};

struct RenderOptions {
  std::string fontFile;
  int faceIndex = 0;
  double pointSize = 10;
  int dpi = 300;
  double pageWidthPt = 595, pageHeightPt = 842;  // A4
  double marginPt = 54;                          // on every side
  double leading = 1.25;                         // baseline distance in units of the point size
  double tracking = 0;                           // extra advance after each glyph, 1/1000 em (negative: touching)
  bool ligatures = true;
  // Languages whose letters the page may hold ("en", "fr", "de", "es", "it", "pt", "nl", "sv", "da",
  // "no", "fi", "marks": the quotes, dashes and bullet ‘ ’ “ ” – — •, and "pinyin": the tone letters,
  // whose truth codes are the engine's internal Pinyin classes); other characters are left out of the
  // page and of the truth.
  std::vector<std::string> languages{"en"};
  // Degradations, all driven by the seed.
  uint32_t seed = 1;
  int threshold = 128;     // grey coverage (0..255) at which a pixel is ink
  double blur = 0;         // Gaussian sigma in pixels
  double speckle = 0;      // share of pixels flipped (ink specks and paper holes)
  double rotation = 0;     // degrees, at most 1 either way
};

struct TruthChar {
  uint8_t code = 0;  // code page 1252, or the internal class of a Pinyin letter (below 32)
  Box ink;           // shared by the letters of one ligature glyph
  Box alone;         // ink box of its glyph drawn alone, before degradation
};

struct TruthWord {
  Box box;
  std::vector<TruthChar> chars;
};

struct TruthLine {
  Box box;
  std::vector<TruthWord> words;
};

struct TestPage {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;  // rows of (width + 7) / 8 bytes, most significant bit first, 1 = ink
  Box block;
  std::vector<TruthLine> lines;
  bool italic = false, fixedPitch = false;  // the face's style
  // Per pixel: the line whose glyph inked it, -1 for paper or a speck (tests only, not written).
  std::vector<int16_t> lineOfPixel;

  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && (bits[(size_t)y * ((width + 7) / 8) + x / 8] & (0x80 >> (x & 7)));
  }
  std::string TruthText() const;
  bool WritePbm(const std::string& path) const;
  bool WriteTruth(const std::string& path) const;
};

// The page as grey rows of width bytes (0 ink, 255 paper), as grey-page callers hand it over.
std::vector<uint8_t> GreyPage(const TestPage& page);

// The engine's internal class of a Pinyin letter (a o e i u in the four tones 0-19, u-umlaut in them
// 26-29, without a tone 30), 0xFF for any other character; and the letter of a class, 0 for none.
uint8_t PinyinClass(char32_t c);
char32_t PinyinLetter(int cls);

// false with a message when the font cannot be opened, the text is not UTF-8 or nothing is drawn.
bool RenderTestPage(const std::string& utf8, const RenderOptions& options, TestPage* page, std::string* error);

// 8-connected ink components of a page box: each pixel's label (rows of the box's width, 0 for paper)
// and, in sizes, the pixel count of each label (sizes[0] = 0).
std::vector<int> LabelInk(const TestPage& page, const Box& box, std::vector<int>* sizes);

// A few paragraphs of English running text for the page tests and the benchmark.
std::string SampleText(int paragraphs);

}  // namespace eng20pages

#endif
