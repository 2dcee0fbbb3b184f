// Output codes of the Chinese chain: classes and flagged Western bytes to GBK (CP936) or Big5 (CP950)
// codes, a two-byte code with its lead byte in the low byte, a one-byte code as it is.
#include <ctype.h>
#include <stddef.h>
#include <string.h>

#include "chinese_driver.h"
#include "chrec_cnrecog.h"
#include "mixenglish.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

enum { kUnknown = '?', kBeyondClasses = '~' };

// A mark settled full-width between the post-steps and the conversion: this + its ASCII byte, a
// value no class and no flagged byte takes. A cell of at least FULL_CELL_TENTHS tenths of the line
// height is a full-width mark's, and so is blank room of HALF_ROOM_TENTHS of the line's character
// size on its open side.
enum : uint16_t { kFullWidthMark = 0x7000 };
enum { FULL_CELL_TENTHS = 8, HALF_ROOM_TENTHS = 5, LATIN_CELL_TENTHS = 10, EM_SAMPLES = 64, MAX_OPEN_BRACKETS = 8 };

// Unicode values of the code page 1252 bytes 0x80..0x9F (0 where the code page has none); the bytes
// from 0xA0 on are Latin-1.
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Big5 has no simplified-only forms: such a class goes out as the first traditional class that folds
// to it (wrong where one simplified form stands for several, as 发 for 發 and 髮); 0 when none does.
uint16_t TraditionalFormCode(int cls) {
  for (int i = 0; i < MP50_FT2JT_COUNT; ++i)
    if (FT2JTcontCode[i] == cls && MP50_FT2JT_FIRST + i != cls) {
      const uint16_t code = EOCR_GetBig5Code(MP50_FT2JT_FIRST + i);
      if (code != 0) return code;
    }
  return 0;
}

uint16_t ClassCode(int cls, bool big5) {
  if (!big5) return EOCR_GetGBKCode(cls);
  const uint16_t code = EOCR_GetBig5Code(cls);
  return code != 0 ? code : TraditionalFormCode(cls);
}

// A Unicode character in the output code page, through the class that reads it; 0 when none does.
uint16_t CodeOfUnicode(uint16_t u, bool big5) {
  if (u == 0) return 0;
  for (int c = 0; c < MP50_CLASS_COUNT; ++c)
    if (g_pwmp50ChnUni[c] == u) {
      const uint16_t code = ClassCode(c, big5);
      if (code != 0) return code;
    }
  return 0;
}

// Output code of one chain code; *missing is raised for a class without an output code.
uint16_t OutputCode(uint16_t code, bool big5, int* missing) {
  if (code < MP50_CLASS_COUNT) {
    const uint16_t out = ClassCode(code, big5);
    if (out != 0) return out;
    ++*missing;
    return kUnknown;
  }
  if (code < CN_FLAGGED) return kBeyondClasses;
  const int b = code - CN_FLAGGED;
  if (b > 0xFF) return kBeyondClasses;
  // The Western engine's four symbols outside code page 1252 (euro, per mille, fullwidth yen, numero);
  // the lead byte is stored low.
  switch (b) {
    case 0x80: return big5 ? 0xE1A3 : 0x0080;
    case 0x89: return big5 ? 0x4DA2 : 0xEBA1;
    case 0x81: return big5 ? 0x44A2 : 0xA4A3;
    case 0x8D: return big5 ? 0xD2C8 : 0xEDA1;
    default: break;
  }
  if (b < 0x80) return (uint16_t)b;
  // Any other byte from 0x80 on would stand bare and be read as a lead byte: its character goes out
  // in the output code page, or '?'.
  const uint16_t u = b < 0xA0 ? kCp1252High[b - 0x80] : (uint16_t)b;
  const uint16_t out = CodeOfUnicode(u, big5);
  return out != 0 ? out : (uint16_t)kUnknown;
}

// Marks the classifier reads alike in both widths (a full-width mark is the same glyph in a cell as
// wide as a character) and their full-width codes, lead byte low: GBK, Big5.
struct WideMark {
  uint8_t ascii;
  uint16_t gbk, big5;
};
const WideMark kWideMarks[] = {{',', 0xACA3, 0x41A1}, {':', 0xBAA3, 0x47A1}, {';', 0xBBA3, 0x46A1},
                               {'(', 0xA8A3, 0x5DA1}, {')', 0xA9A3, 0x5EA1}, {'!', 0xA1A3, 0x49A1},
                               {'?', 0xBFA3, 0x48A1}};

// The half-width mark a code reads as (class or flagged byte), 0 for any other code.
uint8_t MarkOf(uint16_t code) {
  uint16_t b = 0;
  if (code >= CN_FIRST_SYMBOL_CLASS && code <= CN_FIRST_SYMBOL_CLASS + 93) b = (uint16_t)(code - CN_FIRST_SYMBOL_CLASS + '!');
  else if (code >= CN_FLAGGED && code < CN_FLAGGED + 0x80) b = (uint16_t)(code - CN_FLAGGED);
  for (const WideMark& m : kWideMarks)
    if (m.ascii == b) return m.ascii;
  return 0;
}

bool IsSpace(const _indexchar* c) { return c->idx.code[0] == CN_SPACE_CODE; }

// A Chinese character, a mark of the Chinese symbol classes, or a mark whose width is yet to be
// settled (in "（一二）：" the bracket's neighbour is such a mark).
bool ChineseSide(const _indexchar* c) {
  if (!c) return false;
  const uint16_t code = c->idx.code[0];
  return code < CN_FIRST_SYMBOL_CLASS || (code >= 9672 && code < MP50_CLASS_COUNT) || MarkOf(code) != 0 ||
         (code >= kFullWidthMark && code < kFullWidthMark + 0x80);
}

// A mark of the Chinese symbol classes (。、“ and the like), or one already settled full-width.
bool ChineseMark(const _indexchar* c) {
  if (!c) return false;
  const uint16_t code = c->idx.code[0];
  return (code >= 9672 && code < MP50_CLASS_COUNT) || (code >= kFullWidthMark && code < kFullWidthMark + 0x80);
}

// Whether the mark c of a Chinese line is printed full-width. A closing bracket right after a Chinese
// mark is, wherever it stands ("它。）如果": the typesetter squeezes the two marks into one cell, and no
// half-width bracket closes after 。). Between two Chinese characters a comma, colon or semicolon is,
// and for the other marks the cell (the room between the ink of its neighbours, along the line)
// decides: a full-width mark has a character's width to itself, a half-width one about half of it.
// Beside a Latin word, whose space would widen the cell, the room on the Chinese side does: a
// full-width mark leaves half a character blank on the side away from its ink ('(' sits at the right
// of its cell, the others at the left). At a line's end a comma, colon, semicolon, exclamation or
// question mark after a Chinese character is full-width (the two widths look alike there); brackets at
// line ends are left to their partners. At a line's start a comma, colon or semicolon before a Chinese
// character is full-width (the mark the line above wrapped over; no Chinese clause opens with a
// half-width one). Beside a Latin word a cell of a whole character with no space in it is a full-width
// mark's too (some faces centre their brackets and colons in the cell); '!' and '?' there may be a
// command's.
// em is the line's character size (LineEm): beside a Latin word the line is taller than it.
bool PrintedFullWidth(const _indexchar* prev, const _indexchar* c, const _indexchar* next, uint8_t mark, int em,
                      bool spaced) {
  const bool chineseBefore = ChineseSide(prev), chineseAfter = ChineseSide(next);
  if (em <= 0 || c->idx.wLineHeight == 0 || (!chineseBefore && !chineseAfter)) return false;
  if (mark == ')' && ChineseMark(prev)) return true;
  // So is one between a Chinese character and a Chinese mark ("进程）：", "键），"): the typesetter
  // squeezes the two marks into one cell there as well.
  if (mark == ')' && prev && prev->idx.code[0] < CN_FIRST_SYMBOL_CLASS && ChineseMark(next)) return true;
  // A comma, colon or semicolon after a Chinese character before a curly opening quote that the
  // Western reading gave a quoted Latin word ("目录：“/var/cache"): Chinese text sets the
  // full-width mark there, and the quote's own narrow cell tells nothing.
  if ((mark == ',' || mark == ':' || mark == ';') && prev && next && chineseBefore && !ChineseMark(prev) &&
      (next->idx.code[0] == CN_FLAGGED + 0x91 || next->idx.code[0] == CN_FLAGGED + 0x93))
    return true;
  if (prev && next && chineseBefore && chineseAfter) {
    // Chinese text sets no half-width comma, colon or semicolon between two characters, but
    // typesetters squeeze a full-width one into half a cell. ('!' and '?' may be a command's own.)
    if (mark == ',' || mark == ':' || mark == ';') return true;
    const int cell = next->idx.wLeft - (prev->idx.wLeft + prev->idx.sWidth);
    return 10 * cell >= FULL_CELL_TENTHS * c->idx.wLineHeight;
  }
  if (prev && next) {
    const int room = mark == '(' ? (chineseBefore ? c->idx.wLeft - (prev->idx.wLeft + prev->idx.sWidth) : 0)
                                 : (chineseAfter ? next->idx.wLeft - (c->idx.wLeft + c->idx.sWidth) : 0);
    const int cell = next->idx.wLeft - (prev->idx.wLeft + prev->idx.sWidth);
    const bool commandsOwn = mark == '!' || mark == '?';
    // A bracket between a Latin word and Chinese text ("latin1（iso-8859-1）编码", "第二版（Prentice
    // Hall）") in a face that centres it leaves room on both sides, which the line's spacing may have
    // taken for a word space: its cell, measured across that space, still tells.
    const bool besideChinese = (mark == ')' && chineseAfter) || (mark == '(' && chineseBefore);
    return 10 * room >= HALF_ROOM_TENTHS * em ||
           ((!spaced || besideChinese) && !commandsOwn && 10 * cell >= LATIN_CELL_TENTHS * em);
  }
  if (prev && !next) return mark != '(' && mark != ')' && chineseBefore;
  if (!prev && next) return (mark == ',' || mark == ':' || mark == ';') && chineseAfter;
  return false;
}

// The character size of the line that begins at first: the median of the larger box side of its
// Chinese characters (at most EM_SAMPLES of them). The line height is no measure of it in a line
// with Latin words, whose ascenders and descenders reach beyond the characters; it stands in only
// for a line without Chinese characters.
int LineEm(const _indexchar* first) {
  int sides[EM_SAMPLES];
  int n = 0;
  for (const _indexchar* c = first; c && c->idx.bLineNo == first->idx.bLineNo && n < EM_SAMPLES; c = c->next) {
    if (IsSpace(c) || c->idx.code[0] >= CN_FIRST_SYMBOL_CLASS) continue;
    const int side = c->idx.sWidth > c->idx.sHeight ? c->idx.sWidth : c->idx.sHeight;
    int at = n++;
    for (; at > 0 && sides[at - 1] > side; --at) sides[at] = sides[at - 1];
    sides[at] = side;
  }
  return n > 0 ? sides[n / 2] : first->idx.wLineHeight;
}

// Whether a Western '.', or a round 'o', 'O', '0' or '@', of a line with Chinese characters is the
// ring of a Chinese full stop that the Western reading took for its own mark ("dpkg(8)。",
// "/target”。"): a ring about a third of the character size em, as wide as tall, whose foot lies
// below the line's middle (it sits at the line's foot, or in the middle of its cell where the face
// centres it, as faces for Taiwan do), and that ends a clause: after a Chinese character or a closing
// bracket or quote, before a Chinese character or mark, or at the line's end. The line's Latin period
// is a dot of at most a fifth of em, but a scan swells the point of "file.txt", so a ring between two
// Latin characters stays. The round Latin characters stand at least as tall as the run's small
// letters, whose median height is xHeight (0 when the line has too few of them to tell, and a round
// character stays then).
bool FullStopRing(const _indexchar* prev, const _indexchar* c, const _indexchar* next, int em, int xHeight) {
  const uint16_t code = c->idx.code[0];
  const bool round =
      code == CN_FLAGGED + 'o' || code == CN_FLAGGED + 'O' || code == CN_FLAGGED + '0' || code == CN_FLAGGED + '@';
  if (code != CN_FLAGGED + '.' && !round) return false;
  const int w = c->idx.sWidth, h = c->idx.sHeight;
  const int small = w < h ? w : h, large = w < h ? h : w;
  if (em <= 0 || 50 * small < 11 * em || 20 * large > 9 * em || 3 * small < 2 * large) return false;
  const int foot = c->idx.wTop + h - c->idx.wLineTop;
  if (2 * foot <= c->idx.wLineHeight) return false;
  if (round && !(xHeight > 0 && 10 * h < 7 * xHeight)) return false;
  const uint16_t before = prev ? prev->idx.code[0] : 0;
  const bool closes = before == CN_FLAGGED + ')' || before == CN_FLAGGED + ']' || before == CN_FLAGGED + '"' ||
                      before == CN_FLAGGED + '\'' || before == CN_FLAGGED + 0x92 || before == CN_FLAGGED + 0x94;
  return !next || (prev && before < CN_FIRST_SYMBOL_CLASS) || closes || next->idx.code[0] < CN_FIRST_SYMBOL_CLASS ||
         ChineseMark(next);
}

// The median height of the Western small letters without ascenders or descenders on the line that
// begins at first ('o' itself counted), or 0 when it has fewer than three of them.
int LineXHeight(const _indexchar* first) {
  int heights[EM_SAMPLES];
  int n = 0;
  for (const _indexchar* c = first; c && c->idx.bLineNo == first->idx.bLineNo && n < EM_SAMPLES; c = c->next) {
    const int b = c->idx.code[0] - CN_FLAGGED;
    if (c->idx.code[0] < CN_FLAGGED || b < 'a' || b > 'z' || !strchr("acemnorsuvwxz", b)) continue;
    int at = n++;
    for (; at > 0 && heights[at - 1] > c->idx.sHeight; --at) heights[at] = heights[at - 1];
    heights[at] = c->idx.sHeight;
  }
  return n >= 3 ? heights[n / 2] : 0;
}

// Whether the line that begins at first holds a Chinese character (LineEm measures it then).
bool LineHasChinese(const _indexchar* first) {
  for (const _indexchar* c = first; c && c->idx.bLineNo == first->idx.bLineNo; c = c->next)
    if (!IsSpace(c) && c->idx.code[0] < CN_FIRST_SYMBOL_CLASS) return true;
  return false;
}

// The Western full stops of a horizontal block that are rings of Chinese ones become 。, before the
// widths are settled: a bracket before 。 has a Chinese side.
void SettleFullStopRings(BLOCKCHAR* b) {
  if (b->layout != 0) return;
  const _indexchar* prev = nullptr;
  int em = 0, xHeight = 0, line = -1;
  for (_indexchar* c = b->chars; c; c = c->next) {
    if (c->idx.bLineNo != line) {
      line = c->idx.bLineNo, prev = nullptr;
      em = LineHasChinese(c) ? LineEm(c) : 0, xHeight = LineXHeight(c);
    }
    if (IsSpace(c)) continue;
    const _indexchar* next = c->next;
    while (next && IsSpace(next)) next = next->next;
    if (next && next->idx.bLineNo != c->idx.bLineNo) next = nullptr;
    if (FullStopRing(prev, c, next, em, xHeight)) c->idx.code[0] = CN_FULL_STOP;
    prev = c;
  }
}

// 1 for a double quotation mark of either reading (the Western straight or curly byte, or a class),
// 2 for a single one, 0 for any other code.
int QuoteKind(uint16_t code) {
  if (code == CN_FLAGGED + '"' || code == CN_FLAGGED + 0x93 || code == CN_FLAGGED + 0x94 ||
      code == CN_DQUOTE_L || code == CN_DQUOTE_R)
    return 1;
  if (code == CN_FLAGGED + '\'' || code == CN_FLAGGED + 0x91 || code == CN_FLAGGED + 0x92 ||
      code == CN_QUOTE_L || code == CN_QUOTE_R)
    return 2;
  return 0;
}

bool LatinAlnumOrSlash(const _indexchar* c) {
  const int b = c->idx.code[0] - CN_FLAGGED;
  return c->idx.code[0] >= CN_FLAGGED && b < 0x80 && (isalnum(b) || b == '/');
}

bool ChineseCharacterOrMark(const _indexchar* c) { return c->idx.code[0] < CN_FIRST_SYMBOL_CLASS || ChineseMark(c); }

// Whether a quotation mark opens: the curly opening forms, and the straight ones.
bool OpeningOrStraightQuote(uint16_t code) {
  return code == CN_FLAGGED + '"' || code == CN_FLAGGED + '\'' || code == CN_FLAGGED + 0x93 ||
         code == CN_FLAGGED + 0x91 || code == CN_DQUOTE_L || code == CN_QUOTE_L;
}

// A straight quotation mark that the Western reading gave a quoted Latin word which Chinese text
// follows ("挂载到“/target”。", "是“bookworm”）。") is the closing mark ” or ’ the Chinese text sets
// there: it closes a quotation, the last mark of its kind before it on the line having opened one (a
// curly opening mark, or a straight one, whose direction the scan took); it touches the word's last
// letter, digit or '/', and a Chinese character or mark follows it at once, or after a ')' that
// touches both. A closing curly mark before it tells nothing: some texts open with ” too.
void SettleClosingQuotes(BLOCKCHAR* b) {
  uint16_t last[3] = {0, 0, 0};  // the last quotation mark of each kind so far on the line
  const _indexchar* prev = nullptr;
  bool spaceBefore = false;
  int line = -1;
  for (_indexchar* c = b->chars; c; c = c->next) {
    if (c->idx.bLineNo != line) {
      line = c->idx.bLineNo, prev = nullptr, spaceBefore = false;
      last[1] = last[2] = 0;
    }
    if (IsSpace(c)) {
      spaceBefore = true;
      continue;
    }
    const uint16_t code = c->idx.code[0];
    const int kind = QuoteKind(code);
    const _indexchar* next = c->next;
    const bool opened = kind && OpeningOrStraightQuote(last[kind]);
    if (opened && (code == CN_FLAGGED + '"' || code == CN_FLAGGED + '\'') && prev && !spaceBefore &&
        LatinAlnumOrSlash(prev) && next && next->idx.bLineNo == line) {
      const _indexchar* after = next->idx.code[0] == CN_FLAGGED + ')' ? next->next : nullptr;
      if (ChineseCharacterOrMark(next) || (after && after->idx.bLineNo == line && ChineseCharacterOrMark(after)))
        c->idx.code[0] = kind == 1 ? CN_DQUOTE_R : CN_QUOTE_R;
    }
    if (kind) last[kind] = code;
    prev = c;
    spaceBefore = false;
  }
}

// Marks of the block that go out full-width: code[0] turned into kFullWidthMark + the mark. Brackets
// pair by width: a ')' that goes out full-width takes the '(' it closes on its line along, which a
// squeezed page may have left half a character short of its room ("系统（BTS）"), and so does the
// first ')' of the next line for a '(' that ended its line ("在地址（" / "地址范围）不匹配"): a bracket
// at a line's end has no cell of its own to tell its width. The other way round, a ')' that closes a
// full-width '(' of its line goes out full-width: between Latin letters or digits it has no Chinese
// side ("（Prentice Hall）12"), and before a mark the typesetter squeezes it into half a cell
// ("（参见第9.7.3节）。", "（版本2）”").
void SettleMarkWidths(BLOCKCHAR* b) {
  const _indexchar* prev = nullptr;
  // Whether each '(' of the line still open went out full-width, the innermost last (deeper ones
  // are not told apart).
  bool opened[MAX_OPEN_BRACKETS];
  int depth = 0;
  _indexchar* openHalf = nullptr;  // the last '(' of the line, when it stayed half-width
  int em = 0, emLine = -1;
  bool spaceBefore = false;  // a space stands between prev and c
  for (_indexchar* c = b->chars; c; c = c->next) {
    if (c->idx.bLineNo != emLine) em = LineEm(c), emLine = c->idx.bLineNo;
    if (IsSpace(c)) {
      spaceBefore = true;
      continue;
    }
    if (prev && prev->idx.bLineNo != c->idx.bLineNo) {
      const bool openAtLineEnd = openHalf && openHalf == prev;
      prev = nullptr, depth = 0;
      if (!openAtLineEnd) openHalf = nullptr;
    }
    const uint8_t mark = MarkOf(c->idx.code[0]);
    if (mark) {
      const _indexchar* next = c->next;
      bool spaced = spaceBefore;
      for (; next && IsSpace(next); next = next->next) spaced = true;
      if (next && next->idx.bLineNo != c->idx.bLineNo) next = nullptr;
      bool full = PrintedFullWidth(prev, c, next, mark, em, spaced);
      if (mark == ')' && depth > 0) {
        const int at = depth <= MAX_OPEN_BRACKETS ? depth - 1 : -1;
        if (at >= 0 && opened[at]) full = true;
        --depth;
      }
      if (mark == '(') {
        if (depth < MAX_OPEN_BRACKETS) opened[depth] = full;
        ++depth;
        openHalf = full ? nullptr : c;
      }
      if (mark == ')' && full && openHalf) openHalf->idx.code[0] = (uint16_t)(kFullWidthMark + '(');
      if (mark == ')') openHalf = nullptr;
      if (full) c->idx.code[0] = (uint16_t)(kFullWidthMark + mark);
    }
    prev = c;
    spaceBefore = false;
  }
}

uint16_t WideMarkCode(uint16_t code, bool big5) {
  for (const WideMark& m : kWideMarks)
    if (kFullWidthMark + m.ascii == code) return big5 ? m.big5 : m.gbk;
  return (uint16_t)kBeyondClasses;
}

int Convert(tagocrhandle* engine, BLOCKCHAR* list) {
  const bool big5 = engine && engine->nChineseLanguage == 2;
  int missing = 0;
  for (BLOCKCHAR* b = list; b; b = b->next) {
    SettleFullStopRings(b);
    SettleClosingQuotes(b);
    SettleMarkWidths(b);
    for (_indexchar* c = b->chars; c; c = c->next)
      for (int i = 0; i < CN_CANDIDATES && c->idx.code[i] != CN_CODE_END; ++i)
        c->idx.code[i] = i == 0 && c->idx.code[0] >= kFullWidthMark && c->idx.code[0] < kFullWidthMark + 0x80
                             ? WideMarkCode(c->idx.code[0], big5)
                             : OutputCode(c->idx.code[i], big5, &missing);
  }
  return missing;
}

}  // namespace

void ConvertCode(tagocrhandle* engine, BLOCKCHAR* list) { Convert(engine, list); }

int ConvertCodeMissing(tagocrhandle* engine, BLOCKCHAR* list) { return Convert(engine, list); }
