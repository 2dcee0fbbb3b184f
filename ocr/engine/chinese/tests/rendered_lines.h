// Rendered text lines for the line recogniser's tests and benchmarks: held-out fonts, sentences of
// the fixed text lists, each character's true ink box turned into a character record.
#ifndef RENDERED_LINES_H
#define RENDERED_LINES_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cn_records.h"
#include "cnrecog_linerec.h"
#include "exnewcut.h"
#include "mp50_tables.h"
#include "ocr_handle.h"
#include "text_setter.h"

// The sizes of the acceptance: 9, 10.5 and 14 pt at 300 dpi and 10.5 pt at 200 dpi, in pixels.
struct LineSize {
  const char* name;
  int pixels;
};
inline const std::vector<LineSize>& AcceptanceSizes() {
  static const std::vector<LineSize> sizes = {{"9pt/300", 38}, {"10.5pt/300", 44}, {"14pt/300", 58}, {"10.5pt/200", 29}};
  return sizes;
}

// Class of each character of the class list (first class that names it).
inline const std::map<uint32_t, int>& ClassOfUnicode() {
  static const std::map<uint32_t, int> map = [] {
    std::map<uint32_t, int> m;
    for (int c = 0; c < MP50_CLASS_COUNT; ++c)
      if (g_pwmp50ChnUni[c] != 0 && !m.count(g_pwmp50ChnUni[c])) m[g_pwmp50ChnUni[c]] = c;
    return m;
  }();
  return map;
}

// Characters the Chinese recogniser reads: Chinese characters and full-width marks of the class
// list (Latin runs go to the Western engine in a real line).
inline bool ChineseLineChar(uint32_t u) {
  if (!((u >= 0x3400 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF01 && u <= 0xFF5E) ||
        u == 0x201C || u == 0x201D))
    return false;
  return ClassOfUnicode().count(u) != 0;
}

// The reported class of a raw class (traditional forms folded as the driver does).
inline int FoldedClass(int c) {
  return c >= MP50_FOLD_FIRST && c < MP50_FOLD_FIRST + MP50_FOLD_COUNT ? contCode[c - MP50_FOLD_FIRST] : c;
}

// Whether a reading gives the true character: the same class after the fold, or the half-width and
// full-width forms of one mark (the post-steps of a Chinese line settle the width of its marks).
inline bool SameCharacter(int got, int truth) {
  if (FoldedClass(got) == FoldedClass(truth)) return true;
  if (got < 0 || got >= MP50_CLASS_COUNT || truth < 0 || truth >= MP50_CLASS_COUNT) return false;
  auto narrow = [](uint32_t u) { return u >= 0xFF01 && u <= 0xFF5E ? u - 0xFEE0 : u; };
  return narrow(g_pwmp50ChnUni[got]) == narrow(g_pwmp50ChnUni[truth]);
}

// One rendered line with its records cut at the true boxes.
struct RenderedLine {
  SetLine line;
  int stride = 0;
  std::vector<uint8_t> ink;     // 0/1 bytes, rows of stride
  std::vector<tagINDEX> records;
  std::vector<int> truth;       // expected class per record
  int realTop = 0, realBottom = 0;
};

inline void RecordsFromBoxes(RenderedLine* r) {
  r->records.clear();
  r->truth.clear();
  r->realTop = r->line.height;
  r->realBottom = -1;
  for (const SetChar& c : r->line.chars) {
    if (c.right < c.left) continue;
    if (c.top < r->realTop) r->realTop = c.top;
    if (c.bottom > r->realBottom) r->realBottom = c.bottom;
  }
  for (const SetChar& c : r->line.chars) {
    if (c.right < c.left) continue;
    tagINDEX x;
    memset(&x, 0, sizeof x);
    x.wTop = (uint16_t)c.top;
    x.wLeft = (uint16_t)c.left;
    x.sWidth = (int16_t)(c.right - c.left + 1);
    x.sHeight = (int16_t)(c.bottom - c.top + 1);
    x.wLineTop = (uint16_t)r->realTop;
    x.wLineHeight = (uint16_t)(r->realBottom - r->realTop + 1);
    x.bIndexInLine = (uint8_t)r->records.size();
    x.code[0] = CN_CODE_END;
    x.nSpaceMark = -1;
    r->records.push_back(x);
    r->truth.push_back(ClassOfUnicode().at(c.unicode));
  }
}

inline bool RenderLine(const TextSetter& setter, const std::u32string& text, const SetOptions& o, RenderedLine* r) {
  std::u32string kept;
  for (uint32_t u : text)
    if (setter.HasChar(u)) kept += u;
  if (kept.empty() || !setter.Set(Utf8(kept), o, &r->line)) return false;
  r->stride = (r->line.width + 7) / 8 * 8;
  r->ink = r->line.Ink(r->stride);
  RecordsFromBoxes(r);
  return !r->records.empty();
}

// A rendered vertical column turned a quarter counter-clockwise into a row, as the line cutter hands
// it over (the grey image is dropped; records and ink follow the turn).
inline RenderedLine TurnColumnIntoRow(const RenderedLine& column) {
  RenderedLine row;
  row.line.width = column.line.height;
  row.line.height = column.line.width;
  row.stride = (row.line.width + 7) / 8 * 8;
  row.ink.assign((size_t)row.stride * row.line.height, 0);
  const int rowH = row.line.height;
  for (int y = 0; y < column.line.height; ++y)
    for (int x = 0; x < column.line.width; ++x)
      row.ink[(size_t)(rowH - 1 - x) * row.stride + y] = column.ink[(size_t)y * column.stride + x];
  for (const SetChar& c : column.line.chars) {
    SetChar t = c;
    t.left = c.top;
    t.right = c.bottom;
    t.top = rowH - 1 - c.right;
    t.bottom = rowH - 1 - c.left;
    row.line.chars.push_back(t);
  }
  RecordsFromBoxes(&row);
  return row;
}

// A line work record over the rendered line (window: the whole image, real rows: the ink's);
// freed with free().
inline __pGlobal_var* LineWorkRecord(const RenderedLine& r) {
  __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (w == nullptr) return nullptr;
  w->pLineImage = const_cast<uint8_t*>(r.ink.data());
  w->nStride = r.stride;
  w->nImageHeight = r.line.height;
  w->nPackedRowBytes = (uint32_t)((r.line.width + 7) / 8);
  w->nRealTop = r.realTop;
  w->nRealBottom = r.realBottom;
  w->nRealHeight = w->nRealHeightCopy = r.realBottom - r.realTop + 1;
  w->nWindowTop = 0;
  w->nWindowBottom = r.line.height - 1;
  w->nMode = CN_MODE_HORIZONTAL;
  return w;
}

// Column tables of the line and its column runs (ink columns between blank ones), as the run
// segmentation makes them; returns the number of runs.
inline int ColumnRuns(__pGlobal_var* w, int width) {
  int n = 0;
  for (int x = 0; x < width; ++x) {
    w->sColContour[x] = (int16_t)ContourHeightGetEx(x, w->nRealTop, w->nRealBottom, w);
    w->sColInk[x] = (int16_t)VertProject1GetEx(x, w);
  }
  for (int x = 0; x < width && n < 251;) {
    while (x < width && w->sColInk[x] == 0) ++x;
    if (x >= width) break;
    const int s = x;
    while (x < width && w->sColInk[x] != 0) ++x;
    w->sRunStart[n] = (int16_t)s;
    w->sRunEnd[n] = (int16_t)(x - 1);
    w->sRunWidth[n] = (int16_t)(x - s);
    ++n;
  }
  return n;
}

// Median width of the Chinese characters' true boxes; 0 for none.
inline int MedianChineseWidth(const RenderedLine& r) {
  std::vector<int> widths;
  for (size_t i = 0; i < r.records.size(); ++i)
    if (r.truth[i] < MP50_SYMBOL_FIRST) widths.push_back(r.records[i].sWidth);
  if (widths.empty()) return 0;
  std::sort(widths.begin(), widths.end());
  return widths[widths.size() / 2];
}

// An engine with the compiled-in Chinese models; freed with free().
inline tagocrhandle* ChineseEngine() {
  tagocrhandle* e = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
  if (e != nullptr && BindChineseTables(e) != OCR_OK) {
    free(e);
    return nullptr;
  }
  return e;
}

// The rendered line as the packed strip the line cutter hands to the word segmentation.
inline std::vector<char> PackedStrip(const RenderedLine& r) {
  const int bytes = (r.line.width + 7) / 8;
  std::vector<char> out((size_t)bytes * r.line.height, 0);
  for (int y = 0; y < r.line.height; ++y)
    for (int x = 0; x < r.line.width; ++x)
      if (r.ink[(size_t)y * r.stride + x]) out[(size_t)y * bytes + x / 8] |= (char)(0x80 >> (x & 7));
  return out;
}

// Edit distance between the first candidates and the true classes (SameCharacter counts as equal).
inline int ReadingEditDistance(const std::vector<int>& got, const std::vector<int>& truth) {
  std::vector<int> prev(truth.size() + 1), cur(truth.size() + 1);
  for (size_t j = 0; j <= truth.size(); ++j) prev[j] = (int)j;
  for (size_t i = 1; i <= got.size(); ++i) {
    cur[0] = (int)i;
    for (size_t j = 1; j <= truth.size(); ++j) {
      const int sub = prev[j - 1] + (SameCharacter(got[i - 1], truth[j - 1]) ? 0 : 1);
      cur[j] = std::min(sub, std::min(prev[j], cur[j - 1]) + 1);
    }
    std::swap(prev, cur);
  }
  return prev[truth.size()];
}

// Intersection over union of two records' boxes.
inline double BoxOverlap(const tagINDEX& a, const tagINDEX& b) {
  const int ix0 = std::max<int>(a.wLeft, b.wLeft), ix1 = std::min<int>(a.wLeft + a.sWidth, b.wLeft + b.sWidth);
  const int iy0 = std::max<int>(a.wTop, b.wTop), iy1 = std::min<int>(a.wTop + a.sHeight, b.wTop + b.sHeight);
  if (ix1 <= ix0 || iy1 <= iy0) return 0;
  const double inter = (double)(ix1 - ix0) * (iy1 - iy0);
  return inter / ((double)a.sWidth * a.sHeight + (double)b.sWidth * b.sHeight - inter);
}

// The true boxes matched by a record with an overlap of at least minOverlap.
inline int BoxesMatched(const std::vector<tagINDEX>& truth, const std::vector<tagINDEX>& got, double minOverlap) {
  int matched = 0;
  for (const tagINDEX& t : truth)
    for (const tagINDEX& g : got)
      if (BoxOverlap(t, g) >= minOverlap) {
        ++matched;
        break;
      }
  return matched;
}

// A line segmented by WordSeg and read: the records, the first candidates and the classifier calls.
struct SegmentedLine {
  std::vector<tagINDEX> records;
  std::vector<int> codes;
  int classifierCalls = 0;
};
inline SegmentedLine SegmentRendered(tagocrhandle* engine, const RenderedLine& r, int mode = CN_MODE_HORIZONTAL) {
  SegmentedLine out;
  __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (w == nullptr) return out;
  std::vector<char> strip = PackedStrip(r);
  const int n = WordSeg(engine, strip.data(), r.line.width, r.line.height, nullptr, mode, w);
  for (int i = 0; i < n; ++i) {
    out.records.push_back(w->chars[i]);
    out.codes.push_back(w->chars[i].code[0]);
  }
  out.classifierCalls = w->nClassifierCalls;
  free(w);
  return out;
}

// True-box readings of a rendered line: the first candidates.
inline std::vector<int> ReadAtTrueBoxes(tagocrhandle* engine, const RenderedLine& r) {
  std::vector<tagINDEX> rec = r.records;
  std::vector<int> codes;
  const int n = MVMP50_CHAR_LINE_RECG_RowPntEx(engine, rec.data(), r.ink.data(), r.stride, r.line.height,
                                               (int)rec.size(), 0, nullptr, 0, 0, nullptr);
  for (int i = 0; i < n; ++i) codes.push_back(rec[i].code[0]);
  return codes;
}

#endif
