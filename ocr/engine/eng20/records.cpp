// Init, term and delete of the engine's records: result lists, region styles, outlines, cut lines,
// components and suspect images.
#include <stdlib.h>
#include <string.h>

#include "components.h"
#include "eng20_records.h"

// Initialises, empties and frees the engine's malloc-built records. Ownership runs down a tree: a
// region owns its lines, a line its words and a word its characters, with siblings chained through
// next. The Init functions set the starting values and the links to empty, the Term functions
// release what a record owns but leave the record itself with the caller, and the Delete functions
// free the record too, for list records together with their whole chain. A record handed to a
// Delete function must therefore be a malloc block of its own.
void RGNINFOInit(_regioninfo* region) {
  if (!region) return;
  region->lineCount = 0;
  region->lines = nullptr;
  region->next = nullptr;
}

// Leaves next as it is, so a region still linked in a list can be emptied without losing its
// followers.
void RGNINFOTerm(_regioninfo* region) {
  if (!region) return;
  DeleteLine(region->lines);
  region->lines = nullptr;
  region->lineCount = 0;
}

void DeleteRgn(_regioninfo* regions) {
  while (regions) {
    // The link is read before the record is freed, since it lies in the freed memory.
    _regioninfo* next = regions->next;
    DeleteLine(regions->lines);
    free(regions);
    regions = next;
  }
}

void LINEINFOInit(_lineinfo* line) {
  if (!line) return;
  line->wordCount = 0;
  line->words = nullptr;
  line->next = nullptr;
}

void LINEINFOTerm(_lineinfo* line) {
  if (!line) return;
  DeleteWord(line->words);
  line->words = nullptr;
  line->wordCount = 0;
}

void DeleteLine(_lineinfo* lines) {
  while (lines) {
    _lineinfo* next = lines->next;
    DeleteWord(lines->words);
    free(lines);
    lines = next;
  }
}

void WORDINFOInit(_wordinfo* word) {
  if (!word) return;
  word->charCount = 0;
  word->chars = nullptr;
  word->styleVote2 = 0;
  word->spaceCount = 0;
  word->flags = 0;
  word->next = nullptr;
}

// Frees the whole character chain but not the word, then resets chars and charCount, so a second
// call finds nothing to free.
void WORDINFOTerm(_wordinfo* word) {
  if (!word) return;
  for (_charinfo* c = word->chars; c;) {
    _charinfo* next = c->next;
    free(c);
    c = next;
  }
  word->chars = nullptr;
  word->charCount = 0;
}

void DeleteWord(_wordinfo* words) {
  while (words) {
    _wordinfo* next = words->next;
    WORDINFOTerm(words);
    free(words);
    words = next;
  }
}

void CHARINFOInit(_charinfo* ch) {
  if (!ch) return;
  ch->count = 0;
  ch->flags = 0;
  ch->next = nullptr;
}

// Frees the records chained behind ch, not ch itself, which stays usable as a chain of one.
void CHARINFOTerm(_charinfo* ch) {
  if (!ch) return;
  for (_charinfo* c = ch->next; c;) {
    _charinfo* next = c->next;
    free(c);
    c = next;
  }
  ch->next = nullptr;
}

void RGNSTYLEInit(_regionstyle* style) {
  if (style) memset(style, 0, sizeof(*style));
}

void DeleteRGNSTYLE(_regionstyle* styles) {
  while (styles) {
    _regionstyle* next = styles->next;
    free(styles);
    styles = next;
  }
}

// Returns 1 on success and 0 on failure. A null array or a negative n is refused before a field is
// touched.
int ContourPointArrayInit(CContourPointArray* array, int n) {
  if (!array || n < 0) return 0;
  array->count = 0;
  array->capacity = 0;
  // Room for at least one point is requested, because malloc(0) may return null and would look
  // like a failure; with n = 0 the capacity still becomes 0.
  array->points = (CContourPoint*)malloc(sizeof(CContourPoint) * (size_t)(n > 0 ? n : 1));
  if (!array->points) return 0;
  array->capacity = n;
  return 1;
}

void ContourPointArrayTerm(CContourPointArray* array) {
  if (!array) return;
  free(array->points);
  array->points = nullptr;
  array->count = 0;
  array->capacity = 0;
}

void DeleteContourPointArray(CContourPointArray* array) {
  if (!array) return;
  free(array->points);
  free(array);
}

int CSplitLineInit(CSplitLine* line, int rows) {
  if (!line || rows < 0) return 0;
  size_t bytes = sizeof(int16_t) * (size_t)(rows > 0 ? rows : 1);
  line->leftEdge = (int16_t*)malloc(bytes);
  line->rightEdge = (int16_t*)malloc(bytes);
  // Either allocation may have failed alone; free accepts null, so both are released and cleared,
  // and a later CSplitLineTerm does no harm.
  if (!line->leftEdge || !line->rightEdge) {
    free(line->leftEdge);
    free(line->rightEdge);
    line->leftEdge = line->rightEdge = nullptr;
    return 0;
  }
  line->flags = 0;
  line->pathCount = 0;
  line->pathMax = 0;
  line->pathValue = 0;
  return 1;
}

void CSplitLineTerm(CSplitLine* line) {
  if (!line) return;
  free(line->leftEdge);
  free(line->rightEdge);
  line->leftEdge = line->rightEdge = nullptr;
}

void DeleteCSplitLine(CSplitLine* line) {
  if (!line) return;
  CSplitLineTerm(line);
  free(line);
}

// Frees the lines with their edge arrays and empties the list, but keeps the ENG20Array and its
// pData storage for the caller.
void CSplitLineArrayFreeItem(ENG20Array* lines) {
  if (!lines) return;
  for (int i = 0; i < lines->nSize; ++i) DeleteCSplitLine((CSplitLine*)lines->pData[i]);
  lines->nSize = 0;
}

void CSplitSectorArrayFreeItem(ENG20Array* sectors) {
  if (!sectors) return;
  for (int i = 0; i < sectors->nSize; ++i) free(sectors->pData[i]);
  sectors->nSize = 0;
}

void DeleteCSplitSectorArray(ENG20Array* sectors) {
  if (!sectors) return;
  // The items go first, while pData can still be read.
  CSplitSectorArrayFreeItem(sectors);
  ArrayTerm(sectors);
  free(sectors);
}

int BlockIndexInit(ENG20BlockIndex* block) {
  if (!block) return 0;
  block->pixels = 0;
  block->used = 0;
  block->leftTop = block->rightTop = block->leftBottom = block->rightBottom = tagENG20POINT{0, 0};
  block->runs = (ENG20Array*)malloc(sizeof(ENG20Array));
  if (!block->runs) return 0;
  // When ArrayInit fails, runs goes back to null, which BlockIndexTerm takes as nothing to
  // release.
  if (!ArrayInit(block->runs, 50, 50)) {
    free(block->runs);
    block->runs = nullptr;
    return 0;
  }
  return 1;
}

void BlockIndexTerm(ENG20BlockIndex* block) {
  if (!block || !block->runs) return;
  ArrayTerm(block->runs);
  free(block->runs);
  block->runs = nullptr;
}

void DeleteBlockIndex(ENG20BlockIndex* block) {
  if (!block) return;
  BlockIndexTerm(block);
  free(block);
}

// Deletes the blocks and sets the size to 0 without calling ArrayTerm, so the array's own storage
// remains the caller's to release.
void CNCArrayTerm(ENG20Array* blocks) {
  if (!blocks) return;
  for (int i = 0; i < blocks->nSize; ++i) DeleteBlockIndex((ENG20BlockIndex*)blocks->pData[i]);
  blocks->nSize = 0;
}

void FlushImgArray(ENG20Array* images) {
  if (!images) return;
  for (int i = 0; i < images->nSize; ++i) free(images->pData[i]);
  ArrayRemoveAll(images);
}

void DeleteCSuspectImgArray(ENG20Array* images) {
  if (!images) return;
  for (int i = 0; i < images->nSize; ++i) free(images->pData[i]);
  ArrayTerm(images);
  free(images);
}

void RLInit(RL& run) { run.block = nullptr; }
