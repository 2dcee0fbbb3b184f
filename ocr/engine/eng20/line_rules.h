// Line rules of post-processing: digit fields, capitals in context, sentence-initial capitals,
// apostrophe pairs, letters among digits and bracket pairs. All rewrite first codes in place.
#ifndef ENG20_LINE_RULES_H
#define ENG20_LINE_RULES_H

#include "char_positions.h"

// Reads the line as a number: a label before a clear colon goes, letters of digit height become the
// digits they resemble, and a line without any digit loses its words.
void PostProc_DigitalField(_lineinfo* line);
void PostProc_FirstCapInWord(_lineinfo* line, TGlobalData* g);
// Case and digit context between words: capitals before a capital word, words of 'l' and 'o' shapes
// beside numbers as digits, lone commas and apostrophes by height, case by the neighbours' heights.
void PostProc_WordsInLine(_lineinfo* line, TGlobalData* g);
void PostProc_CapInLine(_lineinfo* line, TGlobalData* g);
// Punctuation and marks inside words, judged against the letters around them. *buffer (of *capacity
// records) serves as the list of kept marks and may be handed back larger.
void PostProc_CheckSymbol(_lineinfo* line, _charPosinfo** buffer, int* capacity, TGlobalData* g);
void PostProc_CompondSymbol(_lineinfo* line, TGlobalData* g);
void PostProc_Lett2Digital(_wordinfo* w);
void PostProc_CheckParenthesis(_wordinfo* w);
// The same with the brackets that the words before w leave open, those of `line` (none when w is not
// one of its words) and of `before`, the line before it: a closer they open takes no opener from the
// candidates of the letters before it.
void PostProc_CheckParenthesisInLine(_wordinfo* w, const _lineinfo* line, const _lineinfo* before);

#endif
