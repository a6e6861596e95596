/*
 * Names the folder from two random_device draws, offers helpers that write, read, create and test
 * paths relative to it, and removes it with all its contents in the destructor.
 */
#pragma once
// A vault folder under the temporary directory, removed at the end of a test.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zr::testing {

class TempVault {
 public:
  TempVault() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("zr-vault-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempVault() {
    std::error_code ec;
    // Restore permissions a test may have taken away, so the folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // Symlinks are skipped so that their targets keep their permissions; all errors land in ec,
      // so the destructor never throws.
      if (!it->is_symlink(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                            std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(root_, ec);
  }
  // Not copyable, since two owners would remove one folder.
  TempVault(const TempVault&) = delete;
  TempVault& operator=(const TempVault&) = delete;

  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path write(std::string_view rel, std::string_view text) const {
    std::filesystem::path p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    // Parent folders are made first, and binary mode writes the bytes unchanged; the returned path
    // lies under root().
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::filesystem::path mkdir(std::string_view rel) const {
    std::filesystem::create_directories(root_ / rel);
    return root_ / rel;
  }
  std::string read(std::string_view rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(std::string_view rel) const { return std::filesystem::exists(root_ / rel); }

 private:
  std::filesystem::path root_;
};

}  // namespace zr::testing
