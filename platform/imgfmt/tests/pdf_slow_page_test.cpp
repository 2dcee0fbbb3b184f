// PDF pages that cost time: a document of a million pages, read from its end, and pages slower
// than the page process's request bound, which fail alone instead of ending the reader.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "pdf_tree.h"
#include "test_pages.h"

using namespace imgtest;

namespace {

ZtImgFmtReader__* OpenReader(const std::string& path, const std::string& pdf) {
  WriteBytes(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
  ZtImgFmtReader__* reader = nullptr;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
  return reader;
}

// Any page of a million, the last one first: each is the page the tree holds at its place.
TEST(SlowPdfPages, MillionPagesReadFromTheEnd) {
  constexpr ZtUInt kPages = 1000000;
  TempDir dir;
  std::vector<std::uint32_t> sizes;
  ZtImgFmtReader__* reader = nullptr;
  {
    PageTreePdf tree(kPages, 64);
    sizes = tree.sizes;
    reader = OpenReader(dir.File("million.pdf"), tree.Bytes());
  }
  ASSERT_NE(nullptr, reader);
  ZtUInt count = 0;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_GetImagePageCount(reader, &count));
  EXPECT_EQ(kPages, count);
  for (ZtUInt page : {kPages - 1, kPages - 2, 123457u, 999936u, 0u, 500001u, 4096u}) {
    ZtResult result;
    EXPECT_EQ(sizes[page], PageSize(reader, page, &result)) << "page " << page << " answered " << result;
  }
  ZtImage image = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, kPages - 1, nullptr, 0, 1, &image));
  ImagePtr owned(image);
  const ZtImageInfo info = InfoOf(image);
  EXPECT_EQ(sizes[kPages - 1], info.width << 16 | info.height);
  ZtImgFmt_CloseImageReader(reader);
}

// Page 0 fills 2^(forms - 1) squares `draws` times through nested forms; page 1 is blank.
std::string PdfWithSlowPage(int forms, int draws) { return PdfOfNestedForms(forms, 2, draws, true); }

// One draw of the slow page: 2^12 squares, a small step of its time, so that the page can be
// planned to a few per cent.
constexpr int kSlowForms = 13;

double SecondsNow() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// A page that misses the bound answers ZTBASE_ERR_TIMEOUT, and the reader goes on: its late
// answer is dropped and the next page reads.
TEST(SlowPdfPages, LateAnswerFailsOnlyItsRequest) {
  TempDir dir;
  // A page that takes about 7.5 s, 1.25 bounds, so that its answer comes while the next request
  // waits: it passes the test from 0.8 to 1.6 times the time planned. The plan is scaled from a probe
  // of at least a fifth of that time, the fastest of three runs of it, in small draws: planned in
  // whole draws of two seconds (a sanitized build) the page came out up to a third over its plan and,
  // on a busy two-core machine, past two bounds; and a load that comes and goes on the machine makes
  // the page slower than its fastest probe rather than faster.
  int probeRun = 0;
  auto probeSeconds = [&](int probeDraws) {
    ZtImgFmtReader__* probe =
        OpenReader(dir.File("probe" + std::to_string(probeRun++) + ".pdf"), PdfWithSlowPage(kSlowForms, probeDraws));
    if (!probe) return -1.0;
    ZtResult result;
    const double start = SecondsNow();
    PageSize(probe, 0, &result);
    const double seconds = SecondsNow() - start;
    ZtImgFmt_CloseImageReader(probe);
    return result == ZTBASE_ERR_OK ? seconds : -1.0;
  };
  // The page must take between one bound and two on the machine as it is while the page runs. A load
  // that comes or goes between the probe and the page can put it outside that window, and then it is
  // another case: a page within its bound, or one still drawing when the second bound ends, which
  // costs the reader its page process (the endless page below). Such a run is planned and made again,
  // three runs at most; a run inside the window must fail its own request alone.
  constexpr double kBoundSeconds = 6.0;
  for (int run = 0; run < 3; ++run) {
    int probeDraws = 1;
    double probe = probeSeconds(probeDraws);
    ASSERT_GE(probe, 0.0);
    while (probe < 1.5 && probeDraws < (1 << 16)) {
      probeDraws *= probe > 0.1 ? 2 : 8;
      probe = probeSeconds(probeDraws);
      ASSERT_GE(probe, 0.0) << "a probe of " << probeDraws << " draws missed the bound";
    }
    for (int again = 0; again < 2; ++again) {
      const double seconds = probeSeconds(probeDraws);
      ASSERT_GE(seconds, 0.0);
      probe = std::min(probe, seconds);
    }
    const int draws = static_cast<int>(std::ceil(1.25 * kBoundSeconds * probeDraws / probe));
    ASSERT_GE(draws, 2) << probeDraws << " draws take " << probe << " s";
    const std::string plan = std::to_string(draws) + " draws planned from " + std::to_string(probeDraws) +
                             " in " + std::to_string(probe) + " s";

    ZtImgFmtReader__* reader = OpenReader(dir.File("slow" + std::to_string(run) + ".pdf"),
                                          PdfWithSlowPage(kSlowForms, draws));
    ASSERT_NE(nullptr, reader);
    ZtResult slow, next;
    const double start = SecondsNow();
    PageSize(reader, 0, &slow);
    const double firstSeconds = SecondsNow() - start;
    const std::uint32_t nextSize = PageSize(reader, 1, &next);
    const double bothSeconds = SecondsNow() - start;
    const bool withinOneBound = slow == ZTBASE_ERR_OK && firstSeconds < kBoundSeconds;
    const bool pastTwoBounds = next != ZTBASE_ERR_OK && bothSeconds >= 2 * kBoundSeconds - 0.25;
    if ((withinOneBound || pastTwoBounds) && run < 2) {
      ZtImgFmt_CloseImageReader(reader);
      continue;
    }
    const std::string took = plan + "; the two requests took " + std::to_string(bothSeconds) + " s";
    EXPECT_EQ(ZTBASE_ERR_TIMEOUT, slow) << took;
    EXPECT_EQ(PageTreePdf::Pixels(72) << 16 | PageTreePdf::Pixels(72), nextSize) << took;
    EXPECT_EQ(ZTBASE_ERR_OK, next) << took;
    ZtImage image = nullptr;
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, 1, nullptr, 0, 1, &image));
    ImagePtr owned(image);
    ZtImgFmt_CloseImageReader(reader);
    break;
  }
}

// A page that never ends: its request answers ZTBASE_ERR_TIMEOUT, the next one finds the page
// process still busy after a second bound and ends it, and the document fails from then on.
TEST(SlowPdfPages, EndlessPageCostsTwoBounds) {
  TempDir dir;
  ZtImgFmtReader__* reader = OpenReader(dir.File("endless.pdf"), PdfWithSlowPage(40, 1));
  ASSERT_NE(nullptr, reader);
  ZtResult result;
  PageSize(reader, 0, &result);
  EXPECT_EQ(ZTBASE_ERR_TIMEOUT, result);
  PageSize(reader, 1, &result);
  EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, result);
  ZtImage image = nullptr;
  EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, ZtImgFmt_LoadImageFromReader(reader, 1, nullptr, 0, 1, &image));
  EXPECT_EQ(nullptr, image);
  ZtImgFmt_CloseImageReader(reader);
}

}  // namespace
