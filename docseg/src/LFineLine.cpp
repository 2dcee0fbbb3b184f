// LFindLine: the ruling-line search of one rectangle, keeping the long, thin lines of its grid in
// the line arrays of the table test.
#include "linesearch.h"

#include "alloc.h"

namespace {

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Keeps the nodes behind head that are longer than minLength and thinner than maxThickness, their
// ends pulled out to the rectangle's sides (lo, hi along the line) when they reach within
// maxThickness + 2 of them; 0 when the array could not grow.
BOOL KeepLines(const line_node* head, lineARRAY& out, int minLength, int maxThickness, int lo, int hi, bool vertical) {
  for (const line_node* p = head->next; p; p = p->next) {
    const int along0 = vertical ? p->y0 : p->x0, along1 = vertical ? p->y1 : p->x1;
    const int across0 = vertical ? p->x0 : p->y0, across1 = vertical ? p->x1 : p->y1;
    if (!(along1 - along0 > minLength && across1 - across0 < maxThickness)) continue;
    const int a = along0 - maxThickness <= lo + 2 ? Max(along0 - maxThickness, lo) : along0;
    const int b = along1 + maxThickness >= hi - 2 ? Min(along1 + maxThickness, hi) : along1;
    line_str r;
    if (vertical) r = line_str{p->x0, a, p->x1, b, (p->x0 + p->x1) / 2, 0};
    else r = line_str{a, p->y0, b, p->y1, (p->y0 + p->y1) / 2, 0};
    if (!AppendLineGrowing(out, r)) return 0;
  }
  return 1;
}

}  // namespace

BOOL AppendLineGrowing(lineARRAY& a, const line_str& r) {
  if (a.nNum >= a.nMaxNum && !a.Increase(10)) return 0;
  a.pLine[a.nNum++] = r;
  return 1;
}

int LFindLine(CRect& rect, lineARRAY& hLines, lineARRAY& vLines, int minLength, int maxThickness, void*& lineMap,
              int& rowWidth) {
  line_node hHead = {0, 0, 0, 0, nullptr}, vHead = {0, 0, 0, 0, nullptr};
  line_node* hp = &hHead;
  line_node* vp = &vHead;
  int blockSize = 0, rowSize = 0;
  unsigned char* block = nullptr;
  unsigned char* rows[kLineWindowRows];
  // The window is sized to the part of the rectangle that lies inside the map.
  if (!MemoryAlloc(Max(rect.left, 0), Min(rect.right, rowWidth - 1), blockSize, rowSize, block, rows))
    return DOCSEG_FAILED;
  const int found =
      SearchLine(rect.left, rect.top, rect.right, rect.bottom, hp, vp, blockSize, rowSize, rows, lineMap, rowWidth);
  MemoryFree(block, rows);
  BOOL ok = found != kSearchLineNoMemory;
  ok = ok && KeepLines(&hHead, hLines, minLength, maxThickness, rect.left, rect.right, false);
  ok = ok && KeepLines(&vHead, vLines, minLength, maxThickness, rect.top, rect.bottom, true);
  Free_Line(hHead.next);
  Free_Line(vHead.next);
  return ok ? DOCSEG_OK : DOCSEG_FAILED;
}
