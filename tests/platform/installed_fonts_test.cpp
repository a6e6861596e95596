// Needs the fonts of the setup script: Noto Sans CJK.
#include "platform/installed_fonts.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace zr::platform {
namespace {

TEST(InstalledFonts, AFontWithTheCharacterOfTheWeightAsked) {
  const std::optional<InstalledFont> regular = installed_font_with(U'\u5c0f', false);
  const std::optional<InstalledFont> bold = installed_font_with(U'\u5c0f', true);
  ASSERT_TRUE(regular && bold);
  for (const InstalledFont& font : {*regular, *bold}) {
    EXPECT_TRUE(read_file(font.file).has_value()) << font.file;
    EXPECT_GE(font.index, 0);
  }
  EXPECT_NE(*regular, *bold);
  // A code point that no font has.
  EXPECT_EQ(installed_font_with(U'\u0378', false), std::nullopt);
}

}  // namespace
}  // namespace zr::platform
