#pragma once
// Family forming: parent sets and marriage entries of person notes resolved
// to identities, grouped by couple and numbered "@F{n}@" in couple order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/model.h"
#include "model/tree.h"
#include "person/builder.h"

namespace zr::vault {

// Looks up by string_view without building a string per query.
struct StemHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Note file stem -> identity of the note that has it.
using StemMap = std::unordered_map<std::string, std::string, StemHash, std::equal_to<>>;

// A person as the persons' map holds it: identity and record.
using PersonEntry = IdMap<Person>::value_type;
// Note file stem -> the person whose note has it, as an entry of the
// persons' map (whose nodes stay in place while the map lives).
using PersonStemMap = std::unordered_map<std::string, PersonEntry*, StemHash, std::equal_to<>>;

// Trimmed and lower-cased: the partner words, the civil words, else marriage.
UnionKind union_kind_from_word(const std::optional<std::string>& word);

// Adds `event` to `events`: a second account of the same kind (of the same
// label for kind other) only fills what the first lacks.
void merge_or_push_entry(std::vector<Event>& events, Event event);

// A marriage entry converted, its spouse still the text as written: all
// that needs no other note, so each note's entries convert on their own.
MarriageRecord convert_marriage_fields(person::MarriageFm entry);

// What forming families takes of one person note: the parent sets as
// written and the marriage entries converted (convert_marriage_fields).
struct NoteLinks {
  person::ParentSets parents;
  Sparse<person::ParentSets> adoptive_parents;
  Sparse<person::ParentSets> step_parents;
  Sparse<person::ParentSets> foster_parents;
  std::vector<MarriageRecord> marriages;
};
NoteLinks note_links_of(person::PersonLinks&& links);

// One person note's links beside the person they belong to: the note that
// won its identity.
struct LinkedNote {
  PersonEntry* person;
  IdMap<NoteLinks>::node_type links;
};

// Forms `families` from every person's links and fills each person's
// parent families, own families and unresolved links; meanwhile finishes
// each person's links by note name and family lists (see links.h). The
// links are spent: what is left of them is only to be freed. Returns the
// persons with an event that names someone.
std::vector<PersonEntry*> form_families(std::vector<LinkedNote>& notes, IdMap<Family>& families,
                                        const PersonStemMap& person_ids_by_stem);

// The parent-set keys in their fixed order.
inline constexpr std::string_view kParentSetKeys[] = {"parents", "adoptive_parents", "step_parents", "foster_parents"};

// Walks the unresolved parent links of one person: (key, link text as
// written) for each key in order, each set, each text; then nothing.
class ParentLinkCursor {
 public:
  explicit ParentLinkCursor(const UnresolvedLinks& links) : links_(&links) {}
  std::optional<std::pair<std::string_view, std::string_view>> next();

 private:
  const UnresolvedLinks* links_;
  std::size_t key_ = 0;
  std::size_t set_ = 0;
  std::size_t text_ = 0;
};
inline std::optional<std::pair<std::string_view, std::string_view>> next_parent_link(ParentLinkCursor& cursor) {
  return cursor.next();
}

}  // namespace zr::vault
