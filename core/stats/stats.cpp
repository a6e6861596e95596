#include "stats/stats.h"

#include <algorithm>
#include <string_view>

#include "dates/dates.h"
#include "text/text.h"

namespace zr::stats {
namespace {

std::optional<std::int32_t> event_year(const std::optional<Event>& event) {
  if (!event || !event->date) return std::nullopt;
  return dates::hooked_year_of_date(*event->date);
}

// The married surname when it is not blank, else the birth surname.
std::optional<std::string_view> surname_of(const Person& person) {
  for (const auto* name : {&person.married_surname, &person.birth_surname}) {
    if (*name && !text::is_blank(**name)) return text::trim(**name);
  }
  return std::nullopt;
}

}  // namespace

std::vector<RankedCount> rank_top_counts(std::unordered_map<std::string, std::uint64_t> counts) {
  std::vector<RankedCount> ranked;
  ranked.reserve(counts.size());
  for (auto& entry : counts) ranked.emplace_back(std::move(entry.first), entry.second);
  // std::string compares as unsigned bytes, a prefix first.
  auto higher = [](const RankedCount& a, const RankedCount& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first < b.first;
  };
  const std::size_t keep = std::min(ranked.size(), kTopCountLimit);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(),
                    higher);
  ranked.resize(keep);
  return ranked;
}

VaultStats compute_vault_stats(const Tree& tree) {
  VaultStats stats;
  std::uint64_t lifespan_sum = 0;
  std::uint64_t lifespan_count = 0;
  std::optional<std::int32_t> lowest;
  std::optional<std::int32_t> highest;
  std::unordered_map<std::string, std::uint64_t> surnames;

  auto widen = [&](std::int32_t year) {
    if (!lowest || year < *lowest) lowest = year;
    if (!highest || year > *highest) highest = year;
  };

  for (const auto& [id, person] : tree.persons) {
    if (person.research) continue;
    ++stats.person_count;
    const auto birth = event_year(person.birth);
    const auto death = event_year(person.death);
    if (birth) ++stats.with_birth;
    if (death) ++stats.with_death;
    if (birth && death && *death >= *birth) {
      lifespan_sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(*death) - *birth);
      ++lifespan_count;
    }
    if (birth) widen(*birth);
    if (death) widen(*death);
    if (auto surname = surname_of(person)) ++surnames[std::string(*surname)];
  }

  stats.family_count = tree.families.size();
  if (lifespan_count > 0) {
    stats.mean_lifespan = static_cast<float>(lifespan_sum) / static_cast<float>(lifespan_count);
  }
  if (lowest) stats.year_range = std::pair{*lowest, *highest};
  stats.top_surnames = rank_top_counts(std::move(surnames));
  return stats;
}

}  // namespace zr::stats
