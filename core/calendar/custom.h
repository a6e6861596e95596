#pragma once
// The vault's own calendar (`calendar.toml`): named months, eras and named
// days, and the process-wide installed calendar.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/open_folder.h"

namespace zr::calendar {

struct Month {
  std::string name;         // as written
  std::uint16_t days = 30;  // at least 1 in a valid calendar
  friend bool operator==(const Month&, const Month&) = default;
};

struct Era {
  std::string name;
  std::int32_t start = 0;  // year the era starts
  friend bool operator==(const Era&, const Era&) = default;
};

struct NamedDay {
  std::string name;
  std::uint8_t month = 0;  // number of its month, from 1
  std::uint8_t day = 0;    // day within that month, from 1
  friend bool operator==(const NamedDay&, const NamedDay&) = default;
};

struct CustomCalendar {
  std::vector<Month> month;  // a month's number is its position from 1
  std::vector<Era> era;
  std::vector<NamedDay> day;
  friend bool operator==(const CustomCalendar&, const CustomCalendar&) = default;
};

// Reads `calendar.toml` of the vault folder, held open. No calendar when the
// file cannot be read or is not UTF-8; an error text when it is not TOML,
// does not fit the format or breaks a rule of `validate_custom_calendar`.
std::expected<std::optional<CustomCalendar>, std::string> load_custom_calendar(const platform::OpenFolder& vault);

// The same for the text of the file: parsed, read and checked.
std::expected<CustomCalendar, std::string> parse_custom_calendar(std::string_view toml_text);

// Success, or the message of the first rule that fails.
std::expected<void, std::string> validate_custom_calendar(const CustomCalendar& calendar);

// Replaces the process-wide calendar (none when absent).
void install_custom_calendar(std::optional<CustomCalendar> calendar);

// The installed calendar, shared; null before any installation or after
// installing none.
std::shared_ptr<const CustomCalendar> installed_custom_calendar();

}  // namespace zr::calendar
