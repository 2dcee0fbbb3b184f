// Events through the callback: order and contents, the driver's own thread, re-entry, failures.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sim_fixture.h"

using namespace simtest;

namespace {

// Records driver events from the callback and checks their order, contents and thread. The fixture
// registers record_event with its Recorder, then opens a device with two simplex sheets. Events
// arrive on another thread, so tests read the list through flushed(), which waits for delivery
// first, or under the recorder's lock. The Recorder's flags make the callback call back into the
// driver or shut it down, and are set before a scan starts.
struct Seen {
  void* device;
  int event;
  zt_scanner_scan_event data;
  std::thread::id thread;
  unsigned int len;
};

// `lock` guards `events`; `reentered` is atomic because the event thread raises it while the test
// thread reads it. The two plain flags rely on being set before the first event.
struct Recorder {
  std::mutex lock;
  std::vector<Seen> events;
  zt_scanner_handle reenter = nullptr;  // when set, the callback calls back into the driver
  std::atomic<int> reentered{0};
  bool uninitialise = false;
};

Recorder* g_recorder = nullptr;

int record_event(void* device, int event, void* data, unsigned int* len, void* param) {
  Recorder* r = static_cast<Recorder*>(param);
  Seen s{device, event, {}, std::this_thread::get_id(), len ? *len : 0};
  // Copied only when the size matches exactly; otherwise the data stays zeroed.
  if (data && len && *len == sizeof s.data) std::memcpy(&s.data, data, sizeof s.data);
  // Calls into the driver happen outside the recorder's lock, here and at the uninitialise below,
  // so the driver never waits on a thread that holds it.
  if (r->reenter) {
    long n = 0;
    if (zt_scanner_get_parameter(r->reenter, ZT_SCANNER_OPTION_INDEX(0), nullptr, &n, nullptr) == ZT_SCANNER_OK)
      ++r->reentered;
    zt_scanner_get_status(r->reenter, 0);
  }
  {
    // Recorded before a requested uninitialise: the test reads the list as soon as the device is gone.
    std::lock_guard<std::mutex> g(r->lock);
    r->events.push_back(s);
  }
  if (r->uninitialise) zt_scanner_uninitialize();
  return 0;
}

class DriverEvents : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    g_recorder = &rec;
    ASSERT_EQ(zt_scanner_initialize(record_event, &rec), ZT_SCANNER_OK);
    open_first();
    set_int(h, "resolution", 100);
    set_text(h, "page", "单面");
    wexadriver_sim_load_feeder(h, 2);
  }
  // Returns a copy, so tests can walk the events without holding the lock.
  std::vector<Seen> flushed() {
    EXPECT_EQ(wexadriver_sim_flush_events(5000), ZT_SCANNER_OK);
    std::lock_guard<std::mutex> g(rec.lock);
    return rec.events;
  }
  Recorder rec;
};

TEST_F(DriverEvents, ASessionReportsStartedImagesAndFinishedInOrder) {
  const std::thread::id me = std::this_thread::get_id();
  Frame f1 = scan_frame(h);
  Frame f2 = scan_frame(h);
  // The third start finds the feeder empty, which ends the session normally: finished carries
  // status 0, although the start itself reports no paper.
  EXPECT_EQ(zt_scanner_start(h, nullptr, -1), ZT_SCANNER_NO_PAPER);
  const std::vector<Seen> ev = flushed();
  ASSERT_EQ(ev.size(), 4u);
  const int order[] = {ZT_SCANNER_EVENT_SCAN_STARTED, ZT_SCANNER_EVENT_IMAGE, ZT_SCANNER_EVENT_IMAGE,
                       ZT_SCANNER_EVENT_SCAN_FINISHED};
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].event, order[i]) << i;
    EXPECT_EQ(ev[i].device, h);
    EXPECT_NE(ev[i].thread, me) << "events come on the driver's own thread";
    EXPECT_EQ(ev[i].len, sizeof(zt_scanner_scan_event));
  }
  EXPECT_EQ(ev[1].data.frame, 1u);
  EXPECT_EQ(ev[2].data.sheet, 2u);
  EXPECT_EQ(std::memcmp(ev[1].data.parameters, f1.params, 24), 0);
  EXPECT_EQ(ev[3].data.status, 0u);
}

TEST_F(DriverEvents, FailuresEndTheSessionWithTheirStatus) {
  struct Case {
    int kind;
    uint32_t status;
  } cases[] = {{WEXADRIVER_SIM_PAPER_JAM, ZT_SCANNER_PAPER_JAM}, {WEXADRIVER_SIM_DOUBLE_FEED, ZT_SCANNER_DOUBLE_FEED}};
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> g(rec.lock);
      // The list grows over the whole test, so each case starts it afresh.
      rec.events.clear();
    }
    wexadriver_sim_load_feeder(h, 2);
    // Both kinds are set to 0 before the tested one is set to 1, so a fault from the previous case
    // cannot decide this status.
    wexadriver_sim_inject(h, WEXADRIVER_SIM_PAPER_JAM, 0);
    wexadriver_sim_inject(h, WEXADRIVER_SIM_DOUBLE_FEED, 0);
    wexadriver_sim_inject(h, c.kind, 1);
    for (int i = 0; i < 3; ++i) {
      Frame f = scan_frame(h);
      if (f.start_status != ZT_SCANNER_OK || f.end_status != ZT_SCANNER_END_OF_IMAGE) break;
    }
    const std::vector<Seen> ev = flushed();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.front().event, ZT_SCANNER_EVENT_SCAN_STARTED);
    EXPECT_EQ(ev.back().event, ZT_SCANNER_EVENT_SCAN_FINISHED);
    EXPECT_EQ(ev.back().data.status, c.status);
    EXPECT_EQ(std::count_if(ev.begin(), ev.end(), [](const Seen& s) { return s.event == ZT_SCANNER_EVENT_SCAN_FINISHED; }),
              1);
    // Stopped after the checks, so this call cannot add to the events just counted.
    zt_scanner_stop(h);
  }
}

TEST_F(DriverEvents, StopEndsTheSessionAndARefusedStartSendsNothing) {
  ASSERT_EQ(zt_scanner_start(h, nullptr, -1), ZT_SCANNER_OK);
  ASSERT_EQ(zt_scanner_stop(h), ZT_SCANNER_OK);
  std::vector<Seen> ev = flushed();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[2].event, ZT_SCANNER_EVENT_SCAN_FINISHED);
  wexadriver_sim_load_feeder(h, 0);
  EXPECT_EQ(zt_scanner_start(h, nullptr, -1), ZT_SCANNER_NO_PAPER);
  // The list was not cleared, so still 3 means the refused start added nothing.
  EXPECT_EQ(flushed().size(), 3u);
}

TEST_F(DriverEvents, TheCallbackMayCallBackIntoTheDriver) {
  rec.reenter = h;
  for (int i = 0; i < 2; ++i) scan_frame(h);
  zt_scanner_start(h, nullptr, -1);
  EXPECT_EQ(flushed().size(), 4u);
  // Four events, each with one successful query from inside the callback.
  EXPECT_EQ(rec.reentered.load(), 4);
}

TEST_F(DriverEvents, TheCallbackMayUninitialiseTheDriver) {
  rec.uninitialise = true;
  ASSERT_EQ(zt_scanner_start(h, nullptr, -1), ZT_SCANNER_OK);
  // The first event closes every device from the event thread.
  for (int i = 0; i < 500 && wexadriver_sim_feeder_sheets(h) >= 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(wexadriver_sim_feeder_sheets(h), -1) << "the device was closed";
  h = nullptr;
  std::lock_guard<std::mutex> g(rec.lock);
  EXPECT_GE(rec.events.size(), 1u);
}

TEST_F(DriverEvents, NoCallbackNoEvents) {
  // SetUp has already registered the recorder, so the driver is shut down and initialised again
  // without a callback. The list stays empty only if the setup sent nothing either.
  zt_scanner_close(h, 1);
  h = nullptr;
  zt_scanner_uninitialize();
  ASSERT_EQ(zt_scanner_initialize(nullptr, nullptr), ZT_SCANNER_OK);
  open_first();
  set_int(h, "resolution", 100);
  scan_frame(h);
  EXPECT_EQ(wexadriver_sim_flush_events(1000), ZT_SCANNER_OK);
  std::lock_guard<std::mutex> g(rec.lock);
  EXPECT_TRUE(rec.events.empty());
}

}  // namespace
