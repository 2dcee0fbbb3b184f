// Post-steps of the Chinese result chains: traditional classes folded in mostly simplified blocks,
// vertical columns put right to left, spaces at line starts and between words; and the bracket
// matching with its symbol stack.
#include <stdlib.h>
#include <string.h>

#include "chinese_driver.h"
#include "mp50_tables.h"

namespace {

// The fold indexes FT2JTcontCode with code - MP50_FT2JT_FIRST for codes below this bound, so
// CN_FIRST_SYMBOL_CLASS must not exceed 6722 + 2856 = 9578.
bool IsChineseClass(uint16_t code) { return code < CN_FIRST_SYMBOL_CLASS; }
bool IsTraditionalOnly(uint16_t code) { return code >= MP50_FT2JT_FIRST && code < CN_FIRST_SYMBOL_CLASS; }

}  // namespace

// Model classes go through the code table; other codes are taken as CN_FLAGGED plus a character
// byte, so CN_FLAGGED + 'A' gives 65.
uint16_t ChainCodeValue(uint16_t code) {
  if (code < MP50_CLASS_COUNT) return g_pwmp50ChnUni[code];
  return (uint16_t)(code - CN_FLAGGED);
}

// ---- Traditional fold ------------------------------------------------------------------------------

BLOCKCHAR* AdjustTraditional(BLOCKCHAR* list) {
  for (BLOCKCHAR* b = list; b; b = b->next) {
    // The Chinese count includes the traditional forms themselves: 2 traditional need at least 30
    // Chinese classes in the block and 3 need 45, while 11 or more are taken as real traditional
    // text and stay.
    long traditional = 0, chinese = 0;
    for (const _indexchar* c = b->chars; c; c = c->next) {
      if (IsTraditionalOnly(c->idx.code[0])) ++traditional;
      if (IsChineseClass(c->idx.code[0])) ++chinese;
    }
    // A lone traditional form, or a few among many simplified ones, is taken for a misreading.
    const bool fold = traditional == 1 || (traditional >= 2 && traditional <= 10 && chinese >= 15 * traditional);
    if (!fold) continue;
    // Only the first candidate is folded; the lower ones keep their classes.
    for (_indexchar* c = b->chars; c; c = c->next)
      if (IsTraditionalOnly(c->idx.code[0])) c->idx.code[0] = FT2JTcontCode[c->idx.code[0] - MP50_FT2JT_FIRST];
  }
  return list;
}

// ---- Vertical order ----------------------------------------------------------------------------------

void AdjustVerIdx(_indexchar** chain) {
  if (!chain || !*chain) return;
  // The columns are the runs of one line number, left to right; counted in a plain int so that a
  // block of 256 columns or more keeps them all (the record's line number is 8-bit).
  int columns = 0;
  // No 8-bit line number equals -1, so the first character always opens a column.
  int current = -1;
  for (_indexchar* c = *chain; c; c = c->next)
    if (c->idx.bLineNo != current) {
      current = c->idx.bLineNo;
      ++columns;
    }
  _indexchar** heads = (_indexchar**)malloc((size_t)columns * sizeof(_indexchar*));
  if (!heads) return;  // the columns stay left to right
  int k = 0;
  current = -1;
  for (_indexchar* c = *chain; c; c = c->next)
    if (c->idx.bLineNo != current) {
      current = c->idx.bLineNo;
      heads[k++] = c;
    }
  // Cut the chain at every column end, then link the columns rightmost first.
  _indexchar** ends = (_indexchar**)malloc((size_t)columns * sizeof(_indexchar*));
  // Both passes so far only read the chain, so giving up here leaves it whole and in its old
  // order.
  if (!ends) {
    free(heads);
    return;
  }
  for (int i = 0; i < columns; ++i) {
    _indexchar* e = heads[i];
    while (e->next && e->next != (i + 1 < columns ? heads[i + 1] : nullptr)) e = e->next;
    ends[i] = e;
  }
  _indexchar* head = nullptr;
  _indexchar** tail = &head;
  for (int i = columns - 1; i >= 0; --i) {
    const int number = columns - 1 - i;
    // Renumbering has to stop at the recorded end, because the link after it still leads into the
    // old right-hand neighbour. Columns A, B, C come out as C, B, A with numbers 0, 1, 2. Past 256
    // columns the number wraps, but neighbouring columns still differ, which is what run detection
    // needs.
    for (_indexchar* c = heads[i];; c = c->next) {
      c->idx.bLineNo = (uint8_t)number;
      if (c == ends[i]) break;
    }
    *tail = heads[i];
    tail = &ends[i]->next;
  }
  *tail = nullptr;
  *chain = head;
  free(heads);
  free(ends);
}

// ---- Spaces ------------------------------------------------------------------------------------------

namespace {

// Latin letters, digits and the hyphen as the Latin-run pass writes them.
bool FlaggedWordChar(uint16_t code) {
  // CN_CODE_END marks an empty candidate, so it is ruled out before the flag is subtracted.
  if (code < CN_FLAGGED || code == CN_CODE_END) return false;
  const int b = code - CN_FLAGGED;
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-';
}

// Unlike FlaggedWordChar this leaves out the hyphen, so a hyphen inside a line does not reset the
// thresholds in AddBlankToBlock but keeps those of the character before it.
bool AsciiAlnum(int b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'); }

// Chinese punctuation and symbols as the Latin-run pass counts them.
bool ChineseSymbol(uint16_t k) {
  static const uint16_t list[] = {9582, 9585, 9586, 9589, 9591, 9592, 9603, 9604, 9608, 9641};
  if ((k >= 9672 && k <= 9755) || k == 9578) return true;
  for (uint16_t v : list)
    if (v == k) return true;
  return false;
}

float Max3(float a, float b, float c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

// Reference height of a character: half its line at least, its line at most.
float RefH(const tagINDEX& x, float meanTall) {
  // With a line height of 40, a mean of 30 gives 30, a mean of 10 is raised to 20 and a mean of 60
  // is cut to 40.
  const float th = (float)x.wLineHeight;
  const float half = (float)(x.wLineHeight / 2);
  const float m = th < meanTall ? th : meanTall;
  return half > m ? half : m;
}

// The new node copies its line data from a neighbour but is not linked in; the caller does that
// and the chain then owns it. Its index and line count stay 0 until Renumber runs over the line.
_indexchar* NewSpace(const tagINDEX& from, int along, int extent, int minAlong, bool vertical, bool leading) {
  _indexchar* s = (_indexchar*)calloc(1, sizeof(_indexchar));
  if (!s) return nullptr;
  s->idx.wLineTop = from.wLineTop;
  s->idx.wLineHeight = from.wLineHeight;
  s->idx.bLineNo = from.bLineNo;
  s->idx.wTop = from.wTop;
  s->idx.sHeight = from.sHeight;
  s->idx.wLineStart = (uint16_t)minAlong;
  s->idx.bFlags = vertical ? CN_FLAG_VERTICAL : 0;
  s->idx.wLeft = (uint16_t)along;
  s->idx.sWidth = (int16_t)extent;
  for (int i = 0; i < CN_CANDIDATES; ++i) s->idx.code[i] = CN_CODE_END;
  s->idx.code[0] = CN_SPACE_CODE;
  if (leading) s->idx.dist[1] = 400;
  s->idx.nSpaceMark = -1;
  return s;
}

// Index and count are stored in 8 bits, which is why the callers stop adding spaces at about 240
// characters in a line.
void Renumber(_indexchar* from, const _indexchar* to, int count) {
  int i = 0;
  for (_indexchar* c = from; c; c = c->next) {
    c->idx.bIndexInLine = (uint8_t)i++;
    c->idx.bLineChars = (uint8_t)count;
    if (c == to) break;
  }
}

// Positions along the line are read from wLeft and sWidth and the size across it from sHeight in
// both layouts, so one pass serves both; the vertical flag is only passed on to the new spaces.
void AddBlankToBlock(BLOCKCHAR* b) {
  const bool vertical = b->layout == 1;
  int maxAcross = 0, minAlong = 10000;
  for (const _indexchar* c = b->chars; c; c = c->next) {
    if (c->idx.sHeight > maxAcross) maxAcross = c->idx.sHeight;
    if (c->idx.wLeft < minAlong) minAlong = c->idx.wLeft;
  }
  if (maxAcross < 18) return;  // text this small gets no spaces
  // Characters no taller than a third of the tallest, such as dots and commas, would pull the mean
  // down and are left out: with a tallest of 36, only heights above 12 count.
  double tallSum = 0;
  int tall = 0;
  for (const _indexchar* c = b->chars; c; c = c->next)
    if (c->idx.sHeight > maxAcross / 3) {
      tallSum += c->idx.sHeight;
      ++tall;
    }
  const float meanTall = tall ? (float)(tallSum / tall) : 0.0f;
  // The word gap becomes the smallest gap between neighbouring word characters that is wider than
  // a third of the reference height. With a mean and reference of 30 the search starts at 150 and
  // ignores gaps up to 10, so gaps of 4, 14 and 20 give 14.
  int wordGap = (int)(5 * meanTall);
  bool lowered = false;
  for (const _indexchar* c = b->chars; c && c->next; c = c->next) {
    const _indexchar* n = c->next;
    if (!FlaggedWordChar(c->idx.code[0]) || !FlaggedWordChar(n->idx.code[0])) continue;
    const int gap = n->idx.wLeft - c->idx.wLeft - c->idx.sWidth;
    if (gap > RefH(c->idx, meanTall) / 3 && gap < wordGap) {
      wordGap = gap;
      lowered = true;
    }
  }
  // Without a usable gap the size of the last character, or the reference height of the one before
  // it, stands in. The walk needs a non-empty chain, which AddBlank checks.
  if (!lowered) {
    const _indexchar* last = b->chars;
    const _indexchar* before = nullptr;
    while (last->next) {
      before = last;
      last = last->next;
    }
    const float ref = before ? RefH(before->idx, meanTall) : 0.0f;
    wordGap = (int)Max3((float)last->idx.sHeight, (float)last->idx.sWidth, ref);
  }

  // S is the gap from which a space is put in, T half the widest space drawn. Both, and
  // lastChinese, carry over from character to character and across lines until a branch below sets
  // them anew.
  int S = 0, T = 0, lastChinese = 0;
  bool lineStart = true;
  // This is the address of the pointer leading to c, so leading spaces can go in front of a line's
  // first character even when that is the head of the block.
  _indexchar** link = &b->chars;
  _indexchar* lineFirst = nullptr;
  int lineCount = 0;
  bool outOfMemory = false;
  for (_indexchar* c = b->chars; c;) {
    if (lineStart) {
      lineStart = false;
      lineFirst = c;
      lineCount = c->idx.bLineChars;
      const int th = c->idx.wLineHeight;
      const int offset = c->idx.wLeft - minAlong;
      if (c->idx.bLineChars < 240 && th > 0 && offset > th) {
        // The indent is measured in half line heights. With a line height of 30, an indent of 120
        // gives k = 8 and eight spaces 15 wide; an indent of 60 gives k = 4, outside 7..20, and so
        // one space 60 wide. The test above ensures offset > th > 0, so count is at least 1.
        const int k = 2 * offset / th;
        const int count = k >= 7 && k <= 20 ? k : 1;
        const int width = offset / count;
        for (int i = 0; i < count && lineCount < 241; ++i) {
          _indexchar* s = NewSpace(c->idx, minAlong + i * width, width, minAlong, vertical, true);
          if (!s) break;  // the leading spaces stop where they are
          s->idx.wTop = c->idx.wTop;
          *link = s;
          s->next = c;
          link = &s->next;
          if (i == 0) lineFirst = s;
          ++lineCount;
        }
      }
    }
    const uint16_t k = c->idx.code[0];
    // Letters and digits can come flagged or as model classes, so both are brought to a character
    // code before the test; -1 means there is none.
    int byte = -1;
    if (k >= CN_FLAGGED && k != CN_CODE_END)
      byte = k - CN_FLAGGED;
    else if (k < MP50_CLASS_COUNT)
      byte = g_pwmp50ChnUni[k];
    const float ref = RefH(c->idx, meanTall);
    if (byte >= 0 && byte < 0x80 && AsciiAlnum(byte)) {
      S = T = wordGap;
    } else if (IsChineseClass(k)) {
      // Chinese text needs a gap of a full character: one 30 high and 28 wide with a reference of
      // 30 gives S = 30 and T = 15.
      S = (int)Max3((float)c->idx.sHeight, (float)c->idx.sWidth, ref);
      T = S / 2;
      lastChinese = S;
    } else if (c->idx.bIndexInLine == 0) {
      S = T = wordGap;
    } else if (ChineseSymbol(k) && lastChinese != 0) {
      // Punctuation brings its own white space, so the gap must be wider: after a Chinese
      // character with S = 30 it takes S = 48 and T = 24. Symbols that fit no branch keep the
      // previous values.
      S = (int)(lastChinese * 1.6);
      T = S / 2;
    }
    _indexchar* n = c->next;
    link = &c->next;
    if (!n || n->idx.bLineNo != c->idx.bLineNo) {
      Renumber(lineFirst, c, lineCount);
      lineStart = true;
    } else if (!outOfMemory && lineCount < 240) {
      const int end = c->idx.wLeft + c->idx.sWidth;
      const int gap = n->idx.wLeft - end;
      // A positive mark on the next character asks for a space whatever the gap, -1 leaves the
      // choice to the threshold S, and other values bar a space.
      const int h = n->idx.nSpaceMark;
      if (h > 0 || (h == -1 && n->idx.wLeft >= end + S)) {
        int start = 0, width = 0;
        bool insert = true;
        // Touching or overlapping characters leave no room, so the space becomes a token 2 wide
        // around the end of c.
        if (gap <= 0) {
          start = end - 1;
          width = 2;
        } else {
          // A very wide gap raises T, and so the space: a gap of 400 with T = 15 gives T = 20 and
          // a width of 40. The changed T stays in force for following characters that do not set
          // their own.
          if (T * 20 < gap) T = gap / 20;
          if (h > 0) {
            // The mark only divides the gap, since one space is inserted in any case: a gap of 40
            // with mark 2 gives a width of 20.
            width = gap / h > 1 ? gap / h : 1;
            if (gap < T) T = gap;
          } else if (gap < T) {
            insert = false;
          } else {
            width = gap < 2 * T ? gap : 2 * T;
          }
          start = end;
        }
        if (insert) {
          _indexchar* s = NewSpace(c->idx, start, width, minAlong, vertical, false);
          if (!s) {
            outOfMemory = true;  // the rest of the block gets no more spaces
          } else {
            s->next = n;
            c->next = s;
            link = &s->next;
            ++lineCount;
          }
        }
      }
    }
    // n was taken before the insertion, so the walk steps over the new space and does not measure
    // gaps against it.
    c = n;
  }
}

}  // namespace

BLOCKCHAR* AddBlank(BLOCKCHAR* list) {
  for (BLOCKCHAR* b = list; b; b = b->next)
    if (b->chars) AddBlankToBlock(b);
  return list;
}

// ---- Back links and brackets -------------------------------------------------------------------------

void SetIndexcharLast(_indexchar* chain) {
  // AdjustVerIdx and AddBlank maintain only the next links, so the back links must be rebuilt
  // after them.
  _indexchar* prev = nullptr;
  for (_indexchar* c = chain; c; c = c->next) {
    c->prev = prev;
    prev = c;
  }
}

namespace {

// The position in these four tables is the bracket kind, so they must keep the same order;
// AdjustBracket also relies on 1 and 2 being the round kinds and 4 the angle kind.
const uint16_t kOpenChinese[5] = {9676, 9585, CN_FLAGGED + '(', 9636, 9605};
const uint16_t kOpenLatin[5] = {9676, 9585, CN_FLAGGED + '(', CN_FLAGGED + '[', CN_FLAGGED + '<'};
const uint16_t kCloseChinese[5] = {9677, 9586, CN_FLAGGED + ')', 9638, 9607};
const uint16_t kCloseLatin[5] = {9677, 9586, CN_FLAGGED + ')', CN_FLAGGED + ']', CN_FLAGGED + '>'};

int Kind(uint16_t code, const uint16_t* chinese, const uint16_t* latin) {
  for (int k = 0; k < 5; ++k)
    if (code == chinese[k] || code == latin[k]) return k;
  return -1;
}

bool ChineseBetween(const _indexchar* open, const _indexchar* close) {
  for (const _indexchar* c = open->next; c && c != close; c = c->next)
    if (IsChineseClass(c->idx.code[0])) return true;
  return false;
}

// A round pair becomes the Chinese pair around Chinese text, else the Latin pair.
void SettleRoundPair(_indexchar* open, _indexchar* close) {
  // An empty pair, or one holding only digits or Latin letters, gets the Latin form.
  if (ChineseBetween(open, close)) {
    open->idx.code[0] = 9585;
    close->idx.code[0] = 9586;
  } else {
    open->idx.code[0] = CN_FLAGGED + '(';
    close->idx.code[0] = CN_FLAGGED + ')';
  }
}

}  // namespace

int CompareLeftBracket(uint16_t code) {
  if (code == 9676) return 0;
  return Kind(code, kOpenChinese, kOpenLatin);
}

int CompareRightBracket(uint16_t code) {
  if (code == 9677) return 0;
  return Kind(code, kCloseChinese, kCloseLatin);
}

// The code holds its first byte in the high half: bytes A1 B1 match 0xA1B1. Casting both sides to
// int8_t makes the result independent of whether char is signed.
int CharComparation(const char* bytes, int code) {
  if (!bytes) return 0;
  return (int8_t)bytes[0] == (int8_t)((code >> 8) & 0xFF) && (int8_t)bytes[1] == (int8_t)(code & 0xFF) ? 1 : 0;
}

void SYMSTACKInit(_symstack_t* stack) {
  if (stack) stack->top = nullptr;
}

_symnode_t* SYMNODEInit(_symnode_t* node, int kind, _indexchar* character, _symnode_t* next) {
  if (!node) return nullptr;
  node->kind = kind;
  node->character = character;
  node->next = next;
  return node;
}

// Returns 0 when memory runs out, with the stack unchanged.
int sympush(_symstack_t* stack, int kind, _indexchar* character) {
  if (!stack) return 0;
  _symnode_t* n = (_symnode_t*)malloc(sizeof(_symnode_t));
  if (!n) return 0;
  stack->top = SYMNODEInit(n, kind, character, stack->top);
  return 1;
}

// -1 stands for an empty stack, so kinds must not be negative; *character is then left as it was.
// Only the node is freed, as the character belongs to the chain.
int sympop(_symstack_t* stack, _indexchar** character) {
  if (!stack || !stack->top) return -1;
  _symnode_t* n = stack->top;
  stack->top = n->next;
  const int kind = n->kind;
  if (character) *character = n->character;
  free(n);
  return kind;
}

int GetSymTop(const _symstack_t* stack) { return stack && stack->top ? stack->top->kind : -1; }
int IsSymStackEmpty(const _symstack_t* stack) { return !stack || !stack->top ? 1 : 0; }

// Frees the stack object too, so it must come from malloc.
void SYMSTACKFree(_symstack_t* stack) {
  if (!stack) return;
  while (stack->top) sympop(stack, nullptr);
  free(stack);
}

BLOCKCHAR* AdjustBracket(BLOCKCHAR* list) {
  for (BLOCKCHAR* b = list; b; b = b->next) {
    SetIndexcharLast(b->chars);
    // Each block has its own stack, so a pair may span lines but not blocks.
    _symstack_t* stack = (_symstack_t*)malloc(sizeof(_symstack_t));
    if (!stack) return list;
    SYMSTACKInit(stack);
    for (_indexchar* c = b->chars; c; c = c->next) {
      const uint16_t code = c->idx.code[0];
      const int open = CompareLeftBracket(code);
      if (open >= 0) {
        // When a push fails the block is abandoned, but the pairs already settled stay.
        if (!sympush(stack, open, c)) break;
        continue;
      }
      const int close = CompareRightBracket(code);
      if (close < 0 || IsSymStackEmpty(stack)) continue;
      _indexchar* o = nullptr;
      const int kind = sympop(stack, &o);
      int pairKind = kind;
      if (kind != close) {
        // Angle brackets, and an opening bracket with more below it, keep their kind; otherwise the
        // opening bracket takes the kind of the closing one.
        if (kind == 4 || !IsSymStackEmpty(stack)) {
          // In "( [ )" the closing bracket meets the square one while the round one is still
          // below, so it turns into 9638. In a lone "[ )" the opening bracket turns round instead,
          // and the pair is then settled by its content.
          c->idx.code[0] = kCloseChinese[kind];
        } else {
          o->idx.code[0] = kOpenChinese[close];
          pairKind = close;
        }
      }
      if (pairKind == 1 || pairKind == 2) SettleRoundPair(o, c);
    }
    SYMSTACKFree(stack);
  }
  return list;
}
