// The Western engine on typeset and real pages: pages of PDF files rendered by pdftoppm at 300 dpi in
// grey, or grey page images with their transcription, each read whole through MVOCR_LayoutAnalyze and
// MVOCR_Recognize (English) and by tesseract 5 --psm 3 on the same pixels, one thread. Truth of a
// PDF page: pdftotext of that page. CER and WER over code page 1252 with blanks collapsed, and the
// seconds each reader took, per page and in all.
//
//   eng20_manual_pages [--pdf FILE --pages FIRST-LAST]... [--image PGM=TRUTH]... [--dpi 300]
//                      [--no-tesseract] [--table FILE] [--dump DIR]
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "page_reading.h"
#include "page_score.h"
#include "tesseract_peer.h"

using namespace eng20pages;

namespace {

struct Source {
  std::string pdf, image, truth;  // a PDF page, or a grey image with its truth file
  int page = 0;
  std::string Name() const {
    const std::string& f = pdf.empty() ? image : pdf;
    const size_t slash = f.rfind('/');
    return (slash == std::string::npos ? f : f.substr(slash + 1)) + (pdf.empty() ? "" : ":" + std::to_string(page));
  }
};

// The standard output of a command; empty when it fails.
std::string Run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (pclose(p) != 0) out.clear();
  return out;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A binary PGM (P5, 8 bits) as grey rows; false when it is not one.
bool ParsePgm(const std::string& data, std::vector<uint8_t>* grey, int* width, int* height) {
  size_t pos = 0;
  auto token = [&]() {
    while (pos < data.size()) {
      if (data[pos] == '#') {
        while (pos < data.size() && data[pos] != '\n') ++pos;
      } else if (isspace((unsigned char)data[pos])) {
        ++pos;
      } else {
        break;
      }
    }
    const size_t start = pos;
    while (pos < data.size() && !isspace((unsigned char)data[pos])) ++pos;
    return data.substr(start, pos - start);
  };
  if (token() != "P5") return false;
  *width = atoi(token().c_str());
  *height = atoi(token().c_str());
  const int maxval = atoi(token().c_str());
  ++pos;
  if (*width <= 0 || *height <= 0 || maxval != 255 || data.size() - pos < (size_t)*width * *height) return false;
  grey->assign(data.begin() + (long)pos, data.begin() + (long)pos + (long)*width * *height);
  return true;
}

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  KeepTesseractOnOneThread(argv);
  std::vector<Source> sources;
  int dpi = 300;
  bool withTesseract = true;
  std::string table, dump;
  std::string pdf;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--pdf") pdf = value();
    else if (a == "--pages") {
      int first = 0, last = 0;
      if (pdf.empty() || sscanf(value().c_str(), "%d-%d", &first, &last) != 2 || first < 1 || last < first) {
        fprintf(stderr, "eng20_manual_pages: --pdf FILE --pages FIRST-LAST\n");
        return 2;
      }
      for (int p = first; p <= last; ++p) sources.push_back({pdf, "", "", p});
    } else if (a == "--image") {
      const std::string v = value();
      const size_t eq = v.find('=');
      if (eq == std::string::npos) {
        fprintf(stderr, "eng20_manual_pages: --image PGM=TRUTH\n");
        return 2;
      }
      sources.push_back({"", v.substr(0, eq), v.substr(eq + 1), 0});
    } else if (a == "--dpi") dpi = atoi(value().c_str());
    else if (a == "--no-tesseract") withTesseract = false;
    else if (a == "--table") table = value();
    else if (a == "--dump") dump = value();
    else {
      fprintf(stderr, "usage: eng20_manual_pages [--pdf FILE --pages FIRST-LAST]... [--image PGM=TRUTH]... "
                      "[--dpi 300] [--no-tesseract] [--table FILE] [--dump DIR]\n");
      return 2;
    }
  }
  void* engine = OpenEngine(OCR_LANG_ENGLISH);
  TesseractPeer tess;
  if (!engine || (withTesseract && !tess.Open("eng", tesseract::PSM_AUTO))) {
    fprintf(stderr, "eng20_manual_pages: the engine or tesseract's eng data cannot be opened\n");
    return 1;
  }
  std::string out =
      "# Western engine on whole typeset and real pages (MVOCR_LayoutAnalyze + MVOCR_Recognize, English) beside\n"
      "# tesseract 5 --oem 1 --psm 3 (eng, one thread) on the same grey pixels; truth of a PDF page: pdftotext.\n"
      "# page                          ENG20 CER %  WER %   s     tesseract CER %  WER %   s\n";
  double sums[6] = {0, 0, 0, 0, 0, 0};
  int pages = 0;
  for (const Source& s : sources) {
    std::string pgm, truthUtf8;
    if (!s.pdf.empty()) {
      const std::string p = std::to_string(s.page);
      pgm = Run("pdftoppm -f " + p + " -l " + p + " -r " + std::to_string(dpi) + " -gray " + Quote(s.pdf));
      truthUtf8 = Run("pdftotext -f " + p + " -l " + p + " -enc UTF-8 " + Quote(s.pdf) + " -");
    } else {
      pgm = Run("cat " + Quote(s.image));
      truthUtf8 = Run("cat " + Quote(s.truth));
    }
    std::vector<uint8_t> grey;
    int w = 0, h = 0;
    if (!ParsePgm(pgm, &grey, &w, &h) || truthUtf8.empty()) {
      fprintf(stderr, "eng20_manual_pages: %s: no page or no truth\n", s.Name().c_str());
      continue;
    }
    const std::string truth = To1252(truthUtf8, true);
    double t0 = Seconds();
    const PageReading r = ReadGreyPage(engine, grey, w, h);
    const double engineSeconds = Seconds() - t0;
    // The reading in code page 1252 as the truth is: the four signs the engine returns as Unicode values
    // take their code page forms.
    const std::string read = To1252(r.westernText, true);
    std::string tread;
    double tessSeconds = 0;
    if (withTesseract) {
      t0 = Seconds();
      tread = tess.Read(grey, w, h);
      tessSeconds = Seconds() - t0;
    }
    const double v[6] = {eng20pages::CharErrorRate(truth, read), WordErrorRate(truth, read), engineSeconds,
                         withTesseract ? eng20pages::CharErrorRate(truth, tread) : 0, withTesseract ? WordErrorRate(truth, tread) : 0,
                         tessSeconds};
    for (int k = 0; k < 6; ++k) sums[k] += v[k];
    ++pages;
    char line[256];
    snprintf(line, sizeof line, "%-30s %11.2f %6.2f %5.2f   %15.2f %6.2f %5.2f\n", s.Name().c_str(), 100 * v[0],
             100 * v[1], v[2], 100 * v[3], 100 * v[4], v[5]);
    out += line;
    fprintf(stderr, "%s", line);
    if (!dump.empty()) {
      const std::string stem = dump + "/" + s.Name();
      for (const auto& f : {std::make_pair(".txt", read), std::make_pair(".tess", tread), std::make_pair(".truth", truth)}) {
        FILE* o = fopen((stem + f.first).c_str(), "w");
        if (!o) continue;
        fputs(f.second.c_str(), o);
        fclose(o);
      }
    }
  }
  if (pages) {
    char line[256];
    snprintf(line, sizeof line, "%-30s %11.2f %6.2f %5.2f   %15.2f %6.2f %5.2f\n", "# mean", 100 * sums[0] / pages,
             100 * sums[1] / pages, sums[2] / pages, 100 * sums[3] / pages, 100 * sums[4] / pages, sums[5] / pages);
    out += line;
  }
  printf("%s", out.c_str());
  if (!table.empty()) {
    FILE* f = fopen(table.c_str(), "w");
    if (!f || fputs(out.c_str(), f) < 0) return 1;
    fclose(f);
  }
  MvocrCalls().exit(engine);
  return 0;
}
