#include "app/run.h"

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string_view>

#include <gtest/gtest.h>

#include "config/product_identity.h"
#include "dates/dates.h"
#include "quality/thresholds.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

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

// Throws a value that is no std::exception, as some libraries do.
class ThrowingConsole final : public Console {
 public:
  explicit ThrowingConsole(bool err_throws) : err_throws_(err_throws) {}
  void out(std::string_view) override { throw 7; }
  void err(std::string_view text) override {
    if (err_throws_) throw 7;
    err_text.append(text);
  }
  std::string err_text;

 private:
  bool err_throws_;
};

bool odd_faults_end_with_code_101() {
  const testing::TempDir temp("zr-fault");
  const std::string vault = temp.root().string();
  const char* const argv[] = {"zarorederer-ode", vault.c_str(), "stats"};

  ThrowingConsole quiet_err(false);
  const int first = run_program(3, argv, quiet_err);
  ThrowingConsole broken_err(true);
  const int second = run_program(3, argv, broken_err);
  return first == 101 && quiet_err.err_text.ends_with(")\ninternal error: unexpected fault\n") && second == 101;
}

TEST(CliRunDeathTest, FaultThatIsNoStandardExceptionEndsWithCode101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(odd_faults_end_with_code_101() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Out of memory while printing: the fault, in plain words.
class OutOfMemoryConsole final : public Console {
 public:
  void out(std::string_view) override { throw std::bad_alloc(); }
  void err(std::string_view text) override { err_text.append(text); }
  std::string err_text;
};

TEST(CliRun, OutOfMemoryEndsWithCode101) {
  const testing::TempDir vault("zr-oom");
  const std::string path = vault.root().string();
  const testing::ChildOutcome outcome = testing::run_in_child([&] {
    const char* const argv[] = {"zarorederer-ode", path.c_str(), "stats"};
    OutOfMemoryConsole console;
    const int code = run_program(3, argv, console);
    return code == 101 && console.err_text.ends_with(" sources)\ninternal error: out of memory\n") ? 0 : 1;
  });
  EXPECT_EQ(outcome, testing::ChildOutcome::exited(0));
}

}  // namespace
}  // namespace zr::app
