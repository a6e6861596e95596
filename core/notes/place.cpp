#include "notes/place.h"

#include <bit>
#include <cstdint>

#include "notes/record.h"

namespace zr::notes {
namespace {

using detail::store;

enum NameField : int { kHName, kHFrom, kHTo };
constexpr std::string_view kHistoricalNames[] = {"name", "from", "to"};
constexpr yaml::FieldKey kHistoricalKeys[] = {{"name", kHName}, {"from", kHFrom}, {"to", kHTo}};
constexpr int kHistoricalRequired[] = {kHName};

enum PlaceField : int {
  kId, kName, kLat, kLon, kSource, kAliases, kDisplayName, kRegion, kCountry, kParish,
  kCounty, kHistorical,
};
constexpr std::string_view kPlaceNames[] = {
    "id",     "name",    "lat",    "lon",    "source", "aliases",
    "display_name", "region", "country", "parish", "county", "historical_names",
};
constexpr yaml::FieldKey kPlaceKeys[] = {
    {"id", kId},           {"name", kName},         {"lat", kLat},
    {"lon", kLon},         {"source", kSource},     {"aliases", kAliases},
    {"display_name", kDisplayName}, {"region", kRegion}, {"country", kCountry},
    {"parish", kParish},   {"county", kCounty},     {"historical_names", kHistorical},
};
constexpr int kPlaceRequired[] = {kName};

bool same_coordinate(const std::optional<double>& a, const std::optional<double>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

}  // namespace

bool operator==(const PlaceFrontmatter& a, const PlaceFrontmatter& b) {
  return a.id == b.id && a.name == b.name && same_coordinate(a.lat, b.lat) &&
         same_coordinate(a.lon, b.lon) && a.source == b.source && a.aliases == b.aliases &&
         a.display_name == b.display_name && a.region == b.region && a.country == b.country &&
         a.parish == b.parish && a.county == b.county &&
         a.historical_names == b.historical_names && a.extra == b.extra;
}

yaml::Result<yaml::KeyField> identify_historical_name_key(const yaml::Reader& key) {
  static const yaml::RecordFields kFields(kHistoricalNames, kHistoricalKeys);
  return yaml::identify_key(key, kFields);
}

yaml::Result<yaml::KeyField> identify_place_frontmatter_key(const yaml::Reader& key) {
  static const yaml::RecordFields kFields(kPlaceNames, kPlaceKeys);
  return yaml::identify_key(key, kFields);
}

yaml::Result<std::optional<double>> read_coordinate(const yaml::Reader& value) {
  auto present = yaml::read_optional(value);
  if (!present) return std::unexpected(std::move(present).error());
  if (!*present) return std::optional<double>{};
  auto v = yaml::read_f64(**present);
  if (!v) return std::unexpected(std::move(v).error());
  return std::optional<double>{*v};
}

namespace {

// Undeclared keys are read over and dropped.
yaml::Result<HistoricalName> visit_historical_name(const yaml::Reader& map) {
  HistoricalName hn;
  yaml::RecordFields fields(kHistoricalNames, kHistoricalKeys);
  auto read = detail::visit_fields(
      map, identify_historical_name_key, fields, kHistoricalRequired, nullptr,
      [&](int field, const yaml::Reader& v) -> yaml::Result<void> {
        switch (static_cast<NameField>(field)) {
          case kHName: return store(hn.name, yaml::read_text(v));
          case kHFrom: return store(hn.from, yaml::read_optional_i32(v));
          case kHTo: return store(hn.to, yaml::read_optional_i32(v));
        }
        return {};  // no field of the record has that number
      });
  if (!read) return std::unexpected(std::move(read).error());
  return hn;
}

}  // namespace

yaml::Result<HistoricalName> read_historical_name(const yaml::Reader& item) {
  return detail::read_struct<HistoricalName>(item, "struct HistoricalName", visit_historical_name,
                                             visit_historical_name);
}

yaml::Result<std::vector<HistoricalName>> read_historical_name_list(const yaml::Reader& value) {
  return yaml::read_list<HistoricalName>(
      value, [](const yaml::Reader& it) { return read_historical_name(it); });
}

yaml::Result<PlaceFrontmatter> visit_place_frontmatter(const yaml::Reader& map) {
  PlaceFrontmatter fm;
  yaml::RecordFields fields(kPlaceNames, kPlaceKeys);
  auto read = detail::visit_fields(
      map, identify_place_frontmatter_key, fields, kPlaceRequired, &fm.extra,
      [&](int field, const yaml::Reader& v) -> yaml::Result<void> {
        switch (static_cast<PlaceField>(field)) {
          case kId: return store(fm.id, yaml::read_text(v));
          case kName: return store(fm.name, yaml::read_text(v));
          case kLat: return store(fm.lat, read_coordinate(v));
          case kLon: return store(fm.lon, read_coordinate(v));
          case kSource: return store(fm.source, yaml::read_text(v));
          case kAliases: return store(fm.aliases, yaml::read_text_list(v));
          case kDisplayName: return store(fm.display_name, yaml::read_optional_text(v));
          case kRegion: return store(fm.region, yaml::read_optional_text(v));
          case kCountry: return store(fm.country, yaml::read_optional_text(v));
          case kParish: return store(fm.parish, yaml::read_optional_text(v));
          case kCounty: return store(fm.county, yaml::read_optional_text(v));
          case kHistorical: return store(fm.historical_names, read_historical_name_list(v));
        }
        return {};  // no field of the record has that number
      });
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

yaml::Result<PlaceFrontmatter> read_place_frontmatter(const yaml::Reader& root) {
  return detail::read_struct<PlaceFrontmatter>(root, "struct PlaceFrontmatter", visit_place_frontmatter,
                                               visit_place_frontmatter);
}

yaml::Result<PlaceFrontmatter> read_place_frontmatter(const yaml::Document& doc) {
  return yaml::read_document(
      doc, [](const yaml::Reader& root) { return read_place_frontmatter(root); });
}

yaml::Result<PlaceFrontmatter> read_place_frontmatter(std::string_view text) {
  return read_place_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::notes
