/*
 * Implements the platform seam with POSIX calls. Each failure becomes an OsError built from errno,
 * read right after the failing call so later calls cannot overwrite it. Shared helpers carry the
 * work: list_open_dir serves both list_dir overloads, and read_file_at serves every read_file and
 * read_file_into, the path forms passing AT_FDCWD and the folder forms the held handle.
 * Descriptors owned by Fd are closed on every early return.
 */
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "platform/descriptor.h"
#include "platform/open_folder.h"
#include "platform/stat_id.h"
#include "platform/temporary_names.h"

namespace zr::platform {
namespace {

std::string errno_text(int err) {
  char buf[256];
  // GNU strerror_r returns the text, possibly not in buf.
  const char* text = strerror_r(err, buf, sizeof buf);
  std::string s = text ? text : "unknown error";
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s;
}

// Must be called before anything else that can change errno.
std::unexpected<OsError> fail() { return std::unexpected(os_error_from_errno(errno)); }

EntryKind kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::Directory;
  if (S_ISREG(mode)) return EntryKind::File;
  return EntryKind::Other;
}

}  // namespace

std::string describe(const OsError& error) {
  if (error.code == 0) return error.message;
  return fmt::format("{} (os error {})", error.message, error.code);
}

OsError os_error_from_errno(int err) { return OsError{err, errno_text(err)}; }

bool not_found(const OsError& error) { return error.code == ENOENT; }
bool exists(const OsError& error) { return error.code == EEXIST; }
OsError path_not_found_error() { return os_error_from_errno(ENOENT); }

namespace {

// The entries of an open folder stream, which it closes.
std::expected<std::vector<DirEntry>, OsError> list_open_dir(DIR* d) {
  std::vector<DirEntry> out;
  for (;;) {
    // readdir returns null both at the end and on error; only a cleared errno tells the two apart.
    errno = 0;
    dirent* e = ::readdir(d);
    if (!e) {
      int err = errno;
      ::closedir(d);
      // The stream is closed on both paths, so the caller never closes it.
      if (err != 0) return std::unexpected(os_error_from_errno(err));
      break;
    }
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    // The kind starts as Other and stays so for fifos, sockets, devices, and entries whose fstatat
    // fails.
    DirEntry entry{std::string(name), EntryKind::Other, false, false};
    // Most file systems tell the kind in the listing; ask only for links and unknowns.
    if (e->d_type == DT_DIR || e->d_type == DT_REG) {
      entry.kind = e->d_type == DT_DIR ? EntryKind::Directory : EntryKind::File;
      out.push_back(std::move(entry));
      continue;
    }
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) {
      out.push_back(std::move(entry));
      continue;
    }
    struct stat st {};
    // The first stat, not following, tells whether the entry itself is a link; for a link a second
    // stat follows it. Example: a link to a missing file passes the first stat as S_ISLNK and
    // fails the second, so it gets is_link and broken both true with kind Other.
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.is_link = S_ISLNK(st.st_mode);
      if (entry.is_link) {
        struct stat target {};
        if (::fstatat(::dirfd(d), e->d_name, &target, 0) == 0) {
          entry.kind = kind_of(target.st_mode);
        } else {
          entry.broken = true;
        }
      } else {
        entry.kind = kind_of(st.st_mode);
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

std::expected<std::vector<DirEntry>, OsError> list_dir(const std::filesystem::path& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return fail();
  return list_open_dir(d);
}

std::expected<std::vector<DirEntry>, OsError> list_dir(const OpenFolder& folder) {
  // The held handle only names the folder; listing it takes one opened for reading.
  const int fd = ::openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail();
  // On success the stream owns fd and closedir in list_open_dir closes it; only on failure is it
  // closed here.
  DIR* d = ::fdopendir(fd);
  if (!d) {
    const int err = errno;
    ::close(fd);
    return std::unexpected(os_error_from_errno(err));
  }
  return list_open_dir(d);
}

std::expected<FileId, OsError> file_id(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail();
  return id_of(st);
}

std::expected<FileStatus, OsError> stat(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail();
  // is_link stays false, since stat follows links.
  return FileStatus{kind_of(st.st_mode), S_ISREG(st.st_mode)};
}

std::expected<FileStatus, OsError> entry_status(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return fail();
  return FileStatus{kind_of(st.st_mode), S_ISREG(st.st_mode), S_ISLNK(st.st_mode)};
}

namespace {

FileTime file_time_of(const struct stat& st) {
  // Seconds and nanoseconds are summed, then cast to the clock's duration, which truncates where
  // that duration is coarser.
  auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return FileTime(std::chrono::duration_cast<FileTime::duration>(since));
}

// Reads the whole regular file `path` taken from the folder `at`.
std::expected<void, OsError> read_file_at(int at, const char* path, std::string& data, FileTime* mtime, FileId* id) {
  // O_NONBLOCK keeps open() from waiting on a FIFO; such files are refused
  // below, and on a regular file the flag changes nothing.
  Fd f{::openat(at, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (f.fd < 0) return fail();
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return fail();
  // A folder is reported with EISDIR as the system words it; any other non-regular file gets code
  // 0 and a plain message.
  if (S_ISDIR(st.st_mode)) return std::unexpected(os_error_from_errno(EISDIR));
  if (!S_ISREG(st.st_mode)) return std::unexpected(OsError{0, "not a regular file"});
  if (mtime) *mtime = file_time_of(st);
  if (id) *id = id_of(st);
  // One byte beyond the size: a file read whole then ends with the next
  // read, without growing the buffer. A file that grows meanwhile still
  // reads to its end.
  std::size_t size = static_cast<std::size_t>(st.st_size) + 1;
  std::size_t got = 0;
  data.clear();
  for (;;) {
    // When a read fills all the room, the room grows by 4096 plus half; from 11 that gives 4112.
    if (got == size) size += 4096 + size / 2;
    ssize_t n = 0;
    int err = 0;
    // Only what the read fills is kept; the rest of the room is never written.
    data.resize_and_overwrite(size, [&](char* buffer, std::size_t room) noexcept {
      n = ::read(f.fd, buffer + got, room - got);
      if (n < 0) err = errno;
      return got + (n > 0 ? static_cast<std::size_t>(n) : 0);
    });
    if (n < 0) {
      // An interrupted read is retried with size and got unchanged.
      if (err == EINTR) continue;
      return std::unexpected(os_error_from_errno(err));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

std::expected<void, OsError> read_file_into(const std::filesystem::path& path, std::string& data, FileTime* mtime,
                                            FileId* id) {
  return read_file_at(AT_FDCWD, path.c_str(), data, mtime, id);
}

std::expected<void, OsError> read_file_into(const OpenFolder& folder, const char* path, std::string& data,
                                            FileTime* mtime, FileId* id) {
  return read_file_at(folder.handle(), path, data, mtime, id);
}

std::expected<std::string, OsError> read_file(const std::filesystem::path& path, FileTime* mtime) {
  std::string data;
  if (auto r = read_file_into(path, data, mtime); !r) return std::unexpected(std::move(r).error());
  return data;
}

std::expected<std::string, OsError> read_file(const OpenFolder& folder, const std::filesystem::path& path,
                                              FileTime* mtime) {
  std::string data;
  if (auto r = read_file_into(folder, path.c_str(), data, mtime); !r) return std::unexpected(std::move(r).error());
  return data;
}

std::expected<FileTime, OsError> modification_time(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail();
  return file_time_of(st);
}

std::expected<void, OsError> write_new_file(const std::filesystem::path& path, std::string_view bytes,
                                            std::optional<unsigned> mode) {
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              static_cast<mode_t>(mode.value_or(0666)))};
  if (f.fd < 0) return fail();
  // The umask may have narrowed an asked-for mode; the caller wants that one.
  if (mode && ::fchmod(f.fd, static_cast<mode_t>(*mode)) != 0) return fail();
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered; the loop goes on from `done`.
    ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    done += static_cast<std::size_t>(n);
  }
  // The bytes are on stable storage before success is reported.
  if (::fsync(f.fd) != 0) return fail();
  int fd = f.fd;
  // Taken out of Fd so its destructor does not close it again and the close's own error can be
  // returned.
  f.fd = -1;
  if (::close(fd) != 0) return fail();
  return {};
}

std::expected<unsigned, OsError> file_mode(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail();
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
  return static_cast<unsigned>(st.st_mode & 07777);
}

std::expected<void, OsError> replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename replaces `to` in one step when both are on one file system; across file systems it
  // fails.
  if (::rename(from.c_str(), to.c_str()) != 0) return fail();
  return {};
}

std::expected<void, OsError> remove_file(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) return fail();
  return {};
}

std::expected<void, OsError> create_directories(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The error_code's value is passed on as an errno number for the message.
  if (ec) return std::unexpected(os_error_from_errno(ec.value()));
  return {};
}

std::expected<std::filesystem::path, OsError> absolute_path(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path out = std::filesystem::absolute(path, ec);
  if (ec) return std::unexpected(os_error_from_errno(ec.value()));
  return out.lexically_normal();
}

std::expected<std::filesystem::path, OsError> resolved_path(const std::filesystem::path& path) {
  std::error_code ec;
  // weakly_canonical resolves the leading part that exists and appends the rest as written.
  std::filesystem::path out = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  if (ec) return std::unexpected(os_error_from_errno(ec.value()));
  return out;
}

std::optional<std::filesystem::path> roaming_app_data_dir() {
  // A variable set to the empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config";
  return std::nullopt;
}

std::expected<void, OsError> write_std_stream(StdStream stream, std::string_view text) {
  // Empty text succeeds without touching the stream.
  if (text.empty()) return {};
  std::FILE* f = stream == StdStream::Out ? stdout : stderr;
  // Cleared so that a failure that sets no errno is reported as OsError{}, code 0 and no message.
  errno = 0;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), f);
  if (written != text.size() || std::fflush(f) != 0) {
    const int err = errno;
    if (err == 0) return std::unexpected(OsError{});
    return fail();
  }
  return {};
}

void write_error_and_exit(std::initializer_list<std::string_view> parts, int code) noexcept {
  // First, as a standard error nobody reads may never take the words.
  temporary_names::remove_all();
  // One write, so that no line another thread prints lands inside this one.
  char line[1024];
  std::size_t size = 0;
  for (std::string_view part : parts) {
    // Each part is cut to the room left in the 1024-byte line and later parts are dropped; parts
    // of 1000 and 100 bytes write 1024.
    const std::size_t n = std::min(part.size(), sizeof line - size);
    std::memcpy(line + size, part.data(), n);
    size += n;
  }
  std::string_view rest(line, size);
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes or any other error ends the attempt; the process exits all the same.
    if (n <= 0) break;  // nothing more can be said
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::_exit(code);
}

namespace {
// Set by exit_on_abort before the handler is installed, so the signal handler always finds it.
void (*abort_handler)() noexcept = nullptr;
void on_abort_signal(int) { abort_handler(); }
}  // namespace

void exit_on_abort(void (*on_abort)() noexcept) {
  abort_handler = on_abort;
  struct sigaction action {};
  action.sa_handler = &on_abort_signal;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGABRT, &action, nullptr) != 0) return;  // aborts then end as the system ends them
}

// With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead.
void ignore_broken_pipe() { ::signal(SIGPIPE, SIG_IGN); }

void ignore_file_size_limit_signal() {
  // Cannot fail for a valid signal; should it, the limit ends the process as before.
  (void)::signal(SIGXFSZ, SIG_IGN);
}

std::uint32_t process_id() { return static_cast<std::uint32_t>(::getpid()); }

std::chrono::system_clock::time_point utc_now() { return std::chrono::system_clock::now(); }

}  // namespace zr::platform
