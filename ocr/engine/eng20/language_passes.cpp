// Language passes that write marked letters as base letter plus mark character, and the UTF-16 text dump.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "language_passes.h"

namespace {

// A split: the base letter and the mark character; base 0 leaves the code alone.
struct Split {
  uint16_t base;
  uint16_t mark;
};

typedef Split (*SplitRule)(uint16_t code);

const uint16_t kGrave = 96;

// Code page 1252 letters 192..255 by base letter and mark ('\0' = no mark of their own).
const char kLetterBase[64 + 1] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
const char kLetterMark[64 + 1] = "`/^~:.\0,`/^:`/^:\0~`/^~:\0*`/^:/\0\0`/^~:.\0,`/^:`/^:\0~`/^~:\0*`/^:/\0:";

Split Make(uint16_t base, uint16_t mark) {
  Split s = {base, mark};
  return s;
}

Split None() { return Make(0, 0); }

// The mark of a letter 192..252 as the table holds it, or none.
Split LetterSplit(uint16_t code) {
  if (code < 192 || code > 252) return None();
  const int k = code - 192;
  if (kLetterMark[k] == '\0') return None();
  return Make((uint16_t)(unsigned char)kLetterBase[k], (uint16_t)(unsigned char)kLetterMark[k]);
}

// The split when its mark is one of marks, else none.
Split LetterSplitWith(uint16_t code, const char* codes) {
  if (!strchr(codes, (char)code) || code < 192) return None();
  return LetterSplit(code);
}

Split FinnishRule(uint16_t code) { return LetterSplitWith(code, "\xC4\xC5\xD6\xE4\xE5\xF6"); }

Split GermanRule(uint16_t code) {
  if (code == 0xDF) return Make('B', '/');
  return LetterSplitWith(code, "\xC4\xD6\xDC\xE4\xF6\xFC");
}

Split FrenchRule(uint16_t code) {
  if (code == 0xAB) return Make('<', '~');
  if (code == 0xBB) return Make('>', '~');
  return LetterSplitWith(code, "\xC0\xC8\xD9\xE0\xE8\xF9\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB\xC9\xE9"
                               "\xCB\xCF\xDC\xEB\xEF\xFC\xC7\xE7");
}

Split SpanishRule(uint16_t code) {
  return LetterSplitWith(code, "\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA\xD1\xF1\xDC\xFC");
}

Split EuropeRule(uint16_t code) {
  if (code == 0xC6) return Make('A', 'E');
  if (code == 0xE6) return Make('a', 'e');
  if (code == 0xD8) return Make('O', '*');
  if (code == 0xF8) return Make('o', '*');
  const Split s = LetterSplit(code);
  if (s.base) return s;
  if (code > 128 && code <= 255) return Make('~', '~');
  return None();
}

Split PinyinRule(uint16_t code) {
  static const char kVowel[5] = {'a', 'o', 'e', 'i', 'u'};
  static const uint16_t kTone[4] = {'-', '/', '^', kGrave};
  if (code < 20) return Make((uint16_t)kVowel[code / 4], kTone[code % 4]);
  if (code >= 26 && code <= 29) return Make('v', kTone[code - 26]);
  if (code == 30) return Make('u', ':');
  return None();
}

// Splits every character the rule handles; a character whose copy cannot be had stays whole.
void RunPass(_regioninfo* regions, TGlobalData* g, SplitRule rule) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* line = r->lines; line; line = line->next) {
      if (g) g->currentLine = line;
      for (_wordinfo* w = line->words; w; w = w->next)
        for (_charinfo* c = w->chars; c; c = c->next) {
          if (c->count <= 0) continue;
          const Split s = rule(c->code[0]);
          if (!s.base) continue;
          _charinfo* mark = (_charinfo*)malloc(sizeof(_charinfo));
          if (!mark) continue;
          *mark = *c;
          c->code[0] = s.base;
          mark->code[0] = s.mark;
          mark->next = c->next;
          c->next = mark;
          w->charCount++;
          c = mark;  // the mark is never split again
        }
    }
}

// Code page 1252 0x80..0x9F in Unicode, with the engine's own yen and numero signs; 0 = kept as it is.
const uint16_t kHighControls[32] = {0x20AC, 0xFFE5, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x2116, 0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void PutUnit(FILE* f, uint16_t unit) {
  const unsigned char bytes[2] = {(unsigned char)(unit & 0xFF), (unsigned char)(unit >> 8)};
  fwrite(bytes, 1, 2, f);
}

}  // namespace

uint16_t Cp1252ToUnicode(uint16_t code) {
  if (code >= 0x80 && code <= 0x9F && kHighControls[code - 0x80]) return kHighControls[code - 0x80];
  return code;
}

void Finnish_Process(_regioninfo* regions, TGlobalData* g) { RunPass(regions, g, FinnishRule); }
void German_Process(_regioninfo* regions, TGlobalData* g) { RunPass(regions, g, GermanRule); }
void French_Process(_regioninfo* regions, TGlobalData* g) { RunPass(regions, g, FrenchRule); }
void Spanish_Process(_regioninfo* regions, TGlobalData* g) { RunPass(regions, g, SpanishRule); }
void Europe_Process(_regioninfo* regions, TGlobalData* g) { RunPass(regions, g, EuropeRule); }
void Pinyin_Process(_regioninfo* regions, TGlobalData* g) { RunPass(regions, g, PinyinRule); }

int SaveUniTxt(_regioninfo* regions, const char* path) {
  if (!path) return 0;
  FILE* f = fopen(path, "wb");
  if (!f) return 0;
  PutUnit(f, 0xFEFF);
  for (_regioninfo* r = regions; r; r = r->next) {
    for (_lineinfo* line = r->lines; line; line = line->next) {
      for (_wordinfo* w = line->words; w; w = w->next) {
        for (int s = 0; s < w->spaceCount; ++s) PutUnit(f, 0x0020);
        for (_charinfo* c = w->chars; c; c = c->next) PutUnit(f, Cp1252ToUnicode(c->code[0]));
      }
      PutUnit(f, 0x000D);
      PutUnit(f, 0x000A);
    }
    PutUnit(f, 0x000D);
    PutUnit(f, 0x000A);
  }
  const int ok = ferror(f) == 0;
  return fclose(f) == 0 && ok;
}
