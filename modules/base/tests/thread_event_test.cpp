// Tests of worker threads, locks, events (timed waits, release of waiters, deadline carry) and null arguments.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "../src/ZtEventImpl.h"
#include "ZtDll.h"
#include "ZtEvent.h"
#include "ZtLock.h"
#include "ZtMsgPump.h"
#include "ZtThread.h"
#include "ZtTime.h"

namespace {

using Clock = std::chrono::steady_clock;

// Checks the thread, lock and event calls by what other threads can observe, then the deadline
// arithmetic and the refusal of null arguments. Worker bodies get a shared record through their
// `param` pointer, leave handles, counts or flags in it, and the test reads these after closing
// the threads or while polling with waitUntil. Event state is probed with a wait of zero
// milliseconds, which answers at once but uses up the set of an auto-reset event. Timing checks
// have wide upper bounds, so they tell waiting from not waiting and do not measure precision.
long long millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Polls `done` for up to ten seconds; generous so a loaded machine does not fail the test.
bool waitUntil(const std::function<bool()>& done) {
  const auto limit = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct BodyRecord {
  std::atomic<ZtThread__*> seenHandle{nullptr};
  std::atomic<bool> finished{false};
};

// Stores its handle first and `finished` last, with 100 ms between them, so a close that returned
// without waiting would find `finished` still false.
void slowBody(ZtThread__* thread, ZtPointer param) {
  auto* record = static_cast<BodyRecord*>(param);
  record->seenHandle = thread;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  record->finished = true;
}

TEST(ZtThreadTest, BodyGetsItsOwnHandleAndCloseWaitsForIt) {
  BodyRecord records[3];
  ZtThread__* threads[3] = {};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ZtBase_OpenThread(slowBody, &records[i], &threads[i]), ZTBASE_ERR_OK);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ZtBase_CloseThread(threads[i]), ZTBASE_ERR_OK);
    EXPECT_TRUE(records[i].finished) << "close returned before body " << i << " ended";
    // The handle given to the body must be the one OpenThread handed to its caller.
    EXPECT_EQ(records[i].seenHandle.load(), threads[i]);
  }
}

struct LockedCounter {
  ZtLock__* lock = nullptr;
  long value = 0;  // touched only under `lock`
};

void countUnderLock(ZtThread__*, ZtPointer param) {
  auto* counter = static_cast<LockedCounter*>(param);
  for (int i = 0; i < 20000; ++i) {
    ZtBase_EnterLock(counter->lock);
    // Read and write are separate steps, so two threads inside the lock together could both read 7
    // and both write 8, losing a count. With the lock working, four threads of 20000 rounds reach
    // exactly 80000.
    long v = counter->value;
    counter->value = v + 1;
    ZtBase_LeaveLock(counter->lock);
  }
}

TEST(ZtLockTest, SerialisesIncrementsOfFourThreads) {
  LockedCounter counter;
  ASSERT_EQ(ZtBase_CreateLock(&counter.lock), ZTBASE_ERR_OK);
  ZtThread__* threads[4] = {};
  for (auto& t : threads) ASSERT_EQ(ZtBase_OpenThread(countUnderLock, &counter, &t), ZTBASE_ERR_OK);
  for (auto* t : threads) ASSERT_EQ(ZtBase_CloseThread(t), ZTBASE_ERR_OK);
  EXPECT_EQ(counter.value, 4 * 20000);
  EXPECT_EQ(ZtBase_DestroyLock(counter.lock), ZTBASE_ERR_OK);
}

// A timed wait on each kind of event, and what state the wait leaves behind.
TEST(ZtEventTest, TimedWaitResultAndStateLeft) {
  struct Case {
    const char* name;
    ZtUInt manualReset;
    ZtUInt initialState;
    ZtUInt milliseconds;
    ZtResult expected;
    // Whether a second wait, made right after the first, still finds the event set.
    bool setAfter;
  };
  const Case cases[] = {
      {"clear auto-reset times out", 0, 0, 1500, ZTBASE_ERR_TIMEOUT, false},
      {"clear manual-reset times out", 1, 0, 300, ZTBASE_ERR_TIMEOUT, false},
      {"clear, zero wait times out", 0, 0, 0, ZTBASE_ERR_TIMEOUT, false},
      {"set auto-reset is consumed", 0, 1, 1500, ZTBASE_ERR_OK, false},
      {"set manual-reset stays set", 1, 1, 1500, ZTBASE_ERR_OK, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZtEvent__* event = nullptr;
    ASSERT_EQ(ZtBase_CreateEvent(c.manualReset, c.initialState, &event), ZTBASE_ERR_OK);
    const auto start = Clock::now();
    EXPECT_EQ(ZtBase_WaitEventTimeout(event, c.milliseconds), c.expected);
    const long long elapsed = millisecondsSince(start);
    if (c.expected == ZTBASE_ERR_TIMEOUT) {
      // Allows a wait to end up to 20 ms early by this clock. For the zero wait the bound is -20,
      // which any elapsed time meets.
      EXPECT_GE(elapsed, static_cast<long long>(c.milliseconds) - 20);
      // The upper bound grows with the timeout: 1500 ms may take up to 8500 ms, 300 ms up to 2500
      // ms, and a zero wait up to 1000 ms.
      EXPECT_LT(elapsed, 5LL * c.milliseconds + 1000);
    } else {
      // An event that is already set must answer before the timeout could have run out, which
      // shows that the wait did not sleep through it.
      EXPECT_LT(elapsed, static_cast<long long>(c.milliseconds));
    }
    // This probe can be made only once per case, because on an auto-reset event a successful wait
    // clears the state it reports.
    EXPECT_EQ(ZtBase_WaitEventTimeout(event, 0), c.setAfter ? ZTBASE_ERR_OK : ZTBASE_ERR_TIMEOUT);
    EXPECT_EQ(ZtBase_DestroyEvent(event), ZTBASE_ERR_OK);
  }
}

TEST(ZtEventTest, SetAndResetChangeTheState) {
  for (ZtUInt manualReset : {0u, 1u}) {
    SCOPED_TRACE(manualReset ? "manual reset" : "auto reset");
    ZtEvent__* event = nullptr;
    ASSERT_EQ(ZtBase_CreateEvent(manualReset, 0, &event), ZTBASE_ERR_OK);
    // A set with nobody waiting is kept for the next wait.
    EXPECT_EQ(ZtBase_SetEvent(event), ZTBASE_ERR_OK);
    EXPECT_EQ(ZtBase_WaitEvent(event), ZTBASE_ERR_OK);
    EXPECT_EQ(ZtBase_WaitEventTimeout(event, 0), manualReset ? ZTBASE_ERR_OK : ZTBASE_ERR_TIMEOUT);
    // The auto-reset event was emptied by the wait above, so it has to be set again for the reset
    // to have something to clear.
    EXPECT_EQ(ZtBase_SetEvent(event), ZTBASE_ERR_OK);
    EXPECT_EQ(ZtBase_ResetEvent(event), ZTBASE_ERR_OK);
    EXPECT_EQ(ZtBase_WaitEventTimeout(event, 0), ZTBASE_ERR_TIMEOUT);
    EXPECT_EQ(ZtBase_DestroyEvent(event), ZTBASE_ERR_OK);
  }
}

// Shared by both waiters of a test. `event` and `timed` are fixed before the threads start and
// only read afterwards; the counters are atomic because the waiters raise them while the test
// polls.
struct WaiterShared {
  ZtEvent__* event = nullptr;
  bool timed = false;
  std::atomic<int> started{0};
  std::atomic<int> released{0};
  std::atomic<int> failures{0};
};

void waiterBody(ZtThread__*, ZtPointer param) {
  auto* shared = static_cast<WaiterShared*>(param);
  ++shared->started;
  // Generous bound: a correct event releases every waiter long before it.
  const ZtResult result = shared->timed ? ZtBase_WaitEventTimeout(shared->event, 20000) : ZtBase_WaitEvent(shared->event);
  // Counted before `released` goes up, so once the test sees both waiters released, `failures` is
  // complete.
  if (result != ZTBASE_ERR_OK) ++shared->failures;
  ++shared->released;
}

// The parameter chooses the wait under test: false for WaitEvent, true for WaitEventTimeout. Each
// test below runs once with either.
class ZtEventWaitersTest : public ::testing::TestWithParam<bool> {};

TEST_P(ZtEventWaitersTest, ManualResetReleasesBothWaitersAtOnce) {
  WaiterShared shared;
  shared.timed = GetParam();
  ASSERT_EQ(ZtBase_CreateEvent(1, 0, &shared.event), ZTBASE_ERR_OK);
  ZtThread__* threads[2] = {};
  for (auto& t : threads) ASSERT_EQ(ZtBase_OpenThread(waiterBody, &shared, &t), ZTBASE_ERR_OK);
  // `started` goes up just before the wait call, so it shows that both threads are running but not
  // yet that they are blocked; the pause after it covers that gap.
  ASSERT_TRUE(waitUntil([&] { return shared.started == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let both block in the wait
  EXPECT_EQ(shared.released, 0);

  ASSERT_EQ(ZtBase_SetEvent(shared.event), ZTBASE_ERR_OK);
  EXPECT_TRUE(waitUntil([&] { return shared.released == 2; }));
  for (auto* t : threads) ZtBase_CloseThread(t);
  EXPECT_EQ(shared.failures, 0);
  EXPECT_EQ(ZtBase_WaitEventTimeout(shared.event, 0), ZTBASE_ERR_OK) << "manual reset must stay set";
  ZtBase_DestroyEvent(shared.event);
}

TEST_P(ZtEventWaitersTest, AutoResetReleasesOneWaiterPerSet) {
  WaiterShared shared;
  shared.timed = GetParam();
  ASSERT_EQ(ZtBase_CreateEvent(0, 0, &shared.event), ZTBASE_ERR_OK);
  ZtThread__* threads[2] = {};
  for (auto& t : threads) ASSERT_EQ(ZtBase_OpenThread(waiterBody, &shared, &t), ZTBASE_ERR_OK);
  ASSERT_TRUE(waitUntil([&] { return shared.started == 2; }));
  // Gives both waiters time to block, so that the set meets two waiting threads and has to choose
  // one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  ASSERT_EQ(ZtBase_SetEvent(shared.event), ZTBASE_ERR_OK);
  EXPECT_TRUE(waitUntil([&] { return shared.released == 1; }));
  // The second waiter must stay blocked: the one set has been consumed.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(shared.released, 1);

  // Comes only after the first release was seen, so the two sets cannot fall together and each has
  // to account for one waiter.
  ASSERT_EQ(ZtBase_SetEvent(shared.event), ZTBASE_ERR_OK);
  EXPECT_TRUE(waitUntil([&] { return shared.released == 2; }));
  for (auto* t : threads) ZtBase_CloseThread(t);
  EXPECT_EQ(shared.failures, 0);
  EXPECT_EQ(ZtBase_WaitEventTimeout(shared.event, 0), ZTBASE_ERR_TIMEOUT) << "both sets consumed";
  ZtBase_DestroyEvent(shared.event);
}

// The last argument names the runs, so a failure report ends in Timed or Untimed rather than in an
// index.
INSTANTIATE_TEST_SUITE_P(WaitKinds, ZtEventWaitersTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Timed" : "Untimed"; });

// Passes the current time in as a value, so the results are exact and no clock is involved. In the
// first case 999500 us and 999 ms make 1998500000 ns, which becomes one more second and 998500000
// ns. In the last, the largest 32-bit count of milliseconds splits into 4294967 s and 295 ms;
// working it out in nanoseconds needs more than 32 bits.
TEST(ZtEventDeadlineTest, NanosecondsCarryIntoSeconds) {
  struct Case {
    time_t nowSeconds;
    suseconds_t nowMicroseconds;
    ZtUInt milliseconds;
    time_t seconds;
    long nanoseconds;
  };
  const Case cases[] = {
      {100, 999500, 999, 101, 998500000},  // x.9995 s + 999 ms
      {100, 500000, 500, 101, 0},          // exactly one second carries
      {100, 499999, 500, 100, 999999000},  // just below: no carry
      {100, 0, 1500, 101, 500000000},
      {100, 250000, 2999, 103, 249000000},  // whole seconds and a carry
      {100, 999999, 0, 100, 999999000},
      {0, 0, 4294967295u, 4294967, 295000000},
  };
  for (const Case& c : cases) {
    timeval now;
    now.tv_sec = c.nowSeconds;
    now.tv_usec = c.nowMicroseconds;
    const timespec deadline = ztbase::eventDeadline(now, c.milliseconds);
    EXPECT_EQ(deadline.tv_sec, c.seconds) << c.nowSeconds << "." << c.nowMicroseconds << " + " << c.milliseconds;
    EXPECT_EQ(deadline.tv_nsec, c.nanoseconds) << c.nowSeconds << "." << c.nowMicroseconds << " + " << c.milliseconds;
  }
}

// A valid body for the OpenThread case whose missing argument is the out-pointer, so the refusal
// cannot be blamed on the function.
void idleBody(ZtThread__*, ZtPointer) {}
// Adds one to the int behind `param`. The case with a null pump passes a null `param` as well, so
// there the handler must not be called.
void countingHandler(ZtMsgPump__*, const ZtMsg*, ZtPointer param) { ++*static_cast<int*>(param); }

// Every required pointer or handle of the thread, lock, event, library, time and pump functions.
TEST(ZtSystemServicesArgsTest, NullArgumentsReturnInvalidArgAndWriteNothing) {
  ZtDll dll = nullptr;
  ZtMsgPump__* pump = nullptr;
  // A real library and a real pump are needed for the cases that leave out only a name, an
  // out-pointer, a handler or a message.
  ASSERT_EQ(ZtBase_CreateDll(WEXABASE_TEST_HELPER_PATH, &dll), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_CreateMsgPump(&pump), ZTBASE_ERR_OK);

  // Out-parameters must keep these values when the call is refused.
  auto* const threadMark = reinterpret_cast<ZtThread__*>(0x1);
  auto* const dllMark = reinterpret_cast<ZtDll>(0x2);
  auto* const procMark = reinterpret_cast<ZtPointer>(0x3);
  ZtThread__* thread = threadMark;
  ZtDll otherDll = dllMark;
  ZtPointer proc = procMark;
  // Carries id 1 because id 0 is refused in its own right, which would hide whether the null pump
  // was noticed.
  const ZtMsg msg = {1, nullptr};

  struct Case {
    const char* name;
    std::function<ZtResult()> call;
  };
  const std::vector<Case> cases = {
      {"OpenThread func", [&] { return ZtBase_OpenThread(nullptr, nullptr, &thread); }},
      {"OpenThread thread", [&] { return ZtBase_OpenThread(idleBody, nullptr, nullptr); }},
      {"CloseThread", [] { return ZtBase_CloseThread(nullptr); }},
      {"CreateLock", [] { return ZtBase_CreateLock(nullptr); }},
      {"DestroyLock", [] { return ZtBase_DestroyLock(nullptr); }},
      {"EnterLock", [] { return ZtBase_EnterLock(nullptr); }},
      {"LeaveLock", [] { return ZtBase_LeaveLock(nullptr); }},
      {"CreateEvent", [] { return ZtBase_CreateEvent(1, 1, nullptr); }},
      {"DestroyEvent", [] { return ZtBase_DestroyEvent(nullptr); }},
      {"WaitEvent", [] { return ZtBase_WaitEvent(nullptr); }},
      {"WaitEventTimeout", [] { return ZtBase_WaitEventTimeout(nullptr, 10); }},
      {"SetEvent", [] { return ZtBase_SetEvent(nullptr); }},
      {"ResetEvent", [] { return ZtBase_ResetEvent(nullptr); }},
      {"CreateDll fileName", [&] { return ZtBase_CreateDll(nullptr, &otherDll); }},
      {"CreateDll dll", [] { return ZtBase_CreateDll(WEXABASE_TEST_HELPER_PATH, nullptr); }},
      {"DestroyDll", [] { return ZtBase_DestroyDll(nullptr); }},
      {"GetDllProcAddress dll", [&] { return ZtBase_GetDllProcAddress(nullptr, "wexa_test_plugin_answer", &proc); }},
      {"GetDllProcAddress name", [&] { return ZtBase_GetDllProcAddress(dll, nullptr, &proc); }},
      {"GetDllProcAddress proc", [&] { return ZtBase_GetDllProcAddress(dll, "wexa_test_plugin_answer", nullptr); }},
      {"GetLocalTime", [] { return ZtBase_GetLocalTime(nullptr); }},
      {"GetTickCount", [] { return ZtBase_GetTickCount(nullptr); }},
      {"GetIntervalSeconds", [] { return ZtBase_GetIntervalSeconds(0, 1, nullptr); }},
      {"CreateMsgPump", [] { return ZtBase_CreateMsgPump(nullptr); }},
      {"DestroyMsgPump", [] { return ZtBase_DestroyMsgPump(nullptr); }},
      {"RunMsgPump pump", [] { return ZtBase_RunMsgPump(nullptr, countingHandler, nullptr); }},
      {"RunMsgPump func", [&] { return ZtBase_RunMsgPump(pump, nullptr, nullptr); }},
      {"PostPumpMessage pump", [&] { return ZtBase_PostPumpMessage(nullptr, &msg); }},
      {"PostPumpMessage msg", [&] { return ZtBase_PostPumpMessage(pump, nullptr); }},
      {"ExitMsgPump", [] { return ZtBase_ExitMsgPump(nullptr); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), ZTBASE_ERR_INVALIDARG) << c.name;

  EXPECT_EQ(thread, threadMark);
  EXPECT_EQ(otherDll, dllMark);
  EXPECT_EQ(proc, procMark);
  // The refused calls queued nothing and left the pump open.
  int handled = 0;
  // Succeeds only if no exit was requested before, and it lets the run below return on this same
  // thread.
  EXPECT_EQ(ZtBase_ExitMsgPump(pump), ZTBASE_ERR_OK);
  EXPECT_EQ(ZtBase_RunMsgPump(pump, countingHandler, &handled), ZTBASE_ERR_OK);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(ZtBase_DestroyMsgPump(pump), ZTBASE_ERR_OK);
  EXPECT_EQ(ZtBase_DestroyDll(dll), ZTBASE_ERR_OK);
}

}  // namespace
