#pragma once
// The reader of places.json, the gazetteer the desktop application keeps at
// the vault root: one object `entries` mapping place ids to entries. Every
// record may be an object (keys in any order, undeclared keys passed over,
// a declared key given twice refused) or an array of its fields in declared
// order. The first fault anywhere refuses the whole text.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "places/json.h"
#include "places/place_index.h"

namespace zr::places {

// A refusal: the reader's one-line message. Never shown to a user.
template <class T>
using JsonResult = std::expected<T, std::string>;

// The entries of a whole places.json text: the top-level value is an object
// with `entries` exactly once (other keys passed over), or an array holding
// only the entries object. A later entry with the same id replaces the
// earlier one.
JsonResult<PlaceEntries> read_places_json(std::string_view text);

// The family of record readers, each over the value at hand.
// The `entries` object and each GazetteerEntry in it.
JsonResult<PlaceEntries> read_gazetteer_entries(const JsonValue& value);
// The value of `coord`: null is absent.
JsonResult<std::optional<PlaceCoord>> read_place_coord(const JsonValue& value);
// The value of `source`: one of the four words, or an object whose only
// member has one of them as key and null as value.
JsonResult<CoordSource> read_coord_source(const JsonValue& value);
// The word exactly as written (case-sensitive, no trimming); none otherwise.
std::optional<CoordSource> identify_coord_source(std::string_view word);
// The value of `hierarchy`: four optional texts (the array form has all four).
JsonResult<PlaceHierarchy> read_place_hierarchy(const JsonValue& value);
// The value of `historical_names`: an array of records.
JsonResult<std::vector<HistoricalName>> read_historical_names_json(const JsonValue& value);
// The value of `admin`: an array of texts.
JsonResult<std::vector<std::string>> read_admin_list(const JsonValue& value);

}  // namespace zr::places
