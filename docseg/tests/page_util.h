// Small packed 1-bit pages for the tests: drawn from text ('#' ink, anything else white), pixels
// read back, and a Doc whose page map owns a copy of the page.
#ifndef DOCSEG_TESTS_PAGE_UTIL_H
#define DOCSEG_TESTS_PAGE_UTIL_H

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "Doc.h"
#include "alloc.h"

struct Page {
  int width = 0, height = 0, lineBytes = 0;
  std::vector<uint8_t> bits;

  Page() = default;
  Page(int w, int h) : width(w), height(h), lineBytes((w + 7) / 8), bits((size_t)h * ((w + 7) / 8), 0) {}

  static Page FromText(const std::vector<std::string>& rows) {
    Page p(rows.empty() ? 0 : (int)rows[0].size(), (int)rows.size());
    for (int y = 0; y < p.height; y++)
      for (int x = 0; x < p.width; x++)
        if (rows[y][x] == '#') p.Set(x, y);
    return p;
  }

  void Set(int x, int y, bool ink = true) {
    uint8_t& b = bits[(size_t)y * lineBytes + x / 8];
    if (ink) b |= (uint8_t)(0x80 >> (x % 8));
    else b &= (uint8_t)~(0x80 >> (x % 8));
  }
  bool Get(int x, int y) const { return (bits[(size_t)y * lineBytes + x / 8] >> (7 - x % 8)) & 1; }
  void Fill(int l, int t, int r, int b) {
    for (int y = t; y <= b; y++)
      for (int x = l; x <= r; x++) Set(x, y);
  }
};

inline bool MapPixel(const MAPINFO& m, int x, int y) {
  return (m.pBits[(size_t)y * m.nLineBytes + x / 8] >> (7 - x % 8)) & 1;
}

// A map with its own copy of the page (docseg_malloc, so a Doc may free it); rectangle = page.
inline MAPINFO MapOf(const Page& p) {
  MAPINFO m = {p.width, p.height, p.lineBytes, 0, p.width - 1, 0, p.height - 1, nullptr, (int)p.bits.size()};
  m.pBits = (uint8_t*)docseg_malloc(p.bits.size());
  if (!p.bits.empty()) memcpy(m.pBits, p.bits.data(), p.bits.size());
  return m;
}

inline Page PageOf(const MAPINFO& m) {
  Page p(m.nWidth, m.nHeight);
  memcpy(p.bits.data(), m.pBits, p.bits.size());
  return p;
}

// A Doc on the heap (the record is large) holding a copy of the page.
struct TestDoc {
  Doc* doc;
  explicit TestDoc(const Page& p, int dpi = 300) {
    doc = static_cast<Doc*>(operator new(sizeof(Doc)));
    DocInit(*doc);
    doc->PageMap = MapOf(p);
    doc->nDpi = dpi;
  }
  ~TestDoc() {
    doc->~Doc();
    operator delete(doc);
  }
  TestDoc(const TestDoc&) = delete;
  TestDoc& operator=(const TestDoc&) = delete;
  Doc* operator->() { return doc; }
};

#endif
