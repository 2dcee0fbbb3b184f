// The state one cut-line search shares across its passes, the steps every pass proposes lines with, and
// the choices between partner points (split_line_search.cpp); the lower-outline and corner passes
// (split_line_lower.cpp) work on the same state.
#ifndef ENG20_SPLIT_LINE_SEARCH_H
#define ENG20_SPLIT_LINE_SEARCH_H

#include "eng20_engine.h"
#include "segment_cut.h"

// How a search is run. The engine always uses the defaults; tests and the benchmark compare the
// alternatives on rendered touching pairs.
struct SplitSearchOptions {
  // Pass 7, run with inner entries: the straight pairs met on the right of the block are checked with
  // each point's own upper partner (1) or with the one partner of the point right of the left end (0).
  int ownRightPartner = 1;
  // The tried-pair matrix as one bit per pair (1) or one byte per pair (0); the answers are the same.
  int bitMatrix = 1;
};

// Figures of the last search, for tests and the benchmark.
struct SplitSearchStats {
  long pairMatrixBytes;  // size of the tried-pair matrix
  int proposed;          // lines handed to the path search
  int kept;              // lines inserted into splitLines
  int keptByPass[11];    // of those, by the pass (1..10) that proposed them
  int partnerWidth;      // q of the search
};

struct SplitSearch {
  CSegData* seg;
  TGlobalData* g;
  int scale;
  CContourPoint* U;  // upper outline
  CContourPoint* L;  // lower outline
  CContourPoint* UI;  // inner entry of each upper point (x = -1: none)
  CContourPoint* LI;  // inner entry of each lower point
  int nUp, nLo;
  uint8_t* tried;  // nUp x nLo pairs, upper index major
  int bitMatrix;
  int ownRightPartner;
  int q;     // partner width: a fifth of the word height, a quarter on an italic line
  int q5;    // a fifth of the word height whatever the slant
  int wordH;  // wordBottom - wordTop
  int h;     // segment rows
  int h3, h12, h2, hh3;
  int pass;  // the pass running, for the figures
  SplitSearchStats stats;
};

// Largest sideways step (columns) of a cut over d rows inside the 20-degree slant window; d is clamped
// to the table.
int DeltaX20(int d);

bool HasUI(const SplitSearch& s, int i);
bool HasLI(const SplitSearch& s, int i);
bool Tried(const SplitSearch& s, int u, int l);
void MarkTried(SplitSearch& s, int u, int l);
// Proposes the cut (l, u): 1 kept, 0 refused by the path search (or an end out of range), -1 when memory
// ran out or the sorted insertion failed (the pass ends).
int ProposeLine(SplitSearch& s, int l, int u, uint32_t flags, bool mark);
// Ink-row count and stroke count of the straight cut (l, u).
int InkRows(SplitSearch& s, int l, int u);
int Strokes(SplitSearch& s, int l, int u);
// Separate ink stretches of column x between rows y0 and y1 (0 when y1 < y0).
int ColumnRuns(const SplitSearch& s, int x, int y0, int y1);
bool MultiStroke(SplitSearch& s, int x);
// A line of splitLines whose upper index lies within `dist` of i (strictly less than dist + 1).
bool UpperIndexNear(const SplitSearch& s, int i, int dist);

// Adds the sector (l, u) with its cost; false when memory runs out (the collection ends there).
bool AddSector(ENG20Array* sectors, int l, int u, int cost);

// Least-ink choice among pairs sharing one end: ls[k], us[k] for k < n. 1 with the chosen pair written,
// 0 when there is none, -1 when the sector array cannot be had (the pass ends).
int LeastInkChoice(SplitSearch& s, const int* ls, const int* us, int n, int& l, int& u);

// Runs of consecutive points with has(i) over indexes first .. n - 2 (never the last point). With skip >= 0
// a run whose last point lies more than skip columns left of the rightmost point scanned outside runs is
// passed over. fn(st, e) handles a run and answers the index to resume at, or -1 after a failure, which
// ends the scan with false.
template <typename Has, typename Fn>
bool ScanRuns(const CContourPoint* pts, int n, int first, int skip, Has has, Fn fn) {
  int maxX = -1, i = first;
  while (i <= n - 2) {
    if (!has(i)) {
      if (pts[i].x > maxX) maxX = pts[i].x;
      ++i;
      continue;
    }
    int st = i, e = i;
    while (e + 1 <= n - 2 && has(e + 1)) ++e;
    if (skip >= 0 && pts[e].x < maxX - skip) {
      i = e + 2;
      continue;
    }
    i = fn(st, e);
    if (i < 0) return false;
  }
  return true;
}

// The passes; each returns false when it ended on a failure.
bool SplitPass7(SplitSearch& s);
bool SplitPass8(SplitSearch& s);
bool SplitPass9(SplitSearch& s);
bool SplitPass10(SplitSearch& s);

// The inner-boundary choice for the upper run st..e, or for the single corner point st = e of pass 9
// (no skew cut): the scan position to resume at, or -1 after a failure.
int UpperInnerChoice(SplitSearch& s, int st, int e, bool corner);

// SearchSplitLine with a choice of options; stats (may be null) receives the search's figures.
void SearchSplitLineWith(CSegData* seg, TGlobalData* g, int scale, const SplitSearchOptions& options,
                         SplitSearchStats* stats);

#endif
