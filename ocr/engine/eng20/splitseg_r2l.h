// The working records of one right-to-left split, shared by its scan and its choice of a piece.
#ifndef ENG20_SPLITSEG_R2L_H
#define ENG20_SPLITSEG_R2L_H

#include "letter_split.h"
#include "third_round.h"

struct SplitWork {
  CSegData* seg;
  ENG20Array* out;
  TGlobalData* g;
  int n;
  int outStart;  // size of the output array on entry: the pieces of this call stand before that
  tagENG20RECT* boxes;
  uint8_t* buffer;
  // The admissible readings of the current scan, narrowest first, with their left indexes.
  OUT_PUT* cands;
  int* lefts;
  int count;
  ENG20SplitReading* readings;  // the candidates as the final check of a reading takes them
  int selStart;
  int lIndex;  // candidate of an unreliable 'l' behind a clean cut; -1 = none
  // Accepted pieces in acceptance order (right to left).
  int* accL;
  int* accR;
  int k;
  int* dotFlags;
  OUT_PUT alt;  // proposed by a letter rule in this scan
  int altIndex;
  CSegData* prevAlt;  // proposed for the piece accepted last
  int prevAltIndex;
  CSegData* pair[2];  // the segmentation an alternative replaced, until it is decided
  int pairIndex[2];
  OUT_PUT spare;
  int failed;  // out of memory: the call answers 0
};

// An empty piece record; null without memory.
CSegData* NewSplitPiece();
// Chooses and accepts a piece from the scan's candidates for right index R: the next right index, or a
// negative one when the loop ends.
int ChooseSplitPiece(SplitWork& w, int R);

#endif
