#pragma once
// Finishing the persons around family forming: links by note name turned
// into identities, birth families first, research flags of linked persons
// cleared, and events that two persons share kept on one of them.
#include <span>

#include "model/tree.h"
#include "vault/working_data.h"

namespace zr::vault {

// `with` entries of the person's events (those of its unresolved marriages
// too) and relation persons that name a person note by its stem become that
// note's identity. True when some event of the person names anyone.
bool rewrite_person_refs(Person& p, const PersonStemMap& person_ids_by_stem);
// Once the person's family lists are whole: the families in which it is an
// adopted, step or foster child go last, and a research flag is cleared.
void finish_family_lists(Person& p, const IdMap<Family>& families);
// An event two persons record, each naming the other, stays only on the
// person whose identity sorts first. `naming` holds every person with an
// event that names someone.
void remove_shared_event_copies(const IdMap<Person>& persons, std::span<PersonEntry* const> naming);

// The links step, once the families are formed: the spent note links freed
// beside the search for shared events.
void finish_links(std::vector<LinkedNote>& spent, const IdMap<Person>& persons, std::span<PersonEntry* const> naming);

bool is_non_birth_child_of(const IdMap<Family>& families, std::string_view person, std::string_view family);
void rewrite_refs_via_alias_map(std::vector<Event>& events, const PersonStemMap& aliases);
void rewrite_relation_persons(std::vector<Relation>& relations, const PersonStemMap& aliases);
bool events_equal_except_with(const Event& a, const Event& b);

}  // namespace zr::vault
