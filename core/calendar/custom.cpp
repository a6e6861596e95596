/*
 * Reads calendar.toml from the vault folder into a CustomCalendar and keeps one calendar installed
 * for the whole process. The TOML text is parsed first, then the month, era and day lists are read
 * entry by entry against fixed field specs. Keys are visited in the order they were written, so a
 * message names the first fault in the file, with its line, column and source line. Cross-field
 * rules are checked last, by validate_custom_calendar. The installed calendar sits behind a
 * shared_mutex, and readers get their own shared_ptr to it.
 */
#include "calendar/custom.h"

#include <fmt/format.h>

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>

#include "platform/open_folder.h"
#include "platform/platform.h"
#include "text/text.h"
#include "text/utf8.h"
#include "tomlfile/parse.h"

namespace zr::calendar {
namespace {

// The file read from the vault, and the prefix of every message produced here.
constexpr std::string_view kFile = "calendar.toml";

// A fault of the format reader: its message and where it lies.
struct Fault {
  std::string message;
  toml::source_region where;
  // The key path of the faulty value, for example "month[2].days" or "era[0][1]"; it is used in
  // the message when no source position is known.
  std::string path;
};

// to_chars in fixed format gives the shortest round-trip digits with no exponent; a whole value
// gets ".0" appended, so 3.0 reads "3.0" rather than "3".
std::string float_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  std::array<char, 400> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed);
  std::string s(buf.data(), res.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string debug_quoted(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) out += fmt::format("\\u{{{:x}}}", c);
        else out.push_back(ch);
    }
  }
  out += '"';
  return out;
}

// How a value that does not fit is named in a message.
std::string found_kind(const toml::node& n) {
  if (auto* i = n.as_integer()) return fmt::format("integer `{}`", i->get());
  if (auto* f = n.as_floating_point()) return fmt::format("floating point `{}`", float_text(f->get()));
  if (auto* b = n.as_boolean()) return fmt::format("boolean `{}`", b->get() ? "true" : "false");
  if (auto* s = n.as_string()) return "string " + debug_quoted(s->get());
  if (n.is_array()) return "sequence";
  return "map";  // tables, inline tables and date-times
}

enum class FieldKind : std::uint8_t { Name, U16, I32, U8 };

struct FieldSpec {
  std::string_view key;
  FieldKind kind;
  bool required;
};

// present tells an absent optional field from a zero; text is filled only for Name fields, and
// number only for integer fields.
struct FieldValue {
  bool present = false;
  std::string text;
  std::int64_t number = 0;
};

template <std::size_t N>
struct EntrySpec {
  std::string_view struct_name;
  std::array<FieldSpec, N> fields;
};

// The field order doubles as the position order for the array form of an entry, so ["Adar", 29]
// reads as name "Adar" with 29 days.
constexpr EntrySpec<2> kMonthSpec{.struct_name = "Month",
                                  .fields = {{{.key = "name", .kind = FieldKind::Name, .required = true},
                                              {.key = "days", .kind = FieldKind::U16, .required = false}}}};
constexpr EntrySpec<2> kEraSpec{.struct_name = "Era",
                                .fields = {{{.key = "name", .kind = FieldKind::Name, .required = true},
                                            {.key = "start", .kind = FieldKind::I32, .required = true}}}};
constexpr EntrySpec<3> kDaySpec{.struct_name = "NamedDay",
                                .fields = {{{.key = "name", .kind = FieldKind::Name, .required = true},
                                            {.key = "month", .kind = FieldKind::U8, .required = true},
                                            {.key = "day", .kind = FieldKind::U8, .required = true}}}};

// Integer kinds are range-checked in 64 bits; for example, days = 70000 gives "invalid value:
// integer `70000`, expected u16". A float such as 30.0 is a type fault even though its value is
// whole.
std::expected<FieldValue, Fault> read_field(const toml::node& n, FieldKind kind, const std::string& path) {
  FieldValue v;
  v.present = true;
  if (kind == FieldKind::Name) {
    if (auto* s = n.as_string()) {
      v.text = s->get();
      return v;
    }
    return std::unexpected(Fault{fmt::format("invalid type: {}, expected a string", found_kind(n)), n.source(), path});
  }
  std::string_view expected_name;
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  switch (kind) {
    case FieldKind::U16: expected_name = "u16", hi = std::numeric_limits<std::uint16_t>::max(); break;
    case FieldKind::U8: expected_name = "u8", hi = std::numeric_limits<std::uint8_t>::max(); break;
    default:
      expected_name = "i32";
      lo = std::numeric_limits<std::int32_t>::min();
      hi = std::numeric_limits<std::int32_t>::max();
  }
  if (auto* i = n.as_integer()) {
    std::int64_t x = i->get();
    if (x < lo || x > hi)
      return std::unexpected(
          Fault{fmt::format("invalid value: integer `{}`, expected {}", x, expected_name), n.source(), path});
    v.number = x;
    return v;
  }
  return std::unexpected(
      Fault{fmt::format("invalid type: {}, expected {}", found_kind(n), expected_name), n.source(), path});
}

// Orders regions by line, then by column within a line.
bool before(const toml::source_region& a, const toml::source_region& b) {
  return a.begin.line != b.begin.line ? a.begin.line < b.begin.line : a.begin.column < b.begin.column;
}

// Reads one entry, a table with named keys or an array by position.
template <std::size_t N>
std::expected<std::array<FieldValue, N>, Fault> read_entry(const toml::node& entry, const EntrySpec<N>& shape,
                                                           const std::string& path) {
  std::array<FieldValue, N> values{};
  if (auto* tbl = entry.as_table()) {
    // Known keys in the order they were written, so the first fault in the file is named.
    std::array<std::pair<std::size_t, const toml::node*>, N> present{};
    std::size_t count = 0;
    for (std::size_t f = 0; f < N; ++f)
      if (const toml::node* n = tbl->get(shape.fields[f].key)) present[count++] = {f, n};
    std::sort(present.begin(), present.begin() + count,
              [](const auto& a, const auto& b) { return before(a.second->source(), b.second->source()); });
    for (std::size_t k = 0; k < count; ++k) {
      auto [f, n] = present[k];
      auto v = read_field(*n, shape.fields[f].kind, path + "." + std::string(shape.fields[f].key));
      if (!v) return std::unexpected(std::move(v.error()));
      values[f] = std::move(*v);
    }
    // Required fields are checked only after every present field has been read, so a bad value is
    // reported before a missing field. A missing field is reported at the entry's own position.
    for (std::size_t f = 0; f < N; ++f)
      if (shape.fields[f].required && !values[f].present)
        return std::unexpected(Fault{fmt::format("missing field `{}`", shape.fields[f].key), entry.source(), path});
    return values;
  }
  // Elements are read by position up to N and any extra elements are ignored. A short array is
  // accepted only if the missing positions are optional: ["Adar"] gets the default days, but an
  // era ["Exile"] gives "invalid length 1, expected struct Era with 2 elements".
  if (auto* arr = entry.as_array()) {
    for (std::size_t f = 0; f < N; ++f) {
      if (f >= arr->size()) {
        if (!shape.fields[f].required) continue;
        return std::unexpected(Fault{
            fmt::format("invalid length {}, expected struct {} with {} elements", arr->size(), shape.struct_name, N),
            entry.source(), path});
      }
      auto v = read_field(*arr->get(f), shape.fields[f].kind, fmt::format("{}[{}]", path, f));
      if (!v) return std::unexpected(std::move(v.error()));
      values[f] = std::move(*v);
    }
    return values;
  }
  return std::unexpected(Fault{
      fmt::format("invalid type: {}, expected struct {}", found_kind(entry), shape.struct_name), entry.source(), path});
}

// Reads every entry of one list key into `out`.
template <std::size_t N, class T, class Make>
std::expected<void, Fault> read_list(const toml::node& list, std::string_view key, const EntrySpec<N>& shape,
                                     std::vector<T>& out, Make make) {
  // The path of each entry is "key[i]"; the first faulty entry stops the whole list.
  const toml::array* arr = list.as_array();
  if (!arr)
    return std::unexpected(
        Fault{fmt::format("invalid type: {}, expected a sequence", found_kind(list)), list.source(), std::string(key)});
  out.reserve(arr->size());
  for (std::size_t i = 0; i < arr->size(); ++i) {
    auto values = read_entry(*arr->get(i), shape, fmt::format("{}[{}]", key, i));
    if (!values) return std::unexpected(std::move(values.error()));
    out.push_back(make(*values));
  }
  return {};
}

// Only the three keys month, era and day are looked up, so other top-level keys are ignored, and
// each list is read in the order it appears in the file.
std::expected<CustomCalendar, Fault> read_calendar(const toml::table& root) {
  CustomCalendar cal;
  // List keys in the order they were written.
  struct Key {
    std::string_view name;
    const toml::node* node;
  };
  std::array<Key, 3> keys{};
  std::size_t count = 0;
  for (std::string_view name : {"month", "era", "day"})
    if (const toml::node* n = root.get(name)) keys[count++] = {name, n};
  std::sort(keys.begin(), keys.begin() + count,
            [](const Key& a, const Key& b) { return before(a.node->source(), b.node->source()); });
  for (std::size_t k = 0; k < count; ++k) {
    const auto& [name, node] = keys[k];
    std::expected<void, Fault> r;
    if (name == "month") {
      r = read_list(*node, name, kMonthSpec, cal.month, [](auto& v) {
        // When days is absent the month has 30 days. The casts cannot truncate because read_field
        // has already range-checked each number.
        return Month{std::move(v[0].text), v[1].present ? static_cast<std::uint16_t>(v[1].number) : std::uint16_t{30}};
      });
    } else if (name == "era") {
      r = read_list(*node, name, kEraSpec, cal.era, [](auto& v) {
        return Era{std::move(v[0].text), static_cast<std::int32_t>(v[1].number)};
      });
    } else {
      r = read_list(*node, name, kDaySpec, cal.day, [](auto& v) {
        return NamedDay{std::move(v[0].text), static_cast<std::uint8_t>(v[1].number),
                        static_cast<std::uint8_t>(v[2].number)};
      });
    }
    if (!r) return std::unexpected(std::move(r.error()));
  }
  return cal;
}

// Lines are counted from 1. A line past the end of the text gives an empty view, and a trailing \r
// is dropped so CRLF files show cleanly.
std::string_view line_of(std::string_view text, std::uint32_t line) {
  std::size_t start = 0;
  for (std::uint32_t l = 1; l < line; ++l) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  std::size_t end = text.find('\n', start);
  std::string_view s = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (s.ends_with('\r')) s.remove_suffix(1);
  return s;
}

// "calendar.toml line L, column C: message" and the text of that line, or
// the key path when no position is known.
std::string render(std::string_view text, std::string_view message, const toml::source_region& where,
                   std::string_view path) {
  // A line of 0 means the fault has no known position, so the key path is named instead of a line.
  if (where.begin.line == 0) {
    if (path.empty()) return fmt::format("{}: {}", kFile, message);
    return fmt::format("{}: {} for key `{}`", kFile, message, path);
  }
  return fmt::format("{} line {}, column {}: {}\n    {}", kFile, where.begin.line, where.begin.column, message,
                     line_of(text, where.begin.line));
}

// A unique lock is taken only to swap in a calendar; readers take a shared lock just long enough
// to copy the pointer.
std::shared_mutex g_calendar_lock;
std::shared_ptr<const CustomCalendar> g_calendar;

}  // namespace

// The checks run in a fixed order: blank names, named days without months, months with zero days,
// then each named day's month and day. For example, a day with month = 2 and day = 31, where the
// second month has 30 days, gives "falls on day 31 but … has 30 days".
std::expected<void, std::string> validate_custom_calendar(const CustomCalendar& cal) {
  auto blank = [](const auto& items) {
    return std::ranges::any_of(items, [](const auto& x) { return text::is_blank(x.name); });
  };
  if (blank(cal.month) || blank(cal.era) || blank(cal.day))
    return std::unexpected(std::string("calendar.toml: empty month/era/day name"));
  if (!cal.day.empty() && cal.month.empty())
    return std::unexpected(std::string("calendar.toml: named days need months"));
  for (const Month& m : cal.month)
    if (m.days == 0) return std::unexpected(fmt::format("calendar.toml: month \"{}\" has 0 days", m.name));
  for (const NamedDay& d : cal.day) {
    // A day's month is 1-based, so 0, or any number above the month count, is out of range.
    if (d.month < 1 || d.month > cal.month.size())
      return std::unexpected(
          fmt::format("calendar.toml: \"{}\" names month {} of {}", d.name, d.month, cal.month.size()));
    const Month& m = cal.month[d.month - 1];
    if (d.day < 1 || d.day > m.days)
      return std::unexpected(
          fmt::format("calendar.toml: \"{}\" falls on day {} but {} has {} days", d.name, d.day, m.name, m.days));
  }
  return {};
}

std::expected<CustomCalendar, std::string> parse_custom_calendar(std::string_view toml_text) {
  auto root = tomlfile::parse(toml_text, kFile);
  // Parse errors carry a position from the TOML reader but no key path.
  if (!root) return std::unexpected(render(toml_text, root.error().description, root.error().where, {}));
  auto cal = read_calendar(*root);
  if (!cal) return std::unexpected(render(toml_text, cal.error().message, cal.error().where, cal.error().path));
  // Validation messages carry no position, only the names and numbers involved.
  if (auto ok = validate_custom_calendar(*cal); !ok) return std::unexpected(std::move(ok.error()));
  return std::move(*cal);
}

std::expected<std::optional<CustomCalendar>, std::string> load_custom_calendar(const platform::OpenFolder& vault) {
  auto bytes = platform::read_file(vault, kFile);
  // A missing or unreadable file, or bytes that are not UTF-8, means no calendar rather than an
  // error; only parse and validation failures are reported.
  if (!bytes || !text::utf8::is_valid(*bytes)) return std::optional<CustomCalendar>{};
  auto cal = parse_custom_calendar(*bytes);
  if (!cal) return std::unexpected(std::move(cal.error()));
  return std::optional<CustomCalendar>(std::move(*cal));
}

void install_custom_calendar(std::optional<CustomCalendar> calendar) {
  std::shared_ptr<const CustomCalendar> next;
  // A nullopt installs an empty pointer, which removes any calendar installed before.
  if (calendar) next = std::make_shared<const CustomCalendar>(std::move(*calendar));
  {
    std::unique_lock lock(g_calendar_lock);
    g_calendar.swap(next);
  }
  // `next` now holds the calendar that was installed before; it is freed here,
  // outside the lock, unless someone else still holds it.
}

// The caller's copy of the pointer keeps that calendar alive even if another calendar is installed
// while it is still in use.
std::shared_ptr<const CustomCalendar> installed_custom_calendar() {
  std::shared_lock lock(g_calendar_lock);
  return g_calendar;
}

}  // namespace zr::calendar
