// Save-as dialog: filters, name completion, date sub folder, overwrite question, remembered choice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include "app_test_sandbox.h"
#include "dialog_test_util.h"
#include "dialogs/dialog_saveas.h"
#include "dialogs/myfiledialog.h"

namespace {

// Drives the save dialog through its widgets and checks the chosen path, the dialog result and the
// stored settings. SaveAs opens the dialog on a folder, and its helpers change a widget and then
// call the matching handler themselves, so a test normally goes choose, type, accept. The settings
// are shared state: a test that depends on one stores it before SaveAs is built. Where accepting
// raises a message box, the answer is armed before accept(), because the box blocks that call.
struct SaveAs {
  // The folder is set before open(), which shows the dialog and returns at once, unlike exec(), so
  // the test can go on working with it.
  explicit SaveAs(bool full, const QString& folder) : dialog(full) {
    dialog.set_current_directory(folder);
    dialog.open();
  }
  Dialog_SaveAs dialog;
  MyFileDialog* files() { return dialog.findChild<MyFileDialog*>("fileDialog"); }
  QLineEdit* name() { return files()->findChild<QLineEdit*>("fileNameEdit"); }
  // The row indexes nameFilters() unchecked, so it has to stay below the number of rows, 12 or 13
  // depending on full. The handler is called by hand so that the dialog takes over the row without
  // relying on a signal from the selection.
  void choose(int row) {
    files()->selectNameFilter(files()->nameFilters()[row]);
    dialog.on_filterSelected(files()->nameFilters()[row]);
  }
  // Key clicks alone neither press Enter nor move the focus away, so the line edit does not report
  // the end of editing. Calling the handler runs the completion that turns "page" into "page.jpg".
  void type(const QString& text) {
    name()->setFocus();
    name()->clear();
    QTest::keyClicks(name(), text);
    dialog.on_editingFinished();
  }
  void accept() { files()->accept(); }
};

// Tests append names directly to the result, as in folder + "page.JPG.jpg", so it has to end in a
// slash.
QString fresh(const char* name) { return QString::fromStdString(app_test::freshFolder(name)); }

TEST(DialogsSaveAsDialog, NameCompletionIsCaseSensitive) {
  const QString folder = fresh("names");
  SaveAs s(true, folder);
  s.choose(0);
  s.type("page");
  EXPECT_EQ(s.name()->text(), "page.jpg");
  // ".JPG" does not count as ".jpg", so the extension is added once more.
  s.type("page.JPG");
  EXPECT_EQ(s.name()->text(), "page.JPG.jpg");
  s.type("a/b:c?d");  // nothing is dropped while typing: the name is checked when it is accepted
  EXPECT_EQ(s.name()->text(), "a/b:c?d.jpg");
  // A valid name has to replace "a/b:c?d.jpg" first, since accepting would refuse that one.
  s.type("page.JPG");
  s.accept();
  EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
  EXPECT_EQ(s.dialog.getSavePath(), folder + "page.JPG.jpg");
  EXPECT_FALSE(s.dialog.isOcr());
  // The setting holds the row number, not the extension. The default of -1 tells a missing key
  // from row 0.
  EXPECT_EQ(getCfgValue("saveAs", "suffix", -1), 0);
}

TEST(DialogsSaveAsDialog, OcrRowAndCompressionButton) {
  const QString folder = fresh("ocr");
  SaveAs s(true, folder);
  EXPECT_EQ(s.files()->nameFilters().size(), 13);
  for (int row = 0; row < 13; ++row) {
    s.choose(row);
    // Compression can be set for row 0 (JPG), rows 6 (TIF) and 7 (PDF), and row 8. The OCR rows
    // leave the button off, even row 10, which also writes a PDF.
    const bool option = row == 0 || row == 6 || row == 7 || row == 8;
    EXPECT_EQ(s.dialog.findChild<QPushButton*>("btn_option")->isEnabled(), option) << row;
  }
  // Rows 7 and 10 both end in .pdf, so isOcr() is what tells them apart.
  s.choose(10);
  s.type("text");
  s.accept();
  EXPECT_TRUE(s.dialog.isOcr());
  EXPECT_TRUE(s.dialog.getSavePath().endsWith("text.pdf"));
  EXPECT_EQ(getCfgValue("saveAs", "suffix", -1), 10);
}

TEST(DialogsSaveAsDialog, StoredSuffixFallsBackToTheFirstRow) {
  // A stored row is valid only below the number of rows offered. Without full there are 12 rows,
  // so 12 falls back to row 0, while with full the same 12 is the last of 13 rows. Negative and
  // far too large values fall back as well.
  struct Case {
    int stored;
    bool full;
    int rows;
    const char* filter;
  } cases[] = {{12, false, 12, "JPG - JPEG / JFIF(*.jpg)"},
               {12, true, 13, "OCR->RTF - Rich Text Format(*.rtf)"},
               {-3, true, 13, "JPG - JPEG / JFIF(*.jpg)"},
               {40, false, 12, "JPG - JPEG / JFIF(*.jpg)"},
               {6, false, 12, "TIF - TIFF Revision 6(*.tif)"}};
  const QString folder = fresh("suffix");
  for (const Case& c : cases) {
    saveCfgValue("saveAs", "suffix", c.stored);
    SaveAs s(c.full, folder);
    EXPECT_EQ(s.dialog.windowTitle(), c.full ? "Save As" : "Save");
    EXPECT_EQ(s.files()->nameFilters().size(), c.rows);
    EXPECT_EQ(s.files()->selectedNameFilter(), c.filter) << c.stored;
  }
}

// In Chinese the kinds of file are described in Chinese, the patterns kept; a row chosen by its
// translated text still writes its own kind.
TEST(DialogsSaveAsDialog, FileKindsAreDescribedInTheUsersLanguage) {
  QTranslator chinese;
  ASSERT_TRUE(chinese.load(":translation/Scanner_zh_CN.qm"));
  // Installed before the dialog is built, so that its filter texts are translated. The inner block
  // destroys the dialog before the translator is removed again.
  QCoreApplication::installTranslator(&chinese);
  const QString folder = fresh("kinds");
  {
    SaveAs s(true, folder);
    const QStringList filters = s.files()->nameFilters();
    ASSERT_EQ(filters.size(), 13);
    EXPECT_EQ(filters[0], QString::fromUtf8("JPG - JPEG/JFIF 图像(*.jpg)"));
    EXPECT_EQ(filters[7], QString::fromUtf8("PDF - 便携式文档格式(*.pdf)"));
    // The range is the main block of Chinese characters, so a filter left in English fails here.
    for (const QString& filter : filters)
      EXPECT_TRUE(filter.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]"))) << filter.toStdString();
    s.choose(7);
    s.type("doc");
    s.accept();
    EXPECT_EQ(s.dialog.getSavePath(), folder + "doc.pdf");
  }
  QCoreApplication::removeTranslator(&chinese);
}

TEST(DialogsSaveAsDialog, DateSubFolder) {
  const QString folder = fresh("date");
  saveCfgValue("saveAs", "subFolderByTime", true);
  SaveAs s(true, folder);
  EXPECT_TRUE(s.dialog.findChild<QCheckBox*>("cbox_subFolder")->isChecked());
  s.choose(2);
  s.type("scan");
  s.accept();
  const QString path = s.dialog.getSavePath();
  // The time differs on each run, so only the shape is matched: three two-digit groups joined by
  // dashes, a space, three more joined by dots, then the file. The folder is escaped because its
  // path may hold characters with a meaning in a pattern.
  const QRegularExpression shape("^" + QRegularExpression::escape(folder) +
                                 "\\d\\d-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d/scan\\.png$");
  EXPECT_TRUE(shape.match(path).hasMatch()) << path.toStdString();
  EXPECT_TRUE(QDir(QFileInfo(path).path()).exists());
  EXPECT_TRUE(getCfgValue("saveAs", "subFolderByTime", false));
}

TEST(DialogsSaveAsDialog, OverwriteQuestion) {
  const QString folder = fresh("overwrite");
  app_test::writeFile((folder + "old.tif").toStdString(), "x");
  // Row 6 completes "old" to "old.tif", which is the file written above.
  saveCfgValue("saveAs", "suffix", 6);
  SaveAs s(true, folder);
  s.type("old");
  QString question;
  auto asked = dialog_test::answerBox(QMessageBox::No, &question, &s.dialog);
  s.accept();
  EXPECT_TRUE(*asked);
  EXPECT_EQ(question, "The file already exists. Do you want to overwrite it?");
  EXPECT_TRUE(s.dialog.isVisible());
  EXPECT_EQ(getCfgValue("saveAs", "suffix", -1), 6);  // unchanged (only the pre-set value)
  dialog_test::answerBox(QMessageBox::Yes, nullptr, &s.dialog);
  s.accept();
  EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
  EXPECT_EQ(s.dialog.getSavePath(), folder + "old.tif");
}

TEST(DialogsSaveAsDialog, AcceptingAFolderEntersIt) {
  const QString folder = fresh("enter");
  QDir().mkpath(folder + "inner");
  SaveAs s(true, folder);
  s.files()->selectFile(folder + "inner");
  // setText() does not end editing, so the bare folder name stays without an extension.
  s.name()->setText("inner");
  s.accept();
  EXPECT_TRUE(s.dialog.isVisible());
  // Both sides go through absolutePath(), so a trailing slash makes no difference.
  EXPECT_EQ(QDir(s.files()->directory()).absolutePath(), QDir(folder + "inner").absolutePath());
}

// A typed path names the file the user meant; a refused character or a missing folder is told and the
// dialog stays open.
TEST(DialogsSaveAsDialog, TypedPathsAreTakenAsPaths) {
  const QString folder = fresh("typed");
  const QString elsewhere = fresh("elsewhere");
  // This folder has to exist, since a path into a missing one is refused, as the last case shows.
  QDir().mkpath(folder + "sub");
  // The "../" case needs the two fresh folders to be siblings. chopped(1) drops the trailing slash
  // there, because fileName() of a path ending in a slash is empty.
  struct Case {
    QString typed;
    QString saved;    // the chosen path, empty when the dialog stays open
    QString message;  // what the box says, empty for none
  } cases[] = {
      {elsewhere + "page9", elsewhere + "page9.jpg", ""},
      {elsewhere + "page9.jpg", elsewhere + "page9.jpg", ""},
      {"sub/page3", folder + "sub/page3.jpg", ""},
      {"sub/../sub//page4", folder + "sub/page4.jpg", ""},
      {"../" + QFileInfo(elsewhere.chopped(1)).fileName() + "/page5", elsewhere + "page5.jpg", ""},
      {"bad:name", "", "A file name cannot contain the character \":\"."},
      {"sub/what?", "", "A file name cannot contain the character \"?\"."},
      {"a\\b", "", "A file name cannot contain the character \"\\\"."},
      {"nosuch/page", "", "The folder " + folder + "nosuch/ does not exist."},
  };
  // With the date folder on, an extra level would appear in the expected paths.
  saveCfgValue("saveAs", "subFolderByTime", false);
  for (const Case& c : cases) {
    saveCfgValue("saveAs", "suffix", 0);
    SaveAs s(true, folder);
    s.type(c.typed);
    if (c.message.isEmpty()) {
      s.accept();
    } else {
      // A box is armed only where one is expected: an unanswered poll would catch the next case's box.
      auto said = std::make_shared<QString>();
      // The callback holds its own share of the string, so the string lives as long as the
      // callback may still run.
      auto asked = dialog_test::onNextModal(
          [said](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
              *said = box->text();
              // Without this click the box would stay open and accept() would not return.
              box->button(QMessageBox::Ok)->click();
            }
          },
          &s.dialog);
      s.accept();
      EXPECT_TRUE(*asked) << c.typed.toStdString();
      EXPECT_EQ(*said, c.message) << c.typed.toStdString();
    }
    if (c.saved.isEmpty()) {
      EXPECT_TRUE(s.dialog.isVisible()) << c.typed.toStdString();
      EXPECT_NE(s.dialog.result(), QDialog::Accepted) << c.typed.toStdString();
    } else {
      EXPECT_EQ(s.dialog.result(), QDialog::Accepted) << c.typed.toStdString();
      EXPECT_EQ(s.dialog.getSavePath(), c.saved) << c.typed.toStdString();
    }
  }
}

// A typed folder name and Enter enter the folder; the name box gets back the user's file name, selected,
// so that the next name replaces it.
TEST(DialogsSaveAsDialog, TypedFolderIsEnteredAndTheNameComesBack) {
  const QString folder = fresh("typedfolder");
  QDir().mkpath(folder + "inner");
  saveCfgValue("saveAs", "suffix", 0);
  saveCfgValue("saveAs", "subFolderByTime", false);
  SaveAs s(true, folder);
  // Gives the dialog a file name to bring back after the folder is entered.
  s.type("out");
  EXPECT_EQ(s.name()->text(), "out.jpg");
  s.type("inner");
  EXPECT_EQ(s.name()->text(), "inner");  // a folder gets no extension
  s.accept();
  EXPECT_TRUE(s.dialog.isVisible());
  EXPECT_EQ(QDir(s.files()->directory()).absolutePath(), QDir(folder + "inner").absolutePath());
  EXPECT_EQ(s.name()->text(), "out.jpg");
  EXPECT_EQ(s.name()->selectedText(), "out.jpg");
  s.name()->setFocus();
  // The box is not cleared first, unlike in type(): the keys have to replace the selected
  // "out.jpg".
  QTest::keyClicks(s.name(), "page2");
  s.dialog.on_editingFinished();
  EXPECT_EQ(s.name()->text(), "page2.jpg");
  s.accept();
  EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
  EXPECT_EQ(s.dialog.getSavePath(), folder + "inner/page2.jpg");
}

// The same with the keys a user presses: a folder name and Enter, then a file name and Enter.
TEST(DialogsSaveAsDialog, EnterOnATypedFolderEntersIt) {
  const QString folder = fresh("enterkeys");
  QDir().mkpath(folder + "inner");
  saveCfgValue("saveAs", "suffix", 0);
  saveCfgValue("saveAs", "subFolderByTime", false);
  SaveAs s(true, folder);
  s.dialog.show();
  s.name()->setFocus();
  QTest::keyClicks(s.name(), "inner");
  // Return does by itself what the other tests do with on_editingFinished() and accept().
  QTest::keyClick(s.name(), Qt::Key_Return);
  EXPECT_TRUE(s.dialog.isVisible());
  EXPECT_EQ(QDir(s.files()->directory()).absolutePath(), QDir(folder + "inner").absolutePath());
  // No file name was typed before the folder, so there is none to bring back.
  EXPECT_TRUE(s.name()->text().isEmpty()) << s.name()->text().toStdString();
  QTest::keyClicks(s.name(), "page2");
  QTest::keyClick(s.name(), Qt::Key_Return);
  EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
  EXPECT_EQ(s.dialog.getSavePath(), folder + "inner/page2.jpg");
}

TEST(DialogsSaveAsDialog, CompletionHelpers) {
  // The helpers are static and need no dialog. The comparison is by exact case, and an index
  // outside the rows gives an empty extension.
  EXPECT_EQ(Dialog_SaveAs::completeName("page", ".jpg"), "page.jpg");
  EXPECT_EQ(Dialog_SaveAs::completeName("page.jpg", ".jpg"), "page.jpg");
  EXPECT_EQ(Dialog_SaveAs::completeName("page.JPG", ".jpg"), "page.JPG.jpg");
  EXPECT_EQ(Dialog_SaveAs::extensionOf(12), ".rtf");
  EXPECT_EQ(Dialog_SaveAs::extensionOf(-1), "");
}

}  // namespace
