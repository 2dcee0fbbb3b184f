// Line verification: settles by box size, position in the line and neighbours what the shape
// classifier cannot (letter case, stops against small letters, dashes against 一, 十 against +,
// brackets, commas and apostrophes, 1 against l and I).
#include <stdlib.h>

#include "line_postproc.h"

namespace {

bool IsChinese(uint16_t c) { return c < 9578; }
bool IsDigit(uint16_t c) { return c >= 9593 && c <= 9602; }

// View of one record and its surroundings while its rules run. prev and next are NULL at the ends
// of the line; prev has already been through the rules, while next still holds the codes it came
// with.
struct Ctx {
  tagINDEX* r;
  const tagINDEX* prev;
  const tagINDEX* next;
  int i, n, H;
  int w, h, top, lt, lh;
  bool vertical;
};

bool PrevChinese(const Ctx& c) { return c.prev != NULL && IsChinese(c.prev->code[0]); }
bool NextChinese(const Ctx& c) { return c.next != NULL && IsChinese(c.next->code[0]); }

// A wide flat mark as wide as the line or its Chinese neighbours reads as 一.
bool YiConditions(const Ctx& c) {
  // The limit is three quarters of the line height or of a Chinese neighbour's width: with a line
  // height of 40, a mark 31 wide passes and one 30 wide does not.
  return 3 * c.lh < 4 * c.w || (PrevChinese(c) && 3 * c.prev->sWidth < 4 * c.w) ||
         (NextChinese(c) && 3 * c.next->sWidth < 4 * c.w);
}

// True when the top of the box lies more than two fifths of the line height below the line's top:
// for a line at 0 with height 40, from row 17 on.
bool InUpperPart(const Ctx& c) { return 5 * (c.lt + c.lh - c.top) < 3 * c.lh; }

// A colon is narrower than a quarter of its line at every size: under 10 pixels across the lines of
// about 40 pixels of a 300 dpi print, 10 to 14 across the lines of 44 to 58 pixels of a dark 400 dpi
// scan. The bound across the line for a colon grows with the line.
int ColonWidthBound(const Ctx& c) { return c.lh / 4 > 10 ? c.lh / 4 : 10; }

void Penalise(tagINDEX* r, int k, int p, bool* changed) {
  // Added in int and capped, since a wrapped sum would turn the penalty into the best distance.
  // The order stays until VerifyLine re-sorts, so the caller's slot numbers remain valid.
  const int d = r->dist[k] + p;
  r->dist[k] = (uint16_t)(d > 65535 ? 65535 : d);
  *changed = true;
}

// Moves the first of the wanted classes found in slot 1 (else slot 2) to take `old`.
bool TakeOldClass(tagINDEX* r, uint16_t wantA, uint16_t wantB, uint16_t old, uint16_t becomes) {
  // Keeps the former best class in the list when the caller goes on to overwrite code[0], and
  // avoids listing the new one twice. A non-zero becomes is stored in place of old.
  for (int slot = 1; slot <= 2; ++slot)
    if (r->code[slot] == wantA || r->code[slot] == wantB) {
      r->code[slot] = becomes == 0 ? old : becomes;
      return true;
    }
  return false;
}

void CandidateRules(Ctx& c, bool* changed) {
  tagINDEX* r = c.r;
  for (int k = 0; k < CN_CANDIDATES && r->code[k] != CN_CODE_END; ++k) {
    uint16_t& code = r->code[k];
    if (code == 9742) code = 3716;
    // For k = 0, code refers to this same slot, so the new class is what the tests below see.
    if (!c.vertical && r->code[0] == 3222 && 2 * c.w < c.lh) r->code[0] = 9653;
    // Both cases of a letter may be in the list, and as the box size decides, both slots can end
    // up with the same code.
    if (code >= 9578 && code <= 9671) code = (uint16_t)CaseProcess(code, c.w, c.h, c.H);
    if (code >= 3755 && code <= 6720) Penalise(r, k, 5, changed);
    if (code == 9720 && c.h >= (3 * c.H) / 4) Penalise(r, k, 20, changed);
    if (code == 9584) {
      if (c.i == 0) {
        // The test for a single record comes first because next is NULL then. Inner records pass
        // if their top is at most 4 pixels below that of either neighbour; the last record has
        // only prev to compare with.
        if (c.n < 2 || c.top > c.next->wTop + 4) Penalise(r, k, 50, changed);
      } else if (!(c.i < c.n - 1 && c.top <= c.next->wTop + 4) && c.top > c.prev->wTop + 4) {
        Penalise(r, k, 50, changed);
      }
    }
    if (code == 9593 || code == 9642 || code == 9644 || code == 9656) {
      if (c.i > 0 && c.i < c.n - 1 && PrevChinese(c) && NextChinese(c) && 2 * c.h < c.H)
        Penalise(r, k, 20, changed);
      else if (c.i == c.n - 1 && c.i > 0 && PrevChinese(c) && 3 * c.h < c.H)
        Penalise(r, k, 20, changed);
    }
    if ((code == 9733 || code == 9679) && c.h <= (11 * c.w) / 10) Penalise(r, k, 20, changed);
    if (code == 9670 && c.h <= 3 * c.w) Penalise(r, k, 14, changed);
  }
}

// What the best-class rules did, for the decision to re-sort.
struct Outcome {
  bool setBest = false;     // a rule other than 1 and 10 set code[0]
  bool keepOrder = false;   // rules 4, 6, 7, 16 or a full stop: no re-sort
};

void Rule16(Ctx& c, Outcome* o) {
  tagINDEX* r = c.r;
  if (c.vertical) return;
  o->keepOrder = true;
  // Handles flat boxes before merely wide ones, since the second test would also catch them. A box
  // 30 by 10 in a line of height 36 is flat and wide enough for 一. A square box keeps its class.
  if (2 * c.h < c.w) {
    r->code[0] = YiConditions(c) ? 3222 : 9590;
    o->setBest = true;
  } else if (c.w > c.h) {
    const uint16_t old = r->code[0];
    // If 9591 was the second candidate, the old best takes its slot, so the class is not listed
    // twice.
    if (r->code[1] == 9591) r->code[1] = old;
    r->code[0] = 9591;
    o->setBest = true;
  } else if (c.w < c.h && InUpperPart(c)) {
    r->code[0] = 9603;
    o->setBest = true;
  }
}

void BestClassRules(Ctx& c, bool* changed, Outcome* o) {
  tagINDEX* r = c.r;
  const uint16_t c0 = r->code[0];
  // Records the change so that no re-sort follows. Cases that write code[0] directly leave the
  // re-sort possible if a candidate was penalised.
  auto set = [&](uint16_t v) {
    r->code[0] = v;
    o->setBest = true;
  };
  switch (c0) {
    case 3410:
      if (c.h > (11 * c.w) / 10 || (c.i > 0 && IsDigit(c.prev->code[0]) && c.h >= c.w)) r->code[0] = 2308;
      return;
    case 9653:
    case 9618:
      if ((c.next != NULL && IsDigit(c.next->code[0])) || (c.prev != NULL && IsDigit(c.prev->code[0])) ||
          (c.i > 0 && c.i < c.n - 1 && PrevChinese(c) && NextChinese(c)))
        set(9594);
      // Runs even after 9594 has been set and may replace it, because the shape of the box has the
      // last word.
      Rule16(c, o);
      return;
    case 9594:
      Rule16(c, o);
      return;
    case 9593:
    case 9642:
    case 9644:
    case 9656: {
      if (c.vertical || c.i == 0) return;
      const int ph = c.prev->sHeight, pt = c.prev->wTop;
      // A small box stays a letter or digit only if it reaches below three quarters of the
      // previous box and starts within its upper two thirds. After a box at 100 with height 40,
      // that means a bottom beyond 130 and a top no lower than 126.
      bool stop = c.h < 22 && !(pt + (3 * ph) / 4 < c.top + c.h && c.top <= pt + (2 * ph) / 3);
      if (!stop && (c.h < 20 || 3 * c.h < c.H))
        stop = PrevChinese(c) && (c.i == c.n - 1 || NextChinese(c));
      if (stop) {
        // The replaced class moves to the slot that held the full stop, if that was slot 1 or 2.
        // The penalties no longer cause a re-sort, which could displace the stop.
        TakeOldClass(r, 9720, 9720, c0, 0);
        r->code[0] = 9720;
        *changed = false;
        o->keepOrder = true;
      }
      return;
    }
    case 9585:
    case 9586:
    case 9587:
    case 9588:
      if (!c.vertical && 4 * c.h <= c.lh && 4 * (c.lt + c.lh - c.top) > c.lh) {
        o->keepOrder = true;
        if (YiConditions(c))
          set(3222);
        else if (2 * c.h < c.w)
          set(9590);
        return;
      }
      if (c0 != 9588) return;
      {
        // Rule 14: 十 read as a plus sign.
        bool candidate = c.i == 0;
        if (c.i > 0) {
          const tagINDEX* p = c.prev;
          // Next to a Chinese character, two thirds of its size in both directions is enough; next
          // to anything else the box must be larger than it.
          candidate = PrevChinese(c) ? (c.h > (2 * p->sHeight) / 3 && c.w > (2 * p->sWidth) / 3)
                                     : (c.h > p->sHeight && c.w > p->sWidth);
        }
        if (candidate && (c.next == NULL || c.next->code[0] < 9579)) set(2457);
      }
      return;
    case 9661:
      if (InUpperPart(c)) set(9603);
      return;
    case 9669:
      o->keepOrder = true;
      if (YiConditions(c))
        set(3222);
      else if (2 * c.h < c.w)
        set(9590);
      else if (c.h < 8)
        set(9591);
      else if (InUpperPart(c))
        set(9603);
      return;
    case 9591:
      o->keepOrder = true;
      if (YiConditions(c))
        set(3222);
      else if (2 * c.h < c.w)
        set(9590);
      else if (2 * c.w < c.h && c.lh < 2 * c.h)
        set(9653);
      else if (3 * c.w < 2 * c.h && InUpperPart(c))
        set(9603);
      return;
    case 657:
    case 9606:
      // The size across the reading direction decides: width in a horizontal line, height in a
      // vertical one.
      if ((!c.vertical && c.w < c.h && c.w < ColonWidthBound(c)) ||
          (c.vertical && c.h < c.w && c.h < ColonWidthBound(c))) {
        set(9603);
        return;
      }
      // In a line of height 40 the box must be at least 26 high. The two codes trade places and
      // their distances stay.
      if (c0 == 9606 && r->code[1] == 657 && c.h > c.lh / 2 + 5) {
        set(657);
        r->code[1] = 9606;
      }
      return;
    case 9754:
      if (r->code[1] == 657 && c.h > c.lh / 2 + 5) {
        set(657);
        r->code[1] = 9606;
      }
      return;
    case 9603:
      // Uses the same bound as the opposite rule above, so no box can satisfy both and flip back
      // and forth.
      if (c.w >= 10 && c.h >= 10 && (c.vertical ? c.h : c.w) >= ColonWidthBound(c)) set(657);
      return;
    case 9659:
    case 9678:
    case 9760:
      if (3 * c.h < c.lh && c.w < c.h && 3 * c.h < c.H) r->code[0] = 9589;
      return;
    case 9584:
      // The second part asks whether the box is nearer to the bottom of the line than to its top:
      // in a line from 0 to 40, a box from 28 to 38 is 2 away from the bottom and 28 from the top.
      if (3 * c.h < c.lh && c.w < 2 * c.h && abs(c.top + c.h - c.lt - c.lh) < abs(c.top - c.lt))
        set(9589);
      else if ((3 * c.lh) / 5 < c.h)
        set(9586);
      return;
    case 9722:
      if (c.i > 0 && c.top > c.prev->wTop + c.prev->sHeight / 3) {
        TakeOldClass(r, 9727, 9589, c0, 9722);
        set(9727);
      }
      return;
    case 9639:
      if (c.vertical) {
        r->code[1] = 9639;
        set(9585);
      } else {
        set(9610);
      }
      return;
    default:
      return;
  }
}

}  // namespace

int CaseProcess(int cls, int w, int h, int H) {
  static const int pairs[][2] = {{9612, 9644}, {9624, 9656}, {9628, 9660}, {9630, 9662},
                                 {9631, 9663}, {9632, 9664}, {9633, 9665}, {9635, 9667}};
  if (cls < 9578 || cls > 9671) return cls;
  for (const auto& p : pairs) {
    if (cls != p[0] && cls != p[1]) continue;
    // With H at 40 the limit is 26, so a box 27 high is a capital and one 26 high is small,
    // whichever case came in.
    bool capital = h > (2 * H) / 3;
    if (p[0] == 9624) capital = capital && w < h;  // O only when taller than wide
    return capital ? p[0] : p[1];
  }
  return cls;
}

void VerifyLine(tagINDEX* records, int n, int H) {
  if (records == NULL || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    Ctx c;
    c.r = &records[i];
    c.prev = i > 0 ? &records[i - 1] : NULL;
    c.next = i < n - 1 ? &records[i + 1] : NULL;
    c.i = i;
    c.n = n;
    c.H = H;
    c.w = c.r->sWidth;
    c.h = c.r->sHeight;
    c.top = c.r->wTop;
    c.lt = c.r->wLineTop;
    c.lh = c.r->wLineHeight;
    c.vertical = (c.r->bFlags & CN_FLAG_VERTICAL) != 0;
    bool changed = false;
    // Must come before the best-class rules, which switch on code[0] after its case and class have
    // been corrected here.
    CandidateRules(c, &changed);
    Outcome o;
    BestClassRules(c, &changed, &o);
    // A class set by a rule still carries the distance of the one it replaced, so sorting could
    // move it out of slot 0; the sort therefore runs only when penalties alone changed the record.
    if (changed && !o.setBest && !o.keepOrder) QuickSortWord(c.r->code, c.r->dist, CN_CANDIDATES);
  }
}
