#include "vault/counters.h"
#include "vault/walk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "vault/loader.h"

namespace zr::vault {
namespace {

TEST(VaultCounters, ParsesPrefixedIdentityNumbers) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"I12", 12}, {"@I12@", 12}, {"I007", 7}, {"I+5", 5}, {"I0", 0},
      {"I", {}}, {"@I@", {}}, {"@@", {}}, {"", {}}, {"@", {}},
      {"I+", {}}, {"I-", {}}, {"I-5", {}}, {"I5a", {}}, {"I 5", {}},
      {"@I12", {}}, {"I12@", {}}, {"i12", {}}, {"S12", {}},
      {"I18446744073709551615", 18446744073709551615ull}, {"I18446744073709551616", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_prefixed_id_number('I', text), want) << text;
}

Tree tree_with_persons(std::initializer_list<const char*> ids) {
  Tree t;
  for (const char* id : ids) {
    Person p;
    p.id = id;
    t.persons.emplace(id, p);
  }
  return t;
}

TEST(VaultCounters, NothingWrittenWhenNothingIsRaised) {
  testing::TempDir v;
  sync_counters(v.root(), tree_with_persons({"@X1@", "Anna"}));
  EXPECT_FALSE(v.exists("counters.toml"));
  v.write("counters.toml", "person = 50 # kept as written\n");
  sync_counters(v.root(), tree_with_persons({"@I7@"}));
  EXPECT_EQ(v.read("counters.toml"), "person = 50 # kept as written\n");
}

TEST(VaultCounters, CreatesFileWithFourCounterLines) {
  testing::TempDir v;
  v.write("Places/Europe/L17.md", "x");
  sync_counters(v.root(), tree_with_persons({"@I1@", "I7"}), list_markdown_files(v.root() / "Places"));
  EXPECT_EQ(v.read("counters.toml"), "person = 7\nsource = 0\nresearch = 0\nplace = 17\n");
}

TEST(VaultCounters, RewriteKeepsOtherKeysAndFormatVersion) {
  testing::TempDir v;
  v.write("counters.toml",
          "# comment\nperson = 5\nzeta = \"kept\"\nformat_version = 2\nplace = 3\n"
          "alpha = [1, 2]\n[window]\nwidth = 3\n");
  ::chmod((v.root() / "counters.toml").c_str(), 0640);
  sync_counters(v.root(), tree_with_persons({"@I9@"}));
  EXPECT_EQ(v.read("counters.toml"),
            "person = 9\nsource = 0\nresearch = 0\nplace = 3\nformat_version = 2\n"
            "alpha = [ 1, 2 ]\nzeta = 'kept'\n\n[window]\nwidth = 3\n");
  struct stat st {};
  ASSERT_EQ(::stat((v.root() / "counters.toml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  auto back = load_counters(v.root());
  EXPECT_FALSE(back.file_kept);
  EXPECT_EQ(back.counters.person, 9u);
  EXPECT_EQ(back.counters.format_version, 2u);
  EXPECT_EQ(back.counters.extra.size(), 3u);
}

TEST(VaultCounters, InvalidFileIsLeftUntouched) {
  // Rewriting from defaults would lower counters and drop foreign keys.
  for (const char* text : {"person = -1\n", "person = \"7\"\n", "person = 1\nperson = 2\n", "format_version = 1.5\n",
                           "[broken\n", "format_version = 4294967296\n"}) {
    testing::TempDir v;
    v.write("counters.toml", text);
    EXPECT_TRUE(load_counters(v.root()).file_kept) << text;
    sync_counters(v.root(), tree_with_persons({"@I9@"}));
    EXPECT_EQ(v.read("counters.toml"), text);
  }
}

TEST(VaultCounters, ReadsEveryPlaceANumberCanStandInALoadedVault) {
  // Each row: one note's front matter (after type and gedcom_id) and the
  // counters file the load leaves; "" when nothing is raised.
  struct Case {
    const char* yaml;
    const char* want;
  };
  const Case cases[] = {
      {"parents: [[\"[[I44|Grandfather]]\"]]\n", "person = 44\nsource = 0\nresearch = 0\nplace = 0\n"},
      {"adoptive_parents: [[\" I45 \"]]\n", "person = 45\nsource = 0\nresearch = 0\nplace = 0\n"},
      {"parents: [[\"[[Grandfather]]\"]]\n", ""},
      {"marriages:\n  - spouse: '[[ @I61@ ]]'\n", "person = 61\nsource = 0\nresearch = 0\nplace = 0\n"},
      // The `with` entries of a marriage entry kept on its person are not read.
      {"marriages:\n  - spouse: Nobody\n    events: [{kind: census, with: [I80]}]\n", ""},
      {"marriages:\n  - spouse: Nobody\n    events: [{kind: census, place: '[[L9|Town]]', sources: [{source: S8}]}]\n",
       "person = 0\nsource = 8\nresearch = 0\nplace = 9\n"},
      {"events: [{kind: census, with: ['[[I70|Uncle]]']}]\n", "person = 70\nsource = 0\nresearch = 0\nplace = 0\n"},
      {"relations: [{kind: friend, person: I71}]\n", "person = 71\nsource = 0\nresearch = 0\nplace = 0\n"},
      {"sources: [{source: '[[S30]]'}]\n", "person = 0\nsource = 30\nresearch = 0\nplace = 0\n"},
      // A free text is not read, even when it begins like an identity.
      {"sources: [{source: 'S31 and more'}]\n", ""},
      {"born: '1900'\nbirthplace: '[[L4|Town]]'\nborn_sources: [{source: S5}]\n",
       "person = 0\nsource = 5\nresearch = 0\nplace = 4\n"},
      {"facts: [{kind: occupation, value: miller, place: '[[L6|Mill]]', sources: [{source: S7}]}]\n",
       "person = 0\nsource = 7\nresearch = 0\nplace = 6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    testing::TempDir v;
    v.write("Persons/Anna.md", fmt::format("---\ntype: person\ngedcom_id: Anna\n{}---\n", c.yaml));
    ASSERT_TRUE(load_vault(v.root()));
    EXPECT_EQ(v.exists("counters.toml") ? v.read("counters.toml") : "", c.want);
  }
}

TEST(VaultCounters, ReadsFamiliesAndResearchNotesOfALoadedVault) {
  testing::TempDir v;
  v.write("Persons/A.md",
          "---\ntype: person\ngedcom_id: A\nmarriages:\n  - spouse: '[[B]]'\n    sources: [{source: S3}]\n"
          "    events: [{kind: census, with: [I12], place: '[[L2|Here]]'}]\n---\n");
  v.write("Persons/B.md", "---\ntype: person\ngedcom_id: B\n---\n");
  v.write("Research/Why.md",
          "---\ntype: research\ngedcom_id: '@Q4@'\npeople: [I13]\nsearches: [{found: S14}, {found: 'S15 text'}]\n---\n");
  ASSERT_TRUE(load_vault(v.root()));
  EXPECT_EQ(v.read("counters.toml"), "person = 13\nsource = 14\nresearch = 4\nplace = 2\n");
}

TEST(VaultCounters, UnreadableNotesReserveTheirNumbers) {
  testing::TempDir v;
  Tree t;
  t.unreadable_notes.push_back({"Persons/I300.md", 2, "bad"});
  t.unreadable_notes.push_back({"@S5@.md", std::nullopt, "bad"});
  t.unreadable_notes.push_back({"Q9.txt", std::nullopt, "bad"});
  sync_counters(v.root(), t);
  EXPECT_EQ(v.read("counters.toml"), "person = 300\nsource = 5\nresearch = 0\nplace = 0\n");
}

TEST(VaultCounters, OutOfRangeCounterFailsBeforeTouchingFiles) {
  testing::TempDir v;
  v.write("counters.toml", "person = 1\n");
  sync_counters(v.root(), tree_with_persons({"I9223372036854775808"}));
  EXPECT_EQ(v.read("counters.toml"), "person = 1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.root()), {}), 1);
}

TEST(VaultCounters, TemporaryFileIsExclusiveAndCleanedUp) {
  testing::TempDir v;
  auto temp = v.root() / ("counters.toml." + std::to_string(::getpid()) + ".tmp");
  // A stale temporary file that is a link must not be written through.
  v.write("elsewhere", "precious");
  ASSERT_EQ(::symlink((v.root() / "elsewhere").c_str(), temp.c_str()), 0);
  Counters c;
  c.person = 4;
  ASSERT_TRUE(save_counters(c, v.root()));
  EXPECT_EQ(v.read("elsewhere"), "precious");
  EXPECT_EQ(v.read("counters.toml"), "person = 4\nsource = 0\nresearch = 0\nplace = 0\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));

  // A target that cannot be replaced: the move fails and the temporary file goes.
  std::filesystem::remove(v.root() / "counters.toml");
  v.write("counters.toml/inside", "x");
  c.person = 8;
  EXPECT_FALSE(save_counters(c, v.root()));
  EXPECT_EQ(v.read("counters.toml/inside"), "x");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
}

}  // namespace
}  // namespace zr::vault
