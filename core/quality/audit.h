#pragma once
// The data-consistency audit behind `validate`: check groups over a loaded
// tree, one sorted list of findings.
#include <functional>
#include <vector>

#include "model/tree.h"
#include "places/gazetteer.h"
#include "quality/issue.h"
#include "quality/thresholds.h"

namespace zr::quality {

// Runs every check group in its fixed order and returns the issues sorted by
// `issue_less`. Only reads its inputs; never fails.
std::vector<Issue> run_quality_audit(const Tree& tree, const places::Gazetteer& gazetteer,
                                     const ValidationThresholds& limits);

// The same, with the place index made by `load_index` on the thread pool
// while the checks that need no index run; the index is released before the
// issues are returned.
std::vector<Issue> run_quality_audit(const Tree& tree, const std::function<places::Gazetteer()>& load_index,
                                     const ValidationThresholds& limits);

}  // namespace zr::quality
