// The export dialog: stored choices, output types, the multi-page choice, names and acceptance.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "frame/app_cfg.h"
#include "pages/dialog_export.h"
#include "pages_test_util.h"

namespace {

using pages_test::BoxAnswerer;
using pages_test::Folder;
using pages_test::WritePage;

// ---- the export dialog ----

void Invoke(QObject* o, const char* slot, const QString& arg = QString(), bool withArg = false) {
  // The slots are reached by name through the meta-object. The direct connection runs them before
  // this returns, so the caller can check the outcome on its next line. withArg is separate from
  // arg because an empty string is a valid argument too.
  if (withArg)
    QMetaObject::invokeMethod(o, slot, Qt::DirectConnection, Q_ARG(QString, arg));
  else
    QMetaObject::invokeMethod(o, slot, Qt::DirectConnection);
}

// Rows 7 and 10 both save as .pdf, so the description has to be part of the text for the dialog to
// tell plain PDF from OCR->PDF.
QString Filter(int row) {
  const SupportType& t = exportSupportTypes()[row];
  return t.description + "(*" + t.ext + ")";
}

TEST(PagesExportDialog, StoredRowOutOfRangeOpensJpg) {
  // One row past either end of what can be stored sensibly; both must open on JPG with recognition
  // off.
  for (int stored : {13, -1}) {
    saveCfgValue("export", "suffix", stored);
    Dialog_Export dialog(5, {0});
    EXPECT_EQ(dialog.getSaveExt(), ".jpg") << stored;
    EXPECT_FALSE(dialog.isOcr());
  }
}

TEST(PagesExportDialog, TypeChangesAndMultiPageChoice) {
  // The settings are stored before the dialog is built because it takes its opening state from
  // them.
  saveCfgValue("export", "suffix", 0);
  saveCfgValue("export", "saveAsMulti", true);
  Dialog_Export dialog(5, {0});
  auto* multi = dialog.findChild<QCheckBox*>("check_saveAsMulti");
  // Checked from config.ini, but JPG has no multi-page output: the choice does not count.
  EXPECT_TRUE(multi->isChecked());
  EXPECT_FALSE(multi->isEnabled());
  EXPECT_FALSE(dialog.isSaveAsMultiPage());
  // Moving to a type with multi-page output makes the choice count again; the box is then checked
  // explicitly, so the expectation does not depend on what the change did to it.
  Invoke(&dialog, "on_filterSelected", Filter(10), true);  // OCR->PDF
  EXPECT_TRUE(dialog.isOcr());
  EXPECT_EQ(dialog.getSaveExt(), ".pdf");
  multi->setChecked(true);
  EXPECT_TRUE(dialog.isSaveAsMultiPage());
  // The extension stays .pdf while isOcr() turns false, so the OCR state has to follow the chosen
  // row and not the extension.
  Invoke(&dialog, "on_filterSelected", Filter(7), true);  // PDF
  EXPECT_FALSE(dialog.isOcr());
  EXPECT_EQ(dialog.getSaveExt(), ".pdf");
  Invoke(&dialog, "on_filterSelected", Filter(2), true);  // PNG unchecks the box
  EXPECT_FALSE(multi->isChecked());
}

TEST(PagesExportDialog, NamesCompletionAndAcceptance) {
  const QString folder = Folder("exportdlg");
  saveCfgValue("export", "suffix", 7);
  // Export type 1 means all pages: the selection {1, 3} is passed in but the result is 0 to 4.
  // Type 0 takes the selection and type 2 the typed list, as the tests below show.
  saveCfgValue("export", "exportType", 1);
  Dialog_Export dialog(5, {1, 3});
  auto* chooser = dialog.findChild<QFileDialog*>("fileDialog");
  ASSERT_NE(chooser, nullptr);
  chooser->setDirectory(folder);
  // Accepting with no file chosen does nothing.
  chooser->selectFile("");
  Invoke(&dialog, "onDialogAccepted");
  // 0 is the result of a dialog that has not been accepted.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(dialog.getSaveName().isEmpty());
  // The stored row is written by the acceptance only: another value now shows that it is.
  saveCfgValue("export", "suffix", 0);

  auto* nameEdit = chooser->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(nameEdit, nullptr);
  // The completion compares case: "report.PDF" does not end in ".pdf", so the extension is added
  // after it.
  nameEdit->setText("report.PDF");
  // A signal is a meta-method as well, so it can be emitted by name; this stands for the user
  // leaving the box.
  QMetaObject::invokeMethod(nameEdit, "editingFinished");
  EXPECT_EQ(nameEdit->text(), "report.PDF.pdf");
  chooser->selectFile("report.pdf");
  Invoke(&dialog, "onDialogAccepted");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The name comes back without its extension, and the path with the slash that ends the folder.
  EXPECT_EQ(dialog.getSaveName(), "report");
  EXPECT_EQ(dialog.getSavePath(), folder);
  std::vector<int> pages;
  dialog.getSaveIndexs(pages);
  EXPECT_EQ(pages, std::vector<int>({0, 1, 2, 3, 4}));
  EXPECT_EQ(getCfgValue("export", "suffix", -1), 7);
}

TEST(PagesExportDialog, ANameOfOnlyTheExtensionIsAccepted) {
  const QString folder = Folder("extensiononly");
  saveCfgValue("export", "suffix", 7);
  saveCfgValue("export", "exportType", 0);
  Dialog_Export dialog(3, {2});
  auto* chooser = dialog.findChild<QFileDialog*>("fileDialog");
  ASSERT_NE(chooser, nullptr);
  chooser->setDirectory(folder);
  auto* nameEdit = chooser->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(nameEdit, nullptr);
  // Leaving an empty name completes it to the extension alone.
  nameEdit->setText("");
  QMetaObject::invokeMethod(nameEdit, "editingFinished");
  EXPECT_EQ(nameEdit->text(), ".pdf");
  // Written after the dialog was built, so finding 7 at the end proves that acceptance stored the
  // row.
  saveCfgValue("export", "suffix", 0);
  chooser->selectFile(".pdf");
  Invoke(&dialog, "onDialogAccepted");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The name is empty although the dialog was accepted. Callers have to go by result(), since an
  // empty name does not mean that nothing was chosen.
  EXPECT_EQ(dialog.getSaveName(), "");
  EXPECT_EQ(dialog.getSaveExt(), ".pdf");
  EXPECT_EQ(dialog.getSavePath(), folder);
  std::vector<int> pages;
  dialog.getSaveIndexs(pages);
  EXPECT_EQ(pages, std::vector<int>({2}));
  EXPECT_EQ(getCfgValue("export", "suffix", -1), 7);
}

TEST(PagesExportDialog, RefusedOverwriteThenTypedList) {
  const QString folder = Folder("overwrite");
  WritePage(folder, "old.png", 10, 10);
  saveCfgValue("export", "suffix", 2);
  saveCfgValue("export", "exportType", 1);
  Dialog_Export dialog(5, {4});
  // A refusal stores nothing: the row stored now must still be there afterwards.
  saveCfgValue("export", "suffix", 0);
  auto* chooser = dialog.findChild<QFileDialog*>("fileDialog");
  chooser->setDirectory(folder);
  chooser->selectFile("old.png");
  {
    // The block ends this answerer before the one for Yes is created, so the second acceptance is
    // not answered with No.
    BoxAnswerer no(QMessageBox::No);
    Invoke(&dialog, "onDialogAccepted");
    EXPECT_EQ(no.m_texts, QStringList({"The file already exists. Do you want to overwrite it?"}));
  }
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(getCfgValue("export", "suffix", -1), 0);
  EXPECT_EQ(getCfgValue("export", "exportType", -1), 1);
  // The same dialog goes on after the refusal, as it would for a user who changes the choice and
  // presses the button again.
  dialog.findChild<QRadioButton*>("radio_nominatedPages")->setChecked(true);
  dialog.findChild<QLineEdit*>("lineEdit_nominatePages")->setText("2,4");
  BoxAnswerer yes(QMessageBox::Yes);
  Invoke(&dialog, "onDialogAccepted");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  std::vector<int> pages;
  dialog.getSaveIndexs(pages);
  // The typed "2,4" counts from 1, the indexes from 0.
  EXPECT_EQ(pages, std::vector<int>({1, 3}));
  EXPECT_EQ(getCfgValue("export", "exportType", -1), 2);
  EXPECT_EQ(getCfgValue("export", "suffix", -1), 2);
}

// A path typed into the name box is taken as a path, as Save As takes it: absolute as it stands,
// relative below the shown folder; a folder that does not exist or a refused character is told.
TEST(PagesExportDialog, ATypedPathIsTakenAsAPath) {
  const QString shown = Folder("shownfolder");
  const QString other = Folder("typedelsewhere");
  // A typed folder has to exist already, so the relative case needs "sub" in place below the shown
  // folder.
  QDir().mkpath(shown + "sub");
  const struct {
    QString typed;
    bool accepted;
    QString folder;
    QString name;
    QString told;
  } cases[] = {
      {other + QString::fromUtf8("en ocr 英文.pdf"), true, other, QString::fromUtf8("en ocr 英文"), ""},
      {"sub/part two", true, shown + "sub/", "part two", ""},
      {other + "missing/x.pdf", false, "", "", "The folder " + other + "missing/ does not exist."},
      {"a*b.pdf", false, "", "", "A file name cannot contain the character \"*\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // This row saves as .pdf, which is why "part two", typed without an extension, is still
    // expected to give ".pdf".
    saveCfgValue("export", "suffix", 10);  // OCR->PDF
    Dialog_Export dialog(3, {0});
    auto* chooser = dialog.findChild<QFileDialog*>("fileDialog");
    chooser->setDirectory(shown);
    auto* nameEdit = chooser->findChild<QLineEdit*>("fileNameEdit");
    nameEdit->clear();
    // Typed as the user types it (an input method hands over the Chinese characters).
    for (const QChar ch : c.typed) {
      // Key events pass through the box's own input handling, so a character filtered while typing
      // would be missing afterwards. A key click by character takes only a Latin-1 char, so the
      // others are inserted directly.
      if (ch.unicode() < 0x80) QTest::keyClick(nameEdit, ch.toLatin1());
      else nameEdit->insert(QString(ch));
    }
    EXPECT_EQ(nameEdit->text(), c.typed) << "nothing is dropped while typing";
    // An accepted path must raise no message and a refused one exactly the expected text, so the
    // list of texts is checked in both branches.
    BoxAnswerer told(QMessageBox::Ok);
    Invoke(&dialog, "onDialogAccepted");
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(dialog.getSavePath(), c.folder);
      EXPECT_EQ(dialog.getSaveName(), c.name);
      EXPECT_EQ(dialog.getSaveExt(), ".pdf");
      EXPECT_TRUE(told.m_texts.isEmpty());
    } else {
      EXPECT_EQ(told.m_texts, QStringList{c.told});
    }
  }
}

}  // namespace
