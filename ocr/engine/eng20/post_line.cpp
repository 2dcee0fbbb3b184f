// Line passes of post-processing: confidence and suspect marks, the region quality counts, the
// candidate clean-up, characters of overlapping lines and the working flags stripped at the end.
#include <stdlib.h>
#include <string.h>

#include "post_process.h"

namespace {

// Character flags: style bits, touching ink on the left / right, cut counted, suspect marks.
const uint32_t kStyleBits = 7, kTouch = 0x30, kCut = 0x40, kSuspect = 0x300;
// A first distance from here on is weak, from kVeryWeak on very weak.
const int kWeak = 101, kVeryWeak = 201;
// The distance of a stroke the classifier could not place at all.
const int kUnplaced = 400;
// Codes below this are internal classes (Pinyin, ligatures), never text.
const int kFirstText = 31;
// Both ends belong to the range. PostProc_CandiInChar removes these codes from the later
// candidates, and PostProc_DelTmpInf drops them even while Pinyin is loaded.
const int kLigatureFirst = 20, kLigatureLast = 25;
const uint16_t kCounterMax = 65535;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Counters stick at 65535, as a wrap to 0 would make a very frequent code look rare.
void Bump(uint16_t& counter) {
  if (counter < kCounterMax) ++counter;
}

// Drops repeated codes (the first occurrence and its distance stay) and zero-fills the list up to
// `fill` slots.
void DropRepeats(_charinfo* c, int fill) {
  // The count is clamped to 0..10 before it serves as an index. Codes l, 1, l with distances 90,
  // 120, 150 end as l, 1 with 90, 120.
  int n = c->count > 10 ? 10 : (c->count < 0 ? 0 : c->count), kept = 0;
  for (int k = 0; k < n; ++k) {
    bool seen = false;
    for (int j = 0; j < kept && !seen; ++j) seen = c->code[j] == c->code[k];
    if (seen) continue;
    c->code[kept] = c->code[k];
    c->dist[kept] = c->dist[k];
    ++kept;
  }
  for (int k = kept; k < fill && k < 10; ++k) c->code[k] = 0, c->dist[k] = 0;
  c->count = (int16_t)kept;
}

bool Overlap(int a1, int b1, int a2, int b2) {
  // The larger end-to-end distance is compared with the summed lengths, ends included, so touching
  // is not overlapping: 0..9 and 9..19 give 20 < 21 and overlap, 0..9 and 10..19 give 20 < 20 and
  // do not.
  int far = abs(b1 - a2) > abs(a1 - b2) ? abs(b1 - a2) : abs(a1 - b2);
  return far + 1 < (b1 - a1) + (b2 - a2) + 2;
}

bool BoxesOverlap(const _engrect& a, const _engrect& b) {
  return Overlap(a.left, a.right, b.left, b.right) && Overlap(a.top, a.bottom, b.top, b.bottom);
}

bool Inside(const _engrect& a, const _engrect& b) {
  return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

// Deletes the characters of `from` that lie inside a character of `within`.
void DeleteInside(_wordinfo* from, const _wordinfo* within) {
  // `at` holds the link that leads to the current character, so removing the head needs no special
  // case. After a removal it stays put, because the link already leads to the next one.
  for (_charinfo** at = &from->chars; *at;) {
    bool inside = false;
    for (const _charinfo* o = within->chars; o && !inside; o = o->next) inside = Inside((*at)->box, o->box);
    if (!inside) {
      at = &(*at)->next;
      continue;
    }
    _charinfo* gone = *at;
    *at = gone->next;
    free(gone);
    from->charCount--;
  }
}

template <typename T>
void Cover(_engrect& box, const T* first) {
  // The first item replaces the old box, so the box can shrink as well as grow. An empty list
  // leaves it untouched.
  bool any = false;
  for (const T* item = first; item; item = item->next) {
    if (!any) box = item->box;
    else {
      if (item->box.top < box.top) box.top = item->box.top;
      if (item->box.bottom > box.bottom) box.bottom = item->box.bottom;
      if (item->box.left < box.left) box.left = item->box.left;
      if (item->box.right > box.right) box.right = item->box.right;
    }
    any = true;
  }
}

}  // namespace

void PostProc_AdjustCharValInLine(_lineinfo* line, TGlobalData* g) {
  if (!line || !g) return;
  const bool marks = !g->thirdRoundMode;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next) {
      const int code = c->code[0] & 0xFF;
      int d = c->dist[0];
      const int height = c->box.bottom - c->box.top, width = c->box.right - c->box.left + 1;
      const bool stroke = g->representativeChar[code] == 'l' || code == 'i' || code == '(' || code == ')';
      // With height 35, width 10 and distance 300, the first distance becomes 150 and a second one
      // of 250 or more becomes 249. That keeps the gap below 100, but 150 is still weak and gets
      // marked further down.
      if (d >= kWeak && stroke && height >= 3 * width) {
        // A tall thin stroke measures badly against every template; its shape alone speaks for it.
        if (d != kUnplaced && height < 4 * width) {
          d /= 2;
          if (c->count >= 2 && c->dist[1] >= d + 100) c->dist[1] = (uint16_t)(d + 99);
        } else {
          // An unplaced stroke, or one at least four times as tall as wide, gets 99, just under
          // the weak limit, with the runner-up held within 99 of it.
          d = 99;
          if (c->count >= 2 && c->dist[1] > 198) c->dist[1] = 198;
        }
        c->dist[0] = (uint16_t)d;
      } else if (g->markLevel[code] && !(c->flags & kTouch)) {
        // `d` still holds the old distance here, so without the `continue` the test below could
        // set the suspect mark again right after it was cleared.
        if (d >= kWeak) c->dist[0] = 99;
        if (marks) c->flags &= ~kSuspect;
        continue;
      }
      // Codes 192 to 255 are marked from 201 on, the others already from 101: a distance of 150
      // marks 'a' but not code 233.
      if (marks && (d >= kVeryWeak || (d >= kWeak && (code < 192 || code > 255)))) c->flags |= kSuspect;
    }
}

void PostProc_ComputeQuality(_regionstyle* style, _lineinfo* line, TGlobalData* g) {
  if (!style || !line || !g) return;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next) {
      const int code = c->code[0];
      if (code > 255) continue;
      Bump(style->codeCount[code]);
      if (c->flags & kCut) Bump(style->cutCount[code]);
      if (c->flags & kTouch) Bump(style->touchCount[code]);
      const int height = c->box.bottom - c->box.top;
      // Heights of 13 to 18 count only for codes of the x-height class; from 19 on the class does
      // not matter.
      if (c->dist[0] >= kWeak && (height >= 19 || (height >= 13 && g->xHeightClass[code])))
        Bump(style->weakTallCount[code]);
    }
}

void PostProc_CandiInChar(_lineinfo* line, int* words, int* markedWords) {
  if (!line) return;
  for (_wordinfo* w = line->words; w; w = w->next) {
    int n = 0, italic = 0, bold = 0, fixed = 0;
    for (_charinfo* c = w->chars; c; c = c->next, ++n) {
      // Overwriting with the first code turns the candidate into a repeat, which DropRepeats then
      // removes together with its distance.
      for (int k = 1; k < c->count && k < 10; ++k)
        if (c->code[k] >= kLigatureFirst && c->code[k] <= kLigatureLast) c->code[k] = c->code[0];
      DropRepeats(c, 10);
      italic += (c->flags & 1) != 0;
      bold += (c->flags & 2) != 0;
      fixed += (c->flags & 4) != 0;
    }
    if (words) ++*words;
    // A strict majority is needed: 3 of 5 characters set the vote, 2 of 4 do not, and a word
    // without characters gets 0. This vote is rewritten on each call, while the two flags below
    // are only added.
    w->styleVote2 = 2 * fixed > n ? 1 : 0;
    if (w->styleVote2 && markedWords) ++*markedWords;
    if (2 * italic > n) w->flags |= 1;
    if (2 * bold > n) w->flags |= 2;
  }
}

void PostProc_CheckOverlapLine(_regioninfo* regions) {
  for (_regioninfo* r = regions; r; r = r->next) {
    for (_lineinfo* a = r->lines; a && a->next; a = a->next) {
      _lineinfo* b = a->next;
      if (!BoxesOverlap(a->box, b->box)) continue;
      for (_wordinfo* wa = a->words; wa; wa = wa->next)
        for (_wordinfo* wb = b->words; wb; wb = wb->next) {
          if (!BoxesOverlap(wa->box, wb->box)) continue;
          // Equal boxes count as inside, so the order decides: the character of the following line
          // goes and the one in line `a` survives.
          DeleteInside(wb, wa);
          DeleteInside(wa, wb);
        }
    }
    // Emptied words and lines are freed only after all pairs are done, since the loops above still
    // hold pointers to them.
    PostProc_DropEmpty(r);
  }
}

// Works from the inside out: word boxes are refitted to their characters first, because the line
// box is then built from the word boxes, and a line goes once its last word is gone.
void PostProc_DropEmpty(_regioninfo* r) {
  for (_lineinfo** la = &r->lines; *la;) {
    _lineinfo* l = *la;
    for (_wordinfo** wa = &l->words; *wa;) {
      _wordinfo* w = *wa;
      if (w->chars) {
        Cover(w->box, w->chars);
        wa = &w->next;
        continue;
      }
      *wa = w->next;
      free(w);
      l->wordCount--;
    }
    if (l->words) {
      Cover(l->box, l->words);
      la = &l->next;
      continue;
    }
    *la = l->next;
    free(l);
    r->lineCount--;
  }
}

void PostProc_DelTmpInf(_regioninfo* regions, const TGlobalData* g) {
  // Pinyin classes are text while Pinyin is loaded (the page's result conversion spells them out).
  const bool pinyin = g && g->languageLoaded[ENG20_LANG_PINYIN];
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next) {
        w->flags &= 3u;
        for (_charinfo* c = w->chars; c; c = c->next) {
          c->flags &= kStyleBits;
          int n = c->count > 10 ? 10 : (c->count < 0 ? 0 : c->count), kept = 0;
          for (int k = 0; k < n; ++k) {
            const int code = c->code[k];
            // With Pinyin loaded, code 15 stays and 22 goes; without it both go.
            const bool stray = code < kFirstText && (!pinyin || (code >= kLigatureFirst && code <= kLigatureLast));
            if (stray) continue;
            c->code[kept] = c->code[k];
            c->dist[kept] = c->dist[k];
            ++kept;
          }
          for (int k = kept; k < n; ++k) c->code[k] = 0, c->dist[k] = 0;
          // A character that had no candidates to begin with keeps its count of 0 and gets no '~'.
          if (kept == 0 && n > 0) {
            // Nothing readable was left: the character reads as an unrecognised stretch.
            c->code[0] = '~';
            c->dist[0] = 200;
            kept = 1;
          }
          c->count = (int16_t)kept;
        }
      }
}

int HasCandi_Dig(_charinfo* c) {
  if (!c) return 0;
  for (int k = 0; k < c->count && k < 10; ++k)
    if (IsDigit(c->code[k])) return 1;
  return 0;
}

// The digit replaces the first code, which is lost unless it also stands in another slot;
// distances and count stay as they are.
int GetFirstDigCandi(_charinfo* c) {
  if (!c) return 0;
  for (int k = 0; k < 10; ++k)
    if (IsDigit(c->code[k])) {
      c->code[0] = c->code[k];
      return 1;
    }
  return 0;
}

uint16_t ConvertShort2Tall(_charinfo* c, TGlobalData* g) {
  if (!c || !g) return 0;
  const uint16_t old = c->code[0];
  uint16_t digit = 0;
  // The digit is looked up before slot 1 is overwritten, as it may come from any slot in use.
  // Codes o, c, 0 become the upper twin of o followed by 0.
  for (int k = 0; k < c->count && k < 10 && !digit; ++k)
    if (IsDigit(c->code[k])) digit = c->code[k];
  if (digit) {
    c->code[1] = digit;
    c->count = 2;
  } else {
    c->count = 1;
  }
  c->code[0] = g->upperTwin[old & 0xFF];
  return c->code[0];
}

// Returns 0 only when a capital carried flag 8 and the word's case class is not 32. The flag is
// cleared on the way, so a second call on the same word no longer sees it.
int PostProc_Word_CandiInChar(_wordinfo* w, TGlobalData* g) {
  if (!w || !g) return 0;
  bool flaggedCapital = false;
  for (_charinfo* c = w->chars; c; c = c->next) {
    c->flags &= 0xFFFFu;
    const int code = c->code[0];
    if ((c->flags & 8) && code >= 'A' && code <= 'Z') {
      flaggedCapital = true;
      c->flags &= ~8u;
    }
    for (int k = 1; k < c->count && k < 10; ++k)
      if (c->code[k] < 33) c->code[k] = c->code[0];
    // The old count is passed by value as the fill limit, so just the slots freed by dropped
    // repeats are zeroed.
    DropRepeats(c, c->count);
  }
  return g->wordCaseClass == 32 || !flaggedCapital ? 1 : 0;
}
