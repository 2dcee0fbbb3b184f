// The exports driven like the SANE client library drives them, over the real backend and simulated driver.
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "host_util.h"
#include "tarlumo.h"
#include "twainui.h"

namespace {

// The two executables (with and without a host application) name their suites apart for CTest.
#if TWAINUI_HOST_HAS_APP
#define HOST_SUITE HostWithApp
#define TRANSLATORS_SUITE TranslatorsWithApp
#else
#define HOST_SUITE HostWithoutApp
#define TRANSLATORS_SUITE TranslatorsWithoutApp
#endif

using host_test::Backend;
using host_test::ModalDriver;
using host_test::onUiThread;
using host_test::postToUiThread;
using host_test::waitFor;
using host_test::windowNamed;

// Results that reach the host's callback, in order, from any thread.
class Results {
 public:
  twainui_result_callback callback() {
    return [this](ui_result r) { add(r); };
  }
  void add(ui_result r) {
    std::lock_guard<std::mutex> hold(lock_);
    all_.push_back(r);
  }
  std::vector<ui_result> all() {
    std::lock_guard<std::mutex> hold(lock_);
    return all_;
  }
  size_t count(ui_result r) {
    std::lock_guard<std::mutex> hold(lock_);
    return std::count(all_.begin(), all_.end(), r);
  }

 private:
  std::mutex lock_;
  std::vector<ui_result> all_;
};

// What the progress dialog shows, read on the UI thread.
struct ProgressView {
  bool open = false;
  QString title, status, count;
  bool cancelShown = false, closeShown = false;
  bool onCallersThread = false;
};

ProgressView progressView() {
  ProgressView view;
  const bool callerIsUi = host_test::onHostGuiThread();
  onUiThread([&] {
    QWidget* dialog = windowNamed("Dialog_progress_ui");
    if (!dialog) return;
    view.open = true;
    view.title = dialog->windowTitle();
    view.status = dialog->findChild<QLabel*>("label")->text();
    view.count = dialog->findChild<QLabel*>("label_imgRecived")->text();
    view.cancelShown = !dialog->findChild<QPushButton*>("pbtn_cancelScan")->isHidden();
    view.closeShown = !dialog->findChild<QPushButton*>("pbtn_close")->isHidden();
    view.onCallersThread = callerIsUi;
  });
  return view;
}

void clickProgressButton(const char* button) {
  postToUiThread([button] {
    if (QWidget* dialog = windowNamed("Dialog_progress_ui")) dialog->findChild<QPushButton*>(button)->click();
  });
}

class HOST_SUITE : public ::testing::Test {
 protected:
  void SetUp() override {
    lang_set_code_page(LANG_CODE_PAGE_EN);
    close_ui(-1);  // with a host application: a fresh Manager, so the translations follow the code page
  }
  void TearDown() override {
    close_ui(-1);
    if (QCoreApplication::instance()) onUiThread([] {});  // the queued close requests have run
    host_test::pump(50);
  }
};

TEST_F(HOST_SUITE, RequestsRunOnTheUiThreadOfTheMode) {
  if (!QCoreApplication::instance()) {
    // Nothing before the first request: close_ui makes no Manager and starts no thread.
    EXPECT_EQ(close_ui(1), 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
  }
  Results results;
  twainui_notify_function notify;
  ASSERT_EQ(show_progress_ui(nullptr, results.callback(), &notify), 0);
  ASSERT_TRUE(static_cast<bool>(notify));
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  QThread* uiThread = QCoreApplication::instance()->thread();
#if TWAINUI_HOST_HAS_APP
  EXPECT_EQ(uiThread, QThread::currentThread());
#else
  EXPECT_NE(uiThread, QThread::currentThread());  // the library's own UI thread
#endif
  QThread* dialogThread = nullptr;
  onUiThread([&] {
    if (QWidget* dialog = windowNamed("Dialog_progress_ui")) dialogThread = dialog->thread();
  });
  EXPECT_EQ(dialogThread, uiThread);
  // A second request is served by the same thread.
  twainui_notify_function second;
  ASSERT_EQ(show_progress_ui(nullptr, results.callback(), &second), 0);
  EXPECT_EQ(QCoreApplication::instance()->thread(), uiThread);
  EXPECT_TRUE(progressView().open);
  pump_ui_message();
}

#if !TWAINUI_HOST_HAS_APP
size_t threadCount() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}

// First requests made at once from several threads start one UI thread, and all of them wait for it.
TEST_F(HOST_SUITE, ConcurrentFirstRequestsStartOneUiThread) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "the UI thread started earlier in this process";
  const size_t before = threadCount();
  std::vector<std::thread> callers;
  std::atomic<int> withApp{0};
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&] {
      twain_ui_free(apply_current_config(nullptr, nullptr, nullptr));  // makes the Manager, shows nothing
      if (QCoreApplication::instance()) ++withApp;
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(withApp.load(), 8);
  EXPECT_EQ(threadCount(), before + 1);
}
#endif

// A scan thread of the host reports start, three images and a successful end.
TEST_F(HOST_SUITE, ScriptedScanLabelsTheEndClosesAndClosedIsReportedOnce) {
  Results results;
  twainui_notify_function notify;
  ASSERT_EQ(show_progress_ui(nullptr, results.callback(), &notify), 0);
  ProgressView view = progressView();
  ASSERT_TRUE(view.open);
  EXPECT_EQ(view.title, "Scan status");
  EXPECT_EQ(view.status, "Start scanning...");
  EXPECT_EQ(view.count, "Image recived:0");
  EXPECT_FALSE(view.cancelShown);
  EXPECT_FALSE(view.closeShown);

  std::thread scan([&] {
    notify(8, nullptr, 0);
    for (int i = 0; i < 3; ++i) notify(10, nullptr, 0);
  });
  scan.join();
  ASSERT_TRUE(waitFor([] { return progressView().count == "Image recived:3"; }));
  view = progressView();
  EXPECT_EQ(view.status, "Start scan...");
  EXPECT_TRUE(view.cancelShown);
  EXPECT_FALSE(view.closeShown);

  std::thread end([&] { notify(12, nullptr, 0); });
  end.join();
  ASSERT_TRUE(waitFor([] { return progressView().status == "Scan completed"; }));
  view = progressView();
  EXPECT_EQ(view.count, "Total scanned images: 3");
  EXPECT_FALSE(view.cancelShown);
  EXPECT_TRUE(view.closeShown);

  // It closes by itself about a second later; the host then hears UI_RESULT_CLOSED once.
  ASSERT_TRUE(waitFor([] { return !progressView().open; }, 5000));
  ASSERT_TRUE(waitFor([&] { return results.count(UI_RESULT_CLOSED) == 1; }, 5000));
  host_test::pump(800);
  EXPECT_EQ(results.all(), std::vector<ui_result>{UI_RESULT_CLOSED});
  // The notify function outlives the dialog and does nothing.
  notify(10, nullptr, 0);
  notify(12, nullptr, 0);
}

TEST_F(HOST_SUITE, CancelReportsTwoExactlyOnce) {
  Results results;
  twainui_notify_function notify;
  ASSERT_EQ(show_progress_ui(nullptr, results.callback(), &notify), 0);
  std::thread([&] { notify(8, nullptr, 0); }).join();
  ASSERT_TRUE(waitFor([] { return progressView().cancelShown; }));
  clickProgressButton("pbtn_cancelScan");
  clickProgressButton("pbtn_cancelScan");
  ASSERT_TRUE(waitFor([&] { return results.count(UI_RESULT_CANCEL_SCAN) >= 1; }));
  host_test::pump(300);
  EXPECT_EQ(results.all(), std::vector<ui_result>{UI_RESULT_CANCEL_SCAN});
  const ProgressView view = progressView();
  EXPECT_EQ(view.status, "Stop scanning...");
  EXPECT_FALSE(view.cancelShown);

  const char reason[] = "Operation was cancelled";
  std::thread([&] { notify(12, const_cast<char*>(reason), SANE_STATUS_CANCELLED); }).join();
  ASSERT_TRUE(waitFor([] { return progressView().closeShown; }));
  // The end is said in the user's language, not in the backend's words.
  EXPECT_EQ(progressView().status, "Scan cancelled");
  clickProgressButton("pbtn_close");
  ASSERT_TRUE(waitFor([&] { return results.count(UI_RESULT_CLOSED) == 1; }));
  EXPECT_EQ(results.all(), (std::vector<ui_result>{UI_RESULT_CANCEL_SCAN, UI_RESULT_CLOSED}));
}

// The SANE client library's answer to UI_RESULT_CLOSED: stop and join the scan thread, then close_ui(1),
// all inside the callback, on the dialog's worker thread, while the dialog is being destroyed.
TEST_F(HOST_SUITE, CloseUiFromInsideTheCallbackNeverDeadlocks) {
  const int kRuns = 200;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    std::mutex scanLock;
    std::thread scan;
    std::atomic<bool> stop{false};
    std::atomic<int> closed{0};
    std::atomic<int> cancelled{0};
    twainui_notify_function notify;
    const twainui_result_callback client = [&](ui_result r) {
      if (r == UI_RESULT_CLOSED) {
        stop = true;
        {
          std::lock_guard<std::mutex> hold(scanLock);
          if (scan.joinable()) scan.join();
        }
        EXPECT_EQ(close_ui(1), 0);
        ++closed;
      } else if (r == UI_RESULT_CANCEL_SCAN) {
        ++cancelled;
      }
    };
    // A failed run still stops and joins its scan thread.
    struct StopScan {
      std::atomic<bool>& stop;
      std::mutex& lock;
      std::thread& scan;
      ~StopScan() {
        if (::testing::Test::HasFailure()) close_ui(-1);  // no late report reaches this run's locals
        stop = true;
        std::lock_guard<std::mutex> hold(lock);
        if (scan.joinable()) scan.join();
      }
    } stopScan{stop, scanLock, scan};
    ASSERT_EQ(show_progress_ui(nullptr, client, &notify), 0);
    {
      std::lock_guard<std::mutex> hold(scanLock);
      scan = std::thread([&, notify] {
        notify(8, nullptr, 0);
        notify(10, nullptr, 0);
        notify(12, const_cast<char*>("stopped"), SANE_STATUS_NO_DOCS);
        // Late notifications race the dialog's destruction until the host stops the thread.
        while (!stop) {
          notify(10, nullptr, 0);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    }
    if (run % 2 == 1) clickProgressButton("pbtn_cancelScan");
    ASSERT_TRUE(waitFor([] { return progressView().closeShown; }));
    clickProgressButton("pbtn_close");
    ASSERT_TRUE(waitFor([&] { return closed.load() == 1; }, 10000));
    EXPECT_LE(cancelled.load(), 1);
  }
}

TEST_F(HOST_SUITE, BackendDialogBindsTheThirteenEntryPointsOfTheRealBackend) {
  const char* names[] = {"wexasane", nullptr};
  const char* paths[] = {WEXASANE_LIBRARY_PATH, nullptr};
  ZtDll__* dll = nullptr;
  SANEAPI api;
  memset(&api, 0xAB, sizeof api);
  char name[256];
  QStringList listed;
  ModalDriver driver(
      "Dialog_Source_Select",
      [&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("listWidget");
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
      },
      [](QWidget* dialog) { dialog->findChild<QPushButton*>("pushButton_OK")->click(); });
  ASSERT_EQ(show_srclist_ui(names, paths, nullptr, &dll, &api, name, sizeof name), 0);
  EXPECT_EQ(listed, QStringList{"wexasane"});
  EXPECT_STREQ(name, "wexasane");
  ASSERT_NE(dll, nullptr);

  void* real = dlopen(WEXASANE_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(real, nullptr);
  const char* slotNames[15] = {"get_devices", "open",  "close", "get_option_descriptor", "control_option",
                               "get_parameters", "start", "read", "cancel", "set_io_mode", nullptr,
                               "strstatus",     nullptr, "init", "exit"};
  for (size_t slot = 0; slot < 15; ++slot) {
    void* bound;
    memcpy(&bound, reinterpret_cast<char*>(&api) + slot * sizeof(void*), sizeof bound);
    if (!slotNames[slot]) {
      EXPECT_EQ(bound, nullptr) << slot;
      continue;
    }
    EXPECT_EQ(bound, dlsym(real, (std::string("sane_wexasane_") + slotNames[slot]).c_str())) << slotNames[slot];
  }
  // The table works: the backend answers through it.
  SANE_Int version = 0;
  EXPECT_EQ(api.sane_init_api(&version, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(SANE_VERSION_BUILD(version), 24289);
  const SANE_Device** list = nullptr;
  EXPECT_EQ(api.sane_get_devices_api(&list, SANE_TRUE), SANE_STATUS_GOOD);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list[0], nullptr);
  api.sane_exit_api();
  dlclose(real);
  ZtBase_DestroyDll(dll);  // the caller owns the library
}

// A library already loaded under the backend's file name must not be taken for the backend.
TEST_F(HOST_SUITE, TheBackendIsLoadedByItsPathNotByAFileNameAlreadyTaken) {
  void* decoy = dlopen(DECOY_BACKEND_PATH, RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(decoy, nullptr);
  ASSERT_NE(dlopen("libsane-wexasane.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);  // the name is taken
  const char* names[] = {"wexasane", nullptr};
  const char* paths[] = {WEXASANE_LIBRARY_PATH, nullptr};
  ZtDll__* dll = nullptr;
  SANEAPI api{};
  char name[64];
  ModalDriver driver("Dialog_Source_Select", nullptr,
                     [](QWidget* dialog) { dialog->findChild<QPushButton*>("pushButton_OK")->click(); });
  ASSERT_EQ(show_srclist_ui(names, paths, nullptr, &dll, &api, name, sizeof name), 0);
  Dl_info where{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(api.sane_control_option_api), &where), 0);
  char expected[PATH_MAX], actual[PATH_MAX];
  ASSERT_NE(realpath(WEXASANE_LIBRARY_PATH, expected), nullptr);
  ASSERT_NE(realpath(where.dli_fname, actual), nullptr);
  EXPECT_STREQ(actual, expected);
  EXPECT_NE(api.sane_strstatus_api(SANE_STATUS_GOOD), std::string("fake backend"));  // the decoy's text
  ZtBase_DestroyDll(dll);
}

TEST_F(HOST_SUITE, CancelledBackendDialogHandsBackNothing) {
  const char* names[] = {"wexasane", nullptr};
  const char* paths[] = {WEXASANE_LIBRARY_PATH, nullptr};
  ZtDll__* dll = reinterpret_cast<ZtDll__*>(1);
  SANEAPI api;
  memset(&api, 0xAB, sizeof api);
  char name[8] = "x";
  ModalDriver driver("Dialog_Source_Select", nullptr,
                     [](QWidget* dialog) { dialog->findChild<QPushButton*>("pushButton_Cancel")->click(); });
  EXPECT_EQ(show_srclist_ui(names, paths, nullptr, &dll, &api, name, sizeof name), -2);
  EXPECT_EQ(dll, nullptr);
  const SANEAPI zero{};
  EXPECT_EQ(memcmp(&api, &zero, sizeof api), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(show_srclist_ui(names, paths, nullptr, nullptr, &api, name, sizeof name), -1);
}

TEST_F(HOST_SUITE, DevicesOfOneModelAreToldApartBySerial) {
  Backend backend;
  ASSERT_TRUE(backend.ready());
  const auto devices = backend.devicesWithSerials();
  ASSERT_EQ(devices.size(), 2u);
  std::vector<_dev_que_ui> candidates;
  for (size_t i = 0; i < devices.size(); ++i)
    candidates.push_back({static_cast<int>(i), devices[i].first, devices[i].second});
  EXPECT_EQ(candidates[0].serial, "WS7160SIM0001");

  QStringList shown;
  ModalDriver driver(
      "Dialog_device_select",
      [&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("listWidget");
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
      },
      [](QWidget* dialog) {
        dialog->findChild<QListWidget*>("listWidget")->setCurrentRow(1);
        dialog->findChild<QPushButton*>("pbtn_ok")->click();
      });
  EXPECT_EQ(choose_scanner(candidates), 1);
  EXPECT_EQ(shown, (QStringList{"WexaScan WS-7160 - 1(WS7160SIM0001)", "WexaScan WS-7160 - 2(WS7160SIM0002)"}));

  ModalDriver cancel("Dialog_device_select", nullptr,
                     [](QWidget* dialog) { dialog->findChild<QPushButton*>("pbtn_cancel")->click(); });
  EXPECT_EQ(choose_scanner(candidates), -1);
}

TEST_F(HOST_SUITE, CurrentConfigOfAnOpenedDevice) {
  Backend backend;
  ASSERT_TRUE(backend.ready());
  SANE_Handle handle = nullptr;
  ASSERT_EQ(backend.api()->sane_open_api("WexaScan WS-7160 - 1", &handle), SANE_STATUS_GOOD);
  char* applied = apply_current_config("WexaScan WS-7160 - 1", handle, backend.api());
  ASSERT_NE(applied, nullptr);
  EXPECT_STREQ(applied, "默认设置");
  twain_ui_free(applied);
  char* content = get_config_content();
  ASSERT_NE(content, nullptr);
  EXPECT_STRNE(content, "{}");
  EXPECT_GT(strlen(content), 8u);
  twain_ui_free(content);
  twain_ui_free(nullptr);
  // The same scheme text written into the device again.
  content = get_config_content();
  EXPECT_EQ(apply_given_config(content, handle, backend.api()), 0);
  twain_ui_free(content);
  backend.api()->sane_close_api(handle);
}

TEST_F(HOST_SUITE, TwainSourceChoiceComesBackWhole) {
  TW_IDENTITY sources[3];
  memset(sources, 0, sizeof sources);
  const char* products[] = {"A", "B", "A"};
  for (int i = 0; i < 3; ++i) {
    sources[i].Id = 100 + i;
    sources[i].Version.MajorNum = 2;
    sources[i].Version.MinorNum = i;
    strcpy(sources[i].ProductName, products[i]);
  }
  int currentRow = -1;
  ModalDriver driver(
      "Dialog_Twain_Source_Select",
      [&](QWidget* dialog) { currentRow = dialog->findChild<QListWidget*>("listWidget")->currentRow(); },
      [](QWidget* dialog) { dialog->findChild<QPushButton*>("pushButton_OK")->click(); });
  TW_IDENTITY chosen;
  EXPECT_EQ(show_twain_srclist_ui(sources, 3, "A", nullptr, &chosen), 0);
  EXPECT_EQ(currentRow, 2);
  EXPECT_EQ(memcmp(&chosen, &sources[2], sizeof chosen), 0);
}

TEST_F(HOST_SUITE, MessageBoxShowsTheText) {
  QString text;
  ModalDriver driver(
      "", [&](QWidget* box) { text = static_cast<QMessageBox*>(box)->text(); },
      [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
  EXPECT_EQ(show_messagebox_ui(nullptr, 0, "扫描仪未连接", 0), 0);
  EXPECT_EQ(text, QString::fromUtf8("扫描仪未连接"));
}

TEST_F(HOST_SUITE, SettingsPlaceholderReportsItsClosing) {
  Backend backend;
  ASSERT_TRUE(backend.ready());
  SANE_Handle handle = nullptr;
  ASSERT_EQ(backend.api()->sane_open_api("WexaScan WS-7160 - 2", &handle), SANE_STATUS_GOOD);
  Results results;
  ASSERT_EQ(show_setting_ui(handle, nullptr, backend.api(), "WexaScan WS-7160 - 2", false, results.callback(),
                            nullptr),
            0);
  QString title;
  onUiThread([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("zt_settingdialog")) title = w->windowTitle();
  });
  EXPECT_EQ(title, "WexaScan  WS-7160 - 2");
  // The user closes it: the host hears UI_RESULT_SETTING_CLOSED and answers with close_ui(2).
  postToUiThread([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("zt_settingdialog")) static_cast<QDialog*>(w)->accept();
  });
  ASSERT_TRUE(waitFor([&] { return results.count(UI_RESULT_SETTING_CLOSED) == 1; }));
  EXPECT_EQ(close_ui(2), 0);
  host_test::pump(100);
  EXPECT_EQ(results.all(), std::vector<ui_result>{UI_RESULT_SETTING_CLOSED});
  backend.api()->sane_close_api(handle);
}

// Translators by code page. Without a host application the library's own Manager lives for the whole
// process and keeps the language of its first request, so those runs check only a fresh process.
class TRANSLATORS_SUITE : public ::testing::TestWithParam<int> {};

TEST_P(TRANSLATORS_SUITE, FollowTheCodePageOfTheManagersStart) {
#if !TWAINUI_HOST_HAS_APP
  if (QCoreApplication::instance()) GTEST_SKIP() << "the UI thread started earlier in this process";
#endif
  close_ui(-1);
  ASSERT_EQ(lang_set_code_page(GetParam()), 0);
  Results results;
  twainui_notify_function notify;
  ASSERT_EQ(show_progress_ui(nullptr, results.callback(), &notify), 0);
  struct Expected {
    int codePage;
    const char* title;
    const char* qtOk;
  };
  const Expected table[] = {{LANG_CODE_PAGE_ZH_CN, "扫描状态", "确定"},
                            {LANG_CODE_PAGE_ZH_TW, "掃描狀態", "確定"},
                            {LANG_CODE_PAGE_VI, "Trạng thái quét", "OK"},
                            {LANG_CODE_PAGE_EN, "Scan status", "OK"}};
  const Expected* row = std::find_if(std::begin(table), std::end(table),
                                     [](const Expected& e) { return e.codePage == GetParam(); });
  ASSERT_NE(row, std::end(table));
  EXPECT_EQ(progressView().title, QString::fromUtf8(row->title));
  QString qtOk;
  onUiThread([&] { qtOk = QCoreApplication::translate("QPlatformTheme", "OK"); });
  EXPECT_EQ(qtOk, QString::fromUtf8(row->qtOk));
  close_ui(-1);
  lang_set_code_page(LANG_CODE_PAGE_EN);
}

INSTANTIATE_TEST_SUITE_P(CodePages, TRANSLATORS_SUITE,
                         ::testing::Values(LANG_CODE_PAGE_ZH_CN, LANG_CODE_PAGE_ZH_TW, LANG_CODE_PAGE_VI,
                                           LANG_CODE_PAGE_EN));

#if !TWAINUI_HOST_HAS_APP
// Run only as the child of the test below: starts the library's UI thread with a window on it, queues
// the window's deletion behind a delay, asks the library to close and returns from the host at once.
TEST(HostExit, DISABLED_ExitsWhileTheUiThreadStillWorks) {
  Results results;
  twainui_notify_function notify;
  ASSERT_EQ(show_progress_ui(nullptr, results.callback(), &notify), 0);
  QLabel* label = nullptr;
  onUiThread([&] {
    label = new QLabel("closing");
    label->show();
    QCoreApplication::processEvents();
  });
  postToUiThread([label] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    delete label;
  });
  close_ui(-1);
  std::exit(0);
}

// A host without a Qt application may exit right after its last request: the exit waits for what the
// UI thread was already given and only then lets Qt go, so the exit neither crashes nor hangs.
TEST(HostExit, WorkQueuedToTheUiThreadEndsBeforeTheExitTearsQtDown) {
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string log = std::filesystem::temp_directory_path() / ("host-exit-" + std::to_string(getpid()) + ".log");
  // A crash during the exit may still end with status 0 (the main thread is already exiting), so the
  // child's own report is read too; a hang ends at the time limit.
  const std::string command = std::string("timeout 60 '") + self +
                              "' --gtest_also_run_disabled_tests "
                              "--gtest_filter=HostExit.DISABLED_ExitsWhileTheUiThreadStillWorks >'" + log + "' 2>&1";
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(system(command.c_str()), 0) << "run " << run;
    FILE* f = fopen(log.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
    EXPECT_EQ(text.find("ERROR: AddressSanitizer"), std::string::npos) << text;
    EXPECT_EQ(text.find("runtime error"), std::string::npos) << text;
  }
  remove(log.c_str());
}
#endif

}  // namespace
