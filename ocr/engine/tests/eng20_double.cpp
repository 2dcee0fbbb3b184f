// The Western engine double of the unit tests (stands in for the engine's entry points).
#include "eng20_double.h"

#include <stdlib.h>

namespace {
// Answers the Western engine's entry points from one process-wide record: a test fills it with
// results beforehand and reads counts, requests and images from it afterwards. Init and Term move
// a count of live engines; both recognition calls go through TakeResult, which logs the call and
// passes one list to the caller, who gives it back through the free entry. The Make functions
// build such lists from the inside out, since each parent counts its children as it is made.
Eng20Double g_double;
struct FakeEngine {
  int language;
};
}  // namespace

Eng20Double& TheEng20Double() { return g_double; }
// Frees the prepared lists that were not handed out before the record is overwritten, which would
// lose their pointers. Lists and engines still held elsewhere survive, but their counts restart at
// zero, so releasing one afterwards gives -1.
void ResetEng20Double() {
  FreeWesternLists(g_double.nextResult);
  for (_regioninfo* r : g_double.laterResults) FreeWesternLists(r);
  g_double = Eng20Double();
}

int MV_ENG20_Init(TGlobalData** engine, ENG20LangList request) {
  *engine = nullptr;
  ++g_double.initCalls;
  g_double.lastRequest = request;
  if (g_double.initResult != 0) return g_double.initResult;
  // The refusal comes after the call and its request are recorded, and leaves the engine null.
  if (request.count >= 3) return -1005;
  FakeEngine* e = (FakeEngine*)malloc(sizeof(FakeEngine));
  e->language = request.count ? request.code[0] : 101;
  ++g_double.live;
  *engine = (TGlobalData*)e;
  return 0;
}

void MV_ENG20_Term(TGlobalData* engine) {
  if (!engine) return;
  ++g_double.termCalls;
  --g_double.live;
  free(engine);
}

static _regioninfo* TakeResult(const uint8_t* image, int width, int height, _recblock* blocks,
                               std::vector<int>* calls) {
  g_double.images.push_back({width, height});
  const size_t bytes = ((size_t)width + 7) / 8 * (size_t)height;
  // A null image still adds an empty entry, so images and bits stay in step call by call.
  g_double.bits.push_back(image ? std::vector<uint8_t>(image, image + bytes) : std::vector<uint8_t>());
  if (blocks)
    g_double.images.back().insert(g_double.images.back().end(),
                                  {blocks->box.left, blocks->box.top, blocks->box.right, blocks->box.bottom});
  int n = 0;
  for (_recblock* b = blocks; b; b = b->next) ++n;
  calls->push_back(n);
  _regioninfo* r = nullptr;
  // makeResult outranks the prepared lists. Those leave the record as they are handed out, so a
  // later reset cannot free what the caller now owns.
  if (g_double.makeResult) {
    r = g_double.makeResult(g_double.makeContext);
  } else if (g_double.nextResult) {
    r = g_double.nextResult;
    g_double.nextResult = nullptr;
  } else if (!g_double.laterResults.empty()) {
    r = g_double.laterResults.front();
    g_double.laterResults.pop_front();
  }
  // A list counts once, however many regions it chains; null is not counted, here or when freed.
  if (r) ++g_double.liveResults;
  return r;
}

_regioninfo* MV_ENG20_RECOGIMG_ENGSTR(TGlobalData*, uint8_t* image, int width, int height, _recblock* blocks,
                                      TOCRProgressFunc progress, TOCRCancelFunc) {
  if (progress) progress(20);
  return TakeResult(image, width, height, blocks, &g_double.pageCalls);
}

_regioninfo* MV_ENG20_RECOGLINE_ENGSTR(TGlobalData*, uint8_t* image, int width, int height, _recblock* blocks) {
  return TakeResult(image, width, height, blocks, &g_double.lineCalls);
}

void MV_ENG20_FREERGNINFO_ENGSTR(_regioninfo* regions) {
  if (regions) --g_double.liveResults;
  FreeWesternLists(regions);
}

void FreeWesternLists(_regioninfo* regions) {
  while (regions) {
    for (_lineinfo* l = regions->lines; l;) {
      for (_wordinfo* w = l->words; w;) {
        for (_charinfo* c = w->chars; c;) {
          _charinfo* n = c->next;
          free(c);
          c = n;
        }
        _wordinfo* n = w->next;
        free(w);
        w = n;
      }
      _lineinfo* n = l->next;
      free(l);
      l = n;
    }
    _regioninfo* n = regions->next;
    free(regions);
    regions = n;
  }
}

static _engrect Box(int left, int top, int right, int bottom) {
  // The struct takes top and bottom before left and right, so the order changes here.
  return _engrect{(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
}

_charinfo* MakeChar(uint16_t code, uint16_t dist, int left, int top, int right, int bottom, int count) {
  _charinfo* c = (_charinfo*)calloc(1, sizeof(_charinfo));
  c->count = (int16_t)count;
  // Only entry 0 is filled, even when count says more; calloc leaves the rest zero.
  c->code[0] = code;
  c->dist[0] = dist;
  c->box = Box(left, top, right, bottom);
  return c;
}

_wordinfo* MakeWord(int spaces, int left, int top, int right, int bottom, _charinfo* chars) {
  _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
  w->spaceCount = (int16_t)spaces;
  w->box = Box(left, top, right, bottom);
  w->chars = chars;
  for (_charinfo* c = chars; c; c = c->next) ++w->charCount;
  return w;
}

_lineinfo* MakeLine(int left, int top, int right, int bottom, _wordinfo* words) {
  _lineinfo* l = (_lineinfo*)calloc(1, sizeof(_lineinfo));
  l->box = Box(left, top, right, bottom);
  l->words = words;
  for (_wordinfo* w = words; w; w = w->next) ++l->wordCount;
  return l;
}

_regioninfo* MakeRegion(_lineinfo* lines) {
  _regioninfo* r = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  r->lines = lines;
  for (_lineinfo* l = lines; l; l = l->next) ++r->lineCount;
  return r;
}
