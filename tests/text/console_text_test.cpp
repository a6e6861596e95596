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
      // What turns a line around on a bidirectional terminal, or breaks it.
      {"Doe\xE2\x80\xAE@I1@", "Doe" + std::string(kFffd) + "@I1@"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
       std::string(kFffd) + std::string(kFffd) + std::string(kFffd) + std::string(kFffd)},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
       std::string(kFffd) + std::string(kFffd) + std::string(kFffd) + std::string(kFffd)},
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c",
       "a" + std::string(kFffd) + "b" + std::string(kFffd) + "c"},
      // Their neighbours stay: U+2013, U+2027, U+202F, U+2065, U+206A, and a cut sequence.
      {"\xE2\x80\x93 \xE2\x80\xA7 \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA \xE2\x80",
       "\xE2\x80\x93 \xE2\x80\xA7 \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA \xE2\x80"},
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
