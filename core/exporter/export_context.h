#pragma once
// The place data an export is handed: for each place text the tree uses,
// what the place index knows of it (coordinates, region and country). The
// export command builds it once before the writer runs; the writer only
// looks it up, by the text of a fact's place.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/tree.h"

namespace zr::exporter {

// Hashes any text form alike, so a lookup by view needs no copy of the key.
struct PlaceTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using PlaceTextMap = std::unordered_map<std::string, V, PlaceTextHash, std::equal_to<>>;

struct Coordinates {
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, east positive
  friend bool operator==(const Coordinates&, const Coordinates&) = default;
};

struct BroaderNames {
  std::optional<std::string> region;
  std::optional<std::string> country;
  friend bool operator==(const BroaderNames&, const BroaderNames&) = default;
};

// Keyed by the written forms of collect_used_places; only looked up.
struct ExportContext {
  PlaceTextMap<Coordinates> coordinates;
  PlaceTextMap<BroaderNames> broader_names;  // only places with a region or a country
};

// One written form per name key of the places of events and facts: those of
// persons without the research flag (their vital events, events, attributes
// and the events of marriages whose spouse names no person note) and of every
// family's events; the form met first, trimmed; sorted in byte order.
std::vector<std::string> collect_used_places(const Tree& tree);

// What the place index says of one place text.
struct PlaceFacts {
  double lat = 0;
  double lon = 0;
  std::optional<std::string> region;
  std::optional<std::string> country;
};
using PlaceFactsFn = std::function<std::optional<PlaceFacts>(std::string_view place_text)>;

// The context of the used places of `view`: coordinates for every place
// `facts_of` knows, broader names for those with a region or a country.
ExportContext build_export_context(const Tree& view, const PlaceFactsFn& facts_of);

}  // namespace zr::exporter
