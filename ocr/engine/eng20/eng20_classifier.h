// The template classifier of the Western engine, its candidate sorting and per-word result cache, and
// the self-learning and result assembly that follow it.
#ifndef ENG20_CLASSIFIER_H
#define ENG20_CLASSIFIER_H

#include <stdint.h>

#include "eng20_engine.h"

const int ENG20_CLASS_LIMIT = 300;    // class candidates listed per glyph
const int ENG20_CLUSTER_WALK = 20;    // nearest clusters expanded
const int ENG20_RESULT_LIMIT = 128;   // result records of one word

// Squares of byte differences: entry d + 255 = d * d for d in -255..255, entry 511 = 0.
extern const int32_t AbsSqrtTable[512];

int32_t GetDistance64(const uint8_t* a, const uint8_t* b, int n);
int32_t GetDistance32(const uint8_t* a, const uint8_t* b, int n);
int32_t GetDistance(const uint8_t* a, const uint8_t* b, int n);
int MyDumb(int i);

// Candidate ordering over the record's candidates (distance, then position, then database).
void QuickSortError(unsigned k, unsigned n, TGlobalData* g);
void SortError(unsigned n, TGlobalData* g);
void QuickSortError(TErr* first, TErr* last);

int RecogAZaz09(uint8_t* glyph, int16_t width, int16_t height, _charinfo& out, int* database, uint8_t* feature,
                TGlobalData* g);
int Recognize(uint8_t* glyph, int width, int height, uint16_t* code, uint16_t* distance, int16_t* attribute,
              uint8_t* feature, TGlobalData* g);

int lookup_hash(int16_t x, int16_t y, int16_t height, int16_t width, uint16_t* code, uint16_t* distance,
                int16_t* attribute, uint8_t* feature, int key, int* count, TGlobalData* g);
int add_hash(int16_t x, int16_t y, int16_t height, int16_t width, uint16_t* code, uint16_t* distance,
             int16_t* attribute, uint8_t* feature, int key, int count, TGlobalData* g);

int rec_sort(short* code, int* distance, int n);
int RecogSymbol(uint8_t* glyph, int width, int height, uint16_t* code, uint16_t* distance);
unsigned long MV_MemoryRead(uint8_t* buffer, unsigned long offset, void* out, unsigned long n);
unsigned long MV_MemoryWrite(uint8_t* buffer, unsigned long offset, void* in, unsigned long n);

// Self-learning and result assembly (self_learning.cpp).
int GetResult(ENG20Array* groups, _charinfo* out, TGlobalData* g);
// GetResult that learns only when learn is non-zero: results that are not whole components (the pieces
// of a split letter) are written but must not teach the page's templates.
int GetResultWith(ENG20Array* groups, _charinfo* out, TGlobalData* g, int learn);
void SelfLearn(ENG20Array* groups, TGlobalData* g);
int GetCharInfo(OUT_PUT* seg, void* out, TGlobalData* g);
void GetFtr(uint8_t* feature, CSegData* seg, TGlobalData* g);
int LookFor(char* text);

#endif
