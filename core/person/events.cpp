/*
 * Turns event entries and the flat birth and death keys into `Event` values. `event_of` builds the
 * shared fields through `record_of_entry`, with `EventKind::Other` for unknown words, then keeps
 * the link target of each `with` person. `build_vital_event` and `apply_vital_event_details` fill
 * a birth or death slot, creating the empty event of the given kind only when something is
 * present.
 */
#include "person/events.h"

#include "text/wiki.h"

namespace zr::person {

namespace {

// Takes over what it keeps of the entry.
std::optional<Event> event_of(EventFm& entry) {
  auto out = record_of_entry<Event>(entry, EventKind::Other, event_kind_from_word);
  if (!out) return out;
  out->with.reserve(entry.with.size());
  for (const std::string& w : entry.with) {
    // Only the parsed link target is kept, and people whose target is empty are dropped.
    std::string_view target = text::parse_wiki_link(w).target;
    if (!target.empty()) out->with.emplace_back(target);
  }
  return out;
}

}  // namespace

std::optional<Event> convert_event(EventFm entry) { return event_of(entry); }

std::vector<Event> convert_events(std::vector<EventFm> entries) {
  std::vector<Event> out;
  out.reserve(entries.size());
  for (EventFm& entry : entries) {
    if (auto e = event_of(entry)) out.push_back(std::move(*e));
  }
  return out;
}

std::optional<Event> build_vital_event(EventKind kind, std::optional<std::string> date, Pooled<PlaceRef> place) {
  // Either a date or a place alone is enough to create the event.
  if (!date && !place) return std::nullopt;
  Event e = Event::empty(kind);
  e.date = std::move(date);
  e.place = std::move(place);
  return e;
}

void apply_vital_event_details(std::optional<Event>& slot, EventKind kind, std::optional<std::string> note,
                               std::optional<std::string> cause, std::optional<std::string> age,
                               std::optional<std::string> agency, std::optional<std::string> address) {
  // Blank details become none first, so a note of spaces alone neither creates an event nor
  // overwrites one.
  note = non_blank_or_none(std::move(note));
  cause = non_blank_or_none(std::move(cause));
  age = non_blank_or_none(std::move(age));
  agency = non_blank_or_none(std::move(agency));
  address = non_blank_or_none(std::move(address));
  if (!note && !cause && !age && !agency && !address) return;
  if (!slot) slot = Event::empty(kind);
  slot->note = std::move(note);
  slot->cause = std::move(cause);
  slot->age = std::move(age);
  slot->agency = std::move(agency);
  slot->address = std::move(address);
}

}  // namespace zr::person
