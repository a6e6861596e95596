// A folder held open: its identity, the entries in it as they stand, the
// folders above it, and what is read and written in it, whatever path led
// to it or becomes of it.
#include "platform/open_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/atomic_file.h"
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

  // What a name leads to, links followed; nothing for a name that leads nowhere.
  fs::create_symlink("none", b / "dangling");
  fs::create_symlink("looping", b / "looping");
  EXPECT_EQ(folder->target_id("link").value(), file_id(b / "file.txt").value());
  EXPECT_EQ(folder->target_id("file.txt").value(), file_id(b / "file.txt").value());
  for (const char* nowhere : {"dangling", "looping", "missing", "file.txt/x"}) {
    EXPECT_EQ(folder->target_id(nowhere).value(), std::nullopt) << nowhere;
  }
}

// Once opened, the folder is what is read, listed and written, whatever
// becomes of its path: renamed, and another folder put in its place.
TEST(OpenFolder, ReadsListsAndWritesTheFolderItHoldsAfterARename) {
  const testing::TempDir tmp("zr-folder");
  tmp.write("a/file.txt", "held");
  auto folder = OpenFolder::open(tmp.root() / "a");
  ASSERT_TRUE(folder);
  fs::rename(tmp.root() / "a", tmp.root() / "b");
  tmp.write("a/file.txt", "other");

  EXPECT_EQ(read_file(*folder, "file.txt").value(), "held");
  auto listed = list_dir(*folder);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].name, "file.txt");
  EXPECT_EQ((*listed)[0].kind, EntryKind::File);
  ASSERT_TRUE(write_file_atomic(*folder, "file.txt", "new", {.mode = std::nullopt, .links = LinkPolicy::ReplaceEntry}));
  EXPECT_EQ(tmp.read("b/file.txt"), "new");
  EXPECT_EQ(tmp.read("a/file.txt"), "other");
  // A name in the folder, never a path through it.
  EXPECT_EQ(write_file_atomic(*folder, "sub/file.txt", "x").error().code, EINVAL);
}

}  // namespace
}  // namespace zr::platform
