// The skew estimate on A4 300 dpi corpus pages beside leptonica's pixFindSkew on the same pages,
// one call a page on one core; before the timings, the rotated series: each page turned with
// ImageMagick (positive is clockwise) over -8 .. +8 degrees and thresholded back to 1 bit, the
// angle being the truth. DOCSEG_SKEW_STEP sets the series' step in degrees (default 0.25; 0 skips
// the series).
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "corpus_pages.h"
#include "docseg.h"

namespace {

const char* const kPages[] = {"onecol-en-300dpi", "twocol-en-300dpi", "onecol-zhcn-300dpi", "twocol-zhtw-300dpi",
                              "tables-en-300dpi"};

// The page turned by deg as a P4 file; empty when ImageMagick fails.
std::vector<uint8_t> Turned(const std::string& name, double deg) {
  char a[32];
  snprintf(a, sizeof a, "%.2f", deg);
  const std::string cmd = "zcat '" + std::string(DOCSEG_TEST_PAGES) + "/" + name +
                          ".pbm.gz' | convert pbm:- -background white -rotate " + a + " -threshold 50% pbm:-";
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

Measure DocsegSkew(CorpusPage& p) {
  int run = 0, rise = 0, third = 0;
  const int r = skew(p.bits.data(), nullptr, p.width, p.height, 300, &run, &rise, &third);
  return {r == 0, r == 0 ? atan2((double)rise, (double)run) * 180 / M_PI : 0};
}

// leptonica's angle is the rotation that deskews, of the opposite sense to the truth here.
Measure LeptSkew(const std::vector<uint8_t>& pbm) {
  PIX* pix = pixReadMemPnm(pbm.data(), pbm.size());
  float angle = 0, conf = 0;
  const bool ok = pix && pixFindSkew(pix, &angle, &conf) == 0 && conf > 0;
  pixDestroy(&pix);
  return {ok, ok ? -(double)angle : 0};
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
  void Print(const char* who, const char* page) const {
    const int found = pages - notFound;
    printf("%-20s %-10s pages %3d  within 0.2 deg %5.1f%%  mean |err| %.3f deg  not found %5.1f%%\n", page, who, pages,
           100.0 * within / (pages ? pages : 1), found ? absErr / found : 0, 100.0 * notFound / (pages ? pages : 1));
  }
};

void RotatedSeries() {
  const char* env = getenv("DOCSEG_SKEW_STEP");
  const double step = env ? atof(env) : 0.25;
  if (step <= 0) return;
  printf("Rotated series, step %.2f deg; text pages within +-7 deg; beyond, rise 0 with result 0 expected\n", step);
  for (const char* name : kPages) {
    Figures ours, lept;
    int steepZero = 0, steep = 0, level = 0, levelOk = 0;
    for (double deg = -8; deg <= 8 + 1e-9; deg += step) {
      std::vector<uint8_t> pbm = Turned(name, deg);
      CorpusPage p;
      if (!ParseP4Page(pbm, &p)) continue;
      int run = 0, rise = 0, third = 0;
      const int r = skew(p.bits.data(), nullptr, p.width, p.height, 300, &run, &rise, &third);
      const Measure m = {r == 0, r == 0 ? atan2((double)rise, (double)run) * 180 / M_PI : 0};
      if (fabs(deg) <= 7 + 1e-9) {
        ours.Add(m, deg);
        lept.Add(LeptSkew(pbm), deg);
      } else if (fabs(deg) >= 7.25 - 1e-9) {
        steep++;
        steepZero += r == 0 && rise == 0;
      }
      if (fabs(deg) < 1e-9) {
        level++;
        levelOk += r == 0 && abs(rise) <= 2;
      }
    }
    ours.Print("skew", name);
    lept.Print("pixFindSkew", name);
    printf("%-20s beyond 7 deg: rise 0 with result 0 on %d of %d; level page |rise| <= 2: %d of %d\n", name, steepZero,
           steep, levelOk, level);
  }
}

struct Corpus {
  std::vector<CorpusPage> pages;
  std::vector<std::vector<uint8_t>> pbm;
  Corpus() {
    for (const char* name : kPages) {
      std::vector<uint8_t> f = Turned(name, 1.5);
      CorpusPage p;
      if (!ParseP4Page(f, &p)) continue;
      pages.push_back(p);
      pbm.push_back(f);
    }
  }
};

Corpus& Pages() {
  static Corpus c;
  return c;
}

void BM_DocsegSkew(benchmark::State& state) {
  CorpusPage& p = Pages().pages.at((size_t)state.range(0));
  Measure m{};
  for (auto _ : state) m = DocsegSkew(p);
  state.counters["deg"] = m.deg;
  state.counters["pages/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(kPages[state.range(0)]);
}
BENCHMARK(BM_DocsegSkew)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_LeptonicaFindSkew(benchmark::State& state) {
  std::vector<uint8_t>& f = Pages().pbm.at((size_t)state.range(0));
  PIX* pix = pixReadMemPnm(f.data(), f.size());
  float angle = 0, conf = 0;
  for (auto _ : state) pixFindSkew(pix, &angle, &conf);
  pixDestroy(&pix);
  state.counters["deg"] = -angle;
  state.counters["pages/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
  state.SetLabel(kPages[state.range(0)]);
}
BENCHMARK(BM_LeptonicaFindSkew)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setLeptDebugOK(0);
  RotatedSeries();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
