#pragma once
// The report engine: one report of one person as PDF bytes.
#include <string>
#include <string_view>

#include "model/tree.h"
#include "reports/report_kind.h"

namespace zr::reports {

// The PDF document of the report for the person `person_id` of `view`;
// empty when the person is not in the view.
std::string render_report(ReportKind kind, const Tree& view, std::string_view person_id);

}  // namespace zr::reports
