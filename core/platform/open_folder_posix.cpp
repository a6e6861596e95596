/*
 * Holds folders open as O_PATH descriptors and answers questions relative to them through the *at
 * system calls. open and open_from both hand the new descriptor to from_open, which stats it once
 * for the identity kept in id_, and closes it if that stat fails so nothing leaks. A move hands
 * the descriptor over and leaves the source at -1, which the destructor and move assignment then
 * skip.
 */
#include "platform/open_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/stat_id.h"

namespace zr::platform {
namespace {

// O_PATH opens the folder only as a base for lookups, not for reading its entries; O_DIRECTORY
// makes anything but a folder an error.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// Deeper than any path the system can name: past it, ".." is taken to loop.
constexpr int kMaxDepth = 4096;

}  // namespace

std::expected<OpenFolder, OsError> OpenFolder::from_open(int fd) {
  if (fd < 0) return std::unexpected(os_error_from_errno(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    (void)::close(fd);
    return std::unexpected(os_error_from_errno(err));
  }
  return OpenFolder(fd, id_of(st));
}

std::expected<OpenFolder, OsError> OpenFolder::open(const std::filesystem::path& path) {
  // An empty path is refused up front with the not-found error instead of being passed to the
  // system.
  if (path.empty()) return std::unexpected(path_not_found_error());
  return from_open(::open(path.c_str(), kFolderFlags));
}

std::expected<OpenFolder, OsError> OpenFolder::open_from(const std::filesystem::path& path) const {
  if (path.empty()) return std::unexpected(path_not_found_error());
  return from_open(::openat(fd_, path.c_str(), kFolderFlags));
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), id_(other.id_) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) (void)::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    id_ = other.id_;
  }
  return *this;
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) (void)::close(fd_);
}

std::expected<std::optional<FileId>, OsError> OpenFolder::entry_id(std::string_view name) const {
  const std::string z(name);
  struct stat st {};
  if (::fstatat(fd_, z.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return id_of(st);
  if (errno == ENOENT) return std::nullopt;
  return std::unexpected(os_error_from_errno(errno));
}

std::expected<std::optional<FileId>, OsError> OpenFolder::target_id(std::string_view name) const {
  const std::string z(name);
  struct stat st {};
  if (::fstatat(fd_, z.c_str(), &st, 0) == 0) return id_of(st);
  // A non-folder in the middle of the path and a loop of links count as leading nowhere, like a
  // missing entry; only other errors are reported.
  if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return std::nullopt;
  return std::unexpected(os_error_from_errno(errno));
}

std::expected<std::vector<FileId>, OsError> OpenFolder::holders() const {
  std::vector<FileId> out;
  // A fresh handle to "." lets the walk replace `at` step by step while this folder keeps its own
  // descriptor.
  auto at = open_from(".");
  if (!at) return std::unexpected(std::move(at).error());
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    auto up = at->open_from("..");
    if (!up) return std::unexpected(std::move(up).error());
    // The root is its own "..".
    if (up->id() == at->id()) return out;
    out.push_back(up->id());
    at = std::move(up);
  }
  // Reached only when kMaxDepth steps up never met a folder that is its own "..".
  return std::unexpected(os_error_from_errno(ELOOP));
}

}  // namespace zr::platform
