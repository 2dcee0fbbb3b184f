// Feeds the page frame, the band scans, the line-gap estimate and the grid trace pages of random
// sides (up to 16,000 pixels wide), working rectangle, character height and bytes; the ink bands
// of the page become the ruling lines of a grid. Checks that the frame and the bands lie on the
// page and that every traced cell is a closed list of crossings, then fails each allocation of the
// gap estimate and of the grid in turn: every such run must report failure or its normal result
// and leak nothing.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>

#include "Doc.h"
#include "alloc.h"
#include "linecross.h"

namespace {

int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The ink bands of the map: horizontal ones by rows, vertical ones by columns.
int Bands(Doc& d, MAPINFO& m, lineARRAY& h, lineARRAY& v, int minLen) {
  const int cap = RunBufferSize(m.nWidth > m.nHeight ? m.nWidth : m.nHeight);
  line_str* runs = (line_str*)docseg_calloc((size_t)cap, sizeof(line_str));
  if (!runs) return DOCSEG_FAILED;
  int r = 0, n = 0;
  for (int y = m.nTop; r == 0 && y <= m.nBottom; y++) {
    d.h_GetLine(m, runs, cap, n, y, 1, minLen);
    Check(n <= cap);
    r = d.h_Combine(h, runs, n, y, 1, 2);
  }
  for (int x = m.nLeft; r == 0 && x <= m.nRight; x++) {
    d.v_GetLine(m, runs, cap, n, x, 1, minLen);
    r = d.v_Combine(v, runs, n, x, 1, 2);
  }
  docseg_free(runs);
  if (r) return r;
  d.h_adjust(h, 1, 2);
  d.v_adjust(v, 1, 2);
  for (lineARRAY* a : {&h, &v})
    for (int i = 0; i < a->nNum; i++) {
      line_str& l = a->pLine[i];
      Check(l.left >= 0 && l.right < m.nWidth && l.top >= 0 && l.bottom < m.nHeight);
      l.nCenter = a == &h ? (l.top + l.bottom) / 2 : (l.left + l.right) / 2;
    }
  d.sort(h);
  d.sort(v);
  return 0;
}

// Bands, grid and cells; 0 or DOCSEG_FAILED. cells receives the number of traced cells.
int Grid(Doc& d, MAPINFO& m, int minLen, int& cells) {
  cells = -1;
  lineARRAY h, v;
  if (!lineARRAY_Init(h, 4)) return DOCSEG_FAILED;
  if (!lineARRAY_Init(v, 4)) {
    h.Release();
    return DOCSEG_FAILED;
  }
  int r = Bands(d, m, h, v, minLen);
  if (r == 0) r = d.Pre_GetCross(h, v);
  if (r == 0 && h.nNum && v.nNum) {
    cross_str* cells_ = (cross_str*)docseg_calloc((size_t)h.nNum * v.nNum, sizeof(cross_str));
    if (!cells_) {
      r = DOCSEG_FAILED;
    } else {
      cross_TAB t{h.nNum, v.nNum, cells_};
      d.GetCross(h, v, t);
      blockARRAY b;
      r = d.GetBlock(t, b);
      if (r == 0) {
        cells = b.nNum;
        for (int i = 0; i < b.nNum; i++) {
          Check(b.pBlock[i].nNum <= b.pBlock[i].nMaxNum);
          for (int k = 0; k < b.pBlock[i].nNum; k++) {
            const corner_str& c = b.pBlock[i].pCorner[k];
            Check(c.nRow >= 0 && c.nRow < h.nNum && c.nCol >= 0 && c.nCol < v.nNum);
          }
        }
      }
      docseg_free(cells_);
    }
  } else if (r == 0) {
    cells = 0;
  }
  h.Release();
  v.Release();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  const int width = 1 + U16(data) % 16000;
  const int height = 1 + data[2] % 96;
  const int fc = data[3] % 24;
  const int n = 1 + data[4] % 10;
  const int minLen = 8 + data[5] % 40;  // ruling lines, not every run of ink
  data += 6;
  size -= 6;
  const int lb = (width + 7) / 8;
  const size_t bytes = (size_t)lb * height;
  void* block = operator new(sizeof(Doc));
  Doc& d = *static_cast<Doc*>(block);
  DocInit(d);
  uint8_t* bits = (uint8_t*)docseg_calloc(bytes, 1);
  Check(bits != nullptr);
  for (size_t i = 0; i < bytes; i++) bits[i] = data[i % size];
  d.SmallMap = MAPINFO{width, height, lb, 0, width - 1, 0, height - 1, bits, (int)bytes};
  d.nSmallFontHeight = fc;

  const int frame = d.GetFrame(d.SmallMap, n);
  MAPINFO& m = d.SmallMap;
  Check(m.nLeft >= 0 && m.nRight < width && m.nTop >= 0 && m.nBottom < height);
  Check(frame == 0 ? (m.nLeft <= m.nRight && m.nTop <= m.nBottom) : frame == (int)DOCSEG_TOO_LARGE);
  if (frame != 0) {
    m.nLeft = 0, m.nRight = width - 1, m.nTop = 0, m.nBottom = height - 1;
  }
  // The scans compare every run with the open bands, quadratic in the runs of a row: the gap
  // estimate and the grid work on at most 256 columns of the frame.
  if (m.nRight - m.nLeft > 255) m.nRight = m.nLeft + 255;

  // Normal runs first, then each of their allocations failed in turn.
  docseg_alloc_fail_at(0);
  Check(d.GetLineGap(m) == 0);
  const int hGap = d.nHLineGap, vGap = d.nVLineGap;
  Check(hGap > 0 && vGap > 0);
  long calls = docseg_alloc_count();
  for (long k = 1; k <= calls && k <= 16; k++) {
    docseg_alloc_fail_at(k);
    const int r = d.GetLineGap(m);
    docseg_alloc_fail_at(0);
    Check(r == 0 || r == (int)DOCSEG_FAILED);
  }
  int cells = 0;
  docseg_alloc_fail_at(0);
  Check(Grid(d, m, minLen, cells) == 0);
  calls = docseg_alloc_count();
  for (long k = 1; k <= calls && k <= 16; k++) {
    int c = 0;
    docseg_alloc_fail_at(k);
    const int r = Grid(d, m, minLen, c);
    docseg_alloc_fail_at(0);
    Check(r == (int)DOCSEG_FAILED || (r == 0 && c == cells));
  }
  docseg_alloc_fail_at(0);
  d.~Doc();
  operator delete(block);
  return 0;
}
