#pragma once
// The cross-reference pointers of one export. An identity that already is a
// valid pointer (an at-sign, 1 to 20 letters, digits or "_", an at-sign) is
// written as it is; every other identity of a written record gets a pointer
// made for this export, the record kind's letter and a number, that no kept
// pointer uses. The same map serves every record line and every pointer
// line, so links stay whole; the same tree always gives the same pointers.
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/tree.h"

namespace zr::exporter {

bool is_valid_pointer(std::string_view id);

class Pointers {
 public:
  // Over the written persons (research flag false), the families and the
  // sources of `tree`, which must outlive the map.
  explicit Pointers(const Tree& tree);
  Pointers(const Pointers&) = delete;  // the source map points into its own entries
  Pointers& operator=(const Pointers&) = delete;

  // The pointer written for the identity of a record; an identity that is no
  // record's stays as it is.
  const std::string& of(const std::string& id) const {
    if (remapped_.empty()) return id;
    auto it = remapped_.find(id);
    return it == remapped_.end() ? id : it->second;
  }

  // The pointer of the source that a citation names by its identity without
  // at-signs; null when the tree holds no such source.
  const std::string* source(std::string_view cited) const;

 private:
  std::unordered_map<std::string, std::string> remapped_;
  std::unordered_map<std::string_view, const std::string*> sources_;
};

}  // namespace zr::exporter
