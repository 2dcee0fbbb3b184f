// Values of the settings dialog: changes reaching the driver, rows following reloads, refused writes.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "settings_fixture.h"

namespace settings_test {
namespace {

// Whether the form row (field and label) of a widget is shown.
bool rowShown(QWidget* widget, QWidget* top) {
  // Climbs from the widget to the ancestor that the form layout manages directly, because
  // labelForField knows only that one. A slider and its spin box may share a container, and either
  // leads to the same row. The widget has to sit somewhere inside a form layout.
  QWidget* field = widget;
  while (field->parentWidget() && !qobject_cast<QFormLayout*>(field->parentWidget()->layout()))
    field = field->parentWidget();
  auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
  QWidget* label = form->labelForField(field);
  // isVisibleTo follows the hidden flags between the field and top, so the answer does not depend
  // on top itself being on the screen.
  const bool fieldShown = field->isVisibleTo(top);
  // Label and field must agree. A row without a label passes only while its field is hidden.
  EXPECT_EQ(label && label->isVisibleTo(top), fieldShown);
  return fieldShown;
}

TEST_F(SettingsTest, EachWidgetKindWritesItsOptionToTheDriver) {
  // change acts on the widget as a user would; check then reads the device and, where two widgets
  // share an option, the partner widget.
  struct Case {
    const char* option;
    std::function<void(SettingsTest*)> change;
    std::function<void(SettingsTest*)> check;
  };
  // The cases run in this order on one dialog and one device, and nothing is undone between them,
  // so a new case must start from a value that its change really alters. Setting a widget to the
  // value it already has emits no signal and writes nothing.
  const std::vector<Case> cases = {
      {"is-split", [](SettingsTest* t) { t->widgetOf<QCheckBox>("is-split")->click(); },
       [](SettingsTest* t) { EXPECT_EQ(t->getWord("is-split"), 1); }},
      {"page", [](SettingsTest* t) { t->widgetOf<QComboBox>("page")->setCurrentText(QString::fromUtf8("单面")); },
       [](SettingsTest* t) { EXPECT_EQ(t->getText("page"), "Simplex"); }},  // shown as 单面
      {"brightness", [](SettingsTest* t) { t->widgetOf<QSlider>("brightness")->setValue(100); },
       [](SettingsTest* t) {
         EXPECT_EQ(t->getWord("brightness"), 100);
         // The slider was moved, so this shows that the spin box follows; the contrast case goes
         // the other way round.
         EXPECT_EQ(t->widgetOf<QSpinBox>("brightness")->value(), 100);
       }},
      {"contrast", [](SettingsTest* t) { t->widgetOf<QSpinBox>("contrast")->setValue(6); },
       [](SettingsTest* t) {
         EXPECT_EQ(t->getWord("contrast"), 6);
         EXPECT_EQ(t->widgetOf<QSlider>("contrast")->value(), 6);
       }},
      // A FIXED spin box set to 1.5 moves its slider to 150, whose slot writes the word 98304.
      {"gamma", [](SettingsTest* t) { t->widgetOf<QDoubleSpinBox>("gamma")->setValue(1.5); },
       [](SettingsTest* t) {
         // The slider counts hundredths, 1.5 * 100 = 150, while the device takes 16 fraction bits,
         // 1.5 * 65536 = 98304.
         EXPECT_EQ(t->widgetOf<QSlider>("gamma")->value(), 150);
         EXPECT_EQ(t->getWord("gamma"), 98304);
       }},
      {"time-to-sleep", [](SettingsTest* t) { t->widgetOf<QComboBox>("time-to-sleep")->setCurrentText("20"); },
       [](SettingsTest* t) { EXPECT_EQ(t->getWord("time-to-sleep"), 20); }},
  };
  openDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Without this, the front of the list would still be the write of an earlier case.
    clearRecords();
    c.change(this);
    const std::vector<std::string> sets = setOptionNames();
    ASSERT_FALSE(sets.empty());
    // Only the first write is pinned to the option; others may follow it.
    EXPECT_EQ(sets.front(), c.option);
    c.check(this);
  }
}

TEST_F(SettingsTest, ReloadShowsAndHidesDependentRowsWithoutWriting) {
  zt_settingdialog* dialog = openDialog();
  QWidget* threshold = widgetOf<QSlider>("binary-threshold");
  QWidget* eraseBkg = widgetOf<QCheckBox>("is-erase-bkg");
  ASSERT_TRUE(threshold && eraseBkg);
  // The dialog opens in colour mode, where the threshold row is hidden and the background row
  // shown. Black and white swaps the two, and going back to colour at the end swaps them again.
  EXPECT_FALSE(rowShown(threshold, dialog));
  EXPECT_TRUE(rowShown(eraseBkg, dialog));
  for (const char* edge : {"tl-x", "tl-y", "br-x", "br-y"}) EXPECT_FALSE(rowShown(widgetOf<QSlider>(edge), dialog));

  clearRecords();
  widgetOf<QComboBox>("mode")->setCurrentText(QString::fromUtf8("黑白"));
  // Filling widgets during a reload changes their values, which could fire their slots and send
  // the values back to the driver. A list holding just the mode rules that out.
  EXPECT_EQ(setOptionNames(), std::vector<std::string>{"mode"});  // the refresh wrote nothing
  EXPECT_TRUE(rowShown(threshold, dialog));
  EXPECT_FALSE(rowShown(eraseBkg, dialog));

  // The custom area switched on: its edges stay hidden, the crop button is enabled.
  widgetOf<QCheckBox>("is-custom-area")->click();
  for (const char* edge : {"tl-x", "tl-y", "br-x", "br-y"}) EXPECT_FALSE(rowShown(widgetOf<QSlider>(edge), dialog));

  widgetOf<QComboBox>("mode")->setCurrentText(QString::fromUtf8("24位彩色"));
  EXPECT_FALSE(rowShown(threshold, dialog));
  EXPECT_TRUE(rowShown(eraseBkg, dialog));
}

// The backend gives the scan mode by SANE's names; the dialog shows and takes it in the user's language.
TEST_F(SettingsTest, ModeIsShownInTheUsersLanguageAndWrittenBySanesName) {
  openDialog();
  auto* mode = widgetOf<QComboBox>("mode");
  ASSERT_NE(mode, nullptr);
  QStringList items;
  for (int i = 0; i < mode->count(); ++i) items << mode->itemText(i);
  // The order of the entries is checked along with their texts.
  EXPECT_EQ(items, (QStringList{QString::fromUtf8("24位彩色"), QString::fromUtf8("256级灰度"), QString::fromUtf8("黑白")}));
  EXPECT_EQ(mode->currentText(), QString::fromUtf8("24位彩色"));
  mode->setCurrentText(QString::fromUtf8("256级灰度"));
  // Read from the device, not from the widget, so it proves that the translated entry was mapped
  // back to the driver's own name before the write.
  EXPECT_EQ(getText("mode"), "Gray");
  mode->setCurrentText(QString::fromUtf8("黑白"));
  EXPECT_EQ(getText("mode"), "Lineart");
}

TEST_F(SettingsTest, UnsupportedAnswerShowsTheMessageOnceAndRestoresTheCheckBox) {
  openDialog();
  auto* lensDirty = widgetOf<QCheckBox>("is-lens-dirty");  // read-only: the driver refuses every write
  ASSERT_NE(lensDirty, nullptr);
  ModalAnswerer answers;
  lensDirty->setChecked(true);
  // Exactly one: unticking the box after the refusal changes its state again, and a second message
  // from that step would be counted here.
  ASSERT_EQ(answers.texts.size(), 1u);
  EXPECT_EQ(answers.titles[0], QString("Prompt"));
  EXPECT_EQ(answers.texts[0], QString("The funtion is unsupported"));
  EXPECT_FALSE(lensDirty->isChecked());
  EXPECT_EQ(getWord("is-lens-dirty"), 0);
}

TEST_F(SettingsTest, OtherRefusalsShowTheDevicesValueWithoutAMessage) {
  // Each change is one the device would normally take; check then expects the value from before
  // it.
  struct Case {
    const char* option;
    std::function<void(SettingsTest*)> change;
    std::function<void(SettingsTest*)> check;
  };
  const std::vector<Case> cases = {
      {"is-split", [](SettingsTest* t) { t->widgetOf<QCheckBox>("is-split")->click(); },
       [](SettingsTest* t) { EXPECT_FALSE(t->widgetOf<QCheckBox>("is-split")->isChecked()); }},
      {"page", [](SettingsTest* t) { t->widgetOf<QComboBox>("page")->setCurrentText(QString::fromUtf8("单面")); },
       [](SettingsTest* t) {
         // Both sides are checked: the device kept its value, and the combo box went back to the
         // text for it.
         EXPECT_EQ(t->getText("page"), "Duplex");
         EXPECT_EQ(t->widgetOf<QComboBox>("page")->currentText(), QString::fromUtf8("双面"));
       }},
      {"brightness", [](SettingsTest* t) { t->widgetOf<QSlider>("brightness")->setValue(100); },
       [](SettingsTest* t) {
         // Slider and spin box must both return to 128. If only the moved one were reset, the pair
         // would disagree.
         EXPECT_EQ(t->widgetOf<QSlider>("brightness")->value(), 128);
         EXPECT_EQ(t->widgetOf<QSpinBox>("brightness")->value(), 128);
       }},
      {"token", [](SettingsTest* t) { t->widgetOf<QLineEdit>("token")->setText("abc"); },
       [](SettingsTest* t) { EXPECT_EQ(t->widgetOf<QLineEdit>("token")->text(), QString()); }},
  };
  // Both tests that fill refusals() open the dialog with these arguments.
  openDialog(false, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Assigning replaces the whole set, so only the current option is refused and the earlier ones
    // are accepted again. The status matters: an unsupported answer brings up a message, while
    // this one has to stay silent.
    refusals() = {{c.option, SANE_STATUS_IO_ERROR}};
    // Made anew for each case, so the empty check below speaks for this case alone.
    ModalAnswerer answers;
    c.change(this);
    c.check(this);
    EXPECT_TRUE(answers.texts.empty());
  }
}

// After a refusal the widget shows the device's value, and what the slot does next follows that
// value, not the one the device refused: buttons, notes and the scan count.
TEST_F(SettingsTest, RefusedSetsLeaveTheLaterStepsWithTheDevicesValue) {
  // check also gets the dialog, because some cases look up a button by its text.
  struct Case {
    const char* option;
    std::function<void(SettingsTest*)> change;
    std::function<void(SettingsTest*, zt_settingdialog*)> check;
  };
  // The check lambdas capture this helper by reference, so it has to be declared before the cases
  // and outlive them.
  auto button = [](zt_settingdialog* dialog, const char* text) -> QPushButton* {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  };
  const std::vector<Case> cases = {
      {"is-custom-area", [](SettingsTest* t) { t->widgetOf<QCheckBox>("is-custom-area")->click(); },
       [&](SettingsTest* t, zt_settingdialog* d) {
         EXPECT_FALSE(t->widgetOf<QCheckBox>("is-custom-area")->isChecked());
         QPushButton* crop = button(d, "regional crop");
         ASSERT_NE(crop, nullptr);
         // The click asked for 1 and the device stayed at 0. A slot that used the requested value
         // would enable the button here.
         EXPECT_FALSE(crop->isEnabled());
       }},
      {"is-custom-gamma", [](SettingsTest* t) { t->widgetOf<QCheckBox>("is-custom-gamma")->click(); },
       [&](SettingsTest* t, zt_settingdialog* d) {
         QPushButton* curve = button(d, "custom tone curve");
         ASSERT_NE(curve, nullptr);
         // Same rule as for the crop button: enabled follows the value the device kept.
         EXPECT_FALSE(curve->isEnabled());
       }},
      // The drawing-speed notes belong to values the device took.
      {"is-rid-morr", [](SettingsTest* t) { t->widgetOf<QCheckBox>("is-rid-morr")->click(); },
       [](SettingsTest* t, zt_settingdialog*) { EXPECT_FALSE(t->widgetOf<QCheckBox>("is-rid-morr")->isChecked()); }},
      {"direction",
       [](SettingsTest* t) { t->widgetOf<QComboBox>("direction")->setCurrentText(QString::fromUtf8("自动文本方向识别°")); },
       [](SettingsTest* t, zt_settingdialog*) {
         EXPECT_EQ(t->widgetOf<QComboBox>("direction")->currentText(), QString::fromUtf8("0°"));
       }},
      // The mode stays "continuous": the scan count is not touched.
      {"scan-mode",
       [](SettingsTest* t) { t->widgetOf<QComboBox>("scan-mode")->setCurrentText(QString::fromUtf8("扫描指定张数")); },
       [](SettingsTest* t, zt_settingdialog*) {
         // The count is not among the refusals, so a write of it would succeed and be recorded. An
         // empty list therefore shows that the slot stopped treating the mode as changed.
         EXPECT_TRUE(t->setOptionNames().empty()) << "the refused mode is not written, nor the count";
         EXPECT_EQ(t->widgetOf<QComboBox>("scan-mode")->currentText(), QString::fromUtf8("连续扫描"));
       }},
  };
  zt_settingdialog* dialog = openDialog(false, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    refusals() = {{c.option, SANE_STATUS_IO_ERROR}};
    // Needed for the scan-mode case, which expects an empty list.
    clearRecords();
    ModalAnswerer answers;
    c.change(this);
    c.check(this, dialog);
    EXPECT_TRUE(answers.texts.empty()) << "no note or message for a value the device refused";
  }
}

TEST_F(SettingsTest, LineEditTextIsCutAtACharacterBoundaryToFitTheOption) {
  openDialog();
  auto* edit = widgetOf<QLineEdit>("token");
  ASSERT_NE(edit, nullptr);
  // The limit comes from the driver's descriptor, so the test follows the option if its size
  // changes.
  const SANE_Option_Descriptor* d = api_.sane_get_option_descriptor_api(handle_, optionNumber("token"));
  ASSERT_NE(d, nullptr);
  // Three bytes per character, more than the option holds; the driver itself keeps 63 bytes of a token.
  QString text;
  // With as many characters as the option has bytes, the text needs three times the space
  // available, so it must be cut whatever the size is.
  for (int i = 0; i < d->size; ++i) text += QString::fromUtf8("令");
  edit->setText(text);
  const std::string stored = getText("token");
  EXPECT_FALSE(stored.empty());
  // Strictly less, which leaves room for the terminating zero.
  EXPECT_LT(stored.size(), static_cast<size_t>(d->size));
  // A whole number of three-byte characters: 63 bytes are 21 of them, while 64 would end in a
  // broken one.
  EXPECT_EQ(stored.size() % 3, 0u);
  // The kept part must be the beginning of the text. Half a character at the end would decode to a
  // replacement character and fail here too.
  EXPECT_TRUE(text.startsWith(QString::fromUtf8(stored.c_str())));
}

}  // namespace
}  // namespace settings_test
