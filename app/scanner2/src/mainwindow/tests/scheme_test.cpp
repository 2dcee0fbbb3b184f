// Scan to folder: indexed names, the odd/even filter, blank batches with colour folders, multi-page files,
// and the sort order of base names.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

class AppScheme : public ::testing::Test {
 protected:
  void SetUp() override {
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
    folder_ = QString::fromStdString(app_test::freshFolder("into"));
    AquireIntoSaveParam p;
    p.aquireIntoPath = folder_;
    p.namePrefix = "Scan";
    p.digits = 3;
    p.startIndex = 7;
    p.suffix = "jpg";
    window_->m_scanType = MainWindow::ScanType_AcquireInto;
    window_->m_scanInsertPos = -1;
    window_->takeSchemeParam(p);
  }
  void TearDown() override { delete window_; }
  void arrive(int pages, unsigned type = ZTBASE_IMGTYPE_GRAY) {
    for (int i = 0; i < pages; ++i) {
      ZtImage page = mw_test::makeImage(40, 30, type);
      window_->on_newImage(page);
      ZtBase_DestroyImage(page);
    }
  }
  MainWindow* window_ = nullptr;
  QString folder_;
};

TEST_F(AppScheme, IndexedNamesSkipTakenFiles) {
  app_test::writeFile((folder_ + "Scan007.jpg").toStdString(), "taken");
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  arrive(1);
  ASSERT_EQ(posted.count(), 1);
  EXPECT_EQ(posted[0][0].toString(), folder_ + "Scan008.jpg");
  EXPECT_EQ(window_->m_aquireIntoSaveParam.startIndex, 9);
  window_->m_aquireIntoSaveParam.startIndex = 1234;
  arrive(1);
  EXPECT_EQ(posted[1][0].toString(), folder_ + "Scan1234.jpg");  // wider than the digits: written whole
}

TEST_F(AppScheme, OddAndEvenPages) {
  window_->m_aquireIntoSaveParam.evenOdd = 1;
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  arrive(5);
  EXPECT_EQ(posted.count(), 3);
  window_->takeSchemeParam(window_->m_aquireIntoSaveParam);
  window_->m_aquireIntoSaveParam.evenOdd = 2;
  posted.clear();
  arrive(5);
  EXPECT_EQ(posted.count(), 2);
}

TEST_F(AppScheme, ColourFoldersBelowTheTarget) {
  window_->m_aquireIntoSaveParam.subFolderByColor = true;
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  arrive(1, ZTBASE_IMGTYPE_GRAY);
  arrive(1, ZTBASE_IMGTYPE_BINARY);
  ASSERT_EQ(posted.count(), 2);
  EXPECT_TRUE(posted[0][0].toString().startsWith(folder_ + "gray/") || posted[0][0].toString().contains("/Gr"))
      << posted[0][0].toString().toStdString();
  EXPECT_NE(posted[0][0].toString().section('/', -2, -2), posted[1][0].toString().section('/', -2, -2));
}

TEST_F(AppScheme, ThreePagesPerFileOnSevenPages) {
  window_->m_aquireIntoSaveParam.suffix = "tif";
  window_->m_aquireIntoSaveParam.multiFile = true;
  window_->m_aquireIntoSaveParam.multiCustom = 1;
  window_->m_aquireIntoSaveParam.multiPages = 3;
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  arrive(7);
  EXPECT_EQ(posted.count(), 2);
  window_->closeSchemeWriter();  // the end of the scan hands on the open file
  ASSERT_EQ(posted.count(), 3);
  const int expected[] = {3, 3, 1};
  for (int i = 0; i < 3; ++i) {
    ZtImgFmtReader__* reader = nullptr;
    ASSERT_EQ(ZtImgFmt_OpenImageReader(posted[i][0].toString().toUtf8().constData(), 0, &reader), 0u);
    ZtUInt count = 0;
    ZtImgFmt_GetImagePageCount(reader, &count);
    ZtImgFmt_CloseImageReader(reader);
    EXPECT_EQ(static_cast<int>(count), expected[i]);
  }
  EXPECT_EQ(posted[0][0].toString(), folder_ + "Scan007.tif");
  EXPECT_EQ(window_->m_aquireIntoSaveParam.startIndex, 10);
}

TEST(AppSchemeRules, BaseNamesSortByLengthThenText) {
  QStringList names = {"Scan10", "Scan9", "Scan11", "Scan009"};
  std::sort(names.begin(), names.end(), Greater);
  EXPECT_EQ(names, QStringList({"Scan9", "Scan10", "Scan11", "Scan009"}));
}

}  // namespace
