#include "quality/audit.h"

#include "quality/ancestry.h"
#include "quality/couple_records.h"
#include "quality/family_checks.h"
#include "quality/note_records.h"
#include "quality/person_dates.h"
#include "quality/person_links.h"
#include "quality/person_refs.h"
#include "quality/source_refs.h"

namespace zr::quality {

std::vector<Issue> run_quality_audit(const Tree& tree, const ValidationThresholds& limits) {
  std::vector<Issue> issues;
  check_person_dates(tree, limits, issues);
  check_families(tree, limits, issues);
  check_couple_records(tree, issues);
  check_person_links(tree, issues);
  check_duplicate_identities(tree, issues);
  check_unreadable_notes(tree, issues);
  check_person_refs(tree, issues);
  check_source_refs(tree, issues);
  check_ancestry_cycles(tree, issues);
  sort_issues(issues);
  return issues;
}

}  // namespace zr::quality
