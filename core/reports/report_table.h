#pragma once
// The reports of one person, one row each: the word that names the report on
// the command line, its UI strings and default file, its title and the
// builder that lays it out. The usage text lists the rows in their order;
// the report engine (render_report) renders a report from its row.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/tree.h"

namespace zr::reports {

// The reports in their fixed order: a kind's number is its row's position.
enum class ReportKind : std::uint8_t {
  FamilySheet = 0,
  Ahnentafel = 1,
  Register = 2,
  Pedigree = 3,
  Summary = 4,
  Fan = 5,
  Book = 6,  // stays last: the count below follows it
};
inline constexpr int kReportKindCount = static_cast<int>(ReportKind::Book) + 1;

// Lays the report out for the person of the view; empty when there is
// nothing to render.
using RenderFn = std::string (*)(const Tree& view, std::string_view person_id);

struct ReportDef {
  std::string_view id;               // the word on the command line
  std::string_view action_key;       // UI-string key of the menu action
  std::string_view description_key;  // UI-string key of the one-line description
  std::string_view default_file;     // default PDF file name
  RenderFn render;                   // render_report with the row's kind
};

std::span<const ReportDef> report_table();

// The row whose id equals `id` exactly; none otherwise.
const ReportDef* find_report(std::string_view id);

// The second half of the document title: "Family Group Sheet", "Ahnentafel", ...
std::string_view report_name(ReportKind kind);

// "{product display name} — {report name}".
std::string document_title(ReportKind kind);

// The PDF document of the report for the person `person_id` (an exact key,
// at-signs included) of `view`; empty when the person is not in the view.
// Throws std::runtime_error("font") in a build whose carried faces are broken.
std::string render_report(ReportKind kind, const Tree& view, std::string_view person_id);

}  // namespace zr::reports
