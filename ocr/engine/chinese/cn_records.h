// Records of the Chinese chain: the character record of a line box, the block list it receives, the
// per-block result chains it hands back, and the page-wide line work record.
#ifndef CN_RECORDS_H
#define CN_RECORDS_H

#include <stdint.h>

enum { CN_CANDIDATES = 10, CN_CODE_END = 0xFFFF, CN_FLAG_VERTICAL = 0x80 };

// One character box of a text line (line-image coordinates until the word-index drivers move it onto
// the page).
struct tagINDEX {
  uint16_t wLineTop;      // top row of the text in the line image; later the line's page position
  uint16_t wLineHeight;   // height of the text line
  uint8_t bLineNo;        // line number in the block
  uint8_t bLineChars;     // characters of the line
  uint8_t bIndexInLine;   // position in the line
  uint8_t bFlags;         // bits 0-1 merged runs, bits 2-4 skew mark, 0x80 vertical text
  uint16_t wTop;          // box top
  uint16_t wLeft;         // box left
  int16_t sHeight;        // box height in pixels
  int16_t sWidth;         // box width in pixels
  int64_t llReserved;     // the Latin-run code keeps a word's leading-space count here
  uint16_t wLineStart;    // left column (vertical: top row) of the line on the page
  uint16_t wRuleNo;       // segmentation rule that cut the box by column range
  uint16_t wMark;         // attribute word of characters read by the Western engine
  uint16_t code[CN_CANDIDATES];  // candidate classes, best first; 0xFFFF ends the list
  uint16_t dist[CN_CANDIDATES];  // candidate distances, lower is better
  uint16_t wSymbolMark;   // 0 or 1 from the Latin-run code; 2 on a paired closing quotation mark
  int32_t nSpaceMark;     // -1 for a segmentation box; else spaces before the character's word
};
typedef tagINDEX INDEX;

// One text block handed to the chain; a singly linked list in the order of the inner block records.
struct LABlock {
  int64_t left, top, right, bottom;  // page pixels, inclusive
  int16_t layout;                    // 1 vertical text, else 0
  int16_t textType;                  // 1 when the block is a single text line; carried only
  LABlock* next;
};

// A character of a block's result chain.
struct _indexchar {
  tagINDEX idx;
  _indexchar* next;
  _indexchar* prev;  // set only when the chain is walked backwards
};

// The recognition result of one block; a singly linked list.
struct BLOCKCHAR {
  uint16_t wBlockNo;  // position of the block in the LABlock list, from 0
  int16_t layout;     // 1 vertical, 0 horizontal
  _indexchar* chars;
  BLOCKCHAR* next;
};

void LABlockInit(LABlock* block);
void BLOCKCHARInit(BLOCKCHAR* result);
void INDEXCHAINInit(_indexchar* ch);
// Frees every node of a result list with the character chains of its blocks; null is allowed.
void FreeIdx(BLOCKCHAR* list);
// Frees every node of a block list; null is allowed.
void DelAreaLink(LABlock* list);

enum {
  CN_LINE_CHARS = 256,
  CN_LINE_COLUMNS = 6000,
  CN_LINE_ROWS = 512,
  CN_LINE_RUNS = 262,
  CN_MODE_HORIZONTAL = 72,  // 'H'
  CN_MODE_VERTICAL = 86,    // 'V'
};

// Features of the half-width recogniser over its 32 x 32 sample.
struct HalfWidthArea {
  int16_t left[32], right[32];   // per row: paper before the first ink from the left, from the right
  int16_t top[32], bottom[32];   // per column: from the top, from the bottom
  uint8_t high[64], low[64];     // the 64 clipped feature pairs split into nibbles (low shifted up)
  int16_t histLeft[33], histRight[33], histTop[33], histBottom[33];
  int16_t maxHistLeft;           // largest count of histLeft
  int16_t sumTop[33];            // running sums of histTop
  int16_t rowInk[32], colInk[32];
  int16_t rowStretches[32], colStretches[32];
  int16_t histColInk[33];
  int16_t histRowStretches[16], histColStretches[16];
};

// Work record of the line recogniser: one per page, per-line fields valid while a line is read.
struct __pGlobal_var {
  int32_t nLatinRuns;                    // non-zero: recognised lines go through the Latin-run pass
  tagINDEX chars[CN_LINE_CHARS];         // characters of the current line in reading order
  uint8_t* pLineImage;                   // line strip, one byte per pixel (1 ink), rows of nStride
  int32_t nStrokeClass;                  // 2..6, from the typical character height
  int32_t nImageHeight;
  int32_t nStride;                       // line width rounded up to a multiple of 8
  int32_t nRealTop, nRealBottom, nRealHeight;
  int32_t nWindowTop, nWindowBottom;     // rows the column and run measures count in
  int32_t nScratchTop, nScratchBottom;
  int32_t nBoxLeft, nBoxRight, nBoxTop, nBoxBottom;  // top and bottom -1 for a box without ink
  uint16_t wRecogArea[64];               // codes 0..9, distances 10..19, raw codes 20..29 of the last call
  int16_t sColInk[CN_LINE_COLUMNS];
  int16_t sColContour[CN_LINE_COLUMNS];
  int16_t sColFirst[CN_LINE_COLUMNS];
  int16_t sColLast[CN_LINE_COLUMNS];
  int16_t sColMark[CN_LINE_COLUMNS];
  int16_t sRowInk[CN_LINE_ROWS];
  int32_t nMode;                         // CN_MODE_HORIZONTAL or CN_MODE_VERTICAL
  uint8_t bSkewMark;                     // 4 x the shear correction of the line, 0 for none
  int16_t sRunStart[CN_LINE_RUNS];
  int16_t sRunEnd[CN_LINE_RUNS];
  int16_t sRunGap[CN_LINE_RUNS];         // blank columns before the run
  int16_t sRunWidth[CN_LINE_RUNS];
  int16_t sRunHeight[CN_LINE_RUNS];
  int16_t sRunHalfCode[CN_LINE_RUNS];    // code as a half-width character, 0 for none
  int16_t sRunTop[CN_LINE_RUNS];
  int16_t sRunBottom[CN_LINE_RUNS];
  uint32_t nPackedRowBytes;
  int32_t nLineCounter;                  // lines done on the page, for progress
  int32_t nLineTotal;
  int32_t nCommonWidth;
  int32_t nRealHeightCopy;
  int32_t nReserved[2];
  int32_t nCharCount;                    // character records in use (at most 255)
  uint8_t bHalfSample[1024];             // 32 x 32 sample of a run for the half-width recogniser
  int32_t nClassifierCalls;
  int32_t nCheckFlag, nBadFlag;
  HalfWidthArea half;                    // features of the last half-width recognition
};

#endif
