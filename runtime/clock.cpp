/*
 * Turns the wall time, real or replaced, into the local calendar day as zero-padded text.
 */
#include "runtime/clock.h"

#include <cstdio>

namespace velk {

std::string Clock::localDateText() const {
  std::time_t t = wallTime();
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

}  // namespace velk
