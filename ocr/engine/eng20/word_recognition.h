// Word recognition of the Western engine: the look-alike shape rules, the pixel tests on the page, the
// candidate check and measure of a segment, the recognition of one word with its valley cut, and the
// page and line drivers that run it over every line.
#ifndef ENG20_WORD_RECOGNITION_H
#define ENG20_WORD_RECOGNITION_H

#include <stdint.h>

#include "eng20_engine.h"

// ---- Look-alike shape rules on a segment image (look_alike_rules.cpp) ----
// Every rule finds the segment's ink rows first. Decide_Syl_Il1 is the only one that changes the
// segment (its codes and count); rules that need row profiles answer 0 when they cannot be had.
int Decide_Syl(CSegData* seg);
int Decide_Frn_Syl(CSegData* seg);
int Is_syl_a2point(CSegData* seg);
int Is_syl_a1round(CSegData* seg);
int Is_syl_i(CSegData* seg);
// How the top rows of a glyph (down to its first blank row, their number in *rows) lean: the shift of
// their ink's middle from the upper half to the lower; about 0 for a dot, below -rows for an acute.
int MarkTilt(CSegData* seg, int* rows);
int Is_Italic_l(CSegData* seg);
int Is_n(CSegData* seg);
// 3: the candidates were made 1, 1: made I, 0: l put first or nothing changed.
int Decide_Syl_Il1(CSegData* seg);
int Is_Comma(CSegData* seg);
// 1: t, 2: f, 0: undecided.
int Decide_t_f(CSegData* seg);

// ---- Pixel tests on the page image of the running call (pixel_tests.cpp) ----
int Is_r(_charinfo* ch, TGlobalData* g);
int Is_FootedR(_charinfo* ch, TGlobalData* g);
int Is_r_RightTough(_charinfo* ch, TGlobalData* g);
// A box at the page's left edge has no column to its left: 0.
int Is_LTTough(tagENG20RECT box, TGlobalData* g);
int Is_i(_charinfo* ch, TGlobalData* g);

// ---- Candidate check and measure of a segment (candidate_check.cpp) ----
bool CheckSimilar(unsigned short x, unsigned short y, TGlobalData* g);
// -1 when the segment was rejected before classification, else the candidates left in it. codes and
// dists (ten entries) receive the classifier's raw candidates, count their number.
int CheckCandi(CSegData* seg, int fullHeight, unsigned short* codes, unsigned short* dists, int& count,
               int lineCheck, TGlobalData* g);
// Stores and returns the segment's measure (lower is more certain, 10000 = no result). The look-alike
// entries it loosens for the call are back to their strict values on every return.
int CheckMeasure(CSegData* seg, TGlobalData* g, int lineCheck, int fullHeight);

// ---- Recognition of one word (word_rec.cpp) ----
const int ENG20_WORD_CHARS = 128;      // _charinfo records of a word's character buffer
const int ENG20_WORD_COMPONENTS = 500; // entries of the per-word state and narrow-flag arrays
const int ENG20_WORD_MAX_COMPONENTS = 100;
// Components of one unread stretch that the second round reads at most.
const int ENG20_STRETCH_MAX_COMPONENTS = 30;
const int ENG20_WORD_MAX_ROWS = 251;

// Writes the word's characters into buffer (ENG20_WORD_CHARS records) and its ink box; returns their
// number (0 for a word without ink, taller than 251 ink rows or without usable components).
int WordRec(uint8_t* image, int width, int height, char* buffer, tagENG20RECT& inkBox, TGlobalData* g);
// Frees the word's pixel and conversion buffers held in the record and nulls them with the component
// list that points into the word's work, so nothing reads a finished word's memory.
void FreeWordBuffers(TGlobalData* g);
void CheckDotChar(CSegData* seg, OUT_PUT alternative);
void RearrangeWord(_wordinfo* word);
void DeletUnderLine(_wordinfo* word);
// 1 when a loaded language tries marks on letters of this look-alike class.
int MarkRuleNames(int representative, TGlobalData* g);
// A new segment (CSegDataInit), null without memory.
CSegData* NewCSegData();
// Gives a segment whose pixels lie in a caller's buffer a copy of its own; 0 without memory.
int OwnSegPixels(CSegData* seg);
// The choice between a segment with merged marks and its result without them (unmarked): 1 when the
// marks stay; 0 when the unmarked result was put back, with the component's pixels drawn anew into
// buffer (null: the segment's own).
int SettleMergedMarks(CSegData* seg, ENG20BlockIndex* comp, OUT_PUT unmarked, TGlobalData* g, uint8_t* buffer);

// ---- Valley cut of touching characters (valley_cut.cpp) ----
int ProjectSeg(ENG20BlockIndex* component, CSegData* seg, ENG20Array* out, TGlobalData* g);
int GetMinContour(uint8_t* image, int width, int height, int* cuts, int maximum);
int SplitBlock(ENG20Array* groups, ENG20CNCRec* rec, char* states, int index, CSegData* seg, ENG20Array* pieces);
int GetMaxProject(int16_t* values, int from, int to);
// 1 when a piece of a valley cut reads well enough to stand as a character of its own (last: it is the
// component's last piece; unmarked: its result before marks were merged).
int ValleyPieceAccepted(const CSegData* piece, const OUT_PUT& unmarked, int last, TGlobalData* g);

// ---- Page and line drivers (recog_drivers.cpp) ----
int RgnCharSeg(_regioninfo* regions, const uint8_t* image, int width, int height, _recblock* blocks,
               TGlobalData* g);
int LineCharRec(const uint8_t* image, int width, int height, _lineinfo* line, _lineinfo* previous, _engrect block,
                TGlobalData* g);

// ---- Later passes over a finished region list (post_stages.cpp) ----
_regionstyle* ENG20_PostProcess(_regioninfo* regions, TGlobalData* g);
int EngDicPostProcessRGN(_regioninfo* regions, TGlobalData* g);
void RgnRecThirdRound(_regioninfo* regions, _regionstyle* styles, unsigned char* image, int width, int height,
                      TGlobalData* g);

#endif
