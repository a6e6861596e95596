#pragma once
// Running-text reports on A4 portrait pages: the rule that breaks a line
// list into pages, the operations of one page and the whole document of a
// titled line list.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/fonts.h"
#include "reports/page.h"
#include "reports/report_line.h"
#include "reports/text_page_geometry.h"

namespace zr::reports {

// The lines of each page, in order; always at least one page. A new page
// starts before a line when the running baseline has fallen below 18 mm.
std::vector<std::vector<ReportLine>> paginate_report_lines(std::span<const ReportLine> lines);

// The operations of one text page: one text object with every non-empty
// line at its baseline, then the footer when given.
std::vector<PageOp> build_text_page_ops(std::span<const ReportLine> lines, const ReportFonts& fonts,
                                        std::optional<std::string_view> footer);

// The saved document of a titled line list: one A4 portrait page per page of
// the (wrapped) lines, without footers.
std::string render_text_report(std::string_view title, std::vector<ReportLine> lines);

}  // namespace zr::reports
