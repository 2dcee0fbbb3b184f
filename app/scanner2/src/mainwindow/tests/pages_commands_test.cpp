// Page-list commands over the real list: drops and the open dialog (unreadable files reported and left
// out), insert, move, book sort, close and delete with their questions, a page change whose save fails or
// is cancelled, the page a full disk could not store, Clear then scan, a turned page's thumbnail,
// the Save form onto a listed file, Jump to and the image information.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTranslator>
#include <QTreeWidget>
#include <QUuid>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "dialogs/dialog_clrcache.h"
#include "dialogs/dialog_saveas.h"
#include "frame/app_cfg.h"
#include "mainwindow/dialog_savemessagebox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow_test_util.h"
#include "pages/dialog_imageinfo.h"
#include "pages/dialog_pageindex.h"
#include "save_test_util.h"
#include "thumb/ZtImgThumb.h"
#include "thumb/tests/thumb_test_util.h"
#include "ui_mainwindow.h"

namespace {

using save_test::ModalDriver;

class AppPageList : public save_test::WindowTest {
 protected:
  AppPageList() : WindowTest("pagelist") {}
  void SetUp() override {
    WindowTest::SetUp();
    thumb_ = window_->imageThumb();
  }
  // A grey one-page file of the given size in the test folder.
  QString page(const QString& name, unsigned width = 40, unsigned height = 30, unsigned shift = 0) {
    const QString file = (QFileInfo(name).isAbsolute() ? name : folder_ + name);
    ZtImage image = save_test::stripedPage(width, height, ZTBASE_IMGTYPE_GRAY, shift);
    EXPECT_EQ(ZtImgFmt_SaveImage(image, 0, nullptr, file.toUtf8().constData()), 0u) << file.toStdString();
    ZtBase_DestroyImage(image);
    return file;
  }
  QString cacheFolder() {
    const QString cache = Dialog_ClrCache::getCachePath() + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
    EXPECT_TRUE(QDir().mkpath(cache));
    return cache;
  }
  QStringList names() { return thumbFileNames(thumb_); }
  // The base names of the items in list order, "3 5 1".
  QString order() {
    QStringList bases;
    for (const QString& name : names()) bases << QFileInfo(name).completeBaseName();
    return bases.join(' ');
  }
  // The widths of the items' pages in list order, "41 43".
  QString widths() {
    QStringList texts;
    for (const QString& name : names()) {
      ZtImgFmtImageInfo info{};
      ZtImgFmt_LoadImage(name.toUtf8().constData(), 0, &info, 0, 1, nullptr);
      texts << QString::number(info.width);
    }
    return texts.join(' ');
  }
  void add(const QStringList& files) {
    ModalDriver driver(QMessageBox::Yes);
    window_->addFiles(files);
  }
  // Replaces the shown page by an edited one (kept by the caller).
  void edit(ZtImage image) {
    window_->imageView()->addImage(image);
    window_->setModified(true);
  }
  ZtImgThumb* thumb_ = nullptr;
};

TEST_F(AppPageList, DroppedFilesThatCannotBeReadAreReportedAndLeftOut) {
  const QString good = page("good.png");
  const QString tiff = page("good.tif");
  const QString garbage = folder_ + "garbage.jpg";
  app_test::writeFile(garbage.toStdString(), "this is no picture at all");
  const QString truncated = folder_ + "truncated.png";
  app_test::writeFile(truncated.toStdString(), app_test::readFile(page("whole.png", 400, 300).toStdString()).substr(0, 120));
  const QString text = folder_ + "notes.txt";
  app_test::writeFile(text.toStdString(), "text");
  ModalDriver driver(QMessageBox::Ok);
  window_->on_viewerDrop(nullptr, {good, garbage, truncated, text, tiff});
  EXPECT_EQ(names(), (QStringList{good, tiff}));
  EXPECT_EQ(window_->currentFile(), tiff);
  ASSERT_EQ(driver.texts.size(), 2);
  EXPECT_EQ(driver.texts[0], "These files cannot be read and were not added:\n" + garbage + "\n" + truncated);
  EXPECT_EQ(driver.texts[1], "Drag and drop only supports jpg, bmp, png, pnm, tif/tiff, gif, pdf and ofd format");
  // A drag out of the list that ends on the viewer changes nothing.
  window_->on_viewerDrop(thumb_, {good, page("other.png")});
  EXPECT_EQ(names(), (QStringList{good, tiff}));
  EXPECT_TRUE(MainWindow::isReadableImageFile(good));
  EXPECT_FALSE(MainWindow::isReadableImageFile(truncated));
}

TEST_F(AppPageList, OpenAsksForFilesWithTheImageFilter) {
  const QString a = page("a.png");
  const QString b = page("b.jpg");
  ModalDriver driver(QMessageBox::Ok, [&](QDialog* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), "Open image");
    EXPECT_EQ(files->nameFilters(),
              QStringList{"(*.jpg *.jpeg *.png *.bmp *.ppm *.pgm *.pbm *.pdf *.tif *.tiff *.ofd *.gif)"});
    files->setDirectory(folder_);
    files->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.png\" \"b.jpg\"");
    QMetaObject::invokeMethod(files, "accept");
  });
  window_->on_act_open_triggered();
  EXPECT_EQ(names(), (QStringList{a, b}));
  EXPECT_EQ(window_->currentIndex(), 1);
  // While a scan runs the command rests.
  window_->setScanning(true);
  window_->on_act_open_triggered();
  EXPECT_EQ(driver.dialogs, 1);
}

TEST_F(AppPageList, InsertAndDropsOnTheList) {
  const QString a = page("a.png"), b = page("b.png"), c = page("c.png"), d = page("d.png"), e = page("e.png");
  add({a, b, c});
  thumb_->setCurrItem(1);
  window_->insertFiles({d, e}, window_->currentIndex());  // before the current item; the last inserted is current
  EXPECT_EQ(names(), (QStringList{a, d, e, b, c}));
  EXPECT_EQ(window_->currentIndex(), 2);
  EXPECT_EQ(window_->currentFile(), e);
  // A drag inside the list moves; a drop from elsewhere inserts the readable files there.
  window_->on_thumbDrop(thumb_, {a}, 5);
  EXPECT_EQ(names(), (QStringList{d, e, b, c, a}));
  const QString broken = folder_ + "broken.png";
  app_test::writeFile(broken.toStdString(), "\x89PNG broken");
  const QString f = page("f.png");
  ModalDriver driver(QMessageBox::Ok);
  window_->on_thumbDrop(nullptr, {broken, f}, 0);
  EXPECT_EQ(names(), (QStringList{f, d, e, b, c, a}));
  EXPECT_EQ(driver.texts.size(), 1);
}

// Pages 1 to 5 are 41 to 45 pixels wide, so that their content shows where they went after the scheme
// files were renumbered to follow the list.
TEST_F(AppPageList, MoveToRenumbersTheSchemeFilesAndBookSortDoesNot) {
  QStringList files;
  for (int n = 1; n <= 5; ++n) files << page(QString("%1.png").arg(n), 40 + n);
  add(files);
  thumb_->setCurrItem(2);
  thumb_->selectItem(4, true);
  window_->setScanIntoFiles(files);
  ModalDriver driver(QMessageBox::Ok, [](QDialog* dialog) {
    ASSERT_NE(qobject_cast<Dialog_MoveTo*>(dialog), nullptr);
    EXPECT_EQ(dialog->findChild<QSpinBox*>("spinBox")->value(), 3);  // the current position
    dialog->findChild<QSpinBox*>("spinBox")->setValue(1);
    dialog->accept();
  });
  window_->onActMoveToTriggered();
  EXPECT_EQ(order(), "1 2 3 4 5");
  EXPECT_EQ(widths(), "43 45 41 42 44");
  window_->on_act_sortPages_triggered();
  EXPECT_EQ(order(), "1 3 5 4 2");
  EXPECT_EQ(widths(), "43 41 44 42 45");
}

TEST_F(AppPageList, CloseAsksOnceForCachePagesAndKeepsTheFiles) {
  const QString cache = cacheFolder();
  const QString s1 = page(cache + "s1.jpg"), s2 = page(cache + "s2.jpg"), opened = page("opened.png");
  add({s1, s2, opened});
  thumb_->setCurrItem(0);
  thumb_->selectItem(1, true);
  {
    ModalDriver no(QMessageBox::No);
    window_->on_act_closeFile_triggered();
    EXPECT_EQ(no.texts, QStringList{"There are images that have not been saved.\nAre you sure you want to close this image?"});
  }
  EXPECT_EQ(names().size(), 3);
  {
    ModalDriver yes(QMessageBox::Yes);
    window_->on_act_closeFile_triggered();
    EXPECT_EQ(yes.texts.size(), 1);
  }
  EXPECT_EQ(names(), QStringList{opened});
  EXPECT_TRUE(QFileInfo::exists(s1) && QFileInfo::exists(s2));
  // Opened files close without a question; Close All on an empty list still forgets the save target.
  ModalDriver quiet(QMessageBox::No);
  thumb_->setCurrItem(0);
  window_->on_act_closeFile_triggered();
  EXPECT_TRUE(names().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(opened));
  window_->setSavePath("/somewhere/page.jpg");
  window_->on_act_closeAll_triggered();
  EXPECT_TRUE(window_->savePath().isEmpty());
  EXPECT_TRUE(quiet.texts.isEmpty());
  QDir(cache).removeRecursively();
}

// Delete of the edited current page: "modified, save it?" first, then the delete question.
TEST_F(AppPageList, DeleteAsksToSaveThenToDelete) {
  struct Case {
    QMessageBox::StandardButton answer;
    QStringList texts;
    bool deleted;
  } cases[] = {{QMessageBox::No,
                {"The image has been modified. Save it?", "Are you sure to delete the selected file completely?"},
                false},
               {QMessageBox::Yes,
                {"The image has been modified. Save it?", "Saved successfully",
                 "Are you sure to delete the selected file completely?"},
                true}};
  for (const Case& c : cases) {
    const QString a = page("a.png"), b = page("b.png"), d = page("d.png"), x = page("x.png");
    add({a, b, d, x});
    thumb_->setCurrItem(0);
    thumb_->selectItem(1, true);
    thumb_->selectItem(2, true);
    window_->setScanIntoFiles(QStringList{x, a, b, d});
    ZtImage edited = save_test::stripedPage(40, 30, ZTBASE_IMGTYPE_GRAY, 2);
    edit(edited);
    ModalDriver driver(c.answer);
    window_->on_keyDeleteDown();
    EXPECT_EQ(driver.texts, c.texts);
    EXPECT_EQ(names(), c.deleted ? QStringList{x} : (QStringList{a, b, d, x}));
    EXPECT_EQ(QFileInfo::exists(a), !c.deleted);
    EXPECT_EQ(QFileInfo::exists(d), !c.deleted);
    EXPECT_EQ(window_->scanIntoFiles(), c.deleted ? QStringList{x} : (QStringList{x, a, b, d}));
    ModalDriver quiet(QMessageBox::Yes);
    thumb_->removeAllItems(ZtImgThumb::RemoveFromList);
    ZtBase_DestroyImage(edited);
  }
}

// A page change whose save fails keeps the edited page: the list goes back to its item, nothing is loaded.
TEST_F(AppPageList, AFailedSaveStopsThePageChange) {
  if (!save_test::FileSizeLimit(64 * 1024).active()) GTEST_SKIP() << "no file-size limit can be set here";
  for (bool autoSave : {false, true}) {
    const QString a = page("a.png"), b = page("b.png");
    add({a, b});
    thumb_->setCurrItem(0);
    const std::string before = app_test::readFile(a.toStdString());
    ZtImage large = save_test::noisePage(1500, 1500);
    edit(large);
    window_->setAutoSave(autoSave);
    ModalDriver driver(QMessageBox::Ok, [](QDialog* dialog) {
      ASSERT_NE(qobject_cast<Dialog_SaveMessageBox*>(dialog), nullptr);
      dialog->findChild<QPushButton*>("pbtn_yes")->click();
    });
    {
      save_test::FileSizeLimit limit(64 * 1024);
      thumb_->setCurrItem(1);
    }
    EXPECT_EQ(driver.dialogs, autoSave ? 0 : 1);
    ASSERT_EQ(driver.texts.size(), 1);
    EXPECT_TRUE(driver.texts[0].startsWith("Saving the image failed: "));
    int current = -1;
    thumb_->getCurrItem(&current);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(window_->currentIndex(), 0);
    EXPECT_EQ(window_->currentFile(), a);
    EXPECT_TRUE(window_->isModified());
    ZtImage shown = nullptr;
    ZtImageInfo info{};
    window_->imageView()->getImage(&shown);
    ZtBase_GetImageInfo(shown, &info);
    EXPECT_EQ(info.width, 1500u);
    EXPECT_EQ(app_test::readFile(a.toStdString()), before);
    // Once the save works, the change goes through.
    ModalDriver again(QMessageBox::Ok, [](QDialog* dialog) { dialog->findChild<QPushButton*>("pbtn_yes")->click(); });
    thumb_->setCurrItem(1);
    EXPECT_EQ(window_->currentFile(), b);
    EXPECT_FALSE(window_->isModified());
    EXPECT_NE(app_test::readFile(a.toStdString()), before);
    thumb_->removeAllItems(ZtImgThumb::RemoveFromList);
    ZtBase_DestroyImage(large);
  }
}

// The Save form of a scanned page: a file of the list is refused ("find savePath in thumbnail"), nothing is
// written and the next form opens in that folder; a new name is written and the item follows it.
TEST_F(AppPageList, SavingAScannedPageOntoAListedFileIsRefused) {
  const QString cache = cacheFolder();
  const QString scanned = page(cache + "scan.jpg");
  const QString listed = page("listed.jpg");
  const QString other = QString::fromStdString(app_test::freshFolder("pagelist-other"));
  add({scanned, listed});
  thumb_->setCurrItem(0);
  ZtImage edited = save_test::stripedPage(40, 30, ZTBASE_IMGTYPE_GRAY, 2);
  edit(edited);
  const std::string before = app_test::readFile(listed.toStdString());
  QString typed = "listed.jpg";
  QString typedFolder = folder_;
  QString shownFolder;
  auto fill = [&](QDialog* dialog) {
    auto* form = qobject_cast<Dialog_SaveAs*>(dialog);
    ASSERT_NE(form, nullptr);
    shownFolder = dialog->findChild<QFileDialog*>()->directory().absolutePath();
    form->set_current_directory(typedFolder);
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
    form->on_dialog_accepted();
  };
  {
    ModalDriver driver(QMessageBox::Yes, fill);  // Yes to the overwrite question of the form
    EXPECT_FALSE(window_->saveCurrentPage());
    EXPECT_EQ(driver.texts.last(), "The file is already in the thumbnail list; choose another name.");
  }
  EXPECT_EQ(app_test::readFile(listed.toStdString()), before);
  EXPECT_EQ(window_->savePath(), listed);
  EXPECT_TRUE(window_->isModified());
  typed = "new.jpg";
  typedFolder = other;
  {
    ModalDriver driver(QMessageBox::Ok, fill);
    EXPECT_TRUE(window_->saveCurrentPage());
    EXPECT_EQ(driver.texts, QStringList{"Saved successfully"});
  }
  EXPECT_EQ(QDir(shownFolder).absolutePath(), QDir(folder_).absolutePath());  // where the last choice was
  const QString saved = other + "new.jpg";
  EXPECT_EQ(names(), (QStringList{saved, listed}));
  EXPECT_EQ(window_->currentFile(), saved);
  EXPECT_FALSE(window_->isModified());
  EXPECT_TRUE(QFileInfo::exists(scanned));  // the cache file stays
  // From now on Save writes that file in place, without a form.
  edit(edited);
  ModalDriver driver(QMessageBox::Ok);
  window_->on_act_save_triggered();
  EXPECT_EQ(driver.dialogs, 0);
  EXPECT_EQ(driver.texts, QStringList{"Saved successfully"});
  QDir(cache).removeRecursively();
  ZtBase_DestroyImage(edited);
}

TEST_F(AppPageList, JumpToAndImageInformation) {
  const QString a = page("a.png"), b = page("b.png"), c = page("a4.png", 2480, 3508);
  add({a, b, c});
  thumb_->setCurrItem(0);
  {
    ModalDriver jump(QMessageBox::Ok, [](QDialog* dialog) {
      ASSERT_NE(qobject_cast<Dialog_OpenImageIndex*>(dialog), nullptr) << dialog->metaObject()->className();
      EXPECT_EQ(dialog->windowTitle(), "Jump to...");
      dialog->findChild<QSpinBox*>("spinBox")->setValue(3);
      dialog->accept();
    });
    window_->on_act_openPageNum_triggered();
  }
  EXPECT_EQ(window_->currentFile(), c);
  QMap<QString, QString> rows;
  ModalDriver info(QMessageBox::Ok, [&rows](QDialog* dialog) {
    ASSERT_NE(qobject_cast<Dialog_ImageInfo*>(dialog), nullptr);
    auto* tree = dialog->findChild<QTreeWidget*>("treeWidget");
    for (int group = 0; group < tree->topLevelItemCount(); ++group)
      for (int row = 0; row < tree->topLevelItem(group)->childCount(); ++row)
        rows[tree->topLevelItem(group)->child(row)->text(0)] = tree->topLevelItem(group)->child(row)->text(1);
    dialog->accept();
  });
  window_->on_act_imageInfo_triggered();
  EXPECT_EQ(rows.value("Pixels per inch"), "300 x 300");
  EXPECT_EQ(rows.value("Print size"), "21.00 x 29.70 cm, 8.27 x 11.69 inches");
  EXPECT_EQ(rows.value("File name"), "a4");
  EXPECT_EQ(rows.value("Frame"), "0");
}

// Save As writes a copy only: the list, the current file, the edited state and the save target stay.
// The recognised-text row writes a text document through the image-processing library's OCR manager.
TEST_F(AppPageList, SaveAsWritesACopyOnly) {
  struct Case {
    int row;
    const char* name;
    bool written;
    const char* text;
  } cases[] = {{0, "copy.jpg", true, "Saved successfully"}, {12, "text.rtf", true, "Saved successfully"}};
  const QString a = page("a.png");
  add({a});
  const QString target = QString::fromStdString(app_test::freshFolder("pagelist-copies"));
  ZtImage edited = save_test::stripedPage(40, 30, ZTBASE_IMGTYPE_GRAY, 2);
  int files = 0;
  for (const Case& c : cases) {
    edit(edited);
    saveCfgValue("saveAs", "suffix", c.row);
    ModalDriver driver(QMessageBox::Ok, [&](QDialog* dialog) {
      auto* form = qobject_cast<Dialog_SaveAs*>(dialog);
      ASSERT_NE(form, nullptr);
      form->set_current_directory(target);
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.name);
      form->on_dialog_accepted();
    });
    window_->on_act_saveAs_triggered();
    ASSERT_EQ(driver.texts.size(), 1) << c.name;
    EXPECT_TRUE(driver.texts[0].startsWith(c.text)) << driver.texts[0].toStdString();
    EXPECT_EQ(QFileInfo::exists(target + c.name), c.written) << c.name;
    files += c.written ? 1 : 0;
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), files) << c.name;  // no temporary left
    EXPECT_EQ(names(), QStringList{a});
    EXPECT_EQ(window_->currentFile(), a);
    EXPECT_TRUE(window_->isModified());
    EXPECT_TRUE(window_->savePath().isEmpty());
  }
  ZtBase_DestroyImage(edited);
}

TEST_F(AppPageList, ExportNeedsASelectionAndTheMenuPopsUp) {
  ModalDriver driver(QMessageBox::Ok);
  window_->on_act_Export_triggered();  // an empty list: nothing
  EXPECT_TRUE(driver.texts.isEmpty());
  add({page("a.png"), page("b.png")});
  for (int i : {0, 1}) thumb_->selectItem(i, false);  // the added files come selected
  window_->on_act_Export_triggered();
  EXPECT_EQ(driver.texts, QStringList{"Please select at least one image before exporting"});
  EXPECT_EQ(driver.dialogs, 0);
  window_->on_thumbContextMenu(0);
  EXPECT_TRUE(window_->thumbMenu()->isVisible());
  window_->thumbMenu()->hide();
}

// A listed page whose file was removed: the export does not start, and the message names the page and
// its file; nothing is written.
TEST_F(AppPageList, ExportOfAListedFileThatWasRemovedNamesPageAndFile) {
  const QString a = page("a.png");
  const QString b = page("b.png");
  add({a, b});
  ASSERT_TRUE(QFile::remove(b));
  saveCfgValue("export", "suffix", 0);
  saveCfgValue("export", "exportType", 1);
  const QString out = QString::fromStdString(app_test::freshFolder("exported"));
  ModalDriver driver(QMessageBox::Ok, [&](QDialog* dialog) {
    auto* chooser = dialog->findChild<QFileDialog*>("fileDialog");
    if (!chooser) return dialog->reject();
    chooser->setDirectory(out);
    if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit")) name->setText("out.jpg");
    chooser->selectFile("out.jpg");
    QMetaObject::invokeMethod(dialog, "onDialogAccepted", Qt::DirectConnection);
    if (dialog->isVisible()) dialog->reject();
  });
  window_->on_act_Export_triggered();
  EXPECT_EQ(driver.dialogs, 1);  // the export dialog only: no progress window
  EXPECT_TRUE(driver.texts.contains(QString("Export failed: page 2, file %1 does not exist.").arg(b)))
      << driver.texts.join("|").toStdString();
  EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(names(), (QStringList{a, b}));
}

// Yes to "save it?" on a page change, then Cancel in the Save form: the turned page stays shown, edited
// and current, and nothing is written.
TEST_F(AppPageList, CancellingTheSaveFormOfAPageChangeKeepsTheEdit) {
  const QString cache = cacheFolder();
  const QString a = page(cache + "a.png", 40, 30), b = page(cache + "b.png");
  add({a, b});
  thumb_->setCurrItem(0);
  ASSERT_TRUE(window_->rotateShownPage(1));
  ModalDriver driver(QMessageBox::Ok, [](QDialog* dialog) {
    if (auto* question = qobject_cast<Dialog_SaveMessageBox*>(dialog))
      question->findChild<QPushButton*>("pbtn_yes")->click();
    else
      dialog->reject();  // the Save form
  });
  thumb_->setCurrItem(1);
  EXPECT_EQ(driver.dialogs, 2);
  EXPECT_EQ(window_->currentIndex(), 0);
  EXPECT_EQ(window_->currentFile(), a);
  EXPECT_TRUE(window_->isModified());
  ZtImage shown = nullptr;
  ZtImageInfo info{};
  ASSERT_EQ(window_->imageView()->getImage(&shown), 0u);
  ASSERT_EQ(ZtBase_GetImageInfo(shown, &info), 0u);
  EXPECT_EQ(info.width, 30u) << "still turned";
  EXPECT_EQ(QDir(cache).entryList(QDir::Files).size(), 2);
  QDir(cache).removeRecursively();
}

// The page a full disk could not store is in no file: a click on a thumbnail asks first. Cancel, and a
// Save form cancelled, keep it shown; Discard lets the clicked page in.
TEST_F(AppPageList, ThePageAFullDiskCouldNotStoreStaysUntilTheUserLetsItGo) {
  const QString a = page("a.png");
  add({a});
  struct Case {
    QMessageBox::StandardButton answer;
    bool kept;
  } cases[] = {{QMessageBox::Cancel, true}, {QMessageBox::Save, true}, {QMessageBox::Discard, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    window_->keepUnstoredPage(mw_test::makeImage(70, 90), "The disk holding /full/ is full");
    {
      ModalDriver told(QMessageBox::Ok);
      ASSERT_TRUE(window_->showUnstoredPage());
    }
    ASSERT_EQ(window_->currentIndex(), -1);
    ModalDriver driver(c.answer);  // the Save form is rejected
    thumb_->setCurrItem(0);
    ASSERT_FALSE(driver.texts.isEmpty());
    EXPECT_TRUE(driver.texts[0].startsWith("The page shown could not be stored")) << driver.texts[0].toStdString();
    ZtImage shown = nullptr;
    ZtImageInfo info{};
    ASSERT_EQ(window_->imageView()->getImage(&shown), 0u);
    ASSERT_EQ(ZtBase_GetImageInfo(shown, &info), 0u);
    EXPECT_EQ(info.width, c.kept ? 70u : 40u);
    EXPECT_EQ(window_->currentIndex(), c.kept ? -1 : 0);
    int current = -2;
    thumb_->getCurrItem(&current);
    EXPECT_EQ(current, c.kept ? -1 : 0);
    EXPECT_EQ(window_->unstoredPageShown(), c.kept);
    if (!c.kept) continue;
    // Closing every page asks the same question first.
    ModalDriver again(QMessageBox::Cancel);
    window_->on_act_closeAll_triggered();
    EXPECT_EQ(names(), QStringList{a});
    ModalDriver go(QMessageBox::Discard);
    thumb_->setCurrItem(0);
  }
}

// "Clear, then start scan" closes every page: unsaved scanned pages are asked about as by Close all, and
// No leaves the list and starts no scan.
TEST_F(AppPageList, ClearThenScanAsksTheUnsavedPagesQuestion) {
  const QString cache = cacheFolder();
  add({page(cache + "a.png"), page(cache + "b.png")});
  for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    QStringList asked;
    QTimer clicker;
    clicker.setInterval(20);
    QObject::connect(&clicker, &QTimer::timeout, [&asked, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked << box->text();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "Clear, then start scan" || box->button(answer) == button) {
          button->click();
          return;
        }
      }
    });
    clicker.start();
    const int choice = window_->startScanMessageBox(window_);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], window_->closeAllQuestion()) << "the question of Close all";
    EXPECT_EQ(choice, answer == QMessageBox::Yes ? 1 : 0);
    EXPECT_EQ(names().size(), answer == QMessageBox::Yes ? 0 : 2);
  }
  QDir(cache).removeRecursively();
}

// A turned page's thumbnail is turned at once, before any save; an edit let go puts the file's back.
TEST_F(AppPageList, ATurnedPageRedrawsItsThumbnailAtOnce) {
  const QString cache = cacheFolder();
  const QString a = page(cache + "a.png", 40, 120), b = page(cache + "b.png");
  add({a, b});
  thumb_->setCurrItem(0);
  auto thumbWide = [this] {
    const QImage image = ZtImgThumbProbe::thumbnail(*thumb_, 0);
    return image.isNull() ? -1 : image.width() > image.height() ? 1 : 0;
  };
  ASSERT_TRUE(mw_test::waitFor([&] { return thumbWide() == 0; }, 10000));
  ASSERT_TRUE(window_->rotateShownPage(1));
  EXPECT_TRUE(mw_test::waitFor([&] { return thumbWide() == 1; }, 10000)) << "turned with the view";
  ModalDriver driver(QMessageBox::No);
  EXPECT_TRUE(window_->startSaveMessageBox());
  EXPECT_TRUE(mw_test::waitFor([&] { return thumbWide() == 0; }, 10000)) << "the file's page again";
  QDir(cache).removeRecursively();
}

}  // namespace
