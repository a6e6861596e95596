#pragma once
// Running-text reports on A4 portrait pages: the page geometry, the rule that
// breaks a line list into pages, the operations of one page and the whole
// document of a titled line list.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/fonts.h"
#include "reports/page.h"
#include "reports/report_line.h"

namespace zr::reports {

// Millimetres from the bottom edge.
inline constexpr float kFirstBaseline = 280;
inline constexpr float kLowestBaseline = 18;  // a line may start only while the baseline is at least this
inline constexpr float kLeftMargin = 20;      // also the right margin
inline constexpr float kFooterX = 101;
inline constexpr float kFooterY = 10;
inline constexpr float kFooterSize = 9;

// The baseline after a line of `size` points at baseline `y`:
// (size × −0.3528) × 1.6 mm lower, in single precision.
inline float lower_baseline(float y, float size) { return y + (size * -0.3528f) * 1.6f; }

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
