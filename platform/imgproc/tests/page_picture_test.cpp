// The grey that the OCR manager reads a JPEG file's page from: decoded a row at a time, it is the
// grey that the base library makes of the decoded page, and damaged data gives none.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <cstdlib>
#include <vector>

#include "page_drawing.h"
#include "page_picture.h"
#include "pix_convert.h"

namespace {

using imgproc::PixHolder;

// A page of coloured text on paper that darkens, as JPEG data.
std::vector<unsigned char> JpegPage(std::uint32_t type) {
  drawing::ImagePtr page = drawing::NewPage(301, 203, type, 300, {250, 246, 236});
  drawing::Gradient(page.get(), 40);
  drawing::DrawText(page.get(), 12, 20, 3, "COLOUR 4 2 0", {180, 20, 30});
  drawing::DrawText(page.get(), 12, 80, 2, "BLUE AND GREEN 7", {20, 60, 200});
  drawing::FillRect(page.get(), 200, 120, 60, 40, {30, 160, 40});
  bool binary = false;
  PixHolder pix(imgproc::DocumentPixOf(page.get(), &binary));
  l_uint8* data = nullptr;
  size_t size = 0;
  if (!pix || pixWriteMemJpeg(&data, &size, pix.get(), 85, 0) != 0) return {};
  std::vector<unsigned char> bytes(data, data + size);
  std::free(data);
  return bytes;
}

TEST(PagePictureGrey, AJpegPageIsTheGreyOfItsDecodedPage) {
  for (std::uint32_t type : {ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_GRAY}) {
    SCOPED_TRACE(type);
    const std::vector<unsigned char> bytes = JpegPage(type);
    ASSERT_FALSE(bytes.empty());
    // The page decoded whole, made an image and turned grey, as a page handed to the reading is.
    PixHolder decoded(pixReadMemJpeg(bytes.data(), bytes.size(), 0, 1, nullptr, 0));
    ASSERT_TRUE(decoded);
    ZtImage image = imgproc::ImageOfPix(decoded.get(), pixGetDepth(decoded.get()) == 32 ? ZTBASE_IMGTYPE_RGB
                                                                                         : ZTBASE_IMGTYPE_GRAY,
                                        ZTBASE_IMGORIGIN_TOP);
    ASSERT_TRUE(image);
    PixHolder expected(imgproc::GreyPixOf(image));
    ZtBase_DestroyImage(image);
    PixHolder grey(imgproc::GreyPixOfJpegData(bytes));
    ASSERT_TRUE(expected && grey);
    EXPECT_EQ(8, pixGetDepth(grey.get()));
    l_int32 same = 0;
    ASSERT_EQ(0, pixEqual(expected.get(), grey.get(), &same));
    EXPECT_TRUE(same);

    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + bytes.size() * 2 / 3);
    EXPECT_FALSE(PixHolder(imgproc::GreyPixOfJpegData(cut)));
  }
}

}  // namespace
