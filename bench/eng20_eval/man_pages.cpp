// The manual-page set of the Western engine's per-language benchmark: groff, ghostscript, pdftotext.
#include "man_pages.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "em_ocrapi.h"
#include "tesseract_peer.h"

namespace eng20pages {

namespace {

// Runs a shell command; false with its text in error when it fails.
bool Run(const std::string& command, std::string* error) {
  // The shell's status decides, and for a pipeline that is the status of its last command.
  if (system(command.c_str()) == 0) return true;
  *error = "failed: " + command;
  return false;
}

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and opens it again, turning it's into 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Binary mode keeps raster bytes as they are. An empty file reads as an empty text and returns
// true; callers have to check the content.
bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  *text = ss.str();
  return true;
}

}  // namespace

// manDir must end in a slash, as ManPageFiles appends "man1/" to it. The folder need not match the
// name: pt reads pt_BR and no reads nb. The order here is the order of the benchmark's rows.
std::vector<ManLanguage> ManLanguages() {
  const std::string man = "/usr/share/man/";
  return {{"en", man, OCR_LANG_ENGLISH, "eng"},          {"fr", man + "fr/", OCR_LANG_FRENCH, "fra"},
          {"de", man + "de/", OCR_LANG_GERMAN, "deu"},     {"es", man + "es/", OCR_LANG_SPANISH, "spa"},
          {"it", man + "it/", OCR_LANG_ITALIAN, "ita"},    {"nl", man + "nl/", OCR_LANG_DUTCH, "nld"},
          {"pt", man + "pt_BR/", OCR_LANG_PORTUGUESE, "por"}, {"da", man + "da/", OCR_LANG_DANISH, "dan"},
          {"fi", man + "fi/", OCR_LANG_FINNISH, "fin"},    {"sv", man + "sv/", OCR_LANG_SWEDISH, "swe"},
          {"no", man + "nb/", OCR_LANG_NORWEGIAN, "nor"}};
}

// Takes the first count names that exist for the language, so later names fill in for missing
// ones: with count 5 and no cp page, bash joins ls, df, dd and mv. Fewer files, or none, come back
// when too few exist.
std::vector<std::string> ManPageFiles(const ManLanguage& language, int count, bool validation) {
  static const char* const names[] = {"ls", "cp", "df", "dd", "mv", "bash", "readelf", "strings", "time", "ldd"};
  // Both lists need the same number of names: the conditional in the loop below must yield one
  // array type, or the range-for does not compile.
  static const char* const validationNames[] = {"rm",   "mkdir", "ln",        "chown", "cat",
                                                "size", "strip", "addr2line", "ar",    "which"};
  std::vector<std::string> files;
  for (const char* n : validation ? validationNames : names) {
    const std::string file = language.manDir + "man1/" + n + ".1.gz";
    struct stat st;
    if ((int)files.size() < count && stat(file.c_str(), &st) == 0) files.push_back(file);
  }
  return files;
}

bool ReadPbm(const std::string& path, TestPage* page) {
  std::string data;
  if (!ReadFile(path, &data) || data.compare(0, 2, "P4") != 0) return false;
  // Header: magic, width, height, each after white space or comments, then one white-space byte.
  size_t at = 2;
  // Width, then height. The bound in the digit loop stops a field at six digits, so an absurd
  // header cannot overflow the int.
  int fields[2] = {0, 0};
  for (int& field : fields) {
    while (at < data.size() && (isspace((unsigned char)data[at]) || data[at] == '#')) {
      if (data[at] == '#')
        while (at < data.size() && data[at] != '\n') ++at;
      else
        ++at;
    }
    if (at >= data.size() || !isdigit((unsigned char)data[at])) return false;
    while (at < data.size() && isdigit((unsigned char)data[at]) && field < 100000) field = field * 10 + (data[at++] - '0');
  }
  // Exactly one byte is skipped, because the first raster bytes may themselves look like white
  // space.
  ++at;
  const int width = fields[0], height = fields[1];
  // Rows are padded to whole bytes: a width of 2480 takes (2480 + 7) / 8 = 310 bytes, and 2481
  // takes 311.
  const size_t bytes = (size_t)(width + 7) / 8 * (size_t)height;
  if (width < 1 || height < 1 || at + bytes > data.size()) return false;
  *page = TestPage();
  page->width = width;
  page->height = height;
  page->bits.assign(data.begin() + (long)at, data.begin() + (long)(at + bytes));
  // Grows the block around every ink pixel. A blank page leaves it empty, which TypesetManPage
  // tests.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (page->Ink(x, y)) page->block.Add(x, y);
  return true;
}

// The raster and the text are both taken from one PDF, so the truth holds what the pixels show.
// Pages are appended to out, which may already have gained some when a later step fails.
bool TypesetManPage(const std::string& file, int pages, const std::string& workDir, std::vector<ManPage>* out,
                    std::string* error) {
  // Ghostscript puts the page number in place of %d. The names are the same for every file, so one
  // work folder serves one call at a time.
  const std::string ps = workDir + "/page.ps", pdf = workDir + "/page.pdf", pbm = workDir + "/page-%d.pbm";
  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE ";
  // groff's warnings about glyphs its fonts lack go to /dev/null: those characters are left out of
  // the typesetting and so of the text pdftotext finds.
  if (!Run("zcat " + Quote(file) + " | groff -k -t -Tps -mandoc -dpaper=a4 -P-pa4 > " + Quote(ps) + " 2>/dev/null",
           error) ||
      !Run(gs + "-sDEVICE=pdfwrite -sOutputFile=" + Quote(pdf) + " " + Quote(ps), error) ||
      !Run(gs + "-sDEVICE=pbmraw -r300 -dFirstPage=1 -dLastPage=" + std::to_string(pages) + " -sOutputFile=" +
               Quote(pbm) + " " + Quote(pdf),
           error))
    return false;
  std::string shortName = file;
  const size_t man = shortName.find("/usr/share/man/");
  // 15 is the length of "/usr/share/man/": "/usr/share/man/fr/man1/ls.1.gz" becomes
  // "fr/man1/ls.1", and the language folder stays to tell the pages apart.
  if (man == 0) shortName = shortName.substr(15);
  if (shortName.size() > 3 && shortName.compare(shortName.size() - 3, 3, ".gz") == 0) shortName.resize(shortName.size() - 3);
  for (int p = 1; p <= pages; ++p) {
    ManPage m;
    m.name = shortName + " p" + std::to_string(p);
    char path[64];
    snprintf(path, sizeof path, "/page-%d.pbm", p);
    if (!ReadPbm(workDir + path, &m.page)) {
      // Ghostscript writes no raster past the last page, so a missing one ends the loop, except
      // for page 1, without which there is nothing to read.
      if (p > 1) break;  // a shorter manual page
      *error = "no page raster of " + file;
      return false;
    }
    // A page without ink has no text to score and is left out, so a successful call can return no
    // pages.
    if (m.page.block.Empty()) continue;
    const std::string txt = workDir + "/page.txt";
    if (!Run("pdftotext -q -enc UTF-8 -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " + Quote(pdf) +
                 " " + Quote(txt),
             error) ||
        !ReadFile(txt, &m.utf8))
      return false;
    // The form feed pdftotext ends a page with.
    for (char& c : m.utf8)
      if (c == '\f') c = '\n';
    // Folded like the readers' texts, so that quotes and dashes compare equal.
    m.truth = FoldTypographic(To1252(m.utf8, true));
    out->push_back(std::move(m));
    remove((workDir + path).c_str());
  }
  remove(ps.c_str());
  remove(pdf.c_str());
  return true;
}

// Replaces byte for byte, so the length stays the same. The input must be code page 1252: in UTF-8
// the second byte of Ó, 0x93, would be taken for a quote. Without the cast, bytes above 0x7F would
// be negative where char is signed and match no case.
std::string FoldTypographic(const std::string& cp1252) {
  std::string out = cp1252;
  for (char& c : out) switch ((unsigned char)c) {
      case 0x91: case 0x92: case 0x82: case 0x8B: case 0x9B: c = '\''; break;
      case 0x93: case 0x94: case 0x84: c = '"'; break;
      case 0x96: case 0x97: case 0xAD: c = '-'; break;
      default: break;
    }
  return out;
}

}  // namespace eng20pages
