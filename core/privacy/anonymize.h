#pragma once
// The privacy filter: the view of the tree that exports and reports are made
// from, in which every living person is a stub.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "model/tree.h"

namespace zr::privacy {

using LivingSet = std::unordered_set<std::string>;

// The given tree itself when `on` is false, when it has no person or when
// nobody in it is living; otherwise a deep copy in which every living person
// is a stub, relations to living persons and child kinds of living children
// are gone, families with a living partner are stripped to their structure,
// and the bookkeeping maps no longer list living persons. The given tree is
// never changed; `current_year` is read only when `on`.
std::shared_ptr<const Tree> anonymize_living_persons(std::shared_ptr<const Tree> tree, bool on,
                                                     std::int32_t current_year);

// Whether anyone in the tree is living in `current_year`.
bool anyone_living(const Tree& tree, std::int32_t current_year);

// Turns every living person of `tree` into a stub and prunes the links to
// living persons, as the copy of anonymize_living_persons is made; for a
// tree nobody else can see.
void anonymize_in_place(Tree& tree, std::int32_t current_year);

// A family with a living partner keeps only its identity, partners,
// children, child kinds and union kind.
void strip_living_family(Family& family, const LivingSet& living);

// Removes relations to living persons from every person, and the child-kind
// entries of living children from every family.
void prune_living_links(Tree& tree, const LivingSet& living);

}  // namespace zr::privacy
