// Tests of the TWAIN source dialog and the identity record: layout, entries, preselection, keys, choice.
#include <gtest/gtest.h>
#include <string.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "dialog_twain_source_select.h"
#include "ui_test_util.h"

namespace {

// Builds a record whose unset bytes are zero, so that whole records can be compared with memcmp
// later. strncpy adds no terminator when the text fills the field, so names here should stay
// shorter than 34 characters.
TW_IDENTITY source(const char* product, TW_UINT16 major, TW_UINT16 minor, TW_UINT32 id) {
  TW_IDENTITY record;
  memset(&record, 0, sizeof record);
  record.Id = id;
  record.Version.MajorNum = major;
  record.Version.MinorNum = minor;
  strncpy(record.ProductName, product, sizeof record.ProductName);
  strncpy(record.Manufacturer, "Wexa", sizeof record.Manufacturer);
  return record;
}

TEST(TwainIdentity, LayoutOfTheStandard) {
  EXPECT_EQ(sizeof(TW_STR32), 34u);
  EXPECT_EQ(offsetof(TW_IDENTITY, Version), 4u);
  EXPECT_EQ(offsetof(TW_IDENTITY, ProtocolMajor), 46u);
  EXPECT_EQ(offsetof(TW_IDENTITY, ProtocolMinor), 48u);
  // 50 is not a multiple of four, so this four-byte field can start here only in a packed record.
  // Natural alignment would move it to 52 and shift the strings behind it.
  EXPECT_EQ(offsetof(TW_IDENTITY, SupportedGroups), 50u);
  EXPECT_EQ(offsetof(TW_IDENTITY, Manufacturer), 54u);
  EXPECT_EQ(offsetof(TW_IDENTITY, ProductFamily), 88u);
  EXPECT_EQ(offsetof(TW_IDENTITY, ProductName), 122u);
  EXPECT_EQ(sizeof(TW_IDENTITY), 156u);
  // With no terminator in the array, the length has to stop at the field's size of 34, where
  // strlen would read on.
  char full[sizeof(TW_STR32)];
  memset(full, 'Z', sizeof full);
  EXPECT_EQ(TW_Str32Length(full), 34u);
  EXPECT_EQ(TW_Str32Length("abc"), 3u);
}

// One list of product names, the name to preselect, and the row expected to be current.
struct PreselectCase {
  const char* what;
  std::vector<const char*> names;
  std::string current;
  int currentRow;
};

TEST(TwainSourceSelect, EntriesAndPreselection) {
  // The last match wins, so "A" in {"A", "B", "A"} gives row 2. An unknown name falls back to row
  // 0, and case matters.
  const PreselectCase cases[] = {
      {"last of equal names", {"A", "B", "A"}, "A", 2},
      {"no match: first", {"A", "B"}, "C", 0},
      {"exact bytes only", {"A", "a"}, "a", 1},
      {"single", {"B"}, "B", 0},
  };
  for (const PreselectCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TW_IDENTITY> sources;
    // Minor versions rise from 3, so equal names still get different entries: the two "A" records
    // become "A 2.3" and "A 2.5".
    for (size_t i = 0; i < c.names.size(); ++i) sources.push_back(source(c.names[i], 2, 3 + i, 100 + i));
    Dialog_Twain_Source_Select dialog(sources, c.current, nullptr);
    auto* list = dialog.findChild<QListWidget*>("listWidget");
    ASSERT_EQ(list->count(), static_cast<int>(c.names.size()));
    EXPECT_EQ(list->item(0)->text(), QString("%1 2.3").arg(c.names[0]));
    EXPECT_EQ(list->currentRow(), c.currentRow);
  }
}

TEST(TwainSourceSelect, AFullProductNameIsReadWithinItsField) {
  TW_IDENTITY record = source("", 1, 0, 1);
  // ProductName is the last field, from byte 122 to the end at 156, so a read that looks for a
  // terminator would leave the record.
  memset(record.ProductName, 'P', sizeof record.ProductName);  // no terminator inside the field
  // The version's text is unterminated as well. It must not show up in the entry, which ends after
  // " 1.0".
  memset(&record.Version.Info, 'I', sizeof record.Version.Info);
  Dialog_Twain_Source_Select dialog({record}, std::string(34, 'P'), nullptr);
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  EXPECT_EQ(list->item(0)->text(), QString(34, 'P') + " 1.0");
  EXPECT_EQ(list->currentRow(), 0);
}

TEST(TwainSourceSelect, OkAndDoubleClickCopyTheRecordCancelLeavesZero) {
  const std::vector<TW_IDENTITY> sources = {source("A", 1, 0, 11), source("B", 2, 0, 22)};
  {
    // "B" is preselected, so OK without touching the list must return the second record.
    Dialog_Twain_Source_Select dialog(sources, "B", nullptr);
    dialog.findChild<QPushButton*>("pushButton_OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    TW_IDENTITY chosen;
    dialog.GetIdentify(&chosen);
    // Compares all 156 bytes, so a copy that missed any field would fail.
    EXPECT_EQ(memcmp(&chosen, &sources[1], sizeof chosen), 0);
  }
  {
    Dialog_Twain_Source_Select dialog(sources, "", nullptr);
    auto* list = dialog.findChild<QListWidget*>("listWidget");
    // Emits the list's signal directly, which tests the dialog's reaction without depending on
    // item positions or mouse events.
    emit list->itemDoubleClicked(list->item(0));
    TW_IDENTITY chosen;
    dialog.GetIdentify(&chosen);
    EXPECT_EQ(chosen.Id, 11u);
  }
  {
    Dialog_Twain_Source_Select dialog(sources, "A", nullptr);
    dialog.findChild<QPushButton*>("pushButton_Cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    TW_IDENTITY chosen;
    // Starts from a nonzero pattern, so the zeros compared below must have been written by
    // GetIdentify.
    memset(&chosen, 0xAB, sizeof chosen);
    dialog.GetIdentify(&chosen);
    const TW_IDENTITY zero{};
    EXPECT_EQ(memcmp(&chosen, &zero, sizeof chosen), 0);
  }
}

TEST(TwainSourceSelect, NeitherEscapeNorReturnCloses) {
  Dialog_Twain_Source_Select dialog({source("A", 1, 0, 1)}, "A", nullptr);
  dialog.show();
  const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter};
  for (Qt::Key key : keys) {
    // A plain QDialog rejects on Escape, and Return can press its default button. The key goes to
    // the dialog and also to the focused child, which receives real key presses first.
    QTest::keyClick(&dialog, key);
    if (QWidget* focus = dialog.focusWidget()) QTest::keyClick(focus, key);
    EXPECT_TRUE(dialog.isVisible()) << key;
  }
  // Sent by hand because the accepted flag has to be read afterwards. A key event starts out
  // accepted, so the dialog must have ignored it explicitly.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&dialog, &escape);
  EXPECT_FALSE(escape.isAccepted());  // goes on to the parent
}

TEST(TwainSourceSelect, FormAsSpecified) {
  // An empty list is allowed and leaves no current row.
  Dialog_Twain_Source_Select dialog({}, "", nullptr);
  EXPECT_EQ(dialog.objectName(), "Dialog_Twain_Source_Select");
  EXPECT_EQ(dialog.windowTitle(), "Select source");
  EXPECT_EQ(dialog.size(), QSize(343, 203));
  EXPECT_TRUE(ui_test::hasWindowFlags(dialog.windowFlags(), Qt::Dialog | Qt::WindowCloseButtonHint));
  dialog.findChild<QPushButton*>("pushButton_OK")->click();  // no row: nothing happens
  EXPECT_EQ(dialog.result(), 0);
}

}  // namespace
