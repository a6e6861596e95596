#pragma once
// The parent links of a person that named no person note, one by one: what
// the counters and the audit read of a person's unresolved parent sets.
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "model/model.h"

namespace zr::vault {

// The parent-set keys in their fixed order.
inline constexpr std::string_view kParentSetKeys[] = {"parents", "adoptive_parents", "step_parents", "foster_parents"};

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
