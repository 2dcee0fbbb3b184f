// The skew export and its drivers: the page copied into a page record, framed and labelled, then
// measured from the rules of a table, from the slant of its words, or from one long rule.
#include <string.h>

#include "Doc.h"
#include "FormEx.h"
#include "Line.h"
#include "NCRec.h"
#include "TextSkew.h"
#include "alloc.h"
#include "linecross.h"
#include "linesearch.h"

namespace {

constexpr int kMaxWidth = 16000;
constexpr int kMaxHeight = 10000;
constexpr int kDefaultRun = 2000;
// How far the projection's best slope must score above the mean of the slopes tried: where word
// skew found text, and on a page where no measure found anything (a halftone scores 5 there,
// text pages 6.5 and more).
constexpr double kClearText = 3, kClearPage = 5.5;

// Widths of a component's box as the ruled-table test measures them.
inline long long W(const BlockIndex& b) { return b.rect.Width(); }
inline long long H(const BlockIndex& b) { return b.rect.Height(); }

// Orders boxes widest first, equal widths tallest first; the earlier box stays first on a tie.
void OrderBySize(rectARRAY& a) {
  for (int i = 0; i + 1 < a.nNum; i++) {
    int best = i;
    for (int j = i + 1; j < a.nNum; j++) {
      const rect_str &b = a.pRect[best], &c = a.pRect[j];
      const int bw = b.right - b.left, cw = c.right - c.left;
      if (cw > bw || (cw == bw && c.bottom - c.top > b.bottom - b.top)) best = j;
    }
    if (best != i) {
      const rect_str t = a.pRect[i];
      a.pRect[i] = a.pRect[best];
      a.pRect[best] = t;
    }
  }
}

// The table search over the components that pass candidate: each one's rules are found, and a
// ruled table, or a grid of 11 or more spanning rules, joins tables (until it is full); a
// text-like component with fewer is marked as no table.
template <class Candidate>
void FindTables(Doc* doc, CNCRec& cnc, rectARRAY& tables, lineARRAY& h, lineARRAY& v, int frameOnly,
                Candidate candidate) {
  for (int i = 0; i < cnc.nCNCNum && tables.nNum < tables.nMaxNum; i++) {
    BlockIndex& c = cnc.pCNCs[i];
    if (!candidate(c, i)) continue;
    h.nNum = v.nNum = 0;
    const int r = doc->GetTable_FromDrawing(c, cnc, h, v, frameOnly);
    int count = 0;
    for (int k = 0; k < h.nNum; k++) count += (h.pLine[k].right - h.pLine[k].left) > 2 * W(c) / 3;
    for (int k = 0; k < v.nNum; k++) count += (v.pLine[k].bottom - v.pLine[k].top) > 2 * H(c) / 3;
    if (r == 1 || (r == 0 && count >= 11)) {
      tables.pRect[tables.nNum++] = rect_str{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, {0, 0, 0}};
    } else if (r == 0) {
      c.nPixelNum = -1;
    }
  }
  OrderBySize(tables);
}

// A rule's rise is read to a pixel over its run; where the page's rows tell a slope beyond that
// pixel, the rule was too short or joined from pieces of different rules, and the rows' slope
// stands.
void CheckRuleSkew(const MAPINFO& map, double clear, int& run, int& rise) {
  int projRise = 0;
  if (run <= 0 || ProjectionSkew(map, true, clear, projRise) != 0) return;
  const double rule = 2000.0 * rise / run, pixel = 2000.0 / run;
  if (projRise - rule > pixel + 1 || rule - projRise > pixel + 1) {
    run = kDefaultRun;
    rise = projRise;
  }
}

inline bool Contains(const rect_str& a, const rect_str& b) {
  return a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom &&
         (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom);
}

int SkewOfPage(unsigned char* bits, void* reserved, int width, int height, int dpi, int* run, int* rise,
               int* third) {
  if (run) *run = kDefaultRun;
  if (rise) *rise = 0;
  if (!bits || width <= 0 || height <= 0 || !MeasurableDpi(dpi) || !run || !rise || !third)
    return DOCSEG_TOO_LARGE;
  if (width > kMaxWidth || height > kMaxHeight) return DOCSEG_TOO_LARGE;
  *third = 0;
  Doc doc;
  DocInit(doc);
  doc.nDpi = dpi;
  if (!DocCopyPage(doc, bits, width, height)) return DOCSEG_FAILED;
  int r = doc.Skew(*run, *rise, reserved);
  if (*rise >= 251 || *rise <= -251) *rise = 0;
  // A caller must be able to divide by the run whatever the result.
  if (r != 0) {
    *run = kDefaultRun;
    *rise = 0;
  }
  return r;
}

}  // namespace

int skew(unsigned char* bits, void* reserved, int width, int height, int dpi, int* run, int* rise, int* third) {
  try {
    return SkewOfPage(bits, reserved, width, height, dpi, run, rise, third);
  } catch (...) {
    // Nothing in the library throws; a backstop, so that no exception leaves a C interface.
    if (run) *run = kDefaultRun;
    if (rise) *rise = 0;
    return DOCSEG_FAILED;
  }
}

int Doc::Skew(int& run, int& rise, void* reserved) {
  if (GetFrame(PageMap, 5) != 0) return DOCSEG_TOO_LARGE;
  return TextSkew(PageMap, run, rise, reserved);
}

int Doc::TextSkew(MAPINFO& map, int& run, int& rise, void* reserved) {
  MAPINFO copy = map;
  copy.pBits = (uint8_t*)docseg_malloc((size_t)map.nBitsSize);
  if (!copy.pBits) return DOCSEG_FAILED;
  memcpy(copy.pBits, map.pBits, (size_t)map.nBitsSize);
  DilateMap(copy);
  CNCRec cnc;
  if (!cnc.CreateNCRec(copy.pBits, copy.nWidth, copy.nHeight) || !cnc.RecNameCard()) {
    docseg_free(copy.pBits);
    return DOCSEG_FAILED;
  }
  PickTinyBlocks(cnc);
  for (int i = 0; i < cnc.nCNCNum; i++) cnc.pCNCs[i].pRegion = nullptr;
  int h = 0;
  GetFont(cnc, h);
  SetFontHeight(h);
  // Word skew reads the quarter-scale map's blank bands; without it no estimate can be made.
  if (CompressMap() != 0) {
    docseg_free(copy.pBits);
    return DOCSEG_FAILED;
  }
  GetFrame(SmallMap, 1);
  GetLineGap(SmallMap);
  rectARRAY tables = {0, 10, (rect_str*)docseg_calloc(10, sizeof(rect_str))};
  rectARRAY large = {0, 50, (rect_str*)docseg_calloc(50, sizeof(rect_str))};
  lineARRAY hlines, vlines;
  const bool okH = lineARRAY_Init(hlines, 100), okV = lineARRAY_Init(vlines, 100);
  int result = DOCSEG_FAILED;
  if (tables.pRect && large.pRect && okH && okV) {
    GetTableAndLine(copy, cnc, tables, hlines, vlines, nDpi / 2);
    docseg_free(copy.pBits);
    copy.pBits = nullptr;
    if (TableSkew(tables, map, run, rise) == 0) {
      CheckRuleSkew(map, kClearText, run, rise);
      result = 0;
    } else {
      GetFont(cnc, h);
      nFontHeight = h;
      nSmallFontHeight = h / 4;
      const int k = 36 * nDpi / 300;
      const int t = 3 * (h > k ? h : k) / 2;
      int wordRise = 0, projRise = 0;
      bool vertical = false;
      if (GetLargeRect(cnc, large, t, t) == 0 && WordSkew(map, large, h, wordRise, reserved, 2, &vertical) == 0) {
        // The pooled tile slants are a coarse value: each is read from two or three words a half
        // tile, to a pixel over half a tile (a third of a degree at 300 dpi), and falls short as
        // the rows of a turned half run into each other. They tell that the page holds text and
        // which way it runs; the projection of the whole page tells the slope.
        // The direction is read from how word blobs neighbour each other, which square Chinese
        // characters on a steep turn can mislead: when the rows (columns) tell no clear slope,
        // the other way is asked.
        run = kDefaultRun;
        rise = wordRise;
        if (ProjectionSkew(map, !vertical, kClearText, projRise) == 0 ||
            ProjectionSkew(map, vertical, kClearText, projRise) == 0)
          rise = projRise;
        result = 0;
      } else if (GetLineSkew(map, hlines, vlines, run, rise) == 0) {
        CheckRuleSkew(map, kClearPage, run, rise);
        result = 0;
      } else if (ProjectionSkew(map, true, kClearPage, projRise) == 0) {
        // Text whose tiles all hold a blank band (lines set wide apart) gives word skew nothing.
        run = kDefaultRun;
        rise = projRise;
        result = 0;
      } else {
        result = 1;
      }
    }
  }
  docseg_free(copy.pBits);
  docseg_free(tables.pRect);
  docseg_free(large.pRect);
  if (okH) hlines.Release();
  if (okV) vlines.Release();
  return result;
}

void Doc::GetTableAndLine(MAPINFO map, CNCRec& cnc, rectARRAY& tables, lineARRAY& hlines, lineARRAY& vlines, long) {
  if (!Create_hMem(map, pLineMap, nLineMapWidth)) return;
  const long long FW = map.nRight - map.nLeft, FH = map.nBottom - map.nTop;
  FindTables(this, cnc, tables, hlines, vlines, 1, [&](const BlockIndex& c, int i) {
    if (W(c) > FW / 2 && H(c) > FH / 20) return is_rate(cnc, i) != 0;
    return W(c) > FH / 20 && H(c) > FW / 2 && is_rate(cnc, i) != 0;
  });
  delete_hMem(pLineMap);
}

void Doc::GetTable(MAPINFO map, CNCRec& cnc, rectARRAY& tables, long size) {
  lineARRAY h, v;
  const bool okH = lineARRAY_Init(h, 100), okV = lineARRAY_Init(v, 100);
  if (okH && okV && Create_hMem(map, pLineMap, nLineMapWidth)) {
    const long long s = size;
    FindTables(this, cnc, tables, h, v, 0, [&](const BlockIndex& c, int i) {
      return ((W(c) > 3 * s && H(c) > s) || (W(c) > s && H(c) > 3 * s)) && is_rate(cnc, i) != 0;
    });
    delete_hMem(pLineMap);
  }
  if (okH) h.Release();
  if (okV) v.Release();
}

int Doc::is_rate(CNCRec& cnc, int i) {
  const BlockIndex& c = cnc.pCNCs[i];
  return 4 * c.nPixelNum < W(c) * H(c) ? 1 : 0;
}

int Doc::TableSkew(rectARRAY& tables, MAPINFO& map, int& run, int& rise) {
  if (tables.nNum <= 0) return 1;
  // Inner tables first: a box holding a later box moves to the end. Every move puts a box after
  // all the boxes it holds, so n * n moves bound the walk.
  rect_str* a = tables.pRect;
  const int n = tables.nNum;
  long moves = 0;
  for (int i = 0; i < n && moves <= (long)n * n;) {
    bool holds = false;
    for (int j = i + 1; j < n && !holds; j++) holds = Contains(a[i], a[j]);
    if (!holds) {
      i++;
      continue;
    }
    const rect_str t = a[i];
    memmove(a + i, a + i + 1, sizeof(rect_str) * (size_t)(n - i - 1));
    a[n - 1] = t;
    moves++;
  }
  for (int i = 0; i < n; i++)
    if (is_form(a[i], run, rise, map)) return 0;
  return 1;
}

int Doc::is_form(rect_str& r, int& run, int& rise, MAPINFO& map) {
  if (r.left < 0 || r.top < 0 || r.right >= map.nWidth || r.bottom >= map.nHeight || r.right < r.left ||
      r.bottom < r.top)
    return 0;
  const int h = r.bottom - r.top + 1, b = r.right / 8 - r.left / 8 + 1;
  unsigned char* buf = (unsigned char*)docseg_malloc((size_t)h * b);
  if (!buf) return 0;
  PassTrough(buf, r, map);
  const int found = formex::GetFormSkew(buf, 8 * b, h, 0, run, rise);
  docseg_free(buf);
  return found && rise >= -249 && rise <= 249 ? 1 : 0;
}

void Doc::PassTrough(unsigned char* out, rect_str& r, MAPINFO& map) {
  const int b0 = r.left / 8, b = r.right / 8 - b0 + 1;
  for (int y = r.top; y <= r.bottom; y++) {
    unsigned char* row = out + (size_t)(y - r.top) * b;
    memcpy(row, map.pBits + (size_t)y * map.nLineBytes + b0, (size_t)b);
    row[0] &= (uint8_t)(0xff >> (r.left % 8));
    row[b - 1] &= (uint8_t)(0xff00 >> (r.right % 8 + 1));
  }
}

int GetLineSkew(MAPINFO& map, lineARRAY& hlines, lineARRAY&, int& run, int& rise) {
  run = rise = 0;
  if (hlines.nNum <= 0) return 1;
  int best = 0;
  for (int i = 1; i < hlines.nNum; i++)
    if (hlines.pLine[i].right - hlines.pLine[i].left > hlines.pLine[best].right - hlines.pLine[best].left) best = i;
  const line_str& l = hlines.pLine[best];
  const int len = l.right - l.left;
  if (len < 801) return 1;
  run = len;
  rise = l.bottom - l.top;
  if (rise >= 252) return 1;
  if (l.top < 0 || l.left < 0 || l.right >= map.nWidth || l.top >= map.nHeight) return 1;
  const int y0 = l.top, y1 = l.bottom + 3 < map.nHeight - 1 ? l.bottom + 3 : map.nHeight - 1;
  auto ink = [&](int x, int y) { return (map.pBits[(size_t)y * map.nLineBytes + x / 8] >> (7 - x % 8)) & 1; };
  // The first column from an end of the line, inward, that has ink in the window: its distance
  // k from the end, and the middle of its ink (window rows, from 0); false when none.
  auto probe = [&](int from, int step, int& k, int& mid) {
    for (k = 2; k <= len; k++) {
      const int x = from + step * (k - 1);
      int first = -1, last = -1;
      for (int y = y0; y <= y1; y++)
        if (ink(x, y)) {
          if (first < 0) first = y - y0;
          last = y - y0;
        }
      if (first >= 0) {
        mid = first + (last - first) / 2;
        return true;
      }
    }
    return false;
  };
  int k1 = 0, k2 = 0, m1 = 0, m2 = 0;
  const bool left = probe(l.left, 1, k1, m1), right = probe(l.right, -1, k2, m2);
  if ((l.right - k2) - (l.left + k1) < 600) return 1;
  if (!left || !right || m1 >= 255 || m2 >= 255) return 1;
  if (m2 - m1 <= 1 && m1 - m2 <= 1) return 1;
  rise = m2 - m1;
  run = len - k1 - k2;
  return 0;
}

int Doc::GetLargeRect(CNCRec& cnc, rectARRAY& out, int w, int h) {
  const long long W4 = 4LL * w, H4 = 4LL * h;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const BlockIndex& c = cnc.pCNCs[i];
    const long long cw = W(c), ch = H(c);
    if (!(ch > H4 || cw > W4 || (ch > h && cw > w)) || c.nPixelNum == -1) continue;
    if (!AppendRect(out, c.rect, 20)) return DOCSEG_FAILED;
  }
  return 0;
}

int Doc::LineSkew(CNCRec&, long) { return 0; }
