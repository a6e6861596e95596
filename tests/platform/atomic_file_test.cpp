// The one way the program writes a file: whole or not at all, through links
// or over the entry as asked, with an unnamed temporary file or a short
// named one, and nothing left behind on any failure.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zr::platform {
namespace {

namespace fs = std::filesystem;

// Every test runs with both kinds of temporary file: the unnamed one, and
// the named one of file systems without unnamed files.
class AtomicFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { old_mask_ = ::umask(022); }
  void TearDown() override { ::umask(old_mask_); }

  AtomicFileOptions options(std::optional<unsigned> mode = std::nullopt, LinkPolicy links = LinkPolicy::Follow) const {
    return AtomicFileOptions{mode, links, GetParam()};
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
    ::signal(SIGXFSZ, SIG_IGN);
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
  EXPECT_EQ(followed_path(out / "link.txt").value(), out / "../outside/real.txt");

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

}  // namespace
}  // namespace zr::platform
