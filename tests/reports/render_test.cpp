// The report engine: names, titles, person labels and what it renders.
#include "reports/render.h"

#include <gtest/gtest.h>

#include "config/product_identity.h"
#include "reports/labels.h"
#include "reports/report_table.h"
#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_person;

// Same order as the names in NamesAndTitles, which pairs the two arrays by index.
constexpr ReportKind kKinds[] = {ReportKind::FamilySheet, ReportKind::Ahnentafel, ReportKind::Register,
                                 ReportKind::Pedigree,    ReportKind::Summary,    ReportKind::Fan,
                                 ReportKind::Book};

TEST(ReportEngine, NamesAndTitles) {
  const char* names[] = {"Family Group Sheet", "Ahnentafel", "Descendant register", "Pedigree chart",
                         "Individual summary", "Fan chart",  "Family book"};
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    EXPECT_EQ(report_name(kKinds[i]), names[i]);
    // A title is the product's display name, a separator and the report name.
    EXPECT_EQ(document_title(kKinds[i]), product_identity().display_name + " \xE2\x80\x94 " + names[i]);
  }
  // Without a registered identity the product is "Wendmark".
  if (registered_product_identity() == nullptr) {
    EXPECT_EQ(document_title(ReportKind::Fan), "Wendmark \xE2\x80\x94 Fan chart");
  }
}

// Nothing is rendered when the tree lacks the person. Ids must also match exactly: the person
// stored under "@I1@" is not found as "I1".
TEST(ReportEngine, NothingToRenderForAPersonOutsideTheView) {
  Tree t;
  for (ReportKind kind : kKinds) EXPECT_TRUE(render_report(kind, t, "@I1@").empty());
  add_person(t, "@I1@", "Anna");
  for (ReportKind kind : kKinds) EXPECT_TRUE(render_report(kind, t, "I1").empty());
}

// Every table row, run on a person with no relatives, still yields a complete PDF, from the header
// to the %%EOF trailer and its newline.
TEST(ReportEngine, PersonWithoutRelativesGetsEveryReport) {
  Tree t;
  add_person(t, "@I1@", "Anna");
  for (const ReportDef& def : report_table()) {
    const std::string bytes = def.render(t, "@I1@");
    EXPECT_TRUE(bytes.starts_with("%PDF-")) << def.id;
    EXPECT_TRUE(bytes.ends_with("%%EOF\n")) << def.id;
  }
}

// The label holds the birth year taken from the full date, the birth place, then the death year.
// Without a usable name it falls back to the id with its at signs removed; this covers "@@I9@@"
// and an id missing from an empty tree, and "@" becomes empty.
TEST(PersonLabel, NameAndLifeTexts) {
  Tree t;
  Person& p = add_person(t, "@I1@", "Johann Weber", Sex::Male);
  p.birth = fixture::dated(EventKind::Birth, "14 Mar 1822", "Heidelberg");
  p.death = fixture::dated(EventKind::Death, "1889");
  add_person(t, "@I2@", "Anna");
  add_person(t, "@I3@", "");
  EXPECT_EQ(format_person_label(t, "@I1@"), "Johann Weber  (b. 1822 Heidelberg \xE2\x80\x93 d. 1889)");
  EXPECT_EQ(format_person_label(t, "@I2@"), "Anna");
  EXPECT_EQ(format_person_label(t, "@I3@"), "I3");  // an empty display name falls back to the identity
  EXPECT_EQ(format_person_label(t, "@@I9@@"), "I9");
  EXPECT_EQ(format_person_label(Tree{}, "@I1@"), "I1");
  EXPECT_EQ(format_person_label(t, "@"), "");
}

}  // namespace
}  // namespace zr::reports
