#pragma once
// The family book: title page, pedigree chart, Ahnentafel, descendants
// register, one summary per descendant and a name index, every text page
// numbered in its footer (the chart counts as page 2).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "reports/fonts.h"
#include "reports/page.h"
#include "reports/report_line.h"

namespace zr::reports {

struct NameIndexEntry {
  std::string label;
  std::uint64_t page = 0;  // the page of the person's first anchored line
  friend bool operator==(const NameIndexEntry&, const NameIndexEntry&) = default;
};

// The document page of text page `index` (from 0): page 2 is the chart.
std::uint64_t book_page_number(std::size_t index);

// Appends empty 12-point lines until the next line would begin a new page.
void fill_to_page_end(std::vector<ReportLine>& lines);

// The book's running text without the name index, each part from a new
// page; lines too wide for the page already wrapped.
std::vector<ReportLine> build_family_book_lines(const Tree& view, std::string_view id, const FontMetrics& metrics);

// The name index of the paginated running text: each anchored person once,
// at the page of the first line anchored to them, sorted by label (bytes),
// then page.
std::vector<NameIndexEntry> build_name_index(const Tree& view, const std::vector<std::vector<ReportLine>>& pages);

// The whole book as pages under `title`.
Document build_family_book_document(const Tree& view, std::string_view id, std::string_view title,
                                    const ReportFonts& fonts);

// The saved book.
std::string assemble_family_book(const Tree& view, std::string_view id, std::string_view title);

}  // namespace zr::reports
