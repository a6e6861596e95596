/*
 * Formats the vault statistics as label lines whose values line up in one column. The lifespan and
 * year-range lines appear only when those values are present. One line follows for each top
 * surname, in the order the statistics list them.
 */
#include "app/stats_output.h"

#include <iterator>

#include <fmt/format.h>

#include "text/console_text.h"

namespace zr::app {

std::string format_mean_lifespan(float mean) {
  // Widening to double is exact, and fmt rounds the exact binary value.
  return fmt::format("{:.1f}", static_cast<double>(mean));
}

std::string format_stats(const stats::VaultStats& stats) {
  std::string text;
  auto out = std::back_inserter(text);
  fmt::format_to(out, "persons:      {}\n", stats.person_count);
  fmt::format_to(out, "families:     {}\n", stats.family_count);
  fmt::format_to(out, "with birth:   {}\n", stats.with_birth);
  fmt::format_to(out, "with death:   {}\n", stats.with_death);
  // The mean is absent, for example, when no one has both a birth and a death to measure; its line
  // is then left out rather than printed as zero.
  if (stats.mean_lifespan) {
    fmt::format_to(out, "mean lifespan: {} years\n", format_mean_lifespan(*stats.mean_lifespan));
  }
  if (stats.year_range) {
    fmt::format_to(out, "year range:   {}\u2013{}\n", stats.year_range->first, stats.year_range->second);
  }
  for (const auto& [surname, count] : stats.top_surnames) {
    // Surnames come from the notes, so they pass through ConsoleText before printing.
    fmt::format_to(out, "surname:      {} \u00d7{}\n", text::ConsoleText(surname).view(), count);
  }
  return text;
}

}  // namespace zr::app
