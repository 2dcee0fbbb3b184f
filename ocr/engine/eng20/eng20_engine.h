// The Western engine record, its language databases and the internal operations behind the entry points.
#ifndef ENG20_ENGINE_H
#define ENG20_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#include "eng20_records.h"
#include "line_finding.h"
#include "segdata.h"
#include "word_list.h"

// Language codes of the engine (also indexes of languageLoaded).
enum {
  ENG20_LANG_FIRST = 101,
  ENG20_LANG_ENGLISH = 101,
  ENG20_LANG_PINYIN = 112,
  ENG20_LANG_SYMBOL = 113,
  ENG20_LANG_LAST = 113,
  ENG20_LANG_COUNT = ENG20_LANG_LAST - ENG20_LANG_FIRST + 1,
};

// One bound template database; every pointer points into the constant database image.
struct SEEDDICT {
  int32_t nTemplate;
  const uint8_t* pTemplate;  // nTemplate x 64 bytes
  const uint8_t* pCode;
  const int32_t* pAttr;
  int32_t nCluster;
  const uint8_t* pCluster;  // null when nCluster is 0
  const int32_t* pClusterEnd;
  int32_t nNarrow;
  const uint16_t* pNarrow;  // null when nNarrow is 0
};

// A template database image in the library: its bytes and their number.
struct ENG20Database {
  const uint8_t* data;
  size_t size;
};

// Candidate record of one classification.
struct TErr {
  int32_t distance;
  int32_t position;
  int32_t database;  // 0..2 database slot, -1 learned template
};

// One slot of the per-word result cache.
struct ENG20CacheSlot {
  uint16_t code[10];
  uint16_t dist[10];
  int16_t attr[10];
  uint8_t feature[64];
  int32_t count;
  int32_t key;
  int32_t position;  // x * 65536 + y
  int32_t size;      // height * 65536 + width
  int32_t used;
};

const int ENG20_LEARN_CODES = 94;  // printable ASCII 33..126
const int ENG20_CACHE_SLOTS = 30;
const int ENG20_CANDIDATES = 394;
const int ENG20_MEMO_SLOTS = 512;   // 315 KB; a page of Latin in a few faces repeats within it
const int ENG20_MEMO_GLYPH = 384;  // packed bytes of the largest glyph the classifier remembers

// A glyph the classifier has ranked against the databases: the packed glyph as it was given (before
// the clean-up edits it), its feature, and its nearest database candidates. The same glyph comes back
// often (a letter seen again, a piece read again in a later round), and its database ranking depends
// on nothing else the page changes; the templates learned from the page are ranked afresh every time.
struct ENG20MemoSlot {
  int32_t used;
  int32_t width, height, sampling, bytes;
  uint8_t glyph[ENG20_MEMO_GLYPH];
  uint8_t feature[64];
  int32_t listed;           // classes listed; the learned candidates are numbered from here
  int32_t count;            // nearest database candidates kept, at most 10
  TErr nearest[10];         // in rank order
  uint16_t classIndex[10];  // the class of each
};

// The remembered rankings and what they were made with: when the databases or the transform matrix
// differ from these, every slot is forgotten.
struct ENG20Memo {
  const int16_t* klMatrix;
  int32_t seedDictCount;
  SEEDDICT seedDict[3];
  ENG20MemoSlot slot[ENG20_MEMO_SLOTS];
};

// One outline of the segment whose cuts were last closed off (split_path.cpp), its points grouped
// by row: a cut closes the rows above and below it at the nearest outline point on either side, which
// a walk along both whole outlines for every cut of a word made cost the square of the word's width.
enum { ENG20_PATH_POINTS = 7000, ENG20_PATH_ROWS = 512 };  // the cut search's outline and row bounds
struct ENG20PathOutline {
  int32_t count;
  int32_t xy[ENG20_PATH_POINTS];          // the points (x | y << 16), to tell that it is this outline
  int16_t rowStart[ENG20_PATH_ROWS + 1];  // row r holds entries rowStart[r] .. rowStart[r + 1] - 1
  int16_t index[ENG20_PATH_POINTS];       // the points' indices, rising within a row
  int16_t suffixMin[ENG20_PATH_POINTS];   // smallest x of the row's entries from this one on
  int16_t prefixMax[ENG20_PATH_POINTS];   // largest x of the row's entries up to this one
  int16_t xRising[ENG20_PATH_POINTS];     // the row's x values in rising order
};
struct ENG20PathIndex {
  int32_t rows;     // rows of the outlines remembered; 0: none
  int32_t grouped;  // 1 when the fields below the points are filled in
  ENG20PathOutline upper, lower;
};

// The engine record: one heap block from MV_ENG20_Init to MV_ENG20_Term.
struct TGlobalData {
  // Languages and models
  uint8_t languageLoaded[256];
  TrieDictCreator* wordList;
  SEEDDICT seedDict[3];
  int32_t seedDictCount;
  // Templates learned from the page
  uint8_t learnReadyCount;
  uint8_t learnCount[ENG20_LEARN_CODES];
  uint8_t learnCode[ENG20_LEARN_CODES];
  uint8_t learnAttr[ENG20_LEARN_CODES][4];
  uint8_t learnTemplate[ENG20_LEARN_CODES][64];
  // Character class tables
  uint8_t sectorClass[256];
  uint8_t representativeChar[256];
  uint8_t symbolClass[256];
  uint8_t markLevel[256];
  uint8_t tallClass[256];
  uint8_t xHeightClass[256];
  uint8_t descenderClass[256];
  uint8_t bothWaysClass[256];
  uint8_t sizeOnlyCaseClass[256];
  uint8_t caseShapeClass[256];
  uint8_t dottedClass[256];
  uint8_t positionClass[256];
  uint8_t lowerTwin[256];
  uint8_t upperTwin[256];
  // State of the running call
  TOCRCancelFunc cancel;
  TOCRProgressFunc progress;
  const uint8_t* pageImage;
  int16_t pageWidth;
  int16_t pageHeight;
  int32_t lineMode;
  int32_t recogMode;  // field kind: 0 text, 1 e-mail, 2 digits, 3 web address
  ENG20Array* suspectImages;
  _lineinfo* currentLine;
  _lineinfo* previousLine;  // the line before currentLine in its region while the post-processing walks the lines
  int32_t noiseCount;
  uint8_t segmentationFlag;
  // State of the current word
  int16_t wordRect[4];    // left, top, right, bottom on the page
  int16_t wordInkBox[4];  // ink top, ink bottom, left, right
  int32_t wordTop;
  int32_t wordBottom;
  ENG20Array* wordComponents;  // the word's little marks (ENG20BlockIndex*)
  uint8_t* wordPixels;         // one byte per pixel, 0 / 255
  int32_t wordPixelsWidth;
  int32_t wordPixelsHeight;
  uint8_t* convertBuffer;
  ENG20CacheSlot resultCache[ENG20_CACHE_SLOTS];
  int32_t lineMetrics[4];  // ascender, mean line, base line, descender; -2 = unset
  int32_t lineMetricState;
  uint8_t italicLine;
  // Work areas and switches of the later stages
  uint8_t contourImage[4096];
  uint8_t normGlyph[4096];
  TErr candidates[ENG20_CANDIDATES];
  TErr learnCandidates[ENG20_LEARN_CODES];
  ENG20Memo memo;
  int32_t plainSampling;
  const int16_t* klMatrix;  // transform matrix of the features (64 x 260); the built-in one by default
  uint8_t wordCaseClass;
  int32_t wordPosScratch;
  int32_t extraWordRules;
  int32_t splitLineCount;
  int32_t polyMaxFactor;
  int32_t polyMeanFactor;
  int32_t regionStyleFlags;
  int32_t thirdRoundMode;
  ENG20PathIndex pathIndex;  // scratch of the cut paths; valid while its outlines are those of the cut
  // The a/o decision of the letter splitting (Dist_a_o); nothing sets it, so the decision stays off.
  int32_t aoDecision;
  // Tests only, never set by the library: stands in for CheckMeasure in the letter splitting and in the
  // third round's piece measure (a scripted recogniser); null = CheckMeasure.
  int (*splitMeasure)(CSegData* piece, TGlobalData* g, int lineCheck, int fullHeight);
  // Tests and benchmarks only, never set by the library: the right-to-left split answers 0 (the word is
  // kept whole), for the comparison with splitting off.
  int32_t splitOff;
  // Benchmarks only, never set by the library: with Pinyin loaded the tone classes leave the engine as
  // they are (the Pinyin pass before hand-out is skipped), for the comparison with the pass on.
  int32_t pinyinPassOff;
};

// Names of the databases by language code - 99 (entries 0 and 1 are not Western databases).
extern const char g_pDictName[15][64];

void InitGlobalData(TGlobalData* g);
// Binds the database of one code from a table indexed by code - 101: 0, -1007 for a code outside
// 101..113, a name length outside 1..119 or a database that does not hold its sections, -1100 for a
// name that differs from g_pDictName (the slot is left untouched on every failure).
int InitDict(SEEDDICT* slot, int code, const ENG20Database* databases);
// Binds from the built-in trained tables.
int InitDict(SEEDDICT* slot, int code);
void FreeMemory(SEEDDICT* slot);
// Creates an engine record over a database table and a word-list image (the built-in ones for
// MV_ENG20_Init; the engine's tests pass fixtures). Same results as MV_ENG20_Init.
int Eng20Create(TGlobalData** out, ENG20LangList request, const ENG20Database* databases,
                const uint8_t* wordList, size_t wordListSize);
void Eng20Release(TGlobalData* g);
// 1 when a page or line image may be read: a record, an image and both sizes in 1..32,767.
int Eng20PageUsable(TGlobalData* g, const uint8_t* image, int width, int height);

// A page call and a line call (with a field kind) over a checked page: null for a null record or
// image or a size outside 1..32,767.
_regioninfo* Eng20RecogPage(TGlobalData* g, uint8_t* image, int width, int height, _recblock* blocks,
                            TOCRProgressFunc progress, TOCRCancelFunc cancel);
_regioninfo* Eng20RecogLines(TGlobalData* g, uint8_t* image, int width, int height, _recblock* blocks,
                             int fieldKind);

// Recognition passes (page drivers).
// Stores the page in the record and clears what every page pass starts without (modes, counters, learning).
void BeginPagePass(TGlobalData* g, const uint8_t* image, int16_t width, int16_t height);
_regioninfo* RecogImage(_regionstyle** styles, uint8_t* image, int16_t width, int16_t height, _recblock* blocks,
                        TGlobalData* g);
_regioninfo* RecogLine(const uint8_t* image, int16_t width, int16_t height, _recblock* blocks, TGlobalData* g);
// Strips the working flags (words keep 1 and 2, characters 1, 2 and 4) and the internal codes below 31
// from every candidate list (Pinyin classes stay while g has Pinyin loaded); a character left with
// no candidate reads '~'.
void PostProc_DelTmpInf(_regioninfo* regions, const TGlobalData* g = nullptr);
// The test driver behind MV_ENG20_RECOGIMG_TEST.
_regioninfo* RecogImageTest(TGlobalData* g, uint8_t* image, int width, int height, _recblock* blocks);
// The classifier behind the test driver.
int TestCharRecognize(uint8_t* glyph, int width, int height, uint16_t* code, uint16_t* distance, int16_t* attribute,
                      uint8_t* feature, TGlobalData* g);

#endif
