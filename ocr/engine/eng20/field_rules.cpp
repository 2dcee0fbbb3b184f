// Web-address and e-mail fields: the line's first codes as one text, repaired, stripped of its
// label and written back without the spaces between its words.
#include "field_rules.h"

#include <stdlib.h>
#include <string.h>

namespace {

const int kFieldMinChars = 6;
const uint32_t kTouchLeft = 0x10;
// Style bit of an italic glyph.
const uint32_t kItalic = 1;

const char* const kWebLabels[] = {"homepage", "url", "website", "web"};
const char* const kMailLabels[] = {"e-mail", "e_mail", "email", "e.mail", "mail"};

struct Field {
  int n = 0;
  _charinfo** chars = nullptr;
  char* text = nullptr;
  int* left = nullptr;
  int* right = nullptr;
  char* wordStart = nullptr;  // 1 where a word of the line begins
  int width = 0;  // mean width of the letters and digits
  bool Alloc(int count) {
    n = count;
    chars = (_charinfo**)malloc(sizeof(_charinfo*) * (size_t)n);
    text = (char*)calloc((size_t)n + 1, 1);
    left = (int*)malloc(sizeof(int) * (size_t)n);
    right = (int*)malloc(sizeof(int) * (size_t)n);
    wordStart = (char*)malloc((size_t)n);
    return chars && text && left && right && wordStart;
  }
  ~Field() {
    free(chars);
    free(text);
    free(left);
    free(right);
    free(wordStart);
  }
};

bool IsAlnum(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
int Height(const _charinfo* c) { return c->box.bottom - c->box.top + 1; }

// Merges the character at k into the one before it, which then reads `code`.
void Merge(Field* f, int k, char code) {
  f->right[k - 1] = f->right[k];
  f->chars[k - 1]->box.right = (int16_t)f->right[k];
  f->text[k - 1] = code;
  f->text[k] = 0;
}

bool MergesToM(char a, char b) {
  static const char* const pairs[] = {"in", "iu", "ln", "lu", "ni", "nl", "ui", "ul"};
  for (const char* p : pairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The l-like glyph at k is a letter's stem: read 'l', beside a letter, and narrower than two fifths
// of its height. A slash, sloped across the height, is half as wide as tall or more, also in italics
// and between letters ("org/help"), where a sloped l's stem is about a quarter ("mail", "all").
bool LetterStem(const Field* f, int k) {
  const _charinfo* c = f->chars[k];
  if (c->code[0] != 'l') return false;
  const bool letterBefore = k > 0 && IsLetter(f->chars[k - 1]->code[0]);
  const bool letterAfter = k + 1 < f->n && IsLetter(f->chars[k + 1]->code[0]);
  return (letterBefore || letterAfter) && 5 * (c->box.right - c->box.left + 1) < 2 * Height(c);
}

// Collects the line and rewrites the misreadings both fields share; false when the line stays.
bool Build(_lineinfo* line, TGlobalData* g, bool mail, Field* f) {
  int n = 0;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next) ++n;
  if (n < kFieldMinChars || !f->Alloc(n)) return false;
  int k = 0, widths = 0, counted = 0;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next, ++k) {
      f->chars[k] = c;
      f->wordStart[k] = c == w->chars;
      f->left[k] = c->box.left;
      f->right[k] = c->box.right;
      if (IsAlnum(c->code[0])) {
        widths += c->box.right - c->box.left + 1;
        ++counted;
      }
    }
  f->width = counted ? widths / counted : (line->box.bottom - line->box.top + 1) / 3;
  for (k = 0; k < n; ++k) {
    _charinfo* c = f->chars[k];
    int code = c->code[0] & 0xFF;
    f->text[k] = (char)code;
    const _charinfo* prev = k > 0 ? f->chars[k - 1] : nullptr;
    if (code == '"' && c->count >= 2) {
      for (int j = c->count - 1; j >= 1; --j)
        if (j < 10 && !g->symbolClass[c->code[j] & 0xFF]) {
          f->text[k] = (char)c->code[j];
          break;
        }
    }
    if (k >= 3 && k < 5 && code == 't' && f->text[k - 2] == '.' && f->text[k - 1] == 'r' && (c->flags & kTouchLeft) &&
        c->box.top - prev->box.top <= 1) {
      Merge(f, k, 'n');
      continue;
    }
    if (k >= 5 && f->text[k - 4] == '.' && f->text[k - 3] == 'c' && f->text[k - 2] == 'o') {
      if (f->text[k - 1] == 'r' && code == 'n' && (c->flags & kTouchLeft)) {
        Merge(f, k, 'm');
        continue;
      }
      if (MergesToM(f->text[k - 1], (char)code) && Height(prev) - Height(c) < 3) {
        Merge(f, k, 'm');
        continue;
      }
    }
    if (mail) {
      if (code == ',') f->text[k] = '.';
      else if (code == 169) f->text[k] = '@';
    } else {
      if (code == '=' && 2 * (c->box.right - c->box.left) < c->box.bottom - c->box.top) f->text[k] = ':';
      else if (g->representativeChar[code] == 'l' && (c->flags & kItalic) && !LetterStem(f, k)) f->text[k] = '/';
      else if (code == ';') f->text[k] = ':';
      else if (code == ',') f->text[k] = '.';
    }
  }
  return true;
}

// The 'c' or l-like byte at k repaired to 't'; true when it reads 't'.
bool RepairT(Field* f, TGlobalData* g, int k) {
  char c = f->text[k];
  if (c == 'c' || g->representativeChar[(unsigned char)c] == 'l') f->text[k] = 't';
  return f->text[k] == 't';
}

void Cut(Field* f, int through) {
  for (int k = 0; k <= through && k < f->n; ++k) f->text[k] = 0;
}

// Finds the first label in the lowered text (up to its first removed character); the position of
// its last letter, or -1. A label begins a word of the line and ends before `before`: the same letters
// inside an address (www.webshop.de, info@mail.example.com, or a local part ending in "email" right
// before its at sign) are the address's own, and cutting there would lose it.
int FindLabel(Field* f, const char* const* labels, int count, int before) {
  for (int k = 0; k < f->n; ++k) f->text[k] = (char)Lower((unsigned char)f->text[k]);
  for (int i = 0; i < count; ++i) {
    const int length = (int)strlen(labels[i]);
    for (const char* at = strstr(f->text, labels[i]); at; at = strstr(at + 1, labels[i])) {
      const int start = (int)(at - f->text), e = start + length - 1;
      if (f->wordStart[start] && e + 1 < before) return e;
    }
  }
  return -1;
}

// The end of a label's cut at e: through the run of characters that follows it closely, up to the
// first wide gap. With stopAtAt, a scanned '@' ends the scan and the cut stays at e.
int ExtendLabel(Field* f, int e, bool stopAtAt) {
  int we = f->right[e] - f->left[e] + 1;
  if (e + 1 >= f->n || f->left[e + 1] - f->right[e] > (3 * we) / 2) return e;
  for (int j = e + 1; j < f->n; ++j) {
    if (stopAtAt && f->text[j] == '@') return e;
    if (j + 1 < f->n && f->left[j + 1] - f->right[j] > (3 * we) / 2) return j;
  }
  return e;
}

void WriteBack(_lineinfo* line, Field* f) {
  int k = 0;
  const _charinfo* previous = nullptr;
  for (_wordinfo* w = line->words; w; w = w->next) {
    if (!w->chars) w->spaceCount = 0;
    else if (previous && w->chars->box.left - previous->box.right < 2 * f->width) w->spaceCount = 0;
    for (_charinfo* c = w->chars; c; c = c->next) previous = c;
  }
  for (_wordinfo* w = line->words; w; w = w->next) {
    _charinfo** at = &w->chars;
    int count = 0;
    while (*at) {
      _charinfo* c = *at;
      char code = f->text[k++];
      if (code == 0) {
        *at = c->next;
        free(c);
        continue;
      }
      c->code[0] = (uint16_t)Lower((unsigned char)code);
      ++count;
      at = &c->next;
    }
    w->charCount = (int16_t)count;
  }
}

}  // namespace

void PostProc_WWWField(_lineinfo* line, TGlobalData* g) {
  if (!line || !g) return;
  Field f;
  if (!Build(line, g, false, &f)) return;
  bool cut = false;
  for (int k = 2; k < f.n / 2 && !cut; ++k) {
    if (f.text[k] != ':') continue;
    if (f.text[k + 1] != '/') {
      Cut(&f, k);
      cut = true;
      break;
    }
    char before = f.text[k - 1];
    if (before != 'p' && before != 's') {
      Cut(&f, k);
      cut = true;
    } else if (before == 'p' && k >= 4 && f.text[k - 4] == 'h') {
      bool t1 = RepairT(&f, g, k - 3), t2 = RepairT(&f, g, k - 2);
      if (t1 && t2) {
        Cut(&f, k - 5);
        cut = true;
      }
    } else if (before == 's' && k > 4 && f.text[k - 5] == 'h' && f.text[k - 2] == 'p') {
      bool t1 = RepairT(&f, g, k - 4), t2 = RepairT(&f, g, k - 3);
      if (t1 && t2) {
        Cut(&f, k - 6);
        cut = true;
      }
    }
  }
  if (!cut) {
    int e = FindLabel(&f, kWebLabels, 4, f.n);
    if (e >= 0) Cut(&f, ExtendLabel(&f, e, false));
  }
  WriteBack(line, &f);
}

void PostProc_EmailField(_lineinfo* line, TGlobalData* g) {
  if (!line || !g) return;
  Field f;
  if (!Build(line, g, true, &f)) return;
  bool cut = false;
  for (int k = 0; k < f.n / 2 && !cut; ++k) {
    char c = f.text[k];
    if (c == '@') break;
    if ((c != ':' && c != ';') || k + 1 >= f.n || !(f.right[k] < f.left[k + 1] - 2)) continue;
    if (k == 0) {
      Cut(&f, 0);
      cut = true;
    } else if (f.right[k - 1] < f.left[k] - 2) {
      Cut(&f, k);
      cut = true;
    }
  }
  if (!cut) {
    int at = 0;
    while (at < f.n && f.text[at] != '@') ++at;
    int e = FindLabel(&f, kMailLabels, 5, at);
    if (e >= 0) {
      if (e + 1 < f.n && (f.text[e + 1] == ':' || f.text[e + 1] == '.')) Cut(&f, e + 1);
      else if (f.text[e] != '@') Cut(&f, ExtendLabel(&f, e, true));
      else Cut(&f, e);
    }
  }
  WriteBack(line, &f);
}
