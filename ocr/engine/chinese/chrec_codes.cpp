// Class indices to output codes and word-pair addresses, the classifier's candidate post-steps and
// the accessors of the bound models.
#include <stddef.h>

#include <utility>

#include "chrec_cnrecog.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

// Classes that the classifier confuses with a more frequent neighbour: (from, to).
const uint16_t mp30_replaceCode[10][2] = {{143, 2491},  {6561, 540}, {6562, 540}, {6560, 540}, {3142, 2829},
                                          {3410, 2308}, {1129, 1123}, {6625, 157}, {5502, 157}, {1715, 1714}};
// Second-level classes that keep their distance.
const uint16_t mp30_highOcrCode[23] = {3868, 3901, 3998, 4017, 4034, 4098, 4765, 4801, 4804, 4855, 4933, 5005,
                                       5439, 5441, 5443, 5449, 5823, 6379, 6578, 4277, 5050, 4019, 5052};
// Classes whose distance is raised.
const uint16_t mp30_simCode1[32] = {680,  766,  496,  589,  896,  955,  1125, 1179, 1204, 1293, 298,
                                    1506, 1691, 1893, 2231, 2267, 2269, 2293, 2296, 2359, 2518, 2842,
                                    2875, 3232, 3284, 3449, 3132, 3006, 3045, 3439, 1202, 1159};
// Classes whose distance is lowered.
const uint16_t mp30_simCode2[26] = {110,  254,  381,  386,  540,  659,  768,  772,  965,  976,  1049, 1123, 1155,
                                    2249, 2477, 2491, 2493, 2948, 3044, 3547, 3588, 3619, 3725, 4078, 2969, 1696};

// The low byte decides: 0xA1B0 has lead 0xB0 and is returned whole, while 0x4100 has a low byte
// under 0x80 and gives the single byte 0x41.
uint16_t CodeOf(uint16_t entry) { return (entry & 0xFF) >= 0x80 ? entry : (uint16_t)(entry >> 8); }

}  // namespace

// A class outside the table gives 0.
uint16_t EOCR_GetGBKCode(int c) {
  if (c < 0 || c >= MP50_CLASS_COUNT) return 0;
  return CodeOf(g_pwmp50FtGBKCode[c]);
}

uint16_t EOCR_GetBig5Code(int c) {
  if (c < 0 || c >= MP50_BIG5_ENTRIES) return 0;
  return CodeOf(g_pwmp50Big5[c]);
}

uint16_t GetAddress(int c) {
  if (c < 0 || c >= MP50_GBK_ADDRESS_ENTRIES) return 0;
  const uint16_t v = g_pwGBKCode[c];
  // Swaps the bytes and drops the lead's top bit: entry 0xA1B0 becomes 0x30A1.
  return (uint16_t)(((v & 0x7F) << 8) + (v >> 8));
}

uint16_t GetSymbolGBKCode(int c) {
  if (c < MP50_SYMBOL_FIRST || c >= MP50_SYMBOL_FIRST + MP50_SYMBOL_GBK_ENTRIES) return 0;
  // The table begins at class MP50_SYMBOL_FIRST, hence the subtraction. The entry is returned as
  // stored, without the one-byte reduction of CodeOf.
  return m_pwSymbolGBKCode[c - MP50_SYMBOL_FIRST];
}

// True for values below 20, negative ones included, and for 26 to 30.
int IsPinYin(int value) { return (value < 20 || (value >= 26 && value <= 30)) ? 1 : 0; }

// Linear search, so the lists need no order; n must not exceed the list's length.
int Is_InSet(uint16_t value, const uint16_t* list, int n) {
  if (list == NULL) return 0;
  for (int i = 0; i < n; ++i)
    if (list[i] == value) return 1;
  return 0;
}

void MVMP30_POSTRECG(uint16_t* code, uint16_t* rawClass, uint16_t* score, int n) {
  if (code == NULL || rawClass == NULL || score == NULL || n < 1) return;
  // Only the best candidate is replaced, and only if its raw class equals its code: a class that
  // got this code through the fold is left alone.
  for (const auto& pair : mp30_replaceCode)
    if (code[0] == pair[0] && rawClass[0] == pair[0]) {
      code[0] = rawClass[0] = pair[1];
      // Ends after one replacement, so a new class is never looked up again.
      break;
    }
  // Works on the class after replacement: best class 143 becomes 2491, which is in mp30_simCode2,
  // so its score 100 drops to 80.
  for (int i = 0; i < n; ++i) {
    const uint16_t c = code[i];
    const int s = score[i];
    int adjusted = s;
    if (c >= 3756 && c <= 8794) {
      // Second-level classes get a fifth more unless exempt: 100 becomes 120 for class 4000 and
      // stays 100 for 3868. Integer division leaves scores under 5 unchanged.
      if (!Is_InSet(c, mp30_highOcrCode, 23)) adjusted = s + s / 5;
    } else if (Is_InSet(c, mp30_simCode1, 32)) {
      adjusted = s + s / 5;
    } else if (Is_InSet(c, mp30_simCode2, 26)) {
      adjusted = s - s / 5;
    }
    // Raising 60000 by a fifth gives 72000, which would wrap in 16 bits. Scores may be out of
    // order afterwards until MVMP30_SORT runs.
    score[i] = (uint16_t)(adjusted > 65535 ? 65535 : adjusted);
  }
}

// Bubble sort that moves all three arrays together so each slot stays one candidate. The strict
// comparison keeps equal scores in their earlier order; n below 2 does nothing.
void MVMP30_SORT(uint16_t* code, uint16_t* rawClass, uint16_t* score, int n) {
  if (code == NULL || rawClass == NULL || score == NULL) return;
  for (int pass = 0; pass < n - 1; ++pass)
    for (int i = 0; i + 1 < n; ++i)
      if (score[i + 1] < score[i]) {
        std::swap(score[i], score[i + 1]);
        std::swap(code[i], code[i + 1]);
        std::swap(rawClass[i], rawClass[i + 1]);
      }
}

// These accessors hand out the engine's own pointers, not copies, and answer NULL for a null
// engine.
const uint16_t* GetCharacterCodeList(const tagocrhandle* e) { return e ? e->pCharacterClassIndex : NULL; }
const int16_t* GetCompressMatrix(const tagocrhandle* e) { return e ? e->pCompressMatrix : NULL; }
const uint8_t* GetCharacterTemplate(const tagocrhandle* e) { return e ? e->pCharacterTemplate : NULL; }
const uint8_t* GetFirstLevelTemplate(const tagocrhandle* e) { return e ? e->pFirstLevelTemplate : NULL; }
const uint8_t* GetSymbolTemplate(const tagocrhandle* e) { return e ? e->pSymbolTemplate : NULL; }
const uint8_t* GetScreenCharacterTemplate(const tagocrhandle* e) { return e ? e->pScreenCharacterTemplate : NULL; }
const uint16_t* GetScreenCharacterCodeIdxList(const tagocrhandle* e) {
  return e ? e->pScreenCharacterCodeIdxList : NULL;
}
// A null engine counts as having no screen clusters, which Mp30ScreenClassify would refuse.
int GetScreenFirstLevelClassNum(const tagocrhandle* e) { return e ? e->nScreenFirstLevelClassNum : 0; }
const uint8_t* GetScreenFirstLevelTemplate(const tagocrhandle* e) { return e ? e->pScreenFirstLevelTemplate : NULL; }
const uint32_t* GetScreenFirstLevelMapIndex(const tagocrhandle* e) {
  return e ? e->pScreenFirstLevelMapIndex : NULL;
}
// Built-in tables, the same for every engine, so no handle is needed.
const uint16_t* GetFirstLevelMapIndex() { return m_pbFirstLevelMapIndex; }
const uint16_t* GetSymbolCodeList() { return m_pwSymbolCode; }
