#include "quality/couple_records.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "display/names.h"
#include "quality/records.h"
#include "text/text.h"

namespace zr::quality {

void check_couple_records(const Tree& tree, std::vector<Issue>& issues) {
  std::unordered_map<text::IdentityPair, std::uint64_t, text::IdentityPairHash> counts;
  counts.reserve(tree.families.size());
  for (const auto& [id, family] : tree.families) {
    const FamilyPartners partners(family);
    const auto ids = partners.ids();
    if (ids.empty()) continue;
    text::IdentityPair key =
        ids.size() == 2 ? text::ordered_pair(*ids[0], *ids[1]) : text::IdentityPair{*ids[0], std::nullopt};
    ++counts[std::move(key)];
  }

  // Counted in a hash map, walked in key order: only the repeated keys are sorted.
  std::vector<std::pair<const text::IdentityPair*, std::uint64_t>> repeated;
  for (const auto& [key, n] : counts) {
    if (n >= 2) repeated.emplace_back(&key, n);
  }
  std::ranges::sort(repeated, [](const auto& a, const auto& b) { return *a.first < *b.first; });
  for (const auto& [key, n] : repeated) {
    std::vector<std::string> subjects{key->first};
    std::string names = display::display_name_for_id(tree, key->first);
    if (key->second) {
      subjects.push_back(*key->second);
      names.append(" + ").append(display::display_name_for_id(tree, *key->second));
    }
    issues.push_back(make_counted_issue(IssueCode::DuplicateCoupleRecord, n, std::move(subjects), {{"names", names}}));
  }
}

}  // namespace zr::quality
