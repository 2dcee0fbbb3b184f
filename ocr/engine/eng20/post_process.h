// The post-processing driver and its line passes: confidence and suspect marks, the region quality
// counts, the candidate clean-up, characters of overlapping lines and the flags stripped at the end.
#ifndef ENG20_POST_PROCESS_H
#define ENG20_POST_PROCESS_H

#include "char_positions.h"

// The third round's line pass. With run non-zero: the word chain on every word flagged 0x400, then
// the line rules in the driver's order (no quality counting). Always widens the line's top and
// bottom over its words. *buffer (of *capacity records) may be handed back larger.
void PostProc_Line(_lineinfo* line, _charPosinfo** buffer, int run, int* capacity, TGlobalData* g);
// Makes *buf hold at least need records (new capacity: old + 128 + the multiple of 128 that covers
// the excess, zeroed). 0 when the larger buffer cannot be had; the old one is kept then.
int GrowBuffer(_charPosinfo** buf, int* capacity, int need);

// Weak narrow strokes gain confidence, weak marks are trusted, weak readings get the suspect marks
// 0x300 (left alone while the third round runs).
void PostProc_AdjustCharValInLine(_lineinfo* line, TGlobalData* g);
// Adds the line's characters to the region's counters; each counter stops at 65,535.
void PostProc_ComputeQuality(_regionstyle* style, _lineinfo* line, TGlobalData* g);
// Deletes the characters that lie inside a character of an overlapping neighbour line, rebuilds the
// word and line boxes and frees the words and lines left empty.
void PostProc_CheckOverlapLine(_regioninfo* regions);
// Gives the region's words and lines the boxes of what they hold and frees those left empty.
void PostProc_DropEmpty(_regioninfo* region);
// Deletes the characters whose ink is at most an eighth of their line's x-height across and down (the
// periods of the training and validation faces are a sixth of it at the least, that of a light sans
// at 10 pt, 4 pixels under an x-height of 23; a speck of a scan is a pixel or two), and the periods
// a column or less before a lower-case letter whose rows cover them (a piece the scan broke off it).
void PostProc_DropSpecks(_regioninfo* regions);

// Hands quotes, hyphens and dots out as the typographic marks (code page 1252 0x91 to 0x97) their ink
// on the page shows: opening quotes by their low heads, closing ones as the turned partners of the
// page's openings (or by a high head and a curl on pages without openings), dashes by their width
// against the line's x-height, bullets as lone dots raised above the baseline. Reads the page only.
void PostProc_TypographicMarks(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height);
// The median of n values, which it sorts in place; 0 for none.
int PostProc_MedianOf(int* values, int n);
// 1 when at least a third of the line's characters were read as italic.
bool MostlyItalic(const _lineinfo* line);
// Quotes the templates took for letters: a piece of one or two strokes whose ink ends above the upper
// half of the line's x-height leaves as ' or " (which the typographic marks then settle), and an "ff"
// ligature whose first strokes float so is the quote before an 'f'. Reads the page only.
void PostProc_RaisedQuotes(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height);
// Pairs of letters read as one wider letter, told by the ink of the page: an 'H' without a bar
// between lower-case letters is "ll", an upright 'w' with a straight left stem is "rv", a 'W' that
// reaches below the baseline is the "ry" or "ty" the word list knows, an accented small vowel with no
// bowl below its mark is an 'l' and an apostrophe, a 'Y' whose arms part still at three quarters of
// its height is a 'V', a stem of the x-height right after an 'f' (whose hook took the dot) is the 'i'
// the word list knows, and so is the letter among the candidates of an 'i' whose dot is not apart or of
// a pound sign beside a lower-case letter, and one piece read as "rn" is the 'm' of a word the list
// knows only so, an 'f' without a hook at its top the 't' of such a word, a 'g' open at its top
// its 'y', and a slash or number sign between small letters the small letter among its readings
// with which the list knows the word. Reads the page only.
void PostProc_TouchingPairs(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height,
                            TGlobalData* g);
// Settles doubtful word breaks of every line with the engine's word list: pieces that are one word
// together join, a word that is two words at a gap nearer the line's spaces parts, punctuation joins
// the word it closes or opens, and a comma followed at once by a letter is followed by a space.
void PostProc_DictSpacing(_regioninfo* regions, TGlobalData* g);
// The commands ls and ln read "Is", "In" before an option word ("-l") leave as the commands.
void PostProc_CommandBeforeOption(_regioninfo* regions);

// A '.' with a comma among its candidates becomes ',' when its ink is at least 0.4 x-heights tall and
// reaches more than a row below the line's baseline (both taken from the line's x-height letters):
// the comma of a sloped face is as round as a period to the templates. Without the comma among them,
// its tail must also reach an eighth of an x-height below its word's baseline, its top standing in
// the lower half of the x-height.
void PostProc_TallPeriods(_regioninfo* regions);

// Helpers kept for callers outside the engine's road.
int HasCandi_Dig(_charinfo* c);
int GetFirstDigCandi(_charinfo* c);
uint16_t ConvertShort2Tall(_charinfo* c, TGlobalData* g);
int PostProc_Word_CandiInChar(_wordinfo* w, TGlobalData* g);

#endif
