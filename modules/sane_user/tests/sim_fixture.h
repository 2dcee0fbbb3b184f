// Fixture of the tests over the suite's backend and the simulated scanner: a catalogue of one device,
// a dll.d folder naming wexasane, and the source and device opened through the library.
#ifndef SIM_FIXTURE_H
#define SIM_FIXTURE_H

#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "ZtSaneImpl.h"
#include "scan_test_support.h"
#include "tarlumo.h"
#include "wexadriver_sim.h"

namespace scantest {

constexpr char kSimDevice[] = "WexaScan WS-7160 #1";

// Pixels of a side as the simulated scanner computes them: round(mm x dpi / 25.4).
inline ZtUInt SidePixels(double mm, int dpi) { return static_cast<ZtUInt>(mm * dpi / 25.4 + 0.5); }

class SimScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases are written for a user of the default language; the pack starts in the locale's.
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
    Log().Clear();
    for (const char* v : {"WEXA_SIM_SHEETS", "WEXA_SIM_PAPER_JAM_AT", "WEXA_SIM_DOUBLE_FEED_AT", "WEXA_SIM_COVER_OPEN"})
      unsetenv(v);
  }
  void TearDown() override { CloseAll(); }

  // Opens the device of a fresh catalogue; `extra` adds JSON members to the device record.
  void OpenDevice(int sheets, const std::string& extra = "", const std::string& serial = "WS7160SIM0001") {
    CloseAll();
    catalogue_ = work_.path() + "/catalogue.json";
    WriteFile(catalogue_, std::string(R"({"devices":[{"name":")") + kSimDevice +
                              R"(","serial":")" + serial + R"(","sheets":)" + std::to_string(sheets) +
                              R"(,"duplex":true)" + extra + "}]}");
    setenv("WEXA_SIM_CATALOGUE", catalogue_.c_str(), 1);
    wexadriver_sim_reset();
    WriteFile(work_.path() + "/dll.d/wexasane", "wexasane\n");
    manager_ = new ZtSaneManagerImpl();
    ASSERT_EQ(manager_->Create(work_.path() + "/dll.d", {"x86_64", "Debian"}, SANE_USER_LIB_DIR), 0u);
    ASSERT_EQ(ZtSane_OpenDefaultSource(manager_, &source_), 0u);
    char err[256] = {0};
    ASSERT_EQ(ZtSane_OpenDevice(source_, 0, &device_, err, sizeof err), 0u) << err;
  }
  void CloseAll() {
    if (device_) {
      EXPECT_EQ(ZtSane_CloseDevice(device_), 0u);
    }
    if (source_) {
      EXPECT_EQ(ZtSane_CloseSource(source_), 0u);
    }
    if (manager_) {
      EXPECT_EQ(ZtSane_DestroyManager(manager_), 0u);
    }
    device_ = nullptr;
    source_ = nullptr;
    manager_ = nullptr;
  }
  ZtSaneDeviceImpl* Device() { return static_cast<ZtSaneDeviceImpl*>(device_); }
  void Set(const char* option, const std::string& text) {
    ASSERT_EQ(Device()->SetOptionText(option, text), 0u) << option << " = " << text;
  }
  void Set(const char* option, int value) {
    ASSERT_EQ(Device()->SetOptionInt(option, value), 0u) << option << " = " << value;
  }
  std::string Text(const char* option) {
    std::string value;
    EXPECT_EQ(Device()->GetOptionText(option, &value), 0u) << option;
    return value;
  }
  int Int(const char* option) {
    int value = -1;
    EXPECT_EQ(Device()->GetOptionInt(option, &value), 0u) << option;
    return value;
  }

  TempDir work_;
  std::string catalogue_;
  ZtSaneManagerImpl* manager_ = nullptr;
  ZtSaneSource__* source_ = nullptr;
  ZtSaneDevice__* device_ = nullptr;

 private:
  struct MakeDllDir {
    explicit MakeDllDir(const std::string& dir) { ::system(("mkdir -p '" + dir + "/dll.d'").c_str()); }
  } dllDir_{work_.path()};
};

}  // namespace scantest

#endif
