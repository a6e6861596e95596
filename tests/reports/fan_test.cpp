// The fan chart page.
#include "reports/fan.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::mm;
using fixture::ops_of;
using fixture::runs_of;

// A float π, so the expected angles are worked out in the same precision as the segment fields.
constexpr float kPi = std::numbers::pi_v<float>;

TEST(FanSegments, RingsAndShares) {
  std::vector<AncestorEntry> entries;
  for (std::uint64_t n : {1, 2, 3, 4, 7, 16, 31}) entries.push_back({n, "@I" + std::to_string(n) + "@"});
  struct Expected {
    float inner, outer, start, end;
  } expected[] = {
      {0, 20, kPi, 0},
      {20, 50.125f, kPi, kPi / 2},
      {20, 50.125f, kPi / 2, 0},
      {50.125f, 80.25f, kPi, kPi * 3 / 4},
      {50.125f, 80.25f, kPi / 4, 0},
      {110.375f, 140.5f, kPi, kPi - kPi / 16},
      {110.375f, 140.5f, kPi - 15 * (kPi / 16), kPi - 16 * (kPi / 16)},
  };
  const std::vector<FanSegment> segments = fan_segments(entries);
  ASSERT_EQ(segments.size(), 7u);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].number, entries[i].number);
    EXPECT_EQ(segments[i].person, entries[i].id);
    EXPECT_EQ(segments[i].inner_radius, expected[i].inner) << i;
    EXPECT_EQ(segments[i].outer_radius, expected[i].outer) << i;
    EXPECT_FLOAT_EQ(segments[i].start_angle, expected[i].start) << i;
    EXPECT_NEAR(segments[i].end_angle, expected[i].end, 1e-6) << i;
  }
}

// The Ahnentafel numbers are 1, 2, 3, 6 and 7; I6's birth date has no year and @X7@ has no record.
Tree three_generations() {
  Tree t;
  add_person(t, "@I1@", "Otto Weber", Sex::Male, 1875, 1944);
  add_person(t, "@I2@", "Karl Weber", Sex::Male, 1850);
  add_person(t, "@I3@", "Luise Brandt", Sex::Female, std::nullopt, 1930);
  Person& dateless = add_person(t, "@I6@", "Friedrich Brandt", Sex::Male);
  dateless.birth = fixture::dated(EventKind::Birth, "about spring");  // a date without a year
  add_family(t, 1, "@I2@", "@I3@", {"@I1@"});
  add_family(t, 2, "@I6@", "@X7@", {"@I3@"});
  return t;
}

// Every end point of a cell's outer arc lies on its circle; the path ends on
// the inner circle at the end angle.
TEST(FanPage, ArcsInPiecesOfAtMostAQuarterOfPi) {
  const Tree t = three_generations();
  const ReportFonts fonts = load_report_fonts();
  const Page page = build_fan_page(t, "@I1@", fonts);
  // Landscape A4: 297 mm at 72/25.4 pt per mm is about 841.89 pt.
  EXPECT_EQ(page.width, 841.88983f);
  const auto paths = ops_of<StrokedPath>(page.ops);
  // Each of the five cells draws an outer arc path and a side line; the last path is the base
  // line.
  ASSERT_EQ(paths.size(), 2 * 5 + 1u);
  struct Cell {
    float outer, inner;
    std::size_t pieces;
  } cells[] = {{20, 0, 4}, {50.125f, 20, 2}, {50.125f, 20, 2}, {80.25f, 50.125f, 1}, {80.25f, 50.125f, 1}};
  for (std::size_t c = 0; c < 5; ++c) {
    const StrokedPath& arc = paths[2 * c];
    ASSERT_EQ(arc.points.size(), 1 + 3 * cells[c].pieces + 1) << c;
    EXPECT_FALSE(arc.closed);
    for (std::size_t i = 0; i + 1 < arc.points.size(); ++i) {
      const PathPoint& p = arc.points[i];
      EXPECT_EQ(p.control, i % 3 != 0) << c << " " << i;
      if (!p.control) {
        // The centre lies 148.5 mm across, the middle of the 297 mm page, and 8 mm up.
        EXPECT_NEAR(std::hypot(p.x - mm(148.5f), p.y - mm(8)), mm(cells[c].outer), 1e-3) << c;
      }
    }
    EXPECT_NEAR(std::hypot(arc.points.back().x - mm(148.5f), arc.points.back().y - mm(8)), mm(cells[c].inner), 1e-3);
    const StrokedPath& side = paths[2 * c + 1];
    ASSERT_EQ(side.points.size(), 2u);
    EXPECT_EQ(side.points[0], arc.points[0]);
  }
  // The parents' cells: father on the left from (98.375, 8), mother on the right ending at the centre's level.
  EXPECT_NEAR(paths[2].points[0].x, mm(98.375f), 1e-3);
  EXPECT_NEAR(paths[2].points[0].y, mm(8), 1e-3);
  EXPECT_NEAR(paths[4].points[0].x, mm(148.5f), 1e-3);
  EXPECT_NEAR(paths[4].points[0].y, mm(58.125f), 1e-3);
  // The Bézier handles are 4/3·tan(π/16)·r long for a quarter of π.
  const PathPoint& start = paths[2].points[0];
  const PathPoint& handle = paths[2].points[1];
  EXPECT_NEAR(std::hypot(handle.x - start.x, handle.y - start.y),
              mm(50.125f) * 4.0 / 3 * std::tan(std::numbers::pi / 16), 1e-3);
  // The base line runs from 8 mm to 289 mm, 8 mm in from each side, level with the centre.
  EXPECT_EQ(paths.back(), (StrokedPath{{{mm(8), mm(8), false}, {mm(289), mm(8), false}}, false}));
}

TEST(FanPage, LabelsAndTheirPlaces) {
  const Tree t = three_generations();
  const ReportFonts fonts = load_report_fonts();
  const Page page = build_fan_page(t, "@I1@", fonts);
  EXPECT_EQ(runs_of(page.ops), (std::vector<std::string>{
                                   "Fan chart \xE2\x80\x94 Otto Weber  (b. 1875 \xE2\x80\x93 d. 1944)",
                                   "Otto Weber 1875\xE2\x80\x93"
                                   "1944",
                                   "Karl Weber b. 1850",
                                   "Luise Brandt d. 1930",
                                   "Friedrich Brandt",
                                   "X7",
                               }));
  // The check pairs the two lists by index, one position and one font for each run above.
  const auto at = ops_of<TextPosition>(page.ops);
  const auto fonts_used = ops_of<FontAndSize>(page.ops);
  ASSERT_EQ(at.size(), 6u);
  EXPECT_EQ(at[0], (TextPosition{mm(8), mm(198), std::nullopt}));
  EXPECT_EQ(fonts_used[0], (FontAndSize{Face::Bold, 13}));
  EXPECT_EQ(at[1], (TextPosition{mm(132.5f), mm(17), std::nullopt}));
  EXPECT_EQ(fonts_used[1], (FontAndSize{Face::Bold, 9}));
  // Left half: from just inside the outer edge, turned by the mid angle less 180°.
  EXPECT_NEAR(at[2].x, mm(148.5f - 48.125f * std::cos(kPi / 4)), 1e-3);
  EXPECT_NEAR(at[2].y, mm(8 + 48.125f * std::sin(kPi / 4)), 1e-3);
  // Karl's cell spans π to π/2, so its mid angle of 135° turns the label by −45°, and 48.125 lies
  // 2 inside the 50.125 edge.
  EXPECT_NEAR(*at[2].rotation, -45, 1e-4);
  EXPECT_EQ(fonts_used[2], (FontAndSize{Face::Regular, 9}));
  // Right half: from just inside the inner edge, turned by the mid angle.
  EXPECT_NEAR(at[3].x, mm(148.5f + 22 * std::cos(kPi / 4)), 1e-3);
  // Luise's mid angle is π/4, and her label starts at 22, 2 outside the inner edge of 20.
  EXPECT_NEAR(*at[3].rotation, 45, 1e-4);
  // Grandparents in 8 pt; 6 and 7 stand right of the middle, at 3π/8 and π/8.
  EXPECT_EQ(fonts_used[4], (FontAndSize{Face::Regular, 8}));
  // Number 6 spans π/2 to π/4 and 7 spans π/4 to 0; both are right of the middle, so each turns by
  // its own mid angle.
  EXPECT_NEAR(*at[4].rotation, 67.5f, 1e-4);
  EXPECT_NEAR(*at[5].rotation, 22.5f, 1e-4);
}

TEST(FanPage, SubjectAloneAndGenerationSizes) {
  Tree t;
  add_person(t, "@I1@", "Alone");
  const ReportFonts fonts = load_report_fonts();
  const Page page = build_fan_page(t, "@I1@", fonts);
  // Stroke colour and width, the subject cell's arc and side, the base line, then a text block of
  // six operations for the title and the subject's label.
  ASSERT_EQ(page.ops.size(), 2 + 2 + 1 + 1 + 6 + 1u);
  EXPECT_EQ(page.ops[0], PageOp(StrokeColour{0.45f, 0.45f, 0.45f}));
  EXPECT_EQ(page.ops[1], PageOp(LineWidth{0.7f}));
  EXPECT_EQ(page.ops[5], PageOp(BeginText{}));
  EXPECT_EQ(page.ops.back(), PageOp(EndText{}));

  // Four generations of fathers: the ring sizes 9, 8, 7 and 6 points.
  std::string id = "@I1@";
  // Each new man is the father of the one before, so his identity matches his Ahnentafel number:
  // 2, 4, 8 and 16.
  for (int i = 2; i <= 16; i *= 2) {
    const std::string parent = "@I" + std::to_string(i) + "@";
    add_person(t, parent, "P", Sex::Male);
    add_family(t, i, parent, std::nullopt, {id});
    id = parent;
  }
  const auto sizes = ops_of<FontAndSize>(build_fan_page(t, "@I1@", fonts).ops);
  std::vector<float> got;
  for (const FontAndSize& f : sizes) got.push_back(f.size);
  EXPECT_EQ(got, (std::vector<float>{13, 9, 9, 8, 7, 6}));
}

}  // namespace
}  // namespace zr::reports
