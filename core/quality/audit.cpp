#include "quality/audit.h"

#include <array>
#include <functional>
#include <iterator>

#include <tbb/parallel_for.h>

#include "i18n/i18n.h"
#include "quality/ancestry.h"
#include "quality/couple_records.h"
#include "quality/family_checks.h"
#include "quality/note_records.h"
#include "quality/person_dates.h"
#include "quality/person_links.h"
#include "quality/person_refs.h"
#include "quality/place_refs.h"
#include "quality/source_refs.h"

namespace zr::quality {

std::vector<Issue> run_quality_audit(const Tree& tree, const places::Gazetteer& gazetteer,
                                     const ValidationThresholds& limits) {
  using Group = std::function<void(std::vector<Issue>&)>;
  // In their fixed order. No group reads another's findings, so they run side
  // by side, each into its own list, and the lists are joined in this order.
  const std::array<Group, 13> groups = {
      [&](auto& out) { check_person_dates(tree, limits, out); },
      [&](auto& out) { check_families(tree, limits, out); },
      [&](auto& out) { check_couple_records(tree, out); },
      [&](auto& out) { check_person_links(tree, out); },
      [&](auto& out) { check_duplicate_identities(tree, out); },
      [&](auto& out) { check_unreadable_notes(tree, out); },
      [&](auto& out) { check_person_refs(tree, out); },
      [&](auto& out) { check_ambiguous_places(tree, gazetteer, out); },
      [&](auto& out) { check_guessed_coordinates(gazetteer, out); },
      [&](auto& out) { check_source_refs(tree, out); },
      [&](auto& out) { check_indistinguishable_places(gazetteer, out); },
      [&](auto& out) { check_possible_same_places(gazetteer, out); },
      [&](auto& out) { check_ancestry_cycles(tree, out); },
  };
  // The UI-strings catalog is built on first use: here, once, rather than on
  // several workers at the same time.
  (void)i18n::translate(issue_code_def(IssueCode::AncestryCycle).key);
  std::array<std::vector<Issue>, groups.size()> found;
  tbb::parallel_for(std::size_t{0}, groups.size(), [&](std::size_t g) { groups[g](found[g]); });

  std::vector<Issue> issues;
  for (std::vector<Issue>& part : found) {
    issues.insert(issues.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  sort_issues(issues);
  return issues;
}

}  // namespace zr::quality
