/*
 * Tests the vault walk: which files count as notes, the part-by-part path order, walks that yield
 * that order themselves, symbolic links and cycles, strict and lenient errors, and turning paths
 * into vault-relative text and stems. The permission test runs in a child that first drops root's
 * override capabilities, so a locked folder binds there too.
 */
#include "vault/walk.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zr::vault {
namespace {

std::vector<std::string> relative(const testing::TempDir& v, const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> out;
  // A path outside the vault shows as <outside>, which keeps a mismatch visible.
  for (const auto& p : paths) out.push_back(note_relative_path(v.root(), p).value_or("<outside>"));
  return out;
}

TEST(VaultWalk, FindsNotesAndSkipsHiddenAndSystemFolders) {
  testing::TempDir v;
  for (const char* f :
       {"Ann.md", "a.b.md", ".hidden.md", "Ann.MD", ".md", "Ann.md.txt", "Ann.", "x.md/in.md", ".git/g.md",
        "sub/.trash/t.md", "queries/q.md", "deep/graph/g.md", "Queries/q.md", "Graph/g.md", "deep/er/n.md"}) {
    v.write(f, "x");
  }
  auto notes = list_markdown_files(v.root());
  // Only a lowercase .md extension counts, and a bare .md is not an extension. Hidden files stay
  // but hidden folders are skipped, as are folders named exactly queries or graph at any depth.
  // x.md is a folder, so it is entered rather than listed.
  EXPECT_EQ(relative(v, notes), (std::vector<std::string>{".hidden.md", "Ann.md", "Graph/g.md", "Queries/q.md",
                                                          "a.b.md", "deep/er/n.md", "x.md/in.md"}));
}

TEST(VaultWalk, PathOrderComparesPartByPart) {
  testing::TempDir v;
  for (const char* f : {"A.md", "A b.md", "A/x.md", "a.md", "B.md", "Persons-Old/Anne.md", "Persons/Zoe.md"}) {
    v.write(f, "x");
  }
  // Parts compare byte by byte: A sorts before A b.md, which precedes A.md because a space is
  // below a full stop, and capitals precede lowercase. So A/x.md leads even though a slash byte
  // exceeds a space.
  EXPECT_EQ(
      relative(v, list_markdown_files(v.root())),
      (std::vector<std::string>{"A/x.md", "A b.md", "A.md", "B.md", "Persons/Zoe.md", "Persons-Old/Anne.md", "a.md"}));
  // A doubled slash makes no empty part; equal paths are not less, as a strict sort order needs.
  EXPECT_TRUE(path_order_less("v//A/x.md", "v/A b.md"));
  EXPECT_FALSE(path_order_less("v/A.md", "v/A.md"));
}

// Walking each folder in name order yields what sorting the whole walk gives.
TEST(VaultWalk, PathOrderWalkMatchesSortedWalk) {
  testing::TempDir v;
  for (const char* f :
       {"A.md", "A b.md", "A/x.md", "A/B/y.md", "A-/z.md", "A.b/c.md", "a.md", "\xC3\xA4.md", "Z.md", "Persons/I10.md",
        "Persons/I1.md", "Persons/I2.md", "Persons/Old/I1.md", "Persons-2/I1.md", "b/c/d/e.md", "b/c.md", "b c/d.md",
        // Names alike in their first eight bytes, or shorter.
        "Persons1.md", "Persons12.md", "Persons1/x.md", "Persons1x/y.md", "PersonsA.md", "Persons\xC3\xA4.md",
        "Persons\xC3\xA4/z.md", "Personsa.md", "Pers.md", "Pers/p.md"}) {
    v.write(f, "x");
  }
  // Through the link, A's two notes appear again under Linked, so 27 written files give 29 paths.
  ASSERT_EQ(::symlink((v.root() / "A").c_str(), (v.root() / "Linked").c_str()), 0);
  std::vector<std::filesystem::path> listed;
  ASSERT_TRUE(walk_markdown_files(v.root(), WalkMode::Strict, listed));
  sort_in_path_order(listed);
  std::vector<std::string> walked;
  ASSERT_TRUE(walk_markdown_files(v.root(), WalkMode::Strict, walked, WalkOrder::Path));
  EXPECT_EQ(walked, std::vector<std::string>(listed.begin(), listed.end()));
  EXPECT_EQ(walked.size(), 29u);
}

// A large folder, its names sorted and its paths made on the pool, gives
// each note once: in path order (as sorting the walk gives), or in any order
// for a walk in listing order.
TEST(VaultWalk, LargeFolderComesWholeInPathOrder) {
  testing::TempDir v;
  // 1511 is prime, so the 1500 names are distinct. Of the extras below, only four are notes: the
  // text file, the file without an extension and the note in the hidden folder are left out, which
  // makes 1504.
  for (int i = 0; i < 1500; ++i) v.write(fmt::format("P/I{}.md", i * 37 % 1511), "x");
  for (const char* f : {"P/notes.txt", "P/Old/I1.md", "P/I7", "A.md", "P.md", "P-2/I1.md", "Z/.hidden/I1.md"}) {
    v.write(f, "x");
  }
  std::vector<std::filesystem::path> sorted;
  for (WalkOrder order : {WalkOrder::Path, WalkOrder::Listing}) {
    std::vector<std::string> listed;
    ASSERT_TRUE(walk_markdown_files(v.root(), WalkMode::Strict, listed, order));
    std::vector<std::filesystem::path> walked(listed.begin(), listed.end());
    sorted = walked;
    sort_in_path_order(sorted);
    if (order == WalkOrder::Path) EXPECT_EQ(walked, sorted);
    else EXPECT_EQ(std::set(walked.begin(), walked.end()), std::set(sorted.begin(), sorted.end()));
    EXPECT_EQ(std::set(walked.begin(), walked.end()).size(), walked.size());
    // P.md comes last because the part P-2 sorts before P.md and Z holds only a hidden folder.
    EXPECT_EQ(relative(v, {sorted.front(), sorted.back()}), (std::vector<std::string>{"A.md", "P.md"}));
    EXPECT_EQ(walked.size(), 1504u);
  }
}

TEST(VaultWalk, FollowsLinksAndEndsOnLinkCycles) {
  testing::TempDir v;
  v.write("real/n.md", "x");
  v.write("file.md", "x");
  ASSERT_EQ(::symlink((v.root() / "real").c_str(), (v.root() / "linked").c_str()), 0);
  ASSERT_EQ(::symlink((v.root() / "file.md").c_str(), (v.root() / "alias.md").c_str()), 0);
  // A dangling link is still listed by name, and the loop below must end the walk: nothing under
  // real/loop or linked/loop appears.
  ASSERT_EQ(::symlink((v.root() / "missing").c_str(), (v.root() / "broken.md").c_str()), 0);
  // A link back to an enclosing folder.
  ASSERT_EQ(::symlink(v.root().c_str(), (v.root() / "real" / "loop").c_str()), 0);
  std::vector<std::filesystem::path> out;
  ASSERT_TRUE(walk_markdown_files(v.root(), WalkMode::Strict, out));
  sort_in_path_order(out);
  EXPECT_EQ(relative(v, out),
            (std::vector<std::string>{"alias.md", "broken.md", "file.md", "linked/n.md", "real/n.md"}));
}

// Gives up the capabilities that let root pass over a folder's permissions.
void drop_permission_overrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  // The version-3 interface holds each set in _LINUX_CAPABILITY_U32S_3 words. Clearing a
  // capability from the permitted set as well means it cannot be raised again.
  if (::syscall(SYS_capget, &header, data) != 0) throw std::system_error(errno, std::generic_category(), "capget");
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const auto keep = ~CAP_TO_MASK(cap);
    data[CAP_TO_INDEX(cap)].effective &= keep;
    data[CAP_TO_INDEX(cap)].permitted &= keep;
  }
  if (::syscall(SYS_capset, &header, data) != 0) throw std::system_error(errno, std::generic_category(), "capset");
}

TEST(VaultWalk, ErrorsAreStrictOrLenient) {
  testing::TempDir v;
  std::vector<std::filesystem::path> out;
  auto missing = walk_markdown_files(v.root() / "nope", WalkMode::Lenient, out);
  ASSERT_FALSE(missing);
  // A missing root fails with ENOENT even in lenient mode, and list_markdown_files turns that
  // failure into an empty list.
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_FALSE(walk_markdown_files("", WalkMode::Lenient, out));
  EXPECT_TRUE(list_markdown_files(v.root() / "nope").empty());

  v.write("ok/a.md", "x");
  v.write("locked/b.md", "x");
  ASSERT_EQ(::chmod((v.root() / "locked").c_str(), 0), 0);
  // In a child that permissions bind even when it runs as root.
  const testing::ChildOutcome walked = testing::run_in_child([&] {
    drop_permission_overrides();
    out.clear();
    // Strict mode stops at the locked folder with EACCES, while the listing skips it and still
    // finds ok/a.md.
    auto strict = walk_markdown_files(v.root(), WalkMode::Strict, out);
    if (strict) throw std::runtime_error("the strict walk passed over the locked folder");
    if (strict.error().code != EACCES) throw std::runtime_error("strict walk: " + strict.error().message);
    const auto lenient = relative(v, list_markdown_files(v.root()));
    if (lenient != std::vector<std::string>{"ok/a.md"}) {
      throw std::runtime_error(fmt::format("the lenient walk found [{}]", fmt::join(lenient, ", ")));
    }
    return 0;
  });
  EXPECT_EQ(walked, testing::ChildOutcome::exited(0));
}

TEST(VaultWalk, RelativePathsAndStems) {
  EXPECT_EQ(note_relative_path("/v", "/v/Persons/Ann.md"), "Persons/Ann.md");
  // A trailing slash on the root, a relative root and the root / all work, and the root itself
  // maps to an empty string. Matching is by whole parts, so /vault is outside /v.
  EXPECT_EQ(note_relative_path("/v/", "/v/Persons/Ann.md"), "Persons/Ann.md");
  EXPECT_EQ(note_relative_path("v", "v/Ann.md"), "Ann.md");
  EXPECT_EQ(note_relative_path("/v", "/v"), "");
  EXPECT_EQ(note_relative_path("/v", "/w/Ann.md"), std::nullopt);
  EXPECT_EQ(note_relative_path("/v", "/vault/Ann.md"), std::nullopt);
  // Bytes that are not UTF-8 come out as U+FFFD, encoded EF BF BD.
  EXPECT_EQ(note_relative_path("/v", "/v/\xFF.md"), "\xEF\xBF\xBD.md");
  // Doubled and trailing slashes make no empty parts.
  EXPECT_EQ(note_relative_path("/v", "/v//Persons/Ann.md"), "Persons/Ann.md");
  EXPECT_EQ(note_relative_path("/v", "/v/Persons//Ann.md"), "Persons/Ann.md");
  EXPECT_EQ(note_relative_path("/v", "/v/Persons/"), "Persons");
  EXPECT_EQ(note_relative_path("/", "/Persons/Ann.md"), "Persons/Ann.md");
  // A name's broken sequences become one replacement each (the cases: text/utf8_test).
  EXPECT_EQ(note_relative_path("/v", "/v/\xE2\x82x/Ann.md"), "\uFFFDx/Ann.md");

  // Only a final .md is removed. A name starting with a dot and having no other dot keeps
  // everything, as does .., while a name that is not UTF-8 or a path with a trailing slash gives
  // an empty stem.
  EXPECT_EQ(note_file_stem("/v/Anna.Maria.md"), "Anna.Maria");
  EXPECT_EQ(note_file_stem("/v/.hidden"), ".hidden");
  EXPECT_EQ(note_file_stem("/v/.hidden.md"), ".hidden");
  EXPECT_EQ(note_file_stem("/v/plain"), "plain");
  EXPECT_EQ(note_file_stem("/v/.."), "..");
  EXPECT_EQ(note_file_stem("/v/\xFF.md"), "");
  EXPECT_EQ(note_file_stem("/v/"), "");
}

}  // namespace
}  // namespace zr::vault
