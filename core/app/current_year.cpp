/*
 * Turns the system clock into a UTC calendar year, by way of 100 ns ticks since 1601 and then days
 * since 1970.
 */
#include "app/current_year.h"

#include <chrono>

#include "platform/platform.h"

namespace zr::app {
namespace {

constexpr std::int64_t kTicksAt1970 = 116444736000000000;
constexpr std::int64_t kTicksPerDay = 864000000000;

}  // namespace

std::int32_t utc_year_of_ticks(std::int64_t ticks) {
  // A reading before 1970 becomes day zero, so it yields 1970.
  const std::int64_t days = ticks >= kTicksAt1970 ? (ticks - kTicksAt1970) / kTicksPerDay : 0;
  // Days to civil date; every operand is non-negative from here on.
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // Example at the 1970 epoch: days 0, z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, month
  // 1, so the year is 369 + 1600 + 1 = 1970.
  return static_cast<std::int32_t>(yoe + 400 * era + (month <= 2 ? 1 : 0));
}

std::int32_t current_utc_year() {
  const auto since_1970 = platform::utc_now().time_since_epoch();
  // Nanoseconds divided by 100 give ticks since 1970; adding kTicksAt1970 moves them to the 1601
  // base that utc_year_of_ticks takes.
  const std::int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count() / 100;
  return utc_year_of_ticks(ticks + kTicksAt1970);
}

}  // namespace zr::app
