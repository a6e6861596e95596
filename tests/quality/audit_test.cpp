/*
 * Runs the whole quality audit on an empty tree and on one tree built to raise an issue from every
 * group, and checks the merged list in its sorted order. The gazetteer can be passed as a value or
 * as a function that makes it, and both forms must give the same issues.
 */
#include "quality/audit.h"

#include <gtest/gtest.h>

#include "places/place_notes.h"
#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::TreeBuilder;

TEST(QualityAudit, EmptyVault) { EXPECT_TRUE(run_quality_audit(Tree{}, places::Gazetteer{}, {}).empty()); }

TEST(QualityAudit, EveryGroupInOneSortedList) {
  TreeBuilder b;
  b.person("@I1@", "1900", "1890");
  b.person("@I2@", "1800", "1990").birth->place = PlaceRef{"Au", std::nullopt};
  b.family("@F1@", "@I2@", "@I9@", {"@I1@"});
  b.family("@F2@", "@I1@", std::nullopt, {"@I1@"});
  b.family("@F3@", "@I1@", "@I1@");
  b.tree.persons["@I1@"].relations = {{"friend", "Nobody", {}, {}}};
  b.tree.unreadable_notes = {{"x.md", 1, "bad"}};
  b.tree.duplicate_identities["@S1@"] = {"a.md", "b.md"};
  places::GazetteerEntry au;
  au.raw_first_seen = "Au";
  // Two entries with the same raw first-seen text raise indistinguishable_place_notes, and the
  // birth place "Au" then raises an ambiguous reference.
  const places::Gazetteer g = places::test_support::index_of_entries({{"L1", au}, {"L2", au}});

  const std::vector<Issue> issues = run_quality_audit(b.tree, g, {});
  // The index made while the tree's checks run gives the same list.
  EXPECT_EQ(run_quality_audit(b.tree, [&] { return g; }, {}), issues);
  // Each issue is cut down to an error mark, its code and its first subject; in the expected list
  // every marked error comes ahead of the warnings.
  std::vector<std::string> codes;
  for (const Issue& i : issues)
    codes.push_back(std::string(i.level == IssueLevel::Error ? "!" : "") + std::string(i.code_word()) +
                    (i.subjects.empty() ? "" : " " + i.subjects[0]));
  // @I1@ is its own parent, aged 0 at its own birth, and born after its own death.
  EXPECT_EQ(codes, (std::vector<std::string>{
                       "!ancestry_cycle @I1@", "!dangling_member @I9@", "!death_before_birth @I1@", "!unreadable_note",
                       "ambiguous_place_reference @I2@", "child_after_parent_death @I1@", "dangling_person_ref @I1@",
                       "duplicate_couple_record @I1@", "duplicate_identity", "indistinguishable_place_notes",
                       "lifespan_too_long @I2@", "parent_too_old @I2@", "parent_too_young @I1@"}));
}

}  // namespace
}  // namespace zr::quality
