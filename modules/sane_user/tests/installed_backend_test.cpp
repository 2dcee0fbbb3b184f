// The real discovery end to end: /etc/sane.d/dll.d, the system SANE library folder, the installed
// wexasane backend and the simulated scanner, through the shared library's ZtSane_ functions only.
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "ZtSane.h"
#include "backend_discovery.h"
#include "scan_test_support.h"

namespace {

using scantest::Log;

// The installed backend as the discovery would find it: its dll.d entry and its library.
std::string InstalledBackendProblem() {
  std::vector<ztsane::BackendEntry> found;
  ztsane::MachineNames names;
  if (ztsane::ReadMachineNames(names) != 0) return "the machine names cannot be read";
  ztsane::ListBackends(ztsane::kSaneDllDir, names, found);
  for (const auto& backend : found) {
    struct stat st {};
    if (backend.first == "wexasane" && stat(backend.second.c_str(), &st) == 0) return "";
  }
  return std::string("the wexasane backend is not installed (no entry in ") + ztsane::kSaneDllDir + " or no " +
         ztsane::BackendLibraryPath(names, "wexasane") +
         "); run modules/sane_user/tools/install-backend.sh <build dir> as root";
}

TEST(InstalledBackend, ScansThroughTheRealDiscovery) {
  const std::string problem = InstalledBackendProblem();
  if (!problem.empty()) GTEST_SKIP() << problem;
  unsetenv("WEXA_SIM_CATALOGUE");
  setenv("WEXA_SIM_SHEETS", "2", 1);
  Log().Clear();

  ZtSaneManager__* manager = nullptr;
  ASSERT_EQ(ZtSane_CreateManager(&manager), 0u);
  ZtUInt sources = 0;
  ASSERT_EQ(ZtSane_GetSourceCount(manager, &sources), 0u);
  ZtUInt index = sources;
  for (ZtUInt i = 0; i < sources; ++i) {
    char name[256];
    if (ZtSane_GetSourceNameWithIndex(manager, i, name, sizeof name) == 0 && std::string(name) == "wexasane") index = i;
  }
  ASSERT_LT(index, sources) << "the discovery did not list wexasane";
  ZtSaneSource__* source = nullptr;
  ASSERT_EQ(ZtSane_OpenSource(manager, index, &source), 0u);
  ZtUInt devices = 0;
  ASSERT_EQ(ZtSane_GetDeviceCount(source, &devices), 0u);
  ASSERT_GE(devices, 1u);
  ZtSaneDevice__* device = nullptr;
  char err[256] = {0};
  ASSERT_EQ(ZtSane_OpenDevice(source, 0, &device, err, sizeof err), 0u) << err;

  ASSERT_EQ(scantest::ScanToEnd(device), 0u);
  EXPECT_EQ(Log().EndStatus(), 0);
  auto images = Log().Images();
  ASSERT_EQ(images.size(), 4u) << "two duplex sheets";
  // A4 at the resolution the page came with: 200 dpi (1654 x 2339) unless the user's own saved
  // settings for the device, which the open applies, chose another.
  for (const auto& image : images) {
    EXPECT_EQ(image.info.type, ZTBASE_IMGTYPE_RGB);
    ASSERT_GT(image.dpi, 0u);
    EXPECT_NEAR(image.info.width, 210.0 / 25.4 * image.dpi, 1.0) << image.dpi << " dpi";
    EXPECT_NEAR(image.info.height, 297.0 / 25.4 * image.dpi, 1.0) << image.dpi << " dpi";
  }
  ZtSaneDeviceCustomInfo info;
  ASSERT_EQ(ZtSane_GetDeviceCustomInfo(device, &info), 0u);
  EXPECT_STREQ(info.model, "WS-7160");

  EXPECT_EQ(ZtSane_CloseDevice(device), 0u);
  EXPECT_EQ(ZtSane_CloseSource(source), 0u);
  EXPECT_EQ(ZtSane_DestroyManager(manager), 0u);
}

}  // namespace
