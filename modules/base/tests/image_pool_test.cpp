// Tests of the reuse of large pixel buffers: a page-sized image made after one was destroyed gets its warm memory.
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of what its allocator hands out (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ZtBase.h"

namespace {

// An A4 page at 300 dpi in colour: 26 MB.
constexpr ZtUInt kPageWidth = 2480, kPageHeight = 3508;

ZtByte* PixelsOf(ZtImage image) {
  ZtByte* data = nullptr;
  EXPECT_EQ(ZtBase_GetImageData(image, &data), 0u);
  return data;
}

TEST(ImagePool, APageAfterAPageReusesItsBuffer) {
  ZtImage first = nullptr;
  ASSERT_EQ(ZtBase_CreateImage(kPageWidth, kPageHeight, ZTBASE_IMGTYPE_RGB, 1, &first), 0u);
  ZtByte* buffer = PixelsOf(first);
  ASSERT_EQ(ZtBase_DestroyImage(first), 0u);
  struct Case {
    ZtUInt width, height;
    bool reused;
  } cases[] = {
      {kPageWidth, kPageHeight, true},      // the same page again
      {kPageWidth, kPageHeight - 8, true},  // a little shorter
      {kPageWidth / 3, kPageHeight / 3, false},  // far smaller: would waste the buffer
  };
  for (const Case& c : cases) {
    ZtImage next = nullptr;
    ASSERT_EQ(ZtBase_CreateImage(c.width, c.height, ZTBASE_IMGTYPE_RGB, 1, &next), 0u);
    EXPECT_EQ(PixelsOf(next) == buffer, c.reused) << c.width << " x " << c.height;
    // The rows are the image's to write, whatever the buffer held.
    PixelsOf(next)[0] = 1;
    buffer = PixelsOf(next);
    ASSERT_EQ(ZtBase_DestroyImage(next), 0u);
  }
}

TEST(ImagePool, KeepsABoundedNumberOfBuffers) {
  std::vector<ZtImage> held(10);
  std::set<ZtByte*> before;
  for (ZtImage& image : held) {
    ASSERT_EQ(ZtBase_CreateImage(kPageWidth, kPageHeight, ZTBASE_IMGTYPE_GRAY, 1, &image), 0u);
    before.insert(PixelsOf(image));
  }
  for (ZtImage image : held) ZtBase_DestroyImage(image);
  size_t reused = 0;
  for (ZtImage& image : held) {
    ASSERT_EQ(ZtBase_CreateImage(kPageWidth, kPageHeight, ZTBASE_IMGTYPE_GRAY, 1, &image), 0u);
    reused += before.count(PixelsOf(image));
  }
  for (ZtImage image : held) ZtBase_DestroyImage(image);
  // Four buffers at the most were kept; the other six went back to the system.
  EXPECT_GE(reused, 1u);
  EXPECT_LE(reused, 4u);
}

}  // namespace

namespace {

// Bytes the process holds from the allocator now (the sanitizer's allocator under ASan).
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// The last page of a scan keeps its buffer only for a while: with no further image made, the pool
// gives the page's memory back by itself.
TEST(ImagePool, AKeptBufferGoesBackWithoutAnotherImage) {
  const size_t before = AllocatedBytes();
  ZtImage page = nullptr;
  ASSERT_EQ(ZtBase_CreateImage(kPageWidth, kPageHeight, ZTBASE_IMGTYPE_RGB, 1, &page), 0u);
  ASSERT_EQ(ZtBase_DestroyImage(page), 0u);
  const size_t pageBytes = size_t{kPageWidth} * 3 * kPageHeight;
  EXPECT_GE(AllocatedBytes(), before + pageBytes / 2);  // kept for the next page
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (AllocatedBytes() >= before + pageBytes / 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_LT(AllocatedBytes(), before + pageBytes / 2);
}

}  // namespace
