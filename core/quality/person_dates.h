#pragma once
// Person date checks: each person's events against the birth and death
// years, and the death year against the birth year.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"
#include "quality/thresholds.h"

namespace zr::quality {

// Appends, person by person in the map's order: per dated event
// `event_before_birth` then `event_after_death` (burial, cremation and
// probate exempt), when event checks are on; then `death_before_birth`, or
// `lifespan_too_long` above the limit.
void check_person_dates(const Tree& tree, const ValidationThresholds& limits, std::vector<Issue>& issues);

}  // namespace zr::quality
