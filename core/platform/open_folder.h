#pragma once
// A folder opened once and kept open: what is looked up or done by name in
// it happens in that folder, whatever becomes of the path that led there
// (a link swapped, a folder renamed) after it was opened.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zr::platform {

class OpenFolder {
 public:
  // The folder `path` names, links on the way followed.
  static std::expected<OpenFolder, OsError> open(const std::filesystem::path& path);
  // The folder `path` names taken from this one (an absolute path from the
  // root, as the system takes it).
  std::expected<OpenFolder, OsError> open_from(const std::filesystem::path& path) const;

  OpenFolder(OpenFolder&& other) noexcept;
  OpenFolder& operator=(OpenFolder&& other) noexcept;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder();

  // The folder's identity as opened.
  const FileId& id() const { return id_; }
  // The identity of what stands at `name` in the folder, a link itself
  // rather than what it points to; none when nothing does.
  std::expected<std::optional<FileId>, OsError> entry_id(std::string_view name) const;
  // The identity of what `name` in the folder leads to, links followed;
  // none when it leads nowhere (nothing there, a dangling link, links that
  // loop).
  std::expected<std::optional<FileId>, OsError> target_id(std::string_view name) const;
  // The identities of the folders that hold this one, the nearest first,
  // up to the root of the file system (as ".." leads, out of mounts too).
  std::expected<std::vector<FileId>, OsError> holders() const;

  // The system's handle, for the platform layer's own use.
  int handle() const { return fd_; }

 private:
  OpenFolder(int fd, FileId id) : fd_(fd), id_(id) {}
  static std::expected<OpenFolder, OsError> from_open(int fd);

  int fd_ = -1;
  FileId id_;
};

// The same as list_dir of a path, for a folder held open.
std::expected<std::vector<DirEntry>, OsError> list_dir(const OpenFolder& folder);

// The same as read_file_into and read_file of a path, for `path` taken from
// `folder` (an absolute path from the root, as the system takes it). A
// caller that reads many files names each by the text it has at hand.
std::expected<void, OsError> read_file_into(const OpenFolder& folder, const char* path, std::string& data,
                                            FileTime* mtime = nullptr, FileId* id = nullptr);
std::expected<std::string, OsError> read_file(const OpenFolder& folder, const std::filesystem::path& path,
                                              FileTime* mtime = nullptr);

}  // namespace zr::platform
