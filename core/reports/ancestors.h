#pragma once
// The ancestors of a person in Ahnentafel numbering (the subject 1, the
// parents of n at 2n and 2n+1), and the Ahnentafel report built on them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "reports/report_line.h"

namespace zr::reports {

struct AncestorEntry {
  std::uint64_t number = 0;  // 2n: the first-slot (husband) parent of n; 2n+1: the second-slot one
  std::string id;            // as the subject argument or the family's partner slot gives it
  friend bool operator==(const AncestorEntry&, const AncestorEntry&) = default;
};

// The generation of an Ahnentafel number: the position of its highest set
// bit (0 the subject, 1 the parents, 2 the grandparents, ...).
int ancestor_generation(std::uint64_t number);

// The subject and its ancestors up to `generations` above it, in ascending
// number; empty when the subject is not a person of the tree. Each person's
// parents are walked once, under the number at which the walk (second-slot
// line first) expands it; a person met again is listed without ancestors.
// Only the first parent family that the tree holds is followed.
std::vector<AncestorEntry> collect_ancestors(const Tree& tree, std::string_view id, std::uint32_t generations);

// The Ahnentafel report: title, blank line, then six generations of
// numbered ancestors under one heading per generation.
std::vector<ReportLine> build_ahnentafel_lines(const Tree& tree, std::string_view id);

}  // namespace zr::reports
