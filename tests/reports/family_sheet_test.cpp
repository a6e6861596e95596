// The family group sheet.
#include "reports/family_sheet.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::dated;

const ReportLine kTitle{"Family Group Sheet", std::nullopt, 18, 0, true};

TEST(FamilySheet, UnionsWithPartnersMarriageAndChildren) {
  Tree t;
  add_person(t, "@I1@", "Johann Weber", Sex::Male, 1822);
  add_person(t, "@I2@", "Anna Keller", Sex::Female);
  add_person(t, "@I3@", "Karl Weber");
  Family& f1 = add_family(t, 1, "@I2@", "@I1@", {"@I3@", "@X7@"});  // partners keep their slots
  f1.events = {dated(EventKind::Engagement, "1847"), dated(EventKind::Marriage, "1848-05-20", "Heidelberg"),
               dated(EventKind::Marriage, "1850", "Mannheim")};
  add_family(t, 2, "@I1@", "@I9@").events = {dated(EventKind::Marriage, std::nullopt)};
  add_family(t, 3, "@I1@", std::nullopt).events = {dated(EventKind::Marriage, "1860")};
  const std::vector<ReportLine> expected = {
      kTitle,
      {"Anna Keller", std::nullopt, 12, 0, true},
      {"Johann Weber  (b. 1822)", std::nullopt, 12, 0, true},
      {"married 1848-05-20 Heidelberg", std::nullopt, 10, 4, false},
      {"Children:", std::nullopt, 10, 4, true},
      {"1. Karl Weber", std::nullopt, 10, 8, false},
      {"2. X7", std::nullopt, 10, 8, false},  // a child without a record: the bare identity
      {"", std::nullopt, 6, 0, false},
      {"Johann Weber  (b. 1822)", std::nullopt, 12, 0, true},
      {"I9", std::nullopt, 12, 0, true},
      {"married", std::nullopt, 10, 4, false},
      {"", std::nullopt, 6, 0, false},
      {"Johann Weber  (b. 1822)", std::nullopt, 12, 0, true},
      {"married 1860", std::nullopt, 10, 4, false},
  };
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"), expected);
}

TEST(FamilySheet, MissingFamiliesAndLoneSubjects) {
  Tree t;
  add_person(t, "@I1@", "Alone", Sex::Unknown, 1900);
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"),
            (std::vector<ReportLine>{kTitle, {"Alone  (b. 1900)", std::nullopt, 12, 0, true}}));

  // Families the view lacks: the title alone while the view has no families at all...
  t.persons["@I1@"].own_families = {"@F8@", "@F9@"};
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"), std::vector<ReportLine>{kTitle});
  // ...and a skipped first family still counts for the separator.
  add_family(t, 9, "@I1@", std::nullopt);
  t.persons["@I1@"].own_families = {"@F8@", "@F9@"};
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"),
            (std::vector<ReportLine>{
                kTitle, {"", std::nullopt, 6, 0, false}, {"Alone  (b. 1900)", std::nullopt, 12, 0, true}}));
}

TEST(FamilySheet, MarriageLineIsTrimmed) {
  Tree t;
  add_person(t, "@I1@", "A");
  Family& f = add_family(t, 1, "@I1@", std::nullopt);
  f.events = {dated(EventKind::Marriage, std::nullopt, "Ulm")};
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@").back().text, "married  Ulm");
}

}  // namespace
}  // namespace zr::reports
