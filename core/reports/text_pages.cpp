/*
 * Renders running-text reports. render_text_report wraps the lines to the page width first.
 * paginate_report_lines then splits them by the same baseline step that build_text_page_ops uses
 * to place them. Each page's operations go onto one A4 portrait page of a single PDF. Because both
 * steps share lower_baseline, page breaks and placement stay in step.
 */
#include "reports/text_pages.h"

#include "reports/line_wrap.h"
#include "reports/pdf_writer.h"

namespace zr::reports {

std::vector<std::vector<ReportLine>> paginate_report_lines(std::span<const ReportLine> lines) {
  std::vector<std::vector<ReportLine>> pages(1);
  float y = kFirstBaseline;
  for (const ReportLine& line : lines) {
    // The test runs before a line is placed, so a line may start at 18 mm or higher and leave y
    // lower. At 10 pt each line drops about 5.64 mm. After 46 lines y ≈ 20.3, so the 47th still
    // fits and the 48th starts a new page.
    if (y < kLowestBaseline) {
      pages.emplace_back();
      y = kFirstBaseline;
    }
    pages.back().push_back(line);
    y = lower_baseline(y, line.size);
  }
  return pages;
}

std::vector<PageOp> build_text_page_ops(std::span<const ReportLine> lines, const ReportFonts& fonts,
                                        std::optional<std::string_view> footer) {
  std::vector<PageOp> ops;
  // Reserves three operations per line, plus begin, end and three footer operations.
  ops.reserve(lines.size() * 3 + 5);
  ops.emplace_back(BeginText{});
  float y = kFirstBaseline;
  for (const ReportLine& line : lines) {
    if (!line.text.empty()) {
      ops.emplace_back(TextPosition{(kLeftMargin + line.indent) * kMmToPt, y * kMmToPt, std::nullopt});
      ops.emplace_back(FontAndSize{line.bold ? fonts.bold : fonts.regular, line.size});
      ops.emplace_back(TextRun{line.text});
    }
    // Blank lines emit nothing but still advance y, which matches pagination.
    y = lower_baseline(y, line.size);
  }
  if (footer) {
    ops.emplace_back(TextPosition{kFooterX * kMmToPt, kFooterY * kMmToPt, std::nullopt});
    ops.emplace_back(FontAndSize{fonts.regular, kFooterSize});
    ops.emplace_back(TextRun{std::string(*footer)});
  }
  ops.emplace_back(EndText{});
  return ops;
}

std::string render_text_report(std::string_view title, std::vector<ReportLine> lines) {
  const ReportFonts fonts = load_report_fonts();
  // Wrapping runs before pagination, so continuation lines count toward page height.
  lines = wrap_report_lines(std::move(lines), fonts.metrics);
  Document document{std::string(title), {}};
  for (const std::vector<ReportLine>& page_lines : paginate_report_lines(lines)) {
    Page page = a4_portrait_page();
    page.ops = build_text_page_ops(page_lines, fonts, std::nullopt);
    document.pages.push_back(std::move(page));
  }
  return write_pdf(document);
}

}  // namespace zr::reports
