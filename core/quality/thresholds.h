#pragma once
// Limits of the quality audit, fixed once at start-up.
#include <cstdint>
#include <optional>

namespace zr::quality {

// An absent limit switches its check off.
struct ValidationThresholds {
  std::optional<std::int32_t> max_lifespan = 120;
  std::optional<std::int32_t> min_parent_age = 13;
  std::optional<std::int32_t> max_parent_age = 100;
  std::optional<std::int32_t> max_spouse_gap = 100;
  // The audit uses 0 for the parent in the wife slot of the couple order.
  std::optional<std::int32_t> posthumous_grace = 1;
  bool check_event_dates = true;

  friend bool operator==(const ValidationThresholds&, const ValidationThresholds&) = default;
};

// Stores `thresholds` in the set-once cell; only the first call takes effect.
void register_validation_thresholds(const ValidationThresholds& thresholds);

// The registered record, else the built-in defaults (the same values).
const ValidationThresholds& validation_thresholds();

}  // namespace zr::quality
