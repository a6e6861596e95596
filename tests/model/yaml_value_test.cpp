/*
 * Checks the YAML value model: how a number renders as text, how integer and float kinds compare,
 * how a value flattens into a list of trimmed strings, how a mapping is looked up by key, and how
 * the extra-keys map behaves. Values are built through the small helpers below and compared with
 * ==, so each test relies on equality being deep. The extra-keys tests also check that erasing the
 * last key leaves the same state as a fresh, empty record.
 */
#include "model/yaml_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Mapping = zr::YamlMapping;
using Number = zr::YamlNumber;
using zr::yaml_number_text;
using zr::yaml_value_to_string_list;
using zr::YamlValue;

namespace {

// Short builders keep the tables readable; integer goes through neg_int, which a test below shows
// folds non-negative values into PosInt, so integer(7) equals a PosInt 7.
YamlValue str(const char* s) { return YamlValue::string(s); }
YamlValue num(double d) { return YamlValue::number(Number::floating(d)); }
YamlValue integer(std::int64_t i) { return YamlValue::number(Number::neg_int(i)); }

}  // namespace

// Each row pins one rendering: whole floats keep a trailing .0 up to 1e15 and switch to exponent
// form at 1e16, and small values switch to exponent form at 1e-6 while 0.00001 stays positional.
// 0.1 renders as 0.1 rather than a longer binary expansion, and the int64 minimum and uint64
// maximum render in full.
TEST(YamlNumberText, Table) {
  struct Case {
    Number n;
    const char* text;
  } cases[] = {
      {Number::pos_int(0), "0"},
      {Number::pos_int(18446744073709551615ull), "18446744073709551615"},
      {Number::neg_int(-7), "-7"},
      {Number::neg_int(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Number::floating(std::nan("")), ".nan"},
      {Number::floating(INFINITY), ".inf"},
      {Number::floating(-INFINITY), "-.inf"},
      {Number::floating(0.0), "0.0"},
      {Number::floating(-0.0), "-0.0"},
      {Number::floating(2.0), "2.0"},
      {Number::floating(-2.0), "-2.0"},
      {Number::floating(1e15), "1000000000000000.0"},
      {Number::floating(1e16), "1e16"},
      {Number::floating(12.5), "12.5"},
      {Number::floating(1900.5), "1900.5"},
      {Number::floating(0.001234), "0.001234"},
      {Number::floating(1.5e-7), "1.5e-7"},
      {Number::floating(0.000001), "1e-6"},
      {Number::floating(0.00001), "0.00001"},
      {Number::floating(0.1), "0.1"},
      {Number::floating(1.2345678901234567e20), "1.2345678901234567e20"},
      {Number::floating(123456789012345.67), "123456789012345.67"},
      {Number::floating(5e-324), "5e-324"},
      {Number::floating(1.7976931348623157e308), "1.7976931348623157e308"},
  };
  // Streaming the expected text labels a failing row.
  for (const auto& c : cases) EXPECT_EQ(yaml_number_text(c.n), c.text) << c.text;
}

// Equality looks at value and kind together: integers compare equal across constructors, any NaN
// equals any NaN and the two zeros are equal, yet float 1.0 differs from integer 1.
TEST(YamlNumber, NegIntOfNonNegativeIsPosInt) {
  EXPECT_EQ(Number::neg_int(0).kind(), Number::Kind::PosInt);
  EXPECT_EQ(Number::neg_int(5), Number::pos_int(5));
  EXPECT_EQ(Number::floating(NAN), Number::floating(-NAN));
  EXPECT_EQ(Number::floating(0.0), Number::floating(-0.0));
  EXPECT_NE(Number::floating(1.0), Number::pos_int(1));
}

// Only strings and sequences yield items; every other kind, and an absent value, gives an empty
// list. A string is trimmed and dropped when blank.
TEST(YamlValueToStringList, Table) {
  EXPECT_TRUE(yaml_value_to_string_list(std::optional<YamlValue>()).empty());
  EXPECT_TRUE(yaml_value_to_string_list(YamlValue::null()).empty());
  EXPECT_TRUE(yaml_value_to_string_list(YamlValue::boolean(true)).empty());
  EXPECT_TRUE(yaml_value_to_string_list(integer(1990)).empty());
  Mapping m;
  m.push_back(str("a"), str("b"));
  EXPECT_TRUE(yaml_value_to_string_list(YamlValue::mapping(m)).empty());
  EXPECT_TRUE(yaml_value_to_string_list(YamlValue::tagged("!x", str("Ann"))).empty());
  EXPECT_EQ(yaml_value_to_string_list(str("  Ann ")), std::vector<std::string>{"Ann"});
  EXPECT_TRUE(yaml_value_to_string_list(str("   ")).empty());

  // Inside a sequence, strings, integers and floats become items (7 and 1.5 as text), while
  // booleans, nulls, nested sequences, mappings and tagged values are skipped; the blank string is
  // dropped and " Bo" is trimmed.
  zr::YamlSequence seq = {str("Ann"),
                          str(" "),
                          integer(7),
                          YamlValue::boolean(true),
                          YamlValue::null(),
                          num(1.5),
                          YamlValue::sequence({str("x")}),
                          YamlValue::mapping(m),
                          YamlValue::tagged("!t", str("T")),
                          str(" Bo")};
  EXPECT_EQ(yaml_value_to_string_list(YamlValue::sequence(seq)), (std::vector<std::string>{"Ann", "7", "1.5", "Bo"}));
  // Duplicates are kept in order.
  EXPECT_EQ(yaml_value_to_string_list(YamlValue::sequence({str("Ann"), str("Ann")})),
            (std::vector<std::string>{"Ann", "Ann"}));
}

// Lookup matches only a plain string key: the tagged key "a" and the integer key 1 are passed
// over, so get("a") reaches the third entry and get("1") finds nothing. Calling get on a
// non-mapping returns null.
TEST(YamlValue, LookupByPlainStringKeyOnly) {
  Mapping m;
  m.push_back(YamlValue::tagged("!k", str("a")), integer(1));
  m.push_back(integer(1), str("one"));
  m.push_back(str("a"), integer(2));
  YamlValue v = YamlValue::mapping(m);
  ASSERT_NE(v.get("a"), nullptr);
  EXPECT_EQ(*v.get("a"), integer(2));
  EXPECT_EQ(v.get("1"), nullptr);
  EXPECT_EQ(str("x").get("x"), nullptr);
  YamlValue copy = v;
  EXPECT_EQ(copy, v);
}

// The extra keys behave as the ordered map they hold, empty or not.
TEST(ExtraKeys, BehaveAsAnOrderedMap) {
  // An empty ExtraKeys answers every read without allocating a result, except at, which throws
  // out_of_range as a map does.
  zr::ExtraKeys none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.begin(), none.end());
  EXPECT_EQ(none.find("a"), none.end());
  EXPECT_FALSE(none.contains("a"));
  EXPECT_EQ(none.erase("a"), 0u);
  EXPECT_THROW((void)none.at("a"), std::out_of_range);
  // try_emplace leaves the existing "a" as "1", and iteration runs in key order whatever the
  // insertion order, giving a1b2.
  zr::ExtraKeys keys{{"b", str("2")}, {"a", str("1")}};
  keys.insert_or_assign("c", str("3"));
  keys.try_emplace("a", str("x"));
  EXPECT_EQ(keys.erase("c"), 1u);
  std::string order;
  for (const auto& [k, v] : keys) order += k + v.as_string();
  EXPECT_EQ(order, "a1b2");
  // Copies are independent: changing the copy leaves the source unchanged.
  zr::ExtraKeys copy = keys;
  copy["a"] = str("9");
  EXPECT_EQ(keys.at("a"), str("1"));
  EXPECT_NE(copy, keys);
  // ExtraKeys converts to a const reference to its underlying map.
  const zr::ExtraKeys::Map& map = keys;
  EXPECT_EQ(map.size(), 2u);
  keys.clear();
  EXPECT_EQ(keys, none);
}

// Erasing the last key lets the map go: the record holds nothing then, and
// reads and grows again as an empty one does.
TEST(ExtraKeys, LastKeyErasedLeavesNothing) {
  // After the last erase the record compares equal to a default one; erasing by iterator returns
  // the next entry, or end after the last, as a map does.
  zr::ExtraKeys keys{{"type", str("person")}};
  EXPECT_EQ(keys.erase("type"), 1u);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keys.begin(), keys.end());
  EXPECT_EQ(keys, zr::ExtraKeys{});
  keys.insert_or_assign("a", str("1"));
  keys.insert_or_assign("b", str("2"));
  auto next = keys.erase(keys.find("a"));
  ASSERT_NE(next, keys.end());
  EXPECT_EQ(next->first, "b");
  auto after_last = keys.erase(next);
  EXPECT_EQ(after_last, keys.end());
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(keys.size(), 0u);
}
