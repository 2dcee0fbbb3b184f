// Feeds the Western engine's post-processing random result lists: regions, lines, words and
// characters with random codes, candidates, distances, boxes and flags, in every field kind and in
// and out of the third round's line pass; then the dictionary pass and the final clean-up.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "dict_correction.h"
#include "eng20_engine.h"
#include "post_process.h"
#include "word_recognition.h"

namespace {

// Wraps around at the end of the input. Int takes two bytes and reduces them to 0 to limit - 1,
// and for a limit of zero or less it returns 0 without using input.
struct Bytes {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t Byte() { return size ? data[at++ % size] : 0; }
  int Int(int limit) { return limit > 0 ? ((Byte() << 8) | Byte()) % limit : 0; }
};

// Codes the rules look at, with the rest of the byte range behind them.
const char kCodes[] = "lIi1oO0.,'-_:;()[]{}<>/%@\"acemnrsuvwxzCSTbdfhkgpqyjtAEHLN23456789 ";

// Makes one character with its left side at x and its foot near the line's base. The caller links
// it and owns it; null means the allocation failed.
_charinfo* NewChar(Bytes& in, int x, int base) {
  _charinfo* c = (_charinfo*)calloc(1, sizeof(_charinfo));
  if (!c) return nullptr;
  c->count = (int16_t)in.Int(11);
  // Fills all ten slots even when count is smaller, so entries past the count hold stray values
  // rather than zeros.
  for (int k = 0; k < 10; ++k) {
    const int pick = in.Byte();
    // Picks below 200 take a code from the table, without its terminating zero. 200 to 254 are
    // used as they are, and 255 becomes 300, a code that does not fit in a byte.
    c->code[k] = pick < 200 ? (uint16_t)(uint8_t)kCodes[pick % (sizeof kCodes - 1)] : (uint16_t)(pick == 255 ? 300 : pick);
    c->dist[k] = (uint16_t)in.Int(450);
  }
  const int h = 1 + in.Int(40), w = 1 + in.Int(20);
  // The bottom lands 1 above to 6 below the base, whatever the height. With base 50, h 20 and a
  // draw of 3, top is 33 and bottom 52.
  c->box.top = (int16_t)(base - h + in.Int(8));
  c->box.bottom = (int16_t)(c->box.top + h - 1);
  c->box.left = (int16_t)x;
  c->box.right = (int16_t)(x + w - 1);
  c->flags = (uint32_t)in.Byte() | ((uint32_t)in.Byte() << 8) | ((uint32_t)(in.Byte() & 7) << 16);
  return c;
}

// Each level keeps a pointer to the link to fill next, so nodes are appended in order. A node is
// linked before its children are made, so after a failed allocation the tree is still well formed
// and DeleteRgn can take it.
_regioninfo* NewRegions(Bytes& in) {
  _regioninfo* head = nullptr;
  _regioninfo** rt = &head;
  const int regions = 1 + in.Int(2);
  for (int r = 0; r < regions; ++r) {
    _regioninfo* region = (_regioninfo*)calloc(1, sizeof(_regioninfo));
    if (!region) break;
    *rt = region;
    rt = &region->next;
    region->box = {0, 400, (int16_t)in.Int(20), 1000};
    _lineinfo** lt = &region->lines;
    const int lines = in.Int(4);
    for (int l = 0; l < lines; ++l) {
      _lineinfo* line = (_lineinfo*)calloc(1, sizeof(_lineinfo));
      if (!line) break;
      *lt = line;
      lt = &line->next;
      region->lineCount++;
      // Bases are about 30 rows apart but boxes span 40, so neighbouring lines can overlap: bases
      // 40 and 75 give rows 0 to 40 and 35 to 75.
      const int base = 40 + 30 * l + in.Int(20);
      line->box = {(int16_t)(base - 40), (int16_t)base, 0, 1000};
      _wordinfo** wt = &line->words;
      int x = in.Int(60);
      const int words = in.Int(6);
      for (int k = 0; k < words; ++k) {
        _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
        if (!w) break;
        *wt = w;
        wt = &w->next;
        line->wordCount++;
        w->flags = (uint32_t)in.Byte() << (in.Byte() & 8);
        _charinfo** ct = &w->chars;
        // Only the first word of a line can be long, up to 299 characters when its extra byte is
        // 7. Other words get at most 11.
        const int chars = in.Int(k == 0 && in.Byte() == 7 ? 300 : 12);
        bool first = true;
        for (int i = 0; i < chars; ++i) {
          _charinfo* c = NewChar(in, x, base);
          if (!c) break;
          // The next character starts 2 columns before to 3 columns after this one's right side,
          // so boxes may overlap.
          x = c->box.right + in.Int(6) - 2;
          *ct = c;
          ct = &c->next;
          w->charCount++;
          // The first character sets the word box. Growing it from the zeroed box would pin its
          // top and left at 0 or less.
          if (first) w->box = c->box;
          first = false;
          if (c->box.top < w->box.top) w->box.top = c->box.top;
          if (c->box.bottom > w->box.bottom) w->box.bottom = c->box.bottom;
          if (c->box.left < w->box.left) w->box.left = c->box.left;
          if (c->box.right > w->box.right) w->box.right = c->box.right;
        }
        x += in.Int(60);
      }
    }
  }
  return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static TGlobalData* g = nullptr;
  if (!g && MV_ENG20_Init(&g, ENG20LangList{{0, 0, 0}, 0}) != 0) return 0;
  Bytes in{data, size};
  g->recogMode = in.Byte() & 3;
  g->extraWordRules = in.Byte() & 1;
  g->thirdRoundMode = 0;
  _regioninfo* regions = NewRegions(in);
  _regionstyle* styles = ENG20_PostProcess(regions, g);
  EngDicPostProcessRGN(regions, g);
  // The third round's line pass on every line, with a buffer that starts too small.
  g->thirdRoundMode = 1;
  // The line pass takes buffer and capacity by address, and both carry over from one line to the
  // next, so the buffer is freed only after the last line.
  int capacity = 1;
  _charPosinfo* buf = (_charPosinfo*)calloc(1, sizeof(_charPosinfo));
  for (_regioninfo* r = regions; r && buf; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next) {
      for (_wordinfo* w = l->words; w; w = w->next) w->flags |= (in.Byte() & 1) ? 0x400 : 0;
      PostProc_Line(l, &buf, 1, &capacity, g);
      PostProc_ComputeQuality(styles, l, g);
    }
  free(buf);
  g->thirdRoundMode = 0;
  // The clean-up must leave only the low three flag bits, although characters start with up to 19
  // random ones. The walk below checks this, the candidate counts, and that each word's charCount
  // matches the length of its list.
  PostProc_DelTmpInf(regions, g);
  for (_regioninfo* r = regions; r; r = r->next)
    for (_lineinfo* l = r->lines; l; l = l->next)
      for (_wordinfo* w = l->words; w; w = w->next) {
        int n = 0;
        for (_charinfo* c = w->chars; c; c = c->next, ++n)
          if (c->count < 0 || c->count > 10 || (c->flags & ~7u)) abort();
        if (n != w->charCount) abort();
      }
  DeleteRGNSTYLE(styles);
  DeleteRgn(regions);
  // g is shared by later runs, so the modes set from this input are put back to 0.
  g->recogMode = 0;
  g->extraWordRules = 0;
  return 0;
}
