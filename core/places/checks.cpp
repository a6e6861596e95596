/*
 * Answers three read-only audit queries over a built Gazetteer. Both name checks take each name
 * whose by_name list holds two or more ids, in byte order of the name key, and keep only the ids
 * that have an entry. They report qualifying subsets as PlaceNameGroups named after the first
 * member's text as first seen, with ids in by_name order.
 */
#include "places/checks.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zr::places {
namespace {

// The names that list two places or more, in byte order of their keys.
std::vector<const TextMap<std::vector<std::string>>::value_type*> shared_names(const Gazetteer& g) {
  std::vector<const TextMap<std::vector<std::string>>::value_type*> names;
  for (const auto& name : g.by_name) {
    if (name.second.size() >= 2) names.push_back(&name);
  }
  // The pointers point into by_name, which these checks never change, so they stay valid while the
  // caller loops over them.
  std::ranges::sort(names, {}, [](const auto* n) { return std::string_view(n->first); });
  return names;
}

// A place of one name, with its entry.
struct Member {
  const std::string* id;
  const GazetteerEntry* entry;
};

// The ids of a name that have an entry, in list order.
std::vector<Member> members_of(const Gazetteer& g, const std::vector<std::string>& ids) {
  std::vector<Member> members;
  // An id without an entry is dropped, so a name listing two ids may yield fewer than two members.
  for (const std::string& id : ids) {
    if (auto it = g.entries.find(id); it != g.entries.end()) members.push_back({&id, &it->second});
  }
  return members;
}

// Needs a non-empty list; both callers pass two or more members.
PlaceNameGroup group_of(const std::vector<Member>& members) {
  PlaceNameGroup group{members.front().entry->raw_first_seen, {}};
  for (const Member& m : members) group.ids.push_back(*m.id);
  return group;
}

// The distinct admin texts of an entry, sorted, viewed where they lie.
std::vector<std::string_view> admin_set(const GazetteerEntry& e) {
  // std::ranges::includes needs sorted input and counts repeats, hence the sort and the dedupe;
  // the views live only as long as the entry.
  std::vector<std::string_view> set(e.admin.begin(), e.admin.end());
  std::ranges::sort(set);
  set.erase(std::ranges::unique(set).begin(), set.end());
  return set;
}

}  // namespace

std::vector<GuessedPlace> list_guessed_coordinates(const Gazetteer& gazetteer) {
  std::vector<GuessedPlace> out;
  for (const auto& [id, entry] : gazetteer.entries) {
    if (entry.coord && entry.coord->source == CoordSource::Guessed) out.push_back({id, entry.raw_first_seen});
  }
  std::ranges::sort(out);
  return out;
}

std::vector<PlaceNameGroup> find_possible_same_places(const Gazetteer& gazetteer) {
  std::vector<PlaceNameGroup> groups;
  for (const auto* name : shared_names(gazetteer)) {
    const std::vector<Member> members = members_of(gazetteer, name->second);
    std::vector<std::vector<std::string_view>> sets;
    sets.reserve(members.size());
    for (const Member& m : members) sets.push_back(admin_set(*m.entry));
    std::vector<Member> nested;
    for (std::size_t i = 0; i < members.size(); ++i) {
      for (std::size_t j = 0; j < members.size(); ++j) {
        // Skipping equal sets makes each hit a strict containment. Example: the sets {a}, {a,b}
        // and {c} mark the first two; two places that both hold just {a} mark neither.
        if (i == j || sets[i] == sets[j]) continue;
        if (std::ranges::includes(sets[i], sets[j]) || std::ranges::includes(sets[j], sets[i])) {
          nested.push_back(members[i]);
          break;
        }
      }
    }
    if (nested.size() >= 2) groups.push_back(group_of(nested));
  }
  return groups;
}

std::vector<PlaceNameGroup> find_indistinguishable_place_notes(const Gazetteer& gazetteer) {
  std::vector<PlaceNameGroup> groups;
  for (const auto* name : shared_names(gazetteer)) {
    // Classes of equal admin lists, in the order they were opened.
    std::vector<std::vector<Member>> classes;
    for (const Member& m : members_of(gazetteer, name->second)) {
      // Lists are compared whole, order and repeats included: [x, y] and [y, x] open separate
      // classes.
      auto same =
          std::ranges::find_if(classes, [&](const auto& c) { return c.front().entry->admin == m.entry->admin; });
      if (same == classes.end()) {
        classes.push_back({m});
      } else {
        same->push_back(m);
      }
    }
    for (const auto& c : classes) {
      if (c.size() >= 2) groups.push_back(group_of(c));
    }
  }
  return groups;
}

}  // namespace zr::places
