// Letter rules of the right-to-left splitting for lower-case readings: the rule for 'n' and the short
// rules that refuse a trial piece or its narrower candidates by the shapes of look-alike pairs.
#include <stdlib.h>

#include "eng20_engine.h"
#include "splitseg.h"
#include "splitseg_common.h"
#include "word_recognition.h"

// Weighs a trial piece against the narrower candidates that share its right boundary, each rule
// acting only when the piece's best reading is its letter or class. The rules compare measures,
// where lower is better, and the cut at a candidate's left index; some also cut out and recognise
// the part between L and that index. Verdicts travel through the measure fields, so a rule sees
// what the ones run before it decided. The rules for 'u' and 'm' can answer 3 to have the piece
// dropped, and may store a reading in the shared alternative record.
void PermuteSeg_n(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, int* widePiece,
                  TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'n' || piece->measure >= 80) return;
  const int h = RealHeight(piece);
  // A well-read 'n' at least as wide as it is high may still grow into an 'm'; the flag lets the
  // scan try the next piece even when that one comes back with measure 1.
  if (piece->dist[0] < 100 && piece->box.right - piece->box.left >= h) *widePiece = 1;
  const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], code = BestCode(&c);
    if (ClassOf(g, code) == 'z' || code == 'L') {
      // The candidate survives only when it is at least 20 points better: against a piece of 60, a
      // measure of 40 stays and 41 is refused.
      if (!(c.measure + 19 < piece->measure)) Refuse(c);
    } else if (code == 't') {
      if (piece->measure < 100) {
        // A metric of -2 is treated as unknown. With both known, a 't' hardly taller than the
        // small letters is refused: a base to mean distance of 18 rows, ends included, refuses
        // heights up to 20.
        if (mean != -2 && base != -2) {
          if (10 * (base - mean + 1) >= 9 * InkHeight(c)) Refuse(c);
        } else if (RealLine(seg, s) && GetSplitLowerY(seg, s) - c.inkTop < h / 10) {
          Refuse(c);
        }
      }
      // The whole piece must beat the 't' by at least 20 points: a piece of 40 falls to a 't' of
      // 59 and stands against one of 60.
      if (piece->measure + 19 >= c.measure) {
        Refuse(*piece);
        return;
      }
    } else if (code == 'a') {
      // An 'a' that is at least 20 points better is left standing beside the piece; otherwise one
      // of the two is refused.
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

// A ')' cut out through ink is the right side of the bowl itself, so the candidate goes and the
// 'o' stays.
void PermuteSeg_o(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'o' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k)
    if (BestCode(&cands[k]) == ')' && IsConnectedSegPoint(seg, lefts[k])) Refuse(cands[k]);
}

// The loop runs on after the piece is refused, so a ')' among the wider candidates is still struck
// out.
void PermuteSeg_p(CSegData* seg, CSegData* piece, int, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (BestCode(piece) != 'p' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k) {
    const bool connected = IsConnectedSegPoint(seg, lefts[k]) != 0;
    if (BestCode(&cands[k]) == ')' && connected) Refuse(cands[k]);
    // A bowl standing apart from the stem on its left is an 'o' after an 'l', not a 'p'.
    if (ClassOf(g, BestCode(&cands[k])) == 'o' && !connected) Refuse(*piece);
  }
}

// A mark whose joint begins in the top quarter is the tip of the letter's own arm: with a height
// of 20 the cut must start less than 5 rows below the top.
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

// Needs no candidates: ink leaving to the right in the upper half, but not right at the top, does
// not fit a plain stem. For a height of 30 from row 0, a cut starting in rows 3 to 14 refuses the
// piece.
void PermuteSeg_l(CSegData* seg, CSegData* piece, int, int R) {
  if (BestCode(piece) != 'l' || !IsConnectedSegPoint(seg, R)) return;
  const int h = RealHeight(piece), top = GetSplitUpperY(seg, R);
  if (top >= piece->inkTop + h / 10 && top < piece->inkTop + h / 2) Refuse(*piece);
}

// Acts only on middling readings, 21 to 79. Strip s lies just left of the cut s, so a 'J' whose
// centre falls before that strip's right edge hangs over into the rest of the piece. The test on s
// guards the strip index.
void PermuteSeg_g(CSegData* piece, tagENG20RECT* boxes, OUT_PUT* cands, int count, int* lefts) {
  if (BestCode(piece) != 'g' || piece->measure < 21 || piece->measure > 79) return;
  for (int k = 0; k < count; ++k) {
    const int s = lefts[k];
    // Box and strip columns compared as stored.
    if (BestCode(&cands[k]) == 'J' && s >= 0 && (cands[k].box.left + cands[k].box.right) / 2 < boxes[s].right)
      Refuse(cands[k]);
  }
}

// An 'r' nearly as tall as the piece is a letter of its own rather than the right arms of an 'x':
// with a height of 20 its ink rows must differ by at least 17.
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
    // A letter standing clear of the stem cannot be the arms of a 'k', so the whole piece goes and
    // the remaining candidates need no test.
    if ((kc == 'e' || (cc == 't' && c.measure <= 99)) && !connected) {
      Refuse(*piece);
      return;
    }
    // Under an italic piece such a candidate must be at least 20 points better to stay: against
    // 40, a 21 is refused and a 20 is kept.
    if ((kc == 'z' || kc == 'e') && c.measure + 19 >= piece->measure && Italic(*piece)) Refuse(c);
    // An angle or bracket cut through ink is the arm of the letter, provided the letter itself
    // begins at a clean cut.
    if ((cc == '<' || cc == '(') && connected && leftClean) Refuse(c);
  }
}

namespace {

// 1 when every index strictly between L and R cuts through ink (also when there is none).
bool InnerConnected(CSegData* seg, int L, int R) {
  for (int i = L + 1; i < R; ++i)
    if (!IsConnectedSegPoint(seg, i)) return false;
  return true;
}

}  // namespace

void PermuteSeg_i(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g) {
  if (BestCode(piece) != 'i' || piece->measure >= 100) return;
  const int middle = (piece->inkTop + piece->inkBottom) / 2;
  if (IsConnectedSegPoint(seg, L)) {
    // The last row above the joint on the left; the tests below place the piece's ink against it.
    const int u = GetSplitUpperY(seg, L) - 1;
    const bool dotted = piece->markMerged != 0;
    if (middle >= u && (dotted || piece->inkTop < u)) {
      // The stem continues a letter cut on the left: the narrower 'i' takes its place.
      for (int k = 0; k < count; ++k)
        if (BestCode(&cands[k]) == 'i') {
          // The narrower 'i' inherits the better of the two measures, since the piece it stands
          // for is withdrawn: a piece of 30 brings a candidate of 45 to 30. Without such a
          // candidate the piece stays as it is.
          if (piece->measure < cands[k].measure) cands[k].measure = piece->measure;
          Refuse(*piece);
          break;
        }
      return;
    }
    // All ink lies no higher than just above the joint and there is no dot. Such a piece is
    // refused when no clean cut lies inside it.
    if (!dotted && piece->inkTop >= u) {
      if (R == L + 1 || InnerConnected(seg, L, R)) Refuse(*piece);
      return;
    }
  }
  // Reached with a clean left cut, or with a joint that begins below the middle of the piece.
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const bool isI = BestCode(&c) == 'i';
    if (!Italic(*piece)) {
      // An upright piece yields to a narrower 'i' unless that is at least 20 points worse: with a
      // piece of 30, a 49 wins and a 50 does not.
      if (isI && !(c.measure > piece->measure + 19)) {
        Refuse(*piece);
        return;
      }
      continue;
    }
    // In italics the preference turns round: the wider 'i' stays unless the narrower one is at
    // least 20 points better.
    if (isI && Italic(c) && !(c.measure + 19 < piece->measure)) Refuse(c);
    else if (ClassOf(g, BestCode(&c)) == '.' && !IsConnectedSegPoint(seg, lefts[k]) && c.inkTop == piece->inkTop)
      Refuse(c);
  }
}

void PermuteSeg_h(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                  int* lefts, TGlobalData* g) {
  if (BestCode(piece) != 'h' || piece->measure >= 100) return;
  const int h = RealHeight(piece);
  // A cut left of the candidate that is clean, or begins in the piece's bottom quarter, parts an 'l' from
  // an 'n' (or a dotless stem from its neighbour).
  auto splitsLow = [&](int s) { return !IsConnectedSegPoint(seg, s) || 4 * (piece->inkBottom - GetSplitUpperY(seg, s)) < h; };
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c);
    // An 'i' or 'j' whose first distance is exactly 200 is left out of this test.
    if (cc == 'n' || ((cc == 'i' || cc == 'j') && c.dist[0] != 200)) {
      if (splitsLow(s)) {
        Refuse(*piece);
        // A 'j' here is rewritten as an 'i', so the candidate that takes the piece's place carries
        // that reading.
        if (cc != 'n') c.code[0] = 'i';
        return;
      }
    } else if (cc == 'a') {
      if (!IsConnectedSegPoint(seg, s)) {
        Refuse(*piece);
        return;
      }
    } else if (ClassOf(g, cc) == 'l' && IsConnectedSegPoint(seg, s)) {
      // A joint starting near the top of the tall stroke belongs to the 'h': for a piece box of 24
      // rows the difference may be up to 3.
      if (abs(GetSplitUpperY(seg, s) - c.inkTop) <= (piece->box.bottom - piece->box.top + 1) / 8) Refuse(c);
    } else if (Italic(*piece) && ClassOf(g, cc) == 'z') {
      Refuse(c);
    }
  }
  // Independent of the candidates, this looks for two letters touching only at the foot: a joint
  // in the bottom quarter with a tall strip on each side. Strip b lies between the cuts b - 1 and
  // b, so L + 1 to i is the left side. With a height of 24 the box rows must differ by more than
  // 12 on the left and 8 on the right.
  for (int i = L + 1; i < R; ++i) {
    if (!IsConnectedSegPoint(seg, i) || !(GetSplitUpperY(seg, i) > piece->inkBottom - h / 4)) continue;
    bool tallLeft = false, tallRight = false;
    for (int b = L + 1; b <= i; ++b) tallLeft = tallLeft || boxes[b].bottom - boxes[b].top > h / 2;
    for (int b = i + 1; b <= R; ++b) tallRight = tallRight || boxes[b].bottom - boxes[b].top > h / 3;
    if (tallLeft && tallRight) {
      Refuse(*piece);
      return;
    }
  }
}

void PermuteSeg_b_k(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                    TGlobalData* g) {
  // A good 'b' or 'k' that touches its right neighbour must not hold a clean cut of its own, which
  // would put a letter boundary inside it.
  const int code = BestCode(piece);
  if ((ClassOf(g, code) == 'b' || code == 'k') && piece->measure < 50 && R - L >= 2 && IsConnectedSegPoint(seg, R) &&
      !InnerConnected(seg, L, R)) {
    Refuse(*piece);
    return;
  }
  if (code != 'b' || piece->measure >= 100) return;
  const int h = RealHeight(piece);
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c);
    if (ClassOf(g, cc) == 'o' || cc == 'a') {
      const bool close = c.measure <= piece->measure + 19 && piece->dist[0] < 80;
      const bool connected = IsConnectedSegPoint(seg, s) != 0;
      // Any one sign is enough: a bowl that reads about as well, a clean cut before it, or a joint
      // beginning in the bottom third. For a height of 30 that is less than 10 rows above the
      // foot.
      if (close || !connected || 3 * (piece->inkBottom - GetSplitUpperY(seg, s)) < h) {
        Refuse(*piece);
        // Besides losing its rival, the bowl's reading is improved by halving its measure, from 60
        // to 30 for example.
        c.measure = (int16_t)(c.measure / 2);
        return;
      }
    } else if (cc == 'i' && c.measure <= piece->measure + 39) {
      Refuse(*piece);
      return;
    }
  }
}

void PermuteSeg_y(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'y' || piece->measure >= 100) return;
  const int top = piece->inkTop, span = piece->inkBottom - piece->inkTop;
  const int middle = (piece->inkTop + piece->inkBottom) / 2, centre = (piece->box.left + piece->box.right) / 2;
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c), kc = ClassOf(g, cc);
    if (kc == '.') {
      // With the piece's top at row 10 and a span of 30, a mark starting at row 11 or higher is
      // the tip of an arm and goes, one starting at row 21 or lower refuses the piece, and those
      // between fall to the next test.
      if (top + 1 >= c.inkTop) Refuse(c);
      else if (c.inkTop > top + span / 3) Refuse(*piece);
      else if (!IsConnectedSegPoint(seg, s) && c.inkBottom > middle && c.box.left > centre)
        piece->measure = (int16_t)(piece->measure + max(0, (piece->dist[0] - 50) / 2));
    } else if (kc == 'J' && Italic(*piece)) {
      Refuse(c);
    } else if (cc == 't' && Italic(c)) {
      Refuse(c);
    } else if (cc == 'r' && IsConnectedSegPoint(seg, s) && (c.inkBottom - c.inkTop) / 2 < GetSplitUpperY(seg, s)) {
      Refuse(c);
    }
  }
}

namespace {

// A candidate that also reads as a slash or an italic 'l' (a stroke of a 'v' split off).
bool ReadsAsStroke(const OUT_PUT& c) {
  // Goes through up to ten readings instead of the best one alone, so a stroke that was ranked
  // lower still counts.
  for (int j = 0; j < c.count && j < 10; ++j)
    if (c.code[j] == '/' || (c.code[j] == 'l' && (c.attr[j] & 1))) return true;
  return false;
}

// The sub-piece left of a candidate with left index s, recognised; null when it cannot be cut.
CSegData* RecognisedPart(CSegData* seg, uint8_t* buffer, int L, int s, TGlobalData* g) {
  // The caller owns the result and has to delete it; null means that nothing was cut.
  CSegData* part = SplitToChar(seg, buffer, L, s, g, 1);
  if (!part) return nullptr;
  SplitMeasure(part, g, 1, 1);
  SetTouchFlag(seg, part, L, s, g);
  return part;
}

}  // namespace

// Two passes: the first weighs short 'r' shapes, marks and a lower second 'v', the second looks
// for split-off strokes. The second runs even when the first has refused the piece, so candidates
// can still be struck out. There is no upper limit on the piece's measure for the rule as a whole.
void PermuteSeg_v(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'v') return;
  const int h = RealHeight(piece);
  const bool leftConnected = IsConnectedSegPoint(seg, L) != 0, rightConnected = IsConnectedSegPoint(seg, R) != 0;
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int cc = BestCode(&c), kc = ClassOf(g, cc);
    bool refused = false;
    if (piece->measure < 50) {
      if (cc == 'r' && (c.inkBottom - c.inkTop < h - 2 || !leftConnected)) refused = true;
      else if (kc == '.' && c.inkTop - piece->inkTop < 2) refused = true;
    }
    if (refused) {
      Refuse(c);
      break;
    }
    // A well-read 'v' behind a clean cut that starts more than a quarter of the height lower is a
    // separate small letter, so the piece spans two.
    if (kc == 'v' && c.measure < 50 && !IsConnectedSegPoint(seg, lefts[k]) && c.inkTop > piece->inkTop + h / 4)
      Refuse(*piece);
  }
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    if (!ReadsAsStroke(c)) continue;
    const bool connected = IsConnectedSegPoint(seg, lefts[k]) != 0;
    // A stroke on the same foot line, one row allowed, and behind a clean cut is a letter of its
    // own.
    if (abs(c.inkBottom - piece->inkBottom) <= 1 && !connected) {
      Refuse(*piece);
      return;
    }
    // With both outer cuts clean the piece stands alone, so a stroke joined to it is one of its
    // own arms.
    if (connected && !leftConnected && !rightConnected) Refuse(c);
  }
}

// Three passes in turn: the first two stop at the first deciding candidate, the last goes through
// all of them. Refusing the piece in the first pass does not skip the other two.
void PermuteSeg_a(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, uint8_t* buffer,
                  TGlobalData* g) {
  if (BestCode(piece) != 'a' || piece->measure >= 100) return;
  const int h = RealHeight(piece);
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c);
    const bool connected = IsConnectedSegPoint(seg, s) != 0;
    if (cc == 'r' && c.measure < 100) {
      // An 'r' parts from its neighbour cleanly or low down: for a height of 20 with the foot at
      // row 19, a joint starting at row 10 or below refuses the 'a'.
      if (!connected || 2 * (piece->inkBottom - GetSplitUpperY(seg, s)) < h) {
        Refuse(*piece);
        break;
      }
      if (Italic(*piece)) continue;
      CSegData* part = RecognisedPart(seg, buffer, L, s, g);
      if (!part) break;
      const int m = part->measure;
      DeleteCSegData(part);
      // The rest left of the 'r' reads well by itself, so the piece is two letters.
      if (m <= 39) {
        Refuse(*piece);
        break;
      }
    } else if (cc == 'l' && Italic(*piece) && connected && GetSplitUpperY(seg, s) <= piece->inkTop + 2) {
      Refuse(c);
      break;
    }
  }
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k];
    // A poor 'z' whose joint begins within two rows of the piece's top is the right side of the
    // 'a'.
    if (BestCode(&c) == 'z' && c.dist[0] > 80 && IsConnectedSegPoint(seg, s) &&
        abs(piece->inkTop - GetSplitUpperY(seg, s)) < 3) {
      Refuse(c);
      break;
    }
  }
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    // An 'L' has to be at least 20 points better to stay: against a piece of 50, a 31 is refused
    // and a 30 is kept.
    if (BestCode(&c) == 'L' && piece->measure <= c.measure + 19) Refuse(c);
    else if (BestCode(&c) == 'd' && (c.box.left + c.box.right) / 2 < piece->box.right) Refuse(c);
  }
}

void PermuteSeg_t(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int L, int* lefts, uint8_t* buffer,
                  TGlobalData* g) {
  if (BestCode(piece) != 't') return;
  const bool leftConnected = IsConnectedSegPoint(seg, L) != 0;
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c);
    const bool connected = IsConnectedSegPoint(seg, s) != 0;
    // With ink through both cuts a narrower 't' is preferred even when somewhat worse: a piece of
    // 30 yields to one of up to 59.
    if (cc == 't' && c.measure <= piece->measure + 29 && connected && leftConnected) {
      Refuse(*piece);
      return;
    }
    if (cc == ':' && connected) {
      Refuse(c);
    } else if (cc == '.' && piece->measure < 50 && RealLine(seg, s)) {
      // A full stop whose left part reaches as low as it does is the foot of the t's stem.
      CSegData* part = SplitToChar(seg, buffer, L, s, g, 1);
      if (!part) return;
      const int reach = part->inkBottom;
      DeleteCSegData(part);
      // The stop goes only if the left part also reaches down to the end of the cut.
      if (reach >= c.inkBottom && reach >= GetSplitLowerY(seg, s)) Refuse(c);
    } else if (cc == ',' && connected && piece->measure < 50 && (c.box.left + c.box.right) / 2 < piece->box.right) {
      Refuse(c);
    }
  }
}

void PermuteSeg_U2dot(CSegData* seg, CSegData* piece, int L, int, OUT_PUT* cands, int count, int* lefts,
                      uint8_t* buffer, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 252 || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    if (BestCode(&c) != 'i') continue;
    // The part between L and the 'i' shows whether a dot belongs to the left half.
    CSegData* part = SplitToChar(seg, buffer, L, lefts[k], g, 1);
    if (!part) return;
    const int dotted = HasDotInTop(part, g);
    DeleteCSegData(part);
    // Without a dot over the part left of the 'i', the two dots belong to the 'i' and its neighbour.
    if (!dotted) {
      Refuse(*piece);
      return;
    }
    // With a dot on the left too, the 'i' is judged by its cut: a measure of 40 becomes 80 when it
    // is joined and 20 when it stands clear.
    c.measure = (int16_t)(IsConnectedSegPoint(seg, lefts[k]) ? 2 * c.measure : c.measure / 2);
  }
}

void PermuteSeg_0x9C(CSegData* seg, CSegData* piece, int L, int, tagENG20RECT*, OUT_PUT* cands, int count,
                     int* lefts, uint8_t* buffer, TGlobalData* g) {
  if (BestCode(piece) != 156 || piece->measure >= 100) return;
  const int h = RealHeight(piece);
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k];
    // Only a joint longer than half the height is considered, as a ligature shares a long stretch
    // of ink.
    if (BestCode(&c) != 'e' || !IsConnectedSegPoint(seg, s) || GetSplitLowerY(seg, s) - GetSplitUpperY(seg, s) <= h / 2)
      continue;
    CSegData* part = RecognisedPart(seg, buffer, L, s, g);
    if (!part) return;
    // The heights may differ by about a quarter: beside a part of 20 rows, an 'e' of 17 to 24 rows
    // passes.
    const int ph = RealHeight(part), ch = InkHeight(c), pc = BestCode(part);
    const bool round = pc == 'C' || pc == 'O' || pc == 'c' || pc == 'o';
    // An 'o' or 'c' as tall as the 'e' beside it makes the pair an oe ligature, not a letter and an 'e'.
    if (part->count > 0 && 4 * ch < 5 * ph && 5 * ch > 4 * ph && round) Refuse(c);
    DeleteCSegData(part);
  }
}

// The old mark list is freed and its pointer cleared first, so the assignment cannot meet a
// released list. The index kept with the reading is its left boundary.
void WriteAlternative(OUT_PUT* alt, int* altIndex, CSegData* piece, int index) {
  free(alt->markList);
  alt->markList = nullptr;
  OUT_PUTAssign(alt, *piece);
  *altIndex = index;
}

// Answers 3 when a candidate defeats the piece, which the scan then drops unrecorded. The two
// refusals before the class test do not end the rule by themselves.
int PermuteSeg_u(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, OUT_PUT* alt,
                 int* altIndex, TGlobalData* g) {
  const int code = BestCode(piece), h = RealHeight(piece);
  if (code == 'u' && !Italic(*piece) && piece->measure >= 51 && IsConnectedSegPoint(seg, L) &&
      4 * (piece->inkBottom - GetSplitUpperY(seg, L)) < h)
    Refuse(*piece);
  if (code == 'u' && Italic(*piece) && piece->measure < 100)
    for (int k = 0; k < count; ++k)
      if (ClassOf(g, BestCode(&cands[k])) == '.' && IsConnectedSegPoint(seg, lefts[k])) Refuse(cands[k]);
  if (ClassOf(g, code) != 'u' || piece->measure >= 100) return 0;
  const bool leftConnected = IsConnectedSegPoint(seg, L) != 0;
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c);
    const bool connected = IsConnectedSegPoint(seg, s) != 0;
    bool refuse = false;
    if (cc == 'r') {
      // Either a middling 'u' faces a good 'r', or the 'r' is joined in the upper half while the
      // piece's own distance is poor.
      refuse = (piece->measure >= 21 && c.measure < 50) ||
               (connected && 2 * (GetSplitUpperY(seg, s) - piece->inkTop) < h && piece->dist[0] >= 91);
    } else if (cc == 'i' && c.markMerged) {
      refuse = c.measure < 80 || (!connected && leftConnected);
    } else if (ClassOf(g, cc) == 'x') {
      refuse = c.measure < 50 && piece->measure >= 21;
    } else if (cc == 'j' && c.markMerged) {
      refuse = c.measure < 80 || !connected;
    } else if (cc == 'J' && c.measure < piece->measure) {
      // The piece is not refused for a better 'J'; its reading is only laid aside with its left
      // index, so the choice of a piece can come back to it.
      WriteAlternative(alt, altIndex, piece, L);
    } else if (cc == 't' && c.measure <= piece->measure + 19 && connected) {
      const int top = GetSplitUpperY(seg, s);
      // The joint has to start in the middle of the height: for ink from row 0 to 29 and a height
      // of 30, rows 3 to 18.
      refuse = piece->inkTop + 2 < top && top < piece->inkBottom - h / 3;
    }
    if (refuse) {
      Refuse(*piece);
      return 3;
    }
  }
  return 0;
}

// Answers 2 only when the piece's measure is 1, which makes the scan record it and end. A refused
// 'd' answers 0, so unlike a dropped 'u' or 'm' it still reaches the candidate list.
int PermuteSeg_d(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                 uint8_t* buffer, TGlobalData* g) {
  if (BestCode(piece) != 'd' || piece->measure >= 100 || R - L < 2) return 0;
  const int h = RealHeight(piece), foot = piece->inkBottom;
  const bool leftConnected = IsConnectedSegPoint(seg, L) != 0, rightConnected = IsConnectedSegPoint(seg, R) != 0;
  // A 'd' touching a neighbour cannot hold a gap of its own.
  if ((leftConnected || rightConnected) && !InnerConnected(seg, L, R)) {
    Refuse(*piece);
    return 0;
  }
  auto result = [&]() { return piece->measure == 1 ? 2 : 0; };
  const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c), kc = ClassOf(g, cc);
    const bool connected = IsConnectedSegPoint(seg, s) != 0;
    // How far above the foot the joint begins; 0 for a clean cut, so the tests for a low joint
    // also ask whether the cut is joined.
    const int below = connected ? foot - GetSplitUpperY(seg, s) : 0;
    const bool stem = kc == 'l' || kc == 't' || cc == 'i';
    // An upright stem joined on both sides, its own joint in the lowest third, stands between two
    // neighbours: for a height of 30 the joint begins less than 10 rows above the foot.
    if (L >= 0 && (kc == 'l' || cc == 'i') && connected && leftConnected && 3 * below < h && !Italic(*piece)) {
      Refuse(*piece);
      return 0;
    }
    if (cc == 'i' && c.markMerged) {
      Refuse(*piece);
      return 0;
    }
    const bool undottedJ = cc == 'j' && !c.markMerged && connected;
    if (undottedJ) Refuse(c);
    // The left part is cut and recognised only in doubt: when the piece reads at 41 or worse, or
    // when a stem stands clear or reads better than the piece.
    if (!undottedJ && (piece->measure >= 41 || (stem && (!connected || c.measure < piece->measure)))) {
      // The part left of the stem: a 'c' there makes the pair 'c' + 'l'.
      CSegData* part = RecognisedPart(seg, buffer, L, s, g);
      if (!part) break;
      // The reading without marks is kept, so that CheckDotChar can weigh it against the one with
      // marks joined on.
      OUT_PUT saved = SaveReading(part);
      const int pc0 = BestCode(part), pk0 = ClassOf(g, pc0);
      if (pk0 == 'J' || pk0 == '[' || pk0 == ']' || pk0 == 'l' || pk0 == 'z' || pc0 == 'i' || pc0 == 'j' ||
          part->measure > 50)
        if (JoinMarks(seg, part, L, s, g, 1, 1) > 0) CheckDotChar(part, saved);
      DropSaved(part, saved);
      const int pc = BestCode(part);
      const bool isC = pc == 'C' || pc == 'c';
      bool refusePiece = false;
      // A 'c' joined well above the foot is the bowl of a real 'd'. With a height of 24, a joint
      // beginning 7 rows above the foot spares the piece, and from 9 rows the stem candidate is
      // refused as well.
      if (isC && connected && 4 * below > h) {
        if (3 * below > h && cc != 't') Refuse(c);
      } else {
        // A 't' on the left must rise clearly above the small letters: an x-height of 15 asks for
        // a part of at least 17 rows. Unknown metrics switch this sign off.
        const int xh = base - mean;
        refusePiece = (!connected && part->measure < 50 && part->dist[0] < 100) ||
                      (part->markMerged && part->measure <= piece->measure + 35) ||
                      (isC && connected && GetSplitLine(seg, s)->pathCount < 3 &&
                       4 * h < 5 * (piece->box.right - piece->box.left + 1) && 6 * below < h) ||
                      (pc == 't' && base != 0 && base != -2 && mean != -2 && RealHeight(part) - xh >= (xh + 1) / 8);
      }
      // Released before the verdict is acted on, so the early return leaves nothing behind.
      DeleteCSegData(part);
      if (refusePiece) {
        Refuse(*piece);
        return 0;
      }
    }
    // A 'd' standing clear on both sides and reading no worse than its stem keeps the stem.
    if (!leftConnected && !rightConnected && stem && connected && piece->measure <= c.measure) Refuse(c);
  }
  return result();
}

void PermuteSeg_w(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  uint8_t* buffer, TGlobalData* g) {
  if (ClassOf(g, BestCode(piece)) != 'w') return;
  auto connected = [&](int k) { return IsConnectedSegPoint(seg, lefts[k]) != 0; };
  // Marks cut off through ink: one sitting above the part left of it, or reaching below it, is no mark.
  if (piece->measure < 100)
    for (int k = 0; k < count; ++k) {
      OUT_PUT& c = cands[k];
      const int cc = BestCode(&c);
      if (ClassOf(g, cc) != '.' || !connected(k)) continue;
      CSegData* part = SplitToChar(seg, buffer, L, lefts[k], g, 1);
      if (!part) break;
      // Codes from 256 on have no entry in the table and count as level 0, which is kept. Beside a
      // part with ink in rows 10 to 30, a level 2 mark starting at row 11 or higher goes, as does
      // a level 1 mark ending at row 33 or lower.
      const int level = cc < 256 ? g->markLevel[cc] : 0;
      if ((level == 2 && part->inkTop + 1 >= c.inkTop) || (level == 1 && part->inkBottom + 2 < c.inkBottom)) Refuse(c);
      DeleteCSegData(part);
    }
  if (IsConnectedSegPoint(seg, L)) {
    bool chain = true;
    for (int k = 0; k < count; ++k) {
      OUT_PUT& c = cands[k];
      const int cc = BestCode(&c), kc = ClassOf(g, cc);
      // The chain is tested before this cut is added to it, so only the first clean cut can refuse
      // the piece here.
      if (kc == 'v' && chain && !connected(k)) Refuse(*piece);
      if (!connected(k)) chain = false;
      // Setting the measure to one more than the piece's ranks the 'r' just behind it without
      // refusing it: a piece of 40 turns an 'r' of 25 into 41. An 'r' at least 20 points better is
      // spared.
      if (cc == 'r' && piece->measure - c.measure < 20 && connected(k) &&
          (c.inkBottom - c.inkTop) / 4 < c.inkBottom - GetSplitUpperY(seg, lefts[k]))
        c.measure = (int16_t)(piece->measure + 1);
      if (kc == 'y') {
        Refuse(*piece);
        break;
      }
    }
  } else {
    // With a clean left cut the inner cuts decide: if all are joined, the halves are compared by
    // reading; otherwise the clean cuts may show two letters.
    bool allConnected = true;
    for (int k = 0; k < count; ++k) allConnected = allConnected && connected(k);
    if (allConnected) {
      for (int k = 0; k < count; ++k) {
        OUT_PUT& c = cands[k];
        const int kc = ClassOf(g, BestCode(&c));
        if (!(kc == 'v' || (Italic(*piece) && kc == 'u'))) continue;
        CSegData* part = RecognisedPart(seg, buffer, L, lefts[k], g);
        if (!part) break;
        const int pk = ClassOf(g, BestCode(part));
        // Two v's side by side: the narrower one reads as well as the whole w.
        if (part->measure < 80 && (pk == 'v' || (Italic(*piece) && (pk == 'z' || BestCode(part) == 'r'))))
          c.measure = (int16_t)(piece->measure + 1);
        DeleteCSegData(part);
      }
    } else {
      for (int k = 0; k < count; ++k) {
        OUT_PUT& c = cands[k];
        const int kc = ClassOf(g, BestCode(&c));
        if (kc != 'v' && kc != 'y') continue;
        // Against a piece of 50, a joined 'v' of 41 is refused and one of 40 stays, since only a
        // lead of at least 10 points saves it.
        if (connected(k) || c.measure > piece->measure + 19) {
          if (c.measure + 9 >= piece->measure) Refuse(c);
        } else if (InnerConnected(seg, lefts[k], R)) {
          Refuse(*piece);
        } else if (c.measure + 39 >= piece->measure) {
          Refuse(c);
        }
      }
    }
  }
  // Asked again because the blocks above may have changed the piece's measure.
  if (ClassOf(g, BestCode(piece)) != 'w' || piece->measure >= 100) return;
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int cc = BestCode(&c), kc = ClassOf(g, cc);
    // An upright, well-read tall stroke does not fit inside a 'w'; a slash is exempt because it
    // may be one of the slanted strokes.
    if (kc == 'l' && cc != '/' && !Italic(c) && c.measure < 50 && c.measure <= piece->measure + 19)
      Refuse(*piece);
    else if (kc == 'N' && Italic(c) && connected(k) && c.measure + 19 >= piece->measure)
      c.measure = (int16_t)(piece->measure + 1);
    else if (kc == 'y' && !(c.measure > piece->measure + 19 && connected(k)))
      Refuse(*piece);
  }
}

// Moves the reading instead of copying it: the mark list goes over to the alternative and the
// candidate's pointer is cleared. Otherwise both records would release the same list when the work
// is freed.
void WriteAlternativeFrom(OUT_PUT* alt, int* altIndex, OUT_PUT& c, int index) {
  free(alt->markList);
  *alt = c;
  c.markList = nullptr;
  *altIndex = index;
}

namespace {

// A strip whose top is -1 is passed over as holding no usable box.
bool AnyTallStrip(tagENG20RECT* boxes, int from, int to, int height) {
  for (int b = from; b <= to; ++b)
    if (boxes[b].top != -1 && boxes[b].bottom - boxes[b].top >= height) return true;
  return false;
}

}  // namespace

// Looks for two letters hidden in an 'm'. Answers 3 whenever the piece ends up refused, so such an
// 'm' is not recorded; where it should remain a choice, its reading is written to the alternative
// before the refusal. Candidates are weighed from the narrowest on, and what an earlier one stored
// in the alternative steers the later ones.
int PermuteSeg_m(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                 int* lefts, OUT_PUT* alt, int* altIndex, uint8_t* buffer, TGlobalData* g) {
  if (BestCode(piece) != 'm' || piece->measure >= 100) return 0;
  uint16_t* scratch = (uint16_t*)calloc((size_t)(seg->box.right - seg->box.left + 1), sizeof(uint16_t));
  if (!scratch) return 0;
  auto end = [&]() {
    free(scratch);
    return 3;
  };
  const int h = RealHeight(piece), upperThird = piece->inkTop + h / 3;
  const bool leftConnected = IsConnectedSegPoint(seg, L) != 0;
  // Two full-height strokes on both sides of an inner cut that begins low: two letters, not an m.
  if (piece->measure < ENG20_REFUSED && !Italic(*piece) && L + 1 < R)
    for (int i = L + 2; i < R; ++i) {
      if (!IsConnectedSegPoint(seg, i) || GetSplitUpperY(seg, i) <= upperThird) continue;
      const int tall = piece->inkBottom - piece->inkTop - 1;
      // Strip i itself is left out, so a tall stroke is needed on each side of it. The loop ends
      // but the rule goes on, and the candidates can still fill the alternative.
      if (AnyTallStrip(boxes, L + 1, i - 1, tall) && AnyTallStrip(boxes, i + 1, R, tall)) {
        Refuse(*piece);
        break;
      }
    }
  // Distances of the left joint from the piece's top and foot; -2 for a clean cut, which the test
  // below turns away.
  const int topOffset = leftConnected ? GetSplitUpperY(seg, L) + 1 - piece->inkTop : -2;
  const int bottomOffset = leftConnected ? piece->inkBottom + 1 - GetSplitLowerY(seg, L) : -2;
  auto markTest = [&]() {
    // The joint must lie well inside the height: for 24 rows both offsets have to be from 3 to 18.
    const int lo = max(1, h / 8), hi = 3 * h / 4;
    if (!leftConnected || L < 0 || topOffset < lo || topOffset > hi || bottomOffset < lo || bottomOffset > hi) return;
    // The strip just beyond the left cut is examined: when it is less than half as wide as the
    // piece and more than one and a half times as high, the piece's first attribute is marked.
    CSegData* strip = SplitToChar(seg, buffer, L - 1, L, g, 1);
    if (!strip) return;
    if (2 * (strip->box.right - strip->box.left + 1) < piece->box.right - piece->box.left + 1 &&
        RealHeight(strip) > 1.5 * h)
      piece->attr[0] = (int16_t)(piece->attr[0] | 0x300);
    DeleteCSegData(strip);
  };
  for (int k = 0; k < count; ++k) {
    OUT_PUT& c = cands[k];
    const int s = lefts[k], cc = BestCode(&c), kc = ClassOf(g, cc);
    const bool connected = IsConnectedSegPoint(seg, s) != 0;
    if (cc == 'n' && c.measure < 100) {
      // A clear space of at least two columns before the 'n': strips ending at column 20 and
      // starting at 23 qualify, 22 does not. The 'm' survives only as the alternative.
      if (!connected && boxes[s].right + 2 < boxes[s + 1].left) {
        WriteAlternative(alt, altIndex, piece, L);
        Refuse(*piece);
        return end();
      }
      // The shoulder of an 'm' joins near the top, so a joint starting below the upper third parts
      // two letters.
      if (connected && !Italic(*piece) && GetSplitUpperY(seg, s) > upperThird) {
        Refuse(*piece);
        return end();
      }
      const bool allConnected = InnerConnected(seg, s, R);
      // The 'n' is whole and stands clear, while the rest of the piece hangs on the letter to its
      // left.
      if (allConnected && !connected && leftConnected) {
        Refuse(*piece);
        return end();
      }
      CSegData* part = leftConnected ? SplitToChar(seg, buffer, L, s, g, 1) : RecognisedPart(seg, buffer, L, s, g);
      if (!part) break;
      if (leftConnected) {
        JoinMarks(seg, part, L, s, g, 1, 1);
      } else {
        OUT_PUT saved = SaveReading(part);
        const int pc = BestCode(part), pk = ClassOf(g, pc);
        // Marks are tried only on strokes and doubtful readings; a part that already reads well as
        // another letter is left alone.
        if (pk == 'l' || pk == '!' || pk == '.' || pk == 'J' || pk == '[' || pk == ']' || pk == 'z' || pc == 'i' ||
            pc == 'j' || part->measure > 50)
          if (JoinMarks(seg, part, L, s, g, 1, 1) > 0) CheckDotChar(part, saved);
        DropSaved(part, saved);
      }
      // The part left of the 'n' is a dotted i: "in", not "m".
      const bool dottedI = (leftConnected ? part->markMerged != 0 : true) && BestCode(part) == 'i' && part->measure < 50;
      DeleteCSegData(part);
      if (dottedI) {
        Refuse(*piece);
        return end();
      }
      if (!leftConnected) {
        // No return follows here: the 'n' tests below still run with the measures as changed.
        if (allConnected && !connected) {
          WriteAlternative(alt, altIndex, piece, L);
          Refuse(*piece);
        } else if (!(c.measure + 19 < piece->measure)) {
          Refuse(c);
        }
      }
    }
    if (cc == 'n') {
      if (piece->measure < c.measure) {
        // The 'n' is moved to the alternative before it is refused, so the record keeps the
        // measure it had up to this point.
        WriteAlternativeFrom(alt, altIndex, c, s);
        Refuse(c);
      } else if (c.measure + 20 < piece->measure) {
        if (*altIndex == -2) {
          WriteAlternative(alt, altIndex, piece, L);
          Refuse(*piece);
        } else if (BestCode(alt) != 'm' && piece->measure < 40) {
          if (BestCode(alt) == 'n') WriteAlternativeFrom(alt, altIndex, c, s);
          Refuse(c);
          markTest();
        }
      } else if (piece->measure < 40) {
        if (*altIndex == -2 || BestCode(alt) == 'n') WriteAlternativeFrom(alt, altIndex, c, s);
        Refuse(c);
        markTest();
      }
    }
    if (kc == 't' && c.measure <= piece->measure + 19) {
      if (!connected) Refuse(*piece);
      else
        for (int b = L + 1; b <= s; ++b)
          if (boxes[b].top != -1 && boxes[b].top > c.inkTop + 2) {
            Refuse(*piece);
            break;
          }
    } else if (kc == 'o' && c.dist[0] < piece->dist[0]) {
      Refuse(*piece);
      return end();
    } else if (cc == 'a' && (c.measure <= piece->measure + 19 || (Italic(c) && c.measure <= piece->measure + 39))) {
      Refuse(*piece);
      return end();
    } else if (kc == 'u' && c.measure < 50) {
      // A well-read 'u' without a clean cut inside defeats the piece; with one, the remaining
      // candidates are not looked at.
      if (InnerConnected(seg, s, R)) {
        Refuse(*piece);
        return end();
      }
      break;
    } else if (cc == 'i') {
      if (c.markMerged && (c.measure < 50 || !connected)) {
        Refuse(*piece);
        return end();
      }
      // An undotted 'i' may be the last stroke of the 'm', in which case the rest reads as an 'n'.
      // If it reads well as something else, the piece is refused.
      if (c.dist[0] < 200) {
        CSegData* part = RecognisedPart(seg, buffer, L, s, g);
        if (!part) break;
        if (part->measure < 50 && BestCode(part) != 'n') Refuse(*piece);
        DeleteCSegData(part);
      }
    } else if (kc == 'l' && c.measure < piece->measure) {
      // A tall stroke joined low, or a mark merged into the piece, speaks for separate letters.
      if ((connected && GetSplitUpperY(seg, s) > upperThird) || piece->markMerged) {
        Refuse(*piece);
        return end();
      }
    } else if (cc == 'm' && c.measure < piece->measure && connected && GetSplitUpperY(seg, s) < upperThird &&
               leftConnected) {
      Refuse(*piece);
      return end();
    }
  }
  // An alternative that was already refused when it was stored is no choice, so its index goes
  // back to none.
  if (alt->measure == ENG20_REFUSED) *altIndex = -2;
  free(scratch);
  return piece->measure == ENG20_REFUSED ? 3 : 0;
}
