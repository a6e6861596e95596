#pragma once
// The person builder: one person note's front matter and body turned into the
// tree's `Person`, with the parent sets and marriage entries handed on to the
// vault loader in `PersonLinks`. It never fails: what it cannot use is left
// out silently.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "person/frontmatter.h"

namespace zr::person {

// What the builder hands to the vault loader beside the Person: the parent
// sets and marriage entries as read, for forming families.
struct PersonLinks {
  ParentSets parents;
  ParentSets adoptive_parents;
  ParentSets step_parents;
  ParentSets foster_parents;
  std::vector<MarriageFm> marriages;
  friend bool operator==(const PersonLinks&, const PersonLinks&) = default;
};

// "male" and "female" exactly; any other text is unknown.
Sex sex_of_word(std::string_view word);

// Consumes the front matter and the body. `parent_families`, `own_families`
// and `unresolved_links` stay empty for the vault loader to fill.
// The front matter is taken by reference to spare moving the whole record;
// it is left moved from.
std::pair<Person, PersonLinks> build_person_record(PersonFrontmatter&& fm, std::optional<std::string> body);
// The same into records the caller holds (default-made), which then need not
// be moved to where they are kept.
void build_person_record(PersonFrontmatter&& fm, std::optional<std::string> body, Person& p, PersonLinks& links);

}  // namespace zr::person
