// Device information, login, roller counter and logs through the private options of the suite's
// backend and the simulated scanner; and the settings dialog on such a device.
#include <string.h>
#include <unistd.h>

#include <string>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace {

using scantest::SimScan;

// A run of JSON members without braces, starting with a comma so that it can follow other members.
// The tests below expect these same values back from the device.
const char kDeviceRecord[] =
    R"(,"vendor":"Wexa","model":"WS-7160","firmware":"SIM-1.0.0","vid":22360,"pid":29024,)"
    R"("total-count":1234,"roller-count":56,"roller-life":200000)";

TEST_F(SimScan, CustomInfoCarriesTheDevicesRecord) {
  OpenDevice(2, kDeviceRecord);
  ZtSaneDeviceCustomInfo info;
  // Filled with a non-zero pattern so that a field the call leaves alone cannot pass for an empty
  // string or a zero. This matters most for ip and mac, which must be written as empty.
  memset(&info, 0x5A, sizeof info);
  ASSERT_EQ(ZtSane_GetDeviceCustomInfo(device_, &info), 0u);
  EXPECT_EQ(info.vid, 22360u);
  EXPECT_EQ(info.pid, 29024u);
  EXPECT_STREQ(info.sn, "WS7160SIM0001");
  EXPECT_STREQ(info.model, "WS-7160");
  EXPECT_STREQ(info.fwVersion, "SIM-1.0.0");
  EXPECT_STREQ(info.driverVersion, "1.0.1.0");
  EXPECT_STREQ(info.ip, "") << "a USB device";
  EXPECT_STREQ(info.mac, "");
  for (const char* text : {info.company, info.copyrightText, info.url, info.tel, info.address, info.gps})
    EXPECT_GT(strlen(text), 0u);
  EXPECT_EQ(info.rollerCount, 56u);
  EXPECT_EQ(info.totalCount, 1234u);

  // The scan feeds the two sheets given to OpenDevice, so the counters go from 56 to 58 and from
  // 1234 to 1236.
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
  ASSERT_EQ(ZtSane_GetDeviceCustomInfo(device_, &info), 0u);
  EXPECT_EQ(info.rollerCount, 58u) << "two sheets went through";
  EXPECT_EQ(info.totalCount, 1236u);

  // Clearing resets only the roller counter; the total stays at 1236. The roller life read below
  // is a separate figure and is still 200000.
  ASSERT_EQ(ZtSane_ClearRollerCount(device_), 0u);
  ASSERT_EQ(ZtSane_GetDeviceCustomInfo(device_, &info), 0u);
  EXPECT_EQ(info.rollerCount, 0u);
  EXPECT_EQ(info.totalCount, 1236u);

  int life = 0;
  ASSERT_EQ(ZtSane_GetDeviceRollerLife(device_, &life), 0u);
  EXPECT_EQ(life, 200000);
}

TEST_F(SimScan, SerialNumberMustFitItsField) {
  // The longest serial that fits has 31 characters plus the NUL. One of 32 is not cut short but
  // reported as empty, and the call still succeeds. A null expected value means that the serial
  // itself must come back.
  const struct {
    std::string serial;
    const char* expected;
  } cases[] = {{std::string(31, '7'), nullptr}, {std::string(32, '7'), ""}};
  for (const auto& c : cases) {
    OpenDevice(1, kDeviceRecord, c.serial);
    ZtSaneDeviceCustomInfo info;
    ASSERT_EQ(ZtSane_GetDeviceCustomInfo(device_, &info), 0u);
    EXPECT_STREQ(info.sn, c.expected ? c.expected : c.serial.c_str()) << c.serial.size() << " characters";
    EXPECT_STREQ(info.model, "WS-7160") << "the other fields are filled all the same";
  }
}

TEST_F(SimScan, LoginAndLogout) {
  OpenDevice(1);
  // Named variables keep the strings alive as long as the table, which holds only their c_str()
  // pointers.
  const std::string user31(31, 'u'), password31(31, 'p'), password32(32, 'p');
  const struct {
    const char* user;
    const char* password;
    ZtResult expected;
  } cases[] = {
      {"scan", "secret", 0},
      {user31.c_str(), password31.c_str(), 0},
      {"scan", password32.c_str(), ZTBASE_ERR_INVALIDARG},
      {user31.c_str(), nullptr, ZTBASE_ERR_INVALIDARG},
      {nullptr, "secret", ZTBASE_ERR_INVALIDARG},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZtSane_Login(device_, c.user, c.password), c.expected)
        << (c.user ? strlen(c.user) : 0) << "/" << (c.password ? strlen(c.password) : 0);
  }
  // The device tells who is signed in: the user name from the start of the login value.
  char user[256] = {0};
  ASSERT_EQ(ZtSane_Login(device_, "operator", "pw"), 0u);
  ASSERT_EQ(Device()->GetValueStr256(SANE_IO_LOGIN, user, sizeof user), 0u);
  EXPECT_STREQ(user, "operator");
  ASSERT_EQ(ZtSane_Logout(device_), 0u);
  // The buffer still holds "operator" from the read before, so an empty result shows that the
  // device really returned an empty name after the logout.
  ASSERT_EQ(Device()->GetValueStr256(SANE_IO_LOGIN, user, sizeof user), 0u);
  EXPECT_STREQ(user, "");
}

// Two sheets are loaded so that the device log contains "sheet 2 fed", the line the test looks for
// before and after clearing.
TEST_F(SimScan, DriverAndDeviceLogsGoToFilesAndClear) {
  OpenDevice(2);
  ASSERT_EQ(scantest::ScanToEnd(device_), 0u);
  const std::string driverLog = work_.path() + "/driver.log", deviceLog = work_.path() + "/device.log";
  ASSERT_EQ(ZtSane_GetDriverLog(device_, driverLog.c_str()), 0u);
  ASSERT_EQ(ZtSane_GetDeviceLog(device_, deviceLog.c_str()), 0u);
  EXPECT_FALSE(scantest::ReadFile(driverLog).empty());
  EXPECT_NE(scantest::ReadFile(deviceLog).find("sheet 2 fed"), std::string::npos) << scantest::ReadFile(deviceLog);

  ASSERT_EQ(ZtSane_ClearDeviceLog(device_), 0u);
  // Written to the same path as before, so this also depends on the file being replaced and not
  // appended to.
  ASSERT_EQ(ZtSane_GetDeviceLog(device_, deviceLog.c_str()), 0u);
  EXPECT_EQ(scantest::ReadFile(deviceLog).find("sheet 2 fed"), std::string::npos) << "the device log was cleared";
  const size_t before = scantest::ReadFile(driverLog).size();
  ASSERT_EQ(ZtSane_ClearDriverLog(device_), 0u);
  ASSERT_EQ(ZtSane_GetDriverLog(device_, driverLog.c_str()), 0u);
  // Only a smaller size is required, not an empty file, so lines logged after the clearing do no
  // harm.
  EXPECT_LT(scantest::ReadFile(driverLog).size(), before) << "the driver log was cleared";

  // Paths up to 255 bytes are passed on; longer ones are refused before they reach the backend.
  std::string longest = work_.path() + "/";
  // Pads the path with as many letters as it takes to reach 255 characters. The work folder's own
  // path must be shorter than that for the subtraction to hold.
  longest += std::string(255 - longest.size(), 'l');
  ASSERT_EQ(longest.size(), 255u);
  EXPECT_EQ(ZtSane_GetDriverLog(device_, longest.c_str()), 0u);
  EXPECT_EQ(access(longest.c_str(), F_OK), 0) << "the backend wrote the log there";
  // One more character makes 256, the first length that is refused.
  EXPECT_EQ(ZtSane_GetDriverLog(device_, (longest + "x").c_str()), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetDeviceLog(device_, (longest + "x").c_str()), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetDriverLog(device_, nullptr), ZTBASE_ERR_INVALIDARG);
}

TEST_F(SimScan, SettingsDialogShowsAndCloses) {
  OpenDevice(1);
  // isVisible() adds 1 for each window on screen, so hidden top-level widgets do not count.
  auto visibleWindows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible();
    return n;
  };
  // Windows that are already open are the baseline; the test looks for a change against it and not
  // for a fixed number.
  const int before = visibleWindows();
  ASSERT_EQ(ZtSane_ShowDeviceSettingDlg(device_, nullptr), 0u);
  // The call returns without waiting for the user, so the test waits up to 5000 ms for the window
  // to show.
  EXPECT_TRUE(scantest::WaitFor([&] { return visibleWindows() > before; }, 5000)) << "no dialog came up";
  // Closing it as the user would; the library then removes it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->close();
  // Closing may also take effect later, so this waits again. The loop closes every visible window,
  // including earlier ones, which is why the count may end below the baseline.
  EXPECT_TRUE(scantest::WaitFor([&] { return visibleWindows() <= before; }, 5000));
}

}  // namespace
