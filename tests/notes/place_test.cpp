/*
 * Exercises reading a place note's front matter: accepted texts are compared field by field or
 * against a whole record, and rejected texts are checked for a message fragment. kRead wraps the
 * reader so the shared helpers ok and expect_rejected can call it; ok records a failure and yields
 * a default record when reading fails. Tables cover coordinate parsing, text fields kept as
 * written, historical-name entries, the errors each bad shape produces, and how keys are classed
 * as declared fields or extra ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "notes/place.h"
#include "notes/read_helpers.h"

using namespace zr;
using namespace zr::notes;
using yaml::YamlValue;

namespace {

// Wrapping the reader in a lambda lets it pass to the helper templates as one callable.
constexpr auto kRead = [](std::string_view text) { return read_place_frontmatter(text); };

PlaceFrontmatter ok(std::string_view text) { return test_support::read_ok(kRead, text); }

void expect_rejected(std::string_view text, std::string_view message) {
  test_support::expect_rejected(kRead, text, message);
}

}  // namespace

// Keys that are not declared fields, such as type, land in extra. Text fields keep scalars as
// written: an empty value reads as "", ~ stays the text "~", quoted spaces survive and the integer
// 12 reads as "12".
TEST(NotesPlace, OnlyTypeAndName) {
  PlaceFrontmatter want;
  want.name = "Millbrook";
  want.extra.emplace("type", YamlValue::string("place"));
  EXPECT_EQ(ok("type: place\nname: Millbrook\n"), want);
  EXPECT_EQ(ok("name:\n").name, "");
  EXPECT_EQ(ok("name: ~\n").name, "~");
  EXPECT_EQ(ok("name: n\nid: \"  L1  \"\n").id, "  L1  ");
  EXPECT_EQ(ok("name: n\nid: 12\n").id, "12");
}

// lat and lon take YAML float forms: optional sign, leading or trailing dot, either exponent case,
// and the three cases of .inf; an empty value and null written all lower, capitalized or all upper
// leave the field absent. 200 shows no range check on latitude.
TEST(NotesPlace, Coordinates) {
  struct Case {
    const char* value;
    std::optional<double> want;
  } cases[] = {
      {"52", 52.0},
      {"52.25", 52.25},
      {"+52.25", 52.25},
      {"-1.5e1", -15.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1E3", 1000.0},
      {"200", 200.0},
      {"", std::nullopt},
      {"~", std::nullopt},
      {"null", std::nullopt},
      {"Null", std::nullopt},
      {"NULL", std::nullopt},
      {".inf", std::numeric_limits<double>::infinity()},
      {"+.Inf", std::numeric_limits<double>::infinity()},
      {"-.INF", -std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    std::string text = std::string("name: n\nlat: ") + c.value + "\n";
    EXPECT_EQ(ok(text).lat, c.want) << text;
  }
  // NaN is checked with isnan because a NaN never compares equal under EXPECT_EQ.
  for (const char* nan : {".nan", ".NaN", ".NAN"}) {
    auto lat = ok(std::string("name: n\nlat: ") + nan + "\n").lat;
    ASSERT_TRUE(lat) << nan;
    EXPECT_TRUE(std::isnan(*lat)) << nan;
  }
  // Each coordinate is read on its own; one may be present without the other.
  PlaceFrontmatter alone = ok("name: n\nlat: 1\n");
  EXPECT_EQ(alone.lat, 1.0);
  EXPECT_FALSE(alone.lon);
  EXPECT_EQ(ok("name: n\nlon: -0.25\n").lon, -0.25);
}

// Quoted numbers, commas, hex, booleans, bare inf or nan, signed .nan, values beyond double range,
// the mixed-case nULL, underscores, lone dots or exponents, and collections or block scalars all
// fail with an f64 message. A null followed by a value still counts as a duplicate key.
TEST(NotesPlace, CoordinateRejections) {
  for (const char* value : {"'52.25'", "\"1\"", "52,25", "0x34", "true", "inf", "nan", "+.nan", "-.nan",  "1e400",
                            "-1e400",  "nULL",  "1_000", "+-1",  ".",    "e5",  "1e",  "[1]",   "{a: 1}", "|\n  1"}) {
    expect_rejected(std::string("name: n\nlat: ") + value + "\n", "f64");
  }
  expect_rejected("name: n\nlat: ~\nlat: 52\n", "duplicate field `lat`");
}

// Texts keep surrounding spaces and the quoted word null, while ~ or an empty value leaves an
// optional text absent. Alias items keep ~ and the empty string as items. Field names are
// case-sensitive, so Name goes to extra, and a repeated extra key keeps its last value. The last
// line shows key order does not change the record.
TEST(NotesPlace, TextsAndLists) {
  PlaceFrontmatter fm =
      ok("name: Millbrook\nsource: Online\naliases: [Millbrook Green, 12, ~, '']\n"
         "display_name: ~\nregion: \"null\"\ncountry:\nparish: P\ncounty: ' C '\n"
         "Name: x\nnested: {a: {b: 1}}\nrep: 1\nrep: last\n");
  EXPECT_EQ(fm.source, "Online");
  EXPECT_EQ(fm.aliases, (std::vector<std::string>{"Millbrook Green", "12", "~", ""}));
  EXPECT_FALSE(fm.display_name);
  EXPECT_EQ(fm.region, "null");
  EXPECT_FALSE(fm.country);
  EXPECT_EQ(fm.parish, "P");
  EXPECT_EQ(fm.county, " C ");
  EXPECT_EQ(fm.extra.at("Name"), YamlValue::string("x"));
  EXPECT_TRUE(fm.extra.at("nested").is_mapping());
  EXPECT_EQ(fm.extra.at("rep"), YamlValue::string("last"));
  EXPECT_TRUE(ok("name: n\naliases:\n").aliases.empty());
  EXPECT_TRUE(ok("name: n\naliases: []\n").aliases.empty());
  EXPECT_EQ(ok("name: a\nid: L1\nlat: 1\n"), ok("lat: 1\nid: L1\nname: a\n"));
}

// Entries may be flow or block mappings. from and to are i32 and accept a plus sign, hex such as
// -0x10 for -16 and the i32 minimum; null forms leave them absent, and 1900 to 1800 is kept
// unchecked. Names keep ~, empty text and spaces as written, the integer 1850 becomes text,
// unknown and repeated keys inside an entry are accepted, and duplicate entries are kept.
TEST(NotesPlace, HistoricalNames) {
  PlaceFrontmatter fm =
      ok("name: n\nhistorical_names:\n"
         "  - name: Old Town\n"
         "  - {name: 1850, from: +1850, to: -0x10}\n"
         "  - name: ~\n    from: ~\n    to: NULL\n"
         "  - name:\n    from: 1900\n    to: 1800\n    Name: x\n    junk: {a: [1, 2]}\n    junk: 2\n"
         "  - name: '  spaced  '\n    from: -2147483648\n"
         "  - name: Old Town\n");
  std::vector<HistoricalName> want = {
      {"Old Town", std::nullopt, std::nullopt}, {"1850", 1850, -16},
      {"~", std::nullopt, std::nullopt},        {"", 1900, 1800},
      {"  spaced  ", INT32_MIN, std::nullopt},  {"Old Town", std::nullopt, std::nullopt},
  };
  EXPECT_EQ(fm.historical_names, want);
  EXPECT_TRUE(ok("name: n\nhistorical_names:\n").historical_names.empty());
  EXPECT_TRUE(ok("name: n\nhistorical_names: []\n").historical_names.empty());
  // 0x73A is hex for 1850.
  EXPECT_EQ(ok("name: n\nhistorical_names: [{name: A, from: 0x73A}]\n").historical_names[0].from, 1850);
  // An entry written as an alias of an anchored mapping reads as that mapping.
  auto aliased = ok("name: n\nold: &o {name: Alt, to: 1900}\nhistorical_names: [*o]\n");
  EXPECT_EQ(aliased.historical_names, (std::vector<HistoricalName>{{"Alt", std::nullopt, 1900}}));
}

// Each row names a fragment of the expected error. name is required at both levels and
// case-sensitive; a null document is not a struct. List fields reject null, scalars and mappings,
// and entries must be mappings. from rejects a leading zero, quoted text and fractions, and
// 2147483648, one past the i32 maximum, gets its own out-of-range message. A non-scalar key fails
// as a field identifier.
TEST(NotesPlace, Rejections) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"type: place\n", "missing field `name`"},
      {"Name: x\n", "missing field `name`"},
      {"", "missing field `name`"},
      {"~\n", "expected struct PlaceFrontmatter"},
      {"name: a\nname: b\n", "duplicate field `name`"},
      {"name: n\ncounty: [a]\n", "expected a string"},
      {"name: n\nid: {a: 1}\n", "expected a string"},
      {"name: n\naliases: Millbrook\n", "expected a sequence"},
      {"name: n\naliases: ~\n", "expected a sequence"},
      {"name: n\naliases: null\n", "expected a sequence"},
      {"name: n\naliases: [[a]]\n", "expected a string"},
      {"name: n\nhistorical_names: ~\n", "expected a sequence"},
      {"name: n\nhistorical_names: null\n", "expected a sequence"},
      {"name: n\nhistorical_names: ''\n", "expected a sequence"},
      {"name: n\nhistorical_names: Old Town\n", "expected a sequence"},
      {"name: n\nhistorical_names: {name: Old}\n", "expected a sequence"},
      {"name: n\nhistorical_names: [Old Town]\n", "expected struct HistoricalName"},
      {"name: n\nhistorical_names: [~]\n", "expected struct HistoricalName"},
      {"name: n\nhistorical_names:\n  -\n", "missing field `name`"},
      {"name: n\nhistorical_names: [{}]\n", "missing field `name`"},
      {"name: n\nhistorical_names: [{Name: x}]\n", "missing field `name`"},
      {"name: n\nhistorical_names: [{name: [a]}]\n", "expected a string"},
      {"name: n\nhistorical_names: [{name: a, from: 01850}]\n", "expected i32"},
      {"name: n\nhistorical_names: [{name: a, from: '1850'}]\n", "expected i32"},
      {"name: n\nhistorical_names: [{name: a, from: 1850.5}]\n", "expected i32"},
      {"name: n\nhistorical_names: [{name: a, from: 2147483648}]\n",
       "invalid value: integer `2147483648`, expected i32"},
      {"name: n\nhistorical_names: [{name: a, from: ~, from: 1850}]\n", "duplicate field `from`"},
      {"name: n\nhistorical_names: [{name: a, [k]: 1}]\n", "expected field identifier"},
  };
  for (const auto& c : cases) expect_rejected(c.text, c.message);
}

// A declared key is reported by its field name and any other key as "other" plus its text;
// matching is case-sensitive, the empty key is undeclared, and a quoted or tagged key still
// matches. A mapping key fails with an invalid type error.
TEST(NotesPlace, KeyIdentification) {
  using test_support::identify_first_key;
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"id: x\n", "id"},
      {"'name': x\n", "name"},
      {"historical_names: x\n", "historical_names"},
      {"!t lat: 1\n", "lat"},
      {"Name: x\n", "other Name"},
      {"LAT: 1\n", "other LAT"},
      {"'': x\n", "other "},
      {"{a: 1}: x\n", "invalid type: map, expected field identifier"},
  };
  for (const auto& c : cases) EXPECT_EQ(identify_first_key(c.text, identify_place_frontmatter_key), c.want) << c.text;
  // The historical-name identifier has its own fields, so to is declared there and FROM is not.
  EXPECT_EQ(identify_first_key("to: 1\n", identify_historical_name_key), "to");
  EXPECT_EQ(identify_first_key("FROM: 1\n", identify_historical_name_key), "other FROM");
}
