/*
 * Tests reading a research note's front matter, in which no key is required, through the same ok
 * and expect_rejected helpers as the other note tests. It covers text fields kept as written, the
 * log and search entry lists, aliases of earlier items, the error for each bad shape, and the
 * limits on nesting depth and alias expansion that bound the work one note can cause. The last
 * test checks how keys of log and search entries are classed.
 */
#include <gtest/gtest.h>

#include "notes/read_helpers.h"
#include "notes/research.h"

using namespace zr;
using namespace zr::notes;
using yaml::YamlValue;

namespace {

constexpr auto kRead = [](std::string_view text) { return read_research_frontmatter(text); };

ResearchFrontmatter ok(std::string_view text) { return test_support::read_ok(kRead, text); }

void expect_rejected(std::string_view text, std::string_view message) {
  test_support::expect_rejected(kRead, text, message);
}

}  // namespace

// With no required field, an empty text and a text holding only a comment both read as a default
// record; type goes to extra.
TEST(NotesResearch, OnlyType) {
  ResearchFrontmatter want;
  want.extra.emplace("type", YamlValue::string("research"));
  EXPECT_EQ(ok("type: research\n"), want);
  EXPECT_EQ(ok(""), ResearchFrontmatter{});
  EXPECT_EQ(ok("# only a comment\n"), ResearchFrontmatter{});
}

// id fills gedcom_id. Scalars read as written, so the number 12 becomes text and question, a plain
// text, reads the word null as text; ~ leaves the optional conclusion absent. Case-different and
// numeric keys go to extra.
TEST(NotesResearch, Fields) {
  ResearchFrontmatter fm =
      ok("id: Q3\ntitle: 12\nquestion: null\nstatus: solved\n"
         "people: ['[[Anna Kos]]', Jan]\nconclusion: ~\nTitle: x\n5: y\n");
  EXPECT_EQ(fm.gedcom_id, "Q3");
  EXPECT_EQ(fm.title, "12");
  EXPECT_EQ(fm.question, "null");
  EXPECT_EQ(fm.status, "solved");
  EXPECT_EQ(fm.people, (std::vector<std::string>{"[[Anna Kos]]", "Jan"}));
  EXPECT_FALSE(fm.conclusion);
  EXPECT_TRUE(fm.extra.contains("Title"));
  EXPECT_TRUE(fm.extra.contains("5"));

  EXPECT_EQ(ok("title:\n").title, "");
  EXPECT_EQ(ok("conclusion: \"null\"\n").conclusion, "null");
  // Mixed-case NuLL is not a null form and stays text.
  EXPECT_EQ(ok("conclusion: NuLL\n").conclusion, "NuLL");
  // Digits are kept as written, so 1.50 is not reformatted to 1.5, and a boolean status is
  // accepted.
  EXPECT_EQ(ok("question: 1.50\nstatus: true\n").question, "1.50");
  EXPECT_FALSE(ok("conclusion:\n").conclusion);
  EXPECT_TRUE(ok("people:\n").people.empty());
  // aliases is kept as a raw YAML value, so a plain scalar is accepted.
  EXPECT_EQ(ok("aliases: one\n").aliases, YamlValue::string("one"));
}

// An empty item and an empty mapping both give a default entry; a scalar date reads as text; from
// accepts hex; found keeps its brackets; a portal of ~ is text, not absent. Unknown keys go to
// each entry's extra.
TEST(NotesResearch, LogAndSearchEntries) {
  ResearchFrontmatter fm =
      ok("log:\n"
         "  - date: 2020-01-02\n    text: Looked\n    where: archive\n"
         "  -\n"
         "  - {date: 2021}\n"
         "searches:\n"
         "  - portal: ~\n    kinds: [birth, m, 7]\n    from: 0x73A\n    to: -44\n"
         "    found: '[[S12]]'\n    Portal: x\n"
         "  - {}\n"
         "  -\n");
  ASSERT_EQ(fm.log.size(), 3u);
  EXPECT_EQ(fm.log[0].date, "2020-01-02");
  EXPECT_EQ(fm.log[0].text, "Looked");
  EXPECT_TRUE(fm.log[0].extra.contains("where"));
  EXPECT_EQ(fm.log[1], LogFm{});
  EXPECT_EQ(fm.log[2].date, "2021");
  EXPECT_EQ(fm.log[2].text, "");

  ASSERT_EQ(fm.searches.size(), 3u);
  const SearchFm& s = fm.searches[0];
  EXPECT_EQ(s.portal, "~");
  EXPECT_EQ(s.kinds, (std::vector<std::string>{"birth", "m", "7"}));
  EXPECT_EQ(s.from, 1850);
  EXPECT_EQ(s.to, -44);
  EXPECT_EQ(s.found, "[[S12]]");
  EXPECT_TRUE(s.extra.contains("Portal"));
  EXPECT_EQ(fm.searches[1], SearchFm{});
  EXPECT_EQ(fm.searches[2], SearchFm{});

  // found is optional: ~ leaves it absent while '' is present but empty. from and to accept null
  // forms and the i32 minimum.
  EXPECT_FALSE(ok("searches:\n  - found: ~\n    from: ~\n    to:\n").searches[0].found);
  EXPECT_EQ(ok("searches:\n  - found: ''\n").searches[0].found, "");
  EXPECT_EQ(ok("searches:\n  - from: -2147483648\n").searches[0].from, INT32_MIN);
}

// An alias to an anchored item reads as a copy equal to the original.
TEST(NotesResearch, AliasOfAnEarlierItem) {
  ResearchFrontmatter fm = ok("searches:\n  - &s {portal: P, from: 1900}\n  - *s\n");
  ASSERT_EQ(fm.searches.size(), 2u);
  EXPECT_EQ(fm.searches[0], fm.searches[1]);
}

// id and gedcom_id fill one field, so giving both is a duplicate in either order, reported under
// gedcom_id. List fields reject null, empty text, scalars and mappings, and list items must be
// mappings. An unquoted [[...]] is a nested sequence, so it fails as a string. In free-form values
// a local tag fails with an enum message and a repeated nested key is a duplicate; !!null demands
// a null scalar.
TEST(NotesResearch, Rejections) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"id: Q1\ngedcom_id: Q1\n", "duplicate field `gedcom_id`"},
      {"gedcom_id: Q1\nid: Q2\n", "duplicate field `gedcom_id`"},
      {"conclusion: ~\nconclusion: x\n", "duplicate field `conclusion`"},
      {"people: Jan\n", "expected a sequence"},
      {"people: ~\n", "expected a sequence"},
      {"people:\n  - [[Anna Kos]]\n", "expected a string"},
      {"log: ~\n", "expected a sequence"},
      {"log: null\n", "expected a sequence"},
      {"log: ''\n", "expected a sequence"},
      {"log: text\n", "expected a sequence"},
      {"log: {text: a}\n", "expected a sequence"},
      {"log:\n  - text: a\n  - text: b\n  - a bare line\n", "expected struct LogFm"},
      {"log:\n  - ~\n", "expected struct LogFm"},
      {"searches:\n  - [a]\n", "expected struct SearchFm"},
      {"searches:\n  - kinds: birth\n", "expected a sequence"},
      {"searches:\n  - kinds: ~\n", "expected a sequence"},
      {"searches:\n  - from: '1850'\n", "expected i32"},
      {"searches:\n  - from: 1850.5\n", "expected i32"},
      {"searches:\n  - from: 01850\n", "expected i32"},
      {"searches:\n  - from: nULL\n", "expected i32"},
      {"searches:\n  - to: 2147483648\n", "invalid value: integer `2147483648`, expected i32"},
      {"searches:\n  - found: [[S12]]\n", "expected a string"},
      {"searches:\n  - note: a\n    note: b\n", "duplicate field `note`"},
      {"~\n", "expected struct ResearchFrontmatter"},
      {"conclusion: !!null none\n", "expected null"},
      {"other: [a, !mine x]\n", "enum"},
      {"other: {b: {a: 1, a: 2}}\n", "duplicate"},
  };
  for (const auto& c : cases) expect_rejected(c.text, c.message);
}

TEST(NotesResearch, NestingLimit) {
  // The front matter's own mapping counts: 128 levels are read, 129 are not.
  auto nested = [](int sequences) {
    std::string v = "x";
    for (int i = 0; i < sequences; ++i) v = "[" + v + "]";
    return "other: " + v + "\n";
  };
  // nested(127) wraps x in 127 sequences; with the root mapping that is 128 levels, so nested(128)
  // goes one past.
  EXPECT_TRUE(read_research_frontmatter(nested(127)).has_value());
  expect_rejected(nested(128), "recursion limit exceeded");
  // A declared list counts the same way.
  auto in_log = [](int sequences) {
    return "log:\n  - other: " + std::string(sequences, '[') + std::string(sequences, ']') + "\n";
  };
  // Here the root mapping, the log sequence and the entry mapping add three levels, so 125
  // brackets reach 128 and 126 exceed it.
  EXPECT_TRUE(read_research_frontmatter(in_log(125)).has_value());
  expect_rejected(in_log(126), "recursion limit exceeded");
}

// Thirteen anchored lists each repeat the previous one ten times, so fully expanding b11 would
// give 10^13 scalars; the reader has to stop on its repetition limit rather than expand.
TEST(NotesResearch, AliasBomb) {
  std::string text = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  std::string prev = "a";
  for (int i = 0; i < 12; ++i) {
    std::string name = "b" + std::to_string(i);
    text += name + ": &" + name + " [";
    for (int j = 0; j < 10; ++j) text += (j ? ", *" : "*") + prev;
    text += "]\n";
    prev = name;
  }
  expect_rejected(text, "repetition limit exceeded");
}

TEST(NotesResearch, EntryKeyIdentification) {
  using test_support::identify_first_key;
  // Log and search entries have their own identifiers; matching is case-sensitive, note is a
  // search field while year_from is not, and a sequence key is an invalid identifier.
  // visit_search_fm_empty yields a default search entry.
  EXPECT_EQ(identify_first_key("text: a\n", identify_log_fm_key), "text");
  EXPECT_EQ(identify_first_key("Date: a\n", identify_log_fm_key), "other Date");
  EXPECT_EQ(identify_first_key("portal: a\n", identify_search_fm_key), "portal");
  EXPECT_EQ(identify_first_key("note: a\n", identify_search_fm_key), "note");
  EXPECT_EQ(identify_first_key("year_from: a\n", identify_search_fm_key), "other year_from");
  EXPECT_EQ(identify_first_key("[a]: 1\n", identify_search_fm_key),
            "invalid type: sequence, expected field identifier");
  EXPECT_EQ(visit_search_fm_empty(), SearchFm{});
}
