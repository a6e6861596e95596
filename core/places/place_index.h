#pragma once
// The records of the place index: one entry per place with its coordinate,
// former names, administrative names and hierarchy. Texts are kept exactly as
// written; nothing is trimmed or normalised.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "notes/place.h"

namespace zr::places {

// How a coordinate was obtained; the words are those of places.json.
enum class CoordSource : std::uint8_t { Manual = 0, Geonames = 1, Online = 2, Guessed = 3 };
inline constexpr int kCoordSourceCount = static_cast<int>(CoordSource::Guessed) + 1;  // Guessed stays last

struct PlaceCoord {
  double lat = 0;  // decimal degrees, taken as read (no range check)
  double lon = 0;
  CoordSource source = CoordSource::Manual;
  std::optional<std::string> display_name;
  std::optional<std::string> region;
  std::optional<std::string> country;
  friend bool operator==(const PlaceCoord&, const PlaceCoord&) = default;
};

// The administrative units of a place, each absent when unknown.
struct PlaceHierarchy {
  std::optional<std::string> county;
  std::optional<std::string> region;
  std::optional<std::string> country;
  std::optional<std::string> parish;
  friend bool operator==(const PlaceHierarchy&, const PlaceHierarchy&) = default;
};

// A former name of a place: the record place notes carry too.
using notes::HistoricalName;

struct GazetteerEntry {
  std::string raw_first_seen;  // the place's name as first written
  std::optional<PlaceCoord> coord;
  std::vector<HistoricalName> historical_names;
  // Names of the units containing the place; compared byte for byte with
  // name keys, so only texts in name-key form ever match.
  std::vector<std::string> admin;
  PlaceHierarchy hierarchy;
  friend bool operator==(const GazetteerEntry&, const GazetteerEntry&) = default;
};

// Hash maps keyed by text that look texts up by view, without a copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

// Place id to entry; no order of its own.
using PlaceEntries = TextMap<GazetteerEntry>;

}  // namespace zr::places
