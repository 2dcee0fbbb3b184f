// Pages the layout will not take are refused before a pixel is read: the page handed in is memory
// that may not be touched at all, so any pass over it ends the test.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <vector>

#include "em_ocrapi.h"

namespace {

// Address space of `bytes` that faults on any access.
class UntouchablePage {
 public:
  explicit UntouchablePage(size_t bytes) : m_bytes(bytes) {
    m_data = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  }
  ~UntouchablePage() {
    if (m_data != MAP_FAILED) munmap(m_data, m_bytes);
  }
  const unsigned char* data() const { return m_data == MAP_FAILED ? nullptr : static_cast<unsigned char*>(m_data); }

 private:
  size_t m_bytes;
  void* m_data;
};

TEST(PageLimits, PagesTheLayoutRefusesAreRefusedBeforeTheirPixels) {
  void* engine = nullptr;
  ASSERT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
  const struct {
    int width, height, colour, deskew;
  } cases[] = {
      {32767, 8000, 1, 1}, {32767, 32767, 1, 0}, {32767, 32767, 1, 1}, {8000, 32767, 0, 1},
      {8001, 200, 1, 0},   {200, 8001, 1, 1},    {32767, 200, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const size_t row = c.colour == 0 ? ((size_t)c.width + 7) / 8 : (size_t)c.width;
    UntouchablePage page(row * (size_t)c.height);
    ASSERT_NE(nullptr, page.data());
    unsigned char* bin = (unsigned char*)1;
    TOCRBlockInfo* blocks = (TOCRBlockInfo*)1;
    int count = 5;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(-1001, MVOCR_LayoutAnalyze(engine, page.data(), c.width, c.height, c.colour, c.deskew, &bin,
                                         &blocks, &count));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(nullptr, bin);
    EXPECT_EQ(nullptr, blocks);
    EXPECT_EQ(0, count);
    std::cout << c.width << " x " << c.height << (c.deskew ? " with deskew" : "") << ": refused in " << ms << " ms"
              << std::endl;
  }
  MVOCR_ExitEngine(engine);
}

// A page lower than 200 pixels is one text block whatever its width: the widest one is laid out.
TEST(PageLimits, LowPagesOfAnyWidthAreOneBlock) {
  void* engine = nullptr;
  ASSERT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
  for (int width : {8001, 32767}) {
    std::vector<uint8_t> grey((size_t)width * 199, 255);
    for (size_t i = 0; i < grey.size(); i += 11) grey[i] = 0;
    unsigned char* bin = nullptr;
    TOCRBlockInfo* blocks = nullptr;
    int count = 0;
    ASSERT_EQ(0, MVOCR_LayoutAnalyze(engine, grey.data(), width, 199, 1, 0, &bin, &blocks, &count)) << width;
    ASSERT_EQ(1, count);
    EXPECT_EQ(width - 1, blocks[0].iRect.right);
    EXPECT_EQ(width, (bin[0] << 8) | bin[1]);
    MVOCR_FreeBinImage(bin);
    MVOCR_FreeBlocks(blocks);
  }
  MVOCR_ExitEngine(engine);
}

}  // namespace
