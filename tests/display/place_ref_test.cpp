/*
 * Checks how place text, plain or as a wiki link, becomes a place reference, and that the pooled
 * lookup returns one shared object for each reference.
 */
#include "display/place_ref.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace zr;
using namespace zr::display;

// Only a link target shaped like "L" and digits becomes an id, with any "#" anchor dropped, and
// only when display text follows. Otherwise the target is the name with no id. Blank text, a blank
// target and an empty display text give no reference.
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
  for (const auto& c : cases) {
    EXPECT_EQ(wiki_link_to_ref(c.in), c.ref) << c.in;
    // Twice: the second time from what the thread remembers.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(pooled_place_ref(c.in), c.ref) << c.in;
  }
}

// Far more place texts than a thread remembers, met again in another order:
// each gives its own reference, the one pooled object of that reference.
TEST(WikiPlaceRef, PooledReferencesOfManyTexts) {
  constexpr int kTexts = 5000;
  std::vector<const std::optional<PlaceRef>*> first;
  for (int i = 0; i < kTexts; ++i) {
    const Pooled<PlaceRef> place = pooled_place_ref("[[L" + std::to_string(i) + "|Town]]");
    first.push_back(&place.as_optional());
  }
  // Going backwards means the early texts are met again last, after many others.
  for (int i = kTexts - 1; i >= 0; --i) {
    const std::string id = "L" + std::to_string(i);
    const Pooled<PlaceRef> again = pooled_place_ref("[[" + id + "|Town]]");
    ASSERT_EQ(again, (PlaceRef{"Town", id}));
    // The same address shows that the text maps back to the very object pooled the first time.
    EXPECT_EQ(&again.as_optional(), first[static_cast<std::size_t>(i)]);
  }
}
