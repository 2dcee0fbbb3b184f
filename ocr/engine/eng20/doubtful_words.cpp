// The choice of what the third round re-examines: doubtful words outside the word list, the word's
// reference lines for the round, the suspect characters and their neighbours, the components under
// them, and the marks the right-to-left split leaves on its readings.
#include <stdlib.h>

#include "dict_correction.h"
#include "third_round.h"

namespace {

// A row of -2 is unknown. Row 0 is a real value, so unset rows can't be tested against zero.
bool Set(int v) { return v != -2; }
bool Near(int a, int b) { return a - b >= -1 && a - b <= 1; }
bool Latin(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Digit(int c) { return c >= '0' && c <= '9'; }
// The mask keeps the result within 0..255, so it can index the 256-entry class tables directly.
int Code(const _charinfo* c) { return c->code[0] & 0xFF; }

// Unset rows are left alone, because adding to -2 would turn the marker into something that looks
// like a measured row.
void Shift(int32_t& row, int by) {
  if (Set(row)) row += by;
}

// v & (v - 1) clears the lowest set bit: 4 & 3 is 0, so 4 passes, while 5 & 4 leaves 4, so 5
// fails.
bool OneBit(int v) { return v != 0 && (v & (v - 1)) == 0; }

// Rows of a character box relative to the word box.
struct Box {
  int left, top, right, bottom;
};

// Moves a page box to the word's origin, the frame in which the component boxes are compared with
// it.
Box Relative(const _charinfo* c, const _wordinfo* w) {
  return Box{c->box.left - w->box.left, c->box.top - w->box.top, c->box.right - w->box.left,
             c->box.bottom - w->box.top};
}

Box Of(const tagENG20RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

bool AxisOverlap(int a0, int a1, int b0, int b1) {
  // The ranges are inclusive and overlap when the longer end-to-end span is shorter than both
  // lengths together. For 0..4 and 4..9 the span is 10 against 5 + 6 = 11, an overlap; for 0..4
  // and 5..9 it is 10 against 10, none.
  const int d1 = abs(b1 - a0) + 1, d2 = abs(a1 - b0) + 1;
  return (d1 > d2 ? d1 : d2) < (a1 - a0 + 1) + (b1 - b0 + 1);
}

bool SameBox(const _charinfo* a, const _charinfo* b) {
  return a->box.top == b->box.top && a->box.bottom == b->box.bottom && a->box.left == b->box.left &&
         a->box.right == b->box.right;
}

// One character's try on one group: 1 when it fits (the group takes it), 0 when not.
int TryGroup(_baseline& q, int cls, int t, int b, int boxH) {
  // The rows are ascender, mean line, base line and descender. Each evidence bit tells which pair
  // has been measured: 1 for rows 0 and 2, 2 for rows 1 and 2, 4 for rows 1 and 3, 8 for rows 0
  // and 3.
  int32_t* L = q.line;
  const int ev = q.evidence;
  switch (cls) {
    case ENG20_POS_XHEIGHT:
      // Once a group has evidence of this class, a further character must match in top and height
      // within one row. It then raises the count but leaves the rows as they are.
      if (ev & 2) return Near(t, L[1]) && Near(b - t, L[2] - L[1]) ? (++q.count, 1) : 0;
      if ((ev & 1) && Near(b, L[2]) && b - t + 2 < L[2] - L[0]) {
        // The offset has to be taken before the shared row is overwritten below. It carries the
        // rows this character does not measure along with it, so their distance from the shared
        // row stays the same.
        const int by = b - L[2];
        Shift(L[0], by);
        Shift(L[3], by);
      } else if ((ev & 4) && Near(t, L[1]) && b - t + 2 < L[3] - L[1]) {
        const int by = t - L[1];
        Shift(L[0], by);
        Shift(L[3], by);
      } else {
        return 0;
      }
      L[1] = t;
      L[2] = b;
      q.evidence |= 2;
      break;
    case ENG20_POS_TALL:
      if (ev & 1) return Near(t, L[0]) && Near(b - t, L[2] - L[0]) ? (++q.count, 1) : 0;
      // A tall character can join through the ascender it shares with tall-descending evidence, or
      // through the base line it shares with x-height evidence. Either way the heights must differ
      // by more than two rows in the expected direction.
      if ((ev & 8) && Near(t, L[0]) && b - t + 2 < L[3] - L[0]) {
        const int by = t - L[0];
        Shift(L[1], by);
        Shift(L[3], by);
      } else if ((ev & 2) && Near(b, L[2]) && L[2] - L[1] < b - t - 2) {
        const int by = b - L[2];
        Shift(L[1], by);
        Shift(L[3], by);
      } else {
        return 0;
      }
      L[0] = t;
      L[2] = b;
      q.evidence |= 1;
      break;
    case ENG20_POS_DESCEND:
      if (ev & 4) return Near(t, L[1]) && Near(boxH, L[3] - L[1]) ? (++q.count, 1) : 0;
      // Here the shared row is the descender, with tall-descending evidence, or the mean line,
      // with x-height evidence.
      if ((ev & 8) && Near(b, L[3]) && b - t + 2 < L[3] - L[0]) {
        const int by = b - L[3];
        Shift(L[0], by);
        Shift(L[2], by);
      } else if ((ev & 2) && Near(t, L[1]) && L[2] - L[1] < b - t - 2) {
        const int by = t - L[1];
        Shift(L[0], by);
        Shift(L[2], by);
      } else {
        return 0;
      }
      L[1] = t;
      L[3] = b;
      q.evidence |= 4;
      break;
    default:  // tall and descending
      if (ev & 8) return Near(t, L[0]) && Near(boxH, L[3] - L[0]) ? (++q.count, 1) : 0;
      if ((ev & 1) && Near(t, L[0]) && L[2] - L[0] < b - t - 2) {
        const int by = t - L[0];
        Shift(L[1], by);
        Shift(L[2], by);
      } else if ((ev & 4) && Near(b, L[3]) && L[3] - L[1] < b - t - 2) {
        const int by = b - L[3];
        Shift(L[1], by);
        Shift(L[2], by);
      } else {
        return 0;
      }
      L[0] = t;
      L[3] = b;
      q.evidence |= 8;
      break;
  }
  // Reached when the character has added a new kind of evidence to the group; the matches against
  // existing evidence have already counted and returned above.
  ++q.count;
  return 1;
}

void OpenGroup(_baseline* groups, int& count, int cls, int t, int b) {
  // At most nine groups are opened. A character that would need a tenth is dropped from the
  // grouping without notice.
  if (count >= 9) return;
  _baseline& q = groups[count++];
  BaselineReset(&q);
  q.count = 1;
  switch (cls) {
    case ENG20_POS_XHEIGHT: q.line[1] = t, q.line[2] = b, q.evidence = 2; break;
    case ENG20_POS_TALL: q.line[0] = t, q.line[2] = b, q.evidence = 1; break;
    case ENG20_POS_DESCEND: q.line[1] = t, q.line[3] = b, q.evidence = 4; break;
    default: q.line[0] = t, q.line[3] = b, q.evidence = 8; break;
  }
}

bool SouthernLanguage(TGlobalData* g) {
  return g->languageLoaded[104] || g->languageLoaded[103] || g->languageLoaded[111];
}

// Whether a settled character takes part in the grouping.
bool Counted(const _charPosinfo& r, TGlobalData* g) {
  const _charinfo* c = r.character;
  // The character needs a candidate, a best distance of at most 100 and exactly one class bit. An
  // ambiguous class such as 1 | 2 = 3 cannot say which rows the box measures.
  if (!c || c->count < 1 || !OneBit(r.classes) || c->dist[0] >= 101) return false;
  if (r.classes != ENG20_POS_TALL) return true;
  const int code = Code(c);
  if (code == 'i' || code == 't') return false;
  if (g->representativeChar[code] == 'u' && SouthernLanguage(g)) return false;
  // An 'L' with 't' among its other candidates is left out, since its height may not be that of a
  // tall letter. The bound of 10 is the size of the candidate array.
  if (code == 'L')
    for (int k = 1; k < c->count && k < 10; ++k)
      if (c->code[k] == 't') return false;
  return true;
}

// Whether the word reads as a taller first letter over short capital shapes.
bool TallFirstOverCapitals(_wordinfo* word, _charPosinfo* recs, int n, _baseline* groups, int count, TGlobalData* g) {
  if (count < 1 || n < 2) return false;
  int counted = 0, tallShapes = 0;
  for (int i = 0; i < n; ++i) {
    const _charPosinfo& r = recs[i];
    // This test comes before Counted, so a single character of shape class 16 rules the word out
    // even if it takes no part in the grouping.
    if (g->caseShapeClass[Code(r.character)] == 16) return false;
    if (!Counted(r, g)) continue;
    if (r.classes != ENG20_POS_TALL && r.classes != ENG20_POS_XHEIGHT) return false;
    ++counted;
    if (r.classes == ENG20_POS_TALL && g->caseShapeClass[Code(r.character)] == 32) ++tallShapes;
  }
  if (counted < 1 || tallShapes < 2) return false;
  // Every group with x-height evidence needs a group with tall evidence whose base line and height
  // agree within two rows. A mean line at 20 and base line at 40 are backed by an ascender at 21
  // and base line at 40: the supposed small letters are as high as the tall ones.
  for (int k = 0; k < count; ++k) {
    if (groups[k].evidence & 4) return false;
    if (!(groups[k].evidence & 2)) continue;
    bool backed = false;
    for (int j = 0; j < count && !backed; ++j)
      backed = (groups[j].evidence & 1) && abs(groups[j].line[2] - groups[k].line[2]) <= 2 &&
               abs(groups[j].line[0] - groups[k].line[1]) <= 2;
    if (!backed) return false;
  }
  const _charinfo* c1 = word->chars;
  const _charinfo* c2 = c1 ? c1->next : nullptr;
  if (!c2) return false;
  // The tolerance is an eighth of the second character's height but at least 2: a height of 24
  // gives 3, a height of 10 gives 2. The first character must share the bottom within it and start
  // higher by more than it.
  const int t = max(2, (c2->box.bottom - c2->box.top) / 8);
  if (abs(c1->box.bottom - c2->box.bottom) > t || !(c1->box.top < c2->box.top - t)) return false;
  // If the second character is not of shape class 32, the evenness of the letters has to confirm
  // the reading. Each A-Z or a-z letter from the second character on is compared with the letter
  // before it, and other characters are stepped over.
  if (g->caseShapeClass[Code(c2)] != 32) {
    const _charinfo* before = nullptr;
    for (const _charinfo* c = c2; c; c = c->next) {
      if (!Latin(Code(c))) continue;
      if (before) {
        const int lim = max(2, (c->box.bottom - c->box.top) / 8);
        if (abs(c->box.bottom - before->box.bottom) > lim || abs(c->box.top - before->box.top) > lim) return false;
      }
      before = c;
    }
  }
  return true;
}

}  // namespace

// Returns 1 for a word that should be re-examined and 0 otherwise. Words without an A-Z or a-z
// letter give 0, and a word found by EngDicCheck also gets kWordListed.
int WordRec3_IsSusWord(_wordinfo* word, _wordinfo* nextLine, TGlobalData* g) {
  if (!word || !g || word->charCount < 1 || !word->chars) return 0;
  const int N = word->charCount;
  int A = 0, B = 0, C = 0, D = 0;
  bool latin = false;
  _charinfo* last = nullptr;
  _charinfo* beforeLast = nullptr;
  int k = 0;
  for (_charinfo* c = word->chars; c && k < N; c = c->next, ++k) {
    const int code = Code(c);
    // A and C count two overlapping sets of characters, so one character can add to both. B and D
    // count those within each set whose best distance is 100 or more.
    if (!(c->flags & 0x30)) {
      ++A;
      if (c->dist[0] >= 100) ++B;
    }
    if (!g->dottedClass[code] && (c->flags & 0x40)) {
      ++C;
      if (c->dist[0] >= 100) ++D;
    }
    latin = latin || Latin(code);
    beforeLast = last;
    last = c;
  }
  int v;
  if (nextLine && last && last->code[0] == '-' && N >= 2 && beforeLast) {
    if (!latin) return 0;
    // The word is joined for the look-up to the first word of the next line, with the hyphen
    // bypassed: "exam-" and "ple" give 5 + 3 - 1 = 7 characters. The link and the count must be
    // restored before anything else walks the word, or the two words would share characters.
    _charinfo* hyphen = beforeLast->next;
    beforeLast->next = nextLine->chars;
    word->charCount = (int16_t)(N + nextLine->charCount - 1);
    const int listed = EngDicCheck(word, g);
    word->charCount = (int16_t)N;
    beforeLast->next = hyphen;
    if (listed) {
      word->flags |= kWordListed;
      nextLine->flags |= kWordListed;
      v = 0;
    } else {
      v = 1;
    }
  } else {
    if (!latin) return 0;
    if (EngDicCheck(word, g)) {
      word->flags |= kWordListed;
      v = 0;
    } else {
      v = 1;
    }
  }
  // A word of five or more characters is given up when the counted characters exceed three
  // quarters of it and poor distances reach its length. With N = 8, A = 8 and C = 0, B = 8 gives
  // 0, while B = 7 leaves the word list's answer standing.
  if (N < 5 || ((3 * N) >> 2) >= A + C || B + D < N) return v;
  return 0;
}

// Fills one record per character and returns how many were filled, which is below charCount if the
// chain ends early. The buffer must have room for charCount records.
int WordRec3_InitCharPos(_charPosinfo* buffer, _wordinfo* word, TGlobalData* g) {
  if (!buffer || !word || !g) return 0;
  int n = 0;
  for (_charinfo* c = word->chars; c && n < word->charCount; c = c->next, ++n) {
    _charPosinfo& r = buffer[n];
    r.character = c;
    r.top = c->box.top;
    r.bottom = c->box.bottom;
    r.noMark = 0;
    const int code = Code(c);
    // Bits add up where the shape alone does not settle the position: '3' becomes 1 | 4 and '0'
    // becomes 1 | 2. Such records fail the one-bit test in Counted unless PostProc_GetCharPos
    // changes them first.
    int cls = Digit(code) || (code >= 'A' && code <= 'Z') ? 1 : 0;
    switch (code) {
      case '3': case '4': case '5': case '7': case '9': case 'g': case 'p': case 'q': case 'y': cls |= 4; break;
      case '0': case '1': case '2': case 'a': case 'c': case 'e': case 'm': case 'n': case 'o': case 'r': case 's':
      case 'u': case 'v': case 'w': case 'x': case 'z': cls |= 2; break;
      case 'b': case 'd': case 'h': case 'i': case 'k': case 'l': cls |= 1; break;
      case 'f': cls |= 1 | 0x10; break;
      case 'j': case 'J': cls |= 0x10; break;
      case 't': cls = g->positionClass['t']; break;
      default: break;
    }
    if (g->dottedClass[code]) {
      // In code page 1252, 0xC0..0xDE are accented capitals and the range from 0xE0 holds the
      // small letters, of which 0xFD and 0xFF are forms of y and descend.
      if (code >= 0xC0 && code <= 0xDE) cls |= 1;
      else if (code >= 0xE0) cls |= code == 0xFD || code == 0xFF ? 4 : 2;
      else if (code < 20 || (code >= 26 && code <= 30)) cls |= 2;
      if (cls) {
        // The upper half of the flags holds the height of the mark. Lowering the top by it leaves
        // the body to be measured: an 'i' at 10..40 with a mark height of 10 becomes an x-height
        // shape at 20..40.
        const int h = (int)(c->flags >> 16);
        if (h) {
          r.top = (int16_t)(r.top + h);
          if (code == 'i') cls = 2;
          else if (code == 'j') cls = 4;
        } else {
          // Without a mark height the body's top is unknown. 'i' and 'j' therefore keep two
          // possible classes, and other dotted characters get none, which keeps them out of the
          // grouping.
          r.noMark = 1;
          if (code == 'i') cls |= 2;
          else if (code == 'j') cls |= 4;
          else cls = 0;
        }
      }
    }
    r.classes = (uint8_t)cls;
  }
  return n;
}

// Leaves the groups and their number with the caller, and the chosen rows, their evidence and the
// case class in the engine record. The groups array must hold ten entries, and the buffer a record
// for each character.
void WordRec3_GetWordBaseLine(_wordinfo* word, _charPosinfo* buffer, _baseline* groups, int& count, int& spare,
                              TGlobalData* g) {
  count = 0;
  spare = -1;
  for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
  g->lineMetricState = 0;
  for (int k = 0; k < 10; ++k) BaselineReset(&groups[k]);
  const int n = WordRec3_InitCharPos(buffer, word, g);
  PostProc_GetCharPos(buffer, n, g);

  // Two passes: x-height and tall characters, then the descending ones.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      const _charPosinfo& r = buffer[i];
      if (!Counted(r, g)) continue;
      const int cls = r.classes;
      const bool first = cls == ENG20_POS_XHEIGHT || cls == ENG20_POS_TALL;
      if (first != (pass == 0)) continue;
      // The top and bottom come from the record, where a mark may have been cut off, while boxH is
      // the height of the whole character box.
      const int t = r.top, b = r.bottom, boxH = r.character->box.bottom - r.character->box.top;
      bool placed = false;
      // X-height characters try the newest group first and the other classes the oldest first. The
      // order matters, because the first group that accepts a character takes it and may have its
      // rows moved.
      if (cls == ENG20_POS_XHEIGHT) {
        for (int k = count - 1; k >= 0 && !placed; --k) placed = TryGroup(groups[k], cls, t, b, boxH) != 0;
      } else {
        for (int k = 0; k < count && !placed; ++k) placed = TryGroup(groups[k], cls, t, b, boxH) != 0;
      }
      if (!placed) OpenGroup(groups, count, cls, t, b);
    }
  // A tall-descending character alone says nothing about the base line.
  int kept = 0;
  for (int k = 0; k < count; ++k)
    if (groups[k].evidence != 8) groups[kept++] = groups[k];
  // The entries behind the kept ones still hold old copies after the compaction, so they are reset
  // before the fallback or the caller sees the array.
  for (int k = kept; k < count; ++k) BaselineReset(&groups[k]);
  count = kept;
  if (count == 0) PostProc_GetBaseLineByPos(buffer, n, groups, count, g);

  int best = 0;
  if (count > 0) {
    word->flags |= kWordRefLines;
    // The strict comparison gives a tie to the earlier group.
    for (int k = 1; k < count; ++k)
      if (groups[k].count > groups[best].count) best = k;
  }
  for (int k = 0; k < 4; ++k) g->lineMetrics[k] = groups[best].line[k];
  // The state records measured evidence; rows filled in below by proportion do not add to it.
  g->lineMetricState = groups[best].evidence;

  int32_t* L = g->lineMetrics;
  // A missing ascender mirrors the descender's depth above the mean line: rows 20, 40 and 48 give
  // 20 - 8 = 12. Without a descender, half the x-height is used: 20 and 40 give 10. Neither result
  // goes below 0.
  if (!Set(L[0]) && Set(L[2])) {
    if (Set(L[3])) L[0] = Set(L[1]) ? max(0, L[1] - (L[3] - L[2])) : 0;
    else if (Set(L[1])) L[0] = max(0, L[1] - (L[2] - L[1]) / 2);
  }
  // These run after the ascender step because an ascender set there can serve here. The mean line
  // is put a third of the way down, so 10 and 40 give 20; the base line is put two thirds down to
  // the descender, so 20 and 50 give 40.
  if (!Set(L[1]) && Set(L[0]) && Set(L[2])) L[1] = L[0] + (L[2] - L[0]) / 3;
  if (!Set(L[2]) && Set(L[1]) && Set(L[3])) L[2] = L[1] + 2 * (L[3] - L[1]) / 3;

  g->wordCaseClass = TallFirstOverCapitals(word, buffer, n, groups, count, g) ? 32 : 16;
}

// Returns 1 when there is no suspect character or the input is unusable, and 0 when a suspect was
// found. Each suspect's surroundings are marked out to a well-read character on either side, where
// there is one, so that the stretch has firm ends.
int WordRec3_CheckSusChar(_wordinfo* word, _charPosinfo* records) {
  if (!word || !records) return 1;
  const int n = word->charCount;
  if (n < 1) return 1;
  auto ch = [&](int i) { return records[i].character; };
  int result = 1, pos = 0;
  while (pos < n) {
    int f = -1;
    for (int i = pos; i < n && f < 0; ++i)
      if (ch(i)->flags & kCharSuspect) f = i;
    if (f < 0) return result;
    result = 0;
    int end = -1;
    // The walk starts at the suspect itself and ends at the first newly marked character with a
    // distance below 100. Characters already marked are stepped over without ending it. A split
    // character whose left neighbour has a distance of 1..100 ends it too, but stays unmarked
    // here.
    for (int i = f; i >= 0; --i) {
      _charinfo* c = ch(i);
      if (c->flags & kCharSuspectNear) continue;
      if (i > 0 && (c->flags & kCharSuspectSplit) && ch(i - 1)->dist[0] >= 1 && ch(i - 1)->dist[0] <= 100) {
        end = i;
        break;
      }
      c->flags |= kCharSuspectNear;
      if (c->dist[0] < 100) {
        end = i;
        break;
      }
    }
    // Characters with exactly the same box as the end of the stretch belong to the same piece of
    // image, so they are marked with it.
    for (int j = end - 1; end >= 0 && j >= 0 && SameBox(ch(j), ch(end)); --j) ch(j)->flags |= kCharSuspectNear;
    int r = -1;
    for (int i = f + 1; i < n; ++i) {
      _charinfo* c = ch(i);
      if (c->flags & kCharSuspect) continue;
      c->flags |= kCharSuspectNear;
      if (c->dist[0] < 100) {
        r = i;
        break;
      }
    }
    // With no well-read character to the right, or with that one last in the word, there is
    // nothing left to search.
    if (r < 0 || r + 1 >= n) return result;
    for (int j = r + 1; j < n && SameBox(ch(j), ch(r)); ++j) ch(j)->flags |= kCharSuspectNear;
    // Suspects passed on the way to r already lie within this stretch, so the search goes on
    // behind it.
    pos = r + 1;
  }
  return result;
}

// Carries suspicion from characters to image parts. marks needs an entry per component and
// markMarks, which may be null, one per little mark; MarkSusChar then reads marks to carry
// suspicion back to further characters.
void WordRec3_MarkSusBlk(int* marks, int* markMarks, ENG20CNCRec* rec, _wordinfo* word, _charPosinfo* records) {
  if (!marks || !rec || !word || !records) return;
  for (int i = 0; i < word->charCount; ++i) {
    const _charinfo* c = records[i].character;
    if (!(c->flags & kCharSuspect)) continue;
    const Box cb = Relative(c, word);
    for (int k = 0; k < rec->components.nSize; ++k) {
      const Box b = Of(((ENG20BlockIndex*)rec->components.pData[k])->box);
      if (b.left == cb.left && b.right == cb.right && b.top == cb.top && b.bottom == cb.bottom) {
        marks[k] |= (int)(c->flags & kCharSuspect);
        continue;
      }
      if (!AxisOverlap(b.left, b.right, cb.left, cb.right) || !AxisOverlap(b.top, b.bottom, cb.top, cb.bottom)) continue;
      // A component reaching beyond the character's left edge counts only with flag 0x10, and
      // beyond the right edge only with 0x20. For a character at columns 10..20, a component at
      // 8..15 needs 0x10.
      if (b.left < cb.left && !(c->flags & 0x10)) continue;
      if (b.right > cb.right && !(c->flags & 0x20)) continue;
      marks[k] |= (int)kCharSuspect;
    }
    for (int k = 0; markMarks && k < rec->marks.nSize; ++k) {
      const Box b = Of(((ENG20BlockIndex*)rec->marks.pData[k])->box);
      // Columns alone decide for little marks, whatever their rows. The strict comparisons leave
      // out a mark that merely shares an edge column with the character.
      if (b.right > cb.left && b.left < cb.right) markMarks[k] = (int)kCharSuspectNear;
    }
  }
}

// Marks the unsuspected characters that lie over a suspect component, using the same edge flags as
// MarkSusBlk but comparing columns only. Returns 1 if at least one character qualified, even if it
// was already marked.
int WordRec3_MarkSusChar(int* marks, int*, ENG20CNCRec* rec, _wordinfo* word, _charPosinfo* records) {
  if (!marks || !rec || !word || !records) return 0;
  int marked = 0;
  for (int k = 0; k < rec->components.nSize; ++k) {
    if (!(marks[k] & kCharSuspect)) continue;
    const Box b = Of(((ENG20BlockIndex*)rec->components.pData[k])->box);
    for (int i = 0; i < word->charCount; ++i) {
      _charinfo* c = records[i].character;
      if (c->flags & kCharSuspect) continue;
      const Box cb = Relative(c, word);
      if (!AxisOverlap(b.left, b.right, cb.left, cb.right)) continue;
      if ((b.left >= cb.left || (c->flags & 0x10)) && (b.right <= cb.right || (c->flags & 0x20))) {
        c->flags |= kCharSuspectNear;
        marked = 1;
      }
    }
  }
  return marked;
}

// Compares one reading with the others of the split and records in its first attribute whether a
// competing reading exists: 0x100 from the earlier elements, 0x200 from the later ones. The other
// readings are not changed.
void CheckSusChar_ForRound3(CSegData* segment, ENG20SplitReading* elements, int count, int index, TGlobalData* g) {
  if (!segment || !elements || !g || index < 0 || index >= count) return;
  ENG20SplitReading& e = elements[index];
  const OUT_PUT& o = e.reading;
  const int ci = o.code[0];
  const int h = o.inkBottom - o.inkTop + 1, w = e.box.right - e.box.left + 1;
  // The slack is a tenth of the smaller dimension, rounded: a height of 30 and width of 24 give
  // (24 + 5) / 10 = 2 columns. Smaller shifts of the left edge do not make a rival.
  const int s = ((h < w ? h : w) + 5) / 10;
  if (ci == 'i' && o.markMerged && o.measure < 100) return;
  auto rivalMarks = [&](const ENG20SplitReading& r) {
    return r.reading.measure < 100 || (r.reading.measure != 200 && r.reading.dist[0] < 100) ||
           r.reading.measure < o.measure;
  };
  const int top = g->lineMetrics[0], mean = g->lineMetrics[1], base = g->lineMetrics[2];
  int16_t mark = 0;
  bool seenN = false;
  if (index >= 1) {
    int rival = -1;
    for (int j = 0; j < index; ++j) {
      const ENG20SplitReading& ej = elements[j];
      const OUT_PUT& oj = ej.reading;
      if (oj.count < 1) continue;
      const int c = oj.code[0];
      const int hj = oj.inkBottom - oj.inkTop + 1, wj = ej.box.right - ej.box.left + 1;
      if ((c == '-' || c == '_') && !(o.attr[0] & 4) && wj < h / 2) {
        // Ink rows are relative to each element's own box, so the box top is added before
        // comparing. A narrow dash level with this reading's top or bottom ink, within an eighth
        // of its height, is not taken as a rival.
        const int dt = abs((ej.box.top + oj.inkTop) - (e.box.top + o.inkTop));
        const int db = abs((ej.box.top + oj.inkBottom) - (e.box.top + o.inkBottom));
        if (dt < h / 8 || db < h / 8) continue;
      }
      const bool lLike = c < 256 && g->representativeChar[c] == 'l';
      bool straight = false;
      if (ci == 'H') {
        if (lLike) continue;
        if (c == 'n') seenN = straight = true;
      } else {
        if (ci == '"' && c == '\'') continue;
        if (c == 'n') seenN = true;
        if (lLike) {
          bool isShort = false;
          // An l-like reading must be at least 5/4 of the x-height, or 3/4 of the ascender height
          // if the mean line is unknown. With the mean line at 20 and base line at 39, a height of
          // 24 is too short and 25 is enough.
          if (Set(mean) && Set(base)) isShort = 4 * hj < 5 * (base - mean + 1);
          else if (Set(top) && Set(base)) isShort = 4 * hj < 3 * (base - top + 1);
          const int below = (ej.box.top + oj.inkTop) - (segment->box.top + segment->inkTop);
          if (isShort || hj / 3 < below) continue;
        }
      }
      if (!straight && (ci == 20 || ci == 21 || ci == 22 || ci == 25 || c == ci)) continue;
      // An earlier element competes if it starts more than the slack further right. The lowest
      // measure wins, and on a tie the later element.
      if (ej.box.left > e.box.left + s && (rival < 0 || oj.measure <= elements[rival].reading.measure)) rival = j;
    }
    if (rival >= 0 && rivalMarks(elements[rival])) mark = 0x100;
    // An 'm' with no 'n' among the earlier readings is marked even without a rival, as is an 'm'
    // that comes first.
    if (!mark && ci == 'm' && !seenN) mark = 0x100;
  } else if (ci == 'm') {
    mark = 0x100;
  }
  e.reading.attr[0] = (int16_t)(e.reading.attr[0] | mark);
  int rival = -1;
  for (int j = index + 1; j < count; ++j) {
    const ENG20SplitReading& ej = elements[j];
    const OUT_PUT& oj = ej.reading;
    const int c = oj.code[0];
    if (oj.count < 1 || (c >= 20 && c <= 25)) continue;
    if (c == 'm') {
      // A later 'm' competes with an 'n', or with another reading if it is at least three times as
      // wide: for a width of 10 its edges must lie 30 or more columns apart.
      if (!(ci == 'n' || ej.box.right - ej.box.left >= 3 * w)) continue;
    } else if (c == ci) {
      continue;
    }
    // The mirror of the earlier test: a later element has to start more than the slack further
    // left.
    if (ej.box.left < e.box.left - s && (rival < 0 || oj.measure <= elements[rival].reading.measure)) rival = j;
  }
  if (rival >= 0 && rivalMarks(elements[rival])) e.reading.attr[0] = (int16_t)(e.reading.attr[0] | 0x200);
}
