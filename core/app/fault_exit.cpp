#include "app/fault_exit.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <new>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "platform/platform.h"
#include "text/console_text.h"

namespace zr::app {
namespace {

// The thread that reports the process's fault; none while there is none.
std::atomic<std::thread::id> reporter{};

// Reported already: on this thread a fault in the report itself ends the
// process at once; another thread leaves the first one time to finish its
// words and the process its exit, and ends it after that.
[[noreturn]] void end_reported_fault() noexcept {
  if (reporter.load() != std::this_thread::get_id()) std::this_thread::sleep_for(std::chrono::seconds(2));
  platform::write_error_and_exit({}, kExitFault);
}

[[noreturn]] void end_with_fault() noexcept {
  if (!claim_fault_report()) end_reported_fault();
  std::string_view what = "unexpected fault";
  // Rethrowing the fault in hand takes no memory.
  if (std::current_exception()) {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      what = "out of memory";
    } catch (const std::exception& fault) {
      what = fault.what();
    } catch (...) {
    }
  }
  platform::write_error_and_exit({"internal error: ", what, "\n"}, kExitFault);
}

}  // namespace

void exit_with_fault(Console& console, std::string_view what) noexcept {
  if (!claim_fault_report()) end_reported_fault();
  // Best effort: the console itself may be what failed.
  try {
    console.err(fmt::format("internal error: {}\n", text::ConsoleText(what).view()));
  } catch (...) {
  }
  platform::write_error_and_exit({}, kExitFault);
}

bool claim_fault_report() noexcept {
  std::thread::id none;
  return reporter.compare_exchange_strong(none, std::this_thread::get_id());
}

void install_fault_exit() noexcept {
  std::set_terminate(&end_with_fault);
#ifndef ZR_SANITIZE
  // The C library's own fatal errors (it finds no memory to register a
  // thread's clean-up) abort after saying why. The sanitizer build keeps the
  // abort with which it reports its findings.
  platform::exit_on_abort("internal error: aborted\n", kExitFault);
#endif
}

}  // namespace zr::app
