#pragma once
// Who may still say how a run ends. While the run works, the first thread
// that meets a fault takes the word; once the run is settled (its work done,
// its result to be said), only the thread that settled it; a fault reported
// is the last word. The program's own lines and the fault's line never
// cross: a line is said whole before the fault's, or not at all.
namespace zr::app {

// The exit code of every internal fault.
inline constexpr int kExitFault = 101;

// From here on the rules hold in this process; before (a test's process),
// nothing here waits or ends the process.
void enforce_run_state() noexcept;

// Takes the one report of an internal fault that a process makes: true for
// the first caller, which then says what the fault is, once the line being
// said on another thread is out; false for any later fault, on whatever
// thread, and for a fault on another thread than the settling one once the
// run is settled.
bool claim_fault_report() noexcept;

// Ends the thread's part in a fault that is not its to report: a settled run
// ends with its own status (the thread only waits); a fault reported on
// another thread ends the process (given time to say its line); a fault in
// the report itself ends it at once.
[[noreturn]] void end_unreported_fault() noexcept;

// The run's work is done: what is left (committing the output file, saying
// the result or the error) is the calling thread's alone, and a fault on
// another thread (a pool thread that fails to start late) waits for the
// run's end instead of ending it. When a fault was reported first, this does
// not return: the process ends with that fault and the run says nothing.
void settle_run() noexcept;

namespace detail {
void begin_saying() noexcept;
void end_saying() noexcept;
}  // namespace detail

// Says a line through `say` unless a fault has the word already (then this
// does not return), and keeps the fault's line back until it is out.
template <class Say>
void say_unless_faulted(Say&& say) {
  detail::begin_saying();
  struct Done {
    ~Done() { detail::end_saying(); }
  } done;
  say();
}

}  // namespace zr::app
