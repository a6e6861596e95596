#pragma once
// Which places of the index a free place text means. A text is matched by
// the longest run of its leading comma parts that is a known alias or name;
// the parts after it are qualifiers that narrow several places of one name
// down by their administrative names. Everything here only reads the index.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "places/gazetteer.h"
#include "places/place_index.h"

namespace zr::places {

struct PlaceNameMatch {
  std::string id;              // the matched place
  std::size_t part_count = 0;  // how many leading comma parts formed the name
  bool from_alias = false;
  // The matched name key, so that the candidates are this name's own list.
  std::string key;
  friend bool operator==(const PlaceNameMatch&, const PlaceNameMatch&) = default;
};

// What a text resolves to among the place notes.
struct PlaceUnique {
  std::string id;
  friend bool operator==(const PlaceUnique&, const PlaceUnique&) = default;
};
struct PlaceAmbiguous {
  std::vector<std::string> ids;  // two or more, in candidate order
  friend bool operator==(const PlaceAmbiguous&, const PlaceAmbiguous&) = default;
};
struct PlaceNotFound {
  friend bool operator==(const PlaceNotFound&, const PlaceNotFound&) = default;
};
using PlaceResolution = std::variant<PlaceUnique, PlaceAmbiguous, PlaceNotFound>;

// "L" followed by one or more ASCII digits and nothing else.
bool is_place_note_id(std::string_view id);

// The longest prefix of comma parts whose name key is an alias (an alias
// wins over a name of the same key) or a name. Out of strict mode, a shorter
// prefix whose first place has no coordinate is passed over.
std::optional<PlaceNameMatch> match_place_text(const Gazetteer& gazetteer, std::string_view text, bool strict);

// The places a match may mean, never empty: the alias's place alone, or the
// matched name's list narrowed to the places whose admin names hold the most
// qualifiers (all of them when none holds any). Ties are kept.
std::vector<std::string> place_candidates(const Gazetteer& gazetteer, const PlaceNameMatch& match,
                                          std::string_view text);

// How many qualifiers, repeats counted, stand byte for byte in the admin
// names of `id`; 0 when there is no such place.
std::size_t count_admin_matches(const Gazetteer& gazetteer, const std::vector<std::string>& qualifiers,
                                std::string_view id);

// The place notes a text names: the strict match's candidates that are
// place-note ids.
PlaceResolution resolve_place_note(const Gazetteer& gazetteer, std::string_view text);

// The coordinate of the place a text names, held by the index; none when the
// text is ambiguous among place notes or its place has no coordinate. A text
// that names no place note falls back to the first candidate of a lenient
// match, of any id.
const PlaceCoord* find_place_coord(const Gazetteer& gazetteer, std::string_view text);

}  // namespace zr::places
