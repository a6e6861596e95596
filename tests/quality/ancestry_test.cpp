#include "quality/ancestry.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::TreeBuilder;

std::string id(std::size_t n) { return "@I" + std::to_string(n) + "@"; }

std::string cycle(std::size_t n) {
  return "!ancestry_cycle [" + id(n) + "] N" + std::to_string(n) +
         " is recorded as their own ancestor (the family data loops)";
}

std::vector<std::string> run(const Tree& tree) {
  return testing::sorted_lines([&](auto& out) { check_ancestry_cycles(tree, out); });
}

TEST(QualityAncestry, Loops) {
  {
    TreeBuilder b;  // its own parent
    b.person(id(1));
    b.family("@F1@", id(1), id(2), {id(1)});
    EXPECT_EQ(run(b.tree), std::vector<std::string>{cycle(1)});
  }
  {
    TreeBuilder b;  // each the other's parent
    b.person(id(1));
    b.person(id(2));
    b.family("@F1@", id(2), std::nullopt, {id(1)});
    b.family("@F2@", id(1), std::nullopt, {id(2)});
    EXPECT_EQ(run(b.tree), (std::vector<std::string>{cycle(1), cycle(2)}));
  }
  {
    TreeBuilder b;  // 1 descends from the loop 2 -> 3 -> 4 -> 2, and 5 from 1; only the loop is reported
    for (std::size_t n = 1; n <= 5; ++n) b.person(id(n));
    b.family("@F1@", id(2), std::nullopt, {id(1)});
    b.family("@F2@", id(3), id(9), {id(2)});
    b.family("@F3@", id(4), std::nullopt, {id(3)});
    b.family("@F4@", id(2), std::nullopt, {id(4)});
    b.family("@F5@", id(1), std::nullopt, {id(5)});
    EXPECT_EQ(run(b.tree), (std::vector<std::string>{cycle(2), cycle(3), cycle(4)}));
  }
  {
    TreeBuilder b;  // parent families are read from the person, not from the children lists
    b.person(id(1)).parent_families = {"@F1@", "@F404@"};
    b.person(id(2)).parent_families = {"@F2@"};
    b.family("@F1@", id(2), std::nullopt);
    b.family("@F2@", id(1), std::nullopt);
    b.family("@F3@", id(1), id(2), {id(1), id(2)});  // lists both, but neither names it
    b.tree.persons[id(1)].parent_families = {"@F1@", "@F404@"};
    b.tree.persons[id(2)].parent_families = {"@F2@"};
    EXPECT_EQ(run(b.tree), (std::vector<std::string>{cycle(1), cycle(2)}));
  }
  {
    TreeBuilder b;  // no families: nobody
    b.person(id(1)).parent_families = {"@F1@"};
    EXPECT_TRUE(run(b.tree).empty());
  }
}

// Person n has person n+1 as parent: a line of `length` generations.
TreeBuilder chain(std::size_t length) {
  TreeBuilder b;
  for (std::size_t n = 1; n <= length; ++n) b.person(id(n));
  for (std::size_t n = 1; n < length; ++n) b.family("@F" + std::to_string(n) + "@", id(n + 1), std::nullopt, {id(n)});
  return b;
}

TEST(QualityAncestry, HundredThousandGenerations) {
  constexpr std::size_t kLength = 100000;
  TreeBuilder b = chain(kLength);
  EXPECT_TRUE(run(b.tree).empty());

  // The oldest ancestor made a child of the youngest: everyone lies on one loop.
  b.family("@F0@", id(1), std::nullopt, {id(kLength)});
  std::vector<Issue> issues;
  check_ancestry_cycles(b.tree, issues);
  ASSERT_EQ(issues.size(), kLength);
  std::vector<std::string> subjects;
  for (const Issue& i : issues) subjects.push_back(i.subjects.at(0));
  std::ranges::sort(subjects);
  EXPECT_EQ(std::ranges::adjacent_find(subjects), subjects.end());
}

TEST(QualityAncestry, LargePedigreeWithOneLoop) {
  // Person n has parents 2n and 2n+1, sixteen generations deep.
  constexpr std::size_t kPersons = (1u << 17) - 1;
  TreeBuilder b;
  for (std::size_t n = 1; n <= kPersons; ++n) b.person(id(n));
  for (std::size_t n = 1; 2 * n + 1 <= kPersons; ++n) {
    b.family("@F" + std::to_string(n) + "@", id(2 * n), id(2 * n + 1), {id(n)});
  }
  // The outermost ancestor on the father's father's ... line becomes a child of the proband.
  const std::size_t outermost = 1u << 16;
  b.family("@F0@", id(1), std::nullopt, {id(outermost)});
  std::vector<std::string> expected;
  for (std::size_t n = outermost; n >= 1; n /= 2) expected.push_back(cycle(n));
  std::ranges::sort(expected);
  EXPECT_EQ(run(b.tree), expected);
}

}  // namespace
}  // namespace zr::quality
