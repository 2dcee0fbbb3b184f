// The Western recognition driver: one Western engine call per block, results turned into text lines.
#include <stdlib.h>
#include <string.h>

#include "components.h"
#include "imagebin.h"
#include "ocr_handle.h"
#include "page_scale.h"

namespace {

// A line keeps whole words until this many characters have been collected.
const int kLineCharLimit = 401;
// Text heights (Doc_TextHeight, about the height of the lower-case letters) from which a block is
// read reduced, over twice that of body print at 300 dpi (about 22) and above 14-point print at 400
// dpi; the height the reduction brings them under, that of 10-point print at 300 dpi; and the
// height under which a block is read doubled, the least the layout measures at 300 dpi.
const int kLargeText = 48, kReadHeight = 18, kSmallText = 18;

// Code-page 1252 bytes that leave the engine as Unicode values.
uint16_t OutputCode(uint16_t byte) {
  switch (byte) {
    case 0x80: return 0x20AC;  // euro sign
    case 0x89: return 0x2030;  // per mille sign
    case 0x81: return 0xFFE5;  // the engine's yen sign
    case 0x8D: return 0x2116;  // the engine's numero sign
    default: return byte;
  }
}

struct LineBuilder {
  uint16_t* codes = nullptr;
  uint16_t* dists = nullptr;
  TOCRRECT* boxes = nullptr;
  int count = 0, capacity = 0;

  bool Push(uint16_t code, uint16_t dist, TOCRRECT box) {
    if (count + 1 >= capacity) {  // room for the closing 0 as well
      int grown = capacity ? capacity * 2 : 64;
      uint16_t* c = (uint16_t*)realloc(codes, sizeof(uint16_t) * grown);
      if (c) codes = c;
      uint16_t* d = (uint16_t*)realloc(dists, sizeof(uint16_t) * grown);
      if (d) dists = d;
      TOCRRECT* b = (TOCRRECT*)realloc(boxes, sizeof(TOCRRECT) * grown);
      if (b) boxes = b;
      if (!c || !d || !b) return false;
      capacity = grown;
    }
    codes[count] = code;
    dists[count] = dist;
    boxes[count] = box;
    ++count;
    return true;
  }
  void Release() {
    free(codes);
    free(dists);
    free(boxes);
    codes = dists = nullptr;
    boxes = nullptr;
  }
};

// Fills one output line from a Western result line; false when memory ran out (nothing is kept).
bool FillLine(const _lineinfo* in, TOCRTextLine* out) {
  LineBuilder b;
  int prevRight = in->box.left;
  bool ok = true;
  for (const _wordinfo* w = in->words; w && ok && b.count < kLineCharLimit; w = w->next) {
    int spaces = w->spaceCount;
    if (spaces > 0) {
      int gap = w->box.left - prevRight - 1;
      int width = gap / spaces > 1 ? gap / spaces : 1;
      for (int j = 0; j < spaces && ok; ++j) {
        int left = prevRight + 1 + j * width;
        ok = b.Push(0x0020, 0, TOCRRECT{left, w->box.top, left + width - 1, w->box.bottom});
      }
    }
    for (const _charinfo* c = w->chars; c && ok; c = c->next) {
      TOCRRECT box = {c->box.left, c->box.top, c->box.right, c->box.bottom};
      if (c->count == 0) ok = b.Push(0x0020, 0, box);
      else ok = b.Push(OutputCode(c->code[0]), c->dist[0], box);
    }
    prevRight = w->box.right;
  }
  // A line without characters still gets its closing 0 and an (empty) box array.
  if (ok && b.count == 0 && b.capacity == 0) {
    b.codes = (uint16_t*)malloc(sizeof(uint16_t));
    b.dists = (uint16_t*)malloc(sizeof(uint16_t));
    b.boxes = (TOCRRECT*)malloc(sizeof(TOCRRECT));
    ok = b.codes && b.dists && b.boxes;
  }
  if (!ok) {
    b.Release();
    return false;
  }
  b.codes[b.count] = 0;
  b.dists[b.count] = 0;
  out->pCodes = b.codes;
  out->pDistances = b.dists;
  out->pCharRects = b.boxes;
  out->nCharNum = b.count;
  out->iRect = TOCRRECT{in->box.left, in->box.top, in->box.right, in->box.bottom};
  return true;
}

// The rows and whole bytes of a page that hold one block. The Western engine copies and reads the
// image it is handed whole, so each block goes to it on its own: a block costs what it holds, not
// what the page around it holds. Cutting at byte edges keeps the bits as they lie on the page.
struct BlockCut {
  uint8_t* bits = nullptr;  // packed rows of (width + 7) / 8 bytes
  int width = 0, height = 0;
  int dx = 0, dy = 0;  // page position of the cut's first pixel
  bool inked = false;
};

// False when memory runs out; a rectangle that misses the page gives an empty cut.
bool CutBlock(const uint8_t* page, int width, int height, TOCRRECT r, BlockCut* cut) {
  *cut = BlockCut();
  const int left = r.left > 0 ? r.left : 0, top = r.top > 0 ? r.top : 0;
  const int right = r.right < width - 1 ? r.right : width - 1;
  const int bottom = r.bottom < height - 1 ? r.bottom : height - 1;
  if (left > right || top > bottom) return true;
  const size_t pageRow = ((size_t)width + 7) / 8;
  const size_t first = (size_t)left / 8, last = (size_t)right / 8;
  const size_t row = last - first + 1;
  const int rows = bottom - top + 1;
  cut->bits = (uint8_t*)malloc(row * (size_t)rows);
  if (!cut->bits) return false;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* from = page + (size_t)(top + y) * pageRow + first;
    uint8_t* to = cut->bits + (size_t)y * row;
    memcpy(to, from, row);
    if (!cut->inked)
      for (size_t i = 0; i < row; ++i)
        if (to[i]) {
          cut->inked = true;
          break;
        }
  }
  // The last byte's bits beyond the page's width are 0 on the page, so the cut may end at the byte.
  cut->width = (int)(row * 8);
  if ((int)(first * 8) + cut->width > width) cut->width = width - (int)(first * 8);
  cut->height = rows;
  cut->dx = (int)(first * 8);
  cut->dy = top;
  return true;
}

void ShiftTextLines(TOCRTextLine* lines, int count, int dx, int dy) {
  for (int i = 0; i < count; ++i) {
    TOCRTextLine* line = &lines[i];
    line->iRect = TOCRRECT{line->iRect.left + dx, line->iRect.top + dy, line->iRect.right + dx, line->iRect.bottom + dy};
    for (int c = 0; c < line->nCharNum; ++c) {
      TOCRRECT* b = &line->pCharRects[c];
      *b = TOCRRECT{b->left + dx, b->top + dy, b->right + dx, b->bottom + dy};
    }
  }
}

// The scale at which a block is read: reduced `down` times or enlarged `up` times (one of them 1).
struct ReadingScale {
  int down = 1, up = 1;
};

// Lines and boxes read on a block at another scale, back on the block itself: a reduced pixel stands
// for its whole square, an enlarged one for the pixel it was made of.
void ScaleTextLinesBack(TOCRTextLine* lines, int count, ReadingScale s) {
  const int d = s.down, u = s.up;
  auto back = [d, u](TOCRRECT* r) {
    *r = TOCRRECT{r->left * d / u, r->top * d / u, (r->right * d + d - 1) / u, (r->bottom * d + d - 1) / u};
  };
  for (int i = 0; i < count; ++i) {
    back(&lines[i].iRect);
    for (int c = 0; c < lines[i].nCharNum; ++c) back(&lines[i].pCharRects[c]);
  }
}

// The scale at which a block is read, from the height of its characters (of the page's, when the
// block holds too few to measure: a title, a label):
// - characters larger than any body print (a typewritten sheet photographed at 4000 pixels) are
//   reduced by the smallest factor that brings them under the size of print at 300 dpi. Read at
//   their own size, the grain along such strokes' edges was cut into pieces and read as marks ('ons'
//   as 'o:r3.s');
// - characters smaller than the least the layout measures at 300 dpi (print of 200 dpi or less) are
//   doubled, as the layout doubles such a page: the Western engine's sizes of dots, marks and gaps
//   are those of print at 300 dpi, and at 150 dpi the points and i-dots of body print fell under them.
// *measured receives the height it went by (0 when neither could be measured). Returns 0, or -1 when
// memory ran out.
int ChooseReadingScale(const BlockCut& cut, const uint8_t* page, int width, int height, int* pageHeight,
                       ReadingScale* scale, int* measured) {
  *scale = ReadingScale();
  int textHeight = 0;
  if (Doc_TextHeight(cut.bits, cut.width, cut.height, &textHeight) != 0) return -1;
  if (textHeight == 0) {
    if (*pageHeight < 0 && Doc_TextHeight(page, width, height, pageHeight) != 0) return -1;
    textHeight = *pageHeight;
  }
  *measured = textHeight;
  if (textHeight >= kLargeText) scale->down = (textHeight + kReadHeight - 1) / kReadHeight;
  // The doubled block keeps the Western engine's 16-bit sides.
  else if (textHeight > 0 && textHeight < kSmallText && 2 * cut.width <= OCR_MAX_SIDE &&
           2 * cut.height <= OCR_MAX_SIDE)
    scale->up = 2;
  return 0;
}

bool InkAt(const uint8_t* bits, size_t rowBytes, int x, int y) {
  return (bits[(size_t)y * rowBytes + (size_t)(x >> 3)] >> (7 - (x & 7))) & 1;
}

void SetInk(uint8_t* bits, size_t rowBytes, int x, int y, bool ink) {
  uint8_t* b = &bits[(size_t)y * rowBytes + (size_t)(x >> 3)];
  const uint8_t m = (uint8_t)(0x80 >> (x & 7));
  *b = ink ? (uint8_t)(*b | m) : (uint8_t)(*b & ~m);
}

// Clears the 8-connected component of a cut that holds the seed when it lies within the box of `c`
// and reaches from its top to its bottom, and returns the count of its pixels, listed in `points`;
// otherwise the cut stays as it was and 0 is returned. `points` has room for `room` pixels (a larger
// component is left).
int64_t ClearComponent(BlockCut* cut, const DocBlockIndex& c, int seedX, int seedY, int32_t* points, int64_t room) {
  const size_t rowBytes = ((size_t)cut->width + 7) / 8;
  SetInk(cut->bits, rowBytes, seedX, seedY, false);
  points[0] = seedX;
  points[1] = seedY;
  int64_t n = 1;
  int bottom = seedY;
  bool inside = true;
  for (int64_t i = 0; i < n && inside; ++i) {
    const int x = points[2 * i], y = points[2 * i + 1];
    if (x < c.left || x > c.right || y < c.top || y > c.bottom) inside = false;
    if (y > bottom) bottom = y;
    for (int v = y - 1; v <= y + 1 && inside; ++v)
      for (int u = x - 1; u <= x + 1 && inside; ++u) {
        if (u < 0 || v < 0 || u >= cut->width || v >= cut->height || !InkAt(cut->bits, rowBytes, u, v)) continue;
        if (n == room) {
          inside = false;
          break;
        }
        SetInk(cut->bits, rowBytes, u, v, false);
        points[2 * n] = u;
        points[2 * n + 1] = v;
        ++n;
      }
  }
  if (inside && bottom == c.bottom) return n;
  for (int64_t i = 0; i < n; ++i) SetInk(cut->bits, rowBytes, points[2 * i], points[2 * i + 1], true);
  return 0;
}

// Whether the n pixels of a component (taken out of the cut) close around some ink of the cut: ink
// of its box that the white outside the component cannot reach from the box's edge. 1 or 0, -1 when
// memory ran out.
int EnclosesInk(const BlockCut& cut, const DocBlockIndex& c, const int32_t* points, int64_t n) {
  const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
  const size_t cells = (size_t)w * (size_t)h;
  uint8_t* seen = (uint8_t*)calloc(cells, 1);  // 1 the component, 2 reached from the edge
  int32_t* queue = (int32_t*)malloc(sizeof(int32_t) * cells);
  if (!seen || !queue) {
    free(seen);
    free(queue);
    return -1;
  }
  for (int64_t i = 0; i < n; ++i) seen[(size_t)(points[2 * i + 1] - c.top) * w + (points[2 * i] - c.left)] = 1;
  size_t tail = 0;
  auto reach = [&](int x, int y) {
    uint8_t* s = &seen[(size_t)y * w + x];
    if (*s) return;
    *s = 2;
    queue[tail++] = (int32_t)((size_t)y * w + x);
  };
  for (int x = 0; x < w; ++x) {
    reach(x, 0);
    reach(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    reach(0, y);
    reach(w - 1, y);
  }
  for (size_t head = 0; head < tail; ++head) {
    const int x = queue[head] % w, y = queue[head] / w;
    if (x > 0) reach(x - 1, y);
    if (x < w - 1) reach(x + 1, y);
    if (y > 0) reach(x, y - 1);
    if (y < h - 1) reach(x, y + 1);
  }
  const size_t rowBytes = ((size_t)cut.width + 7) / 8;
  int closed = 0;
  for (int y = 0; y < h && !closed; ++y)
    for (int x = 0; x < w; ++x)
      if (!seen[(size_t)y * w + x] && InkAt(cut.bits, rowBytes, c.left + x, c.top + y)) {
        closed = 1;
        break;
      }
  free(seen);
  free(queue);
  return closed;
}

// The strokes of a drawing that cross a text block (the roads and rivers of a map through its place
// names) are no characters: a component over four text heights tall whose ink fills under an eighth of
// its box leaves the cut before it is read. Read with the words, such a stroke stretched their line
// to its own height, and the letters beside it were taken for marks of that line ('Angelu' read
// "A'ge.."). A letter that large (a drop capital) fills far more of its box, and an outline that
// closes around ink (a sign's frame around its mark, a box around a word) stays. Returns 0, or -1
// when memory ran out.
int ClearDrawnStrokes(BlockCut* cut, int textHeight) {
  if (textHeight <= 0 || cut->height <= 4 * textHeight) return 0;
  DocCNCRec rec;
  CNCRecInit(&rec);
  CNCRec_CreateNCRec(&rec, cut->bits, cut->width, cut->height);
  if (!CNCRec_GetRunLength(&rec)) return -1;
  int rc = 0;
  const size_t rowBytes = ((size_t)cut->width + 7) / 8;
  for (int32_t k = 0; k < rec.count && rc == 0; ++k) {
    const DocBlockIndex c = rec.comps[k];
    const int64_t w = c.right - c.left + 1, h = c.bottom - c.top + 1;
    if (h <= 4 * (int64_t)textHeight || 8 * c.area >= w * h) continue;
    const int64_t room = 2 * c.area + 64;
    int32_t* points = (int32_t*)malloc(sizeof(int32_t) * 2 * (size_t)room);
    if (!points) {
      rc = -1;
      break;
    }
    // The component's top row holds some of its pixels; each run there is tried as its seed.
    for (int x = c.left; x <= c.right && rc == 0; ++x) {
      if (!InkAt(cut->bits, rowBytes, x, c.top) || (x > c.left && InkAt(cut->bits, rowBytes, x - 1, c.top))) continue;
      const int64_t n = ClearComponent(cut, c, x, c.top, points, room);
      if (n == 0) continue;
      const int closed = EnclosesInk(*cut, c, points, n);
      if (closed != 0)
        for (int64_t i = 0; i < n; ++i) SetInk(cut->bits, rowBytes, points[2 * i], points[2 * i + 1], true);
      if (closed < 0) rc = -1;
      break;
    }
    free(points);
  }
  CNCRecFree(&rec);
  return rc;
}

// The page's grey under a cut, enlarged twice: each new pixel is the bilinear mean of the four old
// ones nearest its centre (weights 3/4 and 1/4 each way), the page's pixels beyond the cut taken
// where there are any. Null when memory ran out.
uint8_t* DoubleGrey(const uint8_t* grey, int pageWidth, int pageHeight, const BlockCut& cut) {
  const int w = cut.width, h = cut.height, W = 2 * w, H = 2 * h;
  uint8_t* out = (uint8_t*)malloc((size_t)W * (size_t)H);
  uint16_t* rows = (uint16_t*)malloc(sizeof(uint16_t) * (size_t)W * 2);  // two source rows, widened
  if (!out || !rows) {
    free(out);
    free(rows);
    return nullptr;
  }
  auto clampX = [pageWidth](int x) { return x < 0 ? 0 : x >= pageWidth ? pageWidth - 1 : x; };
  auto clampY = [pageHeight](int y) { return y < 0 ? 0 : y >= pageHeight ? pageHeight - 1 : y; };
  // Row y of the page widened to W values, each 4 times the grey (3/4 of its own pixel, 1/4 of the
  // neighbour on its side).
  auto widen = [&](int y, uint16_t* to) {
    const uint8_t* row = grey + (size_t)clampY(y) * (size_t)pageWidth;
    for (int i = 0; i < w; ++i) {
      const int x = cut.dx + i, own = row[clampX(x)];
      to[2 * i] = (uint16_t)(3 * own + row[clampX(x - 1)]);
      to[2 * i + 1] = (uint16_t)(3 * own + row[clampX(x + 1)]);
    }
  };
  for (int j = 0; j < h; ++j) {
    const int y = cut.dy + j;
    widen(y, rows);
    for (int side = 0; side < 2; ++side) {
      widen(side == 0 ? y - 1 : y + 1, rows + W);
      uint8_t* to = out + (size_t)(2 * j + side) * (size_t)W;
      for (int X = 0; X < W; ++X) to[X] = (uint8_t)((3 * rows[X] + rows[W + X] + 8) / 16);
    }
  }
  free(rows);
  return out;
}

// A block of a grey page read doubled: its grey enlarged and binarised as the page was, instead of
// each 1-bit pixel made four (whose stair-stepped edges read 'rn' as 'm' and 'e' as 'c'). An enlarged
// pixel stays ink only next to the block's 1-bit ink, so what the layout took out of the page (the
// rules of tables, specks) stays out; a result whose ink is not about that of the 1-bit block (an
// inverted page, a block the binariser splits otherwise) is left for the 1-bit doubling. Returns 0
// with *out set, 1 when the 1-bit doubling stands, -1 when memory ran out.
int DoubleFromGrey(tagocrhandle* engine, const uint8_t* grey, int pageWidth, int pageHeight, const BlockCut& cut,
                   uint8_t** out) {
  *out = nullptr;
  const int w = cut.width, h = cut.height, W = 2 * w, H = 2 * h;
  uint8_t* big = DoubleGrey(grey, pageWidth, pageHeight, cut);
  if (!big) return -1;
  const tagRECT whole = {0, 0, (int64_t)W - 1, (int64_t)H - 1};
  uint8_t* bits = nullptr;
  uint16_t bw = 0, bh = 0;
  const int rc = FbsBtMp2BinFastBlock(engine, big, W, H, OCR_COLOR_GRAY, whole, OCR_BACKGROUND_KEEP, &bits, &bw, &bh);
  free(big);
  if (rc == OCR_ERR_MEMORY) return -1;
  if (rc != OCR_OK || !bits) {
    free(bits);
    return 1;
  }
  // The 1-bit ink grown by one pixel each way, on the block's own grid.
  const size_t rowBytes = ((size_t)w + 7) / 8, bigRow = ((size_t)W + 7) / 8;
  uint8_t* near = (uint8_t*)calloc((size_t)w * (size_t)h, 1);
  if (!near) {
    free(bits);
    return -1;
  }
  int64_t oldInk = 0, newInk = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!InkAt(cut.bits, rowBytes, x, y)) continue;
      ++oldInk;
      for (int v = y > 0 ? y - 1 : 0; v <= y + 1 && v < h; ++v)
        for (int u = x > 0 ? x - 1 : 0; u <= x + 1 && u < w; ++u) near[(size_t)v * w + u] = 1;
    }
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (!InkAt(bits, bigRow, X, Y)) continue;
      if (near[(size_t)(Y / 2) * w + X / 2]) ++newInk;
      else bits[(size_t)Y * bigRow + (size_t)(X >> 3)] &= (uint8_t)~(0x80 >> (X & 7));
    }
  free(near);
  if (2 * newInk < 4 * oldInk || newInk > 2 * 4 * oldInk) {
    free(bits);
    return 1;
  }
  *out = bits;
  return 0;
}

// The cut and the engine's block box at the reading scale; false when memory ran out (the cut is
// left as it was). A doubled block of a grey page is enlarged from its grey.
bool ScaleCut(tagocrhandle* engine, const uint8_t* grey, int pageWidth, int pageHeight, ReadingScale s,
              BlockCut* cut, _recblock* node) {
  if (s.down == 1 && s.up == 1) return true;
  int w = cut->width * 2, h = cut->height * 2;
  uint8_t* bits = nullptr;
  int fromGrey = 1;
  if (s.up > 1 && grey) fromGrey = DoubleFromGrey(engine, grey, pageWidth, pageHeight, *cut, &bits);
  if (fromGrey < 0) return false;
  if (fromGrey > 0)
    bits = s.up > 1 ? Doc_DoublePage(cut->bits, cut->width, cut->height)
                    : Doc_ReducePage(cut->bits, cut->width, cut->height, s.down, &w, &h);
  if (!bits) return false;
  free(cut->bits);
  cut->bits = bits;
  cut->width = w;
  cut->height = h;
  const int d = s.down, u = s.up;
  node->box.top = (int16_t)(node->box.top * u / d);
  node->box.left = (int16_t)(node->box.left * u / d);
  node->box.bottom = (int16_t)((node->box.bottom * u + u - 1) / d);
  node->box.right = (int16_t)((node->box.right * u + u - 1) / d);
  return true;
}

// The share of a call's progress that one block's reading fills.
struct ProgressSlice {
  tagocrhandle* engine;
  int from, to;
};

// The Western engine reports its own 20 to 95 while it reads a block. The caller sees them inside the
// block's share of the call (block k of n from 100 k / (n + 1) to 100 (k + 1) / (n + 1)), so that the
// call's progress runs from 0 to 100 and never back. The engine's callback carries no context: the
// slice of the block being read on this thread stands here for the length of that one engine call.
thread_local ProgressSlice* t_slice = nullptr;

int ReportWithinSlice(int percent) {
  if (t_slice) {
    const int clamped = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    OcrReportProgress(t_slice->engine, t_slice->from + (t_slice->to - t_slice->from) * clamped / 100);
  }
  return 0;
}

}  // namespace

int FbsEngRecEngine(tagocrhandle* engine, uint8_t* page, int width, int height, _cinnerblockinfo* blocks,
                    int count, int type, const uint8_t* grey) {
  if (!engine || !page || !blocks || count <= 0) return OCR_ERR_ARGUMENT;
  if (width < 6 || height < 6) return OCR_ERR_IMAGE;
  if (OcrCancelled(engine)) return OCR_OK;
  OcrReportProgress(engine, 0);
  _recblock* node = (_recblock*)calloc(1, sizeof(_recblock));
  if (!node) return OCR_ERR_MEMORY;
  if (OcrCancelled(engine)) {
    free(node);
    return OCR_OK;
  }
  int result = OCR_OK;
  int pageHeight = -1;  // measured when a block needs it
  for (int k = 0; k < count; ++k) {
    _cinnerblockinfo* block = &blocks[k];
    BlockCut cut;
    if (!CutBlock(page, width, height, block->iRect, &cut)) {
      result = OCR_ERR_MEMORY;
      break;
    }
    node->box.top = (int16_t)(block->iRect.top - cut.dy);
    node->box.bottom = (int16_t)(block->iRect.bottom - cut.dy);
    node->box.left = (int16_t)(block->iRect.left - cut.dx);
    node->box.right = (int16_t)(block->iRect.right - cut.dx);
    node->next = nullptr;
    _regioninfo* regions = nullptr;
    ReadingScale scale;
    int textHeight = 0;
    if (type == 0 && cut.inked &&
        (ChooseReadingScale(cut, page, width, height, &pageHeight, &scale, &textHeight) != 0 ||
         ClearDrawnStrokes(&cut, textHeight) != 0 || !ScaleCut(engine, grey, width, height, scale, &cut, node))) {
      free(cut.bits);
      result = OCR_ERR_MEMORY;
      break;
    }
    // A block without ink holds no line: nothing to read.
    if (type == 0 && cut.inked) {
      if (count == 1 && block->nTextType == 1)
        regions = MV_ENG20_RECOGLINE_ENGSTR(engine->pWesternEngine, cut.bits, cut.width, cut.height, node);
      else {
        ProgressSlice slice = {engine, 100 * k / (count + 1), 100 * (k + 1) / (count + 1)};
        ProgressSlice* outer = t_slice;
        t_slice = &slice;
        regions = MV_ENG20_RECOGIMG_ENGSTR(engine->pWesternEngine, cut.bits, cut.width, cut.height, node,
                                           engine->pfnProgress ? ReportWithinSlice : nullptr, engine->pfnCancel);
        t_slice = outer;
      }
    }
    free(cut.bits);
    OcrReportProgress(engine, 100 * (k + 1) / (count + 1));
    if (!regions) continue;
    int lines = regions->lineCount;
    if (lines > 0) {
      block->pLines = (TOCRTextLine*)calloc((size_t)lines, sizeof(TOCRTextLine));
      if (!block->pLines) {
        block->nLineNum = 0;
        result = OCR_ERR_MEMORY;
        MV_ENG20_FREERGNINFO_ENGSTR(regions);
        break;
      }
      block->nLineNum = lines;
      int i = 0;
      for (const _lineinfo* line = regions->lines; line && i < lines; line = line->next, ++i) {
        if (!FillLine(line, &block->pLines[i])) {
          result = OCR_ERR_MEMORY;
          break;
        }
      }
      ScaleTextLinesBack(block->pLines, i, scale);
      ShiftTextLines(block->pLines, i, cut.dx, cut.dy);
    }
    MV_ENG20_FREERGNINFO_ENGSTR(regions);
  }
  free(node);
  OcrReportProgress(engine, 100);
  return result;
}
