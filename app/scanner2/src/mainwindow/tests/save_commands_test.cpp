// The Save command over the shown page (in place, a scanned page with and without auto-save), a save that
// fails, the auto-save switch and the two questions before an edited page is replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <QUuid>
#include <functional>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "dialogs/dialog_clrcache.h"
#include "dialogs/dialog_saveas.h"
#include "dialogs/myfiledialog.h"
#include "frame/app_cfg.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/dialog_savemessagebox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "save_test_util.h"
#include "ui_mainwindow.h"

namespace {

using save_test::ModalDriver;

class AppSaveCommands : public save_test::WindowTest {
 protected:
  AppSaveCommands() : WindowTest("savecmd") {}
  // Shows `page` (kept by the caller) as the edited one page of `file`.
  void showEdited(const QString& file, ZtImage page) {
    window_->imageView()->addImage(page);
    window_->setCurrentPage(0, file, 1, 0);
    window_->setModified(true);
  }
};

TEST_F(AppSaveCommands, SaveInPlaceOfAG4TiffKeepsCompressionInchAndDpi) {
  const QString file = folder_ + "letter.tif";
  ZtImage original = save_test::stripedPage(320, 200, ZTBASE_IMGTYPE_BINARY, 0);
  save_test::writeTiffPerCentimetre(file, original, ZTIMGFMT_TIFF_CCITTG4);
  ZtImage edited = save_test::stripedPage(320, 200, ZTBASE_IMGTYPE_BINARY, 8);
  ZtBase_SetImageDpi(edited, 300, 200);
  showEdited(file, edited);
  ModalDriver driver(QMessageBox::Ok);
  window_->on_act_save_triggered();
  EXPECT_EQ(driver.texts, QStringList{"Saved successfully"});
  EXPECT_FALSE(window_->isModified());
  const std::string info = save_test::tiffInfo(file);
  EXPECT_NE(info.find("Compression Scheme: CCITT Group 4"), std::string::npos) << info;
  EXPECT_NE(info.find("Resolution: 300, 200 pixels/inch"), std::string::npos) << info;
  EXPECT_TRUE(save_test::samePixels(file, edited));
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary twin left
  ZtBase_DestroyImage(original);
  ZtBase_DestroyImage(edited);
}

// A file-size limit makes the write of the edited page fail part way: the user is told in a box and in
// red in the status bar, the original stays byte for byte and the page stays edited.
TEST_F(AppSaveCommands, AFailedSaveTellsTheUserAndLeavesTheOriginal) {
  if (!save_test::FileSizeLimit(64 * 1024).active()) GTEST_SKIP() << "no file-size limit can be set here";
  for (const char* name : {"photo.png", "scan.tif", "shot.jpg"}) {
    const QString file = folder_ + name;
    ZtImage small = mw_test::makeImage(16, 16, ZTBASE_IMGTYPE_RGB);
    ASSERT_EQ(ZtImgFmt_SaveImage(small, 0, nullptr, file.toUtf8().constData()), 0u);
    const std::string before = app_test::readFile(file.toStdString());
    ZtImage large = save_test::noisePage(1500, 1500);
    showEdited(file, large);
    ModalDriver driver(QMessageBox::Ok);
    {
      save_test::FileSizeLimit limit(64 * 1024);
      window_->on_act_save_triggered();
    }
    ASSERT_EQ(driver.texts.size(), 1) << name;
    EXPECT_TRUE(driver.texts[0].startsWith("Saving the image failed: ")) << driver.texts[0].toStdString();
    EXPECT_EQ(driver.titles[0], "prompt");
    EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), driver.texts[0]);
    EXPECT_EQ(app_test::readFile(file.toStdString()), before) << name;
    EXPECT_TRUE(window_->isModified());
    QFile::remove(file);
    EXPECT_TRUE(QDir(folder_).entryList(QDir::Files | QDir::Hidden).isEmpty()) << name;
    ZtBase_DestroyImage(small);
    ZtBase_DestroyImage(large);
  }
}

TEST_F(AppSaveCommands, TheAutoSaveSwitchTellsAndStoresItsState) {
  struct Case {
    bool on;
    const char* text;
  } cases[] = {{true, "Auto save enabled"}, {false, "Auto save cancelled"}, {true, "Auto save enabled"}};
  for (const Case& c : cases) {
    window_->form()->act_autoSave->setChecked(c.on);
    window_->on_act_autoSave_triggered();
    EXPECT_EQ(window_->autoSave(), c.on);
    EXPECT_EQ(window_->statusBarWidget()->deviceStatusText(), c.text);
    EXPECT_EQ(getCfgValue("save", "autoSave", !c.on), c.on);
  }
}

// With auto-save a scanned page goes back into its cache file at once: no form, no success box.
TEST_F(AppSaveCommands, AutoSaveWritesAScannedPageIntoItsCacheFileWithoutAsking) {
  const QString cache = Dialog_ClrCache::getCachePath() + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
  ASSERT_TRUE(QDir().mkpath(cache));
  const QString file = cache + "page.jpg";
  ZtImage scanned = save_test::stripedPage(200, 100, ZTBASE_IMGTYPE_GRAY, 0);
  ASSERT_EQ(ZtImgFmt_SaveImage(scanned, 0, nullptr, file.toUtf8().constData()), 0u);
  const std::string before = app_test::readFile(file.toStdString());
  ZtImage edited = save_test::stripedPage(200, 100, ZTBASE_IMGTYPE_GRAY, 20);
  showEdited(file, edited);
  window_->setAutoSave(true);
  ModalDriver driver(QMessageBox::Ok);
  window_->on_act_save_triggered();
  EXPECT_TRUE(driver.texts.isEmpty());
  EXPECT_EQ(driver.dialogs, 0);
  EXPECT_NE(app_test::readFile(file.toStdString()), before);
  EXPECT_FALSE(window_->isModified());
  EXPECT_EQ(window_->currentFile(), file);
  QDir(cache).removeRecursively();
  ZtBase_DestroyImage(scanned);
  ZtBase_DestroyImage(edited);
}

// Without auto-save a scanned page asks for its place; cancelling writes nothing and keeps the edit.
TEST_F(AppSaveCommands, WithoutAutoSaveAScannedPageAsksWhereAndCancelWritesNothing) {
  const QString cache = Dialog_ClrCache::getCachePath() + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
  ASSERT_TRUE(QDir().mkpath(cache));
  const QString file = cache + "page.jpg";
  ZtImage page = save_test::stripedPage(64, 64, ZTBASE_IMGTYPE_GRAY, 0);
  ASSERT_EQ(ZtImgFmt_SaveImage(page, 0, nullptr, file.toUtf8().constData()), 0u);
  showEdited(file, page);
  ModalDriver driver(QMessageBox::Ok, [](QDialog* dialog) {
    EXPECT_NE(qobject_cast<Dialog_SaveAs*>(dialog), nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save");
    dialog->reject();
  });
  EXPECT_FALSE(window_->saveCurrentPage());  // cancelled: the command that asked stops
  EXPECT_EQ(driver.dialogs, 1);
  EXPECT_TRUE(driver.texts.isEmpty());
  EXPECT_TRUE(window_->isModified());
  EXPECT_TRUE(window_->savePath().isEmpty());
  EXPECT_EQ(QDir(cache).entryList(QDir::Files | QDir::Hidden).size(), 1);
  QDir(cache).removeRecursively();
  ZtBase_DestroyImage(page);
}

// Save As with a whole path typed into the name box writes that very file, and the success message names
// it; nothing lands in the folder the dialog showed.
TEST_F(AppSaveCommands, SaveAsOfATypedPathWritesThatFileAndNamesIt) {
  ZtImage page = save_test::stripedPage(64, 64, ZTBASE_IMGTYPE_GRAY, 0);
  window_->imageView()->addImage(page);
  ZtBase_DestroyImage(page);
  window_->setAutoSave(false);
  saveCfgValue("saveAs", "subFolderByTime", false);
  const QString shown = folder_;
  const QString elsewhere = QString::fromStdString(app_test::freshFolder("typedtarget"));
  ModalDriver driver(QMessageBox::Ok, [&](QDialog* dialog) {
    auto* saveAs = qobject_cast<Dialog_SaveAs*>(dialog);
    if (!saveAs) return dialog->reject();
    saveAs->set_current_directory(shown);
    auto* files = saveAs->findChild<MyFileDialog*>("fileDialog");
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    name->setText(elsewhere + "page9");
    saveAs->on_editingFinished();
    files->accept();
  });
  window_->on_act_saveAs_triggered();
  EXPECT_EQ(driver.dialogs, 1);
  EXPECT_TRUE(QFileInfo(elsewhere + "page9.jpg").isFile());
  EXPECT_TRUE(QDir(shown).entryList(QDir::Files).isEmpty());
  ASSERT_EQ(driver.texts, QStringList{"Saved successfully"});
  EXPECT_EQ(driver.informativeTexts, QStringList{elsewhere + "page9.jpg"});
}

// Save As onto a full disk says that the disk is full and which folder it holds, under a warning, and
// leaves no partial file.
TEST_F(AppSaveCommands, SaveAsOntoAFullDiskSaysSo) {
  app_test::SmallDisk disk("fullsave", "64k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const QString full = QString::fromStdString(disk.folder());
  ZtImage page = mw_test::makeNoiseImage(600, 600, ZTBASE_IMGTYPE_RGB, 1);
  window_->imageView()->addImage(page);
  ZtBase_DestroyImage(page);
  saveCfgValue("saveAs", "subFolderByTime", false);
  saveCfgValue("saveAs", "suffix", 2);  // PNG: noise does not shrink
  ModalDriver driver(QMessageBox::Ok, [&](QDialog* dialog) {
    auto* saveAs = qobject_cast<Dialog_SaveAs*>(dialog);
    if (!saveAs) return dialog->reject();
    saveAs->set_current_directory(full);
    auto* files = saveAs->findChild<MyFileDialog*>("fileDialog");
    files->findChild<QLineEdit*>("fileNameEdit")->setText("page");
    saveAs->on_editingFinished();
    files->accept();
  });
  EXPECT_FALSE(window_->saveShownPageAs());
  ASSERT_EQ(driver.texts.size(), 1);
  EXPECT_TRUE(driver.texts[0].simplified().startsWith("Saving the image failed: The disk holding " + full + " is full: the file did not fit ("))
      << driver.texts[0].toStdString();
  EXPECT_EQ(driver.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  EXPECT_TRUE(QDir(full).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// "modified, save it?" before a command replaces the page: No forgets the edit, Yes saves, and a Yes whose
// save fails answers false so that the command stops.
TEST_F(AppSaveCommands, TheQuestionBeforeTheShownPageIsReplaced) {
  if (!save_test::FileSizeLimit(64 * 1024).active()) GTEST_SKIP() << "no file-size limit can be set here";
  struct Case {
    QMessageBox::StandardButton answer;
    bool failing;
    bool goesOn;
    bool stillEdited;
  } cases[] = {{QMessageBox::No, false, true, false}, {QMessageBox::Yes, false, true, false},
               {QMessageBox::Yes, true, false, true}};
  const QString file = folder_ + "page.png";
  ZtImage small = mw_test::makeImage(16, 16);
  ZtImage large = save_test::noisePage(1500, 1500);
  for (const Case& c : cases) {
    ASSERT_EQ(ZtImgFmt_SaveImage(small, 0, nullptr, file.toUtf8().constData()), 0u);
    showEdited(file, c.failing ? large : small);
    ModalDriver driver(c.answer);
    bool goesOn;
    {
      save_test::FileSizeLimit limit(c.failing ? 64 * 1024 : RLIM_INFINITY);
      goesOn = window_->startSaveMessageBox();
    }
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_EQ(driver.texts[0], "The image has been modified. Save it?");
    EXPECT_EQ(goesOn, c.goesOn);
    EXPECT_EQ(window_->isModified(), c.stillEdited);
  }
  // Nothing edited, or a page of a multi-page file: no question at all.
  window_->setModified(false);
  ModalDriver quiet(QMessageBox::Yes);
  EXPECT_TRUE(window_->startSaveMessageBox());
  window_->setModified(true);
  window_->setCurrentPage(window_->currentIndex(), window_->currentFile(), 3, window_->pageInFile());
  EXPECT_TRUE(window_->startSaveMessageBox());
  EXPECT_TRUE(quiet.texts.isEmpty());
  ZtBase_DestroyImage(small);
  ZtBase_DestroyImage(large);
}

TEST_F(AppSaveCommands, TheThreeButtonQuestionOfAPageChange) {
  struct Case {
    const char* button;  // null: the window's close button
    bool save;
    bool autoSave;
  } cases[] = {{nullptr, false, false}, {"pbtn_No", false, false}, {"pbtn_yes", true, false},
               {"pbtn_yesToAll", true, true}};
  for (const Case& c : cases) {
    window_->setAutoSave(false);
    window_->form()->act_autoSave->setChecked(false);
    ModalDriver driver(QMessageBox::Ok, [&c](QDialog* dialog) {
      ASSERT_NE(qobject_cast<Dialog_SaveMessageBox*>(dialog), nullptr);
      EXPECT_EQ(dialog->findChild<QLabel*>("label")->text(), "The image has been modified. Save it?");
      EXPECT_EQ(dialog->findChild<QPushButton*>("pbtn_yesToAll")->text(), "Save, do not ask again");
      if (c.button) dialog->findChild<QPushButton*>(c.button)->click();
      else dialog->close();
    });
    EXPECT_EQ(window_->askSaveEdited(), c.save) << (c.button ? c.button : "close");
    EXPECT_EQ(window_->autoSave(), c.autoSave);
    EXPECT_EQ(window_->form()->act_autoSave->isChecked(), c.autoSave);
  }
  // Turned on by the answer, for this run only: config.ini keeps its value.
  EXPECT_FALSE(getCfgValue("save", "autoSave", true));
}

}  // namespace
