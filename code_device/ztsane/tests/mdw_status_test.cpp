// Tests of the middleware frame: status maps, handle mapping, driver events, lifecycle, signals and small entry points.
#include <signal.h>

#include <algorithm>

#include "mdw_fixture.h"

namespace {

using namespace local_utility;

// The two maps are not inverses. 260, 261, 262, 277 and 278 all become SANE_STATUS_GOOD and so
// return as 0, 268 shares SANE_STATUS_INVAL with 256, and 270 shares SANE_STATUS_IO_ERROR with
// 269. `back` therefore holds the one driver code chosen for each SANE status.
TEST(StatusMap, DriverStatusesBothWays) {
  struct Case {
    uint32_t driver;
    int sane;       // an int: 0xDE09 is no value of the SANE_Status enumeration in C++
    uint32_t back;  // sane_statu_2_scanner_err of `sane`
  } cases[] = {
      {0, SANE_STATUS_GOOD, 0},
      {256, SANE_STATUS_INVAL, 256},
      {258, SANE_STATUS_NO_MEM, 258},
      {259, SANE_STATUS_ACCESS_DENIED, 259},
      {260, SANE_STATUS_GOOD, 0},
      {261, SANE_STATUS_GOOD, 0},
      {262, SANE_STATUS_GOOD, 0},
      {277, SANE_STATUS_GOOD, 0},
      {278, SANE_STATUS_GOOD, 0},
      {266, SANE_STATUS_EOF, 266},
      {268, SANE_STATUS_INVAL, 256},
      {269, SANE_STATUS_IO_ERROR, 269},
      {270, SANE_STATUS_IO_ERROR, 269},
      {0xDE01, SANE_STATUS_UNSUPPORTED, 0xDE01},
      {0xDE02, SANE_STATUS_DEVICE_BUSY, 0xDE02},
      {0xDE06, SANE_STATUS_COVER_OPEN, 0xDE06},
      {0xDE07, SANE_STATUS_NO_DOCS, 0xDE07},
      {0xDE0A, SANE_STATUS_JAMMED, 0xDE0A},
      {0xDE09, 0xDE09, 0xDE09},  // double feed passes unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(int(scanner_err_2_sane_statu(c.driver)), c.sane) << c.driver;
    EXPECT_EQ(sane_statu_2_scanner_err(static_cast<SANE_Status>(c.sane)), c.back) << c.driver;
  }
  // A status that no row above produces goes back as its own number.
  EXPECT_EQ(sane_statu_2_scanner_err(SANE_STATUS_CANCELLED), uint32_t(SANE_STATUS_CANCELLED));
}

// What a standard entry point answers: SANE's statuses as they are, the driver's raw ones mapped.
TEST(StatusMap, StandardEntryPointsAnswerOnlySaneStatuses) {
  // 12 is the first number after SANE_STATUS_ACCESS_DENIED, so it falls to the I/O error like -1
  // and 0xDE0B. Double feed, which the first map leaves alone, has to become a jam here.
  const struct {
    int given;
    SANE_Status standard;
  } cases[] = {
      {SANE_STATUS_GOOD, SANE_STATUS_GOOD},       {SANE_STATUS_EOF, SANE_STATUS_EOF},
      {SANE_STATUS_JAMMED, SANE_STATUS_JAMMED},   {SANE_STATUS_ACCESS_DENIED, SANE_STATUS_ACCESS_DENIED},
      {0xDE09, SANE_STATUS_JAMMED},               {0xDE00, SANE_STATUS_DEVICE_BUSY},
      {0xDE0B, SANE_STATUS_IO_ERROR},             {12, SANE_STATUS_IO_ERROR},
      {-1, SANE_STATUS_IO_ERROR},
  };
  for (const auto& c : cases) EXPECT_EQ(standard_sane_status(c.given), c.standard) << c.given;
}

// The high 32 bits are combined into the low 32 and stay in place themselves, which is what lets
// the fold be undone. For 0x100000010 the high half 1 and the low half 0x10 give 0x11 below an
// unchanged 1. A handle that fits in 32 bits stays as it is.
TEST(Handles, SaneHandleIsTheDriverHandleFoldedOnItself) {
  struct Case {
    uint64_t driver;
    uint64_t sane;
  } cases[] = {{0, 0}, {0x12345678, 0x12345678}, {0x100000000ull, 0x100000001ull},
               {0x100000010ull, 0x100000011ull}, {0xABCD00000000FFFFull, 0xABCD0000ABCDFFFFull}};
  for (const Case& c : cases) {
    void* d = reinterpret_cast<void*>(uintptr_t(c.driver));
    SANE_Handle s = zt_sane_middleware::scanner_handle_to_sane(d);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s), uintptr_t(c.sane));
    EXPECT_EQ(zt_sane_middleware::sane_handle_to_scanner(s), d);
  }
}

struct AppLog {
  int calls = 0;
  // Starts non-null so that a null device seen later proves the callback wrote it.
  void* device = reinterpret_cast<void*>(1);
  int event = 0;
  static int cb(void* device, int event, void* data, unsigned int* len, void* param) {
    auto* a = static_cast<AppLog*>(param);
    ++a->calls;
    a->device = device;
    a->event = event;
    // Differs from the 0 given when no application is set, so the test can tell whose answer came
    // back.
    return 7;
  }
};

TEST_F(Mdw, DriverEventsReachTheApplicationExceptTheQuery) {
  // Must come first: the fake driver's callback is read on the next line.
  mw();
  zt_scanner_callback cb = fake::driver().callback;
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb(nullptr, SANE_EX_EVENT_HAS_UI, nullptr, nullptr, nullptr), int(ZT_SCANNER_UNSUPPORTED));
  EXPECT_EQ(cb(nullptr, 5, nullptr, nullptr, nullptr), 0);  // no application: answered 0
  AppLog app;
  zt_sane_middleware::set_callback(&AppLog::cb, &app);
  EXPECT_EQ(cb(nullptr, SANE_EX_EVENT_HAS_UI, nullptr, nullptr, nullptr), 0);
  // The query was answered without calling the application; its result only tells whether one is
  // registered.
  EXPECT_EQ(app.calls, 0);
  EXPECT_EQ(cb(nullptr, 5, nullptr, nullptr, nullptr), 7);
  EXPECT_EQ(app.device, nullptr);
  EXPECT_EQ(app.event, 5);
  void* dev = fake::handle_for(3);
  cb(dev, 9, nullptr, nullptr, nullptr);
  EXPECT_EQ(app.device, zt_sane_middleware::scanner_handle_to_sane(dev));
}

TEST_F(Mdw, ExitClosesEveryOpenDeviceBeforeUninitialisingTheDriver) {
  add_device("dev0");
  SANE_Handle a = open_device();
  SANE_Handle b = open_device();
  // Two opens of one device give separate handles, hence the two closes expected below.
  ASSERT_NE(a, b);
  inner_sane_exit();
  auto& calls = fake::driver().calls;
  auto uninit = std::find(calls.begin(), calls.end(), "uninit");
  ASSERT_NE(uninit, calls.end());
  // Counts only up to "uninit", so a close made after it would be missed and fail the test.
  EXPECT_EQ(std::count_if(calls.begin(), uninit, [](const std::string& s) { return s.rfind("close:", 0) == 0; }), 2);
  EXPECT_EQ(zt_sane_middleware::existing(), nullptr);
  size_t n = calls.size();
  inner_sane_exit();  // nothing left to do
  EXPECT_EQ(calls.size(), n);
}

TEST_F(Mdw, InitWritesTheVersionCode) {
  SANE_Int version = 0;
  EXPECT_EQ(inner_sane_init(&version, nullptr), SANE_STATUS_GOOD);
  // SANE packs the major version in the top byte, the minor in the next and the build in the low
  // 16 bits: 1, 0 and 0x5EE1.
  EXPECT_EQ(version, 0x01005EE1);
  EXPECT_EQ(inner_sane_init(nullptr, nullptr), SANE_STATUS_GOOD);
}

TEST_F(Mdw, SmallEntryPoints) {
  EXPECT_EQ(inner_sane_set_io_mode(nullptr, SANE_TRUE), SANE_STATUS_UNSUPPORTED);
  EXPECT_EQ(inner_sane_set_io_mode(nullptr, SANE_FALSE), SANE_STATUS_GOOD);
  SANE_Int fd = 42;
  EXPECT_EQ(inner_sane_get_select_fd(nullptr, &fd), SANE_STATUS_UNSUPPORTED);
  EXPECT_EQ(fd, 42);
  EXPECT_EQ(inner_sane_read_ext_info(), SANE_STATUS_UNSUPPORTED);
  EXPECT_STREQ(inner_sane_strstatus(SANE_Status(0xDE09)), "driver status 56841");
  // The status is turned back into the driver's number first, so SANE_STATUS_INVAL reads as 256.
  EXPECT_STREQ(inner_sane_err_desc(SANE_STATUS_INVAL), "driver status 256");
  unsigned int major = 99, minor = 99;
  fake::driver().version = 0x0A0B0C0D;
  // Null outputs are skipped. The minor version is the second highest byte, 0x0B of 0x0A0B0C0D.
  EXPECT_EQ(inner_sane_ex_get_driver_version(nullptr, &minor, nullptr, nullptr), 0);
  EXPECT_EQ(minor, 0x0Bu);
  EXPECT_EQ(major, 99u);
}

int g_host_signals = 0;
void host_handler(int) { ++g_host_signals; }

TEST_F(Mdw, DevicePlugSignalOnlyRaisesAFlagAndKeepsAHostHandler) {
  // Without a host handler the middleware takes SIGUSR1 and gives it back at exit.
  mw();
  raise(SIGUSR1);  // would end the process under the default disposition
  const SANE_Device** list = nullptr;
  EXPECT_EQ(mw()->get_devices(&list, 1), SANE_STATUS_GOOD);
  // The line names the signal by its number, which differs between architectures (10 on x86, 16 on MIPS).
  EXPECT_NE(log_text().find("Device list changed (" + std::to_string(SIGUSR1) + ")..."), std::string::npos);
  inner_sane_exit();
  struct sigaction now;
  // With a null new action, sigaction only reads the current one.
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);

  // A host's own handler stays in place.
  signal(SIGUSR1, host_handler);
  mw();
  raise(SIGUSR1);
  EXPECT_EQ(g_host_signals, 1);
  inner_sane_exit();
  sigaction(SIGUSR1, nullptr, &now);
  // Exit must restore the default only where the middleware installed its own handler.
  EXPECT_EQ(now.sa_handler, &host_handler);
  // Signal dispositions belong to the whole process, so the handler would otherwise remain for
  // later tests.
  signal(SIGUSR1, SIG_DFL);
}

}  // namespace
