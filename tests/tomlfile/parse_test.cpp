// The nesting bound every TOML file passes before the parser.
#include "tomlfile/parse.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tomlfile/nesting.h"

namespace zr::tomlfile {
namespace {

std::string repeat(std::string_view part, int n) {
  std::string out;
  out.reserve(part.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

// "line:column" of the excess, or "ok".
std::string excess(std::string_view text, int limit) {
  const auto at = find_excess_nesting(text, limit);
  return at ? std::to_string(at->line) + ":" + std::to_string(at->column) : "ok";
}

TEST(TomlNesting, CountsKeysHeadersArraysAndInlineTables) {
  struct Case {
    const char* text;
    int limit;
    const char* want;
  };
  const Case cases[] = {
      {"a.b.c = 1\n", 3, "ok"},
      {"a.b.c = 1\n", 2, "1:4"},               // the second dot
      {"a . \"b.c\" . 'd.e' = 1\n", 3, "ok"},  // quoted parts are one each
      {"[a.b]\nc = 1\n", 5, "ok"},             // a header part may be an array of tables: twice
      {"[a.b]\nc = 1\n", 4, "2:3"},
      {"[[a.b.c]]\n", 5, "1:6"},
      {"x = [[1], [2, [3]]]\n", 4, "ok"},
      {"x = [[1], [2, [3]]]\n", 3, "1:15"},
      {"x = { a = { b.c = 1 } }\n", 4, "ok"},
      {"x = { a = { b.c = 1 } }\n", 3, "1:14"},
      {"[t]\nx = [{ a = [1] }]\n", 6, "ok"},
      {"[t]\nx = [{ a = [1] }]\n", 5, "2:12"},
      // Strings and comments do not count, nor do brackets inside them.
      {"a = \"x.y.z[[[{{{\\\"...\"\nb = 'p.q.r[[['\n# c.d.e.f.g [[[[\n", 1, "ok"},
      {"s = \"\"\"\n[[[[a.b.c]]]]\\\"\"\"\"\"\"\nt = '''\n{{{.''''' # x\n", 1, "ok"},
      {"s = \"\"\"a\"\"\"\n[a.b.c]\n", 5, "2:5"},
      // A number's dot counts as a key's would: at worst one too many.
      {"pi = 3.14\n", 2, "ok"},
      {"pi = 3.14\n", 1, "1:7"},
      // Only brackets at the start of a line outside any array open a header.
      {"x = [\n[1],\n]\n", 3, "ok"},
      {"x = [\n[[1]],\n]\n", 3, "2:2"},
  };
  for (const Case& c : cases) EXPECT_EQ(excess(c.text, c.limit), c.want) << c.text << " limit " << c.limit;
}

TEST(TomlNesting, DeepFilesAreRefusedBeforeTheParser) {
  const std::string deep[] = {
      repeat("a.", 40000) + "a = 1\n",
      "[" + repeat("a.", 40000) + "a]\n",
      "x = " + repeat("[", 40000) + repeat("]", 40000) + "\n",
      "x = " + repeat("{a=", 40000) + "1" + repeat("}", 40000) + "\n",
      "[t]\n" + repeat("a.", 98) + "a = 1\n",  // 2 for the header and 99 for the key: 101
  };
  for (const std::string& text : deep) {
    auto parsed = parse(text, "counters.toml");
    ASSERT_FALSE(parsed) << text.substr(0, 40);
    EXPECT_EQ(parsed.error().description, "nested deeper than 100 levels");
    EXPECT_GE(parsed.error().where.begin.line, 1u);
    EXPECT_EQ(*parsed.error().where.path, "counters.toml");
  }
  // At the bound the document is parsed.
  auto at_bound = parse(repeat("a.", 99) + "a = 1\n");
  ASSERT_TRUE(at_bound);
  auto inner = parse("x = " + repeat("[", 99) + repeat("]", 99) + "\n");
  EXPECT_TRUE(inner);
}

TEST(TomlParse, SyntaxErrorsKeepTheParsersWordsAndPlace) {
  auto r = parse("a = 1\na = 2\n", "x.toml");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().description.find("cannot redefine"), std::string::npos) << r.error().description;
  EXPECT_EQ(r.error().where.begin.line, 2u);
  auto ok = parse("a = 1\n");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["a"].value<std::int64_t>(), 1);
}

}  // namespace
}  // namespace zr::tomlfile
