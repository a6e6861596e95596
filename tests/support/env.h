#pragma once
// Restores an environment variable when it goes out of scope, so a test that
// changes the environment leaves it as it found it.
#include <cstdlib>
#include <optional>
#include <string>

namespace zr::testing {

class EnvRestore {
 public:
  // Remembers the value `name` has now (or that it is not set).
  explicit EnvRestore(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvRestore() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvRestore(const EnvRestore&) = delete;
  EnvRestore& operator=(const EnvRestore&) = delete;

  // Sets the variable for the rest of the scope.
  void set(const std::string& value) const { ::setenv(name_.c_str(), value.c_str(), 1); }
  // Removes the variable for the rest of the scope.
  void unset() const { ::unsetenv(name_.c_str()); }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace zr::testing
