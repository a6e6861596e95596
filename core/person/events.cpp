#include "person/events.h"

#include "person/citations.h"
#include "display/place_ref.h"
#include "text/wiki.h"

namespace zr::person {

namespace {

// Takes over what it keeps of the entry.
std::optional<Event> event_of(EventFm& entry) {
  auto kl = kind_and_label(std::move(entry.kind), std::move(entry.type), EventKind::Other,
                           event_kind_from_word);
  if (!kl) return std::nullopt;

  std::optional<Event> out(std::in_place);
  Event& e = *out;
  e.kind = kl->first;
  e.label = std::move(kl->second);
  e.date = pooled_trimmed(entry.date);
  if (entry.place) e.place = display::pooled_place_ref(*entry.place);
  e.value = pooled_trimmed(entry.value);
  e.note = pooled_trimmed(entry.note);
  e.cause = pooled_trimmed(entry.cause);
  e.age = pooled_trimmed(entry.age);
  e.agency = pooled_trimmed(entry.agency);
  e.address = pooled_trimmed(entry.address);
  e.with.reserve(entry.with.size());
  for (const std::string& w : entry.with) {
    std::string_view target = text::parse_wiki_link(w).target;
    if (!target.empty()) e.with.emplace_back(target);
  }
  e.citations = convert_citations(std::move(entry.sources));
  e.extra = std::move(entry.extra);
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

std::optional<Event> build_vital_event(EventKind kind, std::optional<std::string> date,
                                       Pooled<PlaceRef> place) {
  if (!date && !place) return std::nullopt;
  Event e = Event::empty(kind);
  e.date = std::move(date);
  e.place = std::move(place);
  return e;
}

void apply_vital_event_details(std::optional<Event>& slot, EventKind kind,
                               std::optional<std::string> note,
                               std::optional<std::string> cause,
                               std::optional<std::string> age,
                               std::optional<std::string> agency,
                               std::optional<std::string> address) {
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
