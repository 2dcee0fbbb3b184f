// The MP30 classifier: two-level nearest-template search over the MP50 model with the screen-font
// merge, the symbol matcher, candidate post-steps and the class-to-code accessors.
#ifndef CHREC_CNRECOG_H
#define CHREC_CNRECOG_H

#include <stdint.h>

struct tagocrhandle;

enum { MP30_CANDIDATES = 10, MP30_MAX_CANDIDATES = 32, MP30_FIRST_LEVEL_KEPT = 24, MP30_SCREEN_KEPT = 15 };

// Distance returned once a partial sum reaches the caller's limit.
enum { MP30_DISTANCE_CUT = 1111111111 };

// Three arrays of ten in this order: classes after the traditional fold, scores, classes before it.
struct MP30_CHAR_RESULT {
  uint16_t code[MP30_CANDIDATES];
  uint16_t distance[MP30_CANDIDATES];
  uint16_t rawClass[MP30_CANDIDATES];
};

// Symbol result; on input code[0] is the glyph's width and code[1] its height in pixels.
struct MP30_SYMBOL_RESULT {
  uint16_t code[MP30_CANDIDATES];
  uint16_t distance[MP30_CANDIDATES];
};

// The tables one classification reads, gathered once so that tests and benchmarks can hand in their
// own models. Counts bound every index taken from the model.
struct Mp30Model {
  const uint16_t* classIndex;    // class of each character template
  const uint8_t* templates;      // character templates, 64 bytes each, grouped by cluster
  int templateCount;
  const uint8_t* firstLevel;     // cluster templates, 64 bytes each
  const uint16_t* firstLevelMap;  // cumulative end index of each cluster's templates
  int clusterCount;
  const uint8_t* symbolTemplates;
  const uint16_t* symbolCodes;
  int symbolCount;
  const uint8_t* symbolAddTemplates;
  const uint16_t* symbolAddCodes;
  int symbolAddCount;
  const uint16_t* fold;  // contCode: reported class of raw classes 6721..8794
  // Screen-font model; screenClusters null when absent.
  const uint8_t* screenTemplates;
  const uint16_t* screenCodes;
  int screenCount;
  const uint8_t* screenClusters;
  const uint32_t* screenMap;
  int screenClusterCount;
};

// The engine's bound MP50 and screen-font models with the built-in tables.
void Mp30ModelOfEngine(const tagocrhandle* engine, Mp30Model* model);

// Squared distance of two byte vectors over AbsSqrt, cut to MP30_DISTANCE_CUT once a partial sum
// from the 17th byte on reaches limit.
int32_t GetEudistancen(const uint8_t* a, const uint8_t* b, int n, int32_t limit);
// The same for 64 bytes with vector instructions where the machine has them; identical results.
int32_t Mp30Distance64(const uint8_t* a, const uint8_t* b, int32_t limit);
// Insertion place of v in an ascending list of n: behind equal values.
int BiSearch(int32_t v, const int32_t* list, int n);
void QuickSort(uint16_t* keys, uint16_t* companions, int lo, int hi);

uint32_t RecoSingleChar(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code, uint16_t* score,
                        uint16_t* rawClass);
uint32_t Mp30RecoSingleChar(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code, uint16_t* score,
                            uint16_t* rawClass);
uint32_t SingleScreenChar_Classify(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code,
                                   uint16_t* distance);
uint32_t Mp30ScreenClassify(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code,
                            uint16_t* distance);
void RecoSingleSymbolEDoc(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code, uint16_t* score);
void Mp30RecoSymbolEDoc(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code, uint16_t* score);
void RecoSingleSymbol(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code, uint16_t* score);
void Mp30RecoSymbol(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code, uint16_t* score);
void RecoSingleScreenChar(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code,
                          uint16_t* score);

int MVMP30_CHAR_RECG_64_EDOC(const tagocrhandle* engine, const uint8_t* feature, MP30_CHAR_RESULT* result);
int MVMP30_Symbol_RECG_EDOC(const tagocrhandle* engine, const uint8_t* feature, MP30_SYMBOL_RESULT* result);
int MVMP30_CHAR_RECG_64_CN(const tagocrhandle* engine, const uint8_t* feature, MP30_CHAR_RESULT* result);
int MVMP30_Symbol_RECG(const tagocrhandle* engine, const uint8_t* feature, MP30_SYMBOL_RESULT* result);
int MVMP30_SCRCHAR_RECG_64(const tagocrhandle* engine, const uint8_t* feature, MP30_SYMBOL_RESULT* result);

void MVMP30_POSTRECG(uint16_t* code, uint16_t* rawClass, uint16_t* score, int n);
void MVMP30_SORT(uint16_t* code, uint16_t* rawClass, uint16_t* score, int n);

// Output codes of a class: the whole entry for a two-byte code (lead byte low), else the one byte.
uint16_t EOCR_GetGBKCode(int classIndex);
uint16_t EOCR_GetBig5Code(int classIndex);
// 15-bit character address of the word-pair table: (lead & 0x7F) x 256 + trail.
uint16_t GetAddress(int classIndex);
uint16_t GetSymbolGBKCode(int classIndex);
int IsPinYin(int value);
int Is_InSet(uint16_t value, const uint16_t* list, int n);

// Accessors of the bound models and the built-in tables.
const uint16_t* GetCharacterCodeList(const tagocrhandle* engine);
const int16_t* GetCompressMatrix(const tagocrhandle* engine);
const uint8_t* GetCharacterTemplate(const tagocrhandle* engine);
const uint8_t* GetFirstLevelTemplate(const tagocrhandle* engine);
const uint8_t* GetSymbolTemplate(const tagocrhandle* engine);
const uint8_t* GetScreenCharacterTemplate(const tagocrhandle* engine);
const uint16_t* GetScreenCharacterCodeIdxList(const tagocrhandle* engine);
int GetScreenFirstLevelClassNum(const tagocrhandle* engine);
const uint8_t* GetScreenFirstLevelTemplate(const tagocrhandle* engine);
const uint32_t* GetScreenFirstLevelMapIndex(const tagocrhandle* engine);
const uint16_t* GetFirstLevelMapIndex();
const uint16_t* GetSymbolCodeList();

// Symbol template indices tried for tall and for wide glyphs (370 and above: add-on index + 370),
// each ended by -1.
extern const int16_t h_list[65];
extern const int16_t w_list[6];

#endif
