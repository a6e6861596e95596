#include "model/sparse.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/model.h"

namespace zr {
namespace {

using Texts = Sparse<std::vector<std::string>>;

// An absent list reads as an empty one, through const and non-const access
// alike, and none of it makes the holder allocate.
TEST(Sparse, ReadingAnAbsentValueAllocatesNothing) {
  Texts none;
  const Texts& ro = none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.begin(), none.end());
  EXPECT_EQ(ro.begin(), ro.end());
  EXPECT_TRUE(ro->empty());
  EXPECT_TRUE((*ro).empty());
  const std::vector<std::string>& as_list = none;
  EXPECT_TRUE(as_list.empty());
  for (std::string& s : none) s = "never";
  std::ranges::sort(none);
  none.reserve(0);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none, std::vector<std::string>{});

  Sparse<std::map<std::string, int, std::less<>>> kinds;
  EXPECT_EQ(kinds.find("a"), kinds.end());
  EXPECT_EQ(std::as_const(kinds).find("a"), std::as_const(kinds).end());
  EXPECT_FALSE(kinds.contains("a"));
  EXPECT_EQ(kinds.count("a"), 0u);
  EXPECT_EQ(kinds.get(), nullptr);

  Sparse<UnresolvedLinks> links;
  EXPECT_TRUE(links->marriages.empty());
  EXPECT_TRUE(links.empty());
  EXPECT_EQ(links.get(), nullptr);
}

// Adding makes the value present; copies are deep; an empty value, however
// it came to be, equals an absent one, and assigning one lets the holder go.
TEST(Sparse, ChangesCopiesAndCompares) {
  Texts a;
  a.push_back("x");
  a.emplace_back("y");
  ASSERT_NE(a.get(), nullptr);
  EXPECT_EQ(a, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(a[1], "y");
  EXPECT_EQ(a.front(), "x");
  EXPECT_EQ(a.back(), "y");

  Texts b = a;
  b.edit().push_back("z");
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 3u);
  EXPECT_NE(a, b);
  Texts moved = std::move(b);
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_EQ(b.get(), nullptr);  // moved from: absent

  Texts emptied = a;
  emptied.edit().clear();
  EXPECT_NE(emptied.get(), nullptr);
  EXPECT_EQ(emptied, Texts{});
  Texts copy_of_empty = emptied;
  EXPECT_EQ(copy_of_empty.get(), nullptr);
  a = std::vector<std::string>{};
  EXPECT_EQ(a.get(), nullptr);
  a = std::vector<std::string>{"w"};
  EXPECT_EQ(a, std::vector<std::string>{"w"});
  a.clear();
  EXPECT_EQ(a.get(), nullptr);

  Sparse<std::map<std::string, int, std::less<>>> kinds;
  kinds["b"] = 2;
  kinds.try_emplace("a", 1);
  kinds.emplace("b", 9);
  EXPECT_EQ(kinds.at("b"), 2);
  std::string order;
  for (const auto& [k, v] : kinds) order += k + std::to_string(v);
  EXPECT_EQ(order, "a1b2");

  Sparse<UnresolvedLinks> links;
  links.edit().marriages.push_back(MarriageRecord{"[[Nobody]]", {}, {}, {}, {}, {}, UnionKind::Marriage});
  Sparse<UnresolvedLinks> other = links;
  EXPECT_EQ(other->marriages.at(0).spouse, "[[Nobody]]");
  EXPECT_EQ(other, links);
  other = UnresolvedLinks{};
  EXPECT_EQ(other.get(), nullptr);
  EXPECT_NE(other, links);
}

}  // namespace
}  // namespace zr
