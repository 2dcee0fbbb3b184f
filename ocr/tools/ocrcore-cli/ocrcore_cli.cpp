// ocrcore-cli: runs the engine's stages on a page image (binarisation, layout, the text lines of blocks,
// recognition, Western recognition).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "cn_records.h"
#include "cnocr_rowseg.h"
#include "em_ocrapi.h"
#include "eng20_api.h"
#include "imagebin.h"
#include "page_image.h"
#include "recognise.h"

namespace {

// Gives 2, which tells a wrong command line from the 1 that Binarise, Layout and Eng20 return on
// failure.
int Usage() {
  fprintf(stderr,
          "usage: ocrcore-cli binarise <page.png|pnm|tif> <out.pbm>\n"
          "       ocrcore-cli layout [--deskew] [--lines] <page.png|pnm|tif> <out.png>\n"
          "       ocrcore-cli recognise [--lang chs|cht] [--deskew] [--rotate] <page> [--codes out.bin]\n"
          "       ocrcore-cli eng20 [--lang 101[,1xx]] [--blocks file | --layout] [--boxes] <page>\n"
          "  binarise  write the engine's 1-bit page (ink black) as PBM\n"
          "  layout    print the text blocks in reading order and draw them, numbered, on the page\n"
          "  --lines   also find each block's text lines, print them and draw them with their component\n"
          "            rectangles\n");
  return 2;
}

// Returns 0, or 1 after a message on stderr. The binariser hands over bits, which is released with
// free before the result of the write is looked at, so that both outcomes release it.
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
  // No blocks counts as success: *lines stays null and the caller goes on.
  if (count <= 0) return true;
  LABlock* list = static_cast<LABlock*>(calloc((size_t)count, sizeof(LABlock)));
  if (!list) return false;
  // The array doubles as a linked list: each entry points to its neighbour and the last one to
  // null, so place i in the list is blocks[i]. A non-zero nLayoutType, which Layout prints as
  // vertical, becomes 1.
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
  // The list can go now, as the loop below finds its blocks through b->index and not through the
  // entries.
  free(list);
  // The result names blocks by their place in the list, which is the reading order.
  for (const _blockline* b = *lines; b; b = b->next) {
    // The heading needs the number of lines before they are printed, hence a counting pass; n then
    // starts again as the line's own number, from 0.
    int n = 0;
    for (const _line* l = b->lines; l; l = l->next) ++n;
    // An index at or past count is printed as it stands instead of being used to look up nIndex.
    printf("block %d: %d %s\n", b->index < count ? blocks[b->index].nIndex : (int)b->index, n,
           b->vertical ? "columns" : "lines");
    n = 0;
    for (const _line* l = b->lines; l; l = l->next, ++n)
      printf("  %d %lld %lld %lld %lld, %d rectangles\n", n, (long long)l->left, (long long)l->top,
             (long long)l->right, (long long)l->bottom, (int)l->count);
  }
  return true;
}

// The engine, the page image, the blocks and the lines are held until the drawing is written, so
// each early return has to release what has been obtained up to that point.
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
  // The page image opens with four bytes, width then height, high byte first, and its pixels
  // follow at bin + 4. Bytes 09 B0 give 9 * 256 + 176 = 2480. The size is read from here rather
  // than from page because it belongs to the image that is searched for lines and drawn.
  int w = (bin[0] << 8) | bin[1], h = (bin[2] << 8) | bin[3];
  printf("%s: %d x %d, %d text blocks\n", in, w, h, count);
  for (int i = 0; i < count; ++i)
    printf("%d %s %d %d %d %d\n", blocks[i].nIndex, blocks[i].nLayoutType ? "vertical" : "horizontal",
           blocks[i].iRect.left, blocks[i].iRect.top, blocks[i].iRect.right, blocks[i].iRect.bottom);
  // Stays null without --lines and is passed on like that to the drawing and to FreeBLOCKLine.
  _blockline* lines = nullptr;
  if (withLines && !FindLines(bin + 4, w, h, blocks, count, &lines)) {
    fprintf(stderr, "ocrcore-cli: out of memory finding the lines of %s\n", in);
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  // The result is kept so that everything is released before either return.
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


// Code-page 1252 bytes as the interface hands them out, written as UTF-8.
void PutCode(std::string* out, unsigned code) {
  // These bytes are not their own Unicode values: 0x80 is the euro sign and 0x89 the per mille
  // sign, while 0x81 and 0x8D, unassigned in code page 1252, carry the yen and numero signs.
  switch (code) {
    case 0x80: code = 0x20AC; break;
    case 0x89: code = 0x2030; break;
    case 0x81: code = 0xFFE5; break;
    case 0x8D: code = 0x2116; break;
    default: break;
  }
  // UTF-8 in one, two or three bytes: 0xE9 becomes C3 A9, and the euro sign 0x20AC becomes E2 82
  // AC.
  if (code < 0x80) {
    *out += (char)code;
  } else if (code < 0x800) {
    *out += (char)(0xC0 | (code >> 6));
    *out += (char)(0x80 | (code & 0x3F));
  } else {
    *out += (char)(0xE0 | (code >> 12));
    *out += (char)(0x80 | ((code >> 6) & 0x3F));
    *out += (char)(0x80 | (code & 0x3F));
  }
}

// One result line as the interface builds it: spaceCount blanks before every word, a blank for a
// character without candidates.
void PrintLine(const _lineinfo* line, bool boxes) {
  std::string text;
  for (const _wordinfo* w = line->words; w; w = w->next) {
    for (int j = 0; j < w->spaceCount; ++j) text += ' ';
    // Only the first candidate is printed, and count is tested before code[0] is read.
    for (const _charinfo* c = w->chars; c; c = c->next) PutCode(&text, c->count > 0 ? c->code[0] : ' ');
  }
  printf("%s\n", text.c_str());
  if (!boxes) return;
  for (const _wordinfo* w = line->words; w; w = w->next)
    for (const _charinfo* c = w->chars; c; c = c->next) {
      std::string code;
      PutCode(&code, c->count > 0 ? c->code[0] : ' ');
      // A character without candidates is listed as a blank with distance 0, so a 0 here may also
      // mean that nothing was found.
      printf("  '%s' %d %d %d %d dist %d\n", code.c_str(), c->box.left, c->box.top, c->box.right, c->box.bottom,
             c->count > 0 ? c->dist[0] : 0);
    }
}

// Blocks of a truth file: its 'block top bottom left right' lines.
bool ReadBlocks(const char* path, std::vector<_recblock>* blocks) {
  // A file that cannot be opened and one without a block line both give false, and the caller
  // reports them alike.
  FILE* f = fopen(path, "r");
  if (!f) return false;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    int t, b, l, r;
    // All four numbers must be there; other lines are passed over. _recblock takes them in the
    // file's order, top, bottom, left, right, not in the left, top, right, bottom order of the
    // printed rectangles.
    if (sscanf(line, "block %d %d %d %d", &t, &b, &l, &r) == 4)
      blocks->push_back(_recblock{{(int16_t)t, (int16_t)b, (int16_t)l, (int16_t)r}, nullptr});
  }
  fclose(f);
  return !blocks->empty();
}

// With the defaults the whole page is one block. main lets at most one of blocksFile and layout be
// set.
struct Eng20Options {
  ENG20LangList languages = {{0, 0, 0}, 0};
  const char* blocksFile = nullptr;
  bool layout = false, boxes = false;
};

// Reads comma-separated codes from 101 to 113. 101 is accepted but not stored, and at most two
// others fit: "101,104,112" gives 104 and 112, while "101" alone leaves count at 0, as without
// --lang. Resetting count makes a repeated --lang replace the earlier one.
bool ParseLanguages(const char* list, ENG20LangList* out) {
  out->count = 0;
  for (const char* p = list; *p;) {
    char* end = nullptr;
    long code = strtol(p, &end, 10);
    if (end == p || code < 101 || code > 113) return false;
    if (code != 101) {
      if (out->count >= 2) return false;
      out->code[out->count++] = (int)code;
    }
    p = *end == ',' ? end + 1 : end;
    // Anything but a comma after a number is refused, so "104x" fails; a comma at the very end is
    // let through.
    if (*end && *end != ',') return false;
  }
  return true;
}

// Blocks come from the file, from the layout step or from the page as a whole. The engine then
// reads them one by one from a single 1-bit image.
int Eng20(const char* in, const Eng20Options& o) {
  CliPage page;
  std::string error;
  if (!ReadPage(in, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  std::vector<_recblock> blocks;
  if (o.blocksFile && !ReadBlocks(o.blocksFile, &blocks)) {
    fprintf(stderr, "ocrcore-cli: no block in %s\n", o.blocksFile);
    return 1;
  }
  uint8_t* bits = nullptr;
  unsigned char* bin = nullptr;
  int w = page.width, h = page.height;
  if (o.layout) {
    void* handle = nullptr;
    TOCRBlockInfo* laid = nullptr;
    int count = 0;
    int rc = MVOCR_InitializeEngine(&handle, nullptr);
    if (rc == 0)
      rc = MVOCR_LayoutAnalyze(handle, page.data.data(), page.width, page.height, page.colour, 0, &bin, &laid, &count);
    // The handle is closed before bin and laid are read; both are released on their own further
    // down.
    MVOCR_ExitEngine(handle);
    if (rc != 0) {
      fprintf(stderr, "ocrcore-cli: layout of %s failed with %d\n", in, rc);
      return 1;
    }
    w = (bin[0] << 8) | bin[1];
    h = (bin[2] << 8) | bin[3];
    // The rectangles are reordered to top, bottom, left, right. If the layout finds no block the
    // list stays empty and nothing is recognised, as the whole-page block belongs to the other
    // branch.
    for (int i = 0; i < count; ++i)
      blocks.push_back(_recblock{{(int16_t)laid[i].iRect.top, (int16_t)laid[i].iRect.bottom,
                                  (int16_t)laid[i].iRect.left, (int16_t)laid[i].iRect.right},
                                 nullptr});
    MVOCR_FreeBlocks(laid);
  } else {
    int rc = FbsBtMp2BinFast(nullptr, page.data.data(), page.width, page.height, page.colour, &bits);
    if (rc != 0) {
      fprintf(stderr, "ocrcore-cli: binarisation of %s failed with %d\n", in, rc);
      return 1;
    }
    // Edges are inclusive: a page of 2480 x 3508 gets bottom 3507 and right 2479.
    if (blocks.empty())
      blocks.push_back(_recblock{{0, (int16_t)(h - 1), 0, (int16_t)(w - 1)}, nullptr});
  }
  // Only one of bin and bits has been filled. image merely points into it, so the release goes
  // through bin or bits and never through image.
  uint8_t* image = o.layout ? bin + 4 : bits;
  TGlobalData* engine = nullptr;
  int rc = MV_ENG20_Init(&engine, o.languages);
  if (rc != 0) {
    fprintf(stderr, "ocrcore-cli: the Western engine refused the languages (%d)\n", rc);
    free(bits);
    MVOCR_FreeBinImage(bin);
    return 1;
  }
  // One engine call per block, as the library's Western driver makes them.
  for (_recblock& b : blocks) {
    // Each call gets a list of one block, so that the lines printed after it belong to that block.
    b.next = nullptr;
    _regioninfo* regions = MV_ENG20_RECOGIMG_ENGSTR(engine, image, w, h, &b, nullptr, nullptr);
    if (regions)
      for (const _lineinfo* l = regions->lines; l; l = l->next) PrintLine(l, o.boxes);
    // The lines, words and characters are reached through regions, so it is released only after
    // printing.
    MV_ENG20_FREERGNINFO_ENGSTR(regions);
  }
  MV_ENG20_Term(engine);
  free(bits);
  MVOCR_FreeBinImage(bin);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "binarise") == 0) return Binarise(argv[2], argv[3]);
  if (argc >= 4 && strcmp(argv[1], "layout") == 0) {
    bool deskew = false, lines = false;
    int i = 2;
    // The last two arguments are always the page and the output, so options are looked for before
    // them and i ends on the page. An unknown or repeated option gives the usage text.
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
    // A negative result stands for a wrong command line; other values become the exit code.
    return rc < 0 ? Usage() : rc;
  }
  if (argc >= 3 && strcmp(argv[1], "eng20") == 0) {
    Eng20Options o;
    int i = 2;
    for (; i < argc - 1; ++i) {
      // The last argument is the page, so an option's value must come before it: "eng20 --lang
      // 104" has no page left and ends in the usage text.
      if (strcmp(argv[i], "--lang") == 0 && i + 1 < argc - 1) {
        if (!ParseLanguages(argv[++i], &o.languages)) return Usage();
      } else if (strcmp(argv[i], "--blocks") == 0 && i + 1 < argc - 1 && !o.blocksFile && !o.layout) {
        o.blocksFile = argv[++i];
      } else if (strcmp(argv[i], "--layout") == 0 && !o.layout && !o.blocksFile) {
        o.layout = true;
      } else if (strcmp(argv[i], "--boxes") == 0 && !o.boxes) {
        o.boxes = true;
      } else {
        return Usage();
      }
    }
    return Eng20(argv[i], o);
  }
  return Usage();
}
