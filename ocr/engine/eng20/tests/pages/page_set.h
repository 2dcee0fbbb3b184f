// The English page set of the Western engine's measurements: license texts of the system, reflowed
// into paragraphs, set on 300 dpi pages in faces kept apart from the tables' training faces: the
// validation faces, on which every choice and threshold is made, and the test faces, read once to
// report a build's figures and never to choose between builds.
#ifndef ENG20_PAGE_SET_H
#define ENG20_PAGE_SET_H

#include <string>
#include <vector>

#include "test_pages.h"

namespace eng20pages {

struct Face {
  std::string name;  // short name for tables
  std::string file;
  int index = 0;     // face in a collection file
  bool italic = false;
};

// Carlito, Caladea and Linux Libertine, regular and italic: the faces the page tests and the corpus
// figures hold the engine to. Earlier table choices were measured on them, so they are validation
// faces, not test faces.
std::vector<Face> PageTestFaces();
// The faces choices are made on: Noto Sans and Serif (the CJK collections' Latin letters), Noto Sans
// Italic and Mono, TeX Gyre Termes, and the page-test faces above.
std::vector<Face> ValidationFaces();
// TeX Gyre Pagella (and its italic), Schola, Bonum, Heros and Cursor: in no training or validation
// set; read only for a build's final figures.
std::vector<Face> TestFaces();
// The texts of the set: names under /usr/share/common-licenses.
std::vector<std::string> LicenseNames();

// Paragraphs (blank-line separated) joined into single lines, runs of blanks collapsed, characters
// outside printable ASCII dropped.
std::string ReflowText(const std::string& raw);
// The reflowed license text; empty when it cannot be read.
std::string LicenseText(const std::string& name);
// The `index`-th stretch of about `chars` characters of a text, starting and ending at word breaks.
std::string TextSlice(const std::string& text, int index, int chars);

// The rendering of one page of the set: A4 at 300 dpi in the face and size, from the seed.
RenderOptions SetPageOptions(const Face& face, double pointSize, uint32_t seed);
// Renders one page of the set with those options: the slice of the text that fills it.
bool RenderSetPage(const std::string& text, const Face& face, double pointSize, uint32_t seed, TestPage* page,
                   std::string* error);

// The handful of pages the corpus test reads against the recorded baseline (and the page-rate
// benchmark times): a text, a test face and a size each.
struct CorpusPage {
  std::string text;  // license name
  std::string face;  // name of a test face
  double size = 10;
  std::string Name() const;  // "GPL-3/Carlito/10"
};
std::vector<CorpusPage> CorpusPages();
bool RenderCorpusPage(const CorpusPage& corpus, TestPage* page, std::string* error);

}  // namespace eng20pages

#endif
