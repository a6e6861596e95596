/*
 * Builds short display texts for events: the kind label from the i18n catalog, a "year place"
 * summary, and a person's born and died lines. Years come through hooked_year_of_date, so a stored
 * hook changes every year shown here.
 */
#include "display/labels.h"

#include <fmt/format.h>

#include "dates/dates.h"
#include "i18n/i18n.h"
#include "text/text.h"

namespace zr::display {

std::string event_kind_label(const Event& event) {
  // Only the Other kind shows its own label. A blank or absent label falls back to the catalog
  // text.
  if (event.kind == EventKind::Other && event.label) {
    std::string_view label = text::trim(*event.label);
    if (!label.empty()) return std::string(label);
  }
  return i18n::translate(fmt::format("event.{}", event_kind_word(event.kind)));
}

std::optional<std::string> event_year_place_text(const std::optional<Event>& event) {
  // Forwards to the pointer overload, which handles an absent event.
  return event_year_place_text(event ? &*event : nullptr);
}

std::optional<std::string> event_year_place_text(const Event* event) {
  if (!event) return std::nullopt;
  std::optional<std::int32_t> year;
  if (event->date) year = dates::hooked_year_of_date(*event->date);
  const std::string* place = event->place ? &event->place->name : nullptr;
  // A date "abt 1850" at place "Paris" gives "1850 Paris". A date with no findable year and no
  // place gives none.
  if (year && place) return fmt::format("{} {}", *year, *place);
  if (year) return fmt::format("{}", *year);
  if (place) return *place;
  return std::nullopt;
}

std::vector<std::string> life_years_lines(const Person& person) {
  std::vector<std::string> lines;
  // Birth is held as an optional and death through a pointer, and each picks its overload.
  if (auto born = event_year_place_text(person.birth))
    lines.push_back(i18n::translate_with("life.born", {{"y", *born}}));
  if (auto died = event_year_place_text(person.death.get()))
    lines.push_back(i18n::translate_with("life.died", {{"y", *died}}));
  return lines;
}

}  // namespace zr::display
