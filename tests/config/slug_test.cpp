#include <gtest/gtest.h>

#include <string>

#include "config/config.h"

using namespace zr::config;

TEST(ConfigSlug, VaultIds) {
  struct C {
    std::string name;
    std::string id;
  };
  const C cases[] = {
      {"Smith Family", "smith-family"},
      {"", "archive"},
      {" .,;!? &() ", "archive"},
      {"  The Smiths & Joneses (1850 - 1900)  ", "the-smiths-joneses-1850-1900"},
      {std::string(60, 'A'), std::string(48, 'a')},
      {" " + std::string(60, 'A'), std::string(47, 'a')},
      {"\xC3\x9C"
       "ber Stra\xC3\x9F"
       "e",
       "\xC3\xBC"
       "ber-stra\xC3\x9F"
       "e"},  // Über Straße
      // Combining accents are not alphanumeric: inside they split, at the end
      // they are trimmed; precomposed letters stay whole.
      {"Jose\xCC\x81 Garci\xCC\x81", "jose-garci"},
      {"Garci\xCC\x81"
       "a",
       "garci-a"},
      {"Jos\xC3\xA9 Garc\xC3\xAD"
       "a",
       "jos\xC3\xA9-garc\xC3\xAD"
       "a"},
      {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x83"},      // ΣΑΣ: no final sigma
      {"\xC4\xB0z", "i\xCC\x87z"},                                   // İ: i and a combining dot
      {"Tree \xE2\x85\xAB \xC2\xB2", "tree-\xE2\x85\xBB-\xC2\xB2"},  // Ⅻ lowers, ² stays
      {"\xE0\xA4\x95\xE0\xA4\xBE", "\xE0\xA4\x95\xE0\xA4\xBE"},      // Devanagari vowel sign is alphabetic
      {"a\xFF"
       "b",
       "a-b"},  // a stray byte is a separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(slugify_vault_name(c.name), c.id);
  }
}

TEST(ConfigSlug, StopsAfterFortySevenBytes) {
  // Two-byte letters: 24 of them make 48 bytes, and reading stops there.
  std::string name;
  for (int k = 0; k < 30; ++k) name += "\xC3\x9C";
  std::string expected;
  for (int k = 0; k < 24; ++k) expected += "\xC3\xBC";
  EXPECT_EQ(slugify_vault_name(name), expected);
  // The hyphen that would follow 47 bytes is never written, so none is trimmed.
  EXPECT_EQ(slugify_vault_name(std::string(47, 'a') + " b"), std::string(47, 'a'));
}

TEST(ConfigSlug, LastPathName) {
  struct C {
    const char* path;
    std::optional<std::string> name;
  };
  const C cases[] = {
      {"C:\\Users\\me\\Smith Family", "Smith Family"},
      {"/home/me/Smith Family/", "Smith Family"},
      {"/home/me/Smith Family/./", "Smith Family"},
      {"C:/mixed\\seps//Tree\\", "Tree"},
      {"relative", "relative"},
      {"C:tree", "tree"},
      {"\\\\server\\share\\Tree", "Tree"},
      {"\\\\?\\C:\\Vaults\\Tree", "Tree"},
      {"", std::nullopt},
      {".", std::nullopt},
      {"./", std::nullopt},
      {"C:", std::nullopt},
      {"C:\\", std::nullopt},
      {"/", std::nullopt},
      {"\\", std::nullopt},
      {"a/..", std::nullopt},
      {"\\\\server\\share", std::nullopt},
      {"\\\\server\\share\\", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(last_path_name(c.path), c.name);
  }
}

TEST(ConfigSlug, MigrateVaultPath) {
  AppConfig config;
  config.vault_path = "D:\\Genealogy\\Smith Family";
  migrate_vault_path(config, "Wendmark Family");
  ASSERT_EQ(config.vaults.size(), 1u);
  EXPECT_EQ(config.vaults[0],
            (VaultEntry{.id = "smith-family", .name = "Smith Family", .path = "D:\\Genealogy\\Smith Family"}));
  EXPECT_EQ(config.vault_path, "D:\\Genealogy\\Smith Family");

  // An existing list wins.
  AppConfig listed;
  listed.vault_path = "/x/Other";
  listed.vaults = config.vaults;
  migrate_vault_path(listed, "Wendmark Family");
  EXPECT_EQ(listed.vaults, config.vaults);

  // No folder name of its own: the product's name.
  AppConfig empty;
  empty.vault_path = "";
  migrate_vault_path(empty, "Wendmark Family");
  ASSERT_EQ(empty.vaults.size(), 1u);
  EXPECT_EQ(empty.vaults[0].id, "wendmark-family");
  EXPECT_EQ(empty.vaults[0].name, "Wendmark Family");
  EXPECT_EQ(empty.vaults[0].path, "");

  AppConfig none;
  migrate_vault_path(none, "Wendmark Family");
  EXPECT_TRUE(none.vaults.empty());
}
