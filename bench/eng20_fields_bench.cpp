// Field kinds of the Western engine on rendered lines: the share of e-mail, web and number lines read
// exactly, per face set, beside tesseract 5 (single line, the field found anywhere in its text), with
// a confusion list of the misread lines at each stage of the line call: what word recognition gave
// (with the second round), what the word rules handed to the field rule, what the field rule made of
// it, the line after post-processing, after the word list and at the end (third round included).
// The stages are caught by linker wrapping (-Wl,--wrap) around the engine's own passes, so the call
// is the entry point's, unchanged.
//
//   eng20_fields_bench [--validation] [--kinds 1,2,3] [--lines] [--candidates] [--no-tesseract] [--top N]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "eng20_engine.h"
#include "field_lines.h"
#include "page_set.h"
#include "region_text.h"
#include "tesseract_peer.h"

using namespace eng20pages;

// The passes of the line call whose results the stages show (mangled names of the engine's C++
// functions, as the linker sees them).
extern "C" {
_regionstyle* __real__Z17ENG20_PostProcessP11_regioninfoP11TGlobalData(_regioninfo*, TGlobalData*);
int __real__Z20EngDicPostProcessRGNP11_regioninfoP11TGlobalData(_regioninfo*, TGlobalData*);
void __real__Z19PostProc_EmailFieldP9_lineinfoP11TGlobalData(_lineinfo*, TGlobalData*);
void __real__Z17PostProc_WWWFieldP9_lineinfoP11TGlobalData(_lineinfo*, TGlobalData*);
void __real__Z21PostProc_DigitalFieldP9_lineinfo(_lineinfo*);
}

namespace {

enum Stage { kRecognised, kWordRules, kFieldRule, kPostProcessed, kListed, kFinal, kStages };
const char* const kStageNames[kStages] = {"recognition", "word rules", "field rule",
                                          "post-processing", "word list", "final"};

// What the wrapped passes saw during the line call under way.
struct Capture {
  bool on = false;
  bool fieldSeen = false;
  std::string text[kStages];
  std::string candidates;  // of every character as word recognition gave it
} g_capture;

// Each character's candidates with their distances, and its box and flags.
std::string CandidateList(const _regioninfo* regions) {
  std::string s;
  char buf[64];
  for (const _regioninfo* r = regions; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next)
      for (const _wordinfo* w = l->words; w; w = w->next) {
        s += "    word\n";
        for (const _charinfo* c = w->chars; c; c = c->next) {
          snprintf(buf, sizeof buf, "      x %d-%d y %d-%d flags %x:", c->box.left, c->box.right, c->box.top,
                   c->box.bottom, c->flags);
          s += buf;
          for (int k = 0; k < c->count && k < 10; ++k) {
            snprintf(buf, sizeof buf, " %c %d", c->code[k] >= 32 ? (char)c->code[k] : '?', c->dist[k]);
            s += buf;
          }
          s += "\n";
        }
      }
  return s;
}

std::string LineText(const _lineinfo* l) {
  std::string s;
  for (const _wordinfo* w = l->words; w; w = w->next)
    for (const _charinfo* c = w->chars; c; c = c->next)
      if (c->count > 0) s += (char)c->code[0];
  return s;
}

// The field rule's stages are the first call of the line (post-processing's; the third round calls
// it again on the lines it re-reads).
template <typename Rule>
void AroundFieldRule(_lineinfo* l, Rule rule) {
  const bool first = g_capture.on && !g_capture.fieldSeen;
  if (first) g_capture.text[kWordRules] = LineText(l);
  rule();
  if (first) {
    g_capture.text[kFieldRule] = LineText(l);
    g_capture.fieldSeen = true;
  }
}

}  // namespace

extern "C" {
_regionstyle* __wrap__Z17ENG20_PostProcessP11_regioninfoP11TGlobalData(_regioninfo* r, TGlobalData* g) {
  if (g_capture.on) {
    g_capture.text[kRecognised] = FieldText(r);
    g_capture.candidates = CandidateList(r);
  }
  _regionstyle* s = __real__Z17ENG20_PostProcessP11_regioninfoP11TGlobalData(r, g);
  if (g_capture.on) g_capture.text[kPostProcessed] = FieldText(r);
  return s;
}
int __wrap__Z20EngDicPostProcessRGNP11_regioninfoP11TGlobalData(_regioninfo* r, TGlobalData* g) {
  const int n = __real__Z20EngDicPostProcessRGNP11_regioninfoP11TGlobalData(r, g);
  if (g_capture.on) g_capture.text[kListed] = FieldText(r);
  return n;
}
void __wrap__Z19PostProc_EmailFieldP9_lineinfoP11TGlobalData(_lineinfo* l, TGlobalData* g) {
  AroundFieldRule(l, [&] { __real__Z19PostProc_EmailFieldP9_lineinfoP11TGlobalData(l, g); });
}
void __wrap__Z17PostProc_WWWFieldP9_lineinfoP11TGlobalData(_lineinfo* l, TGlobalData* g) {
  AroundFieldRule(l, [&] { __real__Z17PostProc_WWWFieldP9_lineinfoP11TGlobalData(l, g); });
}
void __wrap__Z21PostProc_DigitalFieldP9_lineinfo(_lineinfo* l) {
  AroundFieldRule(l, [&] { __real__Z21PostProc_DigitalFieldP9_lineinfo(l); });
}
}

namespace {

struct Options {
  bool validation = false, lines = false, tesseract = true, candidates = false;
  std::vector<int> kinds{kFieldEmail, kFieldWeb, kFieldDigits};
  int top = 12;
};

std::string NoBlanks(const std::string& s) {
  std::string t;
  for (char c : s)
    if (c != ' ') t += c;
  return t;
}

// The aligned differences of a reading against its truth (least edits): (truth, read) pairs, an empty
// side for a character left out or put in.
std::vector<std::pair<std::string, std::string>> Differences(const std::string& truth, const std::string& read) {
  const size_t n = truth.size(), m = read.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = (int)i;
  for (size_t j = 0; j <= m; ++j) d[0][j] = (int)j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j)
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (truth[i - 1] != read[j - 1])});
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = n, j = m;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + (truth[i - 1] != read[j - 1])) {
      if (truth[i - 1] != read[j - 1]) out.push_back({std::string(1, truth[i - 1]), std::string(1, read[j - 1])});
      --i;
      --j;
    } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
      out.push_back({std::string(1, truth[i - 1]), ""});
      --i;
    } else {
      out.push_back({"", std::string(1, read[j - 1])});
      --j;
    }
  }
  return out;
}

std::string Shown(const std::string& s) { return s.empty() ? "(none)" : "'" + s + "'"; }

struct KindResult {
  int lines = 0, exact = 0, peerExact = 0;
  std::map<std::pair<std::string, std::string>, int> confusions[kStages];
};

void ReadKind(TGlobalData* g, TesseractPeer* peer, const std::vector<Face>& faces, int kind, const Options& o,
              KindResult* result) {
  for (const Face& face : faces) {
    for (const FieldLine& line : FieldLines(kind)) {
      TestPage page;
      std::string error;
      if (!RenderFieldLine(line.text, face, &page, &error)) {
        fprintf(stderr, "%s: %s\n", face.name.c_str(), error.c_str());
        continue;
      }
      _recblock block;
      block.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left,
                   (int16_t)page.block.right};
      block.next = nullptr;
      g_capture = Capture();
      g_capture.on = true;
      _regioninfo* r = MV_ENG20_RECOGSPECIAL_ENGSTR(g, page.bits.data(), page.width, page.height, &block, kind);
      g_capture.on = false;
      g_capture.text[kFinal] = FieldText(r);
      MV_ENG20_FREERGNINFO_ENGSTR(r);
      ++result->lines;
      const bool exact = g_capture.text[kFinal] == line.expect;
      if (exact) ++result->exact;
      if (peer) {
        std::string t = NoBlanks(peer->Read(GreyPage(page), page.width, page.height, page.block));
        if (kind != kFieldDigits) std::transform(t.begin(), t.end(), t.begin(), ::tolower);
        if (t.find(line.expect) != std::string::npos) ++result->peerExact;
        else if (o.lines) printf("tesseract %s \"%s\": %s\n", face.name.c_str(), line.text, t.c_str());
      }
      if (exact) continue;
      // Before the field rule the truth is the printed line; from it on, the field.
      const std::string printed = NoBlanks(line.text);
      for (int s = 0; s < kStages; ++s) {
        const std::string& truth = s < kFieldRule ? printed : line.expect;
        for (const auto& d : Differences(truth, g_capture.text[s])) ++result->confusions[s][d];
      }
      if (o.lines) {
        printf("kind %d %s \"%s\"\n", kind, face.name.c_str(), line.text);
        for (int s = 0; s < kStages; ++s) printf("  %-16s %s\n", kStageNames[s], g_capture.text[s].c_str());
        if (o.candidates) printf("%s", g_capture.candidates.c_str());
      }
    }
  }
}

void PrintKind(int kind, const KindResult& r, bool peer, int top) {
  const char* name = kind == kFieldEmail ? "e-mail" : kind == kFieldWeb ? "web" : "digits";
  printf("\nkind %d (%s): ENG20 %d of %d exact (%.1f %%)", kind, name, r.exact, r.lines,
         r.lines ? 100.0 * r.exact / r.lines : 0.0);
  if (peer)
    printf(", tesseract %d of %d hold the field (%.1f %%)", r.peerExact, r.lines,
           r.lines ? 100.0 * r.peerExact / r.lines : 0.0);
  printf("\n");
  for (int s = 0; s < kStages; ++s) {
    std::vector<std::pair<int, std::pair<std::string, std::string>>> list;
    int total = 0;
    for (const auto& c : r.confusions[s]) {
      list.push_back({c.second, c.first});
      total += c.second;
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    printf("  %-16s %3d differences:", kStageNames[s], total);
    for (size_t i = 0; i < list.size() && (int)i < top; ++i)
      printf(" %s>%s %d", Shown(list[i].second.first).c_str(), Shown(list[i].second.second).c_str(), list[i].first);
    printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--validation")) o.validation = true;
    else if (!strcmp(argv[i], "--lines")) o.lines = true;
    else if (!strcmp(argv[i], "--candidates")) o.lines = o.candidates = true;
    else if (!strcmp(argv[i], "--no-tesseract")) o.tesseract = false;
    else if (!strcmp(argv[i], "--top") && i + 1 < argc) o.top = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--kinds") && i + 1 < argc) {
      o.kinds.clear();
      for (const char* p = argv[++i]; *p;) {
        o.kinds.push_back(atoi(p));
        p = strchr(p, ',');
        if (!p) break;
        ++p;
      }
    } else {
      fprintf(stderr, "usage: %s [--validation] [--kinds 1,2,3] [--lines] [--candidates] [--no-tesseract] [--top N]\n", argv[0]);
      return 2;
    }
  }
  if (o.tesseract) KeepTesseractOnOneThread(argv);
  TesseractPeer peer;
  if (o.tesseract && !peer.Open("eng", tesseract::PSM_SINGLE_LINE)) {
    fprintf(stderr, "tesseract's English data is missing\n");
    return 1;
  }
  ENG20LangList english = {{0, 0, 0}, 0};
  TGlobalData* g = nullptr;
  if (MV_ENG20_Init(&g, english) != 0 || !g) {
    fprintf(stderr, "the engine could not be made\n");
    return 1;
  }
  const std::vector<Face> faces = o.validation ? ValidationFaces() : TestFaces();
  printf("field lines, %s faces (%zu), 12 pt at 300 dpi\n", o.validation ? "validation" : "test", faces.size());
  for (int kind : o.kinds) {
    KindResult r;
    ReadKind(g, o.tesseract ? &peer : nullptr, faces, kind, o, &r);
    PrintKind(kind, r, o.tesseract, o.top);
  }
  MV_ENG20_Term(g);
  return 0;
}
