// The family group sheet.
#include "reports/family_sheet.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::dated;

// Every sheet opens with this 18 pt bold title, even when nothing else is known.
const ReportLine kTitle{.text = "Family Group Sheet", .size = 18, .bold = true};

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
  // Each union lists its partners in slot order as 12 pt bold lines. A "married" line follows,
  // built from the first marriage event with its date as written and its place. A "Children:"
  // heading appears only when there are children, and a 6 pt blank sits between unions.
  const std::vector<ReportLine> expected = {
      kTitle,
      {.text = "Anna Keller", .size = 12, .bold = true},
      {.text = "Johann Weber  (b. 1822)", .size = 12, .bold = true},
      {.text = "married 1848-05-20 Heidelberg", .size = 10, .indent = 4},
      {.text = "Children:", .size = 10, .indent = 4, .bold = true},
      {.text = "1. Karl Weber", .size = 10, .indent = 8},
      {.text = "2. X7", .size = 10, .indent = 8},  // a child without a record: the bare identity
      {.text = "", .size = 6},
      {.text = "Johann Weber  (b. 1822)", .size = 12, .bold = true},
      {.text = "I9", .size = 12, .bold = true},
      {.text = "married", .size = 10, .indent = 4},
      {.text = "", .size = 6},
      {.text = "Johann Weber  (b. 1822)", .size = 12, .bold = true},
      {.text = "married 1860", .size = 10, .indent = 4},
  };
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"), expected);
}

TEST(FamilySheet, MissingFamiliesAndLoneSubjects) {
  Tree t;
  add_person(t, "@I1@", "Alone", Sex::Unknown, 1900);
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"),
            (std::vector<ReportLine>{kTitle, {.text = "Alone  (b. 1900)", .size = 12, .bold = true}}));

  // Families the view lacks: the title alone while the view has no families at all...
  t.persons["@I1@"].own_families = {"@F8@", "@F9@"};
  // Neither listed family exists, so no union is drawn and not even the subject's line appears.
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"), std::vector<ReportLine>{kTitle});
  // ...and a skipped first family still counts for the separator.
  add_family(t, 9, "@I1@", std::nullopt);
  // Set again after add_family, so the list holds exactly the missing @F8@ followed by @F9@.
  t.persons["@I1@"].own_families = {"@F8@", "@F9@"};
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@"),
            (std::vector<ReportLine>{
                kTitle, {.text = "", .size = 6}, {.text = "Alone  (b. 1900)", .size = 12, .bold = true}}));
}

TEST(FamilySheet, MarriageLineIsTrimmed) {
  Tree t;
  add_person(t, "@I1@", "A");
  Family& f = add_family(t, 1, "@I1@", std::nullopt);
  f.events = {dated(EventKind::Marriage, std::nullopt, "Ulm")};
  // Only the ends are trimmed: a missing date leaves both inner blanks before the place.
  EXPECT_EQ(build_family_sheet_lines(t, "@I1@").back().text, "married  Ulm");
}

}  // namespace
}  // namespace zr::reports
