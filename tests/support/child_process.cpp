/*
 * Forks a child to run either a function or a program, then turns how the child ended into a
 * ChildOutcome. Both paths make a close-on-exec report pipe before the fork. The child writes a
 * fixed Report header and then text onto that pipe only when it gives up, so a successful exec or
 * a normal exit leaves the pipe empty when it closes. finish reads the pipe to end of file, reaps
 * the child, and lets a report outrank the wait status.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

namespace zr::testing {

namespace {

// What a child tells its parent, on a pipe closed by a successful exec, before
// it gives up.
enum Step : int { kThrew, kStdin, kStdout, kStderr, kDir, kLimit, kExec };

// Header the child writes first; finish copies it back out of the same bytes, so sizeof(Report) is
// where the header ends and the text begins on both sides.
struct Report {
  int step;
  int error;
};

// Only async-signal-safe calls: this runs between fork and exec.
void report(int fd, Step step, int error, const char* text = "") {
  const Report r{step, error};
  [[maybe_unused]] ssize_t n = ::write(fd, &r, sizeof r);
  // With the default text, strlen gives 0 and this write sends nothing.
  n = ::write(fd, text, std::strlen(text));
}

// run is null for run_in_child, whose child only reports kThrew, and finish handles kThrew before
// calling this, so only run_program's steps reach the named cases.
std::string step_name(int step, const ProgramRun* run) {
  if (run == nullptr) return "unknown step";
  switch (step) {
    case kStdin: return "open standard input " + run->stdin_path;
    case kStdout: return "open standard output " + run->stdout_path;
    case kStderr: return "open standard error " + run->stderr_path;
    case kDir: return "change to the working folder " + run->dir;
    case kLimit: return "limit the memory";
    case kExec: return "start " + run->program;
    default: return "unknown step";
  }
}

// Reads the child's report until the pipe closes, then waits for the child.
ChildOutcome finish(pid_t pid, int report_fd, const ProgramRun* run) {
  std::string bytes;
  char buf[512];
  // Retries only on EINTR; it stops at end of file, once every copy of the write end is gone
  // through exec or exit, or at any other read error.
  for (;;) {
    const ssize_t n = ::read(report_fd, buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(report_fd);
  int status = 0;
  pid_t waited;
  // Reaping here keeps the child from lingering as a zombie; EINTR is retried as in the read loop.
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // With no status there is no way to tell how the child ended, so waitpid's errno is returned as
  // a step that failed.
  if (waited != pid) return {ChildOutcome::End::NotStarted, errno, "wait for the child"};
  // A report outranks the status because the child exits with 125 or 127 after it, which would
  // otherwise read as a normal exit; e.g. a missing program gives kExec with ENOENT and becomes
  // NotStarted, "start <program>".
  if (bytes.size() >= sizeof(Report)) {
    Report r;
    std::memcpy(&r, bytes.data(), sizeof r);
    // The bytes after the header are the exception's what() text, e.g. "no luck".
    if (r.step == kThrew) return {ChildOutcome::End::Threw, 0, bytes.substr(sizeof r)};
    return {ChildOutcome::End::NotStarted, r.error, step_name(r.step, run)};
  }
  // No report means the body or program ran: e.g. sh ending with "exit 4" gives Exited with 4.
  if (WIFEXITED(status)) return ChildOutcome::exited(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return {ChildOutcome::End::Signalled, WTERMSIG(status), {}};
  return {ChildOutcome::End::NotStarted, 0, "unknown end"};
}

}  // namespace

// E.g. SIGKILL (9) gives 128 + 9 = 137; NotStarted and Threw have no shell code and give -1.
int ChildOutcome::shell_code() const {
  switch (end) {
    case End::Exited: return value;
    case End::Signalled: return 128 + value;
    default: return -1;
  }
}

std::string describe(const ChildOutcome& o) {
  switch (o.end) {
    case ChildOutcome::End::Exited: return "exit code " + std::to_string(o.value);
    case ChildOutcome::End::Signalled:
      return "killed by signal " + std::to_string(o.value) + " (" + ::strsignal(o.value) + ")";
    case ChildOutcome::End::Threw: return "ended by an exception: " + o.detail;
    case ChildOutcome::End::NotStarted:
      // A value of 0 carries no OS error, so strerror's text is appended only when value is
      // nonzero.
      return "could not start: " + o.detail + (o.value != 0 ? std::string(": ") + std::strerror(o.value) : "");
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const ChildOutcome& outcome) { return out << describe(outcome); }

ChildOutcome run_in_child(const std::function<int()>& body) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {ChildOutcome::End::NotStarted, errno, "make a pipe"};
  // Flushing before the fork keeps pending stdio buffers from being copied into the child and
  // written a second time.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return {ChildOutcome::End::NotStarted, err, "fork"};
  }
  if (pid == 0) {
    ::close(fds[0]);
    int code = 0;
    try {
      // The value body returns becomes the child's exit code.
      code = body();
    } catch (const std::exception& e) {
      // Exit code 125 never surfaces, because finish reads the report first.
      report(fds[1], kThrew, 0, e.what());
      ::_exit(125);
    } catch (...) {
      report(fds[1], kThrew, 0, "a value that is no std::exception");
      ::_exit(125);
    }
    // _exit runs no stdio flush, so anything the body printed is flushed here.
    std::fflush(nullptr);
    ::_exit(code);
  }
  ::close(fds[1]);
  // Null run, because there are no paths to put into step names.
  return finish(pid, fds[0], nullptr);
}

ChildOutcome run_program(const ProgramRun& run) {
  // argv and envp are built before the fork so the child only reads memory and allocates nothing.
  // They point into run's strings; execve takes non-const pointers but leaves the strings
  // unchanged.
  std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
  for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : run.env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {ChildOutcome::End::NotStarted, errno, "make a pipe"};
  int out_pipe[2] = {-1, -1};
  if (run.stdout_closed_pipe && ::pipe(out_pipe) != 0) {
    const int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return {ChildOutcome::End::NotStarted, err, "make the output pipe"};
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (run.stdout_closed_pipe) ::close(out_pipe[0]);
    // Each failing step reports its errno and exits 127; since the checks run in order, the first
    // step that fails is the one named.
    const int in_fd = ::open(run.stdin_path.c_str(), O_RDONLY);
    if (in_fd < 0) report(fds[1], kStdin, errno), ::_exit(127);
    const int out_fd =
        run.stdout_closed_pipe ? out_pipe[1] : ::open(run.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0) report(fds[1], kStdout, errno), ::_exit(127);
    const int err_fd = ::open(run.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err_fd < 0) report(fds[1], kStderr, errno), ::_exit(127);
    // chdir comes after the opens, so relative stream paths resolve against the caller's folder.
    if (!run.dir.empty() && ::chdir(run.dir.c_str()) != 0) report(fds[1], kDir, errno), ::_exit(127);
    for (const auto& [resource, bytes] :
         {std::pair{RLIMIT_DATA, run.data_limit}, std::pair{RLIMIT_AS, run.address_space_limit},
          std::pair{RLIMIT_FSIZE, run.file_size_limit}, std::pair{RLIMIT_NOFILE, run.open_files_limit}}) {
      // Soft and hard limits are equal, so the program cannot raise its own limit; a value of 0
      // leaves the inherited limit in place.
      const rlimit limit{bytes, bytes};
      if (bytes != 0 && ::setrlimit(resource, &limit) != 0) report(fds[1], kLimit, errno), ::_exit(127);
    }
    // Kept across exec; the program does not catch the signal.
    if (run.time_limit_seconds != 0) ::alarm(run.time_limit_seconds);
    ::dup2(in_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    // The program starts with the standard streams alone, nothing of the
    // caller's inherited: the descriptors a limit leaves it are all free.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0 && run.open_files_limit != 0) {
      // A failure matters only under an open-files limit; otherwise the program simply starts with
      // the inherited descriptors.
      report(fds[1], kLimit, errno), ::_exit(127);
    }
    ::execve(run.program.c_str(), argv.data(), envp.data());
    report(fds[1], kExec, errno);
    ::_exit(127);
  }
  // errno is saved at once because the close calls below may overwrite it; it is used only when
  // pid < 0.
  const int fork_error = errno;
  ::close(fds[1]);
  if (run.stdout_closed_pipe) {
    // The reading end goes before the program writes: its output has no reader.
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
  }
  if (pid < 0) {
    ::close(fds[0]);
    return {ChildOutcome::End::NotStarted, fork_error, "fork"};
  }
  // meanwhile runs before the pipe is read, so it can signal the child while finish has not yet
  // blocked.
  if (run.meanwhile) run.meanwhile(pid);
  // Passing run lets step names carry the paths, e.g. "change to the working folder <dir>".
  return finish(pid, fds[0], &run);
}

}  // namespace zr::testing
