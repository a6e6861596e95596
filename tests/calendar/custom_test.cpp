/*
 * Exercises the custom calendar code. parse_custom_calendar turns TOML text into month, era and
 * named-day lists, or an error string. validate_custom_calendar checks those lists against naming
 * and range rules, and parsing applies the same rules. load_custom_calendar reads calendar.toml
 * from an opened folder, and install_custom_calendar sets the process-wide calendar that
 * installed_custom_calendar hands out. Each parse or load result holds either a value or, through
 * error(), a message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "calendar/custom.h"
#include "support/held_folder.h"
#include "support/temp_dir.h"

using namespace zr::calendar;

namespace {

// The error text of a calendar that must fail; empty when it loads.
std::string error_of(std::string_view toml) {
  auto r = parse_custom_calendar(toml);
  return r ? std::string() : r.error();
}

// Matches any substring, so a case need only quote the telling part of a message.
bool fails_with(std::string_view toml, std::string_view message) {
  return error_of(toml).find(message) != std::string::npos;
}

}  // namespace

// Keys other than month, era and day are skipped, both at top level and inside foreign tables,
// which leaves all three lists empty.
TEST(CalendarParse, EmptyAndForeignKeysGiveEmptyCalendar) {
  auto empty = parse_custom_calendar("");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, CustomCalendar{});
  auto foreign = parse_custom_calendar("title = 3\n[other]\nx = [1, 2]\n");
  ASSERT_TRUE(foreign.has_value()) << foreign.error();
  EXPECT_EQ(*foreign, CustomCalendar{});
}

TEST(CalendarParse, TablesAndPositionalEntries) {
  // In array-of-tables form, a month without days gets 30. Names are kept untrimmed, and unknown
  // keys such as extra are ignored.
  auto cal = parse_custom_calendar(R"(
[[month]]
name = " A "
extra = "ignored"
[[month]]
name = "B"
days = 29
[[era]]
name = "Old"
start = -500
[[day]]
name = "Feast"
month = 2
day = 29
)");
  ASSERT_TRUE(cal.has_value()) << cal.error();
  EXPECT_EQ(cal->month, (std::vector<Month>{{" A ", 30}, {"B", 29}}));
  EXPECT_EQ(cal->era, (std::vector<Era>{{"Old", -500}}));
  EXPECT_EQ(cal->day, (std::vector<NamedDay>{{"Feast", 2, 29}}));

  // Positional arrays and inline tables can share one list. A positional array fills fields in
  // declaration order and drops surplus elements such as "extra", and the days default still
  // applies to ["A"]. 65535 and 2147483647 are the largest u16 and i32 values; they are accepted
  // here, and one past each fails in the fault cases.
  auto inline_form = parse_custom_calendar(
      "month = [[\"A\"], [\"B\", 10, \"extra\"], {name = \"C\", days = 65535}]\n"
      "era = [[\"E\", 2147483647]]\n"
      "day = [[\"D\", 2, 10]]\n");
  ASSERT_TRUE(inline_form.has_value()) << inline_form.error();
  EXPECT_EQ(inline_form->month, (std::vector<Month>{{"A", 30}, {"B", 10}, {"C", 65535}}));
  EXPECT_EQ(inline_form->era, (std::vector<Era>{{"E", 2147483647}}));
  EXPECT_EQ(inline_form->day, (std::vector<NamedDay>{{"D", 2, 10}}));
}

// Each message names the wrong value and the expected type. A TOML date arrives as a map and an
// inline array as a sequence, so both are type faults for days. A positional array that is too
// short reports its length and the expected element count, while a table reports the missing
// field.
TEST(CalendarParse, FormatFaults) {
  struct Case {
    const char* toml;
    const char* message;
  } cases[] = {
      {"[[month]]\ndays = 3\n", "missing field `name`"},
      {"[[era]]\nname = \"E\"\n", "missing field `start`"},
      {"[[era]]\nx = 1\n", "missing field `name`"},
      {"[[day]]\nday = 1\n", "missing field `name`"},
      {"[[day]]\nname = \"D\"\nday = 1\n", "missing field `month`"},
      {"[[month]]\nname = \"A\"\ndays = 65536\n", "invalid value: integer `65536`, expected u16"},
      {"[[month]]\nname = \"A\"\ndays = -1\n", "invalid value: integer `-1`, expected u16"},
      {"[[month]]\nname = \"A\"\ndays = 30.0\n", "invalid type: floating point `30.0`, expected u16"},
      {"[[month]]\nname = \"A\"\ndays = \"3\"\n", "invalid type: string \"3\", expected u16"},
      {"[[month]]\nname = \"A\"\ndays = true\n", "invalid type: boolean `true`, expected u16"},
      {"[[month]]\nname = \"A\"\ndays = 1979-05-27\n", "invalid type: map, expected u16"},
      {"[[month]]\nname = \"A\"\ndays = [1]\n", "invalid type: sequence, expected u16"},
      {"[[era]]\nname = \"E\"\nstart = 2147483648\n", "invalid value: integer `2147483648`, expected i32"},
      {"[[era]]\nname = \"E\"\nstart = -2147483649\n", "invalid value: integer `-2147483649`, expected i32"},
      {"[[day]]\nname = \"D\"\nmonth = 256\nday = 1\n", "invalid value: integer `256`, expected u8"},
      {"[[month]]\nname = 5\n", "invalid type: integer `5`, expected a string"},
      {"[month]\nname = \"A\"\n", "invalid type: map, expected a sequence"},
      {"month = 3\n", "invalid type: integer `3`, expected a sequence"},
      {"month = [3]\n", "invalid type: integer `3`, expected struct Month"},
      {"era = [\"x\"]\n", "invalid type: string \"x\", expected struct Era"},
      {"day = [[\"D\", 1]]\n", "invalid length 2, expected struct NamedDay with 3 elements"},
      {"era = [[\"E\"]]\n", "invalid length 1, expected struct Era with 2 elements"},
      {"month = [[]]\n", "invalid length 0, expected struct Month with 2 elements"},
      {"era = [[5]]\n", "invalid type: integer `5`, expected a string"},
      // A wrong value is named before a missing key.
      {"[[era]]\nstart = 1.5\n", "invalid type: floating point `1.5`, expected i32"},
      // Of two faulty keys, the one written first.
      {"[[day]]\nname = \"D\"\nday = -1\nmonth = -2\n", "integer `-1`"},
  };
  for (const auto& c : cases) EXPECT_TRUE(fails_with(c.toml, c.message)) << c.toml << "=> " << error_of(c.toml);
}

TEST(CalendarParse, SyntaxErrorsAndDuplicateKeysFail) {
  EXPECT_FALSE(error_of("month = [\n").empty());
  // A key written twice in one table fails even though both values would be valid.
  EXPECT_FALSE(error_of("[[month]]\nname = \"A\"\nname = \"B\"\n").empty());
  // The position of a format fault is shown with its line.
  std::string e = error_of("\n\n[[month]]\nname = \"A\"\ndays = 70000\n");
  // The fault sits on the fifth line: two blank lines, the header, name, then days. The message
  // carries both the line number and the offending line.
  EXPECT_NE(e.find("line 5"), std::string::npos) << e;
  EXPECT_NE(e.find("days = 70000"), std::string::npos) << e;
}

TEST(CalendarParse, DeepKeyIsAFaultyFileNotACrash) {
  std::string key;
  // 40000 "a." segments plus a final "a" make a dotted key 40001 levels deep, far past the
  // reader's limit of 100.
  for (int i = 0; i < 40000; ++i) key += "a.";
  // The deep key is tried as a plain key, as a table header and inside an array-of-tables entry,
  // so each of these reading paths must enforce the limit.
  for (const std::string& text : {key + "a = 1\n", "[" + key + "a]\n", "[[month]]\nname = \"A\"\n" + key + "a = 1\n"}) {
    auto r = parse_custom_calendar(text);
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().find("nested deeper than 100 levels"), std::string::npos);
  }
}

// Names are checked first across months, eras and days, so the second case reports the era name
// before its 0-day month. A name of only blanks, or of only the given multibyte character, counts
// as empty. Named days need at least one month. Each named day, taken in list order, must name a
// month from 1 to the month count and a day from 1 to that month's length. Messages quote names
// exactly as written.
TEST(CalendarValidate, RulesInOrder) {
  struct Case {
    CustomCalendar cal;
    const char* message;  // empty: valid
  } cases[] = {
      {{{{"A", 30}}, {{" ", 1}}, {}}, "calendar.toml: empty month/era/day name"},
      {{{{"A", 0}}, {{"\xE3\x80\x80", 1}}, {}}, "calendar.toml: empty month/era/day name"},
      {{{}, {}, {{"", 9, 9}}}, "calendar.toml: empty month/era/day name"},
      {{{}, {}, {{"D", 1, 1}}}, "calendar.toml: named days need months"},
      {{{{"A", 30}, {" Z ", 0}}, {}, {}}, "calendar.toml: month \" Z \" has 0 days"},
      {{{{"A", 30}}, {}, {{"D", 0, 1}}}, "calendar.toml: \"D\" names month 0 of 1"},
      {{std::vector<Month>(12, Month{"M", 30}), {}, {{"D", 13, 40}}}, "calendar.toml: \"D\" names month 13 of 12"},
      {{{{"A", 30}, {"B", 29}}, {}, {{"Feast", 2, 30}}}, "calendar.toml: \"Feast\" falls on day 30 but B has 29 days"},
      {{{{"A", 30}, {"B", 29}}, {}, {{"Feast", 2, 0}}}, "calendar.toml: \"Feast\" falls on day 0 but B has 29 days"},
      {{{{"A", 30}}, {}, {{"X", 1, 31}, {"Y", 2, 1}}}, "calendar.toml: \"X\" falls on day 31 but A has 30 days"},
      {{{{"A", 30}}, {}, {{"X", 1, 30}, {"Y", 2, 1}}}, "calendar.toml: \"Y\" names month 2 of 1"},
      {{{{" A ", 1}}, {{"E", -5}, {"F", -9}}, {{"X", 1, 1}}}, ""},
  };
  // The last case shows that untrimmed names, eras out of chronological order and a day on the
  // last day of a one-day month all pass.
  for (const auto& c : cases) {
    auto r = validate_custom_calendar(c.cal);
    EXPECT_EQ(r ? std::string() : r.error(), c.message);
  }
  // Rules apply after reading too, with the message alone.
  EXPECT_EQ(error_of("[[month]]\nname = \"A\"\ndays = 0\n"), "calendar.toml: month \"A\" has 0 days");
}

// The steps share one temporary folder and rewrite calendar.toml each time, so their order
// matters. The calendar read in the third step is later moved into the installed slot.
TEST(CalendarLoad, FileOutcomesAndInstall) {
  const zr::testing::TempDir temp;
  const zr::platform::OpenFolder dir = zr::testing::held_folder(temp.root());
  auto write = [&](std::string_view bytes) { temp.write("calendar.toml", bytes); };

  // A missing file is a success carrying no calendar: the outer result holds a value whose inner
  // optional is empty.
  auto none = load_custom_calendar(dir);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());

  write("[[month]]\nname = \"A\xFF\"\n");  // not UTF-8: no calendar and no error
  auto bad_utf8 = load_custom_calendar(dir);
  ASSERT_TRUE(bad_utf8.has_value());
  EXPECT_FALSE(bad_utf8->has_value());

  write("[[month]]\nname = \"A\"\n");
  auto ok = load_custom_calendar(dir);
  ASSERT_TRUE(ok.has_value() && ok->has_value());
  EXPECT_EQ((*ok)->month, (std::vector<Month>{{"A", 30}}));

  // A table with no keys fails the name requirement, and that fault is returned as an error, not
  // as an absent calendar.
  write("[[month]]\n");
  auto faulty = load_custom_calendar(dir);
  ASSERT_FALSE(faulty.has_value());
  EXPECT_NE(faulty.error().find("missing field `name`"), std::string::npos);

  // The loaded calendar is moved in, and held is taken before installing nullopt clears the slot.
  install_custom_calendar(std::move(**ok));
  auto held = installed_custom_calendar();
  ASSERT_NE(held, nullptr);
  install_custom_calendar(std::nullopt);
  EXPECT_EQ(installed_custom_calendar(), nullptr);
  EXPECT_EQ(held->month.size(), 1u);  // a holder keeps its calendar after a replacement
}
