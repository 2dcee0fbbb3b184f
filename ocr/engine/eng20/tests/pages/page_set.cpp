// The English page set of the Western engine's measurements.
#include "page_set.h"

#include <fstream>
#include <sstream>

namespace eng20pages {

// RenderCorpusPage looks faces up here by name, so renaming or removing one makes the corpus pages
// that use it fail.
std::vector<Face> PageTestFaces() {
  const std::string tt = "/usr/share/fonts/truetype/crosextra/", ot = "/usr/share/fonts/opentype/linux-libertine/";
  return {{"Carlito", tt + "Carlito-Regular.ttf", 0, false},   {"Carlito-Italic", tt + "Carlito-Italic.ttf", 0, true},
          {"Caladea", tt + "Caladea-Regular.ttf", 0, false},   {"Caladea-Italic", tt + "Caladea-Italic.ttf", 0, true},
          {"Libertine", ot + "LinLibertine_R.otf", 0, false}, {"Libertine-Italic", ot + "LinLibertine_RI.otf", 0, true}};
}

std::vector<Face> ValidationFaces() {
  const std::string cjk = "/usr/share/fonts/opentype/noto/", noto = "/usr/share/fonts/truetype/noto/",
                    gyre = "/usr/share/texmf/fonts/opentype/public/tex-gyre/";
  // Index 0 takes the first face of the .ttc collections; the other files are opened with the same
  // index.
  std::vector<Face> faces = {{"NotoSans", cjk + "NotoSansCJK-Regular.ttc", 0, false},
                             {"NotoSerif", cjk + "NotoSerifCJK-Regular.ttc", 0, false},
                             {"NotoSans-Italic", noto + "NotoSans-Italic.ttf", 0, true},
                             {"NotoSansMono", noto + "NotoSansMono-Regular.ttf", 0, false},
                             {"Termes", gyre + "texgyretermes-regular.otf", 0, false}};
  // Taken from the function rather than listed again, so a face added to the page tests also joins
  // the validation set.
  for (const Face& f : PageTestFaces()) faces.push_back(f);
  // Typewriter faces, whose cells leave wide blanks beside narrow letters and marks: Latin Modern Mono
  // in its regular and thin (light) weights and Linux Libertine's mono.
  const std::string lm = "/usr/share/texmf/fonts/opentype/public/lm/";
  faces.push_back({"LMMono", lm + "lmmono10-regular.otf", 0, false});
  faces.push_back({"LMMonoLight", lm + "lmmonolt10-regular.otf", 0, false});
  faces.push_back({"LibertineMono", "/usr/share/fonts/opentype/linux-libertine/LinLibertine_M.otf", 0, false});
  // Sloped faces beyond the validation families' own: Termes Italic, Latin Modern Roman Italic and
  // TeX Gyre Adventor Italic.
  faces.push_back({"Termes-Italic", gyre + "texgyretermes-italic.otf", 0, true});
  faces.push_back({"LMRoman-Italic", lm + "lmroman10-italic.otf", 0, true});
  faces.push_back({"Adventor-Italic", gyre + "texgyreadventor-italic.otf", 0, true});
  return faces;
}

// A face added here must stay out of ValidationFaces, or the final figures would be measured on a
// face that choices were made on.
std::vector<Face> TestFaces() {
  const std::string gyre = "/usr/share/texmf/fonts/opentype/public/tex-gyre/";
  return {{"Pagella", gyre + "texgyrepagella-regular.otf", 0, false},
          {"Pagella-Italic", gyre + "texgyrepagella-italic.otf", 0, true},
          {"Schola", gyre + "texgyreschola-regular.otf", 0, false},
          {"Bonum", gyre + "texgyrebonum-regular.otf", 0, false},
          {"Heros", gyre + "texgyreheros-regular.otf", 0, false},
          {"Cursor", gyre + "texgyrecursor-regular.otf", 0, false}};
}

// Each name is also the file name that LicenseText opens, so the spelling must match the system's
// directory.
std::vector<std::string> LicenseNames() { return {"GPL-3", "Apache-2.0", "MPL-2.0", "LGPL-2.1", "Artistic"}; }

// Gathers the lines of a paragraph in para and moves it to out at a blank line, with one newline
// between paragraphs.
std::string ReflowText(const std::string& raw) {
  std::string out, para;
  std::istringstream in(raw);
  std::string line;
  auto flush = [&]() {
    // Several blank lines in a row, or blank lines at the top, therefore add no empty paragraphs.
    if (para.empty()) return;
    if (!out.empty()) out += '\n';
    out += para;
    para.clear();
  };
  while (std::getline(in, line)) {
    bool blank = true;
    for (char c : line)
      if (c != ' ' && c != '\t' && c != '\r') blank = false;
    if (blank) {
      flush();
      continue;
    }
    // Bytes above 126 and control characters are dropped one by one, so a multi-byte UTF-8
    // character disappears whole. The blanks on both sides of it still collapse into one.
    for (char c : line) {
      const unsigned char u = (unsigned char)c;
      if (c == ' ' || c == '\t' || c == '\r') {
        if (!para.empty() && para.back() != ' ') para += ' ';
      } else if (u > 32 && u < 127) {
        para += c;
      }
    }
    // The line end stands for a blank; without it the last word of a line would run into the first
    // of the next.
    if (!para.empty() && para.back() != ' ') para += ' ';
  }
  // The last paragraph may have no blank line after it.
  flush();
  // Trailing blanks of the paragraphs.
  std::string clean;
  // The line-end blank leaves a space at the end of each paragraph: "a b \nc " becomes "a b\nc".
  for (size_t i = 0; i < out.size(); ++i)
    if (!(out[i] == ' ' && (i + 1 == out.size() || out[i + 1] == '\n'))) clean += out[i];
  return clean;
}

std::string LicenseText(const std::string& name) {
  std::ifstream f("/usr/share/common-licenses/" + name);
  if (!f) return "";
  std::stringstream ss;
  ss << f.rdbuf();
  return ReflowText(ss.str());
}

// Both ends move forward to a word break, so a slice can run past chars. In "one two three" with
// index 1 and chars 5, the start moves from 5 to 8 and the slice is "three".
std::string TextSlice(const std::string& text, int index, int chars) {
  if (text.empty() || chars <= 0) return "";
  size_t start = (size_t)index * (size_t)chars;
  // An index beyond the text wraps round: with 10000 characters, index 3 of 4000 starts at 12000 %
  // 10000 = 2000. A start inside the last word runs on to the end and gives an empty slice.
  if (start >= text.size()) start = start % text.size();
  while (start > 0 && start < text.size() && text[start - 1] != ' ' && text[start - 1] != '\n') ++start;
  size_t end = start + (size_t)chars < text.size() ? start + (size_t)chars : text.size();
  while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
  return text.substr(start, end - start);
}

// Page size and margin are not set here and keep the defaults of RenderOptions.
RenderOptions SetPageOptions(const Face& face, double pointSize, uint32_t seed) {
  RenderOptions o;
  o.fontFile = face.file;
  o.faceIndex = face.index;
  o.pointSize = pointSize;
  o.dpi = 300;
  o.seed = seed;
  return o;
}

// Renders the text as given; cutting it to a page's length with TextSlice is up to the caller.
bool RenderSetPage(const std::string& text, const Face& face, double pointSize, uint32_t seed, TestPage* page,
                   std::string* error) {
  return RenderTestPage(text, SetPageOptions(face, pointSize, seed), page, error);
}

// The size is cut to a whole number, so 10 and 10.5 points would share a name.
std::string CorpusPage::Name() const { return text + "/" + face + "/" + std::to_string((int)size); }

// Each entry needs a text that LicenseText can open and a face name from PageTestFaces.
std::vector<CorpusPage> CorpusPages() {
  return {{"GPL-3", "Carlito", 10}, {"Apache-2.0", "Caladea", 12}, {"MPL-2.0", "Libertine", 10},
          {"LGPL-2.1", "Carlito-Italic", 12}};
}

// Returns false with a message in *error, which must not be null, when the face or the text is not
// found.
bool RenderCorpusPage(const CorpusPage& corpus, TestPage* page, std::string* error) {
  for (const Face& f : PageTestFaces())
    if (f.name == corpus.face) {
      const std::string text = LicenseText(corpus.text);
      // LicenseText reports an unreadable file only by an empty string, so it is caught here with
      // the text's name in the message.
      if (text.empty()) {
        *error = "no text " + corpus.text;
        return false;
      }
      // The slice and the seed are fixed, so runs with the same license and font files ask for the
      // same page, which a comparison with a recorded baseline relies on.
      return RenderSetPage(TextSlice(text, 0, 4000), f, corpus.size, 1, page, error);
    }
  *error = "no face " + corpus.face;
  return false;
}

}  // namespace eng20pages
