// Scan to folder: indexed names, the odd/even filter, blank batches with colour folders, multi-page files,
// and the sort order of base names.
#include <gtest/gtest.h>

#include <QDir>
#include <QComboBox>
#include <QSignalSpy>
#include <functional>
#include <map>
#include <QTranslator>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "frame/app_cfg.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "thumb/ZtImgThumb.h"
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
    window_->prepareScan(MainWindow::ScanType_AcquireInto, window_->scanCachePath());
    window_->takeSchemeParam(p);
  }
  void TearDown() override { delete window_; }
  // The scheme taken again with `change` made to it, as the next scan to folder takes it.
  void changeScheme(const std::function<void(AquireIntoSaveParam&)>& change) {
    AquireIntoSaveParam scheme = window_->schemeParam();
    change(scheme);
    window_->takeSchemeParam(scheme);
  }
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
  EXPECT_EQ(window_->schemeParam().startIndex, 9);
  changeScheme([](AquireIntoSaveParam& p) { p.startIndex = 1234; });
  arrive(1);
  EXPECT_EQ(posted[1][0].toString(), folder_ + "Scan1234.jpg");  // wider than the digits: written whole
}

TEST_F(AppScheme, OddAndEvenPages) {
  changeScheme([](AquireIntoSaveParam& p) { p.evenOdd = 1; });
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  arrive(5);
  EXPECT_EQ(posted.count(), 3);
  changeScheme([](AquireIntoSaveParam& p) { p.evenOdd = 2; });
  posted.clear();
  arrive(5);
  EXPECT_EQ(posted.count(), 2);
}

TEST_F(AppScheme, ColourFoldersBelowTheTarget) {
  changeScheme([](AquireIntoSaveParam& p) { p.subFolderByColor = true; });
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  arrive(1, ZTBASE_IMGTYPE_GRAY);
  arrive(1, ZTBASE_IMGTYPE_BINARY);
  ASSERT_EQ(posted.count(), 2);
  EXPECT_TRUE(posted[0][0].toString().startsWith(folder_ + "gray/") || posted[0][0].toString().contains("/Gr"))
      << posted[0][0].toString().toStdString();
  EXPECT_NE(posted[0][0].toString().section('/', -2, -2), posted[1][0].toString().section('/', -2, -2));
}

TEST_F(AppScheme, ThreePagesPerFileOnSevenPages) {
  changeScheme([](AquireIntoSaveParam& p) {
    p.suffix = "tif";
    p.multiFile = true;
    p.multiCustom = 1;
    p.multiPages = 3;
  });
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
  EXPECT_EQ(window_->schemeParam().startIndex, 10);
}

// A grey page: white paper, with a few lines of text marks unless it is to be blank.
ZtImage makePage(bool blank) {
  ZtImage page = mw_test::makeImage(400, 300, ZTBASE_IMGTYPE_GRAY);
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  for (unsigned y = 0; y < info.height; ++y) {
    ZtByte* row = data + static_cast<size_t>(y) * info.widthStep;
    for (unsigned x = 0; x < info.width; ++x) {
      const bool mark = !blank && y >= 80 && y < 220 && (y % 30) < 12 && x >= 60 && x < 340 && (x % 25) < 16;
      row[x] = mark ? 20 : 250;
    }
  }
  return page;
}

// Pages split at blank pages into batch folders, each with its colour folder: text, blank | text, text,
// blank, blank | text, and a colour page of the last batch in its own colour folder.
TEST_F(AppScheme, BlankPagesEndBatchesAndColourFoldersLieBelowThem) {
  changeScheme([](AquireIntoSaveParam& p) {
    p.subFolderByBlank = true;
    p.subFolderByColor = true;
  });
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  for (bool blank : {false, true, false, false, true, true, false}) {
    ZtImage page = makePage(blank);
    window_->on_newImage(page);
    ZtBase_DestroyImage(page);
  }
  ZtImage colour = mw_test::makeImage(40, 30, ZTBASE_IMGTYPE_RGB);
  window_->on_newImage(colour);
  ZtBase_DestroyImage(colour);
  ASSERT_EQ(posted.count(), 8);
  const QString grey = MainWindow::colourFolderName(ZTBASE_IMGTYPE_GRAY);
  const QString rgb = MainWindow::colourFolderName(ZTBASE_IMGTYPE_RGB);
  const char* batch[] = {"batch1", "batch1", "batch2", "batch2", "batch2", "batch2", "batch3"};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(posted[i][0].toString().section('/', 0, -2).toStdString(), (folder_ + batch[i] + "/" + grey).toStdString());
  EXPECT_EQ(posted[7][0].toString().section('/', 0, -2).toStdString(), (folder_ + "batch3/" + rgb).toStdString());
  // One running index across the folders.
  EXPECT_TRUE(posted[0][0].toString().endsWith("/Scan007.jpg"));
  EXPECT_TRUE(posted[7][0].toString().endsWith("/Scan014.jpg"));
}

// The colour folders are named in the interface language.
TEST(AppSchemeRules, ColourFolderNamesInEveryLanguage) {
  struct Case {
    const char* catalogue;
    const char* binary;
    const char* grey;
    const char* colour;
  } cases[] = {{"zh_EN", "Black and white", "Grayscale", "Color"},
               {"zh_CN", "黑白", "256级灰度", "24位彩色"},
               {"zh_TW", "黑白", "256級灰階", "24位元彩色"},
               {"zh_VN", "Hình ảnh đen trắng", "256 Cấp độ xám", "24 Màu bit"}};
  for (const Case& c : cases) {
    QTranslator language;
    ASSERT_TRUE(language.load(QString(":translation/Scanner_%1.qm").arg(c.catalogue)));
    QCoreApplication::installTranslator(&language);
    EXPECT_EQ(MainWindow::colourFolderName(ZTBASE_IMGTYPE_BINARY).toStdString(), c.binary) << c.catalogue;
    EXPECT_EQ(MainWindow::colourFolderName(ZTBASE_IMGTYPE_GRAY).toStdString(), c.grey) << c.catalogue;
    EXPECT_EQ(MainWindow::colourFolderName(ZTBASE_IMGTYPE_RGB).toStdString(), c.colour) << c.catalogue;
    EXPECT_EQ(MainWindow::colourFolderName(ZTBASE_IMGTYPE_BGRA).toStdString(), c.colour) << c.catalogue;
    QCoreApplication::removeTranslator(&language);
  }
}

TEST_F(AppScheme, ThreePagesPerFileReadByOutsideReaders) {
  for (const char* suffix : {"tif", "pdf"}) {
    SCOPED_TRACE(suffix);
    folder_ = QString::fromStdString(app_test::freshFolder(std::string("multi-") + suffix));
    AquireIntoSaveParam p = window_->schemeParam();
    p.aquireIntoPath = folder_;
    p.startIndex = 1;
    p.suffix = suffix;
    p.multiFile = true;
    p.multiCustom = 1;
    p.multiPages = 3;
    window_->takeSchemeParam(p);
    QSignalSpy posted(window_, &MainWindow::post_new_image);
    QSignalSpy previews(window_, &MainWindow::preview_image);
    arrive(7);
    EXPECT_EQ(previews.count(), 5);  // the pages that did not complete a file
    window_->closeSchemeWriter();
    ASSERT_EQ(posted.count(), 3);
    const int expected[] = {3, 3, 1};
    for (int i = 0; i < 3; ++i) {
      const QString file = posted[i][0].toString();
      EXPECT_EQ(file, folder_ + QString("Scan00%1.%2").arg(i + 1).arg(suffix));
      EXPECT_EQ(mw_test::outsidePageCount(file.toStdString()), expected[i]) << file.toStdString();
    }
    EXPECT_EQ(window_->schemeParam().startIndex, 4);
  }
}

// An insert scan before the third of Scan001..Scan003: after the last No the inserted pages take the
// names from Scan003 on, the old Scan003 becomes Scan005, the list keeps its order and the scheme
// stores 6 as its next index.
TEST_F(AppScheme, InsertedPagesTakeTheNamesBehindThem) {
  changeScheme([](AquireIntoSaveParam& p) { p.startIndex = 1; });
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  std::map<QString, std::string> content;  // file bytes of each page by its first name
  auto arriveNoise = [&](unsigned seed) {
    ZtImage page = mw_test::makeNoiseImage(60, 40, ZTBASE_IMGTYPE_GRAY, seed);
    window_->on_newImage(page);  // on the GUI thread the page is listed at once
    ZtBase_DestroyImage(page);
    const QString file = posted.last()[0].toString();
    content[file] = app_test::readFile(file.toStdString());
  };
  for (unsigned seed : {1u, 2u, 3u}) arriveNoise(seed);
  ASSERT_EQ(thumbFileNames(window_->imageThumb()),
            QStringList({folder_ + "Scan001.jpg", folder_ + "Scan002.jpg", folder_ + "Scan003.jpg"}));
  EXPECT_EQ(window_->schemeParam().startIndex, 4);

  // Insert from scanner, "Before current page" with the third page current.
  window_->prepareScan(MainWindow::ScanType_InsertScanInto, window_->scanCachePath(),
                       MainWindow::insertScanPosition(1, 3, 2));
  window_->takeSchemeParam(window_->schemeParam());
  arriveNoise(4);
  arriveNoise(5);
  const QString p = posted[3][0].toString(), q = posted[4][0].toString();
  EXPECT_EQ(window_->insertScanFiles(), QStringList({p, q}));  // still under their uuid names
  EXPECT_EQ(window_->schemeParam().startIndex, 4);

  mw_test::BoxAnswerer answerer(QMessageBox::No);
  window_->on_scanFinishEvent();
  QStringList expected;
  for (int i = 1; i <= 5; ++i) expected << folder_ + QString("Scan00%1.jpg").arg(i);
  EXPECT_EQ(thumbFileNames(window_->imageThumb()), expected);
  const std::string pages[] = {content[expected[0]], content[expected[1]], content[p], content[q],
                               content[folder_ + "Scan003.jpg"]};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(app_test::readFile(expected[i].toStdString()), pages[i]) << i;
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 5);
  EXPECT_TRUE(window_->insertScanFiles().isEmpty());
  EXPECT_EQ(window_->schemeParam().startIndex, 6);
  const QString scheme = window_->acquireIntoCfgBox()->currentText();
  EXPECT_EQ(getCfgValue(scheme.toLocal8Bit().constData(), "startIndex", -1), 6);
}

// Scan001..Scan003 moved in the list to Scan003, Scan001, Scan002: the names are handed out again in
// list order, so each item's file now carries the name of its place; a list in order is left alone.
TEST_F(AppScheme, NamesFollowTheListOrderAfterAMove) {
  changeScheme([](AquireIntoSaveParam& p) { p.startIndex = 1; });
  QSignalSpy posted(window_, &MainWindow::post_new_image);
  QStringList names;
  std::map<QString, std::string> content;
  for (unsigned seed : {1u, 2u, 3u}) {
    ZtImage page = mw_test::makeNoiseImage(60, 40, ZTBASE_IMGTYPE_GRAY, seed);
    window_->on_newImage(page);
    ZtBase_DestroyImage(page);
    names << posted.last()[0].toString();
    content[names.last()] = app_test::readFile(names.last().toStdString());
  }
  const QString scheme = window_->acquireIntoCfgBox()->currentText();
  saveCfgValue(scheme.toLocal8Bit().constData(), "startIndex", 77);
  window_->updateLocalFileName();  // already in order: no rename, nothing stored
  EXPECT_EQ(thumbFileNames(window_->imageThumb()), names);
  EXPECT_EQ(getCfgValue(scheme.toLocal8Bit().constData(), "startIndex", -1), 77);

  ASSERT_EQ(window_->imageThumb()->moveItemsTo({names[2]}, 0), 0u);
  window_->updateLocalFileName();
  EXPECT_EQ(thumbFileNames(window_->imageThumb()), names);
  const std::string moved[] = {content[names[2]], content[names[0]], content[names[1]]};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(app_test::readFile(names[i].toStdString()), moved[i]) << i;
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(getCfgValue(scheme.toLocal8Bit().constData(), "startIndex", -1), 4);
}

TEST(AppSchemeRules, BaseNamesSortByLengthThenText) {
  QStringList names = {"Scan10", "Scan9", "Scan11", "Scan009"};
  std::sort(names.begin(), names.end(), Greater);
  EXPECT_EQ(names, QStringList({"Scan9", "Scan10", "Scan11", "Scan009"}));
}

}  // namespace
