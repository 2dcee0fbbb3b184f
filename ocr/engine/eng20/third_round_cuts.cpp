// The block of candidate cuts of the third round: the suspect components of a word cut by the polygon
// extrema, the clean-up of their cut lines (duplicates, serif stems, cuts too long for the line), the
// boundary lines of the stretch, the lines kept at clean character edges, and the ink box of each piece.
#include <stdlib.h>
#include <string.h>

#include "third_round.h"
#include "word_recognition.h"

namespace {

// -2 is the value of a line metric that was not found, so a metric has to pass this test before it
// enters a height.
bool Set(int v) { return v != -2; }
int Abs(int v) { return v < 0 ? -v : v; }
int Rows(const CSegData* s) { return s->box.bottom - s->box.top + 1; }
int Cols(const CSegData* s) { return s->box.right - s->box.left + 1; }
int LineCount(const CSegData* s) { return s->splitLines ? s->splitLines->nSize : 0; }
// Flag 2 only marks a line as dropped. It stays in the array until RemoveDropped runs, so the
// loops that mark lines can keep using their indices.
bool Dropped(const CSplitLine* l) { return (l->flags & 2) != 0; }
int CutLength(const CSplitLine* l) { return l->lowerY - l->upperY + 1; }

// Ink of the stretch between two lines: columns from a's right edge to b's left edge in every row.
struct PieceInk {
  // The start values make the first ink pixel win both comparisons, and maxX stays -1 when there
  // is none, which is what Any tests.
  int minX = 0x7FFF, maxX = -1, firstRow = -1, lastRow = -1;
  bool Any() const { return maxX >= 0; }
};

// Both edge columns belong to the range, so ink lying under a cut counts for the piece on either
// side of it. In a row where a's right edge is 7 and b's left edge is 5 the range is empty and the
// row adds nothing.
PieceInk InkBetween(const CSegData* seg, const CSplitLine* a, const CSplitLine* b) {
  PieceInk p;
  const int rows = Rows(seg), w = seg->width;
  for (int r = 0; r < rows; ++r) {
    int from = a->rightEdge[r], to = b->leftEdge[r];
    if (from < 0) from = 0;
    if (to > w - 1) to = w - 1;
    for (int x = from; x <= to; ++x)
      if (seg->pixels[r * w + x]) {
        if (x < p.minX) p.minX = x;
        if (x > p.maxX) p.maxX = x;
        if (p.firstRow < 0) p.firstRow = r;
        p.lastRow = r;
      }
  }
  return p;
}

// Runs from the back so that a removal does not shift the lines still to be visited. The line
// leaves the array before it is freed, so the array does not keep a dead pointer.
void RemoveDropped(CSegData* block) {
  for (int i = LineCount(block) - 1; i >= 0; --i) {
    CSplitLine* l = GetSplitLine(block, i);
    if (!Dropped(l)) continue;
    ArrayRemoveAt(block->splitLines, i);
    DeleteCSplitLine(l);
  }
}

// The index -1 ties the line to no contour point, and flag 64 is what WordRec3_SetSplitLines later
// looks for at character edges. The result is null when the line cannot be allocated, and
// otherwise belongs to the caller.
CSplitLine* VerticalLine(int x, int rows) {
  CSplitLine* line = NewCSplitLine(rows);
  if (!line) return nullptr;
  for (int r = 0; r < rows; ++r) line->leftEdge[r] = line->rightEdge[r] = (int16_t)x;
  line->rightPartLeft = line->leftPartRight = (int16_t)x;
  line->upperIndex = line->lowerIndex = -1;
  line->flags = 64;
  return line;
}

bool Clean(const _charinfo* c) { return (c->flags & kCharSuspect) == 0; }

// The stroke length below which a vertical polygon edge is no stem.
int StemLength(CSegData* seg, int scale, TGlobalData* g) {
  const int top = g->lineMetrics[0], mean = g->lineMetrics[1], base = g->lineMetrics[2];
  if (scale < 1) scale = 1;
  if (!Set(mean) && Set(top) && Set(base)) return (base - top + 1) / (3 * scale);
  if (Set(mean) && Set(base)) return (base - mean + 1) / (2 * scale);
  // Without usable metrics the stem is a third of the rows from the first to the last whose left
  // profile falls inside the piece. These are already the piece's own rows, so scale plays no
  // part. A piece with no such row gives 0.
  int first = -1, last = -1;
  for (int r = 0; r < Rows(seg); ++r)
    if (seg->leftProfile && (int)seg->leftProfile[r] < seg->width) {
      if (first < 0) first = r;
      last = r;
    }
  return first < 0 ? 0 : (last - first + 1) / 3;
}

// Whether the upper outline between the first points in columns a and b dips below the stem tops by more
// than half a stem: then the two stems belong to two letters.
bool TopDipsBetween(CSegData* seg, int a, int b, int m) {
  const CContourPointArray* up = seg->upperContour;
  if (!up) return false;
  int ia = -1, ib = -1;
  for (int i = 0; i < up->count; ++i) {
    if (ia < 0 && up->points[i].x == a) ia = i;
    if (ib < 0 && up->points[i].x == b) ib = i;
  }
  if (ia < 0) return false;
  // When no point lies in column b, the walk goes on to the end of the contour.
  if (ib < 0) ib = up->count - 1;
  int smallest = 0x7FFF, largest = -1;
  bool met = false;
  for (int i = ia; i <= ib; ++i) {
    const CContourPoint& p = up->points[i];
    const int prev = i > 0 ? up->points[i - 1].y : p.y, next = i + 1 < up->count ? up->points[i + 1].y : p.y;
    // Rising points set the stem tops; only the points that do not rise can be the dip between them
    // (taking every point abandons the pairs inside a Latin Modern n).
    if (p.y <= prev && next <= p.y) {
      if (p.y < smallest) smallest = p.y;
      met = true;
    } else if (met && p.x > a + 1 && p.x < b - 1 && p.y > largest) {
      largest = p.y;
    }
  }
  return met && largest >= 0 && largest - smallest > m / 2;
}

// The two extents can come in either order on a slanted cut, so they are sorted first. Here the
// whole cut must lie between a and b, whereas Overlaps is content with a part of it.
bool Within(const CSplitLine* l, int a, int b) {
  const int lo = l->rightPartLeft < l->leftPartRight ? l->rightPartLeft : l->leftPartRight;
  const int hi = l->rightPartLeft < l->leftPartRight ? l->leftPartRight : l->rightPartLeft;
  return lo >= a && hi <= b;
}

bool Overlaps(const CSplitLine* l, int a, int b) { return l->leftPartRight >= a && l->rightPartLeft <= b; }

// Of the cuts between the stems a and b, keep the one nearest the middle.
void KeepOneCutBetween(CSegData* seg, VLINE* table, int a, int b) {
  const int n = LineCount(seg);
  if (n < 2) return;
  const int mid = (a + b) / 2;
  // Of the two stem ends this is the higher one. A cut has to reach below it to be compared at
  // all, so cuts that end further up are left alone.
  const int bottom = table[a].bottom < table[b].bottom ? table[a].bottom : table[b].bottom;
  auto takes = [&](const CSplitLine* l) { return !Dropped(l) && Overlaps(l, a, b) && l->lowerY > bottom; };
  auto dist = [&](const CSplitLine* l) {
    const int d1 = Abs(l->rightPartLeft - mid), d2 = Abs(l->leftPartRight - mid);
    return d1 < d2 ? d1 : d2;
  };
  for (int i = 0; i < n; ++i) {
    CSplitLine* li = GetSplitLine(seg, i);
    if (!takes(li)) continue;
    for (int j = i + 1; j < n; ++j) {
      CSplitLine* lj = GetSplitLine(seg, j);
      // Stopping at the first line outside the stems relies on the lines standing in order from
      // left to right.
      if (!Overlaps(lj, a, b)) break;
      if (!takes(lj)) continue;
      const bool inI = Within(li, a, b), inJ = Within(lj, a, b);
      // A cut lying wholly between the stems beats one that sticks out past them, whatever their
      // distances from the middle.
      if (inI && !inJ) {
        lj->flags |= 2;
      } else if (inJ && !inI) {
        li->flags |= 2;
        li = lj;
      } else if (inI && inJ && dist(li) < dist(lj)) {
        lj->flags |= 2;
      }
    }
  }
}

// The x-height the cuts of a piece are measured against; false when the lines give none (without a mean
// line it is two thirds of the tall height).
bool CutLimit(TGlobalData* g, int& limit) {
  const int top = g->lineMetrics[0], mean = g->lineMetrics[1], base = g->lineMetrics[2];
  if (!Set(base)) return false;
  if (Set(mean)) limit = base - mean + 1;
  else if (Set(top)) limit = 2 * (base - top + 1) / 3;
  else return false;
  return true;
}

// The extents are a cheap first test. Two cuts can share them and still take different ways in
// between, so each row is compared as well.
bool SameLine(const CSplitLine* a, const CSplitLine* b, int rows) {
  if (a->rightPartLeft != b->rightPartLeft || a->leftPartRight != b->leftPartRight) return false;
  for (int r = 0; r < rows; ++r)
    if (a->leftEdge[r] != b->leftEdge[r] || a->rightEdge[r] != b->rightEdge[r]) return false;
  return true;
}

// Clears the runs' pointers back to their component, so that none holds the address of one about
// to be freed.
void NullRuns(ENG20BlockIndex* b) {
  if (!b || !b->runs) return;
  for (int i = 0; i < b->runs->nSize; ++i) ((RL*)b->runs->pData[i])->block = nullptr;
}

// Takes the components without a mark out of the array (and frees them).
void DropUnmarked(ENG20Array* list, const int* marks) {
  for (int i = list->nSize - 1; i >= 0; --i) {
    if (marks[i] & kCharSuspect) continue;
    ENG20BlockIndex* b = (ENG20BlockIndex*)list->pData[i];
    ArrayRemoveAt(list, i);
    NullRuns(b);
    DeleteBlockIndex(b);
  }
}

}  // namespace

// Returns 0 when the piece's working data cannot be set up. A piece without a contour or polygon,
// or one with search at 0, is no failure: it simply gets no cuts from the search and the result is
// 1.
int WordRec3_GetSplitPoint(CSegData* piece, int, int search, int scale, TGlobalData* g) {
  if (!GetLeftRightSide(piece)) return 0;
  if (!NewCutWork(piece)) return 0;
  edgeptstruct* outlineBlock = nullptr;
  VLINE* table = nullptr;
  if (GetContour(piece)) {
    edgeptstruct* polygon = GetPolyOutline(piece, &outlineBlock, g);
    if (polygon && search) {
      const int w = Cols(piece);
      table = (VLINE*)calloc((size_t)(w > 0 ? w : 1), sizeof(VLINE));
      if (!table) {
        DropOutlines(piece);
        DeleteCSplitLineArray(piece->splitLines);
        piece->splitLines = nullptr;
        free(outlineBlock);
        return 0;
      }
      // The order matters: the extremum search is handed the stem table that the serif clean-up
      // reads, and the cuts must exist before PostProcSplitLine can weigh them against each other.
      SearchPolyExtremum(polygon, piece, table, g);
      SearchSplitLine(piece, g, scale);
      PostProcSplitLine(piece, table, scale, g);
    }
  }
  // PostProcSplitLine still reads the upper and lower contours, so the outlines may go only after
  // it.
  DropOutlines(piece);
  ShiftCutsToWord(piece);
  free(table);
  free(outlineBlock);
  return 1;
}

// Marks superfluous cuts with flag 2 and returns how many its own pass marked, without those of
// the serif step. Each line is weighed against its right neighbour, so the array must be in order
// from left to right.
int PostProcSplitLine(CSegData* seg, VLINE* table, int scale, TGlobalData* g) {
  if (LineCount(seg) < 2) return 0;
  if (g->regionStyleFlags != -2 && !(g->regionStyleFlags & 4)) {
    DeleteSplitLine_SerifPairs(seg, table, scale, g);
    int left = 0;
    // When the serif step has marked every cut, nothing is left to compare.
    for (int i = 0; i < LineCount(seg); ++i) left += Dropped(GetSplitLine(seg, i)) ? 0 : 1;
    if (left == 0) return 0;
  }
  const int n = LineCount(seg), H = Rows(seg), q = H / 10;
  int limit = 0;
  const bool limited = CutLimit(g, limit);
  int dropped = 0;
  // Counts a line once, even if it was marked before.
  auto drop = [&](CSplitLine* l) {
    if (!Dropped(l)) ++dropped;
    l->flags |= 2;
  };
  for (int k = 0; k < n; ++k) {
    CSplitLine* L = GetSplitLine(seg, k);
    // A cut longer than the x-height reaches across a letter, not between two.
    if (limited && limit < L->pathMax * scale) {
      drop(L);
      continue;
    }
    // The last line has no neighbour to be weighed against.
    if (k == n - 1) break;
    CSplitLine* N = GetSplitLine(seg, k + 1);
    if (Dropped(L) || Dropped(N)) continue;
    // The same cut twice: one goes.
    if (SameLine(L, N, H)) {
      drop(L);
      continue;
    }
    // The cut from the upper end of one to the lower end of the other, tried on a narrow piece below.
    int candUpper = -1, candLower = -1;
    if ((L->flags & 0x100) && (N->flags & 0x200)) {
      candUpper = L->upperIndex;
      candLower = N->lowerIndex;
    } else if ((N->flags & 0x100) && (L->flags & 0x200)) {
      candUpper = N->upperIndex;
      candLower = L->lowerIndex;
    }
    // Ink wider than a tenth of the height between the two: both stay.
    const PieceInk ink = InkBetween(seg, L, N);
    // With a height of 40, q is 4: ink in columns 10 to 14 goes on to the tests below, ink in
    // columns 10 to 15 keeps both cuts.
    if (ink.Any() && ink.maxX - ink.minX > q) continue;
    // Two cuts with nothing between them: the longer one goes.
    const int hL = CutLength(L), hN = CutLength(N);
    const int hMin = hL < hN ? hL : hN;
    // The strip must also be narrower than half the shorter cut. If that cut has 20 rows, a strip
    // of 9 columns gives 18 and one cut goes, but 10 columns give 20 and both stay. At equal
    // lengths L goes.
    if ((!ink.Any() || H < 1) && 2 * (N->leftPartRight - L->rightPartLeft + 1) < hMin) {
      drop(hL < hN ? N : L);
      continue;
    }
    // A sliver between two cuts: one of them goes.
    const int r = ink.Any() ? ink.lastRow - ink.firstRow + 1 : 1;
    const int lowMax = L->lowerY > N->lowerY ? L->lowerY : N->lowerY;
    const int upMin = L->upperY < N->upperY ? L->upperY : N->upperY;
    // The ink may be a little taller than the rows the two cuts cover together. If they cover 20
    // rows the bound is 24, so 22 rows of ink pass, provided the shorter cut has at least 12.
    if (r < 1.2 * (lowMax - upMin + 1) && r < 2 * hMin) {
      const bool sL = L->rightPartLeft > L->leftPartRight, sN = N->rightPartLeft > N->leftPartRight;
      // Only one of the two has its extents crossed. S, the crossed one, yields to a shorter B
      // whose pathValue is 1 if its own is 2 or more; B yields when it is the longer. Otherwise
      // both stay.
      if (sL != sN) {
        CSplitLine* S = sL ? L : N;
        CSplitLine* B = sL ? N : L;
        if (CutLength(B) < CutLength(S) && S->pathValue >= 2 && B->pathValue == 1)
          drop(S);
        else if (CutLength(B) > CutLength(S))
          drop(B);
      } else if ((L->flags & 0x400) && !(N->flags & 0x400)) {
        drop(L);
      } else if ((N->flags & 0x400) && !(L->flags & 0x400)) {
        drop(N);
      }
      continue;
    }
    // A narrow tall piece between two half cuts: one cut across it replaces both.
    const int span = ink.lastRow - ink.firstRow;
    // Both indices are checked against their contours before they are used below. For a height of
    // 100, q is 10, so ink with a row span of 8 and a column span of 3 meets the size test.
    if (candUpper >= 0 && candLower >= 0 && ink.Any() && q >= span && span >= ink.maxX - ink.minX &&
        seg->upperContour && seg->lowerContour && candUpper < seg->upperContour->count &&
        candLower < seg->lowerContour->count) {
      // L is overwritten in place, so its old cut is lost. If the new path is found, N goes; if
      // not, the half-built L goes and N stays. Either way one line of the pair is left.
      L->upperIndex = (int16_t)candUpper;
      L->lowerIndex = (int16_t)candLower;
      L->upperY = seg->upperContour->points[candUpper].y;
      L->lowerY = seg->lowerContour->points[candLower].y;
      // A plain assignment, so the 0x100, 0x200 and 0x400 bits of the old cut do not carry over to
      // the new one.
      L->flags = 128;
      GetSplitLineStatus(seg, L, scale, g);
      if (SearchSplitPath(seg, *L, scale, g, 1))
        drop(N);
      else
        drop(L);
    }
  }
  return dropped;
}

// A negative table length opens a pair and the next positive one closes it. Pairs whose outline
// dips in between are left alone, since the cut there separates two letters.
void DeleteSplitLine_SerifPairs(CSegData* seg, VLINE* table, int scale, TGlobalData* g) {
  if (!seg || !table || LineCount(seg) < 2) return;
  const int m = StemLength(seg, scale, g);
  const int w = Cols(seg);
  int a = -1;
  for (int x = 0; x < w; ++x) {
    const int len = table[x].length;
    // A stem length of 0 would let every column through, so empty columns are excluded by
    // themselves.
    if (Abs(len) < m || len == 0) continue;
    if (len < 0) {
      // A further opening edge replaces the earlier one, so the pair is formed with the nearest on
      // the left.
      a = x;
      continue;
    }
    if (a < 0) continue;
    if (!TopDipsBetween(seg, a, x, m)) KeepOneCutBetween(seg, table, a, x);
    a = -1;
  }
}

// The lines go to the two ends of the array, so that each piece of the stretch lies between two
// neighbouring lines. A block without cuts gets an array here. A line that cannot be stored is
// freed on the spot, since the array has not taken it over.
void WordRec3_AddBegEndSplitLineArray(CSegData* block, tagENG20RECT span, TGlobalData* g) {
  if (!block) return;
  if (!block->splitLines) {
    block->splitLines = NewSplitLineArray();
    if (!block->splitLines) return;
  }
  const int rows = Rows(block);
  CSplitLine* first = VerticalLine(span.left, rows);
  if (!first) return;
  if (!ArrayInsertAt(block->splitLines, 0, first)) {
    DeleteCSplitLine(first);
    return;
  }
  ++g->splitLineCount;
  CSplitLine* last = VerticalLine(span.right, rows);
  if (!last) return;
  if (ArrayAdd(block->splitLines, last) < 0) {
    DeleteCSplitLine(last);
    return;
  }
  ++g->splitLineCount;
}

// Works in two passes: the first marks cuts at the edges of clean characters, the second takes the
// mark back from those a suspect character needs. Character boxes are made relative to the word
// and lines are moved by the block's left, so that both can be compared.
void WordRec3_SetSplitLines(CSegData* block, _wordinfo* word, _charPosinfo* records) {
  if (!block || !block->splitLines || !word || !records) return;
  RemoveDropped(block);
  const int n = word->charCount, lines = LineCount(block);
  const int wl = word->box.left, bl = block->box.left;
  auto left = [&](int i) { return records[i].character->box.left - wl; };
  auto right = [&](int i) { return records[i].character->box.right - wl; };
  auto clean = [&](int i) { return Clean(records[i].character); };
  for (int k = 0; k < lines; ++k) {
    CSplitLine* L = GetSplitLine(block, k);
    CSplitLine* N = k + 1 < lines ? GetSplitLine(block, k + 1) : nullptr;
    const int lpr = L->leftPartRight + bl, rpl = L->rightPartLeft + bl;
    for (int i = 0; i < n; ++i) {
      if (right(i) < lpr || left(i) > rpl) continue;
      // The cut runs through the inside of the character, so no edge is concerned and the search
      // ends.
      if (lpr < right(i) && left(i) < rpl) break;
      if (!(L->flags & 64)) continue;
      const bool leftEdge = i > 0 && rpl == left(i) && clean(i - 1);
      // When the next line is also a flag 64 line in the same column, the right-edge marking is
      // left to that one.
      if (i < n - 1 && lpr == right(i) && !(N && (N->flags & 64) && N->leftPartRight == L->leftPartRight) && clean(i + 1)) {
        L->flags |= 0x1000;
        // With clean characters on both sides the cut separates nothing in doubt, so it is marked
        // for removal.
        if (clean(i)) L->flags |= 2;
        if (leftEdge) L->flags |= clean(i) ? 0x2002 : 0x2000;
      } else if (leftEdge) {
        L->flags |= clean(i) ? 0x2002 : 0x2000;
      }
      if (!clean(i)) continue;
      // The stretch's own ends stay cut only next to suspect characters.
      if (k == 0 || k == lines - 1) L->flags |= 2;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (clean(i)) continue;
    const int half = (right(i) - left(i) + 1) / 2;
    int bestL = -1, dL = 0x7FFFFFFF, bestR = -1, dR = 0x7FFFFFFF;
    for (int k = 0; k < lines && dL != 0; ++k) {
      const int d = Abs(GetSplitLine(block, k)->rightPartLeft + bl - left(i));
      if (d < dL) dL = d, bestL = k;
    }
    for (int k = 0; k < lines && dR != 0; ++k) {
      const int d = Abs(GetSplitLine(block, k)->leftPartRight + bl - right(i));
      if (d < dR) dR = d, bestR = k;
    }
    // Clearing the bit revives a line that the first pass marked. That is why the marked lines are
    // removed only after this loop.
    if (bestL >= 0 && dL < half) GetSplitLine(block, bestL)->flags &= ~2u;
    if (bestR >= 0 && dR < half) GetSplitLine(block, bestR)->flags &= ~2u;
  }
  RemoveDropped(block);
}

// rects needs one entry fewer than there are lines: entry i - 1 is the box between lines i - 1 and
// i. With fewer than two lines nothing is written.
void WordRec3_GetBlockRect(CSegData* block, tagENG20RECT* rects) {
  if (!block || !rects || LineCount(block) < 2) return;
  for (int i = 1; i < LineCount(block); ++i) {
    const PieceInk ink = InkBetween(block, GetSplitLine(block, i - 1), GetSplitLine(block, i));
    tagENG20RECT& r = rects[i - 1];
    // In 16 bits 100000 becomes -31072, so an empty piece has a left far outside the block and -1
    // in its other three sides.
    if (!ink.Any()) {
      // The empty piece's left is 100000 cut to 16 bits, as the piece measures expect.
      r.left = (int16_t)(100000 & 0xFFFF);
      r.top = r.right = r.bottom = -1;
      continue;
    }
    r.left = (int16_t)ink.minX;
    r.right = (int16_t)ink.maxX;
    r.top = (int16_t)ink.firstRow;
    r.bottom = (int16_t)ink.lastRow;
  }
}

// Tests whether b is a with p added, in whatever order. An x of -2 ends a list early. The sum na +
// 1 is an int, so na = 255 gives 256, which nb cannot reach, and the answer is 0.
int IsSameEdgeSet(tagENG20POINT* a, unsigned char na, tagENG20POINT p, tagENG20POINT* b, unsigned char nb) {
  if (nb != na + 1) return 0;
  auto inB = [&](tagENG20POINT q) {
    for (int j = 0; j < nb && b[j].x != -2; ++j)
      if (b[j].x == q.x && b[j].y == q.y) return true;
    return false;
  };
  for (int i = 0; i < na && a[i].x != -2; ++i)
    if (!inB(a[i])) return 0;
  return inB(p) ? 1 : 0;
}

// On success the caller owns the returned block, and rec has lost its unmarked components and
// marks, which are freed here. On failure the result is null.
CSegData* WordRec3_SearchSplitPaths(ENG20CNCRec* rec, _wordinfo* word, _charPosinfo* records, unsigned char* pixels,
                                    TGlobalData* g) {
  if (!rec || !word || !records || !pixels || !g) return nullptr;
  const int nComp = rec->components.nSize, nMark = rec->marks.nSize;
  const int W = word->box.right - word->box.left + 1, H = word->box.bottom - word->box.top + 1;
  if (W < 1 || H < 1) return nullptr;
  int* marks = (int*)calloc((size_t)(nComp > 0 ? nComp : 1), sizeof(int));
  int* markMarks = (int*)calloc((size_t)(nMark > 0 ? nMark : 1), sizeof(int));
  CSegData* block = NewCSegData();
  CSegData work;
  CSegDataInit(&work);
  unsigned char* scratch = nullptr;
  // Works on the variables as they stand at the call, so it can be used from any stage before the
  // buffers are released.
  auto fail = [&]() {
    free(marks);
    free(markMarks);
    free(scratch);
    DeleteCSegData(block);
    CSegDataTerm(&work);
    return (CSegData*)nullptr;
  };
  if (!marks || !markMarks || !block) return fail();
  block->box = tagENG20RECT{0, 0, (int16_t)(W - 1), (int16_t)(H - 1)};
  block->inkTop = 0;
  block->inkBottom = (int16_t)(H - 1);

  const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
  int s = H;
  if (base != 0) {
    // Twice the x-height, but no more than the word's height, sets the scale in steps of 30 rows:
    // s = 44 gives 59 / 30 = 1, s = 45 gives 2 and s = 75 gives 3.
    s = 2 * (base - mean + 1);
    if (s > H) s = H;
  }
  int scale = (s + 15) / 30;
  if (scale < 1) scale = 1;
  if (scale >= 2) {
    scratch = (unsigned char*)malloc((size_t)W * (size_t)H);
    if (!scratch) return fail();
  }

  WordRec3_MarkSusBlk(marks, markMarks, rec, word, records);
  // A suspect component can make characters suspect, and these in turn further components, so the
  // two steps alternate until no character is added. The guard caps the rounds at one more than
  // the number of characters.
  for (int guard = 0; guard <= word->charCount && WordRec3_MarkSusChar(marks, markMarks, rec, word, records); ++guard)
    WordRec3_MarkSusBlk(marks, markMarks, rec, word, records);

  // Left and right start at the opposite ends, so the first suspect component sets both.
  tagENG20RECT span{(int16_t)(W - 1), 0, 0, (int16_t)(H - 1)};
  for (int i = 0; i < nComp; ++i) {
    if (!(marks[i] & kCharSuspect)) continue;
    const ENG20BlockIndex* b = (const ENG20BlockIndex*)rec->components.pData[i];
    if (b->box.left < span.left) span.left = b->box.left;
    if (b->box.right > span.right) span.right = b->box.right;
  }
  g->splitLineCount = 0;

  for (int i = 0; i < nComp; ++i) {
    if (!(marks[i] & kCharSuspect)) continue;
    ENG20BlockIndex* b = (ENG20BlockIndex*)rec->components.pData[i];
    const int search = (marks[i] & kCharSuspectSplit) ? 1 : 0;
    work.box = b->box;
    if (!InitMem(&work, pixels)) return fail();
    GetAdjustData(&work, *b, 0);
    // At scale 2 a component whose bottom and top differ by 30 or more is cut on a reduced copy
    // and the cuts are carried back. Smaller ones are cut at full size with scale 1.
    if (scale >= 2 && b->box.bottom - b->box.top >= 15 * scale) {
      CSegData copy;
      CSegDataInit(&copy);
      const int ok = GetScaleSegData(&copy, &work, scratch, scale) &&
                     WordRec3_GetSplitPoint(&copy, Rows(&copy), search, scale, g) && GetRealSplitPoint(&work, &copy, scale);
      CSegDataTerm(&copy);
      if (!ok) {
        CSegDataTerm(&work);
        break;
      }
    } else if (!WordRec3_GetSplitPoint(&work, H, search, 1, g)) {
      return fail();
    }
    AddSplitLineArray(block, &work, g);
    CSegDataTerm(&work);
    CSegDataInit(&work);
  }
  // Must follow the loop: the stretch's two ends have to enclose the cuts of all components, and
  // WordRec3_SetSplitLines treats the first and last line as these ends.
  WordRec3_AddBegEndSplitLineArray(block, span, g);
  WordRec3_SetSplitLines(block, word, records);

  // The marks refer to the lists as they were, so they are freed only after this. Removing the
  // clean components first also means that just the suspect ones are put into the block below.
  DropUnmarked(&rec->components, marks);
  DropUnmarked(&rec->marks, markMarks);
  free(marks);
  free(markMarks);
  free(scratch);
  marks = markMarks = nullptr;
  scratch = nullptr;
  if (InitMem(block, nullptr))
    for (int i = 0; i < rec->components.nSize; ++i)
      GetAdjustDataFrOrg(block, *(ENG20BlockIndex*)rec->components.pData[i], 0, H, g);
  if (!block->pixels || !block->splitLines) {
    DeleteCSegData(block);
    return nullptr;
  }
  return block;
}
