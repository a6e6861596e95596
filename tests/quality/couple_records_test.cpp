/*
 * Tests the duplicate couple check, which reports one issue for each couple that more than one
 * family record describes. run builds the persons @I1@, @I2@ and @I10@, adds numbered families
 * from the given partner slots, and returns the issues as lines.
 */
#include "quality/couple_records.h"

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::TreeBuilder;
using Slots = std::pair<std::string, std::optional<std::string>>;

std::vector<std::string> run(const std::vector<Slots>& families) {
  TreeBuilder b;
  for (const char* id : {"@I1@", "@I2@", "@I10@"}) b.person(id);
  int n = 0;
  // Families are numbered from @F1@ in list order, and an empty optional leaves the second slot
  // without a partner.
  for (const auto& [a, second] : families) b.family("@F" + std::to_string(++n) + "@", a, second);
  std::vector<Issue> issues;
  check_couple_records(b.tree, issues);
  return testing::lines(issues);
}

TEST(QualityCoupleRecords, OneIssuePerRepeatedCouple) {
  struct Case {
    const char* what;
    std::vector<Slots> families;
    std::vector<std::string> expected;
  };
  // Partners are matched as an unordered pair, and a blank slot or one person in both slots counts
  // as a lone partner. Families with no partner are never reported, and issues come out in byte
  // order of their key, so "@I10@" sorts before "@I1@".
  const Case cases[] = {
      {"both orders of one couple",
       {{"@I2@", "@I1@"}, {"@I1@", "@I2@"}},
       {"duplicate_couple_record [@I1@, @I2@] N1 + N2: 2 family records describe the same couple — they should be "
        "one"}},
      {"a lone partner in either slot, and twice in one family",
       {{"@I1@", {}}, {"", "@I1@"}, {"@I1@", "@I1@"}},
       {"duplicate_couple_record [@I1@] N1: 3 family records describe the same couple — they should be one"}},
      {"a couple and a lone partner differ", {{"@I1@", "@I2@"}, {"@I1@", {}}}, {}},
      {"families without partners", {{"", {}}, {"", {}}, {"", {}}}, {}},
      {"one family", {{"@I1@", "@I2@"}}, {}},
      {"a partner who names nobody",
       {{"@I1@", "@X7@"}, {"@X7@", "@I1@"}},
       {"duplicate_couple_record [@I1@, @X7@] N1 + X7: 2 family records describe the same couple — they should be "
        "one"}},
      {"keys in byte order",
       {{"@I1@", "@I2@"}, {"@I1@", {}}, {"@I10@", {}}, {"@I2@", "@I1@"}, {"", "@I1@"}, {"@I10@", {}}, {"@I10@", {}}},
       {"duplicate_couple_record [@I10@] N10: 3 family records describe the same couple — they should be one",
        "duplicate_couple_record [@I1@] N1: 2 family records describe the same couple — they should be one",
        "duplicate_couple_record [@I1@, @I2@] N1 + N2: 2 family records describe the same couple — they should be "
        "one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.families), c.expected) << c.what;
}

}  // namespace
}  // namespace zr::quality
