// The services of the right-to-left splitting of touching Latin letters: the measure of a trial piece
// with its dots and small pieces, the geometric piece tests and strip boxes, the dot and reject passes
// over the finished pieces, and the reliability and rn tests.
#ifndef ENG20_SPLITSEG_H
#define ENG20_SPLITSEG_H

#include "segment_cut.h"

// Split indexes: a segment with n cut lines names its left edge -1, its lines 0 .. n-1 and its right edge
// n; a piece (L, R) is made of the strips L+1 .. R. Piece boxes are in word-image coordinates, ink rows
// relative to the box top (a piece cut by SplitToChar keeps its segment's box rows, so the ink rows of a
// piece and of its segment compare directly); strip boxes and cut-line columns count from the segment's
// left column.

// The inkless strip box.
const int16_t ENG20_EMPTY_STRIP_LEFT = -31072;

// ---- Segment measure with dots and small pieces (splitseg_measure.cpp) ----

// The recogniser as the splitting calls it: CheckMeasure, or the engine record's scripted stand-in.
int SplitMeasure(CSegData* piece, TGlobalData* g, int lineCheck, int fullHeight);
// 1 when index k names an existing cut line that runs through ink (lacks the gap flag 0x40).
int IsConnectedSegPoint(CSegData* seg, int k);
// The end rows of line k; k must name an existing line.
int GetSplitUpperY(CSegData* seg, int k);
int GetSplitLowerY(CSegData* seg, int k);
// Recognises and measures the piece (L, R): 0 go on with the letter rules, 1 the piece stands as it is
// (punctuation), 4 it is no character of its own.
int MeasureSeg(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, TGlobalData* g);
// Reading of a dot-sized piece: 0, 1 or 4 as MeasureSeg.
int HandleSmallSeg(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g);
// Join the word's marks to the piece where its reading calls for them, and keep the joined reading only
// when it measures well enough. The piece's reading on entry is returned; the returned record owns no
// mark list (the caller may keep it as an alternative and never frees anything of it).
OUT_PUT CombineDot(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g);
OUT_PUT Other_CombineDot(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g);
// An i-grave or i-acute whose left cut ends high above the piece's foot reads 'i'.
void Europe_CandiCheck(CSegData* seg, CSegData* piece, int L, int R);
// 1 when the piece is small enough to be a mark.
int IsSmallDot(CSegData* piece, TGlobalData* g);
// ORs the touch bits 0x10 (left through ink), 0x20 (right) and 0x40 (separate parts) into the first
// attribute word; clears none.
void SetTouchFlag(CSegData* seg, CSegData* piece, int L, int R, TGlobalData* g);
// 1 when a '-' piece stands free of both neighbours below the top third of the segment.
int IsHyphen(CSegData* seg, CSegData* piece, int L, int R);
// 1 when the piece is a meaningless speck cut off a neighbour high in the segment.
int IsMeanlessSeg(CSegData* seg, CSegData* piece, int L, int R);
// Orders the candidates a and o by the cut at index k, only while the engine's a/o decision is on.
void Dist_a_o(CSegData* seg, CSegData* piece, int k, TGlobalData* g);

// ---- Piece tests, dot checks and reject retry (splitseg_strips.cpp) ----

// Fills the n + 1 strip boxes; nothing is done when boxes is null.
void GetBlockRect(CSegData* seg, tagENG20RECT* boxes);
// 1 for a small piece cut off through ink on both sides at the foot of the segment.
int IsSmallStickedSeg(CSegData* seg, CSegData* piece, int L, int R);
// 1 when the first strip of (L, R) and the next strip with ink lie more than two columns apart.
int IsDisConnected(tagENG20RECT* boxes, int L, int R);
// 1 when that gap, behind a clean index L + 1, is wide for the word.
int IsBigDisConnected(CSegData* seg, tagENG20RECT* boxes, int L, int R, TGlobalData* g);
// Marks in dotFlags (one int per small component) the unused components that should stand as pieces.
// pieces run left to right; lefts and rights hold the accepted indexes in acceptance order (right to
// left).
void CheckDot(int* dotFlags, CSegData* seg, ENG20Array& pieces, int* lefts, int* rights, uint8_t* buffer,
              TGlobalData* g);
// Inserts the flagged components as '.' or ',' pieces (owned by the array's owner).
void CheckInsertDot(int* dotFlags, ENG20Array& pieces, uint8_t* buffer, TGlobalData* g);
// Re-reads every run of rejected pieces (measure 100), with a touching punctuation neighbour, as one
// piece; lefts stays aligned with the array.
void TryRecogRejectSeg(CSegData* seg, ENG20Array& pieces, int* lefts, uint8_t* buffer, TGlobalData* g);

// ---- Reliability and rn tests (splitseg_reliable.cpp) ----

// 1 when the piece's reading can be trusted enough for the scan over wider pieces to stop soon.
int IsReliableSeg(CSegData* seg, CSegData* piece, int L, TGlobalData* g);
// 1 when candidate b (reading 'm', right index R) is 'r' followed by 'n'.
int Is_rn(CSegData* seg, int R, OUT_PUT* cands, int b, int* lefts, uint8_t* buffer, TGlobalData* g);
// The two hole seeds among the white runs of row[x0 .. x1]: the first two runs, then the two widest in
// row order; seeds holds (start, end) of each. Returns how many were found (at most 2).
int FindHoleSeeds(const uint8_t* row, int x0, int x1, int seeds[4]);
// Traces the white hole through the run x0 .. x1 of row y of the segment: its box and area.
void GetHoleInfo(tagENG20RECT* box, int* area, CSegData* seg, int x0, int x1, int y);

// ---- Letter rules for lower-case readings (splitseg_rules_lower.cpp) ----
// Each rule tests its own guard on the piece's best code and measure and returns at once when it does
// not hold. Refusing a reading sets its measure to ENG20_REFUSED; no rule changes a count or a left index.
const int16_t ENG20_REFUSED = 200;

// 'n' (class 'n', measure < 80): sets *widePiece for a wide, well-read piece, and weighs the narrower
// 'z'-class, 'L', 't', 'a' and 'i' candidates against it.
void PermuteSeg_n(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, int* widePiece,
                  TGlobalData* g);
// Class 'o': a ')' cut off through ink is refused.
void PermuteSeg_o(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'p': a ')' cut off through ink is refused; an 'o'-class candidate behind a clean cut refuses the piece.
void PermuteSeg_p(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'r' or 'f': a '.'-class candidate cut off through ink high on the piece is refused.
void PermuteSeg_rf(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'l' touching on the right: refused when that cut begins between a tenth and half of its height.
void PermuteSeg_l(CSegData* seg, CSegData* piece, int L, int R);
// 'g' (measure 21 .. 79): a 'J' centred left of the right column of its strip is refused.
void PermuteSeg_g(CSegData* piece, tagENG20RECT* boxes, OUT_PUT* cands, int count, int* lefts);
// Class 'x' (measure < 50, upright): a full-height 'r' refuses the piece.
void PermuteSeg_x(CSegData* piece, OUT_PUT* cands, int count, TGlobalData* g);
// 'K' or 'k': an 'e'-class or 't' candidate behind a clean cut refuses the piece; 'z'/'e' candidates of an
// italic piece and '<' or '(' cut through ink beside a clean left are refused.
void PermuteSeg_k(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'i': judged by the cut on its left (a stem continuing a cut letter gives way to the narrower 'i'), or
// against the narrower 'i' and '.' candidates.
void PermuteSeg_i(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g);
// 'h': an 'n', 'i', 'j' or 'a' split off low refuses it, as does a low inner cut between tall strips.
void PermuteSeg_h(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                  int* lefts, TGlobalData* g);
// Class 'b' or 'k' over a gap, and 'b' against an 'o'-class, 'a' or 'i' candidate.
void PermuteSeg_b_k(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                    TGlobalData* g);
// Class 'y': its '.'-class, 'J', 't' and 'r' candidates (a 'v' with a comma reads as 'y').
void PermuteSeg_y(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// Class 'v': 'r' and '.'-class candidates of a sure 'v', a 'v' split off low, and strokes ('/', italic
// 'l') of a split 'v'.
void PermuteSeg_v(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g);
// 'a': an 'r' split off it (behind a gap, low, or with a well-read left part) refuses it; its 'l', 'z',
// 'L' and 'd' candidates.
void PermuteSeg_a(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, uint8_t* buffer,
                  TGlobalData* g);
// 't': a 't' through ink on both sides refuses it; its ':', '.' and ',' candidates.
void PermuteSeg_t(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int L, int* lefts, uint8_t* buffer,
                  TGlobalData* g);
// Class u-umlaut (German): an 'i' candidate whose left part has no dot above refuses it.
void PermuteSeg_U2dot(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                      uint8_t* buffer, TGlobalData* g);
// The oe ligature (French): an 'e' cut deep through ink beside an 'o' or 'c' as tall is refused.
void PermuteSeg_0x9C(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                     int* lefts, uint8_t* buffer, TGlobalData* g);
// Writes the piece's reading into the alternative (its mark list moves there) with left index `index`.
void WriteAlternative(OUT_PUT* alt, int* altIndex, CSegData* piece, int index);
// A candidate's reading into the alternative (its mark list moves there) with left index `index`.
void WriteAlternativeFrom(OUT_PUT* alt, int* altIndex, OUT_PUT& c, int index);
// 'u' and class 'u': 3 when a narrower 'r', dotted 'i' or 'j', 'x'-class or 't' candidate refuses the
// piece (drop it), else 0; a 'J' that beats it makes its reading the alternative.
int PermuteSeg_u(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, OUT_PUT* alt,
                 int* altIndex, TGlobalData* g);
// 'd' over at least two strips: refused when it holds a gap beside a touching cut, or when the part left of
// a narrower stem candidate reads as a letter of its own; 2 when the piece (measure 1) is to be recorded
// and the scan ended, else 0.
int PermuteSeg_d(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                 uint8_t* buffer, TGlobalData* g);
// Class 'w': its marks, 'v' and 'y' candidates (a 'w' may be 'v' + 'v'), 'r', 'l' and 'N' candidates.
void PermuteSeg_w(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  uint8_t* buffer, TGlobalData* g);
// 'm' (measure < 100): 'r' + 'n', 'n' + a stem, 'i' + 'n' and the like; 3 when the piece is refused
// (drop it), else 0. It may write the piece's or an 'n' candidate's reading into the alternative.
int PermuteSeg_m(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                 int* lefts, OUT_PUT* alt, int* altIndex, uint8_t* buffer, TGlobalData* g);

// ---- Letter rules for capitals, digits, punctuation and ligatures (splitseg_rules_upper.cpp) ----
// Small marks and punctuation, run on every trial piece before the letter rules: 0 go on, 1 the piece
// stands (record it and end the scan), 4 drop it. right is the piece accepted last, or null.
int PermuteSmallSeg(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                    int* lefts, CSegData* right, TGlobalData* g);
// Ligature classes 20 .. 25: refused over a gap; 'ffl'/'ffi' give way to 'ff' + a narrower 'l' or 'i'.
void PermuteCombineSeg(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                       uint8_t* buffer, TGlobalData* g);
// 'B', '6' or sharp s: a '3' cut off high is refused.
void PermuteSeg_B(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts);
// 'D' behind a clean cut: a ')' or '>' cut off through ink gives way.
void PermuteSeg_D(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts);
// 'F' free of both neighbours: an '=' or ':' cut off high is refused.
void PermuteSeg_F(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g);
// 'G': candidates that begin well below its top are refused.
void PermuteSeg_G(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts);
// 'H' (measure 31 .. 99): a stem, 'i' or 'f' split off it refuses it.
void PermuteSeg_H(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'J': an upright stem reading as well refuses it.
void PermuteSeg_J(CSegData* piece, OUT_PUT* cands, int count, TGlobalData* g);
// 'L': a tall piece cut through ink, a flat or close last strip with its marks, a stroke apart from the rest.
void PermuteSeg_L(CSegData* seg, CSegData* piece, int L, int R, tagENG20RECT* boxes, OUT_PUT* cands, int count,
                  int* lefts, int gap);
// 'M' free of both neighbours: stems, 'A' and '4' cut off it are refused.
void PermuteSeg_M(CSegData* seg, CSegData* piece, int L, int R, OUT_PUT* cands, int count, int* lefts,
                  TGlobalData* g);
// 'N' behind a clean cut: a 'v' cut off through ink gives way.
void PermuteSeg_N(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'T': its 'r', 'f' and '-' candidates; an 'r' that reads nearly as well becomes the alternative.
void PermuteSeg_T(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, OUT_PUT* alt,
                  int* altIndex);
// 'U' over a well-read 'l': its reading becomes the alternative and it is refused.
void PermuteSeg_U(CSegData* seg, CSegData* piece, int L, OUT_PUT* cands, int count, int* lefts, OUT_PUT* alt,
                  int* altIndex);
// '7' touching a neighbour and holding a gap is refused.
void PermuteSeg_7(CSegData* seg, CSegData* piece, int L, int R);
// Class '.': a '.' cut off through ink is refused.
void PermuteSeg_dash(CSegData* seg, CSegData* piece, OUT_PUT* cands, int count, int* lefts, TGlobalData* g);
// 'ff' (measure < 50) gives way to a well-read 'r'.
void PermuteSeg_r(CSegData* piece, OUT_PUT* cands, int count);

#endif
