// The second recognition round of the Western engine as word recognition's drivers call it: the
// suspect characters of a freshly recognised word are re-examined in place.
#ifndef ENG20_SECOND_ROUND_H
#define ENG20_SECOND_ROUND_H

#include "char_positions.h"
#include "eng20_engine.h"

// The bounds by which the second and third rounds weigh a re-cut against a letter read whole: a letter
// reads well under kRereadWellRead in first distance (the second round also asks it of the measure: the
// bound by which it keeps a whole 'n', 'u' or 'm'); a reading at a first distance of kRereadDoubtful or
// more is doubtful.
const int kRereadWellRead = 30, kRereadDoubtful = 50;

// Re-recognises the suspect characters of word (those without candidates, and the provisional ones
// marked by candidate count 2 with a second code 0) in place; buffer holds at least 128 _charinfo
// records for each stretch's result. Returns 0.
int WordRecSuspectChar(_lineinfo* line, _wordinfo* word, char* buffer, TGlobalData* g, int measure);

// Recognises suspect image `index` of the engine record, the stretch `box` of the word `wordBox` (page
// rows and columns): writes the characters found into out (at most 128 _charinfo records, boxes
// relative to the stretch box) and returns their number, 0 when nothing was found.
int WordRecSecRound(int index, _engrect box, char* out, _engrect wordBox, TGlobalData* g);

// Whether a stretch read as a whole stays one character: 1 kept, 0 to be split. storedCount is the
// count filed with its image, lineCount its cut lines, marks the marks its labelling set aside;
// *byLetter is 1 when the letter rules of a stretch of several components kept it.
int SecRoundKeepWhole(CSegData* whole, int storedCount, int lineCount, int marks, int* byLetter);

// The right-to-left split the round hands a whole stretch to: 1 with the pieces appended to the array
// (the caller then frees the whole), 0 without; either way the whole's cut lines are freed.
typedef int (*ENG20SplitFn)(CSegData* whole, ENG20Array& pieces, TGlobalData* g);
// The round with another split (tests script it).
int WordRecSecRoundWith(int index, _engrect box, char* out, _engrect wordBox, TGlobalData* g, ENG20SplitFn split);
// The splitting step: 0 when split made pieces (the whole is the caller's to free), 1 when the whole was
// measured again and appended to result, -1 when it could not be appended.
int SecRoundSplit(CSegData* whole, ENG20Array& result, TGlobalData* g, ENG20SplitFn split);

// The word's reference rows (top, mean, base, descender; -2 unknown) and their evidence for the round.
void GetWordBaseLine(_baseline& lines, _wordinfo* word, TGlobalData* g);

// A cleaned page image (packed, malloc'd, the caller's) into *out when the regions' style counts ask for
// one: 0; 1 when none is needed or none can be made. Fills each style record's quality.
int CheckRgnQuality(unsigned char** out, _regioninfo* regions, _regionstyle* styles, unsigned char* image, short width,
                    short height, TGlobalData* g);

#endif
