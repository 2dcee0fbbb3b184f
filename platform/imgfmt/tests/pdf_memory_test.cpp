// The PDF writers' memory over many pages, counted by a replaced operator new: each page goes to
// the file as it is added, and a stored JPEG page waits for its check among a few, so a long
// document costs what a short one does.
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
#include "test_pages.h"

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
// The libraries' own allocations that answer out of memory with null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* p = std::malloc(size ? size : 1);
  if (p) Took(p);
  return p;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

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
    pdfdoc::PdfDocument document([&out](const unsigned char*, std::size_t size) {
      out.bytes += size;
      return true;
    });
    for (std::size_t p = 0; p < pages; ++p) EXPECT_TRUE(document.AddPage(595.3, 841.9, image, lines));
    EXPECT_TRUE(document.Finish());
  }
  out.peak = g_peak.load() - base;
  return out;
}

// `pages` pages of the JPEG file through the image-file library's PDF writer, as an export adds
// unedited pages.
Written WriteJpegDocument(const std::string& jpeg, const std::string& pdf, std::size_t pages) {
  Written out;
  const std::size_t base = g_live.load();
  g_peak = base;
  ZtImgFmtWriter__* writer = nullptr;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(pdf.c_str(), 0, &writer));
  for (std::size_t p = 0; writer && p < pages; ++p) {
    ZtImgFmtReader__* reader = nullptr;
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(jpeg.c_str(), 0, &reader));
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SavePageToWriter(writer, reader, 0, nullptr));
    ZtImgFmt_CloseImageReader(reader);
  }
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));
  out.peak = g_peak.load() - base;
  out.bytes = imgtest::ReadBytes(pdf).size();
  return out;
}

TEST(PdfDocumentMemory, ManyPagesCostWhatAFewDo) {
  const Written few = WriteDocument(8);
  const Written many = WriteDocument(96);
  EXPECT_GE(many.bytes, 96 * kPageBytes);
  // The page in hand and what the end of the document needs of each page (its objects' offsets,
  // a few bytes); not the pages' streams.
  const std::size_t perPage = (many.peak - std::min(many.peak, few.peak)) / (96 - 8);
  EXPECT_LT(perPage, kPageBytes / 16) << few.peak << " " << many.peak;
  EXPECT_LT(many.peak, 16 * kPageBytes) << many.peak;
}

TEST(PdfDocumentMemory, StoredJpegPagesWaitForTheirChecksAFewAtATime) {
  imgtest::TempDir dir;
  const std::string jpeg = dir.File("page.jpg"), pdf = dir.File("out.pdf");
  ASSERT_EQ(ZTBASE_ERR_OK,
            ZtImgFmt_SaveImage(imgtest::MakePage(800, 1000, ZTBASE_IMGTYPE_RGB, imgtest::Pattern::Noise, 5).get(), 0,
                               nullptr, jpeg.c_str()));
  const std::size_t pageBytes = imgtest::ReadBytes(jpeg).size();
  const Written few = WriteJpegDocument(jpeg, pdf, 24);
  const Written many = WriteJpegDocument(jpeg, pdf, 72);
  EXPECT_GE(many.bytes, 72 * pageBytes);
  // How many pages wait for their checks at the peak depends on how fast the machine checks them, so one
  // document may meet a backlog the other did not: up to the workers' whole hold (under 17 pages, below)
  // apart. A document that kept its pages would differ by all 48.
  const std::size_t perPage = (many.peak - std::min(many.peak, few.peak)) / (72 - 24);
  EXPECT_LT(perPage, pageBytes / 3) << few.peak << " " << many.peak;
  // Two pages for each of at most four workers, and their copies kept for the next pages.
  EXPECT_LT(many.peak, 17 * pageBytes) << many.peak;
}

}  // namespace
