// When the reading of a trial piece of the letter splitting can be trusted, and whether an 'm' is an
// 'r' touching an 'n', told by the two white holes of the letter.
#include <stdlib.h>

#include "eng20_engine.h"
#include "splitseg.h"
#include "splitseg_common.h"
#include "word_recognition.h"

namespace {

const int kFrench = 103, kGerman = 104;

// Attribute bit 0 is the recogniser's italic style bit.
bool Italic(const OUT_PUT* r, int j) { return (r->attr[j] & 1) != 0; }

struct Judge {
  TGlobalData* g;
  CSegData* piece;
  int c, connected;
  // A French 'e' cut through ink on its left is often the body of an accented letter.
  int Accept() const { return g->languageLoaded[kFrench] && c == 'e' && connected ? 0 : 1; }
  int Reject() const { return !g->languageLoaded[kGerman] && c == 'i' ? Accept() : 0; }
  // An italic f cut through ink may be the left half of a ligature or a slashed pair.
  int FTest() const {
    if (c == 'f' && Italic(piece, 0) && connected)
      for (int j = 0; j < piece->count && j < 10; ++j) {
        const int cc = piece->code[j];
        if ((ClassOf(g, cc) == 'l' && Italic(piece, j)) || cc == '/' || (cc == 't' && Italic(piece, j))) return 0;
      }
    return Accept();
  }
  int Table() const {
    const int d = piece->dist[0], m = piece->measure;
    switch (c) {
      case 'L':
      case '7': return d < 40 ? Accept() : Reject();
      case 'J': return d >= 40 || connected ? Reject() : Accept();
      case 'r': return d >= 40 || Italic(piece, 0) ? Reject() : Accept();
      case 't': return d < 40 || !connected ? Accept() : Reject();
      case '4': return d < 40 || m < 10 ? Accept() : Reject();
      case 'T': return d < 40 || m < 10 ? Accept() : 0;
      case 'j': return m < 40 && piece->markMerged ? Accept() : Reject();
      case 'u': return connected ? Reject() : Accept();
      default: return Reject();
    }
  }
  int LetterA() const { return c == 'a' && !connected ? Accept() : Table(); }
};

}  // namespace

int IsReliableSeg(CSegData* seg, CSegData* piece, int L, TGlobalData* g) {
  if (piece->measure >= 40) return 0;
  const Judge j{g, piece, BestCode(piece), IsConnectedSegPoint(seg, L)};
  const int c = j.c, k = ClassOf(g, c), d = piece->dist[0];
  if (k == 'l') return d < 20 && !j.connected ? j.FTest() : j.Table();
  if (IsPunct(g, c)) return j.LetterA();
  if (k == 'e') {
    if (c == 'e') return j.Accept();
    return d < 20 ? j.FTest() : j.Table();
  }
  if (k == 'z' || k == 'n' || k == 'v' || OneOf(c, "47JLTaijmr")) return j.LetterA();
  if (c == 't' || c == 'u') return j.Table();
  if (c < '4' || c >= 's') return j.Accept();
  return j.FTest();
}

int FindHoleSeeds(const uint8_t* row, int x0, int x1, int seeds[4]) {
  int found = 0, x = x0;
  while (x <= x1) {
    if (row[x]) {
      ++x;
      continue;
    }
    // A run ends at x1 or before ink; from its second pixel on, so a lone white pixel takes the ink
    // pixel after it (and the white beyond that) along.
    const int start = x;
    int end = start + 1;
    if (end > x1) end = x1;
    else
      while (end < x1 && !row[end + 1]) ++end;
    if (found < 2) {
      seeds[2 * found] = start;
      seeds[2 * found + 1] = end;
      ++found;
    } else if (end - start > seeds[1] - seeds[0]) {
      // The two widest runs stay, in their order along the row.
      if (seeds[1] - seeds[0] < seeds[3] - seeds[2]) {
        seeds[0] = seeds[2];
        seeds[1] = seeds[3];
      }
      seeds[2] = start;
      seeds[3] = end;
    }
    x = end + 1;
  }
  return found;
}

namespace {

// Moves the ends of a hole's run onto the next row: a white end follows the white outwards, an ink end
// moves inwards to the first white pixel.
void MoveRun(const uint8_t* row, int width, int& a, int& b) {
  if (!row[a])
    while (a > 0 && !row[a - 1]) --a;
  else
    while (a < width - 1 && row[a]) ++a;
  if (!row[b])
    while (b < width - 1 && !row[b + 1]) ++b;
  else
    while (b > 0 && row[b]) --b;
}

}  // namespace

void GetHoleInfo(tagENG20RECT* box, int* area, CSegData* seg, int x0, int x1, int y) {
  *box = tagENG20RECT{(int16_t)x0, (int16_t)y, (int16_t)x1, (int16_t)y};
  *area = 0;
  const int w0 = x1 - x0 + 1, W = seg->width;
  auto rowAt = [&](int r) { return seg->pixels + (size_t)r * W; };
  auto widen = [&](int a, int b) {
    *area += b - a + 1;
    box->left = (int16_t)min(box->left, a);
    box->right = (int16_t)max(box->right, b);
  };
  auto tooWide = [&](int a, int b) { return b - a < 0 || b - a + 1 > 1.5 * w0; };
  int a = x0, b = x1;
  for (int r = y; r < seg->inkBottom; ++r) {
    widen(a, b);
    if (r + 1 >= seg->inkBottom) break;
    MoveRun(rowAt(r + 1), W, a, b);
    if (tooWide(a, b)) break;
    box->bottom = (int16_t)(r + 1);
  }
  a = x0;
  b = x1;
  for (int r = y; r > seg->inkTop;) {
    --r;
    MoveRun(rowAt(r), W, a, b);
    if (tooWide(a, b)) break;
    box->top = (int16_t)r;
    widen(a, b);
  }
}

int Is_rn(CSegData* seg, int R, OUT_PUT* cands, int b, int* lefts, uint8_t* buffer, TGlobalData* g) {
  if (b < 1) return 0;
  const OUT_PUT& m = cands[b];
  const int Lb = lefts[b];
  CSplitLine* nCut = nullptr;
  for (int k = 0; k < b && !nCut; ++k) {
    if (BestCode(&cands[k]) != 'n' || cands[k].dist[0] >= 100) continue;
    const int s = lefts[k];
    if (s < 0 || s >= SplitLineCount(seg)) continue;
    CSplitLine* line = GetSplitLine(seg, s);
    // Columns of the cut and of the candidate's box compared as stored.
    if (!(2 * (line->leftPartRight - m.box.left + 1) > m.box.right - line->rightPartLeft + 1)) continue;
    if (!(line->flags & 0x40) &&
        (line->lowerY - line->upperY > max(2, (m.inkBottom - m.inkTop + 1) / 4) || !(line->flags & 0x380)))
      continue;
    CSegData* part = SplitToChar(seg, buffer, Lb, s, g, 1);
    if (!part) return 0;
    SplitMeasure(part, g, 1, 1);
    if (BestCode(part) == 'r') nCut = line;
    DeleteCSegData(part);
  }
  if (!nCut) return 0;
  CSegData* whole = SplitToChar(seg, buffer, Lb, R, g, 1);
  if (!whole) return 0;
  const int y = (whole->inkTop + whole->inkBottom) / 2, w = whole->width;
  const uint8_t* row = whole->pixels + (size_t)y * w;
  int x0 = 0, x1 = w - 1;
  while (x0 < w && !row[x0]) ++x0;
  while (x1 >= 0 && !row[x1]) --x1;
  if (x0 >= w) {
    x0 = 0;
    x1 = w - 1;
  }
  int seeds[4];
  int result = 0;
  if (x1 >= x0 && FindHoleSeeds(row, x0, x1, seeds) == 2) {
    tagENG20RECT box1, box2;
    int area1, area2;
    GetHoleInfo(&box1, &area1, whole, seeds[0], seeds[1], y);
    GetHoleInfo(&box2, &area2, whole, seeds[2], seeds[3], y);
    const int H1 = box1.bottom - box1.top + 1, H2 = box2.bottom - box2.top + 1;
    const bool alike = 5 * area2 >= 4 * area1 && (10 * area2 >= 9 * area1 || !(nCut->flags & 0x80));
    if (!alike) {
      if (max(H1, H2) <= 1.2 * min(H1, H2)) result = 1;
      else if (5 * (abs(box2.bottom - box1.bottom) + 1) < max(H1, H2)) result = 1;
    }
  }
  DeleteCSegData(whole);
  return result;
}
