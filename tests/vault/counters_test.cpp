/*
 * Tests the counters file and the code that keeps it. parse_prefixed_id_number reads an identity's
 * number. sync_counters raises the person, source, research and place counters from a tree's
 * identities, its unreadable notes and the place file names. save_counters writes counters.toml
 * through a temporary file, keeping foreign keys, format_version and the file mode. In every case
 * here, an invalid file, or one changed by another program meanwhile, is neither lowered nor
 * replaced with defaults. RandomToml feeds random foreign tables through counters_text and
 * parse_counters to check that they read back equal, and several tests go through load_vault to
 * show which front-matter fields count.
 */
#include "vault/counters.h"
#include "vault/walk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "support/held_folder.h"
#include "support/temp_dir.h"
#include "vault/loader.h"

namespace zr::vault {
namespace {

// The prefix letter may stand bare or be wrapped in one pair of '@'. Only digits may follow, with
// an optional leading '+' and leading zeros. A lowercase or different prefix, a sign of '-', a
// space or a trailing letter all fail. The largest 64-bit unsigned value parses, and one more
// fails.
TEST(VaultCounters, ParsesPrefixedIdentityNumbers) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"I12", 12},
      {"@I12@", 12},
      {"I007", 7},
      {"I+5", 5},
      {"I0", 0},
      {"I", {}},
      {"@I@", {}},
      {"@@", {}},
      {"", {}},
      {"@", {}},
      {"I+", {}},
      {"I-", {}},
      {"I-5", {}},
      {"I5a", {}},
      {"I 5", {}},
      {"@I12", {}},
      {"I12@", {}},
      {"i12", {}},
      {"S12", {}},
      {"I18446744073709551615", 18446744073709551615ull},
      {"I18446744073709551616", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_prefixed_id_number('I', text), want) << text;
}

// A tree with only persons, each keyed and identified by the given text, so sync_counters sees
// these identities and nothing else.
Tree tree_with_persons(std::initializer_list<const char*> ids) {
  Tree t;
  for (const char* id : ids) {
    Person p;
    p.id = id;
    t.persons.emplace(id, p);
  }
  return t;
}

// "@X1@" and "Anna" match no counter's pattern, so nothing is raised and no file is created.
// Later, person 7 would lower the existing 50, so the file is not rewritten and keeps its comment
// byte for byte.
TEST(VaultCounters, NothingWrittenWhenNothingIsRaised) {
  testing::TempDir v;
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"@X1@", "Anna"}));
  EXPECT_FALSE(v.exists("counters.toml"));
  v.write("counters.toml", "person = 50 # kept as written\n");
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"@I7@"}));
  EXPECT_EQ(v.read("counters.toml"), "person = 50 # kept as written\n");
}

// A file written from scratch has the four counters in a fixed order. Person takes the higher of
// I1 and I7, and place takes 17 from the file stem L17 under Places, even in a nested folder and
// with no front matter to read.
TEST(VaultCounters, CreatesFileWithFourCounterLines) {
  testing::TempDir v;
  v.write("Places/Europe/L17.md", "x");
  // The third argument carries the place files; the place counter is taken from their names.
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"@I1@", "I7"}),
                list_markdown_files(v.root() / "Places"));
  EXPECT_EQ(v.read("counters.toml"), "person = 7\nsource = 0\nresearch = 0\nplace = 17\n");
}

// A rewrite puts the four counters first, then format_version, then the other keys in byte order
// (alpha before zeta), with tables last. Comments are lost, and the mode 0640 set below survives
// the replacement.
TEST(VaultCounters, RewriteKeepsOtherKeysAndFormatVersion) {
  testing::TempDir v;
  v.write("counters.toml",
          "# comment\nperson = 5\nzeta = \"kept\"\nformat_version = 2\nplace = 3\n"
          "alpha = [1, 2]\n[window]\nwidth = 3\n");
  ::chmod((v.root() / "counters.toml").c_str(), 0640);
  // Only person is raised (5 to 9); place stays at the 3 it had, and the missing source and
  // research are written as 0.
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"@I9@"}));
  EXPECT_EQ(v.read("counters.toml"),
            "person = 9\nsource = 0\nresearch = 0\nplace = 3\nformat_version = 2\n"
            "alpha = [ 1, 2 ]\nzeta = \"kept\"\n\n[window]\nwidth = 3\n");
  struct stat st {};
  ASSERT_EQ(::stat((v.root() / "counters.toml").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  auto back = load_counters(testing::held_folder(v.root()));
  // file_kept is false when the file read as valid. extra holds zeta, alpha and window, three
  // keys, and format_version is kept apart from them.
  EXPECT_FALSE(back.file_kept);
  EXPECT_EQ(back.counters.person, 9u);
  EXPECT_EQ(back.counters.format_version, 2u);
  EXPECT_EQ(back.counters.extra.size(), 3u);
}

TEST(VaultCounters, InvalidFileIsLeftUntouched) {
  // Rewriting from defaults would lower counters and drop foreign keys.
  std::string deep = "person = 1\n";
  // A dotted key 40000 parts deep, far past the nesting bound the TOML reader enforces.
  for (int i = 0; i < 40000; ++i) deep += "a.";
  deep += "a = 1\n";
  // Each text is unusable as a counters file: a negative or string counter, a repeated key, a
  // fractional or 2^32 format_version, or a broken header. The deep key makes the last one too
  // deep to read.
  for (const std::string& text : {std::string("person = -1\n"), std::string("person = \"7\"\n"),
                                  std::string("person = 1\nperson = 2\n"), std::string("format_version = 1.5\n"),
                                  std::string("[broken\n"), std::string("format_version = 4294967296\n"), deep}) {
    testing::TempDir v;
    v.write("counters.toml", text);
    // file_kept marks the file as one the load could not use; the sync after it must leave its
    // bytes as they were.
    EXPECT_TRUE(load_counters(testing::held_folder(v.root())).file_kept) << text.substr(0, 40);
    sync_counters(testing::held_folder(v.root()), tree_with_persons({"@I9@"}));
    EXPECT_EQ(v.read("counters.toml"), text);
  }
}

// The note's own identity "Anna" raises nothing, so every counter comes from the field under test.
// Wiki links and bare identities both count, with or without `@`, surrounding spaces, an alias or
// an anchor, while a link naming a note ("Grandfather") does not.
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
    // A missing file compares as "", the want of rows that raise nothing.
    EXPECT_EQ(v.exists("counters.toml") ? v.read("counters.toml") : "", c.want);
  }
}

// A file that exists goes through another road than a missing one (it is
// read again before the move): each counter must be raised there on its own.
TEST(VaultCounters, EachCounterOfAnExistingFileIsRaisedOnItsOwn) {
  struct Case {
    const char* path;
    const char* note;
    const char* want;
  };
  // Each row raises a single counter from 3 to 17 while the other three stay at 3, so a path that
  // dropped or reset any one counter would show. Place is raised both by a person's birthplace
  // link and by a place note's file stem.
  const Case cases[] = {
      {"Persons/A.md", "---\ntype: person\ngedcom_id: '@I17@'\n---\n",
       "person = 17\nsource = 3\nresearch = 3\nplace = 3\n"},
      {"Sources/S17.md", "---\ntype: source\ngedcom_id: S17\ntitle: Register\n---\n",
       "person = 3\nsource = 17\nresearch = 3\nplace = 3\n"},
      {"Research/Q17.md", "---\ntype: research\ngedcom_id: Q17\ntitle: Who?\n---\n",
       "person = 3\nsource = 3\nresearch = 17\nplace = 3\n"},
      {"Persons/A.md", "---\ntype: person\ngedcom_id: A\nborn: '1900'\nbirthplace: '[[L17|Town]]'\n---\n",
       "person = 3\nsource = 3\nresearch = 3\nplace = 17\n"},
      {"Places/L17.md", "---\ntype: place\nid: L17\nname: Town\n---\n",
       "person = 3\nsource = 3\nresearch = 3\nplace = 17\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    testing::TempDir v;
    // All four counters start at 3, below the 17 each row brings.
    v.write("counters.toml", "person = 3\nsource = 3\nresearch = 3\nplace = 3\n");
    v.write(c.path, c.note);
    ASSERT_TRUE(load_vault(v.root()));
    EXPECT_EQ(v.read("counters.toml"), c.want);
  }
}

// The person counter takes 13 from the research note's people, above the 12 of the marriage
// event's `with`. Source takes 14 because 'S15 text' is free text. Research takes 4 from the
// note's own '@Q4@', and place takes 2 from the marriage event's place.
TEST(VaultCounters, ReadsFamiliesAndResearchNotesOfALoadedVault) {
  testing::TempDir v;
  v.write("Persons/A.md",
          "---\ntype: person\ngedcom_id: A\nmarriages:\n  - spouse: '[[B]]'\n    sources: [{source: S3}]\n"
          "    events: [{kind: census, with: [I12], place: '[[L2|Here]]'}]\n---\n");
  v.write("Persons/B.md", "---\ntype: person\ngedcom_id: B\n---\n");
  v.write(
      "Research/Why.md",
      "---\ntype: research\ngedcom_id: '@Q4@'\npeople: [I13]\nsearches: [{found: S14}, {found: 'S15 text'}]\n---\n");
  ASSERT_TRUE(load_vault(v.root()));
  EXPECT_EQ(v.read("counters.toml"), "person = 13\nsource = 14\nresearch = 4\nplace = 2\n");
}

// The copy of a shared event that the load drops takes its numbers with it;
// the event it leaves counts as any other.
TEST(VaultCounters, SharedEventCopyThatGoesLeavesNoNumber) {
  // The two census copies agree in kind, date and source. B's copy alone names I90, and since it
  // is the one dropped, person ends at 2, not 90.
  testing::TempDir v;
  v.write("Persons/A.md",
          "---\ntype: person\ngedcom_id: '@I1@'\n"
          "events: [{kind: census, date: '1900', with: ['[[B]]'], sources: [{source: S6}]}]\n---\n");
  v.write("Persons/B.md",
          "---\ntype: person\ngedcom_id: '@I2@'\n"
          "events: [{kind: census, date: '1900', with: ['[[A]]', I90], sources: [{source: S6}]}]\n---\n");
  auto tree = load_vault(v.root());
  ASSERT_TRUE(tree);
  // @I2@ sorts after @I1@, so B's copy is the one removed.
  EXPECT_TRUE(tree->tree.persons.at("@I2@").events.empty());
  EXPECT_EQ(v.read("counters.toml"), "person = 2\nsource = 6\nresearch = 0\nplace = 0\n");
}

// Unreadable notes still count by their file name: Persons/I300.md gives person 300 and "@S5@.md"
// gives source 5, with or without a line. "Q9.txt" raises nothing.
TEST(VaultCounters, UnreadableNotesReserveTheirNumbers) {
  testing::TempDir v;
  Tree t;
  t.unreadable_notes.push_back({"Persons/I300.md", 2, "bad"});
  t.unreadable_notes.push_back({"@S5@.md", std::nullopt, "bad"});
  t.unreadable_notes.push_back({"Q9.txt", std::nullopt, "bad"});
  sync_counters(testing::held_folder(v.root()), t);
  EXPECT_EQ(v.read("counters.toml"), "person = 300\nsource = 5\nresearch = 0\nplace = 0\n");
}

// 9223372036854775808 is one past the largest signed 64-bit integer, which is what a TOML integer
// can hold. The sync fails before writing anything, so the old file stays and the folder still
// holds only that one entry.
TEST(VaultCounters, OutOfRangeCounterFailsBeforeTouchingFiles) {
  testing::TempDir v;
  v.write("counters.toml", "person = 1\n");
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"I9223372036854775808"}));
  EXPECT_EQ(v.read("counters.toml"), "person = 1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.root()), {}), 1);
}

TEST(VaultCounters, SaveLeavesNoTemporaryFile) {
  testing::TempDir v;
  // Lists the names directly in the vault root, so a leftover temporary file would show up.
  const auto names = [&] {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(v.root())) out.insert(e.path().filename().string());
    return out;
  };
  // A file by a name a temporary file once had is somebody else's: neither
  // written through nor removed.
  const std::string stale = "counters.toml." + std::to_string(::getpid()) + ".tmp";
  v.write("elsewhere", "precious");
  // The stale name is a symlink to "elsewhere". Writing through it would change "precious", and
  // removing it would drop the link.
  ASSERT_EQ(::symlink((v.root() / "elsewhere").c_str(), (v.root() / stale).c_str()), 0);
  Counters c;
  c.person = 4;
  ASSERT_TRUE(save_counters(c, testing::held_folder(v.root())));
  EXPECT_EQ(v.read("elsewhere"), "precious");
  EXPECT_EQ(v.read("counters.toml"), "person = 4\nsource = 0\nresearch = 0\nplace = 0\n");
  // The stale link is still there and nothing new was added.
  EXPECT_EQ(names(), (std::set<std::string>{"counters.toml", "elsewhere", stale}));

  // A target that cannot be replaced: the save fails and leaves nothing.
  std::filesystem::remove(v.root() / "counters.toml");
  // counters.toml is now a non-empty folder, which a rename of a file cannot replace.
  v.write("counters.toml/inside", "x");
  c.person = 8;
  EXPECT_FALSE(save_counters(c, testing::held_folder(v.root())));
  EXPECT_EQ(v.read("counters.toml/inside"), "x");
  // The failed save left no temporary file behind.
  EXPECT_EQ(names(), (std::set<std::string>{"counters.toml", "elsewhere", stale}));

  // A counters.toml that is a link is replaced by the file: what the link
  // points to stays as it was.
  std::filesystem::remove_all(v.root() / "counters.toml");
  v.write("kept/counters.toml", "person = 1\n");
  // A relative link inside the vault, pointing at a file in the kept folder.
  std::filesystem::create_symlink("kept/counters.toml", v.root() / "counters.toml");
  ASSERT_TRUE(save_counters(c, testing::held_folder(v.root())));
  EXPECT_FALSE(std::filesystem::is_symlink(v.root() / "counters.toml"));
  EXPECT_EQ(v.read("counters.toml"), "person = 8\nsource = 0\nresearch = 0\nplace = 0\n");
  EXPECT_EQ(v.read("kept/counters.toml"), "person = 1\n");
  // Only the one file is in kept, so nothing was written next to the link's target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.root() / "kept"), {}), 1);
  EXPECT_EQ(names(), (std::set<std::string>{"counters.toml", "elsewhere", "kept", stale}));
}

// Keys and values another program may keep in the file, drawn at random.
class RandomToml {
 public:
  // A fixed seed, so every run draws the same tables.
  explicit RandomToml(std::uint32_t seed) : rng_(seed) {}

  // Joins zero to six pieces, so keys and strings may be empty or may hold quotes, backslashes,
  // newlines, control bytes, multi-byte UTF-8, text that looks like an escape, or the word
  // "person".
  std::string text() {
    static const char* const pieces[] = {"a",
                                         "Z",
                                         "0",
                                         "_",
                                         "-",
                                         " ",
                                         ".",
                                         "'",
                                         "\"",
                                         "\\",
                                         "\n",
                                         "\r",
                                         "\t",
                                         "'''",
                                         "\"\"\"",
                                         "#",
                                         "=",
                                         "[",
                                         "]",
                                         "\x01",
                                         "\x7f",
                                         "\xc3\xa9",
                                         "\xe2\x80\xa8",
                                         "\xf0\x9f\x8c\xb3",
                                         "\\u0041",
                                         "person"};
    std::string s;
    // pick includes both ends, hence the size minus one as the last index.
    for (int n = pick(0, 6); n > 0; --n) s += pieces[pick(0, std::size(pieces) - 1)];
    return s;
  }

  // A value of any kind; tables and arrays while `depth` allows.
  void put(toml::table& t, const std::string& key, int depth) {
    // At depth 0 only cases 0 to 6, the scalars, can come up, which ends the recursion. Above it,
    // 7 is an array of values, 8 a table, and the default an array of tables.
    switch (pick(0, depth > 0 ? 9 : 6)) {
      case 0: t.insert_or_assign(key, text()); break;
      // Two 32-bit draws joined into 64 bits and cast to signed, so the whole int64 range,
      // negatives included, can come up.
      case 1: t.insert_or_assign(key, static_cast<std::int64_t>((std::uint64_t{rng_()} << 32) | rng_())); break;
      case 2: t.insert_or_assign(key, number()); break;
      case 3: t.insert_or_assign(key, pick(0, 1) == 1); break;
      case 4: t.insert_or_assign(key, date()); break;
      case 5: t.insert_or_assign(key, time()); break;
      case 6: {
        toml::date_time dt{date(), time()};
        // An offset of up to 1439 minutes either way, given all in the minutes field.
        if (pick(0, 1) == 1) dt.offset = toml::time_offset{0, static_cast<std::int16_t>(pick(-1439, 1439))};
        t.insert_or_assign(key, dt);
        break;
      }
      case 7: {
        toml::array a;
        for (int n = pick(0, 3); n > 0; --n) {
          // Each element is made by put under the key "x" of a throwaway table and moved out, so
          // arrays may mix kinds and nest one level less.
          toml::table holder;
          put(holder, "x", depth - 1);
          a.push_back(std::move(*holder.get("x")));
        }
        t.insert_or_assign(key, std::move(a));
        break;
      }
      case 8: t.insert_or_assign(key, table(depth - 1)); break;
      // One to three tables, never an empty array, so the value is an array of tables.
      default: {
        toml::array a;
        for (int n = pick(1, 3); n > 0; --n) a.push_back(table(depth - 1));
        t.insert_or_assign(key, std::move(a));
      }
    }
  }

  toml::table table(int depth) {
    toml::table t;
    // A key drawn twice just overwrites the first through insert_or_assign, so a table has at most
    // four keys.
    for (int n = pick(0, 4); n > 0; --n) put(t, text(), depth);
    return t;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double number() {
    static const double special[] = {0.0,
                                     -0.0,
                                     1.0,
                                     0.1,
                                     1e300,
                                     5e-324,
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN()};
    if (pick(0, 1) == 0) return special[pick(0, std::size(special) - 1)];
    // A random 64-bit pattern read as a double, so subnormals, infinities and NaNs come up as well
    // as ordinary values.
    return std::bit_cast<double>((std::uint64_t{rng_()} << 32) | rng_());
  }
  toml::date date() {
    // The day goes up to 28 only, so every month is valid.
    return toml::date{static_cast<std::uint16_t>(pick(1, 9999)), static_cast<std::uint8_t>(pick(1, 12)),
                      static_cast<std::uint8_t>(pick(1, 28))};
  }
  toml::time time() {
    return toml::time{static_cast<std::uint8_t>(pick(0, 23)), static_cast<std::uint8_t>(pick(0, 59)),
                      static_cast<std::uint8_t>(pick(0, 59)),
                      static_cast<std::uint32_t>(pick(0, 2) == 0 ? 0 : pick(0, 999999999))};
  }

  std::mt19937 rng_;
};

// Runs 300 random Counters through counters_text and parse_counters. Each run has person a
// multiple of 7, format_version 0 to 2, and extra a random table up to three levels deep. The text
// must read back to Counters equal in every field.
TEST(VaultCounters, RewriteKeepsEveryKeyAndValueItIsGiven) {
  RandomToml random(20240611);
  for (int i = 0; i < 300; ++i) {
    Counters c;
    c.person = static_cast<std::uint64_t>(i) * 7;
    c.format_version = static_cast<std::uint32_t>(i % 3);
    c.extra = random.table(3);
    // The counters' own key names are removed from extra: counters_text refuses to write such a
    // key twice (see TextThatWouldNotReadBackLeavesTheOldFile).
    for (const char* own : {"person", "source", "research", "place", "format_version"}) c.extra.erase(own);
    std::ostringstream shown;
    // The extra table is printed into the trace, so a failure shows the input that caused it.
    shown << c.extra;
    SCOPED_TRACE(shown.str());
    auto text = counters_text(c);
    ASSERT_TRUE(text) << text.error().message;
    auto back = parse_counters(*text);
    ASSERT_TRUE(back) << *text;
    EXPECT_EQ(*back, c) << *text;
  }
}

// The five foreign keys need quoting or hold multi-line strings with ''' or a leading newline.
// After the sync, the file must still read as valid, with the same extra.
TEST(VaultCounters, KeysAndStringsThatOnceBrokeTheFile) {
  testing::TempDir v;
  const std::string kept =
      "\"it's\" = 1\n\"two\\nlines\" = 2\n\"tab\\t\" = 3\nquotes = \"\"\"a'''\nb\"\"\"\n"
      "lead = \"\"\"\n\n\\nx\"\"\"\n";
  v.write("counters.toml", "person = 1\n" + kept);
  const Counters before = load_counters(testing::held_folder(v.root())).counters;
  ASSERT_EQ(before.extra.size(), 5u);
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"@I9@"}));
  auto after = load_counters(testing::held_folder(v.root()));
  ASSERT_FALSE(after.file_kept) << v.read("counters.toml");
  EXPECT_EQ(after.counters.person, 9u);
  EXPECT_EQ(after.counters.extra, before.extra) << v.read("counters.toml");
}

// A table read from a long dotted key would nest too deep as [sections].
TEST(VaultCounters, DeepTableIsWrittenInline) {
  testing::TempDir v;
  // A key of 99 parts: "k" and 98 more ".k".
  std::string key = "k";
  for (int i = 0; i < 98; ++i) key += ".k";
  // The key reads as a table nested 98 deep. Written as [section] headers, where each part counts
  // twice toward the bound of 100, it would not read back, so the writer uses inline tables.
  v.write("counters.toml", "person = 1\n" + key + " = 1.5\n");
  const Counters before = load_counters(testing::held_folder(v.root())).counters;
  ASSERT_EQ(before.extra.size(), 1u);
  sync_counters(testing::held_folder(v.root()), tree_with_persons({"@I9@"}));
  const std::string text = v.read("counters.toml");
  EXPECT_TRUE(text.starts_with("person = 9\nsource = 0\nresearch = 0\nplace = 0\nk = { k = { k = ")) << text;
  auto after = load_counters(testing::held_folder(v.root()));
  EXPECT_FALSE(after.file_kept);
  EXPECT_EQ(after.counters.extra, before.extra);
}

TEST(VaultCounters, TextThatWouldNotReadBackLeavesTheOldFile) {
  testing::TempDir v;
  v.write("counters.toml", "person = 1\n");
  Counters c;
  c.person = 5;
  c.extra.insert("person", 7);  // would be a second person key
  // counters_text refuses the text itself, so save_counters fails before it touches the file, and
  // no temporary file is left.
  EXPECT_FALSE(counters_text(c));
  EXPECT_FALSE(save_counters(c, testing::held_folder(v.root())));
  EXPECT_EQ(v.read("counters.toml"), "person = 1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.root()), {}), 1);
}

// Another program writes the file between our reading and our rename.
TEST(VaultCounters, ConcurrentWriterKeepsItsHigherCountersAndKeys) {
  struct Case {
    const char* meanwhile;  // what the other program wrote
    const char* want;       // the file after our save
    bool saved;             // whether the save reports success
  };
  // The merge takes the higher of each counter. Person 5000 beats our 2156, our source 3 beats the
  // other program's 1, and the foreign colour key is kept.
  const Case cases[] = {
      {"person = 5000\nsource = 1\ncolour = \"red\"\n",
       "person = 5000\nsource = 3\nresearch = 0\nplace = 0\ncolour = \"red\"\n", true},
      // Every counter already as high: the other program's file stays as it wrote it.
      {"person = 5000\nsource = 30 # mine\n", "person = 5000\nsource = 30 # mine\n", true},
      // Invalid now: not ours to replace.
      {"person = 5000\nperson = 1\n", "person = 5000\nperson = 1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    testing::TempDir v;
    v.write("counters.toml", "person = 1\n");
    // The file is read first; the counters are then raised in memory only.
    CountersRead read = load_counters(testing::held_folder(v.root()));
    read.counters.person = 2156;
    read.counters.source = 3;
    // The other program's write lands between our read and our save.
    v.write("counters.toml", c.meanwhile);
    EXPECT_EQ(save_counters(read.counters, testing::held_folder(v.root())).has_value(), c.saved);
    EXPECT_EQ(v.read("counters.toml"), c.want);
    // In every case only counters.toml remains, so no temporary file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(v.root()), {}), 1);
  }
}

}  // namespace
}  // namespace zr::vault
