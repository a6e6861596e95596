/*
 * Tests detail::plain_key_is_string, a quick check of whether a plain YAML key is a string,
 * against full scalar resolution.
 */
#include <gtest/gtest.h>

#include <string>

#include "vault/person_pass.h"
#include "yaml/document.h"
#include "yaml/reader.h"

namespace {

// The key check that skips resolving must agree with resolving.
TEST(PersonPass, PlainKeyCheckAgreesWithResolving) {
  // Ordinary words sit among null, boolean, infinity, not-a-number and number spellings in varied
  // case and base.
  const char* keys[] = {"type", "given", "born_sources", "x0", "e5", "E10", "inf", "nan", "Inf", "NaN",
                        "true", "True", "TRUE", "tRue", "false", "False", "FALSE", "falsey", "null", "Null",
                        "NULL", "nULL", "nulls", "yes", "no", "on", "off", "y", "n", "_x", "~", "1", "0x1F",
                        "-1", "+1", ".5", ".inf", "-.inf", ".nan", "1e3", "007", "0o17", "0b101", "12:30",
                        "a b", "Ab-c", "z"};
  int checked = 0;
  for (const char* key : keys) {
    auto doc = zr::yaml::Document::parse(std::string(key) + ": 1\n");
    ASSERT_FALSE(doc.error()) << key;
    const auto& root = doc.node(doc.root());
    ASSERT_EQ(root.child_count, 2u) << key;
    const auto& node = doc.node(doc.child(root, 0));
    ASSERT_TRUE(node.is_plain()) << key;
    auto fast = zr::vault::detail::plain_key_is_string(node.text);
    // No answer means the quick check declines to decide; only decided keys are compared.
    if (!fast) continue;
    auto resolved = zr::yaml::resolve_scalar(node);
    ASSERT_TRUE(resolved.has_value()) << key;
    EXPECT_EQ(*fast, resolved->is_string()) << key;
    ++checked;
  }
  // Requiring 30 decided keys stops the check from passing by declining everything.
  EXPECT_GE(checked, 30);
}

}  // namespace
