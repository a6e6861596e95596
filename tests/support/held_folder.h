#pragma once
// A folder held open as the program holds the vault's, for the functions
// that reach the vault through it.
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "platform/open_folder.h"

namespace zr::testing {

// The folder `path` names, opened; a test whose folder cannot be opened
// ends there.
inline platform::OpenFolder held_folder(const std::filesystem::path& path) {
  auto folder = platform::OpenFolder::open(path);
  if (!folder) throw std::runtime_error("cannot open " + path.string() + ": " + platform::describe(folder.error()));
  return std::move(*folder);
}

}  // namespace zr::testing
