#include "vault/parent_links.h"

#include <vector>

namespace zr::vault {

std::optional<std::pair<std::string_view, std::string_view>> ParentLinkCursor::next() {
  const std::vector<UnresolvedParentSet>* lists[] = {&links_->parents, &links_->adoptive_parents, &links_->step_parents,
                                                     &links_->foster_parents};
  while (key_ < 4) {
    const auto& sets = *lists[key_];
    while (set_ < sets.size()) {
      const auto& texts = sets[set_].unresolved;
      if (text_ < texts.size()) return std::pair{kParentSetKeys[key_], std::string_view(texts[text_++])};
      ++set_;
      text_ = 0;
    }
    ++key_;
    set_ = 0;
  }
  return std::nullopt;
}

}  // namespace zr::vault
