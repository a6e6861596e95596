#pragma once
// Runs a function or a program in a child process and tells how the child
// ended: its exit code, the signal that killed it, the exception that left
// the function, or the step that kept it from starting.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zr::testing {

struct ChildOutcome {
  enum class End { NotStarted, Exited, Signalled, Threw };
  End end = End::NotStarted;
  int value = 0;       // the exit code, the signal, or the OS error of the step that failed
  std::string detail;  // the step that failed, or what the exception said

  static ChildOutcome exited(int code) { return {End::Exited, code, {}}; }
  // The code a shell shows for it: the exit code, 128 + the signal, else -1.
  int shell_code() const;
  // Two outcomes are equal when they end alike; `detail` only explains.
  friend bool operator==(const ChildOutcome& a, const ChildOutcome& b) { return a.end == b.end && a.value == b.value; }
};

// "exit code 3", "killed by signal 11 (Segmentation fault)",
// "could not start: change to the working folder /x: No such file or directory",
// "ended by an exception: bad_alloc".
std::string describe(const ChildOutcome& outcome);
std::ostream& operator<<(std::ostream& out, const ChildOutcome& outcome);

// Runs `body` in a forked child and ends the child with the code it returns,
// so that process-wide state the child sets never reaches the caller and
// set-once state starts as it is now.
ChildOutcome run_in_child(const std::function<int()>& body);

// A program to run and where its standard streams go.
struct ProgramRun {
  std::string program;
  std::vector<std::string> args;  // after the program's own name, which is `program`
  std::vector<std::string> env;   // the whole environment, one "NAME=value" each
  std::string dir;                // the working folder; empty keeps the caller's
  std::string stdin_path = "/dev/null";
  std::string stdout_path = "/dev/null";  // created or truncated
  std::string stderr_path = "/dev/null";  // created or truncated
  // Standard output is a pipe whose reading end is closed before the program
  // writes (as after `| head -0`); `stdout_path` is then not used.
  bool stdout_closed_pipe = false;
  // When not 0, the bytes of data (heap included) the program may map.
  std::uint64_t data_limit = 0;
  // When not 0, the bytes of address space the program may map: code,
  // thread stacks and reservations included.
  std::uint64_t address_space_limit = 0;
  // When not 0, the largest file the program may write, in bytes.
  std::uint64_t file_size_limit = 0;
  // When not 0, the files the program may have open at once (standard
  // streams included): one past the highest descriptor it may open.
  std::uint64_t open_files_limit = 0;
  // When not 0, the seconds after which the program is ended by SIGALRM,
  // so that one that hangs shows as killed rather than stopping the test.
  unsigned time_limit_seconds = 0;
  // When given, runs in the caller with the child's process id as soon as
  // the child is made (it may not have started the program yet), before the
  // wait for its end; it may end the child.
  std::function<void(int pid)> meanwhile;
};

// Runs the program to its end.
ChildOutcome run_program(const ProgramRun& run);

}  // namespace zr::testing
