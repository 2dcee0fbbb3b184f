// Pages of Debian's typeset manuals (debian-reference, English, Simplified and Traditional
// Chinese) that the layout benchmarks render: which pages, in two sets kept apart (validation
// pages, on which choices are made, and test pages, measured only), and the commands that render
// a page at 300 dpi and give its text boxes.
#ifndef BENCH_MANUAL_PAGES_H
#define BENCH_MANUAL_PAGES_H

#include <string>

namespace manual_pages {

struct ManualPage {
  const char* lang;  // "en", "zh-cn" or "zh-tw"
  int page;
  const char* set;   // "validation" or "test"
};

const ManualPage kPages[] = {
    {"en", 25, "validation"},     {"en", 60, "validation"},     {"en", 130, "validation"},
    {"zh-cn", 40, "validation"},  {"zh-cn", 100, "validation"}, {"zh-tw", 60, "validation"},
    {"zh-tw", 130, "validation"}, {"en", 90, "test"},           {"en", 170, "test"},
    {"en", 220, "test"},          {"zh-cn", 150, "test"},       {"zh-cn", 200, "test"},
    {"zh-tw", 110, "test"},       {"zh-tw", 180, "test"},
};

inline std::string Name(const ManualPage& m) { return std::string("manual-") + m.lang + "-" + std::to_string(m.page); }

inline std::string Pdf(const ManualPage& m) {
  return std::string("/usr/share/debian-reference/debian-reference.") + m.lang + ".pdf";
}

// A shell command that writes the page as a 1-bit P4 image on its standard output: rendered in
// grey at 300 dpi, thresholded at the middle.
inline std::string RenderCommand(const ManualPage& m) {
  const std::string pg = std::to_string(m.page);
  return "pdftoppm -r 300 -gray -f " + pg + " -l " + pg + " -singlefile '" + Pdf(m) +
         "' | convert pgm:- -threshold 50% pbm:-";
}

// A shell command that writes pdftotext's blocks, lines and words of the page (points, XHTML).
inline std::string BoxesCommand(const ManualPage& m) {
  const std::string pg = std::to_string(m.page);
  return "pdftotext -f " + pg + " -l " + pg + " -bbox-layout '" + Pdf(m) + "' -";
}

}  // namespace manual_pages

#endif
