// The box of the tallest component of an image, found by a lighter labelling that keeps boxes only
// (line finding asks it for oversized characters).
#include <stdlib.h>
#include <string.h>

#include "components.h"

namespace {

const int kAreaRuns = 256;        // one row area of the run buffer
const int kBufferRuns = 3 * kAreaRuns;
const int kRowRunLimit = 249;     // the 249th run of a row takes the rest of the row
const int kComponentLimit = 1001;

int RowRunsClosed(const uint8_t* row, int width, int y, RL* out) {
  int n = 0;
  for (int x = NextPixel(row, width, 0, true); x < width; x = NextPixel(row, width, x, true)) {
    const int start = x;
    x = n == kRowRunLimit - 1 ? width : NextPixel(row, width, x, false);
    out[n].first = (int16_t)start;
    out[n].last = (int16_t)(x - 1);
    out[n].row = (int16_t)y;
    out[n].block = nullptr;
    ++n;
  }
  return n;
}

void Widen(ENG20BlockIndex* b, const tagENG20RECT& r) { UnionRect(&b->box, const_cast<tagENG20RECT*>(&r)); }

}  // namespace

int GetRunLengthforBigChar(ENG20CNCRec* rec, _engrect& box) {
  RL* buffer = (RL*)malloc(sizeof(RL) * kBufferRuns);
  if (!buffer) return 0;
  RL* prev = buffer;
  RL* cur = buffer + kAreaRuns;
  int prevCount = 0;
  bool ok = true;
  for (int y = 0; y < rec->height && ok && rec->components.nSize < kComponentLimit; ++y) {
    int n = RowRunsClosed(rec->image + (size_t)y * rec->bytesPerRow, rec->width, y, cur);
    for (int i = 0; i < n && ok; ++i) {
      RL& run = cur[i];
      ENG20BlockIndex* taker = nullptr;
      for (int p = prevCount - 1; p >= 0 && !taker; --p)
        if (prev[p].block && prev[p].last + 1 >= run.first && run.last >= prev[p].first - 1) taker = prev[p].block;
      tagENG20RECT r;
      CMyRectAssign(r, run.first, y, run.last, y);
      if (!taker) {
        ENG20BlockIndex* b = (ENG20BlockIndex*)calloc(1, sizeof(ENG20BlockIndex));
        if (!b || ArrayAdd(&rec->components, b) < 0) {
          free(b);
          ok = false;
          break;
        }
        b->box = r;
        run.block = b;
        continue;
      }
      Widen(taker, r);
      run.block = taker;
      // Every other touching component is merged into the taker by box; it stays in the list.
      for (int p = 0; p < prevCount; ++p) {
        ENG20BlockIndex* other = prev[p].block;
        if (!other || other == taker || !(prev[p].last + 1 >= run.first && run.last >= prev[p].first - 1)) continue;
        Widen(taker, other->box);
        for (int q = 0; q < prevCount; ++q)
          if (prev[q].block == other) prev[q].block = taker;
        for (int q = 0; q < i; ++q)
          if (cur[q].block == other) cur[q].block = taker;
      }
    }
    RL* t = prev;
    prev = cur;
    cur = t;
    prevCount = n;
  }
  free(buffer);
  if (!ok || rec->components.nSize == 0) return 0;
  ENG20BlockIndex** list = (ENG20BlockIndex**)rec->components.pData;
  ENG20BlockIndex* best = list[0];
  for (int i = rec->components.nSize - 1; i >= 1; --i)
    if (list[i]->box.bottom - list[i]->box.top > best->box.bottom - best->box.top) best = list[i];
  box.top = best->box.top;
  box.bottom = best->box.bottom;
  box.left = best->box.left;
  box.right = best->box.right;
  return 1;
}

int GetBigChar(ENG20CNCRec* rec, uint8_t* image, int width, int height, _engrect& box) {
  if (!CopyImage(rec, image, width, height)) return 0;
  int found = GetRunLengthforBigChar(rec, box);
  free(rec->image);
  rec->image = nullptr;
  return found;
}
