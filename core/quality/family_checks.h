#pragma once
// Family checks: members that name no person, and the years of partners
// against each other, against the marriage and against the children's births.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"
#include "quality/thresholds.h"

namespace zr::quality {

// Appends, family by family in the map's order: `dangling_member` (partners,
// then children); `spouse_age_gap`; per partner `marriage_before_birth`,
// `marriage_after_death`; per child and parent `child_after_parent_death`
// and one of `child_before_parent`, `parent_too_young`, `parent_too_old`.
void check_families(const Tree& tree, const ValidationThresholds& limits, std::vector<Issue>& issues);

}  // namespace zr::quality
