#pragma once
// Couples described by two or more family records.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality {

// Appends one `duplicate_couple_record` per couple key (the ordered pair of
// the partners, or the lone partner) held by two or more families, in key
// order. Families without partners take no part.
void check_couple_records(const Tree& tree, std::vector<Issue>& issues);

}  // namespace zr::quality
