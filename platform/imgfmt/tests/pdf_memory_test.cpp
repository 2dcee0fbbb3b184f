// The PDF writer's memory over many pages, counted by a replaced operator new: a document's page
// streams wait in its spool, so a long document costs what a short one does.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "pdf_document.h"

namespace {

std::atomic<std::size_t> g_live{0}, g_peak{0};

void Took(void* p) {
  const std::size_t live = g_live += malloc_usable_size(p);
  std::size_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  Took(p);
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Bytes of one page's picture: about a 300 dpi A4 scan's JPEG at a quarter of its size.
constexpr std::size_t kPageBytes = 256 * 1024;

struct Written {
  std::size_t peak = 0;   // most bytes allocated at once above the start, adding and writing
  std::size_t bytes = 0;  // bytes of the document
};

// Writes `pages` pages of stand-in JPEG data with a line of text each.
Written WriteDocument(std::size_t pages) {
  std::vector<unsigned char> data(kPageBytes);
  std::mt19937 random(7);
  for (unsigned char& b : data) b = static_cast<unsigned char>(random());
  pdfdoc::PdfImage image;
  image.width = 2480;
  image.height = 3508;
  image.colour = true;
  image.filter = "DCTDecode";
  image.data = data.data();
  image.size = data.size();
  pdfdoc::PdfTextLine line;
  line.words.push_back(pdfdoc::PdfWord{U"Searchable", 72, 700, 120, 12});
  line.words.push_back(pdfdoc::PdfWord{U"page", 200, 700, 48, 12});
  const std::vector<pdfdoc::PdfTextLine> lines = {line};

  Written out;
  const std::size_t base = g_live.load();
  g_peak = base;
  {
    pdfdoc::PdfDocument document;
    for (std::size_t p = 0; p < pages; ++p) EXPECT_TRUE(document.AddPage(595.3, 841.9, image, lines));
    EXPECT_TRUE(document.Write([&out](const unsigned char*, std::size_t size) {
      out.bytes += size;
      return true;
    }));
  }
  out.peak = g_peak.load() - base;
  return out;
}

TEST(PdfDocumentMemory, ManyPagesCostWhatAFewDo) {
  const Written few = WriteDocument(8);
  const Written many = WriteDocument(96);
  EXPECT_GE(many.bytes, 96 * kPageBytes);
  // One page in hand while it is written (qpdf measures a stream before it writes it) and the
  // small objects of each page (its dictionaries, a few kilobytes); not the pages' streams.
  const std::size_t perPage = (many.peak - std::min(many.peak, few.peak)) / (96 - 8);
  EXPECT_LT(perPage, kPageBytes / 16) << few.peak << " " << many.peak;
  EXPECT_LT(many.peak, 16 * kPageBytes) << many.peak;
}

}  // namespace
