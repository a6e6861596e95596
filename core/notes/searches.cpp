/*
 * Turns the SearchFm entries of a research note into the ResearchSearch records a research record
 * holds. Texts are trimmed, blank optional texts become none, kind words map to SearchKind, and
 * `found` is classified as nothing, a source reference or free text. An entry with nothing left
 * after this is dropped; the rest keep their order.
 */
#include "notes/searches.h"

#include "person/citations.h"
#include "person/texts.h"
#include "text/text.h"
#include "text/wiki.h"

namespace zr::notes {
namespace {

// Only ASCII letters in `s` are folded, and `lower` must already be lower case: "Birth" matches
// "birth", while other bytes must match exactly.
bool equals_ascii_lower(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

// The word is trimmed first, so " M " gives Marriage, and "s" counts as marriage too; a blank or
// unknown word gives none.
std::optional<SearchKind> search_kind_of_word(std::string_view word) {
  std::string_view w = text::trim(word);
  if (equals_ascii_lower(w, "birth") || equals_ascii_lower(w, "b")) return SearchKind::Birth;
  if (equals_ascii_lower(w, "marriage") || equals_ascii_lower(w, "m") || equals_ascii_lower(w, "s")) {
    return SearchKind::Marriage;
  }
  if (equals_ascii_lower(w, "death") || equals_ascii_lower(w, "d")) return SearchKind::Death;
  return std::nullopt;
}

std::vector<SearchKind> search_kind_iter(const std::vector<std::string>& words) {
  std::vector<SearchKind> out;
  for (const std::string& w : words) {
    if (auto k = search_kind_of_word(w)) out.push_back(*k);
  }
  return out;
}

// An absent value or one whose link target is empty is nothing. A target naming a source identity
// gives a source reference to that identity; any other value is kept whole, trimmed, as free text,
// not just its target.
SearchFound classify_search_found(const std::optional<std::string>& found) {
  if (!found) return SearchFound::nothing();
  std::string_view target = text::parse_wiki_link(*found).target;
  if (target.empty()) return SearchFound::nothing();
  if (auto id = person::source_identity_of_target(target)) {
    return SearchFound::source_ref(std::string(*id));
  }
  return SearchFound::free_text(std::string(text::trim(*found)));
}

std::vector<ResearchSearch> convert_search_records(std::vector<SearchFm> entries) {
  std::vector<ResearchSearch> out;
  out.reserve(entries.size());
  for (SearchFm& e : entries) {
    ResearchSearch s;
    s.date = person::non_blank_or_none(std::move(e.date));
    s.portal = std::string(text::trim(e.portal));
    s.place = std::string(text::trim(e.place));
    s.kinds = search_kind_iter(e.kinds);
    s.from = e.from;
    s.to = e.to;
    s.found = classify_search_found(e.found);
    s.note = person::non_blank_or_none(std::move(e.note));
    s.extra = std::move(e.extra);
    // An entry whose texts were all blank and whose kind words were all unrecognised counts as
    // empty here: portal "  " with kinds ["x"] is dropped.
    bool carries_nothing = !s.date && s.portal.empty() && s.place.empty() && s.kinds.empty() && !s.from && !s.to &&
                           s.found.kind == SearchFound::Kind::Nothing && !s.note && s.extra.empty();
    if (!carries_nothing) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace zr::notes
