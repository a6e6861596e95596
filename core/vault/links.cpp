#include "vault/links.h"

#include <algorithm>

namespace zr::vault {

bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family) {
  auto f = families.find(std::string(family));
  if (f == families.end()) return false;
  auto k = f->second.child_kinds.find(person);
  return k != f->second.child_kinds.end() && k->second != ChildKind::Birth;
}

void sort_person_links(IdMap<Person>& persons, const IdMap<Family>& families) {
  for (auto& [id, p] : persons) {
    if (p.parent_families.size() < 2) continue;
    std::ranges::stable_partition(p.parent_families, [&](const std::string& family) {
      return !is_non_birth_child_of(families, p.id, family);
    });
  }
}

void clear_linked_research_flags(IdMap<Person>& persons) {
  for (auto& [id, p] : persons) {
    if (p.research && (!p.parent_families.empty() || !p.own_families.empty())) p.research = false;
  }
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
  for (auto& [id, p] : persons) {
    rewrite_refs_via_alias_map(p.events, person_ids_by_stem);
    for (MarriageRecord& m : p.unresolved_links.marriages) rewrite_refs_via_alias_map(m.events, person_ids_by_stem);
    rewrite_relation_persons(p.relations, person_ids_by_stem);
  }
  for (auto& [id, f] : families) rewrite_refs_via_alias_map(f.events, person_ids_by_stem);
}

bool events_equal_except_with(const Event& a, const Event& b) {
  return a.kind == b.kind && a.label == b.label && a.date == b.date && a.place == b.place && a.value == b.value &&
         a.note == b.note && a.cause == b.cause && a.age == b.age && a.agency == b.agency &&
         a.address == b.address && a.citations == b.citations && a.extra == b.extra;
}

void remove_shared_event_copies(IdMap<Person>& persons) {
  // Index: (person, named identity) -> positions of that person's events
  // whose `with` names it, in event order.
  std::unordered_map<std::string, std::vector<std::uint32_t>> naming;
  auto index_key = [](std::string_view owner, std::string_view named) {
    std::string k;
    k.reserve(owner.size() + named.size() + 1);
    k.append(owner).push_back('\0');
    k.append(named);
    return k;
  };
  for (const auto& [id, p] : persons) {
    for (std::uint32_t i = 0; i < p.events.size(); ++i) {
      for (const std::string& w : p.events[i].with) {
        auto& list = naming[index_key(id, w)];
        if (list.empty() || list.back() != i) list.push_back(i);
      }
    }
  }
  if (naming.empty()) return;

  std::vector<std::pair<const std::string*, std::uint32_t>> marks;
  for (const auto& [key, p] : persons) {
    for (std::uint32_t i = 0; i < p.events.size(); ++i) {
      const Event& e = p.events[i];
      bool marked = false;
      for (const std::string& r : e.with) {
        if (!(r < key)) continue;
        auto q = persons.find(r);
        if (q == persons.end()) continue;
        auto it = naming.find(index_key(r, key));
        if (it == naming.end()) continue;
        for (std::uint32_t pos : it->second) {
          if (events_equal_except_with(q->second.events[pos], e)) {
            marks.emplace_back(&key, i);
            marked = true;
            break;
          }
        }
        if (marked) break;
      }
    }
  }
  // Marks of one person come in ascending order; remove from the back.
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    auto p = persons.find(*it->first);
    if (p == persons.end() || it->second >= p->second.events.size()) continue;
    p->second.events.erase(p->second.events.begin() + it->second);
  }
}

}  // namespace zr::vault
