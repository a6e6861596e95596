#include "stats/stats.h"

#include <algorithm>
#include <string_view>

#include <tbb/combinable.h>

#include "dates/dates.h"
#include "parallel/map_walk.h"
#include "text/text.h"

namespace zr::stats {
namespace {

// A person's birth or death, as either is held.
template <class OptionalEvent>
std::optional<std::int32_t> event_year(const OptionalEvent& event) {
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
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(), higher);
  ranked.resize(keep);
  return ranked;
}

void PersonTally::count(const Person& person) {
  if (person.research) return;
  ++persons;
  const auto birth = event_year(person.birth);
  const auto death = event_year(person.death);
  if (birth) ++with_birth;
  if (death) ++with_death;
  if (birth && death && *death >= *birth) {
    lifespan_sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(*death) - *birth);
    ++lifespan_count;
  }
  if (birth) widen(*birth);
  if (death) widen(*death);
  if (auto surname = surname_of(person)) ++surnames[*surname];
}

void PersonTally::add(const PersonTally& other) {
  persons += other.persons;
  with_birth += other.with_birth;
  with_death += other.with_death;
  lifespan_sum += other.lifespan_sum;
  lifespan_count += other.lifespan_count;
  if (other.lowest) widen(*other.lowest);
  if (other.highest) widen(*other.highest);
  for (const auto& [name, n] : other.surnames) surnames[name] += n;
}

void PersonTally::widen(std::int32_t year) {
  if (!lowest || year < *lowest) lowest = year;
  if (!highest || year > *highest) highest = year;
}

VaultStats compute_vault_stats(const Tree& tree) {
  // Each worker tallies the persons of its share of the map's buckets; the
  // figures are sums, counts and bounds, so the merged tally is the same
  // however the persons were shared out. Surnames are counted as views into
  // the tree and copied once per distinct name.
  tbb::combinable<PersonTally> tallies;
  parallel::for_each_map_entry(tree.persons, [&](const std::string&, const Person& p) { tallies.local().count(p); });
  PersonTally all;
  tallies.combine_each([&](const PersonTally& t) { all.add(t); });
  std::unordered_map<std::string, std::uint64_t> surnames;
  surnames.reserve(all.surnames.size());
  for (const auto& [name, n] : all.surnames) surnames.emplace(name, n);

  VaultStats stats;
  stats.person_count = all.persons;
  stats.with_birth = all.with_birth;
  stats.with_death = all.with_death;
  stats.family_count = tree.families.size();
  if (all.lifespan_count > 0) {
    stats.mean_lifespan = static_cast<float>(all.lifespan_sum) / static_cast<float>(all.lifespan_count);
  }
  if (all.lowest) stats.year_range = std::pair{*all.lowest, *all.highest};
  stats.top_surnames = rank_top_counts(std::move(surnames));
  return stats;
}

}  // namespace zr::stats
