#include "quality/place_refs.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include <tbb/parallel_for.h>

#include "model/fact_walk.h"
#include "places/checks.h"
#include "places/resolve.h"
#include "quality/flat_index.h"
#include "quality/record_access.h"
#include "text/text.h"

namespace zr::quality {
namespace {

// One place text to resolve, and who holds the fact.
struct PlaceFact {
  const std::string* text;
  const std::string* owner;  // a person's identity, or a family's
  bool family;
};

// The facts in the order of their holders' records.
std::vector<PlaceFact> place_facts(const Tree& tree) {
  std::vector<PlaceFact> facts;
  auto add = [&](const std::optional<PlaceRef>& place, const std::string& owner, bool family) {
    // A fact linked to a place note by identity is never ambiguous.
    if (place && !place->id) facts.push_back({&place->name, &owner, family});
  };
  for (const auto& [id, person] : tree.persons) {
    for_each_fact_place(person, [&](const std::optional<PlaceRef>& place) { add(place, id, false); });
  }
  for (const auto& [id, family] : tree.families) {
    for_each_fact_place(family, [&](const std::optional<PlaceRef>& place) { add(place, id, true); });
  }
  return facts;
}

struct AmbiguousPlaceRef {
  const PlaceFact* first;  // the fact whose text and candidates are shown
  std::vector<std::string> place_ids;
  std::uint64_t fact_count = 0;
  std::set<std::string_view> owners;
};

// Persons before families, each by identity in byte order.
bool holder_before(const PlaceFact& a, const PlaceFact& b) {
  if (a.family != b.family) return !a.family;
  return *a.owner < *b.owner;
}

}  // namespace

void check_ambiguous_places(const Tree& tree, const places::Gazetteer& gazetteer, std::vector<Issue>& issues) {
  const std::vector<PlaceFact> facts = place_facts(tree);
  // A text resolves alike wherever it stands, so each distinct text is
  // resolved once; resolving only reads the index and runs on the pool.
  std::vector<std::uint32_t> text_of(facts.size());
  std::vector<std::string_view> texts;
  FlatIndex<std::uint32_t> distinct(facts.size());
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const auto next = static_cast<std::uint32_t>(texts.size());
    text_of[i] = distinct.find_or_add(*facts[i].text, next);
    if (text_of[i] == next) texts.push_back(*facts[i].text);
  }
  std::vector<std::vector<std::string>> candidates(texts.size());
  std::vector<std::string> keys(texts.size());  // of the ambiguous texts
  tbb::parallel_for(std::size_t{0}, texts.size(), [&](std::size_t t) {
    auto r = places::resolve_place_note(gazetteer, texts[t]);
    if (auto* several = std::get_if<places::PlaceAmbiguous>(&r)) {
      candidates[t] = std::move(several->ids);
      keys[t] = text::name_key(texts[t]);
    }
  });

  std::unordered_map<std::string, AmbiguousPlaceRef> by_key;
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const std::vector<std::string>& ids = candidates[text_of[i]];
    if (ids.empty()) continue;
    const PlaceFact& fact = facts[i];
    AmbiguousPlaceRef& ref = by_key[keys[text_of[i]]];
    // Facts of one holder come in their order, so only another holder replaces the first.
    if (ref.first == nullptr || holder_before(fact, *ref.first)) {
      ref.first = &fact;
      ref.place_ids = ids;
    }
    ++ref.fact_count;
    if (!fact.family) ref.owners.insert(*fact.owner);
  }

  std::vector<std::pair<const std::string*, const AmbiguousPlaceRef*>> ordered;
  ordered.reserve(by_key.size());
  for (const auto& [key, ref] : by_key) ordered.emplace_back(&key, &ref);
  std::ranges::sort(ordered, [](const auto& a, const auto& b) { return *a.first < *b.first; });
  for (const auto& [key, ref] : ordered) {
    issues.push_back(make_counted_issue(
        IssueCode::AmbiguousPlaceReference, ref->fact_count, {ref->owners.begin(), ref->owners.end()},
        {{"name", text::trim(*ref->first->text)}, {"ids", join_texts(ref->place_ids, ", ")}}));
  }
}

void check_guessed_coordinates(const places::Gazetteer& gazetteer, std::vector<Issue>& issues) {
  for (const places::GuessedPlace& place : places::list_guessed_coordinates(gazetteer)) {
    issues.push_back(make_issue(IssueCode::GuessedPlaceCoordinate, {}, {{"name", place.name}}));
  }
}

namespace {

void raise_place_groups(IssueCode code, const std::vector<places::PlaceNameGroup>& groups, std::vector<Issue>& issues) {
  for (const places::PlaceNameGroup& group : groups) {
    issues.push_back(
        make_counted_issue(code, group.ids.size(), {}, {{"name", group.name}, {"ids", join_texts(group.ids, ", ")}}));
  }
}

}  // namespace

void check_indistinguishable_places(const places::Gazetteer& gazetteer, std::vector<Issue>& issues) {
  raise_place_groups(IssueCode::IndistinguishablePlaceNotes, places::find_indistinguishable_place_notes(gazetteer),
                     issues);
}

void check_possible_same_places(const places::Gazetteer& gazetteer, std::vector<Issue>& issues) {
  raise_place_groups(IssueCode::PossibleSamePlace, places::find_possible_same_places(gazetteer), issues);
}

}  // namespace zr::quality
