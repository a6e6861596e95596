/*
 * Draws a half-circle fan chart on an A4 landscape page. collect_ancestors supplies four
 * generations of Ahnentafel entries, fan_segments turns each number into a ring cell with angles
 * and radii, and build_fan_page first strokes every cell outline, then places a rotated
 * name-and-years label in each cell. The subject fills the central half disc, and each generation
 * adds a ring while halving the angle given to each person. build_fan_chart_page loads the report
 * fonts and writes this single page as a PDF.
 */
#include "reports/fan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "dates/dates.h"
#include "display/names.h"
#include "i18n/i18n.h"
#include "model/tree_lookup.h"
#include "reports/labels.h"
#include "reports/line_wrap.h"
#include "reports/pdf_writer.h"
#include "text/text.h"

namespace zr::reports {
namespace {

constexpr std::uint32_t kFanGenerations = 4;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCentreX = 148.5f;
constexpr float kCentreY = 8;
constexpr float kSubjectRadius = 20;
// The outer ring reaches 20 + 4 × 30.125 = 140.5 mm, so around a centre at x 148.5 the fan spans x
// 8 to 289 mm, the same as the baseline drawn under it.
constexpr float kRingWidth = 30.125f;
// Arcs are split into pieces of at most π/4 so each cubic Bézier stays close to the circle.
constexpr float kLargestPiece = kPi / 4;

PathPoint point_mm(float x, float y, bool control = false) { return {x * kMmToPt, y * kMmToPt, control}; }

// The point at radius r and angle t from the centre, in mm.
PathPoint on_circle(float r, float t, bool control = false) {
  return point_mm(kCentreX + r * std::cos(t), kCentreY + r * std::sin(t), control);
}

// The outer arc of the cell in Bézier pieces of at most π/4, then its side
// at the end angle.
StrokedPath arc_and_side(const FanSegment& s) {
  const float r = s.outer_radius;
  const float start = s.start_angle;
  const float end = s.end_angle;
  // A generation-1 cell spans π/2, giving 2 pieces; a generation-4 cell spans π/16, giving 1; the
  // subject's half disc spans π and gives 4.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(end - start) / kLargestPiece)));
  const float turn = (end - start) / static_cast<float>(pieces);
  StrokedPath path;
  path.points.push_back(on_circle(r, start));
  for (int i = 0; i < pieces; ++i) {
    const float t0 = start + static_cast<float>(i) * turn;
    const float t1 = turn + t0;
    // The handle length is 4/3 · tan(θ/4) · r, laid along the tangent (-sin t, cos t): forward
    // from the piece's start and backward from its end.
    const float h = std::tan((t1 - t0) * 0.25f) * 1.3333334f * r;
    path.points.push_back(point_mm(kCentreX + r * std::cos(t0) + h * -std::sin(t0),
                                   kCentreY + r * std::sin(t0) + h * std::cos(t0), true));
    path.points.push_back(point_mm(kCentreX + r * std::cos(t1) - h * -std::sin(t1),
                                   kCentreY + r * std::sin(t1) - h * std::cos(t1), true));
    path.points.push_back(on_circle(r, t1));
  }
  // The path closes with a radial line to the inner radius at the end angle; start_side adds the
  // other side. For the subject, whose inner radius is 0, this line runs to the centre.
  path.points.push_back(on_circle(s.inner_radius, end));
  return path;
}

StrokedPath start_side(const FanSegment& s) {
  return {{on_circle(s.outer_radius, s.start_angle), on_circle(s.inner_radius, s.start_angle)}, false};
}

// "{name} {years}": years "1820–1890", "b. 1820", "d. 1890" or nothing.
std::string fan_label(const Tree& view, std::string_view id) {
  const Person* person = find_person(view, id);
  // An id with no person prints as trim_xref_ats gives it.
  if (person == nullptr) return std::string(text::trim_xref_ats(id));
  auto year_of = [](const auto& event) -> std::optional<std::int32_t> {
    if (!event || !event->date) return std::nullopt;
    return dates::hooked_year_of_date(*event->date);
  };
  const auto born = year_of(person->birth);
  const auto died = year_of(person->death);
  std::string years;
  if (born && died) {
    years = fmt::format("{}\xE2\x80\x93{}", *born, *died);
  } else if (born) {
    // When only one year is known, the translated "life.born" or "life.died" text is used, with
    // the year as y.
    years = i18n::translate_with("life.born", {{"y", fmt::format("{}", *born)}});
  } else if (died) {
    years = i18n::translate_with("life.died", {{"y", fmt::format("{}", *died)}});
  }
  std::string name = display::display_name_for_id(view, id);
  if (years.empty()) return name;
  return fmt::format("{} {}", name, years);
}

float ring_label_size(int generation) {
  switch (generation) {
    case 1: return 9;
    case 2: return 8;
    case 3: return 7;
    default: return 6;
  }
}

void push_label(std::vector<PageOp>& ops, const ReportFonts& fonts, Face face, float size, const TextPosition& position,
                std::string_view text) {
  ops.emplace_back(position);
  ops.emplace_back(FontAndSize{face, size});
  // cut_label_to_page is given the page's long and short sides along with the position and size.
  ops.emplace_back(TextRun{cut_label_to_page(text, fonts.metrics, face, size, position, kA4LongSide, kA4ShortSide)});
}

}  // namespace

std::vector<FanSegment> fan_segments(std::vector<AncestorEntry> ancestors) {
  std::vector<FanSegment> segments;
  segments.reserve(ancestors.size());
  for (AncestorEntry& entry : ancestors) {
    // The defaults describe the subject: a half disc from radius 0 to 20 that spans the angles π
    // down to 0.
    FanSegment s{std::move(entry.id), entry.number, 0, kSubjectRadius, kPi, 0};
    if (entry.number >= 2) {
      const int g = ancestor_generation(entry.number);
      // k is the position within the generation: for number 6, g is 2 and k is 2.
      const float k = static_cast<float>(entry.number - (std::uint64_t{1} << g));
      float w = kPi;
      for (int i = 0; i < g; ++i) w *= 0.5f;
      s.start_angle = kPi - k * w;
      s.end_angle = s.start_angle - w;
      s.inner_radius = kSubjectRadius + static_cast<float>(g - 1) * kRingWidth;
      // For number 6: w = π/4, start = π − 2·π/4 = π/2, end = π/4, and the radii run from 50.125
      // to 80.25 mm. Lower numbers sit at the left, near angle π.
      s.outer_radius = kSubjectRadius + static_cast<float>(g) * kRingWidth;
    }
    segments.push_back(std::move(s));
  }
  return segments;
}

Page build_fan_page(const Tree& view, std::string_view id, const ReportFonts& fonts) {
  const std::vector<FanSegment> segments = fan_segments(collect_ancestors(view, id, kFanGenerations));
  Page page = a4_landscape_page();
  std::vector<PageOp>& ops = page.ops;
  ops.emplace_back(StrokeColour{0.45f, 0.45f, 0.45f});
  ops.emplace_back(LineWidth{0.7f});
  for (const FanSegment& s : segments) {
    ops.emplace_back(arc_and_side(s));
    ops.emplace_back(start_side(s));
  }
  // The baseline along the flat side of the half circle.
  ops.emplace_back(StrokedPath{{point_mm(8, 8), point_mm(289, 8)}, false});
  ops.emplace_back(BeginText{});
  push_label(ops, fonts, fonts.bold, 13, {8 * kMmToPt, 198 * kMmToPt, std::nullopt},
             fmt::format("Fan chart \xE2\x80\x94 {}", format_person_label(view, id)));
  for (const FanSegment& s : segments) {
    const std::string label = fan_label(view, s.person);
    if (s.number == 1) {
      // The subject's label is placed at a fixed point inside the half disc.
      push_label(ops, fonts, fonts.bold, 9, {132.5f * kMmToPt, 17 * kMmToPt, std::nullopt}, label);
      continue;
    }
    const float mid = (s.start_angle + s.end_angle) * 0.5f;
    const float degrees = mid * 57.29578f;
    // On the right half, labels start near the inner edge and read outward. On the left half they
    // are turned by 180° and start near the outer edge, so they read inward instead of upside
    // down.
    const bool right = mid < kPi / 2;
    const float radius = right ? s.inner_radius + 2 : s.outer_radius - 2;
    const PathPoint anchor = on_circle(radius, mid);
    // The label size shrinks with generation, from 9 points in the parents' ring to 6 points in
    // the outer ring.
    push_label(ops, fonts, fonts.regular, ring_label_size(ancestor_generation(s.number)),
               {anchor.x, anchor.y, right ? degrees : degrees - 180}, label);
  }
  ops.emplace_back(EndText{});
  return page;
}

std::string build_fan_chart_page(const Tree& view, std::string_view id, std::string_view title) {
  const ReportFonts fonts = load_report_fonts();
  return write_pdf(Document{std::string(title), {build_fan_page(view, id, fonts)}});
}

}  // namespace zr::reports
