// The OCR manager: pages kept as its own copies and read as they arrive; a page without text goes
// in as a picture; a document of unreadable pages, a failed write or an empty list leaves the
// stored file as it was; destroying the manager while pages wait stops it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <leptonica/allheaders.h>

#include "ZtImgProc.h"
#include "document_peers.h"
#include "page_drawing.h"

using namespace drawing;
using peers::Content;
using peers::Exists;
using peers::RunCommand;
using peers::Scratch;

namespace {

struct Manager {
  ZtImgProcOCRMgr__* handle = nullptr;
  Manager() { EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_CreateOCRMgr(0, &handle)); }
  ~Manager() {
    if (handle) ZtImgProc_DestroyOCRMgr(handle);
  }
};

ImagePtr BlankPage(std::uint32_t type) { return NewPage(620, 877, type, 75, Colour{255, 255, 255}); }

// A page with a few lines of the test font: what recognition makes of it does not matter here.
ImagePtr LinedPage(std::uint32_t width, std::uint32_t height, std::uint32_t type) {
  ImagePtr page = NewPage(width, height, type, 300, Colour{255, 255, 255});
  for (int line = 0; line < 12; ++line)
    DrawText(page.get(), 200, 200 + line * 160, 8, "THE QUICK BROWN FOX 1234", Colour{0, 0, 0});
  return page;
}

TEST(OcrManager, APageWithoutTextGoesInAsItsPictureInEveryKind) {
  for (const char* name : {"blank.pdf", "blank.ofd", "blank.rtf"}) {
    SCOPED_TRACE(name);
    Manager manager;
    ImagePtr page = BlankPage(ZTBASE_IMGTYPE_GRAY);
    const std::string target = Scratch(name);
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageOCRToFile(manager.handle, page.get(), 0, target.c_str()));
    ASSERT_TRUE(Exists(target));
    int status = -1;
    const std::string kind = std::string(name).substr(6);
    if (kind == "pdf") {
      const std::string check = RunCommand("qpdf --check " + target, &status);
      EXPECT_EQ(0, status) << check;
      // No text layer: no font at all, nothing to extract.
      const std::string fonts = RunCommand("pdffonts " + target + " | tail -n +3", &status);
      EXPECT_EQ("", fonts);
      const std::string info = RunCommand("pdfinfo " + target, &status);
      EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
      // 620 × 877 pixels at 75 dpi: 595.2 × 841.92 points.
      EXPECT_NE(std::string::npos, info.find("595.2 x 841.92 pts")) << info;
    } else if (kind == "ofd") {
      const std::string test = RunCommand("unzip -t " + target, &status);
      EXPECT_EQ(0, status) << test;
      EXPECT_NE(std::string::npos, test.find("Doc_0/Pages/Page_0/Content.xml")) << test;
    } else {
      EXPECT_EQ(0u, Content(target).find("{\\rtf1"));
    }
  }
}

TEST(OcrManager, UnreadablePagesLeaveTheStoredFileAndGoInAsPicturesBesideReadOnes) {
  // Sides under 8 pixels are beyond what the engine reads.
  ImagePtr tiny = NewPage(6, 6, ZTBASE_IMGTYPE_GRAY, 300, Colour{255, 255, 255});
  const std::string target = Scratch("stored.pdf");
  {
    Manager manager;
    std::ofstream(target) << "stored pages";
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, tiny.get()));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, tiny.get()));
    EXPECT_EQ(ZTIMGPROC_ERR_OCR, ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0));
    EXPECT_EQ("stored pages", Content(target));
  }
  {
    // The unread pages are told by their numbers; the blank page, on which no text was found, is
    // not one of them.
    Manager manager;
    ImagePtr blank = BlankPage(ZTBASE_IMGTYPE_RGB);
    ZtUInt numbers[4] = {99, 99, 99, 99};
    ZtUInt count = 99;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_GetImageOCRListUnreadPages(manager.handle, numbers, 4, &count));
    EXPECT_EQ(0u, count);
    for (ZtImage page : {blank.get(), tiny.get(), blank.get(), tiny.get()})
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, page));
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0));
    int status = -1;
    const std::string info = RunCommand("pdfinfo " + target, &status);
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +4\n"))) << info;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_GetImageOCRListUnreadPages(manager.handle, numbers, 1, &count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ((std::vector<ZtUInt>{1, 99}), std::vector<ZtUInt>(numbers, numbers + 2));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_GetImageOCRListUnreadPages(manager.handle, numbers, 4, &count));
    EXPECT_EQ((std::vector<ZtUInt>{1, 3}), std::vector<ZtUInt>(numbers, numbers + 2));
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_GetImageOCRListUnreadPages(manager.handle, nullptr, 0, &count));
    EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_GetImageOCRListUnreadPages(manager.handle, nullptr, 1, &count));
    EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_GetImageOCRListUnreadPages(nullptr, numbers, 4, &count));
  }
}

TEST(OcrManager, AFailedWriteLeavesTheOldFile) {
  Manager manager;
  ImagePtr page = BlankPage(ZTBASE_IMGTYPE_RGB);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, page.get()));
  for (const char* name : {"full.pdf", "full.ofd", "full.rtf"}) {
    SCOPED_TRACE(name);
    const std::string target = Scratch(name);
    std::ofstream(target) << "the old document";
    // A disk that takes no more than 64 bytes of a new file (the write answers EFBIG).
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 64;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const ZtResult result = ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    EXPECT_NE(ZTBASE_ERR_OK, result);
    EXPECT_EQ("the old document", Content(target));
    int status = -1;
    EXPECT_EQ("", RunCommand("ls -A " + peers::ScratchFolder() + " | grep '^\\.ocr-'", &status)) << "no file left beside";
  }
}

TEST(OcrManager, DestroyingTheManagerWhilePagesWaitStopsItAndWritesNothing) {
  const std::string target = Scratch("cancelled.pdf");
  {
    Manager manager;
    ImagePtr page = LinedPage(2480, 3508, ZTBASE_IMGTYPE_GRAY);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, page.get()));
  }  // the first page may be in the engine, the others wait: all are given up, nothing leaks
  EXPECT_FALSE(Exists(target));
}

TEST(OcrManager, OneBitPagesGoInAsG4Pictures) {
  Manager manager;
  ImagePtr page = BlankPage(ZTBASE_IMGTYPE_BINARY);
  const std::string target = Scratch("binary.pdf");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, page.get()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0));
  int status = -1;
  const std::string check = RunCommand("qpdf --check " + target, &status);
  EXPECT_EQ(0, status) << check;
  const std::string images = RunCommand("pdfimages -list " + target, &status);
  EXPECT_NE(std::string::npos, images.find("ccitt")) << images;
  // The picture decodes to the page as it is: white paper.
  const std::string pbm = Scratch("binary-page");
  RunCommand("pdfimages -f 1 -l 1 " + target + " " + pbm, &status);
  const std::string mean = RunCommand("pamsumm -mean -brief " + pbm + "-000.pbm", &status);
  EXPECT_GT(std::stod(mean.empty() ? "0" : mean), 0.99) << "white paper: " << mean;
}

TEST(OcrManager, PagesAreCopiedAndArgumentsChecked) {
  Manager manager;
  for (int i = 0; i < 2; ++i) {
    ImagePtr page = BlankPage(ZTBASE_IMGTYPE_GRAY);
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, page.get()));
    page.reset();  // as the callers do right after the call
  }
  // Reading the copies after the callers' images are gone: AddressSanitizer would catch a borrowed page.
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgProc_ImageListOCRToFile(manager.handle, 0, Scratch("scan.txt").c_str(), 0, 0));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageListOCRToFile(manager.handle, 0, Scratch("copied.pdf").c_str(), 0, 0));
  ImagePtr page = BlankPage(ZTBASE_IMGTYPE_RGB);
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgProc_ImageOCRToFile(manager.handle, page.get(), 0, Scratch("one.doc").c_str()));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageOCRToFile(manager.handle, nullptr, 0, "a.pdf"));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageOCRToFile(nullptr, page.get(), 0, "a.pdf"));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageOCRToFile(manager.handle, page.get(), 0, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_AddToImageOCRList(manager.handle, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_AddToImageOCRList(nullptr, page.get()));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageListOCRToFile(nullptr, 0, "a.pdf", 0, 0));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_CreateOCRMgr(0, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_DestroyOCRMgr(nullptr));
}

// The image lines of pdfimages -list: "page width height encoding".
std::vector<std::string> ImageLines(const std::string& pdf) {
  int status = -1;
  std::istringstream out(RunCommand("pdfimages -list " + pdf, &status));
  std::vector<std::string> lines;
  std::string line;
  for (int skip = 0; skip < 2 && std::getline(out, line); ++skip) {
  }
  while (std::getline(out, line)) {
    std::istringstream row(line);
    std::string page, num, type, width, height, colour, comp, bpc, enc;
    row >> page >> num >> type >> width >> height >> colour >> comp >> bpc >> enc;
    lines.push_back(page + " " + width + "x" + height + " " + enc);
  }
  return lines;
}

// A scan's cached JPEG goes into the documents as it is: the same bytes in the PDF and the OFD.
TEST(OcrManager, JpegFilePagesGoInByteForByte) {
  for (const std::uint32_t type : {ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_GRAY}) {
    SCOPED_TRACE(type);
    ImagePtr page = LinedPage(1240, 1754, type);
    PIX* pix = pixCreate(1240, 1754, type == ZTBASE_IMGTYPE_RGB ? 32 : 8);
    ASSERT_NE(nullptr, pix);
    for (int y = 0; y < 1754; ++y)
      for (int x = 0; x < 1240; ++x) {
        const Colour c = GetPixel(page.get(), x, y);
        if (type == ZTBASE_IMGTYPE_RGB) pixSetRGBPixel(pix, x, y, c.r, c.g, c.b);
        else pixSetPixel(pix, x, y, c.r);
      }
    pixSetResolution(pix, 150, 150);
    const std::string jpeg = Scratch("cached.jpg");
    ASSERT_EQ(0, pixWriteJpeg(jpeg.c_str(), pix, 75, 0));
    pixDestroy(&pix);
    for (const char* name : {"passed.pdf", "passed.ofd"}) {
      SCOPED_TRACE(name);
      Manager manager;
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddJpegFileToImageOCRList(manager.handle, jpeg.c_str()));
      const std::string target = Scratch(name);
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0));
      int status = -1;
      std::string stored;
      if (std::string(name).find(".pdf") != std::string::npos) {
        RunCommand("rm -f " + Scratch("passed-*") + " && pdfimages -all " + target + " " + Scratch("passed"), &status);
        EXPECT_EQ(0, status);
        stored = Content(Scratch("passed-000.jpg"));
        const std::string info = RunCommand("pdfinfo " + target, &status);
        EXPECT_NE(std::string::npos, info.find("595.2 x 841.92 pts")) << info;  // 1240 × 1754 at 150 dpi
      } else {
        const std::string member = RunCommand("unzip -Z1 " + target + " | grep '\\.jpg$'", &status);
        ASSERT_FALSE(member.empty());
        stored = RunCommand("unzip -p " + target + " '" + member.substr(0, member.find('\n')) + "'", &status);
        EXPECT_EQ(0, status);
      }
      EXPECT_TRUE(Content(jpeg) == stored) << stored.size() << " bytes stored";
    }
  }
  // Another kind of file is left to the caller, who adds the loaded page.
  Manager manager;
  const std::string png = Scratch("cached.png");
  PIX* pix = pixCreate(64, 64, 8);
  ASSERT_EQ(0, pixWrite(png.c_str(), pix, IFF_PNG));
  pixDestroy(&pix);
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgProc_AddJpegFileToImageOCRList(manager.handle, png.c_str()));
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtImgProc_AddJpegFileToImageOCRList(manager.handle, Scratch("missing.jpg").c_str()));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_AddJpegFileToImageOCRList(manager.handle, nullptr));
}

// A blank page and a photograph amid text pages (layout answers them -1003): every page is in the
// document, in order, grey and colour pages as JPEG, 1-bit pages as G4.
TEST(OcrManager, BlankPagesAndPhotographsKeepTheirPlaces) {
  ImagePtr photo = NewPage(700, 500, ZTBASE_IMGTYPE_RGB, 75, Colour{90, 140, 200});
  Gradient(photo.get(), 120);
  ImagePtr blank = NewPage(600, 800, ZTBASE_IMGTYPE_GRAY, 75, Colour{255, 255, 255});
  ImagePtr bits = NewPage(640, 480, ZTBASE_IMGTYPE_BINARY, 75, Colour{255, 255, 255});
  ImagePtr first = LinedPage(2480, 3508, ZTBASE_IMGTYPE_GRAY), last = LinedPage(2480, 3000, ZTBASE_IMGTYPE_RGB);
  Manager manager;
  for (ZtImage page : {first.get(), blank.get(), photo.get(), bits.get(), last.get()})
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager.handle, page));
  const std::string target = Scratch("mixed.pdf");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0));
  const std::vector<std::string> expected = {"1 2480x3508 jpeg", "2 600x800 jpeg", "3 700x500 jpeg", "4 640x480 ccitt",
                                             "5 2480x3000 jpeg"};
  EXPECT_EQ(expected, ImageLines(target));
  int status = -1;
  const std::string check = RunCommand("qpdf --check " + target, &status);
  EXPECT_EQ(0, status) << check;
}

TEST(OcrManager, AnEmptyListWritesNoDocument) {
  Manager manager;
  const std::string target = Scratch("empty.ofd");
  std::ofstream(target) << "stored pages";
  EXPECT_EQ(ZTIMGPROC_ERR_OCR, ZtImgProc_ImageListOCRToFile(manager.handle, 0, target.c_str(), 0, 0));
  EXPECT_EQ("stored pages", Content(target));
  const std::string absent = Scratch("absent.pdf");
  EXPECT_EQ(ZTIMGPROC_ERR_OCR, ZtImgProc_ImageListOCRToFile(manager.handle, 0, absent.c_str(), 0, 0));
  EXPECT_FALSE(Exists(absent));
}

}  // namespace
