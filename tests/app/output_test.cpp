/*
 * Tests how command output leaves the vault. output_vault turns the loaded tree into the view that
 * is written out, with living persons anonymized according to the settings. write_output_file and
 * stream_output_file refuse any target that is a note or file of the vault. A refused target is
 * never touched, other targets are replaced whole, and system errors are passed on as text. The
 * helpers build a default config differing only in the anonymize setting, and a one-person tree
 * whose 2001 birth makes that person living when the current year is 2026.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/output_file.h"
#include "app/output_view.h"
#include "platform/platform.h"
#include "privacy/anonymize.h"
#include "support/child_process.h"
#include "support/held_folder.h"
#include "support/temp_dir.h"

namespace zr::app {
namespace {

// Only the anonymize setting differs from the defaults, and nullopt leaves it unset.
config::AppConfig settings_with(std::optional<bool> anonymize) {
  config::AppConfig c = config::default_app_config();
  c.anonymize_living_on_export = anonymize;
  return c;
}

// Returned as a unique_ptr because output_vault takes the tree it is given. With the current year
// at 2026, the 2001 birth makes the person living.
std::unique_ptr<Tree> tree_with_living_person() {
  Tree t;
  Person p;
  p.id = "@I1@";
  p.display_name = "Anna Nowak";
  p.birth = Event::empty(EventKind::Birth);
  p.birth->date = "2001";
  t.persons.emplace(p.id, p);
  return std::make_unique<Tree>(std::move(t));
}

TEST(OutputView, SettingDecidesWhetherLivingPersonsAreStubs) {
  const struct {
    // A plain function pointer, so the capture-free lambdas below convert to it and can be
    // assigned to ctx.settings.
    config::AppConfig (*settings)();
    const char* name;
  } cases[] = {
      {[] { return settings_with(false); }, "Anna Nowak"},
      {[] { return settings_with(std::nullopt); }, "Living"},  // absent counts as on
      {[] { return settings_with(true); }, "Living"},
  };
  for (const auto& c : cases) {
    // A fresh context for each case. The tree is handed to output_vault directly, so ctx.tree
    // stays null.
    const platform::OpenFolder here = testing::held_folder(".");
    CommandContext ctx{.tree = nullptr, .vault = ".", .vault_folder = here};
    ctx.current_year = [] { return std::int32_t{2026}; };
    ctx.settings = c.settings;
    EXPECT_EQ(output_vault(tree_with_living_person(), ctx)->persons.at("@I1@").display_name, c.name);
  }
}

TEST(OutputView, IsTheLoadedTreeMadeInPlaceAsTheFilterWouldCopyIt) {
  const platform::OpenFolder here = testing::held_folder(".");
  CommandContext ctx{.tree = tree_with_living_person(), .vault = ".", .vault_folder = here};
  ctx.current_year = [] { return std::int32_t{2026}; };
  ctx.settings = [] { return settings_with(true); };
  // Taken before the move, so that the view can be compared by address with the tree that was
  // handed over.
  const Tree* loaded = ctx.tree.get();
  const std::unique_ptr<const Tree> view = output_vault(std::move(ctx.tree), ctx);
  // The same address: the view is the loaded tree changed in place, not a copy of it.
  EXPECT_EQ(view.get(), loaded);
  const std::shared_ptr<const Tree> again = tree_with_living_person();
  // The anonymizer's copying path, given an identical tree, the same setting and the same year,
  // must give an equal tree.
  const auto copied = privacy::anonymize_living_persons(again, true, 2026);
  EXPECT_EQ(*view, *copied);
}

TEST(OutputFile, RefusesNotesAndVaultFilesAndReplacesOthersWhole) {
  testing::TempDir v;
  testing::TempDir out;
  v.write("Persons/I1.md", "note");
  v.write("counters.toml", "person = 1\n");
  const std::string vault = v.root().string();
  const platform::OpenFolder held = testing::held_folder(vault);
  CommandContext ctx{.tree = nullptr, .vault = vault, .vault_folder = held};
  // Existing notes, a note not yet made, vault files whether present or not, and paths that reach
  // them through .. or . components are all refused with one message.
  const std::string refused[] = {
      vault + "/Persons/I1.md",   vault + "/Persons/New.md", vault + "/counters.toml",
      vault + "/calendar.toml",   vault + "/places.json",    vault + "/Persons/../Persons/I1.md",
      vault + "/./counters.toml",
  };
  for (const std::string& path : refused) {
    auto w = write_output_file(ctx, path, "x");
    ASSERT_FALSE(w) << path;
    EXPECT_EQ(w.error(), "refusing to write " + path + ": it is a note or file of the vault");
  }
  // A refusal changes nothing: the contents stay as they were and no new note appears.
  EXPECT_EQ(v.read("Persons/I1.md"), "note");
  EXPECT_EQ(v.read("counters.toml"), "person = 1\n");
  EXPECT_FALSE(v.exists("Persons/New.md"));

  // A link to a note is seen through.
  std::filesystem::create_symlink(v.root() / "Persons" / "I1.md", out.root() / "link.ged");
  // The link lies outside the vault, but the write is refused because it resolves to a note.
  EXPECT_FALSE(write_output_file(ctx, (out.root() / "link.ged").string(), "x"));

  // Other files, in the vault or not, are written whole.
  EXPECT_TRUE(write_output_file(ctx, vault + "/export.ged", "0 HEAD\n"));
  EXPECT_EQ(v.read("export.ged"), "0 HEAD\n");
  // The old content is longer than the new, so any bytes left behind by an in-place overwrite
  // would show in the read.
  out.write("tree.ged", "old and longer");
  EXPECT_TRUE(write_output_file(ctx, (out.root() / "tree.ged").string(), "new"));
  EXPECT_EQ(out.read("tree.ged"), "new");

  auto missing = write_output_file(ctx, (out.root() / "nope" / "tree.ged").string(), "x");
  ASSERT_FALSE(missing);
  // A missing parent folder fails the write with the system's error text.
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

TEST(OutputFile, StreamedPiecesAreTheFileAndARefusedTargetIsNeverMade) {
  testing::TempDir v;
  testing::TempDir out;
  v.write("Persons/I1.md", "note");
  const std::string vault = v.root().string();
  const platform::OpenFolder held = testing::held_folder(vault);
  CommandContext ctx{.tree = nullptr, .vault = vault, .vault_folder = held};
  out.write("tree.ged", "old and longer than the new file");
  bool produced = false;
  // The producer records that it ran and puts an empty piece between two lines, which must add
  // nothing to the file.
  const auto pieces = [&](const OutputText& put) {
    produced = true;
    for (std::string_view piece : {"0 HEAD\n", "", "0 TRLR\n"}) EXPECT_TRUE(put(piece));
  };
  EXPECT_TRUE(stream_output_file(ctx, (out.root() / "tree.ged").string(), pieces));
  EXPECT_EQ(out.read("tree.ged"), "0 HEAD\n0 TRLR\n");

  produced = false;
  const std::string note = (v.root() / "Persons" / "I1.md").string();
  EXPECT_FALSE(stream_output_file(ctx, note, pieces));
  // The target is refused before the producer is called, so nothing is generated for it.
  EXPECT_FALSE(produced);
  EXPECT_EQ(v.read("Persons/I1.md"), "note");
  EXPECT_FALSE(stream_output_file(ctx, (out.root() / "nope" / "tree.ged").string(), pieces));
  // A target whose folder does not exist also fails before any piece is produced.
  EXPECT_FALSE(produced);
}

// Looking at the folders above a target takes descriptors; with none left
// the check cannot tell whether the target lies in the vault, so it refuses
// the write with the system's error rather than let it through. Here the
// target's folder is known to the check only as one held inside the vault.
TEST(OutputFile, ACheckThatCannotLookRefusesTheWrite) {
  testing::TempDir v;
  testing::TempDir out;
  v.write("queries/q.md", "query");
  std::filesystem::create_directory_symlink(v.root() / "queries", out.root() / "q");
  const platform::OpenFolder held = testing::held_folder(v.root());
  // vault_folders lists only the vault's own folder.
  const std::vector<platform::FileId> walked{held.id()};
  const std::string vault = v.root().string();
  CommandContext ctx{.tree = nullptr, .vault = vault, .vault_folder = held, .vault_folders = walked};
  for (const char* name : {"q/New.md", "q/q.md"}) {
    const std::string target = (out.root() / name).string();
    // While descriptors are still to spare, a new note and an existing note behind the linked
    // folder are both refused.
    ASSERT_EQ(write_output_file(ctx, target, "x").error(),
              "refusing to write " + target + ": it is a note or file of the vault");
    const testing::ChildOutcome outcome = testing::run_in_child([&]() -> int {
      // Room for two more files open at once: the target's folder and one
      // more, where the look above it needs two.
      const int first = ::dup(0);
      const int second = ::dup(0);
      if (first < 0 || second < 0 || ::close(first) != 0 || ::close(second) != 0) return 10;
      const rlimit limit{static_cast<rlim_t>(second) + 1, static_cast<rlim_t>(second) + 1};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 11;
      auto written = write_output_file(ctx, target, "x");
      if (written) return 12;
      // The write must neither succeed nor fail with another error. Child codes 10 to 13 tell
      // which step went wrong.
      return written.error() == "Too many open files (os error 24)" ? 0 : 13;
    });
    EXPECT_EQ(outcome, testing::ChildOutcome::exited(0)) << name << ": " << outcome;
  }
  EXPECT_EQ(v.read("queries/q.md"), "query");
  EXPECT_FALSE(v.exists("queries/New.md"));
  // The queries folder still holds only q.md, so no temporary file was left there either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.root() / "queries"), {}), 1);
}

}  // namespace
}  // namespace zr::app
