/*
 * Turns a place text or wiki-style link into a PlaceRef, the name plus an optional identity. A
 * small per-thread cache in front of the parse lets repeated texts skip it.
 */
#include "display/place_ref.h"

#include <array>
#include <functional>
#include <string>

#include "text/wiki.h"

namespace zr::display {
namespace {

// Matches "L" followed by one or more ASCII digits, so "L" alone and "L12a" fail.
bool is_place_id(std::string_view s) {
  if (s.size() < 2 || s[0] != 'L') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

std::optional<PlaceRef> wiki_link_to_ref(std::string_view text) {
  // Views are enough to decide; copy only what the result keeps.
  text::WikiLink link = text::parse_wiki_link(text);
  // Only an aliased link to a place id carries an identity, with the alias as its name. Any other
  // link uses its target as the name and drops the alias.
  if (link.alias && is_place_id(link.target)) {
    if (link.alias->empty()) return std::nullopt;  // aliases are trimmed: empty means blank
    return PlaceRef{std::string(*link.alias), std::string(link.target)};
  }
  if (link.target.empty()) return std::nullopt;
  return PlaceRef{std::string(link.target), std::nullopt};
}

Pooled<PlaceRef> pooled_place_ref(std::string_view text) {
  struct Recent {
    std::string text;
    Pooled<PlaceRef> place;
    bool known = false;
  };
  // The cache has 256 slots per thread, chosen by hash. A colliding text overwrites the slot, and
  // a later lookup of the evicted text parses it again.
  thread_local std::array<Recent, 256> recent;
  Recent& r = recent[std::hash<std::string_view>{}(text) % recent.size()];
  // The text is compared because different texts share slots. `known` marks a slot as filled, so
  // an untouched slot never counts as a hit.
  if (r.known && r.text == text) return r.place;
  r.place = wiki_link_to_ref(text);
  r.text.assign(text);
  r.known = true;
  return r.place;
}

}  // namespace zr::display
