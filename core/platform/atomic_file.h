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
#include <vector>

#include "platform/open_folder.h"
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
  // Permission bits of the new file, which then takes nothing over from the
  // file it replaces. None: the regular file it replaces under
  // LinkPolicy::Follow (or under ReplaceEntry with `keep_mode`) passes on
  // its owner and group as far as the process may set them, its permission
  // bits but set-user-ID and set-group-ID, and its access ACL (a group that
  // cannot be kept takes its permissions with it); else the new file is the
  // process's, with the user's default permissions.
  std::optional<unsigned> mode;
  LinkPolicy links = LinkPolicy::Follow;
  // False: a named temporary file from the start, as where the file system
  // has no unnamed files.
  bool unnamed = true;
  // Under ReplaceEntry: a regular file standing at the entry passes its
  // owner, group, mode and ACL on, as the file followed to does under Follow.
  bool keep_mode = false;
};

// One entry met on the way to a target: a folder, opened, and a name in it.
struct TargetEntry {
  OpenFolder folder;
  std::string name;
};

// A target path resolved once, before anything is written: the entries met,
// each in its folder as opened then. The first is the path as written; under
// Follow each link at the last entry adds the entry it names (a relative
// link taken from the link's own folder); the last entry is the one the new
// file takes the place of. What is done through it never looks at the path
// again: a link swapped meanwhile cannot send the file elsewhere.
struct ResolvedTarget {
  std::vector<TargetEntry> entries;
  const TargetEntry& last() const { return entries.back(); }
};
// Fails when a folder on the way cannot be opened, a link cannot be read,
// links loop, or an entry names a folder by its form ("x/", "..").
std::expected<ResolvedTarget, OsError> resolve_target(const std::filesystem::path& target, LinkPolicy links);
// The same for the entry `name` of a folder held open: the path is the
// folder's as opened, whatever has become of the path that led to it.
std::expected<ResolvedTarget, OsError> resolve_target(const OpenFolder& folder, std::string name, LinkPolicy links);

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
  // The same for a target resolved already (with `options.links`).
  static std::expected<AtomicFile, OsError> create(ResolvedTarget target, const AtomicFileOptions& options = {});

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
  // Takes `name` as the temporary file's, and tells the signal handler.
  void name_temporary(std::string name);
  void forget_temporary_name() noexcept;

  std::optional<OpenFolder> folder_;
  int fd_ = -1;
  std::string name_;       // the target's last entry, in folder_
  std::string temp_name_;  // empty while the temporary file has no name
  int signal_slot_ = -1;   // where the signal handler finds temp_name_
};

// From here on, every signal whose usual action ends the process (SIGINT,
// SIGTERM, SIGQUIT, SIGABRT, a fault such as SIGSEGV, a real-time one...)
// removes the named temporary files of the atomic files open at that moment,
// on whichever thread it lands, then ends the process as the signal would
// have. A signal that is ignored when this is called stays ignored (as nohup
// or a background job asks), and one that has a handler already (the
// program's, set before, or a sanitizer's) keeps it; a handler that ends the
// process through platform::write_error_and_exit removes the files too.
void remove_temporary_files_on_signals();

// Writes `bytes` as the whole new content of `target` through an AtomicFile.
std::expected<void, OsError> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                               const AtomicFileOptions& options = {},
                                               const BeforeRename& before_rename = {});
// The same for the entry `name` of a folder held open.
std::expected<void, OsError> write_file_atomic(const OpenFolder& folder, std::string name, std::string_view bytes,
                                               const AtomicFileOptions& options = {},
                                               const BeforeRename& before_rename = {});

}  // namespace zr::platform
