// Tests of the reuse of large pixel buffers: a page-sized image made after one was destroyed gets its warm memory.
#include <set>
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
