#pragma once
// The end of a process whose fault escaped every handler: an exception left a
// worker thread or a function that may not throw (a thread pool that cannot
// start its threads, memory that ran out during a clean-up), or reached the
// top of the run.
#include <string_view>

#include "app/console.h"

namespace zr::app {

// The exit code of every internal fault.
inline constexpr int kExitFault = 101;

// From here on, std::terminate ends the process with kExitFault after
// "internal error: out of memory" (or the fault's own words) on standard
// error, in place of an abort signal. What has not been committed stays
// unwritten: the atomic files vanish with the process.
void install_fault_exit() noexcept;

// Says `what` as the process's internal fault on the console's error stream
// (unless another thread has said one) and ends the process with kExitFault
// at once: no static destructor runs while worker threads may still use
// what it would destroy, so nothing follows the line.
[[noreturn]] void exit_with_fault(Console& console, std::string_view what) noexcept;

// Takes the one report of an internal fault that a process makes: true for
// the first caller, which then says what the fault is; any later fault, on
// whatever thread, only ends the process.
bool claim_fault_report() noexcept;

}  // namespace zr::app
