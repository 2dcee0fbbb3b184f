// Block clean-up: run-length labelling of a packed block image into components, the noise pruning
// that keeps the component list short, the erasing of components far taller than the text, and the
// light labeller of the big-character eraser.
#include "block_cleanup.h"

#include <stdlib.h>
#include <string.h>

namespace {

// kBefore[k] keeps the pixels left of bit k, kAfter[k] those right of it, with 0x80 as the
// leftmost pixel. To clear columns 10 to 12, RemoveBlockPix uses kBefore[2] | kAfter[4] = 0xC7,
// which drops bits 2, 3 and 4 of byte 1.
const uint8_t kBefore[8] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
const uint8_t kAfter[8] = {0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01, 0x00};
const int kHeightBins = 500;
// Start bin for an average height bin of 0 to 4, where doubling the average would give too low a
// limit; bins are ten rows high.
const int kSmallAverage[5] = {3, 4, 5, 9, 10};

// Runs of one packed row into out (at most limit); returns the count, or limit when the row has
// that many or more.
int RowRuns(const uint8_t* row, int width, int y, CnRun* out, int limit) {
  int n = 0, start = -1;
  const int bytes = (width + 7) / 8;
  for (int b = 0; b < bytes; ++b) {
    const uint8_t v = row[b];
    // A blank byte outside a run and a full byte inside one change nothing, so they are passed
    // over whole.
    if ((v == 0 && start < 0) || (v == 0xFF && start >= 0 && b * 8 + 8 <= width)) continue;
    for (int k = 0; k < 8; ++k) {
      const int x = b * 8 + k;
      if (x >= width) break;
      const bool ink = (v & (0x80 >> k)) != 0;
      if (ink && start < 0) {
        start = x;
      } else if (!ink && start >= 0) {
        if (n == limit) return limit;
        out[n++] = CnRun{(uint16_t)start, (uint16_t)(x - 1), (uint16_t)y, NULL};
        start = -1;
      }
    }
  }
  // A run still open at the row's end is closed at the last real column, not in the padding bits.
  if (start >= 0) {
    if (n == limit) return limit;
    out[n++] = CnRun{(uint16_t)start, (uint16_t)(width - 1), (uint16_t)y, NULL};
  }
  return n;
}

// The slack of one column makes diagonal neighbours touch: 3..5 touches 6..9 in the next row, but
// not 7..9.
bool Touches(const CnRun& prev, const CnRun& run) { return prev.last + 1 >= run.first && prev.first <= run.last + 1; }

bool RowHasInk(const uint8_t* row, int bytes) {
  for (int b = 0; b < bytes; ++b)
    if (row[b]) return true;
  return false;
}

EnBlockIndex* Block(const _eng20cncrec* set, int i) { return (EnBlockIndex*)set->blocks.items[i]; }

// Widens the box alone; the pixel count and the run list are left to the caller.
void Grow(EnBlockIndex* b, const CnRun& r) {
  if (r.first < b->left) b->left = r.first;
  if (r.last > b->right) b->right = r.last;
  if (r.row < b->top) b->top = r.row;
  if (r.row > b->bottom) b->bottom = r.row;
}

// Later components move down one index, so callers that remove while looping walk from the end.
void RemoveBlockAt(_eng20cncrec* set, int i) {
  DeleteEnBlockIndex(Block(set, i));
  CnArrayRemoveAt(&set->blocks, i);
}

}  // namespace

int CnArrayInit(_CnArray* a) {
  a->grow = CN_ARRAY_GROW;
  a->count = 0;
  a->items = (void**)malloc(CN_ARRAY_GROW * sizeof(void*));
  a->capacity = a->items ? CN_ARRAY_GROW : 0;
  return a->items != NULL;
}

// A step of zero or less means the array's own step. The realloc result goes through a local so
// that a failure leaves the old storage and capacity valid.
int CnArrayIncrease(_CnArray* a, int by) {
  if (by <= 0) by = a->grow > 0 ? a->grow : CN_ARRAY_GROW;
  if (a->capacity > INT32_MAX - by) return 0;
  void** items = (void**)realloc(a->items, (size_t)(a->capacity + by) * sizeof(void*));
  if (items == NULL) return 0;
  a->items = items;
  a->capacity += by;
  return 1;
}

int CnArrayAdd(_CnArray* a, void* item) {
  if (a->count >= a->capacity && !CnArrayIncrease(a, 0)) return -1;
  a->items[a->count] = item;
  return a->count++;
}

// The item itself is not freed; the order of the others is kept.
void CnArrayRemoveAt(_CnArray* a, int index) {
  if (index < 0 || index >= a->count) return;
  memmove(a->items + index, a->items + index + 1, (size_t)(a->count - index - 1) * sizeof(void*));
  --a->count;
}

void* CnArrayGetAt(const _CnArray* a, int index) {
  return index >= 0 && index < a->count ? a->items[index] : NULL;
}

// Suits plain malloc'ed items. Components own a run list as well, so they go through
// DeleteEnBlockIndex instead.
void CnArrayFree(_CnArray* a) {
  for (int i = 0; i < a->count; ++i) free(a->items[i]);
  CnArrayTerm(a);
}

void CnArrayTerm(_CnArray* a) {
  free(a->items);
  a->items = NULL;
  a->count = a->capacity = 0;
}

// Copies pointers, so both arrays list the same items until the caller empties the source. A
// failure can leave part of them appended.
int CRLArrayMerge(_CnArray* target, const _CnArray* source) {
  for (int i = 0; i < source->count; ++i)
    if (CnArrayAdd(target, source->items[i]) < 0) return 0;
  return 1;
}

// The box is left unset for the caller to fill. On failure runs is NULL, so a plain free of the
// component is enough.
int EnBlockIndexInit(EnBlockIndex* b) {
  b->pixels = 0;
  b->merged = 0;
  b->runs = (_CnArray*)malloc(sizeof(_CnArray));
  if (b->runs == NULL) return 0;
  if (!CnArrayInit(b->runs)) {
    free(b->runs);
    b->runs = NULL;
    return 0;
  }
  return 1;
}

// Frees the list but not the runs, which live in the set's runBuffer.
void EnBlockIndexTerm(EnBlockIndex* b) {
  if (b->runs != NULL) {
    CnArrayTerm(b->runs);
    free(b->runs);
    b->runs = NULL;
  }
}

void DeleteEnBlockIndex(EnBlockIndex* b) {
  if (b == NULL) return;
  EnBlockIndexTerm(b);
  free(b);
}

// The zeroed pointers and counts let ENG20CNCRecFree clean up a set whose creation stopped
// halfway.
void ENG20CNCRecInit_E(_eng20cncrec* set) {
  memset(set, 0, sizeof *set);
}

// Works on a copy, so the caller's pixels stay as they were until ENG20CNCRec_GetImage writes
// back. After a failure the caller still has to run ENG20CNCRecFree.
int ENG20CNCRec_CreateNCRec(_eng20cncrec* set, const uint8_t* image, int width, int height) {
  if (image == NULL || width <= 0 || height <= 0 || width > CN_SIDE_MAX || height > CN_SIDE_MAX) return 0;
  const size_t bytes = (size_t)((width + 7) / 8) * (size_t)height;
  set->image = (uint8_t*)malloc(bytes);
  if (set->image == NULL) return 0;
  memcpy(set->image, image, bytes);
  set->width = (int16_t)width;
  set->height = (int16_t)height;
  set->bytesPerRow = (int16_t)((width + 7) / 8);
  if (!CnArrayInit(&set->blocks)) return 0;
  return 1;
}

int ENG20CNCRec_GetImage(const _eng20cncrec* set, uint8_t* out) {
  if (set->image == NULL || out == NULL) return 0;
  memcpy(out, set->image, (size_t)set->bytesPerRow * (size_t)set->height);
  return 1;
}

void RemoveNoise_Cn(_eng20cncrec* set, int row) {
  for (int i = set->blocks.count - 1; i >= 0; --i) {
    EnBlockIndex* b = Block(set, i);
    const int64_t w = b->right - b->left + 1, h = b->bottom - b->top + 1;
    // A run in row y can join a component that ends in row y - 1, so with row = y the component
    // must end at y - 2 or higher to count as finished. Small means at most 4 x 6 or 6 x 4 pixels.
    if (!(b->bottom < row - 1) || !((w <= 4 && h <= 6) || (w <= 6 && h <= 4))) continue;
    // Runs that still point to it lose their component; its pixels stay in the image.
    for (size_t k = set->runsUsed; k-- > 0 && set->runBuffer[k].row >= b->top;)
      if (set->runBuffer[k].block == b) set->runBuffer[k].block = NULL;
    RemoveBlockAt(set, i);
  }
}

// Labels in one pass: each run is compared with the runs of the row above, starts a component if
// it touches none, and otherwise joins one and pulls the other touched ones into it. Hitting a run
// or component limit ends the pass early but still returns 1 with what was found; 0 means no image
// or a failed allocation.
int ENG20CNCRec_GetRunLength(_eng20cncrec* set) {
  if (set->image == NULL || set->blocks.items == NULL) return 0;
  const int width = set->width, height = set->height, bytes = set->bytesPerRow;
  // The cap takes effect from 157 rows on (157 * 512 = 80384). The buffer is not enlarged later,
  // because the components keep pointers into it.
  size_t capacity = (size_t)CN_RUNS_PER_ROW * (size_t)height;
  if (capacity > CN_RUNS_MAX) capacity = CN_RUNS_MAX;
  set->runBuffer = (CnRun*)malloc(capacity * sizeof(CnRun));
  if (set->runBuffer == NULL) return 0;
  set->runCapacity = capacity;
  set->runsUsed = 0;
  int first = -1, last = -1;
  for (int y = 0; y < height; ++y)
    if (RowHasInk(set->image + (size_t)y * bytes, bytes)) {
      if (first < 0) first = y;
      last = y;
    }
  // Middle of the inked rows, not of the image: ink in rows 10 to 29 gives 20.
  const int middle = first + (last - first + 1) / 2;
  int removed = 0;
  size_t prevStart = 0, prevCount = 0;
  EnBlockIndex* touched[CN_RUNS_PER_ROW];
  for (int y = 0; y < height && first >= 0; ++y) {
    const size_t start = set->runsUsed;
    const size_t room = set->runCapacity - start;
    const int limit = room < CN_RUNS_PER_ROW ? (int)room : CN_RUNS_PER_ROW;
    const int n = RowRuns(set->image + (size_t)y * bytes, width, y, set->runBuffer + start, limit);
    if (n >= limit) break;  // a row of 512 runs (or a full buffer) ends the labelling
    bool stop = false;
    for (int r = 0; r < n && !stop; ++r) {
      CnRun& run = set->runBuffer[start + r];
      int nt = 0;
      for (size_t p = prevStart; p < prevStart + prevCount; ++p) {
        const CnRun& prev = set->runBuffer[p];
        if (prev.block == NULL || !Touches(prev, run)) continue;
        // A component can touch the run through several runs of the row above. Listing it twice
        // would add its pixels twice in the merge below.
        bool seen = false;
        for (int t = 0; t < nt && !seen; ++t) seen = touched[t] == prev.block;
        if (!seen) touched[nt++] = prev.block;
      }
      if (nt == 0) {
        EnBlockIndex* b = (EnBlockIndex*)malloc(sizeof(EnBlockIndex));
        if (b == NULL || !EnBlockIndexInit(b)) {
          free(b);
          return 0;
        }
        b->left = run.first;
        b->right = run.last;
        b->top = b->bottom = y;
        b->pixels = run.last - run.first + 1;
        if (CnArrayAdd(b->runs, &run) < 0 || CnArrayAdd(&set->blocks, b) < 0) {
          DeleteEnBlockIndex(b);
          return 0;
        }
        run.block = b;
        if (set->blocks.count >= CN_NOISE_PRUNE_AT) {
          // Until 71 components have been pruned in total, the limit row is capped at the middle:
          // at y = 50 with middle 30, only those ending in row 28 or above can go. After that the
          // limit is y itself.
          const int before = set->blocks.count;
          // Finished small components go; the components of the upper half first.
          RemoveNoise_Cn(set, removed < CN_NOISE_PRUNE_AT ? (y < middle ? y : middle) : y);
          removed += before - set->blocks.count;
        }
        // The rest of this row stays unlabelled, and the check after the row ends the pass.
        if (set->blocks.count >= CN_COMPONENTS_MAX) stop = true;
        continue;
      }
      // Prefers the last touched component that is still live and has runs; the others are folded
      // into it.
      EnBlockIndex* target = NULL;
      for (int t = nt - 1; t >= 0 && target == NULL; --t)
        if (touched[t]->merged == 0 && touched[t]->runs != NULL && touched[t]->runs->count > 0) target = touched[t];
      if (target == NULL) target = touched[nt - 1];
      Grow(target, run);
      target->pixels += run.last - run.first + 1;
      if (CnArrayAdd(target->runs, &run) < 0) return 0;
      run.block = target;
      for (int t = 0; t < nt; ++t) {
        EnBlockIndex* other = touched[t];
        if (other == target) continue;
        if (other->left < target->left) target->left = other->left;
        if (other->right > target->right) target->right = other->right;
        if (other->top < target->top) target->top = other->top;
        if (other->bottom > target->bottom) target->bottom = other->bottom;
        target->pixels += other->pixels;
        if (!CRLArrayMerge(target->runs, other->runs)) return 0;
        // The emptied component stays in the list as a shell, since removing it here would shift
        // indices; the sweep at the end deletes it.
        other->merged = -1;
        other->runs->count = 0;
        // Relabelling the previous and the current row is enough, because the next row is compared
        // with the current one alone.
        for (size_t p = prevStart; p < start + n; ++p)
          if (set->runBuffer[p].block == other) set->runBuffer[p].block = target;
      }
    }
    prevStart = start;
    prevCount = (size_t)n;
    set->runsUsed += (size_t)n;
    // Stops while fewer than 256 runs are free, unless this was the last row. With the full 80000
    // that means once more than 79744 are used.
    if (stop || (y < height - 1 && set->runsUsed + 256 > set->runCapacity)) break;
  }
  for (int i = set->blocks.count - 1; i >= 0; --i) {
    EnBlockIndex* b = Block(set, i);
    if (b->merged != 0 || b->runs == NULL || b->runs->count == 0) RemoveBlockAt(set, i);
  }
  return 1;
}

// Clears the component's runs in the set's own image copy; the component and its runs remain
// listed, so indices stay valid for the caller's loop.
void RemoveBlockPix(_eng20cncrec* set, int index) {
  EnBlockIndex* b = (EnBlockIndex*)CnArrayGetAt(&set->blocks, index);
  if (b == NULL || b->runs == NULL) return;
  for (int i = 0; i < b->runs->count; ++i) {
    const CnRun* r = (const CnRun*)b->runs->items[i];
    if (r->row >= set->height || r->last >= set->width || r->first > r->last) continue;
    uint8_t* row = set->image + (size_t)r->row * set->bytesPerRow;
    const int b0 = r->first >> 3, b1 = r->last >> 3, k0 = r->first & 7, k1 = r->last & 7;
    // A run inside one byte needs both masks combined, as pixels on either side of it must
    // survive; a longer one clears its whole middle bytes and masks the two ends.
    if (b0 == b1) {
      row[b0] &= (uint8_t)(kBefore[k0] | kAfter[k1]);
    } else {
      row[b0] &= kBefore[k0];
      for (int x = b0 + 1; x < b1; ++x) row[x] = 0;
      row[b1] &= kAfter[k1];
    }
  }
}

// Derives a height limit from the components themselves and erases those at or above it. Example:
// 28 components 35 rows high and 2 of 400 give a sum of 164, an average of (15 + 164) / 30 = 5 and
// a limit bin of 10, so the two with 100 rows or more go. Under 20 components nothing is erased.
int RemovePixInBlock(_eng20cncrec* set) {
  const int count = set->blocks.count;
  if (count < 20) return 0;
  int hist[kHeightBins] = {0};
  int64_t sum = 0;
  for (int i = 0; i < count; ++i) {
    const int64_t h = Block(set, i)->bottom - Block(set, i)->top + 1;
    // Heights of 5000 and more have no bin but still raise the average.
    if (h < 5000) ++hist[h / 10];
    sum += h / 10;
  }
  const int64_t average = (count / 2 + sum) / count;
  int t = average <= 4 ? kSmallAverage[average] : (int)(2 * average > kHeightBins ? kHeightBins : 2 * average);
  // An occupied start bin may still hold text, so the limit climbs to the next empty bin: counts
  // 4, 2, 0 in bins 10 to 12 give 12. A start bin with a single component just after a gap, or
  // after one other single, stays the limit. Without any gap up to the last bin the start is kept.
  if (t < kHeightBins && hist[t] != 0) {
    const int start = t;
    int b = t;
    for (; b < kHeightBins; ++b) {
      if (hist[b] == 0) break;
      if (hist[b] == 1 && b >= 1 && hist[b - 1] == 0) break;
      if (hist[b] == 1 && b >= 2 && hist[b - 1] == 1 && hist[b - 2] == 0) break;
    }
    t = b < kHeightBins ? b : start;
  }
  int erased = 0;
  for (int i = 0; i < count; ++i) {
    const int64_t h = Block(set, i)->bottom - Block(set, i)->top + 1;
    if (h / 10 >= t) {
      RemoveBlockPix(set, i);
      ++erased;
    }
  }
  // Tells the caller whether the image changed and needs copying back.
  return erased > 0;
}

// Finds the widest component when flag is set, else the tallest, and returns its box. It keeps
// just two rows of runs and does not merge components that meet later, so a shape joined lower
// down can count as several. The image copy is freed on the way, so the set cannot be labelled or
// read again afterwards.
int ENG20CNCRec_GetRunLengthforBigChar(_eng20cncrec* set, _shortrect* box, int flag) {
  if (set->image == NULL || set->blocks.items == NULL || box == NULL) return 0;
  CnRun* rows = (CnRun*)malloc(2 * CN_RUNS_PER_ROW * sizeof(CnRun));
  if (rows == NULL) return 0;
  set->runCapacity = 3 * CN_RUNS_PER_ROW;
  CnRun* prev = rows;
  CnRun* cur = rows + CN_RUNS_PER_ROW;
  int prevCount = 0;
  bool failed = false;
  for (int y = 0; y < set->height && set->blocks.count < CN_BIGCHAR_COMPONENTS_MAX && !failed; ++y) {
    // A row with more runs than the limit is cut to its first 505 and labelling goes on, unlike in
    // ENG20CNCRec_GetRunLength.
    int n = RowRuns(set->image + (size_t)y * set->bytesPerRow, set->width, y, cur, CN_BIGCHAR_RUNS_PER_ROW);
    for (int r = 0; r < n; ++r) {
      EnBlockIndex* target = NULL;
      // With several touching components the last one wins.
      for (int p = 0; p < prevCount; ++p)
        if (prev[p].block != NULL && Touches(prev[p], cur[r])) target = prev[p].block;
      if (target == NULL) {
        target = (EnBlockIndex*)calloc(1, sizeof(EnBlockIndex));
        if (target == NULL || CnArrayAdd(&set->blocks, target) < 0) {
          free(target);
          failed = true;
          break;
        }
        target->left = cur[r].first;
        target->right = cur[r].last;
        target->top = target->bottom = y;
      }
      Grow(target, cur[r]);
      cur[r].block = target;
    }
    // Swaps the two row buffers, so the current row becomes the one above without copying.
    CnRun* t = prev;
    prev = cur;
    cur = t;
    prevCount = n;
  }
  free(rows);
  free(set->image);
  set->image = NULL;
  if (failed || set->blocks.count == 0) return 0;
  const EnBlockIndex* best = Block(set, 0);
  // Box sides are compared without + 1, which does not affect the order. On a tie the first
  // component wins, then the one with the highest index.
  for (int i = set->blocks.count - 1; i >= 1; --i) {
    const EnBlockIndex* b = Block(set, i);
    if (flag ? b->right - b->left > best->right - best->left : b->bottom - b->top > best->bottom - best->top) best = b;
  }
  box->top = (int16_t)best->top;
  box->bottom = (int16_t)best->bottom;
  box->left = (int16_t)best->left;
  box->right = (int16_t)best->right;
  return 1;
}

void ENG20CNCRecFree(_eng20cncrec* set) {
  free(set->image);
  set->image = NULL;
  free(set->runBuffer);
  set->runBuffer = NULL;
  for (int i = 0; i < set->blocks.count; ++i) DeleteEnBlockIndex(Block(set, i));
  CnArrayTerm(&set->blocks);
}

// The image is overwritten only if labelling succeeded and something was erased; in every other
// case it stays untouched.
void RemoveNonChar(uint8_t* image, int width, int height) {
  if (image == NULL || width <= 0 || height <= 0 || width > CN_SIDE_MAX || height > CN_SIDE_MAX) return;
  _eng20cncrec set;
  ENG20CNCRecInit_E(&set);
  if (ENG20CNCRec_CreateNCRec(&set, image, width, height) && ENG20CNCRec_GetRunLength(&set) && RemovePixInBlock(&set))
    ENG20CNCRec_GetImage(&set, image);
  ENG20CNCRecFree(&set);
}
