// What a terminal is shown of a text from a note, a file name or an argument.
#include "text/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zr::text {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kFffd = "\xEF\xBF\xBD";

TEST(ConsoleText, LineBreaksBecomeOneBlankAndOtherControlsTheReplacementCharacter) {
  struct Case {
    std::string_view raw;
    std::string shown;
  };
  const Case cases[] = {
      {"Doe\r\n0 @X@ INDI", "Doe 0 @X@ INDI"},
      {"a\rb\nc", "a b c"},
      {"a\n\rb", "a  b"},  // LF CR is two breaks
      {"a\r\n\r\nb", "a  b"},
      {"\n", " "},
      {"end\r", "end "},
      {"\x1b[31mRED\x1b]0;pwned\a",
       std::string(kFffd) + "[31mRED" + std::string(kFffd) + "]0;pwned" + std::string(kFffd)},
      {"nul\0x"sv, "nul" + std::string(kFffd) + "x"},
      {"\x01\x1f\x7f", std::string(kFffd) + std::string(kFffd) + std::string(kFffd)},
      {"\xC2\x80 \xC2\x85 \xC2\x9B"
       "31m \xC2\x9F",
       std::string(kFffd) + " " + std::string(kFffd) + " " + std::string(kFffd) + "31m " + std::string(kFffd)},
      // Tab stays; so do the neighbours of the C1 block and other characters of two bytes.
      {"a\tb", "a\tb"},
      {"\xC2\xA0 \xC2\xBF \xC3\x97 \xC3\x85 ~", "\xC2\xA0 \xC2\xBF \xC3\x97 \xC3\x85 ~"},
      {"\xC2", "\xC2"},  // a lead byte at the end starts no control character
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleText(c.raw).view(), c.shown) << c.raw;
    std::string out = "before|";
    append_console_text(out, c.raw);
    EXPECT_EQ(out, "before|" + c.shown) << c.raw;
  }
}

// The common case costs a scan and no copy.
TEST(ConsoleText, TextWithoutControlsIsShownInPlace) {
  const std::string name =
      "Jürgen Weber \xC2\xA0\t(1800\xE2\x80\x93"
      "1870)";
  const ConsoleText shown(name);
  EXPECT_EQ(shown.view().data(), name.data());
  EXPECT_EQ(shown.view().size(), name.size());
}

}  // namespace
}  // namespace zr::text
