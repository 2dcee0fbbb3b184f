// Save in place: a temporary twin renamed over the original only when whole, TIFF compression kept (or
// made to fit), inch unit and dpi kept; a failed save leaves the original byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

std::string tiffInfo(const std::string& file) {
  std::string out;
  FILE* pipe = popen(("tiffinfo '" + file + "' 2>/dev/null").c_str(), "r");
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe)) out += line;
  if (pipe) pclose(pipe);
  return out;
}

void writeTiff(const std::string& file, ZtImage page, ZtUInt compression) {
  ZtImgFmtTiffWriter__* writer = nullptr;
  ASSERT_EQ(ZtImgFmt_OpenTiffWriter(file.c_str(), &writer), 0u);
  const ZtImgFmtTiffOptions options{compression, 80, 3, 118.0f, 118.0f};  // per centimetre
  ASSERT_EQ(ZtImgFmt_SaveImageToTiffWriter(writer, page, &options), 0u);
  ASSERT_EQ(ZtImgFmt_CloseTiffWriter(writer), 0u);
}

TEST(AppSave, InPlaceTiffKeepsG4InchAndDpi) {
  const std::string folder = app_test::freshFolder("save");
  const std::string file = folder + "page.tif";
  ZtImage page = mw_test::makeImage(320, 200, ZTBASE_IMGTYPE_BINARY);
  ZtBase_SetImageDpi(page, 300, 200);
  writeTiff(file, page, 4);
  ASSERT_EQ(MainWindow::saveInPlace(page, QString::fromStdString(file)), 0u);
  const std::string info = tiffInfo(file);
  EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
  EXPECT_NE(info.find("Resolution: 300, 200 pixels/inch"), std::string::npos) << info;
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no twin left
  ZtBase_DestroyImage(page);
}

TEST(AppSave, AKeptCompressionThatNoLongerFitsBecomesLzw) {
  EXPECT_EQ(MainWindow::fittingTiffCompression(4, ZTBASE_IMGTYPE_GRAY), 5u);
  EXPECT_EQ(MainWindow::fittingTiffCompression(7, ZTBASE_IMGTYPE_BINARY), 5u);
  EXPECT_EQ(MainWindow::fittingTiffCompression(4, ZTBASE_IMGTYPE_BINARY), 4u);
  EXPECT_EQ(MainWindow::fittingTiffCompression(7, ZTBASE_IMGTYPE_RGB), 7u);
  const std::string file = app_test::freshFolder("save") + "grey.tif";
  ZtImage bits = mw_test::makeImage(64, 64, ZTBASE_IMGTYPE_BINARY);
  writeTiff(file, bits, 4);
  ZtImage grey = mw_test::makeImage(64, 64, ZTBASE_IMGTYPE_GRAY);
  ASSERT_EQ(MainWindow::saveInPlace(grey, QString::fromStdString(file)), 0u);
  EXPECT_NE(tiffInfo(file).find("Compression Scheme: LZW"), std::string::npos);
  ZtBase_DestroyImage(bits);
  ZtBase_DestroyImage(grey);
}

TEST(AppSave, TiffRuleForTheSaveSettings) {
  struct Case {
    unsigned type;
    int bw, clr;
    ZtUInt code;
  } cases[] = {{ZTBASE_IMGTYPE_BINARY, 1, 2, 5}, {ZTBASE_IMGTYPE_BINARY, 2, 1, 4}, {ZTBASE_IMGTYPE_BINARY, 0, 1, 1},
               {ZTBASE_IMGTYPE_RGB, 2, 1, 5},    {ZTBASE_IMGTYPE_GRAY, 1, 2, 7},   {ZTBASE_IMGTYPE_RGB, 1, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(MainWindow::tiffCompressionFor(c.type, c.bw, c.clr), c.code);
}

TEST(AppSave, AFailedSaveLeavesTheOriginalUntouched) {
  const std::string folder = app_test::freshFolder("save");
  const std::string file = folder + "big.png";
  ZtImage small = mw_test::makeImage(16, 16);
  ASSERT_EQ(ZtImgFmt_SaveImage(small, 0, nullptr, file.c_str()), 0u);
  const std::string before = app_test::readFile(file);
  // A file-size limit makes the write of the larger page fail half way.
  ZtImage large = mw_test::makeImage(1500, 1500, ZTBASE_IMGTYPE_RGB);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(large, &data);
  for (size_t i = 0; i < 1500u * 1500u * 3u; ++i) data[i] = static_cast<ZtByte>((i * 2654435761u) >> 13);
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  const ZtResult result = MainWindow::saveInPlace(large, QString::fromStdString(file));
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(result, 0u);
  EXPECT_EQ(app_test::readFile(file), before);
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
  ZtBase_DestroyImage(small);
  ZtBase_DestroyImage(large);
}

}  // namespace
