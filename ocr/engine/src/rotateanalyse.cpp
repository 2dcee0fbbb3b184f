// Orientation analysis: one typical line of one block is read with the Chinese recogniser as it lies
// and turned by 180 and 90 degrees either way; the turn of the best reading that reads well is applied
// to the page (laid out again) or to the block. Also the turning of packed 1-bit images.
#include <stdlib.h>
#include <string.h>

#include "cnocr_rowseg.h"
#include "layout_entry.h"
#include "ocr_handle.h"

namespace {

// A line reads well when the mean first distance of its characters is below this.
enum { kReadsWell = 55, kUnreadable = 0x7FFFFFFF };
// A turn that is to replace a reading under the bound reads below this many eighths of it.
enum { CLEARLY_BETTER_EIGHTHS = 7 };

bool Stop(const tagocrhandle* e) { return e->pfnCancel && e->pfnCancel(); }

void SetBit(uint8_t* image, size_t stride, int x, int y) {
  image[(size_t)y * stride + (size_t)x / 8] |= (uint8_t)(0x80 >> (x & 7));
}

int Thickness(const _line* l, bool vertical) {
  return (int)(vertical ? l->right - l->left + 1 : l->bottom - l->top + 1);
}

// The block's typical line: one whose thickness lies near the mean of its first ten lines.
const _line* ChooseLine(const _blockline* b) {
  if (!b || !b->lines) return nullptr;
  const _line* first = b->lines;
  if (!first->next) return first;
  const bool vertical = b->vertical != 0;
  const _line* lines[10];
  int n = 0;
  for (const _line* l = first; l && n < 10; l = l->next) lines[n++] = l;
  long sum = 0;
  for (int i = 0; i < n; ++i) sum += Thickness(lines[i], vertical);
  const long mean = sum / n;
  long variance = 0;
  for (int i = 0; i < n; ++i) {
    const long d = Thickness(lines[i], vertical) - mean;
    variance += d * d;
  }
  variance /= n;
  auto near = [&](int i) {
    const long d = Thickness(lines[i], vertical) - mean;
    return d * d < variance;
  };
  if (near(1)) return lines[1];
  for (int i = 2; i < n; ++i)
    if (near(i)) return lines[i];
  return first;
}

// Mean first distance of one line read on its own; kUnreadable when nothing was read (or no memory).
// *count gets the number of characters read.
int ScoreLine(tagocrhandle* engine, uint8_t* page, int width, int height, const _line* line, bool vertical,
              __pGlobal_var* work, long* count) {
  _line copy = *line;
  copy.next = nullptr;
  work->nLineCounter = 0;
  work->nLineTotal = 0;
  _indexchar* chain = vertical ? GetVerWordIdx(engine, page, width, height, &copy, work)
                               : GetHorWordIdx(engine, page, width, height, &copy, work);
  long sum = 0, n = 0;
  for (const _indexchar* c = chain; c; c = c->next) {
    sum += c->idx.dist[0];
    ++n;
  }
  FreeChainIdx(chain);
  *count = n;
  return n ? (int)(sum / n) : kUnreadable;
}

// Reads the turned strip as one line that fills it.
int ScoreTurned(tagocrhandle* engine, const uint8_t* strip, int w, int h, int type, bool vertical, __pGlobal_var* work,
                int* status, long* count) {
  *count = 0;
  uint8_t* turned = nullptr;
  int tw = 0, th = 0;
  *status = ImageRotate(strip, w, h, &turned, &tw, &th, type);
  if (*status != OCR_OK || !turned) return kUnreadable;
  _line l;
  memset(&l, 0, sizeof l);
  l.left = 0;
  l.top = 0;
  l.right = tw - 1;
  l.bottom = th - 1;
  l.rects[0] = tagRECT{0, 0, tw - 1, th - 1};
  l.count = 1;
  const int score = ScoreLine(engine, turned, tw, th, &l, vertical, work, count);
  free(turned);
  return score;
}

// The rotation that makes the block's typical line read best, among the readings under the bound: 0
// when the upright one is best or none reads well. Returns 0 or -1004.
int FindRotation(tagocrhandle* engine, uint8_t* page, int width, int height, const LABlock& block,
                 __pGlobal_var* work, int* rotation) {
  *rotation = OCR_ROTATE_NONE;
  LABlock one = block;
  one.next = nullptr;
  _blockline* lines = nullptr;
  GetRowSegment(page, width, height, &one, &lines);
  const _line* line = ChooseLine(lines);
  if (!line) {
    FreeBLOCKLine(lines);
    return OCR_OK;
  }
  const bool vertical = lines->vertical != 0;
  long uprightCount = 0;
  const int upright = ScoreLine(engine, page, width, height, line, vertical, work, &uprightCount);
  uint8_t* strip = nullptr;
  tagRECT sr = {0, 0, -1, -1};
  GetImgRowBlock(page, width, height, tagRECT{line->left, line->top, line->right, line->bottom}, line->rects,
                 line->count, &strip, &sr);
  FreeBLOCKLine(lines);
  if (!strip) return OCR_ERR_MEMORY;
  const int w = (int)(sr.right - sr.left + 1), h = (int)(sr.bottom - sr.top + 1);
  // The order of the tries: the turn that keeps the text direction first.
  struct Try {
    int type;
    bool vertical;
  };
  const Try horizontalBlock[3] = {{OCR_ROTATE_180, false}, {OCR_ROTATE_90_CW, true}, {OCR_ROTATE_90_CCW, true}};
  const Try verticalBlock[3] = {{OCR_ROTATE_90_CCW, false}, {OCR_ROTATE_90_CW, false}, {OCR_ROTATE_180, true}};
  const Try* tries = vertical ? verticalBlock : horizontalBlock;
  // Every turn is tried and the reading that is best wins, the upright one included, when it reads
  // well: characters lying on their side can read well enough by themselves (the rows that the layout
  // finds on a page turned a quarter cut across its columns), so neither the first reading under the
  // bound nor the first turn under it can be taken as the answer. A line that reads well as it lies
  // gives way only to a turn that reads clearly better: a blurred line of Latin words reads nearly as
  // well upside down. A turn reads the same characters as the line as it lies, about as many of them;
  // one that finds many more has cut letters into pieces (a line of Latin words upside down reads as
  // strokes, some of them well), so it does not count, however well its pieces read.
  int rc = OCR_OK, best = upright < kReadsWell ? upright : kReadsWell;
  const int bound = upright < kReadsWell ? upright * CLEARLY_BETTER_EIGHTHS / 8 : kReadsWell;
  for (int i = 0; i < 3 && rc == OCR_OK; ++i) {
    long count = 0;
    const int score = ScoreTurned(engine, strip, w, h, tries[i].type, tries[i].vertical, work, &rc, &count);
    const bool pieces = uprightCount > 0 && 2 * count > 3 * uprightCount;
    if (rc == OCR_OK && score < best && score < bound && !pieces) {
      best = score;
      *rotation = tries[i].type;
    }
  }
  if (rc != OCR_OK) *rotation = OCR_ROTATE_NONE;
  free(strip);
  return rc;
}

// Index of the block that stands for the page: the widest horizontal or the tallest vertical one,
// whichever kind the page has more of.
int TestBlock(const TOCRBlockInfo* blocks, int count) {
  if (count == 1) return 0;
  int horizontal = 0, vertical = 0, widest = -1, tallest = -1;
  for (int i = 0; i < count; ++i) {
    const TOCRRECT& r = blocks[i].iRect;
    if (blocks[i].nLayoutType == 1) {
      ++vertical;
      if (tallest < 0 || r.bottom - r.top > blocks[tallest].iRect.bottom - blocks[tallest].iRect.top) tallest = i;
    } else {
      ++horizontal;
      if (widest < 0 || r.right - r.left > blocks[widest].iRect.right - blocks[widest].iRect.left) widest = i;
    }
  }
  return vertical > horizontal ? tallest : widest;
}

LABlock BlockOf(const TOCRRECT& r, int layout, int textType) {
  LABlock b;
  LABlockInit(&b);
  b.left = r.left;
  b.top = r.top;
  b.right = r.right;
  b.bottom = r.bottom;
  b.layout = (int16_t)(layout == 1 ? 1 : 0);
  b.textType = (int16_t)(textType == 1 ? 1 : 0);
  return b;
}

}  // namespace

int ImageRotate(const uint8_t* image, int width, int height, uint8_t** out, int* outWidth, int* outHeight, int type) {
  if (!out || !outWidth || !outHeight) return OCR_ERR_ARGUMENT;
  *out = nullptr;
  *outWidth = 0;
  *outHeight = 0;
  if (!image) return OCR_ERR_ARGUMENT;
  if (type != OCR_ROTATE_180 && type != OCR_ROTATE_90_CCW && type != OCR_ROTATE_90_CW) return OCR_OK;
  if (width <= 0 || height <= 0) return OCR_OK;
  const int ow = type == OCR_ROTATE_180 ? width : height, oh = type == OCR_ROTATE_180 ? height : width;
  const size_t inStride = ((size_t)width + 7) / 8, outStride = ((size_t)ow + 7) / 8;
  uint8_t* dst = (uint8_t*)calloc(outStride * (size_t)oh, 1);
  if (!dst) return OCR_ERR_MEMORY;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image + (size_t)y * inStride;
    for (int x = 0; x < width; ++x) {
      if (!(row[x >> 3] & (0x80 >> (x & 7)))) continue;
      if (type == OCR_ROTATE_180)
        SetBit(dst, outStride, width - 1 - x, height - 1 - y);
      else if (type == OCR_ROTATE_90_CCW)
        SetBit(dst, outStride, y, width - 1 - x);
      else
        SetBit(dst, outStride, height - 1 - y, x);
    }
  }
  *out = dst;
  *outWidth = ow;
  *outHeight = oh;
  return OCR_OK;
}

int GetRowImage(const uint8_t* image, int width, int height, uint8_t** out, int* outWidth, int* outHeight,
                tagRECT rect) {
  if (!image || !out || !outWidth || !outHeight) return OCR_ERR_ARGUMENT;
  *out = nullptr;
  if (rect.left < 0 || rect.top < 0 || rect.right >= width || rect.bottom >= height || rect.right < rect.left ||
      rect.bottom < rect.top)
    return OCR_ERR_ARGUMENT;
  const int w = (int)(rect.right - rect.left + 1), h = (int)(rect.bottom - rect.top + 1);
  const size_t rowBytes = ((size_t)w + 7) / 8 + 1, stride = ((size_t)width + 7) / 8;
  uint8_t* dst = (uint8_t*)calloc(rowBytes * (size_t)h, 1);
  if (!dst) return OCR_ERR_MEMORY;
  const size_t first = (size_t)rect.left / 8, last = (size_t)rect.right / 8;
  // Bytes are copied as they lie: the row keeps the page's bit alignment.
  for (int y = 0; y < h; ++y) {
    uint8_t* d = dst + (size_t)y * rowBytes;
    memcpy(d, image + (size_t)(rect.top + y) * stride + first, last - first + 1);
    d[0] &= kCnMaskFrom[rect.left & 7];
    d[last - first] &= kCnMaskTo[rect.right & 7];
  }
  *out = dst;
  *outWidth = w;
  *outHeight = h;
  return OCR_OK;
}

int ImageRotateAnalyse(tagocrhandle* engine, uint8_t* binImage, TOCRBlockInfo* blocks, int count,
                       TOCRProgressFunc progress, uint8_t** turnedImage, TOCRBlockInfo** turnedBlocks,
                       int* turnedCount, int* rotation) {
  if (!engine) return OCR_ERR_HANDLE;
  if (!binImage || !blocks || count < 1 || !turnedImage || !turnedBlocks || !turnedCount || !rotation)
    return OCR_ERR_ARGUMENT;
  *turnedImage = nullptr;
  *turnedBlocks = nullptr;
  *turnedCount = 0;
  *rotation = OCR_ROTATE_NONE;
  engine->pfnProgress = progress;
  if (!ChineseActive(engine)) return OCR_ERR_NO_DATABASE;
  const int width = (binImage[0] << 8) | binImage[1], height = (binImage[2] << 8) | binImage[3];
  if (width < OCR_MIN_SIDE || height < OCR_MIN_SIDE) return OCR_ERR_IMAGE;
  if (Stop(engine)) return OCR_OK;
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (!work) return OCR_ERR_MEMORY;
  work->nMode = CN_MODE_HORIZONTAL;
  const int test = TestBlock(blocks, count);
  uint8_t* page = binImage + 4;
  int turn = OCR_ROTATE_NONE;
  int rc = FindRotation(engine, page, width, height, BlockOf(blocks[test].iRect, blocks[test].nLayoutType, 0), work,
                        &turn);
  free(work);
  if (rc != OCR_OK || turn == OCR_ROTATE_NONE) return rc;

  uint8_t* turned = nullptr;
  int tw = 0, th = 0;
  rc = ImageRotate(page, width, height, &turned, &tw, &th, turn);
  if (rc != OCR_OK) return rc;
  // The layout reads a 1-bit page with 0 bits for ink: the turned page (1 = ink) is handed over
  // inverted, so that ink stays ink whatever the share of black on the page.
  const size_t bytes = (((size_t)tw + 7) / 8) * (size_t)th;
  for (size_t i = 0; i < bytes; ++i) turned[i] = (uint8_t)~turned[i];
  unsigned char* bin = nullptr;
  TOCRBlockInfo* laid = nullptr;
  int laidCount = 0;
  rc = MVOCR_LayoutAnalyze(engine, turned, tw, th, OCR_COLOR_BINARY, 1, &bin, &laid, &laidCount);
  free(turned);
  engine->pfnProgress = progress;
  if (rc != OCR_OK) return rc;
  *turnedImage = bin;
  *turnedBlocks = laid;
  *turnedCount = laidCount;
  *rotation = turn;
  return OCR_OK;
}

int ImageRotateAnalyseBlock(tagocrhandle* engine, uint8_t* image, int width, int height, TOCRLayoutBlockInfo block,
                            TOCRProgressFunc progress, uint8_t** turned, int* turnedWidth, int* turnedHeight,
                            int* rotation) {
  if (!engine) return OCR_ERR_HANDLE;
  if (!image || !turned || !turnedWidth || !turnedHeight || !rotation) return OCR_ERR_ARGUMENT;
  *turned = nullptr;
  *turnedWidth = 0;
  *turnedHeight = 0;
  *rotation = OCR_ROTATE_NONE;
  engine->pfnProgress = progress;
  if (!ChineseActive(engine)) return OCR_ERR_NO_DATABASE;
  if (Stop(engine)) return OCR_OK;
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (!work) return OCR_ERR_MEMORY;
  work->nMode = CN_MODE_HORIZONTAL;
  int turn = OCR_ROTATE_NONE;
  const TOCRRECT whole = {0, 0, width - 1, height - 1};
  int rc = FindRotation(engine, image, width, height, BlockOf(whole, block.nLayoutType, block.nTextType), work, &turn);
  free(work);
  if (rc != OCR_OK || turn == OCR_ROTATE_NONE) return rc;
  rc = ImageRotate(image, width, height, turned, turnedWidth, turnedHeight, turn);
  if (rc != OCR_OK) return rc;
  *rotation = turn;
  return OCR_OK;
}
