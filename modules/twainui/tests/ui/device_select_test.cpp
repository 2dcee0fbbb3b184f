// Tests of the device selection dialog: labels of same-model entries, the chosen id, Cancel.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include "dialog_device_select.h"
#include "ui_test_util.h"

namespace {

// Builds the dialog straight from candidate lists and works it through its child widgets, so no
// case runs exec() or needs a modal loop. Widgets are found by object name and used unchecked, so
// renaming one in the form crashes these tests instead of failing an expectation. Labels are read
// back from the list in row order, and the outcome comes from result() and getDevId(), where -1
// stands for no choice.
QStringList entries(Dialog_device_select& dialog) {
  QStringList texts;
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

struct LabelCase {
  const char* what;
  std::vector<_dev_que_ui> devices;
  QStringList shown;
};

// An entry gets its serial in brackets when another entry has the same model, neighbouring or not,
// and its own serial is not empty. The model is the part of the name before " - ": "S - 1" and "S
// - 2" share "S", while "WS-7160" has no such cut and is compared whole.
TEST(DeviceSelect, SameModelEntriesCarryTheirSerials) {
  const LabelCase cases[] = {
      {"one candidate", {{7, "S - 1", "A1"}}, {"S - 1"}},
      {"two of one model", {{0, "S - 1", "A1"}, {1, "S - 2", "B2"}}, {"S - 1(A1)", "S - 2(B2)"}},
      {"other model between", {{0, "S - 1", "A1"}, {1, "T - 1", "C3"}, {2, "S - 2", "B2"}},
       {"S - 1(A1)", "T - 1", "S - 2(B2)"}},
      {"three of one model", {{0, "S - 1", "A"}, {1, "S - 2", "B"}, {2, "S - 3", "C"}},
       {"S - 1(A)", "S - 2(B)", "S - 3(C)"}},
      {"empty serial stays plain", {{0, "S - 1", ""}, {1, "S - 2", "B2"}}, {"S - 1", "S - 2(B2)"}},
      {"names without a model cut", {{0, "WS-7160", "X"}, {1, "WS-7160", "Y"}}, {"WS-7160(X)", "WS-7160(Y)"}},
      {"UTF-8 names", {{0, "扫描仪 - 1", "甲"}, {1, "扫描仪 - 2", "乙"}}, {"扫描仪 - 1(甲)", "扫描仪 - 2(乙)"}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog_device_select dialog(c.devices, nullptr);
    EXPECT_EQ(entries(dialog), c.shown);
    EXPECT_EQ(dialog.findChild<QListWidget*>("listWidget")->currentRow(), 0);
    // Row 0 is preselected, yet that is no choice until the dialog is confirmed.
    EXPECT_EQ(dialog.getDevId(), -1);
  }
}

TEST(DeviceSelect, OkReturnsTheIdOfTheCurrentEntry) {
  // The ids differ from the row numbers, so returning the row would fail: row 2 must give 12.
  const std::vector<_dev_que_ui> devices = {{10, "S - 1", "A1"}, {11, "T - 1", ""}, {12, "S - 2", "B2"}};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Dialog_device_select dialog(devices, nullptr);
    dialog.findChild<QListWidget*>("listWidget")->setCurrentRow(row);
    dialog.findChild<QPushButton*>("pbtn_ok")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getDevId(), devices[row].id);
  }
}

TEST(DeviceSelect, DoubleClickChoosesLikeOk) {
  Dialog_device_select dialog({{4, "S - 1", "A1"}, {5, "S - 2", "B2"}}, nullptr);
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  list->setCurrentRow(1);
  // The signal is emitted directly, which needs no shown window or mouse position.
  emit list->itemDoubleClicked(list->item(1));
  EXPECT_EQ(dialog.getDevId(), 5);
}

TEST(DeviceSelect, CancelCloseAndEmptyListGiveMinusOne) {
  {
    Dialog_device_select dialog({{4, "S - 1", "A1"}}, nullptr);
    dialog.findChild<QPushButton*>("pbtn_cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.getDevId(), -1);
  }
  {
    Dialog_device_select dialog({{4, "S - 1", "A1"}}, nullptr);
    dialog.show();
    dialog.reject();  // the window's close button
    EXPECT_EQ(dialog.getDevId(), -1);
  }
  {
    Dialog_device_select dialog({}, nullptr);
    // OK with no current entry must neither crash nor invent an id.
    dialog.findChild<QPushButton*>("pbtn_ok")->click();
    EXPECT_EQ(dialog.getDevId(), -1);
  }
}

TEST(DeviceSelect, FormAsSpecified) {
  Dialog_device_select dialog({{0, "S - 1", "A1"}}, nullptr);
  EXPECT_EQ(dialog.objectName(), "Dialog_device_select");
  EXPECT_TRUE(ui_test::hasWindowFlags(dialog.windowFlags(), Qt::WindowFlags(0x4001b)));
  EXPECT_EQ(dialog.size(), QSize(342, 216));
  EXPECT_EQ(dialog.findChild<QPushButton*>("pbtn_ok")->text(), "Ok");
  EXPECT_EQ(dialog.findChild<QPushButton*>("pbtn_cancel")->text(), "Cancel");
}

}  // namespace
