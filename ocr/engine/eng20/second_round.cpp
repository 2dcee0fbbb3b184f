// The second recognition round of the Western engine: the suspect stretches of a freshly recognised
// word are labelled again, cut along the outline search's lines, read as a whole or split from right
// to left, their small marks judged, and put back into the word; the word's own reference lines for
// the round; and the cleaned page image that the region quality profile asks for.
#include <stdlib.h>
#include <string.h>

#include "char_positions.h"
#include "eng20_classifier.h"
#include "letter_split.h"
#include "second_round.h"
#include "word_recognition.h"

namespace {

int Width(const tagENG20RECT& b) { return b.right - b.left + 1; }

uint16_t Code(const CSegData* s) { return s->count > 0 ? s->code[0] : 0; }

// One reading: code, distance 2, measure 1 and a single candidate.
void ReadAs(CSegData* s, uint16_t code, uint16_t dist = 2, int16_t measure = 1) {
  s->code[0] = code;
  s->dist[0] = dist;
  s->attr[0] = 0;
  s->count = 1;
  s->measure = measure;
}

void Unreadable(CSegData* s) { ReadAs(s, '~', 200, s->measure); }

// '.' or ',' by the comma test.
uint16_t DotOrComma(CSegData* s) { return Is_Comma(s) ? ',' : '.'; }

// The reference height of the stretch: the word height, or less when the line metrics know better.
int ReferenceHeight(TGlobalData* g, int wordHeight) {
  int H = wordHeight;
  if (g->lineMetricState) {
    const int32_t* L = g->lineMetrics;
    int tall = L[2] != -2 && L[0] != -2 ? L[2] - L[0] + 1 : 0;
    int x = L[2] != -2 && L[1] != -2 ? (int)(1.5 * (L[2] - L[1] + 1)) : 0;
    int r = max(tall, x);
    if (r != 0) H = min(H, r);
  }
  return H;
}

// Two components, the second a dot wholly right of the first: "1." or "l." at a numbered line's start.
// An L's foot is joined to its stem, so the pair's template likeness to an 'L' is no reading of it;
// nor is a '1' or 'l' read for the pair (the period of "1.2" was lost in the one).
bool DotBesideStroke(const ENG20Array& components, int q) {
  if (components.nSize != 2) return false;
  const ENG20BlockIndex* a = (const ENG20BlockIndex*)components.pData[0];
  const ENG20BlockIndex* b = (const ENG20BlockIndex*)components.pData[1];
  const int dot = max(8, q);
  return b->box.left > a->box.right && b->box.right - b->box.left < dot && b->box.bottom - b->box.top < dot;
}

// The widest run of blank columns between the components of a stretch. The pieces a scan broke one
// letter into touch or stand a column or two apart; a run a third of the line's height wide is the gap
// between two letters or two words ("additional notes" had its "l n" read 'h').
int WidestBlankRun(const ENG20Array& components) {
  int widest = 0;
  int right = -1;  // the right edge of the ink met so far, left to right
  for (;;) {
    const ENG20BlockIndex* next = nullptr;
    for (int k = 0; k < components.nSize; ++k) {
      const ENG20BlockIndex* b = (const ENG20BlockIndex*)components.pData[k];
      if (b->box.left > right && (!next || b->box.left < next->box.left)) next = b;
    }
    if (!next) return widest;
    if (right >= 0) widest = max(widest, next->box.left - right - 1);
    for (bool grown = true; grown;) {
      grown = false;
      if (next->box.right > right) right = next->box.right;
      for (int k = 0; k < components.nSize; ++k) {
        const ENG20BlockIndex* b = (const ENG20BlockIndex*)components.pData[k];
        if (b->box.left <= right && b->box.right > right) {
          right = b->box.right;
          grown = true;
        }
      }
    }
  }
}

bool WellReadLetter(const CSegData* s) {
  const int c = Code(s);
  return s->count > 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && s->dist[0] < kRereadWellRead &&
         s->measure < kRereadWellRead;
}

// Whether a split gave pieces that all read worse than the whole letter read at distance wholeDist, one
// of them doubtfully (a piece without candidates reads worst).
bool PiecesReadWorse(const ENG20Array& pieces, int wholeDist) {
  if (pieces.nSize < 2) return false;
  bool doubtful = false;
  for (int i = 0; i < pieces.nSize; ++i) {
    const CSegData* p = (const CSegData*)pieces.pData[i];
    if (p->count > 0 && p->dist[0] <= wholeDist) return false;
    if (p->count == 0 || p->dist[0] >= kRereadDoubtful) doubtful = true;
  }
  return doubtful;
}

void DropAll(ENG20Array* pieces) {
  while (pieces->nSize > 0) {
    CSegData* p = (CSegData*)pieces->pData[pieces->nSize - 1];
    ArrayRemoveAt(pieces, pieces->nSize - 1);
    DeleteCSegData(p);
  }
}

}  // namespace

int SecRoundKeepWhole(CSegData* whole, int storedCount, int lineCount, int marks, int* byLetter) {
  *byLetter = 0;
  if (marks > 0) return 0;
  if (storedCount == 1 && lineCount == 0) return whole->count > 0;
  if (storedCount < 2) return 0;
  const int c = Code(whole), d = whole->count > 0 ? whole->dist[0] : 0x7FFF, m = whole->measure;
  bool accept;
  if (m < 30 && d < 80) {
    if (c == 'L' || c == 'd')
      accept = d < 40;
    else if (c == 'u' || c == 'J' || c == 'm' || c == 'n' || c == 'H' || (c >= 20 && c <= 25))
      accept = d < 30;
    else if (c == 'h')
      accept = true;
    else if (c == '"' || c == 'r' || c == 'W' || c == 'w')
      accept = false;
    else
      accept = true;  // any other reading stands by itself
  } else if (c == 'L' || c == 'd') {
    accept = d < 40;
  } else if (c == 'u' || c == 'J' || c == 'n' || c == 'm' || c == 'H' || c < 30) {
    accept = d < 30;
  } else if (c == 'h') {
    accept = m < 30;
  } else {
    accept = false;
  }
  *byLetter = accept ? 1 : 0;
  return accept ? 1 : 0;
}

namespace {

// The second round's last look at its result: small quotes, dots and commas by the height they stand at.
void JudgeMarks(ENG20Array* result, int H, int wordTop, int wordBottom, TGlobalData* g) {
  const int T = wordTop + (wordBottom - wordTop) / 4;
  for (int i = 0; i < result->nSize; ++i) {
    CSegData* s = (CSegData*)result->pData[i];
    if (s->count < 1) continue;
    const int c = s->code[0], inkH = s->inkBottom - s->inkTop;
    const bool dotLike = c == '.' || c == ',';
    if (!dotLike && c != '\'') continue;
    if (inkH + 1 < H / 2) {
      const int top = g->wordRect[1] + s->box.top + s->inkTop;
      if (top >= T)
        s->code[0] = inkH < 6 || Width(s->box) + 2 >= inkH ? '.' : ',';
      else
        s->code[0] = '\'';
    } else if (dotLike) {
      s->code[0] = '.';
    }
  }
}

struct RoundWork {
  ENG20CNCRec rec;
  ENG20Array result;  // CSegData*, owned
  ENG20Array groups;  // the one group handed to result assembly
  CSegData* whole;
};

void FreeWork(RoundWork& w, TGlobalData* g) {
  if (w.whole) {
    bool inResult = false;
    for (int i = 0; i < w.result.nSize; ++i) inResult = inResult || w.result.pData[i] == w.whole;
    if (!inResult) DeleteCSegData(w.whole);
  }
  CSegDataArrayFreeItem(&w.result);
  ArrayTerm(&w.result);
  ArrayTerm(&w.groups);
  FreeCNCRec(&w.rec);
  FreeWordBuffers(g);
}

}  // namespace

int SecRoundSplit(CSegData* whole, ENG20Array& result, TGlobalData* g, ENG20SplitFn split) {
  if (split(whole, result, g)) {
    // The pieces stand for the whole, which its caller frees.
    return 0;
  }
  CheckMeasure(whole, g, 1, 0);
  if (ArrayAdd(&result, whole) < 0) return -1;
  return 1;
}

int WordRecSecRound(int index, _engrect box, char* out, _engrect wordBox, TGlobalData* g) {
  return WordRecSecRoundWith(index, box, out, wordBox, g, SplitSegR2L);
}

int WordRecSecRoundWith(int index, _engrect box, char* out, _engrect wordBox, TGlobalData* g, ENG20SplitFn split) {
  if (!g || !out || !g->suspectImages || index < 0 || index >= g->suspectImages->nSize) return 0;
  const int W = box.right - box.left + 1, Hs = box.bottom - box.top + 1;
  if (W < 1 || Hs < 1) return 0;
  g->wordInkBox[0] = (int16_t)(wordBox.top - box.top);
  g->wordInkBox[1] = (int16_t)(wordBox.bottom - box.top);
  g->wordInkBox[2] = (int16_t)(wordBox.left - box.left);
  g->wordInkBox[3] = (int16_t)(wordBox.right - box.left);

  RoundWork w;
  memset(&w, 0, sizeof(w));
  // Each exit frees the work and nulls the stretch's buffers in the engine record.
  auto done = [&](int n) {
    FreeWork(w, g);
    return n;
  };
  if (!ArrayInit(&w.result, 50, 50) || !ArrayInit(&w.groups, 50, 50) || !ArrayInit(&w.rec.components, 50, 50) ||
      !ArrayInit(&w.rec.marks, 50, 50) || !ArrayInit(&w.rec.spare, 50, 50))
    return done(0);

  uint8_t* image = (uint8_t*)g->suspectImages->pData[index];
  const size_t packed = (size_t)(W + 7) / 8 * (size_t)Hs;
  const int stored = image[packed];
  const uint8_t* narrow = image + packed + 1;
  if (stored > W + 2 || stored > ENG20_STRETCH_MAX_COMPONENTS || (stored >= 21 && W / stored < 5)) return done(0);

  const int wordHeight = wordBox.bottom - wordBox.top + 1;
  if (!GetBlocks(&w.rec, image, W, Hs, wordHeight / 4 + 1, g, 0) || w.rec.components.nSize >= 201) return done(0);
  const int nComp = w.rec.components.nSize;
  g->wordPixels = Convert(image, W, Hs, 1, nullptr, nullptr);
  const size_t convertBytes = (size_t)W * (size_t)Hs;
  g->convertBuffer = (uint8_t*)malloc(convertBytes < 16000 ? convertBytes : 16000);
  if (!g->wordPixels || !g->convertBuffer) return done(0);
  g->wordPixelsWidth = W;
  g->wordPixelsHeight = Hs;
  g->wordTop = g->wordInkBox[0];
  g->wordBottom = g->wordInkBox[1];
  g->wordComponents = &w.rec.marks;
  g->wordRect[0] = box.left;
  g->wordRect[1] = box.top;
  g->wordRect[2] = box.right;
  g->wordRect[3] = box.bottom;

  // The whole stretch, with the cut lines of every component merged into it.
  w.whole = (CSegData*)malloc(sizeof(CSegData));
  if (!w.whole) return done(0);
  CSegDataInit(w.whole);
  ENG20BlockIndex* first = (ENG20BlockIndex*)w.rec.components.pData[0];
  w.whole->box = tagENG20RECT{first->box.left, 0, first->box.right, (int16_t)(Hs - 1)};
  for (int k = 1; k < nComp; ++k) {
    ENG20BlockIndex* b = (ENG20BlockIndex*)w.rec.components.pData[k];
    w.whole->box.left = (int16_t)min(w.whole->box.left, b->box.left);
    w.whole->box.right = (int16_t)max(w.whole->box.right, b->box.right);
  }
  if (!InitMem(w.whole, nullptr)) return done(0);
  g->splitLineCount = 0;
  const bool flagsUsable = stored == nComp;
  for (int k = 0; k < nComp; ++k) {
    ENG20BlockIndex* b = (ENG20BlockIndex*)w.rec.components.pData[k];
    CSegData part;
    CSegDataInit(&part);
    part.box = b->box;
    if (!InitMem(&part, nullptr)) {
      CSegDataTerm(&part);
      return done(0);
    }
    GetAdjustData(&part, *b, 0);
    GetSplitPoint(&part, 0, flagsUsable && narrow[k] ? 0 : 1, g);
    AddSplitLineArray(w.whole, &part, g);
    CSegDataTerm(&part);
  }
  for (int k = 0; k < nComp; ++k) GetAdjustDataFrOrg(w.whole, *(ENG20BlockIndex*)w.rec.components.pData[k], 0, 0, g);
  w.whole->inkTop = 0;
  w.whole->inkBottom = (int16_t)(Hs - 1);

  const int H = ReferenceHeight(g, wordHeight), q = H / 4;
  const int lines = g->splitLineCount;
  CSegData* whole = w.whole;
  bool kept = false;
  // The pieces of a split teach nothing: the right half of an italic 'a' reads as a confident 'z', and a
  // 'z' template learned from it turns every later 'a' of the page into "cz".
  bool splitPieces = false;
  if (nComp == 1) {
    const tagENG20RECT& cb = first->box;
    const int ch = cb.bottom - cb.top, cw = cb.right - cb.left;
    if (ch < max(6, q) && 1.8 * (ch + 1) <= cw + 1) {
      ReadAs(whole, '-');
      kept = true;
    } else if (cw < max(8, q) && ch < max(8, q)) {
      ReadAs(whole, DotOrComma(whole));
      kept = true;
    }
  }
  if (!kept) {
    CheckMeasure(whole, g, 1, 1);
    if (stored == 1 && lines == 0 && whole->count == 0) CheckMeasure(whole, g, 0, 1);
    if (whole->count == 0 || g->markLevel[Code(whole) & 0xFF] == 1) {
      const int inkH = whole->inkBottom - whole->inkTop + 1, ww = Width(whole->box);
      if (ww < max(6, q) && inkH < max(6, q)) ReadAs(whole, inkH + 2 < ww ? '-' : DotOrComma(whole));
    }
    int letterRule;
    kept = SecRoundKeepWhole(whole, stored, lines, w.rec.marks.nSize, &letterRule) != 0;
    if (kept && (Code(whole) == 'L' || g->representativeChar[Code(whole) & 0xFF] == 'l') &&
        DotBesideStroke(w.rec.components, q))
      kept = false;
    if (kept && nComp > 1 && 3 * WidestBlankRun(w.rec.components) >= H) kept = false;
    // A scan breaks a letter into pieces that touch or stand a column or two apart; pieces that stand
    // wider apart and read as one letter only doubtfully are letters of their own (the "l)" of
    // "commercial)" read 'D' at 41, four blank columns between the l and the bracket).
    if (kept && nComp > 1 && whole->count > 0 && whole->dist[0] >= kRereadWellRead &&
        WidestBlankRun(w.rec.components) > 2)
      kept = false;
    if (kept && letterRule) {
      if (whole->count == 0)
        Unreadable(whole);
      else
        whole->attr[0] = (int16_t)(whole->attr[0] | 64);
    }
    if (kept) RefreshBaseLine(whole, g);
  }
  if (kept) {
    if (ArrayAdd(&w.result, whole) < 0) return done(0);
  } else {
    const int inkH = whole->inkBottom - whole->inkTop + 1, ww = Width(whole->box);
    const int lineCount = whole->splitLines ? whole->splitLines->nSize : 0;
    if (2 * ww / inkH < w.rec.marks.nSize && lineCount > max(50, 4 * ww / inkH)) {
      Unreadable(whole);
      if (ArrayAdd(&w.result, whole) < 0) return done(0);
    } else {
      const bool wellRead = nComp == 1 && stored == 1 && WellReadLetter(whole);
      const uint16_t wholeCode = Code(whole);
      const int wholeDist = whole->count > 0 ? whole->dist[0] : 0;
      int r = SecRoundSplit(whole, w.result, g, split);
      if (r < 0) return done(0);
      if (r == 0 && wellRead && PiecesReadWorse(w.result, wholeDist)) {
        // A letter the split cut into pieces that all read worse than it: the cut was wrong.
        CheckMeasure(whole, g, 1, 1);
        if (Code(whole) == wholeCode && WellReadLetter(whole)) {
          DropAll(&w.result);
          RefreshBaseLine(whole, g);
          if (ArrayAdd(&w.result, whole) < 0) return done(0);
          r = 1;
        }
      }
      if (r == 0) {
        DeleteCSegData(w.whole);
        w.whole = nullptr;
        splitPieces = true;
      }
    }
  }
  JudgeMarks(&w.result, H, wordBox.top, wordBox.bottom, g);
  // A piece that nothing reads stands as '~': a character without candidates would be taken for a
  // stretch still waiting for this round.
  for (int i = 0; i < w.result.nSize; ++i)
    if (((CSegData*)w.result.pData[i])->count < 1) Unreadable((CSegData*)w.result.pData[i]);
  if (ArrayAdd(&w.groups, &w.result) < 0) return done(0);
  return done(GetResultWith(&w.groups, (_charinfo*)out, g, splitPieces ? 0 : 1));
}

int WordRecSuspectChar(_lineinfo* line, _wordinfo* word, char* out, TGlobalData* g, int measure) {
  if (!g) return 0;
  Change2Loose_Sector(g);
  if (!out || !word) return 0;
  g->currentLine = line;
  g->segmentationFlag = 0;
  if (measure) {
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
    g->lineMetricState = 0;
    g->italicLine = 0;
    _baseline lines;
    GetWordBaseLine(lines, word, g);
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = lines.line[i];
    g->lineMetricState = lines.evidence;
  }
  int index = 0;
  _charinfo* prev = nullptr;
  _charinfo** link = &word->chars;
  for (_charinfo* c = word->chars; c;) {
    _charinfo* next = c->next;
    if (c->count == 2 && c->code[1] == 0) {
      *link = next;
      free(c);
      --word->charCount;
      c = next;
      continue;
    }
    if (c->count > 0) {
      prev = c;
      link = &c->next;
      c = next;
      continue;
    }
    const int here = index++;
    auto unreadable = [&]() {
      c->count = 1;
      c->code[0] = '~';
      c->dist[0] = 200;
    };
    if (c->box.bottom - c->box.top >= 250) {
      unreadable();
      prev = c;
      link = &c->next;
      c = next;
      continue;
    }
    const int n = WordRecSecRound(here, c->box, out, word->box, g);
    if (n <= 0) {
      unreadable();
      prev = c;
      link = &c->next;
      c = next;
      continue;
    }
    _charinfo* found = (_charinfo*)out;
    if (prev && (prev->flags & 0x20)) c->flags |= 0x10;
    if (next && (next->flags & 0x10)) c->flags |= 0x20;
    for (int k = 0; k < n; ++k) {
      found[k].box.top = (int16_t)(found[k].box.top + c->box.top);
      found[k].box.bottom = (int16_t)(found[k].box.bottom + c->box.top);
      found[k].box.left = (int16_t)(found[k].box.left + c->box.left);
      found[k].box.right = (int16_t)(found[k].box.right + c->box.left);
    }
    found[0].flags |= c->flags & 0x10;
    found[n - 1].flags |= c->flags & 0x20;
    _charinfo *head = nullptr, *last = nullptr;
    int made = 0;
    for (; made < n; ++made) {
      _charinfo* copy = (_charinfo*)malloc(sizeof(_charinfo));
      if (!copy) break;
      *copy = found[made];
      copy->next = nullptr;
      if (last)
        last->next = copy;
      else
        head = copy;
      last = copy;
    }
    if (!head) {
      unreadable();
      return 0;
    }
    last->next = next;
    *link = head;
    free(c);
    word->charCount = (int16_t)(word->charCount + made - 1);
    prev = last;
    link = &last->next;
    c = next;
    if (made < n) return 0;
  }
  return 0;
}
