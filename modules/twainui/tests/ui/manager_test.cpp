// Tests of the Manager: translators per code page, message box, settings requests, modal results.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Manager.h"
#include "dialog_device_select.h"
#include "dialog_source_select.h"
#include "dialog_twain_source_select.h"
#include "tarlumo.h"
#include "ui_test_util.h"
#include "zt_settingdialog.h"

namespace {

using ui_test::ModalScript;
using ui_test::onModal;

// Runs real Manager objects against real dialogs and checks what each request returns, shows or
// reports. The modal requests block until their dialog closes, so a ModalScript must be set up
// before the call to answer it from inside. Settings requests return at once with the dialog open,
// and their results reach a callback, often only after the event loop has run. Each test makes its
// own Manager, but the code page outlives it and is put back after each test.
class ManagerTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT as well, so a test that stops halfway does not leave its language
  // to the next one.
  void TearDown() override { lang_set_code_page(LANG_CODE_PAGE_ZH_CN); }
};

// One code page with the texts expected while a Manager lives: one from the library's translator,
// one from Qt's.
struct TranslatorCase {
  int codePage;
  const char* own;  // "Cancel Scan" of the progress dialog
  const char* qt;   // Qt's own "OK"
};

// The code page is set before the Manager is made, and the inner scope destroys the Manager before
// the last two checks. Those expect the source texts again, so a translator left installed by one
// pass shows up at once. In Vietnamese and English, Qt's "OK" is expected unchanged.
TEST_F(ManagerTest, TranslatorsFollowTheCodePage) {
  const TranslatorCase cases[] = {
      {LANG_CODE_PAGE_ZH_CN, "取消扫描", "确定"},
      {LANG_CODE_PAGE_ZH_TW, "取消掃描", "確定"},
      {LANG_CODE_PAGE_VI, "Hủy quét", "OK"},
      {LANG_CODE_PAGE_EN, "Cancel Scan", "OK"},
  };
  for (const TranslatorCase& c : cases) {
    SCOPED_TRACE(c.codePage);
    ASSERT_EQ(lang_set_code_page(c.codePage), 0);
    {
      Manager manager;
      EXPECT_EQ(manager.codePage(), c.codePage);
      EXPECT_EQ(QCoreApplication::translate("Dialog_progress_ui", "Cancel Scan"), QString::fromUtf8(c.own));
      EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QString::fromUtf8(c.qt));
    }
    // The Manager's translators leave with it.
    EXPECT_EQ(QCoreApplication::translate("Dialog_progress_ui", "Cancel Scan"), "Cancel Scan");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "OK");
  }
}

TEST_F(ManagerTest, ResourcesHoldTheTranslationsAndTheWindowIcon) {
  // Vietnamese and English have a library translation but no qt_ file in this list, which fits the
  // plain "OK" expected for them above.
  for (const char* name : {":translation/TwainUI_zh_CN.qm", ":translation/TwainUI_zh_TW.qm",
                           ":translation/TwainUI_zh_VN.qm", ":translation/TwainUI_zh_EN.qm",
                           ":translation/qt_zh_CN.qm", ":translation/qt_zh_TW.qm", ":/qt.conf"})
    EXPECT_TRUE(QFile::exists(name)) << name;
  const QIcon icon(":logo/image_rsc/logo/NoBrand_logo.ico");
  ASSERT_FALSE(icon.isNull());
  // The list is compared in order, so the icon file must hold exactly these three sizes, smallest
  // first.
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
  const QImage image = icon.pixmap(QSize(32, 32)).toImage();
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);      // transparent corner
  EXPECT_EQ(qAlpha(image.pixel(16, 24)), 255);  // the scanner's body
}

// translate() returns the source text when it finds nothing, so a result that differs proves an
// entry exists. This works only in a language where no translation equals its source, hence
// Traditional Chinese and not English.
TEST_F(ManagerTest, EveryTextOfTheLibraryIsTranslated) {
  struct Text {
    const char* context;
    const char* source;
  };
  const Text texts[] = {{"Manager", "Prompt"},
                        {"device_menu", "no device"},
                        {"Dialog_device_select", "Dialog"},
                        {"Dialog_Source_Select", "Load library failed"},
                        {"Dialog_Twain_Source_Select", "Select source"},
                        {"Dialog_progress_ui", "Total scanned images: %1"}};
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_ZH_TW), 0);
  Manager manager;
  for (const Text& t : texts) {
    SCOPED_TRACE(t.source);
    EXPECT_NE(QCoreApplication::translate(t.context, t.source), t.source);
  }
  EXPECT_EQ(QCoreApplication::translate("Manager", "Prompt"), "提示");
  EXPECT_EQ(QCoreApplication::translate("device_menu", "no device"), "未偵測到掃描器");
}

TEST_F(ManagerTest, MessageBoxIsCriticalWithItsTextAndFlags) {
  lang_set_code_page(LANG_CODE_PAGE_EN);
  Manager manager;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowFlags flags;
  // The properties are copied out while the box is open, since it can be examined only from inside
  // the blocking call. The click on Ok then ends that call.
  ModalScript script({onModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    flags = box->windowFlags();
    box->button(QMessageBox::Ok)->click();
  })});
  const char message[] = "设备未连接";
  EXPECT_EQ(manager.showMessageBoxUi(nullptr, 0, const_cast<char*>(message), 0), 0);
  EXPECT_EQ(title, "Prompt");
  EXPECT_EQ(text, QString::fromUtf8(message));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(ui_test::hasWindowFlags(flags, Qt::WindowFlags(0x4001B)));
}

TEST_F(ManagerTest, DeviceSelectionReturnsTheChosenId) {
  Manager manager;
  ModalScript script({onModal<Dialog_device_select>([](Dialog_device_select* d) {
    d->findChild<QListWidget*>("listWidget")->setCurrentRow(1);
    d->findChild<QPushButton*>("pbtn_ok")->click();
  })});
  // The script picks row 1, whose id is 9, so a returned row number would fail.
  EXPECT_EQ(manager.showDeviceSelect({{3, "S - 1", "A"}, {9, "S - 2", "B"}}), 9);
  ModalScript cancel({onModal<Dialog_device_select>([](Dialog_device_select* d) { d->reject(); })});
  EXPECT_EQ(manager.showDeviceSelect({{3, "S - 1", "A"}}), -1);
}

TEST_F(ManagerTest, CancelledSourceDialogsLeaveTheResultsEmpty) {
  Manager manager;
  {
    ModalScript script({onModal<Dialog_Twain_Source_Select>([](Dialog_Twain_Source_Select* d) { d->reject(); })});
    TW_IDENTITY sources[2] = {};
    strcpy(sources[0].ProductName, "A");
    strcpy(sources[1].ProductName, "B");
    TW_IDENTITY chosen;
    // Filled with a non-zero pattern so that the zero check below proves the call cleared the
    // record, not that it was left alone.
    memset(&chosen, 0xAB, sizeof chosen);
    EXPECT_EQ(manager.showTwainSrcUi(sources, 2, "A", nullptr, &chosen), 0);
    const TW_IDENTITY zero{};
    EXPECT_EQ(memcmp(&chosen, &zero, sizeof chosen), 0);
  }
  {
    ModalScript script({onModal<Dialog_Source_Select>([](Dialog_Source_Select* d) { d->reject(); })});
    const char* names[] = {"fake", nullptr};
    const char* paths[] = {FAKE_COMPLETE_PATH, nullptr};
    // An invalid but non-null handle, never used as a library: the call must replace it with null
    // even when cancelled.
    ZtDll__* dll = reinterpret_cast<ZtDll__*>(1);
    SANEAPI api;
    memset(&api, 0xAB, sizeof api);
    char name[16] = "leftover";
    // A cancelled backend choice returns -2, unlike the cancelled TWAIN choice above, which
    // returns 0.
    EXPECT_EQ(manager.showSaneSrcUi(names, paths, nullptr, &dll, &api, name, sizeof name), -2);
    EXPECT_EQ(dll, nullptr);
    const SANEAPI zero{};
    EXPECT_EQ(memcmp(&api, &zero, sizeof api), 0);
    EXPECT_STREQ(name, "");
  }
}

TEST_F(ManagerTest, ChosenBackendNameIsCutToTheBuffer) {
  Manager manager;
  ModalScript script({onModal<Dialog_Source_Select>([](Dialog_Source_Select* d) {
    d->findChild<QPushButton*>("pushButton_OK")->click();
  })});
  // Names and paths are taken in pairs while both are there: the second name has no path.
  const char* names[] = {"fake", "orphan", nullptr};
  const char* paths[] = {FAKE_COMPLETE_PATH, nullptr};
  ZtDll__* dll = nullptr;
  SANEAPI api{};
  // Three bytes hold "fa" and the terminating zero of "fake". The filler 'x' leaves no zero in the
  // buffer beforehand, so a missing terminator would not go unnoticed.
  char name[3];
  memset(name, 'x', sizeof name);
  EXPECT_EQ(manager.showSaneSrcUi(names, paths, nullptr, &dll, &api, name, sizeof name), 0);
  EXPECT_STREQ(name, "fa");
  ASSERT_NE(dll, nullptr);
  EXPECT_NE(api.sane_control_option_api, nullptr);
  // The library handle passes to the caller, who has to release it; the pointers in api must not
  // be called afterwards.
  ZtBase_DestroyDll(dll);
}

// Settings requests: the placeholder dialog, its replacement and its flags.
class SettingRequests : public ManagerTest {
 protected:
  // The results sit in the fixture, not in the test body, so they outlive the Manager and a late
  // callback still writes to a living vector.
  std::vector<ui_result> first_, second_;
  SANEAPI api_{};
};

// The new callback is in place before the old dialog closes, so the old one's result goes to
// second_ and first_ stays empty. It is there as soon as the second call returns, without running
// the event loop.
TEST_F(SettingRequests, ASecondRequestReplacesTheDialogAndItsCloseReachesTheNewCallback) {
  Manager manager;
  manager.showSettingUi(nullptr, nullptr, &api_, "WexaScan WS-7160 - 1", nullptr, false,
                        [this](ui_result r) { first_.push_back(r); }, nullptr);
  zt_settingdialog* old = manager.settingUi();
  ASSERT_NE(old, nullptr);
  // The doubled space belongs to the expected title: a name that already starts with the brand
  // keeps the space behind it, while "ABC" below gets a single one.
  EXPECT_EQ(old->windowTitle(), "WexaScan  WS-7160 - 1");
  EXPECT_TRUE(old->windowFlags() & Qt::WindowStaysOnTopHint);  // no parent: on top (Qt makes it a window)
  EXPECT_TRUE(old->isModal());
  EXPECT_TRUE(old->isVisible());

  QWidget parent;
  std::function<void(int, void*, int)> notify;
  manager.showSettingUi(nullptr, &parent, &api_, "ABC", nullptr, false,
                        [this](ui_result r) { second_.push_back(r); }, &notify);
  EXPECT_TRUE(first_.empty());
  EXPECT_EQ(second_, std::vector<ui_result>{UI_RESULT_SETTING_CLOSED});
  zt_settingdialog* now = manager.settingUi();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->windowTitle(), "WexaScan ABC");
  EXPECT_FALSE(now->windowFlags() & Qt::WindowStaysOnTopHint);  // with a parent the flags stay
  EXPECT_TRUE(static_cast<bool>(notify));

  manager.closeSettingUi();  // a delete request reports nothing
  EXPECT_EQ(manager.settingUi(), nullptr);
  // Still the one entry from the replacement, so closing on request added none.
  EXPECT_EQ(second_, std::vector<ui_result>{UI_RESULT_SETTING_CLOSED});
}

TEST_F(SettingRequests, ClosingTheDialogReportsSettingClosed) {
  Manager manager;
  manager.showSettingUi(nullptr, nullptr, &api_, "S", nullptr, false, [this](ui_result r) { first_.push_back(r); },
                        nullptr);
  ASSERT_NE(manager.settingUi(), nullptr);
  manager.settingUi()->accept();
  // The report may need the event loop, so the test waits for it rather than checking right after
  // accept().
  ASSERT_TRUE(ui_test::waitFor([&] { return !first_.empty(); }));
  EXPECT_EQ(first_, std::vector<ui_result>{UI_RESULT_SETTING_CLOSED});
  EXPECT_EQ(manager.settingUi(), nullptr);
}

// The scan thread's notices to an open settings dialog: 8 disables it, 10 (one image) is ignored,
// 12 closes it, with a box only when the scan ended with a status text.
TEST_F(SettingRequests, ScanNoticesDisableAndCloseTheDialog) {
  struct Case {
    const char* name;
    int status;               // of event 12
    const char* text;         // data of event 12
    size_t boxes;             // message boxes shown
  } cases[] = {
      {"ended well", 0, "ignored text", 0},
      {"ended with a status", 9, "feeder jammed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both passes share first_. Without this, the result of the first pass would end the second
    // pass's wait too early.
    first_.clear();
    Manager manager;
    std::function<void(int, void*, int)> notify;
    manager.showSettingUi(nullptr, nullptr, &api_, "S", nullptr, true, [this](ui_result r) { first_.push_back(r); },
                          &notify);
    zt_settingdialog* dialog = manager.settingUi();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(static_cast<bool>(notify));
    // Message boxes that open are noted and answered.
    std::vector<QString> boxes;
    // A repeating timer can answer a box that opens while another call is waiting, and it also
    // suits the case where none opens. The "answered" mark keeps later ticks from counting the
    // same box twice. The click is queued so that the timer's handler returns before the box
    // closes.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      boxes.push_back(box->text());
      QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
    });
    answer.start(10);
    notify(8, nullptr, 0);
    ASSERT_TRUE(ui_test::waitFor([&] { return !dialog->isEnabled(); }));
    // An image on the way changes nothing: still open, still disabled, no result.
    notify(10, nullptr, 0);
    // That nothing happens can only be shown by giving a wrong reaction time to appear.
    ui_test::pump(100);
    ASSERT_EQ(manager.settingUi(), dialog);
    EXPECT_FALSE(dialog->isEnabled());
    EXPECT_TRUE(first_.empty());
    // The notice takes a writable void*, so the text is copied. The copy lives until the end of
    // the pass, beyond the wait for the result.
    std::string text = c.text;
    notify(12, &text[0], c.status);
    ASSERT_TRUE(ui_test::waitFor([&] { return !first_.empty(); }));
    // The end of a scan reports UI_RESULT_CLOSED, whereas closing the dialog by hand reports
    // UI_RESULT_SETTING_CLOSED.
    EXPECT_EQ(first_, std::vector<ui_result>{UI_RESULT_CLOSED});
    EXPECT_EQ(manager.settingUi(), nullptr);
    EXPECT_EQ(boxes.size(), c.boxes);
    // The check for an empty list prevents an out-of-range read when the expected box never came.
    if (c.boxes && !boxes.empty()) {
      EXPECT_EQ(boxes[0], QString::fromUtf8(c.text));
    }
  }
}

TEST_F(SettingRequests, ClearFunctionsSilencesTheSettingsDialog) {
  Manager manager;
  manager.showSettingUi(nullptr, nullptr, &api_, "S", nullptr, false, [this](ui_result r) { first_.push_back(r); },
                        nullptr);
  // Only the callbacks go: the dialog stays open and can still be accepted. Since its report could
  // arrive late, the events are run for a while before first_ is checked.
  manager.clear_functions();
  manager.settingUi()->accept();
  ui_test::pump(200);
  EXPECT_TRUE(first_.empty());
}

}  // namespace
