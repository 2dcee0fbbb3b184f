// Pages set in the tests with FreeType for the title and discrete steps, with their truth known by
// construction: horizontal pages of body text under headings in larger type, with footnote marks,
// short numbers beside lines and a page number; vertical Chinese pages of column blocks read right
// to left under a heading column.
#ifndef DOCSEG_TESTS_TITLE_PAGES_H
#define DOCSEG_TESTS_TITLE_PAGES_H

#include <string>
#include <vector>

#include "corpus_pages.h"
#include "rect.h"

struct Heading {
  CRect box;
  double scale;  // its size as a multiple of the body size
};

// A mark (footnote mark, short number) set beside a line: it belongs to that line.
struct Mark {
  CRect box, line;
};

struct HeadingPage {
  CorpusPage page;
  std::vector<Heading> headings;
  std::vector<CRect> paragraphs;  // ink boxes of the body paragraphs, marks included
  std::vector<Mark> marks;
  CRect pageNumber;
};

struct ColumnBlockPage {
  CorpusPage page;
  std::vector<CRect> blocks;   // ink boxes of the column blocks, right to left
  CRect heading;               // the heading column, right of the first block
};

// Words of body text (Latin) set at bodyPt on an A4 page at dpi under headings at 1.5, 2 and 2.5
// times the body size; false with a message when the font cannot be opened.
bool MakeHeadingPage(const std::string& fontPath, const std::vector<std::string>& words, int dpi, int bodyPt,
                     HeadingPage* out, std::string* error);

// Chinese text (UTF-8) set in the face of the family at pt in nBlocks blocks of columns of different lengths, right to left,
// the first block under a heading column at twice the size; horizontal sets the same text in
// horizontal lines instead (blocks of lines, the heading a line above the first block).
bool MakeColumnBlockPage(const std::string& fontPath, const std::string& family, const std::string& text, int dpi, int pt,
                         int nBlocks, bool horizontal, ColumnBlockPage* out, std::string* error);

// The CJK characters of a file (gzip-compressed or plain), in order.
std::string ChineseTextOf(const std::string& path);
// Words of a plain text file (runs of letters and digits).
std::vector<std::string> WordsOf(const std::string& path);

#endif
