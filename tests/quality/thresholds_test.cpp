#include "quality/thresholds.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace zr::quality {
namespace {

TEST(CliThresholds, BuiltInDefaultsAreTheRegisteredValues) {
  const ValidationThresholds t{};
  EXPECT_EQ(t.max_lifespan, 120);
  EXPECT_EQ(t.min_parent_age, 13);
  EXPECT_EQ(t.max_parent_age, 100);
  EXPECT_EQ(t.max_spouse_gap, 100);
  EXPECT_EQ(t.posthumous_grace, 1);
  EXPECT_TRUE(t.check_event_dates);
  // Whether or not anything registered yet, readers see these limits.
  EXPECT_EQ(validation_thresholds(), t);
}

// The cell is process-wide, so the set-once rule is checked in a freshly
// started child process.
TEST(CliThresholdsDeathTest, FirstRegistrationWins) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ValidationThresholds first{};
        first.max_lifespan = 90;
        first.check_event_dates = false;
        register_validation_thresholds(first);
        register_validation_thresholds(ValidationThresholds{});
        std::exit(validation_thresholds() == first ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zr::quality
