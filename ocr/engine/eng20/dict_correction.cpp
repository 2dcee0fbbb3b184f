// Dictionary correction: a word not in the English list is tried with the close second candidates of
// its doubtful letters, with its 'm' read as 'r' 'n' and with touching narrow pairs read as 'm'; a word
// broken by a hyphen at the line end is tried joined with the next line's first word.
#include "dict_correction.h"

#include <stdlib.h>
#include <string.h>

#include "word_list.h"

namespace {

// Words of up to this many characters are read as list words by EngDicCheck.
const int kCheckMaxWord = 64;
// Doubtful: the second candidate's distance, halved, is at most this much above the first's.
const int kDoubtfulMargin = 99;
// A first distance from which a short piece's letter is taken as a poor read.
const int kPoorDistance = 101;
// Italic words (flag 1) also doubt these letters.
const uint32_t kWordItalic = 1;

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 255 && c != 215 && c != 247); }
bool IsWordChar(int c) { return IsLetter(c) || c == '0' || c == '1'; }
int Lower(int c) { return ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215)) ? c + 32 : c; }

bool IsDoubtfulCode(int c, bool italic) {
  if (strchr("IORabcelmot", c) && c != 0) return true;
  return italic && (c == 'u' || c == 'v' || c == 'n');
}

bool IsPoorLetter(int c, bool italic) {
  if (c != 0 && strchr("abcelmot", c)) return true;
  return italic && (c == 'u' || c == 'v' || c == 'n');
}

// Makes the second candidate differ from the first: the first later candidate with another code moves
// into slot 1; one code alone leaves one candidate.
void NormaliseSecond(_charinfo* c) {
  if (c->count < 2) {
    c->count = 1;
    return;
  }
  int n = c->count > 10 ? 10 : c->count;
  for (int j = 1; j < n; ++j) {
    if (c->code[j] == c->code[0]) continue;
    if (j != 1) {
      uint16_t code = c->code[1], dist = c->dist[1];
      c->code[1] = c->code[j];
      c->dist[1] = c->dist[j];
      c->code[j] = code;
      c->dist[j] = dist;
    }
    return;
  }
  c->count = 1;
}

bool IsDoubtful(const _charinfo* c, bool italic) {
  if (c->count < 2 || c->code[1] == c->code[0]) return false;
  return c->dist[1] / 2 - c->dist[0] <= kDoubtfulMargin && IsDoubtfulCode(c->code[0], italic);
}

bool IsSplitHalf(const _charinfo* c) { return c->count == 2 && c->code[1] == kSplitMarker; }

int Height(const _charinfo* c) { return c->box.bottom - c->box.top + 1; }

// Two neighbours that may be the halves of an 'm' read apart.
bool IsTouchingPair(const _charinfo* a, const _charinfo* b) {
  int x = a->code[0], y = b->code[0];
  bool codes = (x == 'r' && y == 'n') || (x == 'n' && y == 'r') || (x == 'n' && y == 'i') || (x == 'i' && y == 'n');
  if (!codes) return false;
  int h = Height(a) < Height(b) ? Height(a) : Height(b);
  if (4 * abs(a->box.top - b->box.top) >= h) return false;
  return !(IsSplitHalf(a) && !IsSplitHalf(b));
}

// The choice of row `row` for the j-th of k doubtful letters: up to five letters the rows count with
// the first letter as the most significant bit; beyond, row i holds bit j of i for letter j.
int Choice(unsigned row, int j, int k) { return k <= 5 ? (int)((row >> (k - 1 - j)) & 1u) : (int)((row >> j) & 1u); }

int CountChars(const _charinfo* c) {
  int n = 0;
  for (; c; c = c->next) ++n;
  return n;
}

}  // namespace

int GetFormatChar(_charinfo* c) {
  if (c) NormaliseSecond(c);
  return 0;
}

void ModifyWord(char* text, int n, _charinfo* c) {
  for (int i = 0; i < n && c; ++i, c = c->next) {
    c->code[1] = c->code[0];
    c->code[0] = (unsigned char)text[i];
  }
}

int EngDicPostProcess(_wordinfo* w, _wordinfo* continuation, int mode, TGlobalData* g) {
  if (!w || !w->chars || !g) return 0;
  int count = w->charCount;
  if (count < 2 || count > kDictMaxWord) return 0;
  // A hyphenated word: the '-' leaves the chain and the next line's first word follows on.
  _charinfo* hyphen = nullptr;
  _charinfo* beforeHyphen = nullptr;
  if (continuation) {
    for (_charinfo* c = w->chars; c && c->next; c = c->next)
      if (!c->next->next) beforeHyphen = c;
    if (!beforeHyphen || beforeHyphen->next->code[0] != '-' || !continuation->chars) return 0;
    hyphen = beforeHyphen->next;
    count = count - 1 + continuation->charCount;
    if (count > kDictMaxWord) return 0;
    beforeHyphen->next = continuation->chars;
  }
  int result = 0;
  _charinfo* start = w->chars;
  int skipped = 0;
  while (start && !IsWordChar(start->code[0])) {
    start = start->next;
    ++skipped;
  }
  _charinfo* scanned[kDictMaxWord];
  int n = 0, k = 0, pairs = 0;
  int doubtful[kDictMaxWord];
  bool anyLetter = false;
  bool italic = (w->flags & kWordItalic) != 0;
  char text[kDictMaxWord + 1];
  for (_charinfo* c = start; c && n < kDictMaxWord && IsWordChar(c->code[0]); c = c->next) {
    NormaliseSecond(c);
    if (IsDoubtful(c, italic)) doubtful[k++] = n;
    if (mode == 1 && n > 0 && IsTouchingPair(scanned[n - 1], c)) ++pairs;
    if (IsLetter(c->code[0])) anyLetter = true;
    text[n] = (char)Lower(c->code[0]);
    scanned[n++] = c;
  }
  int after = count - skipped - n;
  if (start && after <= 2 && n >= 2 && anyLetter) {
    text[n] = 0;
    int foundRow = -1;
    bool stopped = false;
    char tried[kDictMaxWord + 1];
    uint16_t chosen[kDictMaxWord];
    if (FindWordENGDict(g->wordList, text, n) == 1) {
      foundRow = 0;
    } else if (k > 0 || (mode == 1 && pairs > 0 && n >= 5)) {
      int rowsK = k > 0 ? k : 1;
      unsigned rows = 1u << rowsK;
      for (unsigned row = 0; row < rows && foundRow < 0 && !stopped; ++row) {
        bool valid = true;
        for (int i = 0; i < n; ++i) chosen[i] = scanned[i]->code[0];
        for (int j = 0; j < k && valid; ++j) {
          _charinfo* c = scanned[doubtful[j]];
          if (Choice(row, j, rowsK) == 0) continue;
          int code = c->code[1];
          if (code >= '0' && code <= '9' && c->count > 2 && IsLetter(c->code[2])) code = c->code[2];
          if (!IsLetter(code)) valid = false;
          chosen[doubtful[j]] = (uint16_t)code;
        }
        for (int i = 0; i < n; ++i)
          if (chosen[i] >= 128) stopped = true;
        if (!valid || stopped) continue;
        for (int i = 0; i < n; ++i) tried[i] = (char)Lower(chosen[i]);
        tried[n] = 0;
        if (FindWordENGDict(g->wordList, tried, n) == 1) foundRow = (int)row;
      }
      if (foundRow > 0) {
        // The chosen codes become first codes; the codes read first stay among the candidates.
        for (int i = 0; i < n; ++i) {
          _charinfo* c = scanned[i];
          if (chosen[i] == c->code[0]) continue;
          int at = 1;
          int m = c->count > 10 ? 10 : c->count;
          for (int j = 1; j < m; ++j)
            if (c->code[j] == chosen[i]) {
              at = j;
              break;
            }
          c->code[at] = c->code[0];
          c->code[0] = chosen[i];
        }
      }
      if (foundRow < 0 && !stopped && mode == 1 && pairs > 0 && n >= 5) {
        _charinfo* keep = scanned[n - 1];
        int merged = EngDicPostProcess_M(w->chars, scanned[n - 1], &keep, count, pairs, g);
        if (merged > 0) {
          w->charCount--;
          foundRow = 0;
        }
      }
    }
    result = foundRow >= 0 ? 1 : 0;
  }
  if (hyphen) {
    for (_charinfo* c = w->chars; c; c = c->next)
      if (c->next == continuation->chars) {
        c->next = hyphen;
        break;
      }
    hyphen->next = nullptr;
    continuation->charCount = (int16_t)CountChars(continuation->chars);
    if (result == 1) {
      w->flags |= kWordDictSettled;
      continuation->flags |= kWordDictSettled;
    }
  }
  return result;
}

int EngDicPostProcess_M(_charinfo* first, _charinfo* last, _charinfo** keep, int count, int tries, TGlobalData* g) {
  if (tries == 0) return -1;
  if (!first || !last) return 0;
  _charinfo* before = nullptr;
  for (_charinfo* c = first; c && c != last && c->next && tries > 0;) {
    _charinfo* second = c->next;
    if ((keep && *keep == c) || !IsTouchingPair(c, second)) {
      before = c;
      c = second;
      continue;
    }
    --tries;
    _charinfo* temp = (_charinfo*)malloc(sizeof(_charinfo));
    if (!temp) return 0;
    *temp = *c;
    temp->count = 2;
    temp->code[0] = 'm';
    temp->code[1] = '5';
    temp->dist[0] = 10;
    temp->dist[1] = 20;
    temp->next = second->next;
    if (before) before->next = temp;
    _wordinfo word{};
    word.chars = before ? first : temp;
    word.charCount = (int16_t)(count - 1);
    int r = EngDicPostProcess(&word, nullptr, 0, g);
    if (before) before->next = c;
    free(temp);
    if (r > 0) {
      c->count = 1;
      c->code[0] = 'm';
      c->dist[0] = 10;
      if (second->box.top < c->box.top) c->box.top = second->box.top;
      if (second->box.bottom > c->box.bottom) c->box.bottom = second->box.bottom;
      c->box.right = second->box.right;
      c->next = second->next;
      if (keep && *keep == second) *keep = c;
      free(second);
      return r;
    }
    before = second;
    c = second->next;
    if (second == last) break;
  }
  return 0;
}

int EngDicCheck(_wordinfo* w, TGlobalData* g) {
  if (!w || !g) return 0;
  int n = w->charCount;
  if (n < 2 || n > kCheckMaxWord) return 0;
  _charinfo* c = w->chars;
  int skipped = 0;
  while (c && !IsWordChar(c->code[0])) {
    c = c->next;
    ++skipped;
  }
  int len = n - skipped;
  if (2 * len < n) return 0;
  _charinfo* part[kCheckMaxWord];
  char text[kCheckMaxWord + 1];
  len = 0;
  for (; c && len < kCheckMaxWord; c = c->next) {
    NormaliseSecond(c);
    text[len] = (char)Lower(c->code[0]);
    part[len++] = c;
  }
  text[len] = 0;
  if (len < 2) return 0;
  bool italic = (w->flags & kWordItalic) != 0;
  int longest = 0;
  for (int p = 0; p < len;) {
    int piece = GetMostSuitWordENGDict(g->wordList, text + p, len - p);
    if (piece <= 0) return 0;
    if (piece > longest) longest = piece;
    if (piece <= 2)
      for (int i = p; i < p + piece; ++i)
        if (part[i]->dist[0] >= kPoorDistance && IsPoorLetter(text[i], italic)) return 0;
    int q = p + piece;
    if (q >= len) break;
    if (IsWordChar((unsigned char)text[q])) {
      if (piece == 1) return 0;
      // A second word must stand apart by a gap wider than those inside the first.
      int widths = 0, widest = 0;
      for (int i = p; i < q - 1; ++i) {
        widths += part[i]->box.right - part[i]->box.left + 1;
        int gap = part[i + 1]->box.left - part[i]->box.right - 1;
        if (gap > widest) widest = gap;
      }
      int average = widths / piece;
      int need = widest * 3 / 2 > average / 3 ? widest * 3 / 2 : average / 3;
      if (part[q]->box.left - part[q - 1]->box.right - 1 <= need) return 0;
      p = q;
      continue;
    }
    // Punctuation: a possessive at the end, or a separator stepped over.
    while (q < len && !IsWordChar((unsigned char)text[q])) {
      int t = text[q];
      if (t == '\'' && q == len - 2 && text[q + 1] == 's') {
        q = len;
        break;
      }
      if ((t == '-' && q < len - 1) || t == ',' || t == '.' || t == '/') {
        ++q;
        continue;
      }
      if (t == '-' && q == len - 1) {
        q = len;
        break;
      }
      return 0;
    }
    p = q;
  }
  int need = n < 8 ? n : 8;
  return 2 * longest >= need ? 1 : 0;
}

bool EnglishOnly(const TGlobalData* g) {
  for (int code = ENG20_LANG_ENGLISH + 1; code < ENG20_LANG_PINYIN; ++code)
    if (g->languageLoaded[code]) return false;
  return true;
}

int EngDicPostProcessRGN(_regioninfo* regions, TGlobalData* g) {
  if (!g) return 0;
  // The list is English: with a further language loaded, its words turned that language's words into
  // English ones ("Sie" into "Sic").
  if (!EnglishOnly(g)) return 0;
  for (_regioninfo* r = regions; r; r = r->next) {
    for (_lineinfo* line = r->lines; line; line = line->next) {
      for (_wordinfo* w = line->words; w; w = w->next) {
        if (!w->chars) continue;
        if (w == line->words && (w->charCount == 3 || w->charCount == 4) && w->chars->code[0] >= 'a' &&
            w->chars->code[0] <= 'z')
          continue;
        if (w->flags & kWordDictSettled) continue;
        _wordinfo* continuation = nullptr;
        if (!w->next) {
          _charinfo* last = w->chars;
          while (last->next) last = last->next;
          if (w->charCount >= 2 && last->code[0] == '-' && line->next && line->next->words)
            continuation = line->next->words;
          else if (w->charCount == 3 || w->charCount == 4)
            continue;
        }
        if (EngDicPostProcess(w, continuation, 1, g) >= 1) continue;
        bool hasM = false;
        for (_charinfo* c = w->chars; c; c = c->next)
          if (c->code[0] == 'm') hasM = true;
        if (w->charCount < 4 || !hasM) continue;
        // Every 'm' read as 'r' followed by 'n'; the 'n' carries the marker to be merged back.
        for (_charinfo* c = w->chars; c; c = c->next) {
          if (c->code[0] != 'm') continue;
          _charinfo* half = (_charinfo*)malloc(sizeof(_charinfo));
          if (!half) return 0;
          *half = *c;
          half->code[0] = 'n';
          half->count = 2;
          half->code[1] = kSplitMarker;
          c->code[0] = 'r';
          c->next = half;
          w->charCount++;
          c = half;
        }
        bool found = EngDicPostProcess(w, continuation, 1, g) >= 1;
        for (_charinfo* c = w->chars; c; c = c->next) {
          _charinfo* half = c->next;
          if (!half || !IsSplitHalf(half)) continue;
          if (found) {
            half->count = 1;
          } else if (c->code[0] == 'r') {
            c->code[0] = 'm';
            c->next = half->next;
            free(half);
            w->charCount--;
          }
        }
      }
    }
  }
  return 0;
}
