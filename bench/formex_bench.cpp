// The ruled form path on A4 300 dpi forms drawn with ImageMagick (2480 x 3508, a 12 x 4 grid of
// 3-pixel rules with DejaVu text, level and turned by 1 degree): ListCut, with the page copy it
// erases outside the timing, against leptonica's morphological rule extraction (openings with
// 50 x 1 and 1 x 50 bricks) on the same page, on one core. The cell counts are reported.
// GetFormStructure, the whole entry point, on the ruled forms and on an A4 table without rules
// (6 columns, 30 rows of DejaVu text) beside tesseract's layout analysis of the same pages, which
// finds the table's blocks but no cells.
// GetFormStructure on 9000 x 9000 pages of 2 x 2 specks beside seg on the same page: a lattice of
// a million specks 9 pixels apart, and one of 1.8 million, 4 pixels apart in rows 8 apart, five
// rows to a group (the pattern whose joins once cost the square of the pieces).
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <string>

#include "docseg.h"
#include "formex_util.h"
#include "leptonica_rules.h"
#include "tesseract_layout.h"

namespace {

std::string FormOps(double angle) {
  std::string ops = "-stroke black -strokewidth 3 -fill none";
  const int xs[] = {200, 700, 1300, 1800, 2280};
  for (int r = 0; r <= 12; ++r) {
    int y = 300 + 230 * r;
    ops += " -draw \"line 200," + std::to_string(y) + " 2280," + std::to_string(y) + "\"";
  }
  for (int x : xs)
    ops += " -draw \"line " + std::to_string(x) + ",300 " + std::to_string(x) + "," +
           std::to_string(300 + 230 * 12) + "\"";
  ops += " -stroke none -fill black -font DejaVu-Sans -pointsize 40";
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 4; ++k)
      ops += " -annotate +" + std::to_string(xs[k] + 40) + "+" +
             std::to_string(300 + 230 * r + 130) + " 'Field " + std::to_string(r) + "." +
             std::to_string(k) + "'";
  if (angle != 0)
    ops += " -background white -rotate " + std::to_string(angle) + " -crop 2480x3508+0+0 +repage";
  return ops;
}

std::string UnruledOps() {
  std::string ops = "-fill black -font DejaVu-Sans -pointsize 40";
  const char* words[] = {"alpha", "Beta", "gamma", "42", "7.5", "delta", "Omega", "x9"};
  for (int r = 0; r < 30; ++r)
    for (int k = 0; k < 6; ++k)
      ops += " -draw \"text " + std::to_string(200 + 360 * k) + "," + std::to_string(400 + 90 * r) +
             " '" + words[(r * 3 + k * 5) % 8] + "'\"";
  return ops;
}

// Ruled level, ruled turned by 1 degree, unruled.
const std::vector<FormPage>& Forms() {
  static std::vector<FormPage> forms = [] {
    return DrawFormPages(
        {{2480, 3508, FormOps(0)}, {2480, 3508, FormOps(1.0)}, {2480, 3508, UnruledOps()}});
  }();
  return forms;
}

void BM_GetFormStructure(benchmark::State& state) {
  const FormPage& form = Forms()[state.range(0)];
  int cells = 0, rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FormPage p = form;
    state.ResumeTiming();
    SForm* f = nullptr;
    if (GetFormStructure(p.bits.data(), p.width, p.height, 0, &f)) {
      rows = f->rowCount;
      cells = 0;
      for (int row = 0; row < f->rowCount; ++row) cells += f->cellCounts[row];
      FreeFormStructure(&f);
    }
  }
  state.counters["rows"] = rows;
  state.counters["cells"] = cells;
}
BENCHMARK(BM_GetFormStructure)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TesseractAnalyseLayoutForm(benchmark::State& state) {
  const FormPage& p = Forms()[state.range(0)];
  PIX* pix = pixCreate(p.width, p.height, 8);
  for (int y = 0; y < p.height; ++y) {
    l_uint32* line = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
    for (int x = 0; x < p.width; ++x) SET_DATA_BYTE(line, x, p.ink(x, y) ? 0 : 255);
  }
  state.counters["blocks"] = RunTesseractLayout(state, pix, tesseract::RIL_BLOCK);
  pixDestroy(&pix);
}
BENCHMARK(BM_TesseractAnalyseLayoutForm)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FormexListCut(benchmark::State& state) {
  const FormPage& form = Forms()[state.range(0)];
  int cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FormPage p = form;
    state.ResumeTiming();
    RuledResult r;
    RunRuled(p, &r);
    cells = 0;
    for (int row = 0; row < r.form.rowCount; ++row) cells += r.form.cellCounts[row];
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_FormexListCut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same page as a leptonica PIX (1 = black in both).
PIX* ToPix(const FormPage& p) {
  PIX* pix = pixCreate(p.width, p.height, 1);
  l_uint32* data = pixGetData(pix);
  int wpl = pixGetWpl(pix);
  for (int y = 0; y < p.height; ++y) {
    l_uint32* line = data + (size_t)y * wpl;
    for (int x = 0; x < p.width; ++x)
      if (p.ink(x, y)) SET_DATA_BIT(line, x);
  }
  return pix;
}

void BM_LeptonicaOpenBrickRules(benchmark::State& state) {
  PIX* pix = ToPix(Forms()[state.range(0)]);
  TimeLeptonicaOpenBrickRules(state, pix);
  pixDestroy(&pix);
}
BENCHMARK(BM_LeptonicaOpenBrickRules)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 9000 x 9000 pages of 2 x 2 specks: dx apart across, dy apart down, a gap of 16 rows after every
// group of rows (none when group is 0).
FormPage SpeckPage(int dx, int dy, int group) {
  FormPage p;
  p.width = p.height = 9000;
  p.bits.assign((size_t)p.bpr() * p.height, 0);
  for (int y = 4, k = 0; y + 1 < p.height; y += dy, ++k) {
    if (group && k % group == group - 1) y += 16;
    if (y + 1 >= p.height) break;
    for (int x = 4; x + 1 < p.width; x += dx) p.fill(x, y, x + 1, y + 1);
  }
  return p;
}

const std::vector<FormPage>& SpeckPages() {
  static std::vector<FormPage> pages = {SpeckPage(9, 9, 0), SpeckPage(4, 8, 5)};
  return pages;
}

void BM_GetFormStructureSpecks(benchmark::State& state) {
  const FormPage& page = SpeckPages()[state.range(0)];
  for (auto _ : state) {
    state.PauseTiming();
    FormPage p = page;
    state.ResumeTiming();
    SForm* f = nullptr;
    if (GetFormStructure(p.bits.data(), p.width, p.height, 0, &f)) FreeFormStructure(&f);
  }
}
BENCHMARK(BM_GetFormStructureSpecks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SegSpecks(benchmark::State& state) {
  FormPage p = SpeckPages()[state.range(0)];
  int areas = 0;
  for (auto _ : state) {
    int io = 0;
    CArea* list = seg(p.bits.data(), p.width, p.height, 300, 0, io);
    areas = 0;
    for (CArea* a = list; a; a = a->next) ++areas;
    DelLink(list);
  }
  state.counters["areas"] = areas;
}
BENCHMARK(BM_SegSpecks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
