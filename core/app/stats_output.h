#pragma once
// The lines of the `stats` command.
#include <string>

#include "stats/stats.h"

namespace zr::app {

// The mean with exactly one decimal, rounded to nearest on the exact
// single-precision value, ties to the even digit (72.25 gives "72.2").
std::string format_mean_lifespan(float mean);

// Every line of the statistics, each ending with a newline.
std::string format_stats(const stats::VaultStats& stats);

}  // namespace zr::app
