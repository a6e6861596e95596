#pragma once
// The place checks: place texts that name several place notes, and what the
// place index itself shows (guessed coordinates, places of one name that
// nothing tells apart, or that may be one locality).
#include <vector>

#include "model/tree.h"
#include "places/gazetteer.h"
#include "quality/issue.h"

namespace zr::quality {

// One `ambiguous_place_reference` per name key of the place texts (facts not
// linked to a place note by identity) that resolve to two or more place
// notes, in byte order of the keys. The name and candidates shown are those
// of the first such fact in byte order of the holders' identities (persons
// before families); the subjects are the persons holding such facts.
void check_ambiguous_places(const Tree& tree, const places::Gazetteer& gazetteer, std::vector<Issue>& issues);

// One `guessed_place_coordinate` per place whose coordinate was guessed.
void check_guessed_coordinates(const places::Gazetteer& gazetteer, std::vector<Issue>& issues);

// One `indistinguishable_place_notes` per group of places of one name and
// the same administrative names.
void check_indistinguishable_places(const places::Gazetteer& gazetteer, std::vector<Issue>& issues);

// One `possible_same_place` per name whose places' administrative names nest.
void check_possible_same_places(const places::Gazetteer& gazetteer, std::vector<Issue>& issues);

}  // namespace zr::quality
