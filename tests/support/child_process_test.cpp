// The child-process runner says why a child did not end well.
#include "support/child_process.h"

#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace zr::testing {
namespace {

TEST(ChildProcess, FunctionEndsAreToldApart) {
  EXPECT_EQ(describe(run_in_child([] { return 3; })), "exit code 3");
  // raise(SIGKILL) kills only the forked child, so the outcome is Signalled with value 9 and shell
  // code 137.
  const ChildOutcome killed = run_in_child([] { return std::raise(SIGKILL); });
  EXPECT_EQ(killed.end, ChildOutcome::End::Signalled);
  EXPECT_EQ(killed.shell_code(), 128 + SIGKILL);
  EXPECT_TRUE(describe(killed).starts_with("killed by signal 9 (")) << killed;
  // The exception never crosses processes: the child sends what() through the report pipe.
  EXPECT_EQ(describe(run_in_child([]() -> int { throw std::runtime_error("no luck"); })),
            "ended by an exception: no luck");
}

TEST(ChildProcess, ProgramThatCannotStartSaysWhy) {
  const TempDir dir;
  ProgramRun run;
  run.program = (dir.root() / "missing").string();
  // The streams default to /dev/null and open fine, so it is execve that fails with ENOENT.
  EXPECT_EQ(describe(run_program(run)), "could not start: start " + run.program + ": No such file or directory");
  run.program = "/bin/sh";
  run.args = {"-c", "echo out; echo err >&2; exit 4"};
  // chdir fails before exec, so the step named is the folder rather than the program.
  run.dir = (dir.root() / "nowhere").string();
  EXPECT_EQ(describe(run_program(run)),
            "could not start: change to the working folder " + run.dir + ": No such file or directory");
  run.dir = dir.root().string();
  run.stdout_path = (dir.root() / "out").string();
  run.stderr_path = (dir.root() / "err").string();
  // Equality compares only end and value, so an empty detail does not matter.
  EXPECT_EQ(run_program(run), ChildOutcome::exited(4));
  EXPECT_EQ(dir.read("out"), "out\n");
  EXPECT_EQ(dir.read("err"), "err\n");
}

}  // namespace
}  // namespace zr::testing
