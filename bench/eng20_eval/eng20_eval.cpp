// The Western engine's page evaluation: the English page set rendered in the test faces (or the
// validation faces, on which every choice is made), each page read by ENG20 and by tesseract 5 on the same truth block, and the
// character and word error rates and the share of unread characters ('~') tabulated per face and size.
// --degraded sets the pages with a lower ink threshold, blur, speckle and up to 1 degree of skew;
// --reread reads each page again with the re-reading of poor regions merged in (not done by the engine);
// --pinyin loads Pinyin beside English and counts the output codes below 32; --pinyin-pages reads the
// Pinyin pages instead (pinyin_pages.h) and scores their tone letters.
//
//   eng20_eval [--validation] [--faces NAME,...] [--sizes 10,12] [--pages N] [--texts N] [--no-tesseract]
//              [--split-off] (letter splitting switched off, for comparison)
//              [--table FILE] [--dump DIR] [--font NAME=FILE]... [--degraded] [--reread] [--pinyin]
//              [--pinyin-pages] [--marks] (quotes and dashes set as typographic marks)
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../comma_list.h"
#include "eng20_engine.h"
#include "page_score.h"
#include "page_set.h"
#include "pinyin_pages.h"
#include "re_recognition.h"
#include "second_round.h"
#include "region_text.h"
#include "tesseract_peer.h"

using namespace eng20pages;

namespace {

struct Options {
  bool validation = false, tesseract = true, splitOff = false;
  std::vector<std::string> faces;
  std::vector<Face> fontFiles;  // --font NAME=FILE: faces outside the set, read the same way
  std::vector<double> sizes{10, 12};
  int pages = 1;  // pages per license text
  int texts = 5;  // license texts, from the first
  std::string table, dump;
  bool degraded = false, reread = false, pinyin = false, pinyinPages = false, marks = false;
};

// The page of the set with the degradations of a poor scan, all from the page's seed.
bool RenderDegradedPage(const std::string& text, const Face& face, double size, uint32_t seed, bool marks,
                        TestPage* page, std::string* error) {
  RenderOptions r = SetPageOptions(face, size, seed);
  if (marks) r.languages.push_back("marks");
  r.threshold = 96 + (int)(seed % 3) * 16;
  r.blur = 0.6;
  r.speckle = 0.0015;
  r.rotation = ((int)(seed * 37 % 21) - 10) / 10.0;
  return RenderTestPage(text, r, page, error);
}

// The page call as the engine makes it, with the poor regions read again and merged before hand-out.
std::string ReadBlockReRead(TGlobalData* g, const uint8_t* bits, int width, int height, const Box& box) {
  _recblock block;
  block.box = {(int16_t)box.top, (int16_t)box.bottom, (int16_t)box.left, (int16_t)box.right};
  block.next = nullptr;
  std::vector<uint8_t> page(bits, bits + (size_t)(width + 7) / 8 * height);
  g->pageImage = page.data();
  g->pageWidth = (int16_t)width;
  g->pageHeight = (int16_t)height;
  _regionstyle* styles = nullptr;
  _regioninfo* regions = RecogImage(&styles, page.data(), (int16_t)width, (int16_t)height, &block, g);
  _regioninfo* fresh = nullptr;
  _regionstyle* freshStyles = nullptr;
  // The page call leaves the region qualities unset; the pass selects regions by them.
  unsigned char* cleaned = nullptr;
  if (regions) CheckRgnQuality(&cleaned, regions, styles, page.data(), (short)width, (short)height, g);
  free(cleaned);
  if (regions && ReRecogImage(&fresh, &freshStyles, regions, styles, page.data(), (short)width, (short)height, g) == 0 &&
      fresh)
    MergeReRecRst(regions, fresh, styles, g);
  DeleteRgn(fresh);
  DeleteRGNSTYLE(freshStyles);
  DeleteRGNSTYLE(styles);
  g->pageImage = nullptr;
  if (regions) PostProc_DelTmpInf(regions);
  std::string text = RegionsText(regions);
  DeleteRgn(regions);
  return text;
}

// The text as a typesetter sets it: straight double quotes become “ and ”, single quotes ‘ and ’ (an
// apostrophe inside a word ’), "--" an em dash and a lone "-" between blanks an en dash (UTF-8).
std::string TypographicText(const std::string& text) {
  std::string out;
  bool openDouble = false, openSingle = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool before = i > 0 && text[i - 1] != ' ' && text[i - 1] != '\n' && text[i - 1] != '(';
    if (c == '"') {
      openDouble = !before;
      out += openDouble ? "\xE2\x80\x9C" : "\xE2\x80\x9D";
    } else if (c == '\'') {
      const bool after = i + 1 < text.size() && isalnum((unsigned char)text[i + 1]);
      openSingle = !before && after;
      out += openSingle ? "\xE2\x80\x98" : "\xE2\x80\x99";
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      out += "\xE2\x80\x94";
      while (i + 1 < text.size() && text[i + 1] == '-') ++i;
    } else if (c == '-' && !before && i + 1 < text.size() && text[i + 1] == ' ') {
      out += "\xE2\x80\x93";
    } else {
      out += c;
    }
  }
  return out;
}

// Of the typographic marks ‘ ’ “ ” – — (code page 1252 0x91 0x92 0x93 0x94 0x96 0x97) in the truth, how
// many the reading holds with the same code (counted per code, at most as many as the truth has).
struct MarkCount {
  long marks = 0, read = 0;
};
MarkCount MarksRead(const std::string& truth, const std::string& read) {
  const unsigned char codes[] = {0x91, 0x92, 0x93, 0x94, 0x96, 0x97};
  MarkCount m;
  for (unsigned char code : codes) {
    long t = 0, r = 0;
    for (char c : truth) t += (unsigned char)c == code;
    for (char c : read) r += (unsigned char)c == code;
    m.marks += t;
    m.read += r < t ? r : t;
  }
  return m;
}

struct Tally {
  int pages = 0;
  double cer = 0, wer = 0, tcer = 0, twer = 0;
  long chars = 0, tildes = 0, low = 0;  // low: codes below 32 in the output
  long words = 0, split = 0, tsplit = 0;  // truth words, and words read with a space inside
  MarkCount marks, tmarks;                // typographic marks (--marks)
  ErrorKinds kinds, tkinds;               // the differences by kind, ENG20's and tesseract's
};

void AddKinds(ErrorKinds* sum, const ErrorKinds& k) {
  sum->spaceInside += k.spaceInside;
  sum->spaceLost += k.spaceLost;
  sum->pairAsOne += k.pairAsOne;
  sum->digitLetter += k.digitLetter;
  sum->mark += k.mark;
  sum->accent += k.accent;
  sum->other += k.other;
}

// One comment line of a row: each kind of difference per 1000 truth words, ENG20's / tesseract's.
std::string KindsLine(const ErrorKinds& e, const ErrorKinds& t, double perMille, bool tesseract) {
  const std::pair<const char*, long> kinds[][2] = {
      {{"space inside a word", e.spaceInside}, {"", t.spaceInside}}, {{"space lost", e.spaceLost}, {"", t.spaceLost}},
      {{"two letters as one", e.pairAsOne}, {"", t.pairAsOne}},      {{"digit or 1/l/I", e.digitLetter}, {"", t.digitLetter}},
      {{"typographic mark", e.mark}, {"", t.mark}},                  {{"accent", e.accent}, {"", t.accent}},
      {{"other", e.other}, {"", t.other}}};
  std::string line = "#   errors per 1000 words, ENG20 / tesseract:";
  for (const auto& k : kinds) {
    char part[96];
    if (tesseract)
      snprintf(part, sizeof part, " %s %.1f / %.1f,", k[0].first, k[0].second * perMille, k[1].second * perMille);
    else
      snprintf(part, sizeof part, " %s %.1f,", k[0].first, k[0].second * perMille);
    line += part;
  }
  line.back() = '\n';
  return line;
}

// Words of the truth that a reading cuts by a space: neighbouring read words that are not truth words
// themselves but join into one (the cut inside "install" read "in stall" counts once).
long SplitWords(const std::string& truth, const std::string& read) {
  const std::vector<std::string> t = Words(truth), r = Words(read);
  std::set<std::string> known(t.begin(), t.end());
  long n = 0;
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if ((!known.count(r[i]) || !known.count(r[i + 1])) && known.count(r[i] + r[i + 1])) {
      ++n;
      ++i;
    }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  KeepTesseractOnOneThread(argv);
  Options o;
  std::string madeBy = "eng20_eval";
  for (int i = 1; i < argc; ++i) madeBy += std::string(" ") + argv[i];
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--validation") o.validation = true;
    else if (a == "--no-tesseract") o.tesseract = false;
    else if (a == "--split-off") o.splitOff = true;
    else if (a == "--faces") o.faces = bench_args::Split(value());
    else if (a == "--sizes") {
      o.sizes.clear();
      for (const std::string& s : bench_args::Split(value())) o.sizes.push_back(atof(s.c_str()));
    } else if (a == "--pages") o.pages = atoi(value().c_str());
    else if (a == "--texts") o.texts = atoi(value().c_str());
    else if (a == "--table") o.table = value();
    else if (a == "--dump") o.dump = value();
    else if (a == "--font") {
      const std::string v = value();
      const size_t eq = v.find('=');
      Face f;
      f.name = v.substr(0, eq);
      f.file = eq == std::string::npos ? v : v.substr(eq + 1);
      o.fontFiles.push_back(f);
    }
    else if (a == "--degraded") o.degraded = true;
    else if (a == "--reread") o.reread = true;
    else if (a == "--pinyin") o.pinyin = true;
    else if (a == "--pinyin-pages") o.pinyinPages = true;
    else if (a == "--marks") o.marks = true;
    else {
      fprintf(stderr, "usage: eng20_eval [--validation] [--faces NAME,...] [--sizes 10,12] [--pages N] "
                      "[--texts N] [--no-tesseract] [--split-off] [--table FILE] [--dump DIR] [--font NAME=FILE]... "
                      "[--degraded] [--reread] [--pinyin] [--pinyin-pages] [--marks]\n");
      return 2;
    }
  }
  std::vector<Face> faces = o.validation ? ValidationFaces() : TestFaces();
  if (!o.faces.empty()) {
    std::vector<Face> chosen;
    for (const Face& f : faces)
      for (const std::string& n : o.faces)
        if (f.name == n) chosen.push_back(f);
    faces = chosen;
  }
  if (!o.fontFiles.empty()) faces = o.fontFiles;
  if (o.pinyinPages) return RunPinyinPages(faces, o.sizes, o.pages, stdout);
  TGlobalData* engine = nullptr;
  ENG20LangList english = {{0, 0, 0}, 0};
  if (o.pinyin) english = {{ENG20_LANG_PINYIN, 0, 0}, 1};
  if (MV_ENG20_Init(&engine, english) != 0) {
    fprintf(stderr, "eng20_eval: the Western engine did not start\n");
    return 1;
  }
  engine->splitOff = o.splitOff ? 1 : 0;
  TesseractPeer tess;
  if (o.tesseract && !tess.Open("eng", tesseract::PSM_SINGLE_BLOCK)) {
    fprintf(stderr, "eng20_eval: tesseract has no eng data\n");
    return 1;
  }
  std::map<std::string, Tally> rows;
  std::vector<std::string> order;
  for (const Face& face : faces)
    for (double size : o.sizes) {
      char key[128];
      snprintf(key, sizeof key, "%-18s %4.0f", face.name.c_str(), size);
      order.push_back(key);
      Tally& t = rows[key];
      const std::vector<std::string> names = LicenseNames();
      for (int ti = 0; ti < o.texts && ti < (int)names.size(); ++ti) {
        const std::string& name = names[(size_t)ti];
        const std::string text = LicenseText(name);
        for (int p = 0; p < o.pages && !text.empty(); ++p) {
          TestPage page;
          std::string error;
          std::string slice = TextSlice(text, p, 4000);
          if (o.marks) slice = TypographicText(slice);
          bool rendered;
          if (o.degraded) {
            rendered = RenderDegradedPage(slice, face, size, 1 + p + 7 * ti, o.marks, &page, &error);
          } else {
            RenderOptions r = SetPageOptions(face, size, 1 + p);
            if (o.marks) r.languages.push_back("marks");
            rendered = RenderTestPage(slice, r, &page, &error);
          }
          if (!rendered) {
            fprintf(stderr, "eng20_eval: %s %s: %s\n", face.name.c_str(), name.c_str(), error.c_str());
            continue;
          }
          const std::string truth = PlainText(page);
          std::vector<uint8_t> bits = page.bits;
          const std::string read =
              o.reread ? ReadBlockReRead(engine, bits.data(), page.width, page.height, page.block)
                       : ReadBlock(engine, bits.data(), page.width, page.height, page.block.top, page.block.bottom,
                                   page.block.left, page.block.right);
          ++t.pages;
          fprintf(stderr, "%s %s %.0f pt\n", name.c_str(), face.name.c_str(), size);
          t.cer += CharErrorRate(truth, read);
          t.wer += WordErrorRate(truth, read);
          t.words += (long)Words(truth).size();
          t.split += SplitWords(truth, read);
          const MarkCount m = MarksRead(truth, read);
          t.marks.marks += m.marks;
          t.marks.read += m.read;
          AddKinds(&t.kinds, CountErrorKinds(truth, read));
          for (char c : read)
            if (c != ' ' && c != '\n') {
              ++t.chars;
              t.tildes += c == '~';
              t.low += (unsigned char)c < 32;
            }
          if (!o.dump.empty()) {
            const std::string stem = o.dump + "/" + face.name + "-" + std::to_string((int)size) + "-" + name;
            auto dump = [&stem](const char* suffix, const std::string& text) {
              FILE* f = fopen((stem + suffix).c_str(), "w");
              if (!f) return;
              fprintf(f, "%s\n", text.c_str());
              fclose(f);
            };
            dump(".txt", read);
            dump(".truth", truth);
          }
          if (o.tesseract) {
            const std::string tread = tess.Read(GreyPage(page), page.width, page.height, page.block);
            t.tcer += CharErrorRate(truth, tread);
            t.twer += WordErrorRate(truth, tread);
            t.tsplit += SplitWords(truth, tread);
            t.tmarks.read += MarksRead(truth, tread).read;
            AddKinds(&t.tkinds, CountErrorKinds(truth, tread));
          }
        }
      }
    }
  std::string table =
      "# Western engine page baseline: English license texts (/usr/share/common-licenses) on A4 at 300 dpi, read\n"
      "# by ENG20 and by tesseract 5 (libtesseract, --oem 1 --psm 6, one thread) on the same truth block.\n"
      "# Made by: " + madeBy + "\n";
  table += std::string("# face set: ") + (!o.fontFiles.empty() ? "faces named on the command line"
                                          : o.validation  ? "validation (choices are made on these faces)"
                                                          : "test (read once for a build's figures)") +
           (o.degraded ? ", scanned copies" : "") + "\n";
  table += "# split: words of the truth read with a space inside, per 1000 words\n"
           "# face               pt pages  ENG20 CER %  WER %  '~' %  split   tesseract CER %  WER %  split\n";
  double sum = 0;
  int n = 0;
  for (const std::string& key : order) {
    const Tally& t = rows[key];
    if (!t.pages) continue;
    char line[256];
    const double perMille = t.words ? 1000.0 / (double)t.words : 0.0;
    snprintf(line, sizeof line, "%s %5d  %11.2f %6.2f %6.2f %6.1f   %15.2f %6.2f %6.1f\n", key.c_str(), t.pages,
             100 * t.cer / t.pages, 100 * t.wer / t.pages, t.chars ? 100.0 * t.tildes / t.chars : 0.0,
             (double)t.split * perMille, o.tesseract ? 100 * t.tcer / t.pages : -1.0,
             o.tesseract ? 100 * t.twer / t.pages : -1.0, o.tesseract ? (double)t.tsplit * perMille : -1.0);
    table += line;
    table += KindsLine(t.kinds, t.tkinds, perMille, o.tesseract);
    if (o.marks && t.marks.marks) {
      snprintf(line, sizeof line, "#   typographic marks read with their code: ENG20 %.1f %%, tesseract %.1f %% of %ld\n",
               100.0 * t.marks.read / t.marks.marks, 100.0 * t.tmarks.read / t.marks.marks, t.marks.marks);
      table += line;
    }
    sum += t.cer / t.pages;
    ++n;
  }
  char line[160];
  snprintf(line, sizeof line, "# mean ENG20 CER %.2f %%\n", n ? 100 * sum / n : 0.0);
  table += line;
  long low = 0;
  for (auto& row : rows) low += row.second.low;
  if (o.pinyin) fprintf(stderr, "codes below 32 in the output with Pinyin loaded: %ld\n", low);
  // The pages the corpus test holds to this table: ENG20's CER per page.
  if (o.validation && o.faces.empty() && o.fontFiles.empty())
    for (const CorpusPage& c : CorpusPages()) {
      TestPage page;
      std::string error;
      if (!RenderCorpusPage(c, &page, &error)) continue;
      std::vector<uint8_t> bits = page.bits;
      const std::string read = ReadBlock(engine, bits.data(), page.width, page.height, page.block.top,
                                         page.block.bottom, page.block.left, page.block.right);
      snprintf(line, sizeof line, "corpus %s %.2f\n", c.Name().c_str(), 100 * CharErrorRate(PlainText(page), read));
      table += line;
    }
  printf("%s", table.c_str());
  if (!o.table.empty()) {
    FILE* f = fopen(o.table.c_str(), "w");
    if (!f || fputs(table.c_str(), f) < 0) return 1;
    fclose(f);
  }
  MV_ENG20_Term(engine);
  return 0;
}
