// Per-code character class tables of the engine record and the switches that edit the look-alike table.
// Codes are code-page 1252 bytes; 0..19 and 26..30 are the internal Pinyin classes, 20..25 the ligatures.
#include <string.h>

#include "eng20_engine.h"

namespace {

// Lists end at the first zero byte, so code 0 can't be set through a string and needs SetRange.
// The unsigned cast keeps codes from 0x80 up from indexing below the table.
void SetCodes(uint8_t* table, const char* codes, uint8_t value) {
  for (const unsigned char* c = (const unsigned char*)codes; *c; ++c) table[*c] = value;
}

void SetRange(uint8_t* table, int first, int last, uint8_t value) {
  for (int c = first; c <= last; ++c) table[c] = value;
}

// The internal Pinyin letter classes 0..19 and 26..30.
void SetPinyin(uint8_t* table, uint8_t value) {
  SetRange(table, 0, 19, value);
  SetRange(table, 26, 30, value);
}

// Maps every code of `codes` to `to`.
void MapCodes(uint8_t* table, const char* codes, int to) { SetCodes(table, codes, (uint8_t)to); }

// Everything starts at 3 and the lists then override it, so a code left out of them, such as 'h'
// or 'A', keeps 3.
void FillSectorClass(uint8_t* t) {
  memset(t, 3, 256);
  SetCodes(t, "gpqy", 6);
  SetCodes(t, "()J[]j{}", 7);
  t[25] = t[31] = t[32] = 2;
  SetCodes(t, "\"#$%&'*+,-.:;=@^_`acemnorsuvwxz|", 2);
  SetRange(t, 126, 191, 2);
  SetCodes(t, "\xC6\xD0\xD7\xD8\xDD\xDE\xE6\xF0\xF7\xF8\xFD\xFE\xFF", 2);
}

// Starts as the identity, then folds each look-alike onto one representative, so two codes look
// alike when their entries are equal. As filled here, every target maps to itself and one lookup
// is enough: 'H' and 'h' both give 'b', and 'b' gives 'b'.
void FillRepresentative(uint8_t* t) {
  for (int c = 0; c < 256; ++c) t[c] = (uint8_t)c;
  SetRange(t, 9, 11, 8);
  SetRange(t, 17, 19, 16);
  SetRange(t, 26, 29, 16);
  SetRange(t, 12, 15, 'i');
  SetRange(t, 21, 22, 'n');
  SetRange(t, 23, 25, 'm');
  SetRange(t, 0, 7, 'o');
  MapCodes(t, "',-_`", '.');
  MapCodes(t, ";=", ':');
  MapCodes(t, "?", '7');
  MapCodes(t, "\xA9", '@');
  MapCodes(t, "~", 'N');
  MapCodes(t, "Hh", 'b');
  MapCodes(t, "(CGc", 'e');
  MapCodes(t, "9", 'g');
  MapCodes(t, "!/1IL", 'l');
  MapCodes(t, "08BOSas", 'o');
  MapCodes(t, "P", 'p');
  MapCodes(t, "U", 'u');
  MapCodes(t, "V", 'v');
  MapCodes(t, "W", 'w');
  MapCodes(t, "KXk", 'x');
  MapCodes(t, "Y", 'y');
  MapCodes(t, "Z", 'z');
  MapCodes(t, "\xCC\xCD\xCE\xEC\xED\xEE", 'i');
  MapCodes(t, "\xE0\xE1\xE2\xE4\xE5", 0xE3);
  MapCodes(t, "\xC7", 0xE7);
  MapCodes(t, "\xE9\xEA\xEB", 0xE8);
  MapCodes(t, "\xCF", 0xEF);
  MapCodes(t, "\xD2\xD4\xD5\xF2\xF5", 0xF4);
  MapCodes(t, "\xD3\xD6\xF3\xF6", '6');
  MapCodes(t, "\xD8", 0xF8);
  MapCodes(t, "\xD9", 0xF9);
  MapCodes(t, "\xDA", 0xFA);
  MapCodes(t, "\xDB", 0xFB);
  MapCodes(t, "\xDC", 0xFC);
}

// Capitals and small letters of the accented vowels that share their shape.
const char kAccentedCapitals[] = "\xCC\xCD\xCE\xCF\xD2\xD3\xD4\xD5\xD6\xD9\xDA\xDB\xDC";

}  // namespace

// Rebuilds every table from scratch, including representativeChar. The Change2... switches edit
// that table in place, so their effect is lost on a refill and they have to be called again after
// it.
void FillChar_Sector(TGlobalData* g) {
  FillSectorClass(g->sectorClass);
  FillRepresentative(g->representativeChar);

  memset(g->symbolClass, 0, 256);
  SetCodes(g->symbolClass, "!\"'()*,-./:;<[\\]^_`{}~", 1);

  memset(g->markLevel, 0, 256);
  SetCodes(g->markLevel, "*,-._\x84", 1);
  SetCodes(g->markLevel, "\"'^`", 2);

  memset(g->tallClass, 0, 256);
  SetCodes(g->tallClass, "123456789ABDEFGHIKLMNRTYbdhkl\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xD1\xDD", 1);

  memset(g->xHeightClass, 0, 256);
  SetPinyin(g->xHeightClass, 1);
  SetCodes(g->xHeightClass, "aemnr\xE0\xE1\xE2\xE3\xE4\xE5\xE8\xE9\xEA\xEB\xF1", 1);

  memset(g->descenderClass, 0, 256);
  SetCodes(g->descenderClass, "gqy\xFD\xFF", 1);

  memset(g->bothWaysClass, 0, 256);
  SetCodes(g->bothWaysClass, "()[]j{}", 1);

  memset(g->sizeOnlyCaseClass, 0, 256);
  SetCodes(g->sizeOnlyCaseClass, "0COSUVWXZcosuvwxyz", 1);

  // 16 marks a small-letter shape and 32 a capital shape. Codes that stay at 64, such as 'o', 'S'
  // or digits, don't reveal case by shape. WordCaseClass in char_positions.cpp relies on these
  // three values.
  memset(g->caseShapeClass, 64, 256);
  SetCodes(g->caseShapeClass, "abdefghijmnrt\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE8\xE9\xEA\xEB\xF1", 16);
  SetCodes(g->caseShapeClass, "ABEFGHJKLMNPQRT\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC8\xC9\xCA\xCB\xD1", 32);

  memset(g->dottedClass, 0, 256);
  SetPinyin(g->dottedClass, 1);
  SetCodes(g->dottedClass, "ij\xFF", 1);
  // The ranges leave out codes with no separate mark above the letter, such as 0xC6, 0xC7, 0xD8
  // and 0xDF. PostProc_InitCharPos looks for a mark offset on every code set here.
  SetRange(g->dottedClass, 0xC0, 0xC5, 1);
  SetRange(g->dottedClass, 0xC8, 0xCF, 1);
  SetRange(g->dottedClass, 0xD1, 0xD6, 1);
  SetRange(g->dottedClass, 0xD9, 0xDD, 1);
  SetRange(g->dottedClass, 0xE0, 0xE5, 1);
  SetRange(g->dottedClass, 0xE8, 0xEF, 1);
  SetRange(g->dottedClass, 0xF1, 0xF6, 1);
  SetRange(g->dottedClass, 0xF9, 0xFD, 1);

  // Entries are bit sets of possible vertical positions, and PostProc_InitCharPos copies them into
  // the records. One bit means the code settles the position; 3 is 1|2 and leaves two open, for
  // GetChRelativePos to narrow from the neighbours.
  uint8_t* pos = g->positionClass;
  memset(pos, 0, 256);
  SetCodes(pos, "68ABDEFGHKLMNRTbdfhk\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xD1", 1);
  SetPinyin(pos, 2);
  SetCodes(pos, "aemnr\xE0\xE1\xE2\xE3\xE4\xE5\xE8\xE9\xEA\xEB\xF1", 2);
  SetCodes(pos, "012CIOQUVWXZclouvwxz", 3);
  SetCodes(pos, kAccentedCapitals, 3);
  // In code page 1252 these small letters lie 0x20 above their capitals, so 0xCC also sets 0xEC.
  for (const unsigned char* c = (const unsigned char*)kAccentedCapitals; *c; ++c) pos[*c + 0x20] = 3;
  SetCodes(pos, "3479PYgpqy\xDD\xFD\xFF", 5);
  SetCodes(pos, "ij", 6);
  SetCodes(pos, "5Ss", 7);
  SetCodes(pos, "J", 21);
  SetCodes(pos, "t", 32);

  // Zero means no twin. Several codes may share one small letter: '0', 'D', 'O' and 'Q' all give
  // 'o'.
  memset(g->lowerTwin, 0, 256);
  MapCodes(g->lowerTwin, "(C[", 'c');
  MapCodes(g->lowerTwin, "1Il", 'i');
  MapCodes(g->lowerTwin, "0DOQ", 'o');
  MapCodes(g->lowerTwin, "$5S", 's');
  for (const char* c = "UVWXZ"; *c; ++c) g->lowerTwin[(unsigned char)*c] = (uint8_t)(*c + 0x20);
  for (const unsigned char* c = (const unsigned char*)kAccentedCapitals; *c; ++c) g->lowerTwin[*c] = (uint8_t)(*c + 0x20);

  // Not a full inverse of lowerTwin: 'o' gives only 'O', and 'i' has no entry although '1', 'I'
  // and 'l' lead to it.
  memset(g->upperTwin, 0, 256);
  for (const char* c = "cosuvwxz"; *c; ++c) g->upperTwin[(unsigned char)*c] = (uint8_t)(*c - 0x20);
  for (const unsigned char* c = (const unsigned char*)kAccentedCapitals; *c; ++c) g->upperTwin[*c + 0x20] = *c;
}

// Gives these nine codes back their own entries, which undoes Change2Loose_Sector.
void Change2Strict_Sector(TGlobalData* g) {
  for (const unsigned char* c = (const unsigned char*)"2A^T7Drtf"; *c; ++c) g->representativeChar[*c] = *c;
}

// Merges groups that the initial fill keeps apart. Afterwards '2' equals 'Z' and 'z', and 'D'
// falls in with 'o' and '0'.
void Change2Loose_Sector(TGlobalData* g) {
  uint8_t* t = g->representativeChar;
  MapCodes(t, "7T", 'T');
  MapCodes(t, "rtf", 't');
  MapCodes(t, "^A", 'A');
  MapCodes(t, "2", 'z');
  MapCodes(t, "D", 'o');
}

// 'k' takes whatever entry 'h' has, which is 'b' after the initial fill, so 'b', 'h' and 'k'
// become equal. With 'n' mapped to 'u', the 'u' exceptions in char_positions.cpp cover 'n' as
// well.
void Change2Italic_Sector(TGlobalData* g) {
  uint8_t* t = g->representativeChar;
  MapCodes(t, "\"n", 'u');
  MapCodes(t, "k", t[(unsigned char)'h']);
  MapCodes(t, "j", 'i');
}

// Restores the values of the initial fill, which for 'k' is 'x' and not 'k' itself.
void Change2NoItalic_Sector(TGlobalData* g) {
  uint8_t* t = g->representativeChar;
  MapCodes(t, "k", 'x');
  MapCodes(t, "\"", '"');
  MapCodes(t, "n", 'n');
  MapCodes(t, "j", 'j');
}

// Puts 'd' in the class of internal code 0, which the initial fill sets to 'o'.
void Change2Pinyin_Sector(TGlobalData* g) { MapCodes(g->representativeChar, "d", g->representativeChar[0]); }

void Change2NoPinyin_Sector(TGlobalData* g) { MapCodes(g->representativeChar, "d", 'd'); }
