// Word breaks settled with the word list after the last spacing: the spacing decides by gaps alone, and
// on faces set loosely the widest letter gaps of a line (stem to stem, 'u b', 'a r') come near its
// narrowest spaces, while a comma or an overhanging 'f' narrows a space to a letter gap. Where the
// gap is doubtful, the words on either side decide: two pieces that are no words but one together are
// one word, a piece that is no word but two words at its widest gap is two, and punctuation never
// stands apart from the word it closes or opens.
#include <stdlib.h>
#include <string.h>

#include "dict_correction.h"
#include "eng20_engine.h"
#include "line_finding.h"
#include "post_process.h"
#include "word_list.h"

namespace {

const int kLongestWord = 40;  // letters looked up at most, in bytes

inline int Code(const _charinfo* c) { return c->code[0]; }
bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsLetter(int c) { return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlnum(int c) { return IsLetter(c) || IsDigit(c); }
// Marks that close the word before them and those that open the word after them. Straight quotes do
// either, so they count only where the side they stand on says so (see JoinPunctuation).
bool Closes(int c) {
  return c == ')' || c == ']' || c == '}' || c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?' ||
         c == 0x92 || c == 0x94;
}
bool Opens(int c) { return c == '(' || c == '[' || c == '{' || c == 0x91 || c == 0x93; }
bool StraightQuote(int c) { return c == '"' || c == '\''; }

int Gap(const _charinfo* a, const _charinfo* b) { return b->box.left - a->box.right - 1; }

_charinfo* LastChar(_wordinfo* w) {
  _charinfo* c = w->chars;
  while (c && c->next) c = c->next;
  return c;
}

// The gaps of one line: between letters and digits inside its words, and between its words, in columns.
struct LineGaps {
  int letter = 0;  // median letter gap (below 0 where sloped letters overlap)
  int space = 0;   // median space
  bool letters = false, spaces = false;  // at least 4 letter gaps, at least 2 spaces
  // Half way between the two medians: a gap below it is nearer the letter gaps.
  int Middle() const { return (letter + space + 1) / 2; }
  bool Known() const { return letters && spaces && space > letter; }
};

bool MeasureLine(const _lineinfo* line, LineGaps* gaps) {
  int letters = 0, spaces = 0;
  for (const _wordinfo* w = line->words; w; w = w->next) {
    letters += w->charCount;
    ++spaces;
  }
  int* v = (int*)malloc(sizeof(int) * (size_t)(letters + spaces + 2));
  if (!v) return false;
  int n = 0;
  for (const _wordinfo* w = line->words; w; w = w->next)
    for (const _charinfo* c = w->chars; c && c->next; c = c->next)
      if (IsAlnum(Code(c)) && IsAlnum(Code(c->next)) && n < letters + spaces) v[n++] = Gap(c, c->next);
  if (n >= 4) {
    gaps->letter = PostProc_MedianOf(v, n);
    gaps->letters = true;
  }
  n = 0;
  for (const _wordinfo* w = line->words; w && w->next; w = w->next) {
    const _charinfo* last = w->chars;
    while (last && last->next) last = last->next;
    if (last && w->next->chars && n < letters + spaces) v[n++] = Gap(last, w->next->chars);
  }
  if (n >= 2) {
    gaps->space = PostProc_MedianOf(v, n);
    gaps->spaces = true;
  }
  free(v);
  return true;
}

// The letters of chars[from, to) into `text`; false when one of them is no letter or there are too
// many.
bool Letters(_charinfo* const* chars, int from, int to, char* text) {
  if (to - from <= 0 || to - from > kLongestWord) return false;
  for (int i = from; i < to; ++i) {
    if (!IsLetter(Code(chars[i]))) return false;
    text[i - from] = (char)Code(chars[i]);
  }
  text[to - from] = 0;
  return true;
}

// A word of the list by itself; pieces are not asked through the stemmer, whose forms make pieces
// such as "softwa" look like words, but a whole may be a form of a listed word ("conditions").
bool IsWord(TGlobalData* g, const char* text, int n) {
  if (n == 1) return text[0] == 'a' || text[0] == 'A' || text[0] == 'I';
  return IsWordTrieCreator(g->wordList, text, n) == 1;
}
bool IsWordForm(TGlobalData* g, const char* text, int n) {
  if (IsWord(g, text, n)) return true;
  char small[2 * kLongestWord + 1];  // the stemmer knows no capitals
  if (n > 2 * kLongestWord) return false;
  for (int i = 0; i < n; ++i) small[i] = (char)(text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]);
  small[n] = 0;
  return FindWordENGDict(g->wordList, small, n) == 1;
}

// The characters of a word in an array (at most `most`); their number.
int CharsOf(_wordinfo* w, _charinfo** chars, int most) {
  int n = 0;
  for (_charinfo* c = w->chars; c && n < most; c = c->next) chars[n++] = c;
  return n;
}

// The stretch of letters of a word between its leading opening marks and its trailing closing ones.
struct Core {
  int from = 0, to = 0;
};
Core CoreOf(_charinfo* const* chars, int n) {
  Core k{0, n};
  while (k.from < n && !IsAlnum(Code(chars[k.from]))) ++k.from;
  while (k.to > k.from && !IsAlnum(Code(chars[k.to - 1]))) --k.to;
  return k;
}

void Join(_lineinfo* line, _wordinfo* a) {
  _wordinfo* b = a->next;
  LastChar(a)->next = b->chars;
  a->charCount = (int16_t)(a->charCount + b->charCount);
  a->box.top = (int16_t)min(a->box.top, b->box.top);
  a->box.bottom = (int16_t)max(a->box.bottom, b->box.bottom);
  a->box.right = (int16_t)max(a->box.right, b->box.right);
  a->next = b->next;
  b->chars = nullptr;
  b->next = nullptr;
  DeleteWord(b);
  --line->wordCount;
}

// Parts w after its k-th character; false when the new word cannot be had.
bool Split(_lineinfo* line, _wordinfo* w, _charinfo** chars, int n, int k) {
  _wordinfo* rest = (_wordinfo*)calloc(1, sizeof(_wordinfo));
  if (!rest) return false;
  WORDINFOInit(rest);
  rest->flags = w->flags;
  rest->styleVote2 = w->styleVote2;
  rest->spaceCount = 1;
  rest->chars = chars[k];
  rest->charCount = (int16_t)(n - k);
  rest->box = chars[k]->box;
  for (int i = k; i < n; ++i) {
    rest->box.top = (int16_t)min(rest->box.top, chars[i]->box.top);
    rest->box.bottom = (int16_t)max(rest->box.bottom, chars[i]->box.bottom);
    rest->box.right = (int16_t)max(rest->box.right, chars[i]->box.right);
  }
  chars[k - 1]->next = nullptr;
  w->charCount = (int16_t)k;
  w->box.right = chars[k - 1]->box.right;
  w->box.top = chars[0]->box.top;
  w->box.bottom = chars[0]->box.bottom;
  for (int i = 0; i < k; ++i) {
    w->box.top = (int16_t)min(w->box.top, chars[i]->box.top);
    w->box.bottom = (int16_t)max(w->box.bottom, chars[i]->box.bottom);
  }
  rest->next = w->next;
  w->next = rest;
  ++line->wordCount;
  return true;
}

// Punctuation that stands alone beside a word nearer the line's letter gaps than its spaces belongs to it: a
// piece of closing marks after a word ("Program \"", "you )", "author 's"), a piece of opening marks
// before one ("( You", "\" Work"). A straight quote closes when the line before it holds an odd
// number of its kind, else it opens; `quotesBefore` counts them in the words before the piece a.
int Quotes(_charinfo* const* chars, int n);
bool JoinPunctuation(_charinfo* const* a, int na, _charinfo* const* b, int nb, int quotesBefore, bool english) {
  const bool quoteOpen = ((quotesBefore + Quotes(a, na)) & 1) != 0;
  bool closing = IsAlnum(Code(a[na - 1]));
  for (int i = 0; i < nb && closing; ++i) {
    const int c = Code(b[i]);
    // French sets a blank before the high marks.
    const bool high = c == ':' || c == ';' || c == '!' || c == '?';
    closing = (Closes(c) && (english || !high)) || (StraightQuote(c) && (c == '\'' || quoteOpen));
  }
  // The possessive of a word: an apostrophe and an 's'.
  if (!closing && nb == 2 && IsAlnum(Code(a[na - 1])) && (Code(b[0]) == '\'' || Code(b[0]) == 0x92) &&
      Code(b[1]) == 's')
    closing = true;
  if (closing) return true;
  bool opening = IsAlnum(Code(b[0]));
  for (int i = 0; i < na && opening; ++i) {
    const int c = Code(a[i]);
    opening = Opens(c) || (c == '"' && (quotesBefore & 1) == 0);
  }
  return opening;
}

// Where a piece holds "://", the index of its ':' ; -1 when it holds none.
int SchemeEnd(_charinfo* const* chars, int n) {
  for (int i = 0; i + 2 < n; ++i)
    if (Code(chars[i]) == ':' && Code(chars[i + 1]) == '/' && Code(chars[i + 2]) == '/') return i;
  return -1;
}

// The pieces of an address: a piece holding "://" or starting "www." takes the piece after it, and
// a scheme's letters take the "s://" or "://" after them ("http s://", "www.d ebia n.org/d oc/"). An
// address holds no space.
bool JoinAddress(_charinfo* const* a, int na, _charinfo* const* b, int nb) {
  const int last = Code(a[na - 1]), first = Code(b[0]);
  if (!(IsAlnum(first) || first == '/' || first == '.' || first == ':')) return false;
  const bool www = na >= 4 && (Code(a[0]) | 32) == 'w' && (Code(a[1]) | 32) == 'w' && (Code(a[2]) | 32) == 'w' &&
                   Code(a[3]) == '.';
  if ((SchemeEnd(a, na) >= 0 || www) && last != ',' && last != ';' && last != ')' && last != '>' && last != '"')
    return first != ':';
  if (!IsLetter(last) || na > 5) return false;
  for (int i = 0; i < na; ++i)
    if (!IsLetter(Code(a[i]))) return false;
  return SchemeEnd(b, nb) == 0 || (nb > 3 && Code(b[0]) == 's' && SchemeEnd(b, nb) == 1);
}

// The scheme of an address as printed: the templates read the t's of "http" as f's ("hffps://").
void MendScheme(_charinfo* const* chars, int n) {
  const int end = SchemeEnd(chars, n);
  if (end != 4 && end != 5) return;
  static const char* const kSchemes[] = {"http", "https"};
  const char* scheme = kSchemes[end - 4];
  for (int i = 0; i < end; ++i) {
    const int c = Code(chars[i]), want = scheme[i];
    if (c != want && !(want == 't' && c == 'f')) return;
  }
  for (int i = 0; i < end; ++i) chars[i]->code[0] = (uint16_t)scheme[i];
}

// Straight double quotes of a word.
int Quotes(_charinfo* const* chars, int n) {
  int q = 0;
  for (int i = 0; i < n; ++i) q += Code(chars[i]) == '"';
  return q;
}

// Two pieces whose letters are no words each but one word together ("Pu blic", "CONDI TIONS").
bool JoinLetters(TGlobalData* g, _charinfo* const* a, int na, _charinfo* const* b, int nb) {
  const Core ka = CoreOf(a, na), kb = CoreOf(b, nb);
  if (ka.to != na || kb.from != 0) return false;  // punctuation at the break
  char left[kLongestWord + 1], right[kLongestWord + 1], both[2 * kLongestWord + 1];
  if (!Letters(a, ka.from, ka.to, left) || !Letters(b, kb.from, kb.to, right)) return false;
  const int nl = ka.to - ka.from, nr = kb.to - kb.from;
  if (IsWord(g, left, nl) && IsWord(g, right, nr)) return false;
  memcpy(both, left, (size_t)nl);
  memcpy(both + nl, right, (size_t)nr);
  return IsWordForm(g, both, nl + nr);
}

// A piece that the word list joins to the small letters before it got its case alone, where a sloped
// y as tall as a capital told none ("librar" and "Y,"): a capital that begins it, with nothing but
// small letters or closing marks after, is small as the word's letters before it are.
void LowerCapitalAtBreak(const _charinfo* before, _charinfo* const* b, int nb) {
  if (!(Code(before) >= 'a' && Code(before) <= 'z') || !(Code(b[0]) >= 'A' && Code(b[0]) <= 'Z')) return;
  for (int i = 1; i < nb; ++i)
    if (!(Code(b[i]) >= 'a' && Code(b[i]) <= 'z') && !Closes(Code(b[i]))) return;
  b[0]->code[0] = (uint16_t)(Code(b[0]) + 32);
}

// The blank after an upright f over the rows it and the next glyph both have ink in: wider than the gap
// of their boxes where the f's hook overhangs the space ("of the"). Sloped letters lean over their
// neighbours' rows by their slant, so their boxes' gap stands.
int InkGap(TGlobalData* g, const _charinfo* a, const _charinfo* b) {
  const int boxes = Gap(a, b);
  if (!g->pageImage || Code(a) != 'f' || (a->flags & 1) || (b->flags & 1)) return boxes;
  int narrowest = -1;
  const int top = a->box.top > b->box.top ? a->box.top : b->box.top;
  const int bottom = a->box.bottom < b->box.bottom ? a->box.bottom : b->box.bottom;
  for (int y = top; y <= bottom; ++y) {
    int right = -1, left = -1;
    for (int x = a->box.right; x >= a->box.left && right < 0; --x)
      if (ENG20GetImgPixel(g->pageImage, g->pageWidth, g->pageHeight, x, y)) right = x;
    for (int x = b->box.left; x <= b->box.right && left < 0; ++x)
      if (ENG20GetImgPixel(g->pageImage, g->pageWidth, g->pageHeight, x, y)) left = x;
    if (right < 0 || left < 0) continue;
    if (narrowest < 0 || left - right - 1 < narrowest) narrowest = left - right - 1;
  }
  return narrowest > boxes ? narrowest : boxes;
}

// Where a word is no word but words at its gaps nearer the line's spaces than its letter gaps
// ("ofthe", "allits", "specialdangerthat"), the index of the first character of the second; 0 when it
// stays whole.
int SplitLetters(TGlobalData* g, _charinfo* const* chars, int n, const LineGaps& gaps) {
  const Core k = CoreOf(chars, n);
  char text[kLongestWord + 1];
  if (k.to - k.from < 3 || !Letters(chars, k.from, k.to, text)) return 0;
  const int len = k.to - k.from;
  if (IsWordForm(g, text, len)) return 0;
  // Cut at every such gap...
  int first = 0, start = 0;
  bool words = true;
  for (int i = k.from + 1; i <= k.to && words; ++i) {
    if (i < k.to && InkGap(g, chars[i - 1], chars[i]) < gaps.Middle()) continue;
    const int end = i - k.from;
    if (end < len && first == 0) first = i;
    words = IsWord(g, text + start, end - start);
    start = end;
  }
  if (words) return first;
  // ...or at the widest alone, when it is wider than every other.
  int widest = -1, at = 0, second = -1;
  for (int i = k.from + 1; i < k.to; ++i) {
    const int gap = InkGap(g, chars[i - 1], chars[i]);
    if (gap > widest) {
      second = widest;
      widest = gap;
      at = i;
    } else if (gap > second) {
      second = gap;
    }
  }
  if (widest < gaps.Middle() || widest <= second) return 0;
  const int head = at - k.from;
  return IsWord(g, text, head) && IsWord(g, text + head, len - head) ? at : 0;
}

// A comma or semicolon followed at once by a letter or digit, or a period by a capital word, at a gap
// nearer the line's spaces than its letter gaps: the space after the mark was narrowed below the
// spacing's threshold by the mark's small ink.
int SplitAfterComma(_charinfo* const* chars, int n, const LineGaps& gaps) {
  for (int i = 1; i + 1 < n; ++i) {
    const int c = Code(chars[i]);
    if (!IsAlnum(Code(chars[i - 1])) && Code(chars[i - 1]) != ')') continue;
    const int next = Code(chars[i + 1]);
    const int gap = Gap(chars[i], chars[i + 1]);
    if (c == ',' || c == ';') {
      // Nearer the line's spaces than its letter gaps: a list written without blanks
      // ("mode,ownership,timestamps", "1,000") keeps the gap a comma leaves.
      if ((IsLetter(next) || IsDigit(next)) && gap >= gaps.Middle()) return i + 1;
    } else if (c == '.' && next >= 'A' && next <= 'Z' && gap >= gaps.Middle() &&
               ((Code(chars[i - 1]) >= 'a' && Code(chars[i - 1]) <= 'z') ||
                (i + 2 < n && Code(chars[i + 2]) >= 'a' && Code(chars[i + 2]) <= 'z'))) {
      // A capital initial or numeral after the period ("U.S.", "I.II.") keeps it.
      return i + 1;
    }
  }
  return 0;
}

// A fixed-pitch line sets a space as a blank cell, which a mark's narrow ink widens or narrows: its
// spacing has settled by cells already, and a mark spaced off there was typed so.
bool SetInCells(const _lineinfo* line) { return WordsCellPitch(line) > 0; }

void SettleLine(_lineinfo* line, TGlobalData* g) {
  LineGaps gaps;
  if (!MeasureLine(line, &gaps) || !gaps.Known()) return;
  // The word list is English: with a further language loaded, its words are no measure of a break
  // ("des sus" would part where English knows both halves).
  const bool cells = SetInCells(line), english = EnglishOnly(g);
  _charinfo* a[2 * kLongestWord];
  _charinfo* b[2 * kLongestWord];
  for (_wordinfo* w = line->words; w; w = w->next) {
    // Parts first, so that the pieces can join their neighbours.
    for (int guard = 0; guard < 4; ++guard) {
      const int n = CharsOf(w, a, 2 * kLongestWord);
      if (n != w->charCount) break;
      int k = SplitAfterComma(a, n, gaps);
      if (!k && english) k = SplitLetters(g, a, n, gaps);
      if (!k || !Split(line, w, a, n, k)) break;
    }
  }
  int quotes = 0;  // straight double quotes of the words before w
  for (_wordinfo* w = line->words; w && w->next;) {
    _wordinfo* next = w->next;
    const int na = CharsOf(w, a, 2 * kLongestWord), nb = CharsOf(next, b, 2 * kLongestWord);
    if (na == 0 || nb == 0 || na != w->charCount || nb != next->charCount) {
      quotes += Quotes(a, na);
      w = next;
      continue;
    }
    const int gap = Gap(a[na - 1], b[0]);
    const bool near = gap < gaps.Middle() + 1;
    const bool join = (!cells && near && JoinPunctuation(a, na, b, nb, quotes, english)) ||
                      (near && JoinAddress(a, na, b, nb));
    const bool letters = !join && english && near && JoinLetters(g, a, na, b, nb);
    if (join || letters) {
      if (letters) LowerCapitalAtBreak(a[na - 1], b, nb);
      Join(line, w);  // w may join the next one too
    } else {
      MendScheme(a, na);
      quotes += Quotes(a, na);
      w = next;
    }
  }
}

}  // namespace

void PostProc_DictSpacing(_regioninfo* regions, TGlobalData* g) {
  if (!g || !g->wordList) return;
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* line = r->lines; line; line = line->next) SettleLine(line, g);
}
