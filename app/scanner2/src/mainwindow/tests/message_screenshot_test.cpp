// Screenshots of the messages about a typed save path, a full disk, a save, the About box and the close question,
// and of the window's tool bar, in English and in Simplified Chinese; each box must show its whole text.
//
// Set SCAN_SHOT_DIR to keep the PNG files (message_<name>_<language>.png); under an X server
// (QT_QPA_PLATFORM=xcb, e.g. in xvfb-run) they are what the user sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "app_test_sandbox.h"
#include "dialogs/dialog_saveas.h"
#include "dialogs/myfiledialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "pages/file_replace.h"

namespace {

// Runs `open`, grabs the first message box it shows as `name`, checks that the box is wide enough for
// its longest line, and answers it with its default button (or Ok).
void shootBox(const QString& name, const std::function<void()>& open) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    QCoreApplication::processEvents();
    EXPECT_TRUE(pathsStayWhole(*box)) << name.toStdString() << ": a path is broken";
    const QImage shot = box->grab().toImage();
    const QByteArray dir = qgetenv("SCAN_SHOT_DIR");
    if (!dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + "/message_" + name + ".png");
    // Word wrap may break a line, but no label may be cut: each gets the height its text needs.
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text().isEmpty() || !label->isVisible()) continue;
      EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0 ? label->heightForWidth(label->width())
                                                                        : label->sizeHint().height())
          << name.toStdString();
    }
    QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->button(QMessageBox::Ok);
    if (button) button->click();
    else box->close();
  });
  poll.start();
  open();
  EXPECT_TRUE(seen) << name.toStdString();
}

class AppMessageShots : public ::testing::TestWithParam<const char*> {};

TEST_P(AppMessageShots, MessagesOfSavingAndScanning) {
  QTranslator translator;
  ASSERT_TRUE(translator.load(QString(":translation/Scanner_%1.qm").arg(GetParam())));
  QCoreApplication::installTranslator(&translator);
  const QString language = GetParam();
  MainWindow* window = nullptr;
  {
    mw_test::BoxAnswerer answerer;
    window = new MainWindow(language == "zh_EN" ? "english" : "chinese", nullptr);
  }
  window->resize(950, 720);
  window->show();
  const QString folder = QString::fromStdString(app_test::freshFolder("shots"));

  // Save As with a refused character, and into a folder that does not exist.
  const auto typeInSaveAs = [&](const QString& typed) {
    Dialog_SaveAs dialog(true, window);
    dialog.set_current_directory(folder);
    dialog.show();
    dialog.findChild<MyFileDialog*>("fileDialog")->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
    dialog.on_dialog_accepted();
  };
  shootBox("saveas_refused_" + language, [&] { typeInSaveAs("scan:1"); });
  shootBox("saveas_nofolder_" + language, [&] { typeInSaveAs("/home/me/scans/page9.jpg"); });
  // The end of a scan stopped by a full disk.
  shootBox("disk_full_" + language, [&] {
    window->keepUnstoredPage(
        mw_test::makeImage(400, 560),
        MainWindow::tr("The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was "
                       "stopped; the sheets not yet scanned are still in the feeder.")
            .arg("/home/me/.WexaScan/cache/9b1e0c1e-4d7a-4a57-9d0e-3f3d4f0b8a11/", "0.6", "11.1"));
    window->showUnstoredPage();
  });
  // Save onto a full disk, and a save that succeeded: both name the place on one line.
  shootBox("save_disk_full_" + language,
           [&] { window->reportSaveFailure(kDiskFullResult, "/home/me/Documents/scans of today/page 9.jpg"); });
  shootBox("save_done_" + language, [&] { window->reportSaved("/home/me/Documents/scans of today/page 9.jpg"); });
  // The About box, as wide as its title.
  shootBox("about_" + language, [&] { window->on_act_about_triggered(); });
  // The tool bar's scheme box with its whole name.
  mw_test::shoot(*window, ("window_" + language + ".png").toUtf8().constData());
  // The close question with an unsaved picture: No is the default.
  shootBox("close_" + language, [&] {
    window->setModified(true);
    QCloseEvent event;
    QCoreApplication::sendEvent(window, &event);
    EXPECT_FALSE(event.isAccepted());
  });
  window->setModified(false);
  {
    mw_test::BoxAnswerer answerer;
    delete window;
  }
  QCoreApplication::removeTranslator(&translator);
}

INSTANTIATE_TEST_SUITE_P(Languages, AppMessageShots, ::testing::Values("zh_EN", "zh_CN"));

}  // namespace
