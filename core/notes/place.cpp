/*
 * Reads place front matter and its list of historical names from YAML through two declarative
 * field tables, and compares places field by field. Each table is built once, on first use, from a
 * constexpr row array, and it drives both key identification and visiting. The place visitor keeps
 * undeclared keys in extra; the historical-name visitor discards them. The text and document entry
 * points both lead down to the reader-based one.
 */
#include "notes/place.h"

#include <bit>
#include <cstdint>

#include "notes/record.h"
#include "yaml/field_table.h"

namespace zr::notes {
namespace {

// Compares bit patterns, so two NaNs with identical bits match and 0.0 differs from -0.0, unlike
// plain ==.
bool same_coordinate(const std::optional<double>& a, const std::optional<double>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

}  // namespace

bool operator==(const PlaceFrontmatter& a, const PlaceFrontmatter& b) {
  // The bitwise coordinate test keeps equality reflexive for a NaN coordinate; every other field
  // uses its own ==.
  return a.id == b.id && a.name == b.name && same_coordinate(a.lat, b.lat) && same_coordinate(a.lon, b.lon) &&
         a.source == b.source && a.aliases == b.aliases && a.display_name == b.display_name && a.region == b.region &&
         a.country == b.country && a.parish == b.parish && a.county == b.county &&
         a.historical_names == b.historical_names && a.extra == b.extra;
}

// When read_optional yields no value the result is an empty optional; errors from either read step
// are passed up unchanged.
yaml::Result<std::optional<double>> read_coordinate(const yaml::Reader& value) {
  auto present = yaml::read_optional(value);
  if (!present) return std::unexpected(std::move(present).error());
  if (!*present) return std::optional<double>{};
  auto v = yaml::read_f64(**present);
  if (!v) return std::unexpected(std::move(v).error());
  return std::optional<double>{*v};
}

namespace {

// Only name is required; from and to may be absent.
constexpr yaml::FieldRow<HistoricalName> kHistoricalRows[] = {
    yaml::field<&HistoricalName::name, yaml::read_text>("name").required(),
    yaml::field<&HistoricalName::from, yaml::read_optional_i32>("from"),
    yaml::field<&HistoricalName::to, yaml::read_optional_i32>("to"),
};

const yaml::FieldTable<HistoricalName>& historical_name_fields() {
  // Function-local static, built once on first call; C++ makes that initialization thread-safe.
  static const yaml::FieldTable<HistoricalName> table(kHistoricalRows);
  return table;
}

using P = PlaceFrontmatter;

// Only name is required; lat and lon go through read_coordinate and historical_names through the
// list reader in this file.
constexpr yaml::FieldRow<PlaceFrontmatter> kPlaceRows[] = {
    yaml::field<&P::id, yaml::read_text>("id"),
    yaml::field<&P::name, yaml::read_text>("name").required(),
    yaml::field<&P::lat, read_coordinate>("lat"),
    yaml::field<&P::lon, read_coordinate>("lon"),
    yaml::field<&P::source, yaml::read_text>("source"),
    yaml::field<&P::aliases, yaml::read_text_list>("aliases"),
    yaml::field<&P::display_name, yaml::read_optional_text>("display_name"),
    yaml::field<&P::region, yaml::read_optional_text>("region"),
    yaml::field<&P::country, yaml::read_optional_text>("country"),
    yaml::field<&P::parish, yaml::read_optional_text>("parish"),
    yaml::field<&P::county, yaml::read_optional_text>("county"),
    yaml::field<&P::historical_names, read_historical_name_list>("historical_names"),
};

const yaml::FieldTable<PlaceFrontmatter>& place_fields() {
  static const yaml::FieldTable<PlaceFrontmatter> table(kPlaceRows);
  return table;
}

// Undeclared keys are read over and dropped.
yaml::Result<HistoricalName> visit_historical_name(const yaml::Reader& map) {
  HistoricalName hn;
  auto read = yaml::visit_fields(map, historical_name_fields(), hn, nullptr);
  if (!read) return std::unexpected(std::move(read).error());
  return hn;
}

}  // namespace

yaml::Result<yaml::KeyName> identify_historical_name_key(const yaml::Reader& key) {
  // Delegates to the table, so the keys recognised are exactly the rows of kHistoricalRows.
  return historical_name_fields().name_key(key);
}

yaml::Result<yaml::KeyName> identify_place_frontmatter_key(const yaml::Reader& key) {
  return place_fields().name_key(key);
}

yaml::Result<HistoricalName> read_historical_name(const yaml::Reader& item) {
  return detail::read_struct<HistoricalName>(item, "struct HistoricalName", visit_historical_name,
                                             visit_historical_name);
}

yaml::Result<std::vector<HistoricalName>> read_historical_name_list(const yaml::Reader& value) {
  return yaml::read_list<HistoricalName>(value, [](const yaml::Reader& it) { return read_historical_name(it); });
}

yaml::Result<PlaceFrontmatter> visit_place_frontmatter(const yaml::Reader& map) {
  PlaceFrontmatter fm;
  // Passing extra makes undeclared keys land in fm.extra instead of being dropped.
  auto read = yaml::visit_fields(map, place_fields(), fm, &fm.extra);
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

yaml::Result<PlaceFrontmatter> read_place_frontmatter(const yaml::Reader& root) {
  return detail::read_struct<PlaceFrontmatter>(root, "struct PlaceFrontmatter", visit_place_frontmatter,
                                               visit_place_frontmatter);
}

yaml::Result<PlaceFrontmatter> read_place_frontmatter(const yaml::Document& doc) {
  return yaml::read_document(doc, [](const yaml::Reader& root) { return read_place_frontmatter(root); });
}

yaml::Result<PlaceFrontmatter> read_place_frontmatter(std::string_view text) {
  // Parses the text into a document first; the document overload then reads its root.
  return read_place_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::notes
