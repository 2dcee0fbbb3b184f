// Chinese block benchmark: A4 pages at 300 dpi of rendered paragraphs (held-out fonts, 10.5 pt, line
// spacing 1.3, horizontal and vertical); milliseconds per page for line finding (GetRowSegment)
// beside tesseract's text-line layout of the same page, and characters per second for the block
// chain (line finding, line images, WordSeg) beside tesseract reading the same block image.
// Run: OMP_THREAD_LIMIT=1 taskset -c 0 build/rel/bin/chinese_block_bench [pages]
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesseract/baseapi.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cnocr_rowseg.h"
#include "rendered_lines.h"

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

PIX* GreyPix(const SetBlock& b) {
  PIX* pix = pixCreate(b.width, b.height, 8);
  for (int y = 0; y < b.height; ++y) {
    l_uint32* row = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
    for (int x = 0; x < b.width; ++x) SET_DATA_BYTE(row, x, b.ink[(size_t)y * b.width + x] ? 0 : 255);
  }
  return pix;
}

// Text lines of about n characters from the sentence list.
std::vector<std::string> Paragraph(const std::vector<std::u32string>& s, size_t* next, int lines, size_t n) {
  std::vector<std::string> out;
  for (int i = 0; i < lines; ++i) {
    std::u32string t;
    while (t.size() < n) t += s[(*next)++ % s.size()];
    t.resize(n);
    out.push_back(Utf8(t));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? atoi(argv[1]) : 4;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  tagocrhandle* engine = ChineseEngine();
  if (!engine) return 1;
  tesseract::TessBaseAPI sim, tra;
  const bool haveSim = sim.Init(nullptr, "chi_sim") == 0, haveTra = tra.Init(nullptr, "chi_tra") == 0;
  double findSec = 0, peerFindSec = 0, chainSec = 0, peerChainSec = 0;
  long chainChars = 0, peerChars = 0, trueLines = 0, foundLines = 0, peerLines = 0;
  int done = 0;
  for (int f = 0; f < 2 && f < (int)HeldOutFonts().size(); ++f) {
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(HeldOutFonts()[f].path, HeldOutFonts()[f].family, &error);
    if (!setter) continue;
    const bool trad = HeldOutFonts()[f].traditional;
    tesseract::TessBaseAPI* peer = trad ? (haveTra ? &tra : nullptr) : (haveSim ? &sim : nullptr);
    std::vector<std::u32string> s = ChineseSentences(trad, 400, 10, 20, ChineseLineChar);
    if (s.empty()) continue;
    size_t next = 0;
    for (int p = 0; p < pages / 2; ++p)
      for (int vertical = 0; vertical < 2; ++vertical) {
        // An A4 page at 300 dpi holds about 52 lines of 52 characters of 10.5 pt at spacing 1.3.
        SetOptions o;
        o.pixels = 44;
        o.vertical = vertical != 0;
        SetBlock b;
        if (!SetBlockText(*setter, Paragraph(s, &next, vertical ? 40 : 56, vertical ? 72 : 52), o, 1.3, &b)) continue;
        std::vector<uint8_t> page = b.Packed();
        LABlock block = {0, 0, b.width - 1, b.height - 1, (int16_t)vertical, 0, nullptr};
        double t0 = CpuSeconds();
        _blockline* bl = nullptr;
        GetRowSegment(page.data(), b.width, b.height, &block, &bl);
        const double pageFind = CpuSeconds() - t0;
        findSec += pageFind;
        trueLines += (long)b.lines.size();
        for (_line* l = bl ? bl->lines : nullptr; l; l = l->next) ++foundLines;
        PIX* pix = GreyPix(b);
        if (peer) {
          peer->SetPageSegMode(vertical ? tesseract::PSM_SINGLE_BLOCK_VERT_TEXT : tesseract::PSM_AUTO);
          t0 = CpuSeconds();
          peer->SetImage(pix);
          tesseract::PageIterator* it = peer->AnalyseLayout();
          if (it) {
            do ++peerLines;
            while (it->Next(tesseract::RIL_TEXTLINE));
            delete it;
          }
          peerFindSec += CpuSeconds() - t0;
        }
        // The chain on the first 8 lines of the page, the peer reading the same block image.
        const int keep = 8;
        SetBlock part = b;
        part.lines.resize(keep);
        int extent = vertical ? b.width - b.lines[keep - 1].left + 22 : b.lines[keep - 1].bottom + 22;
        t0 = CpuSeconds();
        __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
        _line* lines = bl ? bl->lines : nullptr;
        // Only the lines inside the part: rows from the top, columns from the right.
        _line* first = lines;
        int skip = 0, count = 0;
        for (_line* l = lines; l; l = l->next) ++count;
        if (vertical) skip = count - keep;
        for (int i = 0; i < skip && first; ++i) first = first->next;
        _line* cut = first;
        for (int i = 1; i < keep && cut; ++i) cut = cut->next;
        _line* rest = cut ? cut->next : nullptr;
        if (cut) cut->next = nullptr;
        _indexchar* chain = vertical ? GetVerWordIdx(engine, page.data(), b.width, b.height, first, work)
                                     : GetHorWordIdx(engine, page.data(), b.width, b.height, first, work);
        if (cut) cut->next = rest;
        // The chain's time: the drivers on the 8 lines and their share of the page's line finding.
        chainSec += CpuSeconds() - t0 + pageFind * keep / std::max(1.0, (double)b.lines.size());
        for (_indexchar* c = chain; c; c = c->next) ++chainChars;
        FreeChainIdx(chain);
        free(work);
        if (peer) {
          BOX* box = vertical ? boxCreate(b.width - extent, 0, extent, b.height) : boxCreate(0, 0, b.width, extent);
          PIX* sub = pixClipRectangle(pix, box, nullptr);
          peer->SetPageSegMode(vertical ? tesseract::PSM_SINGLE_BLOCK_VERT_TEXT : tesseract::PSM_SINGLE_BLOCK);
          t0 = CpuSeconds();
          peer->SetImage(sub);
          char* text = peer->GetUTF8Text();
          peerChainSec += CpuSeconds() - t0;
          for (const unsigned char* q = (const unsigned char*)(text ? text : ""); *q; ++q)
            if ((*q & 0xC0) != 0x80 && *q > ' ') ++peerChars;
          delete[] text;
          pixDestroy(&sub);
          boxDestroy(&box);
        }
        pixDestroy(&pix);
        FreeBLOCKLine(bl);
        ++done;
      }
  }
  if (done == 0) {
    printf("no held-out fonts or texts installed\n");
    return 1;
  }
  printf("pages: %d (A4 300 dpi, 10.5 pt, spacing 1.3, half vertical)\n", done);
  printf("line finding: GetRowSegment %.1f ms/page (%ld lines of %ld true); tesseract AnalyseLayout to text lines "
         "%.1f ms/page (%ld lines)\n",
         1000 * findSec / done, foundLines, trueLines, 1000 * peerFindSec / done, peerLines);
  printf("block chain (8 lines a page): %.0f characters/s (%ld in %.2f s); tesseract %.0f characters/s (%ld in %.2f s)\n",
         chainSec > 0 ? chainChars / chainSec : 0, chainChars, chainSec, peerChainSec > 0 ? peerChars / peerChainSec : 0,
         peerChars, peerChainSec);
  if (haveSim) sim.End();
  if (haveTra) tra.End();
  free(engine);
  return 0;
}
