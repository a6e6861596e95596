#pragma once
// Runs the built program in a scratch folder, the way a user would, and
// captures what it prints.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/usage.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zr::e2e {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;  // as a shell shows it: 128 + the signal for a killed program
  std::string out;
  std::string err;
  testing::ChildOutcome outcome;  // how the program ended, with the reason
};

inline std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a run of the program may take; 0: no limit.
struct Limits {
  std::uint64_t data_mb = 0;
  std::uint64_t address_space_mb = 0;
  unsigned seconds = 0;  // then ended by SIGALRM
  std::uint64_t file_size_bytes = 0;
  std::uint64_t open_files = 0;  // standard streams included
};

// A scratch folder per test: `root` is the working folder of the program,
// `home` an empty folder that HOME and XDG_CONFIG_HOME point at.
class Scratch {
 public:
  Scratch() : dir_("zr-e2e") { dir_.mkdir("home"); }

  const fs::path& root() const { return dir_.root(); }
  fs::path home() const { return root() / "home"; }

  // Copies a fixture vault from tests/e2e/vaults (or any folder) to `name`.
  fs::path copy_vault(const fs::path& from, const std::string& name = "vault") const {
    const fs::path to = root() / name;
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

  // The same with `meanwhile` run beside the program (see ProgramRun).
  RunResult run_watched(const std::vector<std::string>& args, std::function<void(int pid)> meanwhile) const {
    return run_with(args, "", false, {}, {}, std::move(meanwhile));
  }

  // The same with further "NAME=value" variables in place of any inherited
  // ones of the same names.
  RunResult run_with_env(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
    return run_with(args, "", false, env);
  }

  // The same with no allocation beyond `megabytes` granted: the data size is
  // limited.
  RunResult run_with_memory_limit(const std::vector<std::string>& args, std::uint64_t megabytes) const {
    return run_with(args, "", false, {}, Limits{.data_mb = megabytes});
  }

  // The same with no file written beyond `bytes` (standard output and
  // error included).
  RunResult run_with_file_size_limit(const std::vector<std::string>& args, std::uint64_t bytes) const {
    return run_with(args, "", false, {}, Limits{.file_size_bytes = bytes});
  }

  // The same with no more than `files` files open at once, the standard
  // streams included.
  RunResult run_with_open_files_limit(const std::vector<std::string>& args, std::uint64_t files) const {
    return run_with(args, "", false, {}, Limits{.open_files = files});
  }

  // The same with the address space limited to `megabytes`, and ended by a
  // signal after `seconds`.
  RunResult run_with_address_space_limit(const std::vector<std::string>& args, std::uint64_t megabytes,
                                         unsigned seconds) const {
    return run_with(args, "", false, {}, Limits{.address_space_mb = megabytes, .seconds = seconds});
  }
  // The same for one of several runs at once: its streams are captured in
  // files of its own, named after `tag`.
  RunResult run_with_address_space_limit(const std::vector<std::string>& args, std::uint64_t megabytes,
                                         unsigned seconds, const std::string& tag) const {
    return run_with(args, "", false, {}, Limits{.address_space_mb = megabytes, .seconds = seconds}, {}, tag);
  }

 private:
  RunResult run_with(const std::vector<std::string>& args, const std::string& stdout_path, bool closed_pipe,
                     const std::vector<std::string>& extra_env = {}, Limits limits = {},
                     std::function<void(int pid)> meanwhile = {}, const std::string& tag = "") const {
    const bool captured = stdout_path.empty() && !closed_pipe;
    testing::ProgramRun run;
    run.program = ZR_BINARY;
    run.args = args;
    run.dir = root().string();
    run.stdout_path = stdout_path.empty() ? (root() / (".stdout" + tag)).string() : stdout_path;
    run.stderr_path = (root() / (".stderr" + tag)).string();
    run.stdout_closed_pipe = closed_pipe;
    std::vector<std::string> set = extra_env;
    set.push_back("HOME=" + home().string());
    set.push_back("XDG_CONFIG_HOME=" + home().string());
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::ranges::any_of(set, [&](const std::string& s) { return s.starts_with(name); })) continue;
      run.env.push_back(entry);
    }
    run.env.insert(run.env.end(), set.begin(), set.end());
    run.data_limit = limits.data_mb << 20;
    run.address_space_limit = limits.address_space_mb << 20;
    run.time_limit_seconds = limits.seconds;
    run.file_size_limit = limits.file_size_bytes;
    run.open_files_limit = limits.open_files;
    run.meanwhile = std::move(meanwhile);

    RunResult result;
    result.outcome = testing::run_program(run);
    result.exit_code = result.outcome.shell_code();
    if (result.outcome.end == testing::ChildOutcome::End::NotStarted) {
      ADD_FAILURE() << "the program did not run: " << result.outcome;
      return result;
    }
    if (captured) result.out = read_whole(run.stdout_path);
    result.err = read_whole(run.stderr_path);
    return result;
  }

  testing::TempDir dir_;
};

// What one of the PDF tools of the setup script prints.
inline std::string tool_output(const Scratch& s, const std::string& tool, std::vector<std::string> args) {
  testing::ProgramRun run;
  run.program = "/usr/bin/" + tool;
  run.args = std::move(args);
  run.stdout_path = (s.root() / ".tool").string();
  EXPECT_EQ(testing::run_program(run).shell_code(), 0) << tool;
  return read_whole(s.root() / ".tool");
}

// The text of a PDF as pdftotext reads it.
inline std::string pdf_text(const Scratch& s, const fs::path& pdf) {
  return tool_output(s, "pdftotext", {pdf.string(), "-"});
}

inline fs::path fixture_vault(const std::string& name) { return fs::path(ZR_TESTS_DIR) / "e2e" / "vaults" / name; }

// An error line as the program prints it, followed by the usage text (whose
// exact wording the usage tests pin down).
inline std::string error_block(std::string_view message) {
  return "error: " + std::string(message) + "\n" + app::usage_text() + "\n";
}

// Every file below `root` with its bytes and its modification time.
inline std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& root) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files[fs::relative(entry.path(), root).generic_string()] = {read_whole(entry.path()), entry.last_write_time()};
  }
  return files;
}

// The run failed with `message` after `before` on standard error, printing
// nothing on standard output.
inline void expect_failure(const RunResult& r, std::string_view message, std::string_view before = "") {
  EXPECT_EQ(r.out, "") << message;
  EXPECT_EQ(r.err, std::string(before) + error_block(message)) << message;
  EXPECT_EQ(r.exit_code, 1) << message;
}

}  // namespace zr::e2e
