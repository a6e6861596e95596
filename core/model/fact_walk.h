#pragma once
// One walk over the facts of a person or a family, for every pass that reads
// or rewrites what the facts cite, where they took place or whom they name.
// A fact is an event, an attribute, or a list of citations that the record
// or one of its marriage entries holds itself.
//
// A visitor has three members, called const or not as the record is:
//   citations(std::vector<Citation>&)  a list held by the record or a marriage entry
//   event(Event&, EventSlot)
//   attribute(Attribute&)
// FactHooks{...} makes one of three lambdas. A person's facts come in this
// order: its own citations, birth, death, its listed events, its attributes,
// then each unresolved marriage entry's citations and its events. A family's:
// its own citations, then its events. Passes that keep the first of
// something they meet rely on this order.
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "model/model.h"
#include "model/tree.h"

namespace zr {

// Where an event stands in its record.
enum class EventSlot : std::uint8_t {
  Vital,     // a person's birth or death, built from single keys: it names no other person
  Listed,    // in the events of a person or of a family
  Marriage,  // in the events of a person's unresolved marriage entry
};

template <class Citations, class OnEvent, class OnAttribute>
struct FactHooks {
  Citations citations;
  OnEvent event;
  OnAttribute attribute;
};
template <class C, class E, class A>
FactHooks(C, E, A) -> FactHooks<C, E, A>;

template <class Record>
concept PersonRecord = std::same_as<std::remove_const_t<Record>, Person>;
template <class Record>
concept FamilyRecord = std::same_as<std::remove_const_t<Record>, Family>;

template <PersonRecord P, class Visitor>
void visit_facts(P& person, Visitor&& v) {
  if (auto* own = person.citations.get()) v.citations(*own);
  if (person.birth) v.event(*person.birth, EventSlot::Vital);
  if (person.death) v.event(*person.death, EventSlot::Vital);
  for (auto& e : person.events) v.event(e, EventSlot::Listed);
  for (auto& a : person.attributes) v.attribute(a);
  if (auto* links = person.unresolved_links.get()) {
    for (auto& m : links->marriages) {
      v.citations(m.citations);
      for (auto& e : m.events) v.event(e, EventSlot::Marriage);
    }
  }
}

template <FamilyRecord F, class Visitor>
void visit_facts(F& family, Visitor&& v) {
  if (auto* own = family.citations.get()) v.citations(*own);
  for (auto& e : family.events) v.event(e, EventSlot::Listed);
}

// Every list of citations of a record, its events' and attributes' included.
template <class Record, class F>
void for_each_citation_list(Record& record, F&& f) {
  visit_facts(record, FactHooks{[&](auto& citations) { f(citations); }, [&](auto& e, EventSlot) { f(e.citations); },
                                [&](auto& a) { f(a.citations); }});
}

// The place of every event and attribute of a record, absent ones included.
template <class Record, class F>
void for_each_fact_place(Record& record, F&& f) {
  visit_facts(record, FactHooks{[](auto&) {}, [&](auto& e, EventSlot) { f(e.place); }, [&](auto& a) { f(a.place); }});
}

// Every event of a record, with where it stands.
template <class Record, class F>
void for_each_event(Record& record, F&& f) {
  visit_facts(record, FactHooks{[](auto&) {}, [&](auto& e, EventSlot slot) { f(e, slot); }, [](auto&) {}});
}

}  // namespace zr
