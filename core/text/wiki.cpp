/*
 * Splits [[target#anchor|alias]] links into trimmed views of the text, and copies those views into
 * owned strings.
 */
#include "text/wiki.h"

#include "text/text.h"

namespace zr::text {

WikiLink parse_wiki_link(std::string_view text) {
  std::string_view t = trim(text);
  WikiLink link;
  // Fewer than four bytes cannot hold both bracket pairs, so "[[]]" is the shortest link, with an
  // empty target.
  if (t.size() < 4 || !t.starts_with("[[") || !t.ends_with("]]")) {
    link.target = t;
    return link;
  }
  std::string_view rest = t.substr(2, t.size() - 4);
  // The bar is split off first, so "[[A#b|c#d]]" gives target "A", anchor "b" and alias "c#d".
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

}  // namespace zr::text
