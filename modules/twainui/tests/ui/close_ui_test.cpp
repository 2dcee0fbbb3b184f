// Tests of the library's closing requests in host mode: what close_ui closes and when the Manager goes.
#include <gtest/gtest.h>

#include <thread>

#include <QThread>

#include "Manager.h"
#include "twainui_thread.h"
#include "ui_test_util.h"
#include "zt_settingdialog.h"

namespace {

TEST(CloseUi, BeforeAnyRequestMakesNoManager) {
  if (CurrentManager()) GTEST_SKIP() << "a request came earlier in this process";
  EXPECT_EQ(CloseUi(7), 0);
  EXPECT_EQ(CloseUi(-1), 0);
  EXPECT_EQ(CurrentManager(), nullptr);
}

TEST(CloseUi, FlagsCloseTheirDialogsAndMinusOneEndsTheHostModeManager) {
  Manager* manager = Init();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Init(), manager);  // one Manager per process
  EXPECT_EQ(manager->thread(), QThread::currentThread());
  SANEAPI api{};
  int settingsReports = 0;
  manager->showSettingUi(nullptr, nullptr, &api, "S", nullptr, false, [&](ui_result) { ++settingsReports; },
                         nullptr);
  manager->showProgressUi(nullptr, nullptr, nullptr);
  ASSERT_NE(manager->settingUi(), nullptr);

  EXPECT_EQ(CloseUi(1), 0);  // the progress dialog only
  EXPECT_EQ(ui_test::findWindow<QDialog>("Dialog_progress_ui"), nullptr);
  EXPECT_NE(manager->settingUi(), nullptr);
  EXPECT_EQ(CloseUi(2 | 4), 0);
  EXPECT_EQ(manager->settingUi(), nullptr);
  EXPECT_EQ(settingsReports, 0);  // removed on request, silenced
  EXPECT_EQ(CurrentManager(), manager);

  EXPECT_EQ(CloseUi(-1), 0);
  EXPECT_EQ(CurrentManager(), nullptr);
  Manager* next = Init();  // the next request makes a new one
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(CurrentManager(), next);
  EXPECT_EQ(CloseUi(-1), 0);
}

// From another thread, close_ui(-1) leaves the deletion to the Manager's own thread, after the dialogs.
TEST(CloseUi, MinusOneFromAnotherThreadDeletesTheManagerOnItsThread) {
  Manager* manager = Init();
  ASSERT_NE(manager, nullptr);
  manager->showProgressUi(nullptr, nullptr, nullptr);
  QThread* deletedOn = nullptr;
  bool progressGoneFirst = false;
  QObject::connect(manager, &QObject::destroyed, [&] {
    deletedOn = QThread::currentThread();
    progressGoneFirst = ui_test::findWindow<QDialog>("Dialog_progress_ui") == nullptr;
  });
  std::thread([] { EXPECT_EQ(CloseUi(-1), 0); }).join();
  EXPECT_EQ(CurrentManager(), nullptr);
  EXPECT_EQ(deletedOn, nullptr);  // not on the calling thread
  ASSERT_TRUE(ui_test::waitFor([&] { return deletedOn != nullptr; }));
  EXPECT_EQ(deletedOn, QThread::currentThread());
  EXPECT_TRUE(progressGoneFirst);
}

}  // namespace
