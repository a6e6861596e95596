/*
 * Checks how a person becomes an INDI record: the full record through the written fixture, the
 * name block through gedcom_write_name, extra YAML values through gedcom_write_custom_fields, and
 * family links with pedigree. Most tests tabulate cases, compare exact text, and name the failing
 * case by its what field.
 */
#include "exporter/individual.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "exporter/writer_fixture.h"

namespace zr::exporter {
namespace {

using namespace test;

std::string individual(const Tree& tree, const std::string& id) {
  return written(tree, [&](GedcomWriter& w) { gedcom_write_individual(w, tree.persons.at(id)); });
}

// The expectation fixes the section order: NAME, SEX, birth, death, other events, attributes,
// NOTE, RESN, citations, media, custom fields, FAMC, FAMS, ASSO. Extra keys without a leading
// underscore, tags and aliases are not written, and _a comes out before _b although _b was added
// first.
TEST(GedcomIndividual, EveryPartInItsOrder) {
  Tree tree;
  add_source(tree, "@S1@");
  add_person(tree, "@I2@", "Paul");
  add_person(tree, "@I3@", "Uncertain").research = true;
  // The adopted kind recorded for @I1@ in F1 shows up as PEDI adopted under that FAMC line.
  add_family(tree, "@F1@", "@I2@").child_kinds.emplace("@I1@", ChildKind::Adopted);
  add_family(tree, "@F2@", "@I1@");
  Person& p = add_person(tree, "@I1@", "Anna Maria");
  p.birth_surname = "Keller";
  p.married_surname = "Weber";
  p.nickname = "Annie";
  p.sex = Sex::Female;
  p.birth = Event::empty(EventKind::Birth);
  p.birth->date = "1826";
  p.birth->place = place("Mannheim");
  Citation baptism = cite("S1");
  baptism.page = "fol. 3";
  baptism.quality = 3;
  // A citation inside an event sits at level 2, with its PAGE and QUAY at level 3.
  p.birth->citations = {baptism};
  p.death = Event::empty(EventKind::Death);
  p.death->date = "1901";
  Event christening = Event::empty(EventKind::Baptism);
  christening.date = "1826-07-10";
  p.events = {christening};
  Attribute job;
  job.kind = AttributeKind::Occupation;
  job.value = "Seamstress";
  p.attributes = {job};
  p.body = "Line one\nLine two";
  p.restriction = "privacy";
  Citation own = cite("S1");
  own.page = "5";
  own.date = "1848";
  own.text = "Entry text";
  // The record's own citation puts its date and text inside a DATA block at level 3, while QUAY
  // and NOTE stay at level 2.
  own.quality = 2;
  own.note = "n";
  p.citations = {own};
  p.media = {"photo.jpg"};
  // A list gives one line per item, and a null value gives a bare tag line.
  p.extra.emplace("_b", YamlValue::sequence({YamlValue::string("x"), YamlValue::string("y")}));
  p.extra.emplace("note", YamlValue::string("not written"));
  p.extra.emplace("_a", YamlValue::null());
  p.parent_families = {"@F1@"};
  p.own_families = {"@F2@"};
  // Only the godparent is written. Nobody is not a person in the tree and @I3@ is a research
  // person, so neither gets an ASSO line.
  p.relations = {Relation{"godparent", "@I2@", "at baptism", {}}, Relation{"friend", "Nobody", std::nullopt, {}},
                 Relation{"cousin", "@I3@", std::nullopt, {}}};
  p.tags = {"not written"};
  p.aliases = {"not written"};

  EXPECT_EQ(individual(tree, "@I1@"),
            "0 @I1@ INDI\n"
            "1 NAME Anna Maria /Keller/\n"
            "2 GIVN Anna Maria\n"
            "2 SURN Keller\n"
            "2 NICK Annie\n"
            "2 _MARNM Weber\n"
            "1 SEX F\n"
            "1 BIRT\n"
            "2 DATE 1826\n"
            "2 PLAC Mannheim\n"
            "2 SOUR @S1@\n"
            "3 PAGE fol. 3\n"
            "3 QUAY 3\n"
            "1 DEAT\n"
            "2 DATE 1901\n"
            "1 BAPM\n"
            "2 DATE 1826-07-10\n"
            "1 OCCU Seamstress\n"
            "1 NOTE Line one\n"
            "2 CONT Line two\n"
            "1 RESN privacy\n"
            "1 SOUR @S1@\n"
            "2 PAGE 5\n"
            "2 DATA\n"
            "3 DATE 1848\n"
            "3 TEXT Entry text\n"
            "2 QUAY 2\n"
            "2 NOTE n\n"
            "1 OBJE\n"
            "2 FILE photo.jpg\n"
            "1 _a\n"
            "1 _b x\n"
            "1 _b y\n"
            "1 FAMC @F1@\n"
            "2 PEDI adopted\n"
            "1 FAMS @F2@\n"
            "1 ASSO @I2@\n"
            "2 RELA godparent\n"
            "2 NOTE at baptism\n");
}

// The NAME line is the given text, a space, and the chosen surname between slashes. An empty name
// therefore still gives '1 NAME  //', and a blank given name of two spaces gives four spaces
// before the slashes.
TEST(GedcomIndividual, NameBlock) {
  struct Case {
    const char* what;
    std::optional<std::string> given, birth, married;
    std::string lines;
  };
  // A line break in the given name becomes a space. The given name is never trimmed and loses only
  // its GIVN line when blank, while surnames are trimmed and dropped when blank. A married surname
  // alone gets TYPE married. Surnames that differ only in ASCII letter case give the married form,
  // with the birth form as _MAIDEN. A difference in any non-ASCII byte keeps the birth form and
  // adds _MARNM.
  const Case cases[] = {
      {"nothing", {}, {}, {}, "1 NAME  //\n"},
      {"blank given", "  ", {}, {}, "1 NAME    //\n"},
      {"given with a break", "Anna\nMaria", {}, {}, "1 NAME Anna Maria //\n2 GIVN Anna Maria\n"},
      {"birth and married", "A", "Berg", "Lund", "1 NAME A /Berg/\n2 GIVN A\n2 SURN Berg\n2 _MARNM Lund\n"},
      {"married only", {}, {}, "Lund", "1 NAME  /Lund/\n2 TYPE married\n2 SURN Lund\n"},
      {"blank birth counts as none", {}, " ", "Lund", "1 NAME  /Lund/\n2 TYPE married\n2 SURN Lund\n"},
      {"case only: married form wins", {}, "BERG", "Berg", "1 NAME  /Berg/\n2 SURN Berg\n2 _MAIDEN BERG\n"},
      {"case only beside equal non-ASCII bytes",
       {},
       "B\u00e9rg",
       "B\u00e9RG",
       "1 NAME  /B\u00e9RG/\n2 SURN B\u00e9RG\n2 _MAIDEN B\u00e9rg\n"},
      {"non-ASCII case is a different name",
       {},
       "\u00c4rg",
       "\u00e4rg",
       "1 NAME  /\u00c4rg/\n2 SURN \u00c4rg\n2 _MARNM \u00e4rg\n"},
      {"equal surnames", {}, "Berg", "Berg", "1 NAME  /Berg/\n2 SURN Berg\n"},
      {"surnames trimmed", " Anna ", "  Berg ", {}, "1 NAME  Anna  /Berg/\n2 GIVN  Anna \n2 SURN Berg\n"},
  };
  for (const Case& c : cases) {
    Person p;
    p.given_name = c.given;
    p.birth_surname = c.birth;
    p.married_surname = c.married;
    std::string out;
    gedcom_write_name(out, p);
    EXPECT_EQ(out, c.lines) << c.what;
  }

  // After GIVN the other parts follow as NICK, NPFX, NSFX, SPFX, and a blank nickname is left out.
  Person parts;
  parts.given_name = "Jo";
  parts.nickname = "J";
  parts.name_prefix = "Dr.";
  parts.name_suffix = "Jr.";
  parts.surname_prefix = "van";
  std::string out;
  gedcom_write_name(out, parts);
  EXPECT_EQ(out, "1 NAME Jo //\n2 GIVN Jo\n2 NICK J\n2 NPFX Dr.\n2 NSFX Jr.\n2 SPFX van\n");
  parts.nickname = " ";
  out.clear();
  gedcom_write_name(out, parts);
  EXPECT_EQ(out, "1 NAME Jo //\n2 GIVN Jo\n2 NPFX Dr.\n2 NSFX Jr.\n2 SPFX van\n");
}

// Keeps the given entry order, so the cases below can show that the writer reorders keys.
YamlValue mapping(std::initializer_list<std::pair<YamlValue, YamlValue>> entries) {
  YamlMapping m;
  for (const auto& [k, v] : entries) m.push_back(k, v);
  return YamlValue::mapping(std::move(m));
}

YamlValue str(std::string s) { return YamlValue::string(std::move(s)); }

TEST(GedcomIndividual, CustomFields) {
  const double inf = std::numeric_limits<double>::infinity();
  // Values and keys far beyond 255 bytes, with characters of two and three
  // bytes: written whole, so no cut can split a character.
  const std::string long_value = std::string(150, 'v') + " " + std::string(150, 'w');
  // Each repetition adds a two-byte and a three-byte character, giving 1000 bytes in all.
  std::string umlauts;
  for (int i = 0; i < 200; ++i) umlauts += "\u00e4\u20ac";
  const std::string long_key = "_" + std::string(300, 'k');
  struct Case {
    const char* what;
    std::string key;
    YamlValue value;
    std::string lines;
  };
  // Scalars are written as YAML text: a whole float keeps .0, negative zero becomes 0.0, infinity
  // and NaN take the .inf and .nan forms, and 1e16 and 1.5e-7 keep an exponent. Nulls, empty
  // strings and tagged top-level values give a bare tag. Every CR and LF in a key or value becomes
  // one space, so a CR LF pair becomes two. Nothing is cut, however long.
  const Case cases[] = {
      {"null", "_flag", YamlValue::null(), "1 _flag\n"},
      {"boolean", "_ok", YamlValue::boolean(false), "1 _ok false\n"},
      {"integer", "_n", YamlValue::number(YamlNumber::pos_int(12)), "1 _n 12\n"},
      {"negative", "_n", YamlValue::number(YamlNumber::neg_int(-3)), "1 _n -3\n"},
      {"float", "_n", YamlValue::number(YamlNumber::floating(12.25)), "1 _n 12.25\n"},
      {"whole float", "_n", YamlValue::number(YamlNumber::floating(1.0)), "1 _n 1.0\n"},
      {"negative zero", "_n", YamlValue::number(YamlNumber::floating(-0.0)), "1 _n 0.0\n"},
      {"infinity", "_n", YamlValue::number(YamlNumber::floating(-inf)), "1 _n -.inf\n"},
      {"not a number", "_n", YamlValue::number(YamlNumber::floating(std::nan(""))), "1 _n .nan\n"},
      {"large", "_n", YamlValue::number(YamlNumber::floating(1e16)), "1 _n 1e16\n"},
      {"small", "_n", YamlValue::number(YamlNumber::floating(1.5e-7)), "1 _n 1.5e-7\n"},
      {"empty string", "_s", str(""), "1 _s\n"},
      {"string with a break", "_s", str("one\ntwo"), "1 _s one two\n"},
      {"each break a blank", "_s", str("a\r\nb\rc\n\nd\n"), "1 _s a  b c  d \n"},
      {"long string", "_s", str(long_value), "1 _s " + long_value + "\n"},
      {"long key, multi-byte value", long_key, str(umlauts), "1 " + long_key + " " + umlauts + "\n"},
      {"long key, multi-line value", long_key, str("\u00e4\n\u00f6"), "1 " + long_key + " \u00e4 \u00f6\n"},
      {"key written as stored", "_Mixed.Key", str("x"), "1 _Mixed.Key x\n"},
      {"a break in a key", "_a\nb", str("x"), "1 _a b x\n"},
      {"list", "_tags", YamlValue::sequence({str("x"), str("y")}), "1 _tags x\n1 _tags y\n"},
      {"empty list", "_tags", YamlValue::sequence({}), ""},
      {"tagged", "_t", YamlValue::tagged("!x", str("abc")), "1 _t\n"},
      {"mapping with value", "_ref",
       mapping({{str("value"), str("abc")}, {str("page"), str("12")}, {str("by"), str("me")}}),
       "1 _ref abc\n2 by me\n2 page 12\n"},
      {"mapping without value", "_ref", mapping({{str("page"), str("12")}, {str("by"), str("me")}}),
       "1 _ref\n2 by me\n2 page 12\n"},
      {"value that is no text", "_ref", mapping({{str("value"), YamlValue::number(YamlNumber::pos_int(7))}}),
       "1 _ref\n"},
      {"tagged value text", "_ref", mapping({{str("value"), YamlValue::tagged("!x", str("abc"))}}), "1 _ref abc\n"},
      {"value text with a break, long", "_ref",
       mapping({{str("value"), str(long_value + "\n" + umlauts)}, {str("p"), str("x\ny")}}),
       "1 _ref " + long_value + " " + umlauts + "\n2 p x y\n"},
      {"tagged key", "_ref",
       mapping({{YamlValue::tagged("!k", str("value")), str("v")},
                {YamlValue::tagged("!k", str("z")), str("1")},
                {YamlValue::number(YamlNumber::pos_int(1)), str("skipped")}}),
       "1 _ref\n2 z 1\n"},
      {"nested", "_ref", mapping({{str("list"), YamlValue::sequence({mapping({{str("a"), YamlValue::null()}})})}}),
       "1 _ref\n2 list\n3 a\n"},
  };
  // In a mapping, the text under the key value goes on the tag line, unwrapped from a tag and left
  // out when it is not text. The other keys follow one level deeper, with by written before page
  // although page came first. A non-text key is skipped, and a tagged key is written by its text,
  // except one reading value, which is neither the value nor written. A list under a key gives a
  // bare key line, with its items' keys at the next level.
  for (const Case& c : cases) {
    std::string out;
    gedcom_write_custom_fields(out, c.key, c.value, 1);
    EXPECT_EQ(zr::testing::utf8_lines_checked(out), c.lines) << c.what;
  }

  // Levels have two digits: keys nested deeper than level 99 are left out.
  YamlValue deep = str("a\nb");
  // Wrapping 120 times puts the outermost k at level 2 and the nth k at level n+1. Keys past level
  // 99 are therefore left out, and the innermost string never appears.
  for (int i = 0; i < 120; ++i) deep = mapping({{str("k"), deep}});
  std::string out;
  gedcom_write_custom_fields(out, "_deep", deep, 1);
  EXPECT_TRUE(out.ends_with("98 k\n99 k\n")) << out.substr(out.size() - 40);
}

// A step child gets _STEP Y instead of PEDI, and a foster child gets PEDI foster. A kind recorded
// for another child, @I9@ in F3, adds nothing. Links to families absent from the tree, @F99@ and
// @F4@, are still written as given.
TEST(GedcomIndividual, FamilyLinksAndPedigree) {
  Tree tree;
  Family& f1 = add_family(tree, "@F1@", "@I8@");
  f1.child_kinds.emplace("@I1@", ChildKind::Step);
  add_family(tree, "@F2@", "@I8@").child_kinds.emplace("@I1@", ChildKind::Foster);
  add_family(tree, "@F3@", "@I8@").child_kinds.emplace("@I9@", ChildKind::Adopted);
  Person& p = add_person(tree, "@I1@");
  p.parent_families = {"@F1@", "@F2@", "@F3@", "@F99@"};
  p.own_families = {"@F4@"};
  EXPECT_EQ(individual(tree, "@I1@"),
            "0 @I1@ INDI\n1 NAME  //\n"
            "1 FAMC @F1@\n2 _STEP Y\n"
            "1 FAMC @F2@\n2 PEDI foster\n"
            "1 FAMC @F3@\n"
            "1 FAMC @F99@\n"
            "1 FAMS @F4@\n");
}

}  // namespace
}  // namespace zr::exporter
