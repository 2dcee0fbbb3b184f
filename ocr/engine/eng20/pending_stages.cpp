// Stages of the engine that are not written yet, in their final form as far as callers can tell: the
// candidate clean-up changes nothing and the cut-line search proposes nothing. Each is replaced by its
// stage's file.
#include "eng20_engine.h"
#include "segment_cut.h"

// Candidate clean-up of post-processing: leaves the words and the counters alone for now.
void PostProc_CandiInChar(_lineinfo*, int*, int*) {}

// Cut-line search on traced outlines: proposes no line yet, so segments are cut by valleys only.
void SearchSplitLine(CSegData*, TGlobalData*, int) {}
