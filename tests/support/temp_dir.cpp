/*
 * Makes a unique folder under the system temporary folder with mkdtemp and reads and writes files
 * by paths relative to it. The destructor first gives the owner full permissions on every entry,
 * so a test that removed permissions cannot stop the removal, and then deletes the whole tree.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zr::testing {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in pattern's own buffer, so pattern then holds the name
  // it made.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
  root_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A folder without write or search permission cannot be emptied.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Each entry's error is ignored on its own, so one entry that cannot be changed does not stop
    // the rest.
    std::error_code ignored;
    // Symbolic links are skipped because fs::permissions would follow them and change their
    // targets.
    if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  // The error_code form keeps the destructor from throwing when removal fails.
  fs::remove_all(root_, ec);
}

fs::path TempDir::write(std::string_view rel, std::string_view bytes) const {
  const fs::path path = root_ / rel;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

fs::path TempDir::mkdir(std::string_view rel) const {
  fs::create_directories(root_ / rel);
  return root_ / rel;
}

std::string TempDir::read(std::string_view rel) const {
  std::ifstream in(root_ / rel, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, so the range is empty and the result is
  // "".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempDir::exists(std::string_view rel) const {
  std::error_code ec;
  return fs::exists(root_ / rel, ec);
}

}  // namespace zr::testing
