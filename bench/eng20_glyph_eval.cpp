// The Western classifier alone on isolated glyphs of faces it was not trained on: per face and
// database, top-1 by representative class and by exact code, top-10, whether the 20-cluster walk
// (or the narrow path) reaches a template of the true class, and the distance calibration (the
// right class's first distance, the nearest other class, and the share of right readings whose
// candidate measure stays under 60), with the percentiles of both distances over all faces.
//
//   eng20_glyph_eval [--test] [--noto DIR] [--font NAME=FILE]... [--sizes 8,9,...,14] [--dpi 300]
//                    [--databases 101,103,...] [--misreads]
//
// Faces: the validation faces of fonts-noto-core and fonts-noto-mono by default (DIR defaults to
// their install folder), the test faces with --test, or the --font files. Each database is read with
// English loaded beside it, as a page in that language is; its codes are the ones it holds that the
// face draws. The measure is taken as the word recogniser takes it (CheckMeasure, line rules off) on
// the glyph set alone in a word as tall as its em. With --misreads every glyph whose first candidate is
// of another class is listed (face, size, code read as code, its distance and the right class's, -1
// when the right class is not among the candidates).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comma_list.h"
#include "augment.h"
#include "eng20_api.h"
#include "eng20_classifier.h"
#include "eng20_engine.h"
#include "eng20_features.h"
#include "render.h"
#include "segdata.h"
#include "western.h"
#include "western_figures.h"
#include "word_recognition.h"

namespace {

struct FaceFile {
  std::string name, file;
};

// The classifier's figures with the walk and the measure beside them.
struct Figures : mkmodels::WesternFigures {
  int walk = 0, measured = 0, under60 = 0;
  void Add(const Figures& f) {
    WesternFigures::Add(f);
    walk += f.walk, measured += f.measured, under60 += f.under60;
  }
};

double Share(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

// Does the walk the classifier makes for this feature list a template of the class? The narrow
// path lists the narrow templates; otherwise the nearest clusters are expanded in order, with the
// early stop at 150 listed and the limit of 300, as RecogAZaz09 does.
bool WalkReaches(const uint8_t* feature, bool narrow, int truthClass, TGlobalData* g) {
  const int slots = std::min(3, std::max(0, (int)g->seedDictCount));
  auto hit = [&](int d, int t) {
    const int code = g->seedDict[d].pCode[t];
    return g->representativeChar[code & 0xFF] == truthClass;
  };
  int listed = 0;
  if (narrow) {
    for (int d = 0; d < slots; ++d)
      for (int i = 0; i < g->seedDict[d].nNarrow && listed < ENG20_CLASS_LIMIT; ++i, ++listed)
        if (g->seedDict[d].pNarrow[i] < g->seedDict[d].nTemplate && hit(d, g->seedDict[d].pNarrow[i])) return true;
    return false;
  }
  struct Cluster {
    int32_t distance;
    int database, position;
  };
  std::vector<Cluster> clusters;
  for (int d = 0; d < slots; ++d)
    for (int j = 0; j < g->seedDict[d].nCluster; ++j)
      clusters.push_back({GetDistance64(feature, g->seedDict[d].pCluster + (size_t)j * 64, 64), d, j});
  std::stable_sort(clusters.begin(), clusters.end(),
                   [](const Cluster& a, const Cluster& b) { return a.distance < b.distance; });
  const int walk = std::min((int)clusters.size(), ENG20_CLUSTER_WALK);
  for (int r = 0; r < walk && listed < ENG20_CLASS_LIMIT; ++r) {
    const SEEDDICT& s = g->seedDict[clusters[r].database];
    const int start = clusters[r].position == 0 ? 0 : std::max(0, (int)s.pClusterEnd[clusters[r].position - 1]);
    const int end = std::min((int)s.pClusterEnd[clusters[r].position], (int)s.nTemplate);
    for (int t = start; t < end && listed < ENG20_CLASS_LIMIT; ++t, ++listed)
      if (hit(clusters[r].database, t)) return true;
    if (listed >= 150 && r + 1 < walk && clusters[r + 1].distance > 2 * clusters[0].distance) break;
  }
  return false;
}

// The candidate measure of the glyph alone in a word of its em height (line rules off).
int MeasureAlone(const mkmodels::Bitmap& ink, int em, TGlobalData* g) {
  CSegData seg;
  CSegDataInit(&seg);
  seg.box = tagENG20RECT{0, 0, (int16_t)(ink.width - 1), (int16_t)(ink.height - 1)};
  seg.width = (int16_t)ink.width;
  seg.pixels = (uint8_t*)malloc((size_t)ink.width * ink.height);
  if (!seg.pixels) return ENG20_NOT_MEASURED;
  for (size_t i = 0; i < ink.pixels.size(); ++i) seg.pixels[i] = ink.pixels[i] ? 255 : 0;
  memset(g->resultCache, 0, sizeof(g->resultCache));
  memset(g->wordRect, 0, sizeof(g->wordRect));
  g->wordTop = 0;
  g->wordBottom = std::max(em, ink.height);
  g->wordInkBox[0] = 0;
  g->wordInkBox[1] = (int16_t)g->wordBottom;
  g->wordInkBox[2] = 0;
  g->wordInkBox[3] = (int16_t)(ink.width - 1);
  for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
  const int m = CheckMeasure(&seg, g, 0, 1);
  CSegDataTerm(&seg);
  return m;
}

// A code as a printable name: the character itself or its number.
std::string CodeName(int code) {
  return code > 32 && code < 127 ? std::string(1, (char)code) : "#" + std::to_string(code);
}

Figures ReadFace(const mkmodels::FontFace& face, const char* faceName, int database, const std::vector<int>& sizes,
                 int dpi, bool misreads, TGlobalData* g) {
  Figures f;
  const SEEDDICT& own = g->seedDict[database == ENG20_LANG_ENGLISH ? 0 : 1];
  std::set<int> codes(own.pCode, own.pCode + own.nTemplate);
  for (int pt : sizes)
    for (int code : codes) {
      const uint32_t unicode = mkmodels::WesternUnicode(database, code);
      if (!unicode || !face.HasChar(unicode)) continue;
      mkmodels::Bitmap grey, ink;
      mkmodels::Degradation d;
      d.pixels = pt * dpi / 72;
      mkmodels::Rng rng(1);
      if (!face.RenderGrey(unicode, d.pixels, 0, &grey) || !mkmodels::Degrade(grey, d, &rng, &ink)) continue;
      const int rowBytes = (ink.width + 7) / 8;
      std::vector<uint8_t> packed((size_t)rowBytes * ink.height, 0);
      for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
          if (ink.at(x, y)) packed[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
      std::vector<uint8_t> work = packed;
      uint8_t feature[64];
      int inkW = 0, inkH = 0;
      ExtractFtr(work.data(), (int16_t)ink.width, (int16_t)ink.height, feature, inkW, inkH, g);
      work = packed;
      uint16_t got[10], dist[10];
      int16_t attr[10];
      const int n = Recognize(work.data(), ink.width, ink.height, got, dist, attr, feature, g);
      const bool right = f.WesternFigures::Add(got, dist, n, code, g->representativeChar);
      if (misreads && !right) {
        int own = -1;
        for (int k = 0; k < n && own < 0; ++k)
          if (g->representativeChar[got[k] & 0xFF] == g->representativeChar[code & 0xFF]) own = dist[k];
        printf("misread %s %d pt %d: %s as %s at %d (own class %d)\n", faceName, pt, database, CodeName(code).c_str(),
               n > 0 ? CodeName(got[0]).c_str() : "nothing", n > 0 ? dist[0] : -1, own);
      }
      f.walk += WalkReaches(feature, inkH > 4 * inkW, g->representativeChar[code & 0xFF], g);
      if (right) {
        ++f.measured;
        f.under60 += MeasureAlone(ink, d.pixels, g) < 60;
      }
    }
  return f;
}

void Print(const char* face, int database, const Figures& f) {
  printf("%-22s %4d %6d  %6.2f %6.2f %6.2f %6.2f   %4d %4d %4d   %5d   %6.2f\n", face, database, f.glyphs,
         Share(f.top1, f.glyphs), Share(f.exact, f.glyphs), Share(f.top10, f.glyphs), Share(f.walk, f.glyphs),
         f.Percentile(f.correct, 0.5), f.Percentile(f.correct, 0.9), f.Percentile(f.correct, 0.99),
         f.Percentile(f.other, 0.5), Share(f.under60, f.measured));
}

}  // namespace

int main(int argc, char** argv) {
  std::string noto = "/usr/share/fonts/truetype/noto";
  bool test = false, misreads = false;
  std::vector<FaceFile> files;
  std::vector<int> sizes{8, 9, 10, 11, 12, 13, 14}, databases;
  int dpi = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--test")
      test = true;
    else if (a == "--misreads")
      misreads = true;
    else if (a == "--noto")
      noto = value();
    else if (a == "--dpi")
      dpi = atoi(value().c_str());
    else if (a == "--sizes" || a == "--databases") {
      std::vector<int>& list = a == "--sizes" ? sizes : databases;
      list.clear();
      for (const std::string& s : bench_args::Split(value())) list.push_back(atoi(s.c_str()));
    } else if (a == "--font") {
      const std::string v = value();
      const size_t eq = v.find('=');
      files.push_back({v.substr(0, eq), eq == std::string::npos ? v : v.substr(eq + 1)});
    } else {
      fprintf(stderr,
              "usage: eng20_glyph_eval [--test] [--noto DIR] [--font NAME=FILE]... [--sizes 8,...,14] "
              "[--dpi 300] [--databases 101,...] [--misreads]\n");
      return 2;
    }
  }
  if (files.empty() && test) {
    const std::string tt = "/usr/share/fonts/truetype/crosextra/", ot = "/usr/share/fonts/opentype/linux-libertine/";
    files = {{"Carlito", tt + "Carlito-Regular.ttf"},       {"Carlito-Italic", tt + "Carlito-Italic.ttf"},
             {"Carlito-Bold", tt + "Carlito-Bold.ttf"},     {"Caladea", tt + "Caladea-Regular.ttf"},
             {"Caladea-Italic", tt + "Caladea-Italic.ttf"}, {"Caladea-Bold", tt + "Caladea-Bold.ttf"},
             {"Libertine", ot + "LinLibertine_R.otf"},      {"Libertine-Italic", ot + "LinLibertine_RI.otf"},
             {"Libertine-Bold", ot + "LinLibertine_RB.otf"}};
  } else if (files.empty()) {
    for (const char* f : {"NotoSans-Regular", "NotoSans-Italic", "NotoSans-Bold", "NotoSerif-Regular",
                          "NotoSerif-Italic", "NotoSerif-Bold", "NotoSansMono-Regular"})
      files.push_back({f, noto + "/" + f + ".ttf"});
  }
  if (databases.empty())
    for (int d = ENG20_LANG_FIRST; d < ENG20_LANG_SYMBOL; ++d) databases.push_back(d);
  printf("# Western classifier on isolated glyphs, %d dpi, %s..%s pt; distances as reported (raw / 4)\n", dpi,
         std::to_string(sizes.front()).c_str(), std::to_string(sizes.back()).c_str());
  printf(
      "# face                   db glyphs   top-1  exact top-10   walk  right: p50  p90  p99   other   "
      "measure<60 %%\n");
  std::vector<Figures> perDatabase(databases.size());
  int opened = 0;
  for (const FaceFile& file : files) {
    std::string error;
    std::unique_ptr<mkmodels::FontFace> face = mkmodels::FontFace::Open(file.file, "", &error);
    if (!face) {
      fprintf(stderr, "eng20_glyph_eval: %s\n", error.c_str());
      continue;
    }
    ++opened;
    for (size_t i = 0; i < databases.size(); ++i) {
      TGlobalData* g = nullptr;
      ENG20LangList langs = {{0, 0, 0}, 0};
      if (databases[i] != ENG20_LANG_ENGLISH) langs = {{databases[i], 0, 0}, 1};
      if (MV_ENG20_Init(&g, langs) != 0) {
        fprintf(stderr, "eng20_glyph_eval: the engine did not start with database %d\n", databases[i]);
        return 1;
      }
      const Figures f = ReadFace(*face, file.name.c_str(), databases[i], sizes, dpi, misreads, g);
      MV_ENG20_Term(g);
      if (f.glyphs) Print(file.name.c_str(), databases[i], f);
      perDatabase[i].Add(f);
    }
  }
  if (!opened) {
    fprintf(stderr, "eng20_glyph_eval: no face could be opened\n");
    return 1;
  }
  Figures all;
  for (size_t i = 0; i < databases.size(); ++i) {
    if (perDatabase[i].glyphs) Print("all faces", databases[i], perDatabase[i]);
    all.Add(perDatabase[i]);
  }
  Print("all faces, all", 0, all);
  // The whole distributions over every face and database, as the calibration targets read them.
  for (int list = 0; list < 2; ++list) {
    const std::vector<int>& v = list == 0 ? all.correct : all.other;
    printf("# %s distance percentiles 1/10/25/50/75/90/99:", list == 0 ? "right class" : "nearest other class");
    for (double p : {0.01, 0.10, 0.25, 0.50, 0.75, 0.90, 0.99}) printf(" %d", all.Percentile(v, p));
    printf("\n");
  }
  return 0;
}
