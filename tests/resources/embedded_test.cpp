#include "resources/embedded.h"

#include <gtest/gtest.h>

TEST(Embedded, UiStringsAreCarried) { EXPECT_FALSE(zr::resources::ui_strings_en().empty()); }
