#pragma once
// A TOML writer whose text reads back equal to the values it was given:
// keys bare only when they are bare keys, strings always basic strings with
// escapes, floats in the shortest form that reads back the same.
#include <string>
#include <string_view>

#include <toml++/toml.h>

namespace zr::tomlfile {

// The key as TOML writes it: bare (letters, digits, "_" and "-", at least
// one) or quoted.
void append_key(std::string& out, std::string_view key);

// A value in its inline form: tables as inline tables, arrays inline.
void append_value(std::string& out, const toml::node& value);

// How the entries of a top-level table are laid out.
enum class Layout {
  // Each plain value as a "key = value" line (in the table's key order),
  // then each table as a [section] and each array of tables as [[sections]],
  // nested sections after their parent's lines.
  Sections,
  // Every entry as one "key = value" line, tables inline. A header counts
  // twice towards the nesting bound, so a table nested near the bound that
  // was read from dotted keys reads back only in this form.
  Inline,
};

// The entries of a top-level table. Depth follows the value; parsed values
// are bounded by kMaxNesting.
void append_entries(std::string& out, const toml::table& table, Layout layout = Layout::Sections);

}  // namespace zr::tomlfile
