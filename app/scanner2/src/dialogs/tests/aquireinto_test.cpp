// Scan-to-folder settings dialog: the example name, the validator and the rules between the controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "dialog_test_util.h"
#include "dialogs/dialog_aquireinto.h"

namespace {

// Checks the scan-to-folder settings dialog through its own widgets. A test builds a Form, which
// creates the dialog and finds controls by object name, then changes them and reads back label
// texts, enabled states or getSaveParam(). Values that the dialog should take from config.ini have
// to be stored before the Form is built. The default checks count on no scheme being stored when
// they start.
struct Form {
  Form() : dialog(-1) {}
  Dialog_AquireInto dialog;
  template <typename T>
  T* get(const char* name) {
    // findChild() gives null unless a child has both this name and this type; the expectation then
    // reports the name that was asked for.
    T* w = dialog.findChild<T*>(name);
    EXPECT_TRUE(w) << name;
    return w;
  }
};

TEST(DialogsAquireIntoForm, ExampleName) {
  // The last argument 2 pads the number to three digits, so 1 becomes 001. Padding never shortens:
  // 1234 stays whole with argument 1, the same case that is set up through cbox_digit below.
  EXPECT_EQ(Dialog_AquireInto::exampleText("Scan", 1, 2), "e.g. 'Scan001'");
  EXPECT_EQ(Dialog_AquireInto::exampleText("Doc", 1234, 1), "e.g. 'Doc1234'");
  Form f;
  EXPECT_EQ(f.get<QLabel>("lab_digitExp")->text(), "e.g. 'Scan001'");
  // The label follows each edit at once, and an empty prefix leaves just the digits.
  f.get<QLineEdit>("lineEdit_fileName")->clear();
  EXPECT_EQ(f.get<QLabel>("lab_digitExp")->text(), "e.g. '001'");
  f.get<QLineEdit>("lineEdit_fileName")->setText("Doc");
  f.get<QSpinBox>("spin_index")->setValue(1234);
  f.get<QComboBox>("cbox_digit")->setCurrentIndex(1);
  EXPECT_EQ(f.get<QLabel>("lab_digitExp")->text(), "e.g. 'Doc1234'");
}

TEST(DialogsAquireIntoForm, FirstRunDefaults) {
  Form f;
  EXPECT_EQ(f.dialog.windowTitle(), "Batch scanning");
  EXPECT_EQ(f.get<QComboBox>("comboBox_cfgScheme")->count(), 1);
  EXPECT_TRUE(f.get<QLineEdit>("lineEdit_directory")->text().endsWith("/AquireInto/"));
  EXPECT_TRUE(f.get<QLineEdit>("lineEdit_directory")->isReadOnly());
  // Rows 0 to 11 of the common format list; kFormatOcrRtf, row 12, belongs to the save-as form
  // only.
  EXPECT_EQ(f.get<QComboBox>("cbox_format")->count(), 12);
  const AquireIntoSaveParam p = f.dialog.getSaveParam();
  EXPECT_EQ(p.namePrefix, "Scan");
  EXPECT_EQ(p.startIndex, 1);
  EXPECT_EQ(p.digits, 3);
  EXPECT_EQ(p.evenOdd, 0);
  EXPECT_EQ(p.suffix, "jpg");
  EXPECT_FALSE(p.ocr);
  EXPECT_FALSE(p.multiFile);
  EXPECT_EQ(p.multiCustom, 0);
  EXPECT_EQ(p.jpegQuality, 80);
  EXPECT_EQ(p.tiffCompBW, 1);
  // With nothing stored and nothing edited there is no scheme to rename, delete or save, but
  // scanning can start with the defaults.
  EXPECT_FALSE(f.get<QPushButton>("pbtn_changeName")->isEnabled());
  EXPECT_FALSE(f.get<QPushButton>("pbtn_delete")->isEnabled());
  EXPECT_FALSE(f.get<QPushButton>("pushButton_save")->isEnabled());
  EXPECT_TRUE(f.get<QPushButton>("pushButton_okAndScan")->isEnabled());
  EXPECT_EQ(f.get<QSpinBox>("spin_index")->width(), 160);
}

TEST(DialogsAquireIntoForm, FileNameValidator) {
  Form f;
  auto* edit = f.get<QLineEdit>("lineEdit_fileName");
  edit->clear();
  // Key events are needed here, since a validator filters typed input while setText() would put
  // the text in regardless. Each of the nine forbidden characters stands between two letters, so
  // one that slipped through would show in the result.
  QTest::keyClicks(edit, "a/b:c*d?e\"f<g>h|i\\j");
  EXPECT_EQ(edit->text(), "abcdefghij");
}

TEST(DialogsAquireIntoForm, FormatRows) {
  struct Case {
    int row;
    bool multi;
    bool option;
    const char* suffix;
    bool ocr;
  } cases[] = {
      {0, false, true, "jpg", false},  {1, false, false, "bmp", false}, {2, false, false, "png", false},
      {3, false, false, "ppm", false}, {4, false, false, "pgm", false}, {5, false, false, "pbm", false},
      {6, true, true, "tif", false},   {7, true, true, "pdf", false},   {8, true, true, "ofd", false},
      {9, true, false, "gif", false},  {10, true, false, "pdf", true},  {11, true, false, "ofd", true},
  };
  // One form serves all rows, so the controls must switch off again as well as on, for example
  // btn_option between rows 0 and 1. Rows 10 and 11 give the same suffixes as 7 and 8 and differ
  // from them in the ocr flag.
  Form f;
  for (const Case& c : cases) {
    f.get<QComboBox>("cbox_format")->setCurrentIndex(c.row);
    EXPECT_EQ(f.get<QCheckBox>("cbtn_multiFile")->isEnabled(), c.multi) << c.row;
    EXPECT_EQ(f.get<QPushButton>("btn_option")->isEnabled(), c.option) << c.row;
    EXPECT_EQ(f.dialog.getSaveParam().suffix, c.suffix) << c.row;
    EXPECT_EQ(f.dialog.getSaveParam().ocr, c.ocr) << c.row;
  }
}

TEST(DialogsAquireIntoForm, MultiPageRules) {
  Form f;
  auto* format = f.get<QComboBox>("cbox_format");
  auto* multi = f.get<QCheckBox>("cbtn_multiFile");
  auto* all = f.get<QRadioButton>("radio_multiAll");
  auto* custom = f.get<QRadioButton>("radio_multiCustom");
  auto* pages = f.get<QSpinBox>("spinBox_multiPages");
  format->setCurrentIndex(9);
  multi->setChecked(true);
  EXPECT_TRUE(all->isEnabled());
  EXPECT_TRUE(custom->isEnabled());
  EXPECT_TRUE(all->isChecked());
  EXPECT_FALSE(pages->isEnabled());
  custom->setChecked(true);
  EXPECT_TRUE(pages->isEnabled());
  EXPECT_EQ(f.dialog.getSaveParam().multiCustom, 1);
  // PPM holds a single page, so changing to it must untick the multi-page box and disable
  // everything that depends on it, even after a custom page count was chosen.
  format->setCurrentIndex(3);
  EXPECT_FALSE(multi->isChecked());
  EXPECT_FALSE(multi->isEnabled());
  EXPECT_FALSE(all->isEnabled());
  EXPECT_FALSE(custom->isEnabled());
  EXPECT_FALSE(pages->isEnabled());
}

TEST(DialogsAquireIntoForm, PrefixReadBackGoesThroughTheFileNameRule) {
  struct Case {
    const char* stored;
    const char* used;
  } cases[] = {{"Invoice", "Invoice"}, {"../../etc/x", "Scan"}, {"a:b", "Scan"}, {"", ""}, {"发票", "发票"}};
  // A stored prefix that breaks the file name rule is replaced as a whole by "Scan", not stripped
  // of the bad characters. An empty prefix is valid and stays empty, and letters outside ASCII
  // pass.
  for (const Case& c : cases) {
    // The scheme "P" has to be both the current one and in the name list; its values sit in a
    // section of the same name.
    saveCfgValue("aquire", "currentKeyName", QString("P"));
    saveCfgValue("aquire", "cfgNameList", QString("P"));
    saveCfgValue("P", "namePrefix", QString::fromUtf8(c.stored));
    Form f;
    EXPECT_EQ(f.dialog.getSaveParam().namePrefix, QString::fromUtf8(c.used)) << c.stored;
  }
}

TEST(DialogsAquireIntoForm, CancelRejects) {
  Form f;
  // open() shows the dialog without blocking, so the click can follow in the same function; exec()
  // would wait here.
  f.dialog.open();
  f.get<QPushButton>("pushButton_Cancel")->click();
  EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
}

}  // namespace
