// Deadline arithmetic of the timed event wait, kept inline so it can be tested with a fixed clock.
#ifndef ZTEVENTIMPL_H
#define ZTEVENTIMPL_H

#include <sys/time.h>
#include <time.h>

#include "ZtBaseDef.h"

namespace ztbase {

constexpr long kNanosecondsPerSecond = 1000000000L;

// Absolute wall-clock deadline `milliseconds` after `now`; the nanoseconds stay below one second.
inline timespec eventDeadline(const timeval& now, ZtUInt milliseconds) {
  timespec deadline;
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(milliseconds / 1000);
  // At most 999 999 000 + 999 000 000 ns, so one carry is enough and a long cannot overflow.
  long nanoseconds = static_cast<long>(now.tv_usec) * 1000L + static_cast<long>(milliseconds % 1000) * 1000000L;
  if (nanoseconds >= kNanosecondsPerSecond) {
    nanoseconds -= kNanosecondsPerSecond;
    deadline.tv_sec += 1;
  }
  deadline.tv_nsec = nanoseconds;
  return deadline;
}

}  // namespace ztbase

#endif
