// Scan-to-folder schemes: config.ini after each scheme operation, read back by Python's configparser.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include "app_test_sandbox.h"
#include "dialog_test_util.h"
#include "dialogs/dialog_aquireinto.h"
#include "dialogs/dialog_input.h"

namespace {

using dialog_test::readConfigWithPython;

// Presses the buttons of the scheme dialog and checks what each leaves in the configuration file.
// The "aquire" section holds the comma-separated scheme names and the current one, and each saved
// scheme has a section of its own. Values are read through Python's parser, while unchanged files
// and key order are checked on the raw text. The file is shared between the dialogs of a test, so
// blocks end one dialog before the next reads what it stored.
struct Schemes {
  explicit Schemes(int start = -1) : dialog(start) {}
  Dialog_AquireInto dialog;
  QComboBox* box() { return dialog.findChild<QComboBox*>("comboBox_cfgScheme"); }
  // Widgets are found by object name. findChild() gives null for a name the form does not have, so
  // a renamed button breaks the test here.
  void press(const char* name) { dialog.findChild<QPushButton*>(name)->click(); }
  QLineEdit* prefix() { return dialog.findChild<QLineEdit*>("lineEdit_fileName"); }
  QStringList entries() {
    QStringList all;
    for (int i = 0; i < box()->count(); ++i) all << box()->itemText(i);
    return all;
  }
  // The name has to be listed: findText() gives -1 for an unknown one, which would clear the
  // selection.
  void select(const QString& name) { box()->setCurrentIndex(box()->findText(name)); }
  // Runs a button that opens the name dialog, typing `name` there; keeps the text of a following box.
  void named(const char* button, const QString& name, QString* message = nullptr) {
    // Armed before the press, because the press does not return until the name dialog closes. The
    // name is copied into the callback, but message is only a pointer and has to outlive the call.
    dialog_test::onNextModal([=](QWidget* w) {
      auto* input = qobject_cast<Dialog_Input*>(w);
      if (!input) return;
      input->findChild<QLineEdit*>("lineEdit")->setText(name);
      // A refused name raises its box during the click below, so the answer has to be waiting by
      // then.
      if (message) dialog_test::answerBox(QMessageBox::Ok, message, input);
      input->findChild<QPushButton*>("pushButton")->click();
    });
    press(button);
  }
};

// The raw text keeps the order of keys and every byte, while the parsed object sorts its keys.
QString configText() {
  QFile file(getCfgFilePath());
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

// A missing section or key reads as an empty string, so comparing with "" does not prove that the
// key exists. Numbers arrive as text too, hence "2" and "99999".
QString value(const QJsonObject& ini, const QString& section, const char* key) {
  return ini.value(section).toObject().value(key).toString();
}

// Serves both as the first entry of the box and as the section name. It is not part of the stored
// name list.
const QString kDefault = "default scheme";  // no translation is loaded in the tests

TEST(DialogsSchemes, OkAndScanOnTheDefaultScheme) {
  Schemes s;
  // The spy has to be in place before the press, since it records only later signals.
  QSignalSpy reload(&s.dialog, &Dialog_AquireInto::reloadAcquireIntoCfg);
  EXPECT_EQ(s.entries(), QStringList{kDefault});
  s.press("pushButton_okAndScan");
  EXPECT_EQ(reload.count(), 1);
  EXPECT_EQ(s.dialog.result(), QDialog::Accepted);
  const QJsonObject ini = readConfigWithPython();
  EXPECT_EQ(value(ini, "aquire", "currentKeyName"), kDefault);
  const QStringList keys = ini.value(kDefault).toObject().keys();
  // A complete scheme section has 13 keys; the rename and makeCurrent checks count on the same
  // number.
  EXPECT_EQ(keys.size(), 13);
  EXPECT_EQ(value(ini, kDefault, "namePrefix"), "Scan");
  EXPECT_EQ(value(ini, kDefault, "digit"), "2");
  EXPECT_EQ(value(ini, kDefault, "multiAll"), "1");
  // The section holds the keys in the order the form writes them.
  const QString text = configText();
  EXPECT_LT(text.indexOf("aquireIntoPath="), text.indexOf("namePrefix="));
  EXPECT_LT(text.indexOf("multiPages="), text.indexOf("multiCustom="));
}

TEST(DialogsSchemes, NewRenameDeleteWalk) {
  {
    Schemes s;
    // A new scheme takes the form as it stands, so the prefix is set before the scheme is created:
    // "Letters" gets "Letter" and "Invoices" gets "Invoice".
    s.prefix()->setText("Letter");
    s.named("pbtn_foundScheme", "Letters");
    s.prefix()->setText("Invoice");
    s.named("pbtn_foundScheme", "Invoices");
    EXPECT_EQ(s.entries(), (QStringList{kDefault, "Letters", "Invoices"}));
    EXPECT_EQ(s.box()->currentText(), "Invoices");
    EXPECT_TRUE(s.dialog.findChild<QPushButton*>("pbtn_delete")->isEnabled());
    QJsonObject ini = readConfigWithPython();
    EXPECT_EQ(value(ini, "aquire", "cfgNameList"), "Letters,Invoices");
    EXPECT_EQ(value(ini, "aquire", "currentKeyName"), "");  // creating makes nothing current
    EXPECT_EQ(value(ini, "Letters", "namePrefix"), "Letter");
    EXPECT_EQ(value(ini, "Invoices", "namePrefix"), "Invoice");

    // Selecting loads, Ok and Scan makes current without saving the edit.
    s.select("Letters");
    EXPECT_EQ(s.prefix()->text(), "Letter");
    s.select("Invoices");
    s.prefix()->setText("Changed");
    // The edit counts for the returned record even though the file keeps "Invoice", so a scan can
    // use values that were not saved.
    EXPECT_EQ(s.dialog.getSaveParam().namePrefix, "Changed");
    s.press("pushButton_okAndScan");
    ini = readConfigWithPython();
    EXPECT_EQ(value(ini, "aquire", "currentKeyName"), "Invoices");
    EXPECT_EQ(value(ini, "Invoices", "namePrefix"), "Invoice");
  }
  {
    Schemes s;  // a new dialog shows the current scheme
    EXPECT_EQ(s.box()->currentText(), "Invoices");
    EXPECT_EQ(s.prefix()->text(), "Invoice");
    // Renaming keeps the place in the list, moves all 13 keys to the new section, drops the old
    // one and follows the current name.
    s.named("pbtn_changeName", "Receipts");
    EXPECT_EQ(s.entries(), (QStringList{kDefault, "Letters", "Receipts"}));
    QJsonObject ini = readConfigWithPython();
    EXPECT_EQ(value(ini, "aquire", "currentKeyName"), "Receipts");
    EXPECT_EQ(value(ini, "aquire", "cfgNameList"), "Letters,Receipts");
    EXPECT_FALSE(ini.contains("Invoices"));
    EXPECT_EQ(value(ini, "Receipts", "namePrefix"), "Invoice");
    EXPECT_EQ(ini.value("Receipts").toObject().keys().size(), 13);

    // Deleting a scheme that is not current still makes the default current.
    s.select("Letters");
    s.press("pbtn_delete");
    ini = readConfigWithPython();
    EXPECT_EQ(value(ini, "aquire", "cfgNameList"), "Receipts");
    EXPECT_EQ(value(ini, "aquire", "currentKeyName"), kDefault);
    EXPECT_FALSE(ini.contains("Letters"));
    EXPECT_EQ(s.box()->currentIndex(), 0);

    s.press("pushButton_okAndScan");  // writes the default section
    // With the default section now written, this shows that deleting all schemes spares it.
    s.press("pbtn_deleteAll");
    ini = readConfigWithPython();
    EXPECT_EQ(value(ini, "aquire", "cfgNameList"), "");
    EXPECT_FALSE(ini.contains("Receipts"));
    EXPECT_TRUE(ini.contains(kDefault));
    EXPECT_EQ(s.entries(), QStringList{kDefault});
  }
}

TEST(DialogsSchemes, RefusedNamesLeaveTheFileUnchanged) {
  {
    Schemes s;
    s.named("pbtn_foundScheme", "Invoices");
    s.named("pbtn_foundScheme", "Letters");
  }
  // Taken after the first dialog is gone, so each refusal is compared with a settled file.
  const QString before = configText();
  // Refused are a listed scheme, the default name in other case and in Chinese, names of the
  // program's own sections ("SAVEPARAM" matches saveParam without regard to case), the comma that
  // separates the stored list, and characters with a meaning in an ini file.
  const QString hostile[] = {"Invoices", kDefault,     "global",       "SAVEPARAM", "Mqtt",
                             "a,b",      "x]y",        "[x",           "k=v",       "semi;colon",
                             "默认配置方案", "DEFAULT scheme", "預設設定"};
  for (const QString& name : hostile) {
    Schemes s;
    QString message;
    s.named("pbtn_foundScheme", name, &message);
    EXPECT_FALSE(message.isEmpty()) << name.toStdString();
    if (name == "Invoices" || name == kDefault) {
      EXPECT_EQ(message, "The configuration scheme already exists");
    }
    // Renaming works on the selected scheme, and a new dialog starts on the default one here
    // because none was made current.
    s.select("Letters");
    // Otherwise the text from the create attempt would pass the next check even if renaming showed
    // no box.
    message.clear();
    s.named("pbtn_changeName", name, &message);
    EXPECT_FALSE(message.isEmpty()) << name.toStdString();
    EXPECT_EQ(configText(), before) << name.toStdString();
  }
  // Renaming to itself is refused as existing.
  Schemes s;
  s.select("Letters");
  QString message;
  s.named("pbtn_changeName", "Letters", &message);
  EXPECT_EQ(message, "The configuration scheme already exists");
  EXPECT_EQ(configText(), before);
}

TEST(DialogsSchemes, StoredListWithEmptyOrHostileParts) {
  saveCfgValue("global", "language", QString("english"));
  saveCfgValue("Letters", "namePrefix", QString("L"));
  // The leading, doubled and trailing commas give empty parts, and "global" is a section of the
  // program itself. Only "Letters" and "Receipts" become entries, the latter without having a
  // section.
  saveCfgValue("aquire", "cfgNameList", QString(",Letters,global,,Receipts,"));
  saveCfgValue("aquire", "currentKeyName", QString("Receipts"));
  {
    Schemes s;
    EXPECT_EQ(s.entries(), (QStringList{kDefault, "Letters", "Receipts"}));
    EXPECT_EQ(s.box()->currentText(), "Receipts");
    s.press("pbtn_deleteAll");
  }
  const QJsonObject ini = readConfigWithPython();
  EXPECT_EQ(value(ini, "global", "language"), "english");  // a listed "global" takes nothing with it
  EXPECT_FALSE(ini.contains("Letters"));
  EXPECT_EQ(value(ini, "aquire", "cfgNameList"), "");
}

TEST(DialogsSchemes, StartIndexIsStoredOnlyForTheDefaultScheme) {
  {
    Schemes s(57);
    EXPECT_EQ(s.dialog.findChild<QSpinBox*>("spin_index")->value(), 57);
  }
  // With no current scheme yet the name is "aquire", so nothing is stored.
  EXPECT_FALSE(readConfigWithPython().contains(kDefault));
  // From here on the default scheme is current, so building the dialog is enough to store the
  // index, without a button press.
  saveCfgValue("aquire", "currentKeyName", kDefault);
  { Schemes s(57); }
  EXPECT_EQ(value(readConfigWithPython(), kDefault, "startIndex"), "57");
  saveCfgValue("aquire", "cfgNameList", QString("Named"));
  saveCfgValue("aquire", "currentKeyName", QString("Named"));
  {
    // For a named scheme the start index reaches the returned record but not the file, so no
    // "Named" section appears.
    Schemes s(58);
    EXPECT_EQ(s.dialog.getSaveParam().startIndex, 58);
  }
  EXPECT_FALSE(readConfigWithPython().contains("Named"));
}

TEST(DialogsSchemes, MainWindowBoxMakesCurrentAndNeverShownDialogGivesTheRecord) {
  saveCfgValue("aquire", "cfgNameList", QString("A,B"));
  saveCfgValue("B", "format", 11);
  saveCfgValue("B", "multiFile", true);
  // Above the allowed range: makeCurrent() writes the section back with all 13 keys and this value
  // cut to 99999.
  saveCfgValue("B", "startIndex", 120000);
  saveCfgValue("saveParam", "jpegQuality", 33);
  QComboBox box;
  AquireIntoSchemes::fillSchemeBox(&box);
  EXPECT_EQ(box.count(), 3);
  EXPECT_EQ(box.currentIndex(), 0);
  AquireIntoSchemes::makeCurrent("B", nullptr);
  // A name that is not in the list changes nothing, so "B" stays current.
  AquireIntoSchemes::makeCurrent("not listed", nullptr);
  const QJsonObject ini = readConfigWithPython();
  EXPECT_EQ(value(ini, "aquire", "currentKeyName"), "B");
  EXPECT_EQ(ini.value("B").toObject().keys().size(), 13);
  EXPECT_EQ(value(ini, "B", "startIndex"), "99999");
  // Never shown, yet it gives the record of the current scheme: format 11 becomes suffix "ofd"
  // with OCR on, while the JPEG quality comes from the saveParam section.
  Dialog_AquireInto hidden(-1);
  const AquireIntoSaveParam p = hidden.getSaveParam();
  EXPECT_EQ(p.suffix, "ofd");
  EXPECT_TRUE(p.ocr);
  EXPECT_TRUE(p.multiFile);
  EXPECT_EQ(p.jpegQuality, 33);
  QComboBox again;
  AquireIntoSchemes::fillSchemeBox(&again);
  EXPECT_EQ(again.currentText(), "B");
}

TEST(DialogsSchemes, RestoreDefaultsWritesNothing) {
  saveCfgValue("aquire", "cfgNameList", QString("A"));
  saveCfgValue("A", "namePrefix", QString("Alpha"));
  Schemes s;
  s.select("A");
  EXPECT_EQ(s.prefix()->text(), "Alpha");
  // Taken after the selection, so the comparison covers the restore button alone.
  const QString before = configText();
  s.press("pbtn_restore");
  EXPECT_EQ(s.prefix()->text(), "Scan");
  EXPECT_EQ(configText(), before);
  // Only saving carries the restored form into the section of the selected scheme.
  s.press("pushButton_save");
  EXPECT_EQ(value(readConfigWithPython(), "A", "namePrefix"), "Scan");
}

}  // namespace
