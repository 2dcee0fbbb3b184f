// Abnormal image dialog: its form, the page it shows (unchanged, not freed), its answers, its texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <vector>

#include "ZtImgView.h"
#include "dialog_abnormal_img_select.h"

namespace {

// A page of four coloured quadrants (red, green, blue, white), 300 x 200 RGB, 200 x 100 dpi.
ZtImage MakePage() {
  // Gives null when the page cannot be created, so each caller asserts on it first. Otherwise the
  // caller owns the page and has to free it with ZtBase_DestroyImage.
  ZtImage page = nullptr;
  if (ZtBase_CreateImage(300, 200, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &page) != ZTBASE_ERR_OK) return nullptr;
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  static const ZtByte colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // The index picks the quadrant: x = 200, y = 50 gives 0 * 2 + 1 = 1, green; x = 10, y = 190
  // gives 1 * 2 + 0 = 2, blue. Rows are addressed through widthStep, which may be larger than 300
  // * 3.
  for (ZtUInt y = 0; y < 200; ++y)
    for (ZtUInt x = 0; x < 300; ++x)
      std::memcpy(data + y * info.widthStep + x * 3, colours[(y >= 100) * 2 + (x >= 150)], 3);
  // Two different values, so a copy that swaps or loses the resolutions is noticed.
  ZtBase_SetImageDpi(page, 200, 100);
  return page;
}

// Copies the whole pixel area, row padding included, so a snapshot stays valid for comparison
// whatever later happens to the page.
std::vector<ZtByte> Bytes(ZtImage page) {
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  return std::vector<ZtByte>(data, data + static_cast<size_t>(info.widthStep) * info.height);
}

// Null when the dialog has no button of that name. FormAsDesigned asserts both names; the other
// tests use the result directly.
QPushButton* Button(QDialog& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }

TEST(AbnormalImageDialog, FormAsDesigned) {
  ZtImage page = MakePage();
  ASSERT_NE(page, nullptr);
  {
    // The inner block destroys the dialog before the page is freed below it.
    Dialog_abnormal_img_select dialog(page, nullptr);
    EXPECT_EQ(dialog.objectName(), "Dialog_abnormal_img_select");
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(817, 551));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The three hints are combined, so a single one of them being set already fails the check.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    ASSERT_NE(Button(dialog, "pushButton_reserve"), nullptr);
    ASSERT_NE(Button(dialog, "pushButton_discard"), nullptr);
    EXPECT_EQ(Button(dialog, "pushButton_reserve")->text(), "Reserve");
    EXPECT_EQ(Button(dialog, "pushButton_discard")->text(), "Discard");
    EXPECT_EQ(dialog.getUserSelect(), 0);

    // The view is the stacked widget's shown page, beside the empty designer page.
    QStackedWidget* stack = dialog.findChild<QStackedWidget*>("stackedWidget");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count(), 2);
    EXPECT_NE(stack->findChild<QWidget*>("page"), nullptr);
    // The cast gives null for a widget of another class as well as for no current widget, so one
    // assertion covers both.
    ZtImgView* view = qobject_cast<ZtImgView*>(stack->currentWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), stack);  // the stack took the dialog's child in
  }
  ZtBase_DestroyImage(page);
}

TEST(AbnormalImageDialog, ShowsThePageAndLeavesItToTheCaller) {
  ZtImage page = MakePage();
  ASSERT_NE(page, nullptr);
  const std::vector<ZtByte> before = Bytes(page);
  {
    Dialog_abnormal_img_select dialog(page, nullptr);
    ZtImgView* view = dialog.findChild<ZtImgView*>();
    ASSERT_NE(view, nullptr);
    ZtImage shown = nullptr;
    ASSERT_EQ(view->getImage(&shown), 0u);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, page);  // the view's own copy
    ZtImageInfo info;
    ZtBase_GetImageInfo(shown, &info);
    EXPECT_EQ(info.width, 300u);
    EXPECT_EQ(info.height, 200u);
    ZtUInt xDpi = 0;
    ZtUInt yDpi = 0;
    ZtBase_GetImageDpi(shown, &xDpi, &yDpi);
    EXPECT_EQ(xDpi, 200u);
    EXPECT_EQ(yDpi, 100u);
    // One point per quadrant, 10 pixels from the page's edges, so a flipped or rotated copy shows
    // a wrong colour at some of them.
    const ZtUInt probes[4][2] = {{10, 10}, {290, 10}, {10, 190}, {290, 190}};
    for (const auto& p : probes) {
      ZtImagePixel a;
      ZtImagePixel b;
      ASSERT_EQ(ZtBase_GetImagePixel(shown, p[0], p[1], &a), 0u);
      ASSERT_EQ(ZtBase_GetImagePixel(page, p[0], p[1], &b), 0u);
      EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << p[0] << "," << p[1];
    }

    // On screen the view paints the page: the red quadrant lies left of and above the view's centre.
    dialog.show();
    // Grabbing has to wait until the window is exposed; before that the view may not have its
    // final size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = view->grab().toImage();
    const QPoint centre = view->rect().center();
    // Relies on the page being centred in the view. Red and white lie on one diagonal, so a page
    // mirrored left to right would show green here and blue at the second point.
    EXPECT_EQ(shot.pixel(centre + QPoint(-20, -20)), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(centre + QPoint(20, 20)), qRgb(255, 255, 255));
    dialog.hide();
  }
  // Unchanged and still the caller's: readable now, and freed here exactly once.
  EXPECT_EQ(Bytes(page), before);
  ZtImageInfo info;
  EXPECT_EQ(ZtBase_GetImageInfo(page, &info), 0u);
  EXPECT_EQ(ZtBase_DestroyImage(page), 0u);
}

struct AnswerCase {
  const char* name;
  // Runs inside exec()'s event loop and has to end the dialog, or exec() would not return.
  std::function<void(Dialog_abnormal_img_select&)> act;
  int result;  // of exec()
  int select;
};

TEST(AbnormalImageDialog, AnswersOneOnlyForReserve) {
  const AnswerCase cases[] = {
      {"Reserve", [](Dialog_abnormal_img_select& d) { QTest::mouseClick(Button(d, "pushButton_reserve"), Qt::LeftButton); },
       QDialog::Accepted, 1},
      {"Discard", [](Dialog_abnormal_img_select& d) { QTest::mouseClick(Button(d, "pushButton_discard"), Qt::LeftButton); },
       QDialog::Rejected, 0},
      {"close button", [](Dialog_abnormal_img_select& d) { d.close(); }, QDialog::Rejected, 0},
  };
  for (const AnswerCase& c : cases) {
    ZtImage page = MakePage();
    ASSERT_NE(page, nullptr);
    const std::vector<ZtByte> before = Bytes(page);
    // Declared before the dialog so that it is destroyed after it. In the other order the parent
    // would delete its child, which lives on the stack.
    QWidget parent;  // as the progress dialog is in the library
    Dialog_abnormal_img_select dialog(page, &parent);
    // The timer fires once exec() runs its event loop. Calling act before exec() would answer too
    // early, and after it would never be reached.
    QTimer::singleShot(0, &dialog, [&] { c.act(dialog); });
    EXPECT_EQ(dialog.exec(), c.result) << c.name;
    EXPECT_EQ(dialog.getUserSelect(), c.select) << c.name;
    EXPECT_EQ(Bytes(page), before) << c.name;
    // The page goes while the dialog still exists until the end of the iteration, so the dialog's
    // destructor must not touch the page.
    ZtBase_DestroyImage(page);
  }
}

TEST(AbnormalImageDialog, WithoutAPageTheUserCanStillAnswer) {
  Dialog_abnormal_img_select dialog(nullptr, nullptr);
  ZtImgView* view = dialog.findChild<ZtImgView*>();
  ASSERT_NE(view, nullptr);
  // Starts as a non-null dummy, so the null expected below must have been written by getImage,
  // which reports success even without an image.
  ZtImage shown = reinterpret_cast<ZtImage>(1);
  ASSERT_EQ(view->getImage(&shown), 0u);
  EXPECT_EQ(shown, nullptr);
  QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(Button(dialog, "pushButton_reserve"), Qt::LeftButton); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.getUserSelect(), 1);
}

struct LanguageCase {
  const char* lang;
  const char* title;
  const char* reserve;
  const char* discard;
};

// With WEXA_SCREENSHOT_DIR set, abnormal_<lang>.png shows each translated dialog for a visual check.
TEST(AbnormalImageDialog, TextsInTheFourLanguages) {
  const LanguageCase cases[] = {
      {"zh_CN", "异常图像", "保留", "丢弃"},
      {"zh_TW", "異常影像", "保留", "丟棄"},
      {"zh_VN", "Ảnh bất thường", "Giữ lại", "Loại bỏ"},
      {"zh_EN", "Abnormal image", "Reserve", "Discard"},
  };
  const QString shots = qEnvironmentVariable("WEXA_SCREENSHOT_DIR");
  // One page serves all four dialogs, which works because a dialog neither changes nor frees it.
  ZtImage page = MakePage();
  ASSERT_NE(page, nullptr);
  for (const LanguageCase& c : cases) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(TWAINUI_ABNORMAL_QM_DIR "/abnormal_%1.qm").arg(c.lang))) << c.lang;
    // Installed before the dialog is built, so that its texts are looked up in this language from
    // the start.
    QApplication::installTranslator(&translator);
    {
      Dialog_abnormal_img_select dialog(page, nullptr);
      EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title)) << c.lang;
      EXPECT_EQ(Button(dialog, "pushButton_reserve")->text(), QString::fromUtf8(c.reserve)) << c.lang;
      EXPECT_EQ(Button(dialog, "pushButton_discard")->text(), QString::fromUtf8(c.discard)) << c.lang;
      if (!shots.isEmpty()) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QDir().mkpath(shots);
        EXPECT_TRUE(dialog.grab().save(QDir(shots).filePath(QString("abnormal_%1.png").arg(c.lang))));
      }
    }
    // Removed after the dialog is gone and before the next language, since a translator left
    // installed could supply texts that the next one lacks.
    QApplication::removeTranslator(&translator);
  }
  ZtBase_DestroyImage(page);
}

}  // namespace
