// Cache manager: the figures, the configured folder, and a Clear that removes only the program's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "app_test_sandbox.h"
#include "dialog_test_util.h"
#include "dialogs/dialog_clrcache.h"

namespace {

// Builds real cache folders on disk and checks Dialog_ClrCache from its static helpers up to the
// complete dialog. The two fixed UUIDs serve as names of run folders and of page files, the
// pattern by which Clear tells the program's files from foreign ones. Dialog tests store
// save/cachePath first and then construct the dialog, which takes its folder and figures from
// there. Message boxes are answered by a timer that must be armed before the click, because
// click() does not return while a box is open.
const char kUuid1[] = "0f8fad5b-d9cb-469f-a165-70867728950e";
const char kUuid2[] = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

QString fresh(const char* name) { return QString::fromStdString(app_test::freshFolder(name)); }

// Parent folders are made first, as opening a file for writing does not create them. The function
// returns void because ASSERT_TRUE can only be used in such functions.
void writeBytes(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(static_cast<int>(size), 'x'));
}

TEST(DialogsCacheFigures, SizeTable) {
  // A unit is left only when the value exceeds 1024: 1024 bytes stay "1024.00 B", while 1025
  // become "1.00 KB". 123456789 / 1048576 is 117.737..., shown as 117.74. TB is the last unit, so
  // three times 1024 TB reads 3072.00 TB.
  struct Case {
    qint64 bytes;
    const char* number;
    const char* unit;
    const char* exact;
  } cases[] = {
      {0, "0.00", "B", "(0 Byte)"},
      {1024, "1024.00", "B", "(1,024 Byte)"},
      {1025, "1.00", "KB", "(1,025 Byte)"},
      {1048576, "1024.00", "KB", "(1,048,576 Byte)"},
      {123456789, "117.74", "MB", "(123,456,789 Byte)"},
      {5LL * 1024 * 1024 * 1024 * 1024, "5.00", "TB", "(5,497,558,138,880 Byte)"},
      {3LL * 1024 * 1024 * 1024 * 1024 * 1024, "3072.00", "TB", "(3,377,699,720,527,872 Byte)"},
  };
  for (const Case& c : cases) {
    QString number, unit, exact;
    Dialog_ClrCache::sizeTexts(c.bytes, &number, &unit, &exact);
    EXPECT_EQ(number, c.number) << c.bytes;
    EXPECT_EQ(unit, c.unit) << c.bytes;
    EXPECT_EQ(exact, c.exact) << c.bytes;
  }
}

TEST(DialogsCacheFigures, HiddenFilesAreNeitherCountedNorSized) {
  const QString root = fresh("figures") + "Cache/";
  writeBytes(root + "a.jpg", 1000);
  writeBytes(root + QString(kUuid1) + "/b.jpg", 24);
  writeBytes(root + ".hidden", 5000);
  writeBytes(root + ".dir/c.jpg", 7000);
  // 1000 + 24 = 1024 bytes in two files. The hidden file's 5000 bytes stay out, and so do the 7000
  // of c.jpg, whose own name is not hidden but whose folder is.
  EXPECT_EQ(Dialog_ClrCache::getDirSize(root), 1024);
  EXPECT_EQ(Dialog_ClrCache::getFileNum(root), 2);

  saveCfgValue("save", "cachePath", root);
  Dialog_ClrCache dialog;
  EXPECT_EQ(dialog.findChild<QLabel*>("lab_size")->text(), "1024.00");
  EXPECT_EQ(dialog.findChild<QLabel*>("lab_unit")->text(), "B");
  EXPECT_EQ(dialog.findChild<QLabel*>("lab_sizeByB")->text(), "(1,024 Byte)");
  EXPECT_EQ(dialog.findChild<QLabel*>("lab_num")->text(), "2");
  EXPECT_FALSE(dialog.findChild<QLineEdit*>("lineEdit")->isEnabled());
  EXPECT_EQ(dialog.findChild<QLineEdit*>("lineEdit")->text(), root);
}

TEST(DialogsCachePath, DefaultIsDocumentsProgramCache) {
  // An empty stored path selects the default folder.
  saveCfgValue("save", "cachePath", QString());  // the test main's own cache folder off
  const QString path = Dialog_ClrCache::getCachePath();
  EXPECT_TRUE(path.endsWith("/Cache/")) << path.toStdString();
  EXPECT_FALSE(path.contains("//"));
  saveCfgValue("save", "cachePath", QString("/tmp/x/MyCache/"));
  EXPECT_EQ(Dialog_ClrCache::getCachePath(), "/tmp/x/MyCache/");
}

TEST(DialogsCacheClear, RemovesOnlyWhatTheProgramMade) {
  const QString base = fresh("clear");
  const QString cache = base + "MyCache/";
  const QString outside = base + "outside/";
  // These three are the files Clear has to remove: a UUID name with an image extension, directly
  // inside a folder with a UUID name.
  writeBytes(cache + kUuid1 + "/" + kUuid2 + ".jpg", 10);
  writeBytes(cache + kUuid1 + "/" + kUuid1 + ".bmp", 10);
  writeBytes(cache + kUuid2 + "/" + kUuid1 + ".jpg", 10);
  writeBytes(cache + kUuid2 + "/notes.txt", 3);          // foreign file in a run folder
  writeBytes(cache + "holiday.jpg", 3);                 // foreign file
  writeBytes(cache + ".keep", 3);                       // hidden foreign file
  writeBytes(cache + "Photos/" + kUuid1 + ".jpg", 3);  // a foreign folder, even with page-like names
  // Bait for the links below: this name looks like a page file, so a Clear that followed a link
  // into this folder would delete it.
  writeBytes(outside + kUuid1 + ".jpg", 3);
  writeBytes(outside + "target.txt", 3);
  // The "-link" ending keeps this name from being a plain UUID, so it counts as a foreign entry.
  ASSERT_EQ(symlink(outside.toUtf8().constData(), (cache + kUuid2 + "-link").toUtf8().constData()), 0);
  // A link named like a run folder, and a link named like a page file, are not followed or removed.
  const QString runLink = cache + "3b241101-e2bb-4255-8caf-4136c566a962";
  ASSERT_EQ(symlink(outside.toUtf8().constData(), runLink.toUtf8().constData()), 0);
  const QString pageLink = cache + kUuid1 + "/" + "9b2c1f0e-1111-4222-8333-444455556666.jpg";
  ASSERT_EQ(symlink((outside + "target.txt").toUtf8().constData(), pageLink.toUtf8().constData()), 0);

  // Leaving foreign entries behind still counts as success, and the cache folder itself stays.
  EXPECT_TRUE(Dialog_ClrCache::clrCache(cache));
  EXPECT_TRUE(QDir(cache).exists());
  EXPECT_FALSE(QFile::exists(cache + kUuid1 + "/" + kUuid2 + ".jpg"));
  EXPECT_FALSE(QFile::exists(cache + kUuid1 + "/" + kUuid1 + ".bmp"));
  EXPECT_FALSE(QFile::exists(cache + kUuid2 + "/" + kUuid1 + ".jpg"));
  // The run folder has to survive along with the foreign file in it, although its page file is
  // gone.
  EXPECT_TRUE(QFile::exists(cache + kUuid2 + "/notes.txt"));
  EXPECT_TRUE(QFile::exists(cache + "holiday.jpg"));
  EXPECT_TRUE(QFile::exists(cache + ".keep"));
  EXPECT_TRUE(QFile::exists(cache + "Photos/" + kUuid1 + ".jpg"));
  EXPECT_TRUE(QFile::exists(outside + kUuid1 + ".jpg"));
  EXPECT_TRUE(QFile::exists(outside + "target.txt"));
  EXPECT_TRUE(QFileInfo(runLink).isSymLink());
  EXPECT_TRUE(QFileInfo(pageLink).isSymLink());
}

TEST(DialogsCacheClear, FolderNameRule) {
  const QString base = fresh("rule");
  // The last folder name must end in "Cache" with that exact case: "MyCache" passes in the test
  // above, while "cache" and "Other" are refused. A single trailing slash or backslash does not
  // count as part of the name.
  struct Case {
    const char* folder;
    bool cleared;
  } cases[] = {{"Cache/", true}, {"Cache\\/", true}, {"cache/", false}, {"Other/", false}};
  for (const Case& c : cases) {
    const QString folder = base + c.folder;
    writeBytes(folder + kUuid1 + "/" + kUuid2 + ".jpg", 1);
    // The Windows form of the name ends in a backslash; the folder itself has the backslash in its name.
    const QString asStored = QString(c.folder).endsWith("\\/") ? folder.chopped(1) : folder;
    EXPECT_EQ(Dialog_ClrCache::clrCache(asStored), c.cleared) << c.folder;
    // A refusal must leave the page file in place; the return value alone would not show that.
    EXPECT_EQ(QFile::exists(folder + kUuid1 + "/" + kUuid2 + ".jpg"), !c.cleared) << c.folder;
  }
  // An empty path is refused too.
  EXPECT_FALSE(Dialog_ClrCache::clrCache(QString()));
}

TEST(DialogsCacheDialog, ClearAsksThenEmitsAndRecomputes) {
  const QString cache = fresh("dialog") + "Cache/";
  writeBytes(cache + kUuid1 + "/" + kUuid2 + ".jpg", 2048);
  saveCfgValue("save", "cachePath", cache);
  Dialog_ClrCache dialog;
  QSignalSpy cleared(&dialog, &Dialog_ClrCache::clearCache);
  // 2048 bytes are above the 1024 limit, so the unit starts as KB and the later change to zero
  // bytes is visible.
  EXPECT_EQ(dialog.findChild<QLabel*>("lab_unit")->text(), "KB");

  // No: nothing happens.
  auto asked = dialog_test::answerBox(QMessageBox::No);
  dialog.findChild<QPushButton*>("btn_clr")->click();
  EXPECT_TRUE(*asked);
  EXPECT_EQ(cleared.count(), 0);
  EXPECT_TRUE(QFile::exists(cache + kUuid1 + "/" + kUuid2 + ".jpg"));

  // Yes, then the success box.
  QString message;
  // Two boxes appear during one click. The second answer is armed from inside the first, right
  // after Yes has closed the question, so its timer fires in the event loop of the success box.
  // Armed earlier, both timers would wait for the same question.
  dialog_test::onNextModal([&](QWidget* w) {
    qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
    dialog_test::answerBox(QMessageBox::Ok, &message);
  });
  dialog.findChild<QPushButton*>("btn_clr")->click();
  // click() has returned only after both boxes were closed, so signal count, text and labels are
  // final here.
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_EQ(message, "Cache clear successfully.");
  EXPECT_EQ(dialog.findChild<QLabel*>("lab_sizeByB")->text(), "(0 Byte)");
}

TEST(DialogsCacheDialog, RefusedWhileScanning) {
  const QString cache = fresh("scanning") + "Cache/";
  writeBytes(cache + kUuid1 + "/" + kUuid2 + ".jpg", 1);
  saveCfgValue("save", "cachePath", cache);
  Dialog_ClrCache dialog;
  // The probe stands in for a running scan, so the refusal can be tested without a scanner.
  dialog.setScanRunningProbe([] { return true; });
  QString message;
  auto shown = dialog_test::answerBox(QMessageBox::Ok, &message);
  dialog.findChild<QPushButton*>("btn_clr")->click();
  EXPECT_TRUE(*shown);
  EXPECT_TRUE(message.contains("scan"));
  EXPECT_TRUE(QFile::exists(cache + kUuid1 + "/" + kUuid2 + ".jpg"));

  // A change of folder is refused as well; the same folder is stored again.
  dialog.findChild<QLineEdit*>("lineEdit")->setText(cache + "other/Cache/");
  shown = dialog_test::answerBox(QMessageBox::Ok);
  dialog.findChild<QPushButton*>("pbtn_ok")->click();
  EXPECT_TRUE(*shown);
  EXPECT_EQ(getCfgValue("save", "cachePath", QString()), cache);
}

TEST(DialogsCacheDialog, OkMessagesAndStore) {
  const QString base = fresh("ok");
  saveCfgValue("save", "cachePath", base + "Cache/");
  Dialog_ClrCache dialog;
  auto* edit = dialog.findChild<QLineEdit*>("lineEdit");

  QString message;
  // An empty field is refused before any folder is made or stored.
  edit->setText(QString());
  auto shown = dialog_test::answerBox(QMessageBox::Ok, &message);
  dialog.findChild<QPushButton*>("pbtn_ok")->click();
  EXPECT_TRUE(*shown);
  EXPECT_EQ(message, "directory can not be empty");

  // A folder under a plain file cannot be made.
  writeBytes(base + "file", 1);
  edit->setText(base + "file/Cache/");
  shown = dialog_test::answerBox(QMessageBox::Ok, &message);
  dialog.findChild<QPushButton*>("pbtn_ok")->click();
  EXPECT_TRUE(message.startsWith("create cachePath failed: ")) << message.toStdString();
  // The path is stored only after the folder could be made, so a failure keeps the earlier
  // setting.
  EXPECT_EQ(getCfgValue("save", "cachePath", QString()), base + "Cache/");

  // The doubled slash is reduced to one before storing, and the missing folders are created. No
  // answer is armed, as success must come without a box; one would keep click() waiting.
  edit->setText(base + "new//Cache/");
  dialog.findChild<QPushButton*>("pbtn_ok")->click();
  EXPECT_EQ(getCfgValue("save", "cachePath", QString()), base + "new/Cache/");
  EXPECT_TRUE(QDir(base + "new/Cache/").exists());
}

TEST(DialogsCacheDialog, NoCacheFolder) {
  // fresh() supplies the outer folder, but "missing/Cache/" is not created.
  saveCfgValue("save", "cachePath", fresh("none") + "missing/Cache/");
  Dialog_ClrCache dialog;
  QString message;
  dialog_test::answerBox(QMessageBox::Ok, &message);
  dialog.findChild<QPushButton*>("btn_clr")->click();
  // The helper keeps the text of the first box that appears, so this also shows that no yes/no
  // question came before it.
  EXPECT_EQ(message, "No cached file is available");
}

}  // namespace
