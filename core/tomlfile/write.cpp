/*
 * Turns toml++ values into TOML text that parses back to the same values. append_entries chooses
 * the layout; for sections it recurses through append_section_body, which writes a table's plain
 * values and then its tables under headers. Every value goes through append_value, which writes
 * inline forms and hands scalars to the small appenders. Every key goes through append_key, which
 * quotes any key that is not bare.
 */
#include "tomlfile/write.h"

#include <cmath>

#include <fmt/format.h>

namespace zr::tomlfile {
namespace {

// An empty key fails here, so append_key writes it quoted.
bool is_bare_key(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void append_string(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\u{:04X}", c);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void append_float(std::string& out, double v) {
  // The sign of a NaN is written, so it reads back with the same sign bit.
  if (std::isnan(v)) {
    out += std::signbit(v) ? "-nan" : "nan";
  } else if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
  } else {
    const std::string s = fmt::format("{}", v);  // the shortest text that reads back the same
    // For example, 1.0 formats as "1" and is written 1.0, while 0.5 stays as it is.
    out += s;
    // Without a point or an exponent it would read back as an integer.
    if (s.find_first_of(".e") == std::string::npos) out += ".0";
  }
}

void append_date(std::string& out, const toml::date& d) {
  out += fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

void append_time(std::string& out, const toml::time& t) {
  out += fmt::format("{:02}:{:02}:{:02}", t.hour, t.minute, t.second);
  if (t.nanosecond != 0) {
    // The nanoseconds are written as nine zero-padded digits with trailing zeros cut, so 500000000
    // ns is written .5. A nonzero value always keeps at least one digit, so the cut never empties
    // it.
    std::string fraction = fmt::format("{:09}", t.nanosecond);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    out += '.';
    out += fraction;
  }
}

void append_date_time(std::string& out, const toml::date_time& dt) {
  append_date(out, dt.date);
  out += 'T';
  append_time(out, dt.time);
  // With no offset the value stays a local date-time. An offset of -330 minutes gives a=330 and is
  // written -05:30, and zero is written Z.
  if (dt.offset) {
    const int minutes = dt.offset->minutes;
    if (minutes == 0) {
      out += 'Z';
    } else {
      const int a = minutes < 0 ? -minutes : minutes;
      out += fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', a / 60, a % 60);
    }
  }
}

bool is_array_of_tables(const toml::node& v) {
  const toml::array* a = v.as_array();
  // An empty array is no section: as [[key]] it would write no header and the key would vanish, so
  // it stays key = [].
  return a != nullptr && !a->empty() && a->is_array_of_tables();
}

bool is_section(const toml::node& v) { return v.is_table() || is_array_of_tables(v); }

// Plain values come first because a key = value line after a header would belong to that header's
// table. `path` is the dotted header of `table`, built from keys already bare or quoted, and it is
// empty at the top level.
void append_section_body(std::string& out, const toml::table& table, const std::string& path) {
  for (auto&& [key, value] : table) {
    if (is_section(value)) continue;
    append_key(out, key.str());
    out += " = ";
    append_value(out, value);
    out += '\n';
  }
  for (auto&& [key, value] : table) {
    if (!is_section(value)) continue;
    std::string child = path;
    if (!child.empty()) child += '.';
    append_key(child, key.str());
    if (const toml::table* sub = value.as_table()) {
      out += "\n[" + child + "]\n";
      append_section_body(out, *sub, child);
    } else {
      // Each table of the array gets its own [[child]] header, in array order.
      for (const toml::node& item : *value.as_array()) {
        out += "\n[[" + child + "]]\n";
        append_section_body(out, *item.as_table(), child);
      }
    }
  }
}

}  // namespace

void append_key(std::string& out, std::string_view key) {
  if (is_bare_key(key)) {
    out += key;
  } else {
    append_string(out, key);
  }
}

void append_value(std::string& out, const toml::node& value) {
  value.visit([&](auto&& v) {
    using T = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<T, toml::table>) {
      if (v.empty()) {
        out += "{}";
        return;
      }
      out += "{ ";
      bool first = true;
      for (auto&& [key, item] : v) {
        if (!first) out += ", ";
        first = false;
        append_key(out, key.str());
        out += " = ";
        append_value(out, item);
      }
      out += " }";
    } else if constexpr (std::is_same_v<T, toml::array>) {
      if (v.empty()) {
        out += "[]";
        return;
      }
      out += "[ ";
      bool first = true;
      for (const toml::node& item : v) {
        if (!first) out += ", ";
        first = false;
        append_value(out, item);
      }
      out += " ]";
    } else if constexpr (std::is_same_v<T, toml::value<std::string>>) {
      append_string(out, v.get());
    } else if constexpr (std::is_same_v<T, toml::value<std::int64_t>>) {
      out += fmt::format("{}", v.get());
    } else if constexpr (std::is_same_v<T, toml::value<double>>) {
      append_float(out, v.get());
    } else if constexpr (std::is_same_v<T, toml::value<bool>>) {
      out += v.get() ? "true" : "false";
    } else if constexpr (std::is_same_v<T, toml::value<toml::date>>) {
      append_date(out, v.get());
    } else if constexpr (std::is_same_v<T, toml::value<toml::time>>) {
      append_time(out, v.get());
    } else if constexpr (std::is_same_v<T, toml::value<toml::date_time>>) {
      append_date_time(out, v.get());
    }
  });
}

// Inline writes each entry, tables included, as one key = value line.
void append_entries(std::string& out, const toml::table& table, Layout layout) {
  if (layout == Layout::Sections) {
    append_section_body(out, table, {});
    return;
  }
  for (auto&& [key, value] : table) {
    append_key(out, key.str());
    out += " = ";
    append_value(out, value);
    out += '\n';
  }
}

}  // namespace zr::tomlfile
