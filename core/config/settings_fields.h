#pragma once
// The one way every settings record is read: field readers for single
// values, and the table and array forms of a record. Internal to the module.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "config/config.h"

namespace zr::config::detail {

// The key under which a date-time stands when it is read as a table.
inline constexpr std::string_view kDatetimeKey = "$__toml_private_datetime";

ConfigError fail(std::string message);
ConfigError wrong_kind(const toml::node& value, std::string_view expected);
// Puts the key in front of an error from its value.
ConfigError under_key(std::string_view key, ConfigError error);

bool is_datetime(const toml::node& value);
// A date-time in TOML's text form: "T" between date and time, seconds always,
// fractions without trailing zeros, "Z" or "+hh:mm" for the offset.
std::string datetime_text(const toml::node& value);

ConfigResult<std::string> read_text(const toml::node& value);
ConfigResult<std::filesystem::path> read_path(const toml::node& value);
ConfigResult<bool> read_bool(const toml::node& value);
ConfigResult<std::uint32_t> read_u32(const toml::node& value);
ConfigResult<std::uint64_t> read_u64(const toml::node& value);
// A float or an integer, rounded to the nearest single-precision value.
ConfigResult<float> read_f32(const toml::node& value);
// A table of strings; a date-time gives its single entry.
ConfigResult<TextMap> read_text_map(const toml::node& value);

// Rounds like an IEEE conversion: beyond the range to the infinity of the
// sign, NaN keeps its sign.
float to_f32(double value);

struct Field {
  std::string_view key;
  bool required = false;
  std::function<ConfigResult<void>(const toml::node&)> read;
};

// A field whose reader's value is stored in `target`.
template <class Target, class Reader>
Field field(std::string_view key, bool required, Target& target, Reader reader) {
  return Field{key, required, [&target, reader](const toml::node& value) -> ConfigResult<void> {
                 auto read = reader(value);
                 if (!read) return std::unexpected(std::move(read.error()));
                 target = std::move(*read);
                 return {};
               }};
}

// The record once its fields are read, or the error that stopped them.
template <class T>
ConfigResult<T> with_fields(ConfigResult<void> fields_read, T&& record) {
  if (!fields_read) return std::unexpected(std::move(fields_read.error()));
  return std::forward<T>(record);
}

// Table form: declared keys go to their readers, others are passed over;
// afterwards a missing required key rejects.
ConfigResult<void> read_table_fields(const toml::table& table, std::span<const Field> fields);
// Array form: elements by position; surplus elements are left unread.
ConfigResult<void> read_array_fields(const toml::array& array, std::span<const Field> fields);
// A table (or date-time) in the table form, an array in the array form;
// anything else is rejected.
ConfigResult<void> read_record(const toml::node& value, std::span<const Field> fields, std::string_view record);

}  // namespace zr::config::detail
