/*
 * Tests reading a source note's front matter, where title is the one required field, through the
 * shared ok and expect_rejected helpers. It checks scalars kept as text, optional texts left
 * absent by null forms, identity read from either id or gedcom_id, list and raw-value fields,
 * extra keys held in key order, the rejection for each bad shape, and that the reader takes a
 * single document.
 */
#include <gtest/gtest.h>

#include "notes/read_helpers.h"
#include "notes/source.h"

using namespace zr;
using namespace zr::notes;
using yaml::YamlValue;

namespace {

constexpr auto kRead = [](std::string_view text) { return read_source_frontmatter(text); };

SourceFrontmatter ok(std::string_view text) { return test_support::read_ok(kRead, text); }

void expect_rejected(std::string_view text, std::string_view message) {
  test_support::expect_rejected(kRead, text, message);
}

}  // namespace

TEST(NotesSource, OnlyTypeAndTitle) {
  SourceFrontmatter fm = ok("type: source\ntitle: Parish register\n");
  SourceFrontmatter want;
  want.title = "Parish register";
  want.extra.emplace("type", YamlValue::string("source"));
  EXPECT_EQ(fm, want);
}

// Scalars are read as written text, keeping leading zeros and booleans; for optional texts ~, an
// empty value and null in lower or capitalized form leave the field absent, while a quoted "null"
// stays text.
TEST(NotesSource, TextsAsWritten) {
  SourceFrontmatter fm =
      ok("title: 12\ncall_number: 007\nurl: true\npublication: \" \"\n"
         "author: \"null\"\nrepository: ~\ncategory:\nabbreviation: null\ntext: Null\n");
  EXPECT_EQ(fm.title, "12");
  EXPECT_EQ(fm.call_number, "007");
  EXPECT_EQ(fm.url, "true");
  EXPECT_EQ(fm.publication, " ");
  EXPECT_EQ(fm.author, "null");
  EXPECT_FALSE(fm.repository);
  EXPECT_FALSE(fm.category);
  EXPECT_FALSE(fm.abbreviation);
  EXPECT_FALSE(fm.text);

  // title is required rather than optional, so ~ and null read as their text and an empty value as
  // "".
  EXPECT_EQ(ok("title:\n").title, "");
  EXPECT_EQ(ok("title: ~\n").title, "~");
  EXPECT_EQ(ok("title: null\n").title, "null");
  EXPECT_EQ(ok("title: \"  Parish  \"\n").title, "  Parish  ");
}

// Either key fills gedcom_id; with neither it is empty.
TEST(NotesSource, IdentityUnderEitherKey) {
  EXPECT_EQ(ok("title: t\nid: S12\n").gedcom_id, "S12");
  EXPECT_EQ(ok("gedcom_id: S7\ntitle: t\n").gedcom_id, "S7");
  EXPECT_EQ(ok("title: t\n").gedcom_id, "");
}

// media needs a sequence whose scalars read as text; aliases keeps the raw value, so a scalar, a
// sequence or a tagged value is accepted and ~ leaves it absent.
TEST(NotesSource, MediaAndAliases) {
  EXPECT_TRUE(ok("title: t\nmedia:\n").media.empty());
  EXPECT_EQ(ok("title: t\nmedia: [scan1.jpg, 2]\n").media, (std::vector<std::string>{"scan1.jpg", "2"}));
  EXPECT_EQ(ok("title: t\naliases: PR\n").aliases, YamlValue::string("PR"));
  auto seq = ok("title: t\naliases: [a, b]\n").aliases;
  ASSERT_TRUE(seq && seq->is_sequence());
  EXPECT_EQ(seq->as_sequence().size(), 2u);
  EXPECT_FALSE(ok("title: t\naliases: ~\n").aliases);
  // A local tag under a raw-value key is kept as a tagged value.
  auto tagged = ok("title: t\naliases: !mine x\n").aliases;
  ASSERT_TRUE(tagged);
  EXPECT_TRUE(tagged->is_tagged());
}

TEST(NotesSource, ExtraKeys) {
  // Extra keys sit in key order, so 2020 comes first, and a repeated extra key keeps its last
  // value, here the integer 2.
  SourceFrontmatter fm = ok("title: t\nTitle: other\n2020: y\nnested: {a: 1, b: [x]}\nrep: 1\nrep: 2\n");
  ASSERT_EQ(fm.extra.size(), 4u);
  EXPECT_EQ(fm.extra.begin()->first, "2020");
  EXPECT_EQ(fm.extra.at("Title"), YamlValue::string("other"));
  EXPECT_TRUE(fm.extra.at("nested").is_mapping());
  EXPECT_EQ(fm.extra.at("rep"), YamlValue::number(yaml::Number::pos_int(2)));
  // The same keys in another order give the same record.
  EXPECT_EQ(ok("title: a\nauthor: b\nmedia: [m]\n"), ok("media: [m]\nauthor: b\ntitle: a\n"));
}

// Both id spellings clash in either order, a null or sequence document is not a struct, and a
// sequence key is no field identifier.
TEST(NotesSource, Rejections) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"type: source\n", "missing field `title`"},
      {"type: source\nTitle: Parish\n", "missing field `title`"},
      {"", "missing field `title`"},
      {"gedcom_id: S12\nid: S12\ntitle: t\n", "duplicate field `gedcom_id`"},
      {"id: S12\ngedcom_id: S12\ntitle: t\n", "duplicate field `gedcom_id`"},
      {"title: t\nauthor: ~\nauthor: x\n", "duplicate field `author`"},
      {"title: t\nmedia: ~\n", "expected a sequence"},
      {"title: t\nmedia: scan.jpg\n", "expected a sequence"},
      {"title: t\nmedia: [[a]]\n", "expected a string"},
      {"title: t\nauthor: [a]\n", "expected a string"},
      {"title: [a]\n", "expected a string"},
      {"~\n", "expected struct SourceFrontmatter"},
      {"- title\n", "expected struct SourceFrontmatter"},
      {"title: t\n[a, b]: x\n", "expected field identifier"},
      {"title: t\nother: !mine x\n", "enum"},
      {"title: t\nother: {a: 1, a: 2}\n", "duplicate"},
  };
  for (const auto& c : cases) expect_rejected(c.text, c.message);
}

TEST(NotesSource, DocumentRules) {
  // A second document or a syntax error after the last key rejects the note.
  EXPECT_FALSE(read_source_frontmatter("title: t\n...\n---\ntitle: u\n").has_value());
  EXPECT_FALSE(read_source_frontmatter("title: t\nauthor: [a\n").has_value());
  // An alias with no matching anchor rejects the note.
  EXPECT_FALSE(read_source_frontmatter("title: *nowhere\n").has_value());
}
