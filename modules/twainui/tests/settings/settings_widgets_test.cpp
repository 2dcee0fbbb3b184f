// The settings dialog's tabs and widgets against the simulated scanner's options, and its button row.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QAbstractSpinBox>
#include <QScrollBar>
#include <QWheelEvent>

#include "settings_fixture.h"

namespace settings_test {
namespace {

// The widget kind the dialog must make for a descriptor.
// The widgets the dialog makes for an option, by type and constraint; anything not listed gets none.
// A FIXED option without a range is the implementer's to show, so it is not listed.
constexpr int kAnyConstraint = -1;
struct WidgetKind {
  SANE_Value_Type type;
  int constraint;
  const char* widgets;
};
const WidgetKind kWidgetKinds[] = {
    {SANE_TYPE_BOOL, kAnyConstraint, "QCheckBox"},
    {SANE_TYPE_STRING, SANE_CONSTRAINT_NONE, "QLineEdit"},
    {SANE_TYPE_STRING, SANE_CONSTRAINT_STRING_LIST, "QComboBox"},
    {SANE_TYPE_INT, SANE_CONSTRAINT_WORD_LIST, "QComboBox"},
    {SANE_TYPE_INT, SANE_CONSTRAINT_RANGE, "QSlider+QSpinBox"},
    {SANE_TYPE_INT, SANE_CONSTRAINT_NONE, "QSpinBox"},
    {SANE_TYPE_FIXED, SANE_CONSTRAINT_RANGE, "QSlider+QDoubleSpinBox"},
};

// The texts of the dialog's button row in layout order, "<stretch>" for the stretch; empty without About.
std::vector<QString> buttonRowTexts(QWidget* dialog) {
  std::vector<QString> texts;
  QPushButton* about = nullptr;
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == "about...") about = b;
  }
  if (!about) return texts;
  QLayout* row = about->parentWidget()->layout();
  for (int k = 0; k < row->count(); ++k) {
    if (auto* b = qobject_cast<QPushButton*>(row->itemAt(k)->widget()))
      texts.push_back(b->text());
    else if (row->itemAt(k)->spacerItem())
      texts.push_back("<stretch>");
  }
  return texts;
}

std::string expectedKind(const SANE_Option_Descriptor* d) {
  for (const WidgetKind& k : kWidgetKinds)
    if (k.type == d->type && (k.constraint == kAnyConstraint || k.constraint == d->constraint_type)) return k.widgets;
  return "";
}

TEST_F(SettingsTest, TabsAndWidgetKindsFollowTheOptions) {
  zt_settingdialog* dialog = openDialog();
  auto* tabs = dialog->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);

  // Walk the options: every GROUP starts a tab with its title; every other option has its widgets on the
  // page of the group before it.
  SANE_Int count = 0;
  api_.sane_control_option_api(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
  ASSERT_GT(count, 2);
  std::vector<QString> groupTitles;
  int checked = 0;
  for (int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = api_.sane_get_option_descriptor_api(handle_, i);
    if (!d) continue;
    if (d->type == SANE_TYPE_GROUP) {
      groupTitles.push_back(QString::fromUtf8(d->title));
      continue;
    }
    std::string kinds;
    QWidget* first = nullptr;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (qobject_cast<QPushButton*>(w) || !w->property("controls_id").isValid()) continue;
      if (w->property("controls_id").toInt() != i) continue;
      if (!first) first = w;
      kinds += (kinds.empty() ? "" : "+") + std::string(w->metaObject()->className());
    }
    if (d->type == SANE_TYPE_BUTTON) {
      bool inRow = false;
      for (QPushButton* b : dialog->findChildren<QPushButton*>())
        inRow = inRow || (b->property("controls_id").toInt() == i && b->text() == QString::fromUtf8(d->title));
      EXPECT_TRUE(inRow) << d->name;
      continue;
    }
    EXPECT_EQ(kinds, expectedKind(d)) << d->name;
    if (!first) continue;
    ++checked;
    // The widget sits on the tab of its group.
    int tab = -1;
    for (int t = 0; t < tabs->count(); ++t) {
      if (tabs->widget(t)->isAncestorOf(first)) tab = t;
    }
    ASSERT_GE(tab, 0) << d->name;
    EXPECT_EQ(tabs->tabText(tab), groupTitles.empty() ? QString() : groupTitles.back()) << d->name;
  }
  EXPECT_GT(checked, 40);
  EXPECT_EQ(tabs->count(), static_cast<int>(std::max<size_t>(groupTitles.size(), 1)));

  // Title, and the row of buttons: About first, then the device's button ("restore"), stretch, OK, Cancel.
  EXPECT_EQ(dialog->windowTitle(), QString("WexaScan  WS-7160 #1"));
  const std::vector<QString> texts = buttonRowTexts(dialog);
  const SANE_Option_Descriptor* restore = api_.sane_get_option_descriptor_api(handle_, optionNumber("restore"));
  ASSERT_NE(restore, nullptr);
  const std::vector<QString> expected = {"about...", QString::fromUtf8(restore->title), "<stretch>", "scan", "ok",
                                         "cancel"};
  EXPECT_EQ(texts, expected);
}

TEST_F(SettingsTest, FixedRangeRowsScaleByAHundredAndScanButtonFollowsTheFlag) {
  zt_settingdialog* dialog = openDialog(false);
  auto* slider = widgetOf<QSlider>("gamma");
  auto* spin = widgetOf<QDoubleSpinBox>("gamma");
  ASSERT_TRUE(slider && spin);
  // The minimum 0.01 is the word 655, which gives 0.99.. hundredths, truncated to 0.
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 500);
  EXPECT_DOUBLE_EQ(spin->maximum(), 5.0);
  EXPECT_DOUBLE_EQ(spin->singleStep(), 0.01);
  EXPECT_EQ(spin->decimals(), 2);
  EXPECT_EQ(slider->value(), 100);
  QPushButton* scan = nullptr;
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == "scan") scan = b;
  }
  ASSERT_NE(scan, nullptr) << "the Scan button is made, hidden";
  EXPECT_FALSE(scan->isVisible());
  // With the flag it shows.
  dialog->close();
  ui_test::pump(50);
  zt_settingdialog* shown = openDialog(true);
  scan = nullptr;
  for (QPushButton* b : shown->findChildren<QPushButton*>()) {
    if (b->text() == "scan") scan = b;
  }
  ASSERT_NE(scan, nullptr);
  EXPECT_TRUE(scan->isVisible());
}

// A device with a second push-button option after "restore": later buttons stand left of earlier
// ones, all after About.
SANE_Option_Descriptor g_extraButton = {"b-extra", "B2", "second device button", SANE_TYPE_BUTTON, SANE_UNIT_NONE,
                                        0, SANE_CAP_SOFT_SELECT, SANE_CONSTRAINT_NONE, {nullptr}};
SANE_Int g_realCount = 0;
SANE_Status extraControl(SANE_Handle h, SANE_Int option, SANE_Action action, void* value, SANE_Int* info) {
  if (option == 0 && action == SANE_ACTION_GET_VALUE) {
    const SANE_Status st = realApi().sane_control_option_api(h, 0, action, value, info);
    g_realCount = *static_cast<SANE_Int*>(value);
    *static_cast<SANE_Int*>(value) = g_realCount + 1;
    return st;
  }
  if (g_realCount && option == g_realCount) return SANE_STATUS_GOOD;
  return realApi().sane_control_option_api(h, option, action, value, info);
}
const SANE_Option_Descriptor* extraDescriptor(SANE_Handle h, SANE_Int option) {
  if (g_realCount && option == g_realCount) return &g_extraButton;
  return realApi().sane_get_option_descriptor_api(h, option);
}

TEST_F(SettingsTest, DeviceButtonsStandLeftOfEachOtherInReverseOrder) {
  SANEAPI api = api_;
  api.sane_control_option_api = &extraControl;
  api.sane_get_option_descriptor_api = &extraDescriptor;
  auto* dialog = new zt_settingdialog(nullptr, handle_, &api, true, kDeviceName, cfg_, nullptr, nullptr, nullptr);
  dialog->show();
  const std::vector<QString> texts = buttonRowTexts(dialog);
  const SANE_Option_Descriptor* restore = api_.sane_get_option_descriptor_api(handle_, optionNumber("restore"));
  ASSERT_NE(restore, nullptr);
  const std::vector<QString> expected = {"about...", "B2", QString::fromUtf8(restore->title), "<stretch>",
                                         "scan", "ok", "cancel"};
  EXPECT_EQ(texts, expected);
  delete dialog;
}

TEST_F(SettingsTest, WheelOverThresholdSliderChangesNothing) {
  openDialog();
  auto* slider = widgetOf<QSlider>("threshold");
  ASSERT_NE(slider, nullptr);
  const int before = slider->value();
  clearRecords();
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(0, 120), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(slider, &wheel);
  EXPECT_EQ(slider->value(), before);
  EXPECT_TRUE(setOptionNames().empty());
}

// The wheel over a combo box or a spin box that the user has not chosen scrolls the page and changes no
// value; once the widget has the focus the wheel steps its value.
TEST_F(SettingsTest, TheWheelScrollsThePageUntilAWidgetIsChosen) {
  openDialog();
  dialog_->resize(700, 300);  // short enough for every page to scroll
  QCoreApplication::processEvents();
  for (const char* name : {"time-to-sleep", "paper", "resolution"}) {
    SCOPED_TRACE(name);
    QWidget* widget = nullptr;
    for (QWidget* w : widgetsOf(name))
      if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) widget = w;
    ASSERT_NE(widget, nullptr);
    QScrollArea* area = nullptr;
    for (QWidget* up = widget->parentWidget(); up && !area; up = up->parentWidget()) area = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(area, nullptr);
    auto* tabs = dialog_->findChild<QTabWidget*>();
    tabs->setCurrentWidget(area);
    QCoreApplication::processEvents();
    auto valueOf = [widget] {
      if (auto* combo = qobject_cast<QComboBox*>(widget)) return QString::number(combo->currentIndex());
      return static_cast<QAbstractSpinBox*>(widget)->text();
    };
    // Scrolled down a little, so that a wheel up has somewhere to go.
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const QString before = valueOf();
    const int scrolled = bar->value();
    clearRecords();
    dialog_->setFocus();
    for (int delta : {120, -120, -120}) {
      QWheelEvent wheel(QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)), QPoint(0, delta), QPoint(0, delta),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(widget, &wheel);
    }
    EXPECT_EQ(valueOf(), before);
    EXPECT_TRUE(setOptionNames().empty());
    if (bar->maximum() > 0) {
      EXPECT_NE(bar->value(), scrolled) << "the page scrolled instead";
    }
    // Chosen, the widget takes the wheel.
    widget->setFocus();
    ASSERT_TRUE(widget->hasFocus() || !QApplication::focusWidget());
    QWheelEvent wheel(QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    if (widget->hasFocus()) {
      EXPECT_NE(valueOf(), before);
    }
  }
}

}  // namespace
}  // namespace settings_test
