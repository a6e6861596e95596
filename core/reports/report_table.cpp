#include "reports/report_table.h"

#include <array>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/product_identity.h"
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
  return render_text_report(title, kLines(view, person_id));
}

std::string pedigree_report(const Tree& view, std::string_view person_id, std::string_view title) {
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
constexpr std::array kRows = {
    ReportRow{ReportKind::FamilySheet, "family_sheet", "action.family_sheet", "reports.desc.family_sheet",
              "family-group-sheet.pdf", "Family Group Sheet", &text_report<&build_family_sheet_lines>},
    ReportRow{ReportKind::Ahnentafel, "ahnentafel", "action.ahnentafel", "reports.desc.ahnentafel", "ahnentafel.pdf",
              "Ahnentafel", &text_report<&build_ahnentafel_lines>},
    ReportRow{ReportKind::Register, "register", "action.descendants_report", "reports.desc.descendants",
              "descendants.pdf", "Descendant register", &text_report<&build_register_lines>},
    ReportRow{ReportKind::Pedigree, "pedigree", "action.pedigree", "reports.desc.pedigree", "pedigree.pdf",
              "Pedigree chart", &pedigree_report},
    ReportRow{ReportKind::Summary, "summary", "action.person_summary", "reports.desc.summary", "person-summary.pdf",
              "Individual summary", &text_report<&build_summary_lines>},
    ReportRow{ReportKind::Fan, "fan", "action.fan_chart", "reports.desc.fan", "fan-chart.pdf", "Fan chart",
              &build_fan_chart_page},
    ReportRow{ReportKind::Book, "book", "action.family_book", "reports.desc.book", "family-book.pdf", "Family book",
              &assemble_family_book},
};

constexpr bool rows_in_kind_order() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].kind) != i) return false;
  }
  return true;
}
static_assert(kRows.size() == kReportKindCount, "one row per report kind");
static_assert(rows_in_kind_order(), "each kind's row stands at the kind's number");

const ReportRow* row_of(ReportKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kRows.size() ? &kRows[i] : nullptr;
}

template <std::size_t kRow>
std::string render_row(const Tree& view, std::string_view person_id) {
  return render_report(kRows[kRow].kind, view, person_id);
}

template <std::size_t... kRow>
constexpr std::array<ReportDef, sizeof...(kRow)> table_of_rows(std::index_sequence<kRow...>) {
  return {ReportDef{kRows[kRow].id, kRows[kRow].action_key, kRows[kRow].description_key, kRows[kRow].default_file,
                    &render_row<kRow>}...};
}

constexpr auto kTable = table_of_rows(std::make_index_sequence<kRows.size()>());

}  // namespace

std::span<const ReportDef> report_table() { return kTable; }

const ReportDef* find_report(std::string_view id) {
  for (const ReportDef& def : kTable) {
    if (def.id == id) return &def;
  }
  return nullptr;
}

std::string_view report_name(ReportKind kind) {
  const ReportRow* row = row_of(kind);
  return row == nullptr ? std::string_view{} : row->name;
}

std::string document_title(ReportKind kind) {
  return fmt::format("{} \xE2\x80\x94 {}", product_identity().display_name, report_name(kind));
}

std::string render_report(ReportKind kind, const Tree& view, std::string_view person_id) {
  if (find_person(view, person_id) == nullptr) return {};
  const ReportRow* row = row_of(kind);
  if (row == nullptr) return {};
  return row->build(view, person_id, document_title(kind));
}

}  // namespace zr::reports
