// The program's window opens the default device only after it was first painted: meanwhile the status
// bar says so and the scan actions wait; afterwards the window is as one that opened it at construction.
#include <gtest/gtest.h>

#include "app_test_sandbox.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "ui_mainwindow.h"

namespace {

TEST(AppStartDevice, TheWindowIsPaintedBeforeTheDefaultDeviceOpens) {
  mw_test::BoxAnswerer answerer;
  // A window built as the tests build it: the device's state the later one must reach.
  QString name;
  bool opened = false;
  {
    MainWindow reference("english", nullptr);
    opened = reference.deviceUser() != nullptr;
    if (opened) name = reference.deviceUser()->GetName();
  }
  MainWindow window("english", nullptr, true);
  EXPECT_TRUE(window.deviceOpenQueued());
  EXPECT_EQ(window.deviceUser(), nullptr);
  EXPECT_EQ(window.statusBarWidget()->deviceStatusText(), QString("Opening the scanner..."));
  EXPECT_FALSE(window.form()->act_acquire->isEnabled());
  // Not shown, never painted: nothing is opened however long the event loop runs.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.deviceOpenQueued());

  window.show();
  ASSERT_TRUE(mw_test::waitFor([&] { return !window.deviceOpenQueued(); }, 30000));
  if (!opened) {
    EXPECT_EQ(window.deviceUser(), nullptr);
    EXPECT_EQ(window.statusBarWidget()->deviceStatusText(), QString("Please go to 'Menu Bar ->Scan' to select a device"));
    EXPECT_FALSE(window.form()->act_acquire->isEnabled());
    GTEST_SKIP() << "the wexasane backend is not installed: only the missing device was checked";
  }
  ASSERT_NE(window.deviceUser(), nullptr);
  EXPECT_EQ(window.deviceUser()->GetName(), name);
  EXPECT_EQ(window.statusBarWidget()->deviceStatusText(), QString("Device %1 is open").arg(name));
  EXPECT_TRUE(window.form()->act_acquire->isEnabled());
  EXPECT_FALSE(mw_test::shoot(window, "start_device_open.png").isNull());
}

// A device that became the window's before the queued open ran is kept.
TEST(AppStartDevice, ADeviceTakenBeforeTheQueuedOpenStays) {
  mw_test::BoxAnswerer answerer;
  MainWindow window("english", nullptr, true);
  DeviceUser stand(&window, nullptr, QString());
  window.swapDeviceUser(&stand);
  window.show();
  ASSERT_TRUE(mw_test::waitFor([&] { return !window.deviceOpenQueued(); }, 30000));
  EXPECT_EQ(window.deviceUser(), &stand);
  window.swapDeviceUser(nullptr);
}

}  // namespace
