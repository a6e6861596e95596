#pragma once
// Text that stays on the page. A running-text line wider than the room from
// its indent to the right margin goes on in continuation lines; a chart
// label that would cross the page edge is cut short with "…".
#include <string>
#include <string_view>
#include <vector>

#include "reports/fonts.h"
#include "reports/page.h"
#include "reports/report_line.h"

namespace zr::reports {

// The room of a text line at `indent` mm: from the left margin plus the
// indent to the right margin of an A4 portrait page, in points.
float line_room(float indent);

// Every line's text as page_text draws it. Each line that then fits comes
// back unchanged. A wider one is broken at blanks (the blanks at a break
// dropped, never between "p." and a page number) into lines of the same
// size and weight, the anchor on the first only; the continuation lines
// stand 4 mm further in than the first. A word wider than the room on its
// own is broken between characters.
std::vector<ReportLine> wrap_report_lines(std::vector<ReportLine> lines, const FontMetrics& metrics);

// The label as page_text draws it, when its baseline, from `at` in its
// direction, ends inside the page of `page_width` × `page_height` points;
// otherwise the longest start of it (trailing blanks dropped) that ends
// inside with "…" after it.
std::string cut_label_to_page(std::string_view label, const FontMetrics& metrics, Face face, float size,
                              const TextPosition& at, float page_width, float page_height);

}  // namespace zr::reports
