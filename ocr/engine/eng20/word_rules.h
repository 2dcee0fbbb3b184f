// Word rules of post-processing that work from codes, candidates and boxes: two-glyph symbols,
// numbers, words of capitals, English letter fixes and the field-mode filter.
#ifndef ENG20_WORD_RULES_H
#define ENG20_WORD_RULES_H

#include "char_positions.h"

// Every rule works on one word in place; removed characters are freed and the count kept in step.
// When a work array cannot be had the rule leaves the word as it was.
void PostProc_Percent(_wordinfo* word, TGlobalData* g);
// An 'F' with a piece at its foot under its arms is an 'E' whose foot came apart from its stem (a face
// with a hairline joint there, thinned by the scan): the two become one 'E' where the word list knows
// the word so read.
void PostProc_FootOfE(_wordinfo* word, TGlobalData* g);
void PostProc_DigtalWord(_wordinfo* word, TGlobalData* g);
void PostProc_CAPWord(_wordinfo* word, TGlobalData* g);
// Decides between digits and the letters that look like them, word by word.
void PostProc_DigLett(_wordinfo* word, TGlobalData* g);
void PostProc_Accidence(_wordinfo* word, TGlobalData* g);
void PostProc_FiltChinese(_wordinfo* word);
void PostProc_Syl(_wordinfo* word, _baseline* groups, int count, TGlobalData* g);
// Stacked dots to a colon, by stricter tests than PostProc_Syl; kept for callers that want them.
void PostProc_Colon(_wordinfo* word, _baseline* groups, int count, TGlobalData* g);

// Rules by the word's reference lines, after PostProc_GetWordBaseLine with the same records and groups.
void PostProc_WordBaseLine(_wordinfo* word, _charPosinfo* records, int n, _baseline* groups, int count, int tHeight,
                           TGlobalData* g);
// A glyph from the top line to the base line (up, 'P') against the same shape from the mean line to
// the descender line (low, 'p'); may make the reading final.
void CheckT0B2_T1B3(_charPosinfo* record, uint8_t up, uint8_t low, _baseline* groups, int count, _charinfo* previous);
// An accented capital (up) against its small letter (low) by the height of the whole glyph; a glyph
// whose mark was found apart, or with one candidate, is left.
void CheckSimilar_1252(_charinfo* c, uint8_t up, uint8_t low, _baseline* groups, int count);
// A 'u'-class letter standing between x-height and full height is a 'ü' (languages with umlauts).
void CheckSimilar_1252_u(_charinfo* c, _baseline* groups, int count, TGlobalData* g);

// The rules of the chain after the measuring, on a word measured into records and groups; a word
// flagged 0x1000 is left alone.
void PostProc_WordRules(_wordinfo* w, _charPosinfo* records, int n, _baseline* groups, int count, int tHeight,
                        TGlobalData* g);
// The rule chain of one word. buf holds `capacity` records lent by the caller; a longer word gets a
// buffer of its own for the call (without memory the word is left as it was).
void PostProc_Word(_wordinfo* w, _charPosinfo* buf, int capacity, TGlobalData* g);

// Unlinks c (whose predecessor is prev, null for the first) from the word and frees it.
void WordRemoveChar(_wordinfo* word, _charinfo* prev, _charinfo* c);
// Merges b, the character after a, into a: a takes b's right edge and touch mark, loses its suspect
// marks, and b is freed.
void WordMergeNext(_wordinfo* word, _charinfo* a);

#endif
