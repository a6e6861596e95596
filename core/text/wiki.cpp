#include "text/wiki.h"

#include "text/text.h"

namespace zr::text {
namespace {

bool is_place_id(std::string_view s) {
  if (s.size() < 2 || s[0] != 'L') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

WikiLink parse_wiki_link(std::string_view text) {
  std::string_view t = trim(text);
  WikiLink link;
  if (t.size() < 4 || !t.starts_with("[[") || !t.ends_with("]]")) {
    link.target = t;
    return link;
  }
  std::string_view rest = t.substr(2, t.size() - 4);
  if (std::size_t bar = rest.find('|'); bar != std::string_view::npos) {
    link.alias = trim(rest.substr(bar + 1));
    rest = rest.substr(0, bar);
  }
  if (std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    link.anchor = trim(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  link.target = trim(rest);
  return link;
}

OwnedWikiLink wiki_link_to_owned(std::string_view text) {
  WikiLink v = parse_wiki_link(text);
  OwnedWikiLink o;
  o.target = std::string(v.target);
  if (v.anchor) o.anchor = std::string(*v.anchor);
  if (v.alias) o.alias = std::string(*v.alias);
  return o;
}

std::optional<PlaceRef> wiki_link_to_ref(std::string_view text) {
  // Views are enough to decide; copy only what the result keeps.
  WikiLink link = parse_wiki_link(text);
  if (link.alias && is_place_id(link.target)) {
    if (link.alias->empty()) return std::nullopt;  // aliases are trimmed: empty means blank
    return PlaceRef{std::string(*link.alias), std::string(link.target)};
  }
  if (link.target.empty()) return std::nullopt;
  return PlaceRef{std::string(link.target), std::nullopt};
}

}  // namespace zr::text
