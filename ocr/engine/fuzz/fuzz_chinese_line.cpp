// Feeds the Chinese line stages random images and boxes: the block clean-up on a packed block, the
// half-width reading of random runs and the line recogniser over random character records.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "block_cleanup.h"
#include "cnrecog_linerec.h"
#include "exnewcut.h"
#include "fuzz_chinese_common.h"
#include "ocr_handle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  Reader in{data, size};
  // Sides up to 511 x 255 keep a run short while crossing the labelling limits of a row.
  const int width = 1 + in.Int(511), height = 1 + in.Int(255);
  const int density = 1 + in.Byte() % 7;
  std::vector<uint8_t> bytes((size_t)width * height);
  for (uint8_t& b : bytes) b = in.Byte() % 8 < density;

  const int rowBytes = (width + 7) / 8;
  std::vector<uint8_t> packed((size_t)rowBytes * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bytes[(size_t)y * width + x]) packed[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  RemoveNonChar(packed.data(), width, height);

  // Runs over the line image for the half-width reader.
  const int stride = (width + 7) / 8 * 8;
  std::vector<uint8_t> line((size_t)stride * height, 0);
  for (int y = 0; y < height; ++y) memcpy(&line[(size_t)y * stride], &bytes[(size_t)y * width], (size_t)width);
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  if (work == nullptr) return 0;
  work->pLineImage = line.data();
  work->nStride = stride;
  work->nImageHeight = height;
  work->nPackedRowBytes = (uint32_t)rowBytes;
  work->nWindowTop = in.Int(height);
  work->nWindowBottom = in.Int(height);
  work->nRealHeight = work->nRealHeightCopy = 1 + in.Int(height);
  work->nMode = in.Byte() & 1 ? CN_MODE_VERTICAL : CN_MODE_HORIZONTAL;
  for (int k = 0; k < 4; ++k) {
    const int a = in.Int(stride + 4) - 2, b = in.Int(stride + 4) - 2;
    work->sRunStart[k] = (int16_t)a;
    work->sRunEnd[k] = (int16_t)b;
    work->sRunTop[k] = (int16_t)(in.Int(height + 4) - 2);
    work->sRunBottom[k] = (int16_t)(in.Int(height + 4) - 2);
  }
  WKRecognizeNC(in.Int(4), in.Int(4), work);
  free(work);

  // Character records with boxes anywhere, some of them outside the image or empty.
  const int count = in.Int(12);
  std::vector<tagINDEX> records((size_t)count + 1);
  memset(records.data(), 0, records.size() * sizeof(tagINDEX));
  for (int i = 0; i < count; ++i) {
    tagINDEX& r = records[(size_t)i];
    r.wLeft = (uint16_t)in.Int(width + 2);
    r.wTop = (uint16_t)in.Int(height + 2);
    r.sWidth = (int16_t)(in.Int(width + 2) - 1);
    r.sHeight = (int16_t)(in.Int(height + 2) - 1);
    r.wLineHeight = (uint16_t)in.Int(300);
    r.wLineTop = (uint16_t)in.Int(height);
    for (int k = 0; k < CN_CANDIDATES; ++k) {
      r.code[k] = in.Byte() & 1 ? CN_CODE_END : (uint16_t)in.Int(9900);
      r.dist[k] = (uint16_t)in.Int(600);
    }
    if (in.Byte() & 1) r.code[0] = CN_CODE_END;
  }
  int bad = 0;
  MVMP50_CHAR_LINE_RECG_RowPntEx(Engine(), records.data(), line.data(), stride, height, count, in.Byte() % 3, nullptr,
                                 in.Byte() & 1, in.Int(20), &bad);
  return 0;
}
