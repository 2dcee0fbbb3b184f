// The page list in the main window: the real list in the dock, files added to it shown in the viewer, and
// the action states of a window with several pages and with a multi-page file.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QTranslator>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "dialogs/dialog_clrcache.h"
#include "frame/ZtLineEdit.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "thumb/ZtImgThumb.h"
#include "ui_mainwindow.h"

namespace {

class AppMainWindowThumb : public ::testing::Test {
 protected:
  void SetUp() override {
    mw_test::BoxAnswerer answerer;  // a missing scanner is told in a box at start
    window_ = new MainWindow("english", nullptr);
    folder_ = QString::fromStdString(app_test::freshFolder("pages"));
  }
  void TearDown() override { delete window_; }

  // A PNG page of w x h; its path.
  QString writePage(const QString& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(40, 120, 200));
    const QString path = folder_ + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  // A TIFF of `pages` pages of w x h through the image-file library; its path.
  QString writeTiff(const QString& name, int pages, unsigned w, unsigned h) {
    const QString path = folder_ + name;
    ZtImgFmtWriter__* writer = nullptr;
    EXPECT_EQ(ZtImgFmt_OpenImageWriter(path.toUtf8().constData(), 0, &writer), 0u);
    for (int i = 0; i < pages; ++i) {
      ZtImage page = mw_test::makeImage(w, h);
      EXPECT_EQ(ZtImgFmt_SaveImageToWriter(writer, page, nullptr), 0u);
      ZtBase_DestroyImage(page);
    }
    EXPECT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
    return path;
  }
  QSize shownSize() const {
    ZtImage image = nullptr;
    ZtImageInfo info{};
    if (window_->imageView()->getImage(&image) != ZTBASE_ERR_OK || !image || ZtBase_GetImageInfo(image, &info) != 0)
      return QSize();
    return QSize(static_cast<int>(info.width), static_cast<int>(info.height));
  }

  MainWindow* window_ = nullptr;
  QString folder_;
};

TEST_F(AppMainWindowThumb, ThePageListIsTheListWidgetInTheDock) {
  ZtImgThumb* thumb = window_->imageThumb();
  ASSERT_NE(thumb, nullptr);
  EXPECT_TRUE(thumb->inherits("ZtImgThumb"));
  QDockWidget* dock = window_->form()->dockWidget;
  EXPECT_EQ(dock->widget(), thumb);
  EXPECT_EQ(dock->minimumWidth(), 200);
  ASSERT_NE(dock->titleBarWidget(), nullptr);
  EXPECT_TRUE(dock->titleBarWidget()->isHidden());
  int count = -1;
  EXPECT_EQ(thumb->getItemCount(&count), 0u);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(thumb->acceptDrops());  // idle
  // The settings the window gave the new list stand: a setter asked again for the same value agrees.
  EXPECT_EQ(thumb->setType(ZtImgThumb::VerticalStrip), 0u);
  EXPECT_EQ(thumb->setItemSize(120), 0u);
}

TEST_F(AppMainWindowThumb, AddedFilesAreListedAndTheCurrentItemDrivesTheViewer) {
  const QString a = writePage("a.png", 64, 48);
  const QString b = writePage("b.png", 30, 90);
  ZtImgThumb* thumb = window_->imageThumb();
  ASSERT_EQ(thumb->addItems({a, b}, true), 0u);

  int count = 0;
  thumb->getItemCount(&count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(window_->currentIndex(), 1);  // the last added file is current
  EXPECT_EQ(window_->currentFile(), b);
  EXPECT_EQ(window_->pagesInFile(), 1);
  EXPECT_EQ(window_->pageInFile(), 0);
  EXPECT_EQ(shownSize(), QSize(30, 90));
  EXPECT_TRUE(window_->form()->act_first->isEnabled());
  EXPECT_FALSE(window_->form()->act_next->isEnabled());
  EXPECT_TRUE(window_->form()->act_closeAll->isEnabled());
  EXPECT_TRUE(window_->form()->act_deleteFile->isEnabled());  // the current item is the selected one

  window_->on_act_first_triggered();
  EXPECT_EQ(window_->currentIndex(), 0);
  EXPECT_EQ(window_->currentFile(), a);
  EXPECT_EQ(shownSize(), QSize(64, 48));
  EXPECT_FALSE(window_->form()->act_first->isEnabled());
  EXPECT_TRUE(window_->form()->act_next->isEnabled());

  // Emptying the list empties the viewer.
  thumb->removeAllItems(ZtImgThumb::RemoveFromList);
  EXPECT_EQ(window_->currentIndex(), -1);
  EXPECT_TRUE(shownSize().isEmpty());
  EXPECT_FALSE(window_->form()->act_closeAll->isEnabled());
  EXPECT_TRUE(QFileInfo::exists(a));  // the files stay
}

// The action states with real list contents: several single-page files, and a multi-page file.
TEST_F(AppMainWindowThumb, ActionStatesOfSeveralPagesAndAMultiPageFile) {
  Ui::MainWindow* ui = window_->form();
  ZtImgThumb* thumb = window_->imageThumb();
  ASSERT_EQ(thumb->addItems({writePage("p0.png", 20, 20), writePage("p1.png", 20, 20), writePage("p2.png", 20, 20)},
                            false),
            0u);
  thumb->setCurrItem(1);
  ASSERT_EQ(window_->currentIndex(), 1);
  struct Row {
    QAction* action;
    bool enabled;
  };
  const Row several[] = {{ui->act_previous, true}, {ui->act_next, true},      {ui->act_first, true},
                         {ui->act_last, true},     {ui->act_openPageNum, true}, {ui->act_Export, true},
                         {ui->act_sortPages, true}, {ui->act_multiRotate, true}, {ui->act_closeFile, true},
                         {ui->act_save, true},     {ui->act_fullscreen, true},  {ui->act_previousPage, false},
                         {ui->act_nextPage, false}};
  for (const Row& row : several)
    EXPECT_EQ(row.action->isEnabled(), row.enabled) << "several: " << row.action->objectName().toStdString();
  EXPECT_TRUE(window_->moveToAction()->isEnabled());
  EXPECT_FALSE(ui->toolBar->actions()[18]->isVisible());

  const QString tiff = writeTiff("three.tif", 3, 50, 40);
  ASSERT_EQ(thumb->addItem(tiff, true), 0u);
  ASSERT_EQ(window_->currentFile(), tiff);
  EXPECT_EQ(window_->pagesInFile(), 3);
  EXPECT_EQ(window_->pageBox()->text(), "1/3");
  window_->on_act_nextPage_triggered();
  EXPECT_EQ(window_->pageInFile(), 1);
  const Row multi[] = {{ui->act_previousPage, true}, {ui->act_nextPage, true}, {ui->act_firstPage, true},
                       {ui->act_lastPage, true},     {ui->act_save, false},    {ui->act_90Left, false},
                       {ui->act_multiRotate, false}, {ui->act_imageEdit, false}, {ui->act_saveAs, true}};
  for (const Row& row : multi)
    EXPECT_EQ(row.action->isEnabled(), row.enabled) << "multi-page: " << row.action->objectName().toStdString();
  EXPECT_TRUE(ui->menu_multiPages->isEnabled());
  EXPECT_EQ(window_->pageBox()->text(), "2/3");
  EXPECT_TRUE(ui->toolBar->actions()[18]->isVisible());

  // During a scan the list takes no drops and the list commands rest.
  window_->setScanning(true);
  window_->updateActionStatus();
  EXPECT_FALSE(thumb->acceptDrops());
  EXPECT_FALSE(ui->act_closeAll->isEnabled());
  EXPECT_FALSE(ui->act_nextPage->isEnabled());
  window_->setScanning(false);
  window_->updateActionStatus();
  EXPECT_TRUE(thumb->acceptDrops());
}

// A listed page that still lies only in the cache folder makes the close ask about unsaved pictures; No
// keeps the window, the page and this run's folder.
TEST_F(AppMainWindowThumb, CloseAsksAboutAListedPageOfTheCache) {
  const QString runFolder = Dialog_ClrCache::getCachePath() + window_->runId() + "/";
  ASSERT_TRUE(QDir().mkpath(runFolder));
  QImage image(20, 20, QImage::Format_RGB888);
  image.fill(Qt::gray);
  const QString page = runFolder + "page.jpg";
  ASSERT_TRUE(image.save(page, "JPG"));
  ASSERT_EQ(window_->imageThumb()->addItem(page, false), 0u);
  {
    mw_test::BoxAnswerer answerer(QMessageBox::No);
    EXPECT_FALSE(window_->close());
    EXPECT_EQ(answerer.texts, QStringList({"There are pictures that have not been saved.\nAre you sure to close?"}));
  }
  EXPECT_TRUE(QFileInfo::exists(page));
  {
    mw_test::BoxAnswerer answerer(QMessageBox::Yes);
    EXPECT_TRUE(window_->close());
  }
  EXPECT_FALSE(QFileInfo::exists(runFolder));
}

// The window as a user sees it with pages listed; MW_SHOT_DIR keeps the grab as mainwindow_pages.png.
TEST_F(AppMainWindowThumb, ScreenshotWithListedPages) {
  QStringList pages;
  for (int i = 0; i < 8; ++i) {
    QImage page(210 * 3, 297 * 3, QImage::Format_RGB888);
    page.fill(Qt::white);
    for (int y = 60; y < page.height() - 60; y += 40)
      for (int x = 50; x < page.width() - 50 - 60 * (y / 40 % 3); ++x) page.setPixelColor(x, y, QColor(30, 30, 30 + 25 * i));
    const QString path = folder_ + QString("page%1.png").arg(i);
    ASSERT_TRUE(page.save(path, "PNG"));
    pages << path;
  }
  window_->resize(950, 720);
  window_->show();
  ASSERT_EQ(window_->imageThumb()->addItems(pages, true), 0u);
  // The last page added becomes the current one once the list has told the window.
  EXPECT_TRUE(mw_test::waitFor([this] { return window_->currentIndex() == 7; }, 10000)) << window_->currentIndex();
  const QImage shot = window_->grab().toImage();
  if (const char* dir = getenv("MW_SHOT_DIR")) {
    EXPECT_TRUE(shot.save(QString(dir) + "/mainwindow_pages.png"));
  }
}

}  // namespace
