// Rendered mixed lines for the tests and the benchmark of the Latin-run pass: Chinese sentences with
// English words, numbers and dates set in, the Latin pieces in the Chinese face or in a Latin face of
// their own, stacked into a block that the line finder and the word segmentation read as in a page.
#ifndef MIXED_LINES_H
#define MIXED_LINES_H

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cnocr_rowseg.h"
#include "mixenglish.h"
#include "rendered_lines.h"

inline const char* LatinFacePath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// A piece of a mixed line, set in the Chinese face or (latin) in the Latin face when there is one.
struct MixedPiece {
  std::u32string text;
  bool latin = false;
};

inline std::u32string U32(const std::string& ascii) { return std::u32string(ascii.begin(), ascii.end()); }

// Sets the pieces side by side on one baseline (the setter puts every face's baseline at the same
// row): each piece is cut to its text columns and the next follows after the setter's own spacing.
// words (may be null) receives for every character of the line the number of its word: words change
// at spaces and between pieces; -1 where the setter dropped characters of a piece.
inline bool ComposeLine(const TextSetter& chinese, const TextSetter* latin, const std::vector<MixedPiece>& pieces,
                        int pixels, SetLine* out, std::vector<int>* words = nullptr) {
  *out = SetLine();
  if (words) words->clear();
  const int margin = pixels / 4, gap = pixels / 6;
  std::vector<SetLine> set;
  int word = 0;
  for (const MixedPiece& p : pieces) {
    const TextSetter& face = p.latin && latin ? *latin : chinese;
    std::u32string kept;
    for (uint32_t u : p.text)
      if (u == ' ' || face.HasChar(u)) kept += u;
    SetOptions o;
    o.pixels = pixels;
    o.margin = margin;
    SetLine l;
    if (kept.empty() || !face.Set(Utf8(kept), o, &l)) continue;
    std::vector<int> ids;
    for (uint32_t u : kept)
      if (u == ' ') ++word;
      else ids.push_back(word);
    ++word;
    if (ids.size() != l.chars.size()) ids.assign(l.chars.size(), -1);
    if (words) words->insert(words->end(), ids.begin(), ids.end());
    set.push_back(std::move(l));
  }
  if (set.empty()) return false;
  int width = 2 * margin, height = 0;
  std::vector<int> textW;
  for (const SetLine& l : set) {
    int right = 0;
    for (const SetChar& c : l.chars) right = std::max(right, c.right + 1);
    textW.push_back(std::max(0, right - margin));
    width += textW.back() + gap;
    height = std::max(height, l.height);
  }
  out->width = width;
  out->height = height;
  out->grey.assign((size_t)width * height, 0);
  int x0 = margin;
  for (size_t k = 0; k < set.size(); ++k) {
    const SetLine& l = set[k];
    for (int y = 0; y < l.height; ++y)
      for (int x = margin; x < margin + textW[k] && x < l.width; ++x)
        out->grey[(size_t)y * width + x0 + x - margin] = l.grey[(size_t)y * l.width + x];
    for (SetChar c : l.chars) {
      if (c.right >= c.left) c.left += x0 - margin, c.right += x0 - margin;
      out->chars.push_back(c);
    }
    x0 += textW[k] + gap;
  }
  return true;
}

// A block of composed lines, lines 1.3 em apart, half an em of paper around (no ink owners).
inline SetBlock StackLines(const std::vector<SetLine>& lines, int pixels) {
  SetBlock b;
  const int pad = pixels / 2, step = (13 * pixels) / 10;
  int maxW = 0;
  for (const SetLine& l : lines) maxW = std::max(maxW, l.width);
  b.width = maxW + 2 * pad;
  b.height = 2 * pad + step * (int)lines.size() + pixels;
  b.ink.assign((size_t)b.width * b.height, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    const SetLine& l = lines[i];
    const int oy = pad + step * (int)i - pixels / 4, ox = pad;
    SetBlockLine bl;
    bl.left = b.width;
    bl.top = b.height;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x)
        if (l.grey[(size_t)y * l.width + x] >= 128 && oy + y >= 0 && oy + y < b.height)
          b.ink[(size_t)(oy + y) * b.width + ox + x] = 1;
    for (SetChar c : l.chars) {
      if (c.right >= c.left) {
        c.left += ox, c.right += ox, c.top += oy, c.bottom += oy;
        bl.left = std::min(bl.left, c.left);
        bl.right = std::max(bl.right, c.right);
        bl.top = std::min(bl.top, c.top);
        bl.bottom = std::max(bl.bottom, c.bottom);
      }
      bl.chars.push_back(c);
    }
    b.lines.push_back(bl);
  }
  return b;
}

// One line as the word-index driver hands it to the Latin-run pass: its strip, where the strip lies
// on the page, and its character records after the word segmentation.
struct PassLine {
  std::vector<uint8_t> strip;  // packed, rows of (width + 7) / 8 bytes
  int width = 0, height = 0;
  tagRECT onPage = {0, 0, 0, 0};
  std::vector<INDEX> records;
  int trueLine = -1;  // the block line whose rows hold the found line's middle
};

// Finds the lines of a horizontal block and reads each as the word-index driver does before the pass.
inline std::vector<PassLine> ReadBlockLines(tagocrhandle* engine, const SetBlock& b, double* readSeconds = nullptr) {
  std::vector<PassLine> out;
  std::vector<uint8_t> page = b.Packed();
  LABlock block = {0, 0, b.width - 1, b.height - 1, 0, 0, nullptr};
  _blockline* bl = nullptr;
  GetRowSegment(page.data(), b.width, b.height, &block, &bl);
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  for (_line* l = bl ? bl->lines : nullptr; l && work; l = l->next) {
    uint8_t* img = nullptr;
    tagRECT sr = {0, 0, 0, 0};
    GetImgRowBlock(page.data(), b.width, b.height, tagRECT{l->left, l->top, l->right, l->bottom}, l->rects, l->count,
                   &img, &sr);
    if (!img) continue;
    PassLine p;
    p.width = (int)(sr.right - sr.left + 1);
    p.height = (int)(sr.bottom - sr.top + 1);
    p.onPage = sr;
    timespec t0, t1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    const int n = WordSeg(engine, (char*)img, p.width, p.height, nullptr, CN_MODE_HORIZONTAL, work);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    if (readSeconds) *readSeconds += (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9;
    GetImage(page.data(), b.width, b.height, sr, img);  // the strip again as the page has it
    const size_t bytes = ((size_t)p.width + 7) / 8 * (size_t)p.height;
    p.strip.assign(img, img + bytes);
    free(img);
    for (int i = 0; i < n; ++i) p.records.push_back(work->chars[i]);
    const int64_t mid = (l->top + l->bottom) / 2;
    for (size_t k = 0; k < b.lines.size(); ++k)
      if (b.lines[k].top <= mid && mid <= b.lines[k].bottom) p.trueLine = (int)k;
    out.push_back(std::move(p));
  }
  free(work);
  FreeBLOCKLine(bl);
  return out;
}

// The pass's view of a read line: the region as the driver makes it, its statistics and blocks.
struct PassView {
  int lineClass = -1, referenceSize = 0, meanHeight = 0, meanWidth = 0, whole = 0;
  std::vector<tagRECT> blocks;  // strip coordinates (the region starts at the strip's origin)
  std::vector<uint16_t> codes;  // the Chinese reading, best codes in order
  std::vector<tagRECT> boxes;   // the records' boxes in strip coordinates
};

inline PassView ViewPass(PassLine& p) {
  PassView v;
  std::vector<INDEX> rec = p.records;
  SetIndexMark(rec.data(), (int)rec.size());
  _regioninfocn* r = nullptr;
  if (TransINDEX2RgnInfo(rec.data(), (int)rec.size(), &r, nullptr) != 0) return v;
  r->left = r->top = 0;
  r->right = p.width - 1;
  r->bottom = p.height - 1;
  r->lines->left = r->lines->top = 0;
  r->lines->right = p.width - 1;
  r->lines->bottom = p.height - 1;
  tagRECT band = {0, 0, 0, 0};
  StatisticRgn(r, &v.referenceSize, &v.meanHeight, &v.meanWidth, &v.lineClass, &band);
  tagmixenginfo mix = {CN_MIX_MODE, 1, v.referenceSize, v.meanHeight, v.meanWidth, 0, v.lineClass};
  _line* blocks = nullptr;
  if (v.lineClass != 0 && GetEngBlockList(&v.whole, r, &blocks, &band, mix)) {
    const int size = v.referenceSize >= 61 ? 40 : v.referenceSize;
    for (_line* b = blocks; b; b = b->next) {
      tagRECT box = {b->left, b->top, b->right, b->bottom};
      ExpandEngBlock(p.strip.data(), size, p.width, p.height, &box);
      v.blocks.push_back(box);
    }
  }
  for (const INDEX& x : p.records) {
    v.codes.push_back(x.code[0]);
    v.boxes.push_back(tagRECT{x.wLeft, x.wTop, x.wLeft + x.sWidth - 1, x.wTop + x.sHeight - 1});
  }
  FreeLine(blocks);
  DeleteRgn_Cn(r);
  return v;
}

// Columns of [left, right] that the blocks cover.
inline int CoveredColumns(const std::vector<tagRECT>& blocks, int64_t left, int64_t right) {
  int n = 0;
  for (int64_t x = left; x <= right; ++x)
    for (const tagRECT& b : blocks)
      if (b.left <= x && x <= b.right) {
        ++n;
        break;
      }
  return n;
}

#endif
