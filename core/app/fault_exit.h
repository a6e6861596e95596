#pragma once
// The end of a process whose fault escaped every handler: an exception left a
// worker thread or a function that may not throw (a thread pool that cannot
// start its threads, memory that ran out during a clean-up).

namespace zr::app {

// The exit code of every internal fault.
inline constexpr int kExitFault = 101;

// From here on, std::terminate ends the process with kExitFault after
// "internal error: out of memory" (or the fault's own words) on standard
// error, in place of an abort signal. What has not been committed stays
// unwritten: the atomic files vanish with the process.
void install_fault_exit() noexcept;

// Takes the one report of an internal fault that a process makes: true for
// the first caller, which then says what the fault is; any later fault, on
// whatever thread, only ends the process.
bool claim_fault_report() noexcept;

}  // namespace zr::app
