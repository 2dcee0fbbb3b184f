// The choice of one piece at the end of each scan of the right-to-left split: the best candidate, a
// better wider reading, the alternative of the previous piece, the u/n, d and rn splits, and the reject.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "eng20_engine.h"
#include "splitseg_common.h"
#include "splitseg_r2l.h"
#include "word_recognition.h"

namespace {

bool Connected(SplitWork& w, int k) { return IsConnectedSegPoint(w.seg, k) != 0; }

CSegData* Prev(SplitWork& w) {
  return w.out->nSize > w.outStart ? (CSegData*)w.out->pData[0] : nullptr;
}

// Puts the piece at the front of the output array; a piece that cannot go in ends the call (0).
bool InsertPiece(SplitWork& w, CSegData* p, int L, int R, bool marks) {
  if (marks) {
    if (p->markMerged) DelDot(p, w.g);
    RefreshBaseLine(p, w.g);
  }
  if (!ArrayInsertAt(w.out, 0, p)) {
    DeleteCSegData(p);
    w.failed = 1;
    return false;
  }
  w.accL[w.k] = L;
  w.accR[w.k] = R;
  ++w.k;
  return true;
}

// A new piece holding candidate j's reading, inserted with (L, R).
bool InsertCandidate(SplitWork& w, int j, int L, int R, bool marks) {
  CSegData* p = NewSplitPiece();
  if (!p) {
    w.failed = 1;
    return false;
  }
  CSegDataAssign(p, w.cands[j]);
  return InsertPiece(w, p, L, R, marks);
}

void FinalCheck(SplitWork& w, int j) {
  for (int i = 0; i < w.count; ++i) {
    w.readings[i].reading = w.cands[i];
    w.readings[i].box = w.cands[i].box;
  }
  CheckSusChar_ForRound3(w.seg, w.readings, w.count, j, w.g);
  for (int i = 0; i < w.count; ++i) w.cands[i] = w.readings[i].reading;
}

void ClearPair(SplitWork& w) {
  for (CSegData* s : w.pair) {
    free(s->markList);
    s->markList = nullptr;
  }
  w.pairIndex[0] = w.pairIndex[1] = -2;
}

int Close(SplitWork& w, int next, bool keepPair) {
  free(w.prevAlt->markList);
  w.prevAlt->markList = nullptr;
  CSegDataAssign(w.prevAlt, w.alt);
  w.prevAltIndex = w.altIndex;
  for (int i = 0; i < w.count; ++i) {
    free(w.cands[i].markList);
    w.cands[i].markList = nullptr;
  }
  if (!keepPair) ClearPair(w);
  return w.failed ? -1 : next;
}

void UpdateGapFlag(SplitWork& w, int from, int to) {
  if (w.g->segmentationFlag) return;
  for (int i = from; i <= to; ++i)
    if (!Connected(w, i)) {
      w.g->segmentationFlag = 1;
      return;
    }
}

// The previous piece gives way to the alternative proposed for it; b (or -1) is kept in the pending pair.
int TryAlternative(SplitWork& w, int b, int R, bool gap) {
  CSegData* prev = Prev(w);
  if (b >= 0) {
    free(w.pair[0]->markList);
    w.pair[0]->markList = nullptr;
    CSegDataAssign(w.pair[0], *prev);
    w.pairIndex[0] = w.accL[w.k - 1];
    free(w.pair[1]->markList);
    w.pair[1]->markList = nullptr;
    CSegDataAssign(w.pair[1], w.cands[b]);
    w.pairIndex[1] = w.lefts[b];
  } else {
    free(prev->markList);
    prev->markList = nullptr;
  }
  CSegDataAssign(prev, *w.prevAlt);
  const int next = w.prevAltIndex;
  w.accL[w.k - 1] = next;
  if (gap) UpdateGapFlag(w, next + 1, R - 1);
  return Close(w, next, true);
}

int RestorePair(SplitWork& w) {
  CSegData* prev = Prev(w);
  free(prev->markList);
  prev->markList = nullptr;
  CSegDataAssign(prev, *w.pair[0]);
  w.accL[w.k - 1] = w.pairIndex[0];
  CSegData* p = NewSplitPiece();
  const int first = w.pairIndex[0], second = w.pairIndex[1];
  if (!p) {
    w.failed = 1;
    return Close(w, -1, false);
  }
  CSegDataAssign(p, *w.pair[1]);
  InsertPiece(w, p, second, first, false);
  return Close(w, second, false);
}

int Fallback(SplitWork& w, int R) {
  int j = R - 1;
  while (j >= 0 && (GetSplitLine(w.seg, j)->flags & 0x2)) --j;
  CSegData* p = nullptr;
  for (; j >= -1 && !p; --j) p = SplitToChar(w.seg, w.buffer, j, R, w.g, 1);
  if (!p) return Close(w, -1, false);
  ++j;
  if (p->measure >= 151 || BestCode(p) == 0) p->code[0] = '~';
  p->dist[0] = 200;
  p->measure = 100;
  p->count = 1;
  InsertPiece(w, p, j, R, false);
  return Close(w, j, false);
}

int Best(SplitWork& w) {
  int b = -1, best = ENG20_NOT_MEASURED;
  for (int j = w.selStart; j < w.count; ++j)
    if (w.cands[j].measure <= best) {
      best = w.cands[j].measure;
      b = j;
    }
  return b;
}

// A 'v' that is the right half of a 'w' takes the 'w'.
int TakeW(SplitWork& w, int b) {
  OUT_PUT& cb = w.cands[b];
  for (int j = b + 1; j < w.count; ++j) {
    if (w.cands[j].measure > cb.measure + 19 || ClassOf(w.g, BestCode(&w.cands[j])) != 'w') continue;
    CSegData* r = SplitToChar(w.seg, w.buffer, w.lefts[j], w.lefts[b], w.g, 1);
    if (!r) return b;
    SplitMeasure(r, w.g, 1, 1);
    const bool readsR = BestCode(r) == 'r' && r->measure < 100;
    DeleteCSegData(r);
    if (readsR || (!Connected(w, w.lefts[b]) && Connected(w, w.lefts[j]))) return b;
    return j;
  }
  return b;
}

// A stem cut through ink off the right of an italic a: a wider piece holds 'a' among its readings and
// the part of it left of the stem is the a's bowl (ReadAsItalicA). Taken alone, the bowl reads 'c' and
// the stem 'l' or 'z', or the stem is joined to the next letter; the wider piece is taken as its a.
int TakeA(SplitWork& w, int b) {
  if (!Connected(w, w.lefts[b])) return b;
  for (int j = b + 1; j < w.count; ++j) {
    const OUT_PUT& c = w.cands[j];
    const uint16_t* end = c.code + (c.count < 10 ? (c.count > 0 ? c.count : 0) : 10);
    if (c.measure >= 100 || std::find(c.code, end, 'a') == end) continue;
    CSegData* r = SplitToChar(w.seg, w.buffer, w.lefts[j], w.lefts[b], w.g, 1);
    if (!r) return b;
    SplitMeasure(r, w.g, 1, 1);
    const bool a = r->measure < 100 && ReadAsItalicA(&w.cands[j], *r, w.cands[b]);
    DeleteCSegData(r);
    if (a) return j;
  }
  return b;
}

// A wider reading about as good.
int WiderComparable(SplitWork& w, int b) {
  const OUT_PUT& cb = w.cands[b];
  const bool cleanB = !Connected(w, w.lefts[b]);
  for (int j = b + 1; j < w.count; ++j) {
    const OUT_PUT& c = w.cands[j];
    const int code = BestCode(&c);
    if (c.measure >= 100 || IsPunct(w.g, code) || ClassOf(w.g, code) == 'l') continue;
    if (!(c.measure - cb.measure < 20 || c.measure < 30 || (c.measure < 50 && cleanB && !Connected(w, w.lefts[j]))))
      continue;
    int m = j;
    for (int i = j + 1; i < w.count; ++i)
      if (w.cands[i].measure < w.cands[m].measure) m = i;
    return m;
  }
  return b;
}

// The same reading across touching cuts, up to the first clean one.
int SameAcrossTouch(SplitWork& w, int b) {
  for (int i = b + 1; i < w.count; ++i) {
    if (Connected(w, w.lefts[i])) continue;
    if (BestCode(&w.cands[i]) == BestCode(&w.cands[b]) && w.cands[i].measure <= w.cands[b].measure + 19) return i;
    return b;
  }
  return b;
}

// A run of italic readings of the same code.
int Extension(SplitWork& w, int b) {
  int e = -1;
  for (int i = b + 1; i < w.count; ++i) {
    const OUT_PUT& c = w.cands[i];
    if (!((c.attr[0] & 1) && (w.cands[i - 1].attr[0] & 1) && BestCode(&c) == BestCode(&w.cands[b]) &&
          c.measure <= w.cands[b].measure + 39))
      break;
    e = i;
  }
  return e >= 0 && !Connected(w, w.lefts[e]) ? e : b;
}

// A dot cut off the right neighbour joins its box and stays a piece of its own.
void DotOfNeighbour(SplitWork& w, int b, int R) {
  const OUT_PUT& c = w.cands[b];
  CSegData* prev = Prev(w);
  const int code = BestCode(&c), ih = c.inkBottom - c.inkTop + 1;
  if (!(code == '.' || (code == '\'' && ih < RealHeight(w.seg) / 6)) || !prev || !Connected(w, R)) return;
  const int Lb = w.lefts[b];
  bool join = Connected(w, Lb);
  if (!join)
    join = (prev->attr[0] & 1) || prev->inkBottom - prev->inkTop >= 10 * ih ||
           GetSplitLowerY(w.seg, R) - GetSplitUpperY(w.seg, R) > max(1, ih / 2);
  if (!join) {
    CSegData* r = SplitToChar(w.seg, w.buffer, Lb, w.accR[w.k - 1], w.g, 1);
    if (!r) return;  // no re-cut: the dot is judged on its own
    SplitMeasure(r, w.g, 1, 1);
    join = BestCode(r) == BestCode(prev) && r->measure <= prev->measure + 39;
    DeleteCSegData(r);
  }
  if (!join) return;
  // Ink rows count from each box's top; the union is taken in word rows.
  const int top = min(prev->box.top + prev->inkTop, c.box.top + c.inkTop);
  const int bottom = max(prev->box.top + prev->inkBottom, c.box.top + c.inkBottom);
  tagENG20RECT box = c.box;
  UnionRect(&prev->box, &box);
  prev->inkTop = (int16_t)(top - prev->box.top);
  prev->inkBottom = (int16_t)(bottom - prev->box.top);
}

// 'u' or 'n' whose right stem is an unreliable 'l': the left part read as a stem of its own.
// -2 when the split does not apply, else the next right index.
int SplitUN(SplitWork& w, int b, int R, bool pathA) {
  const int l = w.lIndex, Lb = w.lefts[b];
  if (l < 0 || w.lefts[l] <= Lb) return -2;
  const int Ll = w.lefts[l];
  CSegData* r = SplitToChar(w.seg, w.buffer, Lb, Ll, w.g, 1);
  if (!r) return -2;
  SplitMeasure(r, w.g, 1, 1);
  free(w.spare.markList);
  w.spare.markList = nullptr;
  OUT_PUTAssign(&w.spare, *r);
  SetTouchFlag(w.seg, r, Lb, Ll, w.g);
  int cls = ClassOf(w.g, BestCode(r)), code = BestCode(r);
  if (cls == 'J' || cls == '[' || cls == ']' || cls == 'l' || cls == 'z' || code == 'i' || code == 'j' ||
      r->measure > 50) {
    if (JoinMarks(w.seg, r, Lb, Ll, w.g, 1, 1) > 0) CheckDotChar(r, w.spare);
  }
  cls = ClassOf(w.g, BestCode(r));
  code = BestCode(r);
  if (!(r->measure < 50 && (cls == 'l' || code == 'i'))) {
    DeleteCSegData(r);
    return -2;
  }
  FinalCheck(w, l);
  if (!InsertCandidate(w, l, Ll, R, true)) {
    DeleteCSegData(r);
    return Close(w, -1, false);
  }
  int next = Lb;
  if (pathA) {
    if (!InsertPiece(w, r, Lb, Ll, true)) return Close(w, -1, false);
    UpdateGapFlag(w, Lb + 1, R - 1);
  } else if (BestCode(r) == 'L' && (r->attr[0] & 0x4)) {
    DeleteCSegData(r);
    next = Ll;
  } else {
    r->attr[0] = (int16_t)(r->attr[0] | 0x200);
    if (!InsertPiece(w, r, Lb, Ll, true)) return Close(w, -1, false);
  }
  return Close(w, next, false);
}

// 'd' that is 'c' or 'C' followed by an unreliable 'l' behind a clean cut.
int SplitD(SplitWork& w, int b, int R) {
  const int l = w.lIndex, Lb = w.lefts[b];
  if (BestCode(&w.cands[b]) != 'd' || l < 0 || w.lefts[l] <= Lb || Connected(w, w.lefts[l])) return -2;
  const int Ll = w.lefts[l];
  CSegData* r = SplitToChar(w.seg, w.buffer, Lb, Ll, w.g, 1);
  if (!r) return -2;
  SplitMeasure(r, w.g, 1, 1);
  SetTouchFlag(w.seg, r, Lb, Ll, w.g);
  if (!(r->measure < 40 && (BestCode(r) == 'C' || BestCode(r) == 'c'))) {
    DeleteCSegData(r);
    return -2;
  }
  if (!InsertCandidate(w, l, Ll, R, true)) {
    DeleteCSegData(r);
    return Close(w, -1, false);
  }
  InsertPiece(w, r, Lb, Ll, true);
  return Close(w, Lb, false);
}

bool WeakTouching(SplitWork& w, int b, int R) {
  return w.k > 0 && w.cands[b].dist[0] >= 101 && w.prevAltIndex != -2 && Connected(w, R);
}

int Accept(SplitWork& w, int b, int R) {
  b = TakeA(w, b);
  const int code = BestCode(&w.cands[b]), cls = ClassOf(w.g, code);
  const bool pathA = IsPunct(w.g, code) || cls == 'l' || cls == 'L' || cls == 'v';
  if (pathA) {
    if (cls == 'v') b = TakeW(w, b);
    b = WiderComparable(w, b);
  }
  b = SameAcrossTouch(w, b);
  b = Extension(w, b);
  int next;
  if (pathA) {
    DotOfNeighbour(w, b, R);
    const int c = BestCode(&w.cands[b]);
    if (c == 'u' || c == 'U' || ClassOf(w.g, c) == 'n') {
      if ((next = SplitUN(w, b, R, true)) != -2) return next;
    }
    if (WeakTouching(w, b, R)) return TryAlternative(w, b, R, true);
  } else {
    const int c = BestCode(&w.cands[b]), cc = ClassOf(w.g, c);
    if (cc == 'u' || cc == 'U' || c == 'n') {
      if ((next = SplitUN(w, b, R, false)) != -2) return next;
    }
    if ((next = SplitD(w, b, R)) != -2) return next;
    if (WeakTouching(w, b, R) && w.cands[b].measure >= 41) return TryAlternative(w, b, R, true);
  }
  if (BestCode(&w.cands[b]) == 'm' && Is_rn(w.seg, R, w.cands, b, w.lefts, w.buffer, w.g)) w.cands[b].code[0] = 25;
  FinalCheck(w, b);
  const int Lb = w.lefts[b];
  if (!InsertCandidate(w, b, Lb, R, true)) return Close(w, -1, false);
  if (Lb + 1 < R) UpdateGapFlag(w, Lb + 1, R - 1);
  return Close(w, Lb, false);
}

}  // namespace

int ChooseSplitPiece(SplitWork& w, int R) {
  // A '4' is one stroke: a reading of '4' across a cut through no ink is a hyphen and a stem ("-I").
  for (int j = w.selStart + 1; j < w.count; ++j)
    if (BestCode(&w.cands[j]) == '4')
      for (int i = w.selStart; i < j; ++i)
        if (w.lefts[i] > w.lefts[j] && !Connected(w, w.lefts[i])) w.cands[j].measure = ENG20_REFUSED;
  const int b = Best(w);
  if (w.pairIndex[0] != -2) {
    if (b < 0) return RestorePair(w);
    CSegData* prev = Prev(w);
    if (w.cands[b].measure + prev->measure < w.pair[0]->measure + w.pair[1]->measure) {
      ClearPair(w);
      CSegData* p = NewSplitPiece();
      if (!p) {
        w.failed = 1;
        return Close(w, -1, false);
      }
      CSegDataAssign(p, w.cands[b]);
      p->attr[0] = (int16_t)(p->attr[0] | 0x300);
      prev->attr[0] = (int16_t)(prev->attr[0] | 0x300);
      const int Lb = w.lefts[b];
      InsertPiece(w, p, Lb, R, true);
      return Close(w, Lb, false);
    }
    return RestorePair(w);
  }
  if (b >= 0 && w.cands[b].measure < 100) return Accept(w, b, R);
  if (w.k > 0 && w.prevAltIndex != -2) return TryAlternative(w, b, R, false);
  return Fallback(w, R);
}
