/*
 * Turns TOML nodes into typed settings values and reports each failure as a ConfigError message
 * such as "invalid type: integer, expected a string". Single-value readers return a ConfigResult,
 * and a Field pairs a key and a required flag with a reader closure. read_record picks the table
 * form, which matches fields by key name, or the array form, which matches them by position. Both
 * forms mark the fields they read in a seen vector and finish with check_required, and an error
 * from a field gets its key put in front by under_key. Date-times are rendered as TOML text so
 * that read_text_map can return one as a single kDatetimeKey entry.
 */
#include "config/settings_fields.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace zr::config::detail {
namespace {

// Date, time and date-time nodes share one name, and a none node falls through the switch to
// "nothing".
std::string_view kind_name(const toml::node& value) {
  switch (value.type()) {
    case toml::node_type::table: return "table";
    case toml::node_type::array: return "array";
    case toml::node_type::string: return "string";
    case toml::node_type::integer: return "integer";
    case toml::node_type::floating_point: return "float";
    case toml::node_type::boolean: return "boolean";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time: return "date-time";
    case toml::node_type::none: break;
  }
  return "nothing";
}

// Each part is zero-padded to a fixed width, so year 987, month 3, day 7 gives "0987-03-07".
std::string date_text(const toml::date& d) { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }

std::string time_text(const toml::time& t) {
  std::string out = fmt::format("{:02}:{:02}:{:02}", t.hour, t.minute, t.second);
  // The fraction is added only when it is nonzero. Because some digit is then nonzero,
  // find_last_not_of never returns npos here. For example, 120000000 ns formats as "120000000", is
  // cut to "12" and gives ".12".
  if (t.nanosecond != 0) {
    std::string fraction = fmt::format("{:09}", t.nanosecond);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    out += "." + fraction;
  }
  return out;
}

std::string offset_text(const toml::time_offset& offset) {
  // A zero offset is written as "Z" rather than "+00:00".
  if (offset.minutes == 0) return "Z";
  int minutes = offset.minutes;
  char sign = minutes < 0 ? '-' : '+';
  // The sign is taken before the value is made positive, so -330 minutes gives "-05:30" (330 / 60
  // = 5, 330 % 60 = 30).
  if (minutes < 0) minutes = -minutes;
  return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

}  // namespace

ConfigError fail(std::string message) { return ConfigError{std::move(message)}; }

ConfigError wrong_kind(const toml::node& value, std::string_view expected) {
  return fail(fmt::format("invalid type: {}, expected {}", kind_name(value), expected));
}

// With key "name", an error "invalid type: integer, expected a string" becomes "name: invalid
// type: integer, expected a string".
ConfigError under_key(std::string_view key, ConfigError error) {
  return fail(fmt::format("{}: {}", key, error.message));
}

bool is_datetime(const toml::node& value) { return value.is_date() || value.is_time() || value.is_date_time(); }

// Tries the three date-time forms in turn and returns an empty string for any other node, so
// callers test is_datetime first. The offset is appended only when a date-time carries one.
std::string datetime_text(const toml::node& value) {
  if (const auto* d = value.as_date()) return date_text(d->get());
  if (const auto* t = value.as_time()) return time_text(t->get());
  if (const auto* dt = value.as_date_time()) {
    const toml::date_time& v = dt->get();
    std::string out = date_text(v.date) + "T" + time_text(v.time);
    if (v.offset) out += offset_text(*v.offset);
    return out;
  }
  return {};
}

ConfigResult<std::string> read_text(const toml::node& value) {
  if (const auto* s = value.as_string()) return s->get();
  return std::unexpected(wrong_kind(value, "a string"));
}

ConfigResult<std::filesystem::path> read_path(const toml::node& value) {
  if (const auto* s = value.as_string()) return std::filesystem::path(s->get());
  return std::unexpected(wrong_kind(value, "a path string"));
}

ConfigResult<bool> read_bool(const toml::node& value) {
  if (const auto* b = value.as_boolean()) return b->get();
  return std::unexpected(wrong_kind(value, "a boolean"));
}

ConfigResult<std::uint32_t> read_u32(const toml::node& value) {
  const auto* i = value.as_integer();
  if (i == nullptr) return std::unexpected(wrong_kind(value, "an unsigned 32-bit integer"));
  std::int64_t v = i->get();
  // TOML integers arrive as int64, so the range is checked before narrowing. -1 and 4294967296 are
  // rejected, while 4294967295 is accepted.
  if (v < 0 || v > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
    return std::unexpected(fail(fmt::format("invalid value: {}, expected an unsigned 32-bit integer", v)));
  }
  return static_cast<std::uint32_t>(v);
}

ConfigResult<std::uint64_t> read_u64(const toml::node& value) {
  const auto* i = value.as_integer();
  if (i == nullptr) return std::unexpected(wrong_kind(value, "an unsigned integer"));
  // Only negative values are rejected, because every non-negative int64 fits in uint64. The
  // largest value accepted is therefore 2^63-1.
  if (i->get() < 0)
    return std::unexpected(fail(fmt::format("invalid value: {}, expected an unsigned integer", i->get())));
  return static_cast<std::uint64_t>(i->get());
}

float to_f32(double value) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // A NaN is rebuilt as a float quiet NaN with the sign of the input.
  if (std::isnan(value)) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    return std::signbit(value) ? -nan : nan;
  }
  // Halfway between the largest float and 2^128 rounds to even, that is up.
  constexpr double overflow = 0x1.ffffffp127;
  // In C++, casting a double outside float's range is undefined, so large magnitudes are mapped to
  // infinity here and only the rest reach the cast.
  if (std::fabs(value) >= overflow) return std::signbit(value) ? -inf : inf;
  return static_cast<float>(value);
}

ConfigResult<float> read_f32(const toml::node& value) {
  if (const auto* f = value.as_floating_point()) return to_f32(f->get());
  // Integers are accepted too and round to the nearest float, so 16777217 becomes 16777216. No
  // int64 exceeds float's range.
  if (const auto* i = value.as_integer()) return static_cast<float>(i->get());
  return std::unexpected(wrong_kind(value, "a float"));
}

ConfigResult<TextMap> read_text_map(const toml::node& value) {
  // A date-time becomes a one-entry map under kDatetimeKey, holding its TOML text.
  if (is_datetime(value)) return TextMap{{std::string(kDatetimeKey), datetime_text(value)}};
  const auto* table = value.as_table();
  if (table == nullptr) return std::unexpected(wrong_kind(value, "a map"));
  TextMap map;
  // Every entry must be a string. The first entry that is not stops the read, with its key in
  // front of the error.
  for (const auto& [key, entry] : *table) {
    const auto* s = entry.as_string();
    if (s == nullptr) return std::unexpected(under_key(key.str(), wrong_kind(entry, "a string")));
    map.insert_or_assign(std::string(key.str()), s->get());
  }
  return map;
}

namespace {

// Reports the first required field, in declaration order, that was not seen. `seen` must have one
// flag per field.
ConfigResult<void> check_required(std::span<const Field> fields, const std::vector<bool>& seen) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].required && !seen[k]) return std::unexpected(fail(fmt::format("missing field `{}`", fields[k].key)));
  }
  return {};
}

}  // namespace

ConfigResult<void> read_table_fields(const toml::table& table, std::span<const Field> fields) {
  std::vector<bool> seen(fields.size(), false);
  // Each key is matched against the fields by a linear search, and keys that no field declares are
  // skipped. When two fields share a key, only the first one reads it. A failing reader stops the
  // whole read, and targets written by earlier fields keep their new values.
  for (const auto& [key, value] : table) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (fields[k].key != key.str()) continue;
      if (auto read = fields[k].read(value); !read)
        return std::unexpected(under_key(key.str(), std::move(read.error())));
      seen[k] = true;
      break;
    }
  }
  return check_required(fields, seen);
}

ConfigResult<void> read_array_fields(const toml::array& array, std::span<const Field> fields) {
  std::vector<bool> seen(fields.size(), false);
  // Stops at the shorter of the two, leaving surplus elements unread. With three fields and a
  // two-element array, a required third field gives "missing field `<key>`".
  for (std::size_t k = 0; k < fields.size() && k < array.size(); ++k) {
    if (auto read = fields[k].read(array[k]); !read)
      return std::unexpected(under_key(fields[k].key, std::move(read.error())));
    seen[k] = true;
  }
  return check_required(fields, seen);
}

ConfigResult<void> read_record(const toml::node& value, std::span<const Field> fields, std::string_view record) {
  if (const auto* table = value.as_table()) return read_table_fields(*table, fields);
  if (const auto* array = value.as_array()) return read_array_fields(*array, fields);
  // A date-time is a table whose one key no record declares.
  if (is_datetime(value)) return check_required(fields, std::vector<bool>(fields.size(), false));
  // With record "Vault", a string node gives "invalid type: string, expected struct Vault".
  return std::unexpected(wrong_kind(value, fmt::format("struct {}", record)));
}

}  // namespace zr::config::detail
