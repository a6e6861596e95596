/*
 * Builds the privacy view of a tree, in which living persons are replaced by stubs and what links
 * to them is pruned. anonymize_living_persons is the entry point: it returns the input untouched
 * when there is nothing to hide, and otherwise copies the tree and runs anonymize_in_place on the
 * copy. anonymize_in_place fixes the living set once, stubs those persons and clears their
 * bookkeeping entries, then hands the same set to prune_living_links and strip_living_family.
 */
#include "privacy/anonymize.h"

#include <algorithm>

#include "privacy/living.h"

namespace zr::privacy {
namespace {

// An absent identity, such as a family with no second partner, counts as not living.
bool is_in(const LivingSet& living, const std::optional<std::string>& id) { return id && living.contains(*id); }

}  // namespace

void strip_living_family(Family& family, const LivingSet& living) {
  if (!living.contains(family.partner_a) && !is_in(living, family.partner_b)) return;
  family.events.clear();
  family.citations.clear();
  family.media.clear();
  family.note.reset();
  family.extra.clear();
}

void prune_living_links(Tree& tree, const LivingSet& living) {
  for (auto& [id, person] : tree.persons) {
    if (auto* relations = person.relations.get()) {
      std::erase_if(*relations, [&](const Relation& r) { return living.contains(r.person); });
    }
  }
  for (auto& [id, family] : tree.families) {
    if (auto* kinds = family.child_kinds.get()) {
      std::erase_if(*kinds, [&](const auto& entry) { return living.contains(entry.first); });
    }
  }
}

bool anyone_living(const Tree& tree, std::int32_t current_year) {
  return std::ranges::any_of(tree.persons, [&](const auto& entry) { return is_living(entry.second, current_year); });
}

// The whole set is gathered before any stub is written, because a stub has no birth and would no
// longer test as living.
void anonymize_in_place(Tree& tree, std::int32_t current_year) {
  LivingSet living;
  for (const auto& [id, person] : tree.persons) {
    if (is_living(person, current_year)) living.insert(id);
  }
  for (const std::string& id : living) {
    Person stub = make_living_stub(tree.persons.at(id));
    tree.person_mtimes.erase(id);
    tree.relocated_notes.erase(id);
    tree.person_note_names.erase(id);
    tree.duplicate_identities.erase(id);
    tree.persons.insert_or_assign(id, std::move(stub));
  }
  prune_living_links(tree, living);
  for (auto& [id, family] : tree.families) strip_living_family(family, living);
}

std::shared_ptr<const Tree> anonymize_living_persons(std::shared_ptr<const Tree> tree, bool on,
                                                     std::int32_t current_year) {
  // These cases hand back the caller's own tree, so no copy is made.
  if (!on || tree->persons.empty() || !anyone_living(*tree, current_year)) return tree;
  auto copy = std::make_shared<Tree>(*tree);
  anonymize_in_place(*copy, current_year);
  // Drops this function's reference to the input before the copy is returned.
  tree.reset();
  return copy;
}

}  // namespace zr::privacy
