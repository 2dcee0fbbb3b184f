// Punctuation and marks inside the words of a line, judged against the letters around them: stray
// marks go, marks on a letter merge into it, periods and commas are told apart by the base line and
// by the heights of the line's other periods and commas.
#include <stdlib.h>

#include "line_rules.h"

namespace {

// The first and second masks are tested on a character's flags, and the second counts only when
// both of its bits are set. The third is tested on a word's flags.
const uint32_t kItalic = 1, kTouchBoth = 0x30, kThirdRound = 0x400;
// Marks of the first pass: a period, comma or apostrophe; an underscore; a hyphen or apostrophe off
// its neighbours; any other mark. Letters are marked by their bottom row (0: no base-line evidence).
enum { kDot = -1, kUnderscore = -2, kStray = -3, kOther = -4 };
// Nearest characters searched on each side for the base line.
const int kNearest = 5;

// The mask keeps the value in 0..255 whatever the sign of the stored type, because it indexes the
// class tables of TGlobalData.
int Code(const _charinfo* c) { return c->code[0] & 0xFF; }
// Box edges are inclusive: columns 10..12 are 3 wide, and two boxes that share a single row or
// column already overlap.
int Width(const _charinfo* c) { return c->box.right - c->box.left + 1; }
int Height(const _charinfo* c) { return c->box.bottom - c->box.top + 1; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(int c) { return IsDigit(c) || IsLower(c) || IsUpper(c); }
int Max(int a, int b) { return a > b ? a : b; }

bool RowsOverlap(const _charinfo* a, const _charinfo* b) {
  return a->box.top <= b->box.bottom && b->box.top <= a->box.bottom;
}
bool ColumnsOverlap(const _charinfo* a, const _charinfo* b) {
  return a->box.left <= b->box.right && b->box.left <= a->box.right;
}

// The marks kept on the line, listed in the lent buffer (one character pointer per record slot).
struct MarkList {
  // Both pointers belong to the caller, who sees the new buffer and capacity after a growth. The
  // buffer must come from malloc or calloc, because Add frees it.
  _charPosinfo** buffer;
  int* capacity;
  int count = 0;
  bool full = false;
  void Add(_charinfo* c) {
    if (full) return;
    if (count >= *capacity) {
      const int cap = *capacity + 128;
      // The old buffer is released only once the larger one exists. When memory runs out the list
      // keeps what it has, stays usable and ignores later marks.
      _charPosinfo* grown = (_charPosinfo*)calloc((size_t)cap, sizeof(_charPosinfo));
      if (!grown) {
        full = true;
        return;
      }
      for (int i = 0; i < count; ++i) grown[i].character = (*buffer)[i].character;
      free(*buffer);
      *buffer = grown;
      *capacity = cap;
    }
    (*buffer)[count++].character = c;
  }
  // The list holds pointers to live characters, so a mark may be added only after its last chance
  // of being deleted. Later changes of its code remain visible through the list.
  _charinfo* At(int i) const { return (*buffer)[i].character; }
};

// One word's characters in an array, with their marks; deleted ones are nulled.
struct WordMarks {
  // The array slots keep their indexes after a deletion, so c and mark stay in step and Prev and
  // Next step over the nulled slots.
  _wordinfo* w;
  _charinfo** c;
  int* mark;
  int n;
  int X = 0, C = 0, G = 0;  // mean x-height, tall height and letter gap (0 = no sample)
  int u = 0;
  int wordHeight() const { return w->box.bottom - w->box.top + 1; }
  _charinfo* Prev(int i) const {
    while (--i >= 0)
      if (c[i]) return c[i];
    return nullptr;
  }
  _charinfo* Next(int i) const {
    while (++i < n)
      if (c[i]) return c[i];
    return nullptr;
  }
  // Unlinks the character from the word's chain before freeing it. Walking the address of each
  // link lets the first character go the same way as the others.
  void Delete(int i) {
    _charinfo** at = &w->chars;
    while (*at && *at != c[i]) at = &(*at)->next;
    if (*at) *at = c[i]->next;
    free(c[i]);
    c[i] = nullptr;
    w->charCount--;
  }
  // Merges mark i into character `into` (which takes the union of both boxes' sides named) and
  // deletes the mark.
  void MergeInto(int i, _charinfo* into, bool left, bool right) {
    if (left && c[i]->box.left < into->box.left) into->box.left = c[i]->box.left;
    if (right && c[i]->box.right > into->box.right) into->box.right = c[i]->box.right;
    // The bottom grows whichever sides are named, while the top stays as it was.
    if (c[i]->box.bottom > into->box.bottom) into->box.bottom = c[i]->box.bottom;
    Delete(i);
  }
};

// Gives each character its mark and takes the word's mean heights and letter gap in the same walk.
// It runs before any deletion, so neighbours are simply the adjacent slots.
void MarkCharacters(WordMarks& m, const TGlobalData* g) {
  long xs = 0, xn = 0, cs = 0, cn = 0, gs = 0, gn = 0;
  for (int i = 0; i < m.n; ++i) {
    _charinfo* c = m.c[i];
    const int code = Code(c);
    int mark = c->box.bottom;
    if (g->representativeChar[code] == '.' || (g->sectorClass[code] & 4) || c->count <= 0) mark = 0;
    const _charinfo* prev = i > 0 ? m.c[i - 1] : nullptr;
    const _charinfo* next = i + 1 < m.n ? m.c[i + 1] : nullptr;
    // A hyphen or apostrophe is stray at either end of the word, when the room between its
    // neighbours is less than its own width, or when it lies above both of them. With neighbours
    // ending at column 20 and starting at 25, a mark 6 wide is stray (5 <= 5).
    if ((code == '-' || code == '\'') &&
        (!prev || !next || next->box.left - prev->box.right <= Width(c) - 1 ||
         c->box.bottom < (prev->box.top < next->box.top ? prev->box.top : next->box.top)))
      mark = kStray;
    else if (code == ',' || code == '.' || code == '\'')
      mark = kDot;
    else if (code == '_')
      mark = kUnderscore;
    else if (g->markLevel[code] || g->symbolClass[code])
      mark = kOther;
    m.mark[i] = mark;
    const int sector = g->sectorClass[code];
    if (IsLower(code) && sector == 2) xs += Height(c), ++xn;
    if ((IsLower(code) || IsUpper(code) || IsDigit(code)) && (sector == 3 || sector == 6)) cs += Height(c), ++cn;
    if (prev && IsAlnum(code) && IsAlnum(Code(prev))) {
      const int gap = c->box.left - prev->box.right + 1;
      // Boxes overlapping by two or more columns give no sample, so they can't pull the mean gap
      // down.
      if (gap > 0) gs += gap, ++gn;
    }
  }
  m.X = xn ? (int)(xs / xn) : 0;
  m.C = cn ? (int)(cs / cn) : 0;
  m.G = gn ? (int)(gs / gn) : 0;
}

// The bottom rows of the nearest letters with base-line evidence, nearest first, left before right.
int NearBottoms(const WordMarks& m, int i, int* rows) {
  int found = 0, left = 0, right = 0;
  // Each side has its own limit, so a side that runs out doesn't pass its places to the other. The
  // caller's array needs 2 * kNearest slots.
  for (int d = 1; d < m.n && (left < kNearest || right < kNearest); ++d) {
    if (left < kNearest && i - d >= 0 && m.c[i - d] && m.mark[i - d] > 0) rows[found++] = m.mark[i - d], ++left;
    if (right < kNearest && i + d < m.n && m.c[i + d] && m.mark[i + d] > 0) rows[found++] = m.mark[i + d], ++right;
  }
  return found;
}

bool TouchesBase(const WordMarks& m, int i) {
  int rows[2 * kNearest];
  const int found = NearBottoms(m, i, rows), reach = Max(2, m.u);
  const _charinfo* c = m.c[i];
  for (int k = 0; k < found; ++k) {
    // The distance is 0 when the letter's bottom row falls within the mark's rows. One near letter
    // is enough: with u = 5, a mark on rows 40..44 touches for a bottom row of 36 (distance 4) but
    // not for 50 (distance 6).
    const int dist = rows[k] < c->box.top ? c->box.top - rows[k] : (rows[k] > c->box.bottom ? rows[k] - c->box.bottom : 0);
    if (dist <= reach) return true;
  }
  return false;
}

bool HighAboveBase(const WordMarks& m, int i) {
  int rows[2 * kNearest];
  const int found = NearBottoms(m, i, rows), reach = Max(2, m.u);
  // Without any letter to compare, the mark is not called high. Otherwise every bottom row found
  // must lie more than the reach below it, where TouchesBase needs just one within reach.
  if (found == 0) return false;
  for (int k = 0; k < found; ++k)
    if (rows[k] - m.c[i]->box.bottom <= reach) return false;
  return true;
}

// A mark on the base line that overlaps the letter before or after it belongs to that letter's ink.
bool OverlapsNeighbour(const WordMarks& m, int i) {
  const _charinfo* c = m.c[i];
  // Twice the centre column, so that half columns need no rounding; the edges compared with it are
  // doubled too.
  const int centre2 = c->box.left + c->box.right;
  const _charinfo* prev = m.Prev(i);
  if (prev && (Code(prev) == 'e' || (Code(prev) == 'C' && !(prev->flags & kItalic)))) {
    if (centre2 <= 2 * prev->box.right) return true;
    if (c->box.left < prev->box.right && c->box.bottom < prev->box.bottom) return true;
  }
  const _charinfo* next = m.Next(i);
  if (next) {
    // Before an 's' any reach past its left edge counts; before other letters the mark's centre
    // must pass that edge. A mark on columns 18..22 gives 40, which passes a left edge of 19 (38)
    // but not 20.
    if (Code(next) == 's' ? c->box.right > next->box.left : centre2 > 2 * next->box.left) return true;
  }
  return false;
}

// 1 keep, 0 delete: a base-line mark by its size and the room around it.
bool KeepBySize(const WordMarks& m, int i) {
  const _charinfo* c = m.c[i];
  // A mark larger than half of u stays whatever the room. Smaller ones need a gap, except at the
  // start of the word.
  if (2 * Max(Width(c), Height(c)) > m.u) return true;
  const _charinfo* prev = m.Prev(i);
  const _charinfo* next = m.Next(i);
  if (!prev) return true;
  if (next) return next->box.left - prev->box.right >= 2 * m.G;
  return 2 * (c->box.left - prev->box.right) >= m.G;
}

// The period or comma judged (1) or deleted (0).
bool JudgeDot(WordMarks& m, int i, bool first) {
  _charinfo* c = m.c[i];
  const bool touch = TouchesBase(m, i) && !OverlapsNeighbour(m, i);
  if (touch) return KeepBySize(m, i) ? true : (m.Delete(i), false);
  // A mark clear above the base line can only survive as a hyphen, either in a wide gap between
  // two letters or as a flat mark ending the line. The new mark value keeps it out of SettleDot.
  if (!first && HighAboveBase(m, i)) {
    const _charinfo* prev = m.Prev(i);
    const _charinfo* next = m.Next(i);
    const bool apart = prev && next && 2 * (next->box.left - prev->box.right) > Max(2 * m.G, 3 * m.u);
    const bool endsLine = !m.w->next && !m.Next(i) && Width(c) > Height(c);
    if (apart || endsLine) {
      c->code[0] = '-';
      m.mark[i] = kOther;
      return KeepBySize(m, i) ? true : (m.Delete(i), false);
    }
  }
  m.Delete(i);
  return false;
}

// A kept period or comma: covered by a letter, merged into a letter, told apart from its neighbour.
void SettleDot(WordMarks& m, int i, MarkList& list, const TGlobalData* g) {
  _charinfo* c = m.c[i];
  for (int k = 0; k < m.n; ++k) {
    const _charinfo* o = m.c[k];
    if (!o || k == i || m.mark[k] < 0 || (o->flags & kItalic) || g->markLevel[Code(o)]) continue;
    const int from = Max(o->box.left, c->box.left), to = o->box.right < c->box.right ? o->box.right : c->box.right;
    // A letter wholly above the mark that covers more than half its width takes it away. For a
    // mark on columns 10..13, a letter starting at 11 covers 3 and deletes it, while one starting
    // at 12 covers 2 and does not.
    if (o->box.bottom < c->box.top && 2 * (to - from + 1) > Width(c)) {
      m.Delete(i);
      return;
    }
  }
  if (Code(c) == '_') c->code[0] = '.';
  _charinfo* next = m.Next(i);
  if (20 * Max(Width(c), Height(c)) > m.wordHeight() && next) {
    if (Code(next) == 'f' && (next->flags & kItalic) && next->box.left - c->box.right <= Max(1, m.u / 2)) {
      m.MergeInto(i, next, true, false);
      return;
    }
    if ((c->flags & kTouchBoth) == kTouchBoth) {
      m.MergeInto(i, next, true, false);
      return;
    }
  }
  // With u = 6, a comma 3 high becomes a period (9 < 12) and one 4 high stays.
  if (Code(c) == ',' && 3 * Height(c) < 2 * m.u) c->code[0] = '.';
  _charinfo* prev = m.Prev(i);
  // Of two marks in a row, a first one under two thirds of the second's height makes the pair a
  // period and a comma. The first may already be listed; the list sees its new code.
  if (prev && (Code(prev) == ',' || Code(prev) == '.') && 3 * Height(prev) < 2 * Height(c)) {
    prev->code[0] = '.';
    c->code[0] = ',';
  }
  list.Add(c);
}

void JudgeWord(WordMarks& m, MarkList& list, const TGlobalData* g) {
  // How far tall letters stand above the small ones, or twice u when either height has no sample.
  const int rise = m.C && m.X ? m.C - m.X : 2 * m.u;
  for (int i = 0; i < m.n; ++i) {
    _charinfo* c = m.c[i];
    if (!c || m.mark[i] >= 0) continue;
    const int code = Code(c);
    int mark = m.mark[i];
    if (mark == kUnderscore) {
      if (Width(c) < Max(m.u, 2 * Height(c))) mark = kDot;
      else {
        bool gone = Width(c) < m.u;
        for (int k = 0; k < m.n && !gone; ++k) {
          const _charinfo* o = m.c[k];
          if (!o || k == i) continue;
          const bool covers = o->box.left >= c->box.left && o->box.right <= c->box.right && o->box.top >= c->box.top &&
                              o->box.bottom <= c->box.bottom;
          // For overlapping boxes, far + 1 - Width(o) is the longer part of the underscore left
          // uncovered on one side of the letter. An underscore on 10..29 and a letter on 12..20
          // give 17 + 1 - 9 = 9, and 18 <= 20 deletes it.
          const int far = Max(abs(c->box.left - o->box.right), abs(c->box.right - o->box.left));
          gone = covers || (!(o->flags & kItalic) && ColumnsOverlap(c, o) && 2 * (far + 1 - Width(o)) <= Width(c));
        }
        if (gone) {
          m.Delete(i);
          continue;
        }
        _charinfo* next = m.Next(i);
        if (next && Code(next) == 'f' && (next->flags & kItalic) && next->box.left - c->box.right <= Max(1, m.u / 2) &&
            RowsOverlap(c, next))
          m.MergeInto(i, next, true, false);
        continue;
      }
    }
    if (mark == kDot && code == '\'') {
      _charinfo* prev = m.Prev(i);
      _charinfo* next = m.Next(i);
      auto onto = [&](_charinfo* o) {
        // The apostrophe belongs to a letter that is not tall when it shares columns with it and
        // starts less than half of u above its top.
        return o && !g->tallClass[Code(o)] && 2 * (o->box.top - c->box.top) < m.u && ColumnsOverlap(c, o);
      };
      if (onto(prev)) {
        m.MergeInto(i, prev, false, true);
        continue;
      }
      if (next && (next->flags & kItalic) && onto(next)) {
        m.MergeInto(i, next, true, false);
        continue;
      }
      mark = kOther;
    }
    if (mark == kDot) {
      if (JudgeDot(m, i, m.Prev(i) == nullptr) && m.c[i] && m.mark[i] == kDot) SettleDot(m, i, list, g);
      continue;
    }
    if (mark == kStray) {
      bool gone = false;
      for (int k = 0; k < m.n && !gone; ++k) {
        const _charinfo* o = m.c[k];
        if (!o || k == i || m.mark[k] < 0 || g->markLevel[Code(o)]) continue;
        const int span = Max(c->box.right, o->box.right) - (c->box.left < o->box.left ? c->box.left : o->box.left) + 1;
        // Only letters wholly below the mark count, and at most u columns may separate the two
        // boxes.
        if (c->box.bottom >= o->box.top || span > Width(c) + Width(o) + m.u) continue;
        if (code == '-') gone = true;
        else {
          // An apostrophe may stand as high as tall letters do. With C = 30 and X = 20 the rise is
          // 10, so over a letter with its top at row 50 a bottom row of 39 is deleted and 40
          // stays.
          const int r = Code(o) == 't' ? (m.C ? m.C - Height(o) : m.u) : rise;
          gone = c->box.bottom < o->box.top - r;
        }
      }
      if (gone) {
        m.Delete(i);
        continue;
      }
      mark = kOther;
    }
    // Specks go by size against the word: a 3 by 3 mark gives 5 * 8 = 40 and is deleted in a word
    // 40 or more rows high.
    if (5 * (Height(c) + Width(c) + 2) <= m.wordHeight()) {
      m.Delete(i);
      continue;
    }
    if (g->markLevel[Code(c)] == 2) list.Add(c);
  }
}

// A word that may not change: only its marks are listed.
void ListOnly(const WordMarks& m, MarkList& list, const TGlobalData* g) {
  // Runs on freshly filled arrays with no nulled slots, so the characters are read without a null
  // test.
  for (int i = 0; i < m.n; ++i) {
    const int code = Code(m.c[i]);
    if (code == ',' || code == '.' || g->markLevel[code] == 2) list.Add(m.c[i]);
  }
}

}  // namespace

// Works in two passes. The first judges each word of two or more characters by its own letter
// sizes and gathers the surviving marks; the second compares the heights of those marks over the
// whole line and turns low commas into periods, in shorter words too.
void PostProc_CheckSymbol(_lineinfo* line, _charPosinfo** buffer, int* capacity, TGlobalData* g) {
  if (!line || !g || !buffer || !capacity || !*buffer) return;
  MarkList list{buffer, capacity};
  int lastU = 0;
  for (_wordinfo* w = line->words; w; w = w->next) {
    if (w->charCount < 2) continue;
    int n = 0;
    // The arrays are sized by walking the chain itself, since the same walk fills them below.
    for (_charinfo* c = w->chars; c; c = c->next) ++n;
    WordMarks m{w, (_charinfo**)malloc(sizeof(_charinfo*) * (size_t)n), (int*)malloc(sizeof(int) * (size_t)n), n, 0, 0, 0, 0};
    if (!m.c || !m.mark) {
      free(m.c);
      free(m.mark);
      continue;
    }
    n = 0;
    for (_charinfo* c = w->chars; c; c = c->next) m.c[n++] = c;
    // While the third round runs, only the words it re-read may change.
    const bool change = !g->thirdRoundMode || (w->flags & kThirdRound);
    MarkCharacters(m, g);
    bool marked = false;
    for (int i = 0; i < n; ++i) marked |= m.mark[i] < 0;
    // Without a height sample there is no scale to judge by, so the word's marks are neither
    // changed nor listed.
    if (marked && (m.X || m.C)) {
      // For X = 20 and C = 30 both terms give 5. The last word measured leaves its u as the scale
      // of the line pass.
      m.u = Max((m.X + 2) / 4, (m.C + 3) / 6);
      lastU = m.u;
      if (change) JudgeWord(m, list, g);
      else ListOnly(m, list, g);
    }
    free(m.c);
    free(m.mark);
  }
  // Commas lower than the line's other marks read as periods.
  int period = 0, smallComma = 0;
  bool comma = false;
  for (int i = 0; i < list.count; ++i) {
    const _charinfo* c = list.At(i);
    if (Code(c) == '.') period = Max(period, Height(c));
    if (Code(c) == ',') {
      smallComma = comma ? (Height(c) < smallComma ? Height(c) : smallComma) : Height(c);
      comma = true;
    }
  }
  if (!comma) return;
  // The tallest period, capped by u; 0 when the line has no period, which switches off the tests
  // on t.
  const int t = lastU < period ? lastU : period;
  long sum = 0, count = 0;
  for (int i = 0; i < list.count; ++i) {
    const _charinfo* c = list.At(i);
    const int h = Height(c), code = Code(c);
    // Marks over three times u are left out, so that a tall symbol doesn't raise the mean.
    if (h > 3 * lastU) continue;
    const bool tall = t >= 1 && 2 * h > 3 * t;
    const bool tallComma = code == ',' && 2 * h > 3 * smallComma;
    if (tall || tallComma || g->markLevel[code] == 2) sum += h, ++count;
  }
  const int A = count ? (int)(sum / count) : 0;
  if (A == 0 && t < 1) return;
  for (_wordinfo* w = line->words; w; w = w->next) {
    if (g->thirdRoundMode && !(w->flags & kThirdRound)) continue;
    // With A = 9 and t = 4, a comma 5 high becomes a period (15 < 18), while one 6 high meets
    // neither test and stays.
    for (_charinfo* c = w->chars; c; c = c->next)
      if (Code(c) == ',' && (3 * Height(c) < 2 * A || 2 * Height(c) < 3 * t)) c->code[0] = '.';
  }
}
