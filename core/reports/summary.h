#pragma once
// The individual summary: what the tree knows about one person, with every
// source cited along the way and the person's note.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "reports/report_line.h"

namespace zr::reports {

// The lines of the summary of person `id`; empty when the tree lacks the person.
std::vector<ReportLine> build_summary_lines(const Tree& tree, std::string_view id);

// "date, place", then " · "-joined details (value, cause, age, agency,
// address), then " — note"; possibly empty.
std::string format_event_text(const Event& event);

// The English name of an event kind, the one the export's TYPE lines use.
inline std::string_view display_event_kind(EventKind kind) { return event_kind_english_name(kind); }

// One line per citation: "{section}: {source title, label or source}", then
// ", {page}" and " · {date}" when present.
void append_citation_lines(const Tree& tree, std::string_view section, std::span<const Citation> citations,
                           std::vector<ReportLine>& lines);

}  // namespace zr::reports
