#pragma once
// The links step, once the families are formed: birth families first among
// each person's parent families, research flags of linked persons cleared,
// person references written as note names turned into identities, and an
// event that two persons share kept on one of them.
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "vault/working_data.h"

namespace zr::vault {

// The four operations below, in their order.
void finish_links(IdMap<Person>& persons, IdMap<Family>& families, const PersonStemMap& person_ids_by_stem);

// In every person's parent families, those in which it is an adopted, step
// or foster child go last.
void sort_person_links(IdMap<Person>& persons, const IdMap<Family>& families);
// A person flagged for research who belongs to a family loses the flag.
void clear_linked_research_flags(IdMap<Person>& persons);
// `with` entries of the events of persons, of their unresolved marriages and
// of families, and relation persons, that name a person note by its stem
// become that note's identity.
void rewrite_person_references(IdMap<Person>& persons, IdMap<Family>& families,
                               const PersonStemMap& person_ids_by_stem);
// An event two persons record, each naming the other, stays only on the
// person whose identity sorts first.
void remove_shared_event_copies(IdMap<Person>& persons);

bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family);
// The `with` entries of `event` that name a person note by its stem become its identity.
void rewrite_participants(Event& event, const PersonStemMap& aliases);
void rewrite_relation_persons(std::vector<Relation>& relations, const PersonStemMap& aliases);
bool events_equal_except_with(const Event& a, const Event& b);

}  // namespace zr::vault
