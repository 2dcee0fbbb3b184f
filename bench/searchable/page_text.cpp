// The engine's own reading of a page image, for comparing a document's text layer with it.
//
//   searchable_page_text PAGE
// Lays the page out with the engine's deskew and recognises it with Chinese (GBK) and English, the
// OCR manager's default languages, straight through the MVOCR_ calls (not through the manager), and
// prints the text of the regions in reading order as UTF-8, one line a text line.
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "em_ocrapi.h"
#include "page_text.h"
#include "pix_convert.h"
#include "text_codes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PAGE\n", argv[0]);
    return 2;
  }
  ZtImage image = nullptr;
  if (ZtImgFmt_LoadImage(argv[1], 0, nullptr, 0, ZTBASE_IMGORIGIN_TOP, &image) != ZTBASE_ERR_OK) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  imgproc::PixHolder grey(imgproc::GreyPixOf(image));
  ZtBase_DestroyImage(image);
  if (!grey) return 1;
  const int w = pixGetWidth(grey.get()), h = pixGetHeight(grey.get()), wpl = pixGetWpl(grey.get());
  std::vector<unsigned char> rows(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const l_uint32* line = pixGetData(grey.get()) + static_cast<std::size_t>(y) * wpl;
    for (int x = 0; x < w; ++x) rows[static_cast<std::size_t>(y) * w + x] = GET_DATA_BYTE(line, x);
  }

  void* engine = nullptr;
  int languages[] = {OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH, OCR_LANG_END};
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK || MVOCR_SetActiveLanguage(engine, languages) != OCR_OK) {
    std::fprintf(stderr, "the engine does not start\n");
    return 1;
  }
  unsigned char* binary = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  TOCRTextRgn* regions = nullptr;
  int count = 0, rotation = 0;
  int rc = MVOCR_LayoutAnalyze(engine, rows.data(), w, h, OCR_COLOR_GRAY, 1, &binary, &blocks, &count);
  if (rc == OCR_OK) {
    TOCRRecognizeSetting setting{};
    rc = MVOCR_Recognize(engine, binary, setting, blocks, &count, &regions, &rotation, nullptr);
  }
  if (rc == OCR_OK) {
    imgproc::CodeConverter codes(imgproc::CodeSet::Gbk);
    std::vector<const TOCRTextRgn*> order;
    for (int r = 0; r < count; ++r) order.push_back(&regions[r]);
    std::stable_sort(order.begin(), order.end(),
                     [](const TOCRTextRgn* a, const TOCRTextRgn* b) { return a->nIndex < b->nIndex; });
    std::u32string text;
    for (const TOCRTextRgn* region : order) {
      for (int l = 0; l < region->nLineNum; ++l) {
        const TOCRTextLine& line = region->pLines[l];
        for (int c = 0; c < line.nCharNum; ++c) {
          text += line.pCodes[c] == 0x20 ? std::u32string(U" ") : codes.Text(line.pCodes[c]);
        }
        text += U'\n';
      }
      text += U'\n';
    }
    std::fputs(imgproc::Utf8Of(text).c_str(), stdout);
  } else {
    std::fprintf(stderr, "%s: the engine answers %d\n", argv[1], rc);
  }
  MVOCR_FreeTextRgns(regions, regions ? count : 0);
  MVOCR_FreeBlocks(blocks);
  MVOCR_FreeBinImage(binary);
  MVOCR_ExitEngine(engine);
  return rc == OCR_OK ? 0 : 1;
}
