/*
 * Turns a parsed JSON value into the gazetteer's records. read_places_json parses the text with
 * parse_json, finds the entries object and hands it to read_gazetteer_entries. Each record goes
 * through read_struct and read_record, which accept the object or array form and call a lambda
 * that maps a field index to a small reader and passes its result to store. Each reader returns a
 * JsonResult, and the first error travels up unchanged, so a message names only the innermost
 * fault. A field's position in its name table is its case number in the lambda.
 */
#include "places/places_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "yaml/field_table.h"

namespace zr::places {
namespace {

using Kind = JsonValue::Kind;

// Both integer kinds read as "an integer", so a message never shows which of the two the reader
// chose.
std::string_view kind_word(const JsonValue& v) {
  switch (v.kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "a boolean";
    case Kind::Signed:
    case Kind::Unsigned: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "a value";
}

// For example "invalid type: a string, expected a number".
std::unexpected<std::string> invalid_type(const JsonValue& v, std::string_view expected) {
  return std::unexpected(fmt::format("invalid type: {}, expected {}", kind_word(v), expected));
}

using yaml::store;

JsonResult<std::string> read_text(const JsonValue& v) {
  if (v.kind != Kind::String) return invalid_type(v, "a string");
  return v.text;
}

JsonResult<std::optional<std::string>> read_optional_text(const JsonValue& v) {
  if (v.kind == Kind::Null) return std::optional<std::string>{};
  if (v.kind != Kind::String) return invalid_type(v, "a string or null");
  return std::optional<std::string>{v.text};
}

// Any number, taken as a 64-bit float (the reader refuses one beyond range).
JsonResult<double> read_f64(const JsonValue& v) {
  switch (v.kind) {
    // Integers beyond 2^53 in magnitude round to a nearby double, so 9007199254740993 becomes
    // 9007199254740992.
    case Kind::Signed: return static_cast<double>(v.signed_number);
    case Kind::Unsigned: return static_cast<double>(v.unsigned_number);
    case Kind::Float: return v.float_number;
    default: return invalid_type(v, "a number");
  }
}

// Null, or an integer written without fraction or exponent that fits 32 bits.
JsonResult<std::optional<std::int32_t>> read_year(const JsonValue& v) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (v.kind == Kind::Null) return std::optional<std::int32_t>{};
  // Signed values are checked against both bounds. Unsigned ones only need the upper bound, since
  // the reader makes them only for non-negatives. 2147483648 is Unsigned above kMax and gives
  // "year out of range", while 1999.0 is Float and gets the invalid-type message.
  if (v.kind == Kind::Signed && v.signed_number >= kMin && v.signed_number <= kMax) {
    return std::optional<std::int32_t>{static_cast<std::int32_t>(v.signed_number)};
  }
  if (v.kind == Kind::Unsigned && v.unsigned_number <= static_cast<std::uint64_t>(kMax)) {
    return std::optional<std::int32_t>{static_cast<std::int32_t>(v.unsigned_number)};
  }
  if (v.kind == Kind::Signed || v.kind == Kind::Unsigned) return std::unexpected(std::string("year out of range"));
  return invalid_type(v, "a whole year or null");
}

// One record in object or array form. The object form needs the first
// `required` fields; the array form holds `array_min` up to all fields.
// `field(i, value)` reads field i.
template <class Field>
JsonResult<void> read_record(const JsonValue& v, std::string_view record, std::span<const std::string_view> names,
                             std::size_t required, std::size_t array_min, Field&& field) {
  if (v.kind == Kind::Object) {
    // Eight slots; the longest name table here has six. Fields are read in written order, an
    // unknown key is skipped, and a known key seen a second time fails before its value is read
    // again.
    std::array<bool, 8> seen{};
    for (const JsonMember& m : v.members) {
      const auto it = std::ranges::find(names, m.key);
      if (it == names.end()) continue;
      const auto i = static_cast<std::size_t>(it - names.begin());
      if (seen[i]) return std::unexpected(fmt::format("duplicate field `{}`", m.key));
      seen[i] = true;
      if (auto r = field(i, m.value); !r) return r;
    }
    // Only the first `required` names must appear: PlaceCoord passes 3, so lat, lon and source are
    // needed and the three texts may be left out.
    for (std::size_t i = 0; i < required; ++i) {
      if (!seen[i]) return std::unexpected(fmt::format("missing field `{}`", names[i]));
    }
    return {};
  }
  if (v.kind == Kind::Array) {
    // A PlaceCoord array of 4 items sets lat, lon, source and display_name; one of 2 items fails
    // with "invalid length 2, expected struct PlaceCoord with 3 to 6 elements".
    if (v.items.size() < array_min || v.items.size() > names.size()) {
      return std::unexpected(fmt::format("invalid length {}, expected {} with {} to {} elements", v.items.size(),
                                         record, array_min, names.size()));
    }
    for (std::size_t i = 0; i < v.items.size(); ++i) {
      if (auto r = field(i, v.items[i]); !r) return r;
    }
    return {};
  }
  return invalid_type(v, record);
}

// A record of type T in either form; `field(record, i, value)` reads field i.
template <class T, class Field>
JsonResult<T> read_struct(const JsonValue& v, std::string_view record, std::span<const std::string_view> names,
                          std::size_t required, std::size_t array_min, Field&& field) {
  // Fields not given keep T's defaults: no coord, empty lists, absent texts.
  T out;
  auto read = read_record(v, record, names, required, array_min,
                          [&](std::size_t i, const JsonValue& x) { return field(out, i, x); });
  if (!read) return std::unexpected(std::move(read).error());
  return out;
}

// Each table's order is both the array form's element order and the case numbers of its reader's
// switch; reorder one and the other must follow.
constexpr std::string_view kEntryFields[] = {"raw_first_seen", "coord", "historical_names", "admin", "hierarchy"};
constexpr std::string_view kCoordFields[] = {"lat", "lon", "source", "display_name", "region", "country"};
constexpr std::string_view kHierarchyFields[] = {"county", "region", "country", "parish"};
constexpr std::string_view kHistoricalFields[] = {"name", "from", "to"};
// In the order of CoordSource.
constexpr auto kSourceWords = std::to_array<std::string_view>({"manual", "geonames", "online", "guessed"});
// identify_coord_source turns a word's position into the enum value, so the list must match
// CoordSource in count and order.
static_assert(kSourceWords.size() == kCoordSourceCount, "one word per CoordSource");

JsonResult<GazetteerEntry> read_gazetteer_entry(const JsonValue& v) {
  // Only raw_first_seen is required, and an array needs at least it; the default branch is index
  // 4, hierarchy.
  return read_struct<GazetteerEntry>(v, "struct GazetteerEntry", kEntryFields, 1, 1,
                                     [](GazetteerEntry& e, std::size_t field, const JsonValue& x) -> JsonResult<void> {
                                       switch (field) {
                                         case 0: return store(e.raw_first_seen, read_text(x));
                                         case 1: return store(e.coord, read_place_coord(x));
                                         case 2: return store(e.historical_names, read_historical_names_json(x));
                                         case 3: return store(e.admin, read_admin_list(x));
                                         default: return store(e.hierarchy, read_place_hierarchy(x));
                                       }
                                     });
}

JsonResult<HistoricalName> read_historical_name_json(const JsonValue& v) {
  // Only name is required: ["X"] and {"name": "X"} both give a name with no years.
  return read_struct<HistoricalName>(v, "struct HistoricalName", kHistoricalFields, 1, 1,
                                     [](HistoricalName& h, std::size_t field, const JsonValue& x) -> JsonResult<void> {
                                       switch (field) {
                                         case 0: return store(h.name, read_text(x));
                                         case 1: return store(h.from, read_year(x));
                                         default: return store(h.to, read_year(x));
                                       }
                                     });
}

}  // namespace

JsonResult<PlaceEntries> read_places_json(std::string_view text) {
  auto doc = parse_json(text);
  if (!doc) return std::unexpected(std::move(doc).error());
  // The array form must hold exactly one element, the entries object itself.
  if (doc->kind == Kind::Array) {
    if (doc->items.size() != 1) {
      return std::unexpected(
          fmt::format("invalid length {}, expected struct Gazetteer with 1 element", doc->items.size()));
    }
    return read_gazetteer_entries(doc->items.front());
  }
  if (doc->kind != Kind::Object) return invalid_type(*doc, "struct Gazetteer");
  const JsonValue* entries = nullptr;
  // Every member is scanned, so a second `entries` is refused even after the first was found;
  // other keys are passed over.
  for (const JsonMember& m : doc->members) {
    if (m.key != "entries") continue;
    if (entries) return std::unexpected(std::string("duplicate field `entries`"));
    entries = &m.value;
  }
  if (!entries) return std::unexpected(std::string("missing field `entries`"));
  return read_gazetteer_entries(*entries);
}

JsonResult<PlaceEntries> read_gazetteer_entries(const JsonValue& value) {
  if (value.kind != Kind::Object) return invalid_type(value, "a map of place entries");
  PlaceEntries out;
  out.reserve(value.members.size());
  for (const JsonMember& m : value.members) {
    auto entry = read_gazetteer_entry(m.value);
    if (!entry) return std::unexpected(std::move(entry).error());
    // An entry is stored only once it has read without fault; a later entry with the same id
    // replaces the earlier one.
    out.insert_or_assign(m.key, std::move(*entry));
  }
  return out;
}

JsonResult<std::optional<PlaceCoord>> read_place_coord(const JsonValue& value) {
  // Null means no coordinate; any other value must be a full PlaceCoord record.
  if (value.kind == Kind::Null) return std::optional<PlaceCoord>{};
  auto coord = read_struct<PlaceCoord>(value, "struct PlaceCoord", kCoordFields, 3, 3,
                                       [](PlaceCoord& c, std::size_t field, const JsonValue& x) -> JsonResult<void> {
                                         switch (field) {
                                           case 0: return store(c.lat, read_f64(x));
                                           case 1: return store(c.lon, read_f64(x));
                                           case 2: return store(c.source, read_coord_source(x));
                                           case 3: return store(c.display_name, read_optional_text(x));
                                           case 4: return store(c.region, read_optional_text(x));
                                           default: return store(c.country, read_optional_text(x));
                                         }
                                       });
  if (!coord) return std::unexpected(std::move(coord).error());
  return std::optional<PlaceCoord>{std::move(*coord)};
}

// Case-sensitive and untrimmed: "online" is at index 2 and gives Online, while "Online" gives
// none.
std::optional<CoordSource> identify_coord_source(std::string_view word) {
  const auto it = std::ranges::find(kSourceWords, word);
  if (it == kSourceWords.end()) return std::nullopt;
  return static_cast<CoordSource>(it - kSourceWords.begin());
}

JsonResult<CoordSource> read_coord_source(const JsonValue& value) {
  const std::string* word = nullptr;
  // Either "manual" or {"manual": null}; an object with more members or a non-null value is an
  // invalid type.
  if (value.kind == Kind::String) {
    word = &value.text;
  } else if (value.kind == Kind::Object && value.members.size() == 1 &&
             value.members.front().value.kind == Kind::Null) {
    word = &value.members.front().key;
  } else {
    return invalid_type(value, "enum CoordSource");
  }
  if (auto source = identify_coord_source(*word)) return *source;
  // For example "unknown variant `Manual`, expected one of `manual`, `geonames`, `online`,
  // `guessed`".
  return std::unexpected(
      fmt::format("unknown variant `{}`, expected one of `{}`", *word, fmt::join(kSourceWords, "`, `")));
}

JsonResult<PlaceHierarchy> read_place_hierarchy(const JsonValue& value) {
  // Four texts or nulls: every field reads the same way.
  std::optional<std::string> PlaceHierarchy::*const parts[] = {&PlaceHierarchy::county, &PlaceHierarchy::region,
                                                               &PlaceHierarchy::country, &PlaceHierarchy::parish};
  // required 0 lets the object form be empty, and array_min 4, the table's size, makes the array
  // form hold exactly four elements.
  return read_struct<PlaceHierarchy>(value, "struct PlaceHierarchy", kHierarchyFields, 0, 4,
                                     [&](PlaceHierarchy& h, std::size_t field, const JsonValue& x) {
                                       // The member pointers follow kHierarchyFields, so the field
                                       // index picks the matching member.
                                       return store(h.*parts[field], read_optional_text(x));
                                     });
}

JsonResult<std::vector<HistoricalName>> read_historical_names_json(const JsonValue& value) {
  // The first item that fails its record read refuses the whole list.
  if (value.kind != Kind::Array) return invalid_type(value, "a sequence of historical names");
  std::vector<HistoricalName> out;
  out.reserve(value.items.size());
  for (const JsonValue& item : value.items) {
    auto name = read_historical_name_json(item);
    if (!name) return std::unexpected(std::move(name).error());
    out.push_back(std::move(*name));
  }
  return out;
}

JsonResult<std::vector<std::string>> read_admin_list(const JsonValue& value) {
  if (value.kind != Kind::Array) return invalid_type(value, "a sequence of texts");
  std::vector<std::string> out;
  out.reserve(value.items.size());
  for (const JsonValue& item : value.items) {
    // Every item must be a string; null is refused here, unlike in the optional texts.
    if (item.kind != Kind::String) return invalid_type(item, "a string");
    out.push_back(item.text);
  }
  return out;
}

}  // namespace zr::places
