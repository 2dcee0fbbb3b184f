// Page commands and the page box over a three-page TIFF, bar toggles, and the image-information texts.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <functional>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "frame/ZtLineEdit.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "ui_mainwindow.h"

namespace {

class AppView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
    file_ = app_test::freshFolder("view") + "three.tif";
    ZtImgFmtWriter__* writer = nullptr;
    ASSERT_EQ(ZtImgFmt_OpenImageWriter(file_.c_str(), 0, &writer), 0u);
    for (unsigned width : {100u, 200u, 300u}) {
      ZtImage page = mw_test::makeImage(width, 50);
      const ZtImgFmtSaveInfo options{80, 5, 80};
      ZtImgFmt_SaveImageToWriter(writer, page, &options);
      ZtBase_DestroyImage(page);
    }
    ASSERT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
    window_->m_currIndex = 0;
    window_->m_currFilePath = QString::fromStdString(file_);
    window_->m_multiPageCount = window_->getMultiPageCount();
    window_->m_multiIndex = 0;
  }
  void TearDown() override {
    delete window_;
    QCoreApplication::removeTranslator(&english_);
  }
  int shownWidth() {
    ZtImage image = nullptr;
    ZtImageInfo info{};
    if (window_->imageView()->getImage(&image) != 0 || !image) return 0;
    ZtBase_GetImageInfo(image, &info);
    return static_cast<int>(info.width);
  }
  QTranslator english_;
  MainWindow* window_ = nullptr;
  std::string file_;
};

TEST_F(AppView, PageCommandsAndThePageBox) {
  ASSERT_EQ(window_->m_multiPageCount, 3);
  window_->on_act_nextPage_triggered();
  EXPECT_EQ(window_->m_multiIndex, 1);
  EXPECT_EQ(shownWidth(), 200);
  EXPECT_EQ(window_->pageBox()->text(), "2/3");
  window_->on_act_lastPage_triggered();
  EXPECT_EQ(window_->m_multiIndex, 2);
  window_->on_act_nextPage_triggered();  // at the last page: nothing
  EXPECT_EQ(window_->m_multiIndex, 2);
  window_->on_act_firstPage_triggered();
  EXPECT_EQ(shownWidth(), 100);
  window_->on_act_previousPage_triggered();  // at the first page: nothing
  EXPECT_EQ(window_->m_multiIndex, 0);
  struct Case {
    const char* typed;
    int page;
  } cases[] = {{"3", 2}, {"0", 2}, {"abc", 2}, {"9", 2}, {"1", 0}, {"2", 1}};
  for (const Case& c : cases) {
    window_->pageBox()->setText(c.typed);
    window_->on_multiPageLineEditFinished();
    EXPECT_EQ(window_->m_multiIndex, c.page) << c.typed;
    EXPECT_EQ(window_->pageBox()->text(), QString("%1/3").arg(c.page + 1)) << c.typed;
  }
  EXPECT_EQ(window_->statusBarWidget()->sizeText(), "200*50*8");
  EXPECT_FALSE(window_->m_isModified);
}

TEST_F(AppView, BarsAndColourInformation) {
  window_->show();
  MainWindow* w = window_;
  struct Case {
    std::function<void(bool)> toggle;
    QWidget* target;
    const char* shown;
    const char* hidden;
  } cases[] = {{[w](bool on) { w->on_act_statusBar_triggered(on); }, w->ui->statusBar, "Show status bar", "Hide status bar"},
               {[w](bool on) { w->on_act_toolBar_triggered(on); }, w->ui->toolBar, "Show toolbar", "Hide toolbar"},
               {[w](bool on) { w->on_act_thumbnailBar_triggered(on); }, w->ui->dockWidget, "Show thumbnail bar",
                "Hide thumbnail bar"}};
  for (const Case& c : cases) {
    c.toggle(false);
    EXPECT_FALSE(c.target->isVisible());
    EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), c.hidden);
    c.toggle(true);
    EXPECT_TRUE(c.target->isVisible());
    EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), c.shown);
  }
  window_->on_act_colorInfo_triggered(true);
  EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), "Enable image information");
}

TEST(AppViewTexts, FileSizesAndPrintSizes) {
  struct Size {
    qint64 bytes;
    const char* text;
  } sizes[] = {{512, "512.00 B (512)"}, {1024, "1024.00 B (1,024)"}, {1025, "1.00 KB (1,025)"},
               {1572864, "1.50 MB (1,572,864)"}, {0, "0.00 B (0)"}};
  for (const Size& s : sizes) EXPECT_EQ(MainWindow::fileSizeText(s.bytes), s.text);
  EXPECT_EQ(MainWindow::printSizeText(2480, 3508, 300, 300), "21.00 x 29.70 cm, 8.27 x 11.69 inches");
  EXPECT_EQ(MainWindow::printSizeText(2480, 3508, 0, 0), "0.00 x 0.00 cm, 0.00 x 0.00 inches");
  const int bits[] = {0, 1, 8, 24, 24, 32, 32};
  for (unsigned type = 1; type <= 6; ++type) EXPECT_EQ(MainWindow::bitsPerPixel(type), bits[type]);
}

}  // namespace
