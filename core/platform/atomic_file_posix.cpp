#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <utility>

#include <fmt/format.h>

namespace zr::platform {
namespace {

std::unexpected<OsError> fail_with(int err) { return std::unexpected(os_error_from_errno(err)); }
std::unexpected<OsError> fail() { return fail_with(errno); }

// As the system's own limit on the links met while resolving one path.
constexpr int kMaxLinks = 40;
// Random names collide next to never; past this many, something else is wrong.
constexpr int kNameAttempts = 100;

// ".tmp-" and ten letters or digits: short whatever the target's name.
std::string random_name() {
  std::uint64_t bits = 0;
  // Exclusive creation decides; randomness only spares retries. Without
  // the system's, the clock and a count still differ from call to call.
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    static std::atomic<std::uint64_t> count{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits = (now ^ (static_cast<std::uint64_t>(::getpid()) << 40)) * 0x9E3779B97F4A7C15ull + count.fetch_add(1);
  }
  constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".tmp-";
  for (int i = 0; i < 10; ++i) {
    name.push_back(kDigits[bits % kDigits.size()]);
    bits /= kDigits.size();
  }
  return name;
}

std::expected<std::string, OsError> link_text(const std::filesystem::path& link) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
    if (n < 0) return fail();
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);  // possibly cut short: read again with more room
  }
}

// The file system cannot give this folder an unnamed file.
bool no_unnamed_files(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

}  // namespace

std::expected<std::filesystem::path, OsError> followed_path(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT) return at;
      return fail();
    }
    if (!S_ISLNK(st.st_mode)) return at;
    auto text = link_text(at);
    if (!text) return std::unexpected(std::move(text).error());
    std::filesystem::path next(std::move(*text));
    at = next.is_absolute() ? std::move(next) : at.parent_path() / next;
  }
  return fail_with(ELOOP);
}

std::expected<AtomicFile, OsError> AtomicFile::create(const std::filesystem::path& target,
                                                      const AtomicFileOptions& options) {
  if (target.empty()) return std::unexpected(path_not_found_error());
  std::filesystem::path path = target;
  if (options.links == LinkPolicy::Follow) {
    auto followed = followed_path(target);
    if (!followed) return std::unexpected(std::move(followed).error());
    path = std::move(*followed);
  }
  AtomicFile file;  // closes what it holds on every early return
  file.name_ = path.filename().native();
  if (file.name_.empty() || file.name_ == "." || file.name_ == "..") return fail_with(EISDIR);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Everything below is done relative to the folder as opened here.
  file.dir_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (file.dir_fd_ < 0) return fail();

  std::optional<unsigned> mode = options.mode;
  struct stat st {};
  if (::fstatat(file.dir_fd_, file.name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) return fail_with(EISDIR);
    if (options.links == LinkPolicy::Follow) {
      // A pipe or a device is no file to replace with a copy.
      if (!S_ISREG(st.st_mode)) return std::unexpected(OsError{0, "not a regular file"});
      if (!mode) mode = static_cast<unsigned>(st.st_mode & 07777);
    }
  } else if (errno != ENOENT) {
    return fail();
  }

  const auto create_mode = static_cast<mode_t>(mode.value_or(0666));
  if (options.unnamed) {
    file.fd_ = ::openat(file.dir_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode);
    if (file.fd_ < 0 && !no_unnamed_files(errno)) return fail();
  }
  for (int attempt = 1; file.fd_ < 0; ++attempt) {
    std::string temp = random_name();
    file.fd_ = ::openat(file.dir_fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
    if (file.fd_ >= 0) {
      file.temp_name_ = std::move(temp);
    } else if (errno != EEXIST || attempt == kNameAttempts) {
      return fail();
    }
  }
  // The umask may have narrowed the mode asked for or kept; that one is wanted.
  if (mode && ::fchmod(file.fd_, static_cast<mode_t>(*mode)) != 0) return fail();
  return file;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : dir_fd_(std::exchange(other.dir_fd_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      temp_name_(std::exchange(other.temp_name_, {})) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    abandon();
    dir_fd_ = std::exchange(other.dir_fd_, -1);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    temp_name_ = std::exchange(other.temp_name_, {});
  }
  return *this;
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() noexcept {
  // Best effort: the write has failed or been given up already.
  if (fd_ >= 0) (void)::close(std::exchange(fd_, -1));
  if (!temp_name_.empty()) (void)::unlinkat(dir_fd_, temp_name_.c_str(), 0);
  temp_name_.clear();
  if (dir_fd_ >= 0) (void)::close(std::exchange(dir_fd_, -1));
}

std::expected<void, OsError> AtomicFile::append(std::string_view bytes) {
  if (fd_ < 0) return fail_with(EBADF);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const OsError error = n < 0 ? os_error_from_errno(errno) : OsError{0, "a write accepted no bytes"};
      abandon();
      return std::unexpected(error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::expected<void, OsError> AtomicFile::give_name() {
  const std::string handle = fmt::format("/proc/self/fd/{}", fd_);
  for (int attempt = 1;; ++attempt) {
    std::string temp = random_name();
    int linked = ::linkat(AT_FDCWD, handle.c_str(), dir_fd_, temp.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, named through its handle where the system allows that.
    if (linked != 0 && errno == ENOENT) linked = ::linkat(fd_, "", dir_fd_, temp.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temp_name_ = std::move(temp);
      return {};
    }
    if (errno != EEXIST || attempt == kNameAttempts) return fail();
  }
}

std::expected<void, OsError> AtomicFile::commit(const BeforeRename& before_rename) {
  if (fd_ < 0) return fail_with(EBADF);
  const auto failed = [this](OsError error) {
    abandon();
    return std::unexpected(std::move(error));
  };
  if (::fsync(fd_) != 0) return failed(os_error_from_errno(errno));
  if (before_rename) {
    if (auto ready = before_rename(); !ready) return failed(std::move(ready).error());
  }
  // The name comes last: a run that stops before it leaves no file.
  if (temp_name_.empty()) {
    if (auto named = give_name(); !named) return failed(std::move(named).error());
  }
  if (::close(std::exchange(fd_, -1)) != 0) return failed(os_error_from_errno(errno));
  if (::renameat(dir_fd_, temp_name_.c_str(), dir_fd_, name_.c_str()) != 0) return failed(os_error_from_errno(errno));
  temp_name_.clear();
  abandon();
  return {};
}

std::expected<void, OsError> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                               const AtomicFileOptions& options, const BeforeRename& before_rename) {
  auto file = AtomicFile::create(target, options);
  if (!file) return std::unexpected(std::move(file).error());
  if (auto appended = file->append(bytes); !appended) return appended;
  return file->commit(before_rename);
}

}  // namespace zr::platform
