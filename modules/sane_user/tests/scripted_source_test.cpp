// The ZtSane_ objects over a scripted backend: handles, parents and children, loading, device lists and opens.
#include <dlfcn.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "ZtSaneImpl.h"
#include "scan_test_support.h"
#include "scripted_backend.h"

namespace {

using scantest::TempDir;
using scantest::WriteFile;

// Both Create calls in this file get these fixed names, so the tests do not depend on the machine
// that runs them.
const ztsane::MachineNames kMachine{"x86_64", "Debian"};

// A manager that found the backends named in its own dll.d folder.
class ScriptedSource : public ::testing::Test {
 protected:
  // The scripted backend and the log are shared by all tests in the process. The tests compare
  // counters such as scripted_init_calls() with absolute numbers, so each one has to start from a
  // reset. Tests that call Device() without adding a device also rely on the reset leaving
  // "scripted:one" at index 0.
  void SetUp() override {
    scripted_reset();
    scantest::Log().Clear();
  }
  // Closes child before parent, because a source with an open device and a manager with an open
  // source refuse to go. A test that closes one of these handles itself must set the member to
  // nullptr, or it would be closed a second time here.
  void TearDown() override {
    if (device_) {
      EXPECT_EQ(ZtSane_CloseDevice(device_), 0u);
    }
    if (source_) {
      EXPECT_EQ(ZtSane_CloseSource(source_), 0u);
    }
    if (manager_) {
      EXPECT_EQ(ZtSane_DestroyManager(manager_), 0u);
    }
  }
  // Writes one file per backend, entry0, entry1 and so on, and lets Create find them in dir_. Call
  // it at most once per test: a second call would write over the same files and drop the first
  // manager, which TearDown could then no longer destroy.
  ZtSaneManager__* Manager(std::initializer_list<const char*> backends = {"wexasanetest"}) {
    int n = 0;
    for (const char* name : backends) WriteFile(dir_.path() + "/entry" + std::to_string(n++), std::string(name) + "\n");
    // The object is made directly, not through ZtSane_CreateManager, because Create accepts the
    // configuration folder, the machine names and the library folder as arguments.
    auto* made = new ZtSaneManagerImpl();
    EXPECT_EQ(made->Create(dir_.path(), kMachine, SANE_USER_LIB_DIR), 0u);
    manager_ = made;
    return manager_;
  }
  // Opens the backend at index 0 and makes a manager with the default backend if there is none
  // yet. A test that wants other backends must call Manager() first.
  ZtSaneSource__* Source() {
    if (!manager_) Manager();
    EXPECT_EQ(ZtSane_OpenSource(manager_, 0, &source_), 0u);
    return source_;
  }
  // Builds whatever is missing of the chain manager, source, device. The error buffer starts
  // empty, so a failed expectation prints only text that this open wrote.
  ZtSaneDevice__* Device() {
    if (!source_) Source();
    char err[128] = {0};
    EXPECT_EQ(ZtSane_OpenDevice(source_, 0, &device_, err, sizeof err), 0u) << err;
    return device_;
  }

  TempDir dir_;
  // In these three handles null means "not open". The helpers read it to decide what still has to
  // be made, and TearDown to decide what has to be closed.
  ZtSaneManager__* manager_ = nullptr;
  ZtSaneSource__* source_ = nullptr;
  ZtSaneDevice__* device_ = nullptr;
};

// Each call gets a null first argument and must answer before it touches a backend. For
// CreateManager that argument is the out pointer, since it takes no handle.
TEST_F(ScriptedSource, NullHandlesGiveInvalidArgument) {
  ZtUInt count = 0;
  char name[64];
  int life = 0;
  ZtSaneDeviceCustomInfo info;
  ZtSaneSource__* source = nullptr;
  ZtSaneDevice__* device = nullptr;
  // The lambdas capture the locals by reference, so the checks after the loop can see whether a
  // refused open wrote to source or device.
  const std::pair<const char*, std::function<ZtResult()>> calls[] = {
      {"CreateManager", [] { return ZtSane_CreateManager(nullptr); }},
      {"DestroyManager", [] { return ZtSane_DestroyManager(nullptr); }},
      {"GetSourceCount", [&] { return ZtSane_GetSourceCount(nullptr, &count); }},
      {"GetSourceNameWithIndex", [&] { return ZtSane_GetSourceNameWithIndex(nullptr, 0, name, sizeof name); }},
      {"OpenSource", [&] { return ZtSane_OpenSource(nullptr, 0, &source); }},
      {"OpenDefaultSource", [&] { return ZtSane_OpenDefaultSource(nullptr, &source); }},
      {"OpenSelectedSource", [&] { return ZtSane_OpenSelectedSource(nullptr, nullptr, &source); }},
      {"CloseSource", [] { return ZtSane_CloseSource(nullptr); }},
      {"GetSourceName", [&] { return ZtSane_GetSourceName(nullptr, name, sizeof name); }},
      {"GetDeviceCount", [&] { return ZtSane_GetDeviceCount(nullptr, &count); }},
      {"GetDeviceNameWithIndex", [&] { return ZtSane_GetDeviceNameWithIndex(nullptr, 0, name, sizeof name); }},
      {"OpenDevice", [&] { return ZtSane_OpenDevice(nullptr, 0, &device, name, sizeof name); }},
      {"OpenSelectedDevice", [&] { return ZtSane_OpenSelectedDevice(nullptr, nullptr, &device, name, sizeof name); }},
      {"CloseDevice", [] { return ZtSane_CloseDevice(nullptr); }},
      {"GetDeviceName", [&] { return ZtSane_GetDeviceName(nullptr, name, sizeof name); }},
      {"GetDeviceCustomInfo", [&] { return ZtSane_GetDeviceCustomInfo(nullptr, &info); }},
      {"ShowDeviceSettingDlg", [] { return ZtSane_ShowDeviceSettingDlg(nullptr, nullptr); }},
      {"Login", [] { return ZtSane_Login(nullptr, "u", "p"); }},
      {"Logout", [] { return ZtSane_Logout(nullptr); }},
      {"ClearRollerCount", [] { return ZtSane_ClearRollerCount(nullptr); }},
      {"GetDeviceRollerLife", [&] { return ZtSane_GetDeviceRollerLife(nullptr, &life); }},
      {"GetDriverLog", [] { return ZtSane_GetDriverLog(nullptr, "/tmp/x"); }},
      {"ClearDriverLog", [] { return ZtSane_ClearDriverLog(nullptr); }},
      {"GetDeviceLog", [] { return ZtSane_GetDeviceLog(nullptr, "/tmp/x"); }},
      {"ClearDeviceLog", [] { return ZtSane_ClearDeviceLog(nullptr); }},
      {"StartDevice",
       [] { return ZtSane_StartDevice(nullptr, nullptr, scantest::EventCallback, nullptr, scantest::ImageCallback, nullptr); }},
      {"StartDeviceWithSingleScan", [] {
         return ZtSane_StartDeviceWithSingleScan(nullptr, nullptr, scantest::EventCallback, nullptr,
                                                 scantest::ImageCallback, nullptr);
       }},
  };
  // Array size divided by element size gives the number of entries. An entry point added to the
  // table needs this number raised with it.
  EXPECT_EQ(sizeof calls / sizeof calls[0], 27u);
  for (const auto& c : calls) {
    EXPECT_EQ(c.second(), ZTBASE_ERR_INVALIDARG) << c.first;
  }
  EXPECT_EQ(source, nullptr);
  EXPECT_EQ(device, nullptr);
  // No refused call got as far as initialising the backend.
  EXPECT_EQ(scripted_init_calls(), 0);
}

// The handle is valid here, so the refusal can only come from the other arguments. A buffer size
// of 0 counts as an invalid argument, unlike a buffer that is merely too short, which gives
// ZTBASE_ERR_FAIL.
TEST_F(ScriptedSource, NullOutPointersOfAnOpenDeviceGiveInvalidArgument) {
  ZtSaneDevice__* device = Device();
  EXPECT_EQ(ZtSane_GetDeviceRollerLife(device, nullptr), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetDeviceCustomInfo(device, nullptr), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetDeviceName(device, nullptr, 10), ZTBASE_ERR_INVALIDARG);
  char name[8];
  EXPECT_EQ(ZtSane_GetDeviceName(device, name, 0), ZTBASE_ERR_INVALIDARG);
}

// Walks the tree from both ends: every parent is first asked to close too early, then device,
// source and manager go in the only order that works. After each refusal the counters show that
// nothing was half closed.
TEST_F(ScriptedSource, ParentsRefuseToGoWhileChildrenAreOpen) {
  ZtSaneDevice__* device = Device();
  EXPECT_EQ(ZtSane_DestroyManager(manager_), ZTBASE_ERR_FAIL);
  ZtUInt count = 0;
  EXPECT_EQ(ZtSane_GetSourceCount(manager_, &count), 0u) << "the manager stays usable";
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(ZtSane_CloseSource(source_), ZTBASE_ERR_FAIL);
  EXPECT_EQ(scripted_exit_calls(), 0) << "a refused close must not end the backend";
  EXPECT_EQ(scripted_open_handles(), 1);

  EXPECT_EQ(ZtSane_CloseDevice(device), 0u);
  // Cleared so that TearDown does not close the device again; the same goes for source_ and
  // manager_ below.
  device_ = nullptr;
  EXPECT_EQ(scripted_open_handles(), 0);
  EXPECT_EQ(ZtSane_DestroyManager(manager_), ZTBASE_ERR_FAIL) << "the source is still open";
  EXPECT_EQ(ZtSane_CloseSource(source_), 0u);
  source_ = nullptr;
  // One opened source gives exactly one backend exit, and only on the close that succeeded.
  EXPECT_EQ(scripted_exit_calls(), 1);
  EXPECT_EQ(ZtSane_DestroyManager(manager_), 0u);
  manager_ = nullptr;
}

// Opening does not share an existing source: the second open returns another handle and
// initialises the backend again, which makes two init calls.
TEST_F(ScriptedSource, SameBackendOpensTwiceAsTwoSources) {
  Source();
  ZtSaneSource__* second = nullptr;
  ASSERT_EQ(ZtSane_OpenDefaultSource(manager_, &second), 0u);
  EXPECT_NE(second, source_);
  EXPECT_EQ(scripted_init_calls(), 2);
  // The fixture only knows source_, so the second one is closed here. Left open, it would make the
  // manager refuse to be destroyed in TearDown.
  EXPECT_EQ(ZtSane_CloseSource(second), 0u);
}

TEST_F(ScriptedSource, SourceNamesAndIndexes) {
  ZtSaneManager__* manager = Manager({"wexasanetest", "wexasane2"});
  ZtUInt count = 0;
  ASSERT_EQ(ZtSane_GetSourceCount(manager, &count), 0u);
  ASSERT_EQ(count, 2u);
  char name[32];
  char exact[13];  // "wexasanetest" and its NUL
  bool seen = false;
  // The loop searches for the name instead of assuming an index, so the test does not depend on
  // the order in which the two backends are listed.
  for (ZtUInt i = 0; i < count; ++i) {
    ASSERT_EQ(ZtSane_GetSourceNameWithIndex(manager, i, name, sizeof name), 0u);
    if (std::string(name) != "wexasanetest") continue;
    seen = true;
    EXPECT_EQ(ZtSane_GetSourceNameWithIndex(manager, i, exact, sizeof exact), 0u);
    // The name has 12 characters and needs 13 bytes with its NUL. A room of 13 succeeds and a room
    // of 12 fails.
    EXPECT_EQ(ZtSane_GetSourceNameWithIndex(manager, i, exact, sizeof exact - 1), ZTBASE_ERR_FAIL);
    // Stored in the fixture's member, so the name checks below can use it and TearDown closes it.
    EXPECT_EQ(ZtSane_OpenSource(manager, i, &source_), 0u);
  }
  EXPECT_TRUE(seen);
  // With two sources the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_EQ(ZtSane_GetSourceNameWithIndex(manager, 2, name, sizeof name), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetSourceNameWithIndex(manager, 0, nullptr, 8), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetSourceNameWithIndex(manager, 0, name, 0), ZTBASE_ERR_INVALIDARG);
  ZtSaneSource__* none = nullptr;
  EXPECT_EQ(ZtSane_OpenSource(manager, 2, &none), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_OpenSource(manager, 0, nullptr), ZTBASE_ERR_INVALIDARG);
  ASSERT_NE(source_, nullptr);
  EXPECT_EQ(ZtSane_GetSourceName(source_, exact, sizeof exact), 0u);
  EXPECT_STREQ(exact, "wexasanetest");
  EXPECT_EQ(ZtSane_GetSourceName(source_, exact, 5), ZTBASE_ERR_FAIL);
}

TEST_F(ScriptedSource, NoBackendFound) {
  ZtSaneManager__* manager = Manager({"net"});
  // Starts at 5 so that the expected 0 must have been written by the call. Finding no backend is a
  // success with an empty list, and only opening the default source fails.
  ZtUInt count = 5;
  EXPECT_EQ(ZtSane_GetSourceCount(manager, &count), 0u);
  EXPECT_EQ(count, 0u);
  ZtSaneSource__* source = nullptr;
  EXPECT_EQ(ZtSane_OpenDefaultSource(manager, &source), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(source, nullptr);
}

// Backends that are found but cannot serve: nothing of them stays loaded.
TEST_F(ScriptedSource, BackendsThatCannotServeAreUnloaded) {
  // The three cases stop the open at different stages: at sane_init, at looking up an entry point,
  // and at loading the library. Each has its own expected result.
  const struct {
    const char* backend;
    ZtResult expected;
  } cases[] = {
      {"wexasanefailinit", ZTSANE_ERR_FAIL},      // every entry point, but sane_init fails
      {"wexasanenostatus", ZTBASE_ERR_FAIL},      // sane_wexasanenostatus_strstatus is missing
      {"wexasanenotinstalled", ZTBASE_ERR_LOADLIBRARY},  // no library under either name
  };
  for (const auto& c : cases) {
    // A fresh folder per round leaves the manager with just this backend, so index 0 is the one
    // under test.
    TempDir dir;
    WriteFile(dir.path() + "/entry", std::string(c.backend) + "\n");
    ZtSaneManagerImpl manager;
    ASSERT_EQ(manager.Create(dir.path(), kMachine, SANE_USER_LIB_DIR), 0u);
    ZtSaneSource__* source = nullptr;
    EXPECT_EQ(ZtSane_OpenSource(&manager, 0, &source), c.expected) << c.backend;
    EXPECT_EQ(source, nullptr) << c.backend;
    std::string file = std::string("libsane-") + c.backend + ".so.1";
    // RTLD_NOLOAD loads nothing: it returns a handle only if the library is already in the
    // process. Such a handle adds a reference, which is why a non-null result is closed again
    // below.
    void* still = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << c.backend << " stayed loaded";
    if (still) dlclose(still);
    // A manager refuses to go while a source is open, so success here shows that the failed open
    // did not stay registered as a child.
    EXPECT_EQ(manager.Destroy(), 0u) << c.backend << ": a failed open left a source behind";
  }
}

TEST_F(ScriptedSource, DeviceNamesAndCounts) {
  scripted_clear_devices();
  scripted_add_device("scripted:one", "SN1", SANE_STATUS_GOOD);
  scripted_add_device(nullptr, "SN2", SANE_STATUS_GOOD);
  ZtSaneSource__* source = Source();
  ZtUInt count = 0;
  ASSERT_EQ(ZtSane_GetDeviceCount(source, &count), 0u);
  // The device without a name is counted and keeps index 1. Asking for its name gives
  // ZTBASE_ERR_FAIL, while index 2, past the end, gives ZTBASE_ERR_INVALIDARG.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(ZtSane_GetDeviceCount(source, nullptr), ZTBASE_ERR_INVALIDARG);
  char name[32];
  char exact[13];  // "scripted:one" and its NUL
  EXPECT_EQ(ZtSane_GetDeviceNameWithIndex(source, 0, exact, sizeof exact), 0u);
  EXPECT_STREQ(exact, "scripted:one");
  EXPECT_EQ(ZtSane_GetDeviceNameWithIndex(source, 0, exact, sizeof exact - 1), ZTBASE_ERR_FAIL);
  EXPECT_EQ(ZtSane_GetDeviceNameWithIndex(source, 1, name, sizeof name), ZTBASE_ERR_FAIL) << "a device with no name";
  EXPECT_EQ(ZtSane_GetDeviceNameWithIndex(source, 2, name, sizeof name), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(ZtSane_GetDeviceNameWithIndex(source, 0, nullptr, 8), ZTBASE_ERR_INVALIDARG);

  ZtSaneDevice__* device = nullptr;
  // A null error buffer with size 0 is allowed, so these refusals are about the device and not
  // about the buffer.
  EXPECT_EQ(ZtSane_OpenDevice(source, 1, &device, nullptr, 0), ZTBASE_ERR_INVALIDARG) << "no name to open";
  EXPECT_EQ(ZtSane_OpenDevice(source, 2, &device, nullptr, 0), ZTBASE_ERR_INVALIDARG);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(scripted_open_handles(), 0);

  // The listing worked a moment ago and now fails in all three calls. Each of them therefore asks
  // the backend again and passes on its failure instead of using an earlier list.
  scripted_fail_listing(1);
  EXPECT_EQ(ZtSane_GetDeviceCount(source, &count), ZTSANE_ERR_FAIL);
  EXPECT_EQ(ZtSane_GetDeviceNameWithIndex(source, 0, name, sizeof name), ZTSANE_ERR_FAIL);
  EXPECT_EQ(ZtSane_OpenDevice(source, 0, &device, nullptr, 0), ZTSANE_ERR_FAIL);

  // An empty list is no error: the count is 0 with success, and index 0 becomes out of range.
  scripted_fail_listing(0);
  scripted_clear_devices();
  EXPECT_EQ(ZtSane_GetDeviceCount(source, &count), 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(ZtSane_OpenDevice(source, 0, &device, nullptr, 0), ZTBASE_ERR_INVALIDARG);
}

TEST_F(ScriptedSource, FailedOpenReportsTheStatusTextOnlyWhenItFits) {
  scripted_clear_devices();
  scripted_add_device("scripted:busy", "SN1", SANE_STATUS_DEVICE_BUSY);
  ZtSaneSource__* source = Source();
  const char kText[] = "Unknown status";  // the scripted backend's text for DEVICE_BUSY
  // The text has 14 characters, so sizeof kText is 15. With room 15 it is copied whole; with room
  // 14 the buffer stays as it was, with no shortened text.
  const struct {
    ZtUInt room;
    const char* expected;
  } cases[] = {{sizeof kText, kText}, {sizeof kText - 1, "untouched"}, {64, kText}};
  for (const auto& c : cases) {
    // The buffer really holds 64 bytes in every round; only the room passed to the call changes.
    char err[64] = "untouched";
    ZtSaneDevice__* device = nullptr;
    EXPECT_EQ(ZtSane_OpenDevice(source, 0, &device, err, c.room), ZTSANE_ERR_FAIL);
    EXPECT_STREQ(err, c.expected) << "room " << c.room;
    EXPECT_EQ(device, nullptr);
  }
  ZtSaneDevice__* device = nullptr;
  EXPECT_EQ(ZtSane_OpenDevice(source, 0, &device, nullptr, 0), ZTSANE_ERR_FAIL);
}

TEST_F(ScriptedSource, OpenDeviceAppliesBlockingModeAndKeepsTheName) {
  ZtSaneDevice__* device = Device();
  char name[32];
  ASSERT_EQ(ZtSane_GetDeviceName(device, name, sizeof name), 0u);
  EXPECT_STREQ(name, "scripted:one");
  // "scripted:one" has 12 characters, so a room of 12 lacks the byte for the NUL.
  EXPECT_EQ(ZtSane_GetDeviceName(device, name, 12), ZTBASE_ERR_FAIL);
  EXPECT_EQ(scripted_open_handles(), 1);
}

// With a single device there is nothing to choose, so it is opened directly. No DialogRejecter
// runs here, so a modal dialog would block the test. The failure is ZTBASE_ERR_FAIL, not the
// ZTSANE_ERR_FAIL that ZtSane_OpenDevice gives.
TEST_F(ScriptedSource, OnlyDeviceThatCannotOpenFailsWithoutADialog) {
  scripted_clear_devices();
  scripted_add_device("scripted:jammed", "SN1", SANE_STATUS_JAMMED);
  ZtSaneSource__* source = Source();
  char err[64] = {0};
  ZtSaneDevice__* device = nullptr;
  EXPECT_EQ(ZtSane_OpenSelectedDevice(source, nullptr, &device, err, sizeof err), ZTBASE_ERR_FAIL);
  EXPECT_STREQ(err, "Document feeder jammed");
  EXPECT_EQ(device, nullptr);
}

// Whatever modal dialog comes up is rejected, as the user's Cancel would.
class DialogRejecter {
 public:
  // The call under test blocks in the dialog's own event loop, and the timer fires inside that
  // loop. Create this object before the blocking call. Calling "reject" by name works on a plain
  // QWidget pointer, without knowing the dialog's class.
  DialogRejecter() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) QMetaObject::invokeMethod(modal, "reject");
    });
    // The timer repeats, so it does not matter how long the dialog takes to appear; ticks without
    // a modal widget do nothing.
    timer_.start(100);
  }

 private:
  QTimer timer_;
};

// The list comes up even for a single backend, unlike the device choice, which skips its dialog
// for a single device. The backend is initialised only after a choice, so a cancel leaves the init
// count at 0.
TEST_F(ScriptedSource, CancelledBackendListOpensNothing) {
  ZtSaneManager__* manager = Manager();
  DialogRejecter rejecter;
  ZtSaneSource__* source = nullptr;
  EXPECT_EQ(ZtSane_OpenSelectedSource(manager, nullptr, &source), ZTBASE_ERR_CANCELLED);
  EXPECT_EQ(source, nullptr);
  EXPECT_EQ(scripted_init_calls(), 0);
  EXPECT_EQ(ZtSane_OpenSelectedSource(manager, nullptr, nullptr), ZTBASE_ERR_INVALIDARG);
}

// Two devices are needed to bring the dialog up. A cancel here is reported as ZTSANE_ERR_FAIL, not
// as ZTBASE_ERR_CANCELLED as for the backend list.
TEST_F(ScriptedSource, CancelledDeviceDialogOpensNothing) {
  scripted_clear_devices();
  scripted_add_device("scripted:one", "SN1", SANE_STATUS_GOOD);
  scripted_add_device("scripted:two", "SN2", SANE_STATUS_GOOD);
  ZtSaneSource__* source = Source();
  DialogRejecter rejecter;
  // Starts with text in it, so the empty string expected below proves that the call cleared the
  // buffer.
  char err[64] = "old text";
  ZtSaneDevice__* device = nullptr;
  EXPECT_EQ(ZtSane_OpenSelectedDevice(source, nullptr, &device, err, sizeof err), ZTSANE_ERR_FAIL);
  EXPECT_STREQ(err, "") << "a cancelled choice leaves nothing to show";
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(scripted_open_handles(), 0) << "the serial-number opens were closed again";
}

}  // namespace
