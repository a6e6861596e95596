#include "model/pooled.h"

#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/model.h"

namespace zr {
namespace {

// Reads like the optional it stands for, without copying it.
TEST(Pooled, ReadsAsAnOptional) {
  PooledText absent;
  PooledText date = std::string("1901");
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent, std::nullopt);
  EXPECT_EQ(absent.value_or("none"), "none");
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(*date, "1901");
  EXPECT_EQ(date->size(), 4u);
  EXPECT_EQ(date, "1901");
  EXPECT_EQ(date, std::optional<std::string>("1901"));
  EXPECT_EQ(date, std::optional<std::string_view>("1901"));
  EXPECT_NE(date, absent);
  EXPECT_LT(absent, date);
  EXPECT_LT(date, PooledText("1902"));
  const std::optional<std::string>& same = date;
  EXPECT_EQ(&same, &date.as_optional());
  std::optional<std::string> copy = date;
  EXPECT_EQ(copy, "1901");
}

// Nothing hands out a mutable view of a pooled value.
static_assert(!std::is_convertible_v<PooledText&, std::optional<std::string>&>);
static_assert(std::is_same_v<decltype(*std::declval<PooledText&>()), const std::string&>);
static_assert(std::is_same_v<decltype(std::declval<PooledText&>().operator->()), const std::string*>);
static_assert(std::is_same_v<decltype(&std::declval<PooledText&>()), PooledText*>);

// Equal values share one object; changing a holder gives it another pooled
// value and leaves every other holder of the old one as it was.
TEST(Pooled, SharesValuesAndChangesOnlyThroughSetAndEdit) {
  PooledText a = std::string("Kassel");
  PooledText b{std::string_view("Kassel")};
  EXPECT_EQ(&a.as_optional(), &b.as_optional());
  b.edit([](std::optional<std::string>& v) { *v += " an der Fulda"; });
  EXPECT_EQ(a, "Kassel");
  EXPECT_EQ(b, "Kassel an der Fulda");
  EXPECT_EQ(&b.as_optional(), &PooledText("Kassel an der Fulda").as_optional());
  b.edit([](std::optional<std::string>& v) { v.reset(); });
  EXPECT_FALSE(b);
  PooledText c = b;
  EXPECT_EQ(c, b);
  b.set("x");
  EXPECT_FALSE(c);
  EXPECT_EQ(b, "x");
  EXPECT_EQ(&b.as_optional(), &PooledText("x").as_optional());
  a.reset();
  EXPECT_EQ(a, std::nullopt);
  Pooled<PlaceRef> place = PlaceRef{"Ulm", PooledText("L3")};
  Pooled<PlaceRef> again = PlaceRef{"Ulm", PooledText("L3")};
  EXPECT_EQ(&place.as_optional(), &again.as_optional());
  EXPECT_NE(place, Pooled<PlaceRef>(PlaceRef{"Ulm", std::nullopt}));
}

// A shared text is never absent, and equal texts are one object whichever
// way they were made, so equality by identity is equality by value.
TEST(SharedText, ReadsAsAStringAndComparesByValue) {
  SharedText none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.str(), "");
  EXPECT_EQ(none, SharedText(""));
  std::string built = "S";
  built += "12";
  const SharedText a(std::move(built));
  const SharedText b(std::string_view("S12"));
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, "S12");
  EXPECT_EQ(a, std::string("S12"));
  EXPECT_NE(a, SharedText("S1"));
  EXPECT_NE(a, none);
  const std::string& read = a;
  EXPECT_EQ(read.size(), 3u);
  // The pool is the one optional texts use.
  EXPECT_EQ(&a.str(), &*PooledText("S12").as_optional());
  EXPECT_EQ(CitationSource::reference("S12"), CitationSource::reference(std::string("S12")));
  EXPECT_NE(CitationSource::reference("S12"), CitationSource::free_text("S12"));
}

// Each thread remembers the values it met lately: far more values than it
// remembers, met again in another order and from other threads, still give
// each text its own one object.
TEST(Pooled, ThreadsMakeOneValueEach) {
  constexpr int kTexts = 20000;
  std::vector<std::thread> threads;
  std::vector<const std::optional<std::string>*> seen(8);
  std::vector<std::vector<const std::optional<std::string>*>> made(seen.size());
  std::vector<int> wrong(seen.size(), 0);
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kTexts; ++i) made[t].push_back(&PooledText(std::to_string(i)).as_optional());
      for (int i = kTexts - 1; i >= 0; --i) {
        const std::string text = std::to_string(i);
        const auto* again = &PooledText(std::string_view(text)).as_optional();
        if (again != made[t][static_cast<std::size_t>(i)] || **again != text) ++wrong[t];
      }
      seen[t] = &PooledText("shared").as_optional();
    });
  }
  for (auto& t : threads) t.join();
  for (auto* s : seen) EXPECT_EQ(s, seen[0]);
  for (std::size_t t = 0; t < seen.size(); ++t) {
    EXPECT_EQ(wrong[t], 0);
    EXPECT_EQ(made[t], made[0]);
  }
}

}  // namespace
}  // namespace zr
