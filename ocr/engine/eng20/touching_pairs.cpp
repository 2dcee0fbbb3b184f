// Pairs of letters that the segmentation handed to the classifier as one piece and that came back as
// one wider letter: two 'l's set close read as 'H' or as an 'n' as tall as the ascenders, an 'r'
// whose arm meets a 'v' as 'w', an 'r' or 't' against a 'y' as 'W', an 'l' and an apostrophe as an
// accented vowel; the 'V' of large sizes that the templates take for a 'Y', the dotless stem an "fi"
// ligature leaves of its 'i', an 'i' without a dot or a pound sign inside a word, which are other
// letters, an 'm' read as the "rn" class, a tall 't' read as an 'f' without its hook and a sloped 'y'
// read as a 'g' with its top open. The templates rank those letters first because the pair's
// outline is theirs but for one stroke; the page's ink shows the stroke that is missing or too much.
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "eng20_engine.h"
#include "line_finding.h"
#include "post_process.h"
#include "word_list.h"

namespace {

const int kLongestWord = 40;

inline int Code(const _charinfo* c) { return c->code[0]; }
bool Lower(int c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }

struct Page {
  const uint8_t* bits;
  int16_t width, height;
  bool Ink(int x, int y) const { return ENG20GetImgPixel(bits, width, height, x, y) != 0; }
};

// Runs of ink of row y between the columns left..right; the longest one's length in *longest.
int RowRuns(const Page& p, int y, int left, int right, int* longest) {
  int runs = 0, length = 0, best = 0;
  for (int x = left; x <= right; ++x) {
    if (p.Ink(x, y)) {
      if (length == 0) ++runs;
      if (++length > best) best = length;
    } else {
      length = 0;
    }
  }
  if (longest) *longest = best;
  return runs;
}

// An 'H' has a bar: some row of its middle half is one run across most of its width. Two 'l's have
// none, nor an 'l' beside an 'i' or 'f' whose foot or arm nearly meets it.
bool HasBar(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1, w = b.right - b.left + 1;
  for (int y = b.top + h / 4; y <= b.bottom - h / 4; ++y) {
    int longest = 0;
    RowRuns(p, y, b.left, b.right, &longest);
    if (10 * longest >= 6 * w) return true;
  }
  return false;
}

// The first ink column of row y inside the box; -1 for an empty row.
int LeftEdge(const Page& p, int y, const _engrect& b) {
  for (int x = b.left; x <= b.right; ++x)
    if (p.Ink(x, y)) return x;
  return -1;
}

// A 'w' begins with a diagonal: its left edge walks right by a quarter of its width from the top of
// the x-height to the baseline. An 'r' stands on a straight stem, so "rv" keeps its left edge.
bool StraightLeftStem(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1, w = b.right - b.left + 1;
  if (h < 8) return false;
  int lo = 1 << 30, hi = -1;
  for (int y = b.top + h / 5; y <= b.bottom - h / 5; ++y) {
    const int x = LeftEdge(p, y, b);
    if (x < 0) return false;
    lo = min(lo, x);
    hi = max(hi, x);
  }
  if (12 * (hi - lo) > w) return false;
  // The stem stands on the baseline at the left edge; a 'w' meets it with its first vertex inside.
  const int foot = LeftEdge(p, b.bottom, b) >= 0 ? LeftEdge(p, b.bottom, b) : LeftEdge(p, b.bottom - 1, b);
  return foot >= 0 && 10 * (foot - b.left) <= w;
}

// An accented small vowel has its letter's bowl below the mark: some row of its lower third is inked
// across two thirds of its width and into its right quarter. An 'l' and the apostrophe beside its
// top, read together as an accented vowel, have a stem alone there.
bool BowlBelow(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1, w = b.right - b.left + 1;
  for (int y = b.bottom - h / 3; y <= b.bottom; ++y) {
    int left = -1, right = -1;
    for (int x = b.left; x <= b.right; ++x)
      if (p.Ink(x, y)) {
        if (left < 0) left = x;
        right = x;
      }
    if (left >= 0 && 3 * (right - left + 1) >= 2 * w && 4 * (b.right - right) <= w) return true;
  }
  return false;
}

// The stem of an 'l' inks every row of the left half of the piece below its top eighth (where an
// apostrophe may stand higher); an accented vowel leaves the rows between its mark and its bowl blank.
bool StemAtLeft(const Page& p, const _engrect& b) {
  const int half = b.left + (b.right - b.left) / 2;
  for (int y = b.top + (b.bottom - b.top + 1) / 8; y <= b.bottom; ++y) {
    bool ink = false;
    for (int x = b.left; x <= half && !ink; ++x) ink = p.Ink(x, y);
    if (!ink) return false;
  }
  return true;
}

bool AccentedSmallVowel(int c) {
  return c >= 0xE0 && c <= 0xFF && c != 0xE6 && c != 0xE7 && c != 0xF0 && c != 0xF1 && c != 0xF7 && c != 0xFE;
}

// A 'Y' joins its arms at about half its height and goes on as one stem; a 'V' joins them near its
// foot. Two first runs of ink either side of the middle, in the rows at 55 and 65 % of the height, are
// a 'V''s arms (a letter kerned under the arm adds a run after them; under a 'Y''s arm it makes the
// two first runs the stem and that letter, off the middle).
bool ArmsLow(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1, w = b.right - b.left + 1;
  if (h < 12) return false;
  for (int y : {b.top + 55 * h / 100, b.top + 65 * h / 100}) {
    int runs = 0, first = -1, last = -1;
    bool inRun = false;
    for (int x = b.left; x <= b.right; ++x) {
      const bool ink = p.Ink(x, y);
      if (ink && !inRun) ++runs;
      if (ink && runs == 1 && first < 0) first = x;
      if (ink && runs == 2) last = x;
      inRun = ink;
    }
    if (runs < 2 || 8 * abs(first + last - (b.left + b.right)) > 2 * w) return false;
  }
  return true;
}

// Two f's that share one piece's box: the "ff" ligature class read for the piece.
bool OnePieceFf(const _charinfo* c) {
  return Code(c) == 'f' && c->next && Code(c->next) == 'f' && c->next->box.left == c->box.left &&
         c->next->box.right == c->box.right;
}

// A stem right after the f (at most two columns apart), at least three times as tall as it is wide,
// whose top stands a fifth of the f's height below the f's top: the x-height, not an ascender.
bool DotlessStem(const _engrect& f, const _engrect& c) {
  const int w = c.right - c.left + 1, h = c.bottom - c.top + 1, fh = f.bottom - f.top + 1;
  return c.left - f.right <= 2 && 3 * w <= h && 5 * (c.top - f.top) >= fh && c.bottom - f.bottom <= 1 &&
         f.bottom - c.bottom <= 1;
}

// An 'i' has its dot apart: some row of its upper half between the top and the stem is blank. A
// sloped 'l' whose stem the templates took for an 'i''s inks every row.
bool DotApart(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1;
  for (int y = b.top + 1; y <= b.top + h / 2; ++y)
    if (RowRuns(p, y, b.left, b.right, nullptr) == 0) return true;
  return false;
}

// A "ti" whose t's bar runs into the i reads as one 'b' or 'h', the i's dot kept with it: in the
// piece's right half some ink stands above a blank row and more ink under it. A real b or h has
// nothing there above its bowl or shoulder but the bowl or shoulder itself.
bool DotOverRightHalf(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1, middle = (b.left + b.right) / 2;
  bool inked = false, gap = false;
  for (int y = b.top; y <= b.top + h / 2; ++y) {
    const bool row = RowRuns(p, y, middle + 1, b.right, nullptr) > 0;
    if (row && gap) return true;
    if (row) inked = true;
    else if (inked) gap = true;
  }
  return false;
}

// An 'f' has its hook at the top: some row of its top sixth runs on well past the stem. A 't' as
// tall as the ascenders (a geometric sans) has its stem alone there, no wider than low down, between
// the bar and the foot.
bool HookAtTop(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1;
  int stem = 0;
  for (int y = b.top + 3 * h / 5; y <= b.top + 3 * h / 4; ++y) {
    int longest = 0;
    RowRuns(p, y, b.left, b.right, &longest);
    if (longest > 0 && (stem == 0 || longest < stem)) stem = longest;
  }
  if (stem == 0) return true;
  for (int y = b.top; y <= b.top + h / 6; ++y) {
    int longest = 0;
    RowRuns(p, y, b.left, b.right, &longest);
    if (2 * longest > 3 * stem) return true;
  }
  return false;
}

// A 'g' closes its bowl at the top: the rows of its top eighth are one run each. A sloped 'y' whose
// tail the templates took for a g's opens there between its two arms.
bool OpenTop(const Page& p, const _engrect& b) {
  const int h = b.bottom - b.top + 1;
  int rows = 0, open = 0;
  for (int y = b.top; y <= b.top + h / 8; ++y, ++rows) open += RowRuns(p, y, b.left, b.right, nullptr) >= 2;
  return rows > 0 && 2 * open > rows;
}

// A small letter without ascender or tail stands in the x-height; an 'n' does too. Two 'l's set close
// that came back as an 'n' rise to the ascenders: the top of the piece stands above the top of the
// word's x-height letters by more than a quarter of their height.
bool XHeightLetter(int c) { return c && strchr("acemnorsuvwxz", c) != nullptr; }

bool RisesAboveXHeight(const _wordinfo* w, const _charinfo* c) {
  for (const _charinfo* o = w->chars; o; o = o->next) {
    if (o == c || !XHeightLetter(Code(o))) continue;
    const int height = o->box.bottom - o->box.top + 1;
    return 4 * (o->box.top - c->box.top) > height;
  }
  return false;
}

// The column that parts the pair: the one of least ink in the middle half of the box.
int PartingColumn(const Page& p, const _engrect& b) {
  const int w = b.right - b.left + 1;
  int best = b.left + w / 2, least = 1 << 30;
  for (int x = b.left + w / 4; x <= b.right - w / 4; ++x) {
    int ink = 0;
    for (int y = b.top; y <= b.bottom; ++y) ink += p.Ink(x, y);
    if (ink < least) {
      least = ink;
      best = x;
    }
  }
  return best;
}

// A hyphen and the stem after it, apart by a blank column, read as one '4' ("Unix4ike"): the piece's
// ink left of its first blank column is a flat bar, at least twice as wide as high, within the middle
// half of the piece's rows, and the ink right of it one stem of three quarters of the piece's height or
// more, no wider than half its height. *blank is that blank column.
bool BarBeforeStem(const Page& p, const _engrect& b, int* blank) {
  const int h = b.bottom - b.top + 1;
  auto columnInk = [&](int x) {
    for (int y = b.top; y <= b.bottom; ++y)
      if (p.Ink(x, y)) return true;
    return false;
  };
  int x = b.left;
  while (x <= b.right && !columnInk(x)) ++x;
  const int barLeft = x;
  while (x <= b.right && columnInk(x)) ++x;
  const int barRight = x - 1, gap = x;
  while (x <= b.right && !columnInk(x)) ++x;
  const int stemLeft = x;
  while (x <= b.right && columnInk(x)) ++x;
  const int stemRight = x - 1;
  if (barRight < barLeft || stemLeft > b.right || x <= b.right) return false;
  auto inkRows = [&](int left, int right, int* top, int* bottom) {
    *top = -1;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int c = left; c <= right; ++c)
        if (p.Ink(c, y)) {
          if (*top < 0) *top = y;
          *bottom = y;
          break;
        }
  };
  int barTop = 0, barBottom = 0, stemTop = 0, stemBottom = 0;
  inkRows(barLeft, barRight, &barTop, &barBottom);
  inkRows(stemLeft, stemRight, &stemTop, &stemBottom);
  const int barH = barBottom - barTop + 1, stemH = stemBottom - stemTop + 1;
  if (barRight - barLeft + 1 < 2 * barH || 4 * (barTop - b.top) < h || 4 * (b.bottom - barBottom) < h) return false;
  if (4 * stemH < 3 * h || 2 * (stemRight - stemLeft + 1) > stemH) return false;
  *blank = gap;
  return true;
}

// Replaces c by the two letters first and second, parted at column cut; false without memory.
bool MakePair(_wordinfo* w, _charinfo* c, int first, int second, int cut) {
  _charinfo* right = (_charinfo*)malloc(sizeof(_charinfo));
  if (!right) return false;
  *right = *c;
  memset(c->code, 0, sizeof(c->code));
  memset(right->code, 0, sizeof(right->code));
  c->code[0] = (uint16_t)first;
  right->code[0] = (uint16_t)second;
  c->count = right->count = 1;
  c->box.right = (int16_t)(cut - 1);
  right->box.left = (int16_t)(cut + 1);
  c->next = right;
  ++w->charCount;
  return true;
}

// The word's letters with the pair (or one letter) in place of character at; false for a word too long or with
// characters that are no letters.
bool WordWith(const _wordinfo* w, const _charinfo* at, const char* pair, char* text, int* n,
              const _charinfo* leftOut = nullptr) {
  int k = 0;
  for (const _charinfo* c = w->chars; c; c = c->next) {
    if (k + 2 > kLongestWord) return false;
    if (c == leftOut) continue;
    if (c == at) {
      text[k++] = pair[0];
      if (pair[1]) text[k++] = pair[1];
    } else if (Lower(Code(c)) || (Code(c) >= 'A' && Code(c) <= 'Z')) {
      text[k++] = (char)Code(c);
    } else if (c->next || (Code(c) != '.' && Code(c) != ',' && Code(c) != ';' && Code(c) != ':')) {
      return false;  // only a trailing mark is left out
    }
  }
  text[k] = 0;
  *n = k;
  return true;
}

// The letters of a word's part from `first` (read as `letter`) to the next hyphen or the word's end,
// as WordWith spells a word: false when anything but letters stands in it, a trailing mark aside.
bool PartWith(const _charinfo* first, char letter, char* text, int* n) {
  int k = 0;
  text[k++] = letter;
  for (const _charinfo* c = first->next; c && Code(c) != '-'; c = c->next) {
    if (k + 1 > kLongestWord) return false;
    if (Lower(Code(c)) || (Code(c) >= 'A' && Code(c) <= 'Z')) text[k++] = (char)Code(c);
    else if ((c->next && Code(c->next) != '-') || (Code(c) != '.' && Code(c) != ',' && Code(c) != ';' && Code(c) != ':'))
      return false;
  }
  text[k] = 0;
  *n = k;
  return true;
}

bool Known(TGlobalData* g, char* text, int n) {
  for (int i = 0; i < n; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = (char)(text[i] + 32);
  return g && g->wordList && FindWordENGDict(g->wordList, text, n) == 1;
}

// An 'r' and the 'n' after it that share one piece's box: the "rn" class read for the piece.
bool OnePieceRn(const _charinfo* c) {
  return Code(c) == 'r' && c->next && Code(c->next) == 'n' && c->next->box.left == c->box.left &&
         c->next->box.right == c->box.right;
}

// The word's letters with an 'm' for every piece read as "rn"; false as WordWith is.
bool WordWithEveryM(const _wordinfo* w, char* text, int* n) {
  int k = 0;
  for (const _charinfo* c = w->chars; c; c = c->next) {
    if (k + 1 > kLongestWord) return false;
    if (OnePieceRn(c)) {
      text[k++] = 'm';
      c = c->next;
    } else if (Lower(Code(c)) || (Code(c) >= 'A' && Code(c) <= 'Z')) {
      text[k++] = (char)Code(c);
    } else if (c->next || (Code(c) != '.' && Code(c) != ',' && Code(c) != ';' && Code(c) != ':')) {
      return false;
    }
  }
  text[k] = 0;
  *n = k;
  return true;
}

// Takes the first lower-case candidate after the reading with which the word list knows the word.
void TakeKnownLetter(_wordinfo* w, _charinfo* c, TGlobalData* g) {
  for (int k = 1; k < c->count && k < 10; ++k) {
    const int code = c->code[k];
    if (code < 'a' || code > 'z' || code == c->code[0]) continue;
    const char letter[2] = {(char)code, 0};
    char text[kLongestWord + 1];
    int n = 0;
    if (!WordWith(w, c, letter, text, &n) || !Known(g, text, n)) continue;
    c->code[k] = c->code[0];
    c->code[0] = (uint16_t)code;
    const uint16_t d = c->dist[k];
    c->dist[k] = c->dist[0];
    c->dist[0] = d;
    return;
  }
}

// Moves the candidate `code` of the glyph first; false when it is not among its readings.
bool TakeCandidateFirst(_charinfo* c, int code) {
  for (int k = 1; k < c->count && k < 10; ++k) {
    if (c->code[k] != code) continue;
    const uint16_t d = c->dist[k];
    c->code[k] = c->code[0];
    c->dist[k] = c->dist[0];
    c->code[0] = (uint16_t)code;
    c->dist[0] = d;
    return true;
  }
  return false;
}

// Marks that may stand before and after a word's letters: brackets, quotes and closing punctuation.
const char kOuterMarks[] = "\"'()[].,;:!?\x91\x92\x93\x94";

bool OuterMark(int code) { return code > 0 && code < 256 && strchr(kOuterMarks, code); }

// Whether `code` is among the glyph's later readings.
bool AmongLaterReadings(const _charinfo* c, int code) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (c->code[k] == code) return true;
  return false;
}

// The word's letters as `readAs(c, before)` reads each glyph (`before` the code it gave the letter
// before), the marks before and after them left out; false when anything but letters stands between
// them.
template <typename ReadAs>
bool OuterLetters(const _wordinfo* w, ReadAs readAs, char* text, int* n) {
  int k = 0, before = 0;
  bool after = false;  // a mark after the letters has been seen
  for (const _charinfo* c = w->chars; c; c = c->next) {
    if (k + 1 > kLongestWord) return false;
    const int code = readAs(c, before);
    if (Lower(code) || (code >= 'A' && code <= 'Z')) {
      if (after) return false;
      text[k++] = (char)code;
      before = code;
    } else if (OuterMark(code)) {
      after = k > 0;
    } else {
      return false;
    }
  }
  *n = k;
  return k > 0;
}

// The word's letters with `at` read as `letter`, as OuterLetters spells them.
bool LettersWith(const _wordinfo* w, const _charinfo* at, char letter, char* text, int* n) {
  return OuterLetters(w, [&](const _charinfo* c, int) { return c == at ? (int)letter : Code(c); }, text, n);
}

// The barred f of a fixed-pitch face, read as a pound sign, seldom comes alone in a word ("o££er",
// "£iIes" with the face's l read as a capital I): every pound sign with an 'f' among its readings is an
// 'f', and every 'I' after a small letter an 'l', when the word list knows the word so spelt.
bool PoundSignsAreEffs(_wordinfo* w, TGlobalData* g) {
  char text[kLongestWord + 1];
  int k = 0;
  const auto readAs = [](const _charinfo* c, int before) {
    const int code = Code(c);
    if (code == 0xA3 && AmongLaterReadings(c, 'f')) return (int)'f';
    if (code == 'I' && Lower(before)) return (int)'l';
    return code;
  };
  if (!OuterLetters(w, readAs, text, &k) || !Known(g, text, k)) return false;
  int before = 0;
  for (_charinfo* c = w->chars; c; before = Code(c), c = c->next)
    if (Code(c) == 0xA3) TakeCandidateFirst(c, 'f');
    else if (Code(c) == 'I' && c != w->chars && Lower(before) && !TakeCandidateFirst(c, 'l')) c->code[0] = 'l';
  return true;
}

// A sloped l that the case rules made a capital I, or the footed l of a sloped face read L, among the
// small letters of a word ("shaII", "incIuding", "GeneraL", "IegaI"): every I or L after a small
// letter is an l when the word list knows the word so and no other word as read; an I that begins the
// word before a small letter is one too when the word list knows the word only so.
bool StemsAreEls(_wordinfo* w, TGlobalData* g, bool initial) {
  const auto stem = [initial](const _charinfo* c, int before) {
    const int code = Code(c);
    return ((code == 'I' || code == 'L') && Lower(before)) ||
           (initial && code == 'I' && !before && c->next && Lower(Code(c->next)));
  };
  const auto readAs = [&](const _charinfo* c, int before) { return stem(c, before) ? (int)'l' : Code(c); };
  char with[kLongestWord + 1], as[kLongestWord + 1];
  int n = 0, m = 0;
  if (!OuterLetters(w, readAs, with, &n) || !Known(g, with, n)) return false;
  if (!OuterLetters(w, [](const _charinfo* c, int) { return Code(c); }, as, &m)) return false;
  if (Known(g, as, m) && (m != n || memcmp(as, with, (size_t)n) != 0)) return false;
  int before = 0;
  for (_charinfo* c = w->chars; c; c = c->next) {
    if (stem(c, before) && !TakeCandidateFirst(c, 'l')) c->code[0] = 'l';
    if (Lower(Code(c)) || (Code(c) >= 'A' && Code(c) <= 'Z')) before = Code(c);
  }
  return true;
}

void CheckWord(_wordinfo* w, const Page& p, TGlobalData* g) {
  _charinfo* before = nullptr;
  for (_charinfo* c = w->chars; c; before = c, c = c->next) {
    const int code = Code(c);
    int blank = 0;
    const bool lowerBefore = before && Lower(Code(before));
    const bool lowerAfter = c->next && Lower(Code(c->next));
    if (code == 'H' && (lowerBefore || lowerAfter) && !HasBar(p, c->box)) {
      if (MakePair(w, c, 'l', 'l', PartingColumn(p, c->box))) c = c->next;
    } else if (code == 'n' && (lowerBefore || lowerAfter) && RisesAboveXHeight(w, c)) {
      // The word list must know the word with the pair ("all", "will").
      char text[kLongestWord + 1];
      int n = 0;
      if (WordWith(w, c, "ll", text, &n) && Known(g, text, n) && MakePair(w, c, 'l', 'l', PartingColumn(p, c->box)))
        c = c->next;
    } else if (code == 'I' && !before && lowerAfter) {
      // A stem that begins a word of small letters: in a sans face 'I' and 'l' are one shape. The word
      // list must know the word with the 'l' and not with the capital ("Iibrary"; "In", "It" stay).
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      if (WordWith(w, c, "l", with, &n) && Known(g, with, n) && WordWith(w, c, "I", as, &m) && !Known(g, as, m))
        c->code[0] = 'l';
    } else if ((code == 'I' || code == 'L') && lowerBefore) {
      if (!StemsAreEls(w, g, true)) StemsAreEls(w, g, false);
    } else if (code == 'I' && before && Code(before) == '-' && lowerAfter) {
      // So does one that begins the part after a hyphen ("Unix-Iike", "Command-Iine"): the part is
      // looked up alone.
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      if (PartWith(c, 'l', with, &n) && Known(g, with, n) && PartWith(c, 'I', as, &m) && !Known(g, as, m))
        c->code[0] = 'l';
    } else if (code == '4' && lowerBefore && lowerAfter && BarBeforeStem(p, c->box, &blank)) {
      if (MakePair(w, c, '-', 'l', blank)) c = c->next;
    } else if (code == 'Y' && !(c->flags & 1) && ArmsLow(p, c->box)) {
      // Upright pieces only: a slant moves the arms off the middle.
      c->code[0] = 'V';
    } else if (AccentedSmallVowel(code) && !(c->flags & 1) && !BowlBelow(p, c->box) && StemAtLeft(p, c->box)) {
      // Upright pieces only: the slant of an italic vowel's bowl and mark defeats both measures.
      if (MakePair(w, c, 'l', '\'', PartingColumn(p, c->box))) c = c->next;
    } else if (code == 'w' && StraightLeftStem(p, c->box)) {
      // Sloped and fixed-pitch faces set some w's with a near-upright first stroke: the word list
      // must know the word with the pair.
      char text[kLongestWord + 1];
      int n = 0;
      if (WordWith(w, c, "rv", text, &n) && Known(g, text, n) && MakePair(w, c, 'r', 'v', PartingColumn(p, c->box)))
        c = c->next;
    } else if (before && Code(before) == 'f' && !strchr("iIl1!|jt", code) && DotlessStem(before->box, c->box)) {
      // The "fi" ligature of some faces joins the i's dot to the f's hook: what stays of the i is a
      // stem of the x-height alone, which no template holds, and comes back as an 'o' or '>'.
      char text[kLongestWord + 1];
      int n = 0;
      if (WordWith(w, c, "i", text, &n) && Known(g, text, n)) {
        c->code[0] = 'i';
      }
    } else if (OnePieceRn(c)) {
      // One piece read as the "rn" class: a sloped serif 'm' at 12 pt matches it best. The word list
      // tells, knowing the word with an 'm' for every such piece ("common") and not as read.
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      if (WordWithEveryM(w, with, &n) && Known(g, with, n) && WordWith(w, c, "r", as, &m) && !Known(g, as, m))
        for (_charinfo* r = c; r; r = r->next)
          if (OnePieceRn(r)) {
            _charinfo* gone = r->next;
            r->next = gone->next;
            free(gone);
            w->charCount--;
            r->code[0] = 'm';
          }
    } else if (OnePieceFf(c)) {
      // Some sans faces join "ft" and "tt" by one bar, a piece that reads as the "ff" class. A half of
      // the piece with no hook at its top is a 't', when the word list knows the word so and not as
      // read ("software", "attached"; "offer" stays).
      const int middle = (c->box.left + c->box.right) / 2;
      _engrect left = c->box, right = c->box;
      left.right = (int16_t)middle;
      right.left = (int16_t)(middle + 1);
      const char pair[3] = {HookAtTop(p, left) ? 'f' : 't', HookAtTop(p, right) ? 'f' : 't', 0};
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      if ((pair[0] == 't' || pair[1] == 't') && WordWith(w, c, pair, with, &n, c->next) && Known(g, with, n) &&
          WordWith(w, c, "ff", as, &m, c->next) && !Known(g, as, m)) {
        c->code[0] = (uint16_t)pair[0];
        c->next->code[0] = (uint16_t)pair[1];
      }
      c = c->next;
    } else if (code == 'f' && !HookAtTop(p, c->box) && !(c->next && DotlessStem(c->box, c->next->box))) {
      // The word list must know the word with the 't' and not as read ("if" and "it" stay); the f of an
      // "fi" ligature, whose hook went to the i's dot, is left to the stem rule.
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      if (WordWith(w, c, "t", with, &n) && Known(g, with, n) && WordWith(w, c, "f", as, &m) && !Known(g, as, m))
        c->code[0] = 't';
    } else if ((code == 'b' || code == 'h') && lowerBefore && DotOverRightHalf(p, c->box)) {
      // The word list must know the word with "ti" and not as read ("Foundabon", "prachcal").
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      const char read[2] = {(char)code, 0};
      if (WordWith(w, c, "ti", with, &n) && Known(g, with, n) && WordWith(w, c, read, as, &m) && !Known(g, as, m) &&
          MakePair(w, c, 't', 'i', PartingColumn(p, c->box)))
        c = c->next;
    } else if (code == 'g' && OpenTop(p, c->box)) {
      char with[kLongestWord + 1], as[kLongestWord + 1];
      int n = 0, m = 0;
      if (WordWith(w, c, "y", with, &n) && Known(g, with, n) && WordWith(w, c, "g", as, &m) && !Known(g, as, m))
        c->code[0] = 'y';
    } else if (((code == 'i' && !DotApart(p, c->box)) || code == 0xA3) && (lowerBefore || lowerAfter)) {
      // No 'i' without its dot apart, and no pound sign inside a word: the reading is the first of the
      // lower-case candidates that the word list knows the word with (a sloped 'l', the footed 'r' of
      // a fixed-pitch face, a fixed-pitch 'f' with a bar across its stem, with the word's other pound
      // signs too).
      if (code != 0xA3 || !PoundSignsAreEffs(w, g)) TakeKnownLetter(w, c, g);
    } else if (code > 0 && code < 128 && strchr("()[]", code) && lowerBefore && lowerAfter && DotApart(p, c->box)) {
      // A bracket has no dot over it: between small letters, with an 'i' among its readings, it is
      // the i ("sect(on)", "w[sh)") when the word list knows the word so.
      char text[kLongestWord + 1];
      int n = 0;
      if (AmongLaterReadings(c, 'i') && LettersWith(w, c, 'i', text, &n) && Known(g, text, n))
        TakeCandidateFirst(c, 'i');
    } else if ((code == '/' || code == '#') && lowerBefore && lowerAfter) {
      // A scan's ragged 'l' or heavy 'n' between small letters came back as a slash or a number sign
      // ("a/l", "adjustab/e", "Creati#g"): the glyph is the small letter among its readings with which
      // the word list knows the word. A slash between two words ("and/or", "he/she") spells no word so.
      TakeKnownLetter(w, c, g);
    } else if (code == 'W' && lowerBefore && !strchr("gjpqy", Code(before)) &&
               5 * (c->box.bottom - before->box.bottom) > before->box.bottom - before->box.top + 1) {
      // A capital sits on the baseline with the letter before it; a tail below is a 'y', and the word
      // list says which letter stood before it.
      static const char* const kPairs[] = {"ry", "ty"};
      char text[kLongestWord + 1];
      int n = 0;
      for (const char* pair : kPairs)
        if (WordWith(w, c, pair, text, &n) && Known(g, text, n)) {
          if (MakePair(w, c, pair[0], pair[1], PartingColumn(p, c->box))) c = c->next;
          break;
        }
    }
  }
}

}  // namespace

void PostProc_TouchingPairs(_regioninfo* regions, const uint8_t* page, int16_t width, int16_t height,
                            TGlobalData* g) {
  if (!page) return;
  const Page p{page, width, height};
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next) CheckWord(w, p, g);
}
