// The manual-page set of the Western engine's per-language benchmark: for English and ten further
// languages a fixed handful of Debian's manual pages, typeset by groff and rasterised by ghostscript
// at 300 dpi, each page with the text of the same typesetting as its truth.
#ifndef ENG20_MAN_PAGES_H
#define ENG20_MAN_PAGES_H

#include <string>
#include <vector>

#include "test_pages.h"

namespace eng20pages {

struct ManLanguage {
  std::string name;       // short name for tables, as the test-page renderer names its letters ("fr")
  std::string manDir;     // folder of its manual pages
  int ocrCode = 0;        // its code for MVOCR_SetActiveLanguage (English comes with every one)
  std::string tesseract;  // Debian's traineddata of tesseract
};

// English (the coreutils pages) and the languages of manpages-fr, -de, -es, -it, -nl, -pt-br, -da,
// -fi, -sv and -nb.
std::vector<ManLanguage> ManLanguages();

// The language's pages the benchmark reads: the first `count` of a fixed list that its folder holds
// (coreutils pages; for Italian, whose package has none of them, bash, readelf, strings, time, ldd).
// The validation pages, on which choices are made, are other pages of the same packages: rm, mkdir,
// ln, chown, cat; for Italian size, strip, addr2line, ar, which.
std::vector<std::string> ManPageFiles(const ManLanguage& language, int count, bool validation);

struct ManPage {
  std::string name;   // "fr/man1/ls.1 p1"
  TestPage page;      // the raster (no line truth; block = the ink's box)
  std::string truth;  // code page 1252: the page's text as pdftotext lays it out
  std::string utf8;   // the same text before conversion
};

// Typesets the manual page (groff -k -t -Tps -mandoc on A4, the PostScript made PDF by ghostscript),
// rasterises its first `pages` pages at 300 dpi (ghostscript's pbmraw) and takes each page's text
// from the same PDF with pdftotext -layout. The work files live in workDir. false with a message
// when a tool fails or a page holds no ink.
bool TypesetManPage(const std::string& file, int pages, const std::string& workDir, std::vector<ManPage>* out,
                    std::string* error);

// A packed PBM (P4) file as a test page; false when it is not one.
bool ReadPbm(const std::string& path, TestPage* page);

// Typographic quotes, apostrophes and dashes of code page 1252 as their ASCII forms: the shape of
// a straight and a curly apostrophe is the typesetter's choice, not a reading to score.
std::string FoldTypographic(const std::string& cp1252);

}  // namespace eng20pages

#endif
