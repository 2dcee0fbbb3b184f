// Latin runs in Chinese lines: neighbour rules at the border between the scripts once the Latin runs
// are merged (a Chinese full stop read as 'o', a 'B' between digits, a full-width point inside a number,
// two apostrophes for one quotation mark, half-width punctuation in Chinese prose).
#include <stdlib.h>

#include "mixenglish.h"

namespace {

enum : uint16_t {
  CN_POINT_FULL = 9591,   // '．'
  CN_COMMA_HALF = 9589,   // ','
  CN_COLON = 9723,        // '：'
  CN_SEMICOLON = 9728,    // '；'
  CN_EXCLAIM = 9578,      // '!' printed full-width
  CN_QUESTION = 9608,     // '?'
  CN_COMMA_FULL = 9727,   // '，'
  PLACEHOLDER = 0x8020,   // a character that is to disappear
};

struct LineView {
  int n;
  uint16_t* code;
  uint8_t* west;
  _charinfocn** ch;
  // The plain value of a single-byte code below 128, else -1.
  int Plain(int i) const {
    if (i < 0 || i >= n || !IsSingleByte(code[i])) return -1;
    const int v = code[i] - CN_SINGLE_BYTE;
    return v < 128 ? v : -1;
  }
  bool SbDigit(int i) const { const int v = Plain(i); return v >= '0' && v <= '9'; }
  bool SbUpper(int i) const { const int v = Plain(i); return v >= 'A' && v <= 'Z'; }
  bool SbLower(int i) const { const int v = Plain(i); return v >= 'a' && v <= 'z'; }
  bool SbLetter(int i) const { return SbUpper(i) || SbLower(i); }
  bool Digit(int i) const { return i >= 0 && i < n && IsNumberSn(code[i]); }
  bool DigitOrLetter(int i) const { return i >= 0 && i < n && (IsNumberSn(code[i]) || IsEngLetSn(code[i])); }
  bool ChineseClass(int i) const { return i >= 0 && i < n && code[i] < CN_ASCII_FIRST; }
  bool NoSpace(int i) const { return ch[i]->spaceMark == 0; }
  // The comma at i separates two spellings of a command's option ("-f, --file"): a Western letter or
  // digit before it, and after it the dash of the next option, followed by a dash or a letter.
  bool BetweenOptions(int i) const {
    return i > 0 && i + 2 < n && west[i - 1] && (SbLetter(i - 1) || SbDigit(i - 1)) && Plain(i + 1) == '-' &&
           (Plain(i + 2) == '-' || SbLetter(i + 2));
  }
  // The half-width mark at i opens a command (":%retab", ":%set" of an editor): a Western sign follows
  // it closely, with no space, and a letter or digit follows the sign. A full-width mark leaves half a
  // character blank after its ink; near is a third of the characters' height.
  bool OpensCommand(int i, int near) const {
    return i + 2 < n && Plain(i + 1) >= 0 && !DigitOrLetter(i + 1) && DigitOrLetter(i + 2) && NoSpace(i + 1) &&
           NoSpace(i + 2) && ch[i + 1]->left - ch[i]->right - 1 < near;
  }
};

bool IsQuoteMark(uint16_t c) {
  return c == CN_SINGLE_BYTE + '\'' || c == CN_SINGLE_BYTE + ',' || c == CN_QUOTE_R || c == CN_COMMA_HALF ||
         c == CN_COMMA_FULL;
}

void PostProcessLine(_lineinfocn* line, const LineView& v, int sH, int sW, int status) {
  const int N = v.n;
  uint16_t* code = v.code;
  int SB = 0, CH = 0, OT = 0;
  for (int i = 0; i < N; ++i) {
    if (IsSingleByte(code[i])) ++SB;
    else if (code[i] < CN_ASCII_FIRST) ++CH;
    else ++OT;
  }
  const bool fewChinese = CH < (N < 50 ? N / 10 : 4);
  const bool chineseDominated = SB < 3 * CH;
  const bool nearLatin = OT + SB >= N - 4;
  const bool hasChinese = CH > 0;
  const int64_t H = line->bottom - line->top + 1;
  for (int i = 0; i < N; ++i) {
    const bool last = i == N - 1;
    // Punctuation classes between Latin characters in an almost Latin line.
    if (N >= 21 && nearLatin && fewChinese &&
        (code[i] == CN_POINT_FULL || code[i] == CN_COLON || code[i] == CN_SEMICOLON || code[i] == CN_FULL_STOP)) {
      const bool prevOk = i == 0 || v.Plain(i - 1) >= 0;
      const bool nextOk = last || v.Plain(i + 1) >= 0;
      if (prevOk && nextOk && N > 1) {
        const uint16_t to = code[i] == CN_COLON ? ':' : code[i] == CN_SEMICOLON ? ';' : '.';
        code[i] = (uint16_t)(CN_SINGLE_BYTE + to);
      }
    }
    if (code[i] == CN_POINT_FULL && v.SbDigit(i - 1) && v.SbDigit(i + 1)) code[i] = CN_SINGLE_BYTE + '.';
    if (!last && code[i] == CN_QUOTE_L && code[i + 1] == CN_QUOTE_L) {
      code[i] = CN_DQUOTE_L;
      code[i + 1] = PLACEHOLDER;
    }
    if (!last && code[i] == CN_QUOTE_R && code[i + 1] == CN_QUOTE_R) {
      code[i] = CN_DQUOTE_R;
      code[i + 1] = PLACEHOLDER;
    }
    auto set = [&](char c) { code[i] = (uint16_t)(CN_SINGLE_BYTE + c); };
    int c = v.Plain(i);
    if (c >= 0) {
      if ((c == 'l' || c == 'I') && v.SbDigit(i + 1) && (i == 0 || (v.Plain(i - 1) >= 0 && !v.SbLetter(i - 1)))) set('1');
      c = v.Plain(i);
      if (c == '0' && v.SbUpper(i - 1) && v.SbUpper(i + 1)) set('O');
      c = v.Plain(i);
      if (c == 'g' && v.SbDigit(i - 1) && v.SbDigit(i + 1)) set('9');
      if (c == 'B' && v.SbDigit(i - 1) && v.SbDigit(i + 1)) set('8');
      if ((c == 'z' || c == 'Z') && v.SbDigit(i - 1) && v.SbDigit(i + 1)) set('2');
      c = v.Plain(i);
      if (i > 0 && !last && c == '0' && v.SbLower(i - 1) && v.SbLetter(i + 1) && v.NoSpace(i) && v.NoSpace(i + 1))
        set('o');
      c = v.Plain(i);
      if (i > 0 && !last && c == '1' && v.SbLower(i - 1) && v.SbLower(i + 1) && v.NoSpace(i) && v.NoSpace(i + 1))
        set('l');
      c = v.Plain(i);
      if (i >= 2 && c == '1' && v.SbLetter(i - 1) && v.SbLetter(i - 2) && v.Plain(i + 1) >= 0 && !v.SbDigit(i + 1) &&
          v.Plain(i + 1) != '.')
        set('l');
      c = v.Plain(i);
      if ((c == 'o' || c == 'O') &&
          ((v.SbDigit(i + 1) && v.NoSpace(i + 1)) || (v.SbDigit(i - 1) && v.NoSpace(i))))
        set('0');
      c = v.Plain(i);
      if ((c == 'x' || c == 'X') && v.Digit(i - 1) && v.Digit(i + 1)) code[i] = CN_CLASS_TIMES;
    }
    c = v.Plain(i);
    if (hasChinese && c == '!') code[i] = CN_EXCLAIM;
    if (hasChinese && c == '?') code[i] = CN_QUESTION;
    if (hasChinese && i > 0 && !last && c == ':' && !v.DigitOrLetter(i - 1) && !v.DigitOrLetter(i + 1) &&
        !v.OpensCommand(i, sH))
      code[i] = CN_COLON;
    // The comma of an option list is half-width whichever class the Chinese classifier gave its ink.
    const bool optionList = (c == ',' || code[i] == CN_COMMA_FULL || code[i] == CN_COMMA_HALF) &&
                            v.BetweenOptions(i);
    if (optionList) code[i] = CN_SINGLE_BYTE + ',';
    c = v.Plain(i);
    if (hasChinese && i > 0 && c == ',' && !optionList &&
        (chineseDominated || (!last && !v.DigitOrLetter(i + 1)) || (last && !v.DigitOrLetter(i - 1))))
      code[i] = CN_COMMA_FULL;
    c = v.Plain(i);
    if (status != 0 && c == ',' && !optionList) {
      const bool betweenDigits = v.Digit(i - 1) && v.Digit(i + 1);
      if ((!last && !v.west[i + 1] && !betweenDigits) ||
          (last && i > 0 && !v.west[i - 1] && !v.Digit(i - 1)))
        code[i] = CN_COMMA_FULL;
    }
    c = v.Plain(i);
    if (status != 0 && last && i > 0 && (c == '0' || c == 'O' || c == 'Q' || c == 'c' || c == 'o') &&
        (v.west[i] || v.ChineseClass(i - 1)) && v.ch[i]->bottom - v.ch[i]->top <= sH &&
        v.ch[i]->right - v.ch[i]->left <= sW)
      code[i] = CN_FULL_STOP;
    if (!last && IsQuoteMark(code[i]) && IsQuoteMark(code[i + 1])) {
      const _charinfocn* a = v.ch[i];
      const _charinfocn* b = v.ch[i + 1];
      if ((a->top - line->top) * 10 < H && llabs(a->top - b->top) * 10 < H && H > 2 * (a->bottom - a->top + 1) &&
          (line->bottom - b->bottom) * 10 > H && (line->bottom - a->bottom) * 10 > H) {
        const bool closing = v.ChineseClass(i - 1) && !(i + 2 < N && code[i + 2] >= CN_ASCII_FIRST);
        code[i] = closing ? (uint16_t)CN_DQUOTE_R : (uint16_t)(CN_SINGLE_BYTE + '"');
        code[i + 1] = PLACEHOLDER;
      }
    }
  }
  for (int i = 0; i < N; ++i) v.ch[i]->code[0] = code[i];
  for (int i = 0; i + 1 < N; ++i) {
    if (code[i] == PLACEHOLDER || code[i + 1] != PLACEHOLDER) continue;
    _charinfocn* a = v.ch[i];
    const _charinfocn* b = v.ch[i + 1];
    if (b->top < a->top) a->top = b->top;
    a->right = b->right;
    if (b->bottom > a->bottom) a->bottom = b->bottom;
  }
  for (int i = 0; i < N; ++i)
    if (code[i] == PLACEHOLDER) {
      DelCharInfoNode(line, v.ch[i]);
      --line->count;
    }
}

}  // namespace

void TotalPostProcess_NUMENG(_regioninfocn* regions, int meanHeight, int meanWidth, int status) {
  const int sH = meanHeight < 39 ? meanHeight / 3 + 3 : 15;
  const int sW = meanWidth < 39 ? meanWidth / 3 + 3 : 15;
  for (_regioninfocn* r = regions; r; r = r->next)
    for (_lineinfocn* l = r->lines; l; l = l->next) {
      const int n = CountCharNum(l->chars);
      if (n == 0) continue;
      LineView v = {n, (uint16_t*)malloc(sizeof(uint16_t) * (size_t)n), (uint8_t*)malloc((size_t)n),
                    (_charinfocn**)malloc(sizeof(_charinfocn*) * (size_t)n)};
      if (!v.code || !v.west || !v.ch) {
        free(v.code), free(v.west), free(v.ch);
        return;
      }
      int i = 0;
      for (_charinfocn* c = l->chars; c; c = c->next, ++i) {
        v.code[i] = c->code[0];
        v.west[i] = (c->flags & CN_WESTERN_READ) ? 1 : 0;
        v.ch[i] = c;
      }
      PostProcessLine(l, v, sH, sW, status);
      free(v.code), free(v.west), free(v.ch);
    }
}
