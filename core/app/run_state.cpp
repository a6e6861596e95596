#include "app/run_state.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace zr::app {
namespace {

enum RunState : int { kWorking, kSettled, kFaulted };
// Read and written from signal handlers too: lock-free atomics only.
std::atomic<int> run_state{kWorking};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<std::thread::id> settler{};
// The thread that reports the process's fault; none while there is none.
std::atomic<std::thread::id> reporter{};
// The thread in the middle of saying a line (the run's lines are said by
// one thread); none while nobody is.
std::atomic<std::thread::id> sayer{};
std::atomic<bool> enforced{false};

[[noreturn]] void wait_for_the_end() noexcept {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

void enforce_run_state() noexcept { enforced.store(true); }

bool claim_fault_report() noexcept {
  const std::thread::id self = std::this_thread::get_id();
  int state = kWorking;
  if (!run_state.compare_exchange_strong(state, kFaulted)) {
    if (state != kSettled || settler.load() != self || !run_state.compare_exchange_strong(state, kFaulted)) {
      return false;
    }
  }
  reporter.store(self);
  // The state is stored before the sayer is read, and the sayer before the
  // state is read (both in one total order): either the line under way is
  // waited for here, or its thread sees the fault and says nothing.
  for (;;) {
    const std::thread::id saying = sayer.load();
    if (saying == std::thread::id{} || saying == self) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void end_unreported_fault() noexcept {
  if (enforced.load() && run_state.load() == kSettled) wait_for_the_end();
  if (reporter.load() != std::this_thread::get_id()) std::this_thread::sleep_for(std::chrono::seconds(2));
  platform::write_error_and_exit({}, kExitFault);
}

void settle_run() noexcept {
  if (!enforced.load()) return;
  const std::thread::id self = std::this_thread::get_id();
  settler.store(self);
  int state = kWorking;
  if (run_state.compare_exchange_strong(state, kSettled)) return;
  // Settled already by this thread; or a fault has the word.
  if (state == kSettled && settler.load() == self) return;
  end_unreported_fault();
}

namespace detail {

void begin_saying() noexcept {
  if (!enforced.load()) return;
  const std::thread::id self = std::this_thread::get_id();
  sayer.store(self);
  if (run_state.load() == kFaulted && reporter.load() != self) {
    sayer.store(std::thread::id{});
    end_unreported_fault();
  }
}

void end_saying() noexcept {
  if (enforced.load()) sayer.store(std::thread::id{});
}

}  // namespace detail
}  // namespace zr::app
