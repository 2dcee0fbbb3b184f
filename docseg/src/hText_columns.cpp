// The column split of horizontal text blocks: a block that the stacking carried across a white
// column (two or more columns of a page, a table's columns) is cut at its column gaps into pieces,
// and the pieces tall and full enough to stand as blocks of their own become lines of the array.
#include "alloc.h"
#include "contract.h"
#include "hText.h"

namespace {

const char kSource[] = "docseg/hText";
const char kFunction[] = "int CHTextRegionArray::SplitRegion(CRegionArray&, STRU_FONTTYPE)";

inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

// Lets go of every component of a region that still names it, and empties its array.
void Release(CRegion& r) {
  for (int k = 0; k < r.Count(); k++)
    if (r.Cnc(k)->pRegion == &r) r.Cnc(k)->pRegion = nullptr;
  r.CNCNoArray.RemoveAll();
}

// Room for one more element.
inline bool Room(_Array& a) { return a.nSize < a.nMaxSize || a.Increase(0); }

}  // namespace

int CTextLineArray::LineCuts(const unsigned char* dots, int n, int m, int minPiece, int* cuts, int* widths,
                             int& lead, int& last) {
  lead = 0;
  while (lead < n && !dots[lead]) lead++;
  if (lead == n) return -1;
  last = n - 1;
  while (!dots[last]) last--;
  int nCuts = 0, previous = lead;
  for (int x = lead; x <= last;) {
    DOCSEG_CHECK(x < n && x >= 0, "i < npVDot && i>=0", kSource,
                 "int CTextLineArray::LineCuts(const unsigned char*, int, int, int, int*, int*, int&, int&)");
    if (dots[x]) {
      x++;
      continue;
    }
    const int first = x;
    while (x <= last && !dots[x]) x++;
    const int w = x - 1 - first, cut = first + w / 2;
    if (w > 3 * m / 4 && cut > previous + minPiece) {
      cuts[nCuts] = cut;
      if (widths) widths[nCuts] = w;
      nCuts++;
      previous = cut;
    }
  }
  if (nCuts + 1 >= 3 && last - cuts[nCuts - 1] < minPiece) nCuts--;  // a short last piece joins the one before
  return nCuts;
}

int CTextLineArray::SplitPieces(CRegion& line, const CRect& box, const int* cuts, const int* widths, int pieces,
                                int lead, int last, CRegionArray& Out, STRU_FONTTYPE Font) {
  CRegion* own = nullptr;  // the last piece that became a line of its own
  int start = lead;
  for (int p = 0; p < pieces; p++) {
    const int end = p == pieces - 1 ? last : cuts[p];
    const int gapAfter = p == pieces - 1 || !widths ? 0 : widths[p];  // the last piece has no gap after it
    CRegion* piece = nullptr;
    if (!Room(Out) || !Room(*this) || !(piece = NewRegion(CRect(0, 0, 0, 0), CRegion::PLAIN))) return DOCSEG_FAILED;
    // The full breadth of the line between its cuts.
    CRect take = bTurned ? CRect(box.left, box.top + start, box.right, box.top + end + 1)
                         : CRect(box.left + start, box.top, box.left + end + 1, box.bottom);
    if (line.SubtractToOther(*piece, take, 1) == DOCSEG_FAILED) {
      docseg_delete(piece);  // nothing moved into it
      return DOCSEG_FAILED;
    }
    const int next = end;
    const int kind = PieceKind(*piece, line, gapAfter, Font);
    if (kind < 0) {
      DestroyRegion(piece);
      start = next;
      continue;
    }
    if (kind == 1) {
      Add(piece);
      Out.Add(piece);
      own = piece;
      start = next;
      continue;
    }
    if (!own && p == pieces - 1) {
      Out.Add(piece);
      continue;
    }
    // Into the last piece of its own; before the first one, back into the block, and the next
    // piece starts where this one started.
    CRegion& into = own ? *own : line;
    if (into.MergeRegion(*piece) == DOCSEG_FAILED) {
      Out.Add(piece);  // its slot was made above: Out owns what could not be merged
      return DOCSEG_FAILED;
    }
    DestroyRegion(piece);
    if (own) start = next;
  }
  return 0;
}

int CHTextRegionArray::PieceKind(CRegion& piece, CRegion& line, int gapAfter, STRU_FONTTYPE Font) {
  if (piece.Count() < 3 && piece.rect.Width() < Font.nH1_2 && piece.rect.Height() < Font.nH1_2) return -1;
  const int hL = line.nCharHeight;
  piece.ReadAttr(line);
  piece.SetRegionFont(Font);
  const int hP = piece.rect.Height(), pitch = piece.nLineGap + hL;
  // A piece of flat components (hL 0 and no line gap) has no line pitch: it is no line of its own.
  if (pitch > 0 && hP > 3 * hL / 2 + piece.nLineGap) {
    const int n = hP / pitch;
    if (piece.Count() > 4 * n / 5 || (gapAfter > hL && piece.nCharHeight > 4 * hL / 3 && hP > Font.nH8)) return 1;
  }
  return 0;
}

int CHTextRegionArray::SplitRegion(CRegionArray& Out, STRU_FONTTYPE Font) {
  const int lines = nSize;
  for (int li = lines - 1; li >= 0; li--) {
    CRegion& line = *At(li);
    if (line.Count() == 0) continue;
    const int hL = line.nCharHeight, m = Max(hL, Font.nH1);
    const CRect box = line.rect;
    const int W = box.Width() + 1;
    if (W <= 0) continue;

    // Column occupancy of the components at least 5 pixels wide (narrower ones are dots and
    // strokes that would fill the gaps), with the cuts and the widths of their gaps.
    void* block = docseg_calloc((size_t)W, 2 * sizeof(int) + 1);
    if (!block) return DOCSEG_FAILED;
    int* cuts = (int*)block;
    int* widths = cuts + W;
    unsigned char* npVDot = (unsigned char*)(widths + W);
    for (int k = 0; k < line.Count(); k++) {
      const CRect& c = line.Cnc(k)->rect;
      if (c.Width() < 5) continue;
      // Every component lies within its line when the line's box is the union of its components;
      // the span is clipped to the table all the same.
      const int from = Max(c.left - box.left, 0);
      const int to = Min(c.left - box.left + c.Width(), W - 1);
      if (from > to) continue;
      DOCSEG_CHECK(from >= 0, "(Block.rect.left - rect.left)>=0", kSource, kFunction);
      DOCSEG_CHECK(to + 1 <= W, "Block.rect.left-rect.left+Block.rect.Width()+1<=npVDot", kSource, kFunction);
      for (int x = from; x <= to; x++) npVDot[x] = 1;
    }
    int lead = 0, last = 0;
    // Gaps wider than three quarters of a character cut at their middle, a piece at least two
    // characters wide before each cut and after the last.
    const int nCuts = LineCuts(npVDot, W, m, 2 * m, cuts, widths, lead, last);
    if (nCuts < 0) {
      Release(line);
      docseg_free(block);
      continue;
    }
    const int trail = W - 1 - last;
    line.rect.left = box.left + lead;
    line.rect.right = box.right - trail;
    const int pieces = nCuts + 1;
    if (pieces < 2 || pieces > 4 || (line.nLineNum < 3 && box.Height() <= Font.nH2)) {
      docseg_free(block);
      continue;
    }

    const int r = SplitPieces(line, box, cuts, widths, pieces, lead, last, Out, Font);
    if (r == (int)DOCSEG_FAILED) {
      docseg_free(block);
      return r;
    }
    Release(line);
    docseg_free(block);
  }
  return 0;
}
