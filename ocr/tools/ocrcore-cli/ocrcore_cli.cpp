// ocrcore-cli: runs the engine's stages on a page image (binarisation, layout, the text lines of blocks,
// recognition).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "cn_records.h"
#include "cnocr_rowseg.h"
#include "em_ocrapi.h"
#include "imagebin.h"
#include "page_image.h"
#include "recognise.h"

namespace {

int Usage() {
  fprintf(stderr,
          "usage: ocrcore-cli binarise <page.png|pnm|tif> <out.pbm>\n"
          "       ocrcore-cli layout [--deskew] [--lines] <page.png|pnm|tif> <out.png>\n"
          "       ocrcore-cli recognise [--lang chs|cht] [--deskew] [--rotate] <page> [--codes out.bin]\n"
          "  binarise  write the engine's 1-bit page (ink black) as PBM\n"
          "  layout    print the text blocks in reading order and draw them, numbered, on the page\n"
          "  --lines   also find each block's text lines, print them and draw them with their component\n"
          "            rectangles\n");
  return 2;
}

int Binarise(const char* in, const char* out) {
  CliPage page;
  std::string error;
  if (!ReadPage(in, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  uint8_t* bits = nullptr;
  int rc = FbsBtMp2BinFast(nullptr, page.data.data(), page.width, page.height, page.colour, &bits);
  if (rc != 0) {
    fprintf(stderr, "ocrcore-cli: binarisation of %s (%dx%d) failed with %d\n", in, page.width, page.height, rc);
    return 1;
  }
  bool ok = WritePbm(out, bits, page.width, page.height);
  free(bits);
  if (!ok) {
    fprintf(stderr, "ocrcore-cli: cannot write %s\n", out);
    return 1;
  }
  printf("%s: %d x %d binarised into %s\n", in, page.width, page.height, out);
  return 0;
}

// Finds the text lines of the laid-out blocks, in reading order, and prints them; *lines (FreeBLOCKLine)
// gets the blocks that gave lines. False when memory for the block list runs out.
bool FindLines(unsigned char* bits, int w, int h, const TOCRBlockInfo* blocks, int count, _blockline** lines) {
  *lines = nullptr;
  if (count <= 0) return true;
  LABlock* list = static_cast<LABlock*>(calloc((size_t)count, sizeof(LABlock)));
  if (!list) return false;
  for (int i = 0; i < count; ++i) {
    LABlockInit(&list[i]);
    list[i].left = blocks[i].iRect.left;
    list[i].top = blocks[i].iRect.top;
    list[i].right = blocks[i].iRect.right;
    list[i].bottom = blocks[i].iRect.bottom;
    list[i].layout = (int16_t)(blocks[i].nLayoutType ? 1 : 0);
    list[i].next = i + 1 < count ? &list[i + 1] : nullptr;
  }
  GetRowSegment(bits, w, h, list, lines);
  free(list);
  // The result names blocks by their place in the list, which is the reading order.
  for (const _blockline* b = *lines; b; b = b->next) {
    int n = 0;
    for (const _line* l = b->lines; l; l = l->next) ++n;
    printf("block %d: %d %s\n", b->index < count ? blocks[b->index].nIndex : (int)b->index, n,
           b->vertical ? "columns" : "lines");
    n = 0;
    for (const _line* l = b->lines; l; l = l->next, ++n)
      printf("  %d %lld %lld %lld %lld, %d rectangles\n", n, (long long)l->left, (long long)l->top,
             (long long)l->right, (long long)l->bottom, (int)l->count);
  }
  return true;
}

int Layout(const char* in, const char* out, bool deskew, bool withLines) {
  CliPage page;
  std::string error;
  if (!ReadPage(in, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != 0) {
    fprintf(stderr, "ocrcore-cli: cannot create the engine\n");
    return 1;
  }
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  int rc = MVOCR_LayoutAnalyze(engine, page.data.data(), page.width, page.height, page.colour, deskew ? 1 : 0, &bin,
                               &blocks, &count);
  if (rc != 0) {
    fprintf(stderr, "ocrcore-cli: layout of %s failed with %d\n", in, rc);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  int w = (bin[0] << 8) | bin[1], h = (bin[2] << 8) | bin[3];
  printf("%s: %d x %d, %d text blocks\n", in, w, h, count);
  for (int i = 0; i < count; ++i)
    printf("%d %s %d %d %d %d\n", blocks[i].nIndex, blocks[i].nLayoutType ? "vertical" : "horizontal",
           blocks[i].iRect.left, blocks[i].iRect.top, blocks[i].iRect.right, blocks[i].iRect.bottom);
  _blockline* lines = nullptr;
  if (withLines && !FindLines(bin + 4, w, h, blocks, count, &lines)) {
    fprintf(stderr, "ocrcore-cli: out of memory finding the lines of %s\n", in);
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  bool ok = WriteLayoutPng(out, bin + 4, w, h, blocks, count, lines);
  FreeBLOCKLine(lines);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  MVOCR_ExitEngine(engine);
  if (!ok) {
    fprintf(stderr, "ocrcore-cli: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "binarise") == 0) return Binarise(argv[2], argv[3]);
  if (argc >= 4 && strcmp(argv[1], "layout") == 0) {
    bool deskew = false, lines = false;
    int i = 2;
    for (; i < argc - 2; ++i) {
      if (strcmp(argv[i], "--deskew") == 0 && !deskew)
        deskew = true;
      else if (strcmp(argv[i], "--lines") == 0 && !lines)
        lines = true;
      else
        return Usage();
    }
    return Layout(argv[i], argv[i + 1], deskew, lines);
  }
  if (argc >= 3 && strcmp(argv[1], "recognise") == 0) {
    const int rc = Recognise(argc - 2, argv + 2);
    return rc < 0 ? Usage() : rc;
  }
  return Usage();
}
