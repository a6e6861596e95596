// Loading the settings file from a private settings home.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "config/config.h"
#include "config/product_identity.h"
#include "support/child_process.h"
#include "support/env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace zr::config;
using zr::testing::ChildOutcome;
using zr::testing::run_in_child;

namespace {

// Gives each test a private folder, with HOME pointed at its "home" subfolder and XDG_CONFIG_HOME
// at its "xdg" subfolder; the two EnvRestore members put both variables back when the test ends.
class ConfigLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.mkdir("home");
    home_.set((root_ / "home").string());
    xdg_.set((root_ / "xdg").string());
  }

  // The settings file and its rejected copy, relative to the private folder.
  std::string settings_rel() const { return "xdg/" + zr::product_identity().application_id + "/config.toml"; }
  // The rejected copy lies beside the settings file, under the same name with ".bad" appended.
  std::string bad_rel() const { return settings_rel() + ".bad"; }
  fs::path settings() const { return root_ / settings_rel(); }
  fs::path bad() const { return root_ / bad_rel(); }
  void write_settings(std::string_view bytes) const { dir_.write(settings_rel(), bytes); }
  std::string read_bad() const { return dir_.read(bad_rel()); }

  // root_ is initialised from dir_, so dir_ has to stay declared before it.
  zr::testing::TempDir dir_{"zr-config"};
  const fs::path root_ = dir_.root();
  zr::testing::EnvRestore home_{"HOME"};
  zr::testing::EnvRestore xdg_{"XDG_CONFIG_HOME"};
};

}  // namespace

// Walks the base-folder fallbacks: XDG_CONFIG_HOME first, then HOME plus ".config" once that is
// unset, then "." once both are unset. The settings path is always the base, then the application
// id, then "config.toml".
TEST_F(ConfigLoader, BaseFolder) {
  EXPECT_EQ(app_data_base_dir(), root_ / "xdg");
  EXPECT_EQ(config_file_path(), settings());
  EXPECT_EQ(app_data_dir(), settings().parent_path());
  xdg_.unset();
  EXPECT_EQ(app_data_base_dir(), root_ / "home" / ".config");
  home_.unset();
  EXPECT_EQ(app_data_base_dir(), fs::path("."));
  EXPECT_EQ(config_file_path(), fs::path(".") / zr::product_identity().application_id / "config.toml");
}

// Each of these inputs must give exactly the defaults, and none may leave a rejected copy behind.
TEST_F(ConfigLoader, UnreadableFilesGiveDefaultsWithoutCopy) {
  // Missing file.
  EXPECT_EQ(load_app_config(), default_app_config());
  EXPECT_TRUE(anonymizes_living(load_app_config()));
  // Empty file: accepted as it is.
  write_settings("");
  EXPECT_EQ(load_app_config(), default_app_config());
  // Not UTF-8, although the rest would be a valid, even a faulty, document.
  write_settings("anonymize_living_on_export = false\nlanguage = \"\xC3\x28\"\n");
  EXPECT_EQ(load_app_config(), default_app_config());
  write_settings("theme = \"\xED\xA0\x80\"\n");  // an encoded surrogate
  EXPECT_EQ(load_app_config(), default_app_config());
  // A folder of that name.
  fs::remove(settings());
  // A folder standing where the file should be is treated like a missing file.
  fs::create_directories(settings());
  EXPECT_EQ(load_app_config(), default_app_config());
  EXPECT_FALSE(fs::exists(bad()));
}

// A leading UTF-8 byte order mark is skipped, and the values after it are read.
TEST_F(ConfigLoader, AcceptedFileIsRead) {
  write_settings(
      "\xEF\xBB\xBF"
      "anonymize_living_on_export = false\nlanguage = \"pl\"\n");
  AppConfig config = load_app_config();
  EXPECT_FALSE(anonymizes_living(config));
  EXPECT_EQ(config.language, "pl");
  EXPECT_FALSE(fs::exists(bad()));
}

// Runs in a child so that the once-per-process copy claim is spent only there. The CR LF and the
// two-byte letter check that the copy holds the rejected bytes unchanged.
TEST_F(ConfigLoader, RejectedFileIsCopiedOnceWithItsBytes) {
  const std::string broken = "anonymize_living_on_export = false\ntheme = \"Dark\"\r\n# \xC3\xA9\n";
  write_settings(broken);
  // The older copy is longer than the new bytes, so a copy written over it in place would leave
  // its tail behind.
  dir_.write(bad_rel(), "an older copy that is much longer than the new one, to be replaced whole\n");
  const ChildOutcome code = run_in_child([&] {
    AppConfig config = load_app_config();
    if (config != default_app_config() || !anonymizes_living(config)) return 1;
    if (read_bad() != broken) return 2;
    // A second rejected file in the same process leaves the copy alone.
    write_settings("a = ");
    if (load_app_config() != default_app_config()) return 3;
    if (read_bad() != broken) return 4;
    return 0;
  });
  EXPECT_EQ(code, ChildOutcome::exited(0));
  // The copy outlives the child, so it is a real file on disk.
  EXPECT_EQ(read_bad(), broken);
  // Nothing but the settings file and its copy may remain, so no temporary file is left over.
  for (const auto& entry : fs::directory_iterator(settings().parent_path())) {
    EXPECT_TRUE(entry.path().filename() == "config.toml" || entry.path().filename() == "config.toml.bad")
        << entry.path();
  }
}

// 40000 dotted key parts make a very deep document. The child must exit with 0: a crash there
// gives some other outcome.
TEST_F(ConfigLoader, DeepFileIsRejectedLikeAnyOther) {
  std::string deep = "anonymize_living_on_export = false\n[app]\n";
  for (int i = 0; i < 40000; ++i) deep += "a.";
  deep += "a = 1\n";
  write_settings(deep);
  const ChildOutcome code = run_in_child([&] {
    AppConfig config = load_app_config();
    if (config != default_app_config() || !anonymizes_living(config)) return 1;
    return read_bad() == deep ? 0 : 2;
  });
  EXPECT_EQ(code, ChildOutcome::exited(0));
}

TEST_F(ConfigLoader, FailedCopyIsNotTriedAgain) {
  write_settings("[a]\n[a]\n");
  // A folder named like the copy makes the copy fail.
  fs::create_directories(bad());  // nothing can be renamed over a folder
  const ChildOutcome code = run_in_child([&] {
    if (load_app_config() != default_app_config()) return 1;
    if (!fs::is_directory(bad())) return 2;
    fs::remove(bad());
    // With the folder gone a copy could now succeed, but the claim was spent on the failed try, so
    // none is made.
    if (load_app_config() != default_app_config()) return 3;
    return fs::exists(bad()) ? 4 : 0;
  });
  EXPECT_EQ(code, ChildOutcome::exited(0));
  // The temporary file of the failed copy is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings().parent_path()), fs::directory_iterator{}), 1);
}

// The settings may name private folders: the copy is no more open than the
// file, whatever stood in its place (a more open older copy, a link).
TEST_F(ConfigLoader, CopyKeepsTheSettingsFilePermissions) {
  // A file outside the settings folder; the link case checks that the copy never writes through a
  // link to it.
  const fs::path outside = dir_.write("outside.txt", "keep me");
  const struct {
    unsigned mode;
    bool link;  // a link to a file elsewhere stands in the copy's place
  } cases[] = {{0600, false}, {0640, false}, {0600, true}};
  for (const auto& c : cases) {
    write_settings("a = ");
    fs::permissions(settings(), static_cast<fs::perms>(c.mode));
    fs::remove(bad());
    if (c.link) {
      fs::create_symlink(outside, bad());
    } else {
      dir_.write(bad_rel(), "an older copy");
      fs::permissions(bad(), static_cast<fs::perms>(0644));
    }
    const ChildOutcome code = run_in_child([] {
      ::umask(022);
      return load_app_config() == default_app_config() ? 0 : 1;
    });
    EXPECT_EQ(code, ChildOutcome::exited(0));
    EXPECT_EQ(read_bad(), "a = ");
    // The link is replaced by a plain file rather than followed.
    EXPECT_FALSE(fs::is_symlink(bad()));
    EXPECT_EQ(static_cast<unsigned>(fs::status(bad()).permissions()), c.mode) << c.mode << " " << c.link;
    EXPECT_EQ(dir_.read("outside.txt"), "keep me");
  }
}

// Eight threads race for the claim: exactly one may win, and a later call after all of them must
// fail too.
TEST_F(ConfigLoader, OneClaimWinsAmongThreads) {
  const ChildOutcome code = run_in_child([] {
    std::atomic<int> won{0};
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; ++k) {
      threads.emplace_back([&] {
        if (claim_bad_config_copy()) ++won;
      });
    }
    for (auto& t : threads) t.join();
    return won.load() == 1 && !claim_bad_config_copy() ? 0 : 1;
  });
  EXPECT_EQ(code, ChildOutcome::exited(0));
}

TEST_F(ConfigLoader, MigratesOlderLayouts) {
  write_settings(
      "# settings\ngeneteka_voivodeship = \"mazowieckie\"\nshow_church_feasts = true\n"
      "vault_path = \"C:\\\\Users\\\\me\\\\Smith Family\"\n");
  AppConfig config = load_app_config();
  // The two legacy top-level keys move into the app table.
  ASSERT_EQ(config.app.size(), 2u);
  EXPECT_EQ(config.app["geneteka_voivodeship"].value<std::string>(), "mazowieckie");
  EXPECT_EQ(config.app["show_church_feasts"].value<bool>(), true);
  // The one vault entry takes the last folder name "Smith Family" as its name and its slug
  // "smith-family" as its id, while vault_path itself is kept.
  ASSERT_EQ(config.vaults.size(), 1u);
  EXPECT_EQ(config.vaults[0],
            (VaultEntry{.id = "smith-family", .name = "Smith Family", .path = "C:\\Users\\me\\Smith Family"}));
  EXPECT_EQ(config.vault_path, "C:\\Users\\me\\Smith Family");
  // The file keeps its older layout.
  EXPECT_TRUE(dir_.read(settings_rel()).starts_with("# settings\ngeneteka_voivodeship"));
}

// An empty vault_path has no folder name of its own, so the entry is named after the product and
// gets that name's slug as its id.
TEST_F(ConfigLoader, EmptyVaultPathTakesTheProductName) {
  write_settings("vault_path = \"\"\nvaults = []\n");
  AppConfig config = load_app_config();
  ASSERT_EQ(config.vaults.size(), 1u);
  EXPECT_EQ(config.vaults[0].name, zr::product_identity().display_name);
  EXPECT_EQ(config.vaults[0].id, slugify_vault_name(zr::product_identity().display_name));
}

TEST(ConfigLegacyKeys, MovedOnlyFromTheTopBeforeAnyBracket) {
  struct C {
    const char* name;
    const char* text;
    const char* expected_app;  // the app table as TOML
  };
  // Only keys set at the top level before the first table header move. An entry already in app
  // beats its legacy twin, a wrong-typed legacy value stops both keys from moving, and an array
  // value above them ends the search. A key's name turning up in a comment or a value moves
  // nothing.
  const C cases[] = {
      {"string moved", "geneteka_voivodeship = \"slaskie\"\n", "geneteka_voivodeship = 'slaskie'"},
      {"entry in app wins",
       "geneteka_voivodeship = \"slaskie\"\nshow_church_feasts = false\n[app]\ngeneteka_voivodeship = 5\n",
       "geneteka_voivodeship = 5\nshow_church_feasts = false"},
      {"wrong type stops both", "geneteka_voivodeship = \"slaskie\"\nshow_church_feasts = \"yes\"\n", ""},
      {"named only in a comment", "# geneteka_voivodeship\n[app]\nx = 1\n", "x = 1"},
      {"array above ends the search", "list = [1]\ngeneteka_voivodeship = \"slaskie\"\n", ""},
      {"key inside a later table", "[other]\ngeneteka_voivodeship = \"slaskie\"\n", ""},
      {"named in a value", "language = \"show_church_feasts\"\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = parse_app_config(c.text);
    ASSERT_TRUE(config.has_value()) << config.error().message;
    // The raw text is passed along with the parsed config, since where a key stands in the text
    // decides whether it moves.
    migrate_legacy_app_keys(c.text, *config);
    std::ostringstream app;
    // Streaming the app table writes it as TOML, with strings in single quotes.
    app << config->app;
    EXPECT_EQ(app.str(), c.expected_app);
  }
}

// Runs in a child so that registering never reaches other tests. When nothing is registered yet,
// the fallback identity is checked and then registered over. From there on every later register
// call fails, and product_identity() is the registered object itself.
TEST(ConfigProductIdentity, SetOnceWithFallback) {
  const ChildOutcome code = run_in_child([] {
    if (zr::registered_product_identity() == nullptr) {
      const zr::ProductIdentity fallback{"wendmark", "Wendmark", "0.0.0"};
      if (zr::product_identity() != fallback) return 1;
      if (!zr::register_product_identity({"wendmark-family", "Wendmark Family", "0.11.0"})) return 2;
    }
    if (zr::register_product_identity({"other", "Other", "9"})) return 3;
    const zr::ProductIdentity* registered = zr::registered_product_identity();
    if (registered == nullptr || registered != &zr::product_identity()) return 4;
    if (registered->application_id != "wendmark-family" || registered->version != "0.11.0") return 5;
    AppConfig config;
    config.vault_path = "/";
    // Called with no product name, it uses the registered one; "/" has no last folder name, so the
    // vault takes the registered name and id.
    migrate_vault_path(config);
    if (config.vaults.at(0).id != "wendmark-family" || config.vaults.at(0).name != "Wendmark Family") return 6;
    return config_file_path().parent_path().filename() == "wendmark-family" ? 0 : 7;
  });
  EXPECT_EQ(code, ChildOutcome::exited(0));
}
