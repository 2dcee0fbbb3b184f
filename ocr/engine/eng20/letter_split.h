// The per-letter splitting of touching Latin characters as the second and third recognition rounds call
// it: the right-to-left split of a segment along its cut lines, and the small services on its pieces
// (cuts through ink, marks, touch flags, small pieces, the i-grave check).
#ifndef ENG20_LETTER_SPLIT_H
#define ENG20_LETTER_SPLIT_H

#include "segment_cut.h"

// Splits a segment of touching characters from right to left along its cut lines and appends the pieces,
// new CSegData records owned by the caller, to `pieces` from left to right: 1 when it split, 0 when it
// did not (nothing added). Either way the segment's cut-line array is freed and its pointer nulled; the
// segment itself stays the caller's.
int SplitSegR2L(CSegData* segment, ENG20Array& pieces, TGlobalData* g);

// 1 when line k of the segment exists and cuts through ink (lacks the boundary flag 0x40).
int IsConnectedSegPoint(CSegData* seg, int k);
// The end rows of line k; k must name an existing line.
int GetSplitUpperY(CSegData* seg, int k);
int GetSplitLowerY(CSegData* seg, int k);
// 1 when the segment is small enough to be a mark.
int IsSmallDot(CSegData* seg, TGlobalData* g);
// 1 when lines i and j cut through ink and the piece between them is a small piece low in the block.
int IsSmallStickedSeg(CSegData* block, CSegData* piece, int i, int j);
// ORs the touch bits of the piece between lines i and j into its first attribute word.
void SetTouchFlag(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g);
// Gives a small piece a reading: 1 for a hyphen, 0 otherwise (4 would drop it as meaningless).
int HandleSmallSeg(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g);
void Dist_a_o(CSegData* block, CSegData* piece, int j, TGlobalData* g);
// The piece's reading on entry; the caller keeps it as the piece's alternative. The returned record owns
// no mark list.
OUT_PUT CombineDot(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g);
OUT_PUT Other_CombineDot(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g);
// An i-grave or i-acute whose left cut ends high above the piece's foot reads 'i'.
void Europe_CandiCheck(CSegData* block, CSegData* piece, int i, int j);

#endif
