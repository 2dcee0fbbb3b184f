// Feeds the services of the Western letter splitting random segments with random cut lines and marks:
// every trial piece measured and tested, then the mark, reject and rn passes over a row of pieces, and
// last the whole right-to-left split of the segment, read through the built-in databases.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "components.h"
#include "eng20_engine.h"
#include "letter_split.h"

namespace {

// Unlike a reader that wraps, this one gives 0 once the input is used up, so a short input leaves
// the remaining pixels blank and the remaining draws at their lowest value.
struct Input {
  const uint8_t* data;
  size_t size, at = 0;
  int Next() { return at < size ? data[at++] : 0; }
};

// Frees from the inside out: the runs, the array that held them, its record, then the mark, and
// last the storage of the list.
void FreeMarks(ENG20Array& marks) {
  for (int i = 0; i < marks.nSize; ++i) {
    ENG20BlockIndex* m = (ENG20BlockIndex*)marks.pData[i];
    if (m->runs) {
      for (int k = 0; k < m->runs->nSize; ++k) free(m->runs->pData[k]);
      ArrayTerm(m->runs);
      free(m->runs);
    }
    free(m);
  }
  ArrayTerm(&marks);
}

// A mark of the word over a random box inside the segment, one run a row.
void AddMark(ENG20Array& marks, Input& in, int w, int h) {
  ENG20BlockIndex* m = (ENG20BlockIndex*)calloc(1, sizeof(ENG20BlockIndex));
  if (!m) return;
  const int l = in.Next() % w, t = in.Next() % h;
  // The box is up to six pixels wide and high and is cut off at the segment's edges.
  const int r = min(w - 1, l + in.Next() % 6), b = min(h - 1, t + in.Next() % 6);
  m->box = tagENG20RECT{(int16_t)l, (int16_t)t, (int16_t)r, (int16_t)b};
  m->runs = (ENG20Array*)malloc(sizeof(ENG20Array));
  if (!m->runs || !ArrayInit(m->runs, 8, 8) || ArrayAdd(&marks, m) < 0) {
    free(m->runs);
    free(m);
    return;
  }
  // Each run spans the full box width and points back to its mark. A run that cannot be stored is
  // left out, so a mark may have fewer runs than rows.
  for (int y = t; y <= b; ++y) {
    RL* run = (RL*)malloc(sizeof(RL));
    if (!run) continue;
    *run = RL{(int16_t)l, (int16_t)r, (int16_t)y, m};
    if (ArrayAdd(m->runs, run) < 0) free(run);
  }
}

// Cut lines at rising columns, each row's edge a little off its column but inside the segment.
bool AddLines(CSegData& seg, Input& in, int w, int h, int n) {
  seg.splitLines = NewSplitLineArray();
  if (!seg.splitLines) return false;
  int col = 0;
  for (int k = 0; k < n; ++k) {
    col += 1 + in.Next() % 6;
    // Stops while there is still a column to the right of the line, so fewer than n lines may come
    // out. A segment one or two columns wide gets none.
    if (col > w - 2) break;
    CSplitLine* line = NewCSplitLine(h);
    if (!line) return false;
    // These gather the rightmost left edge and the leftmost right edge over the rows. Left edges
    // 4, 6, 5 give 6, and their right edges 5, 7, 6 give 5.
    int lpr = 0, rpl = w - 1;
    for (int y = 0; y < h; ++y) {
      // The edge strays up to two columns from col. As lines may be one column apart, neighbours
      // can touch or cross.
      const int e = max(0, min(w - 2, col + (in.Next() % 5) - 2));
      line->leftEdge[y] = (int16_t)e;
      line->rightEdge[y] = (int16_t)(e + 1);
      lpr = max(lpr, e);
      rpl = min(rpl, e + 1);
    }
    line->leftPartRight = (int16_t)lpr;
    line->rightPartLeft = (int16_t)rpl;
    const int flags = in.Next();
    // Bits 1, 3, 4, 6 and 7 pass through and bit 0 is moved to 0x100, so 0x81 becomes 0x180.
    line->flags = (uint32_t)((flags & 0x5A) | ((flags & 0x80) ? 0x80 : 0) | ((flags & 1) ? 0x100 : 0));
    line->upperY = (int16_t)(in.Next() % h);
    line->lowerY = (int16_t)(line->upperY + in.Next() % (h - line->upperY));
    line->pathCount = (int16_t)(in.Next() % 8);
    if (ArrayAdd(seg.splitLines, line) < 0) {
      DeleteCSplitLineArray(seg.splitLines);
      seg.splitLines = nullptr;
      return false;
    }
  }
  return true;
}

}  // namespace

// Works in stages on one segment: trial pieces between pairs of cut lines, then a row of single
// strips, then the complete split. The split comes last because it uses up the cut lines the
// earlier stages need.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static TGlobalData* g = nullptr;
  if (!g && MV_ENG20_Init(&g, ENG20LangList{{0, 0, 0}, 0}) != 0) return 0;
  Input in{data, size};
  const int w = in.Next() % 64 + 1, h = in.Next() % 32 + 1, n = in.Next() % 8, markCount = in.Next() % 5;
  const int switches = in.Next();
  uint8_t languages[11];
  // Eight of these bytes are overwritten with input bits. g lives on between runs, so the old
  // values are copied back at the end.
  memcpy(languages, g->languageLoaded + 102, sizeof(languages));
  for (int k = 0; k < 8; ++k) g->languageLoaded[102 + k] = (uint8_t)((switches >> k) & 1);
  const int metrics = in.Next();
  // A chosen metric sits at 0, a third, two thirds or the whole of the height, and the others are
  // -2.
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = (metrics >> i) & 1 ? i * h / 3 : -2;
  g->thirdRoundMode = (metrics >> 4) & 1;
  g->italicLine = (uint8_t)((metrics >> 5) & 1);
  g->segmentationFlag = (uint8_t)((metrics >> 6) & 1);
  g->wordPixelsHeight = h;
  g->wordTop = 0;
  g->wordBottom = h - 1;
  g->wordInkBox[0] = 0;
  g->wordInkBox[1] = (int16_t)(h - 1);
  g->wordRect[1] = 0;

  CSegData seg;
  CSegDataInit(&seg);
  seg.box = tagENG20RECT{0, 0, (int16_t)(w - 1), (int16_t)(h - 1)};
  seg.width = (int16_t)w;
  seg.pixels = (uint8_t*)calloc((size_t)w * (size_t)h, 1);
  ENG20Array marks, pieces;
  uint8_t* buffer = (uint8_t*)calloc((size_t)w * (size_t)h, 1);
  tagENG20RECT* boxes = (tagENG20RECT*)calloc(9, sizeof(tagENG20RECT));
  // Both arrays are initialised before the results are combined. Joining the calls with && could
  // skip the second one, and the teardown below reads both arrays.
  const bool marksOk = ArrayInit(&marks, 8, 8) != 0, piecesOk = ArrayInit(&pieces, 16, 16) != 0;
  const bool ok = marksOk && piecesOk;
  if (ok && seg.pixels && buffer && boxes) {
    for (int i = 0; i < w * h; ++i) seg.pixels[i] = (in.Next() & 1) ? 255 : 0;
    GetRealHeight(&seg);
    for (int k = 0; k < markCount; ++k) AddMark(marks, in, w, h);
    // Points into this stack frame, so it is cleared again before the marks are freed.
    g->wordComponents = &marks;
    if (AddLines(seg, in, w, h, n)) {
      const int lines = seg.splitLines->nSize;
      GetBlockRect(&seg, boxes);
      // Every trial piece, as the scan would meet it, weighed by the letter rules against the narrower
      // readings of the same right index; those ending at the right edge are kept for the rn test.
      OUT_PUT cands[9];
      // At most seven lines exist, so one right index meets at most eight left ones, -1 to 6, and
      // nine entries are enough.
      int candLefts[9], candCount = 0;
      // Right indexes go from the right edge leftwards, and for each the piece widens to the left.
      // With two lines the first round is (1, 2), (0, 2), (-1, 2), where -1 is the left edge and 2
      // the right edge.
      for (int R = lines; R >= 0; --R) {
        // The candidates own their mark lists, so those of the previous right index are released
        // before the count starts again.
        for (int k = 0; k < candCount; ++k) free(cands[k].markList);
        candCount = 0;
        for (int L = R - 1; L >= -1; --L) {
          CSegData* piece = SplitToChar(&seg, buffer, L, R, g, 1);
          if (!piece) continue;
          IsSmallStickedSeg(&seg, piece, L, R);
          IsDisConnected(boxes, L, R);
          IsBigDisConnected(&seg, boxes, L, R, g);
          MeasureSeg(&seg, piece, L, R, boxes, g);
          int wide = 0;
          PermuteSeg_n(&seg, piece, cands, candCount, candLefts, &wide, g);
          PermuteSeg_i(&seg, piece, L, R, cands, candCount, candLefts, g);
          PermuteSeg_k(&seg, piece, L, cands, candCount, candLefts, g);
          PermuteSeg_b_k(&seg, piece, L, R, cands, candCount, candLefts, g);
          PermuteSeg_o(&seg, piece, cands, candCount, candLefts, g);
          PermuteSeg_p(&seg, piece, L, cands, candCount, candLefts, g);
          PermuteSeg_h(&seg, piece, L, R, boxes, cands, candCount, candLefts, g);
          PermuteSeg_rf(&seg, piece, cands, candCount, candLefts, g);
          PermuteSeg_y(&seg, piece, cands, candCount, candLefts, g);
          PermuteSeg_x(piece, cands, candCount, g);
          PermuteSeg_g(piece, boxes, cands, candCount, candLefts);
          PermuteSeg_l(&seg, piece, L, R);
          PermuteSeg_v(&seg, piece, L, R, cands, candCount, candLefts, g);
          OUT_PUT alt;
          // The u and m rules share alt and altIndex, so whatever the first leaves there reaches
          // the second. The mark list is freed once both have run.
          OUT_PUTInit(&alt);
          int altIndex = -2;
          PermuteSeg_u(&seg, piece, L, cands, candCount, candLefts, &alt, &altIndex, g);
          PermuteSeg_m(&seg, piece, L, R, boxes, cands, candCount, candLefts, &alt, &altIndex, buffer, g);
          free(alt.markList);
          PermuteSeg_d(&seg, piece, L, R, cands, candCount, candLefts, buffer, g);
          PermuteSeg_w(&seg, piece, L, R, cands, candCount, candLefts, buffer, g);
          PermuteSeg_a(&seg, piece, L, cands, candCount, candLefts, buffer, g);
          PermuteSeg_t(&seg, piece, cands, candCount, L, candLefts, buffer, g);
          PermuteSeg_U2dot(&seg, piece, L, R, cands, candCount, candLefts, buffer, g);
          PermuteSeg_0x9C(&seg, piece, L, R, boxes, cands, candCount, candLefts, buffer, g);
          IsReliableSeg(&seg, piece, L, g);
          // The piece joins the candidates only after the rules have run, so each piece is
          // compared with narrower ones and never with itself. It is copied over before it is
          // deleted, and entry 0 is the narrowest.
          OUT_PUTInit(&cands[candCount]);
          OUT_PUTAssign(&cands[candCount], *piece);
          candLefts[candCount++] = L;
          DeleteCSegData(piece);
        }
        // Only in the first round do the candidates end at the right edge.
        if (R == lines)
          for (int b = 0; b < candCount; ++b) Is_rn(&seg, lines, cands, b, candLefts, buffer, g);
      }
      // The loop frees a round's lists at the start of the next one, which leaves the last round's
      // to be freed here.
      for (int k = 0; k < candCount; ++k) free(cands[k].markList);
      // One piece a strip, left to right, some of them rejected; the index lists in acceptance order.
      int lefts[10], rights[10], dotFlags[6];
      // Strips are made from right to left and inserted at the front, so pieces reads left to
      // right while lefts and rights keep the order of making. With two lines, pieces holds (-1,
      // 0), (0, 1), (1, 2) and lefts holds 1, 0, -1.
      for (int k = lines; k >= 0; --k) {
        CSegData* piece = SplitToChar(&seg, buffer, k - 1, k, g, 1);
        if (!piece) continue;
        SplitMeasure(piece, g, 1, 1);
        // Has to follow SplitMeasure so that the forced value replaces the measured one.
        if (in.Next() & 1) piece->measure = 100;
        if (!ArrayInsertAt(&pieces, 0, piece)) {
          DeleteCSegData(piece);
          // Skipping the strip here keeps the index lists the same length as pieces.
          continue;
        }
        lefts[pieces.nSize - 1] = k - 1;
        rights[pieces.nSize - 1] = k;
      }
      // dotFlags has no initial value, so CheckDot has to run before CheckInsertDot reads it.
      CheckDot(dotFlags, &seg, pieces, lefts, rights, buffer, g);
      TryRecogRejectSeg(&seg, pieces, lefts, buffer, g);
      CheckInsertDot(dotFlags, pieces, buffer, g);
      // The split frees the cut lines on every path.
      ENG20Array split;
      if (ArrayInit(&split, 50, 50)) {
        // The input may have set this flag above; the whole split is run with it off.
        g->segmentationFlag = 0;
        SplitSegR2L(&seg, split, g);
        // Cut lines still attached after the split stop the run at once.
        if (seg.splitLines) __builtin_trap();
        for (int i = 0; i < split.nSize; ++i) DeleteCSegData((CSegData*)split.pData[i]);
        ArrayTerm(&split);
      }
    }
  }
  for (int i = 0; i < pieces.nSize; ++i) DeleteCSegData((CSegData*)pieces.pData[i]);
  ArrayTerm(&pieces);
  g->wordComponents = nullptr;
  FreeMarks(marks);
  memcpy(g->languageLoaded + 102, languages, sizeof(languages));
  free(boxes);
  free(buffer);
  // The segment itself is on the stack, so only its contents are released, unlike the pieces,
  // which go through DeleteCSegData.
  CSegDataTerm(&seg);
  return 0;
}
