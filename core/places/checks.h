#pragma once
// The place checks of the audit: read-only queries over every entry of the
// place index, whether from places.json or from a place note.
#include <compare>
#include <string>
#include <vector>

#include "places/gazetteer.h"

namespace zr::places {

// A place whose coordinate was guessed: its id and its text as first seen.
struct GuessedPlace {
  std::string id;
  std::string name;
  friend bool operator==(const GuessedPlace&, const GuessedPlace&) = default;
  friend std::strong_ordering operator<=>(const GuessedPlace&, const GuessedPlace&) = default;
};

// Places of one name: the first place's text as first seen, and two or
// more ids in the name index's order.
struct PlaceNameGroup {
  std::string name;
  std::vector<std::string> ids;
  friend bool operator==(const PlaceNameGroup&, const PlaceNameGroup&) = default;
};

// Every place with a coordinate whose source is guessed, sorted by id, then
// by text (byte order).
std::vector<GuessedPlace> list_guessed_coordinates(const Gazetteer& gazetteer);

// Per name key (byte order), one group of the places whose set of admin
// names strictly holds, or lies strictly inside, the set of another place
// of that name (an empty set lies inside every other).
std::vector<PlaceNameGroup> find_possible_same_places(const Gazetteer& gazetteer);

// Per name key (byte order), the places with identical admin lists (same
// texts in the same order), one group per list held by two or more places,
// in the order the lists first occur.
std::vector<PlaceNameGroup> find_indistinguishable_place_notes(const Gazetteer& gazetteer);

}  // namespace zr::places
