#pragma once
// The year of a free-text date, and the process-wide hook through which
// every reader takes it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zr::dates {

// A plain function from a date text to its optional year.
using YearOfDateFn = std::optional<std::int32_t> (*)(std::string_view);

// The first white-space token that is a dual year ("1700/01", "1799/0",
// "1700/1701") gives the later year; otherwise the first run of exactly four
// ASCII digits; otherwise none. Never fails.
std::optional<std::int32_t> year_of_date(std::string_view date);

// Stores `fn` in the set-once `year_of_date_hook`. Only the first call takes
// effect; later calls are ignored.
void set_year_of_date_hook(YearOfDateFn fn);

// The function held in the hook, else `year_of_date` itself.
YearOfDateFn year_of_date_hook();

// The year of a date text through the hook; what every reader calls.
std::optional<std::int32_t> hooked_year_of_date(std::string_view date);

}  // namespace zr::dates
