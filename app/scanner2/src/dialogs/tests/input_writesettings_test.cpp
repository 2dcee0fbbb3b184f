// Text input dialog and compression settings dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "dialog_test_util.h"
#include "dialogs/dialog_input.h"
#include "dialogs/dialog_writesettings.h"

namespace {

// Drives the text input dialog and the compression settings dialog through their widgets. The
// input tests separate typed text, which is filtered key by key, from text set by the program,
// which is cleaned when it is accepted. The settings tests build a Settings object for a format
// row, change controls, press OK or Cancel and read config.ini back. Their fallback of -1 marks a
// key that was not written, so they count on an empty saveParam section at the start.
TEST(DialogsInputDialog, RefusesBlanksAndLongTexts) {
  Dialog_Input dialog;
  auto* edit = dialog.findChild<QLineEdit*>("lineEdit");
  EXPECT_EQ(dialog.windowTitle(), "configuration scheme name change");
  QTest::keyClicks(edit, "a b\tc");
  EXPECT_EQ(edit->text(), "abc");
  edit->clear();
  QTest::keyClicks(edit, QString(25, 'x'));
  EXPECT_EQ(edit->text(), QString(20, 'x'));
}

TEST(DialogsInputDialog, EmptyFieldKeepsTheDialogOpen) {
  Dialog_Input dialog;
  QString message;
  // The dialog is passed as the exception because open() makes it the active modal window itself;
  // without that the timer could pick it instead of the message box.
  auto shown = dialog_test::answerBox(QMessageBox::Ok, &message, &dialog);
  dialog.open();
  dialog.findChild<QPushButton*>("pushButton")->click();
  EXPECT_TRUE(*shown);
  EXPECT_EQ(message, "The content can not be empty");
  // The refusal must not close the dialog, so the user can go on typing.
  EXPECT_TRUE(dialog.isVisible());
  dialog.findChild<QPushButton*>("pushButton_2")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(DialogsInputDialog, ProgramTextWithBlanks) {
  // Program text keeps its blanks on screen and loses them on acceptance. Three blanks therefore
  // pass the check for an empty field but yield an empty value. The limit of 20 applies here as
  // well: of 26 letters, a to t remain.
  struct Case {
    const char* set;
    const char* shown;
    const char* accepted;
  } cases[] = {
      {"Lược đồ mặc định", "Lược đồ mặc định", "Lượcđồmặcđịnh"},
      {"   ", "   ", ""},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
  };
  for (const Case& c : cases) {
    Dialog_Input dialog;
    dialog.setEditText(QString::fromUtf8(c.set));
    EXPECT_EQ(dialog.getText(), QString::fromUtf8(c.shown));
    dialog.findChild<QPushButton*>("pushButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.get_inputting_value(), QString::fromUtf8(c.accepted));
  }
}

struct Settings {
  explicit Settings(int format) : dialog(format) {}
  Dialog_WriteSettings dialog;
  template <typename T>
  T* get(const char* name) {
    return dialog.findChild<T*>(name);
  }
  // Pressing the real button runs the path from the button box's accepted signal to the slot that
  // writes config.ini.
  void ok() { get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok)->click(); }
};

TEST(DialogsWriteSettings, DefaultsAndOk) {
  Settings s(6);
  EXPECT_EQ(s.get<QSpinBox>("spin_jpg_quality")->value(), 80);
  EXPECT_EQ(s.get<QComboBox>("cbox_tif_bw")->currentIndex(), 1);
  EXPECT_EQ(s.get<QComboBox>("cbox_tif_color")->currentIndex(), 1);
  EXPECT_FALSE(s.get<QSpinBox>("spin_tif_quality")->isEnabled());
  s.get<QComboBox>("cbox_tif_color")->setCurrentIndex(2);
  EXPECT_TRUE(s.get<QSpinBox>("spin_tif_quality")->isEnabled());
  // The quality can be edited only while colour compression is at row 2. Going back to row 1
  // disables the box but keeps 55, and OK still writes it.
  s.get<QSpinBox>("spin_tif_quality")->setValue(55);
  s.get<QComboBox>("cbox_tif_color")->setCurrentIndex(1);
  EXPECT_FALSE(s.get<QSpinBox>("spin_tif_quality")->isEnabled());
  EXPECT_EQ(s.get<QSpinBox>("spin_tif_quality")->value(), 55);
  s.ok();
  EXPECT_EQ(getCfgValue("saveParam", "jpegQuality", -1), 80);
  EXPECT_EQ(getCfgValue("saveParam", "tiffCompBW", -1), 1);
  EXPECT_EQ(getCfgValue("saveParam", "tiffCompClr", -1), 1);
  EXPECT_EQ(getCfgValue("saveParam", "tiffQuality", -1), 55);
}

TEST(DialogsWriteSettings, VisibleGroupsByFormat) {
  struct Case {
    int format;
    bool jpeg;
    bool tiff;
  } cases[] = {{0, true, false}, {7, true, false}, {8, true, false}, {6, false, true},
               {1, false, false}, {10, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    // The dialog is not shown here, so isVisible() would be false for all controls; isVisibleTo()
    // tells whether a control would appear with its dialog.
    Settings s(c.format);
    EXPECT_EQ(s.get<QSlider>("slider_jpg_quality")->isVisibleTo(&s.dialog), c.jpeg) << c.format;
    EXPECT_EQ(s.get<QSpinBox>("spin_jpg_quality")->isVisibleTo(&s.dialog), c.jpeg) << c.format;
    EXPECT_EQ(s.get<QComboBox>("cbox_tif_bw")->isVisibleTo(&s.dialog), c.tiff) << c.format;
    EXPECT_EQ(s.get<QSpinBox>("spin_tif_quality")->isVisibleTo(&s.dialog), c.tiff) << c.format;
    // This label belongs to neither group and stays for each format.
    EXPECT_TRUE(s.get<QLabel>("lab_jpg_quality")->isVisibleTo(&s.dialog)) << c.format;
  }
}

TEST(DialogsWriteSettings, SliderAndSpinFollowEachOtherCancelWritesNothing) {
  saveCfgValue("saveParam", "tiffCompBW", 2);
  // 140 lies above the spin box's maximum of 100. Loading clamps it, and the OK below writes 100
  // although the JPEG form hides that control.
  saveCfgValue("saveParam", "tiffQuality", 140);
  {
    Settings s(0);
    s.get<QSlider>("slider_jpg_quality")->setValue(35);
    EXPECT_EQ(s.get<QSpinBox>("spin_jpg_quality")->value(), 35);
    s.get<QSpinBox>("spin_jpg_quality")->setValue(90);
    EXPECT_EQ(s.get<QSlider>("slider_jpg_quality")->value(), 90);
    s.get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
  }
  // The fallback comes back, so Cancel left the key absent even though slider and spin box had
  // been moved.
  EXPECT_EQ(getCfgValue("saveParam", "jpegQuality", -1), -1);
  {
    Settings s(0);
    s.get<QSpinBox>("spin_jpg_quality")->setValue(90);
    s.ok();
  }
  EXPECT_EQ(getCfgValue("saveParam", "jpegQuality", -1), 90);
  EXPECT_EQ(getCfgValue("saveParam", "tiffCompBW", -1), 2);
  EXPECT_EQ(getCfgValue("saveParam", "tiffCompClr", -1), 1);
  EXPECT_EQ(getCfgValue("saveParam", "tiffQuality", -1), 100);  // clamped by the spin box
}

}  // namespace
