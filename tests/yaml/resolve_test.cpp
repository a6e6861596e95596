/*
 * Tests how plain and tagged scalars resolve to null, bool, integer, float or string when read
 * generically. It also checks that this resolving ignores the C locale, and how `quoted_words`
 * escapes text for messages. `resolved` maps each generic value to a kind word followed by its
 * printed form.
 */
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "yaml/node_reader.h"
#include "yaml/resolve.h"

using zr::yaml::Number;
using zr::yaml::read_generic;
using zr::yaml::YamlValue;

namespace {

// The generic value of a one-scalar document.
std::string resolved(const std::string& text) {
  // Kept as text because `setlocale` may later overwrite the buffer it returned. The destructor
  // puts the locale back even when the test skips or an assertion fails.
  auto v = read_generic(text);
  if (!v) return "error: " + v.error().text();
  switch (v->kind()) {
    case YamlValue::Kind::Null: return "null";
    case YamlValue::Kind::Bool: return v->as_bool() ? "bool true" : "bool false";
    case YamlValue::Kind::Number: {
      const Number& n = v->as_number();
      // `PosInt` covers zero, so `-0` prints as `uint 0`. Anything that is neither integer kind
      // prints as float.
      const char* k = n.kind() == Number::Kind::PosInt ? "uint " : n.kind() == Number::Kind::NegInt ? "int " : "float ";
      return k + zr::yaml::yaml_number_text(n);
    }
    case YamlValue::Kind::String: return "str " + v->as_string();
    default: return "other " + zr::yaml::debug_string(*v);
  }
}

}  // namespace

TEST(YamlResolve, PlainScalars) {
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      {"", "null"},
      {"~", "null"},
      {"null", "null"},
      {"Null", "null"},
      {"NULL", "null"},
      {"nULL", "str nULL"},
      {"true", "bool true"},
      {"True", "bool true"},
      {"TRUE", "bool true"},
      {"false", "bool false"},
      {"FALSE", "bool false"},
      {"yes", "str yes"},
      {"tRUE", "str tRUE"},
      {"0", "uint 0"},
      {"-0", "uint 0"},
      {"+12", "uint 12"},
      {"-12", "int -12"},
      {"007", "str 007"},
      {"-007", "str -007"},
      {"+01", "str +01"},
      {"0x1F", "uint 31"},
      {"0x1f", "uint 31"},
      {"-0x10", "int -16"},
      {"+0x10", "uint 16"},
      {"0X10", "str 0X10"},
      {"0x", "str 0x"},
      {"0x-1", "str 0x-1"},
      {"0o17", "uint 15"},
      {"0b101", "uint 5"},
      {"-0b101", "int -5"},
      {"0b102", "str 0b102"},
      {"++1", "str ++1"},
      {"+-1", "str +-1"},
      {"18446744073709551615", "uint 18446744073709551615"},
      {"-9223372036854775808", "int -9223372036854775808"},
      // Beyond 64 bits an integer is no integer; it reads as a float.
      {"18446744073709551616", "float 1.8446744073709552e19"},
      {"0x1FFFFFFFFFFFFFFFF", "str 0x1FFFFFFFFFFFFFFFF"},
      {"1.5", "float 1.5"},
      {"1.50", "float 1.5"},
      {"-0.0", "float -0.0"},
      {".5", "float 0.5"},
      {"5.", "float 5.0"},
      {"+1.5", "float 1.5"},
      {"1e3", "float 1000.0"},
      {"1E3", "float 1000.0"},
      {"1.e3", "float 1000.0"},
      {"1e", "str 1e"},
      {".", "str ."},
      {"1e400", "str 1e400"},
      {"1e-400", "float 0.0"},
      {"-1e-400", "float -0.0"},
      {".inf", "float .inf"},
      {"+.inf", "float .inf"},
      {".Inf", "float .inf"},
      {"-.INF", "float -.inf"},
      {".nan", "float .nan"},
      {".NaN", "float .nan"},
      {"+.nan", "str +.nan"},
      {"inf", "str inf"},
      {"nan", "str nan"},
      {"infinity", "str infinity"},
      {"1_000", "str 1_000"},
      {"1900.50", "float 1900.5"},
      {"00.5", "float 0.5"},
      {"1850-01-02", "str 1850-01-02"},
      {"'true'", "str true"},
      {"\"12\"", "str 12"},
      {"'~'", "str ~"},
      {"|\n  12\n", "str 12\n"},
      {">-\n  a\n  b\n", "str a b"},
      {"!!str 12", "str 12"},
      {"!!int '12'", "uint 12"},
      {"!!float 1", "float 1.0"},
      {"!!bool 'true'", "bool true"},
      {"!!null ~", "null"},
      {"!!binary abc", "str abc"},
      {"!!int abc", "error: invalid value: string \"abc\", expected an integer"},
      {"!!float x", "error: invalid value: string \"x\", expected a float"},
      {"!!bool yes", "error: invalid value: string \"yes\", expected a boolean"},
      {"!!null ''", "error: invalid value: string \"\", expected null"},
      {"!local 12", "other !local 12"},
      {"!local '12'", "other !local \"12\""},
  };
  for (const auto& c : cases) EXPECT_EQ(resolved(c.text), c.value) << c.text;
}

TEST(YamlResolve, NumberParsingIsLocaleIndependent) {
  // A locale whose decimal mark is a comma; the one found is put back after.
  struct LocaleRestore {
    std::string found = std::setlocale(LC_ALL, nullptr);
    ~LocaleRestore() { std::setlocale(LC_ALL, found.c_str()); }
  } restore;
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/setup.sh makes it)";
  }
  // Confirms the comma really is the decimal mark, otherwise the two checks below would prove
  // nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(resolved("1.5"), "float 1.5");
  EXPECT_EQ(resolved("1,5"), "str 1,5");
}

TEST(YamlResolve, QuotedWordsEscapeWhatIsNotPrintable) {
  struct Case {
    const char* text;
    const char* words;
  } cases[] = {
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\t\r\n", "\"\\t\\r\\n\""},
      {"\x01\x7F", "\"\\u{1}\\u{7f}\""},
      // Two, three and four bytes: printable ones as written, others by number.
      {"\xC3\xA9\xC2\x85\xC2\xAD", "\"\xC3\xA9\\u{85}\\u{ad}\""},
      {"\xE2\x82\xAC\xE2\x80\x8B\xEF\xBB\xBF\xEE\x80\x80", "\"\xE2\x82\xAC\\u{200b}\\u{feff}\\u{e000}\""},
      {"\xF0\x9F\x98\x80\xF3\xB0\x80\x80", "\"\xF0\x9F\x98\x80\\u{f0000}\""},
      // A broken sequence, which no parsed text holds, stands as one U+FFFD.
      {"a\xE2\x82", "\"a\xEF\xBF\xBD\""},
      {"\xFF"
       "b",
       "\"\xEF\xBF\xBD"
       "b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(zr::yaml::quoted_words(c.text), c.words) << c.text;
}
