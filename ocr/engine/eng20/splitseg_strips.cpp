// The geometric tests on the trial pieces of the letter splitting (strip boxes, sticked specks, gaps),
// and the passes over the finished pieces: which marks stand alone, and the retry of rejected pieces.
#include <stdlib.h>

#include "eng20_engine.h"
#include "splitseg.h"
#include "splitseg_common.h"
#include "word_recognition.h"

namespace {

const tagENG20RECT kEmptyStrip = {ENG20_EMPTY_STRIP_LEFT, -1, -1, -1};

CSegData* PieceAt(ENG20Array& pieces, int j) { return (CSegData*)pieces.pData[j]; }

ENG20BlockIndex* MarkAt(TGlobalData* g, int i) { return (ENG20BlockIndex*)g->wordComponents->pData[i]; }

int MarkTotal(TGlobalData* g) { return g && g->wordComponents ? g->wordComponents->nSize : 0; }

int Middle(const tagENG20RECT& b) { return (b.top + b.bottom) / 2; }

// The next strip after f, up to R, that holds ink; -1 when there is none or strip f itself is empty.
int NextInkStrip(tagENG20RECT* boxes, int f, int R) {
  if (boxes[f].top == -1) return -1;
  for (int k = f + 1; k <= R; ++k)
    if (boxes[k].top != -1) return k;
  return -1;
}

}  // namespace

void GetBlockRect(CSegData* seg, tagENG20RECT* boxes) {
  if (!boxes) return;
  const int n = SplitLineCount(seg), rows = seg->box.bottom - seg->box.top + 1;
  const int last = min(seg->box.right - seg->box.left, seg->width - 1);
  for (int i = 0; i <= n; ++i) {
    tagENG20RECT b = kEmptyStrip;
    bool ink = false;
    for (int y = 0; y < rows && seg->pixels; ++y) {
      int a = i == 0 ? 0 : GetSplitLine(seg, i - 1)->rightEdge[y];
      int e = i == n ? last : GetSplitLine(seg, i)->leftEdge[y];
      a = max(a, 0);
      e = min(e, last);
      if (e < a) continue;
      const uint8_t* row = seg->pixels + (size_t)y * seg->width;
      int first = a, end = e;
      while (first <= e && !row[first]) ++first;
      if (first > e) continue;
      while (!row[end]) --end;
      if (!ink) {
        b = tagENG20RECT{(int16_t)first, (int16_t)y, (int16_t)end, (int16_t)y};
        ink = true;
      }
      b.left = (int16_t)min(b.left, first);
      b.right = (int16_t)max(b.right, end);
      b.bottom = (int16_t)y;
    }
    boxes[i] = b;
  }
}

int IsSmallStickedSeg(CSegData* seg, CSegData* piece, int L, int R) {
  if (!IsConnectedSegPoint(seg, R) || !IsConnectedSegPoint(seg, L)) return 0;
  const int S = seg->inkBottom - seg->inkTop;
  const int inkH = piece->inkBottom - piece->inkTop + 1, w = piece->box.right - piece->box.left + 1;
  // Both ink rows on the word image: a piece keeps its segment's box top, so this is the plain difference.
  const int segBottom = seg->box.top + seg->inkBottom, pieceTop = piece->box.top + piece->inkTop;
  return 4 * inkH < S && 4 * w < S && 3 * (segBottom - pieceTop) < S ? 1 : 0;
}

int IsDisConnected(tagENG20RECT* boxes, int L, int R) {
  const int f = L + 1, k = NextInkStrip(boxes, f, R);
  return k >= 0 && boxes[f].right + 2 < boxes[k].left ? 1 : 0;
}

int IsBigDisConnected(CSegData* seg, tagENG20RECT* boxes, int L, int R, TGlobalData* g) {
  if (!(L + 1 < R) || IsConnectedSegPoint(seg, L + 1)) return 0;
  const int f = L + 1, k = NextInkStrip(boxes, f, R);
  if (k < 0) return 0;
  const int gap = boxes[k].left - boxes[f].right;
  const int Hb = g->wordInkBox[1] - g->wordInkBox[0] + 1;
  // Words whose look-alikes are merged are read loosely: they need a wider gap to end the scan.
  if (!g->italicLine && gap > min(3, Hb / 5)) return 1;
  return gap > min(5, Hb / 3) ? 1 : 0;
}

void CheckDot(int* dotFlags, CSegData* seg, ENG20Array& pieces, int* lefts, int* rights, uint8_t* buffer,
              TGlobalData* g) {
  const int M = MarkTotal(g), N = pieces.nSize;
  for (int i = 0; i <= M; ++i) dotFlags[i] = 0;
  if (N == 0 || M == 0) return;
  // Low marks: a mark below the middle of the piece it starts in (or of the next one) stands alone,
  // unless the piece has ink right of it in the same rows (the mark is then part of that letter).
  for (int i = 0; i < M; ++i) {
    ENG20BlockIndex* c = MarkAt(g, i);
    if (c->used) continue;
    int j = -1;
    for (int k = 0; k < N; ++k)
      if (PieceAt(pieces, k)->box.left < c->box.left) j = k;
    if (j < 0) continue;
    const tagENG20RECT q = PieceAt(pieces, j)->box;
    const tagENG20RECT p = PieceAt(pieces, j + 1 < N ? j + 1 : j)->box;
    if (c->box.left < q.right) {
      if (!(c->box.top < q.bottom && c->box.bottom > Middle(q))) continue;
      dotFlags[i] = 1;
      CSegData* cut = SplitToChar(seg, buffer, lefts[N - 1 - j], rights[N - 1 - j], g, 1);
      if (!cut) break;
      const int rows = cut->box.bottom - cut->box.top + 1;
      const int y0 = max(0, c->box.top - q.top - 2), y1 = min(c->box.bottom - q.top, rows - 1);
      const int x0 = max(0, c->box.right + 1 - q.left), x1 = min(q.right - q.left - 1, cut->width - 1);
      for (int y = y0; y <= y1 && dotFlags[i]; ++y)
        for (int x = x0; x <= x1; ++x)
          if (cut->pixels[(size_t)y * cut->width + x] == 255) {
            dotFlags[i] = 0;
            break;
          }
      DeleteCSegData(cut);
    } else if (c->box.top < p.bottom && c->box.bottom > Middle(p)) {
      dotFlags[i] = 1;
    }
  }
  // High marks: a mark over the left edge of an italic letter, standing clear of the letter before it.
  for (int i = 0; i < M; ++i) {
    ENG20BlockIndex* c = MarkAt(g, i);
    if (c->used) continue;
    int j = -1;
    for (int k = 0; k < N && j < 0; ++k)
      if (PieceAt(pieces, k)->box.right >= c->box.right) j = k;
    if (j < 0) continue;
    CSegData* q = PieceAt(pieces, j);
    if (c->box.left <= q->box.left && q->box.left <= c->box.right && (q->attr[0] & 1) &&
        c->box.bottom < Middle(q->box) &&
        (j == 0 || q->box.left - PieceAt(pieces, j - 1)->box.right > (c->box.right - c->box.left + 1) / 2))
      dotFlags[i] = 1;
  }
}

void CheckInsertDot(int* dotFlags, ENG20Array& pieces, uint8_t* buffer, TGlobalData* g) {
  const int M = MarkTotal(g);
  if (pieces.nSize == 0 || M == 0) return;
  for (int i = 0; i < M; ++i) {
    ENG20BlockIndex* c = MarkAt(g, i);
    if (c->used) continue;
    const int N = pieces.nSize;
    int j = 0;
    while (j < N && PieceAt(pieces, j)->box.left < c->box.left) ++j;
    if (j == 0) continue;
    const tagENG20RECT q = PieceAt(pieces, j < N ? j : N - 1)->box;
    if (!(c->box.top < q.bottom && c->box.bottom > Middle(q) && dotFlags[i])) continue;
    CSegData* dot = (CSegData*)malloc(sizeof(CSegData));
    if (!dot) return;
    CSegDataInit(dot);
    dot->box = c->box;
    SetPunctuation(dot, '.');
    dot->dist[0] = 400;
    dot->inkTop = 0;
    dot->inkBottom = (int16_t)(c->box.bottom - c->box.top);
    if (GetData_Dot(dot, *c, buffer) && Is_Comma(dot)) dot->code[0] = ',';
    if (!ArrayInsertAt(&pieces, j, dot)) DeleteCSegData(dot);
    c->used = 1;  // a dot that could not be inserted is not offered again
  }
}

namespace {

// Reading of a merged run that is mark-sized: a low mark may take the word's marks (a colon or
// semicolon), a high one is an apostrophe, a dot or a dash.
void ReadMergedMark(CSegData* seg, CSegData* r, int L, int R, ENG20Array& pieces, int next, int* lefts,
                    TGlobalData* g) {
  const int N = pieces.nSize, h = r->inkBottom - r->inkTop;
  SetPunctuation(r, '.');
  SetTouchFlag(seg, r, L, R, g);
  OUT_PUT saved = SaveReading(r);
  if ((seg->inkTop + seg->inkBottom) / 2 < r->inkTop) {
    JoinMarks(seg, r, L, R, g, 1, 0);
  } else {
    if (next < N && IsConnectedSegPoint(seg, lefts[N - 1 - next])) {
      CSegData* n = PieceAt(pieces, next);
      n->attr[0] = (int16_t)(n->attr[0] | 0x300);
    }
    int code = r->inkTop < seg->inkTop + (seg->inkBottom - seg->inkTop) / 2 ? '\'' : '.';
    if (h + 1 < r->box.right - r->box.left - 1) code = '-';
    SetPunctuation(r, code);
  }
  DropSaved(r, saved);
}

// Recognition of a merged run, with the word's marks tried for the letters that carry one.
void ReadMergedLetter(CSegData* seg, CSegData* r, int L, int R, TGlobalData* g) {
  SplitMeasure(r, g, 0, 1);
  SetTouchFlag(seg, r, L, R, g);
  OUT_PUT saved = SaveReading(r);
  const int c0 = BestCode(r), k0 = ClassOf(g, c0);
  const bool tryDots = k0 == 'v' || k0 == 'l' || k0 == '!' || k0 == ')' || k0 == '.' || k0 == 'J' ||
                       k0 == '[' || k0 == ']' || k0 == 'z' || c0 == 'L' || c0 == 'i' || c0 == 'j' ||
                       (c0 == 'd' && r->dist[0] >= 41) || r->measure >= 51;
  if (tryDots && JoinMarks(seg, r, L, R, g, 0, 1) > 0) {
    bool ended = false;
    if (c0 == 'd') {
      if (BestCode(r) == 'a') r->measure = (int16_t)(r->measure / 2);
      else RestoreReading(r, saved);
    } else if (k0 == 'v') {
      if (ClassOf(g, BestCode(r)) == 'y') r->measure = (int16_t)(r->measure / 2);
      else RestoreReading(r, saved);
    } else if (c0 == 'L') {
      if (ClassOf(g, BestCode(r)) == 'i') {
        r->measure = (int16_t)(r->measure / 2);
      } else {
        RestoreReading(r, saved);
        ended = true;
      }
    }
    if (!ended && r->markMerged) {
      DelDot(r, g);
      if (saved.measure < 200 && r->measure >= 61 && r->measure > saved.measure + 35) RestoreReading(r, saved);
    }
  }
  DropSaved(r, saved);
}

}  // namespace

void TryRecogRejectSeg(CSegData* seg, ENG20Array& pieces, int* lefts, uint8_t* buffer, TGlobalData* g) {
  const int n = SplitLineCount(seg);
  const int gapFlag = g->segmentationFlag;
  for (int i = 0; i < pieces.nSize; ++i) {
    const int N = pieces.nSize;
    auto leftOf = [&](int j) { return lefts[N - 1 - j]; };
    if (PieceAt(pieces, i)->measure != 100) continue;
    int s = i, e = i;
    while (e + 1 < N && PieceAt(pieces, e + 1)->measure == 100 && (IsConnectedSegPoint(seg, leftOf(e + 1)) || gapFlag))
      ++e;
    if (i > 0) {
      CSegData* q = PieceAt(pieces, i - 1);
      const int c = BestCode(q);
      if (IsPunct(g, c) || ClassOf(g, c) == 'l') {
        if (IsConnectedSegPoint(seg, leftOf(i)) || (gapFlag && PieceAt(pieces, i)->box.left - q->box.right < 4))
          s = i - 1;
      }
    }
    if (e + 1 < N) {
      CSegData* q = PieceAt(pieces, e + 1);
      const int c = BestCode(q);
      if (IsPunct(g, c) && c != '-' && c != '/' && q->box.left - PieceAt(pieces, e)->box.right < 4 &&
          (IsConnectedSegPoint(seg, leftOf(e + 1)) || gapFlag))
        ++e;
    }
    const int L = leftOf(s), R = e + 1 < N ? leftOf(e + 1) : n;
    CSegData* r = SplitToChar(seg, buffer, L, R, g, 1);
    if (!r) return;
    const int T = max(6, g->wordPixelsHeight / 4), h = r->inkBottom - r->inkTop;
    if (r->box.right - r->box.left < T && h + 2 < T) ReadMergedMark(seg, r, L, R, pieces, e + 1, lefts, g);
    else if (h < T && 1.8 * (h + 1) <= r->box.right - r->box.left + 1) {
      SetPunctuation(r, '-');
      SetTouchFlag(seg, r, L, R, g);
    } else {
      ReadMergedLetter(seg, r, L, R, g);
    }
    r->dist[0] = 400;
    r->attr[0] = (int16_t)(r->attr[0] | 0x300);
    if (r->count == 0 || (r->measure >= 201 && r->box.bottom - r->box.top < 4 * (r->box.right - r->box.left + 1))) {
      r->code[0] = '~';
      r->count = 1;
    }
    // The merged piece goes in before the pieces it replaces leave, so a failed insertion keeps them.
    if (!ArrayInsertAt(&pieces, s, r)) {
      DeleteCSegData(r);
      continue;
    }
    for (int k = s; k <= e; ++k) {
      DeleteCSegData(PieceAt(pieces, s + 1));
      ArrayRemoveAt(&pieces, s + 1);
    }
    // The pieces from s leftwards were accepted after e: their left indexes move down with the count.
    for (int k = N - 1 - s; k <= N - 1; ++k) lefts[k - (e - s)] = lefts[k];
  }
}
