// Candidate character segments of a word (their pixels, marks and result) and the per-code character
// class tables of the engine record with the switches that edit the look-alike table.
#ifndef ENG20_SEGDATA_H
#define ENG20_SEGDATA_H

#include "components.h"

struct TGlobalData;

// Attribute bits of a candidate (bits 0..2 are the template's style class, bit 0 italic).
enum {
  ENG20_ATTR_TOUCH_LEFT = 0x10,
  ENG20_ATTR_TOUCH_RIGHT = 0x20,
  ENG20_ATTR_FOREIGN_PARTS = 0x40,
  ENG20_ATTR_THIRD_ROUND = 0x100,
  ENG20_ATTR_LEARNED = 0x1000,
  ENG20_ATTR_LEARNED_FOLLOWED = 0x2000,
  ENG20_ATTR_LEARN_SAMPLE = 0x4000,
};

const int16_t ENG20_NOT_MEASURED = 10000;

// The result of one segment; also the first part of every CSegData.
struct OUT_PUT {
  uint16_t code[10];
  uint16_t dist[10];
  int16_t attr[10];
  int16_t measure;
  uint8_t feature[64];
  int16_t count;
  int16_t inkTop;     // relative to the box top; -1 = not yet found
  int16_t inkBottom;  // relative to the box top; -1 = not yet found
  uint8_t markMerged;
  int16_t bodyTop;     // first ink row of the body before marks were merged; -1 = not yet known
  uint16_t* markList;  // one entry per mark of the word (0xFFFF = empty); owned; null = none
  tagENG20RECT box;    // word-image coordinates
};

// One candidate segment. Pixels are one byte each (0 or 255), rows of width bytes, box height rows.
struct CSegData : OUT_PUT {
  uint8_t* pixels;
  int16_t width;
  int16_t depth;   // 8
  int ownsPixels;  // 0 when pixels lie in a caller's per-word buffer
  tagENG20POINT charPoint[8];  // point j of set k at 2j + k: leftTop, rightTop, leftBottom, rightBottom
  int charSetCount;
  CContourPointArray* upperContour;
  CContourPointArray* lowerContour;
  CContourPointArray* upperInner;
  CContourPointArray* lowerInner;
  ENG20Array* splitLines;  // of CSplitLine*, owned
  uint16_t* leftProfile;
  int16_t* rightProfile;
};

void OUT_PUTInit(OUT_PUT* out);
void CSegDataInit(CSegData* seg);
void CSegDataTerm(CSegData* seg);
void DeleteCSegData(CSegData* seg);

void CSegDataAssign(CSegData* seg, OUT_PUT& result);
void OUT_PUTAssign(OUT_PUT* out, CSegData& seg);
void Copy_SegData(CSegData* dst, CSegData& src, TGlobalData* g);
int GetData(CSegData* seg, ENG20BlockIndex& block, TGlobalData* g, uint8_t* buffer);
int GetData_Dot(CSegData* seg, ENG20BlockIndex& block, uint8_t* buffer);
int GetPartData(CSegData* seg, ENG20BlockIndex& block, TGlobalData* g, int side);
int AllocMem(CSegData* seg, uint8_t* buffer);
int InitMem(CSegData* seg, uint8_t* buffer);
uint8_t* Convert(uint8_t* src, int width, int height, int depth, int* inkCount, uint8_t* dst);
int DelDot(CSegData* seg, TGlobalData* g);
int HasDotInTop(CSegData* seg, TGlobalData* g);
int MergeAnother(CSegData* a, CSegData& b);
int AddDot(CSegData* seg, TGlobalData* g, int skipUsed);
void GetCharacteristics(CSegData* seg, ENG20BlockIndex* block);
int RealHeight(CSegData* seg);
// A whole cut into a bowl read as 'c' or 'C' and a stem no taller and no wider than the bowl, whole
// holding an 'a' among its readings: an a whose stem joins its bowl by hairlines (an italic a), which
// the templates read poorly whole. The whole then reads as that a (its first reading); 1 when it is one.
int ReadAsItalicA(OUT_PUT* whole, const OUT_PUT& bowl, const OUT_PUT& stem);
int GetRealHeight(CSegData* seg);

// Character class tables (char_classes.cpp).
void FillChar_Sector(TGlobalData* g);
void Change2Strict_Sector(TGlobalData* g);
void Change2Loose_Sector(TGlobalData* g);
void Change2Italic_Sector(TGlobalData* g);
void Change2NoItalic_Sector(TGlobalData* g);
void Change2Pinyin_Sector(TGlobalData* g);
void Change2NoPinyin_Sector(TGlobalData* g);

#endif
