#include "platform/atomic_file.h"
#include "platform/atomic_file_seam.h"
#include "platform/descriptor.h"
#include "platform/stat_id.h"
#include "platform/temporary_names.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

std::expected<std::string, OsError> link_text(int folder, const std::string& name) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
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

// A last entry that can only name a folder.
bool folder_form(const std::string& name) { return name.empty() || name == "." || name == ".."; }

// The test seam: an error for the step, 0 to leave it to the system.
atomic_file_seam::Hook seam_hook;
int seam_error(atomic_file_seam::Step step) { return seam_hook ? seam_hook(step) : 0; }

// The result of the system call `call` made for `step`, or the seam's error
// in its place (-1, errno set): its result is checked where the system's is.
template <class Call>
int at_step(atomic_file_seam::Step step, const Call& call) {
  if (const int err = seam_error(step); err != 0) {
    errno = err;
    return -1;
  }
  return call();
}

// Closes `fd`, which is gone whatever close says; an error it reports (a
// write the system could not complete) fails the commit.
int close_step(int fd) {
  const int err = seam_error(atomic_file_seam::Step::Close);
  const int closed = ::close(fd);
  if (err == 0) return closed;
  errno = err;
  return -1;
}

// What a replaced file passes on to the file that takes its place.
struct ReplacedFile {
  struct stat st {};
  std::optional<std::string> acl;  // its access ACL, as the system stores it
};

constexpr const char* kAccessAcl = "system.posix_acl_access";
// Far above any ACL a file system keeps.
constexpr std::size_t kMaxAcl = std::size_t{1} << 20;

// An access ACL read by `get` (a getxattr on some handle of the file); none
// when the file has none or its file system keeps none.
template <class Get>
std::expected<std::optional<std::string>, OsError> read_acl(const Get& get) {
  std::string acl(256, '\0');
  for (;;) {
    const ssize_t n = get(acl.data(), acl.size());
    if (n >= 0) {
      acl.resize(static_cast<std::size_t>(n));
      return acl;
    }
    if (errno == ENODATA || errno == EOPNOTSUPP) return std::nullopt;
    if (errno != ERANGE || acl.size() >= kMaxAcl) return fail();
    acl.resize(acl.size() * 2);  // grown since it was sized: read again with more room
  }
}

// The access ACL of the file that `fd` (opened to look at only) stands for,
// at `name` in `folder`.
std::expected<std::optional<std::string>, OsError> access_acl(int fd, const struct stat& st, int folder,
                                                              const std::string& name) {
  // Through /proc, the file's own permissions do not matter.
  const std::string handle = fmt::format("/proc/self/fd/{}", fd);
  auto acl = read_acl([&](char* data, std::size_t size) { return ::getxattr(handle.c_str(), kAccessAcl, data, size); });
  if (acl || acl.error().code != ENOENT) return acl;
  // Without /proc, through a handle that may read, if it is still that file.
  Fd readable{::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
  if (readable.fd < 0) return fail();
  struct stat now {};
  if (::fstat(readable.fd, &now) != 0) return fail();
  if (id_of(now) != id_of(st)) return std::unexpected(OsError{0, "the file was replaced while it was looked at"});
  return read_acl([&](char* data, std::size_t size) { return ::fgetxattr(readable.fd, kAccessAcl, data, size); });
}

// The regular file at `name` in `folder` whose owner, group, mode and access
// ACL the new file takes over, as `options` ask; none when there is no such
// file or nothing is taken over. Fails on what cannot be replaced (a folder;
// under Follow anything but a regular file) or cannot be looked at.
std::expected<std::optional<ReplacedFile>, OsError> replaced_file(int folder, const std::string& name,
                                                                  const AtomicFileOptions& options) {
  // Opened only to look at: no permission on the file needed, and nothing a
  // pipe or a device does when opened.
  const Fd entry{::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
  if (entry.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return fail();
  }
  ReplacedFile old;
  if (::fstat(entry.fd, &old.st) != 0) return fail();
  if (S_ISDIR(old.st.st_mode)) return fail_with(EISDIR);
  const bool regular = S_ISREG(old.st.st_mode);
  if (options.links == LinkPolicy::Follow) {
    // A pipe or a device is no file to replace with a copy.
    if (!regular) return std::unexpected(OsError{0, "not a regular file"});
  } else if (!options.keep_mode) {
    return std::nullopt;
  }
  if (!regular || options.mode) return std::nullopt;
  auto acl = access_acl(entry.fd, old.st, folder, name);
  if (!acl) return std::unexpected(std::move(acl).error());
  old.acl = std::move(*acl);
  return old;
}

// The system's refusal to give a file an owner or a group, as opposed to a
// failure: not allowed, an id the file system or user namespace cannot
// hold, a file system without owners.
bool ownership_refused(int err) { return err == EPERM || err == EINVAL || err == EOPNOTSUPP || err == ENOSYS; }

// In an ACL as stored (a 4-byte version, then entries of a 2-byte tag,
// 2-byte permissions and a 4-byte id, little-endian), the owning group's
// entry loses its permissions.
void drop_owning_group(std::string& acl) {
  constexpr std::size_t kHeader = 4;
  constexpr std::size_t kEntry = 8;
  constexpr unsigned kGroupObj = 0x04;
  for (std::size_t at = kHeader; at + kEntry <= acl.size(); at += kEntry) {
    const unsigned tag =
        static_cast<unsigned char>(acl[at]) | static_cast<unsigned>(static_cast<unsigned char>(acl[at + 1])) << 8;
    if (tag == kGroupObj) acl[at + 2] = acl[at + 3] = '\0';
  }
}

// Gives the new file `fd` the replaced file's owner and group as far as the
// process may set them (a user who may not give the file away keeps it, and
// gives it the old group where a member of it), then the old permission bits
// without set-user-ID and set-group-ID (the content is another; the sticky
// bit stays), then the old access ACL, which sets the group bits (its mask)
// last. A group that cannot be kept takes the group's permissions with it:
// no one reads the new file who could not read the old one. Any other
// failure, an ACL that cannot be set among them, fails the write.
std::expected<void, OsError> take_over(int fd, const ReplacedFile& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return fail();
  bool group_kept = now.st_gid == old.st.st_gid;
  if (now.st_uid != old.st.st_uid || !group_kept) {
    if (::fchown(fd, old.st.st_uid, old.st.st_gid) == 0) {
      group_kept = true;
    } else if (!ownership_refused(errno)) {
      return fail();
    } else if (!group_kept && now.st_uid != old.st.st_uid) {
      if (::fchown(fd, static_cast<uid_t>(-1), old.st.st_gid) == 0) {
        group_kept = true;
      } else if (!ownership_refused(errno)) {
        return fail();
      }
    }
  }
  mode_t mode = old.st.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  if (!group_kept) mode &= ~static_cast<mode_t>(S_IRWXG);
  if (::fchmod(fd, mode) != 0) return fail();
  if (!old.acl) return {};
  std::string acl = *old.acl;
  if (!group_kept) drop_owning_group(acl);
  if (::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) != 0) return fail();
  return {};
}

// The signals whose usual action ends the process, with or without a core
// dump: all but SIGKILL and SIGSTOP, which no handler sees (an unnamed
// temporary file goes with the process all the same), and the real-time
// ones, which are counted at run time.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Async-signal-safe: no allocation, no lock, system calls only.
void remove_temporary_files_and_end(int signal) {
  temporary_names::remove_all();
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  (void)::sigaction(signal, &usual, nullptr);
  // Blocked while the handler runs: it ends the process, with the signal's
  // usual status, as soon as the handler returns. A fault (SIGSEGV, SIGBUS,
  // SIGFPE, SIGILL) ends it there too, before its instruction runs again.
  (void)::raise(signal);
}

// Sets the clean-up for `signal` unless the signal is ignored (as nohup or a
// background job asks) or has a handler already, the program's own or a
// sanitizer's, which is left to do what it does.
void remove_temporary_files_on(int signal) {
  struct sigaction old {};
  if (::sigaction(signal, nullptr, &old) != 0) return;
  if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = &remove_temporary_files_and_end;
  // One clean-up at a time on a thread: every other signal waits for it.
  sigfillset(&action.sa_mask);
  // Should this fail, the signal keeps its usual effect; only a named
  // temporary file may then be left.
  (void)::sigaction(signal, &action, nullptr);
}

}  // namespace

namespace atomic_file_seam {
void set_hook(Hook hook) { seam_hook = std::move(hook); }
}  // namespace atomic_file_seam

void remove_temporary_files_on_signals() {
  for (int signal : kEndingSignals) remove_temporary_files_on(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) remove_temporary_files_on(signal);
}

namespace {

// The entries met from `name` in `folder` on (see ResolvedTarget).
std::expected<ResolvedTarget, OsError> resolve_from(std::expected<OpenFolder, OsError> folder, std::string name,
                                                    LinkPolicy links) {
  if (folder_form(name)) return fail_with(EISDIR);
  ResolvedTarget out;
  for (int hops = 0;; ++hops) {
    if (!folder) return std::unexpected(std::move(folder).error());
    const TargetEntry& at = out.entries.emplace_back(TargetEntry{std::move(*folder), std::move(name)});
    if (links == LinkPolicy::ReplaceEntry) return out;
    struct stat st {};
    if (::fstatat(at.folder.handle(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return out;
      return fail();
    }
    if (!S_ISLNK(st.st_mode)) return out;
    if (hops == kMaxLinks) return fail_with(ELOOP);
    auto text = link_text(at.folder.handle(), at.name);
    if (!text) return std::unexpected(std::move(text).error());
    const std::filesystem::path next(std::move(*text));
    name = next.filename().native();
    if (folder_form(name)) return fail_with(EISDIR);
    const std::filesystem::path next_folder = next.has_parent_path() ? next.parent_path() : ".";
    folder = next.is_absolute() ? OpenFolder::open(next_folder) : at.folder.open_from(next_folder);
  }
}

}  // namespace

std::expected<ResolvedTarget, OsError> resolve_target(const std::filesystem::path& target, LinkPolicy links) {
  if (target.empty()) return std::unexpected(path_not_found_error());
  std::string name = target.filename().native();
  if (folder_form(name)) return fail_with(EISDIR);
  // The one look at the path: from here on, only opened folders and names in them.
  return resolve_from(OpenFolder::open(target.has_parent_path() ? target.parent_path() : "."), std::move(name), links);
}

std::expected<ResolvedTarget, OsError> resolve_target(const OpenFolder& folder, std::string name, LinkPolicy links) {
  // A name of the folder itself, never a path through it.
  if (name.find('/') != std::string::npos) return fail_with(EINVAL);
  return resolve_from(folder.open_from("."), std::move(name), links);
}

std::expected<AtomicFile, OsError> AtomicFile::create(const std::filesystem::path& target,
                                                      const AtomicFileOptions& options) {
  auto resolved = resolve_target(target, options.links);
  if (!resolved) return std::unexpected(std::move(resolved).error());
  return create(std::move(*resolved), options);
}

std::expected<AtomicFile, OsError> AtomicFile::create(ResolvedTarget target, const AtomicFileOptions& options) {
  if (target.entries.empty()) return std::unexpected(path_not_found_error());
  AtomicFile file;  // closes what it holds on every early return
  TargetEntry& last = target.entries.back();
  file.name_ = std::move(last.name);
  const int folder = file.folder_.emplace(std::move(last.folder)).handle();

  auto replaced = replaced_file(folder, file.name_, options);
  if (!replaced) return std::unexpected(std::move(replaced).error());
  // Until it has what it takes over, the new file is the writer's alone.
  const auto create_mode = static_cast<mode_t>(*replaced ? 0600 : options.mode.value_or(0666));
  if (options.unnamed) {
    file.fd_ = at_step(atomic_file_seam::Step::UnnamedFile,
                       [&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode); });
    if (file.fd_ < 0 && !no_unnamed_files(errno)) return fail();
  }
  for (int attempt = 1; file.fd_ < 0; ++attempt) {
    std::string temp = random_name();
    file.fd_ = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
    if (file.fd_ >= 0) {
      file.name_temporary(std::move(temp));
    } else if (errno != EEXIST || attempt == kNameAttempts) {
      return fail();
    }
  }
  if (*replaced) {
    if (auto taken = take_over(file.fd_, **replaced); !taken) return std::unexpected(std::move(taken).error());
  } else if (options.mode && ::fchmod(file.fd_, static_cast<mode_t>(*options.mode)) != 0) {
    // The umask may have narrowed the mode asked for; that one is wanted.
    return fail();
  }
  return file;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      temp_name_(std::exchange(other.temp_name_, {})),
      signal_slot_(std::exchange(other.signal_slot_, -1)) {
  other.folder_.reset();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    abandon();
    folder_ = std::move(other.folder_);
    other.folder_.reset();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    temp_name_ = std::exchange(other.temp_name_, {});
    signal_slot_ = std::exchange(other.signal_slot_, -1);
  }
  return *this;
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::name_temporary(std::string name) {
  temp_name_ = std::move(name);
  signal_slot_ = temporary_names::remember(folder_->handle(), temp_name_);
}

void AtomicFile::forget_temporary_name() noexcept {
  temp_name_.clear();
  temporary_names::forget(std::exchange(signal_slot_, -1));
}

void AtomicFile::abandon() noexcept {
  // Best effort: the write has failed or been given up already.
  if (fd_ >= 0) (void)::close(std::exchange(fd_, -1));
  if (!temp_name_.empty()) (void)::unlinkat(folder_->handle(), temp_name_.c_str(), 0);
  forget_temporary_name();
  folder_.reset();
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
  const int folder = folder_->handle();
  const std::string handle = fmt::format("/proc/self/fd/{}", fd_);
  for (int attempt = 1;; ++attempt) {
    std::string temp = random_name();
    const int linked = at_step(atomic_file_seam::Step::Name, [&] {
      const int through_proc = ::linkat(AT_FDCWD, handle.c_str(), folder, temp.c_str(), AT_SYMLINK_FOLLOW);
      // Without /proc, named through its handle where the system allows that.
      if (through_proc != 0 && errno == ENOENT) return ::linkat(fd_, "", folder, temp.c_str(), AT_EMPTY_PATH);
      return through_proc;
    });
    if (linked == 0) {
      name_temporary(std::move(temp));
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
  if (at_step(atomic_file_seam::Step::Flush, [&] { return ::fsync(fd_); }) != 0) {
    return failed(os_error_from_errno(errno));
  }
  if (before_rename) {
    if (auto ready = before_rename(); !ready) return failed(std::move(ready).error());
  }
  // The name comes last: a run that stops before it leaves no file.
  if (temp_name_.empty()) {
    if (auto named = give_name(); !named) return failed(std::move(named).error());
  }
  if (close_step(std::exchange(fd_, -1)) != 0) return failed(os_error_from_errno(errno));
  const int folder = folder_->handle();
  if (at_step(atomic_file_seam::Step::Rename,
              [&] { return ::renameat(folder, temp_name_.c_str(), folder, name_.c_str()); }) != 0) {
    return failed(os_error_from_errno(errno));
  }
  forget_temporary_name();
  abandon();
  return {};
}

namespace {

std::expected<void, OsError> write_resolved(std::expected<ResolvedTarget, OsError> target, std::string_view bytes,
                                            const AtomicFileOptions& options, const BeforeRename& before_rename) {
  if (!target) return std::unexpected(std::move(target).error());
  auto file = AtomicFile::create(std::move(*target), options);
  if (!file) return std::unexpected(std::move(file).error());
  if (auto appended = file->append(bytes); !appended) return appended;
  return file->commit(before_rename);
}

}  // namespace

std::expected<void, OsError> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                               const AtomicFileOptions& options, const BeforeRename& before_rename) {
  return write_resolved(resolve_target(target, options.links), bytes, options, before_rename);
}

std::expected<void, OsError> write_file_atomic(const OpenFolder& folder, std::string name, std::string_view bytes,
                                               const AtomicFileOptions& options, const BeforeRename& before_rename) {
  return write_resolved(resolve_target(folder, std::move(name), options.links), bytes, options, before_rename);
}

}  // namespace zr::platform
