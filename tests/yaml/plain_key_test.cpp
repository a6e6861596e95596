#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "yaml/document.h"
#include "yaml/node_reader.h"

namespace {

// The key check that skips resolving must agree with resolving.
TEST(YamlPlainKey, PlainKeyCheckAgreesWithResolving) {
  const char* keys[] = {"type", "given", "born_sources", "x0",    "e5",    "E10",   "inf",   "nan",    "Inf",  "NaN",
                        "true", "True",  "TRUE",         "tRue",  "false", "False", "FALSE", "falsey", "null", "Null",
                        "NULL", "nULL",  "nulls",        "yes",   "no",    "on",    "off",   "y",      "n",    "_x",
                        "~",    "1",     "0x1F",         "-1",    "+1",    ".5",    ".inf",  "-.inf",  ".nan", "1e3",
                        "007",  "0o17",  "0b101",        "12:30", "a b",   "Ab-c",  "z"};
  int checked = 0;
  for (const char* key : keys) {
    auto doc = zr::yaml::Document::parse(std::string(key) + ": 1\n");
    ASSERT_FALSE(doc.error()) << key;
    const auto& root = doc.node(doc.root());
    ASSERT_EQ(root.child_count, 2u) << key;
    const auto& node = doc.node(doc.child(root, 0));
    ASSERT_TRUE(node.is_plain()) << key;
    auto fast = zr::yaml::plain_key_is_string(node.text);
    if (!fast) continue;
    auto resolved = zr::yaml::resolve_scalar(node);
    ASSERT_TRUE(resolved.has_value()) << key;
    EXPECT_EQ(*fast, resolved->is_string()) << key;
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

}  // namespace

namespace {

// A value reads plainly only when nothing in it needs the reading's checks.
TEST(YamlPlainKey, ReadsPlainly) {
  struct Case {
    const char* text;
    bool plain;
  } cases[] = {
      {"a: [1, {b: c, 'd': e}]\n", true},
      {"", true},
      {"- x\n- y: [z]\n", true},
      {"a: &x 1\nb: *x\n", false},  // alias
      {"a: !t 1\n", false},         // local tag
      {"a: !!str 1\n", false},      // core tag
      {"a: 1\na: 2\n", false},      // repeated key
      {"a: 1\n'a': 2\n", false},    // repeated key text, other style
      {"1: a\n", false},            // a key that is no string
      {"null: a\n", false},
      {"? [a]\n: b\n", false},  // a collection as key
      {"a: [b, c\n", false},    // cut short
  };
  for (const auto& c : cases) {
    auto doc = zr::yaml::Document::parse(c.text);
    EXPECT_EQ(zr::yaml::reads_plainly(doc, doc.root(), zr::yaml::kNestingBudget), c.plain) << c.text;
  }
  // The budget counts the collections on the way down, the outermost one included.
  auto doc = zr::yaml::Document::parse("[[[x]]]\n");
  EXPECT_TRUE(zr::yaml::reads_plainly(doc, doc.root(), 3));
  EXPECT_FALSE(zr::yaml::reads_plainly(doc, doc.root(), 2));
  EXPECT_FALSE(zr::yaml::reads_plainly(doc, zr::yaml::kNoNode, 3));
}

// Each value is told on its own: parts of a document that does not read
// plainly may, and a document parsed after a broken one in the same storage
// is told afresh.
TEST(YamlPlainKey, ReadsPlainlyValueByValue) {
  using zr::yaml::reads_plainly;
  auto doc = zr::yaml::Document::parse("a: &k [x, {y: z}]\nb: !t 1\nc: [[d], 'e']\nd: *k\n");
  const zr::yaml::Node& root = doc.node(doc.root());
  ASSERT_EQ(root.child_count, 8u);
  EXPECT_FALSE(reads_plainly(doc, doc.root(), zr::yaml::kNestingBudget));
  EXPECT_TRUE(reads_plainly(doc, doc.child(root, 1), 2));
  EXPECT_FALSE(reads_plainly(doc, doc.child(root, 1), 1));
  EXPECT_FALSE(reads_plainly(doc, doc.child(root, 3), zr::yaml::kNestingBudget));
  EXPECT_TRUE(reads_plainly(doc, doc.child(root, 5), 2));
  EXPECT_FALSE(reads_plainly(doc, doc.child(root, 5), 1));
  EXPECT_FALSE(reads_plainly(doc, doc.child(root, 7), zr::yaml::kNestingBudget));
  EXPECT_TRUE(reads_plainly(doc, doc.child(root, 6), 0));

  zr::yaml::Document again;
  const std::pair<const char*, bool> texts[] = {
      {"a: [b, {c: d\n", false},
      {"a: [b, {c: d}]\n", true},
      {"a: {x: 1, x: 2}\n", false},
      {"a: {x: 1, y: 2}\n", true},
  };
  for (const auto& [text, plain] : texts) {
    again.reparse(text);
    EXPECT_EQ(reads_plainly(again, again.root(), zr::yaml::kNestingBudget), plain) << text;
  }
  // Small and large mappings, a key repeated first and last.
  for (int keys : {2, 24, 25, 60}) {
    std::string distinct, repeated;
    for (int i = 0; i < keys; ++i) distinct += "k" + std::to_string(i) + ": v\n";
    repeated = distinct + "k0: w\n";
    again.reparse(distinct);
    EXPECT_TRUE(reads_plainly(again, again.root(), zr::yaml::kNestingBudget)) << keys;
    again.reparse(repeated);
    EXPECT_FALSE(reads_plainly(again, again.root(), zr::yaml::kNestingBudget)) << keys;
  }
}

}  // namespace
