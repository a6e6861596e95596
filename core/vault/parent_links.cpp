/*
 * A cursor that resumes from its saved key, set and text positions on each call, moving on to the
 * next set and key as each one runs out.
 */
#include "vault/parent_links.h"

#include <vector>

namespace zr::vault {

std::optional<std::pair<std::string_view, std::string_view>> ParentLinkCursor::next() {
  while (key_ < kParentSets.size()) {
    const auto& sets = links_->*kParentSets[key_].unresolved;
    while (set_ < sets.size()) {
      const auto& texts = sets[set_].unresolved;
      // Post-increment, so the next call yields the following text; empty sets are passed over.
      if (text_ < texts.size()) return std::pair{kParentSets[key_].key, std::string_view(texts[text_++])};
      ++set_;
      text_ = 0;
    }
    ++key_;
    set_ = 0;
  }
  return std::nullopt;
}

}  // namespace zr::vault
