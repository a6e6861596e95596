/*
 * Finishes the links after families are formed. Each person's parent families are put birth first,
 * and a person in any family loses its research flag. Stems in `with` lists and relations are
 * rewritten to identities, and then one of each pair of event copies that two persons share is
 * dropped. finish_links runs these steps in this order; the removal matches events by identity, so
 * it depends on the rewrite before it.
 */
#include "vault/links.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for_each.h>
#include <tbb/parallel_invoke.h>

#include "model/fact_walk.h"
#include "parallel/map_walk.h"

namespace zr::vault {
namespace {

// Whether one of `person`'s events names `named` in its `with` and equals
// `e` but for the `with` lists.
bool records_same_event(const Person& person, const std::string& named, const Event& e) {
  // A candidate must both name `named` and match `e` in every field but `with`; a copy that
  // differs only in its date does not count.
  return std::ranges::any_of(person.events, [&](const Event& mine) {
    return std::ranges::find(mine.with, named) != mine.with.end() && events_equal_except_with(mine, e);
  });
}

}  // namespace

bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family) {
  auto f = families.find(std::string(family));
  // An unknown family identity gives false, so sort_person_links treats it like a birth family.
  if (f == families.end()) return false;
  auto k = f->second.child_kinds.find(person);
  return k != f->second.child_kinds.end() && k->second != ChildKind::Birth;
}

void rewrite_participants(Event& event, const PersonStemMap& aliases) {
  for (std::string& w : event.with) {
    // Entries the map lacks stay as written.
    if (auto it = aliases.find(w); it != aliases.end()) w = it->second->first;
  }
}

void rewrite_relation_persons(std::vector<Relation>& relations, const PersonStemMap& aliases) {
  // With no aliases, nothing can change, so the relations are not walked.
  if (aliases.empty()) return;
  for (Relation& r : relations) {
    if (auto it = aliases.find(r.person); it != aliases.end()) r.person = it->second->first;
  }
}

bool events_equal_except_with(const Event& a, const Event& b) {
  return a.kind == b.kind && a.label == b.label && a.date == b.date && a.place == b.place && a.value == b.value &&
         a.note == b.note && a.cause == b.cause && a.age == b.age && a.agency == b.agency && a.address == b.address &&
         a.citations == b.citations && a.extra == b.extra;
}

void sort_person_links(IdMap<Person>& persons, const IdMap<Family>& families) {
  parallel::for_each_map_entry(persons, [&](const std::string& id, Person& p) {
    if (p.parent_families.size() < 2) return;
    // Birth families and unknown ones go first, and each group keeps its order: [adoptive F1,
    // birth F2] becomes [F2, F1].
    std::ranges::stable_partition(
        p.parent_families, [&](const std::string& family) { return !is_non_birth_child_of(families, id, family); });
  });
}

void clear_linked_research_flags(IdMap<Person>& persons) {
  parallel::for_each_map_entry(persons, [](const std::string&, Person& p) {
    // Only persons with no family at all keep the flag.
    if (p.research && (!p.parent_families.empty() || !p.own_families.empty())) p.research = false;
  });
}

void rewrite_person_references(IdMap<Person>& persons, IdMap<Family>& families,
                               const PersonStemMap& person_ids_by_stem) {
  if (person_ids_by_stem.empty()) return;
  // A birth or death names nobody.
  auto rewrite_events = [&](auto& record) {
    for_each_event(record, [&](Event& e, EventSlot slot) {
      // Vital events are skipped, per the comment above.
      if (slot != EventSlot::Vital) rewrite_participants(e, person_ids_by_stem);
    });
  };
  tbb::parallel_invoke(
      [&] {
        parallel::for_each_map_entry(persons, [&](const std::string&, Person& p) {
          rewrite_events(p);
          if (auto* relations = p.relations.get()) rewrite_relation_persons(*relations, person_ids_by_stem);
        });
      },
      [&] { parallel::for_each_map_entry(families, [&](const std::string&, Family& f) { rewrite_events(f); }); });
}

void remove_shared_event_copies(IdMap<Person>& persons) {
  // Marking reads every person's events as they are; removal waits for it.
  // Each worker notes (person, event position); a person is marked by one
  // worker, its positions ascending.
  using Marks = std::vector<std::pair<Person*, std::uint32_t>>;
  tbb::enumerable_thread_specific<Marks> marks;
  parallel::for_each_map_entry(persons, [&](const std::string& key, Person& p) {
    for (std::uint32_t i = 0; i < p.events.size(); ++i) {
      const Event& e = p.events[i];
      for (const std::string& r : e.with) {
        // Only the person whose identity sorts later drops its copy. If @I1@ and @I2@ hold equal
        // events naming each other, @I2@'s is marked and @I1@'s is kept. The comparison is in byte
        // order, so @I10@ sorts before @I2@.
        if (!(r < key)) continue;
        auto q = persons.find(r);
        if (q != persons.end() && records_same_event(q->second, key, e)) {
          marks.local().emplace_back(&p, i);
          // The break marks an event once, even when several of its `with` entries match.
          break;
        }
      }
    }
  });
  // Removing from the back keeps the earlier positions valid.
  tbb::parallel_for_each(marks.begin(), marks.end(), [](const Marks& found) {
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
      auto& events = it->first->events;
      // Each erase shifts only later positions, and those were already handled.
      events.erase(events.begin() + it->second);
    }
  });
}

void finish_links(IdMap<Person>& persons, IdMap<Family>& families, const PersonStemMap& person_ids_by_stem) {
  sort_person_links(persons, families);
  clear_linked_research_flags(persons);
  // Shared events are found through the identities in `with`.
  rewrite_person_references(persons, families, person_ids_by_stem);
  remove_shared_event_copies(persons);
}

}  // namespace zr::vault
