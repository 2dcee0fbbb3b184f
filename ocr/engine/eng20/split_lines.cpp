// Cut lines kept sorted by their outline indexes, the thinning of sector lists, the freeing family of
// line, sector, segment, candidate and component arrays, and the merge of a piece's cut lines into a
// segment that covers it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "segment_cut.h"

namespace {

int Abs(int v) { return v < 0 ? -v : v; }

// Does no bounds check, so i must lie in 0 .. nSize - 1.
CSplitLine* LineAt(ENG20Array* lines, int i) { return (CSplitLine*)lines->pData[i]; }

// Inserts at index, appending when index is the size; the index or -1.
int PlaceAt(ENG20Array* lines, int index, CSplitLine* line) {
  // The sorted insertion asks for one place past a found line, which can equal the size; that case
  // has to become an append.
  if (index >= lines->nSize) return ArrayAdd(lines, line) < 0 ? -1 : lines->nSize - 1;
  return ArrayInsertAt(lines, index, line) ? index : -1;
}

}  // namespace

// The struct is zeroed before CSplitLineInit runs, so a field the init leaves alone starts at 0.
// The caller owns the line; the result is null when either step fails.
CSplitLine* NewCSplitLine(int rows) {
  CSplitLine* line = (CSplitLine*)malloc(sizeof(CSplitLine));
  if (!line) return nullptr;
  memset(line, 0, sizeof(*line));
  if (!CSplitLineInit(line, rows)) {
    free(line);
    return nullptr;
  }
  return line;
}

ENG20Array* NewSplitLineArray() { return NewENG20Array(); }

// Orders mainly by upper index, but looks at the two neighbours of that place: where the new line
// crosses one, the end that differs more decides. Returns the index taken, or -1 on failure, when
// the line is not freed here and stays with the caller.
int CSplitLineArrayAddSort(ENG20Array* lines, CSplitLine* line) {
  int n = lines->nSize;
  if (n == 0) return ArrayAdd(lines, line) < 0 ? -1 : 0;
  int K = line->upperIndex, k = line->lowerIndex;
  int s = n;
  // s becomes the first line with a larger upper index, so a line with an equal one lies before s.
  for (int i = 0; i < n; ++i)
    if (LineAt(lines, i)->upperIndex > K) {
      s = i;
      break;
    }
  if (s > 0) {
    CSplitLine* p = LineAt(lines, s - 1);
    if (p->upperIndex == K && k < p->lowerIndex) {
      // With equal upper indexes the smaller lower index goes first; p then becomes the right
      // neighbour tested below, and its larger lower index leads to a plain insertion at s.
      s = s - 1;
    } else if (p->upperIndex < K && k < p->lowerIndex && Abs(p->lowerIndex - k) >= Abs(p->upperIndex - K)) {
      return PlaceAt(lines, s - 1, line);
    }
  }
  if (s == n) return ArrayAdd(lines, line) < 0 ? -1 : n;
  CSplitLine* nx = LineAt(lines, s);
  // The mirror case: the right neighbour has the larger upper but the smaller lower index, so the
  // new line goes behind it.
  if (nx->lowerIndex < k && Abs(nx->lowerIndex - k) >= Abs(nx->upperIndex - K)) return PlaceAt(lines, s + 1, line);
  return PlaceAt(lines, s, line);
}

// Finds the lowest cost, then frees each sector costing more than that plus tolerance. Costs 3, 5
// and 9 with tolerance 2 leave 3 and 5. An empty array gives 2147483647.
int CSplitSectorArrayPickMin(ENG20Array* sectors, int tolerance) {
  int m = 2147483647;
  for (int i = 0; i < sectors->nSize; ++i) {
    int c = ((CSplitSector*)sectors->pData[i])->cost;
    if (c < m) m = c;
  }
  if (sectors->nSize == 0) return m;
  // Runs backwards so that a removal shifts only entries already looked at.
  for (int i = sectors->nSize - 1; i >= 0; --i) {
    CSplitSector* s = (CSplitSector*)sectors->pData[i];
    // Summed in 64 bits, since a large minimum plus the tolerance could overflow an int.
    if (s->cost > (long long)m + tolerance) {
      free(s);
      ArrayRemoveAt(sectors, i);
    }
  }
  return m;
}

void DeleteCSplitLineArray(ENG20Array* lines) {
  if (!lines) return;
  CSplitLineArrayFreeItem(lines);
  ArrayTerm(lines);
  free(lines);
}

// Deletes the segments but keeps the array itself, emptied; DeleteCSegDataArray also releases the
// array.
void CSegDataArrayFreeItem(ENG20Array* segs) {
  if (!segs) return;
  for (int i = 0; i < segs->nSize; ++i) DeleteCSegData((CSegData*)segs->pData[i]);
  segs->nSize = 0;
}

void DeleteCSegDataArray(ENG20Array* segs) {
  if (!segs) return;
  CSegDataArrayFreeItem(segs);
  ArrayTerm(segs);
  free(segs);
}

// Each entry is itself an array of segments, so its segments go with it.
void CSegCandiArrayFreeItem(ENG20Array* candis) {
  if (!candis) return;
  for (int i = 0; i < candis->nSize; ++i) DeleteCSegDataArray((ENG20Array*)candis->pData[i]);
  candis->nSize = 0;
}

void CNCArrayFreeItem(ENG20Array* comps) {
  if (!comps) return;
  for (int i = 0; i < comps->nSize; ++i) DeleteBlockIndex((ENG20BlockIndex*)comps->pData[i]);
  comps->nSize = 0;
}

// Needs an existing splitLines and an index within it; neither is checked.
CSplitLine* GetSplitLine(CSegData* seg, int i) { return (CSplitLine*)seg->splitLines->pData[i]; }

// Works in two frames: columns of src profiles and cut lines share the frame of its box, those of
// dst count from dst's left side. Subtracting dl converts a column and adding off converts a row:
// with tops 12 and 10, row 0 of src is row 2 of dst. Lines of src are copied, not handed over,
// though their left edges may be changed in place.
void AddSplitLineArray(CSegData* dst, CSegData* src, TGlobalData* g) {
  const int dl = dst->box.left;
  const int Hs = src->box.bottom - src->box.top + 1;
  const int Hd = dst->box.bottom - dst->box.top + 1;
  const int off = src->box.top - dst->box.top;
  if (Hs < 1 || Hd < 1 || !src->leftProfile || !src->rightProfile) return;
  if (src->splitLines && g) g->splitLineCount += src->splitLines->nSize;
  auto inDst = [&](int r) { return r + off >= 0 && r + off < Hd; };

  if (dst->splitLines) {
    if (!dst->rightProfile) return;
    // Lines already in dst now have src on their right, so their right edges move left to its
    // profile wherever it reaches further left.
    for (int i = 0; i < dst->splitLines->nSize; ++i) {
      CSplitLine* l = LineAt(dst->splitLines, i);
      for (int r = 0; r < Hs; ++r) {
        if (!inDst(r)) continue;
        int v = src->leftProfile[r] - dl;
        if (v < l->rightEdge[r + off]) l->rightEdge[r + off] = (int16_t)v;
        if (l->rightEdge[r + off] < l->rightPartLeft) l->rightPartLeft = l->rightEdge[r + off];
      }
    }
    if (src->splitLines) {
      for (int i = 0; i < src->splitLines->nSize; ++i) {
        CSplitLine* l = LineAt(src->splitLines, i);
        for (int r = 0; r < Hs; ++r) {
          if (!inDst(r)) continue;
          // Converted to the frame of src, because this changes src's own lines; the copies made
          // further down pick up the raised left edges.
          int v = dst->rightProfile[r + off] + dl;
          if (v > l->leftEdge[r]) l->leftEdge[r] = (int16_t)v;
          if (l->leftEdge[r] > l->leftPartRight) l->leftPartRight = l->leftEdge[r];
        }
      }
    }
    // The join between old content and the new piece becomes a cut line of its own. It needs dst's
    // right profile as it was before src is merged into it at the end.
    CSplitLine* b = NewCSplitLine(Hd);
    if (!b) return;
    b->leftPartRight = -1;
    b->rightPartLeft = (int16_t)(dst->box.right + 1 - dl);
    for (int r = 0; r < Hd; ++r) {
      b->leftEdge[r] = dst->rightProfile[r];
      if (b->leftEdge[r] > b->leftPartRight) b->leftPartRight = b->leftEdge[r];
      int sr = r - off;
      // Rows that src does not cover have no ink of it to stop at, so the edge lies just past its
      // right side.
      b->rightEdge[r] = (int16_t)(sr >= 0 && sr < Hs ? src->leftProfile[sr] - dl : src->box.right + 1 - dl);
      if (b->rightEdge[r] < b->rightPartLeft) b->rightPartLeft = b->rightEdge[r];
    }
    b->flags |= 0x40;
    b->upperIndex = b->lowerIndex = -1;
    if (ArrayAdd(dst->splitLines, b) < 0) {
      DeleteCSplitLine(b);
      return;
    }
  } else {
    // First piece: there is nothing to its left, so no join line is made. Both allocations are
    // checked before the old profile is released, so a failure leaves that profile in place.
    dst->splitLines = NewSplitLineArray();
    int16_t* profile = (int16_t*)malloc(sizeof(int16_t) * (size_t)Hd);
    if (!dst->splitLines || !profile) {
      DeleteCSplitLineArray(dst->splitLines);
      dst->splitLines = nullptr;
      free(profile);
      return;
    }
    // -1 marks a row without content, left of column 0, so whatever is merged later wins the
    // maximum.
    for (int r = 0; r < Hd; ++r) profile[r] = -1;
    free(dst->rightProfile);
    dst->rightProfile = profile;
  }

  bool widen = true;
  for (int i = 0; src->splitLines && i < src->splitLines->nSize; ++i) {
    CSplitLine* s = LineAt(src->splitLines, i);
    CSplitLine* c = (CSplitLine*)malloc(sizeof(CSplitLine));
    if (!c) break;
    memset(c, 0, sizeof(*c));
    if (!CSplitLineInit(c, Hd)) {
      free(c);
      widen = false;
      break;
    }
    c->rightPartLeft = (int16_t)(s->rightPartLeft - dl);
    c->leftPartRight = (int16_t)(s->leftPartRight - dl);
    c->upperY = (int16_t)(s->upperY + off);
    c->lowerY = (int16_t)(s->lowerY + off);
    c->flags = s->flags;
    c->pathCount = s->pathCount;
    c->pathMax = s->pathMax;
    c->pathValue = s->pathValue;
    // The indexes of the source line refer to the outlines of src and mean nothing in dst.
    c->upperIndex = c->lowerIndex = -1;
    for (int r = 0; r < Hd; ++r) {
      int sr = r - off;
      if (sr >= 0 && sr < Hs) {
        c->leftEdge[r] = (int16_t)(s->leftEdge[sr] - dl);
        c->rightEdge[r] = (int16_t)(s->rightEdge[sr] - dl);
      } else {
        // In a row outside src the line spans the full width of the piece, from just before its
        // left side, or from dst's content if that reaches further right.
        int le = src->box.left - 1 - dl;
        if (dst->rightProfile[r] > le) le = dst->rightProfile[r];
        c->leftEdge[r] = (int16_t)le;
        c->rightEdge[r] = (int16_t)(src->box.right + 1 - dl);
        // These rows were not part of the source line, so its extreme columns must be extended to
        // include them.
        if (c->rightEdge[r] < c->rightPartLeft) c->rightPartLeft = c->rightEdge[r];
        if (c->leftEdge[r] > c->leftPartRight) c->leftPartRight = c->leftEdge[r];
      }
    }
    if (ArrayAdd(dst->splitLines, c) < 0) {
      DeleteCSplitLine(c);
      widen = false;
      break;
    }
  }
  if (!widen) return;
  // Done last, as the steps above need the profile without src. It only ever grows to the right.
  for (int r = 0; r < Hd; ++r) {
    int sr = r - off;
    int v = sr >= 0 && sr < Hs ? src->rightProfile[sr] - dl : src->box.left - 1 - dl;
    if (v > dst->rightProfile[r]) dst->rightProfile[r] = (int16_t)v;
  }
}

// Appends without a capacity check, so the caller must leave room; returns the index of the new
// point.
int ContourPointArrayAdd(CContourPointArray* arr, tagENG20POINT& p, int direction) {
  CContourPoint& c = arr->points[arr->count];
  c.x = p.x;
  c.y = p.y;
  c.direction = (int8_t)direction;
  c.extremum = 0;
  c.kind = 0;
  return arr->count++;
}

void ContourPointInit(CContourPoint& point) {
  point.x = point.y = 0;
  point.direction = -10;
  point.extremum = 0;
  point.kind = 0;
}

#ifdef ENG20_DEBUG_WRITERS
// Record: 32-bit little-endian record size (header included), 'a', 0, 16-bit width, 16-bit height,
// then the rows, most significant bit first, (w + 7) / 8 bytes each.
void GetSplitChar(CSegData* seg, uint8_t*, int from, int to, int, char* path) {
  // A negative from stands for the left side of the segment and a to of at least n for its right
  // side; otherwise they name the bounding cut lines.
  int n = seg->splitLines ? seg->splitLines->nSize : 0;
  int sl = seg->box.left, sw = seg->box.right - seg->box.left;
  int left = from < 0 ? sl : GetSplitLine(seg, from)->rightPartLeft + sl;
  int right = to >= n ? seg->box.right : GetSplitLine(seg, to)->leftPartRight + sl;
  int w = right - left + 1, h = seg->box.bottom - seg->box.top + 1;
  // Width and height are written as 16-bit fields, so larger pieces are not recorded.
  if (w < 1 || h < 1 || w > 0xFFFF || h > 0xFFFF) return;
  int stride = (w + 7) / 8;
  size_t size = (size_t)h * (size_t)stride;
  uint8_t* bits = (uint8_t*)calloc(size ? size : 1, 1);
  if (!bits) return;
  for (int r = 0; r < h; ++r) {
    // The limits are taken per row from the cut edges, so ink of a neighbour that overhangs the
    // piece's column range stays out.
    int a = from < 0 ? 0 : GetSplitLine(seg, from)->rightEdge[r];
    int b = to >= n ? sw : GetSplitLine(seg, to)->leftEdge[r];
    for (int c = a < 0 ? 0 : a; c <= b && c <= sw && c < seg->width; ++c) {
      // Column 10 of the piece sets bit 0x20 of byte 1 in its row.
      int col = sl + c - left;
      if (seg->pixels[r * seg->width + c] && col >= 0 && col < w) bits[r * stride + col / 8] |= (uint8_t)(0x80 >> (col % 8));
    }
  }
  // Append mode lets successive calls build up one file of records.
  FILE* f = fopen(path, "ab");
  if (f) {
    // A 10 x 3 piece takes 2 bytes a row, so 6 bytes of bits and a record size of 16.
    uint32_t total = (uint32_t)(size + 10);
    uint8_t head[10] = {(uint8_t)total, (uint8_t)(total >> 8), (uint8_t)(total >> 16), (uint8_t)(total >> 24), 'a', 0,
                        (uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8)};
    fwrite(head, 1, sizeof(head), f);
    fwrite(bits, 1, size, f);
    fclose(f);
  }
  free(bits);
}
#endif
