// The Latin-run pass on whole pages, for the benchmarks: a page's blocks read through the Chinese
// driver with the pass and without, whether the readings agree and what the pass costs.
#ifndef LATIN_PASS_H
#define LATIN_PASS_H

#include <stdio.h>
#include <time.h>

#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "ocr_handle.h"

inline double LatinPassCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Reads the blocks of a packed page through the Chinese driver, with or without the pass; the output
// lines' codes, a line per text line. The records are copied, the caller's stay as they are.
inline std::string DriverReading(tagocrhandle* engine, uint8_t* page, int width, int height,
                                 const std::vector<_cinnerblockinfo>& blocks, bool pass, double* seconds) {
  std::vector<_cinnerblockinfo> records = blocks;
  const double t0 = LatinPassCpuSeconds();
  FbsChRecEngine(engine, page, width, height, records.data(), (int)records.size(), pass ? 0 : 1);
  *seconds += LatinPassCpuSeconds() - t0;
  std::string out;
  for (_cinnerblockinfo& r : records) {
    for (int l = 0; l < r.nLineNum; ++l) {
      for (int c = 0; c < r.pLines[l].nCharNum; ++c) out += std::to_string(r.pLines[l].pCodes[c]) + ",";
      out += "\n";
    }
    CInnerBlockInfoFree(&r);
  }
  return out;
}

struct LatinPassTally {
  int pages = 0, same = 0;
  double onSeconds = 0, offSeconds = 0;
};

// The best of reps alternating readings each way, against the noise of a shared machine.
inline void CompareLatinPass(tagocrhandle* engine, uint8_t* page, int width, int height,
                             const std::vector<_cinnerblockinfo>& blocks, LatinPassTally* t, int reps = 3) {
  double bestOff = 1e9, bestOn = 1e9;
  std::string off, on;
  for (int rep = 0; rep < reps; ++rep) {
    double a = 0, b = 0;
    off = DriverReading(engine, page, width, height, blocks, false, &a);
    on = DriverReading(engine, page, width, height, blocks, true, &b);
    bestOff = bestOff < a ? bestOff : a;
    bestOn = bestOn < b ? bestOn : b;
  }
  ++t->pages;
  t->same += on == off;
  t->offSeconds += bestOff;
  t->onSeconds += bestOn;
}

// Lays out a grey page through the interface and compares its blocks' readings (one reading each way).
inline void CompareLatinPassOnGrey(void* handle, const std::vector<uint8_t>& grey, int width, int height, int deskew,
                                   bool vertical, LatinPassTally* t) {
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  if (MVOCR_LayoutAnalyze(handle, grey.data(), width, height, OCR_COLOR_GRAY, deskew, &bin, &blocks, &count) != OCR_OK)
    return;
  const int pw = (bin[0] << 8) | bin[1], ph = (bin[2] << 8) | bin[3];
  std::vector<_cinnerblockinfo> records;
  for (int i = 0; i < count; ++i)
    records.push_back(_cinnerblockinfo{nullptr, blocks[i].iRect, 0, blocks[i].nIndex,
                                       vertical ? 1 : blocks[i].nLayoutType, 0});
  if (!records.empty()) CompareLatinPass((tagocrhandle*)handle, bin + 4, pw, ph, records, t, 1);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
}

inline void PrintLatinPass(const LatinPassTally& t, const char* what) {
  printf("Latin-run pass on %s: %d of %d pages read the same with the pass on; the pass adds %.2f %% to the"
         " pages' Chinese reading (%.1f ms against %.1f ms per page; goal < 5 %%)\n",
         what, t.same, t.pages, t.offSeconds > 0 ? 100.0 * (t.onSeconds - t.offSeconds) / t.offSeconds : 0.0,
         1000.0 * t.onSeconds / (t.pages ? t.pages : 1), 1000.0 * t.offSeconds / (t.pages ? t.pages : 1));
  fflush(stdout);
}

#endif
