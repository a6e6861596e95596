#include "vault/links.h"

#include <algorithm>

#include <tbb/parallel_for.h>

#include "vault/parallel.h"

namespace zr::vault {

bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family) {
  auto f = families.find(std::string(family));
  if (f == families.end()) return false;
  auto k = f->second.child_kinds.find(person);
  return k != f->second.child_kinds.end() && k->second != ChildKind::Birth;
}

void rewrite_refs_via_alias_map(std::vector<Event>& events, const StemMap& aliases) {
  if (events.empty() || aliases.empty()) return;
  for (Event& e : events) {
    for (std::string& w : e.with) {
      if (auto it = aliases.find(w); it != aliases.end()) w = it->second;
    }
  }
}

void rewrite_relation_persons(std::vector<Relation>& relations, const StemMap& aliases) {
  if (aliases.empty()) return;
  for (Relation& r : relations) {
    if (auto it = aliases.find(r.person); it != aliases.end()) r.person = it->second;
  }
}

bool events_equal_except_with(const Event& a, const Event& b) {
  return a.kind == b.kind && a.label == b.label && a.date == b.date && a.place == b.place && a.value == b.value &&
         a.note == b.note && a.cause == b.cause && a.age == b.age && a.agency == b.agency &&
         a.address == b.address && a.citations == b.citations && a.extra == b.extra;
}

namespace {

using PersonEntries = std::vector<std::pair<const std::string*, Person*>>;

// Families in which the person is an adopted, step or foster child go last.
void sort_parent_families(Person& p, const IdMap<Family>& families) {
  if (p.parent_families.size() < 2) return;
  std::ranges::stable_partition(p.parent_families, [&](const std::string& family) {
    return !is_non_birth_child_of(families, p.id, family);
  });
}

// Whether one of `person`'s events names `named` in its `with` and equals
// `e` but for the `with` lists.
bool records_same_event(const Person& person, const std::string& named, const Event& e) {
  return std::ranges::any_of(person.events, [&](const Event& mine) {
    return std::ranges::find(mine.with, named) != mine.with.end() && events_equal_except_with(mine, e);
  });
}

// An event two persons record, each naming the other, stays only on the
// person whose identity sorts first. Marking reads every person's events as
// they are; removal waits for it.
void remove_shared_event_copies(const IdMap<Person>& persons, const PersonEntries& people) {
  std::vector<std::vector<std::uint32_t>> marks(people.size());
  tbb::parallel_for(std::size_t{0}, people.size(), [&](std::size_t n) {
    const std::string& key = *people[n].first;
    const Person& p = *people[n].second;
    for (std::uint32_t i = 0; i < p.events.size(); ++i) {
      const Event& e = p.events[i];
      for (const std::string& r : e.with) {
        if (!(r < key)) continue;
        auto q = persons.find(r);
        if (q != persons.end() && records_same_event(q->second, key, e)) {
          marks[n].push_back(i);
          break;
        }
      }
    }
  });
  tbb::parallel_for(std::size_t{0}, people.size(), [&](std::size_t n) {
    auto& events = people[n].second->events;
    // Positions ascend; removing from the back keeps the others valid.
    for (auto it = marks[n].rbegin(); it != marks[n].rend(); ++it) {
      if (*it < events.size()) events.erase(events.begin() + *it);
    }
  });
}

}  // namespace

void finish_persons(IdMap<Person>& persons, IdMap<Family>& families, const StemMap& person_ids_by_stem) {
  PersonEntries people;
  people.reserve(persons.size());
  for (auto& [key, p] : persons) people.emplace_back(&key, &p);
  tbb::parallel_for(std::size_t{0}, people.size(), [&](std::size_t n) {
    Person& p = *people[n].second;
    sort_parent_families(p, families);
    if (p.research && (!p.parent_families.empty() || !p.own_families.empty())) p.research = false;
    rewrite_refs_via_alias_map(p.events, person_ids_by_stem);
    if (auto* links = p.unresolved_links.get()) {
      for (MarriageRecord& m : links->marriages) rewrite_refs_via_alias_map(m.events, person_ids_by_stem);
    }
    if (auto* relations = p.relations.get()) rewrite_relation_persons(*relations, person_ids_by_stem);
  });
  for_each_record(families, [&](Family& f) { rewrite_refs_via_alias_map(f.events, person_ids_by_stem); });
  remove_shared_event_copies(persons, people);
}

}  // namespace zr::vault
