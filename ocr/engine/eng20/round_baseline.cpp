// The reference lines of one word for its second recognition round: its characters are grouped by the
// rows their x-height, tall and descending shapes agree on, and the best supported group gives the top,
// mean, base and descender rows.
#include <stdlib.h>

#include "char_positions.h"
#include "second_round.h"

namespace {

// Estimates four rows of a word, held in line[0] to line[3] as top, mean, base and descender.
// GetWordBaseLine measures the characters, averages their heights by class and has Group collect
// them into candidate line sets, retrying with a reference height if none was opened. The best
// supported candidate is copied out and its missing rows are derived from the known ones. If no
// candidate exists, a raised initial capital may still supply the rows.
const int kGroups = 10, kOpenable = 9;

// The value -2 marks an unknown row; 0 is a valid row, so a test against zero would not do.
bool Set(int v) { return v != -2; }
bool Near(int a, int b) { return abs(a - b) <= 2; }
int XHeight(const _baseline& b) { return b.line[2] - b.line[1] + 1; }
// The mask keeps the index within 0 to 255 for the class tables, even if the stored code is
// negative.
int Code(const _charPosinfo& r) { return r.character->code[0] & 0xFF; }
int Height(const _charPosinfo& r) { return r.bottom - r.top + 1; }
bool TallOrDescOnly(uint8_t c) { return c == 1 || c == 4 || c == 5; }

// The x-height of a group is near two thirds of a tall or descending character of height h.
bool TwoThirds(const _baseline& b, int h) {
  // For h = 30 the target is 20: an x-height of 18 is off by 2 with 4 allowed and fits, while 15
  // is off by 5 with 3 allowed and does not.
  const int x = XHeight(b);
  return abs(x - 2 * h / 3) <= x / 4;
}

// An unknown row stays unknown; adding to -2 would make it look known.
void Shift(int32_t& row, int by) {
  if (Set(row)) row += by;
}

struct Means {
  int tall = 0, x = 0, t = 0;  // 0 = none
};

struct Grouping {
  _baseline g[kGroups];
  int count = 0;
  // Hands out the next free group, or null once nine are open; callers then drop the character.
  _baseline* Open() { return count < kOpenable ? &g[count++] : nullptr; }
};

// Without a reference height R the class alone decides. With one, a height above half and below
// four fifths of R counts as x-height whatever the class: for R = 30 these are heights 16 to 23.
bool IsXHeight(const _charPosinfo& r, TGlobalData* g, int R) {
  const int c = Code(r);
  const bool byClass = g->xHeightClass[c] || r.classes == ENG20_POS_XHEIGHT;
  if (R <= 0) return byClass;
  const int h = Height(r);
  if (5 * h >= 4 * R || 2 * h <= R) return byClass;
  return true;
}

bool IsTall(const _charPosinfo& r, TGlobalData* g) {
  const int c = Code(r);
  const bool italic = (r.character->flags & 1) != 0;
  return (g->tallClass[c] && c != 'i' && !(c == 'f' && !italic)) || r.classes == ENG20_POS_TALL;
}

// Characters that take part in the means and the grouping.
bool Usable(const _charPosinfo& r, TGlobalData* g) {
  if (!r.character || r.character->count < 1) return false;
  // A dotted character whose top is still the box top is left out, as its height would include the
  // mark.
  return !(g->dottedClass[Code(r)] && r.top == r.character->box.top);
}

// Each group that is opened gets both a mean and a base row, one of them guessed if need be, so
// later matches and XHeight can rely on them. The evidence bits are 2 for x-height and 1 for tall
// characters, and 4 for a group opened by a descending one.
void Group(Grouping& out, _charPosinfo* recs, int from, int n, const Means& m, int R, TGlobalData* g) {
  for (int i = from; i < n; ++i) {
    const _charPosinfo& r = recs[i];
    if (!Usable(r, g)) continue;
    const _charinfo* ch = r.character;
    const int c = Code(r), t = r.top, b = r.bottom, h = Height(r);
    if (c == 'a') {
      bool looksRound = false;
      for (int k = 1; k < ch->count && k < 10; ++k) looksRound = looksRound || ch->code[k] == 'o' || ch->code[k] == '8';
      // An 'a' that may be an 'o' or '8', or is nearly as tall as the tall mean, is skipped. With
      // a mean of 30, height 28 is skipped and 27 is kept.
      if (looksRound || (m.tall && 10 * h > 9 * m.tall)) continue;
    }
    if (IsXHeight(r, g, R)) {
      _baseline* to = nullptr;
      for (int k = 0; k < out.count && !to; ++k) {
        _baseline& q = out.g[k];
        if (Set(q.line[1]) && Set(q.line[2]) && Near(q.line[2], b) && abs((q.line[2] - q.line[1]) - (b - t)) <= 2) to = &q;
      }
      if (to) {
        // The other rows move by the change of the base, so this must come before line[2] is
        // overwritten: a base going from 50 to 51 takes a top of 20 to 21.
        Shift(to->line[0], b - to->line[2]);
        Shift(to->line[3], b - to->line[2]);
        to->line[1] = t;
        to->line[2] = b;
        to->evidence |= 2;
        ++to->count;
      } else if ((to = out.Open())) {
        to->line[1] = t;
        to->line[2] = b;
        to->evidence = 2;
        to->count = 1;
      }
    } else if (IsTall(r, g)) {
      _baseline* to = nullptr;
      for (int k = 0; k < out.count && !to; ++k) {
        _baseline& q = out.g[k];
        if (Set(q.line[1]) && Set(q.line[2]) && Near(q.line[2], b) && TwoThirds(q, h)) to = &q;
      }
      if (to) {
        Shift(to->line[1], b - to->line[2]);
        Shift(to->line[3], b - to->line[2]);
        to->line[0] = t;
        to->line[2] = b;
        to->evidence |= 1;
        ++to->count;
      } else if ((to = out.Open())) {
        to->line[0] = t;
        to->line[2] = b;
        // Without an x-height mean the upper third is cut off: rows 10 to 39 give a mean row of
        // 20, leaving an x-height of 20.
        to->line[1] = m.x ? b - m.x + 1 : t + h / 3;
        to->evidence = 1;
        to->count = 1;
      }
    }
  }
  // Descending characters come second and are matched by their mean row, since their bottom lies
  // below the base.
  for (int i = from; i < n; ++i) {
    const _charPosinfo& r = recs[i];
    if (!Usable(r, g) || !g->descenderClass[Code(r)] || IsXHeight(r, g, R)) continue;
    const int t = r.top, b = r.bottom, h = Height(r);
    _baseline* to = nullptr;
    for (int k = 0; k < out.count && !to; ++k) {
      _baseline& q = out.g[k];
      if (Set(q.line[1]) && Set(q.line[2]) && Near(q.line[1], t) && TwoThirds(q, h)) to = &q;
    }
    if (to) {
      Shift(to->line[0], t - to->line[1]);
      Shift(to->line[2], t - to->line[1]);
      to->line[1] = t;
      to->line[3] = b;
      ++to->count;
    } else if ((to = out.Open())) {
      to->line[1] = t;
      to->line[3] = b;
      // Mirrors the guess for tall characters: rows 20 to 49 without an x-height mean put the base
      // at 39.
      to->line[2] = m.x ? t + m.x - 1 : b - h / 3;
      to->evidence = 4;
      to->count = 1;
    }
  }
}

void FillMean(_baseline& lines, const Means& m) {
  if (Set(lines.line[1]) || !Set(lines.line[2])) return;
  if (m.x)
    lines.line[1] = lines.line[2] - m.x + 1;
  else if (Set(lines.line[0]))
    lines.line[1] = lines.line[0] + (lines.line[2] - lines.line[0] + 1) / 3;
}

}  // namespace

// On bad input or failed allocation the lines stay reset. It may also set g->italicLine, which it
// never clears.
void GetWordBaseLine(_baseline& lines, _wordinfo* word, TGlobalData* g) {
  BaselineReset(&lines);
  if (!word || !g || word->charCount < 1) return;
  _charPosinfo* recs = (_charPosinfo*)malloc(sizeof(_charPosinfo) * (size_t)word->charCount);
  if (!recs) return;
  const int n = PostProc_InitCharPos(recs, word, g);
  PostProc_GetCharPos(recs, n, g);

  bool smallOnly = false;
  for (int i = 0; i < n; ++i)
    if (recs[i].character && recs[i].character->count > 0 && g->caseShapeClass[Code(recs[i])] == 16) smallOnly = true;
  int from = 0;
  if (!smallOnly && n >= 2 && recs[0].character->count > 0 && recs[1].character->count > 0) {
    const _engrect &a = recs[0].character->box, &b = recs[1].character->box;
    const int t = max(2, (b.bottom - b.top) / 8);
    // A first character sharing the second's bottom but rising clearly above it is kept out of the
    // grouping, though not out of the means. With a second box of rows 40 to 80 the tolerance is
    // 5, so the first must start above row 35.
    if (abs(a.bottom - b.bottom) <= t && a.top < b.top - t) from = 1;
  }

  // Means of the heights by position class; tops below their marks.
  Means m;
  int maxH = -1, minH = 0x7FFF, tallSum = 0, tallN = 0, xSum = 0, xN = 0, tSum = 0, tN = 0;
  for (int i = 0; i < n; ++i) {
    const _charPosinfo& r = recs[i];
    if (!Usable(r, g)) continue;
    if (r.character->flags & 1) g->italicLine = 1;
    const int c = Code(r), h = Height(r);
    if (r.classes == 3 || r.classes == 6 || c == 'a') {
      maxH = max(maxH, h);
      minH = min(minH, h);
    }
    if (TallOrDescOnly(r.classes)) tallSum += h, ++tallN;
    if (r.classes == ENG20_POS_XHEIGHT && c != 'a') xSum += h, ++xN;
    if (c == 't' && r.classes != ENG20_POS_XHEIGHT && !TallOrDescOnly(r.classes)) tSum += h, ++tN;
  }
  // The means round up: heights summing to 61 over three characters give 21.
  if (tallN) m.tall = (tallSum + tallN - 1) / tallN;
  if (xN) m.x = (xSum + xN - 1) / xN;
  if (tN) m.t = (tSum + tN - 1) / tN;
  // Ambiguous characters supply missing means only if their heights clearly differ: 20 and 30
  // pass, giving x-height 20 and tall 30, but 28 and 30 do not.
  if (maxH > 0 && 5 * minH <= 4 * maxH) {
    if (!m.tall) m.tall = maxH;
    if (!m.x) m.x = minH;
  }

  Grouping gr;
  for (int k = 0; k < kGroups; ++k) BaselineReset(&gr.g[k]);
  Group(gr, recs, from, n, m, 0, g);
  if (gr.count == 0) {
    const int R = max(m.tall, (int)(1.2 * m.t));
    if (R > 0) Group(gr, recs, from, n, m, R, g);
  }

  if (gr.count > 0) {
    int best = 0;
    for (int k = 1; k < gr.count; ++k) {
      const _baseline &c = gr.g[k], &b = gr.g[best];
      // A lead of more than two characters wins outright. A group at most one character behind
      // wins with a larger x-height, or, unless smallOnly is set, when both groups have tall
      // evidence.
      if (c.count > b.count + 2 ||
          (c.count >= b.count - 1 && (XHeight(c) > XHeight(b) || (!smallOnly && (c.evidence & 1) && (b.evidence & 1)))))
        best = k;
    }
    for (int i = 0; i < 4; ++i) lines.line[i] = gr.g[best].line[i];
    lines.evidence = gr.g[best].evidence;
    lines.count = gr.g[best].count;
    // Completion from the single-class characters, then from the rows known.
    if (!Set(lines.line[0]) && !Set(lines.line[3])) {
      for (int i = from; i < n; ++i) {
        const _charPosinfo& r = recs[i];
        if (!Usable(r, g) || !TallOrDescOnly(r.classes) || !Set(lines.line[1]) || !Set(lines.line[2])) continue;
        const int h = Height(r);
        if (r.classes == ENG20_POS_DESCEND && Near(r.top, lines.line[1]) && TwoThirds(lines, h)) {
          // The base moves by the same offset as the mean row, so the x-height is kept; the old
          // mean must be read before it is replaced.
          lines.line[2] += r.top - lines.line[1];
          lines.line[1] = r.top;
          lines.line[3] = r.bottom;
          break;
        }
        if (r.classes == ENG20_POS_TALL && Near(r.bottom, lines.line[2]) && TwoThirds(lines, h)) {
          lines.line[1] += r.bottom - lines.line[2];
          lines.line[2] = r.bottom;
          lines.line[0] = r.top;
          break;
        }
      }
    }
    int32_t* L = lines.line;
    // Ascenders and descenders are taken as equally long: mean 20, base 39 and descender 49 give
    // top 10, held at 0 or more.
    if (!Set(L[0]) && Set(L[3]) && Set(L[1]) && Set(L[2])) L[0] = max(0, L[1] - (L[3] - L[2]));
    if (!Set(L[3]) && Set(L[2]) && Set(L[1]) && Set(L[0])) L[3] = L[2] + (L[1] - L[0]);
    FillMean(lines, m);
  } else if (from == 1) {
    // With no group, a skipped first letter from A to Z in the tall class gives top and base; the
    // descender row stays unknown.
    const _charinfo* cap = recs[0].character;
    const int c = cap->code[0] & 0xFF;
    if (c >= 'A' && c <= 'Z' && g->tallClass[c]) {
      lines.line[0] = recs[0].top;
      lines.line[2] = recs[0].bottom;
      FillMean(lines, m);
      lines.evidence = 16;
    }
  }
  free(recs);
}
