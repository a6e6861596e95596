#include "quality/couple_records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tbb/parallel_sort.h>

#include "display/names.h"
#include "quality/record_access.h"

namespace zr::quality {
namespace {

// A couple key as views into the family records: the smaller identity first;
// the second absent for a lone partner or one partner twice.
struct CoupleKey {
  std::string_view first;
  std::optional<std::string_view> second;
  friend auto operator<=>(const CoupleKey&, const CoupleKey&) = default;
};

std::optional<CoupleKey> couple_key(const Family& family) {
  const FamilyPartners partners(family);
  const auto ids = partners.ids();
  if (ids.empty()) return std::nullopt;
  if (ids.size() == 1 || *ids[0] == *ids[1]) return CoupleKey{*ids[0], std::nullopt};
  const std::string_view a = *ids[0];
  const std::string_view b = *ids[1];
  return a < b ? CoupleKey{a, b} : CoupleKey{b, a};
}

}  // namespace

void check_couple_records(const Tree& tree, std::vector<Issue>& issues) {
  std::vector<CoupleKey> keys;
  keys.reserve(tree.families.size());
  for (const auto& [id, family] : tree.families) {
    if (auto key = couple_key(family)) keys.push_back(*key);
  }
  // Sorted, equal keys stand side by side and come in key order.
  tbb::parallel_sort(keys.begin(), keys.end());
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t end = i + 1;
    while (end < keys.size() && keys[end] == keys[i]) ++end;
    const std::uint64_t n = end - i;
    if (n >= 2) {
      const CoupleKey& key = keys[i];
      std::vector<std::string> subjects{std::string(key.first)};
      std::string names = display::display_name_for_id(tree, key.first);
      if (key.second) {
        subjects.emplace_back(*key.second);
        names.append(" + ").append(display::display_name_for_id(tree, *key.second));
      }
      issues.push_back(
          make_counted_issue(IssueCode::DuplicateCoupleRecord, n, std::move(subjects), {{"names", names}}));
    }
    i = end;
  }
}

}  // namespace zr::quality
