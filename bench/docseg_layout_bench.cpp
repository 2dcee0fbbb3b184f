// Middle steps of libdocseg's segmentation on an A4 300 dpi corpus page (2480 x 3508): the page
// frame, the character height and the line-gap estimate on the quarter-scale map; and the reading
// order of 1,000 to 10,000 regions against the plain n x (n + 1) precedence table (the table needs
// 4 n^2 bytes: 400 MB at 10,000 regions, so it runs up to 5,000). Extra memory is a counter.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "corpus_pages.h"

namespace {

// The page is read once, on the first call, and shared by the benchmarks here; they reach it
// during setup, so the file read stays out of the timings.
const CorpusPage& Page() {
  static CorpusPage page = [] {
    CorpusPage p;
    const std::string file = std::string(DOCSEG_TEST_PAGES) + "/twocol-en-300dpi.pbm.gz";
    if (!ReadCorpusPage(file, &p)) fprintf(stderr, "cannot read %s\n", file.c_str());
    return p;
  }();
  return page;
}

// DocInit sets up a Doc in raw storage, so the destructor must be called by hand before the
// storage goes back through operator delete. The bits are a copy, which keeps the shared page
// unchanged whatever a step does to its map.
struct PageDoc {
  Doc* d;
  PageDoc() {
    const CorpusPage& p = Page();
    d = static_cast<Doc*>(operator new(sizeof(Doc)));
    DocInit(*d);
    d->nDpi = 300;
    uint8_t* bits = (uint8_t*)docseg_malloc(p.bits.size());
    memcpy(bits, p.bits.data(), p.bits.size());
    // The frame's ends are inclusive: 0 to 2479 across and 0 to 3507 down for a 2480 x 3508 page.
    d->PageMap = MAPINFO{p.width, p.height, p.lineBytes, 0, p.width - 1, 0, p.height - 1, bits, (int)p.bits.size()};
  }
  ~PageDoc() {
    d->~Doc();
    operator delete(d);
  }
};

void BM_Frame(benchmark::State& state) {
  PageDoc pd;
  for (auto _ : state) benchmark::DoNotOptimize(pd.d->GetFrame(pd.d->PageMap, 5));
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

void BM_FontHeight(benchmark::State& state) {
  PageDoc pd;
  CNCRec rec;
  rec.CreateNCRec(pd.d->PageMap.pBits, pd.d->PageMap.nWidth, pd.d->PageMap.nHeight);
  rec.RecNameCard();
  int h = 0;
  for (auto _ : state) benchmark::DoNotOptimize(pd.d->GetFont(rec, h));
  state.counters["h"] = h;
}
BENCHMARK(BM_FontHeight)->Unit(benchmark::kMicrosecond);

void BM_LineGap(benchmark::State& state) {
  PageDoc pd;
  CNCRec rec;
  rec.CreateNCRec(pd.d->PageMap.pBits, pd.d->PageMap.nWidth, pd.d->PageMap.nHeight);
  rec.RecNameCard();
  int h = 0;
  // Untimed preparation in dependency order: the height found on the labelled page is set before
  // the map is compressed, and the small map is framed before its gaps are measured.
  pd.d->GetFont(rec, h);
  pd.d->SetFontHeight(h);
  pd.d->CompressMap();
  pd.d->GetFrame(pd.d->SmallMap, 1);
  for (auto _ : state) benchmark::DoNotOptimize(pd.d->GetLineGap(pd.d->SmallMap));
  state.counters["hgap"] = pd.d->nHLineGap;
  state.counters["vgap"] = pd.d->nVLineGap;
}
BENCHMARK(BM_LineGap)->Unit(benchmark::kMillisecond);

std::vector<CRect> Boxes(int n) {
  // Seeding with n gives both ordering benchmarks the same boxes at the same size.
  std::mt19937 rng(n);
  std::uniform_int_distribution<int> pos(0, 2400), len(10, 400);
  std::vector<CRect> b;
  for (int i = 0; i < n; i++) {
    const int l = pos(rng), t = pos(rng);
    b.push_back(CRect(l, t, l + len(rng), t + len(rng) / 8));
  }
  return b;
}

void BM_RectOrder(benchmark::State& state) {
  const std::vector<CRect> boxes = Boxes((int)state.range(0));
  for (auto _ : state) {
    // Each round orders a freshly built array, and building it is not timed. The array is
    // destroyed with the clock running, so its release counts.
    state.PauseTiming();
    CRegionArray a;
    for (const CRect& r : boxes) a.Add(NewRegion(r, CRegion::HTEXT));
    state.ResumeTiming();
    a.RectOrder(1);
  }
  state.counters["extra_bytes"] = (double)boxes.size() * (16 + 4 + 8);
}
BENCHMARK(BM_RectOrder)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The plain table ordering, as the precedence table would hold it.
void BM_RectOrderTable(benchmark::State& state) {
  const std::vector<CRect> b = Boxes((int)state.range(0));
  const int n = (int)b.size();
  for (auto _ : state) {
    // Cell (i, j) is 1 when i must precede j; the extra column n counts the predecessors of a row
    // that are not yet placed.
    std::vector<int> t((size_t)n * (n + 1), 0);
    auto at = [&](int i, int j) -> int& { return t[(size_t)i * (n + 1) + j]; };
    for (int i = 0; i < n; i++)
      for (int j = i + 1; j < n; j++)
        if (b[i].left <= b[j].right && b[j].left <= b[i].right) {
          // Boxes that overlap across are ordered by top; at equal tops the later index goes
          // first.
          if (b[i].top < b[j].top) at(i, j) = 1, at(j, n)++;
          else at(j, i) = 1, at(i, n)++;
        }
    // Each pass places the leftmost box with no predecessor left. Precedence follows top, then
    // falling index, so it has no cycle and a candidate exists in each pass. The -1 keeps a placed
    // box from being picked again.
    for (int p = 0; p < n; p++) {
      int best = -1;
      for (int i = 0; i < n; i++)
        if (at(i, n) == 0 && (best < 0 || b[i].left < b[best].left)) best = i;
      at(best, n) = -1;
      for (int j = 0; j < n; j++)
        if (at(best, j)) at(j, n)--;
    }
    benchmark::DoNotOptimize(t.data());
  }
  state.counters["extra_bytes"] = 4.0 * n * (n + 1);
}
BENCHMARK(BM_RectOrderTable)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
