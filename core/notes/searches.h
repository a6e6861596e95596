#pragma once
// Research searches: the `SearchFm` entries of a research note turned into
// the searches the research record holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/research.h"
#include "yaml/value.h"

namespace zr {

// The kind of record a search covered.
enum class SearchKind : std::uint8_t { Birth = 0, Marriage = 1, Death = 2 };

// What a search found: a source identity without at-signs, a free text (the
// whole trimmed `found` value), or nothing.
struct SearchFound {
  enum class Kind : std::uint8_t { SourceRef = 0, Text = 1, Nothing = 2 };
  Kind kind = Kind::Nothing;
  std::string text;  // empty for Nothing

  static SearchFound source_ref(std::string id) { return {Kind::SourceRef, std::move(id)}; }
  static SearchFound free_text(std::string t) { return {Kind::Text, std::move(t)}; }
  static SearchFound nothing() { return {}; }
  friend bool operator==(const SearchFound&, const SearchFound&) = default;
};

struct ResearchSearch {
  std::optional<std::string> date;  // as written, never blank
  std::string portal;               // trimmed
  std::string place;                // trimmed
  std::vector<SearchKind> kinds;
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  SearchFound found;
  std::optional<std::string> note;  // as written, never blank
  yaml::ExtraKeys extra;
  friend bool operator==(const ResearchSearch&, const ResearchSearch&) = default;
};

namespace notes {

// A kind word, trimmed and ASCII-lower-cased: birth/b, marriage/m/s, death/d.
std::optional<SearchKind> search_kind_of_word(std::string_view word);
// The kinds of the recognised words, in order; the others are skipped.
std::vector<SearchKind> search_kind_iter(const std::vector<std::string>& words);
// Classifies a `found` value.
SearchFound classify_search_found(const std::optional<std::string>& found);

// One search per entry that carries anything, in the order of the entries.
std::vector<ResearchSearch> convert_search_records(std::vector<SearchFm> entries);

}  // namespace notes
}  // namespace zr
