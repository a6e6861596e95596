#include <gtest/gtest.h>

#include <filesystem>

#include "app/output_file.h"
#include "app/output_view.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace zr::app {
namespace {

config::AppConfig settings_with(std::optional<bool> anonymize) {
  config::AppConfig c = config::default_app_config();
  c.anonymize_living_on_export = anonymize;
  return c;
}

// Made mutable, as the front end makes the loaded tree.
std::shared_ptr<const Tree> tree_with_living_person() {
  Tree t;
  Person p;
  p.id = "@I1@";
  p.display_name = "Anna Nowak";
  p.birth = Event::empty(EventKind::Birth);
  p.birth->date = "2001";
  t.persons.emplace(p.id, p);
  return std::make_shared<Tree>(std::move(t));
}

TEST(OutputView, SettingDecidesWhetherLivingPersonsAreStubs) {
  BufferConsole console;
  auto tree = tree_with_living_person();
  CommandContext ctx{tree, ".", {}, {}, console};
  ctx.current_year = [] { return std::int32_t{2026}; };
  ctx.settings = [] { return settings_with(false); };
  EXPECT_EQ(output_vault(ctx).get(), tree.get());
  ctx.settings = [] { return settings_with(std::nullopt); };  // absent counts as on
  EXPECT_EQ(output_vault(ctx)->persons.at("@I1@").display_name, "Living");
  ctx.settings = [] { return settings_with(true); };
  EXPECT_EQ(output_vault(ctx)->persons.at("@I1@").display_name, "Living");
}

TEST(OutputView, OnlyHolderOfAMutableTreeGetsTheViewInPlace) {
  BufferConsole console;
  std::shared_ptr<const Tree> shared = tree_with_living_person();
  CommandContext ctx{shared, ".", {}, {}, console};
  ctx.current_year = [] { return std::int32_t{2026}; };
  ctx.settings = [] { return settings_with(true); };
  ctx.tree_is_mutable = true;
  // Another holder sees the loaded tree unchanged: the view is a copy.
  auto view = output_vault(ctx);
  EXPECT_NE(view.get(), shared.get());
  EXPECT_EQ(shared->persons.at("@I1@").display_name, "Anna Nowak");

  const Tree* loaded = shared.get();
  ctx.tree = std::move(shared);
  auto in_place = output_vault(ctx);
  EXPECT_EQ(in_place.get(), loaded);
  EXPECT_EQ(*in_place, *view);
}

TEST(OutputFile, RefusesNotesAndVaultFilesAndReplacesOthersWhole) {
  testing::TempDir v;
  testing::TempDir out;
  v.write("Persons/I1.md", "note");
  v.write("counters.toml", "person = 1\n");
  BufferConsole console;
  const std::string vault = v.root().string();
  CommandContext ctx{nullptr, vault, {}, {}, console};
  const std::string refused[] = {
      vault + "/Persons/I1.md",      vault + "/Persons/New.md",  vault + "/counters.toml",
      vault + "/calendar.toml",      vault + "/places.json",     vault + "/Persons/../Persons/I1.md",
      vault + "/./counters.toml",
  };
  for (const std::string& path : refused) {
    auto w = write_output_file(ctx, path, "x");
    ASSERT_FALSE(w) << path;
    EXPECT_EQ(w.error(), "refusing to write " + path + ": it is a note or file of the vault");
  }
  EXPECT_EQ(v.read("Persons/I1.md"), "note");
  EXPECT_EQ(v.read("counters.toml"), "person = 1\n");
  EXPECT_FALSE(v.exists("Persons/New.md"));

  // A link to a note is seen through.
  std::filesystem::create_symlink(v.root() / "Persons" / "I1.md", out.root() / "link.ged");
  EXPECT_FALSE(write_output_file(ctx, (out.root() / "link.ged").string(), "x"));

  // Other files, in the vault or not, are written whole.
  EXPECT_TRUE(write_output_file(ctx, vault + "/export.ged", "0 HEAD\n"));
  EXPECT_EQ(v.read("export.ged"), "0 HEAD\n");
  out.write("tree.ged", "old and longer");
  EXPECT_TRUE(write_output_file(ctx, (out.root() / "tree.ged").string(), "new"));
  EXPECT_EQ(out.read("tree.ged"), "new");

  auto missing = write_output_file(ctx, (out.root() / "nope" / "tree.ged").string(), "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace zr::app
