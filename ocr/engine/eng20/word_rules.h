// Word rules of post-processing that work from codes, candidates and boxes: two-glyph symbols,
// numbers, words of capitals, English letter fixes and the field-mode filter.
#ifndef ENG20_WORD_RULES_H
#define ENG20_WORD_RULES_H

#include "char_positions.h"

// Every rule works on one word in place; removed characters are freed and the count kept in step.
// When a work array cannot be had the rule leaves the word as it was.
void PostProc_Percent(_wordinfo* word, TGlobalData* g);
void PostProc_DigtalWord(_wordinfo* word, TGlobalData* g);
void PostProc_CAPWord(_wordinfo* word, TGlobalData* g);
// Decides between digits and the letters that look like them, word by word.
void PostProc_DigLett(_wordinfo* word, TGlobalData* g);
void PostProc_Accidence(_wordinfo* word, TGlobalData* g);
void PostProc_FiltChinese(_wordinfo* word);
void PostProc_Syl(_wordinfo* word, _baseline* groups, int count, TGlobalData* g);
// Stacked dots to a colon, by stricter tests than PostProc_Syl; kept for callers that want them.
void PostProc_Colon(_wordinfo* word, _baseline* groups, int count, TGlobalData* g);

// Unlinks c (whose predecessor is prev, null for the first) from the word and frees it.
void WordRemoveChar(_wordinfo* word, _charinfo* prev, _charinfo* c);
// Merges b, the character after a, into a: a takes b's right edge and touch mark, loses its suspect
// marks, and b is freed.
void WordMergeNext(_wordinfo* word, _charinfo* a);

#endif
