#pragma once
// After family forming: birth families first, research flags of linked
// persons cleared, note-name references turned into identities, and events
// that two persons share kept on one of them.
#include "model/tree.h"
#include "vault/families.h"

namespace zr::vault {

// Finishes the persons once families are formed: each person's birth
// families first, the research flag of a linked person cleared, `with`
// entries and relation persons that name a person note by its stem turned
// into that note's identity (family events' `with` too); then an event two
// persons record, each naming the other, stays only on the person whose
// identity sorts first.
void finish_persons(IdMap<Person>& persons, IdMap<Family>& families, const PersonStemMap& person_stems);

bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family);
void rewrite_refs_via_alias_map(std::vector<Event>& events, const PersonStemMap& aliases);
void rewrite_relation_persons(std::vector<Relation>& relations, const PersonStemMap& aliases);
bool events_equal_except_with(const Event& a, const Event& b);

}  // namespace zr::vault
