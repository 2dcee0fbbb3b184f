// eng20-render: sets UTF-8 text into a test page of the Western engine and writes the page as a
// packed PBM (1 = ink) and its truth file.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "test_pages.h"

namespace {

void Usage() {
  fprintf(stderr,
          "usage: eng20-render --font FILE [--face N] [--text FILE] [--size PT] [--dpi N] [--page WxH (points)]\n"
          "                    [--margin PT] [--leading X] [--tracking N] [--no-ligatures] [--lang en,fr,...]\n"
          "                    [--seed N] [--threshold N] [--blur SIGMA] [--speckle SHARE] [--rotate DEG]\n"
          "                    --out PREFIX\n"
          "Writes PREFIX.pbm and PREFIX.truth. Without --text the text is read from standard input.\n");
}

// Accepts a value if strtod consumes all of it: "12.5" passes, "12pt" and an empty argument fail.
bool Number(const char* s, double* out) {
  char* end = nullptr;
  *out = strtod(s, &end);
  return end && end != s && *end == 0;
}

}  // namespace

// Exits with 2 after a usage error, 1 when reading, rendering or writing fails, and 0 once both
// files are written.
int main(int argc, char** argv) {
  eng20pages::RenderOptions o;
  std::string textFile, out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The one option without a value, so it is handled before the test for a following argument.
    if (a == "--no-ligatures") {
      o.ligatures = false;
      continue;
    }
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    const char* v = argv[++i];
    double d = 0;
    bool ok = true;
    // The order of this chain matters. Options up to --page take text; the branch with the empty
    // body then parses the value as a number and, on failure, ends the chain with ok false. The
    // options after it can rely on d. Most of them store the value first and check its range in
    // the same expression, so a refused value is already in o, which does no harm because the
    // program exits.
    if (a == "--font") o.fontFile = v;
    else if (a == "--text") textFile = v;
    else if (a == "--out") out = v;
    else if (a == "--lang") {
      // The list replaces the defaults, and a repeated --lang replaces the earlier one.
      o.languages.clear();
      std::stringstream ss(v);
      std::string item;
      while (std::getline(ss, item, ',')) o.languages.push_back(item);
    } else if (a == "--page") {
      double w = 0, h = 0;
      // Both sizes must be read and positive, as in "595x842"; text after the second number is not
      // noticed.
      ok = sscanf(v, "%lfx%lf", &w, &h) == 2 && w > 0 && h > 0;
      o.pageWidthPt = w;
      o.pageHeightPt = h;
    } else if (!(ok = Number(v, &d))) {
    } else if (a == "--face") o.faceIndex = (int)d;
    else if (a == "--size") ok = (o.pointSize = d) > 0;
    else if (a == "--dpi") ok = (o.dpi = (int)d) > 0 && d <= 2400;
    else if (a == "--margin") ok = (o.marginPt = d) >= 0;
    else if (a == "--leading") ok = (o.leading = d) > 0;
    else if (a == "--tracking") o.tracking = d;
    else if (a == "--seed") o.seed = (uint32_t)d;
    else if (a == "--threshold") ok = (o.threshold = (int)d) >= 1 && d <= 255;
    else if (a == "--blur") ok = (o.blur = d) >= 0 && d <= 10;
    else if (a == "--speckle") ok = (o.speckle = d) >= 0 && d < 1;
    else if (a == "--rotate") ok = (o.rotation = d) >= -1 && d <= 1;
    else ok = false;
    if (!ok) {
      fprintf(stderr, "eng20-render: bad option %s %s\n", a.c_str(), v);
      Usage();
      return 2;
    }
  }
  if (o.fontFile.empty() || out.empty()) {
    Usage();
    return 2;
  }
  std::stringstream text;
  if (textFile.empty()) {
    text << std::cin.rdbuf();
  } else {
    // Binary mode keeps the UTF-8 bytes and line ends as they are in the file.
    std::ifstream in(textFile, std::ios::binary);
    if (!in) {
      fprintf(stderr, "eng20-render: cannot read %s\n", textFile.c_str());
      return 1;
    }
    text << in.rdbuf();
  }
  eng20pages::TestPage page;
  std::string error;
  if (!eng20pages::RenderTestPage(text.str(), o, &page, &error)) {
    fprintf(stderr, "eng20-render: %s\n", error.c_str());
    return 1;
  }
  // The truth file is not attempted if the page cannot be written, and a page already written
  // stays when the truth file fails.
  if (!page.WritePbm(out + ".pbm") || !page.WriteTruth(out + ".truth")) {
    fprintf(stderr, "eng20-render: cannot write %s.pbm / %s.truth\n", out.c_str(), out.c_str());
    return 1;
  }
  printf("%s.pbm: %d x %d, %zu lines\n", out.c_str(), page.width, page.height, page.lines.size());
  return 0;
}
