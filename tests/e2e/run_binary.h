#pragma once
// Runs the built program in a scratch folder, the way a user would, and
// captures what it prints.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage.h"

namespace zr::e2e {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A scratch folder per test: `root` is the working folder of the program,
// `home` an empty folder that HOME and XDG_CONFIG_HOME point at.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "zr-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directories(home());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& root() const { return root_; }
  fs::path home() const { return root_ / "home"; }

  // Copies a fixture vault from tests/e2e/vaults (or any folder) to `name`.
  fs::path copy_vault(const fs::path& from, const std::string& name = "vault") const {
    const fs::path to = root_ / name;
    fs::copy(from, to, fs::copy_options::recursive);
    return to;
  }

  // Runs the program with `args` in `root`; standard output goes to
  // `stdout_path` when given (such as /dev/full), else it is captured.
  RunResult run(const std::vector<std::string>& args, const std::string& stdout_path = "") const {
    return run_with(args, stdout_path, false);
  }

  // The same with standard output a pipe that nobody reads any more.
  RunResult run_into_closed_pipe(const std::vector<std::string>& args) const { return run_with(args, "", true); }

 private:
  RunResult run_with(const std::vector<std::string>& args, const std::string& stdout_path, bool closed_pipe) const {
    const bool captured = stdout_path.empty() && !closed_pipe;
    const std::string out_file = stdout_path.empty() ? (root_ / ".stdout").string() : stdout_path;
    const std::string err_file = (root_ / ".stderr").string();
    const std::string binary = ZR_BINARY;
    const std::string dir = root_.string();

    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.starts_with("HOME=") || entry.starts_with("XDG_CONFIG_HOME=")) continue;
      env_text.push_back(entry);
    }
    env_text.push_back("HOME=" + home().string());
    env_text.push_back("XDG_CONFIG_HOME=" + home().string());

    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env_text) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int pipe_fds[2] = {-1, -1};
    if (closed_pipe && ::pipe(pipe_fds) != 0) return RunResult{};
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec.
      if (closed_pipe) ::close(pipe_fds[0]);
      const int out_fd = closed_pipe ? pipe_fds[1] : ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in_fd = ::open("/dev/null", O_RDONLY);
      if (out_fd < 0 || err_fd < 0 || in_fd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
      ::dup2(in_fd, 0);
      ::dup2(out_fd, 1);
      ::dup2(err_fd, 2);
      ::execve(binary.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    if (closed_pipe) {
      // The read end goes before the program writes: its output has no reader.
      ::close(pipe_fds[0]);
      ::close(pipe_fds[1]);
    }
    RunResult result;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (captured) result.out = read_whole(out_file);
    result.err = read_whole(err_file);
    return result;
  }

  fs::path root_;
};

inline fs::path fixture_vault(const std::string& name) { return fs::path(ZR_TESTS_DIR) / "e2e" / "vaults" / name; }

// An error line as the program prints it, followed by the usage text (whose
// exact wording the usage tests pin down).
inline std::string error_block(std::string_view message) {
  return "error: " + std::string(message) + "\n" + app::usage_text() + "\n";
}

}  // namespace zr::e2e
