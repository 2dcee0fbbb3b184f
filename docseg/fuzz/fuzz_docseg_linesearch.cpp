// Feeds the ruling-line search and the ruled-component test maps of random sides (up to 16,000
// pixels wide), bytes, rectangles (partly off the map), character height and mode. The map's bytes
// come from the input, with ruling lines drawn across it where the input asks, so that grids are
// found and the whole test runs. Checks that every line kept lies in the rectangle and is long and
// thin as asked, and that the verdict is one of the test's; then fails each of the first
// allocations of both in turn: every such run reports failure or gives its normal result, and
// leaks nothing.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>

#include "Doc.h"
#include "NCRec.h"
#include "alloc.h"
#include "linesearch.h"

namespace {

int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// LFindLine over rect; the kept lines are checked. 0 or DOCSEG_FAILED; counts gives h * 1000 + v.
int Search(Doc& d, CRect rect, int minLength, int maxThickness, int& counts) {
  LinePair l;
  if (!l.Init(4)) return DOCSEG_FAILED;
  const int r = LFindLine(rect, l.h, l.v, minLength, maxThickness, d.pLineMap, d.nLineMapWidth);
  if (r != 0) return r;
  for (int i = 0; i < l.h.nNum; i++) {
    const line_str& s = l.h.pLine[i];
    Check(s.right - s.left > minLength - 2 * maxThickness && s.bottom - s.top < maxThickness);
    Check(s.left >= rect.left && s.right <= rect.right);
  }
  for (int i = 0; i < l.v.nNum; i++) {
    const line_str& s = l.v.pLine[i];
    Check(s.bottom - s.top > minLength - 2 * maxThickness && s.right - s.left < maxThickness);
    Check(s.top >= rect.top && s.bottom <= rect.bottom);
  }
  counts = l.h.nNum * 1000 + l.v.nNum;
  return 0;
}

int Judge(Doc& d, CNCRec& cnc, const BlockIndex& c) {
  LinePair l;
  if (!l.Init(100)) return DOCSEG_FAILED;
  const int r = d.GetTable_FromDrawing(c, cnc, l.h, l.v, 0);
  Check(r == 0 || r == 1 || r == 2 || r == (int)DOCSEG_FAILED);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 20) return 0;
  const int width = 1 + U16(data) % 16000;
  const int height = 1 + U16(data + 2) % 400;
  CRect rect(U16(data + 4) % (width + 40) - 20, U16(data + 6) % (height + 40) - 20, 0, 0);
  rect.right = rect.left + U16(data + 8) % 16000;
  rect.bottom = rect.top + U16(data + 10) % 480;
  const int h = 8 + data[12] % 40;
  const int mode = data[13] % 4;
  const int rules = data[14] % 8, step = 16 + data[15] % 64, thick = 1 + data[16] % 5;
  data += 17;
  size -= 17;
  const int lb = (width + 7) / 8;
  const size_t bytes = (size_t)lb * height;
  uint8_t* bits = (uint8_t*)docseg_calloc(bytes, 1);
  Check(bits != nullptr);
  // Sparse input bytes (most of a page is white), then a grid of rules.
  for (size_t i = 0; i < bytes; i++) bits[i] = (i % 7 == 0) ? data[(i / 7) % size] : 0;
  for (int k = 0; k < rules; k++) {
    for (int y = k * step; y < k * step + thick && y < height; y++) memset(bits + (size_t)y * lb, 0xFF, lb);
    for (int x = k * step * 4; x < k * step * 4 + thick && x < width; x++)
      for (int y = 0; y < height; y++) bits[(size_t)y * lb + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  }
  void* block = operator new(sizeof(Doc));
  Doc& d = *static_cast<Doc*>(block);
  DocInit(d);
  d.PageMap = MAPINFO{width, height, lb, 0, width - 1, 0, height - 1, bits, (int)bytes};
  d.nDpi = 300;
  d.nMode = mode;
  d.SetFontHeight(h);
  Check(Create_hMem(d.PageMap, d.pLineMap, d.nLineMapWidth) == 1);
  const int minLength = h * 3, maxThickness = h + 5;

  docseg_alloc_fail_at(0);
  int counts = 0;
  Check(Search(d, rect, minLength, maxThickness, counts) == 0);
  long calls = docseg_alloc_count();
  for (long k = 1; k <= calls && k <= 12; k++) {
    int c = -1;
    docseg_alloc_fail_at(k);
    const int r = Search(d, rect, minLength, maxThickness, c);
    docseg_alloc_fail_at(0);
    Check(r == (int)DOCSEG_FAILED || (r == 0 && c == counts));
  }

  // The ruled test on the rectangle as a component of its own, with the page's components.
  CNCRec cnc;
  if (cnc.CreateNCRec(bits, width, height) && cnc.RecNameCard()) {
    BlockIndex c{rect, (int64_t)(data[0] + 1) * 100, nullptr};
    const int verdict = Judge(d, cnc, c);
    Check(verdict != (int)DOCSEG_FAILED);
    calls = docseg_alloc_count();
    for (long k = 1; k <= 12; k++) {
      docseg_alloc_fail_at(k);
      const int r = Judge(d, cnc, c);
      const long asked = docseg_alloc_count();
      docseg_alloc_fail_at(0);
      Check(r == (int)DOCSEG_FAILED || r == verdict);
      if (asked < k) break;
    }
  }
  docseg_alloc_fail_at(0);
  delete_hMem(d.pLineMap);
  d.~Doc();
  operator delete(block);
  return 0;
}
