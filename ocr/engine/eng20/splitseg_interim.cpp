// The right-to-left split in the form the second round can already rely on: it frees the cut lines and
// reports no split, so every segment is kept and read whole. The letter rules replace this file.
#include "letter_split.h"

int SplitSegR2L(CSegData* segment, ENG20Array&, TGlobalData*) {
  if (!segment) return 0;
  DeleteCSplitLineArray(segment->splitLines);
  segment->splitLines = nullptr;
  return 0;
}
