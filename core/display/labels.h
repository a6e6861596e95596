#pragma once
// Event-kind labels and the short born/died lines of a person, from the
// UI-strings catalog.
#include <optional>
#include <string>
#include <vector>

#include "model/model.h"

namespace zr::display {

// The catalog text of "event.<kind>"; kind other with a non-blank label
// shows that label, trimmed and untranslated.
std::string event_kind_label(const Event& event);

// "<year> <place>", either alone, or none: the year through the
// year-of-date hook from the date as written, the place name as stored.
std::optional<std::string> event_year_place_text(const Event* event);
std::optional<std::string> event_year_place_text(const std::optional<Event>& event);

// The "life.born" line, then the "life.died" line, each when it has text.
std::vector<std::string> life_years_lines(const Person& person);

}  // namespace zr::display
