// The text of a Western engine result: its lines one a line, each word after as many blanks as the
// engine counted in front of it (at least one, none before a line's first word), code page 1252 bytes.
#ifndef ENG20_REGION_TEXT_H
#define ENG20_REGION_TEXT_H

#include <stdint.h>

#include <string>

#include "eng20_api.h"

namespace eng20pages {

inline std::string RegionsText(const _regioninfo* regions) {
  std::string s;
  for (const _regioninfo* r = regions; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next) {
      if (!s.empty()) s += '\n';
      bool first = true;
      for (const _wordinfo* w = l->words; w; w = w->next) {
        if (!first) s.append((size_t)(w->spaceCount > 1 ? w->spaceCount : 1), ' ');
        first = false;
        for (const _charinfo* c = w->chars; c; c = c->next) s += c->count > 0 ? (char)c->code[0] : ' ';
      }
    }
  return s;
}

// Every first code of a result list, words joined without blanks: a field as the field kinds hand it back.
inline std::string FieldText(const _regioninfo* regions) {
  std::string s;
  for (const _regioninfo* r = regions; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next)
      for (const _wordinfo* w = l->words; w; w = w->next)
        for (const _charinfo* c = w->chars; c; c = c->next)
          if (c->count > 0) s += (char)c->code[0];
  return s;
}

// Reads the page's truth block with the engine's page entry point; the text, empty when nothing was read.
inline std::string ReadBlock(TGlobalData* engine, uint8_t* bits, int width, int height, int top, int bottom,
                             int left, int right) {
  _recblock block;
  block.box = {(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
  block.next = nullptr;
  _regioninfo* regions = MV_ENG20_RECOGIMG_ENGSTR(engine, bits, width, height, &block, nullptr, nullptr);
  std::string text = RegionsText(regions);
  MV_ENG20_FREERGNINFO_ENGSTR(regions);
  return text;
}

// An English engine record for one test, released at its end; g is null when it cannot be made.
struct EnglishEngine {
  TGlobalData* g = nullptr;
  int rc = 0;
  EnglishEngine() {
    ENG20LangList english = {{0, 0, 0}, 0};
    rc = MV_ENG20_Init(&g, english);
  }
  ~EnglishEngine() { MV_ENG20_Term(g); }
  EnglishEngine(const EnglishEngine&) = delete;
  EnglishEngine& operator=(const EnglishEngine&) = delete;
};

}  // namespace eng20pages

#endif
