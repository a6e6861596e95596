#include "model/boxed.h"

#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "model/model.h"

namespace zr {
namespace {

// Reads and compares as the optional it stands for; an empty value is
// present, unlike an absent one; copies are deep.
TEST(Boxed, ReadsAsAnOptionalAndCopiesDeeply) {
  Boxed<Event> none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none, std::nullopt);

  Boxed<Event> empty;
  empty = Event::empty(EventKind::Death);
  ASSERT_TRUE(empty);
  EXPECT_NE(empty, none);
  EXPECT_EQ(empty, Event::empty(EventKind::Death));
  EXPECT_FALSE(empty->date);

  Boxed<Event> dated;
  dated = std::optional<Event>(Event::empty(EventKind::Death));
  dated->date = std::string("1950");
  EXPECT_NE(dated, empty);
  Boxed<Event> copy = dated;
  copy->date = std::string("1951");
  EXPECT_EQ(dated->date, "1950");
  EXPECT_EQ((*copy).date, "1951");
  Boxed<Event> moved = std::move(copy);
  EXPECT_EQ(moved->date, "1951");
  EXPECT_FALSE(copy);  // moved from: absent

  dated = std::optional<Event>();
  EXPECT_EQ(dated, none);
  moved = std::nullopt;
  EXPECT_FALSE(moved);
  empty.reset();
  EXPECT_EQ(empty, none);
}

}  // namespace
}  // namespace zr
