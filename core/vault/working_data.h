#pragma once
// The working data that the steps of a load hand one another and that never
// reaches the tree: the persons as entries of the persons' map, the maps
// from a note's file stem to an identity, and each person note's links as
// written.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/model.h"
#include "model/sparse.h"
#include "model/tree.h"
#include "person/frontmatter.h"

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

// What family forming takes of one person note: the parent sets as
// written and the marriage entries converted.
struct NoteLinks {
  person::ParentSets parents;
  Sparse<person::ParentSets> adoptive_parents;
  Sparse<person::ParentSets> step_parents;
  Sparse<person::ParentSets> foster_parents;
  std::vector<MarriageRecord> marriages;
};

// One person note's links beside the person they belong to: the note that
// won its identity.
struct LinkedNote {
  PersonEntry* person;
  IdMap<NoteLinks>::node_type links;
};

}  // namespace zr::vault
