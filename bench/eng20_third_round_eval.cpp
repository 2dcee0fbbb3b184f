// The Western engine's third-round re-cut measured by hand: on the touching set, how many true
// boundaries inside the re-cut stretch have a line of the block within 2 columns; on serif pages
// (TeX Gyre Termes, Linux Libertine, Latin Modern Roman), how many of the cuts that the serif-pair drop
// removes lie inside one letter (per-glyph boxes), with the dropped and kept counts per font; and the
// share of a page call the round takes when post-processing marks every weak character suspect, with
// the pages whose text the round changed (none while the choice among the cuts finds no characters).
//
//   eng20_third_round_eval [--touching] [--serif] [--time]   (all three without arguments)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "eng20_engine.h"
#include "region_text.h"
#include "test_pages.h"
#include "third_round.h"
#include "third_round_recut.h"
#include "touching_set.h"
#include "word_recognition.h"

using namespace eng20pages;

namespace {

struct Tally {
  long found = 0, all = 0;
};

double Pct(long a, long b) { return b ? 100.0 * a / b : 0.0; }

// Every touching segment as one suspect character of a word of its own, re-cut as the round does.
void TouchingSet(TGlobalData* g) {
  std::string error;
  const std::vector<TouchingSeg> set = TouchingSegments(&error);
  if (set.empty()) {
    fprintf(stderr, "touching set: %s\n", error.c_str());
    return;
  }
  std::map<std::string, Tally> byFace;
  Tally all;
  long blocks = 0, lines = 0;
  double seconds = 0;
  for (const TouchingSeg& ts : set) {
    const auto t0 = std::chrono::steady_clock::now();
    CSegData* block = RecutAsSuspect(g, ts.pixels, ts.width, ts.height, ts.wordHeight);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Tally& face = byFace[ts.face];
    for (const auto& bd : ts.boundaries) {
      const bool hit = BlockNearBoundary(block, bd.first, bd.second);
      face.found += hit;
      all.found += hit;
      ++face.all;
      ++all.all;
    }
    if (block) {
      ++blocks;
      lines += block->splitLines ? block->splitLines->nSize : 0;
    }
    DeleteCSegData(block);
  }
  printf("touching set: %zu segments, %ld blocks, %.2f lines per block, %.0f re-cuts/s\n", set.size(), blocks,
         blocks ? (double)lines / blocks : 0.0, seconds > 0 ? set.size() / seconds : 0.0);
  printf("  a line within 2 columns of the true boundary: %ld of %ld (%.1f%%)\n", all.found, all.all, Pct(all.found, all.all));
  for (auto& f : byFace) printf("  %-22s %4ld / %4ld  %5.1f%%\n", f.first.c_str(), f.second.found, f.second.all, Pct(f.second.found, f.second.all));
}

struct SerifFace {
  const char* name;
  const char* file;
};

// The column a cut crosses halfway down, on the page.
int CutColumn(const CSplitLine* l, int pageLeft) {
  const int row = (l->upperY + l->lowerY) / 2;
  return pageLeft + (l->leftEdge[row] + l->rightEdge[row] + 1) / 2;
}

// Inside exactly one glyph box, not in the overlap of two neighbours.
bool InsideOneLetter(const TruthWord& w, int x, int y) {
  int inside = 0;
  for (const TruthChar& c : w.chars)
    if (!c.ink.Empty() && x > c.ink.left && x < c.ink.right && y >= c.ink.top && y <= c.ink.bottom) ++inside;
  return inside == 1;
}

// Every component of every word of the serif pages cut as the round cuts a piece, the serif-pair drop
// run on its lines alone.
void SerifPages(TGlobalData* g) {
  const std::vector<SerifFace> faces = {
      {"TeX Gyre Termes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
      {"Linux Libertine", "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf"},
      {"Latin Modern Roman", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf"},
  };
  const std::string text = SampleText(3);
  printf("serif pages (SampleText(3), 300 dpi, 10 and 12 pt, tracked by 0 and -1 px):\n");
  long allDropped = 0, allInside = 0;
  for (const SerifFace& f : faces) {
    long dropped = 0, inside = 0, kept = 0, pieces = 0;
    for (double size : {10.0, 12.0})
      for (int px : {0, 1}) {
        RenderOptions o;
        o.fontFile = f.file;
        o.pointSize = size;
        o.ligatures = false;
        o.tracking = -1000.0 * px / (size * 300 / 72.0);
        TestPage page;
        std::string error;
        if (!RenderTestPage(text, o, &page, &error)) {
          fprintf(stderr, "%s: %s\n", f.name, error.c_str());
          continue;
        }
        for (const TruthLine& line : page.lines)
          for (const TruthWord& tw : line.words) {
            const Box& b = tw.box;
            const int W = b.right - b.left + 1, H = b.bottom - b.top + 1, rowBytes = (W + 7) / 8;
            if (W < 2 || H < 2) continue;
            std::vector<uint8_t> packed((size_t)rowBytes * H, 0);
            for (int y = 0; y < H; ++y)
              for (int x = 0; x < W; ++x)
                if (page.Ink(b.left + x, b.top + y)) packed[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x & 7));
            ResetForThirdRound(g);
            g->wordTop = 0;
            g->wordBottom = H - 1;
            ENG20CNCRec rec;
            if (!InitWordRec(&rec) || !GetBlocks(&rec, packed.data(), W, H, H / 4 + 1, g, 0)) {
              FreeCNCRec(&rec);
              continue;
            }
            std::vector<uint8_t> buffer((size_t)W * H, 0);
            for (int i = 0; i < rec.components.nSize; ++i) {
              ENG20BlockIndex* comp = (ENG20BlockIndex*)rec.components.pData[i];
              CSegData seg;
              CSegDataInit(&seg);
              seg.box = comp->box;
              if (!InitMem(&seg, buffer.data())) continue;
              GetAdjustData(&seg, *comp, 0);
              const int cw = seg.box.right - seg.box.left + 1;
              std::vector<VLINE> table((size_t)cw);
              edgeptstruct* outline = nullptr;
              if (GetLeftRightSide(&seg) && NewCutWork(&seg) && GetContour(&seg)) {
                edgeptstruct* poly = GetPolyOutline(&seg, &outline, g);
                if (poly) {
                  SearchPolyExtremum(poly, &seg, table.data(), g);
                  SearchSplitLine(&seg, g, 1);
                  ++pieces;
                  const int n = seg.splitLines->nSize;
                  std::vector<uint32_t> before((size_t)n);
                  for (int k = 0; k < n; ++k) before[k] = GetSplitLine(&seg, k)->flags;
                  DeleteSplitLine_SerifPairs(&seg, table.data(), 1, g);
                  for (int k = 0; k < n; ++k) {
                    CSplitLine* l = GetSplitLine(&seg, k);
                    if (before[k] & 2) continue;
                    if (!(l->flags & 2)) {
                      ++kept;
                      continue;
                    }
                    ++dropped;
                    const int x = CutColumn(l, b.left + seg.box.left);
                    const int y = b.top + seg.box.top + (l->upperY + l->lowerY) / 2;
                    const bool in = InsideOneLetter(tw, x, y);
                    inside += in;
                    if (!in && getenv("THIRD_ROUND_MISSES")) {
                      std::string codes;
                      for (const TruthChar& c : tw.chars)
                        if (x >= c.ink.left - 3 && x <= c.ink.right + 3) codes += (char)c.code;
                      printf("MISS %s %.0fpt %dpx x=%d near '%s'\n", f.name, size, px, x, codes.c_str());
                    }
                  }
                }
              }
              free(outline);
              CSegDataTerm(&seg);
            }
            FreeCNCRec(&rec);
          }
      }
    printf("  %-20s %6ld pieces searched, %5ld cuts kept, %5ld dropped as serif pairs, %5ld of them inside one letter (%.1f%%)\n",
           f.name, pieces, kept, dropped, inside, Pct(inside, dropped));
    allDropped += dropped;
    allInside += inside;
  }
  printf("  all faces: %ld of %ld dropped cuts inside one letter (%.1f%%)\n", allInside, allDropped, Pct(allInside, allDropped));
}

// The page call beside the round run again on its result, with every weak character marked suspect as
// post-processing's confidence pass marks it.
void PageShare(TGlobalData* g) {
  const std::string text = SampleText(4);
  const std::vector<std::string> fonts = {
      "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf",
      "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
  };
  double page = 0, round = 0, unmarkedRound = 0;
  long words = 0, marked = 0, pages = 0, changed = 0;
  for (const std::string& font : fonts)
    for (double size : {10.0, 12.0}) {
      RenderOptions o;
      o.fontFile = font;
      o.pointSize = size;
      TestPage p;
      std::string error;
      if (!RenderTestPage(text, o, &p, &error)) continue;
      _recblock block;
      block.box = {(int16_t)p.block.top, (int16_t)p.block.bottom, (int16_t)p.block.left, (int16_t)p.block.right};
      block.next = nullptr;
      std::vector<uint8_t> bits = p.bits;
      // As the engine's post-processing leaves the result today (no character marked suspect).
      auto t0 = std::chrono::steady_clock::now();
      _regioninfo* regions = MV_ENG20_RECOGIMG_ENGSTR(g, bits.data(), p.width, p.height, &block, nullptr, nullptr);
      page += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      t0 = std::chrono::steady_clock::now();
      RgnRecThirdRound(regions, nullptr, bits.data(), p.width, p.height, g);
      unmarkedRound += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      MV_ENG20_FREERGNINFO_ENGSTR(regions);
      regions = MV_ENG20_RECOGIMG_ENGSTR(g, bits.data(), p.width, p.height, &block, nullptr, nullptr);
      for (_regioninfo* r = regions; r; r = r->next)
        for (_lineinfo* l = r->lines; l; l = l->next)
          for (_wordinfo* w = l->words; w; w = w->next) {
            ++words;
            for (_charinfo* c = w->chars; c; c = c->next)
              if (c->count > 0 && c->dist[0] >= 101) c->flags |= kCharSuspect, ++marked;
          }
      const std::string before = RegionsText(regions);
      t0 = std::chrono::steady_clock::now();
      RgnRecThirdRound(regions, nullptr, bits.data(), p.width, p.height, g);
      round += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++pages;
      changed += RegionsText(regions) != before;
      MV_ENG20_FREERGNINFO_ENGSTR(regions);
    }
  printf("page share: %ld pages, %ld words; page calls %.3f s; the round again on their results as they are %.4f s "
         "(%.2f%% of page time), with the %ld weak characters marked suspect %.3f s (%.1f%%); text changed by the "
         "round on %ld pages\n",
         pages, words, page, unmarkedRound, Pct((long)(unmarkedRound * 1e6), (long)(page * 1e6)), marked, round,
         Pct((long)(round * 1e6), (long)(page * 1e6)), changed);
}

}  // namespace

int main(int argc, char** argv) {
  bool touching = argc == 1, serif = argc == 1, timing = argc == 1;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--touching")) touching = true;
    else if (!strcmp(argv[i], "--serif")) serif = true;
    else if (!strcmp(argv[i], "--time")) timing = true;
    else {
      fprintf(stderr, "usage: eng20_third_round_eval [--touching] [--serif] [--time]\n");
      return 2;
    }
  }
  TGlobalData* g = nullptr;
  if (MV_ENG20_Init(&g, ENG20LangList{{0, 0, 0}, 0}) != 0) {
    fprintf(stderr, "the engine cannot be created\n");
    return 1;
  }
  // The re-cut runs with the loose look-alike tables of the round, as RgnRecThirdRound sets them.
  Change2Loose_Sector(g);
  if (touching) TouchingSet(g);
  if (serif) SerifPages(g);
  Change2Strict_Sector(g);
  g->thirdRoundMode = 0;
  if (timing) PageShare(g);
  MV_ENG20_Term(g);
  return 0;
}
