#include "text/utf8.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace zr::text::utf8 {
namespace {

// Broken bytes are told apart from text wherever they stand, also past or
// inside a run of ASCII that is passed over eight bytes at a time.
TEST(Utf8, TellsTextFromBrokenBytes) {
  const std::pair<std::string_view, bool> cases[] = {
      {"", true},
      {"plain ASCII text, long enough for several words", true},
      {"Stra\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80",
       true},
      {"\xEF\xBF\xBD", true},   // U+FFFD itself
      {"12345678\xFF", false},  // right after a whole word
      {"1234567\xFF"
       "12345678",
       false},                         // inside the first word
      {"123456789012345\xC3", false},  // cut off at the end
      {"\xC0\xAF", false},             // overlong
      {"\xED\xA0\x80", false},         // surrogate
      {"\xF4\x90\x80\x80", false},     // above U+10FFFF
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(is_valid(bytes), valid) << bytes;
}

// One U+FFFD per broken sequence: a character cut off is one, a byte that
// can start nothing (or a sequence broken at its second byte) is one each.
TEST(Utf8, LossyGivesOneReplacementPerBrokenSequence) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a\xF0\x9F\x98.md", "a\uFFFD.md"},
      {"\xE2\x82", "\uFFFD"},
      {"\xFF\xFE", "\uFFFD\uFFFD"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xE2\x82x\xE2\x82\xAC", "\uFFFDx\u20AC"},
      {"Ren\xC3\xA9", "Ren\xC3\xA9"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(lossy(bytes), text) << bytes;
    // Reading character by character gives the same text.
    std::string read;
    for (std::size_t i = 0, len = 0; i < bytes.size(); i += len) append(read, decode_lossy(bytes, i, len));
    EXPECT_EQ(read, text) << bytes;
  }
}

}  // namespace
}  // namespace zr::text::utf8
