// The engine record: its creation for a language set with the bound databases and the word list, its
// release, and the set-up of the record for a page call or a line call.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "eng20_features.h"
#include "eng20_trained.h"

namespace {

const int kNameBuffer = 120;  // names are below 120 bytes
const int kTemplateBytes = 64;
const int kPageLimit = 32768;  // page sizes are 16-bit

int32_t ReadI32(const uint8_t* p) {
  int32_t v;
  memcpy(&v, p, 4);
  return v;
}

size_t Pad4(size_t n) { return (n + 3) & ~(size_t)3; }

// Walks one section of `count` items of `itemBytes` (padded to 4 bytes); false when it runs past the end.
bool TakeSection(size_t* offset, size_t size, int64_t count, size_t itemBytes, const uint8_t** where,
                 const uint8_t* base) {
  if (count < 0) return false;
  size_t bytes = Pad4((size_t)count * itemBytes);
  if (bytes > size - *offset) return false;
  *where = base + *offset;
  *offset += bytes;
  return true;
}

bool TakeCount(size_t* offset, size_t size, const uint8_t* base, int32_t* count) {
  if (size - *offset < 4) return false;
  *count = ReadI32(base + *offset);
  *offset += 4;
  return *count >= 0;
}

void Cleanup(TGlobalData* g) {
  memset(g->seedDict, 0, sizeof(g->seedDict));
  void* list = g->wordList;
  ReleaseENGDict(&list);
  g->wordList = nullptr;
  DeleteCSuspectImgArray(g->suspectImages);
  free(g);
}

}  // namespace

void InitGlobalData(TGlobalData* g) {
  g->pathIndex.rows = 0;
  g->cancel = nullptr;
  g->progress = nullptr;
  g->wordList = nullptr;
  g->suspectImages = nullptr;
  g->pageImage = nullptr;
  g->currentLine = nullptr;
  g->previousLine = nullptr;
  g->convertBuffer = nullptr;
  g->wordPixels = nullptr;
  g->extraWordRules = 0;
  g->splitLineCount = 0;
  g->noiseCount = 0;
  g->plainSampling = 0;
  g->klMatrix = pKlTrArray;
  memset(&g->memo, 0, sizeof(g->memo));
  g->thirdRoundMode = 0;
  memset(g->seedDict, 0, sizeof(g->seedDict));
}

void FreeMemory(SEEDDICT* slot) {
  if (slot) memset(slot, 0, sizeof(*slot));
}

int InitDict(SEEDDICT* slot, int code, const ENG20Database* databases) {
  if (code < ENG20_LANG_FIRST || code > ENG20_LANG_LAST || !databases) return OCR_ERR_NO_DATABASE;
  const ENG20Database& db = databases[code - ENG20_LANG_FIRST];
  const uint8_t* base = db.data;
  size_t size = db.size;
  if (!base || size < 4 || ((uintptr_t)base & 3) != 0) return OCR_ERR_NO_DATABASE;
  int32_t nameLength = ReadI32(base);
  if (nameLength < 1 || nameLength >= kNameBuffer || (size_t)nameLength > size - 4) return OCR_ERR_NO_DATABASE;
  char name[kNameBuffer];
  memcpy(name, base + 4, (size_t)nameLength);
  name[nameLength] = 0;
  if (strcmp(name, g_pDictName[code - 99]) != 0) return OCR_ERR_HANDLE;

  SEEDDICT bound;
  memset(&bound, 0, sizeof(bound));
  size_t offset = 4 + Pad4((size_t)nameLength);
  const uint8_t* p = nullptr;
  if (offset > size || !TakeCount(&offset, size, base, &bound.nTemplate)) return OCR_ERR_NO_DATABASE;
  if (!TakeSection(&offset, size, bound.nTemplate, kTemplateBytes, &bound.pTemplate, base) ||
      !TakeSection(&offset, size, bound.nTemplate, 1, &bound.pCode, base) ||
      !TakeSection(&offset, size, bound.nTemplate, 4, &p, base))
    return OCR_ERR_NO_DATABASE;
  bound.pAttr = (const int32_t*)p;
  if (!TakeCount(&offset, size, base, &bound.nCluster)) return OCR_ERR_NO_DATABASE;
  const uint8_t* clusters = nullptr;
  const uint8_t* ends = nullptr;
  if (!TakeSection(&offset, size, bound.nCluster, kTemplateBytes, &clusters, base) ||
      !TakeSection(&offset, size, bound.nCluster, 4, &ends, base))
    return OCR_ERR_NO_DATABASE;
  if (bound.nCluster > 0) {
    bound.pCluster = clusters;
    bound.pClusterEnd = (const int32_t*)ends;
  }
  if (!TakeCount(&offset, size, base, &bound.nNarrow)) return OCR_ERR_NO_DATABASE;
  const uint8_t* narrow = nullptr;
  if (!TakeSection(&offset, size, bound.nNarrow, 2, &narrow, base)) return OCR_ERR_NO_DATABASE;
  if (bound.nNarrow > 0) bound.pNarrow = (const uint16_t*)narrow;
  *slot = bound;
  return OCR_OK;
}

int InitDict(SEEDDICT* slot, int code) { return InitDict(slot, code, g_Eng20TrainedDatabases); }

int Eng20Create(TGlobalData** out, ENG20LangList request, const ENG20Database* databases, const uint8_t* wordList,
                size_t wordListSize) {
  if (!out) return OCR_ERR_ARGUMENT;
  *out = nullptr;
  // Zeroed, so that no field the later stages read is left undefined.
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  if (!g) return OCR_ERR_MEMORY;
  InitGlobalData(g);
  if (request.count >= 3) {
    Cleanup(g);
    return OCR_ERR_ARGUMENT;
  }
  FillChar_Sector(g);
  memset(g->languageLoaded, 0, sizeof(g->languageLoaded));
  int rc = InitDict(&g->seedDict[0], ENG20_LANG_ENGLISH, databases);
  if (rc != OCR_OK) {
    Cleanup(g);
    return rc;
  }
  g->languageLoaded[ENG20_LANG_ENGLISH] = 1;
  g->seedDictCount = 1;
  for (int i = 0; i < request.count; ++i) {
    int code = request.code[i];
    if (code == ENG20_LANG_ENGLISH) continue;
    rc = InitDict(&g->seedDict[g->seedDictCount], code, databases);
    if (rc != OCR_OK) {
      Cleanup(g);
      return rc;
    }
    g->languageLoaded[code] = 1;
    ++g->seedDictCount;
  }
  for (int s = g->seedDictCount; s < 3; ++s) FreeMemory(&g->seedDict[s]);
  g->learnReadyCount = 2;
  for (int i = 0; i < ENG20_LEARN_CODES; ++i) g->learnCode[i] = (uint8_t)(33 + i);
  memset(g->learnCount, 0, sizeof(g->learnCount));
  memset(g->learnTemplate, 0, sizeof(g->learnTemplate));
  void* list = nullptr;
  if (LoadENGDictFrom(&list, wordList, wordListSize) != 0) {
    Cleanup(g);
    return -1;
  }
  g->wordList = (TrieDictCreator*)list;
  *out = g;
  return OCR_OK;
}

void Eng20Release(TGlobalData* g) {
  if (g) Cleanup(g);
}

int Eng20PageUsable(TGlobalData* g, const uint8_t* image, int width, int height) {
  return g && image && width > 0 && width < kPageLimit && height > 0 && height < kPageLimit ? 1 : 0;
}

_regioninfo* Eng20RecogPage(TGlobalData* g, uint8_t* image, int width, int height, _recblock* blocks,
                            TOCRProgressFunc progress, TOCRCancelFunc cancel) {
  if (!Eng20PageUsable(g, image, width, height)) return nullptr;
  // Line finding erases characters taller than their line from the page it reads, and later passes
  // must see the page erased: the engine works on a copy of its own, and the caller's page stays as
  // it was handed in.
  size_t bytes = ((size_t)width + 7) / 8 * (size_t)height;
  uint8_t* page = (uint8_t*)malloc(bytes);
  if (!page) return nullptr;
  memcpy(page, image, bytes);
  g->pageImage = page;
  g->pageWidth = (int16_t)width;
  g->pageHeight = (int16_t)height;
  g->lineMode = 0;
  g->progress = progress;
  g->cancel = cancel;
  _regionstyle* styles = nullptr;
  _regioninfo* regions = RecogImage(&styles, page, (int16_t)width, (int16_t)height, blocks, g);
  // The callbacks and the page copy belong to this call only.
  g->progress = nullptr;
  g->cancel = nullptr;
  g->pageImage = nullptr;
  free(page);
  if (regions) PostProc_DelTmpInf(regions, g);
  DeleteRGNSTYLE(styles);
  return regions;
}

_regioninfo* Eng20RecogLines(TGlobalData* g, uint8_t* image, int width, int height, _recblock* blocks,
                             int fieldKind) {
  if (!Eng20PageUsable(g, image, width, height)) return nullptr;
  // Line finding erases characters taller than their line: as on the page path, it works on a copy.
  size_t bytes = ((size_t)width + 7) / 8 * (size_t)height;
  uint8_t* page = (uint8_t*)malloc(bytes);
  if (!page) return nullptr;
  memcpy(page, image, bytes);
  g->pageImage = page;
  g->pageWidth = (int16_t)width;
  g->pageHeight = (int16_t)height;
  g->cancel = nullptr;
  g->progress = nullptr;
  g->recogMode = fieldKind;
  g->noiseCount = 0;
  g->lineMode = 1;
  _regioninfo* regions = RecogLine(page, (int16_t)width, (int16_t)height, blocks, g);
  g->pageImage = nullptr;
  free(page);
  return regions;
}
