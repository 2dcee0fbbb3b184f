// Measuring one piece of the third round's dynamic programme (dash, mark or character, with its second
// reading), the gaps of an 'm' and the r + n test on them, and the marks no chosen piece took.
#include <stdlib.h>
#include <string.h>

#include "letter_split.h"
#include "third_round_dynamic.h"
#include "word_recognition.h"

namespace {

// Box edges are inclusive, so a box from column 10 to column 10 is 1 wide.
int Width(const tagENG20RECT& r) { return r.right - r.left + 1; }

int Connected(CSegData* block, int k) { return IsConnectedSegPoint(block, k); }

// Takes columns and rows of the piece's own buffer and checks no bounds; callers must keep x below
// the buffer width and y inside its rows.
bool Ink(const CSegData* p, int x, int y) { return p->pixels[(size_t)y * p->width + x] != 0; }

// A piece that no reading fits: it keeps no candidates unless a retry finds some, and is not measured.
void Reject(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g) {
  // A piece that still has candidates is simply emptied. The retries below are for a piece that
  // arrives with none.
  if (piece->count > 0) {
    piece->count = 0;
    piece->measure = ENG20_NOT_MEASURED;
    return;
  }
  const int H = block->box.bottom - block->box.top + 1;
  const int h = RealHeight(piece), w = Width(piece->box);
  // With no ink cut on either side, a piece whose shorter side is under half the block height gets
  // a second reading. In a 40-row block a piece 30 high and 12 wide qualifies, since 12 < 20.
  if (!Connected(block, i) && !Connected(block, j) && (h < w ? h : w) < H / 2) {
    SplitMeasure(piece, g, 0, 1);
  } else if (g->wordCaseClass == 32 && (g->lineMetricState & 2) && !(g->lineMetricState & (4 | 16))) {
    // A taller first letter over small capitals: read the piece against the capitals' own height.
    int32_t saved[4];
    // The line metrics are shared through g, so they and their state are saved here and put back
    // right after the reading; otherwise later pieces would be measured against the substituted
    // heights.
    memcpy(saved, g->lineMetrics, sizeof(saved));
    const int32_t state = g->lineMetricState;
    const int mean = g->lineMetrics[1], base = g->lineMetrics[2];
    g->lineMetrics[0] = mean;
    // The old second metric becomes the top, and the new second one lies a third of the way to the
    // base: 20 and 50 give a top of 20 and a middle of 30.
    g->lineMetrics[1] = mean + (base - mean) / 3;
    g->lineMetricState = 1;
    SplitMeasure(piece, g, 1, 1);
    memcpy(g->lineMetrics, saved, sizeof(saved));
    g->lineMetricState = state;
    const uint16_t c = piece->code[0];
    // The retry may only yield 0, 1, a capital or l. Such a reading gets attribute bit 8; any
    // other is thrown away.
    if (piece->count > 0 && (c == '0' || c == '1' || (c >= 'A' && c <= 'Z') || c == 'l'))
      piece->attr[0] = (int16_t)(piece->attr[0] | 8);
    else
      piece->count = 0;
  } else {
    piece->count = 0;
  }
  // Even when a retry found candidates the measure stays unmeasured, so a caller has to look at
  // count to tell the two outcomes apart.
  piece->measure = ENG20_NOT_MEASURED;
}

// Writes a plain dash first, then, if the left line does not run through ink, tries to join a mark
// and reads the pair again. The joined reading stands unquestioned only as an equals sign with
// bars of similar width; otherwise CheckDotChar gets it together with the saved dash.
void ReadAsDash(CSegData* block, CSegData* piece, int i, int j, TGlobalData* g) {
  piece->code[0] = '-';
  piece->dist[0] = 2;
  piece->count = 1;
  piece->measure = -1;
  SetTouchFlag(block, piece, i, j, g);
  OUT_PUT kept;
  OUT_PUTInit(&kept);
  // The dash reading must be copied before AddDot and SplitMeasure overwrite the piece. The copy's
  // mark list is freed at the end on both routes.
  OUT_PUTAssign(&kept, *piece);
  if (!Connected(block, i) && AddDot(piece, g, 1) > 0) {
    piece->markMerged = 1;
    SplitMeasure(piece, g, 1, 1);
    SetTouchFlag(block, piece, i, j, g);
    bool keepEquals = false;
    if (piece->count > 0 && piece->code[0] == '=' && piece->markList && g->wordComponents &&
        piece->markList[0] < g->wordComponents->nSize) {
      const ENG20BlockIndex* mark = (const ENG20BlockIndex*)g->wordComponents->pData[piece->markList[0]];
      const int markW = mark->box.right - mark->box.left, barW = piece->box.right - piece->box.left;
      // The widths may differ by less than a quarter of the bar: for a bar 40 wide a difference of
      // 9 passes (36 < 40) and 10 does not.
      keepEquals = 4 * abs(markW - barW) < Width(piece->box);
    }
    if (!keepEquals) CheckDotChar(piece, kept);
  }
  free(kept.markList);
}

}  // namespace

// Tries the kinds of piece from simplest to hardest: a small dot, then a dash, then a full
// character reading with its mark joined. The first two return early, so the later corrections and
// the second reading apply to characters alone.
void WordRec3_MeasureSeg(CSegData* block, CSegData* piece, OUT_PUT* alt, int i, int j, tagENG20RECT* boxes,
                         TGlobalData* g) {
  if (!block || !piece || !g) return;
  // The old list is freed before the reset, so alt must come in initialised. Dots and dashes leave
  // it in this empty state.
  if (alt) {
    free(alt->markList);
    OUT_PUTInit(alt);
  }
  if (IsSmallDot(piece, g)) {
    const int r = HandleSmallSeg(block, piece, i, j, g);
    SetTouchFlag(block, piece, i, j, g);
    piece->measure = -1;
    // Result 4 from the small-piece handler means no reading was accepted, so the piece goes
    // through the same emptying or retry as a failed character.
    if (r == 4) Reject(block, piece, i, j, g);
    return;
  }
  const int h = RealHeight(piece), w = Width(piece->box);
  const int wordH = g->wordBottom - g->wordTop + 1;
  CSplitLine* Li = GetSplitLine(block, i);
  CSplitLine* Lj = GetSplitLine(block, j);
  bool dash = false;
  // The height limit is a quarter of the word height but at least 6: a 40-row word allows 10 rows,
  // a 20-row word still 6. The piece must also be twice as wide as high, and not be cut through
  // ink on both sides.
  if (h <= (wordH / 4 > 6 ? wordH / 4 : 6) && w >= 2 * h && !(Connected(block, i) && Connected(block, j))) {
    dash = true;
  } else if (w >= 2 * h && boxes) {
    // A flat piece above that limit can still be a dash when line flags mark a dash beside the
    // cut. Its height is then compared with the box next to the flagged line, boxes[i] on the left
    // or boxes[j - 1] on the right, with 3 rows to spare.
    if ((Li->flags & 8) && (!Connected(block, j) || (Lj->flags & 0x10)) && h <= boxes[i].bottom - boxes[i].top + 3)
      dash = true;
    else if (!(Connected(block, i) && !(Li->flags & 8)))
      dash = (Lj->flags & 0x10) && h <= boxes[j - 1].bottom - boxes[j - 1].top + 3;
  }
  if (dash) {
    ReadAsDash(block, piece, i, j, g);
    return;
  }
  SplitMeasure(piece, g, 1, 1);
  SetTouchFlag(block, piece, i, j, g);
  WordRec3_PostCheck(block, piece, i, j);
  Dist_a_o(block, piece, j, g);
  OUT_PUT second = CombineDot(block, piece, i, j, g);
  // The second way of joining a mark is tried only if the first merged none, and its result then
  // replaces the first one.
  if (!piece->markMerged) second = Other_CombineDot(block, piece, i, j, g);
  if (alt) *alt = second;
  Europe_CandiCheck(block, piece, i, j);
  if (piece->count > 0 && piece->code[0] == '.' && Is_Comma(piece)) piece->code[0] = ',';
  const int H = block->box.bottom - block->box.top + 1;
  // An l whose left cut runs through ink over nearly its whole height is a slice of a stroke, not
  // a letter. With a piece 30 high in a 40-row block, the cut must span at least 27 rows and have
  // a pathCount above 10.
  if ((piece->count > 0 && piece->code[0] == 'l' && Connected(block, i) && Li->lowerY - Li->upperY >= h - 3 &&
       Li->pathCount > H / 4) ||
      piece->measure == ENG20_NOT_MEASURED)
    Reject(block, piece, i, j, g);
}

// Settles t against f by shape, but only if both are among the candidates and neither side was cut
// through ink, as a cut could have removed the part that tells them apart. Only the first code
// changes; the distances stay.
void WordRec3_PostCheck(CSegData* block, CSegData* piece, int i, int j) {
  if (!piece || piece->count <= 0 || Connected(block, i) || Connected(block, j)) return;
  const uint16_t c = piece->code[0];
  if (c != 't' && c != 'f') return;
  const uint16_t other = c == 't' ? 'f' : 't';
  bool rival = false;
  for (int k = 1; k < piece->count; ++k)
    if (piece->code[k] == other) rival = true;
  if (!rival) return;
  // An answer of 1 stands for t and 2 for f; any other answer keeps the reading.
  const int d = Decide_t_f(piece);
  if ((c == 't' && d == 2) || (c == 'f' && d == 1)) piece->code[0] = other;
}

namespace {

// Follows one end of a white run to the next row: along the white to its end, or through ink to the
// first white pixel.
int FollowLeft(const CSegData* p, int x, int y, int right) {
  // White lets the end move outward, ink pushes it inward. If the row is ink from x to right, the
  // result is right + 1, which the caller recognises as a closed gap.
  if (!Ink(p, x, y)) {
    while (x > 0 && !Ink(p, x - 1, y)) --x;
  } else {
    while (x <= right && x < p->width && Ink(p, x, y)) ++x;
  }
  return x;
}

// Mirror of FollowLeft: it may return left - 1, even -1 at column 0, when ink fills the row back
// to the left end.
int FollowRight(const CSegData* p, int x, int y, int left) {
  if (!Ink(p, x, y)) {
    while (x + 1 < p->width && !Ink(p, x + 1, y)) ++x;
  } else {
    while (x >= left && x >= 0 && Ink(p, x, y)) --x;
  }
  return x;
}

}  // namespace

// Grows one gap from its run x0..x1 on the middle row, first down and then up, widening the box
// and summing the white columns. The areas are added to, so the feature must arrive zeroed.
void PostProc_GetHoleInfo(CFeature_m* f, CSegData* piece, int k, int x0, int x1, int row) {
  tagENG20RECT& hole = f->hole[k];
  hole = tagENG20RECT{(int16_t)x0, (int16_t)row, (int16_t)x1, (int16_t)row};
  const int W = x1 - x0 + 1;
  int l = x0, r = x1;
  for (int y = row; y < piece->inkBottom;) {
    f->holeArea[k] += r - l + 1;
    if (l < hole.left) hole.left = (int16_t)l;
    if (r > hole.right) hole.right = (int16_t)r;
    // Downward growth ends one row above the last ink row, while upward growth may reach the first
    // one.
    if (y == piece->inkBottom - 1) break;
    ++y;
    const int nl = FollowLeft(piece, l, y, r), nr = FollowRight(piece, r, y, l);
    // The gap ends where the two ends cross or where it opens to more than one and a half times
    // its starting width. A run of 6 may grow to 9 columns; 10 stops it, which keeps the white
    // outside the letter from being counted.
    if (nr < nl || 2 * (nr - nl + 1) > 3 * W) break;
    l = nl;
    r = nr;
    hole.bottom = (int16_t)y;
  }
  // The upward pass starts again from the middle run. That row's area was added on the way down,
  // so here a row is added only after stepping.
  l = x0;
  r = x1;
  for (int y = row; y > piece->inkTop;) {
    --y;
    const int nl = FollowLeft(piece, l, y, r), nr = FollowRight(piece, r, y, l);
    if (nr < nl || 2 * (nr - nl + 1) > 3 * W) break;
    l = nl;
    r = nr;
    hole.top = (int16_t)y;
    f->holeArea[k] += r - l + 1;
    if (l < hole.left) hole.left = (int16_t)l;
    if (r > hole.right) hole.right = (int16_t)r;
  }
}

// Returns a feature the caller must free, or null if the middle row lacks two inner gaps or the
// gaps do not match.
CFeature_m* PostProc_Check_m(CSegData* piece) {
  if (!piece || !piece->pixels || piece->inkTop < 0 || piece->inkBottom < piece->inkTop) return nullptr;
  const int row = (piece->inkTop + piece->inkBottom) / 2;
  const int w = piece->width < Width(piece->box) ? piece->width : Width(piece->box);
  int first = -1, last = -1;
  for (int x = 0; x < w; ++x)
    if (Ink(piece, x, row)) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0) return nullptr;
  int runL[2], runR[2], kept = 0;
  for (int x = first; x <= last;) {
    if (Ink(piece, x, row)) {
      ++x;
      continue;
    }
    // Column last holds ink, so a white run found here has ink on both sides and is a true inner
    // gap.
    const int s = x;
    while (x <= last && !Ink(piece, x, row)) ++x;
    const int e = x - 1, width = e - s + 1;
    if (kept < 2) {
      runL[kept] = s;
      runR[kept] = e;
      ++kept;
      continue;
    }
    // The narrower kept run gives way (the later of two equal ones), and the new run goes last.
    const int w0 = runR[0] - runL[0] + 1, w1 = runR[1] - runL[1] + 1;
    // With kept widths 5 and 7, a new run of 6 drops the 5 and leaves 7, 6. The runs stay in
    // left-to-right order, which the later area comparison relies on.
    const int drop = w1 <= w0 ? 1 : 0;
    if (width <= (drop ? w1 : w0)) continue;
    if (drop == 0) {
      runL[0] = runL[1];
      runR[0] = runR[1];
    }
    runL[1] = s;
    runR[1] = e;
  }
  if (kept < 2) return nullptr;
  CFeature_m* f = (CFeature_m*)calloc(1, sizeof(CFeature_m));
  if (!f) return nullptr;
  f->box = piece->box;
  PostProc_GetHoleInfo(f, piece, 0, runL[0], runR[0], row);
  PostProc_GetHoleInfo(f, piece, 1, runL[1], runR[1], row);
  for (int k = 0; k < 2; ++k) {
    // The gap columns move from the piece's buffer to the coordinates of its box, so they can be
    // compared with other pieces' boxes. The rows stay relative to the piece.
    f->hole[k].left = (int16_t)(f->hole[k].left + piece->box.left);
    f->hole[k].right = (int16_t)(f->hole[k].right + piece->box.left);
  }
  const int h0 = f->hole[0].bottom - f->hole[0].top + 1, h1 = f->hole[1].bottom - f->hole[1].top + 1;
  const int lo = h0 < h1 ? h0 : h1, hi = h0 < h1 ? h1 : h0;
  // Gaps whose heights differ by more than a sixth are refused if their bottoms also lie far
  // apart. Heights 20 and 30 pass with level bottoms (30 > 5), but not with bottoms 5 rows apart
  // (30 <= 30).
  if (12 * lo < 10 * hi && hi <= 5 * (abs(f->hole[1].bottom - f->hole[0].bottom) + 1)) {
    free(f);
    return nullptr;
  }
  return f;
}

namespace {

// The gap areas decide an 'm' against 'r' + 'n' once its cut and line kinds allow it.
int AreaTest(const CFeature_m* f, uint32_t flags) {
  // A clearly smaller right gap speaks for r + n. For a left area of 100, a right area of 79 gives
  // 1, 90 gives 0, and anything between is decided by line flag 0x80.
  if (5 * f->holeArea[1] < 4 * f->holeArea[0]) return 1;
  if (10 * f->holeArea[1] >= 9 * f->holeArea[0]) return 0;
  return (flags & 0x80) ? 1 : 0;
}

// The most frequent value of edge over the piece's ink rows, counting only columns inside the block.
int EdgeMode(const int16_t* edge, const CSegData* m, int blockWidth, int* counts) {
  // counts must hold blockWidth entries. On a tie the leftmost column wins, and -1 means no row
  // had an edge inside the block.
  memset(counts, 0, sizeof(int) * (size_t)blockWidth);
  int best = -1;
  for (int y = m->inkTop; y <= m->inkBottom; ++y) {
    const int v = edge[y];
    if (v < 0 || v >= blockWidth) continue;
    ++counts[v];
  }
  for (int v = 0; v < blockWidth; ++v)
    if (counts[v] > 0 && (best < 0 || counts[v] > counts[best])) best = v;
  return best;
}

}  // namespace

// Tells whether a piece read as m, cut at the given line, is more likely r + n; 1 means yes. The
// feature may be null, in which case an upright piece is judged by the edges of the cut.
int WordRec3_IsSus_rn(CSegData* m, CSegData* block, int line, CFeature_m* feature) {
  if (!m || !block || !block->splitLines || line < 0 || line >= block->splitLines->nSize) return 0;
  CSplitLine* L = GetSplitLine(block, line);
  const int h = RealHeight(m);
  const int cut = L->lowerY - L->upperY, bound = h / 4 > 2 ? h / 4 : 2;
  const bool kinds = (L->flags & (0x80 | 0x100 | 0x200)) != 0;
  // A sloped piece needs the measured gaps and a cut strictly shorter than the bound; an upright
  // one may equal it.
  if (m->attr[0] & 1) {
    if (!feature || cut >= bound || !kinds) return 0;
    return AreaTest(feature, L->flags);
  }
  const int blockWidth = block->box.right - block->box.left + 1;
  int* counts = (int*)malloc(sizeof(int) * (size_t)(blockWidth > 0 ? blockWidth : 1));
  if (!counts) return 0;
  const int rows = block->box.bottom - block->box.top + 1;
  int rightMode = -1, leftMode = -1;
  // The edge arrays are indexed by the piece's ink rows, so those rows must lie within the block
  // before they are read.
  if (m->inkTop >= 0 && m->inkBottom < rows && L->rightEdge && L->leftEdge) {
    rightMode = EdgeMode(L->rightEdge, m, blockWidth, counts);
    leftMode = EdgeMode(L->leftEdge, m, blockWidth, counts);
  }
  free(counts);
  if (cut > bound || !kinds) return 0;
  const int left = m->box.left - block->box.left, right = m->box.right - block->box.left;
  // The left part must be wider than half the right one: 10 columns against 20 fails, 10 against
  // 19 goes on.
  if (2 * (L->leftPartRight - left + 1) <= right - L->rightPartLeft + 1) return 0;
  if (feature) return AreaTest(feature, L->flags);
  if (rightMode < L->leftPartRight) return 0;
  // With the left part on columns 0 to 9, a usual left edge at column 4 still fails (10 >= 10),
  // while column 3 passes (10 < 12).
  if (L->leftPartRight - left + 1 >= 2 * (L->leftPartRight - leftMode)) return 0;
  return 1;
}

// Turns marks that no piece used into period or comma pieces and inserts them by left edge. A mark
// must reach into the lower half of its neighbour, and must not sit inside a letter that has ink
// to its right.
void WordRec3_CheckDot(ENG20Array* pieces, ENG20Array* dotPieces, int* used, CSegData* block, uint8_t* starts,
                       uint8_t* ends, unsigned char* pixels, TGlobalData* g) {
  if (!pieces || pieces->nSize == 0 || !dotPieces || !g || !g->wordComponents) return;
  for (int c = 0; c < g->wordComponents->nSize; ++c) {
    if (used && used[c] == 1) continue;
    ENG20BlockIndex* mark = (ENG20BlockIndex*)g->wordComponents->pData[c];
    if (!mark) continue;
    const tagENG20RECT mb = mark->box;
    int at = -1;
    for (int k = 0; k < pieces->nSize && at < 0; ++k)
      if (((CSegData*)pieces->pData[k])->box.left >= mb.left) at = k;
    // A mark left of the first piece has no letter before it and is left out.
    if (at == 0) continue;
    CSegData* P = (CSegData*)pieces->pData[at < 0 ? pieces->nSize - 1 : at - 1];
    CSegData* Q = at < 0 ? P : (CSegData*)pieces->pData[at];
    if (mb.left < P->box.right) {
      if (P->box.bottom <= mb.top || mb.bottom <= (P->box.top + P->box.bottom) / 2) continue;
      // The chosen piece's own index among the pieces of the path (dot pieces have no lines).
      const int pos = at < 0 ? pieces->nSize - 1 : at - 1;
      // starts and ends hold the path's own pieces, so added dots must not be counted. For pieces
      // A, dot, B the index of B is 1, not 2.
      int chosen = 0;
      bool isDot = false;
      for (int k = 0; k <= pos; ++k) {
        bool dot = false;
        for (int d = 0; d < dotPieces->nSize; ++d)
          if (dotPieces->pData[d] == pieces->pData[k]) dot = true;
        if (k == pos) isDot = dot;
        else if (!dot) ++chosen;
      }
      if (isDot) continue;
      // The letter is cut out again just to search the mark's rows for ink to its right; the
      // temporary piece is deleted before the result is used.
      CSegData* cut = SplitToChar(block, pixels, starts[chosen], ends[chosen], g, 1);
      if (!cut) return;
      bool inkRight = false;
      for (int y = mb.top; y <= mb.bottom && !inkRight; ++y) {
        const int row = y - cut->box.top;
        if (row < 0 || row > cut->box.bottom - cut->box.top) continue;
        for (int x = mb.right + 1; x <= P->box.right && !inkRight; ++x) {
          const int col = x - cut->box.left;
          if (col >= 0 && col < cut->width && Ink(cut, col, row)) inkRight = true;
        }
      }
      DeleteCSegData(cut);
      if (inkRight) continue;
    } else if (Q->box.bottom <= mb.top || mb.bottom <= (Q->box.top + Q->box.bottom) / 2) {
      continue;
    }
    CSegData* dot = NewCSegData();
    if (!dot) return;
    dot->box = mb;
    dot->code[0] = '.';
    dot->dist[0] = 400;
    dot->count = 1;
    dot->measure = 1;
    dot->inkTop = 0;
    dot->inkBottom = (int16_t)(mb.bottom - mb.top);
    // The dot's pixels go into a buffer of their own: a mark's box may reach past the block, whose
    // area is all the shared buffer holds.
    if (GetData_Dot(dot, *mark, nullptr) && dot->pixels && Is_Comma(dot)) dot->code[0] = ',';
    const int index = ArrayAdd(dotPieces, dot);
    if (index < 0) {
      DeleteCSegData(dot);
      return;
    }
    // Both arrays now hold the same pointer. If this insertion fails, the entry in dotPieces must
    // go before the dot is deleted, or it would point to freed memory.
    const int inserted = at < 0 ? ArrayAdd(pieces, dot) >= 0 : ArrayInsertAt(pieces, at, dot);
    if (!inserted) {
      ArrayRemoveAt(dotPieces, index);
      DeleteCSegData(dot);
      return;
    }
  }
}

void WordRec3_CheckBlocks(ENG20CNCRec* set, int a, int b, TGlobalData* g) {
  if (!set || !g) return;
  // The last argument is half the distance between the second and third line metrics: 20 and 50
  // give 15.
  DelBlocks(set, &set->marks, a - b, (g->lineMetrics[2] - g->lineMetrics[1]) / 2);
}
