#pragma once
// The cross-reference pointers of one export. An identity that already is a
// valid pointer (an at-sign, 1 to 20 letters, digits or "_", an at-sign) is
// written as it is; every other identity of a written record gets a pointer
// made for this export, the record kind's letter and a number, that no kept
// pointer uses; so does an identity that a record of another kind already
// holds as its pointer. The same map serves every record line and every pointer
// line, so links stay whole; the same tree always gives the same pointers.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/tree.h"

namespace zr::exporter {

bool is_valid_pointer(std::string_view id);

class Pointers {
 public:
  // Over the families, the written persons (research flag false) and the
  // sources of `tree`, which must outlive the map.
  explicit Pointers(const Tree& tree);
  Pointers(const Pointers&) = delete;  // the source map points into its own entries
  Pointers& operator=(const Pointers&) = delete;

  enum class Kind : std::uint8_t { Family = 0, Person = 1, Source = 2 };

  // The pointer written for the identity of a record of that kind; an
  // identity that is no record's stays as it is.
  const std::string& of(Kind kind, const std::string& id) const {
    const auto& remapped = remapped_[static_cast<std::size_t>(kind)];
    if (remapped.empty()) return id;
    auto it = remapped.find(id);
    return it == remapped.end() ? id : it->second;
  }
  const std::string& person(const std::string& id) const { return of(Kind::Person, id); }
  const std::string& family(const std::string& id) const { return of(Kind::Family, id); }

  // The pointer of the source that a citation names by its identity without
  // at-signs; null when the tree holds no such source.
  const std::string* source(std::string_view cited) const;

  // A new pointer "@{letter}{n}@" with the next number after `number` that
  // no record holds yet (for records the tree has no identity for, such as
  // repositories); `number` is advanced to it.
  std::string make(char letter, std::size_t& number);

 private:
  // Every pointer written or made: the tree's identities viewed, the made
  // ones owned by `made_` (a deque, so the views stay put).
  std::unordered_set<std::string_view> taken_;
  std::deque<std::string> made_;
  std::array<std::unordered_map<std::string, std::string>, 3> remapped_;  // by Kind
  std::unordered_map<std::string_view, const std::string*> sources_;
};

}  // namespace zr::exporter
