#pragma once
// The parent links of a person that named no person note, one by one: what
// the counters and the audit read of a person's unresolved parent sets.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/kind_rows.h"
#include "model/model.h"
#include "model/tree.h"

namespace zr::vault {

// One row per parent-set key, in their fixed order: the kind of child the
// key makes and where a person keeps the sets of it that stay unresolved.
struct ParentSetRow {
  std::string_view key;
  ChildKind kind;
  std::vector<UnresolvedParentSet> UnresolvedLinks::*unresolved;
};
inline constexpr auto kParentSets = std::to_array<ParentSetRow>({
    {"parents", ChildKind::Birth, &UnresolvedLinks::parents},
    {"adoptive_parents", ChildKind::Adopted, &UnresolvedLinks::adoptive_parents},
    {"step_parents", ChildKind::Step, &UnresolvedLinks::step_parents},
    {"foster_parents", ChildKind::Foster, &UnresolvedLinks::foster_parents},
});
static_assert(kParentSets.size() == kChildKindCount, "one row per kind of child");
static_assert(rows_in_kind_order(kParentSets, &ParentSetRow::kind), "row i holds kind i");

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
