// The OCR manager keeps its own copies of pages, writes nothing while no recognition engine is
// linked, and never writes a document for an empty list.
#include <gtest/gtest.h>

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "ZtImgProc.h"
#include "page_drawing.h"

using namespace drawing;

namespace {

// A scratch folder removed with its files when the tests end.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    char tmpl[] = "/tmp/imgproc-ocrXXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made ? made : "";
  }
  ~ScratchDir() {
    if (!path.empty())
      nftw(
          path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
          FTW_DEPTH | FTW_PHYS);
  }
};

std::string Scratch(const std::string& name) {
  static ScratchDir dir;
  return dir.path + "/" + name;
}

std::string Content(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OcrManager, PagesAreCopiedAndNothingIsWritten) {
  ZtImgProcOCRMgr__* manager = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_CreateOCRMgr(1, &manager));
  for (int i = 0; i < 3; ++i) {
    ZtImage page = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_CreateImage(200, 100, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, &page));
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_AddToImageOCRList(manager, page));
    ZtBase_DestroyImage(page);  // as the callers do right after the call
  }
  // The stored file (a page kept as TIFF under the document's name) must stay as it is.
  const std::string target = Scratch("scan.pdf");
  std::ofstream(target) << "stored pages";
  // Reading the copies after the callers' images are gone: AddressSanitizer would catch a borrowed page.
  EXPECT_EQ(ZTIMGPROC_ERR_OCRINIT, ZtImgProc_ImageListOCRToFile(manager, 0, target.c_str(), 0, 0));
  EXPECT_EQ("stored pages", Content(target));
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgProc_ImageListOCRToFile(manager, 0, Scratch("scan.txt").c_str(), 0, 0));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgProc_DestroyOCRMgr(manager));
}

TEST(OcrManager, AnEmptyListWritesNoDocument) {
  ZtImgProcOCRMgr__* manager = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_CreateOCRMgr(0, &manager));
  const std::string target = Scratch("empty.ofd");
  std::ofstream(target) << "stored pages";
  EXPECT_EQ(ZTIMGPROC_ERR_OCR, ZtImgProc_ImageListOCRToFile(manager, 0, target.c_str(), 0, 0));
  EXPECT_EQ("stored pages", Content(target));
  const std::string absent = Scratch("absent.pdf");
  EXPECT_EQ(ZTIMGPROC_ERR_OCR, ZtImgProc_ImageListOCRToFile(manager, 0, absent.c_str(), 0, 0));
  struct stat st;
  EXPECT_NE(0, stat(absent.c_str(), &st));
  ZtImgProc_DestroyOCRMgr(manager);
}

TEST(OcrManager, SinglePagesAndArguments) {
  ZtImgProcOCRMgr__* manager = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgProc_CreateOCRMgr(0, &manager));
  ImagePtr page = NewPage(50, 50, ZTBASE_IMGTYPE_RGB, 300, Colour{255, 255, 255});
  for (const char* name : {"one.pdf", "one.OFD", "one.rtf"}) {
    const std::string path = Scratch(name);
    EXPECT_EQ(ZTIMGPROC_ERR_OCRINIT, ZtImgProc_ImageOCRToFile(manager, page.get(), 0, path.c_str())) << name;
    struct stat st;
    EXPECT_NE(0, stat(path.c_str(), &st)) << name << " is not written";
  }
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgProc_ImageOCRToFile(manager, page.get(), 0, Scratch("one.doc").c_str()));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageOCRToFile(manager, nullptr, 0, "a.pdf"));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageOCRToFile(nullptr, page.get(), 0, "a.pdf"));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageOCRToFile(manager, page.get(), 0, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_AddToImageOCRList(manager, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_AddToImageOCRList(nullptr, page.get()));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_ImageListOCRToFile(nullptr, 0, "a.pdf", 0, 0));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_CreateOCRMgr(0, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgProc_DestroyOCRMgr(nullptr));
  ZtImgProc_DestroyOCRMgr(manager);
}

}  // namespace
