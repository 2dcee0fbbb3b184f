// Edit commands of the main window over a shown page: rotations, the adjustment, auto-crop and annotation
// dialogs, the side bar's preview and its slide, the wrap of 1-bit pages and the batch rotation's choice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <vector>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "edit/dialog_imgproc_adjust.h"
#include "edit/widget_imgproc_base.h"
#include "edit/widget_imgproc_sidebar.h"
#include "frame/app_cfg.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

// Runs `answer` on the next modal dialog of type T once it is open (from a timer, as a user would).
template <typename T>
void answerDialog(std::function<void(T*)> answer) {
  // Nothing owns the timer: it outlives this call and deletes itself after its one answer. If no
  // dialog of type T ever opens, it goes on ticking through the tests that follow.
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // With no modal window open, or one of another type, this does nothing and the next tick, 20
    // ms later, looks again.
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // Stopped before the answer runs, since an answer that spins the event loop would otherwise
      // be started a second time. Deletion is deferred because the timer is still inside its own
      // signal.
      timer->stop();
      timer->deleteLater();
      answer(dialog);
    }
  });
  timer->start();
}

// Spins the event loop until `done` holds or five seconds have passed (a loaded machine animates late).
bool waitUntil(const std::function<bool()>& done) {
  // A monotonic clock bounds the wait, so a condition that never comes true fails the test instead
  // of hanging it.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QTest::qWait(20);
  // Asked once more after the loop, so a condition that came true during the last wait still
  // counts.
  return done();
}

// OK of a dialog's button box, as the user presses it (the dialog reads its controls then).
void pressOk(QDialog* dialog) { dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

// Bytes of every row of the page (without the row padding), for comparing pages pixel for pixel.
std::vector<ZtByte> pixelsOf(ZtImage image) {
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  std::vector<ZtByte> bytes;
  // A null or unreadable page gives an empty vector. Two such pages would compare equal, so a
  // caller that relies on equality should first check that one side is not empty.
  if (!image || ZtBase_GetImageInfo(image, &info) != 0 || ZtBase_GetImageData(image, &data) != 0) return bytes;
  // Bytes that carry pixels, which may be fewer than widthStep: a row 61 pixels wide has (61 + 7)
  // / 8 = 8 bytes in 1-bit, 61 in grey and 183 in RGB. Padding is left out as its content means
  // nothing.
  const unsigned row = info.type == ZTBASE_IMGTYPE_BINARY ? (info.width + 7) / 8
                       : info.type == ZTBASE_IMGTYPE_GRAY ? info.width
                       : info.type <= ZTBASE_IMGTYPE_RGB  ? info.width * 3
                                                          : info.width * 4;
  // Rows start widthStep apart, but only `row` bytes of each are copied. The size_t cast keeps the
  // offset from being computed in 32 bits.
  for (unsigned y = 0; y < info.height; ++y)
    bytes.insert(bytes.end(), data + size_t(y) * info.widthStep, data + size_t(y) * info.widthStep + row);
  return bytes;
}

// An RGB page whose every pixel differs from its turned neighbours: (x, y, x ^ y).
ZtImage patternPage(unsigned width, unsigned height) {
  ZtImage image = mw_test::makeImage(width, height, ZTBASE_IMGTYPE_RGB);
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      ZtByte* p = data + size_t(y) * info.widthStep + x * 3;
      // Wraps past column 51 (60 * 5 = 300 becomes 44), but 5 is odd, so no two columns below 256
      // get the same value. The same holds for the rows with 3.
      p[0] = ZtByte(x * 5);
      p[1] = ZtByte(y * 3);
      p[2] = ZtByte(x ^ y);
    }
  // Different resolutions across and down, so that a turn that forgets to exchange them shows.
  ZtBase_SetImageDpi(image, 200, 300);
  return image;
}

// Gives each test a new window that shows a stored 61 x 37 page with auto-save off. The sides
// differ, so a quarter turn can be told by the width alone. page_ stays as it was made, as the
// original to compare with, while the edits go to the window's page and, when saved, to file_.
class AppEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    // Written before the window is built, so that a value left by another test is not what it
    // starts with.
    saveCfgValue("save", "autoSave", false);
    // Answers a box shown while the window is built, which would otherwise wait for a user. It
    // ends with SetUp, so boxes in the test bodies are not answered by it.
    mw_test::BoxAnswerer answerer;
    window_ = new MainWindow("english", nullptr);
    window_->resize(900, 700);
    window_->show();
    file_ = QString::fromStdString(app_test::freshFolder("edit")) + "page.png";
    page_ = patternPage(61, 37);
    ASSERT_EQ(ZtImgFmt_SaveImage(page_, 0, nullptr, file_.toUtf8().constData()), 0u);
    // Entry 0 of the list, a file of one page, at page 0: the editing actions are meant for single
    // pages.
    window_->setCurrentPage(0, file_, 1, 0);
    window_->showCurrentPage();
    ASSERT_TRUE(shown());
  }
  void TearDown() override {
    ZtBase_DestroyImage(page_);
    delete window_;
    QCoreApplication::removeTranslator(&english_);
  }
  // The handle stays the view's: the tests do not destroy it, and they ask for it again after an
  // edit instead of keeping it.
  ZtImage shown() {
    ZtImage image = nullptr;
    window_->imageView()->getImage(&image);
    return image;
  }
  // Zeroed first, so a failed query reads as width 0 and fails the comparisons.
  ZtImageInfo shownInfo() {
    ZtImageInfo info{};
    ZtBase_GetImageInfo(shown(), &info);
    return info;
  }
  QTranslator english_;
  MainWindow* window_ = nullptr;
  QString file_;
  ZtImage page_ = nullptr;
};

// Compares whole pages rather than sizes, as a turn that mirrors or shifts the page by a pixel
// would still have the right width.
TEST_F(AppEdit, FourRightTurnsRestoreThePagePixelForPixel) {
  const std::vector<ZtByte> before = pixelsOf(shown());
  // Without this, two unreadable pages would pass as equal.
  ASSERT_FALSE(before.empty());
  struct Case {
    std::vector<int> turns;  // -1 left, 1 right, 2 half a turn
    unsigned width;          // after all turns
  } cases[] = {{{1, 1, 1, 1}, 61}, {{-1, -1, 1, 1}, 61}, {{2, 2}, 61}, {{1}, 37}, {{-1, 2}, 37}};
  // The turns add up: left and then half a turn is one quarter to the right, so {-1, 2} ends 37
  // wide, while {-1, -1, 1, 1} comes back to 61.
  for (const Case& c : cases) {
    window_->showCurrentPage();  // each case starts from the stored page
    ASSERT_FALSE(window_->isModified());
    for (int turn : c.turns) {
      if (turn == -1) window_->on_act_90Left_triggered();
      else if (turn == 1) window_->on_act_90Right_triggered();
      else window_->on_act_180_triggered();
      // Expected after each turn, also after one that brings the page back to its start: the mark
      // tells that an edit was made, not that the pixels differ.
      EXPECT_TRUE(window_->isModified());
    }
    EXPECT_EQ(shownInfo().width, c.width);
    // The side bar works on exactly the page shown.
    EXPECT_EQ(pixelsOf(window_->sideBar()->workingCopy()), pixelsOf(shown()));
    // In this table a width of 61 occurs just where the turns add up to nothing. A single half
    // turn would also be 61 wide but not equal, so such a case needs a condition of its own.
    if (c.width == 61) {
      EXPECT_EQ(pixelsOf(shown()), before);
    }
  }
  window_->showCurrentPage();
  ZtUInt x = 0, y = 0;
  window_->on_act_90Right_triggered();
  ZtBase_GetImageDpi(shown(), &x, &y);
  // Both values in one number: 300 x 200 gives 300200, while resolutions left unexchanged would
  // give 200300.
  EXPECT_EQ(x * 1000 + y, 300u * 1000 + 200u);  // a quarter turn exchanges the resolutions with the sides
}

TEST_F(AppEdit, QuarterTurnOfAKnownPixel) {
  // (60, 0), the top right corner, is the top left corner after a left turn.
  ZtImagePixel corner{}, turned{};
  // Its bytes are 60 * 5 - 256 = 44, 0 and 60. A right turn would put (0, 36) in that corner
  // instead, with 0, 108 and 36, so a wrong direction fails.
  ZtBase_GetImagePixel(page_, 60, 0, &corner);
  window_->on_act_90Left_triggered();
  ZtBase_GetImagePixel(shown(), 0, 0, &turned);
  EXPECT_EQ(turned.r, corner.r);
  EXPECT_EQ(turned.g, corner.g);
  EXPECT_EQ(turned.b, corner.b);
}

TEST_F(AppEdit, WithAutoSaveEveryRotationSavesTheFile) {
  window_->setAutoSave(true);
  window_->on_act_90Right_triggered();
  // The turn marks the page and the save clears the mark again, all within the one call.
  EXPECT_FALSE(window_->isModified());
  ZtImage stored = nullptr;
  // Read back from the disk, because the window's own page would show the turn even if nothing had
  // been saved. The loaded image is the test's to destroy.
  ASSERT_EQ(ZtImgFmt_LoadImage(file_.toUtf8().constData(), 0, nullptr, 0, 1, &stored), 0u);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(stored, &info);
  EXPECT_EQ(info.width, 37u);
  EXPECT_EQ(info.height, 61u);
  ZtBase_DestroyImage(stored);
}

TEST_F(AppEdit, SideBarPreviewsOnTheRotatedPageAndEndsWithOkOrCancel) {
  window_->on_act_90Right_triggered();
  const std::vector<ZtByte> rotated = pixelsOf(shown());
  // Clears the mark left by the rotation, so that what is read below comes from the side bar
  // alone.
  window_->setModified(false);
  // Brightness +40 from the side bar, as its controls send it.
  emit window_->sideBar()->applyToImage(window_->sideBar()->workingCopy(), 40, 0, 1.0, false);
  // Set while a preview is neither taken nor cancelled; finish() ends it either way.
  EXPECT_TRUE(window_->sideBarWorking());
  EXPECT_EQ(shownInfo().width, 37u);  // the preview is of the rotated page
  ZtImagePixel before{}, after{};
  // The preview leaves the working copy alone, so it still holds the value from before and each
  // new setting starts from it, not from the last preview.
  ZtBase_GetImagePixel(window_->sideBar()->workingCopy(), 3, 3, &before);
  ZtBase_GetImagePixel(shown(), 3, 3, &after);
  // Pixel (3, 3) of the turned page was (3, 33), whose green is 33 * 3 = 99, so 139 is expected.
  // The limit of 255 matters only if the pattern changes.
  EXPECT_EQ(after.g, std::min(255, before.g + 40));
  // Cancel: the controls' reset previews the working copy unchanged; an earlier mark would be kept.
  emit window_->sideBar()->applyToImage(window_->sideBar()->workingCopy(), 0, 0, 1.0, false);
  emit window_->sideBar()->finish(false);
  EXPECT_FALSE(window_->sideBarWorking());
  EXPECT_FALSE(window_->isModified());
  // Equal to the rotated page, not to the stored one: cancelling drops the preview but keeps the
  // earlier edit.
  EXPECT_EQ(pixelsOf(shown()), rotated);
  // OK: the preview becomes the page and the side bar's new working copy.
  emit window_->sideBar()->applyToImage(window_->sideBar()->workingCopy(), 40, 0, 1.0, false);
  // Taken before finish(true), to compare with what the side bar works on afterwards.
  const std::vector<ZtByte> preview = pixelsOf(shown());
  emit window_->sideBar()->finish(true);
  EXPECT_TRUE(window_->isModified());
  EXPECT_FALSE(window_->sideBarWorking());
  // A further adjustment therefore adds to the accepted one.
  EXPECT_EQ(pixelsOf(window_->sideBar()->workingCopy()), preview);
}

TEST_F(AppEdit, WithAutoSaveTheSideBarsOkSavesThePage) {
  window_->setAutoSave(true);
  emit window_->sideBar()->applyToImage(window_->sideBar()->workingCopy(), -80, 0, 1.0, false);
  emit window_->sideBar()->finish(true);
  EXPECT_FALSE(window_->isModified());  // saved at once
  ZtImage stored = nullptr;
  ASSERT_EQ(ZtImgFmt_LoadImage(file_.toUtf8().constData(), 0, nullptr, 0, 1, &stored), 0u);
  ZtImagePixel before{}, after{};
  ZtBase_GetImagePixel(page_, 50, 30, &before);
  ZtBase_GetImagePixel(stored, 50, 30, &after);
  // Red at column 50 is 250, so 170 is expected in the file.
  EXPECT_EQ(after.r, std::max(0, before.r - 80));
  ZtBase_DestroyImage(stored);
}

TEST_F(AppEdit, SideBarSlidesFlushWithTheRightEdgeAndFollowsResizes) {
  QWidget* bar = window_->sideBar();
  QPushButton* button = window_->sideBarButton();
  EXPECT_TRUE(bar->isVisible());  // a single-page image is shown
  EXPECT_TRUE(button->isVisible());
  // The sizes are read from the window instead of taken from the resize call, as a window system
  // need not grant exactly what was asked.
  const int w = window_->width(), h = window_->height();
  // Put away, the bar starts at x = w, just outside the right edge. The two halves are rounded
  // separately: with h = 700 and a bar of 301 the top is 350 - 150 = 200, whereas (700 - 301) / 2
  // would give 199.
  EXPECT_EQ(bar->geometry(), QRect(w, h / 2 - bar->height() / 2, bar->width(), bar->height()));
  EXPECT_EQ(button->pos(), QPoint(w - button->width(), h / 2 - button->height() / 2));
  window_->onPbtnPushClicked();
  EXPECT_TRUE(window_->sideBarShown());
  EXPECT_EQ(button->text(), ">>");
  // The click only starts the slide; positions read before the animation stops would be somewhere
  // in between.
  ASSERT_TRUE(waitUntil([&] { return window_->sideBarAnimation()->state() == QAbstractAnimation::Stopped; }));
  EXPECT_EQ(bar->pos(), QPoint(w - bar->width(), h / 2 - bar->height() / 2));
  // The button moves left by the bar's width, so it stays against the bar's left edge and can be
  // reached to close it.
  EXPECT_EQ(button->pos(), QPoint(w - button->width() - bar->width(), h / 2 - button->height() / 2));
  window_->resize(1000, 760);
  // Lets pending resize and layout events through before the new positions are read.
  QApplication::processEvents();
  const int w2 = window_->width(), h2 = window_->height();
  EXPECT_EQ(bar->pos(), QPoint(w2 - bar->width(), h2 / 2 - bar->height() / 2));
  EXPECT_EQ(button->pos(), QPoint(w2 - button->width() - bar->width(), h2 / 2 - button->height() / 2));
  window_->onPbtnPushClicked();
  EXPECT_EQ(button->text(), "<<");
  ASSERT_TRUE(waitUntil([&] { return window_->sideBarAnimation()->state() == QAbstractAnimation::Stopped; }));
  EXPECT_EQ(bar->x(), w2);
  // Resized once more with the bar put away: the button must follow the edge in this state too.
  window_->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(button->x(), window_->width() - button->width());
}

TEST_F(AppEdit, AdjustmentCancelledPutsThePageBackAndKeepsTheMark) {
  const std::vector<ZtByte> before = pixelsOf(shown());
  std::vector<ZtByte> previewed;
  // The lambda captures the test's locals by reference, which holds because
  // on_act_adjust_triggered returns only after the dialog has ended.
  answerDialog<Dialog_ImgProc_Adjust>([&](Dialog_ImgProc_Adjust* dialog) {
    dialog->findChild<QAbstractButton*>("cbtn_applyImg")->setChecked(true);
    dialog->controls()->setBrightness(60);
    // Read before reject(), which takes the preview back.
    previewed = pixelsOf(shown());  // the main view previews the dialog's settings
    dialog->reject();
  });
  window_->on_act_adjust_triggered();
  EXPECT_NE(previewed, before);
  EXPECT_EQ(pixelsOf(shown()), before);
  // The preview changed the view for a while, but that alone must not mark the page.
  EXPECT_FALSE(window_->isModified());

  answerDialog<Dialog_ImgProc_Adjust>([&](Dialog_ImgProc_Adjust* dialog) {
    dialog->controls()->setBrightness(60);
    // The mark and the new pixels must come from accepting the dialog; this time the test does not
    // tick the preview box.
    dialog->accept();
  });
  window_->on_act_adjust_triggered();
  EXPECT_TRUE(window_->isModified());
  EXPECT_NE(pixelsOf(shown()), before);
  ZtUInt x = 0, y = 0;
  ZtBase_GetImageDpi(shown(), &x, &y);
  // The adjusted page keeps the resolution of the original, here 200 by 300.
  EXPECT_EQ(x, 200u);
  EXPECT_EQ(y, 300u);
}

TEST_F(AppEdit, AutoCropWithNothingChosenChangesNothing) {
  saveCfgValue("autoCrop", "crop", false);
  saveCfgValue("autoCrop", "deskew", false);
  saveCfgValue("autoCrop", "fillBlank", false);
  const std::vector<ZtByte> before = pixelsOf(shown());
  // QDialog matches any modal dialog, so this answers the first one to open; pressOk needs it to
  // have a button box with OK.
  answerDialog<QDialog>(pressOk);
  window_->on_act_autoCrop_triggered();
  EXPECT_EQ(pixelsOf(shown()), before);
  // OK alone is no edit: with no step chosen the page must not be marked.
  EXPECT_FALSE(window_->isModified());
}

TEST_F(AppEdit, AutoCropCutsThePageOutOfTheDarkBackground) {
  // A light sheet of 120 x 90 on the scanner's black background of 200 x 160.
  ZtImage scan = mw_test::makeImage(200, 160, ZTBASE_IMGTYPE_RGB);
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(scan, &info);
  ZtBase_GetImageData(scan, &data);
  for (unsigned y = 0; y < 160; ++y)
    for (unsigned x = 0; x < 200; ++x) {
      // Columns 40 to 159 and rows 35 to 124, so 120 by 90, with background on all four sides.
      const bool sheet = x >= 40 && x < 160 && y >= 35 && y < 125;
      ZtByte* p = data + size_t(y) * info.widthStep + x * 3;
      p[0] = p[1] = p[2] = sheet ? 235 : 10;
    }
  ZtBase_SetImageDpi(scan, 150, 150);
  // Put straight into the view: the file still holds the 61 x 37 page, so the sizes below can come
  // only from a crop of the page shown.
  window_->imageView()->addImage(scan);
  ZtBase_DestroyImage(scan);
  saveCfgValue("autoCrop", "crop", true);
  saveCfgValue("autoCrop", "deskew", false);
  saveCfgValue("autoCrop", "fillBlank", false);
  answerDialog<QDialog>(pressOk);
  window_->on_act_autoCrop_triggered();
  EXPECT_TRUE(window_->isModified());
  // The cut may take up to 20 pixels off the sheet in each direction but may not exceed it, as
  // that would leave dark background on the page.
  const ZtImageInfo cropped = shownInfo();
  EXPECT_LE(cropped.width, 120u);
  EXPECT_GE(cropped.width, 100u);
  EXPECT_LE(cropped.height, 90u);
  EXPECT_GE(cropped.height, 70u);
  ZtUInt x = 0, y = 0;
  ZtBase_GetImageDpi(shown(), &x, &y);
  EXPECT_EQ(x, 150u);
  // The side bar must take over the cropped page, or its next preview would bring the uncropped
  // one back.
  EXPECT_EQ(pixelsOf(window_->sideBar()->workingCopy()), pixelsOf(shown()));
}

TEST_F(AppEdit, AnnotationOfAGreyPageTakesTheEditorsPage) {
  ZtImage grey = nullptr;
  // The clone is needed to get a grey page of the same size and resolution; the stored page is
  // RGB, so the change of type could not be seen on it.
  ZtBase_CloneImage(page_, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, &grey);
  window_->imageView()->addImage(grey);
  ZtBase_DestroyImage(grey);
  answerDialog<QDialog>([](QDialog* dialog) { dialog->accept(); });
  window_->on_act_imageEdit_triggered();
  // Nothing was drawn, yet accepting replaces the page with the editor's rendering, and that
  // counts as an edit.
  EXPECT_TRUE(window_->isModified());
  const ZtImageInfo info = shownInfo();
  EXPECT_EQ(info.type, unsigned(ZTBASE_IMGTYPE_RGB));  // the editor renders RGB
  EXPECT_EQ(info.width, 61u);
  EXPECT_EQ(info.height, 37u);
  ZtUInt x = 0, y = 0;
  ZtBase_GetImageDpi(shown(), &x, &y);
  EXPECT_EQ(x, 200u);

  // Rejected: nothing changes.
  window_->setModified(false);
  answerDialog<QDialog>([](QDialog* dialog) { dialog->reject(); });
  window_->on_act_imageEdit_triggered();
  EXPECT_FALSE(window_->isModified());
}

TEST(AppEditWrap, OneBitPagesReadZeroBlackAndOneWhite) {
  ZtImage bits = mw_test::makeImage(16, 2, ZTBASE_IMGTYPE_BINARY);
  ZtByte* data = nullptr;
  ZtImageInfo info{};
  ZtBase_GetImageData(bits, &data);
  ZtBase_GetImageInfo(bits, &info);
  // The highest bit is the leftmost pixel: 0xF0 is 11110000.
  data[0] = 0xF0;  // first row: four white pixels, then four black
  data[1] = 0x00;
  const QImage wrapped = MainWindow::wrapAsQImage(bits);
  ASSERT_EQ(wrapped.format(), QImage::Format_Mono);
  EXPECT_EQ(wrapped.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(wrapped.pixel(5, 0), qRgb(0, 0, 0));
  // Pixel 12 lies in the second byte (12 / 8 = 1), so it also checks that the row goes on past the
  // first one.
  EXPECT_EQ(wrapped.pixel(12, 0), qRgb(0, 0, 0));
  // The view shows the same page the same way round.
  ZtImgView view;
  view.resize(40, 20);
  ASSERT_EQ(view.addImage(bits), 0u);
  ZtImage shown = nullptr;
  view.getImage(&shown);
  ZtImagePixel white{}, black{};
  ZtBase_GetImagePixel(shown, 0, 0, &white);
  ZtBase_GetImagePixel(shown, 5, 0, &black);
  EXPECT_EQ(white.r, 255);
  EXPECT_EQ(black.r, 0);
  ZtBase_DestroyImage(bits);
  // BGR pages are not wrapped.
  ZtImage bgr = mw_test::makeImage(4, 4, ZTBASE_IMGTYPE_BGR);
  // A null image tells the caller that the page's type cannot be wrapped.
  EXPECT_TRUE(MainWindow::wrapAsQImage(bgr).isNull());
  ZtBase_DestroyImage(bgr);
}

TEST(AppEditMultiRotate, PageChoicesNameTheirFiles) {
  const QStringList files{"1.png", "2.png", "3.png", "4.png", "5.png"};
  struct Case {
    // 0 is the current page, 1 the selected ones, 2 the odd pages, 3 the even ones and 4 all.
    int pageId;
    // Counts from 0, or -1 for none: with choice 0 and no current page the result is an empty
    // list.
    int current;
    std::vector<int> selected;
    QStringList expected;
  } cases[] = {
      {0, 2, {}, {"3.png"}},
      {0, -1, {}, {}},
      {1, 0, {1, 3}, {"2.png", "4.png"}},
      {2, 0, {}, {"1.png", "3.png", "5.png"}},
      {3, 0, {}, {"2.png", "4.png"}},
      {4, -1, {}, files},
  };
  // Odd and even follow the page numbers a user sees, from 1: choice 2 takes the indexes 0, 2 and
  // 4, which are pages 1, 3 and 5. Apart from choice 1, the selection plays no part in these
  // cases.
  for (const Case& c : cases)
    EXPECT_EQ(MainWindow::multiRotateFiles(c.pageId, files, c.current, c.selected), c.expected) << c.pageId;
}

}  // namespace
