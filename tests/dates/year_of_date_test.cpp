/*
 * Checks how a year is pulled from free date text, through a table of inputs and expected years,
 * and how the process-wide hook that may replace the year function can be set only once.
 */
#include <gtest/gtest.h>

#include "dates/dates.h"

using zr::dates::year_of_date;

// A four-digit run is a year, and a dual year such as 1709/10 gives the later year, even across a
// century (1799/00 gives 1800). A second part that is not the next year, or that runs on into
// other text, leaves the first year.
TEST(DatesYearOfDate, Table) {
  struct Case {
    const char* in;
    std::optional<int> year;
  } cases[] = {
      {"1850", 1850},
      {"abt. 1850", 1850},
      {"c1850", 1850},
      {"1850s", 1850},
      {"-1850", 1850},
      {"12 Mar 1700/01", 1701},
      {"1700/1", 1701},
      {"1700/1701", 1701},
      {"1709/10", 1710},
      {"1799/00", 1800},
      {"1799/0", 1800},
      {"1700/02", 1700},
      {"1700/001", 1700},
      {"1700/01,", 1700},
      {"(1700/01)", 1700},
      {"c.1700/01", 1700},
      {"1700/ 01", 1700},
      {"1850 1700/01", 1701},
      {"1700/1701 1850", 1701},
      {"1850/51/52", 1850},
      {"1850\xE2\x80\x93"
       "1920",
       1850},
      {"12345", std::nullopt},
      {"12345 1850", 1850},
      {"17000/01", std::nullopt},
      {"1/2/85", std::nullopt},
      {"0000", 0},
      {"0999/1000", 1000},
      {"9999/0", 10000},
      {"\xEF\xBC\x91\xEF\xBC\x98\xEF\xBC\x95\xEF\xBC\x90", std::nullopt},  // full-width digits
      {"Feb\xC2\xA0"
       "1700/01",
       1701},
      {"x\xE3\x80\x80"
       "1700/01",
       1701},  // ideographic space separates too
      {"", std::nullopt},
      {" \t ", std::nullopt},
      {"1700/+1", 1700},
      {"1700/1702", 1700},
  };
  for (const auto& c : cases) EXPECT_EQ(year_of_date(c.in), c.year) << '"' << c.in << '"';
}

// Setting the hook to year_of_date itself still uses up the one set. So the lambda returning 1 is
// ignored, and "abt 1850" still gives 1850.
TEST(DatesHook, FallsBackUntilSetThenKeepsFirst) {
  // The test program never sets the hook before this test.
  EXPECT_EQ(zr::dates::year_of_date_hook(), &year_of_date);
  EXPECT_EQ(zr::dates::hooked_year_of_date("1709/10"), 1710);
  zr::dates::set_year_of_date_hook(&year_of_date);
  zr::dates::set_year_of_date_hook([](std::string_view) -> std::optional<std::int32_t> { return 1; });
  EXPECT_EQ(zr::dates::year_of_date_hook(), &year_of_date);
  EXPECT_EQ(zr::dates::hooked_year_of_date("abt 1850"), 1850);
}
