#pragma once
// The seam between the program and the operating system. Everything that
// differs between systems (folders, files, clock, process) goes through here;
// platform_posix.cpp implements it for POSIX.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::platform {

// An operating-system error: the code (0 when there is none) and its text.
struct OsError {
  int code = 0;
  std::string message;
};

// "{message} (os error {code})", or the message alone when there is no code.
std::string describe(const OsError& error);
OsError os_error_from_errno(int err);

// What an error means, so that callers need no system error numbers.
bool not_found(const OsError& error);  // no such file or folder
bool exists(const OsError& error);     // the file to create is already there
// The error of an empty or missing path, as the system words it.
OsError path_not_found_error();

enum class EntryKind : std::uint8_t { File, Directory, Other };

struct DirEntry {
  std::string name;      // file name only
  EntryKind kind;        // kind of what the entry leads to (links followed)
  bool is_link = false;  // the entry itself is a symbolic link
  bool broken = false;   // a link whose target cannot be reached (kind is Other)
};

// Entries of a folder, without "." and "..", in the order the system gives.
std::expected<std::vector<DirEntry>, OsError> list_dir(const std::filesystem::path& dir);

// Identity of a file or folder (links followed): what tells two paths to
// one file apart from two files, hard links included.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};
std::expected<FileId, OsError> file_id(const std::filesystem::path& path);

struct FileStatus {
  EntryKind kind;
  bool is_regular = false;  // a regular file (not a pipe, device or socket)
  bool is_link = false;     // a symbolic link (only where links are not followed)
};
std::expected<FileStatus, OsError> stat(const std::filesystem::path& path);
// The same of the entry itself: a link at the last entry is not followed.
std::expected<FileStatus, OsError> entry_status(const std::filesystem::path& path);

using FileTime = std::chrono::system_clock::time_point;

// Reads a whole regular file. Anything else (a pipe, a device) is an error
// rather than a read that may never end. `mtime` and `id`, when given,
// receive the file's modification time and identity from the same open file.
std::expected<std::string, OsError> read_file(const std::filesystem::path& path, FileTime* mtime = nullptr);
// The same into `data`, whose storage is reused: a caller that reads file
// after file grows one buffer. `data` holds the file's bytes on success.
std::expected<void, OsError> read_file_into(const std::filesystem::path& path, std::string& data,
                                            FileTime* mtime = nullptr, FileId* id = nullptr);
std::expected<FileTime, OsError> modification_time(const std::filesystem::path& path);

// Creates `path` exclusively (never through a link, never truncating an
// existing file) with `mode` (none: the user's default permissions), writes
// `bytes`, flushes and closes it.
std::expected<void, OsError> write_new_file(const std::filesystem::path& path, std::string_view bytes,
                                            std::optional<unsigned> mode = std::nullopt);
// Permission bits of an existing file.
std::expected<unsigned, OsError> file_mode(const std::filesystem::path& path);
// Moves `from` over `to` in one step.
std::expected<void, OsError> replace_file(const std::filesystem::path& from, const std::filesystem::path& to);
std::expected<void, OsError> remove_file(const std::filesystem::path& path);
std::expected<void, OsError> create_directories(const std::filesystem::path& path);

// `path` made absolute (from the current folder) and lexically normal: "."
// and "x/.." parts dropped as written, no link looked at.
std::expected<std::filesystem::path, OsError> absolute_path(const std::filesystem::path& path);
// `path` made absolute with every link, "." and ".." of its existing leading
// part resolved; the rest is appended as written.
std::expected<std::filesystem::path, OsError> resolved_path(const std::filesystem::path& path);

// The user's roaming application-data folder: $XDG_CONFIG_HOME, else
// $HOME/.config; none when neither is set.
std::optional<std::filesystem::path> roaming_app_data_dir();

std::uint32_t process_id();

enum class StdStream : std::uint8_t { Out, Err };
// Writes `text` whole to standard output or error and flushes it; the error
// carries code 0 and no message when the system gave no reason.
std::expected<void, OsError> write_std_stream(StdStream stream, std::string_view text);

// Removes the named temporary files of the atomic files open now, writes the
// parts to standard error as far as it can, then ends the process with
// `code` at once: no lock, no allocation, no other clean-up, so it serves a
// process out of memory or threads, from any thread or a signal handler.
[[noreturn]] void write_error_and_exit(std::initializer_list<std::string_view> parts, int code) noexcept;

// From here on, an abort (SIGABRT: a fatal error of the C library, such as
// one that finds no memory for a thread's clean-up) calls `on_abort`, which
// ends the process; it runs in a signal handler, so it may only use atomics
// and async-signal-safe system calls (write_error_and_exit among them).
void exit_on_abort(void (*on_abort)() noexcept);

// Makes a write to a closed pipe fail as an error value instead of ending
// the process, so the console path can report it.
void ignore_broken_pipe();
// Makes a write past the file-size limit fail as an error value ("File too
// large") instead of ending the process, so the write can be given up whole.
void ignore_file_size_limit_signal();

// The system clock in UTC, as precise as the system gives it.
std::chrono::system_clock::time_point utc_now();

}  // namespace zr::platform
