/*
 * Tests the UI string catalog: build_string_catalog reads a TOML text into a flat map of dotted
 * keys to strings, and lookup_string falls back to the key itself. It also tests translate and its
 * variants over the embedded table. translate_with fills named {placeholders} through
 * substitute_args, and translate_count picks a plural key suffix through plural_form and fills
 * {n}. The last test checks that parallel translations agree and that the shared catalog slot is
 * loaded afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "i18n/i18n.h"

namespace zr::i18n {
namespace {

TEST(I18nCatalog, FlattensTablesAndSkipsOtherValues) {
  // Only string values are kept: the integer, array, date and array-of-tables entries are skipped,
  // and nested tables flatten to dotted keys such as "b.c.d".
  const StringCatalog catalog = build_string_catalog(
      "top = \"T\"\n"
      "number = 3\n"
      "[b]\n"
      "z = \"1\"\n"
      "list = [\"x\", \"y\"]\n"
      "when = 1979-05-27\n"
      "[b.c]\n"
      "d = \"\"\n"
      "[[rows]]\n"
      "k = \"v\"\n");
  // No locale is given in the text, yet the catalog reports "en".
  EXPECT_EQ(catalog.locale, "en");
  const TextMap want{{"top", "T"}, {"b.z", "1"}, {"b.c.d", ""}};
  EXPECT_EQ(catalog.texts, want);
  // An empty text stays empty; a table is no key.
  EXPECT_EQ(lookup_string(catalog, "b.c.d"), "");
  // Lookups match the key exactly: a table name, different case or a leading blank all miss and
  // return the key unchanged.
  EXPECT_EQ(lookup_string(catalog, "b"), "b");
  EXPECT_EQ(lookup_string(catalog, "B.Z"), "B.Z");
  EXPECT_EQ(lookup_string(catalog, " b.z"), " b.z");
}

TEST(I18nCatalog, SameDottedKeyKeepsTheTextVisitedLast) {
  // "a" sorts before "a.b", so the quoted key is visited last.
  const StringCatalog catalog = build_string_catalog("\"a.b\" = \"quoted\"\n[a]\nb = \"nested\"\n");
  // Both spellings flatten to the same key "a.b", so the catalog holds a single entry.
  EXPECT_EQ(lookup_string(catalog, "a.b"), "quoted");
  EXPECT_EQ(catalog.texts.size(), 1u);
}

TEST(I18nCatalog, UnreadableTableGivesNoTexts) {
  // A duplicate key, an unclosed header, an unterminated string and a missing key each make the
  // whole text unreadable: no texts at all, locale still "en", and every lookup returns its key.
  for (const char* text : {"a = \"1\"\na = \"2\"\n", "[x\n", "k = \"unterminated\n", "= \"v\"\n"}) {
    const StringCatalog catalog = build_string_catalog(text);
    EXPECT_EQ(catalog.locale, "en");
    EXPECT_TRUE(catalog.texts.empty()) << text;
    EXPECT_EQ(lookup_string(catalog, "event.birth"), "event.birth");
  }
}

TEST(I18nTranslate, LooksUpTheEmbeddedTable) {
  EXPECT_EQ(translate("privacy.living"), "Living");
  EXPECT_EQ(translate("event.bas_mitzvah"), "Bat mitzvah");
  EXPECT_EQ(translate("reports.desc.book"), "A whole family book from this person downward.");
  EXPECT_EQ(translate("no.such.key"), "no.such.key");
  // An empty key returns empty, "quality" names a table rather than a text, and the trailing blank
  // is not trimmed, so each of these returns its key.
  EXPECT_EQ(translate(""), "");
  EXPECT_EQ(translate("quality"), "quality");
  EXPECT_EQ(translate("event.birth "), "event.birth ");
}

TEST(I18nTranslate, FillsNamedArguments) {
  EXPECT_EQ(translate_with("life.born", {{"y", "1900"}}), "b. 1900");
  EXPECT_EQ(translate_with("quality.death_before_birth", {{"name", "Ann"}, {"d", "1900"}, {"b", "1985"}}),
            "Ann: death year 1900 is before birth year 1985");
  // A placeholder with no argument stays in the text as written, and an unknown key returns the
  // key whatever the arguments.
  EXPECT_EQ(translate_with("quality.death_before_birth", {{"name", "Ann"}, {"d", "1900"}}),
            "Ann: death year 1900 is before birth year {b}");
  EXPECT_EQ(translate_with("no.such.key", {{"no", "x"}}), "no.such.key");
  std::vector<TranslateArg> args{{"y", "1888 Oslo"}, {"unused", "z"}};
  EXPECT_EQ(translate_with("life.died", args), "d. 1888 Oslo");
}

TEST(I18nTranslate, SubstitutionRules) {
  struct Case {
    const char* text;
    std::vector<TranslateArg> args;
    const char* want;
  };
  // Arguments are applied in order, each replacing every occurrence in the text so far. For "{b}
  // {a}" with a=A and then b={a}, the first step gives "{b} A" and the second gives "{a} A"; the
  // inserted {a} is never revisited.
  const Case cases[] = {
      {"{a}-{a}-{a}", {{"a", "x"}}, "x-x-x"},
      {"{a} {b}", {{"c", "x"}}, "{a} {b}"},
      // A later argument sees values inserted before it...
      {"{a} {b}", {{"a", "{b}"}, {"b", "B"}}, "B B"},
      // ...but an earlier one never comes back.
      {"{a} {b}", {{"b", "{a}"}, {"a", "A"}}, "A A"},
      {"{b} {a}", {{"a", "A"}, {"b", "{a}"}}, "{a} A"},
      // A value holding its own placeholder is not searched again.
      {"{a}", {{"a", "{a}{a}"}}, "{a}{a}"},
      {"{{a}}", {{"a", "x"}}, "{x}"},
      {"{a", {{"a", "x"}}, "{a"},
      {"{}", {{"", "empty"}}, "empty"},
      {"", {{"a", "x"}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(substitute_args(c.text, c.args), c.want) << c.text;
}

TEST(I18nTranslate, CountsPickThePluralKey) {
  // In English, 1 takes the _one key, and 0 and 2 take the _many key.
  EXPECT_EQ(translate_count("count.people", 1), "1 person");
  EXPECT_EQ(translate_count("count.people", 2), "2 people");
  EXPECT_EQ(translate_count("count.people", 0), "0 people");
  EXPECT_EQ(translate_count("count.people", UINT64_MAX), "18446744073709551615 people");
  EXPECT_EQ(translate_count("quality.spouse_age_gap", 1, {{"a", "X"}, {"b", "Y"}}),
            "X and Y were born 1 year apart — implausible for spouses");
  EXPECT_EQ(translate_count("quality.spouse_age_gap", 3, {{"a", "X"}, {"b", "Y"}}),
            "X and Y were born 3 years apart — implausible for spouses");
  // The count is filled first, so a caller's own "n" changes nothing.
  EXPECT_EQ(translate_count("count.people", 5, {{"n", "many"}}), "5 people");
  // A missing key returns the key with the chosen suffix, not the bare key.
  EXPECT_EQ(translate_count("no.such.key", 5), "no.such.key_many");
  EXPECT_EQ(translate_count("no.such.key", 1), "no.such.key_one");
}

TEST(I18nTranslate, PluralForms) {
  // Polish rule as the cases show it: "one" only for 1, "few" when the last digit is 2 to 4 and
  // the last two digits are not 12 to 14, and "many" otherwise, including 0, 5, 21 and 25.
  for (std::uint64_t n : {2, 3, 4, 22, 24, 102, 1003}) EXPECT_EQ(plural_form("pl", n), "few") << n;
  for (std::uint64_t n : {0, 5, 11, 12, 13, 14, 21, 25, 100, 112, 1012}) EXPECT_EQ(plural_form("pl", n), "many") << n;
  EXPECT_EQ(plural_form("pl", 1), "one");
  EXPECT_EQ(plural_form("pl", UINT64_MAX), "many");      // ...615: ends in 5
  EXPECT_EQ(plural_form("pl", UINT64_MAX - 1), "many");  // ...614: ends in 14
  // The locale must equal "pl" exactly; any other string, even "PL" or "pl-PL", gets the English
  // choice of one for 1 and many otherwise.
  for (const char* locale : {"en", "PL", "pl-PL", "", "pl "}) {
    EXPECT_EQ(plural_form(locale, 1), "one") << locale;
    EXPECT_EQ(plural_form(locale, 2), "many") << locale;
    EXPECT_EQ(plural_form(locale, 0), "many") << locale;
  }
}

TEST(I18nTranslate, ThreadsAgreeOnTheTexts) {
  // got is sized before any thread starts, so each thread writes only its own element and no
  // reallocation happens while they run.
  std::vector<std::string> got(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&got, i] { got[i] = translate_with("life.born", {{"y", std::to_string(i)}}); });
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], "b. " + std::to_string(i));
  auto& slot = string_catalog();
  // After the eight concurrent first uses, the shared slot is read under its shared lock to
  // confirm that a catalog is loaded with locale "en".
  std::shared_lock read(slot.mutex);
  ASSERT_TRUE(slot.catalog.has_value());
  EXPECT_EQ(slot.catalog->locale, "en");
}

}  // namespace
}  // namespace zr::i18n
