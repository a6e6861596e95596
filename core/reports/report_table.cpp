/*
 * Holds one compile-time row per report kind and derives everything else from those rows. kRows
 * pairs each kind with its command-line id, UI keys, default file, title name and builder. The
 * static assertions tie row index to kind number, which lets row_of index directly. kTable is
 * built from kRows at compile time, and each entry's render points at render_row for its index.
 * render_row calls render_report with that row's kind, so every render through the table passes
 * the person check and the title step before the row's builder runs.
 */
#include "reports/report_table.h"

#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/product_identity.h"
#include "model/kind_rows.h"
#include "model/tree_lookup.h"
#include "reports/ancestors.h"
#include "reports/descendants.h"
#include "reports/family_book.h"
#include "reports/family_sheet.h"
#include "reports/fan.h"
#include "reports/pdf_writer.h"
#include "reports/pedigree.h"
#include "reports/summary.h"
#include "reports/text_pages.h"

namespace zr::reports {
namespace {

// Lays the report of a person of the view out as the document `title`.
using BuildFn = std::string (*)(const Tree& view, std::string_view person_id, std::string_view title);

// A running-text report: its lines on text pages.
template <std::vector<ReportLine> (*kLines)(const Tree&, std::string_view)>
std::string text_report(const Tree& view, std::string_view person_id, std::string_view title) {
  // Instantiated once per line builder, so each running-text report gets a plain function pointer
  // that matches BuildFn.
  return render_text_report(title, kLines(view, person_id));
}

std::string pedigree_report(const Tree& view, std::string_view person_id, std::string_view title) {
  // Fonts are loaded on every call, and the chart is always a single page.
  const ReportFonts fonts = load_report_fonts();
  return write_pdf(Document{std::string(title), {build_pedigree_page(view, person_id, fonts)}});
}

struct ReportRow {
  ReportKind kind;
  std::string_view id;
  std::string_view action_key;
  std::string_view description_key;
  std::string_view default_file;
  std::string_view name;  // the second half of the document title
  BuildFn build;
};

// A new report is one row here and its builder.
constexpr auto kRows = std::to_array<ReportRow>({
    {.kind = ReportKind::FamilySheet,
     .id = "family_sheet",
     .action_key = "action.family_sheet",
     .description_key = "reports.desc.family_sheet",
     .default_file = "family-group-sheet.pdf",
     .name = "Family Group Sheet",
     .build = &text_report<&build_family_sheet_lines>},
    {.kind = ReportKind::Ahnentafel,
     .id = "ahnentafel",
     .action_key = "action.ahnentafel",
     .description_key = "reports.desc.ahnentafel",
     .default_file = "ahnentafel.pdf",
     .name = "Ahnentafel",
     .build = &text_report<&build_ahnentafel_lines>},
    {.kind = ReportKind::Register,
     .id = "register",
     .action_key = "action.descendants_report",
     .description_key = "reports.desc.descendants",
     .default_file = "descendants.pdf",
     .name = "Descendant register",
     .build = &text_report<&build_register_lines>},
    {.kind = ReportKind::Pedigree,
     .id = "pedigree",
     .action_key = "action.pedigree",
     .description_key = "reports.desc.pedigree",
     .default_file = "pedigree.pdf",
     .name = "Pedigree chart",
     .build = &pedigree_report},
    {.kind = ReportKind::Summary,
     .id = "summary",
     .action_key = "action.person_summary",
     .description_key = "reports.desc.summary",
     .default_file = "person-summary.pdf",
     .name = "Individual summary",
     .build = &text_report<&build_summary_lines>},
    {.kind = ReportKind::Fan,
     .id = "fan",
     .action_key = "action.fan_chart",
     .description_key = "reports.desc.fan",
     .default_file = "fan-chart.pdf",
     .name = "Fan chart",
     .build = &build_fan_chart_page},
    {.kind = ReportKind::Book,
     .id = "book",
     .action_key = "action.family_book",
     .description_key = "reports.desc.book",
     .default_file = "family-book.pdf",
     .name = "Family book",
     .build = &assemble_family_book},
});

// kReportKindCount follows Book, so a kind added without a row here stops the build. The second
// assertion checks the index order that row_of relies on.
static_assert(kRows.size() == kReportKindCount, "one row per ReportKind");
static_assert(rows_in_kind_order(kRows, &ReportRow::kind), "row i holds ReportKind i");

// A value outside the row count, such as an integer cast to ReportKind, gives nullptr instead of
// reading past the array.
const ReportRow* row_of(ReportKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kRows.size() ? &kRows[i] : nullptr;
}

// One instantiation per row index gives ReportDef a capture-free function pointer that still
// carries its kind.
template <std::size_t kRow>
std::string render_row(const Tree& view, std::string_view person_id) {
  return render_report(kRows[kRow].kind, view, person_id);
}

template <std::size_t... kRow>
constexpr std::array<ReportDef, sizeof...(kRow)> table_of_rows(std::index_sequence<kRow...>) {
  return {ReportDef{.id = kRows[kRow].id,
                    .action_key = kRows[kRow].action_key,
                    .description_key = kRows[kRow].description_key,
                    .default_file = kRows[kRow].default_file,
                    .render = &render_row<kRow>}...};
}

constexpr auto kTable = table_of_rows(std::make_index_sequence<kRows.size()>());

}  // namespace

std::span<const ReportDef> report_table() { return kTable; }

// Uses an exact, case-sensitive comparison in a linear scan, and the first matching row is
// returned.
const ReportDef* find_report(std::string_view id) {
  for (const ReportDef& def : kTable) {
    if (def.id == id) return &def;
  }
  return nullptr;
}

std::string_view report_name(ReportKind kind) {
  const ReportRow* row = row_of(kind);
  // An out-of-range kind yields an empty name rather than failing.
  return row == nullptr ? std::string_view{} : row->name;
}

std::string document_title(ReportKind kind) {
  return fmt::format("{} \xE2\x80\x94 {}", product_identity().display_name, report_name(kind));
}

std::string render_report(ReportKind kind, const Tree& view, std::string_view person_id) {
  // The person lookup runs before the row lookup, and either failing yields an empty string. The
  // title is built only when a builder is about to run.
  if (find_person(view, person_id) == nullptr) return {};
  const ReportRow* row = row_of(kind);
  if (row == nullptr) return {};
  return row->build(view, person_id, document_title(kind));
}

}  // namespace zr::reports
