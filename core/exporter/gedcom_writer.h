#pragma once
// What the record writers of one export share: the output text, the view of
// the tree, the pointers and the place lines.
#include <string>

#include "exporter/place_lines.h"
#include "exporter/pointers.h"
#include "model/tree.h"

namespace zr::exporter {

struct GedcomWriter {
  std::string& out;
  const Tree& tree;
  const Pointers& pointers;
  PlaceLines& places;

  // The person the file holds a record of (in the tree, research flag
  // false); null for any other identity.
  const Person* written_person(const std::string& id) const {
    auto it = tree.persons.find(id);
    return it == tree.persons.end() || it->second.research ? nullptr : &it->second;
  }
};

}  // namespace zr::exporter
