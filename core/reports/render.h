#pragma once
// The report engine: one report of one person as PDF bytes.
#include <string>
#include <string_view>

#include "model/tree.h"
#include "reports/report_kind.h"

namespace zr::reports {

// The second half of the document title: "Family Group Sheet", "Ahnentafel", ...
std::string_view report_name(ReportKind kind);

// "{product display name} — {report name}".
std::string document_title(ReportKind kind);

// The PDF document of the report for the person `person_id` (an exact key,
// at-signs included) of `view`; empty when the person is not in the view.
// Throws std::runtime_error("font") in a build whose carried faces are broken.
std::string render_report(ReportKind kind, const Tree& view, std::string_view person_id);

}  // namespace zr::reports
