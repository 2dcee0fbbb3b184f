// The test driver of the engine: every block is read as one single character.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"

namespace {

// Wraps one character into a word, a line and a region; null (the character freed) without memory.
_regioninfo* WrapCharacter(_charinfo* ch, const _engrect& inkBox, const _engrect& blockBox) {
  // The structures come zeroed, so the new region's next link is null and ends the list until
  // another region is appended.
  _wordinfo* word = (_wordinfo*)calloc(1, sizeof(_wordinfo));
  _lineinfo* line = (_lineinfo*)calloc(1, sizeof(_lineinfo));
  _regioninfo* region = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  // One branch serves every mix of failures, since free does nothing on null. The character
  // belongs to this function once passed in, so the caller must not touch it after a null return.
  if (!word || !line || !region) {
    free(word);
    free(line);
    free(region);
    free(ch);
    return nullptr;
  }
  word->charCount = 1;
  word->chars = ch;
  word->box = inkBox;
  line->wordCount = 1;
  line->words = word;
  line->box = inkBox;
  region->lineCount = 1;
  region->lines = line;
  region->box = blockBox;
  return region;
}

}  // namespace

_regioninfo* RecogImageTest(TGlobalData* g, uint8_t* image, int width, int height, _recblock* blocks) {
  if (!Eng20PageUsable(g, image, width, height) || !blocks) return nullptr;
  size_t rowBytes = ((size_t)width + 7) / 8;
  size_t bytes = rowBytes * (size_t)height;
  uint8_t* work = (uint8_t*)malloc(bytes);
  if (!work) return nullptr;
  _regioninfo* head = nullptr;
  _regioninfo** tail = &head;
  for (_recblock* b = blocks; b; b = b->next) {
    // A block is read only where it lies on the page.
    _engrect rect = {(int16_t)max(b->box.top, 0), (int16_t)min(b->box.bottom, height - 1),
                     (int16_t)max(b->box.left, 0), (int16_t)min(b->box.right, width - 1)};
    // A block off the page ends with crossed edges: on a page 100 wide, left 120 and right 130
    // become 120 and 99. It gets no region.
    if (rect.top > rect.bottom || rect.left > rect.right) continue;
    _engrect ink;
    GetMinBox(image, (int16_t)width, (int16_t)height, rect, ink);
    // All blocks share this buffer, so the ink of the block before must go first.
    memset(work, 0, bytes);
    // Edges are inclusive: ink in rows 5 to 14 gives 0 to 9 here and a height of 10 in the call
    // below.
    _engrect corner = {0, (int16_t)(ink.bottom - ink.top), 0, (int16_t)(ink.right - ink.left)};
    ENG20_MoveImage(image, width, height, ink, work, width, height, corner);
    _charinfo* ch = (_charinfo*)calloc(1, sizeof(_charinfo));
    // Regions already linked are still returned when memory runs out.
    if (!ch) break;
    int16_t attr[10] = {0};
    uint8_t feature[64];
    int n = TestCharRecognize(work, ink.right - ink.left + 1, ink.bottom - ink.top + 1, ch->code, ch->dist, attr,
                              feature, g);
    // A negative answer becomes 0 readings, and the character still gets its region.
    ch->count = (int16_t)(n < 0 ? 0 : (n > 10 ? 10 : n));
    ch->dist[0] = (uint16_t)(ch->dist[0] / 2);
    if (ch->count > 0) ch->flags |= (uint16_t)attr[0];
    ch->box = ink;
    _regioninfo* region = WrapCharacter(ch, ink, b->box);
    if (!region) break;
    *tail = region;
    tail = &region->next;
  }
  free(work);
  return head;
}
