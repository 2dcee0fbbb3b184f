// The Chinese recognition driver and its result post-steps: blocks in, recognised lines of GBK or Big5
// codes out; also the bracket step with its symbol stack and the image helpers of the driver's file.
#ifndef CHINESE_DRIVER_H
#define CHINESE_DRIVER_H

#include <stdint.h>

#include "cn_records.h"
#include "imagebin.h"  // tagRECT

struct tagocrhandle;
struct _cinnerblockinfo;

// First class of the symbols, punctuation, digits and Latin letters; classes below are Chinese
// characters.
enum { CN_FIRST_SYMBOL_CLASS = 9578, CN_FLAGGED = 0x8000, CN_SPACE_CODE = 0x8020, CN_OUTPUT_LINE_CHARS = 401 };

// The text lines of every block of a packed page (1 = ink) recognised line by line; the list belongs to
// the caller (FreeIdx). Null when nothing was read, on cancel or when memory ran out.
BLOCKCHAR* GetIdx(tagocrhandle* engine, uint8_t* page, int width, int height, LABlock* blocks, int noWestern);

// Cuts the chain of one result block into the record's text lines (at most 401 characters a line);
// false when memory ran out (the record then keeps no lines).
bool CutLines(const BLOCKCHAR* result, _cinnerblockinfo* record);

// Post-steps over the result list, in the order the driver runs them.
BLOCKCHAR* AdjustTraditional(BLOCKCHAR* list);
void AdjustVerIdx(_indexchar** chain);
BLOCKCHAR* VerifySymbol(BLOCKCHAR* list);
BLOCKCHAR* AddBlank(BLOCKCHAR* list);
void ConvertCode(tagocrhandle* engine, BLOCKCHAR* list);
// Characters that ConvertCode wrote as '?' because their class had no output code (the tables leave
// none; the count is kept for the benchmark and the tests).
int ConvertCodeMissing(tagocrhandle* engine, BLOCKCHAR* list);

// Bracket matching over the chain (not on the engine's path).
BLOCKCHAR* AdjustBracket(BLOCKCHAR* list);
int CompareLeftBracket(uint16_t code);
int CompareRightBracket(uint16_t code);
int CharComparation(const char* bytes, int code);

struct _symnode_t {
  int32_t kind;
  _indexchar* character;
  _symnode_t* next;  // the node below
};
struct _symstack_t {
  _symnode_t* top;  // null when empty
};
void SYMSTACKInit(_symstack_t* stack);
_symnode_t* SYMNODEInit(_symnode_t* node, int kind, _indexchar* character, _symnode_t* next);
// 1 on success, 0 when the node cannot be allocated.
int sympush(_symstack_t* stack, int kind, _indexchar* character);
// Kind of the removed top node (its character in *character), -1 when empty.
int sympop(_symstack_t* stack, _indexchar** character);
int GetSymTop(const _symstack_t* stack);
int IsSymStackEmpty(const _symstack_t* stack);
// Frees every node and the stack record itself.
void SYMSTACKFree(_symstack_t* stack);

// Fills the back links of a chain: previous character, null on the first.
void SetIndexcharLast(_indexchar* chain);

// Image helpers of the driver's file (not on the engine's path).
void GetImageBlk(const uint8_t* image, int width, int height, tagRECT rect, uint8_t* target);
int InBox(tagRECT a, tagRECT b);
// Keeps only the pixels of a packed page inside the blocks; 0, or -1004 when memory ran out.
int ClipImageRegion(uint8_t* image, int width, int height, const LABlock* blocks);

// Value of a chain code: the class's Unicode value, or the byte of a flagged code (0x7FFF for 0xFFFF).
uint16_t ChainCodeValue(uint16_t code);

#endif
