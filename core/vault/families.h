#pragma once
// Family forming: parent sets and marriage entries of person notes resolved
// to identities, grouped by couple and numbered "@F{n}@" in couple order.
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

// Trimmed and lower-cased: the partner words, the civil words, else marriage.
UnionKind union_kind_from_word(const std::optional<std::string>& word);

// Adds `event` to `events`: a second account of the same kind (of the same
// label for kind other) only fills what the first lacks.
void merge_or_push_entry(std::vector<Event>& events, Event event);

// A marriage entry converted, its spouse still the text as written: all
// that needs no other note, so each note's entries convert on their own.
MarriageRecord convert_marriage_fields(person::MarriageFm entry);
// Points the record's spouse at the person note its link names: true, with
// the identity (or the empty text for a blank link); false, with the text
// kept as written, when no person note has that name.
bool resolve_marriage_spouse(MarriageRecord& record, const StemMap& person_ids_by_stem);
// Both: a marriage entry converted, and whether its spouse named a person
// note (or was blank).
std::pair<MarriageRecord, bool> convert_marriage_entry(person::MarriageFm entry, const StemMap& person_ids_by_stem);

// What forming families takes of one person note: the parent sets as
// written and the marriage entries converted (convert_marriage_fields).
struct NoteLinks {
  person::ParentSets parents;
  Sparse<person::ParentSets> adoptive_parents;
  Sparse<person::ParentSets> step_parents;
  Sparse<person::ParentSets> foster_parents;
  std::vector<MarriageRecord> marriages;
};
NoteLinks note_links_of(person::PersonLinks links);

// Forms `families` from every person's links and fills each person's
// parent families, own families and unresolved links. The links are spent:
// `person_links` is left empty.
void form_families(IdMap<Person>& persons, IdMap<Family>& families, IdMap<NoteLinks>& person_links,
                   const StemMap& person_ids_by_stem);

// The parent-set keys in their fixed order.
inline constexpr std::string_view kParentSetKeys[] = {"parents", "adoptive_parents", "step_parents",
                                                      "foster_parents"};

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
