#pragma once
// What every GEDCOM text a test makes must be, whatever else the test looks
// at: the file declares UTF-8, so each of its lines is valid UTF-8.
#include <algorithm>
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace zr::testing {

// `gedcom` as it is, after a test failure for each line of it that is not
// valid UTF-8.
inline std::string utf8_lines_checked(std::string gedcom) {
  std::size_t number = 1;
  for (std::size_t pos = 0; pos < gedcom.size(); ++number) {
    const std::size_t end = std::min(gedcom.find('\n', pos), gedcom.size());
    const std::string_view line(gedcom.data() + pos, end - pos);
    EXPECT_TRUE(text::utf8::is_valid(line)) << "line " << number << " is not UTF-8: " << line;
    pos = end + 1;
  }
  return gedcom;
}

}  // namespace zr::testing
