// Latin runs in Chinese lines: the Western reading of a region's Latin blocks, its conversion into a
// character chain and back, and the filters that throw away what the Western engine most likely got
// wrong, so that the Chinese reading stays there.
#include <stdlib.h>
#include <string.h>

#include "mixenglish.h"
#include "ocr_handle.h"
#include "post_process.h"

namespace {

enum { REFUSED_DIST = 200, LOW_DIST = 70, UNREAD_DIST = 400, REFUSED_BYTE = '~', COUNT_CAP = 255, NEAR_DIST = 20 };

// The code byte as the filters weigh it: a curly quote of the Western reading as the straight one
// the templates read (the typographic marks settle only the form the mark goes out in).
inline int Byte(const _indexchar* c) {
  const int b = c->idx.code[0];
  return b == 0x91 || b == 0x92 ? '\'' : b == 0x93 || b == 0x94 ? '"' : b;
}
inline int Dist(const _indexchar* c) { return c->idx.dist[0]; }
inline int64_t Right(const _indexchar* c) { return (int64_t)c->idx.wLeft + c->idx.sWidth - 1; }
inline int64_t End(const _indexchar* c) { return (int64_t)c->idx.wLeft + c->idx.sWidth; }  // left + width
inline bool IsAlnum(int b) { return IsLetorDig2Bef((uint32_t)b) != 0; }
inline bool IsLetter(int b) { return IsEngLetA((uint32_t)b) != 0; }
inline bool IsDigit(int b) { return b >= '0' && b <= '9'; }
inline bool InSet(int b, const char* set) { return b > 0 && b < 128 && strchr(set, b); }
inline int Cap(int v) { return v > COUNT_CAP ? COUNT_CAP : v; }

// Unlinks c from the chain (back links filled) and frees it.
void UnlinkIdx(_indexchar** head, _indexchar* c) {
  if (c->prev) c->prev->next = c->next;
  else *head = c->next;
  if (c->next) c->next->prev = c->prev;
  free(c);
}

// Unlinks and frees first..last (inclusive, consecutive).
void UnlinkRange(_indexchar** head, _indexchar* first, _indexchar* last) {
  _indexchar* stop = last->next;
  for (_indexchar* c = first; c != stop;) {
    _indexchar* n = c->next;
    UnlinkIdx(head, c);
    c = n;
  }
}

int16_t Clip16(int v, int hi) { return (int16_t)(v < 0 ? 0 : v > hi ? hi : v); }

// A Western code the chain carries as its byte: ASCII, and the typographic quotes (code page 1252
// 0x91 to 0x94) the Western engine settles by their ink, which go out as the curly marks the page
// prints; any other byte from 0x80 on stands for no character of the output code pages.
bool CarriedWesternByte(int code) { return code < 128 || (code >= 0x91 && code <= 0x94); }

// The candidate the chain carries: the best, unless it is a code-page letter or sign beyond ASCII
// that the chain does not carry (the Chinese codes hold no such byte), when the first ASCII candidate
// after it stands in if it is a letter or digit nearly as near. A Kai face's 'f' reads as '£' before
// 'f', and the refusal of the byte put '~' for every 'f' of a 400 dpi page.
int CarriedCandidate(const _charinfoeng* c) {
  if (CarriedWesternByte(c->code[0])) return 0;
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] < 128) return IsAlnum(c->code[k]) && c->dist[k] <= c->dist[0] + NEAR_DIST ? k : 0;
  return 0;
}

// A Western character without candidates (count 0) was not recognised: its code and distance slots
// hold nothing, so it is taken as refused rather than as a confident byte 0.
int WesternCode(const _charinfoeng* c) { return c->count > 0 ? (int)c->code[CarriedCandidate(c)] : (int)REFUSED_BYTE; }
int WesternDist(const _charinfoeng* c) { return c->count > 0 ? (int)c->dist[CarriedCandidate(c)] : (int)UNREAD_DIST; }

bool SameBox(const _engrect& a, const _engrect& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

// The Western engine writes the letters of a ligature (fi, ffl, ...) each with the ligature's whole box.
// The merges compare boxes along the line and take overlapping letters for a failed segmentation, so
// each letter gets its own slice of the box, in order.
_engrect ShareOfBox(_engrect box, int place, int sharing) {
  if (sharing < 2) return box;
  const int width = box.right - box.left + 1;
  const int left = box.left + width * place / sharing;
  int right = box.left + width * (place + 1) / sharing - 1;
  if (right < left) right = left;
  box.left = (int16_t)left;
  box.right = (int16_t)right;
  return box;
}

}  // namespace

void FillIndexBackLinks(_indexchar* chain) {
  _indexchar* prev = nullptr;
  for (_indexchar* c = chain; c; c = c->next) {
    c->prev = prev;
    prev = c;
  }
}

namespace {

// Every character of a Western result, in reading order.
template <typename Visit>
void EachWesternChar(_regioninfoeng* western, Visit visit) {
  for (_regioninfoeng* r = western; r; r = r->next)
    for (_lineinfoeng* l = r->lines; l; l = l->next)
      for (_wordinfoeng* wd = l->words; wd; wd = wd->next)
        for (_charinfoeng* c = wd->chars; c; c = c->next) visit(c);
}

template <typename Visit>
void EachWesternCode(_regioninfoeng* western, Visit visit) {
  EachWesternChar(western, [&](_charinfoeng* c) {
    for (uint16_t& code : c->code) visit(code);
  });
}

}  // namespace

void ClipWesternBoxes(_regioninfoeng* western, int width, int height) {
  const int w = width > 0 ? (width < 32767 ? width - 1 : 32766) : 0;
  const int h = height > 0 ? (height < 32767 ? height - 1 : 32766) : 0;
  auto clip = [&](_engrect& b) {
    b.left = Clip16(b.left, w);
    b.right = Clip16(b.right, w);
    b.top = Clip16(b.top, h);
    b.bottom = Clip16(b.bottom, h);
    if (b.right < b.left) b.right = b.left;
    if (b.bottom < b.top) b.bottom = b.top;
  };
  EachWesternChar(western, [&](_charinfoeng* c) { clip(c->box); });
}

void SettleWesternQuotes(_regioninfoeng* western, const uint8_t* strip, int width, int height) {
  size_t n = 0;
  EachWesternCode(western, [&](uint16_t&) { ++n; });
  if (n == 0) return;
  // Without room to keep the codes the reading stays as the templates gave it.
  uint16_t* before = (uint16_t*)malloc(n * sizeof(uint16_t));
  if (!before) return;
  size_t i = 0;
  EachWesternCode(western, [&](uint16_t& code) { before[i++] = code; });
  PostProc_TypographicMarks(western, strip, (int16_t)width, (int16_t)height);
  // Dashes and bullets keep the ASCII the templates read: only the quotes change.
  i = 0;
  EachWesternCode(western, [&](uint16_t& code) {
    if (i < n && !(code >= 0x91 && code <= 0x94)) code = before[i];
    ++i;
  });
  free(before);
}

int TransRgnInfo2Index(_regioninfoeng* western, _indexchar** chain) {
  *chain = nullptr;
  _indexchar** tail = chain;
  int lineNo = 0;
  bool first = true;
  for (_regioninfoeng* r = western; r; r = r->next) {
    for (_lineinfoeng* l = r->lines; l; l = l->next) {
      int n = 0, low = 0, refused = 0, other = 0;
      for (_wordinfoeng* w = l->words; w; w = w->next)
        for (_charinfoeng* c = w->chars; c; c = c->next) {
          ++n;
          const int code = WesternCode(c), d = WesternDist(c);
          if (d >= LOW_DIST) ++low;
          if (d >= REFUSED_DIST) ++refused;
          const bool plain = code < 128 && (IsAlnum(code) || code == '-' || code == '.' || code == '/');
          if (!plain && !((code == '[' || code == ']') && d < 40)) ++other;
        }
      if ((n >= 4 && 2 * n < 3 * refused) || (n < 4 && refused > 0) || low == n || (2 * other >= n && n >= 7) ||
          (n >= 21 && low > 9 * n / 10))
        continue;
      int index = 0;
      for (_wordinfoeng* w = l->words; w; w = w->next) {
        bool wordFirst = true;
        const _charinfoeng* shared = nullptr;  // first of the characters that share its box
        int sharing = 1, place = 0;
        for (_charinfoeng* c = w->chars; c; c = c->next) {
          if (shared && SameBox(shared->box, c->box)) {
            ++place;
          } else {
            shared = c;
            place = 0;
            sharing = 1;
            for (const _charinfoeng* m = c->next; m && SameBox(m->box, c->box); m = m->next) ++sharing;
          }
          _indexchar* x = (_indexchar*)calloc(1, sizeof(_indexchar));
          if (!x) {
            FreeIndexchain(*chain);
            *chain = nullptr;
            return -1004;
          }
          const int code = WesternCode(c), d = WesternDist(c);
          const bool isRefused = d >= REFUSED_DIST;
          x->idx.code[0] = (uint16_t)(CarriedWesternByte(code) && !isRefused ? code : REFUSED_BYTE);
          x->idx.code[1] = (uint16_t)(isRefused && code < 128 && c->count > 0 ? code : 0);
          x->idx.dist[0] = (uint16_t)d;
          const _engrect box = ShareOfBox(c->box, place, sharing);
          x->idx.wTop = (uint16_t)box.top;
          x->idx.wLeft = (uint16_t)box.left;
          x->idx.sHeight = (int16_t)(box.bottom + 1 - box.top);
          x->idx.sWidth = (int16_t)(box.right + 1 - box.left);
          x->idx.llReserved = wordFirst ? w->spaceCount : 0;
          x->idx.nSpaceMark = first ? -1 : (wordFirst ? w->spaceCount : 0);
          x->idx.bLineNo = (uint8_t)Cap(lineNo);
          x->idx.bLineChars = (uint8_t)Cap(n);
          x->idx.bIndexInLine = (uint8_t)Cap(index);
          ++index;
          first = false;
          wordFirst = false;
          *tail = x;
          tail = &x->next;
        }
      }
      lineNo = Cap(lineNo + 1);
    }
  }
  return 0;
}

_charinfocn* IndexToCharInfo(const _indexchar* x, bool plainBytes) {
  _charinfocn* c = (_charinfocn*)calloc(1, sizeof(_charinfocn));
  if (!c) return nullptr;
  c->count = 1;
  c->flags = CN_WESTERN_READ;
  c->spaceMark = (uint16_t)x->idx.nSpaceMark;
  int code = x->idx.code[0];
  if (plainBytes && !CarriedWesternByte(code)) code = REFUSED_BYTE;
  c->code[0] = (uint16_t)code;
  c->dist[0] = (uint16_t)(x->idx.dist[0] >= 61 ? 70 : x->idx.dist[0]);
  for (int k = 1; k < CN_CANDIDATES; ++k) c->code[k] = CN_CODE_END;
  if (code == REFUSED_BYTE && x->idx.code[1] != 0) {
    c->code[1] = x->idx.code[1];
    c->count = 2;
  }
  c->left = x->idx.wLeft;
  c->top = x->idx.wTop;
  c->right = (int64_t)x->idx.wLeft + x->idx.sWidth - 1;
  c->bottom = (int64_t)x->idx.wTop + x->idx.sHeight - 1;
  return c;
}

_charinfocn* TransIndex2CharInfo(_indexchar* chain) {
  _charinfocn* out = nullptr;
  _charinfocn** tail = &out;
  for (_indexchar* x = chain; x; x = x->next) {
    _charinfocn* c = IndexToCharInfo(x, false);
    if (!c) break;
    *tail = c;
    tail = &c->next;
  }
  return out;
}

tagRECT GetNoRcgRect(_indexchar* first, _indexchar* last) {
  tagRECT r = {first->idx.wLeft, first->idx.wTop, Right(first), (int64_t)first->idx.wTop + first->idx.sHeight - 1};
  for (_indexchar* c = first; c; c = c->next) {
    const tagRECT b = {c->idx.wLeft, c->idx.wTop, Right(c), (int64_t)c->idx.wTop + c->idx.sHeight - 1};
    r = UnioRect(r, b);
    if (c == last) break;
  }
  return r;
}

int ClearEndIdx(_indexchar* c, int meanHeight, int meanWidth) {
  const int b = Byte(c), d = Dist(c);
  if ((b == '{' || b == '}') && d >= 61) return 1;
  return b == 'm' && d >= 61 && 6 * c->idx.sHeight > 5 * meanHeight && 6 * c->idx.sWidth > 5 * meanWidth;
}

int ClearFirstIdx(_indexchar* c, int meanHeight, int meanWidth) {
  const int b = Byte(c);
  if (b == ':' || b == ';') return 1;
  if ((b == '[' || b == ']') && Dist(c) >= 61) return 1;
  return ClearEndIdx(c, meanHeight, meanWidth);
}

int IsFullStop(_indexchar* first, _indexchar* last) {
  int o = 0;
  for (_indexchar* c = first; c; c = c->next) {
    o += Byte(c) == 'o';
    if (c == last) break;
  }
  return o == 1;
}

namespace {

// The drop rules of a group of n characters first..last (W as the group's width, c the mean width).
bool DropGroup(_indexchar* first, _indexchar* last, int64_t W, bool vertical, int c) {
  int n = 0, S = 0, L = 0, R = 0;
  for (_indexchar* x = first;; x = x->next) {
    ++n;
    const int b = Byte(x);
    if (IsLetter(b) || (b >= '!' && b <= '9') || b == '\\') {
      ++S;
      if (Dist(x) > 60) ++L;
    }
    if (b == REFUSED_BYTE) ++R;
    if (x == last) break;
  }
  if (vertical) {
    if (n == 1 && (Dist(first) >= 51 || Byte(first) == 'o')) return true;
  } else if (n == 1 && Byte(first) != '-' && Byte(first) != '\\' && Dist(first) > 40) {
    return true;
  }
  if (R > 0 && W <= c + 2) return true;
  if (L > 0 && W < (c < 40 ? c : 40) && n > 1) return true;
  if (n >= 1 && n <= 3 && IsFullStop(first, last) && L >= n - 1) return true;
  if (n >= 2 && n <= 4 && S < n && (S <= R + L || W <= c + 2)) return true;
  if (n > 4 && S < n) {
    if (S == L) return true;
    if (!(R + L < (n == 5 ? 4 : n - 2) && S >= n / 2 && 10 * (R + L) < 8 * n)) return true;
  }
  return false;
}

// A kept group loses its first character, or else its last, when those look like stray marks.
void TrimGroup(_indexchar** head, _indexchar* first, _indexchar* last, int b, int c) {
  if (ClearFirstIdx(first, b, c)) {
    UnlinkIdx(head, first);
    return;
  }
  const int code = Byte(last);
  if (code == '{' || code == '}' ||
      (code == 'm' && Dist(last) > 60 && 6 * last->idx.sHeight > 5 * b && 6 * last->idx.sWidth > 5 * c))
    UnlinkIdx(head, last);
}

}  // namespace

void CutSuspectBlock(_line* blocks, _indexchar** chain, int vertical, int meanHeight, int meanWidth) {
  if (!chain) return;
  _indexchar* cur = *chain;
  for (_line* blk = blocks; blk && cur; blk = blk->next) {
    if (blk->top == blk->bottom) continue;
    _indexchar* gFirst = nullptr;
    _indexchar* gLast = nullptr;
    auto close = [&](int64_t W) {
      if (!gFirst) return;
      if (DropGroup(gFirst, gLast, W, vertical != 0, meanWidth)) UnlinkRange(chain, gFirst, gLast);
      else TrimGroup(chain, gFirst, gLast, meanHeight, meanWidth);
      gFirst = gLast = nullptr;
    };
    while (cur) {
      const int64_t middle = (int64_t)cur->idx.wTop + cur->idx.sHeight / 2;
      if (cur->idx.wLeft < blk->left || middle > blk->bottom) {
        if (!gFirst) {
          // Nothing open: the character is tested alone and the next block starts after it.
          _indexchar* next = cur->next;
          TrimGroup(chain, cur, cur, meanHeight, meanWidth);
          cur = next;
        }
        break;
      }
      if (cur->idx.wLeft > blk->right) break;
      if (!vertical && cur->idx.llReserved > 0 && gFirst) close(End(gLast) - blk->left);
      if (!gFirst) gFirst = cur;
      gLast = cur;
      cur = cur->next;
    }
    _indexchar* resume = cur;
    close(blk->right - blk->left);
    cur = resume;
  }
}

namespace {

struct Span {
  int64_t left, right;
  _charinfocn* first;  // first marked Chinese character of the span
  int count;
};

bool IsRefusedIdx(const _indexchar* k) { return Byte(k) == REFUSED_BYTE || Dist(k) == 400; }

int64_t Gap(const _indexchar* a, const _indexchar* b) { return (int64_t)b->idx.wLeft - End(a); }

bool NearLetterOrDigit(const _indexchar* k) {
  if (k->prev && IsAlnum(Byte(k->prev)) && Gap(k->prev, k) < 20) return true;
  if (k->next && IsAlnum(Byte(k->next)) && Gap(k, k->next) < 20) return true;
  // The first hyphen of an option's "--" stands as near its letters as the second ("--update" after a
  // comma, its first hyphen read 一 by the Chinese classifier).
  const _indexchar* n = k->next;
  return Byte(k) == '-' && n && Byte(n) == '-' && Gap(k, n) < 20 && n->next && IsAlnum(Byte(n->next)) &&
         Gap(n, n->next) < 20;
}

// A hyphen set close between two well-read letters joins a word ("shift-JIS"): it is no sign.
bool HyphenInWord(const _indexchar* k) {
  auto letter = [](const _indexchar* l) { return l && IsLetter(Byte(l)) && !IsRefusedIdx(l) && Dist(l) < LOW_DIST; };
  return Byte(k) == '-' && letter(k->prev) && letter(k->next) && Gap(k->prev, k) < 20 && Gap(k, k->next) < 20;
}

// A well-read dash that opens an option ("--list" after "-t,", its "--l" read 旦 in a Ming face whose
// Latin baseline lies nearly at the characters' foot): not right after a letter or digit, and followed
// closely by a letter read as surely as a word's letters around a hyphen, or by such a dash, it is no
// sign (the l of a 400 dpi scan reads at 23 where the clean page's reads at 11).
bool OptionDash(const _indexchar* k) {
  if (Byte(k) != '-' || Dist(k) >= NEAR_DIST || (k->prev && IsAlnum(Byte(k->prev)) && Gap(k->prev, k) < 20))
    return false;
  for (const _indexchar* n = k->next; n && Gap(k, n) < 20; k = n, n = n->next) {
    if (IsLetter(Byte(n)) && !IsRefusedIdx(n) && Dist(n) < LOW_DIST) return true;
    if (Byte(n) != '-' || Dist(n) >= NEAR_DIST) return false;
  }
  return false;
}

// The width test of a lone covering character: wider than high by more than 20 (24 for '-'; '_' only
// when the Chinese character sits low enough).
bool TooWide(const _indexchar* k, const _charinfocn* x) {
  const int over = k->idx.sWidth - k->idx.sHeight;
  const int b = Byte(k);
  if (b == '-') return over > 24;
  if (b == '_') return 3 * x->top <= 2 * (x->bottom - x->top) && over > 20;
  return over > 20;
}

// A lone letter that the Western engine reads well over a character the Chinese classifier reads
// doubtfully and takes for that same letter among its own candidates ("格式化 C 程序", the C read 屯
// at 66 with 'C' at 72): both readings see the letter, and it stays.
bool LoneLetterBothRead(const _indexchar* k, const _charinfocn* x) {
  const int b = Byte(k);
  if (!IsLetter(b) || Dist(k) >= NEAR_DIST || x->dist[0] < 61) return false;
  const int upper = b >= 'a' ? b - 'a' + 'A' : b, lower = upper - 'A' + 'a';
  for (int i = 1; i < x->count && i < CN_CANDIDATES && x->code[i] != CN_CODE_END; ++i)
    if (x->code[i] == CN_ASCII_FIRST + (upper - '!') || x->code[i] == CN_ASCII_FIRST + (lower - '!')) return true;
  return false;
}

// A lone letter that the Western engine reads well over a box no character of the line's size
// fills: less than two thirds of the characters' size both across and along ("参数A、c、d", the c
// read 七 in a box of x-height): the Chinese classifier reads every box as some character.
bool LetterSizedBox(const _indexchar* k, const _charinfocn* x, int64_t em) {
  if (!IsLetter(Byte(k)) || Dist(k) >= NEAR_DIST || em <= 0) return false;
  return 3 * (x->right - x->left + 1) < 2 * em && 3 * (x->bottom - x->top + 1) < 2 * em;
}

// A lone capital or letter with an ascender that the Western engine reads well over a character
// standing as the face's tall Latin letters stand: as tall as two thirds of the characters' size or
// more but narrower than four fifths of it, ending clearly above the foot of the line's Chinese
// characters ("P" of a command at the start of "P输出" read 壬, "f" of the option "-f," read 千). A
// Chinese character the classifier reads reaches down to that foot.
// Where the face sets its Latin baseline only a few pixels above that foot ("-f," in a Ming face at
// 10.5 pt: four pixels, less than an eighth of the line), the Western letters of the line show it: a
// character ending on their baseline, when it stands a twelfth of the characters' size or more above
// the foot, is such a letter as well.
// "Clearly above" is an eighth of the line's height or of the characters' size: a line's box may stand
// well below its characters' foot ("P 输出" of a Kai page, a box of 49 rows for characters of 37, the
// P ending five pixels above the foot).
bool TallLetterOnLatinBaseline(const _indexchar* k, const _charinfocn* x, int64_t em, int64_t foot, int64_t lift,
                               int64_t latinBase) {
  const int b = Byte(k);
  if (!((b >= 'A' && b <= 'Z') || InSet(b, "bdfhklt")) || Dist(k) >= NEAR_DIST || em <= 0 || foot < 0 ||
      x->code[0] >= CN_ASCII_FIRST)
    return false;
  const int64_t emLift = em / 8 > 2 ? em / 8 : 2;
  const bool onBase = foot - x->bottom >= lift || foot - x->bottom >= emLift ||
                      (latinBase >= 0 && llabs(x->bottom - latinBase) <= 1 && 12 * (foot - latinBase) >= em);
  return 3 * (x->bottom - x->top + 1) >= 2 * em && 5 * (x->right - x->left + 1) <= 4 * em && onBase;
}

// The baseline of a chain's Western letters: the commonest foot of its well-read small letters that
// stand on it (at least three of them), -1 without.
int64_t WesternBaseline(const _indexchar* chain) {
  int64_t feet[64];
  int n = 0;
  for (const _indexchar* c = chain; c && n < 64; c = c->next)
    if (InSet(Byte(c), "acemnorsuvwxz") && Dist(c) < NEAR_DIST) feet[n++] = (int64_t)c->idx.wTop + c->idx.sHeight - 1;
  return CommonestValue(feet, n, 3);
}

// The character size of a line: the median of the larger box side of its well-read Chinese
// characters (at most 64 of them), 0 when it has none.
int64_t LineCharacterSize(const _lineinfocn* line) {
  int64_t sides[64];
  int n = 0;
  for (const _charinfocn* c = line->chars; c && n < 64; c = c->next) {
    if (c->classMark || c->code[0] >= CN_ASCII_FIRST || c->dist[0] >= 61) continue;
    const int64_t w = c->right - c->left + 1, h = c->bottom - c->top + 1, side = w > h ? w : h;
    int at = n++;
    for (; at > 0 && sides[at - 1] > side; --at) sides[at] = sides[at - 1];
    sides[at] = side;
  }
  return n > 0 ? sides[n / 2] : 0;
}

// Decides whether the n covering characters from k go (1) and leave X its Chinese reading; em is the
// line's character size.
bool RemoveCovering(_indexchar* k, int n, const _charinfocn* x, int64_t xNextGap, int64_t em) {
  if (n == 0) return false;
  const bool chineseClass = x->code[0] < CN_ASCII_FIRST;
  if (n == 1) {
    const int b = Byte(k), d = Dist(k);
    if (IsRefusedIdx(k)) return true;
    if (x->code[0] == CN_CLASS_YI && (b == 'l' || b == 'I' || b == 'i')) {
      if (k->next && IsLetter(Byte(k->next)) && Gap(k, k->next) < xNextGap) return false;
      if (k->prev && IsLetter(Byte(k->prev)) && Gap(k->prev, k) + 3 <= xNextGap) return false;
    }
    if (d >= LOW_DIST && d < REFUSED_DIST) {
      if (IsAlnum(b) && chineseClass) return true;
      if ((b == '+' || b == '-') && chineseClass && !NearLetterOrDigit(k)) return true;
      if (TooWide(k, x)) return true;
      if (d <= x->dist[0]) return false;
      if (b == '%' && x->code[0] == 9582 && k->prev && IsDigit(Byte(k->prev))) return false;
      return true;
    }
    if ((IsLetter(b) || b == '+' || b == '-') && chineseClass && !NearLetterOrDigit(k) &&
        !LoneLetterBothRead(k, x) && !LetterSizedBox(k, x, em))
      return true;
    if (b == '+' && !chineseClass && k->idx.sWidth - k->idx.sHeight > 20) return true;
    return TooWide(k, x);
  }
  int R = 0, L = 0, O = 0, V = 0, D = 400;
  bool J = false;
  _indexchar* p = nullptr;
  _indexchar* c = k;
  for (int i = 0; i < n; ++i, p = c, c = c->next) {
    const int b = Byte(c), d = Dist(c);
    if (IsRefusedIdx(c)) ++R;
    else if (d >= LOW_DIST && d < REFUSED_DIST) ++L;
    if (!(IsAlnum(b) || InSet(b, "()<>[].") || HyphenInWord(c) || OptionDash(c))) ++O;
    if (b != '-' && b != '.' && d < D) D = d;
    if (p) {
      if (c->idx.wLeft < Right(p) - 1) ++V;
      if (abs(c->idx.sWidth - p->idx.sWidth) > 20 && c->idx.wLeft <= Right(p)) J = true;
    }
  }
  const int M = D > 60 ? D : 60;
  const int t = n <= 3 ? 1 : n - 2;
  const int xd = x->dist[0];
  if (n == 2) {
    const int b0 = Byte(k), b1 = Byte(k->next);
    if (b0 == '.' && b1 == '.') return true;
    if (b0 == '-' && b1 == '.' && xd <= 68) return true;
    if ((x->code[0] == CN_CLOSE_CORNER || x->code[1] == CN_CLOSE_CORNER || x->code[2] == CN_CLOSE_CORNER) &&
        (b0 == '-' || b0 == '_') && (b1 == 'l' || b1 == '1'))
      return true;
  }
  if ((t <= L + R || n == L + R) && xd < M) return true;
  if (n >= 5 && (x->right - x->left) - (x->bottom - x->top) <= 4) return true;
  if (R > 0 && (xd < M || n == R)) return true;
  if ((n < 3 ? 0 : n - 2) < L + R && J) return true;
  if ((n == 2 && O == 2) || (n >= 3 && O >= n - 2)) return xd < M;
  return V > 0 && xd < M;
}

// A mark with a letter or digit on either side (the hyphen of "shift-JIS", the slash of "GNU/Linux").
bool BetweenAlnums(const _indexchar* h) {
  return h->prev && h->next && IsAlnum(Byte(h->prev)) && IsAlnum(Byte(h->next));
}

// The hyphens from h, within the m covering characters left, lead closely up to a letter among them,
// h standing below the top third of that letter as a hyphen stands: an option's "-" or "--" cut with
// its first letter ("--l" of "--list" read 畦 on a 400 dpi scan). A flat stroke at the letter's top is
// a character's (了 read as "-f").
bool OpensLetters(const _indexchar* h, int m) {
  for (const _indexchar* c = h; m > 1 && Byte(c) == '-' && c->next && Gap(c, c->next) < 20; c = c->next, --m) {
    const _indexchar* l = c->next;
    if (IsLetter(Byte(l))) return 3 * (int64_t)h->idx.wTop >= 3 * (int64_t)l->idx.wTop + l->idx.sHeight;
  }
  return false;
}

// The n covering characters from k are letters or digits, none refused, over a character that ends on
// the baseline of a Western letter beside them, clearly above the foot of the line's Chinese
// characters: the face's own Latin letters, which the Chinese classifier read as a character ("fi" as
// 趾); their Western reading stands. A hyphen joining two of the letters changes nothing: "t-" of
// "shift-JIS", read as 赃, is letters as much as "fi" is (a hyphen alone, or one hanging at the end of
// the letters, is no word and proves nothing). A hyphen set close between the letters and the word's
// next letter joins them as well: with "t" of "shift-JIS" read alone as 七 and its 'f' doubtful, the 'J'
// beyond the hyphen shows the word's baseline. A slash between two letters or digits is the word's as
// well ("GNU/Linux", its "/L" read as 瓜 on a 200 dpi scan), so is a point between two of them
// ("snapshot.debian.org", its "t.d" read as 詞 on a 200 dpi scan), and so are the hyphens that open an
// option right before its first letter ("--list" after "-t,", its "--l" read as 畦 with the l doubtful).
bool LettersOnBaseline(_indexchar* k, int n, const _charinfocn* x, int64_t foot, int64_t lift) {
  if (foot < 0 || x->code[0] >= CN_ASCII_FIRST || foot - x->bottom < lift) return false;
  _indexchar* c = k;
  bool letter = false;
  for (int i = 0; i < n; ++i, c = c->next) {
    const bool opening = !letter && Byte(c) == '-' && OpensLetters(c, n - i);
    if (IsRefusedIdx(c) || !(IsAlnum(Byte(c)) || opening || (InSet(Byte(c), "-./") && BetweenAlnums(c)))) return false;
    letter = letter || IsAlnum(Byte(c));
  }
  if (!letter) return false;
  auto sameBase = [&](const _indexchar* l) {
    return l && IsAlnum(Byte(l)) && !IsRefusedIdx(l) && Dist(l) < LOW_DIST &&
           llabs((int64_t)l->idx.wTop + l->idx.sHeight - 1 - x->bottom) <= 1;
  };
  _indexchar* last = k;
  for (int i = 1; i < n; ++i) last = last->next;
  auto hyphenJoins = [](const _indexchar* a, const _indexchar* h, const _indexchar* b) {  // a, h, b in order
    return a && h && b && Byte(h) == '-' && Gap(a, h) < 20 && Gap(h, b) < 20;
  };
  const _indexchar* before = k->prev && hyphenJoins(k->prev->prev, k->prev, k) ? k->prev->prev : k->prev;
  const _indexchar* after = c && hyphenJoins(last, c, c->next) ? c->next : c;
  return sameBase(before) || sameBase(after);
}

// The n covering characters from k are letters or digits, none refused (a point, hyphen or slash
// between two of them is the word's, as in "tar.gz"), over a character whose top lies on the x-height
// of a well-read small letter beside them and which reaches below that letter's foot: the face's own
// letters with a descender, which the Chinese classifier read as a character (".g" of "tar.gz" read 准
// on a 200 dpi scan). No Chinese character starts as low as the small letters' tops and hangs below
// their baseline; the baseline rule above cannot see these, for a descender ends below the letters.
// With a t among the letters the character may start at the t's top, a third of the x-height or less
// above the small letters' ("tp" of "https" read 小 on a 200 dpi scan).
bool DescenderLettersAtXHeight(_indexchar* k, int n, const _charinfocn* x) {
  if (x->code[0] >= CN_ASCII_FIRST) return false;
  _indexchar* c = k;
  _indexchar* last = k;
  bool letter = false;
  for (int i = 0; i < n; ++i, last = c, c = c->next) {
    if (IsRefusedIdx(c) || !(IsAlnum(Byte(c)) || (InSet(Byte(c), "-./") && BetweenAlnums(c)))) return false;
    letter = letter || IsAlnum(Byte(c));
  }
  if (!letter) return false;
  // A t among the letters rises a little above the x-height; the character may start at its top.
  int64_t tTop = -1;
  for (const _indexchar* t = k; t != c; t = t->next)
    if (Byte(t) == 't' && (tTop < 0 || t->idx.wTop < tTop)) tTop = t->idx.wTop;
  auto smallBeside = [&](const _indexchar* l, bool before) {
    if (!l || !InSet(Byte(l), "acemnorsuvwxz") || IsRefusedIdx(l) || Dist(l) >= NEAR_DIST ||
        (before ? Gap(l, k) : Gap(last, l)) >= 20)
      return false;
    const int64_t top = l->idx.wTop, foot = top + l->idx.sHeight - 1;
    const bool fromT = tTop >= 0 && llabs(x->top - tTop) <= 1 && tTop <= top && 3 * (top - tTop) <= foot - top + 1;
    return (llabs(x->top - top) <= 1 || fromT) && x->bottom >= foot + 2;
  };
  return smallBeside(k->prev, true) || smallBeside(c, false);
}

}  // namespace

int CutSuspectChar(_indexchar** chain, _regioninfocn* region) {
  if (!chain || !region) return -1005;
  if (!*chain || !region->lines) return 0;
  _lineinfocn* line = region->lines;
  int n = 0;
  for (_charinfocn* c = line->chars; c; c = c->next) ++n;
  Span* spans = (Span*)malloc(sizeof(Span) * (size_t)(n ? n : 1));
  if (!spans) return -1004;
  int count = 0;
  for (_charinfocn* c = line->chars; c; c = c->next) {
    if (!c->classMark) continue;
    spans[count] = {c->left, c->right, c, 0};
    while (c->next && c->next->classMark) {
      c = c->next;
      spans[count].right = c->right;
    }
    ++count;
  }
  // The foot of the line's Chinese characters, against which a face's own Latin letters stand higher.
  int64_t foot = -1;
  for (_charinfocn* c = line->chars; c; c = c->next)
    if (!c->classMark && c->code[0] < CN_ASCII_FIRST && c->bottom > foot) foot = c->bottom;
  const int64_t lineH = line->bottom - line->top + 1, lift = lineH / 8 > 2 ? lineH / 8 : 2;
  const int64_t em = LineCharacterSize(line);
  const int64_t latinBase = WesternBaseline(*chain);
  _indexchar* pos = *chain;
  for (int s = 0; s < count && pos; ++s) {
    const Span& sp = spans[s];
    _indexchar* start = pos;
    while (start && !(start->idx.wLeft + start->idx.sWidth / 3 >= sp.left &&
                      start->idx.wLeft + 2 * start->idx.sWidth / 3 <= sp.right))
      start = start->next;
    if (!start) continue;
    _indexchar* cur = start;
    for (_charinfocn* x = sp.first; x && x->right <= sp.right && cur; x = x->next) {
      while (cur && End(cur) < x->left) cur = cur->next;
      int cover = 0;
      _indexchar* k = cur;
      for (_indexchar* c = cur; c && c->idx.wLeft < x->right && End(c) >= x->left; c = c->next) ++cover;
      const int64_t xGap = x->next ? x->next->left - (x->right + 1) : ((int64_t)1 << 30);
      _indexchar* after = k;
      for (int i = 0; i < cover; ++i) after = after->next;
      const bool letters = LettersOnBaseline(k, cover, x, foot, lift) ||
                           (cover > 0 && DescenderLettersAtXHeight(k, cover, x)) ||
                           (cover == 1 && TallLetterOnLatinBaseline(k, x, em, foot, lift, latinBase));
      if (cover > 0 && !letters && RemoveCovering(k, cover, x, xGap, em)) {
        for (int i = 0; i < cover; ++i) {
          _indexchar* nx = k->next;
          UnlinkIdx(chain, k);
          k = nx;
        }
      }
      cur = after;
      if (!x->next || !x->next->classMark) break;
    }
    pos = cur;
  }
  free(spans);
  return 0;
}

int CutEngSymbol(_indexchar** chain, _regioninfocn* region) {
  if (!chain || !region) return -1005;
  if (!region->lines) return 0;
  _indexchar* pos = *chain;
  for (_charinfocn* x = region->lines->chars; x; x = x->next) {
    const bool comma = x->code[0] == CN_COMMA_ASCII || x->code[0] == CN_COMMA_IDEO;
    if (!comma) {
      for (int k = 1; k < 4 && k < x->count; ++k)
        if (x->code[k] == CN_COMMA_ASCII || x->code[k] == CN_COMMA_IDEO) {
          x->code[0] = CN_COMMA_ASCII;
          break;
        }
      continue;
    }
    while (pos && pos->idx.wLeft < x->left) pos = pos->next;
    if (pos && pos->idx.wLeft <= x->right && !IsAlnum(Byte(pos))) {
      _indexchar* next = pos->next;
      UnlinkIdx(chain, pos);
      pos = next;
    }
  }
  return 0;
}

namespace {

// The last character of the group from first: the next character joins while it stands in the same row
// (its top at most 4/5 of the current height lower), has no leading space and follows within c + 5.
_indexchar* GroupLast(_indexchar* first, int meanWidth) {
  _indexchar* last = first;
  while (last->next) {
    _indexchar* n = last->next;
    if (n->idx.wTop > last->idx.wTop + 4 * last->idx.sHeight / 5 || n->idx.llReserved > 0 ||
        n->idx.wLeft > Right(last) + meanWidth + 5)
      break;
    last = n;
  }
  return last;
}

}  // namespace

void Deal0Too(_indexchar** chain, int, int meanWidth) {
  if (!chain) return;
  for (_indexchar* first = *chain; first;) {
    _indexchar* last = GroupLast(first, meanWidth);
    int digits = 0, o = 0, letters = 0;
    for (_indexchar* c = first;; c = c->next) {
      const int b = Byte(c);
      digits += IsDigit(b);
      if (b == 'o') ++o;
      else letters += IsLetter(b);
      if (c == last) break;
    }
    if (digits && o && !letters)
      for (_indexchar* c = first;; c = c->next) {
        if (Byte(c) == 'o') c->idx.code[0] = '0';
        if (c == last) break;
      }
    first = last->next;
  }
}

namespace {

// Neighbour a may join the refused character's group seen from b (a before b in the chain).
bool SameRow(const _indexchar* a, const _indexchar* b, int maxGap) {
  return b->idx.wTop <= a->idx.wTop + 4 * a->idx.sHeight / 5 && Gap(a, b) <= maxGap;
}
bool Joinable(const _indexchar* c) { return !(IsAlnum(Byte(c)) && Dist(c) < 60); }

}  // namespace

void ChineGetBack(_indexchar** chain, int meanHeight, int meanWidth) {
  if (!chain) return;
  const int gap = meanHeight / 6;
  for (_indexchar* x = *chain; x;) {
    if (Byte(x) != REFUSED_BYTE) {
      x = x->next;
      continue;
    }
    _indexchar* first = x;
    for (int i = 0; i < 5 && first->prev && Joinable(first->prev) && SameRow(first->prev, first, gap); ++i)
      first = first->prev;
    _indexchar* last = x;
    for (int i = 0; i < 5 && last->next && Joinable(last->next) && SameRow(last, last->next, gap); ++i)
      last = last->next;
    _indexchar* after = last->next;
    if (!(first == last && x->idx.sWidth < meanWidth - 8)) UnlinkRange(chain, first, last);
    x = after;
  }
}

void StatisticRtkRes(_indexchar* first, _indexchar* last, int* count, int* letters, int* doubtful, int) {
  *count = *letters = *doubtful = 0;
  for (_indexchar* c = first; c; c = c->next) {
    ++*count;
    if (IsLetorDigVBef((uint32_t)Byte(c))) {
      ++*letters;
      if (Dist(c) >= 61) ++*doubtful;
    }
    if (c == last) break;
  }
}

int CutSusIdxCndtn(_indexchar* first, int count, int letters, int doubtful, tagRECT box, int, int meanWidth) {
  const int64_t length = box.right - box.left;
  const int limit = meanWidth < 40 ? meanWidth : 40;
  const int n = count, L = letters, D = doubtful;
  if (n == 1) {
    const int b = Byte(first);
    if (!InSet(b, "()-/") && ((IsAlnum(b) && Dist(first) >= 61) || b == 'o' || b == 'r')) return 1;
    return L == 0;
  }
  if (n == 2) return L < 2;
  if (n >= 3 && length < limit) return 1;
  if (n <= 4 && L < n && D == L) return 1;
  return (n - L) + D > 2 * n / 3 + 1;
}

void CutSuspectRtkIdx(_indexchar** chain, int vertical, int meanHeight, int meanWidth) {
  if (!chain) return;
  for (_indexchar* first = *chain; first;) {
    _indexchar* last = GroupLast(first, meanWidth);
    _indexchar* after = last->next;
    int n = 0, L = 0, D = 0;
    StatisticRtkRes(first, last, &n, &L, &D, vertical);
    if (CutSusIdxCndtn(first, n, L, D, GetNoRcgRect(first, last), meanHeight, meanWidth))
      UnlinkRange(chain, first, last);
    first = after;
  }
}

void MoveCharsToRegion(_charinfocn* chars, const _regioninfocn* region) {
  const bool vertical = (region->vertical & 1) != 0;
  const int64_t shift = region->left >= 0 ? region->left / 8 * 8 : -((-region->left + 7) / 8 * 8);
  for (_charinfocn* c = chars; c; c = c->next) {
    if (vertical) {
      const int64_t l = c->left, t = c->top, r = c->right, b = c->bottom;
      c->right = region->right - t;
      c->bottom = r + region->top;
      c->left = region->right - b;
      c->top = l + region->top;
    } else {
      c->left += shift;
      c->right += shift;
      c->top += region->top;
      c->bottom += region->top;
    }
  }
}

namespace {

enum : uint16_t { CN_COMMA_HALF = 9589, CN_COMMA_FULL = 9727 };  // ',' and '，'

// A letter or digit without a descender.
bool OnBaseline(uint16_t code) {
  const int b = code - CN_SINGLE_BYTE;
  return IsSingleByte(code) && b < 128 && (IsAlnum(b) && !strchr("gjpqyQ", b));
}

}  // namespace

// The Western engine takes the small comma of a Chinese face's own Latin letters for a full stop
// ("-C, --directory" read as "-C. --directory"). A comma hangs below the baseline, a full stop stands
// on it: a '.' over a comma of the earlier reading (the Chinese classifier's, or the Latin runs' when
// the whole line is read again), whose foot lies below the foot of the letter or digit before it,
// is a comma.
void CommasBelowBaseline(_charinfocn* latin, const _regioninfocn* region) {
  if (!region || !region->lines) return;
  const _lineinfocn* line = region->lines;
  const int64_t drop = (line->bottom - line->top + 1) / 16 > 2 ? (line->bottom - line->top + 1) / 16 : 2;
  const _charinfocn* prev = nullptr;
  for (_charinfocn* c = latin; c; prev = c, c = c->next) {
    if (c->code[0] != CN_SINGLE_BYTE + '.' || !prev || !OnBaseline(prev->code[0])) continue;
    // At the sizes of a 200 dpi scan the comma's tail is a pixel or two: a mark a third taller
    // than wide that reaches below the letter's foot is one whatever the earlier reading says,
    // unless a letter or digit follows at once (the point of "file.txt" or "debian.org").
    const int64_t w = c->right - c->left + 1, h = c->bottom - c->top + 1;
    const bool inWord = c->next && OnBaseline(c->next->code[0]);
    if (!inWord && c->bottom > prev->bottom && 3 * h >= 4 * w && h <= drop * 4) {
      c->code[0] = CN_SINGLE_BYTE + ',';
      continue;
    }
    if (c->bottom < prev->bottom + drop) continue;
    for (const _charinfocn* x = line->chars; x; x = x->next)
      if (x->left <= c->right && x->right >= c->left) {
        if (x->code[0] == CN_COMMA_HALF || x->code[0] == CN_COMMA_FULL || x->code[0] == CN_SINGLE_BYTE + ',')
          c->code[0] = CN_SINGLE_BYTE + ',';
        break;
      }
  }
}

// The tail of a j, g or y that a Kai or Song face curls far to the left, under the letter before,
// comes to the Chinese line as a piece of its own when the Western engine cuts the letter at the
// thin turn of its hook: a point or a letter ("-c.jf", "-ctjf", "-ccjf") touching the letter, lying
// in its lower half and reaching down to its foot. A letter before it stands up to the x-height,
// above the middle of the j, and a Latin point or comma before it sits on the baseline, above the
// descender's foot and apart from the letter.
void JoinDescenderHooks(_indexchar** chain) {
  for (_indexchar* k = *chain; k && k->next;) {
    _indexchar* d = k->next;
    const int b = Byte(d);
    const int64_t dTop = d->idx.wTop, dBottom = dTop + d->idx.sHeight - 1;
    const int64_t kTop = k->idx.wTop, kBottom = kTop + k->idx.sHeight - 1;
    const int64_t slack = d->idx.sHeight / 12 > 1 ? d->idx.sHeight / 12 : 1;
    const bool joins = (b == 'j' || b == 'g' || b == 'y') && Dist(d) < NEAR_DIST &&
                       k->idx.bLineNo == d->idx.bLineNo && End(k) >= d->idx.wLeft && k->idx.wLeft < d->idx.wLeft &&
                       2 * (kTop - dTop) > d->idx.sHeight && kBottom >= dBottom - slack &&
                       2 * k->idx.sHeight <= d->idx.sHeight;
    if (!joins) {
      k = d;
      continue;
    }
    // The letter takes the hook's box and, when the hook began the word, its spacing.
    d->idx.sWidth = (int16_t)(End(d) - k->idx.wLeft);
    d->idx.wLeft = k->idx.wLeft;
    if (kBottom > dBottom) d->idx.sHeight = (int16_t)(kBottom + 1 - dTop);
    if (k->idx.nSpaceMark != 0) d->idx.nSpaceMark = k->idx.nSpaceMark;
    if (k->idx.llReserved != 0) d->idx.llReserved = k->idx.llReserved;
    UnlinkIdx(chain, k);
    k = d;
  }
}

_charinfocn* GetEngRecogResult(tagocrhandle* engine, _regioninfoeng** western, unsigned char* strip, int width,
                               int height, _line* blocks, _regioninfocn* region, int meanHeight, int meanWidth) {
  if (western) *western = nullptr;
  if (!western || !region || !blocks) return nullptr;
  _recblockeng* list = nullptr;
  _recblockeng** tail = &list;
  for (_line* b = blocks; b; b = b->next) {
    _recblockeng* n = (_recblockeng*)calloc(1, sizeof(_recblockeng));
    if (!n) {
      FreeSRECBLOCKENG(list);
      return nullptr;
    }
    n->box = {(int16_t)b->top, (int16_t)b->bottom, (int16_t)b->left, (int16_t)b->right};
    *tail = n;
    tail = &n->next;
  }
  *western = MV_ENG20_RECOGLINE_ENGSTR(engine ? engine->pWesternEngine : nullptr, strip, width, height, list);
  FreeSRECBLOCKENG(list);
  // The Western boxes are outside input: keep them inside the strip before they index anything.
  ClipWesternBoxes(*western, width, height);
  SettleWesternQuotes(*western, strip, width, height);
  _indexchar* chain = nullptr;
  if (TransRgnInfo2Index(*western, &chain) != 0 || !chain) return nullptr;
  FillIndexBackLinks(chain);
  const int vertical = (region->vertical & 1) != 0;
  if (!vertical) JoinDescenderHooks(&chain);
  CutSuspectBlock(blocks, &chain, vertical, meanHeight, meanWidth);
  if (vertical) {
    ChineGetBack(&chain, meanHeight, meanWidth);
    CutSuspectRtkIdx(&chain, 1, meanHeight, meanWidth);
  }
  CutSuspectChar(&chain, region);
  CutEngSymbol(&chain, region);
  Deal0Too(&chain, meanHeight, meanWidth);
  _charinfocn* out = TransIndex2CharInfo(chain);
  FreeIndexchain(chain);
  MoveCharsToRegion(out, region);
  AdjustEngResChar(out);
  CommasBelowBaseline(out, region);
  return out;
}
