// Vertical positions of a word's characters and the word's reference lines: the records, the pair
// test that narrows two characters' position sets, the old-style-figure test and the line groups.
#ifndef ENG20_CHAR_POSITIONS_H
#define ENG20_CHAR_POSITIONS_H

#include <stdint.h>

#include "eng20_engine.h"

// Position classes (bits of `_charPosinfo::classes`); bit 8 is not used.
enum {
  ENG20_POS_TALL = 1,        // top line to base line
  ENG20_POS_XHEIGHT = 2,     // mean line to base line
  ENG20_POS_DESCEND = 4,     // mean line to descender line
  ENG20_POS_TALLDESC = 16,   // top line to descender line
  ENG20_POS_HALFTALL = 32,   // above the mean line, below the top line, on the base line ('t')
};

// One character of a word; the records of a word live in a buffer owned by the caller.
struct _charPosinfo {
  _charinfo* character;
  int16_t top;     // top of the letter body, below a separate mark
  int16_t bottom;  // box bottom
  uint8_t classes; // position classes still possible; 0 = no position information
  uint8_t noMark;  // 1 for a marked letter whose mark was not found apart
};

// One reference-line group. line: top, mean, base, descender rows (-2 = unknown); evidence bits:
// 1 lines 0 and 2 from a tall character, 2 lines 1 and 2 from an x-height one, 4 lines 1 and 3 from
// a descending one, 8 lines 0 and 3 from a tall-descending one.
struct _baseline {
  int32_t line[4];
  uint8_t evidence;
  int32_t count;
  int32_t second;
};

// Sets a group to four unknown lines, no evidence, count 0 and second -1.
void BaselineReset(_baseline* group);

// Fills one record per character of the word, in order; returns the number of characters. The buffer
// must hold word->charCount records.
int PostProc_InitCharPos(_charPosinfo* records, _wordinfo* word, TGlobalData* g);
// Narrows the sets of the confident characters by their neighbours and sets g->wordPosScratch to the
// old-style-figure result. The work array is sized from n, so words of any length are safe.
void PostProc_GetCharPos(_charPosinfo* records, int n, TGlobalData* g);
// Compares two characters and narrows both sets; 1 when exactly one decisive pairing fits.
int GetChRelativePos(_charPosinfo* a, _charPosinfo* b, TGlobalData* g);
// 1 when the word's digits stand as old-style figures; else takes those positions from the digits.
int PostProc_CheckOldStyleFigures(_charPosinfo* records, int n, TGlobalData* g);
// One reference-line group from the first decisive pair of characters; count = 1, or 0 when none.
void PostProc_GetBaseLineByPos(_charPosinfo* records, int n, _baseline* groups, int& count, TGlobalData* g);
// Groups the characters of settled positions into at most nine reference-line groups (the caller's
// ten records, reset); count = number of groups, tHeight = box height of the word's last usable 't'
// (-1 when none). Sets the word's case class (flag 16, 32 or 64, and g->wordCaseClass) and flag 0x80
// when the word has reference lines.
void PostProc_GetWordBaseLine(_wordinfo* word, _charPosinfo* records, int n, _baseline* groups, int& count,
                              int& tHeight, TGlobalData* g);

#endif
