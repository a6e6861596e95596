/*
 * Tests the YAML document model and the readers built on it. `Document::parse` yields a flat node
 * array, where mappings list keys and values as alternating children and aliases point at their
 * anchored node. `read_generic` turns a document into a `YamlValue` and reports duplicate keys,
 * unknown anchors, extra documents and the nesting and repetition limits. `Error` texts join a
 * path, a message and a line and column. Typed readers such as `read_record` and
 * `read_optional_i32` run over the same parsed document through `read_document`.
 */
#include "yaml/node_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using zr::yaml::Document;
using zr::yaml::Error;
using zr::yaml::Mark;
using zr::yaml::NodeKind;
using zr::yaml::read_generic;
using zr::yaml::ScalarStyle;
using zr::yaml::YamlValue;

namespace {

// Folds success and failure into one string, so each case compares a single expected text.
std::string generic(const std::string& text) {
  auto v = read_generic(text);
  if (!v) return "error: " + v.error().text();
  return zr::yaml::debug_string(*v);
}

// For example, `nested(3, "[", "]", "x")` gives `[[[x]]]`.
std::string nested(int levels, const char* open, const char* close, const char* inner) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

}  // namespace

TEST(YamlDocument, NodeTree) {
  // The root mapping holds four entries as eight children: a key, then its value. Indices 1, 3, 5
  // and 7 are the values of a, b, l and c.
  Document doc = Document::parse("a: &x 'one'\nb: [*x, \"two\"]\nl: |\n  lit\nc: !t\n  k: >\n    f\n");
  ASSERT_FALSE(doc.error());
  const auto& root = doc.node(doc.root());
  ASSERT_EQ(root.kind, NodeKind::Mapping);
  ASSERT_EQ(root.child_count, 8u);
  const auto& one = doc.node(doc.child(root, 1));
  EXPECT_EQ(one.style, ScalarStyle::SingleQuoted);
  EXPECT_EQ(one.anchor, "x");
  // Line and column count from 1, and the node's mark starts at its anchor. In `a: &x 'one'` the
  // `&` sits at column 4.
  EXPECT_EQ(one.mark.line, 1u);
  EXPECT_EQ(one.mark.column, 4u);
  const auto& seq = doc.node(doc.child(root, 3));
  ASSERT_EQ(seq.kind, NodeKind::Sequence);
  EXPECT_TRUE(seq.flow);
  const auto& alias = doc.node(doc.child(seq, 0));
  EXPECT_EQ(alias.kind, NodeKind::Alias);
  // An alias stores the node index of its anchored node, not a copy of that node.
  EXPECT_EQ(alias.target, doc.child(root, 1));
  EXPECT_EQ(doc.node(doc.child(seq, 1)).style, ScalarStyle::DoubleQuoted);
  EXPECT_EQ(doc.node(doc.child(root, 5)).style, ScalarStyle::Literal);
  // A literal block keeps its final line break.
  EXPECT_EQ(doc.node(doc.child(root, 5)).text, "lit\n");
  const auto& map = doc.node(doc.child(root, 7));
  EXPECT_EQ(map.tag, "!t");
  EXPECT_FALSE(map.flow);
  EXPECT_EQ(doc.node(doc.child(map, 1)).style, ScalarStyle::Folded);
  EXPECT_EQ(doc.node(doc.child(map, 1)).mark.line, 6u);
  EXPECT_EQ(doc.node(doc.child(map, 1)).mark.column, 6u);
}

// The parse itself stops at 512 levels, whatever reads the document later:
// nesting costs the parser the square of its depth. What is kept ends at the
// limit.
TEST(YamlDocument, ParseStopsAtItsNestingLimit) {
  std::string block;
  // Each line is indented two more spaces than the one before, giving 513 nested block mappings.
  // The last line, `a:\n`, starts three bytes before the end.
  for (int i = 0; i < 513; ++i) block += std::string(2 * static_cast<std::size_t>(i), ' ') + "a:\n";
  struct Case {
    std::string text;
    std::optional<Mark> error;  // where the 513th level begins
    std::size_t nodes;
  };
  // Marks read as line, column, then a zero-based offset. At 513 brackets the error is at offset
  // 512, and 512 levels of `{a: ` take 2048 bytes. Kept nodes end at the limit: 512 sequences plus
  // `x` make 513; a mapping level adds a mapping and its key, so 512 levels make 1024. Twenty
  // thousand levels stop at the same mark and count as 513 levels do.
  const Case cases[] = {
      {nested(512, "[", "]", "x"), std::nullopt, 513},
      {nested(513, "[", "]", "x"), Mark{1, 513, 512}, 512},
      {nested(513, "{a: ", "}", "x"), Mark{1, 2049, 2048}, 1024},
      {block, Mark{513, 1025, block.size() - 3}, 1024},
      {nested(20000, "[", "]", ""), Mark{1, 513, 512}, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    const Document doc = Document::parse(c.text);
    EXPECT_EQ(doc.node_count(), c.nodes);
    EXPECT_EQ(doc.error().has_value(), c.error.has_value());
    if (doc.error() && c.error) {
      EXPECT_EQ(doc.error()->kind(), Error::Kind::RecursionLimit);
      EXPECT_EQ(doc.error()->mark(), c.error);
    }
  }
}

// Keys that resolve to no string print bare, and `<<` is kept as an ordinary key holding the
// aliased map. Duplicate errors carry a path such as `x` or `.[0]` and a position below the root,
// but only the message at the root. `1` and `1.0` differ as keys because one is an integer and one
// a float.
TEST(YamlGeneric, Values) {
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      {"", "null"},
      {"# only a comment\n", "null"},
      {"a: 1\nb: [x, 'y', ~]\n", "{\"a\": 1, \"b\": [\"x\", \"y\", null]}"},
      {"1: a\ntrue: b\n~: c\n", "{1: \"a\", true: \"b\", null: \"c\"}"},
      {"? [a, b]\n: c\n", "{[\"a\", \"b\"]: \"c\"}"},
      {"a: !private x\n", "{\"a\": !private \"x\"}"},
      {"a: !private {k: 1}\n", "{\"a\": !private {\"k\": 1}}"},
      {"a: &r [1, 2]\nb: *r\n", "{\"a\": [1, 2], \"b\": [1, 2]}"},
      {"base: &b {x: 1}\nm:\n  <<: *b\n", "{\"base\": {\"x\": 1}, \"m\": {\"<<\": {\"x\": 1}}}"},
      {"---\na: 1\n...\n", "{\"a\": 1}"},
      {"a: 1\nb: 2\na: 3\n", "error: duplicate entry with key \"a\""},
      {"x:\n  1: a\n  1: b\n", "error: x: duplicate entry with key 1 at line 2 column 3"},
      {"[{true: 1, true: 2}]", "error: .[0]: duplicate entry with key `true` at line 1 column 2"},
      {"{~: 1, null: 2}", "error: duplicate entry with null key"},
      {"{[a]: 1, [a]: 2}", "error: duplicate entry in YAML map"},
      {"{1: a, 1.0: b}", "{1: \"a\", 1.0: \"b\"}"},
      {"a: !!int x\n", "error: a: invalid value: string \"x\", expected an integer at line 1 column 4"},
      {"a: ! x\n", "error: a: empty YAML tag is not allowed at line 1 column 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(generic(c.text), c.value) << c.text;
}

TEST(YamlGeneric, DocumentRules) {
  // A syntax error anywhere rejects the reading.
  auto e = read_generic("a: 1\nb: [x\n");
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().kind(), Error::Kind::Syntax);
  EXPECT_NE(e.error().text().find("line"), std::string::npos) << e.error().text();
  // An unclosed quote fails too; only the prefix is checked because the message text is not fixed
  // here.
  EXPECT_EQ(generic("a: 'x\n").substr(0, 7), "error: ");
  // An alias to an anchor not yet defined.
  EXPECT_EQ(generic("a: *x\nb: &x 1\n"), "error: unknown anchor at line 1 column 4");
  // A second document.
  EXPECT_EQ(generic("a: 1\n---\nb: 2\n"),
            "error: deserializing from YAML containing more than one document is not supported");
  // A document end marker followed by a new start counts as a second document, even with nothing
  // after it.
  EXPECT_EQ(generic("a: 1\n...\n---\n"),
            "error: deserializing from YAML containing more than one document is not supported");
  // An error found before the syntax error is the one reported.
  EXPECT_EQ(generic("a: 1\na: 2\nb: [x\n"), "error: duplicate entry with key \"a\"");
}

TEST(YamlGeneric, AnchorsAreRegisteredWhenTheirNodeIsComplete) {
  // An alias inside the node its anchor names does not name that node.
  EXPECT_EQ(generic("a: &x [1, *x]\n"), "error: unknown anchor at line 1 column 11");
  // The anchor is only registered once its node is complete, so the inner alias at column 8 finds
  // nothing. A redefinition then replaces the earlier binding for later aliases.
  EXPECT_EQ(generic("&x {k: *x}"), "error: unknown anchor at line 1 column 8");
  // A redefined anchor names its latest complete node.
  EXPECT_EQ(generic("[&a 1, *a, &a 2, *a]"), "[1, 1, 2, 2]");
}

TEST(YamlGeneric, NestingLimit) {
  // The generic reading stops at 128 levels, far below the parse limit of 512. The 129th `[` sits
  // at column 129, and 128 levels of `{a: ` end at column 512, so the error column is 513.
  EXPECT_EQ(generic(nested(128, "[", "]", "x")).substr(0, 6), "[[[[[[");
  EXPECT_EQ(generic(nested(129, "[", "]", "x")), "error: recursion limit exceeded at line 1 column 129");
  EXPECT_EQ(generic(nested(129, "{a: ", "}", "x")), "error: recursion limit exceeded at line 1 column 513");
  // Deep nesting far beyond the limit is rejected without exhausting the stack.
  EXPECT_EQ(generic(nested(100000, "[", "]", "")).substr(0, 31), "error: recursion limit exceeded");
}

TEST(YamlGeneric, RepetitionLimit) {
  // Aliases of aliases: a few lines that would expand into billions of nodes.
  std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  char prev = 'a';
  for (char c = 'b'; c <= 'j'; ++c) {
    bomb += std::string(1, c) + ": &" + c + " [";
    for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", *" : "*") + prev;
    bomb += "]\n";
    prev = c;
  }
  EXPECT_EQ(generic(bomb), "error: repetition limit exceeded");
  // Moderate reuse is fine.
  EXPECT_EQ(generic("a: &a [1, 2]\nb: [*a, *a, *a]\n"), "{\"a\": [1, 2], \"b\": [[1, 2], [1, 2], [1, 2]]}");
}

// However many nodes a note holds of its own, aliases replay at most 100,000
// nodes of it.
TEST(YamlGeneric, RepetitionBudgetIsAbsolute) {
  // Each alias replays the 1000-element sequence. Ninety aliases stay under the budget and 150
  // pass it, and the 400-element `pad` adds own nodes without raising that budget.
  auto note = [](int aliases) {
    std::string text = "a: &a [";
    for (int i = 0; i < 1000; ++i) text += i ? ", 0" : "0";
    text += "]\nb: [";
    for (int i = 0; i < aliases; ++i) text += i ? ", *a" : "*a";
    text += "]\npad: [";  // more nodes of its own, so the bound that grows with them allows more
    for (int i = 0; i < 400; ++i) text += i ? ", x" : "x";
    return text + "]\n";
  };
  EXPECT_TRUE(read_generic(note(90)).has_value());                    // 90,180 nodes replayed
  EXPECT_EQ(generic(note(150)), "error: repetition limit exceeded");  // 150,300
  // The same error already comes from `Document::parse`, so the budget is enforced while parsing,
  // not only by the generic reader.
  Document doc = Document::parse(note(150));
  ASSERT_TRUE(doc.error());
  EXPECT_EQ(doc.error()->text(), "repetition limit exceeded");
}

TEST(YamlError, TextForm) {
  using zr::yaml::Mark;
  EXPECT_EQ(Error::message("boom").placed_at(Mark{1, 1, 0}, ".").text(), "boom");
  EXPECT_EQ(Error::message("boom").placed_at(Mark{2, 11, 20}, "deceased").text(), "deceased: boom at line 2 column 11");
  EXPECT_EQ(Error::message("boom").placed_at(Mark{1, 5, 4}, "").text(), "boom at line 1 column 5");
  // Placed once: the innermost reader wins.
  EXPECT_EQ(Error::message("boom").placed_at(Mark{3, 1, 9}, "a").placed_at(Mark{1, 1, 0}, ".").text(),
            "a: boom at line 3 column 1");
  EXPECT_EQ(Error::repetition_limit().text(), "repetition limit exceeded");
}

TEST(YamlReader, TypedValuesShareOneParse) {
  // `0x7FFFFFFF` is the largest i32 and fits, `2147483648` is one past it, and `'1850'` is quoted
  // so it stays a string.
  Document doc = Document::parse("t: person\nn: [a, 'b']\ny: 0x7FFFFFFF\nz: 2147483648\nq: '1850'\n");
  // The generic reading and the typed walk below both use this one parsed document.
  auto generic_value = read_generic(doc);
  ASSERT_TRUE(generic_value);
  auto typed = zr::yaml::read_document(doc, [](const zr::yaml::Reader& root) -> zr::yaml::Result<std::string> {
    std::string out;
    auto walked = zr::yaml::read_record(
        root, "struct T",
        [&](const zr::yaml::Reader& k, const zr::yaml::Reader& v) -> zr::yaml::Result<void> {
          auto key = zr::yaml::read_key_text(k);
          if (!key) return std::unexpected(key.error());
          if (*key == "t") {
            auto t = zr::yaml::read_text(v);
            if (!t) return std::unexpected(t.error());
            out += *t + ";";
          } else if (*key == "n") {
            auto l = zr::yaml::read_text_list(v);
            if (!l) return std::unexpected(l.error());
            out += std::to_string(l->size()) + ";";
          } else {
            // Keys other than t and n read as optional i32. A failure is written into `out`
            // instead of being returned, so both errors show up in a single walk.
            auto y = zr::yaml::read_optional_i32(v);
            if (!y) {
              out += y.error().text() + ";";
            } else {
              out += std::to_string(**y) + ";";
            }
          }
          return {};
        },
        [] { return zr::yaml::Result<void>(); });
    if (!walked) return std::unexpected(walked.error());
    return out;
  });
  ASSERT_TRUE(typed) << typed.error().text();
  EXPECT_EQ(*typed,
            "person;2;2147483647;z: invalid value: integer `2147483648`, expected i32 at line 4 column 4;"
            "q: invalid type: string \"1850\", expected i32 at line 5 column 4;");
}
