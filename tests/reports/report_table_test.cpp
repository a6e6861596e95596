// The report table and the engine: each row, its name and title, person
// labels and what a row renders.
#include "reports/report_table.h"

#include <regex>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/product_identity.h"
#include "reports/ancestors.h"
#include "reports/descendants.h"
#include "reports/family_book.h"
#include "reports/family_sheet.h"
#include "reports/fan.h"
#include "reports/labels.h"
#include "reports/pdf_writer.h"
#include "reports/pedigree.h"
#include "reports/report_tree.h"
#include "reports/summary.h"
#include "reports/text_pages.h"

namespace zr::reports {
namespace {

using fixture::add_person;

// Report kinds in table order; NamesAndTitles pairs them with the names by index.
constexpr ReportKind kKinds[] = {ReportKind::FamilySheet, ReportKind::Ahnentafel, ReportKind::Register,
                                 ReportKind::Pedigree,    ReportKind::Summary,    ReportKind::Fan,
                                 ReportKind::Book};

// Checks each kind's name and title. The fixed product name appears only when no identity is
// registered.
TEST(ReportEngine, NamesAndTitles) {
  const char* names[] = {"Family Group Sheet", "Ahnentafel", "Descendant register", "Pedigree chart",
                         "Individual summary", "Fan chart",  "Family book"};
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    EXPECT_EQ(report_name(kKinds[i]), names[i]);
    EXPECT_EQ(document_title(kKinds[i]), product_identity().display_name + " \xE2\x80\x94 " + names[i]);
  }
  // Without a registered identity the product is "Wendmark".
  if (registered_product_identity() == nullptr) {
    EXPECT_EQ(document_title(ReportKind::Fan), "Wendmark \xE2\x80\x94 Fan chart");
  }
}

// Output is empty both for a tree without the person and for an id without its at signs, which
// does not match the stored "@I1@".
TEST(ReportEngine, NothingToRenderForAPersonOutsideTheView) {
  Tree t;
  for (ReportKind kind : kKinds) EXPECT_TRUE(render_report(kind, t, "@I1@").empty());
  add_person(t, "@I1@", "Anna");
  for (ReportKind kind : kKinds) EXPECT_TRUE(render_report(kind, t, "I1").empty());
}

// Each row renders a whole PDF, header to trailer, even for a person with no relatives.
TEST(ReportEngine, PersonWithoutRelativesGetsEveryReport) {
  Tree t;
  add_person(t, "@I1@", "Anna");
  for (const ReportDef& def : report_table()) {
    const std::string bytes = def.render(t, "@I1@");
    EXPECT_TRUE(bytes.starts_with("%PDF-")) << def.id;
    EXPECT_TRUE(bytes.ends_with("%%EOF\n")) << def.id;
  }
}

// The document without its creation time, which two renders need not share.
std::string timeless(const std::string& pdf) {
  // The pattern is compiled once. It takes the text in parentheses up to the first closing
  // parenthesis and empties it, so renders made at different moments compare equal.
  static const std::regex kCreated("/CreationDate \\([^)]*\\)");
  return std::regex_replace(pdf, kCreated, "/CreationDate ()");
}

// The document a report's builder makes under `title`.
using MakeDocument = std::string (*)(const Tree& view, std::string_view id, std::string_view title);

// A function pointer as the template argument makes each instantiation a distinct plain function,
// so &text_document<&builder> fits MakeDocument. It hands the title and the builder's lines to
// render_text_report.
template <std::vector<ReportLine> (*kLines)(const Tree&, std::string_view)>
std::string text_document(const Tree& view, std::string_view id, std::string_view title) {
  return render_text_report(title, kLines(view, id));
}

// Builds the single pedigree page with freshly loaded fonts and writes it under the given title.
std::string pedigree_document(const Tree& view, std::string_view id, std::string_view title) {
  return write_pdf({std::string(title), {build_pedigree_page(view, id, load_report_fonts())}});
}

// Each expected row pairs the table fields with the function that must produce the same bytes. The
// fan and book builders are taken directly, so their signatures must already match MakeDocument.
TEST(ReportTable, RowsInTheirOrderEachRenderingItsOwnReport) {
  struct Row {
    std::string_view id, action_key, description_key, default_file;
    ReportKind kind;
    std::string_view name;
    MakeDocument document;
  } rows[] = {
      {.id = "family_sheet",
       .action_key = "action.family_sheet",
       .description_key = "reports.desc.family_sheet",
       .default_file = "family-group-sheet.pdf",
       .kind = ReportKind::FamilySheet,
       .name = "Family Group Sheet",
       .document = &text_document<&build_family_sheet_lines>},
      {.id = "ahnentafel",
       .action_key = "action.ahnentafel",
       .description_key = "reports.desc.ahnentafel",
       .default_file = "ahnentafel.pdf",
       .kind = ReportKind::Ahnentafel,
       .name = "Ahnentafel",
       .document = &text_document<&build_ahnentafel_lines>},
      {.id = "register",
       .action_key = "action.descendants_report",
       .description_key = "reports.desc.descendants",
       .default_file = "descendants.pdf",
       .kind = ReportKind::Register,
       .name = "Descendant register",
       .document = &text_document<&build_register_lines>},
      {.id = "pedigree",
       .action_key = "action.pedigree",
       .description_key = "reports.desc.pedigree",
       .default_file = "pedigree.pdf",
       .kind = ReportKind::Pedigree,
       .name = "Pedigree chart",
       .document = &pedigree_document},
      {.id = "summary",
       .action_key = "action.person_summary",
       .description_key = "reports.desc.summary",
       .default_file = "person-summary.pdf",
       .kind = ReportKind::Summary,
       .name = "Individual summary",
       .document = &text_document<&build_summary_lines>},
      {.id = "fan",
       .action_key = "action.fan_chart",
       .description_key = "reports.desc.fan",
       .default_file = "fan-chart.pdf",
       .kind = ReportKind::Fan,
       .name = "Fan chart",
       .document = &build_fan_chart_page},
      {.id = "book",
       .action_key = "action.family_book",
       .description_key = "reports.desc.book",
       .default_file = "family-book.pdf",
       .kind = ReportKind::Book,
       .name = "Family book",
       .document = &assemble_family_book},
  };
  // A person with parents and a child, so that every builder has something of its own to lay out.
  Tree t;
  // Anna has parents Otto and Clara (family 1) and a son Paul (family 2, with no second partner).
  add_person(t, "@I1@", "Anna Weber", Sex::Female, 1850, 1920);
  add_person(t, "@I2@", "Otto Weber", Sex::Male, 1820, 1880);
  add_person(t, "@I3@", "Clara Roth", Sex::Female, 1825, 1890);
  add_person(t, "@I4@", "Paul Weber", Sex::Male, 1880, 1950);
  fixture::add_family(t, 1, "@I2@", "@I3@", {"@I1@"});
  fixture::add_family(t, 2, "@I1@", std::nullopt, {"@I4@"});

  const std::span<const ReportDef> table = report_table();
  // Asserted rather than expected, because the loop below indexes rows by the table's size.
  ASSERT_EQ(table.size(), std::size(rows));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ReportDef& def = table[i];
    const Row& want = rows[i];
    EXPECT_EQ(def.id, want.id);
    EXPECT_EQ(def.action_key, want.action_key) << want.id;
    EXPECT_EQ(def.description_key, want.description_key) << want.id;
    EXPECT_EQ(def.default_file, want.default_file) << want.id;
    // find_report must return the address of this very table row.
    EXPECT_EQ(find_report(want.id), &def);
    // The title the row's output must carry for its bytes to match the builder's.
    const std::string title = product_identity().display_name + " \xE2\x80\x94 " + std::string(want.name);
    const std::string rendered = timeless(def.render(t, "@I1@"));
    // Three routes must reach the same document once creation dates are blanked: the row's render,
    // the builder given the expected title, and render_report by kind.
    EXPECT_EQ(rendered, timeless(want.document(t, "@I1@", title))) << want.id;
    EXPECT_EQ(rendered, timeless(render_report(want.kind, t, "@I1@"))) << want.id;
  }
  // Lookup is exact: a different case, a trailing space, the empty string and a near miss all give
  // null.
  for (const char* unknown : {"Pedigree", "pedigree ", "", "fan_chart"}) EXPECT_EQ(find_report(unknown), nullptr);
}

// The same label cases as in the engine tests: the birth year from a full date with its place, the
// id without at signs as fallback, and empty for "@".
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
