#pragma once
// The calendar year of the current date in UTC, which decides who counts as
// living in the output view.
#include <cstdint>

namespace zr::app {

// The proleptic Gregorian year of a clock reading in 100 ns ticks since
// 1601-01-01 UTC; a reading before 1970 counts as 1970.
std::int32_t utc_year_of_ticks(std::int64_t ticks);

// The year of the system clock, in UTC.
std::int32_t current_utc_year();

}  // namespace zr::app
