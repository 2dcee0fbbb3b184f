// The second recognition round of the Western engine as word recognition's drivers call it: the
// suspect characters of a freshly recognised word are re-examined in place.
#ifndef ENG20_SECOND_ROUND_H
#define ENG20_SECOND_ROUND_H

#include "eng20_engine.h"

// Re-recognises the suspect characters of word (those without candidates, and the provisional ones
// marked by candidate count 2 with a second code 0) in place; buffer holds at least 128 _charinfo
// records for each stretch's result. Returns 0.
int WordRecSuspectChar(_lineinfo* line, _wordinfo* word, char* buffer, TGlobalData* g, int measure);

#endif
