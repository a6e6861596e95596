#pragma once
// The error that stops loading a vault.
#include <string>
#include <variant>

#include "platform/platform.h"

namespace zr::vault {

// An I/O error (the walk, or reading a note file).
struct IoLoadError {
  platform::OsError error;
};
// A YAML reader's message; no load produces it today.
struct YamlLoadError {
  std::string message;
};
using LoadError = std::variant<IoLoadError, YamlLoadError>;

// "IO error: {}" or "YAML error: {}".
std::string describe_load_error(const LoadError& error);

}  // namespace zr::vault
