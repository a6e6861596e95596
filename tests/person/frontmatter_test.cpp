// The person front matter as written: alternative keys, the required key,
// value forms, extra keys and the error texts.
#include "person/frontmatter.h"
#include "notes/read_helpers.h"
#include "yaml/document.h"

#include <gtest/gtest.h>

#include <string>

using zr::person::PersonFrontmatter;
using zr::person::read_person_frontmatter;
using zr::yaml::YamlValue;

namespace {

const std::string kId = "gedcom_id: I1\n";

// Reads text that must succeed. A failure is recorded with the text and its error, and a default
// PersonFrontmatter is returned so the caller's field checks still run instead of dereferencing an
// empty result.
PersonFrontmatter ok(const std::string& text) {
  auto r = read_person_frontmatter(text);
  EXPECT_TRUE(r) << text << "\n=> " << (r ? "" : r.error().text());
  return r ? *r : PersonFrontmatter{};
}

// Returns the error text, or "ok" on success, so each case compares one string whatever the
// outcome.
std::string err(const std::string& text) {
  auto r = read_person_frontmatter(text);
  return r ? "ok" : r.error().text();
}

// Flattens the extra keys into "key=value;" pairs in the map's iteration order, with values
// through debug_string, so one comparison checks keys, values and order. ExtraKeys shows that the
// order is key byte order: "Alpha" ('A'), then "_x" ('_'), then "zeta" ('z').
std::string extra_keys(const PersonFrontmatter& p) {
  std::string out;
  for (const auto& [k, v] : p.extra) out += k + "=" + zr::yaml::debug_string(v) + ";";
  return out;
}

// Builds a flow sequence nested levels deep from that many opening brackets and then as many
// closing ones; for example, nested(2) is "[[]]".
std::string nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "[";
  for (int i = 0; i < levels; ++i) s += "]";
  return s;
}

}  // namespace

// id is an alternative spelling of gedcom_id, and the value is kept as written text: an empty
// value gives "", "~" stays "~" instead of null, and 12 becomes "12".
TEST(PersonFrontmatter, RequiredAndAlternativeKeys) {
  EXPECT_EQ(ok("id: I12\n").gedcom_id, "I12");
  EXPECT_EQ(ok("gedcom_id:\n").gedcom_id, "");
  EXPECT_EQ(ok("gedcom_id: ~\n").gedcom_id, "~");
  EXPECT_EQ(ok("gedcom_id: 12\n").gedcom_id, "12");

  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"id: I1\ngedcom_id: I2\n", "duplicate field `gedcom_id`"},
      {"gedcom_id: I2\nid: I1\n", "duplicate field `gedcom_id`"},
      {"gedcom_id: I1\nborn: 1\nbirth_date: 2\n", "duplicate field `born`"},
      {"gedcom_id: I1\nbirth_place: a\nborn_place: b\n", "duplicate field `birthplace`"},
      {"gedcom_id: I1\nbirthplace: ~\nbirth_place: b\n", "duplicate field `birthplace`"},
      {"gedcom_id: I1\ndeath_place: a\ndied_place: b\n", "duplicate field `deathplace`"},
      {"gedcom_id: I1\ndied: a\ndeath_date: b\n", "duplicate field `died`"},
      {"gedcom_id: I1\nsex: a\n!t sex: b\n", "duplicate field `sex`"},
      {"given: Ann\n", "missing field `gedcom_id`"},
      {"", "missing field `gedcom_id`"},
      {"# nothing but a comment\n", "missing field `gedcom_id` at line 2 column 1"},
      {"  given: Ann\n", "missing field `gedcom_id` at line 1 column 3"},
      // A value of the wrong form, or a repeated key, is reported first.
      {"given: [a]\n", "given: invalid type: sequence, expected a string at line 1 column 8"},
      {"sex: a\nsex: b\n", "duplicate field `sex`"},
  };
  // These texts are read without kId, so the missing-key cases can leave the key out; positions
  // are compared exactly, and the streamed text names the failing case.
  for (const auto& c : cases) EXPECT_EQ(err(c.text), c.error) << c.text;
}

// Text fields keep the scalar's source text instead of its typed YAML reading: true stays "true",
// the quoted 'null' is "null", the block scalar keeps its trailing newline as "Dr\n", and the
// quoted blank "  " is not trimmed.
TEST(PersonFrontmatter, TextsAsWritten) {
  auto p = ok(kId +
              "born: 1850\ndied: 1850-01-02\ngiven: true\nsurname: '  '\nnickname: 'null'\n"
              "maiden_name: \"\"\nmarried_name: !!str 7\nname_prefix: |\n  Dr\n");
  EXPECT_EQ(p.born, "1850");
  EXPECT_EQ(p.died, "1850-01-02");
  EXPECT_EQ(p.given, "true");
  EXPECT_EQ(p.surname, "  ");
  EXPECT_EQ(p.nickname, "null");
  EXPECT_EQ(p.maiden_name, "");
  EXPECT_EQ(p.married_name, "7");
  EXPECT_EQ(p.name_prefix, "Dr\n");
  // An optional text is absent only for an empty value, the null spellings ~, null, Null and NULL,
  // or an explicit !!null tag; the mixed-case nULL below is ordinary text.
  for (const char* v :
       {"given:\n", "given: ~\n", "given: null\n", "given: Null\n", "given: NULL\n", "given: !!null ~\n"}) {
    EXPECT_EQ(ok(kId + v).given, std::nullopt) << v;
  }
  EXPECT_EQ(ok(kId + "given: nULL\n").given, "nULL");
  // sex is not optional: when missing it reads as empty, and unlike given it keeps "~" as the text
  // "~".
  EXPECT_EQ(ok(kId).sex, "");
  EXPECT_EQ(ok(kId + "sex: ~\n").sex, "~");
  EXPECT_EQ(ok(kId + "birth_date: 1 May 1850\n").born, "1 May 1850");
  EXPECT_EQ(ok(kId + "born_place: Kraków\n").birthplace, "Kraków");
  EXPECT_EQ(ok(kId + "died_place: x\n").deathplace, "x");
  // An explicit !!null tag on a non-null scalar is an error, and that error carries no field name
  // or position, unlike the type errors around it.
  EXPECT_EQ(err(kId + "given: !!null x\n"), "invalid value: string \"x\", expected null");
  EXPECT_EQ(err(kId + "sex: {a: 1}\n"), "sex: invalid type: map, expected a string at line 2 column 6");
}

// Boolean fields accept only YAML booleans, in spellings such as True or FALSE, and ~ leaves them
// absent. The word yes, the integer 1, the quoted 'true' and floats are rejected with their YAML
// kind named, at column 11, just after the 10 characters of "deceased: " or "research: ".
TEST(PersonFrontmatter, YesNo) {
  EXPECT_EQ(ok(kId + "deceased: True\n").deceased, true);
  EXPECT_EQ(ok(kId + "deceased: FALSE\n").deceased, false);
  EXPECT_EQ(ok(kId + "deceased: ~\n").deceased, std::nullopt);
  EXPECT_EQ(ok(kId + "research: true\nno_descendants: false\n").no_descendants, false);
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"deceased: yes\n", "deceased: invalid type: string \"yes\", expected a boolean at line 2 column 11"},
      {"deceased: 1\n", "deceased: invalid type: integer `1`, expected a boolean at line 2 column 11"},
      {"deceased: 'true'\n", "deceased: invalid type: string \"true\", expected a boolean at line 2 column 11"},
      {"deceased: 1.5\n", "deceased: invalid type: floating point `1.5`, expected a boolean at line 2 column 11"},
      {"research: [a]\n", "research: invalid type: sequence, expected a boolean at line 2 column 11"},
  };
  for (const auto& c : cases) EXPECT_EQ(err(kId + c.text), c.error) << c.text;
}

// A text list turns each scalar element into its text, so 1 and true become "1" and "true" and
// quotes keep spaces. An empty value gives an empty list, but ~ and '' are errors, unlike for the
// single text fields.
TEST(PersonFrontmatter, TextLists) {
  EXPECT_TRUE(ok(kId + "tags:\n").tags.empty());
  EXPECT_EQ(ok(kId + "tags: [a, 1, true]\n").tags, (std::vector<std::string>{"a", "1", "true"}));
  EXPECT_EQ(ok(kId + "media:\n  - a.jpg\n  - ' b '\n").media, (std::vector<std::string>{"a.jpg", " b "}));
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tags: foo\n", "tags: invalid type: string \"foo\", expected a sequence at line 2 column 7"},
      {"tags: ~\n", "tags: invalid type: unit value, expected a sequence at line 2 column 7"},
      {"tags: ''\n", "tags: invalid type: string \"\", expected a sequence at line 2 column 7"},
      {"tags: {a: 1}\n", "tags: invalid type: map, expected a sequence at line 2 column 7"},
      {"tags: [[a]]\n", "tags[0]: invalid type: sequence, expected a string at line 2 column 8"},
  };
  // Element errors name the index, as tags[0], at the element's own column: "tags: [" takes
  // columns 1 to 7, so the inner sequence starts at column 8.
  for (const auto& c : cases) EXPECT_EQ(err(kId + c.text), c.error) << c.text;
}

// aliases keeps the raw YAML value instead of a text, so a scalar, a tagged scalar and a mixed
// sequence are all stored; ~ or an empty value leave it absent.
TEST(PersonFrontmatter, Aliases) {
  EXPECT_EQ(ok(kId + "aliases: ~\n").aliases, std::nullopt);
  EXPECT_EQ(ok(kId + "aliases:\n").aliases, std::nullopt);
  EXPECT_EQ(ok(kId + "aliases: Bob\n").aliases, YamlValue::string("Bob"));
  EXPECT_EQ(ok(kId + "aliases: !nick Bob\n").aliases, YamlValue::tagged("!nick", YamlValue::string("Bob")));
  EXPECT_EQ(zr::yaml::debug_string(*ok(kId + "aliases: [Bob, 7]\n").aliases), "[\"Bob\", 7]");
  // A repeated key inside the kept value is still an error, reported at the mapping's start:
  // "aliases: " is 9 characters, so the "{" is at column 10.
  EXPECT_EQ(err(kId + "aliases: {a: 1, a: 2}\n"), "aliases: duplicate entry with key \"a\" at line 2 column 10");
}

// The reading for the builder leaves `type` out of `extra` only where
// reading it cannot fail: every other field, and every error, as the full
// reading gives them.
TEST(PersonFrontmatter, NoteTypeDroppedReadsTheSame) {
  using zr::person::NoteType;
  // The texts cover each way the type key can be written or can fail: quoted or tagged keys, an
  // anchor used by another key, an unresolved alias, a repeated key inside its value, the key
  // itself repeated, an error in another field, the required key missing, and a syntax error.
  const std::string texts[] = {
      kId + "type: person\n",
      kId + "type: person\nBorn: 1850\n",
      kId + "type: [a, {b: c}]\nz: 1\n",
      kId + "'type': person\n",
      kId + "type: !t person\n",
      kId + "type: !!str person\n",
      kId + "type: &t person\nother: *t\n",
      kId + "type: *nowhere\n",
      kId + "type: {a: 1, a: 2}\n",
      kId + "type: x\ntype: !t y\n",
      kId + "type: person\ndeceased: maybe\n",
      "type: person\n",
      kId + "type: [a, b\n",
  };
  for (const auto& text : texts) {
    // Each text is parsed once and read twice, so the two readings share one parse and differ only
    // in the NoteType argument.
    const auto doc = zr::yaml::Document::parse(text);
    auto kept = read_person_frontmatter(doc, NoteType::Kept);
    auto dropped = read_person_frontmatter(doc, NoteType::Dropped);
    // Both readings must agree on success; on failure the error texts must match exactly, so
    // dropping type can neither hide nor change an error.
    ASSERT_EQ(kept.has_value(), dropped.has_value()) << text;
    if (!kept) {
      EXPECT_EQ(kept.error().text(), dropped.error().text()) << text;
      continue;
    }
    // type is erased from both readings before comparing, because only the Kept reading is
    // expected to hold it; every other field must then be equal.
    kept->extra.erase("type");
    dropped->extra.erase("type");
    EXPECT_EQ(*kept, *dropped) << text;
  }
  // With type dropped, a key that differs from a known field only in case, Born, still lands in
  // extra with its value.
  auto plain =
      read_person_frontmatter(zr::yaml::Document::parse(kId + "type: person\nBorn: 1850\n"), NoteType::Dropped);
  ASSERT_TRUE(plain);
  EXPECT_EQ(extra_keys(*plain), "Born=1850;");
}

// Unknown keys go into extra under their text: the number 1850 and ~ become the keys "1850" and
// "~", 1 and '1' collide and the later value wins, a repeated key keeps its last value, and a
// merge key << is stored as an ordinary key instead of being merged.
TEST(PersonFrontmatter, ExtraKeys) {
  struct Case {
    const char* text;
    const char* extra;
  } cases[] = {
      {"type: person\n", "type=\"person\";"},
      {"Born: 1850\n", "Born=1850;"},
      {"1850: x\n", "1850=\"x\";"},
      {"~: x\n", "~=\"x\";"},
      {"1: a\n'1': b\n", "1=\"b\";"},
      {"zeta: 1\nAlpha: 2\n_x: 3\n", "Alpha=2;_x=3;zeta=1;"},
      {"empty:\n", "empty=null;"},
      {"'born ': x\n", "born =\"x\";"},
      {"base: &b {x: 1}\n<<: *b\n", "<<={\"x\": 1};base={\"x\": 1};"},
      {"n: !!float 1\n", "n=1.0;"},
      {"a: x\na: y\n", "a=\"y\";"},
  };
  for (const auto& c : cases) EXPECT_EQ(extra_keys(ok(kId + c.text)), c.extra) << c.text;
  // The merge key does not supply known fields either: the merged mapping's gedcom_id is ignored,
  // and kId's I1 stands.
  EXPECT_EQ(ok(kId + "base: &b {gedcom_id: I9}\n<<: *b\n").gedcom_id, "I1");

  // A non-standard tag on a kept value is an error at the value's position; inside a sequence, the
  // path names the element index, as note[1].
  EXPECT_EQ(err(kId + "note: !private x\n"),
            "note: untagged and internally tagged enums do not support enum input at line 2 column 7");
  EXPECT_EQ(err(kId + "note: [a, !private x]\n"),
            "note[1]: untagged and internally tagged enums do not support enum input at line 2 column 11");
  // A repeated key inside a kept value is found when the mapping ends.
  EXPECT_EQ(err(kId + "note: {a: 1, a: 2}\n"), "duplicate entry with key \"a\"");
  EXPECT_EQ(err(kId + "note: {a: 1, a: 2}\nsex: [x]\n"),
            "sex: invalid type: sequence, expected a string at line 3 column 6");
}

// The document must be a mapping with scalar keys. A scalar, null or sequence document names the
// expected struct, a sequence or mapping key asks for a field identifier, and a second document is
// rejected even after valid fields.
TEST(PersonFrontmatter, WholeFrontMatter) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"hello\n", "invalid type: string \"hello\", expected struct PersonFrontmatter"},
      {"'x'\n", "invalid type: string \"x\", expected struct PersonFrontmatter"},
      {"~\n", "invalid type: unit value, expected struct PersonFrontmatter"},
      {"- a\n", "invalid type: sequence, expected struct PersonFrontmatter"},
      {"[a, b]: x\n", "invalid type: sequence, expected field identifier"},
      {"gedcom_id: I1\n[a, b]: x\n", "invalid type: sequence, expected field identifier at line 2 column 1"},
      {"gedcom_id: I1\n? {a: 1}\n: x\n", "invalid type: map, expected field identifier at line 2 column 3"},
      {"gedcom_id: I1\nsex: x\n---\nb: 1\n",
       "deserializing from YAML containing more than one document is not supported"},
  };
  for (const auto& c : cases) EXPECT_EQ(err(c.text), c.error) << c.text;
  // An anchor on the whole mapping does not stop it being read.
  EXPECT_EQ(ok("&r {gedcom_id: I5}\n").gedcom_id, "I5");
  // A syntax error after the last key rejects the note.
  EXPECT_NE(err("gedcom_id: I1\nsex: x\n: : ]\n"), "ok");
  // An alias in a value resolves to the anchored scalar, so sex reads "I7".
  EXPECT_EQ(ok("gedcom_id: &i I7\nsex: *i\n").sex, "I7");
  // A key that is an alias is the key it names.
  EXPECT_EQ(err("&k gedcom_id: I7\n*k : x\n"), "duplicate field `gedcom_id`");
}

TEST(PersonFrontmatter, NestingLimit) {
  // The front matter's own mapping takes the first of 128 levels.
  EXPECT_TRUE(read_person_frontmatter(kId + "x: " + nested(127) + "\n"));
  // The error points at the 128th opening bracket: "x: " takes columns 1 to 3, so that bracket is
  // at 3 + 128 = 131; for "events: " it is at 8 + 128 = 136.
  EXPECT_EQ(err(kId + "x: " + nested(128) + "\n"), "recursion limit exceeded at line 2 column 131");
  // The same limit holds for aliases, whose raw value is kept, and for events.
  EXPECT_TRUE(read_person_frontmatter(kId + "aliases: " + nested(127) + "\n"));
  EXPECT_EQ(err(kId + "events: " + nested(128) + "\n"), "recursion limit exceeded at line 2 column 136");
}

TEST(PersonFrontmatter, RepetitionLimit) {
  // Each of the anchors a to i is a sequence of ten copies of the one before, so a holds 10 x's
  // and i would expand to 10^9; reading must stop with the repetition limit instead of expanding.
  std::string bomb = kId + "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  char prev = 'a';
  for (char c = 'b'; c <= 'i'; ++c) {
    bomb += std::string(1, c) + ": &" + c + " [";
    // Only the first element lacks the leading comma, giving "[*a, *a, ...]".
    for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", *" : "*") + prev;
    bomb += "]\n";
    prev = c;
  }
  EXPECT_EQ(err(bomb), "repetition limit exceeded");
}

using zr::notes::test_support::identify_first_key;

// Known keys map to their field, with alternative spellings such as birth_date giving the main
// name born. Keys kept in extra give "other" and the key text. Matching is exact, so Born and
// "born " are other keys, while a tag or quotes on the key do not change it.
TEST(PersonFrontmatter, KeyIdentification) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"gedcom_id: x\n", "gedcom_id"},
      {"id: x\n", "gedcom_id"},
      {"birth_date: x\n", "born"},
      {"born_place: x\n", "birthplace"},
      {"birth_place: x\n", "birthplace"},
      {"died_place: x\n", "deathplace"},
      {"died_sources: x\n", "died_sources"},
      {"!t sex: x\n", "sex"},
      {"'aliases': x\n", "aliases"},
      {"Born: x\n", "other Born"},
      {"'born ': x\n", "other born "},
      {"1850: x\n", "other 1850"},
      {"[a, b]: x\n", "invalid type: sequence, expected field identifier"},
  };
  for (const auto& c : cases) {
    // identify_first_key takes the identifying function as an argument, so the same helper checks
    // each note kind's key set.
    EXPECT_EQ(identify_first_key(c.text, zr::person::identify_person_frontmatter_key), c.want) << c.text;
  }
  // The marriage and photo tag readers have key sets of their own, checked the same way.
  EXPECT_EQ(identify_first_key("annulled_sources: x\n", zr::person::identify_marriage_fm_key), "annulled_sources");
  EXPECT_EQ(identify_first_key("Spouse: x\n", zr::person::identify_marriage_fm_key), "other Spouse");
  EXPECT_EQ(identify_first_key("h: 1\n", zr::person::identify_photo_tag_fm_key), "h");
  EXPECT_EQ(identify_first_key("X: 1\n", zr::person::identify_photo_tag_fm_key), "other X");
}
