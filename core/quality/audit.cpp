#include "quality/audit.h"

#include <array>
#include <functional>
#include <iterator>
#include <span>

#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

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

namespace {

using Group = std::function<void(std::vector<Issue>&)>;

// Runs the groups side by side, each into its own list: no group reads
// another's findings, and the final sort fixes the order of the whole list.
void run_groups(std::span<const Group> groups, std::vector<Issue>& issues) {
  std::vector<std::vector<Issue>> found(groups.size());
  tbb::parallel_for(std::size_t{0}, groups.size(), [&](std::size_t g) { groups[g](found[g]); });
  for (std::vector<Issue>& part : found) {
    issues.insert(issues.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
}

// The groups that read the tree alone ...
auto tree_groups(const Tree& tree, const ValidationThresholds& limits) {
  return std::to_array<Group>({
      [&](auto& out) { check_person_dates(tree, limits, out); },
      [&](auto& out) { check_families(tree, limits, out); },
      [&](auto& out) { check_couple_records(tree, out); },
      [&](auto& out) { check_person_links(tree, out); },
      [&](auto& out) { check_duplicate_identities(tree, out); },
      [&](auto& out) { check_unreadable_notes(tree, out); },
      [&](auto& out) { check_person_refs(tree, out); },
      [&](auto& out) { check_source_refs(tree, out); },
      [&](auto& out) { check_ancestry_cycles(tree, out); },
  });
}

// ... and those that read the place index.
auto place_groups(const Tree& tree, const places::Gazetteer& gazetteer) {
  return std::to_array<Group>({
      [&](auto& out) { check_ambiguous_places(tree, gazetteer, out); },
      [&](auto& out) { check_guessed_coordinates(gazetteer, out); },
      [&](auto& out) { check_indistinguishable_places(gazetteer, out); },
      [&](auto& out) { check_possible_same_places(gazetteer, out); },
  });
}

// The tree's groups beside `place_checks`, then the final sort. The
// UI-strings catalog is built on first use: here, once, rather than on
// several workers at the same time.
std::vector<Issue> audit(const Tree& tree, const ValidationThresholds& limits, const Group& place_checks) {
  (void)i18n::translate(issue_code_def(IssueCode::AncestryCycle).key);
  std::vector<Issue> issues;
  std::vector<Issue> place_issues;
  tbb::parallel_invoke([&] { run_groups(tree_groups(tree, limits), issues); }, [&] { place_checks(place_issues); });
  issues.insert(issues.end(), std::make_move_iterator(place_issues.begin()),
                std::make_move_iterator(place_issues.end()));
  sort_issues(issues);
  return issues;
}

}  // namespace

std::vector<Issue> run_quality_audit(const Tree& tree, const places::Gazetteer& gazetteer,
                                     const ValidationThresholds& limits) {
  return audit(tree, limits, [&](auto& out) { run_groups(place_groups(tree, gazetteer), out); });
}

std::vector<Issue> run_quality_audit(const Tree& tree, const std::function<places::Gazetteer()>& load_index,
                                     const ValidationThresholds& limits) {
  return audit(tree, limits, [&](auto& out) {
    const places::Gazetteer gazetteer = load_index();
    run_groups(place_groups(tree, gazetteer), out);
  });
}

}  // namespace zr::quality
