#pragma once
// Citations: the citation entries of person notes and marriage entries turned
// into the tree's `Citation` values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "person/frontmatter.h"

namespace zr::person {

// The source identity a link target names, without at-signs: "S" and digits,
// "S_" and at least one more byte (taken whole), or whatever stands between
// two at-signs of a text of three bytes or more; none for any other target.
std::optional<std::string_view> source_identity_of_target(std::string_view target);

// The quality of a certainty word: "0".."3" and "unreliable",
// "questionable", "secondary", "primary" give 0..3 (trimmed, case counts);
// anything else, and none, gives 4.
std::uint8_t citation_quality(const std::optional<std::string>& certainty);

// One entry; none when it names no source (the link target is empty).
std::optional<Citation> convert_citation(CitationFm entry);
// The entries that give a citation, in order.
std::vector<Citation> convert_citations(std::vector<CitationFm> entries);
// Puts the converted entries on the birth or death slot, creating the empty
// event of `kind` when needed; no citation leaves the slot as it was.
void attach_vital_event_citations(std::optional<Event>& slot, EventKind kind, std::vector<CitationFm> entries);

}  // namespace zr::person
