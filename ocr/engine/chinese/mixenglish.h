// Latin runs in Chinese lines: the code ranges of the chain, the pass's own result lists, the
// conversions between a line's character records and a one-line result, the per-line driver, the
// Latin block detection and the later steps of the pass that the driver calls.
#ifndef MIXENGLISH_H
#define MIXENGLISH_H

#include <stdint.h>

#include "cn_records.h"
#include "cnocr_rowseg.h"  // _line, tagRECT
#include "eng20_api.h"     // the Western result records

struct tagocrhandle;

// ---- Codes of the chain ---------------------------------------------------------------------------
enum {
  CN_ASCII_FIRST = 9578,  // '!': class = 9578 + (character - 33), up to '~'
  CN_ASCII_LAST = 9671,
  CN_DIGIT_FIRST = 9593,  // '0'..'9'
  CN_DIGIT_LAST = 9602,
  CN_UPPER_FIRST = 9610,  // 'A'..'Z'
  CN_UPPER_LAST = 9635,
  CN_LOWER_FIRST = 9642,  // 'a'..'z'
  CN_LOWER_LAST = 9667,
  CN_SYMBOL_FIRST = 9672,  // Chinese punctuation and symbols as the pass treats them
  CN_SYMBOL_LAST = 9755,
  CN_SIGNS_FIRST = 9729,  // the block of signs from '々' to '★'
  CN_SIGNS_LAST = 9749,
  CN_CLOSE_CORNER = 9761,  // '」'
  CN_COMMA_ASCII = 9641,   // the ASCII position of '`', read as '、' in this chain
  CN_COMMA_IDEO = 9719,    // '、'
  CN_CLASS_RI = 2308,      // 日
  CN_CLASS_YUE = 3417,     // 月
  CN_CLASS_YI = 3222,      // 一
  CN_CLASS_MEN = 1824,     // 们
  CN_CLASS_JIU = 1356,     // 旧
  CN_CLASS_TIMES = 9681,   // ×
  CN_FULL_STOP = 9720,     // 。
  CN_QUOTE_L = 9721,       // ‘
  CN_QUOTE_R = 9722,       // ’
  CN_DQUOTE_L = 9674,      // “
  CN_DQUOTE_R = 9675,      // ”
  CN_SINGLE_BYTE = 0x8000,  // + a code page 1252 byte read by the Western engine
  CN_WESTERN_READ = 0x400,  // flags of a character that the Western engine read
  CN_WHOLE_GLYPH = 0x800,   // flags of a character read whole from pieces the segmentation cut apart
  CN_PASS_CHARS = 256,      // characters of one line that the pass works on
  CN_MIX_MODE = 75,         // mode constant the driver passes; 66 switches the date rule off
};

// Classes of '!', '%', '(', ')', ',', '.', '/', ':', ';', '?' and '、', ended by 0.
extern const int32_t AsciiSpec[12];

// Character-class tests; single-byte codes are 0x8000 + byte, the tests ending in A take a byte.
int InAsciiSpec(uint32_t code);
int IsSingleByte(uint32_t code);  // 0x8000..0x80FF
int IsChinese(uint16_t code);
int IsNumberSn(uint32_t code);
int Is09(uint32_t code);
int IsNumberA(uint32_t byte);
int Is09A(uint32_t byte);
int IsEngLetSn(uint32_t code);
int IsEngLetA(uint32_t byte);
int IsLetorDigSn(uint32_t code);
int IsLetorDig2Bef(uint32_t byte);
int IsLetorDig2Aft(uint32_t code);
int IsLetorDigVBef(uint32_t byte);
int IsEngAndSymSn(uint32_t code);
int IsChinSymbolSn(uint32_t code);
int IsAsciiSpec(uint32_t code);
int IsBracketA(uint32_t byte);
int IsBelivEngSymA(const _charinfoeng* ch);
int IsRiYue(uint32_t code);

// ---- Result lists of the pass -----------------------------------------------------------------------
struct _charinfocn {
  uint16_t count;      // candidates, 1..10
  uint16_t spaceMark;  // 0xFFFF before a result's first word, spaces in front of a word on its first character
  uint16_t classMark;  // 1: punctuation or symbol, or joined to a Latin run
  uint16_t code[CN_CANDIDATES];
  uint16_t dist[CN_CANDIDATES];
  int64_t left, top, right, bottom;
  uint32_t flags;  // CN_WESTERN_READ, else the record's mark word
  _charinfocn* next;
};

struct _lineinfocn {
  int16_t count;
  _charinfocn* chars;
  int64_t left, top, right, bottom;
  _lineinfocn* next;
};

// The driver makes one region per line; its box is in the coordinates of the strip it was made for.
struct _regioninfocn {
  int16_t lineCount;
  _lineinfocn* lines;
  int64_t left, top, right, bottom;
  uint32_t vertical;  // bit 0: a vertical column, its strip holds the column turned into a row
  _regioninfocn* next;
};

// Mix parameters handed from step to step by value.
struct tagmixenginfo {
  int32_t modeConstant;   // CN_MIX_MODE
  int32_t callKind;       // 1; 2 skips the block road
  int32_t referenceSize;  // typical character size of the region
  int32_t meanHeight;     // of the region's confident Chinese characters
  int32_t meanWidth;
  int32_t singleLine;     // non-zero (not 2): a whole-line result keeps one line
  int32_t lineClass;      // 0 Latin, 1 Latin-rich, 2 mixed, 3 short mixed with few letters
};

// One character of a line as the block detection sees it, box in reading direction (vertical lines
// transposed: left = top, top = left, right = bottom, bottom = right).
struct _charproperty {
  tagRECT box;
  uint16_t dist;
  uint16_t code;
  int32_t gap;   // left of this box minus right of the previous box minus 1; 0 for the first
  int16_t mark;  // class mark; 1 once joined to a Latin run
};

// Flags of the block detection, one per character.
enum { ENG_FLAG_CHINESE = 0, ENG_FLAG_LATIN = 1, ENG_FLAG_DOUBTFUL = 2, ENG_FLAG_NEVER = 3 };

// ---- Conversions and list operations ---------------------------------------------------------------
// One region with one line of count characters (cut at 256); 0, or -1004 with *out null. The box of
// the region and of the line stay 0. The work record is not read.
int TransINDEX2RgnInfo(INDEX* records, int count, _regioninfocn** out, __pGlobal_var* work);
// Writes the characters of every region back into consecutive records (at most 256); always 0.
int TransRgn2INDEX(_regioninfocn* regions, INDEX* records, int* count);
// Deep copies of one region (not its successors) and of one character; null when memory ran out.
_regioninfocn* MakeNewRgn(_regioninfocn& region);
_charinfocn* MakeNewChar(_charinfocn& character);
// Frees: a character and all after it; the characters (lines) of one node, which stays; a whole line
// (region) list; one character; an _indexchar chain; a _line list; a Western block list. Null is allowed.
void CHARINFOTerm_Cn(_charinfocn* chars);
void LINEINFOTerm_Cn(_lineinfocn* line);
void RGNINFOTerm_Cn(_regioninfocn* region);
void DeleteLine_Cn(_lineinfocn* lines);
void DeleteRgn_Cn(_regioninfocn* regions);
void FreeChar(_charinfocn* ch);
void FreeIndexchain(_indexchar* chain);
void FreeLine(_line* lines);
void FreeSRECBLOCKENG(_recblockeng* blocks);
int CountCharNum(_charinfocn* chars);
tagRECT UnioRect(tagRECT a, tagRECT b);
void Line_UnionRect(tagRECT* a, tagRECT* b);
// Symbol marks of the records from their codes.
void SetIndexMark(INDEX* records, int count);
// Copies each property's mark into the class mark of the line's characters, in order.
void SetLineMark(_lineinfocn* line, _charproperty* properties);
// Turn a Western byte into the chain's single-byte code: + 0x8000 on every best code.
void AdjustResEngRgn(_regioninfoeng* regions);
void AdjustEngResRgn(_regioninfocn* regions);
void AdjustEngResChar(_charinfocn* chars);
// One recognised line of the pass as a result node of its own (block number 0, the given layout), with
// space nodes before each character as its space mark asks; *out null and -1004 when memory ran out.
int TransLineInfo2BChar(_lineinfocn* line, BLOCKCHAR** out, int vertical);

// ---- The per-line driver ------------------------------------------------------------------------------
// Runs the pass over one recognised line; image is the packed line strip, records/count the line's
// records in the work record. 0 or -1004; on return the records hold the merged result.
int RecgEngInLine(tagocrhandle* engine, uint8_t* image, int width, int height, tagRECT rect, INDEX* records,
                  int* count, __pGlobal_var* work);
// A new list with one processed region per input region (the input stays the caller's); null on failure.
_regioninfocn* RecogHVTypeEng(tagocrhandle* engine, unsigned char* image, int width, int height,
                              _regioninfocn* regions, char* name, int modeConstant, int callKind,
                              void (*logFunc)(char*), int (*cancelFunc)(), int* status);
// Processes one region whose image is strip; may replace *region and returns the region it leaves.
_regioninfocn* RecRgnEng(tagocrhandle* engine, unsigned char* strip, int width, int height, _regioninfocn** region,
                         int modeConstant, int callKind, int* meanHeight, int* meanWidth, int* status);
// Line statistics of a region: reference size, mean height and width of its confident Chinese
// characters, the line class, and per line the band (top, bottom) of the confident characters.
void StatisticRgn(_regioninfocn* region, int* referenceSize, int* meanHeight, int* meanWidth, int* lineClass,
                  tagRECT* bands);

// ---- Latin block detection -----------------------------------------------------------------------------
// 1 with *blocks the Latin blocks in region coordinates (possibly none; the caller frees them with
// FreeLine), 0 when memory ran out (*blocks null).
int GetEngBlockList(int* wholeLine, _regioninfocn* region, _line** blocks, tagRECT* bands, tagmixenginfo mix);
int GetHorEngBlock(_lineinfocn* line, tagRECT* bands, char* flags, _charproperty* properties, int lineIndex,
                   tagmixenginfo mix);
int GetVerEngBlock(_lineinfocn* line, tagRECT* bands, char* flags, _charproperty* properties, int lineIndex,
                   tagmixenginfo mix);
void AjustEngFlagH(char* flags, short count, _charproperty* properties, int refHeight, int refWidth);
void AjustEngFlagV(char* flags, short count, _charproperty* properties, int refHeight, int refWidth);
void ExEngFlag(char* flags, short count, _charproperty* properties, int refHeight, int refWidth);
void StatisticLineHei(int vertical, _lineinfocn* line, int* meanHeight, int* meanWidth, int defaultHeight);
tagRECT GetMaybeEngRect(int from, int to, _charproperty* properties);
int IfTrueEngRect(tagRECT box, tagRECT line, int vertical, int from, int to, char* flags, int meanHeight,
                  int meanWidth);
void CutOverRect(tagRECT* boxes, int count);
int ExpandEngBlock(unsigned char* strip, int size, int width, int height, tagRECT* box);
// Grows a horizontal block's box leftwards over the flat strokes in the blank before it, no further
// than column limit: a hyphen or dash one or two pixels high ("-x", "--extract" in a thin face) is a
// speck to the character segmentation, so no character record covers it, and the box the records
// give would leave it unread.
void GrowOverFlatStrokes(const unsigned char* strip, int width, int height, int64_t limit, tagRECT* box);
int ALlbeDigital(int from, int to, _charproperty* properties);
void CalcuTopBottom(_charproperty* properties, int from, int to, long& top, long& bottom);
// The properties and first flags of a line (at most 256 characters; the count made is returned).
int MakeCharProperties(_lineinfocn* line, int vertical, char* flags, _charproperty* properties);

// ---- Western reading of the blocks and suspect filtering ---------------------------------------------
// Back links of a chain (prev of every character).
void FillIndexBackLinks(_indexchar* chain);
// Clips every character box of a Western result list to a strip of width x height.
void ClipWesternBoxes(_regioninfoeng* western, int width, int height);
// The Western reading's quotes as the curly marks their ink on the strip shows (code page 1252
// 0x91 to 0x94); every other code stays as the templates read it.
void SettleWesternQuotes(_regioninfoeng* western, const uint8_t* strip, int width, int height);
// The kept Western lines as a chain (code byte in code[0], refused byte in code[1], distance in
// dist[0], leading spaces in llReserved); 0, or -1004 with *chain null.
int TransRgnInfo2Index(_regioninfoeng* western, _indexchar** chain);
// One chain character as a Latin character; plainBytes writes codes of 128 and above as '~'.
_charinfocn* IndexToCharInfo(const _indexchar* x, bool plainBytes);
_charinfocn* TransIndex2CharInfo(_indexchar* chain);
// Moves characters from strip to region coordinates.
void MoveCharsToRegion(_charinfocn* chars, const _regioninfocn* region);
// Moves a block from region to strip coordinates (the strip starts at the region's byte column).
void LineBoxToStrip(_line* block, const _regioninfocn* region, bool vertical);
// The value found most often among n (the first when several are), when at least atLeast agree; else -1.
int64_t CommonestValue(const int64_t* values, int n, int atLeast);
// A piece cut off the foot of a j, g or y, touching it from the left, joins the letter (horizontal
// lines; back links filled).
void JoinDescenderHooks(_indexchar** chain);
void CutSuspectBlock(_line* blocks, _indexchar** chain, int vertical, int meanHeight, int meanWidth);
int CutSuspectChar(_indexchar** chain, _regioninfocn* region);
int CutEngSymbol(_indexchar** chain, _regioninfocn* region);
void Deal0Too(_indexchar** chain, int meanHeight, int meanWidth);
void ChineGetBack(_indexchar** chain, int meanHeight, int meanWidth);
void CutSuspectRtkIdx(_indexchar** chain, int vertical, int meanHeight, int meanWidth);
int ClearFirstIdx(_indexchar* c, int meanHeight, int meanWidth);
int ClearEndIdx(_indexchar* c, int meanHeight, int meanWidth);
int IsFullStop(_indexchar* first, _indexchar* last);
void StatisticRtkRes(_indexchar* first, _indexchar* last, int* count, int* letters, int* doubtful, int vertical);
int CutSusIdxCndtn(_indexchar* first, int count, int letters, int doubtful, tagRECT box, int meanHeight,
                   int meanWidth);
tagRECT GetNoRcgRect(_indexchar* first, _indexchar* last);

// ---- Merging the Latin results ---------------------------------------------------------------------------
_charinfocn* GetEngCharLine(_charinfocn** latin, tagRECT line, int vertical, int referenceSize);
_charinfocn* IntegrateEngCharLine(_lineinfocn* line, _charinfocn* latin, int vertical, int meanHeight, int meanWidth);
_regioninfocn* TransIndex2RgnInfo(_indexchar* chain, _regioninfocn* model);
void GetBackFewChin(_indexchar* chain, _regioninfocn* result, _regioninfocn* chinese, int referenceSize,
                    int meanHeight, int meanWidth);
int GetBackFewChinbyChinRst(_regioninfocn* result, _regioninfocn* chinese);
int GetChSymbol(_regioninfocn* result, _regioninfocn* chinese);
int GetCharInfoPosi(tagRECT box, _regioninfocn* region, _lineinfocn** line, _charinfocn** before,
                    _charinfocn** first, _charinfocn** last);
void DelCharInfoNode(_lineinfocn* line, _charinfocn* character);

// ---- Steps of the pass ------------------------------------------------------------------------------------
// The Western reading of the blocks; *western receives the Western result list (caller frees it).
// A Western '.' over a Chinese reading of a comma whose foot hangs below the letter before it is
// a comma (the Latin characters in region coordinates, the region's first line read by the Chinese
// classifier).
void CommasBelowBaseline(_charinfocn* latin, const _regioninfocn* region);
_charinfocn* GetEngRecogResult(tagocrhandle* engine, _regioninfoeng** western, unsigned char* strip, int width,
                               int height, _line* blocks, _regioninfocn* region, int meanHeight, int meanWidth);
// Merges the Latin list into the region's lines and frees what fits no line.
void IntegrateEngBlock(_regioninfocn* region, _charinfocn** latin, int referenceSize, int meanHeight, int meanWidth);
void GetBackEng20RefuChar(_regioninfocn* regions);
// Whole-line road: replaces *region; the Western list, when given, is freed here.
void GetRgnEngRecogRes(tagocrhandle* engine, unsigned char* strip, int width, int height, _regioninfocn** region,
                       _regioninfoeng* western, tagmixenginfo mix);
void TotalPostProcess_NUMENG(_regioninfocn* regions, int meanHeight, int meanWidth, int status);
// Runs of doubtful half-width pieces of a line (at most n) that are worth reading again as one
// character: first and last position and the smallest distance of each.
struct SplitRun {
  int first, last, minDist;
};
int FindSplitRuns(const _charproperty* props, const uint8_t* west, int n, int64_t lineHeight, SplitRun* runs);
int ReRecgIdx(tagocrhandle* engine, unsigned char* image, int width, int height, tagRECT line, INDEX* records,
              int* count, __pGlobal_var* work);
// A horizontal line's records (line-image coordinates over the packed image) after a narrow left part
// cut off its character is joined to it again where the whole reads as a Chinese character better than
// the right part alone. 0, -1005 for null arguments, -1004 when out of memory (records as they were,
// joins made before kept).
int MergeSplitRadicals(tagocrhandle* engine, const uint8_t* image, int width, int height, INDEX* records,
                       int* count);

#endif
