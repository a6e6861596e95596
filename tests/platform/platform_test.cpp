/*
 * Exercises the path-based file helpers, each test in its own scratch folder: exclusive creation
 * with a mode, reading, replacing one file by another, error codes and their text, listing with
 * link details, and where the roaming config folder comes from in the environment.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace zr::platform;

TEST(Platform, ReadWriteReplace) {
  const zr::testing::TempDir scratch;
  const fs::path dir = scratch.root();
  ASSERT_TRUE(write_new_file(dir / "a", "hello", 0600).has_value());
  // An existing name makes creation fail instead of overwriting, so "a" still holds "hello" below.
  EXPECT_FALSE(write_new_file(dir / "a", "again").has_value());  // exclusive
  EXPECT_EQ(read_file(dir / "a").value(), "hello");
  EXPECT_EQ(file_mode(dir / "a").value(), 0600u);
  ASSERT_TRUE(write_new_file(dir / "b", "").has_value());
  EXPECT_EQ(read_file(dir / "b").value(), "");
  // The move leaves "b" with the contents of "a" and no "a" at all, which the ENOENT read
  // confirms.
  ASSERT_TRUE(replace_file(dir / "a", dir / "b").has_value());
  EXPECT_EQ(read_file(dir / "b").value(), "hello");
  auto missing = read_file(dir / "a");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_EQ(describe(missing.error()), "No such file or directory (os error 2)");
  EXPECT_TRUE(not_found(missing.error()));
}

TEST(Platform, ReadRefusesFifoAndFolder) {
  const zr::testing::TempDir scratch;
  const fs::path dir = scratch.root();
  // Reading a FIFO must fail rather than wait for a writer; reading a folder fails too.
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
  // name, kind, is a link, broken
  using Row = std::tuple<std::string, EntryKind, bool, bool>;
  std::vector<Row> rows;
  const std::vector<DirEntry> entries = list_dir(dir).value();
  for (const auto& e : entries) rows.emplace_back(e.name, e.kind, e.is_link, e.broken);
  std::ranges::sort(rows);
  const std::vector<Row> want = {
      {"broken", EntryKind::Other, true, true},
      {"f.md", EntryKind::File, false, false},
      {"link", EntryKind::Directory, true, false},
      {"sub", EntryKind::Directory, false, false},
  };
  EXPECT_EQ(rows, want);
  // The link and the folder it leads to give one identity, since ids follow links.
  EXPECT_EQ(file_id(dir / "sub").value(), file_id(dir / "link").value());
}

TEST(Platform, RoamingFolderFromEnvironment) {
  const zr::testing::EnvRestore xdg("XDG_CONFIG_HOME");
  const zr::testing::EnvRestore home("HOME");
  // XDG_CONFIG_HOME wins over HOME; without it the path is HOME plus ".config", and with neither
  // set there is none.
  xdg.set("/x/cfg");
  EXPECT_EQ(roaming_app_data_dir(), fs::path("/x/cfg"));
  xdg.unset();
  home.set("/home/u");
  EXPECT_EQ(roaming_app_data_dir(), fs::path("/home/u/.config"));
  home.unset();
  EXPECT_EQ(roaming_app_data_dir(), std::nullopt);
}
