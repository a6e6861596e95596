#include "reports/report_table.h"

#include <array>

#include "reports/render.h"

namespace zr::reports {
namespace {

template <ReportKind kKind>
std::string render_kind(const Tree& view, std::string_view person_id) {
  return render_report(kKind, view, person_id);
}

constexpr std::array kReports = {
    ReportDef{"family_sheet", "action.family_sheet", "reports.desc.family_sheet", "family-group-sheet.pdf",
              &render_kind<ReportKind::FamilySheet>, ReportKind::FamilySheet},
    ReportDef{"ahnentafel", "action.ahnentafel", "reports.desc.ahnentafel", "ahnentafel.pdf",
              &render_kind<ReportKind::Ahnentafel>, ReportKind::Ahnentafel},
    ReportDef{"register", "action.descendants_report", "reports.desc.descendants", "descendants.pdf",
              &render_kind<ReportKind::Register>, ReportKind::Register},
    ReportDef{"pedigree", "action.pedigree", "reports.desc.pedigree", "pedigree.pdf",
              &render_kind<ReportKind::Pedigree>, ReportKind::Pedigree},
    ReportDef{"summary", "action.person_summary", "reports.desc.summary", "person-summary.pdf",
              &render_kind<ReportKind::Summary>, ReportKind::Summary},
    ReportDef{"fan", "action.fan_chart", "reports.desc.fan", "fan-chart.pdf", &render_kind<ReportKind::Fan>,
              ReportKind::Fan},
    ReportDef{"book", "action.family_book", "reports.desc.book", "family-book.pdf", &render_kind<ReportKind::Book>,
              ReportKind::Book},
};

}  // namespace

std::span<const ReportDef> report_table() { return kReports; }

const ReportDef* find_report(std::string_view id) {
  for (const ReportDef& def : kReports) {
    if (def.id == id) return &def;
  }
  return nullptr;
}

}  // namespace zr::reports
