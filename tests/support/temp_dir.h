#pragma once
// A private folder under the system's temporary folder for one test, removed
// with everything in it when the helper goes out of scope.
#include <filesystem>
#include <string>
#include <string_view>

namespace zr::testing {

class TempDir {
 public:
  // Creates a new, empty folder named `<prefix>-XXXXXX` (unique, made
  // exclusively). Throws std::runtime_error when it cannot be made.
  explicit TempDir(std::string_view prefix = "zr-test");
  // Gives back the permissions a test may have taken away, then removes the
  // folder; symbolic links are removed, never followed.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes `bytes` to `rel` (relative to the root) as they are, creating the
  // folders on the way and replacing an older file. Returns the full path.
  std::filesystem::path write(std::string_view rel, std::string_view bytes) const;
  // Creates the folder `rel` and those on the way. Returns the full path.
  std::filesystem::path mkdir(std::string_view rel) const;
  // The bytes of file `rel`; empty when it cannot be read.
  std::string read(std::string_view rel) const;
  bool exists(std::string_view rel) const;

 private:
  std::filesystem::path root_;
};

}  // namespace zr::testing
