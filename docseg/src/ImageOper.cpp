// Page-map cleaning of the page record: book-side shadows and black borders, whitening outside the
// working rectangle, the quarter-scale map, thickening, stray-dot removal, the pixel counts of rows
// and columns, and the byte-per-pixel morphology.
#include <string.h>

#include "Doc.h"
#include "alloc.h"
#include "bittables.h"
#include "contract.h"

using docseg_tables::kMasks;
using docseg_tables::kRunEnds;

namespace {

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }
int Abs(int a) { return a < 0 ? -a : a; }

// The working rectangle lies inside the map and is not inverted: only then may the edge searches
// walk it.
bool RectInside(const MAPINFO& m) {
  return m.pBits && m.nLeft >= 0 && m.nTop >= 0 && m.nLeft <= m.nRight && m.nTop <= m.nBottom &&
         m.nRight < m.nWidth && m.nBottom < m.nHeight && (long long)m.nHeight * m.nLineBytes <= m.nBitsSize;
}

}  // namespace

// ---- pixel counts ----

int Doc::h_len(MAPINFO& map, int firstByte, int lastByte, int firstBit, int lastBit) {
  if (!map.pBits || firstByte < 0 || lastByte < firstByte || lastByte >= map.nBitsSize || firstBit < 0 ||
      firstBit > 7 || lastBit < 0 || lastBit > 7)
    return 0;
  const uint8_t* p = map.pBits;
  int n = tab256[p[firstByte] & kMasks.keep_from[firstBit]] + tab256[p[lastByte] & kMasks.keep_first[lastBit]];
  if (firstByte == lastByte) n -= tab256[p[firstByte]];
  for (int i = firstByte + 1; i < lastByte; i++) n += tab256[p[i]];
  return n;
}

int Doc::v_len(MAPINFO& map, int byte, int bit, int count) {
  if (!map.pBits || count < 1 || byte < 0 || bit < 0 || bit > 7) return 0;
  int n = 0;
  long long at = byte;
  for (int i = 0; i < count && at < map.nBitsSize; i++, at += map.nLineBytes) n += BitTab[map.pBits[at]][bit];
  return n;
}

namespace {

// Longest run of ink over len pixels from (x, y), walking one pixel step (dx, dy) at a time; start
// receives where that run begins (untouched when there is none). Ties keep the earlier run; a pixel
// outside the bits neither extends nor ends a run.
int LongestRun(const MAPINFO& map, const uint8_t (*bitTab)[8], int x, int y, int dx, int dy, int len, int& start) {
  int best = 0, run = 0, runStart = 0;
  for (int i = 0; i < len; i++) {
    const long long col = (long long)x + (long long)dx * i, row = (long long)y + (long long)dy * i;
    const long long at = row * map.nLineBytes + (col >> 3);
    if (!map.pBits || col < 0 || row < 0 || at >= map.nBitsSize) continue;
    if (bitTab[map.pBits[at]][col & 7]) {
      if (run++ == 0) runStart = (int)(dx ? col : row);
    } else {
      if (run > best) {
        best = run;
        start = runStart;
      }
      run = 0;
    }
  }
  if (run > best) {
    best = run;
    start = runStart;
  }
  return best;
}

}  // namespace

int Doc::sequential_h_len(MAPINFO& map, int x, int y, int len, int& start) {
  return LongestRun(map, BitTab, x, y, 1, 0, len, start);
}

int Doc::sequential_v_len(MAPINFO& map, int x, int y, int len, int& start) {
  return LongestRun(map, BitTab, x, y, 0, 1, len, start);
}

// ---- book sides and black borders ----

int Doc::CutBookSide(int k) {
  DOCSEG_CHECK(k != 0, "k!=0", "docseg/ImageOper", "int Doc::CutBookSide(int)");
  MAPINFO& m = PageMap;
  if (!RectInside(m)) return 0;
  const int W = m.nRight - m.nLeft, H = m.nBottom - m.nTop;
  const long long topByte = (long long)m.nTop * m.nLineBytes;
  int left = m.nLeft, right = m.nRight;
  for (int x = m.nLeft; x <= m.nLeft + W / 3; x++) {
    if (v_len(m, (int)(topByte + (x >> 3)), x & 7, H) < H / k) {
      left = x;
      break;
    }
  }
  for (int x = m.nRight; x >= m.nRight - W / 3; x--) {
    if (v_len(m, (int)(topByte + (x >> 3)), x & 7, H) < H / k) {
      right = x;
      break;
    }
  }
  m.nLeft = left;
  m.nRight = right;
  const int W2 = right - left;
  int top = m.nTop, bottom = m.nBottom;
  for (int y = m.nTop; y <= m.nTop + H / 3; y++) {
    long long row = (long long)y * m.nLineBytes;
    if (h_len(m, (int)(row + (left >> 3)), (int)(row + (right >> 3)), left & 7, right & 7) < W2 / k) {
      top = y;
      break;
    }
  }
  for (int y = m.nBottom; y >= m.nBottom - H / 3; y--) {
    long long row = (long long)y * m.nLineBytes;
    if (h_len(m, (int)(row + (left >> 3)), (int)(row + (right >> 3)), left & 7, right & 7) < W2 / k) {
      bottom = y;
      break;
    }
  }
  m.nTop = top;
  m.nBottom = bottom;
  return 0;
}

namespace {

// One edge of the black-border search: lines are columns (vertical runs) or rows (horizontal runs),
// walked from the edge inward with step dir.
struct EdgeWalk {
  Doc* doc;
  MAPINFO* map;
  bool columns;     // lines are columns
  int dir;          // +1 inward from the left or top, -1 from the right or bottom
  int from;         // first line of the search
  int keepLine;     // the edge when it stays
  int depth;        // the search goes this many lines
  int longRun;      // a run longer than this is the black strip
  int dense;        // shortest run of the first dense line
  int reachLine;    // the strip may not reach this line
  int shortRun;     // a shorter run ends the strip
  int sideStart;    // first row (column) of the runs
  int sideLen;      // rows (columns) a run is measured over
  int sideEnd;      // last row (column) of the side
  int middle;       // middle row (column) of the rectangle
  int minLines;     // dpi / 30
  int notSpan;      // 3 * dpi / 2
  bool ratioTest;   // the left edge's extent-per-line test
  int acceptLine;   // otherwise accepted when the line is before (dir +1) or after (dir -1) this

  struct Run {
    int len, start, end;
  };

  Run Measure(int line) const {
    Run r;
    r.start = sideStart;
    r.len = columns ? doc->sequential_v_len(*map, line, sideStart, sideLen, r.start)
                    : doc->sequential_h_len(*map, sideStart, line, sideLen, r.start);
    if (r.len == 0) r.start = sideStart;
    r.end = r.start + r.len - 1;
    return r;
  }

  static bool Apart(const Run& a, const Run& b) { return b.start > a.end || b.end < a.start; }

  // The new edge line, or the old one when the edge stays.
  int Find() const {
    const int keep = keepLine;
    int firstDense = -1, longLine = -1;
    bool broken = false;
    Run prev = {0, 0, -1};
    for (int i = 0; i < depth; i++) {
      int line = from + dir * i;
      Run r = Measure(line);
      if (firstDense >= 0 && Apart(prev, r)) broken = true;
      if (firstDense < 0 && r.len >= dense) firstDense = line;
      if (r.len > longRun) {
        longLine = line;
        prev = r;
        break;
      }
      prev = r;
    }
    if (longLine < 0) return keep;
    if (firstDense >= 0 && Abs(longLine - firstDense) > minLines && broken) return keep;

    int minStart = prev.start, maxEnd = prev.end;
    int walked = 0, stable = 0, endLine = -1;
    bool endedByRun = false;
    for (int line = longLine + dir;; line += dir) {
      if ((dir > 0 && line >= reachLine) || (dir < 0 && line <= reachLine)) return keep;
      walked++;
      Run r = Measure(line);
      if (r.len < shortRun || Apart(prev, r)) {
        endLine = line;
        endedByRun = true;
        break;
      }
      minStart = Min(minStart, r.start);
      maxEnd = Max(maxEnd, r.end);
      bool spans = !(r.end < sideStart + notSpan || r.start > sideEnd - notSpan);
      if (walked > minLines && !spans && Abs(r.start - prev.start) <= 3 && Abs(r.len - prev.len) <= 3) {
        if (++stable >= 4) {
          endLine = line;
          break;
        }
      } else {
        stable = 0;
      }
      prev = r;
    }
    if (endedByRun && walked <= minLines) return keep;
    if (ratioTest && (maxEnd - minStart) / Max(walked, 1) >= 100) return keep;
    if (minStart <= middle + 19 && maxEnd >= middle - 19) return endLine;
    if (dir > 0 ? endLine < acceptLine : endLine > acceptLine) return endLine;
    return keep;
  }
};

}  // namespace

void Doc::CutBlackRubbish() {
  MAPINFO& m = PageMap;
  if (!RectInside(m)) return;
  const int dpi = nDpi;
  const int W = m.nRight - m.nLeft, H = m.nBottom - m.nTop;
  const int D = Min(dpi, W / 4), T = Min(dpi, H / 4);
  const int midRow = (m.nTop + m.nBottom) / 2, midCol = (m.nLeft + m.nRight) / 2;

  EdgeWalk e;
  e.doc = this;
  e.map = &m;
  e.minLines = dpi / 30;
  e.notSpan = 3 * dpi / 2;

  // Left and right: columns with vertical runs over the H rows from the top.
  e.columns = true;
  e.depth = D;
  e.longRun = Min(H / 4, 2 * dpi);
  e.dense = 2;
  e.shortRun = Min(dpi / 2, H / 8);
  e.sideStart = m.nTop;
  e.sideLen = H;
  e.sideEnd = m.nBottom;
  e.middle = midRow;
  e.dir = 1;
  e.from = e.keepLine = m.nLeft;
  e.reachLine = m.nLeft + W / 3;
  e.ratioTest = true;
  e.acceptLine = dpi;
  const int left = e.Find();
  e.dir = -1;
  e.from = e.keepLine = m.nRight;
  e.reachLine = m.nRight - W / 3;
  e.ratioTest = false;
  e.acceptLine = m.nRight - dpi;
  const int right = e.Find();

  // Top and bottom: rows with horizontal runs over the W columns from the left.
  e.columns = false;
  e.depth = T;
  e.longRun = D;
  e.dense = 3;
  e.shortRun = Min(dpi / 2, W / 8);
  e.sideStart = m.nLeft;
  e.sideLen = W;
  e.sideEnd = m.nRight;
  e.middle = midCol;
  e.dir = 1;
  e.from = e.keepLine = m.nTop;
  e.reachLine = m.nTop + H / 3;
  e.acceptLine = dpi;
  const int top = e.Find();
  e.dir = -1;
  e.from = m.nBottom - 1;
  e.keepLine = m.nBottom;
  e.reachLine = m.nBottom - H / 3;
  e.acceptLine = m.nBottom - dpi;
  const int bottom = e.Find();

  m.nLeft = left;
  m.nRight = right;
  m.nTop = top;
  m.nBottom = bottom;
}

// ---- whitening ----

int Doc::ClearRect(MAPINFO& map, line_str& r) {
  if (r.right < r.left || r.bottom < r.top || r.left < 0 || r.top < 0 || r.right >= map.nWidth ||
      r.bottom >= map.nHeight || !map.pBits || (long long)map.nHeight * map.nLineBytes > map.nBitsSize)
    return 0;
  const int first = r.left >> 3, last = r.right >> 3;
  const uint8_t before = kMasks.clear_before[r.left & 7], after = kMasks.clear_after[r.right & 7];
  for (int y = r.top; y <= r.bottom; y++) {
    uint8_t* row = map.pBits + (size_t)y * map.nLineBytes;
    if (first == last) {
      row[first] &= (uint8_t)(before | after);
    } else {
      row[first] &= before;
      row[last] &= after;
      if (last - first > 1) memset(row + first + 1, 0, (size_t)(last - first - 1));
    }
  }
  return 0;
}

void Doc::CutSide() {
  MAPINFO& m = PageMap;
  line_str strips[4] = {
      {0, 0, m.nLeft - 1, m.nHeight - 1, 0, 0},
      {m.nRight + 1, 0, m.nWidth - 1, m.nHeight - 1, 0, 0},
      {0, 0, m.nWidth - 1, m.nTop - 1, 0, 0},
      {0, m.nBottom + 1, m.nWidth - 1, m.nHeight - 1, 0, 0},
  };
  for (line_str& s : strips) ClearRect(m, s);
}

// ---- quarter-scale map ----

int Doc::CompressMap() {
  const MAPINFO& p = PageMap;
  if (!p.pBits || p.nWidth < 0 || p.nHeight < 0 || p.nWidth > INT32_MAX - 32 || p.nHeight > INT32_MAX - 4 ||
      (long long)p.nHeight * p.nLineBytes > p.nBitsSize)
    return DOCSEG_FAILED;
  MAPINFO s = SmallMap;
  s.nWidth = (p.nWidth + 3) / 4;
  s.nHeight = (p.nHeight + 3) / 4;
  s.nLineBytes = (s.nWidth + 7) / 8;
  s.nBitsSize = s.nHeight * s.nLineBytes;
  uint8_t* bits = (uint8_t*)docseg_calloc((size_t)s.nBitsSize, 1);
  uint8_t* work = (uint8_t*)docseg_calloc((size_t)s.nHeight, (size_t)p.nLineBytes);
  if (!bits || !work) {
    docseg_free(bits);
    docseg_free(work);
    return DOCSEG_FAILED;
  }
  const int lb = p.nLineBytes;
  for (int g = 0; g < s.nHeight; g++) {
    uint8_t* w = work + (size_t)g * lb;
    for (int y = 4 * g; y < 4 * g + 4 && y < p.nHeight; y++) {
      const uint8_t* row = p.pBits + (size_t)y * lb;
      for (int i = 0; i < lb; i++) w[i] |= row[i];
    }
    uint8_t* out = bits + (size_t)g * s.nLineBytes;
    // Each work byte gives two pixels (its halves); four work bytes make one byte of the small map.
    for (int i = 0; i < lb; i++) {
      uint8_t pair = (uint8_t)(((w[i] & 0xF0) ? 2 : 0) | ((w[i] & 0x0F) ? 1 : 0));
      out[i >> 2] |= (uint8_t)(pair << (6 - 2 * (i & 3)));
    }
  }
  docseg_free(work);
  if (SmallMap.pBits) docseg_free(SmallMap.pBits);
  s.pBits = bits;
  SmallMap = s;
  return 0;
}

// ---- thickening and stray dots ----

int Doc::DilateMap(MAPINFO& map) {
  const MAPINFO& p = PageMap;
  if (!map.pBits || !p.pBits || map.nWidth != p.nWidth || map.nHeight != p.nHeight ||
      map.nLineBytes != p.nLineBytes || (long long)map.nHeight * map.nLineBytes > map.nBitsSize ||
      (long long)p.nHeight * p.nLineBytes > p.nBitsSize)
    return 0;
  const int lb = map.nLineBytes;
  // Across byte borders: a white gap of three pixels or less between the last ink of a byte and the
  // first ink of the next is bridged at both ends.
  for (int y = 0; y < map.nHeight; y++) {
    uint8_t* row = map.pBits + (size_t)y * lb;
    for (int k = 0; k + 1 < lb; k++) {
      if ((7 - kRunEnds.last[row[k]]) + kRunEnds.first[row[k + 1]] <= 3) {
        row[k] |= 0x01;
        row[k + 1] |= 0x80;
      }
    }
  }
  // Vertically, from the undilated page: every inner row takes the ink of its neighbours.
  if (map.nHeight >= 3) {
    for (int y = 1; y + 1 < map.nHeight; y++) {
      uint8_t* row = map.pBits + (size_t)y * lb;
      const uint8_t* up = p.pBits + (size_t)(y - 1) * lb;
      const uint8_t* down = p.pBits + (size_t)(y + 1) * lb;
      for (int i = 0; i < lb; i++) row[i] |= (uint8_t)(up[i] | down[i]);
    }
  }
  return 0;
}

namespace {

// Neighbour masks of byte i of a row: bit of pixel p holds pixel p - 1 (west) or p + 1 (east).
inline uint8_t West(const uint8_t* row, int i) {
  return (uint8_t)((row[i] >> 1) | (i > 0 ? (row[i - 1] & 1) << 7 : 0));
}
inline uint8_t East(const uint8_t* row, int i, int lb) {
  return (uint8_t)((row[i] << 1) | (i + 1 < lb ? row[i + 1] >> 7 : 0));
}

// Clears, in every inner pixel of map that is ink, the pixels that keep() refuses; keep() gets the
// copy's rows above, at and below, the byte index and the row length.
template <class Keep>
int ThinInner(MAPINFO& map, Keep keep) {
  if (map.nWidth < 3 || map.nHeight < 3) return DOCSEG_TOO_LARGE;
  if (!map.pBits || (long long)map.nHeight * map.nLineBytes > map.nBitsSize) return DOCSEG_FAILED;
  const int lb = map.nLineBytes;
  const size_t bytes = (size_t)map.nHeight * lb;
  uint8_t* copy = (uint8_t*)docseg_malloc(bytes);
  if (!copy) return DOCSEG_FAILED;
  memcpy(copy, map.pBits, bytes);
  // Columns 1 to nWidth - 2 of each byte.
  const int lastCol = map.nWidth - 2;
  for (int y = 1; y + 1 < map.nHeight; y++) {
    const uint8_t* up = copy + (size_t)(y - 1) * lb;
    const uint8_t* at = copy + (size_t)y * lb;
    const uint8_t* down = copy + (size_t)(y + 1) * lb;
    uint8_t* out = map.pBits + (size_t)y * lb;
    for (int i = 0; i < lb && 8 * i <= lastCol; i++) {
      if (!at[i]) continue;
      uint8_t inner = 0xFF;
      if (i == 0) inner &= 0x7F;
      if (8 * i + 7 > lastCol) inner &= (uint8_t)(0xFF00 >> (lastCol - 8 * i + 1));
      uint8_t drop = (uint8_t)(at[i] & ~keep(up, at, down, i, lb) & inner);
      out[i] &= (uint8_t)~drop;
    }
  }
  docseg_free(copy);
  return 0;
}

}  // namespace

int Doc::DelPot(MAPINFO& map) {
  // An ink pixel stays when it has ink on both sides in one of four directions.
  return ThinInner(map, [](const uint8_t* up, const uint8_t* at, const uint8_t* down, int i, int lb) {
    uint8_t lr = (uint8_t)(West(at, i) & East(at, i, lb));
    uint8_t diag1 = (uint8_t)(East(up, i, lb) & West(down, i));
    uint8_t ud = (uint8_t)(up[i] & down[i]);
    uint8_t diag2 = (uint8_t)(West(up, i) & East(down, i, lb));
    return (uint8_t)(lr | diag1 | ud | diag2);
  });
}

int Doc::ErrodeMap(MAPINFO& map) {
  // An ink pixel stays only with ink on all four sides.
  return ThinInner(map, [](const uint8_t* up, const uint8_t* at, const uint8_t* down, int i, int lb) {
    return (uint8_t)(West(at, i) & East(at, i, lb) & up[i] & down[i]);
  });
}

// ---- rectangles of the map ----

namespace {
bool ImageRectInside(const CRect& r, const MAPINFO& map) {
  return map.pBits && r.left >= 0 && r.top >= 0 && r.left <= r.right && r.right < map.nLineBytes * 8 &&
         r.bottom < map.nHeight && (long long)map.nHeight * map.nLineBytes <= map.nBitsSize;
}
}  // namespace

int Doc::GetImage(CRect r, MAPINFO map, unsigned char* buf) {
  if (r.bottom < r.top || !buf || !ImageRectInside(r, map)) return 0;
  const int n = r.right / 8 - r.left / 8 + 1;
  for (int y = r.top; y <= r.bottom; y++, buf += n) memcpy(buf, map.pBits + (size_t)y * map.nLineBytes + r.left / 8, (size_t)n);
  return 0;
}

int Doc::PutImage(CRect r, MAPINFO map, unsigned char* buf) {
  if (r.bottom < r.top || !buf || !ImageRectInside(r, map)) return 0;
  const int n = r.right / 8 - r.left / 8 + 1;
  for (int y = r.top; y <= r.bottom; y++, buf += n) memcpy(map.pBits + (size_t)y * map.nLineBytes + r.left / 8, buf, (size_t)n);
  return 0;
}

// ---- byte-per-pixel morphology ----

namespace {

// 3 x 3 erosion (all) or dilation (any) through a work image with a one-pixel white border; false
// when the work image cannot be had (dst untouched).
bool Morph3x3(const unsigned char* src, int width, int height, unsigned char* dst, bool all) {
  if (height < 1 || width < 1 || !src || !dst) return height < 1 || width < 1;
  const size_t pw = (size_t)width + 2;
  unsigned char* pad = (unsigned char*)docseg_calloc(pw, (size_t)height + 2);
  if (!pad) return false;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) pad[(y + 1) * pw + x + 1] = src[(size_t)y * width + x] ? 1 : 0;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      int n = 0;
      for (int dy = 0; dy < 3; dy++)
        for (int dx = 0; dx < 3; dx++) n += pad[(y + dy) * pw + x + dx];
      dst[(size_t)y * width + x] = all ? (n == 9) : (n > 0);
    }
  }
  docseg_free(pad);
  return true;
}

int Morph2(unsigned char* src, int width, int height, unsigned char* dst, bool erodeFirst) {
  if (width < 1 || height < 1) return 0;
  unsigned char* mid = (unsigned char*)docseg_calloc((size_t)width, (size_t)height);
  if (!mid) return -1;
  bool ok = Morph3x3(src, width, height, mid, erodeFirst) && Morph3x3(mid, width, height, dst, !erodeFirst);
  docseg_free(mid);
  return ok ? 0 : -1;
}

}  // namespace

void erode(unsigned char* src, int width, int height, unsigned char* dst) { Morph3x3(src, width, height, dst, true); }

void dilate(unsigned char* src, int width, int height, unsigned char* dst) { Morph3x3(src, width, height, dst, false); }

int Morph_Open(unsigned char* src, int width, int height, unsigned char* dst) { return Morph2(src, width, height, dst, true); }

int Morph_Close(unsigned char* src, int width, int height, unsigned char* dst) { return Morph2(src, width, height, dst, false); }
