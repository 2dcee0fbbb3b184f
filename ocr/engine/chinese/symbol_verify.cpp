// Symbol verification: the best code of characters whose recognised symbol does not fit their shape,
// their place in the line or their neighbours is rewritten; a '∞' between digits or letters is split
// into two characters.
#include <math.h>
#include <stdlib.h>

#include "chinese_driver.h"

namespace {

constexpr uint16_t F(char byte) { return (uint16_t)(CN_FLAGGED + (uint8_t)byte); }

bool IsClass(uint16_t code) { return code < 9828; }
bool IsChineseClass(uint16_t code) { return code < CN_FIRST_SYMBOL_CLASS; }
bool IsDigitClass(uint16_t code) { return code >= 9593 && code <= 9602; }
bool IsFlagged(uint16_t code) { return code >= CN_FLAGGED && code != CN_CODE_END; }
bool IsFlaggedDigit(uint16_t code) { return code >= F('0') && code <= F('9'); }
bool ChineseScript(uint16_t v) { return (v >= 0x3041 && v <= 0x32A3) || (v >= 0x4E00 && v <= 0xFA29); }
bool AsciiLetter(uint16_t v) { return (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z'); }
bool OneOf(uint16_t v, const char* set) {
  for (; *set; ++set)
    if (v == (uint8_t)*set) return true;
  return false;
}
int Abs(int v) { return v < 0 ? -v : v; }

uint16_t V(const _indexchar* c) { return ChainCodeValue(c->idx.code[0]); }

// code[0] = k; when one of the named alternatives already is k it takes the old code[0].
void SetClass(_indexchar* c, uint16_t k, int swapSlots) {
  uint16_t* code = c->idx.code;
  for (int i = 1; i <= swapSlots; ++i)
    if (code[i] == k) {
      code[i] = code[0];
      break;
    }
  code[0] = k;
}

struct Walk {
  bool vertical;
  uint16_t p = 0;  // value of the previous character
  int s = 0;       // 3 after a digit, 年 or 月; 1 after a letter; else 2
  int inserted = 0;
  _indexchar* lineStart = nullptr;
  int prevAe = 0, prevAl = 0;
  const _indexchar* prevChar = nullptr;
};

void RenumberLine(Walk* w, const _indexchar* end) {
  if (w->inserted > 0) {
    int i = 0;
    for (_indexchar* k = w->lineStart; k && k != end; k = k->next) {
      k->idx.bIndexInLine = (uint8_t)i++;
      k->idx.bLineChars = (uint8_t)(k->idx.bLineChars + w->inserted);
    }
  }
  w->inserted = 0;
}

// A flat stroke across the lower part of the line: a hyphen when short, else '一'.
void FlatStroke(_indexchar* c) {
  const int la = c->idx.wLineTop, th = c->idx.wLineHeight, ap = c->idx.wTop, ae = c->idx.sHeight,
            al = c->idx.sWidth;
  if (th >= 4 * ae && th < 4 * (la + th - ap)) c->idx.code[0] = 4 * al < 3 * th ? F('-') : 3222;
}

const _indexchar* ChineseNeighbour(const _indexchar* c, const Walk& w);

// A light scan breaks a comma into its head and its tail, one above the other, and the two read as a
// colon. A colon's dots span a third of the line; a ':' under a quarter of the line's thickness that
// starts below the line's middle, between two Chinese characters, is '，'.
void BrokenComma(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  if (c == w.lineStart || !ChineseScript(w.p) || !n || n->idx.bLineNo != c->idx.bLineNo ||
      !IsChineseClass(n->idx.code[0]))
    return;
  const int la = c->idx.wLineTop, th = c->idx.wLineHeight, ap = c->idx.wTop, ae = c->idx.sHeight;
  if (4 * ae < th && 2 * (ap - la) > th) SetClass(c, 9727, 2);
}

// A '一' of a Kai face, or of any face at 200 dpi, bends enough to read as a tilde. A tilde is half a
// character long, so a flat stroke that spans most of the line's thickness along the line is '一';
// a real tilde stays, and so does one between Latin letters. A slash, a bracket or a descender makes
// the line thicker than its Chinese characters, so a Chinese neighbour narrower than the line gives
// the character's length instead.
void LongTilde(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  if (!ChineseScript(w.p) && !(n && IsChineseClass(n->idx.code[0]))) return;
  const bool vertical = w.vertical;
  const int la = c->idx.wLineTop, th = c->idx.wLineHeight, ap = c->idx.wTop, ae = c->idx.sHeight,
            al = c->idx.sWidth;
  int length = th;
  if (!vertical) {
    const _indexchar* beside = ChineseNeighbour(c, w);
    if (beside && beside->idx.sWidth < length) length = beside->idx.sWidth;
  }
  const bool flat = vertical ? 4 * al < ae && 4 * ae >= 3 * th
                             : th >= 4 * ae && 4 * al >= 3 * length && th < 4 * (la + th - ap);
  if (flat) SetClass(c, 3222, 2);
}

// Two hyphens of an option ("--file") run together into one long flat stroke, which the flat-stroke
// test and the classifier take for '一': a '一' that follows no Chinese character and stands before a
// Latin letter of its line is a hyphen.
void DashBeforeLatin(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  if (w.vertical || ChineseScript(w.p) || !n || n->idx.bLineNo != c->idx.bLineNo) return;
  if (n->idx.code[0] < CN_FIRST_SYMBOL_CLASS || !AsciiLetter(V(n))) return;
  SetClass(c, F('-'), 2);
}

// A full stop of a Chinese line shrinks to a dot in a small or blurred print: a '.' after a Chinese
// character of its line that ends the line or stands before another is '。' when it is at least a
// fifth of the line's thickness across (a period is a tenth), and '，' when it stands between two
// characters and is taller than wide.
void DotAfterChinese(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  const int th = c->idx.wLineHeight, ae = c->idx.sHeight, al = c->idx.sWidth;
  const bool nextChinese = !n || n->idx.bLineNo != c->idx.bLineNo || IsChineseClass(n->idx.code[0]) ||
                           (IsClass(n->idx.code[0]) && ChineseScript(V(n)));
  if (c->idx.bIndexInLine == 0 || !ChineseScript(w.p) || !nextChinese) return;
  const bool between = n && n->idx.bLineNo == c->idx.bLineNo;
  if (between && 4 * ae >= 5 * al)
    SetClass(c, 9727, 2);
  else if (5 * (ae > al ? ae : al) >= th)
    SetClass(c, 9720, 2);
}

bool NextIsClassOrEnd(const _indexchar* n) { return !n || IsClass(n->idx.code[0]); }

// A bracket that closes, in either width.
bool ClosingBracketValue(uint16_t v) { return v == ')' || v == 0xFF09 || v == 0x300D || v == 0x300F; }

void FullStop(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  bool on = ChineseScript(w.p) || !n;
  if (!on && n && IsClass(n->idx.code[0]) && ChineseScript(V(n))) on = true;
  if (!on && n && n->idx.code[0] == F('J') && NextIsClassOrEnd(n->next)) on = true;
  if (!on) return;
  const int larger = w.prevAe > w.prevAl ? w.prevAe : w.prevAl;
  const int t = 2 * larger / 5;
  const int own = c->idx.sHeight > c->idx.sWidth ? c->idx.sHeight : c->idx.sWidth;
  if (t >= own - 3) SetClass(c, 9720, 2);
}

// 'W' and 'w' in threes on one line get one case; returns the third of them, or null.
_indexchar* ThreeW(_indexchar* c) {
  _indexchar* a = c->next;
  _indexchar* b = a ? a->next : nullptr;
  if (!b || b->idx.bLineNo != c->idx.bLineNo) return nullptr;
  auto isW = [](uint16_t v) { return v == 'W' || v == 'w'; };
  if (!isW(V(a)) || !isW(V(b))) return nullptr;
  const int upper = (V(c) == 'W') + (V(a) == 'W') + (V(b) == 'W');
  const uint16_t code = upper >= 2 ? F('W') : F('w');
  c->idx.code[0] = a->idx.code[0] = b->idx.code[0] = code;
  return b;
}

void ContextRules(_indexchar* c, Walk* w, _indexchar** thirdW) {
  const int la = c->idx.wLineTop, th = c->idx.wLineHeight, ap = c->idx.wTop, ae = c->idx.sHeight,
            al = c->idx.sWidth;
  uint16_t* code = c->idx.code;
  const _indexchar* n = c->next;
  const uint16_t v = V(c);
  if (w->p != 0 && OneOf(v, "0ADQnoaq")) {
    FullStop(c, *w);
    return;
  }
  // A 200 dpi scan closes the ring of '。' into 'u' or 'O'; after a Chinese character, or after the
  // bracket that closes a clause before it ("注释）。", "“bookworm”）。"), the size test of the full
  // stop tells it from a letter.
  if ((ChineseScript(w->p) || ClosingBracketValue(w->p)) && (v == 'u' || v == 'O')) {
    FullStop(c, *w);
    return;
  }
  // '。' read as a degree sign: a degree sign hangs at the top of the line, a full stop sits low.
  if (v == 0xB0 && w->p != 0 && 2 * (ap + ae - la) > th) {
    FullStop(c, *w);
    return;
  }
  if ((w->p == ' ' || w->p == '(' || w->p == ':' || w->p == 0xFF1A) && v == 0x5341) {
    if (n && (IsFlaggedDigit(n->idx.code[0]) || IsDigitClass(n->idx.code[0]))) code[0] = F('+');
    return;
  }
  // The first plus of "++" (an option of vim, C++) reads as 十; no Chinese text writes 十 beside '+'.
  if (v == 0x5341 && (w->p == '+' || (n && n->idx.bLineNo == c->idx.bLineNo && V(n) == '+'))) {
    SetClass(c, F('+'), 2);
    return;
  }
  if (v == 'W' || v == 'w') {
    *thirdW = ThreeW(c);
  } else if (v == 'r') {
    if (th >= 5 * ae) {
      code[0] = 9727;
    } else if ((ae >= 2 * th / 3 - 1 || Abs(ap - la) < th / 5) && n && IsChineseClass(n->idx.code[0])) {
      if (code[1] == 9760) code[1] = F('r');
      code[0] = 9760;
    }
  } else if (v == 0x3010 || v == 'F') {
    if (th >= 5 * ae) {
      if (code[1] == 9727 || code[1] == 9589) code[1] = code[0];
      code[0] = 9727;
    }
  } else if (v == 'J') {
    bool on = !n || IsClass(n->idx.code[0]) || (n->idx.code[0] == F('o') && NextIsClassOrEnd(n->next));
    on = on && ChineseScript(w->p) && (ae > 2 * th / 3 || Abs(ap + ae - la - th) < th / 5);
    if (on) {
      if (code[1] == 9761) code[1] = F('J');
      code[0] = 9761;
    }
  } else if (v == 0x3222) {
    if (th >= 3 * ae && th >= 3 * al) code[0] = 9720;
  } else if (v == '.' && IsFlagged(code[0])) {
    if (c->idx.bIndexInLine == 0 && fabs((double)(ap - la) - 0.5 * th) < 0.15 * th) code[0] = 9826;
  } else if (v == '-') {
    const bool nextOk = !n || n->idx.code[0] >= 9828 || ChineseScript(V(n));
    if (w->vertical && ae < al && ChineseScript(w->p) && c->idx.bIndexInLine != 0 && nextOk) code[0] = 9727;
  } else if (v == 0xFF1A) {
    for (int i = 1; i <= 2; ++i)
      if (code[i] != CN_CODE_END && IsClass(code[i]) && ChainCodeValue(code[i]) == 0xFF0C) {
        if (ap - la > (th >> 1) + 1) {
          code[0] = 9727;
          code[i] = 9723;
        }
        break;
      }
  } else if (v == ']' || v == 0x300D || v == 0x4E00) {
    const uint16_t a1 = code[1] < 9828 ? ChainCodeValue(code[1]) : 0;
    const uint16_t a2 = code[2] < 9828 ? ChainCodeValue(code[2]) : 0;
    const bool flat = w->vertical && 4 * al < ae;
    if (a1 == 0xFF08 || a2 == 0xFF08) {
      if (flat)
        SetClass(c, 3222, 2);
      else
        SetClass(c, 9585, 1);
    } else if ((a1 == 0x300D || a1 == 0x4E00 || a2 == 0x4E00) && ChineseScript(w->p)) {
      if (flat)
        SetClass(c, 3222, 2);
      else
        SetClass(c, 9761, 1);
    } else if (a1 == 0x3010 || a1 == 0x3011) {
      if (flat)
        SetClass(c, 3222, 1);
      else if (ae < 4 * al)
        SetClass(c, a1 == 0x3010 ? 9732 : 9733, 1);
    }
  }
}

// Closing mark of a quotation opened at c and the answer whether Chinese text stands inside.
_indexchar* ClosingQuote(_indexchar* c, bool* chinese) {
  *chinese = false;
  int lines = 0;
  int current = c->idx.bLineNo;
  for (_indexchar* k = c->next; k; k = k->next) {
    if (k->idx.bLineNo != current) {
      current = k->idx.bLineNo;
      if (++lines >= 4) return nullptr;
    }
    if (IsChineseClass(k->idx.code[0])) *chinese = true;
    const uint16_t v = V(k);
    if (v == 0x201C) return nullptr;
    if (k->idx.code[0] == F('"') || v == 0x201D) {
      if (k->next && k->next->idx.code[0] < CN_FLAGGED) *chinese = true;
      return k;
    }
  }
  return nullptr;
}

// The pairing of quotation marks. A curly opening mark the Chinese classifier read right after a
// Chinese character opens a quotation of Chinese text, whatever it quotes ("挂载到“/target”。", the
// full stop after it still read as a Western 'o' here): it stays curly, and the Western closing mark
// becomes ”, as in a Chinese context.
void Quotes(_indexchar* c, bool afterChinese) {
  const uint16_t v = V(c);
  if ((v != '"' && v != 0x201C) || c->idx.wSymbolMark == 2) return;
  bool chinese = false;
  _indexchar* m = ClosingQuote(c, &chinese);
  if (!m) return;
  const bool flaggedQ = m->idx.code[0] == F('"');
  if (v == '"') {
    if (flaggedQ) {
      if (chinese) {
        c->idx.code[0] = 9674;
        m->idx.code[0] = 9675;
      }
    } else if (chinese) {
      c->idx.code[0] = 9674;
    } else {
      m->idx.code[0] = F('"');
    }
  } else if (flaggedQ) {
    if (chinese || afterChinese)
      m->idx.code[0] = 9675;
    else
      c->idx.code[0] = F('"');
  } else if (!chinese) {
    c->idx.code[0] = m->idx.code[0] = F('"');
  }
  m->idx.wSymbolMark = 2;
}

// A letter read for 1 or 5 before a round letter read for 0, in a date or a number: both digits.
void DateDigits(_indexchar* c, _indexchar* x, const char* ones, const char* fives) {
  const uint16_t v = V(c);
  if (OneOf(v, ones))
    c->idx.code[0] = F('1');
  else if (OneOf(v, fives))
    c->idx.code[0] = F('5');
  else
    return;
  x->idx.code[0] = F('0');
}

// The symbol class whose value is u, 0 when none.
uint16_t SymbolClassOf(uint16_t u) {
  for (uint16_t k = CN_FIRST_SYMBOL_CLASS; k < 9828; ++k)
    if (ChainCodeValue(k) == u) return k;
  return 0;
}

// The double and the single quotation marks of the Western reading: straight, or the curly ones
// (code page 1252 0x91 to 0x94) the Western engine told by their ink.
bool DoubleQuoteByte(uint16_t v) { return v == '"' || v == 0x93 || v == 0x94; }
bool SingleQuoteByte(uint16_t v) { return v == '\'' || v == 0x91 || v == 0x92; }

// A quotation mark of the Western reading that closes a Latin word before a Chinese character or
// mark is the closing curly mark the page prints ("sources.list”里", "file.txt’以"), also where the
// ink of a small mark looked like an opening one, and also before a closing bracket that the
// Chinese text follows.
void ClosingQuoteBeforeChinese(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  const uint16_t v = V(c);
  if (w.vertical || !IsFlagged(c->idx.code[0]) || !(DoubleQuoteByte(v) || SingleQuoteByte(v)) || !n ||
      n->idx.bLineNo != c->idx.bLineNo)
    return;
  auto chinese = [](const _indexchar* x) {
    return IsChineseClass(x->idx.code[0]) || (IsClass(x->idx.code[0]) && V(x) >= 0x3000);
  };
  // A closing bracket between the mark and the Chinese text closes the clause the quoted word
  // stands in ("目前是“bookworm”）。").
  const _indexchar* after = n;
  if (V(n) == ')' && n->next && n->next->idx.bLineNo == n->idx.bLineNo) after = n->next;
  if (!chinese(after) || !(AsciiLetter(w.p) || (w.p >= '0' && w.p <= '9'))) return;
  const uint16_t k = SymbolClassOf(DoubleQuoteByte(v) ? 0x201D : 0x2019);
  if (k) c->idx.code[0] = k;
}

// Its mirror: a mark of the Western reading right after a Chinese character or mark and before a
// Latin letter or digit opens the Latin word with the curly mark the page prints ("是“book",
// "为‘latin1"); between Latin words a straight one stays straight.
void OpeningQuoteAfterChinese(_indexchar* c, const Walk& w) {
  const _indexchar* n = c->next;
  const uint16_t v = V(c);
  if (w.vertical || !IsFlagged(c->idx.code[0]) || !(DoubleQuoteByte(v) || SingleQuoteByte(v)) || !n ||
      n->idx.bLineNo != c->idx.bLineNo || c == w.lineStart || w.p < 0x3000)
    return;
  const uint16_t nv = V(n);
  if (!IsFlagged(n->idx.code[0]) || !(AsciiLetter(nv) || (nv >= '0' && nv <= '9'))) return;
  const uint16_t k = SymbolClassOf(DoubleQuoteByte(v) ? 0x201C : 0x2018);
  if (k) c->idx.code[0] = k;
}

void SequenceRules(_indexchar* c, const Walk& w) {
  uint16_t* code = c->idx.code;
  const uint16_t v = V(c);
  const _indexchar* n = c->next;
  if (w.s == 3) {
    if (c->idx.nSpaceMark == 0) {
      if (v == 'O' || v == 'o') code[0] = F('0');
      else if (v == 'I' || v == 'i' || v == 'l') code[0] = F('1');
    }
  } else if (w.s == 1) {
    const bool numberFollows =
        n && (n->idx.code[0] == 9591 || n->idx.code[0] == F('.') || IsDigitClass(n->idx.code[0]) ||
              IsFlaggedDigit(n->idx.code[0]));
    if (!numberFollows) {
      if (v == '0') code[0] = F('o');
      else if (v == '1') code[0] = F('l');
    }
  }
  _indexchar* x = c->next;
  if (x && IsFlagged(x->idx.code[0]) && x->next) {
    const _indexchar* y = x->next;
    const uint16_t xc = x->idx.code[0];
    const uint16_t yv = V(y);
    if (IsClass(y->idx.code[0]) && (yv == 0x5E74 || yv == 0x6708 || yv == 0x65E5) && (xc == F('O') || xc == F('o'))) {
      DateDigits(c, x, "Iil", "sS");
    } else if (y->idx.code[0] >= CN_FLAGGED &&
               (y->idx.code[0] == F('O') || y->idx.code[0] == F('o') || xc == F('0')) && w.p >= 0x8001) {
      if (xc == F('O') || xc == F('o') || xc == F('0')) {
        DateDigits(c, x, "1Iil", "5sS");
      }
    }
  }
  Quotes(c, c != w.lineStart && w.prevChar && w.prevChar->idx.bLineNo == c->idx.bLineNo &&
                IsChineseClass(w.prevChar->idx.code[0]));
}

void WalkEnd(_indexchar* c, Walk* w) {
  const uint16_t v = V(c);
  w->p = v;
  if ((v >= '0' && v <= '9') || v == 0x5E74 || v == 0x6708)
    w->s = 3;
  else if (AsciiLetter(v) || (v >= 0x80 && v <= 0xFF))
    w->s = 1;
  else if (!(v == ' ' || (v >= 0x28 && v <= 0x2F)))
    w->s = 2;
  w->prevAe = c->idx.sHeight;
  w->prevAl = c->idx.sWidth;
  w->prevChar = c;
}

// Splits a '∞' read between digits or letters into two characters of the given code; false when the
// second half cannot be allocated (c keeps the code alone).
bool SplitInfinity(_indexchar* c, uint16_t code, Walk* w) {
  c->idx.code[0] = code;
  _indexchar* half = (_indexchar*)malloc(sizeof(_indexchar));
  if (!half) return false;
  *half = *c;
  half->prev = nullptr;
  half->next = c->next;
  c->next = half;
  const int width = c->idx.sWidth;
  half->idx.wLeft = (uint16_t)(c->idx.wLeft + (width >> 1));
  half->idx.sWidth = (int16_t)(width >> 1);
  c->idx.sWidth = (int16_t)(width - (width >> 1));
  ++w->inserted;
  return true;
}

// The Chinese character just before c on its line, else the one just after it; null when neither
// is one. On a scan turned a little the line's box is taller than its characters and a mark near one
// end of the line stands in the box's middle: a neighbour's box tells where the mark sits (a
// quotation mark hangs from its top, a comma's top lies more than a quarter of it lower).
const _indexchar* ChineseNeighbour(const _indexchar* c, const Walk& w) {
  auto chinese = [&](const _indexchar* k) {
    return k && k->idx.bLineNo == c->idx.bLineNo && V(k) >= 0x4E00 && V(k) <= 0x9FFF;
  };
  if (c != w.lineStart && chinese(w.prevChar)) return w.prevChar;
  return chinese(c->next) ? c->next : nullptr;
}

void VerifyBlock(BLOCKCHAR* b) {
  Walk w;
  w.vertical = b->layout == 1;
  w.lineStart = b->chars;
  for (_indexchar* c = b->chars; c; c = c->next) {
    if (c->idx.bLineNo != w.lineStart->idx.bLineNo) {
      RenumberLine(&w, c);
      w.lineStart = c;
    }
    const int la = c->idx.wLineTop, th = c->idx.wLineHeight, ap = c->idx.wTop, ae = c->idx.sHeight,
              al = c->idx.sWidth;
    uint16_t* code = c->idx.code;
    uint16_t v = V(c);
    if (v == '=' && (w.vertical ? (ae < al && ae < 10) : (al < ae && al < 10))) code[0] = F(':');
    v = V(c);
    if (v == 0x2019 && w.vertical) code[0] = 9727;
    v = V(c);
    if (!w.vertical && (v == '1' || v == 'l' || v == '|' || v == 0x2019)) {
      // A Kai face's comma is over a third of the line tall; a quotation mark hangs from the line's
      // top, so a '’' nearer the foot is a comma at up to half the line's thickness.
      const int tall = v == 0x2019 ? 2 : 3;
      const _indexchar* beside = v == 0x2019 ? ChineseNeighbour(c, w) : nullptr;
      if (tall * ae < th && al < 2 * ae && Abs(ap + ae - la - th) < Abs(ap - la))
        code[0] = 9727;
      else if (beside && 2 * ae < beside->idx.sHeight && al < 2 * ae &&
               4 * (ap - beside->idx.wTop) > beside->idx.sHeight)
        code[0] = 9727;
      else if (th >= 4 * ae && al > 2 * ae && th < 4 * (la + th - ap))
        code[0] = 4 * al < 3 * th ? F('-') : 3222;
    }
    v = V(c);
    if (!w.vertical && (v == ':' || v == 0xFF1A)) BrokenComma(c, w);
    v = V(c);
    if (v == '_' || v == 'H' || v == 'J') FlatStroke(c);
    v = V(c);
    if (v == '~') LongTilde(c, w);
    v = V(c);
    _indexchar* thirdW = nullptr;
    if (v == 0x221E) {
      uint16_t half = 0;
      if (w.p == 0xFF1A || (w.p >= 0x30 && w.p <= 0x3A))
        half = F('0');
      else if (AsciiLetter(w.p) || (w.p >= 0x80 && w.p <= 0xFF))
        half = F('o');
      if (half && !SplitInfinity(c, half, &w)) {
        RenumberLine(&w, nullptr);
        return;  // the rest of the block stays as it is
      }
    } else {
      ContextRules(c, &w, &thirdW);
      if (!thirdW) {
        v = V(c);
        if (v == '_' || v == 'H' || v == 'J' || v == '-') FlatStroke(c);
      }
    }
    if (thirdW) c = thirdW;
    if (V(c) == 0x4E00) DashBeforeLatin(c, w);
    if (V(c) == '.' && (IsFlagged(c->idx.code[0]) || c->idx.code[0] == 9591)) DotAfterChinese(c, w);
    SequenceRules(c, w);
    ClosingQuoteBeforeChinese(c, w);
    OpeningQuoteAfterChinese(c, w);
    WalkEnd(c, &w);
  }
  RenumberLine(&w, nullptr);
}

}  // namespace

BLOCKCHAR* VerifySymbol(BLOCKCHAR* list) {
  for (BLOCKCHAR* b = list; b; b = b->next)
    if (b->chars) VerifyBlock(b);
  return list;
}
