#pragma once
// Free-text citations whose title two or more sources carry.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality {

// Order key of a source identity: the number of "S" and digits (at-signs
// stripped; the largest 64-bit number when the digits exceed it, and for any
// other form), then the identity's own bytes.
std::pair<std::uint64_t, std::string_view> source_id_sort_key(std::string_view id);
bool source_id_less(std::string_view a, std::string_view b);

// Trimmed, non-blank title -> identities of the sources that carry it; a
// list of two or more in source identity order. Views into the tree.
using SourceTitleGroups = std::unordered_map<std::string_view, std::vector<const std::string*>>;
SourceTitleGroups group_sources_by_title(const IdMap<Source>& sources);

// Appends one `ambiguous_source_reference` per title that free-text
// citations of persons and families name and two or more sources carry, in
// byte order of the titles; the subjects are the persons and partners whose
// citations were counted, in byte order.
void check_source_refs(const Tree& tree, std::vector<Issue>& issues);

}  // namespace zr::quality
