/*
 * Checks that page_text turns each line break into one blank (CRLF counts once, LF then CR twice)
 * and each tab into a blank, drops C0 and C1 controls, DEL and NUL, and puts one U+FFFD per broken
 * or cut-off UTF-8 sequence.
 */
#include "reports/page_text.h"

#include <gtest/gtest.h>

namespace zr::reports {
namespace {

TEST(PageText, BreaksBecomeBlanksAndControlsGo) {
  const std::pair<std::string, std::string> cases[] = {
      {"Otto Weber \u00b7 b. 1875 \u2013 \u5c0f\u6797", "Otto Weber \u00b7 b. 1875 \u2013 \u5c0f\u6797"},
      {"a\r\nb", "a b"},
      {"a\rb\nc", "a b c"},
      {"First line.\n\nSecond line.\n", "First line.  Second line. "},
      {"a\n\rb", "a  b"},  // LF then CR: two breaks
      {"a\tb", "a b"},
      {std::string("a\0b", 3) + "\x01\x1b\x7f"
                                "c",
       "abc"},
      {"a\u0085b\u009fc", "abc"},              // C1 controls
      {"a\u00a0b\u2028c", "a\u00a0b\u2028c"},  // no control characters
      {"ab\xff"
       "cd\xc3",
       "ab\ufffd"
       "cd\ufffd"},  // broken bytes
      {"a\xe2\x82"
       "b\xf0\x9f\x98",
       "a\ufffd"
       "b\ufffd"},  // one per cut-off character
      {"", ""},
  };
  for (const auto& [text, drawn] : cases) {
    EXPECT_EQ(page_text(text), drawn) << text;
    // Page text is a fixed point: converting it again must leave it unchanged.
    EXPECT_EQ(page_text(drawn), drawn) << "again: " << text;
  }
}

}  // namespace
}  // namespace zr::reports
