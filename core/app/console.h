#pragma once
// Where the program's lines go: results to standard output, the vault line,
// errors and the usage text to standard error.
#include <stdexcept>
#include <string>
#include <string_view>

namespace zr::app {

// A fault no message of the program covers (a console that can no longer be
// written); caught at the top of the run, which then ends with exit code 101.
class InternalFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Console {
 public:
  virtual ~Console() = default;
  virtual void out(std::string_view text) = 0;
  virtual void err(std::string_view text) = 0;
};

// The process's standard output and standard error, as UTF-8 bytes. A failed
// write throws InternalFault. Nothing is said once another thread has
// reported a fault (see run_state.h).
class StdConsole final : public Console {
 public:
  void out(std::string_view text) override;
  void err(std::string_view text) override;
};

// Collects both streams in memory.
class BufferConsole final : public Console {
 public:
  void out(std::string_view text) override { out_text.append(text); }
  void err(std::string_view text) override { err_text.append(text); }
  std::string out_text;
  std::string err_text;
};

}  // namespace zr::app
