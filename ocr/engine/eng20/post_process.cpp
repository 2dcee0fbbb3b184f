// The post-processing driver: per word the measuring of positions and reference lines (one-letter
// words measured with their neighbour, case smoothed and lines inherited from the left) and the word
// rules, per line the field and line rules and the region's quality counts, then the overlapping
// lines, the line boxes and the leading spaces.
#include <stdlib.h>

#include "field_rules.h"
#include "line_rules.h"
#include "post_process.h"
#include "word_recognition.h"
#include "word_rules.h"

namespace {

// Word flags: case class 32 / 64 of the measure, reference lines found or inherited, third round.
const uint32_t kClass32 = 0x20, kClass64 = 0x40, kHasLines = 0x80, kThirdRound = 0x400;
// The position buffer grows in steps of this many records.
const int kBufferStep = 128;
// The most blank cells put before a line's first word.
const int kMaxSpaceCells = 100;

int Height(const _engrect& b) { return b.bottom - b.top + 1; }

_charinfo* LastChar(_wordinfo* w) {
  _charinfo* c = w->chars;
  while (c && c->next) c = c->next;
  return c;
}

// The field rule of the call's kind and the line rules, in the driver's order.
void LineRules(_lineinfo* l, _charPosinfo** buf, int* capacity, TGlobalData* g) {
  if (g->recogMode == 1) PostProc_EmailField(l, g);
  else if (g->recogMode == 3) PostProc_WWWField(l, g);
  else if (g->recogMode == 2) PostProc_DigitalField(l);
  if (g->extraWordRules) PostProc_FirstCapInWord(l, g);
  PostProc_WordsInLine(l, g);
  PostProc_CapInLine(l, g);
  PostProc_CheckSymbol(l, buf, capacity, g);
  PostProc_CompondSymbol(l, g);
  PostProc_AdjustCharValInLine(l, g);
}

// One-letter words are measured together with their right neighbour when it stands close.
bool Pairs(const _wordinfo* w, const _wordinfo* n, const TGlobalData* g) {
  if (!n || n->charCount <= 0 || !n->chars || !w->chars) return false;
  const int h = Height(w->box) > Height(n->box) ? Height(w->box) : Height(n->box);
  if (n->box.left - w->box.right >= 2 * h) return false;
  if (w->charCount == 1 && w->flags == 0 && g->representativeChar[w->chars->code[0] & 0xFF] != 'l') return true;
  return n->charCount == 1 && g->representativeChar[n->chars->code[0] & 0xFF] != 'l';
}

// The reference record of the word measured before, for the next word of the line.
struct Previous {
  uint8_t caseClass = 16;
  _baseline record;
  int count = 0;
};

// Moves a word of class 64 to class 32 when its neighbour on the left speaks for a capital start.
void SmoothCase(_wordinfo* w, const Previous& prev, TGlobalData* g) {
  if (g->wordCaseClass != 64 || !w->chars) return;
  bool capital = prev.caseClass == 32;
  if (!capital && prev.count > 0 && (prev.record.evidence & 1)) {
    const _baseline& b = prev.record;
    int t = (b.line[2] - b.line[0]) / 8;
    if (t < 2) t = 2;
    const _charinfo* first = w->chars;
    capital = abs(first->box.bottom - b.line[2]) <= t && b.line[0] - first->box.top > t;
  }
  if (!capital) return;
  w->flags = (w->flags & ~kClass64) | kClass32;
  g->wordCaseClass = 32;
}

// The measuring and the word rules of one word or of a pair; returns the last word handled, or null
// when the position buffer cannot grow.
_wordinfo* MeasureWords(_wordinfo* w, Previous& prev, _charPosinfo** buf, int* capacity, TGlobalData* g) {
  g->wordPosScratch = 0;
  _wordinfo* n = w->next;
  const bool joined = Pairs(w, n, g);
  _charinfo* last = joined ? LastChar(w) : nullptr;
  // Neither rule of the pair reaches across the gap between the two words, so each is read on its own.
  PostProc_Percent(w, g);
  if (joined) {
    PostProc_Percent(n, g);
    PostProc_Percent(w, g);
    PostProc_Percent(n, g);
    last = LastChar(w);
  }
  const int ownNow = w->charCount;
  _baseline groups[10];
  for (_baseline& b : groups) BaselineReset(&b);
  int nBase = 0, second = -1;
  const int total = ownNow + (joined ? n->charCount : 0);
  if (!GrowBuffer(buf, capacity, total)) return nullptr;
  if (joined && last) {
    w->charCount = (int16_t)total;
    last->next = n->chars;
  }
  const int count = PostProc_InitCharPos(*buf, w, g);
  PostProc_GetCharPos(*buf, count, g);
  PostProc_GetWordBaseLine(w, *buf, count, groups, nBase, second, g);
  SmoothCase(w, prev, g);
  const uint8_t measured = g->wordCaseClass;
  if (nBase == 0 && prev.count == 1) {
    groups[0] = prev.record;
    nBase = 1;
    w->flags |= kHasLines;
  }
  const int ownRecords = joined && last ? (ownNow < count ? ownNow : count) : count;
  if (joined && last) {
    w->charCount = (int16_t)ownNow;
    last->next = nullptr;
    n->flags |= w->flags;
  }
  PostProc_WordRules(w, *buf, ownRecords, groups, nBase, second, g);
  if (joined) PostProc_WordRules(n, *buf + ownRecords, count - ownRecords, groups, nBase, second, g);
  prev.caseClass = measured;
  prev.record = groups[0];
  prev.count = nBase;
  return joined ? n : w;
}

// The width of one blank cell before a line's first word: letter widths averaged over the word.
int CellWidth(const _wordinfo* w, const TGlobalData* g) {
  if (w->charCount <= 0) return 0;
  int sum = 0;
  const int wordHalf = Height(w->box) - Height(w->box) / 2;
  for (const _charinfo* c = w->chars; c; c = c->next) {
    const int code = c->code[0] & 0xFF, h = Height(c->box);
    if (g->dottedClass[code]) sum += wordHalf;
    else if (g->xHeightClass[code]) sum += h;
    else if (g->tallClass[code] || g->descenderClass[code]) sum += h - h / 2;
    else sum += wordHalf;
  }
  return sum / w->charCount;
}

// Widens the line's top and bottom over its words.
void WidenOverWords(_lineinfo* l) {
  for (const _wordinfo* w = l->words; w; w = w->next) {
    if (w->box.top < l->box.top) l->box.top = w->box.top;
    if (w->box.bottom > l->box.bottom) l->box.bottom = w->box.bottom;
  }
}

void LeadingSpaces(_regioninfo* regions, const TGlobalData* g) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) {
      l->box.left = r->box.left;
      _wordinfo* first = l->words;
      if (!first) continue;
      first->spaceCount = 0;
      l->box.top = first->box.top;
      l->box.bottom = first->box.bottom;
      WidenOverWords(l);
      if (first->box.left - l->box.left <= 3 || !first->chars) continue;
      const int unit = CellWidth(first, g);
      if (unit < 5) continue;
      const int cells = (first->box.left - l->box.left) / unit;
      first->spaceCount = (int16_t)(cells < kMaxSpaceCells ? cells : kMaxSpaceCells);
    }
}

}  // namespace

int GrowBuffer(_charPosinfo** buf, int* capacity, int need) {
  if (need <= *capacity) return 1;
  const int excess = need - *capacity;
  const int cap = *capacity + kBufferStep + (excess + kBufferStep - 1) / kBufferStep * kBufferStep;
  _charPosinfo* grown = (_charPosinfo*)calloc((size_t)cap, sizeof(_charPosinfo));
  if (!grown) return 0;
  free(*buf);
  *buf = grown;
  *capacity = cap;
  return 1;
}

_regionstyle* ENG20_PostProcess(_regioninfo* regions, TGlobalData* g) {
  if (!g || !regions) return nullptr;
  int capacity = kBufferStep;
  _charPosinfo* buf = (_charPosinfo*)calloc((size_t)capacity, sizeof(_charPosinfo));
  if (!buf) return nullptr;
  _regionstyle* head = nullptr;
  _regionstyle** tail = &head;
  for (_regioninfo* r = regions; r; r = r->next) {
    _regionstyle* s = (_regionstyle*)malloc(sizeof(_regionstyle));
    if (!s) {
      DeleteRGNSTYLE(head);
      free(buf);
      return nullptr;
    }
    RGNSTYLEInit(s);
    *tail = s;
    tail = &s->next;
  }
  _regionstyle* style = head;
  for (_regioninfo* r = regions; r; r = r->next, style = style->next) {
    int words = 0, marked = 0;
    g->previousLine = nullptr;
    for (_lineinfo* l = r->lines; l; g->previousLine = l, l = l->next) {
      g->currentLine = l;
      Previous prev;
      for (_wordinfo* w = l->words; w;) {
        _wordinfo* handled = MeasureWords(w, prev, &buf, &capacity, g);
        if (!handled) {
          g->currentLine = nullptr;
          g->previousLine = nullptr;
          free(buf);
          return head;
        }
        w = handled->next;
      }
      LineRules(l, &buf, &capacity, g);
      PostProc_ComputeQuality(style, l, g);
      PostProc_CandiInChar(l, &words, &marked);
    }
    if (words < 4 * marked) style->flags |= 4;
  }
  // The overlap pass may free the last line: no later pass may find it through the record.
  g->currentLine = nullptr;
  g->previousLine = nullptr;
  PostProc_CheckOverlapLine(regions);
  LeadingSpaces(regions, g);
  free(buf);
  return head;
}

void PostProc_Line(_lineinfo* line, _charPosinfo** buffer, int run, int* capacity, TGlobalData* g) {
  if (!line || !g || !buffer || !capacity) return;
  if (run) {
    // The word chain measures marks against the line it runs on.
    _lineinfo* const outer = g->currentLine;
    _lineinfo* const before = g->previousLine;
    g->currentLine = line;
    g->previousLine = nullptr;
    for (_wordinfo* w = line->words; w; w = w->next)
      if (w->flags & kThirdRound) PostProc_Word(w, *buffer, *buffer ? *capacity : 0, g);
    LineRules(line, buffer, capacity, g);
    int words = 0, marked = 0;
    PostProc_CandiInChar(line, &words, &marked);
    g->currentLine = outer;
    g->previousLine = before;
  }
  WidenOverWords(line);
}
