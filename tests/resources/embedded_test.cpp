/*
 * Checks the embedded resources: the English UI strings are non-empty, and both report faces keep
 * their exact byte sizes and their TrueType header.
 */
#include "resources/embedded.h"

#include <gtest/gtest.h>

TEST(Embedded, UiStringsAreCarried) { EXPECT_FALSE(zr::resources::ui_strings_en().empty()); }

TEST(Embedded, ReportFacesAreCarriedWhole) {
  // TrueType files begin with the version 1.0 tag.
  const std::string_view regular = zr::resources::noto_sans_regular();
  const std::string_view bold = zr::resources::noto_sans_bold();
  EXPECT_EQ(regular.size(), 512672u);
  EXPECT_EQ(bold.size(), 515752u);
  EXPECT_EQ(regular.substr(0, 4), std::string_view("\0\1\0\0", 4));
  EXPECT_EQ(bold.substr(0, 4), std::string_view("\0\1\0\0", 4));
}
