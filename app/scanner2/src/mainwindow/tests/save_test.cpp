// Save in place: a temporary twin renamed over the original only when whole, TIFF compression kept (or
// made to fit), inch unit and dpi kept; a failed save leaves the original byte for byte.
#include <gtest/gtest.h>

#include <QDir>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "save_test_util.h"

namespace {

// Calls MainWindow's static save functions directly, with no window created: saveInPlace for whole
// saves, fittingTiffCompression and tiffCompressionFor for the choice of compression code. The
// saving cases first put an original into a fresh folder and save a page over it. They then judge
// the result from the disk, through tiffinfo or a byte comparison.
TEST(AppSave, InPlaceTiffKeepsG4InchAndDpi) {
  const std::string folder = app_test::freshFolder("save");
  const std::string file = folder + "page.tif";
  ZtImage page = mw_test::makeImage(320, 200, ZTBASE_IMGTYPE_BINARY);
  ZtBase_SetImageDpi(page, 300, 200);
  // 118 dots per centimetre is about 300 per inch both ways, so the 200 expected below can only
  // come from the page's own dpi.
  save_test::writeTiffPerCentimetre(QString::fromStdString(file), page, 4);
  ASSERT_EQ(MainWindow::saveInPlace(page, QString::fromStdString(file)), 0u);
  const std::string info = save_test::tiffInfo(QString::fromStdString(file));
  EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
  EXPECT_NE(info.find("Resolution: 300, 200 pixels/inch"), std::string::npos) << info;
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no twin left
  ZtBase_DestroyImage(page);
}

TEST(AppSave, AKeptCompressionThatNoLongerFitsBecomesLzw) {
  // Code 4 (Group 4) holds only bilevel pages and 7 (JPEG) needs grey or colour; a misfit turns
  // into 5 (LZW).
  EXPECT_EQ(MainWindow::fittingTiffCompression(4, ZTBASE_IMGTYPE_GRAY), 5u);
  EXPECT_EQ(MainWindow::fittingTiffCompression(7, ZTBASE_IMGTYPE_BINARY), 5u);
  EXPECT_EQ(MainWindow::fittingTiffCompression(4, ZTBASE_IMGTYPE_BINARY), 4u);
  EXPECT_EQ(MainWindow::fittingTiffCompression(7, ZTBASE_IMGTYPE_RGB), 7u);
  const std::string file = app_test::freshFolder("save") + "grey.tif";
  ZtImage bits = mw_test::makeImage(64, 64, ZTBASE_IMGTYPE_BINARY);
  save_test::writeTiffPerCentimetre(QString::fromStdString(file), bits, 4);
  ZtImage grey = mw_test::makeImage(64, 64, ZTBASE_IMGTYPE_GRAY);
  ASSERT_EQ(MainWindow::saveInPlace(grey, QString::fromStdString(file)), 0u);
  EXPECT_NE(save_test::tiffInfo(QString::fromStdString(file)).find("Compression Scheme: LZW"), std::string::npos);
  ZtBase_DestroyImage(bits);
  ZtBase_DestroyImage(grey);
}

TEST(AppSave, TiffRuleForTheSaveSettings) {
  struct Case {
    unsigned type;
    // A binary page follows bw, a grey or RGB page clr: 0 gives 1 (none), 1 gives 5, and 2 gives 4
    // for bw but 7 for clr. In each row the other setting would give a different code, so mixing
    // them up fails.
    int bw, clr;
    ZtUInt code;
  } cases[] = {{ZTBASE_IMGTYPE_BINARY, 1, 2, 5}, {ZTBASE_IMGTYPE_BINARY, 2, 1, 4}, {ZTBASE_IMGTYPE_BINARY, 0, 1, 1},
               {ZTBASE_IMGTYPE_RGB, 2, 1, 5},    {ZTBASE_IMGTYPE_GRAY, 1, 2, 7},   {ZTBASE_IMGTYPE_RGB, 1, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(MainWindow::tiffCompressionFor(c.type, c.bw, c.clr), c.code);
}

TEST(AppSave, AFailedSaveLeavesTheOriginalUntouched) {
  // This probe is a temporary, so the old limit is back before the original is written.
  if (!save_test::FileSizeLimit(64 * 1024).active()) GTEST_SKIP() << "no file-size limit can be set here";
  const std::string folder = app_test::freshFolder("save");
  const std::string file = folder + "big.png";
  ZtImage small = mw_test::makeImage(16, 16);
  ASSERT_EQ(ZtImgFmt_SaveImage(small, 0, nullptr, file.c_str()), 0u);
  const std::string before = app_test::readFile(file);
  // A file-size limit makes the write of the larger page fail half way.
  ZtImage large = save_test::noisePage(1500, 1500);
  ZtResult result;
  {
    // The page has 1500 * 1500 * 3 = 6,750,000 bytes of noise against 65,536 allowed. The block
    // confines the limit to the save.
    save_test::FileSizeLimit limit(64 * 1024);
    result = MainWindow::saveInPlace(large, QString::fromStdString(file));
  }
  EXPECT_NE(result, 0u);
  EXPECT_EQ(app_test::readFile(file), before);
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
  ZtBase_DestroyImage(small);
  ZtBase_DestroyImage(large);
}

}  // namespace
