// Tests of run-time library loading, local time, the monotonic tick and tick intervals.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <thread>

#include "ZtDll.h"
#include "ZtTime.h"

namespace {

// Tests run-time library loading, local time and tick measurement through the base library's C
// calls. The loading test opens a helper library, whose path comes from a macro, and calls a
// function in it. The clock tests read the system's own clock before and after the library call
// and require the result to lie between, so no fixed moment is expected. The last test also passes
// two ticks to the interval call, which ties the tick's unit to seconds.
TEST(ZtDllTest, LoadsLibraryAndCallsItsSymbol) {
  ZtDll dll = nullptr;
  ASSERT_EQ(ZtBase_CreateDll(WEXABASE_TEST_HELPER_PATH, &dll), ZTBASE_ERR_OK);
  ASSERT_NE(dll, nullptr);

  ZtPointer proc = nullptr;
  ASSERT_EQ(ZtBase_GetDllProcAddress(dll, "wexa_test_plugin_answer", &proc), ZTBASE_ERR_OK);
  ASSERT_NE(proc, nullptr);
  // The type must match the helper's function exactly, since nothing checks it through the cast.
  auto answer = reinterpret_cast<int (*)(void)>(proc);
  EXPECT_EQ(answer(), 42);

  // A missing symbol is told apart by result 1 and a null address, even over an old value.
  proc = reinterpret_cast<ZtPointer>(0x1);
  EXPECT_EQ(ZtBase_GetDllProcAddress(dll, "wexa_test_plugin_no_such_symbol", &proc), ZTBASE_ERR_FAIL);
  EXPECT_EQ(proc, nullptr);

  EXPECT_EQ(ZtBase_DestroyDll(dll), ZTBASE_ERR_OK);
}

TEST(ZtDllTest, MissingLibraryGivesLoadLibraryAndNoHandle) {
  const char* const names[] = {"/nonexistent/folder/libwexa_missing.so", "libwexa_missing_for_tests.so"};
  for (const char* name : names) {
    // The odd start value shows that a failed load writes nothing, unlike a failed symbol lookup,
    // which sets its result to null.
    ZtDll dll = reinterpret_cast<ZtDll>(0x1);
    EXPECT_EQ(ZtBase_CreateDll(name, &dll), ZTBASE_ERR_LOADLIBRARY) << '"' << name << '"';
    EXPECT_EQ(dll, reinterpret_cast<ZtDll>(0x1)) << '"' << name << '"';
  }
}

TEST(ZtTimeTest, IntervalSeconds) {
  struct Case {
    ZtUInt64 begin;
    ZtUInt64 end;
    ZtResult expected;
    double seconds;
  };
  // Ticks are nanoseconds, so 1500000000 is 1.5 seconds. Equal ticks are a valid interval of zero.
  const Case cases[] = {
      {5, 3, ZTBASE_ERR_INVALIDARG, 0.0},  // ends before it begins
      {0, 1500000000ULL, ZTBASE_ERR_OK, 1.5},
      {7, 7, ZTBASE_ERR_OK, 0.0},
      {1000000000ULL, 3000000001ULL, ZTBASE_ERR_OK, 2.000000001},
  };
  for (const Case& c : cases) {
    // No valid interval is negative, so -1.0 reveals whether the call wrote a result.
    double seconds = -1.0;
    EXPECT_EQ(ZtBase_GetIntervalSeconds(c.begin, c.end, &seconds), c.expected) << c.begin << " to " << c.end;
    if (c.expected == ZTBASE_ERR_OK) {
      EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.begin << " to " << c.end;
    } else {
      EXPECT_EQ(seconds, -1.0) << "refused call wrote its out-parameter";
    }
  }
}

TEST(ZtTimeTest, LocalTimeFieldsAreInRangeAndAgreeWithTheCalendar) {
  const time_t before = time(nullptr);
  ZtTimeInfo info;
  ASSERT_EQ(ZtBase_GetLocalTime(&info), ZTBASE_ERR_OK);
  const time_t after = time(nullptr);

  EXPECT_GE(info.year, 2000);
  EXPECT_GE(info.month, 1);
  EXPECT_LE(info.month, 12);
  EXPECT_GE(info.day, 1);
  EXPECT_LE(info.day, 31);
  EXPECT_LE(info.dayOfWeek, 6);
  EXPECT_LE(info.hour, 23);
  EXPECT_LE(info.minute, 59);
  // 60 leaves room for a leap second.
  EXPECT_LE(info.second, 60);
  EXPECT_LE(info.milliseconds, 999);

  // Turning the fields back into a time must land between the two reads, with the same weekday;
  // this catches an off-by-one year, month or weekday.
  tm local = {};
  local.tm_year = info.year - 1900;
  local.tm_mon = info.month - 1;
  local.tm_mday = info.day;
  local.tm_hour = info.hour;
  local.tm_min = info.minute;
  local.tm_sec = info.second;
  // Lets mktime work out daylight saving itself; 0 would shift the result by an hour in summer.
  local.tm_isdst = -1;
  const time_t back = mktime(&local);
  EXPECT_GE(back, before - 1);
  EXPECT_LE(back, after + 1);
  // mktime recomputes tm_wday from the date, so this is an independent check; Sunday is 0.
  EXPECT_EQ(local.tm_wday, info.dayOfWeek);
}

TEST(ZtTimeTest, TickIsTheMonotonicClockInNanoseconds) {
  using std::chrono::duration_cast;
  using std::chrono::nanoseconds;
  using std::chrono::steady_clock;
  const auto toNs = [](steady_clock::time_point t) {
    return static_cast<ZtUInt64>(duration_cast<nanoseconds>(t.time_since_epoch()).count());
  };

  const ZtUInt64 lower = toNs(steady_clock::now());
  ZtUInt64 first = 0;
  ASSERT_EQ(ZtBase_GetTickCount(&first), ZTBASE_ERR_OK);
  const ZtUInt64 upper = toNs(steady_clock::now());
  EXPECT_GE(first, lower);
  EXPECT_LE(first, upper);

  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ZtUInt64 second = 0;
  ASSERT_EQ(ZtBase_GetTickCount(&second), ZTBASE_ERR_OK);
  double seconds = 0.0;
  ASSERT_EQ(ZtBase_GetIntervalSeconds(first, second, &seconds), ZTBASE_ERR_OK);
  // Only a lower bound, because a busy machine may wake the thread much later than asked.
  EXPECT_GE(seconds, 0.020);
}

}  // namespace
