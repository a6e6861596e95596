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
#include "vault/working_data.h"

namespace zr::vault {

// Trimmed and lower-cased: the partner words, the civil words, else marriage.
UnionKind union_kind_from_word(const std::optional<std::string>& word);

// Adds `event` to `events`: a second account of the same kind (of the same
// label for kind other) only fills what the first lacks.
void merge_or_push_entry(std::vector<Event>& events, Event event);

// A marriage entry converted, its spouse still the text as written: all
// that needs no other note, so each note's entries convert on their own.
MarriageRecord convert_marriage_fields(person::MarriageFm entry);

// The marriage entries of one note converted; its parent sets as they are.
NoteLinks note_links_of(person::PersonLinks&& links);

// Forms `families` from every person's links, and fills each person's
// parent families, own families and unresolved links. The links are spent
// and freed.
void form_families(std::vector<LinkedNote> notes, IdMap<Family>& families, const PersonStemMap& person_ids_by_stem);

}  // namespace zr::vault
