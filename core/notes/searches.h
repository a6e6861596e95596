#pragma once
// Research searches: the `SearchFm` entries of a research note turned into
// the searches the research record holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "notes/research.h"

namespace zr::notes {

// A kind word, trimmed and ASCII-lower-cased: birth/b, marriage/m/s, death/d.
std::optional<SearchKind> search_kind_of_word(std::string_view word);
// The kinds of the recognised words, in order; the others are skipped.
std::vector<SearchKind> search_kind_iter(const std::vector<std::string>& words);
// Classifies a `found` value.
SearchFound classify_search_found(const std::optional<std::string>& found);

// One search per entry that carries anything, in the order of the entries.
std::vector<ResearchSearch> convert_search_records(std::vector<SearchFm> entries);

}  // namespace zr::notes
