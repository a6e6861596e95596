#include "text/text.h"

#include <gtest/gtest.h>

using zr::text::trim;

TEST(TextTrim, UnicodeWhiteSpace) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"  a b  ", "a b"},
      {"\t\n\v\f\r a", "a"},
      {"\xC2\x85"
       "a"
       "\xC2\xA0",
       "a"},  // NEL, NO-BREAK SPACE
      {"\xE3\x80\x80"
       "x"
       "\xE2\x80\xAF",
       "x"},  // IDEOGRAPHIC SPACE, NNBSP
      {"\xE2\x80\x8B"
       "x",
       "\xE2\x80\x8B"
       "x"},  // ZERO WIDTH SPACE is not white space
      {"\xEF\xBB\xBF"
       "x",
       "\xEF\xBB\xBF"
       "x"},  // nor is the byte-order mark
      {"\xC3\xA9 ", "\xC3\xA9"},
      {"a\xFF ", "a\xFF"},   // broken UTF-8 stays
      {"a \t b", "a \t b"},  // visible ends: inner space stays
      {"~", "~"},
      {"x\x7F", "x\x7F"},  // DELETE is no white space
      {"a\xC2\xA0", "a"},
      {"\xC2\xA0"
       "a",
       "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << c.in;
  EXPECT_TRUE(zr::text::is_blank(" \xE2\x80\x80 "));
  EXPECT_FALSE(zr::text::trimmed_non_blank("   ").has_value());
}

TEST(TextTrim, OneSideOnly) {
  EXPECT_EQ(zr::text::trim_start(" \xC2\xA0"
                                 "a "),
            "a ");
  EXPECT_EQ(zr::text::trim_end(" a\xE3\x80\x80\t"), " a");
  EXPECT_EQ(zr::text::trim_end("\xE2\x80\x8B"), "\xE2\x80\x8B");
}
