/*
 * Table tests for the text module's key and identifier helpers, plus a randomized check of
 * CommaPrefixKeys. Each table case feeds one input through the function and compares it byte for
 * byte, and the input is printed on failure. The random test builds texts from fixed pieces with a
 * seeded generator, so every run sees the same 3000 texts.
 */
#include <gtest/gtest.h>

#include <set>

#include "text/text.h"

using namespace zr::text;

// The cases show runs of any white space folding to one space ("a\t\nb" gives "a b"), letters
// lower-cased, commas and white space trimmed only at the ends, and inner spacing kept ("A , B"
// gives "a , b").
TEST(TextNameKey, Cases) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {" , ,\t,", ""},
      {"\t\xC2\xA0", ""},
      {"@", "@"},
      {"Krak\xC3\xB3w,  Poland ,", "krak\xC3\xB3w, poland"},
      {"A , B", "a , b"},
      {"Smith,John", "smith,john"},
      {"\xC3\x85SA\xE3\x80\x80\xE2\x80\x83\xC3\x96"
       "berg",
       "\xC3\xA5sa \xC3\xB6"
       "berg"},
      {"a\t\nb", "a b"},
      {",\xC2\xA0,a\xC2\x85,", "a"},  // commas and white space alternate at the ends
      // Zero-width space, BOM and U+001C..U+001F are not white space.
      {"\xE2\x80\x8B"
       "A"
       "\xEF\xBB\xBF",
       "\xE2\x80\x8B"
       "a"
       "\xEF\xBB\xBF"},
      {"\x1C"
       "A\x1F"
       "B",
       "\x1C"
       "a\x1F"
       "b"},
      // No final-sigma rule.
      {"\xCE\x9F\xCE\x94\xCE\xA5\xCE\xA3\xCE\xA3\xCE\x95\xCE\xA5\xCE\xA3",
       "\xCE\xBF\xCE\xB4\xCF\x85\xCF\x83\xCF\x83\xCE\xB5\xCF\x85\xCF\x83"},
      // Letters outside the BMP: DESERET CAPITAL LONG I.
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
      // Title-case DŽ (U+01C5) lower-cases to dž (U+01C6); ß stays.
      {"\xC7\x85\xC3\x9F", "\xC7\x86\xC3\x9F"},
      // Broken bytes are kept, not dropped.
      {"A\xFF"
       "B",
       "a\xFF"
       "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(name_key(c.in), c.out) << c.in;
}

TEST(TextNameKey, DottedCapitalIGrowsByOneCharacter) {
  std::string key = name_key("\xC4\xB0stanbul");
  EXPECT_EQ(key, "i\xCC\x87stanbul");
  EXPECT_EQ(name_key("I"), "i");  // no language rule
}

// One at-sign comes off each end only when both ends have one and something lies between: "@@"
// stays, while "@@@" gives "@".
TEST(TextStripXrefAts, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"@I1@", "I1"}, {"@", "@"},     {"@@", "@@"},       {"@@@", "@"}, {"@@I1@@", "@I1@"},
      {"@I1", "@I1"}, {"I1@", "I1@"}, {" @I1@", " @I1@"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_xref_ats(c.in), c.out) << c.in;
}

// Unlike strip_xref_ats, every leading and trailing at-sign goes, one side at a time; inner ones
// stay ("@I@1@" gives "I@1"), and a leading blank shields the left end.
TEST(TextTrimXrefAts, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {.in = "@I1@", .out = "I1"},    {.in = "@@I1@@", .out = "I1"}, {.in = "@I1", .out = "I1"},
      {.in = "I1@", .out = "I1"},     {.in = "I1", .out = "I1"},     {.in = "@", .out = ""},
      {.in = "@@@", .out = ""},       {.in = "", .out = ""},         {.in = "@I@1@", .out = "I@1"},
      {.in = " @I1@", .out = " @I1"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_xref_ats(c.in), c.out) << c.in;
}

TEST(TextTrimmedOrEmpty, AbsentIsEmpty) {
  EXPECT_EQ(trimmed_or_empty(std::nullopt), "");
  EXPECT_EQ(trimmed_or_empty(std::string(" \t\xE2\x80\x83 ")), "");
  EXPECT_EQ(trimmed_or_empty(std::string("\xC2\xA0"
                                         "Anna Weber ")),
            "Anna Weber");
}

// Plain byte comparison: "@I10@" comes before "@I2@" because '1' < '2', and 'I' (0x49) comes
// before 'i' (0x69).
TEST(TextOrderedPair, ByteOrder) {
  IdentityPair expected{"@I10@", "@I2@"};
  EXPECT_EQ(ordered_pair("@I2@", "@I10@"), expected);
  EXPECT_EQ(ordered_pair("@I10@", "@I2@"), expected);
  // Equal identities collapse to a pair with no second.
  EXPECT_EQ(ordered_pair("@I1@", "@I1@"), (IdentityPair{"@I1@", std::nullopt}));
  EXPECT_EQ(ordered_pair("@i1@", "@I1@"), (IdentityPair{"@I1@", "@i1@"}));
  EXPECT_EQ(ordered_pair("abc", "ab").first, "ab");
  // Bytes above 0x7F sort after ASCII.
  EXPECT_EQ(ordered_pair("\xC3\xA9", "z").first, "z");
}

// For the same first, a pair with no second sorts before any pair with one; the hash must also
// keep an absent second apart from an empty one.
TEST(TextOrderedPair, PairsOrderWithAbsentSecondFirst) {
  std::set<IdentityPair> pairs{{"@I1@", "@I2@"}, {"@I1@", std::nullopt}, {"@I0@", "@I9@"}};
  std::vector<IdentityPair> sorted(pairs.begin(), pairs.end());
  EXPECT_EQ(sorted[0].first, "@I0@");
  EXPECT_FALSE(sorted[1].second.has_value());
  EXPECT_EQ(sorted[2].second, "@I2@");
  EXPECT_NE(IdentityPairHash{}({"a", std::nullopt}), IdentityPairHash{}({"a", ""}));
}

// Both parts are trimmed and blank ones are dropped; the result is nullopt only when nothing is
// left, and inner runs of spaces are kept.
TEST(TextJoinWithSpace, Cases) {
  using O = std::optional<std::string_view>;
  EXPECT_EQ(join_with_space(O{"  John "}, O{"Smith"}), "John Smith");
  EXPECT_EQ(join_with_space(std::nullopt, O{"Smith"}), "Smith");
  EXPECT_EQ(join_with_space(O{"Anna"}, O{"\t"}), "Anna");
  EXPECT_EQ(join_with_space(O{" \xC2\xA0"}, std::nullopt), std::nullopt);
  EXPECT_EQ(join_with_space(std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(join_with_space(O{"Mary  Ann"}, O{"Lee"}), "Mary  Ann Lee");
  std::optional<std::string> owned = " Ann ";
  EXPECT_EQ(join_with_space(owned, std::optional<std::string>{}), "Ann");
}

// The key of every comma prefix, made in one pass, is the key of that prefix.
TEST(TextNameKey, CommaPrefixKeysAgreeWithNameKey) {
  // The pieces mix commas, several kinds of white space, a letter whose lower case is longer, a
  // cut UTF-8 sequence and a stray byte, so prefixes end inside or next to each kind.
  const std::string_view pieces[] = {",",        " ",    "\t",  "\xC2\xA0", "A", "b", "\xC4\xB0", "\xE2\x80\x83",
                                     "\xE2\x82", "\xFF", "Ulm", ", ,",      "  "};
  std::uint64_t seed = 7;
  auto next = [&] {
    // A 64-bit linear congruential step; the shift keeps its top 31 bits.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 33;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::uint64_t n = next() % 12; n > 0; --n) text += pieces[next() % std::size(pieces)];
    const CommaPrefixKeys keys(text);
    std::size_t k = 0;
    // Cuts fall at each comma and at the end, so k counts 1-based prefixes: "a,b" gives cuts 1 and
    // 3, that is, the keys of "a" and "a,b".
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      if (cut < text.size() && text[cut] != ',') continue;
      ++k;
      ASSERT_LE(k, keys.count()) << text;
      EXPECT_EQ(keys.key(k), name_key(text.substr(0, cut))) << "text \"" << text << "\" prefix " << k;
    }
    // The count is the number of commas plus one, so empty text still has one key, that of "".
    EXPECT_EQ(k, keys.count()) << text;
  }
}
