// The one way the program writes a file: whole or not at all, through links
// or over the entry as asked, to the target as resolved once, with an
// unnamed temporary file or a short named one, and nothing left behind on
// any failure or ending signal.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/atomic_file_seam.h"
#include "support/child_process.h"
#include "support/seam_hook.h"
#include "support/temp_dir.h"

namespace zr::platform {
namespace atomic_file_seam {
// Steps by name in a failure's message.
void PrintTo(Step step, std::ostream* out) {
  constexpr const char* kNames[] = {"UnnamedFile", "Flush", "Name", "Close", "Rename"};
  *out << kNames[static_cast<int>(step)];
}
}  // namespace atomic_file_seam

namespace {

namespace fs = std::filesystem;

// Every test runs with both kinds of temporary file: the unnamed one, and
// the named one of file systems without unnamed files.
class AtomicFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { old_mask_ = ::umask(022); }
  void TearDown() override { ::umask(old_mask_); }

  AtomicFileOptions options(std::optional<unsigned> mode = std::nullopt, LinkPolicy links = LinkPolicy::Follow) const {
    return AtomicFileOptions{.mode = mode, .links = links, .unnamed = GetParam()};
  }
  std::expected<void, OsError> write(const fs::path& target, std::string_view bytes, AtomicFileOptions o) const {
    return write_file_atomic(target, bytes, o);
  }
  // The names in `folder`.
  std::set<std::string> names(const fs::path& folder) const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  }
  static unsigned mode_of(const fs::path& p) { return file_mode(p).value(); }
  std::expected<void, OsError> write_in(ResolvedTarget target, std::string_view bytes) const {
    auto file = AtomicFile::create(std::move(target), options(std::nullopt, LinkPolicy::ReplaceEntry));
    if (!file) return std::unexpected(file.error());
    if (auto appended = file->append(bytes); !appended) return appended;
    return file->commit();
  }

  testing::TempDir tmp{"zr-atomic"};
  const fs::path dir = tmp.root();
  mode_t old_mask_ = 0;
};

INSTANTIATE_TEST_SUITE_P(TemporaryFile, AtomicFileTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(AtomicFileTest, WritesWholeInChunksWithTheRightPermissions) {
  const fs::path target = dir / "out.txt";
  {
    auto file = AtomicFile::create(target, options());
    ASSERT_TRUE(file) << describe(file.error());
    ASSERT_TRUE(file->append("one, "));
    ASSERT_TRUE(file->append(""));
    ASSERT_TRUE(file->append(std::string(100000, 'x')));
    // Until the commit the target is untouched; an unnamed file has no name at all.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(names(dir).size(), GetParam() ? 0u : 1u);
    ASSERT_TRUE(file->commit());
  }
  EXPECT_EQ(read_file(target).value(), "one, " + std::string(100000, 'x'));
  EXPECT_EQ(mode_of(target), 0644u);  // the user's default
  EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"});

  // An existing file keeps its permissions; a mode asked for wins over both
  // the old file's and the umask.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(write(target, "two", options()));
  EXPECT_EQ(read_file(target).value(), "two");
  EXPECT_EQ(mode_of(target), 0640u);
  ::umask(077);
  ASSERT_TRUE(write(target, "three", options(0664)));
  EXPECT_EQ(mode_of(target), 0664u);
  // Replacing the entry starts afresh: the old permissions are not inherited.
  ::umask(022);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_TRUE(write(target, "four", options(std::nullopt, LinkPolicy::ReplaceEntry)));
  EXPECT_EQ(mode_of(target), 0644u);
  // Unless asked to keep them.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  AtomicFileOptions keep = options(std::nullopt, LinkPolicy::ReplaceEntry);
  keep.keep_mode = true;
  ASSERT_TRUE(write(target, "five", keep));
  EXPECT_EQ(mode_of(target), 0600u);
  EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"});
}

TEST_P(AtomicFileTest, AbandonedWritesLeaveNothing) {
  const fs::path target = dir / "out.txt";
  ASSERT_TRUE(write(target, "old", options()));
  {
    auto file = AtomicFile::create(target, options());
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->append("never committed"));
  }
  EXPECT_EQ(read_file(target).value(), "old");
  EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"});

  auto refused = write_file_atomic(target, "new", options(), [] {
    return std::expected<void, OsError>(std::unexpected(OsError{0, "no"}));
  });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "no");
  EXPECT_EQ(read_file(target).value(), "old");
  EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"});
}

// A write error after the temporary file exists: the file size limit of a
// child process stops the write half-way.
TEST_P(AtomicFileTest, WriteErrorLeavesTheTargetAndNoTemporaryFile) {
  const fs::path target = dir / "out.txt";
  ASSERT_TRUE(write(target, "old", options()));
  const testing::ChildOutcome outcome = testing::run_in_child([&] {
    ignore_file_size_limit_signal();
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    auto written = write_file_atomic(target, std::string(100000, 'y'), options());
    if (written) return 11;
    return written.error().code == EFBIG ? 0 : 12;
  });
  EXPECT_EQ(outcome, testing::ChildOutcome::exited(0)) << outcome;
  EXPECT_EQ(read_file(target).value(), "old");
  EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"});
}

// Each step of the commit failing as the system would have it: the error
// comes back, the old file stays byte for byte and nothing is left beside
// it. A commit that goes through flushes the content before it gives the
// file a name and moves it: what takes the target's place is on stable
// storage.
TEST_P(AtomicFileTest, AFailedCommitLeavesTheOldFileWhole) {
  using atomic_file_seam::Step;
  const fs::path target = dir / "out.txt";
  const std::string old = "old\r\ncontent\n";
  struct Case {
    Step step;
    int error;
    std::string text;
  };
  const Case cases[] = {
      {Step::Flush, EIO, "Input/output error (os error 5)"},
      {Step::Name, ENOSPC, "No space left on device (os error 28)"},
      {Step::Close, EDQUOT, "Disk quota exceeded (os error 122)"},
      {Step::Rename, EBUSY, "Device or resource busy (os error 16)"},
  };
  for (const Case& c : cases) {
    // A named temporary file has its name from the start.
    if (c.step == Step::Name && !GetParam()) continue;
    ASSERT_TRUE(write(target, old, options()));
    const testing::SeamHook hook([&](Step step) { return step == c.step ? c.error : 0; });
    auto committed = write(target, "new", options());
    if (committed) {
      ADD_FAILURE() << c.text << ": committed all the same";
      continue;
    }
    EXPECT_EQ(describe(committed.error()), c.text);
    EXPECT_EQ(read_file(target).value(), old) << c.text;
    EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"}) << c.text;
  }

  std::vector<Step> steps;
  const testing::SeamHook hook([&](Step step) {
    steps.push_back(step);
    return 0;
  });
  ASSERT_TRUE(write(target, "new", options()));
  EXPECT_EQ(read_file(target).value(), "new");
  const std::vector<Step> expected =
      GetParam() ? std::vector{Step::UnnamedFile, Step::Flush, Step::Name, Step::Close, Step::Rename}
                 : std::vector{Step::Flush, Step::Close, Step::Rename};
  EXPECT_EQ(steps, expected);
}

TEST_P(AtomicFileTest, LinksAreWrittenThroughOrReplacedAsAsked) {
  const fs::path outside = tmp.mkdir("outside");
  const fs::path out = tmp.mkdir("out");
  tmp.write("outside/real.txt", "old");
  ASSERT_EQ(::chmod((outside / "real.txt").c_str(), 0600), 0);
  // A chain of two links, the second one relative to its own folder.
  fs::create_symlink("../outside/hop", out / "link.txt");
  fs::create_symlink("real.txt", outside / "hop");
  ASSERT_TRUE(write(out / "link.txt", "new", options()));
  EXPECT_TRUE(fs::is_symlink(out / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(outside / "hop"));
  EXPECT_EQ(read_file(outside / "real.txt").value(), "new");
  EXPECT_EQ(mode_of(outside / "real.txt"), 0600u);
  EXPECT_EQ(names(outside), (std::set<std::string>{"hop", "real.txt"}));
  // Resolved as the entries met: the link, the link it names, the file.
  auto resolved = resolve_target(out / "link.txt", LinkPolicy::Follow);
  ASSERT_TRUE(resolved);
  ASSERT_EQ(resolved->entries.size(), 3u);
  EXPECT_EQ(resolved->entries[1].name, "hop");
  EXPECT_EQ(resolved->last().name, "real.txt");
  EXPECT_EQ(resolved->last().folder.id(), file_id(outside).value());

  // A dangling link names the file to create, relative to the link's folder.
  fs::create_symlink("made.txt", out / "dangling.txt");
  ASSERT_TRUE(write(out / "dangling.txt", "made", options()));
  EXPECT_TRUE(fs::is_symlink(out / "dangling.txt"));
  EXPECT_EQ(read_file(out / "made.txt").value(), "made");

  // The entry itself, when asked: the link goes, what it points to stays.
  ASSERT_TRUE(write(out / "link.txt", "own", options(std::nullopt, LinkPolicy::ReplaceEntry)));
  EXPECT_FALSE(fs::is_symlink(out / "link.txt"));
  EXPECT_EQ(read_file(out / "link.txt").value(), "own");
  EXPECT_EQ(read_file(outside / "real.txt").value(), "new");
  EXPECT_EQ(names(out), (std::set<std::string>{"dangling.txt", "link.txt", "made.txt"}));
}

// What was resolved is where the file goes: a link swapped, or a folder
// moved away and made anew, after the target was resolved (and checked)
// changes nothing.
TEST_P(AtomicFileTest, ResolvedOnceWhateverChangesMeanwhile) {
  const fs::path out = tmp.mkdir("out");
  tmp.write("out/harmless.txt", "harmless");
  tmp.write("precious.txt", "precious");
  fs::create_symlink("harmless.txt", out / "link.txt");
  auto resolved = resolve_target(out / "link.txt", LinkPolicy::Follow);
  ASSERT_TRUE(resolved);
  fs::remove(out / "link.txt");
  fs::create_symlink("../precious.txt", out / "link.txt");
  auto file = AtomicFile::create(std::move(*resolved), options());
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->append("new"));
  ASSERT_TRUE(file->commit());
  EXPECT_EQ(read_file(out / "harmless.txt").value_or(""), "new");
  EXPECT_EQ(read_file(dir / "precious.txt").value_or(""), "precious");
  EXPECT_TRUE(fs::is_symlink(out / "link.txt"));

  // The folder as opened, not as named.
  auto in_folder = resolve_target(out / "made.txt", LinkPolicy::ReplaceEntry);
  ASSERT_TRUE(in_folder);
  fs::rename(out, dir / "moved");
  fs::create_directories(out);
  ASSERT_TRUE(write_in(std::move(*in_folder), "made"));
  EXPECT_EQ(read_file(dir / "moved" / "made.txt").value_or(""), "made");
  EXPECT_TRUE(names(out).empty());
}

TEST_P(AtomicFileTest, TargetsThatCannotBeReplaced) {
  fs::create_directories(dir / "folder" / "x");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink("folder", dir / "to-folder");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  struct Case {
    std::string target;
    LinkPolicy links;
    int code;  // 0: the program's own error
  };
  const Case cases[] = {
      {"folder", LinkPolicy::Follow, EISDIR},
      {"folder", LinkPolicy::ReplaceEntry, EISDIR},
      {"folder/", LinkPolicy::Follow, EISDIR},
      {"to-folder", LinkPolicy::Follow, EISDIR},
      {"pipe", LinkPolicy::Follow, 0},
      {"loop-a", LinkPolicy::Follow, ELOOP},
      {"missing/out.txt", LinkPolicy::Follow, ENOENT},
      {"", LinkPolicy::Follow, ENOENT},
  };
  const std::set<std::string> before = names(dir);
  for (const Case& c : cases) {
    auto written = write(c.target.empty() ? fs::path() : dir / c.target, "x", options(std::nullopt, c.links));
    ASSERT_FALSE(written) << c.target;
    EXPECT_EQ(written.error().code, c.code) << c.target << ": " << describe(written.error());
    EXPECT_EQ(names(dir), before) << c.target;
  }
  EXPECT_EQ(describe(write(dir / "pipe", "x", options()).error()), "not a regular file");
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_directory(dir / "folder" / "x"));
}

TEST_P(AtomicFileTest, AnyLegalNameWorks) {
  const std::string name(250, 'n');
  ASSERT_TRUE(write(dir / name, "long", options()));
  EXPECT_EQ(read_file(dir / name).value(), "long");
  auto file = AtomicFile::create(dir / name, options());
  ASSERT_TRUE(file);
  // A named temporary file's name is short, whatever the target's.
  for (const std::string& n : names(dir)) EXPECT_TRUE(n == name || n.size() < 20) << n;
}

// Runs setfacl or getfacl with `args`; its exit code and what it printed
// (its complaints when it printed nothing else).
std::pair<int, std::string> acl_tool(const std::string& tool, std::vector<std::string> args) {
  const testing::TempDir out("zr-acl-tool");
  testing::ProgramRun run;
  run.program = "/usr/bin/" + tool;
  run.args = std::move(args);
  run.env = {"LC_ALL=C"};
  run.stdout_path = (out.root() / "out").string();
  run.stderr_path = (out.root() / "err").string();
  const int code = testing::run_program(run).shell_code();
  const std::string said = out.read("out");
  return {code, said.empty() ? out.read("err") : said};
}

// Who replaces the file in a row: root, or a user with a group and maybe
// one more.
struct Writer {
  uid_t uid = 0;
  gid_t group = 0;
  std::optional<gid_t> also = {};
};

// A file's owner, group, mode and ACL (setfacl's entries to add before,
// getfacl's entries after; empty for none).
struct Owned {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  std::string_view acl = {};
};

// Replacing an existing file keeps its owner and group as far as the writer
// may set them, its permission bits without the set-ID ones, and its access
// ACL; a group that cannot be kept takes the group's permissions with it.
// Run as root (the owners are other users); each write runs in a child as
// its row's writer.
TEST_P(AtomicFileTest, AReplacedFileKeepsItsOwnerGroupModeAndAcl) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of other users need root to make";
  struct Case {
    std::string what;
    Owned old;
    Writer writer = {};  // root by default
    AtomicFileOptions options = {};
    Owned want;
  };
  const AtomicFileOptions follow{.mode = std::nullopt, .unnamed = GetParam()};
  const AtomicFileOptions entry{.mode = std::nullopt, .links = LinkPolicy::ReplaceEntry, .unnamed = GetParam()};
  const AtomicFileOptions kept_entry{
      .mode = std::nullopt, .links = LinkPolicy::ReplaceEntry, .unnamed = GetParam(), .keep_mode = true};
  const AtomicFileOptions asked{.mode = 0600, .unnamed = GetParam()};
  const Writer in_group{.uid = 1234, .group = 1234, .also = 1236};
  const Writer outside{.uid = 1234, .group = 1234};
  constexpr std::string_view named_reader = "user::rw-\nuser:1235:r--\ngroup::r--\nmask::r--\nother::---\n";
  const Case cases[] = {
      {.what = "another user's set-user-ID file",
       .old = {.uid = 1234, .gid = 1234, .mode = 04755},
       .options = follow,
       .want = {.uid = 1234, .gid = 1234, .mode = 0755}},
      {.what = "set-group-ID dropped, sticky kept",
       .old = {.uid = 1234, .gid = 1236, .mode = 03750},
       .options = follow,
       .want = {.uid = 1234, .gid = 1236, .mode = 01750}},
      {.what = "an entry whose file passes its own on, as counters.toml",
       .old = {.uid = 1234, .gid = 1236, .mode = 02640},
       .options = kept_entry,
       .want = {.uid = 1234, .gid = 1236, .mode = 0640}},
      {.what = "an entry replaced afresh",
       .old = {.uid = 1234, .gid = 1236, .mode = 0600},
       .options = entry,
       .want = {.uid = 0, .gid = 0, .mode = 0644}},
      {.what = "a mode asked for",
       .old = {.uid = 1234, .gid = 1236, .mode = 0644},
       .options = asked,
       .want = {.uid = 0, .gid = 0, .mode = 0600}},
      {.what = "an ACL granting a user read",
       .old = {.uid = 1234, .gid = 1234, .mode = 0640, .acl = "u:1235:r"},
       .options = follow,
       .want = {.uid = 1234, .gid = 1234, .mode = 0640, .acl = named_reader}},
      {.what = "by a user in the file's group",
       .old = {.uid = 1235, .gid = 1236, .mode = 0664},
       .writer = in_group,
       .options = follow,
       .want = {.uid = 1234, .gid = 1236, .mode = 0664}},
      {.what = "by a user outside the file's group",
       .old = {.uid = 1235, .gid = 1236, .mode = 0664},
       .writer = outside,
       .options = follow,
       .want = {.uid = 1234, .gid = 1234, .mode = 0604}},
      {.what = "an ACL, by a user in the file's group",
       .old = {.uid = 1234, .gid = 1236, .mode = 0640, .acl = "u:1235:r"},
       .writer = in_group,
       .options = kept_entry,
       .want = {.uid = 1234, .gid = 1236, .mode = 0640, .acl = named_reader}},
      {.what = "an ACL, by a user outside the file's group",
       .old = {.uid = 1235, .gid = 1236, .mode = 0660, .acl = "u:1237:rw"},
       .writer = outside,
       .options = follow,
       .want = {.uid = 1234,
                .gid = 1234,
                .mode = 0660,
                .acl = "user::rw-\nuser:1237:rw-\ngroup::---\nmask::rw-\nother::---\n"}},
  };
  // The writers other than root must reach the folder and put files in it.
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const fs::path target = dir / "out.txt";
  std::set<std::string> skipped;
  for (const Case& c : cases) {
    std::error_code ignored;
    fs::remove(target, ignored);
    tmp.write("out.txt", "old");
    ASSERT_EQ(::chown(target.c_str(), c.old.uid, c.old.gid), 0) << c.what;
    ASSERT_EQ(::chmod(target.c_str(), c.old.mode), 0) << c.what;
    if (!c.old.acl.empty()) {
      const auto [code, said] = acl_tool("setfacl", {"-m", std::string(c.old.acl), target.string()});
      if (code != 0) {
        skipped.insert("setfacl: " + (said.empty() ? "exit code " + std::to_string(code) : said));
        continue;
      }
    }
    const testing::ChildOutcome outcome = testing::run_in_child([&] {
      const gid_t groups[] = {c.writer.group, c.writer.also.value_or(c.writer.group)};
      if (c.writer.uid != 0 && (::setgroups(std::size(groups), groups) != 0 || ::setgid(c.writer.group) != 0 ||
                                ::setuid(c.writer.uid) != 0)) {
        return 10;
      }
      auto written = write_file_atomic(target, "new", c.options);
      return written ? 0 : 11;
    });
    ASSERT_EQ(outcome, testing::ChildOutcome::exited(0)) << c.what << ": " << outcome;
    EXPECT_EQ(read_file(target).value(), "new") << c.what;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_uid, c.want.uid) << c.what;
    EXPECT_EQ(st.st_gid, c.want.gid) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.want.mode) << c.what << ": " << std::oct << (st.st_mode & 07777);
    // Listed only when it has more than the entries of its mode.
    const auto [code, acl] =
        acl_tool("getfacl", {"--omit-header", "--numeric", "--absolute-names", "--skip-base", target.string()});
    EXPECT_EQ(code, 0) << c.what << ": " << acl;
    EXPECT_EQ(acl, c.want.acl.empty() ? "" : std::string(c.want.acl) + "\n") << c.what;
    EXPECT_EQ(names(dir), std::set<std::string>{"out.txt"}) << c.what;
  }
  if (!skipped.empty()) GTEST_SKIP() << "the rows of an ACL did not run: " << *skipped.begin();
}

// How a row of the signal test ends its child while two files are open.
enum class Ending : std::uint8_t {
  Signal,         // the signal sent to the process
  OtherThread,    // the same, taken by a thread other than the writer
  Fault,          // the writer's own fault: SIGSEGV or SIGBUS as the system sends it
  Abort,          // abort() under the handler of exit_on_abort, set first as the program sets it
  InternalFault,  // write_error_and_exit, as an internal fault ends the program
};
// What the signal has before the clean-up is set.
enum class Before : std::uint8_t { Default, Ignored, OwnHandler };

// What the program's abort handler does, without its words.
void end_aborted() noexcept { write_error_and_exit({}, 101); }

volatile sig_atomic_t own_handler_ran = 0;
void own_handler(int) { own_handler_ran = 1; }

// Brings about `ending` with `signal`; returns only where the process goes on.
void end_with(Ending ending, int signal) {
  switch (ending) {
    case Ending::Signal: ::kill(::getpid(), signal); return;
    case Ending::OtherThread: {
      std::thread([] {
        for (;;) ::pause();
      }).detach();
      sigset_t only{};
      sigemptyset(&only);
      sigaddset(&only, signal);
      if (::pthread_sigmask(SIG_BLOCK, &only, nullptr) != 0) ::_exit(30);
      ::kill(::getpid(), signal);
      // Ended by the other thread; should nothing end it, the alarm does.
      ::alarm(60);
      for (;;) ::pause();
    }
    case Ending::Fault: {
      if (signal == SIGSEGV) {
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) ::_exit(31);
        *static_cast<volatile char*>(page) = 1;
      } else {
        // A page of an empty file: nothing backs it.
        const int empty = ::memfd_create("empty", MFD_CLOEXEC);
        void* page = empty < 0 ? MAP_FAILED : ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, empty, 0);
        if (page == MAP_FAILED) ::_exit(31);
        (void)*static_cast<volatile char*>(page);
      }
      ::_exit(32);
    }
    case Ending::Abort: std::abort();
    case Ending::InternalFault: write_error_and_exit({}, 101);
  }
}

// Every signal whose usual action ends the process takes the named
// temporary files with it, the unnamed one's name included once it has one,
// on whichever thread it lands, fault or not, and ends the process as the
// signal does; so does the end of an internal fault or of an abort under the
// program's handler. A signal ignored beforehand stays ignored, and one with
// a handler keeps it. Each row runs in a child with two files open, the
// named ones forced as where the file system has no unnamed files.
TEST(AtomicFileSignals, NamedTemporaryFilesGoWithTheProcess) {
  using atomic_file_seam::Step;
  struct Case {
    std::string what;
    int signal;
    Ending ending = Ending::Signal;
    bool named = true;           // forced to named temporary files
    bool before_rename = false;  // the signal comes as the first file is moved over its target
    Before before = Before::Default;
  };
  std::vector<Case> cases;
  std::vector<int> ending_signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                                     SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                                     SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS,  SIGSTKFLT, SIGPWR};
  for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) ending_signals.push_back(rt);
  for (int signal : ending_signals) {
    const char* name = ::sigabbrev_np(signal);
    cases.push_back(
        {.what = std::string("SIG") + (name ? name : std::to_string(signal)) + " while writing", .signal = signal});
  }
  const Case special[] = {
      {.what = "SIGTERM with an unnamed file just named", .signal = SIGTERM, .named = false, .before_rename = true},
      {.what = "SIGTERM taken by another thread", .signal = SIGTERM, .ending = Ending::OtherThread},
      {.what = "a segmentation fault", .signal = SIGSEGV, .ending = Ending::Fault},
      {.what = "a bus error", .signal = SIGBUS, .ending = Ending::Fault},
      {.what = "an abort under the program's handler", .signal = SIGABRT, .ending = Ending::Abort},
      {.what = "an internal fault", .signal = 0, .ending = Ending::InternalFault},
      {.what = "SIGHUP ignored, as under nohup", .signal = SIGHUP, .before = Before::Ignored},
      {.what = "SIGPIPE ignored, as the program has it", .signal = SIGPIPE, .before = Before::Ignored},
      {.what = "SIGUSR1 with a handler of its own", .signal = SIGUSR1, .before = Before::OwnHandler},
  };
  cases.insert(cases.end(), std::begin(special), std::end(special));
  for (const Case& c : cases) {
    const testing::TempDir tmp("zr-atomic-signal");
    const fs::path dir = tmp.root();
    tmp.write("a.txt", "old a");
    tmp.write("b.txt", "old b");
    const testing::ChildOutcome outcome = testing::run_in_child([&]() -> int {
      const rlimit no_core{0, 0};
      if (::setrlimit(RLIMIT_CORE, &no_core) != 0) return 19;
      // The sanitizer's own handlers of faults set aside: the row is about the clean-up.
      if (c.signal != 0) {
        struct sigaction before {};
        before.sa_handler = c.before == Before::Ignored      ? SIG_IGN
                            : c.before == Before::OwnHandler ? &own_handler
                                                             : SIG_DFL;
        sigemptyset(&before.sa_mask);
        if (::sigaction(c.signal, &before, nullptr) != 0) return 18;
      }
      if (c.ending == Ending::Abort) exit_on_abort(&end_aborted);
      remove_temporary_files_on_signals();
      atomic_file_seam::set_hook([&](Step step) {
        if (step == Step::UnnamedFile && c.named) return EOPNOTSUPP;
        if (step == Step::Rename && c.before_rename) {
          // Named by now: the file is in the folder under its temporary name.
          if (std::distance(fs::directory_iterator(dir), {}) != 3) ::_exit(20);
          end_with(c.ending, c.signal);
        }
        return 0;
      });
      auto a = AtomicFile::create(dir / "a.txt");
      auto b = AtomicFile::create(dir / "b.txt");
      if (!a || !b || !a->append("new a") || !b->append("new b")) return 21;
      if (c.named) {
        if (std::distance(fs::directory_iterator(dir), {}) != 4) return 22;
        end_with(c.ending, c.signal);
      }
      if (!a->commit() || !b->commit()) return 23;
      return c.before == Before::OwnHandler && own_handler_ran == 0 ? 24 : 0;
    });
    const auto left = [&] {
      std::set<std::string> out;
      for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
      return out;
    }();
    EXPECT_EQ(left, (std::set<std::string>{"a.txt", "b.txt"})) << c.what;
    if (c.before != Before::Default) {
      EXPECT_EQ(outcome, testing::ChildOutcome::exited(0)) << c.what << ": " << outcome;
      EXPECT_EQ(read_file(dir / "a.txt").value(), "new a") << c.what;
      continue;
    }
    const testing::ChildOutcome ended =
        c.ending == Ending::Abort || c.ending == Ending::InternalFault
            ? testing::ChildOutcome::exited(101)
            : testing::ChildOutcome{testing::ChildOutcome::End::Signalled, c.signal, {}};
    EXPECT_EQ(outcome, ended) << c.what << ": " << outcome;
    EXPECT_EQ(read_file(dir / "a.txt").value(), "old a") << c.what;
    EXPECT_EQ(read_file(dir / "b.txt").value(), "old b") << c.what;
  }
}

}  // namespace
}  // namespace zr::platform
