#pragma once
// Persons who are, through the recorded parent families, their own ancestor.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality {

// Appends one `ancestry_cycle` for every person who can reach itself over
// parent links (the partners of the families in its parent families):
// one pass over the parent graph, linear, without recursion.
void check_ancestry_cycles(const Tree& tree, std::vector<Issue>& issues);

}  // namespace zr::quality
