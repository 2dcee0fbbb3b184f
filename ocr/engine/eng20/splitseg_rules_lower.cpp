// Letter rules of the right-to-left splitting for lower-case readings: the rule for 'n' and the short
// rules that refuse a trial piece or its narrower candidates by the shapes of look-alike pairs.
#include "eng20_engine.h"
#include "splitseg.h"
#include "splitseg_common.h"

namespace {

bool Italic(const OUT_PUT& r) { return (r.attr[0] & 1) != 0; }

void Refuse(OUT_PUT& r) { r.measure = ENG20_REFUSED; }

int InkHeight(const OUT_PUT& r) { return r.inkBottom - r.inkTop + 1; }

bool RealLine(CSegData* seg, int k) { return k >= 0 && k < SplitLineCount(seg); }

}  // namespace

void PermuteSeg_n(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, int* widePiece,
                  TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'n' || piece->measure >= 80) return;
  const int h = RealHeight(piece);
  if (piece->dist[0] < 100 && piece->box.right - piece->box.left >= h) *widePiece = 1;
  const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], code = BestCode(&c);
    if (ClassOf(g, code) == 'z' || code == 'L') {
      if (!(c.measure + 19 < piece->measure)) Refuse(c);
    } else if (code == 't') {
      if (piece->measure < 100) {
        if (mean != -2 && base != -2) {
          if (10 * (base - mean + 1) >= 9 * InkHeight(c)) Refuse(c);
        } else if (RealLine(seg, s) && GetSplitLowerY(seg, s) - c.inkTop < h / 10) {
          Refuse(c);
        }
      }
      if (piece->measure + 19 >= c.measure) {
        Refuse(*piece);
        return;
      }
    } else if (code == 'a') {
      if (c.measure + 19 < piece->measure) continue;
      if (Italic(*piece) && IsConnectedSegPoint(seg, s) && GetSplitLowerY(seg, s) < c.inkBottom - 1 &&
          c.dist[0] < 100)
        Refuse(*piece);
      else
        Refuse(c);
    } else if (code == 'i') {
      // An 'r' or a stem followed by an 'i' that reads nearly as well is the better split.
      if (piece->measure + 49 >= c.measure) {
        Refuse(*piece);
        return;
      }
    }
  }
}

void PermuteSeg_o(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'o' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k)
    if (BestCode(&cands[k]) == ')' && IsConnectedSegPoint(seg, lefts[k])) Refuse(cands[k]);
}

void PermuteSeg_p(CSegData* seg, CSegData* piece, int, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (BestCode(piece) != 'p' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k) {
    const bool connected = IsConnectedSegPoint(seg, lefts[k]) != 0;
    if (BestCode(&cands[k]) == ')' && connected) Refuse(cands[k]);
    // A bowl standing apart from the stem on its left is an 'o' after an 'l', not a 'p'.
    if (ClassOf(g, BestCode(&cands[k])) == 'o' && !connected) Refuse(*piece);
  }
}

void PermuteSeg_rf(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  const int code = BestCode(piece);
  if ((code != 'r' && code != 'f') || piece->measure >= 100) return;
  const int h = RealHeight(piece);
  for (int k = 0; k < count; ++k) {
    const int s = lefts[k];
    if (ClassOf(g, BestCode(&cands[k])) == '.' && IsConnectedSegPoint(seg, s) &&
        4 * (GetSplitUpperY(seg, s) - piece->inkTop) < h)
      Refuse(cands[k]);
  }
}

void PermuteSeg_l(CSegData* seg, CSegData* piece, int, int R) {
  if (BestCode(piece) != 'l' || !IsConnectedSegPoint(seg, R)) return;
  const int h = RealHeight(piece), top = GetSplitUpperY(seg, R);
  if (top >= piece->inkTop + h / 10 && top < piece->inkTop + h / 2) Refuse(*piece);
}

void PermuteSeg_g(CSegData* piece, tagENG20RECT* boxes, OUT_PUT* cands, int count, int* lefts) {
  if (BestCode(piece) != 'g' || piece->measure < 21 || piece->measure > 79) return;
  for (int k = 0; k < count; ++k) {
    const int s = lefts[k];
    // Box and strip columns compared as stored.
    if (BestCode(&cands[k]) == 'J' && s >= 0 && (cands[k].box.left + cands[k].box.right) / 2 < boxes[s].right)
      Refuse(cands[k]);
  }
}

void PermuteSeg_x(CSegData* piece, OUT_PUT* cands, int count, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'x' || piece->measure >= 50 || Italic(*piece)) return;
  const int h = RealHeight(piece);
  for (int k = 0; k < count; ++k)
    if (BestCode(&cands[k]) == 'r' && cands[k].inkBottom - cands[k].inkTop >= h - 3 && cands[k].measure < 50) {
      Refuse(*piece);
      return;
    }
}

void PermuteSeg_k(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  const int code = BestCode(piece);
  if ((code != 'K' && code != 'k') || piece->measure >= 100) return;
  const bool leftClean = !IsConnectedSegPoint(seg, L);
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int cc = BestCode(&c), kc = ClassOf(g, cc);
    const bool connected = IsConnectedSegPoint(seg, lefts[k]) != 0;
    if ((kc == 'e' || (cc == 't' && c.measure <= 99)) && !connected) {
      Refuse(*piece);
      return;
    }
    if ((kc == 'z' || kc == 'e') && c.measure + 19 >= piece->measure && Italic(*piece)) Refuse(c);
    if ((cc == '<' || cc == '(') && connected && leftClean) Refuse(c);
  }
}
