#pragma once
// The descendants of a person in register order, and the descendants
// register report built on them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/tree.h"
#include "reports/report_line.h"

namespace zr::reports {

struct DescendantEntry {
  std::string label;  // "1" for the subject; "{parent}.{k}" for the k-th child (from 1) of the sorted child list
  std::string id;
  std::uint32_t depth = 0;  // 0 for the subject
  friend bool operator==(const DescendantEntry&, const DescendantEntry&) = default;
};

// The subject and its descendants, depth first, each child list sorted by
// birth year; a person is listed only where the walk first reaches it.
// Persons at depth 6 are listed but not walked. Empty when the subject is not
// a person of the tree.
std::vector<DescendantEntry> collect_descendants(const Tree& tree, std::string_view id);

// One step of the walk: records `id` under `label` unless it was recorded
// before, then walks its children one level deeper.
void visit_descendant(const Tree& tree, std::string_view id, std::string label, std::uint32_t depth,
                      std::unordered_set<std::string>& recorded, std::vector<DescendantEntry>& result);

// Whether person a comes before person b in a child list: the earlier birth
// year first (an unknown year after every known one), then the identity in
// byte order.
bool compare_by_birth_year(const Tree& tree, std::string_view a, std::string_view b);

// The register report: title, blank line, then each descendant's line
// (anchored to the person) with one line per spouse.
std::vector<ReportLine> build_register_lines(const Tree& tree, std::string_view id);

}  // namespace zr::reports
