// Ahnentafel numbering and the Ahnentafel report.
#include "reports/ancestors.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;

// Reduces each entry to its Ahnentafel number and identity, so a whole walk can be checked in one
// comparison and names and dates play no part.
std::vector<std::pair<std::uint64_t, std::string>> numbered(const std::vector<AncestorEntry>& entries) {
  std::vector<std::pair<std::uint64_t, std::string>> out;
  for (const AncestorEntry& e : entries) out.emplace_back(e.number, e.id);
  return out;
}

// I1's father I2 and mother I3 share the father I4 (a pedigree collapse);
// I4's parents are I7 and I8. The families hold the mother in the first slot,
// so the numbers come from the sexes, not from the slots.
Tree collapse_tree() {
  Tree t;
  add_person(t, "@I1@", "Otto Weber", Sex::Male, 1875, 1944);
  add_person(t, "@I2@", "Karl Weber", Sex::Male, 1850);
  add_person(t, "@I3@", "Luise Weber", Sex::Female);
  add_person(t, "@I4@", "Georg Weber", Sex::Male);
  add_person(t, "@I5@", "Anna Keller", Sex::Female);
  add_person(t, "@I6@", "Maria Lange", Sex::Female);
  add_person(t, "@I7@", "Hans Weber", Sex::Male);
  add_person(t, "@I8@", "Eva Roth", Sex::Female);
  add_family(t, 1, "@I3@", "@I2@", {"@I1@"});
  add_family(t, 2, "@I5@", "@I4@", {"@I2@"});
  // I4 is the father in both this family and the one before it, so he is reached as I2's father
  // and again as I3's father.
  add_family(t, 3, "@I6@", "@I4@", {"@I3@"});
  add_family(t, 4, "@I8@", "@I7@", {"@I4@"});
  return t;
}

TEST(Ancestors, CollapsedLineIsWalkedOnceSecondSlotLineFirst) {
  const Tree t = collapse_tree();
  // A father of n gets 2n and a mother 2n+1. I4 is listed at 4 (2×2) and again at 6 (2×3), but his
  // parents carry 12 and 13, the numbers from 6, not 8 and 9 from 4. The line above him therefore
  // appears once, and the list runs in ascending number order.
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {{1, "@I1@"}, {2, "@I2@"},  {3, "@I3@"},
                                                                       {4, "@I4@"}, {5, "@I5@"},  {6, "@I4@"},
                                                                       {7, "@I6@"}, {12, "@I7@"}, {13, "@I8@"}};
  // Six generations would allow numbers up to 127, but nobody stands above I7 and I8, so this list
  // equals the three-generation one.
  EXPECT_EQ(numbered(collect_ancestors(t, "@I1@", 6)), expected);
  // Three generations stop at 15: I4's parents under 12 and 13 stay (generation 3).
  EXPECT_EQ(numbered(collect_ancestors(t, "@I1@", 3)), expected);
  // Two generations: the grandparents are listed, not walked.
  EXPECT_EQ(collect_ancestors(t, "@I1@", 2).size(), 7u);
  // Zero generations keep only the subject, numbered 1.
  EXPECT_EQ(collect_ancestors(t, "@I1@", 0).size(), 1u);
}

TEST(Ancestors, SubjectMustBeAPersonOfTheTree) {
  const Tree t = collapse_tree();
  // The identity must match exactly: "I1" without its at signs names no person, so the result is
  // empty rather than a lone subject.
  EXPECT_TRUE(collect_ancestors(t, "I1", 6).empty());
  EXPECT_TRUE(collect_ancestors(Tree{}, "@I1@", 6).empty());
}

TEST(Ancestors, LonePartnersAndStrangersKeepTheirPlaces) {
  Tree t;
  add_person(t, "@I1@", "Child", Sex::Female);
  add_person(t, "@I2@", "Mother", Sex::Female);
  add_person(t, "@I3@", "Parent", Sex::Unknown);
  add_person(t, "@I4@", "Grandfather", Sex::Male);
  add_family(t, 1, "@I2@", std::nullopt, {"@I1@"});  // a lone mother is 3
  add_family(t, 2, "@I3@", std::nullopt, {"@I2@"});  // a lone parent of unknown sex is 6
  add_family(t, 3, "@I4@", "@X9@", {"@I3@"});        // a stranger keeps the second slot
  // Worked numbers: the lone female I2 takes the mother's number 2×1+1 = 3. I3, of unknown sex and
  // alone, takes 2×3 = 6. The male I4 takes 2×6 = 12, and @X9@, who has no record, is listed under
  // 13.
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {1, "@I1@"}, {3, "@I2@"}, {6, "@I3@"}, {12, "@I4@"}, {13, "@X9@"}};
  EXPECT_EQ(numbered(collect_ancestors(t, "@I1@", 6)), expected);
}

TEST(Ancestors, OnlyTheFirstParentFamilyTheTreeHoldsIsFollowed) {
  Tree t;
  add_person(t, "@I1@", "Child");
  add_person(t, "@I2@", "Adoptive father", Sex::Male);
  add_person(t, "@I3@", "Father", Sex::Male);
  add_family(t, 5, "@I2@", std::nullopt, {"@I1@"});
  add_family(t, 6, "@I3@", std::nullopt, {"@I1@"});
  // The list now puts a family the tree lacks ahead of @F5@ and @F6@. The walk passes over the
  // missing one and follows @F5@ alone, so I3, the father in @F6@, never appears.
  t.persons["@I1@"].parent_families = {"@F404@", "@F5@", "@F6@"};
  EXPECT_EQ(numbered(collect_ancestors(t, "@I1@", 6)),
            (std::vector<std::pair<std::uint64_t, std::string>>{{1, "@I1@"}, {2, "@I2@"}}));
}

TEST(Ancestors, OwnAncestorEndsTheWalk) {
  Tree t;
  add_person(t, "@I1@", "A", Sex::Male);
  add_person(t, "@I2@", "B", Sex::Male);
  add_family(t, 1, "@I2@", std::nullopt, {"@I1@"});
  add_family(t, 2, "@I1@", std::nullopt, {"@I2@"});
  // I1 and I2 are each other's father. I1 shows up again under 4 but is not walked a second time,
  // so the list ends after three entries.
  EXPECT_EQ(numbered(collect_ancestors(t, "@I1@", 6)),
            (std::vector<std::pair<std::uint64_t, std::string>>{{1, "@I1@"}, {2, "@I2@"}, {4, "@I1@"}}));
}

TEST(AhnentafelLines, HeadingsPerGenerationUpToTheSeventh) {
  // A line of fathers eight generations long: the report stops at 64.
  Tree t;
  // Man i is the son of Man i+1 through family i, so Man k sits at 2^k. Man 7 would be 128, past
  // the 64 where the report stops.
  for (int i = 0; i <= 8; ++i) add_person(t, "@I" + std::to_string(i) + "@", "Man " + std::to_string(i), Sex::Male);
  for (int i = 0; i < 8; ++i)
    add_family(t, i, "@I" + std::to_string(i + 1) + "@", std::nullopt, {"@I" + std::to_string(i) + "@"});
  const std::vector<ReportLine> lines = build_ahnentafel_lines(t, "@I0@");
  std::vector<std::string> texts;
  for (const ReportLine& l : lines) texts.push_back(l.text);
  const std::vector<std::string> expected = {"Ahnentafel \xE2\x80\x94 Man 0",
                                             "",
                                             "Subject",
                                             "1. Man 0",
                                             "Parents",
                                             "2. Man 1",
                                             "Grandparents",
                                             "4. Man 2",
                                             "Great-grandparents",
                                             "8. Man 3",
                                             "Generation 5",
                                             "16. Man 4",
                                             "Generation 6",
                                             "32. Man 5",
                                             "Generation 7",
                                             "64. Man 6"};
  EXPECT_EQ(texts, expected);
}

TEST(AhnentafelLines, LineShapes) {
  const Tree t = collapse_tree();
  const std::vector<ReportLine> lines = build_ahnentafel_lines(t, "@I1@");
  ASSERT_GE(lines.size(), 6u);
  // The label is the name, two blanks, then the years in parentheses; the title and the subject's
  // entry share it.
  const std::string label = "Otto Weber  (b. 1875 \xE2\x80\x93 d. 1944)";
  EXPECT_EQ(lines[0], (ReportLine{.text = "Ahnentafel \xE2\x80\x94 " + label, .size = 16, .bold = true}));
  EXPECT_EQ(lines[1], (ReportLine{.text = "", .size = 10}));
  EXPECT_EQ(lines[2], (ReportLine{.text = "Subject", .size = 12, .bold = true}));
  EXPECT_EQ(lines[3], (ReportLine{.text = "1. " + label, .size = 10, .indent = 4}));
  EXPECT_EQ(lines[4], (ReportLine{.text = "Parents", .size = 12, .bold = true}));
  // Entries are 10 pt and indented 4 under 12 pt bold headings; Karl has only a birth year, so
  // only the birth part shows.
  EXPECT_EQ(lines[5], (ReportLine{.text = "2. Karl Weber  (b. 1850)", .size = 10, .indent = 4}));
  // A generation without anyone known has no heading: 12 follows 7 under "Great-grandparents".
  EXPECT_EQ(lines[lines.size() - 3].text, "Great-grandparents");
}

TEST(AhnentafelLines, SubjectWithoutParentsOrRecord) {
  Tree t;
  add_person(t, "@I1@", "Alone");
  // Title, blank line, the "Subject" heading and "1. Alone": four lines, with no parent heading.
  EXPECT_EQ(build_ahnentafel_lines(t, "@I1@").size(), 4u);
  // An identity the tree lacks still gets the title and blank line, showing the identity with its
  // surrounding at signs stripped, even doubled ones.
  const std::vector<ReportLine> unknown = build_ahnentafel_lines(t, "@@I9@@");
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[0].text, "Ahnentafel \xE2\x80\x94 I9");
}

}  // namespace
}  // namespace zr::reports
