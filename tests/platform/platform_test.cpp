#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace zr::platform;

TEST(Platform, ReadWriteReplace) {
  const zr::testing::TempDir scratch;
  const fs::path dir = scratch.root();
  ASSERT_TRUE(write_new_file(dir / "a", "hello", 0600).has_value());
  EXPECT_FALSE(write_new_file(dir / "a", "again").has_value());  // exclusive
  EXPECT_EQ(read_file(dir / "a").value(), "hello");
  EXPECT_EQ(file_mode(dir / "a").value(), 0600u);
  ASSERT_TRUE(write_new_file(dir / "b", "").has_value());
  EXPECT_EQ(read_file(dir / "b").value(), "");
  ASSERT_TRUE(replace_file(dir / "a", dir / "b").has_value());
  EXPECT_EQ(read_file(dir / "b").value(), "hello");
  auto missing = read_file(dir / "a");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_EQ(describe(missing.error()), "No such file or directory (os error 2)");
}

TEST(Platform, ReadRefusesFifoAndFolder) {
  const zr::testing::TempDir scratch;
  const fs::path dir = scratch.root();
  ASSERT_EQ(::mkfifo((dir / "p.md").c_str(), 0600), 0);
  EXPECT_FALSE(read_file(dir / "p.md").has_value());
  EXPECT_FALSE(read_file(dir).has_value());
}

TEST(Platform, ListDirFollowsLinks) {
  const zr::testing::TempDir scratch;
  const fs::path dir = scratch.root();
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "f.md") << "x";
  fs::create_directory_symlink(dir / "sub", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "broken");
  auto entries = list_dir(dir).value();
  ASSERT_EQ(entries.size(), 4u);
  for (const auto& e : entries) {
    if (e.name == "sub") {
      EXPECT_EQ(e.kind, EntryKind::Directory);
    }
    if (e.name == "f.md") {
      EXPECT_EQ(e.kind, EntryKind::File);
    }
    if (e.name == "link") {
      EXPECT_TRUE(e.is_link);
      EXPECT_EQ(e.kind, EntryKind::Directory);
    }
    if (e.name == "broken") {
      EXPECT_TRUE(e.broken);
    }
  }
  EXPECT_EQ(file_id(dir / "sub").value(), file_id(dir / "link").value());
}

TEST(Platform, RoamingFolderFromEnvironment) {
  const zr::testing::EnvRestore xdg("XDG_CONFIG_HOME");
  const zr::testing::EnvRestore home("HOME");
  xdg.set("/x/cfg");
  EXPECT_EQ(roaming_app_data_dir(), fs::path("/x/cfg"));
  xdg.unset();
  home.set("/home/u");
  EXPECT_EQ(roaming_app_data_dir(), fs::path("/home/u/.config"));
  home.unset();
  EXPECT_EQ(roaming_app_data_dir(), std::nullopt);
}

TEST(Platform, AtomicWriteReplacesWholeOrNothing) {
  const zr::testing::TempDir scratch;
  const fs::path dir = scratch.root();
  const fs::path target = dir / "out.txt";
  const fs::path temp = fs::path(target.string() + "." + std::to_string(process_id()) + ".tmp");

  // A new file gets the user's default permissions.
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(write_file_atomic(target, "one").has_value());
  EXPECT_EQ(file_mode(target).value(), 0644u);
  ::umask(old_mask);

  // An existing file keeps its own; a stale temporary file is not written through.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink(dir / "elsewhere", temp);
  ASSERT_TRUE(write_file_atomic(target, "two").has_value());
  EXPECT_EQ(read_file(target).value(), "two");
  EXPECT_EQ(file_mode(target).value(), 0600u);
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));

  // A refusal before the rename leaves the old content and no temporary file.
  auto refused = write_file_atomic(target, "three", std::nullopt,
                                   [] { return std::expected<void, OsError>(std::unexpected(OsError{0, "no"})); });
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message, "no");
  EXPECT_EQ(read_file(target).value(), "two");
  EXPECT_FALSE(fs::exists(temp));

  // A folder in the way fails and leaves nothing behind.
  fs::create_directories(dir / "sub" / "x");
  EXPECT_FALSE(write_file_atomic(dir / "sub", "four").has_value());
  EXPECT_TRUE(fs::is_directory(dir / "sub" / "x"));
  EXPECT_TRUE(not_found(read_file(dir / "nothing").error()));
}
