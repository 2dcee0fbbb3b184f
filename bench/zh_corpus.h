// The page corpus of bench/zh_page_corpus.py for the Chinese benchmarks: its manifest and the grey
// image of a page.
#ifndef ZH_CORPUS_H
#define ZH_CORPUS_H

#include <leptonica/allheaders.h>
#include <stdint.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct PageEntry {
  std::string image, truth, lang, font, set, variant;
  std::string style = "-", split = "validation";  // the face's style and the face set it belongs to
  int columns = 1, deskew = 0, turn = 0;
  bool vertical = false;  // a vertical page of the text setter (no file)
};

inline std::vector<PageEntry> ReadManifest(const std::string& dir, const std::string& pattern) {
  std::vector<PageEntry> out;
  std::ifstream f(dir + "/manifest.tsv");
  std::string line;
  std::getline(f, line);
  while (std::getline(f, line)) {
    std::stringstream s(line);
    PageEntry p;
    std::string columns, deskew, turn;
    std::getline(s, p.image, '\t');
    std::getline(s, p.truth, '\t');
    std::getline(s, p.lang, '\t');
    std::getline(s, p.font, '\t');
    std::getline(s, p.set, '\t');
    std::getline(s, columns, '\t');
    std::getline(s, p.variant, '\t');
    std::getline(s, deskew, '\t');
    std::getline(s, turn, '\t');
    std::string style, split;
    if (std::getline(s, style, '\t') && !style.empty()) p.style = style;
    if (std::getline(s, split, '\t') && !split.empty()) p.split = split;
    p.columns = atoi(columns.c_str());
    p.deskew = atoi(deskew.c_str());
    p.turn = atoi(turn.c_str());
    if (pattern.empty() || p.image.find(pattern) != std::string::npos) out.push_back(p);
  }
  return out;
}

// Grey pixels of a page image, rows of width bytes (0 black).
inline bool GreyOf(PIX* pix, std::vector<uint8_t>* grey, int* w, int* h) {
  PIX* g = pixConvertTo8(pix, 0);
  if (!g) return false;
  *w = pixGetWidth(g);
  *h = pixGetHeight(g);
  grey->resize((size_t)*w * *h);
  for (int y = 0; y < *h; ++y) {
    const l_uint32* row = pixGetData(g) + (size_t)y * pixGetWpl(g);
    for (int x = 0; x < *w; ++x) (*grey)[(size_t)y * *w + x] = (uint8_t)GET_DATA_BYTE(row, x);
  }
  pixDestroy(&g);
  return true;
}

#endif
