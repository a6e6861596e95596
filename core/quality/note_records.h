#pragma once
// What the vault loader recorded about notes it could not take in whole:
// identities declared twice, and notes it could not read.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality {

// One `duplicate_identity` per identity declared by two or more notes; the
// subjects hold the identity only when it is a person's.
void check_duplicate_identities(const Tree& tree, std::vector<Issue>& issues);

// One `unreadable_note` per unreadable note, in the loader's order, without
// subjects; the line reads "?" when unknown.
void check_unreadable_notes(const Tree& tree, std::vector<Issue>& issues);

}  // namespace zr::quality
