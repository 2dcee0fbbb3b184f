// The third recognition round over a finished page or line call: the walk over the words with its stop
// on a page of poor words, the re-cut of one doubtful word from the page image, and the merging of the
// new characters into the word.
#include <stdlib.h>
#include <string.h>

#include "line_finding.h"
#include "post_process.h"
#include "second_round.h"
#include "third_round.h"
#include "word_recognition.h"

namespace {

int Latin(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int Digit(int c) { return c >= '0' && c <= '9'; }
int CharCount(const _wordinfo* w) { return w ? w->charCount : 0; }

// A word left as it stands is poor when a symbol reads at 400 or its letters and digits read weakly.
bool PoorAsItStands(const _wordinfo* w) {
  long sum = 0;
  int counted = 0;
  bool at400 = false;
  int k = 0;
  for (const _charinfo* c = w->chars; c && k < w->charCount; c = c->next, ++k) {
    const int code = c->code[0];
    if (Latin(code) || Digit(code)) {
      sum += c->dist[0];
      ++counted;
    } else if (c->dist[0] == 400) {
      sum += 400;
      ++counted;
      at400 = true;
    }
  }
  const long mean = counted ? sum / counted : 0;
  return at400 || mean >= 100 || (mean >= 50 && !(w->flags & 1));
}

// A region's quality counters are counted again from its lines as the round leaves them.
void ClearStyleCounters(_regionstyle* style) {
  if (!style) return;
  memset(style->cutCount, 0, sizeof style->cutCount);
  memset(style->touchCount, 0, sizeof style->touchCount);
  memset(style->codeCount, 0, sizeof style->codeCount);
  memset(style->weakTallCount, 0, sizeof style->weakTallCount);
}

void CountLines(_regionstyle* style, _lineinfo* from, TGlobalData* g) {
  if (!style) return;
  for (_lineinfo* l = from; l; l = l->next) PostProc_ComputeQuality(style, l, g);
}

_charinfo* CopyChar(const _charinfo* c) {
  _charinfo* n = (_charinfo*)malloc(sizeof(_charinfo));
  if (!n) return nullptr;
  memcpy(n, c, sizeof(*n));
  n->next = nullptr;
  return n;
}

}  // namespace

void RgnRecThirdRound(_regioninfo* regions, _regionstyle* styles, unsigned char* image, int width, int height,
                      TGlobalData* g) {
  if (!g) return;
  Change2Loose_Sector(g);
  g->thirdRoundMode = 1;
  g->italicLine = 0;
  int capacity = ENG20_POS_STEP;
  _charPosinfo* buf = (_charPosinfo*)calloc((size_t)capacity, sizeof(_charPosinfo));
  int seen = 0, poor = 0;
  _regionstyle* style = styles;
  for (_regioninfo* r = buf ? regions : nullptr; r; r = r->next, style = style ? style->next : nullptr) {
    g->regionStyleFlags = style ? (int32_t)style->flags : -2;
    ClearStyleCounters(style);
    int run = 0;
    for (_lineinfo* l = r->lines; l; l = l->next) {
      _wordinfo* previous = nullptr;
      for (_wordinfo* w = l->words; w; previous = w, w = w->next) {
        _wordinfo* nextLine = !w->next && l->next ? l->next->words : nullptr;
        if (w->flags & 1) g->italicLine = 1;
        if (!(w->flags & (kWordListed | kWordReRecognised)) && WordRec3_IsSusWord(w, nextLine, g)) {
          int need = max(CharCount(w), max(CharCount(previous), CharCount(w->next)));
          if (!GrowBuffer(&buf, &capacity, need)) goto done;
          const int good = WordRecThirdRound(w, image, width, height, buf, previous, g);
          if (!GrowBuffer(&buf, &capacity, CharCount(w))) goto done;
          if (!good) ++poor;
          if (!run && (w->flags & kWordChangedRound3)) run = 1;
        } else if (PoorAsItStands(w)) {
          ++poor;
        }
        ++seen;
        // A page of mostly poor words is noise: the round stops before it pays for every word, and
        // the counters of what is left are counted from the lines as they stand.
        if (poor >= 6 && poor * 3 > seen * 2) {
          PostProc_Line(l, &buf, run, &capacity, g);
          CountLines(style, l, g);
          _regionstyle* later = style ? style->next : nullptr;
          for (_regioninfo* rest = r->next; rest; rest = rest->next, later = later ? later->next : nullptr) {
            ClearStyleCounters(later);
            CountLines(later, rest->lines, g);
          }
          goto done;
        }
      }
      PostProc_Line(l, &buf, run, &capacity, g);
      if (style) PostProc_ComputeQuality(style, l, g);
    }
  }
done:
  Change2Strict_Sector(g);
  g->thirdRoundMode = 0;
  free(buf);
}

int WordRecThirdRound(_wordinfo* word, unsigned char* image, int width, int height, _charPosinfo* buffer,
                      _wordinfo* previous, TGlobalData* g) {
  if (!word || !buffer || !g) return 1;
  _charinfo* result = (_charinfo*)calloc((size_t)ENG20_WORD_CHARS, sizeof(_charinfo));
  if (!result) return 1;
  _baseline groups[10];
  int count = 0, spare = -1;
  WordRec3_GetWordBaseLine(word, buffer, groups, count, spare, g);
  if (count == 0) {
    if (previous) WordRec3_GetWordBaseLine(previous, buffer, groups, count, spare, g);
    if (count == 0 && word->next) WordRec3_GetWordBaseLine(word->next, buffer, groups, count, spare, g);
    // The records describe the word itself again; a neighbour's lines stay in the engine record.
    WordRec3_InitCharPos(buffer, word, g);
  }
  if (WordRec3_CheckSusChar(word, buffer)) {
    free(result);
    return 1;
  }
  const int n = WordRec3_RecSusChar(result, word, buffer, image, width, height, g);
  const int good = WordRec3_MergeRecRst(word, result, n, g);
  free(result);
  return good;
}

int WordRec3_RecSusChar(_charinfo* result, _wordinfo* word, _charPosinfo* records, unsigned char* image, int width,
                        int height, TGlobalData* g) {
  if (!result || !word || !records || !image || !g || width < 1 || height < 1) return 0;
  const int top = word->box.top, bottom = word->box.bottom, left = word->box.left, right = word->box.right;
  const int W = right - left + 1, H0 = bottom - top + 1;
  if (W < 1 || H0 < 1 || left < 0 || top < 0 || right >= width || bottom >= height) return 0;
  // Marks above the word's ink (dots, accents) are taken in by moving the image top up.
  int newTop = top;
  const int topLine = g->lineMetrics[0], mean = g->lineMetrics[1], base = g->lineMetrics[2];
  if (mean != 0 && base != 0 && mean != -2 && base != -2 && !(g->lineMetricState & 2)) {
    const int d = mean - top, x = base - mean;
    if (topLine == -2) {
      if (4 * abs(d) < x) newTop = top - (x - d);
    } else if (topLine < top) {
      newTop = top - max(0, min(x - d, 2 * (mean - topLine + 1) - (d + 1)));
    }
    if (newTop < 0) newTop = 0;
    if (newTop > top) newTop = top;
  }
  const int H = bottom - newTop + 1, added = top - newTop;
  const size_t bytesPerRow = (size_t)(right - left + 8) / 8;
  uint8_t* packed = (uint8_t*)calloc(bytesPerRow * (size_t)H, 1);
  uint8_t* pixels = (uint8_t*)malloc((size_t)W * (size_t)H);
  uint8_t* scratch = (uint8_t*)calloc((size_t)W * (size_t)H, 1);
  ENG20CNCRec rec;
  memset(&rec, 0, sizeof(rec));
  CSegData* block = nullptr;
  int n = 0;
  bool moved = false;
  if (packed && pixels && scratch && ArrayInit(&rec.components, 50, 50) && ArrayInit(&rec.marks, 50, 50) &&
      ArrayInit(&rec.spare, 50, 50)) {
    GetPNTImg(packed, image, (int16_t)((width + 7) / 8), (int16_t)height,
              _engrect{(int16_t)newTop, (int16_t)bottom, (int16_t)left, (int16_t)right});
    Convert(packed, W, H, 1, nullptr, pixels);
    g->wordPixels = pixels;
    g->wordPixelsWidth = W;
    g->wordPixelsHeight = H;
    g->wordInkBox[0] = 0;
    g->wordInkBox[1] = (int16_t)(H - 1);
    g->wordInkBox[2] = 0;
    g->wordInkBox[3] = (int16_t)(W - 1);
    g->wordRect[0] = (int16_t)left;
    g->wordRect[1] = (int16_t)newTop;
    g->wordRect[2] = (int16_t)right;
    g->wordRect[3] = (int16_t)bottom;
    if (GetBlocks(&rec, packed, W, H, H0 / 4 + 1, g, 0) && rec.components.nSize > 0) {
      if (added > 0) {
        DelBlocks(&rec, &rec.marks, added, (base - mean) / 2);
        word->box.top = (int16_t)newTop;
        moved = true;
      }
      g->wordTop = rec.box.top;
      g->wordBottom = rec.box.bottom;
      g->wordComponents = &rec.marks;
      block = WordRec3_SearchSplitPaths(&rec, word, records, scratch, g);
      if (block) {
        const int marks = rec.marks.nSize, lines = block->splitLines ? block->splitLines->nSize : 0;
        // A stretch of scattered specks cut into many pieces is noise, not letters.
        const bool noise = marks > max(2 * W / H, 2 * H / W) && lines > max(4 * W / H, 4 * H / W);
        if (!noise) n = WordRec3_DynamicRec(result, block, g);
      }
    }
  }
  if (moved) word->box.top = (int16_t)top;
  g->wordPixels = nullptr;
  g->wordComponents = nullptr;
  DeleteCSegData(block);
  FreeCNCRec(&rec);
  free(packed);
  free(pixels);
  free(scratch);
  return n;
}

namespace {

bool Overlap(const _engrect& a, const _engrect& b) { return a.left <= b.right && b.left <= a.right; }

// A new character of a group that takes in ink of two old characters standing apart, one of them a letter
// that read well and the other above its middle: the re-cut joined a mark to the letter beside it ("\x93L"
// read 'M'). A sloped line sets the boxes of two such characters a few columns over each other, under a
// quarter of the narrower one.
bool JoinsAcrossAGap(_charinfo* const* old, const char* oldIn, int total, const _charinfo* result, const char* in,
                     int count, const TGlobalData* g) {
  // The other character stands above the middle of the well-read letter and is a quarter of its height
  // or more, as a quote beside it (the broken pieces of a scanned letter reach down into its rows, or are
  // specks of a serif).
  auto floatsBeside = [&](const _charinfo* sure, const _charinfo* other) {
    return sure->count > 0 && g->markLevel[sure->code[0] & 0xFF] == 0 && sure->dist[0] < kRereadWellRead &&
           2 * other->box.bottom < sure->box.top + sure->box.bottom &&
           4 * (other->box.bottom - other->box.top + 1) >= sure->box.bottom - sure->box.top + 1;
  };
  for (int a = 0; a < total; ++a)
    for (int b = 0; b < total; ++b) {
      if (!oldIn[a] || !oldIn[b] || a == b || !(floatsBeside(old[a], old[b]) || floatsBeside(old[b], old[a]))) continue;
      const _engrect &left = old[a]->box, &right = old[b]->box;
      const int narrower = min(left.right - left.left, right.right - right.left) + 1;
      if (right.left < left.left || 4 * (left.right - right.left + 1) >= narrower) continue;
      for (int i = 0; i < count; ++i)
        if (in[i] && result[i].box.left <= left.right && result[i].box.right >= right.left) return true;
    }
  return false;
}

// A stretch of suspect characters that read well (every letter under kRereadWellRead) stays as it was when
// the re-cut reads more letters over the same columns and every one of them doubtfully (kRereadDoubtful or
// more): the re-cut then cut a well-read letter into pieces that read worse (an 'n' whose point
// touches its stem read 'r' and 'v'). A re-cut that reads the same letters and only places the marks
// anew, or reads one letter for one, is taken. So does a stretch whose re-cut reads no more glyphs (a
// ligature's letters count as one), every letter doubtfully, where a new character joins a well-read
// letter to the old character standing apart beside it (`JoinsAcrossAGap`). The stretch's characters
// lose their suspect marks, and the new characters over them are taken out of result (a word break among
// the dropped ones stays at the kept one before them). Returns the new count.
int KeepWellReadStretches(_wordinfo* word, _charinfo* result, int count, TGlobalData* g) {
  int total = 0;
  for (_charinfo* c = word->chars; c && total < word->charCount; c = c->next) ++total;
  // One block: the old characters, then flags and letter strings; without memory the merge goes on as
  // before.
  const size_t flags = 3 * (size_t)count + (size_t)total, letters = (size_t)total + (size_t)count + 2;
  _charinfo** old = (_charinfo**)malloc(sizeof(_charinfo*) * (size_t)(total + 1) + flags + letters);
  if (!old) return count;
  int k = 0;
  for (_charinfo* c = word->chars; c && k < total; c = c->next) old[k++] = c;
  char* seen = (char*)(old + total + 1);
  char* drop = seen + count;
  char* in = drop + count;
  char* oldIn = in + count;
  char* was = oldIn + total;
  char* now = was + total + 1;
  memset(seen, 0, flags);
  auto letter = [&](int code) { return g->markLevel[code & 0xFF] == 0; };
  for (int start = 0; start < count; ++start) {
    if (seen[start]) continue;
    // The group of suspect old and new characters whose columns overlap, grown from one new one.
    memset(in, 0, (size_t)count);
    memset(oldIn, 0, (size_t)total);
    in[start] = seen[start] = 1;
    for (bool grew = true; grew;) {
      grew = false;
      for (k = 0; k < total; ++k)
        for (int i = 0; i < count && !oldIn[k]; ++i)
          if (in[i] && (old[k]->flags & kCharSuspect) && Overlap(old[k]->box, result[i].box)) oldIn[k] = 1, grew = true;
      for (int i = 0; i < count; ++i)
        for (k = 0; k < total && !in[i]; ++k)
          if (oldIn[k] && Overlap(old[k]->box, result[i].box)) in[i] = seen[i] = 1, grew = true;
    }
    int oldLetters = 0, newLetters = 0, newGlyphs = 0;  // a ligature's letters share one glyph's box
    const _charinfo* lastNew = nullptr;
    bool oldWell = true, newDoubtful = true;
    for (k = 0; k < total; ++k) {
      if (!oldIn[k] || !letter(old[k]->code[0])) continue;
      was[oldLetters++] = (char)old[k]->code[0];
      if (old[k]->count < 1 || old[k]->dist[0] >= kRereadWellRead) oldWell = false;
    }
    for (int i = 0; i < count; ++i) {
      if (!in[i] || !letter(result[i].code[0])) continue;
      now[newLetters++] = (char)result[i].code[0];
      const _engrect& box = result[i].box;
      if (!lastNew || lastNew->box.left != box.left || lastNew->box.right != box.right || lastNew->box.top != box.top ||
          lastNew->box.bottom != box.bottom)
        ++newGlyphs;
      lastNew = &result[i];
      if (result[i].count > 0 && result[i].dist[0] < kRereadDoubtful) newDoubtful = false;
    }
    const bool same = oldLetters == newLetters && memcmp(was, now, (size_t)oldLetters) == 0;
    const bool cutApart = oldLetters && newGlyphs <= oldLetters && newDoubtful && !same &&
                          JoinsAcrossAGap(old, oldIn, total, result, in, count, g);
    if (!cutApart && (!oldLetters || newLetters <= oldLetters || !oldWell || !newDoubtful || same)) continue;
    for (int i = 0; i < count; ++i)
      if (in[i]) drop[i] = 1;
    for (k = 0; k < total; ++k)
      if (oldIn[k]) old[k]->flags &= ~kCharSuspect;
  }
  // A kept character ends its word when a word ended at it or at one of the dropped ones after it.
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (drop[i]) continue;
    bool ends = result[i].next == nullptr;
    int j = i + 1;
    for (; j < count && drop[j]; ++j) ends = ends || result[j].next == nullptr;
    result[n] = result[i];
    result[n].next = ends || j == count ? nullptr : &result[n + 1];
    ++n;
  }
  free(old);
  return n;
}

// A merged word is good when its letters read under 100 on average, and under 50 unless half are italic.
int ReadsGood(const _charinfo* chars, TGlobalData* g) {
  long sum = 0;
  int counted = 0, italic = 0;
  for (const _charinfo* c = chars; c; c = c->next) {
    if (g->markLevel[c->code[0] & 0xFF]) continue;
    sum += c->dist[0];
    ++counted;
    if (c->flags & 1) ++italic;
  }
  const long mean = counted ? sum / counted : 0;
  return counted == 0 || (mean < 100 && (italic * 2 >= counted || mean < 50)) ? 1 : 0;
}

}  // namespace

int WordRec3_GetDyNewWord(_wordinfo* newWord, _wordinfo* oldWord, _charinfo* chars, int count) {
  if (!newWord || !oldWord || (!chars && count > 0)) return 0;
  _charinfo** tail = &newWord->chars;
  int n = 0, placed = 0;
  bool justPlaced = false;
  auto append = [&](_charinfo* c) {
    _charinfo* copy = CopyChar(c);
    if (!copy) return false;
    *tail = copy;
    tail = &copy->next;
    ++n;
    return true;
  };
  int k = 0;
  for (_charinfo* c = oldWord->chars; c && k < oldWord->charCount; c = c->next, ++k) {
    for (;;) {
      if (justPlaced && c->box.right <= chars[placed - 1].box.right) break;  // covered by the new ones
      const bool suspect = (c->flags & kCharSuspect) != 0;
      if (suspect && placed == count) break;
      if (!suspect && (placed == count || c->box.left < chars[placed].box.left)) {
        if (!append(c)) return 0;
        justPlaced = false;
        break;
      }
      if (!append(&chars[placed++])) return 0;
      justPlaced = true;
    }
  }
  while (placed < count)
    if (!append(&chars[placed++])) return 0;
  newWord->charCount = (int16_t)n;
  return 1;
}

int WordRec3_MergeRecRst(_wordinfo* word, _charinfo* result, int count, TGlobalData* g) {
  if (count == 0) return 0;
  if (count < 0 || !word || !result || !g) return 1;
  if (count > ENG20_WORD_CHARS) count = ENG20_WORD_CHARS;
  count = KeepWellReadStretches(word, result, count, g);
  if (count == 0) {
    word->flags |= kWordSeenRound3;
    return ReadsGood(word->chars, g);
  }
  _wordinfo* words = nullptr;
  _wordinfo** tail = &words;
  for (int s = 0; s < count;) {
    int e = s;
    while (e + 1 < count && result[e].next) ++e;
    _wordinfo* w = (_wordinfo*)malloc(sizeof(_wordinfo));
    if (!w) {
      DeleteWord(words);
      return 1;
    }
    WORDINFOInit(w);
    w->box = word->box;
    *tail = w;
    tail = &w->next;
    if (!WordRec3_GetDyNewWord(w, word, result + s, e - s + 1)) {
      DeleteWord(words);
      return 1;
    }
    s = e + 1;
  }
  _wordinfo* first = words;
  const int good = ReadsGood(first->chars, g);
  for (_wordinfo* w = words; w; w = w->next) {
    w->flags |= kWordSeenRound3;
    bool changed = w->charCount != word->charCount;
    const _charinfo* a = w->chars;
    const _charinfo* b = word->chars;
    for (; !changed && a && b; a = a->next, b = b->next) changed = a->code[0] != b->code[0];
    if (changed) w->flags |= kWordChangedRound3;
  }
  if (!(first->flags & kWordChangedRound3)) {
    word->flags |= kWordSeenRound3;
  } else {
    WORDINFOTerm(word);
    word->chars = first->chars;
    word->charCount = first->charCount;
    word->flags |= first->flags;
    first->chars = nullptr;
    first->charCount = 0;
  }
  DeleteWord(words);
  return good;
}
