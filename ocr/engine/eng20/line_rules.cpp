// Line rules of post-processing: the digit field, capitals after a sentence end and at word starts,
// double apostrophes, letters among digits and bracket pairs.
#include "line_rules.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Word flag of the words the third round may change.
const uint32_t kWordThirdRound = 0x400;
// Character flags: ink touches on the left and on the right.
const uint32_t kTouchLeft = 0x10, kTouchRight = 0x20;
// The longest gap, in digit heights, kept as blank cells before a word.
const int kMaxSpaceCells = 100;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// Box edges are inclusive, so rows 10 to 29 give a height of 20.
int Height(const _charinfo* c) { return c->box.bottom - c->box.top + 1; }
int Width(const _charinfo* c) { return c->box.right - c->box.left + 1; }

// Slot 0 holds the current reading, so the search starts at slot 1. It stops at the character's
// count or after slot 9, whichever comes first.
bool HasDigitCandidate(const _charinfo* c) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if (IsDigit(c->code[k])) return true;
  return false;
}

// One character of the line in reading order, with the mark that replaces its code.
struct FieldChar {
  _charinfo* c;
  _wordinfo* word;
  int height;
  // The passes of the digit field decide on this copy; code[0] takes the mark over only in the
  // write-back, where a 0 removes the character.
  int mark;  // 0 = deleted
};

// Outside third-round mode every word qualifies; in that mode only the flagged ones do.
bool Changeable(const _wordinfo* w, const TGlobalData* g) { return !g->thirdRoundMode || (w->flags & kWordThirdRound); }

}  // namespace

// Flattens the characters of all words into one array, so that neighbours are compared across word
// borders. The passes then set marks, and the lists are changed only at the end. A line of fewer
// than two characters is left as it is.
void PostProc_DigitalField(_lineinfo* line) {
  if (!line) return;
  int n = 0;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next) ++n;
  if (n < 2) return;
  FieldChar* f = (FieldChar*)malloc(sizeof(FieldChar) * (size_t)n);
  if (!f) return;
  int i = 0, digits = 0, heights = 0;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next, ++i) {
      f[i] = {c, w, Height(c), c->code[0]};
      if (IsDigit(c->code[0])) {
        ++digits;
        // Only characters already read as digits count, so tall or flat letters do not shift the
        // mean height H.
        heights += f[i].height;
      }
    }
  if (digits == 0) {
    // Nothing of a number: the line is read as empty.
    free(f);
    DeleteWord(line->words);
    line->words = nullptr;
    line->wordCount = 0;
    return;
  }
  const int H = heights / digits;
  // The height tolerance is an eighth of a digit but at least 3 rows: H = 40 gives 5, H = 20 gives
  // 3.
  const int T = H / 8 > 3 ? H / 8 : 3;
  for (i = 0; i < n; ++i) {
    _charinfo* c = f[i].c;
    int code = c->code[0];
    if (!IsDigit(code)) {
      // A letter of digit height takes the first digit among its candidates. The fixed look-alikes
      // apply only when there is none, so an O with candidate 6 becomes 6, not 0.
      if (abs(f[i].height - H) <= T) {
        int digit = 0;
        for (int k = 1; k < c->count && k < 10 && !digit; ++k)
          if (IsDigit(c->code[k])) digit = c->code[k];
        if (digit) code = digit;
        else if (strchr("lIi[]}", code) && code) code = '1';
        else if (code == 'O' || code == 'o') code = '0';
      } else if (code == ']' || code == '}') {
        code = ')';
      }
      c->code[0] = (uint16_t)code;
    }
    int mark = code;
    if (code == '.' && f[i].height > Width(c)) mark = '-';
    else if ((code == 'C' || code == 'c') && Width(c) + 1 < f[i].height / 2) mark = '(';
    else if (code == ',' || code == '\'') mark = 0;
    f[i].mark = mark;
  }
  // A label ends at a colon standing clear of its neighbours, early in the line.
  bool label = false;
  int seen = 0;
  // The search ends after three digits or two thirds of the line; with 9 characters the last index
  // tried is 5. A 1 does not count as a digit here, because the step above also makes it out of l
  // and I.
  for (i = 0; i < n && seen < 3 && 3 * i < 2 * n; ++i) {
    int m = f[i].mark;
    if (IsDigit(m) && m != '1') ++seen;
    if (m != ':' && m != ';') continue;
    // More than two columns must separate the boxes: with a right edge at 100 the next left edge
    // has to be 103 or more. The colon needs a right neighbour, while at the line start its left
    // side counts as clear.
    bool clearRight = i + 1 < n && f[i].c->box.right < f[i + 1].c->box.left - 2;
    bool clearLeft = i == 0 || f[i - 1].c->box.right < f[i].c->box.left - 2;
    if (clearRight && clearLeft) {
      // The colon goes together with the label.
      for (int j = 0; j <= i; ++j) f[j].mark = 0;
      label = true;
      break;
    }
  }
  // Without a label the number begins at the first accepted start, and everything before it is
  // deleted. When no start is accepted nothing is removed.
  if (!label) {
    for (i = 0; i < n; ++i) {
      const _charinfo* c = f[i].c;
      int m = f[i].mark;
      bool nearH = abs(f[i].height - H) < T;
      bool start = (IsDigit(m) && m != '1') || (m == '1' && !(c->flags & (kTouchLeft | kTouchRight))) ||
                   (m == '(' && f[i].height >= H - 1) || (m == '+' && c->dist[0] < 100) ||
                   (nearH && (m == 'I' || m == 'O' || m == 'l' || m == 'o')) ||
                   (nearH && (m == 'a' || m == 'e' || m == 'S' || m == 's') && HasDigitCandidate(c));
      if (!start) continue;
      // A start must be backed by what follows. In "7x12", with x far from digit height and the 1
      // touching nothing, the 7 is passed over because x follows it; the 1 is accepted and 7 and x
      // are deleted.
      bool accepted = i == n - 1 || IsDigit(f[i + 1].mark);
      if (!accepted) {
        int next = f[i + 1].mark;
        bool nextNear = abs(f[i + 1].height - H) < T;
        bool letterLike = next && strchr("IOSaelos", next);
        bool needsDigit = next == 'a' || next == 'e' || next == 'S' || next == 's';
        accepted = nextNear && letterLike && (!needsDigit || HasDigitCandidate(f[i + 1].c));
      }
      if (accepted) {
        for (int j = 0; j < i; ++j) f[j].mark = 0;
        break;
      }
    }
  }
  for (i = 1; i < n; ++i) {
    if (f[i].mark != ':' && f[i].mark != ';') continue;
    // Clears what stands between a colon and the digit before it, so "12a:30" becomes "12:30". The
    // walk stops before index 0, so the first character survives here.
    for (int j = i - 1; j >= 1 && (f[j].mark == 0 || !IsDigit(f[j].mark)); --j) f[j].mark = 0;
  }
  int previousMark = n > 0 ? f[0].mark : 0;
  for (i = 1; i < n; ++i) {
    int m = f[i].mark;
    // A run of dashes shrinks to its first one, since previousMark keeps the mark from before the
    // deletion. The bound on i leaves two dashes at indexes 0 and 1 alone.
    if (i >= 2 && m == '-' && previousMark == '-') f[i].mark = 0;
    previousMark = m;
  }
  // Write back: deleted marks leave their words; a wide gap before a word becomes blank cells.
  const _charinfo* kept = nullptr;
  _wordinfo* lastWord = nullptr;
  for (i = 0; i < n; ++i) {
    _wordinfo* w = f[i].word;
    if (f[i].mark == 0) {
      // Finds the link that points to the character, which works for the head of the list too. The
      // word stays in the line even when its last character goes.
      _charinfo** at = &w->chars;
      while (*at != f[i].c) at = &(*at)->next;
      *at = f[i].c->next;
      free(f[i].c);
      w->charCount--;
      continue;
    }
    f[i].c->code[0] = (uint16_t)f[i].mark;
    // Runs once per word, at its first kept character, and measures from the last kept one, which
    // may lie several words back. With H = 20 a gap of 65 asks for 3 cells, a gap under 20 for
    // none, and a gap of exactly 20 changes nothing. A larger existing count stays.
    if (w != lastWord && kept && H > 0) {
      int gap = f[i].c->box.left - kept->box.right;
      int cells = gap / H > kMaxSpaceCells ? kMaxSpaceCells : gap / H;
      if (gap > H && cells > w->spaceCount) w->spaceCount = (int16_t)cells;
      else if (gap < H) w->spaceCount = 0;
    }
    lastWord = w;
    kept = f[i].c;
  }
  free(f);
}

// Works on the whole line or not at all: "New lndia" becomes "New India", but one longer word
// starting with another small letter, or an @ anywhere, leaves every word alone.
void PostProc_FirstCapInWord(_lineinfo* line, TGlobalData* g) {
  if (!line || !g || line->wordCount < 2) return;
  for (_wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c; c = c->next)
      if (c->code[0] == '@') return;
  // This pass only checks, and it also looks at words that may not be changed. Words of one
  // character have no say.
  for (_wordinfo* w = line->words; w; w = w->next) {
    if (w->charCount < 2 || !w->chars) continue;
    int c = w->chars->code[0];
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z') && c != 'l') return;
  }
  for (_wordinfo* w = line->words; w; w = w->next)
    if (w->charCount >= 2 && w->chars && w->chars->code[0] == 'l' && Changeable(w, g)) w->chars->code[0] = 'I';
}

void PostProc_CapInLine(_lineinfo* line, TGlobalData* g) {
  if (!line || !g) return;
  const _wordinfo* previous = nullptr;
  for (_wordinfo* w = line->words; w; w = w->next) {
    // A skipped word does not become the previous one either, so in the third round the sentence
    // end may be sought in a word further back. It also ensures that previous has characters.
    if (!w->chars || !Changeable(w, g)) continue;
    _charinfo* first = w->chars;
    if (previous && first->code[0] == 'l') {
      const _charinfo* end = previous->chars;
      while (end->next) end = end->next;
      if (end->code[0] == '!' || end->code[0] == '.' || end->code[0] == '?')
        for (int k = 1; k < first->count && k < 10; ++k)
          if (first->code[k] == 'I') {
            first->code[k] = first->code[0];
            first->code[0] = 'I';
            break;
          }
    }
    previous = w;
  }
}

void PostProc_CompondSymbol(_lineinfo* line, TGlobalData* g) {
  if (!line || !g) return;
  for (_wordinfo* w = line->words; w; w = w->next) {
    if (!Changeable(w, g)) continue;
    _charinfo* before = nullptr;
    for (_charinfo* c = w->chars; c && c->next;) {
      _charinfo* second = c->next;
      // Only a run of exactly two apostrophes is joined. The tests before and behind it keep a run
      // of three or more as it is.
      bool pair = c->code[0] == '\'' && second->code[0] == '\'' && !(before && before->code[0] == '\'') &&
                  !(second->next && second->next->code[0] == '\'');
      if (pair) {
        c->code[0] = '"';
        // The first character takes over the width of both, so its right edge must be read before
        // the second is freed.
        c->box.right = second->box.right;
        c->next = second->next;
        free(second);
        w->charCount--;
      }
      before = c;
      c = c->next;
    }
  }
}

void PostProc_Lett2Digital(_wordinfo* w) {
  if (!w) return;
  _charinfo* prev = nullptr;
  // Goes left to right and rewrites as it goes, so a letter just made a digit serves as the digit
  // neighbour of the next letter.
  for (_charinfo* c = w->chars; c; prev = c, c = c->next) {
    int code = c->code[0];
    if (!strchr("aesSD", code) || !code) continue;
    const _charinfo* neighbours[2] = {prev, c->next};
    for (const _charinfo* nb : neighbours) {
      // An l counts as a digit only on the left side.
      if (!nb || !(IsDigit(nb->code[0]) || (nb == prev && nb->code[0] == 'l'))) continue;
      if (abs(nb->box.top - c->box.top) > 2 || abs(nb->box.bottom - c->box.bottom) > 2 ||
          abs(Height(nb) - Height(c)) > 2)
        continue;
      int digit = 0;
      for (int k = 0; k < 10 && !digit; ++k)
        if (IsDigit(c->code[k])) digit = c->code[k];
      // Without a digit candidate a, e and s fall back to 8, while S and D keep their code.
      if (!digit && code != 'S' && code != 'D') digit = '8';
      if (digit) c->code[0] = (uint16_t)digit;
      if (prev && prev->code[0] == 'l') prev->code[0] = '1';
      break;
    }
  }
}

namespace {

bool IsOpener(int c) { return c == '(' || c == '[' || c == '{' || c == '<'; }
bool IsCloser(int c) { return c == ')' || c == ']' || c == '}' || c == '>'; }

// The slot of a candidate of the wanted kind within 100 of the first distance; 0 when none.
int BracketCandidate(const _charinfo* c, bool opener) {
  for (int k = 1; k < c->count && k < 10; ++k)
    if ((opener ? IsOpener(c->code[k]) : IsCloser(c->code[k])) && c->dist[k] - c->dist[0] <= 100) return k;
  return 0;
}

// Only the codes change places; the distances stay in their slots.
void TakeCandidate(_charinfo* c, int k) {
  uint16_t code = c->code[0];
  c->code[0] = c->code[k];
  c->code[k] = code;
}

}  // namespace

namespace {

// The brackets that the words before w leave open: those of the line before (when given, the one
// whose next line is `line`) and of `line` up to w; 0 when w is not in the line.
int OpenBefore(const _lineinfo* before, const _lineinfo* line, const _wordinfo* w) {
  if (!line) return 0;
  int open = 0;
  // Kinds are not told apart, and a closer with nothing open is ignored: "a) (b" leaves one
  // bracket open, not zero.
  auto count = [&open](const _wordinfo* v) {
    for (const _charinfo* c = v->chars; c; c = c->next) {
      if (IsOpener(c->code[0]))
        ++open;
      else if (IsCloser(c->code[0]) && open > 0)
        --open;
    }
  };
  if (before && before->next == line)
    for (const _wordinfo* v = before->words; v; v = v->next) count(v);
  for (const _wordinfo* v = line->words; v; v = v->next) {
    // Returns before w itself is counted, as the caller handles its brackets.
    if (v == w) return open;
    count(v);
  }
  return 0;
}

}  // namespace

void PostProc_CheckParenthesis(_wordinfo* w) { PostProc_CheckParenthesisInLine(w, nullptr, nullptr); }

// Takes the word one pair at a time, each round starting behind the last closer. A missing partner
// is sought among the candidates of the other characters, and a mismatched pair may be made round.
void PostProc_CheckParenthesisInLine(_wordinfo* w, const _lineinfo* line, const _lineinfo* before) {
  if (!w) return;
  // A closer whose opener stands in an earlier word ("(or / derived from)") needs none in this word:
  // no letter before it is made one ("derived [rom)").
  int open = OpenBefore(before, line, w);
  _charinfo* from = w->chars;
  while (from) {
    _charinfo* opener = nullptr;
    _charinfo* closer = nullptr;
    for (_charinfo* c = from; c; c = c->next) {
      // The first opener is kept and further ones before the closer are passed over.
      if (!opener && IsOpener(c->code[0])) opener = c;
      else if (IsCloser(c->code[0])) {
        closer = c;
        break;
      }
    }
    if (!opener && !closer) return;
    // Uses up one bracket left open by earlier words and goes on behind the closer without
    // touching any letter.
    if (!opener && closer && open > 0) {
      --open;
      from = closer->next;
      continue;
    }
    if (!opener) {
      // The first character with an opener among its candidates is taken, which makes the
      // bracketed part as long as possible.
      for (_charinfo* c = from; c != closer; c = c->next) {
        int k = BracketCandidate(c, true);
        if (k) {
          TakeCandidate(c, k);
          opener = c;
          break;
        }
      }
    }
    if (opener && !closer) {
      _charinfo* last = nullptr;
      int slot = 0;
      // No break here: the last character with a closer candidate wins, again giving the longest
      // pair.
      for (_charinfo* c = opener->next; c; c = c->next) {
        int k = BracketCandidate(c, false);
        if (k) {
          last = c;
          slot = k;
        }
      }
      if (last) {
        TakeCandidate(last, slot);
        closer = last;
      }
    }
    if (opener && closer) {
      bool sameKind = (opener->code[0] == '(' && closer->code[0] == ')') ||
                      (opener->code[0] == '[' && closer->code[0] == ']') ||
                      (opener->code[0] == '{' && closer->code[0] == '}') ||
                      (opener->code[0] == '<' && closer->code[0] == '>');
      int a = Width(opener), b = Width(closer);
      // Mixed kinds become round only if neither bracket is wider than one and a half times the
      // other: widths 6 and 9 pass (18 >= 18), 5 and 9 do not (15 < 18).
      if (!sameKind && 3 * a >= 2 * b && 3 * b >= 2 * a) {
        opener->code[0] = '(';
        closer->code[0] = ')';
      }
    }
    if (!closer) return;
    from = closer->next;
  }
}
