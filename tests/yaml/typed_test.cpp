// The typed value readers shared by every strict front-matter record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "yaml/node_reader.h"

namespace yaml = zr::yaml;

namespace {

// Reads the value of key `v` of a one-key front matter with `read`, giving
// its result as text, or the error text.
template <class F>
std::string value_of(const std::string& text, F read) {
  // The entry callback ignores the key and stores each value it reads. For the one-key inputs here
  // `out` is that value, and it stays `<absent>` when the mapping has no entries.
  auto r = yaml::read_document(yaml::Document::parse(text), [&](const yaml::Reader& root) -> yaml::Result<std::string> {
    std::string out = "<absent>";
    auto walked = yaml::read_record(
        root, "struct T",
        [&](const yaml::Reader&, const yaml::Reader& value) -> yaml::Result<void> {
          auto v = read(value);
          if (!v) return std::unexpected(v.error());
          out = *v;
          return {};
        },
        [] { return yaml::Result<void>(); });
    if (!walked) return std::unexpected(walked.error());
    return out;
  });
  return r ? *r : "error: " + r.error().text();
}

yaml::Result<std::string> year(const yaml::Reader& r) {
  auto y = yaml::read_optional_i32(r);
  if (!y) return std::unexpected(y.error());
  // A null gives an empty optional, shown as `none`; otherwise the inner i32 is printed.
  return *y ? std::to_string(**y) : std::string("none");
}

yaml::Result<std::string> f64(const yaml::Reader& r) {
  auto o = yaml::read_optional(r);
  if (!o) return std::unexpected(o.error());
  if (!*o) return std::string("none");
  // The float is read from the inner reader, and printing it as a floating `Number` turns 52 into
  // `52.0`.
  auto f = yaml::read_f64(**o);
  if (!f) return std::unexpected(f.error());
  return yaml::yaml_number_text(yaml::Number::floating(*f));
}

}  // namespace

TEST(YamlTyped, OptionalYear) {
  struct Case {
    const char* value;
    const char* out;
  } cases[] = {
      {"", "none"},
      {"~", "none"},
      {"NULL", "none"},
      {"1850", "1850"},
      {"+1850", "1850"},
      {"-44", "-44"},
      {"0", "0"},
      {"0x10", "16"},
      {"-0x10", "-16"},
      {"0o17", "15"},
      {"0b11", "3"},
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"2147483648", "error: v: invalid value: integer `2147483648`, expected i32 at line 1 column 4"},
      {"01850", "error: v: invalid type: string \"01850\", expected i32 at line 1 column 4"},
      {"-007", "error: v: invalid type: string \"-007\", expected i32 at line 1 column 4"},
      {"'1850'", "error: v: invalid type: string \"1850\", expected i32 at line 1 column 4"},
      {"1850.5", "error: v: invalid type: floating point `1850.5`, expected i32 at line 1 column 4"},
      {"1e3", "error: v: invalid type: floating point `1000.0`, expected i32 at line 1 column 4"},
      {"true", "error: v: invalid type: boolean `true`, expected i32 at line 1 column 4"},
      {"+-1", "error: v: invalid type: string \"+-1\", expected i32 at line 1 column 4"},
      {"nULL", "error: v: invalid type: string \"nULL\", expected i32 at line 1 column 4"},
      {"[1]", "error: v: invalid type: sequence, expected i32 at line 1 column 4"},
      {"!!null x", "error: invalid value: string \"x\", expected null"},
  };
  for (const auto& c : cases) EXPECT_EQ(value_of(std::string("v: ") + c.value + "\n", year), c.out) << c.value;
}

// An optional text reads as the optional wrapper and the text reader
// composed, whatever the form of the value.
TEST(YamlTyped, OptionalTextIsOptionalThenText) {
  // Prints text in brackets so leading and trailing spaces stay visible, and an empty optional as
  // `none`.
  auto shown = [](const yaml::Result<std::optional<std::string>>& t) -> yaml::Result<std::string> {
    if (!t) return std::unexpected(t.error());
    return *t ? "[" + **t + "]" : std::string("none");
  };
  auto direct = [&](const yaml::Reader& r) { return shown(yaml::read_optional_text(r)); };
  auto composed = [&](const yaml::Reader& r) -> yaml::Result<std::string> {
    auto o = yaml::read_optional(r);
    if (!o) return std::unexpected(o.error());
    if (!*o) return shown(std::optional<std::string>());
    auto t = yaml::read_text(**o);
    if (!t) return std::unexpected(t.error());
    return shown(std::optional<std::string>(*t));
  };
  const char* values[] = {"",
                          "~",
                          "null",
                          "Null",
                          "NULL",
                          "nULL",
                          "'~'",
                          "\"null\"",
                          "''",
                          "x",
                          "' x '",
                          "1850",
                          "true",
                          "!!null ~",
                          "!!null x",
                          "!!str ~",
                          "!t x",
                          "!t ~",
                          "[a]",
                          "{a: b}",
                          "|\n  block\n",
                          ">\n  folded\n",
                          "&a x\nw: *a",
                          "&a ~\nw: *a",
                          "&a [b]\nw: *a"};
  for (const char* v : values) {
    // The second form reaches the value through an alias to anchor `a`. Where the value defines no
    // anchor, or the keys clash, both readers must fail with the same text.
    for (const std::string& text : {std::string("v: ") + v + "\n", std::string("w: ") + v + "\nv: *a\n"}) {
      EXPECT_EQ(value_of(text, direct), value_of(text, composed)) << text;
    }
  }
  EXPECT_EQ(value_of("v: ' x '\n", direct), "[ x ]");
  EXPECT_EQ(value_of("v: ~\n", direct), "none");
}

TEST(YamlTyped, Float64) {
  struct Case {
    const char* value;
    const char* out;
  } cases[] = {
      {"52", "52.0"},
      {"52.25", "52.25"},
      {"+52.25", "52.25"},
      {"-1.5e1", "-15.0"},
      {".inf", ".inf"},
      {"~", "none"},
      {"", "none"},
      {"'52.25'", "error: v: invalid type: string \"52.25\", expected f64 at line 1 column 4"},
      {"52,25", "error: v: invalid type: string \"52,25\", expected f64 at line 1 column 4"},
      {"0x34", "error: v: invalid type: integer `52`, expected f64 at line 1 column 4"},
      {"true", "error: v: invalid type: boolean `true`, expected f64 at line 1 column 4"},
      {"inf", "error: v: invalid type: string \"inf\", expected f64 at line 1 column 4"},
      {"1e400", "error: v: invalid type: string \"1e400\", expected f64 at line 1 column 4"},
      {"nULL", "error: v: invalid type: string \"nULL\", expected f64 at line 1 column 4"},
  };
  // A decimal integer such as 52 reads as f64, but `0x34` is refused as the integer 52. Quoted
  // text, a comma mark, bare `inf` and an overflowing `1e400` all stay strings and are refused.
  for (const auto& c : cases) EXPECT_EQ(value_of(std::string("v: ") + c.value + "\n", f64), c.out) << c.value;
}

TEST(YamlTyped, FoundValueWords) {
  auto text = [](const yaml::Reader& r) { return yaml::read_text(r); };
  // An alias reports the type of the node it targets, at the position of the key's value.
  EXPECT_EQ(value_of("v: {a: 1}\n", text), "error: v: invalid type: map, expected a string at line 1 column 4");
  EXPECT_EQ(value_of("v: &a [1]\nw: *a\n", text),
            "error: v: invalid type: sequence, expected a string at line 1 column 4");
  auto boolean = [](const yaml::Reader& r) -> yaml::Result<std::string> {
    auto b = yaml::read_bool(r);
    if (!b) return std::unexpected(b.error());
    return std::string(*b ? "yes" : "no");
  };
  EXPECT_EQ(value_of("v: \"a\\\"b\\n\\u0001é\"\n", boolean),
            "error: v: invalid type: string \"a\\\"b\\n\\u{1}é\", expected a boolean at line 1 column 4");
  // `1e300` is printed in full: a 1, 300 zeros and `.0`, so 303 characters sit between the
  // backticks.
  EXPECT_EQ(value_of("v: 1e300\n", boolean).size(), std::string("error: v: invalid type: floating point `").size() +
                                                        303 +
                                                        std::string("`, expected a boolean at line 1 column 4").size());
  // Past 64 bits the negative integer is a float, printed as `-18446744073709552000.0`.
  EXPECT_EQ(value_of("v: -18446744073709551616\n", boolean),
            "error: v: invalid type: floating point `-18446744073709552000.0`, expected a boolean at line 1 column 4");
  EXPECT_EQ(value_of("v: 0.0000001\n", boolean),
            "error: v: invalid type: floating point `0.0000001`, expected a boolean at line 1 column 4");
  EXPECT_EQ(value_of("v: -7\n", boolean),
            "error: v: invalid type: integer `-7`, expected a boolean at line 1 column 4");
  // In type errors a NaN shows as `NaN`, not in the `.nan` form.
  EXPECT_EQ(value_of("v: .nan\n", boolean),
            "error: v: invalid type: floating point `NaN`, expected a boolean at line 1 column 4");
}

TEST(YamlTyped, ListsAndRecords) {
  auto list = [](const yaml::Reader& r) -> yaml::Result<std::string> {
    auto l = yaml::read_text_list(r);
    if (!l) return std::unexpected(l.error());
    std::string out;
    for (const auto& s : *l) out += s + ";";
    return out;
  };
  // An empty value reads as an empty list, but an explicit `~` is refused as a unit value. Items
  // `1` and `~` are kept as their text.
  EXPECT_EQ(value_of("v:\n", list), "");
  EXPECT_EQ(value_of("v: []\n", list), "");
  EXPECT_EQ(value_of("v: [a, 1, ~, '']\n", list), "a;1;~;;");
  EXPECT_EQ(value_of("v: ~\n", list), "error: v: invalid type: unit value, expected a sequence at line 1 column 4");
  // An element error is placed at `v[1]`, column 8, where `[b]` starts.
  EXPECT_EQ(value_of("v: [a, [b]]\n", list),
            "error: v[1]: invalid type: sequence, expected a string at line 1 column 8");
  // A top-level sequence fails the record itself, while an empty document has no entries and
  // leaves `<absent>`.
  EXPECT_EQ(value_of("- a\n", list), "error: invalid type: sequence, expected struct T");
  EXPECT_EQ(value_of("", list), "<absent>");
  EXPECT_EQ(value_of("v: [a\n", list).substr(0, 7), "error: ");
}

// Key texts name a field by their exact bytes, alternative keys included:
// keys of one length, prefixes, longer texts and the empty text; a record
// whose keys are too long to index by length reads the same.
TEST(YamlTyped, RecordFieldsIdentifyKeys) {
  static constexpr std::string_view names[] = {"born", "died", "name", "born_place"};
  // Several key texts may map to one index. Here `birth_place` feeds field 3 and `bord` feeds
  // field 1.
  static constexpr yaml::FieldKey keys[] = {{"born", 0},       {"died", 1},        {"name", 2},
                                            {"born_place", 3}, {"birth_place", 3}, {"bord", 1}};
  static constexpr std::string_view long_names[] = {"a_key_far_longer_than_any_person_key", "born"};
  static constexpr yaml::FieldKey long_keys[] = {{"a_key_far_longer_than_any_person_key", 0}, {"born", 1}};
  const yaml::RecordFields fields(names, keys);
  const yaml::RecordFields long_fields(long_names, long_keys);
  const std::pair<std::string_view, int> cases[] = {
      {"born", 0},
      {"died", 1},
      {"name", 2},
      {"bord", 1},
      {"born_place", 3},
      {"birth_place", 3},
      {"Born", -1},
      {"bor", -1},
      {"borne", -1},
      {"born_plac", -1},
      {"", -1},
      {"born place", -1},
      {std::string_view("born\0", 5), -1},
      {"a_key_far_longer_than_any_person_key_and_more", -1},
  };
  // Matching uses the exact bytes: a different case, a prefix, an extension, a space or a trailing
  // NUL (`born\0`, five bytes) all give -1.
  for (const auto& [text, field] : cases) EXPECT_EQ(fields.identify(text), field) << text;
  EXPECT_EQ(long_fields.identify("a_key_far_longer_than_any_person_key"), 0);
  EXPECT_EQ(long_fields.identify("born"), 1);
  EXPECT_EQ(long_fields.identify("died"), -1);
  EXPECT_EQ(long_fields.identify(""), -1);
}

TEST(YamlTyped, RecordFieldsAndExtra) {
  static constexpr std::string_view names[] = {"title", "year"};
  static constexpr yaml::FieldKey keys[] = {{"title", 0}, {"name", 0}, {"year", 1}};
  // Field indices that must have been taken by the end of the record.
  static constexpr int required[] = {0};
  auto read = [](const std::string& text) -> std::string {
    auto r =
        yaml::read_document(yaml::Document::parse(text), [](const yaml::Reader& root) -> yaml::Result<std::string> {
          // Built inside the callback, so each reading starts with no field taken.
          yaml::RecordFields fields(names, keys);
          yaml::ExtraCollector extra;
          std::string out;
          yaml::ExtraKeys kept;
          auto walked = yaml::read_record(
              root, "struct S",
              [&](const yaml::Reader& k, const yaml::Reader& v) -> yaml::Result<void> {
                auto key = yaml::read_key_text(k);
                if (!key) return std::unexpected(key.error());
                int f = fields.identify(*key);
                // Unknown keys go to the collector. In the first case `z` appears twice without
                // error and the later value 3 wins. The kept keys come back ordered `''`, `b`,
                // `z`, not in the order they were read.
                if (f < 0) return extra.add(std::string(*key), v);
                // The second key for a field already taken fails here. So `title: ~` followed by
                // `name: B` gives `duplicate field `title``, since `name` feeds the same field.
                if (auto t = fields.take(f); !t) return t;
                auto s = yaml::read_optional_text(v);
                if (!s) return std::unexpected(s.error());
                out += std::string(names[f]) + "=" + s->value_or("none") + ";";
                return {};
              },
              [&]() -> yaml::Result<void> {
                // Required fields are checked only after every entry is walked. The extras are
                // built only when that check passes.
                if (auto m = fields.require(required); !m) return m;
                auto b = std::move(extra).build();
                if (!b) return std::unexpected(b.error());
                kept = std::move(*b);
                return {};
              });
          if (!walked) return std::unexpected(walked.error());
          for (const auto& [k, v] : kept) out += "+" + k + "=" + yaml::debug_string(v) + ";";
          return out;
        });
    return r ? *r : "error: " + r.error().text();
  };
  EXPECT_EQ(read("name: A\nz: 1\n'': 2\nb: [x]\nz: 3\n"), "title=A;+=2;+b=[\"x\"];+z=3;");
  EXPECT_EQ(read("title: ~\nname: B\n"), "error: duplicate field `title`");
  EXPECT_EQ(read("year: 1\n"), "error: missing field `title`");
  EXPECT_EQ(read("x: 1\ntitle: a\n"), "title=a;+x=1;");
  // A null root is refused as a unit value, naming the expected record.
  EXPECT_EQ(read("~\n"), "error: invalid type: unit value, expected struct S");
  EXPECT_EQ(read("title: a\nm: &m {k: 1}\nn:\n  - *m\n"), "title=a;+m={\"k\": 1};+n=[{\"k\": 1}];");
  // Extra values are checked as well: a local tag inside them is refused, a core tag that fails to
  // convert is an error, and a duplicate inside a kept value fails the whole reading.
  EXPECT_EQ(read("title: a\nm: {k: !x 1}\n"),
            "error: m.k: untagged and internally tagged enums do not support enum input at line 2 column 8");
  EXPECT_EQ(read("title: a\nm: {k: !!int x}\n"),
            "error: m.k: invalid value: string \"x\", expected an integer at line 2 column 8");
  EXPECT_EQ(read("title: a\nm: [{k: 1, k: 2}]\n"), "error: duplicate entry with key \"k\"");
}
