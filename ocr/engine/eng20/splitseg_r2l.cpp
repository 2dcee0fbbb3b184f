// The right-to-left split of a segment of touching Latin letters: its working records, the scan over
// the left boundaries of one right boundary with the letter rules in their order, and the final passes.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "splitseg_common.h"
#include "splitseg_r2l.h"
#include "word_recognition.h"

namespace {

// Cuts a run of touching letters into pieces from its right end. SplitSegR2L allocates one
// SplitWork, then alternates Scan, which fills the candidate arrays for a right boundary R, with
// ChooseSplitPiece, which answers the next R, until R turns negative. Inside a scan the general
// checks run first, then LetterRules, DemotePunctuation and the reliability test, so later steps
// see the measures that earlier ones changed. A lower measure counts as a better reading. The
// final passes still need the pieces and the shared pixel buffer, so FreeWork comes after them.
const int kFrench = 103, kGerman = 104;

bool Connected(CSegData* seg, int k) { return IsConnectedSegPoint(seg, k) != 0; }

struct ScanState {
  int reliable;
  int stopArmed;
  int gap;
  int wide;
};

// Takes over the piece: its reading goes into the next slot and the piece is deleted, so callers
// must not touch it afterwards. A left index is recorded at most once per scan, so n + 1 slots
// suffice: with n = 3 and R = 3 the indexes 2, 1, 0 and -1 fill four.
void Record(SplitWork& w, CSegData* piece, int L) {
  w.lefts[w.count] = L;
  OUT_PUTAssign(&w.cands[w.count], *piece);
  ++w.count;
  DeleteCSegData(piece);
}

// A mark cut off the left of a piece that reads well is refused.
void DemotePunctuation(SplitWork& w, CSegData* piece) {
  const bool italic = (piece->attr[0] & 1) != 0;
  if (!(piece->measure < 50 || (italic && piece->measure < 80))) return;
  const int pc = BestCode(piece);
  for (int j = 0; j < w.count; ++j) {
    OUT_PUT& c = w.cands[j];
    const int cc = BestCode(&c), s = w.lefts[j];
    const bool mark = ((cc == ',' || cc == '.') && pc != 'y' && pc != 'Y') || (cc == '\'' && !IsPunct(w.g, pc));
    if (!mark || !(c.measure == 1 || c.measure > piece->measure || Connected(w.seg, s))) continue;
    const int ch = c.inkBottom - c.inkTop + 1;
    // The cut counts as long when it spans more than half the mark's height: for a mark 8 rows
    // high its lower and upper rows must differ by more than 4.
    const bool longCut = s >= 0 && s < w.n && GetSplitLowerY(w.seg, s) - GetSplitUpperY(w.seg, s) > max(1, ch / 2);
    if (italic || piece->inkBottom - piece->inkTop >= 10 * ch || longCut) c.measure = ENG20_REFUSED;
  }
}

// The letter rules in their order (each tests its own guard on the piece's reading); 1 drop the piece,
// 2 record it and end the scan, else 0.
int LetterRules(SplitWork& w, CSegData* piece, int L, int R, ScanState& st) {
  CSegData* seg = w.seg;
  TGlobalData* g = w.g;
  OUT_PUT* c = w.cands;
  const int n = w.count;
  int* s = w.lefts;
  const int code = BestCode(piece);
  if (piece->count > 0 && code >= 20 && code <= 25) PermuteCombineSeg(seg, piece, L, R, c, n, s, w.buffer, g);
  PermuteSeg_n(seg, piece, c, n, s, &st.wide, g);
  if (PermuteSeg_m(seg, piece, L, R, w.boxes, c, n, s, &w.alt, &w.altIndex, w.buffer, g) == 3) return 1;
  if (PermuteSeg_u(seg, piece, L, c, n, s, &w.alt, &w.altIndex, g) == 3) return 1;
  PermuteSeg_w(seg, piece, L, R, c, n, s, w.buffer, g);
  PermuteSeg_N(seg, piece, L, c, n, s, g);
  PermuteSeg_D(seg, piece, L, c, n, s);
  PermuteSeg_T(seg, piece, L, c, n, s, &w.alt, &w.altIndex);
  PermuteSeg_g(piece, w.boxes, c, n, s);
  PermuteSeg_G(seg, piece, c, n, s);
  PermuteSeg_i(seg, piece, L, R, c, n, s, g);
  PermuteSeg_dash(seg, piece, c, n, s, g);
  PermuteSeg_k(seg, piece, L, c, n, s, g);
  PermuteSeg_B(seg, piece, c, n, s);
  PermuteSeg_o(seg, piece, c, n, s, g);
  PermuteSeg_p(seg, piece, L, c, n, s, g);
  PermuteSeg_h(seg, piece, L, R, w.boxes, c, n, s, g);
  PermuteSeg_H(seg, piece, c, n, s, g);
  PermuteSeg_rf(seg, piece, c, n, s, g);
  PermuteSeg_y(seg, piece, c, n, s, g);
  PermuteSeg_v(seg, piece, L, R, c, n, s, g);
  PermuteSeg_r(piece, c, n);
  PermuteSeg_t(seg, piece, c, n, L, s, w.buffer, g);
  PermuteSeg_x(piece, c, n, g);
  PermuteSeg_a(seg, piece, L, c, n, s, w.buffer, g);
  PermuteSeg_J(piece, c, n, g);
  PermuteSeg_M(seg, piece, L, R, c, n, s, g);
  PermuteSeg_F(seg, piece, L, R, c, n, s, g);
  PermuteSeg_b_k(seg, piece, L, R, c, n, s, g);
  PermuteSeg_7(seg, piece, L, R);
  // The answer is held back until the next rule has run; only then does a 2 end the scan.
  const int d = PermuteSeg_d(seg, piece, L, R, c, n, s, w.buffer, g);
  PermuteSeg_U(seg, piece, L, c, n, s, &w.alt, &w.altIndex);
  if (d == 2) return 2;
  PermuteSeg_L(seg, piece, L, R, w.boxes, c, n, s, st.gap);
  PermuteSeg_l(seg, piece, L, R);
  if (g->languageLoaded[kGerman]) PermuteSeg_U2dot(seg, piece, L, R, c, n, s, w.buffer, g);
  if (g->languageLoaded[kFrench]) PermuteSeg_0x9C(seg, piece, L, R, w.boxes, c, n, s, w.buffer, g);
  return 0;
}

void Scan(SplitWork& w, int R) {
  CSegData* seg = w.seg;
  TGlobalData* g = w.g;
  ScanState st = {0, 0, 0, 0};
  w.count = 0;
  w.selStart = 0;
  w.lIndex = -1;
  // The old mark list is released before the record is initialised again. The index -2 stands for
  // no alternative, because -1 is a valid left index, the left edge of the segment.
  free(w.alt.markList);
  OUT_PUTInit(&w.alt);
  w.altIndex = -2;
  const int H = g->wordBottom - g->wordTop, Q = H / 4, Hi = g->wordPixelsHeight;
  for (int L = R - 1; L >= -1; --L) {
    CSegData* right = w.out->nSize > w.outStart ? (CSegData*)w.out->pData[0] : nullptr;
    const tagENG20RECT& strip = w.boxes[L + 1];
    // After a reliable piece at least one more is cut before the scan may stop here, and then only
    // at a strip of some size: with a word height of 40 its box must span 10 columns and 10 rows.
    if (st.reliable && st.stopArmed && strip.right - strip.left >= max(2, Q) && strip.bottom - strip.top >= max(2, Q))
      return;
    if (!st.gap && L + 1 < R && !Connected(seg, L + 1)) st.gap = IsDisConnected(w.boxes, L, R);
    if (st.gap) {
      if (IsBigDisConnected(seg, w.boxes, L, R, g)) return;
      // Once a gap lies inside, a piece with ink running through either end is passed over; the
      // flag stays set for the rest of the scan.
      if (Connected(seg, R) || Connected(seg, L)) continue;
    }
    if (L >= 0 && (GetSplitLine(seg, L)->flags & 0x2)) continue;
    CSegData* piece = SplitToChar(seg, w.buffer, L, R, g, 1);
    if (!piece) continue;
    const int ph = RealHeight(piece);
    if (ph >= 17 && piece->box.right - piece->box.left < 2 && ph > RealHeight(seg) / 2 && Connected(seg, L)) {
      DeleteCSegData(piece);
      continue;
    }
    if (st.reliable) st.stopArmed = 1;
    if (piece->measure == 1) {
      if (st.wide) {
        SplitMeasure(piece, g, 1, 1);
        SetTouchFlag(seg, piece, L, R, g);
        if (PermuteSeg_m(seg, piece, L, R, w.boxes, w.cands, w.count, w.lefts, &w.alt, &w.altIndex, w.buffer, g) == 3) {
          DeleteCSegData(piece);
          continue;
        }
        Record(w, piece, L);
        return;
      }
      // After a '-' the scan goes on through pieces that are still flat: with wordPixelsHeight 40,
      // at most 10 rows high and at least twice as wide as high.
      const bool flat = ph <= max(6, Hi / 4) && piece->box.right - piece->box.left + 1 >= 2 * ph;
      DeleteCSegData(piece);
      if (w.count > 0 && BestCode(&w.cands[w.count - 1]) == '-' && flat) {
        if (Connected(seg, R) && Connected(seg, L)) return;
        continue;
      }
      return;
    }
    if (IsSmallStickedSeg(seg, piece, L, R)) {
      DeleteCSegData(piece);
      continue;
    }
    const int m = MeasureSeg(seg, piece, L, R, w.boxes, g);
    if (m == 4) {
      // Only the piece reaching the left edge is kept, under a '~' reading with measure 100, so
      // that the scan has a candidate there.
      if (L != -1) {
        DeleteCSegData(piece);
        continue;
      }
      piece->code[0] = '~';
      piece->count = 1;
      piece->dist[0] = 200;
      piece->measure = 100;
      Record(w, piece, L);
      continue;
    }
    if (m == 1) {
      Record(w, piece, L);
      return;
    }
    const int small = PermuteSmallSeg(seg, piece, L, R, w.boxes, w.cands, w.count, w.lefts, right, g);
    if (small == 4) {
      DeleteCSegData(piece);
      continue;
    }
    if (small == 1) {
      Record(w, piece, L);
      return;
    }
    const int rules = LetterRules(w, piece, L, R, st);
    if (rules == 1) {
      DeleteCSegData(piece);
      continue;
    }
    if (rules == 2) {
      Record(w, piece, L);
      return;
    }
    DemotePunctuation(w, piece);
    if (!IsReliableSeg(seg, piece, L, g)) {
      // The index is taken before Record raises the count, so it names the slot this piece is
      // about to fill.
      if (L >= 0 && ClassOf(g, BestCode(piece)) == 'l' && piece->measure < 50 && piece->dist[0] < 100 &&
          !Connected(seg, L))
        w.lIndex = w.count;
      Record(w, piece, L);
      continue;
    }
    // Read out now, because Record deletes the piece.
    const int code = BestCode(piece), inkSpan = piece->inkBottom - piece->inkTop, pm = piece->measure;
    const int j = w.count;
    Record(w, piece, L);
    // Two '?' readings in a row behind a cut through ink move the selection start to the wider one
    // and disarm the stop, so another piece must be cut before the scan can stop on a large strip.
    if (st.stopArmed && j >= 1 && Connected(seg, L) && BestCode(&w.cands[j]) == '?' &&
        BestCode(&w.cands[j - 1]) == '?') {
      w.selStart = j;
      st.stopArmed = 0;
    } else if (!st.reliable) {
      // A 'd' counts only below measure 20, an 'r' only when its ink spans a quarter of the word
      // height: 10 rows of 40.
      const bool counts = code == 'd' ? pm < 20 : code == 'r' ? 4 * inkSpan >= H : true;
      if (counts) {
        st.reliable = 1;
        w.selStart = j;
      }
    }
  }
}

// Also serves a half-finished set-up: free accepts null pointers, and the candidate slots are
// initialised before the allocations are tested.
void FreeWork(SplitWork& w) {
  free(w.boxes);
  free(w.accL);
  free(w.accR);
  free(w.lefts);
  free(w.dotFlags);
  free(w.readings);
  if (w.cands)
    for (int i = 0; i <= w.n; ++i) free(w.cands[i].markList);
  free(w.cands);
  free(w.alt.markList);
  free(w.spare.markList);
  w.alt.markList = w.spare.markList = nullptr;
  DeleteCSegData(w.prevAlt);
  for (CSegData*& p : w.pair) {
    if (!p) continue;
    p->pixels = nullptr;
    CSegDataTerm(p);
    free(p);
    p = nullptr;
  }
  // The pieces handed out borrowed the piece buffer, which goes now.
  if (w.out)
    for (int i = 0; i < w.out->nSize - w.outStart; ++i) {
      CSegData* p = (CSegData*)w.out->pData[i];
      if (p && !p->ownsPixels) p->pixels = nullptr;
    }
  free(w.buffer);
  DeleteCSplitLineArray(w.seg->splitLines);
  w.seg->splitLines = nullptr;
}

// An allocation failed: the pieces of this call leave the array again.
void DropPieces(SplitWork& w) {
  // New pieces stand at the front, so removing index 0 until the old size is back leaves the
  // caller's earlier entries alone.
  while (w.out->nSize > w.outStart) {
    CSegData* p = (CSegData*)w.out->pData[0];
    ArrayRemoveAt(w.out, 0);
    DeleteCSegData(p);
  }
}

}  // namespace

CSegData* NewSplitPiece() {
  CSegData* p = (CSegData*)malloc(sizeof(CSegData));
  if (p) CSegDataInit(p);
  return p;
}

// Answers 1 on success and 0 for a null segment, splitting switched off or an allocation failure.
// With a non-null segment the split lines are deleted and cleared on every path, so the caller
// cannot use them after the call.
int SplitSegR2L(CSegData* seg, ENG20Array& out, TGlobalData* g) {
  if (!seg) return 0;
  if (!g || g->splitOff) {
    DeleteCSplitLineArray(seg->splitLines);
    seg->splitLines = nullptr;
    return 0;
  }
  SplitWork w;
  memset(&w, 0, sizeof(w));
  w.seg = seg;
  w.out = &out;
  w.g = g;
  w.outStart = out.nSize;
  OUT_PUTInit(&w.alt);
  OUT_PUTInit(&w.spare);
  w.altIndex = w.prevAltIndex = -2;
  w.pairIndex[0] = w.pairIndex[1] = -2;
  w.n = SplitLineCount(seg);
  const size_t n1 = (size_t)w.n + 1;
  const int marks = g->wordComponents ? g->wordComponents->nSize : 0;
  tagENG20RECT box = seg->box;
  for (int i = 0; i < marks; ++i) {
    ENG20BlockIndex* c = (ENG20BlockIndex*)g->wordComponents->pData[i];
    if (c) UnionRect(&box, &c->box);
  }
  // The buffer covers the segment and the marks of the word together: a box from 10 to 29 by 5 to
  // 14 takes 20 * 10 = 200 bytes.
  const size_t bufferSize = (size_t)(box.right - box.left + 1) * (size_t)(box.bottom - box.top + 1);
  w.prevAlt = NewSplitPiece();
  w.pair[0] = NewSplitPiece();
  w.pair[1] = NewSplitPiece();
  w.boxes = (tagENG20RECT*)malloc(sizeof(tagENG20RECT) * n1);
  w.buffer = (uint8_t*)malloc(bufferSize);
  w.cands = (OUT_PUT*)malloc(sizeof(OUT_PUT) * n1);
  w.lefts = (int*)malloc(sizeof(int) * n1);
  w.readings = (ENG20SplitReading*)malloc(sizeof(ENG20SplitReading) * n1);
  // An alternative narrower than the piece it replaces moves R back up once, so the loop is bounded by
  // a count of choices rather than by R alone; every choice inserts at most two pieces.
  const int maxChoices = 2 * (w.n + 2);
  // Two entries for each possible choice and two spare: n = 3 gives 10 choices and 22 entries.
  w.accL = (int*)malloc(sizeof(int) * (size_t)(2 * maxChoices + 2));
  w.accR = (int*)malloc(sizeof(int) * (size_t)(2 * maxChoices + 2));
  w.dotFlags = (int*)calloc((size_t)marks + 1, sizeof(int));
  if (w.cands)
    for (size_t i = 0; i < n1; ++i) OUT_PUTInit(&w.cands[i]);
  if (!w.prevAlt || !w.pair[0] || !w.pair[1] || !w.boxes || !w.buffer || !w.cands || !w.lefts || !w.readings ||
      !w.accL || !w.accR || !w.dotFlags) {
    FreeWork(w);
    return 0;
  }
  GetBlockRect(seg, w.boxes);
  int R = w.n;
  for (int choices = 0; R >= 0 && !w.failed && choices < maxChoices; ++choices) {
    Scan(w, R);
    R = ChooseSplitPiece(w, R);
  }
  if (w.failed) {
    DropPieces(w);
    FreeWork(w);
    return 0;
  }
  CheckDot(w.dotFlags, seg, out, w.accL, w.accR, w.buffer, g);
  TryRecogRejectSeg(seg, out, w.accL, w.buffer, g);
  CheckInsertDot(w.dotFlags, out, w.buffer, g);
  FreeWork(w);
  return 1;
}
