// A second page pass over poor regions: their implausible words are cut out again with a wider margin
// and read afresh, and the better reading of every word is kept.
#include <stdlib.h>
#include <string.h>

#include "dict_correction.h"
#include "re_recognition.h"
#include "second_round.h"
#include "word_recognition.h"

namespace {

// The least style quality at which a region counts as poor. AnyPoor, CopySusRgn and MergeReRecRst
// must share this limit: the merge finds the copy of a region only by counting the poor ones in
// the same order.
const int kPoorQuality = 3;
const int kLowWordRows = 13;

// Latin-1 letters count too, but 0xD7 and 0xF7 in their midst are the multiplication and division
// signs.
bool IsLetter(uint16_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}
// The accented capitals end at 0xDE, so 0xDF and the codes after it fall under the lower-case
// height limit in ReRec_CheckWord.
bool IsCapital(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }

// The box rows are inclusive, so a word of up to 13 rows is low: top 100 and bottom 112 give 12,
// which is under the limit.
bool LowWord(const _wordinfo* w) { return w->box.bottom - w->box.top < kLowWordRows; }

void ClearCallbacks(TGlobalData* g) {
  g->cancel = nullptr;
  g->progress = nullptr;
}

bool Cancelled(TGlobalData* g) { return g->cancel && g->cancel() != 0; }

// Deep copies of one region; null when memory runs out (nothing kept).
_regioninfo* CopyRegion(const _regioninfo* src) {
  _regioninfo* r = (_regioninfo*)malloc(sizeof(_regioninfo));
  if (!r) return nullptr;
  *r = *src;
  // The struct copy brought the source's pointers along. They are cut at once, so that DeleteRgn
  // on a half-built copy can't reach the source's lines. Lines, words and characters below follow
  // the same pattern.
  r->lines = nullptr;
  r->next = nullptr;
  _lineinfo** ltail = &r->lines;
  for (const _lineinfo* l = src->lines; l; l = l->next) {
    _lineinfo* nl = (_lineinfo*)malloc(sizeof(_lineinfo));
    if (!nl) {
      DeleteRgn(r);
      return nullptr;
    }
    *nl = *l;
    nl->words = nullptr;
    nl->next = nullptr;
    *ltail = nl;
    // Each node is linked in before its children are copied, so one DeleteRgn on the region frees
    // whatever exists when an allocation fails.
    ltail = &nl->next;
    _wordinfo** wtail = &nl->words;
    for (const _wordinfo* w = l->words; w; w = w->next) {
      _wordinfo* nw = (_wordinfo*)malloc(sizeof(_wordinfo));
      if (!nw) {
        DeleteRgn(r);
        return nullptr;
      }
      *nw = *w;
      nw->chars = nullptr;
      nw->next = nullptr;
      *wtail = nw;
      wtail = &nw->next;
      _charinfo** ctail = &nw->chars;
      for (const _charinfo* c = w->chars; c; c = c->next) {
        _charinfo* nc = (_charinfo*)malloc(sizeof(_charinfo));
        if (!nc) {
          DeleteRgn(r);
          return nullptr;
        }
        *nc = *c;
        nc->next = nullptr;
        *ctail = nc;
        ctail = &nc->next;
      }
    }
  }
  return r;
}

bool AnyPoor(_regioninfo* regions, _regionstyle* styles) {
  // Regions and styles are matched by position alone, and the walk ends with the shorter list.
  _regionstyle* s = styles;
  for (_regioninfo* r = regions; r && s; r = r->next, s = s->next)
    if (s->quality >= kPoorQuality) return true;
  return false;
}

// The first word of the line after this one, for a hyphenated line end.
_wordinfo* Continuation(_wordinfo* w, _lineinfo* line) {
  // Only the last word of a line can run on into the next line; for the others there is no
  // continuation.
  if (w->next) return nullptr;
  return line->next ? line->next->words : nullptr;
}

// The mean first distance over letters, digits and every other character but a confident mark.
double MeanDistance(_wordinfo* w, TGlobalData* g) {
  long sum = 0, n = 0;
  for (_charinfo* c = w->chars; c; c = c->next) {
    if (c->count <= 0) continue;
    const uint16_t code = c->code[0];
    // A mark with a non-zero markLevel and a distance up to 100 is left out, so good punctuation
    // doesn't pull down the mean of badly read letters. Masking the code keeps the index within 0
    // to 255.
    if (!IsLetter(code) && !IsDigit(code) && c->dist[0] < 101 && g->markLevel[code & 0xFF]) continue;
    sum += c->dist[0];
    ++n;
  }
  return n ? (double)sum / (double)n : 0.0;
}

void SwapWords(_wordinfo* a, _wordinfo* b) {
  // Contents change places, with characters, counts and flags, while the next pointers stay where
  // they are. Both lists keep their order and each character list still has one owner.
  _wordinfo t = *a;
  _wordinfo* an = a->next;
  _wordinfo* bn = b->next;
  *a = *b;
  *b = t;
  a->next = an;
  b->next = bn;
}

// Measures the word's reference lines, from its neighbours when it has no evidence of its own.
void MeasureLines(_wordinfo* w, _wordinfo* previous, _wordinfo* next, TGlobalData* g) {
  // The word itself is tried first, then the one before, then the one after, and the first with
  // evidence settles g->lineMetrics. When none has any, the values of the following word are
  // stored all the same; without a following word the metrics stay as they were.
  _wordinfo* tries[3] = {w, previous, next};
  for (_wordinfo* t : tries) {
    if (!t) continue;
    _baseline lines;
    BaselineReset(&lines);
    GetWordBaseLine(lines, t, g);
    if (lines.evidence || t == next) {
      for (int k = 0; k < 4; ++k) g->lineMetrics[k] = lines.line[k];
      if (lines.evidence) return;
    }
  }
}

// Reads one widened word again; 1 when it yielded characters (the word then holds them), 0 otherwise.
int ReadWordAgain(_wordinfo* w, _wordinfo* previous, _lineinfo* line, unsigned char* image, int width, int height,
                  _charinfo* buffer, TGlobalData* g) {
  // Half the word's height is added on both sides, but a gap to the neighbours is kept. With rows
  // 100 to 119 the margin is 10: a left edge of 50 would move to 40, yet a previous word ending at
  // 45 holds it at 47.
  const int half = (w->box.bottom - w->box.top + 1) / 2;
  int left = w->box.left - half, right = w->box.right + half;
  const int leftBound = previous ? previous->box.right + 2 : line->box.left;
  const int rightBound = w->next ? w->next->box.left - 2 : line->box.right;
  if (left < leftBound) left = leftBound;
  if (right > rightBound) right = rightBound;
  if (left < 0) left = 0;
  if (right > width - 1) right = width - 1;
  const int top = w->box.top > 0 ? w->box.top - 1 : 0;
  const int bottom = w->box.bottom + 1 < height ? w->box.bottom + 1 : height - 1;
  // Close neighbours can leave no columns at all. The word keeps its old reading then, as it does
  // at every return of 0 below.
  if (right < left || bottom < top) return 0;
  g->wordRect[0] = (int16_t)left;
  g->wordRect[1] = (int16_t)top;
  g->wordRect[2] = (int16_t)right;
  g->wordRect[3] = (int16_t)bottom;
  // Suspect images and cached results belong to the word read before and must not reach this one.
  FlushImgArray(g->suspectImages);
  memset(g->resultCache, 0, sizeof(g->resultCache));
  Change2Strict_Sector(g);
  const int cols = right - left + 1, rows = bottom - top + 1;
  // One bit per pixel, each row filled up to whole bytes, the same layout as the page image whose
  // row length is passed below.
  uint8_t* img = (uint8_t*)calloc((size_t)((cols + 7) / 8) * (size_t)rows, 1);
  if (!img) return 0;
  const _engrect r = {(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
  GetPNTImg(img, image, (int16_t)((width + 7) / 8), (int16_t)height, r);
  tagENG20RECT ink = {0, 0, -1, -1};
  const int n = WordRec(img, cols, rows, (char*)buffer, ink, g);
  free(img);
  if (n <= 0) return 0;
  _engrect box = {32767, -32768, 32767, -32768};
  // Character boxes come back relative to the cut-out. They are moved to page coordinates, and
  // their union becomes the new word box.
  for (int k = 0; k < n; ++k) {
    _engrect& b = buffer[k].box;
    b.top = (int16_t)(b.top + top);
    b.bottom = (int16_t)(b.bottom + top);
    b.left = (int16_t)(b.left + left);
    b.right = (int16_t)(b.right + left);
    if (b.top < box.top) box.top = b.top;
    if (b.bottom > box.bottom) box.bottom = b.bottom;
    if (b.left < box.left) box.left = b.left;
    if (b.right > box.right) box.right = b.right;
  }
  // The old characters are given up only here, once a new reading is certain. The loop below
  // counts charCount up again, one for each character linked in.
  WORDINFOTerm(w);
  w->box = box;
  _charinfo** tail = &w->chars;
  for (int k = 0; k < n; ++k) {
    _charinfo* c = (_charinfo*)malloc(sizeof(_charinfo));
    if (!c) break;
    *c = buffer[k];
    c->flags = 0;
    c->next = nullptr;
    *tail = c;
    tail = &c->next;
    ++w->charCount;
  }
  return 1;
}

}  // namespace

// Accepts by size first, then rejects failed characters, then judges digits by their distances and
// letters by the word list. Acceptance sets kWordReRecognised, which makes ReRecRgn pass the word
// over and PostProc_WordRules leave it alone.
int ReRec_CheckWord(_wordinfo* w, _wordinfo* continuation, TGlobalData* g) {
  if (!w) return 0;
  if (LowWord(w)) {
    w->flags |= kWordReRecognised;
    return 1;
  }
  int letters = 0, small = 0, digits = 0, goodDigits = 0, chars = 0;
  bool failed = false;
  _charinfo* last = nullptr;
  _charinfo* beforeLast = nullptr;
  for (_charinfo* c = w->chars; c; c = c->next) {
    ++chars;
    beforeLast = last;
    last = c;
    if (c->count <= 0) continue;
    const uint16_t code = c->code[0];
    const int h = c->box.bottom - c->box.top + 1;
    if (IsLetter(code)) {
      ++letters;
      // Capitals and digits are small under 20 rows, other letters under 14.
      if (IsCapital(code) ? h < 20 : h < 14) ++small;
    } else if (IsDigit(code)) {
      ++digits;
      if (h < 20) ++small;
      if (c->dist[0] < 100) ++goodDigits;
    }
    // A '~' without a second candidate and with a distance of 100 or more is taken as a failed
    // character; it rejects the word unless the size rule below accepts it first.
    if (code == '~' && c->count == 1 && c->dist[0] >= 100) failed = true;
  }
  // More than two thirds of the letters and digits must be small. Of 5, 4 small ones are enough
  // (10 < 12), 3 are not (10 < 9 fails).
  if (2 * (letters + digits) < 3 * small) {
    w->flags |= kWordReRecognised;
    return 1;
  }
  if (failed) return 0;
  bool accepted;
  // Without letters the word list can't help. Marks alone, and an empty word, pass; otherwise at
  // least half of the digits need a distance under 100 and digits must make up half of the
  // characters. "12.5" with two good digits passes: 4 >= 3 and 6 >= 4.
  if (letters == 0) {
    if (digits == 0) accepted = true;
    else if (2 * goodDigits < digits) accepted = false;
    else accepted = 2 * digits >= chars;
  } else if (continuation && last && last->count > 0 && last->code[0] == '-') {
    // Checked joined with the next line's first word, the hyphen left out.
    _wordinfo joined = *w;
    // The two character lists are spliced for the length of the check only. For "auto-" and
    // "matic" the joined count is 5 - 1 + 5 = 9.
    if (beforeLast) beforeLast->next = continuation->chars;
    else joined.chars = continuation->chars;
    joined.charCount = (int16_t)(w->charCount - 1 + continuation->charCount);
    accepted = EngDicCheck(&joined, g) != 0;
    // The hyphen goes back before anything else happens; otherwise it would be lost and both words
    // would hold the same characters.
    if (beforeLast) beforeLast->next = last;
    // The second half was proved along with the first, so ReRecRgn skips it when it reaches the
    // next line.
    if (accepted) continuation->flags |= kWordReRecognised;
  } else {
    accepted = EngDicCheck(w, g) != 0;
  }
  if (accepted) w->flags |= kWordReRecognised;
  return accepted ? 1 : 0;
}

// The copies keep the order of the originals but not their positions, since regions of good
// quality are left out. The caller owns the list.
_regioninfo* CopySusRgn(_regioninfo* regions, _regionstyle* styles) {
  _regioninfo* head = nullptr;
  _regioninfo** tail = &head;
  _regionstyle* s = styles;
  for (_regioninfo* r = regions; r && s; r = r->next, s = s->next) {
    if (s->quality < kPoorQuality) continue;
    _regioninfo* copy = CopyRegion(r);
    if (!copy) {
      DeleteRgn(head);
      return nullptr;
    }
    *tail = copy;
    tail = &copy->next;
  }
  return head;
}

int ReRecRgn(_regioninfo* regions, unsigned char* image, int width, int height, TGlobalData* g) {
  if (!g) return 0;
  _charinfo* buffer = (_charinfo*)calloc(ENG20_WORD_CHARS, sizeof(_charinfo));
  if (!buffer) return ENG20_RERECOG_NO_MEMORY;
  Change2Loose_Sector(g);
  g->italicLine = 0;
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* line = r->lines; line; line = line->next) {
      g->currentLine = line;
      _wordinfo* previous = nullptr;
      for (_wordinfo* w = line->words; w; previous = w, w = w->next) {
        if (w->flags & kWordReRecognised) continue;
        if (w->flags & 1) g->italicLine = 1;
        // Only words that are tall enough and fail the check are read again; the check itself
        // flags those it accepts.
        if (LowWord(w) || ReRec_CheckWord(w, Continuation(w, line), g)) continue;
        if (!ReadWordAgain(w, previous, line, image, width, height, buffer, g)) continue;
        MeasureLines(w, previous, w->next, g);
        // The mark taken from the word's flag holds while it is read and measured, and is cleared
        // before its suspect characters are gone through.
        g->italicLine = 0;
        WordRecSuspectChar(line, w, (char*)buffer, g, 1);
      }
    }
  free(buffer);
  return 0;
}

int ReRecogImage(_regioninfo** outRegions, _regionstyle** outStyles, _regioninfo* regions, _regionstyle* styles,
                 unsigned char* image, short width, short height, TGlobalData* g) {
  if (outRegions) *outRegions = nullptr;
  if (outStyles) *outStyles = nullptr;
  if (!g || !outRegions || !outStyles) return ENG20_RERECOG_NO_MEMORY;
  // This also clears the learned templates, so the second reading doesn't lean on those of the
  // first.
  BeginPagePass(g, image, width, height);
  // No poor region: nothing to read again, and no regions handed out.
  if (!AnyPoor(regions, styles)) {
    ClearCallbacks(g);
    return 0;
  }
  // The pass works with a suspect array of its own. Every exit from here on must go through
  // finish, which deletes it, puts the caller's array back and clears the callbacks.
  ENG20Array* saved = g->suspectImages;
  g->suspectImages = NewENG20Array();
  _regioninfo* copy = g->suspectImages ? CopySusRgn(regions, styles) : nullptr;
  auto finish = [&](int rc) {
    ClearCallbacks(g);
    DeleteCSuspectImgArray(g->suspectImages);
    g->suspectImages = saved;
    return rc;
  };
  // AnyPoor has already found a region to copy, so null can only mean that memory ran out.
  if (!copy) return finish(ENG20_RERECOG_NO_MEMORY);
  if (g->progress) g->progress(95);
  _regionstyle* st = nullptr;
  if (Cancelled(g) || ReRecRgn(copy, image, width, height, g) != 0 || Cancelled(g)) {
    const int rc = Cancelled(g) ? ENG20_RERECOG_CANCELLED : ENG20_RERECOG_NO_MEMORY;
    DeleteRgn(copy);
    return finish(rc);
  }
  // Styles are made for the copied regions, so they match the copy by position and not the
  // caller's full list.
  st = ENG20_PostProcess(copy, g);
  if (Cancelled(g)) {
    DeleteRgn(copy);
    DeleteRGNSTYLE(st);
    return finish(ENG20_RERECOG_CANCELLED);
  }
  EngDicPostProcessRGN(copy, g);
  RgnRecThirdRound(copy, st, image, width, height, g);
  *outRegions = copy;
  *outStyles = st;
  return finish(0);
}

// The better words are gathered in the fresh lines, which then trade places with the old ones.
// Styles are those of the old regions.
void MergeReRecRst(_regioninfo* old, _regioninfo* fresh, _regionstyle* styles, TGlobalData* g) {
  if (!g) return;
  _regionstyle* s = styles;
  _regioninfo* f = fresh;
  for (_regioninfo* o = old; o && s && f; o = o->next, s = s->next) {
    if (s->quality < kPoorQuality) continue;
    _lineinfo* fl = f->lines;
    for (_lineinfo* ol = o->lines; ol && fl; ol = ol->next, fl = fl->next) {
      _wordinfo* fw = fl->words;
      for (_wordinfo* ow = ol->words; ow && fw; ow = ow->next, fw = fw->next) {
        // This word was accepted before or during the second pass and stays as the fresh list has
        // it.
        if (fw->flags & kWordReRecognised) continue;
        if (LowWord(fw) || ReRec_CheckWord(fw, Continuation(fw, fl), g)) {
          fw->flags |= kWordReReadKept;
          continue;
        }
        // A smaller mean distance is the closer match. Old 90 against fresh 120 moves the old word
        // into the fresh line; on a tie the fresh one stays.
        if (MeanDistance(ow, g) < MeanDistance(fw, g)) SwapWords(ow, fw);
      }
    }
    // Whole line lists are exchanged with their counts, so both regions remain complete and can be
    // deleted separately. Words without a partner at the same position come over from the fresh
    // side.
    _lineinfo* lines = o->lines;
    const int16_t count = o->lineCount;
    o->lines = f->lines;
    o->lineCount = f->lineCount;
    f->lines = lines;
    f->lineCount = count;
    // The fresh list holds poor regions only, so it moves on only here, while the old regions and
    // styles advance on every turn.
    f = f->next;
  }
}
