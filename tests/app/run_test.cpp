#include "app/run.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "config/product_identity.h"
#include "dates/dates.h"
#include "quality/thresholds.h"

namespace zr::app {
namespace {

bool registers_before_reading_arguments() {
  BufferConsole console;
  const int code = run_cli({}, console);
  const ProductIdentity* id = registered_product_identity();
  const ProductIdentity expected{"wendmark-family", "Wendmark Family", "0.11.0"};
  return code == 1 && console.err_text.starts_with("error: missing <vault> <command>\n") && id != nullptr &&
         *id == expected && dates::year_of_date_hook() == &dates::year_of_date &&
         quality::validation_thresholds() == quality::ValidationThresholds{};
}

// The registrations are process-wide and set once, so they are checked in a
// freshly started child process.
TEST(CliRunDeathTest, RegistersProcessValuesEvenWhenArgumentsAreMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(registers_before_reading_arguments() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zr::app
