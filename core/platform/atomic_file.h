#pragma once
// A file written whole or not at all: every file the program writes goes
// through here. The bytes go to a temporary file in the target's folder,
// which takes the target's place in one step on commit; until then the
// target is as it was, and a run that stops leaves nothing behind.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zr::platform {

// What a target path stands for when links are met at its last entry.
enum class LinkPolicy : std::uint8_t {
  // The file the path names: a link (or chain of links) is followed and the
  // file it ends at is replaced in that file's folder, the links staying
  // as they are; a dangling link names the file to create (a relative link
  // target taken from the link's folder). What it ends at must be a regular
  // file or nothing.
  Follow,
  // The entry itself, whatever stands there (a link, a pipe, a file) except
  // a folder: it is replaced and nothing it points to is touched.
  ReplaceEntry,
};

struct AtomicFileOptions {
  // Permission bits of the new file. None: those of the file replaced when
  // it is followed to (LinkPolicy::Follow), else the user's default ones.
  std::optional<unsigned> mode;
  LinkPolicy links = LinkPolicy::Follow;
  // False: a named temporary file from the start, as where the file system
  // has no unnamed files.
  bool unnamed = true;
};

// Runs once the new content is complete and on stable storage, just before
// it takes the target's place; an error from it abandons the write.
using BeforeRename = std::function<std::expected<void, OsError>()>;

class AtomicFile {
 public:
  // Opens the temporary file for `target`: an unnamed one in the target's
  // folder where the file system allows it, else one with a short random
  // name there (created exclusively, whatever the target's length). A
  // target that is (or is followed to) a folder, or under Follow anything
  // but a regular file, fails here.
  static std::expected<AtomicFile, OsError> create(const std::filesystem::path& target,
                                                   const AtomicFileOptions& options = {});

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // An uncommitted file is abandoned: nothing of it stays.
  ~AtomicFile();

  // Appends `bytes`; any number of calls. A failure abandons the file.
  std::expected<void, OsError> append(std::string_view bytes);
  // Flushes the content to stable storage, runs `before_rename`, and puts
  // the file in the target's place. On any failure the file is abandoned and
  // the target left as it was. Once only.
  std::expected<void, OsError> commit(const BeforeRename& before_rename = {});

 private:
  AtomicFile() = default;
  void abandon() noexcept;
  std::expected<void, OsError> give_name();

  int dir_fd_ = -1;
  int fd_ = -1;
  std::string name_;       // the target's last entry, in the folder of dir_fd_
  std::string temp_name_;  // empty while the temporary file has no name
};

// The path that `path` names once the links at its last entry are followed,
// a dangling one's target included (a relative target is taken from the
// link's folder); `path` itself when it is no link or does not exist.
std::expected<std::filesystem::path, OsError> followed_path(const std::filesystem::path& path);

// Writes `bytes` as the whole new content of `target` through an AtomicFile.
std::expected<void, OsError> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                               const AtomicFileOptions& options = {},
                                               const BeforeRename& before_rename = {});

}  // namespace zr::platform
