// The Western engine's per-language benchmark: manual pages of English and ten further languages,
// typeset by groff (whole pages, read through MVOCR_LayoutAnalyze and MVOCR_Recognize beside
// tesseract --psm 3) and set again in the test faces (--validation: other manual pages and the
// validation faces, for choices; one truth block a page, read through
// MVOCR_RecognizeBlock beside tesseract --psm 6), in one process on one core. Per language: CER,
// WER, pages per second of both readers and the accented letters read with their exact code. Earlier
// builds of libocrcore (--engine NAME=LIBRARY) read the same pages of some languages in the same run.
//
//   eng20_languages [--languages en,fr,...] [--man-pages N] [--no-faces] [--validation] [--no-tesseract]
//                   [--engine NAME=libocrcore.so]... [--engine-languages fr,de] [--table FILE] [--dump DIR]
//                   [--comment TEXT]
#include <dlfcn.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "man_pages.h"
#include "page_reading.h"
#include "page_score.h"
#include "page_set.h"
#include "tesseract_peer.h"

using namespace eng20pages;

namespace {

// CPU seconds of the process: the readers run on this one thread (tesseract with OMP_THREAD_LIMIT=1).
double CpuSeconds() {
  timespec t;
  // Process CPU time leaves out waiting and the work of child processes, so groff and ghostscript
  // never enter a rate. Both readers are timed as differences of two calls.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + t.tv_nsec / 1e9;
}

// Cuts at commas and drops empty items: "fr,,de" gives fr and de, and a trailing comma adds
// nothing. An empty string gives an empty list, which for --languages means every language.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t comma = s.find(',', start);
    const std::string item = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& s : list)
    if (s == item) return true;
  return false;
}

// Another build of the library, loaded beside the linked one with its own symbols first.
struct EngineBuild {
  std::string name;
  MvocrCalls calls;
};

// F is deduced from the field that receives the pointer, so the cast takes that field's signature.
// dlsym checks names only: an earlier build must export these functions with the signatures
// MvocrCalls declares.
template <typename F>
bool Bind(void* lib, const char* name, F* fn) {
  *fn = (F)dlsym(lib, name);
  return *fn != nullptr;
}

// Fills calls from one shared library. The && chain stops at the first missing name, so after a
// false return calls may be partly filled and must not be used. On success the handle stays open,
// because the pointers lead into the loaded library.
bool LoadBuild(const std::string& path, MvocrCalls* calls, std::string* error) {
  // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a run, and RTLD_LOCAL
  // keeps the build's symbols from serving libraries loaded later.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (!lib) {
    *error = dlerror();
    return false;
  }
  if (Bind(lib, "MVOCR_InitializeEngine", &calls->initialize) && Bind(lib, "MVOCR_SetActiveLanguage", &calls->setLanguage) &&
      Bind(lib, "MVOCR_LayoutAnalyze", &calls->layout) && Bind(lib, "MVOCR_Recognize", &calls->recognise) &&
      Bind(lib, "MVOCR_RecognizeBlock", &calls->recogniseBlock) && Bind(lib, "MVOCR_FreeBlocks", &calls->freeBlocks) &&
      Bind(lib, "MVOCR_FreeBinImage", &calls->freeBinImage) && Bind(lib, "MVOCR_FreeTextRgns", &calls->freeTextRgns) &&
      Bind(lib, "MVOCR_ExitEngine", &calls->exit))
    return true;
  *error = path + " lacks an MVOCR_ function";
  return false;
}

// Scores of one reader over a language's pages of one set.
struct Score {
  int pages = 0;
  // Sums over pages, with cer and wer as fractions; the methods below turn them into means and per
  // cent.
  double cer = 0, wer = 0, seconds = 0;
  AccentedCount accented;
  // Both texts must already be folded to the same code page 1252 forms, or a curly quote against a
  // straight one would count as an error. s is the CPU time of this one reading.
  void Add(const std::string& truth, const std::string& read, double s) {
    ++pages;
    cer += eng20pages::CharErrorRate(truth, read);
    wer += WordErrorRate(truth, read);
    seconds += s;
    const AccentedCount a = AccentedLettersRead(truth, read);
    accented.letters += a.letters;
    accented.exact += a.exact;
  }
  // Each page weighs the same whatever its length: pages at 0.02 and 0.04 give 100 * 0.06 / 2 = 3
  // %. Without pages the result is 0, so a reader that was not run prints zeros.
  double Cer() const { return pages ? 100 * cer / pages : 0; }
  double Wer() const { return pages ? 100 * wer / pages : 0; }
  double Rate() const { return seconds > 0 ? pages / seconds : 0; }
  // Pooled over letters, unlike the error rates: 1 of 2 letters on one page and 98 of 98 on
  // another give 99 %, not the 75 % a mean of pages would show.
  double Accented() const { return accented.letters ? 100.0 * accented.exact / accented.letters : 0; }
};

struct Row {
  Score eng20, tesseract;
  std::map<std::string, Score> builds;  // earlier builds by name
};

// One page as the readers see it: grey rows, and for a page in a test face its truth block.
struct Reading {
  std::string truth, name;
  std::vector<uint8_t> grey;
  int width = 0, height = 0;
  // Chooses the reading path of every reader: true reads only box as one block, false reads the
  // whole page and leaves box unused.
  bool block = false;
  TOCRRECT box{0, 0, 0, 0};
};

// The engine's text of a page: a whole page through layout and recognition, or the truth block.
std::string ReadEngine(void* engine, const Reading& r, const MvocrCalls& calls, double* seconds) {
  // The clock stops before the conversion and folding of the text, so only the library's reading
  // and the helper around it are timed. calls must belong to the build that opened engine.
  const double t0 = CpuSeconds();
  const PageReading pr = r.block ? ReadGreyBlock(engine, r.grey, r.width, r.height, r.box, calls)
                                 : ReadGreyPage(engine, r.grey, r.width, r.height, 0, 0, -1, calls);
  *seconds = CpuSeconds() - t0;
  return FoldTypographic(To1252(pr.westernText, true));
}

void Dump(const std::string& dir, const std::string& name, const std::string& reader, const std::string& text) {
  if (dir.empty()) return;
  std::string file = name;
  for (char& c : file)
    if (c == '/' || c == ' ') c = '_';
  FILE* f = fopen((dir + "/" + file + "." + reader).c_str(), "wb");
  if (!f) return;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  KeepTesseractOnOneThread(argv);
  std::vector<std::string> languages, engineLanguages{"fr", "de"};
  std::vector<std::pair<std::string, std::string>> buildPaths;
  int manPages = 5;
  bool faces = true, withTesseract = true, validation = false;
  std::string table, dump, comment;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i past the value so that the loop does not take it for an option. An option at the end
    // of the line gets an empty string.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--languages") languages = Split(value());
    else if (a == "--man-pages") manPages = atoi(value().c_str());
    else if (a == "--no-faces") faces = false;
    else if (a == "--validation") validation = true;
    else if (a == "--no-tesseract") withTesseract = false;
    else if (a == "--engine-languages") engineLanguages = Split(value());
    else if (a == "--table") table = value();
    else if (a == "--dump") dump = value();
    else if (a == "--comment") comment = value();  // a line for the table's head: where the builds came from
    else if (a == "--engine") {
      const std::string v = value();
      const size_t eq = v.find('=');
      if (eq == std::string::npos) {
        fprintf(stderr, "eng20_languages: --engine NAME=LIBRARY\n");
        return 2;
      }
      // The cut is at the first '=', so a library path may hold further ones. Names should differ,
      // since scores are kept by name and two builds sharing one would be added into the same
      // Score.
      buildPaths.push_back({v.substr(0, eq), v.substr(eq + 1)});
    } else {
      fprintf(stderr, "usage: eng20_languages [--languages en,fr,...] [--man-pages N] [--no-faces] [--validation] [--no-tesseract] "
                      "[--engine NAME=libocrcore.so]... [--engine-languages fr,de] [--table FILE] [--dump DIR] "
                      "[--comment TEXT]\n");
      return 2;
    }
  }
  // One core: the rates of both readers are those of a single processor.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
  // Process id 0 means the calling thread; commands started later inherit the same core.
  sched_setaffinity(0, sizeof one, &one);

  std::vector<EngineBuild> builds;
  // The libraries are loaded before the work folder is made, so a bad path ends the run with
  // nothing to clean up.
  for (const auto& bp : buildPaths) {
    EngineBuild b;
    b.name = bp.first;
    std::string error;
    if (!LoadBuild(bp.second, &b.calls, &error)) {
      fprintf(stderr, "eng20_languages: %s\n", error.c_str());
      return 1;
    }
    builds.push_back(b);
  }
  // An array and not a pointer to a literal: mkdtemp writes the final name over the X characters.
  char work[] = "/tmp/eng20_languages.XXXXXX";
  if (!mkdtemp(work)) {
    fprintf(stderr, "eng20_languages: no work folder\n");
    return 1;
  }
  // A default MvocrCalls already holds the functions of the library this program is linked with.
  const MvocrCalls linked;
  const std::vector<Face> setFaces = validation ? ValidationFaces() : TestFaces();
  // Each groff page goes into groffRows and, unless most of its text was lost, into keptRows too.
  // Pages in a test face go into faceRows alone.
  std::map<std::string, Row> groffRows, faceRows, keptRows;
  // Languages in the order they were run, which the tables follow; the maps would sort them by
  // name. Its size also takes part in the choice of test face below.
  std::vector<std::string> order;
  int failures = 0;
  std::string lost;  // notes on pages of which most text was lost
  char note[256];
  for (const ManLanguage& lang : ManLanguages()) {
    if (!languages.empty() && !Has(languages, lang.name)) continue;
    order.push_back(lang.name);
    void* engine = OpenEngine(lang.ocrCode, linked);
    // One reader per segmentation mode, since the mode is given when the data is opened: the first
    // reads whole pages, the second truth blocks. With --no-tesseract neither is opened, and
    // neither may be asked to read.
    TesseractPeer pageReader, blockReader;
    if (!engine || (withTesseract && (!pageReader.Open(lang.tesseract, tesseract::PSM_AUTO) ||
                                      !blockReader.Open(lang.tesseract, tesseract::PSM_SINGLE_BLOCK)))) {
      fprintf(stderr, "eng20_languages: %s: the engine or tesseract's %s data cannot be opened\n", lang.name.c_str(),
              lang.tesseract.c_str());
      return 1;
    }
    // Runs parallel to builds. A null entry leaves that build out of this language, so each later
    // use tests it first.
    std::vector<void*> earlier;
    const bool compare = Has(engineLanguages, lang.name);
    for (const EngineBuild& b : builds) earlier.push_back(compare ? OpenEngine(lang.ocrCode, b.calls) : nullptr);
    const std::vector<std::string> files = ManPageFiles(lang, manPages, validation);
    for (size_t fi = 0; fi < files.size(); ++fi) {
      std::vector<ManPage> typeset;
      std::string error;
      // Only the first page of each manual page is asked for. A file that fails is counted and
      // passed over; the run goes on and the exit code tells of it at the end.
      if (!TypesetManPage(files[fi], 1, work, &typeset, &error)) {
        fprintf(stderr, "eng20_languages: %s\n", error.c_str());
        ++failures;
        continue;
      }
      for (const ManPage& m : typeset) {
        std::vector<Reading> readings;
        Reading whole;
        whole.name = m.name;
        whole.truth = m.truth;
        whole.grey = GreyPage(m.page);
        whole.width = m.page.width;
        whole.height = m.page.height;
        // The move leaves whole without its text and pixels, so from here the page is reached
        // through readings.
        readings.push_back(std::move(whole));
        if (faces) {
          // The same text in a test face: faces and sizes (10, 11, 12 pt) turn with the page.
          const size_t k = (size_t)order.size() * 7 + fi;
          // For the first language order.size() is 1, so its first file has k = 7 and is set at 10
          // + 7 % 3 = 11 pt; the next two get 12 and 10 pt. The count covers selected languages
          // only: French run alone starts at k = 7, but after English at k = 14 and 12 pt. Rows of
          // the faces set therefore compare only between runs with the same selection.
          const Face& face = setFaces[k % setFaces.size()];
          RenderOptions o = SetPageOptions(face, 10 + (double)(k % 3), (uint32_t)(1 + k));
          o.languages = {"en", lang.name};
          TestPage page;
          if (RenderTestPage(m.utf8, o, &page, &error)) {
            Reading set;
            set.name = m.name + " " + face.name + " " + std::to_string((int)o.pointSize);
            // The truth comes from the page as set and not from m.truth, because the renderer is
            // restricted to the letters of the languages given and what it leaves out must not
            // count against the readers.
            set.truth = FoldTypographic(PlainText(page));
            set.grey = GreyPage(page);
            set.width = page.width;
            set.height = page.height;
            set.block = true;
            set.box = {page.block.left, page.block.top, page.block.right, page.block.bottom};
            readings.push_back(std::move(set));
          } else {
            // The groff page is already in readings, so it is still read and scored when the face
            // fails.
            fprintf(stderr, "eng20_languages: %s in %s: %s\n", m.name.c_str(), face.name.c_str(), error.c_str());
            ++failures;
          }
        }
        for (const Reading& r : readings) {
          double s = 0;
          const std::string read = ReadEngine(engine, r, linked, &s);
          Dump(dump, r.name, "truth", r.truth);
          Dump(dump, r.name, "eng20", read);
          // Indexed like builds; the entries of builds not run on this language stay empty and are
          // never scored.
          std::vector<std::string> olds(builds.size());
          std::vector<double> oldSeconds(builds.size());
          for (size_t b = 0; b < builds.size(); ++b)
            if (earlier[b]) {
              olds[b] = ReadEngine(earlier[b], r, builds[b].calls, &oldSeconds[b]);
              Dump(dump, r.name, builds[b].name, olds[b]);
            }
          std::string tread;
          double ts = 0;
          if (withTesseract) {
            TesseractPeer& t = r.block ? blockReader : pageReader;
            const double t0 = CpuSeconds();
            // Box takes top, bottom, left, right, while TOCRRECT was filled as left, top, right,
            // bottom; keep the fields named here.
            tread = FoldTypographic(r.block ? t.Read(r.grey, r.width, r.height,
                                                     Box{r.box.top, r.box.bottom, r.box.left, r.box.right})
                                            : t.Read(r.grey, r.width, r.height));
            ts = CpuSeconds() - t0;
            Dump(dump, r.name, "tesseract", tread);
          }
          // A page of which the engine hands out under half the characters lost them before recognition;
          // the whole pages it kept are scored apart as well, so that recognition shows beside layout.
          const size_t truthChars = CollapseBlanks(r.truth).size(), readChars = CollapseBlanks(read).size();
          // Doubling avoids the rounding of a halved count: of 3001 truth characters a reading of
          // 1500 is lost and one of 1501 is kept. Exactly half counts as kept.
          const bool lostPage = 2 * readChars < truthChars;
          if (lostPage) {
            snprintf(note, sizeof note, "# ENG20 read %zu of the %zu characters of %s\n", readChars, truthChars,
                     r.name.c_str());
            lost += note;
          }
          // operator[] makes the language's row on first use. One reading can feed two rows, so
          // the loop below adds the same scores to each.
          std::vector<Row*> rows{&(r.block ? faceRows : groffRows)[lang.name]};
          if (!r.block && !lostPage) rows.push_back(&keptRows[lang.name]);
          for (Row* row : rows) {
            row->eng20.Add(r.truth, read, s);
            for (size_t b = 0; b < builds.size(); ++b)
              if (earlier[b]) row->builds[builds[b].name].Add(r.truth, olds[b], oldSeconds[b]);
            if (withTesseract) row->tesseract.Add(r.truth, tread, ts);
          }
          // Progress goes to stderr, so stdout carries nothing but the table; -1 stands for a
          // tesseract that was not run.
          fprintf(stderr, "%s: ENG20 %.2f %%, tesseract %.2f %%\n", r.name.c_str(),
                  100 * eng20pages::CharErrorRate(r.truth, read),
                  withTesseract ? 100 * eng20pages::CharErrorRate(r.truth, tread) : -1.0);
        }
      }
    }
    // Each engine is closed by the build that opened it, since a handle means nothing to another
    // copy of the library.
    for (size_t b = 0; b < builds.size(); ++b)
      if (earlier[b]) builds[b].calls.exit(earlier[b]);
    linked.exit(engine);
  }
  rmdir(work);

  // The page names, resolution and reader modes in this head are fixed text. A change to
  // ManPageFiles, TypesetManPage or the readers' settings has to be repeated here, or the table
  // describes another run.
  std::string out =
      "# Western engine per-language benchmark: Debian manual pages (first page of each: coreutils ls, cp, df, dd,\n"
      "# mv; Italian: bash, readelf, strings, time, ldd), typeset by groff -Tps -mandoc on A4 and rasterised by ghostscript\n"
      "# at 300 dpi, truth from pdftotext -layout of the same PDF (code page 1252, typographic quotes and dashes as\n"
      "# ASCII). groff: whole pages, ENG20 through MVOCR_LayoutAnalyze + MVOCR_Recognize with English plus the\n"
      "# language set by MVOCR_SetActiveLanguage, tesseract 5 --oem 1 --psm 3 with the language's traineddata.\n"
      "# faces: the same texts set in the held-out test faces (10-12 pt, only the languages' letters), one truth\n"
      "# block read through MVOCR_RecognizeBlock and by tesseract --psm 6. One process, one core (tesseract\n"
      "# OMP_THREAD_LIMIT=1), rates in CPU seconds. accented: letters of code page 1252 with a mark, read with\n"
      "# their exact code (alignment of the collapsed texts). groff-kept: the groff pages of which ENG20 handed out\n"
      "# at least half the characters (the others lost their text in layout analysis; listed below the rows).\n"
      "# Made by: eng20_languages";
  if (validation) out += " --validation";
  if (!faces) out += " --no-faces";
  out += " --table " + table;
  // Each library appears as a placeholder carrying its build's name, not as the path that was
  // given.
  for (const auto& bp : buildPaths) out += " --engine " + bp.first + "=<libocrcore.so of " + bp.first + ">";
  if (validation)
    out += std::string("\n# validation set: the pages rm, mkdir, ln, chown, cat (Italian: size, strip, addr2line, ar, "
                       "which)") + (faces ? " and the validation faces" : " (no faces in this run)");
  if (!comment.empty()) out += " --comment ...\n# " + comment;
  out += "\n";
  out += "# set        lang pages  ENG20 CER %  WER %  pages/s  accented %   tesseract CER %  WER %  pages/s  accented %  "
         "accented letters\n";
  char line[320];
  double engineSeconds = 0, tessSeconds = 0;
  int enginePages = 0, tessPages = 0;
  const char* setNames[] = {"groff", "groff-kept", "faces"};
  // Runs parallel to setNames; the same index picks the label and the rows in both tables.
  std::map<std::string, Row>* sets[] = {&groffRows, &keptRows, &faceRows};
  for (int set = 0; set < 3; ++set) {
    std::map<std::string, Row>& rows = *sets[set];
    for (const std::string& name : order) {
      // Looking up a language without pages adds an empty row, which the next line skips; this
      // happens for faces under --no-faces or when every page of a language was lost.
      const Row& r = rows[name];
      if (!r.eng20.pages) continue;
      snprintf(line, sizeof line, "%-10s %-4s %5d  %11.2f %6.2f %8.2f %11.2f   %15.2f %6.2f %8.3f %11.2f  %16ld\n",
               setNames[set], name.c_str(), r.eng20.pages, r.eng20.Cer(), r.eng20.Wer(), r.eng20.Rate(),
               r.eng20.Accented(), r.tesseract.Cer(), r.tesseract.Wer(), r.tesseract.Rate(), r.tesseract.Accented(),
               r.eng20.accented.letters);
      out += line;
      if (sets[set] == &keptRows) continue;  // those pages are counted in the groff rows
      engineSeconds += r.eng20.seconds;
      enginePages += r.eng20.pages;
      tessSeconds += r.tesseract.seconds;
      tessPages += r.tesseract.pages;
    }
  }
  // Total pages over total seconds, so slow pages weigh by their time: 10 pages in 2 s against 10
  // in 20 s give 5 and 0.5 pages/s, or 10.0 times. The tests keep zero out of the divisions.
  if (withTesseract && tessSeconds > 0 && engineSeconds > 0) {
    snprintf(line, sizeof line, "# all pages: ENG20 %.2f pages/s, tesseract %.3f pages/s (%.1f times)\n",
             enginePages / engineSeconds, tessPages / tessSeconds, (enginePages / engineSeconds) / (tessPages / tessSeconds));
    out += line;
  }
  out += lost;
  if (!builds.empty()) {
    out += "# earlier builds on the same pages in the same run: CER % / accented letters read with their code %\n";
    out += "# set        lang letters    now CER  accented";
    for (const EngineBuild& b : builds) {
      snprintf(line, sizeof line, "  %10s CER  accented", b.name.c_str());
      out += line;
    }
    out += "\n";
    for (int set = 0; set < 3; ++set) {
      std::map<std::string, Row>& rows = *sets[set];
      for (const std::string& name : order) {
        const Row& r = rows[name];
        // Languages outside --engine-languages have no scores of earlier builds and get no line
        // here.
        if (r.builds.empty()) continue;
        snprintf(line, sizeof line, "%-10s %-4s %7ld %10.2f %9.2f", setNames[set], name.c_str(),
                 r.eng20.accented.letters, r.eng20.Cer(), r.eng20.Accented());
        out += line;
        for (const EngineBuild& b : builds) {
          const auto it = r.builds.find(b.name);
          if (it == r.builds.end()) continue;
          snprintf(line, sizeof line, "  %14.2f %9.2f", it->second.Cer(), it->second.Accented());
          out += line;
        }
        out += "\n";
      }
    }
  }
  // Printed before the table file is opened, so the results of a long run are still on stdout when
  // the file cannot be written.
  printf("%s", out.c_str());
  if (!table.empty()) {
    FILE* f = fopen(table.c_str(), "w");
    if (!f || fputs(out.c_str(), f) < 0) return 1;
    fclose(f);
  }
  // Pages that could not be typeset or set in a face make the exit code 1 although the table was
  // written from the others.
  return failures ? 1 : 0;
}
