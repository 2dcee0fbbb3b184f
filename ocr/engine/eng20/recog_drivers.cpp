// The page and line drivers of the Western engine: line finding over the blocks, every word of every
// line through word recognition with progress and cancel between lines, and the passes over the
// finished region list in their fixed order.
#include <stdlib.h>
#include <string.h>

#include "post_process.h"
#include "language_passes.h"
#include "second_round.h"
#include "word_recognition.h"

namespace {

// Self-learning starts afresh on every page and every line call.
void ClearLearned(TGlobalData* g) {
  // Counts and templates go together, so no count is left standing for a template of an earlier
  // page or line.
  memset(g->learnCount, 0, sizeof(g->learnCount));
  memset(g->learnTemplate, 0, sizeof(g->learnTemplate));
}

void FreeSuspectImages(TGlobalData* g) {
  DeleteCSuspectImgArray(g->suspectImages);
  // The null keeps a later pass from using or deleting the array a second time.
  g->suspectImages = nullptr;
}

bool Cancelled(TGlobalData* g) { return g->cancel && g->cancel() != 0; }

void ClearCallbacks(TGlobalData* g) {
  g->cancel = nullptr;
  g->progress = nullptr;
}

// Only the tallest line of a region stays (the first of equally tall ones).
void KeepTallestLine(_regioninfo* region) {
  // The region must have at least one line, since best is read without a test; RecogLine calls
  // this only for two or more.
  _lineinfo* best = region->lines;
  for (_lineinfo* l = region->lines; l; l = l->next)
    if (l->box.bottom - l->box.top > best->box.bottom - best->box.top) best = l;
  _lineinfo* l = region->lines;
  while (l) {
    _lineinfo* next = l->next;
    if (l != best) {
      // Cut off from the chain first, so the deletion can't run on into the lines behind it, the
      // best one perhaps among them.
      l->next = nullptr;
      DeleteLine(l);
    }
    l = next;
  }
  // The line that followed has been freed, so the old pointer must not survive.
  best->next = nullptr;
  region->lines = best;
  region->lineCount = 1;
}

// With Pinyin loaded the tone classes are written out as letter and mark, so no internal code leaves.
void HandOutPinyin(_regioninfo* regions, TGlobalData* g) {
  // Both drivers call this as their last step, after the passes that still work on the recognised
  // codes.
  if (g->languageLoaded[ENG20_LANG_PINYIN] && !g->pinyinPassOff) Pinyin_Process(regions, g);
}

}  // namespace

// Shared by the first page pass and by ReRecogImage. Only the pointer to the image is kept, so the
// pixels must stay valid as long as a pass reads them through g. A recogMode of 0 makes
// PostProc_WordRules leave out PostProc_FiltChinese.
void BeginPagePass(TGlobalData* g, const uint8_t* image, int16_t width, int16_t height) {
  g->pageImage = image;
  g->pageWidth = width;
  g->pageHeight = height;
  g->lineMode = 0;
  g->recogMode = 0;
  g->noiseCount = 0;
  ClearLearned(g);
}

// Returns null, with *styles null as well, when memory is short, no region is found, the caller
// cancels or no character was read. Otherwise the caller owns the regions and, if it asked for
// them, the styles. Once line finding has run, the callbacks in g are cleared on return and must
// be set again for another pass that is to report.
_regioninfo* RecogImage(_regionstyle** styles, uint8_t* image, int16_t width, int16_t height, _recblock* blocks,
                        TGlobalData* g) {
  if (styles) *styles = nullptr;
  if (!g) return nullptr;
  BeginPagePass(g, image, width, height);
  g->suspectImages = NewENG20Array();
  if (!g->suspectImages) return nullptr;
  _regioninfo* regions = ENG20_LineSeg(image, width, height, blocks, g);
  if (!regions) {
    FreeSuspectImages(g);
    ClearCallbacks(g);
    return nullptr;
  }
  if (g->progress) g->progress(20);
  _regionstyle* st = nullptr;
  int count = 0;
  // Once stop is set the remaining stages are skipped and control falls through to the common
  // clean-up, so a cancelled run frees the same things as a finished one.
  bool stop = Cancelled(g);
  if (!stop) {
    count = RgnCharSeg(regions, image, width, height, blocks, g);
    stop = Cancelled(g);
  }
  if (!stop) {
    PostWordSeg(regions);
    stop = Cancelled(g);
  }
  if (!stop) {
    st = ENG20_PostProcess(regions, g);
    PostWordReSeg(image, width, height, regions);
    stop = Cancelled(g);
  }
  FreeSuspectImages(g);
  ClearCallbacks(g);
  if (stop || count == 0) {
    DeleteRgn(regions);
    DeleteRGNSTYLE(st);
    return nullptr;
  }
  // The passes that follow run without progress reports or cancel checks.
  EngDicPostProcessRGN(regions, g);
  RgnRecThirdRound(regions, st, image, width, height, g);
  PostWordReSeg(image, width, height, regions);
  PostProc_DropSpecks(regions);
  PostProc_TallPeriods(regions);
  PostProc_TouchingPairs(regions, image, width, height, g);
  // Must run before PostProc_TypographicMarks, which settles the plain ' and " that this pass puts
  // in place of misread letters.
  PostProc_RaisedQuotes(regions, image, width, height);
  PostProc_TypographicMarks(regions, image, width, height);
  PostProc_DictSpacing(regions, g);
  PostProc_CommandBeforeOption(regions);
  HandOutPinyin(regions, g);
  if (styles) *styles = st;
  else DeleteRGNSTYLE(st);
  return regions;
}

// Reads every region as a single line. Unlike the page driver it doesn't set lineMode, recogMode
// or the page image in g itself, and it hands out no styles. Null comes back when memory is short,
// no region is found or no character was read.
_regioninfo* RecogLine(const uint8_t* image, int16_t width, int16_t height, _recblock* blocks, TGlobalData* g) {
  if (!g) return nullptr;
  g->noiseCount = 0;
  ClearLearned(g);
  g->suspectImages = NewENG20Array();
  if (!g->suspectImages) return nullptr;
  // Line finding runs on a private copy of the block list; the caller's stays as it was.
  _recblock* copy = nullptr;
  _recblock** tail = &copy;
  for (_recblock* b = blocks; b; b = b->next) {
    _recblock* node = (_recblock*)malloc(sizeof(_recblock));
    // If memory runs out here, line finding goes on with the blocks copied so far; with none at
    // all the result is null.
    if (!node) break;
    node->box = b->box;
    node->next = nullptr;
    *tail = node;
    tail = &node->next;
  }
  _regioninfo* regions = copy ? ENG20_LineSeg((uint8_t*)image, width, height, copy, g) : nullptr;
  while (copy) {
    _recblock* next = copy->next;
    free(copy);
    copy = next;
  }
  if (!regions) {
    FreeSuspectImages(g);
    return nullptr;
  }
  for (_regioninfo* r = regions; r; r = r->next)
    if (r->lines && r->lines->next) KeepTallestLine(r);
  // The private copy is gone by now, so the caller's blocks are passed; RgnCharSeg only reads
  // their boxes, matched to the regions by position.
  const int count = RgnCharSeg(regions, image, width, height, blocks, g);
  PostWordSeg(regions);
  _regionstyle* st = ENG20_PostProcess(regions, g);
  PostWordReSeg(image, width, height, regions);
  FreeSuspectImages(g);
  if (count == 0) {
    DeleteRgn(regions);
    DeleteRGNSTYLE(st);
    return nullptr;
  }
  EngDicPostProcessRGN(regions, g);
  RgnRecThirdRound(regions, st, (unsigned char*)image, width, height, g);
  // The third round was the last to need the styles.
  DeleteRGNSTYLE(st);
  PostProc_DelTmpInf(regions, g);
  HandOutPinyin(regions, g);
  return regions;
}

// Returns the number of characters read. After a cancel this is a partial count, so it doesn't
// tell a stopped run from a finished one; RecogImage asks again for that.
int RgnCharSeg(_regioninfo* regions, const uint8_t* image, int width, int height, _recblock* blocks,
               TGlobalData* g) {
  if (!g) return 0;
  Change2Strict_Sector(g);
  g->segmentationFlag = 0;
  for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
  if (!regions) return 0;
  // Lines are counted beforehand for the progress steps. With 3 lines the sevenths reached are 2,
  // 4 and 7, reported as 40, 60 and 90; with 14 lines every second one brings a report.
  int total = 0;
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) ++total;
  int count = 0, i = 0;
  _recblock* block = blocks;
  for (_regioninfo* r = regions; r; r = r->next, block = block ? block->next : nullptr) {
    // When there are fewer blocks than regions, the region's own box stands in.
    const _engrect blockBox = block ? block->box : r->box;
    _lineinfo* previous = nullptr;
    for (_lineinfo* line = r->lines; line; previous = line, line = line->next, ++i) {
      count += LineCharRec(image, width, height, line, previous, blockBox, g);
      // The region grows by the line box as LineCharRec left it, that is by the whole strip. The
      // line is narrowed to its words only afterwards, so the order decides how large the region
      // gets.
      r->box.left = (int16_t)min(r->box.left, line->box.left);
      r->box.top = (int16_t)min(r->box.top, line->box.top);
      r->box.right = (int16_t)max(r->box.right, line->box.right);
      r->box.bottom = (int16_t)max(r->box.bottom, line->box.bottom);
      // A line without words keeps the box of its strip.
      if (line->words) {
        int top = line->words->box.top, bottom = line->words->box.bottom;
        for (_wordinfo* w = line->words->next; w; w = w->next) {
          top = min(top, w->box.top);
          bottom = max(bottom, w->box.bottom);
        }
        line->box.top = (int16_t)top;
        line->box.bottom = (int16_t)bottom;
      }
      if (Cancelled(g)) return count;
      // Sevenths of the page: 30 to 90 in steps of ten, each value at most once.
      if (g->progress && 7 * (i + 1) / total != 7 * i / total) g->progress(20 + 10 * (7 * (i + 1) / total));
      // Catches a cancel raised during the progress report.
      if (Cancelled(g)) return count;
    }
  }
  return count;
}

// Cuts the line out as a strip, splits the strip into pieces and turns each piece that yields
// characters into a word. Returns the number of characters linked into the words, 0 if the strip
// can't be had.
int LineCharRec(const uint8_t* image, int width, int height, _lineinfo* line, _lineinfo* previous, _engrect block,
                TGlobalData* g) {
  if (!line || !g || width <= 0) return 0;
  _charinfo* buffer = (_charinfo*)calloc(ENG20_WORD_CHARS, sizeof(_charinfo));
  // One entry for each page column. CheckLimtBoundery gets both arrays before the strip is cut
  // with them, and the previous line goes into it too.
  int16_t* first = (int16_t*)malloc(sizeof(int16_t) * (size_t)width);
  int16_t* last = (int16_t*)malloc(sizeof(int16_t) * (size_t)width);
  if (!buffer || !first || !last) {
    free(buffer);
    free(first);
    free(last);
    return 0;
  }
  CheckLimtBoundery(first, last, previous, line, height, width);
  uint8_t* strip = nullptr;
  _engrect stripBox = {0, -1, 0, -1};
  ENG20_GetImgRowBlock(image, width, height, line->box, line->words, strip, stripBox, first, last, block);
  free(first);
  free(last);
  // Without a strip the line still has its earlier words and box.
  if (!strip) {
    free(buffer);
    return 0;
  }
  // The earlier words took part in cutting the strip, so they can go only now. The list is then
  // built anew.
  DeleteWord(line->words);
  line->words = nullptr;
  line->wordCount = 0;
  const int stripH = stripBox.bottom - stripBox.top + 1, stripW = stripBox.right - stripBox.left + 1;
  _engword* pieces = ENG20_WordSeg(strip, (int16_t)stripW, (int16_t)stripH);
  g->currentLine = line;
  int count = 0;
  _wordinfo** tail = &line->words;
  for (_engword* p = pieces; p; p = p->next) {
    int start = p->left, end = p->right;
    uint8_t* word = GetWordImg(strip, stripW, stripH, start, end);
    if (!word) continue;
    for (int k = 0; k < 4; ++k) g->lineMetrics[k] = -2;
    g->wordRect[0] = (int16_t)(start + stripBox.left);
    g->wordRect[1] = stripBox.top;
    g->wordRect[2] = (int16_t)(end + stripBox.left - 1);
    g->wordRect[3] = stripBox.bottom;
    // What was cached or collected for the word before must not carry over to this piece.
    FlushImgArray(g->suspectImages);
    memset(g->resultCache, 0, sizeof(g->resultCache));
    Change2Strict_Sector(g);
    tagENG20RECT ink = {0, 0, -1, -1};
    const int n = WordRec(word, end - start + 1, stripH, (char*)buffer, ink, g);
    free(word);
    // A piece that yields nothing leaves no word behind, and the line goes on with the next.
    if (n <= 0) continue;
    // From word to page coordinates: a left edge of 5 in a piece starting at 30 of a strip at 100
    // becomes 135. Rows need the strip's top only, because the word image is as high as the strip.
    for (int k = 0; k < n; ++k) {
      _engrect& b = buffer[k].box;
      b.top = (int16_t)(b.top + stripBox.top);
      b.bottom = (int16_t)(b.bottom + stripBox.top);
      b.left = (int16_t)(b.left + start + stripBox.left);
      b.right = (int16_t)(b.right + start + stripBox.left);
    }
    _wordinfo* w = (_wordinfo*)malloc(sizeof(_wordinfo));
    if (!w) break;
    WORDINFOInit(w);
    w->charCount = 0;
    w->spaceCount = 1;
    w->styleVote2 = 0;
    w->flags = 0;
    w->box.top = (int16_t)(ink.top + stripBox.top);
    w->box.bottom = (int16_t)(ink.bottom + stripBox.top);
    w->box.left = p->left;
    w->box.right = p->right;
    *tail = w;
    tail = &w->next;
    ++line->wordCount;
    _charinfo** ctail = &w->chars;
    for (int k = 0; k < n; ++k) {
      _charinfo* c = (_charinfo*)malloc(sizeof(_charinfo));
      if (!c) break;
      *c = buffer[k];
      c->next = nullptr;
      *ctail = c;
      ctail = &c->next;
      ++w->charCount;
    }
    // Taken before the suspect characters are gone through, so the returned count doesn't depend
    // on what that step does to the word.
    const int made = w->charCount;
    if (made == 0) break;
    // The word has its own copies by now, so the shared buffer is free to be used again here.
    WordRecSuspectChar(line, w, (char*)buffer, g, 1);
    count += made;
    // Leaves the loop and not the function, so the pieces, strip and buffer are still freed and
    // the words read so far stay in the line.
    if (Cancelled(g)) break;
  }
  DeleteEngWord(pieces);
  free(strip);
  // Set after the loop, with the rows held within the page. RgnCharSeg then takes top and bottom
  // from the words.
  line->box = stripBox;
  if (line->box.top < 0) line->box.top = 0;
  if (line->box.bottom >= height) line->box.bottom = (int16_t)(height - 1);
  free(buffer);
  return count;
}
