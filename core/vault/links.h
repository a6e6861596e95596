#pragma once
// After family forming: birth families first, research flags of linked
// persons cleared, note-name references turned into identities, and events
// that two persons share kept on one of them.
#include "model/tree.h"
#include "vault/families.h"

namespace zr::vault {

// Families in which the person is an adopted, step or foster child go last.
void sort_person_links(IdMap<Person>& persons, const IdMap<Family>& families);
bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family);

void clear_linked_research_flags(IdMap<Person>& persons);

// `with` entries and relation persons that name a person note by its stem
// become that note's identity.
void rewrite_person_references(IdMap<Person>& persons, IdMap<Family>& families, const StemMap& person_ids_by_stem);
void rewrite_refs_via_alias_map(std::vector<Event>& events, const StemMap& aliases);
void rewrite_relation_persons(std::vector<Relation>& relations, const StemMap& aliases);

// An event two persons record, each naming the other, stays only on the
// person whose identity sorts first.
void remove_shared_event_copies(IdMap<Person>& persons);
bool events_equal_except_with(const Event& a, const Event& b);

}  // namespace zr::vault
