// Character segmentation of one prepared line: the line statistics, the screening of specks, and the
// cascade of geometry rules and recognition-confirmed merges and cuts that turns the runs of inked
// columns into one character record each.
#include <stdlib.h>
#include <string.h>

#include "exnewcut.h"

namespace {

// The value a distance has until the recogniser was asked, and the bound for a usable one: a
// result area is handed to SetRecResult only when its distance is below kNone.
const int kNone = CN_NO_DISTANCE;
// Distance copies this many 16-bit words out of w->wRecogArea, so that array must be at least 128
// bytes long.
const int kAreaWords = 64;

// Per-line state shared by all rules; the three pointers are borrowed. CharSegmentTraced fills the
// inputs and LineStatistics derives the rest: cw is the common width, Wx about an eighth more, T
// the mean height of the taller runs, Tp 11/12 of T and M 4/5 of maxH. After that only n may still
// shrink, before the loop starts.
struct Line {
  const tagocrhandle* engine;
  __pGlobal_var* w;
  CharSegTrace* trace;
  int n, h, rh, cw, Wx, T, Tp, maxH, M, meanGap, touch;
  bool horiz;
};

// A saved recognition result of one candidate piece.
struct Saved {
  int d = kNone;
  // Kept apart from d so that a piece whose recognition gave no distance is not sent to the
  // recogniser again by the next rule.
  bool tried = false;
  uint16_t area[kAreaWords];
};

// Distances carried down the cascade of one run position.
struct Carry {
  // k holds the result for run k alone, kk the one for runs k and k+1 together. Both belong to a
  // single Cascade call: a cut moves the start of run k, so a result carried over to the next step
  // would describe the wrong columns.
  Saved k, kk;
};

// Clamps to the table size, not to the number of runs, so an index past the last run lands on the
// sentinel entries that CharSegmentTraced writes there.
int Clip(int i) { return i < 0 ? 0 : i >= CN_LINE_RUNS ? CN_LINE_RUNS - 1 : i; }

// The run tables seen from run k.
struct View {
  // Nothing is copied: each accessor reads the live tables, so after a cut has written sRunStart
  // or sRunWidth the same view returns the new values.
  const Line* L;
  int k;
  int st(int j) const { return L->w->sRunStart[Clip(k + j)]; }
  int en(int j) const { return L->w->sRunEnd[Clip(k + j)]; }
  int W(int j) const { return L->w->sRunWidth[Clip(k + j)]; }
  int G(int j) const { return L->w->sRunGap[Clip(k + j)]; }
  int H(int j) const { return L->w->sRunHeight[Clip(k + j)]; }
  int TOP(int j) const { return L->w->sRunTop[Clip(k + j)]; }
  int BOT(int j) const { return L->w->sRunBottom[Clip(k + j)]; }
  int HC(int j) const { return L->w->sRunHalfCode[Clip(k + j)]; }
  bool has(int j) const { return k + j < L->n; }
  // G(i) is the gap to the left of run i. With widths 10 and 12 and a gap of 3 between them, S(1)
  // is 13, the distance from one start to the next, and S(2) is 25, the full extent of the pair.
  int S(int j) const {  // span of runs k..k+j-1 (S1 is W(k) + G(k+1))
    if (j == 1) return W(0) + G(1);
    int s = W(0);
    for (int i = 1; i < j; ++i) s += G(i) + W(i);
    return s;
  }
  int Tn(int j) const {
    int t = TOP(0);
    for (int i = 1; i < j; ++i) t = TOP(i) < t ? TOP(i) : t;
    return t;
  }
  int Bn(int j) const {
    int b = BOT(0);
    for (int i = 1; i < j; ++i) b = BOT(i) > b ? BOT(i) : b;
    return b;
  }
  // Top and bottom both 0 is taken as not measured. A sentinel has its bottom at the last image
  // row and so normally passes as measured; has() or a width test must rule it out first.
  bool measured(int j) const { return !(TOP(j) == 0 && BOT(j) == 0); }
  int cw() const { return L->cw; }
  int Wx() const { return L->Wx; }
  int T() const { return L->T; }
  int Tp() const { return L->Tp; }
  int h() const { return L->h; }
  int M() const { return L->M; }
  int maxH() const { return L->maxH; }
  bool horiz() const { return L->horiz; }
  bool vert() const { return !L->horiz; }
};

int Abs(int v) { return v < 0 ? -v : v; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Recognises one rectangle of columns x0..x1 and rows y0..y1. A recognise hook in the trace
// replaces the engine, and this function counts the call itself only in that case. With s null the
// caller wants just the number and the result area is lost.
int Distance(Line& L, int rule, int x0, int x1, int y0, int y1, Saved* s) {
  Saved local;
  if (s == NULL) s = &local;
  if (L.trace != NULL && L.trace->recognise != NULL) {
    ++L.w->nClassifierCalls;
    s->d = L.trace->recognise(L.trace->context, rule, x0, x1, y0, y1, L.w);
  } else {
    s->d = GetRecogDisEx(L.engine, rule, x0, x1, y0, y1, L.w);
  }
  s->tried = true;
  // All results arrive in the same buffer of w. Copying it lets a rule compare several pieces and
  // later store the winner's result, even if that was not the last one recognised.
  memcpy(s->area, L.w->wRecogArea, sizeof s->area);
  return s->d;
}

// Asks for run k at most once per Cascade call. The rule number therefore reaches the recogniser
// only from the first rule that needs the distance; later rules get the stored value.
int DK(Line& L, const View& v, Carry& c, int rule) {
  if (!c.k.tried) Distance(L, rule, v.st(0), v.en(0), v.TOP(0), v.BOT(0), &c.k);
  return c.k.d;
}
// The pair's distance; kNone when run k+1 has no measured height.
int DKK(Line& L, const View& v, Carry& c, int rule) {
  if (!c.kk.tried && v.measured(1)) Distance(L, rule, v.st(0), v.en(1), v.Tn(2), v.Bn(2), &c.kk);
  return c.kk.d;
}

// What a rule did: where the loop goes next.
struct Act {
  // When this is false the other two fields are ignored and the cascade tries its next group.
  bool acted;
  int next;  // run index the loop continues with
  bool stop;
};
const Act kGoOn = {false, 0, false};

// Files the rule under the newest record, so it must run right after that record was appended.
// Counts outside the trace's array are skipped.
void Note(Line& L, int rule) {
  if (L.trace != NULL && L.w->nCharCount >= 1 && L.w->nCharCount <= CN_LINE_CHARS)
    L.trace->rule[L.w->nCharCount - 1] = rule;
}

// Runs k..k+j as one character; the result only lands when the record was made.
Act Merge(Line& L, int k, int j, int rule, int y0, int y1, const Saved* s) {
  // A true return from Process2 is not enough: if the count did not grow, SetRecResult and Note
  // would be applied to the previous character's record.
  const int before = L.w->nCharCount;
  if (Process2(k, k + j, rule, y0, y1, L.w) && L.w->nCharCount != before) {
    if (s != NULL && s->d < kNone) SetRecResult(s->area, L.w);
    Note(L, rule);
  }
  // The loop moves past all merged runs even when no record came out of them.
  return {true, k + j + 1, false};
}
// A merge with j = 0: run k with its own rows.
Act Alone(Line& L, const View& v, int rule, const Saved* s) { return Merge(L, v.k, 0, rule, v.TOP(0), v.BOT(0), s); }

bool Append1(Line& L, int x0, int x1, int rule, int y0, int y1, const Saved* s) {
  // Works on columns instead of whole runs, with the same check as in Merge that a record was
  // really added before a result is attached to it.
  const int before = L.w->nCharCount;
  if (!Process1(x0, x1, rule, y0, y1, L.w) || L.w->nCharCount == before) return false;
  if (s != NULL && s->d < kNone) SetRecResult(s->area, L.w);
  Note(L, rule);
  return true;
}

// Cuts st(k)..c off run k; the rest of the run is looked at again.
Act Cut(Line& L, const View& v, int c, int rule, int y0, int y1, const Saved* s) {
  const int k = v.k;
  // A cut column left of the run cannot give a piece; the run is passed over without a record.
  if (c < v.st(0)) return {true, k + 1, false};
  Append1(L, v.st(0), c, rule, y0, y1, s);
  __pGlobal_var* w = L.w;
  // With run 10..39 and c = 22 the piece is 10..22 and the run becomes 23..39, width 39 - 22 = 17.
  // Top, bottom, height and half-width code are not updated here, so the remainder is judged with
  // the values of the whole run.
  w->sRunStart[k] = (int16_t)(c + 1);
  w->sRunWidth[k] = (int16_t)(w->sRunEnd[k] - c);
  // A cut at the run's last column leaves nothing to look at again, so the loop has to advance.
  if (w->sRunWidth[k] <= 0) return {true, k + 1, false};
  return {true, k, false};
}
Act CutK(Line& L, const View& v, int c, int rule, const Saved* s) { return Cut(L, v, c, rule, v.TOP(0), v.BOT(0), s); }

// Cuts st(k)..end off run k and lets the run go on at rest (the columns between are dropped).
Act CutDrop(Line& L, const View& v, int end, int rest, int rule, int y0, int y1, const Saved* s) {
  Append1(L, v.st(0), end, rule, y0, y1, s);
  const int k = v.k;
  // A restart column outside the run ends it. Otherwise, for run 10..39 with end 21 and rest 23,
  // column 22 goes to neither side and the remainder is 23..39.
  if (rest <= v.st(0) || rest > v.en(0)) return {true, k + 1, false};
  L.w->sRunStart[k] = (int16_t)rest;
  L.w->sRunWidth[k] = (int16_t)(v.en(0) - rest + 1);
  return {true, k, false};
}

// Cuts st(k)..c, which reaches into run i = k + j; run i then starts at from.
Act CutInto(Line& L, const View& v, int c, int j, int from, int rule, int y0, int y1, const Saved* s) {
  // The piece takes all of run k and the front of run i, so runs before i are used up and the loop
  // resumes at i.
  Append1(L, v.st(0), c, rule, y0, y1, s);
  const int i = Clip(v.k + j);
  __pGlobal_var* w = L.w;
  // The start only moves right. If the cut fell in the gap before run i, the run keeps its full
  // width; if from lies beyond its end, the width drops to 0 or less and Speck discards the run at
  // the next step.
  if (from > w->sRunStart[i]) w->sRunStart[i] = (int16_t)from;
  w->sRunWidth[i] = (int16_t)(w->sRunEnd[i] - w->sRunStart[i] + 1);
  return {true, v.k + j, false};
}

// ---- screening and first rules ---------------------------------------------------------------

bool Speck(const Line& L, const View& v) {
  // The limits grow with the stroke class. For class 2, a one-row run up to 4 columns wide goes,
  // as does a taller one whose box covers 4 pixels or fewer. Every run of one column is dropped,
  // whatever its height.
  const int W = v.W(0), H = v.H(0), sc = L.w->nStrokeClass;
  if (H <= 0 || W < 1 || W == 1) return true;
  if (H == 1 && (W == 2 || W <= sc + 2)) return true;
  if (H > 1 && (H * W <= sc + 2 || (H == 2 && W == 2))) return true;
  // A tiny box is kept if a neighbour has nearly the same width, as in a row of dots. With h = 48
  // a 3 by 3 run goes unless the run before or after it is 2 to 4 columns wide.
  if (H < L.h / 12 && W < L.h / 12) {
    const bool left = v.k > 0 && Abs(L.w->sRunWidth[Clip(v.k - 1)] - W) <= 1;
    const bool right = v.k + 1 < L.n && Abs(v.W(1) - W) <= 1;
    if (!left && !right) return true;
  }
  return false;
}

// The pair test (rules 794, 795) and the cuts into following runs and multi-run merges.
Act RecognisedMerges(Line& L, const View& v, Carry& c) {
  const int cw = L.cw;
  if (v.has(1) && v.HC(0) == 0) {
    const int b2 = v.Bn(2) - v.Tn(2);
    // The pair must be nearly a full character and a third run must no longer fit, else the longer
    // merges below should decide. For cw = 40, Wx is 45: the pair stays under 45, pair plus next
    // gap is over 32, and the inner gap is at most 6.
    const bool refused = v.HC(1) != 0 || v.S(2) >= L.Wx || v.S(2) + v.G(2) <= 4 * cw / 5 || v.S(3) <= L.Wx ||
                         b2 < 11 || b2 <= (L.T + 1) / 2 || v.G(1) > (cw < 36 ? 6 : cw / 6);
    if (!refused) {
      const int dp = DKK(L, v, c, 794);
      bool merge = false;
      // Run k is almost a whole character and its follower a thin sliver. If the pair does not win
      // here, merge stays false and the width test further down records run k alone, since it is
      // wider than 4/5 of cw.
      if (L.horiz && v.W(0) > 4 * cw / 5 && v.W(1) < cw / 6) {
        const int d = DK(L, v, c, 794);
        if (dp < 80 && dp < d) return Merge(L, v.k, 1, 794, v.Tn(2), v.Bn(2), &c.kk);
      } else if (dp < 56) {
        merge = true;
      } else if (dp < kNone) {
        // The first word of the result area selects the test: for these four values the pair needs
        // only a distance under 80, for others it must also beat run k on its own.
        const int first = c.kk.area[0];
        if (first == 0x71e || first == 0x28c || first == 0x6e || first == 0xbe3) {
          merge = dp < 80;
        } else {
          const int d = DK(L, v, c, 795);
          merge = dp < 80 && dp < d;
        }
      }
      if (merge) return Merge(L, v.k, 1, 795, v.Tn(2), v.Bn(2), &c.kk);
      // The pair was refused and run k is wide enough to stand alone. c.k may not have been asked
      // for on this path; its distance is then kNone and no result is stored.
      if (v.W(0) >= 4 * cw / 5) return Alone(L, v, 795, &c.k);
    }
  }
  const int hc = v.HC(0);
  const int twoThirdsT = 2 * (L.T + 1) / 3;
  bool did782 = false;
  // One common width ends inside run k+1. As S(2) is S(1) + W(1), the bounds can meet only for cw
  // of 69 or more: with cw = 90, S(1) = 75 and W(1) = 28 give S(2) = 103, which is over 100.
  if ((hc == 0 || hc == 'l') && v.S(1) < cw - 10 && v.S(2) > cw + 10 && v.W(1) < cw / 3 && v.has(1) &&
      v.Bn(2) - v.Tn(2) + 1 >= twoThirdsT) {
    // Looks within 3 columns of one common width for the lowest contour. The cut is used only if
    // it lies right of the start of run k+1; column p itself is dropped, the piece ending at p - 1
    // and the run resuming at p + 1.
    const int p = GetMinContourPosition(v.st(0) + cw - 3, v.st(0) + cw + 3, L.w);
    if (p > v.st(1)) {
      Saved s;
      if (Distance(L, 782, v.st(0), p - 1, v.Tn(2), v.Bn(2), &s) < 80)
        return CutInto(L, v, p - 1, 1, p + 1, 782, v.Tn(2), v.Bn(2), &s);
    }
    did782 = true;
  }
  (void)did782;
  // The same idea one run further: the common width ends in run k+2. The piece must also beat run
  // k alone, unless its distance is under 50.
  if (hc == 0 && v.S(2) < cw && v.S(3) > cw + 10 && v.has(2) && v.Bn(3) - v.Tn(3) + 1 >= twoThirdsT) {
    const int p = GetMinContourPosition(v.st(0) + cw - 3, v.st(0) + cw + 3, L.w);
    if (p > v.st(2)) {
      const int d = DK(L, v, c, 781);
      Saved s;
      const int dp = Distance(L, 781, v.st(0), p - 1, v.Tn(3), v.Bn(3), &s);
      if (dp < 80 && (dp < d || dp < 50)) return CutInto(L, v, p - 1, 2, p + 1, 781, v.Tn(3), v.Bn(3), &s);
    }
  }
  // Longest merge first, so that a character broken into five runs is not taken as four or three.
  // Near the end of the line the sentinel adds 60 + 255 columns to the span, which makes it too
  // wide for common widths below about 300.
  if (v.S(5) <= cw + 4 && (hc == 0 || hc == 'l') && v.S(4) < cw - 5) {
    Saved s;
    if (Distance(L, 785, v.st(0), v.en(4), v.Tn(5), v.Bn(5), &s) < 80) return Merge(L, v.k, 4, 785, v.Tn(5), v.Bn(5), &s);
  }
  if (v.S(4) <= cw + 4 && (hc == 0 || hc == 'l') && v.S(3) < cw - 5) {
    Saved s;
    if (Distance(L, 783, v.st(0), v.en(3), v.Tn(4), v.Bn(4), &s) < 80) return Merge(L, v.k, 3, 783, v.Tn(4), v.Bn(4), &s);
  }
  if (v.S(3) <= cw + 4 && hc == 0) {
    Saved s;
    const int d = Distance(L, 780, v.st(0), v.en(2), v.Tn(3), v.Bn(3), &s);
    // The merge of three gets a slightly wider limit, 85 instead of 80, when the first result word
    // is 0xbc0.
    if (d < 80 || (d < 85 && s.area[0] == 0xbc0)) return Merge(L, v.k, 2, 780, v.Tn(3), v.Bn(3), &s);
  }
  return kGoOn;
}

// ---- wide runs (first pass) -----------------------------------------------------------------

int FirstValley(Line& L, const View& v, int* second) {
  // Returns the first split column that GetSplitParts reports, or -1 if there is none; second
  // likewise gets -1 when fewer than two were found.
  int out[CN_SPLIT_MAX];
  const int s = GetSplitParts(v.st(0), v.en(0), out, L.w);
  if (second != NULL) *second = s >= 2 ? out[1] : -1;
  return s >= 1 ? out[0] : -1;
}

// Handles runs holding about three characters, then about two, then flat strokes. It cuts off one
// piece from the left and lets the remainder pass through the cascade again, so a run of three is
// taken apart over several steps.
Act SplitWide(Line& L, const View& v, Carry& c) {
  const int cw = L.cw, W = v.W(0), H = v.H(0);
  if (W >= 3 * cw - 6 && W >= 2 * L.M && W > 30 && H >= L.maxH / 2 && W >= (24 * H) / 10) {
    int out[CN_SPLIT_MAX];
    const int s = GetSplitParts(v.st(0), v.en(0), out, L.w);
    if (s >= 1) {
      int p = out[0];
      // The split columns are not assumed to be sorted; the more leftward of the first two gives
      // the smaller first piece.
      if (s >= 2 && out[1] < out[0]) p = out[1];
      Saved sv;
      if (Distance(L, 731, v.st(0), p, v.TOP(0), v.BOT(0), &sv) < 80) return CutK(L, v, p, 731, &sv);
    }
    // No split was confirmed, but the run is too wide to be left whole, so it is cut near one
    // common width in any case. The lowest contour column is preferred unless its distance is more
    // than 5 worse than that of the plain cut.
    const int cc = v.st(0) + cw, q = GetMinContourPosition(cc - 4, cc + 4, L.w);
    int end = cc - 1, rest = cc + 1;
    if (q != cc) {
      const int dA = Distance(L, 702, v.st(0), cc - 1, v.TOP(0), v.BOT(0), NULL);
      const int dB = Distance(L, 702, v.st(0), q, v.TOP(0), v.BOT(0), NULL);
      if (dB - 5 <= dA) {
        end = q - 1;
        rest = q + 1;
      }
    }
    return CutDrop(L, v, end, rest, 905, v.TOP(0), v.BOT(0), NULL);
  }
  // For cw = 40 the width must lie in 52..108. From 72 up it must be about 1.72 times the height;
  // below that the demands rise to 1.8 times the height and 1.7 times maxH, and a run with gaps
  // over 2 on both sides is refused.
  const bool two = H >= 20 && Abs(W - 2 * cw) <= (2 * cw + 4) / 3 &&
                   ((W >= 18 * cw / 10 && W >= (172 * H) / 100 - 1) ||
                    (W < 18 * cw / 10 && W >= (18 * H) / 10 && W >= (17 * L.maxH) / 10 && !(v.G(0) > 2 && v.G(1) > 2)));
  if (two) {
    const int d = DK(L, v, c, 730);
    int w = cw;
    // Picks the expected width of the left piece. With cw = 40, a run of 76 is halved to 38, while
    // runs of 60 or 90 keep 40.
    if (W < 2 * (cw + 4) && (W > 18 * cw / 10 || W < 14 * cw / 10)) w = (W + 1) / 2;
    const int p = GetMinContourPosition(v.st(0) + w - 3, v.st(0) + w + 1, L.w);
    Saved sL;
    const int dL = Distance(L, 703, v.st(0), p, v.TOP(0), v.BOT(0), &sL);
    // If the whole run is already acceptable, the cut must be better than it. Otherwise the run is
    // kept whole only below 1.8 common widths; a wider one goes on to the other cuts.
    if (d < 80) {
      if (dL < d) return CutK(L, v, p, 703, &sL);
      if (W < 18 * cw / 10) return Alone(L, v, 730, &c.k);
    }
    if (dL <= 80) return CutK(L, v, p, 703, &sL);
    const int valley = FirstValley(L, v, NULL);
    Saved sS;
    const int dS = valley >= 0 ? Distance(L, 741, v.st(0), valley, v.TOP(0), v.BOT(0), &sS) : kNone;
    if (dS < 80 && dS < d) return CutK(L, v, valley, 741, &sS);
    const int q = GetMinContourPosition(p - 5, p + 5, L.w);
    // Last resort: where the column crosses fewer than 4 strokes, one of the three cuts is made
    // even if none has a good distance. p or the valley must win strictly, so ties go to q.
    if (VertStrokeNumGetEx(q, L.w) < 4) {
      Saved sQ;
      const int dQ = Distance(L, 733, v.st(0), q, v.TOP(0), v.BOT(0), &sQ);
      if (dL < dQ && dL < dS) return CutK(L, v, p, 733, &sL);
      if (dS < dL && dS < dQ) return CutK(L, v, valley, 733, &sS);
      return CutK(L, v, q, 733, &sQ);
    }
    return kGoOn;
  }
  // A wide, very flat run becomes two records of equal length without asking the recogniser. The
  // middle column belongs to both: start 10 and width 80 give 10..50 and 50..89.
  if (W > 18 * cw / 10 && H < L.h / 5) {
    const int m = v.st(0) + (W + 1) / 2;
    Append1(L, v.st(0), m, 430, v.TOP(0), v.BOT(0), NULL);
    Append1(L, m, v.en(0), 431, v.TOP(0), v.BOT(0), NULL);
    return {true, v.k + 1, false};
  }
  return kGoOn;
}

// ---- the geometry table ---------------------------------------------------------------------

enum Special { kPlain, kRow10, kRow31, kRow50, kRow53, kRow55 };
// Negative because Merge also accepts 0, meaning run k by itself.
enum { kAlone = -1 };

// One row of the table that Geometry walks. Where ruleOf is set it supplies the rule number and
// the rule field is unused. Rows without a cond must be handled before cond is called.
struct GeoRule {
  int row;
  int rule;        // 0: the half-width code named by the row
  int merge;       // kAlone, or j for runs k..k+j
  bool ownRows;    // rows TOP(k)..BOT(k) even for a merge
  Special special;
  bool (*cond)(const View&);
  int (*ruleOf)(const View&);
};

// The half-width code itself serves as the rule number, so the record carries the character that
// was measured.
int HcK(const View& v) { return v.HC(0); }
int HcK1(const View& v) { return v.HC(1); }
int Grave(const View&) { return '`'; }

// Order matters: the first row that holds and acts decides, so moving a row changes which later
// ones can be reached. Rows without has() rely on the sentinels: after the last run the
// neighbour's bottom is the last image row, which makes tests such as the one in row 2 fail.
const GeoRule kGeometry[] = {
    {1, 140, 1, true, kPlain, [](const View& v) { return v.has(1) && v.BOT(0) < v.TOP(2) && v.BOT(1) < v.TOP(2) && v.S(2) < v.Wx(); }, NULL},
    {2, 136, kAlone, false, kPlain, [](const View& v) { return v.TOP(0) > v.BOT(1) + 4 && v.BOT(1) != 0 && (v.H(1) > 2 || v.W(1) > 2); }, NULL},
    {3, 136, kAlone, false, kPlain, [](const View& v) { return v.TOP(0) >= v.BOT(1) - 3 && v.BOT(1) != 0 && v.W(0) < v.G(1) && v.BOT(1) < v.BOT(0); }, NULL},
    {4, 137, kAlone, false, kPlain, [](const View& v) { return v.BOT(0) <= v.TOP(1) + 4 && (v.H(0) > (v.T() + 1) / 2 || v.H(1) > (v.T() + 1) / 2) && v.H(0) > v.W(0) / 2; }, NULL},
    {5, 138, kAlone, false, kPlain, [](const View& v) { return v.BOT(1) < v.TOP(0) && v.H(0) < 2 * (v.T() + 1) / 3 && v.H(1) < 2 * (v.T() + 1) / 3; }, NULL},
    {6, 393, kAlone, false, kPlain, [](const View& v) { return v.W(0) <= v.G(1) / 2 && v.H(0) < v.G(1) && v.H(0) < v.H(1) / 3 && v.TOP(1) + 2 * v.H(1) / 3 < v.TOP(0); }, NULL},
    {7, 1000, kAlone, false, kPlain, [](const View& v) { return v.W(0) < v.W(1) / 4 && v.W(0) < v.G(1) && v.HC(1) != 0; }, NULL},
    {8, 0, kAlone, false, kPlain, [](const View& v) { return IsDigit(v.HC(0)) && v.W(0) > (v.cw() + 1) / 2 + 3; }, HcK},
    {9, 1001, 1, false, kPlain, [](const View& v) {
       // Run k+1 must lie strictly within the rows of run k and be closer to it than to run k+2,
       // and a third run must no longer fit.
       return v.has(1) && v.S(2) <= v.Wx() + 2 && v.S(3) > v.Wx() + 4 && v.G(1) < 3 && v.H(1) >= v.H(0) / 3 &&
              v.S(1) < v.cw() - 1 && v.HC(1) == 0 && v.TOP(0) < v.TOP(1) && v.BOT(1) < v.BOT(0) && v.G(1) < v.G(2); }, NULL},
    {10, 1001, 1, false, kRow10, [](const View& v) {
       // Only proposes the merge; Geometry has it confirmed by the recogniser. With cw = 40 the
       // gap must be 4 to 10 columns.
       return v.horiz() && v.has(1) && v.S(2) <= v.Wx() && v.S(3) > v.Wx() + 4 && v.cw() / 10 <= v.G(1) &&
              v.G(1) <= v.cw() / 4 && v.H(0) >= 4 * v.M() / 5 && v.H(1) >= 4 * v.M() / 5 && v.S(1) < v.cw() - 1 &&
              v.HC(1) != ':' && Abs(v.TOP(1) - v.TOP(0)) < 4 * v.maxH() / 25 && v.M() > 4 && v.W(1) < v.cw() / 2; }, NULL},
    {11, 140, kAlone, false, kPlain, [](const View& v) { return v.BOT(0) < v.TOP(1) && v.BOT(0) < (2 * v.h()) / 3 && v.H(1) > 3 && v.W(1) > 3; }, NULL},
    {12, 135, kAlone, false, kPlain, [](const View& v) { return v.vert() && v.W(0) < v.G(1) && v.H(0) < v.H(1) / 2 && v.G(1) > 10; }, NULL},
    {13, 140, 1, false, kPlain, [](const View& v) { return v.BOT(0) < v.TOP(2) && v.BOT(0) < v.h() / 2 && v.BOT(1) < v.TOP(2) && v.S(2) < v.Wx(); }, NULL},
    {14, 83, 2, false, kPlain, [](const View& v) {
       // Three small marks at mid height. For Tp = 44 and cw = 40 each must be under 30 rows and
       // 10 columns, and the outer two must start below row 11 and end more than 11 rows above M.
       // The vertical position of the middle one is not tested.
       const int hh = 2 * (v.Tp() + 1) / 3, ww = (v.cw() + 2) / 4, e = (v.Tp() + 3) / 4;
       return v.has(2) && v.S(3) <= v.Wx() + 4 && v.H(0) < hh && v.H(1) < hh && v.H(2) < hh && v.W(0) < ww &&
              v.W(1) < ww && v.W(2) < ww && v.TOP(0) > e && v.TOP(2) > e && v.BOT(0) < v.M() - e && v.BOT(2) < v.M() - e; }, NULL},
    {15, 83, 2, false, kPlain, [](const View& v) {
       // A flat group of three: rows 20..25 give b = 5, so the span must exceed 18 columns, and
       // ink must fill more than a third of it.
       const int b = v.Bn(3) - v.Tn(3);
       return v.has(2) && b < 10 && 3 * (b + 1) < v.S(3) && v.S(3) / 3 < v.W(0) + v.W(1) + v.W(2); }, NULL},
    {16, 850, 4, false, kPlain, [](const View& v) {
       // This row and the next two test the same pattern, a tall narrow run, a lower narrow one
       // and a tall one, over five, four and three runs. The longest comes first, else the shorter
       // merge would take its front part.
       const int t = 2 * (v.T() + 1) / 3, ww = (v.cw() + 2) / 3;
       return v.vert() && v.has(4) && v.H(0) >= t && v.W(0) < ww && v.W(1) < ww && v.H(2) >= t && v.H(1) < v.H(2) && v.S(5) <= v.Wx() + 4; }, NULL},
    {17, 1075, 3, false, kPlain, [](const View& v) {
       const int t = 2 * (v.T() + 1) / 3, ww = (v.cw() + 2) / 3;
       return v.vert() && v.has(3) && v.H(0) >= t && v.W(0) < ww && v.W(1) < ww && v.H(2) >= t && v.H(1) < v.H(2) && v.S(4) <= v.Wx() + 4; }, NULL},
    {18, 150, 2, false, kPlain, [](const View& v) {
       const int t = 2 * (v.T() + 1) / 3, ww = (v.cw() + 2) / 3;
       return v.vert() && v.has(2) && v.H(0) >= t && v.W(0) < ww && v.W(1) < ww && v.H(2) >= t && v.H(1) < v.H(2) && v.S(3) <= v.Wx() + 4; }, NULL},
    {19, 89, 1, false, kPlain, [](const View& v) { return v.has(1) && v.S(2) < v.Wx() && v.BOT(0) < 2 * (v.T() + 1) / 3 && v.BOT(1) < 2 * (v.T() + 1) / 3; }, NULL},
    {20, 150, 1, false, kPlain, [](const View& v) {
       return v.vert() && v.has(1) && v.H(0) <= 3 * (v.Tp() + 1) / 4 && v.W(0) > (v.cw() + 2) / 3 &&
              v.H(1) < 2 * (v.Tp() + 1) / 3 && v.W(1) < (v.cw() + 2) / 3 && v.S(3) > v.Wx() + 5 && v.S(2) <= v.Wx() + 4; }, NULL},
    {21, 150, 1, false, kPlain, [](const View& v) {
       return v.vert() && v.has(1) && v.H(0) <= 2 * (v.T() + 1) / 3 && v.W(0) < 2 * (v.cw() + 1) / 3 &&
              v.H(1) < 3 * (v.Tp() + 1) / 4 && v.W(0) < v.W(1) && v.S(2) <= v.Wx() + 4; }, NULL},
    {22, 'b', 1, false, kPlain, [](const View& v) { return v.HC(1) == 'b' && v.S(2) <= v.Wx() + 4 && v.H(1) >= 2 * v.H(0) / 3 && v.HC(0) == 0; }, NULL},
    {23, '>', 1, false, kPlain, [](const View& v) { return v.HC(1) == '>' && v.S(2) <= v.Wx() + 4 && v.H(1) <= 2 * v.H(0) / 3; }, NULL},
    {24, 0, kAlone, false, kPlain, [](const View& v) { return v.HC(0) == '(' || v.HC(0) == ')'; }, HcK},
    {25, 599, 2, false, kPlain, [](const View& v) {
       return v.HC(0) == '/' && v.H(1) >= 3 * v.W(1) && (v.S(3) <= v.cw() + 3 || (v.H(2) >= 3 * v.W(2) && v.S(3) <= v.Wx() + 5)); }, NULL},
    {26, 600, 2, false, kPlain, [](const View& v) { return v.HC(0) == '/' && v.HC(2) == '`' && v.S(3) <= v.Wx() + 5; }, NULL},
    {27, 0, 1, false, kPlain, [](const View& v) {
       return v.HC(1) == '`' && v.TOP(1) < v.TOP(0) + v.H(0) / 2 && v.S(2) <= v.Wx() + 5 &&
              (v.G(1) < v.H(1) || v.G(1) < v.W(1)) && v.S(2) > 3 * v.cw() / 4; }, Grave},
    {28, 604, 1, false, kPlain, [](const View& v) {
       return v.HC(0) == '/' && v.HC(1) == 0 && v.S(2) <= v.Wx() + 4 && v.S(3) > v.Wx() + 5 && 3 * v.W(0) <= v.H(0); }, NULL},
    {29, 604, 1, false, kPlain, [](const View& v) {
       // A stroke at most a quarter as wide as its right neighbour joins it only if the gap on
       // that side is the smaller one, so it is not taken from the character on its left.
       return (v.HC(0) == 0 || v.HC(0) == '/') && v.HC(1) == 0 && v.S(2) <= v.Wx() + 4 && v.S(3) > v.Wx() + 5 &&
              4 * v.W(0) <= v.W(1) && v.G(1) < v.G(0); }, NULL},
    {30, 604, 2, false, kPlain, [](const View& v) {
       return v.S(3) <= v.Wx() + 4 && v.HC(2) == '`' && v.H(1) >= v.Bn(3) - v.Tn(3) - 5 && v.HC(1) == 0 &&
              v.H(0) < v.H(1) && v.H(2) < v.H(1); }, NULL},
    {31, 795, 0, false, kRow31, [](const View& v) {
       return v.vert() && 7 * v.cw() / 8 < v.S(2) && v.S(2) <= v.Wx() + 1 && (v.HC(0) == '[' || v.HC(0) == 'a' || v.HC(0) == 'z'); }, NULL},
    {32, 0, kAlone, false, kPlain, [](const View& v) {
       // Accepts the measured half-width code after the merging rows above had their chance. The
       // codes held back here are ambiguous: '/' is taken up again in row 33, and '1' and 'l' in
       // vertical lines in row 47, both under a height test.
       const int c = v.HC(0);
       if (c == 0 || c == '0' || c == '/') return false;
       if (c == '`' && v.BOT(0) < (v.h() + 1) / 2) return false;
       if ((c == '1' || c == 'l') && !v.horiz()) return false;
       return true; }, HcK},
    {33, '/', kAlone, false, kPlain, [](const View& v) { return v.HC(0) == '/' && v.H(0) >= 2 * (v.T() + 1) / 3 && v.H(1) < v.H(0) && v.W(1) < v.W(0); }, NULL},
    {34, 402, 4, false, kPlain, [](const View& v) { return v.HC(0) == 0 && v.H(0) > 3 * (v.Tp() + 1) / 4 && v.S(5) <= v.Wx() + 2; }, NULL},
    {35, 401, 3, false, kPlain, [](const View& v) { return v.HC(0) == 0 && v.H(0) > 3 * (v.Tp() + 1) / 4 && v.S(4) <= v.Wx() + 2; }, NULL},
    {36, 400, 2, false, kPlain, [](const View& v) {
       return v.horiz() && v.HC(0) == 0 && v.HC(1) == 0 && v.HC(2) == 0 && v.H(0) > 3 * (v.Tp() + 1) / 4 &&
              v.TOP(1) < v.TOP(0) + v.H(0) / 2 && v.S(3) < v.Wx() && v.S(3) < (16 * (v.Bn(3) - v.Tn(3) + 1)) / 10 &&
              v.S(1) < v.cw() && v.G(2) / 2 < v.G(3); }, NULL},
    {37, 0, 1, false, kPlain, [](const View& v) { return (v.HC(1) == ':' || v.HC(1) == ';') && 2 * v.W(0) < v.W(1) && v.S(2) <= v.Wx() + 4; }, HcK1},
    {38, '[', 1, false, kPlain, [](const View& v) { return v.HC(1) == '[' && v.S(2) <= v.Wx() + 4 && v.G(1) < v.G(0); }, NULL},
    {39, 136, kAlone, false, kPlain, [](const View& v) { return v.horiz() && v.TOP(0) > v.BOT(1) + 4 && v.BOT(1) != 0; }, NULL},
    {40, 138, kAlone, false, kPlain, [](const View& v) { return v.horiz() && v.BOT(1) < v.TOP(0) && v.H(0) < 2 * (v.T() + 1) / 3 && v.H(1) < 2 * (v.T() + 1) / 3; }, NULL},
    {41, 174, 4, false, kPlain, [](const View& v) {
       return v.has(4) && ((v.S(5) <= v.Wx() && Abs(v.BOT(1) - v.BOT(3)) < 2 * ((v.T() + 1) / 2) / 3) || (v.vert() && v.S(5) <= v.Wx() + 4)); }, NULL},
    {42, 144, 3, false, kPlain, [](const View& v) {
       // The comparisons are added as 0 or 1: at least three of the four runs must be tall.
       const int t = 2 * (v.T() + 1) / 3;
       return v.vert() && v.has(3) && v.S(4) <= v.cw() + 2 && (v.H(0) >= t) + (v.H(1) >= t) + (v.H(2) >= t) + (v.H(3) >= t) >= 3; }, NULL},
    {43, 145, 2, false, kPlain, [](const View& v) { return v.has(2) && v.S(3) <= v.cw() + 5 && v.Bn(3) - v.Tn(3) <= 2 * (v.Tp() + 1) / 3; }, NULL},
    {44, 148, 2, false, kPlain, [](const View& v) {
       const int t = 2 * (v.T() + 1) / 3, tp = 2 * (v.Tp() + 1) / 3;
       return v.vert() && v.S(3) <= v.Wx() + 1 && ((v.H(0) > t && v.H(1) > t && v.H(2) > t) || (v.G(1) < tp && v.G(2) < tp)); }, NULL},
    {45, 150, 1, false, kPlain, [](const View& v) {
       return v.vert() && v.has(1) && v.H(0) >= (v.T() + 1) / 2 && v.W(0) < (v.cw() + 2) / 3 && v.H(1) >= 2 * (v.T() + 1) / 3 &&
              v.W(1) < (v.cw() + 2) / 3 && v.W(1) < v.G(1) && v.S(2) <= v.Wx() + 3 && v.H(0) < v.H(1); }, NULL},
    {46, 151, 1, false, kPlain, [](const View& v) {
       return v.vert() && v.has(1) && v.S(2) <= v.Wx() + 2 && v.H(0) > (v.T() + 1) / 2 && v.W(0) < (v.cw() + 2) / 3 - 3 &&
              2 * v.W(0) < v.W(1) && v.H(1) > 2 * (v.T() + 1) / 3 + 2 && v.W(1) > (v.T() + 1) / 2 && v.G(1) >= v.W(0) - 1; }, NULL},
    {47, 0, kAlone, false, kPlain, [](const View& v) { return v.vert() && (v.HC(0) == '1' || v.HC(0) == 'l') && v.H(0) > 2 * (v.T() + 1) / 3; }, HcK},
    {48, 154, kAlone, false, kPlain, [](const View& v) {
       // Comparing the two tests with != makes it an exclusive or: exactly one of the runs is
       // shorter than half of T.
       const int t = (v.T() + 1) / 2;
       return v.TOP(1) < v.TOP(0) && v.BOT(1) < v.BOT(0) && v.G(1) > 2 && v.W(1) < (v.cw() + 1) / 2 && ((v.H(0) < t) != (v.H(1) < t)); }, NULL},
    {49, 160, kAlone, false, kPlain, [](const View& v) {
       return v.H(0) < (v.T() + 1) / 2 && v.TOP(0) < v.TOP(1) && v.H(1) > (v.T() + 1) / 2 && v.BOT(0) < v.TOP(1) + v.H(1) / 2; }, NULL},
    {50, 795, 1, false, kRow50, [](const View& v) {
       return v.horiz() && v.has(1) && v.W(0) + v.G(0) + v.G(1) < v.cw() / 2 && v.HC(1) == 0 && v.S(2) < v.Wx() && v.Wx() < v.S(3) && v.measured(1); }, NULL},
    {51, 206, kAlone, false, kPlain, [](const View& v) {
       return v.has(1) && v.H(0) < v.H(1) / 2 && Abs(v.BOT(0) - v.BOT(1)) < v.L->w->nStrokeClass && v.W(1) < 2 * (v.cw() + 1) / 3 && v.G(1) > v.G(0); }, NULL},
    {52, 222, kAlone, false, kPlain, [](const View& v) { return v.G(1) >= v.W(1) && v.W(1) > v.W(0) / 2 && v.H(1) < v.H(0) / 2; }, NULL},
    {53, 726, 0, false, kRow53, NULL, NULL},
    {54, 227, kAlone, false, kPlain, NULL, NULL},  // the entry test E and the rows of 227: in Geometry()
    {55, 751, 1, false, kRow55, NULL, NULL},
    {56, 999, kAlone, false, kPlain, [](const View& v) { return v.vert() && v.cw() - 3 <= v.W(0) && v.W(0) <= v.cw() + 2 && v.G(1) > 2; }, NULL},
    {57, 243, 1, false, kPlain, [](const View& v) { return v.vert() && v.S(2) <= v.Wx() + 1 && v.G(1) <= (v.cw() < 30 ? 6 : v.cw() / 5); }, NULL},
};

// The entry test E of rules 726, 727, 751 and 227.
bool EntryE(const View& v) {
  // The pair may pass the width limit if it is tall: when its box is 48 rows high, a span under
  // 52.8 columns is still accepted.
  return v.has(1) && v.W(0) < v.cw() && (v.S(2) <= v.Wx() + 4 || v.S(2) < (11 * (v.Bn(2) - v.Tn(2) + 1)) / 10);
}

Act Row53(Line& L, const View& v, Carry& c) {
  if (!EntryE(v)) return kGoOn;
  const int cw = L.cw;
  // Run k is nearly a character and the pair is too wide for one, so run k may stand alone, but
  // only with a distance under 60, stricter than the usual 80.
  if (v.S(2) > cw && v.W(0) >= 3 * cw / 4) {
    if (DK(L, v, c, 726) < 60) return Alone(L, v, 726, &c.k);
  }
  if (v.S(2) < 2 * cw / 3 && v.has(2)) {
    // Runs k and k+1 together are too narrow, so the piece is extended to one common width,
    // clamped to the last image column, and must reach at least 6 columns into run k+2.
    int p = v.st(0) + cw;
    if (p > L.w->nStride - 1) p = L.w->nStride - 1;
    if (v.st(2) + 5 < p) {
      const int d = DK(L, v, c, 727);
      Saved s;
      const int dp = Distance(L, 727, v.st(0), p, v.Tn(3), v.Bn(3), &s);
      // The piece ends at p and run k+2 resumes at p as well, so that column is part of both.
      if (dp < 80 && dp < d) return CutInto(L, v, p, 2, p, 727, v.Tn(3), v.Bn(3), &s);
    }
  }
  return kGoOn;
}

Act Row55(Line& L, const View& v, Carry& c) {
  const int cw = L.cw;
  // Two parts of similar height side by side. With T = 48 the heights may differ by up to 10 rows.
  // On equal distances the pair wins over run k alone.
  if (L.horiz && EntryE(v) && v.S(2) <= L.Wx + 6 && Abs(v.H(1) - v.H(0)) < 11 * L.T / 48 &&
      v.S(2) < (11 * (v.H(0) > v.H(1) ? v.H(0) : v.H(1))) / 10 && v.W(0) <= 2 * cw / 3 && v.HC(1) == 0 &&
      v.G(1) < v.W(0)) {
    const int dp = DKK(L, v, c, 751);
    if (dp < kNone) {
      const int d = DK(L, v, c, 751);
      if (dp < 80 && dp <= d) return Merge(L, v.k, 1, 751, v.Tn(2), v.Bn(2), &c.kk);
    }
  }
  // Geometry alone is strong enough here that the merge is the default, without a limit on its
  // distance. Run k stays alone only if it is under 80 and more than 20 better than the pair.
  if (L.horiz && v.S(2) <= L.Wx + 2 && v.H(0) >= 2 * v.H(1) / 3 && v.G(1) < 3 && v.G(2) > 2 &&
      2 * v.S(2) / 3 < v.Bn(2) - v.Tn(2) && v.H(1) > v.H(0) / 3 && v.S(1) < cw && v.HC(1) == 0) {
    const int d = DK(L, v, c, 744), dp = DKK(L, v, c, 745);
    if (d < 80 && d < dp - 20) return Alone(L, v, 744, &c.k);
    return Merge(L, v.k, 1, 745, v.Tn(2), v.Bn(2), NULL);
  }
  return kGoOn;
}

Act Geometry(Line& L, const View& v, Carry& c) {
  for (const GeoRule& g : kGeometry) {
    switch (g.special) {
      case kRow53: {
        const Act a = Row53(L, v, c);
        if (a.acted) return a;
        continue;
      }
      case kRow55: {
        const Act a = Row55(L, v, c);
        if (a.acted) return a;
        continue;
      }
      default:
        break;
    }
    // Row 54 has no condition in the table, so it must be dealt with before the call of g.cond
    // below.
    if (g.row == 54) {
      if (L.horiz && EntryE(v) && v.BOT(0) < v.TOP(1) + v.H(1) / 2 && v.TOP(0) < v.TOP(1) + v.H(1) / 6 && v.G(1) > 2 &&
          v.HC(0) <= 0)
        return Alone(L, v, 227, &c.k);
      continue;
    }
    if (!g.cond(v)) continue;
    const int rule = g.ruleOf != NULL ? g.ruleOf(v) : g.rule;
    if (g.special == kRow10) {
      Saved s;
      const int d = Distance(L, 761, v.st(0), v.en(1), v.Tn(2), v.Bn(2), &s);
      // The pair is accepted with a distance below 100, but only when the first result word is one
      // of these two; otherwise the walk goes on with row 11.
      if (d < 100 && (s.area[0] == 0xcd8 || s.area[0] == 0x28c)) return Merge(L, v.k, 1, 1001, v.Tn(2), v.Bn(2), &s);
      continue;
    }
    if (g.special == kRow31) {
      // Decides by width whether the code is real. For cw = 40, a run of 20 columns or more keeps
      // its code; one of 15 to 19 that is no wider than its follower is merged with it. Others go
      // on to row 32, which records the code alone.
      if (v.W(0) >= (L.cw + 1) / 2) return Alone(L, v, v.HC(0), NULL);
      if ((L.cw + 2) / 3 < v.W(0) && v.W(0) <= v.W(1)) return Merge(L, v.k, 1, 795, v.Tn(2), v.Bn(2), NULL);
      continue;
    }
    if (g.special == kRow50) {
      const int dp = DKK(L, v, c, 795);
      if (dp <= 100) return Merge(L, v.k, 1, 795, v.Tn(2), v.Bn(2), &c.kk);
      continue;
    }
    // Plain rows act on geometry only, so their records get no recognition result here.
    if (g.merge == kAlone) return Alone(L, v, rule, NULL);
    const int y0 = g.ownRows ? v.TOP(0) : v.Tn(g.merge + 1), y1 = g.ownRows ? v.BOT(0) : v.Bn(g.merge + 1);
    return Merge(L, v.k, g.merge, rule, y0, y1, NULL);
  }
  return kGoOn;
}

// ---- later groups ---------------------------------------------------------------------------

// Group I: several characters in one run.
Act SeveralInRun(Line& L, const View& v, Carry& c) {
  // Estimates how many characters runs k and k+1 hold together and, if it is more than one, tries
  // to cut the first off. With cw = 40 and S2 = 78 the estimate is (78 + 13) / 40 = 2, and 78 is
  // within 14 of 80.
  const int cw = L.cw, S2 = v.S(2);
  int e = 0;
  if (v.H(0) >= 2 * L.maxH / 3 && v.H(1) >= 2 * L.maxH / 3 && (L.touch || v.G(1) < 3)) {
    if ((S2 + v.G(2) >= 3 * L.Wx / 2 && S2 > 7 * v.H(1) / 4) ||
        (S2 + v.G(2) >= 3 * cw / 2 && S2 + v.G(2) > 7 * v.H(1) / 4 && S2 <= (22 * (v.Bn(2) - v.Tn(2) + 1)) / 10 &&
         v.W(1) >= 3 * v.W(0) - 2) ||
        (S2 >= 3 * L.Wx / 2 && S2 > 7 * v.H(1) / 4 && 2 * v.W(1) <= v.W(0)))
      e = (S2 + cw / 3) / cw;
  }
  // A clear gap or a half-width code on run k+1 means the two runs are not joined characters.
  if (v.G(1) > 7 || v.HC(1) != 0) e = 0;
  if (!(e > 1 && Abs(S2 - e * cw) <= (cw + 2) / 3 &&
        (!v.has(2) || v.W(1) + v.G(2) + v.W(2) > L.Wx + 6 || v.HC(2) != 0) && v.W(0) <= L.Wx + 4 &&
        v.S(1) >= 3 * cw / 4))
    return kGoOn;
  if (v.H(0) >= 3 * L.M / 4) {
    if (v.S(1) > cw) return Alone(L, v, 530, c.k.d < kNone ? &c.k : NULL);
    if (DK(L, v, c, 761) < 80) return Alone(L, v, 761, &c.k);
  } else {
    // Called for its effect on c.k, which is read just below; the low height rules out accepting
    // the run at this point.
    DK(L, v, c, 762);
  }
  const int d = c.k.d;
  const int valley = FirstValley(L, v, NULL);
  Saved sS, sC, sQ;
  const int dS = valley >= 0 && v.W(0) > 20 ? Distance(L, 771, v.st(0), valley, v.TOP(0), v.BOT(0), &sS) : kNone;
  const int cc = v.st(0) + cw;
  // A cut before run k+1 leaves only ink of run k in the piece, so its rows are used; a later cut
  // needs the rows of both runs.
  const bool inside = cc < v.st(1);
  const int y0 = inside ? v.TOP(0) : v.Tn(2), y1 = inside ? v.BOT(0) : v.Bn(2);
  const int dC = Distance(L, 753, v.st(0), cc - 1, y0, y1, &sC);
  if (dS < 80 && dS < d - 1 && dS < dC) return CutK(L, v, valley, 771, &sS);
  // A cut at column cut - 1 that may pass the end of run k: the rest continues in run k or k+1.
  auto cutAt = [&](int cut, int rule, const Saved* s) -> Act {
    if (cut - 1 < v.st(0)) return Act{true, v.k + 1, false};
    // The column named by cut is dropped either way. If it lies in the gap after run k, CutInto
    // leaves run k+1 whole.
    if (cut < v.en(0)) return CutDrop(L, v, cut - 1, cut + 1, rule, v.Tn(2), v.Bn(2), s);
    return CutInto(L, v, cut - 1, 1, cut + 1, rule, v.Tn(2), v.Bn(2), s);
  };
  // The cut at one common width is favoured: it may be up to 9 worse than the uncut run.
  if (dC < 80 && dC <= d + 9) return cutAt(cc, 753, &sC);
  const int q = GetMinContourPosition(cc - 5, cc + 5, L.w);
  int rule = 782, cut = cc, dist = dC;
  const Saved* s = &sC;
  if (q != cc) {
    rule = 783;
    const int dQ = Distance(L, 783, v.st(0), q - 1, v.Tn(2), v.Bn(2), &sQ);
    // On a tie the lowest contour column is taken. The rule number tells which columns were
    // compared, not which one won.
    if (!(dC < dQ)) {
      cut = q;
      dist = dQ;
      s = &sQ;
    }
  }
  // If neither cut is at least as good as the whole run, or both reach 100, run k is recorded
  // uncut.
  if (dist <= d && dist < 100) return cutAt(cut, rule, s);
  return Alone(L, v, rule, &c.k);
}

// Group II: a wide run in a tightly set line.
Act WideTight(Line& L, const View& v, Carry& c) {
  // Only for lines whose mean small gap is under 6, where neighbours tend to run together. Past
  // the test of the whole run, each path ends in a cut or in a record for the run; none returns to
  // the cascade.
  const int cw = L.cw, W = v.W(0);
  if (!(W >= 12 * cw / 10 && W >= (12 * v.H(0)) / 10 && W > 19 && L.meanGap < 6)) return kGoOn;
  const int d = DK(L, v, c, 720);
  const int valley = FirstValley(L, v, NULL);
  if (valley >= 0) {
    Saved sV;
    const int dS = Distance(L, 773, v.st(0), valley, v.TOP(0), v.BOT(0), &sV);
    if (dS < 80 && dS < d - 5) return CutK(L, v, valley, 773, &sV);
  }
  if (d < 80) return Alone(L, v, 720, &c.k);
  int m = GetMinContourPosition(v.st(0) + cw / 2 - 5, v.st(0) + cw / 2 + 5, L.w);
  // The run is about one and a half common widths. With cw = 40 and W = 60, (60 + 2) / 3 is 20, so
  // the lowest contour near column 40 of the run competes with the one near column 20.
  if ((W + 2) / 3 == cw / 2) {
    const int c2 = v.st(0) + 2 * (cw / 2);
    const int m2 = GetMinContourPosition(c2 - 5, c2 + 5, L.w);
    // Both positions are checked against the table size before they are used as indices.
    if (m2 >= 0 && m2 < CN_LINE_COLUMNS && m >= 0 && m < CN_LINE_COLUMNS && L.w->sColContour[m2] < L.w->sColContour[m]) m = m2;
  }
  Saved sH, sM, sC2;
  const int half = v.st(0) + W / 2;
  const int dH = Distance(L, 715, v.st(0), half, v.TOP(0), v.BOT(0), &sH);
  const int dM = Distance(L, 715, v.st(0), m - 1, v.TOP(0), v.BOT(0), &sM);
  const int c2 = GetMinContourPosition(v.st(0) + cw - 2, v.st(0) + cw + 2, L.w);
  int dC2;
  // The two cuts are practically the same column, so the result is reused instead of asking the
  // recogniser again.
  if (Abs(c2 - m) <= 1) {
    dC2 = dM;
    sC2 = sM;
  } else {
    dC2 = Distance(L, 716, v.st(0), c2 - 1, v.TOP(0), v.BOT(0), &sC2);
  }
  // The cut in the middle must beat the whole run and both contour cuts. After it the choice falls
  // between m, the whole run, and the cut near one common width as the final fallback.
  if (dH < 80 && dH < dM && dH < dC2 && dH < d) return CutK(L, v, half, 220, &sH);
  if (dM < 100 || dM <= d) {
    if (dC2 >= dM) return CutK(L, v, m, 711, &sM);
    if (dC2 > 99 && d < dC2) return Alone(L, v, 243, d < kNone ? &c.k : NULL);
  } else if (dC2 > 99 && (d < dC2 || dM < dC2)) {
    return Alone(L, v, 243, d < kNone ? &c.k : NULL);
  }
  return CutK(L, v, c2, 712, &sC2);
}

// The later pair rules 715 to 719.
Act LaterPairs(Line& L, const View& v, Carry& c, bool* tried) {
  const int cw = L.cw;
  *tried = false;
  // The second alternative lets a pair exceed Wx if it is not much wider than it is high.
  if ((v.S(2) <= L.Wx + 2 || v.S(2) <= v.Bn(2) - v.Tn(2) + 4) && v.G(1) < 6) {
    if (v.S(1) > cw) return Alone(L, v, 715, c.k.d < kNone ? &c.k : NULL);
    const int d = DK(L, v, c, 716), dp = DKK(L, v, c, 716);
    // The pair is favoured: it is merged even when up to 9 worse than run k alone.
    if (dp < 80 && dp <= d + 9) return Merge(L, v.k, 1, 716, v.Tn(2), v.Bn(2), &c.kk);
  }
  if (v.W(0) <= cw / 3 && v.has(2) && v.st(0) + cw < v.en(2) && v.S(2) <= 4 * cw / 5 &&
      v.st(2) < v.S(2) + v.W(0)) {
    const int p = GetMinContourPosition(v.st(0) + cw - 2, v.st(0) + cw + 2, L.w);
    Saved s;
    if (Distance(L, 717, v.st(0), p, v.Tn(2), v.Bn(2), &s) < 80) return CutInto(L, v, p, 2, p, 717, v.Tn(2), v.Bn(2), &s);
  }
  if (!(v.W(0) <= 4 * cw / 5 && v.has(1))) return kGoOn;
  *tried = true;
  if (v.st(0) + cw < v.en(1) && v.G(1) < v.W(0) && v.HC(1) == 0 && v.S(1) <= 11 * cw / 10) {
    const int d = DK(L, v, c, 707);
    const int p = GetMinContourPosition(v.st(0) + cw - 2, v.st(0) + cw + 2, L.w);
    Saved sL, s2;
    const int dL = Distance(L, 707, v.st(0), p, v.Tn(2), v.Bn(2), &sL);
    // A pair too wide to be one character is not recognised. The 200 fails the merge test, which
    // wants less than 80, and lets the other choices win against it.
    const int d2 = v.S(2) <= cw + 4 || v.S(2) <= v.Bn(2) - v.Tn(2) + 9
                       ? Distance(L, 728, v.st(0), v.en(1), v.Tn(2), v.Bn(2), &s2)
                       : 200;
    if (d2 >= d && d < 80 && dL >= d) return Alone(L, v, 718, &c.k);
    if (d2 < dL && d2 < 80) return Merge(L, v.k, 1, 719, v.Tn(2), v.Bn(2), &s2);
    // Cutting into the next run is the riskiest choice, so it must beat both run k alone and the
    // pair by more than 10.
    if (dL < 80 && dL < d - 10 && dL < d2 - 10) return CutInto(L, v, p, 1, p + 1, 719, v.Tn(2), v.Bn(2), &sL);
  }
  return kGoOn;
}

// Group III: a run of two common widths or more.
Act TwoWidths(Line& L, const View& v, Carry& c) {
  const int cw = L.cw, W = v.W(0);
  if (!(W >= 2 * cw && v.H(0) > W / 2)) return kGoOn;
  int w = cw;
  // With cw = 40, a run of 84 is halved to 42, while one of 95 uses 40.
  if (W < 2 * (cw + 4) && (W > 18 * cw / 10 || W < 14 * cw / 10)) w = (W + 1) / 2;
  const int cc = v.st(0) + w;
  Saved s;
  if (Distance(L, 723, v.st(0), cc, v.TOP(0), v.BOT(0), &s) < 80) return CutK(L, v, cc, 723, &s);
  if (DK(L, v, c, 724) < 80) return Alone(L, v, 724, &c.k);
  const int valley = FirstValley(L, v, NULL);
  if (valley >= 0) {
    Saved sV;
    if (Distance(L, 725, v.st(0), valley, v.TOP(0), v.BOT(0), &sV) < 80) return CutK(L, v, valley, 725, &sV);
  }
  int r = W / 20;
  // The search radius grows with the run but stays within 5 to 8: W = 140 gives 7, W = 200 gives
  // 8.
  r = r < 5 ? 5 : r > 8 ? 8 : r;
  const int q = GetMinContourPosition(cc - r, cc + r, L.w);
  // Without a confirmed piece, the cut is still made where the column crosses fewer than 4
  // strokes.
  if (VertStrokeNumGetEx(q, L.w) < 4) return CutK(L, v, q, 132, NULL);
  return kGoOn;
}

// Group IV: a run of 1.2 common widths or more.
Act WiderThanOne(Line& L, const View& v, Carry& c) {
  const int cw = L.cw, W = v.W(0);
  if (W < 12 * cw / 10) return kGoOn;
  const int d = DK(L, v, c, 762);
  // A good distance for the whole run counts only below 1.8 common widths; a wider run must still
  // try the splits, and the cascade records it whole if they fail.
  if (d < 80 && W < 18 * cw / 10) return Alone(L, v, 762, &c.k);
  int second = -1;
  const int P = FirstValley(L, v, &second);
  if (P >= 0) {
    Saved s1;
    const int d1 = Distance(L, 763, v.st(0), P - 1, v.TOP(0), v.BOT(0), &s1);
    if (d1 < 80 && d1 < d) return CutK(L, v, P - 1, 763, &s1);
    if (second >= 0) {
      Saved s2;
      const int d2 = Distance(L, 764, v.st(0), second, v.TOP(0), v.BOT(0), &s2);
      if (d2 < 80 && d2 < d) return CutK(L, v, second, 764, &s2);
    }
  }
  return kGoOn;
}

// One application of the cascade to run k.
Act Cascade(Line& L, int k) {
  // Takes run k through the groups in a fixed order and stops at the first that acts. Distances
  // found on the way stay in c, so later groups reuse them.
  const View v = {&L, k};
  Carry c;
  if (Speck(L, v)) return {true, k + 1, false};
  // The line is one narrow run: it becomes the only character and the loop is stopped.
  if (L.n == 1 && v.W(0) < 20) {
    Merge(L, k, 0, 901, v.TOP(0), v.BOT(0), NULL);
    return {true, k + 1, true};
  }
  const int cw = L.cw;
  // About one common width, with the next run starting more than cw + 4 away: no recognition is
  // needed. The sentinel's gap of 60 lets the last run pass the first test too.
  if (v.S(1) > cw + 4 && cw - 3 <= v.W(0) && v.W(0) <= cw + 4) return Alone(L, v, 999, NULL);
  Act a = RecognisedMerges(L, v, c);
  if (a.acted) return a;
  if ((a = SplitWide(L, v, c)).acted) return a;
  if ((a = Geometry(L, v, c)).acted) return a;
  if ((a = SeveralInRun(L, v, c)).acted) return a;
  if ((a = WideTight(L, v, c)).acted) return a;
  bool pairsTried = false;
  if ((a = LaterPairs(L, v, c, &pairsTried)).acted) return a;
  if ((a = TwoWidths(L, v, c)).acted) return a;
  if ((a = WiderThanOne(L, v, c)).acted) return a;
  // Nothing decided, so the run becomes one character under rule 0, with the recognition result if
  // some rule had already asked for it.
  return Alone(L, v, 0, c.k.d < kNone ? &c.k : NULL);
}

void LineStatistics(Line& L) {
  __pGlobal_var* w = L.w;
  const int n = L.n, h = L.h;
  int small = 0, smallSum = 0, wide = 0, touching = 0;
  // Starts at 1 because entry 0 has no run on its left.
  for (int i = 1; i < n; ++i) {
    const int g = w->sRunGap[i];
    if (g == 1 || g == 2) ++touching;
    if (g >= 6) ++wide;
    if (g < (h + 2) / 4) {
      ++small;
      smallSum += g;
    }
  }
  L.meanGap = 6;
  // The mean of the small gaps plus one gap of (h + 2) / 4, rounded up: for h = 50 and gaps 2, 3,
  // 4 that is (9 + 13 + 3) / 4 = 6. When two thirds or more of the gaps are wide, the 6 stays and
  // switches WideTight off.
  if (wide < (2 * n) / 3) L.meanGap = (smallSum + (h + 2) / 4 + small) / (small + 1);
  L.touch = touching >= (65 * n) / 100 || touching >= 7;
  // Must come before the loops below, which read the heights it measures.
  L.cw = CommWidthGet(n, w);  // also measures every run's height and half-width code
  int maxH = 0;
  for (int i = 0; i < n; ++i) maxH = w->sRunHeight[i] > maxH ? w->sRunHeight[i] : maxH;
  // The tallest run is counted once more, which also keeps the divisor above zero. Heights 40, 38
  // and 12 give (118 + 2) / 3 = 40; the 12 is left out as it is below half of the maximum.
  int sum = maxH, cnt = 0;
  for (int i = 0; i < n; ++i)
    if (w->sRunHeight[i] >= (maxH + 1) / 2) {
      sum += w->sRunHeight[i];
      ++cnt;
    }
  L.maxH = maxH;
  L.T = (sum + cnt) / (cnt + 1);
  L.Tp = 11 * L.T / 12;
  L.M = 4 * maxH / 5;
  const int tp = L.Tp;
  w->nStrokeClass = n < 1 || tp <= 34 ? 2 : tp <= 39 ? 3 : tp <= 49 ? 4 : tp <= 59 ? 5 : 6;
  // In a line of touching characters a common width of 1.4 heights or more probably measures
  // joined ones, so the real height replaces it. This has to happen before Wx is derived.
  if (L.touch && L.cw >= (14 * L.rh) / 10) L.cw = L.rh;
  w->nCommonWidth = L.cw;
  L.Wx = L.cw + (L.cw + 6) / 8;
}

}  // namespace

// Expects the run tables and column contours to be filled in. The cuts overwrite run starts and
// widths, so the tables must be built again before another call on the same line. The trace may be
// null.
void CharSegmentTraced(const tagocrhandle* engine, int runs, __pGlobal_var* w, CharSegTrace* trace) {
  if (w == NULL) return;
  if (trace != NULL) {
    memset(trace->rule, 0, sizeof trace->rule);
    trace->steps = trace->stepLimitHit = trace->runsProcessed = 0;
  }
  w->nCharCount = 0;
  w->nReserved[0] = w->nReserved[1] = 0;
  if (runs > CN_SEG_MAX_RUNS) runs = CN_SEG_MAX_RUNS;
  // A single run wider than 500 columns is not segmented; the count was already reset, so the
  // caller sees no characters.
  if (runs < 2 && w->sRunWidth[0] > 500) return;
  if (runs < 1) return;
  Line L;
  L.engine = engine;
  L.w = w;
  L.trace = trace;
  L.n = runs;
  L.h = w->nImageHeight;
  L.rh = w->nRealHeight;
  L.horiz = w->nMode == CN_MODE_HORIZONTAL;
  // The sentinel entries after the last run.
  for (int i = runs; i < runs + 3 && i < CN_LINE_RUNS; ++i) {
    // These values make a merge past the end too wide and set the last run clearly apart, so the
    // rules can look ahead without testing for the end each time.
    w->sRunWidth[i] = 255;
    w->sRunGap[i] = 60;
    w->sRunStart[i] = w->sRunEnd[i] = 0;
    w->sRunTop[i] = 0;
    w->sRunBottom[i] = (int16_t)(w->nImageHeight - 1);
    w->sRunHeight[i] = 0;
    w->sRunHalfCode[i] = 0;
  }
  LineStatistics(L);
  // Very many runs with a tiny common width do not look like text; only the first 20 are processed
  // and the others get no record.
  if (L.n >= 250 && L.cw < 11) L.n = 20;
  if (trace != NULL) trace->runsProcessed = L.n;
  // Each step advances k or shortens run k; the bound only guards against a rule that does neither.
  long limit = 8L * CN_LINE_COLUMNS + 4L * L.n, steps = 0;
  int k = 0;
  while (k < L.n) {
    if (++steps > limit) {
      if (trace != NULL) trace->stepLimitHit = 1;
      break;
    }
    // Saved before the cascade because a cut overwrites both; the progress check below compares
    // against them.
    const int width = w->sRunWidth[k], start = w->sRunStart[k];
    const Act a = Cascade(L, k);
    if (a.stop) break;
    int next = a.next;
    // Staying on run k is allowed only if the run got narrower or its start moved right.
    if (next == k && w->sRunWidth[k] >= width && w->sRunStart[k] <= start) next = k + 1;  // no progress: move on
    if (next < k) next = k + 1;
    k = next;
  }
  if (trace != NULL) trace->steps = (int)steps;
}
