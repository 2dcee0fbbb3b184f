// Binding of the built-in MP50 and screen-font models to the engine record.
#include <string.h>

#include "ocr_handle.h"

namespace {

// Fixed places of the MP50 model's sections, in bytes from its start.
const size_t kMp50CompressMatrix = 38940;
const size_t kMp50CharacterTemplate = 137244;
const size_t kMp50FirstLevelTemplate = 1383324;
const size_t kMp50SymbolTemplate = 1403804;
const size_t kMp50BigramIndex = 1427484;
const size_t kMp50BigramList = 1491996;
const size_t kMp50ClassAttribute = 1556508;
const size_t kMp50Size = 1566508;
const size_t kScreenTemplateBytes = 64;

size_t RoundUp4(size_t n) { return (n + 3) & ~(size_t)3; }

bool ReadI32(const uint8_t* model, size_t size, size_t at, int32_t* value) {
  if (at > size || size - at < 4) return false;
  memcpy(value, model + at, 4);
  return true;
}

struct ScreenLayout {
  int32_t n, m;
  size_t templates, codes, clusters, ends;
};

// Walks the screen-font header: name length, padded name, n templates of 64 bytes, n u16 class indices
// padded to 4 bytes, m cluster templates of 64 bytes, m u32 cluster ends. Every length is checked
// against the model's size before a field points into it.
bool ParseScreenModel(const uint8_t* model, size_t size, ScreenLayout* out) {
  int32_t nameLength = 0;
  if (!ReadI32(model, size, 0, &nameLength) || nameLength < 0 || (size_t)nameLength > size) return false;
  size_t at = 4 + RoundUp4((size_t)nameLength);
  if (!ReadI32(model, size, at, &out->n) || out->n < 0) return false;
  at += 4;
  out->templates = at;
  if ((size_t)out->n > (size - at) / kScreenTemplateBytes) return false;
  at += (size_t)out->n * kScreenTemplateBytes;
  out->codes = at;
  size_t codeBytes = RoundUp4((size_t)out->n * 2);
  if (codeBytes > size - at) return false;
  at += codeBytes;
  if (!ReadI32(model, size, at, &out->m) || out->m < 0) return false;
  at += 4;
  out->clusters = at;
  if ((size_t)out->m > (size - at) / kScreenTemplateBytes) return false;
  at += (size_t)out->m * kScreenTemplateBytes;
  out->ends = at;
  return (size_t)out->m <= (size - at) / 4;
}

}  // namespace

int BindChineseTables(tagocrhandle* engine) {
  size_t mp50Size = 0, screenSize = 0;
  const uint8_t* mp50 = GetBuiltinMP50Model(&mp50Size);
  const uint8_t* screen = GetBuiltinScreenFontModel(&screenSize);
  // The 16- and 32-bit fields are read in place, so the blobs must be 4-byte aligned.
  if (!mp50 || mp50Size != kMp50Size || !screen || ((uintptr_t)mp50 | (uintptr_t)screen) % 4 != 0)
    return OCR_ERR_NO_DATABASE;
  ScreenLayout s;
  if (!ParseScreenModel(screen, screenSize, &s)) return OCR_ERR_NO_DATABASE;

  uint8_t* m = const_cast<uint8_t*>(mp50);
  uint8_t* sc = const_cast<uint8_t*>(screen);
  engine->pCharacterClassIndex = (uint16_t*)m;
  engine->pCompressMatrix = (int16_t*)(m + kMp50CompressMatrix);
  engine->pCharacterTemplate = m + kMp50CharacterTemplate;
  engine->pFirstLevelTemplate = m + kMp50FirstLevelTemplate;
  engine->pSymbolTemplate = m + kMp50SymbolTemplate;
  engine->pBigramIndex = (uint16_t*)(m + kMp50BigramIndex);
  engine->pBigramList = (uint16_t*)(m + kMp50BigramList);
  engine->pClassAttribute = m + kMp50ClassAttribute;
  engine->nScreenCharacterNum = s.n;
  engine->pScreenCharacterTemplate = sc + s.templates;
  engine->pScreenCharacterCodeIdxList = (uint16_t*)(sc + s.codes);
  engine->nScreenFirstLevelClassNum = s.m;
  engine->pScreenFirstLevelTemplate = sc + s.clusters;
  engine->pScreenFirstLevelMapIndex = (uint32_t*)(sc + s.ends);
  return OCR_OK;
}
