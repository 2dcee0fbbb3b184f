// Stand-in for the second recognition round until it is built: the provisional characters that word
// recognition kept for it are unlinked, and every stretch left without candidates reads '~'.
#include <stdlib.h>

#include "second_round.h"

int WordRecSuspectChar(_lineinfo*, _wordinfo* word, char*, TGlobalData*, int) {
  if (!word) return 0;
  _charinfo* prev = nullptr;
  for (_charinfo* c = word->chars; c;) {
    _charinfo* next = c->next;
    if (c->count == 2 && c->code[1] == 0) {
      if (prev) prev->next = next;
      else word->chars = next;
      free(c);
      --word->charCount;
    } else {
      if (c->count == 0) {
        c->count = 1;
        c->code[0] = '~';
        c->dist[0] = 200;
      }
      prev = c;
    }
    c = next;
  }
  return 0;
}
