#pragma once
// Life events: event entries and the flat birth and death keys turned into
// the tree's `Event` values.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/place_ref.h"
#include "model/model.h"
#include "person/citations.h"
#include "person/frontmatter.h"
#include "person/texts.h"

namespace zr::person {

// One event entry; none when it has no kind, or a blank one.
std::optional<Event> convert_event(EventFm entry);
// The entries that give an event, in order.
std::vector<Event> convert_events(std::vector<EventFm> entries);

// A birth or death from its date text and place: the empty event of `kind`
// with the date exactly as handed over; none when both are absent.
std::optional<Event> build_vital_event(EventKind kind, std::optional<std::string> date, Pooled<PlaceRef> place);

// The details of a birth or death (note, cause, age, agency, address), as
// written but blank ones absent. When all five are absent nothing changes;
// otherwise the slot gets an event of `kind` if it has none, and its five
// details are replaced.
void apply_vital_event_details(std::optional<Event>& slot, EventKind kind, std::optional<std::string> note,
                               std::optional<std::string> cause, std::optional<std::string> age,
                               std::optional<std::string> agency, std::optional<std::string> address);

// The kind and label of an entry (events and facts alike): the trimmed kind
// word selects a kind of the table, whose label is then the trimmed `type`;
// any other word gives `other_kind` labelled with the word. None for a
// missing or blank word.
template <class Kind, class FromWord>
std::optional<std::pair<Kind, std::optional<std::string>>> kind_and_label(std::optional<std::string>&& word,
                                                                          std::optional<std::string>&& type,
                                                                          Kind other_kind, FromWord&& from_word) {
  std::optional<std::string> w = trimmed_or_none(std::move(word));
  if (!w) return std::nullopt;
  if (std::optional<Kind> k = from_word(std::string_view(*w))) {
    return std::pair{*k, trimmed_or_none(std::move(type))};
  }
  return std::pair{other_kind, std::move(w)};
}

// What an event entry and a fact entry give alike (an Event or an
// Attribute): kind and label, the trimmed details, the place, the citations
// and the extra keys, taken over from the entry. None for a missing or blank
// kind word.
template <class Record, class Kind, class FromWord>
std::optional<Record> record_of_entry(EventFm& entry, Kind other_kind, FromWord&& from_word) {
  auto kl = kind_and_label(std::move(entry.kind), std::move(entry.type), other_kind, from_word);
  if (!kl) return std::nullopt;
  std::optional<Record> out(std::in_place);
  Record& r = *out;
  r.kind = kl->first;
  r.label = std::move(kl->second);
  r.date = pooled_trimmed(entry.date);
  if (entry.place) r.place = display::pooled_place_ref(*entry.place);
  r.value = pooled_trimmed(entry.value);
  r.note = pooled_trimmed(entry.note);
  r.cause = pooled_trimmed(entry.cause);
  r.age = pooled_trimmed(entry.age);
  r.agency = pooled_trimmed(entry.agency);
  r.address = pooled_trimmed(entry.address);
  r.citations = convert_citations(std::move(entry.sources));
  r.extra = std::move(entry.extra);
  return out;
}

}  // namespace zr::person
