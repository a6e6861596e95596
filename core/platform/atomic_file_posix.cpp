#include "platform/atomic_file.h"
#include "platform/atomic_file_seam.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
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

// The named temporary files open now, where the signal handler finds them:
// it may run at any moment on any thread, so it reads only these plain
// slots, published with one atomic store each.
enum SlotState : int { kFree, kTaken, kNamed };
struct TemporarySlot {
  std::atomic<int> state{kFree};
  int folder = -1;
  char name[32] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
// More atomic files than this open at once go without the clean-up.
constexpr int kSlots = 16;
TemporarySlot temporary_slots[kSlots];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe: no allocation, no lock, system calls only.
void remove_temporary_files_and_end(int signal) {
  for (TemporarySlot& slot : temporary_slots) {
    if (slot.state.load(std::memory_order_acquire) == kNamed) (void)::unlinkat(slot.folder, slot.name, 0);
  }
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  (void)::sigaction(signal, &usual, nullptr);
  // Blocked while the handler runs: it ends the process, with the signal's
  // usual status, as soon as the handler returns.
  (void)::raise(signal);
}

}  // namespace

namespace atomic_file_seam {
void set_hook(Hook hook) { seam_hook = std::move(hook); }
}  // namespace atomic_file_seam

void remove_temporary_files_on_signals() {
  for (int signal : kEndingSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = &remove_temporary_files_and_end;
    // One clean-up at a time: the other ending signals wait for it.
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    // Should this fail, the signal keeps its usual effect; only a named
    // temporary file may then be left.
    (void)::sigaction(signal, &action, nullptr);
  }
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

  std::optional<unsigned> mode = options.mode;
  struct stat st {};
  if (::fstatat(folder, file.name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) return fail_with(EISDIR);
    if (options.links == LinkPolicy::Follow) {
      // A pipe or a device is no file to replace with a copy.
      if (!S_ISREG(st.st_mode)) return std::unexpected(OsError{0, "not a regular file"});
      if (!mode) mode = static_cast<unsigned>(st.st_mode & 07777);
    } else if (options.keep_mode && S_ISREG(st.st_mode) && !mode) {
      mode = static_cast<unsigned>(st.st_mode & 07777);
    }
  } else if (errno != ENOENT) {
    return fail();
  }

  const auto create_mode = static_cast<mode_t>(mode.value_or(0666));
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
  // The umask may have narrowed the mode asked for or kept; that one is wanted.
  if (mode && ::fchmod(file.fd_, static_cast<mode_t>(*mode)) != 0) return fail();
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
  for (int k = 0; k < kSlots && signal_slot_ < 0; ++k) {
    TemporarySlot& slot = temporary_slots[k];
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kTaken, std::memory_order_acquire)) continue;
    slot.folder = folder_->handle();
    const std::size_t n = std::min(temp_name_.size(), sizeof slot.name - 1);
    std::memcpy(slot.name, temp_name_.data(), n);
    slot.name[n] = '\0';
    slot.state.store(kNamed, std::memory_order_release);
    signal_slot_ = k;
  }
}

void AtomicFile::forget_temporary_name() noexcept {
  temp_name_.clear();
  if (signal_slot_ >= 0) temporary_slots[std::exchange(signal_slot_, -1)].state.store(kFree, std::memory_order_release);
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
