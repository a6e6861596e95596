// A folder held open: its identity, the entries in it as they stand, and
// the folders above it, whatever path led to it.
#include "platform/open_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace zr::platform {
namespace {

namespace fs = std::filesystem;

TEST(OpenFolder, KnowsItselfItsEntriesAndTheFoldersAboveIt) {
  const testing::TempDir tmp("zr-folder");
  const fs::path b = tmp.root() / "a" / "b";
  fs::create_directories(b);
  tmp.write("a/b/file.txt", "x");
  fs::create_symlink("file.txt", b / "link");
  fs::create_symlink(b, tmp.root() / "to-b");

  auto folder = OpenFolder::open(tmp.root() / "to-b");  // through a link: the folder it leads to
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->id(), file_id(b).value());
  EXPECT_EQ(folder->entry_id("file.txt").value(), file_id(b / "file.txt").value());
  // The link itself, not what it points to.
  EXPECT_NE(folder->entry_id("link").value(), file_id(b / "file.txt").value());
  EXPECT_EQ(folder->entry_id("missing").value(), std::nullopt);

  auto holders = folder->holders();
  ASSERT_TRUE(holders);
  ASSERT_GE(holders->size(), 3u);
  EXPECT_EQ((*holders)[0], file_id(tmp.root() / "a").value());
  EXPECT_EQ((*holders)[1], file_id(tmp.root()).value());
  EXPECT_EQ(holders->back(), file_id("/").value());
  EXPECT_EQ(folder->open_from("..").value().id(), file_id(tmp.root() / "a").value());

  EXPECT_EQ(OpenFolder::open(b / "file.txt").error().code, ENOTDIR);
  EXPECT_EQ(OpenFolder::open(b / "none").error().code, ENOENT);
}

}  // namespace
}  // namespace zr::platform
