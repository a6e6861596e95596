// Parent sets, marriage entries, photo tags (strict) and events, facts,
// citations, relations (lenient), as read inside a person front matter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "person/frontmatter.h"

using zr::person::CitationFm;
using zr::person::EventFm;
using zr::person::ParentSets;
using zr::person::PersonFrontmatter;
using zr::person::read_person_frontmatter;
using zr::yaml::YamlValue;

namespace {

const std::string kId = "gedcom_id: I1\n";

// Reads the id line plus body and expects success; on failure it reports the error text and
// returns a default front matter so the caller's checks still run.
PersonFrontmatter ok(const std::string& body) {
  auto r = read_person_frontmatter(kId + body);
  EXPECT_TRUE(r) << body << "\n=> " << (r ? "" : r.error().text());
  return r ? *r : PersonFrontmatter{};
}

// Returns the literal ok on success and the error text otherwise, so one comparison checks both
// outcomes.
std::string err(const std::string& body) {
  auto r = read_person_frontmatter(kId + body);
  return r ? "ok" : r.error().text();
}

// Flattens extra keys into key=value; pairs in the map's iteration order, which the expectations
// below show in byte order of the keys, such as 1901 before Date before Spouse.
std::string extra_keys(const zr::yaml::ExtraKeys& extra) {
  std::string out;
  for (const auto& [k, v] : extra) out += k + "=" + zr::yaml::debug_string(v) + ";";
  return out;
}

std::vector<std::string> sources_of(const std::vector<CitationFm>& list) {
  std::vector<std::string> out;
  for (const auto& c : list) out.push_back(c.source.value_or("<none>"));
  return out;
}

// The error text for a parent field that matches none of its accepted shapes.
constexpr const char* kRepr = "data did not match any variant of untagged enum Repr";

}  // namespace

// A parent field takes a string as one set of one, a list of strings as one set, and a list of
// lists as one set each; the flow form [[Father]] is itself a list of a list, so its brackets
// vanish. Quoted numbers, blanks and !!str values are kept as text.
TEST(PersonParentSets, Forms) {
  struct Case {
    const char* text;
    ParentSets sets;
  } cases[] = {
      {"parents: \"[[Father]]\"\n", {{"[[Father]]"}}},
      {"parents: [[Father]]\n", {{"Father"}}},
      {"parents:\n  - \"[[A]]\"\n  - \"[[B]]\"\n", {{"[[A]]", "[[B]]"}}},
      {"parents: []\n", {}},
      {"parents: [[\"[[A]]\", \"[[B]]\"], [\"[[C]]\"]]\n", {{"[[A]]", "[[B]]"}, {"[[C]]"}}},
      {"parents: [[], [\"[[C]]\"]]\n", {{}, {"[[C]]"}}},
      {"parents: \"1850\"\n", {{"1850"}}},
      {"parents: ['  ', '']\n", {{"  ", ""}}},
      {"parents: !!str 12\n", {{"12"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ok(c.text).parents, c.sets) << c.text;
  EXPECT_EQ(ok("adoptive_parents: a\nstep_parents: b\nfoster_parents: [c]\n").foster_parents, (ParentSets{{"c"}}));
  // Missing, null, number and boolean values, maps, lists mixing strings with lists or numbers,
  // and a block list of [[A]] items, each a list of lists, all fail with the shared shape error.
  for (const char* text :
       {"parents:\n", "parents: ~\n", "parents: 1850\n", "parents: true\n", "parents:\n  - [[A]]\n  - [[B]]\n",
        "parents: [A, [B]]\n", "parents: {a: b}\n", "parents: [A, 1]\n"}) {
    EXPECT_EQ(err(text), kRepr) << text;
  }
  EXPECT_EQ(err("parents: [!x A]\n"),
            "parents[0]: untagged and internally tagged enums do not support enum input at line 2 column 11");
}

TEST(PersonMarriages, Entries) {
  // A marriages key with no value gives an empty list, while an item with no value gives one
  // default entry.
  EXPECT_TRUE(ok("marriages:\n").marriages.empty());
  auto empty = ok("marriages:\n  -\n").marriages;
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0], zr::person::MarriageFm{});

  // Scalars are read as strings, so a null spouse is kept as ~ while a null note or union is
  // absent and an empty union stays empty. A scalar events value gives none, a number in media
  // becomes text, and unknown keys, including ones differing only in case and numeric ones, go to
  // extra.
  auto m = ok("marriages:\n  - spouse: ~\n    married: 1901\n    divorced: 1901-05-03\n    union: ''\n"
              "    note: ~\n    media: [a.jpg, 2]\n    events: birth\n    type: x\n    Date: y\n    1901: z\n"
              "    Spouse: s\n  - spouse: '[[B]]'\n    union: ~\n")
               .marriages;
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].spouse, "~");
  EXPECT_EQ(m[0].married, "1901");
  EXPECT_EQ(m[0].divorced, "1901-05-03");
  EXPECT_EQ(m[0].union_, "");
  EXPECT_EQ(m[0].note, std::nullopt);
  EXPECT_EQ(m[0].media, (std::vector<std::string>{"a.jpg", "2"}));
  EXPECT_TRUE(m[0].events.empty());
  EXPECT_EQ(extra_keys(m[0].extra), "1901=\"z\";Date=\"y\";Spouse=\"s\";type=\"x\";");
  EXPECT_EQ(m[1].spouse, "[[B]]");
  EXPECT_EQ(m[1].union_, std::nullopt);

  // Each of the married, divorced and annulled keys, with its sources, place and note, is read
  // into its own field.
  auto full = ok("marriages:\n  - spouse: x\n    events: [{kind: marriage, date: 1900}]\n"
                 "    sources: [S1]\n    married_sources: [S2]\n    divorced_sources: [S3]\n"
                 "    annulled_sources: [{source: S4}]\n    annulled: 1902\n    annulled_place: P\n"
                 "    married_place: M\n    divorced_place: D\n    married_note: a\n    divorced_note: b\n"
                 "    annulled_note: c\n")
                  .marriages.at(0);
  ASSERT_EQ(full.events.size(), 1u);
  EXPECT_EQ(full.events[0].date, "1900");
  EXPECT_EQ(sources_of(full.sources), std::vector<std::string>{"S1"});
  EXPECT_EQ(sources_of(full.married_sources), std::vector<std::string>{"S2"});
  EXPECT_EQ(sources_of(full.divorced_sources), std::vector<std::string>{"S3"});
  EXPECT_EQ(sources_of(full.annulled_sources), std::vector<std::string>{"S4"});
  EXPECT_EQ(full.annulled_place, "P");
  EXPECT_EQ(full.annulled_note, "c");

  // Unlike the lenient lists, marriages are strict: a wrong type for the list, an item or a field
  // fails with its path, line and column; a key repeated within one item fails even when its first
  // value was null, and so does a tag or a non-scalar key.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"marriages: ~\n", "marriages: invalid type: unit value, expected a sequence at line 2 column 12"},
      {"marriages: ''\n", "marriages: invalid type: string \"\", expected a sequence at line 2 column 12"},
      {"marriages: {spouse: a}\n", "marriages: invalid type: map, expected a sequence at line 2 column 12"},
      {"marriages:\n  - \"[[Partner]]\"\n",
       "marriages[0]: invalid type: string \"[[Partner]]\", expected struct MarriageFm at line 3 column 5"},
      {"marriages:\n  - ~\n", "marriages[0]: invalid type: unit value, expected struct MarriageFm at line 3 column 5"},
      {"marriages:\n  - [a]\n", "marriages[0]: invalid type: sequence, expected struct MarriageFm at line 3 column 5"},
      {"marriages:\n  - spouse: [[Partner]]\n",
       "marriages[0].spouse: invalid type: sequence, expected a string at line 3 column 13"},
      {"marriages:\n  - media: wedding.jpg\n",
       "marriages[0].media: invalid type: string \"wedding.jpg\", expected a sequence at line 3 column 12"},
      {"marriages:\n  - married: 1\n    married: 2\n", "marriages[0]: duplicate field `married` at line 3 column 5"},
      {"marriages:\n  - married: ~\n    married: 2\n", "marriages[0]: duplicate field `married` at line 3 column 5"},
      {"marriages:\n  - {}\n  - {x: !p 1}\n",
       "marriages[1].x: untagged and internally tagged enums do not support enum input at line 4 column 9"},
      {"marriages:\n  - [a]: b\n",
       "marriages[0]: invalid type: sequence, expected field identifier at line 3 column 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(err(c.text), c.error) << c.text;
  // The same key in two items is no repetition.
  EXPECT_EQ(ok("marriages:\n  - married: 1\n  - married: 2\n").marriages.size(), 2u);
}

TEST(PersonPhotoTags, Entries) {
  // Coordinates are read as floats from integer or decimal YAML numbers, an unknown key such as
  // type goes to extra, and an empty photo value reads as an empty string.
  auto t = ok("photo_tags:\n  - {photo: a.jpg, x: 10, y: 20.5, w: 100, h: 50, type: face}\n").photo_tags;
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].photo, "a.jpg");
  EXPECT_EQ(t[0].x, 10.0f);
  EXPECT_EQ(t[0].y, 20.5f);
  EXPECT_EQ(t[0].w, 100.0f);
  EXPECT_EQ(t[0].h, 50.0f);
  EXPECT_EQ(extra_keys(t[0].extra), "type=\"face\";");
  EXPECT_EQ(ok("photo_tags:\n  - {photo: , x: 0, y: 0, w: 0, h: 0}\n").photo_tags.at(0).photo, "");

  // Reads one x value in an otherwise valid tag; -12345 marks a failed read so that a mismatch
  // shows instead of a plausible default.
  auto x_of = [](const std::string& value) {
    auto r = read_person_frontmatter(kId + "photo_tags:\n  - {photo: p, x: " + value + ", y: 0, w: 0, h: 0}\n");
    EXPECT_TRUE(r) << value << " => " << (r ? "" : r.error().text());
    return r ? r->photo_tags.at(0).x : -12345.0f;
  };
  EXPECT_EQ(x_of("+1.5"), 1.5f);
  EXPECT_EQ(x_of(".5"), 0.5f);
  EXPECT_EQ(x_of("1e3"), 1000.0f);
  EXPECT_EQ(x_of("-7"), -7.0f);
  EXPECT_EQ(x_of("0.1"), 0.1f);
  // Decimals beyond float range become infinite instead of failing: 3.40282356e38 still rounds to
  // the largest float, 3.4028236e38 does not. The .Inf and .nan forms are accepted.
  EXPECT_EQ(x_of("1e39"), INFINITY);
  EXPECT_EQ(x_of("-1e39"), -INFINITY);
  EXPECT_EQ(x_of("3.4028235e38"), 3.4028235e38f);
  EXPECT_EQ(x_of("3.40282356e38"), 3.4028235e38f);  // rounds down to the largest float
  EXPECT_EQ(x_of("3.4028236e38"), INFINITY);        // past half an ulp: infinite
  EXPECT_EQ(x_of("-.Inf"), -INFINITY);
  EXPECT_TRUE(std::isnan(x_of(".nan")));

  // Missing fields fail, and so do null, quoted, boolean and sequence values for x. Forms the
  // reader keeps as strings, such as 1e400, +-1, inf and 1_000, fail too, and the hex 0x10 is
  // refused although the reader gives it as the integer 16.
  struct Case {
    const char* item;
    const char* error;
  } cases[] = {
      {"{photo: a, x: 1, y: 2, w: 3}", "photo_tags[0]: missing field `h` at line 3 column 5"},
      {"{y: 2, w: 3, h: 4}", "photo_tags[0]: missing field `photo` at line 3 column 5"},
      {"", "photo_tags[0]: missing field `photo` at line 3 column 4"},
      {"{photo: a, x: , y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: unit value, expected f32 at line 3 column 19"},
      {"{photo: a, x: ~, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: unit value, expected f32 at line 3 column 19"},
      {"{photo: a, x: '10', y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: string \"10\", expected f32 at line 3 column 19"},
      {"{photo: a, x: true, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: boolean `true`, expected f32 at line 3 column 19"},
      {"{photo: a, x: 1e400, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: string \"1e400\", expected f32 at line 3 column 19"},
      {"{photo: a, x: +-1, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: string \"+-1\", expected f32 at line 3 column 19"},
      {"{photo: a, x: inf, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: string \"inf\", expected f32 at line 3 column 19"},
      {"{photo: a, x: 1_000, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: string \"1_000\", expected f32 at line 3 column 19"},
      {"{photo: a, x: 0x10, y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: integer `16`, expected f32 at line 3 column 19"},
      {"{photo: a, x: [1], y: 2, w: 3, h: 4}",
       "photo_tags[0].x: invalid type: sequence, expected f32 at line 3 column 19"},
      {"a.jpg", "photo_tags[0]: invalid type: string \"a.jpg\", expected struct PhotoTagFm at line 3 column 5"},
      {"{photo: a, photo: b}", "photo_tags[0]: duplicate field `photo` at line 3 column 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(err(std::string("photo_tags:\n  - ") + c.item + "\n"), c.error) << c.item;
  EXPECT_EQ(err("photo_tags: ~\n"), "photo_tags: invalid type: unit value, expected a sequence at line 2 column 13");
}

TEST(PersonEntries, Nesting) {
  // The front matter's mapping, the list and the item each take a level:
  // an item's values are read with 125 levels left.
  auto deep = [](int levels) {
    // Builds an item whose x value is that many nested empty lists; with 126 the 126th bracket
    // sits at column 7 + 126 = 133, where the error is reported.
    std::string s = "marriages:\n  - x: ";
    for (int i = 0; i < levels; ++i) s += "[";
    for (int i = 0; i < levels; ++i) s += "]";
    return s + "\n";
  };
  EXPECT_EQ(err(deep(125)), "ok");
  EXPECT_EQ(err(deep(126)), "recursion limit exceeded at line 3 column 133");
  // An empty item takes no level.
  EXPECT_EQ(err("marriages:\n  -\n"), "ok");
}

TEST(PersonLenientLists, Shapes) {
  // Events, sources, relations, facts and born_sources are lenient: a scalar, a map or a null
  // where a list belongs gives an empty list instead of an error. A tagged list and tagged map
  // items are read as if untagged, string and list items are skipped, and an empty map gives a
  // default entry.
  auto p = ok("events: birth\nsources: S12\nrelations: {kind: a}\nfacts: ~\nborn_sources:\n");
  EXPECT_TRUE(p.events.empty());
  EXPECT_TRUE(p.sources.empty());
  EXPECT_TRUE(p.relations.empty());
  EXPECT_TRUE(p.facts.empty());
  EXPECT_TRUE(p.born_sources.empty());
  EXPECT_EQ(ok("events: !t [{kind: birth}]\n").events.size(), 1u);
  auto e = ok("events:\n  - birth\n  - !t {kind: death}\n  - [x]\n  - {}\n").events;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, "death");
  EXPECT_EQ(e[1], EventFm{});
  // Only the YAML reader's own errors pass.
  EXPECT_EQ(err("events: [{a: 1, a: 2}]\n"), "events[0]: duplicate entry with key \"a\" at line 2 column 10");
  // An explicit !!int tag on a non-number is such an error, even inside a lenient list.
  EXPECT_EQ(err("died_sources: [!!int x]\n"),
            "died_sources[0]: invalid value: string \"x\", expected an integer at line 2 column 16");
}

TEST(PersonLenientLists, Citations) {
  // Scalar items become sources as text, numbers in canonical form such as 1.5 for 1.50 and
  // booleans as true, while blank, null and list items drop out, and tagged items are dropped
  // here. In a map a blank source falls back to id, id never lands in extra, and the texts are
  // trimmed.
  EXPECT_EQ(sources_of(ok("sources: [S12, ' ', 7, true, null, 1.50, [x]]\n").sources),
            (std::vector<std::string>{"S12", "7", "true", "1.5"}));
  EXPECT_TRUE(ok("sources: [!t S1, !t {source: S2}]\n").sources.empty());
  auto c =
      ok("sources:\n  - {source: ' ', id: S3}\n  - {source: S1, id: S3}\n  - {page: 12}\n"
         "  - {source: ' S5 ', type: x, page: ' 4 ', certainty: 2, note: n, date: d, text: t, event: e, role: r}\n")
          .sources;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].source, "S3");
  EXPECT_TRUE(c[0].extra.empty());
  EXPECT_EQ(c[1].source, "S1");
  EXPECT_TRUE(c[1].extra.empty());
  EXPECT_EQ(c[2].source, std::nullopt);
  EXPECT_EQ(c[2].page, "12");
  EXPECT_EQ(c[3].source, "S5");
  EXPECT_EQ(c[3].page, "4");
  EXPECT_EQ(c[3].certainty, "2");
  EXPECT_EQ(c[3].role, "r");
  EXPECT_EQ(extra_keys(c[3].extra), "type=\"x\";");
}

TEST(PersonLenientLists, Events) {
  // A single string for with becomes one entry. In a list, scalars are kept untrimmed, with
  // numbers and booleans as text, while null and nested lists drop out; a null, tagged or map
  // value gives none.
  auto with_of = [](const std::string& value) {
    return ok("events:\n  - {kind: birth, with: " + value + "}\n").events.at(0).with;
  };
  EXPECT_EQ(with_of("'[[Ann]]'"), std::vector<std::string>{"[[Ann]]"});
  EXPECT_EQ(with_of("''"), std::vector<std::string>{""});
  EXPECT_EQ(with_of("[' [[A]] ', 5, true, null, [x], '']"), (std::vector<std::string>{" [[A]] ", "5", "true", ""}));
  EXPECT_TRUE(with_of("null").empty());
  EXPECT_TRUE(with_of("!t [a]").empty());
  EXPECT_TRUE(with_of("{a: b}").empty());

  // A date is a trimmed scalar, numbers in canonical form; a list, a tagged value or a blank gives
  // none.
  auto date_of = [](const std::string& value) { return ok("events:\n  - {date: " + value + "}\n").events.at(0).date; };
  EXPECT_EQ(date_of("1900"), "1900");
  EXPECT_EQ(date_of("1900.50"), "1900.5");
  EXPECT_EQ(date_of("true"), "true");
  EXPECT_EQ(date_of("' 1 May 1900 '"), "1 May 1900");
  EXPECT_EQ(date_of("[a]"), std::nullopt);
  EXPECT_EQ(date_of("!t x"), std::nullopt);
  EXPECT_EQ(date_of("'  '"), std::nullopt);

  // A tagged key is not taken as kind, so kind stays absent and the key is not kept in extra.
  // Known fields are trimmed. Plain number and boolean keys such as 1990 and true are dropped
  // while the quoted 1991 stays, and other unknown keys keep their values, tags included.
  auto e = ok("facts:\n  - {!t kind: birth, type: ' Occupation ', place: P, value: V, note: N, cause: C, age: A,"
              " agency: G, address: D, sources: [S1, {source: S2}], id: 7, Zeta: 1, alpha: 2, _x: 3, 1990: y,"
              " true: z, '1991': w, w: !t v}\n")
               .facts.at(0);
  EXPECT_EQ(e.kind, std::nullopt);
  EXPECT_EQ(e.type, "Occupation");
  EXPECT_EQ(e.place, "P");
  EXPECT_EQ(e.value, "V");
  EXPECT_EQ(e.note, "N");
  EXPECT_EQ(e.cause, "C");
  EXPECT_EQ(e.age, "A");
  EXPECT_EQ(e.agency, "G");
  EXPECT_EQ(e.address, "D");
  EXPECT_EQ(sources_of(e.sources), (std::vector<std::string>{"S1", "S2"}));
  EXPECT_EQ(extra_keys(e.extra), "1991=\"w\";Zeta=1;_x=3;alpha=2;id=7;w=!t \"v\";");
  // Of a tagged key and its untagged repeat, only the untagged one lands in extra, with no
  // duplicate error.
  EXPECT_EQ(extra_keys(ok("events:\n  - {!t foo: 1, foo: 2}\n").events.at(0).extra), "foo=2;");
  // A scalar sources value gives no citations, while a tagged list is read.
  EXPECT_EQ(ok("events:\n  - {sources: S1}\n").events.at(0).sources.size(), 0u);
  EXPECT_EQ(ok("events:\n  - {sources: !t [S1]}\n").events.at(0).sources.size(), 1u);
}

TEST(PersonLenientLists, Relations) {
  // Relations take the kind only from kind; type is consumed without going to extra. The person is
  // trimmed, string items drop out, and a tagged map is read with its unknown keys in extra.
  auto r =
      ok("relations:\n  - {type: godparent, person: ' [[B]] '}\n  - x\n  - !t {kind: k, note: n, foo: 1}\n").relations;
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, std::nullopt);
  EXPECT_EQ(r[0].person, "[[B]]");
  EXPECT_TRUE(r[0].extra.empty());
  EXPECT_EQ(r[1].kind, "k");
  EXPECT_EQ(r[1].note, "n");
  EXPECT_EQ(extra_keys(r[1].extra), "foo=1;");
}

// Lists that read plainly are read from the nodes directly: the entries must
// be those that the reading through the value gives.
TEST(PersonLenientLists, NodesReadAsValues) {
  // The texts cover mixed scalar types, nested lists and maps as values, scalar and plain-string
  // items, a bare scalar document and an empty one, so both reading paths are compared on every
  // shape.
  const char* lists[] = {
      "- {kind: birth, type: ' x ', date: 1900.50, place: '[[P]]', value: 0x1F, note: ~, cause: true, age: 007,"
      " agency: '  ', address: null, with: ['[[A]] ', 5, FALSE, ~, [x], ''], sources: [S1, {id: S2}, 3],"
      " zeta: {b: [1, 2]}, alpha: 2, _x: -.inf, 'id': y}\n"
      "- kind: Census\n  date: 1 May 1900\n  with: '[[B]]'\n  sources: S1\n"
      "- plain\n- [x]\n- {}\n- {with: 12:30, kind: ''}\n",
      "- S12\n- ' '\n- 7\n- true\n- null\n- 1.50\n- [x]\n"
      "- {source: ' ', id: S3, page: 12}\n- {source: ' S5 ', type: x, page: ' 4 ', certainty: 2, note: n,"
      " date: d, text: t, event: e, role: r, more: [a, {b: c}]}\n",
      "- {type: godparent, person: ' [[B]] ', foo: 1, note: Null}\n- x\n- {kind: k, note: n, z: y}\n",
      "S1\n",
      "\n",
  };
  for (const char* text : lists) {
    auto doc = zr::yaml::Document::parse(text);
    ASSERT_TRUE(zr::yaml::reads_plainly(doc, doc.root(), zr::yaml::kNestingBudget)) << text;
    auto value = zr::yaml::read_generic(doc);
    ASSERT_TRUE(value) << text;
    // Runs one list reader over the whole document and returns its list, or an empty list of the
    // same type after recording the failure, so the comparisons below still run.
    auto read = [&](auto list_reader) {
      auto r = zr::yaml::read_document(doc, list_reader);
      EXPECT_TRUE(r) << text;
      using List = std::remove_cvref_t<decltype(*r)>;
      return r ? *r : List{};
    };
    EXPECT_EQ(read([](const zr::yaml::Reader& r) { return zr::person::read_event_list(r); }),
              zr::person::event_list_from_value(*value))
        << text;
    EXPECT_EQ(read([](const zr::yaml::Reader& r) { return zr::person::read_citation_list(r); }),
              zr::person::citation_list_from_value(*value))
        << text;
    EXPECT_EQ(read([](const zr::yaml::Reader& r) { return zr::person::read_relation_list(r); }),
              zr::person::relation_list_from_value(*value))
        << text;
  }
}
