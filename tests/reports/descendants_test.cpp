// Register order and labels, and the descendants register report.
#include "reports/descendants.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::dated;

// Turns each entry into "label identity depth", so order, register labels and depths are checked
// together.
std::vector<std::string> labelled(const std::vector<DescendantEntry>& entries) {
  std::vector<std::string> out;
  for (const DescendantEntry& e : entries) out.push_back(e.label + " " + e.id + " " + std::to_string(e.depth));
  return out;
}

// I1 and I2 have four children: I6 (1840), I3 and I5 (both 1850) and I4 (no
// year). I6 and I3 have the child I9 together (listed at I6 first); I3 also
// has I8 with I10, listed in two of I3's families.
Tree family_tree() {
  Tree t;
  add_person(t, "@I1@", "Johann Weber", Sex::Male, 1822, 1889);
  add_person(t, "@I2@", "Anna Keller", Sex::Female, 1826);
  add_person(t, "@I3@", "Karl Weber", Sex::Male, 1850);
  add_person(t, "@I4@", "Emil Weber", Sex::Male);
  add_person(t, "@I5@", "Elisabeth Weber", Sex::Female, 1850);
  add_person(t, "@I6@", "Frieda Weber", Sex::Female, 1840);
  add_person(t, "@I8@", "Paul Weber", Sex::Male, 1880);
  add_person(t, "@I9@", "Ida Weber", Sex::Female, 1870);
  add_person(t, "@I10@", "Rosa Lang", Sex::Female);
  Family& f1 = add_family(t, 1, "@I1@", "@I2@", {"@I3@", "@I4@", "@I5@", "@I6@"});
  f1.events = {dated(EventKind::Engagement, "1847"), dated(EventKind::Marriage, "20 May 1848"),
               dated(EventKind::Marriage, "1850")};
  add_family(t, 2, "@I3@", "@I6@", {"@I9@"});
  add_family(t, 3, "@I10@", "@I3@", {"@I8@"}).events = {dated(EventKind::Marriage, "spring")};
  add_family(t, 4, "@I3@", std::nullopt, {"@I8@"});
  return t;
}

TEST(Descendants, RegisterOrderAndLabels) {
  const Tree t = family_tree();
  // I1's children go by birth year: I6 (1840), then I3 and I5 (both 1850, "@I3@" before "@I5@"
  // byte-wise), then I4 with no year. Depth counts generations below the subject.
  const std::vector<std::string> expected = {
      "1 @I1@ 0",   "1.1 @I6@ 1",   "1.1.1 @I9@ 2",
      "1.2 @I3@ 1", "1.2.2 @I8@ 2",  // I9 keeps its first place; 1.2.1 is skipped
      "1.3 @I5@ 1", "1.4 @I4@ 1"};
  EXPECT_EQ(labelled(collect_descendants(t, "@I1@")), expected);
  // Lookup is exact, so a bare "I1" or an empty tree yields no entries.
  EXPECT_TRUE(collect_descendants(t, "I1").empty());
  EXPECT_TRUE(collect_descendants(Tree{}, "@I1@").empty());
}

TEST(Descendants, BirthYearOrder) {
  const Tree t = family_tree();
  EXPECT_TRUE(compare_by_birth_year(t, "@I6@", "@I3@"));  // 1840 before 1850
  EXPECT_TRUE(compare_by_birth_year(t, "@I3@", "@I5@"));  // same year: identity bytes
  EXPECT_FALSE(compare_by_birth_year(t, "@I5@", "@I3@"));
  EXPECT_TRUE(compare_by_birth_year(t, "@I5@", "@I4@"));   // an unknown year comes last
  EXPECT_TRUE(compare_by_birth_year(t, "@I10@", "@I4@"));  // both unknown: bytes, "1" < "4"
  EXPECT_TRUE(compare_by_birth_year(t, "@I4@", "@X1@"));   // not in the tree: unknown
  // A person never sorts before itself, which keeps the comparison a strict order of the kind
  // sorting algorithms need.
  EXPECT_FALSE(compare_by_birth_year(t, "@I4@", "@I4@"));
}

TEST(Descendants, SixGenerationsBelowTheSubjectAreListedNoMore) {
  Tree t;
  for (int i = 0; i <= 8; ++i) add_person(t, "@I" + std::to_string(i) + "@", "P" + std::to_string(i));
  for (int i = 0; i < 8; ++i)
    add_family(t, i, "@I" + std::to_string(i) + "@", std::nullopt, {"@I" + std::to_string(i + 1) + "@"});
  const auto entries = collect_descendants(t, "@I0@");
  // The subject plus six generations gives seven of the nine people, and the label gains ".1" per
  // generation.
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries.back().label, "1.1.1.1.1.1.1");
  EXPECT_EQ(entries.back().depth, 6u);
  const auto lines = build_register_lines(t, "@I0@");
  // The indent grows 5 per generation (0, 5, 10 in the register below), so depth 6 gives 6×5 = 30.
  EXPECT_EQ(lines.back().indent, 30);
}

TEST(Descendants, OwnDescendantIsListedOnce) {
  Tree t;
  add_person(t, "@I1@", "A");
  add_person(t, "@I2@", "B");
  add_family(t, 1, "@I1@", std::nullopt, {"@I2@"});
  add_family(t, 2, "@I2@", std::nullopt, {"@I1@"});
  // Each is the other's child; the subject is not listed again under 1.1.1.
  EXPECT_EQ(labelled(collect_descendants(t, "@I1@")), (std::vector<std::string>{"1 @I1@ 0", "1.1 @I2@ 1"}));
}

TEST(RegisterLines, EntriesAndSpouses) {
  const Tree t = family_tree();
  const std::vector<ReportLine> lines = build_register_lines(t, "@I1@");
  const std::vector<ReportLine> expected = {
      {.text = "Descendants \xE2\x80\x94 Johann Weber  (b. 1822 \xE2\x80\x93 d. 1889)", .size = 16, .bold = true},
      {.text = "", .size = 10},
      {.text = "1 Johann Weber  (b. 1822 \xE2\x80\x93 d. 1889)", .anchor = "@I1@", .size = 10, .bold = true},
      {.text = "\xC3\x97 1848 Anna Keller  (b. 1826)", .size = 9.5f, .indent = 4},  // the first marriage event only
      {.text = "1.1 Frieda Weber  (b. 1840)", .anchor = "@I6@", .size = 10, .indent = 5},
      {.text = "\xC3\x97 Karl Weber  (b. 1850)", .size = 9.5f, .indent = 9},  // no marriage event
      {.text = "1.1.1 Ida Weber  (b. 1870)", .anchor = "@I9@", .size = 10, .indent = 10},
      {.text = "1.2 Karl Weber  (b. 1850)", .anchor = "@I3@", .size = 10, .indent = 5},
      {.text = "\xC3\x97 Frieda Weber  (b. 1840)", .size = 9.5f, .indent = 9},
      {.text = "\xC3\x97 Rosa Lang", .size = 9.5f, .indent = 9},  // a date without a year; @F4@ has no spouse
      {.text = "1.2.2 Paul Weber  (b. 1880)", .anchor = "@I8@", .size = 10, .indent = 10},
      {.text = "1.3 Elisabeth Weber  (b. 1850)", .anchor = "@I5@", .size = 10, .indent = 5},
      {.text = "1.4 Emil Weber", .anchor = "@I4@", .size = 10, .indent = 5},
  };
  EXPECT_EQ(lines, expected);
}

TEST(RegisterLines, SubjectWithoutFamiliesOrRecord) {
  Tree t;
  add_person(t, "@I1@", "Alone");
  // Title, blank line and the lone entry; an identity the tree lacks leaves only the title and
  // blank line.
  EXPECT_EQ(build_register_lines(t, "@I1@").size(), 3u);
  EXPECT_EQ(build_register_lines(t, "@I2@").size(), 2u);
}

}  // namespace
}  // namespace zr::reports
