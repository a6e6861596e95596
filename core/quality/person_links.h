#pragma once
// Parent-set and spouse links that the vault loader could not resolve.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality {

// Appends, per person and per unresolved link (parents, adoptive, step and
// foster parents, then spouses): `unresolved_link_by_title` when the link's
// target is a person's expected note name or alias, proposing the identity
// link to write; `unresolved_link` otherwise. An alias that two persons
// share names the one with the smaller identity in byte order.
void check_person_links(const Tree& tree, std::vector<Issue>& issues);

}  // namespace zr::quality
