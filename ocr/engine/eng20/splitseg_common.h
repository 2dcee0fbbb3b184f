// Small helpers the letter-splitting sources share: the best code and its class, punctuation readings,
// the saved copy of a reading and the join of the word's marks.
#ifndef ENG20_SPLITSEG_COMMON_H
#define ENG20_SPLITSEG_COMMON_H

#include "segdata.h"

struct TGlobalData;

int SplitLineCount(CSegData* seg);
// The first candidate's code, 0 when the reading has no candidate.
int BestCode(const OUT_PUT* r);
int ClassOf(TGlobalData* g, int code);
int TakesMarkAbove(TGlobalData* g, int code);
// The first candidate's italic style bit (attribute bit 0).
bool Italic(const OUT_PUT& r);
// A letter rule's refusal: the reading's measure becomes ENG20_REFUSED.
void Refuse(OUT_PUT& r);
int InkHeight(const OUT_PUT& r);
// 1 when k names a cut line of the segment rather than one of its edges.
bool RealLine(CSegData* seg, int k);
// 1 when the code is in the engine's punctuation class.
int IsPunct(TGlobalData* g, int code);
// 1 when c is one of the characters of set.
int OneOf(int c, const char* set);
// Best code `code` with measure 1, first distance 2 and one candidate.
void SetPunctuation(OUT_PUT* r, int code);
// A copy of the piece's reading; the piece's mark list moves into it.
OUT_PUT SaveReading(CSegData* piece);
// The saved reading (and its mark list) back into the piece, dot flag cleared.
void RestoreReading(CSegData* piece, OUT_PUT& saved);
// Ends a saved copy: its mark list returns to the piece when the piece has none, else is freed.
void DropSaved(CSegData* piece, OUT_PUT& saved);
// AddDot and, when something was joined, the dot flag, the measure and the touch bits: the number of
// components joined, 0 for none.
int JoinMarks(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g, int lineCheck, int fullHeight);

#endif
