/*
 * Reports each parent-set and spouse link the loader left unresolved. When the link's target
 * matches a person's expected note name or alias, it proposes an identity link. The title index is
 * built at the first person with unresolved links and reused for the rest.
 */
#include "quality/person_links.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "display/names.h"
#include "text/wiki.h"
#include "vault/names.h"
#include "vault/parent_links.h"

namespace zr::quality {
namespace {

// Title -> the person it names. Expected note names are distinct and win
// over aliases; among aliases the smaller identity wins.
class TitleIndex {
 public:
  explicit TitleIndex(const Tree& tree) : note_names_(vault::build_person_note_name_index(tree.persons)) {
    titles_.reserve(note_names_.size());
    // Note names go in first, so try_emplace keeps them over any alias added later. The stored
    // views and pointers refer into note_names_ and the tree's persons.
    for (const auto& [id, name] : note_names_) titles_.try_emplace(name, Entry{&id, false});
    for (const auto& [id, person] : tree.persons) {
      for (const std::string& alias : person.aliases) {
        auto [it, fresh] = titles_.try_emplace(alias, Entry{&id, true});
        // Only an alias entry is ever replaced, and only by a smaller identity. Persons "b" then
        // "a" sharing an alias leave "a"; a note-name entry stays.
        if (!fresh && it->second.alias && id < *it->second.id) it->second.id = &id;
      }
    }
  }

  // The identity link to propose for a title, or none.
  std::optional<std::string> proposed_link(std::string_view title) const {
    const auto hit = titles_.find(title);
    if (hit == titles_.end()) return std::nullopt;
    const std::string& id = *hit->second.id;
    const auto name = note_names_.find(id);
    // When the identity has no expected note name, nothing is proposed.
    if (name == note_names_.end()) return std::nullopt;
    return "[[" + vault::note_file_stem_for_id(id) + "|" + name->second + "]]";
  }

 private:
  struct Entry {
    const std::string* id;
    bool alias;
  };
  std::unordered_map<std::string, std::string> note_names_;
  std::unordered_map<std::string_view, Entry> titles_;
};

void check_link(const Tree& tree, const TitleIndex& titles, const std::string& id, std::string_view key,
                std::string_view link, std::vector<Issue>& issues) {
  const std::string name = display::display_name_for_id(tree, id);
  // Only the parsed target of the link is looked up, not the whole link text.
  if (const auto proposal = titles.proposed_link(text::parse_wiki_link(link).target)) {
    issues.push_back(make_issue(IssueCode::UnresolvedLinkByTitle, {id},
                                {{"name", name}, {"key", key}, {"link", link}, {"identity", *proposal}}));
  } else {
    issues.push_back(make_issue(IssueCode::UnresolvedLink, {id}, {{"name", name}, {"key", key}, {"link", link}}));
  }
}

}  // namespace

void check_person_links(const Tree& tree, std::vector<Issue>& issues) {
  std::optional<TitleIndex> titles;  // built at the first unresolved link: most vaults have none
  for (const auto& [id, person] : tree.persons) {
    const UnresolvedLinks& links = person.unresolved_links;
    if (links.empty()) continue;
    if (!titles) titles.emplace(tree);
    vault::ParentLinkCursor cursor(links);
    // The cursor yields (key, link) pairs through the parent sets; marriages follow under the key
    // "marriages".
    while (const auto next = vault::next_parent_link(cursor)) {
      check_link(tree, *titles, id, next->first, next->second, issues);
    }
    for (const MarriageRecord& marriage : links.marriages) {
      check_link(tree, *titles, id, "marriages", marriage.spouse, issues);
    }
  }
}

}  // namespace zr::quality
