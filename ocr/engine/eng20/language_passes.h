// Language passes that split marked letters into base letter and mark, and the UTF-16 text dump.
#ifndef ENG20_LANGUAGE_PASSES_H
#define ENG20_LANGUAGE_PASSES_H

#include <stdint.h>

#include "eng20_engine.h"

// Each walks the whole list (null does nothing) and writes every letter it handles as its base letter
// followed by a separate mark character, one more character in the word.
void Finnish_Process(_regioninfo* regions, TGlobalData* g);
void German_Process(_regioninfo* regions, TGlobalData* g);
void French_Process(_regioninfo* regions, TGlobalData* g);
void Spanish_Process(_regioninfo* regions, TGlobalData* g);
void Europe_Process(_regioninfo* regions, TGlobalData* g);
// Turns the internal Pinyin classes (codes 0-19, 26-30) into a letter and its tone mark.
void Pinyin_Process(_regioninfo* regions, TGlobalData* g);

// A code page 1252 code in Unicode as the Western driver hands it out.
uint16_t Cp1252ToUnicode(uint16_t code);
// Writes the list as UTF-16LE text with a byte-order mark to path (truncated); 1 on success, else 0.
int SaveUniTxt(_regioninfo* regions, const char* path);

#endif
