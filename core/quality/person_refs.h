#pragma once
// Persons named outside the family links: relations, the persons taking
// part in events, and the people of research notes.
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality {

// Appends one `dangling_person_ref` per reference whose text is no person
// identity (exact bytes): relations of persons; `with` entries of persons'
// events and of their unresolved marriages; `with` entries of family events
// (owned by the partners); research notes' people (owned by none).
void check_person_refs(const Tree& tree, std::vector<Issue>& issues);

}  // namespace zr::quality
