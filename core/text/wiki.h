#pragma once
// Wiki links written between double square brackets: [[target#anchor|alias]].
#include <optional>
#include <string>
#include <string_view>

namespace zr::text {

template <class Str>
struct BasicWikiLink {
  Str target;                 // may be empty
  std::optional<Str> anchor;  // after the first "#" before the first "|"
  std::optional<Str> alias;   // after the first "|"
  friend bool operator==(const BasicWikiLink&, const BasicWikiLink&) = default;
};

// Parts as views into the parsed text.
using WikiLink = BasicWikiLink<std::string_view>;
// The same parts as owned texts.
using OwnedWikiLink = BasicWikiLink<std::string>;

// Splits a link into its trimmed parts; a text that is not, as a whole, one
// link is a bare target (trimmed).
WikiLink parse_wiki_link(std::string_view text);
OwnedWikiLink wiki_link_to_owned(std::string_view text);

}  // namespace zr::text
