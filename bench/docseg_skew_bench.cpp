// The skew estimate on A4 300 dpi pages beside leptonica's pixFindSkew and the OCR engine's page
// skew estimate on the same pages, one call a page on one core. Before the timings, the rotated
// series: each page turned with ImageMagick (positive is clockwise) over -8 .. +8 degrees and
// thresholded back to 1 bit, the angle being the truth. The pages: the corpus's Latin one- and
// two-column pages, its horizontal Chinese pages and its ruled tables, a vertical Chinese page set
// with FreeType, and a page of one long rule under a few lines of text. DOCSEG_SKEW_STEP sets the
// series' step in degrees (default 0.25; 0 skips the series); DOCSEG_SKEW_ONLY=a,b keeps the pages
// whose names contain one of the words, so that the series can be shared among processes.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "corpus_pages.h"
#include "docseg.h"
#include "title_pages.h"

bool OcrcorePageSkew(const unsigned char* bits, int width, int height, double* deg);

namespace {

const char kCjk[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// A page of the series: its name, the level page as a P4 file, and whether it counts as a text
// page for the goals (the one-rule page does not).
struct SeriesPage {
  std::string name, file;
  bool text;
};

std::string Folder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/docseg_skew_bench.XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

bool WriteP4(const CorpusPage& p, const std::string& path) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fprintf(f, "P4\n%d %d\n", p.width, p.height);
  const bool ok = fwrite(p.bits.data(), 1, p.bits.size(), f) == p.bits.size();
  return fclose(f) == 0 && ok;
}

bool Run(const std::string& cmd) { return system(cmd.c_str()) == 0; }

// The level pages, written once into the bench's folder.
std::vector<SeriesPage>& Series() {
  static std::vector<SeriesPage> pages = [] {
    std::vector<SeriesPage> out;
    const std::string dir = Folder();
    for (const char* name :
         {"onecol-en-300dpi", "twocol-en-300dpi", "onecol-zhcn-300dpi", "twocol-zhtw-300dpi", "tables-en-300dpi"}) {
      const std::string file = dir + "/" + name + ".pbm";
      if (Run("zcat '" + std::string(DOCSEG_TEST_PAGES) + "/" + name + ".pbm.gz' > '" + file + "'"))
        out.push_back({name, file, true});
    }
    // Vertical Chinese: two blocks of columns under a heading column, 12 points.
    ColumnBlockPage cp;
    std::string error;
    const std::string vfile = dir + "/vertical-zhcn-300dpi.pbm";
    if (MakeColumnBlockPage(kCjk, "Noto Sans CJK SC", ChineseTextOf("/usr/share/man/zh_CN/man1/ls.1.gz"), 300, 12, 2,
                            false, &cp, &error) &&
        WriteP4(cp.page, vfile))
      out.push_back({"vertical-zhcn-300dpi", vfile, true});
    else
      fprintf(stderr, "vertical page: %s\n", error.c_str());
    // One long rule (3 pixels, 1,800 long) under five lines of the one-column page's body text,
    // the rest of the page blank.
    const std::string rfile = dir + "/onerule-en-300dpi.pbm";
    if (Run("zcat '" + std::string(DOCSEG_TEST_PAGES) + "/onecol-en-300dpi.pbm.gz' | convert pbm:- -fill white -stroke "
            "none -draw 'rectangle 0,0 2480,985' -draw 'rectangle 0,1245 2480,3508' -fill none -stroke black "
            "-strokewidth 3 -draw 'line 340,1500 2140,1500' -threshold 50% '" + rfile + "'"))
      out.push_back({"onerule-en-300dpi", rfile, false});
    return out;
  }();
  return pages;
}

// The page turned by deg as a P4 file; empty when ImageMagick fails.
std::vector<uint8_t> Turned(const SeriesPage& page, double deg) {
  char a[32];
  snprintf(a, sizeof a, "%.2f", deg);
  const std::string cmd = "convert '" + page.file + "' -background white -rotate " + a + " -threshold 50% pbm:-";
  std::vector<uint8_t> out;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return out;
  uint8_t buf[1 << 16];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  pclose(f);
  return out;
}

struct Measure {
  bool found;
  double deg;
};

Measure DocsegSkew(CorpusPage& p, int* result = nullptr, int* rise = nullptr) {
  int run = 0, r_ = 0, third = 0;
  const int r = skew(p.bits.data(), nullptr, p.width, p.height, 300, &run, &r_, &third);
  if (result) *result = r;
  if (rise) *rise = r_;
  return {r == 0, r == 0 ? atan2((double)r_, (double)run) * 180 / M_PI : 0};
}

// leptonica's angle is the rotation that deskews, of the opposite sense to the truth here.
Measure LeptSkew(const std::vector<uint8_t>& pbm) {
  PIX* pix = pixReadMemPnm(pbm.data(), pbm.size());
  float angle = 0, conf = 0;
  const bool ok = pix && pixFindSkew(pix, &angle, &conf) == 0 && conf > 0;
  pixDestroy(&pix);
  return {ok, ok ? -(double)angle : 0};
}

// The engine answers a slope of 0 when it is unsure; that counts as not found except on a level
// page.
Measure OcrcoreSkew(const CorpusPage& p, double truth) {
  double deg = 0;
  const bool ok = OcrcorePageSkew(p.bits.data(), p.width, p.height, &deg);
  return {ok && (deg != 0 || fabs(truth) < 1e-9), deg};
}

struct Figures {
  int pages = 0, within = 0, notFound = 0;
  double absErr = 0;
  void Add(const Measure& m, double truth) {
    pages++;
    if (!m.found) {
      notFound++;
      return;
    }
    const double e = fabs(m.deg - truth);
    absErr += e;
    within += e <= 0.2;
  }
  void Add(const Figures& f) {
    pages += f.pages;
    within += f.within;
    notFound += f.notFound;
    absErr += f.absErr;
  }
  void Print(const char* who, const char* page) const {
    const int found = pages - notFound;
    printf("%-22s %-12s pages %3d  within 0.2 deg %5.1f%% (%d)  mean |err| %.3f deg (sum %.3f)  not found %5.1f%% (%d)\n",
           page, who, pages, 100.0 * within / (pages ? pages : 1), within, found ? absErr / found : 0, absErr,
           100.0 * notFound / (pages ? pages : 1), notFound);
  }
};

bool Chosen(const std::string& name, const std::string& words) {
  for (size_t at = 0; at <= words.size();) {
    size_t end = words.find(',', at);
    if (end == std::string::npos) end = words.size();
    if (end > at && name.find(words.substr(at, end - at)) != std::string::npos) return true;
    at = end + 1;
  }
  return false;
}

void RotatedSeries() {
  const char* env = getenv("DOCSEG_SKEW_STEP");
  const double step = env ? atof(env) : 0.25;
  if (step <= 0) return;
  printf("Rotated series, step %.2f deg; text pages within +-7 deg; beyond, rise 0 with result 0 expected\n", step);
  Figures allOurs, allLept, allOcr;
  const char* only = getenv("DOCSEG_SKEW_ONLY");
  for (const SeriesPage& page : Series()) {
    if (only && !Chosen(page.name, only)) continue;
    Figures ours, lept, ocr;
    int steepZero = 0, steep = 0, level = 0, levelOk = 0;
    for (double deg = -8; deg <= 8 + 1e-9; deg += step) {
      std::vector<uint8_t> pbm = Turned(page, deg);
      CorpusPage p;
      if (!ParseP4Page(pbm, &p)) continue;
      int r = 0, rise = 0;
      const Measure m = DocsegSkew(p, &r, &rise);
      if (fabs(deg) <= 7 + 1e-9) {
        ours.Add(m, deg);
        lept.Add(LeptSkew(pbm), deg);
        ocr.Add(OcrcoreSkew(p, deg), deg);
      } else if (fabs(deg) >= 7.25 - 1e-9) {
        steep++;
        steepZero += r == 0 && rise == 0;
      }
      if (fabs(deg) < 1e-9) {
        level++;
        levelOk += r == 0 && abs(rise) <= 2;
      }
      if (getenv("DOCSEG_SKEW_EACH"))
        printf("  %s %+.2f: result %d rise %d -> %+.3f\n", page.name.c_str(), deg, r, rise, m.deg);
    }
    ours.Print("skew", page.name.c_str());
    lept.Print("pixFindSkew", page.name.c_str());
    ocr.Print("ocrcore", page.name.c_str());
    printf("%-22s beyond 7 deg: rise 0 with result 0 on %d of %d; level page |rise| <= 2: %d of %d\n",
           page.name.c_str(), steepZero, steep, levelOk, level);
    if (page.text) {
      allOurs.Add(ours);
      allLept.Add(lept);
      allOcr.Add(ocr);
    }
    fflush(stdout);
  }
  allOurs.Print("skew", "all text pages");
  allLept.Print("pixFindSkew", "all text pages");
  allOcr.Print("ocrcore", "all text pages");
}

struct Corpus {
  std::vector<CorpusPage> pages;
  std::vector<std::vector<uint8_t>> pbm;
  std::vector<std::string> names;
  Corpus() {
    for (const SeriesPage& s : Series()) {
      std::vector<uint8_t> f = Turned(s, 1.5);
      CorpusPage p;
      if (!ParseP4Page(f, &p)) continue;
      pages.push_back(p);
      pbm.push_back(f);
      names.push_back(s.name);
    }
  }
};

Corpus& Pages() {
  static Corpus c;
  return c;
}

void BM_DocsegSkew(benchmark::State& state) {
  Corpus& c = Pages();
  if ((size_t)state.range(0) >= c.pages.size()) return state.SkipWithError("no page");
  CorpusPage& p = c.pages[(size_t)state.range(0)];
  Measure m{};
  for (auto _ : state) m = DocsegSkew(p);
  state.counters["deg"] = m.deg;
  state.counters["pages/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(c.names[(size_t)state.range(0)]);
}
BENCHMARK(BM_DocsegSkew)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_LeptonicaFindSkew(benchmark::State& state) {
  Corpus& c = Pages();
  if ((size_t)state.range(0) >= c.pages.size()) return state.SkipWithError("no page");
  std::vector<uint8_t>& f = c.pbm[(size_t)state.range(0)];
  PIX* pix = pixReadMemPnm(f.data(), f.size());
  float angle = 0, conf = 0;
  for (auto _ : state) pixFindSkew(pix, &angle, &conf);
  pixDestroy(&pix);
  state.counters["deg"] = -angle;
  state.counters["pages/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(c.names[(size_t)state.range(0)]);
}
BENCHMARK(BM_LeptonicaFindSkew)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_OcrcorePageSkew(benchmark::State& state) {
  Corpus& c = Pages();
  if ((size_t)state.range(0) >= c.pages.size()) return state.SkipWithError("no page");
  CorpusPage& p = c.pages[(size_t)state.range(0)];
  double deg = 0;
  for (auto _ : state) OcrcorePageSkew(p.bits.data(), p.width, p.height, &deg);
  state.counters["deg"] = deg;
  state.counters["pages/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(c.names[(size_t)state.range(0)]);
}
BENCHMARK(BM_OcrcorePageSkew)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setLeptDebugOK(0);
  RotatedSeries();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Run("rm -rf '" + Folder() + "'");
  return 0;
}
