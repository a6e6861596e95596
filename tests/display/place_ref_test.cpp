#include <gtest/gtest.h>

#include "display/place_ref.h"

using namespace zr;
using namespace zr::display;

TEST(WikiPlaceRef, Table) {
  using zr::PlaceRef;
  struct Case {
    const char* in;
    std::optional<PlaceRef> ref;
  } cases[] = {
      {"Krak\xC3\xB3w", PlaceRef{"Krak\xC3\xB3w", std::nullopt}},
      {"[[L12|Krak\xC3\xB3w]]", PlaceRef{"Krak\xC3\xB3w", "L12"}},
      {"[[L12#top|Krak\xC3\xB3w]]", PlaceRef{"Krak\xC3\xB3w", "L12"}},
      {"[[L12]]", PlaceRef{"L12", std::nullopt}},
      {"L12", PlaceRef{"L12", std::nullopt}},
      {"[[Krak\xC3\xB3w|Cracow]]", PlaceRef{"Krak\xC3\xB3w", std::nullopt}},
      {"[[l12|x]]", PlaceRef{"l12", std::nullopt}},
      {"[[L|x]]", PlaceRef{"L", std::nullopt}},
      {"[[L12a|x]]", PlaceRef{"L12a", std::nullopt}},
      {"[[L12|]]", std::nullopt},
      {"[[L12| ]]", std::nullopt},
      {"", std::nullopt},
      {" \t", std::nullopt},
      {"[[ ]]", std::nullopt},
      {"[[#x]]", std::nullopt},
      {"[[|x]]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(wiki_link_to_ref(c.in), c.ref) << c.in;
}
