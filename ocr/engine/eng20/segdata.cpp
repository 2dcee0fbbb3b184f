// Candidate character segments: their records, pixels taken from components of the word image, marks
// merged into them, and the moves of results between segments.
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "eng20_engine.h"

namespace {

int BoxHeight(const tagENG20RECT& box) { return box.bottom - box.top + 1; }
int BoxWidth(const tagENG20RECT& box) { return box.right - box.left + 1; }

int ClampCount(int count) { return count < 0 ? 0 : (count > 10 ? 10 : count); }

// Copies a result part (everything but the mark list); the first code is 0 when there is no candidate.
void CopyResult(OUT_PUT* dst, const OUT_PUT& src) {
  dst->box = src.box;
  dst->inkTop = src.inkTop;
  dst->inkBottom = src.inkBottom;
  dst->bodyTop = src.bodyTop;
  dst->count = src.count;
  int n = ClampCount(src.count);
  memcpy(dst->code, src.code, sizeof(uint16_t) * (size_t)n);
  memcpy(dst->dist, src.dist, sizeof(uint16_t) * (size_t)n);
  memcpy(dst->attr, src.attr, sizeof(int16_t) * (size_t)n);
  if (n == 0) dst->code[0] = 0;
  dst->measure = src.measure;
  dst->markMerged = src.markMerged;
  memcpy(dst->feature, src.feature, sizeof(dst->feature));
}

int MarkCount(TGlobalData* g) { return g && g->wordComponents ? g->wordComponents->nSize : 0; }

ENG20BlockIndex* MarkAt(TGlobalData* g, int i) { return (ENG20BlockIndex*)g->wordComponents->pData[i]; }

// Puts one component's runs into the segment's pixels: copied from the word image, or painted with 255
// when `word` is null. Runs are clipped to the segment box and, when copied, to the word image.
void PutRuns(CSegData* seg, ENG20BlockIndex& block, const uint8_t* word, int wordWidth, int wordHeight) {
  if (!seg->pixels || !block.runs) return;
  int h = BoxHeight(seg->box);
  for (int i = 0; i < block.runs->nSize; ++i) {
    const RL* run = (const RL*)block.runs->pData[i];
    int y = run->row - seg->box.top;
    if (y < 0 || y >= h) continue;
    int from = max(RunMin(run), seg->box.left), to = min(RunMax(run), seg->box.right);
    if (word) {
      if (run->row >= wordHeight) continue;
      from = max(from, 0);
      to = min(to, wordWidth - 1);
    }
    if (from > to) continue;
    uint8_t* out = seg->pixels + (size_t)y * seg->width + (from - seg->box.left);
    if (word) memcpy(out, word + (size_t)run->row * wordWidth + from, (size_t)(to - from + 1));
    else memset(out, 255, (size_t)(to - from + 1));
  }
}

// First and last ink rows of the segment's pixels, relative to the box top; false when it has none.
bool FindInkRows(const CSegData* seg, int* top, int* bottom) {
  int h = BoxHeight(seg->box), w = seg->width;
  if (!seg->pixels || h <= 0 || w <= 0) return false;
  int first = -1, last = -1;
  for (int y = 0; y < h && first < 0; ++y)
    for (int x = 0; x < w; ++x)
      if (seg->pixels[(size_t)y * w + x]) {
        first = y;
        break;
      }
  if (first < 0) return false;
  for (int y = h - 1; y >= first && last < 0; --y)
    for (int x = 0; x < w; ++x)
      if (seg->pixels[(size_t)y * w + x]) {
        last = y;
        break;
      }
  *top = first;
  *bottom = last;
  return true;
}

void ShiftPoints(tagENG20POINT* points, int set, int dx, int dy) {
  for (int j = 0; j < 4; ++j) {
    points[2 * j + set].x = (int16_t)(points[2 * j + set].x + dx);
    points[2 * j + set].y = (int16_t)(points[2 * j + set].y + dy);
  }
}

// A mark of one or two pixels beside a letter at least 12 rows tall is a speck of the scan, no dot or
// accent (a letter's dot at that size is two pixels or more each way): attached to the stem of an n
// cut at its valley it made the stem an i ("uriion").
bool ScanSpeck(const tagENG20RECT& mark, int letterHeight) {
  const int w = mark.right - mark.left + 1, h = mark.bottom - mark.top + 1;
  return w * h <= 2 && letterHeight >= 12;
}

// One pass of AddDot: attaches every mark sharing a column with L..R; with `checkReach`, a mark that
// reaches too far sideways beside a tall narrow segment is passed over and *tooFar set. Returns the
// number merged, or -1 when the mark list cannot be had.
// Specks are passed over.
int AttachMarks(CSegData* seg, TGlobalData* g, int skipUsed, bool checkReach, bool* tooFar) {
  int L = seg->box.left, T = seg->box.top, R = seg->box.right, B = seg->box.bottom;
  int width = R - L + 1;
  bool tall = B - T + 1 >= 3 * width;
  int marks = MarkCount(g), merged = 0, next = 0;
  for (int i = 0; i < marks; ++i) {
    ENG20BlockIndex* mark = MarkAt(g, i);
    if (!mark || (skipUsed && mark->used)) continue;
    if (mark->box.right < L || mark->box.left > R) continue;
    if (ScanSpeck(mark->box, B - T + 1)) continue;
    if (checkReach && tall && 2 * max(abs(R - mark->box.left) + 1, abs(L - mark->box.right) + 1) > 3 * width) {
      *tooFar = true;
      continue;
    }
    if (!seg->markList) {
      seg->markList = (uint16_t*)malloc(sizeof(uint16_t) * (size_t)marks);
      if (!seg->markList) return -1;
    }
    if (next == 0) memset(seg->markList, 0xFF, sizeof(uint16_t) * (size_t)marks);
    seg->markList[next++] = (uint16_t)i;
    CSegData dot;
    CSegDataInit(&dot);
    if (GetData_Dot(&dot, *mark, nullptr)) {
      seg->bodyTop = (int16_t)(seg->bodyTop + seg->box.top);
      if (MergeAnother(seg, dot)) ++merged;
      seg->bodyTop = (int16_t)(seg->bodyTop - seg->box.top);
    }
    CSegDataTerm(&dot);
  }
  return merged;
}

}  // namespace

void OUT_PUTInit(OUT_PUT* out) {
  if (!out) return;
  out->count = 0;
  out->attr[0] = 0;
  out->measure = ENG20_NOT_MEASURED;
  out->inkTop = out->inkBottom = out->bodyTop = -1;
  out->markMerged = 0;
  out->markList = nullptr;
}

void CSegDataInit(CSegData* seg) {
  if (!seg) return;
  memset(seg, 0, sizeof(*seg));
  OUT_PUTInit(seg);
  seg->depth = 8;
  seg->ownsPixels = 1;
}

void CSegDataTerm(CSegData* seg) {
  if (!seg) return;
  if (seg->ownsPixels) free(seg->pixels);
  seg->pixels = nullptr;
  DeleteContourPointArray(seg->upperContour);
  DeleteContourPointArray(seg->lowerContour);
  DeleteContourPointArray(seg->upperInner);
  DeleteContourPointArray(seg->lowerInner);
  seg->upperContour = seg->lowerContour = seg->upperInner = seg->lowerInner = nullptr;
  if (seg->splitLines) {
    CSplitLineArrayFreeItem(seg->splitLines);
    ArrayTerm(seg->splitLines);
    free(seg->splitLines);
    seg->splitLines = nullptr;
  }
  free(seg->leftProfile);
  free(seg->rightProfile);
  seg->leftProfile = nullptr;
  seg->rightProfile = nullptr;
  free(seg->markList);
  seg->markList = nullptr;
}

void DeleteCSegData(CSegData* seg) {
  if (!seg) return;
  CSegDataTerm(seg);
  free(seg);
}

void CSegDataAssign(CSegData* seg, OUT_PUT& result) {
  CopyResult(seg, result);
  seg->width = (int16_t)BoxWidth(seg->box);
  if (seg->markList != result.markList) free(seg->markList);
  seg->markList = result.markList;
  result.markList = nullptr;
}

void OUT_PUTAssign(OUT_PUT* out, CSegData& seg) {
  CopyResult(out, seg);
  if (out->markList != seg.markList) free(out->markList);
  out->markList = seg.markList;
  seg.markList = nullptr;
}

void Copy_SegData(CSegData* dst, CSegData& src, TGlobalData* g) {
  CopyResult(dst, src);
  free(dst->markList);
  dst->markList = nullptr;
  int marks = MarkCount(g);
  if (!src.markList || marks <= 0) return;
  dst->markList = (uint16_t*)malloc(sizeof(uint16_t) * (size_t)marks);
  if (!dst->markList) return;
  memcpy(dst->markList, src.markList, sizeof(uint16_t) * (size_t)marks);
}

int AllocMem(CSegData* seg, uint8_t* buffer) {
  int h = BoxHeight(seg->box);
  int size = h > 0 && seg->width > 0 ? h * seg->width : 0;
  if (seg->ownsPixels) free(seg->pixels);
  seg->pixels = nullptr;
  if (buffer) {
    seg->pixels = buffer;
    seg->ownsPixels = 0;
    return size;
  }
  seg->ownsPixels = 1;
  if (size == 0) return 0;
  seg->pixels = (uint8_t*)malloc((size_t)size);
  return seg->pixels ? size : 0;
}

int InitMem(CSegData* seg, uint8_t* buffer) {
  seg->width = (int16_t)BoxWidth(seg->box);
  int size = AllocMem(seg, buffer);
  if (size <= 0) return 0;
  memset(seg->pixels, 0, (size_t)size);
  return 1;
}

int GetData(CSegData* seg, ENG20BlockIndex& block, TGlobalData* g, uint8_t* buffer) {
  seg->box = block.box;
  if (!InitMem(seg, buffer)) return 0;
  if (g && g->wordPixels) PutRuns(seg, block, g->wordPixels, g->wordPixelsWidth, g->wordPixelsHeight);
  return 1;
}

int GetData_Dot(CSegData* seg, ENG20BlockIndex& block, uint8_t* buffer) {
  seg->box = block.box;
  if (!InitMem(seg, buffer)) return 0;
  PutRuns(seg, block, nullptr, 0, 0);
  return 1;
}

int GetPartData(CSegData* seg, ENG20BlockIndex& block, TGlobalData* g, int side) {
  seg->attr[0] = (int16_t)(seg->attr[0] & ~ENG20_ATTR_TOUCH_RIGHT);
  if (!g || !g->wordPixels || !block.runs) return 1;
  const uint8_t* word = g->wordPixels;
  int ww = g->wordPixelsWidth, wh = g->wordPixelsHeight;
  PutRuns(seg, block, word, ww, wh);
  if (side < 0) return 1;
  for (int i = 0; i < block.runs->nSize; ++i) {
    const RL* run = (const RL*)block.runs->pData[i];
    if (!run->block || run->row < 0 || run->row >= wh) continue;
    const uint8_t* row = word + (size_t)run->row * ww;
    int first = RunMin(run), last = RunMax(run);
    if (side == 0 && first > 0 && first - 1 < ww && row[first - 1])
      seg->attr[0] = (int16_t)(seg->attr[0] | ENG20_ATTR_TOUCH_LEFT);
    if (last < ww - 1 && last + 1 >= 0 && row[last + 1])
      seg->attr[0] = (int16_t)(seg->attr[0] | ENG20_ATTR_TOUCH_RIGHT);
  }
  return 1;
}

uint8_t* Convert(uint8_t* src, int width, int height, int depth, int* inkCount, uint8_t* dst) {
  int ink = 0;
  if (inkCount) *inkCount = 0;
  if (depth != 8 && depth != 1) return dst;
  if (!src || width <= 0 || height <= 0) return dst;
  size_t rowBytes = ((size_t)width + 7) / 8;
  if (depth == 8) {
    if (!dst) dst = (uint8_t*)malloc(rowBytes * (size_t)height);
    if (!dst) return nullptr;
    // Eight pixels at a time as one word: a byte's top bit is set when the byte is not 0, and the
    // product gathers the eight flags into one byte, first pixel in the top bit (its partial products
    // never share a bit, so nothing carries). The last, partial byte of a row goes pixel by pixel.
    const size_t wholeBytes = (size_t)width / 8;
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = src + (size_t)y * width;
      uint8_t* out = dst + (size_t)y * rowBytes;
      for (size_t byte = 0; byte < wholeBytes; ++byte) {
        uint64_t word = 0;
        for (int b = 0; b < 8; ++b) word |= (uint64_t)in[byte * 8 + b] << (8 * b);
        const uint64_t set = ((((word & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | word) & 0x8080808080808080ull) >> 7;
        out[byte] = (uint8_t)((set * 0x8040201008040201ull) >> 56);
        ink += (int)((set * 0x0101010101010101ull) >> 56);
      }
      if (wholeBytes < rowBytes) {
        unsigned bits = 0;
        for (int x = (int)wholeBytes * 8; x < width; ++x) {
          const unsigned set = in[x] != 0;
          bits |= set << (7 - (x & 7));
          ink += (int)set;
        }
        out[wholeBytes] = (uint8_t)bits;
      }
    }
  } else {
    if (!dst) dst = (uint8_t*)malloc((size_t)width * (size_t)height);
    if (!dst) return nullptr;
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = src + (size_t)y * rowBytes;
      uint8_t* out = dst + (size_t)y * width;
      for (int x = 0; x < width; ++x) {
        bool set = (in[x >> 3] & (0x80 >> (x & 7))) != 0;
        out[x] = set ? 255 : 0;
        ink += set;
      }
    }
  }
  if (inkCount) *inkCount = ink;
  return dst;
}

int DelDot(CSegData* seg, TGlobalData* g) {
  if (!seg->markList) return 0;
  int marks = MarkCount(g), newly = 0;
  for (int i = 0; i < marks; ++i) {
    uint16_t index = seg->markList[i];
    if (index == 0xFFFF || index >= marks) continue;
    ENG20BlockIndex* mark = MarkAt(g, index);
    if (mark && !mark->used) {
      mark->used = 1;
      ++newly;
    }
  }
  return newly > 0 ? newly : -1;
}

int HasDotInTop(CSegData* seg, TGlobalData* g) {
  if (seg->inkTop == -1) GetRealHeight(seg);
  int marks = MarkCount(g);
  for (int i = 0; i < marks; ++i) {
    ENG20BlockIndex* mark = MarkAt(g, i);
    if (mark && mark->box.left <= seg->box.right && mark->box.right >= seg->box.left) return 1;
  }
  return 0;
}

int MergeAnother(CSegData* a, CSegData& b) {
  if (a->depth != 8 || b.depth != 8 || a->charSetCount + b.charSetCount > 1) return 0;
  tagENG20RECT u = a->box;
  UnionRect(&u, &b.box);
  int uw = BoxWidth(u), uh = BoxHeight(u);
  if (uw <= 0 || uh <= 0) return 0;
  uint8_t* merged = (uint8_t*)calloc((size_t)uw * (size_t)uh, 1);
  if (!merged) return 0;
  const CSegData* parts[2] = {a, &b};
  for (const CSegData* p : parts) {
    int w = BoxWidth(p->box), h = BoxHeight(p->box);
    if (!p->pixels || w <= 0 || w > p->width) continue;
    for (int y = 0; y < h; ++y)
      memcpy(merged + (size_t)(p->box.top - u.top + y) * uw + (p->box.left - u.left), p->pixels + (size_t)y * p->width,
             (size_t)w);
  }
  if (a->ownsPixels) free(a->pixels);
  a->pixels = merged;
  a->ownsPixels = 1;
  a->width = (int16_t)uw;
  a->count = 0;
  if (a->charSetCount > 0) ShiftPoints(a->charPoint, 0, a->box.left - u.left, a->box.top - u.top);
  if (b.charSetCount > 0) {
    for (int j = 0; j < 4; ++j) a->charPoint[2 * j + a->charSetCount] = b.charPoint[2 * j];
    ShiftPoints(a->charPoint, a->charSetCount, b.box.left - u.left, b.box.top - u.top);
    a->charSetCount += b.charSetCount;
  }
  a->box = u;
  return 1;
}

int AddDot(CSegData* seg, TGlobalData* g, int skipUsed) {
  if (seg->inkTop == -1) GetRealHeight(seg);
  if (MarkCount(g) <= 0) return -1;
  bool tooFar = false;
  int merged = AttachMarks(seg, g, skipUsed, true, &tooFar);
  if (merged == 0 && tooFar) merged = AttachMarks(seg, g, skipUsed, false, &tooFar);
  if (merged <= 0) return -1;
  // The box grew: find the ink rows of the merged image (bodyTop keeps naming the body's first row).
  int top, bottom;
  if (FindInkRows(seg, &top, &bottom)) {
    seg->inkTop = (int16_t)top;
    seg->inkBottom = (int16_t)bottom;
  }
  return merged;
}

void GetCharacteristics(CSegData* seg, ENG20BlockIndex* block) {
  if (!block) return;
  const tagENG20POINT* points[4] = {&block->leftTop, &block->rightTop, &block->leftBottom, &block->rightBottom};
  for (int j = 0; j < 4; ++j)
    PointAssign(seg->charPoint[2 * j], points[j]->x - block->box.left, points[j]->y - block->box.top);
  seg->charSetCount = 1;
}

int RealHeight(CSegData* seg) { return seg->inkBottom - seg->inkTop + 1; }

int ReadAsItalicA(OUT_PUT* whole, const OUT_PUT& bowl, const OUT_PUT& stem) {
  if (bowl.count <= 0 || (bowl.code[0] != 'c' && bowl.code[0] != 'C') || stem.count <= 0) return 0;
  int q = 0;
  while (q < whole->count && q < 10 && whole->code[q] != 'a') ++q;
  if (q >= whole->count || q >= 10) return 0;
  // Ink rows count from each box's top.
  const int top = bowl.box.top + bowl.inkTop, bottom = bowl.box.top + bowl.inkBottom, slack = (bottom - top) / 4;
  if (stem.box.top + stem.inkTop < top - slack || stem.box.top + stem.inkBottom > bottom + slack ||
      stem.box.right - stem.box.left > bowl.box.right - bowl.box.left)
    return 0;
  std::swap(whole->code[0], whole->code[q]);
  std::swap(whole->dist[0], whole->dist[q]);
  return 1;
}

int GetRealHeight(CSegData* seg) {
  int top, bottom;
  if (!FindInkRows(seg, &top, &bottom)) {
    top = 0;
    bottom = BoxHeight(seg->box) - 1;
  }
  seg->inkTop = (int16_t)top;
  seg->inkBottom = (int16_t)bottom;
  if (seg->bodyTop == -1) seg->bodyTop = seg->inkTop;
  return seg->inkBottom - seg->inkTop + 1;
}
