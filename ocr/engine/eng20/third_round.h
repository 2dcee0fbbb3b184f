// The third recognition round of the Western engine: the choice of doubtful words and characters, the
// re-cut of their components from the page image, the outline polygon with its extrema, and the block of
// candidate cut lines that the dynamic programme chooses among.
#ifndef ENG20_THIRD_ROUND_H
#define ENG20_THIRD_ROUND_H

#include <stdint.h>

#include "char_positions.h"
#include "eng20_engine.h"
#include "segment_cut.h"

// Character flags of the round (the upper 16 bits hold a marked letter's mark height).
const uint32_t kCharSuspectSplit = 0x100;  // a rival reading lies right of the character
const uint32_t kCharSuspectNear = 0x200;   // next to a suspect character or under a marked component
const uint32_t kCharSuspect = 0x300;
// Word flags of the round.
const uint32_t kWordRefLines = 0x80;
const uint32_t kWordListed = 0x100;
const uint32_t kWordSeenRound3 = 0x200;
const uint32_t kWordChangedRound3 = 0x400;
const uint32_t kWordReRecognised = 0x1000;

// Position records lent by the round start at this many (post-processing's GrowBuffer widens them).
const int ENG20_POS_STEP = 128;

// ---- Driver and suspect words (third_round.cpp, doubtful_words.cpp) ----
// The round over a finished page or line call; styles runs parallel to regions (may be shorter or null).
void RgnRecThirdRound(_regioninfo* regions, _regionstyle* styles, unsigned char* image, int width, int height,
                      TGlobalData* g);
// 1 when the word needed nothing or memory ran out, else 1 good / 0 poor after the re-cut.
int WordRecThirdRound(_wordinfo* word, unsigned char* image, int width, int height, _charPosinfo* buffer,
                      _wordinfo* previous, TGlobalData* g);
// 1 when the word is to be re-examined; nextLine is the next line's first word when word ends its line.
int WordRec3_IsSusWord(_wordinfo* word, _wordinfo* nextLine, TGlobalData* g);
// Fills g->lineMetrics for the word; count = reference-line groups found, spare = -1.
void WordRec3_GetWordBaseLine(_wordinfo* word, _charPosinfo* buffer, _baseline* groups, int& count, int& spare,
                              TGlobalData* g);
// One record per character (the buffer holds word->charCount records); returns their number.
int WordRec3_InitCharPos(_charPosinfo* buffer, _wordinfo* word, TGlobalData* g);
// 1 when no character carries a suspect mark, else 0 with the marks extended to their neighbours.
int WordRec3_CheckSusChar(_wordinfo* word, _charPosinfo* records);
// Re-recognises the suspect part of the word into result (128 records); the number of characters.
int WordRec3_RecSusChar(_charinfo* result, _wordinfo* word, _charPosinfo* records, unsigned char* image, int width,
                        int height, TGlobalData* g);
// marks: one word per entry of rec->components; markMarks: one per entry of rec->marks.
void WordRec3_MarkSusBlk(int* marks, int* markMarks, ENG20CNCRec* rec, _wordinfo* word, _charPosinfo* records);
int WordRec3_MarkSusChar(int* marks, int* markMarks, ENG20CNCRec* rec, _wordinfo* word, _charPosinfo* records);
// Fills newWord's character list from the old word and count new characters (copies); 0 without memory.
int WordRec3_GetDyNewWord(_wordinfo* newWord, _wordinfo* oldWord, _charinfo* chars, int count);
// Puts the re-recognised characters in place; 1 good, 0 poor.
int WordRec3_MergeRecRst(_wordinfo* word, _charinfo* result, int count, TGlobalData* g);
// One candidate reading of a right-to-left split: the piece's result and its box.
struct ENG20SplitReading {
  OUT_PUT reading;
  tagENG20RECT box;
};
// Marks element index of a right-to-left split result (bits 0x100 / 0x200 of its first attribute word).
void CheckSusChar_ForRound3(CSegData* segment, ENG20SplitReading* elements, int count, int index, TGlobalData* g);

// The dynamic programme over the block's split paths: the characters written into result (128 records).
int WordRec3_DynamicRec(_charinfo* result, CSegData* block, TGlobalData* g);

// ---- Outline polygon and its extrema (poly_outline.cpp) ----
// One point of an outline polygon; all points of one outline lie in one block.
struct edgeptstruct {
  int16_t x, y;     // segment coordinates
  int16_t dx, dy;   // vector to the next point
  int32_t index;    // index in its contour array
  uint8_t flags;    // 4 = fixed (a corner kept in the polygon)
  uint8_t runlength;
  uint8_t dir;      // chain direction 0..7 of the step leaving the point
  uint8_t contour;  // 1 lower, 2 upper, 0 an end point; 3 and 4 name the inner arrays
  edgeptstruct* next;
  edgeptstruct* prev;
};
const uint8_t kEdgeFixed = 4;

// The vertical polygon edges of one column of a segment.
struct VLINE {
  int16_t top;
  int16_t bottom;
  int16_t length;  // summed dy, keeping its sign
};

// The closed chain of all outline points (block freed by the caller), null without both outlines.
edgeptstruct* GetOutline(CSegData* seg);
// The polygon's first point, or null; *block receives the point block to free.
edgeptstruct* GetPolyOutline(CSegData* seg, edgeptstruct** block, TGlobalData* g);
void fix2(edgeptstruct* start, int area);
edgeptstruct* poly2(edgeptstruct* start, int area, TGlobalData* g);
void cutline(edgeptstruct* first, edgeptstruct* last, int area, TGlobalData* g);
int direction(edgeptstruct* p);
int angle_change(edgeptstruct* a, edgeptstruct* b, edgeptstruct* c);
void MarkExtream(CSegData* seg, edgeptstruct* p, unsigned char bits);
// table holds one VLINE per column of the segment.
void SearchPolyExtremum(edgeptstruct* polygon, CSegData* seg, VLINE* table, TGlobalData* g);

// ---- Split lines of the third round (third_round_cuts.cpp) ----
CSegData* WordRec3_SearchSplitPaths(ENG20CNCRec* rec, _wordinfo* word, _charPosinfo* records, unsigned char* pixels,
                                    TGlobalData* g);
int WordRec3_GetSplitPoint(CSegData* piece, int height, int search, int scale, TGlobalData* g);
int PostProcSplitLine(CSegData* seg, VLINE* table, int scale, TGlobalData* g);
// Drops the cuts that only separate two stems of one serif letter (n, m, h joined at the top).
void DeleteSplitLine_SerifPairs(CSegData* seg, VLINE* table, int scale, TGlobalData* g);
void WordRec3_AddBegEndSplitLineArray(CSegData* block, tagENG20RECT span, TGlobalData* g);
void WordRec3_SetSplitLines(CSegData* block, _wordinfo* word, _charPosinfo* records);
// rects receives one box per pair of neighbouring lines.
void WordRec3_GetBlockRect(CSegData* block, tagENG20RECT* rects);
// Point lists ended by x = -2.
int IsSameEdgeSet(tagENG20POINT* a, unsigned char na, tagENG20POINT p, tagENG20POINT* b, unsigned char nb);

#endif
