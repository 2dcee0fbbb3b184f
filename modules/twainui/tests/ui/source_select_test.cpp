// Tests of the backend selection dialog: binding of the thirteen entry points, load and lookup failures.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string.h>

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "dialog_source_select.h"
#include "ui_test_util.h"

namespace {

using ui_test::ModalScript;
using ui_test::onModal;

// Treats the record as a plain row of pointers, so entries of different function types can be
// compared with dlsym results. Slot 3, for example, is read from byte 24 where pointers have 8
// bytes. The slot must stay below 15.
void* slotOf(const SANEAPI& api, size_t slot) {
  void* value;
  memcpy(&value, reinterpret_cast<const char*>(&api) + slot * sizeof(void*), sizeof value);
  return value;
}

// Slot of each bound name, in the table's slot order.
const char* const kSlotNames[15] = {"get_devices",    "open",       "close",  "get_option_descriptor",
                                    "control_option", "get_parameters", "start", "read",
                                    "cancel",         "set_io_mode", nullptr, "strstatus",
                                    nullptr,          "init",       "exit"};

TEST(SourceSelect, FindFunctionsFillsThirteenSlotsOrStopsAtTheFirstMissing) {
  struct Case {
    const char* library;
    ZtResult expected;
  };
  const Case cases[] = {{FAKE_COMPLETE_PATH, ZTBASE_ERR_OK}, {FAKE_NOCONTROL_PATH, ZTBASE_ERR_FAIL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    ZtDll__* dll = nullptr;
    ASSERT_EQ(ZtBase_CreateDll(c.library, &dll), ZTBASE_ERR_OK);
    // RTLD_NOLOAD gives a handle only if the library is already in memory, so this proves that
    // ZtBase_CreateDll loaded it, and dlsym then looks in that same copy.
    void* raw = dlopen(c.library, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(raw, nullptr);
    SANEAPI api{};
    EXPECT_EQ(Dialog_Source_Select::FindFunctions(dll, "fake", &api), c.expected);
    // After a failed lookup just the return code is checked, not what the record then holds.
    if (c.expected == ZTBASE_ERR_OK) {
      for (size_t slot = 0; slot < 15; ++slot) {
        SCOPED_TRACE(slot);
        // Slots 10 and 12 have no name and must stay null, which leaves thirteen of the fifteen to
        // fill.
        if (!kSlotNames[slot]) {
          EXPECT_EQ(slotOf(api, slot), nullptr);
          continue;
        }
        // Entry points carry the backend's name in the middle: "fake" and "open" give
        // sane_fake_open.
        const std::string symbol = std::string("sane_fake_") + kSlotNames[slot];
        EXPECT_EQ(slotOf(api, slot), dlsym(raw, symbol.c_str()));
      }
    }
    // dlopen raised the library's reference count even with RTLD_NOLOAD. Without this call the
    // library would stay loaded, and the later check that the one without control_option was
    // unloaded would fail when both tests run in one process.
    dlclose(raw);
    ZtBase_DestroyDll(dll);
  }
  SANEAPI api{};
  EXPECT_EQ(Dialog_Source_Select::FindFunctions(nullptr, "fake", &api), ZTBASE_ERR_INVALIDARG);
  // A backend name too long for the 256-byte symbol buffer is refused, not cut.
  ZtDll__* dll = nullptr;
  ASSERT_EQ(ZtBase_CreateDll(FAKE_COMPLETE_PATH, &dll), ZTBASE_ERR_OK);
  EXPECT_EQ(Dialog_Source_Select::FindFunctions(dll, std::string(300, 'x').c_str(), &api), ZTBASE_ERR_INVALIDARG);
  ZtBase_DestroyDll(dll);
}

TEST(SourceSelect, OkLoadsTheCurrentBackend) {
  // The first entry names a library that does not exist. The list can still be filled, and OK on
  // the second row succeeds, because just the current row's library is loaded.
  Dialog_Source_Select dialog({{"other", "/nonexistent/libsane-other.so.1"}, {"fake", FAKE_COMPLETE_PATH}},
                              nullptr);
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->item(1)->text(), "fake");
  list->setCurrentRow(1);
  dialog.findChild<QPushButton*>("pushButton_OK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetManuName(), "fake");
  ZtDll__* dll = dialog.GetDll();
  ASSERT_NE(dll, nullptr);
  SANEAPI api{};
  dialog.GetSaneAPI(&api);
  EXPECT_NE(api.sane_init_api, nullptr);
  EXPECT_EQ(api.sane_get_select_fd_api, nullptr);
  EXPECT_EQ(api.sane_reserved_api, nullptr);
  // The answer comes from the fake library itself, so the pointer is shown to be callable and not
  // merely set.
  EXPECT_STREQ(api.sane_strstatus_api(SANE_STATUS_GOOD), "fake backend");
  ZtBase_DestroyDll(dll);  // the caller owns it
}

// A failed OK tells why in a box and keeps the dialog open with nothing chosen.
TEST(SourceSelect, FailuresAreReportedAndTheDialogStaysOpen) {
  struct Case {
    const char* what;
    std::string path;
    const char* message;
  };
  // The first library loads but lacks an entry point, so it fails one step later than the other
  // two and gets a different message.
  const Case cases[] = {
      {"missing control_option", FAKE_NOCONTROL_PATH, "Find function failed"},
      {"not loadable", "/nonexistent/libsane-fake.so.1", "Load library failed"},
      {"bare file name", "libsane-wexasane.so.1", "Load library failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog_Source_Select dialog({{"fake", c.path}}, nullptr);
    QString title, text;
    // The script has to exist before exec(), which does not return until the dialog is closed. The
    // click in the first step opens the message box, itself modal, which the second step answers.
    ModalScript script({
        onModal<Dialog_Source_Select>([](Dialog_Source_Select* d) {
          d->findChild<QPushButton*>("pushButton_OK")->click();
        }),
        onModal<QMessageBox>([&](QMessageBox* box) {
          title = box->windowTitle();
          text = box->text();
          box->button(QMessageBox::Ok)->click();
        }),
        // Still open: OK can be pressed again; then Cancel.
        onModal<Dialog_Source_Select>([](Dialog_Source_Select* d) {
          d->findChild<QPushButton*>("pushButton_Cancel")->click();
        }),
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The third step can run only if the dialog is the active modal widget again after the box, so
    // a count of three shows that it stayed open.
    EXPECT_EQ(script.stepsDone(), 3u);
    EXPECT_EQ(title, "tips");
    EXPECT_EQ(text, c.message);
    EXPECT_EQ(dialog.GetDll(), nullptr);
    EXPECT_EQ(dialog.GetManuName(), "");
    SANEAPI api;
    // Filled with a nonzero pattern, so null slots afterwards prove that GetSaneAPI wrote them and
    // did not leave the record untouched.
    memset(&api, 0xAB, sizeof api);
    dialog.GetSaneAPI(&api);
    for (size_t slot = 0; slot < 15; ++slot) EXPECT_EQ(slotOf(api, slot), nullptr) << slot;
  }
  // The library without control_option was unloaded again.
  EXPECT_EQ(dlopen(FAKE_NOCONTROL_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(SourceSelect, FormAsSpecified) {
  Dialog_Source_Select dialog({}, nullptr);
  EXPECT_EQ(dialog.objectName(), "Dialog_Source_Select");
  EXPECT_EQ(dialog.windowTitle(), "Select source");
  EXPECT_EQ(dialog.size(), QSize(346, 207));
  EXPECT_TRUE(ui_test::hasWindowFlags(dialog.windowFlags(), Qt::Dialog | Qt::WindowCloseButtonHint));
  // No current row: OK does nothing.
  dialog.findChild<QPushButton*>("pushButton_OK")->click();
  // 0 is also the value of QDialog::Rejected, so this shows that OK did not accept the empty
  // choice.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.GetDll(), nullptr);
}

}  // namespace
