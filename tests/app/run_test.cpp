#include "app/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "config/product_identity.h"
#include "dates/dates.h"
#include "platform/atomic_file_seam.h"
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

// A console whose standard output fails with `fault`; what it says on
// standard error goes to a file, which outlives the child that runs it.
class FaultyConsole final : public Console {
 public:
  FaultyConsole(std::function<void()> fault, std::string err_path, bool err_fails)
      : fault_(std::move(fault)), err_path_(std::move(err_path)), err_fails_(err_fails) {}
  void out(std::string_view) override { fault_(); }
  void err(std::string_view text) override {
    if (err_fails_) throw 7;
    std::ofstream(err_path_, std::ios::app) << text;
  }

 private:
  std::function<void()> fault_;
  std::string err_path_;
  bool err_fails_;
};

// Set for the child only: the clean-up of a process that ends normally.
char after_exit_path[4096];
void say_after_exit() { std::ofstream(after_exit_path, std::ios::app) << "after exit\n"; }

// An internal fault ends the process right after its one line, as main
// would have it: no clean-up at exit runs (static destructors while pool
// threads still run were what printed more), whatever the fault.
TEST(CliRun, InternalFaultEndsTheProcessAfterOneLine) {
  struct Case {
    std::string what;
    std::function<void()> fault;
    bool err_fails;
    std::string line;  // the fault's line; empty when the console cannot say it
  };
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, false, "internal error: out of memory\n"},
      {"a standard exception", [] { throw std::runtime_error("pool\x1b[2J"); }, false,
       "internal error: pool\xEF\xBF\xBD[2J\n"},
      // Not every library throws standard exceptions.
      {"a value that is no exception", [] { throw 7; }, false, "internal error: unexpected fault\n"},
      {"a console that cannot say it", [] { throw 7; }, true, ""},
  };
  const testing::TempDir vault("zr-fault");
  const std::string path = vault.root().string();
  for (const Case& c : cases) {
    const std::string err_path = (vault.root().parent_path() / ("zr-fault-err-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(err_path);
    const testing::ChildOutcome outcome = testing::run_in_child([&]() -> int {
      std::snprintf(after_exit_path, sizeof after_exit_path, "%s", err_path.c_str());
      std::atexit(&say_after_exit);
      const char* const argv[] = {"zarorederer-ode", path.c_str(), "stats"};
      FaultyConsole console(c.fault, err_path, c.err_fails);
      std::exit(run_program(3, argv, console));  // as main returns
    });
    EXPECT_EQ(outcome, testing::ChildOutcome::exited(101)) << c.what << ": " << outcome;
    std::ifstream in(err_path);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string vault_line = "vault: " + path + " (0 persons, 0 families, 0 sources)\n";
    EXPECT_EQ(err, c.err_fails ? "" : vault_line + c.line) << c.what;
    std::filesystem::remove(err_path);
  }
}

// The vault renamed, or the link it was named by swapped to another folder,
// while the run loads it (when the counters it raises are saved): what the
// export then writes or refuses is as if nothing had changed, the vault
// being the folder opened at the start.
TEST(CliRun, AVaultRenamedOrRelinkedMeanwhileIsStillTheVault) {
  struct Case {
    std::string by;       // how the run names the vault
    std::string target;   // the export's
    bool refused = true;  // else written
  };
  const Case cases[] = {
      {.by = "vault", .target = "renamed/calendar.toml"},
      {.by = "vault", .target = "renamed/counters.toml"},
      {.by = "vault", .target = "renamed/Persons/I9.md"},
      {.by = "vault", .target = "renamed/tree.ged", .refused = false},
      {.by = "link", .target = "vault/calendar.toml"},
      {.by = "link", .target = "vault/places.json"},
      // The link's folder now is no vault; a path through the link still names the vault's file.
      {.by = "link", .target = "other/calendar.toml", .refused = false},
      {.by = "link", .target = "link/calendar.toml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by + " export " + c.target);
    const testing::TempDir scratch("zr-held");
    scratch.write("vault/Persons/I1.md", "---\ntype: person\ngedcom_id: I1\nparents: ['[[I7]]']\n---\n");
    scratch.write("vault/Persons/I7.md", "---\ntype: person\ngedcom_id: I7\n---\n");
    scratch.write("vault/counters.toml", "person = 1\n");  // lags: the load saves it
    scratch.write("vault/calendar.toml", "# no months\n");
    scratch.write("vault/places.json", "{}");
    scratch.mkdir("other");
    scratch.mkdir("home");
    std::filesystem::create_directory_symlink("vault", scratch.root() / "link");
    const bool renamed = c.by == "vault";
    const std::string held = renamed ? "renamed" : "vault";
    const std::string said = (scratch.root() / "said").string();
    const testing::ChildOutcome outcome = testing::run_in_child([&]() -> int {
      if (::chdir(scratch.root().c_str()) != 0) return 120;
      ::setenv("HOME", "home", 1);
      ::setenv("XDG_CONFIG_HOME", "home", 1);
      bool changed = false;
      platform::atomic_file_seam::set_hook([&](platform::atomic_file_seam::Step) {
        if (std::exchange(changed, true)) return 0;
        if (renamed) {
          std::filesystem::rename("vault", "renamed");
        } else {
          std::filesystem::remove("link");
          std::filesystem::create_directory_symlink("other", "link");
        }
        return 0;
      });
      const char* const args[] = {c.by.c_str(), "export", c.target.c_str()};
      BufferConsole console;
      const int code = run_cli(args, console);
      std::ofstream(said) << console.out_text << console.err_text;
      return changed ? code : 121;
    });
    const std::string text = scratch.read("said");
    const std::string refusal = "error: refusing to write " + c.target + ": it is a note or file of the vault\n";
    if (c.refused) {
      EXPECT_EQ(outcome, testing::ChildOutcome::exited(1)) << outcome << "\n" << text;
      EXPECT_NE(text.find(refusal), std::string::npos) << text;
    } else {
      EXPECT_EQ(outcome, testing::ChildOutcome::exited(0)) << outcome << "\n" << text;
      EXPECT_TRUE(text.starts_with("exported " + c.target + " (gedcom)\n")) << text;
      EXPECT_TRUE(scratch.read(c.target).starts_with("0 HEAD")) << text;
    }
    // The vault as it was, but for its counters, raised in it.
    EXPECT_EQ(scratch.read(held + "/calendar.toml"), "# no months\n");
    EXPECT_EQ(scratch.read(held + "/places.json"), "{}");
    EXPECT_EQ(scratch.read(held + "/counters.toml"), "person = 7\nsource = 0\nresearch = 0\nplace = 0\n");
    EXPECT_FALSE(scratch.exists(held + "/Persons/I9.md"));
    EXPECT_FALSE(scratch.exists("other/counters.toml"));
  }
}

}  // namespace
}  // namespace zr::app
