// Tests of the scan progress dialog through the Manager: texts per language, ends, Cancel, Close, races.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <algorithm>
#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "Manager.h"
#include "dialog_progress_ui.h"
#include "tarlumo.h"
#include "ui_test_util.h"
#include "zt_settingdialog.h"

namespace {

using ui_test::waitFor;

// Results reported to the host, in order, from whatever thread.
class Reports {
 public:
  // The returned function captures `this`, so the Reports object must outlive every holder of the
  // callback.
  std::function<void(ui_result)> callback() {
    return [this](ui_result r) {
      std::lock_guard<std::mutex> hold(lock_);
      results_.push_back(r);
    };
  }
  // Returns a copy made under the lock, so a test can compare the list while another thread still
  // appends.
  std::vector<ui_result> all() {
    std::lock_guard<std::mutex> hold(lock_);
    return results_;
  }
  // Lets a wait poll for one kind of result without depending on the others or on their order.
  size_t count(ui_result r) {
    std::lock_guard<std::mutex> hold(lock_);
    return std::count(results_.begin(), results_.end(), r);
  }

 private:
  std::mutex lock_;
  std::vector<ui_result> results_;
};

// Drives the dialog from both sides of a host: the Manager on the test's own thread, and notify_
// from short-lived scan threads. The window has to be opened first, because showProgressUi is what
// fills notify_. After that 8 starts a scan, 10 adds an image, 11 names a sheet and 12 ends the
// scan.
class ProgressDialog : public ::testing::Test {
 protected:
  // Must come before the Manager is made, since that is when translations load; most tests compare
  // with English literals.
  void SetUp() override { lang_set_code_page(LANG_CODE_PAGE_EN); }
  // The Manager goes first and explicitly. Members are destroyed in reverse order, so without this
  // reset reports_ would be gone before manager_, which may still hold a callback pointing into
  // it.
  void TearDown() override {
    manager_.reset();
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
  }

  // Keeps an existing Manager, so a test can make its own beforehand or call this twice to request
  // a second window from the same one.
  Dialog_progress_ui* open() {
    if (!manager_) manager_ = std::make_unique<Manager>();
    manager_->showProgressUi(nullptr, reports_.callback(), &notify_);
    return dialog();
  }
  // Searched anew on each call and never cached, because the window can vanish between two checks.
  // Hidden windows are not found, so null means that none is visible.
  Dialog_progress_ui* dialog() { return ui_test::findWindow<Dialog_progress_ui>("Dialog_progress_ui"); }
  // Needs an open window: with dialog() null, childOf gives null and text() would be called on it.
  // The same holds for count().
  QString status() { return ui_test::childOf<QLabel>(dialog(), "label")->text(); }
  QString count() { return ui_test::childOf<QLabel>(dialog(), "label_imgRecived")->text(); }
  QPushButton* cancelButton() { return ui_test::childOf<QPushButton>(dialog(), "pbtn_cancelScan"); }
  QPushButton* closeButton() { return ui_test::childOf<QPushButton>(dialog(), "pbtn_close"); }
  // Notifications come from the host's scan thread.
  void fromScanThread(const std::function<void()>& work) { std::thread(work).join(); }
  // fromScanThread joins its thread, so consecutive helpers send their events in call order. The
  // join says nothing about the labels having changed, which is why tests follow these helpers
  // with waitFor.
  void scanStarted() { fromScanThread([this] { notify_(8, nullptr, 0); }); }
  void images(int n) {
    fromScanThread([this, n] {
      for (int i = 0; i < n; ++i) notify_(10, nullptr, 0);
    });
  }
  // The backend's text travels in the pointer argument and the status in the integer. The cast
  // only fits the text to the void* parameter; null stands for an end without text.
  void scanEnded(int status, const char* text) {
    fromScanThread([this, status, text] { notify_(12, const_cast<char*>(text), status); });
  }

  std::unique_ptr<Manager> manager_;
  Reports reports_;
  // Empty until showProgressUi writes it through the pointer it is given; calling it earlier would
  // throw std::bad_function_call.
  std::function<void(int, void*, int)> notify_;
};

// One row per code page, with fields in the order the texts appear during a scan. Opening and
// scanning are separate fields because the English texts differ ("Start scanning..." before event
// 8, "Start scan..." after it).
struct LanguageTexts {
  int codePage;
  const char* title;
  const char* opening;  // before the first event
  const char* scanning;
  // The number follows directly, without a space: with three images the English label reads "Image
  // recived:3".
  const char* countPrefix;
  const char* completed;
  // The whole label after the end of a scan with three images, number included, since spacing
  // before the number differs between languages.
  const char* total3;
  const char* cancel;
  const char* close;
  const char* stopping;
};

TEST_F(ProgressDialog, TextsFollowTheTableInEveryLanguage) {
  const LanguageTexts table[] = {
      {LANG_CODE_PAGE_ZH_CN, "扫描状态", "开始扫描...", "开始扫描...", "接收图片:", "扫描完成", "总计图片扫描数:3",
       "取消扫描", "完成扫描", "停止扫描..."},
      {LANG_CODE_PAGE_ZH_TW, "掃描狀態", "開始掃描...", "開始掃描...", "接收圖片:", "掃描完成", "總計圖片掃描數:3",
       "取消掃描", "完成掃描", "停止掃描..."},
      {LANG_CODE_PAGE_EN, "Scan status", "Start scanning...", "Start scan...", "Image recived:", "Scan completed",
       "Total scanned images: 3", "Cancel Scan", "Finish Scan", "Stop scanning..."},
      {LANG_CODE_PAGE_VI, "Trạng thái quét", "Bắt đầu quét...", "Bắt đầu quét...", "Nhận hình ảnh:", "Quét hoàn tất",
       "Tổng số hình ảnh được quét:3", "Hủy quét", "Quét hoàn tất", "Dừng quét..."},
  };
  for (const LanguageTexts& row : table) {
    SCOPED_TRACE(row.codePage);
    lang_set_code_page(row.codePage);
    manager_ = std::make_unique<Manager>();  // translations load when the Manager is made
    Dialog_progress_ui* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(row.title));
    EXPECT_EQ(status(), QString::fromUtf8(row.opening));
    EXPECT_EQ(count(), QString::fromUtf8(row.countPrefix) + "0");
    // Before the first event neither button is offered, though both already carry their translated
    // texts.
    EXPECT_TRUE(cancelButton()->isHidden());
    EXPECT_TRUE(closeButton()->isHidden());
    EXPECT_EQ(cancelButton()->text(), QString::fromUtf8(row.cancel));
    EXPECT_EQ(closeButton()->text(), QString::fromUtf8(row.close));

    scanStarted();
    images(3);
    // The third image was sent last, so once the count shows 3 the start event is expected to have
    // been handled too, and the status can be checked without another wait.
    ASSERT_TRUE(waitFor([&] { return count() == QString::fromUtf8(row.countPrefix) + "3"; }));
    EXPECT_EQ(status(), QString::fromUtf8(row.scanning));
    EXPECT_FALSE(cancelButton()->isHidden());
    EXPECT_TRUE(closeButton()->isHidden());

    // click() runs the connected handler before it returns, so the new status is checked at once.
    cancelButton()->click();
    EXPECT_EQ(status(), QString::fromUtf8(row.stopping));

    // The end event decides the final text even after Cancel: status 0 still shows the completed
    // text, not a cancelled one.
    scanEnded(0, nullptr);
    ASSERT_TRUE(waitFor([&] { return status() == QString::fromUtf8(row.completed); }));
    EXPECT_EQ(count(), QString::fromUtf8(row.total3));
    EXPECT_TRUE(cancelButton()->isHidden());
    EXPECT_FALSE(closeButton()->isHidden());
    // After status 0 the window would close by itself about a second later; closing it now lets
    // the next language start immediately.
    manager_->closeProgressUi();
    // The assignment at the top of the loop builds the new Manager before it frees the old one.
    // Resetting here keeps two Managers from being alive together.
    manager_.reset();
  }
}

TEST_F(ProgressDialog, SuccessClosesByItselfThenReportsClosedOnce) {
  using Clock = std::chrono::steady_clock;
  // Holds the clock's raw tick count, because the callback may run on another thread; it is turned
  // back into a time point for the comparison below.
  std::atomic<Clock::rep> reportedAt{0};
  auto report = reports_.callback();
  manager_ = std::make_unique<Manager>();
  // The time is stored before the report is recorded, so when the wait below sees the count reach
  // 1, reportedAt is already set.
  manager_->showProgressUi(nullptr, [&, report](ui_result r) {
    reportedAt = Clock::now().time_since_epoch().count();
    report(r);
  }, &notify_);
  ASSERT_NE(dialog(), nullptr);
  Clock::time_point closedAt;
  QObject::connect(dialog(), &QDialog::finished, [&] { closedAt = Clock::now(); });
  scanStarted();
  images(2);
  // Taken before the end is sent, so the measured gap can only be longer than the real one, not
  // shorter.
  const Clock::time_point ended = Clock::now();
  scanEnded(0, nullptr);
  ASSERT_TRUE(waitFor([&] { return reports_.count(UI_RESULT_CLOSED) == 1; }, 5000));
  EXPECT_EQ(dialog(), nullptr);
  // About a second after the end the window closes; about half a second later the report comes.
  EXPECT_GE(closedAt - ended, std::chrono::milliseconds(900));
  // Both bounds are lower limits with some slack, 900 ms and 400 ms for delays of about 1000 and
  // 500. A slow machine stretches the gaps and cannot fail the test.
  EXPECT_GE(Clock::time_point(Clock::duration(reportedAt.load())) - closedAt, std::chrono::milliseconds(400));
  // Longer than the report delay of about half a second, so a second report would have arrived
  // before the list is compared.
  ui_test::pump(700);
  EXPECT_EQ(reports_.all(), std::vector<ui_result>{UI_RESULT_CLOSED});
}

TEST_F(ProgressDialog, Status0x101AlsoClosesByItself) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  // This nonzero status ends the scan like 0 does: the window goes away without a click, although
  // a text came with it.
  scanEnded(0x101, "done");
  ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; }, 5000));
  EXPECT_TRUE(waitFor([&] { return reports_.count(UI_RESULT_CLOSED) == 1; }, 5000));
}

TEST_F(ProgressDialog, FailureKeepsTheWindowUntilClose) {
  struct Case {
    const char* text;
    QString shown;
  };
  // Both cases expect the same words, so the text shown for status 9 does not come from the
  // backend, and a null text must be accepted.
  const Case cases[] = {{"Error during device I/O", "The scanner does not answer"},
                        {nullptr, "The scanner does not answer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // A fresh list per case, so each count starts from zero.
    Reports reports;
    manager_ = std::make_unique<Manager>();
    manager_->showProgressUi(nullptr, reports.callback(), &notify_);
    scanStarted();
    images(1);
    scanEnded(9, c.text);
    ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
    EXPECT_EQ(status(), c.shown);
    EXPECT_EQ(count(), "Total scanned images: 1");
    // Longer than the second or so after which a successful scan closes its window, so a failure
    // treated as success would be noticed here.
    ui_test::pump(1500);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(reports.all().empty());
    closeButton()->click();
    ASSERT_TRUE(waitFor([&] { return reports.count(UI_RESULT_CLOSED) == 1; }));
    EXPECT_EQ(dialog(), nullptr);
    // The callback points into `reports`, which ends with this pass of the loop, so the Manager
    // has to go before it.
    manager_.reset();
  }
}

TEST_F(ProgressDialog, CancelReportsTwoOnceAndTheEndShowsClose) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  ASSERT_TRUE(waitFor([&] { return !cancelButton()->isHidden(); }));
  cancelButton()->click();
  EXPECT_TRUE(cancelButton()->isHidden());
  EXPECT_EQ(status(), "Stop scanning...");
  // A second press (the button is hidden, but a click may still be queued) reports nothing more.
  cancelButton()->click();
  // Waits for at least one report, not exactly one: a double report then ends the wait and fails
  // in the exact comparison below, instead of running into the timeout.
  ASSERT_TRUE(waitFor([&] { return reports_.count(UI_RESULT_CANCEL_SCAN) >= 1; }));
  ui_test::pump(300);
  EXPECT_EQ(reports_.all(), std::vector<ui_result>{UI_RESULT_CANCEL_SCAN});

  // A cancelled scan does not close its window as a successful one does; it waits for the Close
  // button.
  scanEnded(2, "Operation was cancelled");
  ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
  EXPECT_EQ(status(), "Scan cancelled");
  closeButton()->click();
  ASSERT_TRUE(waitFor([&] { return reports_.count(UI_RESULT_CLOSED) == 1; }));
  EXPECT_EQ(reports_.all(), (std::vector<ui_result>{UI_RESULT_CANCEL_SCAN, UI_RESULT_CLOSED}));
}

// What ended the scan, in the user's language whatever the backend's text, with the sheet the host
// named last for a jam or a double feed.
TEST_F(ProgressDialog, TheEndSaysWhatStoppedTheScanInTheUsersLanguage) {
  // Statuses 2, 6, 0xDE09 and 7 have their own wording, and the backend's English text is dropped.
  // Status 4 gets the general form, which keeps that text and adds the number: "Scan stopped:
  // Invalid argument (4)".
  const struct {
    int status;
    const char* backend;
    const char* zh;
    const char* en;
  } cases[] = {
      {2, "Operation was cancelled", "扫描已取消", "Scan cancelled"},
      {6, "Document feeder jammed", "第 3 张纸卡纸", "Paper jam at sheet 3"},
      {0xDE09, "Double feed detected", "第 3 张纸检测到双张进纸", "Double feed detected at sheet 3"},
      {7, "Document feeder out of documents", "进纸器中没有纸张", "The document feeder is empty"},
      {4, "Invalid argument", "扫描已停止:Invalid argument (4)", "Scan stopped: Invalid argument (4)"},
  };
  for (int codePage : {LANG_CODE_PAGE_ZH_CN, LANG_CODE_PAGE_EN}) {
    lang_set_code_page(codePage);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.backend);
      manager_ = std::make_unique<Manager>();
      ASSERT_NE(open(), nullptr);
      scanStarted();
      fromScanThread([this] {
        // Event 11 carries the sheet number in its integer. Sheets 1, 2 and 3 are named in turn
        // and the last one counts, hence "Paper jam at sheet 3".
        for (int sheet = 1; sheet <= 3; ++sheet) notify_(11, nullptr, sheet);
      });
      scanEnded(c.status, c.backend);
      ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
      // Cancel was not pressed in this test, so "Scan cancelled" follows from status 2 alone.
      EXPECT_EQ(status(), QString::fromUtf8(codePage == LANG_CODE_PAGE_EN ? c.en : c.zh));
      manager_.reset();
    }
  }
}

TEST_F(ProgressDialog, SecondScanInTheSameWindowCountsFromZero) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  images(3);
  // Status 5 leaves the window open, which is what allows a second scan in it.
  scanEnded(5, "stopped");
  ASSERT_TRUE(waitFor([&] { return count() == "Total scanned images: 3"; }));
  // The start event has to reset the counter: after 3 and 2 images the label must read 2, where a
  // counter that carried on would give 5. It also brings the label back from the total to the
  // running form.
  scanStarted();
  images(2);
  ASSERT_TRUE(waitFor([&] { return count() == "Image recived:2"; }));
  // Cancel is offered again for the new scan.
  cancelButton()->click();
  ASSERT_TRUE(waitFor([&] { return reports_.count(UI_RESULT_CANCEL_SCAN) == 1; }));
}

TEST_F(ProgressDialog, EscapeAndTheWindowManagersCloseLeaveItOpen) {
  Dialog_progress_ui* shown = open();
  ASSERT_NE(shown, nullptr);
  // A plain QDialog rejects itself on Escape, so the dialog has to override that to pass.
  QTest::keyClick(shown, Qt::Key_Escape);
  ASSERT_NE(shown->windowHandle(), nullptr);
  shown->windowHandle()->close();  // a close request of the window system
  ui_test::pump(200);
  EXPECT_EQ(dialog(), shown);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(reports_.all().empty());
}

TEST_F(ProgressDialog, AfterClearFunctionsCloseReportsNothing) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  scanEnded(3, "error");
  ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
  // Dropping the callbacks must not disable the button: the window still closes, but nobody is
  // told.
  manager_->clear_functions();
  closeButton()->click();
  ASSERT_TRUE(waitFor([&] { return dialog() == nullptr; }));
  // Outlasts the delay of about 500 ms between closing and reporting.
  ui_test::pump(800);
  EXPECT_TRUE(reports_.all().empty());
}

TEST_F(ProgressDialog, DeleteRequestSilencesTheDialog) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  // Called on the window's own thread, the request takes effect before it returns, so the next
  // check needs no wait.
  manager_->closeProgressUi();
  EXPECT_EQ(dialog(), nullptr);
  // Its notify function stays callable and does nothing.
  images(2);
  scanEnded(0, nullptr);
  // Covers the whole sequence after a success, about 1000 ms until closing plus 500 ms until the
  // report, with some margin.
  ui_test::pump(1800);
  EXPECT_TRUE(reports_.all().empty());
}

TEST_F(ProgressDialog, ANewRequestDropsTheLateReportOfTheOldWindow) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  scanEnded(4, "old scan");
  ASSERT_TRUE(waitFor([&] { return !closeButton()->isHidden(); }));
  closeButton()->click();  // its close report is on the way (about 500 ms)
  Reports second;
  // Replaces both the callback and notify_, so from here on the scan helpers speak to the new
  // window.
  manager_->showProgressUi(nullptr, second.callback(), &notify_);
  ASSERT_NE(dialog(), nullptr);
  // Twice the report delay. The old window's report must reach neither its own caller nor the new
  // one.
  ui_test::pump(1000);
  EXPECT_TRUE(reports_.all().empty());
  EXPECT_TRUE(second.all().empty());
  // The new window still reports to its own caller.
  scanStarted();
  ASSERT_TRUE(waitFor([&] { return !cancelButton()->isHidden(); }));
  cancelButton()->click();
  EXPECT_TRUE(waitFor([&] { return second.count(UI_RESULT_CANCEL_SCAN) == 1; }));
}

// close_ui(1) from the old window's callback may still be queued when the next scan opens a window.
TEST_F(ProgressDialog, AStaleCloseRequestLeavesTheNewerWindowOpen) {
  ASSERT_NE(open(), nullptr);
  // From another thread the request is only queued. The newer window is requested before the pump
  // below, so the request can arrive when there is already a window it was not meant for.
  std::thread([this] { manager_->closeProgressUi(); }).join();  // queued to this thread
  Dialog_progress_ui* newer = open();
  ASSERT_NE(newer, nullptr);
  ui_test::pump(100);
  EXPECT_EQ(dialog(), newer);
  manager_->closeProgressUi();  // a current request still closes it
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ProgressDialog, AfterClosedFurtherReportsReachNobody) {
  ASSERT_NE(open(), nullptr);
  scanStarted();
  scanEnded(0, nullptr);
  ASSERT_TRUE(waitFor([&] { return reports_.count(UI_RESULT_CLOSED) == 1; }, 5000));
  // A notification after the end finds no window.
  scanStarted();
  ui_test::pump(300);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(reports_.all(), std::vector<ui_result>{UI_RESULT_CLOSED});
}

TEST_F(ProgressDialog, ProgressOverSettingsBecomesItsChild) {
  manager_ = std::make_unique<Manager>();
  SANEAPI api{};
  manager_->showSettingUi(nullptr, nullptr, &api, "S - 1", nullptr, false, nullptr, nullptr);
  QWidget* settings = manager_->settingUi();
  ASSERT_NE(settings, nullptr);
  manager_->showProgressUi(nullptr, reports_.callback(), &notify_);
  Dialog_progress_ui* progress = nullptr;
  // dialog() sees visible windows only; this loop also finds the progress window if it is not
  // shown. Qt lists a window with a parent among the top-level widgets too.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<Dialog_progress_ui*>(w)) progress = p;
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->parentWidget(), settings);
  EXPECT_TRUE(ui_test::hasWindowFlags(progress->windowFlags(), Qt::WindowFlags(0x8040003)));
  EXPECT_TRUE(progress->isModal());
}

// Notifications racing the windows' destruction touch no freed memory (run under AddressSanitizer).
TEST_F(ProgressDialog, NotificationsRacingDestructionAreSafe) {
  manager_ = std::make_unique<Manager>();
  std::atomic<bool> stop{false};
  // The static function is used directly, so the thread can call it before the first window exists
  // and after the Manager is gone.
  std::function<void(int, void*, int)> notify = &Dialog_progress_ui::FuncNotify;
  std::thread scan([&] {
    while (!stop) {
      notify(10, nullptr, 0);
      notify(8, nullptr, 0);
      notify(12, const_cast<char*>("x"), 1);
    }
  });
  // Each round opens a window, handles one batch of queued events and closes it, while the thread
  // sends without pause; repetition makes a notification likely to fall into a destruction.
  for (int round = 0; round < 40; ++round) {
    // No notify pointer is passed: writing a std::function here while the scan thread calls it
    // would itself be a data race.
    manager_->showProgressUi(nullptr, reports_.callback(), nullptr);
    QCoreApplication::processEvents();
    manager_->closeProgressUi();
  }
  manager_.reset();  // notifications without a Manager do nothing
  // Gives events still queued when the Manager went away a chance to be delivered.
  ui_test::pump(50);
  // The thread refers to `stop` and `notify` on this stack, so it must be stopped and joined
  // before the test returns.
  stop = true;
  scan.join();
  // No button was pressed and each window was closed by request, so no report is due.
  EXPECT_TRUE(reports_.all().empty());
}

}  // namespace
