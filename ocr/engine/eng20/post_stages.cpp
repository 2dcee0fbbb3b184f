// The passes over a finished region list: the temporary flags are stripped before a result leaves the
// engine. Post-processing and the third round are stand-ins until they are
// built: they leave the regions as they are (post-processing hands back one zeroed style record per
// region, which is what the later passes take).
#include <stdlib.h>

#include "word_recognition.h"

_regionstyle* ENG20_PostProcess(_regioninfo* regions, TGlobalData*) {
  _regionstyle* head = nullptr;
  _regionstyle** tail = &head;
  for (_regioninfo* r = regions; r; r = r->next) {
    _regionstyle* s = (_regionstyle*)calloc(1, sizeof(_regionstyle));
    if (!s) {
      DeleteRGNSTYLE(head);
      return nullptr;
    }
    *tail = s;
    tail = &s->next;
  }
  return head;
}

void PostProc_DelTmpInf(_regioninfo* regions) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next) {
        w->flags &= 3u;
        for (_charinfo* c = w->chars; c; c = c->next) c->flags &= 7u;
      }
}
