// Records and entry points of the Western engine ENG20 as the rest of libocrcore calls it.
#ifndef ENG20_API_H
#define ENG20_API_H

#include <stdint.h>

#include "em_ocrapi.h"

struct TGlobalData;  // the Western engine record; callers only create, pass and release it

// Inclusive 16-bit rectangle, row range first.
struct _engrect {
  int16_t top;
  int16_t bottom;
  int16_t left;
  int16_t right;
};

// Input block node; the caller builds and frees its own list.
struct _recblock {
  _engrect box;
  _recblock* next;
};

struct _charinfo {
  int16_t count;       // candidates, 0 = unrecognised
  uint16_t code[10];   // code-page 1252 bytes, best first
  uint16_t dist[10];   // lower is better
  _engrect box;
  uint32_t flags;
  _charinfo* next;
};

struct _wordinfo {
  int16_t charCount;
  _charinfo* chars;
  int16_t styleVote2;
  int16_t spaceCount;  // blank cells in front of the word
  uint32_t flags;
  _engrect box;
  _wordinfo* next;
};

struct _lineinfo {
  int16_t wordCount;
  _wordinfo* words;
  _engrect box;
  _lineinfo* next;
};

struct _regioninfo {
  int16_t lineCount;
  _lineinfo* lines;
  _engrect box;
  _regioninfo* next;
};

// The names under which the interface and the Latin-run code of the Chinese chain know the same records.
typedef _regioninfo _regioninfoeng;
typedef _lineinfo _lineinfoeng;
typedef _wordinfo _wordinfoeng;
typedef _charinfo _charinfoeng;
typedef _recblock _recblockeng;

// Further Western languages wanted besides English (count 0 = English alone).
struct ENG20LangList {
  int code[3];
  int count;
};

// Entry points. The engine record is made by MV_ENG20_Init and released by MV_ENG20_Term. Every region
// list a recognition call returns belongs to the caller, who frees it with MV_ENG20_FREERGNINFO_ENGSTR;
// the block list stays the caller's and is not changed. The image is a packed 1-bit page (rows of
// (width + 7) / 8 bytes, most significant bit first, a set bit is ink), width and height below 32,768.
int MV_ENG20_Init(TGlobalData** engine, ENG20LangList request);
void MV_ENG20_Term(TGlobalData* engine);
_regioninfo* MV_ENG20_RECOGIMG_ENGSTR(TGlobalData* engine, uint8_t* image, int width, int height,
                                      _recblock* blocks, TOCRProgressFunc progress, TOCRCancelFunc cancel);
_regioninfo* MV_ENG20_RECOGLINE_ENGSTR(TGlobalData* engine, uint8_t* image, int width, int height,
                                       _recblock* blocks);
void MV_ENG20_FREERGNINFO_ENGSTR(_regioninfo* regions);

// The plain twins behave exactly as their _ENGSTR forms. RECOGSPECIAL reads a line with a field kind:
// 0 plain text, 1 e-mail address, 2 digits, 3 web address.
_regioninfo* MV_ENG20_RECOGIMG(TGlobalData* engine, uint8_t* image, int width, int height, _recblock* blocks,
                               TOCRProgressFunc progress, TOCRCancelFunc cancel);
_regioninfo* MV_ENG20_RECOGLINE(TGlobalData* engine, uint8_t* image, int width, int height, _recblock* blocks);
_regioninfo* MV_ENG20_RECOGSPECIAL(TGlobalData* engine, uint8_t* image, int width, int height, _recblock* blocks,
                                   int fieldKind);
_regioninfo* MV_ENG20_RECOGSPECIAL_ENGSTR(TGlobalData* engine, uint8_t* image, int width, int height,
                                          _recblock* blocks, int fieldKind);
void MV_ENG20_FREERGNINFO(_regioninfo* regions);
// Test driver: reads every block as one single character (one region, line, word and character each).
_regioninfo* MV_ENG20_RECOGIMG_TEST(void* engine, uint8_t* image, int width, int height, _recblock* blocks,
                                    TOCRProgressFunc progress, TOCRCancelFunc cancel);

#endif
