#pragma once
// One line of a running-text report.
#include <optional>
#include <string>

namespace zr::reports {

struct ReportLine {
  std::string text;                     // as printed; empty: a blank line that only takes space
  std::optional<std::string> anchor{};  // the person the line is about (read by the family book's index)
  float size = 10;                      // points; also sets the line's height
  float indent = 0;                     // millimetres from the left text margin
  bool bold = false;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

}  // namespace zr::reports
