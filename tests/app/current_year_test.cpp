/*
 * Checks utc_year_of_ticks against tick counts at and around year boundaries, and that ticks from
 * before 1970 give 1970.
 */
#include "app/current_year.h"

#include <gtest/gtest.h>

using zr::app::utc_year_of_ticks;

TEST(CurrentYear, TicksToUtcYear) {
  constexpr std::int64_t k1970 = 116444736000000000;
  // A day of 86400 seconds is 864000000000 ticks, so one tick is 100 ns. k1970 is the tick count
  // at 1970-01-01.
  constexpr std::int64_t kDay = 864000000000;
  constexpr std::int64_t kTick = 1;
  struct Case {
    std::int64_t ticks;
    std::int32_t year;
  } cases[] = {
      {0, 1970},  // a clock before 1970
      {k1970 - kTick, 1970},
      {k1970, 1970},
      {k1970 + 365 * kDay - kTick, 1970},    // 1970-12-31 23:59:59.9999999
      {k1970 + 365 * kDay, 1971},            // 1971-01-01 00:00
      {k1970 + 10957 * kDay - kTick, 1999},  // the last tick of 1999
      {k1970 + 10957 * kDay, 2000},
      {k1970 + 10957 * kDay + 59 * kDay, 2000},  // 2000-02-29 (leap day)
      {k1970 + 20819 * kDay, 2027},              // 2027-01-01
      {k1970 + 20818 * kDay, 2026},              // 2026-12-31
  };
  for (const auto& c : cases) EXPECT_EQ(utc_year_of_ticks(c.ticks), c.year) << c.ticks;
}
