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

void sort_person_links(IdMap<Person>& persons, const IdMap<Family>& families) {
  for_each_record(persons, [&](Person& p) {
    if (p.parent_families.size() < 2) return;
    std::ranges::stable_partition(p.parent_families, [&](const std::string& family) {
      return !is_non_birth_child_of(families, p.id, family);
    });
  });
}

void clear_linked_research_flags(IdMap<Person>& persons) {
  for_each_record(persons, [](Person& p) {
    if (p.research && (!p.parent_families.empty() || !p.own_families.empty())) p.research = false;
  });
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

void rewrite_person_references(IdMap<Person>& persons, IdMap<Family>& families, const StemMap& person_ids_by_stem) {
  for_each_record(persons, [&](Person& p) {
    rewrite_refs_via_alias_map(p.events, person_ids_by_stem);
    for (MarriageRecord& m : p.unresolved_links.marriages) rewrite_refs_via_alias_map(m.events, person_ids_by_stem);
    rewrite_relation_persons(p.relations, person_ids_by_stem);
  });
  for_each_record(families, [&](Family& f) { rewrite_refs_via_alias_map(f.events, person_ids_by_stem); });
}

bool events_equal_except_with(const Event& a, const Event& b) {
  return a.kind == b.kind && a.label == b.label && a.date == b.date && a.place == b.place && a.value == b.value &&
         a.note == b.note && a.cause == b.cause && a.age == b.age && a.agency == b.agency &&
         a.address == b.address && a.citations == b.citations && a.extra == b.extra;
}

void remove_shared_event_copies(IdMap<Person>& persons) {
  // Index: (person, named identity) -> positions of that person's events
  // whose `with` names it, in event order.
  // Keys view the identities and `with` texts, which stay put until removal.
  using Key = std::pair<std::string_view, std::string_view>;
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      return std::hash<std::string_view>{}(k.first) * 31 + std::hash<std::string_view>{}(k.second);
    }
  };
  std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash> naming;
  for (const auto& [id, p] : persons) {
    for (std::uint32_t i = 0; i < p.events.size(); ++i) {
      for (const std::string& w : p.events[i].with) {
        auto& list = naming[Key{id, w}];
        if (list.empty() || list.back() != i) list.push_back(i);
      }
    }
  }
  if (naming.empty()) return;

  // Marking reads every person's events as they are; removal waits for it.
  std::vector<std::pair<const std::string*, Person*>> people;
  people.reserve(persons.size());
  for (auto& [key, p] : persons) people.emplace_back(&key, &p);
  std::vector<std::vector<std::uint32_t>> marks(people.size());
  tbb::parallel_for(std::size_t{0}, people.size(), [&](std::size_t n) {
    const std::string& key = *people[n].first;
    const Person& p = *people[n].second;
    for (std::uint32_t i = 0; i < p.events.size(); ++i) {
      const Event& e = p.events[i];
      bool marked = false;
      for (const std::string& r : e.with) {
        if (!(r < key)) continue;
        auto q = persons.find(r);
        if (q == persons.end()) continue;
        auto it = naming.find(Key{r, key});
        if (it == naming.end()) continue;
        for (std::uint32_t pos : it->second) {
          if (events_equal_except_with(q->second.events[pos], e)) {
            marks[n].push_back(i);
            marked = true;
            break;
          }
        }
        if (marked) break;
      }
    }
  });
  for (std::size_t n = 0; n < people.size(); ++n) {
    auto& events = people[n].second->events;
    // Positions ascend; removing from the back keeps the others valid.
    for (auto it = marks[n].rbegin(); it != marks[n].rend(); ++it) {
      if (*it < events.size()) events.erase(events.begin() + *it);
    }
  }
}

}  // namespace zr::vault
