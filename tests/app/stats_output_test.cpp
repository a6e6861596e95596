/*
 * Checks the text of the command-line statistics output. format_mean_lifespan renders a float with
 * one decimal, rounding half to even on the float's exact binary value. format_stats always writes
 * the four count lines. It then adds the mean lifespan, the year range and one line per top
 * surname only when those fields hold data.
 */
#include "app/stats_output.h"

#include <gtest/gtest.h>

namespace zr::app {
namespace {

TEST(CliStatsOutput, MeanLifespanHasOneDecimalRoundedHalfToEven) {
  // 72.25f and 72.75f are exact in binary, so they are true ties and go to the even neighbour,
  // giving 72.2 and 72.8. 1.45f, like 0.05f, is stored slightly above its half and so rounds up.
  const std::pair<float, std::string_view> cases[] = {
      {72.0f, "72.0"},         {72.25f, "72.2"},     {72.75f, "72.8"},
      {0.0f, "0.0"},           {58.333332f, "58.3"}, {0.05f, "0.1"},  // 0.05f lies just above the half
      {1.45f, "1.5"},          {72.35f, "72.3"},                      // 72.35f lies just below it
      {123456.7f, "123456.7"},
  };
  for (const auto& [mean, text] : cases) EXPECT_EQ(format_mean_lifespan(mean), text) << mean;
}

TEST(CliStatsOutput, AllLinesWithPaddingDashAndTimesSign) {
  stats::VaultStats s;
  s.person_count = 13;
  s.family_count = 4;
  s.with_birth = 12;
  s.with_death = 11;
  s.mean_lifespan = 72.25f;
  s.year_range = {{-50, 1962}};
  s.top_surnames = {{"Weber", 8}, {"van Dijk", 1}};
  // Values start at the fifteenth character. "mean lifespan:" is itself fourteen characters, so it
  // gets one space and its value starts one column later. A negative start year keeps its minus
  // sign. Each surname line holds the name, a space, the sign the test name calls a times sign,
  // then the count.
  EXPECT_EQ(format_stats(s),
            "persons:      13\n"
            "families:     4\n"
            "with birth:   12\n"
            "with death:   11\n"
            "mean lifespan: 72.2 years\n"
            "year range:   -50\xe2\x80\x93"
            "1962\n"
            "surname:      Weber \xc3\x97"
            "8\n"
            "surname:      van Dijk \xc3\x97"
            "1\n");
}

TEST(CliStatsOutput, OptionalLinesOnlyWhenPresent) {
  stats::VaultStats empty;
  // With nothing set, only the four count lines appear, with no mean lifespan, year range or
  // surname lines.
  EXPECT_EQ(format_stats(empty), "persons:      0\nfamilies:     0\nwith birth:   0\nwith death:   0\n");

  stats::VaultStats births_only;
  births_only.person_count = 1;
  births_only.with_birth = 1;
  births_only.year_range = {{1850, 1850}};
  // A range that starts and ends in the same year is still printed with both ends.
  EXPECT_EQ(format_stats(births_only),
            "persons:      1\nfamilies:     0\nwith birth:   1\nwith death:   0\n"
            "year range:   1850\xe2\x80\x93"
            "1850\n");
}

}  // namespace
}  // namespace zr::app
