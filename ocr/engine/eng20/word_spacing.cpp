// Word spacing after recognition: the characters of each line are regrouped into words by the gaps
// between them, each gap corrected for the shapes around it; the second pass trims italic overhangs
// and measures the quotes of sloped lines along the slant before it decides, and gives the characters
// their boxes back afterwards.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "line_finding.h"
#include "post_process.h"

namespace {

const int kTallestSpacedLine = 500;  // lines taller than this keep their words
const int kMaxLeadingSpaces = 100;

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Width(const _charinfo* c) { return c->box.right - c->box.left; }
inline int Code(const _charinfo* c) { return c->code[0]; }
inline bool Italic(const _charinfo* c) { return (c->flags & 1) != 0; }
inline bool FixedPitch(const _charinfo* c) { return (c->flags & 4) != 0; }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
// Letters of code page 1252: ASCII, the accented letters from 0xC0 (but for the multiplication and
// division signs), and the few letters among 0x80..0x9F and 0xAA / 0xBA.
bool IsLetter(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F || c == 0x83 ||
         c == 0xAA || c == 0xBA;
}
bool ClassOne(int c) {
  return c == 'l' || c == 'I' || c == 'i' || c == '\'' || c == ',' || c == '.' || c == '1' || c == ':';
}
bool Thin(int c) { return c == 'l' || c == 'I'; }

void FreeChars(_charinfo* chars) {
  while (chars) {
    _charinfo* next = chars->next;
    free(chars);
    chars = next;
  }
}

// A fixed-pitch line sets every character in a cell of one pitch, and a space is a blank cell: two
// characters whose centres are less than 1.5 pitches apart are neighbours in a word however wide the
// blank between their inks (a narrow 'r' or 'i' leaves half a cell blank).
void KeepCellsTogether(_charinfo** order, int32_t* marks, int n) {
  const int32_t pitch = LineCellPitch(order, n);
  if (pitch <= 0) return;
  for (int i = 1; i < n; ++i) {
    const int32_t step = (order[i]->box.left + order[i]->box.right) - (order[i - 1]->box.left + order[i - 1]->box.right);
    if (marks[i] == 1 && 2 * step < 3 * pitch) marks[i] = 0;
  }
}

inline int RawGap(_charinfo* const* order, int i) { return order[i]->box.left - order[i - 1]->box.right; }
// Twice the distance of the centres of character i and the one before it.
inline int CentreStep(_charinfo* const* order, int i) {
  return (order[i]->box.left + order[i]->box.right) - (order[i - 1]->box.left + order[i - 1]->box.right);
}

// A word set in a fixed-pitch face inside a proportional line (a command or a file name in a manual's
// text) keeps its cells: its blanks are wider than the line's letter gaps, near its word spaces, and the
// spacing decision put spaces inside it ("n an o", "mc edit"). Five or more characters in a row whose
// centres step by one pitch (each step within an eighth of the first; a blank cell makes a step of two
// pitches) stand in one word when the run is set as cells are: its pitch wider than the line's usual
// letter step by an eighth and its blanks half as wide again as the line's letter gaps. Proportional
// letters step alike by chance, a space among them too; so a blank stays a space when it is three
// quarters of the line's usual word space or more, or half as wide again as the run's own blanks.
// The usual word space is taken over the spaces outside such runs: a line that holds a long file name
// has more false spaces in its cells than true ones between its words ("/u s r/s h ar e/d oc"), and
// their median was the cells' own blank. That measure is kept for runs whose blanks between joined
// characters are also half as wide again as the line's letter gaps, as every cell leaves a blank;
// proportional letters that step alike by chance ("of the i", two of its gaps true spaces) keep the
// word space of the whole line.
const int kLeastCellRun = 5;
int MedianOfGaps(_charinfo* const* order, const int32_t* marks, int n, int mark, bool steps,
                 const uint8_t* skip = nullptr) {
  int* values = (int*)malloc(sizeof(int) * (size_t)n);
  if (!values) return -1;
  int m = 0;
  for (int i = 1; i < n; ++i)
    if (marks[i] == mark && !(skip && skip[i]))
      values[m++] = steps ? CentreStep(order, i) : RawGap(order, i);
  const int median = m > 0 ? PostProc_MedianOf(values, m) : -1;
  free(values);
  return median;
}

void KeepCellRunsTogether(_charinfo* const* order, int32_t* marks, int n) {
  if (n < kLeastCellRun) return;
  auto step = [&](int i) { return CentreStep(order, i); };
  const int letterStep = MedianOfGaps(order, marks, n, 0, true), letterGap = MedianOfGaps(order, marks, n, 0, false);
  if (letterStep <= 0 || letterGap < 0) return;
  // inCells[i] = 1 + the median blank of the run that holds the step in front of character i, 0 outside
  // runs.
  int* inCells = (int*)calloc((size_t)n, sizeof(int));
  uint8_t* skip = (uint8_t*)calloc((size_t)n, 1);
  uint8_t* cells = (uint8_t*)calloc((size_t)n, 1);
  if (!inCells || !skip || !cells) {
    free(inCells);
    free(skip);
    free(cells);
    return;
  }
  bool runs = false;
  int start = 1;  // the first step of the run being grown
  while (start < n) {
    const int32_t pitch = step(start);
    int end = start;
    while (end + 1 < n && pitch > 0 && 8 * Abs(step(end + 1) - pitch) <= pitch) ++end;
    if (pitch > 0 && end - start + 2 >= kLeastCellRun && 8 * pitch >= 9 * letterStep) {
      int gaps[64], g = 0, joined[64], j = 0;
      for (int i = start; i <= end && g < 64; ++i) {
        gaps[g++] = RawGap(order, i);
        if (marks[i] == 0) joined[j++] = RawGap(order, i);
      }
      const int runGap = PostProc_MedianOf(gaps, g), joinedGap = j ? PostProc_MedianOf(joined, j) : runGap;
      if (2 * runGap >= 3 * letterGap)
        for (int i = start; i <= end; ++i) {
          inCells[i] = 1 + runGap;
          skip[i] = 1;
          cells[i] = 2 * joinedGap >= 3 * letterGap;
          runs = runs || cells[i];
        }
    }
    start = end + 1;
  }
  const int space = MedianOfGaps(order, marks, n, 1, false);
  int cellSpace = runs ? MedianOfGaps(order, marks, n, 1, false, skip) : -1;
  if (cellSpace <= 0) cellSpace = space;
  if (space > 0)
    for (int i = 1; i < n; ++i)
      if (inCells[i] && marks[i] == 1 && 4 * RawGap(order, i) < 3 * (cells[i] ? cellSpace : space) &&
          2 * RawGap(order, i) <= 3 * (inCells[i] - 1))
        marks[i] = 0;
  free(inCells);
  free(skip);
  free(cells);
}

// A run of one typed mark repeated at one pitch ("=====", "-----", "*****") is one word or a word of
// its own per mark: the blanks between its marks are all alike, the mark's own side bearings, with or
// without a space. Weighed one by one against their neighbours and the line's mean, they came out
// marked here and not there ("= = ==") and, being many, moved the line's mean so that the words before
// the run lost their spaces. The run's inner gaps are therefore kept out of the spacing decision
// (inRun[i] = 1 for the gap in front of character i) and settled together afterwards.
bool RepeatedMark(int c) {
  return c == '=' || c == '-' || c == '_' || c == '*' || c == '~' || c == '#' || c == '+' || c == 0x96 ||
         c == 0x97;
}

int FindRunsOfMarks(_charinfo* const* order, int n, uint8_t* inRun) {
  int found = 0;
  for (int first = 0; first < n;) {
    int last = first;
    if (RepeatedMark(Code(order[first]))) {
      int lo = 1 << 30, hi = -(1 << 30);
      while (last + 1 < n && Code(order[last + 1]) == Code(order[first])) {
        const int gap = RawGap(order, last + 1);
        if (max(hi, gap) - min(lo, gap) > 1) break;
        lo = min(lo, gap);
        hi = max(hi, gap);
        ++last;
      }
      if (last - first >= 2) {
        for (int i = first + 1; i <= last; ++i) inRun[i] = 1;
        ++found;
      } else {
        last = first;
      }
    }
    first = last + 1;
  }
  return found;
}

// The spacing decision over the gaps outside the runs; then a run's gaps are spaces when they are as
// wide as the narrowest word space of the line, else it is one word. 0 when out of memory.
int FindSpaceAroundRuns(_charinfo* const* order, int32_t* gaps, int32_t* marks, int n, int t, const uint8_t* inRun) {
  int32_t* g = (int32_t*)calloc((size_t)n + 1, sizeof(int32_t));
  int32_t* m = (int32_t*)calloc((size_t)n + 1, sizeof(int32_t));
  int* at = (int*)calloc((size_t)n + 1, sizeof(int));
  if (!g || !m || !at) {
    free(g);
    free(m);
    free(at);
    return 0;
  }
  int k = 1;
  for (int i = 1; i < n; ++i)
    if (!inRun[i]) {
      g[k] = gaps[i];
      m[k] = marks[i];
      at[k++] = i;
    }
  const int ok = FindSpace(g, m, k, t);
  if (ok) {
    int space = 1 << 30;
    for (int j = 1; j < k; ++j) {
      marks[at[j]] = m[j];
      if (m[j]) space = min(space, RawGap(order, at[j]));
    }
    for (int i = 1; i < n;) {
      if (!inRun[i]) {
        ++i;
        continue;
      }
      int last = i, hi = RawGap(order, i);
      while (last + 1 < n && inRun[last + 1]) hi = max(hi, RawGap(order, ++last));
      for (int j = i; j <= last; ++j)
        if (marks[j] != 2) marks[j] = hi >= space ? 1 : 0;
      i = last + 1;
    }
  }
  free(g);
  free(m);
  free(at);
  return ok;
}

// The spacing decision of one line; `chars` is the line's whole character chain.
void SpaceLine(_lineinfo* line, _charinfo* chars, int regionLeft) {
  line->words = nullptr;
  line->wordCount = 0;
  int n = 0;
  for (_charinfo* c = chars; c; c = c->next) ++n;
  if (n == 0) return;
  int32_t* gaps = (int32_t*)calloc((size_t)n + 1, sizeof(int32_t));
  int32_t* marks = (int32_t*)calloc((size_t)n + 1, sizeof(int32_t));
  _charinfo** order = (_charinfo**)malloc(sizeof(_charinfo*) * (size_t)n);
  uint8_t* inRun = (uint8_t*)calloc((size_t)n + 2, 1);
  if (!gaps || !marks || !order || !inRun) {
    free(gaps);
    free(marks);
    free(order);
    free(inRun);
    FreeChars(chars);
    return;
  }
  int k = 0;
  for (_charinfo* c = chars; c; c = c->next) order[k++] = c;
  // The line's measures are taken over the characters outside runs of one repeated mark (flat marks
  // many times over lowered the mean height and with it every gap of the line's words).
  const int runs = FindRunsOfMarks(order, n, inRun);
  long hsum = 0, wsum = 0;
  int digits = 0, italic = 0, fixed = 0, counted = 0;
  // A line of nothing but such runs is measured over all its characters (the second pass).
  for (int pass = 0; pass < 2 && counted == 0; ++pass)
    for (int i = 0; i < n; ++i) {
      if (pass == 0 && runs && (inRun[i] || inRun[i + 1])) continue;
      const _charinfo* c = order[i];
      ++counted;
      hsum += c->box.bottom - c->box.top + 1;
      wsum += c->box.right - c->box.left + 1;
      if (IsDigit(Code(c))) ++digits;
      if (Italic(c)) ++italic;
      if (FixedPitch(c)) ++fixed;
    }
  const int nw = counted;  // the characters the line's measures weigh
  int M = (int)(nw > 1 ? hsum / (nw - 1) : hsum);
  double r = wsum > 0 ? (double)hsum / (double)wsum : 1.0;
  if (r <= 0) r = 1.0;
  int G = max((int)(M / r), (line->box.bottom - line->box.top + 1) / 2);
  int w = (int)(M / (2 * r));
  if (r < 1.3) r = 1.3;
  int huge = 0;
  double variance = 0;
  for (int i = 1; i < n; ++i) {
    _charinfo* A = order[i - 1];
    _charinfo* B = order[i];
    int g = AdjustSpace(B->box.left - A->box.right, B, A, nw, w, italic, digits);
    if (g < 0) g = 0;
    if (g > G) {
      if (g > 2 * G) {
        marks[i] = 2;
        ++huge;
      }
      g = G;
    }
    gaps[i] = g;
    if ((IsDigit(Code(B)) || IsLetter(Code(B))) && !(runs && (inRun[i] || inRun[i + 1]))) {
      double dh = (B->box.bottom - B->box.top + 1) - M;
      variance += dh * dh;
    }
  }
  // Many huge gaps are this line's normal spacing.
  if (huge >= 2 && huge >= nw / 10)
    for (int i = 1; i < n; ++i)
      if (marks[i] == 2) marks[i] = 0;
  if (nw >= 6 && M > 0 && (variance / (nw - 1)) / M / M > 0.1)
    for (int i = 1; i < n; ++i) {
      int h = order[i]->box.bottom - order[i]->box.top + 1;
      if (h <= 0) continue;
      double q = (double)M / h;
      if (q > 0.5 && q < 2.0) gaps[i] = (int)(gaps[i] * q);
    }
  int t = (M + 4) / 15;
  if (nw < 3 * fixed) t = (int)((M + 1) / (7 * r));
  if (nw < 3 * italic) t = (int)((M + 1) / (8 * r));
  const int spaced = runs ? FindSpaceAroundRuns(order, gaps, marks, n, t, inRun) : FindSpace(gaps, marks, n, t);
  free(inRun);
  if (!spaced) {
    free(gaps);
    free(marks);
    free(order);
    FreeChars(chars);
    return;
  }
  // Whether the line is set in cells is seen from where its characters stand: the templates' fixed-pitch
  // flag marks only the glyphs that a monospaced training face drew alike, a quarter of a typewriter
  // face's line, and by the flag alone such a line spaced its marks off ("below) .", "wish) ,").
  KeepCellsTogether(order, marks, n);
  KeepCellRunsTogether(order, marks, n);
  long s = wsum;
  for (int i = 1; i < n; ++i)
    if (marks[i] && gaps[i] < s) s = gaps[i];
  _wordinfo** tail = &line->words;
  _wordinfo* cur = nullptr;
  for (int i = 0; i < n; ++i) {
    _charinfo* c = order[i];
    if (cur && !marks[i]) {
      ++cur->charCount;
      cur->box.top = (int16_t)min(cur->box.top, c->box.top);
      cur->box.bottom = (int16_t)max(cur->box.bottom, c->box.bottom);
      cur->box.right = (int16_t)max(cur->box.right, c->box.right);
      continue;
    }
    _wordinfo* word = (_wordinfo*)calloc(1, sizeof(_wordinfo));
    if (!word) {
      // The words made so far stay; the rest of the characters are released.
      if (i > 0) order[i - 1]->next = nullptr;
      FreeChars(c);
      break;
    }
    WORDINFOInit(word);
    if (i > 0) order[i - 1]->next = nullptr;
    int from = cur ? cur->box.right : regionLeft;
    int spaces = (int)((c->box.left - from) / (s + 1));
    word->spaceCount = (int16_t)max(1, min(kMaxLeadingSpaces, spaces));
    word->charCount = 1;
    word->chars = c;
    word->box = c->box;
    *tail = word;
    tail = &word->next;
    cur = word;
    ++line->wordCount;
  }
  free(gaps);
  free(marks);
  free(order);
}

// Chains the characters of every line and spaces it again.
void RespaceRegions(_regioninfo* regions) {
  for (_regioninfo* rg = regions; rg; rg = rg->next)
    for (_lineinfo* line = rg->lines; line; line = line->next) {
      if (line->wordCount == 0 || line->box.bottom - line->box.top > kTallestSpacedLine) continue;
      int16_t leading = line->words ? line->words->spaceCount : 0;
      _charinfo* head = nullptr;
      _charinfo** tail = &head;
      for (_wordinfo* w = line->words; w; w = w->next) {
        *tail = w->chars;
        while (*tail) tail = &(*tail)->next;
        w->chars = nullptr;
        w->charCount = 0;
      }
      DeleteWord(line->words);
      line->words = nullptr;
      line->wordCount = 0;
      Seg2Word2(line, head, rg->box.left);
      if (line->words) line->words->spaceCount = leading;
    }
}

_charinfo* CopyChars(const _charinfo* c, bool* ok) {
  _charinfo* head = nullptr;
  _charinfo** tail = &head;
  for (; c; c = c->next) {
    _charinfo* n = (_charinfo*)malloc(sizeof(_charinfo));
    if (!n) {
      *ok = false;
      break;
    }
    *n = *c;
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

bool InkInRows(const uint8_t* page, int16_t width, int16_t height, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (ENG20GetImgPixel(page, width, height, x, y)) return true;
  return false;
}

}  // namespace

// The pitch is the median distance of neighbouring centres, which the letters of words outnumber.
int32_t LineCellPitch(_charinfo* const* order, int n) {
  if (n < 4) return 0;
  int32_t* steps = (int32_t*)malloc(sizeof(int32_t) * (size_t)(n - 1));
  if (!steps) return 0;
  for (int i = 1; i < n; ++i)
    steps[i - 1] = (order[i]->box.left + order[i]->box.right) - (order[i - 1]->box.left + order[i - 1]->box.right);
  for (int i = 1; i < n - 1; ++i)
    for (int j = i; j > 0 && steps[j - 1] > steps[j]; --j) {
      const int32_t v = steps[j];
      steps[j] = steps[j - 1];
      steps[j - 1] = v;
    }
  const int32_t pitch = steps[(n - 1) / 2];  // twice the pitch, as the centres are doubled
  // The line is set in cells only when most neighbours inside words (less than 1.5 pitches apart)
  // stand one pitch apart within an eighth; proportional faces that carry the fixed-pitch attribute
  // of some templates do not.
  int inWords = 0, onPitch = 0;
  for (int i = 0; i < n - 1; ++i)
    if (2 * steps[i] < 3 * pitch) {
      ++inWords;
      onPitch += 8 * (steps[i] > pitch ? steps[i] - pitch : pitch - steps[i]) <= pitch;
    }
  free(steps);
  return pitch > 0 && 4 * onPitch >= 3 * inWords ? pitch : 0;
}

int32_t WordsCellPitch(const _lineinfo* line) {
  int n = 0;
  for (const _wordinfo* w = line->words; w; w = w->next) n += w->charCount;
  if (n < 4) return 0;
  _charinfo** order = (_charinfo**)malloc(sizeof(_charinfo*) * (size_t)n);
  if (!order) return 0;
  int k = 0;
  for (const _wordinfo* w = line->words; w; w = w->next)
    for (_charinfo* c = w->chars; c && k < n; c = c->next) order[k++] = c;
  const int32_t pitch = LineCellPitch(order, k);
  free(order);
  return pitch;
}

int AdjustSpace(int g, _charinfo* B, _charinfo* A, int n, int w, int c, int k) {
  int d = B->box.left - A->box.right;
  int a = Code(A), b = Code(B);
  bool digitLine = 2 * k > n;
  bool skipItalicA = false;
  // The short digit rule: a '1' on the left leaves wide side bearings.
  auto shortDigit = [&]() {
    if (digitLine && a == '1') {
      w = min(Width(A), w);
      g -= (w + 1) / 2;
      skipItalicA = true;
    }
  };
  auto fullDigit = [&]() {
    if (!digitLine) return;
    if (b == '1') {
      w = min(Width(B), w);
      g -= (w + 2) / 3;
    }
    shortDigit();
  };
  bool upright = 3 * c < n;
  // A one with a foot fills its box from side to side, as wide as the width unit or more: it has no
  // narrow mark's bearing on its right, and before a letter the full gap is the space ("Section 2.1
  // with" read "2.1with"). A serif face's footed one is often read 'l' until the word rules make it a
  // digit ("Sections lthrough 9"); a proportional 'l' is narrower than the unit, a fixed-pitch one
  // fills its cell with its arms and keeps the lowering. Between digits the ones of a cell-set face
  // keep their lowered gaps ("1.11.").
  const bool footedOneBeforeLetter =
      (a == '1' || (a == 'l' && !FixedPitch(A))) && Width(A) >= w && IsLetter(b);
  if (upright) {
    if (ClassOne(a) && !footedOneBeforeLetter) {
      if (2 <= d && d < w) w = d;
      g -= (FixedPitch(A) && Thin(a)) ? (w + 1) / 2 : (w + 2) / 3;
    } else if (a == '*' || a == '+' || a == '/') {
      w = min(Width(A), w);
      g -= (w + 2) / 3;
    }
    if (ClassOne(b)) {
      if (2 <= d && d < w) w = d;
      g -= (FixedPitch(B) && Thin(b)) ? (w + 1) / 2 : (w + 2) / 3;
      fullDigit();
    } else if (b == ')' || b == '*' || b == '+' || b == '/' || b == ';') {
      w = min(Width(B), w);
      g -= w / 3;
      shortDigit();
    } else {
      shortDigit();
    }
  } else {
    fullDigit();
  }
  if (!skipItalicA && Italic(A)) {
    if (a == 'f' || a == '(') {
      w = min(Width(A), w);
      g += (w + 1) / 2;
    } else if (a == 'r') {
      w = min(Width(A), w);
      g += (w + 2) / 3;
    }
  }
  if (Italic(B) && b == 'f') {
    w = min(Width(B), w);
    if (A->box.bottom + w / 2 < B->box.bottom) g += (w + 2) / 3;
  }
  if (upright) return g;
  if (a >= 'a' && a <= 'z' && b >= 'A' && b <= 'Z') {
    w = min(Width(B), w);
    g += (w + 2) / 3;
  }
  if (a == ',' || a == '.' || a == '\'' || a == '1') {
    int w2 = (2 <= d && d < w) ? d : w;
    g -= (w2 + 2) / 3;
    // A one set in a digit's cell leaves a wide bearing on its left too: after a point, a comma or
    // another one both sides of the gap are narrow marks and both are weighed, as in an upright line
    // ("2. 1.", "1. 11." for the section numbers "2.1." and "1.11." of a sloped sans).
    if (b == '1' && a != '\'') g -= (min(w, Width(B)) + 2) / 3;
  } else if (b == '\'' || b == ',' || b == '.' || b == '1') {
    g -= (min(w, Width(B)) + 2) / 3;
  }
  return g;
}

int FindSpace(int32_t* g, int32_t* m, int n, int t) {
  if (n <= 0) return 1;
  g[n] = g[n - 1];
  int32_t* e = (int32_t*)calloc((size_t)n + 1, sizeof(int32_t));
  if (!e) return 0;
  long sum = 0;
  int cnt = 0;
  for (int i = 1; i < n; ++i)
    if (m[i] != 2) {
      sum += g[i];
      ++cnt;
    }
  int a = cnt ? (int)(sum / cnt) : 0;
  for (int i = 1; i < n; ++i) {
    if (m[i] == 2) continue;
    int v = g[i];
    int L = i < 2 ? a : g[i - 1];
    int R = i == n - 1 ? a : g[i + 1];
    if (v > a) {
      if (i >= 4) {
        int j = i - 1;
        while (j > 3 && Abs(v - L) < v / 5) L = g[--j];
      }
      if (i < n - 1) {
        int j = i + 1;
        while (j < n - 1 && Abs(v - R) < v / 5) R = g[++j];
      }
    }
    L = min(L, a);
    R = min(R, a);
    e[i] = v - (int)(0.5 * v + 0.25 * L + 0.25 * R + 0.4);
    m[i] = (e[i] > t && v > a) ? 1 : 0;
  }
  int previous = 0;
  for (;;) {
    // a. Drop the weakest excess when it is far below the others.
    int c = 0, emin = 0;
    long esum = 0;
    for (int i = 1; i < n; ++i)
      if (m[i] == 1) {
        if (c == 0 || e[i] < emin) emin = e[i];
        esum += e[i];
        ++c;
      }
    if (c >= 2) {
      double mean = (double)esum / c;
      bool drop = c == 2 ? 3.0 * emin + 1 < 2.0 * mean : 2.0 * emin < mean;
      if (drop)
        for (int i = 1; i < n; ++i)
          if (m[i] == 1 && e[i] == emin) m[i] = 0;
    }
    // b. The narrowest marked gaps against the mean of the others.
    c = 0;
    long S = 0;
    int gmin = 0;
    for (int i = 1; i < n; ++i)
      if (m[i] == 1) {
        if (c == 0 || g[i] < gmin) gmin = g[i];
        S += g[i];
        ++c;
      }
    if (c >= 2) {
      int j = 0;
      for (int i = 1; i < n; ++i)
        if (m[i] == 1 && g[i] == gmin) ++j;
      long u;
      if (j > 5)
        u = (S - (j * gmin) / 2) / (c - j / 2);
      else if (c < 4)
        u = (S + c - 1) / c;
      else
        u = (S + c - 1 - gmin) / (c - 1);
      bool drop = (c == 2 && 3 * gmin + 1 < 2 * u) || (c >= 3 && u + 1 >= 2 * gmin);
      if (drop)
        for (int i = 1; i < n; ++i)
          if (m[i] == 1 && g[i] == gmin) m[i] = 0;
    }
    if (c == previous) break;
    previous = c;
  }
  // A space no wider than the line's ordinary letter gaps is no space. A short line needs two letter
  // gaps within 2 columns of the narrowest space; a long line marks by local contrast, so one letter gap
  // at least as wide shows that a mark sits inside a word (a stem-to-stem pair such as "a r" set wider
  // than its neighbours but no wider than the line's other letter gaps).
  const int slack = n < 30 ? 2 : 0, needed = n < 30 ? 2 : 1;
  {
    int last = -1;
    for (;;) {
      int gmin = -1;
      for (int i = 1; i < n; ++i)
        if (m[i] == 1 && (gmin < 0 || g[i] < gmin)) gmin = g[i];
      if (gmin < 0 || gmin == last) break;
      int wide = 0;
      for (int i = 0; i < n; ++i)
        if (m[i] == 0 && g[i] >= gmin - slack) ++wide;
      if (wide < needed) break;
      for (int i = 1; i < n; ++i)
        if (m[i] == 1 && g[i] == gmin) m[i] = 0;
      last = gmin;
    }
  }
  free(e);
  return 1;
}

void Seg2Word2(_lineinfo* line, _charinfo* chars, int regionLeft) {
  if (!line) {
    FreeChars(chars);
    return;
  }
  SpaceLine(line, chars, regionLeft);
}

// The second pass runs the same decision on trimmed boxes.
void Seg2Word2Round2(_lineinfo* line, _charinfo* chars, int regionLeft) { Seg2Word2(line, chars, regionLeft); }

void PostWordSeg(_regioninfo* regions) { RespaceRegions(regions); }

void PostWordSegRound2(_regioninfo* regions) { RespaceRegions(regions); }

_regioninfo* MakeCopy(_regioninfo* regions) {
  _regioninfo* head = nullptr;
  _regioninfo** rtail = &head;
  bool ok = true;
  for (_regioninfo* r = regions; r && ok; r = r->next) {
    _regioninfo* nr = (_regioninfo*)malloc(sizeof(_regioninfo));
    if (!nr) {
      ok = false;
      break;
    }
    *nr = *r;
    nr->lines = nullptr;
    nr->next = nullptr;
    *rtail = nr;
    rtail = &nr->next;
    _lineinfo** ltail = &nr->lines;
    for (_lineinfo* l = r->lines; l && ok; l = l->next) {
      _lineinfo* nl = (_lineinfo*)malloc(sizeof(_lineinfo));
      if (!nl) {
        ok = false;
        break;
      }
      *nl = *l;
      nl->words = nullptr;
      nl->next = nullptr;
      *ltail = nl;
      ltail = &nl->next;
      _wordinfo** wtail = &nl->words;
      for (_wordinfo* w = l->words; w && ok; w = w->next) {
        _wordinfo* nw = (_wordinfo*)malloc(sizeof(_wordinfo));
        if (!nw) {
          ok = false;
          break;
        }
        *nw = *w;
        nw->next = nullptr;
        nw->chars = CopyChars(w->chars, &ok);
        *wtail = nw;
        wtail = &nw->next;
      }
    }
  }
  if (!ok) {
    DeleteRgn(head);
    return nullptr;
  }
  return head;
}

void TightChar(const uint8_t* page, int16_t width, int16_t height, _charinfo* ch) {
  if (!ch) return;
  int t0 = ch->box.top, b0 = ch->box.bottom, l0 = ch->box.left, r0 = ch->box.right;
  int q = (b0 - t0 - 1) / 4;
  int c = Code(ch);
  bool top = false, bottom = false;
  if (Italic(ch)) {
    top = c == 'b' || c == 'd' || c == 'f' || c == 'h' || c == 'k' || c == 'l' || (c >= 'A' && c <= 'Z' && c != 'T');
    bottom = c == 'J' || c == 'f' || c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y';
  } else if (c == 'f') {
    top = bottom = true;
  }
  if (!top && !bottom) return;
  int t = top ? t0 + q : t0, b = bottom ? b0 - q : b0;
  if (t > b) return;
  int left = -1, right = -1;
  for (int x = l0; x <= r0 && left < 0; ++x)
    if (InkInRows(page, width, height, x, t, b - 1)) left = x;
  for (int x = r0; x >= l0 + 1 && right < 0; --x)
    if (InkInRows(page, width, height, x, t, b - 1)) right = x;
  if (left >= 0 && right >= 0) {
    ch->box.left = (int16_t)left;
    ch->box.right = (int16_t)right;
  }
}

// Quotes and apostrophes stand above the letters beside them.
bool RaisedMark(int c) { return c == '\'' || c == '"' || c == '`' || (c >= 0x91 && c <= 0x94); }

// The slant of a sloped face, columns a row, in hundredths: about 11 degrees.
constexpr int kSlantPercent = 20;

// A raised mark of a sloped line is measured along the slant: each of its ink rows is moved left by
// its height above the line's base times the slant, as if the mark stood on the base like the letters
// whose gaps it is weighed against. Measured upright, the mark's columns lie as far right as the slant
// carries them from the letters' feet: the gap after a word's closing apostrophe looked like a letter
// gap ("authors'protection") and the gap before a closing quote like a space ("License "").
void MarkAlongSlant(const uint8_t* page, int16_t width, int16_t height, _charinfo* ch, int base) {
  int left = 1 << 30, right = -(1 << 30);
  for (int y = ch->box.top; y <= ch->box.bottom; ++y) {
    int first = -1, last = -1;
    for (int x = ch->box.left; x <= ch->box.right; ++x)
      if (ENG20GetImgPixel(page, width, height, x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    const int shift = kSlantPercent * (base - y) / 100;
    left = min(left, first - shift);
    right = max(right, last - shift);
  }
  if (left <= right) {
    ch->box.left = (int16_t)left;
    ch->box.right = (int16_t)right;
  }
}

// The base of a line: the median bottom of its characters (the line box's bottom when no work array
// can be had).
int LineBase(const _lineinfo* l) {
  int n = 0;
  for (const _wordinfo* w = l->words; w; w = w->next)
    for (const _charinfo* c = w->chars; c; c = c->next) ++n;
  int* bottoms = n > 0 ? (int*)malloc(sizeof(int) * (size_t)n) : nullptr;
  if (!bottoms) return l->box.bottom;
  int k = 0;
  for (const _wordinfo* w = l->words; w; w = w->next)
    for (const _charinfo* c = w->chars; c && k < n; c = c->next) bottoms[k++] = c->box.bottom;
  const int base = PostProc_MedianOf(bottoms, k);
  free(bottoms);
  return base;
}

void TightRgn(const uint8_t* page, int16_t width, int16_t height, _regioninfo* regions) {
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) {
      const bool sloped = MostlyItalic(l);
      const int base = sloped ? LineBase(l) : 0;
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo* c = w->chars; c; c = c->next) {
          if (sloped && RaisedMark(Code(c))) MarkAlongSlant(page, width, height, c, base);
          else TightChar(page, width, height, c);
        }
    }
}

void FatChar(_charinfo* to, _charinfo* from) {
  if (to && from) to->box = from->box;
}

void FatRgn(_regioninfo* regions, _regioninfo* copy) {
  int words = 0, marked = 0;
  for (_regioninfo *r = regions, *rc = copy; r && rc; r = r->next, rc = rc->next)
    for (_lineinfo *l = r->lines, *lc = rc->lines; l && lc; l = l->next, lc = lc->next) {
      _wordinfo* wc = lc->words;
      _charinfo* cc = wc ? wc->chars : nullptr;
      for (_wordinfo* w = l->words; w; w = w->next)
        for (_charinfo* c = w->chars; c; c = c->next) {
          while (!cc && wc) {
            wc = wc->next;
            cc = wc ? wc->chars : nullptr;
          }
          if (!cc) break;
          c->box = cc->box;
          w->box.top = (int16_t)min(w->box.top, c->box.top);
          w->box.bottom = (int16_t)max(w->box.bottom, c->box.bottom);
          w->box.left = (int16_t)min(w->box.left, c->box.left);
          w->box.right = (int16_t)max(w->box.right, c->box.right);
          cc = cc->next;
        }
      PostProc_CandiInChar(l, &words, &marked);
    }
}

void PostWordReSeg(const uint8_t* page, int16_t width, int16_t height, _regioninfo* regions) {
  _regioninfo* copy = MakeCopy(regions);
  if (!copy) return;
  TightRgn(page, width, height, regions);
  PostWordSegRound2(regions);
  FatRgn(regions, copy);
  DeleteRgn(copy);
}
