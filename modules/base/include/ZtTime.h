// Local calendar time, a monotonic nanosecond tick and intervals between ticks.
#ifndef ZTTIME_H
#define ZTTIME_H

#include <stdint.h>

#include "ZtBaseDef.h"

typedef struct ZtTimeInfo {
  uint16_t year;       // full year, such as 2024
  uint16_t month;      // 1 to 12
  uint16_t day;        // 1 to 31
  uint16_t dayOfWeek;  // 0 Sunday to 6 Saturday
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
} ZtTimeInfo;

ZTBASE_API ZtResult ZtBase_GetLocalTime(ZtTimeInfo* timeInfo);
ZTBASE_API ZtResult ZtBase_GetTickCount(ZtUInt64* tick);  // nanoseconds of the monotonic clock
ZTBASE_API ZtResult ZtBase_GetIntervalSeconds(ZtUInt64 begin, ZtUInt64 end, double* seconds);

#endif
