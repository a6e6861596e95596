#pragma once
// The family group sheet: every union of a person with its partners,
// marriage and numbered children.
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "reports/report_line.h"

namespace zr::reports {

// The lines of the sheet of the person `id` (a person of the view).
std::vector<ReportLine> build_family_sheet_lines(const Tree& view, std::string_view id);

}  // namespace zr::reports
