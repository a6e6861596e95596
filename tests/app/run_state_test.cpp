// Who may say how a run ends, in a child process with the program's fault
// handling installed: a settled run ends with its own status whatever a pool
// thread meets late, and once a fault has the word the run says nothing more.
#include "app/run_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/console.h"
#include "app/fault_exit.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zr::app {
namespace {

// A thread that meets a fault, as a pool thread that cannot start does:
// whether it took the word is handed back before it ends its part.
void fault_on_another_thread(std::atomic<int>& claimed) {
  std::thread([&claimed] {
    const bool mine = claim_fault_report();
    claimed.store(mine ? 1 : 0);
    if (mine) platform::write_error_and_exit({"internal error: late\n"}, kExitFault);
    end_unreported_fault();
  }).detach();
  while (claimed.load() < 0) std::this_thread::yield();
}

struct Case {
  std::string name;
  // The run in the child, with the fault handling installed and both
  // streams going to one file; returns the status end_run is given.
  std::function<int(Console&, std::atomic<int>&)> run;
  int exit_code;
  std::string said;
};

TEST(RunState, ALateFaultOfAnotherThreadNeverFollowsOrChangesTheResult) {
  const Case cases[] = {
      {.name = "a pool thread fails after the run settled",
       .run =
           [](Console& console, std::atomic<int>& claimed) {
             settle_run();
             fault_on_another_thread(claimed);
             console.out("figures\n");
             return claimed.load() == 0 ? 3 : 4;
           },
       .exit_code = 3,
       .said = "figures\n"},
      {.name = "a pool thread fails while the run works",
       .run =
           [](Console& console, std::atomic<int>& claimed) {
             fault_on_another_thread(claimed);
             settle_run();  // does not return
             console.out("figures\n");
             return 0;
           },
       .exit_code = kExitFault,
       .said = "internal error: late\n"},
      {.name = "the run says a line after another thread's fault",
       .run =
           [](Console& console, std::atomic<int>& claimed) {
             fault_on_another_thread(claimed);
             console.err("vault: v\n");  // does not return
             return 0;
           },
       .exit_code = kExitFault,
       .said = "internal error: late\n"},
      {.name = "the settled run's own fault",
       .run =
           [](Console& console, std::atomic<int>&) {
             settle_run();
             console.out("fig");
             exit_with_fault(console, "stdout failed");
             return 0;
           },
       .exit_code = kExitFault,
       .said = "figinternal error: stdout failed\n"},
  };
  const testing::TempDir dir("zr-run-state");
  for (const Case& c : cases) {
    const std::filesystem::path said = dir.root() / "said";
    std::filesystem::remove(said);
    const testing::ChildOutcome outcome = testing::run_in_child([&]() -> int {
      const int fd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::dup2(fd, STDERR_FILENO) < 0) return 125;
      install_fault_exit();
      StdConsole console;
      std::atomic<int> claimed{-1};
      end_run(c.run(console, claimed));
    });
    EXPECT_EQ(outcome, testing::ChildOutcome::exited(c.exit_code)) << c.name << ": " << outcome;
    EXPECT_EQ(dir.read("said"), c.said) << c.name;
  }
}

}  // namespace
}  // namespace zr::app
