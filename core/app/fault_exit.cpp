#include "app/fault_exit.h"

#include <exception>
#include <new>
#include <string_view>

#include <fmt/format.h>

#ifdef ZR_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/platform.h"
#include "text/console_text.h"

namespace zr::app {
namespace {

[[noreturn]] void end_with_fault() noexcept {
  if (!claim_fault_report()) end_unreported_fault();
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

#ifndef ZR_SANITIZE
// In a signal handler: atomics and system calls only.
[[noreturn]] void end_aborted() noexcept {
  if (!claim_fault_report()) end_unreported_fault();
  platform::write_error_and_exit({"internal error: aborted\n"}, kExitFault);
}
#endif

}  // namespace

void exit_with_fault(Console& console, std::string_view what) noexcept {
  if (!claim_fault_report()) end_unreported_fault();
  // Best effort: the console itself may be what failed.
  try {
    console.err(fmt::format("internal error: {}\n", text::ConsoleText(what).view()));
  } catch (...) {
  }
  platform::write_error_and_exit({}, kExitFault);
}

void end_run(int status) noexcept {
  settle_run();
#ifdef ZR_SANITIZE
  // The exit below skips the leak check the sanitizer makes at exit.
  __lsan_do_leak_check();
#endif
  platform::write_error_and_exit({}, status);
}

void install_fault_exit() noexcept {
  enforce_run_state();
  std::set_terminate(&end_with_fault);
#ifndef ZR_SANITIZE
  // The C library's own fatal errors (it finds no memory to register a
  // thread's clean-up) abort after saying why. The sanitizer build keeps the
  // abort with which it reports its findings.
  platform::exit_on_abort(&end_aborted);
#endif
}

}  // namespace zr::app
