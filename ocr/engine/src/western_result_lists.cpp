// The Western engine's result lists under the names the Latin-run pass knows them by: set-up of a node
// and release of what hangs below it and after it, over the Western engine's own list functions.
#include "eng20_records.h"
#include "ocr_handle.h"

void SRGNINFOInit(_regioninfoeng* region) { RGNINFOInit(region); }
void SLINEINFOInit(_lineinfoeng* line) { LINEINFOInit(line); }

void SWORDINFOInit(_wordinfoeng* word) {
  if (!word) return;
  word->charCount = 0;
  word->chars = nullptr;
  word->spaceCount = 0;
  word->next = nullptr;
}

void SCHARINFOInit(_charinfoeng* character) { CHARINFOInit(character); }

void SRGNINFOFree(_regioninfoeng* region) {
  if (!region) return;
  DeleteLine(region->lines);
  region->lines = nullptr;
  DeleteRgn(region->next);
  region->next = nullptr;
}

void SLINEINFOFree(_lineinfoeng* line) {
  if (!line) return;
  DeleteWord(line->words);
  line->words = nullptr;
  DeleteLine(line->next);
  line->next = nullptr;
}

void SWORDINFOFree(_wordinfoeng* word) {
  if (!word) return;
  _wordinfoeng* after = word->next;
  word->next = nullptr;
  WORDINFOTerm(word);
  DeleteWord(after);
}

// A character has nothing below it: only the characters after it go.
void SCHARINFOFree(_charinfoeng* character) { CHARINFOTerm(character); }
