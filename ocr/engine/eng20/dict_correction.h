// Correction of recognised words against the built-in English word list: doubtful letters read as
// their close second candidates, 'm' read as 'r' 'n' and back, a word broken by a line-end hyphen, and
// the check whether a word reads as one or more list words.
#ifndef ENG20_DICT_CORRECTION_H
#define ENG20_DICT_CORRECTION_H

#include "eng20_engine.h"

// The ligature class the right half of a split 'm' carries as its second candidate.
const int kSplitMarker = 25;
// Word flag: settled by the dictionary (the halves of a hyphenated word); later passes skip it.
const uint32_t kWordDictSettled = 0x1000;
// The longest word the candidate combinations are tried on.
const int kDictMaxWord = 20;

// Whether English alone is loaded (no further Western language beside it): the word list is English.
bool EnglishOnly(const TGlobalData* g);
// Corrects every word of every region in place, with English alone loaded; 0 (also when an
// allocation stops the pass).
int EngDicPostProcessRGN(_regioninfo* regions, TGlobalData* g);
// Checks one word and corrects it; continuation is the next line's first word when w ends with '-'.
// mode 1 also reads touching r-n, n-r, n-i and i-n pairs as 'm'. 1 when the word is a list word.
int EngDicPostProcess(_wordinfo* w, _wordinfo* continuation, int mode, TGlobalData* g);
// Reads one touching pair between first and last as 'm' (at most tries pairs); positive on a word,
// -1 when tries is 0.
int EngDicPostProcess_M(_charinfo* first, _charinfo* last, _charinfo** keep, int count, int tries, TGlobalData* g);
// 1 when the word reads as list words (with visible gaps between them), else 0. Normalises the second
// candidates of the checked characters.
int EngDicCheck(_wordinfo* w, TGlobalData* g);
int GetFormatChar(_charinfo* c);
void ModifyWord(char* text, int n, _charinfo* c);

#endif
