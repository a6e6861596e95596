#pragma once
// Figures about a loaded vault: counts, lifespans, year range, surnames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/tree.h"

namespace zr::stats {

using RankedCount = std::pair<std::string, std::uint64_t>;

struct VaultStats {
  std::uint64_t person_count = 0;  // persons not flagged as uncertain
  std::uint64_t family_count = 0;  // every family
  std::uint64_t with_birth = 0;
  std::uint64_t with_death = 0;
  std::optional<float> mean_lifespan;
  std::optional<std::pair<std::int32_t, std::int32_t>> year_range;  // lowest, highest
  std::vector<RankedCount> top_surnames;                            // at most 8

  friend bool operator==(const VaultStats&, const VaultStats&) = default;
};

inline constexpr std::size_t kTopCountLimit = 8;

// Highest count first, equal counts by text in byte order; at most 8 entries.
std::vector<RankedCount> rank_top_counts(std::unordered_map<std::string, std::uint64_t> counts);

// The figures of a share of the persons, as one worker tallies them. The
// surnames are views into the persons counted.
struct PersonTally {
  std::uint64_t persons = 0, with_birth = 0, with_death = 0;
  std::uint64_t lifespan_sum = 0, lifespan_count = 0;
  std::optional<std::int32_t> lowest, highest;
  std::unordered_map<std::string_view, std::uint64_t> surnames;

  // Counts one person; uncertain (research) persons count nowhere.
  void count(const Person& person);
  // Adds another share: counts and sums added, the year range widened.
  void add(const PersonTally& other);

 private:
  void widen(std::int32_t year);
};

// One pass over the persons; years come through the year-of-date hook.
VaultStats compute_vault_stats(const Tree& tree);

}  // namespace zr::stats
