#pragma once
// The fan chart: the subject in a half-disc at the foot of an A4 landscape
// page and four generations of ancestors in rings around it, each in an
// equal share of its ring.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "reports/ancestors.h"
#include "reports/fonts.h"
#include "reports/page.h"

namespace zr::reports {

// One cell. Angles run counter-clockwise from the positive x axis, so the
// fan runs from π on the left to 0 on the right.
struct FanSegment {
  std::string person;
  std::uint64_t number = 0;
  float inner_radius = 0;  // mm
  float outer_radius = 0;  // mm
  float start_angle = 0;   // radians, the edge nearer the left end
  float end_angle = 0;     // radians, the edge nearer the right end
  friend bool operator==(const FanSegment&, const FanSegment&) = default;
};

// One cell per entry, in the same order.
std::vector<FanSegment> fan_segments(std::vector<AncestorEntry> ancestors);

// The chart page of person `id` (a person of the view).
Page build_fan_page(const Tree& view, std::string_view id, const ReportFonts& fonts);

// The saved document: the chart page under `title`.
std::string build_fan_chart_page(const Tree& view, std::string_view id, std::string_view title);

}  // namespace zr::reports
