#pragma once
// The end of a process: a run that has done its work ends with its own
// status and says nothing after its last line; a fault that escaped every
// handler (an exception left a worker thread or a function that may not
// throw: a thread pool that cannot start its threads, memory that ran out
// during a clean-up) or reached the top of the run ends it with one line
// and kExitFault (see run_state.h for who may say what when).
#include <string_view>

#include "app/console.h"
#include "app/run_state.h"

namespace zr::app {

// From here on, std::terminate and an abort end the process with kExitFault
// after "internal error: out of memory" (or the fault's own words) on
// standard error, in place of an abort signal, and the rules of run_state.h
// hold. What has not been committed stays unwritten: the atomic files
// vanish with the process.
void install_fault_exit() noexcept;

// Says `what` as the process's internal fault on the console's error stream
// (unless another thread has said one) and ends the process with kExitFault
// at once: no static destructor runs while worker threads may still use
// what it would destroy, so nothing follows the line.
[[noreturn]] void exit_with_fault(Console& console, std::string_view what) noexcept;

// Ends a run that returned `status`, right away: settled first, then no
// static destructor and no handler at exit runs, as pool threads may still
// be starting or stopping and use what they would destroy.
[[noreturn]] void end_run(int status) noexcept;

}  // namespace zr::app
