// The skew estimate on A4 300 dpi pages beside leptonica's pixFindSkew and the OCR engine's page
// skew estimate on the same pages, one call a page on one core. Before the timings, the rotated
// series: each page turned with ImageMagick (positive is clockwise) over -10 .. +10 degrees and
// thresholded back to 1 bit, the angle being the truth. The pages: the corpus's Latin one- and
// two-column pages, its horizontal Chinese pages and its ruled tables, a vertical Chinese page set
// with FreeType, a page of one long rule under a few lines of text, pages of Debian's typeset
// manuals (English, Simplified and Traditional Chinese, rendered by pdftoppm), two real pages (a
// printed and scanned article, a grey brochure scan) and each corpus text page "scanned"
// (blurred, speckled and thresholded again). The manual pages come in two sets kept apart: the
// validation pages, on which the skew steps were chosen, and the test pages, measured only. A real
// page's own turn is not known: both estimates read the level scan of the article as turned by
// 0.2 degrees, so its figures hold that offset. DOCSEG_SKEW_STEP sets the series' step in degrees
// (by default 0.1 up to 1 degree, 0.3 up to 3, 0.5 up to 10, both ways; 0 skips the series);
// DOCSEG_SKEW_ONLY=a,b keeps the pages whose names contain one of the words, so that the series
// can be shared among processes. Per kind: within 0.1 and 0.2 degrees, mean, 95th percentile and
// worst error, and the level pages read as level, beside pixFindSkew.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corpus_pages.h"
#include "Line.h"
#include "docseg.h"
#include "manual_pages.h"
#include "title_pages.h"

bool OcrcorePageSkew(const unsigned char* bits, int width, int height, double* deg);

namespace {

const char kCjk[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// A page of the series: its name, the level page as a P4 file, whether it counts as a text page
// for the goals (the one-rule page does not), and the set of a manual page ("validation" or
// "test"; empty for the others).
struct SeriesPage {
  std::string name, file;
  bool text;
  std::string set;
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
        out.push_back({name, file, true, ""});
    }
    // Vertical Chinese: two blocks of columns under a heading column, 12 points.
    ColumnBlockPage cp;
    std::string error;
    const std::string vfile = dir + "/vertical-zhcn-300dpi.pbm";
    if (MakeColumnBlockPage(kCjk, "Noto Sans CJK SC", ChineseTextOf("/usr/share/man/zh_CN/man1/ls.1.gz"), 300, 12, 2,
                            false, &cp, &error) &&
        WriteP4(cp.page, vfile))
      out.push_back({"vertical-zhcn-300dpi", vfile, true, ""});
    else
      fprintf(stderr, "vertical page: %s\n", error.c_str());
    // One long rule (3 pixels, 1,800 long) under five lines of the one-column page's body text,
    // the rest of the page blank.
    const std::string rfile = dir + "/onerule-en-300dpi.pbm";
    if (Run("zcat '" + std::string(DOCSEG_TEST_PAGES) + "/onecol-en-300dpi.pbm.gz' | convert pbm:- -fill white -stroke "
            "none -draw 'rectangle 0,0 2480,985' -draw 'rectangle 0,1245 2480,3508' -fill none -stroke black "
            "-strokewidth 3 -draw 'line 340,1500 2140,1500' -threshold 50% '" + rfile + "'"))
      out.push_back({"onerule-en-300dpi", rfile, false, ""});
    // Typeset manual pages.
    for (const manual_pages::ManualPage& m : manual_pages::kPages) {
      const std::string name = manual_pages::Name(m), file = dir + "/" + name + ".pbm";
      if (Run(manual_pages::RenderCommand(m) + " > '" + file + "'")) out.push_back({name, file, true, m.set});
    }
    // Real pages: a printed and scanned article (1-bit, 300 dpi) and a two-column brochure (grey
    // scan, 300 dpi, thresholded).
    const std::string real = "/work/shared/corpus/real";
    const std::string efile = dir + "/real-epson-300dpi.pbm";
    if (Run("pdfimages -png '" + real + "/epson.pdf' '" + dir + "/epson' && convert '" + dir +
            "/epson-000.png' -threshold 50% '" + efile + "'"))
      out.push_back({"real-epson-300dpi", efile, true, ""});
    const std::string lfile = dir + "/real-linn-300dpi.pbm";
    if (Run("convert '" + real + "/linn.png' -colorspace gray -threshold 55% '" + lfile + "'"))
      out.push_back({"real-linn-300dpi", lfile, true, ""});
    // Scanned: each corpus text page blurred, speckled and thresholded again, as a page that went
    // through paper and a scanner.
    const size_t clean = out.size();
    for (size_t i = 0; i < clean; i++) {
      if (!out[i].text || out[i].name.rfind("real-", 0) == 0 || !out[i].set.empty()) continue;
      const std::string name = "scanned-" + out[i].name, file = dir + "/" + name + ".pbm";
      if (Run("convert '" + out[i].file + "' -blur 0x1.1 -attenuate 0.4 +noise Gaussian -threshold 55% '" + file +
              "'"))
        out.push_back({name, file, true, ""});
    }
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
  int pages = 0, notFound = 0;
  std::vector<double> errors;
  void Add(const Measure& m, double truth) {
    pages++;
    if (!m.found) {
      notFound++;
      return;
    }
    errors.push_back(fabs(m.deg - truth));
  }
  void Add(const Figures& f) {
    pages += f.pages;
    notFound += f.notFound;
    errors.insert(errors.end(), f.errors.begin(), f.errors.end());
  }
  // Pages within e degrees; a page without an answer is not within.
  int Within(double e) const {
    int n = 0;
    for (double v : errors) n += v <= e + 1e-9;
    return n;
  }
  void Print(const char* who, const char* page) const {
    std::vector<double> e = errors;
    std::sort(e.begin(), e.end());
    double sum = 0;
    for (double v : e) sum += v;
    const double p95 = e.empty() ? 0 : e[std::min(e.size() - 1, (size_t)ceil(0.95 * e.size()) - 1)];
    const int n = pages ? pages : 1;
    printf("%-26s %-12s pages %3d  within 0.1 %5.1f%%  within 0.2 %5.1f%%  mean %.3f  p95 %.3f  worst %.3f deg  "
           "not found %5.1f%%\n",
           page, who, pages, 100.0 * Within(0.1) / n, 100.0 * Within(0.2) / n, e.empty() ? 0 : sum / e.size(), p95,
           e.empty() ? 0 : e.back(), 100.0 * notFound / n);
  }
};

// The turns of the series: 0 to 1 degree in steps of 0.1, on to 3 in steps of 0.3, on to 10 in
// steps of 0.5, both ways; DOCSEG_SKEW_STEP, when set, gives an even series instead.
std::vector<double> Angles() {
  std::vector<double> a;
  const char* env = getenv("DOCSEG_SKEW_STEP");
  if (env) {
    const double step = atof(env);
    if (step > 0)
      for (double d = -10; d <= 10 + 1e-9; d += step) a.push_back(d);
    return a;
  }
  std::vector<double> half;
  for (int i = 1; i <= 10; i++) half.push_back(0.1 * i);
  for (double d = 1.3; d <= 3 + 1e-9; d += 0.3) half.push_back(d);
  for (double d = 3.5; d <= 10 + 1e-9; d += 0.5) half.push_back(d);
  a.push_back(0);
  for (double d : half) {
    a.push_back(d);
    a.push_back(-d);
  }
  return a;
}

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
  const std::vector<double> angles = Angles();
  if (angles.empty()) return;
  printf("Rotated series: %zu turns from -10 to 10 deg; goals on text pages within +-7 deg; level pages read as "
         "level (|rise| <= 2 of 2000, 0.06 deg) counted apart\n",
         angles.size());
  Figures allOurs, allLept, allOcr, allSteepOurs, allSteepLept;
  int allLevel = 0, allLevelOurs = 0, allLevelLept = 0;
  // The manual pages' two sets, each summed apart.
  struct Kind {
    Figures ours, lept, ocr;
    int level = 0, levelOurs = 0, levelLept = 0;
  };
  std::map<std::string, Kind> sets;
  const char* only = getenv("DOCSEG_SKEW_ONLY");
  for (const SeriesPage& page : Series()) {
    if (only && !Chosen(page.name, only)) continue;
    Figures ours, lept, ocr, steepOurs, steepLept;
    int level = 0, levelOurs = 0, levelLept = 0;
    for (double deg : angles) {
      std::vector<uint8_t> pbm = Turned(page, deg);
      CorpusPage p;
      if (!ParseP4Page(pbm, &p)) continue;
      int r = 0, rise = 0;
      const Measure m = DocsegSkew(p, &r, &rise);
      const Measure l = LeptSkew(pbm);
      if (fabs(deg) <= 7 + 1e-9) {
        ours.Add(m, deg);
        lept.Add(l, deg);
        ocr.Add(OcrcoreSkew(p, deg), deg);
      } else {
        steepOurs.Add(m, deg);
        steepLept.Add(l, deg);
      }
      if (fabs(deg) < 1e-9) {
        level++;
        levelOurs += r == 0 && abs(rise) <= 2;
        levelLept += l.found && fabs(l.deg) <= 0.06;
      }
      if (getenv("DOCSEG_SKEW_EACH"))
        printf("  %s %+.2f: result %d rise %d -> %+.3f  pixFindSkew %+.3f\n", page.name.c_str(), deg, r, rise, m.deg,
               l.deg);
    }
    ours.Print("skew", page.name.c_str());
    lept.Print("pixFindSkew", page.name.c_str());
    ocr.Print("ocrcore", page.name.c_str());
    steepOurs.Print("skew >7", page.name.c_str());
    steepLept.Print("pixFind >7", page.name.c_str());
    printf("%-26s level page read as level: skew %d of %d, pixFindSkew %d of %d\n", page.name.c_str(), levelOurs,
           level, levelLept, level);
    if (!page.set.empty()) {
      Kind& k = sets[page.set];
      k.ours.Add(ours);
      k.lept.Add(lept);
      k.ocr.Add(ocr);
      k.level += level;
      k.levelOurs += levelOurs;
      k.levelLept += levelLept;
    }
    if (page.text) {
      allOurs.Add(ours);
      allLept.Add(lept);
      allOcr.Add(ocr);
      allSteepOurs.Add(steepOurs);
      allSteepLept.Add(steepLept);
      allLevel += level;
      allLevelOurs += levelOurs;
      allLevelLept += levelLept;
    }
    fflush(stdout);
  }
  for (auto& [set, k] : sets) {
    const std::string name = "manual " + set;
    k.ours.Print("skew", name.c_str());
    k.lept.Print("pixFindSkew", name.c_str());
    k.ocr.Print("ocrcore", name.c_str());
    printf("%-26s level pages read as level: skew %d of %d, pixFindSkew %d of %d\n", name.c_str(), k.levelOurs,
           k.level, k.levelLept, k.level);
  }
  allOurs.Print("skew", "all text pages");
  allLept.Print("pixFindSkew", "all text pages");
  allOcr.Print("ocrcore", "all text pages");
  allSteepOurs.Print("skew >7", "all text pages");
  allSteepLept.Print("pixFind >7", "all text pages");
  printf("%-26s level pages read as level: skew %d of %d, pixFindSkew %d of %d\n", "all text pages", allLevelOurs,
         allLevel, allLevelLept, allLevel);
}

// GetFormSkew on a rule 2,000 pixels long of 1, 2 and 3 pixels, and on a ruled grid of 3-pixel
// rules, each turned by 0.1 to 3 degrees both ways: the share within 1/800 (0.07 degrees) and
// the worst error, a rule that gives no answer counted as not within.
void FormSkewSeries() {
  const double turns[] = {0.1, 0.3, 0.5, 1, 1.5, 2, 2.5, 3};
  const std::string dir = Folder();
  for (int kind = 0; kind < 4; kind++) {
    int n = 0, within = 0, none = 0;
    double worst = 0;
    for (double t : turns)
      for (double deg : {t, -t}) {
        std::string ops;
        if (kind < 3) {
          ops = "-stroke black -strokewidth " + std::to_string(kind + 1) + " -draw 'line 100,350 2100,350'";
        } else {
          ops = "-stroke black -strokewidth 3 -fill none";
          for (int y = 100; y <= 600; y += 100) ops += " -draw 'line 100," + std::to_string(y) + " 2100," + std::to_string(y) + "'";
          for (int x = 100; x <= 2100; x += 400) ops += " -draw 'line " + std::to_string(x) + ",100 " + std::to_string(x) + ",600'";
        }
        char rot[64];
        snprintf(rot, sizeof rot, " -background white -rotate %.2f", deg);
        const std::string file = dir + "/formskew.pbm";
        if (!Run("convert -size 2200x700 xc:white " + ops + rot + " -threshold 50% '" + file + "'")) continue;
        FILE* f = fopen(file.c_str(), "rb");
        std::vector<uint8_t> data;
        uint8_t buf[1 << 16];
        size_t got;
        while (f && (got = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + got);
        if (f) fclose(f);
        CorpusPage p;
        if (!ParseP4Page(data, &p)) continue;
        int dx = 0, dy = 0;
        n++;
        if (!formex::GetFormSkew(p.bits.data(), p.lineBytes * 8, p.height, 0, dx, dy) || dx == 0) {
          none++;
          continue;
        }
        const double err = fabs(atan2((double)dy, (double)dx) * 180 / M_PI - deg);
        within += err <= 0.07;
        worst = std::max(worst, err);
      }
    printf("GetFormSkew %-16s turns %2d  within 0.07 deg %5.1f%%  worst %.3f deg  no answer %d\n",
           kind < 3 ? (std::to_string(kind + 1) + "-pixel rule").c_str() : "3-pixel grid", n, n ? 100.0 * within / n : 0,
           worst, none);
  }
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
  if (!getenv("DOCSEG_SKEW_ONLY")) FormSkewSeries();
  RotatedSeries();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Run("rm -rf '" + Folder() + "'");
  return 0;
}
