/*
 * Exercises build_person_record end to end: each test feeds a small YAML front matter through
 * read_person_frontmatter and checks the Person and PersonLinks it yields. The build helper
 * prepends a type line and a fixed gedcom_id, so every record carries id "@I1@" and each case
 * writes only the keys it checks. The cases pin down which values are trimmed and which are kept
 * as written, which blank inputs leave a field or event absent, the order in which flat attributes
 * and facts are appended, and which unknown keys survive in extra.
 */
#include <gtest/gtest.h>

#include "person/builder.h"

using namespace zr;
using namespace zr::person;
using yaml::YamlValue;

namespace {

// Prepends the type and gedcom_id lines so each case is valid front matter. On a read failure it
// records a test failure with the reader's error text and returns an empty pair, so the later
// checks fail instead of touching an empty optional.
std::pair<Person, PersonLinks> build(std::string_view text, std::optional<std::string> body = std::nullopt) {
  std::string fm_text = "type: person\ngedcom_id: '@I1@'\n" + std::string(text);
  auto fm = read_person_frontmatter(fm_text);
  EXPECT_TRUE(fm.has_value()) << fm_text << "\n -> " << (fm ? "" : fm.error().text());
  if (!fm) return {};
  return build_person_record(std::move(*fm), std::move(body));
}

// Keeps only the Person, for cases that do not look at links.
Person built(std::string_view text) { return build(text).first; }

using OS = std::optional<std::string>;

}  // namespace

// With nothing but an unknown key, the record holds just the id, that key in extra as a positive
// integer, and the body; no links are produced and nothing is left unresolved.
TEST(PersonBuilder, OnlyIdentity) {
  auto [p, links] = build("custom: 1\n", "Body text\n");
  Person want;
  want.id = "@I1@";
  want.extra.emplace("custom", YamlValue::number(yaml::Number::pos_int(1)));
  want.body = "Body text\n";
  EXPECT_EQ(p, want);
  EXPECT_EQ(links, PersonLinks{});
  EXPECT_TRUE(p.unresolved_links.empty());
}

// Link fields pass into PersonLinks as written, brackets kept: a single string becomes one set of
// one, a flat list one set, and a list of lists one set per inner list, empty sets included. The
// Person's family lists stay empty here.
TEST(PersonBuilder, Links) {
  auto [p, links] = build(
      "parents: [['[[A]]', '[[B]]']]\nadoptive_parents: '[[C]]'\nstep_parents: [D, E]\n"
      "foster_parents: [[F], []]\nmarriages:\n  - spouse: '[[G]]'\n    union: civil\n");
  EXPECT_EQ(links.parents, (ParentSets{{"[[A]]", "[[B]]"}}));
  EXPECT_EQ(links.adoptive_parents, (ParentSets{{"[[C]]"}}));
  EXPECT_EQ(links.step_parents, (ParentSets{{"D", "E"}}));
  EXPECT_EQ(links.foster_parents, (ParentSets{{"F"}, {}}));
  ASSERT_EQ(links.marriages.size(), 1u);
  EXPECT_EQ(links.marriages[0].spouse, "[[G]]");
  EXPECT_TRUE(p.parent_families.empty());
  EXPECT_TRUE(p.own_families.empty());
}

// Each row gives a front matter and the expected birth. A birth exists once a date, a cause or a
// non-blank note is given. Dates keep their spaces, even when blank, while a blank cause or note
// counts as absent; the last row shows birth_date read as the date and a blank born_cause dropped.
TEST(PersonBuilder, BirthAndDeath) {
  struct Case {
    const char* text;
    bool birth;
    OS date;
    OS cause;
    OS note;
  } births[] = {
      {"born: ''\n", true, "", {}, {}},
      {"born: '  '\n", true, "  ", {}, {}},
      {"born: 1850\n", true, "1850", {}, {}},
      {"", false, {}, {}, {}},
      {"born_cause: fever\n", true, {}, "fever", {}},
      {"born_note: '   '\n", false, {}, {}, {}},
      {"born_note: '  kept  '\n", true, {}, {}, "  kept  "},
      {"birth_date: 1 May 1850\nborn_cause: ' '\n", true, "1 May 1850", {}, {}},
  };
  for (const auto& c : births) {
    Person p = built(c.text);
    ASSERT_EQ(p.birth.has_value(), c.birth) << c.text;
    if (!c.birth) continue;
    EXPECT_EQ(p.birth->kind, EventKind::Birth);
    EXPECT_EQ(p.birth->date, c.date) << c.text;
    EXPECT_EQ(p.birth->cause, c.cause) << c.text;
    EXPECT_EQ(p.birth->note, c.note) << c.text;
  }

  // A labelled wiki link splits into the label as place text and the target as id, so
  // [[L12|Kraków]] gives text Kraków and id L12; an empty link [[]] gives no place, and so no
  // death event at all.
  Person placed = built("birthplace: '[[L12|Kraków]]'\ndeathplace: '[[]]'\n");
  ASSERT_TRUE(placed.birth);
  EXPECT_FALSE(placed.birth->date);
  EXPECT_EQ(placed.birth->place, (PlaceRef{"Kraków", "L12"}));
  EXPECT_FALSE(placed.death);

  // deceased: true alone creates an empty death event, false creates none, and a cause or date
  // fills the event that true created.
  EXPECT_EQ(built("deceased: true\n").death, Event::empty(EventKind::Death));
  Event with_cause = Event::empty(EventKind::Death);
  with_cause.cause = "war";
  EXPECT_EQ(built("deceased: true\ndied_cause: war\n").death, with_cause);
  EXPECT_FALSE(built("deceased: false\n").death);
  EXPECT_EQ(built("deceased: true\ndied: 1900\n").death->date, "1900");
}

// A source list alone can create a vital event, but only if at least one citation survives: an
// empty link and an entry without source both drop out, leaving no birth. A certainty of 2 becomes
// quality 2.
TEST(PersonBuilder, VitalCitations) {
  EXPECT_FALSE(built("born_sources: ['[[]]', {page: 3}]\n").birth);
  Person p = built("born_sources: [S3]\ndied: 1900\ndied_sources: [{source: S4, certainty: 2}]\n");
  ASSERT_TRUE(p.birth);
  EXPECT_FALSE(p.birth->date);
  EXPECT_FALSE(p.birth->place);
  ASSERT_EQ(p.birth->citations.size(), 1u);
  EXPECT_EQ(p.birth->citations[0].source, CitationSource::reference("S3"));
  ASSERT_EQ(p.death->citations.size(), 1u);
  EXPECT_EQ(p.death->citations[0].quality, 2);
}

// Flat keys become attributes first, in the order occupation, religion, national origin, with
// values trimmed and the blank education dropped; facts follow in list order. A fact whose kind is
// not an exact attribute word, such as nationality or Occupation, becomes Other labelled with that
// word; a known kind takes the trimmed type as label, kind other takes its type, and facts with a
// missing or blank kind are left out.
TEST(PersonBuilder, FlatAttributesThenFacts) {
  Person p = built(
      "facts:\n"
      "  - {kind: nationality, type: T}\n"
      "  - {kind: Occupation}\n"
      "  - {kind: occupation, type: ' Miller ', value: ' grain ', place: '[[Paris]]',"
      " with: [x], sources: [S1], extra_key: 1}\n"
      "  - {kind: other, type: Hobby}\n"
      "  - {value: no kind}\n"
      "  - {kind: '  '}\n"
      "nationality: Polish\neducation: '  '\nreligion: ' Catholic '\noccupation: smith\n");
  ASSERT_EQ(p.attributes.size(), 7u);
  EXPECT_EQ(p.attributes[0].kind, AttributeKind::Occupation);
  EXPECT_EQ(p.attributes[0].value, "smith");
  EXPECT_EQ(p.attributes[1].kind, AttributeKind::Religion);
  EXPECT_EQ(p.attributes[1].value, "Catholic");
  EXPECT_EQ(p.attributes[2].kind, AttributeKind::NationalOrigin);
  EXPECT_EQ(p.attributes[2].value, "Polish");
  EXPECT_FALSE(p.attributes[2].label);

  EXPECT_EQ(p.attributes[3].kind, AttributeKind::Other);
  EXPECT_EQ(p.attributes[3].label, "nationality");
  EXPECT_EQ(p.attributes[4].kind, AttributeKind::Other);
  EXPECT_EQ(p.attributes[4].label, "Occupation");
  const Attribute& miller = p.attributes[5];
  EXPECT_EQ(miller.kind, AttributeKind::Occupation);
  EXPECT_EQ(miller.label, "Miller");
  EXPECT_EQ(miller.value, "grain");
  EXPECT_EQ(miller.place, (PlaceRef{"Paris", {}}));
  EXPECT_EQ(miller.citations.size(), 1u);
  EXPECT_TRUE(miller.extra.contains("extra_key"));
  EXPECT_EQ(p.attributes[6].kind, AttributeKind::Other);
  EXPECT_EQ(p.attributes[6].label, "Hobby");
}

// Events without a kind are dropped, leaving census and burial, and the blank source is dropped
// while the link label PB is kept. Relations need a kind and a person that resolves to non-blank
// text: empty and heading-only links, blank and missing persons, and the entry using type instead
// of kind all drop out. The link target I12 becomes the person, note and kind are trimmed, and
// since lands in extra.
TEST(PersonBuilder, EventsCitationsRelations) {
  Person p = built(
      "events:\n  - {kind: census, date: 1900}\n  - {date: 1901}\n  - {kind: burial}\n"
      "sources: [S1, '  ', '[[Parish book|PB]]']\n"
      "relations:\n"
      "  - {kind: godparent, person: '[[I12|John]]', note: ' n ', since: 1900}\n"
      "  - {kind: witness, person: '[[]]'}\n"
      "  - {kind: witness, person: '[[#x]]'}\n"
      "  - {kind: witness, person: '  '}\n"
      "  - {kind: witness}\n"
      "  - {type: godparent, person: I3}\n"
      "  - {kind: ' friend ', person: Ann Kos}\n");
  ASSERT_EQ(p.events.size(), 2u);
  EXPECT_EQ(p.events[0].kind, EventKind::Census);
  EXPECT_EQ(p.events[1].kind, EventKind::Burial);
  ASSERT_EQ(p.citations.size(), 2u);
  EXPECT_EQ(p.citations[1].label, "PB");
  ASSERT_EQ(p.relations.size(), 2u);
  EXPECT_EQ(p.relations[0].kind, "godparent");
  EXPECT_EQ(p.relations[0].person, "I12");
  EXPECT_EQ(p.relations[0].note, "n");
  EXPECT_TRUE(p.relations[0].extra.contains("since"));
  EXPECT_EQ(p.relations[1].kind, "friend");
  EXPECT_EQ(p.relations[1].person, "Ann Kos");
}

// The married surname is married_name, or surname when a maiden_name is also given; the birth
// surname is maiden_name, or otherwise a surname not taken as married. The display name is the
// trimmed given name followed by the married surname, else the birth surname, and is absent when
// both parts are.
TEST(PersonBuilder, Surnames) {
  struct Case {
    const char* text;
    OS married;
    OS birth;
    OS display;
  } cases[] = {
      {"given: Anna\nmarried_name: M\nsurname: S\n", "M", "S", "Anna M"},
      {"given: Anna\nsurname: S\nmaiden_name: D\n", "S", "D", "Anna S"},
      {"given: Anna\nsurname: S\n", {}, "S", "Anna S"},
      {"married_name: M\nsurname: S\nmaiden_name: D\n", "M", "D", "M"},
      {"married_name: M\n", "M", {}, "M"},
      {"maiden_name: D\n", {}, "D", "D"},
      {"married_name: '  '\nsurname: ' S '\n", {}, "S", "S"},
      {"given: '  Anna  '\n", {}, {}, "Anna"},
      {"given: '  '\n", {}, {}, {}},
      {"", {}, {}, {}},
  };
  for (const auto& c : cases) {
    Person p = built(c.text);
    EXPECT_EQ(p.married_surname, c.married) << c.text;
    EXPECT_EQ(p.birth_surname, c.birth) << c.text;
    EXPECT_EQ(p.display_name, c.display) << c.text;
  }
  // The other name parts are kept untrimmed, even a blank prefix, while display_name still uses
  // the trimmed given name.
  Person p = built(
      "given: '  Anna  '\nsurname: Kos\nnickname: ' Ania '\nname_prefix: ' '\n"
      "name_suffix: Jr.\nsurname_prefix: von\nrestriction: ' private '\n");
  EXPECT_EQ(p.given_name, "  Anna  ");
  EXPECT_EQ(p.display_name, "Anna Kos");
  EXPECT_EQ(p.nickname, " Ania ");
  EXPECT_EQ(p.name_prefix, " ");
  EXPECT_EQ(p.name_suffix, "Jr.");
  EXPECT_EQ(p.surname_prefix, "von");
  EXPECT_EQ(p.restriction, " private ");
}

// Only the exact lowercase words male and female are recognised; other case, an abbreviation, a
// trailing space or a blank value all give Unknown.
TEST(PersonBuilder, SexWords) {
  struct Case {
    const char* text;
    Sex sex;
  } cases[] = {
      {"sex: male\n", Sex::Male},    {"sex: female\n", Sex::Female},
      {"sex: Male\n", Sex::Unknown}, {"sex: MALE\n", Sex::Unknown},
      {"sex: m\n", Sex::Unknown},    {"sex: 'male '\n", Sex::Unknown},
      {"sex: ''\n", Sex::Unknown},   {"", Sex::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(built(c.text).sex, c.sex) << c.text;
}

// Aliases are trimmed and blanks dropped, numbers kept as text and booleans dropped, while tags
// keep their spaces. A single alias string gives one alias, a lone number none. Known photo-tag
// keys such as type stay out of its extra. Top-level keys match by exact case, so the helper's
// type line is consumed while Type lands in extra.
TEST(PersonBuilder, ListsFlagsAndExtraKeys) {
  Person p = built(
      "aliases: ['  Ann ', ' ', 7, true, Bo]\ntags: [a, ' b ']\nmedia: [m.jpg]\n"
      "research: true\nno_descendants: false\n"
      "photo_tags:\n  - {photo: p.jpg, x: 1, y: 2, w: 3, h: 4, type: face, who: me}\n"
      "Type: kept\nzeta: 1\n");
  EXPECT_EQ(p.aliases, (std::vector<std::string>{"Ann", "7", "Bo"}));
  EXPECT_EQ(p.tags, (std::vector<std::string>{"a", " b "}));
  EXPECT_EQ(p.media, (std::vector<std::string>{"m.jpg"}));
  EXPECT_TRUE(p.research);
  EXPECT_FALSE(p.no_descendants);
  ASSERT_EQ(p.photo_tags.size(), 1u);
  EXPECT_FALSE(p.photo_tags[0].extra.contains("type"));
  EXPECT_TRUE(p.photo_tags[0].extra.contains("who"));
  EXPECT_FALSE(p.extra.contains("type"));
  EXPECT_TRUE(p.extra.contains("Type"));
  EXPECT_TRUE(p.extra.contains("zeta"));
  EXPECT_EQ(built("aliases: '  One alias '\n").aliases, (std::vector<std::string>{"One alias"}));
  EXPECT_TRUE(built("aliases: 1990\n").aliases.empty());
}
