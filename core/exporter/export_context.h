#pragma once
// The place data an export is handed: for each place text the tree uses,
// what the place index knows of it (coordinates, region and country). The
// export command builds it once before the writer runs; the writer only
// looks it up, by the text of a fact's place.
#include <optional>
#include <string>
#include <vector>

#include "model/tree.h"
#include "places/gazetteer.h"
#include "places/place_index.h"

namespace zr::exporter {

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
  places::TextMap<Coordinates> coordinates;
  places::TextMap<BroaderNames> broader_names;  // only places with a region or a country
};

// One written form per name key of the places of events and facts: those of
// persons without the research flag (their vital events, events, attributes
// and the events of marriages whose spouse names no person note) and of every
// family's events; the form met first, trimmed; sorted in byte order.
std::vector<std::string> collect_used_places(const Tree& tree);

// The context of the used places of `view`: coordinates for every place
// the index finds with a coordinate, broader names for those that also have
// a region or a country. Each used place is looked up once.
ExportContext build_export_context(const Tree& view, const places::Gazetteer& index);

}  // namespace zr::exporter
