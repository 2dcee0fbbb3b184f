// Local calendar time, the monotonic nanosecond tick and intervals between two ticks.
#include "ZtTime.h"

#include <sys/time.h>
#include <time.h>

namespace {
// Provides wall-clock calendar fields and a separate monotonic tick in nanoseconds. Two ticks go
// to the interval function, which turns their difference into seconds; this constant scales both
// directions and must match the tick's unit.
constexpr ZtUInt64 kNanosecondsPerSecond = 1000000000ULL;
}

ZtResult ZtBase_GetLocalTime(ZtTimeInfo* timeInfo) {
  if (!timeInfo) return ZTBASE_ERR_INVALIDARG;
  timeval now;
  if (gettimeofday(&now, nullptr) != 0) return ZTBASE_ERR_FAIL;
  // The reentrant form: several threads may ask for the time at once.
  tm local;
  const time_t seconds = now.tv_sec;
  if (!localtime_r(&seconds, &local)) return ZTBASE_ERR_FAIL;
  // The system counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The
  // weekday is passed on unshifted, with Sunday as 0.
  timeInfo->year = static_cast<uint16_t>(local.tm_year + 1900);
  timeInfo->month = static_cast<uint16_t>(local.tm_mon + 1);
  timeInfo->day = static_cast<uint16_t>(local.tm_mday);
  timeInfo->dayOfWeek = static_cast<uint16_t>(local.tm_wday);
  timeInfo->hour = static_cast<uint16_t>(local.tm_hour);
  timeInfo->minute = static_cast<uint16_t>(local.tm_min);
  timeInfo->second = static_cast<uint16_t>(local.tm_sec);
  // Truncates, so 999999 microseconds give 999, never 1000.
  timeInfo->milliseconds = static_cast<uint16_t>(now.tv_usec / 1000);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetTickCount(ZtUInt64* tick) {
  if (!tick) return ZTBASE_ERR_INVALIDARG;
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return ZTBASE_ERR_FAIL;
  *tick = static_cast<ZtUInt64>(now.tv_sec) * kNanosecondsPerSecond + static_cast<ZtUInt64>(now.tv_nsec);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetIntervalSeconds(ZtUInt64 begin, ZtUInt64 end, double* seconds) {
  // An earlier end is refused because the unsigned subtraction would wrap; equal ticks give 0.
  if (end < begin || !seconds) return ZTBASE_ERR_INVALIDARG;
  *seconds = static_cast<double>(end - begin) / static_cast<double>(kNanosecondsPerSecond);
  return ZTBASE_ERR_OK;
}
